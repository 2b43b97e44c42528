/*
 * Writes the held DIB as a TIFF file: a fixed-size head built in memory, then the pixel rows from
 * the top down as a single strip. Save hands WriteTiff to SaveThrough, and a false from it refuses
 * the image. The offsets in the head come from one of two constant layouts, so the entries
 * written, their count and the layout must be changed together.
 */
#include "common/images/TiffFile.h"

#include <vector>

#include "platform/Dib.h"
#include "platform/Endian.h"

IMPLEMENT_DYNAMIC(CTiffFile, CDibFile)

namespace {

enum : std::uint16_t { TIFF_SHORT = 3, TIFF_LONG = 4, TIFF_RATIONAL = 5 };

// The fixed part of the file: the 8-byte header, the image directory, the next-directory offset,
// the two resolutions and (4-bit images) the colour map. The pixel data follows it.
struct TiffLayout {
    int entries;
    std::uint32_t xResolution;
    std::uint32_t yResolution;
    std::uint32_t colorMap; // 0: none
    std::uint32_t pixels;
};
// For one bit: 8 header bytes, 2 for the entry count, 13 entries of 12 and 4 for the
// next-directory offset make 170; two 8-byte resolutions then put the pixels at 186. For four
// bits, 14 entries give 182, and the 96-byte colour map at 198 ends at 294.
const TiffLayout kLayout1 = {13, 170, 178, 0, 186};
const TiffLayout kLayout4 = {14, 182, 190, 198, 294};

// Writes one 12-byte directory entry and moves the caller's pointer past it, so successive calls
// fill the directory. A single SHORT sits in the first two bytes of the value field; otherwise the
// field takes 32 bits, either the value itself or the offset of data too long to fit, as for the
// resolutions and the colour map.
void PutEntry(BYTE*& p, std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value)
{
    StoreLE16(p, tag);
    StoreLE16(p + 2, type);
    StoreLE32(p + 4, count);
    if (type == TIFF_SHORT && count == 1) {
        StoreLE16(p + 8, std::uint16_t(value));
        StoreLE16(p + 10, 0);
    } else {
        StoreLE32(p + 8, value);
    }
    p += 12;
}

} // namespace

bool CTiffFile::WriteTiff(CFile& file)
{
    KesDibInfo info;
    if (!ReadWritableScreen(info, "TIFF"))
        return false;
    const bool mono = info.bitCount == 1;
    const TiffLayout& layout = mono ? kLayout1 : kLayout4;
    // TIFF rows end at a whole byte, without the DIB's padding to four: a one-bit row 9 dots wide
    // takes 2 bytes here but 4 in the DIB.
    const std::size_t rowBytes = mono ? (std::size_t(info.width) + 7) / 8 : (std::size_t(info.width) + 1) / 2;
    const std::uint64_t stripBytes = std::uint64_t(rowBytes) * std::uint64_t(info.height);
    // Offsets in the file are 32 bits wide, so head and strip together must stay within that
    // range.
    if (stripBytes > 0xFFFFFFFFu - layout.pixels)
        return false;

    std::vector<BYTE> head(layout.pixels, 0);
    BYTE* p = head.data();
    p[0] = 'I';
    p[1] = 'I';
    StoreLE16(p + 2, 42);
    StoreLE32(p + 4, 8);
    p += 8;
    StoreLE16(p, std::uint16_t(layout.entries));
    p += 2;
    const std::uint16_t width = std::uint16_t(info.width);
    const std::uint16_t height = std::uint16_t(info.height);
    // Entries must stand in ascending tag order, as TIFF requires.
    PutEntry(p, 254, TIFF_LONG, 1, 0);                       // NewSubfileType
    PutEntry(p, 256, TIFF_SHORT, 1, width);                  // ImageWidth
    PutEntry(p, 257, TIFF_SHORT, 1, height);                 // ImageLength
    PutEntry(p, 258, TIFF_SHORT, 1, mono ? 1 : 4);           // BitsPerSample
    PutEntry(p, 259, TIFF_SHORT, 1, 1);                      // Compression: none
    PutEntry(p, 262, TIFF_SHORT, 1, mono ? 1 : 3);           // PhotometricInterpretation
    PutEntry(p, 273, TIFF_LONG, 1, layout.pixels);           // StripOffsets
    PutEntry(p, 277, TIFF_SHORT, 1, 1);                      // SamplesPerPixel
    PutEntry(p, 278, mono ? TIFF_LONG : TIFF_SHORT, 1, height); // RowsPerStrip
    PutEntry(p, 279, TIFF_LONG, 1, std::uint32_t(stripBytes)); // StripByteCounts
    PutEntry(p, 282, TIFF_RATIONAL, 1, layout.xResolution);  // XResolution
    PutEntry(p, 283, TIFF_RATIONAL, 1, layout.yResolution);  // YResolution
    PutEntry(p, 296, TIFF_SHORT, 1, 2);                      // ResolutionUnit: inch
    if (!mono)
        PutEntry(p, 320, TIFF_SHORT, 48, layout.colorMap);   // ColorMap
    StoreLE32(p, 0); // no next directory
    // Each resolution is a numerator and a denominator: 720000 / 10000 gives 72 dots per inch.
    for (std::uint32_t offset : {layout.xResolution, layout.yResolution}) {
        StoreLE32(head.data() + offset, 720000);
        StoreLE32(head.data() + offset + 4, 10000);
    }
    if (!mono) {
        BYTE* map = head.data() + layout.colorMap;
        // The map holds 16 reds, then 16 greens, then 16 blues, two bytes each, hence the steps of
        // 32. An 8-bit level goes into the high byte: 0xFF becomes 0xFF00.
        for (int i = 0; i < 16; ++i) {
            const KesRgb rgb = KesDibColor(*m_dib, info, i);
            StoreLE16(map + 2 * i, std::uint16_t(rgb.red << 8));
            StoreLE16(map + 32 + 2 * i, std::uint16_t(rgb.green << 8));
            StoreLE16(map + 64 + 2 * i, std::uint16_t(rgb.blue << 8));
        }
    }
    file.Write(head.data(), unsigned(head.size()));
    // The directory says 0 is black: a DIB whose colour 0 is the lighter one (a screen's white) has
    // its bits inverted on the way.
    const bool invert = mono && KesDibZeroIsLighter(*m_dib, info);
    // Row buffer for the inverted bits, left empty when rows are written straight from the DIB.
    std::vector<BYTE> inverted(invert ? rowBytes : 0);
    for (int row = 0; row < info.height; ++row) {
        const BYTE* bits = KesDibRowFromTop(*m_dib, info, row);
        if (invert)
            bits = KesInvertBits(bits, rowBytes, inverted.data());
        file.Write(bits, unsigned(rowBytes));
    }
    return true;
}

int CTiffFile::Save(const char* path)
{
    // The form without a read-back is used, as the program has no TIFF reader to check the file
    // with.
    return SaveThrough(path, [this](CFile& file) { return WriteTiff(file); });
}
