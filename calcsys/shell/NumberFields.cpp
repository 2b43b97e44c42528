// Fixed-width number fields: the part rules (how many digits fit, plain or
// with an exponent) and the formatters that join the parts and pad them.
#include "calcsys/shell/NumberFields.h"

#include <cstring>

#include "calcsys/shell/NumberTextSink.h"

namespace number_fields {
namespace {

// Fits numbers into a fixed count of character positions. A public formatter passes a value
// through JoinedField, which makes it decimal, optionally rounds it, runs a part rule on each part
// and joins the texts; the result is then padded or cut to the field width. Each part rule is a
// table entry that ApplyRule reads to choose plain or exponent form and the digit count. Error
// texts leave without padding. No state is kept between calls, and the caller's value is left
// unchanged.
constexpr int kDigits = 15;

// One field rule: plain range and digit counts by exponent e and neg (1 for
// a negative part); the exponent form's digit count by the exponent text
// length L.
struct FieldRule {
    // ApplyRule asks plain first and calls plainDigits only for an exponent that plain accepted,
    // so the digit formulas need to hold only inside that range.
    bool (*plain)(int e, int neg);
    int (*plainDigits)(int e, int neg);
    bool shortExponent;
    int (*exponentDigits)(int length, int neg);
};

int AtLeastOne(int n) { return n < 1 ? 1 : n; }

// Six positions including a minus sign. 1234.56 has e = 3 and keeps 5 digits, giving 1234.5; at e
// = 5 no point is needed, so 6 digits fit. For 0.0123 the leading zeros cost places, and 5 - 2 = 3
// digits remain. In exponent form the digits, the point, the exponent text and the sign share the
// six, with at least one digit kept.
const FieldRule kRule6 = {
    [](int e, int neg) { return e >= -2 && e < 6 - neg; },
    [](int e, int neg) { return e == 5 - neg ? 6 - neg : (e >= 0 ? 5 - neg : 5 + e - neg); },
    true,
    [](int length, int neg) { return AtLeastOne(5 - length - neg); },
};
// The same widths as kRule6 for a positive part, but neg is ignored: a minus sign takes no digit
// away.
const FieldRule kRule5 = {
    [](int e, int) { return e >= -2 && e < 6; },
    [](int e, int) { return e == 5 ? 6 : (e >= 0 ? 5 : 5 + e); },
    true,
    [](int length, int) { return AtLeastOne(5 - length); },
};
// Ten digits at most in plain form. The widest case is a negative part with e = -2: sign, "0.0"
// and 9 digits make 13. The exponent form uses the same 13, with one position for the point.
const FieldRule kRule13 = {
    [](int e, int) { return e >= -2 && e < 10; },
    [](int e, int) { return e >= 0 ? 10 : 11 + e; },
    true,
    [](int length, int neg) { return 12 - length - neg; },
};
// Nine digits and a point fill ten positions, less one digit for a minus sign. The exponent form
// keeps 5 digits and a point, which leaves four positions for the longer exponent text.
const FieldRule kRule10 = {
    [](int e, int neg) { return e >= -2 && e < 6 - neg; },
    [](int e, int neg) { return e >= 0 ? 9 - neg : 9 + e - neg; },
    false,
    [](int, int neg) { return 5 - neg; },
};
// Digit counts ignore the sign, but the plain range still narrows for a negative part: -123456
// goes to exponent form while 123456 stays plain.
const FieldRule kRule9 = {
    [](int e, int neg) { return e >= -2 && e < 6 - neg; },
    [](int e, int) { return e >= 0 ? 9 : 9 + e; },
    false,
    [](int, int) { return 5; },
};

// Digits after the count are cleared (cut, not rounded).
void CutDigits(DecomposedNumber* d, int count)
{
    for (int i = count < 0 ? 0 : count; i < kDigits; ++i) d->digits[i] = 0;
}

int ApplyRule(const FieldRule& rule, char* out, const oneside_bcd* part, int* sign)
{
    DecomposedNumber d;
    *sign = 0;
    if (DecomposeValue(&d, part) != 0) {
        NumberTextSink(out).Put(kErrorText);
        return -1;
    }
    bool any = false;
    for (int i = 0; i < kDigits; ++i) any = any || d.digits[i] != 0;
    // A zero part never counts as negative, so it does not give up a position for a sign that is
    // not shown.
    const int neg = d.sign < 0 && any ? 1 : 0;
    const int e = d.exponent;
    if (rule.plain(e, neg)) {
        const int count = rule.plainDigits(e, neg);
        CutDigits(&d, count);
        *sign = DigitsToText(out, &d, count, DIGITS_STRIP);
        return 0;
    }
    char exponent[8];
    const int length = ExponentText(exponent, e, rule.shortExponent ? 0 : 1, rule.shortExponent ? 1 : 0);
    const int count = rule.exponentDigits(length, neg);
    CutDigits(&d, count);
    // With the exponent set to 0 the point falls after the first digit; the true exponent is
    // already in its own text.
    d.exponent = 0;
    char digits[kNumberTextBufferSize];
    *sign = DigitsToText(digits, &d, count, DIGITS_STRIP);
    NumberTextSink s(out);
    s.Put(digits);
    s.Put(exponent);
    return 1;
}

using PartRule = int (*)(char*, const oneside_bcd*, int*);

// Decimal parts, rounding, both parts by their rules, and the join: false
// (out holds "ERROR") when a part cannot be shown.
bool JoinedField(complex_bcd v, bool round, PartRule reRule, PartRule imRule, bool polar, char* out)
{
    // v is a copy, so the conversion and rounding do not reach the caller's value.
    if (MakeDecimalForDisplay(&v) == 0) {
        NumberTextSink(out).Put(kErrorText);
        return false;
    }
    // Rounding must come before the rules look at the exponent: 999999.9999999 rounds to 1000000,
    // whose exponent 6 no longer fits the plain range of six positions.
    if (round) RoundForDisplay(&v, 0);
    const bool complex = ValueIsComplex(&v) == 1;
    char tr[kNumberTextBufferSize], ti[kNumberTextBufferSize] = "";
    int sr = 0, si = 0;
    if (ValueKind(&v) != 1 || reRule(tr, &v.re, &sr) < 0 || (complex && imRule(ti, &v.im, &si) < 0)) {
        NumberTextSink(out).Put(kErrorText);
        return false;
    }
    if (polar) JoinPolar(out, tr, sr, ti, complex ? si : 0, JOIN_NO_BREAK);
    else JoinRectangular(out, tr, sr, ti, complex ? si : 0, 1, JOIN_NO_BREAK);
    return true;
}

// A text of more than 6 characters keeps 5 and '>'.
void CutToSix(char* text)
{
    if (NumberTextChars(text) <= 6) return;
    char* p = text;
    // Steps by whole characters, so a two-byte character is never split. More than six characters
    // are present, so there is room for the mark and the terminator.
    for (int n = 0; n < 5; ++n) p += CharBytes(p);
    p[0] = '>';
    p[1] = '\0';
}

void Six(const complex_bcd* value, bool polar, char* out)
{
    char text[kNumberTextBufferSize];
    if (!JoinedField(*value, true, FieldPart6, FieldPart6, polar, text)) {
        NumberTextSink(out).Put(text);
        return;
    }
    // Cut before padding, because PadLeftToWidth would drop the extra characters without leaving a
    // mark.
    CutToSix(text);
    PadLeftToWidth(out, text, 6);
}

// A joined text longer than 14 is cut by the padding, with no '>' to show it. The rectangular
// caller passes FieldPart5 for the second part; the polar one passes FieldPart6, which keeps a
// position for a negative angle's sign.
void Fourteen(const complex_bcd* value, PartRule imRule, bool polar, char* out)
{
    char text[kNumberTextBufferSize];
    if (!JoinedField(*value, true, FieldPart6, imRule, polar, text)) {
        NumberTextSink(out).Put(text);
        return;
    }
    PadLeftToWidth(out, text, 14);
}

} // namespace
} // namespace number_fields

