// The one-factor analysis of variance and the F and p of one table row.
#include "calcsys/stat/Anova.h"

#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestSummaries.h"

#include <algorithm>
#include <vector>

namespace anova {
namespace {

using namespace dist_cell_math;

constexpr int kLevels = 101; // distinct factor values
constexpr int kSums = 102;   // group sums, then means
constexpr int kCounts = 103; // group counts

// Deletes the one-factor work lists whichever way the analysis ends.
struct OneWayLists {
    OneWayLists() = default;
    OneWayLists(const OneWayLists&) = delete;
    OneWayLists& operator=(const OneWayLists&) = delete;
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
    if (IsError(sum)) return ErrorOf(sum);
    return StatListSet(list, i, &sum);
}

bool BadSum(const oneside_bcd& c) { return IsError(c) || Lt(c, Zero()); }

// Deviations up to this power of ten either way keep their squares, and a thousand of them summed,
// in the number range.
constexpr int kPlainDeviation = 40;

// The power of ten of the largest difference from the first value where it lies beyond 1E40 or
// below 1E-40, 0 otherwise. The sums of squares are then those of the values over it: deviations
// of 1E-50 square below the numbers and those of 1E60 past them, while F, their ratio, is a number.
int SpreadScale(const std::vector<Cell>& values)
{
    int top = 0;
    bool any = false;
    for (const Cell& v : values) {
        const Cell d = Difference(v, values[0]);
        if (IsError(d) || Eq(d, Zero())) continue;
        const int e = RealExponent(&d);
        top = any ? std::max(top, e) : e;
        any = true;
    }
    return top > kPlainDeviation || top < -kPlainDeviation ? top : 0;
}

// c x 10^n (c itself for n = 0).
Cell Scaled(const Cell& c, int n)
{
    if (n == 0) return c;
    Cell r = Zero();
    return *RealScalePow10(&c, &r, n);
}

// The values less the first (see base), the means of those by group (1-based group numbers) and their grand
// mean, each over 10^scale.
struct Deviations {
    std::vector<Cell> values, means;
    Cell grand;
};

Deviations DeviationsOf(const std::vector<Cell>& values, const std::vector<int>& group, const std::vector<Cell>& counts,
                        int scale)
{
    const auto plainSum = [](const Cell& a, const Cell& b) { return real_cell::Of(RealAdd, a, b); };
    Deviations r;
    std::vector<Cell> sums(counts.size(), Zero());
    Cell total = Zero();
    // The values themselves where a difference is beyond the numbers (values of 5E99 and -5E99).
    Cell base = values[0];
    for (const Cell& v : values)
        if (IsError(Difference(v, values[0]))) base = Zero();
    for (std::size_t i = 0; i < values.size(); ++i) {
        r.values.push_back(Scaled(Difference(values[i], base), -scale));
        Cell& sum = sums[static_cast<std::size_t>(group[i] - 1)];
        sum = plainSum(sum, r.values.back());
        total = plainSum(total, r.values.back());
    }
    for (std::size_t j = 0; j < sums.size(); ++j) r.means.push_back(Div(sums[j], counts[j]));
    r.grand = Div(total, Int(static_cast<std::int16_t>(values.size())));
    return r;
}

} // namespace
} // namespace anova

void AnovaFAndP(const oneside_bcd& ms, const oneside_bcd& df, const oneside_bcd& mse, const oneside_bcd& dfe,
                oneside_bcd* f, oneside_bcd* p)
{
    using namespace dist_cell_math;
    const Cell zero = Zero();
    if (RealIsEqual(&ms, &zero) != 0) {
        if (Eq(mse, zero)) {
            *p = ErrorCell(kErrMath);
        } else {
            *f = zero;
            *p = One();
        }
        return;
    }
    const Cell b = Bound();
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
    const int rc = TestFDistCd(*f, b, df, dfe, &prob);
    *p = rc != 0 ? ErrorCell(static_cast<unsigned>(rc)) : prob;
}

