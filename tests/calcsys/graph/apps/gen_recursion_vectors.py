#!/usr/bin/env python3
"""Reference model of the recursion table generation, written from its rules
alone on the decimal model of ../../numbers/gen_real_vectors.py (standard
library only): the references of a formula and the dependency mask, the range
check, the row count, the working values, the first rows of each type, the
steps with their shift and running sums, and the Ma and Non-Real terms kept as
error values. The formulas are Python functions over the model; the replay
(RecursionVectorTest.cpp) stores the same formulas as token texts and runs
them through the evaluator.

Cells are 12 bytes in hexadecimal. Line form:
  gen TYPE SUMS START END A0 B0 C0 A1 B1 C1 A2 B2 C2 FA FB FC SEL -> CODE ROWS COLUMNS CELLS...
TYPE is setup item 48 (0-4); SUMS 1 for the sum display on; FA FB FC name the
formulas of AN, BN, CN ("-" for none); SEL is the selection mask (1 AN, 2 BN,
4 CN). CELLS run row by row; a failed generation writes CODE alone.
  refs TEXTHEX -> BITS
the reference bits of a formula text (items that may lack their terminator).
  web NAME START STEPS -> X Y X Y ...
the points of the web walk of formula AN from its web start value: (START, 0)
first, then alternately y := f(x) and x := y, one point per step; a step whose
evaluation fails writes "E" and its error number and ends the line.

Run:  python3 gen_recursion_vectors.py > recursion_vectors.txt
"""

import os
import sys
from fractions import Fraction as F

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "numbers"))
import gen_real_vectors as R  # noqa: E402

RANGE_ERR = 28
NO_FORMULA = 30
SYNTAX = 2
MA = 3
NON_REAL = 17

AN, AN1, BN, BN1, CN, CN1, NF = 0x110, 0x111, 0x113, 0x114, 0x116, 0x117, 0x119
SUMA, SUMB, SUMC, NROW = 0x11A, 0x11B, 0x11C, 0x11D
TERM = {1: AN, 2: BN, 3: CN}
NEXT = {1: AN1, 2: BN1, 3: CN1}
SUM = {1: SUMA, 2: SUMB, 3: SUMC}
LEADS = (0x7F, 0xF7, 0xF9, 0xE5, 0xE6, 0xE7)


def cell(text):
    return R.real_cell(F(text))


def hx(c):
    return c.hex().upper()


def clean(c):
    if R.is_error(c):
        return c
    return R.real_cell(R.clean_noise(R.real_value(c)))


def stat_add(a, b):
    if R.is_error(a):
        return a
    if R.is_error(b):
        return b
    return clean(R.DecAdd(a, b))


class EvalError(Exception):
    def __init__(self, code):
        super().__init__(code)
        self.code = code


def read(w, typ, code):
    """A working term as the evaluator reads it: a term the type lacks is a
    Syntax ERROR, an error value read is that error."""
    allowed = {0: set(), 1: {AN, BN, CN}, 2: {AN, BN, CN}}.get(typ, {AN, BN, CN, AN1, BN1, CN1})
    if code != NF and code not in allowed:
        raise EvalError(SYNTAX)
    c = w[code]
    if R.is_error(c):
        raise EvalError(c[1])
    return c


def checked(c):
    if R.is_error(c):
        raise EvalError(c[1])
    return c


def add(a, b): return checked(R.DecAdd(a, b))
def sub(a, b): return checked(R.DecSubtract(a, b))
def mul(a, b): return checked(R.DecMultiply(a, b))
def div(a, b): return checked(R.DecDivide(a, b))