int FieldPart6(char* out, const oneside_bcd* part, int* sign) { return number_fields::ApplyRule(number_fields::kRule6, out, part, sign); }
int FieldPart5(char* out, const oneside_bcd* part, int* sign) { return number_fields::ApplyRule(number_fields::kRule5, out, part, sign); }
int FieldPart13(char* out, const oneside_bcd* part, int* sign) { return number_fields::ApplyRule(number_fields::kRule13, out, part, sign); }
int FieldPart10(char* out, const oneside_bcd* part, int* sign) { return number_fields::ApplyRule(number_fields::kRule10, out, part, sign); }
int FieldPart9(char* out, const oneside_bcd* part, int* sign) { return number_fields::ApplyRule(number_fields::kRule9, out, part, sign); }

void FormatValue6(const complex_bcd* value, char* out) { number_fields::Six(value, false, out); }

void FormatValue6Polar(const complex_bcd* value, char* out)
{
    complex_bcd v = *value;
    // A value with no polar form falls back to the rectangular field.
    if (ToPolarForm(&v) == 0) {
        FormatValue6(value, out);
        return;
    }
    number_fields::Six(&v, true, out);
}

void FormatReal13(const complex_bcd* value, char* out)
{
    char text[kNumberTextBufferSize];
    // A cell marked complex is refused even when its imaginary part is zero.
    if (ValueIsComplex(value) == 1 || !number_fields::JoinedField(*value, true, FieldPart13, FieldPart13, false, text)) {
        NumberTextSink(out).Put(kErrorText);
        return;
    }
    PadLeftToWidth(out, text, 13);
}

