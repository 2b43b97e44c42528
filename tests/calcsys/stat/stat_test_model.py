"""Reference model of the tests, intervals and analyses of variance of the
statistics application, on the landed models of the real operations, the
list sums (gen_list_vectors.py), the distributions (dist_model.py) and the
Householder least squares (gen_fit_vectors.py).

Every step is one real operation on 12-byte cells rounded as the value layer
rounds it (+ RealAddClean, - RealSubtractClean, * RealMultiply, / RealDivide).
A record is a dict of field name to cell (or int for list numbers, flags and
tails); a store is the lists and matrices the functions see, by test list and
matrix number. "Stored" writes the noise-cleaned value into the record.

The module only computes; gen_stat_test_vectors.py checks it against
independent values and writes the vectors.
"""

import contextlib
import io
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', 'numbers'))
with contextlib.redirect_stdout(io.StringIO()):
    import dist_model as m  # noqa: E402
    import gen_list_vectors as lv  # noqa: E402
    import gen_fit_vectors as fv  # noqa: E402

rv, cv = m.rv, m.cv
A, S, M, D = m.A, m.S, m.M, m.D


def PS(a, b):
    """a - b without the cancellation to 0 (every digit of close values far from 0)."""
    return cv.sub(a, b)


def PA(a, b):
    return cv.add(a, b)

ABS, NEG, SQRT, CLEAN = m.ABS, m.NEG, m.SQRT, m.CLEAN
lt, gt, le, ge, eq = m.lt, m.gt, m.le, m.ge, m.eq
is_err, code, err, num, cell = m.is_err, m.code, m.err, m.num, m.cell
ZERO, ONE, TWO, HALF = m.ZERO, m.ONE, m.TWO, m.HALF
BOUND, NBOUND = m.BOUND, m.NBOUND
BREAK, MA, MEMORY, DIM, SYSTEM, CPLX_LIST, CPLX_MAT = 1, 3, 4, 9, 23, 25, 26
TEN11 = rv.scale_pow10(ONE, 11)
TEN50 = rv.scale_pow10(ONE, 50)
K_RATIO = cell('9.99499875E+49')


class Fail(Exception):
    def __init__(self, c):
        super().__init__(c)
        self.code = c


def need(rc):
    if rc:
        raise Fail(rc)


# ---------------------------------------------------------------- the store

class Store:
    """Lists by test list number (1-26, 101-) and matrices by number (0-26, 41)."""

    def __init__(self, lists=None, mats=None):
        self.lists = {k: list(v) for k, v in (lists or {}).items()}
        self.mats = {k: [list(r) for r in v] for k, v in (mats or {}).items()}

    @staticmethod
    def refused(n):
        return n < 0 or 27 <= n <= 100

    def size(self, n):
        return 0 if self.refused(n) else len(self.lists.get(n, []))

    def get(self, n, i):
        if self.refused(n):
            return SYSTEM, None
        v = self.lists.get(n)
        if v is None or not 1 <= i <= len(v):
            return MEMORY, None
        return 0, v[i - 1]

    def set(self, n, i, c):
        if self.refused(n):
            return SYSTEM
        v = self.lists.get(n)
        if v is None or not 1 <= i <= len(v) + 1:
            return MEMORY
        if i == len(v) + 1:
            v.append(c)
        else:
            v[i - 1] = c
        return 0

    def create(self, n, k):
        if self.refused(n):
            return SYSTEM
        self.lists[n] = [ZERO] * k
        return 0

    def delete(self, n):
        self.lists.pop(n, None)

    def msize(self, k):
        x = self.mats.get(k)
        return (len(x), len(x[0])) if x else (0, 0)

    def mget(self, k, i, j):
        return cv.add(self.mats[k][i - 1][j - 1], ZERO)

    def mset(self, k, i, j, c):
        self.mats[k][i - 1][j - 1] = c

    def mcreate(self, k, r, c):
        self.mats[k] = [[ZERO] * c for _ in range(r)]


def store(rec, field, value):
    rec[field] = CLEAN(value)


# ---------------------------------------------------------------- summaries

def copy_list(st, n, k, freq):
    out = []
    for i in range(1, k + 1):
        rc, v = st.get(n, i)
        need(rc)
        if freq:
            need(m.check_non_neg_integer(v))
        out.append(lv.real_value(v))
    return lv.Arr(out)


def list_summary(st, lst, freq):
    """(rc, n, mean, sx); the three outputs are None unless written."""
    try:
        k = st.size(lst)
        if k < 1:
            return DIM, None, None, None
        data = copy_list(st, lst, k, False)
        if freq == 0:
            figs, ok = lv.sums(data)
        else:
            if st.size(freq) != k:
                return DIM, None, None, None
            figs, ok = lv.sums_weighted(data, copy_list(st, freq, k, True))
    except Fail as f:
        return f.code, None, None, None
    figs = [x[:12] for x in figs]
    if ok == 0:
        return (code(figs[0]) or MA), None, None, None
    return code(figs[5]), figs[0], figs[1], figs[5]


def sum_cross_deviations(st, xl, yl, fl, a, b):
    """(rc, S or None)."""
    size = st.size(xl)
    if size != st.size(yl):
        return DIM, None
    s = ZERO
    try:
        for i in range(1, size + 1):
            rc, x = st.get(xl, i)
            need(rc)
            rc, y = st.get(yl, i)
            need(rc)
            term = M(PS(x, a), PS(y, b))
            if fl:
                rc, f = st.get(fl, i)
                need(rc)
                need(m.check_non_neg_integer(f))
                term = M(term, f)
            s = A(s, term)
    except Fail as f:
        return f.code, None
    return code(s), CLEAN(s)


# ---------------------------------------------------------------- distribution calls

def cells(n):
    return [ZERO] * n


def critical_z(level):
    c = cells(12)
    c[3] = A(M(level, HALF), HALF)
    c[4] = ONE
    rc = m.inv_normal_core([1, -1], c, level, 1)
    return rc, c[8]


def critical_t(level, df):
    c = cells(9)
    c[3], c[4] = level, df
    rc = m.inv_student_t(c)
    return rc, c[8]


def normal_cd(lo, hi):
    c = cells(12)
    c[1], c[2], c[4] = lo, hi, ONE
    rc = m.normal_cd(c)
    return rc, c[7]


def student_t_cd(lo, hi, df):
    c = cells(9)
    c[1], c[2], c[4] = lo, hi, df
    rc = m.student_t_cd(c)
    return rc, c[6]


