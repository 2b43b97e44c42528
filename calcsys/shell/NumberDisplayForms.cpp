// Other forms of a number: base-n words, degrees-minutes-seconds, and the
// re-display of the last answer by the fraction, decimal and exponent-shift
// keys, which continue from the display state that FormatValue left.
#include <cstring>
#include <initializer_list>

#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/BaseNWords.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/NumberTextSink.h"

namespace {

// Turns one value into text in forms the plain display does not give: fixed-width radix words,
// degree-minute-second text, and the answer shown again after a key press. The base-n and
// sexagesimal writers build their own texts and leave the display form as it was. The key handlers
// read the form byte in setup memory, choose a conversion, store the new form and pass the value
// to FormatPreparedValue. The order matters, since FormatPreparedValue reads that byte to decide
// how a fraction is written. The caller's value is never changed; conversions work on copies.
constexpr char kMaErrorText[] = "MaERROR";
constexpr int kModeBinary = 1;
constexpr int kModeOctal = 7;
constexpr int kModeDecimal = 9;
constexpr int kModeHex = 15;
constexpr unsigned kMinuteMark = 0xE596;
constexpr unsigned kSecondMark = 0xE598;
constexpr int kSexagesimalLimitExponent = 7; // parts of 1E7 or more keep their normal text

// A radix named in the options wins over the Mode setting; other options fall back to Mode.
int ModeOfOptions(int options)
{
    switch (options) {
    case FORMAT_RADIX_DECIMAL: return kModeDecimal;
    case FORMAT_RADIX_HEX: return kModeHex;
    case FORMAT_RADIX_BINARY: return kModeBinary;
    case FORMAT_RADIX_OCTAL: return kModeOctal;
    default: return SetupGet(SETUP_MODE);
    }
}

// Radix digits from the top of a word of `bits` bits, `width` bits a digit.
void PutWordDigits(NumberTextSink& s, const BitArray& bits, int digits, int width)
{
    // Leading zeros are written too, so a word has the same length for every value. Eleven octal
    // digits span 33 bit positions, and positions at or above kMaxWordBits read as 0. Digits 10 to
    // 15 become the codes 0x1A to 0x1F, not ASCII letters.
    for (int i = digits - 1; i >= 0; --i) {
        int d = 0;
        for (int b = width - 1; b >= 0; --b) {
            const int index = i * width + b;
            d = d << 1 | (index < kMaxWordBits && bits.bit[index] != 0 ? 1 : 0);
        }
        s.Put(static_cast<unsigned char>(d < 10 ? '0' + d : 0x1A + (d - 10)));
    }
}

// ---- sexagesimal

oneside_bcd Sixty()
{
    oneside_bcd c;
    RealZero(&c);
    // The first three nibbles, 101, are the exponent 1 plus 100; the fourth is the leading digit
    // 6.
    c.b[0] = 0x10; // 6E1
    c.b[1] = 0x16;
    return c;
}

oneside_bcd HalfHundredth()
{
    oneside_bcd c;
    RealZero(&c);
    c.b[0] = 0x09; // 5E-3: sign code 0, exponent field 97
    c.b[1] = 0x75;
    return c;
}

// |x| >= 60: x moves towards zero by 60 and `carry` by one in x's direction.
void Carry60(oneside_bcd* x, oneside_bcd* carry)
{
    // One step is enough here, because the callers pass seconds or minutes that rounding or a
    // carry has lifted just past 60. For example 59.996 + 0.005 = 60.001 becomes 0.001 with a
    // carry of 1, and -60.001 becomes -0.001 with a carry of -1.
    const oneside_bcd sixty = Sixty();
    oneside_bcd magnitude{}, one{};
    RealAbs(x, &magnitude);
    if (RealIsLess(&magnitude, &sixty) == 1) return;
    RealOne(&one);
    if (RealIsNegative(x)) {
        RealAdd(x, &sixty, x);
        RealSubtract(carry, &one, carry);
    } else {
        RealSubtract(x, &sixty, x);
        RealAdd(carry, &one, carry);
    }
}

void PutWholeDigits(NumberTextSink& s, const DecomposedNumber& d)
{
    char text[kNumberTextBufferSize];
    // The exponent is that of the first digit, so exponent + 1 digits reach the units place: 123
    // has exponent 2 and gives three digits.
    DigitsToText(text, &d, d.exponent + 1, DIGITS_STRIP);
    s.Put(text);
}

// Degrees, minutes and seconds of one part below 1E7; returns its sign.
int SexagesimalPart(const oneside_bcd* x, char* out)
{
    oneside_bcd deg{}, fraction{}, minutesRaw{}, minutes{}, seconds{};
    const oneside_bcd sixty = Sixty();
    const oneside_bcd half = HalfHundredth();
    RealInt(x, &deg);
    RealFrac(x, &fraction);
    RealMultiply(&fraction, &sixty, &minutesRaw);
    RealInt(&minutesRaw, &minutes);
    RealFrac(&minutesRaw, &seconds);
    RealMultiply(&seconds, &sixty, &seconds);
    if (RealIsNegative(x)) RealSubtract(&seconds, &half, &seconds);
    else RealAdd(&seconds, &half, &seconds);
    // Seconds must carry before minutes, since the first carry can itself bring the minutes to 60.
    Carry60(&seconds, &minutes);
    Carry60(&minutes, &deg);
    int sign = 0;
    // The first non-zero part gives the sign, because -0.5 has zero degrees and shows its sign
    // only in the minutes. A zero input returns 1, as its seconds are already 0.005.
    for (const oneside_bcd* part : {&deg, &minutes, &seconds}) {
        if (real_cell::IsZero(*part)) continue;
        sign = RealIsNegative(part) ? -1 : 1;
        break;
    }
    RealAbs(&deg, &deg);
    RealAbs(&minutes, &minutes);
    RealAbs(&seconds, &seconds);
    DecomposedNumber d, m, sec;
    DecomposeValue(&d, &deg);
    DecomposeValue(&m, &minutes);
    DecomposeValue(&sec, &seconds);
    NumberTextSink s(out);
    PutWholeDigits(s, d);
    s.Put(CH_DEGREE);
    // An exponent below 1 means a value under 10, which gets a leading zero to fill two digits;
    // the seconds follow the same rule.
    if (m.exponent < 1) s.Put('0');
    PutWholeDigits(s, m);
    s.PutTwoByte(kMinuteMark);
    const int degreeDigits = d.exponent + 1;
    // Long degrees leave less room for seconds: up to 4 degree digits allow two places, 5 allow
    // one, and more allow none.
    const int places = degreeDigits <= 4 ? 2 : (degreeDigits == 5 ? 1 : 0);
    if (sec.exponent < 1) s.Put('0');
    char text[kNumberTextBufferSize];
    const int shown = sec.exponent + 1 + places; // the digits down to the last place, cut
    // Seconds of 0.005 have exponent -3, so shown is -3 + 1 + 2 = 0 and no digit remains above the
    // cut.
    if (shown <= 0) std::strcpy(text, "0");
    else DigitsToText(text, &sec, shown, DIGITS_STRIP);
    s.Put(text);
    s.PutTwoByte(kSecondMark);
    return sign;
}

// The normal text of a part of 1E7 or more: the part shown alone as a real
// value; the display state is left as it was.
int NormalPartText(const oneside_bcd* x, char* out)
{
    std::uint8_t saved[5];
    // FormatPreparedValue updates the form byte and the shown exponents, so the five bytes
    // starting at the form byte are saved first and put back afterwards.
    std::memcpy(saved, SetupByteAddress(SETUP_DISPLAY_FORM), sizeof saved);
    complex_bcd v{};
    v.re = *x;
    char text[kNumberTextBufferSize];
    FormatPreparedValue(&v, text, false);
    std::memcpy(SetupByteAddress(SETUP_DISPLAY_FORM), saved, sizeof saved);
    NumberTextSink s(out);
    const bool negative = static_cast<unsigned char>(text[0]) == CH_NEGATIVE;
    s.Put(negative ? text + 1 : text);
    return negative ? -1 : 1;
}

// The complex flag is cleared so that the part stands as a real value, and a fraction becomes
// decimal before its exponent is tested. 9999999 has exponent 6 and is split into degrees;
// 10000000 has exponent 7 and keeps its normal text. Zero is split whatever exponent its record
// holds.
int SexagesimalOrNormal(const oneside_bcd* part, char* out)
{
    oneside_bcd x = *part;
    x.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
    FractionToDecimal(&x, &x);
    DecomposedNumber d;
    DecomposeValue(&d, &x);
    if (d.exponent >= kSexagesimalLimitExponent && !real_cell::IsZero(x)) return NormalPartText(&x, out);
    return SexagesimalPart(&x, out);
}

// One fraction part is enough for a complex value to count as a fraction.
bool HasFraction(const complex_bcd* v)
{
    if (ValueKind(v) != 1) return false;
    if (IsFraction(&v->re)) return true;
    return ValueIsComplex(v) == 1 && IsFraction(&v->im);
}

// Replaces the whole byte, so an exponent shift in progress is dropped along with the old form.
void SetForm(int nibble)
{
    SetupSetByte(SETUP_DISPLAY_FORM, static_cast<std::uint8_t>(SHIFT_UP | nibble));
}

// Eng display re-shows every answer as a decimal.
bool EngDecimal(const complex_bcd* value, char* out)
{
    if ((SetupGetByte(SETUP_DISPLAY) & DISPLAY_ENG) == 0) return false;
    complex_bcd v = *value;
    if (MakeDecimalForDisplay(&v) == 0) {
        NumberTextSink(out).Put(kErrorText);
        return true;
    }
    SetForm(FORM_DECIMAL);
    FormatPreparedValue(&v, out, false);
    return true;
}

void ShowAs(const complex_bcd* v, int nibble, char* out)
{
    // The form has to be stored first: FormatPreparedValue leaves a mixed fraction alone only when
    // it finds FORM_IMPROPER or FORM_AS_STORED.
    SetForm(nibble);
    FormatPreparedValue(v, out, false);
}

} // namespace

