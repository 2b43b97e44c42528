#!/usr/bin/env python3
"""Reference model of the numerical methods that re-evaluate an expression,
and generator of method_vectors.txt.

It stands on the landed models of the numbers (gen_real_vectors.py for the
real operations on cells with their rounding, gen_complex_vectors.py for the
functions) and calls no C++ code. Every step of a method is one of those
operations, rounded as the value layer rounds it:

  Seq(        count, x = step * i + start with noise cleaning, one element per x
  Solve(      Newton with a central-difference derivative, recovery by
              bisection toward the previous point, damping, the rounded-root
              tries and the further starting points
  Ran#        the minimal standard generator in decimal steps, the seed rules,
              the setup bytes 50-58 and 60 and the digit-wise mixing of a host count
  FMin/FMax(  the grid pass and the refinement passes
  d/dx(       Richardson extrapolation of central differences
  d2/dx2(     the seven-point second difference with the epsilon algorithm
  integral    the adaptive 15-point Gauss-Kronrod rule over a tree of pieces
  Sigma(      the integer-range summation

An expression is its token text (what the replay hands to the evaluator) and
a Python function of the variable's cell over the same operations the
evaluator applies: + is the cleaning addition, - the cleaning subtraction,
* the multiplication, sin the real sine in radians, each result cleaned of
its rounding noise as the evaluator cleans every operator's result.

The Gauss-Kronrod table is recomputed at high precision (Legendre P7, the
Stieltjes polynomial E8 of the Kronrod extension, weights from the exactness
conditions) and checked against the committed 15-digit constants.

Lines (cells in hexadecimal; an error value as E<code>):

    seq TEXT VAR START END STEP -> RC RESULT EVALS
    solve TEXT MODE UPPER LOWER X0 -> RC RESULT LEFT RIGHT EVALS
    fmin TEXT MAX A B N -> RC X Y EVALS
    deriv TEXT X TOL -> RC RESULT EVALS          deriv2 (same)
    integ TEXT A B TOL -> RC RESULT EVALS
    sum TEXT VAR START END STEP -> RC RESULT EVALS
    ran CALLS COUNTS -> VALUES                   CALLS digits or n, comma-separated;
                                                 COUNTS the host counts read, or -

RESULT of seq is L<cells> (the list's real cells one after another).

Run:  python3 gen_method_vectors.py > method_vectors.txt
"""

import contextlib
import io
import os
import sys
from decimal import Decimal, getcontext
from fractions import Fraction as F

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
with contextlib.redirect_stdout(io.StringIO()):
    import gen_real_vectors as rv  # noqa: E402
    import gen_complex_vectors as cv  # noqa: E402

MA, BREAK, SYNTAX, MEMORY, ARG, DIM, NONREAL, CANT_SOLVE, TIMEOUT, CPLX_LIST = 3, 1, 2, 4, 8, 9, 17, 27, 29, 25
ZERO = rv.zero_cell()


def num(v):
    return rv.real_cell(F(v))


def cell(text):
    return cv.cell(text)


def err(code):
    return rv.err_cell(code)


def is_err(c):
    return rv.is_error(c)


def code_of(c):
    return c[1]


add = cv.add_clean          # ValueAdd / RealAddClean on reals
add_plain = cv.add          # ValueAddPlain / RealAdd
sub = cv.sub_clean          # ValueSubtract / RealSubtractClean
sub_plain = cv.sub          # ValueSubtractPlain / RealSubtract
mul = cv.mul
div = cv.div
clean = rv.real_clean_noise
rabs = rv.real_abs
neg = rv.real_negate
exponent = rv.real_exponent
to_decimal = rv.fraction_to_decimal


def lt(a, b): return rv.RealIsLess(a, b)
def gt(a, b): return rv.RealIsGreater(a, b)
def le(a, b): return rv.RealIsLessEqual(a, b)
def ge(a, b): return rv.RealIsGreaterEqual(a, b)
def eq(a, b): return rv.RealIsEqual(a, b)


def round_digits(a, n):
    return rv.round_digits_cell(a, n)


def sin(a):
    return cv.kfun('sin', a, 1)


def ln(a):
    return cv.kfun('ln', a)


def sqrt(a):
    return rv.real_sqrt(a)


def cell_exponent(c):
    """The signed exponent read from the cell; zero gives -100."""
    if c[1] & 0x0F == 0 and all(b == 0 for b in c[2:9]):
        return -100
    return exponent(c)


# ---------------------------------------------------------------- expressions

class Expr:
    """Token text (stand-ins as the C++ test helper writes them) and its value."""

    def __init__(self, text, fn):
        self.text = text
        self.fn = fn

    def hex(self):
        out = []
        second = False
        stand = {'+': 0x89, '-': 0x99, '*': 0xA9, '/': 0xB9, '^': 0xA8, '~': 0x87, 'e': 0x0F}
        for ch in self.text:
            c = ord(ch)
            if second:
                out.append(c)
                second = False
                continue
            second = c in (0x7F, 0xF7, 0xF9, 0xE5, 0xE6, 0xE7)
            out.append(stand.get(ch, c))
        return bytes(out).hex().upper()


class Machine:
    """The variables and the evaluation counter of one run."""

    def __init__(self):
        self.var = {}
        self.evals = 0
        self.fail_after = None

    def get(self, letter):
        return self.var.get(letter, ZERO)

    def set(self, letter, c):
        self.var[letter] = c

    def evaluate(self, fn, letter='X'):
        """One evaluation with flags 0x8104: the real part as a decimal, or an error."""
        self.evals += 1
        r = fn(self.get(letter))
        if is_err(r):
            return False, r[:2] + bytes(10)
        return True, to_decimal(r)


def const(v):
    return lambda x: num(v)


# ---------------------------------------------------------------- Seq(

