"""Checks stat_test_model.py (the reference model of the tests, intervals and
analyses of variance) against independent values, then writes
stat_test_vectors.txt for StatTestVectorTest.cpp.

Independent values: statistics.mean and statistics.stdev (weighted forms in
fractions) for the list summary; z from statistics.NormalDist; t, df and sp
from exact fractions; z p-values from NormalDist; t p-values from the closed
forms at df 1 and 2; chi-square p-values from the exact Poisson sum at even
df; F p-values from the exact binomial sum at even degrees of freedom;
expected counts and chi-square from fractions; every sum of squares of the
two-factor analysis from the exact least-squares fit of each nested model
(normal equations solved in fractions); and the worked numbers (chi-square
0.7937 of [[10, 20], [30, 40]], F = 16 of the one-factor example, the perfect
fits of the regression test).

Lines (cells as 24 hex digits, ints in decimal; a record is every field of
the function's layout in order, the angle-unit word first):

    FN MODE STORE... | FIELDS... -> RC | FIELDS... | STORE AFTER...

STORE tokens: L<n>=<cells,> a list, M<n>=<r>x<c>:<cells,> a matrix; after
the call W=<numbers,> names the work lists 101-108 (and 41 for the work
matrix) that are present.

Run:  python3 gen_stat_test_vectors.py > stat_test_vectors.txt
"""

import math
import random
import statistics
import sys
from fractions import Fraction as F

import mpmath

import stat_test_model as t

rv, m = t.rv, t.m
cell, num, ZERO, ONE = t.cell, t.num, t.ZERO, t.ONE
R = random.Random(100)
MARK = cell('-7.77E-77')

LAYOUTS = {
    'zint1': 'I level sigma mean n dataList:I freqList:I outLeft outRight outSx outMean outN',
    'zint2': ('I level sigma1 sigma2 mean1 mean2 n1 n2 list1:I list2:I freq1:I freq2:I outLeft outRight outSx1 outSx2 '
              'outMean1 outMean2 outN1 outN2'),
    'pint1': 'I level x n outLeft outRight outPhat',
    'pint2': 'I level x1 x2 n1 n2 outLeft outRight outPhat1 outPhat2',
    'tint1': 'I level mean sx n dataList:I freqList:I outLeft outRight outSx outMean outN',
    'tint2': ('I level mean1 mean2 sx1 sx2 n1 n2 list1:I list2:I freq1:I freq2:I pooled:I outLeft outRight outDf '
              'outSx1 outSx2 outMean1 outMean2 outN1 outN2 outSp'),
    'ztest1': 'I tail:I mu0 sigma mean n dataList:I freqList:I outZ outP outMean outSx outN',
    'ztest2': ('I tail:I sigma1 sigma2 mean1 mean2 n1 n2 list1:I list2:I freq1:I freq2:I outZ outP outMean1 outMean2 '
               'outSx1 outSx2 outN1 outN2'),
    'ptest1': 'I tail:I p0 x n outZ outP outPhat',
    'ptest2': 'I tail:I x1 x2 n1 n2 outZ outP outPhat1 outPhat2 outPhat',
    'ttest1': 'I tail:I mu0 mean sx n dataList:I freqList:I outT outP outMean outSx outN',
    'ttest2': ('I tail:I mean1 mean2 sx1 sx2 n1 n2 list1:I list2:I freq1:I freq2:I pooled:I outT outP outDf outMean1 '
               'outMean2 outSx1 outSx2 outN1 outN2 outSp'),
    'lrtest': 'I tail:I xList:I yList:I freqList:I outT outP outDf outA outB outS outR outR2',
    'chi2': 'I observed:I outChi2 outP outDf',
    'ftest': ('I tail:I list1:I list2:I freq1:I freq2:I sx1 sx2 n1 n2 outF outP outSx1 outSx2 outMean1 outMean2 '
              'outN1 outN2'),
    'anova1': 'I factorList:I dependentList:I df ss ms f p dfe sse mse',
    'anova2': ('I aList:I bList:I dependentList:I onePerCell:I a.df a.ss a.ms a.f a.p b.df b.ss b.ms b.f b.p ab.df '
               'ab.ss ab.ms ab.f ab.p dfe sse mse'),
}
LAYOUTS['anova2m'] = LAYOUTS['anova2']

