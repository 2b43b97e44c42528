// Number texts, fraction texts, edit texts and integer conversions.
#include "calcsys/numbers/NumberText.h"

#include <cstring>
#include <initializer_list>

#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/kernels/RealKernels.h"

namespace {

// A fraction text may hold further separators in its last part, which is then
// read as a fraction text again; beyond this depth the text is refused (Ma
// ERROR) instead of recursing without bound on hostile input.
constexpr int kMaxFractionDepth = 16;

bool IsSeparator(char c) { return c == 'a' || c == 'A'; }

oneside_bcd* SpanToValue(const char* begin, const char* end, oneside_bcd* cell, int depth);
void SpanFractionParts(const char* begin, const char* end, FractionParts* parts, int depth);

oneside_bcd* SpanToFraction(const char* begin, const char* end, oneside_bcd* cell, int depth)
{
    if (depth > kMaxFractionDepth) return MakeErrorValue(kErrMath, cell);
    FractionParts p{};
    SpanFractionParts(begin, end, &p, depth);
    for (const oneside_bcd* part : {&p.integerPart, &p.numerator, &p.denominator})
        if (IsIntegerValue(part) != 1) return MakeErrorValue(kErrMath, cell);
    oneside_bcd zero;
    RealZero(&zero);
    if (RealIsEqual(&p.denominator, &zero) == 1) return MakeErrorValue(kErrMath, cell);
    if (RealIsLess(&p.numerator, &zero) == 1) {
        p.sign = -p.sign;
        DecAbs(&p.numerator, &p.numerator);
    }
    if (RealIsLess(&p.denominator, &zero) == 1) {
        p.sign = -p.sign;
        DecAbs(&p.denominator, &p.denominator);
    }
    FractionReduce(&p);
    return FractionPack(&p, cell);
}

void ParsePart(const char* begin, const char* end, oneside_bcd* out, int depth)
{
    RealZero(out);
    if (begin != end) SpanToValue(begin, end, out, depth);
}

void SpanFractionParts(const char* begin, const char* end, FractionParts* p, int depth)
{
    const char* first = begin;
    while (first != end && !IsSeparator(*first)) ++first;
    if (first == end) {
        FractionPartsFailure(p);
        return;
    }
    const char* second = first + 1;
    while (second != end && !IsSeparator(*second)) ++second;
    oneside_bcd zero;
    RealZero(&zero);
    oneside_bcd partOne{};
    ParsePart(begin, first, &partOne, depth);
    p->sign = 1;
    if (RealIsLess(&partOne, &zero) == 1) {
        p->sign = -1;
        RealNegate(&partOne, &partOne);
    }
    if (second != end || first + 1 == end) {
        // integer a numerator a denominator (a separator at the very end: empty parts)
        p->integerPart = partOne;
        ParsePart(first + 1, second, &p->numerator, depth);
        ParsePart(second == end ? end : second + 1, end, &p->denominator, depth);
    } else {
        RealZero(&p->integerPart);
        p->numerator = partOne;
        ParsePart(first + 1, end, &p->denominator, depth);
    }
}

oneside_bcd* SpanToValue(const char* begin, const char* end, oneside_bcd* cell, int depth)
{
    for (const char* s = begin; s != end; ++s)
        if (IsSeparator(*s)) return SpanToFraction(begin, end, cell, depth + 1);

    bool negative = false, seenPoint = false;
    int digits[15] = {};
    long long significant = 0; // all significant digits, also beyond fifteen
    long long before = 0;      // digits before the point (lowered by zeros after it)
    const char* s = begin;
    for (; s != end && *s != 'E' && *s != 'e'; ++s) {
        const char c = *s;
        if (c == '-') {
            negative = !negative;
        } else if (c == '.') {
            // The first point places it; a later one is skipped ("12.5.3" is 12.53).
            if (!seenPoint && significant > 0) before = significant;
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (significant == 0 && c == '0') {
                if (seenPoint) --before;
            } else {
                if (significant < 15) digits[significant] = c - '0';
                ++significant;
            }
        }
    }
    long long exponent = 0;
    bool exponentNegative = false;
    if (s != end) {
        for (++s; s != end; ++s) {
            if (*s == '-') {
                exponentNegative = true;
            } else if (*s >= '0' && *s <= '9') {
                exponent = exponent * 10 + (*s - '0');
                if (exponent > 100000) exponent = 100000; // far beyond the range either way
            }
        }
    }
    if (significant == 0) {
        std::memset(cell->b, 0, 9);
        return cell;
    }
    if (!seenPoint) before = significant;
    const long long e = (exponentNegative ? -exponent : exponent) + before - 1;
    if (e > 99) return MakeErrorValue(kErrMath, cell);
    if (e < -99) {
        std::memset(cell->b, 0, 9);
        return cell;
    }
    const int signCode = e >= 0 ? (negative ? 6 : 1) : (negative ? 5 : 0);
    const int field = static_cast<int>(e >= 0 ? e : 100 + e);
    cell->b[0] = static_cast<std::uint8_t>(signCode << 4 | field / 10);
    cell->b[1] = static_cast<std::uint8_t>((field % 10) << 4 | digits[0]);
    for (int i = 0; i < 7; ++i) cell->b[2 + i] = static_cast<std::uint8_t>(digits[1 + 2 * i] << 4 | digits[2 + 2 * i]);
    return cell;
}

} // namespace

