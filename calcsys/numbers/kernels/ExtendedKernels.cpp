// Extended working-format kernels and the complex kernels built on them.
#include "calcsys/numbers/kernels/ExtendedKernels.h"

#include <algorithm>
#include <utility>

#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/kernels/FunctionSupport.h"
#include "calcsys/numbers/kernels/KernelFrame.h"
#include "calcsys/numbers/kernels/RealKernels.h"
#include "calcsys/numbers/kernels/RegisterSteps.h"

using function_support::kExtMinusOne;
using function_support::kExtOne;
using function_support::kExtTwo;
using function_support::Negate;
using kernel_frame::Narrow;
using kernel_frame::Round15;
using kernel_frame::Widen;

namespace {

bool IsExtError(const BcdExtended* x)
{
    return CallRomRoutine(kRomKindExt, x) == kClassError;
}

std::uint16_t ExtErrorNumber(const BcdExtended* x)
{
    return CallRomRoutine(kRomErrorNumberExt, x);
}

// The frame of the binary operations: an error a answers its number, an error
// b is copied over a (its fourteen bytes) and answers its number.
std::uint16_t ExtBinary(BcdExtended* a, const BcdExtended* b, std::uint32_t entry)
{
    if (IsExtError(a)) return ExtErrorNumber(a);
    if (IsExtError(b)) {
        *a = *b;
        return ExtErrorNumber(b);
    }
    CallRomRoutine(entry, a, b);
    return 0;
}

bool IsZeroWord(const BcdUnpacked& w)
{
    return ExponentWord(w) == 0;
}

bool IsError(const BcdUnpacked& w)
{
    return KernelKind(&w) == kClassError;
}

// Rounded to fifteen digits and narrowed into a working form.
void RoundInto(BcdExtended* x, BcdUnpacked* out)
{
    Round15(x);
    Narrow(x, out);
}

BcdExtended Widened(const BcdUnpacked& w)
{
    BcdExtended x;
    Widen(&w, &x);
    return x;
}

BcdExtended Scaled(BcdExtended x, int n)
{
    ExtScalePow10(&x, static_cast<std::int16_t>(n));
    return x;
}

BcdExtended Product(BcdExtended x, const BcdExtended& y)
{
    ExtMultiply(&x, &y);
    return x;
}

BcdExtended Quotient(BcdExtended x, const BcdExtended& y)
{
    ExtDivide(&x, &y);
    return x;
}

BcdExtended Squared(BcdExtended x)
{
    ExtSquare(&x);
    return x;
}

// (x + y) or (x - y), with the clean operations.
BcdExtended CleanSum(BcdExtended x, BcdExtended y, bool subtract)
{
    if (subtract)
        ExtSubtractClean(&x, &y);
    else
        ExtAddClean(&x, &y);
    return x;
}

} // namespace

std::uint16_t ExtAdd(BcdExtended* a, const BcdExtended* b)
{
    return ExtBinary(a, b, kRomAdd);
}

std::uint16_t ExtAddClean(BcdExtended* a, const BcdExtended* b)
{
    return ExtBinary(a, b, kRomAddClean);
}

std::uint16_t ExtSubtract(BcdExtended* a, BcdExtended* b)
{
    return ExtBinary(a, b, kRomSubtract);
}

std::uint16_t ExtSubtractClean(BcdExtended* a, BcdExtended* b)
{
    return ExtBinary(a, b, kRomSubtractClean);
}

std::uint16_t ExtMultiply(BcdExtended* a, const BcdExtended* b)
{
    return ExtBinary(a, b, kRomMultiply);
}

std::uint16_t ExtDivide(BcdExtended* a, const BcdExtended* b)
{
    return ExtBinary(a, b, kRomDivide);
}

std::uint16_t ExtSqrt(BcdExtended* a)
{
    if (IsExtError(a)) return ExtErrorNumber(a);
    if (CallRomRoutine(kRomSignClassExt, a) == kClassNegativeOrLess) return ExtMakeError(kErrNonReal, a);
    CallRomRoutine(kRomSqrt, a);
    return 0;
}

std::uint16_t ExtSquare(BcdExtended* a)
{
    const BcdExtended copy = *a;
    return ExtMultiply(a, &copy);
}

