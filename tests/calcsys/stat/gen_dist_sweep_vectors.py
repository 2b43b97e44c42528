#!/usr/bin/env python3
"""The distribution screens over every size their input allows, for the
replay in DistSweepVectorTest.cpp: P.D., C.D. and inverse of the normal, t,
chi-square and F distributions, and P.D. and C.D. of the binomial, Poisson
and geometric ones, with sizes n, lambda and df from 1 to 1E15 and on to the
input's limit, probabilities from 1E-99 to 1 - 1E-15, bounds at +-1E99 and
sigma from 1E-50 to 1E50. Each value is written with 20 significant digits;
those from the quadrature below hold 11 or more of them far out in a tail
(a Poisson tail of 3.5E-91 at lambda 1E5 agrees with mpmath's own incomplete
gamma function to 1.6E-11), the others many more. A value below the number
range's 1E-99 is written as 0.

The values come from mpmath, independently of the calculator's steps: the
densities from ln-gamma at a working precision that holds every digit of the
largest logarithm, the tails from mpmath's own incomplete gamma and beta
functions where they are fast, else from a tanh-sinh quadrature of the
density split around its peak, and the binomial and Poisson tails as sums of
their terms where few. mpmath is needed only to write the file.

Lines (inputs as typed on the screen):

    normpd X SIGMA MU -> P          normcd LOWER UPPER SIGMA MU -> P
    invnorm Left|Right AREA SIGMA MU -> X
    tpd X DF -> P                   tcd LOWER UPPER DF -> P
    invt LEVEL DF -> T
    chipd X DF -> P                 chicd LOWER UPPER DF -> P
    fpd X N D -> P                  fcd LOWER UPPER N D -> P
    binompd X N P -> P              binomcd X N P -> P
    poispd X MU -> P                poiscd X MU -> P
    geopd X P -> P                  geocd X P -> P

Every line must show its value to 10 right digits; an error may stand only on
the lines of a class the replay test's ErrorClass names (the binomial of 5E6
trials and more, F of 1999999 degrees of freedom and more). A line that ends in
'shown' must show its value whatever its class.

Run:  python3 gen_dist_sweep_vectors.py > dist_sweep_vectors.txt
"""

import decimal
import sys

import mpmath as mp

mp.mp.dps = 60

SIZES = ['1', '2', '5', '10', '100', '1000', '1E4', '1E5', '1E6', '1E7', '1E8', '1E9', '1E10', '1E12', '1E13',
         '1E14', '1E15']


def text(v):
    # Below the number range's 1E-99 the screen shows 0.
    if abs(v) < mp.mpf('1E-99'):
        return '0'
    return mp.nstr(v, 20, min_fixed=1, max_fixed=0, strip_zeros=False)


def typed(v):
    """v as the user types it: 15 significant digits."""
    d = decimal.Decimal(mp.nstr(mp.mpf(v), 15, strip_zeros=True)).normalize()
    return ('%s' % d).replace('E+', 'E')


def whole(v):
    return typed(mp.nint(v))


def emit(*fields, shown=False):
    line = ' '.join(fields[:-1]) + ' -> ' + text(fields[-1])
    print(line + ' shown' if shown else line)


# ---------------------------------------------------------------- peak quadrature

def peak_integral(logf, lo, hi, mode, width):
    """The integral of e^logf from lo to hi (hi may be +inf), split at the
    mode and at 1, 2, 4, ... widths from it, where the integrand lives."""
    points = {mp.mpf(lo)}
    if hi != mp.inf:
        points.add(mp.mpf(hi))
    for k in [0] + [2 ** j for j in range(0, 12)]:
        for s in (-1, 1):
            t = mode + s * k * width
            if lo < t and (hi == mp.inf or t < hi):
                points.add(t)
    # A tail far from the mode lives next to its end: a mesh graded towards
    # each finite end.
    for end, side in ((mp.mpf(lo), 1), (mp.mpf(hi), -1)):
        if end == mp.inf:
            continue
        for j in range(0, 40):
            t = end + side * width * mp.mpf(2) ** (6 - j)
            if lo < t and (hi == mp.inf or t < hi):
                points.add(t)
    points = sorted(points)
    if hi == mp.inf:
        points.append(mp.inf)
    return mp.quad(lambda t: mp.exp(logf(t)), points, maxdegree=10)


# ---------------------------------------------------------------- models

