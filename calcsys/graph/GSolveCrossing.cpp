/*
 * Finds the next zero, target crossing or intersection of a graph on one side of a position.
 * GSolveFindCrossing walks the graph in scan steps and watches the sign of GSolveSearchedValue,
 * the quantity to be brought to zero. A step that looks promising goes to GSolveRefineCrossing,
 * which runs GSolveNewton from up to three starts, and CleanUp replaces the result by a simpler
 * number where that is an exact zero. Failure has two forms that must stay apart: a non-zero
 * return other than kGSolveNotFound ends the search, while an error value in a cell says that
 * there is no value at that point.
 */
#include "calcsys/graph/GSolveSearch.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/KeyQueue.h"

#include <initializer_list>
#include <utility>

namespace gsolve_crossing {
namespace {
// Each pass of the main loop in GSolveNewton uses up one of these, including the passes spent on
// halving or damping.
constexpr int kNewtonSteps = 100;
// Nine halvings leave about 1/512 of the refused step.
constexpr int kHalvings = 9;
constexpr int kHalvingEpisodes = 9;
constexpr int kDampings = 30;
constexpr int kDampingEpisodes = 50;
constexpr int kHalvingDigits = 5;

using Cell = oneside_bcd;

bool IsErr(const Cell& a)
{
    return ValueErrorCode(&a) != 0;
}

Cell Zero()
{
    Cell c{};
    return *RealZero(&c);
}

// A value written as mantissa times a power of ten.
Cell Pow10(int e)
{
    Cell one{};
    RealOne(&one);
    Cell out{};
    RealScalePow10(&one, &out, e);
    return out;
}

bool IsZero(const Cell& a)
{
    const Cell z = Zero();
    return !IsErr(a) && RealIsEqual(&a, &z) != 0;
}

using real_cell::Clean;

// f(a, b) noise-cleaned; an error operand is the result itself (a's first).
Cell Op(real_cell::Binary f, const Cell& a, const Cell& b)
{
    // Passing the error on unchanged lets a chain of operations be tested once at its end, with
    // the first error's code still in the cell.
    if (IsErr(a))
        return a;
    if (IsErr(b))
        return b;
    return real_cell::Cleaned(f, a, b);
}

Cell Add(const Cell& a, const Cell& b) { return Op(DecAdd, a, b); }
Cell Sub(const Cell& a, const Cell& b) { return Op(DecSubtract, a, b); }
Cell Mul(const Cell& a, const Cell& b) { return Op(DecMultiply, a, b); }

// A zero divisor gives Ma ERROR.
Cell Div(const Cell& a, const Cell& b)
{
    // The test of a comes first so that an error dividend keeps its own code instead of turning
    // into Ma ERROR.
    if (!IsErr(a) && IsZero(b)) {
        Cell out{};
        return *MakeErrorValue(kErrMath, &out);
    }
    return Op(DecDivide, a, b);
}

Cell Abs(const Cell& a)
{
    if (IsErr(a))
        return a;
    Cell out{};
    RealAbs(&a, &out);
    return out;
}

// The cast limits n to -32768..32767. GSolveScanPoint sends its step count through here, so a scan
// has to stay within that many steps of its start.
Cell Int(int n)
{
    Cell c{};
    return *IntToValue(static_cast<std::int16_t>(n), &c);
}

// a < b; nullopt-like -1 when either is an error value.
int Less(const Cell& a, const Cell& b)
{
    // Callers compare the result with a number, because -1 used as a condition would count as
    // true.
    if (IsErr(a) || IsErr(b))
        return -1;
    return RealIsLess(&a, &b) != 0 ? 1 : 0;
}

// x lies beyond the current solution in the search direction; with no
// current solution every point does.
bool Beyond(const Cell& x, const Cell& current, bool forwards)
{
    if (IsErr(current))
        return true;
    return (forwards ? Less(current, x) : Less(x, current)) == 1;
}

bool Qualifies(const Cell& x, const Cell& current, bool forwards)
{
    // The second test refuses a root that passed current by rounding alone: with current 2, x =
    // 2.000001 differs by 5e-7 of it and is taken as the same solution.
    return Beyond(x, current, forwards) && GSolveSameSolution(&current, &x) == 0;
}

// Sign class: 1 negative, 0 zero or positive, -1 error value.
int SignClass(const Cell& f)
{
    // With a class of its own, a step into or out of a gap in the function looks like a sign
    // change and is refined, while two neighbouring error values count as no change.
    if (IsErr(f))
        return -1;
    const Cell z = Zero();
    return RealIsLess(&f, &z) != 0 ? 1 : 0;
}

bool Near(const Cell& f, const Cell& eps)
{
    if (IsErr(f))
        return false;
    Cell minus{};
    RealNegate(&eps, &minus);
    return RealIsLessEqual(&f, &eps) != 0 && RealIsGreaterEqual(&f, &minus) != 0;
}

int Index(const GSolveSelection* s)
{
    return static_cast<int>(s->index1);
}

int Element(const GSolveSelection* s)
{
    return static_cast<int>(s->element1);
}

bool IsCurve(const GraphContext* ctx, const GSolveSelection* s)
{
    return (ctx->table[Index(s)].type & kGraphCurve) != 0;
}

// True when the searched variable grows in the key's direction; on a graph that runs backwards the
// two directions are exchanged.
bool Forwards(const GraphContext* ctx, const GSolveSelection* s, int key)
{
    return (key == KEY_CTRL_RIGHT) != GSolveRunsBackwards(ctx, Index(s));
}

// The slope of f at x with its value fx: dY/dX for the Y= family, the
// difference quotient of both graphs for an intersection, dr/dtheta for a
// polar graph. The slope cell is an error value where there is none.
int SlopeAt(GraphContext* ctx, const GSolveSelection* s, Cell x, Cell fx, Cell* slope, int code)
{
    if (code == KEY_CTRL_GSOLVE_ISECT)
        return IntersectionSlope(slope, &x, ctx, s);
    const GraphFunctionEntry& e = ctx->table[Index(s)];
    GraphPointRecord r{};
    r.type = static_cast<std::uint16_t>(e.type);
    r.components = e.components;
    Cell value = fx;
    if (IsCurve(ctx, s)) {
        // The graph's own r, not r minus the target.
        if (const int error = EvalPolarRadius(&x, &value, ctx, Index(s), Element(s)); error != 0)
            return error;
        r.parameter = &x;
        r.value = &value;
        const int result = PolarSlope(&r, ctx, Index(s), Element(s));
        *slope = r.second;
        return result;
    }
    // fx may have the target subtracted, so the graph's own y is evaluated again for the record.
    if (const int error = EvalGraphFunction(&x, &value, ctx, Index(s), Element(s)); error != 0)
        return error;
    r.x = &x;
    r.y = &value;
    const int result = GraphPointSlope(&r, ctx, Index(s), Element(s));
    *slope = r.slope;
    return result;
}

// The clean-up of a Newton result x with its quality: 0 at the origin, the
// rounded forms, and the integer fall-back.
int CleanUp(GraphContext* ctx, const GSolveSelection* s, const Cell& lo, const Cell& hi, Cell x, int quality,
            const Cell& tiny, const Cell* target, Cell* value, int code)
{
    // A positive quality lets x be accepted as it stands. A start of -2 becomes positive through a
    // zero at the origin (-2 + 3 = 1) or a rounded form (-2 + 6 = 4); with neither, only the
    // integer fall-back is left.
    bool fallBack = false;
    if (Less(Abs(x), tiny) == 1) {
        Cell z{};
        const int r = GSolveZeroAtOrigin(ctx, s, target, &z, code);
        if (r == 0) {
            quality += 3;
            x = z;
        } else if (r == kGSolveNotFound) {
            // The function has an error value at 0 itself, so the rounded forms are skipped,
            // whatever the quality.
            fallBack = true;
        } else if (r > 0) {
            return r;
        }
    }
    if (!fallBack) {
        Cell rounded{};
        const int r = GSolveTryRounded(ctx, s, target, &x, &rounded, code);
        if (r == 0) {
            quality += 6;
            x = rounded;
        } else if (r == kGSolveNotFound) {
            fallBack = true;
        } else if (r > 0) {
            return r;
        }
    }
    if (!fallBack && quality > 0) {
        // Less gives -1 for an error value, so this refuses one as well as an x that the clean-up
        // moved out of lo..hi.
        if (Less(x, lo) == 0 && Less(hi, x) == 0) {
            *value = x;
            return 0;
        }
        return kGSolveNotFound;
    }
    // The nearest integer is tried as Intg(x + 0.5): 2.7 gives 3.2 and then 3. It counts only if
    // it is an exact zero inside lo..hi.
    const Cell five = Int(5);
    Cell half{};
    RealScalePow10(&five, &half, -1);
    const Cell sum = Add(x, half);
    if (IsErr(sum))
        return kGSolveNotFound;
    Cell whole{};
    RealIntg(&sum, &whole);
    Cell f{};
    if (const int error = GSolveSearchedValue(ctx, s, target, &whole, &f, code); error != 0)
        return error;
    if (IsZero(f) && Less(whole, lo) == 0 && Less(hi, whole) == 0) {
        *value = whole;
        return 0;
    }
    return kGSolveNotFound;
}

} // namespace
} // namespace gsolve_crossing

