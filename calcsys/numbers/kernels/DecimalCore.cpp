// Decimal core of the embedded kernel routines, carried out natively.
//
// The mantissa register of the routines (24 nibbles: nibble 0 the carry
// position, nibbles 1-23 the digits) is held as packed BCD in the low 96 bits
// of an unsigned 128-bit integer, nibble 0 in bits 95-92. Additions and
// subtractions run directly on the packed digits; multiplication, division and
// square root convert to binary, compute the digits that the register method
// yields (each shown equal to a closed form below) and convert back.
#include "calcsys/numbers/kernels/DecimalCore.h"

#include <cmath>
#include <cstring>

#include "calcsys/numbers/kernels/DecimalRegister.h"
#include "calcsys/numbers/kernels/RegisterSteps.h"

using namespace decimal_register;

namespace decimal_core {
namespace {

// A 12-byte form read the same way: its fifteen and four guard digits as the
// register; false (out all zero) when it counts as zero. in and out may be the
// same form.
bool ReadUnpacked(const BcdUnpacked* in, BcdUnpacked& out)
{
    BcdExtended t{};
    std::memcpy(t.b, in->b, 10);
    SetExponentWord(t, ExponentWord(*in));
    Value v;
    switch (ReadOperand(&t, v)) {
    case Operand::Zero: out = BcdUnpacked{}; return false;
    case Operand::AsIs: out = *in; return true;
    case Operand::Shifted: break;
    }
    StoreForm(&t, v.r, v.w); // the digits past the guard stay 0 after a left shift
    BcdUnpacked shifted{};
    std::memcpy(shifted.b, t.b, 10);
    SetExponentWord(shifted, v.w);
    out = shifted;
    return true;
}

// The integer part of a value below 10^16 as a binary number.
u64 ExtendedToInteger(const BcdExtended* v)
{
    Value x;
    if (!Decode(v, x)) return 0;
    const int e = x.mag - 1000;
    u64 n = 0;
    for (int k = 1; k <= e + 1 && k <= 23; ++k) n = n * 10 + static_cast<u64>((x.r >> NibbleShift(k)) & 0xF);
    return n;
}

// ---------------------------------------------------------------- addition

// Addition in every case, on the 128-bit register. AddCore below takes the
// common cases itself and leaves the others here: a zero operand, an operand
// not normalised, operands 16 or more digits apart, a sum whose carry
// overflows the exponent, a difference that lost its leading digit (and the
// clean variants' zero test).
[[gnu::noinline]] void AddGeneral(BcdExtended* a, const BcdExtended* b, bool clean)
{
    Value va{}, vb{}, out{};
    const bool aNonZero = Decode(a, va);
    const bool bNonZero = Decode(b, vb);
    StoreStep(a, AddStep(aNonZero, va, bNonZero, vb, out, clean), out);
}

// The register as two 64-bit limbs: h holds nibbles 0-7 in bits 31-0, l
// nibbles 8-23. Read and written at the same offsets as Form. The addition's
// common path works on these with single shifts only: the double-word shifts
// that 128-bit shifts compile to are slow on some processors.
struct Limbs {
    u64 h, l;
    u32 w; // the exponent word
};

Limbs LoadLimbs(const BcdExtended* v)
{
    const auto [head, mid, tail] = ReadPieces(v);
    return Limbs{__builtin_bswap32(head), (u64(__builtin_bswap16(mid)) << 48) | (__builtin_bswap64(tail) >> 16),
                 static_cast<u32>(tail >> 48)};
}

void StoreLimbs(BcdExtended* v, u64 h, u64 l, u32 w)
{
    const u64 top = __builtin_bswap64((h << 32) | (l >> 32));
    const u64 tail = __builtin_bswap64(l << 16) | (u64(w) << 48);
    std::memcpy(v->b, &top, 8);
    std::memcpy(v->b + 6, &tail, 8);
}

// Where a nibble's carry or borrow arrives, within l and within h; bit 0 of h
// receives the carry out of l.
constexpr u64 kCarryBitsLo = 0x1111111111111110ULL;
constexpr u64 kCarryBitsHi = 0x111111111ULL;

// Six at every nibble below a marked arrival bit (lo, hi as above), as a
// 128-bit value: the arrival bit 0 of h marks the top nibble of l.
u128 SixesBelow(u64 lo, u64 hi)
{
    return (u128((hi >> 2) | (hi >> 3)) << 64) | ((lo >> 2) | (lo >> 3) | (hi << 61) | (hi << 62));
}

// BCD increment of an exponent word up to 0x6998.
u32 WordPlusOne(u32 w)
{
    const u32 t = w + 0x6667U; // + 1 and + 6 in every digit
    const u32 noCarry = ~(t ^ w ^ 0x6667U) & 0x11110U;
    return t - ((noCarry >> 2) | (noCarry >> 3));
}

// The common addition: both operands non-zero and normal, at most 15 digits
// apart, a result that needs no more than the carry's one-digit shift.
//  - The larger magnitude is found by one 128-bit comparison of keys holding
//    the unsigned word above the digits.
//  - The exponent distance is the BCD difference of the unsigned words, made
//    binary only while it is below 0x16 (no four-digit conversion).
//  - Sum and difference run on the limbs with the six-correction of the
//    nibbles that did not carry (that borrowed); a carry into nibble 0 shifts
//    one digit right and increments the word in BCD.
// Everything else goes to AddGeneral, which reads the operands as every
// routine does and recomputes from them.
void AddCore(BcdExtended* a, const BcdExtended* b, bool clean)
{
    const Limbs A = LoadLimbs(a), B = LoadLimbs(b);
    const bool na = A.w >= 0x5000, nb = B.w >= 0x5000;
    const bool sub = na != nb;
    const u64 ua = na ? A.w - 0x5000U : A.w;
    const u64 ub = nb ? B.w - 0x5000U : B.w;
    const u64 ah = (ua << 32) | A.h, bh = (ub << 32) | B.h;
    const bool exchange = ((u128(bh) << 64) | B.l) > ((u128(ah) << 64) | A.l);
    const u64 kh = exchange ? bh : ah, kl = exchange ? B.l : A.l; // larger
    const u64 sh = exchange ? ah : bh, sl = exchange ? A.l : B.l; // smaller
    const u32 largeW = exchange ? B.w : A.w;
    const u32 uL = static_cast<u32>(kh >> 32), uS = static_cast<u32>(sh >> 32);
    const u32 t = uL - uS;
    const u32 borrow = (uL ^ uS ^ t) & 0x1110U;
    const u32 dist = t - ((borrow >> 2) | (borrow >> 3));
    // uS == 0: a word 0 or 0x5000 (zero). Nibbles 0 and 1 both 0: no digits
    // (zero) or not normalised, read by the general adder.
    if (uS == 0 || (A.h >> 24) == 0 || (B.h >> 24) == 0 || dist >= 0x16) [[unlikely]] {
        AddGeneral(a, b, clean);
        return;
    }
    const unsigned shift = 4 * (dist - 6 * (dist >> 4)); // 0..60 bits
    const u64 xh = kh & 0xFFFFFFFFU, xl = kl;
    const u64 sh32 = sh & 0xFFFFFFFFU;
    const u64 yh = sh32 >> shift, yl = (sl >> shift) | ((sh32 << 1) << (63 - shift));
    const u128 x = (u128(xh) << 64) | xl, y = (u128(yh) << 64) | yl;
    if (!sub) {
        const u128 t1 = x + ((u128(0x66666666U) << 64) | 0x6666666666666666ULL);
        const u128 t2 = t1 + y;
        const u64 t1h = static_cast<u64>(t1 >> 64), t1l = static_cast<u64>(t1);
        const u64 t2h = static_cast<u64>(t2 >> 64), t2l = static_cast<u64>(t2);
        const u64 noCarryLo = ~(t2l ^ t1l ^ yl) & kCarryBitsLo;
        const u64 noCarryHi = ~(t2h ^ t1h ^ yh) & kCarryBitsHi;
        const u128 r = t2 - SixesBelow(noCarryLo, noCarryHi);
        const u64 rh = static_cast<u64>(r >> 64) & 0xFFFFFFFFU, rl = static_cast<u64>(r);
        const u32 top = static_cast<u32>(rh >> 24); // nibbles 0 and 1
        if (top - 1U < 15U) [[likely]] {          // no carry, digit 1 leads: W stays
            StoreLimbs(a, rh, rl, largeW);
            return;
        }
        if (top >= 16U && uL < 0x1999U) { // carry without overflow
            StoreLimbs(a, rh >> 4, (rl >> 4) | (rh << 60), WordPlusOne(largeW));
            return;
        }
    } else {
        const u128 t1 = x - y;
        const u64 t1h = static_cast<u64>(t1 >> 64), t1l = static_cast<u64>(t1);
        const u64 borrowLo = (xl ^ yl ^ t1l) & kCarryBitsLo;
        const u64 borrowHi = (xh ^ yh ^ t1h) & kCarryBitsHi;
        const u128 r = t1 - SixesBelow(borrowLo, borrowHi);
        const u64 rh = static_cast<u64>(r >> 64) & 0xFFFFFFFFU, rl = static_cast<u64>(r);
        if ((rh >> 24) - 1U < 15U) [[likely]] { // nibble 0 clear, digit 1 not zero: already normal
            StoreLimbs(a, rh, rl, largeW);
            return;
        }
    }
    AddGeneral(a, b, clean);
}

// ---------------------------------------------------------------- multiplication

// floor(A x B / 10^22) for two registers: the accumulator of the digit-serial
// method, which truncates once per digit of b; the nested truncations equal
// one final truncation of the exact product.
u128 MultiplyRegisters(u128 ra, u128 rb)
{
    u64 a[3], b[3];
    RegisterToLimbs(ra, a);
    RegisterToLimbs(rb, b);
    const u64 c0 = a[0] * b[0];
    const u64 c1 = a[0] * b[1] + a[1] * b[0];
    const u64 c2 = a[0] * b[2] + a[1] * b[1] + a[2] * b[0];
    const u64 c3 = a[1] * b[2] + a[2] * b[1];
    const u64 c4 = a[2] * b[2];
    const auto [f0, f1, f2] = CarryColumns(c0, c1, c2, c3, c4);
    // Then drop six more digits: the result's three 8-digit words, each taken
    // from f0, f1, f2 directly, so that no division waits on another. The top
    // word keeps the 24 lowest digits when a nibble above 9 made f0 larger.
    const u64 f0Millions = f0 / kE6, f1Millions = f1 / kE6;
    const u32 high = static_cast<u32>(f0Millions - f0 / 100000000000000ULL * kE8);
    const u32 mid = static_cast<u32>((f0 - f0Millions * kE6) * 100 + f1Millions);
    const u32 low = static_cast<u32>((f1 - f1Millions * kE6) * 100 + f2 / kE6);
    return BinToBcd24(high, mid, low);
}

// ---------------------------------------------------------------- marked operands

// An operand that carries a mark (overflow 4, division by zero 8) in nibble 0
// runs the register method digit by digit: its multiples are formed in 24
// digits by the adder (a carry beyond nibble 0 is lost) and compared as they
// stand, which the closed forms above do not reproduce.
bool HasMark(const Value& v)
{
    const unsigned nibble0 = static_cast<unsigned>(v.r >> 92);
    return nibble0 == 4 || nibble0 == 8;
}

// The multiplication's accumulator: b's digits 23 up to 1, the accumulator
// shifted right one digit before each and the digit's multiple of a added as
// 3a, 2a and a.
u128 MultiplyMarked(u128 ra, u128 rb)
{
    const u128 ra2 = BcdAdd(ra, ra), ra3 = BcdAdd(ra2, ra);
    u128 acc = 0;
    for (int k = 23; k >= 1; --k) {
        acc >>= 4;
        unsigned d = static_cast<unsigned>((rb >> NibbleShift(k)) & 0xF);
        for (; d >= 3; d -= 3) acc = BcdAdd(acc, ra3);
        if (d == 2) acc = BcdAdd(acc, ra2);
        if (d == 1) acc = BcdAdd(acc, ra);
    }
    return acc;
}

// The division's 23 quotient digits as the register method finds them; the
// quotient is kept as a number (a digit count above 9 carries on) and
// returned as its 24 lowest digits.
u128 DivideMarked(u128 ra, u128 rb, bool smaller)
{
    const u128 rb2 = BcdAdd(rb, rb), rb3 = BcdAdd(rb2, rb);
    u128 rem = smaller ? (ra << 4) & kMask96 : ra;
    u128 q = 0;
    for (int step = 0; step < 23; ++step) {
        q *= 10;
        // 3b is 3 x 10^22 or more (2 x 10^23 when a mark wraps): at most 34 steps;
        // the bound ends forms whose other digits are not decimal.
        for (int n = 0; n < 40 && rem >= rb3; ++n) {
            rem = BcdSub(rem, rb3);
            q += 3;
        }
        if (rem >= rb2) {
            rem = BcdSub(rem, rb2);
            q += 2;
        }
        if (rem >= rb) {
            rem = BcdSub(rem, rb);
            q += 1;
            if (rem == 0) {
                for (int k = step; k < 22; ++k) q *= 10;
                break;
            }
        }
        rem = (rem << 4) & kMask96;
    }
    u128 r = 0;
    for (int k = 0; k < 24; ++k, q /= 10) r |= u128(static_cast<unsigned>(q % 10)) << (4 * k);
    return r;
}

// ---------------------------------------------------------------- square root

u64 IntegerSqrt80(u128 t)
{
    u64 s = static_cast<u64>(std::sqrt(ToDouble(t)));
    while (u128(s) * s > t) --s;
    while (u128(s + 1) * (s + 1) <= t) ++s;
    return s;
}

} // namespace
} // namespace decimal_core

