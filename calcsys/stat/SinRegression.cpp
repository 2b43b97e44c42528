// The sinusoidal fit: sorted copies of the data, the three starts (crossings
// of the mean, crossings with hysteresis, a scan of frequencies), the
// bracket stepping with its repeat test, Brent's root of g and the amplitude
// and phase from the linear fit at the final frequency.
#include "calcsys/stat/SinRegression.h"

#include "calcsys/eval/EvalErrors.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/HeapSorts.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/LeastSquaresFits.h"

#include <cstring>
#include <initializer_list>

namespace sin_regression {
namespace {

using dist_cell_math::Abs;
using dist_cell_math::Add;
using dist_cell_math::Cell;
using dist_cell_math::Cos;
using dist_cell_math::Div;
using dist_cell_math::ErrorOf;
using dist_cell_math::Int;
using dist_cell_math::IsError;
using dist_cell_math::Mul;
using dist_cell_math::Neg;
using dist_cell_math::Sin;
using dist_cell_math::Sub;
using dist_cell_math::Zero;

constexpr std::uint32_t kCellBytes = sizeof(Cell);

using dist_cell_math::Failure;
using dist_cell_math::RunningSum;
using dist_cell_math::Text;

// |small| < 10⁻¹⁴·|big|: the sum is rounding residue.
bool Below(const Cell& small, const Cell& big, const Cell& tiny, Failure* f)
{
    const Cell a = Abs(small);
    // When big is 0 the limit is 0 too, and the strict comparison then leaves small as it is.
    const Cell limit = Mul(tiny, Abs(big));
    return f->Compare(RealIsLess(&a, &limit));
}

// A zero has no sign here, so a pair with a zero in it never counts as the same sign.
bool SameSign(const Cell& p, const Cell& q, Failure* f)
{
    const Cell zero = Zero();
    const bool bothUp = f->Compare(RealIsGreater(&p, &zero)) && f->Compare(RealIsGreater(&q, &zero));
    if (bothUp) return true;
    return f->Compare(RealIsLess(&p, &zero)) && f->Compare(RealIsLess(&q, &zero));
}

// g with the repeat test: a value equal to the last one seen counts, five
// in a row are Ma ERROR, another value starts the count anew.
class RepeatTest {
public:
    // The caller has already evaluated g at its start, so that value is passed in as the one the
    // next value is compared with.
    RepeatTest(SinDerivative& g, const Cell& first) : g_(g), last_(first) {}
    int At(const Cell& b, Cell* out)
    {
        if (int rc = g_.At(b, out); rc != 0) return rc;
        const int equal = RealIsEqual(out, &last_);
        if (equal < 0) return kErrMath;
        if (equal == 1) {
            // The value in last_ is not counted itself: the error comes at the fifth repeat, which
            // is the sixth equal value in a row.
            if (++count_ > 4) return kErrMath;
        } else {
            last_ = *out;
            count_ = 0;
        }
        return 0;
    }

private:
    SinDerivative& g_;
    Cell last_;
    int count_ = 0;
};

// Brent's method on the bracket [a, b] of g (values fa, fb). It stops
// within 5·10⁻¹³·max(|b|, δ) of the root of g: b then holds its ten shown
// digits and a, c, d follow it, while the step stays above one unit in the
// last of the 14 digits of b, so every step moves b.
int FrequencyRoot(Cell a, Cell fa, Cell b, Cell fb, const Cell& step, RepeatTest& g, Cell* root)
{
    Failure f;
    const Cell zero = Zero(), one = Int(1), two = Int(2), three = Int(3);
    const Cell closeness = Text("5E-13"), half = Text("0.5");
    // Starting with c = b makes the sign test below succeed on the first pass, which moves c to
    // the other end a and sets both step lengths to the full width of the bracket.
    Cell c = b, fc = fb, move = zero, prev = zero;
    int evaluations = 0;
    while (!f.Compare(RealIsEqual(&fb, &zero))) {
        // The root must lie between b and c. When the new b has fallen on the side of c, the
        // previous point a is on the other side and takes the place of c; the step history
        // restarts with the new width.
        if (SameSign(fb, fc, &f)) {
            c = a;
            fc = fa;
            move = prev = f.Check(Sub(b, a));
        }
        // b must be the point with the smaller |g|, as it is the one returned. After the exchange
        // a equals c, so the next interpolation has two points only and is linear.
        Cell absC = Abs(fc), absB = Abs(fb);
        if (f.Compare(RealIsLess(&absC, &absB))) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const Cell ab = Abs(b), ad = Abs(step);
        // The larger of |b| and |δ| sets the scale, so the tolerance does not shrink to nothing
        // for b near 0. With δ = 0.25, b = 2 gives 10⁻¹² and b = 0.1 gives 1.25·10⁻¹³.
        const Cell tol1 = f.Check(Mul(closeness, f.Compare(RealIsGreater(&ad, &ab)) ? ad : ab));
        const Cell xm = f.Check(Mul(half, Sub(c, b)));
        const Cell absXm = Abs(xm);
        if (f.code != 0) return f.code;
        // fb is tested again because the exchange above may have brought an end where g is exactly
        // 0 into b.
        if (f.Compare(RealIsLess(&absXm, &tol1)) || f.Compare(RealIsEqual(&fb, &zero))) break;
        bool bisect = true;
        const Cell absPrev = Abs(prev), absFa = Abs(fa), absFb = Abs(fb);
        // Interpolation is tried only while the step before last was at least the tolerance and
        // the last move did not make |g| larger; otherwise the bracket is halved.
        if (f.Compare(RealIsGreaterEqual(&absPrev, &tol1)) && f.Compare(RealIsGreaterEqual(&absFa, &absFb))) {
            const Cell s = f.Check(Div(fb, fa));
            Cell p{}, q{};
            // Two distinct points give the secant step. With a = c = 0, fa = −3, b = 1 and fb = 1:
            // xm = −0.5, s = −1/3, p = 1/3 and q = 4/3; after the sign change below the move is
            // −0.25, to the zero 0.75 of the line.
            if (f.Compare(RealIsEqual(&a, &c))) {
                p = f.Check(Mul(Mul(two, xm), s));
                q = f.Check(Sub(one, s));
            } else {
                // Three distinct points give inverse quadratic interpolation: b as a quadratic in
                // g through a, b and c, taken at g = 0. p and q stay apart so that the division is
                // made only for an accepted step.
                q = f.Check(Div(fa, fc));
                const Cell t = f.Check(Div(fb, fc));
                const Cell inner = Sub(Mul(Mul(Mul(two, xm), q), Sub(q, t)), Mul(Sub(b, a), Sub(t, one)));
                p = f.Check(Mul(s, inner));
                q = f.Check(Mul(Mul(Sub(q, one), Sub(t, one)), Sub(s, one)));
            }
            if (f.code != 0) return f.code;
            // Both branches turn the sign of p/q once and leave p at 0 or above, so the limits
            // below can be compared with 2p without dividing.
            if (f.Compare(RealIsGreater(&p, &zero)))
                q = Neg(q);
            else
                p = Neg(p);
            const Cell twice = f.Check(Mul(two, p));
            // The first limit keeps the step within about three quarters of the way from b to c,
            // the second below half the step before last. A step that breaks either is replaced by
            // a bisection, so slow interpolation cannot go on.
            const Cell bound1 = Sub(Mul(Mul(three, xm), q), Abs(Mul(tol1, q)));
            const Cell bound2 = Abs(Mul(prev, q));
            if (f.Compare(RealIsLess(&twice, &bound1)) && f.Compare(RealIsLess(&twice, &bound2))) {
                prev = move;
                move = f.Check(Div(p, q));
                bisect = false;
            }
        }
        // Setting prev to the half width as well lets the next pass try interpolation again,
        // measured against this step.
        if (bisect) {
            move = xm;
            prev = move;
        }
        // a must take the old b before b moves: the next pass relies on a being the previous point
        // when it repairs the bracket.
        a = b;
        fa = fb;
        const Cell absMove = Abs(move);
        // A step no longer than the tolerance is stretched to it, towards c, so that g is not
        // evaluated again at practically the same place.
        if (f.Compare(RealIsGreater(&absMove, &tol1)))
            b = f.Check(Add(b, move));
        else
            b = f.Check(f.Compare(RealIsGreater(&b, &c)) ? Sub(b, tol1) : Add(b, tol1));
        if (f.code != 0) return f.code;
        // The test comes before the evaluation, so exactly 200 evaluations are allowed and the
        // need for another one is the error.
        if (evaluations == kSinRootEvaluationLimit) return kErrMath;
        ++evaluations;
        if (int rc = g.At(b, &fb); rc != 0) return rc;
    }
    // The loop can also end after a comparison that failed, so the recorded error is looked at
    // before b is handed out.
    if (f.code != 0) return f.code;
    *root = b;
    return 0;
}

// Sorted copies of the data and the cosine and sine lists, freed together.
using WorkLists = RegressionBlocks<4>;

// g over the sorted data.
class DataDerivative : public SinDerivative {
public:
    // Only a reference to the work lists is kept: they must outlive this object, and its
    // evaluations overwrite lists 2 and 3 with the cosines and sines of the latest frequency.
    DataDerivative(const WorkLists& w, int n, const Cell& h) : w_(w), n_(n), h_(h) {}
    int At(const Cell& b, Cell* g) override
    {
        ++evaluations;
        SinFit fit{};
        if (int rc = SinFitAtFrequency(w_.Cells(0), w_.Cells(1), n_, w_.Cells(2), w_.Cells(3), b, h_, &fit); rc != 0)
            return rc;
        *g = fit.g;
        return 0;
    }
    // Counts the calls of At, failed ones included. The scan and BestFit::Offer call
    // SinFitAtFrequency directly and are not counted.
    int evaluations = 0;

private:
    const WorkLists& w_;
    int n_;
    Cell h_;
};

// An error that ends the whole fit rather than one start's search.
bool EndsTheFit(int rc)
{
    // Other errors, such as a search that finds no bracket, only lose the one start; the remaining
    // starts are still tried.
    return rc == kErrBreak || rc == kErrMemory;
}

bool IsZeroCell(const Cell& v)
{
    const Cell zero = Zero();
    return RealIsEqual(&v, &zero) == 1;
}

Cell Pi()
{
    Cell pi = Zero();
    RealPi(&pi);
    return pi;
}

Cell Range(const Cell* xs, int n)
{
    // Correct only for sorted xs, where the first and last cells are the extremes.
    return Abs(Sub(xs[n - 1], xs[0]));
}

// The fits the starts reach, keeping the one of least squared error (the
// earliest on a tie) and the first start's error for when none succeeds.
struct BestFit {
    bool found = false;
    int firstError = 0;
    // Nonzero tells the caller to give up the whole fit with this error, even if an earlier start
    // succeeded.
    int stop = 0;
    Cell b = Zero();
    SinFit fit{};

