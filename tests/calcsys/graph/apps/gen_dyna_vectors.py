#!/usr/bin/env python3
"""Reference model of the dynamic graph's frame count, the letter's value at a
frame and the bytes of the dynamic memory D_MEM; generator of dyna_vectors.txt.

The decimal operations are those of the real-number model in
tests/calcsys/numbers/gen_real_vectors.py (subtraction, division,
multiplication, addition, noise cleaning and comparisons of 12-byte cells);
the rules here are written from the application's own description:

- frame count of (start, end, pitch): Range ERROR (28) when the pitch is 0,
  or start < end with a negative pitch, or end < start with a positive one;
  Memory ERROR (4) when (end - start) / pitch is an error, negative or above
  32767, or when n = its integer part + 1 is 64 or more; else n;
- the letter at frame k: start + k x pitch, the product cleaned of rounding
  noise, then the sum;
- D_MEM: the twelve setup bytes (items 36, 25, 33, 44, 19, 42, 28, 29, 30,
  24, 84, 85) and two zeros; 20 as a little-endian u16; the 44-byte
  conditions record (start, end, pitch cells, then speed, letter, frame and
  cycle as little-endian u16); A..Z, r and theta as 24-byte values (real cell
  and a zero imaginary cell); the 132-byte V-Window (eleven cells); the twenty
  4-byte function headers (zeros for a missing function: type u16 LE, flags,
  style); the twenty texts each with its zero.

Output lines:

    count START END PITCH -> N ERROR
    letter START PITCH K -> CELL
    dmem SETUP COND LETTERS WINDOW FUNCTIONS -> BYTES

where cells and bytes are hexadecimal; SETUP is 12 bytes, COND is
start,end,pitch (cells),speed,letter,frame,cycle (decimal), LETTERS is
name=cell pairs separated by ';' (names A..Z, r, t for theta; '-' for none),
WINDOW eleven cells separated by ',', FUNCTIONS n:type:flags:style:TEXTHEX
(decimal numbers) separated by ';' ('-' for none).

Run:  python3 gen_dyna_vectors.py > dyna_vectors.txt
"""

import os
import sys
from fractions import Fraction as F

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "numbers"))
import gen_real_vectors as R  # noqa: E402


def cell(text):
    return R.real_cell(F(text))


def hx(b):
    return bytes(b).hex().upper()


# ---------------------------------------------------------------- frame count

def frame_count(start, end, pitch):
    zero = R.zero_cell()
    if (R.RealIsEqual(pitch, zero) or (R.RealIsLess(start, end) and R.RealIsLess(pitch, zero))
            or (R.RealIsLess(end, start) and R.RealIsGreater(pitch, zero))):
        return 0, 28
    d = R.DecDivide(R.DecSubtract(end, start), pitch)
    if R.is_error(d) or R.RealIsLess(d, zero) or R.RealIsGreater(d, R.real_cell(F(32767))):
        return 0, 4
    v = R.real_value(d)
    whole = int(v)  # towards zero; v is not negative here
    n = whole + 1
    if n >= 64:
        return 0, 4
    return n, 0


def letter_at(start, pitch, k):
    step = R.real_clean_noise(R.DecMultiply(R.real_cell(F(k)), pitch))
    return R.real_clean_noise(R.DecAdd(start, step))


# ---------------------------------------------------------------- D_MEM

LETTER_ORDER = [chr(ord("A") + i) for i in range(26)] + ["r", "t"]


def u16(v):
    return bytes([v & 0xFF, (v >> 8) & 0xFF])


def dmem(setup, cond, letters, window, functions):
    out = bytearray(setup) + bytes(2) + u16(20)
    s, e, p, speed, letter, frame, cycle = cond
    out += cell(s) + cell(e) + cell(p) + u16(speed) + u16(letter) + u16(frame) + u16(cycle)
    for name in LETTER_ORDER:
        v = letters.get(name)
        out += (cell(v) if v is not None else R.zero_cell()) + R.zero_cell()
    for w in window:
        out += cell(w)
    texts = bytearray()
    for n in range(1, 21):
        f = functions.get(n)
        if f is None:
            out += bytes(4)
            texts += bytes(1)
        else:
            type_, flags, style, text = f
            out += u16(type_) + bytes([flags, style])
            texts += text + bytes(1)
    return bytes(out + texts)


