// F critical values for the two-sided F-test graph.
#include "calcsys/stat/FCritical.h"

#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/DistCellMath.h"

namespace f_critical {
namespace {

// The normal quantile polynomial, highest power first.
const char* const kQuantileCoefficients[11] = {
    "6.936233982E-13", "3.657763036E-11", "-3.231081277E-9", "8.360937017E-8",
    "-1.04527497E-6",  "5.824238515E-6",  "6.841218299E-6",  "-2.250947176E-4",
    "-8.364353589E-4", "3.706987906E-2",  "1.570796288"};

bool Polled() { return BreakPressed() != 0; }

} // namespace
} // namespace f_critical

void FSeriesStart(const oneside_bcd* nu, oneside_bcd* out)
{
    using namespace dist_cell_math;
    // An odd ν = 5 gives 2·2 - 5 + 2 = 1 and an even ν = 6 gives 2·3 - 6 + 2 = 2. Counting up by 2
    // from there, FTailSeries lands exactly on ν.
    const Cell two = Two();
    *out = Add(Sub(Mul(two, Intg(Div(*nu, two))), *nu), two);
}

// Starts from the closed form of the tail for indices 1 or 2, then raises b to ν2 and after it a
// to ν1. With ν1 = ν2 = 4 and x = 0.5 the start is P = 0.5, t = 0.25; the b step gives P = 0.25, t
// = 0.25, and the a step P = 0.5, the tail at F = 1.
int FTailSeries(FCriticalWork* w)
{
    using namespace dist_cell_math;
    const Cell one = One(), two = Two(), x = w->x;
    w->s = Sqrt(Sub(one, x));
    FSeriesStart(&w->nu1, &w->a);
    FSeriesStart(&w->nu2, &w->b);
    const Cell rx = Sqrt(x);
    const bool aOdd = Eq(w->a, one), bOdd = Eq(w->b, one);
    // The parities of ν1 and ν2 choose the start. P and t must belong to the same pair (a, b), as
    // both loops go on from them.
    if (aOdd && bOdd) {
        w->P = Sub(one, Mul(Div(two, Pi()), Atan(Div(w->s, rx))));
        w->t = Div(Mul(rx, w->s), Pi());
    } else if (aOdd) {
        w->P = Sub(one, w->s);
        w->t = Div(Mul(x, w->s), two);
    } else if (bOdd) {
        w->P = rx;
        w->t = Div(Mul(rx, Sub(one, x)), two);
    } else {
        w->P = x;
        w->t = Mul(Sub(one, x), x);
    }
    while (Lt(w->b, w->nu2)) {
        if (f_critical::Polled()) return kErrBreak;
        // P takes the old term before t moves on, and t uses the old a and b, so b is advanced
        // last.
        w->P = Sub(w->P, Mul(Div(two, w->b), w->t));
        w->t = Div(Mul(Mul(x, w->t), Add(w->a, w->b)), w->b);
        const Cell next = Add(w->b, two);
        if (!Gt(next, w->b)) return kErrMath; // a cell that does not count up never ends
        w->b = next;
    }
    // b stands at the end of its count by now, and the terms carried over from the first loop
    // already hold its factors. Running this loop first would need other recurrences.
    while (Lt(w->a, w->nu1)) {
        if (f_critical::Polled()) return kErrBreak;
        w->P = Add(w->P, Mul(Div(two, w->a), w->t));
        w->t = Div(Mul(Mul(Sub(one, x), w->t), Add(w->a, w->b)), w->a);
        const Cell next = Add(w->a, two);
        if (!Gt(next, w->a)) return kErrMath;
        w->a = next;
    }
    return 0;
}

// Horner's scheme gives z² as a polynomial in y without a constant term. For q = 0.025, y =
// -ln(0.0975) ≈ 2.328, z² ≈ 3.841 and z ≈ 1.96.
int NormalUpperQuantile(FCriticalWork* w)
{
    using namespace dist_cell_math;
    const Cell one = One(), q = w->q;
    const Cell y = Neg(Ln(Mul(Mul(Int(4), q), Sub(one, q))));
    Cell s = Mul(Text(f_critical::kQuantileCoefficients[0]), y);
    for (int k = 1; k <= 10; ++k) s = Mul(Add(s, Text(f_critical::kQuantileCoefficients[k])), y);
    if (IsError(s) || Lt(s, Zero())) return kErrMath;
    Cell z = Sqrt(s);
    // y is the same for q and 1 - q, so the sign of z has to come from q itself.
    if (Gt(q, Half())) z = Neg(z);
    if (IsError(z)) return kErrMath;
    w->P = z;
    return 0;
}