    // Takes the result of a search and the frequency it reached. The search hands back b alone, so
    // the fit is computed again there to get d, P, Q and the squared error.
    void Offer(int searched, const Cell& at, const WorkLists& w, int n, const Cell& h)
    {
        SinFit candidate{};
        int rc = searched;
        if (rc == 0) rc = SinFitAtFrequency(w.Cells(0), w.Cells(1), n, w.Cells(2), w.Cells(3), at, h, &candidate);
        if (rc != 0) {
            if (EndsTheFit(rc)) stop = rc;
            if (firstError == 0) firstError = rc;
            return;
        }
        if (found) {
            const int smaller = RealIsLess(&candidate.sse, &fit.sse);
            if (smaller < 0) {
                stop = kErrMath;
                return;
            }
            // An equal error is no improvement, so the order of the starts in Regression decides
            // ties.
            if (smaller == 0) return;
        }
        found = true;
        b = at;
        fit = candidate;
    }
};

// The frequency k·2δ of least squared error, or 0 when every one fails.
int ScanFrequencies(const WorkLists& w, int n, const Cell& h, const Cell& step, Cell* best)
{
    // With n equally spaced points the last frequency is 2(n − 1)·0.5π/R = π/h, half a cycle per
    // point. For x = 0, 1, 2, 3, 4 that is k = 8 and b = π.
    const int last = n - 1 < kSinScanFrequencies / 2 ? 2 * (n - 1) : kSinScanFrequencies;
    const Cell spacing = Add(step, step);
    if (IsError(spacing)) return 0;
    Cell bestSse = Zero();
    *best = Zero();
    bool found = false;
    for (int k = 1; k <= last; ++k) {
        const Cell b = Mul(Int(static_cast<std::int16_t>(k)), spacing);
        // Larger k only give larger products, so the scan ends here with the best frequency so
        // far.
        if (IsError(b)) break;
        SinFit fit{};
        const int rc = SinFitAtFrequency(w.Cells(0), w.Cells(1), n, w.Cells(2), w.Cells(3), b, h, &fit);
        if (EndsTheFit(rc)) return rc;
        // A frequency without a solvable fit is passed over; only Break and a memory error end the
        // scan.
        if (rc != 0) continue;
        const int smaller = found ? RealIsLess(&fit.sse, &bestSse) : 1;
        if (smaller < 0) return kErrMath;
        if (smaller == 1) {
            found = true;
            bestSse = fit.sse;
            *best = b;
        }
    }
    return 0;
}

int Finish(int rc, const DataDerivative& g, int* evaluations, complex_bcd* result)
{
    if (evaluations != nullptr) *evaluations = g.evaluations;
    return RegressionFail(rc, result);
}

// Checks the lists, sorts copies of them, runs up to three starts through BestFit and turns the
// winning d, P and Q into a, b, c and d. The evaluation count is written only once the searches
// have begun; earlier failures leave it untouched.
int Regression(const complex_bcd* x, const complex_bcd* y, complex_bcd* result, int* evaluations)
{
    BreakEnable();
    if (ValueIsComplex(x) != 0 || ValueIsComplex(y) != 0) return RegressionFail(kErrComplexInList, result);
    const int n = RegressionListCount(x);
    if (n < 4) return RegressionFail(kErrMath, result);
    if (RegressionListCount(y) != n) return RegressionFail(kErrDimension, result);
    WorkLists w;
    if (!w.Make(4, static_cast<std::uint32_t>(n))) return RegressionFail(kErrMemory, result);
    // The fit works on copies because the sort reorders x and y together, and the caller's lists
    // must keep their order.
    std::memcpy(w.Cells(0), RegressionListCells(x), n * kCellBytes);
    std::memcpy(w.Cells(1), RegressionListCells(y), n * kCellBytes);
    if (HeapSort2Lists(n, w.h[0], w.h[1]) != 0) return RegressionFail(kErrBreak, result);
    const Cell* xs = w.Cells(0);
    int distinct = 1;
    Cell last = xs[0];
    // Equal x are neighbours after the sort, so comparing with the last new value is enough. Four
    // unknowns need four different x: 1, 1, 2, 3, 3 has only three and is refused.
    for (int k = 1; k < n && distinct < 4; ++k) {
        const int same = RealIsEqual(&xs[k], &last);
        if (same < 0) return RegressionFail(kErrMath, result);
        if (same == 0) {
            ++distinct;
            last = xs[k];
        }
    }
    if (distinct < 4) return RegressionFail(kErrMath, result);
    if (BreakPressed() != 0) return RegressionFail(kErrBreak, result);
    Cell h = Zero(), b0 = Zero(), step = Zero();
    int count = 0, hysteresisCount = 0;
    if (int rc = EqualSpacingStep(xs, n, &h); rc != 0) return RegressionFail(rc, result);
    if (int rc = SinFrequencyEstimate(xs, w.Cells(1), n, &b0, &count, &step); rc != 0) return RegressionFail(rc, result);
    if (int rc = SinHysteresisCrossings(w.Cells(1), n, &hysteresisCount); rc != 0) return RegressionFail(rc, result);
    // h is copied into g, so the spacing must be known before this point.
    DataDerivative g(w, n, h);
    BestFit best;
    // The crossings of the mean first: its fit stays unless another start
    // finds a strictly smaller squared error.
    if (count == 0) {
        // Without a crossing b₀ is 0 and gives no start, so the fit is made without a search at 4δ
        // = π/R, half a cycle over the range of x.
        best.Offer(0, Mul(Int(4), step), w, n, h);
    } else {
        Cell b = Zero();
        // b is passed by reference, so Offer reads what the search wrote, in whatever order the
        // arguments are evaluated.
        best.Offer(SinSearchFrequency(b0, step, g, &b), b, w, n, h);
    }
    if (best.stop != 0) return Finish(best.stop, g, evaluations, result);
    // An equal count would give the same start as the first search, and a count of 0 gives none.
    if (hysteresisCount != 0 && hysteresisCount != count) {
        Cell b = Zero();
        const Cell start = Div(Mul(Int(static_cast<std::int16_t>(hysteresisCount)), Pi()), Range(xs, n));
        best.Offer(IsError(start) ? ErrorOf(start) : SinSearchFrequency(start, step, g, &b), b, w, n, h);
        if (best.stop != 0) return Finish(best.stop, g, evaluations, result);
    }
    Cell scanned = Zero();
    if (int rc = ScanFrequencies(w, n, h, step, &scanned); rc != 0) return Finish(rc, g, evaluations, result);
    if (!IsZeroCell(scanned)) {
        Cell b = Zero();
        best.Offer(SinSearchFrequency(scanned, step, g, &b), b, w, n, h);
        if (best.stop != 0) return Finish(best.stop, g, evaluations, result);
    }
    if (evaluations != nullptr) *evaluations = g.evaluations;
    if (!best.found) return RegressionFail(best.firstError, result);
    const Cell b = best.b;
    const SinFit fit = best.fit;
    Failure f;
    const Cell zero = Zero();
    Cell a = zero, c = zero;
    // With P = Q = 0 the phase is undefined, so the curve is the constant d with a and c left at
    // 0.
    if (!(f.Compare(RealIsEqual(&fit.p, &zero)) && f.Compare(RealIsEqual(&fit.q, &zero)))) {
        // From P = a·sin c and Q = a·cos c, c is the angle of the point (Q, P) and a its distance
        // from 0, so a is never negative. P = 3 and Q = 4 give a = 5 and c ≈ 0.6435.
        RealAtan2(&fit.p, &fit.q, &c, 1);
        f.Check(c);
        a = f.Check(dist_cell_math::Sqrt(f.Check(Add(Mul(fit.q, fit.q), Mul(fit.p, fit.p)))));
    }
    if (f.code != 0) return RegressionFail(f.code, result);
    // The work lists are no longer needed and are freed before the result list is allocated. The
    // handles are cleared because w lives on and must not refer to freed blocks.
    for (McsHandle& handle : w.h) {
        HandleHeapFree(handle);
        handle = kNullHandle;
    }
    if (BreakPressed() != 0) return RegressionFail(kErrBreak, result);
    complex_bcd list{};
    if (MakeRegressionList(4, &list) == 0) return RegressionFail(kErrMemory, result);
    Cell* cells = RegressionListCells(&list);
    cells[0] = a;
    cells[1] = b;
    cells[2] = c;
    cells[3] = fit.d;
    *result = list;
    ValueCleanNoise(result, result);
    return RejectErrorElements(result);
}

// The mean of y[0 .. n-1]; an error is recorded in f.
Cell MeanOf(const oneside_bcd* y, int n, Failure* f)
{
    Cell sum = Zero();
    for (int k = 0; k < n; ++k) sum = Add(sum, y[k]);
    // The divisor is made from a 16-bit integer, so n must lie between 1 and 32767.
    return f->Check(Div(sum, Int(static_cast<std::int16_t>(n))));
}

} // namespace
} // namespace sin_regression

