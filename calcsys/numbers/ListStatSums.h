// Sums over real lists for the statistics application: the frequency total,
// plain sum and mean, sums of products, and the six one-variable figures of a
// list alone or with frequencies. Arithmetic runs in real mode (complex mode
// 0); results are 12-byte reals. The long loops poll Break.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// The six one-variable figures.
struct ListFigures {
    oneside_bcd n;
    oneside_bcd mean;
    oneside_bcd sumX;
    oneside_bcd sumX2;
    oneside_bcd sigma;  // population standard deviation
    oneside_bcd sample; // sample standard deviation
};

int ListFrequencyTotal(const complex_bcd* data, const complex_bcd* freq, oneside_bcd* r);
int ListSumPlain(const complex_bcd* list, oneside_bcd* r);
int ListMeanPlain(const complex_bcd* list, oneside_bcd* r);
int ListSumOfProducts(const complex_bcd* x, const complex_bcd* y, oneside_bcd* r);
int ListSumOfProductsWeighted(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, oneside_bcd* r);

// 0 when all six outputs carry one error value; 1 when the figures were
// computed, some possibly Ma ERROR. With frequencies summing to 0, n is 0 and
// the other five Ma ERROR, with 1; an accumulated total of exactly 0 (with a
// non-zero frequency sum) returns 0.
int ListSums(const complex_bcd* list, ListFigures* out);
int ListSumsWeighted(const complex_bcd* list, const complex_bcd* freq, ListFigures* out);
void ListSumsSetError(unsigned code, ListFigures* out);
