// The recursion table and its graphs: the table screen over RECURTBL, the
// graphs of the terms or sums drawn from it, the web graph with its walk,
// the kept graph shown again, and the table and web of program statements.
#include "calcsys/graph/apps/Recursion.h"

#include "calcsys/graph/FunctionTableScreen.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/graph/GraphPointer.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/GraphTrace.h"
#include "calcsys/graph/TableScreenMenus.h"
#include "calcsys/graph/TraceFrame.h"
#include "calcsys/graph/apps/RecursionTable.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"

#include <cstring>
#include <initializer_list>

namespace recursion_screens {
namespace {

using namespace menu_item;

constexpr std::uint16_t kTableMask = 70;
constexpr std::uint16_t kProgramMask = 214;

// The kept graph-screen modes of the graphs.
constexpr int kKeptPlot = 5;
constexpr int kKeptLine = 6;
constexpr int kKeptSumPlot = 8;
constexpr int kKeptSumLine = 9;
constexpr int kKeptWeb = 10;

// The tokens of the web build.
constexpr unsigned kTokN = 0x7FA3;
// The position counts: entry k is the current term of formula k + 1, which WebText checks with k
// != formula - 1. Reordering these codes would make it accept another formula's term.
constexpr unsigned kCurrent[3] = {0x7FA0, 0x7FA7, 0xF912};
// One of these codes anywhere in a formula makes WebText refuse it, whichever formula it belongs
// to.
constexpr unsigned kLater[6] = {0x7FA1, 0x7FA2, 0x7FA8, 0x7FA9, 0xF913, 0xF914};
constexpr TokByte kVariableX = 'X';
// Counts the text without its terminator, so the buffers WebText fills need 256 bytes.
constexpr int kWebTextMax = 255;

// Static storage, because the last entry of a web table keeps a pointer to this text after
// RecurBuildWebTable has returned.
const TokByte kDiagonal[] = {'X', 0};

// The table's menus without and with the sum display; the web graph (F4)
// only for types 1-2.
constexpr MenuItem kBackItem = Ctl(136, KEY_CTRL_TABLE_BACK);
constexpr MenuItem kDeleteItem = Ctl(56, KEY_CTRL_TABLE_DELETE);
constexpr MenuItem kWebItem = Ctl(318, KEY_CTRL_RECUR_WEB);
// Indexed by the web flag of RecurTableScreen: 0 without the web item, 1 with it.
const MenuRecord kPlainMenus[2] = {
    {{kBackItem, kDeleteItem, None, None, Ctl(138, KEY_CTRL_TABLE_GRAPH_CONNECTED),
      Ctl(139, KEY_CTRL_TABLE_GRAPH_PLOTTED)}},
    {{kBackItem, kDeleteItem, None, kWebItem, Ctl(138, KEY_CTRL_TABLE_GRAPH_CONNECTED),
      Ctl(139, KEY_CTRL_TABLE_GRAPH_PLOTTED)}},
};
// The 1 and 2 given to Sub are the places of kSumLineMenu and kSumPlotMenu in the records array of
// RecurTableScreen, so the array and these items must change together.
const MenuRecord kSumMenus[2] = {
    {{kBackItem, kDeleteItem, None, None, Sub(72, 1), Sub(73, 2)}},
    {{kBackItem, kDeleteItem, None, kWebItem, Sub(72, 1), Sub(73, 2)}},
};
const MenuRecord kSumLineMenu = {
    {Ctl(301, KEY_CTRL_TABLE_GRAPH_CONNECTED), None, None, None, None, Ctl(309, KEY_CTRL_RECUR_SUM_CONNECTED)}};
const MenuRecord kSumPlotMenu = {
    {Ctl(301, KEY_CTRL_TABLE_GRAPH_PLOTTED), None, None, None, None, Ctl(309, KEY_CTRL_RECUR_SUM_PLOTTED)}};
const MenuRecord kNoMenu = {{None, None, None, None, None, None}};

// The box has been shown by the time this returns. kScreenLeave is one of the codes EndsScreens
// accepts, so callers can return the result as it is and RecurScreens stops without reporting the
// error again.
int Failed(int error)
{
    ShowErrorBox(error);
    return kScreenLeave;
}

// For failures once the planes have begun to change; DrawFresh uses plain Failed for the one that
// comes before that.
int FailedDropped(int error)
{
    GraphResetState();
    return Failed(error);
}

// The setting reads 0 when the sums are shown, the reverse of a usual flag.
bool WithSums() { return SetupGet(SETUP_SIGMA_DISPLAY) == 0; }

// The context of these screens: SET UP, RECURTBL, the sum column, and the
// table beside a half-screen graph unless single is asked or set up.
void PrepareContext(GraphContext* ctx, bool single)
{
    LoadGraphSettings(ctx);
    ctx->tableMatrix = kRecurTableMatrix;
    // The sum column has no flag of its own here: the derivative flag of mode1 stands for it, and
    // it is cleared as well as set because LoadGraphSettings has just filled the context.
    if (WithSums())
        ctx->mode1 |= kMode1Derivative;
    else
        ctx->mode1 &= static_cast<std::uint8_t>(~kMode1Derivative);
    // Either 3, the table beside the graph, or 0. A set-up value of 1 means a single table, and so
    // does the caller's single flag.
    const int arrangement = !single && SetupGet(SETUP_DUAL_TABLE) != 1 ? 3 : 0;
    ctx->mode0 = static_cast<std::uint8_t>((ctx->mode0 & ~kMode0Dual) | (arrangement << kMode0DualShift));
    // kArrHalf has to agree with the field just written to mode0: the pixel conversions and line
    // drawing are given ctx->arrangement, while the screens choose their layout through
    // GraphArrangement.
    if (arrangement != 0)
        ctx->arrangement |= kArrHalf;
    else
        ctx->arrangement &= static_cast<std::uint8_t>(~kArrHalf);
}

// The inverse of the switch in ShowKept; a new graph mode needs both, and the list of kept modes
// at the start of RecurScreens. The 0 for other modes equals the value read when no graph is kept,
// so RecurDrawGraph must be called with one of the four graph modes.
int KeptModeOf(int mode)
{
    switch (mode) {
    case RECUR_SCREEN_TERMS_PLOT: return kKeptPlot;
    case RECUR_SCREEN_TERMS_LINE: return kKeptLine;
    case RECUR_SCREEN_SUMS_LINE: return kKeptSumLine;
    case RECUR_SCREEN_SUMS_PLOT: return kKeptSumPlot;
    default: return 0;
    }
}

// These results name the screen to run next. What is neither one of them nor an ending code is
// treated by RecurScreens as a key still to be handled.
bool IsScreenMode(int r)
{
    return r == RECUR_SCREEN_TABLE || r == RECUR_SCREEN_TERMS_PLOT || r == RECUR_SCREEN_TERMS_LINE ||
           r == RECUR_SCREEN_KEPT || r == RECUR_SCREEN_SUMS_LINE || r == RECUR_SCREEN_SUMS_PLOT ||
           r == RECUR_SCREEN_WEB;
}

bool EndsScreens(int r)
{
    return r == kScreenChanged || r == kScreenAc || r == kScreenLeave || r == kScreenNothing ||
           r == kScreenExit || r == kScreenQuit || r == kGraphScreenDone;
}

// A result of 0 from ScreenGet means the item is there; otherwise it is created from the present
// planes. Whatever the cause of a failed creation, the caller gets kErrMemory.
int EnsureScreenItem(GraphContext* ctx)
{
    if (ScreenGet(ctx->planes) == 0)
        return 0;
    return ScreenCreate(ctx->planes) == 0 ? 0 : kErrMemory;
}

// The entries drawn into fresh planes beside the table: 0 or -11.
int DrawFresh(GraphContext* ctx)
{
    // Done before anything is drawn, since RunKept stores the planes in this item afterwards.
    if (EnsureScreenItem(ctx) != 0)
        return Failed(kErrMemory);
    // A nonzero result is reported as a break, and the graph state is reset because the planes may
    // be only partly prepared.
    if (PrepareGraphPlanes(ctx) != 0)
        return FailedDropped(kErrBreak);
    // Shown once before the entries are drawn and again after them, so the table half and the
    // empty graph are already visible while the drawing runs.
    RefreshGraphScreenWithTable(ctx);
    if (const int error = DrawGraphs(ctx); error != 0)
        return FailedDropped(error);
    RefreshGraphScreenWithTable(ctx);
    return 0;
}

// The planes are stored after the key loop rather than before it, so what was drawn into them
// during the loop is also there when ShowKept loads them again.
int RunKept(GraphContext* ctx, int web, int pendingKey)
{
    const int r = RecurGraphKeyLoop(ctx, web, pendingKey);
    ScreenSet(ctx->planes);
    return r;
}

// The web start value of formula 1-3 (range codes 12-14).
oneside_bcd WebStart(int formula)
{
    oneside_bcd v{};
    RecurRangeGet(11 + formula, &v);
    return v;
}

// status joins the results of both axes; 0 means that x and y are both usable pixel positions in
// the wide range.
struct WidePoint {
    int x = 0;
    int y = 0;
    unsigned status = 0;
};

WidePoint Wide(const GraphContext* ctx, const oneside_bcd& x, const oneside_bcd& y)
{
    WidePoint p;
    p.status = WindowToPixelXWide(&x, &p.x, &ctx->window, ctx->arrangement);
    p.status |= WindowToPixelYWide(&y, &p.y, &ctx->window);
    return p;
}

// Uses the plain conversions, not the wide ones of WebStep, so a segment may be drawn towards a
// point for which the pointer's status is nonzero.
void PlacePointer(const GraphContext* ctx, const oneside_bcd& x, const oneside_bcd& y, GraphPointer* pointer)
{
    pointer->status = WindowToPixelX(&x, &pointer->x, &ctx->window, ctx->arrangement);
    pointer->status |= WindowToPixelY(&y, &pointer->y, &ctx->window);
}

// One step of the walk and the segment between the two points when both
// lie in the wide range. 0, or the error number (*valueError set when the
// error is a value's).
int WebStep(GraphContext* ctx, int index, bool vertical, oneside_bcd* x, oneside_bcd* y, WidePoint* at,
            bool* valueError)
{
    *valueError = false;
    // A vertical step goes to the curve by y = f(x), a horizontal one to the diagonal by x = y.
    // With f(X) = X/2 and a start at (8, 0), the points are (8, 4), (4, 4), (4, 2), (2, 2): each
    // horizontal step makes the last result the next argument.
    if (vertical) {
        if (const int error = EvalGraphFunction(x, y, ctx, index, 1); error != 0)
            return error;
    } else {
        *x = *y;
    }
    // Both coordinates are checked before they are turned into pixels. On an error here x and y
    // may already hold the new values, while *at is still the old point.
    for (const oneside_bcd* v : {static_cast<const oneside_bcd*>(x), static_cast<const oneside_bcd*>(y)})
        if (const unsigned code = ValueErrorCode(v); code != 0) {
            *valueError = true;
            return static_cast<int>(code);
        }
    // *at moves on even when no line is drawn, so a walk that leaves the wide range and returns
    // does not join points that are not neighbours.
    const WidePoint next = Wide(ctx, *x, *y);
    if (at->status == 0 && next.status == 0)
        PlotGraphLine(at->x, at->y, next.x, next.y, ctx->planes, kPenNormal, ctx->arrangement);
    *at = next;
    return 0;
}

// The formulas of a web table: the entries before the line y = x.
int WebFormulaCount(const GraphContext* ctx)
{
    // Holds for web tables only, where the last entry before the end mark is the diagonal: two
    // formulas give three entries and the result 2. A table of terms or sums would come out one
    // short. An empty table gives 0.
    int n = 0;
    while (n < kGraphTableEntries && ctx->table[n].style != kPenEnd)
        ++n;
    return n > 0 ? n - 1 : 0;
}

bool IsLaterTerm(unsigned code)
{
    for (const unsigned t : kLater)
        if (t == code)
            return true;
    return false;
}

bool IsTwoByteLead(TokByte b)
{
    return b == 0x7F || b == 0xF7 || b == 0xF9 || b == 0xE5 || b == 0xE6 || b == 0xE7;
}

// Formula f's text with its own current term as X into out (256 bytes):
// false when it cannot be drawn as a web.
bool WebText(int formula, TokByte* out)
{
    const TokByte* text = RecurFuncGetText(formula);
    const std::uint32_t size = RecurFuncGetTextSize(formula);
    // The terminator must be found within the stored size first, because strlen and the loop below
    // run to it without looking at the size.
    if (text == nullptr || size == 0 || std::memchr(text, 0, size) == nullptr || text[0] == 0)
        return false;
    // A text longer than the buffer is refused as it is stored, even when
    // its own terms (two bytes each, one X each) would shrink it to fit.
    if (std::strlen(reinterpret_cast<const char*>(text)) > static_cast<std::size_t>(kWebTextMax))
        return false;
    int o = 0;
    for (std::uint32_t i = 0; text[i] != 0;) {
        const TokByte lead = text[i];
        // A lead byte standing last in the text is taken as a single byte; as a pair it would
        // swallow the terminator and the loop would run past the end.
        const bool pair = IsTwoByteLead(lead) && text[i + 1] != 0;
        const unsigned code = pair ? (static_cast<unsigned>(lead) << 8) | text[i + 1] : lead;
        const int step = pair ? 2 : 1;
        // A web feeds f(x) back in as x, so the formula may depend on its own current term alone.
        // N or a later term would need a value the web does not have.
        if (code == kTokN || IsLaterTerm(code))
            return false;
        bool own = false;
        for (int k = 0; k < 3; ++k)
            if (code == kCurrent[k]) {
                // Formula 2, for instance, accepts 0x7FA7 but is refused for 0x7FA0 or 0xF912, the
                // current terms of the other two.
                if (k != formula - 1)
                    return false;
                own = true;
            }
        const int need = own ? 1 : step;
        if (o + need > kWebTextMax)
            return false;
        // The two-byte term becomes the single byte X, so for formula 1 the bytes 7F A0 32 come
        // out as 58 32. Other tokens are copied whole, which keeps the second byte of a pair from
        // being read as a token.
        if (own) {
            out[o++] = kVariableX;
        } else {
            for (int k = 0; k < step; ++k)
                out[o++] = text[i + static_cast<std::uint32_t>(k)];
        }
        i += static_cast<std::uint32_t>(step);
    }
    // o is at most kWebTextMax here, so the terminator still fits in the 256 bytes.
    out[o] = 0;
    return true;
}

// Styles from 1 up to just below kPenShade are kept; the rest become the normal pen.
std::uint8_t FormulaStyle(int formula)
{
    const int style = RecurFuncGetColor(formula);
    // A formula stored without a style of its own is drawn normally: style 0
    // would end the table.
    return static_cast<std::uint8_t>(style > 0 && style < kPenShade ? style : kPenNormal);
}

// The graph screen of the kept mode: shown again, or -6.
int ShowKept(GraphContext* ctx, int pendingKey, RecurWebTexts* texts)
{
    int web = 0;
    // Only the picture is kept, not the entries it was drawn from, so the function table is
    // rebuilt from the present formulas before the key loop needs it.
    switch (GrpModeGet()) {
    case kKeptPlot: RecurBuildGraphTable(ctx, RECUR_SCREEN_TERMS_PLOT); break;
    case kKeptLine: RecurBuildGraphTable(ctx, RECUR_SCREEN_TERMS_LINE); break;
    case kKeptSumPlot: RecurBuildGraphTable(ctx, RECUR_SCREEN_SUMS_PLOT); break;
    case kKeptSumLine: RecurBuildGraphTable(ctx, RECUR_SCREEN_SUMS_LINE); break;
    case kKeptWeb:
        // No formula selected, or one that no longer fits a web, ends the screens without a
        // message; DrawWeb shows an error box for the same result.
        if (RecurBuildWebTable(ctx, texts) <= 0)
            return kScreenNothing;
        web = 1;
        break;
    default: return kScreenNothing;
    }
    // The stored planes are loaded and shown as they are; nothing is evaluated or drawn anew.
    ScreenGet(ctx->planes);
    RefreshGraphScreenWithTable(ctx);
    return RunKept(ctx, web, pendingKey);
}

// The web graph: drawn, or the kept one.
int DrawWeb(GraphContext* ctx, int pendingKey, RecurWebTexts* texts)
{
    // Returning the table's mode instead of an ending code lets RecurScreens go back to the table
    // once the box is closed.
    if (RecurBuildWebTable(ctx, texts) <= 0) {
        ShowErrorBox(kErrCondition);
        return RECUR_SCREEN_TABLE;
    }
    // A web already kept is not drawn again: RecurScreens turns this result into a call of
    // ShowKept.
    if (GrpModeGet() == kKeptWeb)
        return RECUR_SCREEN_KEPT;
    if (const int r = DrawFresh(ctx); r != 0)
        return r;
    // Set only after the drawing has succeeded, so an interrupted web is not recorded as a kept
    // one.
    GrpModeSet(kKeptWeb);
    return RunKept(ctx, 1, pendingKey);
}

} // namespace
} // namespace recursion_screens