def chi_square_cd(lo, hi, df):
    c = cells(9)
    c[1], c[2], c[3] = lo, hi, df
    rc = m.chi_square_cd(c)
    return rc, c[5]


def f_dist_cd(lo, hi, d1, d2):
    c = cells(9)
    c[1], c[2], c[3], c[4] = lo, hi, d1, d2
    rc = m.f_dist_cd(c)
    return rc, c[6]


# ---------------------------------------------------------------- intervals

def bounded_ends(rec, c, s, k, n):
    q = D(k, SQRT(n))
    if ge(s, ONE) and ge(q, D(BOUND, s)):
        rec['outLeft'], rec['outRight'] = NBOUND, BOUND
        return
    mm = M(q, s)
    bh = M(BOUND, HALF)
    if ge(ABS(A(M(c, HALF), M(mm, HALF))), bh):
        rec['outRight'] = BOUND
    else:
        store(rec, 'outRight', A(c, mm))
    if ge(ABS(S(M(c, HALF), M(mm, HALF))), bh):
        rec['outLeft'] = NBOUND
    else:
        store(rec, 'outLeft', S(c, mm))


def combine(a, b, a_wins_ties=True):
    a_big = ge(a, b) if a_wins_ties else not lt(a, b)
    big, small = (a, b) if a_big else (b, a)
    r = D(small, big)
    return big, SQRT(A(ONE, M(r, r)))


def sample_from_list(st, rec, lst, freq, n, sx, mean, outn):
    """Interval form: n written, sx and mean stored, n copied."""
    rc, ln, lmean, lsx = list_summary(st, lst, freq)
    need(rc)
    rec[n] = ln
    store(rec, sx, lsx)
    store(rec, mean, lmean)
    rec[outn] = ln
    return lmean, lsx


def run(fn):
    def wrapped(*args):
        try:
            return fn(*args)
        except Fail as f:
            return f.code
    wrapped.__name__ = fn.__name__
    return wrapped


@run
def one_sample_z_interval(st, mode, r):
    need(m.check_level(r['level']) or m.check_positive(r['sigma']))
    c = r['mean']
    if mode == 0:
        need(m.check_positive_integer(r['n']))
        r['outSx'] = NEG(ONE)
    else:
        c, _ = sample_from_list(st, r, r['dataList'], r['freqList'], 'n', 'outSx', 'outMean', 'outN')
    rc, z = critical_z(r['level'])
    need(rc)
    bounded_ends(r, c, r['sigma'], z, r['n'])
    return 0


@run
def one_sample_t_interval(st, mode, r):
    need(m.check_level(r['level']))
    c, s = r['mean'], r['sx']
    if mode == 0:
        need(m.check_non_negative(r['sx']) or m.check_positive_integer(r['n']))
    else:
        c, s = sample_from_list(st, r, r['dataList'], r['freqList'], 'n', 'outSx', 'outMean', 'outN')
    rc, t = critical_t(r['level'], S(r['n'], ONE))
    need(rc)
    bounded_ends(r, c, s, t, r['n'])
    return 0


@run
def two_sample_z_interval(st, mode, r):
    need(m.check_level(r['level']) or m.check_positive(r['sigma1']) or m.check_positive(r['sigma2']))
    m1, m2 = r['mean1'], r['mean2']
    if mode == 0:
        r['outSx1'] = r['outSx2'] = NEG(ONE)
        need(m.check_positive_integer(r['n1']) or m.check_positive_integer(r['n2']))
    else:
        m1, _ = sample_from_list(st, r, r['list1'], r['freq1'], 'n1', 'outSx1', 'outMean1', 'outN1')
        m2, _ = sample_from_list(st, r, r['list2'], r['freq2'], 'n2', 'outSx2', 'outMean2', 'outN2')
    rc, z = critical_z(r['level'])
    need(rc)
    big, g = combine(D(r['sigma1'], SQRT(r['n1'])), D(r['sigma2'], SQRT(r['n2'])))
    if ge(big, D(BOUND, g)):
        r['outLeft'], r['outRight'] = NBOUND, BOUND
        return 0
    se = M(big, g)
    if ge(se, ONE) and ge(z, D(BOUND, se)):
        r['outLeft'], r['outRight'] = NBOUND, BOUND
        return 0
    mm = M(z, se)
    bh = M(BOUND, HALF)
    hd = S(M(m1, HALF), M(m2, HALF))
    if ge(ABS(hd), bh):
        return MA
    d = means_differ(st, mode, r, m1, m2)
    mh = M(mm, HALF)
    if ge(A(hd, mh), bh):
        r['outRight'] = BOUND
    else:
        store(r, 'outRight', A(d, mm))
    if ge(ABS(S(hd, mh)), bh):
        r['outLeft'] = NBOUND
    else:
        store(r, 'outLeft', S(d, mm))
    return 0


@run
def one_prop_z_interval(st, r):
    need(m.check_level(r['level']) or m.check_non_neg_integer(r['x']) or m.check_positive_integer(r['n']))
    if gt(r['x'], r['n']):
        return MA
    rc, z = critical_z(r['level'])
    need(rc)
    p = D(r['x'], r['n'])
    store(r, 'outPhat', p)
    mm = M(z, D(M(SQRT(p), SQRT(S(ONE, p))), SQRT(r['n'])))
    store(r, 'outLeft', S(p, mm))
    store(r, 'outRight', A(p, mm))
    return 0


@run
def two_prop_z_interval(st, r):
    need(m.check_level(r['level']) or m.check_non_neg_integer(r['x1']) or m.check_positive_integer(r['n1'])
         or m.check_non_neg_integer(r['x2']) or m.check_positive_integer(r['n2']))
    if gt(r['x1'], r['n1']) or gt(r['x2'], r['n2']):
        return MA
    rc, z = critical_z(r['level'])
    need(rc)
    p1, p2 = D(r['x1'], r['n1']), D(r['x2'], r['n2'])
    store(r, 'outPhat1', p1)
    store(r, 'outPhat2', p2)
    q1, q2 = M(p1, S(ONE, p1)), M(p2, S(ONE, p2))
    n1, n2 = r['n1'], r['n2']
    if ge(n1, n2):
        se = D(SQRT(A(q1, D(M(n1, q2), n2))), SQRT(n1))
    else:
        se = D(SQRT(A(q2, D(M(n2, q1), n1))), SQRT(n2))
    mm = M(z, se)
    d = PS(p1, p2)
    store(r, 'outLeft', S(d, mm))
    store(r, 'outRight', A(d, mm))
    return 0


