#!/usr/bin/env python3
"""Reference model of the function routines and generator of function_vectors.txt.

The logarithms, exponentials and powers, the trigonometric functions and their
inverses, the hyperbolic functions and their inverses, and the extended
working-format kernels (complex products, quotients, square roots and moduli),
modelled step by step on the register method:

- the decimal core (addition, multiplication, division, square root, rounding,
  scaling) is the register model of gen_vectors.py;
- the digit loops of the functions (pseudo-division and pseudo-multiplication
  against the table of common logarithms, vector rotation against the table of
  arc tangents) run here on 24-digit registers held as Python integers
  (0 <= R < 10**24, nibble 0 the highest place), with shifts that drop the
  digits falling off and sums that lose a carry beyond nibble 0.

Every table entry and constant is checked against a computation at 60 digits
(Python's decimal module) before anything is written; the listed digits of the
calculator are used where they are given. The examples the routines are known
to give are checked too, and the generator stops on any disagreement.

Output (hexadecimal bytes; 14-byte extended forms, 12-byte working forms):

    table L|A k -> ENTRY                   the 23 digits of a table entry
    log|ln|log1p|ln1p|pow10|pow10m1|exp|asin|acos|atan
    |sinh|sinhs|cosh|tanh|tanhs|asinh|asinhs|acosh|atanh|atanhs  A -> A'
    sin|cos|tan  A unit -> A'
    pow  A B -> A'
    K<kernel> A [B|unit] -> A' status     the 12-byte kernel wrappers
    X<operation> ...                      the extended kernels (see gen_extended)

and, with --accuracy, 12-byte arguments of the kernel wrappers with the true
value of the function to 30 digits (for the sine, cosine and tangent also the
value at the angle the routines reduce the argument to, or '-'):

    acc NAME -|unit A -> TRUTH [REDUCED]   acc pow A B -> TRUTH

Run:  python3 gen_function_vectors.py > function_vectors.txt
      python3 gen_function_vectors.py --accuracy > function_accuracy.txt
"""

import decimal
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_vectors as core  # noqa: E402
from gen_vectors import Ext, Unp, read, zero, overflow, normalise, is_zero, is_neg, mag, shl, shr, nibble  # noqa: E402

TEN22 = 10 ** 22
TEN23 = 10 ** 23
TEN24 = 10 ** 24
# The digit loops take at most 9 steps a digit for every operand the routines
# are given; the bound keeps any other bytes from looping long.
DIGIT_STEP_LIMIT = 15

D = decimal.Decimal
decimal.getcontext().prec = 60


# ---------------------------------------------------------------- truth at 60 digits

def pi60():
    """Machin's formula."""
    def arctan_inv(n):
        x = D(1) / n
        s, t, k, sign = D(0), x, 1, 1
        while t > D(10) ** -70:
            s += sign * t / k
            t /= n * n
            k += 2
            sign = -sign
        return s
    return 16 * arctan_inv(5) - 4 * arctan_inv(239)


PI = pi60()
LN10 = D(10).ln()


def arctan_small(x):
    """arctan x for 0 < x <= 1 by its series on arctan(x / (1 + sqrt(1 + x^2))) x 2."""
    y = x / (1 + (1 + x * x).sqrt())
    s, t, k, sign = D(0), y, 1, 1
    while abs(t) > D(10) ** -70:
        s += sign * t / k
        t *= y * y
        k += 2
        sign = -sign
    return 2 * s


def round23(v):
    """v (0 <= v < 1) as its 23 decimals, rounded."""
    return int((v * D(10) ** 23).to_integral_value(rounding=decimal.ROUND_HALF_EVEN))


def digits_of_text(text):
    """'0.30102999566398119521374' -> the 23 decimals as an integer."""
    whole, frac = text.split(".")
    assert whole == "0" and len(frac) == 23, text
    return int(frac)


# ---------------------------------------------------------------- tables and constants

# Table L: entry k = log10(1 + 10^-k) x 10^k, 23 decimals behind a zero units
# nibble. Entries 0, 1 and 23 (and the ones above, which repeat 23) are listed
# by the calculator; the others are rounded.
L_LISTED = {0: "0.30102999566398119521374", 1: "0.41392685158225040750200", 23: "0.43429448190325182765113"}
# Table A: entry k = (2/pi) x 10^k x arctan(10^-k) in quarter turns; entries 0
# and 1 are listed, the last ones hold 2/pi.
A_LISTED = {0: "0.50000000000000000000000", 1: "0.63451034861107139029954"}
TWO_OVER_PI = "0.63661977236758134307554"

# Where a listed digit string differs from the computed value (it is used as
# listed); printed by main.
NOTES = []
L_TABLE = []
A_TABLE = []
for k in range(24):
    true_l = (1 + D(10) ** -k).ln() / LN10 * D(10) ** k
    listed = L_LISTED.get(k)
    entry = digits_of_text(listed) if listed else round23(true_l)
    if listed and entry != round23(true_l):
        NOTES.append("table L entry %d: listed %s, computed %s" % (k, listed, true_l))
    L_TABLE.append(entry)
    true_a = 2 / PI * D(10) ** k * (PI / 4 if k == 0 else arctan_small(D(10) ** -k))
    listed = A_LISTED.get(k)
    entry = digits_of_text(listed) if listed else round23(true_a)
    if listed and entry != round23(true_a):
        NOTES.append("table A entry %d: listed %s, computed %s" % (k, listed, true_a))
    A_TABLE.append(entry)
assert A_TABLE[23] == digits_of_text(TWO_OVER_PI), "the last entries of table A hold 2/pi"


def ext_text(text):
    """A decimal text as an extended form (at most 23 significant digits)."""
    v = D(text)
    if v == 0:
        return zero()
    neg = v < 0
    v = abs(v)
    e = v.adjusted()
    digits = v.scaleb(22 - e)
    assert digits == digits.to_integral_value(), "more than 23 digits: " + text
    return Ext(0, int(digits), 1000 + e + (5000 if neg else 0))


def ext_value(x):
    """The exact value of an ordinary extended form."""
    return core.value_of(x)


def check_constant(name, listed, true, digits=23):
    """A listed constant against the true value rounded to its digit count."""
    v = D(listed)
    want = +true.normalize(decimal.Context(prec=digits, rounding=decimal.ROUND_HALF_EVEN))
    if v != want:
        NOTES.append("constant %s: listed %s, computed %s" % (name, listed, true))


LOG10_E = ext_text("0.43429448190325182765113")
check_constant("log10 e", "0.43429448190325182765113", 1 / LN10)
# Trigonometric constants of the code image.
PI14 = D("3.1415926535898")
RADIANS_TO_GRADS = ext_text("63.661977236757997290160")
check_constant("200/pi14", "63.661977236757997290160", 200 / PI14)
GRADS_TO_RADIANS = ext_text("0.015707963267949")
check_constant("pi14/200", "0.015707963267949", PI14 / 200, 14)
DEGREES_TO_GRADS = ext_text("1.1111111111111111111111")
check_constant("10/9", "1.1111111111111111111111", D(10) / 9)
GRADS_TO_DEGREES = ext_text("0.9")
DEGREES_TO_RADIANS_15 = ext_text("0.0174532925199433")
check_constant("pi/180 to 15 digits", "0.0174532925199433", PI / 180, 15)
# Constants beside the call stubs.
EXT_PI = ext_text("3.1415926535897932384626")
check_constant("pi", "3.1415926535897932384626", PI)
EXT_PI_OVER_200 = ext_text("0.015707963267948966192313")
check_constant("pi/200", "0.015707963267948966192313", PI / 200)
check_constant("50000000 pi", "157079632.679489", 50000000 * PI, 15)


def small(n):
    """A small integer (any sign) as an extended form."""
    if n == 0:
        return zero()
    s = str(abs(n))
    return Ext(0, int(s) * 10 ** (23 - len(s)), 1000 + len(s) - 1 + (5000 if n < 0 else 0))


ONE = small(1)
MINUS_ONE = small(-1)
TWO = small(2)
HUNDRED = small(100)
MARK_OVERFLOW_NEG = Ext(4, 0, 6000)
DOMAIN_MARK = Ext(8, 0, 0)


def error_form(code):
    """Byte 0 = 0xF0, the code in the exponent word (binary)."""
    return Ext(0xF, 0, int("%x" % code))


# ---------------------------------------------------------------- small helpers

def fread(x):
    """An operand as the routines read it: as the decimal core reads it, and a
    form marked 0xA to 0xF (an error form) as it stands unless its word is 0
    or 0x5000."""
    if x.mark > 9 and x.w not in (0, 5000):
        return x.copy()
    return read(x)


def negated(x):
    return Ext(x.mark, x.reg, core.negate_word(x.w))


def magnitude(x):
    return Ext(x.mark, x.reg, x.w - 5000 if x.w >= 5000 else x.w)


def exponent(x):
    """The decimal exponent; -1000 for zero."""
    return mag(x.w) - 1000


def add(a, b):
    return core.add(a, b)


def sub(a, b):
    return core.subtract(a, b)[0]


def mul(a, b):
    return core.multiply(a, b)


def div(a, b):
    return core.divide(a, b)


def leading_zero_digits(z):
    """Places z must move left so that its first digit stands in nibble 1."""
    n = 0
    while 0 < z < TEN22:
        z *= 10
        n += 1
    return n


def add_table(acc, entry, times):
    for _ in range(times):
        acc = (acc + entry) % TEN24
    return acc


def table_sum(q, k0, table):
    """Pseudo-multiplication against a table: the digits from the last back to
    the first, the accumulator shifted right one digit before each."""
    acc = 0
    for i in range(22, -1, -1):
        acc = shr(acc, 1)
        acc = add_table(acc, table[min(k0 + i, 23)], q[i])
    return acc


