#!/usr/bin/env python3
"""Reference model of the finance time-value solves; writes tvm_vectors.txt.

Every step goes through the models of the value layer beside the tests of the
numbers: the real operations and exact fractions of gen_real_vectors.py and
the function routines (common logarithm, log10(1 + x), 10^x, 10^x - 1, x^y) of
gen_function_vectors.py, each result rounded and packed as the value layer
packs it. Every result is checked against an independent computation at 40
digits (closed forms, and bisection for the rate) to 10 significant digits.

Lines (values as number texts, results as cell bytes 0-8 in hexadecimal or
E<code> for an error value):

  cmpd CMD B N I PV PMT FV PY CY -> RESULT:STEPS
      CMD 21 n, 22 I%, 23 PV, 24 PMT, 25 FV; B 1 payments at the beginning,
      0 at the end of a period; STEPS the Newton steps of a rate solve (0 else)
and, in finance_image.txt,

  image -> HEX        the 252 bytes of a new "fina_mem"
"""
import decimal
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "numbers"))
import gen_real_vectors as R  # noqa: E402
import gen_function_vectors as FN  # noqa: E402
import gen_vectors as CORE  # noqa: E402

MA = 3

# ---------------------------------------------------------------- cells


def cell(text):
    return R.text_to_value(text.encode())


ZERO = R.zero_cell()
ONE = R.num(1)
TWO = R.num(2)
HUNDRED = R.num(100)
CENT = cell("0.01")
REL_LIMIT = cell("1E-9")
MINUS_ONE = R.num(-1)


def err(code=MA):
    return R.err_cell(code)


def code(c):
    return c[1] if R.is_error(c) else 0


def neg_(c):
    """A cell whose sign code is 5 or 6."""
    return not R.is_error(c) and (c[0] >> 4) in (5, 6)


def zero_(c):
    return c[0] == 0 and c[1] == 0


def differ(a, b):
    return neg_(a) != neg_(b)


def add(a, b): return R.real_arith("RealAdd", a, b)
def sub(a, b): return R.real_arith("RealSubtract", a, b)
def mul(a, b): return R.real_arith("RealMultiply", a, b)
def div(a, b): return R.real_arith("RealDivide", a, b)
def negate(a): return R.real_negate(a)
def absolute(a): return R.real_abs(a)


# The function routines work on 12-byte working forms: a cell is unpacked as
# the value layer unpacks it, the routine's wrapper runs, the form is packed.
def unp_of(cellbytes):
    w = R.unpack_plain(R.fraction_to_decimal(cellbytes))
    nib = []
    for b in w[:10]:
        nib += [b >> 4, b & 0x0F]
    digits = int("".join(str(d) for d in nib[1:16]))
    guard = int("".join(str(d) for d in nib[16:20]))
    word = w[10] | w[11] << 8
    return CORE.Unp(nib[0], digits, guard, int("%04X" % word))


def function(name, a, b=None):
    if R.is_error(a):
        return a
    if b is not None and R.is_error(b):
        return b
    if R.is_error(R.fraction_to_decimal(a)) or (b is not None and R.is_error(R.fraction_to_decimal(b))):
        return err()
    r, _ = FN.kernel(name, unp_of(a), None if b is None else unp_of(b))
    return R.pack(r.to_bytes())


def log10(a): return function("log", a)
def log1p(a): return function("log1p", a)
def pow10(a): return function("pow10", a)
def pow10m1(a): return function("pow10m1", a)


def power(x, y):
    """RealPower for the bases the solves give it (never a negative base with
    a non-integer exponent: those are refused before)."""
    if R.is_error(x):
        return x
    if R.is_error(y):
        return y
    if R.RealIsGreaterEqual(x, ZERO) == 0 and R.is_integer_value(y) == 0:
        raise ValueError("negative base with a non-integer exponent")
    if R.is_fraction(x) and (R.is_fraction(y) or R.is_integer_value(y) == 1):
        raise ValueError("exact fraction power")
    if R.is_integer_value(y) == 1:
        if R.RealIsEqual(y, TWO) == 1:
            return mul(x, x)
        if R.RealIsEqual(y, MINUS_ONE) == 1:
            return R.real_binary(3, ONE, x)
    return function("pow", x, y)


