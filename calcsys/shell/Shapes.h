// Shape drawing: points, solid and dashed lines, boxes and circles, drawn
// pixel by pixel through one styled pixel writer onto the screen buffer, the
// display (through the display hooks) or both. Pixels off the screen are
// skipped one by one, so every shape is clipped to the screen.
#pragma once

#include <cstdint>

enum : std::uint8_t {
    SHAPE_POINT = 1,
    SHAPE_LINE = 2,
    SHAPE_DASHED = 3,      // each period of a + b points draws a, then leaves b
    SHAPE_DASHED_GAP = 4,  // each period leaves b, then draws a
    SHAPE_BOX = 5,
    SHAPE_CIRCLE = 6,      // centre (x1, y1), radius x2
};

// What a plotted point writes (points, solid lines, boxes and circles).
enum : std::uint8_t {
    SHAPE_STYLE_ON = 1,
    SHAPE_STYLE_OFF = 2,
    SHAPE_STYLE_CHECKER = 3, // on where x + y is even
};

// How the point meets the pixel already there.
enum : std::uint8_t {
    SHAPE_COMBINE_WRITE = 1, // on sets, off clears
    SHAPE_COMBINE_OR = 2,
    SHAPE_COMBINE_AND = 3,
    SHAPE_COMBINE_XOR = 4,
};

struct ShapeRecord {
    std::int32_t x1;
    std::int32_t y1;
    std::int32_t x2;
    std::int32_t y2;
    std::uint8_t reserved; // callers set 2; not read
    std::uint8_t kind;
    std::uint8_t style;
    std::uint8_t combine;
    std::int32_t dashA;    // dash lengths, read by the dashed kinds only
    std::int32_t dashB;
};

// Where the pen writes: bit 0 the screen buffer, bit 1 the display hook.
enum : std::uint8_t {
    PEN_TARGET_VRAM = 1,
    PEN_TARGET_DISPLAY = 2,
};

struct PenState {
    std::uint8_t target;
    std::int32_t x;
    std::int32_t y;
    std::int32_t count; // points plotted so far on the current line
};

// Writes the one point at the pen position by the shape's kind, style and
// combine. A dashed kind with a + b <= 0 has no period and writes nothing.
void PlotStyledPixel(const PenState* pen, const ShapeRecord* shape);
// Draws the shape by its kind; a target of exactly PEN_TARGET_DISPLAY ends
// with DisplayUpdate.
void DrawShape(PenState* pen, const ShapeRecord* shape);
void DrawShapeOnScreen(const ShapeRecord* shape);
void DrawShapeOnDisplay(const ShapeRecord* shape);

// A solid line into the screen buffer with the style (write combine).
void DrawLineStyled(int x1, int y1, int x2, int y2, int style);
void DrawLine(int x1, int y1, int x2, int y2);
void EraseLine(int x1, int y1, int x2, int y2);
// A point on the display only: set when on is 1, else cleared.
void PlotPointOnDisplay(int x, int y, int on);
