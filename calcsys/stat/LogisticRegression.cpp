// The logistic fit: the start from the integrated differential equation, the
// exact derivatives of the sum of squares and the Newton iteration with its
// shortened and steepest-descent trials.
#include "calcsys/stat/LogisticRegression.h"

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

namespace logistic_regression {
namespace {

using dist_cell_math::Abs;
using dist_cell_math::Add;
using dist_cell_math::Cell;
using dist_cell_math::Div;
using dist_cell_math::ErrorOf;
using dist_cell_math::Exp;
using dist_cell_math::Int;
using dist_cell_math::IsError;
using dist_cell_math::Mul;
using dist_cell_math::Neg;
using dist_cell_math::Sub;
using dist_cell_math::Zero;

constexpr std::uint32_t kCellBytes = sizeof(Cell);
// The tenth accepted step ends the iteration as a success even if the parameters still move;
// reaching the limit is no error.
constexpr int kMaxIterations = 10;
constexpr int kTrials = 6;

using dist_cell_math::Failure;
using dist_cell_math::RunningSum;
using dist_cell_math::Text;

// Handle-heap blocks of n cells, freed together.
using Blocks = RegressionBlocks<4>;

// A calculation error takes precedence over Break. The key is polled here once, after the loops,
// and not for each data point.
int Finish(const Failure& f) { return f.code != 0 ? f.code : (BreakPressed() != 0 ? int{kErrBreak} : 0); }

// S and its derivatives over sorted data.
class DataObjective : public LogisticObjective {
public:
    // Holds pointers to the sorted cells, not copies, so the blocks behind x and y must outlive
    // the objective.
    DataObjective(const Cell* x, const Cell* y, int n) : x_(x), y_(y), n_(n) {}
    int Derivatives(const Cell p[3], Cell g[3], Cell h[9]) override { return LogisticDerivatives(x_, y_, n_, p, g, h); }
    int SumOfSquares(const Cell p[3], Cell* s) override { return LogisticSum(x_, y_, n_, p, s); }

private:
    const Cell* x_;
    const Cell* y_;
    int n_;
};

// Up to six trials from λ (divided by 10 before each): the first whose S is
// not above best is taken (1), none taken (0) or an error number (negative).
int Trials(LogisticObjective& f, Cell lambda, const Cell delta[3], const Cell p[3], const Cell& best, Cell* taken,
           Cell out[3], Cell* s, LogisticCounts* counts)
{
    // The division by 10 comes first, so callers pass ten times the step they want to try first:
    // from λ = 10 the trials use 1, 0.1, 0.01, 0.001, 1E-4 and 1E-5.
    for (int trial = 0; trial < kTrials; ++trial) {
        Cell scaled = Zero();
        RealScalePow10(&lambda, &scaled, -1);
        lambda = scaled;
        // Error numbers are negated because 0 and 1 already mean "none taken" and "taken";
        // LogisticIterate turns them back.
        if (IsError(lambda)) return -ErrorOf(lambda);
        if (counts != nullptr) ++counts->trials;
        if (int rc = LogisticTrial(f, lambda, delta, p, out, s); rc != 0) return -rc;
        // An equal S is accepted too, so S never grows from one accepted step to the next, and a
        // zero step at a minimum counts as taken and lets the tolerance test end the fit.
        const int above = RealIsGreater(s, &best);
        if (above < 0) return -int{kErrMath};
        if (above == 0) {
            *taken = lambda;
            return 1;
        }
    }
    // out and s now hold the last rejected trial, so the caller must not use them as a result.
    return 0;
}

// The larger relative change of a and b.
int Change(const Cell& lambda, const Cell delta[3], const Cell p[3], Cell* rho)
{
    // The change is taken relative to the parameters before the step, so p must not have been
    // overwritten yet. The change of c, delta[0], plays no part in the convergence test.
    const Cell r1 = Abs(Div(Mul(lambda, delta[1]), p[1]));
    const Cell r2 = Abs(Div(Mul(lambda, delta[2]), p[2]));
    const int greater = RealIsGreater(&r2, &r1);
    if (greater < 0) return kErrMath;
    *rho = greater == 1 ? r2 : r1;
    return 0;
}

int Regression(const complex_bcd* x, const complex_bcd* y, complex_bcd* result, LogisticCounts* counts)
{
    BreakEnable();
    if (ValueIsComplex(x) != 0 || ValueIsComplex(y) != 0) return RegressionFail(kErrComplexInList, result);
    const int n = RegressionListCount(x);
    // Three parameters need at least three points. This test comes before the comparison of the
    // list sizes, so a short x list gives Ma ERROR whatever the size of y.
    if (n < 3) return RegressionFail(kErrMath, result);
    if (RegressionListCount(y) != n) return RegressionFail(kErrDimension, result);
    // The destructor of w frees the working blocks on every return below; only the result list has
    // to be freed by hand.
    Blocks w;
    if (!w.Make(2, static_cast<std::uint32_t>(n))) return RegressionFail(kErrMemory, result);
    // The fit sorts its data, so it works on copies and leaves the order of the caller's lists
    // alone.
    std::memcpy(w.Cells(0), RegressionListCells(x), n * kCellBytes);
    std::memcpy(w.Cells(1), RegressionListCells(y), n * kCellBytes);
    const Cell* xs = w.Cells(0);
    // Counts the runs of equal neighbours in x in the order given: 1, 1, 2, 2 makes two runs and
    // is refused, 1, 2, 2, 3 makes three and passes. A negative comparison means the elements
    // could not be compared.
    int runs = 1;
    for (int k = 0; k + 1 < n; ++k) {
        const int differ = RealIsNotEqual(&xs[k], &xs[k + 1]);
        if (differ < 0) return RegressionFail(kErrMath, result);
        runs += differ;
    }
    if (runs < 3) return RegressionFail(kErrMath, result);
    // The result list is reserved before the long calculation. From here until it is handed to
    // result, each failure path has to free it before it sets the error.
    complex_bcd list{};
    if (MakeRegressionList(7, &list) == 0) return RegressionFail(kErrMemory, result);
    // x is the key and y moves with it, so the pairs stay together; the integration in
    // LogisticStart needs ascending x. A sort that does not finish is reported as Break.
    if (HeapSort2Lists(n, w.h[0], w.h[1]) != 0) {
        FreeTempValue(&list.re);
        return RegressionFail(kErrBreak, result);
    }
    Cell p[3] = {Zero(), Zero(), Zero()}, s0 = Zero();
    int rc = LogisticStart(w.Cells(0), w.Cells(1), n, p, &s0);
    if (rc == 0) {
        DataObjective objective(w.Cells(0), w.Cells(1), n);
        rc = LogisticIterate(objective, p, s0, counts);
    }
    if (rc != 0) {
        FreeTempValue(&list.re);
        return RegressionFail(rc, result);
    }
    // The iteration orders its parameters (c, a, b), the result list a, b, c. The other four
    // elements keep the zeros that MakeRegressionList put there.
    Cell* cells = RegressionListCells(&list);
    cells[0] = p[1];
    cells[1] = p[2];
    cells[2] = p[0];
    *result = list;
    // The cleaning comes before the check, so that an element that is an error value afterwards is
    // also caught and the list freed.
    ValueCleanNoise(result, result);
    return RejectErrorElements(result);
}

} // namespace
} // namespace logistic_regression

