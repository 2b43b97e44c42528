/*
 * Finds where a function is smallest or largest on an interval by sampling it on ever finer grids.
 * FindExtremum derives the spacing from the interval's width and feeds grid points to a Search,
 * which keeps the best point so far and the error that ended a failed run. Begin has to come
 * before the first Visit, since Visit compares with the value Begin stored. Each later pass is
 * centred on the best point the earlier ones left.
 */
#include "calcsys/numbers/methods/ExtremumSearch.h"

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/methods/MethodFunction.h"
#include "calcsys/numbers/methods/MethodReal.h"
#include "calcsys/numbers/BreakCheck.h"

namespace extremum_search {

using method_cell::Error;
using method_cell::Int;
using method_cell::Whole;

namespace {

constexpr int kRefineReach = 10; // points each side of the centre

class Search {
public:
    Search(const oneside_bcd& a, const oneside_bcd& b, const MethodFunction& function, int maximum)
        : a_(a), b_(b), function_(function), maximum_(maximum != 0)
    {
    }

    // The first value at a; false with the error in failure_.
    bool Begin()
    {
        xBest_ = a_;
        return function_.At(kVariableX, a_, &yBest_) ? true : Stop(yBest_);
    }

    // One trial point (clamped to b): false when the search ends.
    bool Visit(oneside_bcd x)
    {
        if (RealIsLess(&b_, &x) != 0) x = b_;
        oneside_bcd y{};
        if (!function_.At(kVariableX, x, &y, kMethodEvalExactFlags)) return Stop(y);
        // Both comparisons include equality, so a tie moves the best point to the newer trial.
        const int better = maximum_ ? RealIsGreaterEqual(&y, &yBest_) : RealIsLessEqual(&y, &yBest_);
        if (better == -1) return Stop(y);
        if (better == 1) {
            yBest_ = y;
            xBest_ = x;
        }
        if (BreakPressed()) return Stop(Error(kErrBreak));
        return true;
    }

    const oneside_bcd& BestX() const { return xBest_; }
    const oneside_bcd& BestY() const { return yBest_; }
    const oneside_bcd& Failure() const { return failure_; }

private:
    bool Stop(const oneside_bcd& error)
    {
        failure_ = error;
        return false;
    }

    // The ends and the function are held by reference, so the caller's objects must outlive the
    // search.
    const oneside_bcd& a_;
    const oneside_bcd& b_;
    const MethodFunction& function_;
    bool maximum_;
    oneside_bcd xBest_{};
    oneside_bcd yBest_{};
    oneside_bcd failure_{};
};

int FailBoth(const oneside_bcd& error, complex_bcd* xOut, complex_bcd* yOut)
{
    *xOut = Whole(error);
    *yOut = Whole(error);
    return 0;
}

// origin + s i, the product and the sum each rounded as the packed operations round them.
oneside_bcd GridPoint(const MethodReal& origin, const MethodReal& s, int i)
{
    // Multiplying by the index rather than adding s repeatedly keeps rounding errors from building
    // up along the grid.
    return AddPlain(origin, Mul(s, Int(i))).Cell();
}

} // namespace
} // namespace extremum_search

int FindExtremum(const MethodFunction& function, const oneside_bcd* a, const oneside_bcd* b, int n, complex_bcd* xOut,
                 complex_bcd* yOut, int maximum)
{
    oneside_bcd hundred{}, one = method_cell::Int(1);
    RealScalePow10(&one, &hundred, 2);
    const oneside_bcd width = method_cell::SubPlain(*b, *a);
    const oneside_bcd d = method_cell::Div(width, hundred);
    // The step: 10 to the power of d's exponent.
    oneside_bcd s{};
    // For a = 0 and b = 5, d is 0.05 and s becomes 0.01, which gives 500 steps across the
    // interval.
    RealScalePow10(&one, &s, RealExponent(&d));
    if (method_cell::IsError(d) || method_cell::IsError(s))
        return extremum_search::FailBoth(method_cell::Error(kErrMath), xOut, yOut);
    // The extra step takes the last index to b or past it, where Visit clamps to b: with 500
    // steps, index 501 gives 5.01, tried as 5.
    const oneside_bcd points = method_cell::AddPlain(method_cell::Div(width, s), one);
    const int count = ValueToInt(&points);

    extremum_search::Search search(*a, *b, function, maximum);
    if (!search.Begin()) return extremum_search::FailBoth(search.Failure(), xOut, yOut);
    for (int i = 0; i <= count; ++i)
        if (!search.Visit(extremum_search::GridPoint(*a, s, i)))
            return extremum_search::FailBoth(search.Failure(), xOut, yOut);
    const oneside_bcd ten = method_cell::Int(10);
    for (int pass = 2; pass <= n; ++pass) {
        s = method_cell::Div(s, ten);
        // A copy, because Visit may replace the best point while this pass still measures from its
        // centre.
        const oneside_bcd centre = search.BestX();
        const int atA = RealIsEqual(&centre, a), atB = RealIsEqual(&centre, b);
        if (atA == -1 || atB == -1) return extremum_search::FailBoth(method_cell::Error(kErrMath), xOut, yOut);
        // Ten new steps equal one old step: around 2.34 with s = 0.001 the pass covers 2.33 to
        // 2.35. At an end of the interval the outward half is dropped.
        const int lo = atA == 1 ? 0 : -extremum_search::kRefineReach, hi = atB == 1 ? 0 : extremum_search::kRefineReach;
        for (int i = lo; i <= hi; ++i)
            if (!search.Visit(extremum_search::GridPoint(centre, s, i)))
                return extremum_search::FailBoth(search.Failure(), xOut, yOut);
    }
    *xOut = method_cell::Whole(search.BestX());
    *yOut = method_cell::Whole(search.BestY());
    return 1;
}
