#!/usr/bin/env python3
"""Every distribution screen's function (normal, t, chi-square, F, binomial,
Poisson, geometric: density, cumulative mass, inverse) drawn log-uniform over
each input's whole accepted range up to its exact ends (1E-99 and
9.99999999999999E99, df from the smallest accepted to the largest), half the
draws fully at random and half placed where the result is neither 0 nor 1
(a bound a few spreads from the centre, an interval narrow against its
place). References from mpmath at 60 digits past the size of the inputs, by
definitions of this file's own:

  densities      the closed forms, from ln-gamma
  normal C.D.    erfc of the exact standardised bounds; inverse from erfinv
  t C.D.         the regularised incomplete beta I_{df/(df+t^2)}(df/2, 1/2)
                 (mpmath's, at two precisions that must agree), the normal
                 from df 1E40; the inverse t by bisection on it
  chi-square, F  the integral of the density of ln X (log-concave for every
  binomial,      df and shape): from the bound out along the falling side in
  Poisson C.D.   pieces that double, until the rest, below g(u)/|g'(u)/g(u)|
                 by concavity, is under 1E-50 of the sum; a narrow interval
                 across itself. The binomial as P(logit B < logit(1 - p)),
                 B ~ Beta(n - x, x + 1); the Poisson as P(ln G > ln λ),
                 G ~ Gamma(x + 1); both summed term by term up to x = 2000
  geometric      its closed forms

Run:  python3 gen_range_audit_vectors.py > range_audit_vectors.txt
      (or COUNT SECTION... for some sections' lines alone)
then mark each line with the outcome its replay finds: the replay lists the
file's marked text with KES_SWEEP_MARKS set
(DistSweepVectors.RangeAuditKeepsEachRecordedOutcomeExactly).
A case whose reference is not settled (the two precisions disagree) or whose
result lies beyond the number range is left out (listed on stderr).
"""
import decimal
import random
import sys

import mpmath as mp

R = random.Random('range audit 2026-12')
LO_T, TOP_T = '1E-99', '9.99999999999999E99'
COUNT = int(sys.argv[1]) if len(sys.argv) > 1 else 40


def typed(v):
    with mp.workdps(40):
        d = decimal.Decimal(mp.nstr(mp.mpf(v), 15, strip_zeros=True)).normalize()
    return ('%s' % d).replace('E+', 'E')


def lu(lo, hi):
    with mp.workdps(40):
        e = R.uniform(float(mp.log10(mp.mpf(lo))), float(mp.log10(mp.mpf(hi))))
        return typed(mp.power(10, e))


def magnitude():
    """A magnitude over the whole range, now and then one of its ends."""
    r = R.random()
    if r < 0.06: return LO_T
    if r < 0.12: return TOP_T
    return lu(LO_T, TOP_T)


def signed():
    r = R.random()
    if r < 0.04: return '0'
    return ('-' if R.random() < 0.5 else '') + magnitude()


def whole(lo, hi):
    r = R.random()
    if r < 0.06: return typed(lo)
    if r < 0.12: return typed(hi)
    with mp.workdps(120):
        return typed(mp.nint(mp.mpf(lu(lo, hi))))


def prob():
    r = R.random()
    if r < 0.05: return '1E-99'
    if r < 0.1: return '0.999999999999999'
    if r < 0.5: return lu('1E-99', '0.5')
    with mp.workdps(40):
        return typed(1 - mp.mpf(lu('1E-15', '0.5')))


def digits(*values):
    with mp.workdps(40):
        return 60 + max(abs(int(mp.log10(abs(mp.mpf(v))))) if mp.mpf(v) != 0 else 0 for v in values)


def text(v):
    if abs(v) < mp.mpf('1E-99'): return '0'
    return mp.nstr(v, 20, min_fixed=1, max_fixed=0, strip_zeros=False)


def tail(logg, slope, w, toward, width):
    """The integral of e^logg from w out to infinity on the side `toward`,
    w on the falling side of the log-concave density."""
    peak = logg(w)
    total, near = mp.mpf(0), w
    h = slope(w)
    step = width if h == 0 else min(width, 1 / abs(h))
    stop = mp.mpf(10) ** (-50)
    for _ in range(4000):
        far = near + toward * step
        total += mp.quad(lambda t: mp.exp(logg(t) - peak), sorted([near, far]))
        s = slope(far)
        rest = mp.exp(logg(far) - peak) / abs(s) if s * toward < 0 else mp.inf
        if rest < total * stop: return total * mp.exp(peak)
        near, step = far, step * 2
    raise ValueError('tail did not settle')


