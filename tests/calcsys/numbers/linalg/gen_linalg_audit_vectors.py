#!/usr/bin/env python3
"""Determinants, inverses, linear systems and matrix products drawn over the whole number range,
against exact fractions, and generator of linalg_audit_vectors.txt.

Every matrix is a moderately sized base matrix of 15-digit entries near 1 whose rows and columns
are then multiplied by factors of their own, drawn log-uniformly so that every entry lies in
1E-99 .. 9.99999999999999E99 (some at its exact ends), each entry rounded to 15 digits as typed:

    rows   rows of their own size           cols   columns of their own size
    both   rows and columns of their own    near   one row a combination of the others, moved by
    exact  a singular matrix of few digits         a relative 1E-13 .. 1E-3 (near-singular)
    ends   entries at 1E-99 or 9.99999999999999E99 and 15-digit neighbours

Sizes 2 to 6 mostly (the equation application's systems), some 8 to 20. The reference of each
case is the exact value of the cells as typed (Fraction Gauss-Jordan elimination, products and
sums of fractions), whatever its condition: never the code's method.

Matrix products (mul) draw entries over the whole range too, with rows whose products cancel to
a small exact sum, many products each below 1E-99 whose sum lies above it, and products above
9.99999999999999E99 whose sum lies in the numbers.

Lines (numbers as text, results to 20 digits):

    det TAG N A11 .. ANN -> D
    inv TAG N A11 .. ANN -> R11 .. RNN
    solve TAG N A11 .. ANN | B1 .. BN -> X1 .. XN
    mul TAG R K C A11 .. ARK | B11 .. BKC -> P11 .. PRC

A result is "beyond" where an element of it lies above 9.99999999999999E99 and "singular" where
the exact determinant is 0 (an inverse or a system). The replay (LinalgAuditVectorTest.cpp) marks
each line with its outcome after a final "@": shown (every element right to 10 digits, 0 for an
element below 1E-99), error (an error shown) or wrong (a fault still open);
mark_linalg_audit_outcomes.py writes the marks.

Run:  python3 gen_linalg_audit_vectors.py > linalg_audit_vectors.txt
"""

import random
from fractions import Fraction
from math import gcd

from mpmath import mp, mpf

mp.dps = 60
SEED = 20261220
CASES = 360
MUL_CASES = 300
TOP = Fraction("9.99999999999999E99")
BOTTOM = Fraction("1E-99")
TAGS = ["rows", "cols", "both", "near", "exact", "ends"]


def fifteen(v):
    """The fraction v rounded to 15 significant digits, as text ("0" for 0)."""
    if v == 0:
        return "0"
    return mp.nstr(mpf(v.numerator) / v.denominator, 15, min_fixed=1, max_fixed=0, strip_zeros=False)


def text(v):
    if v == 0:
        return "0"
    return mp.nstr(mpf(v.numerator) / v.denominator, 20, min_fixed=1, max_fixed=0, strip_zeros=False)


