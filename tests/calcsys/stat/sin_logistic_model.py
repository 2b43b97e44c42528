"""Reference model of the sinusoidal and logistic fits of the statistics
application (regression kinds 17 and 18), step by step in the order the
calculator rounds.

It stands on the landed models and calls no C++ code: cells, comparisons and
noise cleaning from gen_real_vectors.py, the cancelling sums, the sine,
cosine, e^x and the argument from gen_complex_vectors.py (on
gen_function_vectors.py), the heap sort from gen_list_vectors.py and the
normalised linear solve from linalg/gen_linalg_vectors.py.

The value layer on real lists is modelled element by element: an element
operation is the real operation on the cells, and the first element that
comes out an error value ends the list operation with it. Sums are the list
sum: from 0, each cancelling addition followed by noise cleaning.

sin_regression(x, y) -> [a, b, c, d]      raises Fail(code)
logistic_regression(x, y) -> [a, b, c, 0, 0, 0, 0]

Both keep counters in the dictionary COUNTS (g evaluations, logistic
iterations and trials) for the generator's report.
"""

import contextlib
import io
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "numbers"))
sys.path.insert(0, os.path.join(HERE, "..", "numbers", "linalg"))
with contextlib.redirect_stdout(io.StringIO()):
    import gen_real_vectors as rv  # noqa: E402
    import gen_complex_vectors as cv  # noqa: E402
    import gen_list_vectors as lv  # noqa: E402
    import gen_linalg_vectors as la  # noqa: E402

BREAK, MA, MEMORY, DIM, COMPLEX = 1, 3, 4, 9, 25
ZERO = rv.zero_cell()
PI = rv.text_to_value(b"3.1415926535898")
RADIANS = 1
# The repairs of the open-ended searches: the upward bracket stepping and
# Brent's loop stop with Ma ERROR after this many evaluations of g.
UPWARD_STEP_LIMIT = 4000
ROOT_EVALUATION_LIMIT = 200

COUNTS = {"g": 0, "iterations": 0, "trials": 0}
# How the last logistic iteration stopped: "tolerance", "limit" or "stalled".
LAST_STOP = [None]


class Fail(Exception):
    def __init__(self, code):
        super().__init__(code)
        self.code = code


def cell(text):
    return rv.text_to_value(text.encode())


def num(k): return rv.num(k)
def is_err(c): return rv.is_error(c)


def ok(c):
    """The cell, or Fail with its error."""
    if is_err(c):
        raise Fail(c[1])
    return c


def add(a, b): return cv.add_clean(a, b)
def sub(a, b): return cv.sub_clean(a, b)
def mul(a, b): return cv.mul(a, b)
def div(a, b): return cv.div(a, b)
def neg(a): return a if is_err(a) else rv.real_negate(a)
def rabs(a): return a if is_err(a) else rv.real_abs(a)
def clean(a): return a if is_err(a) else rv.real_clean_noise(a)
def sin(a): return cv.kfun("sin", a, RADIANS)
def cos(a): return cv.kfun("cos", a, RADIANS)
def exp(a): return cv.kfun("exp", a)


def compare(fn, a, b):
    r = fn(a, b)
    if r < 0:
        raise Fail(MA)
    return r == 1


def gt(a, b): return compare(rv.RealIsGreater, a, b)
def lt(a, b): return compare(rv.RealIsLess, a, b)
def ge(a, b): return compare(rv.RealIsGreaterEqual, a, b)
def eq(a, b): return compare(rv.RealIsEqual, a, b)


def each(fn, *args):
    """An element-wise list operation: lists and scalars mixed."""
    n = next(len(a) for a in args if isinstance(a, list))
    out = []
    for k in range(n):
        out.append(ok(fn(*[a[k] if isinstance(a, list) else a for a in args])))
    return out


def list_sum(values):
    s = ZERO
    for v in values:
        s = ok(clean(add(s, v)))
    return s


def list_mean_plain(values):
    s = ZERO
    for v in values:
        s = add(s, v)
    return ok(div(s, num(len(values))))


def solve(rows, rhs):
    """NormalizeComplexConstants and SolveLinearSystem on real cells."""
    n = len(rhs)
    A = lv.Arr([lv.real_value(c) for row in rows for c in row], n, n)
    b = lv.Arr([lv.real_value(c) for c in rhs], n, 1)
    A, b = la.normalize(A, b)
    res = la.solve(A, b)
    if not isinstance(res, tuple):
        raise Fail(res[1])
    return [ok(v[:12]) for v in res[0].values]