FUNCS = {
    'zint1': lambda st, mode, r: t.one_sample_z_interval(st, mode, r),
    'zint2': lambda st, mode, r: t.two_sample_z_interval(st, mode, r),
    'pint1': lambda st, mode, r: t.one_prop_z_interval(st, r),
    'pint2': lambda st, mode, r: t.two_prop_z_interval(st, r),
    'tint1': lambda st, mode, r: t.one_sample_t_interval(st, mode, r),
    'tint2': lambda st, mode, r: t.two_sample_t_interval(st, mode, r),
    'ztest1': lambda st, mode, r: t.one_sample_z_test(st, mode, r),
    'ztest2': lambda st, mode, r: t.two_sample_z_test(st, mode, r),
    'ptest1': lambda st, mode, r: t.one_prop_z_test(st, r),
    'ptest2': lambda st, mode, r: t.two_prop_z_test(st, r),
    'ttest1': lambda st, mode, r: t.one_sample_t_test(st, mode, r),
    'ttest2': lambda st, mode, r: t.two_sample_t_test(st, mode, r),
    'lrtest': lambda st, mode, r: t.lin_reg_t_test(st, r),
    'chi2': lambda st, mode, r: t.chi_square_test(st, r),
    'ftest': lambda st, mode, r: t.two_sample_f_test(st, mode, r),
    'anova1': lambda st, mode, r: t.one_way_anova(st, r),
    'anova2': lambda st, mode, r: t.two_way_anova(st, r),
    'anova2m': lambda st, mode, r: t.two_way_anova_cell_means(st, r),
}


def fields(name):
    out = []
    for i, tok in enumerate(LAYOUTS[name].split()):
        if i == 0:
            out.append(('angleUnit', 'I'))
        elif tok.endswith(':I'):
            out.append((tok[:-2], 'I'))
        else:
            out.append((tok, 'R'))
    return out


def hx(c):
    return c[:12].hex().upper()


def val(c):
    return F(t.fv.value_of(c))


def fl(c):
    return float(val(c))


def close(got, want, rel=1e-10, ab=0.0, what=''):
    g = fl(got) if isinstance(got, bytes) else float(got)
    w = float(want)
    if abs(g - w) > max(rel * abs(w), ab):
        raise AssertionError('%s: model %r, independent %r' % (what, g, w))


def cells_of(texts):
    return [num(x) if isinstance(x, int) else cell(str(x)) for x in texts]


def run(name, mode, given, lists=None, mats=None):
    st = t.Store({k: cells_of(v) for k, v in (lists or {}).items()},
                 {k: [cells_of(row) for row in v] for k, v in (mats or {}).items()})
    rec = {}
    for f, kind in fields(name):
        v = given.get(f, 0 if kind == 'I' else MARK)
        rec[f] = cell(v) if (kind == 'R' and isinstance(v, str)) else v
    before = dict(rec)
    before_store = t.Store(st.lists, st.mats)
    rc = FUNCS[name](st, mode, rec)
    return rc, rec, before, before_store, st


def store_tokens(st, after=False):
    toks = []
    for k in sorted(st.lists):
        if after and k < 101:
            continue
        toks.append('L%d=%s' % (k, ','.join(hx(c) for c in st.lists[k])))
    for k in sorted(st.mats):
        if after and k != 0:
            continue
        rows = st.mats[k]
        toks.append('M%d=%dx%d:%s' % (k, len(rows), len(rows[0]) if rows else 0,
                                     ','.join(hx(c) for row in rows for c in row)))
    return toks


def record_tokens(name, rec):
    return [str(rec[f]) if kind == 'I' else hx(rec[f]) for f, kind in fields(name)]


LINES = []


def emit(name, mode, given, lists=None, mats=None):
    rc, rec, before, before_store, st = run(name, mode, given, lists, mats)
    present = sorted(k for k in st.lists if k >= 101) + ([41] if 41 in st.mats else [])
    LINES.append(' '.join([name, str(mode)] + store_tokens(before_store) + ['|'] + record_tokens(name, before) +
                          ['->', str(rc), '|'] + record_tokens(name, rec) + ['|'] + store_tokens(st, True) +
                          ['W=' + ','.join(str(k) for k in present)]))
    return rc, rec, st


# ---------------------------------------------------------------- checks

def check_summaries():
    for _ in range(30):
        k = R.randint(2, 12)
        xs = [F(R.randint(-500, 500), R.choice([1, 10, 100])) for _ in range(k)]
        st = t.Store({1: cells_of([str(float(x)) if x.denominator != 1 else str(x.numerator) for x in xs])})
        rc, n, mean, sx = t.list_summary(st, 1, 0)
        assert rc == 0
        close(mean, statistics.mean(xs), what='mean')
        close(sx, statistics.stdev([float(x) for x in xs]), rel=1e-11, what='stdev')
        fr = [R.randint(0, 4) for _ in range(k)]
        if sum(fr) < 2:
            continue
        st.lists[2] = cells_of([str(f) for f in fr])
        rc, n, mean, sx = t.list_summary(st, 1, 2)
        assert rc == 0
        N = sum(fr)
        mu = sum(F(f) * x for f, x in zip(fr, xs)) / N
        var = sum(F(f) * (x - mu) ** 2 for f, x in zip(fr, xs)) / (N - 1)
        close(n, N, what='n')
        close(mean, mu, what='weighted mean')
        close(sx, math.sqrt(var), rel=1e-11, what='weighted stdev')
    st = t.Store({1: cells_of(['1', '2', '3']), 2: cells_of(['2', '4', '6'])})
    rc, s = t.sum_cross_deviations(st, 1, 2, 0, num(2), num(4))
    assert rc == 0 and val(s) == 4


