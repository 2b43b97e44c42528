#!/usr/bin/env python3
"""Reference model of the regression driver and of the curves of the
statistics graphs, and generator of regression_vectors.txt.

It stands on the landed models and calls no C++ code: the fits of
gen_fit_vectors.py (linear, polynomial, logarithmic, exponential, power and
Med-Med, on gen_real_vectors.py, gen_complex_vectors.py and
gen_function_vectors.py). On top of them it models, in the order the
calculator rounds:

- the coefficient slots taken from a fit's result list (r and r² moved into
  slots 2 and 3 for the linear-type kinds) and the result store of each kind;
- the goodness of fit read back from the store: N and the mean of y (with
  frequencies as weights), the residual of each kind (in logarithms for the
  exponential and power fits), the cancelling sums SSE and SST, MSe over
  N - p with its error rule and r² = 1 - SSE/SST for the polynomial fits,
  a negative frequency making both error values;
- the residual list: y - the curve at x;
- the curve of each graph type (7 and 9-18), every step noise-cleaned, the
  sinusoidal curve in radians and the logistic curve with the sign of c.

While generating it checks itself: MSe and r² agree with float sums of
squares computed from the stored coefficients (10 digits), and the residual
lists with float residuals.

Lines (cells are 24 hex digits of a 12-byte cell, lists comma-separated, "-"
for none; results compare bytes 0-8 of each cell):

    reg KIND X Y F RESID -> STORE RESIDUALS | E:code
        RunRegression in mode 0 on lists 1 and 2 (F: list 3), set-up item 45
        = RESID (0 or 4); STORE the elements of the result store, RESIDUALS
        list RESID afterwards ("-" when RESID is 0)
    curve TYPE COEFFICIENTS X -> Y | E:code
        EvalRegressionModel with coefficients a-e

Run:  python3 gen_regression_vectors.py > regression_vectors.txt
"""

import contextlib
import io
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
with contextlib.redirect_stdout(io.StringIO()):
    import gen_fit_vectors as fv  # noqa: E402
    import sin_logistic_model as sl  # noqa: E402

rv, cv = fv.rv, fv.cv
MA, DIM = 3, 9
ZERO = fv.ZERO
R = random.Random(20261217)

add, sub, mul, div, num, clean, is_err, cell = fv.add, fv.sub, fv.mul, fv.div, fv.num, fv.clean, fv.is_err, fv.cell
COUNTS = {9: 4, 10: 8, 11: 3, 12: 4, 13: 5, 14: 4, 15: 4, 16: 4, 17: 4, 18: 3}
MINIMUM = {9: 2, 10: 3, 11: 3, 12: 4, 13: 5, 14: 2, 15: 2, 16: 2, 17: 4, 18: 3}
NO_FREQUENCIES = (17, 18)
LINEAR_TYPE = (9, 14, 15, 16)


def err(code):
    return cv.err(code)


def power(x, k, m):
    if k == 1:
        return x
    x2 = m(x, x)
    if k == 2:
        return x2
    return m(x2, x) if k == 3 else m(x2, x2)


# ---------------------------------------------------------------- curves

def curve(kind, c, x):
    A = lambda a, b: clean(add(a, b))  # noqa: E731
    S = lambda a, b: clean(sub(a, b))  # noqa: E731
    M = lambda a, b: clean(mul(a, b))  # noqa: E731
    D = lambda a, b: clean(div(a, b))  # noqa: E731
    Abs = lambda a: clean(rv.real_abs(a)) if not is_err(a) else a  # noqa: E731
    Ln = lambda a: clean(fv.ln(a))  # noqa: E731
    Exp = lambda a: clean(fv.exp(a))  # noqa: E731
    if kind == 7:
        z = Abs(D(Abs(S(x, c[0])), c[1]))
        half = Abs(D(M(z, z), num(2)))
        e = Exp(rv.real_negate(half) if not is_err(half) else half)
        root = clean(rv.real_sqrt(M(num(2), cell("3.1415926535898"))))
        return Abs(D(e, M(c[1], root)))
    if kind in (9, 10, 11, 12, 13):
        order = {9: 1, 10: 1, 11: 2, 12: 3, 13: 4}[kind]
        y = M(c[0], power(x, order, M))
        for i in range(1, order):
            y = A(y, M(c[i], power(x, order - i, M)))
        return A(y, c[order])
    if kind == 14:
        return A(c[0], M(c[1], Ln(x)))
    if kind == 15:
        return M(c[0], Exp(M(c[1], x)))
    if kind == 16:
        return M(c[0], clean(rv.real_power(x, c[1])))
    if kind == 17:
        return A(M(c[0], clean(cv.kfun("sin", A(M(c[1], x), c[2]), 1))), c[3])
    if kind == 18:
        e = Exp(M(rv.real_negate(c[1]), x))
        return D(c[2], A(num(1), M(c[0], e)))
    return err(MA)


