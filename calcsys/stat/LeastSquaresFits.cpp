// The linear fit, the polynomial fits of orders 1 to 4 and their helpers.
#include "calcsys/stat/LeastSquaresFits.h"
#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/ExactPolynomialFit.h"

#include "calcsys/eval/EvalErrors.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/FractionArithmetic.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/numbers/linalg/LinearSystem.h"
#include "calcsys/shell/KeyQueue.h"

#include <cstring>

namespace least_squares_fits {
namespace {

constexpr int kResultLength = 7;
constexpr std::uint32_t kCellBytes = sizeof(oneside_bcd);

using dist_cell_math::Add;
using dist_cell_math::Div;
using dist_cell_math::Mul;
using dist_cell_math::Sub;
using dist_cell_math::Zero;

oneside_bcd Int(int n)
{
    oneside_bcd c = Zero();
    return *IntToValue(static_cast<std::int16_t>(n), &c);
}

oneside_bcd ToFraction(const oneside_bcd& a)
{
    oneside_bcd r = Zero();
    return *DecimalToFraction(&a, &r);
}

bool IsError(const oneside_bcd& c) { return ValueErrorCode(&c) != 0; }

// The largest |r| and r² that still count as rounding of 1.
oneside_bcd CorrelationBound()
{
    oneside_bcd c = Zero();
    return *TextToValue("1.0000000004", &c);
}

// The failure value ListLowHigh left (nothing for a complex list: error 25).
int LowHighFailure(const complex_bcd* list, const oneside_bcd& written, complex_bcd* result)
{
    if (ValueIsComplex(list) != 0 || !IsError(written)) return RegressionFail(kErrComplexInList, result);
    return RegressionFail(static_cast<int>(ValueErrorCode(&written)), result);
}

// The sums of the linear fit over the shifted data.
struct LinearSums {
    oneside_bcd n, sx, sy, sxy, sxx, syy;
};

int SumShifted(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, const oneside_bcd& xm,
               const oneside_bcd& ym, LinearSums* s)
{
    const int n = RegressionListCount(x);
    const oneside_bcd* xs = RegressionListCells(x);
    const oneside_bcd* ys = RegressionListCells(y);
    const oneside_bcd* fs = freq != nullptr ? RegressionListCells(freq) : nullptr;
    s->n = fs != nullptr ? Zero() : Int(n);
    s->sx = s->sy = s->sxy = s->sxx = s->syy = Zero();
    for (int i = 0; i < n; ++i) {
        // Every digit of the deviations: x of 1E12 + 1 lies 0.5 from the smallest 1E12 + 0.5.
        const oneside_bcd X = dist_cell_math::Difference(ToFraction(xs[i]), xm);
        const oneside_bcd Y = dist_cell_math::Difference(ToFraction(ys[i]), ym);
        if (fs != nullptr) {
            const oneside_bcd w = ToFraction(fs[i]);
            s->n = Add(s->n, w);
            s->sx = Add(s->sx, Mul(X, w));
            s->sy = Add(s->sy, Mul(Y, w));
            s->sxy = Add(s->sxy, Mul(w, Mul(X, Y)));
            s->sxx = Add(s->sxx, Mul(Mul(X, X), w));
            s->syy = Add(s->syy, Mul(Mul(Y, Y), w));
        } else {
            s->sx = Add(s->sx, X);
            s->sy = Add(s->sy, Y);
            s->sxy = Add(s->sxy, Mul(X, Y));
            s->sxx = Add(s->sxx, Mul(X, X));
            s->syy = Add(s->syy, Mul(Y, Y));
        }
        if (BreakPressed() != 0) return kErrBreak;
    }
    return 0;
}

// The linear list of slope, intercept, r and r^2 (the other elements 0) in decimal form.
int LinearList(const oneside_bcd& slope, const oneside_bcd& intercept, const oneside_bcd& r, const oneside_bcd& r2,
               complex_bcd* result)
{
    complex_bcd list{};
    if (MakeRegressionList(kResultLength, &list) == 0) return EvalErrMemory(result);
    oneside_bcd* cells = RegressionListCells(&list);
    cells[0] = slope;
    cells[1] = intercept;
    cells[5] = r;
    cells[6] = r2;
    ValueToDecimal(&list, &list);
    *result = list;
    return ValueErrorCode(result) == 0 ? 1 : 0;
}

// r and r^2 as the fit shows them: r^2 at most the rounding of 1 (a negative frequency can take
// it past 1, or below 0 where r has no root: Ma ERROR), r of the exact slope's sign (a slope below
// 1E-99 shows as 0 but keeps it), and two points on their line exactly.
int Correlation(int slopeSign, oneside_bcd r2, bool twoPoints, oneside_bcd* r, oneside_bcd* outR2)
{
    const oneside_bcd zero = Zero();
    const oneside_bcd bound = CorrelationBound();
    if (IsError(r2) || RealIsGreater(&r2, &bound) == 1 || RealIsLess(&r2, &zero) == 1) return kErrMath;
    *r = Zero();
    RealSqrt(&r2, r);
    if (slopeSign < 0) RealNegate(r, r);
    if (IsError(*r)) return kErrMath;
    if (twoPoints) {
        *r = slopeSign < 0 ? Int(-1) : Int(1);
        r2 = Int(1);
    }
    RealCleanNoise(r, r);
    RealCleanNoise(&r2, &r2);
    if (IsIntegerValue(r) == 1) r2 = Mul(*r, *r);
    *outR2 = r2;
    return 0;
}

// The linear fit on the exact core (ExactPolynomialFit of order 1): the slope, the intercept and
// r^2 are exact and rounded once, whatever the sizes of the data (a fit of data past 1E50 whose
// sums leave the numbers, or points on a line with frequencies, whose sums in 15 digits lose
// digits of the intercept). 1 with the list, 0 with an error; -1 where it was not tried (an
// element is an error value), and the sums in 15 digits run.
int ExactLinearFit(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, complex_bcd* result)
{
    const oneside_bcd* xs = RegressionListCells(x);
    const oneside_bcd* ys = RegressionListCells(y);
    const oneside_bcd* ws = freq != nullptr ? RegressionListCells(freq) : nullptr;
    const int n = RegressionListCount(x);
    oneside_bcd c[2]{};
    switch (ExactPolynomialFit(xs, ys, ws, n, 1, c)) {
    case ExactFit::kNotTried:
    case ExactFit::kTooLarge: return -1;
    case ExactFit::kBreak: return EvalErrBreak(result);
    case ExactFit::kSingular:
    case ExactFit::kErrorElement:
    case ExactFit::kOutside: return EvalErrMath(result);
    case ExactFit::kDone: break;
    }
    oneside_bcd mse = Zero(), r2 = Zero(), r = Zero();
    int slopeSign = 0;
    if (ExactPolynomialFitStats(xs, ys, ws, n, 1, &mse, &r2) != ExactFit::kDone ||
        ExactPolynomialCoefficientSign(xs, ys, ws, n, 1, 1, &slopeSign) != ExactFit::kDone)
        return -1;
    if (Correlation(slopeSign, r2, n == 2, &r, &r2) != 0) return EvalErrMath(result);
    return LinearList(c[0], c[1], r, r2, result);
}

// N·A − B·C with the products first.
oneside_bcd CrossTerm(const oneside_bcd& n, const oneside_bcd& a, const oneside_bcd& b, const oneside_bcd& c)
{
    return Sub(Mul(n, a), Mul(b, c));
}

bool CountsDiffer(const complex_bcd* x, const complex_bcd* other)
{
    return other != nullptr && RegressionListCount(other) != RegressionListCount(x);
}

bool AnyComplex(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq)
{
    return ValueIsComplex(x) != 0 || ValueIsComplex(y) != 0 || (freq != nullptr && ValueIsComplex(freq) != 0);
}

// Element (row, column) of the (p+1)-square normal matrix.
oneside_bcd& At(oneside_bcd* m, int p, int row, int column) { return m[row * (p + 1) + column]; }

// Σ X^k·w (Y·w for k = 0 with the y data, (X^k·Y)·w with the y data) over the
// work copies, each term with RealIntPower, then the fraction form.
oneside_bcd PowerSum(const oneside_bcd* X, const oneside_bcd* Y, const oneside_bcd* w, int n, int k)
{
    oneside_bcd sum = Zero();
    for (int i = 0; i < n; ++i) {
        oneside_bcd t = Zero();
        if (k == 0) {
            t = Y[i];
        } else {
            RealIntPower(&X[i], k, &t);
            if (Y != nullptr) t = Mul(t, Y[i]);
        }
        if (w != nullptr) t = Mul(t, w[i]);
        sum = Add(sum, t);
    }
    return ToFraction(sum);
}

// Fills the normal matrix M and vector v (steps of the Hankel structure: the
// row below copied one column right, only the first column summed anew).
int FillNormalEquations(const oneside_bcd* X, const oneside_bcd* Y, const oneside_bcd* w, int n, int p,
                        const oneside_bcd& N, oneside_bcd* m, oneside_bcd* v, oneside_bcd* failed)
{
    At(m, p, p, p) = ToFraction(N);
    for (int j = p - 1; j >= 0; --j) {
        if (BreakPressed() != 0) return kErrBreak;
        At(m, p, p, j) = PowerSum(X, nullptr, w, n, p - j);
        if (IsError(At(m, p, p, j))) return (*failed = At(m, p, p, j), -1);
    }
    for (int r = p - 1; r >= 0; --r) {
        for (int c = p; c >= 1; --c) At(m, p, r, c) = At(m, p, r + 1, c - 1);
        if (BreakPressed() != 0) return kErrBreak;
        At(m, p, r, 0) = PowerSum(X, nullptr, w, n, 2 * p - r);
        if (IsError(At(m, p, r, 0))) return (*failed = At(m, p, r, 0), -1);
    }
    if (BreakPressed() != 0) return kErrBreak;
    v[p] = PowerSum(X, Y, w, n, 0);
    if (IsError(v[p])) return (*failed = v[p], -1);
    for (int r = p - 1; r >= 0; --r) {
        if (BreakPressed() != 0) return kErrBreak;
        v[r] = PowerSum(X, Y, w, n, p - r);
        if (IsError(v[r])) return (*failed = v[r], -1);
    }
    return 0;
}

// The shift of x for orders 3 and 4. With u the power of 10 of the leading
// digit of the range of x and mean = Σ x·w / N: 0 when the mean is within
// u/2 of 0 (the data lie around 0 already), else the mean rounded to a whole
// multiple of u/10, so that x - shift keeps no more digits than x. 0 as well
// for all x equal, and when the frequencies add up to 0 or a sum leaves the
// range. False when Break was pressed.
bool CentreOfX(const complex_bcd* x, const oneside_bcd* w, const oneside_bcd& N, oneside_bcd* m)
{
    *m = Zero();
    oneside_bcd low = Zero(), high = Zero();
    if (ListLowHigh(x, &low, &high) == 0) return ValueErrorCode(&low) != kErrBreak;
    const oneside_bcd spread = Sub(high, low);
    const oneside_bcd zero = Zero();
    if (IsError(spread) || RealIsEqual(&spread, &zero) == 1) return true;
    const int n = RegressionListCount(x);
    const oneside_bcd* xs = RegressionListCells(x);
    oneside_bcd sum = Zero();
    for (int i = 0; i < n; ++i) {
        sum = Add(sum, w != nullptr ? Mul(xs[i], w[i]) : xs[i]);
        if (BreakPressed() != 0) return false;
    }
    const oneside_bcd mean = Div(sum, N);
    const int e = RealExponent(&spread);
    oneside_bcd half = Zero(), reach = Zero(), size = Zero(), unit = Zero();
    TextToValue("0.5", &half);
    RealScalePow10(&half, &reach, e);
    RealAbs(&mean, &size);
    if (IsError(mean) || RealIsLess(&size, &reach) == 1) return true;
    const oneside_bcd one = Int(1);
    RealScalePow10(&one, &unit, e - 1);
    oneside_bcd whole = Zero();
    const oneside_bcd halfway = Add(Div(mean, unit), half);
    RealIntg(&halfway, &whole);
    *m = Mul(whole, unit);
    if (IsError(*m)) *m = Zero();
    return true;
}

// The coefficients c[0..p] (highest power first) of the polynomial in
// X = x - m as those of the same polynomial in x: p passes of
// c[j] = c[j] - m·c[j-1] (Horner's shift), in fractions where they fit.
void ShiftBack(oneside_bcd* c, int p, const oneside_bcd& m)
{
    for (int i = 0; i < p; ++i)
        for (int j = 1; j <= p - i; ++j) c[j] = Sub(c[j], Mul(m, c[j - 1]));
}

// Order 2 undoes the shift of the data by (m, k).
void Unshift(oneside_bcd* c, const oneside_bcd& m, const oneside_bcd& k)
{
    const oneside_bcd m2 = Mul(m, m);
    const oneside_bcd c1 = Sub(c[1], Mul(Mul(Int(2), c[0]), m));
    const oneside_bcd c2 = Add(Add(c[2], Sub(Mul(c[0], m2), Mul(c[1], m))), k);
    c[1] = c1;
    c[2] = c2;
}

int PolynomialOrder1(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, complex_bcd* result)
{
    if (LinearFit(x, y, freq, result) == 0) return 0;
    ValueCleanNoise(result, result);
    return RejectErrorElements(result);
}

// The exact fit of orders 2 to 4 (ExactPolynomialFit) into the result list; -1 where it was not
// tried (an element is an error value), and the 15-digit solve of PolynomialNormal runs.
int ExactRegression(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, int p, complex_bcd* result)
{
    oneside_bcd c[5]{};
    const oneside_bcd* w = freq != nullptr ? RegressionListCells(freq) : nullptr;
    switch (ExactPolynomialFit(RegressionListCells(x), RegressionListCells(y), w, RegressionListCount(x), p, c)) {
    case ExactFit::kNotTried: return -1;
    case ExactFit::kBreak: return EvalErrBreak(result);
    case ExactFit::kSingular:
    case ExactFit::kErrorElement:
    case ExactFit::kTooLarge:
    case ExactFit::kOutside: return EvalErrMath(result);
    case ExactFit::kDone: break;
    }
    RegressionBlocks<1> work;
    if (!work.Make(1, kResultLength)) return EvalErrMemory(result);
    oneside_bcd* list = work.Cells(0);
    for (int i = 0; i < kResultLength; ++i) list[i] = i <= p ? c[i] : Zero();
    MakeListRef(result, work.h[0], kResultLength, 1);
    work.h[0] = kNullHandle; // the result owns it now
    return RejectErrorElements(result);
}

// Orders 2 to 4 once the lists are checked: the exact fit, else (an element is an error value) the
// normal equations in 15 digits. Order 2 works on the data shifted by their smallest values; orders 3
// and 4 on x shifted by its rounded mean when x lies away from 0, where the normal matrix of powers up
// to 8 is far better conditioned than on raw x, and the coefficients are shifted back.
int PolynomialNormal(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, int p, complex_bcd* result)
{
    if (const int exact = ExactRegression(x, y, freq, p, result); exact >= 0) return exact;
    const int n = RegressionListCount(x);
    RegressionBlocks<6> work; // 0 X, 1 Y, 2 M, 3 v, 4 the result list
    oneside_bcd m = Zero(), k = Zero(), high = Zero();
    if (p == 2) {
        if (ListLowHigh(x, &m, &high) == 0) return LowHighFailure(x, m, result);
        if (ListLowHigh(y, &k, &high) == 0) return LowHighFailure(y, k, result);
    }
    const oneside_bcd* w = freq != nullptr ? RegressionListCells(freq) : nullptr;
    oneside_bcd N = Int(n);
    if (w != nullptr) {
        N = Zero();
        for (int i = 0; i < n; ++i) N = Add(N, w[i]);
        if (IsError(N)) return EvalErrMath(result);
    }
    const oneside_bcd* xs = RegressionListCells(x);
    const oneside_bcd* ys = RegressionListCells(y);
    if (p > 2 && !CentreOfX(x, w, N, &m)) return EvalErrBreak(result);
    const oneside_bcd zero = Zero();
    const bool shifted = p > 2 && RealIsEqual(&m, &zero) != 1;
    work.h[0] = HandleHeapAlloc(n * kCellBytes);
    work.h[1] = HandleHeapAlloc(n * kCellBytes);
    if (work.h[0] == kNullHandle || work.h[1] == kNullHandle) return EvalErrMemory(result);
    for (int i = 0; i < n; ++i) {
        work.Cells(0)[i] = p == 2 || shifted ? Sub(xs[i], m) : xs[i];
        work.Cells(1)[i] = p == 2 ? Sub(ys[i], k) : ys[i];
        if (BreakPressed() != 0) return EvalErrBreak(result);
    }
    const int size = p + 1;
    work.h[4] = HandleHeapAlloc(kResultLength * kCellBytes);
    work.h[2] = HandleHeapAlloc(size * size * kCellBytes);
    work.h[3] = HandleHeapAlloc(size * kCellBytes);
    if (work.h[2] == kNullHandle || work.h[3] == kNullHandle || work.h[4] == kNullHandle) return EvalErrMemory(result);
    oneside_bcd failed = Zero();
    const int filled = FillNormalEquations(work.Cells(0), work.Cells(1), w, n, p, N, work.Cells(2), work.Cells(3), &failed);
    if (filled > 0) return RegressionFail(filled, result);
    if (filled < 0) return RegressionFail(static_cast<int>(ValueErrorCode(&failed)), result);
    complex_bcd M{}, v{}, solution{};
    MakeMatrixRef(&M, work.h[2], size, size, 1);
    MakeMatrixRef(&v, work.h[3], size, 1, 1);
    if (NormalizeComplexConstants(size, &M, &v) == 0) return RegressionFail(static_cast<int>(ValueErrorCode(&M)), result);
    if (SolveLinearSystemAsDecomposed(size, &M, &v, &solution) == 0) return RegressionFail(static_cast<int>(ValueErrorCode(&solution)), result);
    oneside_bcd s[5]{};
    const oneside_bcd* cells = reinterpret_cast<const oneside_bcd*>(HandleHeapBlock(RefCellHandle(&solution.re)));
    bool bad = false;
    for (int i = 0; i < size; ++i) {
        s[i] = cells[i];
        bad = bad || IsError(s[i]);
    }
    FreeTempValue(&solution.re);
    if (bad) return EvalErrMath(result);
    if (shifted) {
        ShiftBack(s, p, m);
        for (int i = 0; i < size; ++i)
            if (IsError(s[i])) return EvalErrMath(result);
    }
    oneside_bcd c[5]{};
    for (int i = 0; i < size; ++i) {
        c[i] = Zero();
        RealCleanNoise(FractionToDecimal(&s[i], &c[i]), &c[i]);
    }
    if (p == 2) Unshift(c, m, k);
    oneside_bcd* list = work.Cells(4);
    for (int i = 0; i < kResultLength; ++i) list[i] = i < size ? c[i] : Zero();
    MakeListRef(result, work.h[4], kResultLength, 1);
    work.h[4] = kNullHandle; // the result owns it now
    ValueCleanNoise(result, result);
    return RejectErrorElements(result);
}

} // namespace
} // namespace least_squares_fits

