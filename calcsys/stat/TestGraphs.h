// The graphs of the tests and the continuous distributions: the density curve of
// the statistic with its rejection region shaded, the plain density curves, and
// the cell-means plot of the two-factor analysis of variance.
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/stat/TestRecords.h"

#include <cstdint>

struct ViewWindow;
struct GraphPointer;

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
// (mode 35). `data` is the input screen's Data field (1 List, 0 Variable);
// `record` is the computation's working record: kinds 1-8 the test's record
// (OneSampleZTestRecord, TwoSampleZTestRecord, OnePropZTestRecord,
// TwoPropZTestRecord, OneSampleTTestRecord, TwoSampleTTestRecord,
// ChiSquareTestRecord, FTestGraphRecord), kind 9 TwoWayAnovaRecord, kind 10
// NormalDistRecord, kinds 11-13 TDistRecord. Returns the graph result code:
// -1 QUIT, -2 a failure shown in the error box or EXIT during a read-out,
// -11 EXIT on the graph or the graph/text toggle, -13 AC, -14 V-Window or
// SET UP changed, 0 the normal end of a read-out loop.
int DrawTestGraph(TestGraphKind kind, int data, void* record, int mode);

// The one-entry function table of a test graph: the curve's entry and the
// entry that ends the table (style 0).
struct TestCurveEntry {
    GraphFunctionEntry entry;
    GraphFunctionEntry end;
};

// Type words of the curve entry: callback Y= shaded for the tests, not
// shaded for the distribution curves and the means plot; the relation bits
// of the shaded side are added to the first.
constexpr std::uint32_t kTestCurveShaded = 0x1140;
constexpr std::uint32_t kTestCurvePlain = 0x1100;

// Fills the curve entry: the callback, the two shading bounds, the kind in
// the number field, the density parameters, the type word; style 2, one
// component, and the terminating entry behind it.
void FillTestCurveEntry(TestCurveEntry* curve, GraphFunctionCallback function, const oneside_bcd* bounds, int kind,
                        const oneside_bcd* parameters, std::uint32_t type);

// The mode bytes of a test graph's context from SET UP: the angle unit, Draw
// Type, Label and the Sketch Line pen; single screen, every other mode bit
// 0; the four table fields 1.
void InitTestGraphContext(GraphContext* ctx);

// The window of the graph of ctx->table[0] (its kind in the number field,
// its parameters) computed into *window: 0, or 28 (Range ERROR) with
// *window unchanged. Kinds 9-13 keep the window when Stat Wind is 1.
int ComputeTestWindow(GraphContext* ctx, ViewWindow* window);
// Mode 34: VWIN (made the INIT window when missing) replaced by the computed
// window; both modes then load VWIN into the context. 0, or -2 after the
// error box.
int PrepareTestWindow(GraphContext* ctx, int mode);

// Draws (34) or shows again (35) the graph of ctx->table until a result
// other than a switch of the two; p is the test's p-value for the read-out.
int RunTestGraph(GraphContext* ctx, int mode, const oneside_bcd* p);
int DrawTestGraphFresh(GraphContext* ctx, const oneside_bcd* p);
int ShowTestGraphAgain(GraphContext* ctx, const oneside_bcd* p);
// The planes: axes, then the curve or the means plot. 0, or -2 after the
// error box.
int PlotTestGraph(GraphContext* ctx);
// The entries of the table up to the terminating one: 0 or an error number.
int PlotTestCurves(GraphContext* ctx);
// The means of matrix 0, one joined line per level of factor B, each point
// in the window marked: 0 or an error number (1 Break).
int PlotAnovaMeans(GraphContext* ctx, int index);

// The levels of the two factors: the element counts of "STAT1" (a) and
// "STAT2" (b).
void AnovaLevelCounts(int* a, int* b);
// Element i of "STAT1" (list 1) or "STAT2" (list 2); 0 or an error number.
int AnovaLevelValue(int list, int i, oneside_bcd* out);
// Element (i, j) of matrix 0.
int AnovaMeanAt(int i, int j, oneside_bcd* out);
oneside_bcd IntToRealValue(int n);

// The key loop of a test graph (TestGraphKeys.cpp): the read-outs of the
// statistic and of p, the trace of the means, the density at a typed x.
int TestGraphKeyLoop(GraphContext* ctx, const oneside_bcd* p);
// One key of a read-out (code: 1-5, 30210 or 30245) with the pointer shown.
int WaitTestReadoutKey(GraphContext* ctx, int code, GraphPointer* pointer);
// "letter=value" at small column 1 of line 8, and a second pair at column 17
// when secondLetter is not 0; nothing when Coord is on.
void ShowTestReadout(char letter, const oneside_bcd* value, char secondLetter, const oneside_bcd* second);
// Asks for x, started with the typed key (or empty for 0): 0 with *x, -6
// when the key cannot start a value, -2 cancelled.
int InputTestGraphX(GraphContext* ctx, int key, oneside_bcd* x);