// ==================================================================== routines

void RomCopyWorking(const BcdUnpacked* from, BcdUnpacked* to)
{
    std::memmove(to->b, from->b, sizeof to->b);
}

void RomCleanNoise(BcdUnpacked* a)
{
    if (!decimal_core::ReadUnpacked(a, *a)) return;
    const unsigned d = (unsigned(a->b[6]) << 8) | a->b[7]; // digits 12-15 in BCD
    if (d >= 0x9991) {
        BcdExtended t;
        RomWiden(a, &t);
        u128 r = LoadRegister(&t);
        r &= ~(u128(0xFFFF) << NibbleShift(15));
        r = BcdAdd(r, u128(1) << NibbleShift(11));
        int mag;
        bool neg;
        DecodeWord(ExponentWord(t), mag, neg);
        NormaliseAndStore(&t, r, mag, neg);
        const std::uint8_t guard0 = a->b[8], guard1 = a->b[9];
        RomNarrow(&t, a);
        a->b[8] = guard0;
        a->b[9] = guard1;
    } else if (d <= 0x0009) {
        a->b[6] = 0;
        a->b[7] = 0;
    }
}

std::uint16_t RomErrorNumber(const BcdUnpacked* a)
{
    return (a->b[0] & 0xF0) == kMarkError ? ExponentWord(*a) : 0;
}

