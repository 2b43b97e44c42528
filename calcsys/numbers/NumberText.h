// Number texts, fraction texts, edit texts and integer conversions of value
// cells.
#pragma once

#include <cstdint>

#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/ValueCell.h"

// ---- number texts (zero-terminated ASCII)
//
// Digits, '.', any number of '-' (each flips the sign) and an exponent marker
// 'E' or 'e' followed by an optional '-' and digits; every other character is
// skipped. Only the first '.' places the point: a second one is skipped like
// any other character, so "12.5.3" reads as 12.53. Fifteen significant digits
// are kept (truncated). A text containing 'a' or 'A' is a fraction text:
// numerator a denominator, or integer a numerator a denominator. Bytes 0-8 of
// the cell are written. A decimal exponent above 99 gives Ma ERROR, one below
// -99 zero.
oneside_bcd* TextToValue(const char* text, oneside_bcd* cell);
// A reduced exact fraction, or a decimal real when it needs more than ten
// nibbles; Ma ERROR when a part is not an integer or the denominator is 0.
oneside_bcd* TextToFraction(const char* text, oneside_bcd* cell);
// The text split at its separators and each part parsed; the sign is taken from
// the first part. A text without a separator gives the failure record.
void FractionTextParts(const char* text, FractionParts* parts);

// ---- integer conversions (exact)
oneside_bcd* IntToValue(std::int16_t n, oneside_bcd* cell);
oneside_bcd* LongToValue(std::int32_t n, oneside_bcd* cell);
// The integer part (towards zero). A value beyond the integer's range gives the
// nearest bound; an error value gives 0.
std::int16_t ValueToInt(const oneside_bcd* cell);
std::int32_t ValueToLong(const oneside_bcd* cell);

// ---- edit texts: calculator character and token codes as the line editor
// takes them (digits and '.' in ASCII, 0x87 negation sign, 0x89 plus, 0x99
// minus, 0x0F exponent marker, 0xBB fraction separator, 0x7F 0x50 imaginary
// unit), zero-padded.
inline constexpr int kRealEditTextSize = 22;
inline constexpr int kValueEditTextSize = 45;
// A real or fraction; an error value gives the empty text, and a decimal cell
// that reads as zero (first digit 0, or a negative exponent field of 00, as
// only damaged data holds) the text "0". Returns the buffer.
std::uint8_t* RealToEditText(const oneside_bcd* cell, std::uint8_t* buffer);
// A fraction's digit string, zero-padded; a cell that is not a fraction leaves
// the buffer alone.
std::uint8_t* FractionToEditText(const oneside_bcd* cell, std::uint8_t* buffer);
// A real or complex value (45-byte buffer); an error value gives the empty text.
std::uint8_t* ValueToEditText(const complex_bcd* value, std::uint8_t* buffer);
