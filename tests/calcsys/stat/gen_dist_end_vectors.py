#!/usr/bin/env python3
"""The distribution screens at the very ends of what their inputs accept,
for the replay in DistSweepVectorTest.cpp: 1E-99 and 9.99999999999999E99
exactly, degrees of freedom from the smallest accepted (1E-99 for t, 1 for
chi-square and F) to the largest, bounds near the number range's top, and
inputs drawn log-uniform up to those ends.

Every value comes from mpmath at a precision that holds every digit of the
inputs' differences (the inputs have 15 digits and exponents from -99 to 99,
so 260 digits hold any difference exactly), by definitions of its own:

  normal     mpmath's erfc of the exact standardised bounds
  t          the regularised incomplete beta I_x(df/2, 1/2) by mpmath's
             betainc where df is small, else the quadrature of the density
             written from its definition around its peak
  chi-square mpmath's incomplete gamma, or the quadrature of its density
  F          the incomplete beta, or the quadrature of its density
  Poisson    exact sums of the terms, or the incomplete gamma
  binomial   ln-gamma at a precision beyond the largest logarithm

A value below the number range's 1E-99 is written 0. Each line ends with its
outcome: 'shown' (the screen must show the value to 10 digits) or
'error CLASS' (Ma ERROR stands there for a value no method of the screen
reaches; the value, shown, must still have its 10 digits).

Run:  python3 gen_dist_end_vectors.py > dist_end_vectors.txt
      python3 gen_dist_end_vectors.py SECTION >> dist_end_vectors.txt (a later section alone)
"""

import decimal
import random
import sys

import mpmath as mp

mp.mp.dps = 260
DRAW = random.Random(20261218)
TOP = '9.99999999999999E99'


def text(v):
    if abs(v) < mp.mpf('1E-99'):
        return '0'
    return mp.nstr(v, 20, min_fixed=1, max_fixed=0, strip_zeros=False)


def typed(v):
    """v as typed: 15 significant digits."""
    d = decimal.Decimal(mp.nstr(mp.mpf(v), 15, strip_zeros=True)).normalize()
    return ('%s' % d).replace('E+', 'E')


def emit(fields, value, outcome='shown'):
    print(' '.join(fields) + ' -> ' + text(value) + ' ' + outcome)


def log_uniform(low, high):
    e = DRAW.uniform(float(mp.log10(mp.mpf(low))), float(mp.log10(mp.mpf(high))))
    return typed(mp.power(10, e))


def whole_log_uniform(low, high):
    return typed(mp.nint(mp.mpf(log_uniform(low, high))))


M = mp.mpf


# ---------------------------------------------------------------- references

def normal_between(lo, hi, sigma, mu):
    """P(lo < X < hi) from erfc of the exact standardised bounds, on the side
    where both tails are small (nothing cancels)."""
    a, b = (M(lo) - M(mu)) / M(sigma), (M(hi) - M(mu)) / M(sigma)
    if a > b:
        a, b = b, a
    if a >= 0:
        return (mp.erfc(a / mp.sqrt(2)) - mp.erfc(b / mp.sqrt(2))) / 2
    if b <= 0:
        return (mp.erfc(-b / mp.sqrt(2)) - mp.erfc(-a / mp.sqrt(2))) / 2
    return 1 - (mp.erfc(-a / mp.sqrt(2)) + mp.erfc(b / mp.sqrt(2))) / 2


def normal_pd(x, sigma, mu):
    z = (M(x) - M(mu)) / M(sigma)
    return mp.exp(-z * z / 2) / (M(sigma) * mp.sqrt(2 * mp.pi))


def normal_quantile(area):
    """x with P(X < x) = area for the standard normal."""
    area = M(area)
    return -mp.sqrt(2) * mp.erfinv(1 - 2 * area) if area > M('1E-30') else mp.findroot(
        lambda x: mp.log(mp.ncdf(x)) - mp.log(area), -mp.sqrt(-2 * mp.log(area)))


def integral(logf, lo, hi, centre, width):
    """The integral of e^logf over [lo, hi] (hi may be inf) split at the peak,
    at widths 2^k from it and graded towards each finite end."""
    points = {M(lo)}
    if hi != mp.inf:
        points.add(M(hi))
    for k in [0] + [2 ** j for j in range(0, 14)]:
        for s in (-1, 1):
            t = centre + s * k * width
            if lo < t and (hi == mp.inf or t < hi):
                points.add(t)
    for end, side in ((M(lo), 1), (M(hi), -1)):
        if end == mp.inf or end == -mp.inf:
            continue
        for j in range(0, 60):
            t = end + side * width * mp.mpf(2) ** (6 - j)
            if lo < t and (hi == mp.inf or t < hi):
                points.add(t)
    points = sorted(points)
    if hi == mp.inf:
        points.append(mp.inf)
    return mp.quad(lambda t: mp.exp(logf(t)), points, maxdegree=10)


def t_log_density(df):
    df = M(df)
    c = mp.loggamma((df + 1) / 2) - mp.loggamma(df / 2) - mp.log(mp.pi * df) / 2
    return lambda x: c - (df + 1) / 2 * mp.log1p(x * x / df)


def t_upper(t, df):
    """P(T > t), t >= 0: 50 digits hold the exact inputs' every digit here,
    and a tail within about df of 1/2 keeps 20 of 1/2 minus it with
    -log10(df) more."""
    with mp.workdps(60 + max(0, int(-mp.log10(M(df))))):
        return +t_upper_at(M(t), M(df))


