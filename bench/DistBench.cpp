// Times the probability distributions at fixed arguments: NormalCd, InvNormal,
// StudentTCd (df 10 and df 600), InvStudentT (df 10, 0.95), ChiSquareCd (df
// 10), FDistCd (5, 10), BinomialCd (n 100) and PoissonCd (λ 10), against
// Boost.Math's distributions (cdf, quantile) on 16-digit decimals
// (ReferenceDecimal.h) with the same arguments, told to work to 15 digits
// (the digits10<15> policy). Speed only: the two compute in different number formats to
// different precisions. Also the density curves of the test and distribution
// graphs, each callback at the 127 columns of its preset window (Student t df
// 5, chi-square df 3, F (5, 10), normal σ 1 μ 0), against Boost's pdf at the
// same x, and the two-sided F-test graph's other-tail bounds for (5, 10) and
// (40, 60) with p = 0.05 against two of Boost's F quantiles.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "ReferenceDecimal.h"

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/policies/policy.hpp>

#include <vector>

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/graph/GraphContext.h"
#include "calcsys/stat/DensityCallbacks.h"
#include "calcsys/stat/DiscreteDistributions.h"
#include "calcsys/stat/FCritical.h"
#include "calcsys/stat/NormalDistribution.h"
#include "calcsys/stat/TDistributions.h"

