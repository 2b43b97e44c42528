// The statistics calculations and fits on lists built from any bytes: x, y
// and frequency lists of any cells and counts 0 to 999 (x and y possibly the
// same list) through the one- and two-variable calculations, the modes, the
// polynomial fits of orders 1 to 4, the logarithmic, exponential and power
// fits and the Med-Med line; then the column norm, the Householder
// factorisation and the solve on a matrix from the input; then the regression
// driver for kinds 9-18 in modes 0, 1 and 3 with a Resid List from the input. AC is pressed after
// a bounded number of Break polls, or (a budget word of 0xF000 or more) never: the searches of the
// sinusoidal and logistic fits then end by themselves within a bounded number of polls. No crash; every fit a list of its length
// or an error value; the result store complete or absent; the work vector
// gone; no handle-heap block left and main memory sound.
#include <string>

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsImageCheck.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/HouseholderLeastSquares.h"
#include "calcsys/stat/LeastSquaresFits.h"
#include "calcsys/stat/LogisticRegression.h"
#include "calcsys/stat/MedMedLine.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/stat/OneTwoVarStats.h"
#include "calcsys/stat/RegressionDriver.h"
#include "calcsys/stat/SinRegression.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatListAccess.h"
#include "calcsys/stat/StatListResult.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/TransformedFits.h"
#include "fuzz/support/CalculatorReset.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzPoolCell.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace stat_models {

namespace {

constexpr int kX = 1, kY = 2, kF = 3;

int g_polls = 0;
int g_budget = 0;
bool g_noBreak = false;

// Budget words from this value on post no AC at all.
constexpr int kNoBreakBudget = 0xF000;
// Break polls one fit of n points may take without AC: the sort polls about
// 1.5·n times; an evaluation of g polls at most 8 times (the lists, the fit
// and its 3 × 3 solve), and the search makes at most 1 + 4000 bracket steps,
// 200 root steps and the final fit; a logistic iteration polls at most 8 times
// for its derivatives and solve and once for each of its 12 trials.
int SinPolls(int n) { return 2 * n + 8 * (2 + kSinUpwardStepLimit + kSinRootEvaluationLimit) + 16; }
int LogisticPolls(int n) { return 2 * n + 10 * (8 + 12) + 32; }

void CountPoll()
{
    if (++g_polls >= g_budget && !g_noBreak) BreakRequest = 1;
}

void StoreList(int number, unsigned count, const std::string& pool)
{
    ListDelete(0, number);
    if (count == 0 || ListCreate(0, number, int(count)) != MCS_OK) return;
    for (unsigned i = 0; i < count; ++i) {
        complex_bcd v{};
        v.re = FuzzPoolCell(pool, i);
        ListSetElement(0, number, int(i) + 1, &v);
    }
}

bool IsErrorNumber(int code) { return code >= 0 && code <= 0xFF; }

void CheckStore(int rc, int kind, int count)
{
    KES_FUZZ_CHECK(IsErrorNumber(rc));
    int stored = 0;
    const int n = GetStatResultInfo(&stored);
    if (rc == 0) KES_FUZZ_CHECK(n == count && stored == kind);
    else KES_FUZZ_CHECK(n == 0 || (n == count && stored == kind));
}

template <typename Fit>
void CheckFit(int length, Fit fit)
{
    complex_bcd result{};
    const int ok = fit(&result);
    KES_FUZZ_CHECK(ok == 0 || ok == 1);
    if (ok == 1) {
        KES_FUZZ_CHECK(ValueKind(&result) == 2 && RegressionListCount(&result) == length);
        FreeTempValue(&result.re);
    } else {
        KES_FUZZ_CHECK(ValueErrorCode(&result) != 0);
    }
}

void RunFits(bool sameList, bool withFreq)
{
    complex_bcd x{}, y{}, f{};
    if (CurrentStatListRef(kX, &x) != 0 || CurrentStatListRef(sameList ? kX : kY, &y) != 0) return;
    const complex_bcd* freq = withFreq && CurrentStatListRef(kF, &f) == 0 ? &f : nullptr;
    for (int order = 1; order <= 4; ++order)
        CheckFit(7, [&](complex_bcd* r) { return PolynomialRegression(&x, &y, freq, order, r); });
    CheckFit(7, [&](complex_bcd* r) { return LogRegression(&x, &y, freq, r); });
    CheckFit(7, [&](complex_bcd* r) { return ExpRegression(&x, &y, freq, r); });
    CheckFit(7, [&](complex_bcd* r) { return PowerRegression(&x, &y, freq, r); });
    CheckFit(8, [&](complex_bcd* r) { return MedMedRegression(&x, &y, freq, r); });
    const int before = g_polls;
    CheckFit(4, [&](complex_bcd* r) { return SinRegression(&x, &y, r); });
    if (g_noBreak) KES_FUZZ_CHECK(g_polls - before <= SinPolls(RegressionListCount(&x)));
    const int middle = g_polls;
    CheckFit(7, [&](complex_bcd* r) { return LogisticRegression(&x, &y, r); });
    if (g_noBreak) KES_FUZZ_CHECK(g_polls - middle <= LogisticPolls(RegressionListCount(&x)));
}

void RunHouseholder(KesFuzzInput& input, const std::string& pool)
{
    const int rows = int(input.Below(7)) + 1, columns = int(input.Below(3)) + 1;
    if (StatMatCreate(1, rows, columns) != 0) return;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            const oneside_bcd v = FuzzPoolCell(pool, std::size_t(r * 5 + c));
            StatMatSet(1, r, c, &v);
        }
    StatListCreate(4, columns);
    StatListCreate(6, columns);
    StatListDelete(5);
    for (int r = 1; r <= rows; ++r) {
        const oneside_bcd v = FuzzPoolCell(pool, std::size_t(r * 7));
        StatListSet(5, r, &v);
    }
    oneside_bcd out{};
    const int count = int(input.Below(rows + 1)) - 1;
    KES_FUZZ_CHECK(IsErrorNumber(ColumnNorm(1, 1, 1, count, &out)));
    const int last = int(input.Below(unsigned(columns) + 1));
    const int split = last > 1 ? int(input.Below(unsigned(last - 1))) : 0;
    int rc = split > 0 ? HouseholderQR(1, 4, 1, split) : 0;
    if (rc == 0) rc = HouseholderQR(1, 4, split + 1, last);
    KES_FUZZ_CHECK(IsErrorNumber(rc));
    KES_FUZZ_CHECK(IsErrorNumber(HouseholderSolve(1, 4, 5, 1, last, &out, input.Flag(), 6, input.Flag(), 1)));
    KES_FUZZ_CHECK(StatListSize(108) == 0);
}

