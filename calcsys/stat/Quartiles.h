// The first quartile, median and third quartile of a real list, alone or with
// a list of whole-number frequencies. Q1 is the median of the lower half of
// the sorted data and Q3 of the upper half, each half holding the floor(n/2)
// smallest or largest values (an odd count's middle value is in neither); with
// frequencies the same positions are found in the data repeated by their
// counts, without building that list.
//
// Lists are list reference values (a stored list or a temporary array); they
// are never changed. Each routine returns 1 with the result in out, or 0 with
// an error value in out: 1 Break, 3 Ma ERROR (a frequency that is no whole
// number 0 to 65535, all frequencies 0, more than 999 values for Q3), 4
// Memory ERROR, 9 Dimension ERROR (an empty list, unequal counts), 25 a
// complex list. Every temporary buffer is freed on every path.
#pragma once

#include "calcsys/numbers/ValueCell.h"

int StatFirstQuartile(const complex_bcd* data, complex_bcd* out);
int StatFirstQuartileWeighted(const complex_bcd* data, const complex_bcd* freq, complex_bcd* out);
// The median with noise cleaning of the result, as one value or as a mean.
int StatMedian(const complex_bcd* data, complex_bcd* out);
// Exactly the Median( rule with frequencies (ListMedianWeighted); two empty
// lists give Dimension ERROR.
int StatMedianWeighted(const complex_bcd* data, const complex_bcd* freq, complex_bcd* out);
int StatThirdQuartile(const complex_bcd* data, complex_bcd* out);
// Q1, the median and Q3 of a list without frequencies from one sorted copy:
// what StatFirstQuartile, StatMedian and StatThirdQuartile give called in
// turn. 1 with the three in out, or 0 with the first failure's error value
// in out[0].
int StatPlainQuartiles(const complex_bcd* data, complex_bcd out[3]);
int StatThirdQuartileWeighted(const complex_bcd* data, const complex_bcd* freq, complex_bcd* out);
