// The time-value-of-money numerics of the finance application.
#include "calcsys/apps/finance/TvmSolve.h"

#include <initializer_list>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"

namespace tvm_solve {
namespace {

// Value cells built once per call: the numbers the formulas use.
struct Constants {
    oneside_bcd zero{}, one{}, two{}, hundred{}, minusOne{}, cent{}, relLimit{}, half{}, four{}, five{}, six{}, roundingUnit{}, sumLimit{};
    Constants()
    {
        RealZero(&zero);
        RealOne(&one);
        RealTwo(&two);
        LongToValue(100, &hundred);
        LongToValue(-1, &minusOne);
        TextToValue("1E-2", &cent);
        TextToValue("1E-9", &relLimit);
        TextToValue("0.5", &half);
        LongToValue(4, &four);
        LongToValue(5, &five);
        LongToValue(6, &six);
        TextToValue("5E-16", &roundingUnit);
        TextToValue("4E-11", &sumLimit);
    }
};

// Small value helpers that return the result by value, so that each formula
// reads in the order it is computed.
// Sums and differences here keep their noise (RealAdd, RealSubtract).
oneside_bcd Add(const oneside_bcd& a, const oneside_bcd& b) { return real_cell::Of(RealAdd, a, b); }
oneside_bcd Sub(const oneside_bcd& a, const oneside_bcd& b) { return real_cell::Of(RealSubtract, a, b); }
using real_cell::Div;
using real_cell::Mul;
oneside_bcd Neg(const oneside_bcd& a)
{
    oneside_bcd r{};
    return *RealNegate(&a, &r);
}
oneside_bcd Abs(const oneside_bcd& a)
{
    oneside_bcd r{};
    return *RealAbs(&a, &r);
}
oneside_bcd Growth(const oneside_bcd& i, const oneside_bcd& x)
{
    oneside_bcd r{};
    return *GrowthFactor(&i, &x, &r);
}
oneside_bcd GrowthMinusOne(const oneside_bcd& i, const oneside_bcd& x)
{
    oneside_bcd r{};
    return *GrowthFactorMinusOne(&i, &x, &r);
}
oneside_bcd Sum(const oneside_bcd& pv, const oneside_bcd& pmt, const oneside_bcd& bgn, const oneside_bcd& fv)
{
    oneside_bcd r{};
    return *SumTvmTerms(&pv, &pmt, &bgn, &fv, &r);
}
oneside_bcd MathError()
{
    oneside_bcd r{};
    return *MakeErrorValue(kErrMath, &r);
}

using real_cell::IsZeroForm;
bool IsPositive(const oneside_bcd& v) { return !RealHasMinusSign(&v) && !IsZeroForm(v) && ValueErrorCode(&v) == 0; }
bool SignsDiffer(const oneside_bcd& a, const oneside_bcd& b) { return RealHasMinusSign(&a) != RealHasMinusSign(&b); }

oneside_bcd Field(const std::uint8_t* image, int field)
{
    oneside_bcd r{};
    FractionToDecimal(reinterpret_cast<const oneside_bcd*>(image + field * kFinanceValueSize), &r);
    return r;
}

// (1 - (1+i)^(B-n)) / i in the positive form, ((1+i)^(n+B) - 1) / i in the
// negative form.
oneside_bcd Annuity(const TvmWork& w, bool positive, int bgn, const Constants& k)
{
    const oneside_bcd& b = bgn != 0 ? k.one : k.zero;
    oneside_bcd t = positive ? Sub(b, w.n) : Add(w.n, b);
    t = GrowthMinusOne(w.i, t);
    if (positive) t = Neg(t);
    return Div(t, w.i);
}

struct Terms {
    oneside_bcd pv, pmt, bgn, fv;
};

Terms EquationTerms(const TvmWork& w, bool positive, int bgn, const Constants& k)
{
    Terms t{};
    if (positive) {
        t.pv = w.pv;
        t.fv = Mul(w.fv, Growth(w.i, Neg(w.n)));
        t.bgn = bgn != 0 ? w.pmt : k.zero;
    } else {
        t.pv = Mul(w.pv, Growth(w.i, w.n));
        t.fv = w.fv;
        t.bgn = bgn != 0 ? Neg(w.pmt) : k.zero;
    }
    t.pmt = Mul(w.pmt, Annuity(w, positive, bgn, k));
    return t;
}

// A bound on the relative error of each term of the equation as the closed
// forms compute it, in units of 5E-16 (the roundings of the digits the
// operations carry past the 15 a value shows): the growth
// exponent y = n log10(1+i) carries two roundings of its own size, which 10^y
// turns into 2 ln 10 |y| < 5 |y| of them, and the power, products, quotient
// and sums add six more. |n| + 1 covers every exponent the forms take
// (B - n, n + B, n - 1).
oneside_bcd TermErrorBound(const TvmWork& w, const Constants& k)
{
    oneside_bcd l{};
    RealLogOnePlus(&w.i, &l);
    const oneside_bcd y = Abs(Mul(Add(Abs(w.n), k.one), l));
    return Mul(Add(Mul(y, k.five), k.six), k.roundingUnit);
}

// Whether a sum of terms, each known to a relative error of at most eps, is
// known to ten digits: the terms' errors, up to eps times the sum of their
// sizes, stay below 4E-11 of the sum's size, which leaves 1E-11 for the
// division that follows within the half unit of the 10th digit (5E-11). A
// sum that cancels further shows Ma ERROR, as its digits are noise.
bool SumKnown(const oneside_bcd& sum, std::initializer_list<const oneside_bcd*> terms, const oneside_bcd& eps,
              const Constants& k)
{
    if (ValueErrorCode(&sum) != 0) return true;
    oneside_bcd size = k.zero;
    for (const oneside_bcd* t : terms) size = Add(size, Abs(*t));
    const oneside_bcd error = Mul(size, eps);
    const oneside_bcd allowed = Mul(Abs(sum), k.sumLimit);
    return ValueErrorCode(&error) == 0 && ValueErrorCode(&allowed) == 0 && RealIsLessEqual(&error, &allowed) == 1;
}

bool PositiveForm(const TvmWork& w) { return (w.signClass & kTvmNegativeBit) == 0; }

oneside_bcd Residual(const TvmWork& w, int bgn, const Constants& k)
{
    const Terms t = EquationTerms(w, PositiveForm(w), bgn, k);
    return Sum(t.pv, t.pmt, t.bgn, t.fv);
}

// The derivative of the residual at i, term by term as each is written.
oneside_bcd Derivative(const TvmWork& w, int bgn, const Constants& k)
{
    const oneside_bcd& i = w.i;
    const oneside_bcd& n = w.n;
    const oneside_bcd& pmt = w.pmt;
    const oneside_bcd inverse = Div(k.one, i);
    const oneside_bcd square = Mul(i, i);
    oneside_bcd pvTerm = k.zero, pmtTerm{}, fvTerm = k.zero;
    if (PositiveForm(w)) {
        if (bgn != 0) {
            pmtTerm = Mul(Div(Mul(pmt, Growth(i, Neg(n))), i), Add(inverse, n));
        } else {
            pmtTerm = Mul(Div(Mul(pmt, Growth(i, Neg(Add(n, k.one)))), i), Add(Add(inverse, k.one), n));
        }
        pmtTerm = Add(pmtTerm, Div(Neg(pmt), square));
        fvTerm = Mul(Mul(Neg(w.fv), n), Growth(i, Sub(Neg(n), k.one)));
    } else {
        pvTerm = Mul(Mul(w.pv, n), Growth(i, Sub(n, k.one)));
        if (bgn != 0) {
            pmtTerm = Mul(Div(Mul(pmt, Growth(i, n)), i), Sub(n, inverse));
        } else {
            pmtTerm = Mul(Div(Mul(pmt, Growth(i, Sub(n, k.one))), i), Sub(Sub(n, inverse), k.one));
        }
        pmtTerm = Add(pmtTerm, Div(pmt, square));
    }
    return Sum(pvTerm, pmtTerm, k.zero, fvTerm);
}

bool BgnCheck(const TvmWork& w)
{
    if (IsZeroForm(w.pv)) return true;
    const oneside_bcd s = Add(w.pv, w.pmt);
    if (IsZeroForm(w.fv)) return !IsZeroForm(s) && SignsDiffer(s, w.pmt);
    if (IsZeroForm(s)) return !SignsDiffer(w.pv, w.fv);
    return SignsDiffer(s, w.fv);
}

bool EndCheck(const TvmWork& w)
{
    const oneside_bcd s = Add(w.fv, w.pmt);
    if (IsZeroForm(w.pv)) return !IsZeroForm(s) && SignsDiffer(s, w.pmt);
    if (IsZeroForm(s)) return !IsZeroForm(w.fv) && !SignsDiffer(w.fv, w.pv);
    return SignsDiffer(s, w.pv);
}

// Step 2 of the compound solve: a negative I% whose decimal exponent is 0 or
// more and ends in 2, 3, 6 or 7.
bool RateGuardCatches(const oneside_bcd& rate)
{
    if (ValueErrorCode(&rate) != 0 || rate.b[0] >> 4 != 6) return false;
    const int exponent = 10 * (rate.b[0] & 0x0F) + (rate.b[1] >> 4);
    const int last = exponent % 10;
    return last == 2 || last == 3 || last == 6 || last == 7;
}

// Step 3 of the rate solve: the period counts that leave no rate to find.
bool PeriodsRefused(const TvmWork& w, int bgn, const Constants& k)
{
    if (IsZeroForm(w.pv)) return IsZeroForm(w.n) || (bgn == 0 && RealIsEqual(&w.n, &k.one) == 1);
    const bool fvOpposesPv = !IsZeroForm(w.fv) && SignsDiffer(w.pv, w.fv);
    return !fvOpposesPv && IsZeroForm(w.n);
}

// The Newton iteration from i = 0: the rate in percent per period, or an error.
oneside_bcd IterateRate(TvmWork* w, const oneside_bcd& t, int bgn, const Constants& k)
{
    const bool positive = PositiveForm(*w);
    w->iterations = 0;
    w->i = k.zero;
    w->f = t;
    oneside_bcd s = positive == (bgn != 0) ? Sub(w->n, k.one) : Add(w->n, k.one);
    s = Mul(Div(s, k.two), w->pmt);
    s = Mul(Add(s, positive ? w->fv : w->pv), w->n);
    w->derivative = positive ? Neg(s) : s;
    w->bestResidual = Abs(t);
    w->bestRate = k.zero;
    for (;;) {
        oneside_bcd result{};
        const int status = NewtonRateStep(w, &result);
        if (status != kTvmContinue) return result;
        if (BreakPressed() != 0) {
            oneside_bcd stop{};
            return *MakeErrorValue(kErrBreak, &stop);
        }
        w->f = Residual(*w, bgn, k);
        w->derivative = Derivative(*w, bgn, k);
    }
}

} // namespace
} // namespace tvm_solve