int LogisticRegression(const complex_bcd* x, const complex_bcd* y, complex_bcd* result, LogisticCounts* counts)
{
    return logistic_regression::Regression(x, y, result, counts);
}

// The curve satisfies y' = b·y − (b/c)·y². Integrated from the first point this reads y − y₀ = b·I
// + (b/c)·J with I = ∫y and J = −∫y², which is linear in b and b/c. A least-squares fit of these
// two gives b and a first c; a then follows from the curve equation, and c is fitted once more
// with a and b fixed. Needs n of at least 2 and x in ascending order.
int LogisticStart(const oneside_bcd* x, const oneside_bcd* y, int n, oneside_bcd p[3], oneside_bcd* s0)
{
    using namespace logistic_regression;
    Blocks w; // 0: I, 1: J, 2: Δ, 3: e^(−bx)
    // The integrals have one cell for each interval, n − 1 in all, while the exponentials need one
    // for each point and so get their own block. Stored in w.h[3], it is freed with the others.
    if (!w.Make(3, static_cast<std::uint32_t>(n - 1))) return kErrMemory;
    w.h[3] = HandleHeapAlloc(static_cast<std::uint32_t>(n) * kCellBytes);
    if (w.h[3] == kNullHandle) return kErrMemory;
    Cell *I = w.Cells(0), *J = w.Cells(1), *D = w.Cells(2), *E = w.Cells(3);
    Failure f;
    const Cell half = Text("0.5"), one = Int(1);
    Cell ip = Zero(), jp = Zero();
    for (int k = 0; k + 1 < n && f.code == 0; ++k) {
        const Cell h = f.Check(Mul(half, Sub(x[k + 1], x[k])));
        ip = f.Check(Add(Mul(h, Add(y[k + 1], y[k])), ip));
        jp = f.Check(Add(Mul(Neg(h), Add(Mul(y[k + 1], y[k + 1]), Mul(y[k], y[k]))), jp));
        I[k] = ip;
        J[k] = jp;
        D[k] = f.Check(Sub(y[k + 1], y[0]));
    }
    if (f.code != 0) return f.code;
    RunningSum sii{}, sij{}, sjj{}, sid{}, sjd{};
    for (int k = 0; k + 1 < n && f.code == 0; ++k) {
        f.Check(sii.Add(f.Check(Mul(I[k], I[k]))));
        f.Check(sij.Add(f.Check(Mul(I[k], J[k]))));
        f.Check(sjj.Add(f.Check(Mul(J[k], J[k]))));
        f.Check(sid.Add(f.Check(Mul(I[k], D[k]))));
        f.Check(sjd.Add(f.Check(Mul(J[k], D[k]))));
    }
    if (f.code != 0) return f.code;
    // Normal equations of Δ = b·I + (b/c)·J; the matrix is symmetric, so sij stands in it twice.
    const Cell m[4] = {sii.sum, sij.sum, sij.sum, sjj.sum};
    const Cell v[2] = {sid.sum, sjd.sum};
    Cell ab[2]{};
    if (int rc = SolveFitSystem(2, m, v, ab); rc != 0) return rc;
    const Cell b = ab[0];
    // The unknowns are b and b/c, so their quotient is c. This value serves only to find a and is
    // replaced below.
    Cell c = f.Check(Div(ab[0], ab[1]));
    const Cell minusB = Neg(b);
    RunningSum st{}, sqq{};
    for (int k = 0; k < n && f.code == 0; ++k) {
        E[k] = f.Check(Exp(f.Check(Mul(minusB, x[k]))));
        // Multiplied out, the curve gives a·(y·e^(−bx)) = c − y. With q = y·e^(−bx) the
        // least-squares a is Σ(c − y)·q / Σq².
        const Cell q = f.Check(Mul(y[k], E[k]));
        f.Check(st.Add(f.Check(Mul(f.Check(Sub(c, y[k])), q))));
        f.Check(sqq.Add(f.Check(Mul(q, q))));
    }
    if (f.code != 0) return f.code;
    const Cell a = f.Check(Div(st.sum, sqq.sum));
    if (f.code != 0) return f.code;
    RunningSum syu{}, suu{};
    for (int k = 0; k < n && f.code == 0; ++k) {
        // With a and b fixed the curve is c·u, where u = 1 / (1 + a·e^(−bx)), so the best c is
        // Σy·u / Σu².
        const Cell u = f.Check(Div(one, f.Check(Add(one, f.Check(Mul(a, E[k]))))));
        f.Check(syu.Add(f.Check(Mul(y[k], u))));
        f.Check(suu.Add(f.Check(Mul(u, u))));
    }
    if (f.code != 0) return f.code;
    c = f.Check(Div(syu.sum, suu.sum));
    RunningSum s{};
    for (int k = 0; k < n && f.code == 0; ++k) {
        // No checks are needed on u: the loop before formed the same value from the same a and
        // E[k] and would have returned on an error.
        const Cell u = Div(one, Add(one, Mul(a, E[k])));
        const Cell t = f.Check(Sub(f.Check(Mul(c, u)), y[k]));
        f.Check(s.Add(f.Check(Mul(t, t))));
    }
    // The outputs are stored even when the last loop failed, so p and s0 count only if the return
    // value is 0.
    p[0] = c;
    p[1] = a;
    p[2] = b;
    *s0 = s.sum;
    return Finish(f);
}

