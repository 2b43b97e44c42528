#include "calcsys/numbers/linalg/ExactSum.h"

#include "calcsys/numbers/CellDigits.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/linalg/ExactInteger.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace exact_sum {

namespace {

using exact_integer::Integer;

constexpr int kDigits = 15;

// A factor's 15 digits as an integer and the power of ten of its last digit.
struct Factor {
    std::uint64_t digits = 0;
    int power = 0;
    bool negative = false;
};

Factor Read(const WideReal& a)
{
    const CellDigits cell = DecimalDigitsOf(a.m);
    Factor r;
    for (const int d : cell.digit) r.digits = r.digits * 10 + static_cast<std::uint64_t>(d);
    r.power = cell.exponent + a.e - (kDigits - 1);
    r.negative = cell.negative;
    return r;
}

// The exact sum of products, each added at its own power of ten: the powers are known before the
// products are formed, so each is shifted to the lowest of them and added as it comes.
class Sum {
public:
    // Over two passes: first every product's power (Note), then every product (Add).
    void Note(int power, bool zero)
    {
        if (zero) return;
        lowest_ = any_ ? std::min(lowest_, power) : power;
        any_ = true;
    }
    void Add(Integer product, int power)
    {
        if (product.IsZero()) return;
        exact_integer::ShiftTen(&product, power - lowest_);
        exact_integer::Add(&total_, product);
    }
    const Integer& Total() const { return total_; }
    int Power() const { return lowest_; }

private:
    Integer total_;
    int lowest_ = 0;
    bool any_ = false;
};

// The power of ten of a term's product's last digit, and whether the product is 0.
void PowerOf(const Term& term, int* power, bool* zero)
{
    *power = 0;
    *zero = term.coefficient == 0;
    for (const WideReal& f : term.factors) {
        const Factor read = Read(f);
        *power += read.power;
        *zero = *zero || read.digits == 0;
    }
}

// A term's coefficient times its factors, and the power of ten of the product's last digit.
Integer Product(const Term& term, int* power, bool* zero)
{
    Integer r = Integer::Of(static_cast<std::uint64_t>(std::abs(term.coefficient)), term.coefficient < 0);
    *power = 0;
    for (const WideReal& f : term.factors) {
        const Factor read = Read(f);
        exact_integer::Multiply(r, Integer::Of(read.digits, read.negative), &r);
        *power += read.power;
    }
    *zero = r.IsZero();
    return r;
}

Sum Summed(std::initializer_list<Term> terms)
{
    Sum sum;
    int power = 0;
    bool zero = false;
    for (const Term& t : terms) {
        PowerOf(t, &power, &zero);
        sum.Note(power, zero);
    }
    for (const Term& t : terms) {
        const Integer product = Product(t, &power, &zero);
        sum.Add(product, power);
    }
    return sum;
}

WideReal MathError()
{
    oneside_bcd error{};
    return wide_real::Of(*MakeErrorValue(kErrMath, &error));
}

// The rounded sum with an exponent of its own; Ma ERROR where the sum passed the capacity.
WideReal Rounded(const Sum& sum, exact_integer::Rounding rounding, bool* inexact)
{
    exact_integer::Rounded r;
    if (!exact_integer::RoundInteger(sum.Total(), sum.Power(), rounding, &r)) return MathError();
    if (inexact != nullptr) *inexact = r.inexact;
    if (r.digits == 0) return wide_real::Int(0);
    const std::string digits = std::to_string(r.digits);
    const std::string text = std::string(r.negative ? "-" : "") + digits.substr(0, 1) + "." + digits.substr(1);
    oneside_bcd cell{};
    RealZero(&cell);
    TextToValue(text.c_str(), &cell);
    return wide_real::Scale(wide_real::Of(cell), r.exponent);
}

} // namespace

int Sign(std::initializer_list<Term> terms)
{
    const Sum sum = Summed(terms);
    if (sum.Total().overflow) return kTooWide;
    if (sum.Total().IsZero()) return 0;
    return sum.Total().negative ? -1 : 1;
}

WideReal Value(std::initializer_list<Term> terms)
{
    return Rounded(Summed(terms), exact_integer::Rounding::kCut, nullptr);
}

WideReal RoundedValue(std::initializer_list<Term> terms, bool* inexact)
{
    return Rounded(Summed(terms), exact_integer::Rounding::kHalfAway, inexact);
}

WideReal SumOfProducts(const std::vector<WideReal>& xs, const std::vector<WideReal>& fs, bool* inexact)
{
    *inexact = false;
    // A cell whose nibbles are no digits is an error element, not a number of digits 10 to 15.
    const auto unsound = [](const WideReal& a) { return !DecimalDigitsOf(a.m).sound; };
    if (std::any_of(xs.begin(), xs.end(), unsound) || std::any_of(fs.begin(), fs.end(), unsound)) return MathError();
    const auto product = [&](std::size_t k, int* power) {
        const Factor x = Read(xs[k]);
        Integer r = Integer::Of(x.digits, x.negative);
        *power = x.power;
        if (fs.empty()) return r;
        const Factor f = Read(fs[k]);
        exact_integer::Multiply(r, Integer::Of(f.digits, f.negative), &r);
        *power += f.power;
        return r;
    };
    Sum sum;
    int power = 0;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        const bool zero = product(k, &power).IsZero();
        sum.Note(power, zero);
    }
    for (std::size_t k = 0; k < xs.size(); ++k) {
        const Integer p = product(k, &power);
        sum.Add(p, power);
    }
    return Rounded(sum, exact_integer::Rounding::kHalfAway, inexact);
}

