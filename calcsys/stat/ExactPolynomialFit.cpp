#include "calcsys/stat/ExactPolynomialFit.h"

#include "calcsys/numbers/BreakCheck.h"
#include "calcsys/numbers/CellDigits.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/linalg/ExactInteger.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace exact_polynomial_fit {
namespace {

using exact_integer::Integer;

constexpr int kDigits = 15;

// A cell of a list as an integer over the list's common power of ten: its digits (those of its 15
// up to the last that is not 0) followed by zeros zeros.
struct Scaled {
    std::uint64_t digits = 0;
    int zeros = 0;
    bool negative = false;
};

// *a = *a x s.
void Times(Integer* a, const Scaled& s)
{
    if (s.digits < exact_integer::kLimbBase) {
        exact_integer::MultiplySmall(a, static_cast<std::uint32_t>(s.digits));
        if (s.negative) a->Negate();
    } else {
        exact_integer::Multiply(*a, Integer::Of(s.digits, s.negative), a);
    }
    exact_integer::ShiftTen(a, s.zeros);
}

Integer Of(const Scaled& s)
{
    Integer r = Integer::Of(s.digits, s.negative);
    exact_integer::ShiftTen(&r, s.zeros);
    return r;
}

// A list's cells as integers over a common power of ten (that of the smallest last digit): every
// cell's digits, whatever powers of ten the list spans (at most 15 + 198 digits an integer).
enum class Read : std::uint8_t { kDone, kErrorValue, kUnsound };

Read Integers(const oneside_bcd* cells, int n, std::vector<Scaled>* out, int* power)
{
    std::vector<int> lastPowers(static_cast<std::size_t>(n));
    out->assign(static_cast<std::size_t>(n), Scaled());
    int low = 0;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        if (ValueErrorCode(&cells[i]) != 0) return Read::kErrorValue;
        const CellDigits read = DecimalDigitsOf(cells[i]);
        if (!read.sound) return Read::kUnsound; // a cell whose nibbles are no decimal digits
        Scaled& d = (*out)[static_cast<std::size_t>(i)];
        for (const int digit : read.digit) d.digits = d.digits * 10 + static_cast<std::uint64_t>(digit);
        d.negative = read.negative && d.digits != 0;
        lastPowers[static_cast<std::size_t>(i)] = read.exponent - (kDigits - 1);
        if (d.digits == 0) continue;
        // Trailing zeros go into the power: the integers stay as short as the data are (an integer
        // datum of one digit is one digit, not fifteen), and every power and product with them.
        for (; d.digits % 10 == 0; d.digits /= 10) ++lastPowers[static_cast<std::size_t>(i)];
        low = any ? std::min(low, lastPowers[static_cast<std::size_t>(i)]) : lastPowers[static_cast<std::size_t>(i)];
        any = true;
    }
    *power = low;
    for (int i = 0; i < n; ++i) {
        Scaled& d = (*out)[static_cast<std::size_t>(i)];
        d.zeros = d.digits == 0 ? 0 : lastPowers[static_cast<std::size_t>(i)] - low;
    }
    return Read::kDone;
}

// Entry (a, b) of the normal matrix A_ab = powerSums[a + b], or of it with column replaced
// (0 .. size - 1; -1 for none) by the right side.
struct Normal {
    const Integer* powerSums;
    const Integer* mixed;
    int size;
    int replaced;
    const Integer& operator()(int a, int b) const { return b == replaced ? mixed[a] : powerSums[a + b]; }
};

// The determinant by its permutations (at most 120 products of five entries).
Integer Determinant(const Normal& m)
{
    int order[5] = {0, 1, 2, 3, 4};
    Integer sum, product;
    do {
        int inversions = 0;
        for (int i = 0; i < m.size; ++i)
            for (int j = i + 1; j < m.size; ++j) inversions += order[i] > order[j] ? 1 : 0;
        product = Integer::Of(1, false);
        for (int i = 0; i < m.size && !product.IsZero(); ++i) exact_integer::Multiply(product, m(i, order[i]), &product);
        if (inversions % 2 == 0)
            exact_integer::Add(&sum, product);
        else
            exact_integer::Subtract(&sum, product);
    } while (std::next_permutation(order, order + m.size));
    return sum;
}

// numerator / denominator x 10^power rounded to 15 digits, half away from zero; 0 below 1E-99,
// false beyond the numbers or where a value passed the integers' capacity.
bool RoundedCell(const Integer& numerator, const Integer& denominator, int power, oneside_bcd* out)
{
    exact_integer::Rounded r;
    return exact_integer::RoundRatio(numerator, denominator, power, exact_integer::Rounding::kHalfAway, &r) &&
           exact_integer::ToCell(r, out);
}

