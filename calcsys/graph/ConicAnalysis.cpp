// The conic analysis run: the result of a command shown on the graph screen,
// stepped through its solutions with the cursor keys.
#include "calcsys/graph/ConicAnalysis.h"

#include "calcsys/graph/ConicValues.h"
#include "calcsys/graph/GSolveLabels.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/graph/GraphPointer.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/TraceFrame.h"
#include "calcsys/graph/apps/ConicPictures.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"

#include <cstring>

namespace conic_analysis {
namespace {
// Token bytes of the asymptote texts.
constexpr TokByte kTokPlus = 0x89;
constexpr TokByte kTokMinus = 0x99;
constexpr TokByte kTokDivide = 0xB9;
constexpr std::uint32_t kAsymptoteType = 0x100;

void StoreLetter(unsigned letter, const oneside_bcd& v)
{
    complex_bcd c{};
    c.re = v;
    AlphaSet(letter, &c);
}

// "head" and the value at small-font column 1 of line 8, padded to 32 cells.
void PrintLine8(const char* head, const oneside_bcd& v)
{
    complex_bcd c{};
    c.re = v;
    char number[48] = "";
    FormatReal13(&c, number);
    // The number takes at most 47 characters, which leaves 16 in the text for the head. The
    // padding below wipes what a longer earlier number left on the line.
    TrimLeadingBlanks(number);
    char text[64] = "";
    std::strcpy(text, head);
    std::strcat(text, number);
    PadTextToWidth(text, 32);
    PrintMiniAt(1, 8, text, 0);
}

// The type comes from the table's first entry, so this must be called while the context still
// holds the conic's own table.
int ConicType(const GraphContext* ctx) { return static_cast<int>(ctx->table[0].number); }

// Computes and shows the result for the index: 0, or -2 after an error box.
int ShowResult(GraphContext* ctx, int code, int index, int* count, GraphPointer* pointer)
{
    const ConicResult r = ConicComputeResult(code, ConicType(ctx), index);
    pointer->status = kPixLeft;
    switch (r.kind) {
    case ConicResultKind::MathError: ShowErrorBox(kErrMath); return kScreenExit;
    case ConicResultKind::None: ShowErrorBox(kErrNotFound); return kScreenExit;
    case ConicResultKind::Asymptotes: return ConicDrawAsymptotes(ctx);
    case ConicResultKind::Point:
        *count = r.count;
        if ((ctx->mode1 & kMode1Coord) != 0)
            ShowXYReadout(&r.x, &r.y);
        // The letters are set even when the coordinate display is off, so X and Y follow the point
        // shown.
        StoreLetter('X', r.x);
        StoreLetter('Y', r.y);
        PlaceTracePointer(ctx, &r.x, &r.y, pointer);
        return 0;
    case ConicResultKind::LineX:
    case ConicResultKind::LineY: {
        // Both line kinds carry their one value in r.x, also when it is a y coordinate.
        const bool vertical = r.kind == ConicResultKind::LineX;
        int at = 0;
        const unsigned status =
            vertical ? WindowToPixelX(&r.x, &at, &ctx->window, ctx->arrangement) : WindowToPixelY(&r.x, &at, &ctx->window);
        // A line that has no pixel position in the window is not drawn, but its value is still
        // stored and printed below.
        if (status == 0) {
            if (vertical)
                PlotGraphLine(at, 1, at, 63, ctx->planes, ctx->sketchPen, ctx->arrangement);
            else
                PlotGraphLine(1, at, 127, at, ctx->planes, ctx->sketchPen, ctx->arrangement);
        }
        StoreLetter(vertical ? 'X' : 'Y', r.x);
        if ((ctx->mode1 & kMode1Coord) != 0)
            PrintLine8(vertical ? "X=" : "Y=", r.x);
        return 0;
    }
    case ConicResultKind::Number: {
        const char* head = r.letter == 'L' ? "L=" : (r.letter == 'E' ? "e=" : "r=");
        PrintLine8(head, r.x);
        // For a type 5 circle, R is itself the coefficient the radius was read from, so it is
        // stored back with the same value.
        StoreLetter(r.letter, r.x);
        return 0;
    }
    }
    return 0;
}

// The full display: result, equation and label. It serves the first showing and the one after a
// recalled picture; cursor steps call ShowResult alone, because the equation and label do not
// depend on the index.
int ShowStep(GraphContext* ctx, int code, int index, int* count, GraphPointer* pointer)
{
    const int r = ShowResult(ctx, code, index, count, pointer);
    if (r != 0)
        return r;
    if ((ctx->mode0 & kMode0GraphFunc) != 0)
        ConicDrawEquation(ConicType(ctx), 1, false);
    GSolveLabels(code);
    return 0;
}

// index - 1 from 1 to count, or index + 1 from count to 1.
int Stepped(int index, int count, int step)
{
    // With a count of 4, a step of 1 from index 4 gives 5 and wraps to 1, and a step of -1 from
    // index 1 gives 0 and wraps to 4.
    index += step;
    if (index < 1)
        return count;
    if (index > count)
        return 1;
    return index;
}

} // namespace
} // namespace conic_analysis