std::uint16_t RomErrorNumberExt(const BcdExtended* a)
{
    return (a->b[0] & 0xF0) == kMarkError ? ExponentWord(*a) : 0;
}

namespace decimal_core {
namespace {
std::uint16_t KindOf(std::uint8_t byte0, std::uint16_t w)
{
    switch (byte0 >> 4) {
    case 0x0: return 4;
    case 0xF: return 0xF0;
    case 0x4: return w >= 0x5000 ? 3 : 2;
    case 0xA: return 1;
    case 0x9: return 0;
    default: return 5;
    }
}
} // namespace
} // namespace decimal_core

std::uint16_t RomKind(const BcdUnpacked* a)
{
    return decimal_core::KindOf(a->b[0], ExponentWord(*a));
}

std::uint16_t RomKindExt(const BcdExtended* a)
{
    return decimal_core::KindOf(a->b[0], ExponentWord(*a));
}

void RomAdd(BcdExtended* a, const BcdExtended* b)
{
    decimal_core::AddCore(a, b, false);
}

void RomAddClean(BcdExtended* a, const BcdExtended* b)
{
    decimal_core::AddCore(a, b, true);
}

void RomSubtract(BcdExtended* a, BcdExtended* b)
{
    Value v;
    ReadInPlace(b, v);
    RomNegateWord(b->b + kExtendedWordOffset);
    decimal_core::AddCore(a, b, false);
}

