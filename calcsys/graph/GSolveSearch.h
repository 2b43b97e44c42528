// The searches behind G-Solve: a scan along the graph that brackets a
// solution, a safeguarded Newton refinement for roots, intersections and x
// for a given y, a five-point narrowing for maxima and minima, and the
// clean-up that prefers exact and short values (0, values rounded to 6 or 11
// significant digits, integers).
//
// Every search continues from the search position the previous one left, so
// repeated left and right presses walk through the solutions in order. The
// current solution is an error value while there is none yet. Results are 0
// (a new current solution), 21 (nothing before the search bound) or the
// evaluator's error number.
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/graph/GraphSlopes.h"
#include "calcsys/graph/GraphTrace.h"

// What a search answers when it finds nothing.
enum : int {
    kGSolveNotFound = 21,
};

// The end of the search interval in the direction of the key (right: the
// upper end, any other key: the lower end).
void GSolveSearchBound(int code, GraphContext* ctx, const GSolveSelection* selection, int key, oneside_bcd* out);

int GSolveFindCrossing(GraphContext* ctx, const GSolveSelection* selection, int key, const oneside_bcd* target,
                       oneside_bcd* position, oneside_bcd* current, int code);
int GSolveFindExtremum(int code, GraphContext* ctx, const GSolveSelection* selection, int key,
                       oneside_bcd* position, oneside_bcd* current);
int GSolveRefineCrossing(GraphContext* ctx, const GSolveSelection* selection, int key, const oneside_bcd* previous,
                         const oneside_bcd* target, oneside_bcd* current, int code);
// Newton in [lo, hi] from the start in value: 0 with the root in value, 21,
// or an error number.
int GSolveNewton(GraphContext* ctx, const GSolveSelection* selection, const oneside_bcd* lo, const oneside_bcd* hi,
                 oneside_bcd* value, const oneside_bcd* target, int code);
// 1 when |(a - b) / a| < 1E-6; an error value or a zero a gives 0.
int GSolveSameSolution(const oneside_bcd* a, const oneside_bcd* b);
// f at 0: exactly 0 gives 0 (value set to 0), an error value 21, else -1;
// or an evaluation error number.
int GSolveZeroAtOrigin(GraphContext* ctx, const GSolveSelection* selection, const oneside_bcd* target,
                       oneside_bcd* value, int code);
// The value rounded to 6, then 11 significant digits where f is exactly 0
// there: 0 with the rounded value, 21 after an error value other than error
// 29, else -1 with the value unrounded; or an evaluation error number.
int GSolveTryRounded(GraphContext* ctx, const GSolveSelection* selection, const oneside_bcd* target,
                     const oneside_bcd* value, oneside_bcd* rounded, int code);
// k significant digits, halves up: 1 when the result is an error value.
int RoundSignificant(const oneside_bcd* value, oneside_bcd* out, int k);
// d(f1 - f2)/dx of the two graphs of the selection at x.
int IntersectionSlope(oneside_bcd* out, const oneside_bcd* x, GraphContext* ctx, const GSolveSelection* selection);
// dr/dtheta into the record's second value at its parameter.
int PolarSlope(GraphPointRecord* record, GraphContext* ctx, int index, int element);

// What both scans share. The searched quantity f at v: the graph's value (r
// for a polar graph), minus the target for X-CAL, minus the second graph's
// value for an intersection; 0 or an evaluation error number (error values
// that the evaluation keeps are left in out).
int GSolveSearchedValue(GraphContext* ctx, const GSolveSelection* selection, const oneside_bcd* target,
                        const oneside_bcd* v, oneside_bcd* out, int code);
// Whether the search variable runs backwards, and its step (Xdot for the Y=
// family, the T pitch for other graphs, its size where the graph has its own range).
bool GSolveRunsBackwards(const GraphContext* ctx, int index);
void GSolveScanStep(const GraphContext* ctx, int index, oneside_bcd* step);
// start + n * step, each operation cleaned, snapped to 0 against dot.
void GSolveScanPoint(const oneside_bcd* start, int n, const oneside_bcd* step, const oneside_bcd* dot,
                     oneside_bcd* out);
