// The SKETCH commands of the graph screen and the free pointer that chooses
// their points and the points of the box and centre zooms.
#include "calcsys/graph/Sketch.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphMenuBar.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/graph/GraphPointer.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/Shapes.h"

#include <algorithm>
#include <cstring>

namespace sketch_pointer {

constexpr int kPastePassed = KEY_CTRL_GRAPH_PASTE;
constexpr int kPlusMark = 1;
constexpr int kLastRow = 63;

// State of one pointer loop in screen pixels. The code field is both command and state: for a line
// it goes from KEY_CTRL_SKETCH_LINE to kPointerLineSecond and back. x0 and y0 count only in the
// states waiting for a second point.
struct Pointer {
    int code;
    int x;
    int y;
    int x0;       // the first chosen point
    int y0;
    int px;       // the previous point of the pen or the plotting
    int py;
    int limit;    // the right column
    bool plotting;
    bool penDown;
};

// Draws into the planes only, so callers that stay on the screen refresh it. The style counter is
// global and restarts at 0, or a line would take up its pattern where the last one stopped.
void SketchLine(GraphContext* ctx, int x1, int y1, int x2, int y2)
{
    GraphStyleCounter = 0;
    PlotGraphLine(x1, y1, x2, y2, ctx->planes, ctx->sketchPen, ctx->arrangement);
}

// Only X needs the arrangement, since it decides how many columns the window is spread over.
void WindowPoint(const GraphContext* ctx, int x, int y, oneside_bcd* wx, oneside_bcd* wy)
{
    PixelToWindowX(wx, x, &ctx->window, ctx->arrangement);
    PixelToWindowY(wy, y, &ctx->window);
}

// X and Y follow the pointer; with Coord on they are shown.
void ShowPointer(const GraphContext* ctx, const Pointer& p)
{
    oneside_bcd x{};
    oneside_bcd y{};
    WindowPoint(ctx, p.x, p.y, &x, &y);
    // Only the real part is assigned, so both variables are stored with a zero imaginary part.
    // They are written whether or not Coord is on.
    complex_bcd v{};
    v.re = x;
    AlphaSet('X', &v);
    v.re = y;
    AlphaSet('Y', &v);
    if (ctx->mode1 & kMode1Coord)
        ShowXYReadout(&x, &y);
}

// Packs x and then y as two 32-bit integers into 8 bytes, the layout PlotPoint reads back. A
// refused push becomes kErrMemory.
int Push(int x, int y)
{
    std::uint8_t b[8];
    const std::int32_t v[2] = {x, y};
    std::memcpy(b, v, sizeof b);
    return PlotPush(b) == 0 ? 0 : kErrMemory;
}

// Keeps the pointer's last place as a PLOT point on leaving, so that a resumed PLOT can start
// there.
void PushIfPlotting(const Pointer& p)
{
    if (p.plotting)
        Push(p.x, p.y);
}

bool Inside(int v, int low, int high) { return v >= low && v <= high; }

// PLOT's point k (0 current, 1 previous), false when missing or off the wide range.
bool PlotPoint(int k, int* x, int* y)
{
    // Bytes 0 to 7 hold the current point and 8 to 15 the previous one. State 0 means no point,
    // and the previous one needs a state of at least 2.
    std::uint8_t b[16] = {};
    const int state = PlotGet(b);
    if (state == 0 || (k == 1 && state < 2))
        return false;
    std::int32_t v[2];
    std::memcpy(v, b + 8 * k, sizeof v);
    // The pair -1, -1 marks a missing point. It must be tested separately because it lies inside
    // the range allowed below.
    if (v[0] == -1 && v[1] == -1)
        return false;
    if (!Inside(v[0], -127, 255) || !Inside(v[1], -63, 127))
        return false;
    *x = v[0];
    *y = v[1];
    return true;
}

void RedrawGraphAndTable(GraphContext* ctx)
{
    RefreshGraphScreenWithTable(ctx);
}

// The box's corners ordered into the work rectangle; in Graph+Graph the
// pixel rectangle kept as BOXZOOM. 0, or -11 after Memory ERROR.
int StoreBox(GraphContext* ctx, const Pointer& p)
{
    // Rows count downwards, so the lower row gives the bottom Y. Corners (40, 50) and (20, 10)
    // give left 20, right 40, upper 10 and lower 50: work[0] and work[2] come from (20, 50),
    // work[1] and work[3] from (40, 10).
    const int left = std::min(p.x, p.x0);
    const int right = std::max(p.x, p.x0);
    const int upper = std::min(p.y, p.y0);
    const int lower = std::max(p.y, p.y0);
    WindowPoint(ctx, left, lower, &ctx->work[0], &ctx->work[2]);
    WindowPoint(ctx, right, upper, &ctx->work[1], &ctx->work[3]);
    if (GraphArrangement(ctx) == 1) {
        std::uint8_t record[16];
        // The record's order is right, lower, left, upper, unlike the work rectangle.
        const std::int32_t corners[4] = {right, lower, left, upper};
        std::memcpy(record, corners, sizeof record);
        if (BoxZoomSet(record) != 0) {
            ShowErrorBox(kErrMemory);
            return kScreenToggle;
        }
    }
    return 0;
}

// EXE by code or state: kScreenNothing to go on, else the loop's result.
int Exe(GraphContext* ctx, Pointer* p)
{
    switch (p->code) {
    case KEY_CTRL_SKETCH_PLOT:
    case kSketchResumePlot:
        // The point is kept and drawn, and PLOT then stays in the loop for more. A resumed PLOT
        // ends after this one point with kScreenExe.
        Push(p->x, p->y);
        PlotPixel(p->x, p->y, ctx->planes, kPlaneFirst, ctx->arrangement);
        p->px = p->x;
        p->py = p->y;
        return p->code == kSketchResumePlot ? kScreenExe : kScreenNothing;
    case KEY_CTRL_SKETCH_PIXEL_ON: PlotPixel(p->x, p->y, ctx->planes, 0, ctx->arrangement); break;
    case KEY_CTRL_SKETCH_PIXEL_OFF:
        PlotPixel(p->x, p->y, ctx->planes, kPlaneClear | kPlaneFirst | kPlaneSecond, ctx->arrangement);
        break;
    // The pixel is tested first: a set one is cleared in both planes, an unset one is drawn.
    case KEY_CTRL_SKETCH_PIXEL_CHANGE:
        PlotPixel(p->x, p->y, ctx->planes,
                  TestPlanePixel(ctx->planes, p->x, p->y) ? kPlaneClear | kPlaneFirst | kPlaneSecond : 0,
                  ctx->arrangement);
        break;
    case KEY_CTRL_ZOOM_BOX:
        p->x0 = p->x;
        p->y0 = p->y;
        p->code = kPointerBoxSecond;
        break;
    case kPointerBoxSecond:
        // A box without width or height can't become a window. With x0 and x both 20, EXE does
        // nothing and the loop goes on waiting for a second corner.
        if (p->x != p->x0 && p->y != p->y0)
            return StoreBox(ctx, *p);
        break;
    case KEY_CTRL_ZOOM_IN:
    case KEY_CTRL_ZOOM_OUT:
    case KEY_CTRL_ZOOM_INTEGER:
        // The centre goes to work[0] and work[2] for the zoom. The result 0 differs from
        // kScreenNothing and so ends the loop.
        WindowPoint(ctx, p->x, p->y, &ctx->work[0], &ctx->work[2]);
        return 0;
    case KEY_CTRL_SKETCH_LINE:
        p->x0 = p->x;
        p->y0 = p->y;
        p->code = kPointerLineSecond;
        break;
    case kPointerLineSecond:
        SketchLine(ctx, p->x0, p->y0, p->x, p->y);
        // The line exists only in the planes until this refresh, which also wipes the preview. The
        // state then falls back, so the next EXE chooses a new first point.
        RefreshGraphScreen(ctx);
        p->code = KEY_CTRL_SKETCH_LINE;
        break;
    case KEY_CTRL_SKETCH_CIRCLE:
        // The centre is converted now and must stay in work[0] and work[2] until the second EXE
        // adds the point on the circle in work[1] and work[3].
        WindowPoint(ctx, p->x, p->y, &ctx->work[0], &ctx->work[2]);
        p->x0 = p->x;
        p->y0 = p->y;
        p->code = kPointerCircleSecond;
        break;
    case kPointerCircleSecond:
        // A circle of radius zero is drawn as a single pixel without calling DrawCircle.
        if (p->x == p->x0 && p->y == p->y0) {
            PlotPixel(p->x, p->y, ctx->planes, 0, ctx->arrangement);
        } else {
            WindowPoint(ctx, p->x, p->y, &ctx->work[1], &ctx->work[3]);
            if (const int error = DrawCircle(ctx, 0); error != 0) {
                ShowErrorBox(error);
                return IsCurrentFolder("@STAT") ? kScreenExit : kScreenToggle;
            }
        }
        RedrawGraphAndTable(ctx);
        p->code = KEY_CTRL_SKETCH_CIRCLE;
        break;
    // Both full lines start at 1, the lowest row and column the arrow keys can reach, and take the
    // pointer's other coordinate as it stands.
    case KEY_CTRL_SKETCH_VERTICAL: SketchLine(ctx, p->x, 1, p->x, kLastRow); break;
    case KEY_CTRL_SKETCH_HORIZONTAL: SketchLine(ctx, 1, p->y, p->limit, p->y); break;
    case KEY_CTRL_SKETCH_PEN:
        // EXE lowers and lifts the pen in turn. Lowering draws the first point and makes it the
        // start of the next stroke; lifting draws nothing.
        p->penDown = !p->penDown;
        if (p->penDown) {
            GraphStyleCounter = 0;
            PlotStyledPoint(p->x, p->y, ctx->planes, ctx->sketchPen, ctx->arrangement);
            p->px = p->x;
            p->py = p->y;
        }
        break;
    default: break;
    }
    return kScreenNothing;
}

// A vertical line is chosen by its column alone, so up and down do nothing there; a horizontal one
// ignores left and right in the same way.
bool MovesVertically(int code) { return code != KEY_CTRL_SKETCH_VERTICAL; }
bool MovesSideways(int code) { return code != KEY_CTRL_SKETCH_HORIZONTAL; }

// Moves one pixel, held to columns 1 to limit and rows 1 to 63. The default case is the right key,
// as the loop passes only the four arrows.
void Move(GraphContext* ctx, Pointer* p, int key)
{
    int x = p->x;
    int y = p->y;
    switch (key) {
    case KEY_CTRL_UP: if (MovesVertically(p->code)) y = std::max(1, y - 1); break;
    case KEY_CTRL_DOWN: if (MovesVertically(p->code)) y = std::min(kLastRow, y + 1); break;
    case KEY_CTRL_LEFT: if (MovesSideways(p->code)) x = std::max(1, x - 1); break;
    default: if (MovesSideways(p->code)) x = std::min(p->limit, x + 1); break;
    }
    p->x = x;
    p->y = y;
    const int c = p->code;
    if (c == kPointerBoxSecond || c == kPointerLineSecond || c == kPointerCircleSecond ||
        c == KEY_CTRL_SKETCH_VERTICAL || c == KEY_CTRL_SKETCH_HORIZONTAL) {
        // The refresh removes the preview of the old position before the new one is drawn; without
        // it the previews would pile up on the screen.
        RefreshGraphScreen(ctx);
        DrawPointerPreview(c, x, y, p->x0, p->y0, ctx);
    } else if (c == KEY_CTRL_SKETCH_PEN && p->penDown) {
        GraphStyleCounter = 0;
        // The stroke runs from the previous pen point, which then moves along, so consecutive
        // strokes join.
        PlotLine(p->px, p->py, x, y, ctx->planes, ctx->sketchPen, ctx->arrangement);
        p->px = x;
        p->py = y;
    }
}

// A typed character drawn at the pointer in the text command.
void TypeCharacter(GraphContext* ctx, Pointer* p, int key)
{
    if (p->code != KEY_CTRL_SKETCH_TEXT)
        return;
    unsigned code = static_cast<unsigned>(key);
    // This key brings no character of its own, so the function type chooses one: type 2 types T,
    // type 1 code 0xCE and others X.
    if (key == KEY_CTRL_XTT) {
        const int type = SetupGet(SETUP_FUNC_TYPE);
        code = type == 1 ? 0xCE : type == 2 ? 'T' : 'X';
    }
    // The x that comes back is the place for the next character; the row stays the same.
    p->x = DrawTextOnGraph(nullptr, code, p->x, p->y, ctx->planes, ctx->arrangement);
    RefreshGraphScreen(ctx);
}

// Leaving with a key: the point pushed when plotting, the circle's graph and
// table redrawn.
int Leave(GraphContext* ctx, const Pointer& p, int result, bool redraw)
{
    // With redraw false the point is still pushed, but the circle's graph and table are left as
    // they are.
    PushIfPlotting(p);
    if (redraw && (p.code == KEY_CTRL_SKETCH_CIRCLE || p.code == kPointerCircleSecond))
        RedrawGraphAndTable(ctx);
    return result;
}

// The start of the loop; -6 when command 30225 finds no two points.
int Start(GraphContext* ctx, int code, Pointer* p)
{
    // A half-width graph starts at (32, 32) with 63 as its last column, a full one at (64, 32)
    // with 127.
    const bool half = (ctx->arrangement & kArrHalf) != 0;
    p->code = code;
    p->x = half ? 32 : 64;
    p->y = 32;
    p->limit = half ? 63 : 127;
    if (code == kSketchResumePlot) {
        int x = 0;
        int y = 0;
        // A kept point outside the wide range counts as missing: the centre.
        if (PlotPoint(0, &x, &y)) {
            // A kept point may lie off the screen but in the wide range: (-5, 70) puts the pointer
            // at (1, 63).
            p->x = std::clamp(x, 1, p->limit);
            p->y = std::clamp(y, 1, kLastRow);
        }
        // The kept point is taken back because EXE or leaving pushes the pointer's place again;
        // otherwise it would be there twice.
        PlotUndo();
        p->plotting = true;
        p->px = p->x;
        p->py = p->y;
    } else if (code == KEY_CTRL_SKETCH_PLOT_LINE) {
        int x1 = 0;
        int y1 = 0;
        int x2 = 0;
        int y2 = 0;
        if (!PlotPoint(1, &x1, &y1) || !PlotPoint(0, &x2, &y2))
            return kScreenNothing;
        SketchLine(ctx, x1, y1, x2, y2);
        // Once the line is drawn the loop goes on as an ordinary PLOT, with the pointer at the
        // centre.
        p->code = KEY_CTRL_SKETCH_PLOT;
        p->plotting = true;
        p->px = x1;
        p->py = y1;
    } else if (code == KEY_CTRL_SKETCH_PLOT) {
        p->plotting = true;
    }
    RefreshGraphScreen(ctx);
    // These two show their line before any key is pressed. It must follow the refresh, which would
    // wipe it.
    if (code == KEY_CTRL_SKETCH_VERTICAL || code == KEY_CTRL_SKETCH_HORIZONTAL)
        DrawPointerPreview(code, p->x, p->y, p->x, p->y, ctx);
    return 0;
}

} // namespace sketch_pointer

