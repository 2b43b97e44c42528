// Logarithms, exponentials and powers of the kernel routines.
//
// log10 splits its mantissa m into factors (1 + 10^-k)^q_k by pseudo-division
// and adds up q_k log10(1 + 10^-k) from table L; 10^f splits f into those table
// entries and multiplies the factors back together. Both work on the mantissa
// registers, so the digits that fall off at each step are those of the
// routines'; the steps between them use the decimal core.
#include "calcsys/numbers/kernels/FunctionRoutines.h"

#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/kernels/ExponentialSteps.h"
#include "calcsys/numbers/kernels/FactorProduct.h"
#include "calcsys/numbers/kernels/FunctionSupport.h"
#include "calcsys/numbers/kernels/PseudoDivision.h"

using namespace function_support;

namespace {

// log10(1 + z/y) from pseudo-division that starts k0 places down.
void LogFrom(u128 y, u128 z, int k0, BcdExtended* out)
{
    StoreLowered(out, TableSum(pseudo_division::LogDigits(y, z, k0), k0, kLogTable), k0);
}

void DivideByLog10E(BcdExtended* a)
{
    if (IsOrdinaryNonZero(a)) RomDivide(a, &kExtLog10E);
}

// 10^x for |x| = n + f below 1000: f split against table L into digits and
// the factors multiplied back as P - 1 (so that a small result keeps its
// digits), the register pm1 with its units in nibble 0 lying count places
// lower. False for |x| of 1000 or more.
struct PowerParts {
    unsigned n;
    u128 pm1;
    int count;
};

bool SplitPower(const Value& x, PowerParts& p)
{
    const int e = x.mag - 1000;
    if (e >= 3) return false;
    u128 f;
    int k0;
    p.n = 0;
    if (e >= 0) {
        for (int k = 1; k <= e + 1; ++k) p.n = p.n * 10 + static_cast<unsigned>((x.r >> NibbleShift(k)) & 0xF);
        f = (x.r << (4 * (e + 1))) & (kMask96 >> 4); // the fraction, nibble 0 cleared
        k0 = p.count = 0;
    } else {
        f = x.r;
        p.count = -1 - e;
        k0 = p.count < 23 ? p.count : 23;
    }
    p.pm1 = factor_product::MultiplyBack(SplitDigits(f, k0, kLogTable), k0);
    return true;
}

// 10^f = 1 + (P - 1) as the core's addition forms it: P - 1, stored lowered
// by count places, is shifted right to the exponent of 1, every digit below
// the register falling off. While nibble 1 of the shifted register is below 9
// no carry arises and the sum is the plain one; a P - 1 of 9 or more, which no
// split of a decimal fraction forms, takes the whole sum step.
Value PowerOfFraction(const PowerParts& p)
{
    const u128 below = ShiftRight(p.pm1, 1 + p.count);
    if ((below >> NibbleShift(1)) < 9) return Value{kRegisterOne + below, 1000, false, 0x1000};
    Value pm1{}, v = kOneValue;
    const bool pm1NonZero = NormalisedValue(p.pm1, 999 - p.count, false, pm1); // as StoreLowered stores it
    AddStep(pm1NonZero, pm1, true, kOneValue, v);
    return v;
}

// 10^x for an unmarked non-zero x: false for zero. 10^n 10^f, or 1 over it
// for a negative x.
bool Pow10Step(const Value& x, Value& out)
{
    PowerParts p;
    if (!SplitPower(x, p)) return !x.neg && OverflowValue(false, out);
    Value power{};
    ScaleStep(PowerOfFraction(p), static_cast<int>(p.n), power); // 10^f is at least 1: never zero
    if (!x.neg) {
        out = power;
        return true;
    }
    return !IsMarked(power) && DivideStep(kOneValue, power, out);
}

// One for zero; a marked operand stays. False when the routine is done.
bool ReadPowerOperand(BcdExtended* a, Value& v)
{
    if (!ReadInPlace(a, v)) {
        *a = kExtOne;
        return false;
    }
    return !IsMarked(v);
}

// log10 e as the core reads kExtLog10E.
constexpr Value kLog10EValue{DecimalsRegister(kLog10EDigits), 999, false, 0x0999};
// The error code of e^x for an x too large for 10^(x log10 e) to be formed.
constexpr std::uint16_t kExpTooLarge = kErrDomain;

} // namespace

