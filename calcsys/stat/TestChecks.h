// The range checks of the tests, intervals and distributions. Each takes a
// real cell and returns 0 when the value passes, the value's own error number
// when it is an error value, and 3 (Ma ERROR) otherwise.
#pragma once

#include "calcsys/numbers/ValueCell.h"

int CheckPositiveInteger(const oneside_bcd* x); // x > 0 and whole
int CheckNonNegInteger(const oneside_bcd* x);   // x >= 0 and whole
int CheckNonNegative(const oneside_bcd* x);     // x >= 0
int CheckPositive(const oneside_bcd* x);        // x > 0
int CheckLevel(const oneside_bcd* x);           // 0 <= x < 1
int CheckProbability(const oneside_bcd* x);     // 0 <= x <= 1