int RecurBuildGraphTable(GraphContext* ctx, int mode)
{
    using namespace recursion_screens;
    ctx->tableMatrix = kRecurTableMatrix;
    int rows = 0;
    int columns = 0;
    // Without a table matrix the entries are still built, with 0 rows.
    if (MatGetSize(kRecurTableMatrix, &rows, &columns) != 0)
        rows = 0;
    const int type = SetupGet(SETUP_RECUR_TYPE);
    // Type 0 is labelled n, types 1 and 2 n+1, and other types n+2.
    const std::uint8_t label = type == 0 ? kLabelRecurN : type <= 2 ? kLabelRecurN1 : kLabelRecurN2;
    const bool terms = mode == RECUR_SCREEN_TERMS_PLOT || mode == RECUR_SCREEN_TERMS_LINE;
    const bool plotted = mode == RECUR_SCREEN_TERMS_PLOT || mode == RECUR_SCREEN_SUMS_PLOT;
    int count = 0;
    for (int formula = 1; formula <= 3; ++formula) {
        if (RecurFuncIsSelected(formula) == 0)
            continue;
        // Entries are packed while number keeps the formula: with formulas 1 and 3 selected, entry
        // 0 has number 1 and entry 1 has number 3.
        GraphFunctionEntry& e = ctx->table[count++];
        e = GraphFunctionEntry{};
        e.type = kRecurFuncType;
        e.number = static_cast<std::uint32_t>(formula);
        e.rows = static_cast<std::uint32_t>(rows);
        e.count = plotted ? 1 : 0;
        e.style = FormulaStyle(formula);
        e.label = label;
        // Terms give 5 to 7 for formulas 1 to 3, sums 8 to 10. RECUR_SCREEN_TABLE is not a terms
        // mode, so it takes the sums' values, with a count of 0.
        e.components = static_cast<std::uint8_t>((terms ? 4 : 7) + formula);
    }
    // The blank entry ends the table. It also overwrites what a longer table left there, and with
    // no formula selected it makes the table empty.
    ctx->table[count] = GraphFunctionEntry{};
    return count;
}

