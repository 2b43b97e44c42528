// The amortization walk.
#include "calcsys/apps/finance/Amortization.h"

#include <cstring>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/FinanceDays.h"
#include "calcsys/apps/finance/FinanceScreen.h"
#include "calcsys/graph/GraphContext.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"

namespace amortization {
namespace {
// Follows a loan one payment at a time and takes one figure from the record that the walk leaves
// behind. Amortize checks the stored payment numbers, has AmortStart reset the record unless a
// trace can go on, then runs Step until period reaches endPeriod. Each Step needs the balance of
// the one before it, so a late payment is reached only through the earlier ones. All running
// values live in the TvmWork record: fv holds the balance, f the principal and derivative the
// interest.
constexpr int kPlaneBoth = 2;

// A payment number as the 16-bit conversion sees it: inside -32768..32767
// and with an integer part 1-9999.
bool PaymentNumberInRange(const oneside_bcd& v)
{
    // The order matters: an error value is refused first, and the comparison with the 16-bit
    // limits comes before ValueToInt, so the conversion sees only numbers that fit. Fractions pass
    // here because only the integer part is tested.
    if (ValueErrorCode(&v) != 0) return false;
    oneside_bcd low{}, high{};
    LongToValue(-32768, &low);
    LongToValue(32767, &high);
    if (RealIsGreaterEqual(&v, &low) != 1 || RealIsLessEqual(&v, &high) != 1) return false;
    const std::int16_t n = ValueToInt(&v);
    return n >= 1 && n <= 9999;
}

bool Summing(std::uint32_t command)
{
    return command == kFinancePrincipalSum || command == kFinanceInterestSum;
}

// One payment of the walk: the interest step, the principal step, the balance.
void Step(TvmWork* w, bool bgn)
{
    // With payments at the beginning of a period, payment 1 falls on day one, before any interest
    // has accrued.
    const bool firstBgn = w->period == 1 && bgn;
    const bool inSum = w->period >= w->startPeriod;
    oneside_bcd product{};
    // Interest for the period is balance times rate. With a balance of 1000, i = 0.01 and PMT =
    // -100 the product is 10, the interest part -10, the principal part -100 + 10 = -90 and the
    // new balance 910.
    RealMultiply(&w->fv, &w->i, &product);
    // The principal commands never return the interest part, so they skip this block. On a first
    // payment at the beginning of a period, derivative keeps the zero set by AmortStart.
    if (w->command != kFinancePrincipal && w->command != kFinancePrincipalSum && !firstBgn) {
        oneside_bcd t{};
        // The interest part takes the sign of the payment, whatever the sign of the balance.
        RealAbs(&product, &t);
        if (w->paymentSign == -1) RealNegate(&t, &t);
        if (w->command == kFinanceInterestSum) {
            if (inSum) RealAdd(&w->derivative, &t, &w->derivative);
        } else {
            w->derivative = t;
        }
    }
    // The principal part of this payment is kept in the ratio field.
    if (firstBgn) {
        // Without interest the whole payment goes to principal.
        w->ratio = w->pmt;
    } else {
        RealAdd(&w->pmt, &product, &w->ratio);
    }
    // Sums collect only payments from startPeriod on. The other commands overwrite f each time, so
    // it ends as the part of the last payment.
    if (Summing(w->command)) {
        if (inSum) RealAdd(&w->f, &w->ratio, &w->f);
    } else {
        w->f = w->ratio;
    }
    // Runs for payments before startPeriod too, since later interest is computed from this
    // balance.
    RealAdd(&w->fv, &w->ratio, &w->fv);
}

void PlotInterest(const TvmWork& w, GraphContext* graph)
{
    oneside_bcd x{}, y{};
    LongToValue(w.period, &x);
    y = w.derivative;
    // Interest carries the payment's sign, so a negative payment is turned positive and the curve
    // is drawn above the axis.
    if (w.paymentSign == -1) RealAbs(&y, &y);
    int column = 0, row = 0;
    WindowToPixelX(&x, &column, &graph->window, graph->arrangement);
    WindowToPixelY(&y, &row, &graph->window);
    PlotPixel(column, row, graph->planes, kPlaneBoth, graph->arrangement);
}

const oneside_bcd& ResultOf(const TvmWork& w)
{
    // The default covers both interest commands, the graph and the trace; a trace caller finds the
    // principal part in f of the record.
    switch (w.command) {
    case kFinancePrincipal:
    case kFinancePrincipalSum: return w.f;
    case kFinanceBalance: return w.fv;
    default: return w.derivative;
    }
}

// Puts the error in the result as well as in the return value, so callers can use either.
int Fail(int error, oneside_bcd* result)
{
    MakeErrorValue(static_cast<unsigned>(error), result);
    return error;
}

} // namespace
} // namespace amortization

