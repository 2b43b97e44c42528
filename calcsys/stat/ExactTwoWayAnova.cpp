#include "calcsys/stat/ExactTwoWayAnova.h"

#include "calcsys/numbers/BreakCheck.h"
#include "calcsys/numbers/linalg/ExactInteger.h"
#include "calcsys/stat/ExactAnova.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace exact_two_way_anova {
namespace {

using exact_integer::Integer;

// The determinants are formed over every subset of the columns: 2^12 minors at most.
constexpr int kMaxSolvedLevels = 12;
// Counts and their totals are factored by trial division up to this size (999 values at most).
constexpr std::uint32_t kMaxCount = 65535;

Integer Zero() { return Integer::Of(0, false); }

Integer Product(const Integer& a, const Integer& b)
{
    Integer out;
    exact_integer::Multiply(a, b, &out);
    return out;
}

Integer Times(const Integer& a, std::uint32_t m)
{
    Integer out = a;
    exact_integer::MultiplySmall(&out, m);
    return out;
}

// An exact fraction a / b with b > 0.
struct Fraction {
    Integer a = Integer::Of(0, false);
    Integer b = Integer::Of(1, false);
    bool Overflowed() const { return a.overflow || b.overflow; }
};

// The cell sums and counts of the data as integers, cell (a, b) at (a - 1) kB + (b - 1).
struct Cells {
    int kA = 0, kB = 0;
    std::vector<Integer> sums;
    std::vector<std::uint32_t> counts;
    std::vector<Integer> shares; // the common multiple over each cell's count
    Integer multiple;            // a common multiple of every count and every level's total count
};

// The cells with one factor's levels as rows and the other's as columns.
struct View {
    const Cells* cells;
    bool transposed; // rows are the levels of B
    int Rows() const { return transposed ? cells->kB : cells->kA; }
    int Columns() const { return transposed ? cells->kA : cells->kB; }
    std::size_t At(int r, int s) const
    {
        return static_cast<std::size_t>(transposed ? s * cells->kB + r : r * cells->kB + s);
    }
    const Integer& Sum(int r, int s) const { return cells->sums[At(r, s)]; }
    std::uint32_t Count(int r, int s) const { return cells->counts[At(r, s)]; }
    const Integer& Share(int r, int s) const { return cells->shares[At(r, s)]; }
    std::uint32_t RowCount(int r) const
    {
        std::uint32_t total = 0;
        for (int s = 0; s < Columns(); ++s) total += Count(r, s);
        return total;
    }
};

// The least common multiple of the numbers (each 1 .. kMaxCount), from their prime factors.
Integer CommonMultiple(const std::vector<std::uint32_t>& numbers)
{
    std::map<std::uint32_t, int> powers;
    for (std::uint32_t v : numbers) {
        for (std::uint32_t p = 2; p * p <= v; ++p) {
            int e = 0;
            for (; v % p == 0; v /= p) ++e;
            powers[p] = std::max(powers[p], e);
        }
        if (v > 1) powers[v] = std::max(powers[v], 1);
    }
    Integer out = Integer::Of(1, false);
    for (const auto& [p, e] : powers)
        for (int k = 0; k < e; ++k) exact_integer::MultiplySmall(&out, p);
    return out;
}

Integer Over(const Integer& multiple, std::uint32_t d)
{
    Integer out = multiple;
    exact_integer::DivideSmall(&out, d); // exact: d divides the multiple
    return out;
}

// A factor's rise (the rows'): with T_r = sum_s S_rs / n_rs and H_r = sum_s 1 / n_rs, the rows'
// averages of the cell means are T_r / C with variances H_r / C^2 (over sigma^2), and the spread of
// the averages weighted by the inverse variances is sum T_r^2 / H_r - (sum T_r / H_r)^2 / sum 1 / H_r.
// With the multiple M, t_r = M T_r and h_r = M H_r are integers, and with P = prod h_r and
// g_r = P / h_r the rise is (A1 A3 - A2^2) / (M P A3), A1 = sum t_r^2 g_r, A2 = sum t_r g_r,
// A3 = sum g_r.
Fraction FactorRise(const View& v)
{
    const int rows = v.Rows();
    std::vector<Integer> t(static_cast<std::size_t>(rows), Zero()), h(static_cast<std::size_t>(rows), Zero());
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < v.Columns(); ++s) {
            exact_integer::Add(&t[static_cast<std::size_t>(r)], Product(v.Sum(r, s), v.Share(r, s)));
            exact_integer::Add(&h[static_cast<std::size_t>(r)], v.Share(r, s));
        }
    // g_r as the product of the h before r times that of those after it.
    std::vector<Integer> after(static_cast<std::size_t>(rows) + 1, Integer::Of(1, false));
    for (std::size_t r = static_cast<std::size_t>(rows); r-- > 0;) after[r] = Product(after[r + 1], h[r]);
    const Integer& all = after[0];
    Integer before = Integer::Of(1, false), a1 = Zero(), a2 = Zero(), a3 = Zero();
    for (int r = 0; r < rows; ++r) {
        const Integer g = Product(before, after[static_cast<std::size_t>(r) + 1]);
        before = Product(before, h[static_cast<std::size_t>(r)]);
        const Integer& tr = t[static_cast<std::size_t>(r)];
        const Integer tg = Product(tr, g);
        exact_integer::Add(&a1, Product(tr, tg));
        exact_integer::Add(&a2, tg);
        exact_integer::Add(&a3, g);
    }
    Fraction rise;
    rise.a = Product(a1, a3);
    exact_integer::Subtract(&rise.a, Product(a2, a2));
    rise.b = Product(Product(v.cells->multiple, all), a3);
    return rise;
}

