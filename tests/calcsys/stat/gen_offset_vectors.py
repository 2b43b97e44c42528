"""Writes offset_vectors.txt for OffsetVectorTest.cpp: the tests, intervals, regressions,
chi-square tests and analyses of variance on data shifted by 10^k and scaled by 10^s
(counts shifted by 10^k, proportions of counts up to the whole numbers a cell holds), with their
right values from exact fractions (mpmath where a distribution enters).

The data are drawn small (whole numbers and quarters below 100, a few tiny or
large values among them), then scaled by 10^s and shifted by 10^k, both drawn
log-uniform (s in -40 .. 40, k over the whole range), and every cell rounded to
the 15 digits a cell holds: the reference is that of the cells as stored, so a
shift that swallows the spread is a case whose right answer is an error.

Lines, fields split by ';' (lists as values split by ' '):

    KIND;INPUTS...;NAME=VALUE NAME=VALUE ...

where VALUE is the right value to 20 digits (0 below 1E-99, as every result
there), or ERR where none exists: a division by a spread of 0 or by a row or column
total of 0, a logarithm of a value not above 0, a result beyond the numbers, every
value of a fit one of whose coefficients is beyond them, and every residual of a list
one of whose residuals is beyond them. The replay test holds each value shown to 10
digits, or an error where the line says ERR. A residual of the exponential or power fit (y
less a·e^(bx) or a·x^b) may be ERR also where above_log_noise finds it within the rounding noise
of the logarithms of 15 digits the fit is made on (ERR|value: an error or that value), and an end of an interval is ERR where
end_cancels finds it below 1E-4 of its centre and half width together (the other end keeps its value).

Run:  python3 gen_offset_vectors.py > offset_vectors.txt
"""

import random
from fractions import Fraction as F

import mpmath

mpmath.mp.dps = 50
R = random.Random(1812)
CASES = 40


def cell(x):
    """x rounded to the 15 digits of a cell (half away from zero), as a fraction."""
    x = F(x)
    if x == 0:
        return F(0)
    sign = -1 if x < 0 else 1
    x = abs(x)
    e = 0
    while x >= 10 ** (e + 1):
        e += 1
    while x < 10 ** e:
        e -= 1
    unit = F(10) ** (e - 14)
    q, r = divmod(x, unit)
    if r * 2 >= unit:
        q += 1
    return sign * q * unit


def text(x):
    """A cell's value as the text it is typed in (15 digits, E form)."""
    x = F(x)
    if x == 0:
        return '0'
    s = mpmath.nstr(mpmath.mpf(x.numerator) / x.denominator, 15, min_fixed=1, max_fixed=0)
    return s.replace('e', 'E').replace('+', '')


def out(v):
    if v is None:
        return 'ERR'
    v = mpmath.mpf(v.numerator) / v.denominator if isinstance(v, F) else mpmath.mpf(v)
    if abs(v) >= mpmath.mpf('9.999999999995E99'):
        return 'ERR'
    if abs(v) < mpmath.mpf('1E-99'):
        return '0'  # below the numbers: 0, as every result there
    return mpmath.nstr(v, 20, min_fixed=1, max_fixed=0).replace('e', 'E').replace('+', '')


def mp(x):
    return mpmath.mpf(x.numerator) / x.denominator


def two_sided_t(t, df):
    t = mp(t) if isinstance(t, F) else t
    return mpmath.betainc(df / 2, mpmath.mpf(1) / 2, 0, df / (df + t * t), regularized=True)


def upper_f(f, d1, d2):
    f = mp(f)
    return mpmath.betainc(mpmath.mpf(d2) / 2, mpmath.mpf(d1) / 2, 0, d2 / (d2 + d1 * f), regularized=True)


def draw_data(n):
    """n values: small decimals, scaled by 10^s and shifted by 10^k, as cells."""
    s = R.choice([0, 0, R.randint(-40, 40)])
    k = R.choice([12, R.randint(-99, 99), R.randint(0, 15)])
    base = [F(R.randint(0, 400), 4) for _ in range(n)]
    shift = F(10) ** k * R.choice([1, -1, F(R.randint(1, 99), 10)])
    cells = [cell(b * F(10) ** s + shift) for b in base]
    return cells


def mean_var(xs):
    n = len(xs)
    m = sum(xs) / n
    return m, sum((x - m) ** 2 for x in xs) / (n - 1)


def sqrt_f(x):
    return mpmath.sqrt(mp(x))


def ztest1():
    cells = draw_data(R.randint(2, 12))
    m, _ = mean_var(cells)
    m = cell(m)
    mu0 = cell(m - F(R.randint(-40, 40), 10) * max(abs(m), 1) * F(1, 10 ** R.randint(8, 15)))
    sigma = cell(F(R.randint(1, 99), 10) * abs(m - mu0 if m != mu0 else 1) / R.choice([1, 3, 10]))
    n = R.randint(1, 50)
    z = mp(m - mu0) / (mp(sigma) / mpmath.sqrt(n))
    p = 2 * mpmath.ncdf(-abs(z))
    return ['ztest1', text(mu0), text(sigma), text(m), str(n)], {'z': out(z), 'p': out(p)}


def ttest1():
    cells = draw_data(R.randint(2, 12))
    m, _ = mean_var(cells)
    m = cell(m)
    mu0 = cell(m - F(R.randint(-40, 40), 10) * max(abs(m), 1) * F(1, 10 ** R.randint(8, 15)))
    sx = cell(F(R.randint(1, 99), 10) * abs(m - mu0 if m != mu0 else 1) / R.choice([1, 3, 10]))
    n = R.randint(2, 50)
    t = mp(m - mu0) / (mp(sx) / mpmath.sqrt(n))
    return ['ttest1', text(mu0), text(sx), text(m), str(n)], {'t': out(t), 'p': out(two_sided_t(t, n - 1))}