oneside_bcd* TextToValue(const char* text, oneside_bcd* cell)
{
    return SpanToValue(text, text + std::strlen(text), cell, 0);
}

oneside_bcd* TextToFraction(const char* text, oneside_bcd* cell)
{
    return SpanToFraction(text, text + std::strlen(text), cell, 1);
}

void FractionTextParts(const char* text, FractionParts* parts)
{
    SpanFractionParts(text, text + std::strlen(text), parts, 1);
}

// ---------------------------------------------------------------- integers

oneside_bcd* IntToValue(std::int16_t n, oneside_bcd* cell)
{
    BcdUnpacked w;
    KernelFromInt16(n, &w);
    return PackReal(&w, cell);
}

oneside_bcd* LongToValue(std::int32_t n, oneside_bcd* cell)
{
    BcdUnpacked w;
    KernelFromInt32(n, &w);
    return PackReal(&w, cell);
}

namespace {
template <typename Int>
Int ValueToInteger(const oneside_bcd* cell, std::uint16_t (*convert)(const BcdUnpacked*, Int*),
                   BcdUnpacked* (*maxOf)(BcdUnpacked*), Int lowest, Int highest)
{
    if (ValueErrorCode(cell) != 0) return 0;
    BcdUnpacked w;
    UnpackReal(cell, &w);
    Int out = 0;
    if (convert(&w, &out) == 0) return out;
    if (KernelErrorNumber(&w) != 0) return 0;
    BcdUnpacked bound;
    return KernelCompare(&w, maxOf(&bound)) == kClassPositiveOrGreater ? highest : lowest;
}
} // namespace

std::int16_t ValueToInt(const oneside_bcd* cell)
{
    return ValueToInteger<std::int16_t>(cell, KernelToInt16, KernelInt16Max, -32768, 32767);
}

std::int32_t ValueToLong(const oneside_bcd* cell)
{
    return ValueToInteger<std::int32_t>(cell, KernelToInt32, KernelInt32Max, INT32_MIN, INT32_MAX);
}

// ---------------------------------------------------------------- edit texts

namespace {

constexpr std::uint8_t kEditNegative = 0x87;
constexpr std::uint8_t kEditPlus = 0x89;
constexpr std::uint8_t kEditMinus = 0x99;
constexpr std::uint8_t kEditExponent = 0x0F;
constexpr std::uint8_t kEditSeparator = 0xBB;

// Digit k (1 to 15) of a decimal real cell.
int CellDigit(const oneside_bcd* cell, int k)
{
    const int pos = k + 2; // d1 is nibble 3
    const std::uint8_t byte = cell->b[pos / 2];
    return (pos % 2 == 0) ? (byte >> 4) : (byte & 0x0F);
}

// A decimal real that reads as zero although its bytes are not the zero cell: no first digit (the
// arithmetic reads d1 = 0 as zero, whatever sign, exponent or later digits the cell holds), or a
// negative-exponent sign code with the exponent field 00, which would be 10 to the -100, below the
// smallest magnitude. No producer makes such cells; a damaged file can hold them, and their text is
// that of the zero they stand for, not "-0" or an exponent of three digits.
bool ReadsAsZero(const oneside_bcd* cell)
{
    const int signCode = cell->b[0] >> 4;
    const bool fieldZero = (cell->b[0] & 0x0F) == 0 && (cell->b[1] >> 4) == 0;
    return CellDigit(cell, 1) == 0 || ((signCode == 0 || signCode == 5) && fieldZero);
}

int TextLength(const std::uint8_t* text, int size)
{
    int n = 0;
    while (n < size && text[n] != 0) ++n;
    return n;
}

} // namespace

