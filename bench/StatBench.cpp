// Times the statistics calculations against Boost.Math's statistics and
// Eigen on Boost's 16-digit decimal floats: the one-variable calculation of
// 999 values with frequencies (mean, variance, sample variance, median and the
// quartiles as medians of the halves by std::nth_element, on the data repeated
// by their frequencies), the linear fit over 999 points (the means,
// covariance and correlation coefficient), the quadratic, cubic and quartic fits
// over 999 points (Eigen's LDLT of the normal equations) and the Householder factorisation
// and solve of a 200 x 6 matrix (Eigen's HouseholderQR), and the two-factor
// analysis of variance of a balanced 4 x 5 layout with 3 values a cell and
// of an unbalanced 3 x 3 layout of 200 values (Eigen's HouseholderQR solving
// the same four nested least-squares fits), and the sinusoidal and logistic
// fits of 60 noisy points against Eigen's Levenberg-Marquardt from comparable
// starting values (the sinusoidal start from the same crossings of the mean,
// the logistic start the fit's own). Each runs on data of
// six significant digits and on small integers, whose fractions stay exact
// (the two nonlinear fits on six-digit data only); the nonlinear fits report
// their evaluations of g or of S and Eigen its evaluations and iterations.
// The stat-graph preparation of 999 values (a histogram of 50 classes, a box
// plot with outliers and a normal probability plot) runs against the same
// work on those floats: the classes counted with std::lower_bound on the
// sorted data, the quartiles, fences and outliers from std::sort and
// std::nth_element, and the normal quantiles with Boost.Math's
// quantile(normal).
// Speed only: fifteen digits, fractions and noise cleaning against sixteen
// digits.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "ReferenceDecimal.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <Eigen/Dense>
#include <unsupported/Eigen/LevenbergMarquardt>
#include <boost/math/statistics/bivariate_statistics.hpp>
#include <boost/math/statistics/univariate_statistics.hpp>
#include <boost/multiprecision/eigen.hpp>
#include <boost/math/distributions/normal.hpp>

#include "calcsys/numbers/EvaluatorValues.h"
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
#include "calcsys/stat/LogisticRegression.h"
#include "calcsys/stat/OneTwoVarStats.h"
#include "calcsys/stat/SinRegression.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/graph/StatGraphData.h"

// Without expression templates: Boost.Math's bivariate statistics need plain values.
using Dec16 = ReferenceDecimal<boost::multiprecision::et_off>;

namespace Eigen {
// Boost's traits of its numbers leave out the digits and the exponent range
// that Eigen's stable norm (inside Levenberg-Marquardt) reads: the same
// traits with those taken from std::numeric_limits.
template <>
struct NumTraits<Dec16> : GenericNumTraits<Dec16> {
    using Real = Dec16;
    using NonInteger = Dec16;
    using Literal = Dec16;
    using Nested = Dec16;
    // The costs only steer Eigen's choice of when to evaluate a subexpression into a temporary.
    // RequireInitialization makes Eigen construct each coefficient, which a class type such as
    // Dec16 needs before it is assigned to.
    enum {
        IsComplex = 0,
        IsInteger = 0,
        ReadCost = 1,
        AddCost = 4,
        MulCost = 8,
        IsSigned = 1,
        RequireInitialization = 1
    };
    // The tolerance of Eigen's fuzzy comparisons, scaled from the type's own epsilon so that it
    // follows the precision of Dec16.
    static Real dummy_precision() { return 1000 * epsilon(); }
    static int digits10() { return std::numeric_limits<Dec16>::digits10; }
    static int digits() { return std::numeric_limits<Dec16>::digits; }
    static int min_exponent() { return std::numeric_limits<Dec16>::min_exponent; }
    static int max_exponent() { return std::numeric_limits<Dec16>::max_exponent; }
};
} // namespace Eigen

