// The stat-graph screen: its start, menus and key loop.
#include "calcsys/stat/graph/StatGraphScreen.h"

#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/ZoomWindow.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/ViewWindowScreen.h"
#include "calcsys/stat/StatDataChecks.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/apps/StatResultScreens.h"
#include "calcsys/stat/graph/StatGraphAutoWindow.h"
#include "calcsys/stat/graph/StatGraphCalcShare.h"
#include "calcsys/stat/graph/StatGraphCommands.h"
#include "calcsys/stat/graph/StatGraphDraw.h"
#include "calcsys/stat/graph/StatGraphTrace.h"
#include "calcsys/stat/graph/StatGraphValueCalc.h"

namespace stat_graph_screen {

using namespace menu_item;

constexpr int kOverlayCode = 2;
constexpr int kFirstCalcCode = 37, kLastCalcCode = 49, kModeCalcCode = 60;
// Indexed by menu code minus 37, so its 13 entries must stay in step with codes 37-49: code 40
// takes entry 3, which is kind 9. Code 60 lies outside the table and is given kind -2 in
// Calculation.
constexpr int kCalcKinds[] = {20, 19, 21, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
constexpr std::uint16_t kGraphMask = 0xC6;
constexpr int kOptionSet = 5;
constexpr int kShiftSetOneVar = 18, kShiftSetTwoVar = 16;
constexpr int kBaseTwoVar = 0, kBaseOneVar = 4;

// The position in this array is the id the menu is registered under, and the base constants 0 and
// 4 and the page links refer to these ids, so the order must not change. Menus 1, 2 and 3 page
// round in a ring; menu 4 is the one-variable base and offers code 37 alone.
constexpr MenuRecord kMenus[5] = {
    {{Sub(2, 1), Ctl(285, kOverlayCode), None, None, None, None}},
    {{Ctl(21, 39), Ctl(31, 40), Ctl(32, 41), Ctl(33, 42), Ctl(34, 43), Page(2)}},
    {{Ctl(35, 44), Ctl(36, 45), Ctl(37, 46), Ctl(38, 47), Ctl(39, 48), Page(3)}},
    {{Ctl(40, 49), None, None, None, None, Page(1)}},
    {{Ctl(20, 37), None, None, None, None, None}},
};

// The menus, sets and key-menu mask of the screen, put back on every way out.
class MenuScope {
public:
    // The old state is saved in the initializer list, before the body overwrites the menus, sets
    // and mask.
    MenuScope(int base, int shiftSet) : m_saved(SaveMenuState())
    {
        for (int id = 0; id < 5; ++id) RegisterMenu(id, &kMenus[id]);
        SetOptionMenuSet(kOptionSet);
        SetShiftMenuSet(shiftSet);
        SetKeyMenuMask(kGraphMask);
        PushMenuContext(base);
    }
    ~MenuScope()
    {
        // Undone in reverse order: the context pushed last is popped before the saved state goes
        // back.
        PopMenuContext();
        RestoreMenuState(m_saved);
    }
    // A copy would pop the context and restore the state a second time.
    MenuScope(const MenuScope&) = delete;
    MenuScope& operator=(const MenuScope&) = delete;

private:
    SavedMenuState m_saved;
};

// The variable count of the graphs that are on: 0 with the entry error.
int VarCount(const StatGraphRecord records[kStatGraphRecords], int* error)
{
    int count = 0;
    // Records 1-3 are counted and record 0 is left out. The graphs that are on must agree: a
    // one-variable graph beside a two-variable one gives kErrCondition, as does having none on,
    // while a type without a variable count gives kErrSyntax.
    for (int k = 1; k <= 3; ++k) {
        if (records[k].draw != 1) continue;
        const int c = StatGraphVarCount(records[k].graphType);
        if (c == 0) {
            *error = kErrSyntax;
            return 0;
        }
        if (count != 0 && c != count) {
            *error = kErrCondition;
            return 0;
        }
        count = c;
    }
    if (count == 0) *error = kErrCondition;
    return count;
}

// The state shared by the key loop and its handlers. The graph and kind of the last calculation
// stay here after Calculation returns, because a later CalcStep passes them on to GraphCalcStep.
struct Screen {
    StatGraphRecord* records;
    GraphContext ctx;
    int* error;
    int base = kBaseTwoVar;
    int pending = 0;  // a calculation result was drawn
    int k = 1;
    int kind = 0;
};

// An error shown with the work lists deleted: the screen ends with 0.
int Fail(Screen& s, int code)
{
    *s.error = code;
    DeleteStatGraphWorkLists();
    ShowErrorBox(code);
    return 0;
}

// *end is set first and cleared on the two successful paths alone, so an early return ends the
// screen with the returned value.
int Start(Screen& s, int mode, int* end)
{
    *end = 1;
    if (mode == 0) {
        if (ScreenGet(s.ctx.planes) != 0) return Fail(s, kErrMemory);
        LoadGraphSettings(&s.ctx);
        if (const int rc = LoadViewWindow(&s.ctx, 1); rc != 0) return Fail(s, rc);
        s.ctx.mode0 = static_cast<std::uint8_t>(s.ctx.mode0 & ~kMode0Dual);
        RefreshGraphScreen(&s.ctx);
        *end = 0;
        return 0;
    }
    // Failing to get the planes is no error yet; kErrMemory comes when creating them fails as
    // well.
    if (ScreenGet(s.ctx.planes) != 0 && ScreenCreate(s.ctx.planes) != 0) return Fail(s, kErrMemory);
    int error = 0;
    if (VarCount(s.records, &error) == 0) return Fail(s, error);
    ViewWindow window{};
    // When no view window can be read, one is initialised and the read is tried once more before
    // giving up.
    if (VWinGet(&window) != 0 && (VWinSetInit(1) != 0 || VWinGet(&window) != 0)) return Fail(s, kErrMemory);
    int cancelled = 0;
    // This error is recorded without going through Fail, so no box is opened and no work lists are
    // deleted at this point.
    if (const int rc = StatGraphAutoWindow(0, s.records, &window, &cancelled); rc != 0) {
        *s.error = rc;
        return 0;
    }
    if (cancelled != 0) return kStatFlowBack;
    if (const int rc = RedrawGraphBase(&s.ctx); rc != 0) return Fail(s, rc);
    OrigVWinSave();
    if (const int rc = DrawStatGraphs(s.records, &s.ctx); rc != 0) return Fail(s, rc);
    *end = 0;
    return 0;
}

// A calculation from the graph: 1 with *code when the screen ends.
int Calculation(Screen& s, int code, int* result)
{
    int k = 0;
    const int chosen = ChooseCalcGraph(s.records, &k, &s.ctx);
    if (chosen == -1) {
        *result = kStatFlowQuit;
        return 1;
    }
    if (chosen != 0) return 0;
    // Stored before the calculation starts, so that a following CalcStep continues with the same
    // graph and kind.
    s.k = k;
    s.kind = code == kModeCalcCode ? -2 : kCalcKinds[code - kFirstCalcCode];
    const int r = CalcFromGraph(0, k, s.kind, s.records, &s.ctx);
    if (r == 0 || r == kStatFlowDropMenus || r == kStatFlowQuit || r == kStatFlowBack) {
        *result = r;
        return 1;
    }
    if (r == kStatFlowDraw || r == kStatFlowGraphKept) s.pending = 1;
    return 0;
}

int CalcStep(Screen& s, int* result)
{
    int code = 0;
    // A nonzero return keeps the screen open; with 0 the code becomes the screen's result.
    if (GraphCalcStep(&s.pending, s.k, s.kind, s.records, &s.ctx, &code) != 0) return 0;
    *result = code;
    return 1;
}

// Both tests compare ranges, so they depend on the zoom key codes being consecutive from box to
// out and from original to previous.
bool IsZoom(int key)
{
    return (key >= KEY_CTRL_ZOOM_BOX && key <= KEY_CTRL_ZOOM_OUT) ||
           (key >= KEY_CTRL_ZOOM_ORIGINAL && key <= KEY_CTRL_ZOOM_PREVIOUS);
}
bool IsWindowCommand(int key)
{
    return key == KEY_CTRL_SKETCH_CLEAR || (key >= KEY_CTRL_SKETCH_PLOT && key <= KEY_CTRL_SKETCH_LINE);
}
bool IsCursor(int key)
{
    return key == KEY_CTRL_UP || key == KEY_CTRL_DOWN || key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT;
}

// One key: 1 with *result when the screen ends; *next gets a code to
// dispatch without waiting (0: wait for a key).
int Dispatch(Screen& s, int key, int* result, int* next)
{
    *next = 0;
    if (key == KEY_CTRL_SETUP) {
        // The comma form stores the result and then returns 1, the sign for Loop to stop. The same
        // form is used throughout this function.
        if (RunSetupScreen() == 1) return *result = kStatFlowDropMenus, 1;
        return 0;
    }
    if (IsCursor(key)) {
        // A nonzero answer skips the redraw and goes back to waiting for a key.
        if (ScrollViewWindow(key) != 0) return 0;
        if (const int rc = RedrawStatGraphs(s.records, &s.ctx); rc != 0) return *result = Fail(s, rc), 1;
        return 0;
    }
    switch (key) {
    case KEY_CTRL_VWINDOW:
        if (ViewWindowScreen(0) == 0) return *result = kStatFlowDropMenus, 1;
        return 0;
    case KEY_CTRL_QUIT: return *result = kStatFlowQuit, 1;
    case KEY_CTRL_EXIT:
    case KEY_CTRL_AC:
    case KEY_CTRL_GRAPH_AC: return *result = kStatFlowBack, 1;
    case kOverlayCode: {
        const int r = StatGraphOverlayScreen(&s.ctx);
        if (r == kScreenToggle) return *result = 0, 1;
        if (r == kScreenQuit) return *result = kStatFlowQuit, 1;
        if (r == 0) SetGraphOverlayFlag(1, s.records);
        return 0;
    }
    case KEY_CTRL_GRAPH_TEXT: return CalcStep(s, result);
    case KEY_CTRL_PICT_STORE:
    case KEY_CTRL_PICT_RECALL: PictStoreRecall(key, &s.ctx); return 0;
    default: break;
    }
    if ((key >= kFirstCalcCode && key <= kLastCalcCode) || key == kModeCalcCode) return Calculation(s, key, result);
    int r = 0;
    if (IsZoom(key))
        r = StatGraphZoom(key, s.records, &s.ctx);
    else if (IsWindowCommand(key))
        r = StatGraphWindowCommand(key, s.records, &s.ctx);
    else if (key == KEY_CTRL_TRACE)
        r = StatGraphTrace(s.records, &s.ctx);
    else if (key == KEY_CTRL_GSOLVE_Y_CAL)
        r = StatGraphValueCalc(s.records, &s.ctx);
    else
        return 0;
    // The trace puts its own page in place of the base menu, so the base chosen for the variable
    // count is set again after a command.
    SetBaseMenu(s.base);
    if (r == kStatFlowDropMenus || r == kStatFlowQuit || r == kStatFlowBack) return *result = r, 1;
    if (r == kStatFlowGraphKept) return CalcStep(s, result);
    // A code outside the control-key range is dispatched next without a key press: a returned 40
    // would start a calculation. Flow results not handled above, such as kStatFlowStay, take this
    // way too; Dispatch matches nothing, leaves *next at 0 and the loop waits again.
    if (r != 0 && !(r >= KEY_CTRL_RANGE_FIRST && r <= KEY_CTRL_RANGE_LAST)) *next = r;
    return 0;
}

int Loop(Screen& s)
{
    int next = 0;
    for (;;) {
        std::int32_t key = next;
        // A code passed on by Dispatch skips the refresh, the menu bar and the wait. A typed
        // character is dropped and the wait begins again.
        if (key == 0) {
            RefreshGraphScreen(&s.ctx);
            DrawMenuBar();
            if (GetKey(&key) == 1) continue;
        }
        int result = 0;
        if (Dispatch(s, key, &result, &next) != 0) return result;
    }
}

} // namespace stat_graph_screen

int StatGraphScreen(int* error, StatGraphRecord records[kStatGraphRecords], int mode)
{
    using namespace stat_graph_screen;
    *error = 0;
    static Screen s{};
    // The object is static, so values left from the previous run are cleared here. A nested call
    // would overwrite the state of the outer one.
    s = Screen{};
    s.records = records;
    s.error = error;
    int end = 0;
    const int started = Start(s, mode, &end);
    if (end != 0) return started;
    int ignored = 0;
    // Counted again because a resume with mode 0 does not count in Start. The error goes to a
    // local so that *error stays untouched, and a count of 0 falls to the two-variable menus.
    const int count = VarCount(records, &ignored);
    s.base = count == 1 ? kBaseOneVar : kBaseTwoVar;
    // Built after a successful start, so a failed start leaves the menus alone; the destructor
    // puts them back once Loop has returned.
    MenuScope menus(s.base, count == 1 ? kShiftSetOneVar : kShiftSetTwoVar);
    return Loop(s);
}
