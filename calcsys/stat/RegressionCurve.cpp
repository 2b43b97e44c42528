// The curve of each statistics graph at one x, in noise-cleaned steps.
#include "calcsys/stat/RegressionCurve.h"

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/StatReals.h"

namespace regression_curve {
namespace {

// Evaluates one model formula at a single x, one arithmetic step at a time. EvalRegressionModel
// chooses the formula by type and composes it from the small helpers here, each of which returns
// its result by value in a cell of its own. No state is kept between calls, and a failed
// calculation shows as an error value in y, whose number becomes the return value.
constexpr int kRadians = 1;

oneside_bcd Add(const oneside_bcd& a, const oneside_bcd& b) { return real_cell::Of(StatRealAdd, a, b); }
oneside_bcd Sub(const oneside_bcd& a, const oneside_bcd& b) { return real_cell::Of(StatRealSub, a, b); }
oneside_bcd Mul(const oneside_bcd& a, const oneside_bcd& b) { return real_cell::Of(StatRealMul, a, b); }

// The quotient is cleaned in place before it is returned, so the next step starts from the cleaned
// value.
oneside_bcd Div(const oneside_bcd& a, const oneside_bcd& b)
{
    oneside_bcd r;
    RealZero(&r);
    RealDivide(&a, &b, &r);
    return *RealCleanNoise(&r, &r);
}

oneside_bcd Abs(const oneside_bcd& a)
{
    oneside_bcd r;
    RealZero(&r);
    RealAbs(&a, &r);
    return *RealCleanNoise(&r, &r);
}

oneside_bcd SinRadians(const oneside_bcd& a)
{
    oneside_bcd r;
    RealZero(&r);
    RealSin(&a, &r, kRadians);
    return *RealCleanNoise(&r, &r);
}

// x^k for k = 1 to 4: x², then x²·x or x²·x².
oneside_bcd Power(const oneside_bcd& x, int k)
{
    if (k == 1) return x;
    const oneside_bcd x2 = Mul(x, x);
    if (k == 2) return x2;
    return k == 3 ? Mul(x2, x) : Mul(x2, x2);
}

// Coefficients run from the highest power down: order 3 gives c[0]x³ + c[1]x² + c[2]x + c[3]. The
// order must be 1 to 4, since Power treats any other exponent as 4.
oneside_bcd Polynomial(const oneside_bcd c[5], int order, const oneside_bcd& x)
{
    oneside_bcd y = Mul(c[0], Power(x, order));
    for (int i = 1; i < order; ++i) y = Add(y, Mul(c[i], Power(x, order - i)));
    return Add(y, c[order]);
}

oneside_bcd NormalDensity(const oneside_bcd& mean, const oneside_bcd& sd, const oneside_bcd& x)
{
    // With mean 10, sd 2 and x 14, z is 2 and half is 2, so the result is e^-2 / (2·√(2π)), about
    // 0.027.
    const oneside_bcd z = Abs(Div(Abs(Sub(x, mean)), sd));
    const oneside_bcd half = Abs(Div(Mul(z, z), real_cell::Small(2)));
    oneside_bcd negated;
    RealZero(&negated);
    RealNegate(&half, &negated);
    const oneside_bcd e = real_cell::Of(StatRealExp, negated);
    oneside_bcd pi;
    RealZero(&pi);
    RealPi(&pi);
    const oneside_bcd root = real_cell::Of(StatRealSqrt, Mul(real_cell::Small(2), pi));
    return Abs(Div(e, Mul(sd, root)));
}

} // namespace
} // namespace regression_curve

int EvalRegressionModel(int type, const oneside_bcd coefficients[5], const oneside_bcd* x, oneside_bcd* out)
{
    using namespace regression_curve;
    const oneside_bcd* c = coefficients;
    oneside_bcd y{};
    switch (type) {
    case 7: y = NormalDensity(c[0], c[1], *x); break;
    case 9:
    case 10: y = Polynomial(c, 1, *x); break;
    case 11: y = Polynomial(c, 2, *x); break;
    case 12: y = Polynomial(c, 3, *x); break;
    case 13: y = Polynomial(c, 4, *x); break;
    case 14: y = Add(c[0], Mul(c[1], real_cell::Of(StatRealLn, *x))); break;
    case 15: y = Mul(c[0], real_cell::Of(StatRealExp, Mul(c[1], *x))); break;
    case 16: y = Mul(c[0], real_cell::Of(StatRealPow, *x, c[1])); break;
    case 17: y = Add(Mul(c[0], SinRadians(Add(Mul(c[1], *x), c[2]))), c[3]); break;
    case 18: {
        oneside_bcd minusB;
        RealZero(&minusB);
        RealNegate(&c[1], &minusB);
        const oneside_bcd e = real_cell::Of(StatRealExp, Mul(minusB, *x));
        // At x = 0 the exponential is 1, so a = 4 and c = 10 give 10 / (1 + 4) = 2.
        y = Div(c[2], Add(real_cell::Small(1), Mul(c[0], e)));
        break;
    }
    default: MakeErrorValue(kErrMath, &y); break;
    }
    *out = y;
    // The output is written only after every input has been read, so out may be the same cell as
    // x.
    return static_cast<int>(ValueErrorCode(out));
}