// The Wilson-Hilferty approximation: the cube root v of F is treated through normal variables with
// variances A and B, and the quadratic in v that results is solved. With q = 0.5 and ν1 = ν2, z is
// 0 and v = 1, so F = 1.
int FApproxCritical(FCriticalWork* w)
{
    using namespace dist_cell_math;
    if (NormalUpperQuantile(w) != 0) return kErrMath;
    const Cell one = One(), two = Two(), nine = Int(9), z = w->P;
    w->x = Div(two, Mul(nine, w->nu1)); // A
    w->a = Div(two, Mul(nine, w->nu2)); // B
    w->b = Sub(one, w->x);              // 1 - A
    w->t = Sub(one, w->a);              // 1 - B
    const Cell zz = Mul(z, z);
    // The discriminant with z² taken out. In v below it is z that multiplies its root, so the sign
    // of z picks the root for the upper or the lower tail.
    const Cell d = Add(Sub(Mul(Mul(w->t, w->t), w->x), Mul(Mul(w->x, w->a), zz)), Mul(Mul(w->b, w->b), w->a));
    if (IsError(d) || Lt(d, Zero())) return kErrMath;
    const Cell v = Div(Add(Mul(z, Sqrt(d)), Mul(w->b, w->t)), Sub(Mul(w->t, w->t), Mul(w->a, zz)));
    w->F = Mul(Mul(v, v), v);
    return IsError(w->F) ? static_cast<int>(kErrMath) : 0;
}

// Undoes x = ν2 / (ν2 + ν1·F): x = 0.5 with ν1 = 4 and ν2 = 10 gives F = 2.5.
int BetaToF(FCriticalWork* w, const oneside_bcd* x)
{
    using namespace dist_cell_math;
    const Cell one = One();
    w->F = Mul(Sub(Div(one, *x), one), Div(w->nu2, w->nu1));
    return IsError(w->F) ? static_cast<int>(kErrMath) : 0;
}

int FUpperCritical(FCriticalWork* w)
{
    using namespace dist_cell_math;
    const Cell one = One();
    // An error value compares false against every tail: the bisection would
    // walk to a finite F and report it found.
    if (IsError(w->q)) return kErrMath;
    // The F with no upper tail is 0; with a vanishing one it is unbounded.
    if (Eq(w->q, one)) {
        w->F = Zero();
        return 0;
    }
    if (Le(w->q, Text("1e-15"))) {
        w->F = Text("1e99");
        return 0;
    }
    const Cell thirty = Text("30");
    // One ν above 30 is enough to leave the series, whose loops grow with both.
    if (Gt(w->nu1, thirty) || Gt(w->nu2, thirty)) return FApproxCritical(w);
    const Cell step = Text("1e-6"), two = Two();
    // x runs against F: x near 0 is a large F with a small tail, x near 1 an F near 0 with a tail
    // near 1. The tail therefore rises with x, and lo and hi bracket the wanted x.
    w->lo = Zero();
    w->hi = one;
    w->mid = Half();
    for (;;) {
        if (f_critical::Polled()) return kErrBreak;
        w->x = w->mid;
        const int rc = FTailSeries(w);
        if (rc != 0) return rc;
        // FTailSeries can return 0 with an error value in P, as it does not test P itself.
        if (IsError(w->P)) return kErrMath;
        if (Le(w->P, w->q))
            w->lo = w->mid;
        else
            w->hi = w->mid;
        const Cell old = w->mid;
        w->mid = Div(Add(w->lo, w->hi), two);
        // The midpoint moves by 1/4, then 1/8 and so on; the 19th move, 2^-20, is the first within
        // 1E-6. The tolerance is on x, not on F.
        if (Le(Abs(Sub(w->mid, old)), step)) break;
    }
    const Cell mid = w->mid;
    return BetaToF(w, &mid);
}

int FOtherTailBounds(const oneside_bcd* n1, const oneside_bcd* n2, const oneside_bcd* p, oneside_bcd bounds[2])
{
    using namespace dist_cell_math;
    BreakEnable();
    const Cell one = One(), two = Two();
    FCriticalWork w{};
    w.nu1 = Sub(*n1, one);
    w.nu2 = Sub(*n2, one);
    w.q = Div(*p, two);
    int rc = FUpperCritical(&w);
    if (rc != 0) return rc;
    const Cell f1 = w.F;
    // The record is used again as it is: FUpperCritical leaves nu1 and nu2 alone, so only q
    // changes.
    w.q = Sub(one, Div(*p, two));
    rc = FUpperCritical(&w);
    if (rc != 0) return rc;
    const Cell f2 = w.F;
    if (Ge(f1, f2)) {
        bounds[0] = f2;
        bounds[1] = f1;
    } else {
        bounds[0] = f1;
        bounds[1] = f2;
    }
    return 0;
}
