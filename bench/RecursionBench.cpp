// Times the recursion table of 255 rows for type 3 (a(n+2) from a(n+1) and
// a(n)) with three formulas and the sum display on, every term evaluated
// from the formulas' token texts, against the same three recurrences and
// their running sums computed by plain loops on
// 16-digit decimals (ReferenceDecimal.h). Speed only: the cells are not
// compared.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "ReferenceDecimal.h"


#include <vector>

#include "calcsys/graph/apps/RecursionTable.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"

namespace {

using Dec16 = ReferenceDecimal<>;

constexpr TokByte kPlus = 0x89, kMinus = 0x99, kTimes = 0xA9, kDivide = 0xB9;
constexpr int kSetupSigmaDisplay = 37;
constexpr int kRows = 255;
// a(n+1)+a(n), b(n+1)-a(n)/2, c(n+1)*0.5+b(n)
const std::vector<TokByte> kA = {0x7F, 0xA1, kPlus, 0x7F, 0xA0, 0};
const std::vector<TokByte> kB = {0x7F, 0xA8, kMinus, 0x7F, 0xA0, kDivide, '2', 0};
const std::vector<TokByte> kC = {0xF9, 0x13, kTimes, '0', '.', '5', kPlus, 0x7F, 0xA7, 0};

void Prepare()
{
    static bool prepared = false;
    if (prepared)
        return;
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    SetupSet(SETUP_RECUR_TYPE, 3);
    SetupSet(kSetupSigmaDisplay, 0);
    RecurFuncSetText(1, kA.data());
    RecurFuncSetText(2, kB.data());
    RecurFuncSetText(3, kC.data());
    oneside_bcd v{};
    RecurRangeSet(1, IntToValue(0, &v));
    RecurRangeSet(2, IntToValue(kRows - 1, &v));
    for (int code = 3; code <= 8; ++code)
        RecurRangeSet(code, IntToValue(static_cast<std::int16_t>(code - 2), &v));
    prepared = true;
}

void OursRecursion(benchmark::State& state)
{
    Prepare();
    for (auto _ : state)
        if (GenerateRecursionTable() != 0)
            state.SkipWithError("table not generated");
}

void BoostRecursion(benchmark::State& state)
{
    std::vector<Dec16> cells(static_cast<std::size_t>(kRows) * 7);
    const Dec16 half("0.5"); // a constant of the loop, made once
    for (auto _ : state) {
        Dec16 a0 = 1, b0 = 2, c0 = 3, a1 = 4, b1 = 5, c1 = 6;
        Dec16 sa = a0 + a1, sb = b0 + b1, sc = c0 + c1;
        std::size_t k = 0;
        for (int n = 0; n < kRows; ++n) {
            Dec16 a, b, c;
            if (n == 0) {
                a = a0, b = b0, c = c0;
                sa = a0, sb = b0, sc = c0;
            } else if (n == 1) {
                a = a1, b = b1, c = c1;
                sa = a0 + a1, sb = b0 + b1, sc = c0 + c1;
            } else {
                a = a1 + a0;
                b = b1 - a0 / 2;
                c = c1 * half + b0;
                sa += a, sb += b, sc += c;
                a0 = a1, a1 = a, b0 = b1, b1 = b, c0 = c1, c1 = c;
            }
            cells[k++] = n;
            cells[k++] = a, cells[k++] = sa;
            cells[k++] = b, cells[k++] = sb;
            cells[k++] = c, cells[k++] = sc;
        }
        benchmark::DoNotOptimize(cells.data());
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("ours/recursion", OursRecursion);
    benchmark::RegisterBenchmark("boost/recursion", BoostRecursion);
    return RunWithRatios(argc, argv, "recursion", {"recursion"}, "boost", kReferenceDecimalNote);
}
