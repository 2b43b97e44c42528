#!/usr/bin/env python3
"""Distribution screens drawn log-uniform over the whole accepted range of
each input (1E-99 to 9.99999999999999E99, df from 1E-99), with narrow
intervals (upper bound = lower·(1 + 1E-14…1)) among them, from mpmath at
300 digits by definitions of its own:

  t C.D.     I_{df/(df+t²)}(df/2, 1/2)/2 for each bound's tail, the normal
             tail from df 1E40 (0 or 1 beyond |t| = 1000 there)
  t P.D.     the density's logarithm from ln-gamma
  chi C.D.   mpmath's regularised incomplete gamma (df to 1E8)
  normal C.D. erfc of the exact standardised bounds

Run:  python3 gen_audit_sweep_vectors.py SECTION SEED COUNT
      (SECTION tcd 11 80, tpd 11 160, chicd 12 60, normcd 11 160)
Each line of audit_sweep_vectors.txt then carries the outcome the replay of
the code found (mark_sweep_outcomes.py): shown, or error for a value of a
class no method of the code reaches (named in the replay).
"""
import decimal
import random
import sys

import mpmath as mp

mp.mp.dps = 300
R = random.Random(int(sys.argv[2]) if len(sys.argv)>2 else 7)
LO, TOP = mp.mpf('1E-99'), mp.mpf('9.99999999999999E99')
def typed(v):
    d = decimal.Decimal(mp.nstr(mp.mpf(v), 15, strip_zeros=True)).normalize()
    return ('%s' % d).replace('E+', 'E')
def lu(lo, hi):
    e = R.uniform(float(mp.log10(mp.mpf(lo))), float(mp.log10(mp.mpf(hi))))
    return typed(mp.power(10, e))
def text(v):
    if abs(v) < LO: return '0'
    return mp.nstr(v, 20, min_fixed=1, max_fixed=0, strip_zeros=False)
def out(f, v): print(' '.join(f) + ' -> ' + text(v) + ' shown')
def upper2(t, nu):  # P(|T|>t)
    return mp.betainc(nu/2, mp.mpf(1)/2, 0, nu/(nu+t*t), regularized=True)
def central(t, nu):  # P(|T|<t)
    return mp.betainc(mp.mpf(1)/2, nu/2, 0, t*t/(nu+t*t), regularized=True)
def tcdf_upper(t, nu):  # P(T>t)
    if nu > mp.mpf('1E40'):
        if abs(t) < 1000: return mp.erfc(t/mp.sqrt(2))/2
        return mp.mpf(0) if t > 0 else mp.mpf(1)
    if t >= 0: return upper2(t, nu)/2
    return 1 - upper2(-t, nu)/2
sec = sys.argv[1]
N = int(sys.argv[3]) if len(sys.argv)>3 else 150
if sec == 'tcd':
    for i in range(N):
        nu = lu('1E-99', '1E3') if i % 3 else lu('1E40', TOP)
        a = mp.mpf(lu('1E-99', TOP)) * R.choice([-1, 1]); b = mp.mpf(lu('1E-99', TOP)) * R.choice([-1, 1])
        if i % 4 == 1: b = a * (1 + mp.mpf(lu('1E-14','1')))  # narrow
        lo, hi = typed(min(a, b)), typed(max(a, b))
        l, h = mp.mpf(lo), mp.mpf(hi); n = mp.mpf(nu)
        v = tcdf_upper(l, n) - tcdf_upper(h, n)
        out(['tcd', lo, hi, nu], v)
if sec == 'tpd':
    for i in range(N):
        nu = lu('1E-99', TOP) if i%2 else lu('1E-99','1E3'); x = typed(mp.mpf(lu('1E-99', TOP))*R.choice([-1,1]))
        n = mp.mpf(nu); X = mp.mpf(x)
        l = mp.loggamma((n+1)/2) - mp.loggamma(n/2) - mp.log(n*mp.pi)/2 - (n+1)/2*mp.log1p(X*X/n)
        out(['tpd', x, nu], mp.exp(l))
if sec == 'chicd':
    for i in range(N):
        df = typed(mp.nint(mp.mpf(lu('1', '1E8'))))
        a = mp.mpf(lu('1E-99', TOP)); b = mp.mpf(lu('1E-99', TOP))
        if i % 3 == 1:
            m = mp.mpf(df); a = m*(1 - mp.mpf(lu('1E-8','1'))/ (1 if m<1e6 else 1)); b = m*(1+mp.mpf(lu('1E-8','1')))
        lo, hi = typed(min(a, b)), typed(max(a, b))
        if mp.mpf(df) > mp.mpf('1E30'): continue
        v = mp.gammainc(mp.mpf(df)/2, mp.mpf(lo)/2, mp.mpf(hi)/2, regularized=True)
        out(['chicd', lo, hi, df], v)
if sec == 'normcd':
    for i in range(N):
        s = lu('1E-99', TOP); mu = typed(mp.mpf(lu('1E-99', TOP))*R.choice([-1,1]))
        S, M = mp.mpf(s), mp.mpf(mu)
        z1 = mp.mpf(lu('1E-3','40'))*R.choice([-1,1]); z2 = z1 + mp.mpf(lu('1E-12','10'))
        lo, hi = typed(M + z1*S), typed(M + z2*S)
        if abs(mp.mpf(lo)) > TOP or abs(mp.mpf(hi)) > TOP: continue
        a, b = (mp.mpf(lo)-M)/S, (mp.mpf(hi)-M)/S
        v = (mp.erfc(a/mp.sqrt(2)) - mp.erfc(b/mp.sqrt(2)))/2
        out(['normcd', lo, hi, s, mu], v)
