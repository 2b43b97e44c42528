// F critical values for the two-sided F-test graph: the F values whose upper
// tail areas are p/2 and 1 - p/2, so that the graph can shade the tail on the
// other side of the test's F. Up to 30 degrees of freedom the exact finite
// series of the F tail is inverted by bisection; above, a closed form built on
// a polynomial of the normal quantile places the value. Every routine returns
// 0, 1 (Break) or 3 (Ma ERROR).
#pragma once

#include "calcsys/numbers/ValueCell.h"

// The working record of the critical-value routines. The closed form reuses
// x, a, b, t and P for its own quantities (a, b, 1 - a, 1 - b and z).
struct FCriticalWork {
    oneside_bcd x;   // the beta variable ν2 / (ν2 + ν1·F) being tried
    oneside_bcd a;   // series index of the first degrees of freedom
    oneside_bcd b;   // series index of the second
    oneside_bcd t;   // running term
    oneside_bcd P;   // running upper-tail probability
    oneside_bcd nu1; // first degrees of freedom
    oneside_bcd nu2; // second degrees of freedom
    oneside_bcd q;   // wanted upper-tail probability
    oneside_bcd F;   // result
    oneside_bcd s;   // √(1 - x)
    oneside_bcd lo;  // bisection bounds and midpoint
    oneside_bcd hi;
    oneside_bcd mid;
};

// n1 - 1 and n2 - 1 degrees of freedom; bounds[0] gets the smaller and
// bounds[1] the larger of the F values with upper tails p/2 and 1 - p/2. The
// Break check is switched on first.
int FOtherTailBounds(const oneside_bcd* n1, const oneside_bcd* n2, const oneside_bcd* p, oneside_bcd bounds[2]);
// work->F = the F whose upper tail under (nu1, nu2) is q: 0 for q = 1, 1E99
// for q at or below 1E-15.
int FUpperCritical(FCriticalWork* work);
// work->P = the upper tail at the beta variable work->x (0 or 1).
int FTailSeries(FCriticalWork* work);
// The closed form for large degrees of freedom.
int FApproxCritical(FCriticalWork* work);
// work->P = z with upper normal tail q (a polynomial in -ln(4q(1 - q))).
int NormalUpperQuantile(FCriticalWork* work);
// 2 for an even nu, 1 for an odd one: 2·Intg(nu/2) - nu + 2.
void FSeriesStart(const oneside_bcd* nu, oneside_bcd* out);
// work->F = (1/x - 1)·(ν2/ν1).
int BetaToF(FCriticalWork* work, const oneside_bcd* x);