// Returns the number of formulas without the diagonal, 0 when none is selected, or -1 when a
// selected one cannot be a web. One refused formula spoils the whole table, and in both failing
// cases entry 0 is blanked so that no half-built table remains.
int RecurBuildWebTable(GraphContext* ctx, RecurWebTexts* texts)
{
    using namespace recursion_screens;
    int count = 0;
    for (int formula = 1; formula <= 3; ++formula) {
        if (RecurFuncIsSelected(formula) == 0)
            continue;
        if (!WebText(formula, texts->text[formula - 1])) {
            ctx->table[0] = GraphFunctionEntry{};
            return -1;
        }
        GraphFunctionEntry& e = ctx->table[count++];
        e = GraphFunctionEntry{};
        // The entry points into texts and does not own the text, so texts must outlive every use
        // of the table.
        e.text = texts->text[formula - 1];
        e.type = kGraphKindY;
        e.number = static_cast<std::uint32_t>(formula);
        e.style = FormulaStyle(formula);
        e.label = kLabelRecurN1;
        e.components = static_cast<std::uint8_t>(4 + formula);
    }
    if (count == 0) {
        ctx->table[0] = GraphFunctionEntry{};
        return 0;
    }
    // The diagonal must stay last: WebFormulaCount takes one off for it, and the walk steps
    // through the entries before it. Three formulas fill five entries, with the diagonal and the
    // end mark.
    GraphFunctionEntry& diagonal = ctx->table[count];
    diagonal = GraphFunctionEntry{};
    diagonal.text = kDiagonal;
    diagonal.type = kGraphKindY;
    diagonal.style = kPenNormal;
    diagonal.label = kLabelSketchY;
    diagonal.components = 1;
    ctx->table[count + 1] = GraphFunctionEntry{};
    return count;
}

