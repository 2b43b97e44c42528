// Register model of the decimal core, shared by the kernel routines: the
// 24-nibble mantissa register held as packed BCD in the low 96 bits of an
// unsigned 128-bit integer (nibble 0, the carry position, in bits 95-92), the
// four-digit exponent word, normalisation, and the one way every routine reads
// its value operands. Private to the kernel sources.
#pragma once

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "calcsys/numbers/kernels/BcdForms.h"

namespace decimal_register {

using u128 = unsigned __int128;
using u64 = std::uint64_t;
using u32 = std::uint32_t;

constexpr u128 kMask96 = (u128(1) << 96) - 1;
constexpr u64 kE6 = 1000000ULL;
constexpr u64 kE8 = 100000000ULL;
constexpr u64 kE10 = 10000000000ULL;
constexpr u64 kE16 = 10000000000000000ULL;

// Bit position of nibble k (0..23) of the register.
constexpr int NibbleShift(int k) { return 4 * (23 - k); }

// ---------------------------------------------------------------- bytes

inline u64 LoadBE64(const std::uint8_t* p)
{
    u64 v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
}

inline u32 LoadBE32(const std::uint8_t* p)
{
    u32 v;
    std::memcpy(&v, p, 4);
    return __builtin_bswap32(v);
}

// A 14-byte form is read and written as the 6 bytes at 0 (four and two) and
// the 8 bytes at 6; written as two overlapping 8-byte stores. Loads then never
// straddle two earlier stores (of these routines or of a 14-byte copy), which
// keeps store-to-load forwarding working when results feed the next routine.
struct Form {
    u128 r;          // the register
    std::uint16_t w; // the exponent word
};

// The 14 bytes as read: four and two at 0, eight at 6 (host order, not yet swapped).
struct RawPieces {
    u32 head;
    std::uint16_t mid;
    u64 tail;
};

inline RawPieces ReadPieces(const BcdExtended* v)
{
    RawPieces p;
    std::memcpy(&p.head, v->b, 4);
    std::memcpy(&p.mid, v->b + 4, 2);
    std::memcpy(&p.tail, v->b + 6, 8);
    return p;
}

inline Form LoadForm(const BcdExtended* v)
{
    const auto [head, mid, tail] = ReadPieces(v);
    const u64 top48 = (u64(__builtin_bswap32(head)) << 16) | __builtin_bswap16(mid);
    return Form{(u128(top48) << 48) | (__builtin_bswap64(tail) >> 16), static_cast<std::uint16_t>(tail >> 48)};
}

inline void StoreForm(BcdExtended* v, u128 r, std::uint16_t w)
{
    const u64 top = __builtin_bswap64(static_cast<u64>(r >> 32));
    const u64 tail = __builtin_bswap64((static_cast<u64>(r) & 0xFFFFFFFFFFFFULL) << 16) | (u64(w) << 48);
    std::memcpy(v->b, &top, 8);
    std::memcpy(v->b + 6, &tail, 8);
}

inline u128 LoadRegister(const BcdExtended* v)
{
    return LoadForm(v).r;
}

// ---------------------------------------------------------------- BCD words

// A product's column sums in base 10^8 (c0 the highest, c4 the lowest, each
// below 2^64) carried and cut to floor(P / 10^16): the limbs f0 f1 f2, f0 holding
// what is left above 10^8.
struct ProductLimbs {
    u64 f0, f1, f2;
};

inline ProductLimbs CarryColumns(u64 c0, u64 c1, u64 c2, u64 c3, u64 c4)
{
    const u64 t = c3 + c4 / kE8;
    const u64 u = c2 + t / kE8;
    const u64 v = c1 + u / kE8;
    return {c0 + v / kE8, v % kE8, u % kE8};
}

// v < 10^16 as sixteen packed BCD digits.
inline u64 BinToBcd16(u64 v)
{
    return (u64(BinToBcd8(static_cast<u32>(v / kE8))) << 32) | BinToBcd8(static_cast<u32>(v % kE8));
}

// high x 10^16 + mid x 10^8 + low, each below 10^8, as 24 packed BCD digits.
// With SSE2 the three words are converted side by side: each split into two
// four-digit halves (64-bit lanes), each half into hundreds and the rest
// (32-bit lanes), each value below 100 made a BCD byte as v + 6 (v / 10)
// (16-bit lanes), and the lanes packed to bytes, which then lie in the
// register's order. One multiplication per stage serves all twelve values
// where the scalar form needs three.
inline u128 BinToBcd24(u32 high, u32 mid, u32 low)
{
#if defined(__SSE2__)
    const auto halves = [](__m128i v) { // v < 10^8 in each 64-bit lane
        const __m128i q = _mm_srli_epi64(_mm_mul_epu32(v, _mm_set1_epi64x(109951163)), 40); // / 10^4
        return _mm_add_epi64(v, _mm_mul_epu32(q, _mm_set1_epi64x(0xFFFFD8F0)));          // q to bit 32
    };
    const auto pairs = [](__m128i x) { // x < 10^4 in each 32-bit lane
        const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi32(5243)), 3); // / 100
        x = _mm_sub_epi32(x, _mm_mullo_epi16(q, _mm_set1_epi16(100)));
        x = _mm_add_epi32(x, _mm_slli_epi32(q, 16));
        const __m128i t = _mm_mulhi_epu16(x, _mm_set1_epi16(6554)); // / 10 below 100
        return _mm_add_epi16(x, _mm_mullo_epi16(t, _mm_set1_epi16(6)));
    };
    const __m128i lowMid = pairs(halves(_mm_set_epi64x(mid, low)));
    const __m128i top = pairs(halves(_mm_cvtsi32_si128(static_cast<int>(high))));
    const __m128i bytes = _mm_packus_epi16(lowMid, top);
    u64 words[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words), bytes);
    return (u128(words[1]) << 64) | words[0];
