// Writing test results to the user's lists.
#include "calcsys/stat/TestResultLists.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/stat/RegressionDriver.h"
#include "calcsys/stat/StatTestAccess.h"

#include <vector>

namespace test_result_lists {

namespace {

// List number 0 is the answer list for the StatList calls, while a save target of 0 means None. A
// target must therefore be tested against 0 before it is handed to those calls, or the answer list
// would be overwritten.
constexpr int kAnswerList = 0;
constexpr int kAnovaColumns = 5;

// Shows the error and hands the same number back, so a caller can report and return in one step.
// An error that came through here must not be shown again further up.
int Fail(int error)
{
    ShowErrorBox(error);
    return error;
}

bool AnyError(const oneside_bcd* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (ValueErrorCode(&values[i]) != 0) return true;
    return false;
}

// The cells are copied into an array because AnyError walks consecutive values.
bool RowHasError(const AnovaRow& row)
{
    const oneside_bcd cells[5] = {row.df, row.ss, row.ms, row.f, row.p};
    return AnyError(cells, 5);
}

bool RowHasError(const AnovaErrorRow& row)
{
    const oneside_bcd cells[3] = {row.df, row.ss, row.ms};
    return AnyError(cells, 3);
}

// Bytes of a list of the current list file; 0 when it does not exist.
std::uint32_t ListBytes(int number)
{
    // An existing list reports its stored size. A list that is not there counts as 0, so the
    // caller can add up sizes without checking for existence first.
    char name[12] = {};
    ListItemName(0, number, name);
    std::uint32_t size = 0;
    return McsSelectByKind(MCS_KIND_LIST, name, &size) == MCS_OK ? size : 0;
}

// The factor rows and the error row as the table lists them, top to bottom.
struct AnovaColumns {
    // The columns end up with different lengths, because the error row has no F and no p. A
    // one-factor table gives 2, 2, 2, 1, 1 values; two factors with interaction give 4, 4, 4, 3,
    // 3.
    std::vector<oneside_bcd> col[kAnovaColumns];

    void AddFactor(const AnovaRow& r)
    {
        col[0].push_back(r.df);
        col[1].push_back(r.ss);
        col[2].push_back(r.ms);
        col[3].push_back(r.f);
        col[4].push_back(r.p);
    }
    void AddError(const AnovaErrorRow& r)
    {
        col[0].push_back(r.df);
        col[1].push_back(r.ss);
        col[2].push_back(r.ms);
    }
};

} // namespace

} // namespace test_result_lists

int SaveTestResults(int list, int count, const oneside_bcd* values)
{
    using namespace test_result_lists;
    // The values are checked before the list number, so an error result is reported even when
    // nothing is to be saved.
    if (AnyError(values, count)) return Fail(kErrMath);
    if (list == 0) return 0;
    // StatListCreate refuses the numbers that are not the user's lists.
    if (const int rc = StatListCreate(list, count); rc != 0) return Fail(rc);
    for (int i = 0; i < count; ++i) {
        // List elements count from 1, the array from 0. A failed write removes the whole list, so
        // a partly filled one is not left behind.
        if (const int rc = StatListSet(list, i + 1, &values[i]); rc != 0) {
            StatListDelete(list);
            return Fail(rc);
        }
    }
    return 0;
}

// The whole answer list is checked before the copy, so the target is not touched when an element
// is bad. An empty answer list passes the check.
int SaveAnswerListResults(int list)
{
    using namespace test_result_lists;
    const int n = StatListSize(kAnswerList);
    for (int i = 1; i <= n; ++i) {
        oneside_bcd v{};
        // An element that cannot be read is treated like an error value: both end in Ma ERROR,
        // whatever the read returned.
        if (StatListGet(kAnswerList, i, &v) != 0 || ValueErrorCode(&v) != 0) {
            StatListDelete(kAnswerList);
            return Fail(kErrMath);
        }
    }
    if (list != 0 && ListCopy(0, kAnswerList, 0, list) != MCS_OK) return Fail(kErrMemory);
    return 0;
}

int SaveAnovaColumn(int firstList, int column, int count, const oneside_bcd* values)
{
    const int rc = SaveTestResults(firstList + column, count, values);
    // SaveTestResults has already shown the error, so only the clean-up is left. The loop includes
    // the list that just failed: with firstList 5 and column 2 it deletes 7, 6 and 5.
    if (rc != 0)
        for (int l = firstList + column; l >= firstList; --l) StatListDelete(l);
    return rc;
}