@run
def two_sample_t_interval(st, mode, r):
    need(m.check_level(r['level']))
    m1, m2, s1, s2 = r['mean1'], r['mean2'], r['sx1'], r['sx2']
    if mode == 0:
        need(m.check_non_negative(s1) or m.check_positive_integer(r['n1']) or m.check_non_negative(s2)
             or m.check_positive_integer(r['n2']))
    else:
        m1, s1 = sample_from_list(st, r, r['list1'], r['freq1'], 'n1', 'outSx1', 'outMean1', 'outN1')
        m2, s2 = sample_from_list(st, r, r['list2'], r['freq2'], 'n2', 'outSx2', 'outMean2', 'outN2')
    n1, n2 = r['n1'], r['n2']
    if eq(n1, ONE) or eq(n2, ONE):
        return MA
    n1m, n2m = S(n1, ONE), S(n2, ONE)
    d = means_differ(st, mode, r, m1, m2)
    if r['pooled'] == 0:
        a = D(s1, SQRT(n1))
        big, g = combine(a, D(s2, SQRT(n2)))
        if gt(big, D(BOUND, g)):
            return MA
        se = M(big, g)
        c = M(D(a, se), D(a, se))
        oc = S(ONE, c)
        dd = A(D(M(c, c), n1m), D(M(oc, oc), n2m))
        if lt(M(dd, BOUND), ONE):
            return MA
        df = D(ONE, dd)
        store(r, 'outDf', df)
        rc, t = critical_t(r['level'], df)
        need(rc)
        if gt(se, ONE) and gt(t, D(BOUND, se)):
            return MA
    else:
        df = S(A(n1, n2), TWO)
        store(r, 'outDf', df)
        big, g = combine(M(SQRT(D(n1m, df)), s1), M(SQRT(D(n2m, df)), s2))
        if gt(big, D(BOUND, g)):
            return MA
        sp = M(big, g)
        need(m.check_non_negative(sp))
        store(r, 'outSp', sp)
        rc, t = critical_t(r['level'], df)
        need(rc)
        se = M(sp, SQRT(A(D(ONE, n1), D(ONE, n2))))
        if gt(se, ONE) and gt(t, D(BOUND, se)):
            return MA
    mm = M(t, se)
    d = means_differ(st, mode, r, m1, m2)
    left = S(d, mm)
    if is_err(left):
        return code(left)
    store(r, 'outLeft', left)
    right = A(d, mm)
    if is_err(right):
        return code(right)
    store(r, 'outRight', right)
    return 0


# ---------------------------------------------------------------- tests

def finish_p(r, p):
    store(r, 'outP', p)
    return m.check_probability(r['outP'])


def p_normal(r, z):
    """Every Z test: the tail areas straight from the bound."""
    tail = r['tail']
    if tail == 0:
        rc, p = normal_cd(ABS(z), BOUND)
        p = M(TWO, p)
    elif tail == 1:
        rc, p = normal_cd(NBOUND, z)
    else:
        rc, p = normal_cd(z, BOUND)
    return rc or finish_p(r, p)


SMALL_P = cell('6E-3')


def small_tail_p(tail, t, df, p):
    """SmallTailP: a two-sided p below 6E-3 under 2E6 degrees of freedom is
    twice the tail from the incomplete beta function, in place of 1 minus the
    central area (a one-sided p is the C.D.'s tail, small ones from the
    incomplete beta function already)."""
    if tail != 0 or is_err(p) or not lt(p, SMALL_P) or not lt(df, m.TWO_E6):
        return p
    direct = m.student_t_tail_by_beta(t, df)
    if is_err(direct):
        return p
    return M(TWO, direct)


def p_student(r, t, df):
    tail = r['tail']
    if tail == 0:
        rc, p = student_t_cd(NEG(ABS(t)), ABS(t), df)
        p = S(ONE, p)
    elif tail == 1:
        rc, p = student_t_cd(NBOUND, t, df)
    else:
        rc, p = student_t_cd(t, BOUND, df)
    return rc or finish_p(r, small_tail_p(tail, t, df, p))


def standardised(d, u, v, s):
    out = D(d, s) if not is_err(d) else PS(D(u, s), D(v, s))
    if is_err(out):
        raise Fail(MA)
    return out


def list_mean_less(st, lst, freq, c, n):
    """The list's mean less c from its elements' differences from c (times their frequencies)."""
    total = ZERO
    for i in range(1, st.size(lst) + 1):
        rc, x = st.get(lst, i)
        f = ONE
        if freq:
            rc2, f = st.get(freq, i)
            rc = rc or rc2
        if rc:
            return err(MA)
        total = PA(total, M(PS(x, c), f))
        if is_err(total):
            return total
    return D(total, n)


def mean_less(st, mode, lst, freq, n, mean, v):
    return PS(mean, v) if mode == 0 else list_mean_less(st, lst, freq, v, n)


def means_differ(st, mode, r, m1, m2):
    plain = PS(m1, m2)
    if mode == 0:
        return plain
    d = PS(list_mean_less(st, r['list1'], r['freq1'], m2, r['n1']),
           list_mean_less(st, r['list2'], r['freq2'], m2, r['n2']))
    return plain if is_err(d) else d


def summary(st, r, lst, freq, n, outn):
    rc, ln, mean, sx = list_summary(st, lst, freq)
    need(rc)
    r[n] = ln
    r[outn] = ln
    return mean, sx


@run
def one_sample_z_test(st, mode, r):
    need(m.check_positive(r['sigma']))
    mean = r['mean']
    if mode == 0:
        need(m.check_positive_integer(r['n']))
    else:
        mean, sx = summary(st, r, r['dataList'], r['freqList'], 'n', 'outN')
        store(r, 'outSx', sx)
    store(r, 'outMean', mean)
    z = standardised(mean_less(st, mode, r['dataList'], r['freqList'], r['n'], mean, r['mu0']), mean, r['mu0'],
                     D(r['sigma'], SQRT(r['n'])))
    store(r, 'outZ', z)
    return p_normal(r, z)


