// The conic analysis of the conics application's graph screen: the command
// codes 30248-30258 compute a point, a line, a number or the asymptotes of
// the drawn conic in closed form (ConicValues.h) and show it on the graph.
#pragma once

#include "calcsys/graph/GraphContext.h"

// Runs a command on the conic whose type is the function number of the
// table's first entry: -1 QUIT, -2 EXIT or an error shown, -6 the list-store
// menu came up, -11 key 30039 or an asymptote drawing error, -13 AC, -14 the
// V-Window or SET UP screen reported a change; else a key code below 30000 or
// above 30199 to pass on.
int ConicAnalysisMain(int code, GraphContext* ctx);
// Draws the two asymptotes of a hyperbola (types 8 and 9) in the Sketch Line
// style: 0, or -11 after a drawing error (shown, the kept graph dropped).
int ConicDrawAsymptotes(GraphContext* ctx);