// A negative T pitch makes rising step counts lead to smaller parameters, which is why its sign
// decides for graphs outside the Y= family.
bool GSolveRunsBackwards(const GraphContext* ctx, int index)
{
    if ((ctx->table[index].type & kGraphCurve) == 0)
        return (ctx->arrangement & 0x01) != 0;
    const oneside_bcd zero = gsolve_crossing::Zero();
    return RealIsLess(&ctx->window.tpitch, &zero) != 0;
}

// The key's direction is not part of the step: GSolveFindCrossing puts it into the count n,
// GSolveRefineCrossing negates the step. A graph with its own range gets the T pitch without its
// sign.
void GSolveScanStep(const GraphContext* ctx, int index, oneside_bcd* step)
{
    const GraphFunctionEntry& e = ctx->table[index];
    if ((e.type & kGraphCurve) == 0) {
        *step = ctx->window.xdot;
        return;
    }
    *step = ctx->window.tpitch;
    if ((e.type & kGraphOwnRange) != 0)
        RealAbs(&ctx->window.tpitch, step);
}

// Each point is computed from start and not from the point before it, so rounding does not build
// up over a long scan.
void GSolveScanPoint(const oneside_bcd* start, int n, const oneside_bcd* step, const oneside_bcd* dot,
                     oneside_bcd* out)
{
    using namespace gsolve_crossing;
    *out = Add(*start, Mul(Int(n), *step));
    SnapNearZero(out, dot);
}