@run
def two_sample_z_test(st, mode, r):
    need(m.check_positive(r['sigma1']) or m.check_positive(r['sigma2']))
    m1, m2 = r['mean1'], r['mean2']
    if mode == 0:
        need(m.check_positive_integer(r['n1']) or m.check_positive_integer(r['n2']))
    else:
        m1, s1 = summary(st, r, r['list1'], r['freq1'], 'n1', 'outN1')
        store(r, 'outSx1', s1)
        m2, s2 = summary(st, r, r['list2'], r['freq2'], 'n2', 'outN2')
        store(r, 'outSx2', s2)
    store(r, 'outMean1', m1)
    store(r, 'outMean2', m2)
    big, g = combine(D(r['sigma1'], SQRT(r['n1'])), D(r['sigma2'], SQRT(r['n2'])), a_wins_ties=False)
    if gt(big, D(BOUND, g)):
        return MA
    z = standardised(means_differ(st, mode, r, m1, m2), m1, m2, M(big, g))
    store(r, 'outZ', z)
    return p_normal(r, z)


@run
def one_prop_z_test(st, r):
    p0 = r['p0']
    if le(p0, ZERO) or ge(p0, ONE):
        return MA
    need(m.check_non_neg_integer(r['x']) or m.check_positive_integer(r['n']))
    if gt(r['x'], r['n']):
        return MA
    p = D(r['x'], r['n'])
    need(m.check_probability(p))
    store(r, 'outPhat', p)
    w = M(SQRT(r['n']), PS(p, p0))
    if ge(ABS(w), M(SQRT(p0), BOUND)):
        return MA
    v = D(w, SQRT(p0))
    if ge(ABS(v), M(SQRT(S(ONE, p0)), BOUND)):
        return MA
    z = D(v, SQRT(S(ONE, p0)))
    store(r, 'outZ', z)
    return p_normal(r, z)


@run
def two_prop_z_test(st, r):
    need(m.check_non_neg_integer(r['x1']) or m.check_positive_integer(r['n1']))
    if gt(r['x1'], r['n1']):
        return MA
    need(m.check_non_neg_integer(r['x2']) or m.check_positive_integer(r['n2']))
    if gt(r['x2'], r['n2']):
        return MA
    p = D(A(r['x1'], r['x2']), A(r['n1'], r['n2']))
    store(r, 'outPhat', p)
    need(m.check_probability(r['outPhat']))
    p1 = D(r['x1'], r['n1'])
    store(r, 'outPhat1', p1)
    need(m.check_probability(r['outPhat1']))
    p2 = D(r['x2'], r['n2'])
    store(r, 'outPhat2', p2)
    need(m.check_probability(r['outPhat2']))
    z = D(PS(p1, p2), SQRT(M(M(p, S(ONE, p)), A(D(ONE, r['n1']), D(ONE, r['n2'])))))
    store(r, 'outZ', z)
    return p_normal(r, z)


@run
def one_sample_t_test(st, mode, r):
    mean, sx = r['mean'], r['sx']
    if mode != 0:
        mean, sx = summary(st, r, r['dataList'], r['freqList'], 'n', 'outN')
        store(r, 'outMean', mean)
        store(r, 'outSx', sx)
    need(m.check_positive(sx) or m.check_positive_integer(r['n']))
    t = standardised(mean_less(st, mode, r['dataList'], r['freqList'], r['n'], mean, r['mu0']), mean, r['mu0'],
                     D(sx, SQRT(r['n'])))
    store(r, 'outT', t)
    return p_student(r, t, S(r['n'], ONE))


@run
def two_sample_t_test(st, mode, r):
    m1, m2, s1, s2 = r['mean1'], r['mean2'], r['sx1'], r['sx2']
    if mode == 0:
        need(m.check_non_negative(s1) or m.check_positive_integer(r['n1']) or m.check_non_negative(s2)
             or m.check_positive_integer(r['n2']))
    else:
        m1, s1 = summary(st, r, r['list1'], r['freq1'], 'n1', 'outN1')
        m2, s2 = summary(st, r, r['list2'], r['freq2'], 'n2', 'outN2')
        store(r, 'outMean1', m1)
        store(r, 'outMean2', m2)
        store(r, 'outSx1', s1)
        store(r, 'outSx2', s2)
    n1, n2 = r['n1'], r['n2']
    if eq(n1, ONE) or eq(n2, ONE):
        return MA
    n1m, n2m = S(n1, ONE), S(n2, ONE)
    d = means_differ(st, mode, r, m1, m2)
    if r['pooled'] == 0:
        a = D(s1, SQRT(n1))
        big, g = combine(a, D(s2, SQRT(n2)))
        if gt(big, D(BOUND, g)):
            return MA
        se = M(big, g)
        t = standardised(d, m1, m2, se)
        c = M(D(a, se), D(a, se))
        oc = S(ONE, c)
        dd = A(D(M(c, c), n1m), D(M(oc, oc), n2m))
        if lt(M(dd, BOUND), ONE):
            return MA
        df = D(ONE, dd)
    else:
        df = S(A(n1, n2), TWO)
        big, g = combine(M(SQRT(D(n1m, df)), s1), M(SQRT(D(n2m, df)), s2))
        if gt(big, D(BOUND, g)):
            return MA
        sp = M(big, g)
        e = standardised(d, m1, m2, sp)
        w = SQRT(A(D(ONE, n1), D(ONE, n2)))
        if gt(e, M(w, BOUND)):
            return MA
        t = D(e, w)
        store(r, 'outSp', sp)
        need(m.check_non_negative(sp))
    store(r, 'outT', t)
    store(r, 'outDf', df)
    return p_student(r, t, df)


@run
def exact_root(q):
    """The root of the rational q >= 0 as the exact fit forms it: q rounded once to 15 digits with no
    bound on its exponent, the exponent halved (rounded down) first, the root of the rest (1 to 100)
    and the half put back; Ma ERROR above the numbers, 0 below them."""
    from fractions import Fraction
    if q == 0:
        return ZERO
    e = 0
    while q >= Fraction(10) ** (e + 1):
        e += 1
    while q < Fraction(10) ** e:
        e -= 1
    scaled = q / Fraction(10) ** (e - 14)
    digits = scaled.numerator // scaled.denominator
    if (scaled - digits) * 2 >= 1:
        digits += 1
    if digits == 10 ** 15:
        digits, e = 10 ** 14, e + 1
    half = e // 2
    text = str(digits)
    rest = cell(text[0] + "." + text[1:] + "E" + str(e - 2 * half))
    return rv.scale_pow10(SQRT(rest), half)


