// A function table of one to three entries with any texts and type words,
// as graph function items or received images may hand them over, through
// the graph syntax check and a drawing on the INIT window. Break is pressed
// after a bounded number of polls, so every drawing ends. The drawing never
// crashes, frees its plot state, leaves the low bits of setup byte 74 clear
// and no handle-heap block behind.
#include <string>

#include "calcsys/eval/LetterOperands.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ShellReset.h"
#include "fuzz/support/CalculatorReset.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/RawGraphFunction.h"

namespace graph_drawing {

namespace {

constexpr std::size_t kMaxText = 96;
constexpr int kPollBudget = 3000;

int g_polls = 0;

void CountPoll()
{
    if (++g_polls >= kPollBudget)
        BreakRequest = 1;
}

void Prepare()
{
    ResetCalculatorSystem();
    ListCreate(0, 1, 3);
    g_polls = 0;
    SetBreakPollHook(CountPoll);
}

} // namespace

KES_FUZZ_TARGET(GraphDrawing)
{
    KesFuzzSession session;
    KesFuzzInput plan(data, size);
    Prepare();
    GraphContext ctx{};
    GraphFunctionEntry table[kGraphTableBuffer]{};
    ctx.table = table;
    LoadGraphSettings(&ctx);
    const std::uint8_t options = plan.Byte();
    ctx.mode1 |= (options & 1) ? kMode1Simul : 0;
    ctx.arrangement |= (options & 2) ? kArrExtents : 0;
    LoadViewWindow(&ctx, 1);
    const oneside_bcd bounds[2] = {ctx.window.xmin, ctx.window.xmax};
    const int entries = 1 + plan.Below(2);
    for (int i = 0; i < entries; ++i) {
        const std::uint16_t type = plan.Word();
        const std::string bytes = plan.Run(kMaxText);
        GraphFunctionEntry& e = table[i];
        StoreRawGraphFunction(i + 1, bytes);
        // Callbacks and table rows are not texts; the fuzzed words keep to texts.
        e.type = type & ~static_cast<std::uint32_t>(kGraphCallback | kGraphFromTable | kGraphFromCommand |
                                                    kGraphFromFunction);
        e.bounds = (e.type & kGraphArea) ? bounds : nullptr;
        e.style = static_cast<std::uint8_t>(1 + plan.Below(11));
        e.number = 1;
    }
    // Every item is made before any text is taken: a new item may move the others.
    for (int i = 0; i < entries; ++i)
        table[i].text = GraphFuncGetText(i + 1);
    int count = 0;
    CheckAllGraphSyntax(&ctx, &count);
    KES_FUZZ_CHECK((SetupGetByte(SETUP_GRAPH_EVAL) & kGraphVariableMask) == 0);
    for (int i = 0; i < entries; ++i)
        table[i].type &= ~static_cast<std::uint32_t>(kGraphListValued | kGraphOwnRange | kGraphSubstitution);
    DrawGraphs(&ctx);
    KES_FUZZ_CHECK(ctx.plot == nullptr);
    KES_FUZZ_CHECK((SetupGetByte(SETUP_GRAPH_EVAL) & kGraphVariableMask) == 0);
    KES_FUZZ_CHECK(HandleHeapBlocksInUse() == 0);
    SetBreakPollHook(nullptr);
    ShellResetAll();
    SetupInitAll();
    return 0;
}

}  // namespace graph_drawing