def ttest2():
    cells = draw_data(2)
    m1, m2 = cells
    d = abs(m1 - m2) if m1 != m2 else max(abs(m1), 1) * F(1, 10 ** 10)
    sx1, sx2 = (cell(F(R.randint(1, 99), 10) * d / R.choice([1, 3, 10])) for _ in range(2))
    n1, n2 = R.randint(2, 40), R.randint(2, 40)
    a, b = sx1 ** 2 / n1, sx2 ** 2 / n2
    t = mp(m1 - m2) / mpmath.sqrt(mp(a + b))
    df = (a + b) ** 2 / (a ** 2 / (n1 - 1) + b ** 2 / (n2 - 1))
    return (['ttest2', text(m1), text(sx1), str(n1), text(m2), text(sx2), str(n2)],
            {'t': out(t), 'p': out(two_sided_t(t, mp(df))), 'df': out(df)})


def ttestlist():
    cells = draw_data(R.randint(2, 12))
    m, v = mean_var(cells)
    mu0 = cell(R.choice(cells) + (cells[0] - cells[-1]) / 3)
    if v == 0:
        return ['ttestlist', text(mu0), ' '.join(text(c) for c in cells)], {'t': 'ERR', 'p': 'ERR'}
    t = mp(m - mu0) / mpmath.sqrt(mp(v / len(cells)))
    return (['ttestlist', text(mu0), ' '.join(text(c) for c in cells)],
            {'t': out(t), 'p': out(two_sided_t(t, len(cells) - 1))})


def ttest2list():
    cells = draw_data(R.randint(4, 16))
    k = R.randint(2, len(cells) - 2)
    one, two = cells[:k], cells[k:]
    line = ['ttest2list', ' '.join(text(c) for c in one), ' '.join(text(c) for c in two)]
    (m1, v1), (m2, v2) = mean_var(one), mean_var(two)
    a, b = v1 / len(one), v2 / len(two)
    if a + b == 0:
        return line, {'t': 'ERR', 'p': 'ERR'}
    t = mp(m1 - m2) / mpmath.sqrt(mp(a + b))
    df = (a + b) ** 2 / ((a ** 2 / (len(one) - 1) if a else 0) + (b ** 2 / (len(two) - 1) if b else 0))
    return line, {'t': out(t), 'p': out(two_sided_t(t, mp(df)))}


def two_lists():
    cells = draw_data(R.randint(4, 16))
    k = R.randint(2, len(cells) - 2)
    one, two = cells[:k], cells[k:]
    (m1, _), (m2, _) = mean_var(one), mean_var(two)
    spread = max(abs(c - cells[0]) for c in cells) or max(abs(cells[0]), 1)
    s1, s2 = (cell(spread * F(R.randint(1, 99), 10) / R.choice([1, 3, 10])) for _ in range(2))
    return one, two, m1, m2, s1, s2


def ztest2list():
    one, two, m1, m2, s1, s2 = two_lists()
    line = ['ztest2list', text(s1), text(s2), ' '.join(text(c) for c in one), ' '.join(text(c) for c in two)]
    z = mp(m1 - m2) / mpmath.sqrt(mp(s1 ** 2 / len(one) + s2 ** 2 / len(two)))
    return line, {'z': out(z), 'p': out(2 * mpmath.ncdf(-abs(z)))}


def zint2list():
    one, two, m1, m2, s1, s2 = two_lists()
    level = R.choice([F(95, 100), F(99, 100), F(9, 10), F(1, 2)])
    line = ['zint2list', text(level), text(s1), text(s2), ' '.join(text(c) for c in one), ' '.join(text(c) for c in two)]
    z = mpmath.sqrt(2) * mpmath.erfinv(mp(level))
    half = z * mpmath.sqrt(mp(s1 ** 2 / len(one) + s2 ** 2 / len(two)))
    return line, {'left': out(mp(m1 - m2) - half), 'right': out(mp(m1 - m2) + half)}


def ftestlist():
    one, two, _, _, _, _ = two_lists()
    line = ['ftestlist', ' '.join(text(c) for c in one), ' '.join(text(c) for c in two)]
    (_, v1), (_, v2) = mean_var(one), mean_var(two)
    if v1 == 0 or v2 == 0:
        return line, {'f': 'ERR' if v2 == 0 else '0'}
    f = v1 / v2
    d1, d2 = len(one) - 1, len(two) - 1
    lower = 1 - upper_f(f, d1, d2)
    upper = upper_f(f, d1, d2)
    return line, {'f': out(f), 'p': out(min(1, 2 * min(lower, upper)))}


def lrtest():
    n = R.randint(3, 12)
    xs = draw_data(n)
    ys = [cell(F(R.randint(-400, 400), 4) + F(10) ** R.randint(0, 12)) for _ in range(n)]
    line = ['lrtest', ' '.join(text(x) for x in xs), ' '.join(text(y) for y in ys)]
    mx, my = sum(xs) / n, sum(ys) / n
    sxx = sum((x - mx) ** 2 for x in xs)
    syy = sum((y - my) ** 2 for y in ys)
    sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    if sxx == 0 or syy == 0 or sxy * sxy == sxx * syy:
        return line, {'b': 'ERR'} if sxx == 0 else {'b': out(sxy / sxx)}
    r = mp(sxy) / mpmath.sqrt(mp(sxx) * mp(syy))
    t = r * mpmath.sqrt(n - 2) / mpmath.sqrt(1 - r * r)
    return line, {'b': out(sxy / sxx), 'r': out(r), 't': out(t), 'p': out(two_sided_t(t, n - 2))}