def exact_lin_reg_t_test(st, r):
    """The test on the exact least squares line of the cells' decimals (a, b, r^2, s and 1 - r^2 =
    SSE / SST in fractions, each rounded once); None where a list holds an error value."""
    from fractions import Fraction
    xl, yl, fl = r['xList'], r['yList'], r['freqList']
    size = st.size(xl)
    if size < 1 or size != st.size(yl) or (fl and st.size(fl) != size):
        return DIM
    xs, ys, fs = [], [], []
    for i in range(1, size + 1):
        for lst, out in ((xl, xs), (yl, ys)) + (((fl, fs),) if fl else ()):
            rc, v = st.get(lst, i)
            need(rc)
            if lst == fl:
                need(m.check_non_neg_integer(v))
            out.append(v)
    n = num(size)
    if fl:
        n = ZERO
        for w in fs:
            n = A(n, w)
    if is_err(n) or le(n, TWO):
        return MA
    if any(is_err(v) for v in xs + ys + fs):
        return None
    val = lambda c: fv.value_of(fv.f2d(c))  # noqa: E731
    X, Y = [val(c) for c in xs], [val(c) for c in ys]
    W = [val(c) for c in fs] if fl else [Fraction(1)] * size
    sw = sum(W)
    sx, sy = sum(w * x for w, x in zip(W, X)), sum(w * y for w, y in zip(W, Y))
    sxx = sum(w * x * x for w, x in zip(W, X))
    sxy = sum(w * x * y for w, x, y in zip(W, X, Y))
    syy = sum(w * y * y for w, y in zip(W, Y))
    q, p, rr_ = sw * sxx - sx * sx, sw * sxy - sx * sy, sw * syy - sy * sy
    if q == 0:
        return MA
    try:
        b, a = fv.rounded_cell(p / q), fv.rounded_cell((sxx * sy - sx * sxy) / q)
    except fv.Fail:
        return MA
    if rr_ == 0:
        return MA
    try:
        r2 = fv.rounded_cell(p * p / (q * rr_))
    except fv.Fail:
        return MA
    sse = (syy - (p / q) * sxy - ((sxx * sy - sx * sxy) / q) * sy)
    sst = syy - sy * sy / sw
    s = exact_root(sse / (sw - 2))
    need(code(s))
    rest = fv.rounded_cell(sse / sst)
    rr = SQRT(r2)
    if p < 0:
        rr = NEG(rr)
    need(code(rr))
    df = S(n, TWO)
    top = M(rr, SQRT(df))
    if le(rest, ZERO) or ge(ABS(top), M(BOUND, SQRT(rest))):
        t = BOUND if gt(rr, ZERO) else NBOUND
    else:
        t = D(top, SQRT(rest))
    for f, v in (('outT', t), ('outDf', df), ('outA', a), ('outB', b), ('outS', s), ('outR', rr), ('outR2', r2)):
        store(r, f, v)
    return p_student(r, t, df)


def lin_reg_t_test(st, r):
    exact = exact_lin_reg_t_test(st, r)
    if exact is not None:
        return exact
    rc, n, xm, sx = list_summary(st, r['xList'], r['freqList'])
    need(rc)
    if le(n, TWO):
        return MA
    sxx = M(M(sx, sx), S(n, ONE))
    rc, mm, ym, sy = list_summary(st, r['yList'], r['freqList'])
    need(rc)
    if not eq(mm, n):
        return DIM
    m1 = S(mm, ONE)
    syy = M(M(sy, sy), m1)
    rc, sxy = sum_cross_deviations(st, r['xList'], r['yList'], r['freqList'], xm, ym)
    need(rc)
    if lt(sxx, ONE) and gt(ABS(sxy), M(sxx, BOUND)):
        return MA
    b = D(sxy, sxx)
    need(code(b))
    a = S(ym, M(b, xm))
    need(code(a))
    rr = D(sxy, M(M(m1, sx), sy))
    need(code(rr))
    df = S(mm, TWO)
    s = SQRT(D(S(syy, M(b, sxy)), df))
    need(code(s))
    r2 = M(rr, rr)
    need(code(r2))
    rest = S(ONE, r2)
    top = M(rr, SQRT(df))
    if ge(ABS(top), M(BOUND, SQRT(rest))) or lt(rest, ZERO):
        t = BOUND if gt(rr, ZERO) else NBOUND
    else:
        t = D(top, SQRT(rest))
    for f, v in (('outT', t), ('outDf', df), ('outA', a), ('outB', b), ('outS', s), ('outR', rr), ('outR2', r2)):
        store(r, f, v)
    return p_student(r, t, df)


# ---------------------------------------------------------------- chi-square and F

def count(st, k, i, j):
    v = st.mget(k, i, j)
    need(m.check_non_neg_integer(v))
    return v


def cut15(v):
    """An exact rational v cut to its first 15 digits (toward 0), as a cell."""
    from fractions import Fraction
    if v == 0:
        return ZERO
    size = abs(Fraction(v))
    e = 0
    while size >= 10 ** (e + 1):
        e += 1
    while size < Fraction(10) ** e:
        e -= 1
    digits = int(size / Fraction(10) ** (e - 14))
    return cell(('-' if v < 0 else '') + f'{digits}E{e - 14}')


def scaled_deviation(st, k, rows, cols, i, j):
    """O·g - R·C of the cell (i, j) in exact products, cut to 15 digits (counts whose sums stay
    below 1E15, as the vectors have them)."""
    val = lambda a, b: fv.value_of(st.mget(k, a, b))  # noqa: E731
    g = sum(val(a, b) for a in range(1, rows + 1) for b in range(1, cols + 1))
    row = sum(val(i, b) for b in range(1, cols + 1))
    col = sum(val(a, j) for a in range(1, rows + 1))
    return val(i, j) * g - row * col, num(int(g))


def deviation_over(dev, total):
    """dev (exact, cut to 15 digits) over the grand total: beyond 1E45 taken apart into its digits
    and a power of ten, as a wide real is."""
    from fractions import Fraction
    k = 0
    while abs(dev) >= Fraction(10) ** (k + 45):
        k += 45
    return rv.scale_pow10(rv.real_divide_exact(cut15(Fraction(dev) / Fraction(10) ** k), total), k)


