// Times the decimal core's addition, multiplication, division and square root
// and the function routines (log, exp, power, sine, arc tangent, hyperbolic
// sine) on 23-digit operands against the same operations of the decimal128
// library on the same operands, in one run, and prints the time ratio per
// operation.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// All three must stand before the library headers, which choose their prototypes by them. With
// these settings a function such as bid128_add takes just its operands by value, which the
// wrappers below rely on; other settings would add parameters or turn them into pointers, and must
// match how the library was built.
#define DECIMAL_CALL_BY_REFERENCE 0
#define DECIMAL_GLOBAL_ROUNDING 1
#define DECIMAL_GLOBAL_EXCEPTION_FLAGS 1
extern "C" {
#include <bid_conf.h>
#include <bid_functions.h>
}

#include "calcsys/numbers/kernels/DecimalCore.h"
#include "calcsys/numbers/kernels/FunctionRoutines.h"

namespace {

// A power of two, so the unsigned counters below can wrap at 2^32 without a jump in the operand
// sequence.
constexpr int kOperands = 256;

// One number in both formats, made from the same digits, exponent and sign, so that both sides of
// a pair meet equal values at equal index.
struct Operand {
    BcdExtended ours;
    BID_UINT128 dec128;
};

// A 23-digit operand: first digit 1-9, exponent e, sign.
Operand MakeOperand(const std::string& digits, int e, bool neg)
{
    // The digits are or-ed in below, so the bytes have to start at zero.
    Operand o{};
    for (int k = 0; k < 23; ++k) {
        // Digit k goes to half-byte k + 1, and the high half of byte 0 stays zero. Digits 123...
        // give b[0] = 0x01 and b[1] = 0x23; the last one, k = 22, lands in the low half of b[11].
        const int nib = k + 1;
        const int d = digits[k] - '0';
        o.ours.b[nib / 2] |= static_cast<std::uint8_t>(nib % 2 == 0 ? d << 4 : d);
    }
    // The exponent is kept with 1000 added, and 5000 more marks a negative number; the sum is then
    // packed as four decimal digits. For e = -3 and a negative sign, 1000 - 3 + 5000 = 5997
    // becomes 0x5997; a positive e = 2 gives 0x1002. The sum has to stay within 0 to 9999.
    const int w = 1000 + e + (neg ? 5000 : 0);
    const std::uint16_t word =
        static_cast<std::uint16_t>((w / 1000) << 12 | ((w / 100) % 10) << 8 | ((w / 10) % 10) << 4 | (w % 10));
    SetExponentWord(o.ours, word);
    // The point follows the first digit, so e means the same power of ten here as in the exponent
    // word.
    std::string text(neg ? "-" : "+");
    text += digits.substr(0, 1);
    text += '.';
    text += digits.substr(1);
    text += 'E';
    text += std::to_string(e);
    // The library's parser takes a writable, zero-terminated char pointer, hence the copy.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    o.dec128 = bid128_from_string(buffer.data());
    return o;
}

struct Operands {
    std::vector<Operand> a, b, positive;
    // Arguments of the functions: |x| below 100 (exponentials, sine: radians),
    // below 20 (hyperbolic sine), bases from 0.01 to 100 with exponents below 10.
    std::vector<Operand> moderate, small, base, power;