def growth(i, x):
    """(1 + i)^x through logarithms."""
    return pow10(mul(x, log1p(i)))


def growth_minus_one(i, x):
    return pow10m1(mul(x, log1p(i)))


def sum_terms(slots):
    t = ZERO
    for s in slots:
        t = add(t, s)
    return t


# ---------------------------------------------------------------- the work record

POSITIVE, NEGATIVE = 0x10, 0x50


class Work:
    pass


def build(values, caller=20):
    n, rate, pv, pmt, fv, py, cy = [R.fraction_to_decimal(v) for v in values]
    w = Work()
    w.n, w.pv, w.pmt, w.fv = n, pv, pmt, fv
    w.i = mul(rate, CENT)
    w.iterations = 0
    if R.RealIsEqual(py, ONE) == 1 and R.RealIsEqual(cy, ONE) == 1:
        return w
    if caller not in (20, 40):
        return w
    w.ratio = div(cy, py)
    r = div(rate, mul(cy, HUNDRED))
    if R.is_error(r) or R.RealIsLessEqual(r, MINUS_ONE) == 1:
        w.i = err()  # a rate of -100 % or less per compounding period
        return w
    # (1 + r)^ratio - 1 without forming 1 + r
    w.i = r if R.RealIsEqual(w.ratio, ONE) == 1 else growth_minus_one(r, w.ratio)
    return w


ROUNDING_UNIT = cell("5E-16")
SUM_LIMIT = cell("4E-11")
FOUR = R.num(4)
HALF = cell("0.5")
FIVE = R.num(5)
SIX = R.num(6)


def term_error_bound(w):
    """Relative error bound of each term: (5 |y| + 6) roundings, y = (|n| + 1) log10(1 + i)."""
    y = absolute(mul(add(absolute(w.n), ONE), log1p(w.i)))
    return mul(add(mul(y, FIVE), SIX), ROUNDING_UNIT)


def sum_known(s, terms_, eps):
    """The sum of terms each known to eps is known to ten digits."""
    if R.is_error(s):
        return True
    size = ZERO
    for t in terms_:
        size = add(size, absolute(t))
    error = mul(size, eps)
    allowed = mul(absolute(s), SUM_LIMIT)
    return not R.is_error(error) and not R.is_error(allowed) and R.RealIsLessEqual(error, allowed) == 1


def annuity(w, form, b):
    """(1 - (1+i)^(B-n)) / i or ((1+i)^(n+B) - 1) / i."""
    bc = ONE if b else ZERO
    t = sub(bc, w.n) if form == POSITIVE else add(w.n, bc)
    t = growth_minus_one(w.i, t)
    if form == POSITIVE:
        t = negate(t)
    return div(t, w.i)


def terms(w, form, b):
    if form == POSITIVE:
        pv = w.pv
        fv = mul(w.fv, growth(w.i, negate(w.n)))
        bg = w.pmt if b else ZERO
    else:
        pv = mul(w.pv, growth(w.i, w.n))
        fv = w.fv
        bg = negate(w.pmt) if b else ZERO
    return pv, mul(w.pmt, annuity(w, form, b)), bg, fv


def solve_n(w, form, b):
    if w.form == 0:
        return div(negate(add(w.pv, w.fv)), w.pmt)
    den = log1p(w.i)
    ratio_error = mul(TWO, ROUNDING_UNIT)
    if zero_(w.pmt):
        num = log10(div(negate(w.fv), w.pv))
    else:
        p = mul(w.pmt, add(ONE, w.i)) if b else w.pmt
        fvt = mul(w.fv, w.i)
        pvt = mul(w.pv, w.i)
        top = sub(p, fvt)
        bottom = add(p, pvt)
        ratio = div(top, bottom)
        sum_error = mul(FOUR, ROUNDING_UNIT)
        money = add(w.fv, w.pv)
        x = div(negate(mul(money, w.i)), bottom)
        if zero_(money):
            return ZERO  # FV = -PV to every digit: the ratio is 1
        if not R.is_error(x) and R.RealIsLess(absolute(x), HALF) == 1:
            num = log1p(x)
            x_error = mul(div(add(absolute(w.fv), absolute(w.pv)), absolute(money)), sum_error)
            x_error = add(x_error, mul(div(add(absolute(p), absolute(pvt)), absolute(bottom)), sum_error))
            ratio_error = mul(mul(TWO, absolute(x)), add(x_error, sum_error))
        else:
            num = log10(ratio)
            ratio_error = add(ratio_error, mul(div(add(absolute(p), absolute(fvt)), absolute(top)), sum_error))
            ratio_error = add(ratio_error, mul(div(add(absolute(p), absolute(pvt)), absolute(bottom)), sum_error))
    if not R.is_error(num) and not sum_known(num, [ONE], ratio_error):
        return err()
    return div(num, den)