// Draws on the screen and leaves the planes alone, so the next RefreshGraphScreen takes the
// preview away. For a circle only the centre is marked, not the outline.
void DrawPointerPreview(int state, int x, int y, int x0, int y0, const GraphContext* ctx)
{
    switch (state) {
    case kPointerBoxSecond: DrawScreenBox(x0, y0, x, y); break;
    case kPointerLineSecond: DrawScreenLine(x0, y0, x, y); break;
    case kPointerCircleSecond: DrawPointMark(x0, y0, sketch_pointer::kPlusMark); break;
    case KEY_CTRL_SKETCH_VERTICAL: DrawScreenLine(x, 1, x, 63); break;
    case KEY_CTRL_SKETCH_HORIZONTAL: DrawScreenHLine(y, ctx->arrangement); break;
    default: break;
    }
    DisplayUpdate();
}

// Each round draws the menu bar and then the pointer, waits for a key, and undoes both in reverse
// order before acting on it, so that no command works on a screen that still carries them.
int GraphPointerLoop(int code, GraphContext* ctx)
{
    using namespace sketch_pointer;
    Pointer p{};
    if (const int r = Start(ctx, code, &p); r != 0)
        return r;
    for (;;) {
        ShowPointer(ctx, p);
        std::uint8_t bar[kMenuBarAreaBytes];
        SaveMenuBarArea(bar);
        RedrawMenuBarIfChanged();
        // The same object must go to the drawing and the erasing; p itself changes only after the
        // pointer is gone.
        GraphPointer shown{p.x, p.y, 0, {}};
        DrawGraphPointer(&shown);
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        EraseGraphPointer(&shown);
        RestoreMenuBarArea(bar);
        if (IsListStoreMenuShown()) {
            PushIfPlotting(p);
            if (p.code == KEY_CTRL_SKETCH_CIRCLE || p.code == kPointerCircleSecond)
                RedrawGraphAndTable(ctx);
            return kScreenNothing;
        }
        // Outside the text command TypeCharacter returns at once, so typed characters are
        // swallowed here and never end the loop.
        if (character || key == KEY_CTRL_XTT) {
            TypeCharacter(ctx, &p, key);
            continue;
        }
        switch (key) {
        case KEY_CTRL_UP:
        case KEY_CTRL_DOWN:
        case KEY_CTRL_LEFT:
        case KEY_CTRL_RIGHT: Move(ctx, &p, key); continue;
        case KEY_CTRL_EXE: {
            const int r = Exe(ctx, &p);
            // Only kScreenNothing keeps the loop running; 0 is a result too and is returned for
            // the zooms and a finished box.
            if (r != kScreenNothing)
                return r;
            continue;
        }
        case KEY_CTRL_EXIT: return Leave(ctx, p, kScreenExit, true);
        case KEY_CTRL_AC:
            if (p.code == KEY_CTRL_SKETCH_PEN)
                return Leave(ctx, p, kScreenNothing, true);
            return Leave(ctx, p, KEY_CTRL_GRAPH_AC, true);
        case KEY_CTRL_QUIT: return Leave(ctx, p, kScreenQuit, true);
        case KEY_CTRL_GRAPH_TEXT: return Leave(ctx, p, kScreenToggle, true);
        case KEY_CTRL_PASTE:
            if (IsCurrentFolder("@GRAPH") && GraphArrangement(ctx) == 0)
                return Leave(ctx, p, kPastePassed, true);
            continue;
        case KEY_CTRL_VWINDOW:
            if (RunViewWindowScreen(GraphArrangement(ctx)) != 0)
                return kScreenChanged;
            continue;
        case KEY_CTRL_SETUP:
            if (RunSetupScreen() != 0)
                return kScreenChanged;
            continue;
        case KEY_CTRL_PICT_STORE:
        case KEY_CTRL_PICT_RECALL:
            PictStoreRecall(key, ctx);
            // Recalling a picture needs a refresh to show it; storing one doesn't.
            if (key == KEY_CTRL_PICT_RECALL)
                RefreshGraphScreen(ctx);
            continue;
        case KEY_CTRL_STORE_LIST: continue;
        default: break;
        }
        // Keys from KEY_CTRL_RANGE_FIRST up to, but not including, KEY_CTRL_COMMAND_FIRST are
        // ignored. Others left over end the loop and become its result, for the caller to carry
        // out.
        if (key >= KEY_CTRL_RANGE_FIRST && key < KEY_CTRL_COMMAND_FIRST)
            continue;
        return Leave(ctx, p, key, false);
    }
}

// Clear, tangent, normal and inverse need no free pointer and are handled here or by the trace;
// the other codes go to the pointer loop.
int SketchCommand(int code, GraphContext* ctx)
{
    using namespace sketch_pointer;
    MenuDropSubmenus();
    RefreshGraphTextPointers(ctx->table);
    switch (code) {
    case KEY_CTRL_SKETCH_CLEAR:
        // The kept box and PLOT points are dropped along with the drawing, so a later PLOT command
        // finds no old points.
        BoxZoomDelete();
        PlotDelete();
        return RedrawGraphs(ctx, 0);
    case KEY_CTRL_SKETCH_TANGENT:
    case KEY_CTRL_SKETCH_NORMAL: return TraceByType(code, ctx);
    case KEY_CTRL_SKETCH_INVERSE: {
        GSolveSelection chosen{};
        const int r = SelectGraphFunction(&chosen, code, ctx);
        if (r != 0)
            return r;
        if (const int error = DrawInverseGraph(ctx, &chosen); error != 0) {
            ShowErrorBox(error);
            return kScreenToggle;
        }
        return 0;
    }
    default:
        RefreshGraphScreen(ctx);
        return GraphPointerLoop(code, ctx);
    }
}
