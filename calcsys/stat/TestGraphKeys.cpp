// The key loop of the test and distribution graphs: the read-outs of the
// statistic and of p, the trace of the ANOVA cell means and the density at a
// typed x.
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/stat/TestGraphs.h"

#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphMenuBar.h"
#include "calcsys/graph/GraphPointer.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/GraphTrace.h"
#include "calcsys/graph/TraceFrame.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphCursor.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/StatSharedRoutines.h"

#include <cstring>

namespace test_graph_keys {

namespace {

using namespace menu_item;

// Runs the keys of a drawn test or distribution graph until one of them ends it. TestGraphKeyLoop
// puts up the menus for the kind held in ctx->table[0] and hands control keys to LoopKey, which
// opens a read-out that fits that kind. A read-out redraws the graph, stores its values in letter
// variables, prints them, and blocks in WaitKey; there 0 means the read-out handles the key
// itself, and a nonzero result leaves the read-out. The read-outs share one pointer, kept on the
// stack of TestGraphKeyLoop.
constexpr int kPReadout = 5;
constexpr std::uint16_t kTestGraphMenuMask = 0xC6;
constexpr int kMaxPages = 16;
constexpr int kOptionSet = 5;
constexpr int kShiftSet = 6;
constexpr int kAnovaShiftSet = 19;
constexpr int kDistributionShiftSet = 20;
constexpr int kIconP = 897;
constexpr int kPopupSize = 5;
constexpr int kPopupFrame = 3;
constexpr int kMessageEnterX = 443;
constexpr int kInputLine = 5;
constexpr int kReadoutWidth = 16;
// Two blank pixel rows above the glyphs: the read-out covers rows 56-63.
constexpr int kReadoutMode = 32;
// The loop goes on: no result to act on.
constexpr int kGoOn = 1;

// The kind travels in the number field of the first table entry, where FillTestCurveEntry put it,
// so the table must be filled before any function here runs.
int KindOf(const GraphContext* ctx) { return static_cast<int>(ctx->table[0].number); }

// The statistic read-out's code, letter and icon by kind (kinds 1-8).
struct Statistic {
    int code;
    char letter;
    int icon;
};
// Relies on the order of the kinds: Z tests first, then the t tests, chi-square, and F as the
// remainder. Call it only after IsTestKind, since a distribution or ANOVA kind would also fall
// through to F. The code serves three times: as the key sent by the menu entry, as the key LoopKey
// compares, and as the read-out code given to WaitKey.
Statistic StatisticOf(int kind)
{
    if (kind <= kTestGraphTwoPropZ)
        return {1, 'Z', 907};
    if (kind <= kTestGraphTwoSampleT)
        return {2, 'T', 901};
    if (kind == kTestGraphChiSquare)
        return {3, 'C', 821};
    return {4, 'F', 822};
}

bool IsTestKind(int kind) { return kind >= kTestGraphOneSampleZ && kind <= kTestGraphTwoSampleF; }

// Filters what a read-out returned. Results not named here, such as the 0 of a closed trace, keep
// the graph on the screen.
bool EndsTheGraph(int r)
{
    return r == kScreenChanged || r == kScreenAc || r == kScreenExe || r == kScreenToggle ||
           r == kScreenExit || r == kScreenQuit;
}

void StoreLetter(char letter, const oneside_bcd& v)
{
    // The value-initialised complex number keeps the imaginary part from being left undefined;
    // only the real part is set afterwards.
    complex_bcd c{};
    c.re = v;
    AlphaSet(static_cast<unsigned>(letter), &c);
}

// The density of the graph's curve at x.
oneside_bcd DensityAt(GraphContext* ctx, const oneside_bcd& x)
{
    oneside_bcd y = dist_cell_math::Zero();
    ctx->table[0].function(&x, &y, ctx, 0);
    return y;
}

// One key of a read-out: the result, with the key that gave it.
int WaitKey(GraphContext* ctx, int code, GraphPointer* pointer, std::int32_t* key)
{
    for (;;) {
        // Menu bar and pointer are on the screen only while GetKey waits. Both are taken off
        // before the key is acted on, so whatever the key starts finds the plain graph.
        std::uint8_t bar[kMenuBarAreaBytes];
        SaveMenuBarArea(bar);
        RedrawMenuBarIfChanged();
        DrawGraphPointer(pointer);
        *key = 0;
        const bool character = GetKey(key) == 1;
        EraseGraphPointer(pointer);
        RestoreMenuBarArea(bar);
        const bool xReadout = code == KEY_CTRL_GSOLVE_Y_CAL;
        const bool trace = code == KEY_CTRL_TRACE;
        if (character) {
            // In the x read-out a typed character begins the next x: kScreenExe tells XReadout
            // that *key holds that character. Other read-outs ignore characters.
            if (xReadout)
                return kScreenExe;
            continue;
        }
        switch (*key) {
        case KEY_CTRL_EXIT: return kScreenExit;
        case KEY_CTRL_AC: return kScreenAc;
        case KEY_CTRL_QUIT: return kScreenQuit;
        case KEY_CTRL_GRAPH_TEXT: return kScreenToggle;
        // An unchanged window returns 0, so the caller redraws over the settings screen; a changed
        // one ends the read-out because the plotted curve no longer fits.
        case KEY_CTRL_VWINDOW: return RunViewWindowScreen(0) != 0 ? kScreenChanged : 0;
        case KEY_CTRL_SETUP: return RunSetupScreen() != 0 ? kScreenChanged : 0;
        // Storing waits on for the next key, whereas recalling returns 0 to have the graph and the
        // read-out drawn again.
        case KEY_CTRL_PICT_STORE: PictStoreRecall(KEY_CTRL_PICT_STORE, ctx); continue;
        case KEY_CTRL_PICT_RECALL: PictStoreRecall(KEY_CTRL_PICT_RECALL, ctx); return 0;
        case KEY_CTRL_TRACE:
        case KEY_CTRL_GSOLVE_Y_CAL: return 0;
        case KEY_CTRL_UP:
        case KEY_CTRL_DOWN:
            if (trace || xReadout)
                return 0;
            continue;
        case KEY_CTRL_LEFT:
        case KEY_CTRL_RIGHT:
            // Codes 1, 2 and 4 are the Z, T and F read-outs, which can have two bounds to step
            // between. Chi-square (3) and p (5) have a single value, so the arrows do nothing
            // there.
            if (trace || xReadout || code == 1 || code == 2 || code == 4)
                return 0;
            continue;
        case KEY_CTRL_XTT:
            if (xReadout)
                return 0;
            continue;
        default: continue;
        }
    }
}

// Keys after which the read-out shows the same point again.
bool KeepsThePoint(std::int32_t key)
{
    return key == KEY_CTRL_VWINDOW || key == KEY_CTRL_SETUP || key == KEY_CTRL_PICT_RECALL;
}

struct Readout {
    GraphPointer pointer{};
};

// Shows one of the two bounds and stores it in the statistic's letter, so the letter follows the
// bound on display. A two-sided Z of 1.5 has the bounds -1.5 and 1.5: it opens at -1.5, and LEFT
// or RIGHT moves to 1.5 and back. In a one-sided test both bounds are equal, so the change is not
// visible.
int StatisticReadout(GraphContext* ctx, Readout* s)
{
    const int kind = KindOf(ctx);
    const Statistic st = StatisticOf(kind);
    const oneside_bcd* bounds = ctx->table[0].bounds;
    int k = 0;
    for (;;) {
        RefreshGraphScreen(ctx);
        const oneside_bcd x = bounds[k];
        const oneside_bcd y = DensityAt(ctx, x);
        PlaceTracePointer(ctx, &x, &y, &s->pointer);
        StoreLetter(st.letter, x);
        ShowTestReadout(st.letter, &x, 0, nullptr);
        std::int32_t key = 0;
        const int r = WaitKey(ctx, st.code, &s->pointer, &key);
        if (r != 0)
            return r;
        // A return from the window, setup or picture keys must not count as a step, or the
        // read-out would jump to the other bound merely because it was redrawn.
        if (kind != kTestGraphChiSquare && !KeepsThePoint(key))
            k ^= 1;
    }
}

// Places no pointer, as p is an area and not a point of the curve. It ends only through a nonzero
// result of WaitKey; any other returned key just draws the same value again.
int PValueReadout(GraphContext* ctx, Readout* s, const oneside_bcd* p)
{
    for (;;) {
        RefreshGraphScreen(ctx);
        StoreLetter('P', *p);
        ShowTestReadout('P', p, 0, nullptr);
        std::int32_t key = 0;
        const int r = WaitKey(ctx, kPReadout, &s->pointer, &key);
        if (r != 0)
            return r;
    }
}

void ShowFactorB(int j)
{
    if (SetupGet(SETUP_GRAPH_FUNC) != 0)
        return;
    oneside_bcd level = dist_cell_math::Zero();
    AnovaLevelValue(2, j, &level);
    complex_bcd c{};
    c.re = level;
    char number[48] = "";
    FormatValueWide(&c, number);
    char text[64] = "Factor B:";
    // The third argument of strncat leaves out the terminating zero, hence the extra 1: with the 9
    // characters of the heading, 54 remain for the number.
    std::strncat(text, number, sizeof text - std::strlen(text) - 1);
    LocateText(1, 1);
    PrintText(text);
}

// Walks the cell means: i is the level of factor A and the x position, j the level of factor B and
// so the line being traced. The pointer stands at the index i, while the read-out and letter A
// give the level's own value, which may be different.
int AnovaTrace(GraphContext* ctx, Readout* s)
{
    int a = 0;
    int b = 0;
    AnovaLevelCounts(&a, &b);
    int i = 1;
    int j = 1;
    for (;;) {
        RefreshGraphScreen(ctx);
        ShowFactorB(j);
        oneside_bcd mean = dist_cell_math::Zero();
        AnovaMeanAt(i, j, &mean);
        const oneside_bcd x = IntToRealValue(i);
        PlaceTracePointer(ctx, &x, &mean, &s->pointer);
        oneside_bcd level = dist_cell_math::Zero();
        AnovaLevelValue(1, i, &level);
        StoreLetter('A', level);
        StoreLetter('M', mean);
        ShowTestReadout('A', &level, 'M', &mean);
        std::int32_t key = 0;
        const int r = WaitKey(ctx, KEY_CTRL_TRACE, &s->pointer, &key);
        if (r != 0)
            return r;
        switch (key) {
        case KEY_CTRL_TRACE: return 0;
        // Up and down wrap round: with three levels of B, up from 1 goes to 3 and down from 3 to
        // 1. Left and right stop at the first and last level of A.
        case KEY_CTRL_UP: j = j == 1 ? b : j - 1; break;
        case KEY_CTRL_DOWN: j = j == b ? 1 : j + 1; break;
        case KEY_CTRL_LEFT: i = i > 1 ? i - 1 : 1; break;
        case KEY_CTRL_RIGHT: i = i < a ? i + 1 : a; break;
        default: break;
        }
    }
}

// The outer loop asks for an x, the inner one shows its density until another x is wanted. A
// firstKey of 0 opens the input without a character; otherwise that character starts it. A nonzero
// result from the input leaves at once, with nothing stored.
int XReadout(GraphContext* ctx, Readout* s, int firstKey)
{
    int typed = firstKey;
    for (;;) {
        oneside_bcd x = dist_cell_math::Zero();
        const int input = InputTestGraphX(ctx, typed, &x);
        if (input != 0)
            return input;
        const oneside_bcd y = DensityAt(ctx, x);
        for (;;) {
            RefreshGraphScreen(ctx);
            PlaceTracePointer(ctx, &x, &y, &s->pointer);
            StoreLetter('X', x);
            StoreLetter('P', y);
            ShowTestReadout('X', &x, 'P', &y);
            std::int32_t key = 0;
            const int r = WaitKey(ctx, KEY_CTRL_GSOLVE_Y_CAL, &s->pointer, &key);
            if (r == kScreenExe) {
                typed = key;
                break;
            }
            if (r != 0)
                return r;
            if (key == KEY_CTRL_GSOLVE_Y_CAL || key == KEY_CTRL_UP || key == KEY_CTRL_DOWN || key == KEY_CTRL_LEFT ||
                key == KEY_CTRL_RIGHT) {
                // These keys ask for a new x without supplying its first character. Keys that
                // reach neither break, such as an unchanged window, redraw the same point.
                typed = 0;
                break;
            }
        }
    }
}

// The menus of the graph: the saved state to put back.
using MenuState = SavedMenuState;

void OpenMenus(int kind, MenuState* saved, MenuRecord* readout, MenuRecord* pages)
{
    *saved = SaveMenuState();
    // The caller must have the old state in *saved before these calls overwrite it, which is why
    // the save comes first.
    SetKeyMenuMask(kTestGraphMenuMask);
    SetOptionMenuSet(kOptionSet);
    SetShiftMenuSet(kShiftSet);
    if (IsTestKind(kind)) {
        const Statistic st = StatisticOf(kind);
        *readout = MenuRecord{{Ctl(st.icon, static_cast<unsigned>(st.code)), Ctl(kIconP, kPReadout), None, None, None,
                               None}};
        RegisterMenu(0, readout);
    } else {
        // Graphs without a test statistic take their menu pages from a set: the ANOVA means have
        // one of their own, the distributions share another. Pages beyond SavedMenuState::kSlots
        // are not registered.
        const int set = kind == kTestGraphAnovaMeans ? kAnovaShiftSet : kDistributionShiftSet;
        SetShiftMenuSet(set);
        const int count = BuildMenuTable(set, pages);
        for (int i = 0; i < count && i < SavedMenuState::kSlots; ++i)
            RegisterMenu(i, &pages[i]);
    }
    PushMenuContext(0);
}

void CloseMenus(MenuState* saved)
{
    // Undoes OpenMenus in reverse: first the pushed context, then the registered menus and sets.
    PopMenuContext();
    RestoreMenuState(*saved);
}

// A key of the loop: a result, or kGoOn.
int LoopKey(GraphContext* ctx, Readout* s, const oneside_bcd* p, std::int32_t key)
{
    const int kind = KindOf(ctx);
    int r = kGoOn;
    if (IsTestKind(kind) && key == StatisticOf(kind).code)
        r = StatisticReadout(ctx, s);
    else if (IsTestKind(kind) && key == kPReadout)
        r = PValueReadout(ctx, s, p);
    else if (kind == kTestGraphAnovaMeans && key == KEY_CTRL_TRACE)
        r = AnovaTrace(ctx, s);
    else if (kind >= kTestGraphNormalPd && key == KEY_CTRL_GSOLVE_Y_CAL)
        r = XReadout(ctx, s, 0);
    else if (key == KEY_CTRL_EXIT || key == KEY_CTRL_GRAPH_TEXT)
        return kScreenToggle;
    else if (key == KEY_CTRL_QUIT)
        return kScreenQuit;
    else if (key == KEY_CTRL_VWINDOW)
        return RunViewWindowScreen(0) != 0 ? kScreenChanged : kGoOn;
    else if (key == KEY_CTRL_SETUP)
        return RunSetupScreen() != 0 ? kScreenChanged : kGoOn;
    else if (key == KEY_CTRL_PICT_STORE || key == KEY_CTRL_PICT_RECALL)
        r = PictStoreRecall(key, ctx);
    // A key that matched no branch, or one that was fully dealt with, leaves r at kGoOn.
    if (r == kGoOn)
        return kGoOn;
    return EndsTheGraph(r) ? r : kGoOn;
}

} // namespace

} // namespace test_graph_keys

