// Times the complex multiply, divide, square root, ln and abs on 15-digit
// operands (value cells, through the real operations and the extended
// fall-backs) against the same textbook formulas on the decimal128
// library, and prints the time ratio per operation. Speed only: the results
// differ by design (fifteen digits against thirty-four, exact fractions,
// overflow-free moduli).
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Dec128Support.h"

#include "calcsys/numbers/ComplexOps.h"
#include "calcsys/numbers/NumberText.h"

namespace {

// The operand vectors hold exactly this many entries and the timing loops index them with i %
// kOperands, so iteration 256 starts again at entry 0. Since 256 divides the range of unsigned,
// the cycle stays even when the counter wraps.
constexpr int kOperands = 256;

struct Dec128Pair {
    BID_UINT128 re, im;
};

// Both members are parsed from the same strings, so the two sides of a ratio work on the same
// numbers.
struct Operand {
    complex_bcd ours;
    Dec128Pair dec128;
};

// Both parts: fifteen random digits (first 1-9), exponent -5 to 5, random sign.
Operand MakeOperand(std::mt19937& rng)
{
    // The first digit is never 0, so no part is zero: the divisor in a division and the argument
    // of a logarithm cannot vanish.
    std::uniform_int_distribution<int> digit(0, 9), first(1, 9), exponent(-5, 5), sign(0, 1);
    auto part = [&] {
        // Sign 1, first digit 3, fourteen more digits and exponent -2 give, for example,
        // "-3.14159265358979E-2".
        std::string s = sign(rng) ? "-" : "";
        s += static_cast<char>('0' + first(rng));
        s += '.';
        for (int i = 1; i < 15; ++i) s += static_cast<char>('0' + digit(rng));
        return s + "E" + std::to_string(exponent(rng));
    };
    Operand o{};
    const std::string re = part(), im = part();
    TextToValue(re.c_str(), &o.ours.re);
    TextToValue(im.c_str(), &o.ours.im);
    o.dec128 = {FromText(re), FromText(im)};
    return o;
}

struct Operands {
    std::vector<Operand> z, w;
    Operands()
    {
        // The fixed seed makes a rerun of the same build time the same operands.
        std::mt19937 rng(20261215);
        for (int i = 0; i < kOperands; ++i) {
            z.push_back(MakeOperand(rng));
            w.push_back(MakeOperand(rng));
        }
    }
};

const Operands& Data()
{
    // Built on the first call; the benchmarks call Data() before their loops, so generating and
    // parsing operands is not timed.
    static const Operands data;
    return data;
}

// ---- the textbook formulas on decimal128
Dec128Pair Multiply128(const Dec128Pair& z, const Dec128Pair& w)
{
    return {bid128_sub(bid128_mul(z.re, w.re), bid128_mul(z.im, w.im)),
            bid128_add(bid128_mul(z.re, w.im), bid128_mul(z.im, w.re))};
}

Dec128Pair Divide128(const Dec128Pair& z, const Dec128Pair& w)
{
    // The squared modulus of w divides both parts: (1+2i)/(3+4i) has n = 25 and gives 11/25 = 0.44
    // and 2/25 = 0.08.
    const BID_UINT128 n = bid128_add(bid128_mul(w.re, w.re), bid128_mul(w.im, w.im));
    return {bid128_div(bid128_add(bid128_mul(z.re, w.re), bid128_mul(z.im, w.im)), n),
            bid128_div(bid128_sub(bid128_mul(z.im, w.re), bid128_mul(z.re, w.im)), n)};
}

BID_UINT128 Modulus128(const Dec128Pair& z)
{
    return bid128_sqrt(bid128_add(bid128_mul(z.re, z.re), bid128_mul(z.im, z.im)));
}

Dec128Pair Sqrt128(const Dec128Pair& z, const BID_UINT128& half)
{
    const BID_UINT128 m = Modulus128(z);
    // The modulus is at least |re|, so neither root gets a negative argument. For 3-4i, m is 5,
    // the roots are 2 and 1, and the sign of z.im makes the result 2-i.
    const BID_UINT128 re = bid128_sqrt(bid128_mul(bid128_add(m, z.re), half));
    BID_UINT128 im = bid128_sqrt(bid128_mul(bid128_sub(m, z.re), half));
    if (bid128_isSigned(z.im)) im = bid128_negate(im);
    return {re, im};
}

Dec128Pair Ln128(const Dec128Pair& z, const BID_UINT128& half)
{
    // Halving the logarithm of the squared modulus saves a square root: 3+4i gives ln(25)/2 = ln
    // 5. The imaginary part is the angle from atan2.
    const BID_UINT128 squares = bid128_add(bid128_mul(z.re, z.re), bid128_mul(z.im, z.im));
    return {bid128_mul(bid128_log(squares), half), bid128_atan2(z.im, z.re)};
}

// Takes its zero as a parameter to fit the signature Dec128Unary expects.
Dec128Pair Abs128(const Dec128Pair& z, const BID_UINT128& zero) { return {Modulus128(z), zero}; }

// ---- the benchmarks
template <complex_bcd* (*Op)(const complex_bcd*, const complex_bcd*, complex_bcd*)>
void OursBinary(benchmark::State& state)
{
    const Operands& d = Data();
    unsigned i = 0;
    for (auto _ : state) {
        complex_bcd r;
        Op(&d.z[i % kOperands].ours, &d.w[i % kOperands].ours, &r);
        // Keeps the compiler from dropping a calculation whose result is otherwise unused.
        benchmark::DoNotOptimize(r);
        ++i;
    }
}

template <complex_bcd* (*Op)(const complex_bcd*, complex_bcd*)>
void OursUnary(benchmark::State& state)
{
    const Operands& d = Data();
    unsigned i = 0;
    for (auto _ : state) {
        complex_bcd r;
        Op(&d.z[i % kOperands].ours, &r);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}

template <Dec128Pair (*Op)(const Dec128Pair&, const Dec128Pair&)>
void Dec128Binary(benchmark::State& state)
{
    const Operands& d = Data();
    unsigned i = 0;
    for (auto _ : state) {
        Dec128Pair r = Op(d.z[i % kOperands].dec128, d.w[i % kOperands].dec128);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}

// The unary formulas take one constant (one half, or zero for abs).
template <Dec128Pair (*Op)(const Dec128Pair&, const BID_UINT128&)>
void Dec128Unary(benchmark::State& state, const char* constant)
{
    const Operands& d = Data();
    // Parsed once ahead of the loop, so the text conversion stays out of the measured time.
    const BID_UINT128 k = FromText(constant);
    unsigned i = 0;
    for (auto _ : state) {
        Dec128Pair r = Op(d.z[i % kOperands].dec128, k);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}

// These wrappers bind the constant, leaving the single State parameter that BENCHMARK calls with.
void Dec128Sqrt(benchmark::State& state) { Dec128Unary<Sqrt128>(state, "0.5"); }
void Dec128Ln(benchmark::State& state) { Dec128Unary<Ln128>(state, "0.5"); }
void Dec128Abs(benchmark::State& state) { Dec128Unary<Abs128>(state, "0"); }

// Each operation is registered under both prefixes, and the part after the slash is spelled as in
// the list main passes to RunWithRatios.
BENCHMARK(OursBinary<ComplexMultiply>)->Name("ours/multiply");
BENCHMARK(Dec128Binary<Multiply128>)->Name("decimal128/multiply");
BENCHMARK(OursBinary<ComplexDivide>)->Name("ours/divide");
BENCHMARK(Dec128Binary<Divide128>)->Name("decimal128/divide");
BENCHMARK(OursUnary<ComplexSqrt>)->Name("ours/sqrt");
BENCHMARK(Dec128Sqrt)->Name("decimal128/sqrt");
BENCHMARK(OursUnary<ComplexLn>)->Name("ours/ln");
BENCHMARK(Dec128Ln)->Name("decimal128/ln");
BENCHMARK(OursUnary<ComplexAbs>)->Name("ours/abs");
BENCHMARK(Dec128Abs)->Name("decimal128/abs");

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, "complex",
                         {"multiply", "divide", "sqrt", "ln", "abs"});
}
