#!/usr/bin/env python3
"""Reference model of the graph solving searches, written from their rules
alone on the decimal model of ../numbers/gen_real_vectors.py and the slope
model of gen_trace_vectors.py (standard library only): the sign-change scan
with its refinement, the safeguarded Newton steps and the clean-up (zero at
the origin, 6- and 11-digit rounding, integer fall-back), and the extremum
slide with its narrowing and clean-up, on Y= graphs given as Python
functions over the value model. It writes gsolve_vectors.txt, which
GSolveVectorTest.cpp replays through the evaluator with the same graphs as
token text.

Line form (cells are 12 bytes in hexadecimal; a result 0 carries the new
current solution, any other result the unchanged one):

  CMD GRAPH [GRAPH2] XMIN XMAX TARGET KEYS -> RESULT:CELL RESULT:CELL ...

CMD is root, isect, xcal, max or min; KEYS is a string of R and L presses.

Run:  python3 gen_gsolve_vectors.py > gsolve_vectors.txt
"""

import os
import sys
from fractions import Fraction as F

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_trace_vectors as T  # noqa: E402

R = T.R
MA = 3
NOT_FOUND = 21
ZERO = R.ZERO


def cell(text):
    return R.real_cell(F(text))


def err(c):
    return R.is_error(c)


def is_zero(c):
    return not err(c) and R.RealIsEqual(c, ZERO) == 1


def clean(c):
    return T.clean(c)


def add(a, b): return clean(R.DecAdd(a, b))
def sub(a, b): return clean(R.DecSubtract(a, b))
def mul(a, b): return clean(R.DecMultiply(a, b))


def div(a, b):
    return T.quotient(a, b)


def absv(a):
    return a if err(a) else R.DecAbs(a)


def less(a, b):
    """1, 0, or -1 when either is an error value."""
    if err(a) or err(b):
        return -1
    return R.RealIsLess(a, b)


def pow10(e):
    return R.real_cell(F(10) ** e)


def round_sig(c, k):
    if err(c):
        return 1, c
    return 0, R.real_cell(R.round_digits(R.real_value(R.fraction_to_decimal(c)), k))


def snap(v, dot):
    return ZERO if R.real_exponent(v) < R.real_exponent(dot) - 8 else v


# Graphs: name -> (token text with the stand-ins of EvalText.h, function on
# cells). The evaluator cleans the noise of every product, and its + and -
# drop a result below 1E-12 of the larger operand (the cancelling forms of
# the value model).
def m(a, b): return clean(R.DecMultiply(a, b))
def s(a, b): return clean(R.real_binary(49, a, b))
def a_(a, b): return clean(R.real_binary(48, a, b))


C = cell
GRAPHS = {
    "sq2": ("X*X-2", lambda x: s(m(x, x), C("2"))),
    "touch": ("(X-1)*(X-1)", lambda x: m(s(x, C("1")), s(x, C("1")))),
    "cubic": ("X*X*X-3*X", lambda x: s(m(m(x, x), x), m(C("3"), x))),
    "odd": ("X*X*X+X", lambda x: a_(m(m(x, x), x), x)),
    "line3": ("X-3", lambda x: s(x, C("3"))),
    "half": ("2*X-1", lambda x: s(m(C("2"), x), C("1"))),
    "cap": ("~((X-0.5)*(X-0.5))", lambda x: R.DecNegate(m(s(x, C("0.5")), s(x, C("0.5"))))),
    "cup": ("X*X+1", lambda x: a_(m(x, x), C("1"))),
    "flat": ("2", lambda x: C("2")),
    "wave": ("~((X*X-1)*(X*X-1))", lambda x: R.DecNegate(m(s(m(x, x), C("1")), s(m(x, x), C("1"))))),
    "id": ("X", lambda x: x),
    "down": ("2-X", lambda x: s(C("2"), x)),
    "sq": ("X*X", lambda x: m(x, x)),
    "lift": ("X+2", lambda x: a_(x, C("2"))),
    "third": ("X*X*X", lambda x: m(m(x, x), x)),
}


