// Number display: a value cell turned into number text by the SET UP settings
// Display (item 43), Complex Mode (42), Mode (23, base-n), Frac Result (87)
// and Angle (19), and the re-display of the last answer by the fraction,
// decimal and exponent-shift keys.
//
// Number texts are zero-terminated calculator character strings: one-byte
// codes and the two-byte codes 0x7F50 (imaginary unit), 0x7F54 (angle mark),
// 0xE64B (micro), 0xE596 and 0xE598 (minute and second marks). Every entry
// writes at most kNumberTextCapacity bytes plus the terminator, so a caller's
// buffer of kNumberTextBufferSize bytes is never overrun.
//
// Display state kept in the setup area between calls:
//   byte 61      bits 0-3 the answer-form nibble (0 fresh, 1 a mixed fraction
//                shown improper, 2 shown as decimal, 4 a decimal shown as a
//                fraction, 8 a fraction shown as stored); bits 4-6 the
//                exponent shift (0 off, 16 requested, 32 active); bit 7 the
//                shift direction (set: towards larger exponents), set in Eng
//   bytes 62-63  the shown exponent D of the real part, i16, high byte first
//   bytes 64-65  the same for the imaginary part
// The words are read and written byte by byte: the setup area has no
// alignment to offer.
#pragma once

#include "calcsys/memory/SetupArea.h"
#include <cstdint>

#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ValueCell.h"

// The longest part text: ten digits behind "0." and eight zeros (Fix and
// Norm2 plain text), or a ten-digit mantissa with its point and a four-byte
// exponent.
inline constexpr int kNumberPartCapacity = 22;
// Two parts with their signs, the line break, and the two-byte unit or angle
// mark.
inline constexpr int kNumberTextCapacity = 2 * (1 + kNumberPartCapacity) + 1 + 2;
inline constexpr int kNumberTextBufferSize = kNumberTextCapacity + 1;

// Setup item 43 ("Display").
enum DisplayStyle : int {
    DISPLAY_NORM1 = 0x00,
    DISPLAY_NORM2 = 0x10,
    DISPLAY_FIX = 0x20,
    DISPLAY_SCI = 0x30,
    DISPLAY_KIND_MASK = 0x70,
    DISPLAY_DIGITS_MASK = 0x0F,
    DISPLAY_ENG = 0x80,
};

// The options word of FormatValue.
enum FormatOptions : int {
    FORMAT_NORMAL = 0,
    FORMAT_RADIX_DECIMAL = 1, // these four choose the radix in base-n Mode
    FORMAT_RADIX_HEX = 2,
    FORMAT_RADIX_BINARY = 3,
    FORMAT_RADIX_OCTAL = 4,
    FORMAT_SEXAGESIMAL = 5,
    FORMAT_RECTANGULAR = 6,
    FORMAT_POLAR = 7,
};

// Bits of setup byte 61.
enum : int {
    FORM_NIBBLE_MASK = 0x0F,
    FORM_IMPROPER = 1,
    FORM_DECIMAL = 2,
    FORM_MADE_FRACTION = 4,
    FORM_AS_STORED = 8,
    SHIFT_MASK = 0x70,
    SHIFT_REQUESTED = 0x10,
    SHIFT_ACTIVE = 0x20,
    SHIFT_UP = 0x80,
};

// One cell taken apart.
struct DecomposedNumber {
    std::int32_t exponent; // 100 for a fraction
    std::int32_t sign;     // +1 or -1
    std::int32_t count;    // fractions: digit positions used; decimals 0
    std::uint8_t digits[15]; // 0..9; in a fraction 10 marks a separator
};
inline constexpr std::int32_t kFractionExponent = 100;

// ---- main entries (the base-n, sexagesimal and re-display texts are in
// NumberDisplayForms.cpp)
void FormatValue(const complex_bcd* value, char* out, int options);
void FormatValueDefault(const complex_bcd* value, char* out);
void FormatValueSexagesimal(const complex_bcd* value, char* out);
void FormatValueAsFraction(const complex_bcd* value, char* out);
void FormatValueAsDecimal(const complex_bcd* value, char* out);
// direction 1 towards larger exponents, 0 towards smaller ones.
void FormatValueExpShift(const complex_bcd* value, char* out, int direction);