def seq(m, e, var, start, end, step):
    if not (rv.is_error(start) or rv.is_error(end) or rv.is_error(step)):
        d = cmp_dir(start, end, step)
        if d is not None:
            return 0, err(d)
    else:
        return 0, err(MA)
    count = to_decimal(add(div(sub_plain(end, start), step), num(1)))
    if is_err(count):
        return 0, count
    if gt(count, num(999)) == 1:
        return 0, err(DIM)
    n = rv.value_to_int(count, 16)
    if n <= 0:
        return 0, err(ARG)
    out = []
    for i in range(n):
        x = clean(mul(step, num(i)))
        x = clean(add(x, start))
        if is_err(x):
            return 0, x
        m.set(var, x)
        ok, v = m.evaluate(e.fn, var)
        if not ok:
            return 0, v
        v = clean(v)
        if is_err(v):
            return 0, v
        out.append(v)
    return 1, out


def cmp_dir(start, end, step):
    """CheckStepDirection: None when the three agree, else the error number."""
    c = lt(start, end)
    g = gt(start, end)
    if c == -1 or g == -1:
        return ARG
    zero = eq(step, ZERO) == 1
    if c == 1:
        return None if gt(step, ZERO) == 1 else MA
    if g == 1:
        return None if lt(step, ZERO) == 1 else MA
    return MA if zero else None


# ---------------------------------------------------------------- Solve(

BIG = cell('9.99999999999999E99')
NBIG = neg(BIG)
NINE_E99 = cell('9E99')
DAMP = cell('0.666666666666666')
STARTS = [None, ZERO, cell('1E-5'), cell('-1E-5'), cell('1E-50'), cell('-1E-50'), cell('1E7'), cell('-1E7')]


class SolveFail(Exception):
    def __init__(self, kind, value=None):
        super().__init__(kind)
        self.kind = kind
        self.value = value


class Solver:
    def __init__(self, m, left, right, upper, lower):
        self.m, self.left, self.right = m, left, right
        self.upper, self.lower = upper, lower
        self.L = self.R = ZERO

    def sides(self, x):
        """Both sides at x: True, or False with L or R holding the error."""
        if is_err(x):
            self.L = err(MA)
            return False
        self.m.set('X', clean(x))
        ok, v = self.m.evaluate(self.left.fn)
        self.L, self.R = v, ZERO
        if not ok:
            return False
        if self.right is None:
            return True
        ok, v = self.m.evaluate(self.right.fn)
        self.R = v
        return ok

    def f(self):
        return sub(self.L, self.R)

    def derivative(self, X):
        if eq(X, ZERO) == 1:
            h = cell('1E-7')
        elif lt(rabs(X), cell('1E-93')) == 1:
            h = cell('1E-93')
        else:
            h = mul(cell('1E-7'), rabs(X))
        if not self.sides(add(X, h)):
            return None
        fp = self.f()
        if not self.sides(sub(X, h)):
            return None
        fm = self.f()
        d = div(sub(fp, fm), mul(num(2), h))
        return None if is_err(d) else d

    def snap(self, X):
        if lt(rabs(X), cell('1E-13')) == 1:
            if self.sides(ZERO) and eq(self.L, self.R) == 1:
                return 0
        return 1

    def rounded(self, X):
        for n in (6, 11):
            c = round_digits(X, n)
            if is_err(c):
                return 1, None
            if not self.sides(c):
                return 2, None
            if eq(self.L, self.R) == 1:
                return 0, c
        return 1, None


def solve(m, text, mode, upper, lower):
    """Returns (rc, result, left, right)."""
    left, right = text
    x = m.get('X')
    if gt(lower, upper) == 1:
        return 0, err(MA), ZERO, ZERO
    saved = x
    s = Solver(m, left, right, upper, lower)
    try:
        return solve_run(m, s, x)
    except SolveFail as f:
        if f.kind in ('cant', 'syntax'):
            m.set('X', saved)
            return 0, err(CANT_SOLVE if f.kind == 'cant' else SYNTAX), ZERO, ZERO
        return 0, f.value, ZERO, ZERO


def solve_run(m, s, x):
    tries = 0
    damping = 0
    while True:
        out = solve_start(m, s, x, damping)
        kind, payload, damping = out
        if kind == 'done':
            return payload
        while True:
            tries += 1
            if tries == 11:
                raise SolveFail('cant')
            if tries <= 7:
                x = STARTS[tries]
                break
            p = s.upper if tries == 8 else s.lower if tries == 9 else add(div(s.upper, num(2)), div(s.lower, num(2)))
            if lt(rabs(p), NINE_E99) == 1:
                x = p
                break


def accept(m, s, X, unconfirmed=False):
    """Acceptance from the bounds check on: ('next', ...) or ('done', ...)."""
    if gt(X, s.upper) == 1 or lt(X, s.lower) == 1:
        return None
    if not s.sides(X):
        raise SolveFail('cant')
    m.set('X', X)
    return (0 if unconfirmed else 1), X, s.L, s.R


def converged(m, s, X):
    if s.snap(X) == 0:
        X = ZERO
    else:
        r, c = s.rounded(X)
        if r == 2:
            raise SolveFail('cant')
        if r == 0:
            X = c
    return accept(m, s, X)


def end_processing(m, s, X):
    if s.snap(X) == 0:
        return accept(m, s, ZERO)
    r, c = s.rounded(X)
    if r == 2:
        raise SolveFail('cant')
    if r == 0:
        return accept(m, s, c)
    return accept(m, s, X, unconfirmed=True)


