#!/usr/bin/env python3
"""Reference model of the conic analysis values, written from their rules
alone on the decimal model of ../numbers/gen_real_vectors.py (standard library
only). It writes conic_vectors.txt, which ConicVectorTest.cpp replays through
the letter variables and ConicComputeResult.

The operations are those of the analysis: the noise-cleaned sum, difference
and product (the fraction-aware real operation, then noise cleaning), the
cleaned quotient, and the plain square root, negation and absolute value.

Line form (cells are 24 hex digits, coefficients in the order A B C D H K R):

  conic TYPE COMMAND INDEX A B C D H K R -> RESULT

RESULT is one of
  P COUNT X Y      a point, COUNT 0 for a single solution, else 2 or 4
  LX V | LY V      a line X = V or Y = V
  N LETTER V       a number stored in L, E or R
  NONE             no real solution ("Not Found")
  E:3              Ma ERROR

Run:  python3 gen_conic_vectors.py > conic_vectors.txt
"""

import contextlib
import io
import os
import random
import sys
from fractions import Fraction as F

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "numbers"))
with contextlib.redirect_stdout(io.StringIO()):
    import gen_real_vectors as rv  # noqa: E402
    import gen_complex_vectors as cv  # noqa: E402

ZERO = rv.zero_cell()
ONE = rv.num(1)
TWO = rv.num(2)
FOUR = rv.num(4)

FOCUS, SYMMETRY, DIRECTRIX, VERTEX, LENGTH, ECCENTRICITY, XICPT, YICPT, CENTER, RADIUS = range(30248, 30258)

# The commands each type's menus offer.
OFFERED = {
    1: [FOCUS, SYMMETRY, DIRECTRIX, VERTEX, LENGTH, XICPT, YICPT, ECCENTRICITY],
    5: [CENTER, RADIUS, XICPT, YICPT],
    7: [FOCUS, XICPT, YICPT, VERTEX, CENTER, ECCENTRICITY],
    8: [FOCUS, XICPT, YICPT, VERTEX, CENTER, ECCENTRICITY],
}
for t in (2, 3, 4):
    OFFERED[t] = OFFERED[1]
OFFERED[6] = OFFERED[5]
OFFERED[9] = OFFERED[8]


def clean(c): return rv.real_clean_noise(c)
def add(a, b): return clean(cv.add_clean(a, b))
def sub(a, b): return clean(cv.sub_clean(a, b))
def mul(a, b): return clean(rv.real_arith('RealMultiply', a, b))
def div(a, b): return clean(rv.real_arith('RealDivide', a, b))
def sqrt(a): return rv.real_sqrt(a)
def neg(a): return rv.real_negate(a)
def absv(a): return rv.real_abs(a)
def err(c): return rv.is_error(c)
def less(a, b): return rv.RealIsLess(a, b) == 1
def greater(a, b): return rv.RealIsGreater(a, b) == 1
def equal(a, b): return rv.RealIsEqual(a, b) == 1


def general_vertex(A, B, C, s, cleaned):
    """C - B^2/(4A) + s/(4A) of a parabola in general form (s of -1, 0 or 1): where the cleaned
    steps leave the range (B^2 past 1E100), (4AC - B^2 + s)/(4A) of the coefficients' exact values,
    rounded once to 15 digits."""
    if not err(cleaned) or any(rv.is_fraction(c) or err(c) for c in (A, B, C)) or equal(A, ZERO):
        return cleaned
    a, b, c = (rv.real_value(x) for x in (A, B, C))
    return rv.real_cell(rv.round_digits((4 * a * c - b * b + s) / (4 * a), 15))


def wide_or(cleaned, value_of, *cells):
    """The cleaned result, or where its steps left the range (2A of 9E99) while the result is in
    it, value_of the coefficients' exact values, rounded once to 15 digits."""
    if not err(cleaned) or any(rv.is_fraction(c) or err(c) for c in cells):
        return cleaned
    v = value_of(*(rv.real_value(c) for c in cells))
    return cleaned if v is None else rv.real_cell(rv.round_digits(v, 15))


def exact_root(a, b, c, minus):
    """(-b -+ sqrt(b^2 - 4ac))/(2a) at 120 digits, as a fraction (None for none)."""
    import mpmath as mp
    with mp.workdps(500):
        t = b * b - 4 * a * c
        if a == 0 or t < 0:
            return None
        r = mp.sqrt(mp.mpf(t.numerator) / t.denominator)
        mb = -mp.mpf(b.numerator) / b.denominator
        v = (mb - r if minus else mb + r) / (2 * mp.mpf(a.numerator) / a.denominator)
        return F(mp.nstr(v, 100, min_fixed=1, max_fixed=0))