// The function whose zero is searched: with a graph value of 5 and an X-CAL target of 3 it is 2.
// target is read for X-CAL only. A return of 0 can still leave an error value in *out, so callers
// have to look at both.
int GSolveSearchedValue(GraphContext* ctx, const GSolveSelection* selection, const oneside_bcd* target,
                        const oneside_bcd* v, oneside_bcd* out, int code)
{
    using namespace gsolve_crossing;
    const int index = Index(selection);
    const int element = Element(selection);
    int error = IsCurve(ctx, selection) ? EvalPolarRadius(v, out, ctx, index, element)
                                        : EvalGraphFunction(v, out, ctx, index, element);
    if (error != 0)
        return error;
    if (code == KEY_CTRL_GSOLVE_X_CAL) {
        *out = Sub(*out, *target);
    } else if (code == KEY_CTRL_GSOLVE_ISECT) {
        Cell second{};
        error = EvalGraphFunction(v, &second, ctx, static_cast<int>(selection->index2),
                                  static_cast<int>(selection->element2));
        if (error != 0)
            return error;
        *out = Sub(*out, second);
    }
    return 0;
}

// The difference is measured relative to a, so a = 0 cannot be compared and counts as different.
// Qualifies still refuses a second 0, since Beyond wants x strictly past current.
int GSolveSameSolution(const oneside_bcd* a, const oneside_bcd* b)
{
    using namespace gsolve_crossing;
    if (IsErr(*a) || IsErr(*b) || IsZero(*a))
        return 0;
    const Cell q = Abs(Div(Sub(*a, *b), *a));
    return Less(q, Pow10(-6)) == 1 ? 1 : 0;
}

