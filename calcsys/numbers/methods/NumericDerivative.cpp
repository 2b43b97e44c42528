/*
 * Estimates a first or second derivative from function values around a point by refining one
 * difference quotient per step size in an extrapolation table. NumericDerivative and
 * NumericSecondDerivative pick a starting step, may let DerivStepCheck shrink it, and then call a
 * difference worker for column 0 of a new row, from which RichardsonRow or EpsilonRow fills the
 * rest. The workers take h by pointer and shrink it in place, so later rows go on from the step
 * that worked. Failure travels as an error cell in the output together with a return of 0, and
 * Finish turns that cell into the caller's result.
 */
#include "calcsys/numbers/methods/NumericDerivative.h"

#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/methods/MethodFunction.h"
#include "calcsys/numbers/methods/MethodReal.h"

#include <algorithm>
#include <cstring>

namespace numeric_derivative {

using method_cell::Error;
using method_cell::Int;
using method_cell::Text;
using method_cell::Whole;

namespace {

// Row i uses the cells 0 to i, so a buffer needs one cell more than its last row number: 16 for 15
// halvings, and 21 for 20 reductions below. Change these pairs together.
constexpr int kRichardsonCells = 16;
constexpr int kHalvings = 15;
constexpr int kEpsilonCells = 21;
constexpr int kReductions = 20;
constexpr int kStepRetries = 7;
constexpr int kStepChecks = 7;
constexpr int kZeroExponent = -100;
constexpr std::uint32_t kRecursionTermsBit = 0x80;

// The tolerances and steps as cells; the constants of the steps read once.
struct Constants {
    oneside_bcd defaultTolerance = Text("1E-10");
    oneside_bcd secondTolerance = Text("1E-5");
    MethodReal tiny = Text("1E-10");
    MethodReal low = Text("0.9");
    MethodReal high = Text("1.1");
    MethodReal shrink = Text("0.9");
    oneside_bcd firstStepAtZero = Text("0.01");
    oneside_bcd secondStep = Text("0.1");
    MethodReal zero = Int(0);
    MethodReal one = Int(1);
    MethodReal two = Int(2);
    MethodReal four = Int(4);
    MethodReal ten = Int(10);
    // Weights of the seven-point formula, which is divided by 180 h². They cancel on a constant
    // function: -490 + 2 x 270 - 2 x 27 + 2 x 2 = 0.
    MethodReal c490 = Int(-490);
    MethodReal c270 = Int(270);
    MethodReal c27 = Int(-27);
    MethodReal c180 = Int(180);
    // Ordered as pairs of opposite sign, because SecondDifference7 adds f[0] + f[1], f[2] + f[3]
    // and f[4] + f[5] under the weights for 3h, 2h and h.
    MethodReal offsets[6] = {Int(3), Int(-3), Int(2), Int(-2), Int(1), Int(-1)};
};

// Built on the first call and shared afterwards, so the texts are converted only once.
const Constants& K()
{
    static const Constants k;
    return k;
}

// Two rows of work cells in the handle heap, freed when the worker leaves.
class WorkRows {
public:
    explicit WorkRows(int cells) : a_(NewCells(cells)), b_(NewCells(cells)) {}
    ~WorkRows()
    {
        FreeCells(a_);
        FreeCells(b_);
    }
    // The destructor frees both handles, so a copy would free them a second time.
    WorkRows(const WorkRows&) = delete;
    WorkRows& operator=(const WorkRows&) = delete;