def emit_dmem(setup, cond, letters, window, functions):
    cond_text = ",".join([hx(cell(x)) for x in cond[:3]] + [str(x) for x in cond[3:]])
    letters_text = ";".join("%s=%s" % (k, hx(cell(v))) for k, v in letters.items()) or "-"
    funcs_text = ";".join("%d:%d:%d:%d:%s" % (n, t, fl, st, hx(tx) if tx else "")
                          for n, (t, fl, st, tx) in sorted(functions.items())) or "-"
    print("dmem %s %s %s %s %s -> %s" % (hx(setup), cond_text, letters_text, ",".join(hx(cell(w)) for w in window),
                                          funcs_text,
                                          hx(dmem(setup, cond, letters, window, functions))))


INIT_WINDOW = ["-6.3", "6.3", "1", "0.1", "-3.1", "3.1", "1", "0", "6.28", "0.0628", "0.2"]


def main():
    print("# Dynamic-graph vectors: written by gen_dyna_vectors.py (reference model).")
    counts = [
        ("1", "5", "1"), ("1", "64", "1"), ("5", "1", "1"), ("3", "3", "1"), ("3", "3", "-1"),
        ("1", "5", "0"), ("0", "0", "0"), ("5", "1", "-1"), ("1", "5", "-1"), ("1", "2", "0.3"),
        ("0", "1", "0.1"), ("0", "6.3", "0.1"), ("0", "6.2", "0.1"), ("1", "1E10", "1"),
        ("-2", "2", "0.5"), ("0", "1", "0.3333333333333"), ("1", "63", "1"), ("0", "62.99", "1"),
        ("-1", "-5", "-0.5"), ("0", "1E-5", "1E-7"), ("0", "32767", "512"), ("0", "1E99", "1E-99"),
        ("2.5", "2.5", "0"),
    ]
    for s, e, p in counts:
        n, err = frame_count(cell(s), cell(e), cell(p))
        print("count %s %s %s -> %d %d" % (hx(cell(s)), hx(cell(e)), hx(cell(p)), n, err))
    letters = [
        ("1", "1", 4), ("0", "0.1", 3), ("-1", "0.1", 10), ("0.7", "-0.1", 7), ("1", "0.3", 2),
        ("-3", "0.2", 15), ("1E-20", "1", 0), ("123456789012345", "1", 1), ("0", "0.0001", 63),
        ("2", "-0.4", 5), ("0.1", "0.2", 1),
    ]
    for s, p, k in letters:
        print("letter %s %s %d -> %s" % (hx(cell(s)), hx(cell(p)), k, hx(letter_at(cell(s), cell(p), k))))
    setup_a = bytes([1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0])
    setup_b = bytes([0, 1, 1, 3, 1, 0, 0, 1, 1, 1, 0, 1])
    emit_dmem(setup_a, ("1", "5", "1", 3, 1, 0, 0), {}, INIT_WINDOW, {})
    emit_dmem(setup_b, ("-2", "2", "0.5", 2, 2, 3, 1), {"A": "2", "B": "-1.5", "Z": "1E-5", "r": "3", "t": "0.5"},
              ["-10", "10", "2", "0.1587301587301", "-5", "5", "1", "0", "6.2831853071795", "0.0628318530717",
               "0.3225806451612"],
              {1: (0x108, 0x10, 2, bytes(b"AX\x89B")), 2: (0x409, 0x00, 2, bytes(b"AT\xf6BT")),
               7: (0x40A, 0x10, 3, bytes(b"A\x81\xceB")), 20: (0x198, 0x00, 8, bytes(b"X\x8b"))})
    emit_dmem(setup_a, ("0", "1", "0.1", 1, 26, 0, 0), {"C": "12345678901234"}, INIT_WINDOW,
              {n: (0x108, 0x10 if n % 2 else 0, 2, bytes(b"X\x89") + bytes([0x30 + n % 10])) for n in range(1, 21)})


if __name__ == "__main__":
    sys.exit(main())