# name: (token text as the replay writes it, model function (w, type) -> cell)
FORMULAS = {
    "twice": ("2*\\x7F\\xA0", lambda w, t: mul(cell(2), read(w, t, AN))),
    "half": ("0.5*\\x7F\\xA0+1", lambda w, t: add(mul(cell("0.5"), read(w, t, AN)), cell(1))),
    "bplus": ("\\x7F\\xA7+1", lambda w, t: add(read(w, t, BN), cell(1))),
    "aplusn": ("\\x7F\\xA0+\\x7F\\xA3", lambda w, t: add(read(w, t, AN), read(w, t, NF))),
    "fib": ("\\x7F\\xA1+\\x7F\\xA0", lambda w, t: add(read(w, t, AN1), read(w, t, AN))),
    "bfib": ("\\x7F\\xA8-\\x7F\\xA0", lambda w, t: sub(read(w, t, BN1), read(w, t, AN))),
    "cmix": ("\\xF9\\x12-\\x7F\\xA0", lambda w, t: sub(read(w, t, CN), read(w, t, AN))),
    "recip": ("1/(\\x7F\\xA3-2)", lambda w, t: div(cell(1), sub(read(w, t, NF), cell(2)))),
    "square": ("\\x7F\\xA3*\\x7F\\xA3", lambda w, t: mul(read(w, t, NF), read(w, t, NF))),
    "third": ("\\x7F\\xA0/3+\\x7F\\xA3", lambda w, t: add(div(read(w, t, AN), cell(3)), read(w, t, NF))),
}


def text_bytes(text):
    """The bytes of a replay text (operators as the replay's stand-ins)."""
    ops = {"+": 0x89, "-": 0x99, "*": 0xA9, "/": 0xB9}
    raw = text.encode("latin-1").decode("unicode_escape").encode("latin-1")
    out = []
    second = False
    for b in raw:
        if second:
            out.append(b)
            second = False
            continue
        second = b in LEADS
        out.append(ops.get(chr(b), b))
    return bytes(out)


def refs(text):
    """Reference bits of a formula text; a text without its terminator refers
    to nothing."""
    if text is None or 0 not in text:
        return 0
    bits = 0
    i = 0
    while text[i] != 0:
        lead = text[i]
        if lead in LEADS:
            if i + 1 >= len(text) or text[i + 1] == 0:
                break
            second = text[i + 1]
            if lead == 0x7F and second in (0xA0, 0xA1):
                bits |= 1
            elif lead == 0x7F and second in (0xA7, 0xA8):
                bits |= 2
            elif lead == 0xF9 and second in (0x12, 0x13):
                bits |= 4
            i += 2
        else:
            i += 1
    return bits


def dependencies(names, sel):
    d = [0] + [refs(text_bytes(FORMULAS[n][0]) + b"\0") if n != "-" else 0 for n in names]
    d1 = d[1] | (d[2] if d[1] & 2 else 0) | (d[3] if d[1] & 4 else 0)
    d2 = d[2] | (d1 if d[2] & 1 else 0) | (d[3] if d[2] & 4 else 0)
    d3 = d[3] | (d1 if d[3] & 1 else 0) | (d2 if d[3] & 2 else 0)
    mask = 0
    for i, dd in ((1, d1), (2, d2), (3, d3)):
        if sel & (1 << (i - 1)) and names[i - 1] != "-":
            mask |= (8 << i) | dd | (1 << (i - 1))
    return mask


def bad_range(typ, start, end):
    if typ in (2, 4) and (start < 1 or end < 1):
        return True
    if start > end:
        return True
    for v in (start, end):
        if v < 0 and v != int(v):
            return True
        if v > F(10) ** 14:
            return True
    return False


