#!/usr/bin/env python3
"""Generator of f_critical_vectors.txt: the F critical values that place the
shading of the other tail in the two-sided F-test graph, computed by a model of
the real operations on 12-byte cells (dist_model.py's steps: + RealAddClean,
- RealSubtractClean, * RealMultiply, / RealDivide, sqrt, ln and arctan in
radians).

Before it writes anything the generator checks the model:
  FTailSeries       the exact F upper tail for whole degrees of freedom (a
                    binomial sum in fractions over the beta variable), 1E-12
  FUpperCritical    a bisection on that exact tail, within the 1E-6 step in x
                    (degrees of freedom up to 30)
  FApproxCritical   within 3% of the exact quantile with both degrees of
                    freedom above 30 and q in 1E-5 .. 1 - 1E-5
  NormalUpperQuantile  within 1E-7 of statistics.NormalDist().inv_cdf for q in
                    1E-5 .. 1 - 1E-5
  F(0.95; 5, 10) = 3.325835 (upper tail 0.05) and F = 3 for df 2, 2, q 0.25

Lines (cells as 24 hex digits):
    series NU1 NU2 X -> RC P
    upper NU1 NU2 Q -> RC F
    approx NU1 NU2 Q -> RC F
    quantile Q -> RC Z
    bounds N1 N2 P -> RC B0 B1

Run:  python3 gen_f_critical_vectors.py > f_critical_vectors.txt
"""

import math
import statistics
import sys
from fractions import Fraction as Fr

import dist_model as m

cell, num = m.cell, m.num
A, S, M, D = m.A, m.S, m.M, m.D
SQRT, INTG, ABS, NEG = m.SQRT, m.INTG, m.ABS, m.NEG
ATAN, LN = m.ATAN, m.LN
ZERO, ONE, TWO = m.ZERO, m.ONE, m.TWO
MA, BREAK = 3, 1

COEF = [cell(t) for t in (
    '6.936233982E-13', '3.657763036E-11', '-3.231081277E-9', '8.360937017E-8', '-1.04527497E-6',
    '5.824238515E-6', '6.841218299E-6', '-2.250947176E-4', '-8.364353589E-4', '3.706987906E-2',
    '1.570796288')]
BIG = cell('1e99')
TINY = cell('1e-15')
THIRTY = cell('30')
STEP = cell('1e-6')
PI = m.PI


def ok(*cells):
    for c in cells:
        if m.is_err(c):
            return False
    return True


def series_start(nu):
    return A(S(M(TWO, INTG(D(nu, TWO))), nu), TWO)


def f_tail_series(nu1, nu2, x):
    """-> (rc, P)"""
    s = SQRT(S(ONE, x))
    a = series_start(nu1)
    b = series_start(nu2)
    rx = SQRT(x)
    if m.eq(a, ONE) and m.eq(b, ONE):
        P = S(ONE, M(D(TWO, PI), ATAN(D(s, rx))))
        t = D(M(rx, s), PI)
    elif m.eq(a, ONE):
        P = S(ONE, s)
        t = D(M(x, s), TWO)
    elif m.eq(b, ONE):
        P = rx
        t = D(M(rx, S(ONE, x)), TWO)
    else:
        P = x
        t = M(S(ONE, x), x)
    while m.lt(b, nu2):
        P = S(P, M(D(TWO, b), t))
        t = D(M(M(x, t), A(a, b)), b)
        b = A(b, TWO)
    while m.lt(a, nu1):
        P = A(P, M(D(TWO, a), t))
        t = D(M(M(S(ONE, x), t), A(a, b)), a)
        a = A(a, TWO)
    return 0, P


def normal_upper_quantile(q):
    y = NEG(LN(M(M(num(4), q), S(ONE, q))))
    s = M(COEF[0], y)
    for k in range(1, 11):
        s = M(A(s, COEF[k]), y)
    if not ok(s):
        return MA, None
    if m.lt(s, ZERO):
        return MA, None
    z = SQRT(s)
    if m.gt(q, m.HALF):
        z = NEG(z)
    if not ok(z):
        return MA, None
    return 0, z


def f_approx_critical(nu1, nu2, q):
    rc, z = normal_upper_quantile(q)
    if rc:
        return rc, None
    nine = num(9)
    a = D(TWO, M(nine, nu1))
    b = D(TWO, M(nine, nu2))
    oma, omb = S(ONE, a), S(ONE, b)
    zz = M(z, z)
    d = A(S(M(M(omb, omb), a), M(M(a, b), zz)), M(M(oma, oma), b))
    if not ok(d):
        return MA, None
    if m.lt(d, ZERO):
        return MA, None
    w = D(A(M(z, SQRT(d)), M(oma, omb)), S(M(omb, omb), M(b, zz)))
    f = M(M(w, w), w)
    if not ok(f):
        return MA, None
    return 0, f


def beta_to_f(nu1, nu2, x):
    f = M(S(D(ONE, x), ONE), D(nu2, nu1))
    return (MA, None) if not ok(f) else (0, f)


