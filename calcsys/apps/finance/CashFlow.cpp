// The cash-flow computations.
#include "calcsys/apps/finance/CashFlow.h"

#include <cstring>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/FinanceScreen.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"

namespace cash_flow {
namespace {

// Computes net present value, internal rate, payback period and net future value from the flows of
// one list. CashFlowCalc checks the rate and list number, then OverList discounts the flows in a
// single pass and gathers what the command needs. One pass is enough except for the internal rate,
// where NewtonRateStep follows each pass until it stops asking for another. The rate, the running
// sum and the derivative are shared through the TvmWork record.
constexpr int kCurrentListFile = 0;
constexpr int kLastList = 26;

// Sign states over the non-zero flows.
enum SignState : int { kNoFlowYet = 0, kNonNegative = 1, kNegative = 5, kSignChanged = 8 };

using real_cell::IsZeroForm;

// A negative I% whose decimal exponent is 0 or more and ends in 2, 3, 6 or 7.
bool RateGuardCatches(const oneside_bcd& rate)
{
    // Error values are sorted out before the leading digits are read as sign and exponent. For
    // example, -250 has exponent 2 and is caught, while -50 with exponent 1 is not.
    if (ValueErrorCode(&rate) != 0 || rate.b[0] >> 4 != 6) return false;
    const int exponent = 10 * (rate.b[0] & 0x0F) + (rate.b[1] >> 4);
    const int last = exponent % 10;
    return last == 2 || last == 3 || last == 6 || last == 7;
}

int Fail(int error, oneside_bcd* result)
{
    MakeErrorValue(static_cast<unsigned>(error), result);
    return error;
}

// payback means something only when paidBack is set, and derivativeSum is filled only for the
// internal rate.
struct Pass {
    int error = 0;
    int count = 0;
    int signState = kNoFlowYet;
    bool paidBack = false;
    oneside_bcd payback{};
    oneside_bcd derivativeSum{};
};

// One pass over the list at work->i: f the net present value.
Pass OverList(int list, TvmWork* w)
{
    // The discount factor d starts at 1 because the first flow lies at time 0. With i = 0.1 and
    // flows -100, 60, 60 the terms are -100, 54.55 and 49.59, and f ends at 4.13.
    Pass p{};
    oneside_bcd d{}, previous{};
    RealOne(&d);
    RealZero(&w->f);
    RealZero(&w->derivative);
    RealZero(&previous);
    RealZero(&p.derivativeSum);
    // An empty list ends the pass before any arithmetic.
    p.count = ListGetSize(kCurrentListFile, list);
    if (p.count <= 0) {
        p.error = kErrDimension;
        return p;
    }
    // log10(1 + i) once for the pass: each discount factor is then
    // 10^(-k log10(1 + i)), the growth factor's own steps.
    oneside_bcd logGrowth{};
    RealLogOnePlus(&w->i, &logGrowth);
    for (int k = 1; k <= p.count; ++k) {
        complex_bcd element{};
        if (ListGetElement(kCurrentListFile, list, k, &element) != 0) {
            p.error = kErrMemory;
            return p;
        }
        if (ValueIsComplex(&element) != 0 || !IsZeroForm(element.im)) {
            p.error = kErrComplexInList;
            return p;
        }
        const oneside_bcd& flow = element.re;
        w->fv = flow;
        // Zero flows have no say in the sign state. The first other flow sets it, a flow of
        // opposite sign moves it to kSignChanged, and there it stays.
        if (!IsZeroForm(flow)) {
            const bool negative = RealHasMinusSign(&flow);
            if (p.signState == kNoFlowYet) p.signState = negative ? kNegative : kNonNegative;
            else if ((p.signState == kNonNegative && negative) || (p.signState == kNegative && !negative))
                p.signState = kSignChanged;
        }
        oneside_bcd term{};
        RealMultiply(&d, &flow, &term);
        // Keeps the sum before this flow, which the payback interpolation needs.
        if (k > 1) previous = w->f;
        RealAdd(&w->f, &term, &w->f);
        oneside_bcd periods{}, exponent{};
        // Moves d on to (1 + i)^-k, the factor for the next flow. The term above has to be formed
        // first, with the factor for k - 1.
        LongToValue(-k, &periods);
        RealMultiply(&periods, &logGrowth, &exponent);
        RealPow10(&exponent, &d);
        if (const unsigned e = ValueErrorCode(&d); e != 0) {
            p.error = static_cast<int>(e);
            return p;
        }
        // Payback is the first moment the sum is no longer negative; a sum of exactly zero counts
        // and gives k - 1 without interpolation.
        if (w->command == kFinancePaybackPeriod && !RealHasMinusSign(&w->f)) {
            LongToValue(k - 1, &p.payback);
            if (!IsZeroForm(w->f)) {
                oneside_bcd base{}, part{};
                // Interpolates between the last two sums. In the example above they are -45.45 and
                // 4.13, so the part is 4.13 / 49.59 = 0.083 and the payback 2 - 0.083 = 1.917
                // periods.
                RealAbs(&previous, &base);
                RealAdd(&base, &w->f, &base);
                RealDivide(&w->f, &base, &part);
                RealSubtract(&p.payback, &part, &p.payback);
            }
            // If the first flow is already positive, the part is 1 and the difference 0 - 1 = -1,
            // which becomes 0.
            if (RealHasMinusSign(&p.payback)) RealZero(&p.payback);
            p.paidBack = true;
            return p;
        }
        if (w->command == kFinanceInternalRate) {
            oneside_bcd weight{}, t{};
            // Derivative of flow times (1 + i)^-(k-1) with respect to i: -(k-1) times flow times
            // (1 + i)^-k. It uses d after its update above, so this block cannot move before that.
            LongToValue(-(k - 1), &weight);
            RealMultiply(&flow, &weight, &t);
            RealMultiply(&t, &d, &t);
            RealAdd(&p.derivativeSum, &t, &p.derivativeSum);
        }
        if (BreakPressed() != 0) {
            p.error = kErrBreak;
            return p;
        }
    }
    return p;
}

} // namespace
} // namespace cash_flow

