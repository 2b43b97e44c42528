#!/usr/bin/env python3
"""Generator of sin_noise_vectors.txt: sinusoidal fits of noisy data against
an independent least-squares reference written here in plain floats.

Each set is y = A·sin(b·x + c) + d plus normal noise, every value rounded to 6
significant digits: 50 to 800 equally spaced x (some sets handed over in a
shuffled order), A log-uniform in 1 .. 1E3, noise σ = A·s/30 with s uniform in
0.5 .. 3 (the noise 0.5 .. 3 of an amplitude 30, scaled), 1.5 to 40 periods
over the range of x, any phase, an offset of up to three amplitudes. The
first sets are those of one curve whose noise once led the search astray:
four draws of x = 0.3, 0.6, …, 30 and y = 30·sin(0.35x + 1) + 5 with σ = 2, then the same curve over 300 to 800
points with σ = 2 and σ = 1.

The reference fit does not follow the calculator's search. It evaluates the
linear least squares for d, P = A·sin c and Q = A·cos c at every frequency of
a grid k·π/(4R) (R the range of x) up to π/h (the highest frequency equally
spaced data can show), then refines the five grid minima of least squared
error by damped Gauss-Newton on (d, P, Q, b) and keeps the least squared
error reached. MSe is that error over n − 2, the divisor the statistics
screen takes for this fit. Newton's method at 40 digits (mpmath) on the
gradient of the squared error in (d, P, Q, b), taken from the decimal texts
exactly, then polishes that minimum into a = √(P² + Q²), b, c = atan2(P, Q)
and d, the least squares to well past the ten digits a fit shows.

Lines (x and y comma-separated decimal texts):

    sin X Y -> MSE B A B40 C D

Run:  python3 gen_sin_noise_vectors.py > sin_noise_vectors.txt
"""

import math
import random
import sys

import mpmath

R = random.Random(20261218)
SETS = 20
ASTRAY_CURVE_SETS = 6


def text6(v):
    """v rounded to 6 significant digits, as the calculator reads it."""
    t = "%.5e" % v
    mant, exp = t.split("e")
    return "%sE%d" % (mant.rstrip("0").rstrip("."), int(exp))


def solve(A, b):
    n = len(b)
    M = [row[:] + [b[i]] for i, row in enumerate(A)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(M[r][c]))
        M[c], M[p] = M[p], M[c]
        if M[c][c] == 0:
            return None
        for r in range(c + 1, n):
            q = M[r][c] / M[c][c]
            M[r] = [M[r][j] - q * M[c][j] for j in range(n + 1)]
    out = [0.0] * n
    for r in range(n - 1, -1, -1):
        out[r] = (M[r][n] - sum(M[r][j] * out[j] for j in range(r + 1, n))) / M[r][r]
    return out


def sse_at(xs, ys, d, P, Q, b):
    return math.fsum((y - d - P * math.cos(b * x) - Q * math.sin(b * x)) ** 2 for x, y in zip(xs, ys))


def grid_sse(xs, ys, b):
    """Squared error of the linear least squares for d, P, Q at b (y centred
    by the caller), from the normal equations: only to rank the grid."""
    n = len(xs)
    co = [math.cos(b * x) for x in xs]
    si = [math.sin(b * x) for x in xs]
    sc, ss = sum(co), sum(si)
    scc = sum(c * c for c in co)
    scs = sum(c * s for c, s in zip(co, si))
    sss = sum(s * s for s in si)
    sy = sum(ys)
    syc = sum(y * c for y, c in zip(ys, co))
    sys_ = sum(y * s for y, s in zip(ys, si))
    sol = solve([[n, sc, ss], [sc, scc, scs], [ss, scs, sss]], [sy, syc, sys_])
    if sol is None:
        return math.inf, None
    d, P, Q = sol
    return sum(y * y for y in ys) - (d * sy + P * syc + Q * sys_), sol


def gauss_newton(xs, ys, p):
    """Damped Gauss-Newton on (d, P, Q, b) from p; the least error reached."""
    best = sse_at(xs, ys, *p)
    lam = 1e-9
    for _ in range(200):
        d, P, Q, b = p
        J, r = [], []
        for x, y in zip(xs, ys):
            c, s = math.cos(b * x), math.sin(b * x)
            r.append(y - d - P * c - Q * s)
            J.append((1.0, c, s, x * (Q * c - P * s)))
        A = [[math.fsum(row[i] * row[j] for row in J) for j in range(4)] for i in range(4)]
        g = [math.fsum(row[i] * ri for row, ri in zip(J, r)) for i in range(4)]
        moved = False
        while lam < 1e12:
            Ad = [[A[i][j] * (1 + lam if i == j else 1) for j in range(4)] for i in range(4)]
            step = solve(Ad, g)
            if step is None:
                break
            q = [p[i] + step[i] for i in range(4)]
            e = sse_at(xs, ys, *q)
            if e < best:
                moved = best - e > 1e-15 * best
                p, best = q, e
                lam = max(lam / 10, 1e-15)
                break
            lam *= 10
        if not moved:
            break
    return best, p