namespace log_exp_routines {

// log10((y + z) / y) for registers with the units in nibble 1, as the
// routines read back its stored value (false for zero); z is moved up past its
// leading zeros first, so that a small difference keeps its digits.
bool LogOfRatioValue(u128 y, u128 z, Value& out)
{
    if (z == 0) return false;
    const int k0 = z < kRegisterTen ? LeadingZeroNibbles(z) - 1 : 0;
    return NormalisedValue(TableSum(pseudo_division::LogDigits(y, z << (4 * k0), k0), k0, kLogTable), 999 - k0,
                           false, out); // as StoreLowered stores it
}

// log10 of an unmarked non-zero x on the register (RomLog): the fraction's
// logarithm and the whole exponent added as the packed addition adds them.
// False for zero.
bool LogStep(const Value& v, Value& out)
{
    const int e = v.mag - 1000;
    Value s{}, whole{};
    if (e >= 0) {
        const bool sNonZero = LogOfRatioValue(kRegisterOne, BcdSub(v.r, kRegisterOne), s);
        const bool wholeNonZero = e != 0 && NormalisedValue(BinToBcd16(static_cast<u64>(e)), 1022, false, whole);
        return AddStep(sNonZero, s, wholeNonZero, whole, out); // as StoreInteger stores e
    }
    // log10 x = (e + 1) - log10(10/m)
    const bool sNonZero = LogOfRatioValue(v.r, BcdSub(kRegisterTen, v.r), s);
    if (sNonZero) s = WithSign(s, true);
    if (e + 1 == 0) {
        out = s;
        return sNonZero;
    }
    NormalisedValue(BinToBcd16(static_cast<u64>(-(e + 1))), 1022, true, whole);
    return AddStep(sNonZero, s, true, whole, out);
}

} // namespace log_exp_routines

void RomLog(BcdExtended* a)
{
    Value v;
    if (!ReadInPlace(a, v)) {
        StoreOverflow(a, true);
        return;
    }
    if (IsMarked(v)) return;
    Value out{};
    StoreStep(a, log_exp_routines::LogStep(v, out), out);
}

void RomLn(BcdExtended* a)
{
    Value v;
    if (!ReadInPlace(a, v)) {
        StoreOverflow(a, true);
        return;
    }
    if (IsMarked(v)) return;
    Value logarithm{}, out{};
    const bool nonZero = log_exp_routines::LogStep(v, logarithm);
    if (!nonZero || IsMarked(logarithm)) {
        StoreStep(a, nonZero, logarithm);
        return;
    }
    StoreStep(a, DivideStep(logarithm, kLog10EValue, out), out);
}

void RomLogOnePlus(BcdExtended* a)
{
    Value v;
    if (!ReadInPlace(a, v) || IsMarked(v)) return;
    // From 9 on, the factors pass 10 and the difference needs a tens digit
    // the register does not have: such x go through 1 + x, as x of 10 and
    // above and x from -1 to -0.1 do.
    const bool aboveNine = !v.neg && v.mag == 1000 && v.r > 9 * kRegisterOne;
    if ((!v.neg && v.mag >= 1001) || (v.neg && v.mag >= 999) || aboveNine) {
        RomAdd(a, &kExtOne);
        RomLog(a);
        return;
    }
    if (!v.neg) {
        LogFrom(kRegisterOne, v.r, 1000 - v.mag, a);
        return;
    }
    // -0.1 < x < 0: log10(1 + x) = -log10(1 / (1 + x)), the factors starting
    // at 1 + x and covering |x|.
    BcdExtended onePlus = kExtOne;
    RomAdd(&onePlus, a);
    Value y = kOneValue; // 1 + x is not zero
    Decode(&onePlus, y);
    LogFrom(y.r, v.r, y.mag - v.mag, a);
    Negate(a);
}