def solve_pv(w, form, b):
    if w.form == 0:
        return negate(add(mul(w.pmt, w.n), w.fv))
    _, pm, bg, fv = terms(w, form, b)
    f1 = ONE if form == POSITIVE else growth(w.i, w.n)
    s = sum_terms([ZERO, ZERO, pm, bg, fv, ZERO])
    if not sum_known(s, [pm, bg, fv], term_error_bound(w)):
        return err()
    return div(negate(s), f1)


def solve_pmt(w, form, b):
    if w.form == 0:
        return div(negate(add(w.pv, w.fv)), w.n)
    pv, _, _, fv = terms(w, form, b)
    a = annuity(w, form, b)
    plain = a
    if b:
        a = add(a, ONE) if form == POSITIVE else sub(a, ONE)
    eps = term_error_bound(w)
    s = sum_terms([ZERO, pv, ZERO, ZERO, fv, ZERO])
    if not sum_known(s, [pv, fv], eps) or not sum_known(a, [plain, ONE], eps):
        return err()
    return div(negate(s), a)


def solve_fv(w, form, b):
    if w.form == 0:
        return negate(add(mul(w.pmt, w.n), w.pv))
    pv, pm, bg, _ = terms(w, form, b)
    f2 = growth(w.i, negate(w.n)) if form == POSITIVE else ONE
    s = sum_terms([ZERO, pv, pm, bg, ZERO, ZERO])
    if not sum_known(s, [pv, pm, bg], term_error_bound(w)):
        return err()
    return div(negate(s), f2)


def sign_class(w):
    if zero_(w.i):
        return 0
    return POSITIVE if neg_(w.n) == neg_(w.i) else NEGATIVE


def guard_catches(rate):
    d = R.fraction_to_decimal(rate)
    if R.is_error(d) or (d[0] >> 4) != 6:
        return False
    e = (d[0] & 0x0F) * 10 + (d[1] >> 4)
    return e % 10 in (2, 3, 6, 7)


# ---------------------------------------------------------------- the rate


def bgn_check(w):
    if zero_(w.pv):
        return True
    s = add(w.pv, w.pmt)
    if zero_(w.fv):
        return not zero_(s) and differ(s, w.pmt)
    if zero_(s):
        return not differ(w.pv, w.fv)
    return differ(s, w.fv)


def end_check(w):
    s = add(w.fv, w.pmt)
    if zero_(w.pv):
        return not zero_(s) and differ(s, w.pmt)
    if zero_(s):
        return not zero_(w.fv) and not differ(w.fv, w.pv)
    return differ(s, w.pv)


def rate_sign_class(w, t, b):
    """(passed, class)"""
    if b:
        ok = bgn_check(w)
        v_is_pv = zero_(w.fv)
    else:
        ok = end_check(w)
        v_is_pv = not zero_(w.pv)
    v = w.pv if v_is_pv else w.fv
    if v_is_pv:
        form = NEGATIVE if not differ(v, t) else POSITIVE
    else:
        form = NEGATIVE if differ(v, t) else POSITIVE
    return ok, form