// A result of 1 means that *out holds an error value and no rounded number, so the result has to
// be tested before *out is used.
int RoundSignificant(const oneside_bcd* value, oneside_bcd* out, int k)
{
    if (ValueErrorCode(value) != 0) {
        *out = *value;
        return 1;
    }
    RealRoundDigits(value, out, k + 1);
    return ValueErrorCode(out) != 0 ? 1 : 0;
}

// Returns 0 when f(0) is zero, -1 when it is some other number, kGSolveNotFound when it is an
// error value, else the evaluation's error number. *value is written only in the first case.
int GSolveZeroAtOrigin(GraphContext* ctx, const GSolveSelection* selection, const oneside_bcd* target,
                       oneside_bcd* value, int code)
{
    using namespace gsolve_crossing;
    const Cell zero = Zero();
    Cell f{};
    if (const int error = GSolveSearchedValue(ctx, selection, target, &zero, &f, code); error != 0)
        return error;
    if (IsZero(f)) {
        *value = zero;
        return 0;
    }
    return IsErr(f) ? kGSolveNotFound : -1;
}

int GSolveTryRounded(GraphContext* ctx, const GSolveSelection* selection, const oneside_bcd* target,
                     const oneside_bcd* value, oneside_bcd* rounded, int code)
{
    using namespace gsolve_crossing;
    // The shorter form goes first: 1.99999999998 becomes 2 and is taken if f is exactly zero
    // there. Eleven digits then serve roots such as 1.2345678, which six digits would spoil.
    for (const int digits : {6, 11}) {
        Cell r{};
        if (RoundSignificant(value, &r, digits) != 0)
            break;
        Cell f{};
        if (const int error = GSolveSearchedValue(ctx, selection, target, &r, &f, code); error != 0)
            return error;
        if (IsZero(f)) {
            *rounded = r;
            return 0;
        }
        // Error value 29 lets the next form be tried; with another one the attempts stop and
        // CleanUp turns to its integer fall-back.
        if (IsErr(f) && ValueErrorCode(&f) != 29)
            return kGSolveNotFound;
    }
    *rounded = *value;
    return -1;
}

// Central difference (d(x + h) - d(x - h)) / 2h of the distance d between the graphs. For d = x *
// x - 4 at x = 2 with h = 0.001 this is (0.004001 + 0.003999) / 0.002 = 4.
int IntersectionSlope(oneside_bcd* out, const oneside_bcd* x, GraphContext* ctx, const GSolveSelection* selection)
{
    using namespace gsolve_crossing;
    complex_bcd savedY{};
    AlphaGet(kLetterY, &savedY);
    Cell v = *x;
    Cell h{};
    int error = IsErr(v) ? static_cast<int>(ValueErrorCode(&v)) : DerivativeStep(&v, &h);
    Cell d[2]{};
    const Cell points[2] = {Add(v, h), Sub(v, h)};
    // Only fills the parameter, since the target is not read for an intersection.
    const Cell zero = Zero();
    for (int i = 0; i < 2 && error == 0; ++i) {
        error = GSolveSearchedValue(ctx, selection, &zero, &points[i], &d[i], KEY_CTRL_GSOLVE_ISECT);
        if (error == 0 && IsErr(d[i]))
            error = static_cast<int>(ValueErrorCode(&d[i]));
    }
    if (error == 0)
        *out = Div(Sub(d[0], d[1]), Add(h, h));
    else
        MakeErrorValue(static_cast<unsigned>(error), out);
    // Both letters are set after a failure too, so that X is the point itself and not x + h or x -
    // h, and Y is what it was on entry.
    StoreLetter(kLetterX, x);
    StoreLetter(kLetterY, &savedY.re);
    // These three errors only mean that there is no slope here. *out already carries them as an
    // error value, and returning 0 lets the Newton search decide what to do.
    return error == kErrMath || error == kErrNonReal || error == kErrTimeOut ? 0 : error;
}