@run
def chi_square_test(st, r):
    rows, cols = st.msize(r['observed'])
    if rows < 2 or cols < 2:
        return DIM
    st.mcreate(0, rows, cols)
    g = ZERO
    for i in range(1, rows + 1):
        total = ZERO
        for j in range(1, cols + 1):
            total = A(total, count(st, r['observed'], i, j))
            need(code(total))
        if eq(total, ZERO):
            return MA
        st.mset(0, i, cols, total)
        g = A(g, total)
    chi = ZERO
    for j in range(1, cols + 1):
        column = ZERO
        for i in range(1, rows + 1):
            column = A(column, count(st, r['observed'], i, j))
        if eq(column, ZERO):
            return MA
        for i in range(1, rows + 1):
            rt = st.mget(0, i, cols)
            o = st.mget(r['observed'], i, j)
            if lt(column, D(BOUND, rt)):
                e = D(M(column, rt), g)
            else:
                e = M(M(D(M(D(rt, TEN50), D(column, TEN50)), g), TEN50), TEN50)
            st.mset(0, i, j, e)
            dev, total = scaled_deviation(st, r['observed'], rows, cols, i, j)
            d = rv.real_divide_exact(deviation_over(dev, total), SQRT(e))
            chi = A(chi, M(d, d))
            need(code(chi))
    df = M(num(rows - 1), num(cols - 1))
    rc, p = chi_square_cd(chi, TEN11, df)
    need(rc)
    store(r, 'outP', p)
    need(m.check_probability(r['outP']))
    store(r, 'outChi2', chi)
    store(r, 'outDf', df)
    return 0


@run
def two_sample_f_test(st, mode, r):
    s1, s2 = r['sx1'], r['sx2']
    if mode == 0:
        need(m.check_non_negative(s1) or m.check_positive_integer(r['n1']) or m.check_non_negative(s2)
             or m.check_positive_integer(r['n2']))
    else:
        rc, n1, m1, s1 = list_summary(st, r['list1'], r['freq1'])
        need(rc)
        rc, n2, m2, s2 = list_summary(st, r['list2'], r['freq2'])
        need(rc)
        store(r, 'outSx1', s1)
        store(r, 'outSx2', s2)
        store(r, 'outMean1', m1)
        store(r, 'outMean2', m2)
        r['n1'] = r['outN1'] = n1
        r['n2'] = r['outN2'] = n2
    if lt(s2, ONE) and ge(s1, M(K_RATIO, s2)):
        return MA
    q = D(s1, s2)
    if ge(q, K_RATIO):
        return MA
    f = M(q, q)
    store(r, 'outF', f)
    d1, d2 = S(r['n1'], ONE), S(r['n2'], ONE)
    rc, p = f_dist_cd(ZERO, f, d1, d2)
    need(rc)
    if lt(p, HALF):
        lower, upper = p, S(ONE, p)
        two = M(TWO, lower)
    else:
        rc, sw = f_dist_cd(ZERO, D(ONE, f), d2, d1)
        need(rc)
        upper, lower = sw, S(ONE, sw)
        two = M(TWO, upper)
    tail = r['tail']
    chosen = (ONE if gt(two, ONE) else two) if tail == 0 else lower if tail == 1 else upper
    store(r, 'outP', chosen)
    return m.check_probability(r['outP'])


# ---------------------------------------------------------------- analysis of variance

def anova_f_and_p(ms, df, mse, dfe):
    """(F or None, p)."""
    if rv.RealIsEqual(ms, ZERO) != 0:
        if eq(mse, ZERO):
            return None, err(MA)
        return ZERO, ONE
    if lt(mse, ONE) and gt(ms, M(mse, BOUND)):
        return BOUND, ZERO
    f = D(ms, mse)
    if is_err(f):
        return f, err(MA)
    rc, p = f_dist_cd(f, BOUND, df, dfe)
    return f, (err(rc) if rc else p)


@run
def one_way_anova(st, r):
    n = st.size(r['factorList'])
    if n < 1 or st.size(r['dependentList']) != n:
        return DIM
    if n == 1:
        return MA
    try:
        return one_way_body(st, r, n)
    finally:
        for k in (101, 102, 103):
            st.delete(k)


def one_way_body(st, r, n):
    for k in (101, 102, 103):
        need(st.create(k, n))
    factor = [st.get(r['factorList'], i)[1] for i in range(1, n + 1)]
    values = [st.get(r['dependentList'], i)[1] for i in range(1, n + 1)]
    st.set(101, 1, factor[0])
    st.set(102, 1, values[0])
    st.set(103, 1, ONE)
    k, total, group = 1, values[0], [1]
    for i in range(1, n):
        j = next((g for g in range(1, k + 1) if rv.RealIsEqual(factor[i], st.lists[101][g - 1]) == 1), 0)
        if j == 0:
            k += 1
            j = k
            st.set(101, j, factor[i])
            st.set(102, j, ZERO)
            st.set(103, j, ZERO)
        group.append(j)
        s = A(st.lists[102][j - 1], values[i])
        need(code(s))
        st.set(102, j, s)
        st.set(103, j, A(st.lists[103][j - 1], ONE))
        total = A(total, values[i])
    grand = D(total, num(n))
    means, counts = [], []
    for j in range(1, k + 1):
        counts.append(st.lists[103][j - 1])
        means.append(D(st.lists[102][j - 1], counts[-1]))
        st.set(102, j, means[-1])
    if k < 2 or n - k <= 0:
        return MA
    # the sums of squares, the mean squares and F of the values' decimals in fractions, each rounded once
    from fractions import Fraction
    exact = [fv.value_of(fv.f2d(v)) for v in values]
    members = [[x for g, x in zip(group, exact) if g == j] for j in range(1, k + 1)]
    sums = [sum(mm) for mm in members]
    between = sum(sj * sj / len(mm) for sj, mm in zip(sums, members)) - sum(exact) ** 2 / n
    within = sum(sum(x * x for x in mm) - sj * sj / len(mm) for sj, mm in zip(sums, members))
    df, dfe = num(k - 1), num(n - k)
    try:
        ss, ms = fv.rounded_cell(between), fv.rounded_cell(between / (k - 1))
        sse, mse = fv.rounded_cell(within), fv.rounded_cell(within / (n - k))
    except fv.Fail:
        return MA
    if between == 0:
        if within == 0:
            return MA
        f, p = ZERO, ONE
    elif within == 0 or between / (k - 1) / (within / (n - k)) > Fraction('9.99999999999999E99'):
        f, p = BOUND, ZERO
    else:
        f = fv.rounded_cell(between / (k - 1) / (within / (n - k)))
        rc, p = f_dist_cd(f, BOUND, df, dfe)
        need(rc)
        need(code(p))
    for fld, v in (('df', df), ('ss', ss), ('ms', ms), ('f', f), ('p', p), ('dfe', dfe), ('sse', sse),
                   ('mse', mse)):
        store(r, fld, v)
    p = r['p']
    if is_err(p) or lt(p, ZERO) or gt(p, ONE):
        return MA
    if any(is_err(r[x]) or lt(r[x], ZERO) for x in ('ss', 'ms', 'sse', 'mse')):
        return MA
    return 0