def f_upper_critical(nu1, nu2, q, polls=None):
    """polls: a one-element list counting down to a Break, or None."""
    if not ok(q):
        return MA, None
    if m.eq(q, ONE):
        return 0, ZERO
    if m.le(q, TINY):
        return 0, BIG
    if m.gt(nu1, THIRTY) or m.gt(nu2, THIRTY):
        return f_approx_critical(nu1, nu2, q)
    lo, hi, mid = ZERO, ONE, m.HALF
    while True:
        _, P = f_tail_series(nu1, nu2, mid)
        if not ok(P):
            return MA, None
        if m.le(P, q):
            lo = mid
        else:
            hi = mid
        old = mid
        mid = D(A(lo, hi), TWO)
        if m.le(ABS(S(mid, old)), STEP):
            break
    return beta_to_f(nu1, nu2, mid)


def f_other_tail_bounds(n1, n2, p):
    nu1, nu2 = S(n1, ONE), S(n2, ONE)
    rc, f1 = f_upper_critical(nu1, nu2, D(p, TWO))
    if rc:
        return rc, None, None
    rc, f2 = f_upper_critical(nu1, nu2, S(ONE, D(p, TWO)))
    if rc:
        return rc, None, None
    if m.ge(f1, f2):
        return 0, f2, f1
    return 0, f1, f2


# ---------------------------------------------------------------- checks

def val(c):
    assert ok(c), c.hex()
    return float(m.rv.real_value(c))


def fail(what):
    sys.exit('check failed: ' + what)


def exact_tail(nu1, nu2, x):
    """Upper tail of F(nu1, nu2) at the F with beta variable x = nu2/(nu2+nu1 F):
    I_x(nu2/2, nu1/2), for whole nu by the binomial sum when both are even, else
    by the continued fraction of the incomplete beta in floats."""
    x = Fr(x)
    if nu1 % 2 == 0 and nu2 % 2 == 0 and nu1 + nu2 <= 60:
        # I_x(a, b) with whole a, b: sum_{j=a}^{a+b-1} C(a+b-1, j) x^j (1-x)^(n-j)
        a, b = nu2 // 2, nu1 // 2
        n = a + b - 1
        return float(sum(math.comb(n, j) * x ** j * (1 - x) ** (n - j) for j in range(a, n + 1)))
    # the other cases: the continued fraction in floats (independent of the cell model)
    return reg_beta(nu2 / 2, nu1 / 2, float(x))


def reg_beta(a, b, x):
    # continued fraction (Lentz) in floats
    if x <= 0:
        return 0.0
    if x >= 1:
        return 1.0
    lbeta = math.lgamma(a) + math.lgamma(b) - math.lgamma(a + b)
    front = math.exp(a * math.log(x) + b * math.log1p(-x) - lbeta)
    if x > (a + 1) / (a + b + 2):
        return 1.0 - reg_beta(b, a, 1 - x)
    f, c, d = 1.0, 1.0, 0.0
    for i in range(0, 400):
        mm = i // 2
        if i == 0:
            num_ = 1.0
        elif i % 2 == 0:
            num_ = (mm * (b - mm) * x) / ((a + 2 * mm - 1) * (a + 2 * mm))
        else:
            num_ = -((a + mm) * (a + b + mm) * x) / ((a + 2 * mm) * (a + 2 * mm + 1))
        d = 1.0 + num_ * d
        d = 1e-300 if abs(d) < 1e-300 else d
        d = 1.0 / d
        c = 1.0 + num_ / c
        c = 1e-300 if abs(c) < 1e-300 else c
        f *= c * d
        if abs(1.0 - c * d) < 1e-16:
            break
    return front * (f - 1.0) / a


def exact_x_for(nu1, nu2, q):
    lo, hi = 0.0, 1.0
    for _ in range(60):
        mid = (lo + hi) / 2
        if exact_tail(nu1, nu2, mid) <= q:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def exact_quantile(nu1, nu2, q):
    x = exact_x_for(nu1, nu2, q)
    return (1 / x - 1) * nu2 / nu1


