#!/usr/bin/env python3
"""Reference model of the complex operations, base-n words and normal
probabilities, and generator of complex_vectors.txt.

It extends the two landed models and calls no C++ code: the real operations on
cells (with their fraction choice) are those of gen_real_vectors.py, the
function kernels (exp, ln, ln(1 + x), sin, cos, arc tangent, power) and the
extended complex division and square root are those of gen_function_vectors.py.
The complex operations are composed from them step by step as their rules say:

- add, subtract, multiply on explicit pairs, each part by the real operations;
- divide: d = 0 and c = 0 shortcuts, the exact path when all four parts are
  fractions or integers, otherwise the extended complex division;
- exact divide: the parts scaled by the least common multiple of the divisor's
  denominators, then exact division;
- power: the zero base, the exponents 0 and 1, integer powers of a purely
  imaginary base, otherwise exp(w ln z);
- square root: the real and purely imaginary cases, the exact path when
  sqrt(2(|a| + m)) comes out a fraction or an integer, otherwise the extended
  square root;
- ln: ln g + ln(1 + (s/g)^2) / 2 and the angle of the point; abs: g sqrt(1 + (s/g)^2).

Base-n words follow the bit-array rule (Int(x / 2) halving on decimal cells) in
16- and 32-bit words; the normal probabilities follow the tail formula with the
listed constants, and every tail value is checked against the exact normal
distribution (within 7.5E-8) before anything is written.

Output, 12-byte cells in hexadecimal (compare bytes 0-8, or bytes 0-1 of an
error value; the imaginary part of a result whose real part is an error value
is not compared):

    cadd|csub|cmul|cdiv|cdivx|cpow A B C D -> RE IM
    csqrt|cln|cabs A B -> RE IM
    band|bor|bxor|bxnor MODE A B -> C          bnot MODE A -> C
    normp|normq|normr A -> C ANSWER

Run:  python3 gen_complex_vectors.py > complex_vectors.txt
"""

import contextlib
import io
import math
import os
import random
import sys
from fractions import Fraction as F

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_real_vectors as rv  # noqa: E402
import gen_function_vectors as fv  # noqa: E402
from gen_vectors import Unp  # noqa: E402

MA = 3
ZERO = rv.zero_cell()
ONE = rv.num(1)
TWO = rv.num(2)


def cell(text):
    return rv.text_to_value(text.encode())


# ---------------------------------------------------------------- bridge: cells and working forms

def unp_of_bytes(b):
    nibs = []
    for x in b[:10]:
        nibs += [x >> 4, x & 0x0F]
    word = b[10] | (b[11] << 8)
    digits = int("".join(map(str, nibs[1:16])))
    guard = int("".join(map(str, nibs[16:20])))
    return Unp(nibs[0], digits, guard, int("%x" % word))


def unpack(cell):
    """UnpackReal: a fraction becomes its decimal value; an unreadable one Ma ERROR."""
    d = rv.fraction_to_decimal(cell)
    if rv.is_error(d):
        return fv.make_error_real(MA, Unp())
    return unp_of_bytes(rv.unpack_plain(d))


def pack(u):
    return rv.pack(u.to_bytes())


def unp_of_value(v):
    if v == 0:
        return Unp()
    return unpack(rv.real_cell(v))


def value_of_unp(u):
    if u.mark != 0:
        return ('err', MA)
    if u.w == 0:
        return F(0)
    code, ed = u.w // 1000, u.w % 1000
    e = ed if code in (1, 6) else ed - 1000
    v = F(u.digits) * F(10) ** (e - 14)
    return -v if code in (5, 6) else v


# The real model leaves the decimal power routine to the function model.
_kernel_binary = rv.kernel_binary


def kernel_binary(op, a, b):
    if op == 4 and a != 0 and b != 0 and not (a < 0 and not rv.is_int(b)):
        r, _ = fv.kernel("pow", unp_of_value(a), unp_of_value(b))
        return value_of_unp(r)
    return _kernel_binary(op, a, b)


rv.kernel_binary = kernel_binary


# ---------------------------------------------------------------- real operations on cells

def err(code):
    return rv.err_cell(code)


def is_err(c):
    return rv.is_error(c)


def is_zero(c):
    return rv.RealIsEqual(c, ZERO) == 1


def is_exact(c):
    return rv.is_fraction(c) or rv.is_integer_value(c) == 1


def add(a, b): return rv.real_arith('RealAdd', a, b)
def sub(a, b): return rv.real_arith('RealSubtract', a, b)
def mul(a, b): return rv.real_arith('RealMultiply', a, b)
def div(a, b): return rv.real_arith('RealDivide', a, b)