void RomSubtractClean(BcdExtended* a, BcdExtended* b)
{
    Value v;
    ReadInPlace(b, v);
    RomNegateWord(b->b + kExtendedWordOffset);
    decimal_core::AddCore(a, b, true);
}

namespace decimal_register {

bool MultiplyStep(const Value& va, const Value& vb, Value& out)
{
    const bool neg = va.neg != vb.neg;
    const int e = (va.mag - 1000) + (vb.mag - 1000);
    if (e >= 1000) return OverflowValue(neg, out);
    if (e <= -1001) return false;
    const u128 product = decimal_core::HasMark(va) || decimal_core::HasMark(vb) ? decimal_core::MultiplyMarked(va.r, vb.r) : decimal_core::MultiplyRegisters(va.r, vb.r);
    return NormalisedValue(product, 1000 + e, neg, out);
}

bool DivideStep(const Value& va, const Value& vb, Value& out)
{
    const bool neg = va.neg != vb.neg;
    const bool smaller = va.r < vb.r;
    const int t = 1000 + (va.mag - vb.mag) - (smaller ? 1 : 0);
    if (t <= 0) return false;
    if (t >= 2000) return OverflowValue(neg, out);
    if (decimal_core::HasMark(va) || decimal_core::HasMark(vb)) return NormalisedValue(decimal_core::DivideMarked(va.r, vb.r, smaller), t, neg, out);
    // 23 quotient digits of the long division: floor(A' x 10^22 / B), where A'
    // is the dividend shifted left one digit when its mantissa is the smaller.
    u128 dividend = RegisterToBin(va.r);
    const u128 divisor = RegisterToBin(vb.r);
    if (smaller) dividend *= 10;
    const u128 n1 = dividend * u128(100000000000000ULL); // x 10^14
    u128 rem1, rem2;
    const u64 q1 = SmallQuotient(n1, divisor, rem1); // below 10^15
    const u64 q2 = SmallQuotient(rem1 * kE8, divisor, rem2);
    const u64 q1High = q1 / kE8;
    // A nibble above 9 can make q1 longer than 15 digits; the 16-digit form
    // then gives the digits it always gave.
    const u128 r = q1High < kE8 ? BinToBcd24(static_cast<u32>(q1High), static_cast<u32>(q1 - q1High * kE8),
                                             static_cast<u32>(q2))
                                : (u128(BinToBcd16(q1)) << 32) | BinToBcd8(static_cast<u32>(q2));
    return StoredValue(r, t, neg, out);
}

bool SqrtStep(const Value& v, Value& out)
{
    int e = v.mag - 1000;
    // The remainder register starts as 5x; with e even it is shifted right one
    // digit (its last digit dropped), with e odd the exponent is made even and
    // the mantissa counts as a two-digit group.
    const u128 m = RegisterToBin(v.r);
    u128 r0;
    if (e & 1) {
        r0 = m * 5;
        e -= 1;
    } else {
        r0 = m / 2; // floor(5m / 10)
    }
    // Digits 1-22 of the subtract-five method are those of isqrt(2 r0 10^20):
    // the method keeps remainder = 5 (N - R^2), scaled.
    const u128 t = r0 * 2;
    const u64 s = decimal_core::IntegerSqrt80(t);
    const u128 rem = t - u128(s) * s;
    const u128 twoS = u128(2) * s;
    u128 unused;
    u128 delta = SmallQuotient(rem * kE10, twoS, unused);
    const u128 target = rem * kE10 * kE10;
    while (twoS * kE10 * delta + delta * delta > target) --delta;
    const u128 z = target - twoS * kE10 * delta - delta * delta; // 2 r0 10^20 - R^2
    const u128 root22 = u128(s) * kE10 + delta;
    // Digit 23 is found against y without the trailing 5: subtract 10R + c for
    // c = 0, 1, ... while the remainder (50 z at this scale) allows.
    u128 remainder = z * 50;
    u64 k = 0;
    while (k < 9) {
        const u128 y = root22 * 10 + k;
        if (remainder < y) break;
        remainder -= y;
        ++k;
    }
    // root = 10 R + k = s 10^11 + (10 delta + k): 12 digits then 11 digits.
    // Its 8-digit words: s / 10^5, then the last five digits of s and the
    // first three of the low part, then the low part's last eight. Nibbles
    // above 9 make s at most 13 digits (t < 1.7 x 10^25, s < 5 x 10^12): the
    // top word stays below 10^8 and the thirteenth digit fills nibble 0.
    const u64 low = static_cast<u64>(delta) * 10 + k;
    const u64 sHigh = s / 100000, lowHigh = low / kE8;
    const u128 r = BinToBcd24(static_cast<u32>(sHigh), static_cast<u32>((s - sHigh * 100000) * 1000 + lowHigh),
                              static_cast<u32>(low - lowHigh * kE8));
    return StoredValue(r, 1000 + e / 2, false, out);
}

bool RoundDigitsStep(const Value& v, unsigned n, unsigned added, Value& out)
{
    if (n == 0) return false;
    u128 r = v.r;
    if (n <= 23) {
        r = BcdAdd(r, u128(added) << NibbleShift(static_cast<int>(n)));
        r &= ~((u128(1) << (4 * (24 - n))) - 1); // keep nibbles 0 .. n-1
    }
    return NormalisedValue(r, v.mag, v.neg, out);
}

} // namespace decimal_register