def t_upper_at(t, df):
    if df <= 50:
        # The tail lies within about df of 1/2 for a small df: digits enough
        # that 1/2 minus it keeps 20 of its own.
        with mp.workdps(60 + max(0, int(-mp.log10(df)))):
            return +mp.betainc(df / 2, M(1) / 2, 0, df / (df + t * t), regularized=True) / 2
    if t > 200:
        # Far beyond the normal range: the tail is below 1E-8000 when df
        # is large, and else the power law's quadrature on ln t.
        logf = t_log_density(df)
        return integral(lambda u: logf(mp.exp(u)) + u, mp.log(t), mp.inf, mp.log(t), 1 / mp.sqrt(df))
    return integral(t_log_density(df), t, mp.inf, M(0), M(1))


def t_between(lo, hi, df):
    with mp.workdps(60 + max(0, int(-mp.log10(M(df))))):
        return +t_between_at(M(lo), M(hi), M(df))


def t_between_at(lo, hi, df):
    if lo >= 0:
        return t_upper(lo, df) - t_upper(hi, df)
    if hi <= 0:
        return t_upper(-hi, df) - t_upper(-lo, df)
    return 1 - t_upper(-lo, df) - t_upper(hi, df)


def t_pd(x, df):
    return mp.exp(t_log_density(df)(M(x)))


def t_level_quantile(level, df):
    """t with P(-t < T < t) = level, by bisection on ln of the upper tail."""
    q = (1 - M(level)) / 2
    low, high = M(0), M(1)
    while t_upper(high, df) > q:
        low, high = high, high * high * 4
    for _ in range(400):
        middle = mp.sqrt(low * high) if low > 0 else high / 2
        if t_upper(middle, df) > q:
            low = middle
        else:
            high = middle
        if high - low < high * M('1E-25'):
            break
    return (low + high) / 2


def chi_pd(x, df):
    x, h = M(x), M(df) / 2
    return mp.exp((h - 1) * mp.log(x) - x / 2 - h * mp.log(2) - mp.loggamma(h))


def chi_lower(x, df):
    return mp.gammainc(M(df) / 2, 0, M(x) / 2, regularized=True)


def f_pd(x, n, d):
    x, n, d = M(x), M(n), M(d)
    lb = mp.loggamma(n / 2) + mp.loggamma(d / 2) - mp.loggamma((n + d) / 2)
    return mp.exp(n / 2 * mp.log(n) + d / 2 * mp.log(d) + (n / 2 - 1) * mp.log(x)
                  - (n + d) / 2 * mp.log(d + n * x) - lb)


def pois_pd(k, lam):
    k, lam = M(k), M(lam)
    if k == 0:
        return mp.exp(-lam)
    return mp.exp(k * mp.log(lam) - lam - mp.loggamma(k + 1))


def binom_pd(k, n, p):
    k, n, p = M(k), M(n), M(p)
    lc = mp.loggamma(n + 1) - mp.loggamma(k + 1) - mp.loggamma(n - k + 1)
    return mp.exp(lc + k * mp.log(p) + (n - k) * mp.log1p(-p))


def binom_cd_small(k, n, p):
    """An exact sum of the terms: the distribution below x from x down."""
    return mp.fsum(binom_pd(j, n, p) for j in range(int(M(k)) + 1))


# ---------------------------------------------------------------- lines

def reported_lines():
    emit(['tcd', '1', '2', '1E50'], t_between_large_df(1, 2))
    emit(['invnorm', 'Center', '1E-20', TOP, '0'], M('1E-20') * mp.sqrt(2 * mp.pi) / 2 * M(TOP))
    emit(['binomcd', '358', '4.7749341E7', '1.91409008016001E-6'], binom_cd_small(358, M('4.7749341E7'), M('1.91409008016001E-6')))
    emit(['fpd', TOP, '1', '1261'], M(0))
    emit(['normpd', '1.00000000000012', '1E-14', '1'], normal_pd('1.00000000000012', '1E-14', '1'))
    emit(['normcd', '1.30199412800822E97', '1.30199412803098E97', TOP, '0'],
         normal_between('1.30199412800822E97', '1.30199412803098E97', TOP, '0'))
    emit(['normcd', '0', '1E-56', '1', '1E-3'], normal_between('0', '1E-56', '1', '1E-3'))
    emit(['normcd', '0.5', '0.500000000000002', '0.0347', '0'], normal_between('0.5', '0.500000000000002', '0.0347', '0'))
    emit(['tcd', '0', '1E99', '0.01'], t_between(0, M('1E99'), M('0.01')))
    emit(['chipd', '5E99', '5E99'], chi_pd('5E99', '5E99'))
    emit(['chipd', '5.00000000000001E99', '5E99'], chi_pd('5.00000000000001E99', '5E99'))
    emit(['poispd', '1', '7E-99'], pois_pd(1, '7E-99'))
    emit(['invnorm', 'Left', '0.5', '1', TOP], M(TOP))
    emit(['tcd', '0', '0.00379948060735336', '1.22251350519417E97'], normal_between(0, '0.00379948060735336', 1, 0))
    emit(['tcd', '0', '0.00379948060735336', '1E7'], t_between(0, '0.00379948060735336', '1E7'))


def t_between_large_df(lo, hi):
    """Far beyond 1E40 degrees of freedom the t density is the normal one to
    within (t^4 + 2t^2)/(4df) of itself: below 1E-35 at these bounds."""
    return normal_between(lo, hi, 1, 0)


