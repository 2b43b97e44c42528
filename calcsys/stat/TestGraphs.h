// The graphs of the tests and the continuous distributions: the density curve of
// the statistic with its rejection region shaded, the plain density curves, and
// the cell-means plot of the two-factor analysis of variance.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/stat/TestRecords.h"

enum TestGraphKind : int {
    kTestGraphNone = 0,
    kTestGraphOneSampleZ = 1,
    kTestGraphTwoSampleZ = 2,
    kTestGraphOnePropZ = 3,
    kTestGraphTwoPropZ = 4,
    kTestGraphOneSampleT = 5,
    kTestGraphTwoSampleT = 6,
    kTestGraphChiSquare = 7,
    kTestGraphTwoSampleF = 8,
    kTestGraphAnovaMeans = 9,
    kTestGraphNormalPd = 10,
    kTestGraphStudentTPd = 11,
    kTestGraphChiSquarePd = 12,
    kTestGraphFPd = 13,
};

// The F test's record followed by the two shading bounds the graph chooses; the
// test itself never sees the bounds.
#pragma pack(push, 1)
struct FTestGraphRecord {
    TwoSampleFTestRecord test;
    oneside_bcd lowerBound, upperBound;
};
#pragma pack(pop)

constexpr int kTestGraphDrawFresh = 34;
constexpr int kTestGraphShowAgain = 35;

// Draws the graph of `kind` afresh (mode 34) or shows the kept picture again
// (mode 35). `data` is the input screen's Data field (0 list, 1 variable);
// `record` is the computation's working record: kinds 1-8 the test's record
// (OneSampleZTestRecord, TwoSampleZTestRecord, OnePropZTestRecord,
// TwoPropZTestRecord, OneSampleTTestRecord, TwoSampleTTestRecord,
// ChiSquareTestRecord, FTestGraphRecord), kind 9 TwoWayAnovaRecord, kind 10
// NormalDistRecord, kinds 11-13 TDistRecord. Returns the graph result code:
// -1 QUIT, -2 a failure shown in the error box or EXIT during a read-out,
// -11 EXIT on the graph or the graph/text toggle, -13 AC, -14 V-Window or
// SET UP changed, 0 the normal end of a read-out loop.
int DrawTestGraph(TestGraphKind kind, int data, void* record, int mode);
