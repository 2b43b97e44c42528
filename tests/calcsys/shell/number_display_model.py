#!/usr/bin/env python3
"""Reference model of the number display and the fixed-width number fields,
and generator of number_display_vectors.txt.

The model is written from the rules of the display alone, with the standard
library's decimal module for the arithmetic; it does not call the C++ code.
Values are 24-byte value cells (real part, imaginary part); texts are lists of
calculator character bytes (two-byte characters as two bytes).

The arithmetic the display borrows from the value layer is modelled as plain
decimal arithmetic rounded to fifteen significant digits: the modulus and the
argument of polar form, fraction to decimal, decimal to fraction (exact short
decimals only), the bits of base-n words, and the sexagesimal split. The cases
are chosen so that the fifteenth digit never decides a shown digit.

Output: one case per line, hexadecimal bytes:

    entry arg value setup -> text state

entry   FormatValue (arg the options word), AsFraction, AsDecimal, ExpShift
        (arg the direction), or a field formatter (arg 0)
value   the 24 bytes of the value
setup   the setup bytes 19 23 42 43 61 62 63 64 65 87 before the call
text    the text bytes ("-" for an empty text)
state   the setup bytes 61 to 65 after the call
"""

import math
import sys
from decimal import Decimal, localcontext, ROUND_HALF_UP, ROUND_DOWN
from fractions import Fraction

# ---- characters

EXP = 0x0F
NEG = 0x87
FRAC_SEP = 0xBB
UNIT_I = [0x7F, 0x50]
ANGLE = [0x7F, 0x54]
BREAK = 0x0D
DEGREE = [0x9C]
MINUTE = [0xE5, 0x96]
SECOND = [0xE5, 0x98]
HEX_DIGITS = [0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F]
TWO_BYTE_LEADS = (0x7F, 0xE5, 0xE6, 0xE7, 0xF7, 0xF9)
ENG_SYMBOLS = {
    -15: [0x01], -12: [ord('p')], -9: [0x03], -6: [0xE6, 0x4B], -3: [ord('m')], 0: [ord(' ')],
    3: [ord('k')], 6: [0x07], 9: [0x08], 12: [0x09], 15: [0x0A], 18: [0x0B],
}


def chars(text):
    """Number of characters of a text (a two-byte character counts once)."""
    n, i = 0, 0
    while i < len(text):
        i += 2 if text[i] in TWO_BYTE_LEADS and i + 1 < len(text) else 1
        n += 1
    return n


def split_chars(text):
    out, i = [], 0
    while i < len(text):
        w = 2 if text[i] in TWO_BYTE_LEADS and i + 1 < len(text) else 1
        out.append(text[i:i + w])
        i += w
    return out


def ascii_bytes(s):
    return [ord(c) for c in s]


# ---- value cells

