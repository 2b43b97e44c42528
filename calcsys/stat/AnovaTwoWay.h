// The two-factor analysis of variance on effect-coded least-squares fits:
// the sorted layout, the design rows, the nested fits and the fitted cell
// means. Work lists are test list numbers 101-107 ("STAT1"-"STAT7"), the
// design matrix is the work matrix 41; all are deleted on every way out,
// except lists 101 and 102 after the cell means.
#pragma once

#include "calcsys/stat/TestRecords.h"

#include <cstdint>

int TwoWayAnova(TwoWayAnovaRecord* r);
// Matrix 0 receives the kA by kB fitted cell means, lists 101 and 102 the A
// and B level values (kept also when the fit fails after the layout was sorted).
int TwoWayAnovaCellMeans(TwoWayAnovaRecord* r);

// Sorts the two factors and the dependent values: lists 101 and 102 the
// distinct A and B values ascending, 103 and 104 each observation's A and B
// level codes and 105 its dependent value, in A-then-B order. They stay on
// success (0); any failure deletes them.
int PrepareTwoWayAnova(const TwoWayAnovaRecord* r, std::int16_t* n, std::int16_t* kA, std::int16_t* kB);
// A stable sort of the 0-based indexes (one per list element) by the list's values.
int SortIndexByList(int list, std::int16_t* index);
// The effect-coded design row of cell (a, b): kA·kB entries of -1, 0 and 1.
int AnovaDesignRow(int a, int b, int kA, int kB, std::int16_t* row);
// The kA by kB cell means of the effect-coded coefficients in `list`.
int AnovaCellMeans(int list, int kA, int kB, int matrix);
