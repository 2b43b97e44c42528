// The statistics commands of programs.
#include "calcsys/stat/StatCommands.h"

#include "calcsys/graph/GraphContext.h"
#include "calcsys/graph/GraphMenuBar.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/ZoomWindow.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/ViewWindowScreen.h"
#include "calcsys/stat/RegressionDriver.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatDataChecks.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/graph/StatGraphAutoWindow.h"
#include "calcsys/stat/graph/StatGraphCommands.h"
#include "calcsys/stat/graph/StatGraphDraw.h"
#include "calcsys/stat/graph/StatGraphTrace.h"

namespace stat_commands {
namespace {

// Runs the statistics drawing and calculation of a program and turns the way each screen ended
// into a key for the caller. StatGraphCommand puts its own menus in place, loads the graph
// records, and then either draws afresh or runs a key loop over the kept picture; the GraphContext
// carries the planes and window between these steps. StatCalcCommand works from the stored
// calculation settings: it updates and runs them, or shows the result already stored. On an error
// both discard working data before they report it.
constexpr int kSavedMenus = 26;
constexpr int kFirstPageId = 6;
constexpr int kMaxPages = kMaxShiftPages;
constexpr int kShiftPagesSet = 4;
constexpr std::uint16_t kMenuMask = 198;
constexpr int kShiftSet = 8, kOptionSet = 5;
// The modes of a list: a kind the statement names but the command does not store.
constexpr int kStatModeKind = 19;
constexpr int kOverlayRecord = 4;

// The menus of the command: menu ids 0-25, the set selectors and the mask as
// they were, put back when it ends.
class MenuScope {
public:
    MenuScope() : m_mask(GetKeyMenuMask())
    {
        // The old modes and slots must be saved before the first RegisterMenu, which would
        // otherwise overwrite what the destructor has to put back.
        SaveMenuModes(m_modes);
        SaveMenuSlots(0, kSavedMenus - 1, m_slots);
        RegisterMenu(0, &m_empty);
        PushMenuContext(0);
        const int count = BuildMenuTable(kShiftPagesSet, m_pages);
        // Pages take ids from 6 up. The last test stops at id 25, the highest slot saved, so no
        // page is registered that the destructor would not restore.
        for (int i = 0; i < count && i < kMaxPages && kFirstPageId + i < kSavedMenus; ++i)
            RegisterMenu(kFirstPageId + i, &m_pages[i]);
        ClearKeyMenuMask();
        SetKeyMenuMask(kMenuMask);
        SetShiftMenuSet(kShiftSet);
        SetOptionMenuSet(kOptionSet);
    }
    // The registered slots point into m_empty and m_pages, so they have to be restored before this
    // object goes away.
    ~MenuScope()
    {
        PopMenuContext();
        RestoreMenuSlots(0, kSavedMenus - 1, m_slots);
        ClearKeyMenuMask();
        SetKeyMenuMask(m_mask);
        RestoreMenuModes(m_modes);
    }
    // A copy would pop the menu context and restore the slots a second time, while the registered
    // pointers still led to the first object.
    MenuScope(const MenuScope&) = delete;
    MenuScope& operator=(const MenuScope&) = delete;

private:
    std::uint16_t m_mask;
    std::int16_t m_modes[6] = {};
    const MenuRecord* m_slots[kSavedMenus] = {};
    MenuRecord m_empty{};
    MenuRecord m_pages[kMaxPages]{};
};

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

// The graph settings and the view window into the context, without the
// dual screen.
int FillContext(GraphContext* ctx)
{
    LoadGraphSettings(ctx);
    // The dual bit is cleared in the context alone; this function does not write the settings
    // back.
    ctx->mode0 = static_cast<std::uint8_t>(ctx->mode0 & ~kMode0Dual);
    return LoadViewWindow(ctx, 1);
}

// StatGraph1-3 that are on must all need the same number of lists: 0, 2
// (a type without lists) or 30.
int CheckGraphsOn(const StatGraphRecord records[kStatGraphRecords])
{
    // The first graph that is on sets the count and later ones must match it. Scatter with a
    // regression type gives 2 and 2 and passes; Scatter with Histogram gives 2 and 1, a condition
    // error. A count still 0 at the end means that no graph is on.
    int count = 0;
    for (int k = 1; k <= 3; ++k) {
        if (records[k].draw != 1) continue;
        const int c = StatGraphVarCount(records[k].graphType);
        if (c == 0) return kErrSyntax;
        if (count != 0 && c != count) return kErrCondition;
        count = c;
    }
    return count == 0 ? kErrCondition : 0;
}

// Mode 1: the key loop over the kept graph. 0 with *key, or an error.
int ShowKept(StatGraphRecord records[kStatGraphRecords], GraphContext* ctx, int* key)
{
    if (ScreenGet(ctx->planes) != 0) return kErrMemory;
    if (const int rc = FillContext(ctx); rc != 0) return rc;
    // The caller's key is handled as if just pressed. *key is cleared so that a return without an
    // end code reports 0.
    int pending = *key;
    *key = 0;
    for (;;) {
        RefreshGraphScreen(ctx);
        RedrawMenuBarIfChanged();
        std::int32_t code = pending;
        pending = 0;
        // GetKey is called only when no key is pending. Its result 1 starts the next pass, which
        // refreshes the screen and menu bar without handling a key.
        if (code == 0 && GetKey(&code) == 1) continue;
        int r = 0;
        if (IsZoom(code)) {
            r = StatGraphZoom(code, records, ctx);
        } else if (code == KEY_CTRL_TRACE) {
            r = StatGraphTrace(records, ctx);
        } else if (IsWindowCommand(code)) {
            r = StatGraphWindowCommand(code, records, ctx);
        } else if (IsCursor(code)) {
            // The graphs are redrawn only if the scroll succeeded; a failed redraw ends the loop
            // with its error.
            if (ScrollViewWindow(code) == 0)
                if (const int rc = RedrawStatGraphs(records, ctx); rc != 0) return rc;
            continue;
        } else {
            switch (code) {
            case KEY_CTRL_VWINDOW:
                // A changed window makes the kept picture out of date. The caller answers
                // kScreenChanged by deleting the work lists and resetting the graph state instead
                // of storing the planes.
                if (ViewWindowScreen(0) == 0) {
                    *key = kScreenChanged;
                    return 0;
                }
                continue;
            case KEY_CTRL_PICT_STORE:
            case KEY_CTRL_PICT_RECALL: PictStoreRecall(code, ctx); continue;
            case KEY_CTRL_EXIT: *key = kScreenExit; return 0;
            case KEY_CTRL_EXE: *key = kScreenExe; return 0;
            case KEY_CTRL_AC:
            case KEY_CTRL_GRAPH_AC: *key = kScreenAc; return 0;
            case KEY_CTRL_QUIT: *key = kScreenQuit; return 0;
            case KEY_CTRL_GRAPH_TEXT:
                if (ScreenSet(ctx->planes) != 0) return kErrMemory;
                *key = kScreenToggle;
                return 0;
            default: continue;
            }
        }
        // What the zoom, trace and window commands end with.
        if (r == kStatFlowDropMenus || r == kStatFlowQuit || r == kStatFlowBack) return 0;
        // A result outside the KEY_CTRL_RANGE limits becomes the key of the next pass, so a key
        // that ended a trace, say, can start another command. Zero or a result inside the limits
        // goes back to waiting.
        if (r != 0 && (r < KEY_CTRL_RANGE_FIRST || r > KEY_CTRL_RANGE_LAST)) pending = r;
    }
}

// Mode 0: the graphs that are on drawn. 0 with *key 0, or an error.
int Draw(StatGraphRecord records[kStatGraphRecords], GraphContext* ctx, int* key)
{
    ViewWindow window{};
    // When no window can be read, one is preset and read again; only a failure of that second
    // attempt is an error.
    if (VWinGet(&window) != 0 && (VWinSetInit(1) != 0 || VWinGet(&window) != 0)) return kErrMemory;
    // The graph check comes before the automatic window and all drawing, so an unusable selection
    // of graphs stops here with the picture still untouched.
    if (const int rc = CheckGraphsOn(records); rc != 0) return rc;
    int cancelled = 0;
    if (const int rc = StatGraphAutoWindow(1, records, &window, &cancelled); rc != 0) return rc;
    if (cancelled != 0) {
        *key = kScreenExit;
        return 0;
    }
    CursorOff();
    // The context is filled after the automatic window step, so it loads the view window as that
    // step left it.
    if (const int rc = FillContext(ctx); rc != 0) return rc;
    // The kept planes are reused only if a graph mode is set and they can be fetched; otherwise
    // new ones are prepared, and a failure there resets the graph state.
    if (GrpModeGet() == 0 || ScreenGet(ctx->planes) != 0) {
        if (const int rc = PrepareGraphPlanes(ctx); rc != 0) {
            GraphResetState();
            return rc;
        }
    }
    RefreshGraphScreen(ctx);
    OrigVWinSave();
    if (const int rc = DrawStatGraphs(records, ctx); rc != 0) return rc;
    *key = 0;
    return 0;
}

} // namespace
} // namespace stat_commands

