#include "calcsys/numbers/methods/NumericDerivative.h"

#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/methods/MethodEval.h"

#include <algorithm>
#include <cstring>

using namespace method_cell;

namespace numeric_derivative {
namespace {

constexpr int kRichardsonCells = 16;
constexpr int kHalvings = 15;
constexpr int kEpsilonCells = 21;
constexpr int kReductions = 20;
constexpr int kStepRetries = 7;
constexpr int kStepChecks = 7;
constexpr int kZeroExponent = -100;
constexpr std::uint32_t kRecursionTermsBit = 0x80;

struct Constants {
    oneside_bcd defaultTolerance = Text("1E-10");
    oneside_bcd secondTolerance = Text("1E-5");
    oneside_bcd tiny = Text("1E-10");
    oneside_bcd low = Text("0.9");
    oneside_bcd high = Text("1.1");
    oneside_bcd shrink = Text("0.9");
    oneside_bcd firstStepAtZero = Text("0.01");
    oneside_bcd secondStep = Text("0.1");
    oneside_bcd zero = Int(0);
    oneside_bcd one = Int(1);
    oneside_bcd two = Int(2);
    oneside_bcd four = Int(4);
    oneside_bcd ten = Int(10);
    oneside_bcd c490 = Int(-490);
    oneside_bcd c270 = Int(270);
    oneside_bcd c27 = Int(-27);
    oneside_bcd c180 = Int(180);
};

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
    WorkRows(const WorkRows&) = delete;
    WorkRows& operator=(const WorkRows&) = delete;

    bool Ok() const { return a_ != kNullHandle && b_ != kNullHandle; }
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
    return c.expr.At(kVariableX, x, out, kMethodEvalFlags | (c.flags & kRecursionTermsBit));
}

bool IsRetried(const oneside_bcd& error)
{
    const unsigned code = ValueErrorCode(&error);
    return code == kErrMath || code == kErrNonReal;
}

bool IsLess(const oneside_bcd& a, const oneside_bcd& b) { return RealIsLess(&a, &b) == 1; }

int Finish(const oneside_bcd& value, complex_bcd* result)
{
    *result = Whole(value);
    return IsError(value) ? 0 : 1;
}

// h = s x 10^(e - shift) for x of sign s and exponent e.
oneside_bcd ScaledStep(const oneside_bcd& x, int shift)
{
    const oneside_bcd sign = IsLess(x, K().zero) ? Int(-1) : K().one;
    oneside_bcd h;
    RealScalePow10(&sign, &h, RealExponent(&x) - shift);
    return h;
}

int Accepted(const oneside_bcd& q)
{
    const oneside_bcd m = Abs(q);
    return RealIsGreaterEqual(&q, &K().zero) == 1 && RealIsGreaterEqual(&m, &K().low) == 1 &&
           RealIsLessEqual(&m, &K().high) == 1;
}

// One row of the Richardson table: R(i, j) from R(i, j - 1) and R(i - 1, j - 1).
void RichardsonRow(const oneside_bcd* previous, oneside_bcd* row, int i)
{
    oneside_bcd power = K().one;
    for (int j = 1; j <= i; ++j) {
        power = Mul(power, K().four);
        const oneside_bcd step = Div(Sub(row[j - 1], previous[j - 1]), Sub(power, K().one));
        row[j] = Add(row[j - 1], step);
    }
}

// One row of the epsilon table over the previous one.
void EpsilonRow(const oneside_bcd* old, oneside_bcd* row, int n)
{
    for (int j = 1; j <= n; ++j) {
        const oneside_bcd d = Sub(row[j - 1], old[j - 1]);
        const oneside_bcd v = IsZero(d) ? K().zero : Div(K().one, d);
        row[j] = j == 1 ? v : Add(old[j - 2], v);
    }
}

} // namespace
} // namespace numeric_derivative

int CellExponent(const oneside_bcd* value)
{
    if ((value->b[1] & 0x0F) == 0) return numeric_derivative::kZeroExponent;
    const int code = value->b[0] >> 4;
    const int stored = (value->b[0] & 0x0F) * 10 + (value->b[1] >> 4);
    return (code == 0 || code == 5) ? stored - 100 : stored;
}