def t_large_df_lines():
    """The t C.D. and P.D. from 2E6 degrees of freedom up to the largest, the
    bounds drawn log-uniform to the top of the range (both signs)."""
    for _ in range(60):
        df = log_uniform('1E7', TOP)
        lo = log_uniform('1E-3', '40')
        hi = DRAW.choice([log_uniform('1E-3', '40'), log_uniform('40', TOP), TOP])
        if DRAW.random() < 0.3:
            lo = '-' + lo
        if M(lo) > M(hi):
            lo, hi = hi, lo
        a, b = M(lo), M(hi)
        value = t_between(a, b, df) if M(df) < M('1E30') else t_between_large_df(a, b)
        emit(['tcd', lo, hi, df], value)
    for _ in range(20):
        df = log_uniform('1E7', TOP)
        x = log_uniform('1E-3', '45')
        emit(['tpd', x, df], t_pd(x, df) if M(df) < M('1E30') else normal_pd(x, 1, 0))


def t_small_df_lines():
    """df below 1: bounds up to the top of the range, df down to 1E-99."""
    for _ in range(40):
        df = log_uniform('1E-99', '1')
        hi = DRAW.choice([log_uniform('1E90', TOP), TOP, '1E99', log_uniform('1', '1E90')])
        emit(['tcd', '0', hi, df], t_between(0, hi, df))


def chi_large_lines():
    for _ in range(20):
        df = whole_log_uniform('1E90', TOP)
        x = typed(M(df) * (1 + M(DRAW.uniform(-3, 3)) * mp.sqrt(2 / M(df))))
        if M(x) <= M(TOP):
            emit(['chipd', x, df], chi_pd(x, df))


def poisson_floor_lines():
    for _ in range(15):
        lam = log_uniform('1E-99', '1E-97')
        emit(['poispd', '1', lam], pois_pd(1, lam))


def normal_ends_lines():
    for _ in range(20):
        sigma = log_uniform('1E99', TOP)
        area = log_uniform('1E-99', '1E-8')
        emit(['invnorm', 'Center', area, sigma, '0'], M(area) * mp.sqrt(2 * mp.pi) / 2 * M(sigma))
    for _ in range(20):
        x = log_uniform('1E-14', '1E3')
        sigma = log_uniform('1E-99', '1')
        mu = typed(M(x) * (1 - M(DRAW.uniform(1, 9)) * M('1E-14')))
        sigma = typed(abs(M(x) - M(mu)) / M(DRAW.uniform(0.5, 13)))
        emit(['normpd', x, sigma, mu], normal_pd(x, sigma, mu))


def f_lower(v, n, d):
    v, n, d = M(v), M(n), M(d)
    return mp.betainc(n / 2, d / 2, 0, n * v / (n * v + d), regularized=True)


def f_large_df_lines():
    """F with one df large, up to the top of the range: the C.D. from the
    incomplete beta at 50 digits where mpmath's series reaches it (the
    smaller shape below 1E3), the P.D. from its definition."""
    emit(['fcd', '0', '1', '1', '2E6'], f_lower(1, 1, '2E6'))
    emit(['fpd', '1', '3', '9999999999'], f_pd(1, 3, '9999999999'))
    for _ in range(30):
        n = whole_log_uniform('1', '1E3')
        d = whole_log_uniform('2E6', TOP)
        v = log_uniform('1E-2', '1E1')
        with mp.workdps(60 + int(mp.log10(M(d)))):
            emit(['fcd', '0', v, n, d], +f_lower(v, n, d))
            emit(['fpd', v, n, d], +f_pd(v, n, d))


def poisson_chi_ends_lines():
    """The Poisson C.D. at the top of the range (the median of a Poisson of
    a large mean: P(X <= lambda) = 1/2 + 2/(3·sqrt(2·pi·lambda)) + ...), and
    the chi-square C.D. with a bound at the range's floor."""
    lam = M(TOP)
    emit(['poiscd', TOP, TOP], M(1) / 2 + 2 / (3 * mp.sqrt(2 * mp.pi * lam)))
    for _ in range(10):
        df = whole_log_uniform('1', '100')
        hi = DRAW.choice(['1E-99', log_uniform('1E-99', '1E2')])
        emit(['chicd', '1E-99', hi, df], chi_lower(hi, df) - chi_lower('1E-99', df))
        emit(['chicd', '0', '1E-99', df], chi_lower('1E-99', df))


def pois_cd_normal(k, lam):
    """From lambda 1E40 on: not the normal limit (the code's method) but
    Q(k + 1, lambda), the quadrature of the gamma density k-th power from
    lambda on (or 1 minus it up to lambda, whichever side holds the smaller
    part), at digits enough for the logarithms of k."""
    k, lam = M(k), M(lam)
    with mp.workdps(60 + int(mp.log10(lam))):
        c = mp.loggamma(k + 1)
        logf = lambda t: k * mp.log(t) - t - c
        width = mp.sqrt(k)
        if lam >= k:
            return +integral(logf, lam, mp.inf, k, width)
        return +(1 - integral(logf, k - 60 * width, lam, k, width))


