// The drawing routines of the sketches: tangent and normal lines, the
// inverse graph, circles and text on the graph, and the point records that
// tangents and trace read.
#include "calcsys/graph/Sketch.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/memory/GraphTypes.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/Fonts.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"

#include <cstring>

namespace sketch_draw {
// The same value serves as the angle argument of RealCos and RealSin and as the angle field of
// mode0 in DrawCircle; the two have to agree.
constexpr int kRadians = 1;
constexpr std::uint32_t kTangentType = kGraphCallback | kGraphYFamily;
constexpr std::uint32_t kCircleType = kGraphCallback | kGraphKindParam;
constexpr std::uint32_t kInverseType = 0x0202;
constexpr std::uint32_t kInverseTableType = 0x020A;
constexpr std::uint32_t kInverseKeptBits = kGraphCallback | kGraphFromFunction | kGraphFromCommand;
constexpr int kTextLowestRow = 58;
constexpr int kLastColumn = 127;
constexpr int kLastHalfColumn = 63;
constexpr int kLineBreak = 0x0D;
constexpr int kStyleOr = 1;
constexpr int kTextBytes = 256;
constexpr unsigned kLetters[4] = {'X', 'Y', 0xCD, 0xCE};

// The circle being drawn: its callback has no context to read them from.
struct Circle {
    oneside_bcd r;
    oneside_bcd x;
    oneside_bcd y;
};
// DrawCircle fills this before drawing and CircleCallback reads it at every point, so only one
// circle can be in progress at a time.
Circle CurrentCircle{};

// The letters X, Y, r and theta kept across a drawing.
struct Letters {
    complex_bcd v[4];
};

Letters SaveLetters()
{
    Letters l{};
    for (int i = 0; i < 4; ++i)
        AlphaGet(kLetters[i], &l.v[i]);
    return l;
}

void RestoreLetters(const Letters& l)
{
    for (int i = 0; i < 4; ++i)
        AlphaSet(kLetters[i], &l.v[i]);
}

// A one-entry table with the terminator behind it.
struct OneEntry {
    GraphFunctionEntry e[2]{};
};

// Draws the one entry in Connect, the context's table, Draw Type and letters
// put back afterwards.
int DrawOne(GraphContext* ctx, OneEntry* one)
{
    // Everything changed here is put back before the error is looked at, so a failed drawing
    // leaves the context's table, mode and letters as they were.
    GraphFunctionEntry* table = ctx->table;
    const std::uint8_t mode1 = ctx->mode1;
    const Letters letters = SaveLetters();
    // The context points to the caller's local table only during DrawGraphs; it must not be left
    // there, since that table goes away with the caller.
    ctx->table = one->e;
    ctx->mode1 &= static_cast<std::uint8_t>(~kMode1Plot);
    const int error = DrawGraphs(ctx);
    ctx->table = table;
    ctx->mode1 = mode1;
    RestoreLetters(letters);
    return error;
}

int Dropped(int error)
{
    // Passing the error through lets callers drop the kept graph and return in a single statement.
    GraphResetState();
    return error;
}

// A pen line of the sketch pen, the pattern started afresh.
void SketchLine(GraphContext* ctx, int x1, int y1, int x2, int y2)
{
    GraphStyleCounter = 0;
    PlotGraphLine(x1, y1, x2, y2, ctx->planes, ctx->sketchPen, ctx->arrangement);
}

// The glyph code at p and the bytes it takes.
unsigned CodeAt(const TokByte* p, int* bytes)
{
    // A lead byte just before the terminator counts as one byte, so the loop in DrawTextOnce
    // cannot jump over the end of the text.
    if (TokIsLeadByte(p[0]) && p[1] != 0) {
        *bytes = 2;
        return static_cast<unsigned>(p[0]) << 8 | p[1];
    }
    *bytes = 1;
    return p[0];
}

// The text from x at row y up to the limit; the column after it.
int DrawTextOnce(const TokByte* text, int x, int y, int limit)
{
    for (const TokByte* p = text; *p != 0;) {
        int bytes = 1;
        const unsigned code = CodeAt(p, &bytes);
        int width = 0;
        GetMiniGlyph(code, &width);
        // A glyph reported with no width still takes 4 columns, which keeps the text advancing.
        if (width == 0)
            width = 4;
        // The glyph's last dot column must fit: with limit 127 a glyph 4 wide fits at x 124 but
        // not at 125, and the text is cut there.
        if (x + width - 1 > limit)
            break;
        PrintMiniCode(x, y, code, kStyleOr);
        x += width;
        p += bytes;
    }
    // After a glyph that ends exactly on the limit x is one too far, so the answer is held at the
    // limit.
    return x > limit ? limit : x;
}

} // namespace sketch_draw