// The normal equations of a fit in integers. With x = X 10^sx, y = Y 10^sy, w = W 10^sw and u_b the
// coefficient of x^b, row a over 10^(sw + a sx) reads sum_b A_ab (u_b 10^(b sx - sy)) = B_a, with the
// integers A_ab = sum W X^(a+b) and B_a = sum W X^a Y; u_b 10^(b sx - sy) = det_b / det by Cramer's
// rule, det_b that of A with column b replaced by B.
struct System {
    std::vector<Scaled> X, Y, W;
    int sx = 0, sy = 0, sw = 0;
    Integer powerSums[9], mixed[5];
    Integer squares; // sum W Y^2
    Integer det;
    Integer dets[5];
};

ExactFit ReadLists(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n, System* s)
{
    Read read[3] = {Integers(xs, n, &s->X, &s->sx), Integers(ys, n, &s->Y, &s->sy),
                    ws != nullptr ? Integers(ws, n, &s->W, &s->sw) : Read::kDone};
    for (const Read r : read)
        if (r == Read::kUnsound) return ExactFit::kErrorElement;
    for (const Read r : read)
        if (r == Read::kErrorValue) return ExactFit::kNotTried;
    return ExactFit::kDone;
}

// The sums of the normal equations over every point.
void AddPoint(const System& given, int i, int p, bool weighted, System* s)
{
    const std::size_t k = static_cast<std::size_t>(i);
    Integer term = weighted ? Of(given.W[k]) : Integer::Of(1, false), scratch;
    scratch = term;
    Times(&scratch, given.Y[k]);
    Times(&scratch, given.Y[k]);
    exact_integer::Add(&s->squares, scratch);
    for (int a = 0; a <= 2 * p; ++a) {
        exact_integer::Add(&s->powerSums[a], term);
        if (a <= p) {
            scratch = term;
            Times(&scratch, given.Y[k]);
            exact_integer::Add(&s->mixed[a], scratch);
        }
        if (a < 2 * p) Times(&term, given.X[k]);
    }
}

// The system emptied for the next solve, its lists' storage kept.
void Reset(System* s)
{
    s->X.clear();
    s->Y.clear();
    s->W.clear();
    s->sx = s->sy = s->sw = 0;
    for (Integer& a : s->powerSums) a = Integer();
    for (Integer& a : s->mixed) a = Integer();
    for (Integer& a : s->dets) a = Integer();
    s->squares = s->det = Integer();
}

bool Overflowed(const System& s, int p)
{
    bool overflow = s.squares.overflow || s.det.overflow;
    for (int a = 0; a <= 2 * p; ++a) overflow = overflow || s.powerSums[a].overflow;
    for (int b = 0; b <= p; ++b) overflow = overflow || s.mixed[b].overflow || s.dets[b].overflow;
    return overflow;
}

ExactFit Solve(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n, int p, System* s)
{
    if (p < 1 || p > 4) return ExactFit::kNotTried; // the sums below hold orders up to 4
    if (const ExactFit read = ReadLists(xs, ys, ws, n, s); read != ExactFit::kDone) return read;
    const int size = p + 1;
    for (int i = 0; i < n; ++i) {
        if (BreakPressed() != 0) return ExactFit::kBreak;
        AddPoint(*s, i, p, ws != nullptr, s);
    }
    s->det = Determinant({s->powerSums, s->mixed, size, -1});
    if (s->det.IsZero()) return ExactFit::kSingular;
    for (int b = 0; b < size; ++b) {
        if (BreakPressed() != 0) return ExactFit::kBreak;
        s->dets[b] = Determinant({s->powerSums, s->mixed, size, b});
    }
    return Overflowed(*s, p) ? ExactFit::kTooLarge : ExactFit::kDone;
}

// The last system solved and the cells it was solved for: the fit, its r^2 and MSe and its
// residuals are asked of the same lists one after the other, and the solve is most of their time.
struct Solved {
    std::vector<oneside_bcd> cells; // xs, ys, then ws
    int n = -1, p = -1;
    bool weighted = false;
    ExactFit result = ExactFit::kNotTried;
    System system;
};

std::vector<oneside_bcd> CellsOf(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n)
{
    std::vector<oneside_bcd> cells(xs, xs + n);
    cells.insert(cells.end(), ys, ys + n);
    if (ws != nullptr) cells.insert(cells.end(), ws, ws + n);
    return cells;
}

