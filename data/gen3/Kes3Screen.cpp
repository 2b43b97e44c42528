/*
 * Turns received screen dumps into device-independent bitmaps. ArrangeScreenImage first puts the
 * bytes, sent in an order that the header describes, into a tightly packed image whose row 0 is
 * the bottom row, as in a bitmap of positive height. CreateScreenDib then makes the block with
 * header and palette, and the rows are copied into it with their padding. A colour screen goes the
 * same way plane by plane, and ComposeColourPlanes merges the planes into 4-bit pixels.
 */
#include "data/gen3/Kes3Screen.h"

#include <cstring>
#include <vector>

#include "platform/Dib.h"

IMPLEMENT_DYNCREATE(CKes3DisplayData, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3DisplayColor, CKesmoObject3)

using namespace gen3;

namespace {
constexpr int kRowsOffset = 2;
constexpr int kWidthOffset = 3;
constexpr int kCornerOffset = 4;
constexpr int kDirectionOffset = 5;
constexpr int kReverseOffset = 7;
constexpr int kPlanesOffset = 8;

void PutLittleEndian(BYTE* target, std::uint32_t value, int length)
{
    for (int i = 0; i < length; ++i)
        target[i] = BYTE(value >> (8 * i));
}

int RowLength(int width, int bits)
{
    // Bitmap rows are padded to whole 4-byte units: 100 dots at 1 bit need 13 bytes and take 16.
    return (width * bits + 31) / 32 * 4;
}
} // namespace

// Mirrors the byte, bit 0 changing places with bit 7: 0x0D becomes 0xB0.
BYTE ReverseBits(BYTE value)
{
    BYTE reversed = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (value & (1 << bit))
            reversed |= BYTE(0x80 >> bit);
    }
    return reversed;
}

// Source and target must each hold rows * (width / 8) bytes. The corner code sets the starting
// cell and the move to the next row or column, the direction code the step from byte to byte. With
// corner 0 and 'D' on 3 rows and 2 columns, the cells (x, y) are filled in the order (0,2), (0,1),
// (0,0), (1,2), (1,1), (1,0).
void ArrangeScreenImage(const BYTE* header, const BYTE* source, BYTE* target)
{
    if (!header || !source || !target)
        return;
    const int rows = header[kRowsOffset];
    const int columns = header[kWidthOffset] / 8;
    if (rows == 0 || columns == 0)
        return;
    const int lastRow = rows - 1;
    const int lastColumn = columns - 1;
    int x = 0;
    int y = 0;
    int columnWrap = 0;
    int rowWrap = 0;
    switch (header[kCornerOffset]) {
    case 0: y = lastRow; x = 0; columnWrap = 1; rowWrap = -1; break;
    case 1: y = 0; x = 0; columnWrap = 1; rowWrap = 1; break;
    case 16: y = lastRow; x = lastColumn; columnWrap = -1; rowWrap = -1; break;
    case 17: y = 0; x = lastColumn; columnWrap = -1; rowWrap = 1; break;
    default: break;
    }
    // An unknown direction leaves both steps 0, so x and y stay on the starting cell.
    int xStep = 0;
    int yStep = 0;
    switch (header[kDirectionOffset]) {
    case 'D': yStep = -1; break;
    case 'L': xStep = -1; break;
    case 'R': xStep = 1; break;
    case 'U': yStep = 1; break;
    default: break;
    }
    const bool reverse = header[kReverseOffset] == 'R';
    const int count = rows * columns;
    for (int i = 0; i < count; ++i) {
        const BYTE value = reverse ? ReverseBits(source[i]) : source[i];
        // Some pairs of corner and direction, such as 0 with 'U', carry x past the last column;
        // the byte for such a position is dropped, not written outside the target.
        if (x >= 0 && x < columns && y >= 0 && y < rows)
            target[x + columns * y] = value;
        // Leaving a row sideways re-enters at the opposite edge and moves y by rowWrap. With
        // corner 0 and 'R' on 2 columns, (1,2) is followed by (0,1).
        int nextX = x + xStep;
        if (nextX < 0) {
            nextX = lastColumn;
            y += yStep + rowWrap;
        } else if (nextX >= columns) {
            nextX = 0;
            y += yStep + rowWrap;
        } else {
            y += yStep;
        }
        // Leaving a column at its end re-enters at the opposite edge and moves x by columnWrap,
        // which is how 'D' and 'U' reach the next column.
        if (y < 0) {
            y = lastRow;
            x = nextX + columnWrap;
        } else if (y >= rows) {
            y = 0;
            x = nextX + columnWrap;
        } else {
            x = nextX;
        }
    }
}