def check_z_and_t():
    nd = statistics.NormalDist()
    for level in ['0.5', '0.9', '0.95', '0.99', '0.999']:
        rc, z = t.critical_z(cell(level))
        assert rc == 0
        close(z, nd.inv_cdf(0.5 + float(level) / 2), rel=1e-9, what='z')
    for z in ['0', '0.5', '-1.3', '2.7', '-4']:
        rc, p = t.normal_cd(cell(z), t.BOUND)
        close(p, 1 - nd.cdf(float(z)), rel=1e-9, ab=1e-14, what='normal upper')
    for tv in ['0.3', '-1.7', '4.2', '12']:
        x = float(tv)
        rc, p = t.student_t_cd(t.NBOUND, cell(tv), num(1))
        close(p, 0.5 + math.atan(x) / math.pi, rel=1e-9, what='t df 1')
        rc, p = t.student_t_cd(t.NBOUND, cell(tv), num(2))
        close(p, 0.5 + x / (2 * math.sqrt(2 + x * x)), rel=1e-9, what='t df 2')
    for tv in ['0.4', '1.9', '3.3']:
        for df in range(3, 9):
            rc, p = t.student_t_cd(cell(tv), t.BOUND, num(df))
            close(p, t_upper_series(float(tv), df), rel=1e-9, what='t df %d' % df)
    # The t test's statistic and df from fractions.
    for m1, m2, s1, s2, n1, n2 in [(5, 3, 2, 3, 8, 12), (1.5, 2.25, 0.5, 1.25, 20, 7), (10, 10.5, 4, 1, 5, 5)]:
        given = dict(tail=0, mean1=str(m1), mean2=str(m2), sx1=str(s1), sx2=str(s2), n1=str(n1), n2=str(n2))
        for pooled in (0, 1):
            rc, rec, *_ = run('ttest2', 0, dict(given, pooled=pooled))
            assert rc == 0
            M1, M2, S1, S2 = F(str(m1)), F(str(m2)), F(str(s1)), F(str(s2))
            if pooled:
                sp2 = ((n1 - 1) * S1 * S1 + (n2 - 1) * S2 * S2) / (n1 + n2 - 2)
                close(rec['outSp'], math.sqrt(sp2), what='sp')
                close(rec['outT'], float(M1 - M2) / math.sqrt(float(sp2 * (F(1, n1) + F(1, n2)))), what='pooled t')
                close(rec['outDf'], n1 + n2 - 2, what='pooled df')
            else:
                a, b = S1 * S1 / n1, S2 * S2 / n2
                close(rec['outT'], float(M1 - M2) / math.sqrt(float(a + b)), what='t')
                close(rec['outDf'], (a + b) ** 2 / (a * a / (n1 - 1) + b * b / (n2 - 1)), what='df')
    for mu0, sigma, mean, n in [('0', '1', '0.3', '25'), ('10', '2', '9.1', '16'), ('-1', '0.5', '-0.8', '7')]:
        for tail in (0, 1, -1):
            rc, rec, *_ = run('ztest1', 0, dict(tail=tail, mu0=mu0, sigma=sigma, mean=mean, n=n))
            z = (float(mean) - float(mu0)) / (float(sigma) / math.sqrt(float(n)))
            want = [2 * (1 - nd.cdf(abs(z))), nd.cdf(z), 1 - nd.cdf(z)][[0, 1, -1].index(tail)]
            close(rec['outZ'], z, what='z statistic')
            close(rec['outP'], want, rel=1e-9, what='z p')
    # The two-sample tests far in the tail: p from erfc in 50 digits.
    mpmath.mp.dps = 50
    far = [('ztest2', dict(sigma1='1', sigma2='1', mean1='5', mean2='0', n1='8', n2='8'), mpmath.mpf(10)),
           ('ztest2', dict(sigma1='1', sigma2='1', mean1='3.5', mean2='0', n1='8', n2='8'), mpmath.mpf(7)),
           ('ptest2', dict(x1='90', n1='100', x2='10', n2='100'), mpmath.mpf('0.8') / mpmath.sqrt(mpmath.mpf('0.005')))]
    for kind, given, z in far:
        for tail in (0, 1, -1):
            rc, rec, *_ = run(kind, 0, dict(given, tail=tail))
            upper = mpmath.erfc(z / mpmath.sqrt(2)) / 2
            want = [2 * upper, 1 - upper, upper][[0, 1, -1].index(tail)]
            close(rec['outZ'], float(z), what='far z')
            close(rec['outP'], float(want), rel=1e-10, what='far z p')


