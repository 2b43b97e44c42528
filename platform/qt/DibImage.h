// Device-independent bitmaps (platform/Dib.h) for the screen: the DIB as a QImage, and painting it
// into a rectangle (stretched when the rectangle's size differs from the image's).
#pragma once
#include <QImage>
#include <QPainter>
#include <QRect>

#include "platform/ByteBlock.h"

// The DIB as an image (top row first), for every DIB that KesReadDibInfo reads: uncompressed, run-
// length (RLE8, RLE4) and bit-field DIBs, indexed ones in their own colour table; a null image for
// a null DIB or one whose layout does not fit its block.
QImage DIBToImage(const CByteBlock* dib);

// Paints the whole DIB into `rect`: copied as it is when `rect` has the image's size, otherwise
// stretched without smoothing. Nothing for a DIB that DIBToImage cannot read.
void DrawDIB(QPainter& painter, const QRect& rect, const CByteBlock* dib);
