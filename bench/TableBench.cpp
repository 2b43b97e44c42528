// Times the function table of 255 rows (X from 1 to 255) for three Y=
// functions with Derivative on, every value and slope evaluated from the
// functions' token texts, against the same three functions and their slopes
// computed on 16-digit decimals (ReferenceDecimal.h) with native functions
// and Boost.Math's finite_difference_derivative. Speed only: the cells are
// not compared.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "ReferenceDecimal.h"

#include <boost/math/differentiation/finite_difference.hpp>

#include <cstring>
#include <vector>

#include "calcsys/graph/FunctionTable.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/NumberText.h"

namespace {

using Dec16 = ReferenceDecimal<>;

// Operator codes used in the token texts below. Digits and X stand as their character codes, and
// each text ends with a 0 byte because GraphFuncStore receives only a pointer.
constexpr TokByte kTimes = 0xA9, kPlus = 0x89, kMinus = 0x99;
constexpr int kSetupDerivative = 26;
constexpr int kRows = 255;
// X*X, 3*X+1, X*X*X-2*X
const std::vector<TokByte> kSquare = {'X', kTimes, 'X', 0};
const std::vector<TokByte> kLine = {'3', kTimes, 'X', kPlus, '1', 0};
const std::vector<TokByte> kCubic = {'X', kTimes, 'X', kTimes, 'X', kMinus, '2', kTimes, 'X', 0};

// ctx.table points into entries of the same object, so a Table must stay where it was built.
// Prepared keeps it static for that reason.
struct Table {
    GraphContext ctx{};
    GraphFunctionEntry entries[kGraphTableBuffer]{};
};

// Builds the state on the first call and hands back the same object afterwards. The benchmark
// library may call a benchmark function several times while it settles the iteration count, and
// the stored functions and settings must not be built again.
Table& Prepared()
{
    static Table t;
    static bool prepared = false;
    if (prepared)
        return t;
    // Memory, handle heap and setup area come first, since the setup values, functions and range
    // below are stored through them.
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    VWinSetInit(1);
    SetupSet(SETUP_FUNC_TYPE, 0);
    SetupSet(kSetupDerivative, 0);
    const std::uint8_t header[4] = {0x08, 0x01, 0x20, 2};
    int n = 1;
    for (const auto* text : {&kSquare, &kLine, &kCubic})
        GraphFuncStore(n++, header, text->data());
    // The range runs from 1 to 255 in steps of 1, which gives (255 - 1) / 1 + 1 = 255 rows, the
    // same X values as the loop in BoostTable.
    range r{};
    IntToValue(1, &r.start);
    IntToValue(kRows, &r.end);
    IntToValue(1, &r.step);
    TableRangeSet(&r);
    t.ctx.table = t.entries;
    LoadGraphSettings(&t.ctx);
    t.ctx.tableMatrix = 35;
    LoadGraphFunctionTable(&t.ctx, kPurposeTable);
    prepared = true;
    return t;
}

void OursTable(benchmark::State& state)
{
    // Fetched before the loop, so the preparation is not timed.
    Table& t = Prepared();
    for (auto _ : state)
        if (GenerateFunctionTable(&t.ctx) != 0)
            state.SkipWithError("table not generated");
}

Dec16 Square(Dec16 x) { return x * x; }
Dec16 Line(Dec16 x) { return 3 * x + 1; }
Dec16 Cubic(Dec16 x) { return x * x * x - 2 * x; }

void BoostTable(benchmark::State& state)
{
    // Seven cells a row: X, then a value and a slope for each of three functions, 1 + 3 * 2. That
    // makes 255 * 7 = 1785 cells, allocated once outside the timed loop.
    std::vector<Dec16> cells(static_cast<std::size_t>(kRows) * 7);
    for (auto _ : state) {
        std::size_t k = 0;
        for (int i = 1; i <= kRows; ++i) {
            const Dec16 x(i);
            cells[k++] = x;
            for (Dec16 (*f)(Dec16) : {Square, Line, Cubic}) {
                cells[k++] = f(x);
                // The slope is estimated by calling f at several points near x, so it costs
                // several decimal evaluations.
                cells[k++] = boost::math::differentiation::finite_difference_derivative(f, x);
            }
        }
        // Without this the compiler could drop the work, as nothing reads the cells.
        benchmark::DoNotOptimize(cells.data());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Both names end in "table", the name passed to RunWithRatios, and "boost" there is the prefix
    // of the second one. Change these strings together.
    benchmark::RegisterBenchmark("ours/table", OursTable);
    benchmark::RegisterBenchmark("boost/table", BoostTable);
    return RunWithRatios(argc, argv, "table", {"table"}, "boost", kReferenceDecimalNote);
}