def add_clean(a, b):
    return rv.fraction_op(0, a, b) if rv.fraction_choice(a, b) else rv.real_binary(48, a, b)


def sub_clean(a, b):
    return rv.fraction_op(1, a, b) if rv.fraction_choice(a, b) else rv.real_binary(49, a, b)


def kfun(name, a, extra=None):
    """A function of the real front end: unpack, kernel wrapper, pack."""
    if is_err(a):
        return a
    u = unpack(a)
    if u.mark == 0xF:
        return err(MA)
    r, _ = fv.kernel(name, u, extra)
    return pack(r)


H_RADIANS = Unp(0, 314159265358980, 0, 1000)
H_DEGREES = Unp(0, 180 * 10 ** 12, 0, 1002)
H_GRADS = Unp(0, 200 * 10 ** 12, 0, 1002)


def kernel_atan2(x, y, unit):
    if fv.ukind(x) == 0xF0:
        return x
    if fv.ukind(y) == 0xF0:
        return fv.ucopy(y)
    if fv.uzero(x) and fv.uzero(y):
        return fv.make_error_real(MA, x)
    half = {0: H_DEGREES, 1: H_RADIANS}.get(unit, H_GRADS)
    if fv.uzero(y):
        return Unp() if x.w < 5000 else half
    if fv.uzero(x):
        q = fv.div(fv.core.widen(half), fv.small(2))
        q = fv.mul(q, fv.core.widen(fv.ksign(y)))
        return fv.core.narrow(fv.core.round15(q))
    t = fv.div(fv.core.widen(y), fv.core.widen(x))
    t = fv.core.narrow(fv.core.round15(fv.grads_to_unit(fv.atan_(t), unit)))
    if x.w < 5000 or t.mark != 0:
        return t
    s, _ = fv.kmul(fv.ksign(y), half)
    return fv.kadd(t, s)[0]


def atan2(y, x, unit):
    if is_err(x):
        return x
    if is_err(y):
        return y
    return pack(kernel_atan2(unpack(x), unpack(y), unit))


def rabs(a): return rv.real_abs(a)
def rneg(a): return rv.real_negate(a)
def rsqrt(a): return rv.real_sqrt(a)


def ge(a, b):
    return rv.RealIsGreaterEqual(a, b) == 1


# ---------------------------------------------------------------- complex operations

def first_error(code, im=ZERO):
    return err(code), im


def cadd(a, b, c, d): return add_clean(a, c), add_clean(b, d)
def csub(a, b, c, d): return sub_clean(a, c), sub_clean(b, d)


def cmul(a, b, c, d):
    return sub_clean(mul(a, c), mul(b, d)), add_clean(mul(a, d), mul(b, c))


def cdiv_ext(a, b, c, d):
    re, im, _ = fv.complex_divide(unpack(a), unpack(b), unpack(c), unpack(d))
    return pack(re), pack(im)


def cdiv(a, b, c, d):
    if is_zero(d):
        return div(a, c), div(b, c)
    if is_zero(c):
        return div(b, d), rneg(div(a, d))
    if all(is_exact(p) for p in (a, b, c, d)):
        n = add(mul(c, c), mul(d, d))
        if not is_zero(n):
            re = div(add_clean(mul(a, c), mul(b, d)), n)
            im = div(sub_clean(mul(b, c), mul(a, d)), n)
            if not is_err(re) and not is_err(im):
                return re, im
    return cdiv_ext(a, b, c, d)


def denominator(c):
    p = rv.fraction_unpack(c)
    return p.de


def lcm(x, y):
    """Euclid on decimal cells: r = x - y Intg(x / y) until r <= 0; L = x y / gcd."""
    product = mul(x, y)
    while True:
        r = sub(x, mul(y, rv.RealIntg(div(x, y))))
        if not rv.RealIsGreater(r, ZERO) == 1:
            break
        x, y = y, r
    return div(product, y)


def cdivx(a, b, c, d):
    if is_zero(d):
        return rv.real_divide_exact(a, c), rv.real_divide_exact(b, c)
    if is_zero(c):
        return rv.real_divide_exact(b, d), rneg(rv.real_divide_exact(a, d))
    if not all(is_exact(p) for p in (a, b, c, d)):
        return cdiv(a, b, c, d)
    k = lcm(denominator(c), denominator(d))
    a2, b2, c2, d2 = (mul(k, p) for p in (a, b, c, d))
    n = add(mul(d2, d2), mul(c2, c2))
    if not is_zero(n):
        re = rv.real_divide_exact(add_clean(mul(a2, c2), mul(b2, d2)), n)
        im = rv.real_divide_exact(sub_clean(mul(b2, c2), mul(a2, d2)), n)
        if not is_err(re) and not is_err(im):
            return re, im
    return cdiv(a, b, c, d)


