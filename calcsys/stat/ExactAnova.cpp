/*
 * Turns decimal cells into big integers over one shared power of ten, then builds the one-way
 * analysis of variance table from them without intermediate rounding. The data pass gathers a sum,
 * a sum of squares and a count for each group, which are then folded into two running fractions,
 * between and within. Overflow is checked once those fractions are complete, before any cell is
 * rounded from them. F is formed last from the unrounded fractions, not from the rounded mean
 * squares.
 */
#include "calcsys/stat/ExactAnova.h"

#include "calcsys/numbers/CellDigits.h"
#include "calcsys/numbers/linalg/ExactInteger.h"

#include <algorithm>
#include <cstdint>
#include <cstddef>

namespace exact_anova {
namespace {

using exact_integer::Integer;

// An exact fraction a / b with b > 0.
struct Fraction {
    Integer a = Integer::Of(0, false);
    // The denominator starts at 1, so a new Fraction is a valid 0 to add to.
    Integer b = Integer::Of(1, false);
};

// *f += c / d for 0 < d < the limb base.
void AddOver(Fraction* f, const Integer& c, std::uint32_t d)
{
    // The cross term needs the old denominator, so it is taken before b is scaled. For 1/2 + 1/3:
    // term 2, a = 3 + 2 = 5, b = 6; fractions are not reduced.
    Integer term;
    exact_integer::Multiply(c, f->b, &term);
    exact_integer::MultiplySmall(&f->a, d);
    exact_integer::Add(&f->a, term);
    exact_integer::MultiplySmall(&f->b, d);
}

// a / (b x divisor) x 10^power as a cell: false beyond the numbers.
enum class CellOutcome : std::uint8_t { kDone, kOutside, kTooLarge };
// Keeps apart a failed ratio (kTooLarge) and a ratio that was formed but does not fit a cell
// (kOutside).
CellOutcome Rounded(const Integer& a, const Integer& b, std::uint32_t divisor, int power, oneside_bcd* out)
{
    Integer denominator = b;
    exact_integer::MultiplySmall(&denominator, divisor);
    exact_integer::Rounded r;
    if (!exact_integer::RoundRatio(a, denominator, power, exact_integer::Rounding::kHalfAway, &r))
        return CellOutcome::kTooLarge;
    return exact_integer::ToCell(r, out) ? CellOutcome::kDone : CellOutcome::kOutside;
}

bool Overflowed(const Fraction& f) { return f.a.overflow || f.b.overflow; }

} // namespace
} // namespace exact_anova

// Works in two passes, since the shifts need the lowest power of the whole list. For 1.5 and 200
// the digits strip to 15 at power -1 and 2 at power 2, giving 15 and 2000 with *power = -1. On
// false, out and power are untouched.
bool ExactDataIntegers(const std::vector<oneside_bcd>& cells, std::vector<exact_integer::Integer>* out, int* power)
{
    std::vector<int> lastPowers(cells.size(), 0);
    std::vector<std::uint64_t> digits(cells.size(), 0);
    std::vector<bool> negative(cells.size(), false);
    int low = 0;
    bool any = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (ValueErrorCode(&cells[i]) != 0) return false;
        const CellDigits read = DecimalDigitsOf(cells[i]);
        if (!read.sound) return false;
        for (const int digit : read.digit) digits[i] = digits[i] * 10 + static_cast<std::uint64_t>(digit);
        negative[i] = read.negative && digits[i] != 0;
        lastPowers[i] = read.exponent - 14; // the power of the 15th digit
        // A zero must skip the stripping loop, which would never end on it, and must not lower the
        // common power.
        if (digits[i] == 0) continue;
        for (; digits[i] % 10 == 0; digits[i] /= 10) ++lastPowers[i];
        low = any ? std::min(low, lastPowers[i]) : lastPowers[i];
        any = true;
    }
    *power = low;
    out->clear();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        exact_integer::Integer v = exact_integer::Integer::Of(digits[i], negative[i]);
        if (digits[i] != 0) exact_integer::ShiftTen(&v, lastPowers[i] - low);
        out->push_back(v);
    }
    return true;
}

