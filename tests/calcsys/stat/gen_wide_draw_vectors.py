#!/usr/bin/env python3
"""F, binomial, Poisson, geometric and inverse normal screens drawn
log-uniform over each input's whole range up to its exact ends, and narrow
F and chi-square intervals, from mpmath at 35 digits past the size of the
inputs, by definitions of this file's own: each cumulative mass is the
integral of its density (a narrow interval's across it; else beta in
y = n·v/(n·v + d) for the F, beta in 1 - p for the binomial, gamma for the
Poisson), taken from the given point out
along the falling side of the log-concave density in pieces that double,
until what is left is below 1E-45 of the sum; each density from ln-gamma;
the geometric from its closed form; the inverse normal from mpmath's erfinv
at 130 digits.

Run:  python3 gen_wide_draw_vectors.py > wide_draw_vectors.txt
      (or with section names: those sections' lines alone)
then mark each line with the outcome its replay finds (mark_sweep_outcomes.py).
"""
import decimal
import random
import sys

import mpmath as mp

mp.mp.dps = 130
R = random.Random('wide draw 2026')
LO, TOP = mp.mpf('1E-99'), mp.mpf('9.99999999999999E99')


def typed(v):
    d = decimal.Decimal(mp.nstr(mp.mpf(v), 15, strip_zeros=True)).normalize()
    return ('%s' % d).replace('E+', 'E')


def lu(lo, hi):
    e = R.uniform(float(mp.log10(mp.mpf(lo))), float(mp.log10(mp.mpf(hi))))
    return mp.power(10, e)


def whole(lo, hi):
    """A whole number log-uniform in [lo, hi], now and then an end itself."""
    r = R.random()
    if r < 0.05: return typed(mp.mpf(lo))
    if r < 0.1: return typed(mp.mpf(hi))
    return typed(mp.nint(lu(lo, hi)))


def text(v):
    if abs(v) < LO: return '0'
    return mp.nstr(v, 20, min_fixed=1, max_fixed=0, strip_zeros=False)


def out(fields, v):
    mp.mp.dps = 130
    print(' '.join(fields) + ' -> ' + text(v))


def digits_for(*values):
    """Working digits that keep ln f's differences near a point to 1E-30:
    30 past the size of the largest input."""
    return 35 + max(int(mp.log10(abs(mp.mpf(v)) + 1)) for v in values)


def tail_mass(logf, slope, x, toward, end, width):
    """The integral of e^logf from x to `end` (toward = -1 below, +1 above),
    the density falling all the way (x on the falling side of its mode)."""
    h = slope(x)
    step = width if h == 0 else min(width, 1 / abs(h))
    total, near = mp.mpf(0), x
    peak = logf(x)
    while True:
        far = near + toward * step
        if (far - end) * toward >= 0: far = end
        total += abs(mp.quad(lambda t: mp.exp(logf(t) - peak), [min(near, far), max(near, far)]))
        # What is left is below the last piece's end density times the
        # scale of the density's fall there, as ln f is concave.
        if far == end or mp.exp(logf(far) - peak) * max(step, 1 / abs(slope(far))) < total * mp.mpf('1E-45'): break
        near, step = far, step * 2
    return total * mp.exp(peak)


def beta_lower(a, b, y):
    """I_y(a, b) for a, b >= 1."""
    lb = mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)
    logf = lambda t: (a - 1) * mp.log(t) + (b - 1) * mp.log1p(-t) - lb
    mode = (a - 1) / (a + b - 2) if a + b > 2 else mp.mpf(1) / 2
    width = mp.sqrt(a * b / ((a + b) ** 2 * (a + b + 1)))
    if y <= 0: return mp.mpf(0)
    if y >= 1: return mp.mpf(1)
    slope = lambda t: (a - 1) / t - (b - 1) / (1 - t)
    if y <= mode: return tail_mass(logf, slope, y, -1, mp.mpf(0), width)
    return 1 - tail_mass(logf, slope, y, 1, mp.mpf(1), width)


def gamma_upper(a, x):
    """Q(a, x) for a >= 1."""
    lg = mp.loggamma(a)
    logf = lambda t: (a - 1) * mp.log(t) - t - lg
    mode, width = a - 1, mp.sqrt(a)
    slope = lambda t: (a - 1) / t - 1
    if x >= mode: return tail_mass(logf, slope, x, 1, x + 1000 * width + 1000 * x, width)
    return 1 - tail_mass(logf, slope, x, -1, mp.mpf(0), width)


