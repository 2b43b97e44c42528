#!/usr/bin/env python3
"""Reference model of the regression formula that the result screens copy
into a graph function, and generator of regression_formula_vectors.txt.

It stands on the landed edit-text model (real_to_edit of
../../numbers/gen_real_vectors.py) and calls no C++ code. Per kind the
formula is a fixed sequence of coefficients (a-e), the letter X, the
tokens + (0x89), square (0x8B), power (0xA8), ln (0x85), e^ (0xA5),
sin (0x81), division (0xB9) and negative (0x99), and the plain characters
( ) 1 3 4. Each coefficient is its whole edit text, so a negative one keeps
its own negation sign (0x87) after a +.

Lines:

    formula KIND A B C D E -> TEXT

KIND 9-18; A-E the 12-byte cells of the coefficients in hexadecimal ("-" for
a coefficient the kind lacks); TEXT the token bytes in hexadecimal.

Run:  python3 gen_regression_formula_vectors.py > regression_formula_vectors.txt
"""

import contextlib
import io
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "numbers"))
with contextlib.redirect_stdout(io.StringIO()):
    import gen_real_vectors as rv  # noqa: E402

X = ord('X')
PLUS, SQUARE, POWER, LN, EXP, SIN, DIVIDE, NEGATIVE = 0x89, 0x8B, 0xA8, 0x85, 0xA5, 0x81, 0xB9, 0x99
OPEN, CLOSE = ord('('), ord(')')

# The formula of each kind: letters name coefficients, numbers are bytes.
FORMULAS = {
    9: ['a', X, PLUS, 'b'],
    10: ['a', X, PLUS, 'b'],
    11: ['a', X, SQUARE, PLUS, 'b', X, PLUS, 'c'],
    12: ['a', X, POWER, ord('3'), PLUS, 'b', X, SQUARE, PLUS, 'c', X, PLUS, 'd'],
    13: ['a', X, POWER, ord('4'), PLUS, 'b', X, POWER, ord('3'), PLUS, 'c', X, SQUARE, PLUS, 'd', X, PLUS, 'e'],
    14: ['a', PLUS, 'b', LN, X],
    15: ['a', EXP, OPEN, 'b', X, CLOSE],
    16: ['a', X, POWER, 'b'],
    17: ['a', SIN, OPEN, 'b', X, PLUS, 'c', CLOSE, PLUS, 'd'],
    18: ['c', DIVIDE, OPEN, ord('1'), PLUS, 'a', EXP, OPEN, NEGATIVE, 'b', X, CLOSE, CLOSE],
}


def edit_text(cell):
    return rv.real_to_edit(cell).rstrip(b'\0')


def formula(kind, cells):
    out = bytearray()
    for part in FORMULAS[kind]:
        if isinstance(part, str):
            out += edit_text(cells['abcde'.index(part)])
        else:
            out.append(part)
    return bytes(out)


def used(kind):
    return {p for p in FORMULAS[kind] if isinstance(p, str)}


def cell(text):
    return rv.text_to_value(text.encode())


# Coefficient sets: integers, negatives, decimals, exponent forms both ways,
# fractions (proper, negative, mixed) and zero.
SETS = [
    ["2", "-3", "4", "-5", "6"],
    ["1", "1", "1", "1", "1"],
    ["-0.5", "0.25", "-0.125", "0.0625", "-1"],
    ["1.23456789012345", "-9.87654321", "0.001", "-0.01", "12345.6789"],
    ["1.5E-12", "-2.75E15", "3E10", "-4.125E-3", "6.02E23"],
    ["1a3", "-2a5", "1a2a3", "-7a11", "5a8"],
    ["0", "-0", "0", "0", "0"],
    ["9999999999", "-12345678901", "0.0123", "-0.00012", "1E-99"],
]


def main():
    print("# Regression formula vectors: written by gen_regression_formula_vectors.py (reference model).")
    for kind in sorted(FORMULAS):
        for texts in SETS:
            cells = [cell(t) for t in texts]
            names = used(kind)
            hexes = [c.hex() if l in names else "-" for c, l in zip(cells, 'abcde')]
            print("formula", kind, *hexes, "->", formula(kind, cells).hex())


if __name__ == "__main__":
    main()