namespace {
using DecMatrix = Eigen::Matrix<Dec16, Eigen::Dynamic, Eigen::Dynamic>;
using Texts = std::vector<std::string>;

constexpr int kPoints = 999;
// The first of the six columns is the constant 1, which leaves five columns of drawn numbers.
constexpr int kRows = 200, kColumns = 6;

// n numbers: six significant digits in (-100, 100), or integers -9 to 9.
Texts Data(int n, unsigned seed, bool integers)
{
    // The seed alone decides the sequence, so the two sides of a comparison build equal data by
    // asking for the same n, seed and kind.
    std::mt19937 rng(seed);
    // Mantissa 123456 gives 12.3456 with exponent -4 and 123.456 with -3, so the magnitudes run
    // from 10.0001 to 999.999. The mantissa starts at 100001, which keeps a sixth digit in front
    // of the exponent.
    std::uniform_int_distribution<int> mantissa(100001, 999999), exponent(-4, -3), sign(0, 1), small(-9, 9);
    Texts out;
    for (int i = 0; i < n; ++i) {
        // An integer takes one draw and the other kind three, so the two kinds share nothing but
        // the seed. Zero can occur among the integers.
        if (integers) {
            out.push_back(std::to_string(small(rng)));
            continue;
        }
        // Sign, mantissa and exponent are drawn in separate statements, which fixes the order of
        // the draws. Inside one expression the order could differ between compilers.
        std::string text(sign(rng) ? "-" : "");
        text += std::to_string(mantissa(rng));
        text += 'E';
        text += std::to_string(exponent(rng));
        out.push_back(text);
    }
    return out;
}

// Each frequency is 1, 2 or 3, never zero, so no value drops out of the calculation. The fixed
// seed gives OursOneVar and ReferenceOneVar the same weights.
Texts Frequencies(int n)
{
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> f(1, 3);
    Texts out;
    for (int i = 0; i < n; ++i) out.push_back(std::to_string(f(rng)));
    return out;
}

// Builds a list outside the numbered lists: one heap block of consecutive cells, wrapped in a
// reference. The block belongs to the caller, which gives it back with ValueReleaseTemp or
// FreeTempValue. The handle heap must be initialised first, as main does.
complex_bcd HeapList(const Texts& texts)
{
    const McsHandle h = HandleHeapAlloc(static_cast<std::uint32_t>(texts.size() * sizeof(oneside_bcd)));
    auto* cells = reinterpret_cast<oneside_bcd*>(HandleHeapBlock(h));
    for (std::size_t k = 0; k < texts.size(); ++k) {
        // The cell gets a defined value before the text is parsed into it, whatever the block
        // held.
        RealZero(&cells[k]);
        TextToValue(texts[k].c_str(), &cells[k]);
    }
    complex_bcd ref;
    // The reference is returned by value, so nothing points to the local once the function ends.
    return *MakeListRef(&ref, h, static_cast<int>(texts.size()), 1);
}

// The numbers go from text straight into decimal, with no binary double between. Both sides
// therefore start from the same digits.
std::vector<Dec16> Decimals(const Texts& texts)
{
    std::vector<Dec16> out;
    for (const std::string& t : texts) out.emplace_back(t);
    return out;
}

// Writes the texts to a numbered list, created first at its full length. Elements count from 1, so
// texts[0] becomes element 1; the imaginary part of each stays zero.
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
    // OneVarFromSettings takes no argument: its input is the stored state prepared here. The
    // stores are initialised before the lists go into them, and the settings are written before
    // the first timed pass.
    McsInitialize();
    SetupInitAll();
    StoreList(1, Data(kPoints, 7, integers));
    StoreList(2, Frequencies(kPoints));
    const StatCalcSettings s{20, 1, 2, 1, 2, 0};
    WriteStatCalcSettings(&s);
    for (auto _ : state) benchmark::DoNotOptimize(OneVarFromSettings());
}

// Takes its own copy because std::nth_element reorders the elements. The vector must not be empty,
// since v[h] is read in either case.
Dec16 MedianOf(std::vector<Dec16> v)
{
    const std::size_t n = v.size(), h = n / 2;
    std::nth_element(v.begin(), v.begin() + h, v.end());
    if (n % 2 == 1) return v[h];
    const Dec16 upper = v[h];
    // After std::nth_element nothing before position h is larger than v[h], so the largest of that
    // front part is the lower middle value. For {4, 1, 3, 2}, h is 2, v[2] is 3 and the front
    // maximum is 2, giving 2.5.
    return (*std::max_element(v.begin(), v.begin() + h) + upper) / 2;
}

// The Boost functions used here take no weights, so the frequencies are turned into repeated
// values before the timing starts.
void ReferenceOneVar(benchmark::State& state, bool integers)
{
    const std::vector<Dec16> data = Decimals(Data(kPoints, 7, integers));
    const Texts f = Frequencies(kPoints);
    std::vector<Dec16> all;
    // A value with frequency 3 enters three times. The sample therefore holds between 999 and 2997
    // numbers.
    for (int i = 0; i < kPoints; ++i)
        for (int k = 0; k < std::stoi(f[i]); ++k) all.push_back(data[i]);
    for (auto _ : state) {
        namespace st = boost::math::statistics;
        benchmark::DoNotOptimize(st::mean(all));
        benchmark::DoNotOptimize(st::variance(all));
        benchmark::DoNotOptimize(st::sample_variance(all));
        // Sorting is part of the timed work. It must come before the halves are cut, or they would
        // not be the lower and the upper half of the values.
        std::vector<Dec16> sorted = all;
        std::sort(sorted.begin(), sorted.end());
        // With an odd count the middle value belongs to neither half: for five values h is 2, and
        // the halves are the first two and the last two.
        const std::size_t h = sorted.size() / 2;
        benchmark::DoNotOptimize(MedianOf(sorted));
        benchmark::DoNotOptimize(MedianOf(std::vector<Dec16>(sorted.begin(), sorted.begin() + h)));
        benchmark::DoNotOptimize(MedianOf(std::vector<Dec16>(sorted.end() - h, sorted.end())));
        benchmark::DoNotOptimize(*std::min_element(all.begin(), all.end()));
        benchmark::DoNotOptimize(*std::max_element(all.begin(), all.end()));
    }
}

