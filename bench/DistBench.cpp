// Times the probability distributions at fixed arguments: NormalCd, InvNormal,
// StudentTCd (df 10 and df 600), InvStudentT (df 10, 0.95), ChiSquareCd (df
// 10), FDistCd (5, 10), BinomialCd (n 100) and PoissonCd (λ 10), against
// Boost.Math's distributions (cdf, quantile) on cpp_dec_float_50 with the
// same arguments. Speed only: the two compute in different number formats to
// different precisions.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/multiprecision/cpp_dec_float.hpp>

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/DiscreteDistributions.h"
#include "calcsys/stat/NormalDistribution.h"
#include "calcsys/stat/TDistributions.h"

namespace {

using Dec50 = boost::multiprecision::cpp_dec_float_50;

oneside_bcd Num(const char* text)
{
    oneside_bcd c;
    RealZero(&c);
    return *TextToValue(text, &c);
}

void OursNormalCd(benchmark::State& s)
{
    for (auto _ : s) {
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
    const boost::math::normal_distribution<Dec50> d(0, 1);
    for (auto _ : s) benchmark::DoNotOptimize(Dec50(cdf(d, Dec50("0.8")) - cdf(d, Dec50("-1.3"))));
}

void OursInvNormal(benchmark::State& s)
{
    for (auto _ : s) {
        NormalDistRecord r{};
        r.tail = -1;
        r.c3 = Num("0.975");
        r.c4 = Num("1");
        r.c5 = Num("0");
        benchmark::DoNotOptimize(InvNormal(0, &r));
    }
}

void BoostInvNormal(benchmark::State& s)
{
    const boost::math::normal_distribution<Dec50> d(0, 1);
    for (auto _ : s) benchmark::DoNotOptimize(quantile(d, Dec50("0.975")));
}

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
    const boost::math::students_t_distribution<Dec50> d(df);
    for (auto _ : s) benchmark::DoNotOptimize(Dec50(cdf(d, Dec50(2)) - cdf(d, Dec50(-1))));
}

void OursInvT(benchmark::State& s)
{
    for (auto _ : s) {
        TDistRecord r{};
        r.c3 = Num("0.95");
        r.c4 = Num("10");
        benchmark::DoNotOptimize(InvStudentT(0, &r));
    }
}

void BoostInvT(benchmark::State& s)
{
    const boost::math::students_t_distribution<Dec50> d(10);
    for (auto _ : s) benchmark::DoNotOptimize(quantile(d, Dec50("0.975")));
}

void OursChi(benchmark::State& s)
{
    for (auto _ : s) {
        TDistRecord r{};
        r.c1 = Num("0");
        r.c2 = Num("12.5");
        r.c3 = Num("10");
        benchmark::DoNotOptimize(ChiSquareCd(0, &r));
    }
}

void BoostChi(benchmark::State& s)
{
    const boost::math::chi_squared_distribution<Dec50> d(10);
    for (auto _ : s) benchmark::DoNotOptimize(cdf(d, Dec50("12.5")));
}

void OursF(benchmark::State& s)
{
    for (auto _ : s) {
        TDistRecord r{};
        r.c1 = Num("0");
        r.c2 = Num("2.5");
        r.c3 = Num("5");
        r.c4 = Num("10");
        benchmark::DoNotOptimize(FDistCd(0, &r));
    }
}

void BoostF(benchmark::State& s)
{
    const boost::math::fisher_f_distribution<Dec50> d(5, 10);
    for (auto _ : s) benchmark::DoNotOptimize(cdf(d, Dec50("2.5")));
}

void OursBinomial(benchmark::State& s)
{
    for (auto _ : s) {
        DiscreteDistRecord r{};
        r.c0 = Num("100");
        r.c1 = Num("0.3");
        r.c2 = Num("25");
        benchmark::DoNotOptimize(BinomialCd(0, &r));
    }
}

void BoostBinomial(benchmark::State& s)
{
    const boost::math::binomial_distribution<Dec50> d(100, Dec50("0.3"));
    for (auto _ : s) benchmark::DoNotOptimize(cdf(d, Dec50(25)));
}

void OursPoisson(benchmark::State& s)
{
    for (auto _ : s) {
        DiscreteDistRecord r{};
        r.c0 = Num("10");
        r.c1 = Num("8");
        benchmark::DoNotOptimize(PoissonCd(0, &r));
    }
}

void BoostPoisson(benchmark::State& s)
{
    const boost::math::poisson_distribution<Dec50> d(10);
    for (auto _ : s) benchmark::DoNotOptimize(cdf(d, Dec50(8)));
}

} // namespace

int main(int argc, char** argv)
{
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
    return RunWithRatios(argc, argv, "dist",
                         {"normcd", "invnorm", "tcd10", "tcd600", "invt10", "chicd10", "fcd5_10", "bincd100", "poicd10"},
                         "boost");
}
