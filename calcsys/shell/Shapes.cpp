// Shape drawing through the styled pixel writer.
#include "calcsys/shell/Shapes.h"

#include "calcsys/memory/HostHooks.h"
#include "calcsys/shell/ScreenBuffer.h"

#include <cstdlib>

namespace {

// Draws points, lines, boxes and circles one pixel at a time. The public calls wrap a ShapeRecord
// and a fresh PenState for one target, and DrawShape picks a stepping routine by kind. That
// routine moves the pen through Plot, and PlotStyledPixel clips the point, works out its bit and
// merges it into the byte already there. The pen's count links the line stepper to the dash
// pattern, so it must be advanced before each plotted point.
constexpr std::uint8_t kReservedByCallers = 2;

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

// The point value of a dashed line at its count-th point: m when drawn, 0 when left.
std::uint8_t DashedValue(const ShapeRecord& s, std::int32_t count, std::uint8_t m)
{
    // The period must not be zero here; PlotStyledPixel returns before the call when the dash
    // lengths add up to 0 or less.
    const unsigned period = static_cast<unsigned>(s.dashA) + static_cast<unsigned>(s.dashB);
    const unsigned c = static_cast<unsigned>(count) % period;
    // Counts start at 1, so the last point of a period has c equal to 0. With dashA 3 and dashB 2,
    // SHAPE_DASHED draws counts 1 to 3 and leaves 4 and 5, while SHAPE_DASHED_GAP leaves 1 and 2
    // and draws 3 to 5.
    if (s.kind == SHAPE_DASHED)
        return c >= 1 && c <= static_cast<unsigned>(s.dashA) ? m : 0;
    return c >= 1 && c <= static_cast<unsigned>(s.dashB) ? 0 : m;
}

std::uint8_t StyledValue(const ShapeRecord& s, int y, std::uint8_t m)
{
    switch (s.style) {
    case SHAPE_STYLE_OFF: return 0;
    // The two masks hold alternate bits, so the pattern shifts by one pixel from each row to the
    // next.
    case SHAPE_STYLE_CHECKER: return m & (y % 2 != 0 ? 0x55 : 0xAA);
    default: return m;
    }
}

// p is either m or 0, and the other seven bits of d survive in each mode. A p of 0 leaves d
// unchanged under OR and XOR but clears the pixel under AND and write.
std::uint8_t Combined(std::uint8_t d, std::uint8_t m, std::uint8_t p, std::uint8_t combine)
{
    switch (combine) {
    case SHAPE_COMBINE_OR: return d | p;
    case SHAPE_COMBINE_AND: return d & static_cast<std::uint8_t>(~m | p);
    case SHAPE_COMBINE_XOR: return d ^ p;
    default: return p != 0 ? (d | m) : (d & static_cast<std::uint8_t>(~m));
    }
}

bool IsDashed(const ShapeRecord& s)
{
    return s.kind == SHAPE_DASHED || s.kind == SHAPE_DASHED_GAP;
}

void Plot(PenState* pen, const ShapeRecord& s, int x, int y)
{
    pen->x = x;
    pen->y = y;
    PlotStyledPixel(pen, &s);
}

// Bresenham's line; ties step along the minor axis. count restarts at 0.
void DrawLineFrom(PenState* pen, const ShapeRecord& s, int x1, int y1, int x2, int y2)
{
    pen->count = 0;
    int x = x1;
    int y = y1;
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const int sx = Sign(x2 - x1);
    const int sy = Sign(y2 - y1);
    const bool steep = dy > dx;
    const int major = steep ? dy : dx;
    const int minor = steep ? dx : dy;
    if (major < 1) {
        pen->count = 1;
        Plot(pen, s, x, y);
        return;
    }
    // err decides when the minor axis steps. From (0,0) to (4,2) it starts at 0, and the points
    // are (0,0), (1,1), (2,1), (3,2), (4,2).
    int err = 2 * minor - major;
    for (int i = 0; i < major; ++i) {
        ++pen->count;
        Plot(pen, s, x, y);
        while (err >= 0) {
            if (steep)
                x += sx;
            else
                y += sy;
            err -= 2 * major;
        }
        if (steep)
            y += sy;
        else
            x += sx;
        err += 2 * minor;
    }
    // The loop stops one short of the end point, which is plotted here, making major + 1 points in
    // all.
    ++pen->count;
    Plot(pen, s, x, y);
}

void DrawBox(PenState* pen, const ShapeRecord& s)
{
    DrawLineFrom(pen, s, s.x1, s.y1, s.x2, s.y1);
    const int step = Sign(s.y2 - s.y1);
    if (step != 0) {
        // The top line already covers row y1, so the sides start one row on and run to y2
        // inclusive, upwards or downwards.
        for (int y = s.y1 + step;; y += step) {
            Plot(pen, s, s.x1, y);
            Plot(pen, s, s.x2, y);
            if (y == s.y2)
                break;
        }
    }
    DrawLineFrom(pen, s, s.x1, s.y2, s.x2, s.y2);
}

// The midpoint circle stepping of the four quadrants together; points on
// the axes are plotted twice.
void DrawCircle(PenState* pen, const ShapeRecord& s)
{
    const int cx = s.x1;
    const int cy = s.y1;
    const int r = s.x2;
    if (r < 0)
        return;
    int x = 0;
    int y = r;
    // d stays equal to (x+1)² + (y-1)² - r², the error of the diagonal neighbour. Its sign selects
    // a vertical, horizontal or diagonal step. Radius 3 gives the offsets (0,3), (1,3), (2,2),
    // (3,1), (3,0).
    int d = 2 - 2 * r;
    while (y >= 0) {
        Plot(pen, s, cx + x, cy - y);
        Plot(pen, s, cx + x, cy + y);
        Plot(pen, s, cx - x, cy + y);
        Plot(pen, s, cx - x, cy - y);
        if (d > 0 && 2 * (d - x) - 1 > 0) {
            --y;
            d += 1 - 2 * y;
        } else if (d < 0 && 2 * (d + y) - 1 <= 0) {
            ++x;
            d += 2 * x + 1;
        } else {
            ++x;
            --y;
            d += 2 * x - 2 * y + 2;
        }
    }
}

void DrawOn(std::uint8_t target, const ShapeRecord* shape)
{
    PenState pen{target, 0, 0, 0};
    DrawShape(&pen, shape);
}

} // namespace