int SinRegression(const complex_bcd* x, const complex_bcd* y, complex_bcd* result, int* evaluations)
{
    return sin_regression::Regression(x, y, result, evaluations);
}

int EqualSpacingStep(const oneside_bcd* x, int n, oneside_bcd* h)
{
    using namespace sin_regression;
    Failure f;
    // Needs at least two cells. Two equal first x give step 0 and h = 0, which SinCosLists takes
    // as unequal spacing.
    const Cell step = f.Check(Sub(x[1], x[0]));
    const Cell tau = f.Check(Mul(step, Text("5E-13")));
    *h = step;
    for (int k = 2; k < n && f.code == 0; ++k) {
        // Each gap is compared with the first one, not with its neighbour, so small differences
        // cannot add up unnoticed. For 0, 1, 3 the second gap differs by 1, far above 5·10⁻¹³, and
        // h is 0.
        const Cell d = Abs(f.Check(Sub(f.Check(Sub(x[k], x[k - 1])), step)));
        if (f.Compare(RealIsGreater(&d, &tau))) {
            *h = Zero();
            break;
        }
    }
    if (f.code != 0) return f.code;
    return BreakPressed() != 0 ? int{kErrBreak} : 0;
}

int SinFrequencyEstimate(const oneside_bcd* x, const oneside_bcd* y, int n, oneside_bcd* b0, int* count,
                         oneside_bcd* step)
{
    using namespace sin_regression;
    Failure f;
    const Cell mean = MeanOf(y, n, &f);
    if (f.code != 0) return f.code;
    const Cell zero = Zero();
    int sign = 0, crossings = 0;
    for (int k = 0; k < n && f.code == 0; ++k) {
        const Cell d = f.Check(Sub(y[k], mean));
        // A point exactly on the mean neither counts nor changes the remembered side. y = 1, 3, 2,
        // 1, 3 has mean 2 and sides −, +, none, −, +: three crossings.
        if (f.Compare(RealIsEqual(&d, &zero))) continue;
        const int s = f.Compare(RealIsGreater(&d, &zero)) ? 1 : -1;
        if (sign == 0) {
            sign = s;
        } else if (s != sign && k > 0) {
            ++crossings;
            sign = s;
        }
    }
    if (f.code != 0) return f.code;
    Cell pi = Zero();
    RealPi(&pi);
    // x must be sorted, and its ends must differ, as the range is a divisor below. Crossings of a
    // sine lie π/b apart, hence b₀ = crossings·π/R: three over R = 10 give b₀ ≈ 0.942 and δ ≈
    // 0.0785.
    const Cell range = f.Check(Abs(Sub(x[n - 1], x[0])));
    *b0 = f.Check(Div(Mul(Int(static_cast<std::int16_t>(crossings)), pi), range));
    *step = f.Check(Div(Mul(Text("0.25"), pi), range));
    *count = crossings;
    if (f.code != 0) return f.code;
    return BreakPressed() != 0 ? int{kErrBreak} : 0;
}