int RecurGraphKeyLoop(GraphContext* ctx, int web, int pendingKey)
{
    const bool dual = GraphArrangement(ctx) != 0;
    return GraphKeysWithSets(ctx, pendingKey, dual ? 10 : 5, web != 0 ? 21 : 17);
}

int RecurShowKeptGraph(GraphContext* ctx, int pendingKey)
{
    // These texts last only for this call, which covers the key loop inside it. Web entries left
    // in ctx->table must be rebuilt before they are used again.
    RecurWebTexts texts{};
    return recursion_screens::ShowKept(ctx, pendingKey, &texts);
}

int RecurDrawWeb(GraphContext* ctx, int pendingKey, RecurWebTexts* texts)
{
    return recursion_screens::DrawWeb(ctx, pendingKey, texts);
}

int RecurDrawGraph(int mode, GraphContext* ctx, int pendingKey)
{
    using namespace recursion_screens;
    // The graph is drawn from the recursion table and does not generate it; RecurTableScreen does
    // that.
    if (RecurTableExists() == 0)
        return kScreenNothing;
    const int kept = KeptModeOf(mode);
    // The graph asked for is the one already kept, so it is shown again instead of being drawn a
    // second time.
    if (GrpModeGet() == kept)
        return RECUR_SCREEN_KEPT;
    RecurBuildGraphTable(ctx, mode);
    if (const int r = DrawFresh(ctx); r != 0)
        return r;
    GrpModeSet(kept);
    return RunKept(ctx, 0, pendingKey);
}