void FormatValue14(const complex_bcd* value, char* out) { number_fields::Fourteen(value, FieldPart5, false, out); }

void FormatValue14Polar(const complex_bcd* value, char* out)
{
    complex_bcd v = *value;
    if (ToPolarForm(&v) == 0) {
        FormatValue14(value, out);
        return;
    }
    number_fields::Fourteen(&v, FieldPart6, true, out);
}

namespace number_fields {
namespace {
// A complex cell may carry a zero imaginary part; only a shown one widens
// the field.
bool HasNonZeroImaginary(const complex_bcd* value)
{
    if (ValueIsComplex(value) != 1) return false;
    DecomposedNumber d;
    // A fraction record is recognised by its exponent mark and counts as non-zero without a look
    // at its digits. A part that cannot be taken apart also counts as non-zero.
    if (DecomposeValue(&d, &value->im) != 0 || d.exponent == kFractionExponent) return true;
    for (int i = 0; i < kDigits; ++i)
        if (d.digits[i] != 0) return true;
    return false;
}
} // namespace
} // namespace number_fields

void FormatValueWide(const complex_bcd* value, char* out)
{
    char text[kNumberTextBufferSize];
    // No rounding here, so digits are only cut: 2/3 has exponent -1, keeps 9 - 1 = 8 digits and
    // shows 0.66666666.
    if (!number_fields::JoinedField(*value, false, FieldPart10, FieldPart9, false, text)) {
        NumberTextSink(out).Put(text);
        return;
    }
    PadRightToWidth(out, text, number_fields::HasNonZeroImaginary(value) ? 14 : 10);
}

namespace number_fields {
namespace {
// Byte length of the first n characters of a text, and their count.
int PrefixBytes(const char* text, int n, int* chars)
{
    int bytes = 0;
    *chars = 0;
    while (text[bytes] != '\0' && *chars < n) {
        bytes += CharBytes(text + bytes);
        ++*chars;
    }
    return bytes;
}
} // namespace
} // namespace number_fields

void PadLeftToWidth(char* out, const char* text, int n)
{
    // Creating the sink empties out at once, so text must not be the same buffer. It also means
    // that n < 1 returns an empty text.
    NumberTextSink s(out);
    if (n < 1) return;
    int chars = 0;
    const int bytes = number_fields::PrefixBytes(text, n, &chars);
    for (int i = chars; i < n; ++i) s.Put(' ');
    for (int i = 0; i < bytes; ++i) s.Put(static_cast<unsigned char>(text[i]));
}

void PadRightToWidth(char* out, const char* text, int n)
{
    // As in PadLeftToWidth, out is emptied before text is read, so the two must be separate
    // buffers.
    NumberTextSink s(out);
    if (n < 1) n = 1;
    int chars = 0;
    const int bytes = number_fields::PrefixBytes(text, n, &chars);
    for (int i = 0; i < bytes; ++i) s.Put(static_cast<unsigned char>(text[i]));
    for (int i = chars; i < n; ++i) s.Put(' ');
}
