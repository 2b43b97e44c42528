/*
 * Decodes a DIB row by row into a 32-bit QImage and paints that image unsmoothed; DrawDIB decodes
 * anew on each call and keeps nothing between calls.
 */
#include "platform/qt/DibImage.h"

#include <cstdint>

#include "platform/Dib.h"

QImage DIBToImage(const CByteBlock* dib)
{
    KesDibInfo info;
    // This has to succeed first: the image size and the row painter both depend on info.
    if (!KesReadDibInfo(dib, info))
        return QImage();
    QImage image(info.width, info.height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // QRgb is the painter's 0xAARRGGBB word.
    const KesDibPainter painter(*dib, info);
    for (int y = 0; y < info.height; ++y)
        painter.Row(y, reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    return image;
}

void DrawDIB(QPainter& painter, const QRect& rect, const CByteBlock* dib)
{
    const QImage image = DIBToImage(dib);
    if (image.isNull())
        return;
    // The painter belongs to the caller, so its smoothing hint is saved here and put back after
    // drawing.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (rect.size() == image.size())
        painter.drawImage(rect.topLeft(), image);
    else
        painter.drawImage(rect, image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}
