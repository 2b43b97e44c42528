// The screen buffer and the bitmap put.
#include "calcsys/shell/ScreenBuffer.h"

#include "calcsys/memory/HostHooks.h"
#include "calcsys/shell/Shapes.h"

#include <cstring>

// Holds the screen buffer, one bit per pixel with the leftmost pixel in a byte's top bit, and
// draws pixels and bitmaps into it. A bitmap put walks the screen bytes the picture touches; for
// each it realigns the source bits, builds a mask of the covered pixels and merges both with the
// old byte. The target decides whether the old byte comes from the buffer or the display and where
// the result goes. Pixels off the screen are ignored when written and read as 0.
std::uint8_t Vram[kVramSize];

namespace {

// The source pixels that fall on screen byte byteColumn of a row drawn from
// pixel column x, aligned to that byte.
std::uint8_t SourceByte(const std::uint8_t* row, int width, int x, int byteColumn)
{
    std::uint8_t out = 0;
    for (int bit = 0; bit < 8; ++bit) {
        // Maps a screen pixel back to the source: drawn from x 3, the first pixel of byte column 1
        // is screen pixel 8 and source pixel 5. Pixels beyond either edge of the source stay 0.
        const int sx = byteColumn * 8 + bit - x;
        if (sx < 0 || sx >= width)
            continue;
        if (row[sx / 8] & (0x80 >> (sx % 8)))
            out |= static_cast<std::uint8_t>(0x80 >> bit);
    }
    return out;
}

} // namespace

std::uint8_t SpanMask(int byteColumn, int first, int last)
{
    // Both ends are inclusive: byte column 1 with first 10 and last 12 gives 0x38, and a byte
    // wholly outside the span gives 0.
    std::uint8_t mask = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const int x = byteColumn * 8 + bit;
        if (x >= first && x <= last)
            mask |= static_cast<std::uint8_t>(0x80 >> bit);
    }
    return mask;
}

std::uint8_t* GetVram()
{
    return Vram;
}

int ClearVram()
{
    std::memset(Vram, 0, sizeof Vram);
    return 0;
}

void ClearDisplay()
{
    HostDisplayClear();
    HostDisplayUpdate();
    ClearVram();
}

void DisplayUpdate()
{
    HostDisplayUpdate();
}

std::uint8_t PixelMask(int x)
{
    return static_cast<std::uint8_t>(0x80 >> (x & 7));
}

bool OnScreen(int x, int y)
{
    return x >= 0 && x < kVramWidth && y >= 0 && y < kVramHeight;
}

std::uint8_t* SetPixel(int x, int y, std::uint8_t on)
{
    if (!OnScreen(x, y))
        return nullptr;
    std::uint8_t* cell = &Vram[y * kVramRowBytes + x / 8];
    if (on != 0)
        *cell |= PixelMask(x);
    else
        *cell &= static_cast<std::uint8_t>(~PixelMask(x));
    return cell;
}

void PlotPoint(int x, int y, std::uint8_t on)
{
    SetPixel(x, y, on);
    PlotPointOnDisplay(x, y, on);
}

int GetPixel(int x, int y)
{
    if (!OnScreen(x, y))
        return 0;
    return (Vram[y * kVramRowBytes + x / 8] & (0x80 >> (x % 8))) != 0 ? 1 : 0;
}

std::uint8_t CombineScreenByte(std::uint8_t mask, std::uint8_t source, std::uint8_t combine, std::uint8_t style,
                               int parity, int column, int row, int target)
{
    // The style is applied before the mask, so the bits that inversion sets outside the picture
    // are cut off again. A mask of 0 skips the cut and lets the whole source byte through.
    std::uint8_t src = source;
    if (style == 2)
        src = static_cast<std::uint8_t>(~src);
    else if (style == 3)
        src &= parity ? 0x55 : 0xAA;
    if (mask != 0)
        src &= mask;
    std::uint8_t* cell = &Vram[row * kVramRowBytes + column];
    const std::uint8_t dest = target == SCREEN_TARGET_DISPLAY
                                  ? static_cast<std::uint8_t>(HostDisplayGetByte(column, row))
                                  : *cell;
    std::uint8_t result = 0;
    // With dest 0xF0, mask 0x3C and source 0x18, combine 2 gives 0xF8, 3 gives 0xD0, 4 gives 0xE8
    // and the default 0xD8. Combine 3 sets the bits outside the mask to 1 first, since a plain AND
    // would clear the neighbouring pixels.
    switch (combine) {
    case 2: result = dest | src; break;
    case 3: result = dest & static_cast<std::uint8_t>(~mask | src); break;
    case 4: result = dest ^ src; break;
    default: result = static_cast<std::uint8_t>((dest & ~mask) | src); break;
    }
    if (target == SCREEN_TARGET_DISPLAY || target == SCREEN_TARGET_BOTH)
        HostDisplayPutByte(column, row, result);
    if (target != SCREEN_TARGET_DISPLAY)
        *cell = result;
    return result;
}

void PutBitmapEx(const BitmapRecord* bitmap, int /*unused*/, int target)
{
    const BitmapRecord& b = *bitmap;
    if (b.width < 1 || b.height < 1 || b.x > kVramWidth || b.bits == nullptr)
        return;
    const int rowBytes = (b.width + 7) / 8;
    const int last = b.x + b.width - 1;
    const int firstColumn = b.x < 0 ? 0 : b.x / 8;
    // Columns are clipped to the screen on both sides; at x equal to the screen width the first
    // column lies past the last and nothing is drawn.
    const int lastColumn = last / 8 < kVramRowBytes ? last / 8 : kVramRowBytes - 1;
    int parity = 0;
    for (int r = 0; r < b.height; ++r) {
        const int y = b.y + r;
        if (y >= kVramHeight)
            break;
        // Toggled before the skip below, so rows above the screen count too and the halftone stays
        // fixed to the bitmap when its top is cut off.
        parity ^= 1;
        // Division rounds toward zero, so a picture ending at pixel -1 would still reach column 0
        // with an empty mask, which CombineScreenByte does not treat as nothing to draw.
        if (y < 0 || last < 0)
            continue;
        const std::uint8_t* row = b.bits + static_cast<long>(r) * rowBytes;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const std::uint8_t mask = SpanMask(column, b.x, last);
            CombineScreenByte(mask, SourceByte(row, b.width, b.x, column), b.combine, b.style, parity, column, y,
                              target);
        }
    }
    HostDisplayUpdate();
}

void DrawBitmap(const BitmapRecord* bitmap)
{
    PutBitmapEx(bitmap, 0, SCREEN_TARGET_VRAM);
}

void GraphShowPlane(const std::uint8_t* plane, int mode)
{
    BitmapRecord bitmap{};
    bitmap.y = 0;
    bitmap.height = 64;
    bitmap.bits = plane;
    bitmap.style = 1;
    bitmap.combine = 1;
    // Bit 0x80 selects a half-width plane with 8 bytes a row, and 0x40 then puts it in the right
    // half. Without 0x80 the plane has 16 bytes a row and 0x40 has no effect.
    if (mode & 0x80) {
        bitmap.x = (mode & 0x40) ? 64 : 0;
        bitmap.width = 64;
    } else {
        bitmap.x = 0;
        bitmap.width = 128;
    }
    DrawBitmap(&bitmap);
}

int GraphTestPixel(int x, int y)
{
    if (x < 0 || x > 127 || y < 0 || y > 63)
        return 0;
    return GetPixel(x, y);
}
