// The finance application's computations on any "fina_mem", as an image or a
// file may bring it: the input is stored as the item (any length) and read
// back as the screens read it, then the five time-value solves run in both
// payment modes, the day count in both calendars, the date moved forward and
// back, and both dates are written as text. Every result is a number or an
// error value, a moved date is a day of the range, and a rate iteration stops
// within its steps. The simple-interest, conversion and cost/sell/margin
// formulas run in both day bases, and the amortization walk for each of its
// commands in both payment modes, within 9999 payments. The input cut in
// 24-byte cells (real and imaginary part, at most 999) is also stored as the
// cash-flow list the image names (list 1 when it names none), and the four
// cash-flow computations run over it. Then the four graphs are drawn into a
// graph context in both payment modes (no screen loop): each gives 0 or an
// error code, the compound-interest graph draws at most one PMT bar per pixel
// column whatever n is, the cash-flow graph one bar per flow, and the
// simple-interest graph its three bars.
#include <algorithm>
#include <cstring>
#include <string>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/Amortization.h"
#include "calcsys/apps/finance/CashFlow.h"
#include "calcsys/apps/finance/FinanceDays.h"
#include "calcsys/apps/finance/FinanceGraphs.h"
#include "calcsys/apps/finance/SimpleFormulas.h"
#include "calcsys/apps/finance/TvmSolve.h"
#include "calcsys/graph/GraphContext.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace finance_memory_fuzz {

