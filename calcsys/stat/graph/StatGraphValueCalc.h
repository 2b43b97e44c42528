// The value calculation of the statistical graph screen: an x typed in, the
// ŷ of a drawn regression curve there read out and marked, graph by graph,
// and on into the graph functions drawn over the statistics graphs for
// y = f(x). X and Y keep the last point.
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/stat/StatGraphSettings.h"

// -30 when no regression graph is on (or the list-store menu came on top),
// -21 EXIT (or an error shown), -22 QUIT, -27 set-up or view window changed,
// -23 the graph-text key, 31062 AC, or a key code for the screen.
int StatGraphValueCalc(StatGraphRecord records[kStatGraphRecords], GraphContext* ctx);
// Graph k with the pointer on its curve at the middle column; -24 up, -25
// down, or a result of StatGraphValueCalc.
int ValueCalcGraph(StatGraphRecord records[kStatGraphRecords], int k, GraphContext* ctx);
// The x popup opened by key (a typed character; 0 empty), ŷ of graph k at x
// into X and Y with the read-out and the pointer, then the keys as in
// ValueCalcGraph; *x keeps the last x.
int ValueCalcInput(int key, int k, const StatGraphRecord* record, GraphContext* ctx, oneside_bcd* x);
// The graph functions selected for statistics from x, entered going up
// (direction -24: the last one first) or down. 0 when there is none to
// visit; -24 or -25 when the walk leaves them; else a result of
// StatGraphValueCalc.
int ValueCalcFunctions(GraphContext* ctx, int direction, oneside_bcd* x);
// The first entry of the loaded table the value calculation may visit, into
// *index (texts refreshed and checked first): 0, or 1 when there is none.
int FindValueCalcFunction(GraphContext* ctx, int* index);
// From the first entry, the last one the value calculation may visit.
void ValueCalcLastFunction(GraphContext* ctx, int* index);
// The keys on function *index from the context's trace x (work[0]): 42 up
// past the first, 43 down past the last, 0 at a function of another family,
// -2 EXIT (or an error shown), -1 QUIT, 31062 AC, -14 a changed window or
// set-up, -11 the graph-text key, -6 the list-store menu, or a key code.
int ValueCalcFunctionKeys(GraphContext* ctx, int* index);
// The x popup of function index: 0 with *x, -1 QUIT, -2 EXIT. An x outside
// the function's own range is refused with Argument ERROR.
int ValueCalcFunctionInput(int key, GraphContext* ctx, int index, oneside_bcd* x);