oneside_bcd* GrowthFactor(const oneside_bcd* i, const oneside_bcd* x, oneside_bcd* result)
{
    oneside_bcd l{};
    RealLogOnePlus(i, &l);
    RealMultiply(x, &l, &l);
    return RealPow10(&l, result);
}

oneside_bcd* GrowthFactorMinusOne(const oneside_bcd* i, const oneside_bcd* x, oneside_bcd* result)
{
    oneside_bcd l{};
    RealLogOnePlus(i, &l);
    RealMultiply(x, &l, &l);
    return RealPow10MinusOne(&l, result);
}

void BuildTvmWork(const std::uint8_t* image, TvmWork* work)
{
    using namespace tvm_solve;
    const Constants k;
    work->n = Field(image, kFinanceN);
    work->pv = Field(image, kFinancePresentValue);
    work->pmt = Field(image, kFinancePayment);
    work->fv = Field(image, kFinanceFutureValue);
    const oneside_bcd rate = Field(image, kFinanceInterest);
    const oneside_bcd perYear = Field(image, kFinancePaymentsPerYear);
    const oneside_bcd compoundings = Field(image, kFinanceCompoundingsPerYear);
    work->iterations = 0;
    work->i = Mul(rate, k.cent);
    if (RealIsEqual(&perYear, &k.one) == 1 && RealIsEqual(&compoundings, &k.one) == 1) return;
    if (work->caller != kTvmCallerCompound && work->caller != kTvmCallerAmortization) return;
    work->ratio = Div(compoundings, perYear);
    const oneside_bcd r = Div(rate, Mul(compoundings, k.hundred));
    // A rate of -100 % or less per compounding period has no rate per payment
    // period (a power would take a negative base to an even power and make it
    // a large positive rate).
    if (ValueErrorCode(&r) != 0 || RealIsLessEqual(&r, &k.minusOne) == 1) {
        work->i = MathError();
        return;
    }
    // (1 + r)^ratio - 1 without forming 1 + r, which would lose a rate below
    // the last digit of 1; one compounding per payment keeps r itself.
    work->i = RealIsEqual(&work->ratio, &k.one) == 1 ? r : GrowthMinusOne(r, work->ratio);
}