int SinHysteresisCrossings(const oneside_bcd* y, int n, int* count)
{
    using namespace sin_regression;
    Failure f;
    const Cell mean = MeanOf(y, n, &f);
    if (f.code != 0) return f.code;
    Cell spread = Zero();
    for (int k = 0; k < n; ++k) spread = Add(spread, Abs(Sub(y[k], mean)));
    // For y = 0, 10, 4, 6, 0, 10 the mean is 5, the mean deviation 22/6 and the band about 1.83.
    // The points 4 and 6 lie inside it, so 3 crossings are counted instead of 5.
    const Cell band = f.Check(Mul(Text("0.5"), Div(spread, Int(static_cast<std::int16_t>(n)))));
    if (f.code != 0) return f.code;
    const Cell below = Neg(band);
    int side = 0, crossings = 0;
    for (int k = 0; k < n && f.code == 0; ++k) {
        const Cell d = f.Check(Sub(y[k], mean));
        int s = 0;
        if (f.Compare(RealIsGreater(&d, &band)))
            s = 1;
        else if (f.Compare(RealIsLess(&d, &below)))
            s = -1;
        // Inside the band the last side stays in force, so a dip that returns to the same side
        // adds no crossing.
        if (s == 0) continue;
        if (side != 0 && s != side) ++crossings;
        side = s;
    }
    if (f.code != 0) return f.code;
    *count = crossings;
    return BreakPressed() != 0 ? int{kErrBreak} : 0;
}

