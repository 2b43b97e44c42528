#!/usr/bin/env python3
"""The t screens (P.D., C.D., inverse) and narrow chi-square C.D. intervals,
every input drawn log-uniform over its whole accepted range (1E-99 to
9.99999999999999E99, the level from 1E-99 to 1 - 1E-99) and now and then
at its exact ends; many C.D. intervals narrow (upper bound = lower bound
times 1 + 1E-15…1E-1), where the two tails of a difference cancel. From
mpmath at 300 digits, by definitions of its own:

  t P.D.      exp of the log density from ln-gamma
  t C.D.      the tails I_{df/(df+t²)}(df/2, 1/2)/2 of each bound, their
              difference at 300 digits; from df 1E40 the normal tail
              (the two differ there by far less than 1E-20 of either)
  inverse t   bisection on ln t of the central mass
              I_{t²/(df+t²)}(1/2, df/2) = level below 1/2 up to df 1E3, of
              the two tails else; from df 1E20 the normal quantile (the
              two differ there by less than 1E-16 of t)
  chi C.D.    the regularised incomplete gammas of the bounds, lower
              below the shape, upper above it; where their series converge
              too slowly (near the mode from df 1E6), tanh-sinh quadrature
              of the density (from ln-gamma) between the bounds, split at
              the mode and 40 standard deviations about it

Run:  python3 gen_t_chi_narrow_sweep_vectors.py > t_chi_narrow_sweep_vectors.txt
      then the outcome of each line from the replay (mark_sweep_outcomes.py).
"""

import decimal
import random

import mpmath as mp

mp.mp.dps = 300
HALF = mp.mpf(1) / 2
LO, TOP = mp.mpf('1E-99'), mp.mpf('9.99999999999999E99')
DRAW = random.Random(20261218)


def typed(v):
    d = decimal.Decimal(mp.nstr(mp.mpf(v), 15, strip_zeros=True)).normalize()
    return ('%s' % d).replace('E+', 'E')


def log_uniform(low, high, ends=0.05):
    """A number log-uniform in [low, high], now and then one of the ends."""
    u = DRAW.random()
    if u < ends:
        return typed(low)
    if u < 2 * ends:
        return typed(high)
    e = DRAW.uniform(float(mp.log10(mp.mpf(low))), float(mp.log10(mp.mpf(high))))
    return typed(mp.power(10, e))


def signed(text):
    return text if DRAW.random() < 0.5 else '-' + text


def text(v):
    if abs(v) < LO:
        return '0'
    return mp.nstr(v, 20, min_fixed=1, max_fixed=0, strip_zeros=False)


def emit(words, v):
    print(' '.join(words) + ' -> ' + text(v))


def two_tails(t, nu):  # P(|T| > t), t >= 0
    return mp.betainc(nu / 2, HALF, 0, nu / (nu + t * t), regularized=True)


def central(t, nu):  # P(|T| < t), t >= 0
    return mp.betainc(HALF, nu / 2, 0, t * t / (nu + t * t), regularized=True)


def upper_tail(t, nu):  # P(T > t)
    if nu >= mp.mpf('1E40'):
        return mp.erfc(t / mp.sqrt(2)) / 2
    if t >= 0:
        return two_tails(t, nu) / 2
    return 1 - two_tails(-t, nu) / 2


def t_pd():
    nu = mp.mpf(log_uniform(LO, TOP))
    x = signed(log_uniform(LO, TOP))
    X = mp.mpf(x)
    l = mp.loggamma((nu + 1) / 2) - mp.loggamma(nu / 2) - mp.log(nu * mp.pi) / 2 - (nu + 1) / 2 * mp.log1p(X * X / nu)
    emit(['tpd', x, typed(nu)], mp.exp(l))


def t_cd(narrow, df_low=LO, df_high=TOP):
    nu = log_uniform(df_low, df_high)
    a = mp.mpf(signed(log_uniform(LO, TOP)))
    b = mp.mpf(signed(log_uniform(LO, TOP)))
    if narrow:
        b = a * (1 + mp.mpf(log_uniform('1E-15', '1E-1', 0)))
    lo, hi = typed(min(a, b)), typed(max(a, b))
    if lo == hi or max(abs(mp.mpf(lo)), abs(mp.mpf(hi))) > TOP:
        return
    n = mp.mpf(nu)
    emit(['tcd', lo, hi, nu], upper_tail(mp.mpf(lo), n) - upper_tail(mp.mpf(hi), n))


