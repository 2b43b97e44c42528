// Exact fractions taken apart: reduction, packing and unpacking.
#include "calcsys/numbers/FractionParts.h"

#include <cstring>

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"

namespace {

constexpr int kMaxNibbles = 15; // low nibble of byte 1 to byte 8

// Nibble i of the digit string (i = 0 is the low nibble of byte 1).
int StringNibble(const oneside_bcd* cell, int i)
{
    // Counts nibbles from the high half of byte 1, which holds the length. So i = 0 is the low
    // half of byte 1 and i = 1 the high half of byte 2.
    const int pos = i + 1;
    const std::uint8_t byte = cell->b[1 + pos / 2];
    return (pos % 2 == 0) ? (byte >> 4) : (byte & 0x0F);
}

void SetStringNibble(oneside_bcd* cell, int i, int value)
{
    const int pos = i + 1;
    std::uint8_t& byte = cell->b[1 + pos / 2];
    if (pos % 2 == 0)
        byte = static_cast<std::uint8_t>((byte & 0x0F) | value << 4);
    else
        byte = static_cast<std::uint8_t>((byte & 0xF0) | value);
}

// The digits of a decimal integer cell (d1 .. d(e+1)) appended to a nibble list.
int AppendIntegerDigits(const oneside_bcd* cell, int* nibbles, int count)
{
    const int e = RealExponent(cell);
    // An exponent e means e + 1 digits. The cap at fifteen keeps the caller's array large enough
    // for three parts.
    for (int k = 0; k <= e && k < 15; ++k) {
        const int pos = k + 3; // d1 is nibble 3 of the cell
        const std::uint8_t byte = cell->b[pos / 2];
        nibbles[count++] = (pos % 2 == 0) ? (byte >> 4) : (byte & 0x0F);
    }
    return count;
}

// A run of string nibbles parsed as a decimal number text (digits only).
void ParseNibbles(const oneside_bcd* cell, int from, int to, oneside_bcd* out)
{
    char text[kMaxNibbles + 1];
    int n = 0;
    for (int i = from; i < to; ++i) {
        const int v = StringNibble(cell, i);
        // Nibbles above 9 are skipped, so a stray code in the run does not reach the number text.
        if (v <= 9) text[n++] = static_cast<char>('0' + v);
    }
    text[n] = '\0';
    RealZero(out);
    TextToValue(text, out);
}

} // namespace

void FractionPartsFailure(FractionParts* parts)
{
    parts->sign = 1;
    MakeErrorValue(kErrMath, RealZero(&parts->integerPart));
    MakeErrorValue(kErrMath, RealZero(&parts->numerator));
    MakeErrorValue(kErrMath, RealZero(&parts->denominator));
}

// Takes whole units out first, so 7/3 adds 2 to the integer part and leaves 1/3. The denominator
// must not be zero, and the integer part is added to, not replaced.
void FractionReduce(FractionParts* p)
{
    oneside_bcd zero{}, t{};
    RealZero(&zero);
    if (RealIsGreaterEqual(&p->numerator, &p->denominator) == 1) {
        oneside_bcd q{};
        RealInt(DecDivide(&p->numerator, &p->denominator, &q), &q);
        DecAdd(&p->integerPart, &q, &p->integerPart);
        DecSubtract(&p->numerator, DecMultiply(&q, &p->denominator, &t), &p->numerator);
        // Guards against a remainder that rounding has pushed below zero.
        if (RealIsLess(&p->numerator, &zero) == 1) RealZero(&p->numerator);
    }
    // A zero numerator would be the first divisor of the loop below.
    if (RealIsEqual(&p->numerator, &zero) == 1) return;
    // Euclid: r = b - a x Intg(b / a), b = a, a = r, while r > 0.
    oneside_bcd a = p->numerator, b = p->denominator, r{};
    // For 4/6 the remainders are 2 and then 0, which leaves b = 2, the common divisor, and the
    // fraction 2/3.
    do {
        RealIntg(DecDivide(&b, &a, &t), &t);
        DecSubtract(&b, DecMultiply(&a, &t, &t), &r);
        b = a;
        a = r;
    } while (RealIsGreater(&r, &zero) == 1);
    DecDivide(&p->numerator, &b, &p->numerator);
    DecDivide(&p->denominator, &b, &p->denominator);
}

