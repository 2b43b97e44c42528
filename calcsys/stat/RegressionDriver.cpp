// The regression driver: the model by kind, the stored coefficients and
// goodness of fit, the residual list and the program command's entry.
#include "calcsys/stat/RegressionDriver.h"

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/LeastSquaresFits.h"
#include "calcsys/stat/LogisticRegression.h"
#include "calcsys/stat/MedMedLine.h"
#include "calcsys/stat/OneTwoVarStats.h"
#include "calcsys/stat/RegressionCurve.h"
#include "calcsys/stat/SheetRanges.h"
#include "calcsys/stat/SinRegression.h"
#include "calcsys/stat/StatDataChecks.h"
#include "calcsys/stat/StatListAccess.h"
#include "calcsys/stat/apps/StatResultScreens.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/ExactPolynomialFit.h"
#include "calcsys/stat/TransformedFits.h"
#include "calcsys/stat/DistCellMath.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace regression_driver {
namespace {

constexpr int kRadians = 1;
constexpr int kWorkCapacity = 8;

bool IsRegression(int kind) { return kind >= kStatLinear && kind <= kStatLogistic; }

bool KeepsModelR2(int kind)
{
    return kind == kStatLinear || kind == kStatLogarithmic || kind == kStatExponential || kind == kStatPower;
}

// Elements of the result store: the coefficients and the fit values.
int StoreCount(int kind)
{
    const int c = RegressionCoefficientCount(kind);
    if (KeepsModelR2(kind)) return c + 1;
    return kind == kStatMedMed ? c : c + 2;
}

using real_cell::Add;
using real_cell::Div;
using real_cell::Mul;
using real_cell::Sub;
oneside_bcd Ln(const oneside_bcd& a) { return real_cell::Of(RealLn, a); }
oneside_bcd Exp(const oneside_bcd& a) { return real_cell::Of(RealExp, a); }

oneside_bcd Error(unsigned code)
{
    oneside_bcd e;
    RealZero(&e);
    return *MakeErrorValue(code, &e);
}

oneside_bcd Power(const oneside_bcd& x, int k)
{
    if (k == 1) return x;
    const oneside_bcd x2 = Mul(x, x);
    if (k == 2) return x2;
    return k == 3 ? Mul(x2, x) : Mul(x2, x2);
}

// The residual of point (x, y) under the model of the kind, unrounded
// between steps except by the operations themselves.
oneside_bcd Residual(int kind, const oneside_bcd c[5], const oneside_bcd& x, const oneside_bcd& y)
{
    switch (kind) {
    case kStatLinear:
    case kStatQuadratic:
    case kStatCubic:
    case kStatQuartic: {
        const int order = kind == kStatLinear ? 1 : kind - kStatQuadratic + 2;
        oneside_bcd fit = Mul(c[0], Power(x, order));
        for (int i = 1; i < order; ++i) fit = Add(fit, Mul(c[i], Power(x, order - i)));
        return Sub(y, Add(fit, c[order]));
    }
    case kStatLogarithmic: return Sub(y, Add(c[0], Mul(c[1], Ln(x))));
    case kStatExponential: return Sub(Ln(y), Add(Ln(c[0]), Mul(c[1], x)));
    case kStatPower: return Sub(Ln(y), Add(Ln(c[0]), Mul(c[1], Ln(x))));
    case kStatSinusoidal: {
        oneside_bcd s;
        RealZero(&s);
        const oneside_bcd angle = Add(Mul(c[1], x), c[2]);
        RealSin(&angle, &s, kRadians);
        return Sub(y, Add(Mul(c[0], s), c[3]));
    }
    case kStatLogistic: {
        oneside_bcd minusB;
        RealZero(&minusB);
        RealNegate(&c[1], &minusB);
        const oneside_bcd fit = Div(c[2], Add(real_cell::Small(1), Mul(c[0], Exp(Mul(minusB, x)))));
        return Sub(y, fit);
    }
    default: return Error(kErrMath);
    }
}

// The order of the least-squares polynomial a kind's fit is (1 for the fits on logarithms, of the
// lists FitLists makes), 0 for the other kinds.
int PolynomialOrder(int kind)
{
    switch (kind) {
    case kStatLinear:
    case kStatLogarithmic:
    case kStatExponential:
    case kStatPower: return 1;
    case kStatQuadratic: return 2;
    case kStatCubic: return 3;
    case kStatQuartic: return 4;
    default: return 0;
    }
}

// The lists of a kind's least-squares polynomial in place of xs and ys: of the fits on logarithms,
// those of the lists less that of their first elements (LnRatio), whose fit differs in its intercept
// alone and leaves the same residuals; false where a logarithm fails.
bool FitLists(int kind, std::vector<oneside_bcd>* xs, std::vector<oneside_bcd>* ys)
{
    const auto logarithms = [](std::vector<oneside_bcd>* v) {
        if (v->empty()) return true;
        const oneside_bcd base = v->front();
        for (oneside_bcd& c : *v) {
            c = LnRatio(c, base);
            if (ValueErrorCode(&c) != 0) return false;
        }
        return true;
    };
    if ((kind == kStatLogarithmic || kind == kStatPower) && !logarithms(xs)) return false;
    return !(kind == kStatExponential || kind == kStatPower) || logarithms(ys);
}

// e^u - 1 without the cancellation of e^u less 1 near u = 0: the series below |u| = 1/2.
oneside_bcd ExpMinusOne(const oneside_bcd& u)
{
    using namespace dist_cell_math;
    if (!Lt(Abs(u), Half())) return Difference(Exp(u), One());
    Cell sum = u, term = u;
    for (std::int16_t k = 2; k < 40; ++k) {
        term = Div(Mul(term, u), Int(k));
        const Cell next = real_cell::Of(RealAdd, sum, term);
        if (Eq(next, sum)) break;
        sum = next;
    }
    return sum;
}

// The bound on the error of the exact fit's residual rho_i that the logarithms' rounding leaves:
// each logarithm of a cell is within kLnNoise of its size (a quotient and its logarithm each
// rounded to 15 digits, 2 units of the last digit at most), and such an error in every element
// moves y_i by D and the fit's value at x_i by at most D (1 + |x_i - m| sqrt(W / Sxx)), D the
// largest of them (W the sum of the weights, m and Sxx the mean and the sum of squares of x):
// N = D (2 + |x_i - m| sqrt(W / Sxx)). The logarithms of x count times the slope.
struct LogNoise {
    oneside_bcd largest{}, spread{}, mean{}, first{};
};

constexpr const char* kLnNoise = "2E-14";

LogNoise LogNoiseOf(const std::vector<oneside_bcd>& xs, const std::vector<oneside_bcd>& ys,
                    const std::vector<oneside_bcd>& ws, const oneside_bcd& slope, bool logX, bool logY)
{
    using namespace dist_cell_math;
    LogNoise noise;
    noise.first = xs.front();
    Cell biggest = Zero(), total = Zero(), sum = Zero();
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const Cell part = real_cell::Of(RealAdd, logY ? Abs(ys[i]) : Zero(), logX ? Abs(Mul(slope, xs[i])) : Zero());
        if (Gt(part, biggest)) biggest = part;
        total = real_cell::Of(RealAdd, total, ws[i]);
        sum = real_cell::Of(RealAdd, sum, Mul(ws[i], Difference(xs[i], noise.first)));
    }
    noise.mean = Div(sum, total);
    Cell sxx = Zero();
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const Cell d = Difference(Difference(xs[i], noise.first), noise.mean);
        sxx = real_cell::Of(RealAdd, sxx, Mul(ws[i], Mul(d, d)));
    }
    noise.largest = Mul(biggest, Text(kLnNoise));
    noise.spread = Sqrt(Div(total, sxx));
    return noise;
}