def sort_together(x, y):
    xs, ys = list(x), list(y)
    lv.heap_sort(xs, [ys])
    return xs, ys


def clean_result(cells):
    out = [clean(c) for c in cells]
    if any(is_err(c) for c in out):
        raise Fail(MA)
    return out


# ---------------------------------------------------------------- sinusoidal

def equal_spacing_step(x):
    h = ok(sub(x[1], x[0]))
    tau = ok(mul(h, cell("5E-13")))
    for k in range(2, len(x)):
        d = ok(sub(ok(sub(x[k], x[k - 1])), h))
        if gt(rabs(d), tau):
            return ZERO
    return h


def sin_frequency_estimate(x, y):
    mean = list_mean_plain(y)
    dev = each(sub, y, mean)
    sign = 0
    for d in dev:
        if not eq(d, ZERO):
            sign = 1 if gt(d, ZERO) else -1
            break
    count = 0
    for d in dev[1:]:
        if eq(d, ZERO):
            continue
        s = 1 if gt(d, ZERO) else -1
        if s != sign:
            count += 1
            sign = s
    r = ok(rabs(sub(x[-1], x[0])))
    b0 = ok(div(mul(num(count), PI), r))
    step = ok(div(mul(cell("0.25"), PI), r))
    return b0, count, step


def sin_hysteresis_crossings(y):
    """Crossings that count only once y lies beyond half the mean absolute
    deviation from the mean."""
    n = num(len(y))
    mean = list_mean_plain(y)
    spread = ZERO
    for v in y:
        spread = add(spread, rabs(sub(v, mean)))
    band = ok(mul(cell("0.5"), div(spread, n)))
    below_band = neg(band)
    side = count = 0
    for v in y:
        d = ok(sub(v, mean))
        s = 1 if gt(d, band) else (-1 if lt(d, below_band) else 0)
        if s == 0:
            continue
        if side != 0 and s != side:
            count += 1
        side = s
    return count


SCAN_FREQUENCIES = 256
ENDS_THE_FIT = (BREAK, MEMORY)


def scan_frequencies(xs, ys, h, step):
    """The frequency k·2δ of least squared error, or 0."""
    n = len(xs)
    last = 2 * (n - 1) if n - 1 < SCAN_FREQUENCIES // 2 else SCAN_FREQUENCIES
    spacing = add(step, step)
    if is_err(spacing):
        return ZERO
    best, best_sse = ZERO, None
    for k in range(1, last + 1):
        b = mul(num(k), spacing)
        if is_err(b):
            break
        try:
            sse = sin_fit_at_frequency(xs, ys, b, h)[4]
        except Fail as e:
            if e.code in ENDS_THE_FIT:
                raise
            continue
        if best_sse is None or lt(sse, best_sse):
            best, best_sse = b, sse
    return best


class BestFit:
    """The fits the starts reach: the least squared error, the earliest on a
    tie, and the first start's error for when none succeeds."""

    def __init__(self, xs, ys, h):
        self.xs, self.ys, self.h = xs, ys, h
        self.found = None
        self.first_error = 0

    def offer(self, search):
        try:
            b = search()
            fit = sin_fit_at_frequency(self.xs, self.ys, b, self.h)
        except Fail as e:
            if e.code in ENDS_THE_FIT:
                raise
            if self.first_error == 0:
                self.first_error = e.code
            return
        if self.found is None or lt(fit[4], self.found[1][4]):
            self.found = (b, fit)


def sin_cos_lists(x, b, h):
    if eq(h, ZERO):
        t = each(mul, b, x)
        return each(cos, t), each(sin, t)
    theta = ok(mul(b, h))
    t0 = ok(mul(b, x[0]))
    co, si = [ok(cos(t0))], [ok(sin(t0))]
    ct, st = ok(cos(theta)), ok(sin(theta))
    m = [[ct, neg(st)], [st, ct]]
    for _ in range(1, len(x)):
        v = (co[-1], si[-1])
        row = []
        for i in range(2):
            s = ZERO
            for t in range(2):
                s = add(s, mul(m[i][t], v[t]))
            row.append(ok(s))
        co.append(row[0])
        si.append(row[1])
    return co, si


TINY = "1E-14"


def below(small, big):
    """|small| < 10^-14·|big|."""
    return lt(rabs(small), mul(cell(TINY), rabs(big)))