def gamma_lower(a, x):
    """P(a, x)."""
    a, x = mp.mpf(a), mp.mpf(x)
    if x <= 0:
        return mp.mpf(0)
    if a <= mp.mpf('1E4'):
        return mp.gammainc(a, 0, x, regularized=True)
    logf = lambda t: (a - 1) * mp.log(t) - t - mp.loggamma(a)
    mode, width = a - 1, mp.sqrt(a)
    if x < mode:
        return peak_integral(logf, 0, x, mode, width)
    return 1 - peak_integral(logf, x, mp.inf, mode, width)


def gamma_upper(a, x):
    a, x = mp.mpf(a), mp.mpf(x)
    if x <= 0:
        return mp.mpf(1)
    if a <= mp.mpf('1E4'):
        return mp.gammainc(a, x, mp.inf, regularized=True)
    logf = lambda t: (a - 1) * mp.log(t) - t - mp.loggamma(a)
    mode, width = a - 1, mp.sqrt(a)
    if x > mode:
        return peak_integral(logf, x, mp.inf, mode, width)
    return 1 - peak_integral(logf, 0, x, mode, width)


def beta_reg(a, b, x):
    """I_x(a, b) by the quadrature of the beta density."""
    a, b, x = mp.mpf(a), mp.mpf(b), mp.mpf(x)
    if x <= 0:
        return mp.mpf(0)
    if x >= 1:
        return mp.mpf(1)
    if a + b < 200:
        return mp.betainc(a, b, 0, x, regularized=True)
    lb = mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)
    logf = lambda t: (a - 1) * mp.log(t) + (b - 1) * mp.log1p(-t) - lb
    mode = (a - 1) / (a + b - 2) if a > 1 and b > 1 else (0 if a <= 1 else 1)
    width = mp.sqrt(a * b / (a + b) ** 3)
    if x <= mode:
        return peak_integral(logf, 0, x, mode, width)
    return 1 - peak_integral(logf, x, 1, mode, width)


def normal_cd(lo, hi, sigma, mu):
    zl, zh = (mp.mpf(lo) - mu) / sigma, (mp.mpf(hi) - mu) / sigma
    if zl >= 0:
        return mp.ncdf(-zl) - mp.ncdf(-zh)
    return mp.ncdf(zh) - mp.ncdf(zl)


def t_upper(t, df):
    t, df = mp.mpf(t), mp.mpf(df)
    if t < 0:
        return 1 - t_upper(-t, df)
    if df <= 100:
        return mp.betainc(df / 2, mp.mpf(1) / 2, 0, df / (df + t * t), regularized=True) / 2
    c = mp.loggamma((df + 1) / 2) - mp.loggamma(df / 2) - mp.log(mp.pi * df) / 2
    logf = lambda x: c - (df + 1) / 2 * mp.log1p(x * x / df)
    return peak_integral(logf, t, mp.inf, 0, 1)


def t_between(lo, hi, df):
    return t_upper(lo, df) - t_upper(hi, df)


def t_pd(x, df):
    x, df = mp.mpf(x), mp.mpf(df)
    c = mp.loggamma((df + 1) / 2) - mp.loggamma(df / 2) - mp.log(mp.pi * df) / 2
    return mp.exp(c - (df + 1) / 2 * mp.log1p(x * x / df))


def chi_pd(x, df):
    x, df = mp.mpf(x), mp.mpf(df)
    h = df / 2
    return mp.exp((h - 1) * mp.log(x) - x / 2 - h * mp.log(2) - mp.loggamma(h))


def f_pd(x, n, d):
    x, n, d = mp.mpf(x), mp.mpf(n), mp.mpf(d)
    lb = mp.loggamma(n / 2) + mp.loggamma(d / 2) - mp.loggamma((n + d) / 2)
    return mp.exp(n / 2 * mp.log(n) + d / 2 * mp.log(d) + (n / 2 - 1) * mp.log(x) - (n + d) / 2 * mp.log(d + n * x) - lb)


def f_lower(v, n, d):
    v, n, d = mp.mpf(v), mp.mpf(n), mp.mpf(d)
    if v <= 0:
        return mp.mpf(0)
    return beta_reg(n / 2, d / 2, n * v / (n * v + d))


def f_upper(v, n, d):
    """P(F > v), as a tail of its own (not 1 - P(F < v), which loses a far tail)."""
    v, n, d = mp.mpf(v), mp.mpf(n), mp.mpf(d)
    return beta_reg(d / 2, n / 2, d / (n * v + d))