def derivative(w, form, b):
    i, n, pmt = w.i, w.n, w.pmt
    inv = div(ONE, i)
    sq = div(pmt, mul(i, i))
    if form == POSITIVE:
        dpv = ZERO
        if b:
            dpm = mul(div(mul(pmt, growth(i, negate(n))), i), add(inv, n))
        else:
            dpm = mul(div(mul(pmt, growth(i, negate(add(n, ONE)))), i), add(add(inv, ONE), n))
        dpm = add(dpm, div(negate(pmt), mul(i, i)))
        dfv = mul(mul(negate(w.fv), n), growth(i, sub(negate(n), ONE)))
    else:
        dpv = mul(mul(w.pv, n), growth(i, sub(n, ONE)))
        if b:
            dpm = mul(div(mul(pmt, growth(i, n)), i), sub(n, inv))
        else:
            dpm = mul(div(mul(pmt, growth(i, sub(n, ONE))), i), sub(sub(n, inv), ONE))
        dpm = add(dpm, sq)
        dfv = ZERO
    return sum_terms([ZERO, dpv, dpm, ZERO, dfv, ZERO])


def residual(w, form, b):
    return sum_terms([ZERO] + list(terms(w, form, b)) + [ZERO])


def newton_step(w):
    """(status, result): 0 converged, 1 continue, 3 failed."""
    if R.is_error(w.f) or R.is_error(w.fd) or zero_(w.fd):
        return 3, err()
    af = absolute(w.f)
    if R.RealIsLess(af, w.best) == 1:
        w.best, w.best_rate = af, w.i
    if zero_(w.f):
        rate = w.i
    else:
        new = sub(w.i, div(w.f, w.fd))
        if R.is_error(new):
            return 3, err()
        rel = div(sub(w.i, new), new)
        if R.is_error(rel):
            return 3, err()
        if R.RealIsGreater(absolute(rel), REL_LIMIT) == 1:
            w.i = new
            w.iterations += 1
            if w.iterations > 255:
                w.i = w.best_rate
                return 3, err()
            return 1, None
        rate = new
    if R.RealIsLessEqual(rate, MINUS_ONE) == 1:
        return 3, err()
    return 0, mul(rate, HUNDRED)


def solve_rate(values, b):
    w = build(values)
    py, cy = [R.fraction_to_decimal(v) for v in values[5:7]]
    n, pv, pmt, fv = w.n, w.pv, w.pmt, w.fv
    positive = [not neg_(v) and not zero_(v) and not R.is_error(v) for v in (pv, pmt, fv)]
    negative = [neg_(v) for v in (pv, pmt, fv)]
    if neg_(n) or not any(positive) or not any(negative):
        return err(), 0
    t = add(add(mul(n, pmt), pv), fv)
    form = 0
    if not zero_(t):
        ok, form = rate_sign_class(w, t, b)
        if not ok:
            return err(), 0
    if zero_(pv):
        if zero_(n) or (not b and R.RealIsEqual(n, ONE) == 1):
            return err(), 0
    elif not (not zero_(fv) and differ(pv, fv)) and zero_(n):
        return err(), 0
    if zero_(t):
        return ZERO, 0
    if form == NEGATIVE and zero_(mul(n, pmt)):
        r = sub(power(div(negate(fv), pv), div(ONE, n)), ONE)
        if R.is_error(r) or R.RealIsLessEqual(r, MINUS_ONE) == 1:
            return err(), 0
        per_period = mul(r, HUNDRED)
    else:
        w.i = ZERO
        w.f = t
        s = sub(n, ONE) if (form == POSITIVE) == bool(b) else add(n, ONE)
        s = mul(div(s, TWO), pmt)
        s = mul(add(s, fv if form == POSITIVE else pv), n)
        w.fd = negate(s) if form == POSITIVE else s
        w.best, w.best_rate = absolute(t), ZERO
        while True:
            status, result = newton_step(w)
            if status == 3:
                return err(), w.iterations
            if status == 0:
                per_period = result
                break
            w.f = residual(w, form, b)
            w.fd = derivative(w, form, b)
    r = div(R.real_clean_noise(per_period), HUNDRED)
    return mul(mul(growth_minus_one(r, div(py, cy)), cy), HUNDRED), w.iterations


def compound(command, b, values):
    """The compound-interest solve of a command 21-25: (result, steps)."""
    if command != 22 and guard_catches(values[1]):
        return err(), 0
    if command == 22:
        return solve_rate(values, b)
    w = build(values)
    if R.is_error(w.i):
        return err(), 0
    w.form = sign_class(w)
    solver = {21: solve_n, 23: solve_pv, 24: solve_pmt, 25: solve_fv}[command]
    return solver(w, w.form, b), 0


