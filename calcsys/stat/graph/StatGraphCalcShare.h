// What the stat-graph screen needs around the calculations from a graph: the
// screen's base picture, the overlay flag, the choice of a graph with a
// pointer at its middle point, and the step that shows a calculation's result
// again or leaves the graph kept.
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/stat/StatGraphSettings.h"

// Graph settings and view window into the context (its error returned), the
// dual-screen bits cleared, the planes prepared and shown.
int RedrawGraphBase(GraphContext* ctx);
// The draw flag of record 4 (the graph functions over the statistics graphs)
// into records and "G_CND", or in the spreadsheet into "@SG_CND": 0 or the
// write's code.
int SetGraphOverlayFlag(int flag, StatGraphRecord records[kStatGraphRecords]);
// The pixel of graph k's middle point: the middle datum, the middle class,
// the median on the box's row, or the curve at column 64. Both -1 when it is
// off the screen. 0 or the read's error number.
int GraphMiddlePoint(int k, const StatGraphRecord* record, const GraphContext* ctx, int* x, int* y);
// The first of StatGraph1-3 that is on; with more than one on, the user
// picks (PickGraphScreen). 0, -2 EXIT, -1 QUIT.
int ChooseCalcGraph(const StatGraphRecord records[kStatGraphRecords], int* k, GraphContext* ctx);
// "StatGraph" and the number on line 1, the pointer at the graph's middle
// point; up and down step through the graphs that are on. 0 EXE, -2 EXIT
// (or a point error, shown), -1 QUIT.
int PickGraphScreen(int* k, const StatGraphRecord records[kStatGraphRecords], GraphContext* ctx);
// With *pending 1: the last calculation's result screen again; 1 when the
// screen goes on (-28, -23; 0 clears *pending), 0 when it ends with *code
// (-27, -22, -21). Otherwise the planes are kept as the item SCREEN and the
// screen ends with -23 (a failed store also deletes the work lists and shows
// Memory ERROR).
int GraphCalcStep(int* pending, int k, int kind, StatGraphRecord records[kStatGraphRecords], GraphContext* ctx,
                  int* code);
