// Distributions: the three record layouts and the kernels' arguments filled
// with cells from the input (raw bytes, or a normalised decimal number from
// a sign, an exponent and fifteen digits), then every operation run (the
// discrete ones for one x). Each must return 0, a calculator error number or
// the number of an error value it was given, and write nothing outside its
// record or its output cells.
#include <cstring>
#include <string>

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/DiscreteDistributions.h"
#include "calcsys/stat/NormalDistribution.h"
#include "calcsys/stat/SpecialFunctions.h"
#include "calcsys/stat/TDistributions.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace distributions {

namespace {

oneside_bcd FuzzCell(KesFuzzInput& in)
{
    oneside_bcd c;
    RealZero(&c);
    if (in.Flag()) {
        for (auto& b : c.b) b = in.Byte();
        return c;
    }
    std::string text = in.Flag() ? "-" : "";
    for (int i = 0; i < 15; ++i) {
        text += static_cast<char>('0' + in.Byte() % 10);
        if (i == 0) text += '.';
    }
    text += "E" + std::to_string(static_cast<int>(in.Byte() % 199) - 99);
    return *TextToValue(text.c_str(), &c);
}

// 0, a calculator error number, or the number of an error value that came in.
bool IsCalculatorError(int rc, const std::uint8_t* seen)
{
    return (rc >= 0 && rc <= 40) || (rc > 0 && rc < 256 && seen[rc]);
}

// The record between two guard blocks that must come back untouched.
template <typename Record>
struct Guarded {
    std::uint8_t before[32];
    Record record;
    std::uint8_t after[32];
};

template <typename Record>
void RunOn(KesFuzzInput& in, int (*op)(std::int32_t, Record*))
{
    Guarded<Record> g;
    std::memset(g.before, 0xA5, sizeof g.before);
    std::memset(g.after, 0x5A, sizeof g.after);
    auto* cells = reinterpret_cast<std::uint8_t*>(&g.record);
    for (std::size_t i = 0; i < sizeof(Record); ++i) cells[i] = 0;
    const std::size_t first = sizeof(Record) % 12; // the words come first
    std::uint8_t seen[256] = {};
    for (std::size_t at = first; at + 12 <= sizeof(Record); at += 12) {
        const oneside_bcd c = FuzzCell(in);
        seen[ValueErrorCode(&c)] = 1;
        std::memcpy(cells + at, c.b, 12);
    }
    if (first >= 8) {
        const std::int32_t word = static_cast<std::int32_t>(in.Byte() % 5) - 2;
        std::memcpy(cells + 4, &word, 4);
    }
    KES_FUZZ_CHECK(IsCalculatorError(op(0, &g.record), seen));
    for (auto b : g.before) KES_FUZZ_CHECK(b == 0xA5);
    for (auto b : g.after) KES_FUZZ_CHECK(b == 0x5A);
}

int InvNormalOverride(std::int32_t mode, NormalDistRecord* r)
{
    static const oneside_bcd level = [] {
        oneside_bcd c;
        RealZero(&c);
        return *TextToValue("0.95", &c);
    }();
    return InvNormalCore(mode, r, &level, 1);
}

void RunKernels(KesFuzzInput& in)
{
    const oneside_bcd a = FuzzCell(in), b = FuzzCell(in), x = FuzzCell(in), y = FuzzCell(in);
    oneside_bcd out, w1;
    const std::int32_t flag = static_cast<std::int32_t>(in.Byte() % 4) - 1;
    ErfOrErfc(&a, flag, &out);
    InverseErf(&a, &b, flag, &out);
    LogGamma(&a, &out);
    LowerGammaSeries(&a, &x, &out);
    UpperGammaFraction(&a, &x, &out);
    RegGammaP(&a, &x, &out);
    RegGammaQ(&a, &x, &out);
    LogBeta(&a, &b, &out);
    LogBetaHalf(&a, &out);
    RegIncompleteBeta(&a, &b, &x, &y, &out, &w1);
    StudentTTail(&x, &a, &out);
    LogTDensityCore(&x, &a, &out);
    InvStudentTTail(&x, &y, &a, &out);
}

} // namespace

} // namespace distributions

KES_FUZZ_TARGET(Distributions)
{
    using namespace distributions;
    KesFuzzSession session;
    KesFuzzInput in(data, size);
    switch (in.Byte() % 18) {
    case 0: RunOn<NormalDistRecord>(in, NormalPd); break;
    case 1: RunOn<NormalDistRecord>(in, NormalCd); break;
    case 2: RunOn<NormalDistRecord>(in, InvNormal); break;
    case 3: RunOn<NormalDistRecord>(in, InvNormalOverride); break;
    case 4: RunOn<TDistRecord>(in, StudentTPd); break;
    case 5: RunOn<TDistRecord>(in, StudentTCd); break;
    case 6: RunOn<TDistRecord>(in, ChiSquarePd); break;
    case 7: RunOn<TDistRecord>(in, ChiSquareCd); break;
    case 8: RunOn<TDistRecord>(in, FDistPd); break;
    case 9: RunOn<TDistRecord>(in, FDistCd); break;
    case 10: RunOn<TDistRecord>(in, InvStudentT); break;
    case 11: RunOn<DiscreteDistRecord>(in, BinomialPd); break;
    case 12: RunOn<DiscreteDistRecord>(in, BinomialCd); break;
    case 13: RunOn<DiscreteDistRecord>(in, PoissonPd); break;
    case 14: RunOn<DiscreteDistRecord>(in, PoissonCd); break;
    case 15: RunOn<DiscreteDistRecord>(in, GeometricPd); break;
    case 16: RunOn<DiscreteDistRecord>(in, GeometricCd); break;
    default: RunKernels(in); break;
    }
    return 0;
}
