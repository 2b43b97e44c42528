#!/usr/bin/env python3
"""Reference model of the real front end and generator of real_vectors.txt.

A small independent model, written from the rules of the value cells, the
working forms, the kernel wrappers, the real operations, exact fractions and
number texts. It does not call the C++ code. Numbers are exact Python
fractions; the decimal core is modelled by its results:

- multiplication, division and square root: the exact result truncated to 23
  significant digits;
- addition and subtraction: the operand of smaller exponent truncated at the
  23rd digit position of the larger one (digits falling off the register are
  lost), the sum truncated to 23 digits; the cancelling entries give exactly 0
  when the raw sum has no digit in the carry position and the first thirteen
  digit positions of the larger operand;
- the wrappers round the 23-digit result half away from zero to fifteen
  digits; packing gives Ma ERROR from 1E100 up and zero below 1E-99.

The fraction rules, the decimal-to-fraction search, number texts and edit
texts follow their step lists with the model's own decimal operations.

Output: one case per line, 12-byte cells and working forms in hexadecimal
(cells compare bytes 0-8, or bytes 0-1 for an error value):

    pack W -> C                unpack C -> W
    bin OP A B -> C            un OP A -> C            cmp OP A B -> n
    RealAdd|RealSubtract|RealMultiply|RealDivide|RealDivideExact|RealPower A B -> C
    RealSqrt|RealNegate|RealAbs|RealCleanNoise|DecimalToFraction|FractionToDecimal A -> C
    rnd|rndup|rndfix|scale A n -> C
    exponent|isint|toint|tolong A -> n
    fromint|fromlong n -> C
    text HEX -> C              edit C -> HEX           fedit C -> HEX

Run:  python3 gen_real_vectors.py > real_vectors.txt
"""

import math
import random
import sys
from fractions import Fraction as F

MA = 3


# ---------------------------------------------------------------- decimal helpers

def exp10(v):
    """floor(log10(v)) for a Fraction v > 0."""
    e = len(str(v.numerator)) - len(str(v.denominator))
    while F(10) ** e > v:
        e -= 1
    while F(10) ** (e + 1) <= v:
        e += 1
    return e


def trunc_digits(v, n):
    if v == 0:
        return F(0)
    s = -1 if v < 0 else 1
    a = abs(v)
    scale = F(10) ** (n - 1 - exp10(a))
    return s * F(math.floor(a * scale)) / scale


def round_digits(v, n):
    """Half away from zero to n significant digits."""
    if v == 0:
        return F(0)
    s = -1 if v < 0 else 1
    a = abs(v)
    scale = F(10) ** (n - 1 - exp10(a))
    return s * F(math.floor(a * scale + F(1, 2))) / scale


def digits_of(v, n=15):
    """Sign, exponent and the n digits (list) of a non-zero value with at most n digits."""
    a = abs(v)
    e = exp10(a)
    m = a * F(10) ** (n - 1 - e)
    assert m.denominator == 1, v
    return (v < 0), e, [int(c) for c in str(m.numerator)]


# ---------------------------------------------------------------- cells

def err_cell(code):
    return bytes([0xF0, code]) + bytes(10)


def zero_cell():
    return bytes(12)


