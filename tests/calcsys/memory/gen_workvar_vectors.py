#!/usr/bin/env python3
"""Reference model of the work-variable image; writes workvar_vectors.txt.

A small model written from the rules of the image, independent of the C++ code. The variables are
given in the PC's order; the image holds them in the calculator's order.

The table has 41 rows {variable, size, kind, flags}; a row takes part when its word
(flags * 256 + kind) shares a bit with the mask. Blocks, in table order:
- kinds 1 to 7: the converted bytes (1 as they are, 2 swapped 16-bit words, 3 to 5 reversed
  32-bit words, 6 cells, 7 values), the block being the size rounded up to 4; pad bytes are not
  written;
- kind 8 (the 29 letter variables of 24 bytes): a big-endian 32-bit mask with bit 29 - k set for
  every used slot k (either of its first two bytes non-zero), then the used values, each with its
  real cell converted as a value header;
- kind 9 (the 100 setup bytes): four big-endian 32-bit masks, bit 31 - i of mask g for setup byte
  32 g + i when it is non-zero, then the non-zero bytes; 16 plus their number, rounded up to 4.

Lines:
    var NAME HEX                           a variable's contents in the PC's order
    image MASK SIZE MAXSIZE HEX            the image, written into a buffer of SIZE bytes of 0xA5

Run:  python3 gen_workvar_vectors.py > workvar_vectors.txt
"""

import random
import struct
import sys

ROWS = [("folder", 9, 1, 0x20), ("vram", 1024, 1, 0x20)]
ROWS += [("slot%d" % s, 1024, 1, 0x20) for s in (1, 2, 8, 3, 7)]
ROWS += [("alpha", 0, 8, 0xDF), ("setup", 0, 9, 0xDF)]
ROWS += [("docword%d" % i, 4, 4, 0x20) for i in range(4)]
ROWS += [("docfolder", 4, 5, 0x20), ("docname", 4, 5, 0x20)]
ROWS += [("cursorcolumn", 1, 1, 0x20), ("cursorline", 1, 1, 0x20), ("cursorshape", 2, 2, 0x20),
         ("cursorvisible", 1, 1, 0x20), ("cursorraw", 4, 4, 0x20)]
ROWS += [("graphx", 4, 4, 0x20), ("graphy", 4, 4, 0x20), ("graphshown", 1, 1, 0x20)]
ROWS += [("menustack", 132, 4, 0x20), ("basemenus", 84, 4, 0x20), ("basemenuword", 4, 4, 0x20),
         ("registry", 396, 5, 0x20), ("runtimeicons", 576, 1, 0x20), ("menubar", 1, 1, 0x20),
         ("menustate", 1, 1, 0x20), ("keymenumask", 2, 2, 0x20)]
ROWS += [("menuset%d" % i, 2, 2, 0x20) for i in range(6)]
ROWS += [("reserved", 4, 4, 0xDF)] * 4
assert len(ROWS) == 41


def round4(n):
    return (n + 3) & ~3


def cell_swap(c):
    c = bytearray(c)
    kind = c[0] & 0x70
    if kind == 0x20:
        c[2:4] = c[2:4][::-1]
        c[8:12] = c[8:12][::-1]
    elif kind == 0x30:
        c[2:4] = c[2:4][::-1]
        c[4:6] = c[4:6][::-1]
        c[8:12] = c[8:12][::-1]
    return bytes(c)


def convert(data, kind):
    if kind == 1:
        return data
    if kind == 2:
        return b"".join(data[i:i + 2][::-1] for i in range(0, len(data), 2))
    if kind in (3, 4, 5):
        return b"".join(data[i:i + 4][::-1] for i in range(0, len(data), 4))
    if kind == 6:
        return b"".join(cell_swap(data[i:i + 12]) for i in range(0, len(data), 12))
    if kind == 7:
        return b"".join(cell_swap(data[i:i + 12]) + data[i + 12:i + 24] for i in range(0, len(data), 24))
    raise ValueError(kind)


def image(variables, mask):
    blocks = []
    for name, size, kind, flags in ROWS:
        if ((flags << 8) | kind) & mask == 0:
            continue
        if kind == 8:
            letters = variables["alpha"]
            bits = 0
            values = b""
            for k in range(29):
                v = letters[24 * k:24 * k + 24]
                if v[0] or v[1]:
                    bits |= 1 << (29 - k)
                    values += cell_swap(v[:12]) + v[12:]
            blocks.append((struct.pack(">I", bits) + values, 4 + len(values)))
        elif kind == 9:
            setup = variables["setup"]
            masks = [0, 0, 0, 0]
            taken = b""
            for i in range(100):
                if setup[i]:
                    masks[i // 32] |= 1 << (31 - i % 32)
                    taken += bytes([setup[i]])
            body = struct.pack(">IIII", *masks) + taken
            blocks.append((body, round4(len(body))))
        else:
            blocks.append((convert(variables[name], kind), round4(size)))
    return blocks


def max_size(mask):
    total = 0
    for name, size, kind, flags in ROWS:
        if ((flags << 8) | kind) & mask == 0:
            continue
        total += 696 if kind == 8 else 100 if kind == 9 else round4(size)
    return total


def main():
    rng = random.Random(3204)

    def rb(n):
        return bytes(rng.randrange(256) for _ in range(n))

    variables = {}
    for name, size, kind, flags in ROWS:
        if kind not in (8, 9):
            variables[name] = rb(size)
    variables["folder"] = b"@GRAPH\0\0\0"
    # Letters: some unused (all zero), one unused whose first two bytes are zero but not the rest,
    # list and matrix references among the used ones.
    letters = b""
    for k in range(29):
        choice = k % 5
        if choice == 0:
            v = bytes(24)
        elif choice == 1:
            v = bytes(2) + rb(22)
        elif choice == 2:
            v = bytes([0x20, rng.randrange(256)]) + rb(22)
        elif choice == 3:
            v = bytes([0xB0, 0x00]) + rb(22)
        else:
            v = bytes([0x10, 0x23]) + rb(22)
        letters += v
    variables["alpha"] = letters
    setup = bytearray(100)
    for i in rng.sample(range(100), 23):
        setup[i] = rng.randrange(1, 256)
    variables["setup"] = bytes(setup)

    out = sys.stdout
    out.write("# Generated by gen_workvar_vectors.py: work-variable images of one set of variables.\n")
    for name in dict.fromkeys(r[0] for r in ROWS):
        out.write("var %s %s\n" % (name, variables[name].hex().upper()))
    for mask in (0x2000, 0x8000, 0x4000, 0x1000, 0x0800, 0xA000):
        blocks = image(variables, mask)
        size = sum(length for _, length in blocks)
        buf = bytearray(b"\xA5" * size)
        pos = 0
        for body, length in blocks:
            buf[pos:pos + len(body)] = body
            pos += length
        out.write("image %04X %d %d %s\n" % (mask, size, max_size(mask), bytes(buf).hex().upper()))


if __name__ == "__main__":
    main()