// With E = e^(−bx), u = 1/(1 + aE), Q = E·u² and r = y − c·u, the slopes of the curve are u for c,
// −c·Q for a and c·a·x·Q for b. The gradient is −2·Σ r·slope; the Hessian also takes the second
// derivatives times r, so it is not the Gauss-Newton approximation. Factors common to all points
// are kept out of the sums and multiplied in at the end.
int LogisticDerivatives(const oneside_bcd* x, const oneside_bcd* y, int n, const oneside_bcd p[3],
                        oneside_bcd g[3], oneside_bcd h[9])
{
    using namespace logistic_regression;
    const Cell &c = p[0], &a = p[1], &b = p[2];
    const Cell one = Int(1), two = Int(2);
    Failure f;
    const Cell twoC = f.Check(Mul(two, c)), twoA = f.Check(Mul(two, a)), twoCA = f.Check(Mul(twoC, a));
    const Cell minusB = Neg(b), minusCA = f.Check(Mul(Neg(c), a));
    if (f.code != 0) return f.code;
    RunningSum sru{}, srq{}, srqx{}, suu{}, syfq{}, syfqx{}, s11{}, s12{}, s22{};
    for (int k = 0; k < n && f.code == 0; ++k) {
        const Cell E = f.Check(Exp(f.Check(Mul(minusB, x[k]))));
        const Cell u = f.Check(Div(one, f.Check(Add(one, f.Check(Mul(a, E))))));
        const Cell fit = f.Check(Mul(c, u));
        // For x = 0, y = 1.5 and (c, a, b) = (2, 1, b): E = 1, u = 0.5, the fit is 1, r = 0.5 and
        // Q = 0.25. The point adds −0.5 to g[0] and 0.5 to g[1]: a larger c or a smaller a lifts
        // the curve towards y.
        const Cell r = f.Check(Sub(y[k], fit));
        const Cell Q = f.Check(Mul(E, f.Check(Mul(u, u))));
        f.Check(sru.Add(f.Check(Mul(r, u))));
        const Cell rq = f.Check(Mul(r, Q));
        f.Check(srq.Add(rq));
        f.Check(srqx.Add(f.Check(Mul(rq, x[k]))));
        f.Check(suu.Add(f.Check(Mul(u, u))));
        const Cell yf = f.Check(Sub(y[k], f.Check(Mul(two, fit))));
        f.Check(syfq.Add(f.Check(Mul(yf, Q))));
        f.Check(syfqx.Add(f.Check(Mul(f.Check(Mul(Neg(yf), Q)), x[k]))));
        // Stands for 2·r·E·u. Together with c·Q and the factor Q it gives the sum for a twice,
        // c·Q² − 2·r·E²·u³.
        const Cell reu2 = f.Check(Mul(f.Check(Mul(f.Check(Mul(r, E)), u)), two));
        f.Check(s11.Add(f.Check(Mul(f.Check(Sub(f.Check(Mul(c, Q)), reu2)), Q))));
        const Cell inner = f.Check(Sub(f.Check(Mul(f.Check(Mul(twoA, u)), E)), one));
        // T is shared by the mixed derivative for a and b and by the one for b twice, which takes
        // it with the opposite sign and one more factor x. A change to T therefore alters h[5],
        // h[7] and h[8] together.
        const Cell T = f.Check(Add(f.Check(Mul(minusCA, Q)), f.Check(Mul(inner, r))));
        f.Check(s12.Add(f.Check(Mul(f.Check(Mul(T, Q)), x[k]))));
        f.Check(s22.Add(f.Check(Mul(f.Check(Mul(f.Check(Mul(Neg(T), Q)), x[k])), x[k]))));
    }
    if (f.code != 0) return f.code;
    g[0] = f.Check(Mul(Int(-2), sru.sum));
    g[1] = f.Check(Mul(twoC, srq.sum));
    g[2] = f.Check(Mul(Neg(twoCA), srqx.sum));
    h[0] = f.Check(Mul(two, suu.sum));
    // Both halves of the symmetric matrix are filled, because SolveFitSystem takes the full matrix
    // and the descent step in LogisticIterate reads it by columns.
    h[1] = h[3] = f.Check(Mul(two, syfq.sum));
    h[2] = h[6] = f.Check(Mul(twoA, syfqx.sum));
    h[4] = f.Check(Mul(twoC, s11.sum));
    h[5] = h[7] = f.Check(Mul(twoC, s12.sum));
    h[8] = f.Check(Mul(twoCA, s22.sum));
    return Finish(f);
}