int TestGraphKeyLoop(GraphContext* ctx, const oneside_bcd* p)
{
    using namespace test_graph_keys;
    MenuState saved{};
    MenuRecord readout{};
    MenuRecord pages[kMaxPages]{};
    OpenMenus(KindOf(ctx), &saved, &readout, pages);
    // The menus go back however the loop is left, also when a session
    // unwinds it while it waits for a key.
    struct Closing {
        // Declared after readout and pages, so it is destroyed before them: the registered records
        // still exist when CloseMenus runs.
        MenuState* saved;
        ~Closing() { CloseMenus(saved); }
    } const closing{&saved};
    Readout s;
    // PValueReadout hands the pointer to WaitKey without placing it, so it needs a status from the
    // start; the other read-outs call PlaceTracePointer first.
    s.pointer.status = kPixLeft;
    int result = kGoOn;
    while (result == kGoOn) {
        RefreshGraphScreen(ctx);
        std::uint8_t bar[kMenuBarAreaBytes];
        SaveMenuBarArea(bar);
        DrawMenuBar();
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        RestoreMenuBarArea(bar);
        // Characters are dropped here; only an open x read-out accepts them.
        if (!character)
            result = LoopKey(ctx, &s, p, key);
    }
    return result;
}

int WaitTestReadoutKey(GraphContext* ctx, int code, GraphPointer* pointer)
{
    std::int32_t key = 0;
    return test_graph_keys::WaitKey(ctx, code, pointer, &key);
}