// Expects parts that are already reduced, with the numerator below the denominator; it neither
// cancels nor carries. The digits are collected in a local array before the cell is written, so
// the cell may overlap the record.
oneside_bcd* FractionPack(const FractionParts* p, oneside_bcd* cell)
{
    if (ValueErrorCode(&p->integerPart) || ValueErrorCode(&p->numerator) || ValueErrorCode(&p->denominator))
        return MakeErrorValue(kErrMath, cell);
    oneside_bcd zero;
    RealZero(&zero);
    if (RealIsEqual(&p->numerator, &zero) == 1) {
        // Built like every other result: bytes 0-8 only (the cell may lie inside the record's owner).
        oneside_bcd whole = p->integerPart;
        if (p->sign == -1) RealNegate(&whole, &whole);
        std::memcpy(cell->b, whole.b, 9);
        return cell;
    }
    const bool hasInteger = RealIsGreater(&p->integerPart, &zero) == 1;
    // The -2 stands in for a missing integer part, which saves its digits and one separator. n is
    // the string length less one: 3/4 gives -2 + 0 + 0 + 4 = 2 for three nibbles, and 1 2/3 gives
    // 4 for five.
    const int ei = hasInteger ? RealExponent(&p->integerPart) : -2;
    const int n = ei + RealExponent(&p->numerator) + RealExponent(&p->denominator) + 4;
    if (n >= 10) {
        const FractionParts copy = *p; // the cell may lie inside the record's owner
        // The cell serves as the working value here, which is why the parts are read from the
        // copy.
        DecAdd(&copy.integerPart, DecDivide(&copy.numerator, &copy.denominator, cell), cell);
        if (copy.sign == -1) RealNegate(cell, cell);
        return cell;
    }
    int nibbles[3 * kMaxNibbles + 2]; // room for three capped parts and two separators
    int count = 0;
    if (hasInteger) {
        count = AppendIntegerDigits(&p->integerPart, nibbles, count);
        nibbles[count++] = 0xA;
    }
    count = AppendIntegerDigits(&p->numerator, nibbles, count);
    nibbles[count++] = 0xA;
    count = AppendIntegerDigits(&p->denominator, nibbles, count);
    cell->b[0] = static_cast<std::uint8_t>((p->sign == 1 ? 0x10 : 0x60) | 0x0A);
    cell->b[1] = static_cast<std::uint8_t>((n & 0x0F) << 4);
    // Cleared before the digits go in, since SetStringNibble keeps the other half of each byte.
    // 3/4 ends as 1A 23 A4 followed by zeros.
    std::memset(cell->b + 2, 0, 7);
    for (int i = 0; i < count && i < kMaxNibbles; ++i) SetStringNibble(cell, i, nibbles[i]);
    return cell;
}

// Integers are accepted as n/1 so that they can be mixed with fractions in the arithmetic. Other
// cells give error parts, which FractionPack turns into an error value.
void FractionUnpack(const oneside_bcd* cell, FractionParts* p)
{
    if (!IsFraction(cell) || ValueKind(cell) != 1) {
        oneside_bcd zero;
        RealZero(&zero);
        if (ValueKind(cell) != 1 || IsIntegerValue(cell) != 1) {
            FractionPartsFailure(p);
            return;
        }
        // Copied before the record is written, in case the cell is one of its parts.
        const oneside_bcd value = *cell;
        p->sign = RealIsLess(&value, &zero) == 1 ? -1 : 1;
        RealZero(&p->integerPart);
        DecAbs(&value, &p->integerPart);
        RealZero(&p->numerator);
        RealOne(&p->denominator);
        return;
    }
    const int signCode = cell->b[0] >> 4;
    const int length = (cell->b[1] >> 4) + 1;
    // A length nibble of 15 would mean sixteen nibbles, one more than bytes 1 to 8 can hold.
    if (length > kMaxNibbles) {
        FractionPartsFailure(p);
        return;
    }
    // The number of separators decides the form: one means numerator and denominator, two mean an
    // integer part in front, and none is a failure.
    int separators[2] = {-1, -1};
    int found = 0;
    for (int i = 0; i < length && found < 2; ++i)
        if (StringNibble(cell, i) == 0xA) separators[found++] = i;
    if (found == 0) {
        FractionPartsFailure(p);
        return;
    }
    const oneside_bcd source = *cell;
    // Sign code 5 is read as negative as well, though FractionPack writes only 1 or 6.
    p->sign = (signCode == 5 || signCode == 6) ? -1 : 1;
    if (found == 2) {
        ParseNibbles(&source, 0, separators[0], &p->integerPart);
        ParseNibbles(&source, separators[0] + 1, separators[1], &p->numerator);
        ParseNibbles(&source, separators[1] + 1, length, &p->denominator);
    } else {
        RealZero(&p->integerPart);
        ParseNibbles(&source, 0, separators[0], &p->numerator);
        ParseNibbles(&source, separators[0] + 1, length, &p->denominator);
    }
}

// The parts are magnitudes, so the sign is applied once, after the sum: -1 2/5 gives 1 + 0.4 and
// then -1.4.
oneside_bcd* FractionToDecimal(const oneside_bcd* cell, oneside_bcd* result)
{
    if (ValueErrorCode(cell) != 0 || ValueKind(cell) != 1 || !IsFraction(cell)) return CopyCell(cell, result);
    FractionParts p{};
    FractionUnpack(cell, &p);
    oneside_bcd quotient{};
    DecDivide(&p.numerator, &p.denominator, &quotient);
    DecAdd(&p.integerPart, &quotient, result);
    if (p.sign == -1) DecNegate(result, result);
    return result;
}
