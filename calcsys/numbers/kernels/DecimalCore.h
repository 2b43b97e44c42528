// Decimal core of the embedded kernel routines: 23-digit arithmetic on the
// extended working form, rounding, integer and fractional parts, comparisons,
// integer conversions, scaling by powers of ten, nPr and nCr.
//
// Every routine works in place on caller buffers; the first operand receives
// the result. The digits are exactly those of the routines' register model: a
// 24-nibble mantissa register (nibble 0 a carry position, nibbles 1-23 the
// digits), truncating shifts, a four-digit BCD exponent word W = 1000 + e
// (positive) or 6000 + e (negative), and the result marks 0x4 (overflow) and
// 0x8 (division by zero). Routines never report an error code: overflow,
// underflow and division by zero leave marked values or zero.
//
// Operands of the arithmetic are ordinary numbers (error forms are filtered out
// by the callers). A value whose three digit words are all 0, or whose exponent
// word is 0 or 0x5000, counts as zero. Every routine that works with a value
// reads such a form as the canonical zero (all bytes 0), and an unmarked form
// whose digit 1 is 0 as its normalised form (digits moved up, exponent
// lowered), before it uses it; an operand changed in place is left so. The
// tests of the exponent word (sign class, zero test) and the byte comparisons
// look at the form as it is.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "calcsys/numbers/kernels/BcdForms.h"

// The word-sized loads and stores of the working forms below (and of the cell
// unpacking built on them) put the lowest-addressed byte in the low bits.
static_assert(std::endian::native == std::endian::little, "the working forms are moved as little-endian words");

// Widening and narrowing between the 12-byte and 14-byte forms (no rounding).
// Inline: each real operation widens its operands and narrows its result, and
// the byte copies cost less than the calls around them.
inline void RomWiden(const BcdUnpacked* in, BcdExtended* out)
{
    // Read everything first (the forms may overlap), then write the 14 bytes
    // as the core reads them: eight at 0 and eight at 6 (little-endian host).
    // Narrower or byte-wise stores make the core's next loads straddle two
    // stores and wait for them, which cost a fifth of a list add.
    std::uint64_t digits;
    std::memcpy(&digits, in->b, 8);
    const std::uint64_t tail = (digits >> 48) | (std::uint64_t(ExponentWord(*in)) << 48);
    std::memcpy(out->b, &digits, 8);
    std::memcpy(out->b + 6, &tail, 8);
}
inline void RomNarrow(const BcdExtended* in, BcdUnpacked* out)
{
    // Eight digit bytes at 0, then the two zero bytes and the word as one store.
    std::uint64_t digits;
    std::memcpy(&digits, in->b, 8);
    const std::uint32_t tail = std::uint32_t(ExponentWord(*in)) << 16;
    std::memcpy(out->b, &digits, 8);
    std::memcpy(out->b + 8, &tail, 4);
}
void RomCopyWorking(const BcdUnpacked* from, BcdUnpacked* to);

// Removes rounding noise in digits 12-15 of a 12-byte form: 9991-9999 are
// cleared with one unit carried into digit 11, 0000-0009 are cleared.
void RomCleanNoise(BcdUnpacked* a);

// Error number of an error form (high nibble of byte 0 is 0xF), else 0.
std::uint16_t RomErrorNumber(const BcdUnpacked* a);
std::uint16_t RomErrorNumberExt(const BcdExtended* a);

// Class code: 0xF0 error, 4 ordinary number or zero, 2 or 3 overflow mark
// (positive or negative), 1 marker 0xA, 0 marker 0x9, 5 other markers.
std::uint16_t RomKind(const BcdUnpacked* a);
std::uint16_t RomKindExt(const BcdExtended* a);

// a = a + b, a = a - b (b is read and negated in place first), a = a x b, a = a / b.
// The clean variants make a difference exactly zero when its carry position
// and first thirteen digits (aligned to the larger operand) are all zero.
void RomAdd(BcdExtended* a, const BcdExtended* b);
void RomAddClean(BcdExtended* a, const BcdExtended* b);
void RomSubtract(BcdExtended* a, BcdExtended* b);
void RomSubtractClean(BcdExtended* a, BcdExtended* b);
void RomMultiply(BcdExtended* a, const BcdExtended* b);
void RomDivide(BcdExtended* a, const BcdExtended* b);
void RomSqrt(BcdExtended* a);

// Exponent words, given by the address of a 16-bit word in host byte order.
void RomAbsWord(void* word);    // clears the negative sign
void RomNegateWord(void* word); // 0 stays 0, else the sign changes
std::int16_t RomExponent(const void* word); // the decimal exponent e

// a becomes -1, 0 or 1 by its sign (12-byte form).
void RomSign(BcdUnpacked* a);

// Integer part towards zero, fractional part (keeps the sign), greatest integer
// not above, nearest integer (halves away from zero).
void RomInt(BcdExtended* a);
void RomFrac(BcdExtended* a);
void RomIntg(BcdExtended* a);
void RomRoundInt(BcdExtended* a);

// Keep n - 1 significant digits after adding 5 (RomRoundDigits) or 9
// (RomRoundUpDigits) at digit n. Marked values are left alone.
void RomRoundDigits(BcdExtended* a, std::uint16_t n);
void RomRoundUpDigits(BcdExtended* a, std::uint16_t n);
// Rounds an ordinary non-zero value to fifteen significant digits, half away
// from zero; anything else is left alone.
void RomRound15(BcdExtended* a);

// Comparisons and tests on 12-byte forms (and 14-byte where named Ext).
std::uint16_t RomCompare(const BcdUnpacked* a, const BcdUnpacked* b); // 1 equal, 2 a<b, 4 a>b
std::uint16_t RomSignClass(const BcdUnpacked* a);                     // 1 zero, 2 negative, 4 positive
std::uint16_t RomSignClassExt(const BcdExtended* a);
std::uint16_t RomSameValue(const BcdUnpacked* a, const BcdUnpacked* b); // 1 identical, else 6
std::uint16_t RomZeroTest(const BcdUnpacked* a);                        // 1 zero, else 6
std::uint16_t RomComplexZeroTest(const BcdUnpacked* a); // 1 when byte 0 <= 0x10 and W == 0, else 2

// a = a x 10^n by exponent arithmetic; beyond e = 999 the overflow mark, below
// e = -999 zero. Returns 0.
std::uint16_t RomScalePow10(BcdUnpacked* a, std::int16_t n);
std::uint16_t RomScalePow10Ext(BcdExtended* a, std::int16_t n);

// Integer conversions. The value-to-integer direction drops the fraction
// (towards zero); the caller keeps the value within the integer's range.
void RomFromInt16(std::int16_t n, BcdUnpacked* out);
void RomToInt16(const BcdUnpacked* a, std::int16_t* out);
void RomFromInt32(std::int32_t n, BcdUnpacked* out);
void RomToInt32(const BcdUnpacked* a, std::int32_t* out);

// n = nPr and n = nCr for integers 0 <= r <= n < 1E10 (the callers refuse
// everything else; r above the integer part of n gives 0). Each product and
// quotient is truncated to 23 digits.
void RomPermutations(BcdExtended* n, const BcdExtended* r);
void RomCombinations(BcdExtended* n, const BcdExtended* r);