def reference_fit(xs, ys):
    """(least squared error, its (d, P, Q, b))."""
    pairs = sorted(zip(xs, ys))
    xs, ys = [p[0] for p in pairs], [p[1] for p in pairs]
    n = len(xs)
    rng = xs[-1] - xs[0]
    h = rng / (n - 1)
    mean = math.fsum(ys) / n
    yc = [y - mean for y in ys]
    top = int(round(math.pi / h / (math.pi / (4 * rng))))
    grid = []
    for k in range(1, top + 1):
        b = k * math.pi / (4 * rng)
        e, sol = grid_sse(xs, yc, b)
        grid.append((e, b, sol))
    minima = [grid[k] for k in range(len(grid))
              if grid[k][2] is not None
              and (k == 0 or grid[k][0] <= grid[k - 1][0])
              and (k == len(grid) - 1 or grid[k][0] <= grid[k + 1][0])]
    minima.sort(key=lambda t: t[0])
    best = (math.inf, None)
    for _, b, (d, P, Q) in minima[:5]:
        e, p = gauss_newton(xs, ys, [d + mean, P, Q, b])
        if e < best[0]:
            best = (e, p)
    return best


def exact_polish(xs, ys, p):
    """Newton at 40 digits from the float minimum p = (d, P, Q, b) on the
    gradient of the squared error, xs and ys the decimal texts: (a, b, c, d)."""
    mp = mpmath.mp
    mp.dps = 40
    X = [mpmath.mpf(x) for x in xs]
    Y = [mpmath.mpf(y) for y in ys]
    d, P, Q, b = (mpmath.mpf(v) for v in p)
    for _ in range(30):
        G = [mpmath.mpf(0)] * 4
        H = [[mpmath.mpf(0)] * 4 for _ in range(4)]
        for x, y in zip(X, Y):
            c, s = mpmath.cos(b * x), mpmath.sin(b * x)
            r = y - d - P * c - Q * s
            J = (1, c, s, x * (Q * c - P * s))
            for i in range(4):
                G[i] += J[i] * r
                for j in range(4):
                    H[i][j] += J[i] * J[j]
            # second-order terms of r in b: d²r/db² and d²r/(dP db), d²r/(dQ db)
            H[3][3] -= r * x * x * (P * c + Q * s)
            H[1][3] -= r * x * s
            H[3][1] -= r * x * s
            H[2][3] += r * x * c
            H[3][2] += r * x * c
        step = mpmath.lu_solve(mpmath.matrix(H), mpmath.matrix(G))
        d, P, Q, b = d + step[0], P + step[1], Q + step[2], b + step[3]
        if abs(step[3]) < mpmath.mpf(10) ** -36 * abs(b):
            break
    else:
        raise RuntimeError("Newton at 40 digits did not settle")
    return mpmath.sqrt(P * P + Q * Q), b, mpmath.atan2(P, Q), d


def astray_curve_set(n, sigma):
    """x = 0.3, 0.6, … and 30·sin(0.35x + 1) + 5 with noise σ."""
    xs = [text6(0.3 * k) for k in range(1, n + 1)]
    ys = [text6(30 * math.sin(0.35 * float(x) + 1) + 5 + R.gauss(0, sigma)) for x in xs]
    return xs, ys, (30, 0.35)


def drawn_set():
    n = int(round(math.exp(R.uniform(math.log(50), math.log(800)))))
    h = R.choice([0.1, 0.25, 0.3, 0.5, 1, 2, 5])
    x0 = R.choice([0, h, -h * (n // 2), 100])
    rng = (n - 1) * h
    periods = math.exp(R.uniform(math.log(1.5), math.log(min(40, (n - 1) / 6))))
    b = 2 * math.pi * periods / rng
    A = math.exp(R.uniform(0, math.log(1000)))
    sigma = A * R.uniform(0.5, 3) / 30
    c = R.uniform(-math.pi, math.pi)
    d = A * R.uniform(-3, 3)
    xs = [text6(x0 + k * h) for k in range(n)]
    ys = [text6(A * math.sin(b * float(x) + c) + d + R.gauss(0, sigma)) for x in xs]
    if R.random() < 0.2:
        order = list(range(n))
        R.shuffle(order)
        xs, ys = [xs[k] for k in order], [ys[k] for k in order]
    return xs, ys, (A, b)


def main():
    print("# Noisy sinusoidal sets and their least-squares MSe and b: written by gen_sin_noise_vectors.py.")
    sets = [astray_curve_set(100, 2) for _ in range(4)]
    sets += [astray_curve_set(R.randint(300, 800), 2) for _ in range(ASTRAY_CURVE_SETS)]
    sets += [astray_curve_set(R.randint(300, 800), 1) for _ in range(ASTRAY_CURVE_SETS // 2)]
    sets += [drawn_set() for _ in range(SETS)]
    for xs, ys, (A, b_true) in sets:
        e, p = reference_fit([float(x) for x in xs], [float(y) for y in ys])
        b = p[3]
        mse = e / (len(xs) - 2)
        a40, b40, c40, d40 = exact_polish(xs, ys, p)
        print("n %d A %.4g b true %.6g ref %.10g  MSe %.6g" % (len(xs), A, b_true, b, mse), file=sys.stderr)
        print("sin %s %s -> %.17g %.17g %s %s %s %s" % (",".join(xs), ",".join(ys), mse, b,
              *(mpmath.nstr(v, 20, strip_zeros=False) for v in (a40, b40, c40, d40))))


if __name__ == "__main__":
    main()