std::uint16_t ExtScalePow10(BcdExtended* a, std::int16_t n)
{
    if (IsExtError(a)) return ExtErrorNumber(a);
    if (CallRomRoutine(kRomSignClassExt, a) == kClassZeroOrEqual) return 0;
    if (n >= 1999) return ExtMakeError(kErrMath, a);
    if (n <= -1999) {
        *a = BcdExtended{};
        return 0;
    }
    return CallRomRoutine(kRomScalePow10Ext, a, RomArg::Int(n));
}

// ---------------------------------------------------------------- complex kernels

std::uint16_t ComplexImagIsZero(const BcdUnpacked* z)
{
    if (CallRomRoutine(kRomErrorNumber, &z[0]) != 0 || CallRomRoutine(kRomErrorNumber, &z[1]) != 0) return kClassError;
    return CallRomRoutine(kRomComplexZeroTest, &z[1]);
}

std::uint16_t ComplexMultiplyExt(BcdUnpacked* z1, const BcdUnpacked* z2)
{
    if (ComplexImagIsZero(z1) == 1 && ComplexImagIsZero(z2) == 1) return KernelMultiply(&z1[0], &z2[0]);
    const BcdExtended a = Widened(z1[0]), b = Widened(z1[1]), c = Widened(z2[0]), d = Widened(z2[1]);
    BcdExtended ac = Product(a, c), bc = Product(b, c), bd = Product(b, d);
    const BcdExtended ad = Product(a, d);
    std::uint16_t status = ExtSubtractClean(&ac, &bd);
    if (status != 0) {
        Narrow(&ac, &z1[0]);
        Narrow(&bc, &z1[1]);
        return status;
    }
    status = ExtAddClean(&bc, &ad);
    if (status != 0) {
        Narrow(&bc, &z1[0]);
        return status;
    }
    RoundInto(&ac, &z1[0]);
    RoundInto(&bc, &z1[1]);
    return 0;
}

namespace {

// Smith's quotient (a + bi) / (c + di), for quotients that the scaled formula
// cannot give as numbers.
std::uint16_t DivideBySmith(BcdUnpacked* z1, const BcdUnpacked* z2)
{
    const BcdExtended a = Widened(z1[0]), b = Widened(z1[1]), c = Widened(z2[0]), d = Widened(z2[1]);
    BcdUnpacked absC = z2[0], absD = z2[1];
    KernelAbs(&absC);
    KernelAbs(&absD);
    const std::uint16_t order = KernelCompare(&absC, &absD);
    if (order == kClassError) {
        z1[0] = z2[0];
        return KernelErrorNumber(&z2[0]);
    }
    // |c| < |d|: r = c/d, s = b/d, t = a/d; otherwise r = d/c, s = a/c, t = b/c.
    const bool flip = order == kClassNegativeOrLess;
    const BcdExtended& by = flip ? d : c;
    const BcdExtended r = Quotient(flip ? c : d, by), s = Quotient(flip ? b : a, by), t = Quotient(flip ? a : b, by);
    BcdExtended q = kExtOne;
    const BcdExtended r2 = Squared(r);
    ExtAdd(&q, &r2);
    BcdExtended re = Quotient(Product(r, t), q);
    const BcdExtended sq = Quotient(s, q);
    std::uint16_t status = ExtAddClean(&re, &sq);
    if (status != 0) {
        Narrow(&re, &z1[0]);
        return status;
    }
    BcdExtended im = Quotient(t, q), rs = Quotient(Product(r, s), q);
    status = ExtSubtractClean(&im, &rs);
    if (status != 0) {
        Narrow(&im, &z1[0]);
        return status;
    }
    if (flip) Negate(&im);
    RoundInto(&re, &z1[0]);
    RoundInto(&im, &z1[1]);
    return 0;
}

} // namespace