int SinCosLists(const oneside_bcd* x, int n, const oneside_bcd& b, const oneside_bcd& h, oneside_bcd* co,
                oneside_bcd* si)
{
    using namespace sin_regression;
    Failure f;
    const Cell zero = Zero();
    // A failed comparison also takes this branch; its loop then does not run and the error is
    // returned below.
    if (f.Compare(RealIsEqual(&h, &zero)) || f.code != 0) {
        for (int k = 0; k < n && f.code == 0; ++k) {
            const Cell t = f.Check(Mul(b, x[k]));
            co[k] = f.Check(Cos(t));
            si[k] = f.Check(Sin(t));
        }
    } else {
        // Equal spacing makes b·h the angle between neighbouring points, so two cosines and two
        // sines serve the whole list. The entries build on one another, which is why
        // EqualSpacingStep allows only a tiny deviation.
        const Cell theta = f.Check(Mul(b, h));
        const Cell t0 = f.Check(Mul(b, x[0]));
        co[0] = f.Check(Cos(t0));
        si[0] = f.Check(Sin(t0));
        const Cell ct = f.Check(Cos(theta)), st = f.Check(Sin(theta));
        const Cell minusSt = Neg(st);
        // The 2 × 2 rotation times the column (Co, Si), each entry a sum from 0.
        for (int k = 1; k < n && f.code == 0; ++k) {
            // Both new entries use only the pair at k − 1: cos(t + θ) = cos θ·cos t − sin θ·sin t,
            // and the sine likewise.
            co[k] = f.Check(Add(Add(zero, Mul(ct, co[k - 1])), Mul(minusSt, si[k - 1])));
            si[k] = f.Check(Add(Add(zero, Mul(st, co[k - 1])), Mul(ct, si[k - 1])));
        }
    }
    if (f.code != 0) return f.code;
    return BreakPressed() != 0 ? int{kErrBreak} : 0;
}

