#!/usr/bin/env python3
"""Two-factor analyses of variance whose sums of squares are small against the values and the
effects, against exact fractions, and generator of anova_two_way_cancel_vectors.txt.

Each case draws a layout of 2 to 6 levels of A and of B: one value a cell, the same count (2 or 3)
in every cell, or 1 to 3 values a cell. The values are an additive model (a common value up to
1E12 times the effects, level effects of A and of B, either of them at times far below the other)
plus an interaction and a noise far below the effects (1 .. 1E-10 of them), each value rounded to a
typed 15-digit cell, at a scale drawn log-uniform so that the values lie anywhere in 1E-99 ..
9.99999999999999E99. The rows' sums of squares are then far below the residual sums of squares
of the fits they are the rise of, and those far below the sums of squares of the values.

The reference is the table of the cells as typed, in exact fractions, two ways that must agree:
  - the rise of the residual sum of squares of the effect-coded nested fits when an effect is
    left out (gen_anova_two_way_range_vectors.reference's normal equations, solved by elimination);
  - the linear hypothesis on the cell means: with the cell means m (each over its count n), a
    hypothesis's contrast rows C (A: the row averages of the means all equal; B: the column
    averages; AB: every interaction contrast m_ij - m_iK - m_Kj + m_KK), the sum of squares
    (C m)' (C diag(1/n) C')^-1 (C m), and the error the spread within the cells.
With one value a cell the interaction is the error. F is the mean square over the error mean
square, p its upper tail of the F distribution (mpmath's regularised incomplete beta at 40 digits).

Lines (lists comma-separated):

    anova2 A B VALUES -> FA PA SSA MSA FB PB SSB MSB FAB PAB SSAB MSAB SSE MSE OUTCOME
    anova2 A B VALUES -> FA PA SSA MSA FB PB SSB MSB SSE MSE OUTCOME        (one value a cell)
    anova2 A B VALUES -> beyond OUTCOME    a sum of squares is above 9.99999999999999E99 (Ma ERROR)

each value to 20 digits, 0 below 1E-99 (p too). OUTCOME is what the analysis of the 15-digit fits showed
before the sums of squares were exact: shown (every value right to 10 digits, or Ma ERROR on a
beyond line), wrong (a value off in its 10 digits) or error (an error where the table is in the
numbers). Cases where an F is 0, beyond the numbers or below them are not drawn.

Run:  python3 gen_anova_two_way_cancel_vectors.py > anova_two_way_cancel_vectors.txt
then record the outcomes with the replay's report:
      KES_ANOVA_OUTCOMES=1 KesComnTests --gtest_filter='*CancellingTwoFactor*' \\
          | python3 gen_anova_two_way_cancel_vectors.py --mark anova_two_way_cancel_vectors.txt
"""

import sys
from fractions import Fraction as F

from mpmath import betainc, mp, mpf

import gen_anova_range_vectors as one
import gen_anova_two_way_range_vectors as nested
from range_cells import BOTTOM, TOP, text15, write_cases

mp.dps = 40
SEED = 20261221
CASES = 300
BOTTOM_P = mpf("1E-99")  # a p below the numbers shows 0


def solve(m, v):
    """x with m x = v, by elimination in fractions."""
    p = len(m)
    a = [row[:] + [v[i]] for i, row in enumerate(m)]
    for c in range(p):
        pivot = next(r for r in range(c, p) if a[r][c] != 0)
        a[c], a[pivot] = a[pivot], a[c]
        for r in range(p):
            if r != c and a[r][c] != 0:
                factor = a[r][c] / a[c][c]
                a[r] = [x - factor * z for x, z in zip(a[r], a[c])]
    return [a[i][p] / a[i][i] for i in range(p)]


def hypothesis(rows, means, counts):
    """(C m)' (C diag(1/n) C')^-1 (C m) for contrast rows over the cells."""
    cm = [sum(c * m for c, m in zip(row, means)) for row in rows]
    cv = [[sum(F(x * y) / n for x, y, n in zip(r, s, counts)) for s in rows] for r in rows]
    return sum(x * y for x, y in zip(cm, solve(cv, cm)))


def contrast_table(a, b, ys):
    """SS A, SS B, SS AB and the spread within the cells, from the cell means."""
    ka, kb = max(a), max(b)
    cells = [(i, j) for i in range(1, ka + 1) for j in range(1, kb + 1)]
    members = [[y for x, z, y in zip(a, b, ys) if (x, z) == cell] for cell in cells]
    counts = [len(m) for m in members]
    means = [sum(m) / len(m) for m in members]
    within = sum((y - mean) ** 2 for m, mean in zip(members, means) for y in m)
    rows_a = [[F(1 if i == r else -1 if i == ka else 0, kb) for i, _ in cells] for r in range(1, ka)]
    rows_b = [[F(1 if j == r else -1 if j == kb else 0, ka) for _, j in cells] for r in range(1, kb)]
    rows_ab = [[(1 if i == r else -1 if i == ka else 0) * (1 if j == s else -1 if j == kb else 0) for i, j in cells]
               for s in range(1, kb) for r in range(1, ka)]
    return [hypothesis(rows, means, counts) for rows in (rows_a, rows_b, rows_ab)] + [within]