[[gnu::flatten]] void RomMultiply(BcdExtended* a, const BcdExtended* b)
{
    // Flattened: the step, its read and its store in one body, as a call and a
    // value passed through memory cost a third of the operation.
    Value va{}, vb{}, out{};
    const bool nonZero = Decode(a, va) && Decode(b, vb) && MultiplyStep(va, vb, out);
    StoreStep(a, nonZero, out);
}

[[gnu::flatten]] void RomDivide(BcdExtended* a, const BcdExtended* b)
{
    Value va{}, vb{};
    const bool aNonZero = Decode(a, va), bNonZero = Decode(b, vb);
    StoreQuotient(a, aNonZero, va, bNonZero, vb);
}

[[gnu::flatten]] void RomSqrt(BcdExtended* a)
{
    Value v{}, out{};
    const bool nonZero = Decode(a, v) && SqrtStep(v, out);
    StoreStep(a, nonZero, out);
}

void RomAbsWord(void* word)
{
    std::uint16_t w;
    std::memcpy(&w, word, 2);
    if (w >= 0x5000) w = static_cast<std::uint16_t>(w - 0x5000);
    std::memcpy(word, &w, 2);
}

void RomNegateWord(void* word)
{
    std::uint16_t w;
    std::memcpy(&w, word, 2);
    if (w == 0)
        return;
    if (w >= 0x5000)
        w = static_cast<std::uint16_t>(w - 0x5000);
    else
        w = static_cast<std::uint16_t>(w + 0x5000);
    std::memcpy(word, &w, 2);
}