# ---------------------------------------------------------------- the independent check

decimal.getcontext().prec = 40
D = decimal.Decimal


def true_rate_per_period(py, cy, rate):
    if py == 1 and cy == 1:
        return rate / 100
    base = 1 + rate / (100 * cy)
    if base <= 0:
        return None
    return D(base).ln().__mul__(D(cy) / D(py)).exp() - 1


def true_residual(n, i, pv, pmt, fv, b):
    if i == 0:
        return pv + pmt * n + fv
    g = ((1 + i).ln() * n).exp()
    return pv * g + pmt * (1 + i * b) * (g - 1) / i + fv


def true_value(command, b, vals):
    n, rate, pv, pmt, fv, py, cy = vals
    if command == 22:
        # bisection on the rate per period over (-1, 10), from the sign change
        lo, hi = D("-0.999999"), D(10)
        flo = true_residual(n, lo, pv, pmt, fv, b)
        fhi = true_residual(n, hi, pv, pmt, fv, b)
        if flo * fhi > 0:
            return None
        for _ in range(200):
            mid = (lo + hi) / 2
            fm = true_residual(n, mid, pv, pmt, fv, b)
            if (fm < 0) == (flo < 0):
                lo, flo = mid, fm
            else:
                hi = mid
        i = (lo + hi) / 2
        return ((1 + i).ln() * (D(py) / D(cy))).exp().__sub__(1) * cy * 100
    i = true_rate_per_period(py, cy, rate)
    if i == 0:
        g, a = D(1), n
    else:
        g = ((1 + i).ln() * n).exp()
        a = (1 + i * b) * (g - 1) / i
    if command == 21:
        if i == 0:
            return -(pv + fv) / pmt
        p = pmt * (1 + i * b)
        return ((p - fv * i) / (p + pv * i)).ln() / (1 + i).ln()
    if command == 23:
        return -(pmt * a + fv) / g
    if command == 24:
        return -(pv * g + fv) / a
    return -(pv * g + pmt * a)


def value_of(c):
    return D(str(R.real_value(c)).split("/")[0]) / D(str(R.real_value(c)).split("/")[1]) \
        if "/" in str(R.real_value(c)) else D(str(R.real_value(c)))


def check(command, b, texts, result):
    if R.is_error(result):
        return
    vals = [D(t) for t in texts]
    want = true_value(command, b, vals)
    got = value_of(result)
    if want is None:
        raise SystemExit("no independent value for %s %s %s" % (command, b, texts))
    # ten significant digits of the value itself: a solved value that cancels
    # to near 0 has its own ten digits right or is an error
    # (a rate of exactly 0 is found by bisection only to its last steps)
    ok = abs(got - want) <= abs(want) * D("5E-11") or (command == 22 and got == 0 and abs(want) < D("1E-15"))
    if not ok:
        raise SystemExit("cmpd %d %d %s: model %s, independent %s" % (command, b, texts, got, want))


# ---------------------------------------------------------------- cases

CASES = [
    # n, I%, PV, PMT, FV, P/Y, C/Y
    ("12", "0", "1000", "-100", "0", "1", "1"),
    ("12", "2.92285408", "1000", "-100", "0", "1", "1"),
    ("12", "0", "1000", "-100", "0", "12", "12"),
    ("12", "35.0742489", "1000", "-100", "0", "12", "12"),
    ("1", "0", "100", "0", "-200", "1", "1"),
    ("2", "0", "100", "0", "-50", "1", "1"),
    ("360", "6", "100000", "-600", "0", "12", "12"),
    ("360", "6", "100000", "-599.550525", "0", "12", "12"),
    ("60", "4.5", "-20000", "0", "25000", "12", "4"),
    ("10", "5", "-1000", "-100", "3000", "1", "1"),
    ("10", "5", "-1000", "-100", "3000", "4", "12"),
    ("48", "7.25", "25000", "-600", "-2000", "12", "2"),
    ("5", "-20", "1000", "-50", "-100", "1", "1"),
    ("36", "12", "0", "-100", "4500", "12", "12"),
    ("0.5", "3", "1000", "0", "-1015", "1", "1"),
    ("24", "9.5", "-15000", "700", "0", "12", "365"),
    ("120", "0.01", "-5000", "40", "100", "12", "12"),
    ("8", "150", "1000", "-900", "0", "1", "1"),
]

