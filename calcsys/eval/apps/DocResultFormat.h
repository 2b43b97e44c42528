// The forms of a document's result lines.
#pragma once

#include "calcsys/documents/LineDocument.h"
#include "calcsys/numbers/ValueCell.h"

// 1 when the value, or any element of a list or matrix value, holds an
// exact fraction in its real or imaginary part; 0 otherwise (also for an
// error value).
int ValueHasFraction(const complex_bcd* value);

// Fills a result line's format block for the value: the settings in force
// ("Display" into byte 18; "Frac Result", "Complex Mode" and "Angle" into
// byte 19) first, so that the size measured is that of the text the line
// will show; then the width and height of the shown result. A value shown
// as two-dimensional text is measured by its layout (scroll 1 when it does
// not fit the screen's width); any other is one line of 6-pixel characters,
// "List Result", "Mat Result" or its result text, two lines (height 16, the
// longer one's width) when the text breaks. The block becomes the format
// block copy. The display kind and exponent shifts are left as they are.
void DocMakeResultBlock(const complex_bcd* value, ResultFormatBlock* block);