oneside_bcd* SumTvmTerms(const oneside_bcd* pvTerm, const oneside_bcd* pmtTerm, const oneside_bcd* bgnTerm,
                         const oneside_bcd* fvTerm, oneside_bcd* result)
{
    oneside_bcd t{};
    RealZero(&t);
    const oneside_bcd zero = t;
    for (const oneside_bcd* slot : {pvTerm, pmtTerm, bgnTerm, fvTerm, &zero}) RealAdd(&t, slot, &t);
    *result = t;
    return result;
}

oneside_bcd* SolveTvmN(const TvmWork* work, int bgn, oneside_bcd* result)
{
    using namespace tvm_solve;
    const Constants k;
    const TvmWork& w = *work;
    if (w.signClass == kTvmRateZero) {
        *result = Div(Neg(Add(w.pv, w.fv)), w.pmt);
        return result;
    }
    oneside_bcd numerator{};
    oneside_bcd denominator{};
    RealLogOnePlus(&w.i, &denominator);
    // The ratio's relative error, in units of the rounding: one for a quotient
    // of fields, and for the quotient of two sums each sum's cancellation.
    oneside_bcd ratioError = Mul(k.two, k.roundingUnit);
    if (IsZeroForm(w.pmt)) {
        const oneside_bcd ratio = Div(Neg(w.fv), w.pv);
        RealLog(&ratio, &numerator);
    } else {
        const oneside_bcd p = bgn != 0 ? Mul(w.pmt, Add(k.one, w.i)) : w.pmt;
        const oneside_bcd fvTerm = Mul(w.fv, w.i);
        const oneside_bcd pvTerm = Mul(w.pv, w.i);
        const oneside_bcd top = Sub(p, fvTerm);
        const oneside_bcd bottom = Add(p, pvTerm);
        const oneside_bcd ratio = Div(top, bottom);
        const oneside_bcd sumError = Mul(k.four, k.roundingUnit);
        // ratio - 1 = -(FV + PV) i / bottom, with no cancellation of top
        // against bottom: near 1 the ratio's logarithm is log10(1 + that).
        const oneside_bcd moneySum = Add(w.fv, w.pv);
        const oneside_bcd x = Div(Neg(Mul(moneySum, w.i)), bottom);
        const oneside_bcd size = Abs(x);
        if (IsZeroForm(moneySum)) {
            // FV = -PV to every digit: the ratio is 1 and n is 0 exactly.
            RealZero(result);
            return result;
        }
        if (ValueErrorCode(&x) == 0 && RealIsLess(&size, &k.half) == 1) {
            RealLogOnePlus(&x, &numerator);
            // For |x| < 1/2, log10(1 + x) moves by less than 2 |x| times x's
            // relative error over ln 10, against a size of |x| / (2 ln 10).
            oneside_bcd xError = Mul(Div(Add(Abs(w.fv), Abs(w.pv)), Abs(moneySum)), sumError);
            xError = Add(xError, Mul(Div(Add(Abs(p), Abs(pvTerm)), Abs(bottom)), sumError));
            ratioError = Mul(Mul(k.two, size), Add(xError, sumError));
        } else {
            RealLog(&ratio, &numerator);
            ratioError = Add(ratioError, Mul(Div(Add(Abs(p), Abs(fvTerm)), Abs(top)), sumError));
            ratioError = Add(ratioError, Mul(Div(Add(Abs(p), Abs(pvTerm)), Abs(bottom)), sumError));
        }
    }
    // log10 of the ratio moves by up to its relative error over ln 10: it is
    // known to ten digits only where that stays below 1E-11 of its size.
    if (ValueErrorCode(&numerator) == 0 && !SumKnown(numerator, {&k.one}, ratioError, k)) {
        *result = MathError();
        return result;
    }
    *result = Div(numerator, denominator);
    return result;
}