int StatGraphCommand(int mode, oneside_bcd* result, int* key)
{
    using namespace stat_commands;
    // The context lives outside the inner block because its planes are still needed once the menus
    // have been restored.
    GraphContext ctx{};
    RealZero(result);
    int error = 0;
    {
        MenuScope menus;
        StatGraphRecord records[kStatGraphRecords]{};
        // Records that cannot be read are replaced by the defaults and read again, so later steps
        // work on what is really stored.
        if (ReadStatGraphRecords(records) != 0 &&
            (InitStatGraphSettings() != 0 || ReadStatGraphRecords(records) != 0))
            error = kErrMemory;
        if (error == 0) {
            // The regression working graph and the functions over the graphs
            // belong to the statistics screen: a program draws neither.
            records[0].draw = 0;
            records[kOverlayRecord].draw = 0;
            if (WriteStatGraphRecords(records) != 0) error = kErrMemory;
        }
        CursorOff();
        // The block ends after this call, so the caller's menus are back before errors and end
        // codes are handled.
        if (error == 0) error = mode == 1 ? ShowKept(records, &ctx, key) : Draw(records, &ctx, key);
    }
    if (error != 0) {
        DeleteStatGraphWorkLists();
        // The work lists go on every error, but the graph state is reset here only after a break.
        if (error == kErrBreak) GraphResetState();
        MakeErrorValue(static_cast<unsigned>(error), result);
        return 0;
    }
    if (*key == kScreenChanged) {
        DeleteStatGraphWorkLists();
        GraphResetState();
    } else if (ScreenSet(ctx.planes) != 0) {
        MakeErrorValue(kErrMemory, result);
        return 0;
    }
    return 1;
}