# ---------------------------------------------------------------- driver

def residual(kind, c, x, y):
    if kind in (9, 11, 12, 13):
        order = {9: 1, 11: 2, 12: 3, 13: 4}[kind]
        fit = mul(c[0], power(x, order, mul))
        for i in range(1, order):
            fit = add(fit, mul(c[i], power(x, order - i, mul)))
        return sub(y, add(fit, c[order]))
    if kind == 14:
        return sub(y, add(c[0], mul(c[1], fv.ln(x))))
    if kind == 17:
        return sub(y, add(mul(c[0], cv.kfun("sin", add(mul(c[1], x), c[2]), 1)), c[3]))
    if kind == 18:
        e = fv.exp(mul(rv.real_negate(c[1]), x))
        return sub(y, div(c[2], add(num(1), mul(c[0], e))))
    if kind == 15:
        return sub(fv.ln(y), add(fv.ln(c[0]), mul(c[1], x)))
    return sub(fv.ln(y), add(fv.ln(c[0]), mul(c[1], fv.ln(x))))


ORDERS = {9: 1, 11: 2, 12: 3, 13: 4, 14: 1, 15: 1, 16: 1}


def fit_lists(kind, x, y):
    """The lists of the kind's least-squares polynomial: of the fits on logarithms, the logarithms
    less that of the first element; None where a logarithm fails."""
    if kind in (14, 16):
        x = [fv.ln_ratio(c, x[0]) for c in x]
    if kind in (15, 16):
        y = [fv.ln_ratio(c, y[0]) for c in y]
    return None if any(is_err(c) for c in x + y) else (x, y)


def exact_fit(kind, x, y, f):
    """The polynomial kinds' fit in fractions: the coefficients u (u[b] of x^b) and the data as
    fractions; None where a cell is an error value or the normal equations are singular."""
    if kind not in ORDERS or any(is_err(c) for c in x + y + (f or [])):
        return None
    lists = fit_lists(kind, x, y)
    if lists is None:
        return None
    x, y = lists
    p = ORDERS[kind]
    xs, ys = [fv.value_of(fv.f2d(c)) for c in x], [fv.value_of(fv.f2d(c)) for c in y]
    ws = [fv.value_of(fv.f2d(c)) for c in f] if f is not None else [fv.F(1)] * len(xs)
    k = p + 1
    A = [[sum(w * xi ** (a + b) for w, xi in zip(ws, xs)) for b in range(k)] for a in range(k)]
    v = [sum(w * xi ** a * yi for w, xi, yi in zip(ws, xs, ys)) for a in range(k)]
    for c in range(k):
        pivot = next((r for r in range(c, k) if A[r][c] != 0), None)
        if pivot is None:
            return None
        A[c], A[pivot], v[c], v[pivot] = A[pivot], A[c], v[pivot], v[c]
        for r in range(k):
            if r != c and A[r][c] != 0:
                q = A[r][c] / A[c][c]
                A[r] = [A[r][j] - q * A[c][j] for j in range(k)]
                v[r] -= q * v[c]
    return [v[r] / A[r][r] for r in range(k)], xs, ys, ws


def rounded_or_error(q):
    try:
        return fv.rounded_cell(q)
    except fv.Fail:
        return err(MA)