def solve(a, b):
    """a x = b in fractions; None where singular."""
    n = len(a)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        p = next((r for r in range(c, n) if m[r][c] != 0), None)
        if p is None:
            return None
        m[c], m[p] = m[p], m[c]
        for r in range(n):
            if r != c and m[r][c] != 0:
                f = m[r][c] / m[c][c]
                m[r] = [x - f * y for x, y in zip(m[r], m[c])]
    return [m[i][n] / m[i][i] for i in range(n)]


def polyfit(xs, ys, p):
    a = [[sum(x ** (i + j) for x in xs) for j in range(p + 1)] for i in range(p + 1)]
    b = [sum(y * x ** i for x, y in zip(xs, ys)) for i in range(p + 1)]
    return solve(a, b)


def regression_line(p, xs, ys):
    n = len(xs)
    kind = {1: 'linreg', 2: 'quadreg', 3: 'cubicreg', 4: 'quartreg'}[p]
    line = [kind, ' '.join(text(x) for x in xs), ' '.join(text(y) for y in ys)]
    u = polyfit(xs, ys, p)
    names = ['a', 'b', 'c', 'd', 'e'][: p + 1]
    if u is None:
        return line, {name: 'ERR' for name in names}
    coefficients = u[::-1]  # highest power first
    res = {name: out(c) for name, c in zip(names, coefficients)}
    if 'ERR' in res.values():  # a coefficient beyond the numbers: the fit is Ma ERROR as a whole
        return line, {name: 'ERR' for name in names}
    my = sum(ys) / n
    sst = sum((y - my) ** 2 for y in ys)
    sse = sum((y - sum(c * x ** i for i, c in enumerate(u))) ** 2 for x, y in zip(xs, ys))
    res['mse'] = out(sse / (n - p - 1))
    res.update(residuals([y - sum(c * x ** i for i, c in enumerate(u)) for x, y in zip(xs, ys)]))
    if p == 1:
        sxx = sum((x - sum(xs) / n) ** 2 for x in xs)
        sxy = sum((x - sum(xs) / n) * (y - my) for x, y in zip(xs, ys))
        res['r'] = 'ERR' if sst == 0 else out(mp(sxy) / mpmath.sqrt(mp(sxx) * mp(sst)))
        res['r2'] = 'ERR' if sst == 0 else out(sxy * sxy / (sxx * sst))
    else:
        res['r2'] = 'ERR' if sst == 0 else out(1 - sse / sst)
    return line, res


def residuals(values):
    """e1, e2, ...: the residual list (ERR for the whole list where one of them is beyond the numbers)."""
    res = {f'e{i + 1}': out(v) for i, v in enumerate(values)}
    return {k: 'ERR' for k in res} if 'ERR' in res.values() else res


def regression(p):
    n = R.randint(p + 2, 12)
    xs = draw_data(n)
    ys = [cell(F(R.randint(-400, 400), 4) * F(10) ** R.choice([0, 0, R.randint(-30, 30)])) for _ in range(n)]
    if R.random() < 0.3:
        ys = [cell(y + F(10) ** R.randint(-20, 40)) for y in ys]
    return regression_line(p, xs, ys)


def anova_line(levels, values):
    k = max(levels)
    n = len(values)
    line = ['anova1', ' '.join(str(g) for g in levels), ' '.join(text(v) for v in values)]
    if n - k <= 0:
        return line, {'ss': 'ERR'}
    grand = sum(values) / n
    groups = {g: [v for lv, v in zip(levels, values) if lv == g] for g in range(1, k + 1)}
    means = {g: sum(vs) / len(vs) for g, vs in groups.items()}
    ss = sum(len(vs) * (means[g] - grand) ** 2 for g, vs in groups.items())
    sse = sum((v - means[g]) ** 2 for g, vs in groups.items() for v in vs)
    if sse == 0:
        return line, {'ss': 'ERR'} if ss == 0 else {'ss': out(ss), 'sse': '0'}
    f = (ss / (k - 1)) / (sse / (n - k))
    return line, {'ss': out(ss), 'sse': out(sse), 'f': out(f), 'p': out(upper_f(f, k - 1, n - k))}


