// Plotting primitives of the graph planes. Lines are Bresenham lines whose
// start point belongs to the previous segment, so connected segments plot
// every point once and the style counter steps once per point.
#include "calcsys/graph/GraphPlot.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/Shapes.h"

#include <cstdlib>

namespace {

constexpr int kLastRow = 63;
constexpr int kLeftStripEnd = 11;
constexpr int kRightStripStart = 117;
constexpr int kHalfShift = 64;

// Bresenham steps from (x1, y1) to (x2, y2) with the starting error equal
// to the major difference; visit gets every point after the start. With
// dx = dy x is the major axis.
template <typename Visit>
void WalkLine(int x1, int y1, int x2, int y2, Visit visit)
{
    // Integer steps only. From (0, 0) to (4, 2) major is 4 and minor 2; the error runs 4, 0, then
    // -4 put back to 4, and so on, visiting (1, 0), (2, 1), (3, 1) and (4, 2).
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const int sx = x2 < x1 ? -1 : 1;
    const int sy = y2 < y1 ? -1 : 1;
    const bool yMajor = dy > dx;
    const int major = yMajor ? dy : dx;
    const int minor = yMajor ? dx : dy;
    int x = x1;
    int y = y1;
    // After each step the error lies in 0 to 2 * major - 1. Over the whole line that leaves room
    // for exactly minor side steps, so the walk ends on (x2, y2).
    int err = major;
    // A line from a point to itself has major 0 and visits nothing; callers that need the point
    // plot it themselves.
    for (int i = 0; i < major; ++i) {
        err -= 2 * minor;
        const bool stepMinor = err < 0;
        if (stepMinor)
            err += 2 * major;
        x += yMajor ? (stepMinor ? sx : 0) : sx;
        y += yMajor ? sy : (stepMinor ? sy : 0);
        visit(x, y);
    }
}

void Square2(int x, int y, std::uint8_t* planes, int flags)
{
    // The block reaches one pixel up and left of the point. Each pixel is clipped on its own, so
    // at an edge only the outside part is lost.
    for (int dy = -1; dy <= 0; ++dy)
        for (int dx = -1; dx <= 0; ++dx)
            PlotPixel(x + dx, y + dy, planes, kPlaneFirst, flags);
}

// The 3 by 3 block, or with a filter only the points it accepts.
template <typename Accept>
void Square3(int x, int y, std::uint8_t* planes, int flags, Accept accept)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (accept(dx, dy))
                PlotPixel(x + dx, y + dy, planes, kPlaneFirst, flags);
}

bool Odd(int v)
{
    return (v & 1) != 0;
}

void PlotMarkPixel(int x, int y, std::uint8_t* planes, int planeMode, int flags)
{
    // PlotPixel clips again and more tightly: row 0 and column 0 pass here but are not drawn.
    if (x < 0 || x > 127 || y < 0 || y > kLastRow)
        return;
    PlotPixel(x, y, planes, planeMode, flags);
}

const PlotPointRecord& Rec(const GraphContext* ctx, int k)
{
    return ctx->plot[k];
}

} // namespace

void PlotPixel(int x, int y, std::uint8_t* planes, int planeMode, int flags)
{
    // The clip and strip tests use the half screen's own columns, so they must run before the
    // shift below.
    if (y > kLastRow || y < 1 || x < 1 || x > LastGraphColumn(flags))
        return;
    if (flags & kArrStrip) {
        if (!(flags & kArrRightStrip) && x > kLeftStripEnd)
            return;
        if ((flags & kArrRightStrip) && x < kRightStripStart)
            return;
    }
    // Column 5 of the right half becomes column 69, which lies in byte 8 of its row.
    if ((flags & kArrHalf) && (flags & kArrRightHalf))
        x += kHalfShift;
    const int at = y * kVramRowBytes + x / 8;
    const std::uint8_t bit = PixelMask(x);
    std::uint8_t* first = planes + at;
    std::uint8_t* second = planes + kGraphPlaneBytes + at;
    // Clearing can act on both planes in one call, while setting writes one plane: the second if
    // its bit is given, otherwise the first, also for mode 0.
    if (planeMode & kPlaneClear) {
        if (planeMode & kPlaneFirst)
            *first &= static_cast<std::uint8_t>(~bit);
        if (planeMode & kPlaneSecond)
            *second &= static_cast<std::uint8_t>(~bit);
    } else {
        *((planeMode & kPlaneSecond) ? second : first) |= bit;
    }
    // The screen pixel is taken from the planes after the write, so clearing one plane leaves it
    // lit while the other still has it.
    if (!(flags & kArrNoScreen))
        PlotPoint(x, y, ((*first | *second) & bit) ? 1 : 0);
}