def mass(logg, slope, mode, width, w0, w1):
    """P(w0 < W < w1) for the log-concave density e^logg (w0 may be -inf,
    w1 +inf)."""
    if w1 <= w0: return mp.mpf(0)
    if w1 - w0 < width / 100 and w0 != -mp.inf and w1 != mp.inf:
        return mp.quad(lambda t: mp.exp(logg(t)), [w0, w1])
    below = lambda w: mp.mpf(0) if w == -mp.inf else (tail(logg, slope, w, -1, width) if w <= mode else 1 - tail(logg, slope, w, 1, width))
    above = lambda w: mp.mpf(0) if w == mp.inf else (tail(logg, slope, w, 1, width) if w >= mode else 1 - tail(logg, slope, w, -1, width))
    if w1 <= mode: return below(w1) - below(w0)
    if w0 >= mode: return above(w0) - above(w1)
    return 1 - below(w0) - above(w1)


def ln_of(v):
    return -mp.inf if v <= 0 else (mp.inf if v == mp.inf else mp.log(v))


# ---- the families -------------------------------------------------------

def norm_pd(x, s, m):
    z = (x - m) / s
    return mp.exp(-z * z / 2) / (s * mp.sqrt(2 * mp.pi))


def erfc(z):
    """erfc, with its far ends (beyond 1E6: 0 and 2) given outright."""
    if abs(z) > 10 ** 6: return mp.mpf(0) if z > 0 else mp.mpf(2)
    return mp.erfc(z)


def norm_cd(a, b, s, m):
    za, zb = (a - m) / s, (b - m) / s
    if za >= 0: return (erfc(za / mp.sqrt(2)) - erfc(zb / mp.sqrt(2))) / 2
    if zb <= 0: return (erfc(-zb / mp.sqrt(2)) - erfc(-za / mp.sqrt(2))) / 2
    return 1 - (erfc(-za / mp.sqrt(2)) + erfc(zb / mp.sqrt(2))) / 2


def inv_norm(tail_name, a, s, m):
    if tail_name == 'Left': return m + s * mp.sqrt(2) * mp.erfinv(2 * a - 1)
    if tail_name == 'Right': return m - s * mp.sqrt(2) * mp.erfinv(2 * a - 1)
    return m + s * mp.sqrt(2) * mp.erfinv(a)


def t_pd(x, nu):
    l = mp.loggamma((nu + 1) / 2) - mp.loggamma(nu / 2) - mp.log(nu * mp.pi) / 2
    return mp.exp(l - (nu + 1) / 2 * mp.log1p(x * x / nu))


def t_upper(t, nu):
    """P(T > t)."""
    if nu > mp.mpf('1E40'):
        if abs(t) < 1000: return mp.erfc(t / mp.sqrt(2)) / 2
        return mp.mpf(0) if t > 0 else mp.mpf(1)
    if t == 0: return mp.mpf(1) / 2
    two = mp.betainc(nu / 2, mp.mpf(1) / 2, 0, nu / (nu + t * t), regularized=True)
    return two / 2 if t > 0 else 1 - two / 2


def t_central(t, nu):
    """P(|T| < t), t >= 0."""
    if nu > mp.mpf('1E40'): return mp.erf(t / mp.sqrt(2))
    return mp.betainc(mp.mpf(1) / 2, nu / 2, 0, t * t / (nu + t * t), regularized=True)


def t_cd(a, b, nu):
    if a >= 0 and b >= 0 and nu <= mp.mpf('1E40'): return (t_central(b, nu) - t_central(a, nu)) / 2 if b < 1 else t_upper(a, nu) - t_upper(b, nu)
    return t_upper(a, nu) - t_upper(b, nu)


def t_two_tails(t, nu):
    """P(|T| > t), t >= 0."""
    if nu > mp.mpf('1E40'): return mp.erfc(t / mp.sqrt(2))
    return mp.betainc(nu / 2, mp.mpf(1) / 2, 0, nu / (nu + t * t), regularized=True)


