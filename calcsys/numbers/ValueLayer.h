// The value layer: generic operations on 24-byte values that pass error values
// through and choose the real, complex, list or matrix work by the kinds of
// their operands.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// The real part of a value, written into the first 12 bytes of the result (the
// result's imaginary cell is not touched, so either argument may be a single
// 12-byte cell for a number): a real number is copied, a complex number loses
// its complex flag, an error value is copied, a list gives the list of real
// parts and a matrix Ma ERROR. The result may be the operand.
complex_bcd* ValueRealPart(const complex_bcd* a, complex_bcd* result);

// Stand-in for the element-wise list workers until they are built: answers Ma
// ERROR in the result cell, as a worker does for an operation it does not know.
complex_bcd* ListWorkerPlaceholder(const complex_bcd* list, complex_bcd* result);