def nested_table(a, b, ys):
    """The same from the nested effect-coded fits."""
    ka, kb = max(a), max(b)
    q = (ka - 1) * (kb - 1)
    rows = [nested.design_row(x, z, ka, kb) for x, z in zip(a, b)]
    no_ab = nested.rss([[r[0]] + r[q + 1:] for r in rows], ys)
    no_a = nested.rss([r[:q + 1] + r[q + ka:] for r in rows], ys)
    no_b = nested.rss([r[:q + ka] for r in rows], ys)
    if len(ys) == ka * kb:  # the full fit leaves nothing: each fit's residual is the rise
        return [no_a, no_b, no_ab, F(0)]
    full = nested.rss(rows, ys)
    return [no_a - full, no_b - full, no_ab - full, full]


def reference(a, b, values):
    ka, kb = max(a), max(b)
    ys = [F(v) for v in values]
    table = contrast_table(a, b, ys)
    assert table == nested_table(a, b, ys), "the two references disagree"
    ss_a, ss_b, ss_ab, within = table
    n, q = len(ys), (ka - 1) * (kb - 1)
    rows = [(ss_a, ka - 1), (ss_b, kb - 1)]
    if n == ka * kb:
        error, dfe = ss_ab, q
    else:
        error, dfe = within, n - ka * kb
        rows.append((ss_ab, q))
    if error == 0:
        return None
    if max(ss for ss, _ in rows + [(error, 1)]) > TOP:
        return ["beyond"]
    mse = error / dfe
    out = []
    for ss, df in rows:
        f = ss / df / mse
        if f == 0 or f > TOP or f < BOTTOM:
            return None
        fv = one.value(f)
        p = betainc(mpf(dfe) / 2, mpf(df) / 2, 0, mpf(dfe) / (dfe + df * fv), regularized=True)
        out += [one.text(fv), "0" if p < BOTTOM_P else one.text(p), one.shown(ss), one.shown(ss / df)]
    return out + [one.shown(error), one.shown(mse)]


def layout(rng, ka, kb):
    kind = rng.random()
    per = 1 if kind < 0.25 else rng.randint(2, 3) if kind < 0.5 else None
    cells = [(x, z) for x in range(1, ka + 1) for z in range(1, kb + 1)
             for _ in range(per if per is not None else rng.randint(1, 3))]
    rng.shuffle(cells)
    return cells


def values_of(rng, cells, ka, kb):
    """Additive values plus a far smaller interaction and noise, as typed cells."""
    level = lambda: F(rng.uniform(-1, 1))
    small = lambda: F(10) ** -rng.randint(0, 10) * F(rng.uniform(0.1, 1))
    alpha = [level() * (small() if rng.random() < 0.2 else 1) for _ in range(ka)]
    beta = [level() * (small() if rng.random() < 0.2 else 1) for _ in range(kb)]
    gamma_size, noise_size = small(), small()
    gamma = {(i, j): level() * gamma_size for i in range(1, ka + 1) for j in range(1, kb + 1)}
    offset = F(0) if rng.random() < 0.4 else F(10) ** rng.randint(0, 12) * F(rng.uniform(0.1, 1)) * rng.choice([-1, 1])
    raw = [offset + alpha[i - 1] + beta[j - 1] + gamma[(i, j)] + level() * noise_size for i, j in cells]
    top = max(abs(v) for v in raw)
    exponent = rng.uniform(-99, 100 - 1e-15)
    scale = F(10 ** (exponent - int(exponent // 1))) * F(10) ** int(exponent // 1) / top
    typed = [text15(v * scale) if v != 0 else "0" for v in raw]
    if any(t is None or (t != "0" and abs(F(t)) < BOTTOM) for t in typed):
        return None
    return typed


def draw(rng):
    ka, kb = rng.randint(2, 6), rng.randint(2, 6)
    cells = layout(rng, ka, kb)
    a, b = [c[0] for c in cells], [c[1] for c in cells]
    values = values_of(rng, cells, ka, kb)
    if values is None:
        return None
    want = reference(a, b, values)
    if want is None:
        return None
    return "anova2 %s %s %s -> %s" % (",".join(map(str, a)), ",".join(map(str, b)), ",".join(values), " ".join(want))


def mark(path):
    """Appends to each line the outcome the replay reported for it ("outcome LINE WORD")."""
    outcomes = {}
    for line in sys.stdin:
        words = line.split()
        if len(words) == 3 and words[0] == "outcome":
            outcomes[int(words[1])] = words[2]
    lines, out, number = open(path).read().splitlines(), [], 0
    for text in lines:
        if text.startswith("anova2"):
            number += 1
            words = text.split()
            if words[-1] in ("shown", "wrong", "error"):
                words = words[:-1]
            text = " ".join(words + [outcomes[number]])
        out.append(text)
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--mark":
        mark(sys.argv[2])
        return
    write_cases("# Two-factor analyses of variance of nearly additive data against exact fractions: written by "
                "gen_anova_two_way_cancel_vectors.py.", SEED, CASES, draw)


if __name__ == "__main__":
    main()
