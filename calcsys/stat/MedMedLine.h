// The Med-Med line (regression kind 10): the points sorted by x and cut into
// three groups, each summarised by the median of its x values and of its y
// values; the slope joins the outer summary points and the intercept is the
// mean of the three intercepts through them. With a frequency list the
// frequencies are whole-number counts (0 leaves the point out) and every
// median and group size counts in units of frequency.
//
// Result: the 8-element RegressionResultList (LeastSquaresFits.h) a, b, x1,
// y1, x2, y2, x3, y3; or an error value: 3 too few points, a bad frequency, a
// tied run over a whole end, an empty group or equal outer x medians; 4 a full
// handle heap; 9 lists of different lengths; 25 a complex list; 1 Break.
#pragma once

#include "calcsys/numbers/ValueCell.h"

int MedMedRegression(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, complex_bcd* result);

// The group boundaries over n sorted x values with their counts (total N):
// group 1 is [0, b1), group 2 [b1, b2), group 3 [b2, n). 0, or 3 when a tied
// run covers a whole end or a group is empty.
int MedMedBoundaries(const oneside_bcd* x, const std::uint16_t* counts, int n, std::uint32_t total, int* b1, int* b2);
