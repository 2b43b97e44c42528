// The real operations that the statistics graphs, regression curves and the
// graph analysis use with noise cleaning: each applies the real operation and
// then RealCleanNoise to the result in place. Sums and differences cancel to
// an exact 0; products, powers and roots keep exact fractions where the real
// operation does. Each returns out.
#pragma once

#include "calcsys/numbers/ValueCell.h"

oneside_bcd* StatRealAdd(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* out);
oneside_bcd* StatRealSub(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* out);
oneside_bcd* StatRealMul(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* out);
oneside_bcd* StatRealLn(const oneside_bcd* x, oneside_bcd* out);
oneside_bcd* StatRealExp(const oneside_bcd* x, oneside_bcd* out);
// a to the power b.
oneside_bcd* StatRealPow(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* out);
// In the angle unit of set-up item 19 (Angle).
oneside_bcd* StatRealSin(const oneside_bcd* x, oneside_bcd* out);
oneside_bcd* StatRealSqrt(const oneside_bcd* x, oneside_bcd* out);

// Switches the Break check on for a long computation: by force in the
// spreadsheet application ("@SSHEET"), else only when it is off.
void StatBreakEnable();