def solve_start(m, s, x, damping):
    """One start: ('next', None, damping) or ('done', outcome, damping)."""
    recoveries = 0
    Xp = ZERO
    X = x
    steps = 0
    inner = 0

    def finish(r):
        return ('next', None, damping) if r is None else ('done', r, damping)

    state = 'first'
    while True:
        if state == 'first':
            state = 'check' if s.sides(X) else 'recover'
            continue
        if state == 'recover':
            if recoveries >= 9:
                return ('next', None, damping)
            inner = 0
            state = 'recover2'
            continue
        if state == 'recover2':
            for side in (s.L, s.R):
                if is_err(side) and code_of(side) not in (MA, NONREAL):
                    m_value = side
                    return ('done', (0, m_value, ZERO, ZERO), damping)
            inner = (inner + 1) & 0xFF
            if inner == 9:
                return ('next', None, damping)
            X = mid_rounded(X, Xp)
            if s.sides(X):
                recoveries += 1
                state = 'check'
            continue
        if state == 'check':
            fX = s.f()
            if eq(fX, ZERO) == 1:
                return finish(converged(m, s, X))
            state = 'newton'
            continue
        if state == 'newton':
            f0 = fX
            X0 = X
            scale = cell('1E-15') if eq(X, ZERO) == 1 else X
            d = s.derivative(X)
            if d is None or eq(d, ZERO) == 1:
                state = 'recover'
                continue
            prev_d = d
            Xp = X
            X = sub(X, div(fX, d))
            if not s.sides(X):
                state = 'recover'
                continue
            fX = s.f()
            if eq(fX, ZERO) == 1:
                return finish(converged(m, s, X))
            if lt(div(rabs(sub(X, X0)), rabs(scale)), cell('1E-13')) == 1:
                return finish(converged(m, s, X))
            if ge(rabs(fX), rabs(f0)) == 1:
                # damping
                d2 = s.derivative(X)
                if d2 is None:
                    state = 'recover'
                    continue
                if (lt(prev_d, ZERO) == 1 and gt(d2, ZERO) == 1) or (gt(prev_d, ZERO) == 1 and lt(d2, ZERO) == 1):
                    return ('next', None, damping)
                if damping >= 50:
                    return finish(end_processing(m, s, X))
                inner = 0
                failed = False
                while True:
                    inner += 1
                    if inner == 30:
                        return ('next', None, damping)
                    X = add(X, mul(sub(Xp, X), DAMP))
                    if not s.sides(X):
                        failed = True
                        break
                    if lt(rabs(s.f()), rabs(f0)) == 1:
                        damping += 1
                        break
                state = 'recover2' if failed else 'check'
                continue
            steps += 1
            if steps == 40:
                if recoveries > 0:
                    return ('next', None, damping)
                return finish(end_processing(m, s, X))
            state = 'check'
            continue


def mid_rounded(X, Xp):
    """min(X, Xp) + |(L - M) / 2| rounded to 3 significant digits."""
    lo = X if lt(X, Xp) == 1 else Xp
    if gt(rabs(X), rabs(Xp)) == 1:
        L, M = X, Xp
    else:
        L, M = Xp, X
    mid = add(lo, rabs(div(sub(L, M), num(2))))
    return round_digits(mid, 4)


# ---------------------------------------------------------------- Ran#

Q, A_MUL, R_REM, MOD, MIX = 127773, 16807, 2836, 2147483647, 123459876


def xor_int(c, k):
    v = rv.real_value(c)
    return num(int(v) ^ k)


def random_generate(seed, state):
    """(ok, result); the state becomes the result."""
    if seed == 0:
        return True, ZERO
    if eq(state, num(-1)) == 1:
        v = num(seed ^ MIX)
        if seed == 9:
            v = num(113459885)
        elif seed == 6:
            v = num(122459874)
    elif rv.is_integer_value(state) == 1:
        v = xor_int(state, MIX)
    else:
        v = mul(num(MOD), state)
    c = lt(v, ZERO)
    if c == -1:
        return False, err(MA)
    if c == 1:
        return False, err(ARG)
    k = rv.RealInt(div(v, num(Q)))
    v = sub_plain(mul(num(A_MUL), sub_plain(v, mul(k, num(Q)))), mul(num(R_REM), k))
    c = lt(v, ZERO)
    if c == -1:
        return False, err(MA)
    if c == 1:
        v = add_plain(v, num(MOD))
    return True, mul(div(num(1), num(MOD)), v)


def bcd_byte_sum(a, b):
    lo = (a & 0x0F) + (b & 0x0F)
    if 10 <= lo <= 15:
        lo += 6
    carry = lo >> 4
    lo &= 0x0F
    hi = (a >> 4) + (b >> 4) + carry
    if hi >= 10:
        hi -= 10
    return (hi << 4) | lo


class RandomState:
    def __init__(self):
        self.setup = [0] * 100

    def command(self, digit, counts):
        if digit == '0':
            self.setup[60] = ord('0')
            return ZERO
        if digit is not None:
            n = int(digit)
            if self.setup[60] != ord(digit):
                self.setup[60] = ord(digit)
                ok, v = random_generate(n, num(-1))
                if ok:
                    ok, v = random_generate(n, v)
            else:
                state = bytes(self.setup[50:58]) + bytes(4)
                ok, v = random_generate(n, state)
            for i in range(8):
                self.setup[50 + i] = v[i]
            return cut10(v)
        n = counts.pop(0) & 0xFFFF
        if n == 0:
            n = counts.pop(0) & 0xFFFF
        nc = num(n)
        c1, c2, c3 = nc[1], nc[2], nc[3]
        if self.setup[51] == 0:
            state = bytes([0x09, 0x90 | (c1 & 0x0F), c2, c3, c1, c2, c3, c1, c1]) + bytes(3)
        else:
            s = list(self.setup[50:59])
            s[3] = bcd_byte_sum(s[3], c3)
            s[2] = bcd_byte_sum(s[2], c2)
            low = bcd_byte_sum(s[1], c1) & 0x0F
            if low == 0:
                low = c1 & 0x0F
            s[1] = (s[1] & 0xF0) | low
            state = bytes(s) + bytes(3)
        ok, v = random_generate(n & 0x7FFF, state)
        for i in range(9):
            self.setup[50 + i] = v[i]
        self.setup[60] = ord('0')
        return cut10(v)