int StatCalcCommand(int mode, int kind, int list1, int list2, int frequency, int* key)
{
    using namespace stat_commands;
    StatCalcSettings settings{};
    if (ReadStatCalcSettings(&settings) != 0) {
        // Showing a result needs settings that already exist, so mode 1 does not create defaults;
        // mode 0 does.
        if (mode == 1) return kErrMemory;
        if (InitStatCalcSettings() != 0 || ReadStatCalcSettings(&settings) != 0) return kErrMemory;
    }
    StatCalcSettings run = settings;
    if (mode == 0) {
        // A kind outside the calculation kinds is ignored: the result is 0, and neither *key nor
        // the settings change.
        if (kind < kStatLinear || kind > kStatTwoVariable) return 0;
        // Only -1 means keep; 0 is stored like any other number. From the defaults {20, 1, 0, 1,
        // 2, 0}, kind 20 with list1 3 and frequency -1 gives {20, 3, 0, 1, 2, 0}.
        const auto keep = [](int given, std::uint16_t* field) {
            if (given != -1) *field = static_cast<std::uint16_t>(given);
        };
        if (kind == kStatOneVariable) {
            settings.kind = static_cast<std::uint16_t>(kind);
            keep(list1, &settings.oneVarX);
            keep(frequency, &settings.oneVarFreq);
        } else if (kind != kStatModeKind) {
            settings.kind = static_cast<std::uint16_t>(kind);
            keep(list1, &settings.twoVarX);
            keep(list2, &settings.twoVarY);
            keep(frequency, &settings.twoVarFreq);
        }
        if (kind != kStatModeKind)
            if (const int rc = WriteStatCalcSettings(&settings); rc != 0) return rc;
        // Kind 19 (the modes) is run as given without being stored: there
        // is no calculation of its own for it, and the answer is EXIT.
        run = settings;
        run.kind = static_cast<std::uint16_t>(kind);
    } else {
        complex_bcd stored{};
        // This read only tests that a stored result can be had; the value itself is not used.
        if (GetStatResult(0, &stored) < 0) return kErrMemory;
    }
    int error = 0;
    const int r = StatCalcForKind(&run, &error, mode);
    // Screen end codes become interpreter keys, with 0, a normal end, counted as EXE. Anything not
    // listed is passed on unchanged.
    switch (r) {
    case kStatFlowBack:
    case kScreenChanged:
    case kScreenNothing:
    case kScreenExit: *key = KEY_CTRL_EXIT; break;
    case kScreenAc: *key = KEY_CTRL_AC; break;
    case kScreenExe:
    case 0: *key = KEY_CTRL_EXE; break;
    case kScreenToggle: *key = KEY_CTRL_GRAPH_TEXT; break;
    case kScreenQuit: *key = KEY_CTRL_QUIT; break;
    default: *key = r; break;
    }
    // *key is already set at this point, so the caller must look at the returned error first.
    if (error != 0) {
        ClearStatResults();
        ClearStatListResult();
        return error;
    }
    return 0;
}
