#include "calcsys/stat/ExactPolynomialFit.h"

#include "calcsys/numbers/BreakCheck.h"
#include "calcsys/numbers/CellDigits.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace exact_polynomial_fit {
namespace {

// Powers of ten a list's digits may span: its integers then have at most 15 + kWidestSpan digits and
// the determinants (of powers up to the 20th) stay within a few thousand digits.
constexpr int kWidestSpan = 30;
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

Big FromDigits(const std::string& digits, bool negative)
{
    Big r;
    for (std::size_t end = digits.size(); end > 0;) {
        const std::size_t start = end >= 9 ? end - 9 : 0;
        r.limbs.push_back(static_cast<std::uint32_t>(std::stoul(digits.substr(start, end - start))));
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

Decimal ReadCell(const oneside_bcd& cell)
{
    const CellDigits read = DecimalDigitsOf(cell);
    std::string mantissa;
    for (int digit : read.digit) mantissa += static_cast<char>('0' + digit);
    return {FromDigits(mantissa, read.negative), read.exponent - (kDigits - 1)};
}

// A list as integers over a common power of ten (that of the smallest last digit); false for an
// error element, or where the digits span more than kWidestSpan powers of ten.
bool Integers(const oneside_bcd* cells, int n, std::vector<Big>* out, int* power)
{
    std::vector<Decimal> read;
    int low = 0, high = 0;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        if (ValueErrorCode(&cells[i]) != 0) return false;
        read.push_back(ReadCell(cells[i]));
        if (IsZero(read.back().digits)) continue;
        low = any ? std::min(low, read.back().lastPower) : read.back().lastPower;
        high = any ? std::max(high, read.back().lastPower) : read.back().lastPower;
        any = true;
    }
    if (high - low > kWidestSpan) return false;
    *power = low;
    for (const Decimal& d : read) {
        const int zeros = IsZero(d.digits) ? 0 : d.lastPower - low;
        out->push_back(zeros == 0 ? d.digits : FromDigits(Digits(d.digits) + std::string(zeros, '0'), d.digits.negative));
    }
    return true;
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

// |a| >= |b| times 10^k, b not 0: the digits of |a| / |b| past the point they start, kDigits + 2 of
// them, and the power of ten of the first.
std::string QuotientDigits(const Big& a, const Big& b, int* firstPower)
{
    const std::string top = Digits(a);
    const int shift = kDigits + 2 + static_cast<int>(Digits(b).size()) - static_cast<int>(top.size());
    const std::string dividend = top + std::string(std::max(shift, 0), '0');
    Big divisor = b, rest;
    divisor.negative = false;
    std::string quotient;
    for (const char digit : dividend) {
        rest = Add(Mul(rest, FromDigits("10", false)), FromDigits(std::string(1, digit), false));
        int q = 0;
        while (CompareSize(rest, divisor) >= 0) {
            rest = Add(rest, Negated(divisor));
            ++q;
        }
        if (!quotient.empty() || q != 0) quotient += static_cast<char>('0' + q);
    }
    *firstPower = static_cast<int>(quotient.size()) - 1 - std::max(shift, 0);
    return quotient;
}

// numerator / denominator x 10^power rounded to 15 digits, half away from zero.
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
    if (exponent > 99 || exponent < -99) return false;
    const bool negative = numerator.negative != denominator.negative;
    const std::string text = std::string(negative ? "-" : "") + mantissa.substr(0, 1) + "." + mantissa.substr(1, kDigits - 1) +
                             "E" + std::to_string(exponent);
    RealZero(out);
    TextToValue(text.c_str(), out);
    return ValueErrorCode(out) == 0;
}

} // namespace
} // namespace exact_polynomial_fit

ExactFit ExactPolynomialFit(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n, int p,
                            oneside_bcd* out)
{
    using namespace exact_polynomial_fit;
    std::vector<Big> X, Y, W;
    int sx = 0, sy = 0, sw = 0;
    if (!Integers(xs, n, &X, &sx) || !Integers(ys, n, &Y, &sy)) return ExactFit::kNotTried;
    if (ws != nullptr && !Integers(ws, n, &W, &sw)) return ExactFit::kNotTried;
    // With x = X 10^sx, y = Y 10^sy, w = W 10^sw and u_b the coefficient of x^b, row a of the normal
    // equations over 10^(sw + a sx) reads sum_b A_ab (u_b 10^(b sx - sy)) = B_a, with the integers
    // A_ab = sum W X^(a+b) and B_a = sum W X^a Y.
    const int size = p + 1;
    std::vector<Big> powerSums(2 * p + 1), mixed(size);
    for (int i = 0; i < n; ++i) {
        if (BreakPressed() != 0) return ExactFit::kBreak;
        Big term = ws != nullptr ? W[i] : FromDigits("1", false);
        for (int k = 0; k <= 2 * p; ++k) {
            powerSums[k] = Add(powerSums[k], term);
            if (k < size) mixed[k] = Add(mixed[k], Mul(term, Y[i]));
            term = Mul(term, X[i]);
        }
    }
    Matrix A(size, std::vector<Big>(size));
    for (int a = 0; a < size; ++a)
        for (int b = 0; b < size; ++b) A[a][b] = powerSums[a + b];
    const Big det = Determinant(A);
    if (IsZero(det)) return ExactFit::kSingular;
    for (int b = 0; b < size; ++b) {
        if (BreakPressed() != 0) return ExactFit::kBreak;
        Matrix column = A;
        for (int a = 0; a < size; ++a) column[a][b] = mixed[a];
        // out[0] is the highest power.
        if (!RoundedCell(Determinant(column), det, sy - b * sx, &out[p - b])) return ExactFit::kOutside;
    }
    return ExactFit::kDone;
}