EDGES = [
    # commands, B, values: the guard, infeasible rates, the zero residual, division by zero, the mends
    ((21, 23, 24, 25), (0, 1), ("12", "-150", "1000", "-100", "0", "1", "1")),
    ((21, 23, 24, 25), (0, 1), ("12", "-5000", "1000", "-100", "0", "1", "1")),
    ((21, 23, 24, 25), (0, 1), ("12", "-99", "1000", "-100", "0", "1", "1")),
    ((21, 23, 24, 25), (0, 1), ("12", "-100", "1000", "-100", "0", "1", "1")),
    ((21, 23, 24, 25), (0, 1), ("12", "-50000", "1000", "-100", "0", "1", "2")),
    ((21, 23, 24, 25), (0, 1), ("12", "-200", "1000", "-100", "0", "1", "2")),
    ((21,), (0, 1), ("12", "0", "1000", "0", "-2000", "1", "1")),
    ((21,), (0, 1), ("12", "5", "1000", "0", "2000", "1", "1")),
    ((21, 23, 24, 25), (0, 1), ("12", "-10000", "1000", "-100", "0", "1", "1")),
    ((22,), (0, 1), ("12", "0", "100", "50", "20", "1", "1")),
    ((22,), (0, 1), ("12", "0", "-100", "-50", "-20", "1", "1")),
    ((22,), (0, 1), ("-12", "0", "1000", "-100", "0", "1", "1")),
    ((22,), (0, 1), ("10", "0", "1000", "-100", "0", "1", "1")),
    ((22,), (0, 1), ("0", "0", "-5", "-5", "6", "1", "1")),
    ((22,), (0, 1), ("0", "0", "100", "-5", "0", "1", "1")),
    ((22,), (0, 1), ("1", "0", "0", "-100", "110", "1", "1")),
    ((22,), (0, 1), ("3", "0", "0", "-100", "330", "1", "1")),
    ((22,), (0, 1), ("12", "0", "100", "-1", "0", "1", "1")),
    ((22,), (0, 1), ("12", "0", "1000", "-100", "0", "1", "1")),
    ((22,), (0, 1), ("12", "-150", "1000", "-100", "0", "1", "1")),
]


def hexcell(c):
    return "E%d" % c[1] if R.is_error(c) else c[:9].hex().upper()


def image():
    b = bytearray(252)

    def put(field, text):
        b[field * 12:field * 12 + 12] = cell(text)[:12].ljust(12, b"\0")
    put(5, "12")
    put(6, "12")
    put(12, "1")
    put(13, "1")
    put(14, "12")
    for off, v in ((228, 1), (230, 1), (232, 1997), (234, 1), (236, 1), (238, 1997), (240, 1), (248, 101),
                   (250, 1)):
        b[off] = v & 0xFF
        b[off + 1] = v >> 8
    return bytes(b)


def main():
    out = ["# finance time-value solves: generated by gen_tvm_vectors.py, do not edit"]
    for values in CASES:
        for b in (0, 1):
            for command in (21, 22, 23, 24, 25):
                result, steps = compound(command, b, [cell(t) for t in values])
                check(command, b, values, result)
                out.append("cmpd %d %d %s -> %s:%d" % (command, b, " ".join(values), hexcell(result), steps))
    for commands, modes, values in EDGES:
        for b in modes:
            for command in commands:
                result, steps = compound(command, b, [cell(t) for t in values])
                check(command, b, values, result)
                out.append("cmpd %d %d %s -> %s:%d" % (command, b, " ".join(values), hexcell(result), steps))
    with open(os.path.join(HERE, "tvm_vectors.txt"), "w") as f:
        f.write("\n".join(out) + "\n")
    with open(os.path.join(HERE, "finance_image.txt"), "w") as f:
        f.write("# a new fina_mem: generated by gen_tvm_vectors.py, do not edit\nimage -> %s\n" % image().hex().upper())


if __name__ == "__main__":
    main()