void ShowTestReadout(char letter, const oneside_bcd* value, char secondLetter, const oneside_bcd* second)
{
    using namespace test_graph_keys;
    // With this setup value nothing is printed, but the letters are stored all the same, because
    // the read-outs call StoreLetter themselves.
    if (SetupGet(SETUP_COORD) == 1)
        return;
    const auto show = [](int column, char l, const oneside_bcd* v) {
        complex_bcd c{};
        c.re = *v;
        char number[48] = "";
        if (dist_cell_math::IsError(*v)) {
            std::strcpy(number, "ERROR");
        } else {
            FormatReal13(&c, number);
            TrimLeadingBlanks(number);
        }
        char text[64] = {l, '=', 0};
        std::strncat(text, number, sizeof text - 3);
        // Padding to 16 columns wipes what a longer earlier value left behind. The two fields
        // start at columns 1 and 17, so they lie side by side without overlap.
        PadTextToWidth(text, kReadoutWidth);
        PrintMiniAt(column, 8, text, kReadoutMode);
    };
    show(1, letter, value);
    // The second value is read only when it has a letter; callers with one value pass 0 and a null
    // pointer.
    if (secondLetter != 0)
        show(17, secondLetter, second);
}

// Writes *x and returns 0 only for an accepted value inside the graph's domain; otherwise *x stays
// as it was.
int InputTestGraphX(GraphContext* ctx, int key, oneside_bcd* x)
{
    using namespace test_graph_keys;
    // Rejected before the popup opens, so there is nothing to close or restore on this path.
    if (key != 0 && IsFormulaChar(static_cast<unsigned>(key)) == 0)
        return kScreenNothing;
    GraphCursorState cursor{};
    GraphCursorSave(&cursor);
    PopupOpen(kPopupSize);
    DrawPopupFrame(kPopupFrame);
    char text[64] = "";
    for (int i = 0; i < 2; ++i) {
        GetMessage(kMessageEnterX + i, text);
        LocateText(1, 3 + i);
        PrintTextWidth(text, 21);
    }
    bool character = key != 0;
    int first = character ? key : KEY_CTRL_AC;
    oneside_bcd typed = dist_cell_math::Zero();
    int r = 0;
    for (;;) {
        if (InputRealValueIndented(character, first, kInputLine, &typed, "   X:") != INPUT_ACCEPTED) {
            r = kScreenExit;
            break;
        }
        if (IsOutsideGraphDomain(&typed, ctx, 0) == 0) {
            *x = typed;
            break;
        }
        ShowErrorBox(kErrArgument);
        // The popup stays open after the error. Clearing character keeps the first typed character
        // from being entered a second time.
        character = false;
        first = KEY_CTRL_RIGHT;
    }
    // Every way out of the loop passes here, so the popup and the cursor are put back after a
    // cancelled input too.
    PopupClose(kPopupSize);
    GraphCursorRestore(&cursor);
    return r;
}