def more_ends_lines():
    for _ in range(12):
        lam = log_uniform('1E30', TOP)
        k = typed(mp.nint(M(lam) + M(DRAW.uniform(-8, 8)) * mp.sqrt(M(lam))))
        emit(['poiscd', k, lam], pois_cd_normal(k, lam))
    for _ in range(15):
        p = log_uniform('1E-99', '0.5')
        x = whole_log_uniform('1', TOP)
        emit(['geocd', x, p], -mp.expm1(M(x) * mp.log1p(-M(p))))
        emit(['geopd', x, p], M(p) * mp.exp((M(x) - 1) * mp.log1p(-M(p))))
    for _ in range(15):
        sigma = DRAW.choice([log_uniform('1E-99', '1E-90'), log_uniform('1E90', TOP)])
        mu = typed(M(DRAW.uniform(-1, 1)) * M(sigma) * 10)
        lo = typed(M(mu) + M(DRAW.uniform(-3, 0)) * M(sigma))
        hi = typed(M(mu) + M(DRAW.uniform(0, 3)) * M(sigma))
        if abs(M(lo)) <= M(TOP) and abs(M(hi)) <= M(TOP) and abs(M(mu)) <= M(TOP):
            emit(['normcd', lo, hi, sigma, mu], normal_between(lo, hi, sigma, mu))
            emit(['normpd', hi, sigma, mu], normal_pd(hi, sigma, mu))
    # (The inverse t below 1 df at levels from 1E-2 is swept in
    # invt_small_df_lines.)
    for level, df in (('0.5', '0.1'), ('0.9', '0.5')):
        emit(['invt', level, df], t_level_quantile(level, df))
    for _ in range(10):
        df = whole_log_uniform('1E3', '1E6')
        x = typed(M(df) * (1 + M(DRAW.uniform(-4, 4)) * mp.sqrt(2 / M(df))))
        emit(['chicd', '0', x, df], chi_lower(x, df))


def binom_upper_beta(k, n, p):
    """P(X <= k) = P(T > p) for T of the beta distribution of shapes k + 1
    and n - k: the quadrature of that density, written from its definition,
    over the side of p away from T's peak (1 minus it where p lies below)."""
    k, n, p = M(k), M(n), M(p)
    lb = mp.loggamma(k + 1) + mp.loggamma(n - k) - mp.loggamma(n + 1)

    def logf(t):
        return k * mp.log(t) + (n - k - 1) * mp.log1p(-t) - lb
    centre = k / (n - 1)
    width = mp.sqrt(centre * (1 - centre) / n)
    if p >= centre:
        return integral(logf, p, 1, centre, width)
    return 1 - integral(logf, 0, p, centre, width)


def binom_huge_lines():
    """The binomial P.D. and C.D. from n = 1E15 up to the largest n the P.D.
    accepts (1E97), x within a few widths √(n·p·q) of n·p, and at n·p's own
    15 digits (where x - n·p formed in 15 digits is 0)."""
    draw = random.Random('binom_huge_lines')
    for _ in range(40):
        n = typed(mp.nint(M(typed(mp.power(10, draw.uniform(15, 97))))))
        low = max(mp.log10(M(2E4) / M(n)), -99) if draw.random() < 0.5 else mp.log10(M('0.01'))
        p = typed(mp.power(10, draw.uniform(float(low), float(mp.log10(M('0.5'))))))
        if draw.random() < 0.3:
            p = typed(1 - M(p))
        mean, spread = M(n) * M(p), mp.sqrt(M(n) * M(p) * (1 - M(p)))
        shift = 0 if draw.random() < 0.3 else draw.uniform(-6, 6)
        x = typed(mp.nint(mean + M(shift) * spread))
        if M(x) < 0 or M(x) > M(n) or M(p) == 1:
            continue
        emit(['binompd', x, n, p], binom_pd(x, n, p))
        if M(x) >= 1E4 and M(n) - M(x) >= 1E4:
            emit(['binomcd', x, n, p], binom_upper_beta(x, n, p))
    emit(['binompd', '1.4267963913395E31', '1.72933907438613E31', '0.825053'],
         binom_pd('1.4267963913395E31', '1.72933907438613E31', '0.825053'))
    emit(['binomcd', '5E14', '1E15', '0.5'], binom_upper_beta('5E14', '1E15', '0.5'))


SECTIONS = [reported_lines, t_large_df_lines, t_small_df_lines, chi_large_lines, poisson_floor_lines,
            normal_ends_lines, f_large_df_lines, poisson_chi_ends_lines, more_ends_lines]


def binom_near_mean_lines():
    """The binomial from n = 1E15 up to 1E97 where the density at a 15-digit
    x is not below the range: n·p (or n·q) up to 1E29, x within six widths
    of n·p or at its own 15 digits."""
    draw = random.Random('binom_near_mean_lines')
    for i in range(36):
        n = typed(mp.nint(M(typed(mp.power(10, draw.uniform(15, 97))))))
        m = mp.power(10, draw.uniform(4, 29))
        p = typed(m / M(n))
        if draw.random() < 0.3:
            p = typed(1 - M(p))
        if M(p) < M('1E-99') or M(p) >= 1:
            continue
        mean, spread = M(n) * M(p), mp.sqrt(M(n) * M(p) * (1 - M(p)))
        shift = 0 if draw.random() < 0.3 else draw.uniform(-6, 6)
        x = typed(mp.nint(mean + M(shift) * spread))
        emit(['binompd', x, n, p], binom_pd(x, n, p))
        if i % 3 == 0 and M(x) >= 1E4 and M(n) - M(x) >= 1E4:
            emit(['binomcd', x, n, p], binom_upper_beta(x, n, p))