class NoSolution(Exception):
    pass


def compute(typ, cmd, index, A, B, C, D, H, K, R):
    """The result as a tuple: ('P', count, x, y), ('LX', v), ('LY', v),
    ('N', letter, v), ('NONE',) or ('E',)."""
    def p(): return div(ONE, mul(FOUR, A))
    def s(): return wide_or(div(neg(B), mul(TWO, A)), lambda a, b: -b / (2 * a) if a else None, A, B)
    def q(): return div(neg(mul(B, B)), mul(FOUR, A))
    def ce(): return sqrt(absv(sub(mul(A, A), mul(B, B))))
    def ch(): return sqrt(add(mul(A, A), mul(B, B)))
    minus = index == 1  # index 1 takes the minus sign

    def pm(a, b):
        return sub(a, b) if minus else add(a, b)

    def two_or_one(t, one, two):
        """t < 0: none; t = 0: the single point; else the index's point."""
        if err(t):
            return ('E',)
        if less(t, ZERO):
            return ('NONE',)
        if equal(t, ZERO):
            x, y = one()
            return ('P', 0, x, y)
        x, y = two()
        return ('P', 2, x, y)

    def point(x, y, count=0):
        return ('P', count, x, y)

    def quad_roots(b, c):
        t = sub(mul(b, b), mul(mul(FOUR, A), c))
        if err(t) and not any(rv.is_fraction(x) or err(x) for x in (A, b, c)):
            # b^2 past the range: the exact discriminant's sign tells the count of roots.
            e = rv.real_value(b) ** 2 - 4 * rv.real_value(A) * rv.real_value(c)
            t = ONE if e > 0 else ZERO if e == 0 else rv.num(-1)
        return t, (lambda: wide_or(div(pm(neg(b), sqrt(t)), mul(TWO, A)),
                                   lambda a, bb, cc: exact_root(a, bb, cc, minus), A, b, c))

    if cmd == FOCUS:
        if typ == 1: return point(add(H, p()), K)
        if typ == 2: return point(general_vertex(A, B, C, 1, add(add(C, q()), p())), s())
        if typ == 3: return point(H, add(K, p()))
        if typ == 4: return point(s(), general_vertex(A, B, C, 1, add(add(C, q()), p())))
        plus = index == 1  # the foci take + first
        if typ == 7:
            d = ce()
            if greater(A, B):
                return point(add(H, d) if plus else sub(H, d), K, 2)
            return point(H, add(K, d) if plus else sub(K, d), 2)
        d = ch()
        if typ == 8: return point(add(H, d) if plus else sub(H, d), K, 2)
        if typ == 9: return point(H, add(K, d) if plus else sub(K, d), 2)
    if cmd == SYMMETRY:
        if typ == 1: return ('LY', K)
        if typ == 2: return ('LY', s())
        if typ == 3: return ('LX', H)
        return ('LX', s())
    if cmd == DIRECTRIX:
        if typ == 1: return ('LX', sub(H, p()))
        if typ == 2: return ('LX', general_vertex(A, B, C, -1, sub(add(C, q()), p())))
        if typ == 3: return ('LY', sub(K, p()))
        if typ == 4: return ('LY', general_vertex(A, B, C, -1, sub(add(C, q()), p())))
    if cmd == VERTEX:
        if typ in (1, 3): return point(H, K)
        if typ == 2: return point(general_vertex(A, B, C, 0, add(C, q())), s())
        if typ == 4: return point(s(), general_vertex(A, B, C, 0, add(C, q())))
        if typ == 7:
            return [point(add(H, A), K, 4), point(H, add(K, B), 4),
                    point(sub(H, A), K, 4), point(H, sub(K, B), 4)][index - 1]
        if typ == 8: return point(add(H, A) if index == 1 else sub(H, A), K, 2)
        if typ == 9: return point(H, add(K, A) if index == 1 else sub(K, A), 2)
    if cmd == LENGTH:
        return ('N', 'L', absv(div(ONE, A)))
    if cmd == ECCENTRICITY:
        if typ <= 4:
            return ('N', 'E', ONE)
        if typ == 7:
            if equal(A, B):
                return ('N', 'E', ZERO)
            a, b = (A, B) if greater(A, B) else (B, A)
            r = div(b, a)
            e = sqrt(sub(ONE, mul(r, r)))
            if err(e) or equal(e, ONE):
                return ('E',)
            return ('N', 'E', e)
        r = div(B, A)
        e = sqrt(add(ONE, mul(r, r)))
        if err(e) or not greater(e, ONE):
            return ('E',)
        return ('N', 'E', e)
    if cmd == XICPT:
        if typ == 1: return point(add(mul(A, mul(K, K)), H), ZERO)
        if typ == 2: return point(C, ZERO)
        if typ == 3:
            t = mul(neg(K), A)
            return two_or_one(t, lambda: (H, ZERO), lambda: (pm(H, sqrt(div(neg(K), A))), ZERO))
        if typ in (4, 6):
            t, root = quad_roots(B, C if typ == 4 else D)
            return two_or_one(t, lambda: (s(), ZERO), lambda: (root(), ZERO))
        if typ == 5:
            t = sub(mul(R, R), mul(K, K))
            return two_or_one(t, lambda: (H, ZERO), lambda: (pm(H, sqrt(t)), ZERO))
        if typ == 7:
            t = sub(mul(B, B), mul(K, K))
            return two_or_one(t, lambda: (H, ZERO), lambda: (
                pm(H, mul(A, sqrt(sub(ONE, mul(div(K, B), div(K, B)))))), ZERO))
        if typ == 8:
            r = div(K, B)
            return point(pm(H, mul(A, sqrt(add(ONE, mul(r, r))))), ZERO, 2)
        if typ == 9:
            t = sub(mul(K, K), mul(A, A))
            return two_or_one(t, lambda: (H, ZERO), lambda: (
                pm(H, mul(B, sqrt(sub(mul(div(K, A), div(K, A)), ONE)))), ZERO))
    if cmd == YICPT:
        if typ == 1:
            t = mul(H, A)
            if err(t):
                return ('E',)
            if greater(t, ZERO):
                return ('NONE',)
            if equal(t, ZERO):
                return point(ZERO, K)
            return point(ZERO, pm(K, sqrt(div(neg(H), A))), 2)
        if typ == 2:
            t, root = quad_roots(B, C)
            return two_or_one(t, lambda: (ZERO, s()), lambda: (ZERO, root()))
        if typ == 3: return point(ZERO, add(mul(A, mul(H, H)), K))
        if typ == 4: return point(ZERO, C)
        if typ == 5:
            t = sub(mul(R, R), mul(H, H))
            return two_or_one(t, lambda: (ZERO, K), lambda: (ZERO, pm(K, sqrt(t))))
        if typ == 6:
            t, root = quad_roots(C, D)
            return two_or_one(t, lambda: (ZERO, div(neg(C), mul(TWO, A))), lambda: (ZERO, root()))
        if typ == 7:
            t = sub(mul(A, A), mul(H, H))
            return two_or_one(t, lambda: (ZERO, K), lambda: (
                ZERO, pm(K, mul(B, sqrt(sub(ONE, mul(div(H, A), div(H, A))))))))
        if typ == 8:
            t = sub(mul(H, H), mul(A, A))
            return two_or_one(t, lambda: (ZERO, K), lambda: (
                ZERO, pm(K, mul(B, sqrt(sub(mul(div(H, A), div(H, A)), ONE))))))
        if typ == 9:
            r = div(H, B)
            return point(ZERO, pm(K, mul(A, sqrt(add(ONE, mul(r, r))))), 2)
    if cmd == CENTER:
        if typ == 6: return point(s(), div(neg(C), mul(TWO, A)))
        return point(H, K)
    if cmd == RADIUS:
        if typ == 5: return ('N', 'R', R)
        a4 = mul(FOUR, mul(A, A))
        return ('N', 'R', sqrt(sub(add(div(mul(B, B), a4), div(mul(C, C), a4)), div(D, A))))
    raise ValueError((typ, cmd))