int TangentLineCallback(const oneside_bcd* value, oneside_bcd* out, GraphContext* ctx, int index)
{
    // bounds is borrowed to carry the line: DrawTangentOrNormal points it at its slope and
    // intercept for the time of the drawing.
    const oneside_bcd* mb = ctx->table[index].bounds;
    oneside_bcd p{};
    DecMultiply(&mb[0], value, &p);
    DecAdd(&p, &mb[1], out);
    return 0;
}

int DrawTangentOrNormal(int* code, oneside_bcd* x, oneside_bcd* y, GraphPointRecord* record, GraphContext* ctx)
{
    using namespace sketch_draw;
    const bool normal = *code == KEY_CTRL_SKETCH_NORMAL;
    const oneside_bcd s = record->slope;
    // A horizontal tangent has a vertical normal, which y = m x + b cannot express. An error value
    // takes the slope's place in work x1, x goes into work x2, and the line is drawn directly by
    // columns.
    if (normal && ValueErrorCode(&s) == 0 && real_cell::IsZero(s)) {
        MakeErrorValue(kErrMath, &ctx->work[0]);
        ctx->work[1] = *x;
        RefreshGraphScreen(ctx);
        int column = 0;
        // When the conversion does not answer 0 no line is drawn, yet the command still counts as
        // done and the code changes.
        if (WindowToPixelX(x, &column, &ctx->window, ctx->arrangement) == 0)
            SketchLine(ctx, column, 1, column, 63);
        *code = kTraceNormalDrawn;
        return 0;
    }
    oneside_bcd mb[2]{};
    if (normal) {
        oneside_bcd one{};
        RealOne(&one);
        // The normal's slope is -1/s, so a tangent slope of 2 gives -0.5.
        DecDivide(&one, &s, &mb[0]);
        DecNegate(&mb[0], &mb[0]);
    } else {
        mb[0] = s;
    }
    oneside_bcd p{};
    // The intercept is y - m x: slope 2 through (3, 7) gives 7 - 6 = 1. Both steps are cleaned so
    // that rounding remnants do not show up in the result.
    DecMultiply(&mb[0], x, &p);
    RealCleanNoise(&p, &p);
    DecSubtract(y, &p, &mb[1]);
    RealCleanNoise(&mb[1], &mb[1]);
    // This test comes before the work cells and the screen are touched, so a refused line leaves
    // both unchanged.
    if (ValueErrorCode(&mb[0]) != 0 || ValueErrorCode(&mb[1]) != 0)
        return kErrMath;
    ctx->work[0] = mb[0];
    ctx->work[1] = mb[1];
    RefreshGraphScreen(ctx);
    OneEntry one{};
    one.e[0].function = TangentLineCallback;
    // mb is a local array, so this pointer is good only until the function returns; DrawOne is
    // done with the entry by then.
    one.e[0].bounds = mb;
    one.e[0].type = kTangentType;
    one.e[0].style = ctx->sketchPen;
    one.e[0].components = 1;
    const int error = DrawOne(ctx, &one);
    RefreshGraphScreen(ctx);
    // On an error *code keeps the command's own value, but the slope and intercept already stand
    // in the work cells.
    if (error != 0)
        return Dropped(error);
    *code = normal ? kTraceNormalDrawn : kTraceTangentDrawn;
    return 0;
}