// Every regression kind in one mode (0 store, 1 graph list, 3 both): an error
// number; the store of the kind complete or absent; graph k's coefficient
// list of the kind's length or absent.
void RunDriver(KesFuzzInput& input, bool sameList, bool withFreq)
{
    static constexpr int kModes[] = {0, 1, 3};
    const int mode = kModes[input.Below(2)];
    const int k = int(input.Below(3));
    SetupSetByte(kResidListSetup, std::uint8_t(input.Below(26)));
    for (int kind = 9; kind <= 18; ++kind) {
        ClearStatResults();
        DeleteGraphWorkLists(k);
        const int rc = RunRegression(mode, k, kind, kX, sameList ? kX : kY, withFreq ? kF : 0);
        KES_FUZZ_CHECK(IsErrorNumber(rc));
        const int count = RegressionCoefficientCount(kind);
        if (mode != 1) {
            int stored = 0;
            const int n = GetStatResultInfo(&stored);
            KES_FUZZ_CHECK(n <= 0 || stored == kind);
            if (rc == 0) KES_FUZZ_CHECK(n >= count);
        } else {
            int stored = 0;
            KES_FUZZ_CHECK(GetStatResultInfo(&stored) <= 0);
        }
        const int graph = ListGetSize(kStatWorkListFile, 10 * k);
        if (mode != 0 && rc == 0) KES_FUZZ_CHECK(graph == count);
        if (mode == 0) KES_FUZZ_CHECK(graph <= 0);
    }
    SetupSetByte(kResidListSetup, 0);
}

} // namespace

KES_FUZZ_TARGET(StatModels)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    ResetCalculatorSystem();
    const unsigned nx = input.Below(999), ny = input.Below(999), nf = input.Below(999);
    const bool sameList = input.Flag(), withFreq = input.Flag();
    g_budget = int(input.Word()) + 1;
    g_noBreak = g_budget > kNoBreakBudget;
    const std::string poolX = input.Run(120), poolY = input.Run(120), poolF = input.Run(60);
    const std::string poolM = input.Run(120);
    StoreList(kX, nx, poolX);
    StoreList(kY, sameList ? nx : ny, sameList ? poolX : poolY);
    StoreList(kF, nf, poolF);
    const StatCalcSettings settings{20, kX, std::uint16_t(withFreq ? kF : 0), kX, std::uint16_t(sameList ? kX : kY),
                                    std::uint16_t(withFreq ? kF : 0)};
    WriteStatCalcSettings(&settings);
    g_polls = 0;
    SetBreakPollHook(CountPoll);

    CheckStore(OneVarFromSettings(), 20, 12);
    ClearStatResults();
    CheckStore(TwoVarFromSettings(), 21, 16);
    complex_bcd modes{};
    const int rc = ComputeModes(kX, withFreq ? kF : 0, &modes);
    KES_FUZZ_CHECK(IsErrorNumber(rc));
    if (rc != 0) KES_FUZZ_CHECK(ValueErrorCode(&modes) == unsigned(rc));
    RunFits(sameList, withFreq);
    RunHouseholder(input, poolM);
    RunDriver(input, sameList, withFreq);

    SetBreakPollHook(nullptr);
    BreakDisable();
    KES_FUZZ_CHECK(HandleHeapBlocksInUse() == 0);
    KES_FUZZ_CHECK(McsValidateImage(McsArenaBase(), kMcsArenaSize) == MCS_IMAGE_SOUND);
    return 0;
}

} // namespace stat_models
