#!/usr/bin/env python3
"""Reference model of the conic graph's evaluation and of the coefficient
check, written from their rules alone on the decimal model of
../../numbers/gen_real_vectors.py (standard library only). It writes
conic_function_vectors.txt, which ConicFunctionVectorTest.cpp replays through
the letter variables, the function table's callbacks and the check.

The operations: the noise-cleaned sum, difference and product and the
cleaned quotient of the conic analysis model (../gen_conic_vectors.py), the
plain square root, and sine and cosine in the angle unit, each cleaned.

Line forms (cells are 24 hex digits, coefficients in the order A B C D H K R):

  valid TYPE A B C D H K R -> 0|1                 1: the coefficients cannot be drawn
  fn TYPE ENTRY UNIT V A B C D H K R -> CODE X    X= and Y= entries (V is Y or X)
  fn TYPE ENTRY UNIT V A B C D H K R -> CODE X Y  parametric entries (V is T)

CODE is 0 or the error number of the first error value (X before Y). UNIT is
the angle unit: 0 degrees, 1 radians.

Run:  python3 gen_conic_function_vectors.py > conic_function_vectors.txt
"""

import contextlib
import io
import os
import random
import sys
from fractions import Fraction as F

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "..", "numbers"))
with contextlib.redirect_stdout(io.StringIO()):
    import gen_conic_vectors as cm  # noqa: E402
    import gen_trace_vectors as tm  # noqa: E402
    import gen_real_vectors as rv  # noqa: E402

add, sub, mul, div, sqrt = cm.add, cm.sub, cm.mul, cm.div, cm.sqrt
ZERO, ONE, TWO, FOUR = cm.ZERO, cm.ONE, cm.TWO, cm.FOUR


def sq(a): return mul(a, a)
def sin(t, unit): return rv.real_clean_noise(tm.angle_op("sin", t, unit))
def cos(t, unit): return rv.real_clean_noise(tm.angle_op("cos", t, unit))


def err_code(c):
    return c[1] if rv.is_error(c) else 0


def entries(typ):
    return 2 if typ >= 8 else 1


def evaluate(typ, entry, unit, v, A, B, C, D, H, K, R):
    """The entry's value(s) at v: a list of one cell (X= or Y=) or two (X, Y)."""
    if typ == 1: return [add(mul(A, sq(sub(v, K))), H)]
    if typ in (2, 4): return [add(add(mul(A, sq(v)), mul(B, v)), C)]
    if typ == 3: return [add(mul(A, sq(sub(v, H))), K)]
    if typ == 5: return [sub(H, mul(R, cos(v, unit))), sub(K, mul(R, sin(v, unit)))]
    if typ == 6:
        rho = sqrt(sub(div(add(sq(B), sq(C)), mul(FOUR, sq(A))), div(D, A)))
        twoA = mul(TWO, A)
        return [sub(mul(rho, cos(v, unit)), div(B, twoA)), sub(mul(rho, sin(v, unit)), div(C, twoA))]
    if typ == 7: return [sub(H, mul(A, cos(v, unit))), sub(K, mul(B, sin(v, unit)))]
    centre, shift = (H, K) if typ == 8 else (K, H)
    root = mul(A, sqrt(add(div(sq(sub(v, shift)), sq(B)), ONE)))
    return [add(centre, root) if entry == 0 else sub(centre, root)]


def invalid(typ, A, B, C, D, H, K, R):
    """A comparison with an error value counts as invalid."""
    def positive(c):
        return not rv.is_error(c) and cm.greater(c, ZERO)
    if typ <= 4:
        return rv.is_error(A) or cm.equal(A, ZERO)
    if typ == 5:
        return not positive(R)
    if typ == 6:
        if not positive(A):
            return True
        left = add(sq(B), sq(C))
        right = mul(mul(FOUR, A), D)
        if rv.is_error(left) or rv.is_error(right):
            return True
        return not cm.greater(left, right)
    return not positive(A) or not positive(B)


def hx(c): return c.hex().upper()


