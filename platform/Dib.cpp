/*
 * Checks a bitmap held in memory against its own size, notes where its colour table and pixels
 * lie, and turns its rows into 32-bit colours. KesReadDibInfo has to succeed first, because the
 * functions that fetch colours and pixels use the offsets in KesDibInfo without checking them
 * against the block again. KesDibPainter fetches the masks, fills a colour table and expands
 * run-length data once, in its constructor, so that Row only unpacks and looks up. It keeps a
 * reference to the block, which must outlive it.
 */
#include "platform/Dib.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/Endian.h"

namespace dib {
namespace {

// Channel value `value` of `bits` bits scaled to 0..255.
BYTE ScaleChannel(std::uint32_t value, int bits)
{
    // An empty mask has no bits; leaving here also keeps the last line from dividing by zero.
    if (bits <= 0)
        return 0;
    // Wide channels keep their top eight bits: 1023 of 10 bits becomes 1023 >> 2 = 255.
    if (bits >= 8)
        return BYTE(value >> (bits - 8));
    // The largest value of a narrow channel maps to exactly 255: of 5 bits, 31 gives 255 and 16
    // gives 4080 / 31 = 131.
    return BYTE(value * 255 / ((1u << bits) - 1));
}

int BitsSet(std::uint32_t mask)
{
    int bits = 0;
    for (; mask != 0; mask &= mask - 1)
        ++bits;
    return bits;
}

int LowestBit(std::uint32_t mask)
{
    int shift = 0;
    // Without the test for zero an empty mask would shift forever; it gives 0 instead.
    for (; mask != 0 && (mask & 1) == 0; mask >>= 1)
        ++shift;
    return shift;
}

BYTE MaskedChannel(std::uint32_t mask, std::uint32_t value)
{
    return ScaleChannel((value & mask) >> LowestBit(mask), BitsSet(mask));
}

// Expands the runs of an RLE8 or RLE4 DIB into `out` (width x height indexes, top row first).
class RleExpander {
public:
    RleExpander(const CByteBlock& dib, const KesDibInfo& info, std::vector<BYTE>& out)
        : m_in(dib.data() + info.bitsOffset), m_end(m_in + info.pixelBytes), m_info(info), m_out(out),
          m_four(info.compression == KES_BI_RLE4)
    {
    }

    void Run()
    {
        // Every command takes at least two bytes, so a single byte left over is ignored. Testing
        // the row before each command is what lets Put write without checking m_y.
        while (m_y < m_info.height && m_end - m_in >= 2) {
            const BYTE count = m_in[0];
            const BYTE value = m_in[1];
            m_in += 2;
            // A count other than zero is a run: 5, 7 in RLE8 writes index 7 five times. After a
            // zero count the second byte is a command or, from 3 up, the number of literal pixels
            // that follow.
            if (count != 0)
                Repeat(count, value);
            else if (value == 0)
                NextLine();
            else if (value == 1)
                return;
            else if (value == 2)
                Jump();
            else
                Absolute(value);
        }
    }

private:
    void Put(BYTE index)
    {
        // m_y counts from the bottom row while the output starts at the top: with 3 rows, m_y = 0
        // writes to row 2. m_x stops at the width, so surplus pixels never spill into another row.
        if (m_x < m_info.width)
            m_out[std::size_t(m_info.height - 1 - m_y) * std::size_t(m_info.width) + std::size_t(m_x++)] = index;
    }

