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

A line that ends in 'shown' must show its value; a line that ends in 'error'
holds the rule of the sweep: the value shown has 10 right digits, or an error
of a named class is shown.

Run:  python3 gen_dist_sweep_vectors.py > dist_sweep_vectors.txt
then mark_sweep_outcomes.py records each line's outcome ('shown' or 'error').
"""

import decimal
import random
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


# ---------------------------------------------------------------- drawn over the whole range

DRAW = random.Random(20261217)


def log_uniform(low, high):
    """A value drawn log-uniform between low and high, as typed (15 digits)."""
    e = DRAW.uniform(float(mp.log10(mp.mpf(low))), float(mp.log10(mp.mpf(high))))
    return typed(mp.power(10, e))


def whole_log_uniform(low, high):
    return whole(mp.mpf(log_uniform(low, high)))


def t_central(t, df):
    """P(0 < T < t) with the sign of t, from I(1/2, df/2) at t²/(df + t²): no 1/2 minus a tail."""
    t, df = mp.mpf(t), mp.mpf(df)
    if abs(t) <= 1:
        h = mp.betainc(mp.mpf(1) / 2, df / 2, 0, t * t / (df + t * t), regularized=True) / 2
    else:
        # 1/2 minus a tail below 0.25 keeps every digit.
        dps = mp.mp.dps
        mp.mp.dps = 60
        h = mp.mpf(1) / 2 - t_upper(abs(t), df)
        mp.mp.dps = dps
    return h if t >= 0 else -h


def t_level_quantile(level, df):
    """t with P(-t < T < t) = level, on the central form."""
    level, df = mp.mpf(level), mp.mpf(df)
    f0 = mp.exp(mp.loggamma((df + 1) / 2) - mp.loggamma(df / 2)) / mp.sqrt(mp.pi * df)
    # Newton steps from below the root: the central probability is concave
    # in t, so that each step stays below it.
    x = level / (2 * f0)
    for _ in range(200):
        step = (level - 2 * t_central(x, df)) / (2 * t_pd(x, df))
        x += step
        if abs(step) < x * mp.mpf('1E-40'):
            break
    return x


def levels():
    """Levels and areas from 1E-99 to 1 - 1E-15: log-uniform, their complements, and the ends."""
    drawn = [log_uniform('1E-99', '0.5') for _ in range(12)]
    drawn += [typed(1 - mp.mpf(log_uniform('1E-15', '0.5'))) for _ in range(8)]
    return ['1E-99', '1E-20', '1E-15', '1E-10'] + drawn + ['0.999999999999999']


def t_range_lines():
    """The t family at the ends of its range: inverse t at every level, the
    C.D. of intervals around 0 and in one tail, the tail from 2E6 degrees of
    freedom on, df 1 and 2 far beyond 1E49."""
    DRAW.seed(20261217)
    mp.mp.dps = 120
    for level in levels():
        for df in ['1', '5', log_uniform('1', '1E4'), log_uniform('1E4', '1E15')]:
            df = whole(mp.mpf(df))
            if mp.mpf(level) <= mp.mpf('0.5'):
                emit('invt', level, df, t_level_quantile(level, df), shown=True)
            elif mp.mpf(df) <= mp.mpf('100'):
                mp.mp.dps = 60
                q = (1 - mp.mpf(level)) / 2
                emit('invt', level, df, t_quantile_upper(q, df))
                mp.mp.dps = 120
    for _ in range(30):
        df = whole_log_uniform('1', '1E15')
        lo, hi = log_uniform('1E-99', '1E99'), log_uniform('1E-99', '1E99')
        emit('tcd', '-' + lo, hi, df, t_central(hi, df) - t_central('-' + lo, df), shown=True)
        a = log_uniform('1E-99', '0.1')
        b = typed(mp.mpf(a) * (1 + mp.mpf(log_uniform('1E-3', '1E3'))))
        emit('tcd', a, b, df, t_central(b, df) - t_central(a, df), shown=True)
        emit('tcd', '0', a, df, t_central(a, df), shown=True)
    for lo, hi, df in (('0', '1E-20', '5'), ('-1E-8', '1E-8', '7'), ('-1E-20', '1E-20', '1')):
        emit('tcd', lo, hi, df, t_central(hi, df) - t_central(lo, df), shown=True)
    mp.mp.dps = 60
    for _ in range(24):
        df = whole_log_uniform('2E6', '1E15')
        working_precision(df, '1E10')
        t = log_uniform('1', '21')
        emit('tcd', t, '1E99', df, t_upper(t, df), shown=True)
        emit('tcd', '-1E99', '-' + t, df, t_upper(t, df), shown=True)
    working_precision('2E6', '1E10')
    for t in ('5', '12', '20'):
        emit('tcd', t, '1E99', '2E6', t_upper(t, '2E6'), shown=True)
    mp.mp.dps = 60
    for _ in range(12):
        t = log_uniform('1E30', '1E99')
        for df in ('1', '2', '1.5'):
            emit('tcd', t, '1E99', df, t_upper(t, df) - t_upper('1E99', df), shown=True)
    emit('tcd', '1E50', '1E99', '1', t_upper('1E50', '1') - t_upper('1E99', '1'), shown=True)


def f_pd_range_lines():
    """The F density over every x up to 1E99, the sizes log-uniform."""
    cases = [('1E10', '1', '1'), ('1E10', '100', '1')]
    for _ in range(40):
        cases.append((log_uniform('1', '9.99E99'), whole_log_uniform('1', '1E9'), whole_log_uniform('1', '1E9')))
    for _ in range(20):
        cases.append((log_uniform('1E8', '9.99E99'), whole_log_uniform('1', '1E9'), whole_log_uniform('1', '30')))
    for x, n, d in cases:
        working_precision(x, n, d)
        emit('fpd', x, n, d, f_pd(x, n, d), shown=True)
    mp.mp.dps = 60


def normal_range_lines():
    """The inverse normal at every area (central, Left and Right), the
    density with sigma from 1E-99 to 1E99."""
    mp.mp.dps = 250
    for area in levels() + ['1E-98', '2E-99', '1E-92']:
        for sigma, mu in (('1', '0'), (log_uniform('1E-50', '1E50'), '0')):
            z = mp.sqrt(2) * mp.erfinv(mp.mpf(area))
            emit('invnorm', 'Center', area, sigma, mu, mp.mpf(mu) + mp.mpf(sigma) * z, shown=True)
            x = normal_quantile_upper(area)
            emit('invnorm', 'Left', area, sigma, mu, mp.mpf(mu) - mp.mpf(sigma) * x, shown=True)
            emit('invnorm', 'Right', area, sigma, mu, mp.mpf(mu) + mp.mpf(sigma) * x, shown=True)
    for _ in range(30):
        sigma = log_uniform('1E-99', '1E99')
        z = mp.mpf(log_uniform('1E-5', '30'))
        x = typed(mp.mpf(sigma) * z)
        emit('normpd', x, sigma, '0', mp.npdf(mp.mpf(x), 0, mp.mpf(sigma)), shown=True)
    emit('normpd', '2.5E-59', '1E-60', '0', mp.npdf(mp.mpf('2.5E-59'), 0, mp.mpf('1E-60')), shown=True)
    mp.mp.dps = 60


def f_small_large_lines():
    """The F C.D. with one df from 1 to 45 and the other from 3E5 to 1999999,
    drawn log-uniform, x drawn log-uniform from 0.2 to 5: both tails."""
    DRAW.seed(20261218)
    cases = [('1.05', '3', '3E5')]
    for _ in range(24):
        small, large = whole_log_uniform('1', '45'), whole_log_uniform('3E5', '1999999')
        x = log_uniform('0.2', '5')
        cases.append((x, small, large) if DRAW.random() < 0.5 else (x, large, small))
    for x, n, d in cases:
        working_precision(n, d)
        emit('fcd', '0', x, n, d, f_lower(x, n, d), shown=True)
        emit('fcd', x, '1E99', n, d, f_upper(x, n, d), shown=True)
    mp.mp.dps = 60


def binomial_pd_far_lines():
    """The binomial P.D. with n from 1E6 to 1E15 and a p of 15 digits, drawn
    log-uniform, x up to 20 standard deviations from n·p: n·p rounds, and x
    lies up to 1E8 from it."""
    DRAW.seed(20261219)
    for _ in range(40):
        n = whole_log_uniform('1E6', '9.99E14')
        p = log_uniform('1E-6', '0.5')
        if DRAW.random() < 0.3:
            p = typed(1 - mp.mpf(p))
        working_precision(n, '1E10')
        mean = mp.mpf(n) * mp.mpf(p)
        sd = mp.sqrt(mean * (1 - mp.mpf(p)))
        x = whole(mean + mp.mpf(DRAW.uniform(-20, 20)) * sd)
        if 0 <= mp.mpf(x) <= mp.mpf(n):
            emit('binompd', x, n, p, binom_pd(x, n, p), shown=True)
    mp.mp.dps = 60


def invt_large_df_lines():
    """The inverse t from 2E6 degrees of freedom on, where the start from
    the normal quantile stands as the result, at the usual levels and one
    next to 1; the tail from mpmath's incomplete beta function."""
    def tail(t, df):
        t, df = mp.mpf(t), mp.mpf(df)
        return mp.betainc(df / 2, mp.mpf(1) / 2, 0, df / (df + t * t), regularized=True) / 2
    for df in ('2E6', '3.7E8', '1E15'):
        for level in ('0.95', '0.999999', '0.999999999999999'):
            q = (1 - mp.mpf(level)) / 2
            z = -mp.sqrt(2) * mp.erfinv(2 * q - 1)
            emit('invt', level, df, mp.findroot(lambda x: mp.log(tail(x, df)) - mp.log(q), z), shown=True)


