#!/usr/bin/env python3
"""Reference model of the least-squares fits, the Med-Med line and the
Householder least squares of the statistics application, and generator of
fit_vectors.txt.

It stands on the landed models and calls no C++ code: cells, exact fractions,
DecimalToFraction and noise cleaning from gen_real_vectors.py, the cancelling
sums and the ln and e^x kernels from gen_complex_vectors.py (on
gen_function_vectors.py), the heap sorts from gen_list_vectors.py and the
normalised linear solve from linalg/gen_linalg_vectors.py. On top of them it
models, step by step in the order the calculator rounds:

- the linear fit where no list holds an error value as the exact least squares line of the
  cells' decimals (slope, intercept and r^2 = 1 - SSE/SST in fractions, each rounded once to 15
  digits; r the root of r^2 with the slope's sign); otherwise on data shifted by their smallest
  values and turned into fractions: the one-pass sums of the deviations from the smallest values
  (their every digit), P, Q, R, a, b, r = P/√Q/√R and r² = (P/Q)(P/R) with the two-point
  rule, the bound 1.0000000004 and r² = r·r for an integer r;
- the polynomial fits of orders 1 to 4: orders 2 to 4 in exact arithmetic
  (the normal equations in fractions, each coefficient rounded once to 15
  digits, 0 below 1E-99) where no list holds an error value; otherwise
  the order-2 shift, the shift of x by its rounded mean for orders 3 and 4,
  the power sums by the fixed multiplication chains, the Hankel normal
  matrix, the solve, the order-2 unshift and the shift back of orders 3 and 4;
- the logarithmic, exponential and power fits on transformed copies (the logarithms
  less that of the first element, the intercept turned back);
- the Med-Med line: kept points, the sort, the cut into three groups with
  the tied-run rule, the medians with and without counts, slope and
  intercept;
- the one-variable calculation over the landed sums, quartiles and
  extremes, and its modes: the merge of equal values, the sort by
  frequency and the modes ascending;
- the two-variable calculation: the extremes, the sums of x and of y and
  Σxy as the list sums form it (each product x·y, times f, added with the
  cancelling addition and noise-cleaned once at the end);
- the scaled column norm, the Householder factorisation (at once, or by
  extension) and the solve with back substitution and residual sum.

While generating it checks itself against independent references: exact
rational least squares with fractions on integer data (linear a, b, r² and
the polynomial coefficients agree after rounding to 15 digits),
statistics.linear_regression and statistics.correlation on decimal data (12
digits), the Med-Med groups and line of tie-free data from a direct
implementation with statistics.median on each third, and the Householder
coefficients and residual sum of squares against exact rational least
squares.

Lines (cells are 24 hex digits of a 12-byte cell, lists comma-separated, "-"
for no frequency list; results compare bytes 0-8 of each cell):

    fit KIND X Y F -> CELLS | E:code      KIND lin, poly1..poly4, log, exp, pow, medmed
    norm COLUMN -> CELL | E:code           ColumnNorm of the whole column
    onevar X F -> RESULTS MODES | E:code  the one-variable calculation on lists 1 and 2: the twelve
                                            stored results (codes 1-8, 24-27) and the list result
    twovar X Y F -> RESULTS | E:code       the two-variable calculation on lists 1, 2 and 3: the
                                            sixteen stored results in store order (codes 1-8, 16, 9-15)
    hh ROWS COLS SPLIT X Y -> D W RSS | E:code
        HouseholderQR of columns 1..COLS (SPLIT 0: at once, else 1..SPLIT then
        the rest by extension), then HouseholderSolve with the coefficients
        and the residual sum; X row by row.

Run:  python3 gen_fit_vectors.py > fit_vectors.txt
"""

import contextlib
import io
import math
import os
import random
import statistics
import sys
from fractions import Fraction as F

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "numbers"))
sys.path.insert(0, os.path.join(HERE, "..", "numbers", "linalg"))
with contextlib.redirect_stdout(io.StringIO()):
    import gen_real_vectors as rv  # noqa: E402
    import gen_complex_vectors as cv  # noqa: E402
    import gen_list_vectors as lv  # noqa: E402
    import gen_linalg_vectors as la  # noqa: E402
    import gen_quartile_vectors as qv  # noqa: E402

BREAK, MA, MEMORY, DIM, COMPLEX = 1, 3, 4, 9, 25
ZERO = rv.zero_cell()
BOUND = rv.text_to_value(b"1.0000000004")
R = random.Random(20261216)


class Fail(Exception):
    def __init__(self, code):
        super().__init__(code)
        self.code = code


def add(a, b): return cv.add_clean(a, b)
def sub(a, b): return cv.sub_clean(a, b)
def mul(a, b): return cv.mul(a, b)
def div(a, b): return cv.div(a, b)
def num(k): return rv.num(k)
def d2f(c): return rv.decimal_to_fraction(c)
def f2d(c): return rv.fraction_to_decimal(c)
def clean(c): return rv.real_clean_noise(c)
def is_err(c): return rv.is_error(c)
def code_of(c): return c[1]
def ln(c): return cv.kfun("ln", c)
def exp(c): return cv.kfun("exp", c)


def cell(text):
    return rv.text_to_value(text.encode())


def value_of(c):
    """The exact rational value of a decimal or fraction cell."""
    return rv.real_value(c)


def check(cond, what):
    if not cond:
        raise AssertionError(what)


# ---------------------------------------------------------------- the fits

def low_high(cells):
    low = high = cells[0]
    for c in cells[1:]:
        g, l = rv.RealIsGreater(c, high), rv.RealIsLess(c, low)
        if g < 0 or l < 0:
            raise Fail(code_of(c) if is_err(c) else MA)
        if g == 1:
            high = c
        if l == 1:
            low = c
    return low, high


