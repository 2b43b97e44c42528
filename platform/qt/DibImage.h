// Device-independent bitmaps (platform/Dib.h) for the screen: the DIB as a QImage, and painting it
// into a rectangle (stretched when the rectangle's size differs from the image's).
#pragma once
#include <QImage>
#include <QPainter>
#include <QRect>

#include "platform/ByteBlock.h"

// The DIB as an image (top row first); a null image for a null DIB, a DIB whose layout does not
// fit its block, or a compressed DIB.
QImage DIBToImage(const CByteBlock* dib);

// Paints the whole DIB into `rect`: copied as it is when `rect` has the image's size, otherwise
// stretched without smoothing. Nothing for a DIB that DIBToImage cannot read.
void DrawDIB(QPainter& painter, const QRect& rect, const CByteBlock* dib);
