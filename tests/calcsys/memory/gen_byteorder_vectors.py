#!/usr/bin/env python3
"""Reference model of the main-memory byte-order conversion; writes byteorder_vectors.txt.

A small model written from the rules of the conversion, independent of the C++ code. Items are
built in the PC's order (least significant byte first) and converted by the model to the
calculator's order (most significant byte first).

Rules the model follows:
- u16 fields swap their two bytes, u32 fields reverse their four bytes.
- A 12-byte cell: kind = byte 0 AND 0x70; 0x20 (list reference): u16 at 2 and u32 at 8; 0x30
  (matrix reference): u16 at 2 and 4 and u32 at 8; other kinds unchanged.
- A 24-byte value: its first cell as above, the second cell unchanged.
- A group: 4 bytes, the first u16 swapped.
- Every count that steers a walk is read in the PC's order (before the conversion going to the
  calculator, after it coming back), and every field is converted exactly once.
- Every walk stays inside the item: an item whose counts, lengths or offsets run past its end,
  whose walked parts overlap, whose line has an unknown type, whose token string has no end
  inside it, or whose packs nest deeper than 16 levels is inconsistent and is left unchanged.
- Line type 0x05 has an empty padded token string as its body and nothing to convert.
- A line's body ends where the next line's body starts (the low 24 bits of the next tag word), the
  last one at the item's end; a strip's pack word that is not 0 with nothing after it in the line is
  the marker of an opened strip: a u32 with no pack behind it.

Lines of the output (hex without spaces; names as hex bytes up to their end):
    class DIR ITEM TYPE -> CLASS
    swap CLASS PC_ORDER CALC_ORDER         converting either way gives the other
    bad CLASS DIRECTION BYTES              inconsistent: the conversion refuses, bytes unchanged
    packheader PC_ORDER CALC_ORDER
    packdirs COUNT PC_ORDER CALC_ORDER     directory blocks after a pack header

Run:  python3 gen_byteorder_vectors.py > byteorder_vectors.txt
"""

import random
import struct
import sys

LEADS = {0x7F, 0xE5, 0xE6, 0xE7, 0xF7, 0xF9}
MAX_DEPTH = 16


class Bad(Exception):
    pass


# ---- conversion class of an item ----

DIRS = ["$GLOBAL", "system", "main", "@REV2", "@APLWORK", "@RUNMAT", "@STAT", "@GRAPH", "@DYNA",
        "@TABLE", "@RECUR", "@EQUA", "@FINANCE", "@SSHEET", "@MIRT", "@CONICS"]


def name8(raw):
    """The first 8 bytes of a name up to its end, zero padded."""
    raw = raw.encode("latin-1") if isinstance(raw, str) else bytes(raw)
    end = raw.find(b"\0")
    if end >= 0:
        raw = raw[:end]
    return raw[:8].ljust(8, b"\0")


def swap_class(directory, item, type_byte):
    d = name8(directory)
    it = name8(item)

    def full(text):
        return it == name8(text.encode("latin-1"))

    def prefix(text):
        t = text.encode("latin-1")
        return it[:len(t)] == t

    for dn in DIRS:
        if d == name8(dn.encode()):
            break
    else:
        return 0x8000
    if dn == "$GLOBAL":
        return 58 if full("ALPHAMEM") else 0x8000
    if dn == "system":
        return 0x8002
    if dn == "main":
        if type_byte == 0xC8:
            return 3
        if type_byte == 0x8A:
            for text, cls in (("VWINR", 16), ("VWIN", 15)):
                if full(text):
                    return cls
            if prefix("VMEM"):
                return 17
            if full("FACTOR"):
                return 18
            if full("0LIST0"):
                return 11
            if prefix("STATV"):
                return 12
            return 10
        if type_byte == 0x8C:
            for text, cls in (("MAT_ANS", 59), ("POLYRSLT", 21), ("POLYMULT", 60), ("SIMLCOEF", 22),
                              ("SIMLRSLT", 23), ("GRAPHTBL", 24), ("RECURTBL", 25)):
                if full(text):
                    return cls
            return 19
        if prefix("FMEM"):
            return 0x8008
        if prefix("PICT"):
            return 0x801A
        return 0x8009
    if dn == "@REV2":
        if full("CLIP"):
            return 0x8005
        if full("NAT_CLIP"):
            return 0x8006
        return 27
    if dn == "@APLWORK":
        if full("SCREEN"):
            return 0x801C
        if full("PREVWIN"):
            return 29
        if full("ORIGVWIN"):
            return 30
        if full("COMGRAPH"):
            return 0x801F
        if prefix("COM"):
            return 32
        if full("GRPMODE"):
            return 0x8021
        if full("PLOT"):
            return 34
        return 35
    if dn == "@RUNMAT":
        return 0x8024 if full("REPLAY") else 37
    if dn == "@STAT":
        if full("G_CND"):
            return 39
        if full("C_CND"):
            return 40
        return 41
    if dn == "@GRAPH":
        return 42
    if dn == "@DYNA":
        if full("D_MEM"):
            return 43
        if full("D_MEMG"):
            return 0x802C
        return 45
    if dn == "@TABLE":
        return 46
    if dn == "@RECUR":
        return 47
    if dn == "@EQUA":
        return 48
    if dn == "@FINANCE":
        return 49
    if dn == "@SSHEET":
        if full("@SNAME"):
            return 0x8032
        if full("@SG_CND"):
            return 51
        if full("@SC_CND"):
            return 52
        return 53
    if dn == "@MIRT":
        return 54
    return 55  # "@CONICS"