namespace extended_kernels {

using decimal_register::Value;

// A part widened and read as the register steps read it: false for zero.
bool WidenedValue(const BcdUnpacked& w, Value& out)
{
    BcdExtended x;
    RomWiden(&w, &x);
    return decimal_register::Decode(&x, out);
}

// True when every nibble of the register is a decimal digit.
bool AllDecimal(decimal_register::u128 r)
{
    constexpr decimal_register::u128 kOnes = (decimal_register::u128(0x111111111111111ULL) << 36) | 0x111111111ULL;
    return ((r >> 3) & ((r >> 2) | (r >> 1)) & kOnes) == 0;
}

// The modulus of ComplexAbsExt for the ordinary non-zero magnitudes u and v
// (u the larger when uLarger) on the register: each part scaled by 10^-e (e
// the larger one's exponent), squared, the squares added and the root taken,
// every step rounded to fifteen digits where the kernels round it, and the
// root scaled back by 10^e into out. Parts of the cells' range (exponents
// within +-99) with decimal digits only: no step then leaves the register's
// range or meets a zero, and each gives what its kernel reads back. False
// (out untouched) for any other parts: the caller runs the kernels.
bool ModulusSteps(const BcdUnpacked& u, const BcdUnpacked& v, bool uLarger, BcdUnpacked& out)
{
    using decimal_register::AddStep;
    using decimal_register::MultiplyStep;
    using decimal_register::Round15Step;
    using decimal_register::ScaleStep;
    using decimal_register::SqrtStep;
    // Normal parts only: no mark, digit 1 not zero (the kernels take the
    // exponent from the word as it stands) and decimal digits, guards included.
    const auto normal = [](const BcdUnpacked& w) {
        bool decimal = true;
        for (int k = 0; k < 10; ++k) decimal = decimal && (w.b[k] & 0x0F) <= 9 && (w.b[k] >> 4) <= 9;
        return decimal && (w.b[0] >> 4) == 0 && (w.b[0] & 0x0F) != 0;
    };
    if (!normal(u) || !normal(v)) return false;
    Value wu{}, wv{};
    if (!WidenedValue(u, wu) || !WidenedValue(v, wv) || wu.neg || wv.neg) return false;
    if (!AllDecimal(wu.r) || !AllDecimal(wv.r) || (wu.r >> 92) != 0 || (wv.r >> 92) != 0) return false;
    const int eu = wu.mag - 1000, ev = wv.mag - 1000;
    if (eu < -99 || eu > 99 || ev < -99 || ev > 99) return false;
    const int e = uLarger ? eu : ev;
    Value s{}, t{}, sum{}, root{};
    const bool steps = ScaleStep(wu, -e, s) && MultiplyStep(s, s, s) && Round15Step(s, s) &&
                       ScaleStep(wv, -e, t) && MultiplyStep(t, t, t) && Round15Step(t, t) &&
                       AddStep(true, s, true, t, sum) && Round15Step(sum, sum) && SqrtStep(sum, root) &&
                       Round15Step(root, root) && ScaleStep(root, e, root);
    if (!steps || (root.r >> 92) != 0) return false;
    BcdExtended m;
    decimal_register::StoreStep(&m, true, root);
    RomNarrow(&m, &out);
    return true;
}

// x 10^n as ExtScalePow10 scales an unmarked value for the n below (well
// inside +-1999): zero stays zero.
bool ScaledValue(bool nonZero, const Value& v, int n, Value& out)
{
    return nonZero && decimal_register::ScaleStep(v, n, out);
}

// The scaled quotient of ComplexDivideExt for four ordinary non-zero parts on
// the register: each step gives what its packed operation reads back, so re
// and im come out as the packed steps store them, before the classification
// and the rounding. False (re and im unset) where a step gives a mark, which
// the packed operations' error checks see: the caller then runs them.
bool ScaledQuotientSteps(const BcdUnpacked* z1, const BcdUnpacked* z2, int ea, int eb, int ec, int ed, int m,
                         BcdExtended& re, BcdExtended& im)
{
    using decimal_register::AddStep;
    using function_support::IsMarked;
    using decimal_register::MultiplyStep;
    using decimal_register::QuotientValue;
    using decimal_register::StoreStep;
    // Exponents that keep every scale below the packed scaling's limits.
    for (int e : {ea, eb, ec, ed})
        if (e < -400 || e > 400) return false;
    Value wa{}, wb{}, wc{}, wd{};
    bool ok = true;
    const auto scaled = [&](bool nonZero, const Value& v, int n, Value& out) {
        const bool r = ScaledValue(nonZero, v, n, out);
        ok = ok && !(r && IsMarked(out));
        return r;
    };
    const auto product = [&](bool xNonZero, const Value& x, bool yNonZero, const Value& y, Value& out) {
        const bool r = xNonZero && yNonZero && MultiplyStep(x, y, out);
        ok = ok && !(r && IsMarked(out));
        return r;
    };
    // x + y, or x - y with y negated as the packed subtraction negates it.
    const auto cleanSum = [&](bool xNonZero, const Value& x, bool yNonZero, const Value& y, bool subtract, Value& out) {
        const Value second =
            subtract && yNonZero ? Value{y.r, y.mag, !y.neg, decimal_register::EncodeWord(y.mag, !y.neg)} : y;
        const bool r = AddStep(xNonZero, x, yNonZero, second, out, true);
        ok = ok && !(r && IsMarked(out));
        return r;
    };
    Value na{}, nb{}, nc{}, nd{};
    const bool naNonZero = scaled(WidenedValue(z1[0], wa), wa, -ea, na);
    const bool nbNonZero = scaled(WidenedValue(z1[1], wb), wb, -eb, nb);
    const bool ncNonZero = scaled(WidenedValue(z2[0], wc), wc, -ec, nc);
    const bool ndNonZero = scaled(WidenedValue(z2[1], wd), wd, -ed, nd);
    Value c2{}, d2{}, sc{}, sd{}, den{};
    const bool c2NonZero = product(ncNonZero, nc, ncNonZero, nc, c2);
    const bool d2NonZero = product(ndNonZero, nd, ndNonZero, nd, d2);
    const bool scNonZero = scaled(c2NonZero, c2, 2 * (ec - m), sc);
    const bool sdNonZero = scaled(d2NonZero, d2, 2 * (ed - m), sd);
    const bool denNonZero = cleanSum(scNonZero, sc, sdNonZero, sd, false, den);
    // real: a'c' + b'd'; imaginary: b'c' - a'd'; each term x 10^(its exponents - down)
    const auto numerator = [&](int down, bool imaginary, Value& out) {
        Value p{}, q{}, sp{}, sq{};
        bool pNonZero, qNonZero;
        if (imaginary) {
            pNonZero = scaled(product(nbNonZero, nb, ncNonZero, nc, p), p, eb + ec - down, sp);
            qNonZero = scaled(product(naNonZero, na, ndNonZero, nd, q), q, ea + ed - down, sq);
        } else {
            pNonZero = scaled(product(naNonZero, na, ncNonZero, nc, p), p, ea + ec - down, sp);
            qNonZero = scaled(product(nbNonZero, nb, ndNonZero, nd, q), q, eb + ed - down, sq);
        }
        return cleanSum(pNonZero, sp, qNonZero, sq, imaginary, out);
    };
    Value vre{}, vim{}, t{};
    bool reNonZero = numerator(2 * m, false, vre), imNonZero = numerator(2 * m, true, vim);
    // A numerator whose terms fell below the range is formed again scaled by m only.
    if (!reNonZero) reNonZero = scaled(numerator(m, false, t), t, -m, vre);
    if (!imNonZero) imNonZero = scaled(numerator(m, true, t), t, -m, vim);
    Value qre{}, qim{};
    const bool qreNonZero = QuotientValue(reNonZero, vre, denNonZero, den, qre);
    const bool qimNonZero = QuotientValue(imNonZero, vim, denNonZero, den, qim);
    if (!ok || !denNonZero) return false;
    StoreStep(&re, qreNonZero, qre);
    StoreStep(&im, qimNonZero, qim);
    return true;
}

} // namespace extended_kernels