def sin_fit_at_frequency(x, y, b, h):
    """(g, d, P, Q, squared error)."""
    co, si = sin_cos_lists(x, b, h)
    n = num(len(x))
    sc, ss = list_sum(co), list_sum(si)
    scc, scs, sss = list_sum(each(mul, co, co)), list_sum(each(mul, co, si)), list_sum(each(mul, si, si))
    sy, syc, sys_ = list_sum(y), list_sum(each(mul, y, co)), list_sum(each(mul, y, si))
    if below(sc, scc):
        sc = ZERO
    if below(ss, sss):
        ss = ZERO
    if below(scs, scc):
        scs = ZERO
    if below(sy, sys_):
        sy = ZERO
    if below(syc, sys_):
        syc = ZERO
    d, P, Q = solve([[n, sc, ss], [sc, scc, scs], [ss, scs, sss]], [sy, syc, sys_])
    r = each(sub, y, d)
    r = each(sub, r, each(mul, co, P))
    r = each(sub, r, each(mul, si, Q))
    u = each(sub, each(mul, si, P), each(mul, co, Q))
    u = each(mul, r, u)
    u = each(mul, u, x)
    g = list_sum(u)
    sse = list_sum(each(mul, r, r))
    return g, d, P, Q, sse


class Repeats:
    """The repeat test on the values of g seen one after another."""

    def __init__(self, first):
        self.last, self.count = first, 0

    def see(self, g):
        if eq(g, self.last):
            self.count += 1
            if self.count > 4:
                raise Fail(MA)
        else:
            self.last, self.count = g, 0


def same_sign(p, q):
    return (gt(p, ZERO) and gt(q, ZERO)) or (lt(p, ZERO) and lt(q, ZERO))


def frequency_root(a, fa, b, fb, step, g):
    c, fc = b, fb
    move = prev = ZERO
    evaluations = 0
    while not eq(fb, ZERO):
        if same_sign(fb, fc):
            c, fc = a, fa
            move = prev = ok(sub(b, a))
        if lt(rabs(fc), rabs(fb)):
            a, b, c = b, c, b
            fa, fb, fc = fb, fc, fb
        ab, ad = rabs(b), rabs(step)
        tol1 = ok(mul(cell("5E-13"), ad if gt(ad, ab) else ab))
        xm = ok(mul(cell("0.5"), sub(c, b)))
        if lt(rabs(xm), tol1) or eq(fb, ZERO):
            break
        bisect = True
        if ge(rabs(prev), tol1) and ge(rabs(fa), rabs(fb)):
            s = ok(div(fb, fa))
            if eq(a, c):
                p = ok(mul(mul(num(2), xm), s))
                q = ok(sub(num(1), s))
            else:
                q = ok(div(fa, fc))
                t = ok(div(fb, fc))
                inner = sub(mul(mul(mul(num(2), xm), q), sub(q, t)), mul(sub(b, a), sub(t, num(1))))
                p = ok(mul(s, inner))
                q = ok(mul(mul(sub(q, num(1)), sub(t, num(1))), sub(s, num(1))))
            if gt(p, ZERO):
                q = neg(q)
            else:
                p = neg(p)
            twice = ok(mul(num(2), p))
            if lt(twice, sub(mul(mul(num(3), xm), q), rabs(mul(tol1, q)))) and lt(twice, rabs(mul(prev, q))):
                prev = move
                move = ok(div(p, q))
                bisect = False
        if bisect:
            move = xm
            prev = move
        a, fa = b, fb
        if gt(rabs(move), tol1):
            b = ok(add(b, move))
        else:
            b = ok(sub(b, tol1) if gt(b, c) else add(b, tol1))
        if evaluations == ROOT_EVALUATION_LIMIT:
            raise Fail(MA)
        evaluations += 1
        fb = g(b)
    return b


def search_frequency(b0, step, g):
    """Steps 7 to 9 of the fit: g(b0), the bracket and the root."""
    g0 = g(b0)
    rep = Repeats(g0)

    def seen(b):
        v = g(b)
        rep.see(v)
        return v
    if gt(g0, ZERO):
        b_lo, g_lo = b0, g0
        while True:
            b_hi, g_hi = b_lo, g_lo
            b_lo = ok(sub(b_lo, step))
            low_enough = ge(b_lo, step)
            if low_enough:
                g_lo = seen(b_lo)
            if not (gt(g_lo, ZERO) and low_enough):
                break
    else:
        b_hi, g_hi = b0, g0
        steps = 0
        while True:
            b_lo, g_lo = b_hi, g_hi
            b_hi = ok(add(b_hi, step))
            if steps == UPWARD_STEP_LIMIT:
                raise Fail(MA)
            steps += 1
            g_hi = seen(b_hi)
            if not lt(g_hi, ZERO):
                break
    if lt(b_lo, step):
        return step
    return frequency_root(b_lo, g_lo, b_hi, g_hi, step, seen)


