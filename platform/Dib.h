// Device-independent bitmaps (DIBs): an owned byte block holding the bitmap header (the 40-byte
// information header or the 12-byte core header), the colour table and the pixel rows, bottom row
// first (top row first when the information header's height is negative), exactly as a BMP file
// holds them after its 14-byte file header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ByteBlock.h"
#include "platform/Types.h"

enum : std::uint32_t {
    KES_DIB_INFO_HEADER = 40,
    KES_DIB_CORE_HEADER = 12,
    KES_BI_RGB = 0,
    KES_BI_RLE8 = 1,
    KES_BI_RLE4 = 2,
    KES_BI_BITFIELDS = 3,
};

// The layout of a DIB, read from its header and checked against the block's size.
struct KesDibInfo {
    std::uint32_t headerSize = 0; // 40 (or more) for the information header, 12 for the core header
    int width = 0;
    int height = 0;               // rows, always positive
    bool topDown = false;         // the information header's height was negative
    int bitCount = 0;
    std::uint32_t compression = KES_BI_RGB;
    int colors = 0;               // entries in the colour table
    int colorEntrySize = 4;       // 4 (blue, green, red, reserved) or 3 (core header: blue, green, red)
    std::size_t colorTableOffset = 0; // after the header (and the bit-field masks, when there are any)
    std::size_t bitsOffset = 0;   // after the header and the colour table
    std::size_t rowLength = 0;    // bytes of a pixel row, a multiple of 4
    std::size_t pixelBytes = 0;   // row length x height, or the image size of a compressed DIB

    bool IsInfoHeader() const { return headerSize != KES_DIB_CORE_HEADER; }
};

// The most pixels a run-length compressed DIB may have: a few bytes of runs can claim any size, and
// its rows are expanded for painting.
constexpr std::uint64_t KES_DIB_MAX_RLE_PIXELS = std::uint64_t(1) << 26;

// Reads the layout of a DIB; false when the block is null or its header, colour table or pixels
// do not fit in it, or it is not a DIB whose pixels are rows: compression other than none,
// RLE8, RLE4 or bit fields (4 and 5 carry a JPEG or PNG picture), RLE8 at other than 8 bits a
// pixel, RLE4 at other than 4, or a run-length DIB of more than KES_DIB_MAX_RLE_PIXELS pixels.
// When `problem` is given, a refusal puts there what is wrong, in a sentence for the user.
bool KesReadDibInfo(const CByteBlock* dib, KesDibInfo& info, std::string* problem = nullptr);
// Reads the layout of a DIB that the PCX and TIFF writers take: uncompressed, 1 or 4 bits a pixel,
// the 40-byte information header, at most 65,535 pixels wide and high. False for any other.
bool KesReadScreenDibInfo(const CByteBlock* dib, KesDibInfo& info);

struct KesRgb {
    BYTE red = 0;
    BYTE green = 0;
    BYTE blue = 0;
};
// Colour `index` of the colour table (black beyond it).
KesRgb KesDibColor(const CByteBlock& dib, const KesDibInfo& info, int index);
// Whether colour 0 of a one-bit DIB is lighter than colour 1. Formats whose one-bit pixels carry
// no palette read 0 as black, so such a DIB's bits are written inverted there.
bool KesDibZeroIsLighter(const CByteBlock& dib, const KesDibInfo& info);
// The first `count` bytes of `bits` with every bit inverted, written into `scratch` (at least
// `count` bytes long); returns scratch's data.
const BYTE* KesInvertBits(const BYTE* bits, std::size_t count, BYTE* scratch);
// The bytes of pixel row `row` counted from the top of the picture (uncompressed DIBs).
const BYTE* KesDibRowFromTop(const CByteBlock& dib, const KesDibInfo& info, int row);
// The colour indexes of a run-length DIB (RLE8 or RLE4), one byte a pixel, width x height, top row
// first. Runs and absolute pieces that reach past a row's end are cut at it, a jump (delta) or an
// end of line or bitmap leaves the pixels it passes at index 0, and pixels after the data ends stay
// 0 too. Empty for a DIB that is not run-length compressed.
std::vector<BYTE> KesExpandRleDib(const CByteBlock& dib, const KesDibInfo& info);
// The channel masks of a 16- or 32-bit DIB: its bit fields (after the 40-byte header, or inside a
// larger one) or, without them, 5-5-5 for 16 bits and 8-8-8 for 32. Other bit counts have no
// masks (their bit fields are not read): 8-8-8 stands for them.
struct KesDibMasks {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
};
KesDibMasks KesDibColorMasks(const CByteBlock& dib, const KesDibInfo& info);
// The colour of a 16- or 32-bit pixel `value` by its masks, each channel scaled to 0..255 (a
// channel whose mask is empty is 0).
KesRgb KesDibMaskedColor(const KesDibMasks& masks, std::uint32_t value);

// Paints a DIB that KesReadDibInfo accepted, as the windows show it: row `y` (top row first) as
// width pixels of 0xFFRRGGBB, palette pixels by their colour (black beyond the table), 16 and 32
// bits by their masks, run-length DIBs by their expanded runs.
class KesDibPainter {
public:
    KesDibPainter(const CByteBlock& dib, const KesDibInfo& info);
    void Row(int y, std::uint32_t* out) const;

private:
    static std::uint32_t Packed(const KesRgb& c);

    const CByteBlock& m_dib;
    KesDibInfo m_info;
    KesDibMasks m_masks;
    std::vector<BYTE> m_runs;
    std::uint32_t m_table[256] = {};
};