class Run:
    def __init__(self, cmd, graphs, xmin, xmax, target):
        self.cmd = cmd
        self.f1 = GRAPHS[graphs[0]][1]
        self.f2 = GRAPHS[graphs[1]][1] if len(graphs) > 1 else None
        self.xmin, self.xmax = cell(xmin), cell(xmax)
        self.xdot = clean(R.DecDivide(R.DecSubtract(self.xmax, self.xmin), C("126")))
        self.ydot = clean(R.DecDivide(R.DecSubtract(C("3.1"), C("-3.1")), C("62")))
        self.target = cell(target)

    def graph(self, x):
        return self.f1(x)

    def f(self, x):
        v = self.f1(x)
        if self.cmd == "xcal":
            v = sub(v, self.target)
        elif self.cmd == "isect":
            v = sub(v, self.f2(x))
        return v

    def slope(self, x):
        if self.cmd == "isect":
            r, h = T.derivative_step(x)
            if r:
                return R.err_cell(r)
            d1 = self.f(add(x, h))
            d2 = self.f(sub(x, h))
            for d in (d1, d2):
                if err(d):
                    return d
            return div(sub(d1, d2), add(h, h))
        y = self.graph(x)
        return T.y_slope(self.graph, x, y)[1]

    def bound(self, key):
        return self.xmax if key == "R" else self.xmin

    # ------------------------------------------------------------ crossing
    def same(self, a, b):
        if err(a) or err(b) or is_zero(a):
            return 0
        return 1 if less(absv(div(sub(a, b), a)), pow10(-6)) == 1 else 0

    def beyond(self, x, cur, fwd):
        if err(cur):
            return True
        return (less(cur, x) if fwd else less(x, cur)) == 1

    def qualifies(self, x, cur, fwd):
        return self.beyond(x, cur, fwd) and self.same(cur, x) == 0

    def zero_at_origin(self):
        f0 = self.f(ZERO)
        if is_zero(f0):
            return 0
        return NOT_FOUND if err(f0) else -1

    def try_rounded(self, x):
        for k in (6, 11):
            e, r = round_sig(x, k)
            if e:
                break
            fr = self.f(r)
            if is_zero(fr):
                return 0, r
            if err(fr) and fr[1] != 29:
                return NOT_FOUND, x
        return -1, x

    def clean_up(self, lo, hi, x, q, tiny):
        fall = False
        if less(absv(x), tiny) == 1:
            r = self.zero_at_origin()
            if r == 0:
                q += 3
                x = ZERO
            elif r == NOT_FOUND:
                fall = True
        if not fall:
            r, v = self.try_rounded(x)
            if r == 0:
                q += 6
                x = v
            elif r == NOT_FOUND:
                fall = True
        if not fall and q > 0:
            return (0, x) if less(x, lo) == 0 and less(hi, x) == 0 else (NOT_FOUND, None)
        t = add(x, C("0.5"))
        if err(t):
            return NOT_FOUND, None
        w = R.RealIntg(t)
        if is_zero(self.f(w)) and less(w, lo) == 0 and less(hi, w) == 0:
            return 0, w
        return NOT_FOUND, None

    def newton(self, lo, hi, x0):
        tiny = T.derivative_step(self.xdot)[1]
        fin = lambda x, q: self.clean_up(lo, hi, x, q, tiny)  # noqa: E731
        halvings = dampings = 0
        restart = True
        f0 = d0 = None
        for _ in range(100):
            if restart:
                restart = False
                f0 = self.f(x0)
                d0 = self.slope(x0)
                if is_zero(f0):
                    return fin(x0, 1)
            x1 = sub(x0, div(f0, d0))
            f1 = self.f(x1)
            d1 = self.slope(x1) if not err(f1) else None
            if (err(f1) and not err(x1)) or (d1 is not None and err(d1) and d1[1] == 29):
                halvings += 1
                if halvings > 9:
                    return fin(x0, -2)
                found = False
                for _ in range(9):
                    mid = div(add(x1, x0), C("2"))
                    e, r = round_sig(mid, 5)
                    x1 = mid if e else r
                    f1 = self.f(x1)
                    if not err(f1):
                        found = True
                        break
                if not found:
                    return fin(x0, -2)
                x0 = x1
                restart = True
                continue
            b, a = less(x1, lo), less(hi, x1)
            if b < 0 or a < 0:
                return fin(x0, -1)
            if b == 1 or a == 1:
                return NOT_FOUND, None
            if is_zero(f1):
                return fin(x1, 1)
            base = pow10(-15) if is_zero(x0) else x0
            if less(absv(div(sub(x1, x0), base)), pow10(-12)) == 1:
                return fin(x1, 2)
            if less(absv(f1), absv(f0)) != 1:
                sign = lambda c: -1 if err(c) else (1 if less(c, ZERO) == 1 else 0)  # noqa: E731
                if err(d1) or sign(d0) != sign(d1) or dampings >= 50:
                    return fin(x0, -2)
                dampings += 1
                found = False
                for _ in range(30):
                    x1 = add(x0, div(sub(x1, x0), C("3")))
                    f1 = self.f(x1)
                    if less(absv(f1), absv(f0)) == 1:
                        found = True
                        break
                if not found:
                    return fin(x0, -2)
                x0 = x1
                restart = True
                continue
            if less(absv(x1), tiny) == 1 and self.zero_at_origin() == 0:
                return fin(ZERO, 3)
            x0, f0, d0 = x1, f1, d1
        return fin(x0, 1)

    def refine(self, key, p, cur):
        step = self.xdot if key == "R" else R.DecNegate(self.xdot)
        fwd = key == "R"
        far = add(p, step)
        lo, hi = (p, far) if less(far, p) != 1 else (far, p)
        for start in (p, add(p, div(step, C("2"))), far):
            r, x = self.newton(lo, hi, start)
            if r == NOT_FOUND:
                continue
            if r != 0:
                return r, cur
            if self.qualifies(x, cur, fwd):
                return 0, x
        return NOT_FOUND, cur

    def crossing(self, key, pos, cur):
        start = pos
        bound = self.bound(key)
        fwd = key == "R"
        before = (lambda a, b: less(a, b)) if fwd else (lambda a, b: less(b, a))
        if self.cmd == "isect" and before(bound, start) == 1:
            return NOT_FOUND, pos, cur
        step = self.xdot
        eps = div(self.ydot, C("2"))
        n, dn = (0, 1) if key == "R" else (1, -1)
        point = lambda k: snap(add(start, mul(R.real_cell(F(k)), step)), step)  # noqa: E731
        near = lambda v: not err(v) and R.RealIsLessEqual(v, eps) == 1 and R.RealIsGreaterEqual(v, R.DecNegate(eps)) == 1  # noqa: E731,E501
        sign = lambda v: -1 if err(v) else (1 if less(v, ZERO) == 1 else 0)  # noqa: E731
        x = point(n)
        f = self.f(x)
        if is_zero(f) and self.qualifies(x, cur, fwd):
            return 0, pos, x
        sc = sign(f)
        at_bound = False
        while True:
            px, pf, ps = x, f, sc
            n += dn
            x = point(n)
            inside = before(x, bound)
            if inside < 0:
                return NOT_FOUND, px, cur
            if inside == 0:
                if at_bound:
                    return NOT_FOUND, bound, cur
                at_bound = True
                x = bound
            f = self.f(x)
            if is_zero(f) and self.qualifies(x, cur, fwd):
                return 0, (px if key == "R" else pos), x
            sc = sign(f)
            if sc == ps and not near(f) and not near(pf):
                continue
            r, new = self.refine(key, px, cur)
            if r == NOT_FOUND:
                continue
            if r == 0 and self.beyond(new, bound, fwd):
                continue
            return r, (px if key == "R" else pos), new

    # ------------------------------------------------------------ extrema
    def extremum(self, key, pos, cur):
        maximum = self.cmd == "max"
        better = (lambda a, b: less(b, a) == 1) if maximum else (lambda a, b: less(a, b) == 1)  # noqa: E731
        equal = lambda a, b: not err(a) and not err(b) and R.RealIsEqual(a, b) == 1  # noqa: E731
        start = pos
        bound = self.bound(key)
        step = div(self.xdot, C("2"))
        fwd = key == "R"
        dn = 1 if fwd else -1
        point = lambda k: snap(add(start, mul(R.real_cell(F(k)), step)), self.xdot)  # noqa: E731
        mid = lambda a, b: div(add(a, b), C("2"))  # noqa: E731
        n = 0
        x0 = point(n)
        y0 = self.graph(x0)
        n += dn
        x1 = point(n)
        y1 = self.graph(x1)
        trend_of = lambda a, b: 1 if better(b, a) else (2 if equal(a, b) else 0)  # noqa: E731
        trend = trend_of(y0, y1)
        while True:
            n += dn
            x2 = point(n)
            if (less(bound, x2) == 1) if fwd else (less(x2, bound) == 1):
                return NOT_FOUND, x1, cur
            y2 = self.graph(x2)
            cand = False
            if trend < 1:
                trend = trend_of(y1, y2)
            else:
                cand = equal(y2, y1) or better(y1, y2)
            if cand:
                xm, xr = mid(x0, x1), mid(x1, x2)
                ym, yr = self.graph(xm), self.graph(xr)
                early = not err(cur) and ((less(x0, cur) == 1) if fwd else (less(cur, x0) == 1))
                if not equal(ym, y0) and not equal(yr, y2) and not early:
                    pos = x1
                    a, b, c, ya, yb, yc = x0, x1, x2, y0, y1, y2
                    ok = True
                    for _ in range(32):
                        if better(yr, yb):
                            a, ya, b, yb = b, yb, xr, yr
                        elif better(ym, yb):
                            c, yc, b, yb = b, yb, xm, ym
                        else:
                            a, ya, c, yc = xm, ym, xr, yr
                        xm, xr = mid(a, b), mid(b, c)
                        ym, yr = self.graph(xm), self.graph(xr)
                        if err(ym) or err(yr):
                            ok = False
                            break
                    if ok:
                        tries = []
                        if less(absv(b), pow10(-13)) == 1:
                            tries.append(ZERO)
                        e6, r6 = round_sig(b, 6)
                        if not e6:
                            tries.append(r6)
                        e11, r11 = round_sig(b, 11)
                        if not e11:
                            tries.append(r11)
                        slide = False
                        for t in tries:
                            y = self.graph(t)
                            if err(y):
                                slide = True
                                break
                            if is_zero(T.y_slope(self.graph, t, y)[1]):
                                return 0, pos, t
                        if not slide:
                            return 0, pos, b
            x0, y0, x1, y1 = x1, y1, x2, y2