int ConicDrawAsymptotes(GraphContext* ctx)
{
    using namespace conic_analysis;
    // Type 9 opens up and down, so its slope is A ÷ B instead of B ÷ A. With A = 3, B = 2, H = 1
    // and K = 4 the lines are 4 + 1.5(X - 1) and 4 - 1.5(X - 1), which pass through 7 and 1 at X =
    // 3. The type has to be read here, before the table is exchanged.
    const bool upright = ConicType(ctx) == 9;
    const TokByte over = upright ? 'A' : 'B';
    const TokByte under = upright ? 'B' : 'A';
    // K + (B ÷ A)(X - H) and K - (B ÷ A)(X - H); the buffers live while the
    // temporary table is in use.
    TokByte texts[2][16] = {};
    for (int i = 0; i < 2; ++i) {
        // Twelve tokens and the closing 0 fill 13 of the 16 bytes. The text names the letters, not
        // their values, so the drawing works from their current contents.
        const TokByte text[] = {'K', i == 0 ? kTokPlus : kTokMinus, '(', over, kTokDivide, under, ')', '(', 'X', kTokMinus,
                                'H', ')', 0};
        std::memcpy(texts[i], text, sizeof text);
    }
    GraphFunctionEntry table[3] = {};
    for (int i = 0; i < 2; ++i) {
        table[i].text = texts[i];
        table[i].type = kAsymptoteType;
        table[i].style = ctx->sketchPen;
        table[i].label = 0;
        table[i].components = 1;
    }
    GraphFunctionEntry* kept = ctx->table;
    ctx->table = table;
    const int error = DrawGraphs(ctx);
    // The original table goes back before anything else happens, errors included: the temporary
    // one and its texts are locals, and the context would otherwise point at them after the
    // return.
    ctx->table = kept;
    RefreshGraphScreen(ctx);
    if (error != 0) {
        ShowErrorBox(error);
        GraphResetState();
        return kScreenToggle;
    }
    return 0;
}

int ConicAnalysisMain(int code, GraphContext* ctx)
{
    using namespace conic_analysis;
    MenuDropSubmenus();
    int count = 0;
    int index = 1;
    GraphPointer pointer{};
    pointer.status = kPixLeft;
    RefreshGraphScreen(ctx);
    // A nonzero code here means an error was already shown to the user, so the run ends without
    // reading a key.
    int r = ShowStep(ctx, code, index, &count, &pointer);
    if (r != 0)
        return r;
    for (;;) {
        std::int32_t key = 0;
        bool character = false;
        if (TraceReadKey(ctx, &pointer, false, &key, &character) != 0)
            return kScreenNothing;
        if (character)
            continue;
        int step = 0;
        // Only the four cursor keys get past this switch; the other cases return or go back to
        // reading a key.
        switch (key) {
        case KEY_CTRL_UP:
        case KEY_CTRL_LEFT: step = -1; break;
        case KEY_CTRL_RIGHT:
        case KEY_CTRL_DOWN: step = 1; break;
        case KEY_CTRL_EXIT: return kScreenExit;
        case KEY_CTRL_AC: return kScreenAc;
        case KEY_CTRL_QUIT: return kScreenQuit;
        case KEY_CTRL_GRAPH_TEXT: return kScreenToggle;
        case KEY_CTRL_VWINDOW:
            // A reported change ends the run, so that the caller can deal with it; otherwise the
            // analysis carries on with the same solution.
            if (RunViewWindowScreen(GraphArrangement(ctx)) != 0)
                return kScreenChanged;
            continue;
        case KEY_CTRL_SETUP:
            if (RunSetupScreen() != 0)
                return kScreenChanged;
            continue;
        case KEY_CTRL_PICT_STORE: PictStoreRecall(key, ctx); continue;
        case KEY_CTRL_PICT_RECALL:
            PictStoreRecall(key, ctx);
            RefreshGraphScreen(ctx);
            // The asymptotes are left out because ConicDrawAsymptotes itself refreshes the screen
            // after drawing, so its curves outlast a refresh. The other results are drawn again
            // with the index unchanged.
            if (code != KEY_CTRL_CONIC_ASYMPTOTES) {
                // The screen shown again lost the picture and the label too.
                r = ShowStep(ctx, code, index, &count, &pointer);
                if (r != 0)
                    return r;
            }
            continue;
        case KEY_CTRL_STORE_LIST: continue;
        default:
            // A key consumed on the way (the catalog left with EXIT) comes
            // back as 0: no key to hand on.
            if (key == 0 || (key >= KEY_CTRL_RANGE_FIRST && key < KEY_CTRL_COMMAND_FIRST))
                continue;
            return key;
        }
        // A single point, a line, a number and the asymptotes have a count of 0 and ignore the
        // cursor. The solution is computed anew for the new index, and an error in it ends the
        // run.
        if (count > 0) {
            index = Stepped(index, count, step);
            r = ShowResult(ctx, code, index, &count, &pointer);
            if (r != 0)
                return r;
        }
    }
}