void FormatBaseN(const complex_bcd* value, char* out, int options)
{
    NumberTextSink s(out);
    const int mode = ModeOfOptions(options);
    BitArray bits;
    // The conversion to bits also serves decimal mode, where the bits go unused but a value that
    // fails the conversion is still refused.
    if (ValueKind(value) != 1 || ValueIsComplex(value) == 1 || RealToBits(&value->re, &bits, mode) == 0) {
        s.Put(kMaErrorText);
        return;
    }
    switch (mode) {
    case kModeBinary: PutWordDigits(s, bits, 16, 1); return;
    case kModeOctal: PutWordDigits(s, bits, 11, 3); return;
    case kModeHex: PutWordDigits(s, bits, 8, 4); return;
    default: break;
    }
    DecomposedNumber d;
    if (DecomposeValue(&d, &value->re) != 0) {
        s.Put(kMaErrorText);
        return;
    }
    char text[kNumberTextBufferSize];
    if (DigitsToText(text, &d, 10, DIGITS_STRIP) < 0) s.Put(CH_NEGATIVE);
    s.Put(text);
}

void FormatSexagesimalText(const complex_bcd* value, char* out)
{
    DecomposedNumber unused;
    const bool complex = ValueIsComplex(value) == 1;
    // Both parts are checked before any text is built, so a bad imaginary part cannot leave half a
    // result.
    if (ValueKind(value) != 1 || DecomposeValue(&unused, &value->re) != 0 ||
        (complex && DecomposeValue(&unused, &value->im) != 0)) {
        NumberTextSink(out).Put(kErrorText);
        return;
    }
    char tr[kNumberTextBufferSize], ti[kNumberTextBufferSize] = "";
    const int sr = SexagesimalOrNormal(&value->re, tr);
    const int si = complex ? SexagesimalOrNormal(&value->im, ti) : 0;
    JoinRectangular(out, tr, sr, ti, si, 0, JOIN_ALWAYS_BREAK);
}