def exact_linear(x, y, f):
    """The linear fit where no list holds an error value: the least squares line and r^2 = 1 -
    SSE / SST of the cells' decimals in exact fractions, each rounded once to 15 digits (Ma ERROR
    where x does not vary, y does not, or a value is beyond the numbers); r the root of r^2 with
    the slope's sign, as the calculator's root gives it."""
    n = len(x)
    xs, ys = [value_of(f2d(c)) for c in x], [value_of(f2d(c)) for c in y]
    ws = [value_of(f2d(c)) for c in f] if f is not None else [F(1)] * n
    sw = sum(ws)
    sx = sum(w * v for w, v in zip(ws, xs))
    sy = sum(w * v for w, v in zip(ws, ys))
    sxx = sum(w * v * v for w, v in zip(ws, xs))
    sxy = sum(w * u * v for w, u, v in zip(ws, xs, ys))
    syy = sum(w * v * v for w, v in zip(ws, ys))
    q = sw * sxx - sx * sx
    if q == 0:
        raise Fail(MA)
    p = sw * sxy - sx * sy
    slope = p / q
    intercept = (sxx * sy - sx * sxy) / q
    a, b = rounded_cell(slope), rounded_cell(intercept)
    rr = sw * syy - sy * sy
    if rr == 0:
        raise Fail(MA)
    r2 = rounded_cell(p * p / (q * rr))
    if rv.RealIsGreater(r2, BOUND) == 1 or rv.RealIsLess(r2, ZERO) == 1:
        raise Fail(MA)
    r = rv.real_sqrt(r2)
    if slope < 0:
        r = rv.real_negate(r)
    if is_err(r):
        raise Fail(MA)
    if n == 2:
        r, r2 = (num(-1) if slope < 0 else num(1)), num(1)
    r, r2 = clean(r), clean(r2)
    if rv.is_integer_value(r) == 1:
        r2 = mul(r, r)
    return [f2d(c) for c in (a, b, ZERO, ZERO, ZERO, r, r2)]


def linear_fit(x, y, f):
    n = len(x)
    xm, ym = d2f(low_high(x)[0]), d2f(low_high(y)[0])
    if spans_little(x + y + (f or [])):
        return exact_linear(x, y, f)
    N = num(n) if f is None else ZERO
    sx = sy = sxy = sxx = syy = ZERO
    for i in range(n):
        X, Y = cv.sub(d2f(x[i]), xm), cv.sub(d2f(y[i]), ym)  # every digit of the deviations
        if f is not None:
            w = d2f(f[i])
            N = add(N, w)
            sx, sy = add(sx, mul(X, w)), add(sy, mul(Y, w))
            sxy = add(sxy, mul(w, mul(X, Y)))
            sxx, syy = add(sxx, mul(mul(X, X), w)), add(syy, mul(mul(Y, Y), w))
        else:
            sx, sy = add(sx, X), add(sy, Y)
            sxy, sxx, syy = add(sxy, mul(X, Y)), add(sxx, mul(X, X)), add(syy, mul(Y, Y))
    P = sub(mul(N, sxy), mul(sx, sy))
    Q = sub(mul(N, sxx), mul(sx, sx))
    Rr = sub(mul(N, syy), mul(sy, sy))
    a = div(P, Q)
    if is_err(a):
        raise Fail(MA)
    b = div(sub(sy, mul(a, sx)), N)
    b = add(sub(b, mul(a, xm)), ym)
    if is_err(b):
        raise Fail(MA)
    if (rv.RealIsLess(Q, ZERO) == 1) != (rv.RealIsLess(Rr, ZERO) == 1):
        raise Fail(MA)
    r = div(div(P, rv.real_sqrt(rv.real_abs(Q))), rv.real_sqrt(rv.real_abs(Rr)))
    if is_err(r):
        raise Fail(MA)
    if n == 2:
        r = num(-1) if rv.RealIsLess(r, ZERO) == 1 else num(1)
    if rv.RealIsGreater(rv.real_abs(r), BOUND) == 1:
        raise Fail(MA)
    r2 = mul(div(P, Q), div(P, Rr))
    if is_err(r2):
        raise Fail(MA)
    if n == 2:
        r2 = num(1)
    if rv.RealIsGreater(r2, BOUND) == 1:
        raise Fail(MA)
    r, r2 = clean(r), clean(r2)
    if rv.is_integer_value(r) == 1:
        r2 = mul(r, r)
    return [f2d(c) for c in (a, b, ZERO, ZERO, ZERO, r, r2)]


def int_power(x, k):
    x2 = mul(x, x)
    x3 = mul(x2, x)
    x4 = mul(x2, x2)
    return {1: x, 2: x2, 3: x3, 4: x4, 5: mul(x4, x), 6: mul(x3, x3), 7: mul(mul(x3, x3), x),
            8: mul(x4, x4)}[k]


def centre(x, f, N):
    """The shift of x for orders 3 and 4. With u the power of 10 of the
    leading digit of the range of x and mean = Σ x·w / N: 0 when the mean
    is within u/2 of 0 (the data lie around 0 already), else the mean
    rounded to a whole multiple of u/10, so that x - shift keeps no more
    digits than x. 0 as well for all x equal, and when the frequencies add
    up to 0 or a sum leaves the range."""
    try:
        low, high = low_high(x)
    except Fail:
        return ZERO
    spread = sub(high, low)
    if is_err(spread) or rv.RealIsEqual(spread, ZERO) == 1:
        return ZERO
    s = ZERO
    for i, c in enumerate(x):
        s = add(s, c if f is None else mul(c, f[i]))
    mean = div(s, N)
    e = rv.real_exponent(spread)
    half = cell("0.5")
    if is_err(mean) or rv.RealIsLess(rv.real_abs(mean), rv.scale_pow10(half, e)) == 1:
        return ZERO
    unit = rv.scale_pow10(num(1), e - 1)
    m = mul(rv.RealIntg(add(div(mean, unit), half)), unit)
    return ZERO if is_err(m) else m


def shift_back(c, m):
    """The coefficients of the polynomial in X = x - m, highest power first,
    as those of the same polynomial in x (Horner's Taylor shift: p passes of
    c[j] = c[j] - m·c[j-1])."""
    c = list(c)
    p = len(c) - 1
    for i in range(p):
        for j in range(1, p + 1 - i):
            c[j] = sub(c[j], mul(m, c[j - 1]))
    return c


def no_errors(cells):
    if any(is_err(c) for c in cells):
        raise Fail(MA)
    return cells


def spans_little(cells):
    """True when no cell is an error: the exact fit takes every list as integers then, whatever
    powers of ten its digits span."""
    return not any(is_err(c) for c in cells)


def rounded_cell(q):
    """The rational q rounded once to 15 digits, half away from zero; Ma ERROR beyond the numbers."""
    if q == 0:
        return ZERO
    a = abs(q)
    e = len(str(a.numerator)) - len(str(a.denominator))
    while a < F(10) ** e:
        e -= 1
    while a >= F(10) ** (e + 1):
        e += 1
    scaled = a / F(10) ** (e - 14)
    m = scaled.numerator // scaled.denominator
    if scaled - m >= F(1, 2):
        m += 1
    if m == 10 ** 15:
        m, e = 10 ** 14, e + 1
    if e > 99:
        raise Fail(MA)
    if e < -99:
        return ZERO  # below the numbers: 0, as every result there
    digits = str(m)
    return cell(("-" if q < 0 else "") + digits[0] + "." + digits[1:] + "E" + str(e))


