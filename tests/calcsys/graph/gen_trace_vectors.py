#!/usr/bin/env python3
"""Reference model of the slopes at a graph point, the step index of the
curve trace, the one-byte shift of the graph planes and the rows of the graph
pointer and marks, written from their rules alone on the decimal model of
../numbers/gen_real_vectors.py (standard library only). It writes
trace_vectors.txt, which TraceVectorTest.cpp replays; the graphs are the
expressions named below, which the replay evaluates through the evaluator.

Cells are 12 bytes in hexadecimal. Line forms:

  step X -> RESULT H
  yslope NAME X Y -> RESULT SLOPE | LX LY          (Y= graph; letters X, Y after)
  xslope NAME X Y -> RESULT SLOPE | LX LY          (X= graph, variable y)
  pslope NAME T X Y -> RESULT SLOPE SECOND THIRD | LT LX LY
  rslope NAME THETA X Y R -> RESULT SLOPE SECOND | LTHETA LR LX LY   (polar, radians)
  tstep PITCH OWN TS TE TS-TEXT TE-TEXT K T KEY -> K' T'
  shift KEY HEX2048 -> HEX2048
  shape KIND X Y BACKGROUND -> ROWS     (rows y-4..y+4, columns x-4..x+4, '#' '.', '/' between rows)

Run:  python3 gen_trace_vectors.py > trace_vectors.txt
"""

import os
import random
import sys
from fractions import Fraction as F

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "numbers"))
import gen_real_vectors as R  # noqa: E402
import gen_vectors as core  # noqa: E402
import gen_function_vectors as FV  # noqa: E402

MA = 3


def cell(text):
    return R.real_cell(F(text))


def hx(c):
    return c.hex().upper()


def clean(c):
    if R.is_error(c) or R.is_fraction(c):
        return c
    return R.real_cell(R.clean_noise(R.real_value(c)))


def add(a, b): return R.DecAdd(a, b)
def sub(a, b): return R.DecSubtract(a, b)
def mul(a, b): return R.DecMultiply(a, b)


TWO = cell("2")
THREE = cell("3")

# The graphs: name -> (token text with the stand-ins of EvalText.h, function).
Y_GRAPHS = {
    "square": ("X*X", lambda x: mul(x, x)),
    "line": ("3*X+1", lambda x: add(mul(THREE, x), cell("1"))),
}
X_GRAPHS = {
    "square": ("callback y*y", lambda y: mul(y, y)),
    "flat": ("5", lambda y: cell("5")),
}
P_GRAPHS = {
    "parabola": ("T*T\xf63*T", lambda t: (mul(t, t), mul(THREE, t))),
    "vertical": ("2\xf6T", lambda t: (cell("2"), t)),
}
R_GRAPHS = {
    "spiral": ("2*\xce", lambda t: mul(TWO, t)),
}


def derivative_step(x):
    """h = 1E(e - 8) for the decimal exponent e of x (0 for zero)."""
    if R.is_fraction(x):
        x = R.fraction_to_decimal(x)
    e = R.real_exponent(x)
    if e - 8 < -99:
        return MA, R.err_cell(MA)
    return 0, R.real_cell(F(10) ** (e - 8))


def quotient(n, d):
    if R.is_error(n):
        return n
    if R.is_error(d):
        return d
    if R.RealIsEqual(d, R.ZERO) != 0:
        return R.err_cell(MA)
    return clean(R.DecDivide(n, d))


def outcome(code):
    return 0 if code in (3, 17, 29) else code


def err_of(*cells):
    for c in cells:
        if R.is_error(c):
            return c[1]
    return 0


def y_slope(f, x, y, x_family=False):
    """The slope of a Y= (or X=) graph; the result and the slope cell."""
    e = err_of(x, y)
    if e:
        return outcome(e), R.err_cell(e)
    v = y if x_family else x
    r, h = derivative_step(v)
    if r:
        return outcome(r), R.err_cell(r)
    fp = f(add(v, h))
    fm = f(sub(v, h))
    e = err_of(fp, fm)
    if e:
        return outcome(e), R.err_cell(e)
    d = sub(fp, fm)
    twice = add(h, h)
    return 0, quotient(twice, d) if x_family else quotient(d, twice)


