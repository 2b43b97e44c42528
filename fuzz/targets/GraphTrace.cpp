// A function table of one to three entries with any texts and type words
// (as GraphDrawing builds it), drawn on the INIT window, then traced or
// searched for a graph to choose under a short key script from the input
// (cursor keys, digits, EXE, EXIT), the script ending with EXIT and the
// session giving up on a drawing that polls too long; or a G-Solve command
// run with its searches, value prompts and left and right presses. Setup
// byte 74 keeps none of the evaluation's variable bits afterwards. Nothing is written
// outside the context, the key-menu mask and the menu slots are as they
// were after each loop, and no handle-heap block is left behind.
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/eval/LetterOperands.h"
#include "calcsys/graph/GSolveScreen.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphTrace.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ShellReset.h"
#include "calcsys/shell/ShellSession.h"
#include "fuzz/support/CalculatorReset.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/RawGraphFunction.h"
#include "fuzz/support/ScriptKeys.h"

namespace graph_trace {

namespace {

constexpr std::size_t kMaxText = 64;
constexpr int kGiveUpAtPoll = 800;
constexpr unsigned kMaxKeys = 12;
constexpr int kMenuSlots = 20;
constexpr std::uint8_t kGuard = 0x5A;

// EXIT first; then right, left, up, down, EXE, 1, 2, ., 0.
constexpr KesKeyPosition kKeys[] = {{8, 4}, {8, 2}, {9, 3}, {9, 2}, {8, 3}, {2, 3}, {3, 7}, {3, 6}, {2, 6}, {2, 7}};
constexpr unsigned kKeyCount = sizeof kKeys / sizeof kKeys[0];
constexpr int kCodes[] = {30210, 303, 302, 361, 30221, 30222, 356};
constexpr int kSelections[] = {30223, 30240, 30244, 30245, 30246, 30247};

// The context between guard bytes that no loop may touch.
struct Guarded {
    std::uint8_t before[32];
    GraphContext ctx;
    std::uint8_t after[32];
};

bool GuardsIntact(const Guarded& g)
{
    for (std::size_t i = 0; i < sizeof g.before; ++i)
        if (g.before[i] != kGuard || g.after[i] != kGuard)
            return false;
    return true;
}

} // namespace

KES_FUZZ_TARGET(GraphTrace)
{
    KesFuzzSession session;
    KesFuzzInput plan(data, size);
    ResetCalculatorSystem();
    VWinSetInit(1);
    ListCreate(0, 1, 3);
    MatCreate(35, 3, 3);
    SetCurrentFolder("@GRAPH");
    Guarded g;
    std::memset(g.before, kGuard, sizeof g.before);
    std::memset(g.after, kGuard, sizeof g.after);
    g.ctx = GraphContext{};
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext& ctx = g.ctx;
    ctx.table = table;
    LoadGraphSettings(&ctx);
    ctx.tableMatrix = 35;
    const std::uint8_t options = plan.Byte();
    ctx.mode1 = static_cast<std::uint8_t>(ctx.mode1 | (options & (kMode1Coord | kMode1Derivative)));
    ctx.mode0 = static_cast<std::uint8_t>(ctx.mode0 | (options & kMode0GraphFunc));
    LoadViewWindow(&ctx, 1);
    const int entries = 1 + static_cast<int>(plan.Below(2));
    for (int i = 0; i < entries; ++i) {
        const std::uint16_t type = plan.Word();
        const std::string bytes = plan.Run(kMaxText);
        GraphFunctionEntry& e = table[i];
        StoreRawGraphFunction(i + 1, bytes);
        // The list, range and substitution bits come from the drawing's syntax check, as on the graph screen.
        e.type = type & ~static_cast<std::uint32_t>(kGraphCallback | kGraphFromCommand | kGraphFromFunction |
                                                    kGraphArea | kGraphListValued | kGraphOwnRange |
                                                    kGraphSubstitution);
        if (e.type & kGraphFromTable)
            e.rows = 3;
        e.style = static_cast<std::uint8_t>(1 + plan.Below(10));
        e.components = static_cast<std::uint8_t>(plan.Below(10));
        e.number = 1;
    }
    // Every item is made before any text is taken: a new item may move the others.
    for (int i = 0; i < entries; ++i)
        if ((table[i].type & kGraphFromTable) == 0)
            table[i].text = GraphFuncGetText(i + 1);
    const bool select = plan.Flag();
    const int code = select ? kSelections[plan.Below(5)] : kCodes[plan.Below(6)];
    std::vector<KesKeyPosition> keys;
    const unsigned keyCount = plan.Below(kMaxKeys);
    for (unsigned i = 0; i < keyCount; ++i)
        keys.push_back(kKeys[plan.Below(kKeyCount - 1)]);
    keys.push_back(kKeys[0]);
    // Read last, so that inputs written before G-Solve keep their meaning.
    const bool solve = plan.Flag();
    const int solveCode = KEY_CTRL_GSOLVE_ROOT + static_cast<int>(plan.Below(8));

    const std::uint16_t mask = GetKeyMenuMask();
    const MenuRecord* slots[kMenuSlots];
    SaveMenuSlots(0, kMenuSlots - 1, slots);
    KesScriptKeys source(keys, kGiveUpAtPoll);
    SetKeySource(&source);
    bool returned = false;
    RunShellSession([&] {
        PrepareGraphPlanes(&ctx);
        // The graph screen runs trace only on graphs that were drawn.
        if (DrawGraphs(&ctx) != 0) {
            returned = true;
            return 0;
        }
        if (solve) {
            GSolveMain(solveCode, &ctx);
        } else if (select) {
            GSolveSelection selection{};
            SelectGraphFunction(&selection, code, &ctx);
        } else {
            TraceByType(code, &ctx);
        }
        returned = true;
        return 0;
    });
    SetKeySource(nullptr);
    KES_FUZZ_CHECK(GuardsIntact(g));
    KES_FUZZ_CHECK((SetupGetByte(SETUP_GRAPH_EVAL) & kGraphVariableMask) == 0);
    // Graph to Table unblocks the option key when it stores a row.
    if (returned) {
        KES_FUZZ_CHECK(GetKeyMenuMask() == mask || code == 303);
        const MenuRecord* after[kMenuSlots];
        SaveMenuSlots(0, kMenuSlots - 1, after);
        KES_FUZZ_CHECK(std::memcmp(slots, after, sizeof slots) == 0);
    }
    KES_FUZZ_CHECK(HandleHeapBlocksInUse() == 0);
    ShellResetAll();
    SetupInitAll();
    KeyQueueReset();
    return 0;
}

}  // namespace graph_trace
