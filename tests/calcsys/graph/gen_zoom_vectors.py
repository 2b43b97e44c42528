#!/usr/bin/env python3
"""Reference model of the zoom and view-window commands, written from their
rules alone on the decimal model of ../numbers/gen_real_vectors.py (standard
library only). It writes zoom_vectors.txt, which ZoomVectorTest.cpp replays
through the items VWIN, VWINR and PREVWIN.

A window is its eleven cells (Xmin, Xmax, Xscale, Xdot, Ymin, Ymax, Yscale,
Tmin, Tmax, Tpitch, XdotDual) in hexadecimal, joined by ','; '-' stands for
a missing item. Line forms:

  zoom CODE HALF DUAL | VWIN | VWINR | PREVWIN | ORIGVWIN | T0,T1,T2,T3 | XFACT,YFACT
       -> RESULT | VWIN | VWINR | PREVWIN
  check WINDOW -> RESULT
  scroll KEY | VWIN | PREVWIN -> RESULT | VWIN | PREVWIN
  tscroll KEY | VWIN | PREVWIN -> RESULT | VWIN | PREVWIN

HALF 1 is a half-screen graph, DUAL 1 the Graph+Graph arrangement; the four
T values are the pointer's choice or the drawn extent of auto.

Run:  python3 gen_zoom_vectors.py > zoom_vectors.txt
"""

import os
import random
import sys
from decimal import Decimal
from fractions import Fraction as F

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "numbers"))
import gen_real_vectors as R  # noqa: E402

RANGE_ERROR = 28
NO_PREVIOUS = 21
MEMORY_ERROR = 4

XMIN, XMAX, XSCL, XDOT, YMIN, YMAX, YSCL, TMIN, TMAX, TPITCH, XDUAL = range(11)


def cell(text):
    return R.real_cell(F(text))


def clean(c):
    """Noise cleaning of a cell: error values and fractions are left alone."""
    if R.is_error(c) or R.is_fraction(c):
        return c
    return R.real_cell(R.clean_noise(R.real_value(c)))


def add(a, b): return clean(R.DecAdd(a, b))
def sub(a, b): return clean(R.DecSubtract(a, b))
def mul(a, b): return clean(R.DecMultiply(a, b))
def div(a, b): return clean(R.DecDivide(a, b))


def is_zero_or_error(c):
    """Equal to 0, where a comparison that fails on an error value counts as equal."""
    return R.RealIsEqual(c, R.ZERO) != 0


def check_limit(c):
    high, low = cell("1E98"), cell("-1E98")
    return 0 if R.RealIsLess(c, high) == 1 and R.RealIsGreater(c, low) == 1 else RANGE_ERROR


def check_view_window(w):
    for i, v in enumerate(w):
        if check_limit(v) != 0:
            return RANGE_ERROR
        if i in (XDOT, TPITCH, XDUAL) and is_zero_or_error(v):
            return RANGE_ERROR
    return 0


def round_digits(c, k):
    """Rounding to k significant digits: the rounding operation with k + 1."""
    return R.round_digits_cell(c, k + 1)