namespace {

using Dec16 = ReferenceDecimal<>;
// The reference works to 15 digits, as our results have them, not to the
// sixteenth digit of the type.
using Pol15 = boost::math::policies::policy<boost::math::policies::digits10<15>>;

// The returned pointer is dereferenced at once, so pass only texts that parse as a number.
oneside_bcd Num(const char* text)
{
    oneside_bcd c;
    RealZero(&c);
    return *TextToValue(text, &c);
}

void OursNormalCd(benchmark::State& s)
{
    for (auto _ : s) {
        // NormalCd gets the record by a writable pointer, so it is filled anew in each pass. The
        // number texts are therefore converted inside the timed loop, as the two bounds are on the
        // Boost side. c1 and c2 are the bounds, c4 is σ and c5 is μ; the area from -1.3 to 0.8 is
        // about 0.6913.
        NormalDistRecord r{};
        r.c1 = Num("-1.3");
        r.c2 = Num("0.8");
        r.c4 = Num("1");
        r.c5 = Num("0");
        benchmark::DoNotOptimize(NormalCd(0, &r));
    }
}

void BoostNormalCd(benchmark::State& s)
{
    const boost::math::normal_distribution<Dec16, Pol15> d(0, 1);
    // The area between two bounds takes two cdf calls per pass. The outer Dec16 hands over a
    // finished number whatever type the subtraction yields.
    for (auto _ : s) benchmark::DoNotOptimize(Dec16(cdf(d, Dec16("0.8")) - cdf(d, Dec16("-1.3"))));
}

void OursInvNormal(benchmark::State& s)
{
    for (auto _ : s) {
        NormalDistRecord r{};
        // The area counts from the left here, as in Boost's quantile, so both sides look for the
        // point near 1.96 that has 0.975 below it.
        r.tail = -1;
        r.c3 = Num("0.975");
        r.c4 = Num("1");
        r.c5 = Num("0");
        benchmark::DoNotOptimize(InvNormal(0, &r));
    }
}

void BoostInvNormal(benchmark::State& s)
{
    // The distribution is built once before the loop, so only the quantile and the conversion of
    // its argument are timed.
    const boost::math::normal_distribution<Dec16, Pol15> d(0, 1);
    for (auto _ : s) benchmark::DoNotOptimize(quantile(d, Dec16("0.975")));
}

// The degrees of freedom come as text from the registration in main, so one function serves both
// the 10 and the 600 case; BoostTCd takes the same number as an int.
void OursTCd(benchmark::State& s, const char* df)
{
    for (auto _ : s) {
        TDistRecord r{};
        r.c1 = Num("-1");
        r.c2 = Num("2");
        r.c4 = Num(df);
        benchmark::DoNotOptimize(StudentTCd(0, &r));
    }
}

void BoostTCd(benchmark::State& s, int df)
{
    const boost::math::students_t_distribution<Dec16, Pol15> d(df);
    for (auto _ : s) benchmark::DoNotOptimize(Dec16(cdf(d, Dec16(2)) - cdf(d, Dec16(-1))));
}

void OursInvT(benchmark::State& s)
{
    for (auto _ : s) {
        TDistRecord r{};
        // This is the central area, while Boost's quantile takes the area below the point. A
        // middle of 0.95 leaves 0.025 in each tail, so the upper bound is the 0.975 quantile,
        // about 2.228 for 10 degrees of freedom.
        r.c3 = Num("0.95");
        r.c4 = Num("10");
        benchmark::DoNotOptimize(InvStudentT(0, &r));
    }
}

void BoostInvT(benchmark::State& s)
{
    const boost::math::students_t_distribution<Dec16, Pol15> d(10);
    for (auto _ : s) benchmark::DoNotOptimize(quantile(d, Dec16("0.975")));
}

void OursChi(benchmark::State& s)
{
    for (auto _ : s) {
        TDistRecord r{};
        // The place of the degrees of freedom in TDistRecord depends on the function: c4 for
        // Student t, c3 for chi-square, c3 and c4 for F. Starting at 0, where the distribution
        // begins, makes the area equal to a single cdf value.
        r.c1 = Num("0");
        r.c2 = Num("12.5");
        r.c3 = Num("10");
        benchmark::DoNotOptimize(ChiSquareCd(0, &r));
    }
}

void BoostChi(benchmark::State& s)
{
    const boost::math::chi_squared_distribution<Dec16, Pol15> d(10);
    for (auto _ : s) benchmark::DoNotOptimize(cdf(d, Dec16("12.5")));
}

void OursF(benchmark::State& s)
{
    for (auto _ : s) {
        TDistRecord r{};
        r.c1 = Num("0");
        r.c2 = Num("2.5");
        // The order matters: c3 is the numerator's degrees of freedom and c4 the denominator's, as
        // in Boost's (5, 10).
        r.c3 = Num("5");
        r.c4 = Num("10");
        benchmark::DoNotOptimize(FDistCd(0, &r));
    }
}

void BoostF(benchmark::State& s)
{
    const boost::math::fisher_f_distribution<Dec16, Pol15> d(5, 10);
    for (auto _ : s) benchmark::DoNotOptimize(cdf(d, Dec16("2.5")));
}

void OursBinomial(benchmark::State& s)
{
    for (auto _ : s) {
        DiscreteDistRecord r{};
        // c0 is the number of trials, c1 the chance of success and c2 the highest count included,
        // so the result covers the counts 0 to 25.
        r.c0 = Num("100");
        r.c1 = Num("0.3");
        r.c2 = Num("25");
        benchmark::DoNotOptimize(BinomialCd(0, &r));
    }
}

void BoostBinomial(benchmark::State& s)
{
    const boost::math::binomial_distribution<Dec16, Pol15> d(100, Dec16("0.3"));
    for (auto _ : s) benchmark::DoNotOptimize(cdf(d, Dec16(25)));
}

void OursPoisson(benchmark::State& s)
{
    for (auto _ : s) {
        DiscreteDistRecord r{};
        // This distribution has one parameter, so the highest count moves up to c1, where the
        // binomial case keeps its probability.
        r.c0 = Num("10");
        r.c1 = Num("8");
        benchmark::DoNotOptimize(PoissonCd(0, &r));
    }
}

void BoostPoisson(benchmark::State& s)
{
    const boost::math::poisson_distribution<Dec16, Pol15> d(10);
    for (auto _ : s) benchmark::DoNotOptimize(cdf(d, Dec16(8)));
}

// The 127 column x values of a preset window: Xmin + i·Xdot.
std::vector<oneside_bcd> Columns(const char* xmin, const char* xdot)
{
    std::vector<oneside_bcd> xs;
    const oneside_bcd low = Num(xmin), step = Num(xdot);
    for (int i = 0; i < 127; ++i) {
        oneside_bcd k, x;
        // Each column is computed from its index instead of by adding the step to the previous
        // one, so rounding errors don't build up across the window.
        RealZero(&k);
        IntToValue(static_cast<std::int16_t>(i), &k);
        RealMultiply(&k, &step, &x);
        // x is both an addend and the place for the result.
        RealAdd(&low, &x, &x);
        xs.push_back(x);
    }
    return xs;
}

// Starts from the same texts as Columns, so both sides get the same x values up to the rounding of
// their formats. The texts are parsed again for each column, but this happens before the timed
// loop.
std::vector<Dec16> DecColumns(const char* xmin, const char* xdot)
{
    std::vector<Dec16> xs;
    for (int i = 0; i < 127; ++i) xs.push_back(Dec16(xmin) + i * Dec16(xdot));
    return xs;
}

// Each step spans its window in 126 steps: -3.2 + 126 · 0.0507936507936507 ends at 3.2 for the
// Student t and normal curves, the chi-square window runs from 0 to 11.5, and the F window from
// -0.3 to 6. A changed minimum or step moves these ends.
constexpr const char* kNormalMin = "-3.2";
constexpr const char* kNormalDot = "0.0507936507936507";
constexpr const char* kChiMin = "0";
constexpr const char* kChiDot = "0.0912698412698412";
constexpr const char* kFMin = "-0.3";
constexpr const char* kFDot = "0.05";

enum class Curve { T, Chi, F, Normal };

void OursCurve(benchmark::State& s, Curve curve)
{
    // The callbacks reach their parameters through ctx.table and the parameters pointer of entry
    // 0, which leads to p. All of these are locals of this function, so they stay alive for the
    // whole loop.
    GraphFunctionEntry table[2]{};
    GraphContext ctx{};
    ctx.table = table;
    oneside_bcd p[3]{};
    table[0].parameters = p;
    GraphFunctionCallback f = nullptr;
    std::vector<oneside_bcd> xs;
    switch (curve) {
    case Curve::T:
        p[0] = Num("5");
        // Called after the degrees of freedom are in p and before the first callback. It runs
        // once, outside the timing, so the loop measures the density evaluation alone.
        PrepareStudentTDensity(p);
        f = StudentTDensity;
        xs = Columns(kNormalMin, kNormalDot);
        break;
    case Curve::Chi:
        p[0] = Num("3");
        PrepareChiSquareDensity(p);
        f = ChiSquareDensity;
        xs = Columns(kChiMin, kChiDot);
        break;
    case Curve::F:
        p[0] = Num("5");
        p[1] = Num("10");
        PrepareFDensity(p);
        f = FDensity;
        xs = Columns(kFMin, kFDot);
        break;
    case Curve::Normal:
        // p holds σ first and then μ, the reverse of the order in Boost's constructor. This curve
        // needs no preparing call.
        p[0] = Num("1");
        p[1] = Num("0");
        f = NormalPdDensity;
        xs = Columns(kNormalMin, kNormalDot);
        break;
    }
    for (auto _ : s) {
        // One benchmark iteration is a whole curve of 127 calls, so the reported time is per
        // curve, not per point.
        for (const oneside_bcd& x : xs) {
            oneside_bcd y;
            // Both the return value and y are kept, so that neither part of the callback's work
            // can be dropped.
            benchmark::DoNotOptimize(f(&x, &y, &ctx, 0));
            benchmark::DoNotOptimize(y);
        }
    }
}

template <class Dist>
void BoostCurve(benchmark::State& s, const Dist& d, const char* xmin, const char* xdot, bool positive)
{
    const std::vector<Dec16> xs = DecColumns(xmin, xdot);
    for (auto _ : s) {
        for (const Dec16& x : xs) {
            // Boost treats a negative x as a domain error for chi-square and F, which throws by
            // default, so these columns get a plain 0. In the F window the columns 0 to 6 (-0.3 to
            // 0) take this branch, in the chi-square window only column 0; our callbacks are
            // called for these columns as well.
            if (positive && x <= 0)
                benchmark::DoNotOptimize(Dec16(0));
            else
                benchmark::DoNotOptimize(pdf(d, x));
        }
    }
}

void OursFBounds(benchmark::State& s, const char* n1, const char* n2)
{
    // The arguments are only read, so they are converted once here; unlike in the distribution
    // benchmarks above, the loop contains no text conversion.
    const oneside_bcd a = Num(n1), b = Num(n2), p = Num("0.05");
    for (auto _ : s) {
        oneside_bcd bounds[2];
        benchmark::DoNotOptimize(FOtherTailBounds(&a, &b, &p, bounds));
    }
}

void BoostFBounds(benchmark::State& s, int n1, int n2)
{
    // n1 and n2 are sample sizes, while Boost wants degrees of freedom: 5 and 10 become 4 and 9.
    // The two-sided p = 0.05 is split in halves, giving the quantiles at 0.025 and 0.975.
    const boost::math::fisher_f_distribution<Dec16, Pol15> d(n1 - 1, n2 - 1);
    for (auto _ : s) {
        benchmark::DoNotOptimize(quantile(d, Dec16("0.025")));
        benchmark::DoNotOptimize(quantile(d, Dec16("0.975")));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Registered at run time because several functions take further arguments, which
    // RegisterBenchmark passes on after the state. The part after the slash has to match an entry
    // in the list at the end of main.
    benchmark::RegisterBenchmark("ours/normcd", OursNormalCd);
    benchmark::RegisterBenchmark("boost/normcd", BoostNormalCd);
    benchmark::RegisterBenchmark("ours/invnorm", OursInvNormal);
    benchmark::RegisterBenchmark("boost/invnorm", BoostInvNormal);
    benchmark::RegisterBenchmark("ours/tcd10", OursTCd, "10");
    benchmark::RegisterBenchmark("boost/tcd10", BoostTCd, 10);
    benchmark::RegisterBenchmark("ours/tcd600", OursTCd, "600");
    benchmark::RegisterBenchmark("boost/tcd600", BoostTCd, 600);
    benchmark::RegisterBenchmark("ours/invt10", OursInvT);
    benchmark::RegisterBenchmark("boost/invt10", BoostInvT);
    benchmark::RegisterBenchmark("ours/chicd10", OursChi);
    benchmark::RegisterBenchmark("boost/chicd10", BoostChi);
    benchmark::RegisterBenchmark("ours/fcd5_10", OursF);
    benchmark::RegisterBenchmark("boost/fcd5_10", BoostF);
    benchmark::RegisterBenchmark("ours/bincd100", OursBinomial);
    benchmark::RegisterBenchmark("boost/bincd100", BoostBinomial);
    benchmark::RegisterBenchmark("ours/poicd10", OursPoisson);
    benchmark::RegisterBenchmark("boost/poicd10", BoostPoisson);
    benchmark::RegisterBenchmark("ours/tpdf127", OursCurve, Curve::T);
    // BoostCurve is a template that takes its distribution by reference; the lambda builds the
    // distribution, which lives until the call returns and is made outside the timed loop.
    benchmark::RegisterBenchmark("boost/tpdf127", [](benchmark::State& s) {
        BoostCurve(s, boost::math::students_t_distribution<Dec16, Pol15>(5), kNormalMin, kNormalDot, false);
    });
    benchmark::RegisterBenchmark("ours/chipdf127", OursCurve, Curve::Chi);
    // The true at the end turns on the check for x at or below 0, needed by the curves defined
    // only on the positive side.
    benchmark::RegisterBenchmark("boost/chipdf127", [](benchmark::State& s) {
        BoostCurve(s, boost::math::chi_squared_distribution<Dec16, Pol15>(3), kChiMin, kChiDot, true);
    });
    benchmark::RegisterBenchmark("ours/fpdf127", OursCurve, Curve::F);
    benchmark::RegisterBenchmark("boost/fpdf127", [](benchmark::State& s) {
        BoostCurve(s, boost::math::fisher_f_distribution<Dec16, Pol15>(5, 10), kFMin, kFDot, true);
    });
    benchmark::RegisterBenchmark("ours/npdf127", OursCurve, Curve::Normal);
    benchmark::RegisterBenchmark("boost/npdf127", [](benchmark::State& s) {
        BoostCurve(s, boost::math::normal_distribution<Dec16, Pol15>(0, 1), kNormalMin, kNormalDot, false);
    });
    benchmark::RegisterBenchmark("ours/fbounds5_10", OursFBounds, "5", "10");
    benchmark::RegisterBenchmark("boost/fbounds5_10", BoostFBounds, 5, 10);
    benchmark::RegisterBenchmark("ours/fbounds40_60", OursFBounds, "40", "60");
    benchmark::RegisterBenchmark("boost/fbounds40_60", BoostFBounds, 40, 60);
    // "boost" is the name prefix of the reference side in the registrations above.
    return RunWithRatios(argc, argv, "dist",
                         {"normcd", "invnorm", "tcd10", "tcd600", "invt10", "chicd10", "fcd5_10", "bincd100", "poicd10",
                          "tpdf127", "chipdf127", "fpdf127", "npdf127", "fbounds5_10", "fbounds40_60"},
                         "boost", kReferenceDecimalNote);
}
