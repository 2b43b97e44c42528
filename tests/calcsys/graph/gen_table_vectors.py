#!/usr/bin/env python3
"""Reference model of the function table: the generation of its rows from a
table range or a list, the cells of Y=, parametric and polar functions with
and without derivatives, and the cursor moves of the table screens as a pure
state machine. Written from the table's rules alone on the decimal model of
../numbers/gen_real_vectors.py and the slope model of gen_trace_vectors.py
(standard library only). It writes table_vectors.txt, which
TableVectorTest.cpp replays; the functions are the expressions named in
gen_trace_vectors.py, which the replay evaluates through the evaluator.

Cells are 12 bytes in hexadecimal. Line forms:

  range KIND DERIV NAMES START END STEP -> CODE START' END' STEP' ROWS COLUMNS CELLS...
  list KIND DERIV NAMES COUNT ELEMENTS... -> CODE ROWS COLUMNS CELLS...
  move SCREEN KEY ROWS COLUMNS C F R T -> C' F' R' T'

KIND is Y, P (parametric) or R (polar, radians); NAMES are comma-joined;
CELLS run row by row; a failed generation has 0 rows and no table. SCREEN
is 1 for the single screen (four columns) and 2 for a dual one (two).

Run:  python3 gen_table_vectors.py > table_vectors.txt
"""

import os
import sys
from fractions import Fraction as F

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "numbers"))
sys.path.insert(0, HERE)
import gen_real_vectors as R  # noqa: E402
import gen_trace_vectors as T  # noqa: E402

RANGE_ERR = 28
DIM_ERR = 9
MAX_ROWS = 255

UP, LEFT, RIGHT, DOWN = 30018, 30020, 30021, 30023


def cell(text):
    return R.real_cell(F(text))


hx = T.hx


def in_limits(c):
    """The V-Window limit test: -1E98 < value < 1E98, error values refused."""
    if R.is_error(c):
        return False
    v = R.real_value(R.fraction_to_decimal(c))
    return -F(10) ** 98 < v < F(10) ** 98


def columns_per_function(kind, deriv):
    return {"Y": (1, 2), "P": (2, 5), "R": (1, 3)}[kind][1 if deriv else 0]


def row_cells(kind, deriv, funcs, x):
    """The cells of one row after the variable cell."""
    out = []
    for f in funcs:
        if kind == "Y":
            y = f(x)
            if deriv:
                _, s = T.y_slope(f, x, y)
                out += [y, s]
            else:
                out.append(y)
        elif kind == "P":
            px, py = f(x)
            if deriv:
                _, s, d2, d3 = T.p_slopes(f, x)
                e = T.err_of(px, py)
                if e:
                    s = d2 = d3 = R.err_cell(e)
                out += [px, py, d2, d3, s]
            else:
                out += [px, py]
        else:
            px, py, r = T.polar_point(f, x)
            if deriv:
                _, s, d2 = T.r_slopes(f, x, px, py)
                out += [r, d2, s]
            else:
                out.append(r)
    return out


def row_x(start, step, i):
    """start + i * step, cleaned after the product and the sum and snapped to
    0 when its exponent lies more than 8 below the step's."""
    n = T.clean(R.DecMultiply(R.real_cell(F(i)), step))
    x = T.clean(R.DecAdd(start, n))
    if not R.is_error(x) and R.RealIsEqual(x, R.ZERO) == 0:
        if R.real_exponent(x) < R.real_exponent(step) - 8:
            x = R.ZERO
    return x


def from_range(kind, deriv, funcs, start, end, step):
    """Code, the range afterwards, rows."""
    if not (in_limits(start) and in_limits(end) and in_limits(step)):
        return RANGE_ERR, (start, end, step), []
    if (R.RealIsGreater(start, end) and R.RealIsGreater(step, R.ZERO)) or \
            (R.RealIsLess(start, end) and R.RealIsLess(step, R.ZERO)):
        step = R.DecNegate(step)
    q = R.DecDivide(R.DecSubtract(end, start), step)
    if R.is_error(q) or R.RealIsLess(q, R.ZERO) or not R.RealIsLess(q, cell("32767")):
        return RANGE_ERR, (start, end, step), []
    n = int(R.real_value(R.RealIntg(q))) + 1
    if n > MAX_ROWS:
        return RANGE_ERR, (start, end, step), []
    rows = []
    for i in range(n):
        x = row_x(start, step, i)
        rows.append([x] + row_cells(kind, deriv, funcs, x))
    return 0, (start, end, step), rows


def from_list(kind, deriv, funcs, elements):
    if not 1 <= len(elements) <= MAX_ROWS:
        return DIM_ERR, []
    return 0, [[x] + row_cells(kind, deriv, funcs, x) for x in elements]


FUNCS = {"Y": T.Y_GRAPHS, "P": T.P_GRAPHS, "R": T.R_GRAPHS}


def flat(rows):
    return " ".join(hx(c) for r in rows for c in r)