int RecurTableScreen(GraphContext* ctx, int pendingKey)
{
    using namespace recursion_screens;
    if (RecurTableExists() == 0) {
        ShowBusy();
        if (const int error = GenerateRecursionTable(); error != 0) {
            // Whether the table exists is the only test for generating it, so a partly filled one
            // must go or the next call would take it as complete.
            RecurTableDelete();
            return Failed(error);
        }
    }
    RecurBuildGraphTable(ctx, RECUR_SCREEN_TABLE);
    const bool dual = GraphArrangement(ctx) != 0;
    const bool kept = GrpModeGet() != 0;
    // Beside a graph the planes have to hold something to show: the stored picture if one is kept,
    // otherwise freshly prepared planes without the entries. A table on its own only needs a
    // cleared screen.
    if (dual) {
        if (!kept) {
            if (PrepareGraphPlanes(ctx) != 0)
                return Failed(kErrBreak);
        } else {
            ScreenGet(ctx->planes);
        }
        RefreshGraphScreenWithTable(ctx);
    } else {
        ClearVram();
    }
    const int type = SetupGet(SETUP_RECUR_TYPE);
    const int web = type == 1 || type == 2 ? 1 : 0;
    const MenuRecord* records[3] = {WithSums() ? &kSumMenus[web] : &kPlainMenus[web], &kSumLineMenu, &kSumPlotMenu};
    // A named object, so that it lives until the key loop below has returned.
    const TableScreenMenus menus(kTableMask, dual && kept ? 8 : 11, kept ? 6 : 2, records, 3);
    return FunctionTableKeyLoop(ctx, pendingKey);
}