def lowered(reg, w, k0):
    """A register whose nibble 0 is the units place, as a value normalised with
    its exponent lowered by k0 (w is the word of units in nibble 1); below
    e = -999 the value is zero."""
    x = normalise(reg, w - 1 - k0)
    return zero() if x.mark == 0 and not is_zero(x) and mag(x.w) < 1 else x


# ---------------------------------------------------------------- logarithms

def pseudo_divide(y, z, k0):
    q = []
    k = k0
    for _ in range(23):
        d = 0
        while z >= y and d < DIGIT_STEP_LIMIT:
            z -= y
            y = (y + shr(y, k)) % TEN24
            d += 1
        q.append(d)
        z = shl(z, 1)
        k += 1
    return q


def log_of_ratio(y, z):
    """log10((y + z) / y) for registers with the units in nibble 1."""
    if z == 0:
        return zero()
    k0 = leading_zero_digits(z)
    q = pseudo_divide(y, shl(z, k0), k0)
    return lowered(table_sum(q, k0, L_TABLE), 1000, k0)


def log10_(x):
    x = fread(x)
    if x.mark:
        return x
    if is_zero(x):
        return MARK_OVERFLOW_NEG.copy()
    e = exponent(x)
    m = x.register()
    if e >= 0:
        s = log_of_ratio(TEN22, m - TEN22)
        return add(s, small(e))
    s = negated(log_of_ratio(m, 10 * TEN22 - m))
    return add(s, small(e + 1)) if e + 1 != 0 else s


def ordinary_nonzero(x):
    return x.mark == 0 and not is_zero(x)


def ln_(x):
    r = log10_(x)
    return div(r, LOG10_E) if ordinary_nonzero(r) else r


def log10_1p(x):
    x = fread(x)
    if x.mark:
        return x
    if is_zero(x):
        return zero()
    w = x.w
    neg = is_neg(w)
    above_nine = not neg and w == 1000 and x.register() > 9 * TEN22
    if (not neg and w >= 1001) or (neg and w >= 5999) or above_nine:
        return log10_(add(x, ONE))
    if not neg:
        k0 = -exponent(x)
        q = pseudo_divide(TEN22, x.register(), k0)
        return lowered(table_sum(q, k0, L_TABLE), 1000, k0)
    one_plus = add(ONE, x)
    ax = magnitude(x)
    k0 = exponent(one_plus) - exponent(ax)
    q = pseudo_divide(one_plus.register(), ax.register(), k0)
    return negated(lowered(table_sum(q, k0, L_TABLE), 1000, k0))


def ln_1p(x):
    r = log10_1p(x)
    return div(r, LOG10_E) if ordinary_nonzero(r) else r


# ---------------------------------------------------------------- exponentials

def exp_core(ax):
    """(n, 10^f - 1) for |x| = n + f below 1000, or None for 1000 and above."""
    e = exponent(ax)
    if e >= 3:
        return None
    reg = ax.register()
    if e >= 0:
        n = reg // 10 ** (22 - e)
        f = shl(reg, e + 1) % TEN23
        k0 = count = 0
    else:
        n = 0
        f = reg
        count = -1 - e
        k0 = min(count, 23)
    q = []
    k = k0
    for _ in range(23):
        entry = L_TABLE[min(k, 23)]
        d = 0
        while f >= entry and d < DIGIT_STEP_LIMIT:
            f -= entry
            d += 1
        q.append(d)
        f = shl(f, 1)
        k += 1
    a, b = 0, TEN23
    for i in range(22, -1, -1):
        k = k0 + i
        a = shr(a, 1)
        for _ in range(q[i]):
            a = (a + b) % TEN24
            b = (b + shr(b, k)) % TEN24
    return n, lowered(a, 1000, count)


def pow10_(x):
    x = fread(x)
    if x.mark:
        return x
    if is_zero(x):
        return ONE.copy()
    neg = is_neg(x.w)
    core_result = exp_core(magnitude(x))
    if core_result is None:
        return zero() if neg else overflow(False)
    n, pm1 = core_result
    p = core.scale(add(pm1, ONE), n)
    if neg:
        p = zero() if p.mark else div(ONE, p)
    return p


def pow10m1_(x):
    x = fread(x)
    if x.mark:
        return x
    if is_zero(x):
        return zero()
    if exponent(x) >= 0:
        p = pow10_(x)
        return p if p.mark else sub(p, ONE)
    _, pm1 = exp_core(magnitude(x))
    if not is_neg(x.w):
        return pm1
    # 10^-f - 1 = -(10^f - 1) / 10^f: small negative arguments keep their digits.
    return negated(div(pm1, add(pm1, ONE)))


def exp_(x):
    x = fread(x)
    if x.mark:
        return x
    t = mul(x, LOG10_E)
    if is_zero(t):
        return ONE.copy()
    if t.mark == 4:
        return zero() if is_neg(t.w) else error_form(16)
    return pow10_(t)


def power_(x, y):
    x, y = fread(x), fread(y)
    if x.mark:
        return x
    if y.mark:
        return y
    sign = 0
    if is_neg(x.w):
        x = magnitude(x)
        ey = exponent(y)
        if is_zero(y) or ey < 0:
            return DOMAIN_MARK.copy()
        if ey <= 22:
            reg = y.register()
            if reg % 10 ** (22 - ey) != 0:
                return DOMAIN_MARK.copy()
            if nibble(reg, ey + 1) % 2 == 1:
                sign = 5000
    t = log10_(x)
    if t.mark:
        return t
    if is_zero(t):
        return Ext(0, TEN22, 1000 + sign)
    t = mul(t, y)
    if is_zero(t):
        return ONE.copy()
    if t.mark == 4:
        return zero() if is_neg(t.w) else t
    r = pow10_(t)
    if sign and not is_zero(r):
        r = Ext(r.mark, r.reg, r.w + sign)
    return r


# ---------------------------------------------------------------- trigonometric

def unit_factor_in(unit):
    return {0: DEGREES_TO_GRADS, 1: RADIANS_TO_GRADS}.get(unit, ONE)


def unit_factor_out(unit):
    return {0: GRADS_TO_DEGREES, 1: GRADS_TO_RADIANS}.get(unit, ONE)


def unit_factor_small(unit):
    return {0: DEGREES_TO_RADIANS_15, 1: ONE}.get(unit, GRADS_TO_RADIANS)


def last_two_digits(n):
    """The units and tens of an integer value as a number 0..99."""
    if is_zero(n):
        return 0
    e = exponent(n)
    reg = n.register()
    units = nibble(reg, e + 1) if e + 1 <= 23 else 0
    tens = nibble(reg, e) if 1 <= e <= 23 else 0
    return tens * 10 + units


def rotate(r):
    """Vector rotation by r grads (r > 0, below 100): (X, Y), Y / X = tan r."""
    k0 = max(1 - exponent(r), 0)
    rem = r.register()
    q = []
    k = k0
    for _ in range(23):
        entry = A_TABLE[min(k, 23)]
        d = 0
        while rem >= entry and d < DIGIT_STEP_LIMIT:
            rem -= entry
            d += 1
        q.append(d)
        rem = shl(rem, 1)
        k += 1
    x, y = TEN23, 0
    for i in range(22, -1, -1):
        k = k0 + i
        y = shr(y, 1)
        for _ in range(q[i]):
            y_new = (y + x) % TEN24
            x = (x - shr(y, 2 * k)) % TEN24
            y = y_new
    return normalise(x, 1001), normalise(y, r.w)


def greater(a, b):
    """a > b for two positive values."""
    return (mag(a.w), a.register()) > (mag(b.w), b.register())


def one_over_root(x, y, c):
    """1 / sqrt(1 + c^2), by sqrt(1/s) when X > Y, else by 1/sqrt(s)."""
    c2 = mul(c, c)
    s = add(ONE, c2)
    if greater(x, y):
        return core.square_root(div(ONE, s))
    return div(ONE, core.square_root(s))


class Reduction:
    """The argument of a sine, cosine or tangent as the routines reduce it:
    n quarter turns and a remainder r of at most 50 grads, with the quadrant
    word bits; or, for the sine of a tiny angle, its result."""

    def __init__(self):
        self.tiny = None
        self.bits = self.n4 = 0
        self.n = self.r = None


def trig_reduce(x, unit, func):
    red = Reduction()
    if is_neg(x.w):
        if func != "cos":
            red.bits |= 4
        x = magnitude(x)
    g = mul(x, unit_factor_in(unit))
    if func == "sin" and exponent(g) <= -8:
        red.tiny = mul(x, unit_factor_small(unit))
        if red.bits & 4:
            red.tiny = negated(red.tiny)
        return red
    q = core.scale(core.round_digits(g, 13, 5), -2)
    red.n = core.round_int(q)
    red.n4 = last_two_digits(red.n) % 4
    if red.n4 % 2:
        red.bits |= 1
    if red.n4 >= 2:
        red.bits |= 2
    turns = core.round15(mul(core.scale(red.n, 2), unit_factor_out(unit)))
    rem = core.subtract(x, turns, True)[0]
    if is_neg(rem.w):
        rem = magnitude(rem)
        red.bits |= 8
    red.r = mul(rem, unit_factor_in(unit))
    return red


def trig_(x, unit, func):
    x = fread(x)
    if x.mark:
        return x
    red = trig_reduce(x, unit, func)
    if red.tiny is not None:
        return red.tiny
    bits, n4, r = red.bits, red.n4, red.r
    odd = bits & 1
    if func == "sin":
        count = (bits >> 1 & 1) + (bits >> 2 & 1) + (0 if odd else bits >> 3 & 1)
    elif func == "cos":
        count = (1 if n4 in (1, 2) else 0) + (bits >> 3 & 1 if odd else 0)
    else:
        count = (bits & 1) + (bits >> 2 & 1) + (bits >> 3 & 1)
    if is_zero(r):
        if func == "tan":
            return DOMAIN_MARK.copy() if odd else zero()
        on_axis = odd if func == "sin" else not odd
        result = ONE.copy() if on_axis else zero()
    else:
        vx, vy = rotate(r)
        if func == "tan":
            result = div(vx, vy) if odd else div(vy, vx)
        else:
            sine_form = (func == "sin") != bool(odd)
            result = one_over_root(vx, vy, div(vx, vy) if sine_form else div(vy, vx))
    return negated(result) if count % 2 else result