// A residual y (1 - e^-rho) of a fit of ln y has its ten digits where the bound N on rho's error
// is below 5E-11 |e^rho - 1| (the residual's relative error is N / |e^rho - 1|), a residual rho
// of a fit of y itself where N is below 5E-11 |rho|: the residual is no rounding noise of the
// logarithms.
bool ResidualAboveLogNoise(const oneside_bcd& rho, const oneside_bcd& x, const LogNoise& noise, bool logY)
{
    using namespace dist_cell_math;
    const Cell offCentre = Abs(Difference(Difference(x, noise.first), noise.mean));
    const Cell bound = Mul(noise.largest, real_cell::Of(RealAdd, Two(), Mul(offCentre, noise.spread)));
    const Cell change = logY ? ExpMinusOne(rho) : rho;
    if (IsError(change)) return true;  // e^rho beyond the numbers: a relative error far below N
    return Lt(Mul(bound, Text("2E10")), Abs(change));
}

// y - a e^(bx) (y - a x^b) from the residual rho of the fit in logarithms: y (1 - e^-rho), near
// rho = 0 by -y (e^-rho - 1), and e^(ln y - rho) where e^-rho leaves the numbers.
oneside_bcd ResidualOfLogResidual(const oneside_bcd& y, const oneside_bcd& rho)
{
    using namespace dist_cell_math;
    if (Lt(Abs(rho), Half())) return Neg(Mul(y, ExpMinusOne(Neg(rho))));
    return Difference(y, Exp(Difference(Ln(y), rho)));
}

