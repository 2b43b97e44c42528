// Householder least squares for the analysis of variance, in place on a
// calculator matrix and on test lists (matrix and list numbers as the test
// accessors of StatTestAccess.h take them).
//
// X has n rows. Once column k is factorised its rows k..n hold the unit
// Householder vector v of that step (the reflection I - 2vvᵀ) and its rows
// 1..k-1 the entries of R above the diagonal; the list D holds R's diagonal,
// D(k) for each factorised column k. A solve transforms its data in the work
// list 108 ("STAT8"), which it deletes on every way out.
//
// Results are 0 or a calculator error number: 9 a column range outside the
// matrix or a negative count, 1 Break, 4 a list or matrix failure, 3
// arithmetic that produced an error value (a column of zeros).
#pragma once

#include "calcsys/numbers/ValueCell.h"

// The Euclidean norm of count entries of a column from the first row down,
// summed in three scales (above 1E50, between, below 1E-50) so that neither
// the squares of large entries overflow nor those of small ones vanish.
int ColumnNorm(int matrix, int firstRow, int column, int count, oneside_bcd* out);

// Factorises columns f..l, first applying the reflections of the earlier
// columns 1..f-1 (made by an earlier call) to the new columns.
int HouseholderQR(int matrix, int diagonalList, int first, int last);

// Applies reflections f..l to Y (a Y given with f > 1 already carries 1..f-1),
// copies the result back into Y when store is set, solves for the
// coefficients into W(1..l) when coefficients is set and gives the residual
// sum of squares in rss when wantRss is set.
int HouseholderSolve(int matrix, int diagonalList, int dataList, int first, int last, oneside_bcd* rss,
                     int coefficients, int coefficientList, int store, int wantRss);
