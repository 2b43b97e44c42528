// Value cells: the 12-byte number cell and the 24-byte value pair that every
// number of the calculator system lives in. The byte layout is exact: it is
// what main-memory items (letter variables, list and matrix elements, settings
// items, line records) hold.
//
// Byte 0 of a cell decides its form, tested in this order:
//   high nibble 0xF and byte 1 not 0   error value (byte 1 the error number)
//   byte 0 AND 0x70 == 0x20            list reference
//   byte 0 AND 0x70 == 0x30            matrix reference
//   low nibble 0xA                     exact fraction
//   anything else                      decimal real
//
// Decimal real: byte 0 = sign code (0 positive with negative exponent, 1
// positive, 5 negative with negative exponent, 6 negative; plus 8 for the
// complex flag) and the exponent tens digit; byte 1 = exponent units digit and
// d1; bytes 2-8 = d2 .. d15. The exponent digits hold e (e >= 0) or 100 + e.
// Zero has bytes 0-8 all 0. Bytes 9-11 carry nothing.
#pragma once

#include <cstdint>

#include "calcsys/numbers/ErrorNumbers.h"
#include "common/codes/ValueCellLayout.h"

// Complex flag in byte 0 of a real part.
inline constexpr std::uint8_t kValueComplexFlag = 0x80;

// Reference cell fields (little-endian).
std::uint16_t RefCellCount(const oneside_bcd* cell);
std::uint16_t RefCellColumns(const oneside_bcd* cell);
std::uint32_t RefCellHandle(const oneside_bcd* cell);

// ---- built-in constants: each fills the cell and returns it. The exact ones
// clear all 12 bytes first; RealPi, RealTwoPi, RealLn10, RealLn2, RealSqrt2,
// RealInvSqrt2 and RealSqrt2Pi write bytes 0-8 only.
oneside_bcd* RealZero(oneside_bcd* cell);
oneside_bcd* RealOne(oneside_bcd* cell);
oneside_bcd* RealTwo(oneside_bcd* cell);
oneside_bcd* RealFive(oneside_bcd* cell);
oneside_bcd* RealTen(oneside_bcd* cell);
oneside_bcd* RealOneThird(oneside_bcd* cell); // the exact fraction 1/3
oneside_bcd* RealHalf(oneside_bcd* cell);
oneside_bcd* RealInt16Max(oneside_bcd* cell);
oneside_bcd* RealInt16Min(oneside_bcd* cell);
oneside_bcd* Real65536(oneside_bcd* cell);
oneside_bcd* RealInt32Max(oneside_bcd* cell);
oneside_bcd* RealInt32Min(oneside_bcd* cell);
oneside_bcd* Real2To32(oneside_bcd* cell);
oneside_bcd* RealPi(oneside_bcd* cell);
oneside_bcd* RealTwoPi(oneside_bcd* cell);
oneside_bcd* RealLn10(oneside_bcd* cell);
oneside_bcd* RealLn2(oneside_bcd* cell);
oneside_bcd* RealBound(oneside_bcd* cell);
oneside_bcd* RealNegBound(oneside_bcd* cell);
oneside_bcd* RealMaxMagnitude(oneside_bcd* cell);
oneside_bcd* RealExpLimit(oneside_bcd* cell);
oneside_bcd* RealSqrt2(oneside_bcd* cell);
oneside_bcd* RealInvSqrt2(oneside_bcd* cell);
oneside_bcd* RealSqrt2Pi(oneside_bcd* cell);

// One row of the constant table, for code that walks it.
struct RealConstantEntry {
    const char* name;
    oneside_bcd* (*make)(oneside_bcd*);
    std::uint8_t bytes[9]; // bytes 0-8
    bool cleared;          // all 12 bytes cleared first
};
extern const RealConstantEntry kRealConstantTable[];
extern const int kRealConstantCount;

// ---- predicates and constructors

// Byte 0 <- 0xF0, byte 1 <- code, bytes 2-11 <- 0: an error value is the same
// twelve bytes whatever the cell held before.
oneside_bcd* MakeErrorValue(unsigned code, oneside_bcd* cell);

// An error value as a whole value: the cell of MakeErrorValue, bytes 12-23 zero.
complex_bcd* MakeErrorResult(unsigned code, complex_bcd* value);

// Whether a cell read from storage or a file holds what a stored number cell
// may hold: an error value of a calculator error number, whole as
// MakeErrorValue writes it (F0, the number, bytes 2-11 zero), or a decimal
// real or exact fraction whose sign code (the high nibble, complex flag
// aside) is 0, 1, 5 or 6. A list or matrix reference, or any other sign code,
// is no value: the exponent digits and sign code are one BCD number to the
// arithmetic, so another code could come out of it as a reference. An error
// cell with stray bytes is none either: every later copy would carry them.
bool IsSoundValueCell(const oneside_bcd* cell);

// Byte 1 when the high nibble of byte 0 is 0xF, else 0 (non-zero: an error value).
// The three byte tests here are inline: every element of a list or matrix
// operation runs them several times, and a call each cost more than the test.
inline unsigned ValueErrorCode(const oneside_bcd* cell)
{
    return (cell->b[0] & 0xF0) == 0xF0 ? cell->b[1] : 0u;
}

// All 12 bytes of a cell copied; the cells may be the same. Returns the target.
oneside_bcd* CopyCell(const oneside_bcd* from, oneside_bcd* to);

// An error operand copied to the result (12 bytes), as every operation passes
// one on; true when the operand was an error value.
bool PassError(const oneside_bcd* operand, oneside_bcd* result);

// -1 for an error value, 1 when bit 7 of byte 0 is set, else 0.
inline int ValueIsComplex(const oneside_bcd* cell)
{
    if (ValueErrorCode(cell) != 0) return -1;
    return (cell->b[0] & kValueComplexFlag) != 0 ? 1 : 0;
}

// -1 error value, 2 list reference, 3 matrix reference, 1 anything else.
inline int ValueKind(const oneside_bcd* cell)
{
    if (ValueErrorCode(cell) != 0) return -1;
    switch (cell->b[0] & 0x70) {
    case 0x20: return 2;
    case 0x30: return 3;
    default: return 1;
    }
}

// Overloads on whole values (they look at the first 12 bytes only).
inline unsigned ValueErrorCode(const complex_bcd* v) { return ValueErrorCode(&v->re); }
inline int ValueIsComplex(const complex_bcd* v) { return ValueIsComplex(&v->re); }
inline int ValueKind(const complex_bcd* v) { return ValueKind(&v->re); }

// Turns a value into an explicit pair (real part without the flag, imaginary
// part or zero). An error value: only its first 12 bytes are copied.
void ValueToComplexPair(const complex_bcd* value, complex_bcd* pair);

// Builds a normal-form value from two 12-byte parts; an error in either part
// (the real part's first) becomes the value, bytes 12-23 zero. A zero
// imaginary part gives a real value with bytes 12-23 zero and the flag clear.
// An imaginary part that cannot be compared with zero (a reference) gives Ma
// ERROR.
complex_bcd* ValueFromComplexPair(const oneside_bcd* re, const oneside_bcd* im, complex_bcd* value);

// Frees the handle-heap block of a temporary list or matrix reference;
// references into main memory and all other values are left alone. The cell
// itself is not changed.
void ValueReleaseTemp(const complex_bcd* value);
void ValueReleaseTemp(const oneside_bcd* cell);