// Fills co and si, sums the normal equations for d, P and Q, solves them, then makes a second pass
// over the residuals for g and the squared error. out is written only after the arithmetic has
// succeeded.
int SinFitAtFrequency(const oneside_bcd* x, const oneside_bcd* y, int n, oneside_bcd* co, oneside_bcd* si,
                      const oneside_bcd& b, const oneside_bcd& h, SinFit* out)
{
    using namespace sin_regression;
    if (int rc = SinCosLists(x, n, b, h, co, si); rc != 0) return rc;
    Failure f;
    RunningSum sc{}, ss{}, scc{}, scs{}, sss{}, sy{}, syc{}, sys{};
    for (int k = 0; k < n && f.code == 0; ++k) {
        sc.Add(co[k]);
        ss.Add(si[k]);
        scc.Add(f.Check(Mul(co[k], co[k])));
        scs.Add(f.Check(Mul(co[k], si[k])));
        sss.Add(f.Check(Mul(si[k], si[k])));
        sy.Add(y[k]);
        syc.Add(f.Check(Mul(y[k], co[k])));
        sys.Add(f.Check(Mul(y[k], si[k])));
        // The sums are checked at each point, so the loop ends at the first one that fails.
        for (const RunningSum* s : {&sc, &ss, &scc, &scs, &sss, &sy, &syc, &sys}) f.Check(s->sum);
    }
    if (f.code != 0) return f.code;
    const Cell tiny = Text("1E-14"), zero = Zero();
    // Sums that should cancel leave a small residue; setting it to 0 before the matrix is built
    // keeps it from reaching the solution as if it were data.
    if (Below(sc.sum, scc.sum, tiny, &f)) sc.sum = zero;
    if (Below(ss.sum, sss.sum, tiny, &f)) ss.sum = zero;
    if (Below(scs.sum, scc.sum, tiny, &f)) scs.sum = zero;
    if (Below(sy.sum, sys.sum, tiny, &f)) sy.sum = zero;
    if (Below(syc.sum, sys.sum, tiny, &f)) syc.sum = zero;
    if (f.code != 0) return f.code;
    // The symmetric matrix of the normal equations, row by row in the order d, P, Q; v and the
    // solution use the same order.
    const Cell m[9] = {Int(static_cast<std::int16_t>(n)), sc.sum, ss.sum, sc.sum, scc.sum, scs.sum,
                       ss.sum, scs.sum, sss.sum};
    const Cell v[3] = {sy.sum, syc.sum, sys.sum};
    Cell dpq[3]{};
    if (int rc = SolveFitSystem(3, m, v, dpq); rc != 0) return rc;
    const Cell &d = dpq[0], &P = dpq[1], &Q = dpq[2];
    RunningSum g{}, sse{};
    for (int k = 0; k < n && f.code == 0; ++k) {
        Cell r = f.Check(Sub(y[k], d));
        r = f.Check(Sub(r, f.Check(Mul(co[k], P))));
        r = f.Check(Sub(r, f.Check(Mul(si[k], Q))));
        // The residual r = y − d − P·cos(bx) − Q·sin(bx) has the derivative x·(P·sin(bx) −
        // Q·cos(bx)) in b, so the sum of r·u·x is half that of the squared error. Changes of d, P
        // and Q add nothing, because the error is already least in them.
        Cell u = f.Check(Sub(f.Check(Mul(si[k], P)), f.Check(Mul(co[k], Q))));
        u = f.Check(Mul(r, u));
        u = f.Check(Mul(u, x[k]));
        g.Add(u);
        f.Check(g.sum);
        sse.Add(f.Check(Mul(r, r)));
        f.Check(sse.sum);
    }
    if (f.code != 0) return f.code;
    out->g = g.sum;
    out->d = d;
    out->p = P;
    out->q = Q;
    out->sse = sse.sum;
    return BreakPressed() != 0 ? int{kErrBreak} : 0;
}