int DrawInverseGraph(GraphContext* ctx, const GSolveSelection* selection)
{
    using namespace sketch_draw;
    RefreshGraphScreen(ctx);
    const GraphFunctionEntry& chosen = ctx->table[selection->index1];
    // An entry drawn by a callback is refused unless one of its origin bits says that it came from
    // a function or a command.
    if ((chosen.type & kGraphCallback) && !(chosen.type & (kGraphFromFunction | kGraphFromCommand)))
        return ::kErrArgument;
    OneEntry one{};
    GraphFunctionEntry& e = one.e[0];
    e.text = chosen.text;
    e.number = chosen.number;
    // The kept bits are added only on the second branch, as the conditional takes in the whole
    // "or"; a table graph gets its fixed type alone.
    e.type = (chosen.type & kGraphFromTable) ? kInverseTableType : kInverseType | (chosen.type & kInverseKeptBits);
    // The kept bits may have brought the callback bit along. It has to go, because this entry has
    // a text but no function pointer set.
    e.type &= ~static_cast<std::uint32_t>(kGraphCallback);
    e.style = ctx->sketchPen;
    e.components = 1;
    // This works on the private table, so it has to come after the text and number are filled in
    // and before DrawOne.
    RefreshGraphTextPointers(one.e);
    const int error = DrawOne(ctx, &one);
    RefreshGraphScreen(ctx);
    return error != 0 ? Dropped(error) : 0;
}

int CircleCallback(const oneside_bcd* t, oneside_bcd* x, oneside_bcd* y)
{
    using namespace sketch_draw;
    const Circle& c = CurrentCircle;
    oneside_bcd trig{};
    oneside_bcd p{};
    // trig and p are used again for the sine below, so x must be finished first. With r = 2 about
    // (1, 3), T = 0 gives the point (3, 3).
    RealCos(t, &trig, kRadians);
    DecMultiply(&c.r, &trig, &p);
    DecAdd(&p, &c.x, x);
    RealCleanNoise(x, x);
    RealSin(t, &trig, kRadians);
    DecMultiply(&c.r, &trig, &p);
    DecAdd(&p, &c.y, y);
    RealCleanNoise(y, y);
    return 0;
}

int DrawCircle(GraphContext* ctx, int radiusGiven)
{
    using namespace sketch_draw;
    Circle& c = CurrentCircle;
    c.x = ctx->work[0];
    c.y = ctx->work[2];
    // In this form work x2 holds the radius itself, not a coordinate, and work y2 is not read.
    if (radiusGiven != 0) {
        c.r = ctx->work[1];
    } else {
        oneside_bcd dx{};
        oneside_bcd dy{};
        // The radius is the distance between the two points: centre (0, 0) through (3, 4) gives 9
        // + 16 = 25 and r = 5. Squaring makes the order of the subtraction irrelevant.
        DecSubtract(&ctx->work[0], &ctx->work[1], &dx);
        DecMultiply(&dx, &dx, &dx);
        DecSubtract(&ctx->work[2], &ctx->work[3], &dy);
        DecMultiply(&dy, &dy, &dy);
        DecAdd(&dx, &dy, &dx);
        DecSqrt(&dx, &c.r);
    }
    // The circle is drawn as a parametric curve over the window's own T settings, so the whole
    // window and the angle mode are saved here and put back before the error is tested.
    const GraphWindow kept = ctx->window;
    const std::uint8_t mode0 = ctx->mode0;
    GraphWindow& w = ctx->window;
    RealZero(&w.tmin);
    RealZero(&w.tminWork);
    // T runs once round from 0 to 2 pi. The pitch below is one sixtieth of that, so the circle
    // consists of 60 steps.
    TextToValue("6.28318530717960", &w.tmax);
    w.tmaxWork = w.tmax;
    TextToValue("0.10471975511966", &w.tpitch);
    // Only the angle field is replaced; the other bits of mode0 stay as they are for the drawing.
    ctx->mode0 = static_cast<std::uint8_t>((ctx->mode0 & ~kMode0Angle) | (kRadians << kMode0AngleShift));
    OneEntry one{};
    one.e[0].parametric = CircleCallback;
    one.e[0].bounds = &c.r;
    one.e[0].type = kCircleType;
    one.e[0].style = ctx->sketchPen;
    one.e[0].components = 3;
    const int error = DrawOne(ctx, &one);
    ctx->window = kept;
    ctx->mode0 = mode0;
    return error != 0 ? Dropped(error) : 0;
}

