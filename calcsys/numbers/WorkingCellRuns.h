// The element loops of element-wise sums, differences and products of plain
// real cells, digit-direct: each cell's fifteen BCD digits, exponent and sign
// are read into machine words once, the sum or difference is formed on the
// 24-nibble register as the core forms it (or the product's first sixteen
// digits on binary halves), rounded once, and the result cell written once,
// without the working form's value records between the steps. Every element
// gets the bytes that WorkingCellArithmeticRun writes for it.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// WorkingCellArithmeticRun with the same contract: out[k] = a[k] op b[k] (a[0]
// or b[0] for every k where stepA or stepB is false), bytes 9-11 zero; stops
// at the first element that is not a plain real or whose result packs as an
// error, writing nothing for it, and returns the number of elements written.
// out may be a or b. Sums, differences (clean or not) and products run
// digit-direct; any other operation is WorkingCellArithmeticRun's.
int WorkingCellDigitRun(int op, const oneside_bcd* a, bool stepA, const oneside_bcd* b, bool stepB,
                        oneside_bcd* out, int count);
