// The one-factor analysis of variance and the F and p of one table row.
#include "calcsys/stat/Anova.h"

#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/ExactAnova.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestSummaries.h"

#include <algorithm>
#include <vector>

namespace anova {
namespace {

using namespace dist_cell_math;

// Groups the values of a dependent list by equal factor values and turns them into a table of sums
// of squares, mean squares, F and p. OneWayAnova reads both lists once, gathers sums and counts in
// work lists, and passes the raw values with their group numbers to the exact calculation.
// AnovaFAndP stands apart and works out one row from mean squares already known. Errors travel as
// numbers in return codes or as error values inside a cell, and both kinds are checked before a
// result is used.
constexpr int kLevels = 101; // distinct factor values
constexpr int kSums = 102;   // group sums, then means
constexpr int kCounts = 103; // group counts

// Deletes the one-factor work lists whichever way the analysis ends.
struct OneWayLists {
    OneWayLists() = default;
    // A copy would delete the same lists a second time, so copying is ruled out.
    OneWayLists(const OneWayLists&) = delete;
    OneWayLists& operator=(const OneWayLists&) = delete;
    // Runs on early returns as well, including one taken while the lists are still being created.
    ~OneWayLists()
    {
        StatListDelete(kLevels);
        StatListDelete(kSums);
        StatListDelete(kCounts);
    }
};

// Adds v to element i of the list; 0 or an error number.
int AddTo(int list, int i, const Cell& v)
{
    Cell old{};
    int rc = StatListGet(list, i, &old);
    if (rc != 0) return rc;
    const Cell sum = Add(old, v);
    // An error value is reported before the store, so the list keeps its old element.
    if (IsError(sum)) return ErrorOf(sum);
    return StatListSet(list, i, &sum);
}

bool BadSum(const oneside_bcd& c) { return IsError(c) || Lt(c, Zero()); }

} // namespace
} // namespace anova

void AnovaFAndP(const oneside_bcd& ms, const oneside_bcd& df, const oneside_bcd& mse, const oneside_bcd& dfe,
                oneside_bcd* f, oneside_bcd* p)
{
    using namespace dist_cell_math;
    const Cell zero = Zero();
    if (RealIsEqual(&ms, &zero) != 0) {
        // 0 / 0 has no value, so p becomes an error; 0 over a positive error term is F = 0 with
        // all of the probability above it.
        if (Eq(mse, zero)) {
            *p = ErrorCell(kErrMath);
        } else {
            *f = zero;
            *p = One();
        }
        return;
    }
    const Cell b = Bound();
    // Catches a quotient past the largest number before the division is tried. Testing for mse
    // below 1 first keeps the product with the bound from overflowing itself, and for mse of 1 or
    // more the quotient cannot exceed ms.
    if (Lt(mse, One()) && Gt(ms, Mul(mse, b))) {
        *f = b;
        *p = zero;
        return;
    }
    *f = Div(ms, mse);
    if (IsError(*f)) {
        *p = ErrorCell(kErrMath);
        return;
    }
    Cell prob{};
    // The upper tail is the area from F to the bound. An error number is wrapped into the cell,
    // because this function returns nothing.
    const int rc = TestFDistCd(*f, b, df, dfe, &prob);
    *p = rc != 0 ? ErrorCell(static_cast<unsigned>(rc)) : prob;
}