void FormatValueSexagesimal(const complex_bcd* value, char* out) { FormatValue(value, out, FORMAT_SEXAGESIMAL); }

void FormatValueAsDecimal(const complex_bcd* value, char* out)
{
    if (EngDecimal(value, out)) return;
    // Read before ShowAs overwrites it. An answer of 1/2 is shown as 0.5 and leaves FORM_DECIMAL,
    // so the next press takes the first branch and looks for a fraction again.
    const int nibble = SetupGetByte(SETUP_DISPLAY_FORM) & FORM_NIBBLE_MASK;
    complex_bcd other{};
    if (nibble == FORM_DECIMAL) {
        ValueToFraction(value, &other);
        if (HasFraction(&other)) ShowAs(&other, FORM_MADE_FRACTION, out);
        else ShowAs(value, FORM_DECIMAL, out);
        return;
    }
    if (HasFraction(value)) {
        ValueToDecimal(value, &other);
        ShowAs(&other, FORM_DECIMAL, out);
        return;
    }
    // Outside the decimal form, a complex answer without fractions is not tried as a fraction and
    // is shown as decimal.
    if (ValueIsComplex(value) != 1) {
        ValueToFraction(value, &other);
        if (HasFraction(&other)) {
            ShowAs(&other, FORM_MADE_FRACTION, out);
            return;
        }
    }
    ShowAs(value, FORM_DECIMAL, out);
}