oneside_bcd* RegressionListCells(const complex_bcd* list)
{
    return reinterpret_cast<oneside_bcd*>(HandleHeapBlock(RefCellHandle(&list->re)));
}

int RegressionListCount(const complex_bcd* list) { return RefCellCount(&list->re); }

int MakeRegressionList(int n, complex_bcd* result)
{
    const McsHandle h = HandleHeapAlloc(static_cast<std::uint32_t>(n) * least_squares_fits::kCellBytes);
    if (h == kNullHandle) return 0;
    oneside_bcd* cells = reinterpret_cast<oneside_bcd*>(HandleHeapBlock(h));
    for (int i = 0; i < n; ++i) RealZero(&cells[i]);
    MakeListRef(result, h, n, 1);
    return 1;
}

int RejectErrorElements(complex_bcd* result)
{
    if (ValueErrorCode(result) != 0) return 0;
    const oneside_bcd* cells = RegressionListCells(result);
    for (int i = 0; i < RegressionListCount(result); ++i) {
        if (ValueErrorCode(&cells[i]) == 0) continue;
        FreeTempValue(&result->re);
        return EvalErrMath(result);
    }
    return 1;
}

int RegressionFail(int code, complex_bcd* result)
{
    MakeErrorResult(static_cast<unsigned>(code), result);
    std::memset(result->im.b, 0, sizeof result->im.b);
    return 0;
}

