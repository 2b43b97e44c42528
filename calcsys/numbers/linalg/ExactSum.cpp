#include "calcsys/numbers/linalg/ExactSum.h"

#include "calcsys/numbers/CellDigits.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/ValueCell.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

namespace exact_sum {

namespace {

constexpr int kDigits = 15;

// A signed integer in decimal digits (the lowest first) times 10^power.
struct Decimal {
    std::vector<int> digits;
    int power = 0;
    bool negative = false;
};

// The cell's 15 digits as an integer and the power of ten of its last digit.
Decimal Read(const WideReal& a)
{
    const CellDigits cell = DecimalDigitsOf(a.m);
    Decimal r;
    for (int k = kDigits - 1; k >= 0; --k) r.digits.push_back(cell.digit[k]);
    r.power = cell.exponent + a.e - (kDigits - 1);
    r.negative = cell.negative;
    return r;
}

Decimal Times(const Decimal& a, const Decimal& b)
{
    Decimal r;
    r.digits.assign(a.digits.size() + b.digits.size() + 1, 0);
    for (std::size_t i = 0; i < a.digits.size(); ++i) {
        int carry = 0;
        for (std::size_t j = 0; j < b.digits.size(); ++j) {
            const int v = r.digits[i + j] + a.digits[i] * b.digits[j] + carry;
            r.digits[i + j] = v % 10;
            carry = v / 10;
        }
        for (std::size_t k = i + b.digits.size(); carry != 0; ++k) {
            const int v = r.digits[k] + carry;
            r.digits[k] = v % 10;
            carry = v / 10;
        }
    }
    r.power = a.power + b.power;
    r.negative = a.negative != b.negative;
    return r;
}

Decimal Product(const Term& term)
{
    Decimal r;
    r.digits = {std::abs(term.coefficient) % 10, std::abs(term.coefficient) / 10 % 10, std::abs(term.coefficient) / 100};
    r.negative = term.coefficient < 0;
    for (const WideReal& f : term.factors) r = Times(r, Read(f));
    return r;
}

// The exact sum in decimal digits, the lowest first, each 0 .. 9, times 10^power; the carry left
// over the top is -1 for a negative sum (its digits are then those of 10^length + the sum) and 0
// otherwise.
struct Total {
    std::vector<long long> digits;
    int power = 0;
    long long carry = 0;
};

Total Summed(const std::vector<Decimal>& products)
{
    if (products.empty()) return {{0}, 0, 0};
    int lowest = products.front().power;
    std::size_t length = 0;
    for (const Decimal& p : products) lowest = std::min(lowest, p.power);
    for (const Decimal& p : products)
        length = std::max(length, p.digits.size() + static_cast<std::size_t>(p.power - lowest));
    // Signed digit sums, then carried with floor division: a negative total leaves a negative carry.
    std::vector<long long> sum(length + 2, 0);
    for (const Decimal& p : products)
        for (std::size_t i = 0; i < p.digits.size(); ++i)
            sum[i + static_cast<std::size_t>(p.power - lowest)] += p.negative ? -p.digits[i] : p.digits[i];
    long long carry = 0;
    for (long long& digit : sum) {
        const long long v = digit + carry;
        carry = v >= 0 ? v / 10 : -((-v + 9) / 10);
        digit = v - carry * 10;
    }
    return {sum, lowest, carry};
}

// |sum| of a negative total: 10^length less the digits.
std::vector<long long> Size(const Total& t)
{
    if (t.carry == 0) return t.digits;
    std::vector<long long> size(t.digits.size(), 0);
    long long borrow = 0;
    for (std::size_t i = 0; i < t.digits.size(); ++i) {
        long long v = -t.digits[i] - borrow;
        borrow = v < 0 ? 1 : 0;
        size[i] = v + borrow * 10;
    }
    return size;
}

std::vector<Decimal> Products(std::initializer_list<Term> terms)
{
    std::vector<Decimal> products;
    for (const Term& t : terms) products.push_back(Product(t));
    return products;
}

// The total's first digits, the first of them at 10^(top + power), the lowest first.
int TopDigit(const std::vector<long long>& size)
{
    int top = static_cast<int>(size.size()) - 1;
    while (top >= 0 && size[static_cast<std::size_t>(top)] == 0) --top;
    return top;
}

WideReal FromDigits(const std::string& digits, bool negative, int exponent)
{
    oneside_bcd cell{};
    RealZero(&cell);
    const std::string text = std::string(negative ? "-" : "") + digits.substr(0, 1) + "." + digits.substr(1) + "0";
    TextToValue(text.c_str(), &cell);
    return wide_real::Scale(wide_real::Of(cell), exponent);
}

} // namespace

int Sign(std::initializer_list<Term> terms)
{
    const Total t = Summed(Products(terms));
    if (t.carry != 0) return -1;
    for (long long d : t.digits)
        if (d != 0) return 1;
    return 0;
}

WideReal Value(std::initializer_list<Term> terms)
{
    const Total t = Summed(Products(terms));
    const std::vector<long long> size = Size(t);
    const int top = TopDigit(size);
    if (top < 0) return wide_real::Int(0);
    std::string digits;
    for (int k = top; k >= 0 && k > top - kDigits; --k) digits += static_cast<char>('0' + size[static_cast<std::size_t>(k)]);
    return FromDigits(digits, t.carry != 0, top + t.power);
}

WideReal SumOfProducts(const std::vector<WideReal>& xs, const std::vector<WideReal>& fs, bool* inexact)
{
    *inexact = false;
    // A cell whose nibbles are no digits is an error element, not a number of digits 10 to 15.
    const auto unsound = [](const WideReal& a) { return !DecimalDigitsOf(a.m).sound; };
    if (std::any_of(xs.begin(), xs.end(), unsound) || std::any_of(fs.begin(), fs.end(), unsound)) {
        oneside_bcd error{};
        return wide_real::Of(*MakeErrorValue(kErrMath, &error));
    }
    std::vector<Decimal> products;
    for (std::size_t k = 0; k < xs.size(); ++k)
        products.push_back(fs.empty() ? Read(xs[k]) : Times(Read(xs[k]), Read(fs[k])));
    const Total t = Summed(products);
    const std::vector<long long> size = Size(t);
    int top = TopDigit(size);
    if (top < 0) return wide_real::Int(0);
    std::string digits;
    for (int k = top; k > top - kDigits; --k) digits += static_cast<char>('0' + (k >= 0 ? size[static_cast<std::size_t>(k)] : 0));
    for (int k = top - kDigits; k >= 0 && !*inexact; --k) *inexact = size[static_cast<std::size_t>(k)] != 0;
    if (top - kDigits >= 0 && size[static_cast<std::size_t>(top - kDigits)] >= 5) {
        int k = kDigits - 1;
        while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9') digits[static_cast<std::size_t>(k--)] = '0';
        if (k >= 0) {
            ++digits[static_cast<std::size_t>(k)];
        } else {
            // Every digit carried: the sum rounds up to the next power of ten.
            digits.assign(kDigits, '0');
            digits[0] = '1';
            ++top;
        }
    }
    return FromDigits(digits, t.carry != 0, top + t.power);
}

} // namespace exact_sum