def anova2():
    """A balanced two-factor layout with replicates: the sums of squares of the main effects, the
    interaction and the error from the cell, row and column means."""
    ka, kb, reps = R.randint(2, 3), R.randint(2, 3), R.randint(2, 3)
    cells_ab = [(i, j) for i in range(1, ka + 1) for j in range(1, kb + 1) for _ in range(reps)]
    values = draw_data(len(cells_ab))
    line = ['anova2', ' '.join(str(i) for i, _ in cells_ab), ' '.join(str(j) for _, j in cells_ab),
            ' '.join(text(v) for v in values)]
    n = len(values)
    grand = sum(values) / n
    def mean(pred):
        vs = [v for (i, j), v in zip(cells_ab, values) if pred(i, j)]
        return sum(vs) / len(vs)
    ma = {i: mean(lambda a, b, i=i: a == i) for i in range(1, ka + 1)}
    mb = {j: mean(lambda a, b, j=j: b == j) for j in range(1, kb + 1)}
    mc = {(i, j): mean(lambda a, b, i=i, j=j: a == i and b == j) for i in range(1, ka + 1) for j in range(1, kb + 1)}
    ssa = kb * reps * sum((m - grand) ** 2 for m in ma.values())
    ssb = ka * reps * sum((m - grand) ** 2 for m in mb.values())
    ssab = reps * sum((mc[i, j] - ma[i] - mb[j] + grand) ** 2 for i, j in mc)
    sse = sum((v - mc[c]) ** 2 for c, v in zip(cells_ab, values))
    if sse == 0:  # no spread at all has no F: Ma ERROR
        return line, {'sse': 'ERR'} if ssa == ssb == ssab == 0 else {'sse': '0'}
    dfe = n - ka * kb
    fa = (ssa / (ka - 1)) / (sse / dfe)
    fb = (ssb / (kb - 1)) / (sse / dfe)
    fab = (ssab / ((ka - 1) * (kb - 1))) / (sse / dfe)
    return line, {'ssa': out(ssa), 'ssb': out(ssb), 'ssab': out(ssab), 'sse': out(sse), 'fa': out(fa),
                  'fb': out(fb), 'fab': out(fab), 'pa': out(upper_f(fa, ka - 1, dfe))}


def anova1():
    k = R.randint(2, 4)
    levels = []
    for g in range(1, k + 1):
        levels += [g] * R.randint(1, 4)
    return anova_line(levels, draw_data(len(levels)))


def chi2():
    """A two-way table of counts shifted by 10^k: chi-square from (O - E)^2 / E in exact fractions."""
    rows, cols = R.randint(2, 3), R.randint(2, 3)
    k = R.choice([R.randint(0, 99), R.randint(0, 16)])
    shift = F(10) ** k * R.choice([0, 1, R.randint(1, 99)])
    return chi2_line([[cell(R.randint(0, 20) + shift) for _ in range(cols)] for _ in range(rows)])


def chi2_line(o):
    rows, cols = len(o), len(o[0])
    line = ['chi2', str(rows), ' '.join(text(c) for row in o for c in row)]
    rt = [sum(row) for row in o]
    ct = [sum(o[i][j] for i in range(rows)) for j in range(cols)]
    g = sum(rt)
    if 0 in rt or 0 in ct:
        return line, {'chi2': 'ERR'}
    chi = sum((o[i][j] - rt[i] * ct[j] / g) ** 2 / (rt[i] * ct[j] / g) for i in range(rows) for j in range(cols))
    df = (rows - 1) * (cols - 1)
    p = mpmath.gammainc(mpmath.mpf(df) / 2, mp(chi) / 2, mpmath.inf, regularized=True)
    return line, {'chi2': out(chi), 'p': out(p)}


def counts():
    """n drawn log-uniform over the whole numbers a cell holds exactly, x near n p for a p of 15 digits."""
    n = cell(int(mpmath.floor(mpmath.power(10, R.uniform(0, 14.99))))) if R.random() < 0.8 else cell(F(10) ** R.randint(15, 99))
    n = max(n, F(1))
    p = cell(F(R.randint(1, 10 ** 15 - 1), 10 ** 15))
    x = cell(min(n, max(F(0), F(round(n * p)) + R.randint(-3, 3))))
    return x, n, p


def prop1():
    return prop1_line(*counts())


def prop1_line(x, n, p0):
    line = ['prop1', text(p0), text(x), text(n)]
    z = mp(x / n - p0) / mpmath.sqrt(mp(p0 * (1 - p0) / n))
    return line, {'z': out(z), 'p': out(2 * mpmath.ncdf(-abs(z)))}


def prop2():
    x1, n1, _ = counts()
    if R.random() < 0.5:
        x2, n2 = cell(x1 + R.randint(-3, 3)), cell(n1 * R.choice([1, 2, 3]) + R.randint(-3, 3))
        x2, n2 = max(F(0), x2), max(F(1), n2)
        x2 = min(x2, n2)
    else:
        x2, n2, _ = counts()
    return prop2_line(x1, n1, x2, n2)


def prop2_line(x1, n1, x2, n2):
    line = ['prop2', text(x1), text(n1), text(x2), text(n2)]
    p1, p2, p = x1 / n1, x2 / n2, (x1 + x2) / (n1 + n2)
    if p == 0 or p == 1:
        return line, {'z': 'ERR'}
    z = mp(p1 - p2) / mpmath.sqrt(mp(p * (1 - p) * (1 / n1 + 1 / n2)))
    return line, {'z': out(z), 'p': out(2 * mpmath.ncdf(-abs(z)))}


def pint2():
    x1, n1, _ = counts()
    x2, n2 = cell(x1 + R.randint(-3, 3)), cell(n1 * R.choice([1, 2, 3]) + R.randint(-3, 3))
    x2, n2 = max(F(0), x2), max(F(1), n2)
    x2 = min(x2, n2)
    level = R.choice([F(95, 100), F(99, 100), F(9, 10), F(1, 2)])
    line = ['pint2', text(level), text(x1), text(n1), text(x2), text(n2)]
    p1, p2 = x1 / n1, x2 / n2
    z = mpmath.sqrt(2) * mpmath.erfinv(mp(level))
    half = z * mpmath.sqrt(mp(p1 * (1 - p1) / n1 + p2 * (1 - p2) / n2))
    return line, {'left': out(mp(p1 - p2) - half), 'right': out(mp(p1 - p2) + half)}


def frequencies(n):
    return [F(R.randint(1, 9)) for _ in range(n)]


