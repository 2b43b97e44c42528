// The forms of a document's result lines.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// 1 when the value, or any element of a list or matrix value, holds an
// exact fraction in its real or imaginary part; 0 otherwise (also for an
// error value).
int ValueHasFraction(const complex_bcd* value);