oneside_bcd* SolveTvmPV(const TvmWork* work, int bgn, oneside_bcd* result)
{
    using namespace tvm_solve;
    const Constants k;
    const TvmWork& w = *work;
    if (w.signClass == kTvmRateZero) {
        *result = Neg(Add(Mul(w.pmt, w.n), w.fv));
        return result;
    }
    const bool positive = PositiveForm(w);
    const Terms t = EquationTerms(w, positive, bgn, k);
    const oneside_bcd f1 = positive ? k.one : Growth(w.i, w.n);
    const oneside_bcd s = Sum(k.zero, t.pmt, t.bgn, t.fv);
    if (!SumKnown(s, {&t.pmt, &t.bgn, &t.fv}, TermErrorBound(w, k), k)) {
        *result = MathError();
        return result;
    }
    *result = Div(Neg(s), f1);
    return result;
}

oneside_bcd* SolveTvmPMT(const TvmWork* work, int bgn, oneside_bcd* result)
{
    using namespace tvm_solve;
    const Constants k;
    const TvmWork& w = *work;
    if (w.signClass == kTvmRateZero) {
        *result = Div(Neg(Add(w.pv, w.fv)), w.n);
        return result;
    }
    const bool positive = PositiveForm(w);
    const Terms t = EquationTerms(w, positive, bgn, k);
    oneside_bcd a = Annuity(w, positive, bgn, k);
    const oneside_bcd annuity = a;
    if (bgn != 0) a = positive ? Add(a, k.one) : Sub(a, k.one);
    const oneside_bcd eps = TermErrorBound(w, k);
    const oneside_bcd s = Sum(t.pv, k.zero, k.zero, t.fv);
    if (!SumKnown(s, {&t.pv, &t.fv}, eps, k) || !SumKnown(a, {&annuity, &k.one}, eps, k)) {
        *result = MathError();
        return result;
    }
    *result = Div(Neg(s), a);
    return result;
}