// The same central difference as in IntersectionSlope, taken on r over the parameter.
// record->parameter must be set; record->value may be null, and then R is not written back.
int PolarSlope(GraphPointRecord* record, GraphContext* ctx, int index, int element)
{
    using namespace gsolve_crossing;
    Cell v = *record->parameter;
    Cell h{};
    int error = IsErr(v) ? static_cast<int>(ValueErrorCode(&v)) : DerivativeStep(&v, &h);
    Cell r[2]{};
    const Cell points[2] = {Add(v, h), Sub(v, h)};
    for (int i = 0; i < 2 && error == 0; ++i) {
        error = EvalPolarRadius(&points[i], &r[i], ctx, index, element);
        if (error == 0 && IsErr(r[i]))
            error = static_cast<int>(ValueErrorCode(&r[i]));
    }
    if (error == 0)
        record->second = Div(Sub(r[0], r[1]), Add(h, h));
    else
        MakeErrorValue(static_cast<unsigned>(error), &record->second);
    StoreLetter(kLetterTheta, record->parameter);
    if (record->value != nullptr)
        StoreLetter(kLetterR, record->value);
    return error == kErrMath || error == kErrNonReal || error == kErrTimeOut ? 0 : error;
}

// *value is the start on entry and is written only when CleanUp succeeds. A Newton point outside
// lo..hi gives kGSolveNotFound and is not clamped, so that GSolveRefineCrossing goes on to its
// next start.
int GSolveNewton(GraphContext* ctx, const GSolveSelection* selection, const oneside_bcd* lo, const oneside_bcd* hi,
                 oneside_bcd* value, const oneside_bcd* target, int code)
{
    using namespace gsolve_crossing;
    const GSolveSelection* s = selection;
    Cell stepCell{};
    GSolveScanStep(ctx, Index(s), &stepCell);
    Cell tiny{};
    // Without a derivative step the limit becomes 0, which switches off both tests for closeness
    // to the origin, as no absolute value is less than 0.
    if (DerivativeStep(&stepCell, &tiny) != 0)
        tiny = Zero();
    const auto f = [&](const Cell& x, Cell* out) { return GSolveSearchedValue(ctx, s, target, &x, out, code); };
    const auto finish = [&](const Cell& x, int quality) {
        return CleanUp(ctx, s, *lo, *hi, x, quality, tiny, target, value, code);
    };

    Cell x0 = *value;
    Cell f0{};
    Cell d0{};
    int halvingEpisodes = 0;
    int dampingEpisodes = 0;
    bool restart = true;
    for (int stepCount = 0; stepCount < kNewtonSteps; ++stepCount) {
        if (restart) {
            restart = false;
            if (const int error = f(x0, &f0); error != 0)
                return error;
            if (const int error = SlopeAt(ctx, s, x0, f0, &d0, code); error != 0)
                return error;
            if (IsZero(f0))
                return finish(x0, 1);
        }
        // A zero slope or an error slope makes x1 an error value. The halving test leaves such an
        // x1 to the range test, which finishes with x0.
        Cell x1 = Sub(x0, Div(f0, d0));
        Cell f1{};
        if (const int error = f(x1, &f1); error != 0)
            return error;
        Cell d1{};
        bool slopeKnown = false;
        if (!IsErr(f1)) {
            if (const int error = SlopeAt(ctx, s, x1, f1, &d1, code); error != 0)
                return error;
            slopeKnown = true;
        }
        // The step landed where f has no value, or where the slope is error value 29. The point is
        // drawn back towards x0 by halves until f exists: from x0 = 1 and x1 = 5 the tries are 3,
        // 2, 1.5 and so on.
        if ((IsErr(f1) && !IsErr(x1)) || (slopeKnown && ValueErrorCode(&d1) == 29)) {
            if (++halvingEpisodes > kHalvingEpisodes)
                return finish(x0, -2);
            bool found = false;
            for (int i = 0; i < kHalvings && !found; ++i) {
                const Cell mid = Div(Add(x1, x0), Int(2));
                if (RoundSignificant(&mid, &x1, kHalvingDigits) != 0)
                    x1 = mid;
                if (const int error = f(x1, &f1); error != 0)
                    return error;
                found = !IsErr(f1);
            }
            if (!found)
                return finish(x0, -2);
            x0 = x1;
            // f0 and d0 still belong to the old x0, so both have to be computed again before the
            // next step.
            restart = true;
            continue;
        }
        const int below = Less(x1, *lo);
        const int above = Less(*hi, x1);
        if (below < 0 || above < 0)
            return finish(x0, -1);
        if (below == 1 || above == 1)
            return kGSolveNotFound;
        if (IsZero(f1))
            return finish(x1, 1);
        const Cell base = IsZero(x0) ? Pow10(-15) : x0;
        if (Less(Abs(Div(Sub(x1, x0), base)), Pow10(-12)) == 1)
            return finish(x1, 2);
        // A step that does not reduce |f| is cut to a third at a time: from x0 = 1 and x1 = 4 the
        // tries are 2, then 1.333. A slope that changed its sign class ends the search at x0
        // instead.
        if (Less(Abs(f1), Abs(f0)) != 1) {
            if (IsErr(d1) || SignClass(d0) != SignClass(d1) || dampingEpisodes >= kDampingEpisodes)
                return finish(x0, -2);
            ++dampingEpisodes;
            bool found = false;
            for (int i = 0; i < kDampings && !found; ++i) {
                x1 = Add(x0, Div(Sub(x1, x0), Int(3)));
                if (const int error = f(x1, &f1); error != 0)
                    return error;
                found = Less(Abs(f1), Abs(f0)) == 1;
            }
            if (!found)
                return finish(x0, -2);
            x0 = x1;
            restart = true;
            continue;
        }
        // On the way to a root at 0 the relative change may stay large, so 0 itself is tried. If
        // it is no zero, the iteration goes on.
        if (Less(Abs(x1), tiny) == 1) {
            Cell z{};
            const int r = GSolveZeroAtOrigin(ctx, s, target, &z, code);
            if (r == 0)
                return finish(z, 3);
            if (r > 0 && r != kGSolveNotFound)
                return r;
        }
        x0 = x1;
        f0 = f1;
        d0 = d1;
    }
    // Running out of steps still offers x0, with a quality that CleanUp can accept inside lo..hi.
    return finish(x0, 1);
}

