// The chi-square test of a two-way table and the two-sample F test. Each
// takes its working record (TestRecords.h) and returns 0 or a calculator
// error number.
#pragma once

#include "calcsys/stat/TestRecords.h"

#include <cstdint>

// Leaves the expected counts in matrix 0 (with what was written before a
// failure, when one happens after the matrix was made).
int ChiSquareTest(ChiSquareTestRecord* r);
// mode 0 takes sx1, sx2, n1, n2 from the record, mode 1 from the lists.
int TwoSampleFTest(std::int32_t mode, TwoSampleFTestRecord* r);
