#!/usr/bin/env python3
"""Reference model of the list and matrix workers, the list commands, the
statistics sums and the heap sorts, and generator of list_vectors.txt.

It stands on the landed models and calls no C++ code: the real operations on
cells (with their fraction choice) come from gen_real_vectors.py and the
complex operations on explicit pairs from gen_complex_vectors.py. On top of
them it models the value layer for numbers (an error operand passes, two reals
use the real operation, otherwise the complex one on explicit pairs brought
back into normal form) and then the workers step by step:

- element-wise list and matrix work: the element operation per element, the
  first element error ending the worker, the result layout 0x20/0xA0 or
  0x30/0xB0 by whether an element result came out complex;
- the matrix product as sums from 0 of element products, the integer power as
  repeated products A x P;
- Sum, Cuml, Percent, Mean and Median with their noise cleaning;
- the six one-variable figures with and without frequencies;
- the one heap sort with its child and move tests.

Tokens (cells in hexadecimal; cells compare bytes 0-8, an error by its code):

    N:<24-byte value>            a number
    E:<code>                     an error value
    <kind>:<n>:<cells>           a list: 20 or A0, count, real cells then
                                 (A0 only) imaginary cells
    <kind>:<r>x<c>:<cells>       a matrix: 30 or B0, rows x columns

Lines:

    lbin OP M A B -> R           list worker of a two-operand value operation
    lun OP M A -> R              list worker of a one-operand value operation
    mbin OP A B -> R             matrix add, subtract, product, scale
    mpow A K -> R                matrix power
    sums L -> N MEAN SX SX2 SD SSD RET        ListSums
    sumsw L F -> N MEAN SX SX2 SD SSD RET     ListSumsWeighted
    median L -> R                medianw L F -> R
    percent L -> R SUM           cuml L -> R
    sort1 K -> K                 sort2 K C -> K C
    sort3 K C D -> K C D         sort2d K C -> K C

Run:  python3 gen_list_vectors.py > list_vectors.txt
"""

import contextlib
import decimal
import io
import os
import random
import sys
from fractions import Fraction as F

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
with contextlib.redirect_stdout(io.StringIO()):
    import gen_real_vectors as rv  # noqa: E402
    import gen_complex_vectors as cv  # noqa: E402

MA = 3
ZERO = rv.zero_cell()
ONE = rv.num(1)
TWO = rv.num(2)


# ---------------------------------------------------------------- the value layer for numbers

def is_err(v):
    return rv.is_error(v[:12])


def is_complex(v):
    return not is_err(v) and (v[0] & 0x80) != 0


def real_value(c):
    """A 24-byte real number from a 12-byte cell."""
    return bytes(c[:12]) + ZERO


def pair(v):
    if is_complex(v):
        return bytes([v[0] & 0x7F]) + v[1:12], v[12:24]
    return v[:12], ZERO


def from_pair(re, im):
    if rv.is_error(re):
        return real_value(re)
    if rv.is_error(im):
        return real_value(im)
    if cv.is_zero(im):
        return bytes([re[0] & 0x7F]) + re[1:12] + ZERO
    return bytes([re[0] | 0x80]) + re[1:12] + im[:12]


def err(code):
    return real_value(rv.err_cell(code))


def binary(real_fn, complex_fn):
    def op(a, b):
        if is_err(a):
            return a
        if is_err(b):
            return b
        if not is_complex(a) and not is_complex(b):
            return real_value(real_fn(a[:12], b[:12]))
        (p, q), (r, s) = pair(a), pair(b)
        return from_pair(*complex_fn(p, q, r, s))
    return op


vadd = binary(cv.add_clean, cv.cadd)
vsub = binary(cv.sub_clean, cv.csub)
vadd_plain = binary(cv.add, cv.cadd)
vsub_plain = binary(cv.sub, cv.csub)
vmul = binary(cv.mul, cv.cmul)
vdiv = binary(cv.div, cv.cdiv)


def vcompare(code):
    def op(a, b):
        if is_err(a):
            return a
        if is_err(b):
            return b
        return real_value(rv.num(rv.real_compare(code, a[:12], b[:12])))
    return op


