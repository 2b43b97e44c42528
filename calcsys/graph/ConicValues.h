// The closed-form values of the conic analysis: focus, axis of symmetry,
// directrix, vertex, latus-rectum length, eccentricity, intercepts, centre and
// radius of the conic whose coefficients the conics application keeps in the
// letter variables A, B, C, D, H, K and R.
#pragma once

#include "calcsys/numbers/ValueCell.h"

enum class ConicResultKind { Point, LineX, LineY, Number, None, MathError, Asymptotes };

// A computed result: a point (x, y) with the solution count (0 for a single
// solution, else 2 or 4), a line X = x or Y = x, or a number x stored in the
// letter variable `letter` ('L', 'E' or 'R').
struct ConicResult {
    ConicResultKind kind;
    int count;
    oneside_bcd x;
    oneside_bcd y;
    unsigned letter;
};

// p = 1/(4A), s = -B/(2A), q = -B^2/(4A), ce = sqrt|A^2 - B^2|, ch =
// sqrt(A^2 + B^2), each from the letter variables A and B; each returns out.
oneside_bcd* ConicQuarterInverse(oneside_bcd* out);
oneside_bcd* ConicAxisOffset(oneside_bcd* out);
oneside_bcd* ConicVertexShift(oneside_bcd* out);
oneside_bcd* ConicEllipseFocalDistance(oneside_bcd* out);
oneside_bcd* ConicHyperbolaFocalDistance(oneside_bcd* out);

// The result of a command for a conic type (1-9) and a solution index
// (1..count; ignored for a single solution). An error value among the
// results, or an eccentricity of exactly 1 (ellipse) or at most 1
// (hyperbola), gives MathError; a quadratic without a real root gives None;
// ASYMPTOTES gives Asymptotes (the lines are drawn, not computed).
ConicResult ConicComputeResult(int command, int type, int index);