ExactAnova ExactOneWayAnova(const std::vector<oneside_bcd>& values, const std::vector<int>& group, int k,
                            ExactOneWayTable* out)
{
    using namespace exact_anova;
    std::vector<Integer> y;
    int power = 0;
    if (!ExactDataIntegers(values, &y, &power)) return ExactAnova::kUnsound;
    const std::size_t groups = static_cast<std::size_t>(k);
    std::vector<Integer> sums(groups, Integer::Of(0, false)), squares(groups, Integer::Of(0, false));
    std::vector<std::uint32_t> counts(groups, 0);
    Integer total = Integer::Of(0, false), square;
    for (std::size_t i = 0; i < y.size(); ++i) {
        // Groups count from 1 and are not range-checked here.
        const std::size_t j = static_cast<std::size_t>(group[i] - 1);
        exact_integer::Add(&sums[j], y[i]);
        exact_integer::Add(&total, y[i]);
        exact_integer::Multiply(y[i], y[i], &square);
        exact_integer::Add(&squares[j], square);
        ++counts[j];
    }
    // Between the groups: sum S_j^2 / n_j - T^2 / N; within them: sum (n_j Q_j - S_j^2) / n_j, over 10^(2 power).
    Fraction between, within;
    // Starts at -T^2 / N, so between is negative until enough group terms are added.
    exact_integer::Multiply(total, total, &between.a);
    between.a.Negate();
    between.b = Integer::Of(y.size(), false);
    for (std::size_t j = 0; j < groups; ++j) {
        exact_integer::Multiply(sums[j], sums[j], &square);
        AddOver(&between, square, counts[j]);
        // For a group of 1 and 3: 2 x 10 - 4^2 = 4, over 2 gives 2.
        Integer spread = squares[j];
        exact_integer::MultiplySmall(&spread, counts[j]);
        exact_integer::Subtract(&spread, square);
        AddOver(&within, spread, counts[j]);
    }
    if (Overflowed(between) || Overflowed(within)) return ExactAnova::kTooLarge;
    // Both divisors are at least 1 only because n > k >= 2.
    const std::uint32_t df = static_cast<std::uint32_t>(k - 1);
    const std::uint32_t dfe = static_cast<std::uint32_t>(y.size()) - static_cast<std::uint32_t>(k);
    // Squared data carry twice the power of ten. The first failing cell in this order decides the
    // result.
    const CellOutcome cells[4] = {Rounded(between.a, between.b, 1, 2 * power, &out->ss),
                           Rounded(between.a, between.b, df, 2 * power, &out->ms),
                           Rounded(within.a, within.b, 1, 2 * power, &out->sse),
                           Rounded(within.a, within.b, dfe, 2 * power, &out->mse)};
    for (const CellOutcome c : cells)
        if (c != CellOutcome::kDone) return c == CellOutcome::kOutside ? ExactAnova::kOutside : ExactAnova::kTooLarge;
    out->ssZero = between.a.IsZero();
    out->sseZero = within.a.IsZero();
    out->fBeyond = false;
    // A zero within would be a zero denominator for F.
    if (out->ssZero || out->sseZero) return ExactAnova::kDone;
    // F = (between / df) / (within / dfe).
    Integer numerator, denominator;
    exact_integer::Multiply(between.a, within.b, &numerator);
    exact_integer::MultiplySmall(&numerator, dfe);
    exact_integer::Multiply(between.b, within.a, &denominator);
    // The powers of ten cancel in the quotient, hence 0. Groups {1, 3} and {5, 7} give between
    // 256/16, within 16/4 and F = 2048/256 = 8.
    switch (Rounded(numerator, denominator, df, 0, &out->f)) {
    case CellOutcome::kDone: break;
    // Not a failure: the rest of the table stands and the result is still kDone.
    case CellOutcome::kOutside: out->fBeyond = true; break;
    case CellOutcome::kTooLarge: return ExactAnova::kTooLarge;
    }
    return ExactAnova::kDone;
}