// ---- linear fit
void OursLinear(benchmark::State& state, bool integers)
{
    // The lists are built once, outside the timing, and serve all passes. Different seeds for x
    // and y make them unrelated, so the fit meets no special case such as a perfect line.
    const complex_bcd x = HeapList(Data(kPoints, 11, integers)), y = HeapList(Data(kPoints, 12, integers));
    for (auto _ : state) {
        complex_bcd r;
        benchmark::DoNotOptimize(LinearFit(&x, &y, nullptr, &r));
        // Each pass gives its result back before the next one makes another; otherwise the
        // temporaries would pile up over the many passes. The release counts in the measured time.
        ValueReleaseTemp(&r);
    }
    ValueReleaseTemp(&x);
    ValueReleaseTemp(&y);
}

// Computes the line from its moments, with the same seeds as OursLinear so that the points are
// equal.
void ReferenceLinear(benchmark::State& state, bool integers)
{
    const std::vector<Dec16> x = Decimals(Data(kPoints, 11, integers)), y = Decimals(Data(kPoints, 12, integers));
    for (auto _ : state) {
        namespace st = boost::math::statistics;
        const Dec16 mx = st::mean(x), my = st::mean(y);
        // Boost's covariance and variance both divide by n, so the divisor cancels and the
        // quotient is the least-squares slope.
        const Dec16 a = st::covariance(x, y) / st::variance(x);
        benchmark::DoNotOptimize(a);
        // The fitted line passes through the point of the means, which gives the intercept once
        // the slope is known.
        benchmark::DoNotOptimize(my - a * mx);
        benchmark::DoNotOptimize(st::correlation_coefficient(x, y));
    }
}

// ---- polynomial fits of orders 2 to 4 (the exact fit of the normal equations)
void OursPolynomial(benchmark::State& state, int order, bool integers)
{
    // One pair of lists serves every order, so the quadratic, cubic and quartic times differ by
    // the order and not by the data.
    const complex_bcd x = HeapList(Data(kPoints, 21, integers)), y = HeapList(Data(kPoints, 22, integers));
    for (auto _ : state) {
        complex_bcd r;
        benchmark::DoNotOptimize(PolynomialRegression(&x, &y, nullptr, order, &r));
        ValueReleaseTemp(&r);
    }
    ValueReleaseTemp(&x);
    ValueReleaseTemp(&y);
}

// Solves the normal equations of the same points. Setting up the matrix of powers is part of the
// timed work, as the loop starts from x and y alone.
void ReferencePolynomial(benchmark::State& state, int order, bool integers)
{
    const std::vector<Dec16> x = Decimals(Data(kPoints, 21, integers)), y = Decimals(Data(kPoints, 22, integers));
    for (auto _ : state) {
        DecMatrix v(kPoints, order + 1), b(kPoints, 1);
        for (int i = 0; i < kPoints; ++i) {
            Dec16 p = 1;
            // The row is filled from the right, so the highest power stands first and p never
            // needs a power function. For order 2 and x = 3 the row is 9, 3, 1.
            for (int j = order; j >= 0; --j) {
                v(i, j) = p;
                p *= x[i];
            }
            b(i, 0) = y[i];
        }
        // The products shrink 999 rows to a square matrix of order + 1, which is 3 x 3 for the
        // quadratic. Naming the type DecMatrix forces them to be computed here, where auto would
        // keep unevaluated expressions.
        const DecMatrix normal = v.transpose() * v, rhs = v.transpose() * b;
        // Eigen's solve returns a lazy expression; the conversion to DecMatrix makes the work
        // happen inside the timed loop.
        benchmark::DoNotOptimize(DecMatrix(normal.ldlt().solve(rhs)));
    }
}

// ---- Householder least squares: the matrix stored afresh outside the timing
void StoreDesign(const Texts& cells)
{
    // The matrix and its elements are numbered from 1, while cells is a flat row-major array from
    // 0: row 1, column 2 of the loop reads cells[8] and goes to element (2, 3).
    StatMatCreate(1, kRows, kColumns);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            oneside_bcd v;
            RealZero(&v);
            // Column 0 ignores its drawn text and holds the constant term. ReferenceHouseholder
            // makes the same replacement, so both solve the same system.
            TextToValue(c == 0 ? "1" : cells[r * kColumns + c].c_str(), &v);
            StatMatSet(1, r + 1, c + 1, &v);
        }
}

// The right-hand side and the two lists of kColumns elements are set up once; only the design
// matrix is written anew for each pass.
void OursHouseholder(benchmark::State& state, bool integers)
{
    McsInitialize();
    SetupInitAll();
    const Texts cells = Data(kRows * kColumns, 31, integers), y = Data(kRows, 32, integers);
    StoreList(2, y);
    StatListCreate(1, kColumns);
    StatListCreate(3, kColumns);
    for (auto _ : state) {
        // A pass must start from the design itself and not from what the previous factorisation
        // left in matrix 1. Rewriting 1200 cells is kept out of the measured time.
        state.PauseTiming();
        StoreDesign(cells);
        state.ResumeTiming();
        oneside_bcd rss;
        // The factorisation must run first, as the solve works from its outcome.
        benchmark::DoNotOptimize(HouseholderQR(1, 1, 1, kColumns));
        benchmark::DoNotOptimize(HouseholderSolve(1, 1, 2, 1, kColumns, &rss, 1, 3, 0, 1));
    }
}

