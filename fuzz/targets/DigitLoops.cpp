// The digit loops of the function routines: the digit split of a register
// against the logarithm and arc tangent tables, the digits of a loop whose
// subtrahend no longer changes, the multiply-back of the factors of 10^f, the
// vector rotation of the sine by the same kind of digits, the logarithm's
// pseudo-division, the arc tangent's turning back, the pseudo-multiplication
// against a table, the sine's sum 1 + (a / b)^2 from the turned vector, the
// number of quarter turns in an argument, and the conversions
// between BCD words and binary, each run in the fast form the kernels use and
// in the straightforward register form, on any digits and any start place.
// The two must agree byte for byte. The registers are made of decimal digits
// (each nibble taken modulo 10), as every operand of the routines is; the
// words of the conversion are any bytes.
#include "calcsys/numbers/kernels/FactorProduct.h"
#include "calcsys/numbers/kernels/FunctionSupport.h"
#include "calcsys/numbers/kernels/PseudoDivision.h"
#include "calcsys/numbers/kernels/TrigSteps.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzDigits.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/DigitLoopReference.h"

namespace digit_loops {

using namespace function_support;

// A turned coordinate normalised in binary as the register is, and the sine's
// sum from two of them as the core's steps and the packed adder form it.
void CheckQuotientSquare(factor_product::Limbs a, int aMag, factor_product::Limbs b, int bMag)
{
    using trig_steps::BinaryValue;
    BinaryValue ba{}, bb{};
    const decimal_register::NormResult aKind = trig_steps::Normalised(a, aMag, ba);
    Value ra{};
    const bool raNonZero = NormalisedValue(factor_product::ToRegister(a), aMag, false, ra);
    switch (aKind) {
    case decimal_register::NormResult::Number: {
        const Value fast = digit_loop_reference::ToValue(ba);
        KES_FUZZ_CHECK(raNonZero && fast.r == ra.r && fast.mag == ra.mag && fast.w == ra.w);
        break;
    }
    case decimal_register::NormResult::Zero: KES_FUZZ_CHECK(!raNonZero); break;
    case decimal_register::NormResult::Overflow: KES_FUZZ_CHECK(raNonZero && IsMarked(ra)); break;
    }
    if (aKind != decimal_register::NormResult::Number ||
        trig_steps::Normalised(b, bMag, bb) != decimal_register::NormResult::Number)
        return;
    Value s{}, ref{};
    if (!trig_steps::OnePlusQuotientSquared(ba, bb, s)) return;
    const bool refNonZero = digit_loop_reference::OnePlusQuotientSquared(
        factor_product::ToRegister(a), aMag, factor_product::ToRegister(b), bMag, ref);
    KES_FUZZ_CHECK(refNonZero && s.r == ref.r && s.mag == ref.mag && s.w == ref.w);
}

// The quarter turns in g = digits x 10^(mag - 1000) (its digit 1 leading
// once normalised) counted in binary as the steps and the packed rounding do.
void CheckQuarterTurns(u128 digits, int mag)
{
    Value g{};
    std::uint64_t n = 0;
    if (!NormalisedValue(digits & (kMask96 >> 4), mag, false, g) || !trig_steps::QuarterTurns(g, n)) return;
    KES_FUZZ_CHECK(n == digit_loop_reference::QuarterTurns(g));
}

KES_FUZZ_TARGET(DigitLoops)
{
    KesFuzzInput input(data, size);
    const unsigned loop = input.Byte() % 6;
    const int k0 = input.Byte() % 48;
    if (loop < 2) {
        const DigitTable& table = loop == 0 ? kLogTable : kArcTable;
        const u128 rest = FuzzDecimalRegister(input);
        KES_FUZZ_CHECK(SplitDigits(rest, k0, table) == digit_loop_reference::SplitDigits(rest, k0, table));
        return 0;
    }
    if (loop == 4) {
        // The register conversion's two words at once against one at a time.
        std::uint64_t w = 0;
        for (int i = 0; i < 8; ++i) w = w << 8 | input.Byte();
        KES_FUZZ_CHECK(BcdToBin8Pair(w) == ((std::uint64_t(BcdToBin8(static_cast<std::uint32_t>(w >> 32))) << 32) |
                                            BcdToBin8(static_cast<std::uint32_t>(w))));
        // And the lane conversion back to eight digits against one digit at a time.
        const auto v = static_cast<std::uint32_t>(w % 100000000U);
        KES_FUZZ_CHECK(BinToBcd8(v) == digit_loop_reference::BinToBcd8(v));
        return 0;
    }
    if (loop == 5) {
        const u128 y = FuzzDecimalRegister(input);
        const u128 z = FuzzDecimalRegister(input);
        KES_FUZZ_CHECK(pseudo_division::LogDigits(y, z, k0) == digit_loop_reference::LogDigits(y, z, k0));
        // And the operands the logarithm forms from a mantissa m (units in
        // nibble 1): 1 growing towards m, or m towards 10, the rest moved up
        // past its leading zeros (where the guessed runs of digits go).
        const u128 fraction = y & (kMask96 >> 4);
        const u128 m = fraction < kRegisterOne ? fraction | kRegisterOne : fraction;
        if (digit_loop_reference::LogStart start{}; digit_loop_reference::LogOperands(m, (k0 & 1) != 0, start))
            KES_FUZZ_CHECK(pseudo_division::LogDigits(start.y, start.z, start.k0) ==
                           digit_loop_reference::LogDigits(start.y, start.z, start.k0));
        KES_FUZZ_CHECK(pseudo_division::TurnBackDigits(z, k0) == digit_loop_reference::TurnBackDigits(z, k0));
        return 0;
    }
    if (loop == 3) {
        const u128 v = FuzzDecimalRegister(input);
        const u128 rest = FuzzDecimalRegister(input);
        const int from = k0 % 24;
        QuotientDigits fast{}, reference{};
        CountRemainingDigits(fast, from, v, rest);
        digit_loop_reference::CountRemainingDigits(reference, from, v, rest);
        KES_FUZZ_CHECK(fast == reference);
        return 0;
    }
    QuotientDigits q{};
    for (auto& d : q) d = static_cast<std::uint8_t>(input.Byte() % (kDigitStepLimit + 1));
    KES_FUZZ_CHECK(factor_product::MultiplyBack(q, k0) == digit_loop_reference::MultiplyBack(q, k0));
    factor_product::Limbs lx{}, ly{};
    factor_product::RotationLimbs(q, k0, lx, ly);
    u128 refX, refY;
    digit_loop_reference::Rotation(q, k0, refX, refY);
    KES_FUZZ_CHECK(factor_product::ToRegister(lx) == refX && factor_product::ToRegister(ly) == refY);
    const int yMag = 1001 - input.Byte() % 64;
    CheckQuotientSquare(lx, 1001, ly, yMag);
    CheckQuotientSquare(ly, yMag, lx, 1001);
    const int gMag = 1000 + input.Byte() % 16;
    CheckQuarterTurns(FuzzDecimalRegister(input), gMag);
    KES_FUZZ_CHECK(TableSum(q, k0, kLogTable) == digit_loop_reference::TableSum(q, k0, kLogTable));
    KES_FUZZ_CHECK(TableSum(q, k0, kArcTable) == digit_loop_reference::TableSum(q, k0, kArcTable));
    return 0;
}

}  // namespace digit_loops