def invt_small_df_lines():
    """The inverse t below 1 degree of freedom, levels log-uniform from
    1E-2 up to 0.999999999999999 (below, the series about 0 gives t; the
    bisection's 60 digits would not hold 1 minus such a level), df
    log-uniform from 1E-99 up to 1: where
    the root lies beyond 9.99999999999999E99 the screen shows Ma ERROR
    (written as 'error' with the class 'beyond')."""
    draw = random.Random('invt_small_df_lines')
    for _ in range(40):
        level = typed(mp.power(10, draw.uniform(-2, float(mp.log10(M('0.999999999999999'))))))
        df = typed(mp.power(10, draw.uniform(-99, 0))) if draw.random() < 0.3 else \
            typed(mp.power(10, draw.uniform(-4, 0)))
        q = (1 - M(level)) / 2
        a = M(df) / 2
        # The root's log from the power tail: beyond the range it is far beyond.
        with mp.workdps(60):
            lnc = (a - 1) * mp.log(M(df)) - (mp.loggamma(a) + mp.loggamma(M(1) / 2) - mp.loggamma(a + M(1) / 2))
            rough = (lnc - mp.log(q)) / M(df)
        if rough > 240:
            emit(['invt', level, df], M(0), 'error beyond')
            continue
        t = t_level_quantile(level, df)
        emit(['invt', level, df], t if t <= M(TOP) else M(0), 'shown' if t <= M(TOP) else 'error beyond')
    emit(['invt', '0.395', '5E-3'], t_level_quantile('0.395', '5E-3'))


def beta_side(a, b, y, upper):
    """I_y(a, b) (upper False) or 1 - I_y(a, b), by the quadrature of the
    beta density written from its definition, over the side of y away from
    its peak (1 minus that where the side asked for holds the peak)."""
    lb = mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)

    def logf(t):
        return (a - 1) * mp.log(t) + (b - 1) * mp.log1p(-t) - lb
    centre = (a - 1) / (a + b - 2)
    width = mp.sqrt(centre * (1 - centre) / (a + b))
    above = integral(logf, y, 1, centre, width) if y >= centre else 1 - integral(logf, 0, y, centre, width)
    return above if upper else 1 - above


def f_both_large_lines():
    """The F C.D. with both df from 2E4 up to the top of the range, the bound
    within a few widths √(2/n + 2/d) of 1 (at 15 digits: 1 itself or its
    neighbours where the width is below them): P(F < v) typed as 0 .. v,
    P(F > v) as v .. 9.99999999999999E99."""
    draw = random.Random('f_both_large_lines')
    for _ in range(30):
        n = whole_log_uniform('2E4', TOP)
        d = whole_log_uniform('2E4', TOP)
        if draw.random() < 0.5:
            d = whole_log_uniform('2E4', min(M(n) * 100, M(TOP)))
        width = mp.sqrt(2 / M(n) + 2 / M(d))
        v = typed(1 + M(draw.uniform(-5, 5)) * width)
        y = M(n) * M(v) / (M(n) * M(v) + M(d))
        upper = draw.random() < 0.5
        value = beta_side(M(n) / 2, M(d) / 2, y, upper)
        emit(['fcd', v, TOP, n, d] if upper else ['fcd', '0', v, n, d], value)


def f_pd_both_large_lines():
    """The F P.D. with one df from 1E10 and the other from 2E4, each up to
    the top of the range, x within a few widths of 1 (1 itself or its
    neighbours where the width is below them), from its definition."""
    draw = random.Random('f_pd_both_large_lines')
    for _ in range(30):
        n = whole_log_uniform('1E10', TOP)
        d = whole_log_uniform('2E4', TOP)
        if draw.random() < 0.5:
            n, d = d, n
        width = mp.sqrt(2 / M(n) + 2 / M(d))
        x = typed(1 + M(draw.uniform(-5, 5)) * width)
        emit(['fpd', x, n, d], f_pd(x, n, d))


def f_pd_mid_df_lines():
    """The F P.D. with one df from 1E10 and the other between 1E3 and 2E4
    (too large for the small shape's form, 1/100 of the other or less)."""
    draw = random.Random('f_pd_mid_df_lines')
    for _ in range(12):
        n = whole_log_uniform('1E10', TOP)
        d = whole_log_uniform('1001', '2E4')
        if draw.random() < 0.5:
            n, d = d, n
        width = mp.sqrt(2 / M(n) + 2 / M(d))
        x = typed(1 + M(draw.uniform(-5, 5)) * width)
        emit(['fpd', x, n, d], f_pd(x, n, d))


def f_cd_mid_df_lines():
    """The F C.D. with one df from 2E6 and the other between 1E3 and 2E4:
    too large a small shape for the plain series' front factor, too small for
    the uniform expansion's proven reach; the front from the F density in
    saddle-point form reaches it. The incomplete beta at 50 digits."""
    emit(['fcd', '0', '1', '2E6', '1.5E4'], f_lower(1, '2E6', '1.5E4'))
    draw = random.Random('f_cd_mid_df_lines')
    for _ in range(4):
        n = whole_log_uniform('2E6', TOP)
        d = whole_log_uniform('1001', '2E4')
        if draw.random() < 0.5:
            n, d = d, n
        width = mp.sqrt(2 / M(n) + 2 / M(d))
        v = typed(1 + M(draw.uniform(-3, 3)) * width)
        y = M(n) * M(v) / (M(n) * M(v) + M(d))
        emit(['fcd', '0', v, n, d], beta_side(M(n) / 2, M(d) / 2, y, False))


