// Value helpers of the expression evaluator that the memory system calls.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// Frees the element buffer of a temporary list or matrix value when it lies
// in the handle heap; values held in main memory are left alone.
void FreeTempValue(const oneside_bcd* cell);