void RomLnOnePlus(BcdExtended* a)
{
    RomLogOnePlus(a);
    DivideByLog10E(a);
}

void RomPow10(BcdExtended* a)
{
    Value v;
    if (!ReadPowerOperand(a, v)) return;
    Value out{};
    StoreStep(a, Pow10Step(v, out), out);
}

void RomPow10MinusOne(BcdExtended* a)
{
    Value v;
    if (!ReadInPlace(a, v) || IsMarked(v)) return;
    if (v.mag >= 1000) {
        RomPow10(a);
        if (!IsMarked(a)) {
            BcdExtended one = kExtOne;
            RomSubtract(a, &one);
        }
        return;
    }
    PowerParts p;
    SplitPower(v, p);
    StoreLowered(a, p.pm1, p.count);
    if (!v.neg) return;
    // 10^-f - 1 = -(10^f - 1) / 10^f: a small negative x keeps its digits.
    Value pm1{}, out{};
    const bool nonZero = Decode(a, pm1) && DivideStep(pm1, PowerOfFraction(p), out);
    StoreStep(a, nonZero, out);
    Negate(a);
}

bool decimal_register::ExpStep(const Value& x, Value& out)
{
    Value t{};
    if (!MultiplyStep(x, kLog10EValue, t)) {
        out = kOneValue;
        return true;
    }
    if (!IsMarked(t)) return Pow10Step(t, out);
    if (t.neg) return false;
    // An argument too large: the error form, as the core reads it back.
    out = Value{u128(kMarkError >> 4) << NibbleShift(0), WordToInt(kExpTooLarge), false, kExpTooLarge};
    return true;
}

void RomExp(BcdExtended* a)
{
    Value v;
    if (!ReadInPlace(a, v) || IsMarked(v)) {
        if (IsZeroValue(a)) *a = kExtOne;
        return;
    }
    Value out{};
    StoreStep(a, ExpStep(v, out), out);
}

bool decimal_register::StartPower(BcdExtended* a, const BcdExtended* b, PowerStart& s)
{
    Value x{};
    s = PowerStart{{}, false, 0};
    const bool xNonZero = ReadInPlace(a, x);
    if (xNonZero && IsMarked(x)) return false;
    s.yNonZero = Decode(b, s.y);
    if (s.yNonZero && IsMarked(s.y)) {
        *a = *b;
        return false;
    }
    if (!xNonZero || !x.neg) return true;
    // A negative base needs an integer exponent; an odd one makes the result
    // negative.
    const int ey = s.y.mag - 1000;
    const bool integer = s.yNonZero && ey >= 0 && (ey > 22 || (s.y.r & ((u128(1) << (4 * (22 - ey))) - 1)) == 0);
    if (!integer) {
        StoreDomainMark(a);
        return false;
    }
    if (ey <= 22 && ((s.y.r >> NibbleShift(ey + 1)) & 1) != 0) s.sign = 0x5000;
    *a = Magnitude(x);
    return true;
}

void RomPower(BcdExtended* a, const BcdExtended* b)
{
    PowerStart start;
    if (!StartPower(a, b, start)) return;
    const Value& y = start.y;
    const bool yNonZero = start.yNonZero;
    const std::uint16_t sign = start.sign;
    RomLog(a);
    if (IsMarked(a)) return;
    if (IsZeroValue(a)) {
        *a = kExtOne;
        SetExponentWord(*a, static_cast<std::uint16_t>(0x1000 + sign));
        return;
    }
    Value logarithm{}, t{}, out{};
    if (!Decode(a, logarithm) || !yNonZero || !MultiplyStep(logarithm, y, t)) {
        *a = kExtOne;
        return;
    }
    if (IsMarked(t)) {
        StoreStep(a, !t.neg, t); // the overflow mark, or zero for a negative one
        return;
    }
    StoreStep(a, Pow10Step(t, out), out);
    if (sign != 0 && !IsZeroValue(a))
        SetExponentWord(*a, static_cast<std::uint16_t>(ExponentWord(*a) + sign));
}