// Here the design can be built once, because HouseholderQR factors its own copy and leaves a
// unchanged.
void ReferenceHouseholder(benchmark::State& state, bool integers)
{
    const Texts cells = Data(kRows * kColumns, 31, integers), y = Data(kRows, 32, integers);
    DecMatrix a(kRows, kColumns), b(kRows, 1);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) a(r, c) = c == 0 ? Dec16(1) : Dec16(cells[r * kColumns + c]);
        b(r, 0) = Dec16(y[r]);
    }
    for (auto _ : state) {
        const Eigen::HouseholderQR<DecMatrix> qr(a);
        const DecMatrix coefficients = qr.solve(b);
        // The residual sum of squares is computed as well and handed to DoNotOptimize, which keeps
        // the compiler from dropping the solve.
        benchmark::DoNotOptimize((b - a * coefficients).squaredNorm());
    }
}

// ---- two-factor analysis of variance
struct Layout {
    // Parallel arrays: observation t has the factor levels a[t] and b[t] and the value y[t].
    // Levels run from 1 to kA and from 1 to kB.
    std::vector<int> a, b;
    Texts y;
    int kA, kB;
};

// Balanced: kA x kB cells of `each` values; unbalanced: n values spread over
// the cells at random (every cell at least once).
Layout MakeLayout(int kA, int kB, int each, int n, bool integers)
{
    // The seeds are fixed, so equal arguments give equal layouts and both sides can build their
    // own.
    Layout l{{}, {}, {}, kA, kB};
    std::mt19937 rng(41);
    std::uniform_int_distribution<int> pickA(1, kA), pickB(1, kB);
    for (int i = 1; i <= kA; ++i)
        for (int j = 1; j <= kB; ++j)
            for (int k = 0; k < (each > 0 ? each : 1); ++k) {
                l.a.push_back(i);
                l.b.push_back(j);
            }
    // For (3, 3, 0, 200) the loops above place one value in each of the 9 cells and this one adds
    // 191 at random. For (4, 5, 3, 0) there are already 60 and nothing is added.
    while (int(l.a.size()) < n) {
        l.a.push_back(pickA(rng));
        l.b.push_back(pickB(rng));
    }
    // The values are drawn last, when the number of observations is final.
    l.y = Data(int(l.a.size()), 43, integers);
    return l;
}

Texts Numbers(const std::vector<int>& v)
{
    Texts out;
    for (int x : v) out.push_back(std::to_string(x));
    return out;
}

