// Number display pieces: cells taken apart, digits and exponents as text,
// rounding for the Display setting, the shown exponents and the part texts
// of Norm, Fix, Sci and Eng, and the rectangular and polar joins.
#include "calcsys/shell/NumberDisplay.h"

#include <cstring>

#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/shell/NumberTextSink.h"

namespace {

// A cell holds 15 mantissa nibbles, but at most ten digits are shown; the rest serve rounding.
constexpr int kDigits = 15;
constexpr int kShownDigits = 10;
constexpr int kMaxFractionPositions = 10;
constexpr unsigned kImaginaryUnit = 0x7F50;
constexpr unsigned kAngleMark = 0x7F54;

// Eng symbols by the shown exponent -15, -12, ..., 18.
constexpr unsigned kEngSymbols[] = {0x01, 'p', 0x03, 0xE64B, 'm', ' ', 'k', 0x07, 0x08, 0x09, 0x0A, 0x0B};
constexpr int kEngLowest = -15;
constexpr int kEngHighest = 18;

// The high nibble of byte 1 belongs to the exponent, so the mantissa starts at its low nibble and
// then runs high before low: position 1 is the high nibble of byte 2, position 2 its low nibble,
// and position 14 the low nibble of byte 8.
int Nibble(const oneside_bcd* c, int i) // i-th mantissa nibble, 0 = low nibble of byte 1
{
    const std::uint8_t b = c->b[1 + (i + 1) / 2];
    return (i % 2 == 0) ? (b & 0x0F) : (b >> 4);
}

void SetNibble(oneside_bcd* c, int i, int v)
{
    std::uint8_t& b = c->b[1 + (i + 1) / 2];
    b = (i % 2 == 0) ? static_cast<std::uint8_t>((b & 0xF0) | v) : static_cast<std::uint8_t>((b & 0x0F) | (v << 4));
}

// With n of 0 the answer is true, which is how DigitsToText comes to write "0" when no digits are
// asked for.
bool AllZero(const std::uint8_t* digits, int n)
{
    for (int i = 0; i < n && i < kDigits; ++i)
        if (digits[i] != 0) return false;
    return true;
}

int DigitAt(const DecomposedNumber* d, int i) { return i < kDigits ? d->digits[i] : 0; }

void PutDigit(NumberTextSink& s, int d) { s.Put(static_cast<unsigned char>('0' + d)); }

void PutCode(NumberTextSink& s, unsigned code)
{
    if (code > 0xFF) s.PutTwoByte(code);
    else s.Put(static_cast<unsigned char>(code));
}

// The kept count plus one for a part of exponent e.
int KeptPlusOne(RoundKind kind, int n, int e)
{
    // Fix counts the integer digits too: 123.456 has e = 2, so n = 3 gives 7, meaning six kept
    // digits. The cap of 11 keeps ten, and so does Sci with n = 0. For small numbers the Fix
    // result can drop to zero or below, which RoundValuePart handles.
    switch (kind) {
    case ROUND_FIX: return e + n + 2 < 11 ? e + n + 2 : 11;
    case ROUND_SCI: return n == 0 ? 11 : n + 1;
    default: return 11;
    }
}

int ReadWord(int index)
{
    const std::uint8_t* p = SetupByteAddress(index);
    // The cast through int16 brings back the sign of a negative exponent: bytes FF FD read as -3.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] << 8 | p[1]));
}

void WriteWord(int index, int value)
{
    std::uint8_t* p = SetupByteAddress(index);
    const auto w = static_cast<std::uint16_t>(value);
    p[0] = static_cast<std::uint8_t>(w >> 8);
    p[1] = static_cast<std::uint8_t>(w & 0xFF);
}

// A part's digits shown with exponent d taken out, m digits (Norm's rule
// when m is 0): the mantissa of the exponent forms.
int Mantissa(NumberTextSink& s, const DecomposedNumber* part, int d, int mode, int m)
{
    const int e = part->exponent;
    // When D is above the part's exponent, the leading zeros use up places. With e = 3 and D = 6
    // only seven digits remain, shown as 0.00 followed by those seven.
    if (m == 0) m = d <= e ? kShownDigits : kShownDigits - (d - e);
    DecomposedNumber shifted = *part;
    shifted.exponent = e - d;
    char text[kNumberTextBufferSize];
    const int sign = DigitsToText(text, &shifted, m, mode);
    s.Put(text);
    return sign;
}

void PutExponent(NumberTextSink& s, int e, int plus, int oneDigit)
{
    char text[8];
    ExponentText(text, e, plus, oneDigit);
    s.Put(text);
}

int FractionText(NumberTextSink& s, const DecomposedNumber* part)
{
    for (int i = 0; i < part->count && i < kDigits; ++i) {
        if (part->digits[i] == 10) s.Put(CH_FRACTION);
        else PutDigit(s, part->digits[i]);
    }
    return part->sign;
}

// The line break of the joins, then the second text.
void BreakAndPut(NumberTextSink& s, const char* first, const char* second, int width)
{
    // Both texts are counted in characters, not bytes, so the two-byte unit or angle mark adds
    // one. With JOIN_NO_BREAK neither condition holds.
    const bool brk = width == JOIN_ALWAYS_BREAK ||
                     (width == JOIN_BREAK_AT_21 && NumberTextChars(first) + NumberTextChars(second) >= 21);
    if (brk) s.Put(CH_LINE_BREAK);
    s.Put(second);
}

} // namespace

