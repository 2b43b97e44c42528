// What the statistics graph screen borrows of the graph screen: the graph
// functions selected for statistics drawn over its graphs, and traced.
#pragma once

#include "calcsys/graph/GraphContext.h"

// Draws the functions with the statistics selection as connected lines,
// one after the other: 0, 30 (Condition ERROR) when there is none, or the
// drawing's error.
int DrawStatOverlayGraphs(GraphContext* ctx);
// Traces them from the x in *position (the previous one first for the up
// key) and leaves the x where the trace ended there. -24 (up) or -25 when
// there is none; else the trace's result as the statistics screen reads it.
int TraceFromStatGraph(GraphContext* ctx, int key, oneside_bcd* position);
// The mapping of a trace result: -14 to -27, -11 to -23, -2 to -21, -1 to
// -22, 0 to -30, 42 to -24, 43 to -25, others unchanged.
int StatTraceResultCode(int r);