// The determinant of the k x k matrix (row-major) by its minors on the first rows: the minor of the
// first |S| rows on the columns S is sum over c in S of +-m(|S| - 1, c) times that on S less c. No
// division, 2^k minors. False where Break was pressed.
bool Determinant(const std::vector<Integer>& m, int k, Integer* out)
{
    std::vector<Integer> minor(std::size_t{1} << k);
    minor[0] = Integer::Of(1, false);
    for (std::uint32_t set = 1; set < (1u << k); ++set) {
        if (BreakPressed() != 0) return false;
        int size = 0;
        for (std::uint32_t rest = set; rest != 0; rest &= rest - 1) ++size;
        const int row = size - 1;
        Integer sum = Zero();
        int place = 0;
        for (int c = 0; c < k; ++c) {
            if ((set & (1u << c)) == 0) continue;
            const Integer term = Product(m[static_cast<std::size_t>(row * k + c)], minor[set & ~(1u << c)]);
            if ((row + place) % 2 == 0)
                exact_integer::Add(&sum, term);
            else
                exact_integer::Subtract(&sum, term);
            ++place;
        }
        minor[set] = sum;
    }
    *out = minor[(1u << k) - 1];
    return true;
}

// The interaction's rise: the weighted residual of the additive model fitted to the cell means (the
// rows absorbed), G - sum_r R_r^2 / N_r - t' Z^-1 t, with G = sum S_rs^2 / n_rs, R_r and N_r the
// rows' sums and counts, and over the columns but the last Z_ss' = [s = s'] N.s - sum_r n_rs n_rs' /
// N_r and t_s = C_s - sum_r n_rs R_r / N_r (C_s the column's sum). Times the multiple M each is an
// integer, and t' Z^-1 t = -det [Z t; t' 0] / det Z. False where Break was pressed.
bool InteractionRise(const View& v, const Integer& g, Fraction* rise)
{
    const int rows = v.Rows(), columns = v.Columns(), k = columns - 1, size = columns;
    const Integer& multiple = v.cells->multiple;
    std::vector<Integer> rowSums(static_cast<std::size_t>(rows), Zero()), rowShares;
    Integer rowPart = Zero();
    for (int r = 0; r < rows; ++r) {
        for (int s = 0; s < columns; ++s) exact_integer::Add(&rowSums[static_cast<std::size_t>(r)], v.Sum(r, s));
        rowShares.push_back(Over(multiple, v.RowCount(r)));
        const Integer& sum = rowSums[static_cast<std::size_t>(r)];
        exact_integer::Add(&rowPart, Product(Product(sum, sum), rowShares.back()));
    }
    std::vector<Integer> bordered(static_cast<std::size_t>(size * size), Zero());
    auto at = [&](int i, int j) -> Integer& { return bordered[static_cast<std::size_t>(i * size + j)]; };
    for (int s = 0; s < k; ++s) {
        std::uint32_t columnCount = 0;
        Integer columnSum = Zero();
        for (int r = 0; r < rows; ++r) {
            columnCount += v.Count(r, s);
            exact_integer::Add(&columnSum, v.Sum(r, s));
        }
        Integer ts = Product(columnSum, multiple);
        for (int r = 0; r < rows; ++r)
            exact_integer::Subtract(&ts, Times(Product(rowSums[static_cast<std::size_t>(r)],
                                                        rowShares[static_cast<std::size_t>(r)]),
                                               v.Count(r, s)));
        at(s, k) = ts;
        at(k, s) = ts;
        for (int s2 = 0; s2 < k; ++s2) {
            Integer z = s == s2 ? Times(multiple, columnCount) : Zero();
            for (int r = 0; r < rows; ++r)
                exact_integer::Subtract(&z, Times(Times(rowShares[static_cast<std::size_t>(r)], v.Count(r, s)),
                                                  v.Count(r, s2)));
            at(s, s2) = z;
        }
    }
    std::vector<Integer> z(static_cast<std::size_t>(k * k));
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) z[static_cast<std::size_t>(i * k + j)] = at(i, j);
    Integer detZ, detBordered;
    if (!Determinant(z, k, &detZ) || !Determinant(bordered, size, &detBordered)) return false;
    Integer top = g;
    exact_integer::Subtract(&top, rowPart);
    rise->a = Product(top, detZ);
    exact_integer::Add(&rise->a, detBordered);
    rise->b = Product(multiple, detZ);
    return true;
}