def binom_pd(k, n, p):
    k, n, p = mp.mpf(k), mp.mpf(n), mp.mpf(p)
    if k < 0 or k > n:
        return mp.mpf(0)
    lc = mp.loggamma(n + 1) - mp.loggamma(k + 1) - mp.loggamma(n - k + 1)
    lp = k * mp.log(p) if k > 0 else 0
    lq = (n - k) * mp.log1p(-p) if n > k else 0
    return mp.exp(lc + lp + lq)


def binom_cd(k, n, p):
    k, n, p = mp.mpf(k), mp.mpf(n), mp.mpf(p)
    if k < 0:
        return mp.mpf(0)
    if k >= n:
        return mp.mpf(1)
    if k <= 400:
        return mp.fsum(binom_pd(j, n, p) for j in range(int(k) + 1))
    if n - k <= 400:
        return 1 - mp.fsum(binom_pd(n - j, n, p) for j in range(int(n - k)))
    return beta_reg(n - k, k + 1, 1 - p)


def pois_pd(k, lam):
    k, lam = mp.mpf(k), mp.mpf(lam)
    if k == 0:
        return mp.exp(-lam)
    return mp.exp(k * mp.log(lam) - lam - mp.loggamma(k + 1))


def pois_cd(k, lam):
    k, lam = mp.mpf(k), mp.mpf(lam)
    if k <= 400:
        return mp.fsum(pois_pd(j, lam) for j in range(int(k) + 1))
    return gamma_upper(k + 1, lam)


def geo_pd(x, p):
    x, p = mp.mpf(x), mp.mpf(p)
    return p * mp.exp((x - 1) * mp.log1p(-p))


def geo_cd(x, p):
    x, p = mp.mpf(x), mp.mpf(p)
    return -mp.expm1(x * mp.log1p(-p))


def normal_quantile_upper(area):
    area = mp.mpf(area)
    if area == mp.mpf('0.5'):
        return mp.mpf(0)
    if area > mp.mpf('0.5'):
        return -normal_quantile_upper(1 - area)
    start = mp.sqrt(-2 * mp.log(area))
    return mp.findroot(lambda x: mp.log(mp.ncdf(-x)) - mp.log(area), start)


def t_quantile_upper(q, df):
    """t with P(T > t) = q, q < 1/2, on ln P."""
    q, df = mp.mpf(q), mp.mpf(df)
    low, high = mp.mpf(0), mp.mpf(1)
    while t_upper(high, df) > q:
        low, high = high, high * 2
    for _ in range(60):
        middle = (low + high) / 2
        if t_upper(middle, df) > q:
            low = middle
        else:
            high = middle
    return mp.findroot(lambda x: mp.log(t_upper(x, df)) - mp.log(q), (low + high) / 2)


# ---------------------------------------------------------------- sweeps

def working_precision(*values):
    """Digits enough for the largest logarithm: 50 beyond its exponent."""
    top = max(abs(int(mp.floor(mp.log10(abs(mp.mpf(v)))))) if mp.mpf(v) != 0 else 0 for v in values)
    mp.mp.dps = 60 + top


def poisson_lines():
    cases = []
    for lam in SIZES + ['1E20', '1E50', '3E97']:
        m = mp.mpf(lam)
        s = mp.sqrt(m)
        for k in (0, -20, -5, -1, 0.5, 1, 5, 20):
            x = m + k * s if k != 0 else m
            if x >= 0:
                cases.append((whole(x), lam))
        cases.append(('0', lam))
    for lam in ('1E-99', '1E-50', '1E-10', '0.5'):
        for x in ('0', '1', '2', '50', '1E4'):
            cases.append((x, lam))
    for x, lam in dict.fromkeys(cases):
        working_precision(x, lam)
        emit('poispd', x, lam, pois_pd(x, lam))
        if mp.mpf(lam) <= mp.mpf('1E15') and mp.mpf(x) <= mp.mpf('1E16'):
            emit('poiscd', x, lam, pois_cd(x, lam))
    mp.mp.dps = 60


BINOM_P = ['0.5', '0.3', '0.123456789012345', '1E-3', '1E-15', '1E-20', '1E-99', '0.999999999999999']