CASES = [
    ("root", ["sq2"], "-6.3", "6.3", "0", "RRRLL"),
    ("root", ["touch"], "-6.3", "6.3", "0", "RR"),
    ("root", ["cubic"], "-6.3", "6.3", "0", "RRRRLLL"),
    ("root", ["odd"], "-6.25", "6.35", "0", "RR"),
    ("root", ["line3"], "-10", "10", "0", "RRL"),
    ("root", ["half"], "-6.3", "6.3", "0", "R"),
    ("root", ["cubic"], "-3", "3", "0", "RRR"),
    ("root", ["third"], "-6.3", "6.3", "0", "RR"),
    ("xcal", ["sq"], "-6.3", "6.3", "4", "RRRL"),
    ("xcal", ["third"], "-6.3", "6.3", "2", "R"),
    ("isect", ["id", "down"], "-6.3", "6.3", "0", "RR"),
    ("isect", ["sq", "lift"], "-6.3", "6.3", "0", "RRRL"),
    ("max", ["cap"], "-6.3", "6.3", "0", "RR"),
    ("min", ["cup"], "-6.3", "6.3", "0", "R"),
    ("max", ["flat"], "-6.3", "6.3", "0", "R"),
    ("max", ["wave"], "-6.3", "6.3", "0", "RRL"),
    ("min", ["wave"], "-6.3", "6.3", "0", "RR"),
    ("max", ["cubic"], "-3", "3", "0", "RR"),
    ("min", ["cubic"], "-3", "3", "0", "RR"),
]


def main():
    print("# graph solving searches: CMD GRAPHS XMIN XMAX TARGET KEYS -> RESULT:CELL ...")
    for cmd, graphs, xmin, xmax, target, keys in CASES:
        run = Run(cmd, graphs, xmin, xmax, target)
        pos = run.xmin
        cur = R.err_cell(MA)
        outs = []
        for k in keys:
            if cmd in ("max", "min"):
                r, pos, new = run.extremum(k, pos, cur)
            else:
                r, pos, new = run.crossing(k, pos, cur)
            if r == 0:
                cur = new
            outs.append("%d:%s" % (r, T.hx(cur)))
        texts = " ".join(GRAPHS[g][0] for g in graphs)
        print("%s %d %s %s %s %s %s -> %s" % (cmd, len(graphs), texts, xmin, xmax, target, keys, " ".join(outs)))


if __name__ == "__main__":
    main()