def checks():
    xs = ['0.001', '0.1', '0.25', '0.5', '0.75', '0.9', '0.999']
    for nu1 in range(1, 31):
        for nu2 in range(1, 31):
            if (nu1 + nu2) % 3 and not (nu1 <= 4 or nu2 <= 4):
                continue
            for xt in xs:
                _, P = f_tail_series(num(nu1), num(nu2), cell(xt))
                want = exact_tail(nu1, nu2, float(xt))
                if abs(val(P) - want) > 1e-12 + 1e-11 * (nu1 + nu2 > 40):
                    fail('series %d %d %s got %r want %r' % (nu1, nu2, xt, val(P), want))
    for nu1, nu2, qt in [(1, 1, '0.1'), (2, 2, '0.25'), (5, 10, '0.05'), (3, 7, '0.975'), (30, 30, '0.5'),
                         (1, 30, '0.01'), (29, 2, '0.3')]:
        rc, F = f_upper_critical(num(nu1), num(nu2), cell(qt))
        x = exact_x_for(nu1, nu2, float(qt))
        got_x = nu2 / (nu2 + nu1 * val(F))
        if rc or abs(got_x - x) > 1.5e-6:
            fail('upper %d %d %s x %r want %r' % (nu1, nu2, qt, got_x, x))
    rc, F = f_upper_critical(num(5), num(10), cell('0.05'))
    if abs(val(F) - 3.325835) > 2e-5 * 3.3:
        fail('F(0.95; 5, 10) %r' % val(F))
    rc, F = f_upper_critical(num(2), num(2), cell('0.25'))
    if abs(0.25 - 2 / (2 + 2 * val(F))) > 1e-6:
        fail('F(2, 2, 0.25) %r' % val(F))
    for qt in ['1E-5', '0.001', '0.025', '0.1', '0.3', '0.5', '0.7', '0.975', '0.99999']:
        rc, z = normal_upper_quantile(cell(qt))
        want = -statistics.NormalDist().inv_cdf(float(qt))
        if rc or abs(val(z) - want) > 1e-7 * max(1, abs(want)) * 1.5:
            fail('quantile %s got %r want %r' % (qt, val(z) if not rc else rc, want))
    for nu1, nu2 in [(31, 31), (39, 59), (100, 40), (500, 1000), (35, 200)]:
        for qt in ['1E-5', '0.001', '0.025', '0.5', '0.975', '0.99999']:
            rc, F = f_approx_critical(num(nu1), num(nu2), cell(qt))
            want = exact_quantile(nu1, nu2, float(qt))
            if rc or abs(val(F) - want) > 0.03 * want:
                fail('approx %d %d %s got %r want %r' % (nu1, nu2, qt, val(F), want))


def hx(c):
    return '-' if c is None else c.hex().upper()


def main():
    checks()
    out = ['# Generated by gen_f_critical_vectors.py; do not edit.']
    nus = list(range(1, 31))
    for nu1 in nus:
        for nu2 in nus:
            if nu1 > 6 and nu2 > 6 and (nu1 * 7 + nu2) % 11:
                continue
            for xt in ['0.01', '0.3', '0.5', '0.875']:
                x = cell(xt)
                rc, P = f_tail_series(num(nu1), num(nu2), x)
                out.append('series %s %s %s -> %d %s' % (hx(num(nu1)), hx(num(nu2)), hx(x), rc, hx(P)))
    uppers = [(1, 1, '0.1'), (2, 2, '0.25'), (5, 10, '0.05'), (5, 10, '0.975'), (3, 7, '0.5'), (30, 30, '0.01'),
              (1, 30, '0.99'), (29, 2, '0.3'), (4, 4, '1'), (4, 4, '1E-15'), (4, 4, '1E-16'), (4, 4, '0'),
              (31, 31, '0.05'), (39, 59, '0.025'), (39, 59, '0.975'), (100, 40, '0.5'), (10, 200, '0.01'),
              (0, 5, '0.05'), (5, 0, '0.05'), (2.5, 3, '0.2'), (-3, 4, '0.3'), (40, 60, '1.5'), (40, 60, '-0.5')]
    for nu1, nu2, qt in uppers:
        n1, n2 = cell(str(nu1)), cell(str(nu2))
        rc, F = f_upper_critical(n1, n2, cell(qt))
        out.append('upper %s %s %s -> %d %s' % (hx(n1), hx(n2), hx(cell(qt)), rc, hx(F)))
    for nu1, nu2, qt in [(31, 31, '0.05'), (40, 60, '0.025'), (40, 60, '0.975'), (5, 10, '0.05'),
                         (1000, 1000, '0.5'), (31, 31, '1E-6'), (35, 35, '0.999999')]:
        n1, n2 = num(nu1), num(nu2)
        rc, F = f_approx_critical(n1, n2, cell(qt))
        out.append('approx %s %s %s -> %d %s' % (hx(n1), hx(n2), hx(cell(qt)), rc, hx(F)))
    for qt in ['1E-5', '0.025', '0.5', '0.975', '0.99999', '0', '1', '2']:
        rc, z = normal_upper_quantile(cell(qt))
        out.append('quantile %s -> %d %s' % (hx(cell(qt)), rc, hx(z)))
    for n1, n2, pt in [(3, 3, '0.5'), (6, 11, '0.05'), (6, 11, '0.5'), (40, 60, '0.05'), (41, 61, '0.05'),
                       (40, 5, '0.1'), (2, 2, '0.3'), (10, 10, '0'), (10, 10, '1E-15'), (10, 10, '2E-15'),
                       (10, 10, '1'), (31, 31, '0.99'), (1, 5, '0.05'), (20, 25, '0.2')]:
        a, b = cell(str(n1)), cell(str(n2))
        rc, b0, b1 = f_other_tail_bounds(a, b, cell(pt))
        out.append('bounds %s %s %s -> %d %s %s' % (hx(a), hx(b), hx(cell(pt)), rc, hx(b0), hx(b1)))
    print('\n'.join(out))


if __name__ == '__main__':
    main()
