// The steps that the tests of means and the confidence intervals share: a
// sample read from its lists, and the spread of the difference of two means
// in its unpooled and pooled forms with the unpooled degrees of freedom.
// Each step that can fail returns 0 or a calculator error number.
#pragma once

#include "calcsys/numbers/ValueCell.h"

namespace mean_spreads {

// One sample from its data list (and frequency list): n into the input field
// n and into outN, its mean and deviation into mean and sx.
int ListSample(int list, int freq, oneside_bcd* n, oneside_bcd* outN, oneside_bcd* mean, oneside_bcd* sx);

// The list's mean less c, from the differences of its elements from c (times their frequencies)
// over n: the mean of values near 1E12 rounded to 15 digits keeps three decimals, its difference
// from c every digit. An error value where a difference or the sum is beyond the numbers.
oneside_bcd ListMeanLess(int list, int freq, const oneside_bcd& c, const oneside_bcd& n);

// mean1 - mean2 of two samples: typed (mode 0) their difference; from the lists, both lists' means
// less mean2 (ListMeanLess), or the difference of the means where those leave the numbers.
oneside_bcd MeansDiffer(int mode, int list1, int freq1, const oneside_bcd& n1, const oneside_bcd& mean1, int list2,
                        int freq2, const oneside_bcd& n2, const oneside_bcd& mean2);

// x/n - p0 of a count x of n trials, from x - n·p0 in exact products: the quotient x/n rounded to
// 15 digits would leave its rounding in a difference that keeps but a few digits of it.
oneside_bcd ProportionLess(const oneside_bcd& x, const oneside_bcd& n, const oneside_bcd& p0);

// x1/n1 - x2/n2 of two counts, from x1·n2 - x2·n1 in exact products (see ProportionLess).
oneside_bcd ProportionsDiffer(const oneside_bcd& x1, const oneside_bcd& n1, const oneside_bcd& x2,
                              const oneside_bcd& n2);

// 1 - x/n of a count x of n trials, from (n - x)/n: 1 less the rounded quotient cancels, and a
// clean subtraction takes a rest below 1E-13 (x = 999999999999991 of 999999999999999) for 0.
oneside_bcd ProportionRest(const oneside_bcd& x, const oneside_bcd& n);

// 1 - (x1 + x2)/(n1 + n2) of two pooled counts, from their exact sums (see ProportionRest).
oneside_bcd PooledProportionRest(const oneside_bcd& x1, const oneside_bcd& n1, const oneside_bcd& x2,
                                 const oneside_bcd& n2);

// big·√(1 + (small/big)²) of two non-negative spreads a and b, through its
// parts, so that a large spread does not overflow the squares.
struct Combined {
    oneside_bcd big, g;
};
Combined Combine(const oneside_bcd& a, const oneside_bcd& b);

// √(a² + b²) of two non-negative spreads; Ma ERROR when it exceeds the bound.
int CombinedSpread(const oneside_bcd& a, const oneside_bcd& b, oneside_bcd* spread);

// The unpooled degrees of freedom 1 / (c²/(n1 - 1) + (1 - c)²/(n2 - 1)) with
// c = (a / se)², a the first sample's sx/√n1 and se the combined spread; Ma
// ERROR when they exceed the bound.
int WelchDf(const oneside_bcd& a, const oneside_bcd& se, const oneside_bcd& n1m, const oneside_bcd& n2m,
            oneside_bcd* df);

} // namespace mean_spreads