int SolveFitSystem(int n, const oneside_bcd* m, const oneside_bcd* v, oneside_bcd* out)
{
    using least_squares_fits::kCellBytes;
    const McsHandle hm = HandleHeapAlloc(static_cast<std::uint32_t>(n * n) * kCellBytes);
    const McsHandle hv = HandleHeapAlloc(static_cast<std::uint32_t>(n) * kCellBytes);
    if (hm == kNullHandle || hv == kNullHandle) {
        HandleHeapFree(hm);
        HandleHeapFree(hv);
        return kErrMemory;
    }
    std::memcpy(HandleHeapBlock(hm), m, n * n * kCellBytes);
    std::memcpy(HandleHeapBlock(hv), v, n * kCellBytes);
    complex_bcd M{}, V{}, solution{};
    MakeMatrixRef(&M, hm, n, n, 1);
    MakeMatrixRef(&V, hv, n, 1, 1);
    int code = 0;
    if (NormalizeComplexConstants(n, &M, &V) == 0) {
        code = static_cast<int>(ValueErrorCode(&M));
    } else if (SolveLinearSystemAsDecomposed(n, &M, &V, &solution) == 0) {
        code = static_cast<int>(ValueErrorCode(&solution));
    } else {
        const oneside_bcd* cells = reinterpret_cast<const oneside_bcd*>(HandleHeapBlock(RefCellHandle(&solution.re)));
        for (int i = 0; i < n; ++i) {
            out[i] = cells[i];
            if (code == 0 && ValueErrorCode(&out[i]) != 0) code = static_cast<int>(ValueErrorCode(&out[i]));
        }
        FreeTempValue(&solution.re);
    }
    HandleHeapFree(hm);
    HandleHeapFree(hv);
    return code;
}

