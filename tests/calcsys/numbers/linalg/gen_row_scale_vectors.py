#!/usr/bin/env python3
"""Determinants, inverses and linear systems of real matrices whose rows differ greatly in size,
against exact fractions, and generator of row_scale_vectors.txt.

Each row is drawn on its own: 15-digit entries spread over up to two powers of ten at a scale
drawn log-uniformly so that every entry lies in 1E-99 .. 9.99999999999999E99, some rows at the
exact ends (an entry at 1E-99 or at 9.99999999999999E99). A matrix is kept where its rows, each
divided by its largest entry, form a moderately conditioned matrix (an infinity-norm condition
number of 1E3 at most): each result then has 12 digits or more to spare in 15-digit arithmetic
when every row is brought to one size first. An inverse is kept where no element lies below 1E-3
of the largest one in its column; a system's solution is drawn at one scale (its elements within
two powers of ten of each other), its right-hand side rounded to 15 digits and the solution of the
rounded system taken as the reference.

Lines (numbers as text, results to 20 digits):

    det N A11 A12 .. ANN -> D                   (or "-> beyond")
    inv N A11 A12 .. ANN -> R11 R12 .. RNN      (or "-> beyond")
    solve N A11 .. ANN | B1 .. BN -> X1 .. XN   (or "-> beyond")

"beyond" where the result (an element of it) is above 9.99999999999999E99; a result below 1E-99
is written as it is (the replay expects it shown as 0). The first lines are fixed cases: a system
whose three equations were multiplied by 1E90, 1E-12 and 1, its matrix's inverse, and a 2 x 2
determinant whose products lie below 1E-99.

Run:  python3 gen_row_scale_vectors.py > row_scale_vectors.txt
"""

import random

from fractions import Fraction

from mpmath import mp, mpf

mp.dps = 60
SEED = 20261218
CASES = 300
TOP = Fraction("9.99999999999999E99")
BOTTOM = Fraction("1E-99")


def exact_inverse_and_det(a):
    """The inverse (rows of fractions) and the determinant by exact Gauss-Jordan elimination;
    (None, 0) for a singular matrix."""
    n = len(a)
    m = [list(row) + [Fraction(int(r == c)) for c in range(n)] for r, row in enumerate(a)]
    d = Fraction(1)
    for k in range(n):
        pivot = next((r for r in range(k, n) if m[r][k] != 0), None)
        if pivot is None:
            return None, Fraction(0)
        if pivot != k:
            m[k], m[pivot] = m[pivot], m[k]
            d = -d
        d *= m[k][k]
        inv_pivot = 1 / m[k][k]
        m[k] = [v * inv_pivot for v in m[k]]
        for r in range(n):
            if r != k and m[r][k] != 0:
                f = m[r][k]
                m[r] = [v - f * w for v, w in zip(m[r], m[k])]
    return [row[n:] for row in m], d


def norm_inf(a):
    return max(sum(abs(v) for v in row) for row in a)


def times(a, x):
    return [sum(v * w for v, w in zip(row, x)) for row in a]


