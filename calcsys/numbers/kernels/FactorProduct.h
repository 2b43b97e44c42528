// The multiply-back of 10^f: the factors (1 + 10^-k)^q_k taken together on a
// 24-digit register, worked in binary; and the vector rotation of the sine by
// the factors (1 + i 10^-k)^q_k, likewise. Private to the kernel sources.
//
// On the register the loop is, for the digits from the last back to the first:
// the accumulator shifted right one digit; then for each unit of q_k the
// accumulator gains the factor F and F gains F shifted right k digits, every
// sum losing its carry beyond nibble 0. Read as integers below 10^24 these are
// acc = acc / 10, acc = (acc + F) mod 10^24 and F = (F + F / 10^k) mod 10^24,
// all truncating, so binary arithmetic gives the same digits. Two 12-digit
// limbs hold each number, so that every division is one by a constant.
//
// With F = D 10^k + L (D = F / 10^k), the units leave D unchanged while
// L + (q - 1) D < 10^k; q units then add q F + D q (q - 1) / 2 to the
// accumulator and q D to F in one step. That holds for the digits of k from 12
// on, whose D is below 10^12. The digits of smaller k take their units one
// by one, each a few limb sums and divisions by constants. The carries
// between the limbs are settled once, after the last digit, unless a sum may
// have wrapped.
//
// The rotation starts from X = 1 (nibble 0) and Y = 0; for the digits from
// the last back to the first Y is shifted right one digit, then each unit of
// q_k makes Y = Y + X and X = X - Y_old / 10^2k, modulo 10^24 (the register's
// lost carry and ten's complement): the same integers on the same limbs.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "calcsys/numbers/kernels/DecimalRegister.h"