def cexp(a, b):
    e = kfun("exp", a)
    return mul(e, kfun("cos", b, 1)), mul(e, kfun("sin", b, 1))


def larger_smaller(a, b):
    x, y = rabs(a), rabs(b)
    return (x, y) if ge(x, y) else (y, x)


def cln(a, b):
    if is_zero(a) and is_zero(b):
        return first_error(MA)
    g, s = larger_smaller(a, b)
    q = div(s, g)
    re = add(kfun("ln", g), div(kfun("ln1p", mul(q, q)), TWO))
    return re, atan2(b, a, 1)


def cabs(a, b):
    if is_zero(a):
        return rabs(b), ZERO
    if is_zero(b):
        return rabs(a), ZERO
    g, s = larger_smaller(a, b)
    q = div(s, g)
    return mul(g, rsqrt(add(ONE, mul(q, q)))), ZERO


def cpow(a, b, c, d):
    if is_zero(a) and is_zero(b):
        return (ZERO, ZERO) if rv.RealIsGreater(c, ZERO) == 1 else first_error(MA)
    if is_zero(c) and is_zero(d):
        return ONE, ZERO
    if rv.RealIsEqual(c, ONE) == 1 and is_zero(d):
        return a, b
    if is_zero(a) and is_zero(d) and rv.is_integer_value(c) == 1:
        m = rv.real_power(b, c)
        k = rv.value_to_int(rv.real_binary(45, c, rv.num(4)), 16)
        k = k + 4 if k < 0 else k
        factor = [(ONE, ZERO), (ZERO, ONE), (rv.num(-1), ZERO), (ZERO, rv.num(-1))][k]
        return cmul(m, ZERO, *factor)
    lr, li = cln(a, b)
    if is_err(lr):
        return lr, li
    return cexp(*cmul(c, d, lr, li))


INV_SQRT2 = bytes([0x09, 0x97, 0x07, 0x10, 0x67, 0x81, 0x18, 0x65, 0x48, 0, 0, 0])


def csqrt(a, b):
    if is_zero(b):
        return (rsqrt(a), ZERO) if ge(a, ZERO) else (ZERO, rsqrt(rabs(a)))
    if is_zero(a):
        t = rsqrt(div(rabs(b), TWO))
        if is_zero(t):
            t = mul(rsqrt(rabs(b)), INV_SQRT2)
        return t, (rneg(t) if not ge(b, ZERO) else t)
    m = cabs(a, b)[0]
    if is_err(m):
        return m, ZERO
    positive = ge(a, ZERO)
    s = rsqrt(mul(TWO, add(a, m) if positive else sub(m, a)))
    if is_exact(s):
        if positive:
            return div(s, TWO), div(b, s)
        re, im = div(b, s), div(s, TWO)
        return (rneg(re), rneg(im)) if not ge(b, ZERO) else (re, im)
    re, im, _ = fv.complex_sqrt(unpack(a), unpack(b), 2)
    return pack(re), pack(im)


# ---------------------------------------------------------------- base-n words

def word_bounds(mode):
    return (-32768, 32767, 65536, 16) if mode == 1 else (-2147483648, 2147483647, 4294967296, 32)


def to_bits(x, mode):
    lo, hi, span, n = word_bounds(mode)
    if rv.RealIsGreater(x, rv.num(hi)) == 1 or rv.RealIsLess(x, rv.num(lo)) == 1:
        return None
    if rv.RealIsLess(x, ZERO) == 1:
        x = add(x, rv.num(span))
    bits = []
    for _ in range(n):
        if rv.RealIsGreater(x, ZERO) == 1:
            q = rv.RealInt(div(x, TWO))
            bits.append(rv.value_to_int(sub(x, mul(q, TWO)), 32))
            x = q
        else:
            bits.append(0)
    return bits


def from_bits(bits, mode):
    lo, hi, span, n = word_bounds(mode)
    v = ZERO
    for bit in reversed(bits):
        v = add(mul(v, TWO), ONE if bit else ZERO)
    if rv.RealIsGreater(v, rv.num(hi)) == 1:
        v = sub(v, rv.num(span))
    return v


