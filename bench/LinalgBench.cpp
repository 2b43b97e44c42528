// Times the determinant, the inverse and the linear solver of 10 x 10 and
// 50 x 50 real matrices against Eigen's PartialPivLU on Boost's 16-digit
// decimal floats, the real roots of 100 cubics with three real roots (ours
// decided and polished with exact sums) against the trigonometric closed form
// on those floats, and the sort of 999 keys with five companion lists against
// an index std::sort on decimal128 keys that then moves the six arrays. Speed
// only: the results differ by design (fifteen digits and noise cleaning
// against sixteen digits; the partition's own order of equal keys).
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "ReferenceDecimal.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <Eigen/Dense>
#include <boost/math/constants/constants.hpp>
#include <boost/multiprecision/eigen.hpp>

// Defined only around this include and undefined straight after, so no later header sees it.
#define KES_BENCH_MAIN_MEMORY 1
#include "Dec128Support.h"
#undef KES_BENCH_MAIN_MEMORY

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/numbers/linalg/LinearSystem.h"
#include "calcsys/numbers/linalg/ListSort.h"
#include "calcsys/numbers/linalg/MatrixInverse.h"
#include "calcsys/numbers/linalg/PolynomialRoots.h"

namespace {

using Dec16 = ReferenceDecimal<>;
using DecMatrix = Eigen::Matrix<Dec16, Eigen::Dynamic, Eigen::Dynamic>;

// The key list and its companions all have this length. The loops over the lists run from 0 to
// kCompanions inclusive, which makes six lists with the key list at index 0.
constexpr int kListSize = 999;
constexpr int kCompanions = 5;

// Texts of n random numbers with six significant digits in (-10, 10): no
// integers, so the decomposition works in decimals.
std::vector<std::string> Texts(int n, unsigned seed)
{
    // The generator is seeded by the caller, so two calls with the same n and seed give the same
    // texts; this is how both sides of a comparison get equal input.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> mantissa(100001, 999999), exponent(-1, 0), sign(0, 1);
    std::vector<std::string> out;
    // The drawn exponent is lowered by 5 to place the decimal point: mantissa 123456 with exponent
    // 0 becomes 123456E-5 = 1.23456, and with exponent -1 it becomes 123456E-6 = 0.123456.
    for (int i = 0; i < n; ++i)
        out.push_back((sign(rng) ? "-" : "") + std::to_string(mantissa(rng)) + "E" + std::to_string(exponent(rng) - 5));
    return out;
}

// Parses the texts into a new heap block and returns a reference to it: a list of rows elements
// when columns is 0, otherwise a matrix with its cells row by row. The caller must give the block
// back with ValueReleaseTemp.
complex_bcd HeapArray(const std::vector<std::string>& texts, int rows, int columns)
{
    const McsHandle h = HandleHeapAlloc(static_cast<std::uint32_t>(texts.size() * sizeof(oneside_bcd)));
    auto* cells = reinterpret_cast<oneside_bcd*>(HandleHeapBlock(h));
    for (std::size_t k = 0; k < texts.size(); ++k) TextToValue(texts[k].c_str(), &cells[k]);
    complex_bcd ref;
    if (columns == 0) return *MakeListRef(&ref, h, rows, 1);
    return *MakeMatrixRef(&ref, h, rows, columns, 1);
}

DecMatrix EigenMatrix(const std::vector<std::string>& texts, int rows, int columns)
{
    DecMatrix m(rows, columns);
    // Cells are set through (r, c) because Eigen stores columns first by default, while the texts
    // run row by row: with 10 columns, cell (2, 3) is text 23.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) m(r, c) = Dec16(texts[r * columns + c]);
    return m;
}

enum Work { kDet, kInverse, kSolve };

// The operands are built before the timed loop from the seeds that Reference uses, 11 + n for the
// matrix and 5 for the right side, so both solve the same system. Each result is released inside
// the loop, so results don't pile up on the heap and the release counts in the time.
void Ours(benchmark::State& state, int n, Work work)
{
    const complex_bcd a = HeapArray(Texts(n * n, 11 + n), n, n), b = HeapArray(Texts(n, 5), n, 1);
    for (auto _ : state) {
        complex_bcd r;
        if (work == kDet) MatrixDeterminant(&a, &r);
        if (work == kInverse) MatrixInverse(&a, &r);
        if (work == kSolve) SolveLinearSystem(n, &a, &b, &r);
        benchmark::DoNotOptimize(r);
        ValueReleaseTemp(&r);
    }
    ValueReleaseTemp(&a);
    ValueReleaseTemp(&b);
}

void Reference(benchmark::State& state, int n, Work work)
{
    const DecMatrix a = EigenMatrix(Texts(n * n, 11 + n), n, n), b = EigenMatrix(Texts(n, 5), n, 1);
    for (auto _ : state) {
        // The factorization is repeated in every iteration, so each of the three cases pays for
        // its own decomposition.
        const Eigen::PartialPivLU<DecMatrix> lu(a);
        if (work == kDet) benchmark::DoNotOptimize(lu.determinant());
        // inverse() and solve() return lazy expressions in Eigen; building a DecMatrix from them
        // forces the work to be done.
        if (work == kInverse) benchmark::DoNotOptimize(DecMatrix(lu.inverse()));
        if (work == kSolve) benchmark::DoNotOptimize(DecMatrix(lu.solve(b)));
    }
}

// ---- cubic roots: x^3 + A x^2 + B x + C of three real roots with six digits, the coefficients
// written to 15 digits
constexpr int kCubics = 100;

// Expands (x - r1)(x - r2)(x - r3) into A, B and C, leaving out the leading 1. Roots 1, 2 and 3
// would give -6, 11 and -6. Starting from chosen roots ensures that the roots are real, which the
// closed form in ReferenceCubicRoots needs.
std::vector<std::vector<std::string>> Cubics()
{
    const std::vector<std::string> roots = Texts(3 * kCubics, 77);
    std::vector<std::vector<std::string>> out;
    for (int k = 0; k < kCubics; ++k) {
        const long double r1 = std::stold(roots[3 * k]), r2 = std::stold(roots[3 * k + 1]),
                          r3 = std::stold(roots[3 * k + 2]);
        std::vector<std::string> coefficients;
        for (const long double c : {-(r1 + r2 + r3), r1 * r2 + r1 * r3 + r2 * r3, -r1 * r2 * r3}) {
            char text[48];
            // One digit before the point and 14 after it make 15 significant digits. Both
            // benchmarks read these texts, so they start from the same rounded coefficients.
            std::snprintf(text, sizeof text, "%.14Le", c);
            coefficients.push_back(text);
        }
        out.push_back(coefficients);
    }
    return out;
}

void OursCubicRoots(benchmark::State& state)
{
    std::vector<complex_bcd> lists;
    // A column count of 0 makes each set of three coefficients a list. The lists are built once,
    // used by every iteration and released after the loop.
    for (const std::vector<std::string>& c : Cubics()) lists.push_back(HeapArray(c, 3, 0));
    for (auto _ : state) {
        for (const complex_bcd& list : lists) {
            complex_bcd slots[3] = {};
            std::uint8_t flag = 0;
            benchmark::DoNotOptimize(CubicRoots(RefCellHandle(&list.re), slots, &flag));
            benchmark::DoNotOptimize(slots);
        }
    }
    for (const complex_bcd& list : lists) ValueReleaseTemp(&list);
}

// The three real roots by the trigonometric form: x = m cos(t - 2 pi k / 3) - A / 3.
void ReferenceCubicRoots(benchmark::State& state)
{
    std::vector<std::vector<Dec16>> cubics;
    for (const std::vector<std::string>& c : Cubics()) cubics.push_back({Dec16(c[0]), Dec16(c[1]), Dec16(c[2])});
    const Dec16 third = Dec16(1) / 3, turn = boost::math::constants::two_pi<Dec16>() / 3;
    for (auto _ : state) {
        for (const std::vector<Dec16>& c : cubics) {
            // Substituting x = y - A/3 removes the square term and leaves y^3 + p y + q. For -6,
            // 11, -6 this gives p = 11 - 12 = -1 and q = -16 + 22 - 6 = 0.
            const Dec16 a = c[0], p = c[1] - a * a * third, q = 2 * a * a * a / 27 - a * c[1] * third + c[2];
            // p must be negative for the square root and for the division by m; three distinct
            // real roots ensure it. With p = -1 and q = 0, m is about 1.1547 and t = acos(0) / 3 =
            // pi/6, and the loop yields 3, 2 and 1.
            const Dec16 m = 2 * sqrt(-p * third), t = acos(3 * q / (p * m)) * third;
            for (int k = 0; k < 3; ++k) benchmark::DoNotOptimize(Dec16(m * cos(t - k * turn) - a * third));
        }
    }
}

// ---- sorts: the key list and five companions
void OursSort(benchmark::State& state)
{
    std::vector<complex_bcd> lists;
    std::vector<std::vector<std::string>> texts;
    for (int k = 0; k <= kCompanions; ++k) texts.push_back(Texts(kListSize, 100 + k));
    for (auto _ : state) {
        // Every sort needs unsorted input, so the lists are rebuilt in each iteration with the
        // clock stopped; their release below is left out of the time too.
        state.PauseTiming();
        lists.clear();
        for (const auto& t : texts) lists.push_back(HeapArray(t, kListSize, 0));
        // The pointers are taken only once lists is full, since a push_back that reallocates would
        // leave earlier ones dangling.
        std::vector<RefCell*> refs;
        for (complex_bcd& l : lists) refs.push_back(reinterpret_cast<RefCell*>(&l.re));
        state.ResumeTiming();
        benchmark::DoNotOptimize(SortLists(static_cast<int>(refs.size()), refs.data()));
        state.PauseTiming();
        for (const complex_bcd& l : lists) ValueReleaseTemp(&l);
        state.ResumeTiming();
    }
}

void ReferenceSort(benchmark::State& state)
{
    std::vector<std::vector<BID_UINT128>> arrays;
    for (int k = 0; k <= kCompanions; ++k) {
        arrays.emplace_back();
        for (const std::string& t : Texts(kListSize, 100 + k)) arrays.back().push_back(FromText(t));
    }
    std::vector<int> order(kListSize);
    std::vector<BID_UINT128> moved(kListSize);
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh copy of the unsorted arrays, made outside the timing; arrays itself is never
        // changed.
        std::vector<std::vector<BID_UINT128>> lists = arrays;
        state.ResumeTiming();
        std::iota(order.begin(), order.end(), 0);
        const std::vector<BID_UINT128>& keys = lists[0];
        // Only the indices move here, so the keys stay in place while they are compared. Keys 3,
        // 1, 2 give the order 1, 2, 0.
        std::sort(order.begin(), order.end(), [&](int x, int y) { return bid128_quiet_less(keys[x], keys[y]) != 0; });
        for (auto& list : lists) {
            for (int k = 0; k < kListSize; ++k) moved[k] = list[order[k]];
            // The swap hands the sorted values to the list and leaves its old storage in moved as
            // scratch space for the next one; both have kListSize elements, so nothing is resized.
            list.swap(moved);
        }
        benchmark::DoNotOptimize(lists.data());
    }
}

} // namespace