std::uint16_t ComplexDivideExt(BcdUnpacked* z1, const BcdUnpacked* z2)
{
    BcdUnpacked& a = z1[0];
    BcdUnpacked& b = z1[1];
    const BcdUnpacked& c = z2[0];
    const BcdUnpacked& d = z2[1];
    const BcdUnpacked* const parts[] = {&a, &b, &c, &d};
    for (const BcdUnpacked* part : parts) {
        if (IsError(*part)) {
            const std::uint16_t code = KernelErrorNumber(part);
            a = *part;
            return code;
        }
    }
    if (IsZeroWord(b) && IsZeroWord(d)) return KernelDivide(&a, &c);
    if (IsZeroWord(d)) {
        std::uint16_t status = KernelDivide(&a, &c);
        if (status != 0) return status;
        status = KernelDivide(&b, &c);
        if (status != 0) a = b;
        return status;
    }
    if (IsZeroWord(c)) {
        // b/d - (a/d) i
        std::uint16_t status = KernelDivide(&b, &d);
        if (status != 0) {
            a = b;
            return status;
        }
        status = KernelDivide(&a, &d);
        if (status != 0) return status;
        KernelNegate(&a);
        std::swap(a, b);
        return 0;
    }
    for (const BcdUnpacked* part : parts) {
        if (KernelKind(part) != kClassPositiveOrGreater) {
            MakeErrorReal(kErrArgument, &a);
            KernelZero(&b);
            return kErrArgument;
        }
    }
    // Every part brought to an exponent of 0, the products scaled back into
    // range by the larger exponent of the divisor.
    const int ea = KernelExponent(&a), eb = KernelExponent(&b), ec = KernelExponent(&c), ed = KernelExponent(&d);
    const int m = std::max(ec, ed);
    if (!RomStubsInterpreted()) {
        BcdExtended re, im;
        if (extended_kernels::ScaledQuotientSteps(z1, z2, ea, eb, ec, ed, m, re, im)) {
            if (RomKindExt(&re) != kClassPositiveOrGreater || RomKindExt(&im) != kClassPositiveOrGreater)
                return DivideBySmith(z1, z2);
            RoundInto(&re, &a);
            RoundInto(&im, &b);
            return 0;
        }
    }
    const BcdExtended na = Scaled(Widened(a), -ea), nb = Scaled(Widened(b), -eb);
    const BcdExtended nc = Scaled(Widened(c), -ec), nd = Scaled(Widened(d), -ed);
    const BcdExtended den = CleanSum(Scaled(Squared(nc), 2 * (ec - m)), Scaled(Squared(nd), 2 * (ed - m)), false);
    const auto numerator = [&](int down, bool imaginary) {
        // real: a'c' + b'd'; imaginary: b'c' - a'd'; each term x 10^(its exponents - down)
        return imaginary ? CleanSum(Scaled(Product(nb, nc), eb + ec - down), Scaled(Product(na, nd), ea + ed - down), true)
                         : CleanSum(Scaled(Product(na, nc), ea + ec - down), Scaled(Product(nb, nd), eb + ed - down), false);
    };
    BcdExtended re = numerator(2 * m, false), im = numerator(2 * m, true);
    // A numerator whose terms fell below the range is formed again scaled by m only.
    if (re.b[0] == 0) re = Scaled(numerator(m, false), -m);
    if (im.b[0] == 0) im = Scaled(numerator(m, true), -m);
    ExtDivide(&re, &den);
    ExtDivide(&im, &den);
    if (CallRomRoutine(kRomKindExt, &re) != kClassPositiveOrGreater ||
        CallRomRoutine(kRomKindExt, &im) != kClassPositiveOrGreater)
        return DivideBySmith(z1, z2);
    RoundInto(&re, &a);
    RoundInto(&im, &b);
    return 0;
}

