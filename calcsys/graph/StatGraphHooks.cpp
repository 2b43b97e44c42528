// The graph functions selected for statistics, drawn over a statistics
// graph and traced there: both borrow the context for one call and give its
// function table and mode byte 1 back on every path.
#include "calcsys/graph/StatGraphHooks.h"

#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/GraphTrace.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenResults.h"

namespace stat_graph_hooks {
namespace {

// The context's own table and mode byte 1, put back when the call ends.
class Borrowed {
public:
    explicit Borrowed(GraphContext* ctx) : m_ctx(ctx), m_table(ctx->table), m_mode1(ctx->mode1)
    {
        ctx->table = m_local;
    }
    ~Borrowed()
    {
        m_ctx->table = m_table;
        m_ctx->mode1 = m_mode1;
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;

private:
    GraphContext* m_ctx;
    GraphFunctionEntry* m_table;
    std::uint8_t m_mode1;
    GraphFunctionEntry m_local[kGraphTableBuffer]{};
};

int MapTraceResult(int r)
{
    switch (r) {
    case kScreenChanged: return kStatFlowDropMenus;
    case kScreenToggle: return kStatFlowGraphKept;
    case kScreenExit: return kStatFlowBack;
    case kScreenQuit: return kStatFlowQuit;
    case kGraphScreenDone: return kStatFlowStay;
    case kTraceWrappedUp: return kStatFlowUp;
    case kTraceWrappedDown: return kStatFlowDown;
    default: return r;
    }
}

} // namespace
} // namespace stat_graph_hooks

int DrawStatOverlayGraphs(GraphContext* ctx)
{
    stat_graph_hooks::Borrowed borrowed(ctx);
    ctx->mode1 &= static_cast<std::uint8_t>(~(kMode1Plot | kMode1Simul));
    if (LoadGraphFunctionTable(ctx, kPurposeStatistics) == 0)
        return kErrCondition;
    ctx->mode0 &= static_cast<std::uint8_t>(~kMode0Inequality);
    return DrawGraphs(ctx);
}

int TraceFromStatGraph(GraphContext* ctx, int key, oneside_bcd* position)
{
    stat_graph_hooks::Borrowed borrowed(ctx);
    const int none = key == KEY_CTRL_UP ? -24 : -25;
    int index = 0;
    int element = 1;
    if (LoadGraphFunctionTable(ctx, kPurposeStatistics) == 0 ||
        FindFirstTraceFunction(kTraceResume, &index, &element, ctx) != 0)
        return none;
    if (key == KEY_CTRL_UP)
        StepTraceFunction(kTraceResume, &index, &element, key, ctx);
    RefreshGraphScreen(ctx);
    ctx->work[0] = *position;
    const int r = TraceRectangular(kTraceResume, ctx, &index, &element);
    *position = ctx->work[0];
    return stat_graph_hooks::MapTraceResult(r);
}

int StatTraceResultCode(int r)
{
    return stat_graph_hooks::MapTraceResult(r);
}
