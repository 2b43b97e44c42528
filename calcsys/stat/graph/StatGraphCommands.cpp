// Redrawing the stat graphs and their zoom and sketch commands.
#include "calcsys/stat/graph/StatGraphCommands.h"

#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/Sketch.h"
#include "calcsys/graph/StatGraphHooks.h"
#include "calcsys/graph/ZoomWindow.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/stat/graph/StatGraphDraw.h"

namespace stat_graph_commands {

// Redraws the stat graphs and runs zoom, sketch and picture commands over them. Both command
// functions drop the submenus, open a menu context, run the command and pass its result through
// one mapping to the screen's flow codes. Result 0 makes that mapping redraw everything from the
// view window up, so a command need not draw the graphs itself.
constexpr int kCommandMenuContext = 5;

// The screen's reading of a zoom or sketch result.
int MapCommandResult(int r, const StatGraphRecord records[kStatGraphRecords], GraphContext* ctx)
{
    switch (r) {
    case 0: {
        const int rc = RedrawStatGraphs(records, ctx);
        if (rc == 0) return kStatFlowStay;
        // A failed redraw leaves no usable picture, so the work lists go before the error is
        // shown.
        DeleteStatGraphWorkLists();
        ShowErrorBox(rc);
        return kStatFlowDropMenus;
    }
    case kScreenChanged: return kStatFlowDropMenus;
    case kScreenToggle: return kStatFlowGraphKept;
    case kScreenNothing: return kStatFlowStay;
    case kScreenExit: return kStatFlowBack;
    case kScreenQuit: return kStatFlowQuit;
    default: return r;
    }
}

} // namespace stat_graph_commands

int RedrawStatGraphs(const StatGraphRecord records[kStatGraphRecords], GraphContext* ctx)
{
    if (const int rc = LoadViewWindow(ctx, 1); rc != 0) return rc;
    if (const int rc = PrepareGraphPlanes(ctx); rc != 0) return rc;
    RefreshGraphScreen(ctx);
    if (const int rc = DrawStatGraphs(records, ctx); rc != 0) return rc;
    if (records[4].draw != 1) return 0;
    // The overlay's error is held back until the planes are refreshed, so whatever was drawn
    // before it still appears.
    const int rc = DrawStatOverlayGraphs(ctx);
    RefreshGraphScreen(ctx);
    return rc;
}

int StatGraphZoom(int code, const StatGraphRecord records[kStatGraphRecords], GraphContext* ctx)
{
    MenuDropSubmenus();
    MenuContextScope menuContext(stat_graph_commands::kCommandMenuContext);
    const int result = stat_graph_commands::MapCommandResult(ZoomCommand(code, ctx), records, ctx);
    menuContext.Close();
    return result;
}

int StatGraphWindowCommand(int code, const StatGraphRecord records[kStatGraphRecords], GraphContext* ctx)
{
    MenuDropSubmenus();
    MenuContextScope menuContext(stat_graph_commands::kCommandMenuContext);
    // Clearing needs no sketch call: r = 0 already selects the full redraw, which rebuilds the
    // picture without sketches.
    const int r = code == KEY_CTRL_SKETCH_CLEAR ? 0 : SketchCommand(code, ctx);
    const int result = stat_graph_commands::MapCommandResult(r, records, ctx);
    menuContext.Close();
    return result;
}