std::uint8_t* FractionToEditText(const oneside_bcd* cell, std::uint8_t* buffer)
{
    if (ValueErrorCode(cell) != 0 || ValueKind(cell) != 1 || !IsFraction(cell)) return buffer;
    std::memset(buffer, 0, kRealEditTextSize); // an edit text is zero-padded, whoever calls
    int n = 0;
    const int signCode = cell->b[0] >> 4;
    if (signCode == 5 || signCode == 6) buffer[n++] = kEditNegative;
    const int length = (cell->b[1] >> 4) + 1;
    for (int i = 0; i < length && i < 15 && n < kRealEditTextSize; ++i) {
        const int pos = i + 1; // nibble i of the string is nibble pos of bytes 1-8
        const std::uint8_t byte = cell->b[1 + pos / 2];
        const int v = (pos % 2 == 0) ? (byte >> 4) : (byte & 0x0F);
        buffer[n++] = v == 0xA ? kEditSeparator : static_cast<std::uint8_t>('0' + v);
    }
    return buffer;
}

std::uint8_t* RealToEditText(const oneside_bcd* cell, std::uint8_t* buffer)
{
    std::memset(buffer, 0, kRealEditTextSize);
    if (ValueErrorCode(cell) != 0) return buffer;
    if (IsFraction(cell)) return FractionToEditText(cell, buffer);
    if (ReadsAsZero(cell)) {
        buffer[0] = '0';
        return buffer;
    }
    int n = 0;
    const int signCode = cell->b[0] >> 4;
    if (signCode == 5 || signCode == 6) buffer[n++] = kEditNegative;
    const int e = RealExponent(cell);
    int last = 1; // position of the last non-zero digit (1 for zero)
    for (int k = 1; k <= 15; ++k)
        if (CellDigit(cell, k) != 0) last = k;
    const auto digit = [cell](int k) { return static_cast<std::uint8_t>('0' + CellDigit(cell, k)); };
    if (e >= -2 && e < 0) {
        buffer[n++] = '0';
        buffer[n++] = '.';
        for (int i = 0; i < -e - 1; ++i) buffer[n++] = '0';
        for (int k = 1; k <= last; ++k) buffer[n++] = digit(k);
    } else if (e >= 0 && e < 10) {
        for (int k = 1;; ++k) {
            buffer[n++] = digit(k);
            if (k >= last && k >= e + 1) break;
            if (k == e + 1) buffer[n++] = '.';
        }
    } else {
        buffer[n++] = digit(1);
        buffer[n++] = '.';
        for (int k = 2; k <= last; ++k) buffer[n++] = digit(k);
        buffer[n++] = kEditExponent;
        buffer[n++] = e < 0 ? kEditNegative : kEditPlus;
        const int magnitude = e < 0 ? -e : e;
        buffer[n++] = static_cast<std::uint8_t>('0' + magnitude / 10);
        buffer[n++] = static_cast<std::uint8_t>('0' + magnitude % 10);
    }
    return buffer;
}

std::uint8_t* ValueToEditText(const complex_bcd* value, std::uint8_t* buffer)
{
    std::memset(buffer, 0, kValueEditTextSize);
    if (ValueErrorCode(value) != 0) return buffer;
    if (ValueIsComplex(value) != 1) {
        RealToEditText(&value->re, buffer);
        return buffer;
    }
    int n = 0;
    const auto append = [&](const std::uint8_t* text, int length) {
        for (int i = 0; i < length && n < kValueEditTextSize; ++i) buffer[n++] = text[i];
    };
    std::uint8_t part[kRealEditTextSize];
    const auto appendNumber = [&](const oneside_bcd* number) {
        RealToEditText(number, part);
        append(part, TextLength(part, kRealEditTextSize));
    };
    oneside_bcd re = value->re, zero{}, one{}, magnitude{};
    re.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
    RealZero(&zero);
    RealOne(&one);
    const bool realWritten = RealIsEqual(&re, &zero) != 1;
    if (realWritten) appendNumber(&re);
    if (RealIsLess(&value->im, &zero) == 1) {
        append(&kEditMinus, 1);
    } else if (realWritten) {
        append(&kEditPlus, 1);
    }
    RealAbs(&value->im, &magnitude);
    if (RealIsEqual(&magnitude, &one) != 1) appendNumber(&magnitude);
    const std::uint8_t unit[2] = {0x7F, 0x50};
    append(unit, 2);
    return buffer;
}
