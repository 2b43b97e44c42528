// Times the finance day counts and the rate solve against the standard and
// Boost references:
// - every day from 1/1/1901 to 12/31/2099: the date of its day number and the
//   day number of that date, ours against std::chrono's year_month_day and
//   sys_days conversions;
// - the rate of n = 360, PV = 100000, PMT = -600, FV = 0 with P/Y = C/Y = 12
//   (payments at the end of a period), ours against Boost.Math's
//   newton_raphson_iterate on 16-digit decimals with the same residual and
//   derivative (speed only). The Newton steps of both are printed after the
//   timings;
// - the IRR of a 120-flow list (-10000, then 119 flows of 120 + k), ours from
//   the list in main memory against newton_raphson_iterate on the net present
//   value and its derivative in 16-digit decimals, and its Newton steps;
// - the sum of the interest parts (SIGMA INT) over payments 1 to 360 of a
//   30-year loan of 100000 at 6 % with P/Y = C/Y = 12, ours by the
//   amortization walk against the balance recurrence as a plain loop on
//   16-digit decimals.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "ReferenceDecimal.h"

#include <boost/math/tools/roots.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/Amortization.h"
#include "calcsys/apps/finance/CashFlow.h"
#include "calcsys/apps/finance/FinanceDays.h"
#include "calcsys/apps/finance/FinanceScreen.h"
#include "calcsys/apps/finance/TvmSolve.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"