def compute(code, half, w, t, fact, prev, orig):
    """The new window or an error code (int)."""
    w = list(w)
    n126, n62, two = cell("126"), cell("62"), cell("2")
    if code == 30200:
        w[XMIN], w[XMAX], w[YMIN], w[YMAX] = t[0], t[1], t[2], t[3]
    elif code in (30202, 30203):
        for lo, hi, f, c in ((XMIN, XMAX, fact[0], t[0]), (YMIN, YMAX, fact[1], t[2])):
            h = div(sub(w[hi], w[lo]), two)
            h = div(h, f) if code == 30202 else mul(h, f)
            w[lo], w[hi] = sub(c, h), add(c, h)
    elif code == 30204:
        for lo, hi, v0, v1 in ((XMIN, XMAX, t[0], t[1]), (YMIN, YMAX, t[2], t[3])):
            if R.is_error(v0):
                continue
            if R.RealIsEqual(v0, v1) == 1:
                h = div(sub(w[hi], w[lo]), two)
                w[hi] = R.DecAdd(v0, h)
                w[lo] = R.DecSubtract(v0, h)
            else:
                w[lo], w[hi] = v0, v1
        w[XMIN], w[XMAX] = clean(w[XMIN]), clean(w[XMAX])
    elif code == 30205:
        if orig is not None:
            w = list(orig)
    elif code == 30206:
        d = sub(w[YMAX], w[YMIN])
        cx = div(add(w[XMAX], w[XMIN]), two)
        w[XMAX], w[XMIN] = add(cx, d), sub(cx, d)
    elif code == 30207:
        xmin = round_digits(w[XMIN], 5)
        dx = round_digits(w[XDUAL] if half else w[XDOT], 2)
        ymin = round_digits(w[YMIN], 5)
        dy = round_digits(R.DecDivide(R.DecSubtract(w[YMAX], w[YMIN]), n62), 2)
        for v in (xmin, dx, ymin, dy):
            if R.is_error(v):
                return RANGE_ERROR
        if is_zero_or_error(dx) or is_zero_or_error(dy):
            return RANGE_ERROR
        w[XMIN] = xmin
        w[XMAX] = R.DecAdd(xmin, R.DecMultiply(dx, cell("62") if half else n126))
        w[YMIN] = ymin
        w[YMAX] = R.DecAdd(ymin, R.DecMultiply(dy, n62))
    elif code == 30208:
        half_cell = cell("0.5")
        cx = R.RealIntg(R.DecAdd(t[0], half_cell))
        cy = R.RealIntg(R.DecAdd(t[2], half_cell))
        xs = cell("31") if half else cell("63")
        w[XMIN], w[XMAX] = R.DecSubtract(cx, xs), R.DecAdd(cx, xs)
        w[YMIN], w[YMAX] = R.DecSubtract(cy, cell("31")), R.DecAdd(cy, cell("31"))
        w[XSCL] = w[YSCL] = cell("10")
    elif code == 30209:
        if prev is None:
            return NO_PREVIOUS
        w = list(prev)
    span = sub(w[XMAX], w[XMIN])
    w[XDOT] = div(span, n126)
    w[XDUAL] = div(span, n62)
    if is_zero_or_error(R.DecDivide(R.DecSubtract(w[YMAX], w[YMIN]), n62)):
        return RANGE_ERROR
    if check_view_window(w) != 0:
        return RANGE_ERROR
    return w


def zoom(code, half, dual, vwin, vwinr, prev, orig, t, fact):
    """The items after ComputeZoomWindow: (result, VWIN, VWINR, PREVWIN)."""
    w = compute(code, half, vwin, t, fact, prev, orig)
    if isinstance(w, int):
        return w, vwin, vwinr, prev
    # PREVWIN := the window before the zoom: VWINR in Graph+Graph once a
    # PREVWIN exists, else VWIN.
    before = vwinr if dual and prev is not None else vwin
    if before is None:
        return MEMORY_ERROR, vwin, vwinr, prev
    if dual:
        return 0, vwin, w, list(before)
    return 0, w, vwinr, list(before)


def scroll(key, vwin, prev, trace):
    w = list(vwin)
    if trace:
        d = mul(w[XDOT], cell("8"))
        op = add if key == 30021 else sub
        w[XMIN], w[XMAX] = op(w[XMIN], d), op(w[XMAX], d)
    elif key in (30018, 30023):
        d = mul(div(sub(w[YMAX], w[YMIN]), cell("62")), cell("12"))
        op = add if key == 30018 else sub
        w[YMIN], w[YMAX] = op(w[YMIN], d), op(w[YMAX], d)
    elif key in (30020, 30021):
        d = mul(w[XDOT], cell("12"))
        op = add if key == 30021 else sub
        w[XMIN], w[XMAX] = op(w[XMIN], d), op(w[XMAX], d)
    if check_view_window(w) != 0:
        return 1, vwin, prev
    return 0, w, None


# ---------------------------------------------------------------- vectors

def hexcell(c):
    return c.hex().upper()


def win_text(w):
    return "-" if w is None else ",".join(hexcell(c) for c in w)


def cells_text(cs):
    return ",".join(hexcell(c) for c in cs)


def window(xmin, xmax, ymin, ymax, xscl="1", yscl="1", tmin="0", tmax="6.28318530717958",
           tpitch="0.0628318530717958"):
    """A stored window with the dot fields its edges give."""
    w = [cell(xmin), cell(xmax), cell(xscl), R.ZERO, cell(ymin), cell(ymax), cell(yscl),
         cell(tmin), cell(tmax), cell(tpitch), R.ZERO]
    span = sub(w[XMAX], w[XMIN])
    w[XDOT] = div(span, cell("126"))
    w[XDUAL] = div(span, cell("62"))
    return w