#else
    return (u128(BinToBcd8(high)) << 64) | (u128(BinToBcd8(mid)) << 32) | BinToBcd8(low);
#endif
}

// Four-digit BCD word <-> 0..9999.
inline int WordToInt(std::uint16_t w)
{
    return ((w >> 12) & 0xF) * 1000 + ((w >> 8) & 0xF) * 100 + ((w >> 4) & 0xF) * 10 + (w & 0xF);
}

inline std::uint16_t IntToWord(int v)
{
    const unsigned x = static_cast<unsigned>(v);     // 0..9999
    const unsigned hi = (x * 5243U) >> 19;           // x / 100
    const unsigned lo = x - hi * 100U;
    const unsigned hiTens = (hi * 103U) >> 10;       // / 10 for values below 100
    const unsigned loTens = (lo * 103U) >> 10;
    return static_cast<std::uint16_t>(hiTens << 12 | (hi - hiTens * 10U) << 8 | loTens << 4 | (lo - loTens * 10U));
}

// Two 8-digit words at once: the value of bits 63-32 in bits 63-32 and that of
// bits 31-0 in bits 31-0, each what BcdToBin8 gives for it. Every lane stays
// within its bits (at most 165 a byte, 16665 a half, 166666665 a word).
inline u64 BcdToBin8Pair(u64 x)
{
    x = (x & 0x0F0F0F0F0F0F0F0FULL) + ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) * 10U;
    x = (x & 0x00FF00FF00FF00FFULL) + ((x >> 8) & 0x00FF00FF00FF00FFULL) * 100U;
    return (x & 0x0000FFFF0000FFFFULL) + ((x >> 16) & 0x0000FFFF0000FFFFULL) * 10000U;
}

// The register's three 8-digit words as binary numbers.
inline void RegisterToLimbs(u128 r, u64 limb[3])
{
    const u64 low = BcdToBin8Pair(static_cast<u64>(r));
    limb[0] = BcdToBin8(static_cast<u32>(r >> 64));
    limb[1] = low >> 32;
    limb[2] = low & 0xFFFFFFFFULL;
}

inline u128 RegisterToBin(u128 r)
{
    u64 l[3];
    RegisterToLimbs(r, l);
    return u128(l[0]) * kE16 + u128(l[1]) * kE8 + l[2];
}

// ---------------------------------------------------------------- register arithmetic