def digits(rng, exponent):
    """A 15-digit number of random sign whose size is 10^exponent (exponent a real number)."""
    whole = int(exponent // 1)
    mant = "%.14f" % (10 ** (exponent - whole))
    if mant.startswith("10"):
        mant, whole = "1.00000000000000", whole + 1
    return ("-" if rng.random() < 0.5 else "") + "%sE%d" % (mant, whole)


def in_range(t):
    v = abs(Fraction(t))
    return v == 0 or BOTTOM <= v <= TOP


def exact_inverse_and_det(a):
    """The inverse (rows of fractions) and the determinant of the matrix of fractions a, exactly:
    its rows each brought to integers, then fraction-free Gauss-Jordan elimination, in which every
    division is exact (checked); (None, 0) for a singular matrix."""
    n = len(a)
    row_factor = []
    m = []
    for r, row in enumerate(a):
        f = 1
        for v in row:
            f = f * v.denominator // gcd(f, v.denominator)
        row_factor.append(f)
        m.append([int(v * f) for v in row] + [f if c == r else 0 for c in range(n)])
    previous, sign = 1, 1
    for k in range(n):
        pivot = next((r for r in range(k, n) if m[r][k] != 0), None)
        if pivot is None:
            return None, Fraction(0)
        if pivot != k:
            m[k], m[pivot] = m[pivot], m[k]
            sign = -sign
        pk = m[k][k]
        for i in range(n):
            if i == k:
                continue
            mik = m[i][k]
            row_i, row_k = m[i], m[k]
            new = []
            for u, w in zip(row_i, row_k):
                q, rem = divmod(pk * u - mik * w, previous)
                assert rem == 0
                new.append(q)
            m[i] = new
        previous = pk
    # every diagonal element is now the determinant of the integer rows (times the sign)
    d = Fraction(sign * previous)
    for f in row_factor:
        d /= f
    inverse = [[Fraction(v, m[r][r]) for v in m[r][n:]] for r in range(n)]
    return inverse, d


def times(a, x):
    return [sum(v * w for v, w in zip(row, x)) for row in a]


def result_tokens(values):
    if any(abs(v) > TOP for v in values):
        return ["beyond"]
    return [text(v) for v in values]


def size(rng):
    return rng.choice([2, 2, 3, 3, 3, 4, 4, 5, 6, 6]) if rng.random() < 0.95 else rng.choice([8, 12, 20])


def base_matrix(rng, n):
    return [[Fraction(digits(rng, rng.uniform(-1, 1))) for _ in range(n)] for _ in range(n)]


def exact_singular(rng, n):
    """Entries of few digits, one row a whole combination of two others: the determinant is 0."""
    a = [[Fraction(rng.randint(-99, 99), 10 ** rng.randint(0, 2)) for _ in range(n)] for _ in range(n)]
    i, j = rng.sample(range(n), 2) if n > 2 else (0, 1)
    c1, c2 = rng.randint(-5, 5), rng.randint(1, 5)
    target = rng.choice([r for r in range(n) if r != j]) if n > 2 else 1
    if n > 2 and target == i:
        target = next(r for r in range(n) if r not in (i, j))
    if n == 2:
        a[1] = [c2 * v for v in a[0]]
    else:
        a[target] = [c1 * u + c2 * v for u, v in zip(a[i], a[j])]
    return a


def near_singular(rng, n):
    a = base_matrix(rng, n)
    eps = 10 ** rng.uniform(-13, -3)
    coef = [Fraction(digits(rng, rng.uniform(-0.5, 0.5))) for _ in range(n - 1)]
    last = [sum(c * a[r][k] for r, c in enumerate(coef)) for k in range(n)]
    a[n - 1] = [v * (1 + Fraction(eps) * Fraction(rng.uniform(-1, 1))) for v in last]
    return a


def scales(rng, n, spread):
    """n powers of ten (reals) within spread of each other."""
    return [rng.uniform(0, spread) for _ in range(n)]


def place(rng, a, row_e, col_e, whole_shift=False):
    """Entries a[r][c] * 10^(row_e[r] + col_e[c]) moved as a whole so that every entry lies in the
    numbers, rounded to 15 digits; None where that is not possible."""
    n = len(a)
    raw = [[(a[r][c], row_e[r] + col_e[c]) for c in range(n)] for r in range(n)]
    exps = [e + float(mp.log10(abs(mpf(v.numerator) / v.denominator))) for row in raw for v, e in row if v != 0]
    low, high = min(exps), max(exps)
    if high - low > 196:
        return None
    shift = rng.uniform(-98.5 - low, 99.5 - high)
    if whole_shift:
        shift = float(int(shift // 1))
    texts = []
    for row in raw:
        for v, e in row:
            if v == 0:
                texts.append("0")
                continue
            power = e + shift
            whole = int(power // 1)
            factor = Fraction(10) ** whole * Fraction(10 ** (power - whole)).limit_denominator(10 ** 18)
            texts.append(fifteen(v * factor))
    if not all(in_range(t) for t in texts):
        return None
    return texts


def at_ends(rng, n):
    """Entries at and beside 1E-99 and 9.99999999999999E99, others anywhere."""
    out = []
    for _ in range(n * n):
        u = rng.random()
        if u < 0.2:
            out.append(("-" if rng.random() < 0.5 else "") + "1.00000000000000E-99")
        elif u < 0.4:
            out.append(("-" if rng.random() < 0.5 else "") + "9.99999999999999E99")
        elif u < 0.6:
            out.append(digits(rng, rng.uniform(-99, -97)))
        elif u < 0.8:
            out.append(digits(rng, rng.uniform(98, 99.999)))
        else:
            out.append(digits(rng, rng.uniform(-99, 99.999)))
    return out


def draw_matrix(rng, tag, n):
    if tag == "ends":
        return at_ends(rng, n)
    if tag == "exact":
        a = exact_singular(rng, n)
    elif tag == "near":
        a = near_singular(rng, n)
    else:
        a = base_matrix(rng, n)
    spread = rng.choice([0, 10, 40, 90, 190])
    row_e = scales(rng, n, spread) if tag in ("rows", "both", "near") else [0.0] * n
    col_e = scales(rng, n, spread) if tag in ("cols", "both", "exact") else [0.0] * n
    if tag == "exact":
        col_e = [float(int(e)) for e in col_e]  # whole powers keep the combination exact
        row_e = [0.0] * n
    return place(rng, a, row_e, col_e, tag == "exact")


def matrix_of(texts, n):
    return [[Fraction(texts[r * n + c]) for c in range(n)] for r in range(n)]


def square_lines(rng):
    tag = rng.choice(TAGS)
    n = size(rng)
    texts = draw_matrix(rng, tag, n)
    if texts is None:
        return []
    a = matrix_of(texts, n)
    inv, d = exact_inverse_and_det(a)
    head = [tag, str(n)] + texts
    lines = [" ".join(["det"] + head + ["->"] + result_tokens([d]))]
    if inv is None:
        lines.append(" ".join(["inv"] + head + ["->", "singular"]))
    else:
        lines.append(" ".join(["inv"] + head + ["->"] + result_tokens([inv[r][c] for r in range(n) for c in range(n)])))
    x0 = [Fraction(digits(rng, rng.uniform(-2, 2))) for _ in range(n)]
    b = [fifteen(v) for v in times(a, x0)]
    if not all(in_range(t) for t in b):
        b = [digits(rng, rng.uniform(-99, 99.999)) for _ in range(n)]
    if inv is None:
        lines.append(" ".join(["solve"] + head + ["|"] + b + ["->", "singular"]))
    else:
        x = times(inv, [Fraction(t) for t in b])
        lines.append(" ".join(["solve"] + head + ["|"] + b + ["->"] + result_tokens(x)))
    return lines


def mul_line(rng):
    tag = rng.choice(["spread", "cancel", "tiny", "huge"])
    r, c = rng.choice([1, 2, 3, 4, 6]), rng.choice([1, 2, 3, 4, 6])
    k = rng.choice([2, 3, 4, 6, 12, 30])
    if tag == "spread":
        a = [digits(rng, rng.uniform(-99, 99.999)) for _ in range(r * k)]
        b = [digits(rng, rng.uniform(-99, 99.999)) for _ in range(k * c)]
    elif tag == "tiny":
        k = rng.choice([12, 30, 60])
        a = [digits(rng, rng.uniform(-51, -49)) for _ in range(r * k)]
        b = [digits(rng, rng.uniform(-51, -49)) for _ in range(k * c)]
    else:
        scale = rng.uniform(-40, 40) if tag == "cancel" else rng.uniform(50, 99.9)
        a = [digits(rng, scale + rng.uniform(-1, 1)) for _ in range(r * k)]
        b = [digits(rng, rng.uniform(-1, 1) + (rng.uniform(-30, 30) if tag == "cancel" else rng.uniform(0.1, 40)))
             for _ in range(k * c)]
        # the last entry of each row of a chosen so that the row times the first column nearly cancels
        for i in range(r):
            col = [Fraction(b[t * c]) for t in range(k)]
            row = [Fraction(a[i * k + t]) for t in range(k)]
            partial = sum(x * y for x, y in zip(row[:-1], col[:-1]))
            a[i * k + k - 1] = fifteen(-partial / col[-1])
            if not in_range(a[i * k + k - 1]):
                return None
    if not all(in_range(t) for t in a + b):
        return None
    A = [[Fraction(a[i * k + t]) for t in range(k)] for i in range(r)]
    B = [[Fraction(b[t * c + j]) for j in range(c)] for t in range(k)]
    P = [sum(A[i][t] * B[t][j] for t in range(k)) for i in range(r) for j in range(c)]
    return " ".join(["mul", tag, str(r), str(k), str(c)] + a + ["|"] + b + ["->"] + result_tokens(P))


def main():
    rng = random.Random(SEED)
    print("# Matrices over the whole range against exact fractions: written by gen_linalg_audit_vectors.py.")
    made = 0
    while made < CASES:
        lines = square_lines(rng)
        for line in lines:
            print(line)
        made += 1 if lines else 0
    made = 0
    while made < MUL_CASES:
        line = mul_line(rng)
        if line is not None:
            print(line)
            made += 1


if __name__ == "__main__":
    main()
