// The trace of the statistical graphs: a pointer moved from data point to
// data point on the point graphs and from column to column on the curves,
// with the coordinates read out on the bottom line and kept in the letter
// variables X, Y (and F for a histogram's frequency). Up and down walk the
// graphs that are on and, with the graph functions drawn over them, on into
// the functions' own trace and back.
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/stat/StatGraphSettings.h"

// The pointer state of a hidden pointer.
constexpr int kStatTraceHidden = 0x3000;

// Runs the trace over records 0-3 that are on. -21 EXIT (or an error
// shown), -22 QUIT (or a start error), -23 the graph-text key, -27 set-up or
// view window changed, -30 TRACE again or the list-store menu on top, -12
// EXE in the run-matrix or program folder, 31062 AC, another key code for
// the screen, or what the functions' trace returned.
int StatGraphTrace(StatGraphRecord records[kStatGraphRecords], GraphContext* ctx);
// The point of graph k whose x (a histogram's class lower bound) is nearest
// to x into *index: the first wins among equals, an exact match ends the
// search. Curves leave *index alone. 0 or the read's error.
int TraceNearestPoint(int k, const StatGraphRecord* record, const oneside_bcd* x, int* index,
                      const GraphContext* ctx);
// Point i of graph k (for curves the curve at *x) into *x and *y, and its
// pixel, both -1 when it lies outside the window. 0 or the read's error.
int TracePointPosition(int k, const StatGraphRecord* record, const GraphContext* ctx, int i, oneside_bcd* x,
                       oneside_bcd* y, int* column, int* row);
// The title and the read-out of point i (by Coord), with the letters set.
void ShowTraceReadout(int k, int type, int i, const oneside_bcd* x, const oneside_bcd* y);
// "X=" and "f=" on small-font line 8, 16 cells each.
void ShowHistogramReadout(const oneside_bcd* x, const oneside_bcd* frequency);
// Text line 8 cleared, then the label and the value in 26 cells.
void ShowBoxReadout(const char* label, const oneside_bcd* value);
// The key loop on graph k from *index (curves: *x); -24 up, -25 down, or a
// result of StatGraphTrace. The pointer state is left hidden.
int TraceGraphKeys(int k, const StatGraphRecord* record, GraphContext* ctx, int* index, int* pointerState,
                   oneside_bcd* x, int count);