def cut10(v):
    if is_err(v):
        return v
    return v[:6] + bytes([v[6] & 0xF0, 0, 0]) + v[9:]


# ---------------------------------------------------------------- FMin( / FMax(

def find_extremum(m, e, a, b, n, maximum):
    def better(y, best):
        return ge(y, best) if maximum else le(y, best)

    d = div(sub_plain(b, a), rv.scale_pow10(num(1), 2))
    s = rv.scale_pow10(num(1), exponent(d))
    if is_err(d) or is_err(s):
        return 0, err(MA), err(MA)
    count = rv.value_to_int(rv.real_arith('RealAdd', div(sub_plain(b, a), s), num(1)), 16)
    m.set('X', a)
    ok, ybest = m.evaluate(e.fn)
    if not ok:
        return 0, ybest, ybest
    xbest = a

    def visit(x):
        nonlocal xbest, ybest
        if gt(x, b) != 0:
            x = b
        m.set('X', x)
        ok, y = m.evaluate(e.fn)
        if not ok:
            return y
        c = better(y, ybest)
        if c == -1:
            return y
        if c == 1:
            ybest, xbest = y, x
        return None

    for i in range(count + 1):
        f = visit(add_plain(a, mul(s, num(i))))
        if f is not None:
            return 0, f, f
    for _ in range(2, n + 1):
        s = div(s, num(10))
        c = xbest
        lo = 0 if eq(c, a) == 1 else -10
        hi = 0 if eq(c, b) == 1 else 10
        for i in range(lo, hi + 1):
            f = visit(add_plain(c, mul(s, num(i))))
            if f is not None:
                return 0, f, f
    return 1, xbest, ybest


# ---------------------------------------------------------------- derivatives

class DerivFail(Exception):
    def __init__(self, value):
        super().__init__(value)
        self.value = value


def f_at(m, e, x):
    m.set('X', x)
    return m.evaluate(e.fn)


def deriv_close(a, b, tol):
    c = le(rabs(sub(a, b)), mul(rabs(a), tol))
    return c == 1


def deriv_step_check(m, e, x, h):
    ok, f0 = f_at(m, e, x)
    if not ok:
        raise DerivFail(f0)
    count = 0
    last = ZERO
    while True:
        t = add(x, h)
        if is_err(t):
            raise DerivFail(t)
        if is_err(last) and eq(t, x) == 1:
            raise DerivFail(last)
        ok, f1 = f_at(m, e, t)
        last = f1
        if ok:
            if eq(f0, ZERO) == 1 or eq(f1, ZERO) == 1:
                return h
            q = div(f1, f0)
            aq = rabs(q)
            if ge(q, ZERO) == 1 and ge(aq, cell('0.9')) == 1 and le(aq, cell('1.1')) == 1:
                return h
            count += 1
            h = div(h, num(10))
            if count == 7:
                return h
        else:
            if code_of(f1) not in (MA, NONREAL):
                raise DerivFail(f1)
            h = div(h, num(10))
            count += 1


def central_difference(m, e, x, h):
    M = -100
    retries = 0
    while True:
        xp, xm = add(x, h), sub(x, h)
        if is_err(xp):
            raise DerivFail(xp)
        if is_err(xm):
            raise DerivFail(xm)
        ok, fa = f_at(m, e, xp)
        if ok:
            ok, fb = f_at(m, e, xm)
            failure = None if ok else fb
        else:
            failure = fa
        if failure is not None:
            if code_of(failure) != MA:
                raise DerivFail(failure)
            h = div(h, num(10))
            retries += 1
            if retries == 7:
                raise DerivFail(err(MA))
            continue
        M = max(M, cell_exponent(fa), cell_exponent(fb))
        d = sub(fa, fb)
        k = min(max(M - cell_exponent(d) + 1, 0), 14)
        if 15 - k < 3:
            d = ZERO
        out = div(div(d, h), num(2))
        if is_err(out):
            raise DerivFail(out)
        return out


def initial_step(x, first):
    e = exponent(x)
    sign = -1 if lt(x, ZERO) == 1 else 1
    if first:
        if eq(x, ZERO) == 1:
            return cell('0.01'), True
        h = rv.scale_pow10(num(sign), e - 2)
        return h, True
    if eq(x, ZERO) != 1 and e >= 2:
        return rv.scale_pow10(num(sign), e - 1), True
    return cell('0.1'), False


def numeric_derivative(m, e, x, tol):
    if eq(tol, ZERO) == 1:
        tol = cell('1E-10')
    try:
        h, _ = initial_step(x, True)
        h = deriv_step_check(m, e, x, h)
        prev = [central_difference(m, e, x, h)]
        for i in range(1, 16):
            h = div(h, num(2))
            row = [central_difference(m, e, x, h)]
            p4 = num(1)
            for j in range(1, i + 1):
                p4 = mul(p4, num(4))
                row.append(add(row[j - 1], div(sub(row[j - 1], prev[j - 1]), sub(p4, num(1)))))
            r = row[i]
            if is_err(r):
                return 0, r
            if deriv_close(r, prev[i - 1], tol):
                return 1, round_digits(r, 11)
            if lt(rabs(r), cell('1E-10')) == 1:
                return 1, ZERO
            prev = row
        return 0, err(TIMEOUT)
    except DerivFail as f:
        return 0, f.value