bool SameCells(const std::vector<oneside_bcd>& a, const std::vector<oneside_bcd>& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const oneside_bcd& x, const oneside_bcd& y) {
               return std::memcmp(x.b, y.b, sizeof x.b) == 0;
           });
}

// Solve, or where reuse is set the last solution where the lists are those of the last call
// (Break is never kept): the system, valid until the next call. The fit itself always solves, so
// that Break is looked for as it runs; its r^2, MSe and residuals reuse its system.
const System& SolveOnce(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n, int p,
                        bool reuse, ExactFit* result)
{
    static Solved last;
    std::vector<oneside_bcd> cells = CellsOf(xs, ys, ws, n);
    if (reuse && last.n == n && last.p == p && last.weighted == (ws != nullptr) && SameCells(last.cells, cells)) {
        *result = last.result;
        return last.system;
    }
    Reset(&last.system);
    *result = Solve(xs, ys, ws, n, p, &last.system);
    last.cells = std::move(cells);
    last.n = *result == ExactFit::kBreak ? -1 : n;
    last.p = p;
    last.weighted = ws != nullptr;
    last.result = *result;
    return last.system;
}

} // namespace
} // namespace exact_polynomial_fit

ExactFit ExactPolynomialFit(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n, int p,
                            oneside_bcd* out)
{
    using namespace exact_polynomial_fit;
    ExactFit solved = ExactFit::kNotTried;
    const System& s = SolveOnce(xs, ys, ws, n, p, false, &solved);
    if (solved != ExactFit::kDone) return solved;
    for (int b = 0; b <= p; ++b) // out[0] is the highest power
        if (!RoundedCell(s.dets[b], s.det, s.sy - b * s.sx, &out[p - b])) return ExactFit::kOutside;
    return ExactFit::kDone;
}

namespace exact_polynomial_fit {
namespace {

// Over 10^(sw + 2 sy): the sum of squared residuals is (squares det - D) / det with
// D = sum_b det_b B_b, and that about the mean of y is (squares N - B_0^2) / N with N = A_00.
struct ResidualSums {
    Integer fitted;     // D
    Integer sse;        // squares det - D
    Integer meanSquare; // B_0^2
    Integer sst;        // squares N - B_0^2
};

ResidualSums SumsOfResiduals(const System& s, int p)
{
    ResidualSums sums;
    Integer scratch;
    for (int b = 0; b <= p; ++b) {
        exact_integer::Multiply(s.dets[b], s.mixed[b], &scratch);
        exact_integer::Add(&sums.fitted, scratch);
    }
    exact_integer::Multiply(s.squares, s.det, &sums.sse);
    exact_integer::Subtract(&sums.sse, sums.fitted);
    exact_integer::Multiply(s.mixed[0], s.mixed[0], &sums.meanSquare);
    exact_integer::Multiply(s.squares, s.powerSums[0], &sums.sst);
    exact_integer::Subtract(&sums.sst, sums.meanSquare);
    return sums;
}

// The mean square of the residuals is sse / denominator x 10^power: SSE over sum w - (p + 1)
// degrees of freedom, taken times 10^-sw for sw < 0; positive is false where they are not.
struct ResidualFreedom {
    Integer denominator;
    int power = 0;
    bool positive = false;
};

ResidualFreedom FreedomOfResiduals(const System& s, int p)
{
    Integer freedom = s.powerSums[0], parameters = Integer::Of(static_cast<std::uint64_t>(p + 1), false);
    if (s.sw >= 0)
        exact_integer::ShiftTen(&freedom, s.sw);
    else
        exact_integer::ShiftTen(&parameters, -s.sw);
    exact_integer::Subtract(&freedom, parameters);
    ResidualFreedom out;
    out.positive = !freedom.IsZero() && !freedom.negative;
    out.power = 2 * s.sy + std::max(s.sw, 0);
    exact_integer::Multiply(s.det, freedom, &out.denominator);
    return out;
}

} // namespace
} // namespace exact_polynomial_fit

