// The unpacked working form of a real: sign, exponent and the 24-nibble
// mantissa register held in machine integers, for chaining operations without
// writing and reading the 12-byte working form, the 14-byte extended form and
// the value cell between them.
//
// The register is the decimal core's: packed BCD in the low 96 bits, nibble 0
// (the carry position, or a mark) in bits 95-92, digits 1-23 below it. A value
// read from a cell holds its fifteen digits in digits 1-15; a result of the
// 23-digit operations holds all 23 until WorkingRound15 rounds it. Every
// operation gives exactly the value that the packed path (unpack, widen, core
// routine, round to fifteen digits, narrow, pack) reads back, so packing a
// rounded result writes the same bytes as that path. The cell-to-cell entry
// points below take a shorter road where the result depends on the operands'
// first digits only (sums, differences, products, quotients): the fifteen
// digits as a binary integer, the result's first sixteen digits computed
// exactly and rounded once, which is what the register's truncations and
// rounding leave there.
//
// The form takes plain finite reals only: error values, exact fractions, cells
// with a complex, list or matrix mark and cells whose digits are not decimal
// are refused by WorkingFromCell, and their callers keep the packed path. The
// form never leaves calcsys/numbers/: cells are the only form written out.
#pragma once

#include <cstdint>

#include "calcsys/numbers/ValueCell.h"

struct WorkingReal {
    enum class Kind : std::uint8_t {
        Zero,    // the value zero (register and exponent meaningless)
        Number,  // a value: register, exponent and sign
        Marked,  // the core's overflow or division-by-zero mark: packs as Ma ERROR
        Refused, // an operation the kernels refuse (square root of a negative): packs as Ma ERROR
    };
    unsigned __int128 digits = 0; // the mantissa register
    std::int16_t magnitude = 0;   // 1000 + the decimal exponent
    bool negative = false;
    Kind kind = Kind::Zero;
};

// Marks a local WorkingReal declared without an initialiser. The type's own
// initialisers set every member, so the pattern fill of uninitialised locals
// (the sanitizer build's -ftrivial-auto-var-init=pattern) could only reach its
// padding, which nothing reads or writes out. In the sanitizer build that fill
// is a checked clear of the whole local on every call of the per-element
// arithmetic, on top of the initialisers' own. Other locals keep the fill.
#define WORKING_REAL_LOCAL __attribute__((uninitialized))

// Reads a plain finite real cell; false (out untouched) for anything the form
// does not take.
bool WorkingFromCell(const oneside_bcd* cell, WorkingReal& out);

// Writes a fifteen-digit working value into a cell as the packed path packs
// it: bytes 0-8 of a number (bytes 9-11 are left as they are), twelve zero
// bytes for zero or a value below 1E-99, Ma ERROR for a mark, a refusal or a
// value of 1E100 and above. Digits past the fifteenth are dropped unrounded.
oneside_bcd* WorkingToCell(const WorkingReal& x, oneside_bcd* cell);

// The 23-digit operations of the core (RomAdd, RomAddClean, RomSubtract,
// RomSubtractClean, RomMultiply, RomDivide, RomSqrt) on working values: the
// result is what the packed routine's result reads back as, not yet rounded.
// A marked or refused operand is passed on unchanged (the first one wins), as
// the Ma ERROR it packs into would be passed on from cell to cell.
WorkingReal WorkingAdd(const WorkingReal& a, const WorkingReal& b, bool clean = false);
WorkingReal WorkingSubtract(const WorkingReal& a, const WorkingReal& b, bool clean = false);
WorkingReal WorkingMultiply(const WorkingReal& a, const WorkingReal& b);
WorkingReal WorkingDivide(const WorkingReal& a, const WorkingReal& b);
// A negative operand is refused, as the square-root kernel refuses it.
WorkingReal WorkingSqrt(const WorkingReal& a);

// Rounds to fifteen significant digits, half away from zero (RomRound15); a
// carry past 9.99999999999999E999 gives the overflow mark.
WorkingReal WorkingRound15(const WorkingReal& a);

// Compares two values as RomCompare does: 1 equal, 2 a < b, 4 a > b. Both
// operands must be zero or numbers.
std::uint16_t WorkingCompare(const WorkingReal& a, const WorkingReal& b);

// The packed entry points' use of the form: the real operation `op` (kOpAdd,
// kOpAddClean, kOpSubtract, kOpSubtractClean, kOpMultiply or kOpDivide), or the
// square root, on plain cells, rounded and packed into result. Returns
// nullptr, writing nothing, when the operation or an operand is not one the
// form takes, or when the core's routines run through their stubs (an SH
// image then sees every call): the caller runs the packed path.
oneside_bcd* WorkingRealBinary(int op, const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* WorkingRealSqrt(const oneside_bcd* a, oneside_bcd* result);

// False while the core's routines run through their stubs (an SH image then
// sees every call): the callers of the form keep the packed path.
bool WorkingFormInUse();

// The value a cell holds after a rounded result (WorkingRound15 or the
// cell-to-cell arithmetic) is packed into it and read back: zero for zero or a
// value below 1E-99, the fifteen digits of a number. False for a result that
// packs as an error (a mark, a refusal, 1E100 and above): the caller then runs
// the packed path, which writes that error.
bool WorkingCellResult(const WorkingReal& rounded, WorkingReal& out);

// The real operation `op` of WorkingRealBinary on two values read from cells,
// giving what reading its packed result back gives (WorkingCellResult); false
// for an operation the form does not take or a result that packs as an error.
// Chaining these steps gives the bytes of chaining the packed operations.
bool WorkingCellBinary(int op, const WorkingReal& x, const WorkingReal& y, WorkingReal& out);

// WorkingCellBinary over element cells: out[k] = a[k] op b[k] (a[0] or b[0]
// for every k where stepA or stepB is false), each written as the packed
// entry point writes it, bytes 9-11 zero. Stops at the first element that is
// not a plain real or whose result packs as an error, writing nothing for
// it, and returns the number of elements written. out may be a or b.
int WorkingCellArithmeticRun(int op, const oneside_bcd* a, bool stepA, const oneside_bcd* b, bool stepB,
                             oneside_bcd* out, int count);

// The noise clean of the kernel on a working value: digits 12-15 of 9991 to
// 9999 are cleared with one unit carried into digit 11 (through nines into a
// new first digit, the exponent one higher), 0000 to 0009 are cleared, any
// other four are left. Digits past the fifteenth are dropped: the 12-byte form
// the kernel cleans holds none (its guard bytes, which the kernel keeps, are
// zero for a value read from a cell or narrowed from the register). Zero, a
// mark and a refusal are passed on; a carry past 9.99999999999999E999 gives the
// overflow mark. Packing the result writes the bytes of the packed clean.
WorkingReal WorkingCleanNoise(const WorkingReal& x);

// The clean of a plain cell into result as the packed path writes it (bytes
// 0-8; bytes 9-11 of result are left as they are, twelve zero bytes for a
// zero), the cell's bytes taken over as they are where the clean changes
// nothing. Returns nullptr, writing nothing, for a cell the form does not take
// or while the core's routines run through their stubs.
oneside_bcd* WorkingRealCleanNoise(const oneside_bcd* a, oneside_bcd* result);

// The clean of a value read from a cell (or a WorkingCellResult), giving what
// reading the packed clean's result back gives; false, out untouched, for a
// result that packs as an error (a carry past 9.99999999999999E99): the
// caller then runs the packed path, which writes that error.
bool WorkingCellCleanNoise(const WorkingReal& x, WorkingReal& out);