// 24-digit BCD sum a + b + carryIn (carryIn 0 or 1: it makes b's last nibble
// 10 at most, still no carry inside b); a carry beyond nibble 0 is lost as in
// the adder unit. The register is worked as its low 64 bits (nibbles 8-23) and
// high 32 bits (nibbles 0-7): six is added to every nibble, the sum formed,
// and six taken back from the nibbles that did not carry.
[[gnu::always_inline]] inline u128 BcdAddCarry(u128 a, u128 b, u64 carryIn)
{
    const u64 al = static_cast<u64>(a), bl = static_cast<u64>(b) + carryIn;
    const u64 ah = static_cast<u64>(a >> 64), bh = static_cast<u64>(b >> 64);
    const u64 t1 = al + 0x6666666666666666ULL, t2 = t1 + bl;
    const u64 carry = t2 < t1 ? 1 : 0; // out of nibble 8
    const u64 noCarry = ~(t2 ^ t1 ^ bl) & 0x1111111111111110ULL;
    const u64 low = t2 - ((noCarry >> 2) | (noCarry >> 3)) - (carry ^ 1) * 0x6000000000000000ULL;
    const u64 h1 = ah + 0x66666666ULL, h2 = h1 + bh + carry;
    const u64 noCarryHigh = ~(h2 ^ h1 ^ bh) & 0x111111110ULL;
    const u64 high = (h2 - ((noCarryHigh >> 2) | (noCarryHigh >> 3))) & 0xFFFFFFFFULL;
    return (u128(high) << 64) | low;
}

inline u128 BcdAdd(u128 a, u128 b) { return BcdAddCarry(a, b, 0); }

// 24-digit BCD difference a - b (ten's complement when b > a): six taken from
// every nibble that borrowed.
inline u128 BcdSub(u128 a, u128 b)
{
    const u64 al = static_cast<u64>(a), bl = static_cast<u64>(b);
    const u64 ah = static_cast<u64>(a >> 64), bh = static_cast<u64>(b >> 64);
    const u64 t = al - bl;
    const u64 borrow = al < bl ? 1 : 0; // out of nibble 8
    const u64 borrowed = (al ^ bl ^ t) & 0x1111111111111110ULL;
    const u64 low = t - ((borrowed >> 2) | (borrowed >> 3)) - borrow * 0x6000000000000000ULL;
    const u64 y = bh + borrow, th = ah - y;
    const u64 borrowedHigh = (ah ^ y ^ th) & 0x111111110ULL;
    const u64 high = (th - ((borrowedHigh >> 2) | (borrowedHigh >> 3))) & 0xFFFFFFFFULL;
    return (u128(high) << 64) | low;
}

// t to the nearest double or next to it, without the compiler's 128-bit
// conversion helper.
inline double ToDouble(u128 t)
{
    return static_cast<double>(static_cast<u64>(t >> 64)) * 0x1p64 + static_cast<double>(static_cast<u64>(t));
}

// floor(n / d) and the remainder, for a quotient below 2^53: a floating
// estimate (a few units off at most) corrected on the exact remainder, in
// place of the compiler's 128-bit division helpers.
inline u64 SmallQuotient(u128 n, u128 d, u128& rem)
{
    u64 q = static_cast<u64>(ToDouble(n) / ToDouble(d));
    u128 product = u128(q) * d;
    while (product > n) {
        --q;
        product -= d;
    }
    rem = n - product;
    while (rem >= d) {
        ++q;
        rem -= d;
    }
    return q;
}

inline int LeadingZeroNibbles(u128 r)
{
    u64 hi = static_cast<u64>(r >> 32);
    if (hi != 0) return __builtin_clzll(hi) / 4;
    u32 lo = static_cast<u32>(r);
    if (lo != 0) return 16 + __builtin_clz(lo) / 4;
    return 24;
}

// ---------------------------------------------------------------- values

// A decoded non-zero value: register, mag = 1000 + e, sign, and the word to
// store it with.
struct Value {
    u128 r;
    int mag;
    bool neg;
    std::uint16_t w;
};

inline bool IsZeroForm(u128 r, std::uint16_t w)
{
    return r == 0 || w == 0 || w == 0x5000;
}

inline void DecodeWord(std::uint16_t w, int& mag, bool& neg)
{
    int v = WordToInt(w);
    neg = v >= 5000;
    mag = neg ? v - 5000 : v;
}

