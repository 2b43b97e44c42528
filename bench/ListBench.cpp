// Times the list and matrix work on 15-digit values against loops of the same
// operations on the decimal128 library: element-wise add and multiply of
// two 999-element lists, the six one-variable figures of 999 elements, a
// 20 x 20 matrix product, and the heap sort of 999 elements against std::sort
// of decimal128 values. Speed only: the results differ by design (fifteen
// digits against thirty-four, noise cleaning, the heap sort's own order).
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// Seen by Dec128Support.h alone, as the #undef after the include ends it.
#define KES_BENCH_MAIN_MEMORY 1
#include "Dec128Support.h"
#undef KES_BENCH_MAIN_MEMORY

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/HeapSorts.h"
#include "calcsys/numbers/ListStatSums.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/ValueLayer.h"

namespace {

constexpr int kListSize = 999;
constexpr int kSide = 20;
constexpr int kComplexMode = 1;

// The same numbers in both formats: index k of ours and index k of dec128 come from one text.
struct Values {
    std::vector<oneside_bcd> ours;
    std::vector<BID_UINT128> dec128;
};

// n values of fifteen random digits (first 1-9), exponent -3 to 3, random sign.
Values MakeValues(int n, unsigned seed)
{
    // A fixed seed makes the values repeatable from run to run. Sizes go from 0.001 up to just
    // below 10000.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> digit(0, 9), first(1, 9), exponent(-3, 3), sign(0, 1);
    Values v;
    for (int i = 0; i < n; ++i) {
        std::string s = sign(rng) ? "-" : "";
        s += static_cast<char>('0' + first(rng));
        s += '.';
        // Starts at 1 because the leading digit is already written; the 14 digits added here
        // complete the fifteen, as in -4.12345678901234E-2.
        for (int k = 1; k < 15; ++k) s += static_cast<char>('0' + digit(rng));
        s += 'E';
        s += std::to_string(exponent(rng));
        oneside_bcd c{};
        TextToValue(s.c_str(), &c);
        v.ours.push_back(c);
        v.dec128.push_back(FromText(s));
    }
    return v;
}

// A temporary real list or matrix of the cells.
complex_bcd HeapArray(const std::vector<oneside_bcd>& cells, int rows, int columns)
{
    // The cells are copied as they are, without parsing, so the cost of reading texts stays in
    // MakeValues. The caller releases the block with ValueReleaseTemp.
    const McsHandle h = HandleHeapAlloc(static_cast<std::uint32_t>(cells.size() * sizeof(oneside_bcd)));
    std::memcpy(HandleHeapBlock(h), cells.data(), cells.size() * sizeof(oneside_bcd));
    complex_bcd ref;
    // A column count of 0 asks for a list of rows elements; otherwise the cells are taken as a
    // matrix of rows by columns.
    if (columns == 0) return *MakeListRef(&ref, h, rows, 1);
    return *MakeMatrixRef(&ref, h, rows, columns, 1);
}

// a and b are the operands of the list cases, and a alone feeds the sums and the sorts; m and n
// are the 400 cells of each matrix factor.
struct Data {
    Values a = MakeValues(kListSize, 20261215), b = MakeValues(kListSize, 48);
    Values m = MakeValues(kSide * kSide, 7), n = MakeValues(kSide * kSide, 8);
};

// Built once on first use and shared by both sides. It is const, so a benchmark that reorders
// values, such as a sort, has to work on its own copy.
const Data& Inputs()
{
    static const Data data;
    return data;
}

// ---- ours
template <complex_bcd* (*Op)(const complex_bcd*, const complex_bcd*, complex_bcd*, int)>
void OursListBinary(benchmark::State& state)
{
    // Op is a template argument, so one body serves ValueAdd and ValueMultiply. The operands are
    // made once outside the loop, while each result is released inside it, so results don't pile
    // up over the iterations.
    const complex_bcd a = HeapArray(Inputs().a.ours, kListSize, 0), b = HeapArray(Inputs().b.ours, kListSize, 0);
    for (auto _ : state) {
        complex_bcd r;
        Op(&a, &b, &r, kComplexMode);
        benchmark::DoNotOptimize(r);
        ValueReleaseTemp(&r);
    }
    ValueReleaseTemp(&a);
    ValueReleaseTemp(&b);
}

void OursSums(benchmark::State& state)
{
    // One list serves all iterations; only the figures are worked out anew each time.
    const complex_bcd a = HeapArray(Inputs().a.ours, kListSize, 0);
    for (auto _ : state) {
        ListFigures f;
        benchmark::DoNotOptimize(ListSums(&a, &f));
        benchmark::DoNotOptimize(f);
    }
    ValueReleaseTemp(&a);
}

void OursProduct(benchmark::State& state)
{
    const complex_bcd a = HeapArray(Inputs().m.ours, kSide, kSide), b = HeapArray(Inputs().n.ours, kSide, kSide);
    for (auto _ : state) {
        complex_bcd r;
        // The same function as in the list multiply case: the operands are matrix references here,
        // so it forms the matrix product instead of multiplying element by element.
        ValueMultiply(&a, &b, &r, kComplexMode);
        benchmark::DoNotOptimize(r);
        ValueReleaseTemp(&r);
    }
    ValueReleaseTemp(&a);
    ValueReleaseTemp(&b);
}

void OursSort(benchmark::State& state)
{
    const McsHandle h = HandleHeapAlloc(kListSize * sizeof(oneside_bcd));
    for (auto _ : state) {
        // The sort works in the block itself, so the unsorted values are copied back before each
        // run. The copy counts in the time, as does the vector assignment in Dec128Sort.
        std::memcpy(HandleHeapBlock(h), Inputs().a.ours.data(), kListSize * sizeof(oneside_bcd));
        benchmark::DoNotOptimize(HeapSortList(kListSize, h));
    }
    HandleHeapFree(h);
}

// ---- decimal128: the same operations in plain loops
template <BID_UINT128 (*Op)(BID_UINT128, BID_UINT128)>
void Dec128ListBinary(benchmark::State& state)
{
    const Values &a = Inputs().a, &b = Inputs().b;
    // Allocated once and overwritten by every iteration, so the loop times only the arithmetic and
    // the stores.
    std::vector<BID_UINT128> r(kListSize);
    for (auto _ : state) {
        for (int k = 0; k < kListSize; ++k) r[k] = Op(a.dec128[k], b.dec128[k]);
        benchmark::DoNotOptimize(r.data());
    }
}

// Plain two-argument functions with the exact signature that the Op parameter of Dec128ListBinary
// requires.
BID_UINT128 Add(BID_UINT128 x, BID_UINT128 y) { return bid128_add(x, y); }
BID_UINT128 Mul(BID_UINT128 x, BID_UINT128 y) { return bid128_mul(x, y); }

// n, mean, Σx, Σx², and both deviations from the deviations about the mean.
void Dec128Sums(benchmark::State& state)
{
    const std::vector<BID_UINT128>& x = Inputs().a.dec128;
    const BID_UINT128 n = bid128_from_int32(kListSize), n1 = bid128_from_int32(kListSize - 1);
    for (auto _ : state) {
        // Two passes are needed because the deviations can't be formed before the mean is known.
        // For 1, 2, 3 the first pass gives sum 6 and mean 2, and the second gives s = 1 + 0 + 1 =
        // 2.
        BID_UINT128 sum = bid128_from_int32(0), sum2 = sum, s = sum;
        for (const BID_UINT128& v : x) {
            sum = bid128_add(sum, v);
            sum2 = bid128_add(sum2, bid128_mul(v, v));
        }
        const BID_UINT128 mean = bid128_div(sum, n);
        for (const BID_UINT128& v : x) {
            const BID_UINT128 d = bid128_sub(v, mean);
            s = bid128_add(s, bid128_mul(d, d));
        }
        // The same s is divided by n for one deviation and by n - 1 for the other: with s = 2 and
        // n = 3 they are about 0.816 and exactly 1.
        BID_UINT128 sd = bid128_sqrt(bid128_div(s, n)), ssd = bid128_sqrt(bid128_div(s, n1));
        // sum2 isn't used for the deviations, so without this call the compiler could drop its
        // additions and multiplications.
        benchmark::DoNotOptimize(sum2);
        benchmark::DoNotOptimize(sd);
        benchmark::DoNotOptimize(ssd);
    }
}

void Dec128Product(benchmark::State& state)
{
    const std::vector<BID_UINT128>&a = Inputs().m.dec128, &b = Inputs().n.dec128;
    std::vector<BID_UINT128> r(kSide * kSide);
    for (auto _ : state) {
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j) {
                BID_UINT128 s = bid128_from_int32(0);
                // Both factors are stored row by row, so t walks along row i of a and down column
                // j of b: for i = 1, j = 2, t = 3 the cells are a[23] and b[62]. The whole product
                // takes 20 * 20 * 20 = 8000 such steps.
                for (int t = 0; t < kSide; ++t) s = bid128_add(s, bid128_mul(a[i * kSide + t], b[t * kSide + j]));
                r[i * kSide + j] = s;
            }
        benchmark::DoNotOptimize(r.data());
    }
}