int ListLowHigh(const complex_bcd* list, oneside_bcd* low, oneside_bcd* high)
{
    if (ValueIsComplex(list) != 0) return 0;
    const int n = RegressionListCount(list);
    const oneside_bcd* cells = RegressionListCells(list);
    if (n < 1 || cells == nullptr) {
        MakeErrorValue(kErrDimension, low);
        MakeErrorValue(kErrDimension, high);
        return 0;
    }
    *low = cells[0];
    *high = cells[0];
    for (int i = 1; i < n; ++i) {
        if (BreakPressed() != 0) {
            MakeErrorValue(kErrBreak, low);
            MakeErrorValue(kErrBreak, high);
            return 0;
        }
        const int greater = RealIsGreater(&cells[i], high);
        const int less = RealIsLess(&cells[i], low);
        if (greater < 0 || less < 0) {
            *low = cells[i];
            *high = cells[i];
            return 0;
        }
        if (greater == 1) *high = cells[i];
        if (less == 1) *low = cells[i];
    }
    return 1;
}

int RealIntPower(const oneside_bcd* x, int k, oneside_bcd* out)
{
    using least_squares_fits::Mul;
    if (k < 1 || k > 8) {
        CopyCell(x, out);
        return 0;
    }
    const oneside_bcd x1 = *x;
    const oneside_bcd x2 = Mul(x1, x1);
    const oneside_bcd x3 = Mul(x2, x1);
    const oneside_bcd x4 = Mul(x2, x2);
    switch (k) {
    case 1: *out = x1; break;
    case 2: *out = x2; break;
    case 3: *out = x3; break;
    case 4: *out = x4; break;
    case 5: *out = Mul(x4, x1); break;
    case 6: *out = Mul(x3, x3); break;
    case 7: *out = Mul(Mul(x3, x3), x1); break;
    default: *out = Mul(x4, x4); break;
    }
    return 1;
}