    // Must hold before Old or New is used, since either allocation can fail separately.
    bool Ok() const { return a_ != kNullHandle && b_ != kNullHandle; }
    // Swap only flips which buffer plays which part; no cells move. A pointer taken before a Swap
    // therefore changes its role, and the loops fetch New again for each row.
    oneside_bcd* Old() { return Row(flipped_ ? b_ : a_); }
    oneside_bcd* New() { return Row(flipped_ ? a_ : b_); }
    void Swap() { flipped_ = !flipped_; }

private:
    static oneside_bcd* Row(McsHandle h) { return reinterpret_cast<oneside_bcd*>(ArrayCells(h)); }
    McsHandle a_, b_;
    bool flipped_ = false;
};

// f(x) into out: 1, or 0 with the evaluator's error.
int F(const oneside_bcd& x, oneside_bcd* out, const DerivContext& c)
{
    // Of the caller's flags only bit 0x80 gets through; the others are masked out.
    return c.function.At(kVariableX, x, out, kMethodEvalFlags | (c.flags & kRecursionTermsBit));
}

// Errors that a smaller step may avoid, such as a point just outside the function's domain.
// DerivCentralDifference is stricter and retries on kErrMath alone.
bool IsRetried(const oneside_bcd& error)
{
    const unsigned code = ValueErrorCode(&error);
    return code == kErrMath || code == kErrNonReal;
}

// The status is read from the value itself, so the same call serves for converged results and for
// error cells.
int Finish(const oneside_bcd& value, complex_bcd* result)
{
    *result = Whole(value);
    return method_cell::IsError(value) ? 0 : 1;
}

// h = s x 10^(e - shift) for x of sign s and exponent e.
oneside_bcd ScaledStep(const oneside_bcd& x, int shift)
{
    // The step takes the sign of x, so x + h lies farther from 0 than x. For x = -250, whose
    // exponent is 2, a shift of 2 gives -1 and a shift of 1 gives -10.
    const oneside_bcd sign = IsLess(x, K().zero) ? Int(-1) : K().one.Cell();
    oneside_bcd h{};
    RealScalePow10(&sign, &h, RealExponent(&x) - shift);
    return h;
}

// Tests the ratio f(x + h) / f(x). A negative ratio means a change of sign and is refused, and an
// error value is refused because its comparisons are false.
int Accepted(const MethodReal& q)
{
    const MethodReal m = Abs(q);
    return IsGreaterEqual(q, K().zero) && IsGreaterEqual(m, K().low) && IsLessEqual(m, K().high);
}

// One row of the Richardson table: R(i, j) from R(i, j - 1) and R(i - 1, j - 1).
// R(i, j - 1) goes on from the step before, as written into its cell.
void RichardsonRow(const oneside_bcd* previous, oneside_bcd* row, int i)
{
    // The caller has already stored row[0], and previous must hold columns 0 to i - 1. For x³ at 1
    // the differences are 3.04 at h = 0.2 and 3.01 at h = 0.1; column 1 becomes 3.01 + (3.01 -
    // 3.04) / (4 - 1) = 3, as the h² error term drops out.
    MethodReal power = K().one, last = row[0];
    for (int j = 1; j <= i; ++j) {
        power = Mul(power, K().four);
        const MethodReal step = Div(Sub(last, previous[j - 1]), Sub(power, K().one));
        last = Add(last, step);
        row[j] = last.Cell();
    }
}

// One row of the epsilon table over the previous one.
void EpsilonRow(const oneside_bcd* old, oneside_bcd* row, int n)
{
    // Column j is old[j - 2] + 1 / (row[j - 1] - old[j - 1]), with 0 standing in for the missing
    // column before the first. For the sequence 1, 1.5, 1.75 column 1 is 2 and then 4, and column
    // 2 is 1.5 + 1 / (4 - 2) = 2, the limit.
    MethodReal last = row[0];
    for (int j = 1; j <= n; ++j) {
        const MethodReal d = Sub(last, old[j - 1]);
        // Two equal neighbours would divide by zero; their reciprocal is taken as 0 so that the
        // table can go on.
        const MethodReal v = d.IsZero() ? K().zero : Div(K().one, d);
        last = j == 1 ? v : Add(old[j - 2], v);
        row[j] = last.Cell();
    }
}

// |a - b| <= |a| x tolerance.
bool Close(const MethodReal& a, const MethodReal& b, const MethodReal& tolerance)
{
    // The tolerance is relative to a, so with a = 0 only a difference of 0 passes.
    return IsLessEqual(Abs(Sub(a, b)), Mul(Abs(a), tolerance));
}

} // namespace
} // namespace numeric_derivative