def second_difference7(m, e, x, h):
    ok, f0 = f_at(m, e, x)
    if not ok:
        raise DerivFail(f0)
    e0 = cell_exponent(f0)
    c0 = mul(num(-490), f0)
    retries = 0
    while True:
        vals = {}
        failure = None
        for k in (3, -3, 2, -2, 1, -1):
            t = add(x, mul(num(k), h))
            if is_err(t):
                raise DerivFail(t)
            ok, v = f_at(m, e, t)
            if not ok:
                failure = v
                break
            vals[k] = v
        if failure is not None:
            if code_of(failure) not in (MA, NONREAL):
                raise DerivFail(failure)
            h = div(h, num(10))
            retries += 1
            if retries == 7:
                raise DerivFail(failure)
            continue
        e3 = min(cell_exponent(vals[3]), cell_exponent(vals[-3]))
        c3 = mul(num(2), add(vals[3], vals[-3]))
        c2 = mul(num(-27), add(vals[2], vals[-2]))
        c1 = mul(num(270), add(vals[1], vals[-1]))
        S = add(add(add(c0, c1), c2), c3)
        if eq(S, ZERO) != 1 and not is_err(S) and min(e0, e3) - cell_exponent(S) >= 13:
            S = ZERO
        out = div(S, mul(mul(num(180), h), h))
        if is_err(out):
            raise DerivFail(out)
        return out


def numeric_second_derivative(m, e, x, tol):
    if eq(tol, ZERO) == 1:
        tol = cell('1E-10')
    try:
        h, check = initial_step(x, False)
        if check:
            h = deriv_step_check(m, e, x, h)
        D = second_difference7(m, e, x, h)
        if eq(D, ZERO) == 1:
            return 1, ZERO
        P = D
        old = [D]
        n = 1
        while True:
            h = mul(h, cell('0.9'))
            D = second_difference7(m, e, x, h)
            new = [D]
            for j in range(1, n + 1):
                d = sub(new[j - 1], old[j - 1])
                v = ZERO if eq(d, ZERO) == 1 else div(num(1), d)
                new.append(v if j == 1 else add(old[j - 2], v))
            if is_err(new[n]):
                return 0, new[n]
            if n % 2 == 0:
                if deriv_close(new[n], P, tol) and deriv_close(new[n], D, cell('1E-5')):
                    return 1, round_digits(new[n], 11)
                P = new[n]
            n += 1
            if n > 20:
                return 0, err(TIMEOUT)
            old = new
    except DerivFail as f:
        return 0, f.value


# ---------------------------------------------------------------- integration

NODES = ['0.991455371120813', '0.949107912342759', '0.864864423359769', '0.741531185599394',
         '0.586087235467691', '0.405845151377397', '0.207784955007898', '0']
KRONROD = ['0.0229353220105292', '0.0630920926299786', '0.104790010322250', '0.140653259715526',
           '0.169004726639268', '0.190350578064785', '0.204432940075299', '0.209482141084728']
GAUSS = ['0.129484966168870', '0.279705391489277', '0.381830050505119', '0.417959183673469']


def check_cpp_table():
    """The integration's C++ source holds the same three tables as this model."""
    import re
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, '..', '..', '..', '..', 'calcsys', 'numbers', 'methods', 'NumericIntegration.cpp')
    with open(path, encoding='utf-8') as f:
        source = f.read()
    for name, listed in (('kKronrodNodeTexts', NODES), ('kKronrodWeightTexts', KRONROD),
                         ('kGaussWeightTexts', GAUSS)):
        body = re.search(name + r'\[[^]]*\] = \{(.*?)\};', source, re.S)
        assert body, name
        assert re.findall(r'"([^"]*)"', body.group(1)) == listed, name


def check_rule_constants():
    """Recomputes the 15-point rule at 60 digits and checks the committed table."""
    getcontext().prec = 60

    def legendre(n):
        p0, p1 = [F(1)], [F(0), F(1)]
        for k in range(1, n):
            p2 = [F(0)] + [c * (2 * k + 1) / (k + 1) for c in p1]
            for i, c in enumerate(p0):
                p2[i] -= c * k / (k + 1)
            p0, p1 = p1, p2
        return p1

    def integral(poly):
        return sum(c * 2 / (i + 1) for i, c in enumerate(poly) if i % 2 == 0)

    def mulpoly(a, b):
        r = [F(0)] * (len(a) + len(b) - 1)
        for i, x in enumerate(a):
            for j, y in enumerate(b):
                r[i + j] += x * y
        return r

    p7 = legendre(7)
    # E8 = x^8 + c6 x^6 + c4 x^4 + c2 x^2 + c0, orthogonal to P7 x^k (k odd).
    unknown = [0, 2, 4, 6]
    rows, rhs = [], []
    for k in (1, 3, 5, 7):
        base = mulpoly(p7, [F(0)] * k + [F(1)])
        rows.append([integral(mulpoly(base, [F(0)] * u + [F(1)])) for u in unknown])
        rhs.append(-integral(mulpoly(base, [F(0)] * 8 + [F(1)])))
    coef = solve_linear(rows, rhs)
    e8 = [F(0)] * 9
    e8[8] = F(1)
    for u, c in zip(unknown, coef):
        e8[u] = c

    def roots(poly):
        found = []
        steps = 20000
        prev_x, prev_v = Decimal(0), peval(poly, Decimal(0))
        for i in range(1, steps + 1):
            x = Decimal(i) / steps
            v = peval(poly, x)
            if v == 0 or (v > 0) != (prev_v > 0):
                found.append(bisect(poly, prev_x, x))
            prev_x, prev_v = x, v
        return found

    gauss_nodes = roots(p7)
    kronrod_extra = roots(e8)
    nodes = sorted(gauss_nodes + kronrod_extra, reverse=True) + [Decimal(0)]
    # Kronrod weights: exact for x^0, x^2, ..., x^14 with symmetric nodes.
    rows = []
    rhs = []
    for k in range(0, 15, 2):
        rows.append([(2 if x != 0 else 1) * (x ** k if k else Decimal(1)) for x in nodes])
        rhs.append(Decimal(2) / (k + 1))
    kw = solve_linear(rows, rhs)
    dp7 = [c * i for i, c in enumerate(p7)][1:]
    gw = [Decimal(2) / ((1 - x * x) * peval(dp7, x) ** 2) for x in sorted(gauss_nodes, reverse=True) + [Decimal(0)]]
    check_cpp_table()
    for listed, true in zip(NODES, nodes):
        assert Decimal(listed) == round15(true), (listed, true)
    for listed, true in zip(KRONROD, kw):
        assert Decimal(listed) == round15(true), (listed, true)
    for listed, true in zip(GAUSS, gw):
        assert Decimal(listed) == round15(true), (listed, true)


