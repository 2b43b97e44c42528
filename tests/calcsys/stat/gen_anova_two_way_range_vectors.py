#!/usr/bin/env python3
"""Two-factor analyses of variance of data anywhere in the number range, against exact fractions,
and generator of anova_two_way_range_vectors.txt.

Each case draws a layout of two or three levels of A and of B with one to three values in every
cell (more values than cells), and 15-digit values of random sign drawn as gen_anova_range_vectors.py
draws them: spread over up to four powers of ten at a scale drawn log-uniform over 1E-99 ..
9.99999999999999E99 (some at the exact ends), or a common value at such a scale with deviations
relative to it of 1E-14 .. 1E-1. The reference is the table of the values as typed in exact
fractions: the residual sum of squares of each nested effect-coded model (the normal equations
solved by elimination in fractions), each row's sum of squares the rise of the residual sum of
squares when its effect is left out, F over the error mean square and p its upper tail of the F
distribution (mpmath's regularised incomplete beta function at 40 digits).

Lines (lists comma-separated):

    anova2 A B VALUES -> FA PA SSA MSA FB PB SSB MSB FAB PAB SSAB MSAB SSE MSE
                                      each to 20 digits; 0 below 1E-99, as every result there
    anova2 A B VALUES -> beyond       a sum of squares is above 9.99999999999999E99 (Ma ERROR)

Cases where an F is 0, beyond the numbers or below them are not drawn.

Run:  python3 gen_anova_two_way_range_vectors.py > anova_two_way_range_vectors.txt
"""

from fractions import Fraction as F

from mpmath import betainc, mp, mpf

import gen_anova_range_vectors as one
from range_cells import BOTTOM, TOP, write_cases

mp.dps = 40
SEED = 20261220
CASES = 200


def effect(level, levels):
    """The effect codes of a level: level i < k has 1 at i, level k has -1 everywhere."""
    return [-1 if level == levels else (1 if c == level else 0) for c in range(1, levels)]


def design_row(a, b, ka, kb):
    """The mean, the interaction (A code x B code, B's index outer), A, then B."""
    ea, eb = effect(a, ka), effect(b, kb)
    return [1] + [x * y for y in eb for x in ea] + ea + eb


def rss(rows, ys):
    p = len(rows[0])
    m = [[sum(F(r[i] * r[j]) for r in rows) for j in range(p)] + [sum(r[i] * y for r, y in zip(rows, ys))]
         for i in range(p)]
    for c in range(p):
        pivot = next(r for r in range(c, p) if m[r][c] != 0)
        m[c], m[pivot] = m[pivot], m[c]
        for r in range(p):
            if r != c and m[r][c] != 0:
                factor = m[r][c] / m[c][c]
                m[r] = [x - factor * z for x, z in zip(m[r], m[c])]
    beta = [m[i][p] / m[i][i] for i in range(p)]
    fitted = [sum(b * x for b, x in zip(beta, r)) for r in rows]
    return sum((y - f) ** 2 for y, f in zip(ys, fitted))


def reference(a, b, values):
    ka, kb = max(a), max(b)
    q = (ka - 1) * (kb - 1)
    ys = [F(v) for v in values]
    rows = [design_row(x, z, ka, kb) for x, z in zip(a, b)]
    full = rss(rows, ys)
    no_ab = rss([[r[0]] + r[q + 1:] for r in rows], ys)
    no_a = rss([r[:q + 1] + r[q + ka:] for r in rows], ys)
    no_b = rss([r[:q + ka] for r in rows], ys)
    n, dfe = len(ys), len(ys) - ka * kb
    if full == 0:
        return None
    out = []
    if max(full, no_a - full, no_b - full, no_ab - full) > TOP:
        return ["beyond"]
    mse = full / dfe
    for ss, df in ((no_a - full, ka - 1), (no_b - full, kb - 1), (no_ab - full, q)):
        f = ss / df / mse
        if f == 0 or f > TOP or f < BOTTOM:
            return None
        fv = one.value(f)
        p = betainc(mpf(dfe) / 2, mpf(df) / 2, 0, mpf(dfe) / (dfe + df * fv), regularized=True)
        out += [one.text(fv), one.text(p), one.shown(ss), one.shown(ss / df)]
    return out + [one.shown(full), one.shown(mse)]


def draw(rng):
    ka, kb = rng.randint(2, 3), rng.randint(2, 3)
    cells = [(x, z) for x in range(1, ka + 1) for z in range(1, kb + 1) for _ in range(rng.randint(1, 3))]
    if len(cells) == ka * kb:
        return None
    rng.shuffle(cells)
    a, b = [c[0] for c in cells], [c[1] for c in cells]
    values = one.spread_cells(rng, len(cells)) if rng.random() < 0.5 else one.offset_cells(rng, len(cells))
    if values is None:
        return None
    want = reference(a, b, values)
    if want is None:
        return None
    return "anova2 %s %s %s -> %s" % (",".join(map(str, a)), ",".join(map(str, b)), ",".join(values), " ".join(want))


def main():
    write_cases("# Two-factor analyses of variance over the whole range against exact fractions: written by "
          "gen_anova_two_way_range_vectors.py.", SEED, CASES, draw)


if __name__ == "__main__":
    main()
