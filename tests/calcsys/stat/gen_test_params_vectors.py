#!/usr/bin/env python3
"""Reference model of the test parameter record and of the rounding of shown
test results; writes test_params_vectors.txt.

It stands on the landed model of the real operations (gen_real_vectors.py)
and calls no C++ code. From the rules of the record it builds:

- the record with its defaults: 18 signed 16-bit fields (least significant
  byte first, as the arena keeps them) then 23 value cells, 312 bytes; the
  command and graph-valid words are 0 here, the other fields and every cell
  their default (C-Level 0.95, sigma, sigma2, sx and sx2 1, the rest 0);
- where an entered number goes by item kind, and where a computed result goes
  by result id (none for the kinds and ids that keep nothing);
- the value shown on a result line: an error value unchanged; else the real
  rounding (round_digits_cell of the landed model) with the digit argument 10
  when the decimal exponent lies in -2..5 and 6 otherwise, one less for a
  negative value; a rounding that gives an error value shows the value
  unrounded.

Lines:
    defaults HEX            the 312 bytes
    kind K -> OFFSET        byte offset of the kind's cell, -1 for none
    result ID -> OFFSET     byte offset the id's value goes to, -1 for none
    round A -> C            cells in hex (24 digits)

Run:  python3 gen_test_params_vectors.py > test_params_vectors.txt
"""

import contextlib
import io
import os
import random
import struct
import sys
from fractions import Fraction as F

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "numbers"))
with contextlib.redirect_stdout(io.StringIO()):
    import gen_real_vectors as rv  # noqa: E402

# 16-bit fields in order, with their defaults (command and graph valid 0).
FIELDS = [("command", 0), ("graph valid", 0), ("Data", 1), ("condition", 0), ("item count", 1),
          ("Pooled", 0), ("Dependnt", 2), ("List", 1), ("List2", 2), ("Factor A", 1), ("Factor B", 2),
          ("Freq", 0), ("Freq2", 0), ("Observed", 1), ("Expected", 2), ("How Many", 1), ("Tail", -1),
          ("Save Res", 0)]
# Cells by byte offset, with their defaults.
CELLS = {36: "0", 48: "0", 60: "0", 72: "1", 84: "1", 96: "0", 108: "0", 120: "0", 132: "0", 144: "0",
         156: "0", 168: "0", 180: "1", 192: "1", 204: "0", 216: "0.95", 228: "0", 240: "0", 252: "0",
         264: "0", 276: "0", 288: "0", 300: "0"}

KIND_OFFSETS = {2: 60, 3: 204, 4: 300, 5: 228, 6: 240, 7: 276, 8: 288, 9: 264, 10: 252, 11: 216,
                13: 144, 14: 144, 15: 156, 17: 120, 18: 120, 19: 132, 20: 72, 21: 72, 22: 84, 23: 96,
                24: 96, 25: 108, 43: 180, 44: 180, 45: 192, 53: 48, 54: 36, 55: 36, 56: 168}
RESULT_OFFSETS = {6: 96, 7: 96, 8: 108, 9: 180, 10: 180, 11: 192, 12: 120, 13: 120, 14: 132, 21: 264}


def defaults():
    out = b"".join(struct.pack("<h", v) for _, v in FIELDS)
    for offset in sorted(CELLS):
        assert len(out) == offset
        out += rv.real_cell(F(CELLS[offset]))
    assert len(out) == 312
    return out


def shown(a):
    if rv.is_error(a):
        return a
    e = rv.real_exponent(a)
    digits = 10 if -2 <= e <= 5 else 6
    if rv.unpack_value(a) < 0:
        digits -= 1
    r = rv.round_digits_cell(a, digits)
    return a if rv.is_error(r) else r


def fifteen_digit(rng, e):
    mant = F(rng.randrange(10 ** 14, 10 ** 15), 10 ** 14)
    return mant * F(10) ** e


def main():
    print("defaults " + defaults().hex().upper())
    for k in range(1, 66):
        if k in (42, 46, 47, 48):
            continue
        print("kind %d -> %d" % (k, KIND_OFFSETS.get(k, -1)))
    for i in range(1, 40):
        print("result %d -> %d" % (i, RESULT_OFFSETS.get(i, -1)))
    values = [F(0), F(1), F(-1), F("123456.789012345"), F("-123456.789012345"), F("1234567.89012345"),
              F("-1234567.89012345"), F("0.0123456789012345"), F("-0.0123456789012345"),
              F("0.00123456789012345"), F("-0.00123456789012345"), F("999999.999995"), F("-99999.9999995"),
              F("0.00999999949"), F(999999999999999) * F(10) ** 85,
              -F(999999999999999) * F(10) ** 85, F("0.95")]
    rng = random.Random(1512)
    for e in range(-12, 13):
        for _ in range(4):
            v = fifteen_digit(rng, e)
            values.append(v if rng.random() < 0.5 else -v)
    for v in values:
        a = rv.real_cell(v)
        print("round %s -> %s" % (a.hex().upper(), shown(a).hex().upper()))
    for code in (3, 4, 9):
        a = rv.err_cell(code)
        print("round %s -> %s" % (a.hex().upper(), shown(a).hex().upper()))


if __name__ == "__main__":
    main()