def round15(x):
    if x == 0:
        return Decimal(0)
    r = rv.round_digits(F(x), 15)
    return Decimal(r.numerator) / Decimal(r.denominator)


def peval(poly, x):
    r = Decimal(0)
    for c in reversed(poly):
        r = r * x + (Decimal(c.numerator) / Decimal(c.denominator) if isinstance(c, F) else c)
    return r


def bisect(poly, lo, hi):
    flo = peval(poly, lo)
    for _ in range(200):
        mid = (lo + hi) / 2
        fm = peval(poly, mid)
        if (fm > 0) == (flo > 0):
            lo, flo = mid, fm
        else:
            hi = mid
    return (lo + hi) / 2


def solve_linear(rows, rhs):
    n = len(rows)
    a = [list(r) + [b] for r, b in zip(rows, rhs)]
    for i in range(n):
        p = max(range(i, n), key=lambda r: abs(a[r][i]))
        a[i], a[p] = a[p], a[i]
        for r in range(n):
            if r != i:
                f = a[r][i] / a[i][i]
                a[r] = [x - f * y for x, y in zip(a[r], a[i])]
    return [a[i][n] / a[i][i] for i in range(n)]


N_CELLS = [cell(t) for t in NODES]
K_CELLS = [cell(t) for t in KRONROD]
G_CELLS = [cell(t) for t in GAUSS]
ONE = num(1)


class IntegFail(Exception):
    def __init__(self, value):
        super().__init__(value)
        self.value = value


def checked(c):
    if is_err(c):
        raise IntegFail(err(MA))
    return c


def ln_antiderivative(x):
    if eq(x, ZERO) == 1:
        return ZERO
    if lt(x, ZERO) == 1:
        return err(NONREAL)
    r = mul(x, sub(ln(x), ONE))
    return err(MA) if is_err(r) else r


def integrate(m, e, a, b, tol):
    if eq(tol, ZERO) == 1:
        tol = cell('1E-5')
    if e.text == '\x85X,':
        r = clean(sub(ln_antiderivative(b), ln_antiderivative(a)))
        return (0 if is_err(r) else 1), r
    try:
        return integrate_tree(m, e, a, b, tol)
    except IntegFail as f:
        return 0, f.value


def f_point(m, e, x):
    checked(x)
    ok, v = f_at(m, e, x)
    if not ok:
        raise IntegFail(v)
    return v


def piece(m, e, p, q):
    h = checked(div(sub(q, p), num(2)))
    c = checked(div(add(p, q), num(2)))
    if eq(h, ZERO) == 1:
        raise IntegFail(err(MA))
    fc = f_point(m, e, c)
    G = checked(mul(fc, G_CELLS[3]))
    K = checked(mul(fc, K_CELLS[7]))
    p_zero, q_zero = eq(p, ZERO) == 1, eq(q, ZERO) == 1
    for gi, ni in ((0, 1), (1, 3), (2, 5)):
        x = N_CELLS[ni]
        if p_zero:
            first, second = mul(h, sub(ONE, x)), mul(h, add(ONE, x))
        elif q_zero:
            first, second = mul(c, add(ONE, x)), mul(c, sub(ONE, x))
        else:
            hx = mul(h, x)
            first, second = sub(c, hx), add(c, hx)
        s = checked(add(f_point(m, e, first), f_point(m, e, second)))
        K = checked(add(K, checked(mul(s, K_CELLS[ni]))))
        G = checked(add(G, checked(mul(s, G_CELLS[gi]))))
    for ni in (0, 2, 4, 6):
        hx = mul(h, N_CELLS[ni])
        s = checked(add(f_point(m, e, sub(c, hx)), f_point(m, e, add(c, hx))))
        K = checked(add(K, checked(mul(s, K_CELLS[ni]))))
    K = checked(mul(h, K))
    G = checked(mul(h, G))
    E = checked(rabs(sub(K, G)))
    if E[1] & 0x0F <= 4 and all(x == 0 for x in E[2:9]):
        E = ZERO
    return h, K, E


def integrate_tree(m, e, a, b, tol):
    w = sub(b, a)
    if is_err(w):
        return 0, err(MA)
    if a[:9] == b[:9]:
        return 1, ZERO
    d, N, k = 0, ONE, ONE
    p, q, t = a, b, tol
    pos = neg_sum = errs = ZERO
    growth = 0
    prev = BIG
    first = True
    while True:
        h, K, E = piece(m, e, p, q)
        if first:
            first = False
            if e.after != ',':
                return 0, err(SYNTAX)
        if gt(E, prev) == 1:
            growth += 1
            if growth == 256:
                return 0, err(MA)
        prev = E
        accept_piece = True
        if gt(E, t) == 1:
            d += 1
            N = mul(N, num(2))
            if d == 47:
                T = add(pos, neg_sum)
                if gt(rabs(sub(add(T, K), T)), tol) == 1:
                    return 0, err(TIMEOUT)
                d -= 1
                N = div(N, num(2))
            else:
                k = mul(k, num(2))
                t = checked(mul(div(h, w), tol))
                q = checked(piece_point(a, w, add(k, ONE), N))
                accept_piece = False
        if not accept_piece:
            continue
        if ge(K, ZERO) == 1:
            pos = checked(add(pos, K))
        else:
            neg_sum = checked(add(neg_sum, K))
        errs = checked(add(errs, E))
        if gt(errs, tol) == 1:
            return 0, err(MA)
        moved = False
        while eq(k, ONE) != 1:
            if rv.is_integer_value(div(k, num(2))) != 1:
                d -= 1
                N = div(N, num(2))
                k = div(sub(k, ONE), num(2))
                t = mul(t, num(2))
                p = checked(piece_point(a, w, k, N))
            else:
                k = add(k, ONE)
                p = q
                q = checked(piece_point(a, w, add(k, ONE), N))
                prev = BIG
                moved = True
                break
        if not moved:
            r = round_digits(clean(add(pos, neg_sum)), 11)
            return (0 if is_err(r) else 1), r