def sin_regression(x, y):
    n = len(x)
    if n < 4:
        raise Fail(MA)
    if len(y) != n:
        raise Fail(DIM)
    xs, ys = sort_together(x, y)
    distinct, last = 1, xs[0]
    for v in xs[1:]:
        if distinct >= 4:
            break
        if not eq(v, last):
            distinct += 1
            last = v
    if distinct < 4:
        raise Fail(MA)
    h = equal_spacing_step(xs)
    b0, count, step = sin_frequency_estimate(xs, ys)
    hysteresis = sin_hysteresis_crossings(ys)

    def g(b):
        COUNTS["g"] += 1
        return sin_fit_at_frequency(xs, ys, b, h)[0]
    best = BestFit(xs, ys, h)
    if count == 0:
        best.offer(lambda: ok(mul(num(4), step)))
    else:
        best.offer(lambda: search_frequency(b0, step, g))
    if hysteresis != 0 and hysteresis != count:
        best.offer(lambda: search_frequency(
            ok(div(mul(num(hysteresis), PI), ok(rabs(sub(xs[-1], xs[0]))))), step, g))
    scanned = scan_frequencies(xs, ys, h, step)
    if not eq(scanned, ZERO):
        best.offer(lambda: search_frequency(scanned, step, g))
    if best.found is None:
        raise Fail(best.first_error)
    b, (_, d, P, Q, _) = best.found
    if eq(P, ZERO) and eq(Q, ZERO):
        a = c = ZERO
    else:
        c = ok(cv.atan2(P, Q, RADIANS))
        a = ok(rv.real_sqrt(ok(add(mul(Q, Q), mul(P, P)))))
    return clean_result([a, b, c, d])


# ---------------------------------------------------------------- logistic

TOLERANCE = rv.real_sqrt(cell("5E-11"))


def logistic_start(x, y):
    """(a, b, c, S0)."""
    n = len(x)
    I, J, D = [], [], []
    ip = jp = ZERO
    for k in range(n - 1):
        h = ok(mul(cell("0.5"), sub(x[k + 1], x[k])))
        ip = ok(add(mul(h, add(y[k + 1], y[k])), ip))
        jp = ok(add(mul(neg(h), add(mul(y[k + 1], y[k + 1]), mul(y[k], y[k]))), jp))
        I.append(ip)
        J.append(jp)
        D.append(ok(sub(y[k + 1], y[0])))
    sii, sij, sjj = list_sum(each(mul, I, I)), list_sum(each(mul, I, J)), list_sum(each(mul, J, J))
    sid, sjd = list_sum(each(mul, I, D)), list_sum(each(mul, J, D))
    alpha, beta = solve([[sii, sij], [sij, sjj]], [sid, sjd])
    b = alpha
    c = ok(div(alpha, beta))
    E = each(exp, each(mul, neg(b), x))
    q = each(mul, y, E)
    t = each(mul, each(sub, c, y), q)
    a = ok(div(list_sum(t), list_sum(each(mul, q, q))))
    u = each(div, num(1), each(add, num(1), each(mul, a, E)))
    c = ok(div(list_sum(each(mul, y, u)), list_sum(each(mul, u, u))))
    t = each(sub, each(mul, c, u), y)
    return a, b, c, list_sum(each(mul, t, t))