// The residuals of a polynomial kind's exact fit, n of them; empty for the other kinds, where a list
// cannot be read, and where the exact fit was not made. Of the exponential and power fits, y less
// the curve, from the exact fit of the logarithms (slope: the fit's b). Of the fits on logarithms,
// a residual within the bound of the logarithms' rounding is marked in `unconfirmed`: it stands
// only where the residual taken directly from the curve agrees with it (ConfirmedResidual).
std::vector<oneside_bcd> ExactResiduals(int x, int y, int f, int kind, int n, const oneside_bcd& slope,
                                        std::vector<bool>* unconfirmed)
{
    if (PolynomialOrder(kind) == 0 || ListGetSize(0, y) != n || (f != 0 && ListGetSize(0, f) != n)) return {};
    std::vector<oneside_bcd> xs(static_cast<std::size_t>(n)), ys(xs), fs(xs.size(), real_cell::Small(1)), out(xs);
    for (int i = 0; i < n; ++i) {
        if (StatListValue(0, x, i + 1, &xs[i]) != 0 || StatListValue(0, y, i + 1, &ys[i]) != 0) return {};
        if (f != 0 && StatListValue(0, f, i + 1, &fs[i]) != 0) return {};
    }
    std::vector<oneside_bcd> fitXs = xs, fitYs = ys;
    if (!FitLists(kind, &fitXs, &fitYs)) return {};
    const ExactFit exact = ExactPolynomialResiduals(fitXs.data(), fitYs.data(), f != 0 ? fs.data() : nullptr, n,
                                                    PolynomialOrder(kind), out.data());
    if (exact != ExactFit::kDone) return {};
    const bool logX = kind == kStatLogarithmic || kind == kStatPower;
    const bool logY = kind == kStatExponential || kind == kStatPower;
    if (!logX && !logY) return out;
    const LogNoise noise = LogNoiseOf(fitXs, fitYs, fs, slope, logX, logY);
    unconfirmed->assign(out.size(), false);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (ValueErrorCode(&out[i]) != 0) continue;
        (*unconfirmed)[i] = !ResidualAboveLogNoise(out[i], fitXs[i], noise, logY);
        if (logY) out[i] = ResidualOfLogResidual(ys[i], out[i]);
    }
    return out;
}

// A residual of a fit on logarithms that lies within the bound of their rounding: the bound is
// loose, so the residual stands where y less the curve, taken directly with its own roundings,
// agrees with it to 11 digits (two ways with errors of their own that meet are both right);
// elsewhere Ma ERROR.
oneside_bcd ConfirmedResidual(const oneside_bcd& fromLogs, const oneside_bcd& direct)
{
    using namespace dist_cell_math;
    if (ValueErrorCode(&fromLogs) != 0 || ValueErrorCode(&direct) != 0) return Error(kErrMath);
    const Cell apart = Abs(Difference(fromLogs, direct));
    return Gt(apart, Mul(Abs(fromLogs), Text("1E-11"))) ? Error(kErrMath) : fromLogs;
}

int Parameters(int kind)
{
    switch (kind) {
    case kStatQuadratic: return 3;
    case kStatCubic: return 4;
    case kStatQuartic: return 5;
    default: return 2;
    }
}

