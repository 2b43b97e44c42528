/*
 * Checks arguments for the list commands and turns frequency cells into counts that can be read
 * quickly. FreqListToCounts decodes the digits once and stores each count inside the copied cell,
 * and GetFreqCount then only joins two bytes. It must therefore be used on cells that
 * FreqListToCounts has accepted.
 */
#include "calcsys/numbers/FreqCounts.h"

#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/numbers/BreakCheck.h"

#include <initializer_list>

namespace {

constexpr std::uint8_t kPositiveWhole = 0x10; // sign code 1, exponent tens digit 0
constexpr int kMaxExponent = 4;               // below 100000
constexpr std::uint32_t kMaxCount = 65535;
constexpr int kCountHigh = 7;
constexpr int kCountLow = 8;
constexpr int kFrequencyRefused = 3;

// Digit d (1 to 15) of a decimal cell: d1 is the low nibble of byte 1.
int Digit(const oneside_bcd* cell, int d)
{
    // d = 1 is the low half of byte 1, d = 2 the high half of byte 2, d = 3 its low half.
    const std::uint8_t byte = cell->b[(d + 2) / 2];
    return d % 2 == 1 ? byte & 0x0F : byte >> 4;
}

// The count of a positive whole number below 100000, or -1.
long CountOf(const oneside_bcd* cell)
{
    // This also rejects fractions, whose low nibble in byte 0 is 0xA, and values below 1.
    if (cell->b[0] != kPositiveWhole) return -1;
    const int exponent = cell->b[1] >> 4;
    if (exponent > kMaxExponent) return -1;
    long value = 0;
    // Digits beyond the exponent must be zero. 250 has exponent 2 and reads 2, 5, 0; 2.5 has
    // exponent 0, so its second digit 5 makes it no whole number.
    for (int d = 1; d <= 15; ++d) {
        if (d <= exponent + 1)
            value = value * 10 + Digit(cell, d);
        else if (Digit(cell, d) != 0)
            return -1;
    }
    return value;
}

// A value that cannot be compared also gives 0, so CheckStepDirection refuses it as a step.
int Sign(const complex_bcd* v)
{
    oneside_bcd zero;
    RealZero(&zero);
    if (RealIsGreater(&v->re, &zero) == 1) return 1;
    if (RealIsLess(&v->re, &zero) == 1) return -1;
    return 0;
}

} // namespace

int IsRealInteger(const complex_bcd* value)
{
    if (ValueIsComplex(value) != 0 || ValueKind(value) != 1) return 0;
    complex_bcd fraction{};
    ValueFrac(value, &fraction, 0);
    oneside_bcd zero;
    RealZero(&zero);
    return RealIsEqual(&fraction.re, &zero) == 1 ? 1 : 0;
}

int CheckStepDirection(complex_bcd* result, const complex_bcd* start, const complex_bcd* end, const complex_bcd* step)
{
    for (const complex_bcd* v : {start, end, step})
        if (ValueIsComplex(v) != 0) {
            MakeErrorResult(kErrMath, result);
            return 0;
        }
    const int less = RealIsLess(&start->re, &end->re);
    const int greater = RealIsGreater(&start->re, &end->re);
    if (less < 0 || greater < 0) {
        MakeErrorResult(kErrArgument, result);
        return 0;
    }
    const int sign = Sign(step);
    if ((less == 1 && sign > 0) || (greater == 1 && sign < 0) || (less == 0 && greater == 0 && sign != 0)) return 1;
    MakeErrorResult(kErrMath, result);
    return 0;
}

// Stops at the first bad cell or on Break, leaving the destination and total partly filled; they
// are usable only after a return of 0.
int FreqListToCounts(const oneside_bcd* source, oneside_bcd* destination, std::uint16_t count, std::uint32_t* total)
{
    // Returns before total is written, so the caller's old value stays.
    if (count == 0) return kFrequencyRefused;
    *total = 0;
    oneside_bcd zero;
    RealZero(&zero);
    for (int i = 0; i < count; ++i) {
        if (BreakPressed() != 0) return kErrBreak;
        const oneside_bcd cell = source[i];
        if (RealIsEqual(&cell, &zero) == 1) {
            destination[i] = cell;
            continue;
        }
        const long n = CountOf(&cell);
        // CountOf accepts up to 99999, but the two count bytes hold no more than 65535.
        if (n < 0 || static_cast<std::uint32_t>(n) > kMaxCount) return kFrequencyRefused;
        destination[i] = cell;
        // 300 is 0x012C, so byte 7 becomes 01 and byte 8 becomes 2C.
        destination[i].b[kCountHigh] = static_cast<std::uint8_t>(n >> 8);
        destination[i].b[kCountLow] = static_cast<std::uint8_t>(n & 0xFF);
        *total += static_cast<std::uint32_t>(n);
    }
    return 0;
}

std::uint16_t GetFreqCount(const oneside_bcd* cell)
{
    return static_cast<std::uint16_t>((cell->b[kCountHigh] << 8) | cell->b[kCountLow]);
}