namespace {

bool IsNumberOrError(const oneside_bcd& v)
{
    return ValueErrorCode(&v) != 0 || ValueKind(&v) == 1;
}

void Solves(const std::uint8_t* image)
{
    for (int bgn = 0; bgn <= 1; ++bgn) {
        for (int command = 21; command <= 25; ++command) {
            TvmWork work{};
            oneside_bcd result{};
            SolveCompound(image, command, bgn, &work, &result);
            KES_FUZZ_CHECK(IsNumberOrError(result));
            KES_FUZZ_CHECK(work.iterations >= 0 && work.iterations <= kTvmMaxIterations + 1);
        }
    }
}

int Word(const std::uint8_t* image, int offset)
{
    return image[offset] | image[offset + 1] << 8;
}

void Days(const std::uint8_t* image)
{
    const int d1[3] = {Word(image, kFinanceD1Day + 4), Word(image, kFinanceD1Day + 2), Word(image, kFinanceD1Day)};
    const int d2[3] = {Word(image, kFinanceD2Day + 4), Word(image, kFinanceD2Day + 2), Word(image, kFinanceD2Day)};
    for (int mode = 0; mode <= 1; ++mode) {
        SetupSetByte(kSetupFinanceDateMode, static_cast<std::uint8_t>(mode));
        oneside_bcd result{};
        DaysBetweenDates(&result, d1[0], d1[1], d1[2], d2[0], d2[1], d2[2]);
        KES_FUZZ_CHECK(IsNumberOrError(result));
        for (int direction = 0; direction <= 1; ++direction) {
            DateShift(&result, image, direction);
            KES_FUZZ_CHECK(IsNumberOrError(result));
            if (ValueErrorCode(&result) == 0) {
                const std::int32_t n = ValueToLong(&result);
                KES_FUZZ_CHECK(n >= kFinanceFirstDay && n <= kFinanceLastDay);
                std::uint16_t y = 0, m = 0, d = 0;
                DateFromDayNumber(&y, &m, &d, n);
                KES_FUZZ_CHECK(FinanceDateValid(y, m, d));
            }
        }
    }
    for (const int* date : {d1, d2}) {
        std::string text;
        FormatFinanceDate(date[0], date[1], date[2], &text);
        KES_FUZZ_CHECK(text.size() <= 22);
    }
}

void SmallFamilies(const std::uint8_t* image)
{
    for (int mode = 0; mode <= 1; ++mode) {
        SetupSetByte(kSetupFinanceDateMode, static_cast<std::uint8_t>(mode));
        oneside_bcd result{};
        KES_FUZZ_CHECK(IsNumberOrError(*SimpleInterest(image, &result)));
        KES_FUZZ_CHECK(IsNumberOrError(*SimpleFutureValue(image, &result)));
    }
    oneside_bcd result{};
    KES_FUZZ_CHECK(IsNumberOrError(*AprToEff(image, &result)));
    KES_FUZZ_CHECK(IsNumberOrError(*EffToApr(image, &result)));
    for (auto* formula : {CostFromSellMargin, SellFromCostMargin, MarginFromCostSell}) {
        std::uint8_t copy[kFinanceMemorySize];
        std::memcpy(copy, image, sizeof copy);
        KES_FUZZ_CHECK(IsNumberOrError(*formula(copy, &result)));
    }
}

void Amortizations(const std::uint8_t* image)
{
    for (int mode = 0; mode <= 1; ++mode) {
        SetupSetByte(kSetupFinancePayment, static_cast<std::uint8_t>(mode));
        for (std::uint32_t command = 41; command <= 45; ++command) {
            TvmWork work{};
            work.command = command;
            oneside_bcd result{};
            const int error = Amortize(image, &result, &work, nullptr);
            KES_FUZZ_CHECK(IsNumberOrError(result));
            KES_FUZZ_CHECK(static_cast<unsigned>(error) == ValueErrorCode(&result));
            KES_FUZZ_CHECK(work.period >= 0 && work.period <= 9999);
        }
    }
}

void CashFlows(const std::uint8_t* image, const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kCell = 24;
    constexpr std::size_t kMaxFlows = 999;
    const int named = image[kFinanceCashFlowList];
    const int list = named >= 1 && named <= 26 ? named : 1;
    const std::size_t count = std::min(size / kCell, kMaxFlows);
    if (count > 0 && ListCreate(0, list, static_cast<int>(count)) == 0) {
        for (std::size_t k = 0; k < count; ++k) {
            complex_bcd v{};
            std::memcpy(v.re.b, data + k * kCell, sizeof v.re.b);
            std::memcpy(v.im.b, data + k * kCell + sizeof v.re.b, sizeof v.im.b);
            ListSetElement(0, list, static_cast<int>(k + 1), &v);
        }
    }
    for (std::uint32_t command = 31; command <= 34; ++command) {
        TvmWork work{};
        work.command = command;
        oneside_bcd result{};
        const int error = CashFlowCalc(image, &result, &work);
        KES_FUZZ_CHECK(IsNumberOrError(result));
        KES_FUZZ_CHECK(static_cast<unsigned>(error) == ValueErrorCode(&result));
        KES_FUZZ_CHECK(work.iterations >= 0 && work.iterations <= kTvmMaxIterations + 1);
    }
}

bool IsErrorCode(int code)
{
    return code >= 0 && code <= 255;
}

void Graphs(const std::uint8_t* image)
{
    for (int mode = 0; mode <= 1; ++mode) {
        SetupSetByte(kSetupFinancePayment, static_cast<std::uint8_t>(mode));
        int bars = 0;
        GraphContext compound{};
        KES_FUZZ_CHECK(IsErrorCode(DrawCompoundGraph(image, &compound, &bars)));
        KES_FUZZ_CHECK(bars >= 0 && bars <= 127 + 2);
        GraphContext cashFlow{};
        KES_FUZZ_CHECK(IsErrorCode(DrawCashFlowGraph(image, &cashFlow, &bars)));
        KES_FUZZ_CHECK(bars >= 0 && bars <= 999);
        GraphContext simple{};
        oneside_bcd si{}, sfv{};
        KES_FUZZ_CHECK(IsErrorCode(DrawSimpleInterestGraph(image, &simple, &si, &sfv, &bars)));
        KES_FUZZ_CHECK(bars >= 0 && bars <= 3);
        GraphContext amortization{};
        int walkError = 0;
        KES_FUZZ_CHECK(IsErrorCode(DrawAmortGraph(image, &amortization, &walkError)));
        KES_FUZZ_CHECK(IsErrorCode(walkError));
    }
}

} // namespace

KES_FUZZ_TARGET(FinanceMemory)
{
    KesFuzzSession session;
    McsInitialize();
    std::uint8_t setup[kSetupSize];
    std::memcpy(setup, SetupArea, sizeof setup);
    std::uint8_t image[kFinanceMemorySize];
    if (McsCreateByName("@FINANCE", "fina_mem", static_cast<std::uint32_t>(size), data) == MCS_OK &&
        ReadFinanceMemory(image) == 0) {
        Solves(image);
        Days(image);
        SmallFamilies(image);
        Amortizations(image);
        CashFlows(image, data, size);
        Graphs(image);
    }
    std::memcpy(SetupArea, setup, sizeof setup);
    McsInitialize();
    return 0;
}

} // namespace finance_memory_fuzz