// ---- taking apart and digit texts

int DecomposeValue(DecomposedNumber* out, const oneside_bcd* cell)
{
    std::memset(out, 0, sizeof *out);
    // Codes 5 and 6 are negative; codes 1 and 6 carry an exponent of zero or more, 0 and 5 a
    // negative one. Masking with 7 drops the complex flag.
    const int code = (cell->b[0] >> 4) & 7;
    // A low nibble of 0x0A, which cannot be a decimal tens digit of the exponent, marks a
    // fraction.
    if ((cell->b[0] & 0x0F) == 0x0A) {
        if (code != 1 && code != 6) return -1;
        // The position count is stored less one: 3, separator, 4 has three positions and stores 2.
        // A stored 15 would mean 16 positions and is refused.
        const int count = (cell->b[1] >> 4) + 1;
        if (count > kDigits) return -1;
        for (int i = 0; i < count; ++i) {
            const int n = Nibble(cell, i);
            if (n > 10) return -1;
            out->digits[i] = static_cast<std::uint8_t>(n);
        }
        out->exponent = kFractionExponent;
        out->sign = code == 6 ? -1 : 1;
        out->count = count;
        return 0;
    }
    if (code != 0 && code != 1 && code != 5 && code != 6) return -1;
    const int tens = cell->b[0] & 0x0F, units = cell->b[1] >> 4;
    if (tens > 9 || units > 9) return -1;
    for (int i = 0; i < kDigits; ++i) {
        const int n = Nibble(cell, i);
        if (n > 9) return -1;
        out->digits[i] = static_cast<std::uint8_t>(n);
    }
    const int field = tens * 10 + units;
    out->sign = (code == 5 || code == 6) ? -1 : 1;
    // A zero cell keeps exponent 0 from the memset; without this return, code 0 with field 0 would
    // come out as -100.
    if (field == 0 && AllZero(out->digits, kDigits)) return 0;
    // Negative exponents are stored with 100 added: field 98 under code 0 means -2, while field 12
    // under code 1 means 12.
    out->exponent = (code == 1 || code == 6) ? field : field - 100;
    return 0;
}