// The factors and the values reach the calculation as numbered lists, so building its designs from
// them falls inside the timed call.
void OursAnova(benchmark::State& state, Layout layout)
{
    McsInitialize();
    SetupInitAll();
    StoreList(1, Numbers(layout.a));
    StoreList(2, Numbers(layout.b));
    StoreList(3, layout.y);
    for (auto _ : state) {
        // TwoWayAnova works on the record through a pointer, so each pass gets a cleared one with
        // the list numbers used above.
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
    // A full row has m = kA·kB columns: the mean in column 0, then q = (kA−1)(kB−1) for AB, kA−1
    // for A and kB−1 for B. For 4 x 5 that is column 0, 1 to 12, 13 to 15 and 16 to 19.
    const int n = int(layout.a.size()), m = layout.kA * layout.kB;
    const int q = (layout.kA - 1) * (layout.kB - 1);
    std::vector<std::vector<int>> models = {{}, {}, {}, {}};
    // Each model is a list of column numbers of the full row. For 4 x 5 the four models have 8,
    // 17, 16 and 20 columns. The ranges depend on the column order of AnovaDesignRow and must
    // change with it.
    models[0].push_back(0);
    for (int p = q + 1; p < m; ++p) models[0].push_back(p);
    for (int p = 0; p <= q; ++p) models[1].push_back(p);
    for (int p = q + layout.kA; p < m; ++p) models[1].push_back(p);
    for (int p = 0; p < q + layout.kA; ++p) models[2].push_back(p);
    for (int p = 0; p < m; ++p) models[3].push_back(p);
    std::vector<DecMatrix> designs;
    DecMatrix y(n, 1);
    for (int t = 0; t < n; ++t) y(t, 0) = Dec16(layout.y[std::size_t(t)]);
    std::vector<std::int16_t> row(static_cast<std::size_t>(m));
    for (const auto& columns : models) {
        DecMatrix x(n, int(columns.size()));
        for (int t = 0; t < n; ++t) {
            // The row is filled with all m effects each time, and the model then picks its
            // columns. The buffer must therefore have m elements even for the smaller models.
            AnovaDesignRow(layout.a[std::size_t(t)], layout.b[std::size_t(t)], layout.kA, layout.kB, row.data());
            for (std::size_t c = 0; c < columns.size(); ++c) x(t, int(c)) = Dec16(row[std::size_t(columns[c])]);
        }
        designs.push_back(x);
    }
    // The four designs are ready before the timing starts, so the loop measures only the
    // factorisations, the solves and the residual sums.
    for (auto _ : state)
        for (const DecMatrix& x : designs) {
            const Eigen::HouseholderQR<DecMatrix> qr(x);
            const DecMatrix coefficients = qr.solve(y);
            benchmark::DoNotOptimize((y - x * coefficients).squaredNorm());
        }
}

// ---- sinusoidal and logistic fits of 60 noisy points
constexpr int kCurvePoints = 60;

// Rounds to six significant digits, so 3.14159265 becomes 3.14159. Both sides later parse this
// text and so see the same rounded number.
std::string Six(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6G", v);
    return text;
}

// x = 0.25·k + jitter; y = a·sin(bx + c) + d or c / (1 + a·e^(−bx)), plus noise.
void CurveData(bool sinusoidal, Texts* x, Texts* y)
{
    std::mt19937 rng(sinusoidal ? 61 : 67);
    std::normal_distribution<double> noise(0, sinusoidal ? 0.05 : 0.1);
    std::uniform_real_distribution<double> jitter(0, 0.05);
    for (int k = 0; k < kCurvePoints; ++k) {
        // The jitter is at most 0.05 against a step of 0.25, so x stays in ascending order.
        // CurveStart relies on that when it takes the last x minus the first as the span.
        const double v = 0.25 * k + jitter(rng);
        x->push_back(Six(v));
        // The sine has a = 3, b = 0.8, c = 0.5 and d = 2, a period of about 7.9, so the points
        // cover nearly two periods. The logistic has a = 15, b = 0.9 and c = 20 and is steepest
        // near x = ln 15 / 0.9, about 3, so the data show both the rise and the plateau.
        y->push_back(Six(sinusoidal ? 3 * std::sin(0.8 * v + 0.5) + 2 + noise(rng)
                                    : 20 / (1 + 15 * std::exp(-0.9 * v)) + noise(rng)));
    }
}

// The evaluation count is read after the loop and belongs to the last pass, not to the sum of all.
void OursSin(benchmark::State& state)
{
    Texts x, y;
    CurveData(true, &x, &y);
    complex_bcd X = HeapList(x), Y = HeapList(y);
    int evaluations = 0;
    for (auto _ : state) {
        complex_bcd r{};
        // A return of 1 means success, and only then is there a result list to give back.
        if (SinRegression(&X, &Y, &r, &evaluations) == 1) FreeTempValue(&r.re);
        else state.SkipWithError("the fit failed");
    }
    state.counters["g evaluations"] = evaluations;
    FreeTempValue(&X.re);
    FreeTempValue(&Y.re);
}

// Runs like OursSin, but reports two counts of the fit: iterations and trials.
void OursLogistic(benchmark::State& state)
{
    Texts x, y;
    CurveData(false, &x, &y);
    complex_bcd X = HeapList(x), Y = HeapList(y);
    LogisticCounts counts;
    for (auto _ : state) {
        // The counts are cleared for every pass, so the counters describe one fit however many
        // passes the benchmark makes.
        counts = LogisticCounts{};
        complex_bcd r{};
        if (LogisticRegression(&X, &Y, &r, &counts) == 1) FreeTempValue(&r.re);
        else state.SkipWithError("the fit failed");
    }
    state.counters["iterations"] = counts.iterations;
    state.counters["trials"] = counts.trials;
    FreeTempValue(&X.re);
    FreeTempValue(&Y.re);
}

using DecVector = Eigen::Matrix<Dec16, Eigen::Dynamic, 1>;

// The curve as Eigen's Levenberg-Marquardt expects it: the call operator fills the residuals and
// df their derivatives, one row for each point. The parameters are (a, b, c, d) for the sine and
// (a, b, c) for the logistic curve, the order in which CurveStart fills its vector.
struct CurveFunctor : Eigen::DenseFunctor<Dec16> {
    // The base class is initialised before the members, so x.size() is read while x still holds
    // its elements and is moved from only afterwards.
    CurveFunctor(bool sinusoidal, std::vector<Dec16> x, std::vector<Dec16> y)
        : Eigen::DenseFunctor<Dec16>(sinusoidal ? 4 : 3, int(x.size())), sin(sinusoidal), xs(std::move(x)),
          ys(std::move(y))
    {
    }
    // Residuals curve − y.
    int operator()(const InputType& p, ValueType& f) const
    {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const Dec16& v = xs[i];
            // The calls are qualified because the member sin hides any function of that name
            // inside the class.
            f(Eigen::Index(i)) = (sin ? p(0) * boost::multiprecision::sin(p(1) * v + p(2)) + p(3)
                                      : p(2) / (1 + p(0) * boost::multiprecision::exp(-p(1) * v))) -
                                 ys[i];
        }
        // Zero tells the minimiser to go on; a negative value would stop it.
        return 0;
    }
    // Derivatives of the curve alone, since y does not depend on the parameters. The columns must
    // follow the parameter order of the call operator.
    int df(const InputType& p, JacobianType& j) const
    {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const Dec16& v = xs[i];
            const Eigen::Index r = Eigen::Index(i);
            if (sin) {
                // With t = bx + c the derivatives by a, b, c and d are sin t, a·x·cos t, a·cos t
                // and 1.
                const Dec16 t = p(1) * v + p(2), s = boost::multiprecision::sin(t), c = boost::multiprecision::cos(t);
                j(r, 0) = s;
                j(r, 1) = p(0) * v * c;
                j(r, 2) = p(0) * c;
                j(r, 3) = 1;
            } else {
                // With e = e^(−bx) and den = 1 + a·e, the derivative by b is positive because e
                // itself falls as b grows. At x = 0 with a = 15 and c = 20, den is 16 and the row
                // is −0.078125, 0, 0.0625.
                const Dec16 e = boost::multiprecision::exp(-p(1) * v), den = 1 + p(0) * e;
                j(r, 0) = -p(2) * e / (den * den);
                j(r, 1) = p(2) * p(0) * v * e / (den * den);
                j(r, 2) = 1 / den;
            }
        }
        return 0;
    }
    bool sin;
    std::vector<Dec16> xs, ys;
};

