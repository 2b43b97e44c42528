#!/usr/bin/env python3
"""Reference model of the four matrix row operations, and generator of
row_vectors.txt.

It stands on the value layer of gen_list_vectors.py (itself on the real and
complex models) and calls no C++ code. The operations, by code:

    11  swap:           row m <-> row n
    12  scale:          k x row m            -> row m
    13  scale and add:  k x row m + row n    -> row n
    14  add:            row m + row n        -> row n

Row numbers are checked first: every row the operation uses must lie in
1..rows, else Dimension ERROR (9); scale does not use n. Then, for 12 to 14,
a first pass computes every new element (k x a, k x a + b, a + b with a the
element of row m and b that of row n) and stops at the first error, which is
the result and leaves the matrix as it was; a second pass computes each
element again, cleans its rounding noise and stores it. A swap just
exchanges the two rows.

Lines (tokens as in list_vectors.txt: N:<24-byte value>, E:<code>,
<kind>:<r>x<c>:<cells>):

    rowop CODE K M N MATRIX -> MATRIX'     the matrix after the operation
    rowop CODE K M N MATRIX -> E:<code>    the error; the matrix unchanged

Run:  python3 gen_row_vectors.py > row_vectors.txt
"""

import contextlib
import io
import os
import random
import sys
from fractions import Fraction as F

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "numbers"))
with contextlib.redirect_stdout(io.StringIO()):
    import gen_list_vectors as lv  # noqa: E402
    import gen_real_vectors as rv  # noqa: E402

SWAP, SCALE, SCALE_ADD, ADD = 11, 12, 13, 14
DIMENSION = 9

R = random.Random(10120)


def rows_used(code, m, n):
    return [m] if code == SCALE else [m, n]


def new_element(code, k, a, b):
    if code == SCALE:
        return lv.vmul(k, a)
    if code == SCALE_ADD:
        return lv.vadd(lv.vmul(k, a), b)
    return lv.vadd(a, b)


def row_operation(mat, code, k, m, n):
    """The new matrix (an Arr), or the error value."""
    if any(r < 1 or r > mat.rows for r in rows_used(code, m, n)):
        return lv.err(DIMENSION)
    values = list(mat.values)
    cols = mat.cols
    if code == SWAP:
        for j in range(cols):
            a, b = values[(m - 1) * cols + j], values[(n - 1) * cols + j]
            values[(m - 1) * cols + j], values[(n - 1) * cols + j] = b, a
        return lv.Arr(values, mat.rows, cols)
    target = m if code == SCALE else n
    for j in range(cols):
        r = new_element(code, k, mat.values[(m - 1) * cols + j], mat.values[(n - 1) * cols + j] if code != SCALE else None)
        if lv.is_err(r):
            return r
    for j in range(cols):
        r = new_element(code, k, mat.values[(m - 1) * cols + j], mat.values[(n - 1) * cols + j] if code != SCALE else None)
        values[(target - 1) * cols + j] = lv.vclean(r)
    return lv.Arr(values, mat.rows, cols)


def real(v):
    return lv.real_value(rv.real_cell(F(v)))


def emit(code, k, m, n, mat):
    r = row_operation(mat, code, k, m, n)
    out = lv.arr_token(r) if isinstance(r, lv.Arr) else lv.value_token(r)
    print(" ".join(["rowop", str(code), lv.value_token(k), str(m), str(n), lv.arr_token(mat), "->", out]))


def rand_matrix(rows, cols, kind):
    return lv.Arr([lv.rand_elem(kind) for _ in range(rows * cols)], rows, cols)


def main():
    print("# Matrix row operations: written by gen_row_vectors.py (reference model).")
    lv.R.seed(10120)
    # Random real matrices, every operation, decimal and integer scalars.
    for _ in range(24):
        rows, cols = R.randint(1, 5), R.randint(1, 6)
        mat = rand_matrix(rows, cols, R.choice(['int', 'dec']))
        code = R.choice([SWAP, SCALE, SCALE_ADD, ADD])
        k = lv.rand_elem(R.choice(['int', 'dec'])) if code in (SCALE, SCALE_ADD) else real(0)
        m, n = R.randint(1, rows), R.randint(1, rows)
        emit(code, k, m, n if code != SCALE else 0, mat)
    # Sums that leave rounding noise behind: 0.1 x 3 - 0.3 and friends.
    third = lv.Arr([real(F(1, 10)), real(F(2, 10)), real(F(-3, 10)), real(F(7, 10))], 2, 2)
    emit(SCALE_ADD, real(-3), 1, 2, third)
    emit(SCALE_ADD, lv.real_value(rv.text_to_fraction(b"1a3")), 2, 1, lv.Arr([real(1), real(2), real(-1), real(5)], 2, 2))
    emit(SCALE, lv.real_value(rv.text_to_fraction(b"1a3")), 1, 0, lv.Arr([real(3), real(1), real(2), real(6)], 2, 2))
    # Scale by zero, a swap of a row with itself, add a row to itself.
    mat = rand_matrix(3, 3, 'dec')
    emit(SCALE, real(0), 2, 0, mat)
    emit(SWAP, real(0), 2, 2, mat)
    emit(ADD, real(0), 3, 3, mat)
    # Overflow: the first pass fails, nothing changes.
    big = lv.Arr([real(F(9, 1) * F(10) ** 99), real(1), real(F(5) * F(10) ** 99), real(2)], 2, 2)
    emit(SCALE_ADD, real(10), 1, 2, big)
    emit(SCALE, real(-20), 1, 0, big)
    emit(ADD, real(0), 1, 1, big)
    emit(ADD, real(0), 2, 1, big)
    # Row numbers outside 1..rows.
    for code, m, n in ((SWAP, 0, 1), (SWAP, 1, 4), (SCALE, 4, 0), (SCALE, 0, 0), (SCALE_ADD, 1, 4), (ADD, 4, 1)):
        emit(code, real(2), m, n, rand_matrix(3, 2, 'int'))
    # Complex matrices: the imaginary block stays while an element is complex.
    z = lv.Arr([lv.complex_number(1, 2), lv.complex_number(3, 0), lv.complex_number(0, -1),
                lv.complex_number(4, 4)], 2, 2)
    emit(SCALE, real(2), 1, 0, z)
    emit(SCALE_ADD, real(-1), 2, 1, z)
    emit(ADD, real(0), 1, 2, z)
    emit(SWAP, real(0), 1, 2, z)
    # The only complex element cancelled: the matrix comes out real.
    w = lv.Arr([lv.complex_number(1, 1), lv.complex_number(2, 0), lv.complex_number(5, 0),
                lv.complex_number(3, 0)], 2, 2)
    emit(SCALE, real(0), 1, 0, w)
    # Row 1 made real while row 2 keeps a complex element.
    emit(ADD, real(0), 2, 1, lv.Arr([lv.complex_number(1, 1), lv.complex_number(2, 0), lv.complex_number(0, -1),
                                     lv.complex_number(3, 0)], 2, 2))
    # A wide matrix.
    emit(SCALE_ADD, real(F(-25, 10)), 3, 1, rand_matrix(3, 12, 'dec'))


if __name__ == "__main__":
    sys.exit(main())