int DigitsToText(char* out, const DecomposedNumber* number, int n, int mode)
{
    NumberTextSink s(out);
    const int e = number->exponent;
    const bool strip = mode == DIGITS_STRIP || mode == DIGITS_STRIP_POINT;
    const bool pointAfterInteger = mode == DIGITS_KEEP_POINT || mode == DIGITS_STRIP_POINT;
    if (n < 0) n = 0;
    // Only the first n digits decide, so a nonzero number whose leading n digits are zero also
    // gives "0" and sign 0. In the keeping modes n = 3 gives "0.00".
    if (AllZero(number->digits, n)) {
        s.Put('0');
        if ((mode == DIGITS_KEEP || mode == DIGITS_KEEP_POINT) && n > 1) {
            s.Put('.');
            for (int i = 1; i < n; ++i) s.Put('0');
        }
        if (mode == DIGITS_KEEP_POINT && n == 1) s.Put('.');
        return 0;
    }
    int last = n; // digits 0 .. last-1 are written
    // The integer part is longer than the digits allowed, so the remaining places are filled with
    // zeros: 12345 with n = 3 becomes 12300.
    if (e >= n) {
        for (int i = 0; i <= e; ++i) PutDigit(s, i < n ? DigitAt(number, i) : 0);
        if (pointAfterInteger) s.Put('.');
        return number->sign;
    }
    // Leading zeros do not count towards n. For 0.00125 the exponent is -3, so two zeros follow
    // the point before the digits; stripping leaves at least one digit.
    if (e < 0) {
        if (strip)
            while (last > 1 && DigitAt(number, last - 1) == 0) --last;
        s.Put('0');
        s.Put('.');
        for (int i = 0; i < -e - 1; ++i) s.Put('0');
        for (int i = 0; i < last; ++i) PutDigit(s, DigitAt(number, i));
        return number->sign;
    }
    // Stripping stops at the units digit, since zeros of the integer part carry value: 1200 has e
    // = 3 and keeps all four digits.
    if (strip)
        while (last > e + 1 && DigitAt(number, last - 1) == 0) --last;
    for (int i = 0; i <= e; ++i) PutDigit(s, DigitAt(number, i));
    if (last > e + 1) {
        s.Put('.');
        for (int i = e + 1; i < last; ++i) PutDigit(s, DigitAt(number, i));
    } else if (pointAfterInteger) {
        s.Put('.');
    }
    return number->sign;
}

int ExponentText(char* out, int e, int forcePlus, int oneDigit)
{
    int n = 0;
    out[n++] = static_cast<char>(CH_EXPONENT);
    if (e < 0) out[n++] = static_cast<char>(CH_NEGATIVE);
    else if (forcePlus) out[n++] = '+';
    // At most two digits are written, so an exponent of 100 or more would lose its hundreds. With
    // oneDigit set, 7 is written as "7" and not "07".
    const int a = (e < 0 ? -e : e) % 100;
    if (!(oneDigit && a < 10)) out[n++] = static_cast<char>('0' + a / 10);
    out[n++] = static_cast<char>('0' + a % 10);
    out[n] = '\0';
    return n;
}

int NumberTextChars(const char* text)
{
    int n = 0;
    for (const char* p = text; *p != '\0'; ++n)
        p += CharBytes(p);
    return n;
}

// ---- rounding

void RoundValuePart(oneside_bcd* part, RoundKind kind, int n)
{
    DecomposedNumber d;
    // Fractions, zeros and cells that cannot be taken apart are left exactly as they are.
    if (DecomposeValue(&d, part) != 0 || d.exponent == kFractionExponent || AllZero(d.digits, kDigits)) return;
    // The complex flag shares byte 0 with the sign and exponent, so it is taken off for the
    // arithmetic and put back on the way out.
    const std::uint8_t flag = part->b[0] & kValueComplexFlag;
    const int e = d.exponent;
    int k = KeptPlusOne(kind, n, e);
    bool cut = false;
    // Norm2 shows small numbers plain with their digits cut to the eleventh
    // place, not rounded, unless an exponent shift is under way.
    if (kind == ROUND_NORM2 && e >= -9 && e <= -3 && (SetupGetByte(SETUP_DISPLAY_FORM) & SHIFT_MASK) == 0) {
        // For e = -3 this keeps nine digits behind two zeros, for e = -9 three digits behind
        // eight: eleven decimal places either way.
        k = e + 13;
        cut = true;
    }
    // The first digit lies too far right to round up into the last place: n = 2 and e = -5 give
    // -1. A k of 1 keeps no digit either, but still goes to the rounding, where a carry can
    // produce one.
    if (kind == ROUND_FIX && k < 1) {
        RealZero(part);
        part->b[0] = flag;
        return;
    }
    oneside_bcd work = *part;
    work.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
    // Outside this range of the rounding place the call is skipped and the digits are only cut
    // below.
    if (!cut && e - k + 1 >= -109 && e - k + 1 <= 99) {
        oneside_bcd rounded{};
        RealRoundDigits(&work, &rounded, k);
        // The work so far was on a copy, so on an error the part keeps its old value.
        if (ValueErrorCode(&rounded) != 0) return;
        work = rounded;
    }
    // A carry can raise the exponent, so the kept count is worked out again: 9.996 in Fix 2 has
    // three kept digits, but as 10.00 it needs four.
    DecomposeValue(&d, &work);
    const int keep = (cut ? k : KeptPlusOne(kind, n, d.exponent)) - 1;
    if (keep <= 0 || AllZero(d.digits, kDigits)) {
        RealZero(&work);
    } else {
        // Everything behind the kept digits is cleared, so no hidden digits stay in the cell.
        for (int i = keep; i < kDigits; ++i) SetNibble(&work, i, 0);
    }
    work.b[0] |= flag;
    *part = work;
}