// A decimal cell as text: the sign and exponent in its first three digits,
// then fifteen digits of mantissa.
std::string CellText(const oneside_bcd& c)
{
    // The first half-byte holds the signs: 5 and above mark a negative number, and 0 and 5 a
    // negative exponent, stored with 100 added. The next two are the exponent digits, so a cell
    // starting 0, 9, 9 has exponent 99 − 100 = −1.
    const int code = c.b[0] >> 4;
    int e = (c.b[0] & 0x0F) * 10 + (c.b[1] >> 4);
    if (code == 0 || code == 5) e -= 100;
    std::string digits;
    // Even positions are the high half of a byte and odd ones the low half. The bytes 09 91 50,
    // followed by zeros, give the digits 15 and thirteen zeros, and so the text
    // 1.50000000000000E-1.
    for (int i = 3; i < 18; ++i) digits += char('0' + ((i % 2 == 0) ? (c.b[i / 2] >> 4) : (c.b[i / 2] & 0x0F)));
    return (code >= 5 ? "-" : "") + digits.substr(0, 1) + "." + digits.substr(1) + "E" + std::to_string(e);
}

// The sinusoidal start: amplitude √2 times the deviation of y, b from the
// crossings of the mean as the fit estimates it, phase 0, the mean of y; the
// logistic start: the fit's own starting values.
DecVector CurveStart(bool sinusoidal, const Texts& x, const Texts& y)
{
    const std::vector<Dec16> xs = Decimals(x), ys = Decimals(y);
    DecVector p(sinusoidal ? 4 : 3);
    if (sinusoidal) {
        Dec16 mean = 0, square = 0;
        for (const Dec16& v : ys) mean += v;
        mean /= Dec16(int(ys.size()));
        for (const Dec16& v : ys) square += (v - mean) * (v - mean);
        int crossings = 0, sign = 0;
        for (const Dec16& v : ys) {
            // A value equal to the mean has no side and leaves the last side standing. Above,
            // equal, above counts no crossing; above, equal, below counts one.
            const int s = v > mean ? 1 : (v < mean ? -1 : 0);
            if (s != 0 && sign != 0 && s != sign) ++crossings;
            if (s != 0) sign = s;
        }
        // A sine of amplitude a has variance a²/2 over whole periods, so a is the root of twice
        // the variance.
        p(0) = boost::multiprecision::sqrt(2 * square / Dec16(int(ys.size())));
        // A sine crosses its mean once every half period, π/b, so b is π times the crossings over
        // the span. Four crossings over a span of 14.8 give about 0.85. The span must not be zero.
        p(1) = Dec16(crossings) * boost::math::constants::pi<Dec16>() / (xs.back() - xs.front());
        p(2) = 0;
        p(3) = mean;
    } else {
        // LogisticStart works on the calculator's own cells, so the texts are parsed into that
        // form, and its answer comes back to Dec16 as text through CellText.
        std::vector<oneside_bcd> cx(x.size()), cy(y.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            RealZero(&cx[i]);
            RealZero(&cy[i]);
            TextToValue(x[i].c_str(), &cx[i]);
            TextToValue(y[i].c_str(), &cy[i]);
        }
        oneside_bcd start[3], s0;
        LogisticStart(cx.data(), cy.data(), int(x.size()), start, &s0);
        const int order[3] = {1, 2, 0}; // (a, b, c) from (c, a, b)
        for (int i = 0; i < 3; ++i) p(i) = Dec16(CellText(start[order[i]]));
    }
    return p;
}

// The start is worked out once before the timing, whereas SinRegression and LogisticRegression
// receive only the points.
void ReferenceCurve(benchmark::State& state, bool sinusoidal)
{
    Texts x, y;
    CurveData(sinusoidal, &x, &y);
    const DecVector start = CurveStart(sinusoidal, x, y);
    long evaluations = 0, jacobians = 0, iterations = 0;
    for (auto _ : state) {
        // The minimiser keeps a reference to the functor, so the functor has to be a named object
        // that outlives it.
        CurveFunctor functor(sinusoidal, Decimals(x), Decimals(y));
        Eigen::LevenbergMarquardt<CurveFunctor> lm(functor);
        // minimize replaces p with the solution. Without a fresh copy the second pass would start
        // at the answer.
        DecVector p = start;
        lm.minimize(p);
        // Data and start are the same in every pass, so the counts of the last pass stand for all
        // of them.
        evaluations = long(lm.nfev());
        jacobians = long(lm.njev());
        iterations = long(lm.iterations());
        benchmark::DoNotOptimize(p);
    }
    state.counters["evaluations"] = double(evaluations);
    state.counters["jacobians"] = double(jacobians);
    state.counters["iterations"] = double(iterations);
}