void FormatValueAsFraction(const complex_bcd* value, char* out)
{
    if (EngDecimal(value, out)) return;
    const int nibble = SetupGetByte(SETUP_DISPLAY_FORM) & FORM_NIBBLE_MASK;
    // With this setting a mixed fraction is already on show, so the first press makes it improper.
    // Otherwise FormatPreparedValue has shown it improper and marked it so, and the first press
    // returns to the stored form. Later presses alternate between the two.
    const bool mixedSetting = SetupGet(SETUP_FRAC_RESULT) == 1;
    complex_bcd v = *value;
    if (HasFraction(&v)) {
        if (nibble == FORM_IMPROPER) {
            ShowAs(&v, FORM_AS_STORED, out);
        } else if (nibble == FORM_AS_STORED || mixedSetting) {
            ImproperFraction(&v);
            ShowAs(&v, FORM_IMPROPER, out);
        } else {
            ShowAs(&v, FORM_AS_STORED, out);
        }
        return;
    }
    ValueToFraction(value, &v);
    if (!HasFraction(&v)) {
        ShowAs(value, FORM_DECIMAL, out);
        return;
    }
    if (mixedSetting) {
        ImproperFraction(&v);
        ShowAs(&v, FORM_IMPROPER, out);
    } else {
        ShowAs(&v, FORM_AS_STORED, out);
    }
}

void FormatValueExpShift(const complex_bcd* value, char* out, int direction)
{
    int f = SetupGetByte(SETUP_DISPLAY_FORM);
    f = direction != 0 ? (f | SHIFT_UP) : (f & ~SHIFT_UP);
    // A shift already active stays active and only its direction changes; otherwise one is
    // requested. The form nibble is kept. The byte is stored before the decimal conversion, so it
    // stays changed even when the error text is written.
    if ((f & SHIFT_MASK) != SHIFT_ACTIVE) f = (f & ~SHIFT_MASK) | SHIFT_REQUESTED;
    SetupSetByte(SETUP_DISPLAY_FORM, static_cast<std::uint8_t>(f));
    complex_bcd v = *value;
    if (MakeDecimalForDisplay(&v) == 0) {
        NumberTextSink(out).Put(kErrorText);
        return;
    }
    FormatPreparedValue(&v, out, false);
}
