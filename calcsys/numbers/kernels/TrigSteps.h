// Steps of the sine, cosine and tangent worked in binary where the routine
// would otherwise convert between the register and the packed form.
//
// The remainder of the reduction, |x| less the whole quarter turns, is the
// core's clean difference taken on the register: the turns negated and added
// with the clean zero rule, as the packed clean subtraction forms it, then
// split into its magnitude and sign.
//
// The number of quarter turns in an argument: the steps round it to twelve
// digits, divide by 100, store it and round it to an integer by the packed
// adder; for arguments below 10^13 grads that is one integer division here.
//
// The sine's and cosine's sum s = 1 + c^2, c the quotient of the turned
// vector's coordinates, worked in binary from the coordinates' limbs. The
// steps form c (23 quotient digits, truncated), its square (the product
// truncated to 23 digits) and the adder's sum (the smaller operand's digits
// shifted off, a carry shifting the sum right one digit) each between a
// conversion from and to the register; here the same integers are formed in
// binary and only s is converted. Private to the kernel sources.
#pragma once

#include "calcsys/numbers/kernels/DecimalRegister.h"
#include "calcsys/numbers/kernels/FactorProduct.h"
#include "calcsys/numbers/kernels/RegisterSteps.h"

namespace trig_steps {

using decimal_register::kE6;
using decimal_register::kE8;
using decimal_register::NormResult;
using decimal_register::u128;
using decimal_register::u64;
using decimal_register::Value;
using factor_product::Binary;
using factor_product::kLimb;
using factor_product::kPowers10;
using factor_product::Limbs;

// The nearest whole number n of quarter turns to g grads (positive,
// unmarked), as the steps and the packed adder form it: g rounded at its
// thirteenth digit to twelve, over 100, plus one half, truncated. g from 10
// up to below 10^13 grads; false (n untouched) for any other g. Rounded to
// twelve digits, g / 100 + 1/2 is exact in the adder's 23 digits, so the
// integer is that of the exact sum.
inline bool QuarterTurns(const Value& g, u64& n)
{
    int e = g.mag - 1000;
    if ((g.r >> 92) != 0 || e < 1 || e > 12) return false;
    // Digits 1-12 as a binary number, rounded up by digit 13; a carry past
    // digit 1 leaves 1 and raises the exponent.
    const u64 words = decimal_register::BcdToBin8Pair(static_cast<u64>(g.r >> decimal_register::NibbleShift(12)) &
                                                      0xFFFFFFFFFFFFULL);
    u64 a = (words >> 32) * kE8 + (words & 0xFFFFFFFFULL);
    a += ((g.r >> decimal_register::NibbleShift(13)) & 0xF) >= 5 ? 1 : 0;
    if (a == kLimb) {
        a = kLimb / 10;
        ++e;
    }
    // g = a 10^(e - 11), so g / 100 = a / p.
    const u64 p = kPowers10[static_cast<std::size_t>(13 - e)];
    n = (a + p / 2) / p;
    return true;
}

// n quarter turns in the input unit (0 degrees, 1 radians, otherwise grads)
// as the steps form it from the integer n: n x 100 grads times the unit's
// factor (0.9, pi to fourteen digits over 200, or 1), rounded to fifteen
// digits. The factor's digits times n is exact below 10^19, so the product
// step's truncation drops nothing and one integer product and one rounding
// give its digits. For n from 1 below kTurnsInUnitLimit; false for n = 0
// (zero), as the steps give.
inline constexpr u64 kTurnsInUnitLimit = 500000;

inline bool TurnsInUnit(u64 n, int unit, Value& out)
{
    if (n == 0) return false;
    // The product n x digits, and the power of ten that makes it the value.
    const u64 digits = unit == 0 ? 9 : unit == 1 ? 15707963267949ULL : 1;
    const int scale = unit == 0 ? 1 : unit == 1 ? -13 : 2;
    u64 p = n * digits;
    int length = 1;
    while (length < 20 && p >= kPowers10[static_cast<std::size_t>(length)]) ++length;
    int e = length - 1 + scale;
    if (length > 15) {
        // Five added at digit 16, digits 16 on dropped; a carry out of digit 1
        // leaves 1 and raises the exponent.
        const u64 cut = kPowers10[static_cast<std::size_t>(length - 15)];
        p = (p + cut / 2) / cut;
        if (p == kPowers10[15]) {
            p = kPowers10[14];
            ++e;
        }
        length = 15;
    }
    const u128 r = u128(decimal_register::BinToBcd16(p)) << decimal_register::NibbleShift(length);
    out = Value{r, 1000 + e, false, decimal_register::EncodeWord(1000 + e, false)};
    return true;
}

// A positive value in binary: digits 1-23 of its register as m.hi 10^12 +
// m.lo (from 10^22 up to 10^23 - 1), mag = 1000 + e.
struct BinaryValue {
    Limbs m;
    int mag;
};

constexpr u64 kTopDigit = kLimb / 10; // 10^23 as hi limb, 10^22 as value / 10^12

// A number below 10^24 whose 10^23 place is the register's nibble 0, at
// exponent mag - 1000, normalised as the register is: a digit in nibble 0
// shifts it right one digit (the last one lost), leading zeros shift it left.
inline NormResult Normalised(Limbs v, int mag, BinaryValue& out)
{
    if (v.hi >= kTopDigit) {
        v = {v.hi / 10, ((v.hi % 10) * kLimb + v.lo) / 10};
        ++mag;
        if (mag >= 2000) return NormResult::Overflow;
    } else {
        if (v.hi == 0 && v.lo == 0) return NormResult::Zero;
        while (v.hi < kTopDigit / 10) {
            const u64 lo = v.lo * 10;
            v = {v.hi * 10 + lo / kLimb, lo % kLimb};
            --mag;
        }
    }
    if (mag < 1) return NormResult::Zero;
    out = {v, mag};
    return NormResult::Number;
}

// A value below 10^23 as hi 10^8 + lo, lo below 10^8.
struct Eights {
    u64 hi, lo;
};

// The square of q (10^22 <= q < 10^23, q = q1 10^8 + q2) as the product of
// the step forms it: floor(q^2 / 10^22) in base-10^8 limbs, then normalised.
inline Eights TruncatedSquare(u64 q1, u64 q2, int& mag)
{
    const u64 a0 = q1 / kE8, a1 = q1 % kE8, a2 = q2;
    const u64 c0 = a0 * a0, c1 = 2 * a0 * a1, c2 = 2 * a0 * a2 + a1 * a1, c3 = 2 * a1 * a2, c4 = a2 * a2;
    const auto [f0, f1, f2] = decimal_register::CarryColumns(c0, c1, c2, c3, c4);
    // f0 f1 f2 is floor(q^2 / 10^16): six more digits dropped.
    const u64 hi = (f0 / kE6) * kE8 + (f0 % kE6) * 100 + f1 / kE6;
    const u64 lo = (f1 % kE6) * 100 + f2 / kE6;
    if (hi < kPowers10[15]) return {hi, lo};
    ++mag; // 24 digits: the last one lost
    return {hi / 10, (hi % 10) * (kE8 / 10) + lo / 10};
}

// floor(v / 10^d) for v = hi 10^8 + lo below 10^23 and d from 0 to 22.
inline Eights ShiftedRight(Eights v, int d)
{
    if (d >= 8) {
        const u64 w = v.hi / kPowers10[static_cast<std::size_t>(d - 8)];
        return {w / kE8, w % kE8};
    }
    const u64 p = kPowers10[static_cast<std::size_t>(d)];
    return {v.hi / p, (v.hi % p) * kPowers10[static_cast<std::size_t>(8 - d)] + v.lo / p};
}

// s = 1 + (a / b)^2 as the division, multiplication and addition steps form
// it, a and b not zero. False (s untouched) when the quotient's exponent lies
// outside +-400, where the square could leave the exponent range; the caller
// then takes the steps.
inline bool OnePlusQuotientSquared(const BinaryValue& a, const BinaryValue& b, Value& s)
{
    const u128 ma = Binary(a.m), mb = Binary(b.m);
    const bool smaller = ma < mb;
    const int t = 1000 + (a.mag - b.mag) - (smaller ? 1 : 0);
    if (t < 600 || t > 1400) return false;
    // c: floor(a' 10^22 / b), a' = a shifted left one digit when the smaller.
    u128 rem1, rem2;
    const u64 q1 = decimal_register::SmallQuotient((smaller ? ma * 10 : ma) * kPowers10[14], mb, rem1);
    const u64 q2 = decimal_register::SmallQuotient(rem1 * kE8, mb, rem2);
    int mag = 1000 + 2 * (t - 1000);
    Eights r = TruncatedSquare(q1, q2, mag);
    constexpr u64 kOneHi = kPowers10[14]; // 10^22 as hi 10^8
    if (mag > 1000 || (mag == 1000 && (r.hi > kOneHi || (r.hi == kOneHi && r.lo > 0)))) {
        // 1 shifted right mag - 1000 digits, added to c^2.
        const int d = mag - 1000;
        if (d < 23) {
            if (d <= 14)
                r.hi += kPowers10[static_cast<std::size_t>(14 - d)];
            else
                r.lo += kPowers10[static_cast<std::size_t>(22 - d)];
            if (r.lo >= kE8) {
                r.lo -= kE8;
                ++r.hi;
            }
        }
        if (r.hi >= kPowers10[15]) {
            r = {r.hi / 10, (r.hi % 10) * (kE8 / 10) + r.lo / 10};
            ++mag;
        }
    } else {
        // c^2 shifted right 1000 - mag digits, added to 1: no carry.
        const int d = 1000 - mag;
        const Eights shifted = d < 23 ? ShiftedRight(r, d) : Eights{0, 0};
        r = {kOneHi + shifted.hi, shifted.lo};
        mag = 1000;
    }
    const u128 digits = (u128(decimal_register::BinToBcd16(r.hi)) << 32) |
                        BinToBcd8(static_cast<std::uint32_t>(r.lo));
    s = Value{digits, mag, false, decimal_register::EncodeWord(mag, false)};
    return true;
}

// |x| - turns (x not zero, not marked; turns zero when turnsNonZero is
// false, not marked) as the clean subtraction reads back: its magnitude in
// remainder and its sign in negative. False for a zero difference (remainder
// untouched, negative false).
inline bool RemainderAfterTurns(const Value& x, bool turnsNonZero, const Value& turns, Value& remainder,
                                bool& negative)
{
    Value difference{};
    const Value subtrahend{turns.r, turns.mag, !turns.neg, decimal_register::EncodeWord(turns.mag, !turns.neg)};
    negative = false;
    if (!decimal_register::AddStep(true, x, turnsNonZero, subtrahend, difference, true)) return false;
    negative = difference.neg;
    remainder = Value{difference.r, difference.mag, false, decimal_register::EncodeWord(difference.mag, false)};
    return true;
}

} // namespace trig_steps
