// The digit loops that count factors taken from a rest, worked in binary: the
// pseudo-division of the logarithm and the arc tangent's turning back of the
// vector (1, x). Private to the kernel sources.
//
// On the register, each digit of k counts units while rest >= sub (at most
// kDigitStepLimit): the rest loses sub, and sub gains either itself shifted
// right k digits (the logarithm: y grows by the factor 1 + 10^-k) or the old
// rest shifted right 2k digits (the arc tangent: X gains Y 10^-2k); then the
// rest moves one digit left, the digit falling off lost. Read as integers
// below 10^24 these are truncating divisions by powers of ten, sums that lose
// their carry beyond nibble 0 and a product by ten modulo 10^24, so binary
// arithmetic gives the same digits.
//
// Within a digit both numbers are 12-digit limbs left unsettled, so that every
// unit is a few sums and divisions by constants (the same floor divisions as
// the sine's rotation); the rest is compared with sub as one 128-bit signed
// difference. The rest only falls and sub only grows: when sub ends below
// 10^24, no unit wrapped and the digits are those of the register; otherwise
// (digits no routine forms) the units run again settled, every sum modulo
// 10^24. The logarithm's digits from k = 13 on, where sub hardly grows, are
// guessed a run at a time from a long division and checked on exact sums.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "calcsys/numbers/kernels/FactorProduct.h"
#include "calcsys/numbers/kernels/FunctionSupport.h"