def atan_from_step2(x, sign):
    inverted = False
    if x.mark:
        x, inverted = zero(), True  # the division-by-zero mark counts as above 1 and inverts to 0
    elif mag(x.w) > 1000 or (mag(x.w) == 1000 and x.register() > TEN22):
        x, inverted = div(ONE, x), True
    if is_zero(x):
        angle = zero()
    else:
        e = exponent(x)
        k0 = -e
        yy, xx = x.register(), TEN22
        q = []
        k = k0
        for _ in range(23):
            d = 0
            while yy >= xx and d < DIGIT_STEP_LIMIT:
                old = yy
                yy -= xx
                xx = (xx + shr(old, 2 * k)) % TEN24
                d += 1
            q.append(d)
            yy = shl(yy, 1)
            k += 1
        angle = normalise(table_sum(q, k0, A_TABLE), 1000 + e + 1)
    if inverted:
        angle = add(negated(angle), HUNDRED)
    return negated(angle) if sign else angle


def atan_(x):
    x = fread(x)
    if x.mark == 0 and is_zero(x):
        return zero()
    sign = is_neg(x.w)
    return atan_from_step2(magnitude(x), sign)


def asin_(x):
    x = fread(x)
    if x.mark:
        return x
    if is_zero(x):
        return zero()
    sign = is_neg(x.w)
    ax = magnitude(x)
    t1 = sub(ONE, ax)
    t2 = add(ONE, ax)
    t2 = mul(t2, t1)
    t2 = core.square_root(t2)
    return atan_from_step2(div(ax, t2), sign)


def acos_(x):
    r = asin_(x)
    return r if r.mark else add(negated(r), HUNDRED)


# ---------------------------------------------------------------- hyperbolic

def exp_pair(x):
    """(negative, e^|x|, e^-|x| or None when e^|x| is marked or zero)."""
    neg = is_neg(x.w)
    ex = exp_(magnitude(x))
    if ex.mark >= 4 or is_zero(ex):
        return neg, ex, None
    return neg, ex, div(ONE, ex)


def byte0(x):
    return x.to_bytes()[0]


def signed_difference(neg, ex, einv):
    """e^|x| - e^-|x|, or its negative for a negative x."""
    if neg:
        return add(negated(ex), einv)
    return add(ex, negated(einv))


def sinh_(x):
    x = fread(x)
    if x.mark:
        return x
    neg, ex, einv = exp_pair(x)
    if einv is None:
        if byte0(ex) > 0x40 or not neg or is_zero(ex):
            return ex
        return MARK_OVERFLOW_NEG.copy()
    return div(signed_difference(neg, ex, einv), TWO)


def cosh_(x):
    x = fread(x)
    if x.mark:
        return x
    _, ex, einv = exp_pair(x)
    if einv is None:
        return ex
    return div(add(ex, einv), TWO)


def tanh_(x):
    x = fread(x)
    if x.mark:
        return x
    neg, ex, einv = exp_pair(x)
    if einv is None:
        return Ext(0, TEN22, 6000 if neg else 1000)
    t2 = add(ex, einv)
    return div(signed_difference(neg, ex, einv), t2)


def asinh_(x):
    x = fread(x)
    if x.mark:
        return x
    neg = is_neg(x.w)
    t1 = x.copy()
    if neg and x.w >= 6025:
        t1 = magnitude(x)
    if (not neg and x.w < 1025) or (neg and x.w < 6025):
        t1 = mul(t1, x)
        t1 = add(t1, ONE)
        t1 = core.square_root(t1)
    s = add(magnitude(x), t1)
    if s.mark > 4:
        return s
    if s.mark == 4:
        r = s
    else:
        r = ln_(s)
        if r.mark > 4:
            return r
    if neg and 0 < r.w < 5000:
        r = Ext(r.mark, r.reg, r.w + 5000)
    return r


def acosh_(x):
    x = fread(x)
    if x.mark:
        return x
    t2 = x.copy()
    if x.w < 1025:
        t1 = add(x, ONE)
        t2 = add(x, MINUS_ONE)
        t2 = mul(t2, t1)
        t2 = core.square_root(t2)
    return ln_(add(x, t2))


def atanh_(x):
    x = fread(x)
    if x.mark:
        return x
    t2 = sub(ONE, x)
    r = ln_(div(add(x, ONE), t2))
    return div(r, TWO) if r.mark == 0 else r


SERIES = {
    "sinhs": ((1, 6), (1, 120)),
    "tanhs": ((-1, 3), (2, 15)),
    "asinhs": ((-1, 6), (3, 40)),
    "atanhs": ((1, 3), (1, 5)),
}


def series_(x, terms):
    x = fread(x)
    if x.mark:
        return x
    t1 = mul(x, x)
    t2 = x.copy()
    for a, b in terms:
        t2 = mul(t2, t1)
        t3 = div(mul(small(a), t2), small(b))
        x = add(x, t3)
    return x


UNARY = {
    "log": log10_, "ln": ln_, "log1p": log10_1p, "ln1p": ln_1p, "pow10": pow10_, "pow10m1": pow10m1_,
    "exp": exp_, "asin": asin_, "acos": acos_, "atan": atan_, "sinh": sinh_, "cosh": cosh_, "tanh": tanh_,
    "asinh": asinh_, "acosh": acosh_, "atanh": atanh_,
}
for _name, _terms in SERIES.items():
    UNARY[_name] = (lambda terms: lambda x: series_(x, terms))(_terms)


def trig(func):
    return lambda x, unit: trig_(x, unit, func)


ANGLE = {"sin": trig("sin"), "cos": trig("cos"), "tan": trig("tan")}


# ---------------------------------------------------------------- 12-byte kernels

def ucopy(u):
    return Unp(u.mark, u.digits, u.guard, u.w)


def word_of_code(code):
    """An error number as the exponent word holds it (binary), in the form's
    decimal-coded word field."""
    return int("%x" % code)


def code_of_word(w):
    return int(str(w), 16)


def kind_of(mark, w):
    if mark == 0:
        return 4
    if mark == 0xF:
        return 0xF0
    if mark == 4:
        return 3 if w >= 5000 else 2
    return {0xA: 1, 9: 0}.get(mark, 5)


def ukind(u):
    return kind_of(u.mark, u.w)


def ucode(u):
    return code_of_word(u.w) if u.mark == 0xF else 0


def make_error_real(code, u):
    """Byte 0 = 0xF0 and the word = code; the other bytes stay."""
    return Unp(0xF, u.digits % 10 ** 14, u.guard, word_of_code(code))


def uzero(u):
    return u.w == 0


UNP_ZERO = Unp()
UNP_ONE = Unp(0, 10 ** 14, 0, 1000)


def kernel_binary(a, b, op):
    """(a', status): the frame of a two-operand kernel around op on the
    widened operands, rounded to fifteen digits."""
    if ukind(a) == 0xF0:
        return a, ucode(a)
    if ukind(b) == 0xF0:
        return ucopy(b), ucode(b)
    return core.narrow(core.round15(op(core.widen(a), core.widen(b)))), 0


def kmul(a, b):
    return kernel_binary(a, b, core.multiply)


def kdiv(a, b):
    return kernel_binary(a, b, core.divide)


def kadd(a, b):
    return kernel_binary(a, b, core.add)


def ksquare(a):
    return kmul(a, ucopy(a))


def ksqrt(a):
    if ukind(a) == 0xF0:
        return a, ucode(a)
    if a.w >= 5000:
        return make_error_real(17, a), 17
    return core.narrow(core.round15(core.square_root(core.widen(a)))), 0


def kabs(a):
    if ukind(a) == 0xF0:
        return a, ucode(a)
    return Unp(a.mark, a.digits, a.guard, a.w - 5000 if a.w >= 5000 else a.w), 0


def knegate(a):
    if ukind(a) == 0xF0:
        return a, ucode(a)
    return Unp(a.mark, a.digits, a.guard, core.negate_word(a.w)), 0


def ksign(a):
    """-1, 0 or 1 (the embedded sign routine, on a form read as the core reads it)."""
    r = core.read_unp(a)
    if core.unp_zero(r):
        return Unp()
    return Unp(0, 10 ** 14, 0, 6000 if r.w >= 5000 else 1000)


def kcompare(a, b):
    if ukind(a) == 0xF0 or ukind(b) == 0xF0:
        return 0xF0
    return core.compare(a, b)


def kexponent(a):
    if ukind(a) == 0xF0:
        return 5000
    if uzero(a):
        return 0
    return mag(a.w) - 1000


def kscale(a, n):
    if ukind(a) == 0xF0:
        return a, ucode(a)
    if uzero(a):
        return a, 0
    if n > 1998:
        return make_error_real(3, a), 3
    if n < -1998:
        return Unp(), 0
    return core.scale12(a, n), 0