int DerivClose(const oneside_bcd* a, const oneside_bcd* b, const oneside_bcd* tolerance)
{
    const oneside_bcd gap = Abs(Sub(*a, *b));
    const oneside_bcd allowed = Mul(Abs(*a), *tolerance);
    return RealIsLessEqual(&gap, &allowed) == 1 ? 1 : 0;
}

int DerivStepCheck(const oneside_bcd* x, oneside_bcd* h, oneside_bcd* output, const DerivContext& c)
{
    oneside_bcd f0, f1;
    if (!numeric_derivative::F(*x, &f0, c)) return *output = f0, 0;
    int count = 0;
    oneside_bcd last = numeric_derivative::K().zero;
    for (;;) {
        const oneside_bcd t = Add(*x, *h);
        if (IsError(t)) return *output = t, 0;
        if (IsError(last) && RealIsEqual(&t, x) == 1) return *output = last, 0;
        const int ok = numeric_derivative::F(t, &f1, c);
        last = f1;
        if (ok) {
            if (IsZero(f0) || IsZero(f1) || numeric_derivative::Accepted(Div(f1, f0))) return 1;
            *h = Div(*h, numeric_derivative::K().ten);
            if (++count == numeric_derivative::kStepChecks) return 1;
        } else {
            if (!numeric_derivative::IsRetried(f1)) return *output = f1, 0;
            *h = Div(*h, numeric_derivative::K().ten);
            ++count;
        }
    }
}

int DerivCentralDifference(const oneside_bcd* x, oneside_bcd* h, oneside_bcd* output, const DerivContext& c)
{
    int largest = numeric_derivative::kZeroExponent;
    for (int retries = 0;;) {
        const oneside_bcd up = Add(*x, *h), down = Sub(*x, *h);
        if (IsError(up)) return *output = up, 0;
        if (IsError(down)) return *output = down, 0;
        oneside_bcd fa, fb;
        const bool ok = numeric_derivative::F(up, &fa, c) && numeric_derivative::F(down, &fb, c);
        if (!ok) {
            const oneside_bcd& error = IsError(fa) ? fa : fb;
            *output = error;
            if (ValueErrorCode(&error) != kErrMath) return 0;
            *h = Div(*h, numeric_derivative::K().ten);
            if (++retries == numeric_derivative::kStepRetries) return *output = Error(kErrMath), 0;
            continue;
        }
        largest = std::max({largest, CellExponent(&fa), CellExponent(&fb)});
        oneside_bcd d = Sub(fa, fb);
        // A difference twelve or more decades below the values is cancellation.
        const int k = std::clamp(largest - CellExponent(&d) + 1, 0, 14);
        if (15 - k < 3) d = numeric_derivative::K().zero;
        *output = Div(Div(d, *h), numeric_derivative::K().two);
        return IsError(*output) ? 0 : 1;
    }
}

int SecondDifference7(const oneside_bcd* x, oneside_bcd* h, oneside_bcd* output, const DerivContext& c)
{
    oneside_bcd f0;
    if (!numeric_derivative::F(*x, &f0, c)) return *output = f0, 0;
    const int e0 = CellExponent(&f0);
    const oneside_bcd c0 = Mul(numeric_derivative::K().c490, f0);
    constexpr int kOffsets[6] = {3, -3, 2, -2, 1, -1};
    for (int retries = 0;;) {
        oneside_bcd f[6];
        bool failed = false;
        for (int i = 0; i < 6 && !failed; ++i) {
            const oneside_bcd t = Add(*x, Mul(Int(kOffsets[i]), *h));
            if (IsError(t)) return *output = t, 0;
            failed = !numeric_derivative::F(t, &f[i], c);
            if (failed) *output = f[i];
        }
        if (failed) {
            if (!numeric_derivative::IsRetried(*output)) return 0;
            *h = Div(*h, numeric_derivative::K().ten);
            if (++retries == numeric_derivative::kStepRetries) return 0;
            continue;
        }
        const int e3 = std::min(CellExponent(&f[0]), CellExponent(&f[1]));
        const oneside_bcd c3 = Mul(numeric_derivative::K().two, Add(f[0], f[1]));
        const oneside_bcd c2 = Mul(numeric_derivative::K().c27, Add(f[2], f[3]));
        const oneside_bcd c1 = Mul(numeric_derivative::K().c270, Add(f[4], f[5]));
        oneside_bcd sum = Add(Add(Add(c0, c1), c2), c3);
        if (!IsZero(sum) && !IsError(sum) && std::min(e0, e3) - CellExponent(&sum) >= 13) sum = numeric_derivative::K().zero;
        *output = Div(sum, Mul(Mul(numeric_derivative::K().c180, *h), *h));
        return IsError(*output) ? 0 : 1;
    }
}