namespace {
void RoundBoth(complex_bcd* value, RoundKind kind, int n)
{
    RoundValuePart(&value->re, kind, n);
    if (ValueIsComplex(value) == 1) RoundValuePart(&value->im, kind, n);
}
} // namespace

// Here variant 1 means Norm2, whereas in NormPartText and FormatNorm it means Norm1 and 2 means
// Norm2.
int RoundForDisplay(complex_bcd* value, int variant)
{
    RoundBoth(value, variant == 1 ? ROUND_NORM2 : ROUND_NORM1, 0);
    return 1;
}

int RoundForFix(complex_bcd* value, int n)
{
    RoundBoth(value, ROUND_FIX, n);
    return 1;
}

int RoundForSci(complex_bcd* value, int n)
{
    RoundBoth(value, ROUND_SCI, n);
    return 1;
}

// ---- the shown exponents

int GetDisplayExpRe() { return ReadWord(SETUP_DISPLAY_EXP_RE); }
int GetDisplayExpIm() { return ReadWord(SETUP_DISPLAY_EXP_IM); }
void SetDisplayExpRe(int e) { WriteWord(SETUP_DISPLAY_EXP_RE, e); }
void SetDisplayExpIm(int e) { WriteWord(SETUP_DISPLAY_EXP_IM, e); }

namespace {
void SetShown(int which, int d)
{
    if (which == 0) SetDisplayExpRe(d);
    else SetDisplayExpIm(d);
}

int Shown(int which) { return which == 0 ? GetDisplayExpRe() : GetDisplayExpIm(); }

// One press of an active shift moves D by 3 while the mantissa keeps fewer
// than ten integer digits and D stays a two-digit exponent.
int MovedExponent(const DecomposedNumber* part, int d, bool up)
{
    // With no nonzero digit among the first nine there is nothing to move, and D stays.
    if (AllZero(part->digits, 9)) return d;
    const int e = part->exponent;
    // For e = 5, D can go down from 0 to -3, but not on to -6, which would need 11 places; going
    // up it stops at 12, because 15 is ten above e.
    if (!up && d - 3 > -100 && e - (d - 3) < 10) return d - 3;
    if (up && d + 3 < 100 && (d + 3) - e < 10) return d + 3;
    return d;
}
} // namespace

