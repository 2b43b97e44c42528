// The matrix workers: element-wise sums and differences, the product, scaling
// by a real number, integer powers, the element-wise functions the value layer
// allows on matrices, and Det, Trn, Dim and Identity. They follow the list
// workers' rules (new arrays in the handle heap, the array of an operand whose
// cell is the result cell taken over, an imaginary half only while needed,
// everything made or taken over freed on failure). The product, scaling and
// power poll the break key after each element.
#pragma once

#include "calcsys/numbers/ValueCell.h"

complex_bcd* MatrixAddSubOp(int op, const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m);
complex_bcd* MatrixProduct(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m);
complex_bcd* MatrixScale(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m);
complex_bcd* MatrixPower(const complex_bcd* matrix, const complex_bcd* exponent, complex_bcd* r, int m);
complex_bcd* MatrixIntPartOp(int op, const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* MatrixAbs(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* MatrixMapOp(int op, const complex_bcd* a, complex_bcd* r, int m, int digits);
complex_bcd* MatrixReciprocal(const complex_bcd* a, complex_bcd* r, int m);

complex_bcd* ValueDet(const complex_bcd* v, complex_bcd* r);
complex_bcd* ValueTrn(const complex_bcd* v, complex_bcd* r);
complex_bcd* ValueDim(const complex_bcd* v, complex_bcd* r);
complex_bcd* ValueIdentity(const complex_bcd* v, complex_bcd* r);

// The matrix worker of an operation number, for the value layer (b null for
// the one-operand operations; a multiplication is a product of two matrices,
// else a scaling).
complex_bcd* MatrixWorker(int op, const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int u, int m,
                          int digits);
