#!/usr/bin/env python3
"""Inverse t (two-sided level C, df degrees of freedom) from mpmath, for
the levels from 0.01 up with df below 1 and for inputs drawn log-uniform
over the whole accepted range (C from 1E-99 to 1 - 1E-99 typed to 15 digits,
df from 1E-99 to 1E3).

t solves, by bisection on ln t at 300 digits, the central mass
I_{t²/(df+t²)}(1/2, df/2) = C where C < 1/2, else the two tails
I_{df/(df+t²)}(df/2, 1/2) = 1 - C; each root is checked by the other form.
A root beyond 9.99999999999999E99 is left out.

Each line ends with its outcome, as the replay of the code found it
(mark_sweep_outcomes.py): 'shown' (10 digits right) or 'error' (Ma ERROR, for
a value of a class no method of the code reaches, named in the replay).

Run:  python3 gen_invt_level_vectors.py > invt_level_vectors.body
      (then the outcome column from the replay)
"""

import decimal
import random

import mpmath as mp

mp.mp.dps = 300
HALF = mp.mpf(1) / 2
TOP = mp.mpf('9.99999999999999E99')
DRAW = random.Random(11)


def typed(v):
    d = decimal.Decimal(mp.nstr(mp.mpf(v), 15, strip_zeros=True)).normalize()
    return ('%s' % d).replace('E+', 'E')


def log_uniform(low, high):
    e = DRAW.uniform(float(mp.log10(mp.mpf(low))), float(mp.log10(mp.mpf(high))))
    return typed(mp.power(10, e))


def central(t, df):
    return mp.betainc(HALF, df / 2, 0, t * t / (df + t * t), regularized=True)


def tails(t, df):
    return mp.betainc(df / 2, HALF, 0, df / (df + t * t), regularized=True)


def beyond_top(level, df):
    return central(TOP, df) < level if level < HALF else tails(TOP, df) > 1 - level


def inverse_t(level, df):
    if beyond_top(level, df):
        return None
    lo, hi = mp.mpf(-600), mp.mpf(231)  # ln t, up to past 1E100
    for _ in range(2000):
        mid = (lo + hi) / 2
        t = mp.exp(mid)
        above = central(t, df) > level if level < HALF else tails(t, df) < 1 - level
        lo, hi = (lo, mid) if above else (mid, hi)
        if hi - lo < mp.mpf('1E-30'):
            break
    t = mp.exp((lo + hi) / 2)
    check = central(t, df) if level < HALF else 1 - tails(t, df)
    assert abs(check / level - 1) < mp.mpf('1E-25')
    return t


def emit(level, df):
    t = inverse_t(mp.mpf(level), mp.mpf(df))
    if t is not None and t <= TOP:
        print('invt %s %s -> %s' % (level, df, mp.nstr(t, 20, min_fixed=1, max_fixed=0, strip_zeros=False)))


def main():
    for level in ['0.01', '0.02', '0.05', '0.1', '0.3', '0.5', '0.9', '0.99']:
        for df in ['1E-4', '2E-4', '5E-4', '8E-4', '1E-3', '1.2E-3', '2E-3', '5E-3', '1E-2', '0.1']:
            emit(level, df)
    for i in range(160):
        df = log_uniform('1E-99', '1') if i % 3 == 0 else log_uniform('1E-5', '1') if i % 3 == 1 else log_uniform('1', '1E3')
        level = typed(1 - mp.mpf(log_uniform('1E-99', '1'))) if i % 2 else log_uniform('1E-99', '0.999999999999999')
        if 0 < mp.mpf(level) < 1:
            emit(level, df)


if __name__ == '__main__':
    main()