int CallModel(int kind, const complex_bcd* x, const complex_bcd* y, const complex_bcd* f, complex_bcd* result)
{
    switch (kind) {
    case kStatLinear: return PolynomialRegression(x, y, f, 1, result);
    case kStatMedMed: return MedMedRegression(x, y, f, result);
    case kStatQuadratic: return PolynomialRegression(x, y, f, 2, result);
    case kStatCubic: return PolynomialRegression(x, y, f, 3, result);
    case kStatQuartic: return PolynomialRegression(x, y, f, 4, result);
    case kStatLogarithmic: return LogRegression(x, y, f, result);
    case kStatExponential: return ExpRegression(x, y, f, result);
    case kStatPower: return PowerRegression(x, y, f, result);
    case kStatSinusoidal: return SinRegression(x, y, result);
    default: return LogisticRegression(x, y, result);
    }
}

int WriteGraphList(int kind, int k, const RegressionCoefficients& coefficients)
{
    const int c = RegressionCoefficientCount(kind);
    const int number = 10 * k;
    if (CreateGraphResultList(kind, number, c) != 0) return kErrMemory;
    for (int i = 0; i < c; ++i) {
        complex_bcd v{};
        v.re = coefficients.slot[i].re;
        if (ListSetElement(kStatWorkListFile, number, i + 1, &v) != MCS_OK) return kErrMemory;
    }
    return 0;
}

int WriteResultStore(int kind, int x, int y, int f, const RegressionCoefficients& coefficients)
{
    const int c = RegressionCoefficientCount(kind);
    if (CreateStatResultStore(kind, StoreCount(kind)) != 0) return kErrMemory;
    for (int i = 0; i < c; ++i)
        if (SetStatResultItem(i + 1, &coefficients.slot[i]) != 0) return kErrMemory;
    if (kind != kStatMedMed) {
        complex_bcd mse{}, r2{};
        if (RegressionFitStats(kind, x, y, f, &mse.re, &r2.re) != 0) mse.re = r2.re = Error(kErrMath);
        if (KeepsModelR2(kind)) {
            if (SetStatResultItem(c + 1, &mse) != 0) return kErrMemory;
        } else if (SetStatResultItem(c + 1, &r2) != 0 || SetStatResultItem(c + 2, &mse) != 0) {
            return kErrMemory;
        }
    }
    if (int rc = StoreResidualList(x, y, f, kind, &coefficients); rc != 0) {
        ClearStatResults();
        return rc;
    }
    return 0;
}

} // namespace
} // namespace regression_driver

int RegressionCoefficientCount(int kind)
{
    static constexpr int kCounts[] = {4, 8, 3, 4, 5, 4, 4, 4, 4, 3};
    return regression_driver::IsRegression(kind) ? kCounts[kind - kStatLinear] : 0;
}

int CopyRegressionList(const complex_bcd* cell, complex_bcd* out, int capacity)
{
    if (ValueErrorCode(cell) != 0) return 0;
    const int n = RegressionListCount(cell);
    const oneside_bcd* cells = RegressionListCells(cell);
    for (int i = 0; i < n && i < capacity; ++i) {
        out[i] = complex_bcd{};
        if (ValueIsComplex(&cells[i]) == 1)
            MakeErrorResult(kErrNonReal, &out[i]);
        else
            out[i].re = cells[i];
    }
    HandleHeapFree(RefCellHandle(&cell->re));
    return n < capacity ? n : capacity;
}

int ComputeRegression(int kind, int x, int y, int f, RegressionCoefficients* out)
{
    using namespace regression_driver;
    if (!IsRegression(kind)) return 0;
    if (int rc = CheckStatCalcData(kind, x, y, f); rc != 0) return rc;
    complex_bcd xs{}, ys{}, fs{};
    if (CurrentStatListRef(x, &xs) != 0 || CurrentStatListRef(y, &ys) != 0) return kErrMemory;
    const bool withFreq = f != 0 && kind != kStatSinusoidal && kind != kStatLogistic;
    if (withFreq && CurrentStatListRef(f, &fs) != 0) return kErrMemory;
    complex_bcd result{};
    if (CallModel(kind, &xs, &ys, withFreq ? &fs : nullptr, &result) != 1) {
        const int code = static_cast<int>(ValueErrorCode(&result));
        return code != 0 ? code : int{kErrMath};
    }
    complex_bcd work[kWorkCapacity] = {};
    CopyRegressionList(&result, work, kWorkCapacity);
    *out = RegressionCoefficients{};
    for (int i = 0; i < kWorkCapacity; ++i) out->slot[i].re = work[i].re;
    if (KeepsModelR2(kind)) {
        out->slot[2].re = work[5].re;
        out->slot[3].re = work[6].re;
    }
    return 0;
}

