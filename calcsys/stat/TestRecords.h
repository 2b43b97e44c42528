// The working records of the tests, intervals and analyses of variance. The
// driver of each test owns its record, fills the inputs, calls the function
// and shows the results that the function wrote back; fields a mode does not
// use keep what the driver put there. Every record starts with the driver's
// angle-unit word, which no function here reads. Tail codes: 0 two-sided, 1
// the less-than alternative, any other value the greater-than one. List
// numbers are test list numbers (StatTestAccess.h); frequency list 0 means
// every frequency 1.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

#pragma pack(push, 1)

struct OneSampleZIntervalRecord {
    std::int32_t angleUnit;
    oneside_bcd level, sigma, mean, n;
    std::int32_t dataList, freqList;
    oneside_bcd outLeft, outRight, outSx, outMean, outN;
};

struct TwoSampleZIntervalRecord {
    std::int32_t angleUnit;
    oneside_bcd level, sigma1, sigma2, mean1, mean2, n1, n2;
    std::int32_t list1, list2, freq1, freq2;
    oneside_bcd outLeft, outRight, outSx1, outSx2, outMean1, outMean2, outN1, outN2;
};

struct OnePropZIntervalRecord {
    std::int32_t angleUnit;
    oneside_bcd level, x, n;
    oneside_bcd outLeft, outRight, outPhat;
};

struct TwoPropZIntervalRecord {
    std::int32_t angleUnit;
    oneside_bcd level, x1, x2, n1, n2;
    oneside_bcd outLeft, outRight, outPhat1, outPhat2;
};

struct OneSampleTIntervalRecord {
    std::int32_t angleUnit;
    oneside_bcd level, mean, sx, n;
    std::int32_t dataList, freqList;
    oneside_bcd outLeft, outRight, outSx, outMean, outN;
};

struct TwoSampleTIntervalRecord {
    std::int32_t angleUnit;
    oneside_bcd level, mean1, mean2, sx1, sx2, n1, n2;
    std::int32_t list1, list2, freq1, freq2, pooled;
    oneside_bcd outLeft, outRight, outDf, outSx1, outSx2, outMean1, outMean2, outN1, outN2, outSp;
};

struct OneSampleZTestRecord {
    std::int32_t angleUnit, tail;
    oneside_bcd mu0, sigma, mean, n;
    std::int32_t dataList, freqList;
    oneside_bcd outZ, outP, outMean, outSx, outN;
};

struct TwoSampleZTestRecord {
    std::int32_t angleUnit, tail;
    oneside_bcd sigma1, sigma2, mean1, mean2, n1, n2;
    std::int32_t list1, list2, freq1, freq2;
    oneside_bcd outZ, outP, outMean1, outMean2, outSx1, outSx2, outN1, outN2;
};

struct OnePropZTestRecord {
    std::int32_t angleUnit, tail;
    oneside_bcd p0, x, n;
    oneside_bcd outZ, outP, outPhat;
};

struct TwoPropZTestRecord {
    std::int32_t angleUnit, tail;
    oneside_bcd x1, x2, n1, n2;
    oneside_bcd outZ, outP, outPhat1, outPhat2, outPhat; // outPhat: the pooled proportion
};

struct OneSampleTTestRecord {
    std::int32_t angleUnit, tail;
    oneside_bcd mu0, mean, sx, n;
    std::int32_t dataList, freqList;
    oneside_bcd outT, outP, outMean, outSx, outN;
};

struct TwoSampleTTestRecord {
    std::int32_t angleUnit, tail;
    oneside_bcd mean1, mean2, sx1, sx2, n1, n2;
    std::int32_t list1, list2, freq1, freq2, pooled;
    oneside_bcd outT, outP, outDf, outMean1, outMean2, outSx1, outSx2, outN1, outN2, outSp;
};

struct LinRegTTestRecord {
    std::int32_t angleUnit, tail;
    std::int32_t xList, yList, freqList;
    oneside_bcd outT, outP, outDf, outA, outB, outS, outR, outR2;
};

struct ChiSquareTestRecord {
    std::int32_t angleUnit;
    std::int32_t observed; // matrix number
    oneside_bcd outChi2, outP, outDf;
};

struct TwoSampleFTestRecord {
    std::int32_t angleUnit, tail;
    std::int32_t list1, list2, freq1, freq2;
    oneside_bcd sx1, sx2, n1, n2;
    oneside_bcd outF, outP, outSx1, outSx2, outMean1, outMean2, outN1, outN2;
};

// One row of an analysis-of-variance table.
struct AnovaRow {
    oneside_bcd df, ss, ms, f, p;
};

// The error row: no F and no p.
struct AnovaErrorRow {
    oneside_bcd df, ss, ms;
};

struct OneWayAnovaRecord {
    std::int32_t angleUnit;
    std::int32_t factorList, dependentList;
    AnovaRow factor;
    AnovaErrorRow error;
};

// Shared by TwoWayAnova and TwoWayAnovaCellMeans; the AB row is written only
// when onePerCell is 0.
struct TwoWayAnovaRecord {
    std::int32_t angleUnit;
    std::int32_t aList, bList, dependentList;
    std::int32_t onePerCell; // 1 when every cell holds exactly one value
    AnovaRow a, b, ab;
    AnovaErrorRow error;
};

#pragma pack(pop)

static_assert(sizeof(OneSampleZIntervalRecord) == 4 + 4 * 12 + 8 + 5 * 12);
static_assert(sizeof(TwoSampleZIntervalRecord) == 4 + 7 * 12 + 16 + 8 * 12);
static_assert(sizeof(OnePropZIntervalRecord) == 4 + 6 * 12);
static_assert(sizeof(TwoPropZIntervalRecord) == 4 + 9 * 12);
static_assert(sizeof(OneSampleTIntervalRecord) == 4 + 4 * 12 + 8 + 5 * 12);
static_assert(sizeof(TwoSampleTIntervalRecord) == 4 + 7 * 12 + 20 + 10 * 12);
static_assert(sizeof(OneSampleZTestRecord) == 8 + 4 * 12 + 8 + 5 * 12);
static_assert(sizeof(TwoSampleZTestRecord) == 8 + 6 * 12 + 16 + 8 * 12);
static_assert(sizeof(OnePropZTestRecord) == 8 + 6 * 12);
static_assert(sizeof(TwoPropZTestRecord) == 8 + 9 * 12);
static_assert(sizeof(OneSampleTTestRecord) == 8 + 4 * 12 + 8 + 5 * 12);
static_assert(sizeof(TwoSampleTTestRecord) == 8 + 6 * 12 + 20 + 10 * 12);
static_assert(sizeof(LinRegTTestRecord) == 8 + 12 + 8 * 12);
static_assert(sizeof(ChiSquareTestRecord) == 8 + 3 * 12);
static_assert(sizeof(TwoSampleFTestRecord) == 8 + 16 + 12 * 12);
static_assert(sizeof(OneWayAnovaRecord) == 12 + 8 * 12);
static_assert(sizeof(TwoWayAnovaRecord) == 20 + 18 * 12);