def t_small_df_lines():
    """The t C.D. and inverse with df below 1 (the screens take any df above
    0), drawn log-uniform from 1E-3: bounds and levels near 0."""
    DRAW.seed(20261220)
    mp.mp.dps = 120
    for _ in range(12):
        df = log_uniform('1E-3', '1')
        a = log_uniform('1E-20', '1')
        emit('tcd', '0', a, df, t_central(a, df), shown=True)
        emit('tcd', '-' + a, a, df, 2 * t_central(a, df), shown=True)
        level = log_uniform('1E-20', '1E-2')
        emit('invt', level, df, t_level_quantile(level, df), shown=True)
    mp.mp.dps = 60


def binomial_cd_small_x_drawn_lines():
    """The binomial C.D. with x below 1E4 and n up to 5E6: n drawn
    log-uniform from 1E3, p log-uniform with all its 15 digits so that n·p
    rounds, x up to 8 standard deviations from n·p; each must show its
    value."""
    DRAW.seed(20261224)
    for _ in range(30):
        n = whole_log_uniform('1E3', '5E6')
        nn = mp.mpf(n)
        p = log_uniform(mp.nstr(mp.mpf(1) / nn, 15), mp.nstr(min(mp.mpf('0.5'), mp.mpf(5000) / nn), 15))
        pp = mp.mpf(p)
        sd = mp.sqrt(nn * pp * (1 - pp))
        x = whole(min(mp.mpf(9999), max(mp.mpf(0), nn * pp + mp.mpf(DRAW.uniform(-8, 8)) * sd)))
        working_precision(n, '1E10')
        mp.mp.dps += 40
        emit('binomcd', x, n, p, binom_cd(x, n, p), shown=True)
    mp.mp.dps = 60