BIT_RULES = {
    "band": lambda x, y: 1 if x and y else 0,
    "bor": lambda x, y: 0 if not x and not y else 1,
    "bxor": lambda x, y: 0 if bool(x) == bool(y) else 1,
    "bxnor": lambda x, y: 1 if bool(x) == bool(y) else 0,
}


def bit_op(name, mode, a, b=None):
    for c in (a, b):
        if c is not None and is_err(c):
            return c
    xa = to_bits(a, mode)
    xb = to_bits(b, mode) if b is not None else [0] * len(xa or [])
    if xa is None or xb is None:
        return err(MA)
    if name == "bnot":
        return from_bits([1 - x for x in xa], mode)
    return from_bits([BIT_RULES[name](x, y) for x, y in zip(xa, xb)], mode)


# ---------------------------------------------------------------- normal probabilities

TAIL_P = cell("0.2316419")
TAIL_B = [cell(t) for t in ("0.319381530", "-0.356563782", "1.781477937", "-1.821255978",
                                         "1.330274429")]
TAIL_C = cell("0.398942280401432")
HALF = cell("0.5")
THOUSAND = rv.num(1000)
TAIL_BOUND = 7.5e-8
TAIL_CHECKS = []


def upper_tail(v):
    """(Q, answer) of the tail formula, unrounded."""
    if is_err(v):
        return err(MA), 0
    if is_zero(v):
        return HALF, 1
    negative = rv.RealIsLess(v, ZERO) == 1
    x = rabs(v)
    if ge(x, THOUSAND):
        q, answer = ZERO, 0
    else:
        u = div(ONE, add(ONE, mul(TAIL_P, x)))
        s = TAIL_B[4]
        for k in (3, 2, 1, 0):
            s = add(mul(s, u), TAIL_B[k])
        s = mul(s, u)
        q = mul(mul(TAIL_C, kfun("exp", rneg(mul(mul(x, x), HALF)))), s)
        answer = 0 if is_err(q) else 1
        if answer:
            TAIL_CHECKS.append((float(rv.unpack_value(x)), float(rv.unpack_value(q))))
    if negative:
        q = sub(ONE, q)
    return q, answer


def normal(name, v):
    if is_err(v):
        return err(MA), 0
    if name == "normp":
        if rv.RealIsLess(v, ZERO) == 1:
            q, answer = upper_tail(rabs(v))
        else:
            q, answer = upper_tail(v)
            q = sub(ONE, q)
    elif name == "normq":
        q, answer = upper_tail(rabs(v))
        q = sub(HALF, q)
    else:
        q, answer = upper_tail(v)
    return rv.round_digits_cell(q, 6), answer


def check_tail():
    worst = 0.0
    for x, q in TAIL_CHECKS:
        truth = 0.5 * math.erfc(x / math.sqrt(2))
        worst = max(worst, abs(q - truth))
    if worst > TAIL_BOUND:
        sys.exit("the tail formula is off by %g" % worst)
    return worst


# ---------------------------------------------------------------- operands

R = random.Random(20261215)


def rand_part():
    r = R.random()
    if r < 0.15:
        return ZERO
    if r < 0.35:
        return rv.real_cell(F(R.randint(-99, 99)))
    if r < 0.50:
        return rv.rand_fraction_cell()
    if r < 0.65:
        return rv.real_cell(rv.rand_value(15, -3, 3))
    return rv.real_cell(rv.rand_value(15, -40, 40))


def rand_15(emin=-5, emax=5):
    m = R.randint(10 ** 14, 10 ** 15 - 1)
    return rv.real_cell(F(m * (-1 if R.random() < 0.5 else 1)) * F(10) ** (R.randint(emin, emax) - 14))


BOUNDARY_PAIRS = [
    ("1", "2"), ("3", "4"), ("1a2", "1"), ("1a3", "0"), ("0", "1"), ("0", "2"), ("0", "-2"), ("-1", "0"),
    ("-4", "0"), ("3", "4"), ("-3", "4"), ("-3", "-4"), ("0", "0"), ("1E99", "1E99"), ("9.99999999999999E99", "9E99"),
    ("-9E99", "9.99999999999999E99"), ("1E-99", "1E-99"), ("1", "1E-50"), ("2a3", "-1a4"), ("0", "1a2"),
    ("0", "2E-99"), ("1.5", "-2.25"), ("-1", "1"), ("1", "0"), ("2", "0"), ("1E50", "-1E-50"),
]


def pairs():
    out = [(cell(a), cell(b)) for a, b in BOUNDARY_PAIRS]
    out += [(rand_part(), rand_part()) for _ in range(110)]
    out += [(rand_15(), rand_15()) for _ in range(40)]
    return out