int CellExponent(const oneside_bcd* value)
{
    // The low half of byte 1 is the leading digit, and a zero there marks the whole number as
    // zero.
    if ((value->b[1] & 0x0F) == 0) return numeric_derivative::kZeroExponent;
    const int code = value->b[0] >> 4;
    const int stored = (value->b[0] & 0x0F) * 10 + (value->b[1] >> 4);
    // With these two codes the stored exponent is offset by 100: bytes 09 85 have code 0 and
    // stored exponent 98, which means -2.
    return (code == 0 || code == 5) ? stored - 100 : stored;
}

int DerivClose(const oneside_bcd* a, const oneside_bcd* b, const oneside_bcd* tolerance)
{
    return numeric_derivative::Close(*a, *b, *tolerance) ? 1 : 0;
}

int DerivStepCheck(const oneside_bcd* x, oneside_bcd* h, oneside_bcd* output, const DerivContext& c)
{
    oneside_bcd f0{}, f1{};
    if (!numeric_derivative::F(*x, &f0, c)) return *output = f0, 0;
    int count = 0;
    const MethodReal from = *x, before = f0;
    MethodReal step = *h;
    oneside_bcd last = numeric_derivative::K().zero.Cell();
    for (;;) {
        const MethodReal t = Add(from, step);
        if (t.IsError()) return *output = t.Cell(), 0;
        // After a failed evaluation the step may become too small to change x. Further cuts would
        // then repeat the same point, so the last error is returned.
        if (method_cell::IsError(last) && IsEqual(t, from)) return *output = last, 0;
        const int ok = numeric_derivative::F(t.Cell(), &f1, c);
        last = f1;
        if (ok) {
            const MethodReal after = f1;
            // The zero tests come first because a ratio with a zero value says nothing about the
            // step, and before is the divisor.
            if (before.IsZero() || after.IsZero() || numeric_derivative::Accepted(Div(after, before))) return 1;
            step = Div(step, numeric_derivative::K().ten);
            *h = step.Cell();
            // The step from the seventh cut is returned without being tried.
            if (++count == numeric_derivative::kStepChecks) return 1;
        } else {
            if (!numeric_derivative::IsRetried(f1)) return *output = f1, 0;
            step = Div(step, numeric_derivative::K().ten);
            *h = step.Cell();
            ++count;
        }
    }
}

int DerivCentralDifference(const oneside_bcd* x, oneside_bcd* h, oneside_bcd* output, const DerivContext& c)
{
    int largest = numeric_derivative::kZeroExponent;
    const MethodReal from = *x;
    for (int retries = 0;;) {
        const MethodReal step = *h, up = Add(from, step), down = Sub(from, step);
        if (up.IsError()) return *output = up.Cell(), 0;
        if (down.IsError()) return *output = down.Cell(), 0;
        oneside_bcd fa{}, fb{};
        // The second point is not evaluated when the first fails. fb is then still zero, and the
        // choice of error below finds the one in fa.
        const bool ok = numeric_derivative::F(up.Cell(), &fa, c) && numeric_derivative::F(down.Cell(), &fb, c);
        if (!ok) {
            const oneside_bcd& error = method_cell::IsError(fa) ? fa : fb;
            *output = error;
            if (ValueErrorCode(&error) != kErrMath) return 0;
            *h = Div(step, numeric_derivative::K().ten).Cell();
            // The seventh failure ends the attempts, with h already divided by ten seven times.
            if (++retries == numeric_derivative::kStepRetries) return *output = method_cell::Error(kErrMath), 0;
            continue;
        }
        largest = std::max({largest, CellExponent(&fa), CellExponent(&fb)});
        MethodReal d = Sub(MethodReal(fa), fb);
        // A difference twelve or more decades below the values is cancellation.
        const int k = std::clamp(largest - CellExponent(&d.Cell()) + 1, 0, 14);
        // This holds from k = 13 on. With values of exponent 0, a difference of 2E-12 gives k = 13
        // and becomes 0, while 2E-11 gives k = 12 and is kept.
        if (15 - k < 3) d = numeric_derivative::K().zero;
        *output = Div(Div(d, step), numeric_derivative::K().two).Cell();
        return method_cell::IsError(*output) ? 0 : 1;
    }
}

