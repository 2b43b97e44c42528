#!/usr/bin/env python3
"""Inverses and linear systems of real matrices over the whole number range,
against mpmath at 50 digits, and generator of matrix_range_vectors.txt.

Each matrix is a well-conditioned one of 15-digit entries whose sizes spread
over up to six powers of ten, moved to a scale drawn log-uniformly so that
every entry lies in 1E-99 .. 9.99999999999999E99; some sit at the exact ends
(the smallest entry at 1E-99 or the largest at 9.99999999999999E99). Drawn
matrices are kept only where the conditioning is moderate (an infinity-norm
condition number of 1E3 at most) and where no element of the inverse or of
the solution lies below 1E-3 of the largest one in its column or vector, so
that every element has 12 digits or more to spare in 15-digit arithmetic.
The right-hand side of a system has a scale of its own, drawn the same way.

Lines (numbers as text, results to 20 digits):

    inv N A11 A12 .. ANN -> R11 R12 .. RNN      (or "-> beyond")
    solve N A11 .. ANN | B1 .. BN -> X1 .. XN   (or "-> beyond")

"beyond" where an element of the result is above 9.99999999999999E99; a
result below 1E-99 is written as it is (the replay expects it shown as 0).

Run:  python3 gen_matrix_range_vectors.py > matrix_range_vectors.txt
"""

import random

from mpmath import mp, mpf, matrix, lu_solve, inverse, mnorm

mp.dps = 50
SEED = 20261217
CASES = 700
TOP = mpf("9.99999999999999E99")


def entry(rng, low, high, lowest=None):
    """A 15-digit number of random sign with its size log-uniform in 10^low .. 10^high."""
    exponent = lowest if lowest is not None else rng.uniform(low, high)
    whole = int(exponent // 1)
    mantissa = 10 ** (exponent - whole)
    digits = "%.14f" % mantissa
    if digits.startswith("10"):
        digits, whole = "1.00000000000000", whole + 1
    sign = "-" if rng.random() < 0.5 else ""
    return "%s%sE%d" % (sign, digits, whole)


def scaled_entries(rng, count, spread, at_end):
    """count entries spread over `spread` powers of ten at a scale in range; at_end puts the
    smallest at 1E-99 (-1), the largest at 9.99999999999999E99 (1), or neither (0)."""
    if at_end == -1:
        top = -99 + spread
    elif at_end == 1:
        top = 100 - 1e-15
    else:
        top = rng.uniform(-99 + spread, 100 - 1e-15)
    values = [entry(rng, top - spread, top) for _ in range(count)]
    if at_end == -1:
        values[rng.randrange(count)] = ("-" if rng.random() < 0.5 else "") + "1.00000000000000E-99"
    elif at_end == 1:
        values[rng.randrange(count)] = ("-" if rng.random() < 0.5 else "") + "9.99999999999999E99"
    return values


def spread_out(values):
    """False where an element lies below 1E-3 of the largest one."""
    largest = max(abs(v) for v in values)
    return all(abs(v) >= largest / 1000 for v in values)


def text(v):
    return mp.nstr(v, 20, min_fixed=1, max_fixed=0, strip_zeros=False)


def result_tokens(values):
    if any(abs(v) > TOP for v in values):
        return ["beyond"]
    return [text(v) for v in values]


def draw_matrix(rng, n):
    spread = rng.uniform(0, 6)
    at_end = rng.choice([-1, 1, 0, 0, 0, 0, 0, 0])
    texts = scaled_entries(rng, n * n, spread, at_end)
    a = matrix(n, n)
    for k, t in enumerate(texts):
        a[k // n, k % n] = mpf(t)
    try:
        inv = inverse(a)
    except ZeroDivisionError:
        return None
    if mnorm(a, "inf") * mnorm(inv, "inf") > 1000:
        return None
    return texts, a, inv


def inverse_line(rng, n):
    drawn = draw_matrix(rng, n)
    if drawn is None:
        return None
    texts, _, inv = drawn
    columns = [[inv[r, c] for r in range(n)] for c in range(n)]
    if not all(spread_out(col) for col in columns):
        return None
    values = [inv[r, c] for r in range(n) for c in range(n)]
    return " ".join(["inv", str(n)] + texts + ["->"] + result_tokens(values))


def solve_line(rng, n):
    drawn = draw_matrix(rng, n)
    if drawn is None:
        return None
    texts, a, _ = drawn
    b_texts = scaled_entries(rng, n, rng.uniform(0, 3), rng.choice([-1, 1, 0, 0, 0, 0]))
    b = matrix([mpf(t) for t in b_texts])
    x = lu_solve(a, b)
    values = [x[k] for k in range(n)]
    if not spread_out(values):
        return None
    return " ".join(["solve", str(n)] + texts + ["|"] + b_texts + ["->"] + result_tokens(values))


def main():
    rng = random.Random(SEED)
    print("# Inverses and systems over the whole range against mpmath: written by gen_matrix_range_vectors.py.")
    for kind in (inverse_line, solve_line):
        made = 0
        while made < CASES:
            line = kind(rng, rng.choice([2, 3, 3, 4, 4, 4, 5]))
            if line is not None:
                print(line)
                made += 1


if __name__ == "__main__":
    main()