def exact_fit_stats(kind, x, y, f):
    """MSe and r² of the exact fit, each rounded once (Ma ERROR values where none exists)."""
    fit = exact_fit(kind, x, y, f)
    if fit is None:
        return None
    u, xs, ys, ws = fit
    total = sum(ws)
    my = sum(w * yi for w, yi in zip(ws, ys)) / total if total != 0 else None
    sse = sum(w * (yi - sum(c * xi ** b for b, c in enumerate(u))) ** 2 for w, xi, yi in zip(ws, xs, ys))
    sst = sum(w * (yi - my) ** 2 for w, yi in zip(ws, ys)) if my is not None else 0
    dof = total - len(u)
    mse = rounded_or_error(sse / dof) if dof > 0 else err(MA)
    r2 = rounded_or_error(1 - sse / sst) if sst != 0 else err(MA)
    return mse, (r2 if kind not in (9, 14, 15, 16) else None)


def exp_minus_one(u):
    """e^u - 1: the series below |u| = 1/2, each term and sum rounded as the calculator's."""
    if is_err(u) or not abs(fv.value_of(u)) < fv.F(1, 2):
        return cv.sub(fv.exp(u), num(1))
    total = term = u
    for k in range(2, 40):
        term = div(mul(term, u), num(k))
        nxt = cv.add(total, term)
        if fv.value_of(nxt) == fv.value_of(total):
            break
        total = nxt
    return total


LN_NOISE = fv.F(2, 10 ** 14)


def above_log_noise(kind, xs, ys, ws, slope, i, rho):
    """The residual of the exponential or power fit holds ten digits: rho's error bound N, from
    each logarithm's rounding (LN_NOISE of its size; the power fit's of x times the slope), moved
    by the fit at x_i by 2 + |x_i - m| sqrt(W / Sxx), lies below 5E-11 |e^rho - 1|."""
    largest = max((abs(yv) if kind != 14 else 0) + (abs(slope * xv) if kind != 15 else 0)
                  for xv, yv in zip(xs, ys)) * LN_NOISE
    total = sum(ws)
    m = sum(w * (xv - xs[0]) for w, xv in zip(ws, xs)) / total
    sxx = sum(w * (xv - xs[0] - m) ** 2 for w, xv in zip(ws, xs))
    bound = largest * (2 + abs(xs[i] - xs[0] - m) * math.sqrt(total / sxx))
    change = rho if kind == 14 else math.expm1(min(float(rho), 700.0))
    return bound * 2E10 < abs(change)


def residual_of_log_residual(y, rho):
    """y (1 - e^-rho): -y (e^-rho - 1) near rho = 0, y - e^(ln y - rho) elsewhere."""
    if abs(fv.value_of(rho)) < fv.F(1, 2):
        return rv.real_negate(mul(y, exp_minus_one(rv.real_negate(rho))))
    return cv.sub(y, fv.exp(cv.sub(fv.ln(y), rho)))


def exact_residuals(kind, x, y, f):
    """The residual list of the exact fit; of the exponential and power fits y less the curve from
    the exact fit's residuals in logarithms; of the fits on logarithms a residual within their
    rounding noise as ('confirm', value), for confirmed_residual."""
    fit = exact_fit(kind, x, y, f)
    if fit is None:
        return None
    u, xs, ys, ws = fit
    logs = [rounded_or_error(yi - sum(c * xi ** b for b, c in enumerate(u))) for xi, yi in zip(xs, ys)]
    if kind not in (14, 15, 16):
        return logs
    out = []
    for i, rho in enumerate(logs):
        if is_err(rho):
            out.append(rho)
        else:
            value = residual_of_log_residual(y[i], rho) if kind != 14 else rho
            confirmed = above_log_noise(kind, xs, ys, ws, u[1], i, fv.value_of(rho))
            out.append(value if confirmed else ('confirm', value))
    return out


def confirmed_residual(from_logs, direct):
    """A residual within the logarithms' rounding noise stands where y less the curve, taken
    directly, agrees with it to 11 digits; Ma ERROR elsewhere."""
    if is_err(from_logs) or is_err(direct):
        return err(MA)
    apart = abs(fv.value_of(from_logs) - fv.value_of(direct))
    return err(MA) if apart > abs(fv.value_of(from_logs)) * fv.F(1, 10 ** 11) else from_logs