// ---- stat-graph preparation of 999 values
void OursGraphPrep(benchmark::State& state, int which)
{
    McsInitialize();
    SetupInitAll();
    StoreList(1, Data(kPoints, 21, false));
    // The second field selects the kind of graph and must agree with the switch below: 4 goes with
    // the histogram, 6 with the box plot and 3 with the normal probability plot.
    const StatGraphRecord record{1, std::uint16_t(which == 0 ? 4 : which == 1 ? 6 : 3), 1, 0, 0, 0, 0};
    oneside_bcd start, width;
    RealZero(&start);
    RealZero(&width);
    // The first class starts at -100 and each is 4 wide, the same numbers as in
    // ReferenceGraphPrep. Only the histogram uses them.
    TextToValue("-100", &start);
    TextToValue("4", &width);
    for (auto _ : state) {
        switch (which) {
        case 0: benchmark::DoNotOptimize(HistogramClasses(1, &record, &start, &width)); break;
        case 1: benchmark::DoNotOptimize(BoxPlotOutliers(1, &record)); break;
        default: benchmark::DoNotOptimize(NormalProbabilityLists(1, &record)); break;
        }
    }
    // The work lists stay in place between passes and are removed once, after the timing.
    DeleteStatGraphWorkLists();
}

// The median of the count elements beginning at from. Unlike MedianOf it works in place and
// reorders that range of the caller's vector, but nothing outside it. The count must be at least
// 1.
Dec16 HalfMedian(std::vector<Dec16>& v, std::size_t from, std::size_t count)
{
    const auto first = v.begin() + static_cast<std::ptrdiff_t>(from);
    const auto mid = first + static_cast<std::ptrdiff_t>(count / 2);
    std::nth_element(first, mid, first + static_cast<std::ptrdiff_t>(count));
    if (count % 2 == 1) return *mid;
    return (*std::max_element(first, mid) + *mid) / 2;
}

// Every pass copies and sorts the data first, so the sort is part of the time of all three graphs.
void ReferenceGraphPrep(benchmark::State& state, int which)
{
    const std::vector<Dec16> data = Decimals(Data(kPoints, 21, false));
    const Dec16 start(-100), width(4);
    const boost::math::normal_distribution<Dec16> normal;
    for (auto _ : state) {
        std::vector<Dec16> sorted = data;
        std::sort(sorted.begin(), sorted.end());
        if (which == 0) {
            std::vector<int> counts;
            // Values below the start belong to no class, so counting begins at the first one that
            // is not below it.
            auto from = std::lower_bound(sorted.begin(), sorted.end(), start);
            // The test for an empty list gives at least one class even if no value lies above the
            // start.
            for (Dec16 lower = start; lower < sorted.back() || counts.empty(); lower += width) {
                // Classes include their lower edge and exclude the upper one: -96 counts in the
                // class from -96, not in the one from -100. The data are sorted, so each search
                // can begin where the last class ended.
                const auto to = std::lower_bound(from, sorted.end(), lower + width);
                counts.push_back(static_cast<int>(to - from));
                from = to;
            }
            benchmark::DoNotOptimize(counts.data());
        } else if (which == 1) {
            const std::size_t h = sorted.size() / 2;
            std::vector<Dec16> work = data;
            const Dec16 q1 = HalfMedian(work, 0, h);
            const Dec16 q3 = HalfMedian(work, work.size() - h, h);
            // The fences lie one and a half times the distance between the quartiles outside them.
            // Quartiles 10 and 30 give a distance of 20 and fences at -20 and 60; a value exactly
            // on a fence is no outlier.
            const Dec16 iqr = q3 - q1, low = q1 - iqr * 3 / 2, high = q3 + iqr * 3 / 2;
            std::vector<Dec16> outliers;
            for (const Dec16& x : sorted)
                if (x < low || x > high) outliers.push_back(x);
            benchmark::DoNotOptimize(outliers.data());
        } else {
            std::vector<Dec16> scores;
            // The i-th score belongs to the probability (2i − 1)/(2n), which lies strictly between
            // 0 and 1, so the quantile is finite. For n = 999 the middle score, i = 500, has
            // 999/1998 = 0.5 and is 0.
            const Dec16 n2 = 2 * static_cast<int>(sorted.size());
            for (int i = 1; i <= static_cast<int>(sorted.size()); ++i)
                scores.push_back(boost::math::quantile(normal, Dec16(2 * i - 1) / n2));
            benchmark::DoNotOptimize(scores.data());
        }
    }
}

} // namespace

