// The conics application's graph: the context loaded from SET UP, the conic
// drawn (or the kept graph shown) and the graph screen's key loop under the
// menus of the conic type.
#include "calcsys/graph/apps/Conics.h"

#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/apps/ConicFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/ScreenResults.h"

namespace conics_graph {
namespace {

constexpr int kOptionSet = 5;
constexpr int kSlopeItem = 38;
constexpr std::uint8_t kGraphFuncShown = 0x80;

int ShiftSetOf(int type)
{
    if (type <= 4)
        return 11;
    if (type <= 6)
        return 7;
    return type == 7 ? 12 : 13;
}

// SET UP into the context: one screen, Graph Func as the title picture, the
// derivative read-out by the Slope item.
void LoadConicSettings(GraphContext* ctx)
{
    LoadGraphSettings(ctx);
    ctx->mode0 &= static_cast<std::uint8_t>(~kMode0Dual);
    if ((ctx->mode0 & kMode0GraphFunc) != 0)
        ctx->mode0 = static_cast<std::uint8_t>((ctx->mode0 & ~kMode0GraphFunc) | kGraphFuncShown);
    if (SetupGet(kSlopeItem) == 0)
        ctx->mode1 |= kMode1Derivative;
    else
        ctx->mode1 &= static_cast<std::uint8_t>(~kMode1Derivative);
}

int Failed(int error)
{
    ShowErrorBox(error);
    return kScreenToggle;
}

// The results that end the graph; the others run the kept graph again.
bool EndsGraph(int r)
{
    return r == kScreenChanged || r == kScreenAc || r == kScreenToggle || r == kScreenNothing ||
           r == kScreenExit || r == kScreenQuit || r == kGraphScreenDone;
}

} // namespace
} // namespace conics_graph

int ConicGraphKeys(GraphContext* ctx, int firstKey, int type)
{
    return GraphKeysWithSets(ctx, firstKey, conics_graph::kOptionSet, conics_graph::ShiftSetOf(type));
}

int ConicsGraphScreen(int equation, int graphMode)
{
    using namespace conics_graph;
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    LoadConicSettings(&ctx);
    if (const int error = GrpModeCreate(); error != 0)
        return Failed(error);
    if (graphMode == CONICS_GRAPH_DRAW) {
        if (const int error = OrigVWinSave(); error != 0)
            return Failed(error);
    } else if (GrpModeGet() != equation) {
        return kScreenNothing;
    }
    if (const int error = LoadViewWindow(&ctx, 1); error != 0)
        return Failed(error);
    ViewWindow window{};
    if (VWinGet(&window) == 0)
        VWinStoreWithTRange(&window, 1);
    int mode = graphMode;
    int pending = 0;
    for (;;) {
        if (mode == CONICS_GRAPH_DRAW && GrpModeGet() == equation)
            mode = CONICS_GRAPH_KEPT;
        if (mode == CONICS_GRAPH_DRAW) {
            if (ScreenCreate(ctx.planes) != 0)
                return Failed(kErrMemory);
            ConicBuildFunctionTable(equation, table, GraphAngleUnit(&ctx));
            if (const int r = RedrawGraphs(&ctx, 0); r != 0)
                return r;
            GrpModeSet(equation);
        } else {
            if (GrpModeGet() != equation)
                return kScreenNothing;
            ScreenGet(ctx.planes);
            RefreshGraphScreen(&ctx);
            ConicBuildFunctionTable(equation, table, GraphAngleUnit(&ctx));
        }
        const int given = pending;
        const int r = ConicGraphKeys(&ctx, pending, equation);
        ScreenSet(ctx.planes);
        if (EndsGraph(r))
            return r;
        if (r == CONICS_GRAPH_DRAW || r == CONICS_GRAPH_KEPT) {
            mode = r;
            pending = 0;
            continue;
        }
        // The key loop hands back at once a code it does not know: given to
        // it again it would come back again without a key being read.
        mode = CONICS_GRAPH_KEPT;
        pending = r == given ? 0 : r;
    }
}