def p_slopes(g, t):
    r, h = derivative_step(t)
    if r:
        e = R.err_cell(r)
        return outcome(r), e, e, e
    xp, yp = g(add(t, h))
    xm, ym = g(sub(t, h))
    e = err_of(xp, yp, xm, ym)
    if e:
        c = R.err_cell(e)
        return outcome(e), c, c, c
    twice = add(h, h)
    dx = sub(xp, xm)
    dy = sub(yp, ym)
    return 0, quotient(dy, dx), quotient(dx, twice), quotient(dy, twice)


RADIANS = 1


def working(c):
    """The working form of a decimal cell as the function kernels take it."""
    b = R.unpack_plain(c)
    n = []
    for byte in b[:10]:
        n += [byte >> 4, byte & 15]
    word = b[10] | b[11] << 8
    return core.Unp(n[0], int("".join(map(str, n[1:16]))), int("".join(map(str, n[16:20]))), int("%x" % word))


def angle_op(name, c, unit=RADIANS):
    """RealSin / RealCos: an error passes, the kernel runs on the working form,
    the form is packed (a refused argument packs as Ma ERROR)."""
    if R.is_error(c):
        return c
    if R.is_fraction(c):
        c = R.fraction_to_decimal(c)
    u, _ = FV.kernel(name, working(c), unit)
    return R.pack(u.to_bytes())


def polar_point(g, t):
    """X, Y and r of a polar graph at theta: cos and sin cleaned, each
    product with r cleaned."""
    r = g(t)
    c = clean(angle_op("cos", t))
    s = clean(angle_op("sin", t))
    return clean(mul(r, c)), clean(mul(r, s)), r


def r_slopes(g, t, x, y):
    """dY/dX and dr/dtheta of a polar graph; the result, slope and second."""
    e = err_of(x, y, t)
    if e:
        c = R.err_cell(e)
        return outcome(e), c, c
    r, h = derivative_step(t)
    if r:
        c = R.err_cell(r)
        return outcome(r), c, c
    xp, yp, rp = polar_point(g, add(t, h))
    xm, ym, rm = polar_point(g, sub(t, h))
    e = err_of(xp, yp, xm, ym, rp, rm)
    if e:
        c = R.err_cell(e)
        return outcome(e), c, c
    return 0, quotient(sub(yp, ym), sub(xp, xm)), quotient(sub(rp, rm), add(h, h))


def step_value(ts, k, p):
    t = clean(R.DecMultiply(R.real_cell(F(k)), p))
    t = clean(R.DecAdd(ts, t))
    # snapped to 0 when its exponent lies more than 8 below the pitch's
    if not R.is_error(t) and R.RealIsEqual(t, R.ZERO) == 0:
        if R.real_exponent(t) < R.real_exponent(p) - 8:
            t = R.ZERO
    return t


def clamp_t(v, ts, te, p, own):
    if not own and R.RealIsLess(p, R.ZERO):
        if R.RealIsGreater(v, ts):
            return ts
        if R.RealIsLess(v, te):
            return te
        return v
    if R.RealIsGreater(v, te):
        return te
    if R.RealIsLess(v, ts):
        return ts
    return v


def t_index(t, ts, p):
    q = R.DecDivide(R.DecSubtract(t, ts), p)
    q = R.RealIntg(R.DecAdd(q, cell("0.5")))
    return int(R.real_value(q))