void Dec128Sort(benchmark::State& state)
{
    std::vector<BID_UINT128> v;
    for (auto _ : state) {
        v = Inputs().a.dec128;
        // The comparison returns an int, hence the test against 0. It gives std::sort the strict
        // ordering it requires as long as no value is a NaN, and MakeValues writes only finite
        // numbers.
        std::sort(v.begin(), v.end(), [](BID_UINT128 x, BID_UINT128 y) { return bid128_quiet_less(x, y) != 0; });
        benchmark::DoNotOptimize(v.data());
    }
}

// Each pair shares the name after the slash, and the same names are listed in main; a new case
// needs both registrations and an entry there.
BENCHMARK(OursListBinary<ValueAdd>)->Name("ours/list add");
BENCHMARK(Dec128ListBinary<Add>)->Name("decimal128/list add");
BENCHMARK(OursListBinary<ValueMultiply>)->Name("ours/list mul");
BENCHMARK(Dec128ListBinary<Mul>)->Name("decimal128/list mul");
BENCHMARK(OursSums)->Name("ours/list sums");
BENCHMARK(Dec128Sums)->Name("decimal128/list sums");
BENCHMARK(OursProduct)->Name("ours/mat 20x20");
BENCHMARK(Dec128Product)->Name("decimal128/mat 20x20");
BENCHMARK(OursSort)->Name("ours/heap sort");
BENCHMARK(Dec128Sort)->Name("decimal128/heap sort");

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, "list work",
                         {"list add", "list mul", "list sums", "mat 20x20", "heap sort"});
}