def f_cd(lo, hi, n, d):
    """P(lo < F < hi): for a narrow interval (hi within 1% of lo) the
    integral of the density across it, where the tails of its bounds lie
    close together; else the difference of the tails."""
    if lo > 0 and hi <= lo * mp.mpf('1.01'):
        peak = mp.log(f_pd(lo, n, d))
        return mp.quad(lambda v: mp.exp(mp.log(f_pd(v, n, d)) - peak), [lo, hi]) * mp.exp(peak)
    y = lambda v: n * v / (n * v + d)
    return beta_lower(n / 2, d / 2, y(hi)) - beta_lower(n / 2, d / 2, y(lo))


def f_pd(x, n, d):
    l = (n / 2) * mp.log(n / d) + (n / 2 - 1) * mp.log(x) - ((n + d) / 2) * mp.log1p(n * x / d)
    l -= mp.loggamma(n / 2) + mp.loggamma(d / 2) - mp.loggamma((n + d) / 2)
    return mp.exp(l)


def binom_pd(x, n, p):
    l = mp.loggamma(n + 1) - mp.loggamma(x + 1) - mp.loggamma(n - x + 1) + x * mp.log(p) + (n - x) * mp.log1p(-p)
    return mp.exp(l)


def pois_pd(x, lam):
    return mp.exp(x * mp.log(lam) - lam - mp.loggamma(x + 1))


def f_lines():
    for i in range(40):
        kind = i % 4
        if kind == 0:    # both df large
            n, d = whole('1E6', TOP), whole('1E6', TOP)
        elif kind == 1:  # one large, one moderate
            n, d = whole('2', '1E4'), whole('1E6', TOP)
            if R.random() < 0.5: n, d = d, n
        else:            # anything from 2 up
            n, d = whole('2', TOP), whole('2', TOP)
        mp.mp.dps = digits_for(n, d)
        N, D = mp.mpf(n), mp.mpf(d)
        width = mp.sqrt(2 / N + 2 / D)
        lo = typed(mp.mpf(1) * mp.exp(R.uniform(-8, 8) * width)) if R.random() < 0.8 else typed(lu('1E-99', TOP))
        if R.random() < 0.5:
            hi = typed(mp.mpf(lo) * (1 + lu('1E-14', '1E-2')))
            out(['fcd', lo, hi, n, d], f_cd(mp.mpf(lo), mp.mpf(hi), N, D))
        else:
            out(['fcd', '0', lo, n, d], f_cd(mp.mpf(0), mp.mpf(lo), N, D))
            out(['fpd', lo, n, d], f_pd(mp.mpf(lo), N, D))


def binomial_lines():
    for i in range(40):
        n = whole('1', '1E97') if i % 2 else whole('1E15', '1E97')
        mp.mp.dps = digits_for(n)
        N = mp.mpf(n)
        p = typed(lu('1E-99', '0.999999999999999')) if R.random() < 0.7 else typed(1 - lu('1E-15', '0.5'))
        P = mp.mpf(p)
        mean, sd = N * P, mp.sqrt(N * P * (1 - P))
        x = typed(mp.nint(mean + R.uniform(-6, 6) * sd)) if R.random() < 0.8 else typed(mp.nint(lu('1', N)))
        X = mp.mpf(x)
        if X < 0 or X > N: continue
        out(['binompd', x, n, p], binom_pd(X, N, P))
        if X < N: out(['binomcd', x, n, p], beta_lower(N - X, X + 1, 1 - P) if N - X >= 1 else 1)


def poisson_lines():
    for i in range(40):
        lam = typed(lu('1E-99', TOP))
        mp.mp.dps = digits_for(lam, TOP)
        L = mp.mpf(lam)
        x = typed(mp.nint(L + R.uniform(-6, 6) * mp.sqrt(L))) if R.random() < 0.8 else typed(mp.nint(lu('1', TOP)))
        X = mp.mpf(x)
        if X < 0: continue
        out(['poispd', x, lam], pois_pd(X, L))
        out(['poiscd', x, lam], gamma_upper(X + 1, L))


def geometric_lines():
    for i in range(40):
        p = typed(lu('1E-99', '0.999999999999999'))
        P = mp.mpf(p)
        x = typed(mp.nint(lu('1', TOP)) if R.random() < 0.5 else mp.nint(lu('1', 10 / P)))
        X = mp.mpf(x)
        out(['geopd', x, p], P * mp.exp((X - 1) * mp.log1p(-P)))
        out(['geocd', x, p], -mp.expm1(X * mp.log1p(-P)))


def normal_quantile(q):
    """x with P(Z > x) = q (1 - 2q exact at 130 digits for q from 1E-99)."""
    with mp.workdps(130):
        return mp.sqrt(2) * mp.erfinv(1 - 2 * q)