void SetDisplayExponents(const DecomposedNumber* re, const DecomposedNumber* im)
{
    const int f = SetupGetByte(SETUP_DISPLAY_FORM);
    const bool eng = (SetupGetByte(SETUP_DISPLAY) & DISPLAY_ENG) != 0;
    const DecomposedNumber* parts[2] = {re, im};
    // Each call in this state moves D one step on from the stored word, so it must run once per
    // key press.
    if ((f & SHIFT_MASK) == SHIFT_ACTIVE) {
        for (int which = 0; which < 2; ++which)
            if (parts[which] != nullptr) SetShown(which, MovedExponent(parts[which], Shown(which), (f & SHIFT_UP) != 0));
        return;
    }
    if (eng || (f & SHIFT_MASK) == SHIFT_REQUESTED) {
        const bool requestedUp = (f & SHIFT_MASK) == SHIFT_REQUESTED && (f & SHIFT_UP) != 0;
        // The mask 0xAF clears the requested bit and keeps the answer-form nibble and the
        // direction; setting the active bit makes the next call take the branch above.
        int nf = (f & 0xAF) | SHIFT_ACTIVE;
        if (eng) nf |= SHIFT_UP;
        SetupSetByte(SETUP_DISPLAY_FORM, static_cast<std::uint8_t>(nf));
        for (int which = 0; which < 2; ++which) {
            if (parts[which] == nullptr) continue;
            const int e = parts[which]->exponent;
            // The remainder of a negative number is negative in C++, so 3 is added to make D round
            // down: e = -4 gives r = 2 and D = -6, or -3 when the request was upwards.
            const int r = ((e % 3) + 3) % 3;
            int d = e - r;
            if (requestedUp && r != 0) d += 3;
            if (d >= -99 && d <= 99) SetShown(which, d);
        }
        return;
    }
    // With no shift and no Eng, D is simply the part's own exponent. The answer-form nibble and
    // the direction bit are kept.
    SetupSetByte(SETUP_DISPLAY_FORM, static_cast<std::uint8_t>(f & ~SHIFT_MASK));
    for (int which = 0; which < 2; ++which)
        if (parts[which] != nullptr) SetShown(which, parts[which]->exponent);
}

// ---- part texts

int NormPartText(char* out, const DecomposedNumber* part, int variant, int d, int active)
{
    NumberTextSink s(out);
    if (part->exponent == kFractionExponent) return FractionText(s, part);
    // 0.005 has exponent -3, so Norm1 shows it with an exponent and Norm2 shows it plain. An
    // active shift always gives the exponent form, even when D is 0.
    const int low = variant == 2 ? -9 : -2;
    if (!active && d >= low && d < 10) {
        return DigitsToText(out, part, kShownDigits, DIGITS_STRIP);
    }
    const int sign = Mantissa(s, part, d, DIGITS_STRIP, 0);
    PutExponent(s, d, 1, 0);
    return sign;
}

int FixPartText(char* out, const DecomposedNumber* part, int n, int d, int active)
{
    if (part->exponent == kFractionExponent) {
        NumberTextSink s(out);
        return FractionText(s, part);
    }
    if (!active && d >= -100 && d < 10) {
        int count;
        // Integer digits and decimals together, at most ten: D = 1 with n = 2 gives four digits,
        // as in 12.34. For a negative D the zeros after the point use up decimals, so D = -2 with
        // n = 4 leaves three digits, as in 0.0123.
        if (d >= 0) count = n + d + 1 < kShownDigits ? n + d + 1 : kShownDigits;
        else count = n < -d ? n + 1 : n + d + 1;
        return DigitsToText(out, part, count, DIGITS_KEEP_POINT);
    }
    // Too large for plain text, or shifted: Norm's rule takes over, and since its own plain range
    // also ends below 10, the exponent form results.
    return NormPartText(out, part, 1, d, active);
}

int SciPartText(char* out, const DecomposedNumber* part, int n, int d, int active)
{
    NumberTextSink s(out);
    if (part->exponent == kFractionExponent) return FractionText(s, part);
    const int e = part->exponent;
    int m = n == 0 ? kShownDigits : n;
    if (active) {
        // A shift down needs more integer digits than Sci keeps: n = 3, e = 5 and D = 2 raise m to
        // 4. A shift up spends places on leading zeros, so nine digits moved from e = 3 to D = 6
        // shrink to seven.
        if (d < e && m - 1 < e - d) m = e - d + 1;
        if (d > e && d - e + m > kShownDigits) m = kShownDigits - (d - e);
    }
    // Plain Sci keeps trailing zeros to show the chosen precision; a shifted mantissa drops them.
    const int sign = Mantissa(s, part, d, active ? DIGITS_STRIP : DIGITS_KEEP, m);
    PutExponent(s, d, 1, 0);
    return sign;
}

int EngPartText(char* out, const DecomposedNumber* part, int d)
{
    NumberTextSink s(out);
    const int sign = Mantissa(s, part, d, DIGITS_STRIP, 0);
    // The table has one entry for every third exponent, so D = 3 picks index 6, which is 'k'.
    // Other values of D fall back to the exponent text.
    if (d >= kEngLowest && d <= kEngHighest && d % 3 == 0) PutCode(s, kEngSymbols[(d - kEngLowest) / 3]);
    else PutExponent(s, d, 1, 0);
    return sign;
}