// Forms the curve exactly as the trials need it and does not look at Break; LogisticTrial does
// that after each call. s is written even on an error, so the return value must be checked first.
int LogisticSum(const oneside_bcd* x, const oneside_bcd* y, int n, const oneside_bcd p[3], oneside_bcd* s)
{
    using namespace logistic_regression;
    const Cell &c = p[0], &a = p[1];
    const Cell minusB = Neg(p[2]), one = Int(1);
    Failure f;
    RunningSum sum{};
    for (int k = 0; k < n && f.code == 0; ++k) {
        const Cell E = f.Check(Exp(f.Check(Mul(minusB, x[k]))));
        Cell t = f.Check(Mul(a, E));
        t = f.Check(Add(one, t));
        t = f.Check(Div(c, t));
        t = f.Check(Sub(t, y[k]));
        f.Check(sum.Add(f.Check(Mul(t, t))));
    }
    *s = sum.sum;
    return f.code;
}

int LogisticTrial(LogisticObjective& f, const oneside_bcd& lambda, const oneside_bcd delta[3],
                  const oneside_bcd p[3], oneside_bcd out[3], oneside_bcd* s)
{
    using namespace logistic_regression;
    // p stays unchanged, so a rejected trial costs nothing but out. An overflowing parameter ends
    // the trial with its error before S is formed.
    for (int i = 0; i < 3; ++i) {
        out[i] = Add(Mul(lambda, delta[i]), p[i]);
        if (IsError(out[i])) return ErrorOf(out[i]);
    }
    if (int rc = f.SumOfSquares(out, s); rc != 0) return rc;
    return BreakPressed() != 0 ? int{kErrBreak} : 0;
}

