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
    invt LEVEL DF -> T          the inverse t: P(|T| < T) = LEVEL
    invnorm TAIL AREA SIGMA MU -> X
        the inverse normal with TAIL Left or Right: the area below X (Left)
        or above it (Right) is AREA, for the normal of SIGMA and MU

The inverse normal's quantile is found on ln erfc by a root search; the
Student-t C.D. sweep types each t to 15 digits and writes the exact tail of
the typed value.

Run:  python3 gen_far_tail_vectors.py > far_tail_vectors.txt
"""

import mpmath

mpmath.mp.dps = 50

# The levels and sample sizes of the t interval's sweep.
LEVELS = ['0.9999', '0.99999', '0.999999', '0.9999999', '0.99999999', '0.999999999', '0.9999999999', '0.9999999999992']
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


def t_quantile_far(q, df):
    """As t_quantile, the root searched on ln P(T > t), which keeps the
    digits of a tail far below 1E-12."""
    t = t_quantile(q, df) if q > mpmath.mpf('1E-12') else None
    if t is None:
        low, high = mpmath.mpf(0), mpmath.mpf(1)
        while t_tail(high, df) > q:
            high *= 2
        t = high
    return mpmath.findroot(lambda x: mpmath.log(t_tail(x, df)) - mpmath.log(q), t)


def normal_upper_quantile(area):
    """The x > 0 with P(Z > x) = area, on ln erfc."""
    area = mpmath.mpf(area)
    start = mpmath.sqrt(-2 * mpmath.log(area))
    return mpmath.findroot(lambda x: mpmath.log(mpmath.erfc(x / mpmath.sqrt(2)) / 2) - mpmath.log(area), start)


def text(v):
    return mpmath.nstr(v, 20, min_fixed=1, max_fixed=0, strip_zeros=False)


def interval_lines():
    for level in LEVELS:
        q = (1 - mpmath.mpf(level)) / 2
        for n in SIZES:
            print('tinterval', level, n, '->', text(t_quantile(q, n - 1)))


# Student-t bounds: one-sided tails out to 1E-40, a tail between two far
# bounds, and a few nearer ones. The first two, (-1E99, -10.97, 40) and
# (15, 1E99, 30), are tails near 6E-14 and 9E-16 that once showed 0.
T_CASES = [('-1E99', '-10.97', 40), ('15', '1E99', 30), ('-1E99', '-6', 10), ('6', '1E99', 10),
           ('8', '1E99', 3), ('-1E99', '-25', 5), ('40', '1E99', 7), ('4.5', '9', 20), ('-9', '-4.5', 20),
           ('12', '30', 60), ('5', '1E99', 499), ('-1E99', '-9', 499), ('5.5', '1E99', 120),
           ('20', '1E99', 25), ('3', '1E99', 4), ('-1E99', '-1.5', 9), ('-1E99', '100', 13),
           ('-2', '3', 6), ('2.5', '1E99', 2), ('-1E99', '-50', 1)]

# Chi-square bounds: far upper tails out to 1E-40, between two far bounds,
# and nearer ones. The first, (100, 1E99, 1), is a tail near 1.5E-23 that
# once showed 0.
CHI_CASES = [('100', '1E99', 1), ('60', '1E99', 5), ('150', '1E99', 30), ('80', '200', 10), ('120', '1E30', 2),
             ('400', '1E99', 100), ('30', '1E99', 3), ('20', '25', 4), ('0', '5', 3), ('3', '1E99', 3),
             ('250', '1E99', 60), ('90', '1E11', 20)]


# The inverse t at levels whose tail is below 5E-13 (the last three digits of
# the level given), where 1 - level was cleaned to 0 and Ma ERROR was shown
# (the level 0.9999999999992 with df 1, 2, 5 and 500 among them), over the
# sweep of degrees of freedom.
INVT_LEVELS = ['0.9999999999992', '0.99999999999999', '0.999999999999999', '0.9999999999999', '0.999999999995']
INVT_DFS = [1, 2, 3, 4, 5, 7, 10, 20, 30, 60, 100, 250, 500, 1000, '2.5', '12.5']

# Tails of the inverse normal from 1E-3 down to 1E-99 (below 5E-16 the
# bound was shown), Left and Right, with a few sigma and mu.
NORMAL_AREAS = ['1E-3', '4E-4', '1E-5', '3.5E-7', '1E-10', '2E-13', '1E-14', '5E-16', '4E-16', '1E-16', '1E-20',
                '7.3E-33', '1E-50', '2E-80', '1E-99']
NORMAL_SHAPES = [('1', '0'), ('2', '10'), ('0.001', '-5'), ('3E40', '1')]

# Student-t tails typed between 1E-5 and 3E-3 (the finite series kept only 9
# digits below 1E-4), for each df: the t of the tail to 15 digits.
T_SWEEP_TAILS = ['1.1E-5', '2E-5', '3.7E-5', '5E-5', '8.5E-5', '1E-4', '2.2E-4', '6E-4', '1E-3', '2.9E-3', '5E-3']
T_SWEEP_DFS = [1, 2, 3, 4, 5, 8, 13, 30, 77, 150, 499]


# Large degrees of freedom, up to just below 2E6 (from there the tail is the
# normal approximation): the t C.D. at the typed t of each tail 1E-2 .. 1E-15
# and the inverse t at the level 1 - 2·tail. First (2.24824883129514, 1E99,
# 1E5), a tail of 1.2E-2 that kept only 9 digits: 1/(1 + t²/df) rounded, then
# raised to df/2.
LARGE_DFS = ['500', '1E4', '1E5', '1E6', '1999999']
LARGE_TAILS = ['1E-%d' % k for k in range(2, 16)]


def large_df_lines():
    print('tcd 2.24824883129514 1E99 1E5 ->', text(t_tail(mpmath.mpf('2.24824883129514'), mpmath.mpf('1E5'))))
    for df in LARGE_DFS:
        f = mpmath.mpf(df)
        for tail in LARGE_TAILS:
            q = mpmath.mpf(tail)
            typed = mpmath.nstr(t_quantile_far(q, f), 15)
            print('tcd', typed, '1E99', df, '->', text(t_tail(mpmath.mpf(typed), f)))
            level = mpmath.nstr(1 - 2 * q, 15)
            lq = (1 - mpmath.mpf(level)) / 2
            print('invt', level, df, '->', text(t_quantile_far(lq, f)))


def invt_lines():
    for level in INVT_LEVELS:
        q = (1 - mpmath.mpf(level)) / 2
        for df in INVT_DFS:
            print('invt', level, df, '->', text(t_quantile_far(q, mpmath.mpf(df))))


def invnorm_lines():
    for area in NORMAL_AREAS:
        x = normal_upper_quantile(area)
        for sigma, mu in NORMAL_SHAPES:
            s, m = mpmath.mpf(sigma), mpmath.mpf(mu)
            print('invnorm Left', area, sigma, mu, '->', text(m - s * x))
            print('invnorm Right', area, sigma, mu, '->', text(m + s * x))


def t_sweep_lines():
    # The tail 1E-5 of df 1, which the finite series left with 9 digits.
    print('tcd 3.18309886079071E4 1E99 1 ->', text(t_tail(mpmath.mpf('3.18309886079071E4'), 1)))
    for df in T_SWEEP_DFS:
        for tail in T_SWEEP_TAILS:
            t = mpmath.mpf(mpmath.nstr(t_quantile(mpmath.mpf(tail), df), 15))
            typed = mpmath.nstr(t, 15)
            print('tcd', typed, '1E99', df, '->', text(t_tail(mpmath.mpf(typed), df)))
            print('tcd -1E99', '-' + typed, df, '->', text(t_tail(mpmath.mpf(typed), df)))


def main():
    print('# Far tails of t and chi-square: written by gen_far_tail_vectors.py.')
    interval_lines()
    for lower, upper, df in T_CASES:
        print('tcd', lower, upper, df, '->', text(t_between(mpmath.mpf(lower), mpmath.mpf(upper), df)))
    for lower, upper, df in CHI_CASES:
        p = chi_upper(mpmath.mpf(lower), df) - chi_upper(mpmath.mpf(upper), df)
        print('chicd', lower, upper, df, '->', text(p))
    t_sweep_lines()
    invt_lines()
    large_df_lines()
    invnorm_lines()


if __name__ == '__main__':
    main()