std::uint16_t ComplexAbsExt(BcdUnpacked* z)
{
    BcdUnpacked& x = z[0];
    BcdUnpacked& y = z[1];
    if (IsZeroWord(y)) return KernelAbs(&x);
    if (IsError(x)) return KernelErrorNumber(&x);
    if (IsError(y)) {
        x = y;
        return KernelErrorNumber(&y);
    }
    if (IsZeroWord(x)) {
        x = y;
        KernelAbs(&x);
        KernelZero(&y);
        return 0;
    }
    BcdUnpacked u = x, v = y;
    KernelAbs(&u);
    KernelAbs(&v);
    KernelZero(&y);
    if (KernelKind(&u) != kClassPositiveOrGreater || KernelKind(&v) != kClassPositiveOrGreater) {
        MakeErrorReal(kErrArgument, &x);
        return kErrArgument;
    }
    BcdUnpacked compared = u;
    const bool uLarger = KernelCompare(&compared, &v) != kClassNegativeOrLess;
    if (!RomStubsInterpreted() && extended_kernels::ModulusSteps(u, v, uLarger, x)) return 0;
    const int e = KernelExponent(uLarger ? &u : &v);
    // sqrt((u 10^-e)^2 + (v 10^-e)^2) x 10^e
    BcdUnpacked s = u, t = v;
    KernelScalePow10(&s, static_cast<std::int16_t>(-e));
    KernelSquare(&s);
    KernelScalePow10(&t, static_cast<std::int16_t>(-e));
    KernelSquare(&t);
    KernelAdd(&s, &t);
    if (!IsZeroWord(s)) {
        KernelSqrt(&s);
        const std::uint16_t status = KernelScalePow10(&s, static_cast<std::int16_t>(e));
        x = s;
        return status;
    }
    // Both squares fell below the range: L sqrt(1 + (S/L)^2).
    BcdUnpacked big = uLarger ? u : v, q = uLarger ? v : u, root;
    KernelDivide(&q, &big);
    KernelSquare(&q);
    KernelOne(&root);
    KernelAdd(&root, &q);
    KernelSqrt(&root);
    const std::uint16_t status = KernelMultiply(&big, &root);
    x = big;
    return status;
}