namespace {

using Dec16 = ReferenceDecimal<>;

void OursDays(benchmark::State& state)
{
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int32_t n = kFinanceFirstDay; n <= kFinanceLastDay; ++n) {
            std::uint16_t y = 0, m = 0, d = 0;
            DateFromDayNumber(&y, &m, &d, n);
            std::int32_t back = 0;
            DayNumber365(y, m, d, &back);
            sum += back;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(OursDays)->Name("ours/days");

void ChronoDays(benchmark::State& state)
{
    using namespace std::chrono;
    const sys_days base = sys_days{year{1900} / December / 31};
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int32_t n = kFinanceFirstDay; n <= kFinanceLastDay; ++n) {
            std::int32_t moved = n;
            benchmark::DoNotOptimize(moved);
            const year_month_day ymd{base + days{moved}};
            sum += (sys_days{ymd} - base).count();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(ChronoDays)->Name("chrono/days");

std::array<std::uint8_t, kFinanceMemorySize> RateImage()
{
    std::array<std::uint8_t, kFinanceMemorySize> image{};
    const char* values[] = {"360", "0", "100000", "-600", "0", "12", "12"};
    for (int f = 0; f < 7; ++f) TextToValue(values[f], reinterpret_cast<oneside_bcd*>(image.data() + f * 12));
    return image;
}

int gOurSteps = 0;
std::uintmax_t gBoostSteps = 0;

void OursRate(benchmark::State& state)
{
    const auto image = RateImage();
    for (auto _ : state) {
        TvmWork work{};
        oneside_bcd r{};
        SolveCompound(image.data(), 22, 0, &work, &r);
        benchmark::DoNotOptimize(r);
        gOurSteps = work.iterations;
    }
}
BENCHMARK(OursRate)->Name("ours/rate");

// The residual in the positive form (divided by (1+i)^n) and its derivative,
// as the solve uses them for this problem.
std::pair<Dec16, Dec16> Residual(const Dec16& i)
{
    const Dec16 n = 360, pv = 100000, pmt = -600, fv = 0;
    const Dec16 l = 1 + i;
    const Dec16 f = pv + pmt * (1 - pow(l, -n)) / i + fv * pow(l, -n);
    const Dec16 d = pmt * pow(l, -(n + 1)) / i * (1 / i + 1 + n) - pmt / (i * i) - fv * n * pow(l, -n - 1);
    return {f, d};
}

void BoostRate(benchmark::State& state)
{
    for (auto _ : state) {
        std::uintmax_t steps = 256;
        const Dec16 i = boost::math::tools::newton_raphson_iterate(Residual, Dec16("0.001"), Dec16("1e-12"),
                                                                   Dec16(1), 32, steps);
        const Dec16 rate = i * 1200;
        benchmark::DoNotOptimize(rate);
        gBoostSteps = steps;
    }
}
BENCHMARK(BoostRate)->Name("boost/rate");

constexpr int kFlows = 120;
constexpr int kPayments = 360;

std::int32_t Flow(int k)
{
    return k == 0 ? -10000 : 120 + k;
}

// List 1 with the flows, and the finance image naming it.
std::array<std::uint8_t, kFinanceMemorySize> CashFlowImage()
{
    static bool prepared = false;
    if (!prepared) {
        McsInitialize();
        SetupInitAll();
        ListCreate(0, 1, kFlows);
        for (int k = 0; k < kFlows; ++k) {
            complex_bcd v{};
            LongToValue(Flow(k), &v.re);
            ListSetElement(0, 1, k + 1, &v);
        }
        prepared = true;
    }
    std::array<std::uint8_t, kFinanceMemorySize> image{};
    image[kFinanceCashFlowList] = 1;
    return image;
}

int gOurIrrSteps = 0;
std::uintmax_t gBoostIrrSteps = 0;

void OursIrr(benchmark::State& state)
{
    const auto image = CashFlowImage();
    for (auto _ : state) {
        TvmWork work{};
        work.command = kFinanceInternalRate;
        oneside_bcd r{};
        CashFlowCalc(image.data(), &r, &work);
        benchmark::DoNotOptimize(r);
        gOurIrrSteps = work.iterations;
    }
}
BENCHMARK(OursIrr)->Name("ours/irr");

// The net present value of the flows at i and its derivative.
std::pair<Dec16, Dec16> NetPresentValue(const Dec16& i)
{
    const Dec16 v = 1 / (1 + i);
    Dec16 f = 0, d = 0, discount = 1;
    for (int k = 0; k < kFlows; ++k) {
        const Dec16 c = Flow(k);
        f += c * discount;
        d -= k * c * discount * v;
        discount *= v;
    }
    return {f, d};
}

void BoostIrr(benchmark::State& state)
{
    for (auto _ : state) {
        std::uintmax_t steps = 256;
        const Dec16 i = boost::math::tools::newton_raphson_iterate(NetPresentValue, Dec16(0), Dec16("-0.99"),
                                                                   Dec16(10), 40, steps);
        const Dec16 rate = i * 100;
        benchmark::DoNotOptimize(rate);
        gBoostIrrSteps = steps;
    }
}
BENCHMARK(BoostIrr)->Name("boost/irr");

std::array<std::uint8_t, kFinanceMemorySize> LoanImage()
{
    CashFlowImage();
    SetupSetByte(kSetupFinancePayment, 1);
    std::array<std::uint8_t, kFinanceMemorySize> image{};
    const char* values[] = {"360", "6", "100000", "-599.55", "0", "12", "12", "1", "360"};
    for (int f = 0; f < 9; ++f) TextToValue(values[f], reinterpret_cast<oneside_bcd*>(image.data() + f * 12));
    return image;
}

void OursInterestSum(benchmark::State& state)
{
    const auto image = LoanImage();
    for (auto _ : state) {
        TvmWork work{};
        work.command = kFinanceInterestSum;
        oneside_bcd r{};
        Amortize(image.data(), &r, &work, nullptr);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(OursInterestSum)->Name("ours/sumint");

void BoostInterestSum(benchmark::State& state)
{
    const Dec16 i = Dec16(6) / 1200, pmt = Dec16("-599.55");
    for (auto _ : state) {
        Dec16 balance = 100000, sum = 0;
        for (int p = 1; p <= kPayments; ++p) {
            const Dec16 interest = balance * i;
            sum -= abs(interest);
            balance += pmt + interest;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BoostInterestSum)->Name("boost/sumint");

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    reporter.reference = "chrono";
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("days", {"days"});
    reporter.reference = "boost";
    reporter.note = kReferenceDecimalNote;
    reporter.PrintRatios("rate", {"rate", "irr", "sumint"});
    std::printf("\nNewton steps of the rate: ours %d, Boost %ju\n", gOurSteps, gBoostSteps);
    std::printf("Newton steps of the IRR: ours %d, Boost %ju\n", gOurIrrSteps, gBoostIrrSteps);
    benchmark::Shutdown();
    return 0;
}
