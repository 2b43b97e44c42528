#!/usr/bin/env python3
"""Reference model of the decimal core and generator of bcd_vectors.txt.

The model follows the routines' own register method step by step, with Python
integers standing for the hardware:

- a 24-nibble mantissa register (nibble 0 the carry position, nibbles 1-23 the
  digits), held as an integer 0 <= R < 10**24 whose nibble k is the decimal
  digit of weight 10**(23 - k);
- additions and subtractions done as three 8-digit words through a model of
  the BCD adder unit (lowest word first, control 1/3/3 to add, 0/2/2 to
  subtract, with its kept carry);
- shifts that drop the digits falling off;
- the four-digit BCD exponent word W = 1000 + e (positive) or 6000 + e
  (negative), 0 for zero; results marked 0x4 (overflow) and 0x8 (division by
  zero).

Every routine reads its value operands the same way first (read, read_unp): a
form that counts as zero is the canonical zero, and an unmarked form whose
digit 1 is 0 (not normalised) is shifted to lead with its first non-zero digit,
its exponent lowered. The register method itself assumes normalised operands:
the square root's digit loop never ends for some of the others, and division's
quotient digits would exceed 9. So no routine keeps or returns an odd zero, and
nPr and nCr give 0 for r above the integer part of n (the callers refuse such
operands; the products would otherwise run for up to 10^16 steps).

It does not call the C++ code. For the routines that equal "compute exactly,
then truncate to 23 digits" (division, same-sign addition, integer and
fractional parts, scaling, multiplication) every generated case is also checked
against Python's decimal module; the generator stops on any disagreement.

Output: one case per line, hexadecimal bytes of the working forms
(14 bytes extended, 12 bytes unpacked, exponent word stored low byte first):

    add|sub|addc|subc|mul|div  A B -> A' B'
    sqrt|int|frac|intg|rint|r15  A -> A'
    rnd|rndup  A n -> A'
    scale  A n -> A'          (extended)     scale12  A n -> A'  (unpacked)
    npr|ncr  A B -> A'
    noise  A -> A'            (unpacked)
    cmp  A B -> code          (unpacked)
    toi16|toi32  A -> n       fromi16|fromi32  n -> A

Run:  python3 gen_vectors.py > bcd_vectors.txt
"""

import decimal
import random
import sys

TEN24 = 10 ** 24
ZERO_FORM = (0, 0, 0)  # (byte-0 mark nibble above the register, register, W)


# ---------------------------------------------------------------- adder unit

class Adder:
    """The eight-digit BCD adder with its kept carry."""

    def __init__(self):
        self.kept = 0

    def operate(self, a, b, control):
        if control & 4:
            c = 1
        elif control & 2:
            c = self.kept
        else:
            c = 0
        if control & 1:
            s = a + b + c
            if s <= 99999999:
                self.kept = 0
                return s
            self.kept = 1
            return s - 100000000
        d = a - b - c
        if d >= 0:
            self.kept = 0
            return d
        self.kept = 1
        return d + 100000000


ADDER = Adder()


