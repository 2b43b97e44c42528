#include "platform/qt/DibImage.h"

#include "platform/Dib.h"
#include "platform/Endian.h"

QImage DIBToImage(const CByteBlock* dib)
{
    KesDibInfo info;
    if (!KesReadDibInfo(dib, info) || info.compression != KES_BI_RGB)
        return QImage();
    QImage image(info.width, info.height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // The colour table turned into RGB once, for the indexed bit counts.
    QRgb table[256] = {};
    if (info.bitCount <= 8) {
        for (int i = 0; i < 256; ++i) {
            const KesRgb c = KesDibColor(*dib, info, i);
            table[i] = qRgb(c.red, c.green, c.blue);
        }
    }
    for (int y = 0; y < info.height; ++y) {
        const BYTE* row = KesDibRowFromTop(*dib, info, y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < info.width; ++x) {
            switch (info.bitCount) {
            case 1:
                out[x] = table[(row[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                out[x] = table[x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F];
                break;
            case 8:
                out[x] = table[row[x]];
                break;
            case 16: {
                const unsigned v = LoadLE16(row + 2 * x); // 5-5-5
                out[x] = qRgb(int((v >> 10) & 31) * 255 / 31, int((v >> 5) & 31) * 255 / 31, int(v & 31) * 255 / 31);
                break;
            }
            case 24:
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default: // 32
                out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                break;
            }
        }
    }
    return image;
}

void DrawDIB(QPainter& painter, const QRect& rect, const CByteBlock* dib)
{
    const QImage image = DIBToImage(dib);
    if (image.isNull())
        return;
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (rect.size() == image.size())
        painter.drawImage(rect.topLeft(), image);
    else
        painter.drawImage(rect, image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}