enum class CellOutcome : std::uint8_t { kDone, kOutside, kTooLarge };

// a / (b x divisor) x 10^power rounded once to a cell.
CellOutcome Rounded(const Integer& a, const Integer& b, std::uint32_t divisor, int power, oneside_bcd* out)
{
    exact_integer::Rounded r;
    if (!exact_integer::RoundRatio(a, Times(b, divisor), power, exact_integer::Rounding::kHalfAway, &r))
        return CellOutcome::kTooLarge;
    return exact_integer::ToCell(r, out) ? CellOutcome::kDone : CellOutcome::kOutside;
}

ExactTwoWay Worst(std::initializer_list<CellOutcome> outcomes)
{
    ExactTwoWay worst = ExactTwoWay::kDone;
    for (const CellOutcome c : outcomes) {
        if (c == CellOutcome::kTooLarge) return ExactTwoWay::kNotTried;
        if (c == CellOutcome::kOutside) worst = ExactTwoWay::kOutside;
    }
    return worst;
}

// A row's sum of squares, mean square and F over the error (error / dfe), the power 10^(2 power).
ExactTwoWay RowOf(const Fraction& rise, std::uint32_t df, const Fraction& error, std::uint32_t dfe, int power,
                  ExactTwoWayRow* row)
{
    const ExactTwoWay cells = Worst({Rounded(rise.a, rise.b, 1, 2 * power, &row->ss),
                                     Rounded(rise.a, rise.b, df, 2 * power, &row->ms)});
    if (cells != ExactTwoWay::kDone) return cells;
    row->ssZero = rise.a.IsZero();
    row->fBeyond = false;
    if (row->ssZero || error.a.IsZero()) return ExactTwoWay::kDone;
    // F = (rise / df) / (error / dfe).
    const Integer numerator = Times(Product(rise.a, error.b), dfe), denominator = Product(rise.b, error.a);
    switch (Rounded(numerator, denominator, df, 0, &row->f)) {
    case CellOutcome::kDone: break;
    case CellOutcome::kOutside: row->fBeyond = true; break;
    case CellOutcome::kTooLarge: return ExactTwoWay::kNotTried;
    }
    return ExactTwoWay::kDone;
}