std::int32_t PlotStyledPoint(int x, int y, std::uint8_t* planes, int style, int flags)
{
    const int s = style & 0xFF;
    // The count before this point decides the patterns, so after a reset to 0 the first point is
    // drawn by the broken and dot pens but not by the ring pen.
    const std::int32_t count = GraphStyleCounter;
    switch (s) {
    case kPenThick: Square2(x, y, planes, flags); break;
    case kPenBlock: Square3(x, y, planes, flags, [](int, int) { return true; }); break;
    case kPenBroken:
        if (count % 3 == 0)
            Square2(x, y, planes, flags);
        break;
    case kPenRing:
        if (Odd(count))
            Square3(x, y, planes, flags, [](int dx, int dy) { return dx != 0 || dy != 0; });
        break;
    // The pattern hangs on the coordinates and not on the counter, so the overlapping blocks of
    // neighbouring points agree and keep their gaps open.
    case kPenChecker:
        Square3(x, y, planes, flags, [x, y](int dx, int dy) { return Odd(x + dx + y + dy); });
        break;
    case kPenDot:
        if (!Odd(count))
            PlotPixel(x, y, planes, kPlaneFirst, flags);
        break;
    case kPenOddRows:
        if (Odd(y))
            PlotPixel(x, y, planes, kPlaneFirst, flags);
        break;
    case kPenOddColumns:
        if (Odd(x))
            PlotPixel(x, y, planes, kPlaneFirst, flags);
        break;
    // The first plane gets every point and the second only every other one, so the two planes
    // differ along the line.
    case kPenDynamic:
        if (!Odd(count))
            PlotPixel(x, y, planes, kPlaneSecond, flags);
        PlotPixel(x, y, planes, 0, flags);
        break;
    case kPenShade:
        if (Odd(x + y))
            PlotPixel(x, y, planes, kPlaneSecond, flags);
        break;
    // Any other style is a single pixel. The low five bits of the style byte are dropped and the
    // rest is handed on as the plane mode.
    default: PlotPixel(x, y, planes, s & ~0x1F, flags); break;
    }
    // The counter steps even when the point was clipped or left out by the pattern, so a dash
    // rhythm runs on through hidden points.
    return ++GraphStyleCounter;
}

void PlotLine(int x1, int y1, int x2, int y2, std::uint8_t* planes, int style, int flags)
{
    // Returns before any point is visited, so the style counter stays where it was.
    if (style == kPenNone)
        return;
    WalkLine(x1, y1, x2, y2, [&](int x, int y) { PlotStyledPoint(x, y, planes, style, flags); });
}

void PlotGraphLine(int x1, int y1, int x2, int y2, std::uint8_t* planes, int style, int flags)
{
    PlotStyledPoint(x1, y1, planes, style, flags);
    PlotLine(x1, y1, x2, y2, planes, style, flags);
}

void PlotBox(int x1, int y1, int x2, int y2, std::uint8_t* planes, int style, int fill, int flags)
{
    if (!fill) {
        // Each side leaves out its start, which the side before has plotted, and the last side
        // ends on (x1, y1). Every corner of a proper box is thus plotted once; a box shrunk to a
        // point draws nothing.
        PlotLine(x1, y1, x1, y2, planes, style, flags);
        PlotLine(x1, y2, x2, y2, planes, style, flags);
        PlotLine(x2, y2, x2, y1, planes, style, flags);
        PlotLine(x2, y1, x1, y1, planes, style, flags);
        return;
    }
    // The columns are sorted because the loop only counts up; the rows need no sorting, as a line
    // walks either way.
    const int from = x1 < x2 ? x1 : x2;
    const int to = x1 < x2 ? x2 : x1;
    for (int x = from; x <= to; ++x)
        PlotGraphLine(x, y1, x, y2, planes, style, flags);
}

void PlotMark(int x, int y, int kind, std::uint8_t* planes, int planeMode, int flags)
{
    if (kind == 0) {
        PlotMarkPixel(x, y, planes, planeMode, flags);
        return;
    }
    if (kind != 1 && kind != 2)
        return;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // Kind 1 drops only the centre and sets 8 pixels; kind 2 keeps the four corners and
            // the centre, 5 pixels.
            const bool centre = dx == 0 && dy == 0;
            const bool corner = dx != 0 && dy != 0;
            if ((kind == 1 && !centre) || (kind == 2 && (corner || centre)))
                PlotMarkPixel(x + dx, y + dy, planes, planeMode, flags);
        }
}

