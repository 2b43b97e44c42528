// Element-wise sums, differences and products of plain real cells on machine
// words. An element whose operands or result fall outside the common case (a
// zero, a fraction or other marked cell, a result of zero, below 1E-99 or of
// 1E100 and above) goes through the working form's one-element step, which
// writes or refuses it as before.
#include "calcsys/numbers/WorkingCellRuns.h"

#include <cstdint>
#include <cstring>

#include "calcsys/numbers/RealOpcode.h"
#include "calcsys/numbers/WorkingReal.h"
#include "calcsys/numbers/kernels/DecimalRegister.h"

namespace working_cell_runs {
namespace {

using decimal_register::BcdAddCarry;
using decimal_register::u128;
using decimal_register::u64;

constexpr u64 kNibbleHighBits = 0x8888888888888888ULL;
constexpr u64 kE5 = 100000ULL;
constexpr u64 kE6 = 1000000ULL;
constexpr u64 kE8 = 100000000ULL;
constexpr u64 kE13 = 10000000000000ULL;
constexpr u64 kE14 = 100000000000000ULL;
constexpr u64 kE15 = 1000000000000000ULL;

// A plain non-zero cell: digits 1-15 as BCD nibbles 14-0 of a word (digit 1
// highest, nibble 15 zero), the decimal exponent and the sign.
struct CellParts {
    u64 digits;
    int exponent;
    bool negative;
};

// Reads a cell with sign code 0, 1, 5 or 6, decimal digits and a first digit
// set; false for anything else (zero included). The cell's bytes as the
// working form reads them: byte 0 sign code and exponent tens digit, byte 1
// exponent units digit and digit 1, bytes 2-8 digits 2-15.
[[gnu::always_inline]] inline bool ReadParts(const oneside_bcd* cell, CellParts& p)
{
    u64 bytes;
    std::memcpy(&bytes, cell->b + 1, 8);
    const unsigned head = cell->b[0];
    const unsigned signCode = head >> 4;
    const bool signKnown = ((0x63U >> signCode) & 1U) != 0; // codes 0, 1, 5, 6
    const bool decimal = (bytes & ((bytes << 1) | (bytes << 2)) & kNibbleHighBits) == 0 && (head & 0x0F) <= 9;
    const u64 big = __builtin_bswap64(bytes);
    p.digits = big & 0x0FFFFFFFFFFFFFFFULL;
    const int field = 10 * static_cast<int>(head & 0x0F) + static_cast<int>(big >> 60); // e, or 100 + e
    const bool belowOne = ((0x21U >> signCode) & 1U) != 0;                               // codes 0 and 5
    p.exponent = belowOne ? field - 100 : field;
    p.negative = signCode >= 5;
    return signKnown && decimal && (p.digits >> 56) != 0;
}

// Writes fifteen digits (as ReadParts holds them) with an exponent in
// -99 .. 99 as the working form packs them, bytes 9-11 zero.
[[gnu::always_inline]] inline void WriteParts(const CellParts& p, oneside_bcd* cell)
{
    const bool belowOne = p.exponent < 0;
    const unsigned field = static_cast<unsigned>(belowOne ? p.exponent + 100 : p.exponent);
    const unsigned signCode = p.negative ? (belowOne ? 5U : 6U) : (belowOne ? 0U : 1U);
    const unsigned tens = field / 10, units = field - 10 * tens;
    const u64 tail = (u64(units) << 60) | p.digits; // bytes 1-8, the first byte highest
    const u64 head = (u64(signCode << 4 | tens) << 56) | (tail >> 8);
    const u64 bytes0to7 = __builtin_bswap64(head);
    const std::uint32_t bytes8to11 = static_cast<std::uint8_t>(tail);
    std::memcpy(cell->b, &bytes0to7, 8);
    std::memcpy(cell->b + 8, &bytes8to11, 4);
}

// The 24-nibble register of nines.
constexpr u128 kNines96 = (u128(0x99999999ULL) << 64) | 0x9999999999999999ULL;

// Fifteen BCD digits plus one (a rounding up of the last), with the carry of
// all nines into a sixteenth nibble.
[[gnu::always_inline]] inline u64 BcdIncrement15(u64 kept, u64 one)
{
    const u64 t1 = kept + 0x0666666666666666ULL, t2 = t1 + one;
    const u64 noCarry = ~(t2 ^ t1 ^ one) & 0x1111111111111110ULL;
    return t2 - ((noCarry >> 2) | (noCarry >> 3));
}

// Sixteen leading digits rounded half away from zero to fifteen, exponent e
// of the first: the all-nines carry makes 1 at the next exponent.
[[gnu::always_inline]] inline void RoundSixteen(u64 top16, int e, bool negative, CellParts& r)
{
    const u64 kept = BcdIncrement15(top16 >> 4, (top16 & 0xF) >= 5 ? 1 : 0);
    const u64 carried = kept >> 60;
    r.digits = kept >> (4 * carried);
    r.exponent = e + static_cast<int>(carried);
    r.negative = negative;
}

// a + b with b's sign as the operation gives it, as the core's adder forms
// it: the operand of the larger magnitude on the register (digits 1-15), the
// other shifted right by the exponent difference and cut at the 23rd digit,
// added or taken away in BCD, the result's sixteen leading digits rounded.
// Both the sum and the difference are formed and one taken, so that the signs
// of the elements choose no branch. False for a result of zero (or, clean,
// one below 10^10 units of the 23rd digit) or outside 1E-99 .. 1E100.
[[gnu::always_inline]] inline bool SumParts(const CellParts& a, const CellParts& b, bool clean, CellParts& r)
{
    // The operands are chosen by masks, not branches: the signs and exponents
    // of the elements vary at random, and a mispredicted choice costs more
    // than the arithmetic.
    const unsigned exchange = static_cast<unsigned>(b.exponent > a.exponent) |
                              (static_cast<unsigned>(b.exponent == a.exponent) & static_cast<unsigned>(b.digits > a.digits));
    const u64 mask = 0 - u64(exchange);
    const u64 largeDigits = (b.digits & mask) | (a.digits & ~mask), smallDigits = (a.digits & mask) | (b.digits & ~mask);
    const int exponentMask = -static_cast<int>(exchange);
    const int largeExponent = (b.exponent & exponentMask) | (a.exponent & ~exponentMask);
    const int smallExponent = (a.exponent & exponentMask) | (b.exponent & ~exponentMask);
    const bool negative = ((static_cast<unsigned>(b.negative) & exchange) | (static_cast<unsigned>(a.negative) & ~exchange & 1U)) != 0;
    int d = largeExponent - smallExponent;
    d = d < 24 ? d : 24;
    const u128 large = u128(largeDigits) << 32, small = (u128(smallDigits) << 32) >> (4 * d);
    // A difference is the sum with the nines' complement of the smaller and a
    // carry in: one adder for both.
    const u64 differ = a.negative != b.negative ? 1 : 0;
    const u128 complement = kNines96 - small;
    const u128 addend = small ^ ((complement ^ small) & (u128(0) - differ));
    const u128 reg = BcdAddCarry(large, addend, differ);
    const bool zero = reg == 0 || (clean && (reg >> 40) == 0);
    const int lead = decimal_register::LeadingZeroNibbles(reg); // 0 after a carry, 1 at the most otherwise
    const u64 top16 = static_cast<u64>((reg << (4 * (lead & 31))) >> 32);
    RoundSixteen(top16, largeExponent + 1 - lead, negative, r);
    return !zero && r.exponent >= -99 && r.exponent <= 99;
}

// a · b: the exact product of the two fifteen-digit mantissas (29 or 30
// digits) on their binary eight-digit halves, its first sixteen digits
// rounded to fifteen, which is what the core's product (cut to 23 digits) and
// its rounding leave. False for a result outside 1E-99 .. 1E100.
[[gnu::always_inline]] inline bool ProductParts(const CellParts& a, const CellParts& b, CellParts& r)
{
    const u64 pa = decimal_register::BcdToBin8Pair(a.digits), pb = decimal_register::BcdToBin8Pair(b.digits);
    const u64 a1 = pa >> 32, a0 = pa & 0xFFFFFFFFULL, b1 = pb >> 32, b0 = pb & 0xFFFFFFFFULL;
    const u64 c0 = a0 * b0;
    const u64 c1 = a1 * b0 + a0 * b1 + c0 / kE8;
    const u64 t2 = a1 * b1 + c1 / kE8, t1 = c1 % kE8; // P = t2 10^16 + t1 10^8 + (c0 mod 10^8)
    const bool carry = t2 >= kE13;                   // P >= 10^29: one digit more
    const u64 top16 = carry ? t2 * 100 + t1 / kE6 : t2 * 1000 + t1 / kE5;
    const int e = a.exponent + b.exponent + (carry ? 1 : 0);
    u64 m = top16 / 10;
    m += top16 - 10 * m >= 5 ? 1 : 0;
    const bool over = m == kE15;
    r.digits = decimal_register::BinToBcd16(over ? kE14 : m);
    r.exponent = e + (over ? 1 : 0);
    r.negative = a.negative != b.negative;
    return r.exponent >= -99 && r.exponent <= 99;
}

// One element through the working form's step, as WorkingCellArithmeticRun
// takes it; false when that refuses it.
bool GeneralElement(int op, const oneside_bcd* x, const oneside_bcd* y, oneside_bcd* out)
{
    WORKING_REAL_LOCAL WorkingReal wx, wy, wr;
    if (!WorkingFromCell(x, wx) || !WorkingFromCell(y, wy) || !WorkingCellBinary(op, wx, wy, wr)) return false;
    std::memset(out->b, 0, sizeof out->b);
    WorkingToCell(wr, out);
    return true;
}

// The loop with the operation fixed, everything on the common path inlined.
template <int Op>
[[gnu::flatten]] int DigitRun(const oneside_bcd* a, bool stepA, const oneside_bcd* b, bool stepB, oneside_bcd* out,
                              int count)
{
    constexpr bool kProduct = Op == kOpMultiply;
    constexpr bool kSubtract = Op == kOpSubtract || Op == kOpSubtractClean;
    constexpr bool kClean = Op == kOpAddClean || Op == kOpSubtractClean;
    const int strideA = stepA ? 1 : 0, strideB = stepB ? 1 : 0;
    for (int k = 0; k < count; ++k) {
        const oneside_bcd* x = a + k * strideA;
        const oneside_bcd* y = b + k * strideB;
        CellParts px, py, pr;
        const bool readX = ReadParts(x, px), readY = ReadParts(y, py);
        if (kSubtract) py.negative = !py.negative;
        bool done = readX && readY;
        if constexpr (kProduct)
            done = done && ProductParts(px, py, pr);
        else
            done = done && SumParts(px, py, kClean, pr);
        if (done) {
            WriteParts(pr, out + k);
            continue;
        }
        if (!GeneralElement(Op, x, y, out + k)) return k;
    }
    return count;
}

} // namespace
} // namespace working_cell_runs

int WorkingCellDigitRun(int op, const oneside_bcd* a, bool stepA, const oneside_bcd* b, bool stepB,
                        oneside_bcd* out, int count)
{
    switch (op) {
    case kOpAdd: return working_cell_runs::DigitRun<kOpAdd>(a, stepA, b, stepB, out, count);
    case kOpAddClean: return working_cell_runs::DigitRun<kOpAddClean>(a, stepA, b, stepB, out, count);
    case kOpSubtract: return working_cell_runs::DigitRun<kOpSubtract>(a, stepA, b, stepB, out, count);
    case kOpSubtractClean: return working_cell_runs::DigitRun<kOpSubtractClean>(a, stepA, b, stepB, out, count);
    case kOpMultiply: return working_cell_runs::DigitRun<kOpMultiply>(a, stepA, b, stepB, out, count);
    default: return WorkingCellArithmeticRun(op, a, stepA, b, stepB, out, count);
    }
}