int SecondDifference7(const oneside_bcd* x, oneside_bcd* h, oneside_bcd* output, const DerivContext& c)
{
    oneside_bcd f0{};
    // f(x) does not depend on h, so it is evaluated once and reused by the retries.
    if (!numeric_derivative::F(*x, &f0, c)) return *output = f0, 0;
    const numeric_derivative::Constants& k = numeric_derivative::K();
    const int e0 = CellExponent(&f0);
    const MethodReal from = *x, c0 = Mul(k.c490, f0);
    for (int retries = 0;;) {
        const MethodReal step = *h;
        MethodReal f[6];
        bool failed = false;
        for (int i = 0; i < 6 && !failed; ++i) {
            const MethodReal t = Add(from, Mul(k.offsets[i], step));
            // An overflow in forming the point ends the work at once; only errors from the
            // function are retried.
            if (t.IsError()) return *output = t.Cell(), 0;
            oneside_bcd value{};
            failed = !numeric_derivative::F(t.Cell(), &value, c);
            f[i] = value;
            if (failed) *output = value;
        }
        if (failed) {
            if (!numeric_derivative::IsRetried(*output)) return 0;
            *h = Div(step, k.ten).Cell();
            // Unlike DerivCentralDifference, the last failure leaves the function's own error in
            // output.
            if (++retries == numeric_derivative::kStepRetries) return 0;
            continue;
        }
        const int e3 = std::min(CellExponent(&f[0].Cell()), CellExponent(&f[1].Cell()));
        const MethodReal c3 = Mul(k.two, Add(f[0], f[1]));
        const MethodReal c2 = Mul(k.c27, Add(f[2], f[3]));
        const MethodReal c1 = Mul(k.c270, Add(f[4], f[5]));
        MethodReal sum = Add(Add(Add(c0, c1), c2), c3);
        // A sum 13 or more decades below f(x) and the outermost values is taken as rounding noise:
        // with values of exponent 0, 4E-13 becomes 0 and 4E-12 stays. If one of those values is 0,
        // its exponent of -100 keeps the sum from being dropped.
        if (!sum.IsZero() && !sum.IsError() && std::min(e0, e3) - CellExponent(&sum.Cell()) >= 13) sum = k.zero;
        *output = Div(sum, Mul(Mul(k.c180, step), step)).Cell();
        return method_cell::IsError(*output) ? 0 : 1;
    }
}

