#include "platform/Dib.h"

#include "platform/Endian.h"

namespace dib {
namespace {

int ColorsByBitCount(int bitCount)
{
    switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

} // namespace
} // namespace dib

bool KesReadDibInfo(const CByteBlock* dib, KesDibInfo& info)
{
    info = KesDibInfo();
    if (!dib || dib->size() < 4)
        return false;
    const BYTE* p = dib->data();
    const std::uint64_t size = dib->size();
    const std::uint32_t headerSize = LoadLE32(p);
    std::int64_t width = 0;
    std::int64_t height = 0;
    if (headerSize == KES_DIB_CORE_HEADER) {
        if (size < KES_DIB_CORE_HEADER)
            return false;
        width = LoadLE16(p + 4);
        height = LoadLE16(p + 6);
        info.bitCount = LoadLE16(p + 10);
        info.colors = dib::ColorsByBitCount(info.bitCount);
        info.colorEntrySize = 3;
    } else if (headerSize >= KES_DIB_INFO_HEADER && headerSize <= size) {
        width = std::int32_t(LoadLE32(p + 4));
        height = std::int32_t(LoadLE32(p + 8));
        info.bitCount = LoadLE16(p + 14);
        info.compression = LoadLE32(p + 16);
        // 4 and 5 carry a JPEG or PNG picture instead of rows, which nothing here can read.
        if (info.compression > KES_BI_BITFIELDS)
            return false;
        const std::uint32_t colorsUsed = LoadLE32(p + 32);
        if (colorsUsed > (1u << 16))
            return false;
        info.colors = colorsUsed != 0 ? int(colorsUsed) : dib::ColorsByBitCount(info.bitCount);
        info.colorEntrySize = 4;
    } else {
        return false;
    }
    switch (info.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    if (height < 0) {
        info.topDown = true;
        height = -height;
    }
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return false;
    info.headerSize = headerSize;
    info.width = int(width);
    info.height = int(height);
    info.colorTableOffset = headerSize;
    // A 40-byte header of 16 or 32 bits a pixel with bit fields is followed by its three 4-byte
    // colour masks (larger headers hold them inside).
    if (headerSize == KES_DIB_INFO_HEADER && info.compression == KES_BI_BITFIELDS
        && (info.bitCount == 16 || info.bitCount == 32))
        info.colorTableOffset += 12;
    const std::uint64_t tableEnd = std::uint64_t(info.colorTableOffset) + std::uint64_t(info.colors) * std::uint64_t(info.colorEntrySize);
    if (tableEnd > size)
        return false;
    info.bitsOffset = std::size_t(tableEnd);
    const std::uint64_t rowLength = (std::uint64_t(width) * std::uint64_t(info.bitCount) + 31) / 32 * 4;
    info.rowLength = std::size_t(rowLength);
    std::uint64_t pixelBytes = rowLength * std::uint64_t(height);
    if (info.IsInfoHeader() && info.compression != KES_BI_RGB && info.compression != KES_BI_BITFIELDS) {
        if (info.topDown)
            return false; // compressed DIBs are always bottom-up
        pixelBytes = LoadLE32(p + 20);
    }
    if (pixelBytes > size - tableEnd)
        return false;
    info.pixelBytes = std::size_t(pixelBytes);
    return true;
}

bool KesReadScreenDibInfo(const CByteBlock* dib, KesDibInfo& info)
{
    return KesReadDibInfo(dib, info) && info.headerSize == KES_DIB_INFO_HEADER && info.compression == KES_BI_RGB
        && (info.bitCount == 1 || info.bitCount == 4) && info.width <= 0xFFFF && info.height <= 0xFFFF;
}

KesRgb KesDibColor(const CByteBlock& dib, const KesDibInfo& info, int index)
{
    KesRgb rgb;
    if (index < 0 || index >= info.colors)
        return rgb;
    const BYTE* entry = dib.data() + info.colorTableOffset + std::size_t(index) * std::size_t(info.colorEntrySize);
    rgb.blue = entry[0];
    rgb.green = entry[1];
    rgb.red = entry[2];
    return rgb;
}

bool KesDibZeroIsLighter(const CByteBlock& dib, const KesDibInfo& info)
{
    // Perceived brightness, in the weights of the usual luma formula.
    const auto brightness = [&](int index) {
        const KesRgb rgb = KesDibColor(dib, info, index);
        return 299 * rgb.red + 587 * rgb.green + 114 * rgb.blue;
    };
    return brightness(0) > brightness(1);
}

const BYTE* KesInvertBits(const BYTE* bits, std::size_t count, BYTE* scratch)
{
    for (std::size_t i = 0; i < count; ++i)
        scratch[i] = BYTE(~bits[i]);
    return scratch;
}

const BYTE* KesDibRowFromTop(const CByteBlock& dib, const KesDibInfo& info, int row)
{
    const int stored = info.topDown ? row : info.height - 1 - row;
    return dib.data() + info.bitsOffset + std::size_t(stored) * info.rowLength;
}
