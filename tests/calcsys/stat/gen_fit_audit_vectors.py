#!/usr/bin/env python3
"""Linear fits and the fits through them (ExpReg, PwrReg, LnReg) drawn over the whole number range,
against exact fractions and mpmath's logarithms at 60 digits, and generator of fit_audit_vectors.txt.

Each case draws x and y at scales of their own, log-uniform so that every cell lies in
1E-99 .. 9.99999999999999E99 (some at its exact ends), in one of these shapes:

    line     y = m x + c rounded to 15 digits (so it lies off the line by y's rounding alone)
    exact    y = m x + c of few digits, exactly on the line
    noisy    y = m x + c with relative noise of 1E-14 .. 1E-2
    cluster  x within 1E-12 .. 1E-4 of one value (their differences carry the fit)
    free     y unrelated to x

with whole frequencies of 1 to 99 in some. The fits through the linear fit take the data of their
model (y = a e^(b x), y = a x^b, y = a + b ln x) with relative noise, x and y positive where the
model takes their logarithms. The reference is the least-squares line of the cells as typed (of
their logarithms at 60 digits where the model takes them) in exact fractions: the two coefficients
(a = e^intercept for ExpReg and PwrReg), r and r^2.

Lines (lists comma-separated, "-" for no frequencies):

    KIND X Y F -> A B R R2 @ OUTCOME    KIND lin (A the slope, B the intercept), exp, pwr or ln;
                                        each to 20 digits, 0 below 1E-99
    KIND X Y F -> beyond @ OUTCOME      a coefficient above 9.99999999999999E99

The replay (FitAuditVectorTest.cpp) lists each line's outcome: shown, error or wrong (a fault still
open); tests/calcsys/numbers/linalg/mark_linalg_audit_outcomes.py writes the marks.

Run:  python3 gen_fit_audit_vectors.py > fit_audit_vectors.txt
"""

import random
from fractions import Fraction as F

from mpmath import e as E, exp, log, mp, mpf, sqrt

from range_cells import BOTTOM, TOP, text15

mp.dps = 60
SEED = 20261221
CASES = 500