// The text after the slash is the same in both names of a pair and appears again in the list in
// main, so a new or renamed pair has to be changed in all three places.
BENCHMARK(OursSin)->Name("ours/sin 60")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReferenceCurve, sin, true)->Name("reference/sin 60")->Unit(benchmark::kMicrosecond);
BENCHMARK(OursLogistic)->Name("ours/logistic 60")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReferenceCurve, logistic, false)->Name("reference/logistic 60")->Unit(benchmark::kMicrosecond);
// The second macro argument is only a label, and Name replaces the name built from it. The flag
// after it chooses between six-digit data and integers.
BENCHMARK_CAPTURE(OursOneVar, six, false)->Name("ours/1var 999");
BENCHMARK_CAPTURE(ReferenceOneVar, six, false)->Name("reference/1var 999");
BENCHMARK_CAPTURE(OursOneVar, int, true)->Name("ours/1var 999 int");
BENCHMARK_CAPTURE(ReferenceOneVar, int, true)->Name("reference/1var 999 int");
BENCHMARK_CAPTURE(OursLinear, six, false)->Name("ours/linear 999");
BENCHMARK_CAPTURE(ReferenceLinear, six, false)->Name("reference/linear 999");
BENCHMARK_CAPTURE(OursLinear, int, true)->Name("ours/linear 999 int");
BENCHMARK_CAPTURE(ReferenceLinear, int, true)->Name("reference/linear 999 int");
BENCHMARK_CAPTURE(OursPolynomial, quadratic, 2, false)->Name("ours/quadratic 999");
BENCHMARK_CAPTURE(ReferencePolynomial, quadratic, 2, false)->Name("reference/quadratic 999");
BENCHMARK_CAPTURE(OursPolynomial, quadratic_int, 2, true)->Name("ours/quadratic 999 int");
BENCHMARK_CAPTURE(ReferencePolynomial, quadratic_int, 2, true)->Name("reference/quadratic 999 int");
BENCHMARK_CAPTURE(OursPolynomial, cubic, 3, false)->Name("ours/cubic 999");
BENCHMARK_CAPTURE(ReferencePolynomial, cubic, 3, false)->Name("reference/cubic 999");
BENCHMARK_CAPTURE(OursPolynomial, cubic_int, 3, true)->Name("ours/cubic 999 int");
BENCHMARK_CAPTURE(ReferencePolynomial, cubic_int, 3, true)->Name("reference/cubic 999 int");
BENCHMARK_CAPTURE(OursPolynomial, quartic, 4, false)->Name("ours/quartic 999");
BENCHMARK_CAPTURE(ReferencePolynomial, quartic, 4, false)->Name("reference/quartic 999");
BENCHMARK_CAPTURE(OursPolynomial, quartic_int, 4, true)->Name("ours/quartic 999 int");
BENCHMARK_CAPTURE(ReferencePolynomial, quartic_int, 4, true)->Name("reference/quartic 999 int");
BENCHMARK_CAPTURE(OursHouseholder, six, false)->Name("ours/qr 200x6");
BENCHMARK_CAPTURE(ReferenceHouseholder, six, false)->Name("reference/qr 200x6");
BENCHMARK_CAPTURE(OursHouseholder, int, true)->Name("ours/qr 200x6 int");
BENCHMARK_CAPTURE(ReferenceHouseholder, int, true)->Name("reference/qr 200x6 int");
// The layout expression is evaluated when the benchmark function is called, ahead of its timed
// loop. Both sides write the same arguments and so get the same 60 observations.
BENCHMARK_CAPTURE(OursAnova, balanced, MakeLayout(4, 5, 3, 0, false))->Name("ours/anova 4x5x3");
BENCHMARK_CAPTURE(ReferenceAnova, balanced, MakeLayout(4, 5, 3, 0, false))->Name("reference/anova 4x5x3");
BENCHMARK_CAPTURE(OursAnova, unbalanced, MakeLayout(3, 3, 0, 200, false))->Name("ours/anova 3x3 200");
BENCHMARK_CAPTURE(ReferenceAnova, unbalanced, MakeLayout(3, 3, 0, 200, false))->Name("reference/anova 3x3 200");
BENCHMARK_CAPTURE(OursGraphPrep, hist, 0)->Name("ours/histogram 999x50")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReferenceGraphPrep, hist, 0)->Name("reference/histogram 999x50")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OursGraphPrep, box, 1)->Name("ours/box outliers 999")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReferenceGraphPrep, box, 1)->Name("reference/box outliers 999")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OursGraphPrep, npplot, 2)->Name("ours/npplot 999")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReferenceGraphPrep, npplot, 2)->Name("reference/npplot 999")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The fits on heap lists do not initialise the heap themselves, so it has to be ready before
    // the first benchmark runs.
    HandleHeapInit();
    return RunWithRatios(argc, argv, "stat",
                         {"1var 999", "1var 999 int", "linear 999", "linear 999 int", "quadratic 999",
                          "quadratic 999 int", "cubic 999", "cubic 999 int", "quartic 999", "quartic 999 int",
                          "qr 200x6", "qr 200x6 int", "anova 4x5x3", "anova 3x3 200", "sin 60", "logistic 60",
                          "histogram 999x50", "box outliers 999", "npplot 999"},
                         "reference", kReferenceDecimalNote);
}