def inv_t(level, nu):
    """t with P(|T| < t) = level, by bisection on ln t against the smaller
    of P(|T| < t) and P(|T| > t); beyond the number range inf."""
    if level == 0: return mp.mpf(0)
    top = mp.log(mp.mpf(TOP_T))
    high = level > mp.mpf(1) / 2
    short = (lambda w: t_two_tails(mp.exp(w), nu) > 1 - level) if high else (lambda w: t_central(mp.exp(w), nu) < level)
    if short(top): return mp.inf
    lo, hi = mp.mpf(-240), top
    while not short(lo): lo *= 2
    for _ in range(int(mp.mp.prec * 1.2) + 80 + int(mp.log(abs(lo), 2))):
        mid = (lo + hi) / 2
        if short(mid): lo = mid
        else: hi = mid
    return mp.exp((lo + hi) / 2)


def chi_pd(x, k):
    if x <= 0: return mp.mpf(0)
    return mp.exp((k / 2 - 1) * mp.log(x) - x / 2 - (k / 2) * mp.log(2) - mp.loggamma(k / 2))


def chi_cd(a, b, k):
    a, b = max(a, mp.mpf(0)), max(b, mp.mpf(0))
    lg = mp.loggamma(k / 2) + (k / 2) * mp.log(2)
    logg = lambda w: (k / 2) * w - mp.exp(w) / 2 - lg
    slope = lambda w: k / 2 - mp.exp(w) / 2
    return mass(logg, slope, mp.log(k), min(mp.mpf(1), mp.sqrt(2 / k)), ln_of(a), ln_of(b))


def f_pd(x, n, d):
    if x <= 0: return mp.mpf(0)
    l = (n / 2) * mp.log(n / d) + (n / 2 - 1) * mp.log(x) - ((n + d) / 2) * mp.log1p(n * x / d)
    return mp.exp(l - (mp.loggamma(n / 2) + mp.loggamma(d / 2) - mp.loggamma((n + d) / 2)))


def f_cd(a, b, n, d):
    a, b = max(a, mp.mpf(0)), max(b, mp.mpf(0))
    lb = mp.loggamma(n / 2) + mp.loggamma(d / 2) - mp.loggamma((n + d) / 2)
    # ln F = w: density (n/2)(ln(n/d) + w) - ((n+d)/2) ln(1 + (n/d)e^w) - ln B.
    logg = lambda w: (n / 2) * (mp.log(n / d) + w) - ((n + d) / 2) * mp.log1p(n / d * mp.exp(w)) - lb
    slope = lambda w: n / 2 - ((n + d) / 2) * (n * mp.exp(w)) / (d + n * mp.exp(w))
    return mass(logg, slope, mp.mpf(0), min(mp.mpf(1), mp.sqrt(2 / n + 2 / d)), ln_of(a), ln_of(b))


def binom_pd(x, n, p):
    if x < 0 or x > n: return mp.mpf(0)
    if p == 0: return mp.mpf(1 if x == 0 else 0)
    if p == 1: return mp.mpf(1 if x == n else 0)
    l = mp.loggamma(n + 1) - mp.loggamma(x + 1) - mp.loggamma(n - x + 1) + x * mp.log(p) + (n - x) * mp.log1p(-p)
    return mp.exp(l)


def binom_cd(x, n, p):
    if x < 0: return mp.mpf(0)
    if x >= n or p == 0: return mp.mpf(1)
    if p == 1: return mp.mpf(0)
    if x <= 2000: return mp.fsum(binom_pd(mp.mpf(k), n, p) for k in range(int(x) + 1))
    a, b = n - x, x + 1  # P(X <= x) = P(B < 1 - p), B ~ Beta(a, b), in logit w.
    lb = mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)
    logg = lambda w: a * w - (a + b) * mp.log1p(mp.exp(w)) - lb
    slope = lambda w: a - (a + b) * mp.exp(w) / (1 + mp.exp(w))
    return mass(logg, slope, mp.log(a / b), min(mp.mpf(1), mp.sqrt(1 / a + 1 / b)), -mp.inf, mp.log1p(-p) - mp.log(p))


def pois_pd(x, lam):
    if x < 0: return mp.mpf(0)
    return mp.exp(-lam + x * mp.log(lam) - mp.loggamma(x + 1))