def shown(res):
    """An error value among the results is Ma ERROR."""
    if res[0] == 'P' and (err(res[2]) or err(res[3])):
        return ('E',)
    if res[0] in ('LX', 'LY') and err(res[1]):
        return ('E',)
    if res[0] == 'N' and err(res[2]):
        return ('E',)
    return res


def hx(c):
    return c.hex().upper()


def text(res):
    k = res[0]
    if k == 'P': return "P %d %s %s" % (res[1], hx(res[2]), hx(res[3]))
    if k in ('LX', 'LY'): return "%s %s" % (k, hx(res[1]))
    if k == 'N': return "N %s %s" % (res[1], hx(res[2]))
    if k == 'NONE': return "NONE"
    return "E:3"


def cell(v):
    if isinstance(v, str):
        return rv.text_to_value(v.encode())
    if v.denominator == 1:
        return rv.num(int(v))
    return rv.text_to_fraction(("%da%d" % (v.numerator, v.denominator)).encode())


def main():
    rnd = random.Random(20261216)
    print("# written by gen_conic_vectors.py; do not edit")
    # The edge cases first, then random coefficient sets.
    sets = [
        (3, dict(A="2", H="1", K="3")),            # Y = 2(X-1)^2 + 3
        (4, dict(A="1", B="0", C="-4")),           # Y = X^2 - 4
        (4, dict(A="1", B="0", C="1")),            # Y = X^2 + 1
        (4, dict(A="1", B="2", C="1")),            # a double root
        (7, dict(A="3", B="2", H="1", K="-1")),
        (7, dict(A="2", B="2", H="0", K="0")),
        (7, dict(A="2", B="3", H="0", K="2")),
        (8, dict(A="2", B="1", H="1", K="1")),
        (9, dict(A="1", B="2", H="3", K="1")),
        (5, dict(H="1", K="2", R="2")),
        (5, dict(H="3", K="0", R="2")),
        (6, dict(A="1", B="-2", C="4", D="-4")),
        (6, dict(A="2", B="0", C="0", D="2")),
        (1, dict(A="0.5", K="1", H="-2")),
        (1, dict(A="-1", K="0", H="0")),
        (2, dict(A="1", B="-3", C="2")),
        (2, dict(A="3", B="1", C="5")),
        (3, dict(A="-1", H="2", K="4")),
        (3, dict(A="1", H="0", K="0")),
        (3, dict(A="1", H="2", K="3")),
        (1, dict(A=F(1, 3), K=F(2, 3), H="1")),
        (4, dict(A=F(1, 3), B=F(-1, 2), C=F(-5, 7))),
        (9, dict(A="1", B="1", H="0", K="0.5")),
        (9, dict(A="2", B="3", H="0", K="2")),
        (8, dict(A="1", B="1", H="1", K="0")),
        (8, dict(A="3", B="4", H="-3", K="-1")),
        (7, dict(A="5", B="3", H="4", K="3")),
        (4, dict(A="1E-99", B="1E99", C="1E99")),
        (2, dict(A="9E99", B="9E99", C="1")),
        # Ma ERROR: an eccentricity that rounds to 1 (ellipse) or not above 1
        # (hyperbolas), and A = 0 wherever a quotient by A or B is taken.
        (7, dict(A="2", B="0", H="1", K="1")),
        (7, dict(A="1", B="1E-9", H="0", K="0")),
        (7, dict(A="1E-9", B="1", H="0", K="0")),
        (8, dict(A="1", B="1E-9", H="0", K="0")),
        (9, dict(A="1", B="0", H="0", K="0")),
        (1, dict(A="0", K="1", H="1")),
        (3, dict(A="0", H="1", K="1")),
        (4, dict(A="0", B="1", C="1")),
        (6, dict(A="0", B="1", C="1", D="1")),
        (8, dict(A="0", B="1", H="0", K="0")),
        (9, dict(A="1", B="0", H="1", K="2")),
    ]
    for _ in range(60):
        typ = rnd.randint(1, 9)
        def r():
            if rnd.random() < 0.2:
                return F(rnd.randint(-9, 9), rnd.randint(2, 9))
            return "%d.%d" % (rnd.randint(-9, 9), rnd.randint(0, 99)) if rnd.random() < 0.5 else str(rnd.randint(-9, 9))
        co = {k: r() for k in "ABCDHKR"}
        if typ >= 7:
            for k in "AB":
                if cell(co[k]) == ZERO or less(cell(co[k]), ZERO):
                    co[k] = str(rnd.randint(1, 6))
        if cell(co["A"]) == ZERO or rv.RealIsEqual(cell(co["A"]), ZERO) == 1:
            co["A"] = "1"
        sets.append((typ, co))
    for typ, co in sets:
        cells = [cell(co.get(k, "0")) for k in "ABCDHKR"]
        for cmd in OFFERED[typ]:
            counts = 1
            res = shown(compute(typ, cmd, 1, *cells))
            if res[0] == 'P' and res[1] > 0:
                counts = res[1]
            for index in range(1, counts + 1):
                res = shown(compute(typ, cmd, index, *cells))
                print("conic %d %d %d %s -> %s" % (typ, cmd, index, " ".join(hx(c) for c in cells), text(res)))


if __name__ == "__main__":
    main()
