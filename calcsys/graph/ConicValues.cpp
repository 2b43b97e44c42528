// The conic analysis values, computed in closed form with the noise-cleaned
// real operations so that exact coefficients give exact foci and intercepts.
#include "calcsys/graph/ConicValues.h"

#include "calcsys/graph/ConicCellMath.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/linalg/ExactSum.h"
#include "calcsys/numbers/linalg/WideReal.h"
#include "calcsys/shell/KeyCodes.h"

#include <functional>
#include <initializer_list>

namespace conic_values {

namespace {

using conic_cell_math::Add;
using conic_cell_math::Cell;
using conic_cell_math::Div;
using conic_cell_math::Letter;
using conic_cell_math::Mul;
using conic_cell_math::Sqrt;
using conic_cell_math::Sub;

Cell Neg(const Cell& a) { return real_cell::Of(RealNegate, a); }
Cell Abs(const Cell& a) { return real_cell::Of(RealAbs, a); }
bool IsError(const Cell& a) { return ValueErrorCode(&a) != 0; }
bool Less(const Cell& a, const Cell& b) { return RealIsLess(&a, &b) == 1; }
bool Greater(const Cell& a, const Cell& b) { return RealIsGreater(&a, &b) == 1; }
bool Equal(const Cell& a, const Cell& b) { return RealIsEqual(&a, &b) == 1; }

// The cleaned steps cancel a sum to 0 where its terms agree to about 13 digits, and a difference of
// rounded squares keeps few digits of its own: where a result computed so is below 1E-3 of its
// terms' size, is 0, or left the range in a step (a square past 1E50), it is taken again as the
// exact sum of the products of the coefficients as typed, rounded once. (An exact fraction among
// the coefficients keeps the cleaned result: its rounded digits are no value typed.)
WideReal W(const Cell& c) { return wide_real::Of(c); }

Cell Larger(const Cell& a, const Cell& b) { return Greater(Abs(a), Abs(b)) ? a : b; }

bool Cancelled(const Cell& r, const Cell& size)
{
    static const Cell kThousandth = [] {
        Cell c = real_cell::Small(0);
        return *TextToValue("1E-3", &c);
    }();
    if (IsError(r) || IsError(size) || real_cell::IsZero(r))
        return true;
    return Less(Abs(r), Mul(kThousandth, Abs(size)));
}

// r, or where it cancelled (see Cancelled) the exact sum of the terms it stands for; true when the
// exact sum was taken.
bool Settle(const Cell& r, const Cell& size, std::initializer_list<exact_sum::Term> terms, WideReal* out)
{
    *out = W(r);
    if (!Cancelled(r, size))
        return false;
    for (const exact_sum::Term& t : terms)
        for (const WideReal& f : t.factors)
            if (IsError(f.m) || IsFraction(&f.m) != 0)
                return false;
    const WideReal exact = exact_sum::Value(terms);
    if (wide_real::IsError(exact))
        return false;
    *out = exact;
    return true;
}

Cell Folded(const WideReal& w) { return wide_real::ToCellOrZero(w); }

// a + b or a - b: the cleaned sum, or where it cancels the plain one, whose difference of two
// values close together is exact (a vertex H - A of 1000000000000.01 and 1E12 is 0.01, not 0).
Cell Joined(bool minus, const Cell& a, const Cell& b)
{
    const Cell r = minus ? Sub(a, b) : Add(a, b);
    if (!Cancelled(r, Larger(a, b)))
        return r;
    return real_cell::Clean(real_cell::Of(minus ? RealSubtract : RealAdd, a, b));
}

// a*a - b*b (sign -1) or a*a + b*b (sign 1), exact where the cleaned form cancels or a square
// leaves the range.
WideReal SquaresJoined(int sign, const Cell& a, const Cell& b, bool* exact = nullptr)
{
    const Cell a2 = Mul(a, a), b2 = Mul(b, b);
    WideReal t{};
    const bool settled = Settle(sign < 0 ? Sub(a2, b2) : Add(a2, b2), Larger(a2, b2),
                                {{1, {W(a), W(a)}}, {sign, {W(b), W(b)}}}, &t);
    if (exact != nullptr)
        *exact = settled;
    return t;
}

// The coefficients, read at every computation.
struct Coefficients {
    Cell a = Letter('A');
    Cell b = Letter('B');
    Cell c = Letter('C');
    Cell d = Letter('D');
    Cell h = Letter('H');
    Cell k = Letter('K');
    Cell r = Letter('R');
};

ConicResult MakePoint(const Cell& x, const Cell& y, int count = 0)
{
    return ConicResult{ConicResultKind::Point, count, x, y, 0};
}

ConicResult MakeLine(ConicResultKind kind, const Cell& v) { return ConicResult{kind, 0, v, Cell{}, 0}; }

ConicResult MakeNumber(unsigned letter, const Cell& v) { return ConicResult{ConicResultKind::Number, 0, v, Cell{}, letter}; }

ConicResult Bare(ConicResultKind kind) { return ConicResult{kind, 0, Cell{}, Cell{}, 0}; }

using PointFn = std::function<ConicResult(int count)>;

// A quadratic's discriminant t: none when t < 0, the single point when t = 0,
// else the index's point of two.
ConicResult ByDiscriminant(const WideReal& t, const PointFn& single, const PointFn& pair)
{
    if (wide_real::IsError(t))
        return Bare(ConicResultKind::MathError);
    if (wide_real::Sign(t) < 0)
        return Bare(ConicResultKind::None);
    if (wide_real::Sign(t) == 0)
        return single(0);
    return pair(2);
}

// sqrt(t) of a discriminant, as a cell.
Cell RootOf(const WideReal& t) { return Folded(wide_real::Sqrt(t)); }

// Where the exact discriminant was taken: g·sqrt(t)/|d|, the half-width that g·sqrt(1 -+ (n/d)^2)
// gives (t = d^2 -+ n^2); else that form as the cleaned steps give it.
Cell HalfWidth(bool exact, const WideReal& t, const Cell& g, const Cell& d, const Cell& cleaned)
{
    if (!exact)
        return cleaned;
    return Folded(wide_real::Mul(W(g), wide_real::PlainDiv(wide_real::Sqrt(t), wide_real::Abs(W(d)))));
}

// n/d; where a step leaves the range (2A of 9E99), the quotient with an exponent of its own.
Cell Quotient(const Cell& n, const Cell& d)
{
    const Cell q = Div(n, d);
    if (!IsError(q) || IsError(n) || IsError(d))
        return q;
    return Folded(wide_real::PlainDiv(W(n), W(d)));
}

// -B/(2A), with an exponent of its own where 2A leaves the range.
Cell AxisOffset(const Cell& a, const Cell& b)
{
    const Cell q = Div(Neg(b), Mul(real_cell::Small(2), a));
    if (!IsError(q))
        return q;
    return Folded(wide_real::PlainDiv(wide_real::Neg(W(b)), wide_real::Mul(wide_real::Int(2), W(a))));
}

// The cleaned half-width g·sqrt(s + u·(n/d)^2) (s, u of -1 or 1), or where a step of it left the range
// ((n/d)^2 past 1E100), the same with an exponent of its own.
Cell WideHalfWidth(const Cell& g, const Cell& n, const Cell& d, int s, int u, const Cell& cleaned)
{
    if (!IsError(cleaned))
        return cleaned;
    const WideReal r = wide_real::PlainDiv(W(n), W(d));
    const WideReal inner = wide_real::PlainAdd(wide_real::Int(s), wide_real::Mul(wide_real::Int(u), wide_real::Mul(r, r)));
    return Folded(wide_real::Mul(W(g), wide_real::Sqrt(inner)));
}

ConicResult Compute(int command, int type, int index)
{
    const Coefficients co;
    const Cell& A = co.a;
    const Cell& B = co.b;
    const Cell& C = co.c;
    const Cell& D = co.d;
    const Cell& H = co.h;
    const Cell& K = co.k;
    const Cell& R = co.r;
    const Cell zero = real_cell::Small(0);
    const Cell one = real_cell::Small(1);
    const Cell two = real_cell::Small(2);
    const Cell four = real_cell::Small(4);
    Cell pv{}, sv{}, qv{};
    ConicQuarterInverse(&pv);
    sv = AxisOffset(A, B);
    ConicVertexShift(&qv);
    // Index 1 takes the minus sign, index 2 the plus sign.
    const auto pm = [&](const Cell& a, const Cell& b) { return Joined(index == 1, a, b); };
    const auto wideSquare = [](const Cell& a) { return wide_real::Mul(W(a), W(a)); };
    // c -+ w (as pm) of a centre c and a half-width w computed from the coefficients, w^2 = n/dv: where
    // the two cancel, the product of the two roots, c^2 - w^2 = (c^2·dv - n)/dv formed exactly from the
    // terms given, over the other root c +- w (x = 3 - sqrt(25.00000000000001 - 16) is
    // -1.66666666666666E-14, not the 0 of 3 - 3.00000000000001).
    const auto centredBy = [&](bool minus, const Cell& c, const Cell& w, std::initializer_list<exact_sum::Term> terms,
                               const WideReal& dv) {
        WideReal product{};
        if (IsError(w) || real_cell::IsZero(c) || real_cell::IsZero(w) ||
            !Settle(minus ? Sub(c, w) : Add(c, w), Larger(c, w), terms, &product))
            return Joined(minus, c, w);
        if (wide_real::IsZero(product)) // c^2 = w^2 exactly: this root is 0
            return real_cell::Small(0);
        WideReal other = W(Joined(!minus, c, w));
        if (wide_real::IsError(other))
            other = minus ? wide_real::PlainAdd(W(c), W(w)) : wide_real::PlainSub(W(c), W(w));
        return Folded(wide_real::PlainDiv(product, wide_real::Mul(dv, other)));
    };
    const auto centred = [&](const Cell& c, const Cell& w, std::initializer_list<exact_sum::Term> terms,
                             const WideReal& dv) { return centredBy(index == 1, c, w, terms, dv); };
    const WideReal unit = wide_real::Int(1);
    // The foci and vertices of the ellipse and hyperbolas take plus first.
    const auto mp = [&](const Cell& a, const Cell& b) { return Joined(index != 1, a, b); };
    // A root (-b -+ sqrt(t))/(2A) of A u^2 + b u + c; where -b and the root of t cancel, 2c over the
    // other root's -b +- sqrt(t), the roots' product being c/A (x^2/1E20 + x + 1 has a root near -1,
    // not the 0 of -1 + 1).
    // Where a step leaves the range (2A of 9E99), the same with an exponent of its own.
    const auto root = [&](const Cell& b, const Cell& c, const WideReal& t) {
        const Cell s = RootOf(t), sum = pm(Neg(b), s);
        const WideReal ws = wide_real::Sqrt(t), nb = wide_real::Neg(W(b));
        if (IsError(s) || IsError(sum) || !Cancelled(sum, Larger(b, s))) {
            const Cell q = Div(sum, Mul(two, A));
            if (!IsError(q))
                return q;
            const WideReal wsum = index == 1 ? wide_real::PlainSub(nb, ws) : wide_real::PlainAdd(nb, ws);
            return Folded(wide_real::PlainDiv(wsum, wide_real::Mul(wide_real::Int(2), W(A))));
        }
        const Cell q = Div(Mul(two, c), Joined(index != 1, Neg(b), s));
        if (!IsError(q))
            return q;
        const WideReal other = index == 1 ? wide_real::PlainAdd(nb, ws) : wide_real::PlainSub(nb, ws);
        return Folded(wide_real::PlainDiv(wide_real::Mul(wide_real::Int(2), W(c)), other));
    };
    const auto discriminant = [&](const Cell& b, const Cell& c) {
        const Cell square = Mul(b, b), product = Mul(Mul(four, A), c);
        WideReal t{};
        Settle(Sub(square, product), Larger(square, product), {{1, {W(b), W(b)}}, {-4, {W(A), W(c)}}}, &t);
        return t;
    };
    // x + 1/(4A) (sign 1) or x - 1/(4A) (sign -1) of a coefficient x: (4Ax +- 1)/(4A) where it cancels.
    const auto quarterFrom = [&](const Cell& x, int sign) {
        const Cell r = sign > 0 ? Add(x, pv) : Sub(x, pv);
        WideReal t{};
        if (!Settle(r, Larger(x, pv), {{4, {W(A), W(x)}}, {sign, {}}}, &t))
            return r;
        return Folded(wide_real::PlainDiv(t, wide_real::Mul(wide_real::Int(4), W(A))));
    };
    // C - B^2/(4A) + s/(4A) of the parabolas in general form, s of -1, 0 or 1: (4AC - B^2 + s)/(4A)
    // where a step cancels.
    const auto vertexFrom = [&](int s) {
        const Cell inner = Add(C, qv);
        const Cell r = s == 0 ? inner : s > 0 ? Add(inner, pv) : Sub(inner, pv);
        const bool cancelled = Cancelled(inner, Larger(C, qv)) || (s != 0 && Cancelled(r, Larger(inner, pv)));
        if (!cancelled)
            return r;
        const WideReal a4 = wide_real::Mul(wide_real::Int(4), W(A));
        WideReal t{};
        if (Settle(zero, one, {{4, {W(A), W(C)}}, {-1, {W(B), W(B)}}, {s, {}}}, &t))
            return Folded(wide_real::PlainDiv(t, a4));
        if (!IsError(r))
            return r;
        // Terms too far apart for the exact sum (B^2 near 1E199 beside s): the steps with an exponent
        // of their own, where B^2 left the range.
        WideReal w = wide_real::PlainAdd(W(C), wide_real::PlainDiv(wide_real::Neg(wide_real::Mul(W(B), W(B))), a4));
        if (s != 0)
            w = wide_real::PlainAdd(w, wide_real::PlainDiv(wide_real::Int(s), a4));
        return Folded(w);
    };
    // A·y^2 + x of a parabola's intercept.
    const auto squareAndCoefficient = [&](const Cell& y, const Cell& x) {
        const Cell product = Mul(A, Mul(y, y));
        WideReal t{};
        Settle(Add(product, x), Larger(product, x), {{1, {W(A), W(y), W(y)}}, {1, {W(x)}}}, &t);
        return Folded(t);
    };

    switch (command) {
    case KEY_CTRL_CONIC_FOCUS:
        switch (type) {
        case 1: return MakePoint(quarterFrom(H, 1), K);
        case 2: return MakePoint(vertexFrom(1), sv);
        case 3: return MakePoint(H, quarterFrom(K, 1));
        case 4: return MakePoint(sv, vertexFrom(1));
        case 7: {
            Cell d{};
            ConicEllipseFocalDistance(&d);
            const Cell f = Greater(A, B)
                               ? centredBy(index != 1, H, d, {{1, {W(H), W(H)}}, {-1, {W(A), W(A)}}, {1, {W(B), W(B)}}}, unit)
                               : centredBy(index != 1, K, d, {{1, {W(K), W(K)}}, {-1, {W(B), W(B)}}, {1, {W(A), W(A)}}}, unit);
            return Greater(A, B) ? MakePoint(f, K, 2) : MakePoint(H, f, 2);
        }
        case 8:
        case 9: {
            Cell d{};
            ConicHyperbolaFocalDistance(&d);
            const Cell& c = type == 8 ? H : K;
            const Cell f = centredBy(index != 1, c, d, {{1, {W(c), W(c)}}, {-1, {W(A), W(A)}}, {-1, {W(B), W(B)}}}, unit);
            return type == 8 ? MakePoint(f, K, 2) : MakePoint(H, f, 2);
        }
        default: break;
        }
        break;
    case KEY_CTRL_CONIC_SYMMETRY:
        switch (type) {
        case 1: return MakeLine(ConicResultKind::LineY, K);
        case 2: return MakeLine(ConicResultKind::LineY, sv);
        case 3: return MakeLine(ConicResultKind::LineX, H);
        case 4: return MakeLine(ConicResultKind::LineX, sv);
        default: break;
        }
        break;
    case KEY_CTRL_CONIC_DIRECTRIX:
        switch (type) {
        case 1: return MakeLine(ConicResultKind::LineX, quarterFrom(H, -1));
        case 2: return MakeLine(ConicResultKind::LineX, vertexFrom(-1));
        case 3: return MakeLine(ConicResultKind::LineY, quarterFrom(K, -1));
        case 4: return MakeLine(ConicResultKind::LineY, vertexFrom(-1));
        default: break;
        }
        break;
    case KEY_CTRL_CONIC_VERTEX:
        switch (type) {
        case 1:
        case 3: return MakePoint(H, K);
        case 2: return MakePoint(vertexFrom(0), sv);
        case 4: return MakePoint(sv, vertexFrom(0));
        case 7:
            switch (index) {
            case 1: return MakePoint(Joined(false, H, A), K, 4);
            case 2: return MakePoint(H, Joined(false, K, B), 4);
            case 3: return MakePoint(Joined(true, H, A), K, 4);
            default: return MakePoint(H, Joined(true, K, B), 4);
            }
        case 8: return MakePoint(mp(H, A), K, 2);
        case 9: return MakePoint(H, mp(K, A), 2);
        default: break;
        }
        break;
    case KEY_CTRL_CONIC_LENGTH: return MakeNumber('L', Abs(Div(one, A)));
    case KEY_CTRL_CONIC_ECCENTRICITY: {
        if (type <= 4)
            return MakeNumber('E', one);
        if (type == 7) {
            if (Equal(A, B))
                return MakeNumber('E', zero);
            const bool aLarger = Greater(A, B);
            const Cell ratio = aLarger ? Div(B, A) : Div(A, B);
            const Cell rest = Sub(one, Mul(ratio, ratio));
            Cell e = Sqrt(rest);
            if (Cancelled(rest, one)) { // B within 1E-3 of A: the focal distance over the larger
                Cell d{};
                ConicEllipseFocalDistance(&d);
                e = Folded(wide_real::PlainDiv(W(d), wide_real::Abs(W(aLarger ? A : B))));
            }
            if (IsError(e) || Equal(e, one))
                return Bare(ConicResultKind::MathError);
            return MakeNumber('E', e);
        }
        const Cell ratio = Div(B, A);
        const Cell e = Sqrt(Add(one, Mul(ratio, ratio)));
        if (IsError(e) || !Greater(e, one))
            return Bare(ConicResultKind::MathError);
        return MakeNumber('E', e);
    }
    case KEY_CTRL_CONIC_X_ICPT:
        switch (type) {
        case 1: return MakePoint(squareAndCoefficient(K, H), zero);
        case 2: return MakePoint(C, zero);
        case 3:
            return ByDiscriminant(
                wide_real::Mul(W(Neg(K)), W(A)), [&](int n) { return MakePoint(H, zero, n); },
                [&](int n) {
                    const Cell w = Sqrt(Quotient(Neg(K), A));
                    return MakePoint(centred(H, w, {{1, {W(A), W(H), W(H)}}, {1, {W(K)}}}, W(A)), zero, n);
                });
        case 4:
        case 6: {
            const Cell& c = type == 4 ? C : D;
            const WideReal t = discriminant(B, c);
            return ByDiscriminant(
                t, [&](int n) { return MakePoint(sv, zero, n); },
                [&](int n) { return MakePoint(root(B, c, t), zero, n); });
        }
        case 5: {
            const WideReal t = SquaresJoined(-1, R, K);
            return ByDiscriminant(
                t, [&](int n) { return MakePoint(H, zero, n); },
                [&](int n) {
                    return MakePoint(centred(H, RootOf(t), {{1, {W(H), W(H)}}, {1, {W(K), W(K)}}, {-1, {W(R), W(R)}}}, unit),
                                     zero, n);
                });
        }
        case 7: {
            bool exact = false;
            const WideReal t = SquaresJoined(-1, B, K, &exact);
            return ByDiscriminant(
                t, [&](int n) { return MakePoint(H, zero, n); },
                [&](int n) {
                    const Cell w = HalfWidth(exact, t, A, B, WideHalfWidth(A, K, B, 1, -1, Mul(A, Sqrt(Sub(one, Mul(Div(K, B), Div(K, B)))))));
                    return MakePoint(centred(H, w,
                                             {{1, {W(H), W(H), W(B), W(B)}}, {-1, {W(A), W(A), W(B), W(B)}}, {1, {W(A), W(A), W(K), W(K)}}},
                                             wideSquare(B)),
                                     zero, n);
                });
        }
        case 8: {
            const Cell r = Div(K, B);
            const Cell w = WideHalfWidth(A, K, B, 1, 1, Mul(A, Sqrt(Add(one, Mul(r, r)))));
            return MakePoint(centred(H, w,
                                     {{1, {W(H), W(H), W(B), W(B)}}, {-1, {W(A), W(A), W(B), W(B)}}, {-1, {W(A), W(A), W(K), W(K)}}},
                                     wideSquare(B)),
                             zero, 2);
        }
        case 9: {
            bool exact = false;
            const WideReal t = SquaresJoined(-1, K, A, &exact);
            return ByDiscriminant(
                t, [&](int n) { return MakePoint(H, zero, n); },
                [&](int n) {
                    const Cell w = HalfWidth(exact, t, B, A, WideHalfWidth(B, K, A, -1, 1, Mul(B, Sqrt(Sub(Mul(Div(K, A), Div(K, A)), one)))));
                    return MakePoint(centred(H, w,
                                             {{1, {W(H), W(H), W(A), W(A)}}, {-1, {W(B), W(B), W(K), W(K)}}, {1, {W(B), W(B), W(A), W(A)}}},
                                             wideSquare(A)),
                                     zero, n);
                });
        }
        default: break;
        }
        break;
    case KEY_CTRL_CONIC_Y_ICPT:
        switch (type) {
        case 1: {
            const int t = wide_real::Sign(wide_real::Mul(W(H), W(A)));
            if (t > 0)
                return Bare(ConicResultKind::None);
            if (t == 0)
                return MakePoint(zero, K);
            const Cell w = Sqrt(Quotient(Neg(H), A));
            return MakePoint(zero, centred(K, w, {{1, {W(A), W(K), W(K)}}, {1, {W(H)}}}, W(A)), 2);
        }
        case 2: {
            const WideReal t = discriminant(B, C);
            return ByDiscriminant(
                t, [&](int n) { return MakePoint(zero, sv, n); },
                [&](int n) { return MakePoint(zero, root(B, C, t), n); });
        }
        case 3: return MakePoint(zero, squareAndCoefficient(H, K));
        case 4: return MakePoint(zero, C);
        case 5: {
            const WideReal t = SquaresJoined(-1, R, H);
            return ByDiscriminant(
                t, [&](int n) { return MakePoint(zero, K, n); },
                [&](int n) {
                    return MakePoint(zero, centred(K, RootOf(t), {{1, {W(K), W(K)}}, {1, {W(H), W(H)}}, {-1, {W(R), W(R)}}}, unit),
                                     n);
                });
        }
        case 6: {
            const WideReal t = discriminant(C, D);
            return ByDiscriminant(
                t, [&](int n) { return MakePoint(zero, AxisOffset(A, C), n); },
                [&](int n) { return MakePoint(zero, root(C, D, t), n); });
        }
        case 7: {
            bool exact = false;
            const WideReal t = SquaresJoined(-1, A, H, &exact);
            return ByDiscriminant(
                t, [&](int n) { return MakePoint(zero, K, n); },
                [&](int n) {
                    const Cell w = HalfWidth(exact, t, B, A, WideHalfWidth(B, H, A, 1, -1, Mul(B, Sqrt(Sub(one, Mul(Div(H, A), Div(H, A)))))));
                    return MakePoint(zero,
                                     centred(K, w,
                                             {{1, {W(K), W(K), W(A), W(A)}}, {-1, {W(B), W(B), W(A), W(A)}}, {1, {W(B), W(B), W(H), W(H)}}},
                                             wideSquare(A)),
                                     n);
                });
        }
        case 8: {
            bool exact = false;
            const WideReal t = SquaresJoined(-1, H, A, &exact);
            return ByDiscriminant(
                t, [&](int n) { return MakePoint(zero, K, n); },
                [&](int n) {
                    const Cell w = HalfWidth(exact, t, B, A, WideHalfWidth(B, H, A, -1, 1, Mul(B, Sqrt(Sub(Mul(Div(H, A), Div(H, A)), one)))));
                    return MakePoint(zero,
                                     centred(K, w,
                                             {{1, {W(K), W(K), W(A), W(A)}}, {-1, {W(B), W(B), W(H), W(H)}}, {1, {W(B), W(B), W(A), W(A)}}},
                                             wideSquare(A)),
                                     n);
                });
        }
        case 9: {
            const Cell r = Div(H, B);
            const Cell w = WideHalfWidth(A, H, B, 1, 1, Mul(A, Sqrt(Add(one, Mul(r, r)))));
            return MakePoint(zero,
                             centred(K, w,
                                     {{1, {W(K), W(K), W(B), W(B)}}, {-1, {W(A), W(A), W(B), W(B)}}, {-1, {W(A), W(A), W(H), W(H)}}},
                                     wideSquare(B)),
                             2);
        }
        default: break;
        }
        break;
    case KEY_CTRL_CONIC_CENTER:
        if (type == 6)
            return MakePoint(sv, AxisOffset(A, C));
        return MakePoint(H, K);
    case KEY_CTRL_CONIC_RADIUS: {
        if (type == 5)
            return MakeNumber('R', R);
        const Cell a4 = Mul(four, Mul(A, A));
        const Cell squares = Add(Div(Mul(B, B), a4), Div(Mul(C, C), a4)), rest = Div(D, A);
        WideReal t{};
        if (!Settle(Sub(squares, rest), Larger(squares, rest),
                    {{1, {W(B), W(B)}}, {1, {W(C), W(C)}}, {-4, {W(A), W(D)}}}, &t))
            return MakeNumber('R', Sqrt(Sub(squares, rest)));
        // (B^2 + C^2 - 4AD)/(4A^2) formed exactly: its root over 2|A|.
        return MakeNumber('R', Folded(wide_real::PlainDiv(wide_real::Sqrt(t), wide_real::Mul(wide_real::Int(2), wide_real::Abs(W(A))))));
    }
    case KEY_CTRL_CONIC_ASYMPTOTES: return Bare(ConicResultKind::Asymptotes);
    default: break;
    }
    return Bare(ConicResultKind::MathError);
}

} // namespace

} // namespace conic_values