def pois_cd(x, lam):
    if x < 0: return mp.mpf(0)
    if x <= 2000: return mp.fsum(pois_pd(mp.mpf(k), lam) for k in range(int(x) + 1))
    a = x + 1  # P(X <= x) = P(G > λ), G ~ Gamma(x + 1), in ln.
    lg = mp.loggamma(a)
    logg = lambda w: a * w - mp.exp(w) - lg
    slope = lambda w: a - mp.exp(w)
    return mass(logg, slope, mp.log(a), min(mp.mpf(1), 1 / mp.sqrt(a)), mp.log(lam), mp.inf)


def geo_pd(x, p):
    if x < 1: return mp.mpf(0)
    return p * mp.exp((x - 1) * mp.log1p(-p)) if p < 1 else mp.mpf(1 if x == 1 else 0)


def geo_cd(x, p):
    if x < 1: return mp.mpf(0)
    return -mp.expm1(x * mp.log1p(-p)) if p < 1 else mp.mpf(1)


# ---- the draws ----------------------------------------------------------

def near(centre, spread):
    """A point a log-uniform number of spreads (1E-20 to 40) from centre."""
    with mp.workdps(300):
        return typed(mp.mpf(centre) + mp.mpf(spread) * mp.mpf(lu('1E-20', '40')) * R.choice([-1, 1]))


def narrow_after(a):
    with mp.workdps(300):
        return typed(mp.mpf(a) * (1 + mp.mpf(lu('1E-14', '1E-2'))) if mp.mpf(a) > 0 else mp.mpf(a) * (1 - mp.mpf(lu('1E-14', '1E-2'))))


def pair(lo_fn):
    a, b = lo_fn(), lo_fn()
    with mp.workdps(300):
        if R.random() < 0.3: b = narrow_after(a)
        return (a, b) if mp.mpf(a) <= mp.mpf(b) else (b, a)


def t_df():
    r = R.random()
    if r < 0.3: return lu(LO_T, '1')
    return magnitude()


def draws(section, i):
    focused = i % 2 == 1
    if section == 'normpd':
        s, m = magnitude(), signed()
        x = near(m, s) if focused else signed()
        return [x, s, m]
    if section == 'normcd':
        s, m = magnitude(), signed()
        a, b = pair((lambda: near(m, s)) if focused else signed)
        return [a, b, s, m]
    if section == 'invnorm':
        return [R.choice(['Left', 'Center', 'Right']), prob(), magnitude(), signed()]
    if section == 'tpd':
        nu = t_df()
        return [near('0', '1') if focused else signed(), nu]
    if section == 'tcd':
        nu = t_df()
        a, b = pair((lambda: near('0', '1')) if focused else signed)
        return [a, b, nu]
    if section == 'invt':
        return [prob(), t_df()]
    if section in ('chipd', 'chicd'):
        k = whole('1', TOP_T)
        with mp.workdps(300):
            sd = typed(mp.sqrt(2 * mp.mpf(k)))
        pick = (lambda: near(k, sd)) if focused else magnitude
        if section == 'chipd': return [pick(), k]
        return list(pair(pick)) + [k]
    if section in ('fpd', 'fcd'):
        n, d = whole('1', TOP_T), whole('1', TOP_T)
        with mp.workdps(300):
            sd = typed(mp.sqrt(2 / mp.mpf(n) + 2 / mp.mpf(d)))
        pick = (lambda: near('1', sd)) if focused else magnitude
        if section == 'fpd': return [pick(), n, d]
        return list(pair(pick)) + [n, d]
    if section in ('binompd', 'binomcd'):
        n, p = whole('1', TOP_T), prob()
        with mp.workdps(300):
            centre, sd = mp.mpf(n) * mp.mpf(p), mp.sqrt(mp.mpf(n) * mp.mpf(p) * (1 - mp.mpf(p)))
            x = mp.nint(mp.mpf(near(centre, sd))) if focused else mp.nint(mp.mpf(lu('1', n)))
            x = typed(min(max(x, 0), mp.mpf(n)))
        return [x, n, p]
    if section in ('poispd', 'poiscd'):
        lam = magnitude()
        with mp.workdps(300):
            x = mp.nint(mp.mpf(near(lam, typed(mp.sqrt(mp.mpf(lam)))))) if focused else mp.nint(mp.mpf(lu('1', TOP_T)))
            x = typed(max(x, 0))
        return [x, lam]
    if section in ('geopd', 'geocd'):
        p = prob()
        with mp.workdps(300):
            x = typed(mp.nint(mp.mpf(lu('1', typed(max(2, 40 / mp.mpf(p))))))) if focused else whole('1', TOP_T)
        return [x, p]
    if section in ('fpd1', 'fcd1'):
        # F with a df of 1 (the smallest accepted), the other over its range.
        other = whole('1', TOP_T)
        n, d = ('1', other) if R.random() < 0.5 else (other, '1')
        with mp.workdps(300):
            sd = typed(mp.sqrt(2 / mp.mpf(n) + 2 / mp.mpf(d)))
        pick = (lambda: near('1', sd)) if focused else magnitude
        if section == 'fpd1': return [pick(), n, d]
        return list(pair(pick)) + [n, d]
    if section == 'tcdnarrow':
        # A t interval narrow against its place: upper = lower·(1 + 1E-14…1E-2).
        nu = t_df()
        with mp.workdps(300):
            a = near('0', typed(max(1, mp.sqrt(mp.mpf(nu))))) if focused else signed()
            if mp.mpf(a) == 0: a = '1'
            b = narrow_after(a)
        return (a, b, nu) if mp.mpf(a) <= mp.mpf(b) else (b, a, nu)
    raise KeyError(section)