    Operands()
    {
        // The fixed seed makes a given build draw the same operands in each run. The standard
        // leaves the algorithm of the distributions open, so another standard library may draw
        // different ones.
        std::mt19937 rng(12345);
        std::uniform_int_distribution<int> digit(0, 9), first(1, 9), exponent(-5, 5), sign(0, 1);
        auto digits = [&] {
            // A nonzero first digit keeps the operand normalized, with 23 significant digits.
            std::string s(1, static_cast<char>('0' + first(rng)));
            for (int i = 1; i < 23; ++i) s += static_cast<char>('0' + digit(rng));
            return s;
        };
        auto draw = [&](int low, int high, bool negative) {
            return MakeOperand(digits(), std::uniform_int_distribution<int>(low, high)(rng), negative);
        };
        for (int i = 0; i < kOperands; ++i) {
            a.push_back(MakeOperand(digits(), exponent(rng), sign(rng) != 0));
            b.push_back(MakeOperand(digits(), exponent(rng), sign(rng) != 0));
            // For square root and logarithm, which have no real result below zero.
            positive.push_back(MakeOperand(digits(), exponent(rng), false));
            moderate.push_back(draw(-3, 1, sign(rng) != 0));
            std::string d = digits();
            // With exponent 1, digits 75... would mean 75; the changed first digit makes it 15. It
            // is applied at the smaller exponents too.
            if (d[0] >= '2') d[0] = '1'; // below 20
            small.push_back(MakeOperand(d, std::uniform_int_distribution<int>(-3, 1)(rng), sign(rng) != 0));
            // The base stays positive because a negative one has no real power for a fractional
            // exponent. With the base from 0.01 to 100 and the exponent below 10 in size, results
            // lie between 1E-20 and 1E20.
            base.push_back(draw(-2, 1, false));
            power.push_back(draw(-3, 0, sign(rng) != 0));
        }
    }
};

const Operands& Data()
{
    // Built at the first call and then shared by both sides. The benchmarks fetch it before their
    // loop, so drawing the operands isn't timed.
    static const Operands data;
    return data;
}

// The operation is a template argument, so the compiler can call it directly instead of through a
// run-time pointer.
template <void (*Op)(BcdExtended*, const BcdExtended*)>
void OursBinary(benchmark::State& state)
{
    const Operands& d = Data();
    unsigned i = 0;
    for (auto _ : state) {
        // Op leaves its result in the first operand, so each pass needs a fresh copy; the copying
        // is part of the measured time.
        BcdExtended a = d.a[i % kOperands].ours;
        Op(&a, &d.b[i % kOperands].ours);
        benchmark::DoNotOptimize(a);
        ++i;
    }
}

template <BID_UINT128 (*Op)(BID_UINT128, BID_UINT128)>
void Dec128Binary(benchmark::State& state)
{
    const Operands& d = Data();
    unsigned i = 0;
    for (auto _ : state) {
        BID_UINT128 r = Op(d.a[i % kOperands].dec128, d.b[i % kOperands].dec128);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}

// A function routine on one operand set, and decimal128's function on the same.
template <void (*Routine)(BcdExtended*), std::vector<Operand> Operands::*Set>
void OursFunction(benchmark::State& state)
{
    // Set is a pointer to member that picks the vector, so both sides of a pair name the same
    // operand set at registration.
    const std::vector<Operand>& set = Data().*Set;
    unsigned i = 0;
    for (auto _ : state) {
        BcdExtended a = set[i % kOperands].ours;
        Routine(&a);
        benchmark::DoNotOptimize(a);
        ++i;
    }
}

template <BID_UINT128 (*Function)(BID_UINT128), std::vector<Operand> Operands::*Set>
void Dec128Function(benchmark::State& state)
{
    const std::vector<Operand>& set = Data().*Set;
    unsigned i = 0;
    for (auto _ : state) {
        BID_UINT128 r = Function(set[i % kOperands].dec128);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}

void OursPower(benchmark::State& state)
{
    // The two operands come from the sets base and power, not a and b, which is why OursBinary
    // can't serve here.
    const Operands& d = Data();
    unsigned i = 0;
    for (auto _ : state) {
        BcdExtended a = d.base[i % kOperands].ours;
        RomPower(&a, &d.power[i % kOperands].ours);
        benchmark::DoNotOptimize(a);
        ++i;
    }
}

void Dec128Power(benchmark::State& state)
{
    const Operands& d = Data();
    unsigned i = 0;
    for (auto _ : state) {
        BID_UINT128 r = bid128_pow(d.base[i % kOperands].dec128, d.power[i % kOperands].dec128);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}

// Fixes the second argument, so that the routine fits the one-operand template.
void SineInRadians(BcdExtended* a) { RomSin(a, 1); }
// The wrappers give the library's functions exactly the type the templates ask for, whatever
// macros and linkage their declarations use.
BID_UINT128 Sqrt128(BID_UINT128 x) { return bid128_sqrt(x); }
BID_UINT128 Log128(BID_UINT128 x) { return bid128_log(x); }
BID_UINT128 Exp128(BID_UINT128 x) { return bid128_exp(x); }
BID_UINT128 Sin128(BID_UINT128 x) { return bid128_sin(x); }
BID_UINT128 Atan128(BID_UINT128 x) { return bid128_atan(x); }
BID_UINT128 Sinh128(BID_UINT128 x) { return bid128_sinh(x); }

// RomMultiply and RomDivide go into OursBinary as they are; RomAdd gets the required type through
// this wrapper.
void RomAddConst(BcdExtended* a, const BcdExtended* b) { RomAdd(a, b); }
BID_UINT128 Add128(BID_UINT128 x, BID_UINT128 y) { return bid128_add(x, y); }
BID_UINT128 Mul128(BID_UINT128 x, BID_UINT128 y) { return bid128_mul(x, y); }
BID_UINT128 Div128(BID_UINT128 x, BID_UINT128 y) { return bid128_div(x, y); }

// The part of the name after the slash is the key that main lists for the ratios, so the two have
// to agree.
BENCHMARK(OursBinary<RomAddConst>)->Name("ours/add");
BENCHMARK(Dec128Binary<Add128>)->Name("decimal128/add");
BENCHMARK(OursBinary<RomMultiply>)->Name("ours/multiply");
BENCHMARK(Dec128Binary<Mul128>)->Name("decimal128/multiply");
BENCHMARK(OursBinary<RomDivide>)->Name("ours/divide");
BENCHMARK(Dec128Binary<Div128>)->Name("decimal128/divide");
BENCHMARK(OursFunction<RomSqrt, &Operands::positive>)->Name("ours/sqrt");
BENCHMARK(Dec128Function<Sqrt128, &Operands::positive>)->Name("decimal128/sqrt");
BENCHMARK(OursFunction<RomLn, &Operands::positive>)->Name("ours/log");
BENCHMARK(Dec128Function<Log128, &Operands::positive>)->Name("decimal128/log");
BENCHMARK(OursFunction<RomExp, &Operands::moderate>)->Name("ours/exp");
BENCHMARK(Dec128Function<Exp128, &Operands::moderate>)->Name("decimal128/exp");
BENCHMARK(OursPower)->Name("ours/pow");
BENCHMARK(Dec128Power)->Name("decimal128/pow");
BENCHMARK(OursFunction<SineInRadians, &Operands::moderate>)->Name("ours/sin");
BENCHMARK(Dec128Function<Sin128, &Operands::moderate>)->Name("decimal128/sin");
// The arc tangent is defined for every real number, so the signed set a will do.
BENCHMARK(OursFunction<RomAtanGrads, &Operands::a>)->Name("ours/atan");
BENCHMARK(Dec128Function<Atan128, &Operands::a>)->Name("decimal128/atan");
BENCHMARK(OursFunction<RomSinh, &Operands::small>)->Name("ours/sinh");
BENCHMARK(Dec128Function<Sinh128, &Operands::small>)->Name("decimal128/sinh");

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, "operation",
                         {"add", "multiply", "divide", "sqrt", "log", "exp", "pow", "sin", "atan", "sinh"});
}
