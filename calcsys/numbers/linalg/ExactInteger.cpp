#include "calcsys/numbers/linalg/ExactInteger.h"

#include "calcsys/numbers/NumberText.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace exact_integer {

namespace {

constexpr int kDigits = 15;
// The quotient's digits the rounding looks at: the 15 kept, the one that rounds and one more.
constexpr int kQuotientDigits = kDigits + 2;

std::uint64_t PowerOfTen(int k)
{
    std::uint64_t p = 1;
    while (k-- > 0) p *= 10;
    return p;
}

int DigitsOf(std::uint64_t v)
{
    int n = 0;
    for (; v != 0; v /= 10) ++n;
    return n;
}

void Trim(Integer* a)
{
    while (a->size > 0 && a->limb[a->size - 1] == 0) --a->size;
    if (a->size == 0) a->negative = false;
}

// |a| + |b| into a (a may be b).
void AddMagnitudes(Integer* a, const Integer& b)
{
    const int size = std::max(a->size, b.size);
    std::uint32_t carry = 0;
    for (int i = 0; i < size; ++i) {
        const std::uint32_t x = i < a->size ? a->limb[i] : 0, y = i < b.size ? b.limb[i] : 0;
        std::uint32_t s = x + y + carry; // below 2 x 10^9 + 1: no wrap in 32 bits
        carry = s >= kLimbBase ? 1 : 0;
        a->limb[i] = s - carry * kLimbBase;
    }
    a->size = size;
    if (carry == 0) return;
    if (size == kCapacity) {
        a->MarkOverflow();
        return;
    }
    a->limb[a->size++] = carry;
}

// |big| - |small| into out, for |big| >= |small|; out may be either.
void SubtractMagnitudes(const Integer& big, const Integer& small, Integer* out)
{
    std::uint32_t borrow = 0;
    for (int i = 0; i < big.size; ++i) {
        const std::uint32_t y = (i < small.size ? small.limb[i] : 0) + borrow;
        borrow = big.limb[i] < y ? 1 : 0;
        out->limb[i] = big.limb[i] + borrow * kLimbBase - y;
    }
    out->size = big.size;
    Trim(out);
}

// *a += b where b has the sign bNegative.
void AddSigned(Integer* a, const Integer& b, bool bNegative)
{
    if (a->overflow || b.overflow) {
        a->MarkOverflow();
        return;
    }
    if (b.size == 0) return;
    if (a->size == 0 || a->negative == bNegative) {
        AddMagnitudes(a, b);
        a->negative = bNegative;
        return;
    }
    if (CompareMagnitude(*a, b) >= 0) {
        SubtractMagnitudes(*a, b, a);
        return;
    }
    SubtractMagnitudes(b, *a, a);
    a->negative = bNegative;
}

// Drops the lowest k decimal digits of |a| (k >= 0): true where one of them was not 0.
bool DropDigits(Integer* a, int k)
{
    bool dropped = false;
    const int limbs = std::min(k / kLimbDigits, a->size);
    for (int i = 0; i < limbs; ++i) dropped = dropped || a->limb[i] != 0;
    std::copy(a->limb + limbs, a->limb + a->size, a->limb);
    a->size -= limbs;
    if (k % kLimbDigits != 0)
        dropped = DivideSmall(a, static_cast<std::uint32_t>(PowerOfTen(k % kLimbDigits))) != 0 || dropped;
    Trim(a);
    return dropped;
}

// The leading digits of |numerator| / |denominator|, both not 0: at least kQuotientDigits of them,
// in q, the power of ten of the first in *first, and whether anything was left over.
struct Quotient {
    std::uint64_t q = 0;
    int first = 0;
    bool rest = false;
};

// False where the shifted dividend or divisor would pass the capacity.
// The same for a denominator of 1: the numerator's own leading digits, with no division.
void LeadingDigits(const Integer& numerator, Quotient* out)
{
    const int shift = kQuotientDigits + 1 - numerator.DecimalDigits();
    Integer top = numerator;
    if (shift < 0) out->rest = DropDigits(&top, -shift);
    std::uint64_t q = 0;
    for (int i = top.size; i-- > 0;) q = q * kLimbBase + top.limb[i]; // below 10^18: two limbs
    if (shift > 0) q *= PowerOfTen(shift);
    out->q = q;
    out->first = DigitsOf(q) - 1 - shift;
}

bool LeadingQuotient(const Integer& numerator, const Integer& denominator, Quotient* out)
{
    if (denominator.size == 1 && denominator.limb[0] == 1) {
        *out = Quotient();
        LeadingDigits(numerator, out);
        return true;
    }
    // numerator x 10^shift has kQuotientDigits digits more than the denominator, so the quotient has
    // kQuotientDigits or one more (below 10^18); for a negative shift the digits cut off change
    // none of the quotient's: floor(a / (b 10^m)) = floor(floor(a / 10^m) / b).
    const int shift = kQuotientDigits + denominator.DecimalDigits() - numerator.DecimalDigits();
    Quotient r;
    Integer dividend = numerator;
    dividend.negative = false;
    if (shift >= 0)
        ShiftTen(&dividend, shift);
    else
        r.rest = DropDigits(&dividend, -shift);
    Integer divisor = denominator;
    divisor.negative = false;
    ShiftTen(&divisor, kQuotientDigits);
    if (dividend.overflow || divisor.overflow) return false;
    for (int place = kQuotientDigits; place >= 0; --place) {
        while (CompareMagnitude(dividend, divisor) >= 0) {
            SubtractMagnitudes(dividend, divisor, &dividend);
            r.q += PowerOfTen(place);
        }
        if (place > 0) DivideSmall(&divisor, 10); // exact: the divisor carries 10^place
    }
    r.rest = r.rest || dividend.size != 0;
    r.first = DigitsOf(r.q) - 1 - shift;
    *out = r;
    return true;
}

} // namespace