# The later sections' screens.
OP = {'fpd1': 'fpd', 'fcd1': 'fcd', 'tcdnarrow': 'tcd'}


def reference(section, f):
    section = OP.get(section, section)
    nums = [mp.mpf(v) for v in f if v not in ('Left', 'Center', 'Right')]
    if section == 'normpd': return norm_pd(*nums)
    if section == 'normcd': return norm_cd(*nums)
    if section == 'invnorm': return inv_norm(f[0], *nums)
    if section == 'tpd': return t_pd(*nums)
    if section == 'tcd': return t_cd(*nums)
    if section == 'invt': return inv_t(*nums)
    if section == 'chipd': return chi_pd(*nums)
    if section == 'chicd': return chi_cd(*nums)
    if section == 'fpd': return f_pd(*nums)
    if section == 'fcd': return f_cd(*nums)
    if section == 'binompd': return binom_pd(*nums)
    if section == 'binomcd': return binom_cd(*nums)
    if section == 'poispd': return pois_pd(*nums)
    if section == 'poiscd': return pois_cd(*nums)
    if section == 'geopd': return geo_pd(*nums)
    if section == 'geocd': return geo_cd(*nums)


# The sections whose references come from mpmath's own incomplete beta are
# taken at two precisions, which must agree.
TWICE = ('tcd', 'invt', 'tcdnarrow')
SECTIONS = ['normpd', 'normcd', 'invnorm', 'tpd', 'tcd', 'invt', 'chipd', 'chicd', 'fpd', 'fcd',
            'binompd', 'binomcd', 'poispd', 'poiscd', 'geopd', 'geocd', 'fpd1', 'fcd1', 'tcdnarrow']


def line(section, f):
    nums = [v for v in f if v not in ('Left', 'Center', 'Right')]
    # A narrow interval's upper bound drawn past the range is no input.
    with mp.workdps(40):
        if any(abs(mp.mpf(v)) > mp.mpf(TOP_T) for v in nums): return None
    dps = digits(*nums)
    with mp.workdps(dps):
        v = reference(section, f)
    if section in TWICE:
        with mp.workdps(dps + 30):
            w = reference(section, f)
        if abs(w - v) > abs(w) * mp.mpf(10) ** -30 + mp.mpf(10) ** -130: return None
    if abs(v) > mp.mpf(TOP_T): return None
    return OP.get(section, section) + ' ' + ' '.join(f) + ' -> ' + text(v)


def main():
    wanted = sys.argv[2:] or SECTIONS
    for section in SECTIONS:
        fields = [draws(section, i) for i in range(COUNT)]
        if section not in wanted: continue
        for f in fields:
            try:
                out = line(section, f)
            except (ValueError, ZeroDivisionError, OverflowError, mp.libmp.NoConvergence) as e:
                print('# left out: %s %s (%s)' % (section, ' '.join(f), e), file=sys.stderr)
                continue
            if out: print(out, flush=True)
            else: print('# left out: %s %s (unsettled, or beyond the range)' % (section, ' '.join(f)), file=sys.stderr)


if __name__ == '__main__':
    main()