HGLOBALBLOCK CreateScreenDib(int width, int height, int bits, int& bitsOffset)
{
    bitsOffset = 0;
    // More than 8 bits per pixel would need no palette of this form; on refusal bitsOffset stays
    // 0.
    if (width < 1 || height < 1 || bits < 1 || bits > 8 || width > 0xFFFF || height > 0xFFFF)
        return nullptr;
    const int colours = 1 << bits;
    const int offset = KES_DIB_INFO_HEADER + 4 * colours;
    HGLOBALBLOCK dib = CByteBlock::Alloc(std::size_t(offset) + std::size_t(height) * std::size_t(RowLength(width, bits)));
    if (!dib)
        return nullptr;
    BYTE* header = dib->data();
    PutLittleEndian(header, KES_DIB_INFO_HEADER, 4);
    PutLittleEndian(header + 4, std::uint32_t(width), 4);
    PutLittleEndian(header + 8, std::uint32_t(height), 4);
    PutLittleEndian(header + 12, 1, 2);
    PutLittleEndian(header + 14, std::uint32_t(bits), 2);
    // Palette entries are stored blue, green, red. Index 0 is white; in between, bit 0 adds blue,
    // bit 1 half green and bit 2 red, so index 5 is magenta. Bit 3 changes nothing there, and the
    // last entry keeps the bytes it was allocated with.
    for (int i = 0; i < colours; ++i) {
        BYTE* entry = header + KES_DIB_INFO_HEADER + 4 * i;
        if (i == 0) {
            entry[0] = entry[1] = entry[2] = 255;
        } else if (i < colours - 1) {
            entry[0] = (i & 1) ? 255 : 0;
            entry[1] = (i & 2) ? 128 : 0;
            entry[2] = (i & 4) ? 255 : 0;
        }
    }
    bitsOffset = offset;
    return dib;
}

void CopyScreenDibRows(const BYTE* arranged, BYTE* bits, int width, int height)
{
    // The arranged rows have no padding but the bitmap's rows do, so each row is copied on its
    // own.
    const int columns = width / 8;
    const int stride = RowLength(width, 1);
    for (int row = 0; row < height; ++row)
        std::memcpy(bits + row * stride, arranged + row * columns, std::size_t(columns));
}

// ---- monochrome screen -------------------------------------------------------------------------

unsigned CKes3DisplayData::GetDataLength(int item, int /*data*/)
{
    const BYTE* header = GetHeader(item);
    // One bit per dot: 64 rows of 128 dots give 8192 / 8 = 1024 bytes.
    return header ? unsigned(header[kRowsOffset] * header[kWidthOffset]) >> 3 : 0;
}

int CKes3DisplayData::ScreenBytes()
{
    const BYTE* header = FirstHeader();
    return header ? header[kRowsOffset] * (header[kWidthOffset] / 8) : 0;
}

void CKes3DisplayData::CopyScreenRows(const BYTE* arranged, BYTE* bits, int width, int height)
{
    CopyScreenDibRows(arranged, bits, width, height);
}