def binomial_lines():
    cases = []
    for n in SIZES + ['1E20', '1E50', '1E90', '1E97']:
        nn = mp.mpf(n)
        for p in BINOM_P:
            pp = mp.mpf(p)
            m = nn * pp
            s = mp.sqrt(m * (1 - pp))
            for k in (-20, -3, 0, 1, 3, 20):
                x = mp.nint(m + k * s)
                if 0 <= x <= nn:
                    cases.append((whole(x), n, p))
            for x in ('0', '1', '2'):
                if mp.mpf(x) <= nn:
                    cases.append((x, n, p))
            if nn <= mp.mpf('1E15'):
                cases.append((whole(nn), n, p))
                cases.append((whole(nn - 1), n, p))
    for x, n, p in dict.fromkeys(cases):
        working_precision(x, n, p, '1E10')
        emit('binompd', x, n, p, binom_pd(x, n, p))
        if mp.mpf(n) <= mp.mpf('1E15') or mp.mpf(x) <= 2:
            emit('binomcd', x, n, p, binom_cd(x, n, p))
    mp.mp.dps = 60


def geometric_lines():
    for p in ('1E-99', '1E-50', '1E-20', '1E-16', '1E-5', '0.3', '0.9', '0.999999999999999'):
        for x in ('1', '2', '10', '1E5', '1E16', '1E20', '1E50', '1E99'):
            working_precision(x, p)
            emit('geopd', x, p, geo_pd(x, p))
            emit('geocd', x, p, geo_cd(x, p))
    mp.mp.dps = 60


def normal_lines():
    for sigma in ('1E-50', '1E-10', '0.1', '1', '1E10', '1E50'):
        s = mp.mpf(sigma)
        for mu in ('0', '1.4', '-3E40'):
            m = mp.mpf(mu)
            for k in ('-30', '-10', '-1', '0.5', '1.5', '10', '30'):
                v = typed(m + mp.mpf(k) * s)
                emit('normpd', v, sigma, mu, mp.npdf(mp.mpf(v), m, s))
                emit('normcd', '-1E99', v, sigma, mu, normal_cd('-1E99', v, s, m))
                emit('normcd', v, '1E99', sigma, mu, normal_cd(v, '1E99', s, m))
            emit('normcd', '-1E99', '1E99', sigma, mu, mp.mpf(1))
            for area in ('1E-99', '1E-50', '1E-15', '1E-5', '0.3', '0.5', '0.9', '0.9999999999', '0.999999999999999'):
                x = normal_quantile_upper(area)
                emit('invnorm', 'Left', area, sigma, mu, m - s * x, shown=True)
                emit('invnorm', 'Right', area, sigma, mu, m + s * x, shown=True)
    # -1E99 to 1.5 with sigma 0.1 and mu 1.4.
    emit('normcd', '-1E99', '1.5', '0.1', '1.4', normal_cd('-1E99', '1.5', mp.mpf('0.1'), mp.mpf('1.4')), shown=True)


def t_lines():
    for df in SIZES + ['1E20', '1E50']:
        working_precision(df, '1E10')
        for t in ('0.5', '2', '5', '30', '1E3'):
            emit('tpd', t, df, t_pd(t, df))
            emit('tpd', '-' + t, df, t_pd(t, df))
            if mp.mpf(df) <= mp.mpf('1E15'):
                emit('tcd', t, '1E99', df, t_between(t, '1E99', df))
                emit('tcd', '-1E99', '-' + t, df, t_between('-1E99', '-' + t, df))
                emit('tcd', '-' + t, t, df, t_between('-' + t, t, df))
        if mp.mpf(df) <= mp.mpf('1E4'):
            for level in ('0.5', '0.95', '0.999999', '0.999999999999999'):
                q = (1 - mp.mpf(level)) / 2
                emit('invt', level, df, t_quantile_upper(q, df))
    mp.mp.dps = 60


def chi_lines():
    for df in SIZES + ['1E20', '1E50']:
        d = mp.mpf(df)
        s = mp.sqrt(2 * d)
        for k in (-20, -3, 0, 0.5, 3, 20):
            x = d + k * s
            if x <= 0:
                continue
            v = typed(x)
            working_precision(v, df)
            emit('chipd', v, df, chi_pd(v, df))
            if d <= mp.mpf('1E15'):
                emit('chicd', '0', v, df, gamma_lower(d / 2, mp.mpf(v) / 2))
                emit('chicd', v, '1E99', df, gamma_upper(d / 2, mp.mpf(v) / 2))
    mp.mp.dps = 60
    # 0 to df at df 1E5 and 2E6.
    for df in ('1E5', '2E6'):
        emit('chicd', '0', df, df, gamma_lower(mp.mpf(df) / 2, mp.mpf(df) / 2), shown=True)


