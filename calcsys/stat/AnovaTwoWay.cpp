// The two-factor analysis of variance: the sorted layout, the effect-coded
// design rows, the nested least-squares fits and the fitted cell means.
#include "calcsys/stat/AnovaTwoWay.h"

#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/Anova.h"
#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/ExactTwoWayAnova.h"
#include "calcsys/stat/HouseholderLeastSquares.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestSummaries.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace anova_two_way {
namespace {

using namespace dist_cell_math;

constexpr int kALevels = 101;
constexpr int kBLevels = 102;
constexpr int kACodes = 103; // first the B codes by observation, then the A codes in sorted order
constexpr int kBCodes = 104;
constexpr int kValues = 105;
constexpr int kDiagonal = 106;
constexpr int kCoefficients = 107;
constexpr int kDesign = 41;
constexpr int kMaxIndexes = 999;

// Deletes work lists (and the design matrix) on the way out unless released.
class WorkItems {
public:
    WorkItems(std::initializer_list<int> lists, bool matrix) : lists_(lists), matrix_(matrix) {}
    WorkItems(const WorkItems&) = delete;
    WorkItems& operator=(const WorkItems&) = delete;
    ~WorkItems()
    {
        if (matrix_) StatMatDelete(kDesign);
        for (int list : lists_) StatListDelete(list);
    }
    void Release() { lists_.clear(); matrix_ = false; }

private:
    std::vector<int> lists_;
    bool matrix_;
};

int GetInt(int list, int i, int* out)
{
    Cell c{};
    const int rc = StatListGet(list, i, &c);
    *out = rc == 0 ? ValueToInt(&c) : 0;
    return rc;
}

// Walks the sorted order, codes each observation by its level (1, 2, ...
// growing with each larger value) and makes the list of distinct values.
int CodeLevels(int source, const std::int16_t* index, int n, int codeList, bool byObservation, int levelList,
               std::int16_t* levels)
{
    std::vector<Cell> distinct;
    Cell last{};
    for (int t = 0; t < n; ++t) {
        Cell v{};
        int rc = StatListGet(source, index[t] + 1, &v);
        if (rc != 0) return rc;
        if (t == 0 || Gt(v, last)) {
            distinct.push_back(v);
            last = v;
        }
        const Cell code = Int(static_cast<std::int16_t>(distinct.size()));
        rc = StatListSet(codeList, byObservation ? index[t] + 1 : t + 1, &code);
        if (rc != 0) return rc;
        if (BreakPressed() != 0) return kErrBreak;
    }
    int rc = StatListCreate(levelList, static_cast<int>(distinct.size()));
    for (std::size_t i = 0; rc == 0 && i < distinct.size(); ++i)
        rc = StatListSet(levelList, static_cast<int>(i) + 1, &distinct[i]);
    *levels = static_cast<std::int16_t>(distinct.size());
    return rc;
}

// Writes the design-row positions [from, to) into columns first, first + 1, ...
int WriteRows(int n, int kA, int kB, int from, int to, int first)
{
    std::vector<std::int16_t> row(static_cast<std::size_t>(kA * kB));
    for (int t = 1; t <= n; ++t) {
        int a = 0, b = 0;
        int rc = GetInt(kACodes, t, &a);
        if (rc == 0) rc = GetInt(kBCodes, t, &b);
        if (rc != 0) return rc;
        AnovaDesignRow(a, b, kA, kB, row.data());
        for (int p = from; p < to && rc == 0; ++p) {
            const Cell v = Int(row[static_cast<std::size_t>(p)]);
            rc = StatMatSet(kDesign, t, first + p - from, &v);
        }
        if (rc != 0) return rc;
        if (BreakPressed() != 0) return kErrBreak;
    }
    return 0;
}

int OneColumnOfOnes(int n)
{
    const Cell one = One();
    for (int t = 1; t <= n; ++t) {
        const int rc = StatMatSet(kDesign, t, 1, &one);
        if (rc != 0) return rc;
    }
    return 0;
}

int Factorise(int first, int last) { return HouseholderQR(kDesign, kDiagonal, first, last); }

int Rss(int first, int last, Cell* rss, int coefficients, int store)
{
    return HouseholderSolve(kDesign, kDiagonal, kValues, first, last, rss, coefficients, kCoefficients, store, 1);
}

// c x 10^n (c itself for n = 0): Ma ERROR above the numbers, 0 below them.
Cell Scaled(const Cell& c, int n)
{
    if (n == 0) return c;
    Cell r = Zero();
    return *RealScalePow10(&c, &r, n);
}

// Stores one factor row from the sums of squares of the values over 10^scale (F is their ratio;
// the sums of squares and the mean squares are scaled back); 0 or an error number.
int StoreRow(AnovaRow* row, const Cell& df, const Cell& ss, const Cell& mse, const Cell& dfe, int scale)
{
    const Cell ms = Div(ss, df);
    Cell f = Zero(), p = Zero();
    AnovaFAndP(ms, df, mse, dfe, &f, &p);
    if (IsError(p)) return ErrorOf(p);
    const Cell shownSs = Scaled(ss, 2 * scale), shownMs = Scaled(ms, 2 * scale);
    if (IsError(shownSs) || IsError(shownMs)) return kErrMath;
    StoreTestResult(&row->df, df);
    StoreTestResult(&row->ss, shownSs);
    StoreTestResult(&row->ms, shownMs);
    StoreTestResult(&row->f, f);
    StoreTestResult(&row->p, p);
    return 0;
}

// Differences up to this power of ten either way keep the squares of the residuals, and a thousand
// of them summed, in the number range.
constexpr int kPlainDeviation = 40;

// Values that all lie below 1E-40 are first moved up by the power of ten of the largest, exactly (no
// digit is lost moving up): their differences, down to 1E-113, would fall below the numbers.
int LiftTinyValues(int n, int* lift)
{
    *lift = 0;
    int top = 0;
    bool any = false;
    for (int t = 1; t <= n; ++t) {
        Cell v = Zero();
        if (int rc = StatListGet(kValues, t, &v); rc != 0) return rc;
        if (Eq(v, Zero())) continue;
        top = any ? std::max(top, RealExponent(&v)) : RealExponent(&v);
        any = true;
    }
    if (!any || top >= -kPlainDeviation) return 0;
    *lift = top;
    for (int t = 1; t <= n; ++t) {
        Cell v = Zero();
        if (int rc = StatListGet(kValues, t, &v); rc != 0) return rc;
        const Cell lifted = Scaled(v, -top);
        if (int rc = StatListSet(kValues, t, &lifted); rc != 0) return rc;
    }
    return 0;
}

// The values less the first in place of the values: the sums of squares do not change, and values
// near 1E12 that differ in their last digits keep them through the fits. Where they differ from the
// first by more than 1E40 or by less than 1E-40 at most, the power of ten of the largest difference,
// and the differences over it (residuals of 1E-50 square below the numbers, those of 1E60 past them,
// while F is a number); 0 otherwise.
int ScaleDifferences(int n, int* scale)
{
    *scale = 0;
    Cell first = Zero();
    if (int rc = StatListGet(kValues, 1, &first); rc != 0) return rc;
    int top = 0;
    bool any = false, shift = true; // no shift where a difference is beyond the numbers
    for (int t = 1; t <= n; ++t) {
        Cell v = Zero();
        if (int rc = StatListGet(kValues, t, &v); rc != 0) return rc;
        const Cell d = Difference(v, first);
        shift = shift && !IsError(d);
        if (IsError(d) || Eq(d, Zero())) continue;
        top = any ? std::max(top, RealExponent(&d)) : RealExponent(&d);
        any = true;
    }
    if (top > kPlainDeviation || top < -kPlainDeviation) *scale = top;
    for (int t = 1; t <= n; ++t) {
        Cell v = Zero();
        if (int rc = StatListGet(kValues, t, &v); rc != 0) return rc;
        const Cell scaled = Scaled(shift ? Difference(v, first) : v, -*scale);
        if (int rc = StatListSet(kValues, t, &scaled); rc != 0) return rc;
    }
    return 0;
}

// The lift of tiny values, then the differences and their scale: the values over 10^scale.
int ScaleValues(int n, int* scale)
{
    int lift = 0;
    if (int rc = LiftTinyValues(n, &lift); rc != 0) return rc;
    if (int rc = ScaleDifferences(n, scale); rc != 0) return rc;
    *scale += lift;
    return 0;
}

// One row of the exact table: F and p as the 15-digit path gives them from its mean squares (F 0
// and p 1 for no rise, F at the bound and p 0 for no error or an F beyond the numbers, Ma ERROR for
// neither), else p from the exact F; 0 or an error number.
int StoreExactRow(AnovaRow* row, int df, const ExactTwoWayRow& exact, const ExactTwoWayTable& table, const Cell& dfe)
{
    const Cell dfCell = Int(static_cast<std::int16_t>(df));
    Cell f = Zero(), p = Zero();
    if (exact.ssZero) {
        if (table.sseZero) return kErrMath;
        p = One();
    } else if (table.sseZero || exact.fBeyond) {
        f = Bound();
    } else {
        f = exact.f;
        if (const int rc = TestFDistCd(f, Bound(), dfCell, dfe, &p); rc != 0) return rc;
        if (IsError(p)) return ErrorOf(p);
    }
    StoreTestResult(&row->df, dfCell);
    StoreTestResult(&row->ss, exact.ss);
    StoreTestResult(&row->ms, exact.ms);
    StoreTestResult(&row->f, f);
    StoreTestResult(&row->p, p);
    return 0;
}

// The table from the exact sums of squares of the sorted layout: 0, an error number, or -1 where
// the exact sums are not formed (the 15-digit fits then give the table).
int ExactTable(TwoWayAnovaRecord* r, int n, int kA, int kB)
{
    std::vector<Cell> values(static_cast<std::size_t>(n));
    std::vector<int> aLevel(static_cast<std::size_t>(n)), bLevel(static_cast<std::size_t>(n));
    for (int t = 1; t <= n; ++t) {
        const std::size_t i = static_cast<std::size_t>(t - 1);
        int rc = StatListGet(kValues, t, &values[i]);
        if (rc == 0) rc = GetInt(kACodes, t, &aLevel[i]);
        if (rc == 0) rc = GetInt(kBCodes, t, &bLevel[i]);
        if (rc != 0) return rc;
    }
    ExactTwoWayTable table;
    switch (ExactTwoWayAnova(values, aLevel, bLevel, kA, kB, &table)) {
    case ExactTwoWay::kDone: break;
    case ExactTwoWay::kOutside: return kErrMath;
    case ExactTwoWay::kBreak: return kErrBreak;
    case ExactTwoWay::kNotTried: return -1;
    }
    const bool one = n == kA * kB;
    const Cell dfe = Int(static_cast<std::int16_t>(one ? (kA - 1) * (kB - 1) : n - kA * kB));
    StoreTestResult(&r->error.df, dfe);
    StoreTestResult(&r->error.ss, table.sse);
    StoreTestResult(&r->error.ms, table.mse);
    int rc = StoreExactRow(&r->a, kA - 1, table.a, table, dfe);
    if (rc == 0) rc = StoreExactRow(&r->b, kB - 1, table.b, table, dfe);
    if (rc == 0 && !one) rc = StoreExactRow(&r->ab, (kA - 1) * (kB - 1), table.ab, table, dfe);
    return rc;
}

} // namespace
} // namespace anova_two_way