HGLOBALBLOCK CKes3DisplayData::GetScreenDib()
{
    const BYTE* header = FirstHeader();
    const int bytes = ScreenBytes();
    const BYTE* screen = GetDataBytes(0, bytes);
    if (!header || !screen)
        return nullptr;
    // Starts as zeros, so a cell that no byte reaches shows palette colour 0.
    std::vector<BYTE> arranged(static_cast<std::size_t>(bytes));
    ArrangeScreenImage(header, screen, arranged.data());
    const int width = header[kWidthOffset];
    const int height = header[kRowsOffset];
    int offset = 0;
    HGLOBALBLOCK dib = CreateScreenDib(width, height, 1, offset);
    if (dib)
        CopyScreenRows(arranged.data(), dib->data() + offset, width, height);
    return dib;
}

// ---- colour screen -----------------------------------------------------------------------------

CKes3DisplayColor::CKes3DisplayColor()
{
    m_nChecksumSkip = 1;
}

int CKes3DisplayColor::GetDataCount(int item)
{
    const BYTE* header = GetHeader(item);
    return header ? header[kPlanesOffset] : 0;
}

unsigned CKes3DisplayColor::GetDataLength(int item, int data)
{
    // Each plane record has its colour code in front of the image, so 64 rows of 128 dots make
    // 1025 bytes. Without a header the length is 0, not 1.
    return GetHeader(item) ? CKes3DisplayData::GetDataLength(item, data) + 1 : 0;
}

long long CKes3DisplayColor::GetBarTotal()
{
    return (long long)GetDataLength(0, 0) * GetDataCount(0);
}

// The pixels are put in with OR, so the bitmap bits must be zero on entry, and the codes must stay
// below 16 or they would spill into the neighbouring pixel.
void CKes3DisplayColor::ComposeColourPlanes(const BYTE* const* planes, const BYTE* codes, int count, BYTE* bits,
                                            int width, int height)
{
    const int columns = width / 8;
    const int stride = RowLength(width, 4);
    for (int row = 0; row < height; ++row) {
        BYTE* target = bits + row * stride;
        for (int column = 0; column < columns; ++column) {
            const int at = row * columns + column;
            for (int bit = 7; bit >= 0; --bit) {
                BYTE colour = 0;
                // A dot set in several planes gets their codes combined: codes 1 and 4 give colour
                // 5. A dot set in none stays 0.
                for (int plane = 0; plane < count; ++plane) {
                    if ((planes[plane][at] >> bit) & 1)
                        colour |= codes[plane];
                }
                // Bit 7 is the leftmost dot, and the even pixel of a pair takes the high half of
                // the byte. Column 1, bit 6 is pixel 9, the low half of byte 4.
                const int pixel = column * 8 + (7 - bit);
                target[pixel / 2] |= (pixel % 2 == 0) ? BYTE(colour << 4) : colour;
            }
        }
    }
}

HGLOBALBLOCK CKes3DisplayColor::GetScreenDib()
{
    const BYTE* header = FirstHeader();
    if (!header)
        return nullptr;
    const int bytes = ScreenBytes();
    const int count = GetDataCount(0);
    const auto planeCount = static_cast<std::size_t>(count);
    // Sized in full beforehand, so the pointers kept in planes stay valid while the loop fills the
    // images.
    std::vector<std::vector<BYTE>> arranged(planeCount, std::vector<BYTE>(static_cast<std::size_t>(bytes)));
    std::vector<const BYTE*> planes(planeCount);
    std::vector<BYTE> codes(planeCount);
    for (int plane = 0; plane < count; ++plane) {
        const BYTE* record = GetDataBytes(plane, bytes + 1);
        // One missing plane gives up the whole picture, since the colours left would be wrong.
        if (!record)
            return nullptr;
        // Only the low 4 bits name a colour of the 16-colour table.
        codes[std::size_t(plane)] = record[0] & 0x0F;
        ArrangeScreenImage(header, record + 1, arranged[std::size_t(plane)].data());
        planes[std::size_t(plane)] = arranged[std::size_t(plane)].data();
    }
    const int width = header[kWidthOffset];
    const int height = header[kRowsOffset];
    int offset = 0;
    HGLOBALBLOCK dib = CreateScreenDib(width, height, 4, offset);
    if (dib)
        ComposeColourPlanes(planes.data(), codes.data(), count, dib->data() + offset, width, height);
    return dib;
}
