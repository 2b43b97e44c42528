// The core's multiplication, division and square root of ordinary operands,
// each run in the binary form the core uses and in the digit-by-digit register
// form: the two must agree byte for byte. The operands are made of decimal
// digits (each nibble taken modulo 10) behind a first digit that is not 0,
// with any exponent from -999 to 999 and either sign. A fourth operation runs
// multiplication, division, square root and rounding as steps on the decoded
// register, stored once, against the packed sequence, on operands that may
// also be zero forms, marked or not normalised.
#include <cstring>

#include "calcsys/numbers/kernels/DecimalCore.h"
#include "calcsys/numbers/kernels/RegisterSteps.h"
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
} // namespace

KES_FUZZ_TARGET(CoreArithmetic)
{
    KesFuzzInput input(data, size);
    const unsigned operation = input.Byte() % 4;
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
