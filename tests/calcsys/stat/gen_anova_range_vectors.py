#!/usr/bin/env python3
"""One-factor analyses of variance of data anywhere in the number range, against exact fractions,
and generator of anova_range_vectors.txt.

Each case draws two to five groups of two to six 15-digit cells of random sign. The cells lie in
1E-99 .. 9.99999999999999E99 (some at the exact ends): either spread over up to four powers of ten
at a scale drawn log-uniform over the range, or a common value at such a scale with deviations
relative to it of 1E-14 .. 1E-1, so that the spread lies far below the values. The reference is
the table of the cells as typed in exact fractions: the sums of squares between and within the
groups and their mean squares, F their ratio and p its upper tail of the F distribution (mpmath's
regularised incomplete beta function at 40 digits).

Lines (lists comma-separated; factor levels are the group numbers):

    anova FACTOR VALUES -> F P SS MS SSE MSE   each to 20 digits; 0 below 1E-99, as every result
    anova FACTOR VALUES -> beyond              a sum of squares or a mean square is above
                                               9.99999999999999E99 (Ma ERROR)

Cases where F is 0, beyond the numbers or below them (no spread within or between) are not drawn.

Run:  python3 gen_anova_range_vectors.py > anova_range_vectors.txt
"""

from fractions import Fraction as F

from mpmath import betainc, mp, mpf

from range_cells import BOTTOM, TOP, text15, write_cases

mp.dps = 40
SEED = 20261218
CASES = 400


def cell(rng, exponent):
    whole = int(exponent // 1)
    digits = "%.14f" % (10 ** (exponent - whole))
    if digits.startswith("10"):
        digits, whole = "1.00000000000000", whole + 1
    return "%sE%d" % (digits, whole)


def spread_cells(rng, n):
    spread = rng.uniform(0, 4)
    end = rng.choice([-1, 1] + [0] * 6)
    top = -99 + spread if end == -1 else 100 - 1e-15 if end == 1 else rng.uniform(-99 + spread, 100 - 1e-15)
    cells = [("-" if rng.random() < 0.5 else "") + cell(rng, rng.uniform(top - spread, top)) for _ in range(n)]
    if end == -1:
        cells[rng.randrange(n)] = "1.00000000000000E-99"
    elif end == 1:
        cells[rng.randrange(n)] = "9.99999999999999E99"
    return cells


def offset_cells(rng, n):
    """A common value with deviations far below it: every digit of the cells counts."""
    centre = F(cell(rng, rng.uniform(-98, 99.9)))
    if rng.random() < 0.5:
        centre = -centre
    relative = F(1, 10 ** rng.randint(1, 14))
    cells = []
    for _ in range(n):
        t = text15(centre * (1 + relative * F(rng.randint(-999, 999), 1000)))
        if t is None or abs(F(t)) < BOTTOM:
            return None
        cells.append(t)
    return cells


def text(v):
    return mp.nstr(v, 20, min_fixed=1, max_fixed=0, strip_zeros=False)


def value(q):
    return mpf(q.numerator) / q.denominator


def shown(q):
    return "0" if abs(q) < BOTTOM else text(value(q))


def reference(groups, values):
    X = [F(v) for v in values]
    k, n = max(groups), len(X)
    members = [[x for g, x in zip(groups, X) if g == j] for j in range(1, k + 1)]
    means = [sum(m) / len(m) for m in members]
    grand = sum(X) / n
    ss = sum(len(m) * (mean - grand) ** 2 for m, mean in zip(members, means))
    sse = sum((x - mean) ** 2 for m, mean in zip(members, means) for x in m)
    df, dfe = k - 1, n - k
    ms, mse = ss / df, sse / dfe
    if ss == 0 or sse == 0:
        return None
    f = ms / mse
    if f > TOP or f < BOTTOM:
        return None
    if max(ss, sse) > TOP:
        return ["beyond"]
    fv = value(f)
    p = betainc(mpf(dfe) / 2, mpf(df) / 2, 0, mpf(dfe) / (dfe + df * fv), regularized=True)
    return [text(fv), text(p), shown(ss), shown(ms), shown(sse), shown(mse)]


def draw(rng):
    k = rng.randint(2, 5)
    sizes = [rng.randint(2, 6) for _ in range(k)]
    groups = [j + 1 for j in range(k) for _ in range(sizes[j])]
    rng.shuffle(groups)
    n = len(groups)
    values = spread_cells(rng, n) if rng.random() < 0.5 else offset_cells(rng, n)
    if values is None:
        return None
    want = reference(groups, values)
    if want is None:
        return None
    return "anova %s %s -> %s" % (",".join(map(str, groups)), ",".join(values), " ".join(want))


def main():
    write_cases("# One-factor analyses of variance over the whole range against exact fractions: written by "
          "gen_anova_range_vectors.py.", SEED, CASES, draw)


if __name__ == "__main__":
    main()
