// Hyperbolic functions and their inverses of the kernel routines.
//
// sinh, cosh and tanh are built from e^|x| and e^-|x|, the inverse functions
// from ln and the square root. The four odd functions also have a short power
// series for |x| up to 1E-7, where the formulas would lose digits to
// cancellation; the kernel wrappers choose the entry.
#include "calcsys/numbers/kernels/FunctionRoutines.h"

#include "calcsys/numbers/kernels/ExponentialSteps.h"
#include "calcsys/numbers/kernels/FunctionSupport.h"

using namespace function_support;

namespace {

// e^|x| and, when it is an ordinary number, e^-|x| = 1 / e^|x|, on the
// register.
struct ExponentialPair {
    bool negative;
    Value up;   // e^|x|, when upNonZero
    Value down; // e^-|x|, when downNonZero
    bool upNonZero, downNonZero;
    bool special; // e^|x| marked (overflow, error form) or zero: no e^-|x|
};

// For x as read (zero: every field 0).
ExponentialPair MakePair(const Value& x)
{
    ExponentialPair p{x.neg, kOneValue, {}, true, false, false};
    if (x.mag != 0) p.upNonZero = ExpStep(WithSign(x, false), p.up);
    p.special = !p.upNonZero || IsMarked(p.up);
    if (!p.special) p.downNonZero = DivideStep(kOneValue, p.up, p.down);
    return p;
}

// e^|x| - e^-|x|, or its negative for a negative x.
bool SignedDifference(const ExponentialPair& p, Value& out)
{
    return AddStep(true, WithSign(p.up, p.negative), p.downNonZero, WithSign(p.down, !p.negative), out);
}

// e^|x| + e^-|x|.
bool Sum(const ExponentialPair& p, Value& out)
{
    return AddStep(true, p.up, p.downNonZero, p.down, out);
}

// The special e^|x| as stored: zero or a mark.
void StoreSpecial(BcdExtended* a, const ExponentialPair& p)
{
    StoreStep(a, p.upNonZero, p.up);
}

// x + a x^3 / b + c x^5 / d, the x^3 term first, each term multiplied by its
// numerator before it is divided by its denominator.
void Series(BcdExtended* a, int a3, unsigned b3, int a5, unsigned b5)
{
    Value v;
    if (!ReadHyperbolic(a, v)) return;
    const BcdExtended x = *a;
    BcdExtended square = x;
    RomMultiply(&square, &x);
    BcdExtended power = x;
    const int numerators[2] = {a3, a5};
    const unsigned denominators[2] = {b3, b5};
    for (int i = 0; i < 2; ++i) {
        RomMultiply(&power, &square);
        BcdExtended term, denominator;
        StoreInteger(&term, static_cast<u64>(numerators[i] < 0 ? -numerators[i] : numerators[i]), numerators[i] < 0);
        StoreInteger(&denominator, denominators[i], false);
        RomMultiply(&term, &power);
        RomDivide(&term, &denominator);
        RomAdd(a, &term);
    }
}

} // namespace

void RomSinh(BcdExtended* a)
{
    Value v;
    if (!ReadHyperbolic(a, v)) return;
    const ExponentialPair p = MakePair(v);
    if (p.special) {
        // An error form passes on; an overflow takes the sign of x.
        StoreSpecial(a, p);
        if (p.negative && a->b[0] == kMarkOverflow) SetExponentWord(*a, 0x6000);
        return;
    }
    Value difference{}, out{};
    const bool nonZero = SignedDifference(p, difference);
    StoreStep(a, nonZero && HalveStep(difference, out), out);
}

void RomCosh(BcdExtended* a)
{
    Value v;
    if (!ReadHyperbolic(a, v)) return;
    const ExponentialPair p = MakePair(v);
    if (p.special) {
        StoreSpecial(a, p);
        return;
    }
    Value sum{}, out{};
    StoreStep(a, Sum(p, sum) && HalveStep(sum, out), out);
}

void RomTanh(BcdExtended* a)
{
    Value v;
    if (!ReadHyperbolic(a, v)) return;
    const ExponentialPair p = MakePair(v);
    if (p.special) {
        *a = p.negative ? kExtMinusOne : kExtOne;
        return;
    }
    Value sum{}, difference{};
    const bool sumNonZero = Sum(p, sum);
    StoreQuotient(a, SignedDifference(p, difference), difference, sumNonZero, sum);
}

void RomAsinh(BcdExtended* a)
{
    Value v;
    if (!ReadHyperbolic(a, v)) return;
    // ln(|x| + sqrt(x^2 + 1)); from 1E25 on, ln 2|x|.
    const BcdExtended x = *a;
    BcdExtended root = v.neg ? Magnitude(v) : x;
    if (v.mag < 1025) {
        root = x;
        RomMultiply(&root, &x);
        RomAdd(&root, &kExtOne);
        RomSqrt(&root);
    }
    *a = v.neg ? Magnitude(v) : x;
    RomAdd(a, &root);
    const unsigned mark = a->b[0] >> 4;
    if (mark > 4) return;
    if (mark == 0) {
        RomLn(a);
        if ((a->b[0] >> 4) > 4) return;
    }
    const std::uint16_t w = ExponentWord(*a);
    if (v.neg && w != 0 && w < 0x5000) SetExponentWord(*a, static_cast<std::uint16_t>(w + 0x5000));
}

void RomAcosh(BcdExtended* a)
{
    Value v;
    if (!ReadHyperbolic(a, v)) return;
    // ln(x + sqrt((x - 1)(x + 1))); from 1E25 on, ln 2x.
    const BcdExtended x = *a;
    BcdExtended root = x;
    if (ExponentWord(x) < 0x1025) {
        BcdExtended plus = x;
        RomAdd(&plus, &kExtOne);
        RomAdd(&root, &kExtMinusOne);
        RomMultiply(&root, &plus);
        RomSqrt(&root);
    }
    RomAdd(a, &root);
    RomLn(a);
}

void RomAtanh(BcdExtended* a)
{
    Value v;
    if (!ReadHyperbolic(a, v)) return;
    // ln((1 + x) / (1 - x)) / 2
    BcdExtended below = kExtOne, x = *a;
    RomSubtract(&below, &x);
    RomAdd(a, &kExtOne);
    RomDivide(a, &below);
    RomLn(a);
    if (!IsMarked(a)) RomDivide(a, &kExtTwo);
}

void RomSinhSmall(BcdExtended* a)
{
    Series(a, 1, 6, 1, 120);
}

void RomTanhSmall(BcdExtended* a)
{
    Series(a, -1, 3, 2, 15);
}

void RomAsinhSmall(BcdExtended* a)
{
    Series(a, -1, 6, 3, 40);
}

void RomAtanhSmall(BcdExtended* a)
{
    Series(a, 1, 3, 1, 5);
}
