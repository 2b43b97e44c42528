/*
 * Finds the next maximum or minimum of a graph on one side of a position. GSolveFindExtremum
 * samples the function every half dot and keeps three neighbouring samples; when the middle one is
 * at least as good as the newest after a rise or a level step, the interval around it is halved
 * repeatedly. The result is then replaced by 0 or a rounded number if the slope there is exactly
 * 0. Comparisons with an error value are false, so a gap in the function cannot pass as an
 * improvement.
 */
#include "calcsys/graph/GSolveSearch.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/KeyQueue.h"

namespace gsolve_extremum {
namespace {

constexpr int kNarrowingPasses = 32;

using Cell = oneside_bcd;

bool IsErr(const Cell& a)
{
    return ValueErrorCode(&a) != 0;
}

bool Equal(const Cell& a, const Cell& b)
{
    return !IsErr(a) && !IsErr(b) && RealIsEqual(&a, &b) != 0;
}

bool Less(const Cell& a, const Cell& b)
{
    return !IsErr(a) && !IsErr(b) && RealIsLess(&a, &b) != 0;
}

Cell Midpoint(const Cell& a, const Cell& b)
{
    Cell sum{};
    DecAdd(&a, &b, &sum);
    RealCleanNoise(&sum, &sum);
    Cell two{};
    IntToValue(2, &two);
    Cell out{};
    DecDivide(&sum, &two, &out);
    RealCleanNoise(&out, &out);
    return out;
}

// maximum only turns the comparison in Better round, so one scan and one narrowing serve both
// searches.
struct Search {
    GraphContext* ctx;
    const GSolveSelection* selection;
    bool maximum;

    // a is better than b: greater for a maximum, less for a minimum.
    bool Better(const Cell& a, const Cell& b) const { return maximum ? Less(b, a) : Less(a, b); }
    int Eval(const Cell& x, Cell* y) const
    {
        return EvalGraphFunction(&x, y, ctx, static_cast<int>(selection->index1),
                                 static_cast<int>(selection->element1));
    }
    // The slope at a tried value: 1 when f exists there and the slope is
    // exactly 0, 0 when not, -1 when f is an error value; or an error number.
    int SlopeIsZero(Cell x, int* error) const
    {
        Cell y{};
        *error = Eval(x, &y);
        if (*error != 0)
            return 0;
        if (IsErr(y))
            return -1;
        const GraphFunctionEntry& e = ctx->table[selection->index1];
        GraphPointRecord r{};
        r.type = static_cast<std::uint16_t>(e.type);
        r.components = e.components;
        r.x = &x;
        r.y = &y;
        *error = GraphPointSlope(&r, ctx, static_cast<int>(selection->index1), static_cast<int>(selection->element1));
        if (*error != 0)
            return 0;
        Cell zero{};
        RealZero(&zero);
        // A slope that is itself an error value counts as not zero, so an extremum at a corner is
        // kept unrounded and not rejected.
        return Equal(r.slope, zero) ? 1 : 0;
    }
};

} // namespace
} // namespace gsolve_extremum

