#!/usr/bin/env python3
"""Writes ConicPictures.cpp: the nine 128 x 16 equation pictures of the conics
application, one per conic type.

Each picture carries the type's equation at the left, written with the glyphs
of the calculator's small font (../../shell/fonts/small.txt; the square is its
own character, superscript 2), and at the right a small plot of the curve
computed here: the parabola opening the way its type does, the circle, the
ellipse and the hyperbola with both branches. Rows are 16 bytes, the leftmost
pixel in the most significant bit.

Run:  python3 gen_conic_pictures.py > ConicPictures.cpp
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = os.path.join(HERE, "..", "..", "shell", "fonts", "small.txt")
WIDTH, HEIGHT = 128, 16
SQUARE = "\u00b2"

EQUATIONS = [
    "X=A(Y-K)\u00b2+H",
    "X=AY\u00b2+BY+C",
    "Y=A(X-H)\u00b2+K",
    "Y=AX\u00b2+BX+C",
    "(X-H)\u00b2+(Y-K)\u00b2=R\u00b2",
    "AX\u00b2+AY\u00b2+BX+CY+D=0",
    "(X-H)\u00b2/A\u00b2+(Y-K)\u00b2/B\u00b2=1",
    "(X-H)\u00b2/A\u00b2-(Y-K)\u00b2/B\u00b2=1",
    "(Y-K)\u00b2/A\u00b2-(X-H)\u00b2/B\u00b2=1",
]


def load_font():
    glyphs = {}
    code = None
    rows = []
    with open(FONT, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("@"):
                code = int(line[1:].split()[0], 16)
                rows = []
            elif code is not None and line and set(line) <= {"#", "."}:
                rows.append(line)
                if len(rows) == 6:
                    glyphs[code] = rows
                    code = None
    return glyphs


def code_of(ch):
    return 0xE5C2 if ch == SQUARE else ord(ch)


def blank():
    return [[0] * WIDTH for _ in range(HEIGHT)]


# The font's square sits on the line like a 2: drawn this many rows higher
# it reads as the exponent it is.
SQUARE_RISE = 3


def text(pic, glyphs, s, x, y):
    for ch in s:
        rows = glyphs[code_of(ch)]
        top = y - SQUARE_RISE if ch == SQUARE else y
        for r, row in enumerate(rows):
            for c, p in enumerate(row):
                if p == "#" and x + c < WIDTH:
                    pic[top + r][x + c] = 1
        x += len(rows[0])
    return x


# The plot box: columns 100..122, rows 1..14, the curve's own scale; the
# columns right of it stay clear for the list's scroll marks.
LEFT, RIGHT, TOP, BOTTOM = 100, 122, 1, 14


def plot(pic, points):
    """Connects successive points (in box units -1..1) inside the box; None breaks."""
    def px(u, v):
        return (round(LEFT + (u + 1) / 2 * (RIGHT - LEFT)), round(BOTTOM - (v + 1) / 2 * (BOTTOM - TOP)))
    prev = None
    for p in points:
        if p is None or abs(p[0]) > 1 or abs(p[1]) > 1:
            prev = None
            continue
        cur = px(*p)
        if prev is not None:
            steps = max(abs(cur[0] - prev[0]), abs(cur[1] - prev[1]), 1)
            for k in range(steps + 1):
                x = round(prev[0] + (cur[0] - prev[0]) * k / steps)
                y = round(prev[1] + (cur[1] - prev[1]) * k / steps)
                pic[y][x] = 1
        else:
            pic[cur[1]][cur[0]] = 1
        prev = cur


def curve(kind):
    n = 80
    ts = [-1 + 2 * i / n for i in range(n + 1)]
    if kind in (1, 2):          # X = a Y^2 + ..., opening to the right
        return [(-0.8 + 1.7 * t * t, t) for t in ts]
    if kind in (3, 4):          # Y = a X^2 + ..., opening upwards
        return [(t, -0.8 + 1.7 * t * t) for t in ts]
    angles = [2 * math.pi * i / n for i in range(n + 1)]
    if kind in (5, 6):          # the circle (the box is wider than high)
        return [(0.55 * math.cos(a), 0.9 * math.sin(a)) for a in angles]
    if kind == 7:               # the ellipse, wider than high
        return [(0.9 * math.cos(a), 0.55 * math.sin(a)) for a in angles]
    pts = []
    for sign in (1, -1):        # both branches
        pts.append(None)
        for t in ts:
            s = 1.6 * t
            if kind == 8:
                pts.append((sign * 0.35 * math.cosh(s), 0.45 * math.sinh(s)))
            else:
                pts.append((0.45 * math.sinh(s), sign * 0.35 * math.cosh(s)))
    return pts


def picture(kind, glyphs):
    pic = blank()
    text(pic, glyphs, EQUATIONS[kind - 1], 1, 5)
    plot(pic, curve(kind))
    out = []
    for row in pic:
        for b in range(16):
            v = 0
            for i in range(8):
                v = v << 1 | row[b * 8 + i]
            out.append(v)
    return out


def main():
    glyphs = load_font()
    print("// Written by gen_conic_pictures.py; do not edit.")
    print('#include "calcsys/graph/apps/ConicPictures.h"')
    print()
    print("const std::uint8_t kConicPictures[kConicTypes][kConicPictureBytes] = {")
    for kind in range(1, 10):
        data = picture(kind, glyphs)
        print("    {")
        for r in range(HEIGHT):
            print("        " + ", ".join("0x%02X" % b for b in data[r * 16:(r + 1) * 16]) + ",")
        print("    },")
    print("};")


if __name__ == "__main__":
    main()