oneside_bcd* ConicQuarterInverse(oneside_bcd* out)
{
    using namespace conic_values;
    *out = Div(real_cell::Small(1), Mul(real_cell::Small(4), Letter('A')));
    return out;
}

oneside_bcd* ConicAxisOffset(oneside_bcd* out)
{
    using namespace conic_values;
    *out = AxisOffset(Letter('A'), Letter('B'));
    return out;
}

oneside_bcd* ConicVertexShift(oneside_bcd* out)
{
    using namespace conic_values;
    const Cell b = Letter('B');
    *out = Div(Neg(Mul(b, b)), Mul(real_cell::Small(4), Letter('A')));
    return out;
}

oneside_bcd* ConicEllipseFocalDistance(oneside_bcd* out)
{
    using namespace conic_values;
    *out = Folded(wide_real::Sqrt(wide_real::Abs(SquaresJoined(-1, Letter('A'), Letter('B')))));
    return out;
}

oneside_bcd* ConicHyperbolaFocalDistance(oneside_bcd* out)
{
    using namespace conic_values;
    *out = Folded(wide_real::Sqrt(SquaresJoined(1, Letter('A'), Letter('B'))));
    return out;
}

ConicResult ConicComputeResult(int command, int type, int index)
{
    ConicResult r = conic_values::Compute(command, type, index);
    const bool bad = (r.kind == ConicResultKind::Point && (conic_values::IsError(r.x) || conic_values::IsError(r.y))) ||
                     ((r.kind == ConicResultKind::LineX || r.kind == ConicResultKind::LineY ||
                       r.kind == ConicResultKind::Number) &&
                      conic_values::IsError(r.x));
    if (bad)
        return conic_values::Bare(ConicResultKind::MathError);
    return r;
}