int GSolveFindExtremum(int code, GraphContext* ctx, const GSolveSelection* selection, int key,
                       oneside_bcd* position, oneside_bcd* current)
{
    using gsolve_extremum::Cell;
    using gsolve_extremum::Equal;
    using gsolve_extremum::IsErr;
    using gsolve_extremum::Less;
    using gsolve_extremum::Midpoint;
    const gsolve_extremum::Search s{ctx, selection, code == KEY_CTRL_GSOLVE_MAX};
    ShowBusy();
    BreakEnable();
    const int index = static_cast<int>(selection->index1);
    Cell start = *position;
    // The way through the pixel column and back puts the start on a dot, where a graph's own range
    // need not begin.
    if ((ctx->table[index].type & kGraphOwnRange) != 0) {
        int column = 0;
        WindowToPixelX(&start, &column, &ctx->window, 0);
        PixelToWindowX(&start, column, &ctx->window, 0);
    }
    Cell bound{};
    GSolveSearchBound(code, ctx, selection, key, &bound);
    Cell two{};
    IntToValue(2, &two);
    Cell step{};
    DecDivide(&ctx->window.xdot, &two, &step);
    RealCleanNoise(&step, &step);
    const bool right = key == KEY_CTRL_RIGHT;
    const bool forwards = right != GSolveRunsBackwards(ctx, index);
    const int dn = right ? 1 : -1;
    int n = 0;
    const auto point = [&](int k) {
        Cell x{};
        GSolveScanPoint(&start, k, &step, &ctx->window.xdot, &x);
        return x;
    };
    Cell x0 = point(n);
    Cell y0{};
    if (const int error = s.Eval(x0, &y0); error != 0)
        return error;
    n += dn;
    Cell x1 = point(n);
    Cell y1{};
    if (const int error = s.Eval(x1, &y1); error != 0)
        return error;
    // 1 when b improves on a, 2 when they are equal, 0 when b is worse or either is an error
    // value.
    const auto trendOf = [&](const Cell& a, const Cell& b) { return s.Better(b, a) ? 1 : Equal(a, b) ? 2 : 0; };
    int trend = trendOf(y0, y1);
    for (;;) {
        n += dn;
        const Cell x2 = point(n);
        // Only a point past the bound stops the scan; one exactly on it is still used.
        if (forwards ? Less(bound, x2) : Less(x2, bound)) {
            *position = x1;
            return kGSolveNotFound;
        }
        Cell y2{};
        if (const int error = s.Eval(x2, &y2); error != 0)
            return error;
        bool candidate = false;
        // A triple needs a rise or a level step first. For a maximum the samples 1, 3, 2 give
        // trend 1, and 2 being worse than 3 makes the triple a candidate.
        if (trend < 1)
            trend = trendOf(y1, y2);
        else
            candidate = Equal(y2, y1) || s.Better(y1, y2);
        if (candidate) {
            Cell xm = Midpoint(x0, x1);
            Cell ym{};
            if (const int error = s.Eval(xm, &ym); error != 0)
                return error;
            Cell xr = Midpoint(x1, x2);
            Cell yr{};
            if (const int error = s.Eval(xr, &yr); error != 0)
                return error;
            const bool before = !IsErr(*current) && (right ? Less(x0, *current) : Less(*current, x0));
            // On a level stretch the midpoints equal the outer samples, so a constant function
            // gives no extremum. before drops a triple that starts short of the last solution.
            candidate = !Equal(ym, y0) && !Equal(yr, y2) && !before;
            if (candidate) {
                *position = x1;
                Cell a = x0, b = x1, c = x2;
                Cell ya = y0, yb = y1, yc = y2;
                bool valid = true;
                // Each pass halves the interval a..c, which starts one dot wide: with xdot = 0.1,
                // 32 passes leave about 2.3e-11.
                for (int pass = 0; pass < gsolve_extremum::kNarrowingPasses && valid; ++pass) {
                    if (s.Better(yr, yb)) {
                        a = b, ya = yb, b = xr, yb = yr;
                    } else if (s.Better(ym, yb)) {
                        c = b, yc = yb, b = xm, yb = ym;
                    } else {
                        // Neither midpoint beats b, so b stays and both ends move in.
                        a = xm, ya = ym, c = xr, yc = yr;
                    }
                    xm = Midpoint(a, b);
                    xr = Midpoint(b, c);
                    if (const int error = s.Eval(xm, &ym); error != 0)
                        return error;
                    if (const int error = s.Eval(xr, &yr); error != 0)
                        return error;
                    // An error value next to b gives up this triple, and the scan goes on.
                    valid = !IsErr(ym) && !IsErr(yr);
                }
                if (valid) {
                    // The clean-up: 0, then 6 and 11 significant digits where the slope is exactly 0.
                    Cell tries[3]{};
                    int count = 0;
                    Cell size{};
                    RealAbs(&b, &size);
                    Cell one{};
                    RealOne(&one);
                    Cell cutOff{};
                    RealScalePow10(&one, &cutOff, -13);
                    if (Less(size, cutOff))
                        RealZero(&tries[count++]);
                    if (RoundSignificant(&b, &tries[count], 6) == 0)
                        ++count;
                    // If the six-digit form failed, count did not move and this form takes over
                    // its slot.
                    const bool roundedAll = RoundSignificant(&b, &tries[count], 11) == 0;
                    if (roundedAll)
                        ++count;
                    bool slide = false;
                    for (int i = 0; i < count && !slide; ++i) {
                        int error = 0;
                        const int zero = s.SlopeIsZero(tries[i], &error);
                        if (error != 0)
                            return error;
                        if (zero == 1) {
                            *current = tries[i];
                            return 0;
                        }
                        // The function has no value at the tried number, so the extremum is given
                        // up and the scan continues.
                        slide = zero < 0;
                    }
                    // No try had a slope of exactly 0, so the narrowed b itself is the solution.
                    if (!slide) {
                        *current = b;
                        return 0;
                    }
                }
            }
        }
        // Moving the samples along leaves one new scan point to evaluate per round.
        x0 = x1, y0 = y1;
        x1 = x2, y1 = y2;
    }
}