int RecurScreens(int mode)
{
    using namespace recursion_screens;
    // The table and the texts belong to this call and are shared by the screens it runs, each of
    // which rebuilds the entries it needs.
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    PrepareContext(&ctx, false);
    // The web entries point into these texts while any screen runs.
    RecurWebTexts texts{};
    if (mode == RECUR_SCREEN_KEPT) {
        // Checked before anything is set up: a graph kept in some other mode does not belong to
        // these screens and is left alone.
        const int kept = GrpModeGet();
        if (kept != kKeptPlot && kept != kKeptLine && kept != kKeptSumPlot && kept != kKeptSumLine &&
            kept != kKeptWeb)
            return kScreenNothing;
    } else if (const int error = OrigVWinSave(); error != 0) {
        return Failed(error);
    }
    int pending = 0;
    for (;;) {
        // Repeated for each screen, so every graph starts from the view window as it now stands. A
        // table without a graph beside it needs neither item.
        if (!(mode == RECUR_SCREEN_TABLE && GraphArrangement(&ctx) == 0)) {
            if (const int error = GrpModeCreate(); error != 0)
                return Failed(error);
            if (const int error = LoadViewWindow(&ctx, 1); error != 0)
                return Failed(error);
        }
        const int given = pending;
        int r = 0;
        switch (mode) {
        case RECUR_SCREEN_TABLE: r = RecurTableScreen(&ctx, pending); break;
        case RECUR_SCREEN_TERMS_PLOT:
        case RECUR_SCREEN_TERMS_LINE:
        case RECUR_SCREEN_SUMS_LINE:
        case RECUR_SCREEN_SUMS_PLOT: r = RecurDrawGraph(mode, &ctx, pending); break;
        case RECUR_SCREEN_WEB: r = RecurDrawWeb(&ctx, pending, &texts); break;
        default: r = ShowKept(&ctx, pending, &texts); break;
        }
        if (EndsScreens(r))
            return r;
        // The result chose a screen, so there is no key left to pass on.
        if (IsScreenMode(r)) {
            mode = r;
            pending = 0;
            continue;
        }
        // The key loops hand back at once a code they do not know: given to
        // the kept graph again it would come back again without a key read.
        pending = mode == RECUR_SCREEN_KEPT && r == given ? 0 : r;
        // A key that the table or a new graph did not handle is offered to the kept graph. If that
        // hands back the same key, the next round starts with 0 and reads a new one; a different
        // key is passed in again. With no graph kept, ShowKept returns kScreenNothing and the
        // screens end.
        mode = RECUR_SCREEN_KEPT;
    }
}