def words(r):
    return (r // 10 ** 16, (r // 10 ** 8) % 10 ** 8, r % 10 ** 8)


def join(w0, w1, w2):
    return (w0 * 10 ** 8 + w1) * 10 ** 8 + w2


def through_adder(x, y, control):
    """24 digits as three words, lowest first: the lowest word with control
    (1 add, 0 subtract), the two above it with the kept carry (control + 2)."""
    x0, x1, x2 = words(x)
    y0, y1, y2 = words(y)
    r2 = ADDER.operate(x2, y2, control)
    r1 = ADDER.operate(x1, y1, control | 2)
    r0 = ADDER.operate(x0, y0, control | 2)
    return join(r0, r1, r2)


def add24(x, y):
    return through_adder(x, y, 1)


def sub24(x, y):
    return through_adder(x, y, 0)


def shr(r, n):
    return r // 10 ** n if n < 24 else 0


def shl(r, n):
    return (r * 10 ** n) % TEN24 if n < 24 else 0


def nibble(r, k):
    return (r // 10 ** (23 - k)) % 10


# ---------------------------------------------------------------- forms

class Ext:
    """A 14-byte extended form: mark nibble (byte 0 high), register digits 1-23
    (nibble 0 is the mark/carry nibble), exponent word W as a decimal 0..9999."""

    def __init__(self, mark=0, reg=0, w=0):
        self.mark = mark      # high nibble of byte 0 (0..15), nibble 0 of the register
        self.reg = reg        # digits 1..23 as an integer < 10**23
        self.w = w

    def register(self):
        return self.mark * 10 ** 23 + self.reg if self.mark <= 9 else self.reg

    def copy(self):
        return Ext(self.mark, self.reg, self.w)

    def to_bytes(self):
        nibs = [self.mark] + [nibble(self.reg, k) for k in range(1, 24)]
        b = bytes((nibs[2 * i] << 4) | nibs[2 * i + 1] for i in range(12))
        wb = int(str(self.w), 16) if self.w < 10000 else self.w
        return b + bytes((wb & 0xFF, wb >> 8))

    def hex(self):
        return self.to_bytes().hex().upper()


def zero():
    return Ext(0, 0, 0)


def overflow(neg):
    return Ext(4, 0, 6000 if neg else 1000)


def is_neg(w):
    return w >= 5000


def mag(w):
    return w - 5000 if w >= 5000 else w


def is_zero(x):
    return x.register() == 0 or x.w == 0 or x.w == 5000


def from_register(r, w):
    return Ext(r // 10 ** 23, r % 10 ** 23, w)


def normalise(r, w):
    """Normalisation after every result."""
    neg = is_neg(w)
    if nibble(r, 0) != 0:
        r = shr(r, 1)
        w = w + 1
        if w == 2000 or w == 7000:
            return overflow(neg)
        return from_register(r, w)
    if r == 0:
        return zero()
    n = 0
    while nibble(r, n + 1) == 0:
        n += 1
    r = shl(r, n)
    w = w - n
    if mag(w) - 1000 < -999 or (neg and w < 5000):
        return zero()
    return from_register(r, w)


def read(x):
    """An extended operand as every routine reads it."""
    if is_zero(x):
        return zero()
    if x.mark != 0 or nibble(x.reg, 1) != 0:
        return x.copy()
    return normalise(x.register(), x.w)


def negate_word(w):
    if w == 0:
        return 0
    return w - 5000 if w >= 5000 else w + 5000


# ---------------------------------------------------------------- routines

def add(a, b, clean=False):
    """a + b; returns the new a."""
    a, b = read(a), read(b)
    if is_zero(a):
        return zero() if is_zero(b) else b.copy()
    if is_zero(b):
        return a.copy()
    ra, rb = a.register(), b.register()
    exchange = mag(b.w) > mag(a.w) or (mag(b.w) == mag(a.w) and rb > ra)
    large, small = (b, a) if exchange else (a, b)
    rl, rs = large.register(), small.register()
    d = mag(large.w) - mag(small.w)
    if d >= 23:
        return large.copy()
    rs = shr(rs, d)
    if is_neg(large.w) == is_neg(small.w):
        r = add24(rl, rs)
    else:
        r = sub24(rl, rs)
    if clean and all(nibble(r, k) == 0 for k in range(0, 14)):
        return zero()
    return normalise(r, large.w)


def subtract(a, b, clean=False):
    """a - b; returns (new a, new b): b is read and negated in place."""
    b = read(b)
    nb = Ext(b.mark, b.reg, negate_word(b.w))
    return add(a, nb, clean), nb


def multiply(a, b):
    a, b = read(a), read(b)
    if is_zero(a) or is_zero(b):
        return zero()
    s = (a.w + b.w) % 10000
    if s < 1000:
        return zero()
    w = s - 1000
    if 2000 <= w <= 4000:
        return overflow(False)
    if 4001 <= w <= 4999:
        return zero()
    if w >= 7000:
        return overflow(True)
    ra = a.register()
    ra2 = add24(ra, ra)
    ra3 = add24(ra2, ra)
    rb = b.register()
    acc = 0
    for i in range(23, 0, -1):
        acc = shr(acc, 1)
        d = nibble(rb, i)
        while d >= 3:
            acc = add24(acc, ra3)
            d -= 3
        if d == 2:
            acc = add24(acc, ra2)
        elif d == 1:
            acc = add24(acc, ra)
    return normalise(acc, w)


def divide(a, b):
    a, b = read(a), read(b)
    if is_zero(b):
        out = a.copy()
        out.mark = 8
        out.reg = a.reg % 10 ** 22  # byte 0 becomes 0x80: digit 1 is overwritten too
        return out
    if is_zero(a):
        return zero()
    ra, rb = a.register(), b.register()
    smaller = ra < rb
    t = mag(a.w) + 1000 - mag(b.w) - (1 if smaller else 0)
    neg = is_neg(a.w) != is_neg(b.w)
    if t <= 0:
        return zero()
    if t >= 2000:
        return overflow(neg)
    rb2 = add24(rb, rb)
    rb3 = add24(rb2, rb)
    rem = shl(ra, 1) if smaller else ra
    q = 0
    for step in range(23):
        q = q * 10
        while rem >= rb3:
            rem = sub24(rem, rb3)
            q += 3
        if rem >= rb2:
            rem = sub24(rem, rb2)
            q += 2
        if rem >= rb:
            rem = sub24(rem, rb)
            q += 1
            if rem == 0:
                q = q * 10 ** (22 - step)
                break
        rem = shl(rem, 1)
    return normalise(q, t + (5000 if neg else 0))


def square_root(a):
    a = read(a)
    if is_zero(a):
        return zero()
    w = mag(a.w)
    x = a.register()
    t = add24(x, x)
    t = add24(t, t)
    t = add24(t, x)  # 5x
    if (w - 1000) % 2 != 0:
        w -= 1
        rem = t
    else:
        rem = shr(t, 1)
    w = 1000 + (w - 1000) // 2 if w >= 1000 else 1000 - (1000 - w) // 2
    y = 5 * 10 ** (23 - 2)
    for i in range(1, 24):
        while rem >= y:
            rem = sub24(rem, y)
            y = add24(y, 10 ** (23 - i))
        if i < 23:
            rem = shl(rem, 1)
            y -= 5 * 10 ** (23 - (i + 1))
            if i + 2 <= 23:
                y += 5 * 10 ** (23 - (i + 2))
    return from_register(y, w)


def int_part(a):
    a = read(a)
    if is_zero(a):
        return zero()
    e = mag(a.w) - 1000
    if e < 0:
        return zero()
    if e >= 22:
        return a.copy()
    r = a.register()
    keep = 10 ** (22 - e)
    r = r - r % keep
    return normalise(r, a.w)


def frac_part(a):
    a = read(a)
    if is_zero(a):
        return zero()
    e = mag(a.w) - 1000
    if e < 0:
        return a.copy()
    if e >= 22:
        return zero()
    r = shl(a.register(), e + 1)
    r = r % 10 ** 23  # nibble 0 cleared
    return normalise(r, 5999 if is_neg(a.w) else 999)


def floor_part(a):
    a = read(a)
    if is_zero(a):
        return zero()  # a zero with a negative word is not negative
    i = int_part(a)
    if is_neg(a.w) and i.to_bytes() != a.to_bytes():
        i = add(i, Ext(0, 10 ** 22, 6000))
    return i


def round_int(a):
    a = read(a)
    half = Ext(0, 5 * 10 ** 22, 5999 if is_neg(a.w) else 999)
    return int_part(add(a, half))


def round15(a):
    if a.mark != 0:
        return a.copy()
    a = read(a)
    if is_zero(a):
        return zero()
    r = add24(a.register(), 5 * 10 ** (23 - 16))
    x = normalise(r, a.w)
    if x.mark == 0:
        x.reg -= x.reg % 10 ** 8
    return x


def round_digits(a, n, added):
    if a.mark != 0:
        return a.copy()
    a = read(a)
    if is_zero(a) or n == 0:
        return zero()
    r = a.register()
    if n <= 23:
        r = add24(r, added * 10 ** (23 - n))
        r = r - r % 10 ** (24 - n)
    return normalise(r, a.w)


def scale(a, n):
    a = read(a)
    if is_zero(a):
        return zero()
    e = mag(a.w) - 1000 + n
    if e > 999:
        return overflow(is_neg(a.w))
    if e < -999:
        return zero()
    return Ext(a.mark, a.reg, 1000 + e + (5000 if is_neg(a.w) else 0))


def to_integer(x):
    """Integer value of an extended integer below 10**16."""
    x = read(x)
    if is_zero(x):
        return 0
    e = mag(x.w) - 1000
    v = 0
    for k in range(1, e + 2):
        v = v * 10 + nibble(x.register(), k)
    return v


def small_int(n):
    if n == 0:
        return zero()
    s = str(n)
    return Ext(0, int(s) * 10 ** (23 - len(s)), 1000 + len(s) - 1)


# Steps after which the products stop (valid operands overflow long before).
MAX_COUNT_STEPS = 4000


def permutations(n, r):
    n = read(n)
    k = to_integer(r)
    if k == 0:
        return small_int(1)
    if k > to_integer(n):
        return zero()
    m = n.copy()
    minus_one = Ext(0, 10 ** 22, 6000)
    for _ in range(min(k - 1, MAX_COUNT_STEPS)):
        m = add(m, minus_one)
        n = multiply(n, m)
        if n.mark != 0:
            break
    return n


def combinations(n, r):
    n = read(n)
    nn, rr = to_integer(n), to_integer(r)
    if rr > nn:
        return zero()
    k = min(rr, nn - rr)
    if k == 0:
        return small_int(1)
    m = n.copy()
    minus_one = Ext(0, 10 ** 22, 6000)
    result = divide(n, small_int(k))
    for _ in range(min(k - 1, MAX_COUNT_STEPS)):
        k -= 1
        m = add(m, minus_one)
        result = multiply(result, m)
        if result.mark != 0:
            break
        result = divide(result, small_int(k))
        if result.mark != 0:
            break
    return result


# ---------------------------------------------------------------- 12-byte forms

class Unp:
    """A 12-byte working form: byte 0 high nibble mark, digits 1-15, guard
    digits 16-19, exponent word."""

    def __init__(self, mark=0, digits=0, guard=0, w=0):
        self.mark, self.digits, self.guard, self.w = mark, digits, guard, w

    def to_bytes(self):
        nibs = [self.mark] + [(self.digits // 10 ** (15 - k)) % 10 for k in range(1, 16)]
        nibs += [(self.guard // 10 ** (4 - k)) % 10 for k in range(1, 5)]
        b = bytes((nibs[2 * i] << 4) | nibs[2 * i + 1] for i in range(10))
        wb = int(str(self.w), 16)
        return b + bytes((wb & 0xFF, wb >> 8))

    def hex(self):
        return self.to_bytes().hex().upper()


def widen(u):
    return Ext(u.mark, u.digits * 10 ** 8, u.w)


def narrow(x):
    return Unp(x.mark, x.reg // 10 ** 8, 0, x.w)


def read_unp(u):
    """A 12-byte operand as every routine reads it: its nineteen digits (the
    fifteen and the four guard digits) shifted as read() shifts a register."""
    if unp_zero(u):
        return Unp()
    if u.mark != 0 or u.digits // 10 ** 14 != 0:
        return u
    x = normalise((u.digits * 10 ** 4 + u.guard) * 10 ** 4, u.w)
    if is_zero(x):
        return Unp()
    return Unp(0, x.reg // 10 ** 8, (x.reg // 10 ** 4) % 10 ** 4, x.w)


def clean_noise(u):
    u = read_unp(u)
    if unp_zero(u):
        return u
    d = u.digits % 10000
    if d >= 9991:
        x = widen(Unp(u.mark, u.digits - d, 0, u.w))
        r = add24(x.register(), 10 ** (23 - 11))
        x = normalise(r, x.w)
        out = narrow(x)
        out.guard = u.guard
        return out
    if d <= 9:
        return Unp(u.mark, u.digits - d, u.guard, u.w)
    return u


def unp_zero(u):
    return u.w == 0 or u.w == 5000 or (u.mark == 0 and u.digits == 0 and u.guard == 0)


def compare(a, b):
    a, b = read_unp(a), read_unp(b)

    def sign(u):
        if unp_zero(u):
            return 0
        return -1 if is_neg(u.w) else 1
    sa, sb = sign(a), sign(b)
    if sa != sb:
        return 2 if sa < sb else 4
    if sa == 0:
        return 1
    # The digit words are compared as they stand, a mark in nibble 0 included.
    ka = (mag(a.w), a.mark, a.digits, a.guard)
    kb = (mag(b.w), b.mark, b.digits, b.guard)
    c = (ka > kb) - (ka < kb)
    if sa < 0:
        c = -c
    return 1 if c == 0 else (2 if c < 0 else 4)


def scale12(u, n):
    u = read_unp(u)
    if unp_zero(u):
        return u
    e = mag(u.w) - 1000 + n
    if e > 999:
        return Unp(4, 0, 0, 6000 if is_neg(u.w) else 1000)
    if e < -999:
        return Unp(0, 0, 0, 0)
    return Unp(u.mark, u.digits, u.guard, 1000 + e + (5000 if is_neg(u.w) else 0))


def to_int(u, digits, bits):
    u = read_unp(u)
    if u.mark == 0 and u.digits // 10 ** 8 == 0:
        return 0
    e = mag(u.w) - 1000
    if e < 0:
        return 0
    top = u.digits // 10 ** (15 - digits)
    v = top // 10 ** (digits - 1 - e) if e < digits else top * 10 ** (e - digits + 1)
    if is_neg(u.w):
        v = -v
    v &= (1 << bits) - 1
    return v - (1 << bits) if v >= 1 << (bits - 1) else v


def from_int(n):
    if n == 0:
        return Unp()
    s = str(abs(n))
    return Unp(0, int(s) * 10 ** (15 - len(s)), 0, 1000 + len(s) - 1 + (5000 if n < 0 else 0))


# ---------------------------------------------------------------- second oracle

decimal.getcontext().prec = 200
D = decimal.Decimal


def value_of(x):
    if is_zero(x):
        return D(0)
    v = D(x.register()) * D(10) ** (mag(x.w) - 1000 - 22)
    return -v if is_neg(x.w) else v


def truncated(v):
    """Exact value truncated to 23 significant digits, as an Ext (or None when
    outside the exponent range)."""
    if v == 0:
        return zero()
    neg = v < 0
    v = abs(v)
    e = v.adjusted()
    digits = int((v.scaleb(22 - e)).to_integral_value(rounding=decimal.ROUND_DOWN))
    if e > 999:
        return overflow(neg)
    if e < -999:
        return zero()
    return Ext(0, digits, 1000 + e + (5000 if neg else 0))


def check(name, got, want, inputs):
    if got.to_bytes() != want.to_bytes():
        sys.exit("oracle disagrees for %s %s: model %s, decimal %s" %
                 (name, " ".join(i.hex() for i in inputs), got.hex(), want.hex()))


# ---------------------------------------------------------------- cases

rng = random.Random(20240518)


def ext(digits, e, neg=False):
    """Digits as a string (first non-zero), exponent e."""
    d = digits.rstrip("0") or "0"
    reg = int(d) * 10 ** (23 - len(d))
    return Ext(0, reg, 1000 + e + (5000 if neg else 0))


def rand_digits(n=None):
    n = n or rng.choice([1, 2, 3, 5, 8, 15, 16, 22, 23, 23, 23])
    return str(rng.randint(1, 9)) + "".join(str(rng.randint(0, 9)) for _ in range(n - 1))


def rand_ext(erange=(-30, 30)):
    return ext(rand_digits(), rng.randint(*erange), rng.random() < 0.5)


NINES = "9" * 23

SPECIAL = [
    zero(),
    ext("1", 0), ext("1", 0, True), ext("5", -1), ext(NINES, 0), ext(NINES, 0, True),
    ext("1", 999), ext(NINES, 999), ext("1", -999), ext(NINES, -999, True), ext("1", 998),
    ext("1", -998), ext("5", 500), ext("2", -500, True), ext("31415926535897932384626", 0),
    ext("1" + "0" * 21 + "1", 0), ext("9999999999999999999999", -1),
    Ext(0, 0, 1003),     # digits zero, exponent word not zero
    Ext(0, 12345 * 10 ** 18, 5000),  # exponent word 0x5000
]

lines = []


def emit(*parts):
    lines.append(" ".join(str(p) for p in parts))


def bin_ext_cases(count, erange=(-30, 30)):
    cases = [(a, b) for a in SPECIAL for b in SPECIAL]
    # Exponent differences around the 23-digit width, cancellation.
    for d in range(19, 27):
        for ds in ("1", "5", NINES, rand_digits(23)):
            cases.append((ext(rand_digits(23), 0), ext(ds, -d)))
            cases.append((ext(rand_digits(23), 0), ext(ds, -d, True)))
            cases.append((ext(ds, -d, True), ext("1", 0)))
    for _ in range(40):
        a = rand_ext()
        digs = f"{a.reg:023d}"
        k = rng.randint(1, 22)
        tweak = digs[:k] + "".join(str(rng.randint(0, 9)) for _ in range(23 - k))
        b = ext(tweak.lstrip("0") or "1", mag(a.w) - 1000, not is_neg(a.w))
        cases.append((a, b))
    for _ in range(count):
        cases.append((rand_ext(erange), rand_ext(erange)))
    for _ in range(count // 4):
        cases.append((rand_ext((-999, 999)), rand_ext((-999, 999))))
    return cases


def gen_add_sub():
    for a, b in bin_ext_cases(150):
        for name, fn in (("add", lambda x, y: (add(x, y), y)),
                         ("addc", lambda x, y: (add(x, y, True), y)),
                         ("sub", lambda x, y: subtract(x, y)),
                         ("subc", lambda x, y: subtract(x, y, True))):
            ra, rb = fn(a.copy(), b.copy())
            if name == "add" and not is_zero(a) and not is_zero(b) and is_neg(a.w) == is_neg(b.w) \
                    and a.w not in (0, 5000) and b.w not in (0, 5000):
                check(name, ra, truncated(value_of(a) + value_of(b)), (a, b))
            emit(name, a.hex(), b.hex(), "->", ra.hex(), rb.hex())


def gen_mul_div():
    cases = bin_ext_cases(150)
    # Exponent boundaries of the product and the quotient.
    for ea, eb in ((500, 499), (500, 500), (-500, -500), (-500, -501), (-499, -500), (999, 1), (-999, -1),
                   (-999, 0), (999, -999), (-999, 999), (1, 998), (0, 999)):
        for da, db in (("1", "1"), ("5", "2"), ("3", "3"), (NINES, NINES), ("2", "5")):
            for na, nb in ((False, False), (True, False), (True, True)):
                cases.append((ext(da, ea, na), ext(db, eb, nb)))
    for a, b in cases:
        m = multiply(a, b)
        d = divide(a, b)
        if not is_zero(a) and not is_zero(b) and m.mark == 0 and m.w != 0:
            check("mul", m, truncated(value_of(a) * value_of(b)), (a, b))
        if not is_zero(a) and not is_zero(b) and d.mark == 0 and d.w != 0:
            check("div", d, truncated(value_of(a) / value_of(b)), (a, b))
        emit("mul", a.hex(), b.hex(), "->", m.hex(), b.hex())
        emit("div", a.hex(), b.hex(), "->", d.hex(), b.hex())


def gen_unary():
    vals = list(SPECIAL)
    vals += [ext(str(n), len(str(n)) - 1, neg) for n in (1, 2, 3, 4, 10, 99, 100, 12345) for neg in (False, True)]
    vals += [ext("25", 0), ext("25", 0, True), ext("5", -1, True), ext("15", 0, True), ext("1", 22), ext("1", 21),
             ext(NINES, 21), ext(NINES, 22), ext(NINES, -1), ext("5", -1), ext("4999999999999999999999", -1)]
    vals += [ext("9999999999999995", 0), ext("99999999999999949", 0), ext("1234567890123455", -1),
             ext(NINES, 999), ext("99999999999999950", 999, True)]
    vals += [rand_ext() for _ in range(120)] + [rand_ext((-999, 999)) for _ in range(40)]
    vals += [rand_ext((-3, 25)) for _ in range(60)]
    marked = [Ext(4, 0, 1000), Ext(4, 0, 6000), Ext(8, 12345 * 10 ** 10, 1002)]
    for a in vals:
        s = square_root(a)
        emit("sqrt", a.hex(), "->", s.hex())
        i = int_part(a)
        f = frac_part(a)
        if not is_zero(a) and a.w not in (0, 5000):
            v = value_of(a)
            check("int", i, truncated(D(int(v))), (a,))
            check("frac", f, truncated(v - D(int(v))), (a,))
        emit("int", a.hex(), "->", i.hex())
        emit("frac", a.hex(), "->", f.hex())
        emit("intg", a.hex(), "->", floor_part(a).hex())
        emit("rint", a.hex(), "->", round_int(a).hex())
    # Square roots of 23-digit operands: the dropped digit (even exponent) and
    # the last digit found without the 5 make these differ at times from the
    # exactly truncated root.
    for _ in range(120):
        a = ext(rand_digits(23), rng.randint(-4, 4))
        emit("sqrt", a.hex(), "->", square_root(a).hex())
    for a in vals + marked:
        emit("r15", a.hex(), "->", round15(a).hex())
        for n in (1, 3, 15, 16, 24):
            emit("rnd", a.hex(), n, "->", round_digits(a, n, 5).hex())
            emit("rndup", a.hex(), n, "->", round_digits(a, n, 9).hex())
    # Forms that count as zero although a sign or exponent word is set.
    for a in (Ext(0, 0, 6003), Ext(0, 0, 5999), Ext(0, 7 * 10 ** 22, 5000), Ext(0, 0, 1003)):
        for name, fn in (("int", int_part), ("frac", frac_part), ("intg", floor_part), ("rint", round_int),
                         ("sqrt", square_root), ("r15", round15)):
            emit(name, a.hex(), "->", fn(a).hex())
    for a in vals[:80]:
        for n in (0, 1, -1, 5, -5, 998, -998, 999, -999, 1000, -1000, 1998, -1998):
            r = scale(a, n)
            if not is_zero(a) and a.w not in (0, 5000) and r.mark == 0 and r.w != 0:
                check("scale", r, truncated(value_of(a) * D(10) ** n), (a,))
            emit("scale", a.hex(), n, "->", r.hex())


def rand_unp(erange=(-20, 20)):
    d = rand_digits(rng.choice([1, 3, 7, 10, 15, 15]))
    d = d[:15]
    digits = int(d) * 10 ** (15 - len(d))
    return Unp(0, digits, 0, 1000 + rng.randint(*erange) + (5000 if rng.random() < 0.5 else 0))


def gen_unpacked():
    vals = [Unp(), Unp(0, 10 ** 14, 0, 1000), Unp(0, 10 ** 14, 0, 6000)]
    vals += [Unp(0, int(s), 0, w) for s, w in (("199999999999999", 1000), ("100000000000001", 1000),
                                                 ("123456789012345", 1000), ("999999999999991", 999),
                                                 ("100000000000009", 1000), ("100000000000010", 1000),
                                                 ("999999999999999", 1999), ("999999999999999", 6099),
                                                 ("100000000009990", 1000), ("999999999999990", 1005))]
    vals += [rand_unp() for _ in range(120)]
    for u in vals:
        emit("noise", u.hex(), "->", clean_noise(u).hex())
    for a in vals[:30]:
        for b in vals[:30]:
            emit("cmp", a.hex(), b.hex(), "->", compare(a, b))
    for a in vals[:40]:
        for n in (0, 3, -3, 999, -999, 1999, -1999):
            emit("scale12", a.hex(), n, "->", scale12(a, n).hex())
    ints = [0, 1, -1, 9, 10, -10, 99, 12345, -12345, 32767, -32768]
    for n in ints:
        emit("fromi16", n, "->", from_int(n).hex())
    for n in ints + [2147483647, -2147483648, 1000000000, 123456789]:
        emit("fromi32", n, "->", from_int(n).hex())
    conv = [from_int(n) for n in ints] + [Unp(0, 327669 * 10 ** 9, 0, 1004),
                                          Unp(0, 12345 * 10 ** 10, 0, 999), Unp(0, 12345 * 10 ** 10, 0, 5999),
                                          Unp(0, 123456789 * 10 ** 6, 0, 1006), Unp(0, 214748364 * 10 ** 6 + 7 * 10 ** 5, 0, 1009)]
    conv += [Unp(0, rng.randint(10 ** 14, 10 ** 15 - 1), 0, 1000 + rng.randint(-2, 4) + rng.choice((0, 5000)))
             for _ in range(20)]
    for u in conv:
        if mag(u.w) - 1000 <= 4:
            emit("toi16", u.hex(), "->", to_int(u, 7, 16))
        emit("toi32", u.hex(), "->", to_int(u, 10, 32))


def gen_perm_comb():
    pairs = [(5, 2), (10, 3), (5, 5), (1, 1), (0, 0), (5, 0), (69, 69), (70, 70), (449, 449), (450, 450),
             (30, 15), (10, 9), (52, 5), (100, 50), (1000, 500), (9999999999, 2), (9999999999, 4999999999),
             (9999999999, 3), (12, 7), (40, 20)]
    pairs += [(n, rng.randint(0, n)) for n in (rng.randint(1, 60) for _ in range(30))]
    for n, r in pairs:
        a, b = small_int(n), small_int(r)
        emit("npr", a.hex(), b.hex(), "->", permutations(a.copy(), b).hex())
        emit("ncr", a.hex(), b.hex(), "->", combinations(a.copy(), b).hex())


def gen_odd():
    """Operands the callers never pass: forms that are not normalised and
    forms that count as zero with a word or digits set. Every routine reads
    them as their canonical forms. A generator of its own keeps the cases
    above unchanged."""
    odd_rng = random.Random(20250101)

    def odd_digits():
        return odd_rng.randint(1, 10 ** odd_rng.randint(1, 22) - 1)

    odd = [Ext(0, n, w) for n in range(1, 10) for w in (1000, 6000)]
    odd += [Ext(0, 10 ** 21, 1000), Ext(0, 12345 * 10 ** 5, 1003), Ext(0, 7, 1), Ext(0, 7 * 10 ** 20, 5002),
            Ext(0, 5, 1022), Ext(0, 3, 1022), Ext(0, 1, 999), Ext(0, 4 * 10 ** 10, 5990)]
    odd += [Ext(0, odd_digits(), 1000 + odd_rng.randint(-40, 40) + odd_rng.choice((0, 5000))) for _ in range(24)]
    zeros = [Ext(0, 0, 1003), Ext(0, 0, 6003), Ext(0, 0, 999), Ext(0, 0, 5999), Ext(0, 7 * 10 ** 22, 0),
             Ext(0, 123 * 10 ** 20, 5000), Ext(0, 1, 0)]
    partners = [ext("25", 0), ext("7", 3, True), ext(NINES, -1), ext("1", -998, True)]
    for a in odd + zeros:
        for name, fn in (("sqrt", square_root), ("int", int_part), ("frac", frac_part), ("intg", floor_part),
                         ("rint", round_int), ("r15", round15)):
            emit(name, a.hex(), "->", fn(a).hex())
        for n in (3, 15):
            emit("rnd", a.hex(), n, "->", round_digits(a, n, 5).hex())
            emit("rndup", a.hex(), n, "->", round_digits(a, n, 9).hex())
        for n in (0, 3, -3, 1000, -1000):
            emit("scale", a.hex(), n, "->", scale(a, n).hex())
        others = partners + [a, odd_rng.choice(odd), odd_rng.choice(zeros)]
        for b in others:
            for x, y in ((a, b), (b, a)):
                emit("add", x.hex(), y.hex(), "->", add(x, y).hex(), y.hex())
                emit("addc", x.hex(), y.hex(), "->", add(x, y, True).hex(), y.hex())
                ra, rb = subtract(x, y)
                emit("sub", x.hex(), y.hex(), "->", ra.hex(), rb.hex())
                ra, rb = subtract(x, y, True)
                emit("subc", x.hex(), y.hex(), "->", ra.hex(), rb.hex())
                emit("mul", x.hex(), y.hex(), "->", multiply(x, y).hex(), y.hex())
                emit("div", x.hex(), y.hex(), "->", divide(x, y).hex(), y.hex())
    # nPr and nCr with operands not normalised, and r above n.
    five, two = Ext(0, 5, 1022), Ext(0, 2 * 10 ** 12, 1010)
    for n, r in ((five, two), (five, small_int(5)), (small_int(10), Ext(0, 3, 1022)), (small_int(3), small_int(4)),
                 (Ext(0, 0, 1003), small_int(0)), (small_int(6), Ext(0, 0, 6001)), (small_int(2), small_int(10 ** 9))):
        emit("npr", n.hex(), r.hex(), "->", permutations(n.copy(), r).hex())
        emit("ncr", n.hex(), r.hex(), "->", combinations(n.copy(), r).hex())
    # 12-byte forms: digits or guard digits not normalised, zeros with a word.
    unp = [Unp(0, 12345, 0, 1004), Unp(0, 0, 5, 1000), Unp(0, 0, 5, 6000), Unp(0, 9991, 0, 1010),
           Unp(0, 99999 * 10 ** 5, 9999, 1000), Unp(0, 1, 0, 1), Unp(0, 0, 0, 1003), Unp(0, 0, 0, 6003),
           Unp(0, 10 ** 14, 0, 0), Unp(0, 10 ** 14, 0, 5000)]
    unp += [Unp(0, odd_rng.randint(1, 10 ** 13), odd_rng.randint(0, 9999), 1000 + odd_rng.randint(-20, 20) +
                odd_rng.choice((0, 5000))) for _ in range(12)]
    normal = [Unp(0, 10 ** 14, 0, 1000), Unp(0, 5 * 10 ** 14, 0, 999), Unp(0, 2 * 10 ** 14, 0, 6001), Unp()]
    for u in unp:
        emit("noise", u.hex(), "->", clean_noise(u).hex())
        for n in (0, 3, -999):
            emit("scale12", u.hex(), n, "->", scale12(u, n).hex())
        if mag(u.w) - 1000 <= 4:
            emit("toi16", u.hex(), "->", to_int(u, 7, 16))
        if mag(u.w) - 1000 <= 9:
            emit("toi32", u.hex(), "->", to_int(u, 10, 32))
        for v in normal + unp[:6]:
            emit("cmp", u.hex(), v.hex(), "->", compare(u, v))
            emit("cmp", v.hex(), u.hex(), "->", compare(v, u))


def gen_marked():
    """Marked operands (overflow 4, division by zero 8 in nibble 0) in the
    binary routines and the comparison: the mark is part of the register, so
    the adder's 24-digit multiples and the digit-word comparison see it."""
    mark_rng = random.Random(4080)
    marks = [Ext(4, 0, 1000), Ext(4, 0, 6000), Ext(8, 0, 1000), Ext(8, 0, 6000), Ext(8, 12345 * 10 ** 10, 1002),
             Ext(4, 5 * 10 ** 21, 1001)]
    plain = [ext("1", 0), ext("1", 0, True), ext("3", 5), ext("12345678901234567890123", -1),
             ext("9" + "0" * 21 + "9", 10, True), zero(), ext("5", -10)]
    for _ in range(12):
        m = mark_rng.choice((4, 8))
        marks.append(Ext(m, mark_rng.randrange(0, 10 ** 23), 1000 + mark_rng.randint(-40, 40) +
                         mark_rng.choice((0, 5000))))
    vals = marks + plain
    for a in vals:
        for b in vals:
            if a.mark == 0 and b.mark == 0:
                continue
            emit("add", a.hex(), b.hex(), "->", add(a, b).hex(), b.hex())
            emit("addc", a.hex(), b.hex(), "->", add(a, b, True).hex(), b.hex())
            ra, rb = subtract(a, b)
            emit("sub", a.hex(), b.hex(), "->", ra.hex(), rb.hex())
            ra, rb = subtract(a, b, True)
            emit("subc", a.hex(), b.hex(), "->", ra.hex(), rb.hex())
            emit("mul", a.hex(), b.hex(), "->", multiply(a, b).hex(), b.hex())
            emit("div", a.hex(), b.hex(), "->", divide(a, b).hex(), b.hex())
    units = [narrow(x) for x in vals]
    for u in units:
        for v in units:
            if u.mark != 0 or v.mark != 0:
                emit("cmp", u.hex(), v.hex(), "->", compare(u, v))


def main():
    gen_add_sub()
    gen_mul_div()
    gen_unary()
    gen_unpacked()
    gen_perm_comb()
    gen_odd()
    gen_marked()
    out = sys.stdout
    out.write("# Decimal core vectors: written by gen_vectors.py (reference model of the register method).\n")
    for line in lines:
        out.write(line + "\n")


if __name__ == "__main__":
    main()