int LogisticIterate(LogisticObjective& f, oneside_bcd p[3], const oneside_bcd& s0, LogisticCounts* counts)
{
    using namespace logistic_regression;
    Cell best = s0;
    Cell tolerance = Zero();
    {
        // The limit for the relative change is √5E-11, about 7.07E-6.
        const Cell t = Text("5E-11");
        RealSqrt(&t, &tolerance);
    }
    for (int t = 1;; ++t) {
        if (counts != nullptr) ++counts->iterations;
        Cell g[3]{}, h[9]{};
        if (int rc = f.Derivatives(p, g, h); rc != 0) return rc;
        Cell d[3]{};
        // Solves H·d = g; the Newton step is −d. An error from the solver ends the fit here,
        // without a try at steepest descent.
        if (int rc = SolveFitSystem(3, h, g, d); rc != 0) return rc;
        Cell delta[3] = {Neg(d[0]), Neg(d[1]), Neg(d[2])};
        Cell lambda = Zero(), next[3]{}, s = Zero();
        // Starting at 10 makes the first trial the full Newton step, λ = 1.
        int taken = Trials(f, Int(10), delta, p, best, &lambda, next, &s, counts);
        if (taken == 0) {
            // Steepest descent: δ = −g from λ = 10·(gᵀg)/|gᵀH·g|.
            for (int i = 0; i < 3; ++i) delta[i] = Neg(g[i]);
            Cell gtg = Zero(), gthg = Zero();
            // gᵀg/|gᵀHg| is the step to the lowest point along −g if S were quadratic with
            // positive curvature there. With g = (2, 0, 0) and h[0] = 4 it is 4/16 = 0.25, so c
            // moves by −0.5. The factor 10 is undone by the first division in Trials.
            for (int i = 0; i < 3; ++i) gtg = Add(gtg, Mul(g[i], g[i]));
            if (IsError(gtg)) return ErrorOf(gtg);
            for (int j = 0; j < 3; ++j) {
                // e is element j of gᵀH, summed down column j of the matrix stored by rows.
                Cell e = Zero();
                for (int i = 0; i < 3; ++i) e = Add(e, Mul(g[i], h[3 * i + j]));
                if (IsError(e)) return ErrorOf(e);
                gthg = Add(gthg, Mul(e, g[j]));
            }
            if (IsError(gthg)) return ErrorOf(gthg);
            // Where S curves down along g (gᵀHg < 0) the quotient turns
            // negative and would step up the slope: the step length takes
            // the size of the curvature, so the trials still go downhill.
            taken = Trials(f, Mul(Int(10), Div(gtg, Abs(gthg))), delta, p, best, &lambda, next, &s, counts);
        }
        if (taken < 0) return -taken;
        // Nothing lowered S: the parameters accepted last stay (p as it is).
        if (taken == 0) return 0;
        Cell rho = Zero();
        // Has to run before next is copied into p, since it compares the step with the old
        // parameters.
        if (int rc = Change(lambda, delta, p, &rho); rc != 0) return rc;
        const int above = RealIsGreater(&rho, &tolerance);
        if (above < 0) return kErrMath;
        // The copy comes before the convergence test, so the last small step is part of the
        // result.
        for (int i = 0; i < 3; ++i) p[i] = next[i];
        if (above == 0) return 0;
        if (t == kMaxIterations) return BreakPressed() != 0 ? int{kErrBreak} : 0;
        // s belongs to the trial just taken and so is S at the new p; without this the next
        // iteration would measure its trials against an outdated sum.
        best = s;
    }
}