def weighted_mean_var(xs, fs):
    n = sum(fs)
    m = sum(x * f for x, f in zip(xs, fs)) / n
    return n, m, sum(f * (x - m) ** 2 for x, f in zip(xs, fs)) / (n - 1)


def critical_t(df, area):
    """The t of df degrees of freedom whose two tails hold area, by bisection."""
    lo, hi = mpmath.mpf(0), mpmath.mpf('1E6')
    for _ in range(200):
        mid = (lo + hi) / 2
        if two_sided_t(mid, df) > area:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def int1list():
    """The one-sample Z and t intervals and tests from a list with frequencies."""
    cells = draw_data(R.randint(2, 10))
    fs = frequencies(len(cells))
    n, m, v = weighted_mean_var(cells, fs)
    data, freq = ' '.join(text(c) for c in cells), ' '.join(text(f) for f in fs)
    level = R.choice([F(95, 100), F(99, 100), F(9, 10), F(1, 2)])
    kind = R.choice(['zint1list', 'tint1list', 'ztest1list'])
    spread = max(abs(c - cells[0]) for c in cells) or max(abs(cells[0]), 1)
    sigma = cell(min(spread * F(R.randint(1, 99), 10) / R.choice([1, 3, 10]), F('9.99E99')))
    if kind == 'zint1list':
        half = mpmath.sqrt(2) * mpmath.erfinv(mp(level)) * mp(sigma) / mpmath.sqrt(mp(n))
        return [kind, text(level), text(sigma), data, freq], {'left': out(mp(m) - half), 'right': out(mp(m) + half)}
    if kind == 'tint1list':
        if v == 0:
            return [kind, text(level), text(sigma), data, freq], {'left': out(m), 'right': out(m)}
        df = mp(n - 1)
        t = critical_t(df, 1 - mp(level))
        half = t * mpmath.sqrt(mp(v / n))
        return [kind, text(level), text(sigma), data, freq], {'left': out(mp(m) - half), 'right': out(mp(m) + half)}
    mu0 = cell(R.choice(cells) + (cells[0] - cells[-1]) / 3)
    z = mp(m - mu0) / (mp(sigma) / mpmath.sqrt(mp(n)))
    return [kind, text(mu0), text(sigma), data, freq], {'z': out(z), 'p': out(2 * mpmath.ncdf(-abs(z)))}


def linregf():
    """The linear fit with a frequency list: a, b, r and r^2 of the weighted sums."""
    n = R.randint(3, 10)
    xs = draw_data(n)
    ys = [cell(F(R.randint(-400, 400), 4) * F(10) ** R.choice([0, 0, R.randint(-30, 30)])) for _ in range(n)]
    fs = frequencies(n)
    line = ['linregf', ' '.join(text(x) for x in xs), ' '.join(text(y) for y in ys), ' '.join(text(f) for f in fs)]
    w = sum(fs)
    mx, my = sum(x * f for x, f in zip(xs, fs)) / w, sum(y * f for y, f in zip(ys, fs)) / w
    sxx = sum(f * (x - mx) ** 2 for x, f in zip(xs, fs))
    syy = sum(f * (y - my) ** 2 for y, f in zip(ys, fs))
    sxy = sum(f * (x - mx) * (y - my) for x, y, f in zip(xs, ys, fs))
    if sxx == 0:
        return line, {'a': 'ERR'}
    a, b = sxy / sxx, my - sxy / sxx * mx
    res = {'a': out(a), 'b': out(b)}
    if 'ERR' in res.values():
        return line, {'a': 'ERR', 'b': 'ERR'}
    if syy != 0:
        res['r'] = out(mp(sxy) / mpmath.sqrt(mp(sxx) * mp(syy)))
        res['r2'] = out(sxy * sxy / (sxx * syy))
    return line, res


def transformed():
    """The logarithmic, exponential and power fits: the linear fit of (ln x, y), (x, ln y), (ln x, ln y)
    to 50 digits."""
    kind = R.choice(['lnreg', 'expreg', 'pwrreg'])
    n = R.randint(3, 10)
    xs = draw_data(n)
    ys = [cell(F(R.randint(1, 400), 4) * F(10) ** R.choice([0, 0, R.randint(-30, 30)])) for _ in range(n)]
    if kind != 'lnreg' and R.random() < 0.4:
        ys = draw_data(n)  # y far from 0 too
    line = [kind, ' '.join(text(x) for x in xs), ' '.join(text(y) for y in ys)]
    if (kind != 'expreg' and min(xs) <= 0) or (kind != 'lnreg' and min(ys) <= 0) or len(set(xs)) == 1:
        return line, {'a': 'ERR', 'b': 'ERR'}
    X = [mpmath.log(mp(x)) if kind != 'expreg' else mp(x) for x in xs]
    Y = [mpmath.log(mp(y)) if kind != 'lnreg' else mp(y) for y in ys]
    mx, my = sum(X) / n, sum(Y) / n
    sxx = sum((x - mx) ** 2 for x in X)
    sxy = sum((x - mx) * (y - my) for x, y in zip(X, Y))
    syy = sum((y - my) ** 2 for y in Y)
    if sxx == 0:
        return line, {'a': 'ERR', 'b': 'ERR'}
    slope = sxy / sxx
    icept = my - slope * mx
    a = icept if kind == 'lnreg' else mpmath.exp(icept)
    res = {'a': out(a), 'b': out(slope)}
    if 'ERR' in res.values():
        return line, {'a': 'ERR', 'b': 'ERR'}
    if syy != 0:
        res['r'] = out(sxy / mpmath.sqrt(sxx * syy))
        res['r2'] = out(sxy * sxy / (sxx * syy))
    if n > 2:
        res['mse'] = out(sum((y - my - slope * (x - mx)) ** 2 for x, y in zip(X, Y)) / (n - 2))
    if kind == 'lnreg':  # the residual list: y less the curve at x
        values = residuals([mp(y) - a - slope * mpmath.log(mp(x)) for x, y in zip(xs, ys)])
        for i in range(n):
            if not above_log_noise('x', xs, ys, slope, mp(ys[i]) - a - slope * mpmath.log(mp(xs[i])), i):
                values[f'e{i + 1}'] = noise_allowed(values[f'e{i + 1}'])
        res.update(values)
    else:  # y less a·e^(bx) or a·x^b, ERR where the residual is the logarithms' rounding noise
        values = residuals([mp(y) - a * mpmath.exp(slope * x) for x, y in zip(X, ys)])
        for i in range(n):
            if not above_log_noise('xy' if kind == 'pwrreg' else 'y', xs, ys, slope, Y[i] - icept - slope * X[i], i):
                values[f'e{i + 1}'] = noise_allowed(values[f'e{i + 1}'])
        res.update(values)
    return line, res