def exact_polynomial(x, y, f, p):
    """Orders 2 to 4 in exact arithmetic: the normal equations in fractions, solved exactly (Ma ERROR
    where they have no single solution), each coefficient rounded once."""
    xs, ys = [value_of(f2d(c)) for c in x], [value_of(f2d(c)) for c in y]
    ws = [value_of(f2d(c)) for c in f] if f is not None else [F(1)] * len(xs)
    k = p + 1
    A = [[sum(w * xi ** (a + b) for w, xi in zip(ws, xs)) for b in range(k)] for a in range(k)]
    v = [sum(w * xi ** a * yi for w, xi, yi in zip(ws, xs, ys)) for a in range(k)]
    for c in range(k):
        pivot = next((r for r in range(c, k) if A[r][c] != 0), None)
        if pivot is None:
            raise Fail(MA)
        A[c], A[pivot], v[c], v[pivot] = A[pivot], A[c], v[pivot], v[c]
        for r in range(k):
            if r != c and A[r][c] != 0:
                q = A[r][c] / A[c][c]
                A[r] = [A[r][j] - q * A[c][j] for j in range(k)]
                v[r] -= q * v[c]
    u = [v[r] / A[r][r] for r in range(k)]  # u[b]: the coefficient of x^b
    return [rounded_cell(u[p - j]) for j in range(k)] + [ZERO] * (7 - k)


def polynomial(x, y, f, p):
    n = len(x)
    if n <= p:
        raise Fail(MA)
    if p == 1:
        return no_errors([clean(c) for c in linear_fit(x, y, f)])
    if spans_little(x) and spans_little(y) and (f is None or spans_little(f)):
        return exact_polynomial(x, y, f, p)
    m = k = ZERO
    N = num(n)
    if f is not None:
        N = ZERO
        for w in f:
            N = add(N, w)
        if is_err(N):
            raise Fail(MA)
    if p == 2:
        m, k = low_high(x)[0], low_high(y)[0]
        X, Y = [sub(c, m) for c in x], [sub(c, k) for c in y]
    else:
        m = centre(x, f, N)
        X = list(x) if rv.RealIsEqual(m, ZERO) == 1 else [sub(c, m) for c in x]
        Y = list(y)

    def power_sum(k, with_y):
        s = ZERO
        for i in range(n):
            t = Y[i] if k == 0 else int_power(X[i], k)
            if with_y and k > 0:
                t = mul(t, Y[i])
            if f is not None:
                t = mul(t, f[i])
            s = add(s, t)
        s = d2f(s)
        if is_err(s):
            raise Fail(code_of(s))
        return s

    M = [[ZERO] * (p + 1) for _ in range(p + 1)]
    v = [ZERO] * (p + 1)
    M[p][p] = d2f(N)
    for j in range(p - 1, -1, -1):
        M[p][j] = power_sum(p - j, False)
    for r in range(p - 1, -1, -1):
        for c in range(p, 0, -1):
            M[r][c] = M[r + 1][c - 1]
        M[r][0] = power_sum(2 * p - r, False)
    v[p] = power_sum(0, True)
    for r in range(p - 1, -1, -1):
        v[r] = power_sum(p - r, True)
    A = lv.Arr([lv.real_value(c) for row in M for c in row], p + 1, p + 1)
    b = lv.Arr([lv.real_value(c) for c in v], p + 1, 1)
    A, b = la.normalize(A, b)
    res = la.solve(A, b)
    if not isinstance(res, tuple):
        raise Fail(res[1])
    sol = [c[:12] for c in res[0].values]
    if any(is_err(c) for c in sol):
        raise Fail(MA)
    if p > 2 and rv.RealIsEqual(m, ZERO) != 1:
        sol = shift_back(sol, m)
        if any(is_err(c) for c in sol):
            raise Fail(MA)
    c = [clean(f2d(s)) for s in sol]
    if p == 2:
        m2 = mul(m, m)
        c1 = sub(c[1], mul(mul(num(2), c[0]), m))
        c2 = add(add(c[2], sub(mul(c[0], m2), mul(c[1], m))), k)
        c[1], c[2] = c1, c2
    return no_errors([clean(e) for e in c + [ZERO] * (7 - len(c))])


def ln_ratio(v, base):
    """ln(v/base): of 1 + (v - base)/base where the quotient lies within 1/2 of 1 (the two scaled
    alike by a power of ten near 1/base), of the quotient
    elsewhere, ln v - ln base where the quotient is 0 or an error."""
    q = div(v, base)
    if is_err(q) or rv.real_value(q) == 0:
        return cv.sub(ln(v), ln(base))
    if abs(rv.real_value(cv.sub(q, num(1)))) < F(1, 2):
        shift = -rv.real_exponent(base)  # both near 1: a difference near 1E-99 is below the numbers
        v, base = rv.scale_pow10(v, shift), rv.scale_pow10(base, shift)
        return cv.kfun("ln1p", div(cv.sub(v, base), base))
    return ln(q)


def transformed(kind, x, y, f):
    n = len(x)
    if len(y) != n or (f is not None and len(f) != n):
        raise Fail(DIM)
    if n < 2:
        raise Fail(MA)
    X = [ln(c) for c in x] if kind in ("log", "pow") else list(x)
    Y = [ln(c) for c in y] if kind in ("exp", "pow") else list(y)
    if any(is_err(c) for c in X + Y):
        raise Fail(MA)
    # the logarithms less that of the first element
    X = [ln_ratio(c, x[0]) for c in x] if kind in ("log", "pow") else X
    Y = [ln_ratio(c, y[0]) for c in y] if kind in ("exp", "pow") else Y
    if any(is_err(c) for c in X + Y):
        raise Fail(MA)
    res = linear_fit(X, Y, f)
    slope, intercept = res[0], res[1]
    if kind != "log":
        intercept = cv.add(intercept, ln(y[0]))
    if kind != "exp":
        intercept = cv.sub(intercept, mul(slope, ln(x[0])))
    if kind == "log":
        res[0], res[1] = intercept, slope
    else:
        res[1] = slope
        res[0] = exp(intercept)
        if is_err(res[0]):
            raise Fail(MA)
    return no_errors([clean(c) for c in res])


