// The fits on logarithms of the data: the transformed copies in the handle
// heap, the linear fit over them and the coefficients turned back.
#include "calcsys/stat/TransformedFits.h"

#include "calcsys/eval/EvalErrors.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/LeastSquaresFits.h"

#include <cstring>

namespace transformed_fits {
namespace {

enum Transform { kLogX, kLogY, kLogBoth };

// A transformed copy of one list, freed with the object unless handed on.
struct WorkList {
    complex_bcd ref{};
    bool made = false;
    ~WorkList()
    {
        if (made) FreeTempValue(&ref.re);
    }
};

int Fail(unsigned code, complex_bcd* result)
{
    MakeErrorResult(code, result);
    std::memset(result->im.b, 0, sizeof result->im.b);
    return 0;
}

// Copies the list, taking ln of every element when asked: 0, or the error
// number (3 for a logarithm that fails, 1 Break, 4 a full heap). The
// logarithms are taken less ln of the first element, which goes into *base
// (see LnRatio); the fits on them differ in their intercepts alone.
int CopyList(const complex_bcd* list, bool logarithm, WorkList* out, oneside_bcd* base)
{
    const int n = RegressionListCount(list);
    if (MakeRegressionList(n, &out->ref) == 0) return kErrMemory;
    out->made = true;
    const oneside_bcd* from = RegressionListCells(list);
    oneside_bcd* to = RegressionListCells(&out->ref);
    if (n > 0) *base = from[0];
    for (int i = 0; i < n; ++i) {
        if (logarithm) {
            RealLn(&from[i], &to[i]);
            if (ValueErrorCode(&to[i]) != 0) return kErrMath;
            to[i] = ::LnRatio(from[i], from[0]);
            if (ValueErrorCode(&to[i]) != 0) return kErrMath;
        } else {
            to[i] = from[i];
        }
        if (BreakPressed() != 0) return kErrBreak;
    }
    return 0;
}

// The intercept of the fit on ln x and ln y themselves from that on ln(x/x1) and ln(y/y1) (c):
// c + ln y1 - slope·ln x1, each term where its list was transformed.
oneside_bcd Intercept(Transform t, const oneside_bcd& c, const oneside_bcd& slope, const oneside_bcd& x1,
                      const oneside_bcd& y1)
{
    using namespace dist_cell_math;
    const Cell plus = t == kLogX ? c : real_cell::Of(RealAdd, c, Ln(y1));
    return t == kLogY ? plus : Difference(plus, Mul(slope, Ln(x1)));
}

int TransformedFit(Transform t, const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq,
                   complex_bcd* result)
{
    BreakEnable();
    if (ValueIsComplex(x) != 0 || ValueIsComplex(y) != 0 || (freq != nullptr && ValueIsComplex(freq) != 0))
        return Fail(kErrComplexInList, result);
    const int n = RegressionListCount(x);
    if (RegressionListCount(y) != n || (freq != nullptr && RegressionListCount(freq) != n))
        return Fail(kErrDimension, result);
    if (n < 2) return Fail(kErrMath, result);
    if (BreakPressed() != 0) return Fail(kErrBreak, result);
    WorkList X{}, Y{};
    oneside_bcd baseX{}, baseY{};
    int rc = CopyList(x, t != kLogY, &X, &baseX);
    if (rc == 0) rc = CopyList(y, t != kLogX, &Y, &baseY);
    if (rc != 0) return Fail(static_cast<unsigned>(rc), result);
    if (LinearFit(&X.ref, &Y.ref, freq, result) == 0) return 0;
    oneside_bcd* cells = RegressionListCells(result);
    const oneside_bcd slope = cells[0];
    const oneside_bcd intercept = Intercept(t, cells[1], slope, baseX, baseY);
    if (t == kLogX) {
        cells[0] = intercept;
        cells[1] = slope;
    } else {
        cells[1] = slope;
        RealExp(&intercept, &cells[0]);
        if (ValueErrorCode(&cells[0]) != 0) {
            FreeTempValue(&result->re);
            return Fail(kErrMath, result);
        }
    }
    ValueCleanNoise(result, result);
    return RejectErrorElements(result);
}

} // namespace
} // namespace transformed_fits

// Of 1 + (v - base)/base where v lies near base (ln 1E12 to 15 digits keeps but three digits of
// 1E-12), the two scaled alike by a power of ten near 1/base; of the quotient elsewhere, and ln v - ln base where the quotient leaves the numbers.
oneside_bcd LnRatio(const oneside_bcd& v, const oneside_bcd& base)
{
    using namespace dist_cell_math;
    if (!Gt(v, Zero()) || !Gt(base, Zero())) return ErrorCell(kErrMath);
    const Cell q = Div(v, base);
    if (IsError(q) || IsZero(q)) return Difference(Ln(v), Ln(base));
    if (Lt(Abs(Difference(q, One())), Half())) {
        // Both brought near 1 first: the difference of values near 1E-99 lies below the numbers.
        const int shift = -RealExponent(&base);
        Cell near = v, unit = base;
        RealScalePow10(&v, &near, shift);
        RealScalePow10(&base, &unit, shift);
        const Cell d = Div(Difference(near, unit), unit);
        Cell r{};
        return *RealLnOnePlus(&d, &r);
    }
    return Ln(q);
}

int LogRegression(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, complex_bcd* result)
{
    return transformed_fits::TransformedFit(transformed_fits::kLogX, x, y, freq, result);
}

int ExpRegression(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, complex_bcd* result)
{
    return transformed_fits::TransformedFit(transformed_fits::kLogY, x, y, freq, result);
}

int PowerRegression(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, complex_bcd* result)
{
    return transformed_fits::TransformedFit(transformed_fits::kLogBoth, x, y, freq, result);
}
