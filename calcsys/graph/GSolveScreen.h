// G-Solve: the graph screen's analysis commands 30240-30247 (root, maximum,
// minimum, y-intercept, intersection, y for x, x for y, integral). The user
// picks the graph, the first search runs, the solution is shown with the
// graph pointer and its read-outs, and the left and right keys step from
// solution to solution until a key leaves.
#pragma once

#include "calcsys/memory/TokenStream.h"
#include "calcsys/graph/GSolveSearch.h"

// A result of the graph screen's key loop: -1 QUIT, -2 EXIT (or a value
// prompt left), -6 the list-store menu came up, -11 after an error box or
// key 30039, -13 AC, -14 SET UP or V-Window changed, 365 the paste key in
// the graph application on a single screen, a key this loop does not
// handle, or the graph selection's own non-zero result.
int GSolveMain(int code, GraphContext* ctx);
// The read-outs of a solution: the graph's label with Graph Func on, the
// coordinates with Coord on (commands 30240-30246), the command's label.
void GSolveShowResult(GraphContext* ctx, int code, const GSolveSelection* selection, const GraphPointRecord* record);
// The integral of the text at the read position from lower to upper: 0 with
// the value in out (the graph screen and the read-out shown), or the error
// number after the kept graph was dropped (Syntax ERROR without a text).
int GSolveIntegral(GraphContext* ctx, const oneside_bcd* lower, const oneside_bcd* upper,
                   const oneside_bcd* tolerance, const TokByte* text, oneside_bcd* out);
// "LOWER=", "UPPER=" and the integral read-out on lines 7 and 8.
void GSolveShowIntegral(GraphContext* ctx, const oneside_bcd* lower, const oneside_bcd* upper,
                        const oneside_bcd* value);