def invt_settle_lines():
    """The inverse t below df 1E-3 with the root in the range: T/(f·t), about
    1/df far out, multiplies the rounding of the tail past 1E-10 of t, and
    Ma ERROR stands (class 'settle')."""
    for level, df in [('0.01', '5E-4'), ('0.02', '2E-4'), ('0.05', '1E-3'), ('0.011', '1E-4'), ('0.03', '3E-4'),
                      ('0.2', '3E-3')]:
        emit(['invt', level, df], t_level_quantile(level, df), 'error settle' if M(df) < M('1E-3') else 'shown')


def f_narrow_one_df_huge_lines():
    """Narrow F intervals (upper = lower·(1 + 1E-14 … 1E-6)) with one df from
    1E20 to the range's top and the other from 1 to 1E3, about the spread of
    the small df's side: the integral of the density, written from its
    definition at 60 digits past the large df's size, across the interval."""
    draw = random.Random('f narrow one df huge')
    lines = [('1.27173770796527', '1.27173770796529', '8.5259714000182E63', '401')]
    for _ in range(24):
        big = typed(mp.nint(M(10) ** M(draw.uniform(20, 99.99))))
        small = typed(mp.nint(M(10) ** M(draw.uniform(0, 3))))
        # F near 1/χ²_small/small (n the large df) or χ²_small/small (d the large one).
        spread = mp.sqrt(2 / M(small))
        centre = 1 + M(draw.uniform(-3, 3)) * spread
        if centre <= 0: centre = spread / 4
        if draw.random() < 0.5: n, d, v = big, small, 1 / centre
        else: n, d, v = small, big, centre
        lo = typed(v)
        hi = typed(M(lo) * (1 + M(10) ** M(draw.uniform(-14, -6))))
        lines.append((lo, hi, n, d))
    for lo, hi, n, d in lines:
        with mp.workdps(60 + int(mp.log10(max(M(n), M(d))))):
            emit(['fcd', lo, hi, n, d], mp.quad(lambda v: f_pd(v, n, d), [M(lo), M(hi)]))


def poisson_pd_top_lines():
    """The Poisson P.D. with x from 4E97 to the range's top, within a few
    spreads √λ of λ: ln-gamma at 260 digits."""
    draw = random.Random('poisson pd top')
    lines = [(TOP, TOP)]
    for _ in range(12):
        lam = typed(M(10) ** M(draw.uniform(97.6, 99.99999)))
        if M(lam) > M(TOP): lam = TOP
        k = typed(min(M(TOP), mp.nint(M(lam) + M(draw.uniform(-6, 6)) * mp.sqrt(M(lam)))))
        lines.append((k, lam))
    for k, lam in lines:
        emit(['poispd', k, lam], pois_pd(k, lam))


def normal_tiny_width_lines():
    """Normal C.D. intervals whose half width (upper - lower)/(2√2·sigma)
    lies below the number range: bounds from 1E-99 up whose difference is
    below 1E-99, or a width tiny against sigma; erfc at 260 digits."""
    draw = random.Random('normal tiny width')
    lines = [('1E-99', '1.00001591549435E-99', '1.55196322946337E-85', '1E-99'),
             ('-2.57351606699991E-86', '-2.57351606699769E-86', '4.84293458560574E88', '2.56097602994625E66'),
             ('1E-99', '9.45315735292134E-53', '4.3310555655957E60', '4.04567455396677E-59')]
    for _ in range(12):
        lo = typed(M(10) ** M(draw.uniform(-99, -86)))
        hi = typed(M(lo) * (1 + M(10) ** M(draw.uniform(-14, -1))))
        sigma = typed(M(hi) - M(lo)) if draw.random() < 0.5 else typed(M(10) ** M(draw.uniform(-99, -80)))
        sigma = typed(M(sigma) * M(10) ** M(draw.uniform(0, 12)))
        mu = typed(M(lo) + M(draw.uniform(-4, 4)) * M(sigma))
        lines.append((lo, hi, sigma, mu))
    for lo, hi, sigma, mu in lines:
        emit(['normcd', lo, hi, sigma, mu], normal_between(lo, hi, sigma, mu))
    emit(['normcd', '1.00001591549435E-99', '1E-99', '1.55196322946337E-85', '1E-99'],
         -normal_between('1E-99', '1.00001591549435E-99', '1.55196322946337E-85', '1E-99'))


def binom_far_tail_lines():
    """The binomial C.D. with n from 5E6 to 1E97, both shapes n - x and x + 1
    from 1E4, x far from n·p: 0 or 1, each certified by Chernoff's bound
    P(X <= x) <= e^(-n·KL(x/n || p)) below the mean (P(X > x) likewise
    above it) at 260 digits, kept where the bound is below 1E-120."""
    draw = random.Random('binomial far tail')
    cases = [('8.51522751181744E26', '7.80682697686307E39', '5.78188265498078E-13')]
    while len(cases) < 16:
        n = M(10) ** M(draw.uniform(6.7, 97))
        p = M(10) ** M(draw.uniform(-90, -0.01))
        mean = n * p
        x = mp.nint(mean * M(10) ** M(draw.uniform(-3, 3)))
        n, p, x = typed(mp.nint(n)), typed(p), typed(x)
        if M(x) + 1 < 1E4 or M(n) - M(x) < 1E4 or M(x) >= M(n): continue
        cases.append((x, n, p))
    kl = lambda t, p: t * mp.log(t / p) + (1 - t) * mp.log((1 - t) / (1 - p))
    for x, n, p in cases:
        x, n, p = M(x), M(n), M(p)
        if x < n * p: bound, value = mp.exp(-n * kl(x / n, p)), 0
        else: bound, value = mp.exp(-n * kl((x + 1) / n, p)) if x + 1 > n * p else M(1), 1
        if bound < M('1E-120'): emit(['binomcd', typed(x), typed(n), typed(p)], M(value))


