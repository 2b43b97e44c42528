// The pseudo-division of the logarithm, worked in binary. Private to the
// kernel sources.
//
// On the register the loop is, for k = k0, k0 + 1, ... while k < 24: while
// z >= y (at most kDigitStepLimit times) z = z - y and y = y + (y shifted right
// k digits), the sum losing its carry beyond nibble 0; the count is the digit
// of k, then z moves one digit left, the digit falling off lost. Read as
// integers below 10^24 these are Z = Z - Y (exact, as Z >= Y),
// Y = (Y + Y / 10^k) mod 10^24 and Z = 10 Z mod 10^24, all truncating, so
// binary arithmetic on two 12-digit limbs gives the same digits, each
// division one by a constant. From k = 24 on y no longer grows and the digits
// are counted on the register as before.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "calcsys/numbers/kernels/FactorProduct.h"
#include "calcsys/numbers/kernels/FunctionSupport.h"

namespace pseudo_division {

using factor_product::u128;
using factor_product::u64;
using factor_product::kLimb;
using factor_product::Limbs;
using factor_product::Pow10;

// Y / 10^K, truncated, for K from 12 on.
template <int K>
Limbs ShiftDown(Limbs y)
{
    return {0, y.hi / Pow10(K - 12)};
}

inline bool Below(Limbs a, Limbs b)
{
    return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}

// a - b for a >= b.
inline Limbs Minus(Limbs a, Limbs b)
{
    if (a.lo >= b.lo) return {a.hi - b.hi, a.lo - b.lo};
    return {a.hi - b.hi - 1, a.lo + kLimb - b.lo};
}

// 10 a mod 10^24.
inline Limbs TimesTen(Limbs a)
{
    const u64 lo = a.lo * 10;
    return {(a.hi * 10 + lo / kLimb) % kLimb, lo % kLimb};
}

// The factors 1 + 10^-K taken one by one while they fit: the digit of K.
template <int K>
unsigned UnitByUnit(Limbs& y, Limbs& z)
{
    unsigned d = 0;
    while (d < function_support::kDigitStepLimit && !Below(z, y)) {
        z = Minus(z, y);
        y = factor_product::AddMod(y, ShiftDown<K>(y));
        ++d;
    }
    return d;
}

inline double Inverse(Limbs y)
{
    return 1.0 / (double(y.hi) * double(kLimb) + double(y.lo));
}

// j Y + D j (j - 1) / 2 with the low limb below 10^12 (the high one may
// pass it): what j units take from z while each adds D to y.
inline Limbs TakenBy(unsigned j, Limbs y, u64 d)
{
    const u64 lo = j * y.lo + d * (j * (j - 1) / 2);
    return {j * y.hi + lo / kLimb, lo % kLimb};
}

// The digit of K from 12 on in closed form. With Y = D 10^K + L, D below
// 10^12, the units leave D unchanged while L + (j - 1) D < 10^K: unit j then
// takes Y + (j - 1) D, so j units are taken while Z >= j Y + D j (j - 1) / 2.
// The count starts one above Z / Y in floating point, Y read where the digits
// from 12 on begin (never below the true count, which is at most Z / Y) and is
// lowered until it fits; a run during which D would change, or y would pass
// 10^24, goes unit by unit.
template <int K>
unsigned Units(Limbs& y, Limbs& z, double& inverse)
{
    constexpr u64 p = Pow10(K - 12);
    const u64 d = y.hi / p, rest = y.hi % p;
    const double ratio = (double(z.hi) * double(kLimb) + double(z.lo)) * inverse;
    // Not a number (Y and Z both zero) counts as the limit, as every unit fits.
    unsigned j = ratio < double(function_support::kDigitStepLimit) ? static_cast<unsigned>(ratio) + 1
                                                                     : function_support::kDigitStepLimit;
    Limbs taken = TakenBy(j, y, d);
    while (j > 0 && Below(z, taken)) taken = TakenBy(--j, y, d);
    if (j == 0) return 0;
    // The run needs D unchanged for its units and y + j D below 10^24, which
    // the compare for one unit more was made against.
    const u64 hi = y.hi, lo = y.lo + j * d;
    if (rest + (y.lo + (j - 1) * d) / kLimb >= p || hi + lo / kLimb >= kLimb) [[unlikely]] {
        j = UnitByUnit<K>(y, z);
        // y may have passed 10^24, to start again from a small value.
        if (y.hi < hi) inverse = Inverse(y);
        return j;
    }
    z = Minus(z, taken);
    y = {hi + lo / kLimb, lo % kLimb};
    return j;
}

using UnitsStep = unsigned (*)(Limbs&, Limbs&, double&);

template <std::size_t... K>
constexpr std::array<UnitsStep, sizeof...(K)> MakeUnitSteps(std::index_sequence<K...>)
{
    return {&Units<static_cast<int>(K) + 12>...};
}

// Units<k> at index k - 12.
inline constexpr std::array<UnitsStep, 12> kUnitSteps = MakeUnitSteps(std::make_index_sequence<12>{});

// The digits of the pseudo-division of z by y (registers of decimal digits)
// from k = k0 >= 0 on: y grows by factors 1 + 10^-k while they fit below
// y + z, z holding the rest scaled by 10^k.
inline function_support::QuotientDigits PseudoDivide(u128 y, u128 z, int k0)
{
    using namespace function_support;
    QuotientDigits q{};
    int i = 0;
    // The digits of k below 12 on the register: a unit there is a compare and
    // two carry-fixing sums, cheaper than the same unit on the limbs.
    for (; i < 23 && k0 + i < 12; ++i) {
        const int k = k0 + i;
        unsigned d = 0;
        while (z >= y && d < kDigitStepLimit) {
            z = BcdSub(z, y);
            y = BcdAdd(y, y >> (4 * k));
            ++d;
        }
        q[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(d);
        z = ShiftLeftOne(z);
    }
    if (i < 23 && k0 + i < 24) {
        Limbs yl = factor_product::FromRegister(y), zl = factor_product::FromRegister(z);
        // 1 / Y where these digits start: Y only grows from here (the inverse
        // is taken again where it passes 10^24), so Z / Y read with it is
        // never below the count.
        double inverse = Inverse(yl);
        for (; i < 23 && k0 + i < 24; ++i) {
            q[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(kUnitSteps[static_cast<std::size_t>(k0 + i - 12)](yl, zl, inverse));
            zl = TimesTen(zl);
        }
        y = factor_product::ToRegister(yl);
        z = factor_product::ToRegister(zl);
    }
    CountRemainingDigits(q, i, y, z); // from k = 24 on, y no longer grows
    return q;
}

} // namespace pseudo_division
