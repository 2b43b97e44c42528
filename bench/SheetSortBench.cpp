// Times SRT-A of the sheet on a column of 999 numbers (the cells copied into
// a work list, sorted and written back) against std::stable_sort of the same
// 999 numbers as decimal128 values compared with bid128_quiet_less. The
// column is written anew before every sort, outside the timed part; the
// cell store's reads and writes are the cost beyond the comparisons.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#define KES_BENCH_MAIN_MEMORY
#include "Dec128Support.h"

#include "calcsys/apps/spreadsheet/SheetEvalState.h"
#include "calcsys/apps/spreadsheet/SheetScreen.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/AppManager.h"

namespace {

constexpr int kCells = 999;
char g_sheet[9] = "BENCH";

struct Values {
    std::vector<complex_bcd> ours;
    std::vector<BID_UINT128> dec128;
};

// 999 numbers of fifteen random digits, exponent -3 to 3, random sign.
const Values& TheValues()
{
    static Values v = [] {
        Values out;
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> digit(0, 9), first(1, 9), exponent(-3, 3), sign(0, 1);
        for (int i = 0; i < kCells; ++i) {
            std::string s = sign(rng) ? "-" : "";
            s += static_cast<char>('0' + first(rng));
            s += '.';
            for (int k = 1; k < 15; ++k) s += static_cast<char>('0' + digit(rng));
            s += 'E';
            s += std::to_string(exponent(rng));
            complex_bcd c{};
            TextToValue(s.c_str(), &c.re);
            out.ours.push_back(c);
            out.dec128.push_back(FromText(s));
        }
        return out;
    }();
    return v;
}

void Prepare()
{
    static bool done = false;
    if (done) return;
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    SetCurrentFolder("@SSHEET");
    SheetCreate(g_sheet);
    // The sort reads the cells of the sheet that "@SNAME" names and writes
    // those of the engine's sheet: both name the same sheet, as on the
    // sheet screen.
    SheetSetCurrentName(g_sheet);
    SheetEvalSetSheetName(g_sheet);
    done = true;
}

void WriteColumn()
{
    SheetStoreRun run;
    for (int r = 0; r < kCells; ++r) {
        complex_bcd v = TheValues().ours[static_cast<std::size_t>(r)];
        SheetSetValue(g_sheet, 1, r + 1, &v);
    }
}

void OursSort(benchmark::State& state)
{
    Prepare();
    const CellRange column{{1, 1}, {1, kCells}};
    for (auto _ : state) {
        state.PauseTiming();
        WriteColumn();
        state.ResumeTiming();
        if (SortRange(column, 0) != 0) state.SkipWithError("sort failed");
    }
    // The column must come out in order, or the time measured no sort.
    for (int r = 1; r < kCells; ++r) {
        complex_bcd a{}, b{};
        if (SheetGetValue(g_sheet, 1, r, &a, 0) != 1 || SheetGetValue(g_sheet, 1, r + 1, &b, 0) != 1 ||
            RealIsGreater(&a.re, &b.re) != 0) {
            state.SkipWithError("the column was not sorted");
            break;
        }
    }
}

void Dec128Sort(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<BID_UINT128> v = TheValues().dec128;
        state.ResumeTiming();
        std::stable_sort(v.begin(), v.end(),
                         [](BID_UINT128 x, BID_UINT128 y) { return bid128_quiet_less(x, y) != 0; });
        benchmark::DoNotOptimize(v.data());
    }
}

BENCHMARK(OursSort)->Name("ours/column sort");
BENCHMARK(Dec128Sort)->Name("decimal128/column sort");

} // namespace

int main(int argc, char** argv) { return RunWithRatios(argc, argv, "sheet sort", {"column sort"}); }