def main():
    rnd = random.Random(20261216)
    print("# written by gen_conic_function_vectors.py; do not edit")
    sets = [
        (1, dict(A="2", K="1", H="-3")),
        (2, dict(A="1", B="-2", C="0.5")),
        (3, dict(A="2", H="1", K="3")),
        (4, dict(A=F(1, 3), B=F(-1, 2), C="4")),
        (5, dict(H="1", K="2", R="2")),
        (6, dict(A="1", B="-2", C="4", D="-4")),
        (6, dict(A="2", B="0", C="0", D="2")),     # rho^2 negative: Ma ERROR
        (7, dict(A="3", B="2", H="1", K="-1")),
        (8, dict(A="2", B="1", H="1", K="1")),
        (9, dict(A="1", B="2", H="3", K="1")),
        (4, dict(A="9E99", B="0", C="0")),          # overflow
        (8, dict(A="1", B="0", H="0", K="0")),      # a quotient by zero
    ]
    for _ in range(24):
        typ = rnd.randint(1, 9)
        def r():
            if rnd.random() < 0.2:
                return F(rnd.randint(-9, 9), rnd.randint(2, 9))
            return "%d.%d" % (rnd.randint(-9, 9), rnd.randint(0, 99))
        co = {k: r() for k in "ABCDHKR"}
        if typ >= 5:
            for k in "ABR":
                co[k] = str(rnd.randint(1, 6))
        sets.append((typ, co))
    samples = ["0", "1", "-2.5", "0.3", "7", F(1, 3)]
    angles = {0: ["0", "30", "90", "135", "-45", "270"], 1: ["0", "0.5", "1.5707963267949", "3", "-1", "6.2831853071796"]}
    for typ, co in sets:
        cells = [cm.cell(co.get(k, "0")) for k in "ABCDHKR"]
        coeffs = " ".join(hx(c) for c in cells)
        for entry in range(entries(typ)):
            if typ in (5, 6, 7):
                runs = [(unit, t) for unit in (0, 1) for t in angles[unit]]
            else:
                runs = [(1, s) for s in samples]
            for unit, text in runs:
                v = cm.cell(text)
                out = evaluate(typ, entry, unit, v, *cells)
                code = next((err_code(c) for c in out if err_code(c)), 0)
                print("fn %d %d %d %s %s -> %d %s" % (typ, entry, unit, hx(v), coeffs, code,
                                                       " ".join(hx(c) for c in out)))
    # The check: the edges of each rule, then the sets above.
    checks = [
        (1, dict(A="0")), (2, dict(A="0.0")), (3, dict(A="-1E-99")), (4, dict(A="1")),
        (5, dict(R="0")), (5, dict(R="-1")), (5, dict(R="1E-99")),
        (6, dict(A="-1", B="0", C="0", D="-4")), (6, dict(A="0", B="1", C="1", D="0")),
        (6, dict(A="1", B="2", C="0", D="1")), (6, dict(A="1", B="2", C="0", D="0.99")),
        (6, dict(A="1", B="9E99", C="9E99", D="0")),
        (7, dict(A="1", B="0")), (7, dict(A="0", B="1")), (7, dict(A="1", B="1")),
        (8, dict(A="-2", B="1")), (9, dict(A="1", B="-1")), (9, dict(A=F(1, 3), B=F(2, 7))),
    ]
    for typ, co in checks + sets:
        cells = [cm.cell(co.get(k, "0")) for k in "ABCDHKR"]
        print("valid %d %s -> %d" % (typ, " ".join(hx(c) for c in cells), 1 if invalid(typ, *cells) else 0))
    # An error value among the letters.
    bad = rv.err_cell(3)
    for typ in (1, 5, 6, 7):
        cells = [cm.cell("1") for _ in "ABCDHKR"]
        cells[{1: 0, 5: 6, 6: 3, 7: 1}[typ]] = bad
        print("valid %d %s -> %d" % (typ, " ".join(hx(c) for c in cells), 1 if invalid(typ, *cells) else 0))


if __name__ == "__main__":
    main()