int NumericDerivative(const MethodFunction& function, const oneside_bcd* x, const oneside_bcd* tolerance,
                      complex_bcd* result, std::uint32_t flags)
{
    const DerivContext c{function, flags};
    const oneside_bcd tol = method_cell::IsZero(*tolerance) ? numeric_derivative::K().defaultTolerance : *tolerance;
    numeric_derivative::WorkRows rows(numeric_derivative::kRichardsonCells);
    if (!rows.Ok()) return method_cell::Fail(kErrMemory, result);
    oneside_bcd out{};
    // The first step is two decades below x, or 0.01 at x = 0, where there is no exponent to go
    // by.
    oneside_bcd h =
        method_cell::IsZero(*x) ? numeric_derivative::K().firstStepAtZero : numeric_derivative::ScaledStep(*x, 2);
    if (!DerivStepCheck(x, &h, &out, c)) return numeric_derivative::Finish(out, result);
    if (!DerivCentralDifference(x, &h, &rows.Old()[0], c)) return numeric_derivative::Finish(rows.Old()[0], result);
    for (int i = 1; i <= numeric_derivative::kHalvings; ++i) {
        h = Div(h, numeric_derivative::K().two).Cell();
        oneside_bcd* row = rows.New();
        if (!DerivCentralDifference(x, &h, &row[0], c)) return numeric_derivative::Finish(row[0], result);
        numeric_derivative::RichardsonRow(rows.Old(), row, i);
        const oneside_bcd& r = row[i];
        if (method_cell::IsError(r)) return numeric_derivative::Finish(r, result);
        // Compares the diagonal entries of two successive rows, the most refined estimate of each.
        if (DerivClose(&r, &rows.Old()[i - 1], &tol))
            return numeric_derivative::Finish(method_cell::Round(r, 11), result);
        // Near 0 a relative test may not be met, so a tiny estimate that still moves is returned
        // as 0. It comes after the convergence test, so that a derivative that really is tiny
        // keeps its value.
        if (IsLess(Abs(MethodReal(r)), numeric_derivative::K().tiny))
            return numeric_derivative::Finish(numeric_derivative::K().zero.Cell(), result);
        rows.Swap();
    }
    return method_cell::Fail(kErrTimeOut, result);
}

int NumericSecondDerivative(const MethodFunction& function, const oneside_bcd* x, const oneside_bcd* tolerance,
                            complex_bcd* result, std::uint32_t flags)
{
    const DerivContext c{function, flags};
    const oneside_bcd tol = method_cell::IsZero(*tolerance) ? numeric_derivative::K().defaultTolerance : *tolerance;
    numeric_derivative::WorkRows rows(numeric_derivative::kEpsilonCells);
    if (!rows.Ok()) return method_cell::Fail(kErrMemory, result);
    oneside_bcd h = numeric_derivative::K().secondStep, out{};
    // Below 100 in size x uses the fixed step 0.1 with no step check. From there on the step grows
    // with x, for example 10 for x = 250.
    if (!method_cell::IsZero(*x) && RealExponent(x) >= 2) {
        h = numeric_derivative::ScaledStep(*x, 1);
        if (!DerivStepCheck(x, &h, &out, c)) return numeric_derivative::Finish(out, result);
    }
    oneside_bcd d{};
    if (!SecondDifference7(x, &h, &d, c)) return numeric_derivative::Finish(d, result);
    // A second difference of exactly 0 is taken as the answer without any extrapolation.
    if (method_cell::IsZero(d)) return numeric_derivative::Finish(numeric_derivative::K().zero.Cell(), result);
    oneside_bcd previous = d;
    rows.Old()[0] = d;
    for (int n = 1;; ++n) {
        h = Mul(h, numeric_derivative::K().shrink).Cell();
        oneside_bcd* row = rows.New();
        if (!SecondDifference7(x, &h, &row[0], c)) return numeric_derivative::Finish(row[0], result);
        numeric_derivative::EpsilonRow(rows.Old(), row, n);
        const oneside_bcd& e = row[n];
        if (method_cell::IsError(e)) return numeric_derivative::Finish(e, result);
        // Only the even columns of the epsilon table estimate the limit; the odd ones hold
        // intermediate reciprocals, so odd rows are not tested.
        if (n % 2 == 0) {
            // The estimate must agree with the last even one to the caller's tolerance and also
            // with the newest plain difference to 1E-5, which rejects an extrapolation that has
            // run away from its data.
            if (DerivClose(&e, &previous, &tol) && DerivClose(&e, &row[0], &numeric_derivative::K().secondTolerance))
                return numeric_derivative::Finish(method_cell::Round(e, 11), result);
            previous = e;
        }
        // Row 20 fills the last of the 21 cells, so the loop has to end here before another row is
        // begun.
        if (n + 1 > numeric_derivative::kReductions) return method_cell::Fail(kErrTimeOut, result);
        rows.Swap();
    }
}
