#!/usr/bin/env python3
"""Reference model of the list sorts with companion lists, the determinant and
inverse through the Crout decomposition, the linear systems with their complex
constants made real, and the roots of quadratic and cubic polynomials, and
generator of linalg_vectors.txt.

It stands on the landed models and calls no C++ code: the real operations on
cells come from gen_real_vectors.py, the complex ones from
gen_complex_vectors.py and the value layer on 24-byte values (and the matrix
product) from gen_list_vectors.py. Every step below is one value-layer
operation in the order the C++ performs it:

- index sorts: median-of-three partitioning of ranges of eight or more
  positions, straight insertion below, the larger part waiting on a stack;
  complex keys compare by modulus;
- the decomposition: pivot search by modulus (lowest row among equals, the
  threshold 1E-99), the row record exchanged with the rows, Crout's columns of
  L and rows of U, and the exchange parity for the determinant's sign;
- the closed forms for 2 by 2 and 3 by 3 determinants and real 2 by 2
  inverses; forward and back substitution with noise cleaning;
- the row scaling that turns complex constants into real ones;
- the inverse and the systems of elements near an end of the numbers moved
  to about 1 by a power of ten first, and the result moved back;
- the quadratic formula without cancellation, Cardano's and the
  trigonometric method with the newton polish of each real root and the
  complex pair from the quotient by the real root, and the
  merging of equal roots.

For integer matrices the generator checks determinant, inverse and solution
against exact rational Gaussian elimination, and every root against cmath to
twelve digits (simple roots against roots found with cmath, every root by
its residual), so that the model is not only self-consistent.

Tokens are those of gen_list_vectors.py (N: number, E: error, 20/A0 lists and
30/B0 matrices with their cells). Lines:

    sortidx a|d KEYS -> ORDER        ORDER the 1-based index permutation, comma-separated
    det M -> VALUE                   inv M -> RESULT
    norm A B -> A' B'                NormalizeComplexConstants on heap copies
    solve A B -> RESULT              SolveLinearSystem
    roots MODE COEFFS -> ROOTS MULTS (or E:code twice)

Run:  python3 gen_linalg_vectors.py > linalg_vectors.txt
"""

import cmath
import contextlib
import io
import os
import random
import sys
from fractions import Fraction as F

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
with contextlib.redirect_stdout(io.StringIO()):
    import gen_real_vectors as rv  # noqa: E402
    import gen_complex_vectors as cv  # noqa: E402
    import gen_list_vectors as lv  # noqa: E402

MA, BREAK, MEMORY, DIM, NO_REAL_ROOTS = 3, 1, 4, 9, 35
ZERO = rv.zero_cell()
VZERO = lv.real_value(ZERO)
VONE = lv.real_value(rv.num(1))
VTWO = lv.real_value(rv.num(2))
THRESHOLD = rv.real_cell(F(1, 10 ** 99))
THIRD = rv.real_divide_exact(rv.num(1), rv.num(3))
R = random.Random(20261215)

Arr = lv.Arr
vadd, vsub, vmul, vneg, vclean = lv.vadd, lv.vsub, lv.vmul, lv.vneg, lv.vclean
vdivx = lv.binary(rv.real_divide_exact, cv.cdivx)
is_err, is_complex, err = lv.is_err, lv.is_complex, lv.err


class Failure(Exception):
    def __init__(self, value):
        super().__init__()
        self.value = value


def vabs(v):
    if is_err(v):
        return v
    if is_complex(v):
        return lv.real_value(cv.cabs(*lv.pair(v))[0])
    return lv.real_value(rv.real_abs(v[:12]))


def vconj(v):
    if not is_complex(v):
        return v
    re, im = lv.pair(v)
    return lv.from_pair(re, rv.real_negate(im))


def less(a, b):
    return rv.RealIsLess(a[:12], b[:12])


def equal(a, b):
    return rv.RealIsEqual(a[:12], b[:12])


def num(k):
    return lv.real_value(rv.num(k))


# ---------------------------------------------------------------- sorts

def index_sort(keys, descending):
    """keys: 24-byte values of the key list. The order (1-based, index 0 unused) or a Failure (Ma)."""
    # A complex key list compares every element by modulus, real ones too.
    complex_list = any(is_complex(k) for k in keys)
    cells = [vabs(k) if complex_list else k for k in keys]
    n = len(keys)
    order = list(range(n + 1))

    def rel(x, y):  # "x after y" in the direction of the sort
        r = rv.RealIsLess(y[:12], x[:12]) if not descending else rv.RealIsLess(x[:12], y[:12])
        if r == -1:
            raise Failure(err(MA))
        return r == 1

    def key(p):
        return cells[order[p] - 1]

    def swap(x, y):
        order[x], order[y] = order[y], order[x]

    stack, left, right = [], 1, n
    while True:
        while right - left >= 7:
            m = (left + right) // 2
            swap(m, left + 1)
            if rel(key(left + 1), key(right)):
                swap(left + 1, right)
            if rel(key(left), key(right)):
                swap(left, right)
            if rel(key(left + 1), key(left)):
                swap(left + 1, left)
            p, a, i, j = order[left], key(left), left + 1, right
            while True:
                i += 1
                while rel(a, key(i)):
                    i += 1
                j -= 1
                while rel(key(j), a):
                    j -= 1
                if j < i:
                    break
                swap(i, j)
            order[left], order[j] = order[j], p
            if right - i + 1 < j - left:
                stack.append((left, j - 1))
                left = i
            else:
                stack.append((i, right))
                right = j - 1
        for q in range(left + 1, right + 1):
            v = order[q]
            a = cells[v - 1]
            s = q - 1
            while s >= 1 and rel(key(s), a):
                order[s + 1] = order[s]
                s -= 1
            order[s + 1] = v
        if not stack:
            return order[1:]
        left, right = stack.pop()


# ---------------------------------------------------------------- decomposition

class Work:
    """An n by n working matrix of 24-byte values with its row record."""

    def __init__(self, values, n, record):
        self.a = [list(values[r * n:(r + 1) * n]) for r in range(n)]
        self.n = n
        self.record = list(record)
        self.exchanges = 0


def find_pivot(w, k):
    best, row = vabs(w.a[k][k]), k
    for r in range(k + 1, w.n):
        m = vabs(w.a[r][k])
        c = less(best, m)
        if c == -1:
            raise Failure(err(MA))
        if c == 1:
            best, row = m, r
    c = rv.RealIsLess(best[:12], THRESHOLD)
    if c == -1:
        raise Failure(err(MA))
    if c == 1:
        return 2
    if row != k:
        w.exchanges += 1
        w.a[k], w.a[row] = w.a[row], w.a[k]
        w.record[k], w.record[row] = w.record[row], w.record[k]
    return 1