// Searches the one step that begins at previous. *current is the last solution on entry and the
// new one after a return of 0; otherwise it is left as it was.
int GSolveRefineCrossing(GraphContext* ctx, const GSolveSelection* selection, int key, const oneside_bcd* previous,
                         const oneside_bcd* target, oneside_bcd* current, int code)
{
    using namespace gsolve_crossing;
    Cell step{};
    GSolveScanStep(ctx, Index(selection), &step);
    if (key != KEY_CTRL_RIGHT)
        RealNegate(&step, &step);
    const bool forwards = Forwards(ctx, selection, key);
    const Cell far = Add(*previous, step);
    // From one start Newton may leave the step or end at the solution already known, so the middle
    // and the far end get their turn.
    const Cell starts[3] = {*previous, Add(*previous, Div(step, Int(2))), far};
    Cell lo = *previous;
    Cell hi = far;
    // To the left, previous = 1 and a step of 0.1 give far = 0.9; the swap keeps lo <= hi for the
    // range tests.
    if (Less(hi, lo) == 1)
        std::swap(lo, hi);
    for (const Cell& start : starts) {
        Cell root = start;
        const int r = GSolveNewton(ctx, selection, &lo, &hi, &root, target, code);
        if (r == kGSolveNotFound)
            continue;
        if (r != 0)
            return r;
        if (Qualifies(root, *current, forwards)) {
            *current = root;
            return 0;
        }
    }
    return kGSolveNotFound;
}