ExactFit ExactPolynomialFitStats(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n, int p,
                                 oneside_bcd* mse, oneside_bcd* r2)
{
    using namespace exact_polynomial_fit;
    ExactFit solved = ExactFit::kNotTried;
    const System& s = SolveOnce(xs, ys, ws, n, p, true, &solved);
    if (solved != ExactFit::kDone) return solved;
    const ResidualSums sums = SumsOfResiduals(s, p);
    Integer explained, scratch;
    // r^2 = 1 - SSE / SST = (D N - det B_0^2) / (det (squares N - B_0^2)).
    exact_integer::Multiply(sums.fitted, s.powerSums[0], &explained);
    exact_integer::Multiply(s.det, sums.meanSquare, &scratch);
    exact_integer::Subtract(&explained, scratch);
    exact_integer::Multiply(s.det, sums.sst, &scratch);
    if (sums.sst.IsZero() || !RoundedCell(explained, scratch, 0, r2)) MakeErrorValue(kErrMath, r2);
    const ResidualFreedom freedom = FreedomOfResiduals(s, p);
    if (!freedom.positive || !RoundedCell(sums.sse, freedom.denominator, freedom.power, mse))
        MakeErrorValue(kErrMath, mse);
    return ExactFit::kDone;
}

namespace exact_polynomial_fit {
namespace {

// The root of numerator / denominator x 10^power, rounded once to 15 digits and then rooted: the
// power halved first, so that a square below 1E-99 or above the numbers still has its root.
bool RootCell(const Integer& numerator, const Integer& denominator, int power, oneside_bcd* out)
{
    exact_integer::Rounded r;
    if (!exact_integer::RoundRatio(numerator, denominator, power, exact_integer::Rounding::kHalfAway, &r)) return false;
    if (r.negative) return false;
    const int half = r.exponent >= 0 ? r.exponent / 2 : -((1 - r.exponent) / 2); // floor(exponent / 2)
    r.exponent -= 2 * half;                                                        // 0 or 1: 1 <= value < 100
    oneside_bcd square{}, root{};
    if (!exact_integer::ToCell(r, &square)) return false;
    RealSqrt(&square, &root);
    RealScalePow10(&root, out, half);
    return ValueErrorCode(out) == 0;
}

} // namespace
} // namespace exact_polynomial_fit

ExactFit ExactPolynomialFitSpread(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n, int p,
                                  oneside_bcd* rootMse, oneside_bcd* unexplained)
{
    using namespace exact_polynomial_fit;
    ExactFit solved = ExactFit::kNotTried;
    const System& s = SolveOnce(xs, ys, ws, n, p, true, &solved);
    if (solved != ExactFit::kDone) return solved;
    // SSE / SST = (squares det - D) N / (det (squares N - B_0^2)).
    const ResidualSums sums = SumsOfResiduals(s, p);
    Integer shareTop, shareBottom;
    exact_integer::Multiply(sums.sse, s.powerSums[0], &shareTop);
    exact_integer::Multiply(s.det, sums.sst, &shareBottom);
    if (sums.sst.IsZero() || !RoundedCell(shareTop, shareBottom, 0, unexplained))
        MakeErrorValue(kErrMath, unexplained);
    const ResidualFreedom freedom = FreedomOfResiduals(s, p);
    if (!freedom.positive || !RootCell(sums.sse, freedom.denominator, freedom.power, rootMse))
        MakeErrorValue(kErrMath, rootMse);
    return ExactFit::kDone;
}

ExactFit ExactPolynomialResiduals(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n, int p,
                                  oneside_bcd* out)
{
    using namespace exact_polynomial_fit;
    ExactFit solved = ExactFit::kNotTried;
    const System& s = SolveOnce(xs, ys, ws, n, p, true, &solved);
    if (solved != ExactFit::kDone) return solved;
    // Over 10^sy: y - fit = (Y det - sum_b det_b X^b) / det.
    Integer rest, power, scratch;
    for (int i = 0; i < n; ++i) {
        if (BreakPressed() != 0) return ExactFit::kBreak;
        const std::size_t k = static_cast<std::size_t>(i);
        rest = s.det;
        Times(&rest, s.Y[k]);
        power = Integer::Of(1, false);
        for (int b = 0; b <= p; ++b) {
            exact_integer::Multiply(s.dets[b], power, &scratch);
            exact_integer::Subtract(&rest, scratch);
            if (b < p) Times(&power, s.X[k]);
        }
        if (!RoundedCell(rest, s.det, s.sy, &out[i])) MakeErrorValue(kErrMath, &out[i]);
    }
    return ExactFit::kDone;
}

ExactFit ExactPolynomialCoefficientSign(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n,
                                        int p, int power, int* sign)
{
    using namespace exact_polynomial_fit;
    ExactFit solved = ExactFit::kNotTried;
    const System& s = SolveOnce(xs, ys, ws, n, p, true, &solved);
    if (solved != ExactFit::kDone) return solved;
    if (power < 0 || power > p) return ExactFit::kNotTried;
    const Integer& top = s.dets[power];
    *sign = top.IsZero() ? 0 : top.negative != s.det.negative ? -1 : 1;
    return ExactFit::kDone;
}