def generate(typ, sums, start_c, end_c, init, names, sel):
    start, end = R.real_value(start_c), R.real_value(end_c)
    mask = dependencies(names, sel)
    if bad_range(typ, start, end):
        return RANGE_ERR, None
    d = end - start
    if d < 0 or d >= 1000:
        return RANGE_ERR, None
    rows = int(d) + 1
    if rows > 255:
        return RANGE_ERR, None
    shown = [i for i in (1, 2, 3) if mask & (8 << i)]
    columns = 1 + len(shown) * (2 if sums else 1)
    if columns == 1:
        return NO_FORMULA, None
    table = [[R.zero_cell()] * columns for _ in range(rows)]
    w = {c: R.zero_cell() for c in range(0x110, 0x11E)}
    a0 = {1: init[0], 2: init[1], 3: init[2]}
    a1 = {1: init[3], 2: init[4], 3: init[5]}
    a2 = {1: init[6], 2: init[7], 3: init[8]}
    for i in (1, 2, 3):
        if typ in (1, 2):
            w[TERM[i]] = w[SUM[i]] = (a0 if typ == 1 else a1)[i]
        elif typ in (3, 4):
            first, second = (a0, a1) if typ == 3 else (a1, a2)
            w[TERM[i]] = first[i]
            w[NEXT[i]] = second[i]
            w[SUM[i]] = stat_add(first[i], second[i])

    def put(row, i, term, total):
        col = 1 + shown.index(i) * (2 if sums else 1)
        table[row][col] = term
        if sums:
            table[row][col + 1] = total

    n = start_c
    k = int(start) if start == int(start) and 0 <= start <= 9 else -1

    def start_row(kind, row):
        nonlocal n
        for i in shown:
            if kind == 1:
                put(row, i, w[TERM[i]], w[TERM[i]])
            else:
                put(row, i, w[NEXT[i]], w[SUM[i]])
        table[row][0] = n
        n = R.DecAdd(n, cell(1))

    row = 0
    if typ == 1:
        if k == 0:
            start_row(1, 0)
            row = 1
        else:
            n = cell(1)
    elif typ == 2:
        if k == 1:
            start_row(1, 0)
            row = 1
        else:
            n = cell(2)
    elif typ in (3, 4):
        base = 0 if typ == 3 else 1
        if k == base:
            start_row(1, 0)
            row = 1
            if end != start:
                start_row(2, 1)
                row = 2
        elif k == base + 1:
            start_row(2, 0)
            row = 1
        else:
            n = cell(2 if typ == 3 else 3)
    while row < rows:
        in_range = R.real_value(n) >= start
        w[NF] = R.DecSubtract(n, cell({0: 0, 1: 1, 2: 1, 3: 2, 4: 2}[typ]))
        new = {}
        for i in (1, 2, 3):
            if not mask & (1 << (i - 1)):
                continue
            try:
                v = FORMULAS[names[i - 1]][1](w, typ) if names[i - 1] != "-" else None
                if v is None:
                    raise EvalError(SYNTAX)
            except EvalError as e:
                if e.code not in (MA, NON_REAL):
                    return e.code, None
                v = R.err_cell(e.code)
            new[i] = v
            if sums:
                w[SUM[i]] = stat_add(w[SUM[i]], v)
            if in_range and (mask & (8 << i)):
                put(row, i, v, w[SUM[i]])
        if in_range:
            table[row][0] = n
        n = R.DecAdd(n, cell(1))
        for i, v in new.items():
            if typ in (1, 2):
                w[TERM[i]] = v
            elif typ in (3, 4):
                w[TERM[i]] = w[NEXT[i]]
                w[NEXT[i]] = v
        row += 1 if in_range else 0
    return 0, table