def invt_small_df_drawn_lines():
    """The inverse t below 1 degree of freedom: df drawn log-uniform from
    1E-3 to 1 and at both ends, the level log-uniform from 1E-99 to 1E-2
    (every other one from 1E-8, where the series about 0 stops holding) and
    at both ends."""
    DRAW.seed(20261219)
    mp.mp.dps = 120
    for i in range(40):
        df = ['1E-3', '1'][i] if i < 2 else log_uniform('1E-3', '1')
        level = log_uniform('1E-99' if i % 2 == 0 else '1E-8', '1E-2')
        if i >= 38:
            level = ['1E-99', '9.99999999999999E-3'][i % 2]
        emit('invt', level, df, t_level_quantile(level, df), shown=True)
    mp.mp.dps = 60


def normal_cd_drawn_lines():
    """The normal C.D. over intervals drawn log-uniform: around 0, narrow and
    wide, and in one tail, with sigma from 1E-50 to 1E50 and mu 0 or drawn."""
    DRAW.seed(20261221)
    mp.mp.dps = 250
    for _ in range(30):
        sigma = log_uniform('1E-50', '1E50')
        mu = '0' if DRAW.random() < 0.5 else typed(mp.mpf(sigma) * mp.mpf(DRAW.uniform(-5, 5)))
        s, m = mp.mpf(sigma), mp.mpf(mu)
        a = typed(m - s * mp.mpf(log_uniform('1E-20', '30')))
        b = typed(m + s * mp.mpf(log_uniform('1E-20', '30')))
        emit('normcd', a, b, sigma, mu, normal_cd(a, b, s, m), shown=True)
        lo = mp.mpf(log_uniform('1E-20', '35'))
        hi = lo * (1 + mp.mpf(log_uniform('1E-6', '1E2')))
        c, d = typed(m + s * lo), typed(m + s * hi)
        value = normal_cd(c, d, s, m)
        if value > mp.mpf('1E-99'):
            emit('normcd', c, d, sigma, mu, value, shown=True)
    mp.mp.dps = 60


