// Values between the three number encodings of the calculator generations:
//
// - generation 4: a value record of L bytes (10, or 8 on older models): the first mantissa digit
//   (byte 0), further digits two a byte up to byte L-3, the sign byte at L-2 (high nibble 0x5 for
//   a negative number, low nibble the exponent's hundreds digit, or 0xA for a fraction) and the
//   exponent's tens and units at L-1; a fraction counts its nibbles after the first one in byte
//   L-1 (two decimal digits). An 8-byte real has a layout of its own: digit 1 and the sign code in
//   byte 0, twelve digits in bytes 1-6 and the exponent's magnitude in byte 7 (CKesValueCode).
//   A complex value is two records; an element record puts 4 bytes of row and column first.
// - generation 5: the 9-byte cell, the first 9 bytes of the generation-7 cell.
// - generation 7: the 12-byte cell (oneside_bcd).
//
// Between 4 (10-byte records) and 5, and between 5 and 7, the digits are only moved; between 4 and
// 7 the value goes through text.
#pragma once
#include "platform/CString.h"
#include "platform/Types.h"

class CKesmoObject4;

// Sizes of the encodings.
constexpr int kValue4Length = 10; // the longer generation-4 value record
constexpr int kCell5Length = 9;
constexpr int kCell7Length = 12;

// Whether a generation-5 or -7 cell is a complex value, with an imaginary cell after it: bit 7 of
// byte 0 set, and no error value (kind 15, which carries that bit too).
inline bool IsComplexValueCell(const BYTE* cell)
{
    return (cell[0] & 0x80) != 0 && (cell[0] >> 4) != 0x0F;
}

// A generation-4 value record of `length` bytes into a 9-byte generation-5 cell. A record of 3
// bytes or fewer becomes the error cell (0xF0, code 0); a fraction whose nibble count is above 10
// (or above what the record's digit bytes hold) and the value 0 become the zero cell.
void Value4To5Convert(BYTE* cell, const BYTE* value, int length);

// A 9-byte generation-5 cell into a 10-byte generation-4 value record. A cell that does not
// convert (error values, list and matrix references, a fraction with the nibble count 15) becomes
// the cleared record with byte 8 = 1.
void Value5To4Convert(BYTE* value, const BYTE* cell);

// The value type of a generation-4 value item, from header byte 26 ('R' or 'C') and byte 27
// (8 or 10): 1 real 8-byte, 2 real 10-byte, 3 complex 8-byte, 4 complex 10-byte; 0 for anything
// else (no value object, no such item, another type or length).
int Value4Type(CKesmoObject4* object, int item);

// The value of an element record (from its byte 4) as a calculator token string for the value
// type of Value4Type; empty for type 0. A complex record holds the imaginary part right after the
// real part (record byte 12 for 8-byte parts, byte 14 for 10-byte parts).
CString Value4ToText(int type, const BYTE* record);

// The value of an element record read as a 10-byte real (the record holds 14 bytes) into a 12-byte
// generation-7 cell.
void Value4To7Convert(const BYTE* record, BYTE* cell);
// The value of an element record of a value item, read with the item's own Value4Type: 24 bytes
// (the real and the imaginary cell) for the complex types 3 and 4, 12 bytes otherwise.
void VariableValue4To7Convert(CKesmoObject4* object, int item, const BYTE* record, BYTE* cells);

// A generation-7 cell into a generation-4 value record: 10 bytes for a real value, 20 (real and
// imaginary part) for a complex one. `cell` is 12 bytes, or 24 when bit 7 of its byte 0 marks an
// imaginary cell after it (error values carry that bit too and stay 12 bytes). The first `length`
// bytes of `value` are cleared, then the record is copied into them (at most `length` bytes).
// Returns 0 without writing when `refuseComplex` is set and the value is complex, else 1.
int Value7To4Convert(const BYTE* cell, BYTE* value, int length, int refuseComplex);