int RegressionFitStats(int kind, int x, int y, int f, oneside_bcd* mse, oneside_bcd* r2)
{
    using namespace regression_driver;
    const int n = ListGetSize(0, y);
    if (n <= 0) return kErrDimension;
    if (kind == kStatSinusoidal || kind == kStatLogistic) f = 0;
    oneside_bcd c[5]{};
    for (int i = 0; i < 5; ++i) {
        complex_bcd v{};
        c[i] = GetStatResult(kStatA + i, &v) == kStatUnavailable ? real_cell::Small(0) : v.re;
    }
    bool failed = false;
    std::vector<oneside_bcd> xs(n), ys(n), fs(n, real_cell::Small(1));
    oneside_bcd total = f != 0 ? real_cell::Small(0) : real_cell::Small(static_cast<std::int16_t>(n));
    oneside_bcd sumY = real_cell::Small(0);
    for (int i = 0; i < n; ++i) {
        if (StatListValue(0, x, i + 1, &xs[i]) != 0 || StatListValue(0, y, i + 1, &ys[i]) != 0) failed = true;
        if (f != 0) {
            if (StatListValue(0, f, i + 1, &fs[i]) != 0 || RealIsNegative(&fs[i])) failed = true;
            total = Add(total, fs[i]);
        }
        sumY = Add(sumY, Mul(ys[i], fs[i]));
    }
    std::vector<oneside_bcd> fitXs = xs, fitYs = ys;
    if (!failed && PolynomialOrder(kind) > 0 && FitLists(kind, &fitXs, &fitYs)) {
        // The fit's own sums in exact arithmetic: the coefficients rounded to 15 digits, with raw
        // powers of x far from 0, leave residuals of their rounding.
        oneside_bcd exactMse{}, exactR2{};
        const ExactFit exact = ExactPolynomialFitStats(fitXs.data(), fitYs.data(), f != 0 ? fs.data() : nullptr, n,
                                                       PolynomialOrder(kind), &exactMse, &exactR2);
        if (exact == ExactFit::kErrorElement) exactMse = exactR2 = Error(kErrMath);
        if (exact == ExactFit::kDone || exact == ExactFit::kErrorElement) {
            *mse = exactMse;
            if (!KeepsModelR2(kind)) *r2 = exactR2;
            return 0;
        }
    }
    const oneside_bcd mean = Div(sumY, total);
    oneside_bcd sse = real_cell::Small(0), sst = real_cell::Small(0);
    for (int i = 0; i < n; ++i) {
        const oneside_bcd r = Residual(kind, c, xs[i], ys[i]);
        sse = Add(sse, Mul(Mul(r, r), fs[i]));
        const oneside_bcd d = Sub(ys[i], mean);
        sst = Add(sst, Mul(Mul(d, d), fs[i]));
    }
    const oneside_bcd p = real_cell::Small(static_cast<std::int16_t>(Parameters(kind)));
    const oneside_bcd dof = Sub(total, p);
    const oneside_bcd zero = real_cell::Small(0);
    if (kind != kStatSinusoidal && kind != kStatLogistic && RealIsGreater(&dof, &zero) != 1) {
        *mse = Error(kErrMath);
    } else {
        *mse = Div(sse, dof);
        RealCleanNoise(mse, mse);
    }
    if (kind == kStatSinusoidal || kind == kStatLogistic) {
        *r2 = Error(kErrMath);
    } else if (!KeepsModelR2(kind)) {
        *r2 = Sub(real_cell::Small(1), Div(sse, sst));
        RealCleanNoise(r2, r2);
        if (RealIsNegative(r2)) *r2 = Error(kErrMath);
    }
    if (failed) *mse = *r2 = Error(kErrMath);
    return 0;
}

