// Drawing the statistical graphs into a graph context: points and joined
// points, normal probability plots, histograms and broken lines, box plots
// with and without outliers, and the normal and regression curves. The
// drawers read the prepared work lists of graph k (StatGraphData.h) or, for
// scatter and xyLine, the record's own lists; they only map values to pixels
// and plot into the first plane.
//
// Drawers take (k, record, context) and return 0 or an error number: 9 lists
// missing or of different lengths, 4 an element that cannot be read, 25 a
// complex element, 1 AC/Break (polled before each point or column).
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/stat/StatGraphSettings.h"

// Draws records 0-3 that are on, in order, stopping at the first error; the
// context is shown on the screen in every case.
int DrawStatGraphs(const StatGraphRecord records[kStatGraphRecords], GraphContext* ctx);
// "Regression" (k 0) or "StatGraph1".."StatGraph3" on text line 1, unless
// Graph Func is on.
void ShowStatGraphTitle(int k);

int DrawStatPoints(int k, const StatGraphRecord* record, GraphContext* ctx);
int DrawStatJoinedPoints(int k, const StatGraphRecord* record, GraphContext* ctx);
int DrawNormalProbabilityPlot(int k, const StatGraphRecord* record, GraphContext* ctx);
int DrawHistogram(int k, const StatGraphRecord* record, GraphContext* ctx);
int DrawBrokenLine(int k, const StatGraphRecord* record, GraphContext* ctx);
int DrawBoxPlot(int k, const StatGraphRecord* record, GraphContext* ctx);
int DrawBoxPlotOutliers(int k, const StatGraphRecord* record, GraphContext* ctx);
int DrawRegressionGraph(int k, const StatGraphRecord* record, GraphContext* ctx);

// A pixel position from the wide conversions with what they reported.
struct StatPixel {
    int at;
    unsigned flags;  // PixelStatus bits (GraphTypes.h)
};

// The wide conversions, a flagged position replaced by the edge beyond the
// screen: columns 255 (right) or -127 (left), rows -63 (above) or 127 (below).
// An error value keeps its error flag and position 0.
StatPixel StatPixelColumnClamped(const oneside_bcd* x, const GraphContext* ctx);
StatPixel StatPixelRowClamped(const oneside_bcd* y, const GraphContext* ctx);
// The outline of one bar between two clamped columns and two clamped rows.
void DrawHistogramBar(StatPixel left, StatPixel right, StatPixel top, StatPixel base, GraphContext* ctx);

// The box figure of graph k from its left end, Q1, Med, Q3 and right end,
// centred on row 15k. An end that is an error value is missing, and every
// part that needs it is left out.
void DrawBoxFigure(int k, const oneside_bcd values[5], GraphContext* ctx);
// The box between the columns of Q1 and Q3, rows centre - 6 to centre + 6.
void DrawBoxOutline(StatPixel q1, StatPixel q3, int centre, GraphContext* ctx);
// A horizontal line on row between two columns from the wide conversion.
void DrawWhiskerLine(StatPixel from, StatPixel to, int row, GraphContext* ctx);

// The coefficients of graph k's curve from its work list: mean and deviation
// for type 7, the kind's coefficients (a, b, ...) for a regression; the rest
// 0. 0 or the read's error.
int ReadCurveCoefficients(int k, int type, oneside_bcd coefficients[5]);
// The pixel row of the curve at the window x of the column: -1 above the
// window or where the curve is undefined, 65 below.
int RegressionCurveRow(int type, const oneside_bcd coefficients[5], const GraphContext* ctx, int column);
// The same at x with the coefficients of graph k read from its work list.
int RegressionRowAtValue(int k, int type, const GraphContext* ctx, const oneside_bcd* x);
