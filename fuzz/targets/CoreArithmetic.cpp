// The core's multiplication, division and square root of ordinary operands,
// each run in the binary form the core uses and in the digit-by-digit register
// form: the two must agree byte for byte. The operands are made of decimal
// digits (each nibble taken modulo 10) behind a first digit that is not 0,
// with any exponent from -999 to 999 and either sign.
#include <cstring>

#include "calcsys/numbers/kernels/DecimalCore.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/DecimalCoreReference.h"

namespace core_arithmetic {

namespace {
using namespace decimal_register;

BcdExtended Operand(KesFuzzInput& input)
{
    u128 r = 0;
    for (int k = 0; k < 24; k += 2) {
        const std::uint8_t byte = input.Byte();
        r |= u128((byte >> 4) % 10) << NibbleShift(k) | u128((byte & 0xF) % 10) << NibbleShift(k + 1);
    }
    r &= kMask96 >> 4;                              // nibble 0 clear
    if ((r >> NibbleShift(1)) == 0) r |= u128(1) << NibbleShift(1); // a first digit
    const std::uint16_t word = input.Word();
    BcdExtended v;
    StoreValue(&v, r, 1 + word % 1999, (word & 0x8000) != 0);
    return v;
}

bool Same(const BcdExtended& x, const BcdExtended& y)
{
    return std::memcmp(x.b, y.b, sizeof x.b) == 0;
}
} // namespace

KES_FUZZ_TARGET(CoreArithmetic)
{
    KesFuzzInput input(data, size);
    const unsigned operation = input.Byte() % 3;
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