void PlotStyledPixel(const PenState* pen, const ShapeRecord* shape)
{
    const int x = pen->x;
    const int y = pen->y;
    if (!OnScreen(x, y))
        return;
    // The sum is taken in 64 bits so that two large dash lengths cannot overflow it.
    if (IsDashed(*shape) && static_cast<long long>(shape->dashA) + shape->dashB <= 0)
        return;
    const std::uint8_t m = PixelMask(x);
    const std::uint8_t p = IsDashed(*shape) ? DashedValue(*shape, pen->count, m) : StyledValue(*shape, y, m);
    const int column = x / 8;
    std::uint8_t* cell = &Vram[y * kVramRowBytes + column];
    // With both targets set, the buffer supplies the old byte, so the display receives the
    // buffer's whole merged byte, including the seven neighbouring pixels.
    const std::uint8_t d = (pen->target & PEN_TARGET_VRAM) != 0
                               ? *cell
                               : static_cast<std::uint8_t>(HostDisplayGetByte(column, y));
    const std::uint8_t result = Combined(d, m, p, shape->combine);
    if ((pen->target & PEN_TARGET_VRAM) != 0)
        *cell = result;
    if ((pen->target & PEN_TARGET_DISPLAY) != 0)
        HostDisplayPutByte(column, y, result);
}

void DrawShape(PenState* pen, const ShapeRecord* shape)
{
    const ShapeRecord& s = *shape;
    switch (s.kind) {
    case SHAPE_POINT: Plot(pen, s, s.x1, s.y1); break;
    case SHAPE_LINE:
    case SHAPE_DASHED:
    case SHAPE_DASHED_GAP: DrawLineFrom(pen, s, s.x1, s.y1, s.x2, s.y2); break;
    case SHAPE_BOX: DrawBox(pen, s); break;
    case SHAPE_CIRCLE: DrawCircle(pen, s); break;
    default: break;
    }
    if (pen->target == PEN_TARGET_DISPLAY)
        DisplayUpdate();
}

void DrawShapeOnScreen(const ShapeRecord* shape)
{
    DrawOn(PEN_TARGET_VRAM, shape);
}

void DrawShapeOnDisplay(const ShapeRecord* shape)
{
    DrawOn(PEN_TARGET_DISPLAY, shape);
}

void DrawLineStyled(int x1, int y1, int x2, int y2, int style)
{
    const ShapeRecord s{x1, y1, x2, y2, kReservedByCallers, SHAPE_LINE, static_cast<std::uint8_t>(style),
                        SHAPE_COMBINE_WRITE, 0, 0};
    DrawShapeOnScreen(&s);
}

void DrawLine(int x1, int y1, int x2, int y2)
{
    DrawLineStyled(x1, y1, x2, y2, SHAPE_STYLE_ON);
}

void EraseLine(int x1, int y1, int x2, int y2)
{
    DrawLineStyled(x1, y1, x2, y2, SHAPE_STYLE_OFF);
}

void PlotPointOnDisplay(int x, int y, int on)
{
    const ShapeRecord s{x, y, 0, 0, kReservedByCallers, SHAPE_POINT,
                        static_cast<std::uint8_t>(on == 1 ? SHAPE_STYLE_ON : SHAPE_STYLE_OFF), SHAPE_COMBINE_WRITE,
                        0, 0};
    DrawShapeOnDisplay(&s);
}