// ---- joins

void JoinRectangular(char* out, const char* re, int sr, const char* im, int si, int suppressOne, int width)
{
    char first[kNumberTextBufferSize];
    NumberTextSink head(first);
    if (sr == -1) head.Put(CH_NEGATIVE);
    // A zero real part is left out beside a nonzero imaginary part; when both are zero, its "0" is
    // the whole text.
    if (!(sr == 0 && si != 0)) head.Put(re);
    NumberTextSink s(out);
    s.Put(first);
    if (si == 0) return;
    char second[kNumberTextBufferSize];
    NumberTextSink tail(second);
    if (si == 1) {
        if (sr != 0) tail.Put('+');
    } else {
        // Between two parts the sign is an ordinary minus; with no real part before it, it is the
        // negative mark of a number.
        tail.Put(sr != 0 ? static_cast<unsigned char>('-') : static_cast<unsigned char>(CH_NEGATIVE));
    }
    // A coefficient whose text is exactly "1" is left out, so 2+1i shows as 2+i.
    if (!(suppressOne && std::strcmp(im, "1") == 0)) tail.Put(im);
    tail.PutTwoByte(kImaginaryUnit);
    BreakAndPut(s, first, second, width);
}

void JoinPolar(char* out, const char* r, int sr, const char* theta, int st, int width)
{
    char first[kNumberTextBufferSize];
    NumberTextSink head(first);
    if (sr == -1) head.Put(CH_NEGATIVE);
    head.Put(r);
    NumberTextSink s(out);
    s.Put(first);
    // An angle of zero, or a zero modulus, leaves just the modulus.
    if (sr == 0 || st == 0) return;
    char second[kNumberTextBufferSize];
    NumberTextSink tail(second);
    tail.PutTwoByte(kAngleMark);
    if (st == -1) tail.Put(CH_NEGATIVE);
    tail.Put(theta);
    BreakAndPut(s, first, second, width);
}

// ---- value preparation

bool IsMixedFraction(const DecomposedNumber& d)
{
    if (d.exponent != kFractionExponent) return false;
    int separators = 0;
    for (int i = 0; i < d.count; ++i) separators += d.digits[i] == 10;
    // Two separators divide whole, numerator and denominator; a simple fraction has one.
    return separators == 2;
}

int MakeDecimalForDisplay(complex_bcd* value)
{
    // Anything that is not of kind 1 counts as showable and is passed through unchanged.
    if (ValueKind(value) != 1) return 1;
    oneside_bcd* parts[2] = {&value->re, ValueIsComplex(value) == 1 ? &value->im : nullptr};
    for (oneside_bcd* part : parts) {
        if (part == nullptr || (part->b[0] & 0x0F) != 0x0A) continue;
        const int code = (part->b[0] >> 4) & 7;
        // A cell can hold up to 15 positions, but only ten or fewer are converted.
        if ((code != 1 && code != 6) || (part->b[1] >> 4) + 1 > kMaxFractionPositions) return 0;
        const std::uint8_t flag = part->b[0] & kValueComplexFlag;
        oneside_bcd plain = *part;
        // The conversion works on a copy without the complex flag, and the flag is set again on
        // its result.
        plain.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
        FractionToDecimal(&plain, part);
        part->b[0] |= flag;
    }
    return 1;
}

int ToPolarForm(complex_bcd* value)
{
    if (ValueKind(value) != 1) return 0;
    const bool complex = ValueIsComplex(value) == 1;
    oneside_bcd zero;
    RealZero(&zero);
    // A non-negative real integer is its own modulus with angle 0.
    if (!complex && !IsFraction(&value->re) && IsIntegerValue(&value->re) == 1 && RealIsGreaterEqual(&value->re, &zero)) {
        // The angle cell is filled although no complex flag is set here, because FormatNormPolar
        // reads it regardless of the flag.
        value->im = zero;
        return 1;
    }
    // Both results go into cells of their own, so the value is still intact if either of them is
    // an error.
    complex_bcd modulus{}, angle{};
    ValueAbs(value, &modulus, 2);
    ValueArg(value, &angle, SetupAngleUnit(), 2);
    if (ValueErrorCode(&modulus) != 0 || ValueErrorCode(&angle) != 0) return 0;
    ValueFromComplexPair(&modulus.re, &angle.re, value);
    return ValueErrorCode(value) == 0 ? 1 : 0;
}