int OneWayAnova(OneWayAnovaRecord* r)
{
    using namespace dist_cell_math;
    const int n = StatListSize(r->factorList);
    if (n < 1 || StatListSize(r->dependentList) != n) return kErrDimension;
    if (n == 1) return kErrMath;
    anova::OneWayLists lists;
    for (int list : {anova::kLevels, anova::kSums, anova::kCounts}) {
        const int rc = StatListCreate(list, n);
        if (rc != 0) return rc;
    }
    std::vector<int> group(static_cast<std::size_t>(n), 1);
    std::vector<Cell> values(static_cast<std::size_t>(n));
    Cell level{};
    int rc = StatListGet(r->factorList, 1, &level);
    if (rc == 0) rc = StatListGet(r->dependentList, 1, &values[0]);
    const Cell one = One();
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
        for (int g = 1; g <= k && j == 0; ++g) {
            Cell known{};
            rc = StatListGet(anova::kLevels, g, &known);
            if (rc != 0) return rc;
            if (RealIsEqual(&level, &known) == 1) j = g;
        }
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
        rc = StatListSet(anova::kSums, j, &means[static_cast<std::size_t>(j - 1)]);
        if (rc != 0) return rc;
    }
    // The sums of squares below are those of the deviations from the first value (every digit of
    // values near 1E12 that differ in their last ones) over 10^scale (exact: a power of ten).
    const int scale = anova::SpreadScale(values);
    const anova::Deviations dev = anova::DeviationsOf(values, group, counts, scale);
    means = dev.means;
    const Cell grandScaled = dev.grand;
    Cell sse = Zero();
    for (int i = 0; i < n; ++i) {
        const Cell d = Difference(means[static_cast<std::size_t>(group[static_cast<std::size_t>(i)] - 1)],
                                  dev.values[static_cast<std::size_t>(i)]);
        sse = Add(sse, Mul(d, d));
    }
    const Cell df = Int(static_cast<std::int16_t>(k - 1));
    const Cell dfe = Int(static_cast<std::int16_t>(n - k));
    if (n - k <= 0) return kErrMath;
    Cell ss = Zero();
    for (int j = 0; j < k; ++j) {
        const Cell d = Difference(means[static_cast<std::size_t>(j)], grandScaled);
        ss = Add(ss, Mul(Mul(d, d), counts[static_cast<std::size_t>(j)]));
    }
    const Cell ms = Div(ss, df);
    const Cell mse = Div(sse, dfe);
    const Cell zero = Zero();
    const Cell b = Bound();
    Cell f{}, p{};
    if (!Eq(ms, zero)) {
        if (Lt(mse, one) && Gt(ms, Mul(mse, b))) {
            f = b;
            p = zero;
        } else {
            f = Div(ms, mse);
            if (IsError(f)) return ErrorOf(f);
            rc = TestFDistCd(f, b, df, dfe, &p);
            if (rc != 0) return rc;
            if (IsError(p)) return ErrorOf(p);
        }
    } else {
        if (Eq(mse, zero)) return kErrMath;
        f = zero;
        p = one;
    }
    StoreTestResult(&r->factor.df, df);
    StoreTestResult(&r->factor.ss, anova::Scaled(ss, 2 * scale));
    StoreTestResult(&r->factor.ms, anova::Scaled(ms, 2 * scale));
    StoreTestResult(&r->factor.f, f);
    StoreTestResult(&r->factor.p, p);
    StoreTestResult(&r->error.df, dfe);
    StoreTestResult(&r->error.ss, anova::Scaled(sse, 2 * scale));
    StoreTestResult(&r->error.ms, anova::Scaled(mse, 2 * scale));
    if (IsError(r->factor.p) || Lt(r->factor.p, zero) || Gt(r->factor.p, one)) return kErrMath;
    if (anova::BadSum(r->factor.ss) || anova::BadSum(r->factor.ms) || anova::BadSum(r->error.ss) ||
        anova::BadSum(r->error.ms))
        return kErrMath;
    return 0;
}