F_SIZES = ['1', '2', '10', '1000', '1E5', '1999999']


def f_lines():
    for n in F_SIZES + ['1E9']:
        for d in F_SIZES + ['1E9']:
            for x in ('0.5', '0.9', '1', '1.1', '3'):
                working_precision(n, d)
                emit('fpd', x, n, d, f_pd(x, n, d))
                if n != '1E9' and d != '1E9':
                    emit('fcd', '0', x, n, d, f_lower(x, n, d))
                    emit('fcd', x, '1E99', n, d, f_upper(x, n, d))
    mp.mp.dps = 60


def reported_lines():
    """Cases that must show their value: tails and densities at large sizes,
    small probabilities and an inverse near an area of 1."""
    for lam in ('1E4', '2E4', '1E5', '1E6', '1E8'):
        emit('poiscd', lam, lam, pois_cd(lam, lam), shown=True)
    # Beyond n = 5E6 the binomial C.D. near its mean shows Ma ERROR.
    for n in ('1E6', '4E6'):
        half = typed(mp.mpf(n) / 2)
        emit('binomcd', half, n, '0.5', binom_cd(half, n, '0.5'), shown=True)
    for n in ('1E7', '1E8', '1E9'):
        half = typed(mp.mpf(n) / 2)
        emit('binomcd', half, n, '0.5', binom_cd(half, n, '0.5'))
    for lam in ('1E10', '1E13', '1E15'):
        emit('poispd', lam, lam, pois_pd(lam, lam), shown=True)
    working_precision('1E90')
    for n in ('1E15', '1E20', '1E90'):
        p = typed(1 / mp.mpf(n))
        emit('binompd', '1', n, p, binom_pd(1, n, p), shown=True)
    mp.mp.dps = 60
    emit('binompd', '5E11', '1E12', '0.5', binom_pd('5E11', '1E12', '0.5'), shown=True)
    emit('binompd', '0', '1E5', '1E-20', binom_pd(0, '1E5', '1E-20'), shown=True)
    emit('binomcd', '0', '1E15', '1E-15', binom_cd(0, '1E15', '1E-15'), shown=True)
    working_precision('1E14')
    emit('chipd', '1E14', '1E14', chi_pd('1E14', '1E14'), shown=True)
    mp.mp.dps = 60
    emit('fpd', '1', '1E9', '1E9', f_pd(1, '1E9', '1E9'), shown=True)
    working_precision('1E99')
    emit('geocd', '1E16', '1E-16', geo_cd('1E16', '1E-16'), shown=True)
    emit('geocd', '1E99', '1E-99', geo_cd('1E99', '1E-99'), shown=True)
    emit('geocd', '10', '1E-20', geo_cd('10', '1E-20'), shown=True)
    mp.mp.dps = 60
    for tail in ('Left', 'Right'):
        x = normal_quantile_upper('0.999999999999999')
        emit('invnorm', tail, '0.999999999999999', '1', '0', -x if tail == 'Left' else x, shown=True)


def floor_lines():
    """F densities just below the number range's floor, where the binomial
    density inside them lies further below it than the product: 0 (or the
    value), never an error."""
    for n, d in (('1999', '1E4'), ('1999', '1E6'), ('2000', '1E5'), ('2001', '1E9')):
        working_precision(n, d)
        emit('fpd', '2', n, d, f_pd('2', n, d), shown=True)
    emit('fpd', '1.99', '1999', '1E4', f_pd('1.99', '1999', '1E4'), shown=True)
    mp.mp.dps = 60


def binomial_tail_lines():
    """The binomial C.D. beyond n = 5E6, where a value near 1 (its tail at
    most 1E-3) and a value below the number range still show, three and a
    half and forty standard deviations from the mean; a tail near 1E-95 is
    not 0."""
    for n in ('1E7', '1E8', '1E9', '1E12'):
        working_precision(n)
        for p in ('0.5', '1E-3'):
            mean, sd = mp.mpf(n) * mp.mpf(p), mp.sqrt(mp.mpf(n) * mp.mpf(p) * (1 - mp.mpf(p)))
            for z in ('3.5', '-40'):
                x = whole(mean + mp.mpf(z) * sd)
                emit('binomcd', x, n, p, binom_cd(x, n, p), shown=True)
            # A tail near 1E-95, whose front alone falls below the range.
            x = whole(mean - mp.mpf('20.8') * sd)
            emit('binomcd', x, n, p, binom_cd(x, n, p))
    mp.mp.dps = 60