def piece_point(a, w, k, N):
    """a + w (k - N) / N; k - N by the plain subtraction, which keeps the
    small index differences of the pieces at the lower limit."""
    return add(a, div(mul(w, sub_plain(k, N)), N))


# ---------------------------------------------------------------- Sigma(

def sum_sequence(m, e, var, start, end, step):
    if rv.is_integer_value(start) != 1 or rv.is_integer_value(end) != 1:
        return 0, err(MA)
    if lt(step, ZERO) == 1:
        return 0, err(ARG)
    if le(start, end) != 1:
        return 0, err(MA)
    dd = sub(end, start)
    if eq(sub(dd, step), dd) == 1:
        return 0, err(MA)
    k = start
    total = ZERO
    while True:
        m.set(var, k)
        ok, v = m.evaluate(e.fn, var)
        if not ok:
            return 0, v
        total = clean(add(total, v))
        if is_err(total):
            return 0, total
        nxt = add(k, step)
        if eq(nxt, k) == 1:
            return 0, err(MA)
        c = gt(nxt, end)
        if c == -1:
            return 0, err(MA)
        if c == 1:
            return 1, total
        k = nxt


# ---------------------------------------------------------------- the cases

# The evaluator cleans the rounding noise of every operator's result.
def emul(a, b): return clean(mul(a, b))
def eadd(a, b): return clean(add(a, b))
def esub(a, b): return clean(sub(a, b))
def esin(a): return clean(sin(a))
def ediv(a, b): return clean(div(a, b))
def esqrt(a): return clean(sqrt(a))


def X(x):
    return x


def sq(x):
    return emul(x, x)


EXPRS = {
    'X*X-2': lambda x: esub(sq(x), num(2)),
    'X*X*X-2*X-5': lambda x: esub(esub(emul(sq(x), x), emul(num(2), x)), num(5)),
    '(X-1)*(X-1)': lambda x: sq(esub(x, ONE)),
    'X*X': sq,
    'X*X*X': lambda x: emul(sq(x), x),
    'X': X,
    '7': const(7),
    '0': const(0),
    '1': const(1),
    '2': const(2),
    '\x81X': esin,
    'X*X*X*X-3*X': lambda x: esub(emul(emul(sq(x), x), x), emul(num(3), x)),
    '(X-3)*(X+4)': lambda x: emul(esub(x, num(3)), eadd(x, num(4))),
    'X*(X-1)*(X-2)': lambda x: emul(emul(x, esub(x, ONE)), esub(x, num(2))),
    '1-X*X': lambda x: esub(ONE, sq(x)),
    'X*X*X*X*X-X-1': lambda x: esub(esub(emul(emul(emul(sq(x), x), x), x), x), ONE),
    'X*X+1': lambda x: eadd(sq(x), ONE),
    'X*X-4*X+4': lambda x: eadd(esub(sq(x), emul(num(4), x)), num(4)),
    'X*X*X-X+1': lambda x: eadd(esub(emul(sq(x), x), x), ONE),
    '1/\x86X': lambda x: ediv(ONE, esqrt(x)),
}


def expr(text, after=','):
    e = Expr(text, EXPRS[text])
    e.after = after
    return e


def hex_of(c):
    if is_err(c):
        return 'E%d' % code_of(c)
    return c[:12].hex().upper()


def out(*parts):
    print(' '.join(parts))


def gen_seq():
    cases = [('X*X', '1', '10', '4'), ('X', '0', '1', '0.1'), ('X*X*X', '-3', '3', '1.5'),
             ('X*X-2', '5', '1', '-1'), ('X', '1', '1', '1'), ('X', '0', '1', '0.25'),
             ('X*X', '2', '1', '1'), ('1', '0', '9.99', '0.01'), ('X', '0', '1', '0.0009')]
    for text, s, en, st in cases:
        m = Machine()
        e = expr(text)
        rc, r = seq(m, e, 'X', cell(s), cell(en), cell(st))
        res = 'L' + ''.join(c[:12].hex().upper() for c in r) if rc else hex_of(r)
        out('seq', Expr(text + ',', None).hex(), '58', hex_of(cell(s)), hex_of(cell(en)), hex_of(cell(st)), '->',
            str(rc), res, str(m.evals))