def dec_cell(x, flag=False):
    """A decimal real cell of the value x (rounded half up to 15 digits)."""
    x = Decimal(x)
    b = [0] * 12
    if x == 0:
        if flag:
            b[0] = 0x80
        return b
    with localcontext() as c:
        c.prec = 15
        c.rounding = ROUND_HALF_UP
        x = +x
    sign, digits, exp = x.as_tuple()
    digits = list(digits)
    e = len(digits) - 1 + exp
    digits = (digits + [0] * 15)[:15]
    assert -99 <= e <= 99
    code = (6 if sign else 1) if e >= 0 else (5 if sign else 0)
    field = e if e >= 0 else 100 + e
    b[0] = (code << 4) | (field // 10) | (0x80 if flag else 0)
    b[1] = ((field % 10) << 4) | digits[0]
    for i in range(7):
        b[2 + i] = (digits[1 + 2 * i] << 4) | digits[2 + 2 * i]
    return b


def frac_cell(negative, nibbles, flag=False):
    """A fraction cell from its digit nibbles (10 the separator)."""
    b = [0] * 12
    b[0] = ((6 if negative else 1) << 4) | 0xA | (0x80 if flag else 0)
    nib = list(nibbles) + [0] * (15 - len(nibbles))
    b[1] = ((len(nibbles) - 1) << 4) | nib[0]
    for i in range(7):
        b[2 + i] = (nib[1 + 2 * i] << 4) | nib[2 + 2 * i]
    return b


def frac_nibbles(text):
    """'1/2/3' -> nibbles of 1 2/3."""
    out = []
    for i, part in enumerate(text.split('/')):
        if i:
            out.append(10)
        out += [int(ch) for ch in part]
    return out


def value(re, im=None):
    """A 24-byte value from two cells (im None: a real value)."""
    if im is None:
        return re + [0] * 12
    re = list(re)
    re[0] |= 0x80
    return re + im


def error_value(code):
    return [0xF0, code] + [0] * 22


# ---- taking cells apart

class Rec:
    """A part taken apart: exponent (100 for a fraction), sign, count, digits."""

    def __init__(self, e, sign, count, digits):
        self.e, self.sign, self.count, self.digits = e, sign, count, list(digits)

    def copy(self):
        return Rec(self.e, self.sign, self.count, self.digits)

    @property
    def fraction(self):
        return self.e == 100


def nibbles_of(cell):
    out = [cell[1] & 0xF]
    for i in range(2, 9):
        out += [cell[i] >> 4, cell[i] & 0xF]
    return out


def decompose(cell):
    """A record, or None for a cell that cannot be shown."""
    code = (cell[0] >> 4) & 7
    if (cell[0] & 0xF) == 0xA:
        if code not in (1, 6):
            return None
        count = (cell[1] >> 4) + 1
        nib = nibbles_of(cell)[:count]
        if any(n > 10 for n in nib):
            return None
        return Rec(100, -1 if code == 6 else 1, count, nib + [0] * (15 - count))
    if code not in (0, 1, 5, 6):
        return None
    tens, units = cell[0] & 0xF, cell[1] >> 4
    digits = nibbles_of(cell)
    if tens > 9 or units > 9 or any(d > 9 for d in digits):
        return None
    field = tens * 10 + units
    if all(d == 0 for d in digits) and field == 0:
        return Rec(0, -1 if code in (5, 6) else 1, 0, [0] * 15)
    e = field if code in (1, 6) else field - 100
    return Rec(e, -1 if code in (5, 6) else 1, 0, digits)


def is_fraction_cell(cell):
    return (cell[0] & 0xF) == 0xA and not is_error(cell) and (cell[0] & 0x60) not in (0x20,) and (cell[0] & 0x70) != 0x30


def is_error(cell):
    return (cell[0] & 0xF0) == 0xF0 and cell[1] != 0


def is_complex(v):
    return not is_error(v[:12]) and (v[0] & 0x80) != 0


def is_number(cell):
    return not is_error(cell) and (cell[0] & 0x70) not in (0x20, 0x30)


def cell_value(cell):
    """Exact value of a number cell (decimal or fraction) as a Fraction."""
    r = decompose(cell)
    if r is None:
        return None
    if r.fraction:
        groups, cur = [], 0
        for n in r.digits[:r.count]:
            if n == 10:
                groups.append(cur)
                cur = 0
            else:
                cur = cur * 10 + n
        groups.append(cur)
        if len(groups) == 2:
            q = Fraction(groups[0], groups[1])
        else:
            q = groups[0] + Fraction(groups[1], groups[2])
        return -q if r.sign < 0 else q
    m = 0
    for d in r.digits:
        m = m * 10 + d
    q = Fraction(m) * Fraction(10) ** (r.e - 14)
    return -q if r.sign < 0 else q


def to_decimal15(q):
    with localcontext() as c:
        c.prec = 15
        c.rounding = ROUND_HALF_UP
        return Decimal(q.numerator) / Decimal(q.denominator)


def parts(v):
    """(real cell, imaginary cell or None)."""
    re = list(v[:12])
    re[0] &= 0x7F
    return re, (list(v[12:24]) if is_complex(v) else None)


# ---- digits to text, exponent text

def digits_to_text(r, n, mode):
    """Text of n significant digits; returns (text, sign or 0)."""
    ds = (r.digits + [0] * 30)[:max(n, 0)]
    e = r.e
    strip = mode in (1, 3)
    point_int = mode in (2, 3)
    if all(d == 0 for d in ds):
        out = [ord('0')]
        if mode in (0, 2) and n > 1:
            out += [ord('.')] + [ord('0')] * (n - 1)
        if mode == 2 and n == 1:
            out += [ord('.')]
        return out, 0
    if e >= n:
        out = [ord('0') + (r.digits[i] if i < n and i < 15 else 0) for i in range(e + 1)]
        if point_int:
            out.append(ord('.'))
        return out, r.sign
    if e < 0:
        if strip:
            while len(ds) > 1 and ds[-1] == 0:
                ds = ds[:-1]
        return [ord('0'), ord('.')] + [ord('0')] * (-e - 1) + [ord('0') + d for d in ds], r.sign
    if strip:
        while len(ds) > e + 1 and ds[-1] == 0:
            ds = ds[:-1]
    out = [ord('0') + d for d in ds[:e + 1]]
    if len(ds) > e + 1:
        out += [ord('.')] + [ord('0') + d for d in ds[e + 1:]]
    elif point_int:
        out.append(ord('.'))
    return out, r.sign


def exponent_text(e, plus, one_digit):
    out = [EXP]
    if e < 0:
        out.append(NEG)
    elif plus:
        out.append(ord('+'))
    a = abs(e)
    if one_digit and a < 10:
        out.append(ord('0') + a)
    else:
        out += [ord('0') + a // 10, ord('0') + a % 10]
    return out


def fraction_text(r):
    return [FRAC_SEP if d == 10 else ord('0') + d for d in r.digits[:r.count]], r.sign


# ---- rounding

def round_cell(cell, style_kind, n, variant, f61):
    """Rounding of one part; style_kind 'norm', 'fix' or 'sci'."""
    r = decompose(cell)
    if r is None or r.fraction or all(d == 0 for d in r.digits):
        return cell
    flag = cell[0] & 0x80
    e = r.e

    def kept(e_now):
        if style_kind == 'fix':
            return min(e_now + n + 2, 11)
        if style_kind == 'sci':
            return 11 if n == 0 else n + 1
        return 11

    cut = False
    k = kept(e)
    if style_kind == 'norm' and variant == 1 and -9 <= e <= -3 and (f61 & 0x70) == 0:
        k, cut = e + 13, True
    if style_kind == 'fix' and k < 1:
        z = [0] * 12
        z[0] = flag
        return z
    x = cell_value(cell)
    if not cut and -109 <= e - k + 1 <= 99:
        q = Decimal(1).scaleb(e - k + 2)
        d = to_decimal15(x)
        with localcontext() as c:
            c.prec = 40
            rounded = d.quantize(q, rounding=ROUND_HALF_UP) if k >= 1 else d
        if rounded != 0 and abs(rounded) >= Decimal('1E100'):
            return cell
        x = Fraction(rounded)
    out = dec_cell(to_decimal15(x)) if x != 0 else [0] * 12
    r2 = decompose(out)
    if cut:
        k2 = k
    else:
        k2 = kept(r2.e) if x != 0 else k
    keep = k2 - 1
    if keep <= 0:
        out = [0] * 12
    else:
        digits = r2.digits[:keep] + [0] * (15 - keep)
        if x != 0:
            sign = -1 if x < 0 else 1
            m = 0
            for dd in digits:
                m = m * 10 + dd
            out = dec_cell(Decimal(sign * m).scaleb(r2.e - 14))
    out[0] |= flag
    return out


def round_value(v, style_kind, n, variant, f61):
    re = round_cell(v[:12], style_kind, n, variant, f61)
    im = round_cell(v[12:24], style_kind, n, variant, f61) if is_complex(v) else v[12:24]
    return re + im


# ---- the display state

class State:
    def __init__(self, setup):
        self.s = dict(setup)

    def get(self, i):
        return self.s.get(i, 0)

    def set(self, i, x):
        self.s[i] = x & 0xFF

    def exp(self, which):
        i = 62 if which == 0 else 64
        w = (self.get(i) << 8) | self.get(i + 1)
        return w - 0x10000 if w & 0x8000 else w

    def set_exp(self, which, e):
        i = 62 if which == 0 else 64
        w = e & 0xFFFF
        self.set(i, w >> 8)
        self.set(i + 1, w & 0xFF)


def set_display_exponents(st, recs):
    f = st.get(61)
    eng = (st.get(43) & 0x80) != 0
    if (f & 0x70) == 32:
        for which, r in enumerate(recs):
            if r is None:
                continue
            d = st.exp(which)
            if any(x != 0 for x in r.digits[:9]):
                if not (f & 0x80):
                    if d - 3 > -100 and r.e - (d - 3) < 10:
                        d -= 3
                else:
                    if d + 3 < 100 and (d + 3) - r.e < 10:
                        d += 3
            st.set_exp(which, d)
        return
    if eng or (f & 0x70) == 16:
        requested_up = (f & 0x70) == 16 and (f & 0x80) != 0
        nf = (f & 0xAF) | 32
        if eng:
            nf |= 0x80
        st.set(61, nf)
        for which, r in enumerate(recs):
            if r is None:
                continue
            m = r.e % 3
            d = r.e - m
            if requested_up and m != 0:
                d += 3
            if -99 <= d <= 99:
                st.set_exp(which, d)
        return
    st.set(61, f & 0x8F)
    for which, r in enumerate(recs):
        if r is not None:
            st.set_exp(which, r.e)


# ---- part texts

def norm_part(r, variant, d, active):
    if r.fraction:
        return fraction_text(r)
    low = -2 if variant == 1 else -9
    if not active and low <= d < 10:
        return digits_to_text(r, 10, 1)
    return mantissa_with_exponent(r, d, 1)


def mantissa(r, d, mode, m=None):
    """The digits of r shown with exponent d taken out (no exponent text)."""
    e = r.e
    if m is None:
        m = 10 if d <= e else 10 - (d - e)
    r2 = r.copy()
    r2.e = e - d
    return digits_to_text(r2, m, mode)


def mantissa_with_exponent(r, d, mode, m=None):
    text, sign = mantissa(r, d, mode, m)
    return text + exponent_text(d, True, False), sign


def fix_part(r, n, d, active):
    if r.fraction:
        return fraction_text(r)
    if not active and -100 <= d < 10:
        if d >= 0:
            count = min(n + d + 1, 10)
        else:
            count = n + 1 if n < -d else n + d + 1
        return digits_to_text(r, count, 2)
    return norm_part(r, 1, d, active)


def sci_part(r, n, d, active):
    if r.fraction:
        return fraction_text(r)
    e = r.e
    m = 10 if n == 0 else n
    if active:
        if d < e and m - 1 < e - d:
            m = e - d + 1
        if d > e and d - e + m > 10:
            m = 10 - (d - e)
    return mantissa_with_exponent(r, d, 1 if active else 0, m)


def eng_part(r, d):
    text, sign = mantissa(r, d, 1)
    if -15 <= d <= 18 and d in ENG_SYMBOLS:
        return text + ENG_SYMBOLS[d], sign
    return text + exponent_text(d, True, False), sign


# ---- joining

def join_rect(re_text, sr, im_text, si, suppress_one, width):
    out = []
    if sr == -1:
        out.append(NEG)
    if not (sr == 0 and si != 0):
        out += re_text
    if si == 0:
        return out
    im = []
    if si == 1:
        if sr != 0:
            im.append(ord('+'))
    else:
        im.append(ord('-') if sr != 0 else NEG)
    if not (suppress_one and im_text == [ord('1')]):
        im += im_text
    im += UNIT_I
    return line_break(out, im, width)


def line_break(out, second, width):
    if width == 0 or (width == 21 and chars(out) + chars(second) >= 21):
        out = out + [BREAK]
    return out + second


def join_polar(r_text, sr, t_text, st, width):
    out = []
    if sr == -1:
        out.append(NEG)
    out += r_text
    if sr == 0 or st == 0:
        return out
    th = list(ANGLE)
    if st == -1:
        th.append(NEG)
    th += t_text
    return line_break(out, th, width)


# ---- value-layer stand-ins

def fraction_to_decimal_cell(cell):
    q = cell_value(cell)
    out = dec_cell(to_decimal15(q)) if q != 0 else [0] * 12
    out[0] |= cell[0] & 0x80
    return out


def make_decimal_for_display(v):
    """(ok, value) with fraction parts made decimal."""
    if not is_number(v[:12]):
        return True, v
    re, im = v[:12], v[12:24]
    out = []
    for i, cell in enumerate((re, im)):
        if i == 1 and not is_complex(v):
            out += cell
            continue
        if (cell[0] & 0xF) == 0xA:
            code = (cell[0] >> 4) & 7
            if code not in (1, 6) or (cell[1] >> 4) + 1 > 10:
                return False, v
            cell = fraction_to_decimal_cell(cell)
        out += cell
    return True, out


def fraction_cell_of(q, flag=0):
    """A fraction cell of q in normal form, or None when it would not fit."""
    neg = q < 0
    q = abs(q)
    whole = q.numerator // q.denominator
    num = q.numerator - whole * q.denominator
    if num == 0:
        return None
    text = (str(whole) + '/' if whole else '') + str(num) + '/' + str(q.denominator)
    nib = frac_nibbles(text)
    if len(nib) > 10:
        return None
    c = frac_cell(neg, nib)
    c[0] |= flag
    return c


def decimal_to_fraction_cell(cell):
    """Exact short decimals become fractions (the cases the vectors use)."""
    if (cell[0] & 0xF) == 0xA:
        return cell
    q = cell_value(cell)
    if q is None or q.denominator == 1:
        return cell
    whole = abs(q.numerator) // q.denominator
    if whole >= 10 ** 6:
        return cell
    budget = 9 if whole == 0 else 8
    nd = len(str(abs(q.numerator) - whole * q.denominator)) + len(str(q.denominator))
    if nd + (len(str(whole)) if whole else 0) > budget:
        return cell
    return fraction_cell_of(q, cell[0] & 0x80) or cell


def value_to_fraction(v):
    re = decimal_to_fraction_cell(v[:12])
    im = decimal_to_fraction_cell(v[12:24]) if is_complex(v) else v[12:24]
    return re + im


def value_to_decimal(v):
    re = fraction_to_decimal_cell(v[:12]) if is_fraction_cell(v[:12]) else v[:12]
    im = v[12:24]
    if is_complex(v) and is_fraction_cell(im):
        im = fraction_to_decimal_cell(im)
    return re + im


def has_fraction(v):
    if not is_number(v[:12]):
        return False
    if (v[0] & 0xF) == 0xA:
        return True
    return is_complex(v) and (v[12] & 0xF) == 0xA


def atan_dec(x):
    """arctan of a Decimal x to about 40 digits."""
    with localcontext() as c:
        c.prec = 50
        if x < 0:
            return -atan_dec(-x)
        if x > 1:
            return pi_dec() / 2 - atan_dec(1 / x)
        # halve the argument twice to speed the series up
        y = x / (1 + (1 + x * x).sqrt())
        y = y / (1 + (1 + y * y).sqrt())
        s, term, k, y2 = Decimal(0), y, 0, y * y
        while True:
            t = term / (2 * k + 1)
            if abs(t) < Decimal('1E-48'):
                break
            s += t if k % 2 == 0 else -t
            term *= y2
            k += 1
        return 4 * s


def pi_dec():
    with localcontext() as c:
        c.prec = 50
        return Decimal('3.14159265358979323846264338327950288419716939937510')


def angle_in_unit(rad, unit):
    with localcontext() as c:
        c.prec = 50
        if unit == 0:
            return rad * 180 / pi_dec()
        if unit == 2:
            return rad * 200 / pi_dec()
        return rad


def to_polar_form(v, unit):
    """(ok, value (|v|, arg v))."""
    if not is_number(v[:12]):
        return False, v
    re, im = parts(v)
    x = cell_value(re)
    y = cell_value(im) if im is not None else Fraction(0)
    if x is None or y is None:
        return False, v
    if im is None and (re[0] & 0xF) != 0xA and x >= 0 and x.denominator == 1:
        return True, re + [0] * 12
    with localcontext() as c:
        c.prec = 50
        dx, dy = Decimal(x.numerator) / Decimal(x.denominator), Decimal(y.numerator) / Decimal(y.denominator)
        if im is None:
            mod_cell = abs_cell(re)
        else:
            mod_cell = dec_cell((dx * dx + dy * dy).sqrt())
        if dx == 0 and dy == 0:
            rad = Decimal(0)
        elif dx > 0:
            rad = atan_dec(dy / dx)
        elif dx < 0:
            rad = atan_dec(dy / dx) + (pi_dec() if dy >= 0 else -pi_dec())
        else:
            rad = pi_dec() / 2 if dy > 0 else -pi_dec() / 2
        ang = angle_in_unit(rad, unit)
    ang_cell = dec_cell(ang) if ang != 0 else [0] * 12
    return True, value(mod_cell, ang_cell) if ang != 0 else mod_cell + ang_cell


def abs_cell(cell):
    out = list(cell)
    if (out[0] & 0xF) == 0xA:
        out[0] = (out[0] & 0x8F) | 0x10
    else:
        code = (out[0] >> 4) & 7
        out[0] = (out[0] & 0x8F) | ({5: 0, 6: 1}.get(code, code) << 4)
    return out


def improper_cell(cell):
    r = decompose(cell)
    if r is None or not r.fraction or r.digits[:r.count].count(10) != 2:
        return cell
    text = ''.join('/' if d == 10 else str(d) for d in r.digits[:r.count])
    w, n, d = (int(t) for t in text.split('/'))
    t2 = str(w * d + n) + '/' + str(d)
    if len(t2) > 15:
        return cell
    out = frac_cell(r.sign < 0, frac_nibbles(t2))
    out[0] |= cell[0] & 0x80
    return out


def is_mixed(cell):
    r = decompose(cell)
    return r is not None and r.fraction and r.digits[:r.count].count(10) == 2


# ---- the main entry, steps 6 to 9

ERROR = ascii_bytes("ERROR")
MAERROR = ascii_bytes("MaERROR")


def style_of(st):
    ds = st.get(43)
    kind = {0: 'norm1', 16: 'norm2', 32: 'fix', 48: 'sci'}.get(ds & 0x70, 'norm1')
    return kind, ds & 0x0F, (ds & 0x80) != 0


def format_steps6to9(v, st, polar, complex_source=True):
    kind, n, eng = style_of(st)
    if polar:
        eng = False
    f61 = st.get(61)
    if kind == 'norm1' or (kind == 'norm2' and eng and not polar):
        v = round_value(v, 'norm', 0, 0, f61)
    elif kind == 'norm2':
        v = round_value(v, 'norm', 0, 1, f61)
    elif kind == 'fix':
        v = round_value(v, 'fix', n, 0, f61)
    else:
        v = round_value(v, 'sci', n, 0, f61)
    cplx = is_complex(v) or polar
    re_cell = list(v[:12])
    re_cell[0] &= 0x7F
    im_cell = list(v[12:24]) if cplx else None
    recs = [decompose(re_cell), decompose(im_cell) if im_cell is not None else Rec(0, 1, 0, [0] * 15)]
    if not polar:
        set_display_exponents(st, recs)
    else:
        st.set(61, st.get(61) & 0x8F)
    if recs[0] is None or (cplx and recs[1] is None):
        return ERROR
    if not polar and eng:
        d_re, d_im = st.exp(0), st.exp(1)
        tr, sr = eng_part(recs[0], d_re)
        sr = sr or 1
        if cplx:
            ti, si = eng_part(recs[1], d_im)
            si = si or 1
        else:
            ti, si = [], 0
        return join_rect(tr, sr, ti, si, False, 0)
    nibble0 = st.get(61) & 0x0F
    if nibble0 not in (1, 8) and st.get(87) != 1:
        if is_mixed(re_cell) or (im_cell is not None and is_mixed(im_cell)):
            re_cell = improper_cell(re_cell)
            if im_cell is not None:
                im_cell = improper_cell(im_cell)
            recs = [decompose(re_cell), decompose(im_cell) if im_cell is not None else recs[1]]
            st.set(61, (st.get(61) & 0xF0) | 1)
    active = (st.get(61) & 0x70) == 32
    d_re = st.exp(0) if active else recs[0].e
    d_im = st.exp(1) if active else recs[1].e

    def part(r, d):
        if kind == 'fix':
            return fix_part(r, n, d, active)
        if kind == 'sci':
            return sci_part(r, n, d, active)
        return norm_part(r, 2 if kind == 'norm2' else 1, d, active)

    tr, sr = part(recs[0], d_re)
    if cplx:
        ti, si = part(recs[1], d_im)
    else:
        ti, si = [], 0
    fresh = not active and nibble0 == 0
    width = 21 if fresh else 0
    suppress = kind != 'sci'
    # A real value's (r, 0) in polar form is no complex value: its zero angle
    # is not forced to show.
    if kind in ('fix', 'sci') and cplx and (not polar or complex_source):
        sr, si = sr or 1, si or 1
    elif not fresh and cplx:
        sr = sr or 1
    if polar:
        return join_polar(tr, sr, ti, si, width)
    return join_rect(tr, sr, ti, si, suppress, width)


# ---- base-n and sexagesimal

RADIX_OF_OPTION = {1: 9, 2: 15, 3: 1, 4: 7}


def base_n_text(v, options, st):
    mode = RADIX_OF_OPTION.get(options, st.get(23))
    if not is_number(v[:12]) or is_complex(v):
        return MAERROR
    q = cell_value(v[:12])
    if q is None:
        return MAERROR
    bits = 16 if mode == 1 else 32
    iv = int(q)  # toward zero
    if not (-(1 << (bits - 1)) <= iv < (1 << (bits - 1))):
        return MAERROR
    word = iv & ((1 << bits) - 1)
    if mode == 1:
        return [ord('0') + ((word >> (15 - i)) & 1) for i in range(16)]
    if mode == 7:
        return [ord('0') + ((word >> (30 - 3 * i)) & 7) for i in range(11)]
    if mode == 15:
        out = []
        for i in range(8):
            d = (word >> (28 - 4 * i)) & 0xF
            out.append(ord('0') + d if d < 10 else HEX_DIGITS[d - 10])
        return out
    r = decompose(v[:12])
    text, sign = digits_to_text(r, 10, 1)
    return ([NEG] if sign < 0 else []) + text


def trunc_dec(x):
    return x.to_integral_value(rounding=ROUND_DOWN)


def sexagesimal_part(cell, st):
    """(text, sign) of one part."""
    q = cell_value(cell)
    with localcontext() as c:
        c.prec = 15
        c.rounding = ROUND_HALF_UP
        x = to_decimal15(q)
        if abs(x) >= Decimal('1E7'):
            return None
        deg = trunc_dec(x)
        fr = x - deg
        m60 = fr * 60
        minutes = trunc_dec(m60)
        sec = (m60 - minutes) * 60
        sec = sec + Decimal('0.005') if x >= 0 else sec - Decimal('0.005')
        if abs(sec) >= 60:
            step = 1 if sec > 0 else -1
            sec -= 60 * step
            minutes += step
        if abs(minutes) >= 60:
            step = 1 if minutes > 0 else -1
            minutes -= 60 * step
            deg += step
    sign = 0
    for part in (deg, minutes, sec):
        if part != 0:
            sign = 1 if part > 0 else -1
            break
    deg, minutes, sec = abs(deg), abs(minutes), abs(sec)
    int_digits = len(str(int(deg)))
    places = 2 if int_digits <= 4 else (1 if int_digits == 5 else 0)
    s = sec.quantize(Decimal(1).scaleb(-places), rounding=ROUND_DOWN) if places else trunc_dec(sec)
    stext = format(s, 'f')
    if '.' in stext:
        stext = stext.rstrip('0').rstrip('.')
    if s < 10:
        stext = '0' + stext
    text = ascii_bytes(str(int(deg))) + DEGREE + ascii_bytes('%02d' % int(minutes)) + MINUTE
    text += ascii_bytes(stext) + SECOND
    return text, sign


def normal_part_text(cell, st):
    """The normal text of a part of 1E7 or more: the part shown alone as a real."""
    saved = dict(st.s)
    t = format_steps6to9(cell + [0] * 12, st, False)
    st.s = saved
    if t and t[0] == NEG:
        return t[1:], -1
    return t, 1


def sexagesimal_text(v, st):
    if not is_number(v[:12]):
        return ERROR
    re, im = parts(v)
    for c in (re, im):
        if c is not None and decompose(c) is None:
            return ERROR
    tr = sexagesimal_part(re, st) or normal_part_text(re, st)
    if im is None:
        return join_rect(tr[0], tr[1], [], 0, False, 0)
    ti = sexagesimal_part(im, st) or normal_part_text(im, st)
    return join_rect(tr[0], tr[1], ti[0], ti[1], False, 0)


# ---- entries

def format_value(v, options, st):
    st.set(61, 0)
    st.set_exp(0, 0)
    st.set_exp(1, 0)
    if st.get(23) != 0:
        return base_n_text(v, options, st)
    if options == 5:
        return sexagesimal_text(v, st)
    return format_from_step4(v, options, st)


def format_from_step4(v, options, st):
    if st.get(43) & 0x80:
        ok, v = make_decimal_for_display(v)
        if not ok:
            return ERROR
    complex_source = is_complex(v)
    polar = options == 7 or (st.get(42) == 2 and options != 6)
    if polar:
        ok, pv = to_polar_form(v, st.get(19))
        if ok:
            v = pv
        else:
            polar = False
    return format_steps6to9(v, st, polar, complex_source)


def eng_on(st):
    return (st.get(43) & 0x80) != 0


def show_as(v, nibble, st):
    """Re-display steps 6 to 9 with the answer form's nibble (bit 7 set)."""
    st.set(61, 0x80 | nibble)
    return format_steps6to9(v, st, False)


def eng_redisplay(v, st):
    """In Eng display both keys show the decimal form."""
    ok, dv = make_decimal_for_display(v)
    return show_as(dv, 2, st) if ok else ERROR


def as_decimal(v, st):
    nib = st.get(61) & 0x0F
    if eng_on(st):
        return eng_redisplay(v, st)
    if nib == 2:
        fv = value_to_fraction(v)
        return show_as(fv, 4, st) if has_fraction(fv) else show_as(v, 2, st)
    if has_fraction(v):
        return show_as(value_to_decimal(v), 2, st)
    if not is_complex(v):
        fv = value_to_fraction(v)
        if has_fraction(fv):
            return show_as(fv, 4, st)
    return show_as(v, 2, st)


def as_fraction(v, st):
    nib = st.get(61) & 0x0F
    if eng_on(st):
        return eng_redisplay(v, st)
    if has_fraction(v):
        if nib == 1:
            return show_as(v, 8, st)
        if nib == 8 or st.get(87) == 1:
            return show_as(improper_value(v), 1, st)
        return show_as(v, 8, st)
    fv = value_to_fraction(v)
    if not has_fraction(fv):
        return show_as(v, 2, st)
    if st.get(87) == 1:
        return show_as(improper_value(fv), 1, st)
    return show_as(fv, 8, st)


def improper_value(v):
    re = improper_cell(v[:12])
    im = improper_cell(v[12:24]) if is_complex(v) else v[12:24]
    return re + im


def exp_shift(v, direction, st):
    f = st.get(61)
    f = (f | 0x80) if direction else (f & 0x7F)
    if (f & 0x70) != 32:
        f = (f & 0x8F) | 16
    st.set(61, f)
    ok, dv = make_decimal_for_display(v)
    if not ok:
        return ERROR
    return format_steps6to9(dv, st, False)


# ---- fixed-width fields

def field_part(cell, rule):
    """(text, sign, result) of one part by a field rule."""
    r = decompose(cell)
    if r is None:
        return ERROR, 0, -1
    neg = 1 if r.sign < 0 and any(r.digits) else 0
    e = r.e
    short = rule in ('6', '5', '13')
    if rule in ('6', '10', '9'):
        plain = -2 <= e < 6 - neg
    elif rule == '5':
        plain = -2 <= e < 6
    else:
        plain = -2 <= e < 10
    if plain:
        if rule == '6':
            cnt = 6 - neg if e == 5 - neg else (5 - neg if e >= 0 else 5 + e - neg)
        elif rule == '5':
            cnt = 6 if e == 5 else (5 if e >= 0 else 5 + e)
        elif rule == '13':
            cnt = 10 if e >= 0 else 11 + e
        elif rule == '10':
            cnt = 9 - neg if e >= 0 else 9 + e - neg
        else:
            cnt = 9 if e >= 0 else 9 + e
        r2 = r.copy()
        r2.digits = r.digits[:cnt] + [0] * (15 - cnt)
        text, sign = digits_to_text(r2, cnt, 1)
        return text, sign, 0
    et = exponent_text(e, not short, short)
    ln = len(et)
    if rule == '6':
        cnt = max(1, 5 - ln - neg)
    elif rule == '5':
        cnt = max(1, 5 - ln)
    elif rule == '13':
        cnt = 12 - ln - neg
    elif rule == '10':
        cnt = 5 - neg
    else:
        cnt = 5
    r2 = r.copy()
    r2.e = 0
    r2.digits = r.digits[:cnt] + [0] * (15 - cnt)
    text, sign = digits_to_text(r2, cnt, 1)
    return text + et, sign, 1


def pad_left(text, n):
    if n < 1:
        return []
    cs = split_chars(text)
    if len(cs) > n:
        cs = cs[:n]
    return [ord(' ')] * (n - len(cs)) + [b for c in cs for b in c]


def pad_right(text, n):
    n = max(n, 1)
    cs = split_chars(text)[:n]
    return [b for c in cs for b in c] + [ord(' ')] * (n - len(cs))


def field_value(v, re_rule, im_rule, polar, rounding=True):
    ok, v = make_decimal_for_display(v)
    if not ok:
        return None
    if rounding:
        v = round_value(v, 'norm', 0, 0, 0)
    re, im = parts(v)
    if polar:
        im = list(v[12:24])
    tr, sr, rr = field_part(re, re_rule)
    if rr < 0:
        return None
    if im is None:
        return join_rect(tr, sr, [], 0, True, -1)
    ti, si, ri = field_part(im, im_rule)
    if ri < 0:
        return None
    if polar:
        return join_polar(tr, sr, ti, si, -1)
    return join_rect(tr, sr, ti, si, True, -1)


def cut6(text):
    cs = split_chars(text)
    if len(cs) > 6:
        cs = cs[:5] + [[ord('>')]]
    return [b for c in cs for b in c]


def format_value6(v, st):
    t = field_value(v, '6', '6', False)
    return ERROR if t is None else pad_left(cut6(t), 6)


def format_value6_polar(v, st):
    ok, pv = to_polar_form(v, st.get(19))
    if not ok:
        return format_value6(v, st)
    t = field_value(pv, '6', '6', True)
    return ERROR if t is None else pad_left(cut6(t), 6)


def format_real13(v, st):
    if is_complex(v):
        return ERROR
    t = field_value(v, '13', '13', False)
    return ERROR if t is None else pad_left(t, 13)


def format_value14(v, st):
    t = field_value(v, '6', '5', False)
    return ERROR if t is None else pad_left(t, 14)


def format_value14_polar(v, st):
    ok, pv = to_polar_form(v, st.get(19))
    if not ok:
        return format_value14(v, st)
    t = field_value(pv, '6', '6', True)
    return ERROR if t is None else pad_left(t, 14)


def format_value_wide(v, st):
    t = field_value(v, '10', '9', False, rounding=False)
    if t is None:
        return ERROR
    return pad_right(t, 14 if is_complex(v) and cell_value(v[12:24]) != 0 else 10)


# ---- the vectors

SETUP_ORDER = (19, 23, 42, 43, 61, 62, 63, 64, 65, 87)
ENTRIES = {
    'FormatValue': lambda v, arg, st: format_value(v, arg, st),
    'AsFraction': lambda v, arg, st: as_fraction(v, st),
    'AsDecimal': lambda v, arg, st: as_decimal(v, st),
    'ExpShift': lambda v, arg, st: exp_shift(v, arg, st),
    'FormatValue6': lambda v, arg, st: format_value6(v, st),
    'FormatValue6Polar': lambda v, arg, st: format_value6_polar(v, st),
    'FormatReal13': lambda v, arg, st: format_real13(v, st),
    'FormatValue14': lambda v, arg, st: format_value14(v, st),
    'FormatValue14Polar': lambda v, arg, st: format_value14_polar(v, st),
    'FormatValueWide': lambda v, arg, st: format_value_wide(v, st),
}


def hexs(bs):
    return ''.join('%02X' % b for b in bs) if bs else '-'


def case(entry, arg, v, angle=0, mode=0, cmode=0, style=0, f61=0, d_re=0, d_im=0, frac=0):
    setup = {19: angle, 23: mode, 42: cmode, 43: style, 61: f61,
             62: (d_re >> 8) & 0xFF, 63: d_re & 0xFF, 64: (d_im >> 8) & 0xFF, 65: d_im & 0xFF, 87: frac}
    st = State(setup)
    text = ENTRIES[entry](list(v), arg, st)
    assert len(text) <= 56, (entry, text)
    return '%s %d %s %s -> %s %s' % (entry, arg, hexs(v), hexs([setup[i] for i in SETUP_ORDER]),
                                     hexs(text), hexs([st.get(i) for i in range(61, 66)]))


def R(x):
    return value(dec_cell(Decimal(x)))


def C(x, y):
    return value(dec_cell(Decimal(x)), dec_cell(Decimal(y)))


def F(text, negative=False):
    return value(frac_cell(negative, frac_nibbles(text)))


def CF(a, b):
    """Complex value of two parts, each a decimal string or 'n/d' text."""
    def cell(t):
        neg = t.startswith('-')
        t = t.lstrip('-')
        return frac_cell(neg, frac_nibbles(t)) if '/' in t else dec_cell(Decimal(('-' if neg else '') + t))
    return value(cell(a), cell(b))


REALS = ['0', '1', '-1', '0.01', '0.009', '-0.0045', '0.5', '123.456', '-123.456', '2', '1234567890',
         '12345678901', '99999999995', '1.5E12', '-1.5E12', '1E-9', '1.23456789E-7', '0.000123456789123',
         '0.00012', '12345', '1E20', '1E21', '1E-20', '9.99999999999E99', '1E-99', '-9.87654321098765E-50',
         '0.666666666666667', '3.14159265358979', '100', '0.1', '999999.5', '0.0999999999996', '1E10',
         '-0.123456789012345', '0.00099999999999']
COMPLEX = [('0', '3'), ('1', '1'), ('-2', '-3'), ('0', '-1'), ('1.5', '-0.25'), ('123456789.1', '98765432.1'),
           ('12345.6789', '9876.54321'), ('1', '0.001'), ('1E-5', '2E12'), ('0', '1'), ('-1', '1'),
           ('-0.00123456789', '-0.00987654321'), ('-1.23456789E-50', '-9.87654321E50')]
STYLES = [0, 16] + [32 + n for n in range(10)] + [48 + n for n in range(10)] + [0x80, 0x90, 0xA2, 0xB3]
FRACTIONS = [('1/3', False), ('2/3', True), ('1/2/3', False), ('12/5/7', True), ('22/7', False),
             ('123/4567/8901', False), ('1/2', False)]


def generate():
    lines = []
    add = lines.append
    for style in STYLES:
        for x in REALS:
            add(case('FormatValue', 0, R(x), style=style))
        for x, y in COMPLEX:
            add(case('FormatValue', 0, C(x, y), style=style))
        for t, neg in FRACTIONS:
            for frac in (0, 1):
                add(case('FormatValue', 0, F(t, neg), style=style, frac=frac))
    # fractions in complex values, both Frac Result settings
    for a, b in [('1/2/3', '1/4'), ('0', '-2/3'), ('-1/1/2', '0.5')]:
        for frac in (0, 1):
            for style in (0, 0x80, 32 + 3):
                add(case('FormatValue', 0, CF(a, b), style=style, frac=frac))
    # polar form in the three angle units, by Complex Mode and by the options
    polar_values = [C('1', '1'), C('3', '4'), C('-1', '0.0001'), C('0', '-2'), R('-5'), R('5'), R('2.5'),
                    R('0'), C('-1', '-1'), F('1/3', True), C('1E-50', '1E-50')]
    for angle in (0, 1, 2):
        for v in polar_values:
            add(case('FormatValue', 0, v, angle=angle, cmode=2))
            add(case('FormatValue', 7, v, angle=angle, style=0x80))
            add(case('FormatValue', 6, v, angle=angle, cmode=2))
            add(case('FormatValue', 0, v, angle=angle, cmode=2, style=32 + 2))
            add(case('FormatValue', 0, v, angle=angle, cmode=2, style=48 + 4))
    # base-n in the four radices, by Mode and by the options
    base_values = ['0', '1', '-1', '255', '-256', '32767', '-32768', '32768', '-32769', '2147483647',
                   '-2147483648', '2147483648', '123456789', '-1000']
    for mode in (1, 7, 9, 15):
        for x in base_values:
            add(case('FormatValue', 0, R(x), mode=mode))
        add(case('FormatValue', 0, C('1', '1'), mode=mode))
        add(case('FormatValue', 0, error_value(3), mode=mode))
    for opt in (1, 2, 3, 4):
        for x in ('-1', '100', '70000'):
            add(case('FormatValue', opt, R(x), mode=9))
    # sexagesimal
    for x in ['1.5', '12.25', '-2.75', '30.5125', '0', '0.0125', '1234.5', '12345.5', '123456.75', '1234567.25',
              '-0.5', '12345678', '-98765432.5', '59.99999', '0.016666666666667']:
        for style in (0, 32 + 2):
            add(case('FormatValue', 5, R(x), style=style))
    for x, y in [('1.5', '2.25'), ('-1.5', '0.75'), ('12345678', '0.5')]:
        add(case('FormatValue', 5, C(x, y)))
    add(case('FormatValue', 5, F('1/2/3')))
    # the fraction and decimal keys from every answer-form nibble
    redisplay = [R('0.25'), R('-0.75'), R('2.5'), R('0.1234567891'), R('3'), F('1/3'), F('1/2/3'), F('2/5/7', True),
                 C('0.5', '0.25'), C('1.2345678912', '2'), CF('1/2', '1/3'), CF('1/1/2', '0.5')]
    for v in redisplay:
        for nib in (0, 1, 2, 4, 8):
            for frac in (0, 1):
                add(case('AsFraction', 0, v, f61=0x80 | nib if nib else 0, frac=frac))
                add(case('AsDecimal', 0, v, f61=0x80 | nib if nib else 0, frac=frac))
        add(case('AsFraction', 0, v, style=0x80))
        add(case('AsDecimal', 0, v, style=0x80))
    # the exponent shift in both directions, fresh and continued
    for x in ['12345', '0.00012345', '1.5E12', '-98765.4321', '0', '1E98', '1E-98', '123456789012', '1/3']:
        v = F(x) if '/' in x else R(x)
        for style in (0, 16, 32 + 2, 48 + 3, 0x80):
            add(case('ExpShift', 1, v, style=style))
            add(case('ExpShift', 0, v, style=style))
            r = decompose(v[:12])
            e = r.e if r and not r.fraction else 0
            d = e - e % 3
            add(case('ExpShift', 0, v, style=style, f61=32, d_re=d))
            add(case('ExpShift', 1, v, style=style, f61=0xA0, d_re=d))
            add(case('ExpShift', 0, v, style=style, f61=32, d_re=max(d - 9, -99)))
    for x, y in [('12345', '0.5'), ('1.5E12', '-2.5E-7')]:
        add(case('ExpShift', 1, C(x, y)))
        add(case('ExpShift', 0, C(x, y), f61=32, d_re=3, d_im=0))
    # texts for bad values
    bad = [error_value(3), [0x20, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0] + [0] * 12,
           [0x1C] + [0] * 23, [0x11, 0xA3] + [0] * 22, value(frac_cell(False, frac_nibbles('1/3'))[:]),
           [0x2A, 0x21, 0xA3] + [0] * 21]
    for v in bad:
        for entry in ENTRIES:
            add(case(entry, 0, v))
        add(case('FormatValue', 0, v, style=0x80))
    # the field formatters
    field_values = [R(x) for x in REALS + ['123456', '-12345', '1234567', '0.001234', '-0.001234', '123456.789',
                                              '-123456.789', '99999.95', '-99999.5', '1E-3', '-1E-10', '1E10',
                                              '9.9999999999E99', '0.0123456789', '-0.123456789', '12345678.9']]
    field_values += [C(x, y) for x, y in COMPLEX] + [C('1', '2'), C('-12.5', '-0.5'), C('100000', '200000'),
                                                      C('5', '0')]
    field_values += [F(t, neg) for t, neg in FRACTIONS] + [CF('1/3', '-2/3'), CF('1.5', '1/2/3')]
    for v in field_values:
        for entry in ('FormatValue6', 'FormatReal13', 'FormatValue14', 'FormatValueWide'):
            add(case(entry, 0, v))
        for angle in (0, 1):
            add(case('FormatValue6Polar', 0, v, angle=angle))
            add(case('FormatValue14Polar', 0, v, angle=angle))
    return lines


def main():
    out = ['# Number display vectors: written by number_display_model.py (reference model of the display).',
           '# entry arg value setup(19 23 42 43 61 62 63 64 65 87) -> text state(61..65)']
    out += generate()
    path = sys.argv[1] if len(sys.argv) > 1 else 'number_display_vectors.txt'
    with open(path, 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