int CashFlowCalc(const std::uint8_t* image, oneside_bcd* result, TvmWork* work)
{
    using cash_flow::Fail;
    oneside_bcd rate{};
    std::memcpy(rate.b, image + kFinanceInterest * kFinanceValueSize, kFinanceValueSize);
    // The internal rate is exempt, as it does not use the stored I%.
    if (work->command != kFinanceInternalRate && cash_flow::RateGuardCatches(rate)) return Fail(kErrMath, result);
    // The list number is the word's low byte, as the list store takes it; a
    // number outside 1-26 names no list.
    const int list = image[kFinanceCashFlowList];
    const int word = image[kFinanceCashFlowList] | image[kFinanceCashFlowList + 1] << 8;
    // Testing the full word also guarantees a zero high byte, so the low byte in list is the whole
    // number.
    if (word < 1 || word > cash_flow::kLastList) return Fail(kErrDimension, result);
    oneside_bcd cent{};
    TextToValue("1E-2", &cent);
    // I% is a percentage: 5 becomes 0.05.
    RealMultiply(&rate, &cent, &work->i);
    // The search for the internal rate starts at 0, whatever I% holds.
    if (work->command == kFinanceInternalRate) RealZero(&work->i);
    work->iterations = 0;
    work->bestRate = work->i;
    work->bestResidual = work->i;
    // Only the internal rate comes round again; the other commands leave after one pass.
    for (;;) {
        const cash_flow::Pass pass = cash_flow::OverList(list, work);
        if (pass.error != 0) return Fail(pass.error, result);
        switch (work->command) {
        case kFinancePaybackPeriod:
            if (!pass.paidBack) return Fail(kErrMath, result);
            *result = pass.payback;
            break;
        case kFinanceNetFutureValue: {
            oneside_bcd periods{}, growth{};
            // Carries the net present value to the time of the last flow, count - 1 periods on. In
            // the example 4.132 times 1.21 gives 5, the same as -121 + 66 + 60.
            LongToValue(pass.count - 1, &periods);
            GrowthFactor(&work->i, &periods, &growth);
            RealMultiply(&work->f, &growth, result);
            break;
        }
        case kFinanceInternalRate: {
            // kSignChanged is the largest state, so this refuses lists with no flow other than
            // zero and lists with flows of one sign only.
            if (pass.signState < cash_flow::kSignChanged) return Fail(kErrMath, result);
            // The Newton step reads the sum from f, left there by the pass, and the slope from
            // derivative, so this copy must come first.
            work->derivative = pass.derivativeSum;
            const int status = NewtonRateStep(work, result);
            // This continue belongs to the for loop and starts another pass; a plain break leaves
            // the switch and reaches the break that ends the loop.
            if (status == kTvmContinue) continue;
            break;
        }
        default: *result = work->f; break;
        }
        break;
    }
    if (const unsigned e = ValueErrorCode(result); e != 0) return static_cast<int>(e);
    return 0;
}