def noise_allowed(value):
    """A residual within the logarithms' rounding noise: Ma ERROR is allowed (above_log_noise), or
    its value where the residual taken directly from the curve confirms it (ERR|value)."""
    return value if value == 'ERR' else 'ERR|' + value


def above_log_noise(logs, xs, ys, slope, rho, i):
    """Whether a residual of the exponential or power fit keeps its ten digits: the fit is made on
    ln(y/y1) (and ln(x/x1)) in cells of 15 digits, each within 2E-14 of its size, which moves the
    residual in logarithms rho_i by at most N = D (2 + |x_i - m| sqrt(n / Sxx)) (D the largest such
    error, the power fit's logarithms of x counted times the slope; m and Sxx the mean and the sum
    of squares of the fit's x); the residual y (1 - e^-rho) keeps ten digits where N is below
    5E-11 |e^rho - 1| (of the logarithmic fit, on y itself, below 5E-11 |rho|). Elsewhere it is the
    noise of that rounding: ERR. logs: 'x', 'y' or 'xy', the lists taken in logarithms."""
    Y = [mpmath.log(mp(y) / mp(ys[0])) if 'y' in logs else mp(0) for y in ys]
    X = [mpmath.log(mp(x) / mp(xs[0])) if 'x' in logs else mp(x) - mp(xs[0]) for x in xs]
    largest = max(abs(y) + (abs(slope * x) if 'x' in logs else 0) for x, y in zip(X, Y)) * mpmath.mpf('2E-14')
    m = sum(X) / len(X)
    sxx = sum((x - m) ** 2 for x in X)
    bound = largest * (2 + abs(X[i] - m) * mpmath.sqrt(len(X) / sxx))
    return bound * mpmath.mpf('2E10') < abs(mpmath.expm1(rho) if 'y' in logs else rho)


def lnreg_line(xs, ys):
    """One logarithmic fit with its residual list, to 50 digits."""
    n = len(xs)
    line = ['lnreg', ' '.join(text(x) for x in xs), ' '.join(text(y) for y in ys)]
    X = [mpmath.log(mp(x)) for x in xs]
    mx, my = sum(X) / n, sum(mp(y) for y in ys) / n
    slope = sum((x - mx) * (mp(y) - my) for x, y in zip(X, ys)) / sum((x - mx) ** 2 for x in X)
    a = my - slope * mx
    values = residuals([mp(y) - a - slope * x for x, y in zip(X, ys)])
    for i in range(n):
        if not above_log_noise('x', xs, ys, slope, mp(ys[i]) - a - slope * X[i], i):
            values[f'e{i + 1}'] = noise_allowed(values[f'e{i + 1}'])
    return line, dict({'a': out(a), 'b': out(slope)}, **values)


def transformed_line(kind, xs, ys):
    """One exponential or power fit with its residual list, to 50 digits."""
    n = len(xs)
    line = [kind, ' '.join(text(x) for x in xs), ' '.join(text(y) for y in ys)]
    X = [mp(x) if kind == 'expreg' else mpmath.log(mp(x)) for x in xs]
    Y = [mpmath.log(mp(y)) for y in ys]
    mx, my = sum(X) / n, sum(Y) / n
    sxx = sum((x - mx) ** 2 for x in X)
    if sxx == 0:
        return line, {'a': 'ERR', 'b': 'ERR'}
    slope = sum((x - mx) * (y - my) for x, y in zip(X, Y)) / sxx
    icept = my - slope * mx
    a = mpmath.exp(icept)
    res = {'a': out(a), 'b': out(slope)}
    if 'ERR' in res.values():
        return line, {'a': 'ERR', 'b': 'ERR'}
    values = residuals([mp(y) - a * mpmath.exp(slope * x) for x, y in zip(X, ys)])
    for i in range(n):
        if not above_log_noise('xy' if kind == 'pwrreg' else 'y', xs, ys, slope, Y[i] - icept - slope * X[i], i):
            values[f'e{i + 1}'] = noise_allowed(values[f'e{i + 1}'])
    res.update(values)
    return line, res


