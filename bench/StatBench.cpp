// Times the statistics calculations against Boost.Math's statistics and
// Eigen on Boost's 50-digit decimal floats: the one-variable calculation of
// 999 values with frequencies (mean, variance, sample variance, median and the
// quartiles as medians of the halves by std::nth_element, on the data repeated
// by their frequencies), the linear fit over 999 points (the means,
// covariance and correlation coefficient), the quartic fit over 999 points
// (Eigen's LDLT of the normal equations) and the Householder factorisation
// and solve of a 200 x 6 matrix (Eigen's HouseholderQR), and the two-factor
// analysis of variance of a balanced 4 x 5 layout with 3 values a cell and
// of an unbalanced 3 x 3 layout of 200 values (Eigen's HouseholderQR solving
// the same four nested least-squares fits). Each runs on data of
// six significant digits and on small integers, whose fractions stay exact.
// Speed only: fifteen digits, fractions and noise cleaning against fifty
// digits.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <Eigen/Dense>
#include <boost/math/statistics/bivariate_statistics.hpp>
#include <boost/math/statistics/univariate_statistics.hpp>
#include <boost/multiprecision/cpp_dec_float.hpp>
#include <boost/multiprecision/eigen.hpp>

#include "calcsys/eval/EvaluatorValues.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/stat/Anova.h"
#include "calcsys/stat/AnovaTwoWay.h"
#include "calcsys/stat/HouseholderLeastSquares.h"
#include "calcsys/stat/LeastSquaresFits.h"
#include "calcsys/stat/OneTwoVarStats.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatTestAccess.h"

namespace {

// Without expression templates: Boost.Math's bivariate statistics need plain values.
using Dec50 = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<50>, boost::multiprecision::et_off>;
using DecMatrix = Eigen::Matrix<Dec50, Eigen::Dynamic, Eigen::Dynamic>;
using Texts = std::vector<std::string>;

constexpr int kPoints = 999;
constexpr int kRows = 200, kColumns = 6;

// n numbers: six significant digits in (-100, 100), or integers -9 to 9.
Texts Data(int n, unsigned seed, bool integers)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> mantissa(100001, 999999), exponent(-4, -3), sign(0, 1), small(-9, 9);
    Texts out;
    for (int i = 0; i < n; ++i)
        out.push_back(integers ? std::to_string(small(rng))
                               : (sign(rng) ? "-" : "") + std::to_string(mantissa(rng)) + "E" + std::to_string(exponent(rng)));
    return out;
}

Texts Frequencies(int n)
{
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> f(1, 3);
    Texts out;
    for (int i = 0; i < n; ++i) out.push_back(std::to_string(f(rng)));
    return out;
}

complex_bcd HeapList(const Texts& texts)
{
    const McsHandle h = HandleHeapAlloc(static_cast<std::uint32_t>(texts.size() * sizeof(oneside_bcd)));
    auto* cells = reinterpret_cast<oneside_bcd*>(HandleHeapBlock(h));
    for (std::size_t k = 0; k < texts.size(); ++k) {
        RealZero(&cells[k]);
        TextToValue(texts[k].c_str(), &cells[k]);
    }
    complex_bcd ref;
    return *MakeListRef(&ref, h, static_cast<int>(texts.size()), 1);
}

std::vector<Dec50> Decimals(const Texts& texts)
{
    std::vector<Dec50> out;
    for (const std::string& t : texts) out.emplace_back(t);
    return out;
}

void StoreList(int number, const Texts& texts)
{
    ListCreateReplace(0, number, static_cast<int>(texts.size()));
    for (std::size_t k = 0; k < texts.size(); ++k) {
        complex_bcd v{};
        TextToValue(texts[k].c_str(), &v.re);
        ListSetElement(0, number, static_cast<int>(k) + 1, &v);
    }
}

// ---- one variable
void OursOneVar(benchmark::State& state, bool integers)
{
    McsInitialize();
    SetupInitAll();
    StoreList(1, Data(kPoints, 7, integers));
    StoreList(2, Frequencies(kPoints));
    const StatCalcSettings s{20, 1, 2, 1, 2, 0};
    WriteStatCalcSettings(&s);
    for (auto _ : state) benchmark::DoNotOptimize(OneVarFromSettings());
}