namespace extended_kernels {

// The end of ComplexSqrtExt: both parts rounded into x and y and scaled back.
std::uint16_t FinishSqrt(BcdExtended& re, BcdExtended& im, bool unscaled, bool positive, int k, BcdUnpacked& x,
                         BcdUnpacked& y)
{
    RoundInto(&re, &x);
    RoundInto(&im, &y);
    const int realPower = unscaled && !positive ? -k : k;
    const int imaginaryPower = unscaled && positive ? -k : k;
    std::uint16_t status = KernelScalePow10(&x, static_cast<std::int16_t>(realPower));
    if (status != 0) return status;
    status = KernelScalePow10(&y, static_cast<std::int16_t>(imaginaryPower));
    if (status != 0) x = y;
    return status;
}

// The scaled square root of ComplexSqrtExt for ordinary non-zero x, y and
// modulus r on the register: t = sqrt(2 (r + |x|)), then t / 2 and y / t,
// signed for a negative x. Each step gives what its packed operation reads
// back, so re and im come out as the packed steps store them, before the
// rounding. False where a step gives a mark or a negative radicand, which the
// packed operations' checks see: the caller then runs them.
bool SqrtQuotientSteps(const BcdUnpacked& x, const BcdUnpacked& y, const BcdUnpacked& r, int k, bool positive,
                       BcdExtended& re, BcdExtended& im, bool& unscaled)
{
    using decimal_register::AddStep;
    using decimal_register::MultiplyStep;
    using decimal_register::QuotientValue;
    using decimal_register::ScaleStep;
    using decimal_register::SqrtStep;
    using decimal_register::StoreStep;
    using function_support::IsMarked;
    if (k < -400 || k > 400) return false;
    constexpr Value kTwo{decimal_register::u128(2) << decimal_register::NibbleShift(1), 1000, false, 0x1000};
    Value wx{}, wy{}, wr{}, sx{}, sy{}, sr{};
    const bool sxNonZero = WidenedValue(x, wx) && ScaleStep(wx, -2 * k, sx);
    const bool srNonZero = WidenedValue(r, wr) && ScaleStep(wr, -2 * k, sr);
    const bool wyNonZero = WidenedValue(y, wy);
    bool syNonZero = wyNonZero && ScaleStep(wy, -2 * k, sy);
    unscaled = !syNonZero;
    if (unscaled) {
        sy = wy;
        syNonZero = wyNonZero;
    }
    for (const Value* v : {&sx, &sr, &sy})
        if (IsMarked(*v)) return false;
    // t = sqrt(2 (r + |x|)): x added, or its negative taken away as the packed
    // subtraction negates it.
    const Value second =
        positive || !sxNonZero ? sx : Value{sx.r, sx.mag, !sx.neg, decimal_register::EncodeWord(sx.mag, !sx.neg)};
    Value t{};
    bool tNonZero = AddStep(srNonZero, sr, sxNonZero, second, t);
    tNonZero = tNonZero && MultiplyStep(t, kTwo, t);
    if (tNonZero && (IsMarked(t) || t.neg)) return false;
    tNonZero = tNonZero && SqrtStep(t, t);
    Value half{}, ratio{};
    bool halfNonZero = QuotientValue(tNonZero, t, true, kTwo, half);
    bool ratioNonZero = QuotientValue(syNonZero, sy, tNonZero, t, ratio);
    if (!tNonZero || (halfNonZero && IsMarked(half)) || (ratioNonZero && IsMarked(ratio))) return false;
    if (!positive) {
        const bool negative = ExponentWord(y) >= 0x5000;
        const Value sign{decimal_register::u128(1) << decimal_register::NibbleShift(1), 1000, negative,
                         static_cast<std::uint16_t>(negative ? 0x6000 : 0x1000)};
        halfNonZero = halfNonZero && MultiplyStep(half, sign, half);
        ratioNonZero = ratioNonZero && MultiplyStep(ratio, sign, ratio);
    }
    StoreStep(positive ? &re : &im, halfNonZero, half);
    StoreStep(positive ? &im : &re, ratioNonZero, ratio);
    return true;
}

} // namespace extended_kernels