def vpower(a, b):
    if is_err(a):
        return a
    if is_err(b):
        return b
    return real_value(rv.real_power(a[:12], b[:12]))


def vsqrt(a, m):
    if is_err(a):
        return a
    if is_complex(a):
        return from_pair(*cv.csqrt(*pair(a)))
    if rv.RealIsLess(a[:12], ZERO) == 1:
        if m == 0:
            return err(17)
        return from_pair(*cv.csqrt(a[:12], ZERO))
    return real_value(rv.real_sqrt(a[:12]))


def each_part(fn):
    """A real operation on a real number, on each part of a complex one."""
    def op(a):
        if is_err(a):
            return a
        if is_complex(a):
            re, im = pair(a)
            return from_pair(fn(re), fn(im))
        return real_value(fn(a[:12]))
    return op


vneg = each_part(rv.real_negate)
vclean = each_part(rv.real_clean_noise)


def vsquare(a):
    return vmul(a, a)


BINARY = {'add': vadd, 'sub': vsub, 'mul': vmul, 'div': vdiv, 'pow': vpower,
          'eq': vcompare(5), 'lt': vcompare(7)}


# ---------------------------------------------------------------- tokens

def hx(b):
    return b.hex().upper()


class Arr:
    """A list (cols None) or matrix of 24-byte element values."""

    def __init__(self, values, rows=None, cols=None):
        self.values = list(values)
        self.rows, self.cols = rows, cols

    def is_complex(self):
        return any(is_complex(v) for v in self.values)


def arr_token(arr, complex_half=None):
    if complex_half is None:
        complex_half = arr.is_complex()
    base = 0x20 if arr.cols is None else 0x30
    kind = base | (0x80 if complex_half else 0)
    re = b"".join(v[:12] for v in arr.values)
    im = b"".join(v[12:24] if is_complex(v) else ZERO for v in arr.values) if complex_half else b""
    size = str(len(arr.values)) if arr.cols is None else "%dx%d" % (arr.rows, arr.cols)
    return "%02X:%s:%s" % (kind, size, hx(re + im))


def value_token(v):
    if is_err(v):
        return "E:%02X" % v[1]
    return "N:" + hx(v[:24])


def result_token(r):
    return r if isinstance(r, str) else value_token(r)


def emit(*parts):
    print(" ".join(parts))


# ---------------------------------------------------------------- list workers

def list_binary(fn, a, b):
    """a, b: Arr or a 24-byte number. The element results, or the first error."""
    la, lb = isinstance(a, Arr), isinstance(b, Arr)
    if la and lb and len(a.values) != len(b.values):
        return err(9)
    n = len(a.values) if la else len(b.values)
    out = []
    for k in range(n):
        x = a.values[k] if la else a
        y = b.values[k] if lb else b
        r = fn(x, y)
        if is_err(r):
            return r
        out.append(r)
    return Arr(out)


def list_unary(fn, a):
    out = []
    for x in a.values:
        r = fn(x)
        if is_err(r):
            return r
        out.append(r)
    return Arr(out)


def list_sqrt(a, m):
    # The pre-scan: a negative element of a real list in real mode.
    if m == 0 and not a.is_complex() and any(rv.RealIsLess(v[:12], ZERO) != 0 for v in a.values):
        return err(17)
    return list_unary(lambda x: vsqrt(x, m), a)


def as_token(r, keep_half=None):
    return arr_token(r, keep_half) if isinstance(r, Arr) else value_token(r)


# ---------------------------------------------------------------- matrices

def mat_at(m, i, j):
    return m.values[i * m.cols + j]


def mat_add(fn, a, b):
    if a.rows != b.rows or a.cols != b.cols:
        return err(9)
    out = []
    for x, y in zip(a.values, b.values):
        r = fn(x, y)
        if is_err(r):
            return r
        out.append(r)
    return Arr(out, a.rows, a.cols)


