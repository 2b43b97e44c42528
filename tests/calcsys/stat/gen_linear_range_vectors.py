#!/usr/bin/env python3
"""Linear fits of data anywhere in the number range, against exact fractions, and generator of
linear_range_vectors.txt.

Each case draws its x and its y at scales of their own, log-uniform so that every cell lies in
1E-99 .. 9.99999999999999E99 (some at the exact ends, 1E-99 and 9.99999999999999E99), spread over
up to four powers of ten: 15-digit cells of random sign, y either unrelated to x or a line in x with
relative noise, sometimes with whole frequencies. The reference is the least-squares line of the
cells as typed in exact fractions: slope, intercept, r and r^2 (r^2 = Sxy^2 / (Sxx Syy), r of the
slope's sign).

Lines (lists comma-separated, "-" for no frequencies):

    lin X Y F -> SLOPE INTERCEPT R R2     each to 20 digits; 0 below 1E-99, as every result there
    lin X Y F -> beyond                   the slope or the intercept is above 9.99999999999999E99

Run:  python3 gen_linear_range_vectors.py > linear_range_vectors.txt
"""

from fractions import Fraction as F

from mpmath import mp, mpf, sqrt

from range_cells import BOTTOM, TOP, text15, write_cases

mp.dps = 40
SEED = 20261219
CASES = 400


def cells_at(rng, n, top, spread):
    out = []
    for _ in range(n):
        exponent = rng.uniform(top - spread, top)
        whole = int(exponent // 1)
        digits = "%.14f" % (10 ** (exponent - whole))
        if digits.startswith("10"):
            digits, whole = "1.00000000000000", whole + 1
        out.append(("-" if rng.random() < 0.5 else "") + "%sE%d" % (digits, whole))
    return out


def scale_top(rng, spread, end):
    if end == -1:
        return -99 + spread
    if end == 1:
        return 100 - 1e-15
    return rng.uniform(-99 + spread, 100 - 1e-15)


def with_end(rng, cells, end):
    if end == -1:
        cells[rng.randrange(len(cells))] = "1.00000000000000E-99"
    elif end == 1:
        cells[rng.randrange(len(cells))] = "9.99999999999999E99"
    return cells


def text(v):
    return mp.nstr(v, 20, min_fixed=1, max_fixed=0, strip_zeros=False)


def value(q):
    return mpf(q.numerator) / q.denominator


def reference(xs, ys, ws):
    X, Y = [F(v) for v in xs], [F(v) for v in ys]
    W = [F(v) for v in ws] if ws else [F(1)] * len(X)
    sw = sum(W)
    sx, sy = sum(w * x for w, x in zip(W, X)), sum(w * y for w, y in zip(W, Y))
    sxx = sum(w * x * x for w, x in zip(W, X))
    sxy = sum(w * x * y for w, x, y in zip(W, X, Y))
    syy = sum(w * y * y for w, y in zip(W, Y))
    q, p, r = sw * sxx - sx * sx, sw * sxy - sx * sy, sw * syy - sy * sy
    if q == 0 or r == 0:
        return None
    slope, intercept = p / q, (sxx * sy - sx * sxy) / q
    if abs(slope) > TOP or abs(intercept) > TOP:
        return ["beyond"]
    r2 = p * p / (q * r)
    rr = sqrt(value(r2)) * (1 if p > 0 else -1)
    out = []
    for v in (value(slope), value(intercept), rr, value(r2)):
        out.append("0" if abs(v) < mpf("1E-99") else text(v))
    return out


def draw(rng):
    n = rng.choice([3, 4, 5, 6, 8, 12])
    spread_x = rng.uniform(0, 4)
    end_x = rng.choice([-1, 1] + [0] * 6)
    xs = with_end(rng, cells_at(rng, n, scale_top(rng, spread_x, end_x), spread_x), end_x)
    if rng.random() < 0.5:
        spread_y = rng.uniform(0, 4)
        end_y = rng.choice([-1, 1] + [0] * 6)
        ys = with_end(rng, cells_at(rng, n, scale_top(rng, spread_y, end_y), spread_y), end_y)
    else:
        # y = slope x + intercept with relative noise, each y kept in the numbers.
        slope = F(cells_at(rng, 1, rng.uniform(-40, 40), 0)[0])
        noise = F(1, 10 ** rng.randint(2, 14))
        ys = []
        for x in xs:
            v = slope * F(x) * (1 + noise * F(rng.randint(-1000, 1000), 1000))
            t = text15(v) if v != 0 else "0"
            if t is None or (v != 0 and abs(F(t)) < BOTTOM):
                return None
            ys.append(t)
    ws = [str(rng.randint(1, 9)) for _ in range(n)] if rng.random() < 0.3 else None
    want = reference(xs, ys, ws)
    if want is None:
        return None
    return "lin %s %s %s -> %s" % (",".join(xs), ",".join(ys), ",".join(ws) if ws else "-", " ".join(want))


def main():
    write_cases("# Linear fits over the whole range against exact fractions: written by gen_linear_range_vectors.py.", SEED, CASES, draw)


if __name__ == "__main__":
    main()