Integer& Integer::operator=(const Integer& other)
{
    if (this == &other) return *this;
    std::copy(other.limb, other.limb + other.size, limb);
    size = other.size;
    negative = other.negative;
    overflow = other.overflow;
    return *this;
}

Integer Integer::Of(std::uint64_t value, bool isNegative)
{
    Integer r;
    for (; value != 0; value /= kLimbBase) r.limb[r.size++] = static_cast<std::uint32_t>(value % kLimbBase);
    r.negative = isNegative && r.size != 0;
    return r;
}

int Integer::DecimalDigits() const
{
    return size == 0 ? 0 : (size - 1) * kLimbDigits + DigitsOf(limb[size - 1]);
}

void Integer::MarkOverflow()
{
    size = 0;
    negative = false;
    overflow = true;
}

int CompareMagnitude(const Integer& a, const Integer& b)
{
    if (a.size != b.size) return a.size < b.size ? -1 : 1;
    for (int i = a.size; i-- > 0;)
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    return 0;
}

void Add(Integer* a, const Integer& b) { AddSigned(a, b, b.negative); }

void Subtract(Integer* a, const Integer& b) { AddSigned(a, b, !b.negative && b.size != 0); }

void Multiply(const Integer& a, const Integer& b, Integer* out)
{
    if (a.overflow || b.overflow || a.size + b.size > kCapacity + 1) {
        out->MarkOverflow();
        return;
    }
    const bool negative = a.negative != b.negative;
    if (a.size == 0 || b.size == 0) {
        *out = Integer();
        return;
    }
    // Each row's carry is folded in as it goes: a limb product and two carries stay below 2^64.
    // The product is below kLimbBase^size, so no carry runs past its limbs.
    const int size = a.size + b.size;
    std::uint64_t sum[kCapacity + 1];
    std::fill(sum, sum + size, std::uint64_t{0});
    for (int i = 0; i < a.size; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < b.size; ++j) {
            const std::uint64_t s = sum[i + j] + std::uint64_t{a.limb[i]} * b.limb[j] + carry;
            sum[i + j] = s % kLimbBase;
            carry = s / kLimbBase;
        }
        for (int k = i + b.size; carry != 0; ++k) {
            const std::uint64_t s = sum[k] + carry;
            sum[k] = s % kLimbBase;
            carry = s / kLimbBase;
        }
    }
    int used = size;
    while (used > 0 && sum[used - 1] == 0) --used;
    if (used > kCapacity) {
        out->MarkOverflow();
        return;
    }
    for (int k = 0; k < used; ++k) out->limb[k] = static_cast<std::uint32_t>(sum[k]);
    out->size = used;
    out->negative = negative;
    out->overflow = false;
}