def dec(v):
    """The decimal text of a fraction whose denominator is a power of ten."""
    return str(Decimal(v.numerator) / Decimal(v.denominator))


def error_cell():
    return R.err_cell(R.MA)


def main():
    rnd = random.Random(20261216)
    print("# written by gen_zoom_vectors.py; do not edit")
    std = window("-6.3", "6.3", "-3.1", "3.1")
    wins = [
        std,
        window("-10", "10", "-5", "5"),
        window("1.234567", "7.654321", "-2.71828", "3.14159"),
        window("0", "1E-5", "-1E-7", "1E-7"),
        window("-9E97", "9E97", "-9E97", "9E97"),
        window("100", "101", "3", "3.0000001"),
    ]
    for _ in range(6):
        a = F(rnd.randint(-99999, 99999), 10 ** rnd.randint(0, 6))
        b = a + F(rnd.randint(1, 999999), 10 ** rnd.randint(0, 5))
        c = F(rnd.randint(-99999, 99999), 10 ** rnd.randint(0, 6))
        d = c + F(rnd.randint(1, 999999), 10 ** rnd.randint(0, 5))
        wins.append(window(dec(a), dec(b), dec(c), dec(d)))
    other = window("-1", "1", "-1", "1")
    choices = [
        [cell("0"), cell("0"), cell("0"), cell("0")],
        [cell("2.5"), cell("3"), cell("-2.5"), cell("4")],
        [cell("-1.5"), cell("1.75"), cell("-0.5"), cell("0.5")],
        [cell("123.456"), cell("123.456"), cell("7"), cell("7")],
        [error_cell(), error_cell(), cell("1"), cell("9")],
        [cell("-5E97"), cell("5E97"), cell("0"), cell("0")],
        [cell("0.49999"), cell("0.5"), cell("-0.5"), cell("-0.49")],
    ]
    factors = [[cell("2"), cell("2")], [cell("3"), cell("0.5")], [cell("1E97"), cell("7")]]
    codes = [30200, 30202, 30203, 30204, 30205, 30206, 30207, 30208, 30209]
    for code in codes:
        for wi, w in enumerate(wins):
            for half in (0, 1):
                for dual in (0, 1):
                    t = choices[(wi + half + code) % len(choices)]
                    fact = factors[(wi + dual) % len(factors)]
                    prev = None if (wi + code) % 3 == 0 else wins[(wi + 1) % len(wins)]
                    orig = None if (wi + half) % 4 == 0 else wins[(wi + 2) % len(wins)]
                    vwinr = other if dual else None
                    res = zoom(code, half, dual, w, vwinr, prev, orig, t, fact)
                    print(f"zoom {code} {half} {dual} | {win_text(w)} | {win_text(vwinr)} | {win_text(prev)} | "
                          f"{win_text(orig)} | {cells_text(t)} | {cells_text(fact)} -> "
                          f"{res[0]} | {win_text(res[1])} | {win_text(res[2])} | {win_text(res[3])}")
    # Every choice on the standard window, both screens.
    for code in codes:
        for t in choices:
            for half in (0, 1):
                res = zoom(code, half, 0, std, None, wins[1], wins[2], t, factors[0])
                print(f"zoom {code} {half} 0 | {win_text(std)} | - | {win_text(wins[1])} | {win_text(wins[2])} | "
                      f"{cells_text(t)} | {cells_text(factors[0])} -> "
                      f"{res[0]} | {win_text(res[1])} | {win_text(res[2])} | {win_text(res[3])}")
    # The check, field by field.
    for i in range(11):
        for bad in (cell("1E98"), cell("-1E98"), cell("9.99999999999999E97"), R.ZERO, error_cell()):
            w = list(std)
            w[i] = bad
            print(f"check {win_text(w)} -> {check_view_window(w)}")
    print(f"check {win_text(std)} -> {check_view_window(std)}")
    # Scrolling, whole and for the trace.
    for w in wins:
        for key in (30018, 30023, 30020, 30021, 30001):
            for trace, name in ((False, "scroll"), (True, "tscroll")):
                res = scroll(key, w, wins[0], trace)
                print(f"{name} {key} | {win_text(w)} | {win_text(wins[0])} -> "
                      f"{res[0]} | {win_text(res[1])} | {win_text(res[2])}")


if __name__ == "__main__":
    sys.exit(main())
