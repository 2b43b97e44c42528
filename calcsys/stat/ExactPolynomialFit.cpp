#include "calcsys/stat/ExactPolynomialFit.h"

#include "calcsys/numbers/BreakCheck.h"
#include "calcsys/numbers/CellDigits.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace exact_polynomial_fit {
namespace {

constexpr int kDigits = 15;
constexpr std::uint32_t kBase = 1000000000; // nine decimal digits a limb

// A signed integer of any size: limbs of nine decimal digits, least significant first, no leading
// zero limb (zero has none).
struct Big {
    std::vector<std::uint32_t> limbs;
    bool negative = false;
};

bool IsZero(const Big& a) { return a.limbs.empty(); }

void Trim(Big& a)
{
    while (!a.limbs.empty() && a.limbs.back() == 0) a.limbs.pop_back();
    if (a.limbs.empty()) a.negative = false;
}

int CompareSize(const Big& a, const Big& b)
{
    if (a.limbs.size() != b.limbs.size()) return a.limbs.size() < b.limbs.size() ? -1 : 1;
    for (std::size_t i = a.limbs.size(); i-- > 0;)
        if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
    return 0;
}

// |a| + |b|, or |a| - |b| for |a| >= |b|.
Big SizeSum(const Big& a, const Big& b, bool subtract)
{
    Big r;
    std::int64_t carry = 0;
    for (std::size_t i = 0; i < a.limbs.size() || i < b.limbs.size() || carry != 0; ++i) {
        const std::int64_t x = i < a.limbs.size() ? a.limbs[i] : 0, y = i < b.limbs.size() ? b.limbs[i] : 0;
        std::int64_t s = subtract ? x - y + carry : x + y + carry;
        carry = s < 0 ? -1 : s / kBase;
        s = s < 0 ? s + kBase : s % kBase;
        r.limbs.push_back(static_cast<std::uint32_t>(s));
    }
    Trim(r);
    return r;
}

Big Add(const Big& a, const Big& b)
{
    if (a.negative == b.negative) {
        Big r = SizeSum(a, b, false);
        r.negative = a.negative && !IsZero(r);
        return r;
    }
    const bool aLarger = CompareSize(a, b) >= 0;
    Big r = aLarger ? SizeSum(a, b, true) : SizeSum(b, a, true);
    r.negative = (aLarger ? a.negative : b.negative) && !IsZero(r);
    return r;
}

Big Negated(Big a)
{
    a.negative = !a.negative && !IsZero(a);
    return a;
}

Big Mul(const Big& a, const Big& b)
{
    Big r;
    if (IsZero(a) || IsZero(b)) return r;
    std::vector<std::uint64_t> sum(a.limbs.size() + b.limbs.size() + 1, 0);
    for (std::size_t i = 0; i < a.limbs.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.limbs.size() || carry != 0; ++j) {
            const std::uint64_t product = j < b.limbs.size() ? std::uint64_t{a.limbs[i]} * b.limbs[j] : 0;
            const std::uint64_t s = sum[i + j] + product % kBase + carry;
            sum[i + j] = s % kBase;
            carry = product / kBase + s / kBase;
        }
    }
    for (const std::uint64_t limb : sum) r.limbs.push_back(static_cast<std::uint32_t>(limb));
    r.negative = a.negative != b.negative;
    Trim(r);
    return r;
}

// The integer of a string of decimal digits (each '0' .. '9'), nine of them a limb.
Big FromDigits(const std::string& digits, bool negative)
{
    Big r;
    for (std::size_t end = digits.size(); end > 0;) {
        const std::size_t start = end >= 9 ? end - 9 : 0;
        std::uint32_t limb = 0;
        for (std::size_t k = start; k < end; ++k) limb = limb * 10 + static_cast<std::uint32_t>(digits[k] - '0');
        r.limbs.push_back(limb);
        end = start;
    }
    r.negative = negative;
    Trim(r);
    return r;
}

std::string Digits(const Big& a)
{
    if (IsZero(a)) return "0";
    std::string out = std::to_string(a.limbs.back());
    for (std::size_t i = a.limbs.size() - 1; i-- > 0;) {
        const std::string limb = std::to_string(a.limbs[i]);
        out += std::string(9 - limb.size(), '0') + limb;
    }
    return out;
}

// A decimal cell as its fifteen digits (an integer) and the power of ten of the last one.
struct Decimal {
    Big digits;
    int lastPower = 0;
};

// False for a cell whose nibbles are no decimal digits (an error element).
bool ReadCell(const oneside_bcd& cell, Decimal* out)
{
    const CellDigits read = DecimalDigitsOf(cell);
    if (!read.sound) return false;
    std::string mantissa;
    for (int digit : read.digit) mantissa += static_cast<char>('0' + digit);
    *out = {FromDigits(mantissa, read.negative), read.exponent - (kDigits - 1)};
    return true;
}

// A list's cells as integers over a common power of ten (that of the smallest last digit): every
// cell's digits, whatever powers of ten the list spans (at most 15 + 198 digits an integer).
enum class Read : std::uint8_t { kDone, kErrorValue, kUnsound };