int SinSearchFrequency(const oneside_bcd& b0, const oneside_bcd& step, SinDerivative& g, oneside_bcd* b)
{
    using namespace sin_regression;
    Cell g0 = Zero();
    if (int rc = g.At(b0, &g0); rc != 0) return rc;
    // The same counter follows the stepping and then Brent's loop, so a flat g is noticed across
    // both.
    RepeatTest seen(g, g0);
    Failure f;
    const Cell zero = Zero();
    Cell bLo = Zero(), gLo = Zero(), bHi = Zero(), gHi = Zero();
    // A positive g means that the error grows with b, so the minimum is sought below the start;
    // otherwise it is sought above.
    if (f.Compare(RealIsGreater(&g0, &zero))) {
        bLo = b0;
        gLo = g0;
        while (true) {
            bHi = bLo;
            gHi = gLo;
            bLo = f.Check(Sub(bLo, step));
            if (f.code != 0) return f.code;
            // g is not evaluated below δ. From b₀ = 0.6 with δ = 0.25, 0.35 is evaluated; if g is
            // still positive there, 0.10 is too low, the loop ends, and δ itself becomes the
            // answer below.
            const bool lowEnough = f.Compare(RealIsGreaterEqual(&bLo, &step));
            if (lowEnough)
                if (int rc = seen.At(bLo, &gLo); rc != 0) return rc;
            if (!(f.Compare(RealIsGreater(&gLo, &zero)) && lowEnough)) break;
        }
    } else {
        if (f.code != 0) return f.code;
        bHi = b0;
        gHi = g0;
        int steps = 0;
        while (true) {
            bLo = bHi;
            gLo = gHi;
            bHi = f.Check(Add(bHi, step));
            if (f.code != 0) return f.code;
            // Tested before the evaluation, so 4000 upward steps are allowed.
            if (steps == kSinUpwardStepLimit) return kErrMath;
            ++steps;
            if (int rc = seen.At(bHi, &gHi); rc != 0) return rc;
            // g = 0 at the new end also stops the stepping; FrequencyRoot then returns that end at
            // once.
            if (!f.Compare(RealIsLess(&gHi, &zero))) break;
        }
    }
    if (f.code != 0) return f.code;
    // The downward stepping passed δ without a sign change, so there is no bracket to refine.
    if (f.Compare(RealIsLess(&bLo, &step))) {
        *b = step;
        return f.code;
    }
    if (f.code != 0) return f.code;
    return FrequencyRoot(bLo, gLo, bHi, gHi, step, seen, b);
}