def fit_stats(kind, c, x, y, f):
    if kind in NO_FREQUENCIES:
        f = None
    negative = f is not None and any(not is_err(w) and rv.RealIsLess(w, ZERO) == 1 for w in f)
    exact = None if negative else exact_fit_stats(kind, x, y, f)
    if exact is not None:
        return exact
    n = len(y)
    ones = [num(1)] * n
    w = f if f is not None else ones
    total = num(n) if f is None else ZERO
    failed = False
    sum_y = ZERO
    for i in range(n):
        if f is not None:
            if rv.RealIsLess(f[i], ZERO) == 1:
                failed = True
            total = add(total, f[i])
        sum_y = add(sum_y, mul(y[i], w[i]))
    mean = div(sum_y, total)
    sse = sst = ZERO
    for i in range(n):
        r = residual(kind, c, x[i], y[i])
        sse = add(sse, mul(mul(r, r), w[i]))
        d = sub(y[i], mean)
        sst = add(sst, mul(mul(d, d), w[i]))
    p = {11: 3, 12: 4, 13: 5}.get(kind, 2)
    dof = sub(total, num(p))
    mse = clean(div(sse, dof)) if kind in NO_FREQUENCIES or rv.RealIsGreater(dof, ZERO) == 1 else err(MA)
    r2 = err(MA) if kind in NO_FREQUENCIES else None
    if kind in (11, 12, 13):
        r2 = clean(sub(num(1), div(sse, sst)))
        if rv.RealIsLess(r2, ZERO) == 1:
            r2 = err(MA)
    if failed:
        mse = err(MA)
        r2 = err(MA) if r2 is not None else None
    return mse, r2


def model(kind, x, y, f):
    if kind == 9:
        return fv.polynomial(x, y, f, 1)
    if kind == 10:
        return fv.med_med(x, y, f, False)
    if kind in (11, 12, 13):
        return fv.polynomial(x, y, f, kind - 9)
    if kind in NO_FREQUENCIES:
        try:
            return (sl.sin_regression if kind == 17 else sl.logistic_regression)(x, y)
        except sl.Fail as e:
            raise fv.Fail(e.code)
    return fv.transformed({14: "log", 15: "exp", 16: "pow"}[kind], x, y, f)


def run_regression(kind, x, y, f, resid):
    if kind in NO_FREQUENCIES:
        f = None
    if len(y) != len(x) or (f is not None and len(f) != len(x)):
        raise fv.Fail(DIM)
    if len(x) < MINIMUM[kind]:
        raise fv.Fail(MA)
    res = model(kind, x, y, f)
    slots = (list(res) + [ZERO] * 8)[:8]
    if kind in LINEAR_TYPE:
        slots[2], slots[3] = res[5], res[6]
    count = COUNTS[kind]
    store = slots[:count]
    coeffs = (slots[:min(count, 5)] + [ZERO] * 5)[:5] if kind != 10 else None
    if kind != 10:
        mse, r2 = fit_stats(kind, coeffs, x, y, f)
        store += [mse] if kind in LINEAR_TYPE else [r2, mse]
        check_fit_stats(kind, coeffs, x, y, f, mse, r2)
    residuals = None
    exact = exact_residuals(kind, x, y, f) if resid else None
    if exact is not None:
        residuals = []
        for i, r in enumerate(exact):
            if isinstance(r, tuple):
                yhat = curve(kind, slots[:5], x[i])
                r = confirmed_residual(r[1], yhat if is_err(yhat) else sub(y[i], yhat))
            residuals.append(r)
    elif resid:
        cs = slots[:5]
        residuals = []
        for i in range(len(x)):
            yhat = curve(kind, cs, x[i])
            if is_err(yhat):
                raise fv.Fail(fv.code_of(yhat))
            residuals.append(sub(y[i], yhat))
        check_residuals(kind, cs, x, y, residuals)
    return store, residuals


# ---------------------------------------------------------------- checks

def fl(c):
    return float(fv.value_of(c))


def float_curve(kind, c, x):
    a, b, cc, d, e = [fl(v) for v in c]
    if kind in (9, 10):
        return a * x + b
    if kind == 11:
        return a * x * x + b * x + cc
    if kind == 12:
        return a * x ** 3 + b * x * x + cc * x + d
    if kind == 13:
        return a * x ** 4 + b * x ** 3 + cc * x * x + d * x + e
    if kind == 14:
        return a + b * math.log(x)
    if kind == 15:
        return a * math.exp(b * x)
    if kind == 17:
        return a * math.sin(b * x + cc) + d
    if kind == 18:
        return cc / (1 + a * math.exp(-b * x))
    return a * x ** b