Dec50 MedianOf(std::vector<Dec50> v)
{
    const std::size_t n = v.size(), h = n / 2;
    std::nth_element(v.begin(), v.begin() + h, v.end());
    if (n % 2 == 1) return v[h];
    const Dec50 upper = v[h];
    return (*std::max_element(v.begin(), v.begin() + h) + upper) / 2;
}

void ReferenceOneVar(benchmark::State& state, bool integers)
{
    const std::vector<Dec50> data = Decimals(Data(kPoints, 7, integers));
    const Texts f = Frequencies(kPoints);
    std::vector<Dec50> all;
    for (int i = 0; i < kPoints; ++i)
        for (int k = 0; k < std::stoi(f[i]); ++k) all.push_back(data[i]);
    for (auto _ : state) {
        namespace st = boost::math::statistics;
        benchmark::DoNotOptimize(st::mean(all));
        benchmark::DoNotOptimize(st::variance(all));
        benchmark::DoNotOptimize(st::sample_variance(all));
        std::vector<Dec50> sorted = all;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t h = sorted.size() / 2;
        benchmark::DoNotOptimize(MedianOf(sorted));
        benchmark::DoNotOptimize(MedianOf(std::vector<Dec50>(sorted.begin(), sorted.begin() + h)));
        benchmark::DoNotOptimize(MedianOf(std::vector<Dec50>(sorted.end() - h, sorted.end())));
        benchmark::DoNotOptimize(*std::min_element(all.begin(), all.end()));
        benchmark::DoNotOptimize(*std::max_element(all.begin(), all.end()));
    }
}

// ---- linear fit
void OursLinear(benchmark::State& state, bool integers)
{
    const complex_bcd x = HeapList(Data(kPoints, 11, integers)), y = HeapList(Data(kPoints, 12, integers));
    for (auto _ : state) {
        complex_bcd r;
        benchmark::DoNotOptimize(LinearFit(&x, &y, nullptr, &r));
        ValueReleaseTemp(&r);
    }
    ValueReleaseTemp(&x);
    ValueReleaseTemp(&y);
}

void ReferenceLinear(benchmark::State& state, bool integers)
{
    const std::vector<Dec50> x = Decimals(Data(kPoints, 11, integers)), y = Decimals(Data(kPoints, 12, integers));
    for (auto _ : state) {
        namespace st = boost::math::statistics;
        const Dec50 mx = st::mean(x), my = st::mean(y);
        const Dec50 a = st::covariance(x, y) / st::variance(x);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(my - a * mx);
        benchmark::DoNotOptimize(st::correlation_coefficient(x, y));
    }
}

// ---- quartic fit
void OursQuartic(benchmark::State& state, bool integers)
{
    const complex_bcd x = HeapList(Data(kPoints, 21, integers)), y = HeapList(Data(kPoints, 22, integers));
    for (auto _ : state) {
        complex_bcd r;
        benchmark::DoNotOptimize(PolynomialRegression(&x, &y, nullptr, 4, &r));
        ValueReleaseTemp(&r);
    }
    ValueReleaseTemp(&x);
    ValueReleaseTemp(&y);
}

void ReferenceQuartic(benchmark::State& state, bool integers)
{
    const std::vector<Dec50> x = Decimals(Data(kPoints, 21, integers)), y = Decimals(Data(kPoints, 22, integers));
    for (auto _ : state) {
        DecMatrix v(kPoints, 5), b(kPoints, 1);
        for (int i = 0; i < kPoints; ++i) {
            Dec50 p = 1;
            for (int j = 4; j >= 0; --j) {
                v(i, j) = p;
                p *= x[i];
            }
            b(i, 0) = y[i];
        }
        const DecMatrix normal = v.transpose() * v, rhs = v.transpose() * b;
        benchmark::DoNotOptimize(DecMatrix(normal.ldlt().solve(rhs)));
    }
}