def normal_tiny_difference_lines():
    """The normal P.D. and C.D. with x (or the bounds) and mu below 1E-85
    whose difference lies below the number range, and a sigma that makes it
    a few standard deviations: erfc and the density at 260 digits."""
    draw = random.Random('normal tiny difference')
    lines = [('1.5E-99', '1E-99', '1E-99')]
    while len(lines) < 12:
        gap = M(10) ** M(draw.uniform(-99.7, -99))
        mu = typed(M(10) ** M(draw.uniform(-99, float(mp.log10(gap)) + 13)))
        x = typed(M(mu) + gap * draw.choice([-1, 1]))
        sigma = typed(max(M('1E-99'), abs(M(x) - M(mu)) * M(10) ** M(draw.uniform(-0.5, 0.5))))
        if M(x) > 0 and 0 < abs(M(x) - M(mu)) < M('1E-99'): lines.append((x, sigma, mu))
    for x, sigma, mu in lines:
        emit(['normpd', x, sigma, mu], normal_pd(x, sigma, mu))
        hi = typed(M(x) + M(sigma) * M(draw.uniform(0.01, 3)))
        emit(['normcd', x, hi, sigma, mu], normal_between(x, hi, sigma, mu))


def f_tail_chernoff(v, n, d, upper):
    """ln of Chernoff's bound on P(F > v) (upper) or P(F < v): with
    F = (X/n)/(Y/d), X ~ chi-square(n), Y ~ chi-square(d), P(X/n - v·Y/d > 0)
    <= E e^(θ(X/n - vY/d)) = (1 - 2θ/n)^(-n/2)·(1 + 2θv/d)^(-d/2), and the
    lower side likewise, minimised over θ by ternary search (the logarithm is
    convex in θ)."""
    v, n, d = M(v), M(n), M(d)
    if upper:
        top = n / 2
        f = lambda t: -n / 2 * mp.log1p(-2 * t / n) - d / 2 * mp.log1p(2 * t * v / d)
    else:
        top = d / (2 * v)
        f = lambda t: -d / 2 * mp.log1p(-2 * t * v / d) - n / 2 * mp.log1p(2 * t / n)
    lo, hi = mp.mpf(0), top
    for _ in range(400):
        a, b = lo + (hi - lo) / 3, hi - (hi - lo) / 3
        if f(a) < f(b): hi = b
        else: lo = a
    return f((lo + hi) / 2)


def f_far_tail_lines():
    """F C.D. with one df from 2E6 to the range's top and the other from 1 to
    2E4, over an interval beyond a bound whose tail lies below 1E-120 by
    Chernoff's bound (f_tail_chernoff): 0 for an interval on that tail's
    side, 1 from 0 past a far upper bound."""
    draw = random.Random('f far tail')
    cases = [('0', '1.35614198592244E-91', '9019', '2.81667870358386E64'),
             ('4.14709811748582E94', '4.1471590524754E94', '165', '1.37357921529438E54'),
             ('2.3925964453534E60', TOP, '4008', '8.1426202989353E79')]
    while len(cases) < 24:
        big = typed(mp.nint(M(10) ** M(draw.uniform(6.31, 99.99))))
        small = typed(mp.nint(M(10) ** M(draw.uniform(0, 4.3))))
        n, d = (big, small) if draw.random() < 0.5 else (small, big)
        kind = draw.choice(['below', 'above', 'from0'])
        if kind == 'below':
            hi = typed(M(10) ** M(draw.uniform(-99, -0.05)))
            lo = '0' if draw.random() < 0.5 else typed(max(M('1E-99'), M(hi) * M(draw.uniform(0, 1))))
        else:
            lo = typed(M(10) ** M(draw.uniform(0.05, 99)))
            hi = typed(min(M(TOP), M(lo) * (1 + M(10) ** M(draw.uniform(-3, 3)))))
            if kind == 'from0': lo, hi = '0', lo
        cases.append((lo, hi, n, d))
    for lo, hi, n, d in cases:
        with mp.workdps(60 + int(mp.log10(max(M(n), M(d))))):
            if M(hi) <= 1: bound, value = f_tail_chernoff(hi, n, d, False), 0
            elif M(lo) >= 1: bound, value = f_tail_chernoff(lo, n, d, True), 0
            else: bound, value = f_tail_chernoff(hi, n, d, True), 1
            if bound < mp.log(M('1E-120')): emit(['fcd', lo, hi, n, d], M(value))


def f_pd_top_lines():
    """The F P.D. with both df from 9.9E99 to the range's top, where
    (n + d)/2 leaves the range, x within a few widths of 1: from its
    definition at 260 digits."""
    draw = random.Random('f pd top')
    lines = [('1', TOP, TOP)]
    for _ in range(14):
        n = TOP if draw.random() < 0.3 else typed(mp.nint(M(10) ** M(draw.uniform(99.9957, 99.99999))))
        d = TOP if draw.random() < 0.3 else typed(mp.nint(M(10) ** M(draw.uniform(99.9957, 99.99999))))
        width = mp.sqrt(2 / M(n) + 2 / M(d))
        lines.append((typed(1 + M(draw.uniform(-4, 4)) * width * M(10) ** 35), n, d))
    for x, n, d in lines:
        emit(['fpd', x, n, d], f_pd(x, n, d))