namespace {
// The decimal digits of v (0..9 each) appended at text[n]; the new length.
int AppendDecimalDigits(std::uint8_t* text, int n, unsigned long long v)
{
    // Twenty digits are enough for the largest 64-bit value. The loop runs at least once, so 0
    // gives one digit.
    std::uint8_t reversed[20];
    int count = 0;
    do {
        reversed[count++] = static_cast<std::uint8_t>(v % 10);
        v /= 10;
    } while (v != 0);
    while (count > 0) text[n++] = reversed[--count];
    return n;
}

void ImproperPart(oneside_bcd* part)
{
    DecomposedNumber d;
    if (DecomposeValue(&d, part) != 0 || !IsMixedFraction(d)) return;
    // The groups are whole, numerator and denominator. Two of at most 15 positions are separators,
    // so the groups share 13 digits and the product below fits in 64 bits.
    unsigned long long groups[3] = {0, 0, 0};
    int g = 0;
    for (int i = 0; i < d.count; ++i) {
        if (d.digits[i] == 10) ++g;
        else groups[g] = groups[g] * 10 + d.digits[i];
    }
    // The improper text: (whole x denominator + numerator), separator, denominator.
    std::uint8_t text[2 * 20 + 1];
    // For 2 3/4 this is 2 x 4 + 3 = 11, and the text becomes 1, 1, separator, 4, four positions in
    // all.
    int n = AppendDecimalDigits(text, 0, groups[0] * groups[2] + groups[1]);
    text[n++] = 10;
    n = AppendDecimalDigits(text, n, groups[2]);
    // A result that does not fit the cell leaves the part mixed: whole 9 over denominator 9999999
    // needs 8 + 1 + 7 = 16 positions.
    if (n > kDigits) return;
    // The high nibble holds the sign code and the complex flag, both of which outlive the rewrite.
    const std::uint8_t head = part->b[0] & 0xF0;
    std::memset(part->b, 0, 9);
    part->b[0] = static_cast<std::uint8_t>(head | 0x0A);
    part->b[1] = static_cast<std::uint8_t>((n - 1) << 4);
    for (int i = 0; i < n; ++i) SetNibble(part, i, text[i]);
}
} // namespace

void ImproperFraction(complex_bcd* value)
{
    if (ValueKind(value) != 1) return;
    ImproperPart(&value->re);
    if (ValueIsComplex(value) == 1) ImproperPart(&value->im);
}

// ---- whole Norm texts

namespace {
void FormatNormJoined(const complex_bcd* value, int variant, char* out, bool polar)
{
    DecomposedNumber re, im;
    // In the polar form the second cell is always the angle, so it is read even when the value is
    // not flagged complex.
    const bool complex = polar || ValueIsComplex(value) == 1;
    if (DecomposeValue(&re, &value->re) != 0 || (complex && DecomposeValue(&im, &value->im) != 0)) {
        NumberTextSink(out).Put("ERROR");
        return;
    }
    char tr[kNumberTextBufferSize], ti[kNumberTextBufferSize] = "";
    // Each part is shown with its own exponent and no shift, so the exponents stored in the setup
    // play no role. Digits past the tenth are cut, not rounded; any rounding must be done
    // beforehand.
    const int sr = NormPartText(tr, &re, variant, re.exponent, 0);
    const int si = complex ? NormPartText(ti, &im, variant, im.exponent, 0) : 0;
    if (polar) JoinPolar(out, tr, sr, ti, si, JOIN_BREAK_AT_21);
    else JoinRectangular(out, tr, sr, ti, si, 1, JOIN_BREAK_AT_21);
}
} // namespace

void FormatNorm(const complex_bcd* value, int variant, char* out) { FormatNormJoined(value, variant, out, false); }
void FormatNormPolar(const complex_bcd* value, int variant, char* out) { FormatNormJoined(value, variant, out, true); }
