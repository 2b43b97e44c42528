// The result line of a calculation document: the text a value is shown as.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/NumberDisplay.h"

// A result line: the number text with the carriage return that ends it.
constexpr int kResultLineBytes = kNumberTextBufferSize + 1;

// The value's result text with the settings in force (angle, complex mode,
// display format, fraction result), ended by a carriage return (0x0D).
// Fractions carry the fraction mark 0xBB, complex numbers the imaginary unit
// 0x7F50 or the angle mark 0x7F54. out holds kResultLineBytes.
void FormatResultLine(const complex_bcd* value, char* out);