int NumericDerivative(const oneside_bcd* x, const oneside_bcd* tolerance, complex_bcd* result,
                      const TokByte** readPos, TokenCell* cell, EvalStacks* stacks, std::uint32_t flags)
{
    const DerivContext c{ExprReader(readPos, cell, stacks), flags};
    const oneside_bcd tol = IsZero(*tolerance) ? numeric_derivative::K().defaultTolerance : *tolerance;
    numeric_derivative::WorkRows rows(numeric_derivative::kRichardsonCells);
    if (!rows.Ok()) return Fail(kErrMemory, result);
    oneside_bcd h = IsZero(*x) ? numeric_derivative::K().firstStepAtZero : numeric_derivative::ScaledStep(*x, 2), out;
    if (!DerivStepCheck(x, &h, &out, c)) return numeric_derivative::Finish(out, result);
    if (!DerivCentralDifference(x, &h, &rows.Old()[0], c)) return numeric_derivative::Finish(rows.Old()[0], result);
    for (int i = 1; i <= numeric_derivative::kHalvings; ++i) {
        h = Div(h, numeric_derivative::K().two);
        oneside_bcd* row = rows.New();
        if (!DerivCentralDifference(x, &h, &row[0], c)) return numeric_derivative::Finish(row[0], result);
        numeric_derivative::RichardsonRow(rows.Old(), row, i);
        const oneside_bcd& r = row[i];
        if (IsError(r)) return numeric_derivative::Finish(r, result);
        if (DerivClose(&r, &rows.Old()[i - 1], &tol)) return numeric_derivative::Finish(Round(r, 11), result);
        if (numeric_derivative::IsLess(Abs(r), numeric_derivative::K().tiny)) return numeric_derivative::Finish(numeric_derivative::K().zero, result);
        rows.Swap();
    }
    return Fail(kErrTimeOut, result);
}

int NumericSecondDerivative(const oneside_bcd* x, const oneside_bcd* tolerance, complex_bcd* result,
                            const TokByte** readPos, TokenCell* cell, EvalStacks* stacks, std::uint32_t flags)
{
    const DerivContext c{ExprReader(readPos, cell, stacks), flags};
    const oneside_bcd tol = IsZero(*tolerance) ? numeric_derivative::K().defaultTolerance : *tolerance;
    numeric_derivative::WorkRows rows(numeric_derivative::kEpsilonCells);
    if (!rows.Ok()) return Fail(kErrMemory, result);
    oneside_bcd h = numeric_derivative::K().secondStep, out;
    if (!IsZero(*x) && RealExponent(x) >= 2) {
        h = numeric_derivative::ScaledStep(*x, 1);
        if (!DerivStepCheck(x, &h, &out, c)) return numeric_derivative::Finish(out, result);
    }
    oneside_bcd d;
    if (!SecondDifference7(x, &h, &d, c)) return numeric_derivative::Finish(d, result);
    if (IsZero(d)) return numeric_derivative::Finish(numeric_derivative::K().zero, result);
    oneside_bcd previous = d;
    rows.Old()[0] = d;
    for (int n = 1;; ++n) {
        h = Mul(h, numeric_derivative::K().shrink);
        oneside_bcd* row = rows.New();
        if (!SecondDifference7(x, &h, &row[0], c)) return numeric_derivative::Finish(row[0], result);
        numeric_derivative::EpsilonRow(rows.Old(), row, n);
        const oneside_bcd& e = row[n];
        if (IsError(e)) return numeric_derivative::Finish(e, result);
        if (n % 2 == 0) {
            if (DerivClose(&e, &previous, &tol) && DerivClose(&e, &row[0], &numeric_derivative::K().secondTolerance))
                return numeric_derivative::Finish(Round(e, 11), result);
            previous = e;
        }
        if (n + 1 > numeric_derivative::kReductions) return Fail(kErrTimeOut, result);
        rows.Swap();
    }
}