namespace {

// The exact determinant of the square part of a matrix of read factors (side columns a row) on
// the given rows and columns: the sum of its signed products, each the parity of its permutation's
// inversions.
Sum MinorSum(const std::vector<Factor>& read, int side, const std::vector<int>& rows, std::vector<int> columns)
{
    const std::size_t n = rows.size();
    const auto at = [&](std::size_t r) -> const Factor& {
        return read[std::size_t(rows[r] * side + columns[r])];
    };
    const auto term = [&](int* power, bool* zero) {
        bool negative = false;
        *power = 0;
        *zero = false;
        for (std::size_t r = 0; r < n; ++r) {
            *power += at(r).power;
            *zero = *zero || at(r).digits == 0;
            negative = negative != at(r).negative;
            for (std::size_t q = r + 1; q < n; ++q) negative = negative != (columns[q] < columns[r]);
        }
        return negative;
    };
    std::sort(columns.begin(), columns.end());
    Sum sum;
    int power = 0;
    bool zero = false;
    do {
        term(&power, &zero);
        sum.Note(power, zero);
    } while (std::next_permutation(columns.begin(), columns.end()));
    do {
        const bool negative = term(&power, &zero);
        if (zero) continue;
        Integer r = Integer::Of(1, false);
        for (std::size_t k = 0; k < n; ++k) exact_integer::Multiply(r, Integer::Of(at(k).digits, false), &r);
        if (negative) r.Negate();
        sum.Add(r, power);
    } while (std::next_permutation(columns.begin(), columns.end()));
    return sum;
}

std::vector<int> Upto(int n, int skip)
{
    std::vector<int> out;
    for (int k = 0; k < n; ++k)
        if (k != skip) out.push_back(k);
    return out;
}

// The cells' factors; false where a cell's digit nibbles are no digits.
bool ReadAll(const std::vector<WideReal>& cells, std::vector<Factor>* read)
{
    for (const WideReal& c : cells) {
        if (!DecimalDigitsOf(c.m).sound) return false;
        read->push_back(Read(c));
    }
    return true;
}

// n / d to 15 digits, half away from zero; false past the capacity or for d of 0.
bool Quotient(const Sum& n, const Sum& d, exact_integer::Rounded* out)
{
    return exact_integer::RoundRatio(n.Total(), d.Total(), n.Power() - d.Power(), exact_integer::Rounding::kHalfAway,
                                     out);
}

} // namespace

WideReal Determinant(const std::vector<WideReal>& cells, int side, bool* inexact)
{
    *inexact = false;
    std::vector<Factor> read;
    if (!ReadAll(cells, &read)) return MathError();
    return Rounded(MinorSum(read, side, Upto(side, -1), Upto(side, -1)), exact_integer::Rounding::kHalfAway, inexact);
}

int Inverse(const std::vector<WideReal>& cells, int side, std::vector<exact_integer::Rounded>* out)
{
    std::vector<Factor> read;
    if (!ReadAll(cells, &read)) return -1;
    const Sum det = MinorSum(read, side, Upto(side, -1), Upto(side, -1));
    if (det.Total().overflow) return -1;
    if (det.Total().IsZero()) return 0;
    out->assign(std::size_t(side * side), exact_integer::Rounded());
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            // The element (i, j) is the cofactor of (j, i) over the determinant.
            Sum cofactor = MinorSum(read, side, Upto(side, j), Upto(side, i));
            exact_integer::Rounded& e = (*out)[std::size_t(i * side + j)];
            if (!Quotient(cofactor, det, &e)) return -1;
            if ((i + j) % 2 == 1 && e.digits != 0) e.negative = !e.negative;
        }
    return 1;
}

int Solve(const std::vector<WideReal>& cells, const std::vector<WideReal>& b, int side,
          std::vector<exact_integer::Rounded>* out)
{
    std::vector<Factor> read, right;
    if (!ReadAll(cells, &read) || !ReadAll(b, &right)) return -1;
    const Sum det = MinorSum(read, side, Upto(side, -1), Upto(side, -1));
    if (det.Total().overflow) return -1;
    if (det.Total().IsZero()) return 0;
    out->assign(std::size_t(side), exact_integer::Rounded());
    for (int i = 0; i < side; ++i) {
        // Cramer: x_i is the determinant with column i replaced by b, over the determinant.
        std::vector<Factor> replaced = read;
        for (int r = 0; r < side; ++r) replaced[std::size_t(r * side + i)] = right[std::size_t(r)];
        const Sum n = MinorSum(replaced, side, Upto(side, -1), Upto(side, -1));
        if (!Quotient(n, det, &(*out)[std::size_t(i)])) return -1;
    }
    return 1;
}


bool ResidualSmall(const WideReal& r, const std::vector<WideReal>& terms, const std::vector<WideReal>& factors)
{
    // A residual more than 10^-kSmallResidualDigits of its row's largest product says the
    // solution is not yet the system's.
    constexpr int kSmallResidualDigits = 10;
    if (wide_real::IsZero(r)) return true;
    bool any = false;
    int largest = 0, unseen = -1000;
    for (std::size_t k = 0; k < terms.size(); ++k) {
        if (wide_real::IsZero(terms[k])) continue;
        // A product below 1E-99 (its element 0 as a cell) can leave this much in the residual.
        unseen = std::max(unseen, wide_real::Exponent(terms[k]) - 97);
        if (wide_real::IsZero(factors[k])) continue;
        const int e = wide_real::Exponent(terms[k]) + wide_real::Exponent(factors[k]);
        largest = any ? std::max(largest, e) : e;
        any = true;
    }
    const int e = wide_real::Exponent(r);
    return e < unseen || (any && e < largest - kSmallResidualDigits);
}

} // namespace exact_sum
