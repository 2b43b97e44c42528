// Rectangle fill, inversion and area copy on the screen buffer.
#include "calcsys/memory/HostHooks.h"
#include "calcsys/shell/ScreenBuffer.h"

#include <algorithm>
#include <utility>

namespace {

// Fills, inverts and copies rectangles whose corners are inclusive and may come in either order. A
// fill goes row by row over the bytes the rectangle touches, merging a row pattern through a mask
// so that neighbouring pixels survive. Fills and copies refuse a rectangle that is partly off the
// screen, while the inversion clips it. The copy shifts each row so that its left edge lands on
// the top bit of an output byte.
constexpr std::uint8_t kHalftoneFirstRow = 0xAA;
constexpr std::uint8_t kHalftoneNextRow = 0x55;

// The corners ordered so that x1 <= x2 and y1 <= y2.
ScreenRect Ordered(int x1, int y1, int x2, int y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    return {x1, y1, x2, y2};
}

bool InsideScreen(const ScreenRect& r)
{
    return OnScreen(r.x1, r.y1) && OnScreen(r.x2, r.y2);
}

std::uint8_t ReadByte(int column, int row, int target)
{
    // Only the display target reads the display. With both targets the old byte comes from the
    // buffer, so the display receives a result based on the buffer's contents.
    if (target == SCREEN_TARGET_DISPLAY)
        return static_cast<std::uint8_t>(HostDisplayGetByte(column, row));
    return Vram[row * kVramRowBytes + column];
}

void WriteByte(int column, int row, std::uint8_t value, int target)
{
    if (target == SCREEN_TARGET_DISPLAY || target == SCREEN_TARGET_BOTH)
        HostDisplayPutByte(column, row, value);
    if (target != SCREEN_TARGET_DISPLAY)
        Vram[row * kVramRowBytes + column] = value;
}

std::uint8_t FilledByte(std::uint8_t old, std::uint8_t mask, std::uint8_t kind, std::uint8_t pattern)
{
    // Bits outside the mask pass through unchanged. Halftone only clears pixels: old 0xCC, mask
    // 0x3C and pattern 0xAA keep 0xC0 outside and 0x08 inside, giving 0xC8.
    const std::uint8_t keep = old & static_cast<std::uint8_t>(~mask);
    switch (kind) {
    case AREA_INVERT: return static_cast<std::uint8_t>((~old & mask) | keep);
    case AREA_HALFTONE: return static_cast<std::uint8_t>((pattern & old & mask) | keep);
    default: return static_cast<std::uint8_t>((pattern & mask) | keep);
    }
}

std::uint8_t RowPattern(std::uint8_t kind, int rowIndex)
{
    switch (kind) {
    case AREA_SET: return 0xFF;
    case AREA_HALFTONE: return rowIndex % 2 == 0 ? kHalftoneFirstRow : kHalftoneNextRow;
    default: return 0x00;
    }
}

// A source byte of an area copy (source 0 the buffer, 1 the display, as the
// screen targets number them); 0 right of the screen.
std::uint8_t ScreenByteOrZero(int column, int row, int source)
{
    return column >= kVramRowBytes ? 0 : ReadByte(column, row, source);
}

} // namespace

void FillRectArea(const AreaRecord* area, int target)
{
    const ScreenRect r = Ordered(area->left, area->top, area->right, area->bottom);
    if (!InsideScreen(r))
        return;
    for (int y = r.y1; y <= r.y2; ++y) {
        // The pattern's rows count from the rectangle's top, while its columns are tied to the
        // screen bytes, so moving the rectangle sideways does not move the dots with it.
        const std::uint8_t pattern = RowPattern(area->kind, y - r.y1);
        for (int column = r.x1 / 8; column <= r.x2 / 8; ++column) {
            // For x from 5 to 17 the columns are 0 to 2 and the masks 0x07, 0xFF and 0xC0.
            const std::uint8_t mask = SpanMask(column, r.x1, r.x2);
            WriteByte(column, y, FilledByte(ReadByte(column, y, target), mask, area->kind, pattern), target);
        }
    }
}

void FillArea(const AreaRecord* area)
{
    FillRectArea(area, SCREEN_TARGET_VRAM);
}

void ClearArea(const ScreenRect* rect)
{
    const AreaRecord area{rect->x1, rect->y1, rect->x2, rect->y2, AREA_CLEAR};
    FillArea(&area);
}

void InvertArea(int x1, int y1, int x2, int y2)
{
    // Only the part on the screen is walked, so a rectangle with far-off
    // corners costs no more than the screen and no counter runs past its range.
    const ScreenRect r = Ordered(x1, y1, x2, y2);
    // A rectangle wholly off the screen ends up with left above right or top above bottom, so the
    // loops do not run.
    const int left = std::max(r.x1, 0);
    const int right = std::min(r.x2, kVramWidth - 1);
    const int top = std::max(r.y1, 0);
    const int bottom = std::min(r.y2, kVramHeight - 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            Vram[y * kVramRowBytes + x / 8] ^= PixelMask(x);
    }
}

void GetAreaBitmap(const ScreenRect* rect, std::uint8_t* out, int source)
{
    const ScreenRect r = Ordered(rect->x1, rect->y1, rect->x2, rect->y2);
    if (!InsideScreen(r) || (source != 0 && source != 1))
        return;
    // Rounded up to whole bytes: 10 pixels take 2 bytes. The caller's buffer needs this many bytes
    // for each row, and is left untouched when the rectangle or source is refused.
    const int bytesPerRow = (r.x2 - r.x1 + 1 + 7) / 8;
    const int shift = r.x1 % 8;
    const int first = r.x1 / 8;
    for (int y = r.y1; y <= r.y2; ++y) {
        for (int i = 0; i < bytesPerRow; ++i) {
            const std::uint8_t high = ScreenByteOrZero(first + i, y, source);
            // Each output byte joins two screen bytes. From x 3 to 12 the shift is 3, and the two
            // bytes hold pixels 3 to 10 and 11 to 18; the bits past pixel 12 are not cleared.
            const std::uint8_t low = shift == 0 ? 0 : ScreenByteOrZero(first + i + 1, y, source);
            *out++ = static_cast<std::uint8_t>((high << shift) | (low >> (8 - shift)));
        }
    }
}

void SaveArea(const ScreenRect* rect, std::uint8_t* out)
{
    GetAreaBitmap(rect, out, 0);
}