def complex_zero_test(u):
    """1 when byte 0 is at most 0x10 and the word is 0, else 2."""
    return 1 if (u.mark << 4 | u.digits // 10 ** 14) <= 0x10 and u.w == 0 else 2


# ---------------------------------------------------------------- extended kernels

def ext_kind(x):
    return kind_of(x.mark, x.w)


def ext_code(x):
    return code_of_word(x.w) if x.mark == 0xF else 0


def ext_make_error(code, x):
    return Ext(0xF, x.reg % TEN22, word_of_code(code))


def ext_binary(a, b, op):
    """(a', b', status) of ExtAdd ... ExtDivide: op(a, b) returns (a', b')."""
    if ext_kind(a) == 0xF0:
        return a, b, ext_code(a)
    if ext_kind(b) == 0xF0:
        return b.copy(), b, ext_code(b)
    ra, rb = op(a, b)
    return ra, rb, 0


EXT_OPS = {
    "Xadd": lambda a, b: (core.add(a, b), b),
    "Xaddc": lambda a, b: (core.add(a, b, True), b),
    "Xsub": lambda a, b: core.subtract(a, b),
    "Xsubc": lambda a, b: core.subtract(a, b, True),
    "Xmul": lambda a, b: (core.multiply(a, b), b),
    "Xdiv": lambda a, b: (core.divide(a, b), b),
}


def xop(name, a, b):
    """a' and the status of an extended binary operation."""
    ra, _, st = ext_binary(a, b, EXT_OPS[name])
    return ra, st


def ext_sqrt(a):
    if ext_kind(a) == 0xF0:
        return a, ext_code(a)
    if a.w >= 5000:
        return ext_make_error(17, a), 17
    return core.square_root(a), 0


def ext_square(a):
    return xop("Xmul", a, a.copy())


def ext_scale(a, n):
    if ext_kind(a) == 0xF0:
        return a, ext_code(a)
    if a.w == 0:
        return a, 0
    if n >= 1999:
        return ext_make_error(3, a), 3
    if n <= -1999:
        return zero(), 0
    return core.scale(a, n), 0


def complex_imag_is_zero(re, im):
    if ucode(re) != 0 or ucode(im) != 0:
        return 0xF0
    return complex_zero_test(im)


def rounded_narrow(x):
    return core.narrow(core.round15(x))


def complex_multiply(a, b, c, d):
    """(re, im, status) of (a + bi)(c + di)."""
    if complex_imag_is_zero(a, b) == 1 and complex_imag_is_zero(c, d) == 1:
        re, st = kmul(a, c)
        return re, b, st
    wa, wb, wc, wd = (core.widen(p) for p in (a, b, c, d))
    ac = xop("Xmul", wa, wc)[0]
    bc = xop("Xmul", wb, wc)[0]
    ad = xop("Xmul", wa, wd)[0]
    bd = xop("Xmul", wb, wd)[0]
    re, st = xop("Xsubc", ac, bd)
    if st:
        return core.narrow(re), core.narrow(bc), st
    im, st = xop("Xaddc", bc, ad)
    if st:
        return core.narrow(im), b, st
    return rounded_narrow(re), rounded_narrow(im), 0


def scaled(x, n):
    return ext_scale(x, n)[0]


def complex_divide(a, b, c, d):
    """(re, im, status) of (a + bi) / (c + di)."""
    for part in (a, b, c, d):
        if ukind(part) == 0xF0:
            return ucopy(part), b, ucode(part)
    if uzero(b) and uzero(d):
        re, st = kdiv(a, c)
        return re, b, st
    if uzero(d):
        re, st = kdiv(a, c)
        if st:
            return re, b, st
        im, st = kdiv(b, c)
        if st:
            return ucopy(im), im, st
        return re, im, 0
    if uzero(c):
        im, st = kdiv(b, d)
        if st:
            return ucopy(im), im, st
        re, st = kdiv(a, d)
        if st:
            return re, im, st
        return im, knegate(re)[0], 0
    for part in (a, b, c, d):
        if ukind(part) != 4:
            return make_error_real(8, a), Unp(), 8
    ea, eb, ec, ed = (kexponent(p) for p in (a, b, c, d))
    m = max(ec, ed)
    na, nb, nc, nd = (scaled(core.widen(p), -e) for p, e in ((a, ea), (b, eb), (c, ec), (d, ed)))

    def product(x, y, n):
        return scaled(xop("Xmul", x, y)[0], n)

    den = xop("Xaddc", scaled(ext_square(nc)[0], 2 * (ec - m)), scaled(ext_square(nd)[0], 2 * (ed - m)))[0]
    num_re = xop("Xaddc", product(na, nc, ea + ec - 2 * m), product(nb, nd, eb + ed - 2 * m))[0]
    num_im = xop("Xsubc", product(nb, nc, eb + ec - 2 * m), product(na, nd, ea + ed - 2 * m))[0]
    if byte0(num_re) == 0:
        num_re = scaled(xop("Xaddc", product(na, nc, ea + ec - m), product(nb, nd, eb + ed - m))[0], -m)
    if byte0(num_im) == 0:
        num_im = scaled(xop("Xsubc", product(nb, nc, eb + ec - m), product(na, nd, ea + ed - m))[0], -m)
    re = xop("Xdiv", num_re, den)[0]
    im = xop("Xdiv", num_im, den)[0]
    if ext_kind(re) == 4 and ext_kind(im) == 4:
        return rounded_narrow(re), rounded_narrow(im), 0
    # Smith's method.
    wa, wb, wc, wd = (core.widen(p) for p in (a, b, c, d))
    order = kcompare(kabs(c)[0], kabs(d)[0])
    if order == 0xF0:
        return ucopy(c), b, ucode(c)
    flip = order == 2
    if flip:
        r, s_, t = (xop("Xdiv", x, wd)[0] for x in (wc, wb, wa))
    else:
        r, s_, t = (xop("Xdiv", x, wc)[0] for x in (wd, wa, wb))
    q = xop("Xadd", EXT_ONE(), ext_square(r)[0])[0]
    re, st = xop("Xaddc", xop("Xdiv", xop("Xmul", r, t)[0], q)[0], xop("Xdiv", s_, q)[0])
    if st:
        return core.narrow(re), b, st
    im, st = xop("Xsubc", xop("Xdiv", t, q)[0], xop("Xdiv", xop("Xmul", r, s_)[0], q)[0])
    if st:
        return core.narrow(im), b, st
    if flip:
        im = negated(im)
    return rounded_narrow(re), rounded_narrow(im), 0


def EXT_ONE():
    return ONE.copy()


def complex_abs(x, y):
    """(re, im, status): the modulus in the real part, 0 in the imaginary part."""
    if uzero(y):
        re, st = kabs(x)
        return re, y, st
    if ukind(x) == 0xF0:
        return x, y, ucode(x)
    if ukind(y) == 0xF0:
        return ucopy(y), y, ucode(y)
    if uzero(x):
        return kabs(y)[0], Unp(), 0
    u, v = kabs(x)[0], kabs(y)[0]
    if ukind(u) != 4 or ukind(v) != 4:
        return make_error_real(8, x), Unp(), 8
    u_larger = kcompare(u, v) != 2
    e = kexponent(u if u_larger else v)
    s = kadd(ksquare(kscale(u, -e)[0])[0], ksquare(kscale(v, -e)[0])[0])[0]
    if not uzero(s):
        re, st = kscale(ksqrt(s)[0], e)
        return re, Unp(), st
    big, small_ = (u, v) if u_larger else (v, u)
    q = ksquare(kdiv(small_, big)[0])[0]
    re, st = kmul(big, ksqrt(kadd(UNP_ONE, q)[0])[0])
    return re, Unp(), st


def complex_sqrt(x, y, mode):
    """(re, im, status): the principal square root of x + yi."""
    code = complex_imag_is_zero(x, y)
    if mode == 1:
        # a non-zero imaginary number is Non-Real whatever the real part holds
        if code == 2 or (code == 0xF0 and ucode(y) == 0 and complex_zero_test(y) == 2):
            return make_error_real(17, x), y, 17
        if code != 0xF0:
            re, st = ksqrt(x)
            return re, y, st
    if code == 1:
        if x.w >= 5000 and ukind(x) != 0xF0:
            return Unp(), ksqrt(kabs(x)[0])[0], 0
        re, st = ksqrt(x)
        return re, y, st
    if ukind(x) == 0xF0:
        return x, y, ucode(x)
    if ukind(y) == 0xF0:
        return ucopy(y), y, ucode(y)
    if uzero(x):
        v = ksqrt(kdiv(kabs(y)[0], core.narrow(TWO))[0])[0]
        return complex_multiply(UNP_ONE, ksign(y), v, Unp())
    r = complex_abs(x, y)[0]
    for part in (x, y, r):
        if ukind(part) != 4:
            return make_error_real(8, x), Unp(), 8
    top = max(kexponent(x), kexponent(y), kexponent(r))
    k = top // 2 if top >= 0 else -((-top) // 2)
    wx, wy, wr = (scaled(core.widen(p), -2 * k) for p in (x, y, r))
    unscaled = wy.w == 0
    if unscaled:
        wy = core.widen(y)
    positive = x.w < 5000
    if positive:
        t = ext_sqrt(xop("Xmul", xop("Xadd", wr, wx)[0], TWO)[0])[0]
        re = xop("Xdiv", t, TWO)[0]
        im = xop("Xdiv", wy, t)[0]
    else:
        t = ext_sqrt(xop("Xmul", xop("Xsub", wr, wx)[0], TWO)[0])[0]
        re = xop("Xdiv", wy, t)[0]
        im = xop("Xdiv", t, TWO)[0]
        sign = MINUS_ONE if y.w >= 5000 else ONE
        re = xop("Xmul", re, sign)[0]
        im = xop("Xmul", im, sign)[0]
    re, im = rounded_narrow(re), rounded_narrow(im)
    kr, ki = (k, k) if not unscaled else ((k, -k) if positive else (-k, k))
    re, st = kscale(re, kr)
    if st:
        return re, im, st
    im, st = kscale(im, ki)
    if st:
        return ucopy(im), im, st
    return re, im, 0


# ---------------------------------------------------------------- kernel wrappers (12-byte forms)

REAL_9E9 = Unp(0, 9 * 10 ** 14, 0, 1009)
REAL_50M_PI = Unp(0, 157079632679489, 0, 1008)
REAL_1E10 = Unp(0, 10 ** 14, 0, 1010)
REAL_1E_MINUS_7 = Unp(0, 10 ** 14, 0, 993)
REAL_5E999 = Unp(0, 5 * 10 ** 14, 0, 1999)
UNP_MINUS_ONE = Unp(0, 10 ** 14, 0, 6000)


def umagnitude(u):
    return Unp(u.mark, u.digits, u.guard, u.w - 5000 if u.w >= 5000 else u.w)


def sign_class(u):
    return 1 if u.w == 0 else (2 if u.w >= 5000 else 4)


def is_non_integer(u):
    return core.narrow(core.frac_part(core.widen(u))).w != 0


def computed(a, routine):
    return core.narrow(core.round15(routine(core.widen(a)))), 0


def grads_to_unit(x, unit):
    if x.mark:
        return x
    if unit == 1:
        return mul(x, EXT_PI_OVER_200)
    if unit == 0:
        return mul(x, GRADS_TO_DEGREES)
    return x


def by_size(a, general, small_entry):
    return computed(a, general if core.compare(umagnitude(a), REAL_1E_MINUS_7) == 4 else small_entry)


def series_entry(name):
    return UNARY[name]


def kernel(name, a, extra=None):
    """(a', status) of the kernel wrapper of a function."""
    if ukind(a) == 0xF0:
        return a, ucode(a)
    if name == "pow":
        b = extra
        if ukind(b) == 0xF0:
            return ucopy(b), ucode(b)
        if uzero(a):
            return (make_error_real(3, a), 3) if sign_class(b) != 4 else (Unp(), 0)
        if uzero(b):
            return UNP_ONE, 0
        if sign_class(a) == 2 and is_non_integer(b):
            return make_error_real(16, a), 16
        return core.narrow(core.round15(power_(core.widen(a), core.widen(b)))), 0
    if name in ("log", "ln"):
        if sign_class(a) == 2:
            return make_error_real(17, a), 17
        if uzero(a):
            return make_error_real(3, a), 3
        return computed(a, UNARY[name])
    if name in ("log1p", "ln1p"):
        if core.compare(a, UNP_MINUS_ONE) == 2:
            return make_error_real(17, a), 17
        return computed(a, UNARY[name])
    if name == "pow10m1" and uzero(a):
        return a, 0
    if name in ("sin", "cos", "tan"):
        unit = extra
        if unit not in (0, 1, 2):
            return make_error_real(8, a), 8
        if core.compare(umagnitude(a), (REAL_9E9, REAL_50M_PI, REAL_1E10)[unit]) != 2:
            return make_error_real(16, a), 16
        return core.narrow(core.round15(ANGLE[name](core.widen(a), unit))), 0
    if name in ("asin", "acos"):
        if core.compare(umagnitude(a), UNP_ONE) == 4:
            return make_error_real(17, a), 17
        return core.narrow(core.round15(grads_to_unit(UNARY[name](core.widen(a)), extra))), 0
    if name == "atan":
        return core.narrow(core.round15(grads_to_unit(atan_(core.widen(a)), extra))), 0
    if name in ("sinh", "tanh", "atanh", "asinh"):
        if name == "asinh":
            kind = ukind(a)
            if core.compare(umagnitude(a), REAL_5E999) != 2:
                return make_error_real(16, a), 16
            r, st = by_size(a, asinh_, series_entry("asinhs"))
            return (knegate(r)[0], st) if kind & 2 else (r, st)
        if name == "atanh":
            to_one = core.compare(umagnitude(a), UNP_ONE)
            if to_one == 4:
                return make_error_real(17, a), 17
            if to_one == 1:
                return make_error_real(3, a), 3
        return by_size(a, UNARY[name], series_entry(name + "s"))
    if name == "acosh":
        if core.compare(a, REAL_5E999) != 2:
            return make_error_real(16, a), 16
        if core.compare(a, UNP_ONE) == 2:
            return make_error_real(17, a), 17
    return computed(a, UNARY[name])


# ---------------------------------------------------------------- texts

def to_text(x):
    """Value text as the examples write it: digits, E for exponents beyond the
    plain range, 'OVF+', 'OVF-', 'DOM', 'ERR n'."""
    if x.mark == 4:
        return "OVF-" if is_neg(x.w) else "OVF+"
    if x.mark == 8:
        return "DOM"
    if x.mark == 0xF:
        return "ERR %d" % int(str(x.w), 16)
    if is_zero(x):
        return "0"
    v = ext_value(x)
    return "%s" % v.normalize()


def same_value(x, text):
    if text in ("OVF+", "OVF-", "DOM") or text.startswith("ERR"):
        return to_text(x) == text
    return x.mark == 0 and (is_zero(x) if D(text) == 0 else (not is_zero(x) and ext_value(x) == D(text)))


# ---------------------------------------------------------------- examples the routines give

EXAMPLES = [
    # logarithms
    ("log", "2", "0.30102999566398119521374"), ("log", "0.5", "-0.30102999566398119521374"),
    ("log", "20", "1.3010299956639811952137"), ("log", "1", "0"), ("log", "10", "1"),
    ("log", "0.1", "-0.99999999999999999999998"), ("log", "9.99E99", "99.999565488225982308693"),
    ("log", "7E-999", "-998.15490195998574316928"), ("ln", "2", "0.69314718055994530941723"),
    ("log1p", "1E-10", "4.3429448188153710355741E-11"), ("ln1p", "1E-30", "1E-30"),
    ("log1p", "-0.001", "-0.00043451177401769130646560"), ("log1p", "5", "0.77815125038364363250875"),
    ("log", "1.0001", "4.3427276862669637313528E-5"), ("log", "0.999", "-0.00043451177401769130646560"),
    ("log", "0", "OVF-"),
    # exponentials
    ("pow10", "0.30102999566398119521374", "2"), ("pow10", "2", "100"), ("pow10", "-2", "0.01"),
    ("pow10", "0.5", "3.1622776601683793319979"), ("pow10", "999.99", "9.7723722095581068269684E+999"),
    ("pow10", "1000", "OVF+"), ("pow10", "-1000", "0"),
    ("pow10m1", "1E-10", "2.3025850932591405895616E-10"), ("pow10m1", "0.05", "0.12201845430196343559100"),
    ("pow10m1", "1E-17", "2.3025850929940457105264E-17"), ("pow10m1", "1E-18", "2.3025850929940456866689E-18"),
    ("pow10m1", "1E-30", "2.3025850929940456840170E-30"),
    ("exp", "1", "2.7182818284590452353599"), ("exp", "230", "7.7220184999838357175485E+99"),
    ("exp", "3000", "OVF+"), ("exp", "-3000", "0"),
    # hyperbolic
    ("sinh", "1", "1.1752011936438014568822"), ("sinh", "-1", "-1.1752011936438014568822"),
    ("sinh", "0.5", "0.52109530549374736162230"), ("sinh", "5", "74.203210577788758976995"),
    ("sinh", "230", "3.8610092499919178587742E+99"), ("sinh", "2302", "2.7852702834651542544342E+999"),
    ("sinh", "2303", "OVF+"), ("sinh", "-2303", "OVF-"),
    ("cosh", "1", "1.5430806348152437784777"), ("cosh", "-1", "1.5430806348152437784777"), ("cosh", "0", "1"),
    ("cosh", "0.001", "1.0000005000000416666680"), ("cosh", "2303", "OVF+"), ("cosh", "-3000", "OVF+"),
    ("tanh", "1", "0.76159415595576488811944"), ("tanh", "0.5", "0.46211715726000975850225"),
    ("tanh", "20", "0.99999999999999999150330"), ("tanh", "25", "0.99999999999999999999963"), ("tanh", "26", "1"),
    ("tanh", "3000", "1"), ("tanh", "-3000", "-1"),
    ("asinh", "1", "0.88137358701954302523256"), ("asinh", "-1", "-0.88137358701954302523256"),
    ("asinh", "0.5", "0.48121182505960344749768"), ("asinh", "2", "1.4436354751788103424931"),
    ("asinh", "1E25", "58.257774505411087409865"), ("asinh", "-9.9999E24", "-58.257764505361087076530"),
    ("asinh", "1E50", "115.82240183026222951031"),
    ("acosh", "1", "0"), ("acosh", "1.5", "0.96242365011920689499545"), ("acosh", "2", "1.3169578969248167086249"),
    ("acosh", "10", "2.9932228461263808979125"), ("acosh", "1E25", "58.257774505411087409865"),
    ("atanh", "0.5", "0.54930614433405484569760"), ("atanh", "-0.9", "-1.4722194895832202300044"),
    ("atanh", "0.999999999999999", "17.615961787735315034842"),
    ("sinhs", "1E-8", "1.0000000000000000166666E-8"), ("sinhs", "-1E-8", "-1.0000000000000000166666E-8"),
    ("tanhs", "1E-8", "9.9999999999999996666670E-9"), ("asinhs", "1E-8", "9.9999999999999998333340E-9"),
    ("atanhs", "1E-8", "1.0000000000000000333333E-8"), ("sinhs", "1E-7", "1.0000000000000016666666E-7"),
    ("tanhs", "1E-7", "9.9999999999999666666670E-8"),
    ("sinh", "2E-7", "2.0000000000000130000000E-7"), ("atanh", "1E-6", "1.0000000000003333323332E-6"),
    # inverse trigonometric, in grads
    ("atan", "1", "50"), ("atan", "-1", "-50"), ("atan", "0.5", "29.516723530086654835079"),
    ("atan", "1E10", "99.999999993633802276330"),
    ("asin", "0.5", "33.333333333333333333334"), ("asin", "1", "100"), ("asin", "-1", "-100"),
    ("acos", "0.5", "66.666666666666666666670"), ("acos", "0", "100"), ("acos", "-0.5", "133.33333333333333333333"),
]

ANGLE_EXAMPLES = [
    ("sin", 0, "30", "0.49999999999999999999995"), ("sin", 0, "-30", "-0.49999999999999999999995"),
    ("sin", 0, "150", "0.49999999999999999999995"), ("sin", 0, "90", "1"), ("sin", 0, "180", "0"),
    ("sin", 0, "270", "-1"), ("sin", 0, "360", "0"), ("sin", 0, "45", "0.70710678118654752440087"),
    ("sin", 1, "1", "0.84147098480789534377923"), ("sin", 2, "50", "0.70710678118654752440088"),
    ("sin", 2, "100", "1"), ("sin", 2, "400", "0"), ("sin", 1, "3.1415926535897932384626", "0"),
    ("sin", 1, "1.5707963267949", "1"), ("sin", 0, "1E-8", "1.74532925199433E-10"),
    ("sin", 2, "1E-8", "1.5707963267949E-10"), ("sin", 1, "1E-9", "1E-9"),
    ("sin", 1, "1E-8", "9.9999999999999783106909E-9"),
    ("cos", 0, "1E-8", "0.99999999999999999998479"), ("tan", 0, "1E-8", "1.7453292519943295769412E-10"),
    ("cos", 0, "1E-20", "1"), ("tan", 0, "0", "0"), ("sin", 0, "0", "0"), ("cos", 0, "0", "1"),
    ("sin", 0, "123456789", "-0.15643446504023086901009"), ("sin", 0, "8999999999", "-0.017452406437283512819417"),
    ("sin", 0, "60", "0.86602540378443864676376"), ("sin", 0, "135", "0.70710678118654752440084"),
    ("sin", 0, "-120", "-0.86602540378443864676376"),
    ("cos", 0, "60", "0.49999999999999999999995"), ("cos", 0, "120", "-0.49999999999999999999995"),
    ("cos", 0, "240", "-0.49999999999999999999995"), ("cos", 0, "300", "0.49999999999999999999995"),
    ("cos", 0, "90", "0"), ("cos", 0, "180", "-1"), ("cos", 0, "-60", "0.49999999999999999999995"),
    ("cos", 0, "45", "0.70710678118654752440084"), ("cos", 1, "3.1415926535897932384626", "-1"),
    ("tan", 0, "45", "1"), ("tan", 0, "-45", "-1"), ("tan", 0, "135", "-0.99999999999999999999991"),
    ("tan", 0, "225", "1"), ("tan", 0, "60", "1.7320508075688772935276"),
    ("tan", 0, "240", "1.7320508075688772935276"), ("tan", 0, "180", "0"), ("tan", 0, "90", "DOM"),
    ("tan", 0, "270", "DOM"), ("tan", 2, "100", "DOM"), ("tan", 1, "1.5707963267949", "DOM"),
    ("tan", 0, "89.999", "57295.779507264556703383"),
]

POWER_EXAMPLES = [
    ("2", "10", "1023.9999999999999999999"), ("2", "0.5", "1.4142135623730950488014"), ("-2", "3", "-8"),
    ("-2", "4", "15.999999999999999999994"), ("0", "2", "OVF-"), ("5", "0", "1"), ("10", "-2", "0.01"),
]


def check_examples():
    failures = []

    def expect(desc, got, want):
        if not same_value(got, want):
            failures.append("%s: model %s, expected %s" % (desc, to_text(got), want))

    for name, arg, want in EXAMPLES:
        expect("%s %s" % (name, arg), UNARY[name](ext_text(arg) if arg != "0" else zero()), want)
    for name, unit, arg, want in ANGLE_EXAMPLES:
        expect("%s %s (unit %d)" % (name, arg, unit), ANGLE[name](ext_text(arg), unit), want)
    for x, y, want in POWER_EXAMPLES:
        expect("%s ^ %s" % (x, y), power_(ext_text(x), ext_text(y)), want)
    return failures


# ---------------------------------------------------------------- cases

rng = random.Random(20250611)
lines = []


def emit(*parts):
    lines.append(" ".join(str(p) for p in parts))


def rand_digits(n=None):
    n = n or rng.choice([1, 2, 3, 5, 8, 12, 15, 15, 18, 22, 23, 23, 23, 23])
    return str(rng.randint(1, 9)) + "".join(str(rng.randint(0, 9)) for _ in range(n - 1))


def value(digits, e, neg=False):
    d = digits.rstrip("0") or "0"
    return Ext(0, int(d) * 10 ** (23 - len(d)), 1000 + e + (5000 if neg else 0))


def rand_value(lo, hi, neg=None):
    """A random value with its exponent from lo to hi."""
    if neg is None:
        neg = rng.random() < 0.5
    return value(rand_digits(), rng.randint(lo, hi), neg)


def rand_between(lo, hi, digits=23):
    """A value drawn evenly from [lo, hi) (decimal texts), to `digits` digits."""
    lo, hi = D(lo), D(hi)
    v = lo + (hi - lo) * D(rng.random())
    if v == 0:
        return zero()
    q = v.quantize(D(10) ** (v.adjusted() - digits + 1), rounding=decimal.ROUND_DOWN)
    return ext_text(str(q))


NINES = "9" * 23
# Forms the routines are not normally given: marks, a form that is not
# normalised, forms that count as zero.
ODD = [Ext(4, 0, 1000), Ext(4, 0, 6000), Ext(8, 0, 1000), DOMAIN_MARK, error_form(16),
       Ext(0, 5 * 10 ** 20, 1002), Ext(0, 25 * 10 ** 19, 5999), Ext(0, 0, 1003), Ext(0, 7 * 10 ** 21, 5000)]


def texts(*items):
    return [ext_text(t) for t in items]


def around(text):
    """A value and its 23-digit neighbours."""
    x = ext_text(text)
    return [x, Ext(0, x.reg + 1, x.w), Ext(0, x.reg - 1, x.w) if x.reg % 10 ** 22 else x]


def emit_unary(name, args):
    fn = UNARY[name]
    for a in args:
        emit(name, a.hex(), "->", fn(a).hex())


def log_arguments():
    args = [zero()] + texts("1", "10", "0.1", "2", "0.5", "20", "9.99E99", "7E-999", "1E999", "1E-999",
                            "1.0001", "0.999", "3", "1.5", "5", "7", "9", "8.5", "0.0001", "1E22", "1E23")
    args += [value(NINES, 999), value(NINES, -1), value(NINES, 0), value("1" + "0" * 21 + "1", 0)]
    args += [value("1" + "0" * (k - 1) + "1", 0) for k in range(1, 23)]
    args += [value(NINES[:k], -1) for k in range(1, 24)]
    args += [value(NINES[:k] + "9", 0) for k in range(1, 23)]
    args += [rand_value(-999, 999, False) for _ in range(80)]
    args += [rand_value(-5, 5, False) for _ in range(80)]
    args += texts("-2", "-0.5") + ODD
    return args


def log1p_arguments():
    args = [zero()] + texts("-1", "-0.999", "-0.5", "-0.1", "-0.09999", "-0.0999999999999999999999", "-0.05",
                            "5", "9", "9.0000000000000000000001", "9.5", "9.99", "10", "10.5", "11", "1E50",
                            "1E999", "8.9999999999999999999999", "1E-30", "-1E-30", "0.05", "1")
    args += [value(NINES, 0), value(NINES, -2, True), value(NINES, -1, True)]
    for k in (1, 2, 3, 5, 10, 17, 18, 22, 23, 24, 25, 40, 500, 998, 999):
        args += [value("1", -k), value("1", -k, True), value(rand_digits(23), -k), value(rand_digits(23), -k, True)]
    args += [rand_between("-1", "-0.1") for _ in range(30)]
    args += [rand_between("-0.1", "0") for _ in range(30)]
    args += [rand_between("0", "10") for _ in range(40)]
    args += [rand_between("9", "10") for _ in range(20)]
    args += [rand_value(1, 999, False) for _ in range(30)]
    args += [rand_value(-60, -2, rng.random() < 0.5) for _ in range(30)]
    return args + ODD


def power_arguments():
    args = [zero()] + texts("1", "-1", "2", "-2", "0.5", "-0.5", "0.30102999566398119521374", "999.99",
                            "-999.99", "1000", "-1000", "0.05", "1E-10", "-1E-10", "1E-17", "1E-18", "1E-25",
                            "-1E-25", "1E-30", "1E-999", "-1E-999", "999.9999999999999999999", "1E999", "-1E999",
                            "230", "2302", "2302.5", "2302.6", "-2302.6", "3000", "-3000", "100", "-100")
    args += [value(NINES, -1), value(NINES, -1, True), value(NINES, 2), value(NINES, 2, True)]
    for k in (1, 2, 3, 9, 16, 17, 18, 22, 23, 24, 30):
        args += [value(rand_digits(23), -k), value(rand_digits(23), -k, True)]
    args += [rand_between("-1", "1") for _ in range(60)]
    args += [rand_between("-1000", "1000") for _ in range(60)]
    args += [rand_between("-10", "10") for _ in range(40)]
    args += [rand_value(-40, 2) for _ in range(40)]
    return args + ODD


def power_pairs():
    pairs = [(ext_text(x), ext_text(y)) for x, y, _ in POWER_EXAMPLES]
    pairs += [(ext_text(x), ext_text(y)) for x, y in (
        ("-2", "0.5"), ("-2", "-3"), ("-2", "-4"), ("-1", "3"), ("-1", "4"), ("-8", "0.3333333333333333333333"),
        ("10", "1000"), ("10", "-1000"), ("10", "999"), ("10", "-999"), ("-10", "999"), ("-10", "1000"),
        ("-10", "1001"), ("9.99E999", "2"), ("1E-999", "2"), ("1E-999", "-2"), ("1", "1E999"), ("2", "1E999"),
        ("2", "-1E999"), ("0.5", "1E999"), ("1.0000000000000000000001", "1E-999"), ("7", "1"), ("7", "-1"),
        ("-7", "1"), ("-7", "2"), ("-3", "12345678901234567890123"), ("-3", "1.2345678901234567890123E23"),
        ("-1", "12345678901234567890123"), ("-1", "1.2345678901234567890122E22"), ("-1", "1.2E23"),
        ("-1", "1234567890123456789012.3"), ("-2", "1.5"), ("-2", "10.5"), ("0", "-2"), ("3", "0"), ("-3", "0"))]
    pairs += [(rand_value(-30, 30, False), rand_value(-5, 3)) for _ in range(80)]
    pairs += [(rand_value(-999, 999, False), rand_value(-3, 1)) for _ in range(40)]
    pairs += [(rand_value(-10, 10, True), small(rng.randint(-60, 60))) for _ in range(60)]
    pairs += [(rand_value(-3, 3, True), rand_value(-3, 3)) for _ in range(20)]
    pairs += [(ODD[i], ext_text("2")) for i in range(len(ODD))] + [(ext_text("2"), o) for o in ODD[:5]]
    return pairs


def gen_logexp():
    for name in ("log", "ln"):
        emit_unary(name, log_arguments())
    for name in ("log1p", "ln1p"):
        emit_unary(name, log1p_arguments())
    for name in ("pow10", "pow10m1", "exp"):
        emit_unary(name, power_arguments())
    for x, y in power_pairs():
        emit("pow", x.hex(), y.hex(), "->", power_(x, y).hex())


def trig_arguments(unit):
    """Arguments of one unit: zero, the quadrant and half-quadrant boundaries,
    the tiny-sine boundary, the argument limits, random angles."""
    right = {0: D(90), 1: D("1.5707963267949"), 2: D(100)}.get(unit)
    limit = {0: "9E9", 1: "157079632.679489", 2: "1E10"}[unit]
    args = [zero()]
    for m in (1, 2, 3, 4, 5, 6, 7, 8, -1, -2, -3, 12345, 1000001):
        args.append(ext_text(str(right * m)))
    for m in (D("0.5"), D("1.5"), D("2.5"), D("-0.5"), D("3.5"), D(1) / 3, D(2) / 3):
        args.append(ext_text(str((right * m).quantize(D(10) ** (-20 + (right * m).adjusted())).normalize())))
    if unit == 0:
        args += texts("30", "-30", "45", "60", "135", "150", "-120", "89.999", "89.999999999999", "90.000000000001",
                      "179.99999999999999999999", "123456789", "8999999999", "8999999999.9999", "1E-8", "9E-9",
                      "8.9E-9", "1E-20", "1E-999")
    elif unit == 1:
        args += texts("1", "-1", "3.1415926535897932384626", "1.5707963267948966192313", "3.14159265358979",
                      "6.2831853071795864769253", "1E-8", "1E-9", "1.5E-7", "1.6E-7", "157079632.679488",
                      "100000000", "1E-999")
    else:
        args += texts("50", "-50", "150", "1E-8", "9E-9", "9999999999", "9999999999.999999", "33.333333333333333333333",
                      "1E-999")
    args.append(ext_text(limit))
    scale = {0: 360, 1: 7, 2: 400}[unit]
    args += [rand_between(-scale, scale) for _ in range(70)]
    args += [rand_between(-scale / 4, scale / 4, rng.choice((5, 12, 23))) for _ in range(20)]
    args += [rand_between("-" + limit, limit) for _ in range(25)]
    args += [rand_value(-12, 2) for _ in range(20)]
    return args + ODD


def inverse_trig_arguments(name):
    args = [zero()] + texts("1", "-1", "0.5", "-0.5", "0.1", "0.70710678118654752440084", "0.8660254037844386467637",
                            "1E-8", "-1E-8", "1E-22", "1E-999", "0.9999999999999999999999", "-0.9999999999999999999999")
    args += [value(NINES, -1), value(NINES, -1, True), value("1" + "0" * 21 + "1", 0)]
    args += [rand_between(-1, 1) for _ in range(90)]
    args += [rand_between(-1, 1, rng.choice((3, 8, 15))) for _ in range(30)]
    args += [rand_value(-30, -1) for _ in range(30)]
    if name == "atan":
        args += texts("1E10", "-1E10", "2", "10", "1E22", "1E23", "1E999", "-9.99E999", "1.0000000000000000000001")
        args += [rand_value(0, 30) for _ in range(50)] + [rand_value(-999, 999) for _ in range(20)]
    return args + ODD


def hyperbolic_arguments(name):
    args = [zero()] + texts("1", "-1", "0.5", "-0.5", "2", "5", "-5", "10", "20", "25", "26", "-26", "230", "2302",
                            "2303", "-2303", "3000", "-3000", "1E-7", "-1E-7", "1.0000001E-7", "2E-7", "1E-6",
                            "1E25", "-1E25", "9.9999E24", "-9.9999E24", "1E50", "-1E50", "9.99E999", "-9.99E999",
                            "1.5", "0.999999999999999", "-0.999999999999999", "0.9", "-0.9", "1.0001", "1E24",
                            "9.9999999999999999999999E24")
    args += [rand_between(-3, 3) for _ in range(50)]
    args += [rand_between(-100, 100) for _ in range(40)]
    args += [rand_between(-1, 1) for _ in range(40)]
    args += [rand_value(-9, -6) for _ in range(25)]
    args += [rand_value(0, 30) for _ in range(20)]
    if name == "acosh":
        args += [rand_between(1, 2) for _ in range(20)] + [rand_value(0, 999, False) for _ in range(20)]
    return args + ODD


def series_arguments():
    args = [zero()] + texts("1E-8", "-1E-8", "1E-7", "-1E-7", "9.9999999999999999999999E-8", "1E-30", "1E-999",
                            "5E-8", "-3.3E-9")
    args += [rand_value(-30, -7) for _ in range(60)] + [rand_value(-999, -31) for _ in range(10)]
    return args + ODD


def gen_trig():
    for unit in (0, 1, 2, 3):
        args = trig_arguments(unit if unit < 3 else 2)
        if unit == 3:
            args = args[:40]
        for name in ("sin", "cos", "tan"):
            for a in args:
                emit(name, a.hex(), unit, "->", ANGLE[name](a, unit).hex())
    for name in ("asin", "acos", "atan"):
        emit_unary(name, inverse_trig_arguments(name))


def gen_hyperbolic():
    for name in ("sinh", "cosh", "tanh", "asinh", "acosh", "atanh"):
        emit_unary(name, hyperbolic_arguments(name))
    for name in SERIES:
        emit_unary(name, series_arguments())


def unp_text(t):
    return core.narrow(ext_text(t)) if t != "0" else Unp()


def rand_unp(lo, hi, neg=None):
    if neg is None:
        neg = rng.random() < 0.5
    return core.narrow(value(rand_digits(rng.choice([1, 3, 8, 15, 15, 15])), rng.randint(lo, hi), neg))


# Error forms. Marked forms (overflow, division by zero) are left out of the
# kernels' cases: the kernels hand them to the arithmetic of the decimal core,
# which is made for numbers.
UNP_ERRORS = [Unp(0xF, 0, 0, word_of_code(17)), Unp(0xF, 0, 0, word_of_code(3))]


def gen_extended():
    exts = [zero(), ONE, MINUS_ONE] + texts("2", "-0.5", "1E999", "-1E-999", "3.1415926535897932384626")
    exts += [value(NINES, 999), value(NINES, 0, True), error_form(17), error_form(3)]
    exts += [rand_value(-40, 40) for _ in range(16)] + [rand_value(-999, 999) for _ in range(6)]
    for name in EXT_OPS:
        for a in exts:
            for b in exts[:10] + [rng.choice(exts) for _ in range(3)]:
                ra, rb, st = ext_binary(a.copy(), b.copy(), EXT_OPS[name])
                emit(name, a.hex(), b.hex(), "->", ra.hex(), rb.hex(), st)
    for a in exts + [rand_value(-999, 999) for _ in range(20)]:
        r, st = ext_sqrt(a)
        emit("Xsqrt", a.hex(), "->", r.hex(), st)
        r, st = ext_square(a)
        emit("Xsquare", a.hex(), "->", r.hex(), st)
        for n in (0, -1, 500, -1000, 1998, -1998, 1999, -1999, 32767, -32768):
            r, st = ext_scale(a, n)
            emit("Xscale", a.hex(), n, "->", r.hex(), st)
    # Complex operands: examples, zero parts, error parts, tiny and large
    # exponents, random parts. Parts stay below 1E100 as in value cells: the
    # products of larger ones could overflow into marks, which the decimal
    # core's addition is not made for.
    parts = [Unp(), UNP_ONE, UNP_MINUS_ONE] + [unp_text(t) for t in (
        "2", "3", "4", "-3", "-4", "0.5", "1E-99", "-1E-99", "1E-60", "9.99999999999999E99", "1E99", "1E-999",
        "123456789012345", "-0.000123456789012345")]
    parts += UNP_ERRORS
    parts += [rand_unp(-20, 20) for _ in range(14)] + [rand_unp(-99, 99) for _ in range(8)]
    examples = [("1", "2", "3", "4"), ("2", "4", "2", "0"), ("2", "4", "0", "2"), ("1", "1", "1E-99", "1E-99"),
                ("1", "0", "3", "0"), ("0", "1", "0", "1"), ("1E99", "1E99", "1E-99", "1E-99"),
                ("1E-99", "1", "1E99", "1E-99"), ("5", "-5", "5", "5"), ("1", "1", "1", "-1")]
    quads = [tuple(unp_text(t) for t in e) for e in examples]
    quads += [tuple(rng.choice(parts) for _ in range(4)) for _ in range(260)]
    quads += [tuple(rand_unp(-99, 99) for _ in range(4)) for _ in range(80)]
    for a, b, c, d in quads:
        for name, fn in (("Xcmul", complex_multiply), ("Xcdiv", complex_divide)):
            re, im, st = fn(a, b, c, d)
            emit(name, a.hex(), b.hex(), c.hex(), d.hex(), "->", re.hex(), im.hex(), st)
    pairs = [tuple(unp_text(t) for t in e) for e in (("-4", "0"), ("3", "4"), ("-3", "4"), ("0", "2"), ("1", "1"),
                                                      ("0", "-2"), ("3E-99", "4E-99"), ("1E99", "1E-99"),
                                                      ("-1E99", "1E-99"), ("1E-99", "1E99"), ("3E99", "4E99"),
                                                      ("1E-60", "1E-60"), ("4", "0"), ("0", "0"))]
    pairs += [(a, b) for a, b, _, _ in quads[:300]]
    for x, y in pairs:
        re, im, st = complex_abs(x, y)
        emit("Xcabs", x.hex(), y.hex(), "->", re.hex(), im.hex(), st)
        emit("Ximagzero", x.hex(), y.hex(), "->", complex_imag_is_zero(x, y))
        for mode in (1, 2):
            re, im, st = complex_sqrt(x, y, mode)
            emit("Xcsqrt", x.hex(), y.hex(), mode, "->", re.hex(), im.hex(), st)


KERNEL_NAMES = ["log", "ln", "log1p", "ln1p", "pow10", "pow10m1", "exp", "sinh", "cosh", "tanh", "asinh", "acosh",
                "atanh"]


def gen_kernels():
    common = [Unp(), UNP_ONE, UNP_MINUS_ONE] + [unp_text(t) for t in (
        "2", "-2", "0.5", "-0.5", "1E-7", "-1E-7", "1.00000000000001E-7", "9.99999999999999E-8", "-1.5", "1.5",
        "0.999999999999999", "-0.999999999999999", "10", "230", "-230", "9.99999999999999E99", "1E-99",
        "9.99999999999999E999", "-9.99999999999999E999", "5E999", "4.99999999999999E999", "-5E999")]
    common += UNP_ERRORS
    common += [rand_unp(-3, 3) for _ in range(40)] + [rand_unp(-99, 99) for _ in range(20)]
    common += [rand_unp(-9, -6) for _ in range(10)]
    for name in KERNEL_NAMES:
        for a in common:
            r, st = kernel(name, a)
            emit("K" + name, a.hex(), "->", r.hex(), st)
    angles = {0: ["9E9", "8999999999", "-9E9", "90", "-45", "1E-8"], 1: ["157079632.679489", "157079632.679488",
              "-157079632.679489", "3.14159265358979", "1"], 2: ["1E10", "9999999999", "100", "-50"]}
    for unit in (0, 1, 2, 3, -1):
        args = common[:30] + [unp_text(t) for t in angles.get(unit, [])]
        args += [core.narrow(rand_between(-400, 400, 15)) for _ in range(30)]
        for name in ("sin", "cos", "tan", "asin", "acos", "atan"):
            for a in args:
                r, st = kernel(name, a, unit)
                emit("K" + name, a.hex(), unit, "->", r.hex(), st)
    bases = [Unp(), UNP_ONE, UNP_MINUS_ONE] + [unp_text(t) for t in ("2", "-2", "-8", "0.5", "10", "-10", "1E99")]
    bases += UNP_ERRORS[:1] + [rand_unp(-5, 5) for _ in range(10)]
    exponents = [Unp(), UNP_ONE, UNP_MINUS_ONE] + [unp_text(t) for t in ("2", "-2", "3", "0.5", "-0.5", "100",
                                                                           "0.333333333333333", "1E-99")]
    exponents += UNP_ERRORS[1:] + [rand_unp(-3, 2) for _ in range(6)]
    for a in bases:
        for b in exponents:
            r, st = kernel("pow", a, b)
            emit("Kpow", a.hex(), b.hex(), "->", r.hex(), st)


# ---------------------------------------------------------------- accuracy cases

def true_sin(x):
    """sin x (radians) at 60 digits."""
    x = x % (2 * PI)
    total, term, k = D(0), x, 1
    while abs(term) > D(10) ** -70:
        total += term
        term *= -x * x / ((k + 1) * (k + 2))
        k += 2
    return total


def true_cos(x):
    return true_sin(x + PI / 2)


def true_atan(x):
    if x < 0:
        return -true_atan(-x)
    if x == 0:
        return D(0)
    return PI / 2 - arctan_small(1 / x) if x > 1 else arctan_small(x)


def true_asin(x):
    if abs(x) == 1:
        return PI / 2 * x
    return true_atan(x / (1 - x * x).sqrt())


TRUTH = {
    "log": lambda v: v.log10(), "ln": lambda v: v.ln(), "log1p": lambda v: (1 + v).log10(),
    "ln1p": lambda v: (1 + v).ln(), "pow10": lambda v: D(10) ** v, "pow10m1": lambda v: D(10) ** v - 1,
    "exp": lambda v: v.exp(), "sinh": lambda v: (v.exp() - (-v).exp()) / 2, "cosh": lambda v: (v.exp() + (-v).exp()) / 2,
    "tanh": lambda v: (v.exp() - (-v).exp()) / (v.exp() + (-v).exp()), "asinh": lambda v: (
        (abs(v) + (v * v + 1).sqrt()).ln().copy_sign(v)), "acosh": lambda v: (v + (v * v - 1).sqrt()).ln(),
    "atanh": lambda v: ((1 + v) / (1 - v)).ln() / 2,
}
RADIANS_PER_UNIT = {0: PI / 180, 1: D(1), 2: PI / 200}


def truth_text(v):
    """v to 30 significant digits."""
    if v == 0:
        return "0"
    return "%s" % +v.normalize(decimal.Context(prec=30))


def true_angle(func, radians):
    if func == "sin":
        return true_sin(radians)
    if func == "cos":
        return true_cos(radians)
    return true_sin(radians) / true_cos(radians)


def reduced_angle(func, x, unit):
    """The function at the angle the routines reduce x to (n quarter turns and
    the remainder they form, in exact arithmetic), or None where the routines
    answer from a rule (a tiny sine, a zero remainder)."""
    red = trig_reduce(x, unit, func)
    if red.tiny is not None:
        return ext_value(red.tiny)
    if is_zero(red.r):
        return None
    r = ext_value(red.r)
    grads = ext_value(red.n) * 100 + (-r if red.bits & 8 else r)
    angle = grads * PI / 200
    if is_neg(x.w) and func != "cos":
        angle = -angle
    return true_angle(func, angle)


def gen_accuracy():
    """Random 15-digit arguments of the kernel wrappers with the true value of
    the function; for angles also the value at the routines' reduced angle."""
    def args(lo, hi, count, digits=15):
        return [core.narrow(rand_between(lo, hi, digits)) for _ in range(count)]

    def exps(lo, hi, count, neg=False):
        return [core.narrow(value(rand_digits(15), rng.randint(lo, hi), neg)) for _ in range(count)]

    ranges = {
        "log": exps(-99, 99, 40), "ln": exps(-99, 99, 40), "log1p": args(-0.999, 12, 30) + exps(-20, -2, 10),
        "ln1p": args(-0.999, 12, 30) + exps(-20, -2, 10, True), "pow10": args(-99, 99, 40),
        "pow10m1": args(-1, 1, 30) + exps(-20, -2, 10, True), "exp": args(-227, 230, 40),
        "sinh": args(-20, 20, 30) + exps(-9, -7, 10), "cosh": args(-20, 20, 40), "tanh": args(-20, 20, 30) + exps(-9, -7, 10),
        "asinh": exps(-9, 60, 40), "acosh": args(1, 3, 20) + exps(0, 60, 20, False), "atanh": args(-0.9999, 0.9999, 30) + exps(-9, -7, 10),
    }
    for name, arguments in ranges.items():
        for a in arguments:
            a = core.read_unp(a)
            emit("acc", name, "-", a.hex(), "->", truth_text(TRUTH[name](ext_value(core.widen(a)))))
    for name in ("asin", "acos", "atan"):
        arguments = args(-1, 1, 30) if name != "atan" else args(-1, 1, 15) + exps(-20, 20, 15)
        for unit in (0, 1, 2):
            for a in arguments[:14]:
                v = ext_value(core.widen(a)) if not core.unp_zero(a) else D(0)
                radians = true_asin(v) if name == "asin" else PI / 2 - true_asin(v) if name == "acos" else true_atan(v)
                emit("acc", name, unit, a.hex(), "->", truth_text(radians / RADIANS_PER_UNIT[unit]))
    spans = {0: (720, 9e8), 1: (10, 1.5e8), 2: (800, 9e9)}
    for unit in (0, 1, 2):
        small_span, large_span = spans[unit]
        arguments = args(-small_span, small_span, 30) + args(-large_span, large_span, 10) + exps(-12, -3, 5)
        for func in ("sin", "cos", "tan"):
            for a in arguments:
                x = core.widen(a)
                true = true_angle(func, ext_value(x) * RADIANS_PER_UNIT[unit])
                reduced = reduced_angle(func, x, unit)
                emit("acc", func, unit, a.hex(), "->", truth_text(true), truth_text(reduced) if reduced is not None else "-")
    for _ in range(40):
        x = core.narrow(value(rand_digits(15), rng.randint(-3, 3), False))
        y = core.narrow(rand_between(-20, 20, rng.choice((1, 3, 15))))
        true = ext_value(core.widen(x)) ** ext_value(core.widen(y)) if not core.unp_zero(y) else D(1)
        emit("acc", "pow", x.hex(), y.hex(), "->", truth_text(true))


def gen_tables():
    for k in range(24):
        emit("table", "L", k, "->", "%023d" % L_TABLE[k])
        emit("table", "A", k, "->", "%023d" % A_TABLE[k])


def main():
    problems = check_examples()
    if problems:
        sys.exit("the model does not give the known results:\n" + "\n".join(problems))
    for note in NOTES:
        print(note, file=sys.stderr)
    if "--accuracy" in sys.argv[1:]:
        gen_accuracy()
        title = "Function accuracy cases: written by gen_function_vectors.py --accuracy (true values at 60 digits)."
    else:
        gen_tables()
        gen_logexp()
        gen_trig()
        gen_hyperbolic()
        gen_extended()
        gen_kernels()
        title = "Function routine vectors: written by gen_function_vectors.py (reference model of the routines)."
    out = sys.stdout
    out.write("# " + title + "\n")
    for line in lines:
        out.write(line + "\n")


if __name__ == "__main__":
    main()