def t_step(p, own, ts, te, k, t, key):
    """The curve trace's step for the right (30021) or left (30020) key."""
    c = step_value(ts, k, p)
    falling = R.RealIsLess(p, R.ZERO)
    ge = R.RealIsGreaterEqual(t, c)
    le = R.RealIsLessEqual(t, c)
    if key == 30021:
        if not falling:
            k += 1 if ge else 0
        elif not own:
            k += 1 if le else 0
        else:
            k -= 1 if ge else 0
    else:
        if not falling:
            k -= 1 if le else 0
        elif not own:
            k -= 1 if ge else 0
        else:
            k += 1 if le else 0
    t2 = clamp_t(step_value(ts, k, p), ts, te, p, own)
    return t_index(t2, ts, p), t2


def shift(key, planes):
    p = bytearray(planes)
    if key == 30021:
        p[0:2047] = p[1:2048]
        for row in range(128):
            b = row * 16
            p[b] &= 0x7F
            p[b + 14] &= 0xFE
            p[b + 15] = 0
    else:
        p[1:2048] = planes[0:2047]
        for row in range(128):
            b = row * 16
            p[b] = 0
            p[b + 1] &= 0x3F
    return bytes(p)


def seeded_planes(seed):
    rng = random.Random(seed)
    return bytes(rng.randrange(256) for _ in range(2048))


SHAPES = {
    "pointer": ([0x63, 0x63, 0, 0, 0, 0x63, 0x63], [0x1C, 0x14, 0x77, 0x41, 0x77, 0x14, 0x1C], None),
    "select": ([0x7F, 0x41, 0x41, 0x41, 0x41, 0x41, 0x7F], [0, 0, 0x1C, 0x1C, 0x1C, 0, 0], None),
    "plus": (None, [0x08, 0x08, 0x08, 0x7F, 0x08, 0x08, 0x08], [0x14, 0x14, 0x77, 0, 0x77, 0x14, 0x14]),
    "diamond": (None, [0, 0x08, 0x1C, 0x3E, 0x1C, 0x08, 0], [0] * 7),
}


def background(kind, x, y):
    if kind == "set":
        return 1
    if kind == "clear":
        return 0
    return (x + y) % 2


def shape(kind, px, py, bg):
    keep, setr, clear = SHAPES[kind]
    screen = {}
    for y in range(64):
        for x in range(128):
            screen[(x, y)] = background(bg, x, y)
    for r in range(7):
        for c in range(7):
            x, y = px - 3 + c, py - 3 + r
            if not (0 <= x < 128 and 0 <= y < 64):
                continue
            bit = 0x40 >> c
            old = screen[(x, y)]
            if keep is not None:
                new = (1 if keep[r] & bit and old else 0) | (1 if setr[r] & bit else 0)
            else:
                new = (old and not clear[r] & bit) or bool(setr[r] & bit)
            screen[(x, y)] = 1 if new else 0
    rows = []
    for y in range(py - 4, py + 5):
        row = ""
        for x in range(px - 4, px + 5):
            row += "#" if 0 <= x < 128 and 0 <= y < 64 and screen[(x, y)] else "."
        rows.append(row)
    return "/".join(rows)