def discrete_chi_drawn_lines():
    """The chi-square, Poisson and geometric screens with their sizes drawn
    log-uniform over the whole range (the tails where mpmath's own
    incomplete gamma function is fast, up to 1E4), x drawn around the mean
    and far out."""
    DRAW.seed(20261222)
    for _ in range(20):
        df = whole_log_uniform('1', '1E15')
        d = mp.mpf(df)
        x = typed(max(mp.mpf('1E-10'), d + mp.mpf(DRAW.uniform(-8, 30)) * mp.sqrt(2 * d)))
        working_precision(x, df)
        emit('chipd', x, df, chi_pd(x, df), shown=True)
        if d <= mp.mpf('1E4'):
            emit('chicd', '0', x, df, gamma_lower(d / 2, mp.mpf(x) / 2), shown=True)
            emit('chicd', x, '1E99', df, gamma_upper(d / 2, mp.mpf(x) / 2), shown=True)
    for _ in range(20):
        lam = log_uniform('1E-20', '1E15')
        m = mp.mpf(lam)
        x = whole(max(mp.mpf(0), m + mp.mpf(DRAW.uniform(-8, 30)) * mp.sqrt(m)))
        working_precision(x, lam)
        emit('poispd', x, lam, pois_pd(x, lam), shown=True)
        if m <= mp.mpf('1E4') or mp.mpf(x) <= 400:
            emit('poiscd', x, lam, pois_cd(x, lam), shown=True)
    for _ in range(20):
        p = log_uniform('1E-99', '0.999999999999999')
        x = whole_log_uniform('1', '1E99')
        working_precision(x, p)
        emit('geopd', x, p, geo_pd(x, p), shown=True)
        emit('geocd', x, p, geo_cd(x, p), shown=True)
    mp.mp.dps = 60


def binomcd_shown(x, n):
    """True where the binomial C.D. must show its value: up to n = 5E6, and
    beyond below n = 1E15 with at least 1E4 trials above x."""
    x, n = mp.mpf(x), mp.mpf(n)
    return n <= mp.mpf('5E6') or (n < mp.mpf('1E15') and n - x >= mp.mpf('1E4'))


def binomial_cd_drawn_lines():
    """The binomial C.D. with n drawn log-uniform from 1 to 1E12 and p from
    1E-12 to 1 - 1E-12, x up to 8 standard deviations from n·p; each must
    show its value where binomcd_shown says so."""
    DRAW.seed(20261223)
    for _ in range(24):
        n = whole_log_uniform('1', '1E12')
        p = log_uniform('1E-12', '0.5')
        if DRAW.random() < 0.3:
            p = typed(1 - mp.mpf(p))
        nn, pp = mp.mpf(n), mp.mpf(p)
        sd = mp.sqrt(nn * pp * (1 - pp))
        x = whole(min(nn, max(mp.mpf(0), nn * pp + mp.mpf(DRAW.uniform(-8, 8)) * sd)))
        working_precision(n, '1E10')
        mp.mp.dps += 40
        emit('binomcd', x, n, p, binom_cd(x, n, p), shown=binomcd_shown(x, n))
    mp.mp.dps = 60


def binomial_cd_large_drawn_lines():
    """The binomial C.D. beyond n = 5E6: n drawn log-uniform up to 1E15 and
    at both ends, p log-uniform from 1E-12 to 1/2 or its complement, x from
    20 standard deviations below n·p to 8 above, or x drawn log-uniform
    below 1E4; each must show its value where binomcd_shown says so. First
    a few chosen: a small x next to a mean of 90, and n = 6E6 at its mean and
    5.45 standard deviations below it."""
    for x, n, p in (('83', '3E8', '3E-7'), ('4202806', '6E6', '0.7'), ('4193882', '6E6', '0.7')):
        working_precision(n, '1E10')
        mp.mp.dps += 40
        emit('binomcd', x, n, p, binom_cd(x, n, p), shown=True)
    DRAW.seed(20261218)
    ends = ['5000001', '999999999999999']
    for i in range(40):
        n = ends[i] if i < len(ends) else whole_log_uniform('5E6', '1E15')
        p = log_uniform('1E-12', '0.5')
        if DRAW.random() < 0.3:
            p = typed(1 - mp.mpf(p))
        nn, pp = mp.mpf(n), mp.mpf(p)
        if i % 4 == 3:
            x = whole(mp.power(10, DRAW.uniform(0, 4)))
        else:
            sd = mp.sqrt(nn * pp * (1 - pp))
            x = whole(min(nn, max(mp.mpf(0), nn * pp + mp.mpf(DRAW.uniform(-20, 8)) * sd)))
        working_precision(n, '1E10')
        mp.mp.dps += 40
        emit('binomcd', x, n, p, binom_cd(x, n, p), shown=binomcd_shown(x, n))
    mp.mp.dps = 60


SECTIONS = [reported_lines, normal_lines, t_lines, chi_lines, f_lines, geometric_lines, poisson_lines,
            binomial_lines, floor_lines, binomial_tail_lines, small_probability_lines, binomial_upper_lines,
            near_mean_lines, t_range_lines, f_pd_range_lines, normal_range_lines,
            f_small_large_lines, binomial_pd_far_lines, invt_large_df_lines,
            t_small_df_lines, normal_cd_drawn_lines, discrete_chi_drawn_lines,
            binomial_cd_drawn_lines, binomial_cd_large_drawn_lines, invt_small_df_drawn_lines,
            binomial_cd_small_x_drawn_lines]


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