def entry(rng, low, high):
    """A 15-digit number of random sign with its size log-uniform in 10^low .. 10^high."""
    exponent = rng.uniform(low, high)
    whole = int(exponent // 1)
    digits = "%.14f" % (10 ** (exponent - whole))
    if digits.startswith("10"):
        digits, whole = "1.00000000000000", whole + 1
    sign = "-" if rng.random() < 0.5 else ""
    return "%s%sE%d" % (sign, digits, whole)


def fifteen(v):
    """The fraction v rounded to 15 significant digits, as text."""
    return mp.nstr(mpf(v.numerator) / v.denominator, 15, min_fixed=1, max_fixed=0, strip_zeros=False)


def exponent(v):
    """The power of ten of a nonzero fraction's leading digit."""
    e = len(str(abs(v.numerator))) - len(str(v.denominator))
    while abs(v) >= Fraction(10) ** (e + 1):
        e += 1
    while abs(v) < Fraction(10) ** e:
        e -= 1
    return e


def row_entries(rng, n):
    spread = rng.uniform(0, 2)
    at_end = rng.choice([-1, 1] + [0] * 8)
    if at_end == -1:
        top = -99 + spread
    elif at_end == 1:
        top = 100 - 1e-15
    else:
        top = rng.uniform(-99 + spread, 100 - 1e-15)
    values = [entry(rng, top - spread, top) for _ in range(n)]
    if at_end == -1:
        values[rng.randrange(n)] = ("-" if rng.random() < 0.5 else "") + "1.00000000000000E-99"
    elif at_end == 1:
        values[rng.randrange(n)] = ("-" if rng.random() < 0.5 else "") + "9.99999999999999E99"
    return values


def text(v):
    return mp.nstr(mpf(v.numerator) / v.denominator, 20, min_fixed=1, max_fixed=0, strip_zeros=False)


def result_tokens(values):
    if any(abs(v) > TOP for v in values):
        return ["beyond"]
    return [text(v) for v in values]


def draw_matrix(rng, n):
    texts = []
    for _ in range(n):
        texts += row_entries(rng, n)
    a = [[Fraction(texts[r * n + c]) for c in range(n)] for r in range(n)]
    equilibrated = [[v / max(abs(w) for w in row) for v in row] for row in a]
    inv_e, _ = exact_inverse_and_det(equilibrated)
    if inv_e is None or norm_inf(equilibrated) * norm_inf(inv_e) > 1000:
        return None
    return texts, a


def spread_out(values):
    largest = max(abs(v) for v in values)
    return all(abs(v) >= largest / 1000 for v in values)


def det_and_inverse_lines(rng, n):
    drawn = draw_matrix(rng, n)
    if drawn is None:
        return []
    texts, a = drawn
    inv, d = exact_inverse_and_det(a)
    lines = [" ".join(["det", str(n)] + texts + ["->"] + result_tokens([d]))]
    if all(spread_out([inv[r][c] for r in range(n)]) for c in range(n)):
        values = [inv[r][c] for r in range(n) for c in range(n)]
        lines.append(" ".join(["inv", str(n)] + texts + ["->"] + result_tokens(values)))
    return lines


def solve_line(rng, n):
    drawn = draw_matrix(rng, n)
    if drawn is None:
        return None
    texts, a = drawn
    sizes = [exponent(max(abs(v) for v in row)) for row in a]
    low, high = max(-97, -97 - min(sizes)), min(97, 97 - max(sizes))
    if low > high:
        return None
    scale = rng.uniform(low, high)
    x0 = [Fraction(entry(rng, scale - 2, scale)) for _ in range(n)]
    b_texts = [fifteen(v) for v in times(a, x0)]
    b = [Fraction(t) for t in b_texts]
    if any(v != 0 and not BOTTOM <= abs(v) <= TOP for v in b):
        return None
    inv, _ = exact_inverse_and_det(a)
    values = times(inv, b)
    if not spread_out(values):
        return None
    return " ".join(["solve", str(n)] + texts + ["|"] + b_texts + ["->"] + result_tokens(values))


FIXED_ROWS = ["1E90", "2E90", "1E90", "2E-12", "5E-12", "1E-12", "3", "1", "2"]


def fixed_lines():
    a = [[Fraction(FIXED_ROWS[r * 3 + c]) for c in range(3)] for r in range(3)]
    b = ["4E90", "8E-12", "6"]
    inv, d = exact_inverse_and_det(a)
    x = times(inv, [Fraction(t) for t in b])
    small = ["2E-50", "3E-51", "3E-51", "1E-49"]
    _, ds = exact_inverse_and_det([[Fraction(small[0]), Fraction(small[1])], [Fraction(small[2]), Fraction(small[3])]])
    return [
        " ".join(["solve", "3"] + FIXED_ROWS + ["|"] + b + ["->"] + result_tokens(x)),
        " ".join(["inv", "3"] + FIXED_ROWS + ["->"] + result_tokens([inv[r][c] for r in range(3) for c in range(3)])),
        " ".join(["det", "3"] + FIXED_ROWS + ["->"] + result_tokens([d])),
        " ".join(["det", "2"] + small + ["->"] + result_tokens([ds])),
    ]


def main():
    rng = random.Random(SEED)
    print("# Matrices whose rows differ greatly in size against exact fractions: written by gen_row_scale_vectors.py.")
    for line in fixed_lines():
        print(line)
    made = 0
    while made < CASES:
        lines = det_and_inverse_lines(rng, rng.choice([2, 3, 3, 4, 4, 5]))
        for line in lines:
            print(line)
        made += 1 if lines else 0
    made = 0
    while made < CASES:
        line = solve_line(rng, rng.choice([2, 3, 3, 4, 4, 5]))
        if line is not None:
            print(line)
            made += 1


if __name__ == "__main__":
    main()