def curve_beyond():
    """Exponential and power fits whose e^(bx) or x^b leaves the numbers while a·e^(bx) and a·x^b
    stay in them: x far from 0 (log-uniform exponent), y a growing curve times 10^k with a spread
    of its own, k log-uniform over the range."""
    kind = R.choice(['expreg', 'pwrreg'])
    n = R.randint(3, 8)
    if kind == 'expreg':
        step = F(10) ** R.randint(-3, 2)
        x0 = F(R.randint(1, 99)) * F(10) ** R.randint(0, 4)
        xs = [cell(x0 + i * step) for i in range(n)]
    else:
        x0 = F(10) ** R.randint(-99, 98 - n)  # the largest x below 1E99
        xs = [cell(x0 * F(R.randint(10, 99), 10) ** (i + 1)) for i in range(n)]
    k = R.randint(-99, 99)
    ys = [cell(F(R.randint(100, 999) * (i + 1), 100) * F(10) ** k) for i in range(n)]
    if R.random() < 0.3:  # y far from 0 against its spread
        ys = [cell(F(10) ** k + F(R.randint(1, 400), 4) * F(10) ** (k - R.randint(3, 14))) for _ in range(n)]
    return transformed_line(kind, xs, ys)


def exact_cell(v):
    """An mpmath value as a cell of 15 digits."""
    return cell(F(mpmath.nstr(v, 40, min_fixed=1, max_fixed=0)))


def ends(c, m):
    """The interval c -+ m: ERR for an end that cancels to below 1E-4 of |c| + |m| (end_cancels:
    the rounding of c and m to 15 digits leaves it no ten digits); the other end keeps its value."""
    left, right = c - m, c + m
    return {'left': 'ERR' if end_cancels(c, m, left) else out(left),
            'right': 'ERR' if end_cancels(c, m, right) else out(right)}


def end_cancels(c, m, end):
    return abs(end) * 10 ** 4 < abs(c) + abs(m)


def cancelling_ratio():
    """1 + delta: delta log-uniform from 1E-16 to 1 with either sign, or 0."""
    if R.random() < 0.1:
        return mpmath.mpf(1)
    return 1 + R.choice([1, -1]) * mpmath.power(10, R.uniform(-16, 0))


def interval_near_zero():
    """Intervals typed and from lists with an end near 0 against its parts: the half width drawn
    against the centre times 1 + delta (delta log-uniform down to 1E-16), the level that gives it,
    the spread scaled log-uniform over the range."""
    kind = R.choice(['zint1', 'tint1', 'tint2', 'pint1', 'pint2'])
    level_of_z = lambda z: cell(F(mpmath.nstr(mpmath.erf(z / mpmath.sqrt(2)), 40)))  # noqa: E731
    z_of = lambda level: mpmath.sqrt(2) * mpmath.erfinv(mp(level))  # noqa: E731
    q = mpmath.power(10, R.uniform(-1, 0.55))  # the critical value aimed at
    if kind in ('zint1', 'tint1'):
        n = R.randint(2, 60)
        s = exact_cell(mpmath.power(10, R.uniform(-90, 90)))
        if kind == 'zint1':
            level = level_of_z(q)
            k = z_of(level)
        else:
            level = cell(F(mpmath.nstr(1 - two_sided_t(q, n - 1), 40)))
            k = critical_t(n - 1, 1 - mp(level))
        m = k * mp(s) / mpmath.sqrt(n)
        c = exact_cell(R.choice([1, -1]) * q * mp(s) / mpmath.sqrt(n) * cancelling_ratio())
        return [kind, text(level), text(s), text(c), str(n)], ends(mp(c), m)
    if kind == 'tint2':
        n1, n2 = R.randint(2, 40), R.randint(2, 40)
        e = R.uniform(-90, 90)
        sx1, sx2 = (exact_cell(mpmath.power(10, e + R.uniform(-1, 1))) for _ in range(2))
        a, b = sx1 ** 2 / n1, sx2 ** 2 / n2
        df = mp((a + b) ** 2 / (a ** 2 / (n1 - 1) + b ** 2 / (n2 - 1)))
        level = cell(F(mpmath.nstr(1 - two_sided_t(q, df), 40)))
        se = mpmath.sqrt(mp(a + b))
        m = critical_t(df, 1 - mp(level)) * se
        m2 = exact_cell(mpmath.power(10, e + R.uniform(-1, 3)) * R.choice([1, -1]))
        m1 = exact_cell(mp(m2) + R.choice([1, -1]) * q * se * cancelling_ratio())
        c = mp(m1 - m2)
        return ['tint2', text(level), text(m1), text(sx1), str(n1), text(m2), text(sx2), str(n2)], ends(c, m)
    n = cell(int(mpmath.floor(mpmath.power(10, R.uniform(1, 14.99)))))
    if kind == 'pint1':
        x = cell(R.randint(1, int(min(n - 1, 10 ** R.randint(1, 14)))))
        p = x / n
        se = mpmath.sqrt(mp(p * (1 - p) / n))
        z = mp(p) / se
        level = level_of_z(z) if z < 6 else level_of_z(q)
        return ['pint1', text(level), text(x), text(n)], ends(mp(p), z_of(level) * se)
    x1 = cell(R.randint(0, int(n)))
    n2 = cell(int(n) * R.choice([1, 2, 3]) + R.randint(-3, 3))
    x2 = cell(max(0, min(int(n2), int(round(x1 * n2 / n)) + R.randint(-30, 30))))
    p1, p2 = x1 / n, x2 / n2
    se = mpmath.sqrt(mp(p1 * (1 - p1) / n + p2 * (1 - p2) / n2))
    z = abs(mp(p1 - p2)) / se if se != 0 else mpmath.mpf(9)
    level = level_of_z(z) if 0 < z < 6 else level_of_z(q)
    return ['pint2', text(level), text(x1), text(n), text(x2), text(n2)], ends(mp(p1 - p2), z_of(level) * se)