def main():
    out = ["# written by gen_trace_vectors.py; do not edit"]
    for text in ["0", "1", "250", "-3.7", "1.23456789", "1E-5", "12345.678", "9E-91", "1E-92", "-5E-99", "9.99E99"]:
        r, h = derivative_step(cell(text))
        out.append(f"step {hx(cell(text))} -> {r} {hx(h)}")
    xs = ["0", "1", "0.5", "250", "-3.7", "1.23456789", "1E-5", "12345.678", "-0.001"]
    for name, (_, f) in Y_GRAPHS.items():
        for text in xs:
            x = cell(text)
            y = f(x)
            r, s = y_slope(f, x, y)
            out.append(f"yslope {name} {hx(x)} {hx(y)} -> {r} {hx(s)} | {hx(x)} {hx(y)}")
    bad = R.err_cell(3)
    r, s = y_slope(Y_GRAPHS["square"][1], bad, cell("1"))
    out.append(f"yslope square {hx(bad)} {hx(cell('1'))} -> {r} {hx(s)} | {hx(bad)} {hx(cell('1'))}")
    for name, (_, f) in X_GRAPHS.items():
        for text in ["1", "0", "-2.5", "3.3"]:
            y = cell(text)
            x = f(y)
            r, s = y_slope(f, x, y, True)
            out.append(f"xslope {name} {hx(x)} {hx(y)} -> {r} {hx(s)} | {hx(x)} {hx(y)}")
    for name, (_, g) in P_GRAPHS.items():
        for text in ["0", "1", "-2", "0.75", "31.4"]:
            t = cell(text)
            x, y = g(t)
            r, s, d2, d3 = p_slopes(g, t)
            out.append(f"pslope {name} {hx(t)} {hx(x)} {hx(y)} -> {r} {hx(s)} {hx(d2)} {hx(d3)} | "
                       f"{hx(t)} {hx(x)} {hx(y)}")
    for name, (_, g) in R_GRAPHS.items():
        for text in ["0", "1", "2.5", "-1.2", "0.785398163397448", "3.14159265358979", "1E-5", "40"]:
            t = cell(text)
            x, y, r0 = polar_point(g, t)
            r, s, d2 = r_slopes(g, t, x, y)
            out.append(f"rslope {name} {hx(t)} {hx(x)} {hx(y)} {hx(r0)} -> {r} {hx(s)} {hx(d2)} | "
                       f"{hx(t)} {hx(r0)} {hx(x)} {hx(y)}")
    cases = [
        ("0.1", 0, "0", "6.3", 0, "0", 30021), ("0.1", 0, "0", "6.3", 5, "0.5", 30020),
        ("0.1", 0, "0", "6.3", 3, "0.33", 30021), ("0.1", 0, "0", "6.3", 3, "0.27", 30021),
        ("0.1", 0, "0", "6.3", 3, "0.27", 30020), ("0.1", 0, "0", "0.3", 3, "0.3", 30021),
        ("0.1", 0, "0", "6.3", 0, "0", 30020),
        ("-0.1", 0, "6.3", "0", 0, "6.3", 30021), ("-0.1", 0, "6.3", "0", 2, "6.1", 30020),
        ("-0.1", 0, "6.3", "0", 2, "6.15", 30021), ("-0.1", 0, "6.3", "0", 0, "6.3", 30020),
        ("-0.1", 1, "-1", "1", 0, "-1", 30021), ("-0.1", 1, "-1", "1", -3, "-0.7", 30021),
        ("-0.1", 1, "-1", "1", -3, "-0.7", 30020), ("-0.1", 1, "-1", "1", -3, "-0.65", 30020),
        ("0.0628318530717958", 0, "0", "6.28318530717958", 99, "6.22035345410778", 30021),
        ("0.0628318530717958", 0, "0", "6.28318530717958", 100, "6.28318530717958", 30021),
        ("0.0628318530717958", 0, "0", "6.28318530717958", 1, "0.0628318530717958", 30020),
    ]
    for p, own, ts, te, k, t, key in cases:
        k2, t2 = t_step(cell(p), own, cell(ts), cell(te), k, cell(t), key)
        out.append(f"tstep {hx(cell(p))} {own} {hx(cell(ts))} {hx(cell(te))} {ts} {te} {k} {hx(cell(t))} {key} "
                   f"-> {k2} {hx(t2)}")
    for key in (30020, 30021):
        for seed in (1, 2):
            planes = seeded_planes(seed)
            out.append(f"shift {key} {planes.hex().upper()} -> {shift(key, planes).hex().upper()}")
    for kind in SHAPES:
        for (x, y) in [(0, 0), (127, 63), (64, 32), (2, 61)]:
            for bg in ("clear", "set", "checker"):
                out.append(f"shape {kind} {x} {y} {bg} -> {shape(kind, x, y, bg)}")
    print("\n".join(out))


if __name__ == "__main__":
    main()
