// StatGraphs: the five stat-graph records (any types, lists, frequencies and
// marks), the histogram range, Stat Wind, a view window and up to four small
// lists of any cells from the input, prepared by the automatic window (not
// interactive) and drawn into a context, AC pressed after a bounded number of
// break polls. Nothing is written outside the planes, every failure is an
// error number, the handle heap is empty, and after the work lists are
// deleted none is left.
#include <cstring>
#include <string>

#include "calcsys/graph/GraphContext.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ShellReset.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/graph/StatGraphAutoWindow.h"
#include "calcsys/stat/graph/StatGraphDraw.h"
#include "fuzz/support/CalculatorReset.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace stat_graphs {

namespace {

constexpr int kPollBudget = 4000;
constexpr int kSetupStatWind = 32;
constexpr int kLists = 4;
constexpr unsigned kMaxCells = 12;

int g_polls = 0;

void CountPoll()
{
    if (++g_polls >= kPollBudget) BreakRequest = 1;
}

// A cell: raw bytes, a small whole number or a normalised decimal.
oneside_bcd FuzzCell(KesFuzzInput& in)
{
    oneside_bcd c;
    RealZero(&c);
    switch (in.Byte() % 4) {
    case 0:
        for (auto& b : c.b) b = in.Byte();
        return c;
    case 1: return *IntToValue(static_cast<std::int16_t>(static_cast<int>(in.Byte()) - 60), &c);
    default: {
        std::string text = in.Flag() ? "-" : "";
        for (int i = 0; i < 4; ++i) {
            text += static_cast<char>('0' + in.Byte() % 10);
            if (i == 0) text += '.';
        }
        text += "E" + std::to_string(static_cast<int>(in.Byte() % 9) - 3);
        return *TextToValue(text.c_str(), &c);
    }
    }
}

void FuzzLists(KesFuzzInput& in)
{
    for (int m = 1; m <= kLists; ++m) {
        const unsigned n = in.Below(kMaxCells);
        ListDelete(0, m);
        if (n == 0) continue;
        ListCreate(0, m, static_cast<int>(n));
        for (unsigned i = 1; i <= n; ++i) {
            complex_bcd v{};
            v.re = FuzzCell(in);
            if (in.Byte() == 0xC3) {  // now and then a complex element
                v.re.b[0] |= kValueComplexFlag;
                v.im = FuzzCell(in);
            }
            ListSetElement(0, m, static_cast<int>(i), &v);
        }
    }
}

void FuzzRecords(KesFuzzInput& in, StatGraphRecord records[kStatGraphRecords])
{
    for (int k = 0; k < kStatGraphRecords; ++k) {
        StatGraphRecord& r = records[k];
        r.draw = static_cast<std::uint16_t>(in.Below(2));
        r.graphType = static_cast<std::uint16_t>(in.Below(20));
        r.xList = static_cast<std::uint16_t>(in.Below(kLists));
        r.yList = static_cast<std::uint16_t>(in.Below(kLists));
        r.freqList = static_cast<std::uint16_t>(in.Flag() ? in.Below(kLists) : 0);
        r.markType = static_cast<std::uint16_t>(in.Below(3));
        r.reserved = 0;
    }
}

void FuzzWindow(KesFuzzInput& in)
{
    VWinSetInit(1);
    if (!in.Flag()) return;
    for (int field : {0, 1, 4, 5}) {
        oneside_bcd v = FuzzCell(in);
        VWinSetField(&v, field);
    }
}

struct GuardedContext {
    std::uint8_t before[64];
    GraphContext ctx;
    std::uint8_t after[64];
};

bool Untouched(const std::uint8_t* bytes, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (bytes[i] != 0xA5) return false;
    return true;
}

bool IsErrorNumber(int code) { return code >= 0 && code < 100; }

} // namespace

} // namespace stat_graphs

KES_FUZZ_TARGET(StatGraphs)
{
    using namespace stat_graphs;
    KesFuzzSession session;
    KesFuzzInput in(data, size);
    ResetCalculatorSystem();
    StatGraphRecord records[kStatGraphRecords];
    FuzzRecords(in, records);
    WriteStatGraphRecords(records);
    const oneside_bcd start = FuzzCell(in), width = FuzzCell(in);
    WriteHistogramRange(&start, &width);
    SetupSetByte(kSetupStatWind, static_cast<std::uint8_t>(in.Below(1)));
    FuzzWindow(in);
    FuzzLists(in);
    g_polls = 0;
    SetBreakPollHook(CountPoll);

    ViewWindow window{};
    VWinGet(&window);
    int cancelled = 1;
    const int prepared = StatGraphAutoWindow(1, records, &window, &cancelled);
    KES_FUZZ_CHECK(IsErrorNumber(prepared));
    KES_FUZZ_CHECK(cancelled == 0);

    static GuardedContext g;
    std::memset(&g, 0xA5, sizeof g);
    std::memset(g.ctx.planes, 0, sizeof g.ctx.planes);
    LoadViewWindow(&g.ctx, 1);
    g.ctx.arrangement = 0;
    const GraphWindow kept = g.ctx.window;
    const std::uint8_t modes[3] = {g.ctx.mode0, g.ctx.mode1, g.ctx.arrangement};
    const int drawn = DrawStatGraphs(records, &g.ctx);
    KES_FUZZ_CHECK(IsErrorNumber(drawn));
    KES_FUZZ_CHECK(Untouched(g.before, sizeof g.before));
    KES_FUZZ_CHECK(Untouched(g.after, sizeof g.after));
    KES_FUZZ_CHECK(std::memcmp(&kept, &g.ctx.window, sizeof kept) == 0);
    KES_FUZZ_CHECK(modes[0] == g.ctx.mode0 && modes[1] == g.ctx.mode1 && modes[2] == g.ctx.arrangement);
    KES_FUZZ_CHECK(HandleHeapBlocksInUse() == 0);
    DeleteStatGraphWorkLists();
    for (int m = 0; m < 40; ++m) KES_FUZZ_CHECK(ListGetSize(kStatWorkListFile, m) == 0);
    SetBreakPollHook(nullptr);
    ShellResetAll();
    SetupInitAll();
    return 0;
}