def sums_of(cells, fs):
    n = sum(fs)
    total = sum(c * f for c, f in zip(cells, fs))
    m = total / n
    ss = sum(f * (c - m) ** 2 for c, f in zip(cells, fs))
    return {'n': out(n), 'mean': out(m), 'sum': out(total), 'sum2': out(sum(f * c * c for c, f in zip(cells, fs))),
            'sdn': out(mpmath.sqrt(mp(ss / n))), 'sd1': out(mpmath.sqrt(mp(ss / (n - 1)))),
            'min': out(min(cells)), 'max': out(max(cells))}


def varsums():
    """The one- and two-variable sums, with frequencies or without."""
    n = R.randint(1, 10)
    xs, ys = draw_data(n), draw_data(n)
    fs = frequencies(n) if R.random() < 0.5 else [F(1)] * n
    if sum(fs) < 2:
        fs = [F(2)] * n
    if R.random() < 0.5:
        line = ['onevar', ' '.join(text(x) for x in xs), ' '.join(text(f) for f in fs)]
        return line, sums_of(xs, fs)
    line = ['twovar', ' '.join(text(x) for x in xs), ' '.join(text(y) for y in ys), ' '.join(text(f) for f in fs)]
    res = {k + 'x': v for k, v in sums_of(xs, fs).items()}
    res.update({k + 'y': v for k, v in sums_of(ys, fs).items() if k != 'n'})
    res['sxy'] = out(sum(f * x * y for x, y, f in zip(xs, ys, fs)))
    return line, res


def named():
    """The worked cases of offset data."""
    e12 = F(10) ** 12
    lines = []
    lines.append((['ztest1', '1E12', '0.1', '1000000000000.5', '4'],
                  {'z': out(F(10)), 'p': out(2 * mpmath.ncdf(-10))}))
    lines.append((['ttest1', '1E12', '0.2', '1000000000000.5', '4'], {'t': out(F(5)), 'p': out(two_sided_t(F(5), 3))}))
    m1, m2, a, b = e12 + F(1, 2), e12, F(4, 100) / 5, F(9, 100) / 6
    t = mp(m1 - m2) / mpmath.sqrt(mp(a + b))
    df = (a + b) ** 2 / (a ** 2 / 4 + b ** 2 / 5)
    lines.append((['ttest2', '1000000000000.5', '0.2', '5', '1E12', '0.3', '6'],
                  {'t': out(t), 'p': out(two_sided_t(t, mp(df))), 'df': out(df)}))
    xs = [e12 + d for d in (F(1, 4), F(1, 2), F(7, 4), F(3, 4), F(2))]
    m, v = mean_var(xs)
    t = mp(m - e12 - 1) / mpmath.sqrt(mp(v / 5))
    lines.append((['ttestlist', '1000000000001', ' '.join(text(x) for x in xs)], {'t': out(t), 'p': out(two_sided_t(t, 4))}))
    levels = [1, 1, 1, 2, 2, 2, 3, 3, 3, 3]
    values = [e12 + F(v) for v in ('1.5', '2.5', '2', '3', '4.5', '4', '6', '5.5', '7', '6.5')]
    lines.append(anova_line(levels, values))
    xs = [e12 + F(v) for v in ('0.5', '1', '1.5', '2', '2.5', '3')]
    ys = [F(v) for v in ('1', '2.5', '2', '4', '4.5', '6')]
    lines.append(regression_line(1, xs, ys))
    e14 = F(10) ** 14
    lines.append(chi2_line([[e14 + 1, e14], [e14, e14 + 1]]))
    lines.append(prop1_line(e14 + 1, 3 * e14, cell(F(1, 3))))
    lines.append(prop2_line(e14 + 1, 3 * e14, e14, 3 * e14))
    lines.append(transformed_line('expreg', [F(240), F(241), F(242), F(243)],
                                  [F('1.70088776356758E54'), F('5.1E54'), F('1.2E55'), F('3.5E55')]))
    lines.append(transformed_line('expreg', [F(240), F(241), F(242), F(243)],
                                  [F('1.70088776356758E54'), F('4.62349229995409E54'), F('1.25679551029855E55'),
                                   F('3.41632439773347E55')]))
    lines.append(transformed_line('pwrreg', [F('1E90'), F('2E90'), F('3E90')], [F('1E40'), F('2.9E40'), F('4.6E40')]))
    lines.append(lnreg_line([F(x) for x in range(1, 7)],
                            [cell(F(mpmath.nstr(2 + 3 * mpmath.log(x), 40))) for x in range(1, 7)]))
    return lines


def main():
    print('# Offset and scaled data against exact fractions: written by gen_offset_vectors.py.')
    rows = named()
    for make in (ztest1, ttest1, ttest2, ttestlist, ttest2list, ztest2list, zint2list, ftestlist, lrtest, anova1, anova2, lambda: regression(1), lambda: regression(2),
                 lambda: regression(3), lambda: regression(4), chi2, prop1, prop2, pint2, int1list, linregf,
                 transformed, varsums, curve_beyond, interval_near_zero):
        rows += [make() for _ in range(CASES)]
    for inputs, results in rows:
        print(';'.join(inputs + [' '.join(f'{k}={v}' for k, v in results.items())]))


if __name__ == '__main__':
    main()