std::int16_t RomExponent(const void* word)
{
    std::uint16_t w;
    std::memcpy(&w, word, 2);
    int v = WordToInt(w);
    if (v >= 5000) v -= 5000;
    return static_cast<std::int16_t>(v - 1000);
}

void RomSign(BcdUnpacked* a)
{
    if (!decimal_core::ReadUnpacked(a, *a)) return;
    const bool neg = ExponentWord(*a) >= 0x5000;
    std::memset(a->b, 0, sizeof a->b);
    a->b[0] = 0x01;
    SetExponentWord(*a, neg ? 0x6000 : 0x1000);
}

void RomInt(BcdExtended* a)
{
    Value v;
    if (!ReadInPlace(a, v)) return;
    const int e = v.mag - 1000;
    if (e < 0) {
        StoreZero(a);
        return;
    }
    if (e >= 22) return;
    NormaliseAndStore(a, v.r & ~((u128(1) << (4 * (22 - e))) - 1), v.mag, v.neg);
}

void RomFrac(BcdExtended* a)
{
    Value v;
    if (!ReadInPlace(a, v)) return;
    const int e = v.mag - 1000;
    if (e < 0) return;
    if (e >= 22) {
        StoreZero(a);
        return;
    }
    u128 r = (v.r << (4 * (e + 1))) & kMask96;
    r &= ~(u128(0xF) << 92);
    NormaliseAndStore(a, r, 999, v.neg);
}

void RomIntg(BcdExtended* a)
{
    // A zero with a negative word is zero, not a negative value.
    Value v;
    if (!ReadInPlace(a, v)) return;
    const BcdExtended copy = *a;
    RomInt(a);
    if (v.neg && std::memcmp(copy.b, a->b, sizeof copy.b) != 0) {
        const BcdExtended minusOne = MakeExtended(0x01, 0x6000);
        RomAdd(a, &minusOne);
    }
}

void RomRoundInt(BcdExtended* a)
{
    Value v;
    ReadInPlace(a, v);
    const BcdExtended half = MakeExtended(0x05, ExponentWord(*a) >= 0x5000 ? 0x5999 : 0x0999);
    RomAdd(a, &half);
    RomInt(a);
}

namespace decimal_core {
namespace {
void RoundDigitsCore(BcdExtended* a, unsigned n, unsigned added)
{
    if ((a->b[0] & 0xF0) != 0) return;
    Value v{}, out{};
    const bool nonZero = Decode(a, v) && RoundDigitsStep(v, n, added, out);
    StoreStep(a, nonZero, out);
}
} // namespace
} // namespace decimal_core

void RomRoundDigits(BcdExtended* a, std::uint16_t n)
{
    decimal_core::RoundDigitsCore(a, n, 5);
}

void RomRoundUpDigits(BcdExtended* a, std::uint16_t n)
{
    decimal_core::RoundDigitsCore(a, n, 9);
}