int SortIndexByList(int list, std::int16_t* index)
{
    const int n = std::min(StatListSize(list), anova_two_way::kMaxIndexes);
    if (n < 2) return 0;
    std::vector<std::int16_t> copy(static_cast<std::size_t>(n));
    for (int w = 2;; w *= 2) {
        std::copy(index, index + n, copy.begin());
        const int half = w / 2;
        for (int s = 0; s < n; s += w) {
            if (s < n - half) {
                const int end = std::min(s + w, n);
                int i = s, j = s + half, out = s;
                while (i < s + half && j < end) {
                    oneside_bcd left{}, right{};
                    int rc = StatListGet(list, copy[static_cast<std::size_t>(i)] + 1, &left);
                    if (rc == 0) rc = StatListGet(list, copy[static_cast<std::size_t>(j)] + 1, &right);
                    if (rc != 0) return rc;
                    if (RealIsLessEqual(&left, &right) == 1) index[out++] = copy[static_cast<std::size_t>(i++)];
                    else index[out++] = copy[static_cast<std::size_t>(j++)];
                }
                while (i < s + half) index[out++] = copy[static_cast<std::size_t>(i++)];
                while (j < end) index[out++] = copy[static_cast<std::size_t>(j++)];
            }
            if (BreakPressed() != 0) return kErrBreak;
        }
        if (w >= n) break;
    }
    return 0;
}

