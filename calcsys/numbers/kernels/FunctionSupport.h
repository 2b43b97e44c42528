// What the function routines (logarithms, exponentials, trigonometric and
// hyperbolic functions) share: digit tables held as registers, the
// pseudo-multiplication against a table, the constants they read, and small
// steps on values. Private to the kernel sources.
//
// A table entry, like the accumulators of the digit loops, is a register whose
// nibble 0 is the units place and whose nibbles 1-23 are the decimals.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "calcsys/numbers/kernels/DecimalCore.h"
#include "calcsys/numbers/kernels/DecimalRegister.h"
#include "calcsys/numbers/kernels/FactorProduct.h"

namespace function_support {

using namespace decimal_register;
// The register type, even where a file that includes this one has a Value of its own.
using decimal_register::Value;

// 1 in nibble 1 and in nibble 0 of a register.
constexpr u128 kRegisterOne = u128(1) << NibbleShift(1);
constexpr u128 kRegisterTen = u128(1) << NibbleShift(0);

// The digit loops count at most 9 steps a digit for every operand the routines
// are given; the bound keeps any other bytes from looping long.
constexpr unsigned kDigitStepLimit = 15;

// Shifts that drop the digits falling off the register.
inline u128 ShiftRight(u128 r, int digits)
{
    return digits >= 24 ? 0 : r >> (4 * digits);
}

inline u128 ShiftLeftOne(u128 r)
{
    return (r << 4) & kMask96;
}

// ---------------------------------------------------------------- tables

// 23 decimal digits (text) as a register with a zero units nibble.
constexpr u128 DecimalsRegister(const char* digits)
{
    u128 r = 0;
    for (int k = 0; k < 23; ++k) r |= u128(digits[k] - '0') << NibbleShift(k + 1);
    return r;
}

// Entry k of a table as a register, in binary and as 12-digit limbs.
struct DigitTable {
    u128 entry[24];
    u128 value[24];      // entry k as a binary integer
    u64 reciprocal[24];  // 2^127 / value, truncated
    u64 valueHi[24];     // value / 10^12
    u64 valueLo[24];     // value mod 10^12
    int constantFrom;    // the first k from which every entry is entry 23
};

constexpr DigitTable MakeDigitTable(const std::array<const char*, 24>& digits)
{
    DigitTable t{};
    for (int k = 0; k < 24; ++k) {
        u128 v = 0;
        for (int i = 0; i < 23; ++i) v = v * 10 + static_cast<unsigned>(digits[k][i] - '0');
        t.entry[k] = DecimalsRegister(digits[k]);
        t.value[k] = v;
        t.reciprocal[k] = static_cast<u64>((u128(1) << 127) / v);
        t.valueHi[k] = static_cast<u64>(v / factor_product::kLimb);
        t.valueLo[k] = static_cast<u64>(v % factor_product::kLimb);
    }
    t.constantFrom = 23;
    while (t.constantFrom > 0 && t.value[t.constantFrom - 1] == t.value[23]) --t.constantFrom;
    return t;
}

// Table L: log10(1 + 10^-k) x 10^k; the routines read entry 23 for every k
// above 23 (the entries converge to 1/ln 10).
inline constexpr DigitTable kLogTable = MakeDigitTable({
    "30102999566398119521374",
    "41392685158225040750200",
    "43213737826425742751882",
    "43407747931864066892139",
    "43427276862669637313528",
    "43429231044531868554935",
    "43429426475615564074394",
    "43429446018852918013670",
    "43429447973177943261135",
    "43429448168610458684427",
    "43429448188153710355741",
    "43429448190108035524163",
    "43429448190303468041018",
    "43429448190323011292703",
    "43429448190324965617872",
    "43429448190325161050389",
    "43429448190325180593640",
    "43429448190325182547966",
    "43429448190325182743398",
    "43429448190325182762941",
    "43429448190325182764896",
    "43429448190325182765091",
    "43429448190325182765111",
    "43429448190325182765113",
});
// Table A: (2/pi) x 10^k x arctan(10^-k), quarter turns; entry 23 (2/pi) for
// every k above 23.
inline constexpr DigitTable kArcTable = MakeDigitTable({
    "50000000000000000000000",
    "63451034861107139029954",
    "63659855298165102982380",
    "63661956016111787774528",
    "63661977024551544791599",
    "63661977234636068399789",
    "63661977236736913648475",
    "63661977236757922100963",
    "63661977236758132185488",
    "63661977236758134286333",
    "63661977236758134307341",
    "63661977236758134307551",
    "63661977236758134307553",
    "63661977236758134307554",
    "63661977236758134307554",
    "63661977236758134307554",
    "63661977236758134307554",
    "63661977236758134307554",
    "63661977236758134307554",
    "63661977236758134307554",
    "63661977236758134307554",
    "63661977236758134307554",
    "63661977236758134307554",
    "63661977236758134307554",
});

// The digits q_k of a digit loop, k = k0, k0 + 1, ... k0 + 22.
using QuotientDigits = std::array<std::uint8_t, 23>;

// One digit of a split worked in binary: r is the rest (below 10^24), v the
// subtrahend and reciprocal 2^127 / v truncated (v at least 2^64). The digit is
// the count of v taken from r, at most kDigitStepLimit, and r becomes what is
// left moved one digit left, the digit falling off lost: the steps of repeated
// subtraction on the register. The count is the quotient estimated from the
// reciprocal (never above the true quotient, at most one below) and corrected
// once; the subtraction is exact.
inline unsigned SplitStep(u128& r, u128 v, u64 reciprocal)
{
    constexpr u128 kTen24 = u128(kE16) * kE8;
    // The rest after this digit, moved left, is 10 r - d (10 v): the product
    // 10 r is formed while the estimate of d is.
    const u128 v10 = v * 10;
    auto d = static_cast<unsigned>((u128(static_cast<u64>(r >> 16)) * reciprocal) >> 111);
    u128 next = r * 10 - d * v10;
    if (next >= v10) {
        next -= v10;
        ++d;
    }
    if (d > kDigitStepLimit) [[unlikely]] {
        next += (d - kDigitStepLimit) * v10;
        d = kDigitStepLimit;
    }
    while (next >= kTen24) [[unlikely]] next -= kTen24;
    r = next;
    return d;
}

// The digits from index i on of a split by a divisor that no longer changes,
// as one long division, when the first digit is at most 9 and ten divisors
// fit in 24 digits: every rest then stays below the divisor, no digit reaches
// 10 and none falls off, so the digits are those of r 10^(22 - i) / divisor.
// Worked as two quotients of at most fifteen digits. False (q untouched) for
// any other operands.
inline bool LongDivisionDigits(QuotientDigits& q, int i, u128 divisor, u128 r)
{
    constexpr u128 kTen24 = u128(kE16) * kE8;
    if (divisor == 0 || divisor * 10 > kTen24 || r >= divisor * 10) return false;
    const int n = 23 - i;            // digits wanted
    const int first = n < 15 ? n : 15; // digits of the first quotient
    u128 rem;
    const u64 high = SmallQuotient(r * factor_product::kPowers10[first - 1], divisor, rem);
    u64 low = 0;
    if (n > first) {
        u128 unused;
        low = SmallQuotient(rem * factor_product::kPowers10[n - first], divisor, unused);
    }
    const u64 highBcd = BinToBcd16(high);
    const u64 lowBcd = BinToBcd8(static_cast<std::uint32_t>(low));
    for (int j = 0; j < first; ++j)
        q[static_cast<std::size_t>(i + j)] = static_cast<std::uint8_t>((highBcd >> (4 * (first - 1 - j))) & 0xF);
    for (int j = 0; j < n - first; ++j)
        q[static_cast<std::size_t>(i + first + j)] =
            static_cast<std::uint8_t>((lowBcd >> (4 * (n - first - 1 - j))) & 0xF);
    return true;
}

// The digit split of a register against a table: for k = k0, k0 + 1, ... the
// count of entries min(k, 23) taken from the rest (at most kDigitStepLimit),
// then the rest moved one digit left, the digit falling off lost. The register
// holds decimal digits, as every operand of the routines does.
inline QuotientDigits SplitDigits(u128 rest, int k0, const DigitTable& table)
{
    u128 r = RegisterToBin(rest);
    QuotientDigits q{};
    int i = 0;
    const auto step = [&] {
        const int k = k0 + i < 23 ? k0 + i : 23;
        q[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(SplitStep(r, table.value[k], table.reciprocal[k]));
    };
    for (; i < 23 && k0 + i < table.constantFrom; ++i) step();
    // From there on the entry no longer changes: one long division.
    if (i < 23 && LongDivisionDigits(q, i, table.value[23], r)) return q;
    for (; i < 23; ++i) step();
    return q;
}

// The digits from index i on of a digit loop whose subtrahend no longer
// changes: each counts how often the divisor can be taken from the rest r (at
// most kDigitStepLimit), then the rest moves one digit left; both are binary
// numbers below 10^24. Worked as the split against a table, with one
// reciprocal.
inline void CountRemainingBinary(QuotientDigits& q, int i, u128 divisor, u128 r)
{
    if (i >= 23) return;
    if (LongDivisionDigits(q, i, divisor, r)) [[likely]]
        return;
    if (divisor >> 64 == 0) [[unlikely]] {
        // A subtrahend far below any the routines form: exact quotients.
        for (; i < 23; ++i) {
            const u128 d = divisor == 0 || r / divisor > kDigitStepLimit ? kDigitStepLimit : r / divisor;
            q[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(d);
            r = (r - d * divisor) * 10 % (u128(kE16) * kE8);
        }
        return;
    }
    // 2^127 / v exactly: an estimate from a double can be some thousand units
    // above it for a small v, and a quotient digit estimated too high would
    // leave the rest wrapped. Rare (the long division takes the routines'
    // operands), so the one 128-bit division costs nothing.
    const auto reciprocal = static_cast<u64>((u128(1) << 127) / divisor);
    for (; i < 23; ++i) q[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(SplitStep(r, divisor, reciprocal));
}

// The same for registers v and rest holding decimal digits.
inline void CountRemainingDigits(QuotientDigits& q, int i, u128 v, u128 rest)
{
    CountRemainingBinary(q, i, RegisterToBin(v), RegisterToBin(rest));
}

// Pseudo-multiplication against a table: the digits from the last back to the
// first, the accumulator shifted right one digit before each and table entry
// min(k, 23) added q_k times (T_i = q_i entry, below 10^24 for any digit up to
// the step limit). The result holds sum q_k entry_k 10^(k0 - k). Read as
// integers the steps are A = A / 10 + T_i, truncating, every sum modulo 10^24;
// worked here on 12-digit limbs.
inline factor_product::Limbs TableTerm(const QuotientDigits& q, int i, int k0, const DigitTable& table)
{
    const int k = k0 + i < 23 ? k0 + i : 23;
    const u64 d = q[static_cast<std::size_t>(i)];
    return {d * table.valueHi[k], d * table.valueLo[k]};
}

// The steps one by one, settled, every sum modulo 10^24.
inline u128 SettledTableSum(const QuotientDigits& q, int k0, const DigitTable& table)
{
    using namespace factor_product;
    Limbs acc{0, 0};
    for (int i = 22; i >= 0; --i) {
        const Limbs t = TableTerm(q, i, k0, table);
        acc = AddMod(ShiftRightDigits<1>(acc), {(t.hi + t.lo / kLimb) % kLimb, t.lo % kLimb});
    }
    return ToRegister(acc);
}

// Whether every digit is at most 9, eight at a time: a byte above 9 sets bit
// 7 of itself plus 0x76 (or of itself). A carry into the next byte can only
// set a bit 7 there, never clear one: at worst a false no.
inline bool AllAtMostNine(const QuotientDigits& q)
{
    constexpr u64 kToBit7 = 0x7676767676767676ULL, kBit7 = 0x8080808080808080ULL;
    u64 w[3];
    std::memcpy(&w[0], q.data(), 8);
    std::memcpy(&w[1], q.data() + 8, 8);
    std::memcpy(&w[2], q.data() + q.size() - 8, 8);
    return (((w[0] + kToBit7) | w[0] | (w[1] + kToBit7) | w[1] | (w[2] + kToBit7) | w[2]) & kBit7) == 0;
}

// With every digit at most 9 no sum reaches 10^24 (the entries are below
// 6.4 x 10^22, so A stays below 9 x 6.4 x 10^22 x 1.12), and the truncations
// nest: three steps are A = (A + 10 T_(i+2) + 100 T_(i+1) + 1000 T_i) / 1000,
// one truncating division on unsettled limbs where the register takes three
// carry chains. Other digits (no routine forms them) take the steps one by one.
inline u128 TableSum(const QuotientDigits& q, int k0, const DigitTable& table)
{
    using namespace factor_product;
    if (!AllAtMostNine(q)) [[unlikely]]
        return SettledTableSum(q, k0, table);
    u64 hi = 0, lo = 0;
    const auto add = [&](int i, u64 scale) {
        const Limbs t = TableTerm(q, i, k0, table);
        hi += t.hi * scale;
        lo += t.lo * scale;
    };
    for (int i = 20; i >= 2; i -= 3) { // digits 22 down to 2
        add(i + 2, 10);
        add(i + 1, 100);
        add(i, 1000);
        const u64 h = hi / 1000;
        lo = (hi - h * 1000) * (kLimb / 1000) + lo / 1000;
        hi = h;
    }
    add(1, 10);
    add(0, 100);
    const u64 h = hi / 100;
    lo = (hi - h * 100) * (kLimb / 100) + lo / 100;
    return ToRegister({h + lo / kLimb, lo % kLimb});
}

// A register whose nibble 0 is the units place, as a positive value divided
// by 10^k0.
inline void StoreLowered(BcdExtended* out, u128 r, int k0)
{
    NormaliseAndStore(out, r, 999 - k0, false);
}

// ---------------------------------------------------------------- values

constexpr BcdExtended ExtendedConstant(const char* digits, std::uint16_t word)
{
    BcdExtended v{};
    for (int i = 0; digits[i] != '\0'; ++i) {
        const int nibble = i + 1;
        const auto d = static_cast<std::uint8_t>(digits[i] - '0');
        v.b[nibble / 2] = static_cast<std::uint8_t>(v.b[nibble / 2] | (nibble % 2 == 0 ? d << 4 : d));
    }
    v.b[kExtendedWordOffset] = static_cast<std::uint8_t>(word & 0xFF);
    v.b[kExtendedWordOffset + 1] = static_cast<std::uint8_t>(word >> 8);
    return v;
}

constexpr BcdExtended kExtOne = ExtendedConstant("1", 0x1000);
constexpr BcdExtended kExtMinusOne = ExtendedConstant("1", 0x6000);
constexpr BcdExtended kExtTwo = ExtendedConstant("2", 0x1000);
constexpr BcdExtended kExtHundred = ExtendedConstant("1", 0x1002);
// log10 e, 1/ln 10: its 23 digits and the constant as stored.
constexpr char kLog10EDigits[] = "43429448190325182765113";
constexpr BcdExtended kExtLog10E = ExtendedConstant(kLog10EDigits, 0x0999);

// A mark (overflow, division by zero, error form) in nibble 0 of a value read
// by ReadOperand.
inline bool IsMarked(const Value& v)
{
    return (v.r >> 92) != 0;
}

inline bool IsMarked(const BcdExtended* x)
{
    return (x->b[0] & 0xF0) != 0;
}

inline bool IsZeroValue(const BcdExtended* x)
{
    return ExponentWord(*x) == 0;
}

// An ordinary number that is not zero.
inline bool IsOrdinaryNonZero(const BcdExtended* x)
{
    return !IsMarked(x) && !IsZeroValue(x);
}

inline void Negate(BcdExtended* x)
{
    RomNegateWord(x->b + kExtendedWordOffset);
}

// The value with its sign cleared.
inline BcdExtended Magnitude(const Value& v)
{
    BcdExtended m;
    StoreForm(&m, v.r, EncodeWord(v.mag, false));
    return m;
}

// The operand of a hyperbolic routine read (zero: every field 0); false when
// it is marked, the result being the operand.
inline bool ReadHyperbolic(BcdExtended* a, Value& v)
{
    if (!ReadInPlace(a, v)) v = Value{0, 0, false, 0};
    return !IsMarked(v);
}

// An error form with every digit 0: byte 0 = 0xF0, the code in the word.
inline void StoreErrorForm(BcdExtended* out, std::uint16_t code)
{
    *out = BcdExtended{};
    out->b[0] = kMarkError;
    SetExponentWord(*out, code);
}

// The domain mark: byte 0 = 0x80, every other byte 0.
inline void StoreDomainMark(BcdExtended* out)
{
    *out = BcdExtended{};
    out->b[0] = kMarkDivideByZero;
}

} // namespace function_support
