// The time-value-of-money numerics of the finance application: the working
// record, growth factors through logarithms, the closed-form solves of n, PV,
// PMT and FV, and Newton's method for the rate. No screen code.
//
// Sign convention: money received is positive, money paid out negative. A
// "negative" value is a cell whose sign code is 5 or 6; a "zero" value one
// whose first two bytes are 0; two values differ in sign when exactly one of
// them is negative.
//
// The equation for a per-period rate i over n periods, B = 1 for payments at
// the beginning of a period and 0 at the end, is written in one of two forms,
// chosen by the sign class so that the powers stay small:
//   positive form (class 0x10): PV + PMT (1 - (1+i)^(B-n)) / i + B PMT + FV (1+i)^-n
//   negative form (class 0x50): PV (1+i)^n + PMT ((1+i)^(n+B) - 1) / i - B PMT + FV
// Every sum adds its terms in that order, so results agree to the last digit
// with the reference model of the tests.
#pragma once

#include <cstdint>

#include "calcsys/numbers/ValueCell.h"

// Callers of BuildTvmWork: only these convert I% to a rate per payment period
// when P/Y and C/Y are not both 1.
constexpr std::uint32_t kTvmCallerCompound = 20;
constexpr std::uint32_t kTvmCallerAmortization = 40;

// Sign classes: 0 when i = 0; the BCD sign codes of a positive and a negative
// value otherwise. Besides the test for 0 only bit kTvmNegativeBit is tested.
enum TvmSignClass : std::uint32_t {
    kTvmRateZero = 0x00,
    kTvmPositiveForm = 0x10,
    kTvmNegativeForm = 0x50,
};
constexpr std::uint32_t kTvmNegativeBit = 0x40;

// Newton steps a rate iteration may take before it fails.
constexpr std::int32_t kTvmMaxIterations = 255;

// The working record of one time-value computation, built from "fina_mem".
struct TvmWork {
    oneside_bcd ratio;        // C/Y / P/Y while the rate is converted; in an iteration the new rate
    oneside_bcd n;            // payment periods
    oneside_bcd i;            // rate per payment period, as a fraction
    oneside_bcd pv;           // present value (amortization: start balance)
    oneside_bcd pmt;          // payment
    oneside_bcd fv;           // future value (amortization: running balance)
    oneside_bcd f;            // residual at i (cash flow: net present value; amortization: principal)
    oneside_bcd derivative;   // derivative of the residual at i (amortization: interest)
    oneside_bcd bestResidual; // smallest |f| an iteration met
    oneside_bcd bestRate;     // the i where it was met
    std::uint32_t caller;
    std::uint32_t command;
    std::int32_t startPeriod;
    std::int32_t endPeriod;
    std::int32_t period;
    std::int32_t paymentSign;
    std::uint32_t signClass;
    std::int32_t iterations;
};

static_assert(sizeof(TvmWork) == 152, "the working record keeps its fields in order, unpadded");

// Outcomes of NewtonRateStep.
enum TvmStepResult : int {
    kTvmConverged = 0,
    kTvmContinue = 1,
    kTvmFailed = 3,
};

// (1+i)^x as 10^(x log10(1+i)), and (1+i)^x - 1 as 10^(x log10(1+i)) - 1.
oneside_bcd* GrowthFactor(const oneside_bcd* i, const oneside_bcd* x, oneside_bcd* result);
oneside_bcd* GrowthFactorMinusOne(const oneside_bcd* i, const oneside_bcd* x, oneside_bcd* result);

// Fills n, i, PV, PMT, FV (and the rate ratio) from the 252-byte image; the
// caller field is set first. With P/Y or C/Y not 1 and a caller of 20 or 40, i
// is (1 + I%/(100 C/Y))^(C/Y / P/Y) - 1 (I%/(100 C/Y) itself when C/Y = P/Y),
// formed without 1 + I%/(100 C/Y); when 1 + I%/(100 C/Y) is 0 or less
// (a rate of -100 % or less per compounding period) i is the Ma ERROR value.
void BuildTvmWork(const std::uint8_t* image, TvmWork* work);

// The sum 0 + the five given terms in order (six slots, as every residual and
// derivative of the record is added).
oneside_bcd* SumTvmTerms(const oneside_bcd* pvTerm, const oneside_bcd* pmtTerm, const oneside_bcd* bgnTerm,
                         const oneside_bcd* fvTerm, oneside_bcd* result);

// Closed-form solves on a built record whose signClass is set (B = 1 for
// payments at the beginning of a period): the value or an error value. Where
// the equation's terms cancel (or, for n, the logarithm's ratio lies so near 1)
// that the digits carried no longer give the result to ten digits, the result
// is Ma ERROR.
oneside_bcd* SolveTvmN(const TvmWork* work, int bgn, oneside_bcd* result);
oneside_bcd* SolveTvmPV(const TvmWork* work, int bgn, oneside_bcd* result);
oneside_bcd* SolveTvmPMT(const TvmWork* work, int bgn, oneside_bcd* result);
oneside_bcd* SolveTvmFV(const TvmWork* work, int bgn, oneside_bcd* result);

// The sign class a rate iteration uses for a non-zero residual t at i = 0;
// false when the payment mode's check refuses the problem.
bool TvmRateSignClass(const TvmWork* work, const oneside_bcd* t, int bgn, std::uint32_t* signClass);

// One Newton step on work->f and work->derivative at work->i (the new rate is
// kept in work->ratio). Converged: *result is the rate in percent per period.
// Failed (result Ma ERROR): a zero derivative, an error value in either, a
// converged rate of -100 % or less, or more than 255 steps.
int NewtonRateStep(TvmWork* work, oneside_bcd* result);

// The rate of the record's problem in percent per year, or an error value:
// Ma ERROR for an infeasible problem or a failed iteration, Break ERROR when
// AC is pressed between steps. work->iterations tells the Newton steps taken.
oneside_bcd* SolveTvmRate(const std::uint8_t* image, TvmWork* work, int bgn, oneside_bcd* result);

// The compound-interest solve of command 21 (n), 22 (I%), 23 (PV), 24 (PMT) or
// 25 (FV) on the image, payments at the beginning when bgn is 1: the value or
// an error value (I% caught by the rate guard gives Ma ERROR except when I% is
// the variable solved). work is left as the computation left it.
oneside_bcd* SolveCompound(const std::uint8_t* image, int command, int bgn, TvmWork* work, oneside_bcd* result);