inline std::uint16_t EncodeWord(int mag, bool neg)
{
    return IntToWord(mag + (neg ? 5000 : 0));
}

inline void StoreZero(BcdExtended* out)
{
    StoreForm(out, 0, 0);
}

// Byte 0 = 0x40, all other digit bytes 0, W = 1000 or 6000.
inline void StoreOverflow(BcdExtended* out, bool neg)
{
    StoreForm(out, u128(kMarkOverflow >> 4) << 92, neg ? 0x6000 : 0x1000);
}

inline void StoreValue(BcdExtended* out, u128 r, int mag, bool neg)
{
    StoreForm(out, r, EncodeWord(mag, neg));
}

enum class NormResult { Number, Zero, Overflow };

// Normalisation after every result: a carry in nibble 0 shifts right (the
// exponent grows, W reaching 2000 / 7000 overflows); otherwise leading zero
// digits are shifted out (below e = -999 the result is zero).
inline NormResult Normalise(u128& r, int& mag)
{
    if ((r >> 92) != 0) {
        r >>= 4;
        ++mag;
        if (mag >= 2000) return NormResult::Overflow;
        if (mag < 1) return NormResult::Zero;
        return NormResult::Number;
    }
    if (r == 0) return NormResult::Zero;
    int n = LeadingZeroNibbles(r) - 1;
    r = (r << (4 * n)) & kMask96;
    mag -= n;
    if (mag < 1) return NormResult::Zero;
    return NormResult::Number;
}

// How an operand was read.
enum class Operand { Zero, AsIs, Shifted };

// Every routine reads its value operands through here, so that they all see
// an odd form the same way:
// - a form that counts as zero is the canonical zero;
// - an unmarked form whose digit 1 is 0 (not normalised) is shifted to lead
//   with its first non-zero digit, its exponent lowered (below e = -999 it is
//   zero). The closed forms below assume a leading digit: the square root
//   would divide by zero for a register holding 1 and search for seconds for
//   2 to 9, the quotient digits of division would pass 9.
// Out holds the register, exponent, sign and the word to store (the form's
// own word unless shifted); it is left untouched for a zero.
inline Operand ReadOperand(const BcdExtended* in, Value& out)
{
    const Form f = LoadForm(in);
    if (IsZeroForm(f.r, f.w)) return Operand::Zero;
    Value v{f.r, 0, false, f.w};
    DecodeWord(f.w, v.mag, v.neg);
    if ((f.r >> 88) == 0) { // neither a mark in nibble 0 nor digit 1
        if (Normalise(v.r, v.mag) != NormResult::Number) return Operand::Zero;
        v.w = EncodeWord(v.mag, v.neg);
        out = v;
        return Operand::Shifted;
    }
    out = v;
    return Operand::AsIs;
}

// False (out untouched) when the operand counts as zero.
inline bool Decode(const BcdExtended* in, Value& out)
{
    return ReadOperand(in, out) != Operand::Zero;
}

// Reads an operand that the routine works on in place and leaves it as read:
// the canonical zero (false) or the shifted form.
inline bool ReadInPlace(BcdExtended* a, Value& v)
{
    switch (ReadOperand(a, v)) {
    case Operand::Zero: StoreZero(a); return false;
    case Operand::Shifted: StoreForm(a, v.r, v.w); return true;
    case Operand::AsIs: break;
    }
    return true;
}

inline void NormaliseAndStore(BcdExtended* out, u128 r, int mag, bool neg)
{
    switch (Normalise(r, mag)) {
    case NormResult::Number: StoreValue(out, r, mag, neg); break;
    case NormResult::Zero: StoreZero(out); break;
    case NormResult::Overflow: StoreOverflow(out, neg); break;
    }
}

// An exact binary integer below 10^16 as the register of a value (digit 1 first).
inline void StoreInteger(BcdExtended* out, u64 n, bool neg)
{
    if (n == 0) {
        StoreZero(out);
        return;
    }
    u128 r = BinToBcd16(n);
    NormaliseAndStore(out, r, 1000 + 22, neg);
}

inline BcdExtended MakeExtended(std::uint8_t byte0, std::uint16_t word)
{
    BcdExtended v{};
    v.b[0] = byte0;
    SetExponentWord(v, word);
    return v;
}

} // namespace decimal_register