int GSolveFindCrossing(GraphContext* ctx, const GSolveSelection* selection, int key, const oneside_bcd* target,
                       oneside_bcd* position, oneside_bcd* current, int code)
{
    using namespace gsolve_crossing;
    ShowBusy();
    BreakEnable();
    const Cell start = *position;
    Cell bound{};
    GSolveSearchBound(code, ctx, selection, key, &bound);
    const bool forwards = Forwards(ctx, selection, key);
    // a lies before b in the search direction: 1, 0, or -1 for an error value.
    const auto before = [&](const Cell& a, const Cell& b) { return forwards ? Less(a, b) : Less(b, a); };
    if (code == KEY_CTRL_GSOLVE_ISECT && before(bound, start) == 1)
        return kGSolveNotFound;
    Cell step{};
    GSolveScanStep(ctx, Index(selection), &step);
    // Half a dot, or half the T pitch, counts as near zero. This catches a graph that touches the
    // axis without a sign change, such as (x - 1)^2 around x = 1.
    Cell eps{};
    if (IsCurve(ctx, selection))
        eps = Div(Abs(ctx->window.tpitch), Int(2));
    else
        eps = Div(ctx->window.ydot, Int(2));
    const bool right = key == KEY_CTRL_RIGHT;
    // A search to the left begins one step to the right of start, so that the step in which a
    // search to the right stopped is covered again.
    int n = right ? 0 : 1;
    const int dn = right ? 1 : -1;
    Cell x{};
    GSolveScanPoint(&start, n, &step, &step, &x);
    Cell f{};
    if (const int error = GSolveSearchedValue(ctx, selection, target, &x, &f, code); error != 0)
        return error;
    if (IsZero(f) && Qualifies(x, *current, forwards)) {
        *current = x;
        return 0;
    }
    int sign = SignClass(f);
    bool atBound = false;
    for (;;) {
        const Cell px = x;
        const Cell pf = f;
        const int psign = sign;
        n += dn;
        GSolveScanPoint(&start, n, &step, &step, &x);
        const int inside = before(x, bound);
        if (inside < 0) {
            *position = px;
            return kGSolveNotFound;
        }
        if (inside == 0) {
            // The first point at or past the bound is replaced by the bound, so a last partial
            // step is still searched: from 0 with step 0.1 and bound 0.25 the scan visits 0.1, 0.2
            // and 0.25, and the next round ends it.
            if (atBound) {
                *position = bound;
                return kGSolveNotFound;
            }
            atBound = true;
            x = bound;
        }
        if (const int error = GSolveSearchedValue(ctx, selection, target, &x, &f, code); error != 0)
            return error;
        if (IsZero(f) && Qualifies(x, *current, forwards)) {
            // The next search to the right starts from px again, so a second root in the same step
            // is not missed; Qualifies keeps the known one out.
            if (right)
                *position = px;
            *current = x;
            return 0;
        }
        sign = SignClass(f);
        if (sign == psign && !Near(f, eps) && !Near(pf, eps))
            continue;
        const Cell old = *current;
        const int r = GSolveRefineCrossing(ctx, selection, key, &px, target, current, code);
        if (r == kGSolveNotFound)
            continue;
        // The refinement covers a full step even where the bound cut it short: from 0.2 it looks
        // as far as 0.3 with the bound at 0.25. A root out there is dropped and the old solution
        // put back.
        if (r == 0 && Beyond(*current, bound, forwards)) {
            *current = old;
            continue;
        }
        if (right)
            *position = px;
        return r;
    }
}