def logistic_derivatives(x, y, p):
    """(g, H) in the order (c, a, b); p = (c, a, b)."""
    c, a, b = p
    two = num(2)
    E = each(exp, each(mul, neg(b), x))
    u = each(div, num(1), each(add, num(1), each(mul, a, E)))
    f = each(mul, c, u)
    r = each(sub, y, f)
    Q = each(mul, E, each(mul, u, u))
    two_c = ok(mul(two, c))
    two_a = ok(mul(two, a))
    two_ca = ok(mul(two_c, a))
    g0 = ok(mul(num(-2), list_sum(each(mul, r, u))))
    g1 = ok(mul(two_c, list_sum(each(mul, r, Q))))
    g2 = ok(mul(neg(two_ca), list_sum(each(mul, each(mul, r, Q), x))))
    h00 = ok(mul(two, list_sum(each(mul, u, u))))
    yf = each(sub, y, each(mul, two, f))
    h01 = ok(mul(two, list_sum(each(mul, yf, Q))))
    h02 = ok(mul(two_a, list_sum(each(mul, each(mul, each(neg, yf), Q), x))))
    reu2 = each(mul, each(mul, each(mul, r, E), u), two)
    h11 = ok(mul(two_c, list_sum(each(mul, each(sub, each(mul, c, Q), reu2), Q))))
    T = each(add, each(mul, ok(mul(neg(c), a)), Q),
             each(mul, each(sub, each(mul, each(mul, two_a, u), E), num(1)), r))
    h12 = ok(mul(two_c, list_sum(each(mul, each(mul, T, Q), x))))
    h22 = ok(mul(two_ca, list_sum(each(mul, each(mul, each(mul, each(neg, T), Q), x), x))))
    g = [g0, g1, g2]
    H = [[h00, h01, h02], [h01, h11, h12], [h02, h12, h22]]
    return g, H


def logistic_sum(x, y, p):
    """S at p = (c, a, b)."""
    c, a, b = p
    E = each(exp, each(mul, neg(b), x))
    t = each(mul, a, E)
    t = each(add, num(1), t)
    t = each(div, c, t)
    t = each(sub, t, y)
    return list_sum(each(mul, t, t))


class LogisticData:
    """S and its derivatives over sorted data."""

    def __init__(self, x, y):
        self.x, self.y = x, y

    def derivatives(self, p):
        return logistic_derivatives(self.x, self.y, p)

    def sum_of_squares(self, p):
        return logistic_sum(self.x, self.y, p)


def logistic_iterate(f, p, s0):
    """The refined parameters (c, a, b) from p with S(p) = s0."""
    best = s0
    t = 1
    while True:
        COUNTS["iterations"] += 1
        g, H = f.derivatives(p)
        d = solve(H, g)
        delta = [neg(v) for v in d]

        def trials(lam, delta):
            for _ in range(6):
                lam = rv.scale_pow10(lam, -1)
                COUNTS["trials"] += 1
                new = [ok(add(mul(lam, dv), pv)) for dv, pv in zip(delta, p)]
                s = f.sum_of_squares(new)
                if not gt(s, best):
                    return lam, new, s
            return ZERO, None, None
        lam, new, s = trials(num(10), delta)
        if new is None:
            delta = [neg(v) for v in g]
            gtg = ZERO
            for v in g:
                gtg = add(gtg, mul(v, v))
            gth = []
            for j in range(3):
                e = ZERO
                for i in range(3):
                    e = add(e, mul(g[i], H[i][j]))
                gth.append(ok(e))
            gthg = ZERO
            for j in range(3):
                gthg = add(gthg, mul(gth[j], g[j]))
            lam0 = mul(num(10), div(ok(gtg), rabs(ok(gthg))))
            lam, new, s = trials(lam0, delta)
        if new is None:
            # Nothing lowered S: the accepted parameters stay.
            LAST_STOP[0] = "stalled"
            return p
        rho = max_change(lam, delta, p)
        if not gt(rho, TOLERANCE):
            LAST_STOP[0] = "tolerance"
            return new
        if t == 10:
            LAST_STOP[0] = "limit"
            return new
        t += 1
        p, best = new, s


def max_change(lam, delta, p):
    r1 = rabs(div(mul(lam, delta[1]), p[1]))
    r2 = rabs(div(mul(lam, delta[2]), p[2]))
    return r2 if gt(r2, r1) else r1


def logistic_regression(x, y):
    n = len(x)
    if n < 3:
        raise Fail(MA)
    if len(y) != n:
        raise Fail(DIM)
    runs = 1
    for k in range(n - 1):
        r = rv.real_compare(6, x[k], x[k + 1])
        if r < 0:
            raise Fail(MA)
        runs += r
    if runs < 3:
        raise Fail(MA)
    xs, ys = sort_together(x, y)
    a, b, c, s0 = logistic_start(xs, ys)
    c, a, b = logistic_iterate(LogisticData(xs, ys), [c, a, b], s0)
    return clean_result([a, b, c, ZERO, ZERO, ZERO, ZERO])