void MultiplySmall(Integer* a, std::uint32_t m)
{
    if (a->overflow) return;
    std::uint64_t carry = 0;
    for (int i = 0; i < a->size; ++i) {
        const std::uint64_t s = std::uint64_t{a->limb[i]} * m + carry;
        a->limb[i] = static_cast<std::uint32_t>(s % kLimbBase);
        carry = s / kLimbBase;
    }
    if (carry != 0) {
        if (a->size == kCapacity) {
            a->MarkOverflow();
            return;
        }
        a->limb[a->size++] = static_cast<std::uint32_t>(carry);
    }
    Trim(a);
}

void ShiftTen(Integer* a, int k)
{
    if (a->overflow || a->size == 0 || k == 0) return;
    const int limbs = k / kLimbDigits;
    if (a->size + limbs > kCapacity) {
        a->MarkOverflow();
        return;
    }
    std::copy_backward(a->limb, a->limb + a->size, a->limb + a->size + limbs);
    std::fill(a->limb, a->limb + limbs, 0u);
    a->size += limbs;
    MultiplySmall(a, static_cast<std::uint32_t>(PowerOfTen(k % kLimbDigits)));
}

std::uint32_t DivideSmall(Integer* a, std::uint32_t d)
{
    std::uint64_t rest = 0;
    for (int i = a->size; i-- > 0;) {
        const std::uint64_t v = rest * kLimbBase + a->limb[i];
        a->limb[i] = static_cast<std::uint32_t>(v / d);
        rest = v % d;
    }
    Trim(a);
    return static_cast<std::uint32_t>(rest);
}

bool RoundRatio(const Integer& numerator, const Integer& denominator, int power, Rounding rounding, Rounded* out)
{
    if (numerator.overflow || denominator.overflow || denominator.size == 0) return false;
    *out = Rounded();
    if (numerator.size == 0) return true;
    Quotient quotient;
    if (!LeadingQuotient(numerator, denominator, &quotient)) return false;
    const int dropped = DigitsOf(quotient.q) - kDigits; // 2 or 3
    const std::uint64_t unit = PowerOfTen(dropped);
    std::uint64_t kept = quotient.q / unit;
    const std::uint64_t below = quotient.q % unit;
    int first = quotient.first;
    // The digit after the 15th decides: 5 followed by anything rounds away from zero.
    if (rounding == Rounding::kHalfAway && below / (unit / 10) >= 5 && ++kept == PowerOfTen(kDigits)) {
        kept /= 10; // 999... rounded up to 1000...: one digit more
        ++first;
    }
    out->digits = kept;
    out->exponent = first + power;
    out->negative = numerator.negative != denominator.negative;
    out->inexact = below != 0 || quotient.rest;
    return true;
}

bool RoundInteger(const Integer& value, int power, Rounding rounding, Rounded* out)
{
    return RoundRatio(value, Integer::Of(1, false), power, rounding, out);
}

bool ToCell(const Rounded& r, oneside_bcd* out)
{
    RealZero(out);
    if (r.digits == 0 || r.exponent < -99) return true; // below the numbers: 0, as every result there
    if (r.exponent > 99) return false;
    const std::string mantissa = std::to_string(r.digits);
    const std::string text = std::string(r.negative ? "-" : "") + mantissa.substr(0, 1) + "." + mantissa.substr(1) + "E" +
                             std::to_string(r.exponent);
    TextToValue(text.c_str(), out);
    return ValueErrorCode(out) == 0;
}

} // namespace exact_integer