int CheckPaymentNumber(const oneside_bcd* value, std::int32_t* number)
{
    if (ValueErrorCode(value) != 0) return kErrArgument;
    std::int16_t n = 0;
    // The number is written only on success; on failure the caller's variable stays as it was.
    if (CheckIntegerInRange(value, 1, 9999, &n) != 0) return kErrArgument;
    *number = n;
    return 0;
}

int AmortStart(const std::uint8_t* image, TvmWork* work)
{
    const std::uint32_t command = work->command;
    work->caller = kTvmCallerAmortization;
    BuildTvmWork(image, work);
    if (const unsigned e = ValueErrorCode(&work->i); e != 0) return static_cast<int>(e);
    oneside_bcd target{};
    // Picks the payment at which the walk ends. The trace takes it from endPeriod of the record,
    // so the caller must set that before the call.
    switch (command) {
    case kFinanceBalance: target = FinanceFieldValue(image, kFinanceSecondPaymentField); break;
    case kFinanceAmortizationGraph: target = FinanceFieldValue(image, kFinanceN); break;
    case kFinanceAmortizationTrace: LongToValue(work->endPeriod, &target); break;
    default: target = FinanceFieldValue(image, kFinanceFirstPaymentField); break;
    }
    std::int32_t start = 0;
    if (const int e = CheckPaymentNumber(&target, &start); e != 0) return e;
    work->startPeriod = start;
    work->endPeriod = start;
    // For sums the first number only marks where adding begins. With PM1 = 3 and PM2 = 5, payments
    // 1 and 2 move the balance and 3 to 5 are added up.
    if (amortization::Summing(command)) {
        const oneside_bcd second = FinanceFieldValue(image, kFinanceSecondPaymentField);
        std::int32_t end = 0;
        if (const int e = CheckPaymentNumber(&second, &end); e != 0) return e;
        if (end <= start) return kErrArgument;
        work->endPeriod = end;
    }
    // Period 0 means that no payment has been made: the balance is the present value and both
    // parts are zero.
    work->period = 0;
    work->paymentSign = FinanceValueNegative(work->pmt) ? -1 : 1;
    work->fv = work->pv;
    RealZero(&work->f);
    RealZero(&work->derivative);
    return 0;
}

int Amortize(const std::uint8_t* image, oneside_bcd* result, TvmWork* work, GraphContext* graph)
{
    using amortization::Fail;
    // Both payment fields are checked for every command, including those that use just one or
    // neither of them.
    for (const int field : {kFinanceFirstPaymentField, kFinanceSecondPaymentField}) {
        if (!amortization::PaymentNumberInRange(FinanceFieldValue(image, field)))
            return Fail(kErrArgument, result);
    }
    const bool bgn = SetupGet(kSetupFinancePayment) == 0;
    // Set here as well as in AmortStart, because a continued trace does not go through AmortStart.
    work->paymentSign = FinanceValueNegative(FinanceFieldValue(image, kFinancePayment)) ? -1 : 1;
    work->caller = kTvmCallerAmortization;
    // A trace at period 5 asked for payment 8 walks only 6 to 8. Asked for 5 or 3 it starts again
    // at payment 1, as the walk cannot go backwards.
    const bool continues = work->command == kFinanceAmortizationTrace && work->period != 0 &&
                           work->endPeriod > work->period;
    if (!continues) {
        if (const int e = AmortStart(image, work); e != 0) return Fail(e, result);
    }
    while (work->period < work->endPeriod) {
        ++work->period;
        amortization::Step(work, bgn);
        // Polled after a complete step, so period and balance still agree when the walk is broken
        // off.
        if (BreakPressed() != 0) return Fail(kErrBreak, result);
        if (work->command == kFinanceAmortizationGraph && graph != nullptr) amortization::PlotInterest(*work, graph);
    }
    *result = amortization::ResultOf(*work);
    // The loop does not test for arithmetic errors; one that reaches the result is reported here.
    if (const unsigned e = ValueErrorCode(result); e != 0) return static_cast<int>(e);
    return 0;
}