def cell(rng, exponent):
    whole = int(exponent // 1)
    digits = "%.14f" % (10 ** (exponent - whole))
    if digits.startswith("10"):
        digits, whole = "1.00000000000000", whole + 1
    return "%sE%d" % (digits, whole)


def signed(rng, text):
    return ("-" if rng.random() < 0.5 else "") + text


def cells(rng, n, top, spread, positive=False):
    out = [cell(rng, rng.uniform(top - spread, top)) for _ in range(n)]
    return out if positive else [signed(rng, t) for t in out]


def scale_top(rng, spread):
    end = rng.choice([-1, 1] + [0] * 6)
    if end == -1:
        return -99 + spread
    if end == 1:
        return 100 - 1e-15
    return rng.uniform(-99 + spread, 100 - 1e-15)


def in_range(t):
    v = abs(F(t))
    return v == 0 or BOTTOM <= v <= TOP


def fifteen(v):
    if v == 0:
        return "0"
    return text15(v)


def exact_of(v):
    """An mpf as an exact fraction."""
    sign, m, e, _ = mpf(v)._mpf_
    q = F(int(m)) * (F(2) ** e if e >= 0 else F(1, 2 ** -e))
    return -q if sign else q


def text(v):
    return mp.nstr(v, 20, min_fixed=1, max_fixed=0, strip_zeros=False)


def value(q):
    return mpf(q.numerator) / q.denominator


def line_fit(X, Y, W):
    sw = sum(W)
    sx, sy = sum(w * x for w, x in zip(W, X)), sum(w * y for w, y in zip(W, Y))
    sxx = sum(w * x * x for w, x in zip(W, X))
    sxy = sum(w * x * y for w, x, y in zip(W, X, Y))
    syy = sum(w * y * y for w, y in zip(W, Y))
    q, p, r = sw * sxx - sx * sx, sw * sxy - sx * sy, sw * syy - sy * sy
    if q == 0 or r == 0:
        return None
    slope, intercept = p / q, (sxx * sy - sx * sxy) / q
    r2 = p * p / (q * r)
    return slope, intercept, r2, p > 0


def shown(v):
    return "0" if abs(v) < mpf("1E-99") else text(v)


def reference(kind, xs, ys, ws):
    W = [F(v) for v in ws] if ws else [F(1)] * len(xs)
    if kind in ("pwr", "ln"):
        X = [exact_of(log(mpf(v))) for v in xs]
    else:
        X = [F(v) for v in xs]
    Y = [exact_of(log(mpf(v))) for v in ys] if kind in ("exp", "pwr") else [F(v) for v in ys]
    fit = line_fit(X, Y, W)
    if fit is None:
        return None
    slope, intercept, r2, positive = fit
    rr = sqrt(value(r2)) * (1 if positive else -1)
    if kind == "lin":
        a, b = value(slope), value(intercept)
    elif kind == "ln":
        a, b = value(intercept), value(slope)
    else:
        a, b = exp(value(intercept)), value(slope)
    if abs(a) > value(TOP) or abs(b) > value(TOP):
        return ["beyond"]
    return [shown(a), shown(b), shown(rr), shown(value(r2))]


def draw_linear(rng, n):
    shape = rng.choice(["line", "exact", "noisy", "cluster", "free"])
    spread_x = rng.uniform(0, 4)
    top_x = scale_top(rng, spread_x)
    if shape == "cluster":
        center = F(cell(rng, top_x))
        width = F(10) ** rng.randint(-12, -4)
        xs = [fifteen(center * (1 + width * F(rng.randint(-10 ** 6, 10 ** 6), 10 ** 6))) for _ in range(n)]
    elif shape == "exact":
        xs = [signed(rng, "%d.%02dE%d" % (rng.randint(1, 9), rng.randint(0, 99), int(top_x) - rng.randint(0, 3)))
              for _ in range(n)]
    else:
        xs = cells(rng, n, top_x, spread_x)
    if None in xs:
        return shape, xs, []
    if shape == "free":
        spread_y = rng.uniform(0, 4)
        return shape, xs, cells(rng, n, scale_top(rng, spread_y), spread_y)
    if shape == "exact":
        m = F("%d.%dE%d" % (rng.randint(1, 9), rng.randint(0, 9), rng.randint(-20, 20)))
    else:
        m = F(signed(rng, cell(rng, rng.uniform(-60, 60))))
    xmax = max(abs(F(t)) for t in xs)
    c = m * xmax * F(signed(rng, cell(rng, rng.uniform(-6, 3))))
    if shape == "exact":
        c = F(text15(c)) if text15(c) else F(0)
    noise = F(10) ** rng.randint(-14, -2) if shape in ("noisy", "cluster") else F(0)
    ys = []
    for t in xs:
        v = m * F(t) + c
        v *= 1 + noise * F(rng.randint(-1000, 1000), 1000)
        ys.append(fifteen(v))
    return shape, xs, ys


def draw_model(rng, kind, n):
    noise = F(10) ** rng.randint(-14, -2)
    if kind == "exp":
        # y = a e^(b x): b x spans at most 200 in size, a at any scale that keeps y in range
        spread_x = rng.uniform(0, 4)
        xs = cells(rng, n, rng.uniform(-99 + spread_x, 5), spread_x)
        xmax = max(abs(float(F(t))) for t in xs)
        b = mpf(rng.uniform(-1, 1)) * rng.uniform(0, 200) / xmax
        lna = mpf(rng.uniform(-220, 220))
        ys = []
        for t in xs:
            v = exp(lna + b * mpf(F(t).numerator) / F(t).denominator) * (1 + value(noise) * rng.uniform(-1, 1))
            ys.append(fifteen(exact_of(v)))
    elif kind == "pwr":
        spread_x = rng.uniform(0, 6)
        xs = cells(rng, n, scale_top(rng, spread_x), spread_x, positive=True)
        b = mpf(rng.uniform(-3, 3))
        lna = mpf(rng.uniform(-100, 100))
        ys = [fifteen(exact_of(exp(lna + b * log(mpf(t))) * (1 + value(noise) * rng.uniform(-1, 1)))) for t in xs]
    else:
        spread_x = rng.uniform(0, 60)
        xs = cells(rng, n, scale_top(rng, spread_x), spread_x, positive=True)
        b = mpf(signed(rng, cell(rng, rng.uniform(-90, 90))))
        a = b * mpf(rng.uniform(-300, 300))
        ys = [fifteen(exact_of((a + b * log(mpf(t))) * (1 + value(noise) * rng.uniform(-1, 1)))) for t in xs]
    return xs, ys


def draw(rng):
    kind = rng.choice(["lin", "lin", "exp", "pwr", "ln"])
    n = rng.choice([2, 3, 4, 5, 8, 12, 30])
    if kind == "lin":
        _, xs, ys = draw_linear(rng, n)
    else:
        xs, ys = draw_model(rng, kind, n)
    if any(t is None or not in_range(t) for t in xs + ys):
        return None
    if kind in ("exp", "pwr") and any(F(t) <= 0 for t in ys):
        return None
    ws = [str(rng.randint(1, 99)) for _ in range(n)] if rng.random() < 0.35 else None
    want = reference(kind, xs, ys, ws)
    if want is None:
        return None
    return "%s %s %s %s -> %s" % (kind, ",".join(xs), ",".join(ys), ",".join(ws) if ws else "-", " ".join(want))


def main():
    rng = random.Random(SEED)
    print("# Linear fits and the fits through them over the whole range: written by gen_fit_audit_vectors.py.")
    made = 0
    while made < CASES:
        line = draw(rng)
        if line is not None:
            print(line)
            made += 1


if __name__ == "__main__":
    main()