int LinearFit(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, complex_bcd* result)
{
    using namespace least_squares_fits;
    BreakEnable();
    oneside_bcd xm = Zero(), ym = Zero(), high = Zero();
    if (ListLowHigh(x, &xm, &high) == 0) return LowHighFailure(x, xm, result);
    if (ListLowHigh(y, &ym, &high) == 0) return LowHighFailure(y, ym, result);
    if (CountsDiffer(x, y) || CountsDiffer(x, freq)) return EvalErrDimension(result);
    if (freq != nullptr && ValueIsComplex(freq) != 0) return RegressionFail(kErrComplexInList, result);
    if (const int exact = ExactLinearFit(x, y, freq, result); exact >= 0) return exact;
    xm = ToFraction(xm);
    ym = ToFraction(ym);
    LinearSums s{};
    if (SumShifted(x, y, freq, xm, ym, &s) != 0) return EvalErrBreak(result);
    const oneside_bcd P = CrossTerm(s.n, s.sxy, s.sx, s.sy);
    const oneside_bcd Q = CrossTerm(s.n, s.sxx, s.sx, s.sx);
    const oneside_bcd R = CrossTerm(s.n, s.syy, s.sy, s.sy);
    const oneside_bcd a = Div(P, Q);
    if (IsError(a)) return EvalErrMath(result);
    oneside_bcd b = Div(Sub(s.sy, Mul(a, s.sx)), s.n);
    b = Add(Sub(b, Mul(a, xm)), ym);
    if (IsError(b)) return EvalErrMath(result);
    // r and r^2 from the roots and ratios of Q and R: their product leaves the range for data of
    // 1E30 while r is a number. (A negative weight may make both negative: their product is then
    // positive, of different signs it has no root.)
    oneside_bcd sizeQ = Zero(), sizeR = Zero(), rootQ = Zero(), rootR = Zero();
    if (RealIsNegative(&Q) != RealIsNegative(&R)) return EvalErrMath(result);
    RealSqrt(RealAbs(&Q, &sizeQ), &rootQ);
    RealSqrt(RealAbs(&R, &sizeR), &rootR);
    oneside_bcd r = Div(Div(P, rootQ), rootR);
    if (IsError(r)) return EvalErrMath(result);
    const bool twoPoints = RegressionListCount(x) == 2;
    const oneside_bcd zero = Zero();
    if (twoPoints) r = RealIsLess(&r, &zero) == 1 ? Int(-1) : Int(1);
    const oneside_bcd bound = CorrelationBound();
    oneside_bcd magnitude = Zero();
    RealAbs(&r, &magnitude);
    if (RealIsGreater(&magnitude, &bound) == 1) return EvalErrMath(result);
    oneside_bcd r2 = Mul(Div(P, Q), Div(P, R));
    if (IsError(r2)) return EvalErrMath(result);
    if (twoPoints) r2 = Int(1);
    if (RealIsGreater(&r2, &bound) == 1) return EvalErrMath(result);
    RealCleanNoise(&r, &r);
    RealCleanNoise(&r2, &r2);
    if (IsIntegerValue(&r) == 1) r2 = Mul(r, r);
    complex_bcd list{};
    if (MakeRegressionList(kResultLength, &list) == 0) return EvalErrMemory(result);
    oneside_bcd* cells = RegressionListCells(&list);
    cells[0] = a;
    cells[1] = b;
    cells[5] = r;
    cells[6] = r2;
    ValueToDecimal(&list, &list);
    *result = list;
    return ValueErrorCode(result) == 0 ? 1 : 0;
}

int PolynomialRegression(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, int order,
                         complex_bcd* result)
{
    using namespace least_squares_fits;
    BreakEnable();
    if (order < 1 || order > 4) return EvalErrMath(result);
    if (AnyComplex(x, y, freq)) return RegressionFail(kErrComplexInList, result);
    if (CountsDiffer(x, freq) || CountsDiffer(x, y)) return EvalErrDimension(result);
    if (RegressionListCount(x) <= order) return EvalErrMath(result);
    if (order == 1) return PolynomialOrder1(x, y, freq, result);
    return PolynomialNormal(x, y, freq, order, result);
}