def mat_product(a, b):
    if a.cols != b.rows:
        return err(9)
    out = []
    for i in range(a.rows):
        for j in range(b.cols):
            s = real_value(ZERO)
            for t in range(a.cols):
                s = vadd(s, vmul(mat_at(a, i, t), mat_at(b, t, j)))
            if is_err(s):
                return s
            out.append(s)
    return Arr(out, a.rows, b.cols)


def mat_scale(a, x):
    out = []
    for v in a.values:
        r = vmul(v, x)
        if is_err(r):
            return r
        out.append(r)
    return Arr(out, a.rows, a.cols)


def mat_power(a, k):
    if a.rows != a.cols:
        return err(9)
    p = Arr(a.values, a.rows, a.cols)
    for _ in range(2, k + 1):
        q = p
        p = mat_product(a, q)
        if not isinstance(p, Arr):
            return p
    return p


# ---------------------------------------------------------------- list commands

def list_sum(values, start=ZERO, fn=vadd):
    s = real_value(start)
    for v in values:
        s = vclean(fn(s, v))
        if is_err(s):
            return s
    return s


def cumulative(a):
    s = real_value(ZERO)
    out = []
    for v in a.values:
        s = vclean(vadd(s, v))
        if is_err(s):
            return s
        out.append(s)
    return Arr(out)


def percent(a):
    if len(a.values) == 0:
        return err(9), err(9)
    if a.is_complex():
        return err(25), err(25)
    if any(rv.RealIsLess(v[:12], ZERO) != 0 for v in a.values):
        return err(MA), err(MA)
    s = list_sum(a.values)
    if is_err(s):
        return err(MA), s
    hundred = real_value(rv.scale_pow10(ONE, 2))
    out = []
    for v in a.values:
        q = vmul(vclean(vdiv(v, s)), hundred)
        if is_err(q):
            return q, s
        out.append(q)
    return Arr(out), s


def heap_sort(keys, companions, descending=False):
    """In place on lists of 12-byte cells; the tests of the one heap sort."""
    n = len(keys)
    arrays = [keys] + companions
    if n == 1:
        return

    def true(x):
        return x != 0

    def child(x, y):
        return true(rv.RealIsGreater(x, y) if descending else rv.RealIsLessEqual(x, y))

    def move(x, y):
        return true(rv.RealIsGreater(x, y) if descending else rv.RealIsLess(x, y))

    ll, r = n // 2 + 1, n
    while True:
        if ll > 1:
            ll -= 1
            held = [arr[ll - 1] for arr in arrays]
        else:
            held = [arr[r - 1] for arr in arrays]
            for arr in arrays:
                arr[r - 1] = arr[0]
            r -= 1
            if r == 1:
                for arr, h in zip(arrays, held):
                    arr[0] = h
                return
        i, j = ll, 2 * ll
        while j <= r:
            if j < r and child(keys[j - 1], keys[j]):
                j += 1
            if move(held[0], keys[j - 1]):
                for arr in arrays:
                    arr[i - 1] = arr[j - 1]
                i, j = j, 2 * j
            else:
                j = r + 1
        for arr, h in zip(arrays, held):
            arr[i - 1] = h


