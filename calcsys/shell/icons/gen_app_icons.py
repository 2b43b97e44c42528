#!/usr/bin/env python3
"""Draws the application manager's pictures into calcsys/shell/icons/AppIcons.cpp.

app_icons.txt names every picture and its label (see its head comment). The
labels are cut in the small font (calcsys/shell/fonts/small.txt). Bitmaps
are rows of bytes, bit 7 of the first byte leftmost. A label that does not
fit or uses a character without a small glyph is refused.

Run from anywhere: python3 calcsys/shell/icons/gen_app_icons.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "fonts"))
from gen_font_tables import read_blocks  # noqa: E402

APP_COUNT = 15
STRIP_COUNT = 17
APP_W, APP_H = 32, 17
STRIP_W, STRIP_H = 32, 11
TITLE_W, TITLE_H = 128, 7
KEY_ROWS = 5
# The dark corner of an application icon that takes the key label: the
# rightmost 8 pixels of the last five rows hold the mask; the frame ends at
# pixel 29 (the next cell starts 30 pixels on).
FRAME_RIGHT = 29
CORNER_LEFT = 22
CORNER_TOP = APP_H - KEY_ROWS - 1
KEY_MASK_LEFT = APP_W - 8


def fail(where, what):
    sys.exit(f"{where}: {what}")


def columns_of(label, glyphs, where):
    """The label's pixel columns (6 rows each), trailing spacing dropped."""
    columns = []
    for ch in label:
        code = ord(ch)
        if code == 0x20:
            columns += [[0] * 6] * 2
            continue
        if code not in glyphs:
            fail(where, f"no small glyph for {code:X}")
        art = glyphs[code]
        for c in range(len(art[0])):
            columns.append([1 if art[r][c] == "#" else 0 for r in range(6)])
    while columns and not any(columns[-1]):
        columns.pop()
    return columns


def blank(width, height):
    return [[0] * width for _ in range(height)]


def stamp(pic, columns, left, top, value):
    for c, col in enumerate(columns):
        for r in range(5):
            if col[r]:
                pic[top + r][left + c] = value


def frame(pic, right):
    height = len(pic)
    for x in range(1, right + 1):
        pic[0][x] = 1
    for y in range(height):
        pic[y][1] = 1
        pic[y][right] = 1


def app_icon(columns, where):
    pic = blank(APP_W, APP_H)
    frame(pic, FRAME_RIGHT)
    inner = FRAME_RIGHT - 2
    if len(columns) > inner - 1:
        fail(where, f"the label is {len(columns)} pixels wide; an application icon takes {inner - 1}")
    stamp(pic, columns, 2 + (inner - len(columns)) // 2, 3, 1)
    for y in range(CORNER_TOP, APP_H):
        for x in range(CORNER_LEFT, FRAME_RIGHT + 1):
            pic[y][x] = 1
    return pic


def key_mask(columns, where):
    pic = [[1] * 8 for _ in range(KEY_ROWS)]
    room = FRAME_RIGHT - KEY_MASK_LEFT - 1
    if len(columns) > room:
        fail(where, f"the key label is {len(columns)} pixels wide; it takes {room}")
    stamp(pic, columns, 1 + (room - len(columns)) // 2, 0, 0)
    return pic


def strip_icon(columns, where):
    pic = blank(STRIP_W, STRIP_H)
    frame(pic, STRIP_W - 2)
    for x in range(1, STRIP_W - 1):
        pic[STRIP_H - 1][x] = 1
    inner = STRIP_W - 4
    if len(columns) > inner:
        fail(where, f"the label is {len(columns)} pixels wide; a strip icon takes {inner}")
    stamp(pic, columns, 2 + (inner - len(columns)) // 2, 3, 1)
    return pic


def title(columns, where):
    pic = blank(TITLE_W, TITLE_H)
    gap = 4
    left = (TITLE_W - len(columns)) // 2
    if left < 8:
        fail(where, "the title is too wide")
    for y in range(TITLE_H):
        for x in range(TITLE_W):
            if (x < left - gap or x >= left + len(columns) + gap) and (x + y) % 2 == 0:
                pic[y][x] = 1
    stamp(pic, columns, left, 1, 1)
    return pic


def to_bytes(pic):
    out = []
    for row in pic:
        for b in range(0, len(row), 8):
            byte = 0
            for k in range(8):
                byte = byte << 1 | row[b + k]
            out.append(byte)
    return out


def read_pictures(path, glyphs):
    found = {"app": {}, "key": {}, "strip": {}, "title": {}}
    for n, line in enumerate(open(path, encoding="ascii").read().split("\n"), 1):
        where = f"{path}:{n}"
        if not line.strip() or line.startswith("#"):
            continue
        parts = line.split(" ", 2)
        if len(parts) != 3 or parts[0] not in found or not parts[1].isdigit():
            fail(where, "expected: kind number label")
        kind, number, label = parts[0], int(parts[1]), parts[2]
        if number in found[kind]:
            fail(where, f"{kind} {number} given twice")
        found[kind][number] = (columns_of(label, glyphs, where), label, where)
    for kind, count in (("app", APP_COUNT), ("key", APP_COUNT), ("strip", STRIP_COUNT), ("title", 1)):
        if sorted(found[kind]) != list(range(count)):
            fail(path, f"expected {kind} 0 to {count - 1}")
    return found


def table(lines, declaration, pictures):
    lines.append(f"{declaration} = {{")
    for data, label in pictures:
        lines.append(f"    {{{', '.join(f'0x{b:02X}' for b in data)}}}, // {label}")
    lines.append("};")
    lines.append("")


def main():
    glyphs = {code: art for code, art, _ in read_blocks(os.path.join(HERE, "..", "fonts", "small.txt"), 6)}
    found = read_pictures(os.path.join(HERE, "app_icons.txt"), glyphs)
    lines = [
        "// Generated by calcsys/shell/icons/gen_app_icons.py from app_icons.txt; do not edit.",
        '#include "calcsys/shell/icons/AppIcons.h"',
        "",
    ]
    draw = {"app": app_icon, "key": key_mask, "strip": strip_icon, "title": title}

    def pictures(kind):
        return [(to_bytes(draw[kind](c, w)), label) for c, label, w in (found[kind][i] for i in sorted(found[kind]))]

    table(lines, "const std::uint8_t kAppIcons[kAppIconCount][kAppIconBytes]", pictures("app"))
    table(lines, "const std::uint8_t kKeyLabelMasks[kAppIconCount][kKeyLabelRows]", pictures("key"))
    table(lines, "const std::uint8_t kStripTitleIcons[kStripIconCount][kStripIconBytes]", pictures("strip"))
    empty = strip_icon([], "default")
    lines.append(f"const std::uint8_t kDefaultStripIcon[kStripIconBytes] = {{{', '.join(f'0x{b:02X}' for b in to_bytes(empty))}}};")
    lines.append("")
    data, label = pictures("title")[0]
    lines.append(f"// {label}")
    lines.append("const std::uint8_t kMainMenuTitle[kMainMenuTitleBytes] = {")
    for r in range(TITLE_H):
        lines.append("    " + ", ".join(f"0x{b:02X}" for b in data[r * 16:(r + 1) * 16]) + ",")
    lines.append("};")
    with open(os.path.join(HERE, "AppIcons.cpp"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
