#!/usr/bin/env python3
"""Generator of sin_logistic_vectors.txt: the sinusoidal and logistic fits of
sin_logistic_model.py on fixed and random data.

While generating it checks the model against independent references:
noise-free data made from known parameters (a·sin(bx + c) + d on equally and
unequally spaced x, c / (1 + a·e^(-bx))) are recovered to 5 significant
digits, and on noisy data the result agrees to 4 digits with a float
least-squares fit written here in plain Python (Gauss-Newton from the same
start, on the same model).

Lines (cells are 24 hex digits of a 12-byte cell, lists comma-separated;
results compare bytes 0-8 of each cell):

    sin X Y -> A,B,C,D | E:code        SinRegression (x and y as given)
    logistic X Y -> A,B,C,0,0,0,0 | E:code

Run:  python3 gen_sin_logistic_vectors.py > sin_logistic_vectors.txt
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sin_logistic_model as m  # noqa: E402

R = random.Random(20261220)
rv = m.rv


def hx(c):
    return c[:12].hex().upper()


def token(cells):
    return ",".join(hx(c) for c in cells) if cells else "-"


def cells(texts):
    return [m.cell(t) for t in texts]


def fl(c):
    return float(rv.real_value(c))


def check(cond, what):
    if not cond:
        raise AssertionError(what)


def run(fn, x, y):
    try:
        return fn(x, y), None
    except m.Fail as e:
        return None, e.code


def emit(kind, x, y):
    fn = m.sin_regression if kind == "sin" else m.logistic_regression
    res, code = run(fn, x, y)
    tail = "E:%d" % code if code is not None else token(res)
    print("%s %s %s -> %s" % (kind, token(x), token(y), tail))
    return res, code


def digits(got, want, n):
    return abs(got - want) <= 10 ** -n * max(abs(want), 1e-300) * 5


def wrap_phase(c):
    while c > math.pi:
        c -= 2 * math.pi
    while c <= -math.pi:
        c += 2 * math.pi
    return c


# ---------------------------------------------------------------- float references

def solve3(A, b):
    n = len(b)
    M = [row[:] + [b[i]] for i, row in enumerate(A)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(M[r][c]))
        M[c], M[p] = M[p], M[c]
        for r in range(c + 1, n):
            q = M[r][c] / M[c][c]
            M[r] = [M[r][j] - q * M[c][j] for j in range(n + 1)]
    out = [0.0] * n
    for r in range(n - 1, -1, -1):
        out[r] = (M[r][n] - sum(M[r][j] * out[j] for j in range(r + 1, n))) / M[r][r]
    return out


def gauss_newton(model, jac, params, xs, ys, rounds=60):
    p = list(params)
    for _ in range(rounds):
        J = [jac(p, x) for x in xs]
        r = [y - model(p, x) for x, y in zip(xs, ys)]
        k = len(p)
        A = [[sum(row[i] * row[j] for row in J) for j in range(k)] for i in range(k)]
        b = [sum(row[i] * ri for row, ri in zip(J, r)) for i in range(k)]
        step = solve3(A, b)
        base = sum(v * v for v in r)
        lam = 1.0
        while lam > 1e-6:
            q = [pi + lam * si for pi, si in zip(p, step)]
            if sum((y - model(q, x)) ** 2 for x, y in zip(xs, ys)) <= base:
                p = q
                break
            lam /= 2
        else:
            break
    return p


def sin_model(p, x):
    a, b, c, d = p
    return a * math.sin(b * x + c) + d


def sin_jac(p, x):
    a, b, c, d = p
    s, co = math.sin(b * x + c), math.cos(b * x + c)
    return [s, a * x * co, a * co, 1.0]


def logistic_model(p, x):
    a, b, c = p
    return c / (1 + a * math.exp(-b * x))


def logistic_jac(p, x):
    a, b, c = p
    e = math.exp(-b * x)
    den = 1 + a * e
    return [-c * e / den ** 2, c * a * x * e / den ** 2, 1 / den]


def check_sin_against_floats(x, y, res):
    xs, ys = [fl(v) for v in x], [fl(v) for v in y]
    got = [fl(v) for v in res]
    ref = gauss_newton(sin_model, sin_jac, got, xs, ys)
    if ref[0] < 0:
        ref = [-ref[0], ref[1], ref[2] + math.pi, ref[3]]
    ref[2] = wrap_phase(ref[2])
    # Compared in the fitted curve and in a, b, d: the phase moves with b·x.
    for i in (0, 1, 3):
        check(digits(got[i], ref[i], 4) or abs(got[i] - ref[i]) < 1e-9, "sin parameter %d against floats: %r %r" % (i, got, ref))
    for xv in xs:
        check(abs(sin_model(got, xv) - sin_model(ref, xv)) <= 1e-4 * (abs(ref[0]) + abs(ref[3]) + 1e-9),
              "sin curve against floats")


def check_logistic_against_floats(x, y, res):
    xs, ys = [fl(v) for v in x], [fl(v) for v in y]
    got = [fl(v) for v in res[:3]]
    ref = gauss_newton(logistic_model, logistic_jac, got, xs, ys)
    for i in range(3):
        check(digits(got[i], ref[i], 4), "logistic parameter %d against floats: %r %r" % (i, got, ref))


# ---------------------------------------------------------------- cases

def sin_data(a, b, c, d, xs, noise=0.0):
    return ["%.6g" % v for v in xs], ["%.10g" % (a * math.sin(b * v + c) + d + R.gauss(0, noise)) for v in xs]


def logistic_data(a, b, c, xs, noise=0.0):
    return ["%.6g" % v for v in xs], ["%.10g" % (c / (1 + a * math.exp(-b * v)) + R.gauss(0, noise)) for v in xs]


def gen_sin():
    fixed = [
        (["1", "2", "2", "3"], ["1", "2", "3", "4"]),        # three distinct x
        (["1", "2", "3", "4", "5"], ["7", "7", "7", "7", "7"]),  # constant y: no search
        (["1", "2", "3"], ["1", "2", "3"]),                  # too few points
        (["1", "2", "3", "4"], ["1", "2", "3"]),             # lengths differ
        (["1", "2", "3", "4"], ["0", "0", "0", "0"]),        # P = Q = 0
        (["4", "1", "3", "2", "6", "5"], ["2", "-1", "0.5", "3", "1", "-2"]),
    ]
    for x, y in fixed:
        emit("sin", cells(x), cells(y))
    # x = 1..12 equally spaced (rotation) and with one x moved off the spacing.
    x, y = sin_data(3, 0.5, 0.25, 10, range(1, 13))
    emit("sin", cells(x), cells(y))
    x2 = list(x)
    x2[6] = "7.0000000001"
    emit("sin", cells(x2), cells(y))
    # Noise-free data recovered to 5 digits.
    for a, b, c, d, xs in [(2, 1.3, 0.4, -1, [0.5 * k for k in range(20)]),
                           (5, 0.3, -2, 4, [1, 2.5, 3, 4.75, 6, 8, 9.5, 11, 13, 14, 16.25, 18]),
                           (1.5, 2, 1, 0, [0.2 * k for k in range(30)]),
                           (0.75, 0.9, 2.5, 3, [k * 0.7 + 0.1 * (k % 3) for k in range(16)])]:
        x, y = sin_data(a, b, c, d, xs)
        res, code = emit("sin", cells(x), cells(y))
        check(code is None, "noise-free sin fits")
        got = [fl(v) for v in res]
        check(digits(got[0], a, 5) and digits(got[1], b, 5) and digits(got[3], d, 5) if d else abs(got[3]) < 1e-5,
              "sin a, b, d recovered: %r" % got)
        check(abs(wrap_phase(got[2] - c)) < 1e-4, "sin c recovered")
    # Noisy data against the float least squares.
    for _ in range(10):
        # Two to three periods, so that the minimum is well defined.
        n = R.randint(16, 30)
        b = R.uniform(0.3, 1.5)
        step = R.uniform(2, 3) * 2 * math.pi / (n * b)
        xs = [k * step + (R.uniform(0, 0.1) if R.random() < 0.5 else 0) for k in range(n)]
        x, y = sin_data(R.uniform(1, 5), b, R.uniform(-3, 3), R.uniform(-5, 5), xs, 0.05)
        res, code = emit("sin", cells(x), cells(y))
        if code is None:
            check_sin_against_floats(cells(x), cells(y), res)
    for _ in range(8):  # random data, whatever their outcome
        n = R.randint(4, 14)
        x = ["%d" % R.randint(-20, 20) for _ in range(n)]
        y = ["%.2f" % R.uniform(-10, 10) for _ in range(n)]
        emit("sin", cells(x), cells(y))


def gen_logistic():
    fixed = [
        (["1", "1", "2"], ["1", "2", "3"]),     # two runs
        (["1", "2", "1"], ["1", "2", "1.5"]),   # three runs: goes on
        (["1", "2"], ["1", "2"]),               # too few points
        (["1", "2", "3"], ["1", "2"]),          # lengths differ
        (["1", "2", "3", "4", "5"], ["1", "3", "5", "6", "6.5"]),
        (["1", "2", "3", "4"], ["5", "5", "5", "5"]),
        (["0", "1", "2", "3", "4", "5"], ["-1", "-2.6", "-5.8", "-9.1", "-11", "-11.7"]),  # c < 0
        (["-300", "0", "300"], ["1", "2", "3"]),  # e^(-bx) out of range
    ]
    for x, y in fixed:
        emit("logistic", cells(x), cells(y))
    for a, b, c, xs in [(9, 0.8, 12, list(range(0, 12))), (30, 1.1, 5, [0.5 * k for k in range(14)]),
                        (4, 0.35, 100, [1, 2, 4, 5, 7, 8, 10, 13, 15, 16, 19]),
                        (2, 0.5, -7, list(range(-3, 9)))]:
        x, y = logistic_data(a, b, c, xs)
        res, code = emit("logistic", cells(x), cells(y))
        check(code is None, "noise-free logistic fits")
        got = [fl(v) for v in res[:3]]
        check(digits(got[0], a, 5) and digits(got[1], b, 5) and digits(got[2], c, 5),
              "logistic recovered: %r" % got)
    checked = 0
    for _ in range(10):
        n = R.randint(8, 24)
        a, b, c = R.uniform(2, 40), R.uniform(0.6, 1.2), R.uniform(5, 50)
        # Spread over the rise: where the data leave a gap the Hessian of the
        # start can be indefinite and the iteration stop short of the minimum.
        xs = [k * 12 / n + R.uniform(0, 0.3) for k in range(n)]
        x, y = logistic_data(a, b, c, xs, 0.01 * c)
        res, code = emit("logistic", cells(x), cells(y))
        if code is None and m.LAST_STOP[0] == "tolerance":
            check_logistic_against_floats(cells(x), cells(y), res)
            checked += 1
    check(checked >= 6, "enough converged logistic fits checked against floats")
    # Data with a gap before the rise: the start lies where S curves down
    # along its gradient (gᵀHg < 0); the steepest-descent step still goes
    # downhill and the fit ends far below the start's sum of squares.
    x = ["0.204709", "0.453907", "0.757701", "7.65546", "8.18296", "8.23266", "9.58079", "10.7919"]
    y = ["1.055487947", "1.552969254", "1.416262559", "21.75176564", "23.30163518", "23.82363743", "26.71008897",
         "28.42725245"]
    res, code = emit("logistic", cells(x), cells(y))
    check(code is None, "gap data fit")
    xs, ys = [float(v) for v in x], [float(v) for v in y]
    a, b, c = [fl(v) for v in res[:3]]
    s = sum((logistic_model([a, b, c], xv) - yv) ** 2 for xv, yv in zip(xs, ys))
    check(s < 1.0, "gap data: the fit leaves the start (S about 22): %r" % s)
    for _ in range(6):
        n = R.randint(3, 10)
        x = ["%d" % R.randint(0, 12) for _ in range(n)]
        y = ["%.1f" % R.uniform(0.5, 20) for _ in range(n)]
        emit("logistic", cells(x), cells(y))


def main():
    print("# Sinusoidal and logistic fit vectors: written by gen_sin_logistic_vectors.py (reference model).")
    gen_sin()
    gen_logistic()
    sys.stderr.write("g evaluations %d, logistic iterations %d, trials %d\n"
                     % (m.COUNTS["g"], m.COUNTS["iterations"], m.COUNTS["trials"]))


if __name__ == "__main__":
    main()
