// The digit loops of the function routines in their straightforward form,
// step by step on the BCD register, for the differential tests of the fast
// forms the kernels run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "calcsys/numbers/kernels/FunctionSupport.h"
#include "calcsys/numbers/kernels/RegisterSteps.h"
#include "calcsys/numbers/kernels/TrigSteps.h"

namespace digit_loop_reference {

using namespace function_support;

// Multiples 0 to 15 of a register, for counting how often it can be taken
// from another one; a multiple that does not fit in 24 digits is the largest
// register value, above every remainder.
struct Multiples {
    u128 of[16];
};

inline Multiples MultiplesOf(u128 v)
{
    Multiples m{};
    for (unsigned j = 1; j < 16; ++j) {
        const u128 next = BcdAdd(m.of[j - 1], v);
        m.of[j] = next < m.of[j - 1] || m.of[j - 1] == kMask96 ? kMask96 : next;
    }
    return m;
}

// The repeated subtraction "while rest >= v (at most kDigitStepLimit times):
// rest = rest - v" with the multiples of v: the count of multiples not above
// rest, and rest less the largest of them.
inline unsigned TakeMultiples(u128& rest, const u128 (&of)[16])
{
    unsigned q = 0;
    for (unsigned j = 1; j <= 9; ++j) q += of[j] <= rest ? 1 : 0;
    if (q == 9) // only for operands beyond those the routines are given
        while (q < kDigitStepLimit && of[q + 1] <= rest) ++q;
    rest = BcdSub(rest, of[q]);
    return q;
}

// The digits from index i on of a digit loop whose subtrahend v no longer
// changes: each counts the multiples of v taken from rest, then rest moves one
// digit left.
inline void CountRemainingDigits(QuotientDigits& q, int i, u128 v, u128 rest)
{
    if (i >= 23) return;
    const Multiples vs = MultiplesOf(v);
    for (; i < 23; ++i) {
        q[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(TakeMultiples(rest, vs.of));
        rest = (rest << 4) & kMask96;
    }
}

// The start of the logarithm's pseudo-division as the routine forms it from a
// mantissa m (units in nibble 1, 1 <= m < 10): y = 1 growing towards m
// (fromOne) or y = m growing towards 10, the rest z moved up past its leading
// zeros to the first k. False when the rest is zero.
struct LogStart {
    u128 y, z;
    int k0;
};

inline bool LogOperands(u128 m, bool fromOne, LogStart& out)
{
    const u128 y = fromOne ? kRegisterOne : m;
    const u128 z = fromOne ? BcdSub(m, kRegisterOne) : BcdSub(kRegisterTen, m);
    if (z == 0 || z >= kRegisterTen) return false;
    const int k0 = LeadingZeroNibbles(z) - 1;
    out = {y, z << (4 * k0), k0};
    return true;
}

// The logarithm's pseudo-division: y (units in nibble 1) grows by factors
// 1 + 10^-k while they fit below y + z; z holds the rest scaled by 10^k. The
// digit of each k is the number of factors taken.
inline QuotientDigits LogDigits(u128 y, u128 z, int k0)
{
    QuotientDigits q{};
    int i = 0;
    for (; i < 23 && k0 + i < 24; ++i) {
        const int k = k0 + i;
        unsigned d = 0;
        while (z >= y && d < kDigitStepLimit) {
            z = BcdSub(z, y);
            y = BcdAdd(y, ShiftRight(y, k));
            ++d;
        }
        q[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(d);
        z = ShiftLeftOne(z);
    }
    CountRemainingDigits(q, i, y, z); // from k = 24 on, y no longer grows
    return q;
}

// The arc tangent's digits: (1, y) turned back towards the axis by
// arctan(10^-k) while Y is not below X.
inline QuotientDigits TurnBackDigits(u128 y, int k0)
{
    QuotientDigits q{};
    u128 x = kRegisterOne;
    int i = 0;
    for (; i < 23 && 2 * (k0 + i) < 24; ++i) {
        const int k = k0 + i;
        unsigned d = 0;
        while (y >= x && d < kDigitStepLimit) {
            const u128 old = y;
            y = BcdSub(y, x);
            x = BcdAdd(x, ShiftRight(old, 2 * k));
            ++d;
        }
        q[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(d);
        y = ShiftLeftOne(y);
    }
    CountRemainingDigits(q, i, x, y); // from 2k = 24 on, X no longer grows
    return q;
}

// The multiply-back of 10^f: for the digits from the last back to the first,
// the accumulator shifted right one digit, then per unit of q_k the factor
// added to it and the factor grown by itself shifted right k digits.
inline u128 MultiplyBack(const QuotientDigits& q, int k0)
{
    u128 acc = 0, factor = kRegisterTen;
    for (int i = 22; i >= 0; --i) {
        const int k = k0 + i;
        acc >>= 4;
        const unsigned d = q[static_cast<std::size_t>(i)];
        if (k >= 24) {
            acc |= u128(d % 10) << NibbleShift(0);
            continue;
        }
        for (unsigned unit = d; unit > 0; --unit) {
            acc = BcdAdd(acc, factor);
            factor = BcdAdd(factor, ShiftRight(factor, k));
        }
    }
    return acc;
}

// The vector rotation of the sine: X = 1, Y = 0; for the digits from the last
// back to the first, Y shifted right one digit, then per unit of q_k
// Y = Y + X and X = X - (the old Y shifted right 2k digits).
inline void Rotation(const QuotientDigits& q, int k0, u128& xOut, u128& yOut)
{
    u128 x = kRegisterTen, y = 0;
    for (int i = 22; i >= 0; --i) {
        const int k = k0 + i;
        y >>= 4;
        if (2 * k >= 24) {
            y |= u128(q[static_cast<std::size_t>(i)] % 10) << NibbleShift(0);
            continue;
        }
        for (unsigned d = q[static_cast<std::size_t>(i)]; d > 0; --d) {
            const u128 sum = BcdAdd(y, x);
            x = BcdSub(x, ShiftRight(y, 2 * k));
            y = sum;
        }
    }
    xOut = x;
    yOut = y;
}

// The multiples of every entry of a table, formed once per table: the sweeps
// split hundreds of thousands of registers against the same two tables, and
// forming the multiples anew took most of each split's time.
inline const std::array<Multiples, 24>& EntryMultiples(const DigitTable& table)
{
    struct Formed {
        const DigitTable* table;
        std::array<Multiples, 24> of;
    };
    static std::vector<Formed> formed;
    for (const Formed& f : formed)
        if (f.table == &table) return f.of;
    Formed f{&table, {}};
    for (std::size_t k = 0; k < f.of.size(); ++k) f.of[k] = MultiplesOf(table.entry[k]);
    formed.push_back(f);
    return formed.back().of;
}

// The digit split against a table by repeated subtraction of the entry's
// multiples on the register (fifteen of any entry fit in 24 digits).
inline QuotientDigits SplitDigits(u128 rest, int k0, const DigitTable& table)
{
    QuotientDigits q{};
    const std::array<Multiples, 24>& entries = EntryMultiples(table);
    for (int i = 0; i < 23; ++i) {
        const int k = k0 + i < 23 ? k0 + i : 23;
        q[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(TakeMultiples(rest, entries[static_cast<std::size_t>(k)].of));
        rest = ShiftLeftOne(rest);
    }
    return q;
}

// Pseudo-multiplication against a table on the register: the digits from the
// last back to the first, the accumulator shifted right one digit and entry
// min(k, 23) added q_k times.
inline u128 TableSum(const QuotientDigits& q, int k0, const DigitTable& table)
{
    u128 acc = 0;
    for (int i = 22; i >= 0; --i) {
        const int k = k0 + i < 23 ? k0 + i : 23;
        acc >>= 4;
        for (unsigned d = q[static_cast<std::size_t>(i)]; d > 0; --d) acc = BcdAdd(acc, table.entry[k]);
    }
    return acc;
}

// v < 10^8 as eight packed BCD digits, one digit at a time.
inline std::uint32_t BinToBcd8(std::uint32_t v)
{
    std::uint32_t bcd = 0;
    for (int place = 0; place < 8; ++place, v /= 10) bcd |= (v % 10) << (4 * place);
    return bcd;
}

// The register value of a coordinate normalised in binary.
inline decimal_register::Value ToValue(const trig_steps::BinaryValue& v)
{
    return decimal_register::Value{factor_product::ToRegister(v.m), v.mag, false,
                                   decimal_register::EncodeWord(v.mag, false)};
}

// The sine's sum 1 + (a / b)^2 by the core's steps: the coordinates (below
// 10^24, nibble 0 their 10^23 place) read as registers, the quotient and its
// square as steps, the sum by the packed adder, read back. False for zero.
inline bool OnePlusQuotientSquared(u128 a, int aMag, u128 b, int bMag, decimal_register::Value& s)
{
    decimal_register::Value va{}, vb{}, c{}, square{};
    const bool aNonZero = NormalisedValue(a, aMag, false, va), bNonZero = NormalisedValue(b, bMag, false, vb);
    const bool squareNonZero = QuotientValue(aNonZero, va, bNonZero, vb, c) && MultiplyStep(c, c, square);
    BcdExtended sum = kExtOne, squared;
    StoreStep(&squared, squareNonZero, square);
    RomAdd(&sum, &squared);
    return Decode(&sum, s);
}

// The nearest whole number of quarter turns to g grads by the steps and the
// packed integer rounding: g rounded to twelve digits, over 100, plus one
// half, truncated; read back as a binary integer (below 10^16).
inline std::uint64_t QuarterTurns(const decimal_register::Value& g)
{
    decimal_register::Value step{};
    const bool nonZero = RoundDigitsStep(g, 13, 5, step) && ScaleStep(step, -2, step);
    BcdExtended n;
    StoreStep(&n, nonZero, step);
    RomRoundInt(&n);
    decimal_register::Value v{};
    if (!Decode(&n, v)) return 0;
    std::uint64_t out = 0;
    for (int k = 1; k <= v.mag - 1000 + 1; ++k) out = out * 10 + static_cast<unsigned>((v.r >> NibbleShift(k)) & 0xF);
    return out;
}

} // namespace digit_loop_reference