Read Integers(const oneside_bcd* cells, int n, std::vector<Big>* out, int* power)
{
    std::vector<Decimal> read(static_cast<std::size_t>(n));
    int low = 0;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        if (ValueErrorCode(&cells[i]) != 0) return Read::kErrorValue;
        if (!ReadCell(cells[i], &read[static_cast<std::size_t>(i)])) return Read::kUnsound;
        const Decimal& d = read[static_cast<std::size_t>(i)];
        if (IsZero(d.digits)) continue;
        low = any ? std::min(low, d.lastPower) : d.lastPower;
        any = true;
    }
    *power = low;
    for (const Decimal& d : read) {
        const int zeros = IsZero(d.digits) ? 0 : d.lastPower - low;
        out->push_back(zeros == 0 ? d.digits : FromDigits(Digits(d.digits) + std::string(zeros, '0'), d.digits.negative));
    }
    return Read::kDone;
}

using Matrix = std::vector<std::vector<Big>>;

// The determinant by its permutations (at most 120 products of five entries).
Big Determinant(const Matrix& m)
{
    const int size = static_cast<int>(m.size());
    std::vector<int> order(size);
    for (int i = 0; i < size; ++i) order[i] = i;
    Big sum;
    do {
        int inversions = 0;
        for (int i = 0; i < size; ++i)
            for (int j = i + 1; j < size; ++j) inversions += order[i] > order[j] ? 1 : 0;
        Big product = FromDigits("1", false);
        for (int i = 0; i < size && !IsZero(product); ++i) product = Mul(product, m[i][order[i]]);
        sum = Add(sum, inversions % 2 == 0 ? product : Negated(product));
    } while (std::next_permutation(order.begin(), order.end()));
    return sum;
}

// a and b not 0: the first kDigits + 2 digits of |a| / |b|, cut, and the power of ten of the first.
// The dividend is |a| times 10^shift, digits cut off for a negative shift: the quotient's leading
// digits are those of the whole, floor(a / (b 10^m)) = floor(floor(a / 10^m) / b).
std::string QuotientDigits(const Big& a, const Big& b, int* firstPower)
{
    const std::string top = Digits(a);
    const int shift = kDigits + 2 + static_cast<int>(Digits(b).size()) - static_cast<int>(top.size());
    const std::string dividend =
        shift >= 0 ? top + std::string(shift, '0') : top.substr(0, top.size() - static_cast<std::size_t>(-shift));
    Big divisor = b, rest;
    divisor.negative = false;
    // The first digits short of the divisor's length give no quotient digit: they start the rest.
    const std::size_t lead = std::min(dividend.size(), Digits(divisor).size() - 1);
    if (lead > 0) rest = FromDigits(dividend.substr(0, lead), false);
    std::string quotient;
    for (std::size_t k = lead; k < dividend.size(); ++k) {
        rest = Add(Mul(rest, FromDigits("10", false)), FromDigits(std::string(1, dividend[k]), false));
        int q = 0;
        while (CompareSize(rest, divisor) >= 0) {
            rest = Add(rest, Negated(divisor));
            ++q;
        }
        if (!quotient.empty() || q != 0) quotient += static_cast<char>('0' + q);
    }
    *firstPower = static_cast<int>(quotient.size()) - 1 - shift;
    return quotient;
}

// numerator / denominator x 10^power rounded to 15 digits, half away from zero; 0 below 1E-99,
// false beyond the numbers.
bool RoundedCell(const Big& numerator, const Big& denominator, int power, oneside_bcd* out)
{
    if (IsZero(numerator)) {
        RealZero(out);
        return true;
    }
    int first = 0;
    const std::string digits = QuotientDigits(numerator, denominator, &first);
    Big kept = FromDigits(digits.substr(0, kDigits), false);
    if (digits[kDigits] >= '5') kept = Add(kept, FromDigits("1", false));
    std::string mantissa = Digits(kept);
    if (mantissa.size() > static_cast<std::size_t>(kDigits)) ++first; // 999... rounded up to 1000...
    const int exponent = first + power;
    if (exponent > 99) return false;
    if (exponent < -99) { // below the numbers: 0, as every result there
        RealZero(out);
        return true;
    }
    const bool negative = numerator.negative != denominator.negative;
    const std::string text = std::string(negative ? "-" : "") + mantissa.substr(0, 1) + "." + mantissa.substr(1, kDigits - 1) +
                             "E" + std::to_string(exponent);
    RealZero(out);
    TextToValue(text.c_str(), out);
    return ValueErrorCode(out) == 0;
}