// ---- Householder least squares: the matrix stored afresh outside the timing
void StoreDesign(const Texts& cells)
{
    StatMatCreate(1, kRows, kColumns);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            oneside_bcd v;
            RealZero(&v);
            TextToValue(c == 0 ? "1" : cells[r * kColumns + c].c_str(), &v);
            StatMatSet(1, r + 1, c + 1, &v);
        }
}

void OursHouseholder(benchmark::State& state, bool integers)
{
    McsInitialize();
    SetupInitAll();
    const Texts cells = Data(kRows * kColumns, 31, integers), y = Data(kRows, 32, integers);
    StoreList(2, y);
    StatListCreate(1, kColumns);
    StatListCreate(3, kColumns);
    for (auto _ : state) {
        state.PauseTiming();
        StoreDesign(cells);
        state.ResumeTiming();
        oneside_bcd rss;
        benchmark::DoNotOptimize(HouseholderQR(1, 1, 1, kColumns));
        benchmark::DoNotOptimize(HouseholderSolve(1, 1, 2, 1, kColumns, &rss, 1, 3, 0, 1));
    }
}

void ReferenceHouseholder(benchmark::State& state, bool integers)
{
    const Texts cells = Data(kRows * kColumns, 31, integers), y = Data(kRows, 32, integers);
    DecMatrix a(kRows, kColumns), b(kRows, 1);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) a(r, c) = c == 0 ? Dec50(1) : Dec50(cells[r * kColumns + c]);
        b(r, 0) = Dec50(y[r]);
    }
    for (auto _ : state) {
        const Eigen::HouseholderQR<DecMatrix> qr(a);
        const DecMatrix coefficients = qr.solve(b);
        benchmark::DoNotOptimize((b - a * coefficients).squaredNorm());
    }
}

// ---- two-factor analysis of variance
struct Layout {
    std::vector<int> a, b;
    Texts y;
    int kA, kB;
};

// Balanced: kA x kB cells of `each` values; unbalanced: n values spread over
// the cells at random (every cell at least once).
Layout MakeLayout(int kA, int kB, int each, int n, bool integers)
{
    Layout l{{}, {}, {}, kA, kB};
    std::mt19937 rng(41);
    std::uniform_int_distribution<int> pickA(1, kA), pickB(1, kB);
    for (int i = 1; i <= kA; ++i)
        for (int j = 1; j <= kB; ++j)
            for (int k = 0; k < (each > 0 ? each : 1); ++k) {
                l.a.push_back(i);
                l.b.push_back(j);
            }
    while (int(l.a.size()) < n) {
        l.a.push_back(pickA(rng));
        l.b.push_back(pickB(rng));
    }
    l.y = Data(int(l.a.size()), 43, integers);
    return l;
}

Texts Numbers(const std::vector<int>& v)
{
    Texts out;
    for (int x : v) out.push_back(std::to_string(x));
    return out;
}

void OursAnova(benchmark::State& state, Layout layout)
{
    McsInitialize();
    SetupInitAll();
    StoreList(1, Numbers(layout.a));
    StoreList(2, Numbers(layout.b));
    StoreList(3, layout.y);
    for (auto _ : state) {
        TwoWayAnovaRecord r{};
        r.aList = 1;
        r.bList = 2;
        r.dependentList = 3;
        benchmark::DoNotOptimize(TwoWayAnova(&r));
    }
}

