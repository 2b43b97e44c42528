// The main entry of the number display: the display state reset, the choice
// of base-n, sexagesimal, polar or rectangular text, and the shared steps
// that round a prepared value and write its part texts and join.
#include <cstring>

#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/NumberTextSink.h"

namespace {

struct Parts {
    DecomposedNumber re;
    DecomposedNumber im; // a zero record for a real value
    bool reOk;
    bool imOk;
};

Parts TakeApart(const complex_bcd* v, bool complex)
{
    Parts p{};
    p.reOk = DecomposeValue(&p.re, &v->re) == 0;
    p.imOk = true;
    if (complex) p.imOk = DecomposeValue(&p.im, &v->im) == 0;
    else std::memset(&p.im, 0, sizeof p.im), p.im.sign = 1;
    return p;
}

void RoundByStyle(complex_bcd* v, int style, bool eng)
{
    const int n = style & DISPLAY_DIGITS_MASK;
    switch (style & DISPLAY_KIND_MASK) {
    case DISPLAY_NORM2: RoundForDisplay(v, eng ? 0 : 1); break;
    case DISPLAY_FIX: RoundForFix(v, n); break;
    case DISPLAY_SCI: RoundForSci(v, n); break;
    default: RoundForDisplay(v, 0); break;
    }
}

void SetNibble(int nibble)
{
    const int f = SetupGetByte(SETUP_DISPLAY_FORM);
    SetupSetByte(SETUP_DISPLAY_FORM, static_cast<std::uint8_t>((f & 0xF0) | nibble));
}

// Eng: both parts with their symbols, zero parts shown, always two lines.
void EngText(const Parts& p, bool complex, char* out)
{
    char tr[kNumberTextBufferSize], ti[kNumberTextBufferSize] = "";
    int sr = EngPartText(tr, &p.re, GetDisplayExpRe());
    if (sr == 0) sr = 1;
    int si = 0;
    if (complex) {
        si = EngPartText(ti, &p.im, GetDisplayExpIm());
        if (si == 0) si = 1;
    }
    JoinRectangular(out, tr, sr, ti, si, 0, JOIN_ALWAYS_BREAK);
}

int PartText(char* out, const DecomposedNumber* part, int style, int d, int active)
{
    const int n = style & DISPLAY_DIGITS_MASK;
    switch (style & DISPLAY_KIND_MASK) {
    case DISPLAY_FIX: return FixPartText(out, part, n, d, active);
    case DISPLAY_SCI: return SciPartText(out, part, n, d, active);
    case DISPLAY_NORM2: return NormPartText(out, part, 2, d, active);
    default: return NormPartText(out, part, 1, d, active);
    }
}

} // namespace

void FormatPreparedValue(const complex_bcd* value, char* out, bool polar, bool complexSource)
{
    const int style = SetupGetByte(SETUP_DISPLAY);
    const bool eng = (style & DISPLAY_ENG) != 0 && !polar;
    complex_bcd v = *value;
    RoundByStyle(&v, style, eng);
    const bool complex = polar || ValueIsComplex(&v) == 1;
    Parts p = TakeApart(&v, complex);
    if (!polar) SetDisplayExponents(p.reOk ? &p.re : nullptr, p.imOk ? &p.im : nullptr);
    else SetupSetByte(SETUP_DISPLAY_FORM, static_cast<std::uint8_t>(SetupGetByte(SETUP_DISPLAY_FORM) & ~SHIFT_MASK));
    if (!p.reOk || !p.imOk) {
        NumberTextSink(out).Put(kErrorText);
        return;
    }
    if (eng) {
        EngText(p, complex, out);
        return;
    }
    // With Frac Result d/c a mixed fraction is first shown improper, unless
    // the fraction key has just chosen the form.
    const int nibble = SetupGetByte(SETUP_DISPLAY_FORM) & FORM_NIBBLE_MASK;
    if (nibble != FORM_IMPROPER && nibble != FORM_AS_STORED && SetupGet(SETUP_FRAC_RESULT) != 1 &&
        (IsMixedFraction(p.re) || (complex && IsMixedFraction(p.im)))) {
        ImproperFraction(&v);
        p = TakeApart(&v, complex);
        SetNibble(FORM_IMPROPER);
    }
    const int active = (SetupGetByte(SETUP_DISPLAY_FORM) & SHIFT_MASK) == SHIFT_ACTIVE;
    const int dRe = active ? GetDisplayExpRe() : p.re.exponent;
    const int dIm = active ? GetDisplayExpIm() : p.im.exponent;
    char tr[kNumberTextBufferSize], ti[kNumberTextBufferSize] = "";
    int sr = PartText(tr, &p.re, style, dRe, active);
    int si = complex ? PartText(ti, &p.im, style, dIm, active) : 0;
    const bool fresh = !active && nibble == 0;
    const int width = fresh ? JOIN_BREAK_AT_21 : JOIN_ALWAYS_BREAK;
    const int kind = style & DISPLAY_KIND_MASK;
    const bool fixOrSci = kind == DISPLAY_FIX || kind == DISPLAY_SCI;
    // Fix and Sci always show both parts of a complex value; in polar form the
    // pair (r, theta) of a real value is no complex value.
    if (fixOrSci && complex && (!polar || complexSource)) {
        if (sr == 0) sr = 1;
        if (si == 0) si = 1;
    } else if (!fresh && complex && sr == 0) {
        sr = 1; // the zero real part is shown as the digit 0
    }
    if (polar) JoinPolar(out, tr, sr, ti, si, width);
    else JoinRectangular(out, tr, sr, ti, si, kind != DISPLAY_SCI, width);
}

void FormatValue(const complex_bcd* value, char* out, int options)
{
    SetupSetByte(SETUP_DISPLAY_FORM, 0);
    SetDisplayExpRe(0);
    SetDisplayExpIm(0);
    if (SetupGet(SETUP_MODE) != 0) {
        FormatBaseN(value, out, options);
        return;
    }
    if (options == FORMAT_SEXAGESIMAL) {
        FormatSexagesimalText(value, out);
        return;
    }
    FormatFromOptions(value, out, options);
}

void FormatFromOptions(const complex_bcd* value, char* out, int options)
{
    complex_bcd v = *value;
    if ((SetupGetByte(SETUP_DISPLAY) & DISPLAY_ENG) != 0 && MakeDecimalForDisplay(&v) == 0) {
        NumberTextSink(out).Put(kErrorText);
        return;
    }
    const bool complexSource = ValueIsComplex(&v) == 1;
    bool polar = options == FORMAT_POLAR || (SetupGet(SETUP_COMPLEX_MODE) == 2 && options != FORMAT_RECTANGULAR);
    if (polar) {
        complex_bcd p = v;
        if (ToPolarForm(&p) == 1) v = p;
        else polar = false;
    }
    FormatPreparedValue(&v, out, polar, complexSource);
}

void FormatValueDefault(const complex_bcd* value, char* out) { FormatValue(value, out, FORMAT_NORMAL); }