int DrawTextOnGraph(const TokByte* text, unsigned tokenCode, int x, int y, std::uint8_t* planes, int modeByte2)
{
    using namespace sketch_draw;
    // Text starting below row 58 is not drawn at all, and x comes back unchanged.
    if (y > kTextLowestRow)
        return x;
    // The buffer starts zeroed and at most 255 bytes are copied, so a terminator always remains,
    // after strncpy as well.
    TokByte buffer[kTextBytes] = {};
    if (text != nullptr) {
        int n = 0;
        bool cut = false;
        for (const TokByte* p = text; *p != 0 && n < kTextBytes - 1; ++p) {
            // Only the first line break is left out; later ones are copied like any other byte.
            if (*p == kLineBreak && !cut) {
                cut = true;
                continue;
            }
            buffer[n++] = *p;
        }
    } else {
        char name[kTokenTextBytes] = {};
        TokenToText(tokenCode, name);
        std::strncpy(reinterpret_cast<char*>(buffer), name, kTextBytes - 1);
    }
    // On a half-width arrangement the text stops at column 63 instead of 127.
    const int limit = (modeByte2 & kArrHalf) ? kLastHalfColumn : kLastColumn;
    const int end = DrawTextOnce(buffer, x, y, limit);
    std::uint8_t* vram = GetVram();
    // The glyph routine draws into the screen buffer, so each plane is copied there in turn,
    // written on and copied back. The screen, which already shows the text, is kept here and
    // restored last.
    std::uint8_t screen[kGraphPlaneBytes];
    std::memcpy(screen, vram, kGraphPlaneBytes);
    for (int plane = 0; plane < 2; ++plane) {
        // The two planes lie directly behind each other, so planes must point to twice
        // kGraphPlaneBytes.
        std::uint8_t* bits = planes + plane * kGraphPlaneBytes;
        std::memcpy(vram, bits, kGraphPlaneBytes);
        DrawTextOnce(buffer, x, y, limit);
        std::memcpy(bits, vram, kGraphPlaneBytes);
    }
    std::memcpy(vram, screen, kGraphPlaneBytes);
    return end;
}

int EvalPointRecord(GraphPointRecord* record, GraphContext* ctx, int index, int element)
{
    // The record's own type decides, not the table entry's, so the caller must have set it. The
    // family bits are tested first, and a record that also has the parametric bit still goes to
    // GraphPointSlope.
    if (record->type & (kGraphYFamily | kGraphXFamily))
        return GraphPointSlope(record, ctx, index, element);
    if ((record->type & kGraphParametric) == 0)
        return PolarPointSlopes(record, ctx, index, element);
    return ParametricPointSlopes(record, ctx, index, element);
}

int EvalTableGraphPointRecord(GraphPointRecord* record, GraphContext* ctx, int index)
{
    using namespace sketch_draw;
    // For a table graph, number names the stored function it was made from, and the text, colour
    // and type are fetched afresh from there.
    const int n = static_cast<int>(ctx->table[index].number);
    OneEntry one{};
    GraphFunctionEntry& e = one.e[0];
    e.text = GraphFuncGetText(n);
    e.number = static_cast<std::uint32_t>(n);
    e.style = static_cast<std::uint8_t>(GraphFuncGetColor(n));
    e.type = static_cast<std::uint16_t>(GraphFuncGetType(n));
    e.components = 1;
    // A table graph whose function has gone (or is no text) has nothing to
    // differentiate.
    if (e.text == nullptr || !IsStoredTextType(e.type))
        return kErrMemory;
    // Stored as it is, this colour would mark the entry as the end of the table.
    if (e.style == kPenEnd)
        e.style = kPenNormal;
    GraphFunctionEntry* table = ctx->table;
    ctx->table = one.e;
    // The private table has a single entry, hence index 0 and element 1 whatever index the caller
    // gave. The context's table is put back on an error as well.
    const int error = EvalPointRecord(record, ctx, 0, 1);
    ctx->table = table;
    return error;
}