def hx(c):
    return c[:12].hex().upper()


def emit(*parts):
    print(" ".join(str(p) for p in parts))


def emit_pair_op(name, fn, z, w=None):
    if w is None:
        re, im = fn(*z)
        emit(name, hx(z[0]), hx(z[1]), "->", hx(re), hx(im))
    else:
        re, im = fn(*z, *w)
        emit(name, hx(z[0]), hx(z[1]), hx(w[0]), hx(w[1]), "->", hx(re), hx(im))


def gen_complex():
    ps = pairs()
    binary = {"cadd": cadd, "csub": csub, "cmul": cmul, "cdiv": cdiv, "cdivx": cdivx}
    for name, fn in binary.items():
        for z, w in zip(ps, ps[7:] + ps[:7]):
            emit_pair_op(name, fn, z, w)
        for z in ps[:len(BOUNDARY_PAIRS)]:
            for w in ps[:8]:
                emit_pair_op(name, fn, z, w)
    powers = [(cell(a), cell(b)) for a, b in (("0", "1"), ("2", "0"), ("3", "0"), ("4", "0"), ("-1", "0"), ("-2", "0"),
                                              ("-3", "0"), ("1", "1"), ("-1", "1"), ("0", "0"), ("1", "0"), ("1a2", "0"),
                                              ("0", "-1"), ("25", "0"), ("-1a3", "1a4"))]
    bases = ps[:len(BOUNDARY_PAIRS)] + [(ZERO, rv.num(k)) for k in (1, 2, -3, 1000)]
    for z in bases:
        for w in powers:
            emit_pair_op("cpow", cpow, z, w)
    for z, w in zip(ps[len(BOUNDARY_PAIRS):], ps[len(BOUNDARY_PAIRS) + 3:]):
        small = tuple(rv.real_cell(F(R.randint(-30, 30), 10)) for _ in range(2))
        emit_pair_op("cpow", cpow, z, small)
    for name, fn in (("csqrt", csqrt), ("cln", cln), ("cabs", cabs)):
        for z in ps:
            emit_pair_op(name, fn, z)


def bit_operands(mode):
    lo, hi, span, _ = word_bounds(mode)
    texts = ["0", "1", "-1", "12", "10", "255", "5", str(hi), str(lo), str(hi + 1), str(lo - 1), "40000",
             "2147483648", "-2147483649", "65535", "-32769", "2.5", "-1.5", "1a2", "-7a2", "1E20", "0.3"]
    out = [cell(t) for t in texts] + [err(2)]
    out += [rv.real_cell(F(R.randint(lo, hi))) for _ in range(14)]
    return out


def gen_bits():
    for mode in (1, 9):
        ops = bit_operands(mode)
        for a in ops:
            emit("bnot", mode, hx(a), "->", hx(bit_op("bnot", mode, a)))
        for name in BIT_RULES:
            for a, b in zip(ops, ops[5:] + ops[:5]):
                emit(name, mode, hx(a), hx(b), "->", hx(bit_op(name, mode, a, b)))
            for a in ops[:12]:
                for b in ops[:6]:
                    emit(name, mode, hx(a), hx(b), "->", hx(bit_op(name, mode, a, b)))


def gen_normal():
    texts = ["0", "1", "-1", "1.96", "-1.96", "3", "0.5", "1000", "-1000", "999.999999999999", "1E-99", "38",
             "-38", "40", "1a2", "-3a4", "5E-8", "2.5758293035489", "6", "-6", "12.3"]
    args = [cell(t) for t in texts] + [err(17)]
    args += [rv.real_cell(F(R.randint(-10 ** 14, 10 ** 14)) / F(10) ** 14 * R.choice([1, 2, 4, 8])) for _ in range(60)]
    for name in ("normp", "normq", "normr"):
        for v in args:
            r, answer = normal(name, v)
            emit(name, hx(v), "->", hx(r), answer)


def main():
    # The lines are held back until the tail check has passed, so that a failed
    # check leaves no vector file behind that looks complete.
    lines = io.StringIO()
    with contextlib.redirect_stdout(lines):
        print("# Complex, base-n and normal-probability vectors: written by gen_complex_vectors.py (reference model).")
        gen_complex()
        gen_bits()
        gen_normal()
    worst = check_tail()
    sys.stdout.write(lines.getvalue())
    print("# largest difference of the tail formula from the exact normal tail: %.3g" % worst)


if __name__ == "__main__":
    sys.exit(main())