def gen_solve():
    cases = [
        ('X*X', '2', '1', None, None), ('X*X', '2', '-1', None, None), ('X*X-2', None, '1', None, None),
        ('X*X*X-2*X-5', None, '2', None, None), ('X*X*X-2*X-5', '0', '2', None, None),
        ('X*X*X-2*X-5', None, '-3', None, None), ('X*X*X*X-3*X', None, '1E-20', None, None),
        ('(X-3)*(X+4)', None, '0', None, None), ('(X-3)*(X+4)', None, '0', '10', '0'),
        ('(X-3)*(X+4)', None, '5', '0', '-10'), ('X*(X-1)*(X-2)', None, '0.4', None, None),
        ('X*X+1', None, '1', None, None), ('X*X-4*X+4', None, '5', None, None),
        ('X*X*X-X+1', None, '1', None, None), ('X*X*X*X*X-X-1', None, '-2', None, None),
        ('1-X*X', '0', '0', None, None), ('X*X-2', None, '1', '1', '2'), ('X*X-2', None, '1', '-1', '1'),
        ('X*X*X-2*X-5', None, '1E50', None, None), ('\x81X', None, '3', None, None),
    ]
    for left, right, x0, up, lo in cases:
        for mode in (1, 0):
            if mode == 0 and up is not None:
                continue
            m = Machine()
            m.set('X', cell(x0))
            upper = cell(up) if up else BIG
            lower = cell(lo) if lo else NBIG
            le_ = expr(left)
            ri = expr(right) if right else None
            rc, r, lv, rvv = solve(m, (le_, ri), mode, upper, lower)
            text = left + ('=' + right if right else '') + (',' if mode == 1 else '')
            out('solve', Expr(text, None).hex() if text else '', str(mode), hex_of(upper), hex_of(lower),
                hex_of(cell(x0)), '->', str(rc), hex_of(r), hex_of(lv), hex_of(rvv), str(m.evals))


def gen_random():
    scenarios = [
        ('0,1,1,0,1', []), ('5,5,5,1,5', []), ('2,2', []), ('3,3', []), ('4,4', []), ('6,6', []),
        ('7,7', []), ('8,8', []), ('9,9,9', []), ('1,1,1,1,1,1,1,1', []),
        ('n,n', [0, 0, 0, 0]), ('n,n,n', [12345, 40000, 1]), ('1,n,n', [0, 77, 65535]),
        ('n,2,n', [0, 4660, 999]), ('3,n,3', [0, 9999]),
    ]
    for calls, counts in scenarios:
        st = RandomState()
        queue = list(counts)
        values = []
        for c in calls.split(','):
            values.append(hex_of(st.command(None if c == 'n' else c, queue)))
        out('ran', calls, ','.join(str(c) for c in counts) if counts else '-', '->', ','.join(values))


def gen_extremum():
    cases = [('(X-1)*(X-1)', 0, '0', '3', 4), ('7', 1, '0', '1', 4), ('X*X', 0, '0', '1', 1),
             ('X*X', 0, '0', '1', 9), ('\x81X', 1, '0', '3', 4), ('X*(X-1)*(X-2)', 1, '0', '1', 6),
             ('1-X*X', 1, '-2', '3', 2), ('X*X*X-2*X-5', 0, '-5', '5', 3)]
    for text, mx, a, b, n in cases:
        m = Machine()
        rc, x, y = find_extremum(m, expr(text), cell(a), cell(b), n, mx)
        out('fmin', Expr(text + ',', None).hex(), str(mx), hex_of(cell(a)), hex_of(cell(b)), str(n), '->',
            str(rc), hex_of(x), hex_of(y), str(m.evals))


def gen_derivatives():
    cases = [('X*X*X', '2', '0'), ('7', '5', '0'), ('X*X', '0', '0'), ('X*X', '123', '0'),
             ('\x81X', '1', '0'), ('X*X*X*X-3*X', '-1.5', '1E-6'), ('X*X*X', '0.001', '0'),
             ('X*X*X*X*X-X-1', '1E5', '0')]
    for text, x, tol in cases:
        for name, fn in (('deriv', numeric_derivative), ('deriv2', numeric_second_derivative)):
            m = Machine()
            rc, r = fn(m, expr(text), cell(x), cell(tol))
            out(name, Expr(text + ',', None).hex(), hex_of(cell(x)), hex_of(cell(tol)), '->', str(rc), hex_of(r),
                str(m.evals))


def gen_integration():
    cases = [('X*X', '0', '3', '0'), ('X*X', '3', '0', '0'), ('X*X', '2', '2', '0'), ('\x81X', '0', '3.14159265358979', '1E-10'),
             ('X*X', '0', '3', '1E-10'), ('X*X*X*X*X-X-1', '-1', '2', '1E-12'), ('\x85X', '1', '2.71828182845904', '0'),
             ('1-X*X', '-1', '1', '0'), ('X', '-2', '1', '0'), ('\x81X', '0', '20', '1E-9'),
             ('1/\x86X', '0', '1', '0')]  # pieces at the lower limit down to the deepest level
    for text, a, b, tol in cases:
        m = Machine()
        e = expr(text) if text != '\x85X' else Expr('\x85X,', None)
        if text == '\x85X':
            e.after = ','
        rc, r = integrate(m, e, cell(a), cell(b), cell(tol))
        out('integ', Expr(text + ',', None).hex(), hex_of(cell(a)), hex_of(cell(b)), hex_of(cell(tol)), '->',
            str(rc), hex_of(r), str(m.evals))


def gen_sums():
    cases = [('X', '1', '10', '1'), ('X*X', '1', '3', '1'), ('1', '1', '10', '3'), ('1', '1', '9', '3'),
             ('X', '1', '2', '0.5'), ('X*X*X', '5', '5', '1'), ('X', '1.5', '3', '1'), ('X', '1', '3', '-1'),
             ('X', '1', '3', '0'), ('X', '3', '1', '1'), ('\x81X', '0', '30', '1'), ('X', '1', '1E15', '1E-5')]
    for text, s, en, st in cases:
        m = Machine()
        rc, r = sum_sequence(m, expr(text), 'X', cell(s), cell(en), cell(st))
        out('sum', Expr(text + ',', None).hex(), '58', hex_of(cell(s)), hex_of(cell(en)), hex_of(cell(st)), '->',
            str(rc), hex_of(r), str(m.evals))


def main():
    check_rule_constants()
    print('# Method vectors: written by gen_method_vectors.py (reference model).')
    gen_seq()
    gen_solve()
    gen_random()
    gen_extremum()
    gen_derivatives()
    gen_integration()
    gen_sums()


if __name__ == '__main__':
    sys.exit(main())