// Name() replaces the generated name. The part after the slash must be the same for both sides and
// match the case list in main.
BENCHMARK_CAPTURE(Ours, det10, 10, kDet)->Name("ours/det 10");
BENCHMARK_CAPTURE(Reference, det10, 10, kDet)->Name("reference/det 10");
BENCHMARK_CAPTURE(Ours, det50, 50, kDet)->Name("ours/det 50");
BENCHMARK_CAPTURE(Reference, det50, 50, kDet)->Name("reference/det 50");
BENCHMARK_CAPTURE(Ours, inv10, 10, kInverse)->Name("ours/inv 10");
BENCHMARK_CAPTURE(Reference, inv10, 10, kInverse)->Name("reference/inv 10");
BENCHMARK_CAPTURE(Ours, inv50, 50, kInverse)->Name("ours/inv 50");
BENCHMARK_CAPTURE(Reference, inv50, 50, kInverse)->Name("reference/inv 50");
BENCHMARK_CAPTURE(Ours, solve10, 10, kSolve)->Name("ours/solve 10");
BENCHMARK_CAPTURE(Reference, solve10, 10, kSolve)->Name("reference/solve 10");
BENCHMARK_CAPTURE(Ours, solve50, 50, kSolve)->Name("ours/solve 50");
BENCHMARK_CAPTURE(Reference, solve50, 50, kSolve)->Name("reference/solve 50");
// The sizes in this name and in the sort names are plain text: a change to kCubics, kListSize or
// kCompanions doesn't reach them.
BENCHMARK(OursCubicRoots)->Name("ours/cubic roots 100");
BENCHMARK(ReferenceCubicRoots)->Name("reference/cubic roots 100");
BENCHMARK(OursSort)->Name("ours/sort 999x6");
BENCHMARK(ReferenceSort)->Name("reference/sort 999x6");

int main(int argc, char** argv)
{
    // The heap must be ready before any benchmark runs, because HeapArray allocates from it; the
    // macros above only register the functions.
    HandleHeapInit();
    return RunWithRatios(argc, argv, "linalg",
                         {"det 10", "det 50", "inv 10", "inv 50", "solve 10", "solve 50", "cubic roots 100", "sort 999x6"},
                         "reference", kReferenceDecimalNote);
}