// The cell sums and counts and the sum of the squares of the data; false where Break was pressed.
bool Gather(const std::vector<Integer>& y, const std::vector<int>& aLevel, const std::vector<int>& bLevel,
            Cells* cells, Integer* squares)
{
    const std::size_t m = static_cast<std::size_t>(cells->kA * cells->kB);
    cells->sums.assign(m, Zero());
    cells->counts.assign(m, 0);
    *squares = Zero();
    for (std::size_t i = 0; i < y.size(); ++i) {
        if (BreakPressed() != 0) return false;
        const std::size_t at = static_cast<std::size_t>((aLevel[i] - 1) * cells->kB + (bLevel[i] - 1));
        exact_integer::Add(&cells->sums[at], y[i]);
        ++cells->counts[at];
        exact_integer::Add(squares, Product(y[i], y[i]));
    }
    return true;
}

// The common multiple of the counts and of each level's total count, and its share of every cell.
void Shares(Cells* cells)
{
    std::vector<std::uint32_t> numbers(cells->counts);
    const View byA{cells, false}, byB{cells, true};
    for (int r = 0; r < byA.Rows(); ++r) numbers.push_back(byA.RowCount(r));
    for (int r = 0; r < byB.Rows(); ++r) numbers.push_back(byB.RowCount(r));
    cells->multiple = CommonMultiple(numbers);
    cells->shares.clear();
    for (const std::uint32_t n : cells->counts) cells->shares.push_back(Over(cells->multiple, n));
}

} // namespace
} // namespace exact_two_way_anova

ExactTwoWay ExactTwoWayAnova(const std::vector<oneside_bcd>& values, const std::vector<int>& aLevel,
                             const std::vector<int>& bLevel, int kA, int kB, ExactTwoWayTable* out)
{
    using namespace exact_two_way_anova;
    const std::size_t n = values.size(), m = static_cast<std::size_t>(kA * kB);
    if (kA < 2 || kB < 2 || n < m || n > kMaxCount || std::min(kA, kB) > kMaxSolvedLevels)
        return ExactTwoWay::kNotTried;
    std::vector<Integer> y;
    int power = 0;
    if (!ExactDataIntegers(values, &y, &power)) return ExactTwoWay::kNotTried;
    Cells cells;
    cells.kA = kA;
    cells.kB = kB;
    Integer squares;
    if (!Gather(y, aLevel, bLevel, &cells, &squares)) return ExactTwoWay::kBreak;
    if (std::find(cells.counts.begin(), cells.counts.end(), 0u) != cells.counts.end()) return ExactTwoWay::kNotTried;
    Shares(&cells);
    // G = sum S^2 / n over the multiple, and the spread within the cells, sum y^2 - G.
    Integer g = Zero();
    for (std::size_t c = 0; c < m; ++c)
        exact_integer::Add(&g, Product(Product(cells.sums[c], cells.sums[c]), cells.shares[c]));
    Fraction within;
    within.a = Product(squares, cells.multiple);
    exact_integer::Subtract(&within.a, g);
    within.b = cells.multiple;
    const View byA{&cells, false}, byB{&cells, true};
    const Fraction riseA = FactorRise(byA), riseB = FactorRise(byB);
    Fraction riseAB;
    if (!InteractionRise(kA >= kB ? byA : byB, g, &riseAB)) return ExactTwoWay::kBreak;
    for (const Fraction* f : std::initializer_list<const Fraction*>{&within, &riseA, &riseB, &riseAB})
        if (f->Overflowed()) return ExactTwoWay::kNotTried;
    const bool one = n == m;
    const Fraction& error = one ? riseAB : within;
    const std::uint32_t q = static_cast<std::uint32_t>((kA - 1) * (kB - 1));
    const std::uint32_t dfe = one ? q : static_cast<std::uint32_t>(n - m);
    ExactTwoWay result = Worst({Rounded(error.a, error.b, 1, 2 * power, &out->sse),
                                Rounded(error.a, error.b, dfe, 2 * power, &out->mse)});
    out->sseZero = error.a.IsZero();
    const std::pair<const Fraction*, std::pair<std::uint32_t, ExactTwoWayRow*>> rows[3] = {
        {&riseA, {static_cast<std::uint32_t>(kA - 1), &out->a}},
        {&riseB, {static_cast<std::uint32_t>(kB - 1), &out->b}},
        {&riseAB, {q, &out->ab}}};
    for (int k = 0; k < (one ? 2 : 3) && result == ExactTwoWay::kDone; ++k)
        result = RowOf(*rows[k].first, rows[k].second.first, error, dfe, power, rows[k].second.second);
    return result;
}