def small_probability_lines():
    """The binomial C.D. with a p so small that 1 - p rounds to 1: the value
    shows where that rounding, raised to the n-th power, costs less than
    1E-10, and where it costs the small tail above x more but 1 minus the
    tail keeps its digits."""
    for n, p in (('1E6', '1E-20'), ('1E9', '1E-20'), ('1E6', '1E-99'), ('1E15', '1E-99'), ('1E50', '1E-99'),
                 ('1E10', '1E-20'), ('1E15', '1E-20'), ('1E90', '1E-99')):
        working_precision(n)
        for x in ('1', '2'):
            emit('binomcd', x, n, p, binom_cd(x, n, p), shown=True)
    mp.mp.dps = 60


def binomial_upper_lines():
    """The binomial C.D. from n = 1E13 on, eight standard deviations above the
    mean: the small tail's front is rough (n·p rounded, far from k), yet 1
    minus the tail keeps its digits and shows."""
    for n in ('1E13', '1E15'):
        working_precision(n)
        for p in ('0.5', '1E-3'):
            mean, sd = mp.mpf(n) * mp.mpf(p), mp.sqrt(mp.mpf(n) * mp.mpf(p) * (1 - mp.mpf(p)))
            x = whole(mean + 8 * sd)
            emit('binomcd', x, n, p, binom_cd(x, n, p), shown=True)
    mp.mp.dps = 60


def near_mean_lines():
    """The binomial and F C.D. near the mean with one shape of the beta large
    and the other small, x near 1 (or 0): the fraction's first denominator
    and odd steps, 1 minus a value near 1, and ln B(a, b) as a difference of
    large ln Γ each cost 1E-10 of the value unless formed without them."""
    for x, n, p in (('1771', '1998', '0.9'), ('1794', '1998', '0.9'), ('1993', '1998', '0.999'),
                    ('1940', '1999', '0.999'), ('1994', '1999', '0.999'), ('937', '1E6', '1E-3'),
                    ('968', '1E6', '1E-3'), ('1732', '2E6', '1E-3'), ('1777', '2E6', '1E-3'),
                    ('1933', '2E6', '1E-3'), ('1955', '2E6', '1E-3'), ('4647', '4999998', '1E-3'),
                    ('4859', '4999998', '1E-3'), ('4979', '4999998', '1E-3'), ('4647', '4999999', '1E-3'),
                    ('4859', '4999999', '1E-3'), ('4979', '4999999', '1E-3'), ('4995020', '4999999', '0.999')):
        # 1 minus the upper sum of a tail near 1E-64 needs 100 more digits.
        working_precision(n)
        mp.mp.dps += 100
        emit('binomcd', x, n, p, binom_cd(x, n, p), shown=True)
    for lo, hi, n, d in (('1.10000999950005', '1E99', '200', '1E6'), ('1.10000499987751', '1E99', '200', '1999999'),
                         ('1.09976095807589', '1E99', '201', '1E6'), ('0', '1.09975594597175', '201', '1999999'),
                         ('1.09975594597175', '1E99', '201', '1999999'), ('1.04473253849828', '1E99', '1000', '1999999'),
                         ('1.03166228434787', '1E99', '1999', '1E6'), ('0', '0.69997000149985', '1E6', '200'),
                         ('0', '0.700717125772339', '1E6', '201'), ('0', '0.699985000367482', '1999999', '200'),
                         ('0', '0.700732162084747', '1999999', '201'), ('0', '0.905084247858957', '1999999', '2000')):
        working_precision(n, d)
        emit('fcd', lo, hi, n, d, f_lower(hi, n, d) if lo == '0' else f_upper(lo, n, d), shown=True)
    mp.mp.dps = 60


SECTIONS = [reported_lines, normal_lines, t_lines, chi_lines, f_lines, geometric_lines, poisson_lines,
            binomial_lines, floor_lines, binomial_tail_lines, small_probability_lines, binomial_upper_lines,
            near_mean_lines]


def main():
    # A section's name as the argument writes that section alone (the whole
    # file is every section in this order).
    chosen = [f for f in SECTIONS if len(sys.argv) < 2 or f.__name__ in sys.argv[1:]]
    if len(sys.argv) < 2:
        print('# Distributions over every size: written by gen_dist_sweep_vectors.py.')
    for section in chosen:
        section()


if __name__ == '__main__':
    main()
