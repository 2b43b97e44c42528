// The Z and t tests of means and proportions and the regression t test. Each
// takes its working record (TestRecords.h) and, where it has one, the mode (0
// the sample values as numbers, 1 from data lists); each returns 0 or a
// calculator error number. The stored p-value must lie in 0..1.
#pragma once

#include "calcsys/stat/TestRecords.h"

#include <cstdint>

int OneSampleZTest(std::int32_t mode, OneSampleZTestRecord* r);
int TwoSampleZTest(std::int32_t mode, TwoSampleZTestRecord* r);
int OnePropZTest(OnePropZTestRecord* r);
int TwoPropZTest(TwoPropZTestRecord* r);
int OneSampleTTest(std::int32_t mode, OneSampleTTestRecord* r);
int TwoSampleTTest(std::int32_t mode, TwoSampleTTestRecord* r);
int LinRegTTest(LinRegTTestRecord* r);