def real_cell(v):
    """A decimal real cell; v must have at most fifteen digits. Range applied here."""
    if v == 0:
        return zero_cell()
    neg, e, d = digits_of(v)
    if e >= 100:
        return err_cell(MA)
    if e <= -100:
        return zero_cell()
    code = (6 if neg else 1) if e >= 0 else (5 if neg else 0)
    ed = e if e >= 0 else 100 + e
    b = [code * 16 + ed // 10, (ed % 10) * 16 + d[0]]
    for i in range(1, 15, 2):
        b.append(d[i] * 16 + d[i + 1])
    return bytes(b) + bytes(3)


def is_error(c):
    return (c[0] >> 4) == 0xF and c[1] != 0


def is_fraction(c):
    return not is_error(c) and (c[0] & 0x70) not in (0x20, 0x30) and (c[0] & 0x0F) == 0x0A


def real_value(c):
    """Value of a decimal real cell."""
    d1 = c[1] & 0x0F
    if d1 == 0:
        return F(0)
    code = c[0] >> 4
    ed = (c[0] & 0x0F) * 10 + (c[1] >> 4)
    e = ed - 100 if code in (0, 5) else ed
    digits = [d1]
    for i in range(2, 9):
        digits += [c[i] >> 4, c[i] & 0x0F]
    m = int("".join(map(str, digits)))
    v = F(m) * F(10) ** (e - 14)
    return -v if code in (5, 6) else v


def nibbles_of(c):
    out = []
    for i in range(1, 9):
        out += [c[i] >> 4, c[i] & 0x0F]
    return out  # out[0] is the high nibble of byte 1


# ---------------------------------------------------------------- working forms

def word_of(neg, e):
    code = (6 if neg else 1) if e >= 0 else (5 if neg else 0)
    ed = e if e >= 0 else 1000 + e
    return code * 0x1000 + (ed // 100) * 0x100 + ((ed // 10) % 10) * 0x10 + ed % 10


def working_of_value(v):
    """Working form of a value with at most fifteen digits, exponent within +-999."""
    if v == 0:
        return bytes(12)
    neg, e, d = digits_of(v)
    b = [d[0]]
    for i in range(1, 15, 2):
        b.append(d[i] * 16 + d[i + 1])
    w = word_of(neg, e)
    return bytes(b) + bytes(2) + bytes([w & 0xFF, w >> 8])


def pack(w):
    """PackReal of a 12-byte working form."""
    if w[0] >> 4:
        return err_cell(MA)
    if w[0] == 0:
        return zero_cell()
    word = w[10] | (w[11] << 8)
    s, h, t = word >> 12, (word >> 8) & 0xF, word & 0xFF
    if s in (1, 6):
        if h != 0:
            return err_cell(MA)
    elif s in (0, 5):
        if h != 9 or t == 0:
            return zero_cell()
    else:
        return err_cell(MA)
    return bytes([s * 16 + (t >> 4), (t & 0x0F) * 16 + w[0]]) + bytes(w[1:8]) + bytes(3)


def unpack_plain(c):
    """UnpackReal of a decimal real cell (no fraction step)."""
    b = list(c[1:9])
    b[0] &= 0x0F
    if b[0] == 0:
        return bytes(12)
    s = c[0] >> 4
    dd = ((c[0] & 0x0F) << 4) | (c[1] >> 4)
    word = s * 0x1000 + (0x900 + dd if s in (0, 5) else dd)
    return bytes(b) + bytes(2) + bytes([word & 0xFF, word >> 8])


# ---------------------------------------------------------------- the decimal core

def core_add(a, b, clean=False):
    if a == 0 and b == 0:
        return F(0)
    if a == 0:
        return b
    if b == 0:
        return a
    ea, eb = exp10(abs(a)), exp10(abs(b))
    big = max(ea, eb)
    unit = F(10) ** (big - 22)

    def align(v, e):
        if e == big:
            return v
        s = -1 if v < 0 else 1
        return s * F(math.floor(abs(v) / unit)) * unit

    raw = align(a, ea) + align(b, eb)
    if clean and abs(raw) < F(10) ** (big - 12):
        return F(0)
    return trunc_digits(raw, 23)


# Kernel results: a Fraction (already rounded where the wrapper rounds), or
# ('err', n) for a refusal (packs as Ma ERROR).
def fin(v):
    """Wrapper rounding of a 23-digit core result to a working value."""
    return round_digits(v, 15)


def is_int(v):
    return v.denominator == 1


def kernel_binary(op, a, b):
    if op == 0:
        return fin(core_add(a, b))
    if op == 1:
        return fin(core_add(a, -b))
    if op == 48:
        return fin(core_add(a, b, True))
    if op == 49:
        return fin(core_add(a, -b, True))
    if op == 2:
        return fin(trunc_digits(a * b, 23))
    if op == 3:
        if b == 0:
            return ('err', MA)
        return fin(trunc_digits(a / b, 23))
    if op == 4:
        if a == 0:
            return ('err', MA) if b <= 0 else F(0)
        if b == 0:
            return F(1)
        if a < 0 and not is_int(b):
            return ('err', 16)
        raise ValueError("the power routine is not modelled")
    if 5 <= op <= 10:
        d = fin(core_add(a, -b, True))
        res = {5: d == 0, 6: d != 0, 7: d < 0, 8: d > 0, 9: d <= 0, 10: d >= 0}[op]
        return F(1 if res else 0)
    if op in (36, 37):
        if a >= F(10) ** 10 or not is_int(a) or a < 0 or not is_int(b) or b < 0 or a < b:
            return ('err', 16)
        n, r = int(a), int(b)
        # the routines' steps, each product and quotient truncated to 23 digits
        if op == 36:
            v, m = F(n), n
            for _ in range(r - 1):
                m -= 1
                v = trunc_digits(v * m, 23)
            return fin(v) if r > 0 else F(1)
        if r == 0 or r == n:
            return F(1)
        k = min(r, n - r)
        m = n
        v = trunc_digits(F(n, k), 23)
        for _ in range(k - 1):
            k -= 1
            m -= 1
            v = trunc_digits(trunc_digits(v * m, 23) / k, 23)
        return fin(v)
    if op == 41:
        return F(1 if a != 0 and b != 0 else 0)
    if op == 42:
        return F(0 if a == 0 and b == 0 else 1)
    if op == 45:
        if b == 0:
            return ('err', MA)
        if a == 0:
            return F(0)
        if not is_int(a) or not is_int(b) or abs(a) >= F(10) ** 23 or abs(b) >= F(10) ** 23:
            return ('err', MA)
        q = trunc_digits(a / b, 23)
        q = F(int(q))  # towards zero
        q = trunc_digits(q * b, 23)
        return fin(core_add(a, -q))
    return a  # no kernel


def clean_noise(v):
    if v == 0:
        return v
    neg, e, d = digits_of(v)
    k = d[11] * 1000 + d[12] * 100 + d[13] * 10 + d[14]
    a = abs(v)
    unit = F(10) ** (e - 10)  # digit 11
    if k >= 9991:
        a = F(math.floor(a / unit)) * unit + unit
    elif k <= 9:
        a = F(math.floor(a / unit)) * unit
    return -a if neg else a


def kernel_unary(op, a):
    if op == 11:
        if a < 0:
            return ('err', 17)
        if a == 0:
            return F(0)
        # floor of the root to 23 digits
        e = exp10(a)
        # sqrt(a) has exponent about e/2; compute isqrt of a * 10^(2k)
        k = 23 - (e // 2) + 1
        n = a * F(10) ** (2 * k)
        r = math.isqrt(math.floor(n))
        return fin(trunc_digits(F(r) / F(10) ** k, 23))
    if op == 27:
        return abs(a)
    if op == 50:
        return -a
    if op == 28:
        return F((a > 0) - (a < 0))
    if op == 29:
        return F(math.floor(a))
    if op == 30:
        return F(int(a))
    if op == 31:
        return a - F(int(a))
    if op == 34:
        if a == 0:
            return a
        half = F(1, 2) if a > 0 else F(-1, 2)
        return F(int(core_add(a, half)))
    if op == 35:
        return kernel_binary(36, a, a)
    if op == 43:
        return F(1 if a == 0 else 0)
    if op == 44:
        return clean_noise(a)
    raise ValueError("unary op %d is not modelled" % op)


def result_cell(k):
    if isinstance(k, tuple):
        return err_cell(MA)
    if k != 0 and exp10(abs(k)) > 999:
        return err_cell(MA)
    return real_cell(k) if k == 0 or exp10(abs(k)) > -1000 else zero_cell()


# ---------------------------------------------------------------- cell operations

def unpack_value(c):
    """The decimal value of a real or fraction cell (through FractionToDecimal)."""
    return real_value(fraction_to_decimal(c))


def real_binary(op, a, b):
    if is_error(a):
        return a
    if is_error(b):
        return b
    da, db = fraction_to_decimal(a), fraction_to_decimal(b)
    if is_error(da):
        return err_cell(MA)
    if is_error(db):
        return err_cell(MA)
    va, vb = real_value(da), real_value(db)
    return result_cell(kernel_binary(op, va, vb))


def real_unary(op, a):
    if is_error(a):
        return a
    da = fraction_to_decimal(a)
    if is_error(da):
        return err_cell(MA)
    return result_cell(kernel_unary(op, real_value(da)))


def real_compare(op, a, b):
    if is_error(a) or is_error(b):
        return -1
    va, vb = unpack_value(a), unpack_value(b)
    code = 1 if va == vb else (2 if va < vb else 4)
    return {5: code == 1, 6: code != 1, 7: code == 2, 8: code == 4,
            9: code in (1, 2), 10: code in (1, 4)}.get(op, False) and 1 or 0


def DecAdd(a, b): return real_binary(0, a, b)
def DecSubtract(a, b): return real_binary(1, a, b)
def DecMultiply(a, b): return real_binary(2, a, b)
def DecDivide(a, b): return real_binary(3, a, b)
def RealIsEqual(a, b): return real_compare(5, a, b)
def RealIsLess(a, b): return real_compare(7, a, b)
def RealIsGreater(a, b): return real_compare(8, a, b)
def RealIsLessEqual(a, b): return real_compare(9, a, b)
def RealIsGreaterEqual(a, b): return real_compare(10, a, b)
def RealInt(a): return real_unary(30, a)
def RealIntg(a): return real_unary(29, a)
def RealFrac(a): return real_unary(31, a)
def DecSqrt(a): return real_unary(11, a)
def DecNegate(a): return real_unary(50, a)
def DecAbs(a): return real_unary(27, a)


def num(v):
    return real_cell(F(v))


ZERO = zero_cell()


def is_integer_value(a):
    return RealIsEqual(RealFrac(a), ZERO)


def real_exponent(a):
    if is_error(a):
        return -100
    d = fraction_to_decimal(a)
    if is_error(d):
        return -100
    code = d[0] >> 4
    if code == 0 and (d[0] & 0x0F) == 0 and (d[1] >> 4) == 0:
        return 0
    e = (d[0] & 0x0F) * 10 + (d[1] >> 4)
    return e - 100 if code in (0, 5) else e


def scale_pow10(a, n):
    if is_error(a):
        return a
    d = fraction_to_decimal(a)
    if is_error(d):
        return d
    code = d[0] >> 4
    if n == 0 or (code == 0 and (d[0] & 0x0F) == 0 and (d[1] >> 4) == 0):
        return d
    e = real_exponent(d) + n
    neg = code in (5, 6)
    if e > 99:
        return err_cell(MA)
    if e < -99:
        return ZERO
    code = (6 if neg else 1) if e >= 0 else (5 if neg else 0)
    ed = e if e >= 0 else 100 + e
    return bytes([code * 16 + ed // 10, (ed % 10) * 16 + (d[1] & 0x0F)]) + d[2:]


def round_digits_cell(a, n, up=False):
    if is_error(a):
        return a
    if n < 1 or n > 15:
        return err_cell(MA)
    v = unpack_value(a)
    if v == 0:
        return ZERO
    s = -1 if v < 0 else 1
    av = abs(v)
    e = exp10(av)
    unit = F(10) ** (e - (n - 2))  # digit n - 1
    digit_n = math.floor(av / (unit / 10)) % 10
    kept = F(math.floor(av / unit)) * unit
    if up:
        if digit_n != 0:
            kept += unit
    elif digit_n >= 5:
        kept += unit
    return result_cell(s * kept)


def rnd_fix(a, n):
    if is_error(a):
        return a
    if n < 0 or n > 10:
        return err_cell(8)
    if n == 10:
        return round_digits_cell(a, 11)
    k = n + real_exponent(a) + 2
    if k <= 0:
        return ZERO
    return round_digits_cell(a, k)


# ---------------------------------------------------------------- fractions

class Parts:
    def __init__(self, sign, ip, nu, de):
        self.sign, self.ip, self.nu, self.de = sign, ip, nu, de


def failure_parts():
    return Parts(1, err_cell(MA), err_cell(MA), err_cell(MA))


def text_to_value(text):
    """TextToValue of an ASCII byte string; returns the cell."""
    if b'a' in text or b'A' in text:
        return text_to_fraction(text)
    neg = False
    sig = []
    p = 0
    seen_point = False
    point_set = False
    i = 0
    while i < len(text) and text[i] not in b'Ee':
        ch = text[i]
        if ch == ord('-'):
            neg = not neg
        elif ch == ord('.'):
            if not seen_point and sig:
                p = len(sig)
                point_set = True
            seen_point = True
        elif ord('0') <= ch <= ord('9'):
            d = ch - ord('0')
            if not sig and d == 0:
                if seen_point:
                    p -= 1
            else:
                sig.append(d)
        i += 1
    ex = 0
    exneg = False
    if i < len(text):
        i += 1
        while i < len(text):
            ch = text[i]
            if ch == ord('-'):
                exneg = True
            elif ord('0') <= ch <= ord('9'):
                ex = min(ex * 10 + ch - ord('0'), 100000)
            i += 1
    if not sig:
        return ZERO
    if not point_set and not seen_point:
        p = len(sig)
    elif seen_point and not point_set:
        pass  # p counts the zeros after the point
    e = (-ex if exneg else ex) + p - 1
    d = (sig + [0] * 15)[:15]
    m = int("".join(map(str, d)))
    v = F(m) * F(10) ** (e - 14)
    if e > 99:
        return err_cell(MA)
    if e < -99:
        return ZERO
    return real_cell(-v if neg else v)


def fraction_text_parts(text):
    seps = [i for i, ch in enumerate(text) if ch in b'aA']
    if not seps:
        return failure_parts()
    one = text[:seps[0]]
    if len(seps) >= 2:
        two, three = text[seps[0] + 1:seps[1]], text[seps[1] + 1:]
    elif seps[0] == len(text) - 1:
        two, three = b'', b''
    else:
        two, three = None, text[seps[0] + 1:]

    def parse(t):
        return text_to_value(t) if t else ZERO

    p1 = parse(one)
    sign = 1
    if RealIsLess(p1, ZERO) == 1:
        sign = -1
        p1 = DecNegate(p1)
    if two is None:
        return Parts(sign, ZERO, p1, parse(three))
    return Parts(sign, p1, parse(two), parse(three))


def fraction_reduce(r):
    if RealIsGreaterEqual(r.nu, r.de) == 1:
        q = RealInt(DecDivide(r.nu, r.de))
        r.ip = DecAdd(r.ip, q)
        r.nu = DecSubtract(r.nu, DecMultiply(q, r.de))
        if RealIsLess(r.nu, ZERO) == 1:
            r.nu = ZERO
    if RealIsEqual(r.nu, ZERO) == 1:
        return r
    a, b = r.nu, r.de
    while True:
        rr = DecSubtract(b, DecMultiply(a, RealIntg(DecDivide(b, a))))
        b, a = a, rr
        if RealIsGreater(rr, ZERO) != 1:
            break
    r.nu = DecDivide(r.nu, b)
    r.de = DecDivide(r.de, b)
    return r


def part_digits(c):
    v = real_value(c)
    return [int(ch) for ch in str(int(v))]


def fraction_pack(r):
    for c in (r.ip, r.nu, r.de):
        if is_error(c):
            return err_cell(MA)
    code = 1 if r.sign == 1 else 6
    if RealIsEqual(r.nu, ZERO) == 1:
        return DecNegate(r.ip) if r.sign == -1 else r.ip
    has_ip = RealIsGreater(r.ip, ZERO) == 1
    ei = real_exponent(r.ip) if has_ip else -2
    n = ei + real_exponent(r.nu) + real_exponent(r.de) + 4
    if n >= 10:
        v = DecAdd(r.ip, DecDivide(r.nu, r.de))
        return DecNegate(v) if r.sign == -1 else v
    nib = []
    if has_ip:
        nib += part_digits(r.ip) + [0xA]
    nib += part_digits(r.nu) + [0xA] + part_digits(r.de)
    assert len(nib) == n + 1
    b = [code * 16 + 0xA, n * 16 + nib[0]]
    rest = nib[1:] + [0] * (14 - len(nib[1:]))
    for i in range(0, 14, 2):
        b.append(rest[i] * 16 + rest[i + 1])
    return bytes(b) + bytes(3)


def fraction_unpack(c):
    if not is_fraction(c):
        if is_error(c) or (c[0] & 0x70) in (0x20, 0x30):
            return failure_parts()
        if is_integer_value(c) != 1:
            return failure_parts()
        neg = RealIsLess(c, ZERO) == 1
        return Parts(-1 if neg else 1, DecAbs(c), ZERO, num(1))
    sign = -1 if (c[0] >> 4) in (5, 6) else 1
    L = (c[1] >> 4) + 1
    if L > 15:
        return failure_parts()
    nib = nibbles_of(c)[1:1 + L]
    seps = [i for i, x in enumerate(nib) if x == 0xA]
    if not seps:
        return failure_parts()

    def val(g):
        # the run parsed as a decimal number text: digits only
        return text_to_value(bytes(ord('0') + x for x in g if x <= 9))

    if len(seps) >= 2:
        return Parts(sign, val(nib[:seps[0]]), val(nib[seps[0] + 1:seps[1]]), val(nib[seps[1] + 1:]))
    return Parts(sign, ZERO, val(nib[:seps[0]]), val(nib[seps[0] + 1:]))


def fraction_to_decimal(c):
    if not is_fraction(c):
        return c
    r = fraction_unpack(c)
    v = DecAdd(r.ip, DecDivide(r.nu, r.de))
    return DecNegate(v) if r.sign == -1 else v


def text_to_fraction(text):
    r = fraction_text_parts(text)
    for c in (r.ip, r.nu, r.de):
        if is_error(c) or is_integer_value(c) != 1:
            return err_cell(MA)
    if RealIsEqual(r.de, ZERO) == 1:
        return err_cell(MA)
    sign = r.sign
    if RealIsLess(r.nu, ZERO) == 1:
        sign = -sign
        r.nu = DecNegate(r.nu)
    if RealIsLess(r.de, ZERO) == 1:
        sign = -sign
        r.de = DecNegate(r.de)
    r.sign = sign
    return fraction_pack(fraction_reduce(r))


def improper(p):
    return DecAdd(DecMultiply(p.ip, p.de), p.nu)


def real_clean_noise(a):
    if is_error(a) or is_fraction(a):
        return a
    return real_unary(44, a)


def fraction_op(op, a, b):
    if is_error(a):
        return a
    if op != 11 and is_error(b):
        return b
    A = fraction_unpack(a)
    B = fraction_unpack(b) if op != 11 else Parts(0, ZERO, ZERO, ZERO)
    P = A.sign * B.sign
    Ai = improper(A)
    Bi = improper(B) if op != 11 else ZERO
    R = Parts(1, ZERO, ZERO, ZERO)

    def fallback():
        return DecSqrt(a) if op == 11 else real_binary(op, a, b)

    if op in (0, 1):
        R.sign = A.sign
        x, y = DecMultiply(Ai, B.de), DecMultiply(Bi, A.de)
        R.nu = DecAdd(x, y) if (op == 0 and P == 1) or (op == 1 and P == -1) else DecSubtract(x, y)
        R.de = DecMultiply(A.de, B.de)
    elif op == 2:
        R.sign = P
        R.nu = DecMultiply(Ai, Bi)
        R.de = DecMultiply(A.de, B.de)
    elif op == 3:
        R.sign = P
        R.nu = DecMultiply(B.de, Ai)
        R.de = DecMultiply(A.de, Bi)
    elif op == 4:
        odd = RealIsEqual(real_binary(45, Bi, num(2)), ZERO) != 1
        R.sign = -1 if (A.sign == -1 and odd) else 1
        e = DecDivide(Bi, B.de)
        if A.sign == -1 and is_integer_value(e) != 1:
            return real_binary(4, a, b)
        R.nu = real_clean_noise(dec_power(Ai, e))
        R.de = real_clean_noise(dec_power(A.de, e))
        if is_integer_value(R.nu) != 1 or is_integer_value(R.de) != 1:
            return real_binary(4, a, b)
        if B.sign == -1:
            R.nu, R.de = R.de, R.nu
    elif op == 11:
        if A.sign == -1:
            return err_cell(MA)
        R.sign = 1
        R.nu = real_clean_noise(DecSqrt(Ai))
        R.de = real_clean_noise(DecSqrt(A.de))
        if is_integer_value(R.nu) != 1 or is_integer_value(R.de) != 1:
            return DecSqrt(a)
    if is_error(R.nu) or is_error(R.de):
        return fallback()
    if RealIsLess(R.nu, ZERO) == 1:
        R.sign = -R.sign
        R.nu = DecAbs(R.nu)
    if RealIsEqual(R.de, ZERO) == 1:
        return err_cell(MA)
    c = fraction_pack(fraction_reduce(R))
    if is_fraction(c) or is_integer_value(c) == 1:
        return c
    return fallback()


def dec_power(x, y):
    if is_integer_value(y) == 1:
        if RealIsEqual(y, num(2)) == 1:
            return DecMultiply(x, x)
        if RealIsEqual(y, num(-1)) == 1:
            return DecDivide(num(1), x)
    return real_binary(4, x, y)


def fraction_choice(a, b):
    fa, fb = is_fraction(a), is_fraction(b)
    return (fa and (fb or is_integer_value(b) == 1)) or (fb and is_integer_value(a) == 1)


def real_arith(name, a, b):
    op = {'RealAdd': 0, 'RealSubtract': 1, 'RealMultiply': 2, 'RealDivide': 3}[name]
    if fraction_choice(a, b):
        return fraction_op(op, a, b)
    return real_binary(op, a, b)


def real_divide_exact(a, b):
    def ok(c):
        return is_fraction(c) or is_integer_value(c) == 1
    if ok(a) and ok(b):
        return fraction_op(3, a, b)
    return real_binary(3, a, b)


def real_power(x, y):
    if RealIsGreaterEqual(x, ZERO) == 0 and is_integer_value(y) == 0:
        return power_negative_base(x, y)
    if is_fraction(x) and (is_fraction(y) or is_integer_value(y) == 1):
        return fraction_op(4, x, y)
    return dec_power(x, y)


def power_negative_base(x, y):
    f = decimal_to_fraction(y)
    if not is_fraction(f):
        return err_cell(17)
    p = fraction_unpack(f)
    q = p.de
    t = is_integer_value(DecDivide(q, num(2)))
    if t == -1:
        return err_cell(MA)
    if t == 1:
        return err_cell(17)
    raise ValueError("the power routine is not modelled")


def real_negate(a):
    if is_fraction(a):  # sign codes 5 and 6 read as negative
        return bytes([0x1A if a[0] in (0x5A, 0x6A) else 0x6A]) + a[1:]
    return DecNegate(a)


def real_abs(a):
    if is_fraction(a):
        return bytes([0x1A if a[0] in (0x5A, 0x6A) else a[0]]) + a[1:]
    return DecAbs(a)


def real_sqrt(a):
    if is_fraction(a):
        return fraction_op(11, a, None)
    return DecSqrt(a)


def decimal_to_fraction(x):
    if is_error(x) or is_fraction(x) or is_integer_value(x) == 1:
        return x
    ax = DecAbs(x)
    ip, fp = RealInt(ax), RealFrac(ax)
    ef = real_exponent(fp)
    G, S = 9, -14
    if ef < -14:
        return x
    if RealIsEqual(ip, ZERO) != 1:
        ei = real_exponent(ip)
        if ei + 4 > 9:
            return x
        G, S = 7 - ei, ei - ef - 14
    T = ef + S + 1
    nL, dL, nU, dU = ZERO, num(1), num(1), num(1)
    if RealIsLess(fp, real_cell(F(1, 2))) == 1:
        dU = RealInt(DecDivide(num(1), fp))
    else:
        dL = RealInt(DecDivide(num(1), DecSubtract(num(1), fp)))
        nL = DecSubtract(dL, num(1))
    for _ in range(200):
        eL = DecSubtract(DecMultiply(fp, dL), nL)
        eU = DecSubtract(nU, DecMultiply(fp, dU))
        gt = RealIsGreater(eL, eU)
        if gt == -1:
            return x
        if gt == 1:
            cn, cd, ce, upper = nU, dU, eU, True
        else:
            cn, cd, ce, upper = nL, dL, eL, False
        if real_exponent(cd) + real_exponent(cn) > G - 2:
            return x
        le = RealIsLessEqual(ce, scale_pow10(cd, T))
        if le == -1:
            return x
        if le == 1:
            sign = -1 if RealIsLess(x, ZERO) == 1 else 1
            if RealIsEqual(cn, num(1)) == 1 and RealIsEqual(cd, num(1)) == 1:
                ip = DecAdd(ip, num(1))
                cn = ZERO
            return fraction_pack(Parts(sign, ip, cn, cd))
        if not upper:
            k = RealInt(DecDivide(eU, eL))
            nU = DecAdd(nU, DecMultiply(k, nL))
            dU = DecAdd(dU, DecMultiply(k, dL))
            nL = DecAdd(nL, nU)
            dL = DecAdd(dL, dU)
        else:
            k = RealInt(DecDivide(eL, eU))
            nL = DecAdd(nL, DecMultiply(k, nU))
            dL = DecAdd(dL, DecMultiply(k, dU))
            nU = DecAdd(nL, nU)
            dU = DecAdd(dL, dU)
    raise ValueError("search did not end")


# ---------------------------------------------------------------- texts

def real_to_edit(c):
    if is_error(c):
        return bytes(22)
    if is_fraction(c):
        return fraction_to_edit(c, bytes(22))
    out = []
    v = real_value(c)
    if v < 0:
        out.append(0x87)
    if v == 0:
        e, d, k = 0, [0] * 15, 1
    else:
        _, e, d = digits_of(v)
        k = max(i + 1 for i in range(15) if d[i] != 0)
    A = [ord('0') + x for x in d]
    if -2 <= e < 0:
        out += [ord('0'), ord('.')] + [ord('0')] * (-e - 1) + A[:k]
    elif 0 <= e < 10:
        i = 0
        while True:
            out.append(A[i])
            i += 1
            if i >= k and i >= e + 1:
                break
            if i == e + 1:
                out.append(ord('.'))
    else:
        out += [A[0], ord('.')] + A[1:k] + [0x0F, 0x87 if e < 0 else 0x89]
        ae = abs(e)
        out += [ord('0') + ae // 10, ord('0') + ae % 10]
    return bytes(out + [0] * (22 - len(out)))


def fraction_to_edit(c, buf):
    if not is_fraction(c):
        return buf
    out = []
    if (c[0] >> 4) in (5, 6):
        out.append(0x87)
    L = (c[1] >> 4) + 1
    for x in nibbles_of(c)[1:1 + L]:
        out.append(0xBB if x == 0xA else ord('0') + x)
    return bytes(out + [0] * (22 - len(out)))


# ---------------------------------------------------------------- integers

def int_to_value(n):
    return real_cell(F(n))


def value_to_int(c, bits):
    lo, hi = -(1 << (bits - 1)), (1 << (bits - 1)) - 1
    if is_error(c):
        return 0
    v = unpack_value(c)
    if v > hi:
        return hi
    if v < lo:
        return lo
    return int(v)


# ---------------------------------------------------------------- generation

R = random.Random(20240613)


def rand_value(max_digits=15, emin=-99, emax=99):
    nd = R.randint(1, max_digits)
    m = R.randint(10 ** (nd - 1), 10 ** nd - 1)
    e = R.randint(emin, emax)
    v = F(m) * F(10) ** (e - (nd - 1))
    return -v if R.random() < 0.4 else v


def rand_int(maxd=10):
    nd = R.randint(1, maxd)
    v = R.randint(0, 10 ** nd - 1)
    return F(-v if R.random() < 0.3 else v)


def rand_fraction_cell():
    while True:
        de = R.randint(2, 999)
        nu = R.randint(1, de - 1)
        g = math.gcd(nu, de)
        nu, de = nu // g, de // g
        ip = R.choice([0, 0, R.randint(1, 99)])
        sign = R.choice([1, -1])
        c = fraction_pack(Parts(sign, num(ip), num(nu), num(de)))
        if is_fraction(c):
            return c


def rand_cell():
    r = R.random()
    if r < 0.05:
        return ZERO
    if r < 0.25:
        return real_cell(rand_int())
    if r < 0.40:
        return rand_fraction_cell()
    if r < 0.50:
        return real_cell(rand_value(15, -3, 3))
    return real_cell(rand_value())


def hx(b):
    return b.hex().upper()


def cell_hex(c):
    return hx(c[:12])


def emit(line):
    print(line)


def gen_pack():
    for _ in range(400):
        b = [R.randint(0, 9)] + [R.randint(0, 0x99) for _ in range(7)]
        b = [x if (x & 0xF) <= 9 and (x >> 4) <= 9 else 0x12 for x in b]
        s = R.choice([0, 1, 5, 6, 0, 1, 5, 6, 2, 3, 4, 7, 9, 0xF])
        h = R.choice([0, 9, 0, 9, 1, 8])
        t = R.choice([0, 1, 0x99, 0x50, R.randint(0, 9) * 16 + R.randint(0, 9)])
        word = s * 0x1000 + h * 0x100 + t
        g = [0, 0] if R.random() < 0.7 else [R.randint(0, 0x99), R.randint(0, 0x99)]
        mark = R.choice([0, 0, 0, 0, 0, 0, 0x40, 0x80, 0xF0])
        b[0] |= mark
        w = bytes(b + g + [word & 0xFF, word >> 8])
        emit("pack %s -> %s" % (hx(w), cell_hex(pack(w))))
    for w in (working_of_value(F(1, 10 ** 99)), working_of_value(F(10) ** 99 * F(999999999999999, 10 ** 14))):
        emit("pack %s -> %s" % (hx(w), cell_hex(pack(w))))


def gen_unpack():
    for _ in range(300):
        c = real_cell(rand_value()) if R.random() < 0.8 else rand_fraction_cell()
        d = fraction_to_decimal(c)
        emit("unpack %s -> %s" % (cell_hex(c), hx(unpack_plain(d))))


BINARY_OPS = [0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 36, 37, 41, 42, 45, 48, 49]
UNARY_OPS = [11, 27, 28, 29, 30, 31, 34, 35, 43, 44, 50]


def close_pair():
    """Operands near each other, to exercise cancellation and the comparisons."""
    a = rand_value(15, -20, 20)
    neg, e, d = digits_of(a)
    delta = F(R.randint(1, 99)) * F(10) ** (e - R.randint(9, 16))
    b = round_digits(a + R.choice([-1, 1, 0]) * delta, 15)
    return real_cell(a), real_cell(b)


def gen_binary():
    for op in BINARY_OPS:
        count = 250 if op in (0, 1, 2, 3, 48, 49) else 80
        for i in range(count):
            if op in (36, 37):
                n = R.randint(0, 80)
                a, b = num(n), num(R.randint(0, n + 2))
                if R.random() < 0.1:
                    a = real_cell(rand_value(15, -2, 11))
            elif op == 45:
                a, b = real_cell(rand_int(15)), real_cell(rand_int(R.randint(1, 12)))
                if R.random() < 0.1:
                    b = rand_cell()
            elif op in (1, 49, 5, 6, 7, 8, 9, 10) and i % 3 == 0:
                a, b = close_pair()
            elif op in (0, 48) and i % 3 == 0:
                a, b = close_pair()
                b = DecNegate(b)
            else:
                a, b = rand_cell(), rand_cell()
                if op in (41, 42) and R.random() < 0.4:
                    a = ZERO
            emit("bin %d %s %s -> %s" % (op, cell_hex(a), cell_hex(b), cell_hex(real_binary(op, a, b))))
            if 5 <= op <= 10:
                emit("cmp %d %s %s -> %d" % (op, cell_hex(a), cell_hex(b), real_compare(op, a, b)))
    # extremes of the range
    big = real_cell(F(999999999999999) * F(10) ** 85)
    tiny = real_cell(F(1) / F(10) ** 99)
    for a, b, op in ((big, big, 0), (big, num(10), 2), (tiny, num(10), 3), (tiny, tiny, 2),
                     (num(1), ZERO, 3),
                     (num(1), real_cell(F(99999999999999, 10 ** 14)), 1),
                     (num(1), real_cell(F(99999999999999, 10 ** 14)), 49),
                     (num(1), real_cell(F(999999999999, 10 ** 12)), 49),
                     (num(3), num(3), 49), (num(5), num(5), 36), (num(5), num(0), 37), (num(5), num(5), 37),
                     (num(3), num(5), 36), (real_cell(F(10) ** 10), num(1), 36), (num(7), ZERO, 45),
                     (ZERO, num(7), 45), (num(-7), num(2), 45), (real_cell(F(10) ** 23), num(7), 45),
                     (ZERO, num(2), 4), (ZERO, ZERO, 4), (ZERO, num(-1), 4), (num(5), ZERO, 4),
                     (num(-8), rand_fraction_cell(), 4), (num(-8), real_cell(round_digits(F(1, 3), 15)), 4)):
        try:
            r = real_binary(op, a, b)
        except ValueError:
            continue
        emit("bin %d %s %s -> %s" % (op, cell_hex(a), cell_hex(b), cell_hex(r)))
    # error operands: the first operand's error wins
    for op in (0, 3, 5, 45):
        emit("bin %d %s %s -> %s" % (op, cell_hex(err_cell(2)), cell_hex(err_cell(9)), cell_hex(err_cell(2))))
        emit("bin %d %s %s -> %s" % (op, cell_hex(num(1)), cell_hex(err_cell(9)), cell_hex(err_cell(9))))
        emit("cmp %d %s %s -> -1" % (5, cell_hex(num(1)), cell_hex(err_cell(9))))


def gen_unary():
    for op in UNARY_OPS:
        for _ in range(150):
            r = R.random()
            if op == 35:
                a = num(R.randint(0, 72)) if r < 0.9 else real_cell(rand_value(15, -2, 3))
            elif op == 44 and r < 0.6:
                a = real_cell(F(R.randint(10 ** 14, 10 ** 15 - 1)) * F(10) ** R.randint(-30, 20))
                neg, e, d = digits_of(real_value(a))
                tail = R.choice([R.randint(9991, 9999), R.randint(0, 9), R.randint(10, 9990)])
                m = int("".join(map(str, d[:11]))) * 10000 + tail
                a = real_cell(F(m) * F(10) ** (e - 14) * (-1 if neg else 1))
            else:
                a = rand_cell()
            emit("un %d %s -> %s" % (op, cell_hex(a), cell_hex(real_unary(op, a))))
    for v in (F(999999999999991, 10 ** 15), F(100000000000009, 10 ** 14), F(100000000000010, 10 ** 14),
              F(999999999999999) * F(10) ** 85):
        a = real_cell(v)
        emit("un 44 %s -> %s" % (cell_hex(a), cell_hex(real_unary(44, a))))
    emit("un 11 %s -> %s" % (cell_hex(num(-4)), cell_hex(err_cell(MA))))


def gen_real_ops():
    names = ['RealAdd', 'RealSubtract', 'RealMultiply', 'RealDivide']
    for name in names:
        for _ in range(200):
            r = R.random()
            if r < 0.4:
                a, b = rand_fraction_cell(), rand_fraction_cell()
            elif r < 0.7:
                a, b = rand_fraction_cell(), real_cell(rand_int(3))
                if R.random() < 0.5:
                    a, b = b, a
            else:
                a, b = rand_cell(), rand_cell()
            emit("%s %s %s -> %s" % (name, cell_hex(a), cell_hex(b), cell_hex(real_arith(name, a, b))))
    for _ in range(150):
        r = R.random()
        if r < 0.5:
            a, b = real_cell(rand_int(4)), real_cell(rand_int(4))
        else:
            a, b = rand_cell(), rand_cell()
        emit("RealDivideExact %s %s -> %s" % (cell_hex(a), cell_hex(b), cell_hex(real_divide_exact(a, b))))
    for _ in range(80):
        a = rand_fraction_cell()
        try:
            r = real_power(a, num(2))
        except ValueError:  # needs the power routine (decimal fallback)
            continue
        emit("RealPower %s %s -> %s" % (cell_hex(a), cell_hex(num(2)), cell_hex(r)))
    for _ in range(120):
        if R.random() < 0.5:
            p, q = R.randint(1, 99), R.randint(1, 99)
            a = fraction_pack(fraction_reduce(Parts(1, ZERO, num(p * p), num(q * q))))
        else:
            a = rand_fraction_cell()
        emit("RealSqrt %s -> %s" % (cell_hex(a), cell_hex(real_sqrt(a))))
        emit("RealNegate %s -> %s" % (cell_hex(a), cell_hex(real_negate(a))))
        emit("RealAbs %s -> %s" % (cell_hex(a), cell_hex(real_abs(a))))
        emit("FractionToDecimal %s -> %s" % (cell_hex(a), cell_hex(fraction_to_decimal(a))))
        emit("RealCleanNoise %s -> %s" % (cell_hex(a), cell_hex(real_clean_noise(a))))
    for y in (F(1, 2), F(3, 2), F(1, 4), F(123456789012, 10 ** 12)):
        x = num(-4)
        emit("RealPower %s %s -> %s" % (cell_hex(x), cell_hex(real_cell(y)), cell_hex(real_power(x, real_cell(y)))))


def gen_rounding():
    for _ in range(300):
        a = rand_cell() if R.random() < 0.3 else real_cell(rand_value(15, -12, 12))
        n = R.randint(0, 16)
        emit("rnd %s %d -> %s" % (cell_hex(a), n, cell_hex(round_digits_cell(a, n))))
        emit("rndup %s %d -> %s" % (cell_hex(a), n, cell_hex(round_digits_cell(a, n, True))))
        f = R.randint(-1, 11)
        emit("rndfix %s %d -> %s" % (cell_hex(a), f, cell_hex(rnd_fix(a, f))))
        s = R.choice([0, R.randint(-30, 30), R.randint(-200, 200), 99, -99, 100, -100])
        emit("scale %s %d -> %s" % (cell_hex(a), s, cell_hex(scale_pow10(a, s))))
        emit("exponent %s -> %d" % (cell_hex(a), real_exponent(a)))
        emit("isint %s -> %d" % (cell_hex(a), is_integer_value(a)))
    for v, n in ((F(2345, 1000), 2), (F(-2345, 1000), 2), (F(4, 10000), 2), (F(15) * 10 ** 10, 9),
                 (F(999999, 10 ** 6), 3), (F(5), 0)):
        a = real_cell(v)
        emit("rndfix %s %d -> %s" % (cell_hex(a), n, cell_hex(rnd_fix(a, n))))
    emit("rndfix %s %d -> %s" % (cell_hex(num(1)), 11, cell_hex(err_cell(8))))


def gen_decimal_to_fraction():
    cases = [F(1, 4), F(3, 4), F(333333333333333, 10 ** 15), F(5, 2), F(12345675, 10), F(1234567891, 10 ** 10),
             F(-1, 2), F(2), F(0)]
    for v in cases:
        a = real_cell(v)
        emit("DecimalToFraction %s -> %s" % (cell_hex(a), cell_hex(decimal_to_fraction(a))))
    for _ in range(400):
        r = R.random()
        if r < 0.5:
            de = R.randint(2, 9999)
            nu = R.randint(1, de - 1)
            ip = R.choice([0, 0, R.randint(1, 999)])
            v = round_digits(F(ip) + F(nu, de), 15) * R.choice([1, -1])
        else:
            v = rand_value(15, -16, 8)
        a = real_cell(v)
        emit("DecimalToFraction %s -> %s" % (cell_hex(a), cell_hex(decimal_to_fraction(a))))
    f = rand_fraction_cell()
    emit("DecimalToFraction %s -> %s" % (cell_hex(f), cell_hex(f)))


def gen_texts():
    fixed = [b"0.05", b"-2.5", b"1.5E-3", b"000", b"12345678901234567890", b"-0.000123e-5", b"1e99",
             b"9.99999999999999E99", b"1E100", b"1E-100", b"--3", b"1 2 3", b".5", b"00.00",
             b"1a3", b"2a4", b"4a2", b"1a1a3", b"-1a3", b"1a-3", b"1a0", b"1.5a3", b"1234567a7654321",
             b"3a", b"a", b"12A34A56", b"-0a5", b"7e", b"1.2.3", b"0.000", b"5E-0"]
    pool = fixed[:]
    for _ in range(300):
        s = ""
        if R.random() < 0.3:
            s += "-"
        s += "".join(R.choice("0123456789") for _ in range(R.randint(0, 8)))
        if R.random() < 0.6:
            s += "." + "".join(R.choice("0123456789") for _ in range(R.randint(0, 8)))
        if R.random() < 0.4:
            s += R.choice("Ee") + R.choice(["", "-"]) + str(R.randint(0, 60))
        if R.random() < 0.2:
            s = s.replace(".", "a", 1)
        pool.append(s.encode())
    for t in pool:
        emit("text %s -> %s" % (hx(t) if t else "-", cell_hex(text_to_value(t))))


def gen_edit():
    cells = [ZERO, num(100), real_cell(F(25, 2)), real_cell(F(5, 100)), real_cell(F(15, 10 ** 6)),
             real_cell(F(10) ** 10), real_cell(F(-1, 10)), real_cell(F(123456789012345) / 10 ** 5), err_cell(3)]
    for _ in range(250):
        cells.append(real_cell(rand_value(15, -12, 14)) if R.random() < 0.7 else rand_cell())
    for c in cells:
        emit("edit %s -> %s" % (cell_hex(c), hx(real_to_edit(c))))
    for _ in range(40):
        c = rand_fraction_cell()
        emit("fedit %s -> %s" % (cell_hex(c), hx(fraction_to_edit(c, bytes(22)))))


def gen_integers():
    for n in [0, 1, -1, 32767, -32768, 100, -1000] + [R.randint(-32768, 32767) for _ in range(40)]:
        emit("fromint %d -> %s" % (n, cell_hex(int_to_value(n))))
    for n in [2147483647, -2147483648, 0] + [R.randint(-2 ** 31, 2 ** 31 - 1) for _ in range(40)]:
        emit("fromlong %d -> %s" % (n, cell_hex(int_to_value(n))))
    for _ in range(60):
        c = real_cell(rand_value(15, -3, 6))
        emit("toint %s -> %d" % (cell_hex(c), value_to_int(c, 16)))
        c = real_cell(rand_value(15, -3, 10))
        emit("tolong %s -> %d" % (cell_hex(c), value_to_int(c, 32)))


def main():
    print("# Real front-end vectors: written by gen_real_vectors.py (reference model).")
    gen_pack()
    gen_unpack()
    gen_binary()
    gen_unary()
    gen_real_ops()
    gen_rounding()
    gen_decimal_to_fraction()
    gen_texts()
    gen_edit()
    gen_integers()


if __name__ == "__main__":
    sys.exit(main())