def t_upper_series(x, nu):
    """P(T > x) for whole degrees of freedom from the finite series in cos(theta)."""
    th = math.atan(x / math.sqrt(nu))
    c2 = math.cos(th) ** 2
    if nu % 2:
        term, total = 1.0, 1.0
        for k in range(1, (nu - 1) // 2):
            term *= c2 * (2 * k) / (2 * k + 1)
            total += term
        inside = 2 / math.pi * (th + (math.sin(th) * math.cos(th) * total if nu > 1 else 0))
    else:
        term, total = 1.0, 1.0
        for k in range(1, nu // 2):
            term *= c2 * (2 * k - 1) / (2 * k)
            total += term
        inside = math.sin(th) * total
    return (1 - inside) / 2


def check_regression():
    """The regression test's slope, intercept, r and t against fractions."""
    rng = random.Random(2212)
    for _ in range(6):
        n = rng.randint(4, 9)
        xs = [rng.randint(-9, 20) for _ in range(n)]
        ys = [rng.randint(-30, 30) for _ in range(n)]
        if len(set(xs)) < 2 or len(set(ys)) < 2:
            continue
        rc, rec, *_ = run('lrtest', 0, dict(tail=0, xList=1, yList=2, freqList=0), lists={1: xs, 2: ys})
        assert rc == 0
        mx, my = F(sum(xs), n), F(sum(ys), n)
        sxx = sum((x - mx) ** 2 for x in xs)
        syy = sum((y - my) ** 2 for y in ys)
        sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
        b = sxy / sxx
        r = sxy / math.sqrt(float(sxx * syy))
        close(rec['outB'], b, what='slope')
        close(rec['outA'], my - b * mx, rel=1e-10, ab=1e-11, what='intercept')
        close(rec['outR'], r, what='r')
        close(rec['outT'], r * math.sqrt(n - 2) / math.sqrt(1 - r * r), rel=1e-9, what='regression t')
    rc, rec, *_ = run('lrtest', 0, dict(tail=-1, xList=1, yList=2, freqList=0), lists={1: [1, 2, 3], 2: [3, 5, 7]})
    assert rc == 0 and val(rec['outA']) == 1 and val(rec['outB']) == 2 and val(rec['outR']) == 1
    assert val(rec['outS']) == 0 and val(rec['outP']) == 0 and rec['outT'][:9] == t.BOUND[:9]


def poisson_upper(x, k):
    """P(chi-square with 2k df > x) = e^(-x/2) sum (x/2)^i / i!, i < k."""
    h = x / 2
    return math.exp(-h) * sum(h ** i / math.factorial(i) for i in range(k))


def check_chi_and_f():
    rc, rec, _, _, st = run('chi2', 0, dict(observed=1), mats={1: [[10, 20], [30, 40]]})
    assert rc == 0
    close(rec['outChi2'], F(4, 12) + F(4, 18) + F(4, 28) + F(4, 42), what='worked chi-square')
    assert abs(fl(rec['outChi2']) - 0.7937) < 1e-4
    for _ in range(8):
        r_, c_ = R.choice([(2, 3), (3, 3), (2, 5), (3, 2)])
        obs = [[R.randint(1, 40) for _ in range(c_)] for _ in range(r_)]
        rc, rec, _, _, st = run('chi2', 0, dict(observed=1), mats={1: obs})
        assert rc == 0
        G = sum(map(sum, obs))
        chi = F(0)
        for i in range(r_):
            for j in range(c_):
                e = F(sum(obs[i]) * sum(obs[k][j] for k in range(r_)), G)
                close(st.mats[0][i][j], e, rel=1e-12, what='expected count')
                chi += (obs[i][j] - e) ** 2 / e
        close(rec['outChi2'], chi, rel=1e-10, what='chi-square')
        df = (r_ - 1) * (c_ - 1)
        if df % 2 == 0:
            close(rec['outP'], poisson_upper(float(chi), df // 2), rel=1e-8, ab=1e-13, what='chi-square p')
    # F with even degrees of freedom: P(F > f) as a binomial sum.
    for s1, s2, n1, n2 in [('2', '1.5', 5, 7), ('1', '3', 3, 9), ('4', '4.5', 11, 5)]:
        d1, d2 = n1 - 1, n2 - 1
        rc, rec, *_ = run('ftest', 0, dict(tail=-1, sx1=s1, sx2=s2, n1=str(n1), n2=str(n2)))
        assert rc == 0
        f = (float(s1) / float(s2)) ** 2
        x = d2 / (d2 + d1 * f)
        a, b = d2 // 2, d1 // 2  # P(F > f) = I_x(d2/2, d1/2)
        upper = sum(math.comb(a + b - 1, j) * x ** j * (1 - x) ** (a + b - 1 - j) for j in range(a, a + b))
        close(rec['outP'], upper, rel=1e-8, ab=1e-13, what='F upper p')


def exact_rss(X, y):
    """Residual sum of squares of the exact least-squares fit (normal equations in fractions)."""
    k = len(X[0])
    A_ = [[sum(F(X[i][a]) * X[i][b] for i in range(len(X))) for b in range(k)] for a in range(k)]
    rhs = [sum(F(X[i][a]) * y[i] for i in range(len(X))) for a in range(k)]
    for c in range(k):
        p = next(r for r in range(c, k) if A_[r][c] != 0)
        A_[c], A_[p] = A_[p], A_[c]
        rhs[c], rhs[p] = rhs[p], rhs[c]
        for r in range(k):
            if r != c and A_[r][c] != 0:
                q = A_[r][c] / A_[c][c]
                A_[r] = [x - q * z for x, z in zip(A_[r], A_[c])]
                rhs[r] -= q * rhs[c]
    beta = [rhs[c] / A_[c][c] for c in range(k)]
    return sum((y[i] - sum(X[i][c] * beta[c] for c in range(k))) ** 2 for i in range(len(X))), beta


def check_anova():
    rc, rec, *_ = run('anova1', 0, dict(factorList=1, dependentList=2),
                      lists={1: [1, 1, 2, 2, 3, 3], 2: [1, 3, 5, 7, 9, 11]})
    assert rc == 0 and val(rec['f']) == 16 and val(rec['ss']) == 64 and val(rec['sse']) == 6
    for a_, b_, ys in layouts():
        ka, kb = len(set(a_)), len(set(b_))
        rc, rec, *_ = run('anova2', 0, dict(aList=1, bList=2, dependentList=3), lists={1: a_, 2: b_, 3: ys})
        assert rc == 0, rc
        la, lb = sorted(set(a_)), sorted(set(b_))
        rows = [t.design_row(la.index(x) + 1, lb.index(z) + 1, ka, kb) for x, z in zip(a_, b_)]
        q = (ka - 1) * (kb - 1)
        y = [F(v) for v in ys]
        full, beta = exact_rss(rows, y)
        no_ab, _ = exact_rss([[r[0]] + r[q + 1:] for r in rows], y)
        no_a, _ = exact_rss([r[:q + 1] + r[q + ka:] for r in rows], y)
        no_b, _ = exact_rss([r[:q + ka] for r in rows], y)
        n = len(ys)
        if n == ka * kb:
            close(rec['sse'], no_ab, rel=1e-10, ab=1e-9, what='one-per-cell SSe')
            close(rec['a.ss'], no_a, rel=1e-10, ab=1e-9, what='one-per-cell SS A')
            continue
        close(rec['sse'], full, rel=1e-10, ab=1e-9, what='SSe')
        close(rec['a.ss'], abs(no_a - full), rel=1e-10, ab=1e-9, what='SS A')
        close(rec['b.ss'], abs(no_b - full), rel=1e-10, ab=1e-9, what='SS B')
        close(rec['ab.ss'], abs(no_ab - full), rel=1e-10, ab=1e-9, what='SS AB')
        rc, rec, _, _, st = run('anova2m', 0, dict(aList=1, bList=2, dependentList=3), lists={1: a_, 2: b_, 3: ys})
        assert rc == 0
        for i in range(ka):
            for j in range(kb):
                mean = sum(F(r_[c]) * beta[c] for c, r_ in [(c, t.design_row(i + 1, j + 1, ka, kb))
                                                           for c in range(ka * kb)])
                close(st.mats[0][i][j], mean, rel=1e-10, ab=1e-9, what='cell mean')


def layouts():
    out = []
    # balanced 2 x 3 with two values a cell, 2 x 2 one a cell, unbalanced ones
    a_, b_ = [], []
    for i in (1, 2):
        for j in (1, 2, 3):
            a_ += [i, i]
            b_ += [j, j]
    out.append((a_, b_, [3, 5, 6, 8, 2, 2, 9, 7, 4, 6, 8, 12]))
    out.append(([1, 1, 2, 2], [1, 2, 1, 2], [4, 7, 5, 11]))
    for _ in range(5):
        ka, kb = R.randint(2, 3), R.randint(2, 4)
        a_, b_ = [], []
        for i in range(1, ka + 1):
            for j in range(1, kb + 1):
                c = R.randint(1, 3)
                a_ += [i * 10] * c
                b_ += [j * 0.5] * c
        if len(a_) == ka * kb:
            a_.append(10)
            b_.append(0.5)
        order = list(range(len(a_)))
        R.shuffle(order)
        out.append(([a_[k] for k in order], [b_[k] for k in order], [R.randint(-20, 40) for _ in order]))
    return out


# ---------------------------------------------------------------- vectors

def rnd(lo, hi, digits=2):
    return str(round(R.uniform(lo, hi), digits))


def gen_intervals():
    B = '9.99E99'
    for level in ['0.95', '0', '0.999', '1', '-0.1']:
        emit('zint1', 0, dict(level=level, sigma='3', mean='10', n='36'))
    emit('zint1', 0, dict(level='0.95', sigma='9E99', mean='0', n='1'))
    emit('zint1', 0, dict(level='0.95', sigma='1E50', mean='9E99', n='1'))
    emit('zint1', 0, dict(level='0.95', sigma='0', mean='1', n='4'))
    emit('zint1', 0, dict(level='0.95', sigma='1', mean='1', n='2.5'))
    for lst in ([2, 4, 6], [5], [], ['1.5', '2.25', '-3', '8']):
        emit('zint1', 1, dict(level='0.9', sigma='2', dataList=1, freqList=0), lists={1: lst})
    emit('zint1', 1, dict(level='0.9', sigma='2', dataList=1, freqList=2), lists={1: [2, 4, 6], 2: [1, 0, 2]})
    emit('zint1', 1, dict(level='0.9', sigma='2', dataList=1, freqList=2), lists={1: [2, 4, 6], 2: [1, '1.5', 2]})
    emit('zint1', 1, dict(level='0.9', sigma='2', dataList=1, freqList=2), lists={1: [2, 4, 6], 2: [1, 2]})
    for _ in range(6):
        emit('zint1', 0, dict(level=rnd(0.5, 0.99), sigma=rnd(0.1, 20), mean=rnd(-50, 50), n=str(R.randint(1, 80))))
        emit('tint1', 0, dict(level=rnd(0.5, 0.99), sx=rnd(0, 20), mean=rnd(-50, 50), n=str(R.randint(1, 80))))
    for lst in ([2, 4, 6], [5], ['1.5', '2.25', '-3', '8', '0.75']):
        emit('tint1', 1, dict(level='0.95', dataList=1, freqList=0), lists={1: lst})
    emit('tint1', 1, dict(level='0.95', dataList=1, freqList=2), lists={1: [2, 4, 6, 9], 2: [3, 0, 2, 1]})
    emit('tint1', 0, dict(level='0.95', sx='9E99', mean='5', n='2'))
    for s1, s2, m1, m2 in [('3', '4', '10', '12'), ('9E99', '1', '0', '0'), ('1', '1', '9E99', '-9E99'),
                           ('1E60', '1E60', '9E99', '0'), ('0.001', '2', '-5E98', '-4E99')]:
        emit('zint2', 0, dict(level='0.95', sigma1=s1, sigma2=s2, mean1=m1, mean2=m2, n1='5', n2='9'))
    emit('zint2', 1, dict(level='0.9', sigma1='2', sigma2='3', list1=1, list2=2, freq1=0, freq2=3),
         lists={1: [1, 5, 9, 2], 2: [4, 4, 7], 3: [1, 2, 1]})
    for x, n in [('0', '10'), ('3', '10'), ('10', '10'), ('11', '10'), ('2.5', '10'), ('37', '1000')]:
        emit('pint1', 0, dict(level='0.95', x=x, n=n))
    for x1, n1, x2, n2 in [('5', '10', '5', '10'), ('3', '20', '18', '25'), ('40', '41', '1', '7'),
                           ('6', '5', '1', '2'), ('0', '3', '3', '3')]:
        emit('pint2', 0, dict(level='0.9', x1=x1, n1=n1, x2=x2, n2=n2))
    base = dict(level='0.95', mean1='5', mean2='3', sx1='2', sx2='2', n1='6', n2='6')
    for change in [{}, dict(n1='1'), dict(sx1='9E99'), dict(sx1='0', sx2='0'), dict(sx1='7', sx2='0.5', n1='30',
                                                                                    n2='4')]:
        for pooled in (0, 1):
            emit('tint2', 0, dict(base, pooled=pooled, **change))
    for pooled in (0, 1):
        emit('tint2', 1, dict(level='0.99', list1=1, list2=2, freq1=0, freq2=0, pooled=pooled),
             lists={1: [1, 5, 9, 2, 8], 2: ['4.5', '4', '7.25']})


def gen_tests():
    tails = (0, 1, -1)
    for tail in tails:
        emit('ztest1', 0, dict(tail=tail, mu0='0', sigma='1', mean='0', n='1'))
        emit('ztest1', 0, dict(tail=tail, mu0='10', sigma='2', mean='10.9', n='16'))
        emit('ztest1', 1, dict(tail=tail, mu0='4', sigma='1.5', dataList=1, freqList=0), lists={1: [2, 4, 7, 5]})
        emit('ztest2', 0, dict(tail=tail, sigma1='1', sigma2='2', mean1='3', mean2='2.5', n1='10', n2='12'))
        emit('ztest2', 1, dict(tail=tail, sigma1='1', sigma2='2', list1=1, list2=2, freq1=0, freq2=0),
             lists={1: [2, 4, 7, 5], 2: [1, 1, 3]})
        emit('ptest1', 0, dict(tail=tail, p0='0.5', x='31', n='50'))
        emit('ptest2', 0, dict(tail=tail, x1='12', n1='40', x2='20', n2='45'))
        emit('ptest2', 0, dict(tail=tail, x1='3', n1='10', x2='6', n2='20'))
        emit('ttest1', 0, dict(tail=tail, mu0='5', mean='6.2', sx='1.7', n='9'))
        emit('ttest1', 1, dict(tail=tail, mu0='5', dataList=1, freqList=2), lists={1: [4, 6, 8], 2: [2, 1, 3]})
        for pooled in (0, 1):
            emit('ttest2', 0, dict(tail=tail, mean1='5', mean2='3.5', sx1='2', sx2='1.2', n1='8', n2='11',
                                   pooled=pooled))
            emit('ttest2', 1, dict(tail=tail, list1=1, list2=2, freq1=0, freq2=0, pooled=pooled),
                 lists={1: [1, 5, 9, 2, 8], 2: ['4.5', '4', '7.25']})
        emit('lrtest', 0, dict(tail=tail, xList=1, yList=2, freqList=0), lists={1: [1, 2, 3], 2: [3, 5, 7]})
        emit('lrtest', 0, dict(tail=tail, xList=1, yList=2, freqList=0), lists={1: [1, 2, 3], 2: [3, 1, -1]})
        emit('lrtest', 0, dict(tail=tail, xList=1, yList=2, freqList=3),
             lists={1: [1, 2, 3, 4, 6], 2: ['2.1', '3.9', '6.2', '7.8', '12.5'], 3: [1, 2, 1, 1, 3]})
    # Far tails of the two-sample Z tests (z 7, 10 and 11.31), whose p is
    # the tail itself.
    for tail in tails:
        for mean1 in ('3.5', '5'):
            emit('ztest2', 0, dict(tail=tail, sigma1='1', sigma2='1', mean1=mean1, mean2='0', n1='8', n2='8'))
        emit('ptest2', 0, dict(tail=tail, x1='90', n1='100', x2='10', n2='100'))
    for p0 in ('0', '1', '1.5', '-0.2'):
        emit('ptest1', 0, dict(tail=0, p0=p0, x='3', n='5'))
    emit('ptest1', 0, dict(tail=0, p0='0.5', x='5', n='5'))
    emit('ptest1', 0, dict(tail=0, p0='0.5', x='6', n='5'))
    emit('ptest2', 0, dict(tail=0, x1='0', n1='5', x2='0', n2='6'))
    emit('ttest1', 1, dict(tail=0, mu0='0', dataList=1, freqList=0), lists={1: [4, 4, 4]})
    emit('ttest1', 1, dict(tail=0, mu0='0', dataList=1, freqList=0), lists={1: [4]})
    emit('ttest2', 0, dict(tail=0, mean1='1', mean2='2', sx1='0', sx2='0', n1='5', n2='5', pooled=0))
    emit('ttest2', 0, dict(tail=0, mean1='1', mean2='2', sx1='1', sx2='1', n1='1', n2='5', pooled=1))
    emit('ztest1', 0, dict(tail=0, mu0='0', sigma='1E-60', mean='9E99', n='1'))
    emit('lrtest', 0, dict(tail=0, xList=1, yList=2, freqList=0), lists={1: [1, 2, 3], 2: [3, 5]})
    emit('lrtest', 0, dict(tail=0, xList=1, yList=2, freqList=0), lists={1: [1, 2], 2: [3, 5]})
    for _ in range(6):
        emit('ztest1', 0, dict(tail=R.choice(tails), mu0=rnd(-5, 5), sigma=rnd(0.1, 5), mean=rnd(-5, 5),
                               n=str(R.randint(1, 60))))
        emit('ttest1', 0, dict(tail=R.choice(tails), mu0=rnd(-5, 5), sx=rnd(0.1, 5), mean=rnd(-5, 5),
                               n=str(R.randint(2, 60))))


def gen_chi_f():
    emit('chi2', 0, dict(observed=1), mats={1: [[10, 20], [30, 40]]})
    emit('chi2', 0, dict(observed=1), mats={1: [[1, 2, 3]]})
    emit('chi2', 0, dict(observed=1), mats={1: [[1, 2], [0, 0]]})
    emit('chi2', 0, dict(observed=1), mats={1: [[1, 2], ['2.5', 1]]})
    emit('chi2', 0, dict(observed=1), mats={1: [[0, 2], [0, 3]]})
    emit('chi2', 0, dict(observed=1), mats={1: [[1, -2], [3, 3]]})
    emit('chi2', 0, dict(observed=3))
    emit('chi2', 0, dict(observed=1), mats={1: [['9E98', '1E98'], ['3E98', '5E98']]})
    for _ in range(5):
        r_, c_ = R.randint(2, 4), R.randint(2, 4)
        emit('chi2', 0, dict(observed=2), mats={2: [[R.randint(0, 60) + 1 for _ in range(c_)] for _ in range(r_)]})
    for tail in (0, 1, -1):
        emit('ftest', 0, dict(tail=tail, sx1='2', sx2='2', n1='8', n2='8'))
        emit('ftest', 0, dict(tail=tail, sx1='1', sx2='3', n1='6', n2='10'))
        emit('ftest', 0, dict(tail=tail, sx1='3', sx2='1', n1='6', n2='10'))
        emit('ftest', 0, dict(tail=tail, sx1='0', sx2='2', n1='5', n2='5'))
        emit('ftest', 1, dict(tail=tail, list1=1, list2=2, freq1=0, freq2=3),
             lists={1: [1, 5, 9, 2, 8], 2: ['4.5', '4', '7.25'], 3: [2, 1, 3]})
    emit('ftest', 0, dict(tail=0, sx1='2', sx2='0', n1='5', n2='5'))
    emit('ftest', 0, dict(tail=0, sx1='1E60', sx2='1E10', n1='5', n2='5'))
    emit('ftest', 0, dict(tail=0, sx1='1', sx2='1', n1='1', n2='5'))


def gen_anova():
    emit('anova1', 0, dict(factorList=1, dependentList=2), lists={1: [1, 1, 2, 2, 3, 3], 2: [1, 3, 5, 7, 9, 11]})
    emit('anova1', 0, dict(factorList=1, dependentList=2), lists={1: [3, 1, 3, 1], 2: [2, 8, 4, 6]})
    emit('anova1', 0, dict(factorList=1, dependentList=2), lists={1: [1, 2, 3], 2: [2, 8, 4]})
    emit('anova1', 0, dict(factorList=1, dependentList=2), lists={1: [1, 1, 1], 2: [2, 8, 4]})
    emit('anova1', 0, dict(factorList=1, dependentList=2), lists={1: [1], 2: [2]})
    emit('anova1', 0, dict(factorList=1, dependentList=2), lists={1: [1, 2], 2: [2]})
    emit('anova1', 0, dict(factorList=1, dependentList=2), lists={1: [1, 1, 2, 2], 2: [5, 5, 5, 5]})
    emit('anova1', 0, dict(factorList=1, dependentList=2), lists={1: [1, 1, 2, 2], 2: [5, 5, 7, 7]})
    for _ in range(4):
        n = R.randint(5, 20)
        emit('anova1', 0, dict(factorList=1, dependentList=2),
             lists={1: [R.randint(1, 4) for _ in range(n)], 2: [rnd(-10, 30) for _ in range(n)]})
    for a_, b_, ys in layouts():
        for name in ('anova2', 'anova2m'):
            emit(name, 0, dict(aList=1, bList=2, dependentList=3), lists={1: a_, 2: b_, 3: ys})
    emit('anova2', 0, dict(aList=1, bList=2, dependentList=3), lists={1: [1, 1, 2], 2: [1, 2, 1], 3: [4, 5, 6]})
    emit('anova2', 0, dict(aList=1, bList=2, dependentList=3), lists={1: [1, 1, 1], 2: [1, 2, 1], 3: [4, 5, 6]})
    emit('anova2', 0, dict(aList=1, bList=2, dependentList=3), lists={1: [1, 1, 2], 2: [1, 2], 3: [4, 5, 6]})
    emit('anova2m', 0, dict(aList=1, bList=2, dependentList=3),
         lists={1: [1, 1, 2, 2], 2: [1, 2, 1, 2], 3: [4, 7, 5, 11]})


def main():
    check_summaries()
    check_z_and_t()
    check_regression()
    check_chi_and_f()
    check_anova()
    print('# all model checks passed', file=sys.stderr)
    gen_intervals()
    gen_tests()
    gen_chi_f()
    gen_anova()
    print('# Test, interval and analysis-of-variance vectors: written by gen_stat_test_vectors.py.')
    for line in LINES:
        print(line)


if __name__ == '__main__':
    main()
