// The screen buffer: one monochrome picture of 128 by 64 pixels into which
// every screen of the calculator system is drawn.
//
// Pixel (x, y), x 0..127 left to right, y 0..63 top to bottom, is bit
// 7 - (x mod 8) of byte y * 16 + x / 8 (the most significant bit of a byte is
// its leftmost pixel); a set bit is a dark pixel. A physical display is
// reached only through the display hooks, which do nothing on the PC, so
// everything visible lives in Vram.
//
// Every primitive keeps to the screen: a pixel outside 0..127 x 0..63 is
// left out (rectangle fills and area copies leave an oversized rectangle
// alone as a whole), so no call touches memory outside Vram.
#pragma once

#include <cstdint>

constexpr int kVramWidth = 128;
constexpr int kVramHeight = 64;
constexpr int kVramRowBytes = 16;
constexpr int kVramSize = 1024;

// The screen buffer (zero at library load).
extern std::uint8_t Vram[kVramSize];
static_assert(sizeof(Vram) == 1024, "the screen buffer is 1,024 bytes");

// Where a drawing goes.
enum : int {
    SCREEN_TARGET_VRAM = 0,    // the screen buffer
    SCREEN_TARGET_DISPLAY = 1, // the display only (through the display hooks)
    SCREEN_TARGET_BOTH = 2,    // computed from the buffer, sent to the display and stored
};

// A bitmap to put on the screen: height rows, top row first, each row
// ceil(width / 8) bytes with the most significant bit leftmost; bits of a
// row's last byte beyond the width are ignored.
struct BitmapRecord {
    std::int32_t x;          // top-left pixel
    std::int32_t y;
    std::int32_t width;      // pixels
    std::int32_t height;
    const std::uint8_t* bits;
    std::uint8_t style;      // 2 inverted, 3 checker, other values plain
    std::uint8_t combine;    // 2 OR, 3 AND, 4 XOR, other values replace
};

// A rectangle to fill: both corners inclusive, in either order.
struct AreaRecord {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
    std::uint8_t kind; // AREA_SET, AREA_HALFTONE, AREA_INVERT; any other value clears
};

enum : std::uint8_t {
    AREA_SET = 1,      // every pixel on
    AREA_HALFTONE = 2, // ANDed with a checker: 0xAA on the first row, 0x55 on the next, alternating
    AREA_CLEAR = 3,
    AREA_INVERT = 4,
};

// A rectangle of pixel corners, both inclusive, in either order.
struct ScreenRect {
    std::int32_t x1;
    std::int32_t y1;
    std::int32_t x2;
    std::int32_t y2;
};

// Address of the screen buffer.
std::uint8_t* GetVram();

// Clears the buffer; returns 0.
int ClearVram();
// The display hooks' clear and update, then the buffer cleared.
void ClearDisplay();
// The display-update hook (after shapes, bitmaps and popups).
void DisplayUpdate();

// The bit of pixel column x inside its byte: 0x80 >> (x mod 8).
std::uint8_t PixelMask(int x);
// Sets (on != 0) or clears pixel (x, y) and returns the changed byte's
// address; a pixel outside the screen is left out and gives null.
std::uint8_t* SetPixel(int x, int y, std::uint8_t on);
// SetPixel, then the same point on the display (the buffer is not touched again).
void PlotPoint(int x, int y, std::uint8_t on);

// Fills the rectangle by its kind on the target. A rectangle reaching past
// the screen is left alone as a whole (no clipping).
void FillRectArea(const AreaRecord* area, int target);
// FillRectArea into the buffer.
void FillArea(const AreaRecord* area);
// Clears the rectangle in the buffer.
void ClearArea(const ScreenRect* rect);
// Flips every pixel of the inclusive rectangle in the buffer; pixels outside
// the screen are left out. No display hook is called.
void InvertArea(int x1, int y1, int x2, int y2);

// Copies the rectangle out as bitmap rows (ceil(width / 8) bytes each, the
// most significant bit leftmost, as BitmapRecord takes them). Source 0 reads
// the buffer, 1 the display hook, any other value copies nothing; a
// rectangle reaching past the screen copies nothing. The bits of a row's
// last byte beyond the width carry the pixels right of the rectangle.
void GetAreaBitmap(const ScreenRect* rect, std::uint8_t* out, int source);
// GetAreaBitmap from the buffer.
void SaveArea(const ScreenRect* rect, std::uint8_t* out);

// Bits of screen byte column byteColumn that lie inside pixel columns
// first..last (the edge masks of a span).
std::uint8_t SpanMask(int byteColumn, int first, int last);

// Whether pixel (x, y) lies on the screen.
bool OnScreen(int x, int y);

// 1 when pixel (x, y) is set, else 0 (also for a pixel outside the screen).
int GetPixel(int x, int y);

// The per-byte step of a bitmap put: the source byte transformed by the
// style (inverted; or masked with 0x55 on rows of parity 1, 0xAA on parity
// 0), ANDed with the edge mask when that is not 0, and combined with the
// destination byte (OR: dest | src; AND: dest & (~mask | src); XOR: dest ^
// src; replace: (dest & ~mask) | src). The target says where the destination
// byte (byte column 0..15, row 0..63) is read and the result goes. Returns
// the result.
std::uint8_t CombineScreenByte(std::uint8_t mask, std::uint8_t source, std::uint8_t combine, std::uint8_t style,
                               int parity, int column, int row, int target);

// Puts the bitmap: nothing unless width and height are at least 1 and x is
// at most 128; rows from y downward up to the height or the screen's last
// row; pixels outside the screen are left out. Ends with the display update
// hook. The second argument is not read.
void PutBitmapEx(const BitmapRecord* bitmap, int unused, int target);

// PutBitmapEx into the screen buffer.
void DrawBitmap(const BitmapRecord* bitmap);

// Draws a 1,024-byte plane on the screen buffer: mode bit 7 a 64 x 64 half at
// x 64 (bit 6 set) or 0, else the whole 128 x 64 screen.
void GraphShowPlane(const std::uint8_t* plane, int mode);
// The screen pixel; 0 outside 0..127 x 0..63.
int GraphTestPixel(int x, int y);