    void Repeat(int count, BYTE value)
    {
        // A 4-bit run alternates the two halves of its byte, high half first: 5 pixels of 0x12 are
        // 1, 2, 1, 2, 1.
        for (int i = 0; i < count; ++i)
            Put(m_four ? BYTE(i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
    }

    void NextLine()
    {
        m_x = 0;
        ++m_y;
    }

    void Jump()
    {
        if (m_end - m_in < 2) {
            m_in = m_end;
            return;
        }
        // Columns past the row's end are all alike: x stops there.
        m_x = std::min(m_x + int(m_in[0]), m_info.width);
        // This may pass the last row; Run tests m_y before the next command and stops.
        m_y += m_in[1];
        m_in += 2;
    }

    // `count` pixels stored as they are, padded to a whole number of 16-bit words.
    void Absolute(int count)
    {
        // For 5 pixels of 4 bits, bytes is 3 and padded is 4. When the data is cut short,
        // available is smaller than bytes and limits what is read.
        const std::ptrdiff_t bytes = m_four ? (count + 1) / 2 : count;
        const std::ptrdiff_t padded = (bytes + 1) / 2 * 2;
        const std::ptrdiff_t available = std::min(bytes, m_end - m_in);
        for (int i = 0; i < count && (m_four ? i / 2 : i) < available; ++i)
            Put(m_four ? BYTE(i % 2 == 0 ? m_in[i / 2] >> 4 : m_in[i / 2] & 0x0F) : m_in[i]);
        // The padding may be missing at the very end, so the step is limited to what is left and
        // m_in never goes beyond m_end.
        m_in += std::min(padded, m_end - m_in);
    }

    // m_end is computed from m_in in the constructor, so m_in has to stay declared before it.
    const BYTE* m_in;
    const BYTE* const m_end;
    const KesDibInfo& m_info;
    std::vector<BYTE>& m_out;
    const bool m_four;
    int m_x = 0;
    int m_y = 0;
};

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

bool KesReadDibInfo(const CByteBlock* dib, KesDibInfo& info, std::string* problem)
{
    // Fields are filled in as the checks go on, so after a refusal info may be half filled and
    // must not be used.
    info = KesDibInfo();
    const auto refuse = [&](std::string why) {
        if (problem)
            *problem = std::move(why);
        return false;
    };
    const std::string endsIn = "The file ends inside the picture's ";
    if (!dib || dib->size() < 4)
        return refuse(endsIn + "header.");
    const BYTE* p = dib->data();
    const std::uint64_t size = dib->size();
    const std::uint32_t headerSize = LoadLE32(p);
    std::int64_t width = 0;
    std::int64_t height = 0;
    if (headerSize == KES_DIB_CORE_HEADER) {
        if (size < KES_DIB_CORE_HEADER)
            return refuse(endsIn + "header.");
        // The core header's sizes are unsigned 16-bit numbers, so such a picture is never top row
        // first; its compression stays KES_BI_RGB from the reset above.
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
        if (info.compression == 4 || info.compression == 5)
            return refuse("The picture is a JPEG or PNG image inside the bitmap, which this program does not read.");
        if (info.compression > KES_BI_BITFIELDS)
            return refuse("The picture is stored in an unknown way (compression " + std::to_string(info.compression) + ").");
        const std::uint32_t colorsUsed = LoadLE32(p + 32);
        if (colorsUsed > (1u << 16))
            return refuse("The picture claims " + std::to_string(colorsUsed) + " colours in its colour table.");
        // Zero stands for the full table of the bit count. A table given with 16, 24 or 32 bits is
        // counted too, since the pixels start after it.
        info.colors = colorsUsed != 0 ? int(colorsUsed) : dib::ColorsByBitCount(info.bitCount);
        info.colorEntrySize = 4;
    } else if (headerSize >= KES_DIB_INFO_HEADER) {
        return refuse(endsIn + "header.");
    } else {
        return refuse("The picture's header is of an unknown kind (" + std::to_string(headerSize) + " bytes).");
    }
    switch (info.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default:
        return refuse("The picture has " + std::to_string(info.bitCount) +
                      " bits per pixel; 1, 4, 8, 16, 24 or 32 are read.");
    }
    if (height < 0) {
        info.topDown = true;
        // In 64 bits, -2147483648 can be negated; the result, 2147483648, is then refused by the
        // range test below.
        height = -height;
    }
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return refuse("The picture's size, " + std::to_string(width) + " by " + std::to_string(height) +
                      " dots, is no size a picture has.");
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
        return refuse(endsIn + "colour table.");
    info.bitsOffset = std::size_t(tableEnd);
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, 16 bytes.
    const std::uint64_t rowLength = (std::uint64_t(width) * std::uint64_t(info.bitCount) + 31) / 32 * 4;
    info.rowLength = std::size_t(rowLength);
    // The largest product, 2^33 - 4 bytes by 2^31 - 1 rows, stays just below 2^64, so it cannot
    // wrap round and slip past the size check below.
    std::uint64_t pixelBytes = rowLength * std::uint64_t(height);
    if (info.IsInfoHeader() && info.compression != KES_BI_RGB && info.compression != KES_BI_BITFIELDS) {
        const int runBits = info.compression == KES_BI_RLE8 ? 8 : 4;
        if (info.topDown)
            return refuse("The picture is run-length compressed and stored top row first, which such "
                          "pictures never are.");
        pixelBytes = LoadLE32(p + 20);
        if (info.bitCount != runBits)
            return refuse("The picture has " + std::to_string(info.bitCount) + " bits per pixel, compressed in " +
                          std::to_string(runBits) + "-bit runs.");
        if (std::uint64_t(width) * std::uint64_t(height) > KES_DIB_MAX_RLE_PIXELS)
            return refuse("The picture is " + std::to_string(width) + " by " + std::to_string(height) +
                          " dots: a run-length compressed picture is read up to " +
                          std::to_string(KES_DIB_MAX_RLE_PIXELS) + " dots.");
    }
    // The three masks of bit fields at 16 or 32 bits a pixel stand whole after the 40-byte header or
    // inside a larger one that has room for them (at other bit counts they play no part).
    if (info.compression == KES_BI_BITFIELDS && (info.bitCount == 16 || info.bitCount == 32)
        && headerSize > KES_DIB_INFO_HEADER && headerSize < 52)
        return refuse("The picture's colour masks do not fit in its header.");
    if (pixelBytes > size - tableEnd)
        return refuse("The file ends before the picture's pixels do: they take " + std::to_string(pixelBytes) +
                      " bytes, and " + std::to_string(size - tableEnd) + " are there.");
    info.pixelBytes = std::size_t(pixelBytes);
    return true;
}

bool KesReadScreenDibInfo(const CByteBlock* dib, KesDibInfo& info)
{
    // A top-down picture passes as well, so rows are to be fetched with KesDibRowFromTop, which
    // allows for both orders.
    return KesReadDibInfo(dib, info) && info.headerSize == KES_DIB_INFO_HEADER && info.compression == KES_BI_RGB
        && (info.bitCount == 1 || info.bitCount == 4) && info.width <= 0xFFFF && info.height <= 0xFFFF;
}

KesRgb KesDibColor(const CByteBlock& dib, const KesDibInfo& info, int index)
{
    KesRgb rgb;
    // Pixels can hold indexes beyond a shortened table, such as 12 with only 10 colours; they get
    // black.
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
    // Each byte is read before its place is written, so bits and scratch may be the same buffer.
    for (std::size_t i = 0; i < count; ++i)
        scratch[i] = BYTE(~bits[i]);
    return scratch;
}

const BYTE* KesDibRowFromTop(const CByteBlock& dib, const KesDibInfo& info, int row)
{
    // row has to lie in 0..height - 1, as nothing checks it. In a bottom-up picture of 10 rows,
    // row 0 is stored row 9.
    const int stored = info.topDown ? row : info.height - 1 - row;
    return dib.data() + info.bitsOffset + std::size_t(stored) * info.rowLength;
}

std::vector<BYTE> KesExpandRleDib(const CByteBlock& dib, const KesDibInfo& info)
{
    std::vector<BYTE> out;
    if (info.compression != KES_BI_RLE8 && info.compression != KES_BI_RLE4)
        return out;
    out.assign(std::size_t(info.width) * std::size_t(info.height), 0);
    dib::RleExpander(dib, info, out).Run();
    return out;
}

KesDibMasks KesDibColorMasks(const CByteBlock& dib, const KesDibInfo& info)
{
    // The reader makes room for the masks only where they play a part, at 16 or 32 bits a pixel;
    // bit fields at other bit counts have none to read.
    const bool masked = info.bitCount == 16 || info.bitCount == 32;
    if (info.compression == KES_BI_BITFIELDS && masked) {
        // The masks follow the 40-byte header, or stand at the same place inside a larger one.
        const BYTE* masks = dib.data() + KES_DIB_INFO_HEADER;
        return KesDibMasks{LoadLE32(masks), LoadLE32(masks + 4), LoadLE32(masks + 8)};
    }
    if (info.bitCount == 16)
        return KesDibMasks{0x7C00, 0x03E0, 0x001F};
    return KesDibMasks{0x00FF0000, 0x0000FF00, 0x000000FF};
}

KesRgb KesDibMaskedColor(const KesDibMasks& masks, std::uint32_t value)
{
    KesRgb rgb;
    // With the 5-5-5 masks, 0x4210 holds 16 in each channel, which gives red, green and blue 131.
    rgb.red = dib::MaskedChannel(masks.red, value);
    rgb.green = dib::MaskedChannel(masks.green, value);
    rgb.blue = dib::MaskedChannel(masks.blue, value);
    return rgb;
}

KesDibPainter::KesDibPainter(const CByteBlock& dib, const KesDibInfo& info)
    : m_dib(dib), m_info(info), m_masks(KesDibColorMasks(dib, info)), m_runs(KesExpandRleDib(dib, info))
{
    // All 256 entries are set, those beyond the colours to black, so Row can use any byte as an
    // index unchecked.
    for (int i = 0; i < 256; ++i)
        m_table[i] = Packed(KesDibColor(dib, info, i));
}

std::uint32_t KesDibPainter::Packed(const KesRgb& c)
{
    return 0xFF000000u | std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue;
}

void KesDibPainter::Row(int y, std::uint32_t* out) const
{
    const int width = m_info.width;
    // The expanded indexes already start at the top row, so y needs no turning over here. An
    // accepted run-length picture has at least one pixel, so its m_runs is never empty.
    if (!m_runs.empty()) {
        const BYTE* indexes = m_runs.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            out[x] = m_table[indexes[x]];
        return;
    }
    const BYTE* row = KesDibRowFromTop(m_dib, m_info, y);
    for (int x = 0; x < width; ++x) {
        switch (m_info.bitCount) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
            out[x] = m_table[(row[x / 8] >> (7 - x % 8)) & 1];
            break;
        case 4:
            out[x] = m_table[x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F];
            break;
        case 8:
            out[x] = m_table[row[x]];
            break;
        case 16:
            out[x] = Packed(KesDibMaskedColor(m_masks, LoadLE16(row + 2 * x)));
            break;
        case 24:
            // The pixel is stored blue first, while KesRgb starts with red.
            out[x] = Packed(KesRgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]});
            break;
        default: // 32
            out[x] = Packed(KesDibMaskedColor(m_masks, LoadLE32(row + 4 * x)));
            break;
        }
    }
}
