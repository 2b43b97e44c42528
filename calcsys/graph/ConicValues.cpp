// The conic analysis values, computed in closed form with the noise-cleaned
// real operations so that exact coefficients give exact foci and intercepts.
#include "calcsys/graph/ConicValues.h"

#include "calcsys/graph/ConicCellMath.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyCodes.h"

#include <functional>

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
ConicResult ByDiscriminant(const Cell& t, const PointFn& single, const PointFn& pair)
{
    const Cell zero = real_cell::Small(0);
    if (IsError(t))
        return Bare(ConicResultKind::MathError);
    if (Less(t, zero))
        return Bare(ConicResultKind::None);
    if (Equal(t, zero))
        return single(0);
    return pair(2);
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
    ConicAxisOffset(&sv);
    ConicVertexShift(&qv);
    // Index 1 takes the minus sign, index 2 the plus sign.
    const auto pm = [&](const Cell& a, const Cell& b) { return index == 1 ? Sub(a, b) : Add(a, b); };
    // The foci and vertices of the ellipse and hyperbolas take plus first.
    const auto mp = [&](const Cell& a, const Cell& b) { return index == 1 ? Add(a, b) : Sub(a, b); };
    const auto root = [&](const Cell& b, const Cell& t) { return Div(pm(Neg(b), Sqrt(t)), Mul(two, A)); };
    const auto discriminant = [&](const Cell& b, const Cell& c) { return Sub(Mul(b, b), Mul(Mul(four, A), c)); };

    switch (command) {
    case KEY_CTRL_CONIC_FOCUS:
        switch (type) {
        case 1: return MakePoint(Add(H, pv), K);
        case 2: return MakePoint(Add(Add(C, qv), pv), sv);
        case 3: return MakePoint(H, Add(K, pv));
        case 4: return MakePoint(sv, Add(Add(C, qv), pv));
        case 7: {
            Cell d{};
            ConicEllipseFocalDistance(&d);
            if (Greater(A, B))
                return MakePoint(mp(H, d), K, 2);
            return MakePoint(H, mp(K, d), 2);
        }
        case 8:
        case 9: {
            Cell d{};
            ConicHyperbolaFocalDistance(&d);
            return type == 8 ? MakePoint(mp(H, d), K, 2) : MakePoint(H, mp(K, d), 2);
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
        case 1: return MakeLine(ConicResultKind::LineX, Sub(H, pv));
        case 2: return MakeLine(ConicResultKind::LineX, Sub(Add(C, qv), pv));
        case 3: return MakeLine(ConicResultKind::LineY, Sub(K, pv));
        case 4: return MakeLine(ConicResultKind::LineY, Sub(Add(C, qv), pv));
        default: break;
        }
        break;
    case KEY_CTRL_CONIC_VERTEX:
        switch (type) {
        case 1:
        case 3: return MakePoint(H, K);
        case 2: return MakePoint(Add(C, qv), sv);
        case 4: return MakePoint(sv, Add(C, qv));
        case 7:
            switch (index) {
            case 1: return MakePoint(Add(H, A), K, 4);
            case 2: return MakePoint(H, Add(K, B), 4);
            case 3: return MakePoint(Sub(H, A), K, 4);
            default: return MakePoint(H, Sub(K, B), 4);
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
            const Cell e = Sqrt(Sub(one, Mul(ratio, ratio)));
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
        case 1: return MakePoint(Add(Mul(A, Mul(K, K)), H), zero);
        case 2: return MakePoint(C, zero);
        case 3:
            return ByDiscriminant(
                Mul(Neg(K), A), [&](int n) { return MakePoint(H, zero, n); },
                [&](int n) { return MakePoint(pm(H, Sqrt(Div(Neg(K), A))), zero, n); });
        case 4:
        case 6: {
            const Cell& c = type == 4 ? C : D;
            const Cell t = discriminant(B, c);
            return ByDiscriminant(
                t, [&](int n) { return MakePoint(sv, zero, n); },
                [&](int n) { return MakePoint(root(B, t), zero, n); });
        }
        case 5: {
            const Cell t = Sub(Mul(R, R), Mul(K, K));
            return ByDiscriminant(
                t, [&](int n) { return MakePoint(H, zero, n); },
                [&](int n) { return MakePoint(pm(H, Sqrt(t)), zero, n); });
        }
        case 7:
            return ByDiscriminant(
                Sub(Mul(B, B), Mul(K, K)), [&](int n) { return MakePoint(H, zero, n); },
                [&](int n) {
                    return MakePoint(pm(H, Mul(A, Sqrt(Sub(one, Mul(Div(K, B), Div(K, B)))))), zero, n);
                });
        case 8: {
            const Cell r = Div(K, B);
            return MakePoint(pm(H, Mul(A, Sqrt(Add(one, Mul(r, r))))), zero, 2);
        }
        case 9:
            return ByDiscriminant(
                Sub(Mul(K, K), Mul(A, A)), [&](int n) { return MakePoint(H, zero, n); },
                [&](int n) {
                    return MakePoint(pm(H, Mul(B, Sqrt(Sub(Mul(Div(K, A), Div(K, A)), one)))), zero, n);
                });
        default: break;
        }
        break;
    case KEY_CTRL_CONIC_Y_ICPT:
        switch (type) {
        case 1: {
            const Cell t = Mul(H, A);
            if (IsError(t))
                return Bare(ConicResultKind::MathError);
            if (Greater(t, zero))
                return Bare(ConicResultKind::None);
            if (Equal(t, zero))
                return MakePoint(zero, K);
            return MakePoint(zero, pm(K, Sqrt(Div(Neg(H), A))), 2);
        }
        case 2: {
            const Cell t = discriminant(B, C);
            return ByDiscriminant(
                t, [&](int n) { return MakePoint(zero, sv, n); },
                [&](int n) { return MakePoint(zero, root(B, t), n); });
        }
        case 3: return MakePoint(zero, Add(Mul(A, Mul(H, H)), K));
        case 4: return MakePoint(zero, C);
        case 5: {
            const Cell t = Sub(Mul(R, R), Mul(H, H));
            return ByDiscriminant(
                t, [&](int n) { return MakePoint(zero, K, n); },
                [&](int n) { return MakePoint(zero, pm(K, Sqrt(t)), n); });
        }
        case 6: {
            const Cell t = discriminant(C, D);
            return ByDiscriminant(
                t, [&](int n) { return MakePoint(zero, Div(Neg(C), Mul(two, A)), n); },
                [&](int n) { return MakePoint(zero, root(C, t), n); });
        }
        case 7:
            return ByDiscriminant(
                Sub(Mul(A, A), Mul(H, H)), [&](int n) { return MakePoint(zero, K, n); },
                [&](int n) {
                    return MakePoint(zero, pm(K, Mul(B, Sqrt(Sub(one, Mul(Div(H, A), Div(H, A)))))), n);
                });
        case 8:
            return ByDiscriminant(
                Sub(Mul(H, H), Mul(A, A)), [&](int n) { return MakePoint(zero, K, n); },
                [&](int n) {
                    return MakePoint(zero, pm(K, Mul(B, Sqrt(Sub(Mul(Div(H, A), Div(H, A)), one)))), n);
                });
        case 9: {
            const Cell r = Div(H, B);
            return MakePoint(zero, pm(K, Mul(A, Sqrt(Add(one, Mul(r, r))))), 2);
        }
        default: break;
        }
        break;
    case KEY_CTRL_CONIC_CENTER:
        if (type == 6)
            return MakePoint(sv, Div(Neg(C), Mul(two, A)));
        return MakePoint(H, K);
    case KEY_CTRL_CONIC_RADIUS: {
        if (type == 5)
            return MakeNumber('R', R);
        const Cell a4 = Mul(four, Mul(A, A));
        return MakeNumber('R', Sqrt(Sub(Add(Div(Mul(B, B), a4), Div(Mul(C, C), a4)), Div(D, A))));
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
    *out = Div(Neg(Letter('B')), Mul(real_cell::Small(2), Letter('A')));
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
    const Cell a = Letter('A');
    const Cell b = Letter('B');
    *out = Sqrt(Abs(Sub(Mul(a, a), Mul(b, b))));
    return out;
}

oneside_bcd* ConicHyperbolaFocalDistance(oneside_bcd* out)
{
    using namespace conic_values;
    const Cell a = Letter('A');
    const Cell b = Letter('B');
    *out = Sqrt(Add(Mul(a, a), Mul(b, b)));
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