def binom_pd_top_lines():
    """The binomial P.D. with n from 1E97 to the range's top, x within a few
    spreads of n·p (p with few digits, so that n·p and x are exact): ln-gamma
    at 260 digits."""
    draw = random.Random('binomial pd top')
    for _ in range(14):
        n = TOP if draw.random() < 0.3 else typed(mp.nint(M(10) ** M(draw.uniform(97, 99.99999))))
        p = typed(M(draw.choice(['0.5', '0.25', '0.125', '0.2', '0.75', '1E-40', '3E-60', '0.999999'])))
        sd = mp.sqrt(M(n) * M(p) * (1 - M(p)))
        x = typed(mp.nint(M(n) * M(p) + M(draw.uniform(-4, 4)) * sd))
        emit(['binompd', x, n, p], binom_pd(x, n, p))


def f_outer_tails_lines():
    """F C.D. with one df from 2E6 to the range's top and the other from 1.6E4
    to 2E4 (n·v/2 past 1E4 from v = 1.25 down to 1), over an interval from 0
    or a bound below 1 to a bound above 1 whose outer tails are below 1E-16
    by Chernoff's bound (f_tail_chernoff) where they are not far below the
    range: 1 to 16 digits."""
    draw = random.Random('f outer tails')
    # P(F > v) up to a bound where n·v leaves the range, by beta_side.
    for lo, n, d in [('1.14041622960691', '4316113', '17015'), ('1.1', '4316113', '17015')]:
        y = M(n) * M(lo) / (M(n) * M(lo) + M(d))
        emit(['fcd', lo, '9E99', n, d], beta_side(M(n) / 2, M(d) / 2, y, True))
    with mp.workdps(80):
        assert f_tail_chernoff('0.853946620685948', '4316113', '17015', False) < mp.log(M('1E-16'))
    emit(['fcd', '0.853946620685948', '9E99', '4316113', '17015'], M(1))
    found = 0
    while found < 12:
        big = typed(mp.nint(M(10) ** M(draw.uniform(6.31, 99.99))))
        small = typed(mp.nint(M(draw.uniform(16000, 19999))))
        sd = mp.sqrt(2 / M(small))
        hi = typed(1 + M(draw.uniform(8.5, 14)) * sd)
        lo = '0' if draw.random() < 0.5 else typed(1 - M(draw.uniform(8.5, 14)) * sd)
        n, d = (big, small) if draw.random() < 0.5 else (small, big)
        with mp.workdps(60 + int(mp.log10(M(big)))):
            upper = f_tail_chernoff(hi, n, d, True)
            lower = f_tail_chernoff(lo, n, d, False) if lo != '0' else -mp.inf
            if max(upper, lower) < mp.log(M('1E-16')):
                emit(['fcd', lo, hi, n, d], M(1))
                found += 1


def binom_small_x_far_lines():
    """The binomial C.D. from n = 1E15 with x below 1E4 far below the mean
    n·p, or with fewer than 1E4 trials above x far above it: the exact sum of
    the densities of the short side at 260 digits (binom_cd_small)."""
    draw = random.Random('binomial small x far')
    lines = [('1', '1E20', '1E-15'), ('2', '1E50', '1E-20'), ('1', '1E97', '1E-20')]
    while len(lines) < 14:
        n = typed(mp.nint(M(10) ** M(draw.uniform(15, 97))))
        x = typed(mp.nint(M(10) ** M(draw.uniform(0, 3.9))))
        p = typed(M(x) / M(n) * M(10) ** M(draw.uniform(2.5, 8)))
        if M(p) >= 1: continue
        lines.append((x, n, p))
    for x, n, p in lines:
        emit(['binomcd', x, n, p], binom_cd_small(x, n, p))
    # Fewer than 1E4 trials above x, far above the mean: 1 minus the sum of
    # the densities above x (the same sum for n - X, of 1 - p).
    for _ in range(6):
        n = typed(mp.nint(M(10) ** M(draw.uniform(15, 97))))
        y = typed(mp.nint(M(10) ** M(draw.uniform(0, 3.9))))
        q = typed(M(y) / M(n) * M(10) ** M(draw.uniform(2.5, 8)))
        p = typed(1 - M(q))
        if M(p) <= 0 or M(p) >= 1 or M(typed(1 - M(p))) != M(q): continue
        x = typed(M(n) - M(y))
        emit(['binomcd', x, n, p], 1 - binom_cd_small(typed(M(y) - 1), n, q))


# Sections added later, each drawing from a generator of its own, so that a
# run of one of them alone (python3 gen_dist_end_vectors.py SECTION >>
# dist_end_vectors.txt) appends the lines a whole run writes.
LATER_SECTIONS = [binom_huge_lines, invt_small_df_lines, binom_near_mean_lines, f_pd_both_large_lines,
                  f_pd_mid_df_lines, invt_settle_lines, f_both_large_lines, f_cd_mid_df_lines,
                  f_narrow_one_df_huge_lines, poisson_pd_top_lines, normal_tiny_width_lines, binom_far_tail_lines,
                  normal_tiny_difference_lines, f_far_tail_lines,
                  f_pd_top_lines, binom_pd_top_lines, f_outer_tails_lines,
                  binom_small_x_far_lines]


def main():
    named = {f.__name__: f for f in LATER_SECTIONS}
    if len(sys.argv) > 1:
        for name in sys.argv[1:]:
            named[name]()
        return
    print('# The distribution screens at the ends of their inputs: written by gen_dist_end_vectors.py.')
    for section in SECTIONS + LATER_SECTIONS:
        section()


if __name__ == '__main__':
    main()