int AnovaDesignRow(int a, int b, int kA, int kB, std::int16_t* row)
{
    const int q = (kA - 1) * (kB - 1);
    auto aEntry = [&](int r) { return static_cast<std::int16_t>(a == kA ? -1 : (r == a - 1 ? 1 : 0)); };
    auto bEntry = [&](int p) { return static_cast<std::int16_t>(b == kB ? -1 : (p == b - 1 ? 1 : 0)); };
    row[0] = 1;
    for (int p = 0; p <= kB - 2; ++p)
        for (int r = 0; r <= kA - 2; ++r) row[1 + p * (kA - 1) + r] = static_cast<std::int16_t>(bEntry(p) * aEntry(r));
    for (int r = 0; r <= kA - 2; ++r) row[q + 1 + r] = aEntry(r);
    for (int p = 0; p <= kB - 2; ++p) row[q + kA + p] = bEntry(p);
    return 0;
}

int PrepareTwoWayAnova(const TwoWayAnovaRecord* r, std::int16_t* n, std::int16_t* kA, std::int16_t* kB)
{
    namespace tw = anova_two_way;
    const int size = StatListSize(r->dependentList);
    if (size < 1 || StatListSize(r->aList) != size || StatListSize(r->bList) != size) return kErrDimension;
    tw::WorkItems items({tw::kACodes, tw::kBCodes, tw::kValues, tw::kBLevels, tw::kALevels}, false);
    for (int list : {tw::kACodes, tw::kBCodes, tw::kValues}) {
        const int rc = StatListCreate(list, size);
        if (rc != 0) return rc;
    }
    std::vector<std::int16_t> index(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) index[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    int rc = SortIndexByList(r->bList, index.data());
    if (rc == 0) rc = tw::CodeLevels(r->bList, index.data(), size, tw::kACodes, true, tw::kBLevels, kB);
    if (rc == 0) rc = SortIndexByList(r->aList, index.data());
    for (int t = 0; rc == 0 && t < size; ++t) {
        oneside_bcd code{}, value{};
        const int at = index[static_cast<std::size_t>(t)] + 1;
        rc = StatListGet(tw::kACodes, at, &code);
        if (rc == 0) rc = StatListSet(tw::kBCodes, t + 1, &code);
        if (rc == 0) rc = StatListGet(r->dependentList, at, &value);
        if (rc == 0) rc = StatListSet(tw::kValues, t + 1, &value);
        if (rc == 0 && BreakPressed() != 0) rc = kErrBreak;
    }
    if (rc == 0) rc = tw::CodeLevels(r->aList, index.data(), size, tw::kACodes, false, tw::kALevels, kA);
    if (rc != 0) return rc;
    int cells = 0, lastA = 0, lastB = 0;
    for (int t = 1; t <= size; ++t) {
        int a = 0, b = 0;
        rc = tw::GetInt(tw::kACodes, t, &a);
        if (rc == 0) rc = tw::GetInt(tw::kBCodes, t, &b);
        if (rc != 0) return rc;
        if (t == 1 || a != lastA || b != lastB) ++cells;
        lastA = a;
        lastB = b;
    }
    const int m = *kA * *kB;
    if (cells != m || *kA <= 1 || *kB <= 1 || m > size) return kErrDimension;
    *n = static_cast<std::int16_t>(size);
    items.Release();
    return 0;
}

int AnovaCellMeans(int list, int kA, int kB, int matrix)
{
    using namespace dist_cell_math;
    int rc = StatMatCreate(matrix, kA, kB);
    if (rc != 0) return rc;
    const int q = (kA - 1) * (kB - 1);
    auto coefficient = [&](int position, Cell* out) { return StatListGet(list, position, out); };
    std::vector<Cell> cell(static_cast<std::size_t>(kA * kB));
    auto at = [&](int i, int j) -> Cell& { return cell[static_cast<std::size_t>((i - 1) * kB + (j - 1))]; };
    Cell mean{};
    rc = coefficient(1, &mean);
    for (Cell& c : cell) c = mean;
    for (int i = 1; rc == 0 && i <= kA - 1; ++i) {
        Cell alpha{};
        rc = coefficient(q + 1 + i, &alpha);
        for (int j = 1; rc == 0 && j <= kB; ++j) {
            at(i, j) = Add(at(i, j), alpha);
            at(kA, j) = Sub(at(kA, j), alpha);
        }
    }
    for (int j = 1; rc == 0 && j <= kB - 1; ++j) {
        Cell beta{};
        rc = coefficient(q + kA + j, &beta);
        for (int i = 1; rc == 0 && i <= kA; ++i) {
            at(i, j) = Add(at(i, j), beta);
            at(i, kB) = Sub(at(i, kB), beta);
        }
    }
    Cell sum = Zero();
    for (int j = 1; rc == 0 && j <= kB - 1; ++j)
        for (int i = 1; rc == 0 && i <= kA - 1; ++i) {
            Cell gamma{};
            rc = coefficient(1 + (j - 1) * (kA - 1) + i, &gamma);
            if (rc != 0) break;
            at(i, j) = Add(at(i, j), gamma);
            at(kA, j) = Sub(at(kA, j), gamma);
            at(i, kB) = Sub(at(i, kB), gamma);
            sum = Add(sum, gamma);
        }
    if (rc == 0) at(kA, kB) = Add(at(kA, kB), sum);
    for (int i = 1; rc == 0 && i <= kA; ++i)
        for (int j = 1; rc == 0 && j <= kB; ++j) rc = StatMatSet(matrix, i, j, &at(i, j));
    if (rc != 0) StatMatDelete(matrix);
    return rc;
}

int TwoWayAnova(TwoWayAnovaRecord* r)
{
    using namespace dist_cell_math;
    namespace tw = anova_two_way;
    std::int16_t n16 = 0, kA16 = 0, kB16 = 0;
    int rc = PrepareTwoWayAnova(r, &n16, &kA16, &kB16);
    if (rc != 0) return rc;
    tw::WorkItems items({tw::kCoefficients, tw::kDiagonal, tw::kALevels, tw::kBLevels, tw::kValues, tw::kBCodes,
                         tw::kACodes},
                        true);
    const int n = n16, kA = kA16, kB = kB16;
    const int m = kA * kB;
    const int q = (kA - 1) * (kB - 1);
    r->onePerCell = n == m ? 1 : 0;
    // The sums of squares exact, each value rounded once; the 15-digit fits only where they are
    // not formed.
    if (const int exact = tw::ExactTable(r, n, kA, kB); exact >= 0) return exact;
    int scale = 0;
    rc = tw::ScaleValues(n, &scale);
    if (rc == 0) rc = StatListCreate(tw::kDiagonal, m);
    if (rc == 0) rc = StatListCreate(tw::kCoefficients, m);
    if (rc == 0) rc = StatMatCreate(tw::kDesign, n, m);
    // The model of the mean, A and B.
    if (rc == 0) rc = tw::OneColumnOfOnes(n);
    if (rc == 0) rc = tw::WriteRows(n, kA, kB, q + 1, m, 2);
    Cell unused = Zero(), rssNoAB = Zero(), rssNoA = Zero(), rssNoB = Zero(), rssFull = Zero();
    if (rc == 0) rc = tw::Factorise(1, 1);
    if (rc == 0) rc = tw::Rss(1, 1, &unused, 1, 0);
    if (rc == 0) rc = tw::Factorise(2, kA + kB - 1);
    if (rc == 0) rc = tw::Rss(1, kA + kB - 1, &rssNoAB, 0, 0);
    // The mean, AB and B.
    if (rc == 0) rc = tw::WriteRows(n, kA, kB, 1, q + 1, 2);
    if (rc == 0) rc = tw::WriteRows(n, kA, kB, q + kA, m, q + 2);
    if (rc == 0) rc = tw::Factorise(2, q + kB);
    if (rc == 0) rc = tw::Rss(1, q + kB, &rssNoA, 0, 0);
    // The mean, AB and A, then all effects.
    if (rc == 0) rc = tw::WriteRows(n, kA, kB, q + 1, m, q + 2);
    if (rc == 0) rc = tw::Factorise(q + 2, q + kA);
    if (rc == 0) rc = tw::Rss(1, q + kA, &rssNoB, 0, 1);
    if (rc == 0) rc = tw::Factorise(q + kA + 1, m);
    if (rc == 0) rc = tw::Rss(q + kA + 1, m, &rssFull, 1, 0);
    if (rc != 0) return rc;
    const bool one = r->onePerCell == 1;
    const Cell dfe = Int(static_cast<std::int16_t>(one ? q : n - m));
    const Cell sse = one ? Abs(rssNoAB) : rssFull;
    const Cell mse = Div(sse, dfe);
    const Cell shownSse = tw::Scaled(sse, 2 * scale), shownMse = tw::Scaled(mse, 2 * scale);
    if (IsError(shownSse) || IsError(shownMse)) return kErrMath;
    StoreTestResult(&r->error.df, dfe);
    StoreTestResult(&r->error.ss, shownSse);
    StoreTestResult(&r->error.ms, shownMse);
    rc = tw::StoreRow(&r->a, Int(static_cast<std::int16_t>(kA - 1)), one ? Abs(rssNoA) : Abs(Sub(rssNoA, sse)), mse,
                      dfe, scale);
    if (rc == 0)
        rc = tw::StoreRow(&r->b, Int(static_cast<std::int16_t>(kB - 1)), one ? Abs(rssNoB) : Abs(Sub(rssNoB, sse)),
                          mse, dfe, scale);
    if (rc == 0 && !one)
        rc = tw::StoreRow(&r->ab, Int(static_cast<std::int16_t>(q)), Abs(Sub(rssNoAB, sse)), mse, dfe, scale);
    return rc;
}

int TwoWayAnovaCellMeans(TwoWayAnovaRecord* r)
{
    using namespace dist_cell_math;
    namespace tw = anova_two_way;
    std::int16_t n16 = 0, kA16 = 0, kB16 = 0;
    int rc = PrepareTwoWayAnova(r, &n16, &kA16, &kB16);
    if (rc != 0) return rc;
    tw::WorkItems items({tw::kCoefficients, tw::kDiagonal, tw::kValues, tw::kBCodes, tw::kACodes}, true);
    const int n = n16, kA = kA16, kB = kB16;
    const int m = kA * kB;
    if (n == m) {
        r->onePerCell = 1;
        return kErrMath;
    }
    if (n < m) return kErrDimension;
    r->onePerCell = 0;
    rc = StatListCreate(tw::kDiagonal, m);
    if (rc == 0) rc = StatListCreate(tw::kCoefficients, m);
    if (rc == 0) rc = StatMatCreate(tw::kDesign, n, m);
    if (rc == 0) rc = tw::OneColumnOfOnes(n);
    if (rc == 0) rc = tw::WriteRows(n, kA, kB, 1, m, 2);
    if (rc == 0) rc = tw::Factorise(1, m);
    Cell unused = Zero();
    if (rc == 0)
        rc = HouseholderSolve(tw::kDesign, tw::kDiagonal, tw::kValues, 1, m, &unused, 1, tw::kCoefficients, 0, 0);
    StatMatDelete(tw::kDesign);
    if (rc == 0) rc = AnovaCellMeans(tw::kCoefficients, kA, kB, 0);
    return rc;
}