void RomRound15(BcdExtended* a)
{
    if ((a->b[0] & 0xF0) != 0) return;
    Value v{}, out{};
    StoreStep(a, Decode(a, v) && Round15Step(v, out), out);
}

bool decimal_register::Round15Step(const Value& v, Value& out)
{
    const bool nonZero = NormalisedValue(BcdAdd(v.r, u128(5) << NibbleShift(16)), v.mag, v.neg, out);
    out.r &= ~u128(0xFFFFFFFFU); // digits 16-23 (none in the overflow mark)
    return nonZero;
}

std::uint16_t RomCompare(const BcdUnpacked* in1, const BcdUnpacked* in2)
{
    BcdUnpacked x, y;
    const BcdUnpacked* a = &x;
    const BcdUnpacked* b = &y;
    auto signOf = [](bool nonZero, const BcdUnpacked* v) {
        if (!nonZero) return 0;
        return ExponentWord(*v) >= 0x5000 ? -1 : 1;
    };
    const int sa = signOf(decimal_core::ReadUnpacked(in1, x), a), sb = signOf(decimal_core::ReadUnpacked(in2, y), b);
    if (sa != sb) return sa < sb ? 2 : 4;
    if (sa == 0) return 1;
    int ma, mb;
    bool na, nb;
    DecodeWord(ExponentWord(*a), ma, na);
    DecodeWord(ExponentWord(*b), mb, nb);
    int cmp = 0;
    if (ma != mb) {
        cmp = ma < mb ? -1 : 1;
    } else {
        const int c = std::memcmp(a->b, b->b, 10);
        cmp = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (sa < 0) cmp = -cmp;
    return cmp == 0 ? 1 : (cmp < 0 ? 2 : 4);
}

namespace decimal_core {
namespace {
std::uint16_t SignClassOfWord(std::uint16_t w)
{
    if (w == 0) return 1;
    return w >= 0x5000 ? 2 : 4;
}
} // namespace
} // namespace decimal_core

std::uint16_t RomSignClass(const BcdUnpacked* a)
{
    return decimal_core::SignClassOfWord(ExponentWord(*a));
}

std::uint16_t RomSignClassExt(const BcdExtended* a)
{
    return decimal_core::SignClassOfWord(ExponentWord(*a));
}

std::uint16_t RomSameValue(const BcdUnpacked* a, const BcdUnpacked* b)
{
    return (ExponentWord(*a) == ExponentWord(*b) && std::memcmp(a->b, b->b, 8) == 0) ? 1 : 6;
}

std::uint16_t RomZeroTest(const BcdUnpacked* a)
{
    return ExponentWord(*a) == 0 ? 1 : 6;
}

std::uint16_t RomComplexZeroTest(const BcdUnpacked* a)
{
    return (a->b[0] <= 0x10 && ExponentWord(*a) == 0) ? 1 : 2;
}

bool decimal_register::ScaleStep(const Value& v, int n, Value& out)
{
    const int e = v.mag - 1000 + n;
    if (e > 999) return OverflowValue(v.neg, out);
    if (e < -999) return false;
    out = Value{v.r, 1000 + e, v.neg, EncodeWord(1000 + e, v.neg)};
    return true;
}

std::uint16_t RomScalePow10Ext(BcdExtended* a, std::int16_t n)
{
    Value v{}, out{};
    StoreStep(a, Decode(a, v) && ScaleStep(v, n, out), out);
    return 0;
}

std::uint16_t RomScalePow10(BcdUnpacked* a, std::int16_t n)
{
    if (!decimal_core::ReadUnpacked(a, *a)) return 0;
    // The step on the exponent alone (a register of 0): a register that is not
    // 0 afterwards is the overflow mark.
    Value v{0, 0, false, 0}, out{};
    DecodeWord(ExponentWord(*a), v.mag, v.neg);
    if (!ScaleStep(v, n, out) || out.r != 0) std::memset(a->b, 0, sizeof a->b);
    if (out.r != 0) a->b[0] = kMarkOverflow;
    SetExponentWord(*a, out.w);
    return 0;
}

namespace decimal_core {
namespace {
void FromInteger(std::int64_t n, BcdUnpacked* out)
{
    BcdExtended t;
    const bool neg = n < 0;
    StoreInteger(&t, static_cast<u64>(neg ? -n : n), neg);
    RomNarrow(&t, out);
}

// The integer digits among the first `digits` digits, towards zero.
std::int64_t ToInteger(const BcdUnpacked* in, int digits)
{
    BcdUnpacked read;
    if (!ReadUnpacked(in, read)) return 0;
    const BcdUnpacked* a = &read;
    if (LoadBE32(a->b) == 0) return 0;
    int mag;
    bool neg;
    DecodeWord(ExponentWord(*a), mag, neg);
    const int e = mag - 1000;
    if (e < 0) return 0;
    // Digits 1..digits: nibbles 1..digits of bytes 0-7.
    const u64 all = LoadBE64(a->b) & 0x0FFFFFFFFFFFFFFFULL;
    const u64 top = all >> (4 * (15 - digits));
    u64 v = 0;
    const int kept = e + 1 < digits ? e + 1 : digits;
    for (int k = 0; k < kept; ++k) v = v * 10 + ((top >> (4 * (digits - 1 - k))) & 0xF);
    for (int k = kept; k < e + 1 && k < 18; ++k) v *= 10; // outside the caller's range
    const std::int64_t s = static_cast<std::int64_t>(v);
    return neg ? -s : s;
}
} // namespace
} // namespace decimal_core

void RomFromInt16(std::int16_t n, BcdUnpacked* out)
{
    decimal_core::FromInteger(n, out);
}

void RomToInt16(const BcdUnpacked* a, std::int16_t* out)
{
    *out = static_cast<std::int16_t>(static_cast<std::uint16_t>(decimal_core::ToInteger(a, 7)));
}

void RomFromInt32(std::int32_t n, BcdUnpacked* out)
{
    decimal_core::FromInteger(n, out);
}

void RomToInt32(const BcdUnpacked* a, std::int32_t* out)
{
    *out = static_cast<std::int32_t>(static_cast<std::uint32_t>(decimal_core::ToInteger(a, 10)));
}

namespace decimal_core {
namespace {
// The products of nPr and nCr end at an overflow. For the operands the callers
// pass (integers 0 <= r <= n) that comes within 450 steps for nPr (k! passes
// 1E1000) and within 3,330 for nCr (every factor n - j over k - j is 2 or
// more); these bounds stop the loop for any other bytes.
constexpr u64 kMaxCountSteps = 4000;
} // namespace
} // namespace decimal_core

void RomPermutations(BcdExtended* n, const BcdExtended* r)
{
    Value v;
    ReadInPlace(n, v);
    const u64 k = decimal_core::ExtendedToInteger(r);
    if (k == 0) {
        StoreInteger(n, 1, false);
        return;
    }
    // r above n: the callers refuse it. The product would pass 0 (or, for a
    // fraction, go on for up to 10^16 steps); the result is 0.
    if (k > decimal_core::ExtendedToInteger(n)) {
        StoreZero(n);
        return;
    }
    const BcdExtended minusOne = MakeExtended(0x01, 0x6000);
    BcdExtended m = *n;
    for (u64 i = 1; i < k && i <= decimal_core::kMaxCountSteps; ++i) {
        RomAdd(&m, &minusOne);
        RomMultiply(n, &m);
        if ((n->b[0] & 0xF0) != 0) break; // overflow ends the loop
    }
}

void RomCombinations(BcdExtended* n, const BcdExtended* r)
{
    Value v;
    ReadInPlace(n, v);
    const u64 nn = decimal_core::ExtendedToInteger(n);
    const u64 rr = decimal_core::ExtendedToInteger(r);
    if (rr > nn) { // refused by the callers, as for nPr
        StoreZero(n);
        return;
    }
    u64 k = nn - rr < rr ? nn - rr : rr;
    if (k == 0) {
        StoreInteger(n, 1, false);
        return;
    }
    const BcdExtended minusOne = MakeExtended(0x01, 0x6000);
    BcdExtended m = *n;
    BcdExtended divisor;
    StoreInteger(&divisor, k, false);
    RomDivide(n, &divisor);
    const u64 steps = k - 1 < decimal_core::kMaxCountSteps ? k - 1 : decimal_core::kMaxCountSteps;
    for (u64 i = 0; i < steps; ++i) {
        --k;
        RomAdd(&m, &minusOne);
        RomMultiply(n, &m);
        if ((n->b[0] & 0xF0) != 0) break; // an overflow ends the loop: the result stays marked
        StoreInteger(&divisor, k, false);
        RomDivide(n, &divisor);
    }
}
