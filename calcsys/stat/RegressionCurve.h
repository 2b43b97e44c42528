// The curves of the statistics graphs: y of a normal-distribution curve
// (type 7) or of a regression model (kinds 9-18) at x from its coefficients.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// coefficients[0..4] are a, b, c, d, e (type 7: the mean and the standard
// deviation). out gets y or an error value; the result is 0 or y's error
// number (3 for a type without a curve). The sinusoidal model is taken in
// radians whatever the angle set-up, as its coefficients are; the logistic
// model keeps the sign of c.
int EvalRegressionModel(int type, const oneside_bcd coefficients[5], const oneside_bcd* x, oneside_bcd* out);