int RecurWebWalk(GraphContext* ctx)
{
    using namespace recursion_screens;
    MenuDropSubmenus();
    const int formulas = WebFormulaCount(ctx);
    if (formulas == 0)
        return kScreenNothing;
    int index = 0;
    for (;;) {
        // index is a place in the table, but the start value belongs to the formula number; the
        // two differ when a formula is left unselected.
        const int formula = static_cast<int>(ctx->table[index].number);
        RefreshGraphScreen(ctx);
        if ((ctx->mode0 & kMode0GraphFunc) != 0)
            ShowGraphFuncLabel(ctx, index);
        // Each formula starts at (start value, 0), so its first segment rises or falls from the x
        // axis to the curve. Segments drawn earlier stay in the planes when the formula changes.
        oneside_bcd x = WebStart(formula);
        oneside_bcd y{};
        WidePoint at = Wide(ctx, x, y);
        GraphPointer pointer{};
        PlacePointer(ctx, x, y, &pointer);
        if ((ctx->mode1 & kMode1Coord) != 0)
            ShowXYReadout(&x, &y);
        bool vertical = true;
        bool next = false;
        // Left only by the up and down keys, which restart the outer loop with another formula;
        // the other ways out return from the walk.
        while (!next) {
            std::int32_t key = 0;
            bool character = false;
            if (TraceReadKey(ctx, &pointer, false, &key, &character) != 0)
                return kScreenNothing;
            if (character)
                continue;
            switch (key) {
            case KEY_CTRL_EXE: {
                bool valueError = false;
                if (const int error = WebStep(ctx, index, vertical, &x, &y, &at, &valueError); error != 0) {
                    // A failed evaluation goes through GraphErrorReturn with the pointer, while an
                    // error carried by a value is shown here and ends the walk.
                    if (!valueError)
                        return GraphErrorReturn(error, &pointer);
                    ShowErrorBox(error);
                    return kScreenExit;
                }
                // The step drew into the planes, so the screen is refreshed first and the pointer
                // and readout follow for the new point.
                RefreshGraphScreen(ctx);
                PlacePointer(ctx, x, y, &pointer);
                if ((ctx->mode1 & kMode1Coord) != 0)
                    ShowXYReadout(&x, &y);
                // Turned only after a step that succeeded, so that vertical and horizontal
                // segments alternate.
                vertical = !vertical;
                break;
            }
            case KEY_CTRL_UP:
                // Wraps round: with two formulas, up from entry 0 goes to entry 1. With a single
                // one the index stays 0 and the walk begins again from its start value.
                index = index == 0 ? formulas - 1 : index - 1;
                next = true;
                break;
            case KEY_CTRL_DOWN:
                index = index + 1 == formulas ? 0 : index + 1;
                next = true;
                break;
            case KEY_CTRL_EXIT: return kScreenExit;
            case KEY_CTRL_AC: return KEY_CTRL_GRAPH_AC;
            case KEY_CTRL_QUIT: return kScreenQuit;
            case KEY_CTRL_GRAPH_TEXT: return kScreenLeave;
            case KEY_CTRL_VWINDOW:
                // A changed window or set-up no longer matches the drawn web, so the walk gives
                // up. If nothing changed it goes on from the same point.
                if (RunViewWindowScreen(GraphArrangement(ctx)) != 0)
                    return kScreenChanged;
                break;
            case KEY_CTRL_SETUP:
                if (RunSetupScreen() != 0)
                    return kScreenChanged;
                break;
            case KEY_CTRL_PICT_STORE:
            case KEY_CTRL_PICT_RECALL:
                PictStoreRecall(key, ctx);
                // Only a recall can change the picture, so only then are the screen and the
                // readout shown again.
                if (key == KEY_CTRL_PICT_RECALL) {
                    RefreshGraphScreen(ctx);
                    if ((ctx->mode1 & kMode1Coord) != 0)
                        ShowXYReadout(&x, &y);
                }
                break;
            case KEY_CTRL_STORE_LIST:
            case 0: break;
            default:
                // Codes inside this range are ignored; a key outside it ends the walk and is
                // handed to the caller to deal with.
                if (key < KEY_CTRL_RANGE_FIRST || key > KEY_CTRL_RANGE_LAST)
                    return key;
                break;
            }
        }
    }
}