def inverse_t(level, nu):
    if nu >= mp.mpf('1E20'):
        return mp.sqrt(2) * mp.erfinv(level)
    if level < HALF and nu <= 1000:
        above = lambda t: central(t, nu) > level
    else:
        above = lambda t: two_tails(t, nu) < 1 - level
    # The bracket grows from t = 1 (far out the central mass's series
    # converges slowly), past 9.99999999999999E99 only to leave the line out.
    lo, hi = mp.mpf(-600), mp.mpf(0)
    while not above(mp.exp(hi)):
        lo, hi = hi, hi + 8
        if hi > 240:
            return None
    while hi - lo > mp.mpf('1E-30'):
        mid = (lo + hi) / 2
        lo, hi = (lo, mid) if above(mp.exp(mid)) else (mid, hi)
    return mp.exp((lo + hi) / 2)


def inv_t():
    nu = log_uniform(LO, TOP)
    if DRAW.random() < 0.5:
        level = log_uniform(LO, '0.999999999999999')
    else:
        level = typed(1 - mp.mpf(log_uniform(LO, '0.5')))
    L = mp.mpf(level)
    if not 0 < L < 1:
        return
    t = inverse_t(L, mp.mpf(nu))
    if t is not None and t <= TOP:
        emit(['invt', level, nu], t)


def chi_between(a, l, h):
    """P(l < G < h) for G of shape a: lower tails below the mode, upper
    tails above it, 1 minus both across it (each form where its series
    converges)."""
    lower = lambda x: mp.gammainc(a, 0, x, regularized=True)
    upper = lambda x: mp.gammainc(a, x, mp.inf, regularized=True)
    try:
        if h <= a:
            return lower(h) - lower(l)
        if l >= a:
            return upper(l) - upper(h)
        return 1 - lower(l) - upper(h)
    except mp.libmp.libhyper.NoConvergence:
        density = lambda x: mp.exp((a - 1) * mp.log(x) - x - mp.loggamma(a))
        spread = 40 * mp.sqrt(a)
        cuts = sorted({l, h} | {c for c in (a - spread, a, a + spread) if l < c < h})
        return mp.quad(density, cuts)


def chi_cd():
    df = mp.nint(mp.mpf(log_uniform(1, '1E8', 0.02)))
    if DRAW.random() < 0.25:
        lo, hi = mp.mpf(log_uniform(LO, TOP)), mp.mpf(log_uniform(LO, TOP))
    else:
        centre = df + DRAW.uniform(-8, 8) * mp.sqrt(2 * df)
        if centre <= 0:
            centre = df * mp.mpf(DRAW.random())
        lo = mp.mpf(typed(centre))
        hi = lo * (1 + mp.mpf(log_uniform('1E-15', '1E-1', 0)))
    lo, hi = typed(min(lo, hi)), typed(max(lo, hi))
    if lo == hi or mp.mpf(hi) > TOP:
        return
    v = chi_between(df / 2, mp.mpf(lo) / 2, mp.mpf(hi) / 2)
    emit(['chicd', lo, hi, typed(df)], v)


def main():
    print('# t P.D., C.D. and inverse, and narrow chi-square C.D. intervals, drawn')
    print("# log-uniform over every input's whole range: written by")
    print('# gen_t_chi_narrow_sweep_vectors.py (mpmath, 300 digits). The last word is')
    print('# the outcome the replay found (mark_sweep_outcomes.py): shown = 10 digits')
    print('# right; error = Ma ERROR, for a value no method of the code reaches (a')
    print('# class named in the replay).')
    for _ in range(140):
        t_pd()
    for i in range(240):
        t_cd(i % 3 != 0)
    # Below 1 df the tails lie near 1/2 far out, where their differences
    # cancel: more intervals there.
    for i in range(60):
        t_cd(i % 2 == 0, '1E-10', '1')
    for _ in range(90):
        inv_t()
    for _ in range(110):
        chi_cd()


if __name__ == '__main__':
    main()
