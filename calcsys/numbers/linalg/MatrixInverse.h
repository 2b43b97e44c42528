// Determinant and inverse of a square real or complex matrix, and the LU
// decomposition with partial pivoting (Crout's arrangement: L on and below
// the diagonal, U above it with an implicit unit diagonal) that the linear
// systems use as well. Matrices are list or matrix reference cells whose
// element arrays lie in the handle heap or main memory; the input is never
// changed and every working buffer is freed on every path.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/linalg/CellGrid.h"
#include "calcsys/numbers/linalg/WideReal.h"

#include <cstdint>
#include <vector>

// 1 with the determinant in the result, or 0 with an error value.
int MatrixDeterminant(const complex_bcd* matrix, complex_bcd* result);
// 1 with a new n x n matrix reference over a handle-heap array owned by the
// result, or 0 with an error value (Ma ERROR for a singular matrix).
int MatrixInverse(const complex_bcd* matrix, complex_bcd* result);
// The power of ten the inverse and the linear systems move an array's elements by before the
// decomposition so that the largest is 1 .. 9.99 (no element going below 1E-99): 0 where the
// largest exponent is within +-24, and for arrays of exact fractions or errors.
int EliminationShift(const complex_bcd* matrix);
// A heap copy of the list or matrix with every element times 10^shift (exact), as a reference of
// the same kind; false, nothing made, when there is no room.
bool ScaledCopy(const complex_bcd* array, int shift, complex_bcd* copy);
// Every element of the result's heap array times 10^shift: 1, or 0 with the error value of an
// element beyond the numbers in the result (the array freed). Below 1E-99 an element is 0.
int ScaleElements(complex_bcd* result, int shift);
// Powers of ten, one a row, that the determinant, the inverse and the linear systems move the
// rows by before they work: each row's largest element to 1 .. 9.99, no element of the row going
// below 1E-99. Rows of very different sizes then meet at one size, where one shift for the whole
// matrix leaves the small rows at the bottom of the numbers, their products lost. Empty (the
// matrix worked as it is) where every element lies within 1E-24 .. 9.99E24 in size, and for a
// matrix of exact fractions or with an error.
std::vector<int> RowShifts(const complex_bcd* matrix);
// The power of ten that brings the largest element of the array, row r moved by 10^rowShifts[r]
// first (no shift where empty), to 1 .. 9.99 without moving one below 1E-99 (0 for an array of
// zeros); false for exact fractions and errors.
bool NormalizingShift(const complex_bcd* array, const std::vector<int>& rowShifts, int* shift);
// A heap copy of the matrix or column with row r times 10^(shift + rowShifts[r]) (exact), as a
// reference of the same kind; false, nothing made, without room or where an element would leave
// the numbers (above them, or a nonzero one to 0).
// Column c is moved by 10^columnShifts[c] as well where they are given.
bool RowScaledCopy(const complex_bcd* array, const std::vector<int>& rowShifts, int shift, complex_bcd* copy,
                   const std::vector<int>& columnShifts = {});
// Powers of ten, one a column, that move the columns of the matrix, its row r moved by
// 10^rowShifts[r] first, each to a largest element of 1 .. 9.99 (none going below 1E-99): columns
// of very different sizes then meet at one size too, where the products of a small column with a
// large one would leave the numbers. 0 for a column of zeros.
std::vector<int> ColumnShifts(const complex_bcd* matrix, const std::vector<int>& rowShifts);
// Column c of the result's heap array times 10^shifts[c], and row r times 10^rowShifts[r] where
// they are given: 1, or 0 with the error value of an element beyond the numbers in the result (the
// array freed). Below 1E-99 an element is 0.
int ScaleColumns(complex_bcd* result, const std::vector<int>& shifts, const std::vector<int>& rowShifts = {});
// Whether every element of the grid is a decimal real (no imaginary part, exact fraction or
// error): the exact sums read them.
bool PlainRealCells(const CellGrid& a);
// The determinant of a 2 x 2 or 3 x 3 grid of decimal reals, its closed form's products summed
// exactly and rounded once to 15 digits (inexact tells whether digits were rounded away).
WideReal ExactClosedDeterminant(const CellGrid& a, bool* inexact);
// v as a value cell: Ma ERROR beyond the numbers, and where an inexact value rounds to
// 9.99999999999999E99 (it may lie past it); 0 below them.
oneside_bcd RoundedCell(const WideReal& v, bool inexact);
// n / d (d not 0): on the value cells where both, moved alike by the power of ten that brings d to
// about 1, are in the numbers (an exact fraction's quotient stays exact), else on the wide reals;
// 0 below the numbers, Ma ERROR beyond them.
complex_bcd ExactQuotient(const WideReal& n, const WideReal& d);
// The closed form of a 2 x 2 inverse; complexFlag 1 reads the imaginary cells. Of decimal reals
// its determinant is summed exactly.
// exactDeterminant false takes the determinant from its two rounded products (as the fits do).
int Inverse2x2(const complex_bcd* matrix, complex_bcd* result, int complexFlag, bool exactDeterminant = true);

// A shown inverse of the matrix (b null) or solution of the system matrix x = b, of a side of 2 to
// 6 of decimal reals, held against the exact one (cofactors or Cramer's quotients over the exact
// determinant, rounded once): an element not right to its 12th digit takes the exact value's cell,
// and where the exact one has an element beyond the numbers or the matrix is singular, Ma ERROR
// stands (the result's array freed). 1, or 0 with the error in the result. Other results, and a
// result that is an error already, pass as they are (ok is returned).
int CheckedAgainstExact(const complex_bcd* matrix, const complex_bcd* b, int ok, complex_bcd* result);
// Pivot search in column k (from 0) of the working matrix: the row of the
// largest modulus at or below k (the lowest among equals) is exchanged into
// row k together with cell k of the row record, and the exchange counted.
// 1 done; 2 singular (no modulus of 1E-99 or more; the matrix cell becomes Ma
// ERROR); 0 error (the matrix cell holds it).
int FindPivot(complex_bcd* work, int k, complex_bcd* record, std::uint32_t* exchanges);
// The decomposition after FindPivot of column 0: 1 decomposed, 2 singular,
// 0 error (Ma ERROR or, when Break was pressed, Break ERROR in the cell).
int EliminateRows(complex_bcd* work, complex_bcd* record, std::uint32_t* exchanges);

// The inverse into the result's array through the working matrix, the row
// record and the two vectors (cells made by the caller over arrays of the
// right sizes); 1, or 0 with the error in the result.
int InvertRealMatrix(const complex_bcd* matrix, complex_bcd* result, complex_bcd* work, complex_bcd* record,
                     complex_bcd* y, complex_bcd* x);
int InvertComplexMatrix(const complex_bcd* matrix, complex_bcd* result, complex_bcd* work, complex_bcd* record,
                        complex_bcd* y, complex_bcd* x);

// Forward substitution through L and back substitution through U of a
// decomposed working matrix: x from the right-hand side p (n real cells, in
// x's array on entry is allowed), each x cleaned of rounding noise. 1, or 0
// with the first error value of x in failure.
int SubstituteDecomposed(const complex_bcd* work, const complex_bcd* p, const complex_bcd* y, const complex_bcd* x,
                         complex_bcd* failure);