def sort_index_by_list(st, lst, index):
    n = min(st.size(lst), 999)
    if n < 2:
        return
    w = 2
    while True:
        copy = list(index)
        half = w // 2
        for s in range(0, n, w):
            if s < n - half:
                end = min(s + w, n)
                i, j, out = s, s + half, s
                while i < s + half and j < end:
                    if rv.RealIsLessEqual(st.lists[lst][copy[i]], st.lists[lst][copy[j]]) == 1:
                        index[out] = copy[i]
                        i += 1
                    else:
                        index[out] = copy[j]
                        j += 1
                    out += 1
                while i < s + half:
                    index[out] = copy[i]
                    i, out = i + 1, out + 1
                while j < end:
                    index[out] = copy[j]
                    j, out = j + 1, out + 1
        if w >= n:
            break
        w *= 2


def design_row(a, b, ka, kb):
    q = (ka - 1) * (kb - 1)
    row = [0] * (ka * kb)

    def ae(r): return -1 if a == ka else (1 if r == a - 1 else 0)
    def be(p): return -1 if b == kb else (1 if p == b - 1 else 0)
    row[0] = 1
    for p in range(kb - 1):
        for r_ in range(ka - 1):
            row[1 + p * (ka - 1) + r_] = be(p) * ae(r_)
    for r_ in range(ka - 1):
        row[q + 1 + r_] = ae(r_)
    for p in range(kb - 1):
        row[q + ka + p] = be(p)
    return row


def code_levels(st, source, index, n, code_list, by_obs, level_list):
    distinct = []
    last = None
    for t in range(n):
        v = st.lists[source][index[t]]
        if t == 0 or gt(v, last):
            distinct.append(v)
            last = v
        st.set(code_list, index[t] + 1 if by_obs else t + 1, num(len(distinct)))
    st.lists[level_list] = list(distinct)
    return len(distinct)


def prepare_two_way(st, r):
    """(rc, n, kA, kB)."""
    size = st.size(r['dependentList'])
    if size < 1 or st.size(r['aList']) != size or st.size(r['bList']) != size:
        return DIM, 0, 0, 0
    for k in (103, 104, 105):
        st.create(k, size)
    index = list(range(size))
    sort_index_by_list(st, r['bList'], index)
    kb = code_levels(st, r['bList'], index, size, 103, True, 102)
    sort_index_by_list(st, r['aList'], index)
    for t in range(size):
        st.set(104, t + 1, st.lists[103][index[t]])
        st.set(105, t + 1, st.lists[r['dependentList']][index[t]])
    ka = code_levels(st, r['aList'], index, size, 103, False, 101)
    cells_, last = 0, None
    for t in range(size):
        pair = (st.lists[103][t], st.lists[104][t])
        if t == 0 or pair != last:
            cells_ += 1
        last = pair
    mm = ka * kb
    if cells_ != mm or ka <= 1 or kb <= 1 or mm > size:
        for k in (103, 104, 105, 102, 101):
            st.delete(k)
        return DIM, 0, 0, 0
    return 0, size, ka, kb


def as_int(c):
    return int(rv.value_of(c)) if hasattr(rv, 'value_of') else int(fv.value_of(c))


def write_rows(st, X, n, ka, kb, lo, hi, first):
    for t in range(1, n + 1):
        row = design_row(as_int(st.lists[103][t - 1]), as_int(st.lists[104][t - 1]), ka, kb)
        for p in range(lo, hi):
            X[t - 1][first + p - lo - 1] = num(row[p])


def hh_solve(X, Dg, Y, f, l, store_back, coefficients=True, want_rss=True):
    """The solve: (coefficients or None, rss or None); Y takes the transformed data when store_back."""
    n = len(X)
    if l < 1 or l > n:
        raise Fail(DIM)
    vec = list(Y)

    def get(i): return vec[i - 1]
    def put(i, v): vec[i - 1] = v
    for k in range(f, l + 1):
        fv.reflect(X, k, n, get, put)
    transformed = list(vec)
    if store_back:
        Y[:] = transformed
    W = None
    if coefficients:
        W = back_substitute(X, Dg, list(vec), l)
    if not want_rss:
        return W, None
    rss = ZERO
    for i in range(l + 1, n + 1):
        rss = A(rss, M(vec[i - 1], vec[i - 1]))
    if is_err(rss):
        raise Fail(code(rss))
    return W, rss


def back_substitute(X, Dg, vec, l):
    for t in range(l, 0, -1):
        c = D(vec[t - 1], Dg[t - 1])
        if is_err(c):
            raise Fail(code(c))
        vec[t - 1] = c
        for rr in range(1, t):
            vec[rr - 1] = S(vec[rr - 1], M(fv.mat_get(X[rr - 1][t - 1]), c))
    return vec[:l]


def hh_qr(X, Dg, f, l):
    try:
        fv.householder_qr(X, Dg, f, l)
    except fv.Fail as e:
        raise Fail(e.code)


def store_row(r, prefix, df, ss, mse, dfe):
    ms = D(ss, df)
    f, p = anova_f_and_p(ms, df, mse, dfe)
    if is_err(p):
        raise Fail(code(p))
    for fld, v in (('df', df), ('ss', ss), ('ms', ms), ('f', f), ('p', p)):
        store(r, prefix + fld, v)


@run
def two_way_anova(st, r):
    rc, n, ka, kb = prepare_two_way(st, r)
    if rc:
        return rc
    try:
        return two_way_body(st, r, n, ka, kb)
    finally:
        st.mats.pop(41, None)
        for k in (107, 106, 101, 102, 105, 104, 103):
            st.delete(k)


