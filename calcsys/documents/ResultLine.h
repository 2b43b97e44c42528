// The result line of a calculation document: the text a value is shown as.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/NumberDisplay.h"

// A result line: the number text with the carriage return that ends it.
constexpr int kResultLineBytes = kNumberTextBufferSize + 1;

// The value's result text with the settings saved in the format block copy
// (LineDocState.formatBlock): its "Display", "Frac Result", "Complex Mode" and
// "Angle", its starting setup byte 61 and exponent shifts, and its display
// kind. The four settings are restored afterwards; setup byte 61 and the
// exponent shifts are left as the block set them. The text is ended by a
// carriage return (0x0D); a two-line form holds a second 0x0D at its break.
// Fractions carry the fraction mark 0xBB, complex numbers the imaginary unit
// 0x7F50 or the angle mark 0x7F54. out holds kResultLineBytes.
void FormatResultLine(const complex_bcd* value, char* out);