CASES = [
    # type sums start end inits(a0 b0 c0 a1 b1 c1 a2 b2 c2) formulas sel
    (1, 0, "0", "5", "1 0 0 0 0 0 0 0 0", "twice - -", 1),
    (1, 0, "3", "6", "1 0 0 0 0 0 0 0 0", "twice - -", 1),
    (1, 1, "0", "6", "0 0 0 0 0 0 0 0 0", "half - -", 1),
    (1, 0, "0", "4", "1 5 0 0 0 0 0 0 0", "bplus aplusn -", 1),
    (1, 1, "0", "4", "1 5 2 0 0 0 0 0 0", "bplus aplusn cmix", 5),
    (1, 1, "0", "4", "1 5 2 0 0 0 0 0 0", "aplusn - cmix", 7),
    (1, 0, "0", "5", "1 0 0 0 0 0 0 0 0", "recip - -", 1),
    (1, 1, "0", "5", "1 0 0 0 0 0 0 0 0", "recip - -", 1),
    (1, 0, "2", "2", "1 0 0 0 0 0 0 0 0", "twice - -", 1),
    (1, 0, "5", "2", "1 0 0 0 0 0 0 0 0", "twice - -", 1),
    (1, 0, "0", "1000", "1 0 0 0 0 0 0 0 0", "aplusn - -", 1),
    (1, 0, "0", "255", "1 0 0 0 0 0 0 0 0", "aplusn - -", 1),
    (1, 0, "1", "255", "1 0 0 0 0 0 0 0 0", "aplusn - -", 1),
    (1, 0, "0", "254", "1 0 0 0 0 0 0 0 0", "aplusn - -", 1),
    (1, 0, "0", "5", "1 0 0 0 0 0 0 0 0", "twice - -", 0),
    (1, 1, "0", "5", "3 0 0 0 0 0 0 0 0", "third - -", 1),
    (1, 0, "2.5", "5.5", "1 0 0 0 0 0 0 0 0", "aplusn - -", 1),
    (1, 0, "-2.5", "3", "1 0 0 0 0 0 0 0 0", "twice - -", 1),
    (1, 0, "0", "1E+15", "1 0 0 0 0 0 0 0 0", "twice - -", 1),
    (0, 1, "1", "6", "0 0 0 0 0 0 0 0 0", "square - recip", 5),
    (0, 0, "2.5", "5", "0 0 0 0 0 0 0 0 0", "square - -", 1),
    (0, 0, "1", "3", "0 0 0 0 0 0 0 0 0", "twice - -", 1),
    (2, 0, "1", "5", "0 0 0 1 0 0 0 0 0", "twice - -", 1),
    (2, 1, "3", "6", "0 0 0 1 2 0 0 0 0", "aplusn bplus -", 3),
    (2, 0, "0", "5", "0 0 0 1 0 0 0 0 0", "twice - -", 1),
    (3, 0, "0", "10", "0 0 0 1 0 0 0 0 0", "fib - -", 1),
    (3, 1, "0", "10", "0 0 0 1 0 0 0 0 0", "fib - -", 1),
    (3, 1, "0", "0", "2 0 0 3 0 0 0 0 0", "fib - -", 1),
    (3, 1, "1", "6", "1 2 0 1 3 0 0 0 0", "fib bfib -", 3),
    (3, 0, "4", "8", "1 2 0 1 3 0 0 0 0", "fib bfib -", 2),
    (4, 1, "1", "6", "0 0 0 1 0 0 1 0 0", "fib - -", 1),
    (4, 0, "2", "6", "0 0 0 1 0 0 1 0 0", "fib - -", 1),
    (4, 1, "5", "9", "0 0 0 1 0 0 1 0 0", "fib - -", 1),
    (4, 0, "0", "5", "0 0 0 1 0 0 1 0 0", "fib - -", 1),
]

REFS = [
    "7FA0897FA300", "7FA8997FA000", "F912997FA000", "F71200", "F7", "7FA089F7",
    "F7A07FA000", "7F", "00", "E5A07FA100", "F913", "31B97FA7",
    "31" * 296 + "F91300", "31" * 298 + "F7",
]

WEBS = [
    ("half", "0", 12), ("half", "3", 12), ("twice", "0.1", 9), ("athird", "1", 14),
    ("athird", "-7.25", 8), ("inv", "2", 7), ("inv", "0", 3),
]

WEB_FORMULAS = {
    "half": FORMULAS["half"][1],
    "twice": FORMULAS["twice"][1],
    "athird": lambda w, t: add(div(read(w, t, AN), cell(3)), cell(1)),
    "inv": lambda w, t: div(cell(1), read(w, t, AN)),
}


def web(name, start, steps):
    """The web walk: the formula's own term is the graph's X."""
    f = WEB_FORMULAS[name]
    x, y = cell(start), cell(0)
    out = [hx(x), hx(y)]
    vertical = True
    for _ in range(steps):
        if vertical:
            w = {code: cell(0) for code in range(0x110, 0x11E)}
            w[AN] = x
            try:
                y = f(w, 1)
            except EvalError as e:
                return out + ["E", str(e.code)]
        else:
            x = y
        out += [hx(x), hx(y)]
        vertical = not vertical
    return out


def main():
    print("# written by gen_recursion_vectors.py; do not edit")
    for typ, sums, start, end, inits, names, sel in CASES:
        init = [cell(x) for x in inits.split()]
        sc, ec = cell(start), cell(end)
        code, table = generate(typ, sums, sc, ec, init, names.split(), sel)
        words = ["gen", str(typ), str(sums), hx(sc), hx(ec)] + [hx(c) for c in init] + names.split() + [str(sel), "->", str(code)]
        if table is not None:
            words += [str(len(table)), str(len(table[0]))] + [hx(c) for r in table for c in r]
        print(" ".join(words))
    for text in REFS:
        print("refs", text, "->", refs(bytes.fromhex(text)))
    for name, start, steps in WEBS:
        print("web", name, start, steps, "->", " ".join(web(name, start, steps)))


if __name__ == "__main__":
    main()