def gen_lines():
    out = []
    ranges = [("1", "5", "1"), ("5", "1", "1"), ("-1", "1", "0.25"), ("0", "-2", "0.5"),
              ("1", "300", "1"), ("1", "255", "1"), ("1", "256", "1"), ("0", "1", "0"), ("3", "3", "0"),
              ("-0.3", "0.3", "0.1"), ("1E99", "1", "1"), ("1E49", "1E51", "5E50"), ("0", "1E9", "1E-4"),
              ("2", "2", "1"), ("0", "1", "0.3")]
    sets = [("Y", ["square"]), ("Y", ["square", "line"]), ("P", ["parabola"]), ("P", ["parabola", "vertical"]),
            ("R", ["spiral"])]
    for kind, names in sets:
        for deriv in (0, 1):
            funcs = [FUNCS[kind][n][1] for n in names]
            for s, e, p in ranges:
                if kind != "Y" and s in ("1", "1E99", "0") and e in ("300", "255", "1E9"):
                    continue
                code, (s2, e2, p2), rows = from_range(kind, deriv, funcs, cell(s), cell(e), cell(p))
                columns = 1 + columns_per_function(kind, deriv) * len(funcs)
                out.append(f"range {kind} {deriv} {','.join(names)} {hx(cell(s))} {hx(cell(e))} {hx(cell(p))} -> "
                           f"{code} {hx(s2)} {hx(e2)} {hx(p2)} {len(rows)} {columns if rows else 0} {flat(rows)}".rstrip())
            for elements in (["2", "-1", "0.5"], ["7"], [], [str(i) for i in range(256)],
                             [str(i) for i in range(255)]):
                if len(elements) > 200 and (kind != "Y" or len(names) > 1 or deriv):
                    continue
                cells = [cell(x) for x in elements]
                code, rows = from_list(kind, deriv, funcs, cells)
                columns = 1 + columns_per_function(kind, deriv) * len(funcs)
                out.append(f"list {kind} {deriv} {','.join(names)} {len(cells)} {' '.join(hx(c) for c in cells)} -> "
                           f"{code} {len(rows)} {columns if rows else 0} {flat(rows)}".rstrip())
    return out


def row_down(r, t):
    return (r + 1, t) if r < 4 else (r, t + 1)


def row_up(r, t):
    return (r, t - 1) if r == 1 and t > 1 else (r - 1, t)


def move(screen, key, rows, columns, c, f, r, t):
    """The cursor after one key: the screen column c (1 the variable), the
    column offset f, the screen row r (1..4) and the top row t."""
    current = t + r - 1
    first, last = current == 1, current == rows
    if key == UP:
        if r == 1:
            return c, f, r, t - 1 if t > 1 else t
        return c, f, r - 1, t
    if key == DOWN:
        if last:
            return c, f, r, t
        return (c, f) + row_down(r, t)
    if screen == 1:
        if key == LEFT:
            if c > 2:
                return c - 1, f, r, t
            if c == 2:
                return (c, f - 1, r, t) if f > 1 else (1, f, r, t)
            if first:
                return c, f, r, t
            c2, f2 = (4, columns - 3) if columns >= 4 else (columns, f)
            return (c2, f2) + row_up(r, t)
        if c < 4 and c < columns:
            return c + 1, f, r, t
        if f < columns - 3:
            return c, f + 1, r, t
        if last:
            return c, f, r, t
        return (1, 1) + row_down(r, t)
    if key == LEFT:
        if c == 2:
            return (c, f - 1, r, t) if f > 1 else (1, f, r, t)
        if first:
            return c, f, r, t
        return (2, columns - 1) + row_up(r, t)
    if c == 1:
        return 2, f, r, t
    if f < columns - 1:
        return c, f + 1, r, t
    if last:
        return c, f, r, t
    return (1, 1) + row_down(r, t)


def states(screen, rows, columns):
    width = 4 if screen == 1 else 2
    for t in range(1, max(1, rows - 3) + 1):
        for r in range(1, min(4, rows - t + 1) + 1):
            for c in range(1, min(width, columns) + 1):
                for f in range(1, max(1, columns - width + 1) + 1):
                    yield c, f, r, t


def move_lines():
    out = []
    for screen, widths in ((1, (2, 3, 4, 6)), (2, (2, 3, 6))):
        for rows in (1, 2, 4, 5, 7):
            for columns in widths:
                for state in states(screen, rows, columns):
                    for key in (UP, LEFT, RIGHT, DOWN):
                        after = move(screen, key, rows, columns, *state)
                        out.append(f"move {screen} {key} {rows} {columns} {' '.join(map(str, state))} -> "
                                   f"{' '.join(map(str, after))}")
    return out


def main():
    out = ["# written by gen_table_vectors.py; do not edit"]
    out += gen_lines()
    out += move_lines()
    print("\n".join(out))


if __name__ == "__main__":
    main()
