#!/usr/bin/env python3
"""Reference model of generation-3 transfers and what they become, written from the format
description alone (it shares no code with the library). It writes:

  convert8to10.txt  8-byte generation-3 value cells and the 10-byte generation-4 cells they turn
                    into, one pair a line: "SOURCE TARGET" in hexadecimal.
  arrange.txt       screen headers and screen bytes and the bytes in bitmap order, one case a line:
                    "ROWS WIDTH CORNER DIRECTION REVERSE SOURCE TARGET" (numbers in decimal, the
                    direction as a character, bytes in hexadecimal).
  matrix-m1.kes     the record file of a generation-3 "M1" transfer: a 2 x 3 matrix ("R8"): header,
                    six value records, the end record.
  matrix-m1-gen4.kes  the generation-4 record file of what it turns into: the matrix "Mat A" with
                    10-byte values, then the generation-4 end record.
  screen-dd.kes / screen-dd.bmp  a 64 x 128 monochrome screen transfer and its 1-bit BMP file.
  screen-dc.kes / screen-dc.bmp  a 64 x 128 colour screen of three planes and its 4-bit BMP file.

Run from this folder: python3 gen3_model.py
"""

import struct

# --- records ------------------------------------------------------------------------------------


def record(body):
    """':' , the body, the two's complement of the body's 8-bit sum."""
    body = bytes(body)
    return b":" + body + bytes([(-sum(body)) & 0xFF])


def fill(data, size):
    data = bytes(data)
    assert len(data) <= size
    return data + b"\xff" * (size - len(data))


def gen3_header(code, fields):
    """A 38-byte generation-3 header: the type code, then bytes 2 on as given, 0xFF after them."""
    return fill(code + bytes(fields), 38)


END3 = b"\x17\xff"

# --- value cells --------------------------------------------------------------------------------


def convert8to10(s):
    """An 8-byte generation-3 value cell as a 10-byte generation-4 cell."""
    assert len(s) == 8
    t = [0] * 10
    low = s[0] & 0x0F
    t[0] = s[0] >> 4
    t[1:7] = s[1:7]
    if s[7] >> 4 == 0xA:
        t[8] = 0x5A if low == 6 else 0x0A
        t[9] = s[7] & 0x0F
    else:
        t[8] = 0x50 if low in (5, 6) else 0x00
        t[9] = s[7]
        if low in (1, 6):
            t[8] |= 0x01
    return bytes(t)