// The four nested fits (the mean, A and B; the mean, AB and B; the mean, AB
// and A; all effects) by Eigen's HouseholderQR, each with its residual sum.
void ReferenceAnova(benchmark::State& state, Layout layout)
{
    const int n = int(layout.a.size()), m = layout.kA * layout.kB;
    const int q = (layout.kA - 1) * (layout.kB - 1);
    std::vector<std::vector<int>> models = {{}, {}, {}, {}};
    models[0].push_back(0);
    for (int p = q + 1; p < m; ++p) models[0].push_back(p);
    for (int p = 0; p <= q; ++p) models[1].push_back(p);
    for (int p = q + layout.kA; p < m; ++p) models[1].push_back(p);
    for (int p = 0; p < q + layout.kA; ++p) models[2].push_back(p);
    for (int p = 0; p < m; ++p) models[3].push_back(p);
    std::vector<DecMatrix> designs;
    DecMatrix y(n, 1);
    for (int t = 0; t < n; ++t) y(t, 0) = Dec50(layout.y[std::size_t(t)]);
    std::vector<std::int16_t> row(static_cast<std::size_t>(m));
    for (const auto& columns : models) {
        DecMatrix x(n, int(columns.size()));
        for (int t = 0; t < n; ++t) {
            AnovaDesignRow(layout.a[std::size_t(t)], layout.b[std::size_t(t)], layout.kA, layout.kB, row.data());
            for (std::size_t c = 0; c < columns.size(); ++c) x(t, int(c)) = Dec50(row[std::size_t(columns[c])]);
        }
        designs.push_back(x);
    }
    for (auto _ : state)
        for (const DecMatrix& x : designs) {
            const Eigen::HouseholderQR<DecMatrix> qr(x);
            const DecMatrix coefficients = qr.solve(y);
            benchmark::DoNotOptimize((y - x * coefficients).squaredNorm());
        }
}

} // namespace

BENCHMARK_CAPTURE(OursOneVar, six, false)->Name("ours/1var 999");
BENCHMARK_CAPTURE(ReferenceOneVar, six, false)->Name("reference/1var 999");
BENCHMARK_CAPTURE(OursOneVar, int, true)->Name("ours/1var 999 int");
BENCHMARK_CAPTURE(ReferenceOneVar, int, true)->Name("reference/1var 999 int");
BENCHMARK_CAPTURE(OursLinear, six, false)->Name("ours/linear 999");
BENCHMARK_CAPTURE(ReferenceLinear, six, false)->Name("reference/linear 999");
BENCHMARK_CAPTURE(OursLinear, int, true)->Name("ours/linear 999 int");
BENCHMARK_CAPTURE(ReferenceLinear, int, true)->Name("reference/linear 999 int");
BENCHMARK_CAPTURE(OursQuartic, six, false)->Name("ours/quartic 999");
BENCHMARK_CAPTURE(ReferenceQuartic, six, false)->Name("reference/quartic 999");
BENCHMARK_CAPTURE(OursQuartic, int, true)->Name("ours/quartic 999 int");
BENCHMARK_CAPTURE(ReferenceQuartic, int, true)->Name("reference/quartic 999 int");
BENCHMARK_CAPTURE(OursHouseholder, six, false)->Name("ours/qr 200x6");
BENCHMARK_CAPTURE(ReferenceHouseholder, six, false)->Name("reference/qr 200x6");
BENCHMARK_CAPTURE(OursHouseholder, int, true)->Name("ours/qr 200x6 int");
BENCHMARK_CAPTURE(ReferenceHouseholder, int, true)->Name("reference/qr 200x6 int");
BENCHMARK_CAPTURE(OursAnova, balanced, MakeLayout(4, 5, 3, 0, false))->Name("ours/anova 4x5x3");
BENCHMARK_CAPTURE(ReferenceAnova, balanced, MakeLayout(4, 5, 3, 0, false))->Name("reference/anova 4x5x3");
BENCHMARK_CAPTURE(OursAnova, unbalanced, MakeLayout(3, 3, 0, 200, false))->Name("ours/anova 3x3 200");
BENCHMARK_CAPTURE(ReferenceAnova, unbalanced, MakeLayout(3, 3, 0, 200, false))->Name("reference/anova 3x3 200");

int main(int argc, char** argv)
{
    HandleHeapInit();
    return RunWithRatios(argc, argv, "stat",
                         {"1var 999", "1var 999 int", "linear 999", "linear 999 int", "quartic 999", "quartic 999 int",
                          "qr 200x6", "qr 200x6 int", "anova 4x5x3", "anova 3x3 200"},
                         "reference");
}
