// 10^x, 10^x - 1, e^x, x^y, sinh, cosh and tanh, and log10, ln, the arc
// tangent, arc sine and arc cosine, as the routines run them (register steps,
// one store) against their packed forms with the digit loops on the register;
// the sine, cosine and tangent of each such argument in the unit of the next
// byte against their earlier form; the sum step against the register's
// digit-by-digit sum and
// the halving step against the packed division. The two must agree byte for
// byte. Arguments are made of decimal digits (each nibble taken modulo 10)
// behind a first digit that is not 0, with an exponent near the routines'
// range or anywhere, either sign; they may also be zero forms, marked or not
// normalised.
#include <cstring>

#include "calcsys/numbers/kernels/ExponentialSteps.h"
#include "calcsys/numbers/kernels/FunctionRoutines.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzDigits.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/ExponentialReference.h"
#include "tests/support/LogArcReference.h"
#include "tests/support/TrigReference.h"

namespace exponentials {

namespace {
using namespace function_support;

// A normal value: by the word, an exponent from -30 to 4 or any.
BcdExtended Argument(KesFuzzInput& input)
{
    const u128 r = FuzzNormalisedRegister(input);
    const std::uint16_t word = input.Word();
    const int e = (word & 0x4000) != 0 ? static_cast<int>(word % 1999) - 999 : static_cast<int>(word % 35) - 30;
    BcdExtended v;
    StoreValue(&v, r, 1000 + e, (word & 0x8000) != 0);
    return v;
}

// An argument, or by the next byte one of the odd forms made from it.
BcdExtended OddArgument(KesFuzzInput& input)
{
    BcdExtended v = Argument(input);
    const Form f = LoadForm(&v);
    switch (input.Byte() % 10) {
    case 0: return BcdExtended{};
    case 1: v.b[0] = kMarkOverflow; break;
    case 2: StoreErrorForm(&v, 16); break;
    case 3: StoreForm(&v, f.r >> (4 * (1 + input.Byte() % 23)), f.w); break; // digit 1 is 0
    default: break;
    }
    return v;
}

bool Same(const BcdExtended& x, const BcdExtended& y)
{
    return std::memcmp(x.b, y.b, sizeof x.b) == 0;
}

// a + b and a / 2 as steps, stored, against the register's digit-by-digit sum
// and the packed division.
bool StepsAgree(const BcdExtended& a, const BcdExtended& b)
{
    using namespace exponential_reference;
    return Same(StepSum(a, b), ReferenceSum(a, b)) && Same(StepHalf(a), PackedHalf(a));
}

// The sine, cosine and tangent of x in the unit against their earlier form.
bool TrigAgree(const BcdExtended& x, int unit)
{
    using Routine = void (*)(BcdExtended*, int);
    const Routine fast[] = {RomSin, RomCos, RomTan};
    const Routine slow[] = {trig_reference::Sin, trig_reference::Cos, trig_reference::Tan};
    for (int i = 0; i < 3; ++i) {
        BcdExtended f = x, s = x;
        fast[i](&f, unit);
        slow[i](&s, unit);
        if (!Same(f, s)) return false;
    }
    return true;
}
} // namespace

KES_FUZZ_TARGET(Exponentials)
{
    KesFuzzInput input(data, size);
    // 0-5 the exponential routines, 6 x^y, 7 the sum and halving steps, 8-12
    // the logarithms and the arc functions.
    const unsigned routine = input.Byte() % 13;
    if (routine == 7) {
        const BcdExtended a = OddArgument(input), b = OddArgument(input);
        KES_FUZZ_CHECK(StepsAgree(a, b));
        return 0;
    }
    const BcdExtended x = OddArgument(input);
    BcdExtended fast = x, slow = x;
    if (routine >= 8) {
        const log_arc_reference::Routine& r = log_arc_reference::kRoutines[routine - 8];
        r.fast(&fast);
        r.reference(&slow);
    } else if (routine == 6) {
        const BcdExtended y = OddArgument(input);
        RomPower(&fast, &y);
        exponential_reference::Power(&slow, &y);
    } else {
        exponential_reference::kRoutines[routine].fast(&fast);
        exponential_reference::kRoutines[routine].reference(&slow);
    }
    KES_FUZZ_CHECK(Same(fast, slow));
    KES_FUZZ_CHECK(TrigAgree(x, input.Byte() % 3));
    return 0;
}

}  // namespace exponentials