# ---------------------------------------------------------------- Med-Med

def decimal_bytes(c):
    return f2d(c)[:9]


def boundaries(x, count):
    n, N = len(x), sum(count)
    T = N // 3 + (1 if N % 3 == 2 else 0)
    outer = N % 3 == 2

    def same(i, j):
        return decimal_bytes(x[i]) == decimal_bytes(x[j])

    def widen(first, last, low, high):
        lo, hi = first - 1, last + 1
        while lo >= 0 and same(lo, first):
            low += count[lo]
            lo -= 1
        while hi < n and same(hi, last):
            high += count[hi]
            hi += 1
        return low, high, lo, hi

    total, j = 0, 0
    while True:
        total += count[j]
        if total >= T:
            break
        j += 1
    b1 = None
    if total == T:
        t = j + 1
        if not same(t, t - 1):
            b1 = t
        else:
            run = widen(t, t, 0, count[t])
    else:
        run = widen(j, j, count[j] - (total - T), total - T)
    if b1 is None:
        low, high, lo, hi = run
        if hi >= n:
            raise Fail(MA)
        b1 = lo + 1 if low < high else hi if low > high else (lo + 1 if outer else hi)
    total, t = 0, n - 1
    while True:
        total += count[t]
        if total >= T:
            break
        t -= 1
    b2 = None
    if total == T:
        if not same(t, t - 1):
            b2 = t
        else:
            run = widen(t, t, 0, count[t])
    else:
        run = widen(t, t, total - T, count[t] - (total - T))
    if b2 is None:
        low, high, lo, hi = run
        if lo < 0:
            raise Fail(MA)
        b2 = lo + 1 if low < high else hi if low > high else (hi if outer else lo + 1)
    if b1 == b2 or b1 == 0 or b2 == n:
        raise Fail(MA)
    return b1, b2


def mean_of_two(a, b):
    return mul(add(a, b), rv.text_to_value(b"0.5"))