def two_way_exact(st, r, n, ka, kb):
    """The table from the sums of squares of the values' decimals in fractions (the hypotheses on the
    cell means), each value rounded once, F exact and rounded once and p from it; None where a value
    is an error (the 15-digit fits then give the table)."""
    import gen_anova_two_way_cancel_vectors as cancel
    values = st.lists[105][:n]
    if any(is_err(v) for v in values):
        return None
    ys = [fv.value_of(fv.f2d(v)) for v in values]
    a = [int(fv.value_of(c)) for c in st.lists[103][:n]]
    b = [int(fv.value_of(c)) for c in st.lists[104][:n]]
    ss_a, ss_b, ss_ab, within = cancel.contrast_table(a, b, ys)
    mm, q = ka * kb, (ka - 1) * (kb - 1)
    one = n == mm
    error, dfe = (ss_ab, q) if one else (within, n - mm)
    rows = [('a.', ss_a, ka - 1), ('b.', ss_b, kb - 1)] + ([] if one else [('ab.', ss_ab, q)])
    try:
        sse, mse = fv.rounded_cell(error), fv.rounded_cell(error / dfe)
        shown = [(prefix, ss, df, fv.rounded_cell(ss), fv.rounded_cell(ss / df)) for prefix, ss, df in rows]
    except fv.Fail:
        return MA
    store(r, 'dfe', num(dfe))
    store(r, 'sse', sse)
    store(r, 'mse', mse)
    for prefix, ss, df, ss_cell, ms_cell in shown:
        if ss == 0:
            if error == 0:
                return MA
            f, p = ZERO, ONE
        else:
            try:
                f = None if error == 0 else fv.rounded_cell(ss / df / (error / dfe))
            except fv.Fail:
                f = None
            if f is None:
                f, p = BOUND, ZERO
            else:
                rc, p = f_dist_cd(f, BOUND, num(df), num(dfe))
                need(rc)
                need(code(p))
        for fld, v in (('df', num(df)), ('ss', ss_cell), ('ms', ms_cell), ('f', f), ('p', p)):
            store(r, prefix + fld, v)
    return 0


def two_way_body(st, r, n, ka, kb):
    mm = ka * kb
    q = (ka - 1) * (kb - 1)
    r['onePerCell'] = 1 if n == mm else 0
    exact = two_way_exact(st, r, n, ka, kb)
    if exact is not None:
        return exact
    st.create(106, mm)
    st.create(107, mm)
    X = [[ZERO] * mm for _ in range(n)]
    Dg = [ZERO] * mm
    # the values less the first (unless a difference is beyond the numbers)
    first = st.lists[105][0]
    if not any(is_err(PS(v, first)) for v in st.lists[105][:n]):
        st.lists[105][:n] = [PS(v, first) for v in st.lists[105][:n]]
    Y = st.lists[105]
    for t in range(n):
        X[t][0] = ONE
    write_rows(st, X, n, ka, kb, q + 1, mm, 2)
    hh_qr(X, Dg, 1, 1)
    hh_solve(X, Dg, Y, 1, 1, False)
    hh_qr(X, Dg, 2, ka + kb - 1)
    _, rss_no_ab = hh_solve(X, Dg, Y, 1, ka + kb - 1, False, False)
    write_rows(st, X, n, ka, kb, 1, q + 1, 2)
    write_rows(st, X, n, ka, kb, q + ka, mm, q + 2)
    hh_qr(X, Dg, 2, q + kb)
    _, rss_no_a = hh_solve(X, Dg, Y, 1, q + kb, False, False)
    write_rows(st, X, n, ka, kb, q + 1, mm, q + 2)
    hh_qr(X, Dg, q + 2, q + ka)
    _, rss_no_b = hh_solve(X, Dg, Y, 1, q + ka, True, False)
    hh_qr(X, Dg, q + ka + 1, mm)
    _, rss_full = hh_solve(X, Dg, Y, q + ka + 1, mm, False)
    one = r['onePerCell'] == 1
    dfe = num(q if one else n - mm)
    sse = ABS(rss_no_ab) if one else rss_full
    mse = D(sse, dfe)
    store(r, 'dfe', dfe)
    store(r, 'sse', sse)
    store(r, 'mse', mse)
    store_row(r, 'a.', num(ka - 1), ABS(rss_no_a) if one else ABS(S(rss_no_a, sse)), mse, dfe)
    store_row(r, 'b.', num(kb - 1), ABS(rss_no_b) if one else ABS(S(rss_no_b, sse)), mse, dfe)
    if not one:
        store_row(r, 'ab.', num(q), ABS(S(rss_no_ab, sse)), mse, dfe)
    return 0


def anova_cell_means(coef, ka, kb):
    q = (ka - 1) * (kb - 1)
    c = [[coef[0]] * kb for _ in range(ka)]
    for i in range(1, ka):
        al = coef[q + i]
        for j in range(kb):
            c[i - 1][j] = A(c[i - 1][j], al)
            c[ka - 1][j] = S(c[ka - 1][j], al)
    for j in range(1, kb):
        be = coef[q + ka + j - 1]
        for i in range(ka):
            c[i][j - 1] = A(c[i][j - 1], be)
            c[i][kb - 1] = S(c[i][kb - 1], be)
    s = ZERO
    for j in range(1, kb):
        for i in range(1, ka):
            g = coef[(j - 1) * (ka - 1) + i]
            c[i - 1][j - 1] = A(c[i - 1][j - 1], g)
            c[ka - 1][j - 1] = S(c[ka - 1][j - 1], g)
            c[i - 1][kb - 1] = S(c[i - 1][kb - 1], g)
            s = A(s, g)
    c[ka - 1][kb - 1] = A(c[ka - 1][kb - 1], s)
    return c


@run
def two_way_anova_cell_means(st, r):
    rc, n, ka, kb = prepare_two_way(st, r)
    if rc:
        return rc
    try:
        mm = ka * kb
        if n == mm:
            r['onePerCell'] = 1
            return MA
        r['onePerCell'] = 0
        X = [[ZERO] * mm for _ in range(n)]
        Dg = [ZERO] * mm
        for t in range(n):
            X[t][0] = ONE
        write_rows(st, X, n, ka, kb, 1, mm, 2)
        hh_qr(X, Dg, 1, mm)
        coef, _ = hh_solve(X, Dg, st.lists[105], 1, mm, False, True, False)
        st.mats[0] = anova_cell_means(coef, ka, kb)
        return 0
    finally:
        st.mats.pop(41, None)
        for k in (107, 106, 105, 104, 103):
            st.delete(k)