int StoreResidualList(int x, int y, int f, int kind, const RegressionCoefficients* coefficients)
{
    const int target = SetupGetByte(kResidListSetup);
    if (target == 0) return 0;
    const int n = ListGetSize(0, x);
    if (n <= 0) return kErrMemory;
    std::vector<bool> unconfirmed;
    const std::vector<oneside_bcd> exact =
        regression_driver::ExactResiduals(x, y, f, kind, n, coefficients->slot[1].re, &unconfirmed);
    if (ListCreateReplace(0, 0, n) != MCS_OK) return kErrMemory;
    oneside_bcd c[5]{};
    for (int i = 0; i < 5; ++i) c[i] = coefficients->slot[i].re;
    for (int i = 1; i <= n; ++i) {
        oneside_bcd xi{}, yi{}, fit{};
        const std::size_t at = static_cast<std::size_t>(i - 1);
        const bool confirm = !exact.empty() && at < unconfirmed.size() && unconfirmed[at];
        int rc = StatListValue(0, x, i, &xi);
        if (rc == 0 && (exact.empty() || confirm)) {
            rc = EvalRegressionModel(kind, c, &xi, &fit);
            // A curve beyond the numbers confirms nothing: the residual is then Ma ERROR.
            if (rc != 0 && confirm) {
                fit = regression_driver::Error(kErrMath);
                rc = 0;
            }
        }
        if (rc == 0) rc = StatListValue(0, y, i, &yi);
        if (rc != 0) {
            ListDelete(0, 0);
            return rc;
        }
        complex_bcd r{};
        if (exact.empty())
            r.re = regression_driver::Sub(yi, fit);
        else if (confirm)
            r.re = regression_driver::ConfirmedResidual(exact[at], regression_driver::Sub(yi, fit));
        else
            r.re = exact[at];
        if (ListSetElement(0, 0, i, &r) != MCS_OK) {
            ListDelete(0, 0);
            return kErrMemory;
        }
    }
    if (ListCopy(0, 0, 0, target) != MCS_OK) {
        ListDelete(0, 0);
        return kErrMemory;
    }
    return 0;
}

int RunRegression(int mode, int k, int kind, int x, int y, int f)
{
    using namespace regression_driver;
    if (int rc = CheckStatCalcData(kind, x, y, f); rc != 0) return rc;
    if (mode == 0 || mode == 3) ClearStatResults();
    if (mode == 1 || mode == 3) DeleteGraphWorkLists(k);
    if (!IsRegression(kind)) return 0;
    RegressionCoefficients coefficients{};
    if (int rc = ComputeRegression(kind, x, y, f, &coefficients); rc != 0) return rc;
    if (mode == 0 || mode == 3)
        if (int rc = WriteResultStore(kind, x, y, f, coefficients); rc != 0) return rc;
    if (mode == 1 || mode == 3) return WriteGraphList(kind, k, coefficients);
    return 0;
}

int RegressionCompute(const StatCalcSettings* settings, int /*sheet*/)
{
    return RunRegression(0, 0, settings->kind, settings->twoVarX, settings->twoVarY, settings->twoVarFreq);
}

int RegressionFromSettings()
{
    StatCalcSettings s{};
    if (ReadStatCalcSettings(&s) != 0) return kErrMemory;
    return RegressionCompute(&s, 0);
}

int RegressionFromSheet()
{
    SheetStatCalcSettings sheet{};
    if (ReadSheetStatCalcSettings(&sheet) != 0) return kErrMemory;
    StatCalcSettings s{};
    if (int rc = SheetCalcToLists(&s, &sheet, 0); rc != 0) return rc;
    return RegressionCompute(&s, 1);
}

int RegressionToGraphList(int k, const StatGraphRecord* record)
{
    return RunRegression(1, k, record->graphType, record->xList, record->yList, record->freqList);
}

int RegressionForDraw(const StatCalcSettings* settings)
{
    if (!regression_driver::IsRegression(settings->kind)) return 0;
    return RunRegression(3, 0, settings->kind, settings->twoVarX, settings->twoVarY, settings->twoVarFreq);
}

int StatCalcForKind(const StatCalcSettings* settings, int* error, int mode)
{
    *error = 0;
    if (mode == 0) {
        ClearStatResults();
        ClearStatListResult();
    }
    const int kind = settings->kind;
    const bool known = regression_driver::IsRegression(kind) || kind == kStatOneVariable || kind == kStatTwoVariable;
    if (!known) return kStatUnavailable;
    if (mode == 1) return CalcCommandResultScreen(kind, error);
    if (mode != 0) return 0;
    int rc = 0;
    if (kind == kStatOneVariable)
        rc = OneVarFromSettings();
    else if (kind == kStatTwoVariable)
        rc = TwoVarFromSettings();
    else
        rc = RegressionFromSettings();
    *error = rc;
    return rc != 0 ? kStatUnavailable : 0;
}