std::uint16_t ComplexSqrtExt(BcdUnpacked* z, int mode)
{
    BcdUnpacked& x = z[0];
    BcdUnpacked& y = z[1];
    const std::uint16_t imaginary = ComplexImagIsZero(z);
    if (mode == 1) {
        // Real mode decides on the imaginary part first: a non-zero number
        // there is Non-Real even when the real part holds an error, whose code
        // would otherwise win through the error answer of the zero test.
        const bool nonZeroImaginary =
            imaginary == 2 ||
            (imaginary == kClassError && !IsError(y) && CallRomRoutine(kRomComplexZeroTest, &y) == 2);
        if (nonZeroImaginary) return MakeErrorReal(kErrNonReal, &x);
        if (imaginary != kClassError) return KernelSqrt(&x);
    }
    if (imaginary == 1) {
        if (ExponentWord(x) >= 0x5000 && !IsError(x)) {
            // sqrt(|x|) i
            y = x;
            KernelAbs(&y);
            KernelSqrt(&y);
            KernelZero(&x);
            return 0;
        }
        return KernelSqrt(&x);
    }
    if (IsError(x)) return KernelErrorNumber(&x);
    if (IsError(y)) {
        x = y;
        return KernelErrorNumber(&y);
    }
    if (IsZeroWord(x)) {
        // sqrt(|y| / 2) (1 + sign(y) i)
        BcdUnpacked factor[2], root[2];
        root[0] = y;
        KernelAbs(&root[0]);
        BcdUnpacked two;
        MakeSmallReal(2, &two);
        KernelDivide(&root[0], &two);
        KernelSqrt(&root[0]);
        KernelZero(&root[1]);
        KernelOne(&factor[0]);
        factor[1] = y;
        KernelSign(&factor[1]);
        const std::uint16_t status = ComplexMultiplyExt(factor, root);
        x = factor[0];
        y = factor[1];
        return status;
    }
    BcdUnpacked modulus[2] = {x, y};
    ComplexAbsExt(modulus);
    for (const BcdUnpacked* part : {&x, &y, &modulus[0]}) {
        if (KernelKind(part) != kClassPositiveOrGreater) {
            MakeErrorReal(kErrArgument, &x);
            KernelZero(&y);
            return kErrArgument;
        }
    }
    // Scaled by 10^-2k so that 2(r + |x|) stays in range; a y that falls out
    // of range is taken unscaled.
    const int k = std::max({KernelExponent(&x), KernelExponent(&y), KernelExponent(&modulus[0])}) / 2;
    const bool positive = ExponentWord(x) < 0x5000;
    BcdExtended stepRe, stepIm;
    bool stepUnscaled = false;
    if (!RomStubsInterpreted() &&
        extended_kernels::SqrtQuotientSteps(x, y, modulus[0], k, positive, stepRe, stepIm, stepUnscaled))
        return extended_kernels::FinishSqrt(stepRe, stepIm, stepUnscaled, positive, k, x, y);
    const BcdExtended sx = Scaled(Widened(x), -2 * k), sr = Scaled(Widened(modulus[0]), -2 * k);
    BcdExtended sy = Scaled(Widened(y), -2 * k);
    const bool unscaled = ExponentWord(sy) == 0;
    if (unscaled) sy = Widened(y);
    // t = sqrt(2 (r + |x|))
    BcdExtended t = sr, subtrahend = sx;
    if (positive)
        ExtAdd(&t, &sx);
    else
        ExtSubtract(&t, &subtrahend);
    ExtMultiply(&t, &kExtTwo);
    ExtSqrt(&t);
    BcdExtended half = Quotient(t, kExtTwo), ratio = Quotient(sy, t);
    BcdExtended& re = positive ? half : ratio;
    BcdExtended& im = positive ? ratio : half;
    if (!positive) {
        const BcdExtended& sign = ExponentWord(y) >= 0x5000 ? kExtMinusOne : kExtOne;
        ExtMultiply(&re, &sign);
        ExtMultiply(&im, &sign);
    }
    return extended_kernels::FinishSqrt(re, im, unscaled, positive, k, x, y);
}