def near(a, b, digits):
    return abs(a - b) <= 10 ** -digits * max(1.0, abs(a), abs(b))


def check_fit_stats(kind, c, x, y, f, mse, r2):
    if f is not None:
        return
    xs, ys = [fl(v) for v in x], [fl(v) for v in y]
    n = len(xs)
    if kind in (15, 16):
        a, b = fl(c[0]), fl(c[1])
        res = [math.log(yv) - (math.log(a) + b * (xv if kind == 15 else math.log(xv))) for xv, yv in zip(xs, ys)]
    else:
        res = [yv - float_curve(kind, c, xv) for xv, yv in zip(xs, ys)]
    sse = sum(r * r for r in res)
    p = {11: 3, 12: 4, 13: 5}.get(kind, 2)
    if n > p:
        fv.check(not is_err(mse) and near(fl(mse), sse / (n - p), 8), "MSe %s %r %r" % (kind, fl(mse), sse / (n - p)))
    if kind in (11, 12, 13) and not is_err(r2):
        m = sum(ys) / n
        sst = sum((v - m) ** 2 for v in ys)
        fv.check(near(fl(r2), 1 - sse / sst, 8), "r2")


def check_residuals(kind, c, x, y, residuals):
    for xv, yv, r in zip(x, y, residuals):
        want = fl(yv) - float_curve(kind, c, fl(xv))
        fv.check(near(fl(r), want, 8), "residual")


# ---------------------------------------------------------------- output

def token(cells):
    return fv.cells_token(cells) if cells else "-"


def reg(kind, x, y, f=None, resid=0):
    X, Y = fv.cells(x), fv.cells(y)
    Fr = fv.cells(f) if f is not None else None
    try:
        store, residuals = run_regression(kind, X, Y, Fr, resid)
        tail = "%s %s" % (token(store), token(residuals))
    except fv.Fail as e:
        tail = "E:%d" % e.code
    print("reg %d %s %s %s %d -> %s" % (kind, token(X), token(Y), token(Fr), resid, tail))


def curve_line(kind, coeffs, x):
    c = (fv.cells(coeffs) + [ZERO] * 5)[:5]
    y = curve(kind, c, cell(x))
    tail = "E:%d" % fv.code_of(y) if is_err(y) else fv.hx(y)
    print("curve %d %s %s -> %s" % (kind, token(c), fv.hx(cell(x)), tail))


def rand_list(n, lo, hi, digits=0):
    return ["%.*f" % (digits, R.uniform(lo, hi)) for _ in range(n)]


def gen_regressions():
    fixed = [
        (9, ["1", "2", "3", "4"], ["1", "3", "3", "5"], None, 4),
        (9, ["1", "2"], ["2", "4"], None, 0),
        (11, ["0", "1", "2"], ["1", "2", "5"], None, 0),
        (11, ["0", "1", "2", "3"], ["1", "2", "5", "14"], None, 4),
        (11, ["0", "1", "2", "3", "4"], ["1", "2", "5", "14", "3"], ["1", "1", "1", "2", "-1"], 0),
        (9, ["1", "2", "3", "4"], ["1", "3", "3", "5"], ["1", "2", "-1", "1"], 4),
        (10, ["1", "2", "3", "4", "5", "6", "7"], ["2", "1", "4", "3", "6", "5", "8"], None, 4),
        (12, ["1", "2", "3"], ["1", "2", "3"], None, 0),
        (14, ["1", "2", "3", "4"], ["0.5", "1.7", "2.2", "2.8"], None, 4),
        (15, ["1", "2", "3", "4"], ["2.7", "7.4", "20", "55"], None, 4),
        (16, ["1", "2", "3", "4"], ["3", "12.5", "26", "49"], None, 4),
        (9, ["1", "2", "3"], ["1", "2"], None, 0),
    ]
    for kind, x, y, f, resid in fixed:
        reg(kind, x, y, f, resid)
    for _ in range(60):
        kind = R.choice([9, 10, 11, 12, 13, 14, 15, 16])
        n = R.randint(MINIMUM[kind], 12)
        positive = kind in (14, 15, 16)
        x = rand_list(n, 0.5 if positive else -20, 30, R.choice([0, 1, 3]))
        y = rand_list(n, 0.5 if positive else -50, 80, R.choice([0, 2]))
        f = [str(R.randint(1, 4)) for _ in range(n)] if R.random() < 0.3 else None
        reg(kind, x, y, f, R.choice([0, 4]))