namespace factor_product {

using decimal_register::u128;
using decimal_register::u64;

constexpr u64 kLimb = 1000000000000ULL; // 10^12

constexpr u64 Pow10(int n)
{
    u64 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// 10^n for n = 0 to 19.
inline constexpr std::array<u64, 20> kPowers10 = [] {
    std::array<u64, 20> p{};
    for (int n = 0; n < 20; ++n) p[static_cast<std::size_t>(n)] = Pow10(n);
    return p;
}();

// A number below 10^24 as hi 10^12 + lo.
struct Limbs {
    u64 hi, lo;
};

// Limbs as one binary number.
inline u128 Binary(Limbs a)
{
    return u128(a.hi) * kLimb + a.lo;
}

// (a + b) mod 10^24; each limb sum is below 2 x 10^12.
inline Limbs AddMod(Limbs a, Limbs b)
{
    u64 lo = a.lo + b.lo;
    const u64 carry = lo >= kLimb ? 1 : 0;
    lo -= carry * kLimb;
    u64 hi = a.hi + b.hi + carry;
    if (hi >= kLimb) hi -= kLimb;
    return {hi, lo};
}

// (a - b) mod 10^24, as the register's ten's complement difference.
inline Limbs SubMod(Limbs a, Limbs b)
{
    u64 lo = a.lo - b.lo;
    const u64 borrow = a.lo < b.lo ? 1 : 0;
    lo += borrow * kLimb;
    const u64 sub = b.hi + borrow;
    const u64 hi = a.hi >= sub ? a.hi - sub : a.hi + kLimb - sub;
    return {hi, lo};
}

// a / 10^N, truncated (N = 0 to 23): the register shifted right N digits.
template <int N>
Limbs ShiftRightDigits(Limbs a)
{
    if constexpr (N == 0) {
        return a;
    } else if constexpr (N >= 12) {
        return {0, a.hi / Pow10(N - 12)};
    } else {
        constexpr u64 p = Pow10(N);
        return {a.hi / p, (a.hi % p) * Pow10(12 - N) + a.lo / p};
    }
}

// q units of a digit of k = K on limbs whose low limbs may be left unsettled
// (the carry into the high limb not yet moved up), with no sum taken modulo
// 10^24: a number that passes 10^24 stays above it.
//
// Below 12, one by one: F / 10^K is hi 10^(12-K) + lo / 10^K whatever lo
// holds, as 10^K divides 10^12, so each unit is a few independent sums and
// divisions by constants; F's low limb is left unsettled.
//
// From 12 on, where D = F / 10^K is below 10^12: F arrives settled, the units
// leave D unchanged while L + (q - 1) D < 10^K (L = F mod 10^K) and then add
// q F + D q (q - 1) / 2 to the accumulator and q D to F in one step; otherwise
// one by one. F leaves settled.
template <int K>
[[gnu::always_inline]] inline void OpenUnits(Limbs& acc, Limbs& f, unsigned q)
{
    if constexpr (K < 12) {
        constexpr u64 p = Pow10(K);
        for (unsigned unit = q; unit > 0; --unit) {
            acc.hi += f.hi;
            acc.lo += f.lo;
            const u64 d = f.hi / p;
            f.lo += (f.hi - d * p) * Pow10(12 - K) + f.lo / p;
            f.hi += d;
        }
    } else {
        constexpr u64 p = Pow10(K - 12);
        const u64 d = f.hi / p, rest = f.hi % p;
        const u64 last = f.lo + (q - 1) * d;
        if (rest + last / kLimb < p) {
            acc.hi += q * f.hi;
            acc.lo += q * f.lo + d * (q * (q - 1) / 2);
            const u64 fLo = f.lo + q * d;
            f = {f.hi + fLo / kLimb, fLo % kLimb};
            return;
        }
        for (; q > 0; --q) {
            acc.hi += f.hi;
            acc.lo += f.lo;
            const u64 fLo = f.lo + f.hi / p;
            f = {f.hi + fLo / kLimb, fLo % kLimb};
        }
    }
}

// The same, settled at the end of the digit (a sum of at most 15 units stays
// far below 2^64), every sum modulo 10^24. F only grows, so when F ends below
// 10^24 no unit wrapped and the digits are those of the register; otherwise
// (digits no routine forms) the units run again with every sum taken modulo
// 10^24.
template <int K>
[[gnu::always_inline]] inline void SettledUnits(Limbs& acc, Limbs& f, unsigned q)
{
    Limbs a = acc, g = f;
    OpenUnits<K>(a, g, q);
    g.hi += g.lo / kLimb;
    if (g.hi >= kLimb) [[unlikely]] {
        for (; q > 0; --q) {
            acc = AddMod(acc, f);
            f = AddMod(f, ShiftRightDigits<K>(f));
        }
        return;
    }
    f = {g.hi, g.lo % kLimb};
    a.hi += a.lo / kLimb;
    acc = {a.hi % kLimb, a.lo % kLimb};
}

// The units of a digit of any k below 24, open or settled, every form inlined
// into the loops of the multiply-back, so that the accumulator and the factor
// stay in registers from digit to digit.
template <bool Open, std::size_t... K>
[[gnu::always_inline]] inline void AnyDigitUnits(int k, Limbs& acc, Limbs& f, unsigned q, std::index_sequence<K...>)
{
    const auto units = [&]<int N>() __attribute__((always_inline)) {
        if constexpr (Open)
            OpenUnits<N>(acc, f, q);
        else
            SettledUnits<N>(acc, f, q);
        return true;
    };
    static_cast<void>(((k == static_cast<int>(K) && units.template operator()<static_cast<int>(K)>()) || ...));
}

// One digit of the multiply-back: the accumulator shifted right one digit,
// then the units of q_k. The shift is hi / 10 and (hi mod 10) 10^11 + lo / 10
// whatever lo holds.
template <bool Open>
[[gnu::always_inline]] inline void Digit(Limbs& acc, Limbs& f, int k, unsigned d)
{
    acc = ShiftRightDigits<1>(acc);
    if (k >= 24) {
        // F is still 1: d units add d, the carry lost.
        acc.hi += (d % 10) * (kLimb / 10);
        return;
    }
    if (d != 0) AnyDigitUnits<Open>(k, acc, f, d, std::make_index_sequence<24>{});
}

// All digits with the accumulator's and F's low limbs left unsettled from
// digit to digit and settled once at the end, no sum taken modulo 10^24. With
// every digit at most 9 the low limbs stay below 2^62: a unit of k = 0 at
// most doubles one, the others add at most a few 10^13 and a tenth. F only
// grows and so does the accumulator within a digit: when F ends below 10^24
// and the accumulator stays below it at the end of every digit, no sum
// wrapped. False (acc untouched) otherwise, or for a digit above 9 (digits no
// routine forms): those take the settled digits.
//
// The digits of k from 24 on come first (F still 1); then k = min(k0 + 22, 23)
// down to k0, unrolled so that each digit's shift is a constant and the
// accumulator and F stay in registers, with no search for the digit's units.
template <int K>
[[gnu::always_inline]] inline void OpenDigitsDown(const std::array<std::uint8_t, 23>& q, int k0, Limbs& a, Limbs& f,
                                                  bool& doubt)
{
    if (K - k0 <= 22) {
        const unsigned d = q[static_cast<std::size_t>(K - k0)];
        doubt |= d > 9;
        a = ShiftRightDigits<1>(a);
        if (d != 0) OpenUnits<K>(a, f, d);
        doubt |= a.hi + (a.lo >> 39) >= kLimb; // lo >> 39 is at least lo / 10^12
    }
    if constexpr (K > 0) {
        if (K > k0) OpenDigitsDown<K - 1>(q, k0, a, f, doubt);
    }
}

inline bool OpenDigits(const std::array<std::uint8_t, 23>& q, int k0, Limbs& acc)
{
    Limbs a{0, 0}, g{kLimb / 10, 0}; // F = 1, in nibble 0
    bool doubt = false;
    int i = 22;
    for (; i >= 0 && k0 + i >= 24; --i) {
        const unsigned d = q[static_cast<std::size_t>(i)];
        doubt |= d > 9;
        Digit<true>(a, g, k0 + i, d);
        doubt |= a.hi + (a.lo >> 39) >= kLimb;
    }
    if (i >= 0 && k0 + i >= 0) OpenDigitsDown<23>(q, k0, a, g, doubt);
    // Digits of k below 0 (no routine forms them) only shift: k matches no units.
    for (i = -k0 - 1 < 22 ? -k0 - 1 : 22; i >= 0; --i) {
        const unsigned d = q[static_cast<std::size_t>(i)];
        doubt |= d > 9;
        Digit<true>(a, g, k0 + i, d);
        doubt |= a.hi + (a.lo >> 39) >= kLimb;
    }
    g.hi += g.lo / kLimb;
    if (doubt || g.hi >= kLimb) return false;
    acc = {a.hi + a.lo / kLimb, a.lo % kLimb};
    return true;
}

// Limbs as a register: each limb's twelve digits packed.
inline u128 ToRegister(Limbs a)
{
    return (u128(decimal_register::BinToBcd16(a.hi)) << 48) | decimal_register::BinToBcd16(a.lo);
}

// The accumulator of the multiply-back for digits q (k = k0 + i for q[i]),
// as a register: P - 1 with nibble 0 the units place, P the product of the
// factors, its digits those of the register loop. The digits of k from 12 on
// take whole runs of units in one step, the others their units one by one;
// the limbs are settled once after the last digit, or after every digit when
// a sum may have wrapped.
inline u128 MultiplyBack(const std::array<std::uint8_t, 23>& q, int k0)
{
    Limbs acc{0, 0};
    if (OpenDigits(q, k0, acc)) return ToRegister(acc);
    Limbs f{kLimb / 10, 0};
    for (int i = 22; i >= 0; --i) Digit<false>(acc, f, k0 + i, q[static_cast<std::size_t>(i)]);
    return ToRegister(acc);
}

// Signed limbs within a digit of the rotation: the low limbs unsettled, of
// either sign. kBias, a multiple of 10^12 far above any low limb a digit
// forms, makes their truncating divisions floor divisions.
using i64 = std::int64_t;
constexpr i64 kBias = i64(kLimb) << 20;

template <u64 P>
i64 FloorDiv(i64 v)
{
    return static_cast<i64>(static_cast<u64>(v + kBias) / P) - kBias / static_cast<i64>(P);
}

// Y / 10^M, truncated, for a Y of hi 10^12 + lo not below 0 (its limbs of
// either sign), as hi and lo limbs.
template <int M>
void ShiftRightSigned(i64 hi, i64 lo, i64& outHi, i64& outLo)
{
    if constexpr (M == 0) {
        outHi = hi;
        outLo = lo;
    } else if constexpr (M < 12) {
        constexpr u64 p = Pow10(M);
        const i64 d = FloorDiv<p>(hi);
        outHi = d;
        outLo = (hi - d * static_cast<i64>(p)) * static_cast<i64>(Pow10(12 - M)) + FloorDiv<p>(lo);
    } else {
        outHi = 0;
        outLo = static_cast<i64>(static_cast<u64>(hi + FloorDiv<kLimb>(lo)) / Pow10(M - 12));
    }
}

// hi 10^12 + lo with lo settled into 0..10^12 - 1; false when the number is
// not below 10^24 or is negative.
inline bool Settle(i64 hi, i64 lo, Limbs& out)
{
    const i64 carry = FloorDiv<kLimb>(lo);
    hi += carry;
    lo -= carry * static_cast<i64>(kLimb);
    if (hi < 0 || hi >= static_cast<i64>(kLimb)) return false;
    out = {static_cast<u64>(hi), static_cast<u64>(lo)};
    return true;
}

// q units of the rotation with every sum and difference taken modulo 10^24.
template <int K>
void RotationUnitsModular(Limbs& x, Limbs& y, unsigned q)
{
    for (; q > 0; --q) {
        const Limbs sum = AddMod(y, x);
        x = SubMod(x, ShiftRightDigits<2 * K>(y));
        y = sum;
    }
}

// q units of the rotation by 1 + i 10^-K (2K below 12): Y gains X and X loses the
// old Y shifted right 2K digits. Within the digit the low limbs stay unsettled (a
// digit moves them by far less than 4096 x 10^12). While X stays above 0, Y
// only grows and X only falls: when the high limb of X never fell below 4096
// and Y ends below 10^24, no unit wrapped and the digits are those of the
// register; otherwise (X near 0 or digits no routine forms) the units run
// again with every sum and difference taken modulo 10^24.
template <int K>
[[gnu::always_inline]] inline void RotationUnits(Limbs& x, Limbs& y, unsigned q)
{
    i64 xHi = static_cast<i64>(x.hi), xLo = static_cast<i64>(x.lo);
    i64 yHi = static_cast<i64>(y.hi), yLo = static_cast<i64>(y.lo);
    bool low = false;
    for (unsigned unit = q; unit > 0; --unit) {
        i64 sHi, sLo;
        ShiftRightSigned<2 * K>(yHi, yLo, sHi, sLo);
        yHi += xHi;
        yLo += xLo;
        xHi -= sHi;
        xLo -= sLo;
        low |= xHi < 4096;
    }
    Limbs nx, ny;
    if (!low && Settle(xHi, xLo, nx) && Settle(yHi, yLo, ny)) [[likely]] {
        x = nx;
        y = ny;
        return;
    }
    RotationUnitsModular<K>(x, y, q);
}

// The same for 2K from 12 on, where Y / 10^2K is below 10^12: each number is
// held as a 10^2K + bh 10^12 + bl, every part settled, so that the shifted Y
// is its part a, and a unit is a few sums with their carries and borrows in
// place of divisions. While X stays at 0 or above, Y only grows and X only
// falls: when X never fell below 0 and Y ends below 10^24, no unit wrapped;
// otherwise the units run again modulo 10^24.
template <int K>
[[gnu::always_inline]] inline void RotationUnitsSplit(Limbs& x, Limbs& y, unsigned q)
{
    constexpr u64 m = Pow10(2 * K - 12); // 10^2K / 10^12
    i64 xa = static_cast<i64>(x.hi / m), ya = static_cast<i64>(y.hi / m);
    u64 xbh = x.hi % m, xbl = x.lo, ybh = y.hi % m, ybl = y.lo;
    bool negative = false;
    for (unsigned unit = q; unit > 0; --unit) {
        const auto s = static_cast<u64>(ya);
        ybl += xbl;
        const u64 c1 = ybl >= kLimb ? 1 : 0;
        ybl -= c1 * kLimb;
        ybh += xbh + c1;
        const u64 c2 = ybh >= m ? 1 : 0;
        ybh -= c2 * m;
        ya += xa + static_cast<i64>(c2);
        const u64 b1 = xbl < s ? 1 : 0;
        xbl = xbl + b1 * kLimb - s;
        const u64 b2 = xbh < b1 ? 1 : 0;
        xbh = xbh + b2 * m - b1;
        xa -= static_cast<i64>(b2);
        negative |= xa < 0;
    }
    if (!negative && ya < static_cast<i64>(kLimb / m)) [[likely]] {
        x = {static_cast<u64>(xa) * m + xbh, xbl};
        y = {static_cast<u64>(ya) * m + ybh, ybl};
        return;
    }
    RotationUnitsModular<K>(x, y, q);
}

// The digits of k = K down to k0 (K below 12), each Y shifted right one
// digit, then its units. Unrolled so that X and Y stay in registers.
template <int K>
[[gnu::always_inline]] inline void RotationDigits(const std::array<std::uint8_t, 23>& q, int k0, Limbs& x, Limbs& y)
{
    y = ShiftRightDigits<1>(y);
    const unsigned d = q[static_cast<std::size_t>(K - k0)];
    if (d != 0) {
        if constexpr (2 * K >= 12)
            RotationUnitsSplit<K>(x, y, d);
        else
            RotationUnits<K>(x, y, d);
    }
    if constexpr (K > 0) {
        if (K > k0) RotationDigits<K - 1>(q, k0, x, y);
    }
}

// Digits q[from] .. q[22] (each modulo 10) as one number, q[from] in the
// 10^23 place: what the digits with 2k from 24 on leave in Y, as X is still
// 1 there and Y / 10^2k falls off, so each only puts its digit on top of Y
// shifted right, the carry lost.
inline Limbs DigitsOnTop(const std::array<std::uint8_t, 23>& q, int from)
{
    const int n = 23 - from;
    const int nHi = n < 12 ? n : 12;
    u64 hi = 0, lo = 0;
    for (int j = 0; j < nHi; ++j) hi = hi * 10 + q[static_cast<std::size_t>(from + j)] % 10;
    for (int j = 12; j < n; ++j) lo = lo * 10 + q[static_cast<std::size_t>(from + j)] % 10;
    hi *= kPowers10[static_cast<std::size_t>(12 - nHi)];
    if (n > 12) lo *= kPowers10[static_cast<std::size_t>(24 - n)];
    return {hi, lo};
}

// The vector (1, 0) turned by the factors (1 + i 10^-k)^q_k (k = k0 + i for
// q[i]), Y kept scaled by 10^k: X and Y as numbers below 10^24 whose 10^23
// place is the register's nibble 0.
inline void RotationLimbs(const std::array<std::uint8_t, 23>& q, int k0, Limbs& x, Limbs& y)
{
    const int tail = k0 < 12 ? 12 - k0 : 0; // the first index of a k from 12 on
    x = {kLimb / 10, 0};                     // X = 1, in nibble 0
    y = DigitsOnTop(q, tail);
    if (k0 < 12) RotationDigits<11>(q, k0, x, y);
}

} // namespace factor_product