int OneWayAnova(OneWayAnovaRecord* r)
{
    using namespace dist_cell_math;
    const int n = StatListSize(r->factorList);
    // Empty lists and lists of different lengths are refused before any work list is created.
    if (n < 1 || StatListSize(r->dependentList) != n) return kErrDimension;
    if (n == 1) return kErrMath;
    // Declared ahead of the creation loop, so every return from here on deletes the lists.
    anova::OneWayLists lists;
    for (int list : {anova::kLevels, anova::kSums, anova::kCounts}) {
        // Each value could be its own level, so n elements are enough for any grouping.
        const int rc = StatListCreate(list, n);
        if (rc != 0) return rc;
    }
    // The first value founds group 1 and the loop below starts at the second, so its group number
    // comes from this initial value.
    std::vector<int> group(static_cast<std::size_t>(n), 1);
    std::vector<Cell> values(static_cast<std::size_t>(n));
    Cell level{};
    int rc = StatListGet(r->factorList, 1, &level);
    if (rc == 0) rc = StatListGet(r->dependentList, 1, &values[0]);
    const Cell one = One();
    // From here an error number in rc makes the remaining calls fall away, and the single check at
    // the end returns the first failure.
    if (rc == 0) rc = StatListSet(anova::kLevels, 1, &level);
    if (rc == 0) rc = StatListSet(anova::kSums, 1, &values[0]);
    if (rc == 0) rc = StatListSet(anova::kCounts, 1, &one);
    if (rc != 0) return rc;
    int k = 1;
    for (int i = 2; i <= n; ++i) {
        rc = StatListGet(r->factorList, i, &level);
        if (rc == 0) rc = StatListGet(r->dependentList, i, &values[static_cast<std::size_t>(i - 1)]);
        if (rc != 0) return rc;
        int j = 0;
        // Groups are numbered in the order they first appear, so the data need not be sorted.
        // Factors 2, 5, 2 give groups 1, 2, 1 with counts 2 and 1.
        for (int g = 1; g <= k && j == 0; ++g) {
            Cell known{};
            rc = StatListGet(anova::kLevels, g, &known);
            if (rc != 0) return rc;
            if (RealIsEqual(&level, &known) == 1) j = g;
        }
        // A new level starts with sum and count at zero, because the shared lines below then add
        // this value to new and known groups alike.
        if (j == 0) {
            j = ++k;
            const Cell zero = Zero();
            rc = StatListSet(anova::kLevels, j, &level);
            if (rc == 0) rc = StatListSet(anova::kSums, j, &zero);
            if (rc == 0) rc = StatListSet(anova::kCounts, j, &zero);
            if (rc != 0) return rc;
        }
        group[static_cast<std::size_t>(i - 1)] = j;
        const Cell& v = values[static_cast<std::size_t>(i - 1)];
        rc = anova::AddTo(anova::kSums, j, v);
        if (rc == 0) rc = anova::AddTo(anova::kCounts, j, one);
        if (rc != 0) return rc;
    }
    std::vector<Cell> means(static_cast<std::size_t>(k)), counts(static_cast<std::size_t>(k));
    for (int j = 1; j <= k; ++j) {
        Cell sum{};
        rc = StatListGet(anova::kSums, j, &sum);
        if (rc == 0) rc = StatListGet(anova::kCounts, j, &counts[static_cast<std::size_t>(j - 1)]);
        if (rc != 0) return rc;
        means[static_cast<std::size_t>(j - 1)] = Div(sum, counts[static_cast<std::size_t>(j - 1)]);
        // The mean overwrites the sum in the same list, so the sums can no longer be read after
        // this loop.
        rc = StatListSet(anova::kSums, j, &means[static_cast<std::size_t>(j - 1)]);
        if (rc != 0) return rc;
    }
    // One group has no spread between groups to weigh (0 / 0), and no degrees of freedom are left
    // within as many groups as values.
    if (k < 2 || n - k <= 0) return kErrMath;
    // The sums of squares, the mean squares and F exact and rounded once: the deviations of data
    // near 1E-99 lie below the numbers and those of data near 1E50 square past them.
    ExactOneWayTable table;
    switch (ExactOneWayAnova(values, group, k, &table)) {
    case ExactAnova::kDone: break;
    case ExactAnova::kOutside:
    case ExactAnova::kUnsound:
    case ExactAnova::kTooLarge: return kErrMath;
    }
    // With 12 values in 3 groups these are 2 and 9, together one less than the number of values.
    const Cell df = Int(static_cast<std::int16_t>(k - 1));
    const Cell dfe = Int(static_cast<std::int16_t>(n - k));
    const Cell zero = Zero();
    const Cell b = Bound();
    Cell f{}, p{};
    // The special cases come first because table.f is used only when neither sum of squares is
    // zero and F is within the bound. Both zero is an error, no spread between groups gives F = 0
    // and p = 1, and no spread within them gives the bound and p = 0.
    if (table.ssZero) {
        if (table.sseZero) return kErrMath;
        f = zero;
        p = one;
    } else if (table.sseZero || table.fBeyond) {
        f = b;
        p = zero;
    } else {
        f = table.f;
        rc = TestFDistCd(f, b, df, dfe, &p);
        if (rc != 0) return rc;
        if (IsError(p)) return ErrorOf(p);
    }
    // The result fields are first written here, so the error returns above leave them unchanged.
    StoreTestResult(&r->factor.df, df);
    StoreTestResult(&r->factor.ss, table.ss);
    StoreTestResult(&r->factor.ms, table.ms);
    StoreTestResult(&r->factor.f, f);
    StoreTestResult(&r->factor.p, p);
    StoreTestResult(&r->error.df, dfe);
    StoreTestResult(&r->error.ss, table.sse);
    StoreTestResult(&r->error.ms, table.mse);
    // These checks read the stored fields, so an error returned from here leaves a record that is
    // already filled.
    if (IsError(r->factor.p) || Lt(r->factor.p, zero) || Gt(r->factor.p, one)) return kErrMath;
    if (anova::BadSum(r->factor.ss) || anova::BadSum(r->factor.ms) || anova::BadSum(r->error.ss) ||
        anova::BadSum(r->error.ms))
        return kErrMath;
    return 0;
}