# ---- the conversion walk, on a bytearray that holds exactly one item ----

class Walk:
    def __init__(self, b, direction):
        self.b = b
        self.d = direction

    def need(self, end):
        if end > len(self.b):
            raise Bad()

    def sw16(self, o):
        self.need(o + 2)
        b = self.b
        b[o], b[o + 1] = b[o + 1], b[o]

    def sw32(self, o):
        self.need(o + 4)
        self.b[o:o + 4] = self.b[o:o + 4][::-1]

    def rd16(self, o):
        """Reads a steering u16 in the PC's order and converts it once."""
        self.need(o + 2)
        if self.d == 0:
            self.sw16(o)
            return struct.unpack_from("<H", self.b, o)[0]
        v = struct.unpack_from("<H", self.b, o)[0]
        self.sw16(o)
        return v

    def rd32(self, o):
        self.need(o + 4)
        if self.d == 0:
            self.sw32(o)
            return struct.unpack_from("<I", self.b, o)[0]
        v = struct.unpack_from("<I", self.b, o)[0]
        self.sw32(o)
        return v

    def cell(self, o):
        self.need(o + 12)
        kind = self.b[o] & 0x70
        if kind == 0x20:
            self.sw16(o + 2)
            self.sw32(o + 8)
        elif kind == 0x30:
            self.sw16(o + 2)
            self.sw16(o + 4)
            self.sw32(o + 8)

    def cells(self, o, n):
        self.need(o + 12 * n)
        for i in range(n):
            self.cell(o + 12 * i)

    def values(self, o, n):
        self.need(o + 24 * n)
        for i in range(n):
            self.cell(o + 24 * i)

    def u16s(self, o, n):
        self.need(o + 2 * n)
        for i in range(n):
            self.sw16(o + 2 * i)

    def u32s(self, o, n):
        self.need(o + 4 * n)
        for i in range(n):
            self.sw32(o + 4 * i)

    def groups(self, o, n):
        self.need(o + 4 * n)
        for i in range(n):
            self.sw16(o + 4 * i)

    def array(self, count_fields):
        """List or matrix: 16-byte header, n cells, n more when any of the first n is complex."""
        self.need(16)
        n = 1
        for o in count_fields:
            n *= self.rd16(o)
        self.sw32(12)
        self.need(16 + 12 * n)
        complex_ = any(self.b[16 + 12 * i] & 0x80 for i in range(n))
        self.cells(16, 2 * n if complex_ else n)

    def token_padded(self, o, end):
        """Length of the padded token string at o: (byte length + 4) rounded down to 4."""
        i = o
        while True:
            if i >= end:
                raise Bad()
            c = self.b[i]
            if c == 0:
                break
            i += 2 if c in LEADS else 1
        length = i - o
        padded = (length + 4) & ~3
        if o + padded > end:
            raise Bad()
        return padded

    def line_document(self, depth):
        end = len(self.b)
        self.need(4)
        n = self.rd32(0)
        self.need(8 + 4 * n)
        words = [self.rd32(4 + 4 * i) for i in range(n)]
        self.sw32(4 + 4 * n)
        pos = 8 + 4 * n
        for i, word in enumerate(words):
            # A body ends where the next line's body starts (the low 24 bits of its word).
            line_end = words[i + 1] & 0xFFFFFF if i + 1 < n else end
            if line_end < pos or line_end > end:
                raise Bad()
            pos += self.line_body(word >> 24, pos, line_end, depth)

    def line_body(self, t, pos, end, depth):
        if t in (0x81, 0x07, 0x05):
            return self.token_padded(pos, end)
        if t == 0x82:
            self.need(pos + 4)
            self.u16s(pos, 2)
            return 4 + self.token_padded(pos + 4, end)
        if t == 0x03:
            self.need(pos + 8)
            self.u16s(pos, 4)
            return 8 + self.token_padded(pos + 8, end)
        if t == 0x04:
            self.need(pos + 44)
            if self.d == 0:
                self.cell(pos)
                m = self.reference_cells(pos)
            else:
                m = self.reference_cells(pos)
                self.cell(pos)
            self.u16s(pos + 24, 8)
            self.need(pos + 44 + 12 * m)
            self.cells(pos + 44, m)
            return 44 + 12 * m
        if t == 0x06:
            self.need(pos + 16)
            self.sw16(pos + 12)
            self.sw16(pos + 14)
            p = self.token_padded(pos + 16, end)
            return 16 + p + self.embedded_pack(pos + 16 + p, end, depth)
        raise Bad()

    def reference_cells(self, o):
        """Cells behind a result value: its list count or matrix size, doubled when complex."""
        b0 = self.b[o]
        kind = b0 & 0x70
        if kind == 0x20:
            m = struct.unpack_from("<H", self.b, o + 2)[0]
        elif kind == 0x30:
            m = struct.unpack_from("<H", self.b, o + 2)[0] * struct.unpack_from("<H", self.b, o + 4)[0]
        else:
            return 0
        return 2 * m if b0 & 0x80 else m

    def embedded_pack(self, q, end, depth):
        if q + 4 > end:
            raise Bad()
        if self.b[q:q + 4] == b"\0\0\0\0":
            return 4
        if q + 4 == end:
            # An opened strip: its pack went back into the folders and only the marker word stays.
            self.sw32(q)
            return 4
        if q + 20 > end:
            raise Bad()
        self.sw32(q)
        length = self.rd32(q + 4)
        offset = self.rd32(q + 8)
        count = self.rd16(q + 12)
        self.sw16(q + 14)
        pack_end = q + length + 4
        if pack_end > end or q + 20 + offset > pack_end:
            raise Bad()
        self.blocks(q + 20 + offset, count, pack_end, depth)
        return length + 4

    def blocks(self, pos, count, end, depth):
        for _ in range(count):
            if pos + 16 > end:
                raise Bad()
            directory = bytes(self.b[pos:pos + 8])
            n = self.rd16(pos + 10)
            length = self.rd32(pos + 12)
            table = pos + 16
            block_end = table + length
            if block_end > end or table + 20 * n > block_end:
                raise Bad()
            data_floor = table + 20 * n
            for k in range(n):
                e = table + 20 * k
                item = bytes(self.b[e:e + 8])
                offset = self.rd32(e + 8)
                size = self.rd32(e + 12)
                start = table + offset
                if start < data_floor or start + size > block_end:
                    raise Bad()
                data_floor = start + size
                cls = swap_class(directory, item, self.b[e + 16])
                sub = Walk(bytearray(self.b[start:start + size]), self.d)
                sub.item(cls, depth + 1)
                self.b[start:start + size] = sub.b
            pos = block_end

    def sheet(self):
        end = len(self.b)
        self.need(16)
        a = self.rd16(2)
        b = self.rd16(4)
        c = self.rd16(6)
        if a >= 0x8000 or b >= 0x8000:
            raise Bad()
        r1_size = self.rd32(8)
        r2_size = self.rd32(12)
        columns = a + b + c
        self.need(16 + 4 * columns)
        lengths = [self.rd32(16 + 4 * i) for i in range(columns)]
        region1 = 16 + 4 * columns
        region2 = region1 + r1_size
        region3 = region2 + r2_size
        for start, room, widths in ((region1, r1_size, lengths[:a]), (region2, r2_size, lengths[a:a + b])):
            pos = start
            for w in widths:
                if w == 0:
                    continue
                if w < 128 or pos + w > end:
                    raise Bad()
                self.cells(pos + 128, (w - 128) // 12)
                pos += w
            if pos > start + room:
                raise Bad()
        pos = region3
        for w in lengths[a + b:]:
            if w == 0:
                continue
            if w < 4 or pos + w > end:
                raise Bad()
            k = self.rd32(pos)
            if k >= 0x80000000 or 4 + 4 * k > w:
                raise Bad()
            self.groups(pos + 4, k)
            pos += w

    LAYOUTS = {
        1: [("values", 0, 1)],
        58: [("values", 0, 29)],
        3: [("u16s", 0, 1)], 32: [("u16s", 0, 1)], 55: [("u16s", 0, 1)],
        27: [("u16s", 0, 2)],
        15: [("cells", 0, 11)], 16: [("cells", 0, 11)], 17: [("cells", 0, 11)],
        29: [("cells", 0, 11)], 30: [("cells", 0, 11)],
        18: [("cells", 0, 2)], 48: [("cells", 0, 2)],
        46: [("cells", 0, 3)],
        35: [("cells", 0, 14)], 47: [("cells", 0, 14)],
        34: [("u32s", 0, 4)],
        39: [("cells", 0, 2), ("u16s", 24, 28)],
        40: [("u16s", 0, 6)],
        41: [("u16s", 0, 18), ("cells", 36, 23)],
        43: [("cells", 16, 3), ("u16s", 52, 4), ("values", 60, 28), ("cells", 732, 11), ("groups", 864, 20)],
        45: [("cells", 0, 3), ("u16s", 36, 4)],
        49: [("cells", 0, 19), ("u16s", 228, 12)],
        51: [("cells", 0, 2), ("u16s", 24, 80)],
        52: [("u16s", 0, 21)],
    }
    WIDTHS = {"values": 24, "cells": 12, "u16s": 2, "u32s": 4, "groups": 4}

    def item(self, cls, depth):
        if depth > MAX_DEPTH:
            raise Bad()
        if cls & 0x8000 or cls == 0 or cls > 60:
            return
        if cls in self.LAYOUTS:
            parts = self.LAYOUTS[cls]
            self.need(max(o + self.WIDTHS[k] * n for k, o, n in parts))
            for k, o, n in parts:
                getattr(self, k)(o, n)
        elif cls == 42:
            self.need(4)
            if self.b[3] != 0:
                self.need(152 + 80)
                self.cells(20, 11)
                self.groups(152, 20)
            else:
                self.need(284 + 80)
                self.cells(20, 22)
                self.groups(284, 20)
        elif cls in (10, 11, 12):
            self.array([8])
        elif cls in (19, 21, 22, 23, 24, 25, 59, 60):
            self.array([8, 10])
        elif cls in (37, 54):
            self.line_document(depth)
        elif cls == 53:
            self.sheet()
        # other classes below 61: nothing known to convert


def convert(data, cls, direction):
    """The converted bytes, or None when the item is inconsistent."""
    w = Walk(bytearray(data), direction)
    try:
        w.item(cls, 0)
    except Bad:
        return None
    return bytes(w.b)


# ---- item builders (PC order) ----

rng = random.Random(2070)


def rbytes(n):
    return bytes(rng.randrange(256) for _ in range(n))


def plain_cell(complex_flag=False):
    b0 = rng.choice([0x00, 0x01, 0x10, 0x15, 0x50, 0x59, 0x60, 0x0A, 0x1A, 0x40, 0x70])
    if complex_flag:
        b0 |= 0x80
    return bytes([b0]) + rbytes(11)


def list_ref(count=None, complex_flag=False):
    count = rng.randrange(65536) if count is None else count
    return bytes([0xA0 if complex_flag else 0x20, rng.randrange(256)]) + struct.pack("<H", count) + rbytes(4) \
        + rbytes(4)


def matrix_ref(rows=None, cols=None, complex_flag=False):
    rows = rng.randrange(65536) if rows is None else rows
    cols = rng.randrange(65536) if cols is None else cols
    return bytes([0xB0 if complex_flag else 0x30, rng.randrange(256)]) + struct.pack("<HH", rows, cols) \
        + rbytes(2) + rbytes(4)


def error_cell():
    return bytes([0xF0, rng.randrange(1, 47)]) + rbytes(10)


def any_cell():
    return rng.choice([plain_cell, list_ref, matrix_ref, error_cell, lambda: plain_cell(True)])()


def cells(n):
    return b"".join(any_cell() for _ in range(n))


def value():
    return any_cell() + any_cell()


def values(n):
    return b"".join(value() for _ in range(n))


def pad4(b, fill=0):
    return b + bytes([fill]) * ((-len(b)) % 4)


def token_string(text):
    """A token string with its terminator, padded as bodies pad them: (length + 4) rounded down to 4."""
    n = len(text)
    total = (n + 4) & ~3
    return text + b"\0" * (total - n)


def list_item(n, complex_=False):
    elements = [plain_cell() for _ in range(n)]
    if complex_ and n:
        e = bytearray(elements[n // 2])
        e[0] |= 0x80
        elements[n // 2] = bytes(e)
    body = b"".join(elements)
    if complex_:
        body += b"".join(plain_cell() for _ in range(n))
    return rbytes(8) + struct.pack("<H", n) + rbytes(2) + rbytes(4) + body


def matrix_item(rows, cols, complex_=False):
    n = rows * cols
    elements = [plain_cell() for _ in range(n)]
    if complex_ and n:
        e = bytearray(elements[-1])
        e[0] |= 0x80
        elements[-1] = bytes(e)
    body = b"".join(elements)
    if complex_:
        body += b"".join(plain_cell() for _ in range(n))
    return rbytes(8) + struct.pack("<HH", rows, cols) + rbytes(4) + body


def fixed_item(size, parts):
    b = bytearray(rbytes(size))
    for kind, offset, n in parts:
        if kind == "cells":
            b[offset:offset + 12 * n] = cells(n)
        elif kind == "values":
            b[offset:offset + 24 * n] = values(n)
    return bytes(b)


# Line documents: lines are (type, body) with bodies already padded.

def line_document(lines):
    n = len(lines)
    offset = 8 + 4 * n
    tags = b""
    bodies = b""
    for t, body in lines:
        tags += struct.pack("<I", (t << 24) | (offset & 0xFFFFFF))
        offset += len(body)
        bodies += body
    return struct.pack("<I", n) + tags + b"\0\0\0\0" + bodies


def text_line(t, text):
    return (t, token_string(text))


def math_line(text):
    return (0x82, rbytes(4) + token_string(text))


def input_line(text):
    return (0x03, rbytes(8) + token_string(text))


def result_line(val, extra_cells):
    return (0x04, val + rbytes(16) + rbytes(4) + extra_cells)


def strip_line(name, pack):
    return (0x06, rbytes(12) + rbytes(4) + token_string(name) + pack)


def directory_block(directory, items):
    """items: (name, type, data) in name order; data padded to 4."""
    n = len(items)
    entries = b""
    data = b""
    offset = 20 * n
    for name, type_byte, d in items:
        entries += name8(name) + struct.pack("<II", offset, len(d)) + bytes([type_byte]) + rbytes(3)
        offset += len(d)
        data += d
    table = entries + data
    return name8(directory) + rbytes(2) + struct.pack("<HI", n, len(table)) + table


def embedded_pack(blocks, gap=0):
    body = rbytes(gap) + b"".join(blocks)
    length = 16 + len(body)  # occupies length + 4 bytes
    return struct.pack("<IIIHH", 0x12345678 if blocks else 1, length, gap, len(blocks), rng.randrange(65536)) \
        + rbytes(4) + body


def sheet_item(region1, region2, region3, r1_extra=0, r2_extra=0):
    """Regions: lists of column blocks (None for an empty column)."""
    a, b, c = len(region1), len(region2), len(region3)
    lens = [len(x) if x else 0 for x in region1 + region2 + region3]
    r1 = b"".join(x for x in region1 if x) + rbytes(r1_extra)
    r2 = b"".join(x for x in region2 if x) + rbytes(r2_extra)
    r3 = b"".join(x for x in region3 if x)
    head = rbytes(2) + struct.pack("<hhHII", a, b, c, len(r1), len(r2))
    return pad4(head + b"".join(struct.pack("<I", x) for x in lens) + r1 + r2 + r3)


def sheet_column(rows):
    return rbytes(128) + cells(rows)


def sheet_texts(k, text_len):
    return pad4(struct.pack("<i", k) + rbytes(4 * k) + rbytes(text_len))


# ---- output ----

out = sys.stdout


def hx(b):
    """Hexadecimal bytes; "-" for none."""
    return bytes(b).hex().upper() or "-"


def emit_swap(cls, data):
    converted = convert(data, cls, 1)
    assert converted is not None, (hex(cls), hx(data))
    back = convert(converted, cls, 0)
    assert back == bytes(data), hex(cls)
    out.write("swap %X %s %s\n" % (cls, hx(data), hx(converted)))
    return converted


def emit_bad(cls, direction, data):
    assert convert(data, cls, direction) is None, (hex(cls), hx(data))
    out.write("bad %X %d %s\n" % (cls, direction, hx(data)))


def main():
    out.write("# Generated by gen_byteorder_vectors.py: the byte-order conversion's reference vectors.\n")

    # Class lookup: every row of the table and the names around them.
    lookups = [
        ("$GLOBAL", b"ALPHAMEM", 0), ("$GLOBAL", b"SETUP", 0), ("$GLOBAL", b"A", 0),
        ("system", b"PROG1", 0xC7), ("system", b"X", 0x8A),
        ("main", b"1", 0xC8), ("main", b"20", 0xC8), ("main", b"VWIN", 0xC8),
        ("main", b"VWINR", 0x8A), ("main", b"VWIN", 0x8A), ("main", b"VWINRR", 0x8A), ("main", b"VMEM1", 0x8A),
        ("main", b"VMEM", 0x8A), ("main", b"FACTOR", 0x8A), ("main", b"0LIST0", 0x8A), ("main", b"1LIST1", 0x8A),
        ("main", b"STATV0", 0x8A), ("main", b"STATV", 0x8A), ("main", b"STAT0", 0x8A), ("main", b"VWIN", 0x8C),
        ("main", b"MAT_ANS", 0x8C), ("main", b"POLYRSLT", 0x8C), ("main", b"POLYMULT", 0x8C),
        ("main", b"SIMLCOEF", 0x8C), ("main", b"SIMLRSLT", 0x8C), ("main", b"GRAPHTBL", 0x8C),
        ("main", b"RECURTBL", 0x8C), ("main", b"POLYCOEF", 0x8C), ("main", b"MAT_A", 0x8C),
        ("main", b"FMEM\x05", 0x85), ("main", b"FMEM", 0xD4), ("main", b"PICT3", 0xCE), ("main", b"PICT", 0x8A),
        ("main", b"EQU_SOLV", 0xD4), ("main", b"A", 0x82), ("main", b"MAT_A", 0x8A),
        ("@REV2", b"CLIP", 0xCD), ("@REV2", b"NAT_CLIP", 0xCD), ("@REV2", b"CAPT1", 0xCD), ("@REV2", b"CLIPX", 0),
        ("@APLWORK", b"SCREEN", 0xD3), ("@APLWORK", b"PREVWIN", 0xD3), ("@APLWORK", b"ORIGVWIN", 0xD3),
        ("@APLWORK", b"COMGRAPH", 0xD3), ("@APLWORK", b"COM1", 0xD3), ("@APLWORK", b"COMOBCD", 0xD3),
        ("@APLWORK", b"GRPMODE", 0xD3), ("@APLWORK", b"PLOT", 0xD3), ("@APLWORK", b"BOXZOOM", 0xD3),
        ("@APLWORK", b"CO", 0xD3),
        ("@RUNMAT", b"REPLAY", 0xD4), ("@RUNMAT", b"RUN2D1", 0xD4), ("@RUNMAT", b"TEXT1", 0xD4),
        ("@STAT", b"G_CND", 0xD4), ("@STAT", b"C_CND", 0xD4), ("@STAT", b"STATap", 0xD4),
        ("@GRAPH", b"GMEM1", 0xD4), ("@DYNA", b"D_MEM", 0xD4), ("@DYNA", b"D_MEMG", 0xD4),
        ("@DYNA", b"COND", 0xD4), ("@TABLE", b"RANGE", 0xD4), ("@RECUR", b"RECRG", 0xD4),
        ("@EQUA", b"EQSLVLMT", 0xD4), ("@FINANCE", b"fina_mem", 0xD4), ("@SSHEET", b"@SNAME", 0xD4),
        ("@SSHEET", b"@SG_CND", 0xD4), ("@SSHEET", b"@SC_CND", 0xD4), ("@SSHEET", b"SHEET", 0xD4),
        ("@MIRT", b"MIRT1", 0xD4), ("@CONICS", b"conicmem", 0xD4),
        ("@PROG", b"X", 0xD4), ("library", b"X", 0xD4), ("USER", b"A", 0x8A), ("MAIN", b"VWIN", 0x8A),
        ("@LOCAL1", b"A", 0xD4), ("", b"A", 0x8A),
    ]
    for directory, item, type_byte in lookups:
        out.write("class %s %s %02X %X\n" % (hx(directory.encode()), hx(item), type_byte,
                                              swap_class(directory.encode(), item, type_byte)))

    # One or more fixtures per conversion class.
    emit_swap(1, value())
    emit_swap(1, list_ref(3) + plain_cell())
    emit_swap(58, values(29))
    for cls in (3, 32, 55):
        emit_swap(cls, rbytes(4))
    emit_swap(27, rbytes(8))
    for cls in (15, 16, 17, 29, 30):
        emit_swap(cls, cells(11))
    emit_swap(18, cells(2))
    emit_swap(48, cells(2) + rbytes(8))  # bytes after the listed fields stay
    emit_swap(46, cells(3))
    for cls in (35, 47):
        emit_swap(cls, cells(14))
    emit_swap(34, rbytes(16))
    emit_swap(39, fixed_item(80, [("cells", 0, 2)]))
    emit_swap(40, rbytes(12))
    emit_swap(41, fixed_item(312, [("cells", 36, 23)]))
    g = bytearray(fixed_item(232, [("cells", 20, 11)]))
    g[3] = 1
    emit_swap(42, bytes(g))
    g = bytearray(fixed_item(364, [("cells", 20, 22)]))
    g[3] = 0
    emit_swap(42, bytes(g))
    emit_swap(43, fixed_item(944, [("cells", 16, 3), ("values", 60, 28), ("cells", 732, 11)]))
    emit_swap(45, fixed_item(44, [("cells", 0, 3)]))
    emit_swap(49, fixed_item(252, [("cells", 0, 19)]))
    emit_swap(51, fixed_item(184, [("cells", 0, 2)]))
    emit_swap(52, rbytes(44))

    # Lists and matrices: real, complex, empty, a count with a high byte.
    for cls in (10, 11, 12):
        emit_swap(cls, list_item(3))
    emit_swap(10, list_item(2, complex_=True))
    emit_swap(10, list_item(0))
    emit_swap(10, list_item(260) + rbytes(4))
    for cls in (19, 21, 22, 23, 24, 25, 59, 60):
        emit_swap(cls, matrix_item(2, 3))
    emit_swap(19, matrix_item(3, 2, complex_=True))
    emit_swap(19, matrix_item(0, 5))

    # Line documents.
    emit_swap(37, line_document([]))
    inner_mirt = line_document([text_line(0x81, b"A+B"), result_line(list_ref(2) + plain_cell(), cells(2))])
    pack = embedded_pack([
        directory_block("main", [("A", 0x8A, list_item(2)), ("MAT_B", 0x8C, matrix_item(1, 2)),
                                 ("PICT1", 0xCE, rbytes(16))]),
        directory_block("@RUNMAT", [("RUN2D1", 0xD4, line_document([text_line(0x81, b"1+2")]))]),
        directory_block("@MIRT", [("MIRT1", 0xD4, inner_mirt)]),
        directory_block("@PROG", [("X", 0xD4, rbytes(8))]),
        directory_block("@TABLE", []),
    ], gap=4)
    lines = [
        text_line(0x81, b"PLAIN"),
        text_line(0x07, b"TITLE!"),
        text_line(0x05, b""),
        math_line(b"\x7F\x00\x7F\x41X"),
        input_line(b"1+2"),
        input_line(b""),
        result_line(plain_cell() + plain_cell(), b""),
        result_line(error_cell() + plain_cell(), b""),
        result_line(list_ref(3) + plain_cell(), cells(3)),
        result_line(list_ref(2, complex_flag=True) + plain_cell(), cells(4)),
        result_line(matrix_ref(2, 2) + plain_cell(), cells(4)),
        result_line(matrix_ref(1, 3, complex_flag=True) + plain_cell(), cells(6)),
        strip_line(b"Strip", pack),
        strip_line(b"Empty", b"\0\0\0\0"),
        text_line(0x81, b"ABCD"),
        text_line(0x81, b"ABCDE"),
    ]
    emit_swap(37, line_document(lines))
    emit_swap(54, line_document(lines[:3] + [strip_line(b"S", pack)]))

    # Spreadsheets.
    emit_swap(53, sheet_item([sheet_column(2), None, sheet_column(0)], [sheet_column(3)],
                             [sheet_texts(2, 5), None, sheet_texts(0, 3)], r1_extra=8, r2_extra=0))
    emit_swap(53, sheet_item([], [], []))
    emit_swap(53, sheet_item([None], [sheet_column(1), sheet_column(1)], [sheet_texts(3, 0)]))

    # Classes that convert nothing.
    for cls in (0, 2, 4, 13, 61, 0x8000, 0x8002, 0x8009, 0x801A, 0x8024, 0xFFFF):
        emit_swap(cls, rbytes(24))

    # Inconsistent items: nothing is converted.
    emit_bad(1, 1, value()[:20])
    emit_bad(58, 1, values(28))
    emit_bad(3, 0, b"\x01")
    emit_bad(15, 1, cells(10))
    emit_bad(42, 1, b"\x00\x00")
    g = bytearray(fixed_item(232, [("cells", 20, 11)]))
    g[3] = 0
    emit_bad(42, 1, bytes(g))  # the 22-cell form needs 364 bytes
    emit_bad(43, 1, fixed_item(940, [("cells", 16, 3)]))
    emit_bad(10, 1, rbytes(12))
    long_list = bytearray(list_item(3))
    long_list[8:10] = struct.pack("<H", 4)
    emit_bad(10, 1, bytes(long_list))
    complex_short = bytearray(list_item(2))
    complex_short[16] |= 0x80  # complex, but the imaginary half is missing
    emit_bad(10, 1, bytes(complex_short))
    calc_list = bytearray(convert(list_item(3), 10, 1))
    calc_list[8:10] = struct.pack(">H", 9)
    emit_bad(10, 0, bytes(calc_list))
    emit_bad(19, 1, matrix_item(2, 2)[:-12])
    emit_bad(37, 1, struct.pack("<I", 5) + b"\0" * 12)
    emit_bad(37, 1, line_document([(0x09, b"\0\0\0\0")]))
    emit_bad(37, 1, line_document([(0x81, b"ABCD")]))  # no terminator inside the item
    emit_bad(37, 1, line_document([result_line(list_ref(5) + plain_cell(), cells(4))]))
    calc_doc = bytearray(convert(line_document([text_line(0x81, b"X")]), 37, 1))
    calc_doc[0:4] = struct.pack(">I", 2)
    emit_bad(37, 0, bytes(calc_doc))
    bad_pack = bytearray(embedded_pack([directory_block("main", [("A", 0x8A, list_item(1))])]))
    bad_pack[4:8] = struct.pack("<I", len(bad_pack) + 4)  # runs past the item
    emit_bad(37, 1, line_document([strip_line(b"S", bytes(bad_pack))]))
    overlap = bytearray(embedded_pack([directory_block("main", [("A", 0x8A, list_item(1)),
                                                                 ("B", 0x8A, list_item(1))])]))
    overlap[20 + 16 + 20 + 8:20 + 16 + 20 + 12] = struct.pack("<I", 40)  # B's data inside A's
    emit_bad(37, 1, line_document([strip_line(b"S", bytes(overlap))]))
    into_table = bytearray(embedded_pack([directory_block("main", [("A", 0x8A, list_item(1))])]))
    into_table[20 + 16 + 8:20 + 16 + 12] = struct.pack("<I", 0)  # data over the entry table
    emit_bad(37, 1, line_document([strip_line(b"S", bytes(into_table))]))
    inner_bad = embedded_pack([directory_block("main", [("A", 0x8A, rbytes(8))])])  # a list of 8 bytes
    emit_bad(54, 1, line_document([strip_line(b"S", inner_bad)]))
    # Packs nested deeper than the walk goes.
    doc = line_document([text_line(0x81, b"Z")])
    for _ in range(MAX_DEPTH + 1):
        doc = line_document([strip_line(b"N", embedded_pack([directory_block("@MIRT", [("MIRT1", 0xD4, doc)])]))])
    emit_bad(54, 1, doc)
    shallower = line_document([text_line(0x81, b"Z")])
    for _ in range(MAX_DEPTH):
        shallower = line_document([strip_line(b"N", embedded_pack(
            [directory_block("@MIRT", [("MIRT1", 0xD4, shallower)])]))])
    emit_swap(54, shallower)
    short_sheet = bytearray(sheet_item([sheet_column(2)], [sheet_column(1)], []))
    short_sheet[8:12] = struct.pack("<I", 100)  # region 2 starts inside region 1's block
    emit_bad(53, 1, bytes(short_sheet))
    narrow = bytearray(sheet_item([rbytes(64)], [], []))
    emit_bad(53, 1, bytes(narrow))
    negative = bytearray(sheet_item([], [], []))
    negative[2:4] = struct.pack("<h", -1)
    emit_bad(53, 1, bytes(negative))
    texts = bytearray(sheet_item([], [], [sheet_texts(1, 0)]))
    texts[-8:-4] = struct.pack("<i", 5)
    emit_bad(53, 1, bytes(texts))

    # Notebook pack header and directory blocks.
    header = struct.pack("<IIHH", 0x11223344, 0x00000ABC, 3, 0x0102)
    out.write("packheader %s %s\n" % (hx(header), hx(header[3::-1] + header[7:3:-1] + header[9:7:-1]
                                                     + header[11:9:-1])))
    blocks = [
        directory_block("main", [("0LIST0", 0x8A, list_item(2)), ("VWIN", 0x8A, cells(11))]),
        directory_block("@STAT", [("C_CND", 0xD4, rbytes(12))]),
        directory_block("USER", [("DATA", 0xD4, rbytes(8))]),
    ]
    raw = b"".join(blocks) + rbytes(4)
    w = Walk(bytearray(raw), 1)
    w.blocks(0, 3, len(raw), 0)
    back = Walk(bytearray(w.b), 0)
    back.blocks(0, 3, len(raw), 0)
    assert bytes(back.b) == raw
    out.write("packdirs 3 %s %s\n" % (hx(raw), hx(w.b)))

    # Line ends from the tag words, and the marker word of an opened strip (no pack behind it).
    opened = strip_line(b"Opened", struct.pack("<I", 0xABCDEF89))
    emit_swap(37, line_document([opened]))
    emit_swap(37, line_document([text_line(0x81, b"A"), opened, strip_line(b"Empty", b"\0\0\0\0"),
                                 strip_line(b"Full", embedded_pack([directory_block("@TABLE", [])]))]))
    crossed = bytearray(line_document([text_line(0x81, b"AB"), text_line(0x81, b"CD")]))
    crossed[8:12] = struct.pack("<I", (0x81 << 24) | 14)  # the second body starts inside the first
    emit_bad(37, 1, bytes(crossed))
    half_pack = embedded_pack([directory_block("main", [("A", 0x8A, list_item(1))])])[:8]
    emit_bad(37, 1, line_document([strip_line(b"S", half_pack)]))


main()
