#include "platform/qt/DibImage.h"

#include <cstddef>
#include <vector>

#include "platform/Dib.h"
#include "platform/Endian.h"

namespace {

// The colour table turned into RGB once (black beyond its end).
void ReadTable(const CByteBlock& dib, const KesDibInfo& info, QRgb (&table)[256])
{
    for (int i = 0; i < 256; ++i) {
        const KesRgb c = KesDibColor(dib, info, i);
        table[i] = qRgb(c.red, c.green, c.blue);
    }
}

// A run-length DIB: its runs expanded to indexes, each painted in its palette colour.
void ExpandRuns(const CByteBlock& dib, const KesDibInfo& info, QImage& image)
{
    QRgb table[256];
    ReadTable(dib, info, table);
    const std::vector<BYTE> indexes = KesExpandRleDib(dib, info);
    for (int y = 0; y < info.height; ++y) {
        const BYTE* row = indexes.data() + std::size_t(y) * std::size_t(info.width);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < info.width; ++x)
            out[x] = table[row[x]];
    }
}

QRgb ToQRgb(const KesRgb& c) { return qRgb(c.red, c.green, c.blue); }

void ConvertRows(const CByteBlock& dib, const KesDibInfo& info, QImage& image)
{
    QRgb table[256] = {};
    if (info.bitCount <= 8)
        ReadTable(dib, info, table);
    const KesDibMasks masks = KesDibColorMasks(dib, info);
    for (int y = 0; y < info.height; ++y) {
        const BYTE* row = KesDibRowFromTop(dib, info, y);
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
            case 16:
                out[x] = ToQRgb(KesDibMaskedColor(masks, LoadLE16(row + 2 * x)));
                break;
            case 24:
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default: // 32
                out[x] = ToQRgb(KesDibMaskedColor(masks, LoadLE32(row + 4 * x)));
                break;
            }
        }
    }
}

} // namespace

QImage DIBToImage(const CByteBlock* dib)
{
    KesDibInfo info;
    if (!KesReadDibInfo(dib, info))
        return QImage();
    QImage image(info.width, info.height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    if (info.compression == KES_BI_RLE8 || info.compression == KES_BI_RLE4)
        ExpandRuns(*dib, info, image);
    else
        ConvertRows(*dib, info, image);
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
