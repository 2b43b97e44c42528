// How the statistics calculations reach their list data: references to stored
// lists, element reads with the statistics error rules, the smallest and
// largest element, the summary values of one list (smallest, Q1, median, Q3,
// largest) and the one- and two-variable sums.
//
// Lists are (list file, list number); list file 0 is the current list file.
// Results are 0 or a calculator error number. A reference to a stored list
// points into main memory: take it where it is used and again after anything
// that creates, resizes or deletes an item.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// The reference value of a stored list: 0, or 4 when it cannot be made.
int StatListRef(int file, int number, complex_bcd* ref);
int CurrentStatListRef(int number, complex_bcd* ref);

// Element index (from 1) as a real: 4 when it cannot be read (missing list,
// index past the end), 25 for a complex element.
int StatListValue(int file, int number, int index, oneside_bcd* out);

// The largest (mode 0) or smallest (mode 1) element, the first of equal ones
// kept; 9 for an empty or missing list, the element read's error, or 1 when
// Break is pressed during the scan. out gets the value with imaginary part 0.
int ListExtreme(int mode, int file, int number, complex_bcd* out);
int ListMaxValue(int file, int number, complex_bcd* out);
int ListMinValue(int file, int number, complex_bcd* out);
// On the current list file; selector 0 largest, 1 smallest.
int StatListExtreme(int number, complex_bcd* out, int selector);
int StatListMaxValue(int number, complex_bcd* out);
int StatListMinValue(int number, complex_bcd* out);

// Summary value of a list of the current list file, with the frequency list
// freq (0: none): selector 0 smallest, 1 largest (the frequencies unused), 2
// Q1, 3 median, 4 Q3. 0, the scan's error, or the error held in the value.
int StatSummaryValue(int selector, int number, int freq, complex_bcd* out);
// The five numbers of a box plot of a list of the current list file:
// smallest, Q1, median, Q3, largest. The values and the error number of
// StatSummaryValue with selectors 0, 2, 3, 4 and 1 called in turn, from one
// read of the list and, without frequencies, one sort.
int StatFiveNumbers(int number, int freq, oneside_bcd five[5]);
int StatSummaryMin(int number, int freq, complex_bcd* out);
int StatSummaryMax(int number, int freq, complex_bcd* out);
int StatSummaryQ1(int number, int freq, complex_bcd* out);
int StatSummaryMed(int number, int freq, complex_bcd* out);
int StatSummaryQ3(int number, int freq, complex_bcd* out);

// n, mean, sum, sum of squares, population and sample deviation of a list of
// the current list file (freq 0: no frequencies), imaginary parts 0. 0, or
// on failure the error of n (Ma ERROR when the sums failed with a plain n).
// With frequencies summing to 0 the result is 0 and n is 0: callers test n.
int StatListSums(int number, int freq, complex_bcd out[6]);
// Σxy (times f when freq is not 0) of lists of the current list file.
int StatListSumXY(int x, int y, int freq, complex_bcd* out);

// 1 when x lies between a and b inclusive, whichever is smaller; else 0.
int IsValueBetween(const oneside_bcd* a, const oneside_bcd* b, const oneside_bcd* x);
// 1 for the errors that stop a whole calculation: Break (1) and Memory (4).
int IsFatalStatError(int code);