def median_range(x, count, s, e):
    if count is None:
        m = e - s
        return x[s + m // 2] if m % 2 else mean_of_two(x[s + m // 2 - 1], x[s + m // 2])
    W = sum(count[s:e])
    h = W // 2
    for i in range(s, e):
        h -= count[i]
        if h < 0:
            return x[i]
        if h == 0:
            return mean_of_two(x[i], x[i + 1]) if W % 2 == 0 else x[i + 1]
    return x[e - 1]


def med_med(x, y, f, same_list):
    n = len(x)
    if len(y) != n or (f is not None and len(f) != n):
        raise Fail(DIM)
    if n < 3:
        raise Fail(MA)
    keep = [i for i in range(n) if f is None or rv.RealIsEqual(f[i], ZERO) != 1]
    if len(keep) < 3:
        raise Fail(MA)
    xs = [x[i] for i in keep]
    ys = [y[i] for i in keep]
    counts = None
    if f is not None:
        counts = [lv.freq_count(f[i]) for i in keep]
        if any(c is None for c in counts):
            raise Fail(MA)
    comp = ([] if same_list else [ys]) + ([counts] if counts is not None else [])
    lv.heap_sort(xs, comp)
    if same_list:
        ys = xs
    cnt = counts if counts is not None else [1] * len(xs)
    b1, b2 = boundaries(xs, cnt)
    bounds = [0, b1, b2, len(xs)]
    m = []
    for g in range(3):
        s, e = bounds[g], bounds[g + 1]
        mx = median_range(xs, counts, s, e)
        if same_list:
            my = mx
        else:
            gy, gc = list(ys[s:e]), (list(counts[s:e]) if counts is not None else None)
            lv.heap_sort(gy, [gc] if gc is not None else [])
            my = median_range(gy, gc, 0, e - s)
        if is_err(mx) or is_err(my):
            raise Fail(MA)
        m += [mx, my]
    raw = div(sub(m[5], m[1]), sub(m[4], m[0]))
    a = clean(f2d(raw))
    if is_err(a):
        raise Fail(MA)
    t1 = mul(raw, m[0])
    u = sub(m[1], t1)
    t2 = mul(raw, m[2])
    s = add(t2, u)
    s = add(s, s)
    s = add(s, m[3])
    s = div(s, num(3))
    b = clean(f2d(sub(s, t2)))
    if is_err(b):
        raise Fail(MA)
    return [a, b] + m


# ---------------------------------------------------------------- Householder

# The stored square root of 2: fifteen digits, rounded.
SQRT2 = cell("1.41421356237310")
P50, M50 = rv.scale_pow10(num(1), 50), rv.scale_pow10(num(1), -50)


def mat_get(c):
    return cv.add(c, ZERO)


def column_norm(col):
    if len(col) == 0:
        return ZERO
    if len(col) == 1:
        return rv.real_abs(mat_get(col[0]))
    big = mid = small = ZERO
    for c in col:
        a = rv.real_abs(mat_get(c))
        if rv.RealIsGreaterEqual(a, P50) == 1:
            t = mul(a, M50)
            big = add(big, mul(t, t))
        elif rv.RealIsGreater(a, M50) == 1:
            mid = add(mid, mul(a, a))
        elif rv.RealIsEqual(big, ZERO) == 1 and rv.RealIsEqual(a, ZERO) != 1:
            t = mul(a, P50)
            small = add(small, mul(t, t))
    if rv.RealIsEqual(big, ZERO) != 1:
        return mul(P50, rv.real_sqrt(add(big, mul(mul(mid, M50), M50))))
    if rv.RealIsEqual(mid, ZERO) != 1:
        return rv.real_sqrt(add(mid, mul(mul(small, M50), M50)))
    return mul(M50, rv.real_sqrt(small))


def reflect(X, k, n, get, put):
    """Reflection k (column k of X, rows k..n, 1-based) on a target column."""
    d = ZERO
    for i in range(k, n + 1):
        d = add(d, mul(mat_get(X[i - 1][k - 1]), get(i)))
    s = mul(num(-2), d)
    for i in range(k, n + 1):
        t = add(mul(s, mat_get(X[i - 1][k - 1])), get(i))
        if is_err(t):
            raise Fail(code_of(t))
        put(i, t)


def reflect_column(X, k, n, j):
    def get(i): return mat_get(X[i - 1][j - 1])
    def put(i, v): X[i - 1][j - 1] = v
    reflect(X, k, n, get, put)


def householder_qr(X, D, f, l):
    n = len(X)
    if l < 1 or l > n:
        raise Fail(DIM)
    for k in range(1, f):
        for j in range(f, l + 1):
            reflect_column(X, k, n, j)
    for k in range(f, l + 1):
        sigma = column_norm([X[i - 1][k - 1] for i in range(k, n + 1)])
        if is_err(sigma):
            raise Fail(code_of(sigma))
        d = mat_get(X[k - 1][k - 1])
        if rv.RealIsGreaterEqual(d, ZERO) == 1:
            head, D[k - 1] = add(d, sigma), rv.real_negate(sigma)
        else:
            head, D[k - 1] = sub(d, sigma), sigma
        X[k - 1][k - 1] = head
        w = mul(mul(SQRT2, rv.real_sqrt(sigma)),
                rv.real_sqrt(rv.real_abs(head)))
        w = div(num(1), w)
        if is_err(w):
            raise Fail(code_of(w))
        for i in range(k, n + 1):
            v = mul(mat_get(X[i - 1][k - 1]), w)
            if is_err(v):
                raise Fail(code_of(v))
            X[i - 1][k - 1] = v
        for j in range(k + 1, l + 1):
            reflect_column(X, k, n, j)


def householder_solve(X, D, Y, f, l):
    n = len(X)
    if l < 1 or l > n:
        raise Fail(DIM)
    vec = list(Y)

    def get(i): return vec[i - 1]
    def put(i, v): vec[i - 1] = v
    for k in range(f, l + 1):
        reflect(X, k, n, get, put)
    for t in range(l, 0, -1):
        c = div(vec[t - 1], D[t - 1])
        if is_err(c):
            raise Fail(code_of(c))
        vec[t - 1] = c
        for r in range(1, t):
            vec[r - 1] = sub(vec[r - 1], mul(mat_get(X[r - 1][t - 1]), c))
    W = vec[:l]
    rss = ZERO
    for i in range(l + 1, n + 1):
        rss = add(rss, mul(vec[i - 1], vec[i - 1]))
    if is_err(rss):
        raise Fail(code_of(rss))
    return W, rss


# ---------------------------------------------------------------- one variable and modes

# The frequency of a value merged into an equal one below it.
REMOVED = cell("-9.99999999999999E+99")


def equal_decimals(a, b):
    return rv.RealIsEqual(f2d(a), f2d(b)) == 1


def compute_modes(x, f):
    """(the modes' frequency, the modes ascending)."""
    n = len(x)
    values = list(x)
    freqs = list(f) if f is not None else [num(1)] * n
    if f is not None:
        total = ZERO
        for w in f:
            total = add(total, w)
        if is_err(total) or rv.RealIsEqual(total, ZERO) == 1:
            raise Fail(MA)
    lv.heap_sort(values, [freqs])
    for i in range(n - 1, 0, -1):
        if equal_decimals(values[i], values[i - 1]):
            freqs[i - 1] = add(freqs[i - 1], freqs[i])
            if is_err(freqs[i - 1]):
                raise Fail(MA)
            freqs[i] = REMOVED
    lv.heap_sort(freqs, [values], descending=True)
    m = 1
    while m < n and equal_decimals(freqs[m], freqs[0]):
        m += 1
    modes = values[:m]
    lv.heap_sort(modes, [])
    return freqs[0], modes


def one_var(x, f):
    """The twelve stored results and the modes of the one-variable calculation."""
    if f is not None and len(f) != len(x):
        raise Fail(DIM)
    a = lv.Arr([lv.real_value(c) for c in x])
    fa = lv.Arr([lv.real_value(c) for c in f]) if f is not None else None
    values = {}
    for selector in (2, 3, 4, 0, 1):
        r, code = qv.summary(selector, a, fa)
        if code in (BREAK, MEMORY):
            raise Fail(code)
        values[selector] = r[:12]
    six, _ = lv.sums_weighted(a, fa) if fa is not None else lv.sums(a)
    six = [v[:12] for v in six]
    if not is_err(six[0]) and rv.RealIsEqual(six[0], ZERO) == 1:
        raise Fail(MA)
    mode_f, modes = compute_modes(x, f)
    return six + [values[0], values[1], values[2], values[3], values[4], mode_f], modes


def sum_xy(x, y, f):
    """Σxy (Σxy·f) as the list sums form it: (x·y)·f added up with the
    cancelling addition, one noise cleaning at the end."""
    if len(x) != len(y) or (f is not None and len(f) != len(x)):
        return lv.err(DIM)
    if f is not None:
        total = lv.list_sum([lv.real_value(w) for w in f])
        if lv.is_err(total) or rv.RealIsEqual(total[:12], ZERO) == 1:
            return lv.err(MA)
    s = lv.real_value(ZERO)
    for i in range(len(x)):
        t = lv.vmul(lv.real_value(x[i]), lv.real_value(y[i]))
        if f is not None:
            t = lv.vmul(t, lv.real_value(f[i]))
        s = lv.vadd(s, t)
        if lv.is_err(s):
            return lv.err(MA)
    return lv.vclean(s)


def two_var(x, y, f):
    """The sixteen stored results of the two-variable calculation, in store order."""
    if not x or len(y) != len(x) or (f is not None and len(f) != len(x)):
        raise Fail(DIM)
    a = lv.Arr([lv.real_value(c) for c in x])
    b = lv.Arr([lv.real_value(c) for c in y])
    fa = lv.Arr([lv.real_value(c) for c in f]) if f is not None else None
    extremes = []
    for arr in (a, b):
        for selector in (0, 1):
            r, code = qv.summary(selector, arr, fa)
            if code in (BREAK, MEMORY):
                raise Fail(code)
            extremes.append(r[:12])
    sx, _ = lv.sums_weighted(a, fa) if fa is not None else lv.sums(a)
    sx = [v[:12] for v in sx]
    if not is_err(sx[0]) and rv.RealIsEqual(sx[0], ZERO) == 1:
        raise Fail(MA)
    sy, _ = lv.sums_weighted(b, fa) if fa is not None else lv.sums(b)
    sy = [v[:12] for v in sy]
    sxy = sum_xy(x, y, f)[:12]
    return sx + extremes[0:2] + [sxy] + sy[1:] + extremes[2:4]


# ---------------------------------------------------------------- independent checks

def rational_ls(columns, y, w=None):
    """Exact weighted least squares: the coefficients (one per column) and RSS."""
    k, n = len(columns), len(y)
    w = w or [F(1)] * n
    A = [[sum(w[i] * columns[r][i] * columns[c][i] for i in range(n)) for c in range(k)] for r in range(k)]
    b = [sum(w[i] * columns[r][i] * y[i] for i in range(n)) for r in range(k)]
    for c in range(k):
        p = next(r for r in range(c, k) if A[r][c] != 0)
        A[c], A[p], b[c], b[p] = A[p], A[c], b[p], b[c]
        for r in range(k):
            if r != c and A[r][c] != 0:
                q = A[r][c] / A[c][c]
                A[r] = [A[r][j] - q * A[c][j] for j in range(k)]
                b[r] -= q * b[c]
    coef = [b[r] / A[r][r] for r in range(k)]
    rss = sum(w[i] * (y[i] - sum(coef[c] * columns[c][i] for c in range(k))) ** 2 for i in range(n))
    return coef, rss


def digits15(v):
    return "%.14e" % float(v) if v != 0 else "0"


def close(cellv, exact, digits):
    v = value_of(f2d(cellv))
    if exact == 0:
        return abs(v) < F(1, 10 ** 10)
    return abs((v - exact) / exact) < F(1, 10 ** digits)


def check_linear_exact(x, y, f, res):
    xs, ys = [value_of(c) for c in x], [value_of(c) for c in y]
    ws = [value_of(c) for c in f] if f else None
    (b, a), _ = rational_ls([[F(1)] * len(xs), xs], ys, ws)
    check(close(res[0], a, 12) and close(res[1], b, 12), "linear a, b against fractions")
    n = len(xs)
    w = ws or [F(1)] * n
    N = sum(w)
    mx, my = sum(wi * xi for wi, xi in zip(w, xs)) / N, sum(wi * yi for wi, yi in zip(w, ys)) / N
    sxy = sum(wi * (xi - mx) * (yi - my) for wi, xi, yi in zip(w, xs, ys))
    sxx = sum(wi * (xi - mx) ** 2 for wi, xi in zip(w, xs))
    syy = sum(wi * (yi - my) ** 2 for wi, yi in zip(w, ys))
    check(close(res[6], sxy * sxy / (sxx * syy), 12), "linear r² against fractions")


def check_linear_stdlib(x, y, res):
    xs, ys = [float(value_of(c)) for c in x], [float(value_of(c)) for c in y]
    slope, intercept = statistics.linear_regression(xs, ys)
    r = statistics.correlation(xs, ys)
    for got, want in ((res[0], slope), (res[1], intercept), (res[5], r)):
        g = float(value_of(got))
        check(abs(g - want) <= 1e-12 * max(1.0, abs(want)), "linear fit against statistics")


def check_poly_exact(x, y, f, p, res):
    xs, ys = [value_of(c) for c in x], [value_of(c) for c in y]
    ws = [value_of(c) for c in f] if f else None
    coef, _ = rational_ls([[xi ** (p - j) for xi in xs] for j in range(p + 1)], ys, ws)
    # The normal equations of the higher orders lose digits with their
    # condition: on small integers orders 2, 3 and 4 keep 11, 10 and 8 digits.
    digits = {2: 11, 3: 10, 4: 8}[p]
    for j in range(p + 1):
        check(close(res[j], coef[j], digits), "polynomial coefficient %d against fractions" % j)


def direct_med_med(xs, ys):
    pts = sorted(zip(xs, ys))
    n = len(pts)
    outer = n // 3 + (1 if n % 3 == 2 else 0)
    groups = [pts[:outer], pts[outer:n - outer], pts[n - outer:]]
    med = [(statistics.median([p[0] for p in g]), statistics.median([p[1] for p in g])) for g in groups]
    a = (med[2][1] - med[0][1]) / (med[2][0] - med[0][0])
    b = (2 * (med[0][1] - a * med[0][0]) + (med[1][1] - a * med[1][0])) / 3
    return a, b, med


def check_med_med(x, y, res):
    a, b, med = direct_med_med([value_of(c) for c in x], [value_of(c) for c in y])
    check(close(res[0], a, 13) and close(res[1], b, 10), "Med-Med line against statistics.median")
    for g in range(3):
        check(value_of(f2d(res[2 + 2 * g])) == med[g][0] and value_of(f2d(res[3 + 2 * g])) == med[g][1],
              "Med-Med summary point")


def check_householder(X, Y, W, rss):
    cols = [[value_of(X[i][j]) for i in range(len(X))] for j in range(len(X[0]))]
    coef, r = rational_ls(cols, [value_of(c) for c in Y])
    for j, c in enumerate(coef):
        check(close(W[j], c, 10), "Householder coefficient against fractions")
    check(close(rss, r, 9) if r != 0 else abs(value_of(f2d(rss))) < F(1, 10 ** 9), "Householder RSS")


# ---------------------------------------------------------------- output

def hx(c):
    return c[:12].hex().upper()


def cells_token(cells):
    return ",".join(hx(c) for c in cells) if cells else "-"


def run(fn):
    try:
        return fn(), None
    except Fail as e:
        return None, e.code


def emit_fit(kind, x, y, f, res, code):
    tail = "E:%d" % code if code is not None else cells_token(res)
    print("fit %s %s %s %s -> %s" % (kind, cells_token(x), cells_token(y), cells_token(f), tail))


def fit(kind, x, y, f=None, same=False):
    if kind == "lin":
        res, code = run(lambda: linear_fit(x, y, f))
    elif kind.startswith("poly"):
        res, code = run(lambda: polynomial(x, y, f, int(kind[4])))
    elif kind == "medmed":
        res, code = run(lambda: med_med(x, y, f, same))
    else:
        res, code = run(lambda: transformed(kind, x, y, f))
    emit_fit(kind if not same else "medmedsame", x, y, f, res, code)
    return res, code


def cells(texts):
    return [cell(t) for t in texts]


def rand_int_list(n, lo=-50, hi=50):
    return cells([str(R.randint(lo, hi)) for _ in range(n)])


def rand_dec(digits=6):
    m = R.randint(1, 10 ** digits - 1) * R.choice((1, -1))
    return cell("%dE%d" % (m, R.randint(-4, 2)))


def gen_fits():
    fixed = [
        ("lin", ["1", "2", "3"], ["2", "4", "6"], None),
        ("lin", ["1", "3"], ["5", "2"], None),
        ("lin", ["1", "2", "3"], ["4", "4", "4"], None),
        ("lin", ["2", "2", "2"], ["1", "2", "3"], None),
        ("lin", ["1", "2", "3", "4"], ["1", "3", "2", "5"], ["0.5", "0.5", "0.5", "0.5"]),
        # A negative weight lets r² pass 1: 1.00000000037 is kept, 1.00000000048 passes the bound.
        ("lin", ["0", "1", "2", "3"], ["0", "1", "2", "3.000007"], ["1", "1", "1", "-0.5"]),
        ("lin", ["0", "1", "2", "3"], ["0", "1", "2", "3.000008"], ["1", "1", "1", "-0.5"]),
        ("lin", ["0", "1", "2", "3"], ["0", "1", "2", "3.000011"], ["1", "1", "1", "-0.5"]),
        ("poly2", ["0", "1", "2", "3"], ["1", "2", "5", "10"], None),
        ("poly2", ["5", "5", "5"], ["1", "2", "3"], None),
        ("poly3", ["1", "2", "3"], ["1", "2", "3"], None),
        ("log", ["0", "1", "2"], ["1", "2", "3"], None),
        ("exp", ["1", "2", "3"], ["1", "-2", "3"], None),
        ("pow", ["1", "2", "4"], ["4", "16", "64"], None),
        ("medmed", [str(i) for i in range(1, 10)], [str(2 * i + 1) for i in range(1, 10)], None),
        ("medmed", ["1", "2", "3", "3", "4", "5", "6", "7", "8"], ["5", "3", "8", "1", "9", "2", "7", "4", "6"], None),
        ("medmed", ["1", "1", "1", "1", "2", "3"], ["1", "2", "3", "4", "5", "6"], None),
        ("medmed", ["1", "2", "3", "4"], ["1", "9", "3", "4"], ["2", "0", "1", "3"]),
        ("medmed", ["1", "2", "3"], ["1", "2", "3"], ["1.5", "1", "1"]),
        ("medmed", ["1", "2", "3"], ["1", "2", "3"], ["-1", "1", "1"]),
    ]
    for kind, x, y, f in fixed:
        fit(kind, cells(x), cells(y), cells(f) if f else None)
    same = cells(["3", "1", "4", "1", "5", "9", "2", "6"])
    res, code = fit("medmed", same, same, None, True)
    check(code is None and value_of(res[0]) == 1 and value_of(res[1]) == 0, "Med-Med of one list")

    # Cubic and quartic fits of x far from 0 against its spread, which the
    # shift by the rounded mean keeps to 12 digits and more.
    tens = [str(i) for i in range(10, 22)]
    residues = [str(i * 7919 % 23) for i in range(10, 22)]

    def cubic(u):
        return F(u ** 3, 1000) - F(u * u, 2) + 3 * u + 7

    def quartic(u):
        return F(u ** 4, 4) - u ** 3 + F(u * u, 2) + 2 * u - F("19.94268999")

    far = [
        (3, [str(1990 + u) for u in range(11)], [cubic(u) for u in range(11)]),
        (4, [str(2000 + u) for u in range(1, 11)], [quartic(u) for u in range(1, 11)]),
        (3, tens, residues),
        (4, tens, residues),
    ]
    for p, x, y in far:
        xs, ys = cells(x), cells(["%.15g" % float(F(t)) for t in y])
        res, code = fit("poly%d" % p, xs, ys, None)
        check(code is None, "far fit")
        xv, yv = [value_of(c) for c in xs], [value_of(c) for c in ys]
        coef, _ = rational_ls([[xi ** (p - j) for xi in xv] for j in range(p + 1)], yv)
        for j in range(p + 1):
            check(close(res[j], coef[j], 12), "far polynomial coefficient %d against fractions" % j)

    for _ in range(40):  # integer data: exact references
        n = R.randint(2, 12)
        x, y = rand_int_list(n), rand_int_list(n)
        f = cells([str(R.randint(1, 4)) for _ in range(n)]) if R.random() < 0.4 else None
        res, code = fit("lin", x, y, f)
        if code is None:
            check_linear_exact(x, y, f, res)
        for p in range(2, 5):
            if n > p + 1 and len({bytes(c) for c in x}) > p:
                xs = rand_int_list(n, -6, 6)
                if len({bytes(c) for c in xs}) > p:
                    res, code = fit("poly%d" % p, xs, y, f)
                    if code is None:
                        check_poly_exact(xs, y, f, p, res)
    for _ in range(30):  # decimal data against statistics
        n = R.randint(3, 15)
        x, y = [rand_dec() for _ in range(n)], [rand_dec() for _ in range(n)]
        res, code = fit("lin", x, y)
        if code is None:
            check_linear_stdlib(x, y, res)
        fit("poly%d" % R.randint(1, 4), x, y)
    for _ in range(24):  # transformed fits on positive data
        n = R.randint(2, 9)
        x = cells([str(R.randint(1, 400) / 8) for _ in range(n)])
        y = cells([str(R.randint(1, 900) / 4) for _ in range(n)])
        f = cells([str(R.randint(1, 3)) for _ in range(n)]) if R.random() < 0.3 else None
        fit(R.choice(("log", "exp", "pow")), x, y, f)
    for _ in range(30):  # Med-Med: tie-free data against the direct rule, then ties and counts
        n = R.randint(3, 20)
        xs = R.sample(range(-60, 60), n)
        x, y = cells([str(v) for v in xs]), rand_int_list(n)
        res, code = fit("medmed", x, y)
        check(code is None, "tie-free Med-Med fits")
        check_med_med(x, y, res)
        x = rand_int_list(n, 0, 6)
        f = cells([str(R.randint(0, 3)) for _ in range(n)]) if R.random() < 0.5 else None
        fit("medmed", x, y, f)


def hh_case(rows, cols, split, X, Y):
    Xc = [list(r) for r in X]
    D = [ZERO] * cols

    def go():
        if split:
            householder_qr(Xc, D, 1, split)
            householder_qr(Xc, D, split + 1, cols)
        else:
            householder_qr(Xc, D, 1, cols)
        return householder_solve(Xc, D, Y, 1, cols)
    out, code = run(go)
    head = "hh %d %d %d %s %s" % (rows, cols, split, cells_token([c for r in X for c in r]), cells_token(Y))
    if code is not None:
        print(head + " -> E:%d" % code)
        return None
    W, rss = out
    print(head + " -> %s %s %s" % (cells_token(D), cells_token(W), hx(rss)))
    return W, rss


def gen_one_var():
    def emit(x, f):
        res, code = run(lambda: one_var(x, f))
        tail = "E:%d" % code if code is not None else cells_token(res[0]) + " " + cells_token(res[1])
        print("onevar %s %s -> %s" % (cells_token(x), cells_token(f), tail))
        return res
    fixed = [(["1", "2", "2", "3", "3"], None), (["5"], None), (["1", "2"], ["0", "0"]), (["1", "2"], ["0", "1"]),
             (["1a2", "0.5", "3"], None), (["4", "1", "3", "1", "6", "2"], ["1", "2", "1", "1", "2", "1"]),
             (["2", "7", "1"], ["0.5", "1.5", "-1"]), (["3", "1", "2"], ["-1", "-3", "-1"])]
    for x, f in fixed:
        emit(cells(x), cells(f) if f else None)
    for _ in range(40):
        n = R.randint(1, 30)
        x = rand_int_list(n, -6, 6) if R.random() < 0.5 else [rand_dec(4) for _ in range(n)]
        f = cells([str(R.randint(0, 4)) for _ in range(n)]) if R.random() < 0.5 else None
        res = emit(x, f)
        if res is not None:
            xs = [value_of(c) for c in x]
            ws = [value_of(c) for c in f] if f else [F(1)] * n
            counts = {}
            for v, w in zip(xs, ws):
                counts[v] = counts.get(v, 0) + w
            top = max(counts.values())
            check(value_of(res[0][11]) == top, "mode frequency against a count")
            check(sorted(v for v, c in counts.items() if c == top) == [value_of(c) for c in res[1]],
                  "modes against a count")
            check(value_of(res[0][2]) == sum(v * w for v, w in zip(xs, ws)), "the sum against fractions")


def gen_two_var():
    # A generator of its own, so that the other vectors keep their data.
    global R
    saved, R = R, random.Random(2126)
    try:
        gen_two_var_cases()
    finally:
        R = saved


def gen_two_var_cases():
    def emit(x, y, f):
        res, code = run(lambda: two_var(x, y, f))
        tail = "E:%d" % code if code is not None else cells_token(res)
        print("twovar %s %s %s -> %s" % (cells_token(x), cells_token(y), cells_token(f), tail))
        return res
    fixed = [(["1", "2", "3"], ["2", "4", "6"], None), (["1", "2", "3"], ["2", "4"], None),
             (["1", "2"], ["3", "4"], ["1", "2", "3"]), (["5"], ["7"], None), (["1", "2"], ["5", "6"], ["0", "0"]),
             (["1", "2"], ["5", "6"], ["0", "1"]), (["1a2", "0.25", "3"], ["1a3", "6", "-2"], None),
             (["2", "7", "1"], ["3", "-1", "4"], ["0.5", "1.5", "-1"]), (["3", "1"], ["1", "2"], ["-1", "-3"]),
             (["1E99", "9E99"], ["9E99", "1E99"], None), (["1E-99", "3"], ["1E-99", "2"], None),
             (["0.1", "0.2", "0.3"], ["0.3", "0.2", "0.1"], ["1", "1", "1"])]
    for x, y, f in fixed:
        emit(cells(x), cells(y), cells(f) if f else None)
    for _ in range(40):
        n = R.randint(1, 30)
        if R.random() < 0.5:
            x, y = rand_int_list(n, -20, 20), rand_int_list(n, -20, 20)
        else:
            x, y = [rand_dec(6) for _ in range(n)], [rand_dec(6) for _ in range(n)]
        f = cells([str(R.randint(0, 4)) for _ in range(n)]) if R.random() < 0.5 else None
        res = emit(x, y, f)
        if res is not None:
            xs, ys = [value_of(c) for c in x], [value_of(c) for c in y]
            ws = [value_of(c) for c in f] if f else [F(1)] * n
            # Against exact fractions, to 12 digits of the sum of the terms' sizes.
            terms = [a * b * w for a, b, w in zip(xs, ys, ws)]
            check(abs(value_of(f2d(res[8])) - sum(terms)) <= sum(abs(t) for t in terms) / 10 ** 12,
                  "Σxy against fractions")
            terms = [b * w for b, w in zip(ys, ws)]
            check(abs(value_of(f2d(res[10])) - sum(terms)) <= sum(abs(t) for t in terms) / 10 ** 12,
                  "Σy against fractions")
            check(value_of(res[0]) == sum(ws), "n against the frequencies")
            check(value_of(res[6]) == min(xs) and value_of(res[7]) == max(xs), "minX and maxX")
            check(value_of(res[14]) == min(ys) and value_of(res[15]) == max(ys), "minY and maxY")
            if sum(ws) != 0:
                mx = sum(a * w for a, w in zip(xs, ws)) / sum(ws)
                check(close(res[1], mx, 12) if mx != 0 else abs(value_of(f2d(res[1]))) < F(1, 10 ** 12),
                      "x̄ against fractions")


def gen_householder():
    for col in (["3", "4"], ["3E60", "4E60"], ["3E-60", "4E-60"], ["-7"], ["3E60", "4E-60"], ["0", "0"],
                ["1E-50", "2E50", "1"], ["1.5", "-2.25", "7E-3", "1E51"]):
        print("norm %s -> %s" % (cells_token(cells(col)), hx(column_norm(cells(col)))))
    for _ in range(12):
        col = [rand_dec(8) for _ in range(R.randint(2, 9))]
        print("norm %s -> %s" % (cells_token(col), hx(column_norm(col))))
    ones = [[num(1)] for _ in range(4)]
    W, rss = hh_case(4, 1, 0, ones, cells(["1", "2", "3", "4"]))
    # The reflections round in the last digits: 2.5 and 5 to twelve digits.
    check(close(W[0], F(5, 2), 12) and close(rss, F(5), 12), "a column of ones")
    hh_case(3, 2, 0, [[num(1), ZERO], [num(1), ZERO], [num(1), ZERO]], cells(["1", "2", "3"]))
    for _ in range(16):
        cols = R.randint(1, 4)
        rows = R.randint(cols, cols + 5)
        X = [[num(1)] + rand_int_list(cols - 1, -9, 9) for _ in range(rows)]
        Y = rand_int_list(rows, -20, 20)
        got = hh_case(rows, cols, R.randint(0, cols - 1), X, Y)
        if got is not None:
            check_householder(X, Y, *got)


def main():
    print("# Fit, Med-Med and Householder vectors: written by gen_fit_vectors.py (reference model).")
    gen_fits()
    gen_one_var()
    gen_two_var()
    gen_householder()


if __name__ == "__main__":
    main()
