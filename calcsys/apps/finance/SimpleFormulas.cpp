// The closed formulas of the simple-interest, conversion and cost/sell/margin
// families.
#include "calcsys/apps/finance/SimpleFormulas.h"

#include <cstring>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/FinanceDays.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"

namespace simple_formulas {
namespace {

// The constants, each made once from its number text.
struct Constants {
    // BCD cells hold these decimal constants exactly, the cent included, so scaling a percentage
    // adds no binary rounding.
    oneside_bcd days365{}, days360{}, cent{}, hundred{}, one{};
    Constants()
    {
        TextToValue("3.65E2", &days365);
        TextToValue("3.60E2", &days360);
        TextToValue("1E-2", &cent);
        TextToValue("1E2", &hundred);
        RealOne(&one);
    }
};

// The static is built on the first call, not at program start, so the text conversions run only
// once a formula needs them. Later calls return the same object, so references into it stay valid.
const Constants& K()
{
    static const Constants constants;
    return constants;
}

// Copies the field out into a zeroed cell. The field number is not range-checked, so it must lie
// within the image.
oneside_bcd Field(const std::uint8_t* image, int field)
{
    oneside_bcd v{};
    std::memcpy(v.b, image + field * kFinanceValueSize, kFinanceValueSize);
    return v;
}

// The result into the solved field when it is a value; the result returned.
oneside_bcd* StoreField(std::uint8_t* image, int field, oneside_bcd* result)
{
    // An error value leaves the field's old bytes in place, and the caller still sees the error
    // through the returned pointer.
    if (ValueErrorCode(result) == 0) std::memcpy(image + field * kFinanceValueSize, result->b, kFinanceValueSize);
    return result;
}

// r = 1 - a / b.
oneside_bcd OneLessRatio(const oneside_bcd& a, const oneside_bcd& b)
{
    // With a = 25 and b = 100 this gives 1 - 0.25 = 0.75. The quotient cell doubles as the
    // destination of the subtraction.
    oneside_bcd r{};
    RealDivide(&a, &b, &r);
    RealSubtract(&K().one, &r, &r);
    return r;
}

} // namespace
} // namespace simple_formulas

oneside_bcd* SimpleInterest(const std::uint8_t* image, oneside_bcd* result)
{
    using simple_formulas::K;
    const oneside_bcd n = simple_formulas::Field(image, kFinanceN);
    const oneside_bcd rate = simple_formulas::Field(image, kFinanceInterest);
    const oneside_bcd pv = simple_formulas::Field(image, kFinancePresentValue);
    // Only setting 1 selects 360 days; every other value falls to 365.
    const oneside_bcd& base = SetupGetByte(kSetupFinanceDateMode) == 1 ? K().days360 : K().days365;
    oneside_bcd t{}, fraction{};
    RealDivide(&n, &base, &t);
    // The sign is turned here, so a positive PV yields negative interest: n = 73, I% = 5, PV =
    // 1000 on base 365 gives 0.2, -0.2, -0.01, then -10.
    RealNegate(&t, &t);
    RealMultiply(&rate, &K().cent, &fraction);
    RealMultiply(&t, &fraction, &t);
    return RealMultiply(&t, &pv, result);
}

oneside_bcd* SimpleFutureValue(const std::uint8_t* image, oneside_bcd* result)
{
    const oneside_bcd pv = simple_formulas::Field(image, kFinancePresentValue);
    oneside_bcd si{};
    SimpleInterest(image, &si);
    // Continuing that example, -10 - 1000 = -1010.
    return RealSubtract(&si, &pv, result);
}

oneside_bcd* AprToEff(const std::uint8_t* image, oneside_bcd* result)
{
    using simple_formulas::K;
    const oneside_bcd n = simple_formulas::Field(image, kFinanceN);
    const oneside_bcd rate = simple_formulas::Field(image, kFinanceInterest);
    oneside_bcd t{};
    RealDivide(&rate, &n, &t);
    RealMultiply(&t, &K().cent, &t);
    // Working on log10(1 + x) keeps the digits of a small periodic rate that forming 1 + x first
    // would round away. For n = 12 and I% = 12, x is 0.01, the log times 12 is about 0.05186, and
    // the result is about 12.6825.
    RealLogOnePlus(&t, &t);
    RealMultiply(&t, &n, &t);
    RealPow10MinusOne(&t, &t);
    return RealMultiply(&t, &K().hundred, result);
}

oneside_bcd* EffToApr(const std::uint8_t* image, oneside_bcd* result)
{
    using simple_formulas::K;
    const oneside_bcd n = simple_formulas::Field(image, kFinanceN);
    const oneside_bcd rate = simple_formulas::Field(image, kFinanceInterest);
    oneside_bcd t{};
    RealMultiply(&rate, &K().cent, &t);
    // An I% of -100 or less makes the argument non-positive and ends in an error value. Otherwise
    // the steps undo AprToEff: 12.6825 with n = 12 comes back to about 12.
    RealLogOnePlus(&t, &t);
    RealDivide(&t, &n, &t);
    RealPow10MinusOne(&t, &t);
    RealMultiply(&t, &K().hundred, &t);
    return RealMultiply(&t, &n, result);
}

oneside_bcd* CostFromSellMargin(std::uint8_t* image, oneside_bcd* result)
{
    using simple_formulas::K;
    const oneside_bcd sel = simple_formulas::Field(image, kFinanceSellField);
    const oneside_bcd mrg = simple_formulas::Field(image, kFinanceMarginField);
    const oneside_bcd r = simple_formulas::OneLessRatio(mrg, K().hundred);
    // Sel = 200 and Mrg = 25 give 200 x 0.75 = 150.
    RealMultiply(&sel, &r, result);
    return simple_formulas::StoreField(image, kFinanceCostField, result);
}

oneside_bcd* SellFromCostMargin(std::uint8_t* image, oneside_bcd* result)
{
    using simple_formulas::K;
    const oneside_bcd cst = simple_formulas::Field(image, kFinanceCostField);
    const oneside_bcd mrg = simple_formulas::Field(image, kFinanceMarginField);
    const oneside_bcd r = simple_formulas::OneLessRatio(mrg, K().hundred);
    // A margin of 100 makes r zero, so the division fails and the Sel field keeps its old value.
    RealDivide(&cst, &r, result);
    return simple_formulas::StoreField(image, kFinanceSellField, result);
}

oneside_bcd* MarginFromCostSell(std::uint8_t* image, oneside_bcd* result)
{
    using simple_formulas::K;
    const oneside_bcd cst = simple_formulas::Field(image, kFinanceCostField);
    const oneside_bcd sel = simple_formulas::Field(image, kFinanceSellField);
    // Cst = 150 and Sel = 200 give 0.25, a margin of 25; a cost above the selling price gives a
    // negative margin.
    const oneside_bcd r = simple_formulas::OneLessRatio(cst, sel);
    RealMultiply(&r, &K().hundred, result);
    return simple_formulas::StoreField(image, kFinanceMarginField, result);
}
