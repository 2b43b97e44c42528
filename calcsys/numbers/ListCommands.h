// The workers behind the list and matrix commands: List->Mat(, Fill(, Mean(,
// Median(, Sum, Prod, Cuml, Percent, Trn and Augment(. Arguments are value
// cells; list and matrix arguments are references. New lists and matrices are
// built in fresh handle-heap arrays that the result cell then owns. Each
// returns 1 for a proper result and 0 for an error value in the result (the
// List->Mat( builders leave the result untouched for an error argument).
// Arithmetic runs with complex mode 1.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// Element count as a real; error 25 for a complex list, 9 for an empty one.
int ListCountValue(const complex_bcd* list, complex_bcd* r);

int ListToMatrix(const complex_bcd* list, complex_bcd* r);
int ListsToMatrix2(const complex_bcd* list1, const complex_bcd* list2, complex_bcd* r);
int MatrixAppendColumn(const complex_bcd* list, const complex_bcd* matrix, complex_bcd* r);

// Fill( writes into the array the reference names (the caller has sized the
// stored item) and marks the reference real or complex by the value.
int ListFill(const complex_bcd* value, complex_bcd* list);
int MatrixFill(const complex_bcd* value, complex_bcd* matrix);

int ListMean(const complex_bcd* list, complex_bcd* r);
int ListMeanWeighted(const complex_bcd* list, const complex_bcd* freq, complex_bcd* r);
int ListMedian(const complex_bcd* list, complex_bcd* r);
int ListMedianWeighted(const complex_bcd* list, const complex_bcd* freq, complex_bcd* r);

int ListSum(const complex_bcd* list, complex_bcd* r);
int ListProduct(const complex_bcd* list, complex_bcd* r);
int ListCumulative(const complex_bcd* list, complex_bcd* r);
// The percentages, and their sum as a by-product in sumOut.
int ListPercent(const complex_bcd* list, complex_bcd* r, complex_bcd* sumOut);

int MatrixTranspose(const complex_bcd* matrix, complex_bcd* r);
int MatrixAugment(const complex_bcd* a, const complex_bcd* b, complex_bcd* r);

// Max( and Min( of one list: flag 1 the smallest element, 0 the largest. A
// list holding a complex element compares every element by its modulus; the
// first of equal elements is taken. An error while taking a modulus ends
// with that error.
int ListMinMax(const complex_bcd* list, complex_bcd* r, int smallest);
// Element by element the smaller (flag 1) or larger (0) of two lists of one
// length (else Dimension ERROR), by modulus when either holds a complex
// element; on equal keys the first list's element. Complex when a chosen
// element is, every real element then with a zero imaginary cell.
int ListMinMax2(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int smallest);
// The two lists joined, at most 999 elements (else Dimension ERROR);
// complex when either is.
int ListAugment(const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