def median(a):
    n = len(a.values)
    if n == 0:
        return err(9)
    if a.is_complex():
        return err(25)
    cells = [v[:12] for v in a.values]
    heap_sort(cells, [])
    if n % 2 == 1:
        return real_value(cells[n // 2])
    return vclean(vdiv(vadd(real_value(cells[n // 2 - 1]), real_value(cells[n // 2])), real_value(TWO)))


def freq_count(c):
    """The count of a kept frequency cell, or None when it is no whole number 1 to 65535."""
    if c[0] != 0x10 or (c[1] >> 4) > 4:
        return None
    e = c[1] >> 4
    nibs = [c[1] & 0x0F]
    for x in c[2:9]:
        nibs += [x >> 4, x & 0x0F]
    if any(nibs[e + 1:]):
        return None
    k = int("".join(map(str, nibs[:e + 1])))
    return k if k <= 65535 else None


def median_weighted(a, f):
    if len(a.values) != len(f.values):
        return err(9)
    if a.is_complex() or f.is_complex():
        return err(25)
    kept = [(x[:12], y[:12]) for x, y in zip(a.values, f.values) if y[0] != 0]
    if not kept:
        return err(MA)
    counts = []
    for _, y in kept:
        k = freq_count(y)
        if k is None:
            return err(MA)
        counts.append(k)
    xs = [x for x, _ in kept]
    cs = [rv.int_to_value(k) for k in counts]
    heap_sort(xs, [cs])
    counts = [int(rv.unpack_value(c)) for c in cs]
    total = sum(counts)
    h = total // 2
    i = 0
    while True:
        h -= counts[i]
        if h <= 0 or i == len(xs) - 1:
            break
        i += 1
    if h < 0:
        return real_value(xs[i])
    if total % 2 == 1:
        return real_value(xs[i + 1])
    s = rv.real_clean_noise(rv.real_arith('RealDivide', cv.add_clean(xs[i], xs[i + 1]), TWO))
    return real_value(s)


# ---------------------------------------------------------------- statistics sums

def is_value_err(v):
    return is_err(v)


PLAIN_DEVIATION = 40


def scaled_by(v, power):
    """v times 10^power (v itself for 0: a fraction stays one)."""
    return v if power == 0 else real_value(rv.scale_pow10(v[:12], power))


def is_zero(v):
    return not is_err(v) and rv.RealIsEqual(v[:12], ZERO) == 1


def deviation_scale(values, mean):
    """The power of ten of the largest deviation from the mean where it is beyond 1E40 or below
    1E-40 (its square would leave the range), else 0."""
    top, any_ = 0, False
    for v in values:
        d = vsub(v, mean)
        if is_err(d) or is_zero(d):
            continue
        e = rv.real_exponent(d[:12])
        top = top if any_ and top > e else e
        any_ = True
    return top if top > PLAIN_DEVIATION or top < -PLAIN_DEVIATION else 0


def mean_of_scaled(values, weights, nv):
    """The mean where the sum of the elements (times their weights) leaves the range: the elements
    over the power of ten of the largest summed, the mean scaled back."""
    top = 0
    for v in values:
        if is_err(v):
            return v
        if not is_zero(v):
            top = max(top, rv.real_exponent(v[:12]))
    total = real_value(ZERO)
    for k, v in enumerate(values):
        x = scaled_by(v, -top)
        total = vadd(total, vmul(x, weights[k]) if weights is not None else x)
    return scaled_by(vclean(vdiv(total, nv)), top)


def deviations(values, weights, mean, nv, below):
    """σn and σn-1 from the squared deviations over 10^scale (deviation_scale), scaled back; below is
    the divisor of σn-1."""
    scale = deviation_scale(values, mean)
    s = sd = real_value(ZERO)
    for k, v in enumerate(values):
        d = scaled_by(vsub_plain(v, mean), -scale)
        square = vsquare(d)
        sd = vadd_plain(sd, vmul(d, weights[k]) if weights is not None else d)
        s = vadd(s, vmul(square, weights[k]) if weights is not None else square)
    s = corrected(s, sd, nv)
    return vdiv(s, nv), vdiv(s, below), scale


def corrected(s, sd, nv):
    """The sum of squared deviations (taken as they are, not cleaned) from the rounded mean less
    (sum of deviations)^2 / n, the square of the mean's rounding."""
    if is_err(s) or is_err(sd) or is_zero(sd):
        return s
    correction = vdiv(vsquare(sd), nv)
    return s if is_err(correction) else vsub_plain(s, correction)


def sums(a):
    n = len(a.values)
    if a.is_complex():
        return [err(25)] * 6, 0
    if n < 1 or n > 999:
        return [err(9)] * 6, 0
    nv = real_value(rv.int_to_value(n))
    sx = sx2 = real_value(ZERO)
    for v in a.values:
        sx = vadd(sx, v)
        sx2 = vadd(sx2, vsquare(v))
    sx, sx2 = vclean(sx), vclean(sx2)
    if is_err(sx):
        sx = exact_sum_of(a.values, None)
    mean = mean_of_scaled(a.values, None, nv) if is_err(sx) else vclean(vdiv(sx, nv))
    if is_err(mean):
        return [nv, err(MA), err(MA), err(MA), err(MA), err(MA)], 1
    sx, sx2 = (err(MA) if is_err(x) else x for x in (sx, sx2))
    pop, samp, scale = deviations(a.values, None, mean, nv, real_value(rv.int_to_value(max(n - 1, 1))))
    pop, samp = [real_value(ZERO) if not is_err(x) and rv.RealIsLessEqual(x[:12], ZERO) == 1 else x
                 for x in (pop, samp)]
    sd = scaled_by(vclean(vsqrt(pop, 0)), scale)
    if n <= 1:
        return [nv, mean, sx, sx2, sd, err(MA)], 1
    return [nv, mean, sx, sx2, sd, scaled_by(vclean(vsqrt(samp, 0)), scale)], 1


def exact_sum_of(values, weights):
    """The sum of the elements (times their weights) taken exactly and rounded once to 15 digits
    (half away from zero), where the running sum left the range on its way."""
    total = F(0)
    for k, v in enumerate(values):
        if is_err(v):
            return v
        x = rv.real_value(rv.fraction_to_decimal(v[:12]))
        if weights is not None:
            if is_err(weights[k]):
                return weights[k]
            x *= rv.real_value(rv.fraction_to_decimal(weights[k][:12]))
        total += x
    if total == 0:
        return real_value(ZERO)
    with decimal.localcontext() as ctx:
        ctx.prec = 15
        ctx.rounding = decimal.ROUND_HALF_UP
        rounded = decimal.Decimal(total.numerator) / total.denominator
    if F(rounded) != total and abs(rounded) == decimal.Decimal("9.99999999999999E99"):
        return err(MA)  # past the largest number by less than its last unit, as an addition gives
    return real_value(rv.real_cell(F(rounded)))


def weighted_square(x, w):
    """x^2 w, as (x w) x where x^2 alone leaves the range or falls below it."""
    square = vsquare(x)
    if is_err(square) or (is_zero(square) and not is_err(x) and not is_zero(x)):
        return vmul(vmul(x, w), x)
    return vmul(square, w)


def sums_weighted(a, f):
    n = len(a.values)
    if a.is_complex() or f.is_complex():
        return [err(25)] * 6, 0
    if n != len(f.values) or n < 1 or n > 999:
        return [err(9)] * 6, 0
    total = list_sum(f.values)
    if is_err(total):
        return [err(MA)] * 6, 0
    if rv.RealIsEqual(total[:12], ZERO) == 1:
        return [real_value(ZERO)] + [err(MA)] * 5, 1
    nv = sx = sx2 = real_value(ZERO)
    for x, w in zip(a.values, f.values):
        nv = vadd(nv, w)
        sx = vadd(sx, vmul(x, w))
        sx2 = vadd(sx2, weighted_square(x, w))
    nv, sx, sx2 = vclean(nv), vclean(sx), vclean(sx2)
    if is_err(sx) and not is_err(nv):
        sx = exact_sum_of(a.values, f.values)
    if is_err(nv):
        return [err(MA)] * 6, 0
    if is_err(sx) and rv.RealIsEqual(nv[:12], ZERO) == 1:
        return [nv, err(MA), err(MA), err(MA), err(MA), err(MA)], 1
    if rv.RealIsEqual(nv[:12], ZERO) == 1:
        return [nv, err(MA), sx, sx2, err(MA), err(MA)], 0
    mean = mean_of_scaled(a.values, f.values, nv) if is_err(sx) else vclean(vdiv(sx, nv))
    if is_err(mean):
        return [nv, err(MA), err(MA), err(MA), err(MA), err(MA)], 1
    sx, sx2 = (err(MA) if is_err(x) else x for x in (sx, sx2))
    pop, samp, scale = deviations(a.values, f.values, mean, nv, vsub(nv, real_value(ONE)))
    if rv.RealIsLess(nv[:12], ZERO) == 1:
        def floor0(x):
            return real_value(ZERO) if not is_err(x) and rv.RealIsGreaterEqual(x[:12], ZERO) == 1 else err(MA)
        return [nv, mean, sx, sx2, floor0(pop), floor0(samp)], 1
    pop, samp = [real_value(ZERO) if not is_err(x) and rv.RealIsLessEqual(x[:12], ZERO) == 1 else x
                 for x in (pop, samp)]
    sd = scaled_by(vclean(vsqrt(pop, 0)), scale)
    if rv.RealIsLessEqual(nv[:12], ONE) == 1:
        return [nv, mean, sx, sx2, sd, err(MA)], 1
    return [nv, mean, sx, sx2, sd, scaled_by(vclean(vsqrt(samp, 0)), scale)], 1


# ---------------------------------------------------------------- generation

R = random.Random(4848)


def rand_elem(kind):
    if kind == 'int':
        return real_value(rv.real_cell(F(R.randint(-50, 50))))
    if kind == 'small':
        return real_value(rv.real_cell(F(R.randint(0, 9))))
    return real_value(rv.real_cell(rv.rand_value(R.randint(1, 15), -3, 3)))


def rand_list(n, kind=None):
    return Arr([rand_elem(kind or R.choice(['int', 'dec', 'dec'])) for _ in range(n)])


def rand_matrix(r, c, kind='int'):
    return Arr([rand_elem(kind) for _ in range(r * c)], r, c)


def complex_number(re, im):
    return from_pair(rv.real_cell(F(re)), rv.real_cell(F(im)))


def gen_list_binary():
    for _ in range(30):
        n = R.randint(1, 8)
        op = R.choice(['add', 'sub', 'mul', 'div', 'eq', 'lt'])
        shape = R.choice(['ll', 'ln', 'nl'])
        a = rand_list(n) if shape != 'nl' else rand_elem('dec')
        b = rand_list(n) if shape != 'ln' else rand_elem('dec')
        if shape == 'll' and R.random() < 0.2:
            b = rand_list(n + 1)
        r = list_binary(BINARY[op], a, b)
        emit("lbin", op, "1", as_token(a) if isinstance(a, Arr) else value_token(a),
             as_token(b) if isinstance(b, Arr) else value_token(b), "->", as_token(r))
    # Complex numbers with real lists, the layouts 0xA0 and 0x20 after the shrink.
    i = complex_number(0, 1)
    for op, b in (('mul', i), ('add', complex_number(2, 3)), ('mul', complex_number(0, 0)),
                  ('sub', complex_number(1, -1)), ('eq', complex_number(1, 0))):
        a = rand_list(4, 'int')
        r = list_binary(BINARY[op], a, b)
        emit("lbin", op, "1", as_token(a), value_token(b), "->", as_token(r))
    # A complex list times its conjugate comes out real: shrunk to 0x20.
    z = Arr([complex_number(1, 2), complex_number(3, -1)])
    zc = Arr([complex_number(1, -2), complex_number(3, 1)])
    emit("lbin", "mul", "1", as_token(z), as_token(zc), "->", as_token(list_binary(vmul, z, zc)))
    # An element error: 1 / {1, 0}.
    a = Arr([real_value(ONE), real_value(ZERO)])
    emit("lbin", "div", "1", value_token(real_value(ONE)), as_token(a), "->",
         as_token(list_binary(vdiv, real_value(ONE), a)))
    for k in (2, -1):
        a = rand_list(5, 'int')
        r = list_binary(vpower, a, real_value(rv.num(k)))
        emit("lbin", "pow", "1", as_token(a), value_token(real_value(rv.num(k))), "->", as_token(r))


def gen_list_unary():
    for m in (0, 1):
        for _ in range(4):
            a = rand_list(R.randint(1, 6), R.choice(['int', 'small']))
            emit("lun", "sqrt", str(m), as_token(a), "->", as_token(list_sqrt(a, m)))
    z = Arr([complex_number(3, 4), complex_number(-2, 0)])
    emit("lun", "sqrt", "1", as_token(z), "->", as_token(list_sqrt(z, 1)))
    for _ in range(3):
        a = rand_list(R.randint(1, 6))
        emit("lun", "neg", "1", as_token(a), "->", as_token(list_unary(vneg, a)))
    # Negation keeps a complex list's layout even when every result is real.
    zr = Arr([complex_number(1, 0), complex_number(2, 0)])
    r = list_unary(vneg, zr)
    emit("lun", "neg", "1", arr_token(zr, True), "->", arr_token(r, True))


def gen_matrices():
    for _ in range(6):
        r, c = R.randint(1, 4), R.randint(1, 4)
        a, b = rand_matrix(r, c, R.choice(['int', 'dec'])), rand_matrix(r, c, R.choice(['int', 'dec']))
        op = R.choice(['add', 'sub'])
        emit("mbin", op, as_token(a), as_token(b), "->", as_token(mat_add(BINARY[op], a, b)))
    a = rand_matrix(2, 3)
    emit("mbin", "add", as_token(a), as_token(rand_matrix(3, 2)), "->", value_token(err(9)))
    z = Arr([complex_number(1, 2), complex_number(0, 1)], 1, 2)
    w = Arr([complex_number(1, -2), complex_number(0, -1)], 1, 2)
    emit("mbin", "add", as_token(z), as_token(w), "->", as_token(mat_add(vadd, z, w)))
    for (n, k, p) in ((2, 3, 2), (3, 2, 3), (1, 4, 1), (4, 4, 4), (2, 3, 3)):
        a, b = rand_matrix(n, k, R.choice(['int', 'dec'])), rand_matrix(k if p != 3 or n != 2 else 2, p)
        emit("mbin", "mul", as_token(a), as_token(b), "->", as_token(mat_product(a, b)))
    for _ in range(3):
        a = rand_matrix(R.randint(1, 3), R.randint(1, 3), 'dec')
        x = rand_elem('dec')
        emit("mbin", "scale", as_token(a), value_token(x), "->", as_token(mat_scale(a, x)))
        emit("mbin", "scale", value_token(x), as_token(a), "->", as_token(mat_scale(a, x)))
    for k in (1, 2, 3, 5):
        a = rand_matrix(2, 2, 'small') if k != 5 else rand_matrix(3, 3, 'small')
        emit("mpow", as_token(a), str(k), "->", as_token(mat_power(a, k)))
    a = rand_matrix(3, 3, 'dec')
    emit("mpow", as_token(a), "4", "->", as_token(mat_power(a, 4)))
    emit("mpow", as_token(rand_matrix(2, 3)), "2", "->", value_token(err(9)))
    z = Arr([complex_number(1, 1), complex_number(2, 0), complex_number(0, 0), complex_number(1, -1)], 2, 2)
    emit("mpow", as_token(z), "1", "->", as_token(mat_power(z, 1)))
    emit("mpow", as_token(z), "2", "->", as_token(mat_power(z, 2)))


def gen_commands():
    fixed = [Arr([real_value(rv.num(x)) for x in xs]) for xs in ([2, 4, 4, 4, 5, 5, 7, 9], [7], [1, 2, 3, 4],
                                                                  [3, 1, 2], [1, 1, 2])]
    lists = fixed + [rand_list(R.randint(1, 12)) for _ in range(10)] + [rand_list(9, 'small') for _ in range(3)]
    for a in lists:
        out, ret = sums(a)
        emit("sums", as_token(a), "->", *[value_token(v) for v in out], str(ret))
        emit("median", as_token(a), "->", value_token(median(a)))
        emit("cuml", as_token(a), "->", as_token(cumulative(a)))
        r, s = percent(a)
        emit("percent", as_token(a), "->", as_token(r), value_token(s))
    emit("median", as_token(Arr([])), "->", value_token(err(9)))
    weighted = [([1, 2], [1, 3]), ([1, 2, 3], [1, 0, 2]), ([1, 2], [1, 1]), ([1, 2], [0, 0]),
                ([5, 1, 3, 3], [2, 1, 1, 4]), ([1, 2], [F(1, 2), 1]), ([4, 2, 9], [-1, 2, 1])]
    for xs, fs in weighted:
        a = Arr([real_value(rv.real_cell(F(x))) for x in xs])
        f = Arr([real_value(rv.real_cell(F(x))) for x in fs])
        out, ret = sums_weighted(a, f)
        emit("sumsw", as_token(a), as_token(f), "->", *[value_token(v) for v in out], str(ret))
        emit("medianw", as_token(a), as_token(f), "->", value_token(median_weighted(a, f)))
    for _ in range(8):
        n = R.randint(1, 10)
        a = rand_list(n)
        f = Arr([real_value(rv.num(R.randint(0, 5))) for _ in range(n)])
        out, ret = sums_weighted(a, f)
        emit("sumsw", as_token(a), as_token(f), "->", *[value_token(v) for v in out], str(ret))
        emit("medianw", as_token(a), as_token(f), "->", value_token(median_weighted(a, f)))


def cells_token(cells):
    return arr_token(Arr([real_value(c) for c in cells]))


def gen_sorts():
    companions = [rv.num(100 + k) for k in range(40)]
    cases = [[3, 1, 2], [1], [1, 3, 2], [2, 2, 2, 2], [5, 1, 5, 1, 5, 1, 3], [1, 1, 2, 2, 1, 1, 2]]
    for _ in range(8):
        n = R.randint(2, 25)
        cases.append([R.randint(0, 4) for _ in range(n)])
    for ks in cases:
        keys = [rv.num(k) for k in ks]
        c1 = companions[:len(keys)]
        c2 = companions[10:10 + len(keys)] if len(keys) <= 30 else companions[:len(keys)]
        k1 = list(keys)
        heap_sort(k1, [])
        emit("sort1", cells_token(keys), "->", cells_token(k1))
        k2, d2 = list(keys), list(c1)
        heap_sort(k2, [d2])
        emit("sort2", cells_token(keys), cells_token(c1), "->", cells_token(k2), cells_token(d2))
        k3, d3, e3 = list(keys), list(c1), list(c2)
        heap_sort(k3, [d3, e3])
        emit("sort3", cells_token(keys), cells_token(c1), cells_token(c2), "->", cells_token(k3),
             cells_token(d3), cells_token(e3))
        k4, d4 = list(keys), list(c1)
        heap_sort(k4, [d4], descending=True)
        emit("sort2d", cells_token(keys), cells_token(c1), "->", cells_token(k4), cells_token(d4))


def gen_near_equal_sums():
    """Elements whose deviations lie far below their size (down to 1E-14 of it), where the mean
    rounds and the deviations from it must be kept as they are."""
    cases = [(["1E20", "1E20", "1.00000000000001E20"], None), (["1", "1", "1.00000000000001"], None),
             (["1.00000000000001E20", "1E20"], ["1", "2"]), (["3.33333333333333", "3.33333333333334"], ["2", "1"]),
             (["1E-30", "1.00000000000003E-30", "1.00000000000001E-30"], None),
             (["0", "2E-70"], ["1E60", "1E60"]), (["1E60", "1"], ["1E-30", "1"]),
             (["5E99", "-5E99", "1"], ["3", "3", "1"]), (["5E99", "5E99", "-5E99", "-5E99", "1"], None),
             (["5E99", "5E99", "-9.99999999999999E99", "3"], None), (["9E99", "9E99"], None)]
    for xs, fs in cases:
        a = Arr([real_value(rv.real_cell(F(x))) for x in xs])
        if fs is None:
            out, ret = sums(a)
            emit("sums", as_token(a), "->", *[value_token(v) for v in out], str(ret))
            continue
        f = Arr([real_value(rv.real_cell(F(x))) for x in fs])
        out, ret = sums_weighted(a, f)
        emit("sumsw", as_token(a), as_token(f), "->", *[value_token(v) for v in out], str(ret))


def main():
    print("# List, matrix, statistics-sum and sort vectors: written by gen_list_vectors.py (reference model).")
    gen_list_binary()
    gen_list_unary()
    gen_matrices()
    gen_commands()
    gen_sorts()
    gen_near_equal_sums()


if __name__ == "__main__":
    sys.exit(main())
