// The six confidence intervals. Each takes its working record (TestRecords.h)
// and, where it has one, the mode (0 the sample values as numbers, 1 from
// data lists); each returns 0 or a calculator error number. Ends that cannot
// be represented become -9.99E+99 and 9.99E+99 in the one-sample intervals and
// the two-sample Z interval; the two-sample t interval refuses them.
#pragma once

#include "calcsys/stat/TestRecords.h"

#include <cstdint>

int OneSampleZInterval(std::int32_t mode, OneSampleZIntervalRecord* r);
int TwoSampleZInterval(std::int32_t mode, TwoSampleZIntervalRecord* r);
int OnePropZInterval(OnePropZIntervalRecord* r);
int TwoPropZInterval(TwoPropZIntervalRecord* r);
int OneSampleTInterval(std::int32_t mode, OneSampleTIntervalRecord* r);
int TwoSampleTInterval(std::int32_t mode, TwoSampleTIntervalRecord* r);