def reduced(w, start, row, col, upto):
    """start minus a[row][j] * a[j][col] for j = 0 .. upto - 1, from left to right."""
    s = start
    for j in range(upto):
        s = vsub(s, vmul(w.a[row][j], w.a[j][col]))
    return s


def eliminate(w):
    n, a = w.n, w.a
    for c in range(1, n):
        a[0][c] = vdivx(a[0][c], a[0][0])
    for k in range(1, n - 1):
        for i in range(k, n):
            a[i][k] = reduced(w, a[i][k], i, k, k)
        rc = find_pivot(w, k)
        if rc != 1:
            return rc
        for c in range(k + 1, n):
            a[k][c] = vdivx(reduced(w, a[k][c], k, c, k), a[k][k])
    last = reduced(w, a[n - 1][n - 1], n - 1, n - 1, n - 1)
    a[n - 1][n - 1] = last
    if equal(vabs(last), VZERO) == 1:
        return 2
    return 1


def decompose(w):
    rc = find_pivot(w, 0)
    return eliminate(w) if rc == 1 else rc


def element(m, r, c):
    return m.values[r * m.cols + c]


def determinant(m):
    if m.rows != m.cols:
        return err(DIM)
    n = m.rows
    if all(not is_complex(v) and equal(v, VZERO) == 1 for v in m.values):
        return VZERO
    rows = row_shifts(m)
    moved = row_scaled(m, rows) if rows is not None else None
    if moved is not None:
        det = grid_determinant(moved)
        if is_err(det):
            return det
        return times_power_of_ten(vclean(det), -sum(rows))
    return vclean(grid_determinant(m))


def grid_determinant(m):
    """The closed forms up to 3 x 3, else the decomposition; not cleaned."""
    n = m.rows
    e = lambda r, c: element(m, r, c)  # noqa: E731
    if n == 2:
        det = vsub(vmul(e(0, 0), e(1, 1)), vmul(e(0, 1), e(1, 0)))
    elif n == 3:
        terms = [((0, 0), (1, 1), (2, 2)), ((0, 1), (1, 2), (2, 0)), ((0, 2), (1, 0), (2, 1)),
                 ((0, 2), (1, 1), (2, 0)), ((0, 1), (1, 0), (2, 2)), ((0, 0), (1, 2), (2, 1))]
        det = VZERO
        for t, (x, y, z) in enumerate(terms):
            p = vmul(vmul(e(*x), e(*y)), e(*z))
            det = vadd(det, p) if t < 3 else vsub(det, p)
    else:
        w = Work(m.values, n, [ZERO] * n)
        try:
            rc = decompose(w)
        except Failure as f:
            return f.value
        if rc == 2:
            return VZERO
        det = VONE
        for k in range(n):
            det = vmul(det, w.a[k][k])
        if w.exchanges % 2:
            det = vneg(det)
    return det


def inverse_2x2(m, complex_flag):
    a, b, c, d = m.values
    det = vclean(vsub(vmul(a, d), vmul(b, c)))
    if is_err(det):
        return det
    out = [vdivx(d, det), vneg(vdivx(b, det)), vneg(vdivx(c, det)), vdivx(a, det)]
    for v in out:
        if is_err(v):
            return v
    return Arr([vclean(v) for v in out], 2, 2), complex_flag


def substitute(w, p):
    """Forward through L with the constants p, back through U; x or a Failure."""
    n, a = w.n, w.a
    y = [None] * n
    for r in range(n):
        s = p[r]
        for k in range(r):
            s = vsub(s, vmul(a[r][k], y[k]))
        y[r] = vdivx(s, a[r][r])
    x = [None] * n
    for r in range(n - 1, -1, -1):
        s = y[r]
        for k in range(r + 1, n):
            s = vsub(s, vmul(a[r][k], x[k]))
        x[r] = vclean(s)
    for v in x:
        if is_err(v):
            raise Failure(v)
    return x


def complex_2x2_refused(m):
    det = determinant(m)
    return is_complex(det) is False and rv.RealIsEqual(det[:12], ZERO) != 0


PLAIN_EXPONENT = 24


def exponent_span(values):
    """(largest, smallest) exponent of the nonzero element sizes; None where there is none, or an
    element is an error or an exact fraction."""
    exponents = []
    for v in values:
        if is_err(v):
            return None
        re, im = lv.pair(v)
        if rv.is_fraction(re) or (is_complex(v) and rv.is_fraction(im)):
            return None
        if bytes(v[:9]) == bytes(9):
            continue
        size = vabs(v)
        if is_err(size):
            return None
        exponents.append(rv.real_exponent(size[:12]))
    return (max(exponents), min(exponents)) if exponents else None


def elimination_shift(values):
    """The power of ten the elements are moved by before the decomposition: the largest to 1 .. 9.99
    (none below 1E-99) where its exponent is beyond +-24, else 0."""
    span = exponent_span(values)
    if span is None or -PLAIN_EXPONENT <= span[0] <= PLAIN_EXPONENT:
        return 0
    return max(-span[0], -99 - span[1])


def power_of_ten(n):
    return lv.real_value(rv.scale_pow10(rv.num(1), n))


def scaled(values, shift):
    p = power_of_ten(shift)
    return [vmul(v, p) for v in values]


def scale_result(result, shift):
    """(Arr, layout) with every element times 10^shift (two steps beyond +-99), or the error value."""
    if not isinstance(result, tuple) or shift == 0:
        return result
    arr, layout = result
    first = max(-99, min(99, shift))
    second = shift - first
    out = []
    for v in arr.values:
        v = vmul(v, power_of_ten(first))
        if second:
            v = vmul(v, power_of_ten(second))
        if is_err(v):
            return v
        out.append(v)
    return Arr(out, arr.rows, arr.cols), layout


def row_shifts(m):
    """The powers of ten, one a row, each row's largest element is moved to 1 .. 9.99 by (none of
    the row below 1E-99); None where the matrix is worked as it is (every element within +-24 in
    exponent, or an error or exact fraction among them)."""
    span = exponent_span(m.values)
    if span is None or (-PLAIN_EXPONENT <= span[0] <= PLAIN_EXPONENT and span[1] >= -PLAIN_EXPONENT):
        return None
    shifts = []
    for r in range(m.rows):
        row = exponent_span(m.values[r * m.cols:(r + 1) * m.cols])
        shifts.append(0 if row is None else max(-row[0], -99 - row[1]))
    return shifts


def times_power_of_ten(v, shift):
    """v times 10^shift in steps of one sign of at most 99."""
    while shift != 0 and not is_err(v):
        step = max(-99, min(99, shift))
        v = vmul(v, power_of_ten(step))
        shift -= step
    return v