oneside_bcd* SolveTvmFV(const TvmWork* work, int bgn, oneside_bcd* result)
{
    using namespace tvm_solve;
    const Constants k;
    const TvmWork& w = *work;
    if (w.signClass == kTvmRateZero) {
        *result = Neg(Add(Mul(w.pmt, w.n), w.pv));
        return result;
    }
    const bool positive = PositiveForm(w);
    const Terms t = EquationTerms(w, positive, bgn, k);
    const oneside_bcd f2 = positive ? Growth(w.i, Neg(w.n)) : k.one;
    const oneside_bcd s = Sum(t.pv, t.pmt, t.bgn, k.zero);
    if (!SumKnown(s, {&t.pv, &t.pmt, &t.bgn}, TermErrorBound(w, k), k)) {
        *result = MathError();
        return result;
    }
    *result = Div(Neg(s), f2);
    return result;
}

bool TvmRateSignClass(const TvmWork* work, const oneside_bcd* t, int bgn, std::uint32_t* signClass)
{
    using namespace tvm_solve;
    const TvmWork& w = *work;
    const bool passed = bgn != 0 ? BgnCheck(w) : EndCheck(w);
    const bool referenceIsPv = bgn != 0 ? IsZeroForm(w.fv) : !IsZeroForm(w.pv);
    const oneside_bcd& v = referenceIsPv ? w.pv : w.fv;
    const bool negative = referenceIsPv ? !SignsDiffer(v, *t) : SignsDiffer(v, *t);
    *signClass = negative ? kTvmNegativeForm : kTvmPositiveForm;
    return passed;
}

int NewtonRateStep(TvmWork* work, oneside_bcd* result)
{
    using namespace tvm_solve;
    const Constants k;
    TvmWork& w = *work;
    // A zero derivative, or an error in the residual or its derivative, has no
    // Newton step: the division would make the new rate an error value that the
    // step test cannot judge.
    if (ValueErrorCode(&w.f) != 0 || ValueErrorCode(&w.derivative) != 0 || IsZeroForm(w.derivative)) {
        *result = MathError();
        return kTvmFailed;
    }
    const oneside_bcd magnitude = Abs(w.f);
    if (RealIsLess(&magnitude, &w.bestResidual) == 1) {
        w.bestResidual = magnitude;
        w.bestRate = w.i;
    }
    oneside_bcd rate = w.i;
    if (!IsZeroForm(w.f)) {
        w.ratio = Sub(w.i, Div(w.f, w.derivative));
        const oneside_bcd rel = Div(Sub(w.i, w.ratio), w.ratio);
        if (ValueErrorCode(&w.ratio) != 0 || ValueErrorCode(&rel) != 0) {
            *result = MathError();
            return kTvmFailed;
        }
        const oneside_bcd relMagnitude = Abs(rel);
        if (RealIsGreater(&relMagnitude, &k.relLimit) == 1) {
            w.i = w.ratio;
            if (++w.iterations > kTvmMaxIterations) {
                w.i = w.bestRate;
                *result = MathError();
                return kTvmFailed;
            }
            return kTvmContinue;
        }
        rate = w.ratio;
    }
    if (RealIsLessEqual(&rate, &k.minusOne) == 1) {
        *result = MathError();
        return kTvmFailed;
    }
    *result = Mul(rate, k.hundred);
    return kTvmConverged;
}

