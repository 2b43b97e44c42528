// Signed integers of fixed capacity for the exact sums and the exact polynomial fit, and the one
// rounding of an exact value to 15 digits that both use. An integer lives where it is declared: its
// limbs are an array of the object, so no number costs an allocation (the fit forms some hundred
// thousand of them a run). The capacity is that of the largest value the exact fit forms (below);
// an operation whose result would pass it marks the result as overflowed instead, the mark passes
// through every later operation, and a rounding of a marked value fails: the callers then give an
// error result.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

namespace exact_integer {

// Nine decimal digits a limb: powers of ten and the rounding's digits fall on limb boundaries.
constexpr std::uint32_t kLimbBase = 1000000000;
constexpr int kLimbDigits = 9;

// The exact fit of order 4 over 999 points is the largest user: its data are cells of 15 digits
// between 1E-99 and 9.99E99, so each list as integers over a common power of ten has values below
// 10^213 (15 digits shifted by up to 198 places). Its normal determinant is a sum of 120 products of
// five entries sum W X^(a+b) below 999 x 10^(213 (1 + a + b)), below 10^5342; the largest value
// formed, r^2's numerator sum_b det_b B_b x sum W, is below 10^6201, and the rounding's divisor times
// 10^17 below 10^6219. 700 limbs hold 6300 digits.
constexpr int kCapacity = 700;

// The magnitude's limbs, least significant first, limb[size - 1] != 0 (zero has none); the limbs
// from size on are never read, and a copy copies only those in use.
struct Integer {
    Integer() {} // the limbs are left unwritten: only those below size are ever read
    Integer(const Integer& other) { *this = other; }
    Integer& operator=(const Integer& other);

    static Integer Of(std::uint64_t value, bool negative);

    bool IsZero() const { return size == 0 && !overflow; }
    // The number of decimal digits of the magnitude (0 for zero).
    int DecimalDigits() const;
    void Negate() { negative = !negative && size != 0; }
    // Past the capacity: the value is lost, and every result formed from it is marked too.
    void MarkOverflow();

    std::uint32_t limb[kCapacity];
    int size = 0;
    bool negative = false;
    bool overflow = false; // a result would have passed the capacity: the value is lost
};

// -1, 0 or 1 by |a| against |b| (of neither overflowed).
int CompareMagnitude(const Integer& a, const Integer& b);
// *a += b and *a -= b, with their signs.
void Add(Integer* a, const Integer& b);
void Subtract(Integer* a, const Integer& b);
// *out = a x b; out may be a or b.
void Multiply(const Integer& a, const Integer& b, Integer* out);
// *a = *a x m for 0 <= m < kLimbBase.
void MultiplySmall(Integer* a, std::uint32_t m);
// *a = *a x 10^k for k >= 0.
void ShiftTen(Integer* a, int k);
// *a = |*a| / d for 0 < d < kLimbBase, the remainder returned; the sign is kept.
std::uint32_t DivideSmall(Integer* a, std::uint32_t d);

// An exact value rounded to 15 digits: |value| = digits x 10^(exponent - 14), digits of exactly 15
// decimal digits (or 0 for a value of 0).
struct Rounded {
    std::uint64_t digits = 0;
    int exponent = 0;
    bool negative = false;
    bool inexact = false; // digits were dropped that were not all 0
};

enum class Rounding : std::uint8_t {
    kCut,      // the first 15 digits as they are
    kHalfAway, // to the nearest, half away from zero
};

// numerator / denominator x 10^power to 15 digits; false for an overflowed operand or a denominator
// of 0.
bool RoundRatio(const Integer& numerator, const Integer& denominator, int power, Rounding rounding, Rounded* out);
// value x 10^power to 15 digits; false for an overflowed value.
bool RoundInteger(const Integer& value, int power, Rounding rounding, Rounded* out);

// The rounded value as a value cell: 0 below 1E-99; false above 9.99999999999999E99.
bool ToCell(const Rounded& r, oneside_bcd* out);

} // namespace exact_integer