def row_scaled(m, shifts, shift=0):
    """The matrix with row r times 10^(shift + shifts[r]), or None where an element leaves the
    numbers (above them, or a nonzero one to 0)."""
    out = []
    for k, v in enumerate(m.values):
        moved = times_power_of_ten(v, shift + shifts[k // m.cols])
        if is_err(moved) or (bytes(moved[:9]) == bytes(9) and bytes(v[:9]) != bytes(9)):
            return None
        out.append(moved)
    return Arr(out, m.rows, m.cols)


def normalizing_shift(b, shifts):
    """The shift that brings the largest of the row-moved elements to 1 .. 9.99 (none below 1E-99);
    None for an error or exact fraction."""
    exponents = []
    for k, v in enumerate(b.values):
        if is_err(v):
            return None
        re, im = lv.pair(v)
        if rv.is_fraction(re) or (is_complex(v) and rv.is_fraction(im)):
            return None
        if bytes(v[:9]) == bytes(9):
            continue
        exponents.append(rv.real_exponent(vabs(v)[:12]) + shifts[k // b.cols])
    return max(-max(exponents), -99 - min(exponents)) if exponents else 0


def inverse(m):
    """The inverse (Arr, complex layout) or an error value."""
    if m.rows != m.cols:
        return err(DIM)
    rows = row_shifts(m)
    moved = row_scaled(m, rows) if rows is not None else None
    if moved is not None:
        result = inverse_as_given(moved)
        if not isinstance(result, tuple):
            return result
        arr, layout = result
        out = [times_power_of_ten(v, rows[k % arr.cols]) for k, v in enumerate(arr.values)]
        bad = next((v for v in out if is_err(v)), None)
        return bad if bad is not None else (Arr(out, arr.rows, arr.cols), layout)
    shift = elimination_shift(m.values)
    if shift == 0:
        return inverse_as_given(m)
    return scale_result(inverse_as_given(Arr(scaled(m.values, shift), m.rows, m.cols)), shift)


def inverse_as_given(m):
    n, wide = m.rows, m.is_complex()
    if n == 2 and not wide:
        return inverse_2x2(m, False)
    if n == 2 and complex_2x2_refused(m):
        return err(MA)
    w = Work(m.values, n, [rv.num(k) for k in range(n)])
    try:
        if decompose(w) != 1:
            return err(MA)
        record = [int(rv.real_value(c)) for c in w.record]
        columns = [substitute(w, [VONE if record[r] == j else VZERO for r in range(n)]) for j in range(n)]
    except Failure as f:
        return f.value
    return Arr([vclean(columns[c][r]) for r in range(n) for c in range(n)], n, n), wide


# ---------------------------------------------------------------- linear systems

def normalize(A, b):
    """NormalizeComplexConstants on copies: (A', b')."""
    n = A.rows
    if not b.is_complex():
        return A, b
    rows = [list(A.values[r * n:(r + 1) * n]) for r in range(n)]
    consts = list(b.values)
    for i in range(n):
        c = consts[i]
        if not is_complex(c):
            continue
        mod = vabs(c)
        f = vdivx(vconj(c), mod)
        rows[i] = [vmul(v, f) for v in rows[i]]
        consts[i] = mod
    return Arr([v for row in rows for v in row], n, n), Arr(consts, n, 1)


def solve(A, b):
    """SolveLinearSystem: (Arr, complex layout) or an error value."""
    if A.rows != A.cols:
        return err(DIM)
    rows = row_shifts(A)
    t = normalizing_shift(b, rows) if rows is not None else None
    if t is not None:
        A2, b2 = row_scaled(A, rows), row_scaled(b, rows, t)
        if A2 is not None and b2 is not None:
            return scale_result(solve_as_given(A2, b2), -t)
    s, t = elimination_shift(A.values), elimination_shift(b.values)
    if s == 0 and t == 0:
        return solve_as_given(A, b)
    A2 = Arr(scaled(A.values, s), A.rows, A.cols)
    b2 = Arr(scaled(b.values, t), b.rows, b.cols)
    return scale_result(solve_as_given(A2, b2), s - t)


def solve_as_given(A, b):
    n, wide = A.rows, A.is_complex()
    if n == 2 and not wide:
        inv = inverse_2x2(A, False)
        if not isinstance(inv, tuple):
            return inv
        x = lv.mat_product(inv[0], Arr([lv.real_value(v[:12]) for v in b.values], 2, 1))
        if not isinstance(x, Arr):
            return x
        return Arr([vclean(v) for v in x.values], 2, 1), False
    if n == 2 and complex_2x2_refused(A):
        return err(MA)
    w = Work(A.values, n, [v[:12] for v in b.values])
    try:
        if decompose(w) != 1:
            return err(MA)
        x = substitute(w, [lv.real_value(c) for c in w.record])
    except Failure as f:
        return f.value
    return Arr([vclean(v) for v in x], n, 1), wide


# ---------------------------------------------------------------- polynomial roots

def r_add(a, b): return cv.add_clean(a, b)
def r_sub(a, b): return cv.sub_clean(a, b)
def r_mul(a, b): return cv.mul(a, b)
def r_div(a, b): return rv.real_divide_exact(a, b)
def r_num(k): return rv.num(k)
def cube_root(a):
    """RealPower(a, 1/3); a negative base's root is the negated root of its size."""
    if rv.RealIsLess(a, ZERO) == 1:
        return rv.real_negate(rv.real_power(rv.real_negate(a), THIRD))
    return rv.real_power(a, THIRD)


def quadratic(p, q):
    """(slots, flag) or a Failure."""
    d = r_sub(r_mul(p, p), r_mul(r_mul(r_num(2), r_num(2)), q))
    if rv.is_error(d):
        raise Failure(lv.real_value(d))
    half = r_div(rv.real_negate(p), r_num(2))
    if not rv.is_fraction(p) and not rv.is_fraction(q):
        # Decimal coefficients: the exact discriminant, 0 where the roots agree to 11 digits.
        exact = exact_value([(1, [p, p]), (-4, [q])])
        d = exact if apart_beyond_digits(exact, r_num(1), half) else ZERO
    if rv.RealIsEqual(d, ZERO) == 1:
        return [lv.real_value(half)] * 2, 1
    if rv.RealIsLess(d, ZERO) == 1:
        im = r_div(rv.real_sqrt(rv.real_negate(d)), r_num(2))
        return [lv.from_pair(half, im), lv.from_pair(half, rv.real_negate(im))], 2
    s = r_add(rv.real_abs(p), rv.real_sqrt(d))
    t = r_div(s, r_num(2))
    u = r_mul(r_div(q, s), r_num(2))
    if rv.RealIsGreaterEqual(p, ZERO) == 1:
        slots = [rv.real_negate(u), rv.real_negate(t)]
    else:
        slots = [t, u]
    return [lv.real_value(c) for c in slots], 1


POLISH_STEPS = 4


def exact_value(terms):
    """exact_sum::Value: the exact sum of coefficient x product terms (coefficient, [cells]), cut
    (not rounded) to 15 significant digits."""
    total = F(0)
    for k, factors in terms:
        product = F(k)
        for x in factors:
            product *= rv.real_value(x)
        total += product
    if total == 0:
        return rv.real_cell(F(0))
    size = abs(total)
    e = len(str(size.numerator)) - len(str(size.denominator))
    while F(10) ** e > size:
        e -= 1
    while F(10) ** (e + 1) <= size:
        e += 1
    digits = int(size / F(10) ** (e - 14))
    cut = F(digits) * F(10) ** (e - 14)
    return rv.real_cell(-cut if total < 0 else cut)


def cubic_at(a, b, c, x):
    """x^3 + a x^2 + b x + c, summed exactly."""
    return exact_value([(1, [x, x, x]), (1, [a, x, x]), (1, [b, x]), (1, [c])])


def polish_root(a, b, c, root):
    """At most POLISH_STEPS newton steps on the cubic; the formula's root stays where the steps
    do not lower the residual or where the polished root agrees with it to 12 digits."""
    if rv.is_error(root):
        return root
    residual = cubic_at(a, b, c, root)
    if rv.is_error(residual) or rv.RealIsEqual(residual, ZERO) == 1:
        return root
    x = root
    for _ in range(POLISH_STEPS):
        f = cubic_at(a, b, c, x)
        slope = exact_value([(3, [x, x]), (2, [a, x]), (1, [b])])
        if rv.is_error(f) or rv.is_error(slope) or rv.RealIsEqual(f, ZERO) == 1 or \
                rv.RealIsEqual(slope, ZERO) == 1:
            break
        # x - f / f' as (2x^3 + a x^2 - c) / f', the numerator summed exactly
        nxt = cv.div(exact_value([(2, [x, x, x]), (1, [a, x, x]), (-1, [c])]), slope)
        if rv.is_error(nxt) or rv.RealIsEqual(nxt, x) == 1:
            break
        x = nxt
    polished, before = rv.real_abs(cubic_at(a, b, c, x)), rv.real_abs(residual)
    if rv.is_error(polished) or rv.RealIsLess(polished, before) != 1:
        return root
    ten4 = r_num(10000)
    tolerance = r_div(r_div(r_div(rv.real_abs(x), ten4), ten4), ten4)
    change = rv.real_abs(cv.sub(x, root))
    if not rv.is_error(tolerance) and not rv.is_error(change) and rv.RealIsGreater(change, tolerance) != 1:
        return root
    return x


def pair_from_quotient(a, b, c, r, disc, re, im):
    """The pair from the real root r: q = -c / r, the sum s = -(a + r) while r^2 < |q|, else
    (b - q) / r; re = s / 2, im = sqrt(q - re^2). (re, im) stay where the quotient has no complex
    roots."""
    if rv.RealIsEqual(r, ZERO) == 1:
        return re, im
    q = rv.real_negate(r_div(c, r))
    square, size = r_mul(r, r), rv.real_abs(q)
    smaller = not rv.is_error(square) and rv.RealIsLess(square, size) == 1
    s = rv.real_negate(r_add(a, r)) if smaller else r_div(r_sub(b, q), r)
    half = r_div(s, r_num(2))
    d = r_sub(q, r_mul(half, half))
    if rv.is_error(half) or rv.is_error(d):
        return re, im
    if rv.RealIsGreater(d, ZERO) != 1:
        # d cancelled: the imaginary part from the exact discriminant, (2 im)^2 |r - re|^4
        if rv.RealIsGreater(disc, ZERO) != 1:
            return re, im
        far = r_sub(r, half)
        from_disc = r_div(rv.real_sqrt(disc), r_mul(r_num(2), r_mul(far, far)))
        if rv.is_error(from_disc) or rv.RealIsEqual(from_disc, ZERO) == 1:
            return re, im
        return half, from_disc
    return half, rv.real_sqrt(d)


def polish_pair(a, b, c, re, im):
    """Newton steps on the cubic for the complex root re + i im, the value's parts summed exactly;
    a step is kept only while it lowers |f|^2."""
    def size(x, y):
        fr = exact_value([(1, [x, x, x]), (-3, [x, y, y]), (1, [a, x, x]), (-1, [a, y, y]), (1, [b, x]), (1, [c])])
        fi = exact_value([(3, [x, x, y]), (-1, [y, y, y]), (2, [a, x, y]), (1, [b, y])])
        return cv.add(cv.mul(fr, fr), cv.mul(fi, fi)), fr, fi
    now, fr, fi = size(re, im)
    for _ in range(POLISH_STEPS):
        if rv.is_error(now) or rv.RealIsEqual(now, ZERO) == 1:
            break
        dr = exact_value([(3, [re, re]), (-3, [im, im]), (2, [a, re]), (1, [b])])
        di = exact_value([(6, [re, im]), (2, [a, im])])
        norm = cv.add(cv.mul(dr, dr), cv.mul(di, di))
        if rv.is_error(norm) or rv.RealIsEqual(norm, ZERO) == 1:
            break
        step_re = cv.div(cv.add(cv.mul(fr, dr), cv.mul(fi, di)), norm)
        step_im = cv.div(cv.sub(cv.mul(fi, dr), cv.mul(fr, di)), norm)
        next_re, next_im = cv.sub(re, step_re), cv.sub(im, step_im)
        nxt, nr, ni = size(next_re, next_im)
        if rv.is_error(next_re) or rv.is_error(next_im) or rv.is_error(nxt) or rv.RealIsLess(nxt, now) != 1:
            break
        re, im, now, fr, fi = next_re, next_im, nxt, nr, ni
    return re, im


def double_root(a, b, c, q):
    """DoubleRoot: (double, single)."""
    three = r_num(3)
    double = r_div(r_sub(cube_root(r_div(q, r_num(2))), a), three)
    single = polish_root(a, b, c, rv.real_negate(r_div(r_add(cube_root(r_mul(r_num(4), q)), a), three)))
    # a double root smaller than the simple one: from the quotient by it, (b + c / s) / 2s
    if not rv.is_error(single) and rv.RealIsGreater(rv.real_abs(single), rv.real_abs(double)) == 1:
        quotient = r_div(r_add(b, r_div(c, single)), r_mul(r_num(2), single))
        if not rv.is_error(quotient):
            double = quotient
    return double, single


def apart_beyond_digits(exact, divisor, root):
    if rv.RealIsEqual(exact, ZERO) == 1:
        return False
    if rv.RealIsEqual(divisor, ZERO) == 1:
        return True
    apart = r_div(rv.real_sqrt(rv.real_abs(exact)), divisor)
    return rv.is_error(apart) or rv.RealIsGreater(apart, rv.scale_pow10(rv.real_abs(root), -11)) == 1


def small_roots_from_quotient(a, b, c, r, disc):
    """The two roots of the quotient by the far larger real root r: product p = -c / r, sum
    (b - p) / r, the larger root first without cancellation, the other p over it, each polished;
    d within 1E-14 of the square (or below 0 up to 1E-12 of it) is 0; None where the quotient has
    no real roots (d below -1E-12 of the square)."""
    p = rv.real_negate(r_div(c, r))
    half = r_div(r_div(r_sub(b, p), r), r_num(2))
    square = r_mul(half, half)
    d = r_sub(square, p)
    if rv.is_error(d) or rv.is_error(half):
        return None
    ten4 = r_num(10000)
    ten12th = r_div(r_div(r_div(square, ten4), ten4), ten4)
    ten14th, size = r_div(ten12th, r_num(100)), rv.real_abs(d)
    if rv.RealIsLess(d, ZERO) == 1 and rv.RealIsGreater(size, ten12th) == 1:
        return None
    if rv.RealIsLess(d, ZERO) == 1 or rv.RealIsLessEqual(size, ten14th) == 1:
        d = r_num(0)
    # two distinct roots (the exact discriminant below 0) where d cancelled: sqrt(-disc) / (r - half)^2 apart
    if rv.RealIsEqual(d, ZERO) == 1 and rv.RealIsLess(disc, ZERO) == 1:
        far = r_sub(r, half)
        apart = r_div(rv.real_sqrt(rv.real_negate(disc)), r_mul(far, far))
        if not rv.is_error(apart):
            d = r_mul(r_div(apart, r_num(2)), r_div(apart, r_num(2)))
    root = rv.real_sqrt(d)
    larger = r_sub(half, root) if rv.RealIsLess(half, ZERO) == 1 else r_add(half, root)
    if rv.is_error(larger):
        return None
    first = polish_root(a, b, c, larger)
    second = larger if rv.RealIsEqual(larger, ZERO) == 1 else polish_root(a, b, c, r_div(p, larger))
    if rv.is_error(first) or rv.is_error(second):
        return None
    return first, second


def root_scale(coeffs):
    """RootScale: the power of ten k for x = 10^k y, 0 unless a coefficient of x^(n-i) has an
    exponent from 16 i on or below -15 i; then the middle of the largest and smallest e/i."""
    wide, scales = False, []
    for i, c in enumerate(coeffs, 1):
        if rv.RealIsEqual(c, ZERO) == 1:
            continue
        e = rv.real_exponent(c)
        if e >= 16 * i or e < -15 * i:
            wide = True
        scales.append(e * (6 // i))
    if not wide:
        return 0
    twice = min(scales) + max(scales)
    return (twice + 6) // 12 if twice >= 0 else -((-twice + 6) // 12)


def scaled_roots(coeffs):
    """(slots, flag) of the scaled polynomial, its roots scaled back; or a Failure."""
    n = len(coeffs)
    k = root_scale(coeffs)
    scaled = [rv.scale_pow10(c, -k * (i + 1)) for i, c in enumerate(coeffs)]
    slots, flag = quadratic(*scaled) if n == 2 else cubic(*scaled)
    if k:
        out = []
        for i, v in enumerate(slots):
            re, im = lv.pair(v)
            re = rv.scale_pow10(re, k)
            out.append(lv.from_pair(re, rv.scale_pow10(im, k)) if flag == 2 and i < 2 else lv.real_value(re))
        slots = out
    return slots, flag


def cubic(a, b, c):
    if rv.RealIsEqual(c, ZERO) == 1:
        slots, flag = quadratic(a, b)
        return slots + [VZERO], flag
    # the discriminant and q summed exactly; a discriminant not exactly 0 still makes a double
    # root where the two roots it parts agree to 11 digits
    q = exact_value([(27, [c]), (-9, [a, b]), (2, [a, a, a])])
    rr = exact_value([(27, [c, c]), (4, [a, a, a, c]), (4, [b, b, b]), (-18, [a, b, c]), (-1, [a, a, b, b])])
    if rv.is_error(rr):
        raise Failure(lv.real_value(rr))
    if rv.is_error(q):
        raise Failure(lv.real_value(q))
    three = r_num(3)
    double, single = double_root(a, b, c, q)
    if rv.RealIsEqual(rr, ZERO) == 1:
        return [lv.real_value(double)] * 2 + [lv.real_value(single)], 1
    gap = r_sub(double, single)
    if not (rv.is_error(double) or rv.is_error(gap) or apart_beyond_digits(rr, r_mul(gap, gap), double)):
        return [lv.real_value(double)] * 2 + [lv.real_value(single)], 1
    aa = r_mul(a, a)
    s = rv.real_sqrt(rv.real_abs(r_mul(r_num(27), rr)))
    if rv.RealIsGreater(rr, ZERO) == 1:
        u = cube_root(r_div(r_sub(s, q), r_num(2)))
        v = cube_root(r_div(r_add(s, q), r_num(2)))
        re = rv.real_negate(r_div(r_add(r_div(r_sub(u, v), r_num(2)), a), three))
        im = r_div(r_div(r_add(u, v), r_num(2)), rv.real_sqrt(three))
        real = polish_root(a, b, c, r_div(r_sub(r_sub(u, v), a), three))
        re, im = pair_from_quotient(a, b, c, real, rr, re, im)
        re, im = polish_pair(a, b, c, re, im)
        return [lv.from_pair(re, im), lv.from_pair(re, rv.real_negate(im)), lv.real_value(real)], 2
    ratio = r_div(s, q)
    theta = cv.atan2(s, q, 1) if rv.is_error(ratio) else cv.kfun('atan', ratio, 1)
    big = r_mul(r_num(2), rv.real_sqrt(r_sub(aa, r_mul(three, b))))
    if rv.RealIsLess(q, ZERO) == 1:
        big = rv.real_negate(big)
    two_pi = rv.real_cell(F(628318530717960, 10 ** 14))  # RealTwoPi
    formula, largest = [], 0
    for k in range(3):
        angle = r_div(r_add(r_mul(r_num(k), two_pi), theta), three)
        formula.append(rv.real_negate(r_div(r_add(r_mul(big, cv.kfun('cos', angle, 1)), a), three)))
        if rv.RealIsGreater(rv.real_abs(formula[k]), rv.real_abs(formula[largest])) == 1:
            largest = k
    top = polish_root(a, b, c, formula[largest])
    thousandth = r_div(rv.real_abs(top), r_num(1000))
    far = any(k != largest and not rv.is_error(top) and rv.RealIsLess(rv.real_abs(formula[k]), thousandth) == 1
              for k in range(3))
    small = small_roots_from_quotient(a, b, c, top, rr) if far else None
    if small is not None:
        slots = [None] * 3
        slots[largest] = top
        slots[(largest + 1) % 3], slots[(largest + 2) % 3] = small
        return [lv.real_value(s) for s in slots], 1
    return [lv.real_value(top if k == largest else polish_root(a, b, c, formula[k])) for k in range(3)], 1


def rel_distance(w, z):
    """RelativeDistance: |w - z| / |z| (|w - z| where z is 0); two distinct decimals whose difference
    comes out 0 below the numbers are moved to about 1 by a power of ten first."""
    size = vabs(z)
    d = vsub(w, z)
    if equal(size, VZERO) == 1:
        return vabs(d)
    decimals = not any(rv.is_fraction(part) for v in (w, z) for part in lv.pair(v))
    if decimals and equal(vabs(d), VZERO) == 1 and bytes(w) != bytes(z):
        p = power_of_ten(max(-99, min(99, -rv.real_exponent(size[:12]))))
        zs = vmul(z, p)
        return vabs(vdivx(vsub(vmul(w, p), zs), zs))
    return vabs(vdivx(d, z))


def merge(roots):
    """MergeEqualRoots with tolerance 0: (distinct roots, multiplicities)."""
    count = len(roots)
    parts = [lv.pair(r) for r in roots]

    def before(i, j):  # root i ranks after root j
        (ri, ii), (rj, ij) = parts[i], parts[j]
        if rv.RealIsLess(ri, rj) == 1:
            return True
        if rv.RealIsEqual(ri, rj) == 1:
            return rv.RealIsLess(ii, ij) == 1 or (rv.RealIsEqual(ii, ij) == 1 and i < j)
        return False

    ordered = [None] * count
    for i in range(count):
        ordered[sum(1 for j in range(count) if j != i and before(i, j))] = roots[i]
    mult = [1] * count
    out, counts = [], []
    for i in range(count):
        if mult[i] == 0:
            continue
        z, total = ordered[i], ordered[i]
        for j in range(i + 1, count):
            if mult[j] == 0:
                continue
            w = ordered[j]
            zr, wr = lv.real_value(lv.pair(z)[0]), lv.real_value(lv.pair(w)[0])
            if rv.RealIsGreater(rel_distance(wr, zr)[:12], ZERO) == 1:
                break
            if rv.RealIsLessEqual(rel_distance(w, z)[:12], ZERO) == 1:
                mult[i] += 1
                mult[j] = 0
                total = vadd(total, w)
        out.append(vdivx(total, num(mult[i])))
        counts.append(num(mult[i]))
    return out, counts


def polynomial_roots(coeffs, complex_mode):
    degree = len(coeffs)
    try:
        slots, flag = scaled_roots(coeffs)
    except Failure as f:
        return f.value
    count = degree
    if not complex_mode and flag == 2:
        if degree == 2:
            return err(NO_REAL_ROOTS)
        count = 1
    picked = []
    for k in range(count):
        v = vclean(slots[degree - 1 - k])
        if is_err(v):
            return v
        picked.append(v)
    roots, counts = merge(picked)
    if not complex_mode:
        roots = [lv.real_value(lv.pair(r)[0]) for r in roots]
    return Arr(roots, len(roots), 1), Arr(counts, len(counts), 1)


# ---------------------------------------------------------------- exact checks

def exact(v):
    """The exact value of a 24-byte value (fractions included) as a complex of Fractions."""
    def part(c):
        if rv.is_fraction(c):
            p = rv.fraction_unpack(c)
            s = p.sign
            return s * (rv.real_value(p.ip) + rv.real_value(p.nu) / rv.real_value(p.de))
        return rv.real_value(c)
    re, im = lv.pair(v)
    return part(re), part(im)


def close(got, want, digits=12):
    gr, gi = got
    wr, wi = want
    scale = max(abs(wr), abs(wi), F(1, 10 ** 30))
    return abs(gr - wr) <= scale * F(1, 10 ** digits) and abs(gi - wi) <= scale * F(1, 10 ** digits)


def gauss(rows, rhs):
    """Exact Gauss-Jordan on Fraction matrices: (det, solution columns) ; det 0 gives None."""
    n = len(rows)
    a = [list(r) + list(x) for r, x in zip(rows, rhs)]
    det = F(1)
    for k in range(n):
        p = next((r for r in range(k, n) if a[r][k] != 0), None)
        if p is None:
            return F(0), None
        if p != k:
            a[k], a[p] = a[p], a[k]
            det = -det
        det *= a[k][k]
        for r in range(n):
            if r != k and a[r][k] != 0:
                f = a[r][k] / a[k][k]
                a[r] = [x - f * y for x, y in zip(a[r], a[k])]
    return det, [[a[r][c] / a[r][r] for c in range(n, len(a[0]))] for r in range(n)]


def check_integer_matrix(m, det, inv):
    n = m.rows
    rows = [[rv.real_value(element(m, r, c)[:12]) for c in range(n)] for r in range(n)]
    unit = [[F(int(r == c)) for c in range(n)] for r in range(n)]
    want_det, want_inv = gauss(rows, unit)
    assert close(exact(det), (want_det, F(0))), ("det", rows)
    if want_det == 0:
        assert not isinstance(inv, tuple) and inv[1] == MA, ("inverse of a singular matrix", rows)
        return
    # 15-digit elimination loses digits by the matrix's condition: compared to the largest element
    largest = max(abs(x) for row in want_inv for x in row)
    for r in range(n):
        for c in range(n):
            got = exact(element(inv[0], r, c))
            assert abs(got[0] - want_inv[r][c]) <= largest * F(1, 10 ** 9) and got[1] == 0, ("inverse", rows, r, c)


def check_integer_system(A, b, x):
    n = A.rows
    rows = [[rv.real_value(element(A, r, c)[:12]) for c in range(n)] for r in range(n)]
    det, sol = gauss(rows, [[rv.real_value(v[:12])] for v in b.values])
    if det == 0:
        assert not isinstance(x, tuple), ("solution of a singular system", rows)
        return
    largest = max(abs(s[0]) for s in sol)
    for r in range(n):
        assert abs(exact(x[0].values[r])[0] - sol[r][0]) <= largest * F(1, 10 ** 9), ("solution", rows, r)


def reference_roots(poly):
    """All roots of a monic polynomial in complex doubles (Durand-Kerner with cmath)."""
    n = len(poly) - 1
    z = [cmath.exp(complex(0, 0.4 + 2 * cmath.pi * k / n)) * (1 + max(abs(p) for p in poly)) for k in range(n)]
    for _ in range(500):
        moved = 0
        for i in range(n):
            value = 0j
            for p in poly:
                value = value * z[i] + p
            denominator = 1
            for j in range(n):
                if j != i:
                    denominator *= z[i] - z[j]
            step = value / denominator if denominator != 0 else 0
            z[i] -= step
            moved = max(moved, abs(step))
        if moved < 1e-17:
            break
    return z


def check_roots(coeffs, result, complex_mode):
    fl = [float(rv.real_value(c)) for c in coeffs]
    poly = [1.0] + fl
    if isinstance(result, tuple):
        roots, counts = result
        got = [complex(*map(float, exact(v))) for v in roots.values]
        mults = [int(rv.real_value(c[:12])) for c in counts.values]
        for z, k in zip(got, mults):
            value = 0j
            for p in poly:
                value = value * z + p
            scale = sum(abs(p) * abs(z) ** (len(poly) - 1 - i) for i, p in enumerate(poly))
            # a k-fold root is found to about 1/k of the digits
            assert abs(value) <= scale * 10 ** (-12 if k == 1 else -6), (coeffs, z, value)
            assert complex_mode or z.imag == 0
            if k == 1:
                # a simple root agrees with cmath's to twelve digits
                nearest = min(reference_roots(poly), key=lambda w: abs(w - z))
                assert abs(nearest - z) <= 1e-12 * max(1.0, abs(z)), (coeffs, z, nearest)


# ---------------------------------------------------------------- tokens and cases

def token(result):
    if isinstance(result, tuple):
        arr, wide = result
        return lv.arr_token(arr, wide)
    return lv.value_token(result)


def matrix(n, values):
    vals = [cv.cell(str(v)) if not isinstance(v, tuple) else None for v in values]
    out = []
    for v, raw in zip(vals, values):
        if isinstance(raw, tuple):
            out.append(lv.from_pair(rv.real_cell(F(raw[0])), rv.real_cell(F(raw[1]))))
        else:
            out.append(lv.real_value(v))
    return Arr(out, n, len(values) // n)


def value(x):
    if isinstance(x, tuple):
        return lv.from_pair(rv.real_cell(F(x[0])), rv.real_cell(F(x[1])))
    return lv.real_value(rv.real_cell(F(x)))


def emit(*parts):
    print(" ".join(parts))


def gen_sorts():
    cases = [[3, 1, 2], [2, 1, 2, 1], [2, 2, 1, 1], [7, 6, 5, 4, 3, 2, 1], [8, 7, 6, 5, 4, 3, 2, 1],
             [1, 2, 1, 2, 1, 2, 1, 2], [5] * 9, [], [4]]
    for n in (7, 8, 9, 15, 16, 40):
        cases.append([R.randint(0, 5) for _ in range(n)])
    cases.append([R.randint(-99, 99) for _ in range(60)])
    complex_cases = [[(3, 4), 4, 6], [(0, 1), (1, 0), -1, (0, -2), (3, 4), (-4, 3), 5, 2]]
    complex_cases.append([(R.randint(-3, 3), R.randint(-3, 3)) for _ in range(20)])
    for ks in cases + complex_cases:
        keys = [value(k) for k in ks]
        arr = Arr(keys)
        for direction in ('a', 'd'):
            order = index_sort(keys, direction == 'd')
            emit("sortidx", direction, lv.arr_token(arr), "->", ",".join(map(str, order)) if order else "-")


def square(n, lo=-9, hi=9):
    return [R.randint(lo, hi) for _ in range(n * n)]


def gen_matrices():
    cases = [(2, [1, 2, 3, 4]), (3, [1, 0, 0, 0, 1, 0, 0, 0, 1]), (2, [0, 0, 0, 0]), (1, [5]), (1, [0]),
             (2, [2, 0, 0, 4]), (4, [0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 10, 1, 0, 0, 1]),
             (4, [1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 0, 1, 0, 1]), (3, [2, 1, 1, -2, 3, 1, 2, 1, 3]),
             (4, [1, 1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1, 1, 1, -1, 1]), (5, [k * k % 7 - 3 for k in range(25)])]
    for n in (4, 5, 6, 8):
        cases += [(n, square(n)) for _ in range(3)]
    cases.append((6, [1 if r == c else 0 for r in range(6) for c in range(6)][:30] + [0] * 6))
    for n, vals in cases:
        m = matrix(n, vals)
        det, inv = determinant(m), inverse(m)
        check_integer_matrix(m, det, inv)
        emit("det", lv.arr_token(m), "->", token(det))
        emit("inv", lv.arr_token(m), "->", token(inv))
    decimal = [(3, ["0.5", "1.25", "-3", "2.2", "1E-5", "7", "1", "1", "3.3"]),
               (4, ["1.1", "2.2", "3.3", "4.4", "0.1", "0.7", "0.3", "0.4", "9", "8", "7", "6.5", "1", "0", "1", "0"])]
    for n, vals in decimal:
        m = matrix(n, vals)
        emit("det", lv.arr_token(m), "->", token(determinant(m)))
        emit("inv", lv.arr_token(m), "->", token(inverse(m)))
    complex_cases = [(2, [(0, 1), 0, 0, (0, 1)]), (3, [(1, 1), 2, 0, 0, (0, 1), 1, 1, 0, (2, -1)]),
                     (4, [(R.randint(-3, 3), R.randint(-3, 3)) for _ in range(16)]),
                     (2, [(1, 1), (2, 2), (1, -1), (2, -2)]), (2, [(1, 1), (2, 2), (1, 1), (2, 2)])]
    for n, vals in complex_cases:
        m = matrix(n, vals)
        emit("det", lv.arr_token(m), "->", token(determinant(m)))
        emit("inv", lv.arr_token(m), "->", token(inverse(m)))
    emit("det", lv.arr_token(matrix(2, [1, 2, 3, 4, 5, 6])), "->", token(determinant(matrix(2, [1, 2, 3, 4, 5, 6]))))
    emit("inv", lv.arr_token(matrix(2, [1, 2, 3, 4, 5, 6])), "->", token(inverse(matrix(2, [1, 2, 3, 4, 5, 6]))))
    gen_far_matrices()


def far(values, exponent):
    """The values (numbers, or (re, im) pairs) times 10^exponent, as texts."""
    def one(v):
        return "0" if v == 0 else "%sE%d" % (v, exponent)
    return [(one(v[0]), one(v[1])) if isinstance(v, tuple) else one(v) for v in values]


FAR_4 = ["1.1", "2.2", "3.3", "4.4", "0.1", "0.7", "0.3", "0.4", "9", "8", "7", "6.5", "1", "0", "1", "0"]
FAR_3 = ["0.5", "1.25", "-3", "2.2", "1E-5", "7", "1", "1", "3.3"]


def gen_far_matrices():
    """Matrices near the ends of the numbers: moved to about 1 before the decomposition."""
    cases = [(4, far(FAR_4, -95)), (4, far(FAR_4, 90)), (3, far(FAR_3, -60)), (3, far(FAR_3, 96)),
             (2, far([1, 2, 3, 4], -70)), (2, far([1, 2, 3, 4], 80)),
             (3, far([(1, 1), 2, 0, 0, (0, 1), 1, 1, 0, (2, -1)], -90)),
             (2, ["1E-99", "1E-99", "1E-99", "1.1E-99"]), (3, ["1E-99", "1E-99", "0", "1E-99", "1.1E-99", "0", "0", "0", "1"]),
             (3, ["1E99", "0", "0", "0", "1E-99", "0", "0", "0", "1"]), (3, far(FAR_3, -25)), (3, far(FAR_3, 24))]
    for n, vals in cases:
        m = matrix(n, vals)
        emit("inv", lv.arr_token(m), "->", token(inverse(m)))


def gen_systems():
    cases = [(2, [2, 3, 1, -1], [8, -1]), (3, [0, 1, 1, 1, 0, 1, 1, 1, 0], [2, 3, 4]),
             (3, [1, 2, 3, 2, 4, 6, 1, 0, 1], [1, 2, 3]), (3, [3, 0, 0, 0, 3, 0, 0, 0, 3], [1, 2, 3]),
             (1, [4], [2]), (2, [1, 2, 2, 4], [1, 1])]
    for n in (3, 4, 5, 7):
        cases += [(n, square(n), [R.randint(-9, 9) for _ in range(n)]) for _ in range(3)]
    for n, vals, consts in cases:
        A, b = matrix(n, vals), Arr([value(c) for c in consts], n, 1)
        x = solve(A, b)
        check_integer_system(A, b, x)
        emit("solve", lv.arr_token(A), lv.arr_token(b), "->", token(x))
    complex_cases = [(2, [2, 3, 1, -1], [(1, 1), -1]), (3, [1, 1, 1, 0, 2, 5, 2, 5, -1], [6, (-4, 2), (27, -3)]),
                     (3, [(1, 1), 0, 1, 0, 1, 0, 1, 0, (0, 1)], [1, (0, 1), 2]),
                     (2, [(0, 1), 1, 1, (0, 1)], [2, 3]), (3, [1, 2, 0, 0, 1, 2, 2, 0, 1], [(3, 4), 1, 1])]
    for n, vals, consts in complex_cases:
        A, b = matrix(n, vals), Arr([value(c) for c in consts], n, 1)
        A2, b2 = normalize(A, b)
        emit("norm", lv.arr_token(A), lv.arr_token(b), "->", lv.arr_token(A2), lv.arr_token(b2))
        x = solve(A2, b2)
        emit("solve", lv.arr_token(A2), lv.arr_token(b2), "->", token(x))
    far_cases = [(4, far(FAR_4, -95), far([1, 2, 3, 4], -95)), (4, far(FAR_4, 90), far([1, -2, 3, 4], 3)),
                 (3, far(FAR_3, -60), far([1, 2, 3], 50)), (3, far(FAR_3, 90), far([1, 2, 3], -30)),
                 (3, far(FAR_3, -30), far([1, 2, 3], -20)), (2, far([1, 2, 3, 4], -80), far([5, 6], -80)),
                 (3, far([(1, 1), 2, 0, 0, (0, 1), 1, 1, 0, (2, -1)], 70), far([1, 2, 3], 60))]
    for n, vals, consts in far_cases:
        A, b = matrix(n, vals), Arr([value(c) for c in consts], n, 1)
        emit("solve", lv.arr_token(A), lv.arr_token(b), "->", token(solve(A, b)))


def gen_roots():
    cases = [[-3, 2], [-2, 1], [0, 1], [-6, 11, -6], [6, 11, 6], [0, -3, 2], [0, 0, 0], [0, 0, -1], [0, 1, 0],
             [-3, 3, -1], [1, 1], [0, -2], ["-0.5", "0.0625"], [2, 5], [-1, -1, 1], [1, 2, 3], [0, -7, 6],
             ["1.5", "-2.25", "0.5"], [-4, 4], [3, -2], [0, 0, 8]]
    for _ in range(6):
        cases.append([R.randint(-20, 20) for _ in range(R.choice((2, 3)))])
    # A root 1E13 times the others, a double root beside a far smaller simple one, and polynomials
    # whose closed formulas leave the number range unless scaled first (x^3 + 1E40 x^2 + x + 1,
    # whose cube roots are of negative numbers, the power routine's model does not reach: it is
    # in cubic_root_vectors.txt).
    cases += [["-1E13", -1, "1E13"], ["-2.87049812702544E12", "-1.10907767840945E10", "5.96969015403828E9"],
              ["-2000000000.001", "1.000000000002E18", "-1E15"], ["-2000.001", 1000002, -1000],
              ["1E60", 1], ["-6E-30", "1.1E-59", "-6E-90"], ["1E-40", "-1E-80"],
              ["3.22600518981220E12", "-1.12299056661998E20", "5.12396295806152E24"]]
    # Two roots agreeing to 8 digits, a pair 1E-7 from its real part, roots agreeing to 12 digits
    # (one double root), and the decimals of 2/3 and 1/9 (two roots 2.2E-8 apart): cmath's roots
    # of these are not right to 12 digits, they are checked against mpmath in cubic_root_vectors.txt.
    near = [["-2.00000001", "1.00000001"], ["-2", "1.00000000000001"], ["-2.000000000001", "1.000000000001"],
            ["-0.666666666666667", "0.111111111111111"]]
    for cs in cases + near:
        coeffs = [rv.real_cell(F(c)) for c in cs]
        for mode in (0, 1):
            result = polynomial_roots(coeffs, mode)
            if cs not in near:
                check_roots(coeffs, result, mode)
            if isinstance(result, tuple):
                out = [lv.arr_token(result[0], mode == 1), lv.arr_token(result[1], False)]
            else:
                out = [token(result)] * 2
            emit("roots", str(mode), lv.arr_token(Arr([lv.real_value(c) for c in coeffs])), "->", *out)


def main():
    print("# Sorts, determinants, inverses, linear systems and polynomial roots: written by gen_linalg_vectors.py.")
    gen_sorts()
    gen_matrices()
    gen_systems()
    gen_roots()


if __name__ == "__main__":
    sys.exit(main())