oneside_bcd* SolveTvmRate(const std::uint8_t* image, TvmWork* work, int bgn, oneside_bcd* result)
{
    using namespace tvm_solve;
    const Constants k;
    BuildTvmWork(image, work);
    TvmWork& w = *work;
    *result = MathError();
    const bool anyPositive = IsPositive(w.pv) || IsPositive(w.pmt) || IsPositive(w.fv);
    const bool anyNegative = RealHasMinusSign(&w.pv) || RealHasMinusSign(&w.pmt) || RealHasMinusSign(&w.fv);
    if (RealHasMinusSign(&w.n) || !anyPositive || !anyNegative) return result;
    const oneside_bcd t = Add(Add(Mul(w.n, w.pmt), w.pv), w.fv);
    w.signClass = kTvmRateZero;
    if (!IsZeroForm(t)) {
        w.f = t;
        if (!TvmRateSignClass(&w, &t, bgn, &w.signClass)) return result;
    }
    if (PeriodsRefused(w, bgn, k)) return result;
    if (IsZeroForm(t)) {
        RealZero(result);
        return result;
    }
    oneside_bcd perPeriod{};
    if (w.signClass == kTvmNegativeForm && IsZeroForm(Mul(w.n, w.pmt))) {
        oneside_bcd r{};
        const oneside_bcd base = Div(Neg(w.fv), w.pv);
        const oneside_bcd exponent = Div(k.one, w.n);
        RealPower(&base, &exponent, &r);
        r = Sub(r, k.one);
        if (ValueErrorCode(&r) != 0 || RealIsLessEqual(&r, &k.minusOne) == 1) return result;
        perPeriod = Mul(r, k.hundred);
    } else {
        perPeriod = IterateRate(&w, t, bgn, k);
        if (ValueErrorCode(&perPeriod) != 0) {
            *result = perPeriod;
            return result;
        }
    }
    oneside_bcd cleaned{};
    RealCleanNoise(&perPeriod, &cleaned);
    const oneside_bcd r = Div(cleaned, k.hundred);
    const oneside_bcd perYear = Field(image, kFinancePaymentsPerYear);
    const oneside_bcd compoundings = Field(image, kFinanceCompoundingsPerYear);
    *result = Mul(Mul(GrowthMinusOne(r, Div(perYear, compoundings)), compoundings), k.hundred);
    return result;
}

oneside_bcd* SolveCompound(const std::uint8_t* image, int command, int bgn, TvmWork* work, oneside_bcd* result)
{
    using namespace tvm_solve;
    *work = TvmWork{};
    work->caller = kTvmCallerCompound;
    work->command = static_cast<std::uint32_t>(command);
    if (command == 22) return SolveTvmRate(image, work, bgn, result);
    if (RateGuardCatches(Field(image, kFinanceInterest))) {
        *result = MathError();
        return result;
    }
    BuildTvmWork(image, work);
    if (ValueErrorCode(&work->i) != 0) {
        *result = MathError();
        return result;
    }
    work->signClass = IsZeroForm(work->i)                            ? kTvmRateZero
                      : RealHasMinusSign(&work->n) == RealHasMinusSign(&work->i) ? kTvmPositiveForm
                                                                  : kTvmNegativeForm;
    switch (command) {
    case 21: return SolveTvmN(work, bgn, result);
    case 23: return SolveTvmPV(work, bgn, result);
    case 24: return SolveTvmPMT(work, bgn, result);
    case 25: return SolveTvmFV(work, bgn, result);
    default: *result = MathError(); return result;
    }
}