void PlotGraphSegment(GraphContext* ctx, int index, int k)
{
    const PlotPointRecord& c = Rec(ctx, 0);
    const PlotPointRecord& p = Rec(ctx, k);
    const int style = ctx->table[index].style;
    const int flags = ctx->arrangement;
    std::uint8_t* planes = ctx->planes;
    // The line runs from record k to record 0. With both points on the screen PlotLine leaves out
    // record k's point, which the segment before has to have plotted.
    if (c.status == 0) {
        switch (p.status) {
        case 0: PlotLine(p.x, p.y, c.x, c.y, planes, style, flags); break;
        // A curve coming in from outside has no plotted start, so PlotGraphLine is used here and
        // the edge point is drawn too.
        case kPixBelow: PlotGraphLine(c.x, kLastRow, c.x, c.y, planes, style, flags); break;
        case kPixAbove: PlotGraphLine(c.x, 1, c.x, c.y, planes, style, flags); break;
        case kPixYError:
            // After an error value the curve starts afresh: the pattern restarts at 0 and the
            // point is plotted alone, as a line to itself.
            GraphStyleCounter = 0;
            PlotGraphLine(c.x, c.y, c.x, c.y, planes, style, flags);
            break;
        default: break;
        }
    } else if (p.status == 0 && c.status == kPixAbove) {
        // A curve leaving the screen runs straight to the edge in the column of the last inside
        // point. If neither point is on the screen nothing is drawn, even when one is above and
        // the other below.
        PlotLine(p.x, p.y, p.x, 1, planes, style, flags);
    } else if (p.status == 0 && c.status == kPixBelow) {
        PlotLine(p.x, p.y, p.x, kLastRow, planes, style, flags);
    }
}

void PlotGraphSegmentX(GraphContext* ctx, int index, int k)
{
    const PlotPointRecord& c = Rec(ctx, 0);
    const PlotPointRecord& p = Rec(ctx, k);
    const int style = ctx->table[index].style;
    const int flags = ctx->arrangement;
    // The right edge depends on the arrangement, so a curve leaving a half screen stops at that
    // half's last column.
    const int last = LastGraphColumn(flags);
    std::uint8_t* planes = ctx->planes;
    if (c.status == 0) {
        switch (p.status) {
        case 0: PlotLine(p.x, p.y, c.x, c.y, planes, style, flags); break;
        case kPixLeft: PlotGraphLine(1, c.y, c.x, c.y, planes, style, flags); break;
        case kPixRight: PlotGraphLine(last, c.y, c.x, c.y, planes, style, flags); break;
        case kPixXError:
            GraphStyleCounter = 0;
            PlotGraphLine(c.x, c.y, c.x, c.y, planes, style, flags);
            break;
        default: break;
        }
    } else if (p.status == 0 && c.status == kPixRight) {
        PlotLine(p.x, p.y, last, p.y, planes, style, flags);
    } else if (p.status == 0 && c.status == kPixLeft) {
        PlotLine(p.x, p.y, 1, p.y, planes, style, flags);
    }
}

void DrawScreenLine(int x1, int y1, int x2, int y2)
{
    // WalkLine does not visit the start, so it is set here.
    SetPixel(x1, y1, 1);
    WalkLine(x1, y1, x2, y2, [](int x, int y) { SetPixel(x, y, 1); });
}

void DrawScreenVLine(int x)
{
    DrawScreenLine(x, 1, x, kLastRow);
}

void DrawScreenHLine(int y, int flags)
{
    int from = 1;
    int to = 127;
    if (flags & kArrHalf) {
        // These are true screen columns: SetPixel gets them directly, without the shift that
        // PlotPixel makes for the right half.
        from = (flags & kArrRightHalf) ? 65 : 1;
        to = (flags & kArrRightHalf) ? 127 : 63;
    }
    DrawScreenLine(from, y, to, y);
}

void DrawScreenBox(int x1, int y1, int x2, int y2)
{
    ShapeRecord box{x1, y1, x2, y2, 2, SHAPE_BOX, SHAPE_STYLE_ON, SHAPE_COMBINE_WRITE, 0, 0};
    DrawShapeOnScreen(&box);
}
