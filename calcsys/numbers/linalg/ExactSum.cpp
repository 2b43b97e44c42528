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

} // namespace exact_sum