// The normal equations of a fit in integers. With x = X 10^sx, y = Y 10^sy, w = W 10^sw and u_b the
// coefficient of x^b, row a over 10^(sw + a sx) reads sum_b A_ab (u_b 10^(b sx - sy)) = B_a, with the
// integers A_ab = sum W X^(a+b) and B_a = sum W X^a Y; u_b 10^(b sx - sy) = det_b / det by Cramer's
// rule, det_b that of A with column b replaced by B.
struct System {
    std::vector<Big> X, Y, W;
    int sx = 0, sy = 0, sw = 0;
    std::vector<Big> powerSums, mixed;
    Big squares; // sum W Y^2
    Big det;
    std::vector<Big> dets;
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

ExactFit Solve(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n, int p, System* s)
{
    if (const ExactFit read = ReadLists(xs, ys, ws, n, s); read != ExactFit::kDone) return read;
    const int size = p + 1;
    s->powerSums.assign(static_cast<std::size_t>(2 * p + 1), Big{});
    s->mixed.assign(static_cast<std::size_t>(size), Big{});
    for (int i = 0; i < n; ++i) {
        if (BreakPressed() != 0) return ExactFit::kBreak;
        Big term = ws != nullptr ? s->W[i] : FromDigits("1", false);
        s->squares = Add(s->squares, Mul(term, Mul(s->Y[i], s->Y[i])));
        for (int k = 0; k <= 2 * p; ++k) {
            s->powerSums[k] = Add(s->powerSums[k], term);
            if (k < size) s->mixed[k] = Add(s->mixed[k], Mul(term, s->Y[i]));
            term = Mul(term, s->X[i]);
        }
    }
    Matrix A(size, std::vector<Big>(size));
    for (int a = 0; a < size; ++a)
        for (int b = 0; b < size; ++b) A[a][b] = s->powerSums[a + b];
    s->det = Determinant(A);
    if (IsZero(s->det)) return ExactFit::kSingular;
    for (int b = 0; b < size; ++b) {
        if (BreakPressed() != 0) return ExactFit::kBreak;
        Matrix column = A;
        for (int a = 0; a < size; ++a) column[a][b] = s->mixed[a];
        s->dets.push_back(Determinant(column));
    }
    return ExactFit::kDone;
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
    last.system = System{};
    *result = Solve(xs, ys, ws, n, p, &last.system);
    last.cells = std::move(cells);
    last.n = *result == ExactFit::kBreak ? -1 : n;
    last.p = p;
    last.weighted = ws != nullptr;
    last.result = *result;
    return last.system;
}

// 10^k as an integer (k >= 0).
Big PowerOfTen(int k)
{
    std::string digits(static_cast<std::size_t>(k) + 1, '0');
    digits[0] = '1';
    return FromDigits(digits, false);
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

ExactFit ExactPolynomialFitStats(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n, int p,
                                 oneside_bcd* mse, oneside_bcd* r2)
{
    using namespace exact_polynomial_fit;
    ExactFit solved = ExactFit::kNotTried;
    const System& s = SolveOnce(xs, ys, ws, n, p, true, &solved);
    if (solved != ExactFit::kDone) return solved;
    // Over 10^(sw + 2 sy): the sum of squared residuals is (squares det - D) / det with
    // D = sum_b det_b B_b, and that about the mean of y is (squares N - B_0^2) / N with N = A_00.
    Big fitted;
    for (int b = 0; b <= p; ++b) fitted = Add(fitted, Mul(s.dets[b], s.mixed[b]));
    const Big sse = Add(Mul(s.squares, s.det), Negated(fitted));
    const Big& total = s.powerSums[0];
    const Big sst = Add(Mul(s.squares, total), Negated(Mul(s.mixed[0], s.mixed[0])));
    // r^2 = 1 - SSE / SST = (D N - det B_0^2) / (det (squares N - B_0^2)).
    const Big explained = Add(Mul(fitted, total), Negated(Mul(s.det, Mul(s.mixed[0], s.mixed[0]))));
    if (IsZero(sst) || !RoundedCell(explained, Mul(s.det, sst), 0, r2)) MakeErrorValue(kErrMath, r2);
    // MSe = SSE / (sum w - (p + 1)); for sw < 0 the degrees of freedom are taken times 10^-sw.
    const Big parameters = FromDigits(std::to_string(p + 1), false);
    const Big freedom = s.sw >= 0 ? Add(Mul(total, PowerOfTen(s.sw)), Negated(parameters))
                                  : Add(total, Negated(Mul(parameters, PowerOfTen(-s.sw))));
    const int msePower = 2 * s.sy + std::max(s.sw, 0);
    if (IsZero(freedom) || freedom.negative || !RoundedCell(sse, Mul(s.det, freedom), msePower, mse))
        MakeErrorValue(kErrMath, mse);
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
    for (int i = 0; i < n; ++i) {
        if (BreakPressed() != 0) return ExactFit::kBreak;
        Big rest = Mul(s.Y[i], s.det), power = FromDigits("1", false);
        for (int b = 0; b <= p; ++b) {
            rest = Add(rest, Negated(Mul(s.dets[b], power)));
            power = Mul(power, s.X[i]);
        }
        if (!RoundedCell(rest, s.det, s.sy, &out[i])) MakeErrorValue(kErrMath, &out[i]);
    }
    return ExactFit::kDone;
}