def gen_curves():
    fixed = [
        (9, ["2", "1"], "3"), (10, ["-0.5", "4"], "2"), (11, ["1", "-2", "1"], "4"),
        (12, ["1", "0", "0", "-1"], "2"), (13, ["1", "0", "0", "0", "1"], "-2"),
        (14, ["1", "2"], "1"), (14, ["1", "2"], "0"), (14, ["1", "2"], "-1"),
        (15, ["3", "0.5"], "5"), (16, ["2", "3"], "2"), (16, ["2", "0.5"], "-4"),
        (17, ["2", "1", "0", "1"], "0"), (17, ["1.5", "0.7", "-0.3", "2"], "4.25"),
        (18, ["1", "1", "4"], "0"), (18, ["1", "1", "-4"], "0"), (18, ["3.5", "0.8", "-12"], "2.5"),
        (18, ["1", "-1", "4"], "300"),
        (7, ["0", "1"], "0"), (7, ["10", "2.5"], "7"), (7, ["10", "-2.5"], "13"),
        (8, ["1"], "0"),
    ]
    for kind, c, x in fixed:
        curve_line(kind, c, x)
    for _ in range(60):
        kind = R.choice([7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18])
        c = rand_list(5, -9, 9, 3)
        if kind == 7:
            c[1] = "%.3f" % R.uniform(0.1, 5)
        curve_line(kind, c, "%.4f" % R.uniform(-10, 10))


def gen_sin_logistic():
    """Kinds 17 and 18 through the driver, from a generator of their own."""
    rs = random.Random(20261221)
    xs = [str(k) for k in range(1, 13)]
    sin_y = ["%.4f" % (2.5 * math.sin(0.6 * k - 1) + 4 + rs.uniform(-0.05, 0.05)) for k in range(1, 13)]
    log_y = ["%.4f" % (20 / (1 + 15 * math.exp(-0.7 * k)) + rs.uniform(-0.1, 0.1)) for k in range(1, 13)]
    fixed = [
        (17, xs, sin_y, None, 4),
        (17, xs, sin_y, ["1", "-2"] + ["1"] * 10, 0),  # the frequencies are not read
        (17, ["1", "2", "3"], ["1", "2", "3"], None, 0),
        (17, ["1", "2", "3", "4", "5"], ["3", "3", "3", "3", "3"], None, 4),
        (18, xs, log_y, None, 4),
        (18, xs, log_y, ["2"] * 12, 0),
        (18, ["1", "1", "2"], ["1", "2", "3"], None, 0),
        (18, ["0", "1", "2", "3", "4", "5"], ["-1", "-2.6", "-5.8", "-9.1", "-11", "-11.7"], None, 4),
    ]
    for kind, x, y, f, resid in fixed:
        reg(kind, x, y, f, resid)
    for _ in range(8):
        kind = rs.choice([17, 18])
        n = rs.randint(MINIMUM[kind], 14)
        x = sorted(rs.sample(range(0, 40), n)) if rs.random() < 0.5 else list(range(n))
        if kind == 17:
            y = ["%.3f" % (rs.uniform(1, 4) * math.sin(rs.uniform(0.4, 1.2) * v) + rs.uniform(-0.2, 0.2)) for v in x]
        else:
            b = rs.uniform(4, 9) / (max(x) + 1)
            y = ["%.3f" % (10 / (1 + 20 * math.exp(-b * v)) + rs.uniform(-0.1, 0.1)) for v in x]
        reg(kind, [str(v) for v in x], y, None, rs.choice([0, 4]))


def main():
    print("# Regression driver and curve vectors: written by gen_regression_vectors.py (reference model).")
    gen_regressions()
    gen_curves()
    gen_sin_logistic()


if __name__ == "__main__":
    main()