namespace pseudo_division {

using namespace factor_product;
using function_support::kDigitStepLimit;
using function_support::QuotientDigits;
using i128 = __int128;

// The logarithm's digits of k from 13 on are guessed and checked this many at a time.
constexpr int kRunDigits = 6;

// A register as limbs.
inline Limbs RegisterLimbs(u128 r)
{
    u64 w[3];
    decimal_register::RegisterToLimbs(r, w);
    constexpr u64 kE4 = 10000;
    return {w[0] * kE4 + w[1] / kE4, (w[1] % kE4) * 100000000ULL + w[2]};
}

// A number of limbs over 10^18 as a double, near enough for an estimate.
inline double ApproxE18(Limbs a)
{
    return static_cast<double>(a.hi) * 1e-6 + static_cast<double>(a.lo) * 1e-18;
}

// The rest moved one digit left, the digit falling off lost. A rest below
// 10^23 - 10^12 (every rest the routines form) loses no digit: its limbs are
// only multiplied, the low one left unsettled (below 10^13) for the next digit,
// which takes any low limb.
inline Limbs TimesTenMod(Limbs a)
{
    constexpr u64 kNoDigitLost = kLimb / 10 - 1;
    if (a.hi < kNoDigitLost) [[likely]]
        return {a.hi * 10, a.lo * 10};
    const u64 lo = a.lo * 10;
    return {(a.hi * 10 + lo / kLimb) % kLimb, lo % kLimb};
}

// The units of one digit on settled limbs, every sum modulo 10^24: the
// register's steps as they stand.
template <int M, bool kFromRest>
[[gnu::noinline]] unsigned SettledUnits(Limbs& rest, Limbs& sub)
{
    rest = {rest.hi + rest.lo / kLimb, rest.lo % kLimb};
    unsigned d = 0;
    while (d < kDigitStepLimit && Binary(rest) >= Binary(sub)) {
        const Limbs gain = ShiftRightDigits<M>(kFromRest ? rest : sub);
        rest = SubMod(rest, sub);
        sub = AddMod(sub, gain);
        ++d;
    }
    return d;
}

// Y / 10^M, truncated, for limbs that are both not below 0: sub where it grows
// by itself, starting settled and gaining only parts not below 0. Plain
// truncating divisions, which give the floor divisions of ShiftRightSigned.
template <int M>
[[gnu::always_inline]] inline void ShiftRightGrowing(i64 hi, i64 lo, i64& outHi, i64& outLo)
{
    const auto h = static_cast<u64>(hi), l = static_cast<u64>(lo);
    if constexpr (M == 0) {
        outHi = hi;
        outLo = lo;
    } else if constexpr (M < 12) {
        constexpr u64 p = Pow10(M);
        const u64 d = h / p;
        outHi = static_cast<i64>(d);
        outLo = static_cast<i64>((h - d * p) * Pow10(12 - M) + l / p);
    } else {
        outHi = 0;
        outLo = static_cast<i64>((h + l / kLimb) / Pow10(M - 12));
    }
}

// The units of one digit whose shift is M digits; the gain of sub comes from
// the rest before the unit (kFromRest) or from sub itself.
template <int M, bool kFromRest>
[[gnu::always_inline]] inline unsigned DigitUnits(Limbs& rest, Limbs& sub)
{
    i64 rHi = static_cast<i64>(rest.hi), rLo = static_cast<i64>(rest.lo);
    i64 sHi = static_cast<i64>(sub.hi), sLo = static_cast<i64>(sub.lo);
    unsigned d = 0;
    while (d < kDigitStepLimit && i128(rHi - sHi) * i64(kLimb) + (rLo - sLo) >= 0) {
        i64 gHi, gLo;
        if constexpr (kFromRest)
            ShiftRightSigned<M>(rHi, rLo, gHi, gLo);
        else
            ShiftRightGrowing<M>(sHi, sLo, gHi, gLo);
        rHi -= sHi;
        rLo -= sLo;
        sHi += gHi;
        sLo += gLo;
        ++d;
    }
    Limbs nr, ns;
    if (Settle(rHi, rLo, nr) && Settle(sHi, sLo, ns)) [[likely]] {
        rest = nr;
        sub = ns;
        return d;
    }
    return SettledUnits<M, kFromRest>(rest, sub);
}

// The units of a digit where sub grows by itself shifted right M digits, M
// from 12 on. With sub = D 10^M + L, D (below 10^12) stays while
// L + (j - 1) D < 10^M, so the first q units take S(q) = q sub + D q (q - 1) / 2
// from the rest. The count is the largest q not above the limit with S(q) not
// above the rest: estimated from the rest times a reciprocal of sub (taken
// once for all these digits: sub grows by less than 10^-10 of itself over
// them), corrected on the exact sums, and taken when D held for every unit it
// counted; otherwise the units run one by one.
template <int M>
unsigned GrowBySelfUnits(Limbs& rest, Limbs& sub, double reciprocal)
{
    constexpr u64 p = Pow10(M - 12);
    const u64 d = sub.hi / p;
    const u128 lowPart = u128(sub.hi % p) * kLimb + sub.lo; // sub = d 10^M + lowPart
    // rest - S(q) as limbs of either sign, and whether it is not below 0.
    const auto left = [&](unsigned q, i64& hi, i64& lo) {
        hi = static_cast<i64>(rest.hi) - static_cast<i64>(q * sub.hi);
        lo = static_cast<i64>(rest.lo) - static_cast<i64>(q * sub.lo + d * (q * (q - 1) / 2));
        return i128(hi) * i64(kLimb) + lo >= 0;
    };
    const double estimate = ApproxE18(rest) * reciprocal;
    // A quotient at the limit or past it, or none (0 times infinity), counts from the limit down.
    unsigned q = estimate < kDigitStepLimit ? static_cast<unsigned>(estimate) : kDigitStepLimit;
    i64 hi, lo;
    while (q > 0 && !left(q, hi, lo)) --q;
    while (q < kDigitStepLimit && left(q + 1, hi, lo)) ++q;
    Limbs nr, ns;
    if (lowPart + u128(q) * d < u128(p) * kLimb && left(q, hi, lo) && Settle(hi, lo, nr) &&
        Settle(static_cast<i64>(sub.hi), static_cast<i64>(sub.lo + q * d), ns)) [[likely]] {
        rest = nr;
        sub = ns;
        return q;
    }
    return DigitUnits<M, false>(rest, sub);
}

// A run of digits from k = 13 on, taken a few at a time: the counts guessed
// as the digits of the long division of the rest by sub, then checked on the
// exact sums of the closed form (see GrowBySelfUnits). Over a run sub grows by
// less than 10^-11 of itself and the closed form's triangles add less than
// that, so a guess misses only for a quotient that close to a digit's edge;
// a run that does not check out is taken again digit by digit.
struct Run {
    i128 rest;         // the rest as a binary number
    Limbs sub;         // sub as settled limbs
    u64 guess;         // the digits still to guess: a fraction with kGuessBits bits
    bool held;         // every count so far is the one the units give
    std::uint8_t* out; // where the next count goes
};

constexpr int kGuessBits = 60;
constexpr double kGuessScale = static_cast<double>(u64(1) << kGuessBits) / 10;

// The q units of a digit whose shift is K, q the next digit of the guess,
// written out and taken in closed form; the count holds when D stays over its
// units, the rest covers their sum and not one more unit, and the rest moves
// left losing no digit.
template <int K>
void CheckedUnits(Run& s)
{
    constexpr u64 p = Pow10(K - 12);
    constexpr i128 kNoDigitLost = i128(kLimb) * (kLimb / 10);
    const u64 tenfold = s.guess * 10;
    const auto q = static_cast<unsigned>(tenfold >> kGuessBits);
    s.guess = tenfold & ((u64(1) << kGuessBits) - 1);
    *s.out++ = static_cast<std::uint8_t>(q);
    const u64 d = s.sub.hi / p;
    const u128 sub = Binary(s.sub);
    const u128 lowPart = u128(s.sub.hi % p) * kLimb + s.sub.lo; // sub = d 10^K + lowPart
    const i128 left = s.rest - static_cast<i128>(q * sub + u128(d) * (q * (q - 1) / 2));
    const u64 subLo = s.sub.lo + q * d;
    s.held &= (lowPart + u128(q) * d < u128(p) * kLimb + d) & (left >= 0) &
              (left < static_cast<i128>(sub + u128(q) * d)) & (left < kNoDigitLost);
    s.rest = left * 10;
    s.sub = {s.sub.hi + subLo / kLimb, subLo % kLimb};
}

// The units of the digits k1 to k2 - 1 (13 <= k1, k2 <= 24).
template <std::size_t... I>
void CheckedRun(Run& s, int k1, int k2, std::index_sequence<I...>)
{
    constexpr int kFirst = 13;
    ((kFirst + static_cast<int>(I) >= k1 && kFirst + static_cast<int>(I) < k2
          ? CheckedUnits<kFirst + static_cast<int>(I)>(s)
          : void()),
     ...);
}

// The counts of the digits k1 to k2 - 1 (at most kRunDigits of them) guessed
// from the long division (with the reciprocal of sub taken once for all the
// runs: sub hardly changes) and checked, written to q; false when the guess
// does not hold (q then holds digits the caller writes over).
inline bool GuessedRun(Run& s, std::uint8_t* q, int k1, int k2, double reciprocal)
{
    // rest / sub / 10 as a fraction of kGuessBits bits; its digits are the guess.
    const double restE18 = static_cast<double>(static_cast<i64>(s.rest >> 20)) * (0x1p20 * 1e-18);
    const double fraction = restE18 * reciprocal * kGuessScale;
    if (!(fraction >= 0 && fraction < kGuessScale * 10)) return false;
    Run t = s;
    t.guess = static_cast<u64>(fraction);
    t.out = q;
    CheckedRun(t, k1, k2, std::make_index_sequence<11>{});
    if (!t.held || t.sub.hi >= kLimb) return false;
    s = t;
    return true;
}

using RunStep = unsigned (*)(Limbs&, Limbs&, double);

template <std::size_t... M>
constexpr std::array<RunStep, sizeof...(M)> MakeRunSteps(std::index_sequence<M...>)
{
    return {&GrowBySelfUnits<static_cast<int>(M) + 12>...};
}

// GrowBySelfUnits<M> at index M - 12.
inline constexpr std::array<RunStep, 12> kGrowBySelfRuns = MakeRunSteps(std::make_index_sequence<12>{});

// The digits of k = K up to 11 from k0 on, in order, each its units and then
// the rest moved one digit left: the logarithm's (sub growing by itself
// shifted k digits) or the arc tangent's (growing by the rest shifted 2k).
// Unrolled, so that every digit's shift is a constant and the rest and sub
// stay in registers from digit to digit, with no call through a table.
template <int K, bool kFromRest>
[[gnu::always_inline]] inline void LeadingDigits(QuotientDigits& q, int k0, Limbs& rest, Limbs& sub)
{
    if (K >= k0) {
        q[static_cast<std::size_t>(K - k0)] =
            static_cast<std::uint8_t>(DigitUnits<kFromRest ? 2 * K : K, kFromRest>(rest, sub));
        rest = TimesTenMod(rest);
    }
    if constexpr (K < 11) LeadingDigits<K + 1, kFromRest>(q, k0, rest, sub);
}

// The pseudo-division of log10((y + z) / y): for k = k0, k0 + 1, ... below 24
// the count of factors 1 + 10^-k that y takes while they fit below y + z (z
// holding the rest, scaled by 10^k); from k = 24 on y no longer grows.
inline QuotientDigits LogDigits(u128 y, u128 z, int k0)
{
    QuotientDigits q{};
    Limbs sub = RegisterLimbs(y), rest = RegisterLimbs(z);
    LeadingDigits<0, false>(q, k0, rest, sub);
    int i = k0 < 12 ? 12 - k0 : 0;
    // k = 12 on its own (its D changes within the digit too often for a
    // guess to check out); from k = 13 on a run at a time, a run that does
    // not check out digit by digit.
    const int end = std::max(i, std::min(23, 24 - k0));
    const double reciprocal = 1.0 / ApproxE18(sub);
    if (k0 + i == 12 && i < end) {
        q[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(GrowBySelfUnits<12>(rest, sub, reciprocal));
        rest = TimesTenMod(rest);
        ++i;
    }
    Run s{static_cast<i128>(Binary(rest)), sub, 0, true, nullptr};
    for (; i < end; i += kRunDigits) {
        const int n = std::min(kRunDigits, end - i);
        std::uint8_t* digits = &q[static_cast<std::size_t>(i)];
        if (GuessedRun(s, digits, k0 + i, k0 + i + n, reciprocal)) [[likely]]
            continue;
        // Every digit of the run written again, over what the guess left.
        rest = {static_cast<u64>(s.rest / kLimb), static_cast<u64>(s.rest % kLimb)};
        sub = s.sub;
        for (int j = 0; j < n; ++j) {
            digits[j] = static_cast<std::uint8_t>(kGrowBySelfRuns[static_cast<std::size_t>(k0 + i + j - 12)](rest, sub, reciprocal));
            rest = TimesTenMod(rest);
        }
        s = {static_cast<i128>(Binary(rest)), sub, 0, true, nullptr};
    }
    function_support::CountRemainingBinary(q, end, Binary(s.sub), static_cast<u128>(s.rest));
    return q;
}

// The arc tangent's digits: the vector (1, y) turned back towards the axis by
// arctan(10^-k) while Y is not below X, for k = k0, k0 + 1, ... with 2k below
// 24; from there on X no longer grows.
inline QuotientDigits TurnBackDigits(u128 y, int k0)
{
    QuotientDigits q{};
    Limbs x = RegisterLimbs(function_support::kRegisterOne), rest = RegisterLimbs(y);
    LeadingDigits<0, true>(q, k0, rest, x);
    const int i = k0 < 12 ? 12 - k0 : 0;
    function_support::CountRemainingBinary(q, i, Binary(x), Binary(rest));
    return q;
}

} // namespace pseudo_division