def real8(digits, exponent=0, negative=False):
    """An 8-byte number: mantissa digits (the first before the point), the power of ten."""
    nibbles = [int(d) for d in digits] + [0] * (13 - len(digits))
    sign = (5 if negative else 0) + (1 if exponent >= 0 else 0)
    cell = [nibbles[0] << 4 | sign]
    for i in range(1, 13, 2):
        cell.append(nibbles[i] << 4 | nibbles[i + 1])
    e = exponent if exponent >= 0 else 100 + exponent
    cell.append((e // 10) << 4 | e % 10)
    return bytes(cell)


def convert_cases():
    cases = [bytes.fromhex("1123456789012305")]
    # Every sign code, with an ordinary exponent and with 0xA in the high half of the last byte.
    for low in range(16):
        cases.append(bytes([0x40 | low, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x42]))
        cases.append(bytes([0x70 | low, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xA7]))
    for last in (0x00, 0x99, 0xA0, 0xAF, 0xB5, 0xFF):
        cases.append(bytes([0x96, 0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA, last]))
    cases += [real8("1"), real8("25", 0), real8("3", 0, True), real8("25", -1), real8("125", 5, True)]
    return cases


# --- screens ------------------------------------------------------------------------------------


def reverse_bits(b):
    return int("{:08b}".format(b)[::-1], 2)


def arrange(rows, width, corner, direction, reverse, source):
    """Screen bytes into bitmap order (rows bottom-up); bytes that land outside are left out."""
    c = width // 8
    target = bytearray(rows * c)
    if rows == 0 or c == 0:
        return bytes(target)
    b, d = rows - 1, c - 1
    starts = {0: (0, b, 1, -1), 1: (0, 0, 1, 1), 16: (d, b, -1, -1), 17: (d, 0, -1, 1)}
    x, y, column_wrap, row_wrap = starts.get(corner, (0, 0, 0, 0))
    steps = {"D": (0, -1), "L": (-1, 0), "R": (1, 0), "U": (0, 1)}
    x_step, y_step = steps.get(direction, (0, 0))
    for i in range(rows * c):
        value = reverse_bits(source[i]) if reverse else source[i]
        if 0 <= x < c and 0 <= y < rows:
            target[x + c * y] = value
        nx = x + x_step
        if nx < 0:
            nx = d
            y += y_step + row_wrap
        elif nx >= c:
            nx = 0
            y += y_step + row_wrap
        else:
            y += y_step
        if y < 0:
            y = b
            x = nx + column_wrap
        elif y >= rows:
            y = 0
            x = nx + column_wrap
        else:
            x = nx
    return bytes(target)


def stride(width, bits):
    return (width * bits + 31) // 32 * 4


def palette(bits):
    n = 1 << bits
    out = b""
    for i in range(n):
        if i == 0:
            out += bytes([255, 255, 255, 0])
        elif i == n - 1:
            out += bytes([0, 0, 0, 0])
        else:
            out += bytes([255 if i & 1 else 0, 128 if i & 2 else 0, 255 if i & 4 else 0, 0])
    return out


def bmp(width, height, bits, rows):
    """A BMP file: 14-byte file header, 40-byte information header (the image size is the rows'
    bytes, as the file is written), colour table, rows bottom-up."""
    table = palette(bits)
    pixels = b"".join(rows)
    assert len(pixels) == height * stride(width, bits)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 0, 0, 0, 0)
    offset = 14 + len(info) + len(table)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + table + pixels


def screen_dd(header, data):
    rows, width = header[2], header[3]
    c = width // 8
    arranged = arrange(rows, width, header[4], chr(header[5]), header[7] == ord("R"), data)
    lines = [arranged[y * c:(y + 1) * c].ljust(stride(width, 1), b"\0") for y in range(rows)]
    return bmp(width, rows, 1, lines)


def screen_dc(header, planes):
    rows, width = header[2], header[3]
    c = width // 8
    arranged = [(p[0] & 0x0F, arrange(rows, width, header[4], chr(header[5]), header[7] == ord("R"), p[1:]))
                for p in planes]
    lines = []
    for y in range(rows):
        pixels = []
        for x in range(c * 8):
            colour = 0
            for code, plane in arranged:
                if plane[y * c + x // 8] >> (7 - x % 8) & 1:
                    colour |= code
            pixels.append(colour)
        packed = bytes(pixels[i] << 4 | pixels[i + 1] for i in range(0, len(pixels), 2))
        lines.append(packed.ljust(stride(width, 4), b"\0"))
    return bmp(width, rows, 4, lines)


def arrange_cases():
    rows, width = 3, 16
    source = bytes([0x01, 0x80, 0x03, 0xC0, 0x0F, 0xF0])
    for corner in (0, 1, 16, 17, 5):
        for direction in "DLRUX":
            for reverse in (False, True):
                yield rows, width, corner, direction, reverse, source
    # A screen of one byte per row, a wide row, no rows at all.
    yield 4, 8, 0, "D", False, bytes([1, 2, 3, 4])
    yield 1, 40, 17, "L", True, bytes([0x12, 0x34, 0x56, 0x78, 0x9A])
    yield 0, 16, 0, "R", False, b""


# --- files --------------------------------------------------------------------------------------


def m1_transfer():
    """A 2 x 3 matrix (header byte 4 columns, byte 5 rows) of 8-byte values, in column order."""
    values = {(1, 1): real8("1"), (1, 2): real8("25"), (2, 1): real8("3", 0, True),
              (2, 2): real8("25", -1), (3, 1): real8("4", 5), (3, 2): real8("125", -3, True)}
    header = gen3_header(b"M1", b"R8" + bytes([2, 3]))
    records = []
    for column in (1, 2):
        for row in (1, 2, 3):
            records.append(b"\x00\x00" + bytes([column, row]) + values[(row, column)])
    records.append(fill(END3, 12))
    gen3 = record(header) + b"".join(record(r) for r in records)
    # Generation 4: "VAL", 0, "MT", rows, columns, "Mat A", 0xFF fill, 'R', 10.
    header4 = b"VAL\x00MT" + (3).to_bytes(2, "big") + (2).to_bytes(2, "big") + fill(b"Mat A", 8) + \
        b"\xff" * 8 + b"R" + bytes([10])
    header4 = fill(header4, 48)
    gen4 = record(header4)
    for r in records[:-1]:
        gen4 += record(r[3:4].rjust(2, b"\0") + r[2:3].rjust(2, b"\0") + convert8to10(r[4:12]))
    end4 = record(b"END" + b"\xff" * 45)
    return gen3, gen4 + end4


def dd_transfer():
    header = gen3_header(b"DD", bytes([64, 128, 0, ord("R"), 0, ord("F")]))
    data = bytes((i * 7 + (i >> 4)) & 0xFF for i in range(64 * 16))
    return record(header) + record(data), screen_dd(header, data)


def dc_transfer():
    header = gen3_header(b"DC", bytes([64, 128, 0, ord("R"), 0, ord("F"), 3]))
    planes = []
    for code, seed in ((0x01, 3), (0x12, 5), (0x04, 11)):  # 0x12: only its low 4 bits count
        planes.append(bytes([code]) + bytes((i * seed + (i >> 3)) & 0xFF for i in range(64 * 16)))
    # The colour code byte of each plane stays out of the record's checksum.
    data = b"".join(b":" + p + bytes([(-sum(p[1:])) & 0xFF]) for p in planes)
    return record(header) + data, screen_dc(header, planes)


def hexs(data):
    return data.hex().upper() if data else "-"


def main():
    with open("convert8to10.txt", "w") as f:
        for source in convert_cases():
            f.write("%s %s\n" % (hexs(source), hexs(convert8to10(source))))
    with open("arrange.txt", "w") as f:
        for rows, width, corner, direction, reverse, source in arrange_cases():
            target = arrange(rows, width, corner, direction, reverse, source)
            f.write("%d %d %d %s %d %s %s\n" % (rows, width, corner, direction, int(reverse), hexs(source),
                                                hexs(target)))
    gen3, gen4 = m1_transfer()
    open("matrix-m1.kes", "wb").write(gen3)
    open("matrix-m1-gen4.kes", "wb").write(gen4)
    transfer, image = dd_transfer()
    assert len(image) == 1086
    open("screen-dd.kes", "wb").write(transfer)
    open("screen-dd.bmp", "wb").write(image)
    transfer, image = dc_transfer()
    assert len(image) == 4214
    open("screen-dc.kes", "wb").write(transfer)
    open("screen-dc.bmp", "wb").write(image)


if __name__ == "__main__":
    main()