int RecurWebPoint(GraphContext* ctx, int index, int vertical, oneside_bcd* x, oneside_bcd* y)
{
    using namespace recursion_screens;
    // Far from every window: the step draws nothing.
    WidePoint far;
    // Any nonzero status would do: WebStep draws only when both ends have status 0. The caller
    // gets the new x and y and must alternate vertical itself.
    far.status = kPixAbove;
    bool valueError = false;
    return WebStep(ctx, index, vertical != 0, x, y, &far, &valueError);
}

int RecurWebSteps(GraphContext* ctx, int steps, int* formula)
{
    using namespace recursion_screens;
    // Looks the formula up by number, since the entries are packed: with formulas 2 and 3
    // selected, formula 3 is entry 1. The web table must have been built before; a formula not in
    // it gives kErrCondition.
    int index = -1;
    for (int i = 0; i < WebFormulaCount(ctx); ++i)
        if (static_cast<int>(ctx->table[i].number) == *formula)
            index = i;
    if (index < 0)
        return kErrCondition;
    oneside_bcd x = WebStart(*formula);
    oneside_bcd y{};
    WidePoint at = Wide(ctx, x, y);
    // Nothing returns between here and BreakDisable; an error only ends the loop, so the two calls
    // stay paired.
    BreakEnable();
    bool vertical = true;
    int result = 0;
    // Each step is one segment, so 3 steps go vertical, horizontal, vertical. With 0 steps or
    // fewer nothing is drawn and the result is 0.
    for (int k = 0; k < steps && result == 0; ++k) {
        bool valueError = false;
        result = WebStep(ctx, index, vertical, &x, &y, &at, &valueError);
        vertical = !vertical;
    }
    BreakDisable();
    return result;
}

int ShowRecurTableFromProgram(int* key)
{
    using namespace recursion_screens;
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    // Asks for the single layout, so the program's table has no graph beside it whatever the
    // set-up says.
    PrepareContext(&ctx, true);
    if (RecurBuildGraphTable(&ctx, RECUR_SCREEN_TABLE) == 0)
        return kErrCondition;
    // Unlike the interactive screen, this one does not generate a missing table but reports an
    // error.
    if (RecurTableExists() == 0)
        return kErrMemory;
    const MenuRecord* records[1] = {&kNoMenu};
    int r = 0;
    {
        // The block ends the life of these menus before the loop's result is turned into a key.
        const TableScreenMenus menus(kProgramMask, 11, 2, records, 1);
        r = FunctionTableKeyLoop(&ctx, *key);
    }
    // key works both ways: on entry it holds the key pending for the loop, on return the one the
    // loop ended with. The two error returns above leave it untouched.
    TableResultAsKey(r, key);
    return 0;
}