// ---- rounding, in place on both parts; each returns 1
int RoundForDisplay(complex_bcd* value, int variant); // 0 Norm1, 1 Norm2
int RoundForFix(complex_bcd* value, int n);
int RoundForSci(complex_bcd* value, int n);
// How a part is rounded.
enum RoundKind : int { ROUND_NORM1, ROUND_NORM2, ROUND_FIX, ROUND_SCI };
void RoundValuePart(oneside_bcd* part, RoundKind kind, int n);

// ---- display exponents
int GetDisplayExpRe();
int GetDisplayExpIm();
void SetDisplayExpRe(int e);
void SetDisplayExpIm(int e);
// Sets the shown exponents of both parts from setup byte 61 and the Display
// setting (the shift and Eng rules); either record may be null (not shown).
void SetDisplayExponents(const DecomposedNumber* re, const DecomposedNumber* im);

// ---- Norm texts of a whole value (variant 1 Norm1, 2 Norm2)
void FormatNorm(const complex_bcd* value, int variant, char* out);
void FormatNormPolar(const complex_bcd* value, int variant, char* out);

// ---- part texts: unsigned text, the part's sign returned (0 for zero).
// d is the exponent to show, active whether the exponent shift is active.
int NormPartText(char* out, const DecomposedNumber* part, int variant, int d, int active);
int FixPartText(char* out, const DecomposedNumber* part, int n, int d, int active);
int SciPartText(char* out, const DecomposedNumber* part, int n, int d, int active);
int EngPartText(char* out, const DecomposedNumber* part, int d);

// ---- pieces shared with the fixed-width fields
// 0, or -1 for a cell that is neither a decimal (digits 0..9, exponent 0..99)
// nor a fraction with sign code 1 or 6. The complex flag of byte 0 is ignored,
// so the real part of a complex value needs no copy without it.
int DecomposeValue(DecomposedNumber* out, const oneside_bcd* cell);
// Digit text modes.
enum DigitsMode : int {
    DIGITS_KEEP = 0,        // trailing zeros kept
    DIGITS_STRIP = 1,       // trailing zeros stripped
    DIGITS_KEEP_POINT = 2,  // kept, an integer ends with '.'
    DIGITS_STRIP_POINT = 3, // stripped, an integer ends with '.'
};
// n significant digits; returns the sign, or 0 when they are all zero.
int DigitsToText(char* out, const DecomposedNumber* number, int n, int mode);
// 0x0F, the sign, the digits; returns the length.
int ExponentText(char* out, int e, int forcePlus, int oneDigit);
// Line-break rules of the joins.
enum : int { JOIN_NO_BREAK = -1, JOIN_ALWAYS_BREAK = 0, JOIN_BREAK_AT_21 = 21 };
void JoinRectangular(char* out, const char* re, int sr, const char* im, int si, int suppressOne, int width);
void JoinPolar(char* out, const char* r, int sr, const char* theta, int st, int width);
// Fraction parts made decimal: 1, or 0 when a fraction cannot be shown
// (more than ten digit positions or a sign code other than 1 and 6).
int MakeDecimalForDisplay(complex_bcd* value);
// The value becomes (|v|, arg v) in the Angle unit: 1, or 0 (value unchanged)
// when either is an error value.
int ToPolarForm(complex_bcd* value);
// Mixed fraction parts become improper where the text fits in 15 characters.
void ImproperFraction(complex_bcd* value);

// Characters of number text.
enum : unsigned char {
    CH_EXPONENT = 0x0F,
    CH_NEGATIVE = 0x87,
    CH_FRACTION = 0xBB,
    CH_LINE_BREAK = 0x0D,
    CH_DEGREE = 0x9C,
};
// Number of characters of a text (a two-byte character counts once).
int NumberTextChars(const char* text);
// Bytes of the character at p: 2 for a two-byte character, else 1. A lead
// byte just before the terminator (a text cut at the capacity) counts alone.
inline int CharBytes(const char* p)
{
    return TokIsLeadByte(static_cast<unsigned char>(p[0])) != 0 && p[1] != '\0' ? 2 : 1;
}