// Works in three stages: check the rows, check the memory, then write. The first two run before
// any list is changed, so an error value or a lack of room leaves the user's lists as they were.
int SaveAnovaResults(int firstList, int howMany, const OneWayAnovaRecord* one, const TwoWayAnovaRecord* two)
{
    using namespace test_result_lists;
    // Unlike SaveTestResults, list 0 returns before the values are examined, so an error in the
    // table is not reported here.
    if (firstList == 0) return 0;
    AnovaColumns columns;
    std::uint32_t need = kAnovaSaveOneFactor;
    bool bad = false;
    if (howMany == 2) {
        // The interaction row was filled only when onePerCell is 0. Otherwise it is neither
        // checked nor added to the columns.
        const bool interaction = two->onePerCell == 0;
        bad = RowHasError(two->a) || RowHasError(two->b) || (interaction && RowHasError(two->ab)) ||
              RowHasError(two->error);
        columns.AddFactor(two->a);
        columns.AddFactor(two->b);
        if (interaction) columns.AddFactor(two->ab);
        columns.AddError(two->error);
        // Each further factor row adds five cells of 12 bytes, which is the step of 60 between
        // 276, 336 and 396.
        need = interaction ? kAnovaSaveInteraction : kAnovaSaveTwoFactors;
    } else {
        bad = RowHasError(one->factor) || RowHasError(one->error);
        columns.AddFactor(one->factor);
        columns.AddError(one->error);
    }
    if (bad) return Fail(kErrMath);
    std::uint32_t total = 0, used = 0, free = 0;
    McsMemoryInfo(&total, &used, &free);
    std::uint64_t room = free;
    // The five target lists are about to be replaced, so their present bytes count as room. With
    // 200 bytes free and 80 in the old lists, 280 is enough for the 276 of a one-factor table.
    for (int l = firstList; l < firstList + kAnovaColumns; ++l) room += ListBytes(l);
    if (room < need) return Fail(kErrMemory);
    for (int c = 0; c < kAnovaColumns; ++c) {
        const auto& values = columns.col[c];
        // The failed column has already been reported and the earlier ones deleted, so the code is
        // just passed on.
        if (const int rc = SaveAnovaColumn(firstList, c, int(values.size()), values.data()); rc != 0) return rc;
    }
    return 0;
}

// Builds the residuals in the answer list first and copies them to the target only when they are
// complete, so an error on the way leaves the target list alone. Errors are returned without an
// error box, so showing them is up to the caller.
int StoreLinRegTResiduals(int xList, int yList, const oneside_bcd* b, const oneside_bcd* a)
{
    using namespace test_result_lists;
    const int target = SetupGetByte(kResidListSetup);
    if (target == 0) return 0;
    const int n = StatListSize(xList);
    if (n == 0) return kErrMemory;
    if (StatListCreate(kAnswerList, n) != 0) return kErrMemory;
    for (int i = 1; i <= n; ++i) {
        oneside_bcd x{}, y{}, product{}, fit{}, residual{};
        RealZero(&y);
        // A failed read does not return here. It is turned into an error value and travels through
        // the arithmetic to the check on the residual.
        if (const int rc = StatListGet(xList, i, &x); rc != 0) MakeErrorValue(unsigned(rc), &x);
        StatListGet(yList, i, &y);
        // Noise is cleaned after the product and again after the sum, before the subtraction. With
        // a = 1, b = 2, x = 3 and y = 8 the product is 6, the fit 7 and the residual 1.
        RealCleanNoise(RealMultiply(b, &x, &product), &product);
        RealCleanNoise(RealAdd(a, &product, &fit), &fit);
        RealSubtract(&y, &fit, &residual);
        if (const unsigned error = ValueErrorCode(&residual); error != 0) {
            StatListDelete(kAnswerList);
            return int(error);
        }
        if (StatListSet(kAnswerList, i, &residual) != 0) {
            StatListDelete(kAnswerList);
            return kErrMemory;
        }
    }
    // After a successful copy the answer list still holds the residuals as well.
    if (ListCopy(0, kAnswerList, 0, target) != MCS_OK) {
        StatListDelete(kAnswerList);
        return kErrMemory;
    }
    return 0;
}