def inverse_normal_lines():
    for i in range(60):
        if i % 3 == 0: area = typed(lu('1E-99', '1E-3'))
        elif i % 3 == 1: area = typed(1 - lu('1E-15', '1E-3'))
        else: area = typed(lu('1E-3', '0.999'))
        A = mp.mpf(area)
        sigma = typed(lu('1E-99', TOP)) if R.random() < 0.5 else '1'
        mu = typed(lu('1E-99', TOP) * R.choice([-1, 1])) if R.random() < 0.5 else '0'
        S, M = mp.mpf(sigma), mp.mpf(mu)
        tail = ['Left', 'Right', 'Center'][i % 3 if i % 2 else (i // 2) % 3]
        if tail == 'Left': v = M + S * normal_quantile(1 - A)
        elif tail == 'Right': v = M + S * normal_quantile(A)
        else: v = M + S * normal_quantile((1 - A) / 2)
        if abs(v) > TOP or (v != 0 and abs(v) < LO): continue
        out(['invnorm', tail, area, sigma, mu], v)


def f_pd_top_lines():
    """The F density with a df from 5E99 to the range's top, where the sums
    of the df and their doubles, or x times the first, leave the number
    range."""
    for n, d in [('1E46', '5E99'), ('3.3E12', '9.99999999999999E99'), ('9.99999999999999E99', '7.1E30'),
                 ('5.00000000000001E99', '9.99999999999999E99'), ('9.99999999999999E99', '9.99999999999999E99'),
                 ('9.99999999999999E99', '1E4'), ('6E99', '2500'), ('2E4', '9.99999999999999E99')]:
        mp.mp.dps = digits_for(n, d)
        N, D = mp.mpf(n), mp.mpf(d)
        width = mp.sqrt(2 / N + 2 / D)
        for z in ('-3', '0', '0.5', '4', '9'):
            x = typed(1 + mp.mpf(z) * max(width, mp.mpf('1E-14')))
            out(['fpd', x, n, d], f_pd(mp.mpf(x), N, D))


def f_narrow_moderate_lines():
    """Narrow F C.D. intervals (upper = lower·(1 + 1E-14…1E-2)) with both df
    from 2 to 2E6, from a draw of their own."""
    draw = random.Random('narrow moderate F')
    for _ in range(40):
        n = typed(mp.nint(mp.power(10, draw.uniform(mp.log10(2), mp.log10(2E6)))))
        d = typed(mp.nint(mp.power(10, draw.uniform(mp.log10(2), mp.log10(2E6)))))
        mp.mp.dps = digits_for(n, d)
        N, D = mp.mpf(n), mp.mpf(d)
        lo = typed(mp.power(10, draw.uniform(-3, 1.5)))
        hi = typed(mp.mpf(lo) * (1 + mp.power(10, draw.uniform(-14, -2))))
        out(['fcd', lo, hi, n, d], f_cd(mp.mpf(lo), mp.mpf(hi), N, D))



def chi_narrow_large_df_lines():
    """Narrow chi-square C.D. intervals (upper = lower·(1 + 1E-14…1E-8))
    within 4 standard deviations of the mean, df from 1E6 to 1E28: the
    integral of the density across the interval, from a draw of its own."""
    draw = random.Random('chi narrow probe')
    for _ in range(30):
        df = typed(mp.nint(mp.power(10, draw.uniform(6, 28))))
        mp.mp.dps = 80
        D = mp.mpf(df)
        lo = typed(D + draw.uniform(-4, 4) * mp.sqrt(2 * D))
        hi = typed(mp.mpf(lo) * (1 + mp.power(10, draw.uniform(-14, -8))))
        L, H = mp.mpf(lo), mp.mpf(hi)
        if H <= L: continue
        a = D / 2
        lf = lambda x: (a - 1) * mp.log(x / 2) - x / 2 - mp.loggamma(a) - mp.log(2)
        peak = lf(L)
        out(['chicd', lo, hi, df], mp.quad(lambda x: mp.exp(lf(x) - peak), [L, H]) * mp.exp(peak))

print('# F, binomial, Poisson, geometric and inverse normal screens drawn over each input\'s')
print('# whole range (gen_wide_draw_vectors.py, mpmath at 35 digits past the inputs\' size). The last word is the')
print('# outcome the replay found: shown = 10 digits right; error = Ma ERROR of a named class.')
SECTIONS = (f_pd_top_lines, f_lines, binomial_lines, poisson_lines, geometric_lines, inverse_normal_lines,
            f_narrow_moderate_lines, chi_narrow_large_df_lines)
for section in SECTIONS:
    if len(sys.argv) < 2 or section.__name__ in sys.argv[1:]:
        section()
