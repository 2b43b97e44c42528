#!/usr/bin/env python3
"""Exact far tails of the t and chi-square distributions, for the replay in
FarTailVectorTest.cpp: what the t interval, the Student-t C.D. and the
chi-square C.D. must give far out in a tail, to 20 significant digits.

The values come from mpmath at 50 digits, independently of the calculator's
steps: the t tail P(T > t) = I_{df/(df+t^2)}(df/2, 1/2) / 2 (betainc,
regularized) and its quantile by a bracketed root search, the chi-square
upper tail Q(df/2, x/2) (gammainc, regularized). mpmath is needed only to
write the file (Debian: python3-mpmath); the replay reads the file.

Lines:

    tinterval LEVEL N -> T
        the 1-Sample t interval at C-Level LEVEL with n = N (df = N - 1):
        Right = x-bar + T sx / sqrt(N), for x-bar 0 and sx 1 Right is T / sqrt(N)
    tcd LOWER UPPER DF -> P     Student-t probability between the bounds
    chicd LOWER UPPER DF -> P   chi-square probability between the bounds

Run:  python3 gen_far_tail_vectors.py > far_tail_vectors.txt
"""

import mpmath

mpmath.mp.dps = 50

# The levels and sample sizes of the t interval's sweep.
LEVELS = ['0.9999', '0.99999', '0.999999', '0.9999999', '0.99999999', '0.999999999', '0.9999999999']
SIZES = range(5, 32)


def t_tail(t, df):
    """P(T > t) for t >= 0."""
    df = mpmath.mpf(df)
    return mpmath.betainc(df / 2, mpmath.mpf(1) / 2, 0, df / (df + t * t), regularized=True) / 2


def t_quantile(q, df):
    """The t > 0 with P(T > t) = q, by bisection on a bracket, then polished."""
    low, high = mpmath.mpf(0), mpmath.mpf(1)
    while t_tail(high, df) > q:
        high *= 2
    for _ in range(80):
        middle = (low + high) / 2
        if t_tail(middle, df) > q:
            low = middle
        else:
            high = middle
    return mpmath.findroot(lambda t: t_tail(t, df) - q, (low, high), solver='anderson')


def t_between(lower, upper, df):
    """P(lower < T < upper)."""
    def below(x):
        return 1 - t_tail(x, df) if x >= 0 else t_tail(-x, df)
    if lower >= 0:
        return t_tail(lower, df) - t_tail(upper, df)
    if upper <= 0:
        return t_tail(-upper, df) - t_tail(-lower, df)
    return below(upper) - below(lower)


def chi_upper(x, df):
    """P(X > x) for chi-square with df degrees of freedom."""
    if x <= 0:
        return mpmath.mpf(1)
    return mpmath.gammainc(mpmath.mpf(df) / 2, mpmath.mpf(x) / 2, mpmath.inf, regularized=True)


def text(v):
    return mpmath.nstr(v, 20, min_fixed=1, max_fixed=0, strip_zeros=False)


def interval_lines():
    for level in LEVELS:
        q = (1 - mpmath.mpf(level)) / 2
        for n in SIZES:
            print('tinterval', level, n, '->', text(t_quantile(q, n - 1)))


# Student-t bounds: one-sided tails out to 1E-40, a tail between two far
# bounds, and a few nearer ones. The two: (-1E99, -10.97, 40) and
# (15, 1E99, 30).
T_CASES = [('-1E99', '-10.97', 40), ('15', '1E99', 30), ('-1E99', '-6', 10), ('6', '1E99', 10),
           ('8', '1E99', 3), ('-1E99', '-25', 5), ('40', '1E99', 7), ('4.5', '9', 20), ('-9', '-4.5', 20),
           ('12', '30', 60), ('5', '1E99', 499), ('-1E99', '-9', 499), ('5.5', '1E99', 120),
           ('20', '1E99', 25), ('3', '1E99', 4), ('-1E99', '-1.5', 9), ('-1E99', '100', 13),
           ('-2', '3', 6), ('2.5', '1E99', 2), ('-1E99', '-50', 1)]

# Chi-square bounds: far upper tails out to 1E-40, between two far bounds,
# and nearer ones. The issue's: (100, 1E99, 1).
CHI_CASES = [('100', '1E99', 1), ('60', '1E99', 5), ('150', '1E99', 30), ('80', '200', 10), ('120', '1E30', 2),
             ('400', '1E99', 100), ('30', '1E99', 3), ('20', '25', 4), ('0', '5', 3), ('3', '1E99', 3),
             ('250', '1E99', 60), ('90', '1E11', 20)]


def main():
    print('# Far tails of t and chi-square: written by gen_far_tail_vectors.py.')
    interval_lines()
    for lower, upper, df in T_CASES:
        print('tcd', lower, upper, df, '->', text(t_between(mpmath.mpf(lower), mpmath.mpf(upper), df)))
    for lower, upper, df in CHI_CASES:
        p = chi_upper(mpmath.mpf(lower), df) - chi_upper(mpmath.mpf(upper), df)
        print('chicd', lower, upper, df, '->', text(p))


if __name__ == '__main__':
    main()
