// The core's multiplication, division and square root of ordinary operands,
// each run in the binary form the core uses and in the digit-by-digit register
// form: the two must agree byte for byte. The operands are made of decimal
// digits (each nibble taken modulo 10) behind a first digit that is not 0,
// with any exponent from -999 to 999 and either sign. A fourth operation runs
// multiplication, division, square root and rounding as steps on the decoded
// register, stored once, against the packed sequence, on operands that may
// also be zero forms, marked or not normalised. A fifth takes any two 12-byte
// parts through the complex kernels' modulus on register steps and through
// the same formula with every step a kernel run through its stub; a sixth
// takes the sine's reduction remainder on the register against the packed
// clean subtraction.
#include <cstring>

#include "calcsys/numbers/kernels/DecimalCore.h"
#include "calcsys/numbers/kernels/ExtendedKernels.h"
#include "calcsys/numbers/kernels/RegisterSteps.h"
#include "calcsys/numbers/kernels/RomStubs.h"
#include "calcsys/numbers/kernels/TrigSteps.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzDigits.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/DecimalCoreReference.h"

namespace core_arithmetic {

namespace {
using namespace decimal_register;

BcdExtended Operand(KesFuzzInput& input)
{
    const u128 r = FuzzNormalisedRegister(input);
    const std::uint16_t word = input.Word();
    BcdExtended v;
    StoreValue(&v, r, 1 + word % 1999, (word & 0x8000) != 0);
    return v;
}

// An operand, or by the next byte one of the odd forms made from it.
BcdExtended OddOperand(KesFuzzInput& input)
{
    BcdExtended v = Operand(input);
    const Form f = LoadForm(&v);
    switch (input.Byte() % 8) {
    case 0: return BcdExtended{};
    case 1: v.b[0] = kMarkOverflow; break;
    case 2: v.b[0] = kMarkDivideByZero; break;
    case 3: StoreForm(&v, f.r >> (4 * (1 + input.Byte() % 23)), f.w); break; // digit 1 is 0
    case 4: SetExponentWord(v, 0x5000); break;
    default: break;
    }
    return v;
}

// (a x b) / b, its root, rounded to digit n: packed and as register steps.
bool ChainsAgree(const BcdExtended& a, const BcdExtended& b, unsigned n)
{
    BcdExtended packed = a;
    RomMultiply(&packed, &b);
    RomDivide(&packed, &b);
    RomSqrt(&packed);
    const bool unmarked = (packed.b[0] & 0xF0) == 0;
    if (unmarked) RomRoundDigits(&packed, static_cast<std::uint16_t>(n));
    Value va{}, vb{}, v{};
    const bool an = Decode(&a, va), bn = Decode(&b, vb);
    bool nonZero = an && bn && MultiplyStep(va, vb, v);
    nonZero = QuotientValue(nonZero, v, bn, vb, v) && SqrtStep(v, v);
    if (unmarked) nonZero = nonZero && RoundDigitsStep(v, n, 5, v);
    BcdExtended chained;
    StoreStep(&chained, nonZero, v);
    return std::memcmp(chained.b, packed.b, sizeof packed.b) == 0;
}

bool Same(const BcdExtended& x, const BcdExtended& y)
{
    return std::memcmp(x.b, y.b, sizeof x.b) == 0;
}

// Twelve bytes as they come: any part, errors and odd digits included.
BcdUnpacked RawPart(KesFuzzInput& input)
{
    BcdUnpacked w{};
    for (std::uint8_t& b : w.b) b = input.Byte();
    return w;
}

// The modulus of two parts on register steps and with the kernels' steps.
bool ModuliAgree(const BcdUnpacked& re, const BcdUnpacked& im)
{
    BcdUnpacked steps[2] = {re, im}, packed[2] = {re, im};
    const std::uint16_t stepsStatus = ComplexAbsExt(steps);
    SetRomStubsInterpreted(true); // no code image: every entry runs natively through its stub
    const std::uint16_t packedStatus = ComplexAbsExt(packed);
    SetRomStubsInterpreted(false);
    return stepsStatus == packedStatus && std::memcmp(steps, packed, sizeof steps) == 0;
}

// |x| less the turns (fifteen digits, as the reduction forms them) on the
// register and by the packed clean subtraction.
bool RemaindersAgree(const BcdExtended& x, const BcdExtended& turns)
{
    Value vx{}, vt{}, steps{};
    if (!Decode(&x, vx) || (vx.r >> 92) != 0 || vx.neg) return true; // the reduction's x: positive, unmarked
    bool turnsNonZero = Decode(&turns, vt) && (vt.r >> 92) == 0;
    if (turnsNonZero) turnsNonZero = Round15Step(vt, vt);
    if (turnsNonZero && (vt.r >> 92) != 0) return true; // rounded past the range: the packed road
    bool negative = false;
    const bool nonZero = trig_steps::RemainderAfterTurns(vx, turnsNonZero, vt, steps, negative);
    BcdExtended r, t;
    StoreStep(&r, true, vx); // as the routine holds |x|: read in place
    StoreStep(&t, turnsNonZero, vt);
    RomSubtractClean(&r, &t);
    const bool packedNegative = ExponentWord(r) >= 0x5000;
    if (packedNegative) RomAbsWord(r.b + kExtendedWordOffset);
    BcdExtended stored;
    StoreStep(&stored, nonZero, steps);
    return negative == packedNegative && Same(stored, r);
}
} // namespace

KES_FUZZ_TARGET(CoreArithmetic)
{
    KesFuzzInput input(data, size);
    const unsigned operation = input.Byte() % 6;
    if (operation == 4) {
        const BcdUnpacked re = RawPart(input), im = RawPart(input);
        KES_FUZZ_CHECK(ModuliAgree(re, im));
        return 0;
    }
    if (operation == 5) {
        const BcdExtended x = OddOperand(input), turns = Operand(input);
        KES_FUZZ_CHECK(RemaindersAgree(x, turns));
        return 0;
    }
    if (operation == 3) {
        const BcdExtended a = OddOperand(input), b = OddOperand(input);
        KES_FUZZ_CHECK(ChainsAgree(a, b, input.Byte() % 25));
        return 0;
    }
    const BcdExtended a = Operand(input), b = Operand(input);
    BcdExtended fast = a, slow = a;
    switch (operation) {
    case 0:
        RomMultiply(&fast, &b);
        decimal_core_reference::Multiply(&slow, &b);
        break;
    case 1:
        RomDivide(&fast, &b);
        decimal_core_reference::Divide(&slow, &b);
        break;
    default:
        RomAbsWord(fast.b + kExtendedWordOffset);
        slow = fast;
        RomSqrt(&fast);
        decimal_core_reference::Sqrt(&slow);
        break;
    }
    KES_FUZZ_CHECK(Same(fast, slow));
    return 0;
}

}  // namespace core_arithmetic
