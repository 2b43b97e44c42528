#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/seed-*.

Each target reads its input as a small plan followed by the bytes of the format (see the target's
file in fuzz/targets/); the seeds are small valid examples of both, built here from the formats
themselves. The script only writes its own seeds: files it does not make (crashes found and fixed,
seeds built by hand or by the tests) are left alone. The seed-* files it did not write are listed
at the end, so that a seed it no longer makes can be removed by hand.

    fuzz/tools/make_corpus.py
"""
import contextlib
import io
import os
import re
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "corpus")
SOURCE = os.path.dirname(ROOT)


# The paths this run wrote, so that the seeds it did not make can be told apart.
WRITTEN = set()


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "seed-" + name)
    with open(path, "wb") as f:
        f.write(bytes(data))
    WRITTEN.add(path)


def seeds_not_written():
    if not os.path.isdir(CORPUS):
        return []
    found = []
    for target in sorted(os.listdir(CORPUS)):
        folder = os.path.join(CORPUS, target)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if name.startswith("seed-") and path not in WRITTEN:
                found.append(os.path.relpath(path, SOURCE))
    return found


def checksum(data):
    return (-sum(data)) & 0xFF


def record(body):
    """A ':'-led record closed by its checksum."""
    return b":" + bytes(body) + bytes([checksum(body)])


def word(value):
    return struct.pack("<H", value)


# ---- RecordFile: [plan length][plan][file]

def record_plan(steps):
    plan = b""
    for step in steps:
        if step[0] == "header":
            _, length, already = step
            kind = 1 | (2 if already else 0)
            plan += bytes([kind]) + word(length)
            if already:
                plan += bytes([already]) if length < 256 else word(already)
        else:
            _, length, flags, skip = step
            long_piece = length > 255
            kind = (2 if long_piece else 0) | (flags << 2) | (0x10 if skip else 0)
            plan += bytes([kind]) + (word(length) if long_piece else bytes([length]))
            if skip:
                plan += bytes([skip])
    assert len(plan) <= 96
    return bytes([len(plan)]) + plan


def record_file_seeds():
    header = bytes(range(0x40, 0x40 + 40))
    data = bytes(range(16))
    write("RecordFile", "header-and-record",
          record_plan([("header", 40, 0), ("data", 16, 3, 0)]) + record(header) + record(data))
    # One data record read in three pieces, the first byte of the middle one outside the sum.
    whole = bytes(range(1, 31))
    summed = whole[:10] + whole[11:]
    write("RecordFile", "chunks-with-skip",
          record_plan([("data", 10, 1, 0), ("data", 10, 0, 1), ("data", 10, 2, 0)])
          + b":" + whole + bytes([checksum(summed)]))
    # The caller read the ':' and the first four bytes of the header itself.
    write("RecordFile", "header-read-ahead",
          record_plan([("header", 24, 4), ("header", 8, 0)]) + record(b"REQ\x00" + bytes(20)) + record(b"END\xff\xff\xff\xff\xff"))
    # A piece long enough for the other checksum rule.
    big = bytes((i * 7) & 0xFF for i in range(0x8000))
    write("RecordFile", "long-record", record_plan([("data", 0x8000, 3, 0)]) + record(big))


# ---- TextFile: [marked line][delimiter][keyword length][keyword][text]

def text_file_seeds():
    lines = b"".join(b"Name%d=Value %d,%d\r\n" % (i, i, i * i) for i in range(8))
    write("TextFile", "crlf-lines", bytes([3, ord("="), 4]) + b"name" + lines)
    write("TextFile", "lf-no-last-end", bytes([1, ord(","), 0]) + b"A,B,C\nD\t, E\nlast line")
    long_text = b"".join(b"%04d  \t field,%s\n" % (i, b"x" * (i % 50)) for i in range(160))
    write("TextFile", "across-the-buffer", bytes([150, ord(","), 2]) + b"00" + long_text)


# ---- BmpImage: a BMP file

def bmp(width, height, bit_count, palette, pixels, compression=0, core=False, top_down=False):
    if core:
        header = struct.pack("<IHHHH", 12, width, height, 1, bit_count)
        table = b"".join(bytes(c[:3]) for c in palette)
    else:
        header = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bit_count,
                             compression, len(pixels), 2835, 2835, 0, 0)
        table = b"".join(bytes(c[:3]) + b"\x00" for c in palette)
    dib = header + table + pixels
    offset = 14 + len(header) + len(table)
    return b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, offset) + dib


def rows(width, height, bit_count, pattern):
    row_length = (width * bit_count + 31) // 32 * 4
    return b"".join(bytes((pattern(x, y)) & 0xFF for x in range(row_length)) for y in range(height))


def bmp_seeds():
    mono = [(255, 255, 255), (0, 0, 0)]
    write("BmpImage", "screen-1bit-128x64.bmp", bmp(128, 64, 1, mono, rows(128, 64, 1, lambda x, y: 0x55 << (y & 1))))
    colors = [(i * 16, 255 - i * 16, (i * 40) & 0xFF) for i in range(16)]
    write("BmpImage", "4bit-40x30.bmp", bmp(40, 30, 4, colors, rows(40, 30, 4, lambda x, y: x * 17 + y)))
    write("BmpImage", "4bit-top-down.bmp", bmp(9, 5, 4, colors, rows(9, 5, 4, lambda x, y: x + y), top_down=True))
    gray = [(i, i, i) for i in range(256)]
    write("BmpImage", "8bit-16x8.bmp", bmp(16, 8, 8, gray, rows(16, 8, 8, lambda x, y: x * 16 + y)))
    write("BmpImage", "24bit-5x3.bmp", bmp(5, 3, 24, [], rows(5, 3, 24, lambda x, y: x * 3 + y * 50)))
    write("BmpImage", "core-1bit.bmp", bmp(12, 4, 1, mono, rows(12, 4, 1, lambda x, y: 0xF0 >> y), core=True))
    rle = bytes([3, 1, 2, 2, 0, 0, 5, 3, 0, 1])
    write("BmpImage", "rle8.bmp", bmp(5, 2, 8, gray[:4], rle, compression=1))


# ---- Generation-7 packets

def escape(body):
    out = b""
    for b in body:
        if b < 0x20:
            out += bytes([0x5C, b + 0x20])
        elif b == 0x5C:
            out += b"\\\\"
        else:
            out += bytes([b])
    return out


def packet(kind, subtype, body=None, escaped=True):
    data = bytes([kind]) + subtype.encode()
    if body is None:
        data += b"0"
    else:
        wire = escape(body) if escaped and kind in (1, 2) else body
        data += b"1" + b"%04X" % len(wire) + wire
    return data + b"%02X" % checksum(data[1:])


def data_common(option, data_type, size, fields):
    body = option.encode() + b"%02X" % data_type + b"%08X" % size
    body += b"".join(b"%02X" % len(f) for f in fields)
    return body + b"".join(fields)


def identity_body(identity, name):
    return b"0" * 132 + identity.ljust(16, b"\x00") + name.ljust(16, b"\xff")


def screen(bitmap, kind=b"TYP01"):
    data = b"\x0b" + kind + bitmap
    return data + b"%02X" % checksum(data[1:])


def in_buffer(packet_bytes):
    """A packet as the link keeps it after reception: plain body, plain size, no checksum."""
    kind = packet_bytes[0]
    if packet_bytes[3:4] != b"1":
        return packet_bytes[:4]
    size = int(packet_bytes[4:8], 16)
    wire = packet_bytes[8:8 + size]
    plain = bytearray()
    i = 0
    while i < len(wire):
        b = wire[i]
        i += 1
        if kind in (1, 2) and b == 0x5C and i < len(wire):
            b = wire[i]
            i += 1
            if b != 0x5C:
                b -= 0x20
        plain.append(b)
    return packet_bytes[:4] + b"%04X" % len(plain) + bytes(plain)


ITEM_FIELDS = [b"main", b"A", b"", b"", b"", b""]


def gen7_packet_seeds():
    item = packet(1, "25", data_common("00", 0x01, 24, ITEM_FIELDS))
    write("Gen7Packet", "item-command", in_buffer(item))
    storage = packet(1, "45", data_common("00", 0x80, 0, [b"FOLDER", b"", b"", b"", b"fls0", b""]))
    write("Gen7Packet", "storage-command", in_buffer(storage))
    write("Gen7Packet", "data", in_buffer(packet(2, "25", b"00020001" + bytes(range(32)))))
    write("Gen7Packet", "check", packet(5, "00"))
    write("Gen7Packet", "screen", screen(bytes(64)))
    write("Gen7Packet", "escaped-body", bytes(range(0, 0x60)) + b"\\\\\\")


# ---- Gen7Link: [plan length][plan][read that fails][its status][what the calculator sends]

OP = {"start": 0, "items": 1, "data": 2, "screen": 3, "command": 4, "command-fields": 5,
      "send-data": 6, "storage": 7, "overwrite": 8, "cancel": 9, "check": 10, "read": 11,
      "end": 12, "screen-rest": 13, "change": 14}
COMMANDS = ["01", "29", "2B", "2D", "25", "49", "40", "51", "45", "4D"]
ACK = packet(6, "00")


def link_input(plan, calculator, fail_read=0, fail_status=0):
    assert len(plan) <= 64
    return bytes([len(plan)]) + bytes(plan) + bytes([fail_read, fail_status]) + calculator


def connect():
    return ACK + packet(6, "00", identity_body(b"IDENTITY-0123456", b"MYCALC"))


def gen7_link_seeds():
    write("Gen7Link", "connect", link_input([OP["start"]], connect()))
    items = (ACK  # the request "29"
             + packet(1, "25", data_common("00", 0x01, 40, ITEM_FIELDS))
             + packet(2, "25", b"00010001" + bytes(range(40)))
             + packet(3, "00"))
    write("Gen7Link", "main-memory-items",
          link_input([OP["start"], OP["command"], COMMANDS.index("29"), OP["items"], 1, OP["items"], 1], connect() + items))
    write("Gen7Link", "data-packets",
          link_input([OP["data"], OP["data"]], packet(2, "25", b"00020001" + bytes(256)) + packet(2, "25", b"00020002\x1b\\")))
    write("Gen7Link", "screens",
          link_input([OP["screen"], OP["screen"]], screen(bytes(1024)) + screen(b"\xff" * 1024)))
    write("Gen7Link", "send-and-answer",
          link_input([OP["command-fields"], 5, ord("m"), ord("a"), ord("i"), ord("n"), 0, 1, ord("A"), 0, 0, 0, 0,
                      0x01, 0, 0, 0, 0, COMMANDS.index("25"),
                      OP["send-data"], 40, 0] + [0] * 40 + [COMMANDS.index("25")],
                     packet(0x15, "01") + ACK + ACK))
    write("Gen7Link", "refusals-and-cancel",
          link_input([OP["overwrite"], 1, OP["storage"], 0, OP["cancel"], 0, OP["end"]],
                     ACK + packet(0x15, "02") + packet(0x15, "01") + ACK, fail_read=6, fail_status=0))
    write("Gen7Link", "terminate", link_input([OP["read"], OP["check"], 0], packet(0x18, "01") + ACK))


# ---- Gen7Objects: [mode 0][item packet] or [mode 1][link input: each plan byte is one request]

def gen7_objects_seeds():
    def item(data_type, folder, name, group=b"", size=4):
        return in_buffer(packet(1, "25", data_common("00", data_type, size, [folder, name, group, b"", b"", b""])))
    write("Gen7Objects", "program", b"\x00" + item(0x01, b"system", b"PROG"))
    write("Gen7Objects", "view-window", b"\x00" + item(0x05, b"main", b"VWINR", size=132))
    write("Gen7Objects", "addin", b"\x00" + item(0xFE, b"MYADDIN", b"X"))
    write("Gen7Objects", "setup", b"\x00" + in_buffer(packet(1, "32", data_common("00", 0, 0, [b"Angle", b"01", b"", b"", b"", b""]))))
    items = (ACK
             + packet(1, "25", data_common("00", 0x01, 40, ITEM_FIELDS))
             + packet(2, "25", b"00010001" + bytes(range(40)))
             + packet(1, "25", data_common("00", 0x08, 4, ITEM_FIELDS))
             + packet(2, "25", b"00010001" + bytes(4))
             + packet(1, "25", data_common("00", 0x01, 0, [b"main", b"E", b"", b"", b"", b""]))
             + packet(3, "00")
             + ACK + ACK + ACK)
    write("Gen7Objects", "receive-and-send-back", b"\x01" + link_input([0], items))
    setup = (ACK + packet(1, "32", data_common("00", 0, 0, [b"Mode", b"0A", b"", b"", b"", b""]))
             + packet(3, "00") + ACK)
    write("Gen7Objects", "receive-setup", b"\x01" + link_input([1], setup))
    program = lambda text: b"\0" * 16 + text.ljust((len(text) + 4) & ~3, b"\0")
    write("Gen7Objects", "image-file", b"\x02" + mcs_file([
        ("SETUP", [(b"$GLOBAL", b"SETUP", 0, bytes(100))]),
        ("PROGRAM", [(b"system", b"PROG", 1, program(b"AB")), (b"system", b"EMPTY", 1, b"")]),
        ("@DYNA", [(b"@DYNA", b"D_MEMG", -2, bytes(8))]),
    ]))


# ---- TokenCodes: [generation choice: 0 -> 4, 1 -> 5, 2 -> 7, 3 -> 3][codes or text]

def token_seeds():
    write("TokenCodes", "gen7-codes", [2] + [0x81, 0x58, 0x0D, 0x7F, 0xAF, 0xE5, 0x01, 0xF7, 0xCD, 0xF9, 0x4B, 0xE6, 0x10, 0x41, 0x00])
    write("TokenCodes", "gen4-codes", [0] + [0x21, 0xA7, 0x7F, 0xB3, 0xD9, 0xF9, 0x20, 0x0C, 0x0D, 0xFF, 0x42])
    write("TokenCodes", "gen5-text", [1] + list(b"\\sin X\r\n\\@7FAF\\Graph Y=EOF\\#E501"))
    write("TokenCodes", "gen7-text", [2] + list(b"\\MeadX2\\Recieve 38k\\tExpamd(\\ab/c\\@E7A"))


# ---- ValueText: [cells][cell size][part][position][record length choice][bytes]

def cell(*bytes_):
    return bytes(bytes_) + bytes(12 - len(bytes_))


def value_text_seeds():
    cells = cell(0x10, 0x01, 0x50) + cell(0x59, 0x72, 0x50) + cell(0x1A, 0x41, 0xA2, 0xA3)
    write("ValueText", "real-cells", bytes([3, 12, 0, 8, 0]) + cells)
    complex_cells = cell(0x90, 0x03) + cell(0x90, 0x00) + cell(0x10, 0x01) + cell(0x60, 0x02)
    write("ValueText", "complex-cells", bytes([2, 12, 1, 8, 1]) + complex_cells)
    write("ValueText", "nine-byte-cells", bytes([2, 9, 0, 8, 0]) + cell(0x11, 0x21)[:9] + cell(0xF1, 0x05)[:9])
    write("ValueText", "record-8", bytes([0, 12, 0, 8, 0]) + bytes([0x21, 0x50, 0, 0, 0, 0, 0, 0x97]))
    write("ValueText", "record-10-fraction", bytes([0, 12, 2, 8, 1]) + bytes([0x01, 0xB3, 0, 0, 0, 0, 0, 0, 0x5A, 0x03]))
    write("ValueText", "record-10-string", bytes([0, 12, 0, 8, 1]) + bytes([0xF3]) + b"ABC" + b"\xff" * 6)
    write("ValueText", "text-complex", bytes([0, 0, 0, 10, 4]) + b"-2.5\\EE-3+1\\ab/c2\\{i}")
    write("ValueText", "text-error", bytes([0, 0, 0, 8, 4]) + b"1.234567890123\\EE99")


# ---- DecimalCore: [routine][integer argument, 4 bytes][operand a, 14 bytes][operand b, 14 bytes]

VECTOR_ROUTINES = {
    "add": "RomAdd", "addc": "RomAddClean", "sub": "RomSubtract", "subc": "RomSubtractClean",
    "mul": "RomMultiply", "div": "RomDivide", "sqrt": "RomSqrt", "int": "RomInt", "frac": "RomFrac",
    "intg": "RomIntg", "rint": "RomRoundInt", "r15": "RomRound15", "rnd": "RomRoundDigits",
    "rndup": "RomRoundUpDigits", "scale": "RomScalePow10Ext", "scale12": "RomScalePow10",
    "cmp": "RomCompare", "npr": "RomPermutations", "ncr": "RomCombinations", "noise": "RomCleanNoise",
    "toi16": "RomToInt16", "toi32": "RomToInt32", "fromi16": "RomFromInt16", "fromi32": "RomFromInt32",
}


def stub_routines():
    with open(os.path.join(SOURCE, "calcsys", "numbers", "kernels", "RomStubs.cpp")) as f:
        return re.findall(r'\{0x[0-9A-F]+, "(\w+)"', f.read())


def decimal_seeds():
    routines = stub_routines()
    with open(os.path.join(SOURCE, "tests", "calcsys", "numbers", "bcd_vectors.txt")) as f:
        lines = [line.split() for line in f if line and not line.startswith("#")]
    seen = {}
    for fields in lines:
        op = fields[0]
        seen.setdefault(op, []).append(fields)
    for op, cases in sorted(seen.items()):
        routine = VECTOR_ROUTINES[op]
        index = routines.index(routine)
        # A few cases from across the table: the last ones are the odd ones.
        for n, fields in enumerate([cases[len(cases) // 3], cases[2 * len(cases) // 3], cases[-1]]):
            args = fields[1:fields.index("->")]
            operands = [bytes.fromhex(a).ljust(14, b"\x00") for a in args if len(a) >= 24]
            integers = [int(a) for a in args if len(a) < 24]
            value = struct.pack("<i", integers[0] if integers else 0)
            while len(operands) < 2:
                operands.append(bytes(14))
            write("DecimalCore", "%s-%d" % (op, n), bytes([index]) + value + operands[0] + operands[1])
    pi = bytes.fromhex("0314159265358979323846261000")
    two = bytes.fromhex("0200000000000000000000001000")
    for routine in routines:
        if routine not in VECTOR_ROUTINES.values():
            write("DecimalCore", routine, bytes([routines.index(routine)]) + struct.pack("<i", 1) + pi + two)


# ---- RealNumbers: [0][number text] or [1][choice][n + 128][two 12-byte cells][op]

def real_number_seeds():
    for name, text in (("decimal", b"-1.5E-3"), ("digits", b"12345678901234567890"), ("fraction", b"-1a2a3"),
                       ("fraction-long", b"1234567a7654321"), ("range", b"9.99999999999999E99")):
        write("RealNumbers", "text-" + name, b"\x00" + text)
    third = bytes.fromhex("1A21A3000000000000000000")
    half = bytes.fromhex("099500000000000000000000")
    pi = bytes.fromhex("100314159265358980000000")
    for choice, name, a, b, op in ((0, "add", third, half, 48), (4, "fraction-divide", third, third, 3),
                                   (5, "to-fraction", bytes.fromhex("099333333333333333000000"), half, 0),
                                   (6, "rndfix", pi, half, 0), (8, "edit", pi, third, 0),
                                   (9, "fraction-parts", third, half, 0), (10, "power", third, bytes.fromhex("100200000000000000000000"), 0)):
        write("RealNumbers", "cells-" + name, bytes([1, choice, 130]) + a + b + bytes([op]))


# ---- DataObjects: [plan length][plan][record file of 16-byte headers and their records]

def item(name, records, other=False):
    sizes = [len(r) for r in records] + [0] * (8 - len(records))
    header = bytes([len(records) | (0x80 if other else 0)]) + name.ljust(7, b"\x00") + bytes(sizes)
    return record(header) + b"".join(record(r) for r in records)


def data_object_seeds():
    items = (item(b"A", [b"alpha", b"beta"]) + item(b"B", [b"x" * 20]) + item(b"A", [b"again"])
             + item(b"LIST", [bytes(range(12))] * 3, other=True) + item(b"C", []))
    end = record(b"\x00END" + bytes(12))
    # Clone; add a selection; ask to add answered yes; remove a selection; merge lists.
    plan = bytes([0, 0, 0, 1, 2, 0, 3, 1, 3, 3, 1, 4, 1, 5, 0, 1, 6, 0, 2, 2, 0, 7, 1, 3, 0, 8, 0, 9, 0])
    write("DataObjects", "items-and-operations", bytes([len(plan)]) + plan + items + end)
    write("DataObjects", "no-end-header", bytes([4, 0, 2, 1, 1]) + item(b"ONE", [b"1"]) + item(b"ONE", [b"2", b"3"]))


# ---- Gen4TextData: [plan][text data file]

def gen4_block(fields, data_lines):
    lines = ["%Header Record"] + fields + ["%Data Record"] + data_lines + ["%End"]
    return "".join(line + "\r\n" for line in lines).encode("latin-1")


def gen4_value(code, rows, columns, name, data_lines, group="", kind="R", length=10):
    fields = ["Format:VAL", "Communication SW:0", "Data Type:" + code, "Rows:%d" % rows,
              "Columns:%d" % columns, "Variable Name:" + name, "Group Name:" + group,
              "Variable Type:" + kind, "Variable Length:%d" % length,
              "Option1:", "Option2:", "Option3:", "Option4:"]
    return gen4_block(fields, data_lines)


def gen4_text(code, capacity, name, lines):
    fields = ["Format:TXT", "Communication SW:0", "Data Type:" + code, "Capacity:%d" % capacity,
              "File Name:" + name, "Group Name:", "Password:", "Option1:", "Option2:", "Option3:", "Option4:"]
    return gen4_block(fields, lines)


def gen4_text_data_seeds():
    with open(os.path.join(SOURCE, "tests", "data", "gen4", "vectors", "transfer.txt"), "rb") as f:
        write("Gen4TextData", "matrix-list-file-program", bytes([1]) + f.read())
    mixed = (gen4_value("LT", 3, 1, "2", ["Value : 1 1 1+2\\{i}", "Error : 2 1 12", "String: 3 1 ABC"], kind="C")
             + gen4_value("SE", 2, 3, "S", ["Value : %d %d %d" % (r, c, r * c) for r in (1, 2) for c in (1, 2, 3)])
             + gen4_value("WD", 1, 1, "Xmin", ["Value : 1 1 -5\\EE-1"], group="Y=Data")
             + gen4_value("MT", 2, 2, "B", ["Value : 1 1 1", "Value : 2 2 2", "Value : 9 1 3", "Value : 1 2 4"], length=8))
    write("Gen4TextData", "values-of-every-kind", bytes([1]) + mixed)
    write("Gen4TextData", "function-memory-and-text",
          bytes([0]) + gen4_text("FM", 5, "f1", ["AB"]) + gen4_text("XX", 1002, "T", ["line one", "", "line\\->3"]))
# ---- ShInterpreter: [R4 kind][R5 kind][R0-R7, GBR: 4 bytes each][SR][entry offset, 2 bytes]
#      [windows 14A, 14B, 12A, 12B, host word, host long][code image]

def sh_routines(name):
    """The assembled test routines: image bytes and label offsets from their generated .inc file."""
    with open(os.path.join(SOURCE, "tests", "calcsys", "numbers", "sh", name + ".inc")) as f:
        text = f.read()
    body = text[text.index("Bytes[] = {"):text.index("};")]
    image = bytes(int(b, 16) for b in re.findall(r"0x([0-9A-F]{2})\b", body))
    labels = {m.group(1): int(m.group(2), 16) for m in re.finditer(r'\{"(\w+)", 0x([0-9A-F]+)\}', text)}
    return image, labels


def sh_plan(r4_kind, r5_kind, entry, registers=(), sr=0, operands=b""):
    regs = list(registers) + [0] * (9 - len(registers))
    return (bytes([r4_kind, r5_kind]) + b"".join(struct.pack("<I", r) for r in regs) + bytes([sr])
            + struct.pack("<H", entry) + operands.ljust(58, b"\x00"))


def sh_interpreter_seeds():
    image, labels = sh_routines("ShInstructionRoutines")
    ram = 0x80302000
    minus_2_5 = bytes.fromhex("0250000000000000000000000060")
    for label, registers in [("t_mov_at_rn", (0, 0, 0x1281, 0xABCD8002, 0x89ABCDEF)),
                             ("t_bsr", ()), ("t_jsr", ()), ("t_div_s16", (7, 0xFFFFFF9C)),
                             ("t_macw", (0, 0, 0, 0, 0, 0, 0, 0)), ("t_window_sign", ()),
                             ("t_adder", ()), ("t_nops", ())]:
        write("ShInterpreter", label, sh_plan(0, 2, labels[label], registers, operands=minus_2_5) + image)
    kernels, entries = sh_routines("ShKernelRoutines")
    one = bytes.fromhex("0100000000000000000000000010")
    write("ShInterpreter", "kernel-compare",
          sh_plan(1, 1, entries["k_compare"], operands=bytes(28) + one[:10] + one[-2:] + minus_2_5[:12]) + kernels)
    write("ShInterpreter", "kernel-add24",
          sh_plan(0, 0, entries["k_add24"], (0, 0, 0, 0, 0, 0, 1), operands=minus_2_5 + one) + kernels)



# ---- Gen4RecordData: [plan][record file]

def gen4_value_header(code, rows, columns, name, kind=b"R", length=10):
    header = b"VAL\x00" + code + struct.pack(">HH", rows, columns)
    header += name.ljust(8, b"\xff") + b"\xff" * 8 + kind + bytes([length])
    return header.ljust(48, b"\xff")


def gen4_record_data_seeds():
    with open(os.path.join(SOURCE, "tests", "data", "gen4", "vectors", "transfer.kes"), "rb") as f:
        write("Gen4RecordData", "matrix-list-file-program", bytes([3]) + f.read())
    end = record(b"END" + b"\xff" * 45)
    complex_list = (record(gen4_value_header(b"LT", 2, 1, b"2", kind=b"C", length=8))
                    + record(struct.pack(">HH", 1, 1) + bytes([0x11] + [0] * 7 + [0x21] + [0] * 7))
                    + record(struct.pack(">HH", 2, 1) + bytes([0x31] + [0] * 7 + [0x41] + [0] * 7)))
    window = (record(gen4_value_header(b"WD", 1, 1, b"Xmin")[:18] + b"Y=Data\xff\xff"
                     + gen4_value_header(b"WD", 1, 1, b"Xmin")[26:])
              + record(struct.pack(">HH", 1, 1) + bytes([1] + [0] * 7 + [0x01, 0x00])))
    write("Gen4RecordData", "complex-list-and-window", bytes([3]) + complex_list + window + end)


# ---- Gen5RecordData and Gen5TextData: [plan][record file or text data file]

def gen5_header(type_number, name, capacity, option=b""):
    return (b"MCS1\x00" + struct.pack(">I", capacity) + bytes([type_number & 0xFF]) + name.ljust(8, b"\xff")
            + option.ljust(8, b"\xff") + b"\xff" * 12)


def gen5_cell(first, second=0):
    return bytes([first, second] + [0] * 7)


def gen5_block(type_number, name, capacity, code, lines, option=""):
    fields = ["%Header Record", "Format:MCS1", "Type Number:%d" % (type_number & 0xFF), "File Name:" + name,
              "Option Name:" + option, "Communication SW:0", "Capacity:%d" % capacity, "Data Type:" + code]
    return "".join(line + "\r\n" for line in fields + ["%Data Record"] + lines + ["%End"]).encode("latin-1")


def gen5_seeds():
    vectors = os.path.join(SOURCE, "tests", "data", "gen5", "vectors")
    with open(os.path.join(vectors, "transfer.kes"), "rb") as f:
        write("Gen5RecordData", "lists-matrix-program-window-variable", bytes([3]) + f.read())
    with open(os.path.join(vectors, "transfer.txt"), "rb") as f:
        write("Gen5TextData", "lists-matrix-program-window-variable", bytes([3]) + f.read())
    end = record(b"END1" + b"\xff" * 34)
    coefficients = bytes(b"POLYCOEF") + struct.pack("<HH", 1, 3) + b"\xff" * 4 + gen5_cell(0x10, 1) * 3
    filed_list = b"LIST 3\xff\xff" + struct.pack("<H", 1) + b"\xff" * 4 + gen5_cell(0x90, 1) + gen5_cell(0x10, 2)
    ranges = gen5_cell(0x10, 1) + gen5_cell(0x10, 5) + gen5_cell(0x10, 1)
    items = (record(gen5_header(6, b"POLYCOEF", len(coefficients))) + record(coefficients)
             + record(gen5_header(6, b"POLYRSLT", 0))
             + record(gen5_header(5, b"LIST 3", len(filed_list), b"FILE  12")) + record(filed_list)
             + record(gen5_header(-2, b"RANGE", len(ranges))) + record(ranges)
             + record(gen5_header(5, b"VWIN", 18, b"Y=Data")) + record(gen5_cell(0x60, 6) + gen5_cell(0x10, 6))
             + record(b"BKU2" + b"\xff" * 34))
    write("Gen5RecordData", "equation-list-file-graph-data", bytes([3]) + items + end)
    model = b"MDL1MV602\xff" + b"009600" + b"E" + b"0.34" + b"\xff" * 17
    write("Gen5RecordData", "model-header-first", bytes([0]) + record(model) + end)
    text = (gen5_block(6, "SIMLCOEF", 34, "EQU", ["File Name:SIMLCOEF", "Rows:1", "Columns:2",
                                                  "Value : 0 0 1", "Value : 0 1 -2.5\\EE-3"])
            + gen5_block(5, "LIST 3", 32, "LT", ["File Name:LIST 3", "Elements:1", "Value : 0 1+2\\{i}"],
                         option="FILE  12")
            + gen5_block(-2, "RECRG", 27, "RR", ["Start 1", "End 5", "a0 2"])
            + gen5_block(1, "PROG", 14, "PG", ["Password:AB", "BaseN:1", "1\\->A", "B"])
            + gen5_block(0, "A", 18, "VM", ["Value : 1 3-\\{i}"])
            + b"%Header Record\r\nFormat:BKU2\r\nType Number:\r\nFile Name:\r\nOption Name:\r\n"
            + b"%Data Record\r\n%End\r\n")
    write("Gen5TextData", "equation-list-file-range-program-variable", bytes([3]) + text)
    with open(os.path.join(vectors, "classes.kes"), "rb") as f:
        write("Gen5RecordData", "functions-memories-picture-setup-algebra-addin-backup", bytes([3]) + f.read())
    with open(os.path.join(vectors, "classes.txt"), "rb") as f:
        write("Gen5TextData", "functions-memories-picture-setup-algebra-addin-backup", bytes([3]) + f.read())
    # Short function records, a backup beyond its limit, setup headers with more of them.
    items = (record(gen5_header(2, b"Y1", 4)) + record(b"\x08\x01\x00\x00")
             + record(b"SET1\x03\x01" + b"\xff" * 32) + record(b"SET1\x04\x00Y=Data" + b"\xff" * 26)
             + record(b"BKU1MAIN" + struct.pack(">I", 0x400001) + b"\xff" * 26))
    write("Gen5RecordData", "short-function-setups-large-backup", bytes([3]) + items + end)
    text = (gen5_block(-2, "GMEM1", 3, "GM", ["ab0c", "", "7F99"])
            + gen5_block(7, "PICT1", 4, "PC", ["0102", "", "0304"])
            + gen5_block(-2, "REPLAYO", 6, "AOR", ["A12", "B00", "CDEFGH"])
            + gen5_block(2, "Y1", 6, "GF", ["GraphType:188", "SelectInfo:zz", "ColorInfo:0", "X"])
            + b"%Header Record\r\nFormat:SET1\r\nType Number:\r\nFile Name:\r\nOption Name:Y=Data\r\n"
            + b"Number:3\r\nRecrTypeData:1\r\n%Data Record\r\nanything\r\n%END\r\n"
            + b"%Header Record\r\nFormat:ADD1\r\nType Number:\r\nFile Name:\r\nOption Name:\r\n"
            + b"AddinProcess:ABCD\r\nDataCount:1\r\nDataLength:2\r\nCapacity:2\r\nSaveDrive:fls0\r\n"
            + b"%Data Record\r\n0A0B0C\r\n%End\r\n")
    write("Gen5TextData", "hex-histories-functions-setup-addin", bytes([3]) + text)


# ---- MainMemory: [plan length][plan][changes: 16-bit offset, 32-bit value ...]

def mcs_op(op, dir_index, item_index, offset, count, *more):
    return bytes([op, dir_index, item_index, offset, count & 0xFF, count >> 8]) + bytes(more)


def main_memory_seeds():
    # Operations on the image as it stands: write, grow, insert, read, copy, search, next, rename,
    # the current item's name (bit 7), pointer, memory info and a block, delete, folder, by kind.
    plan = (mcs_op(0, 1, 5, 0, 24) + mcs_op(1, 1, 1, 4, 8) + mcs_op(2, 0, 0, 0, 12) + mcs_op(5, 1, 2, 4, 8)
            + mcs_op(6, 2, 3, 0, 0, 0, 5) + mcs_op(13, 1, 0, 0, 0, 1, 1) + mcs_op(14, 0, 0, 0, 0, 1)
            + mcs_op(0x88, 1, 0, 0, 0, 7) + mcs_op(16, 0, 0, 0, 0) + mcs_op(18, 0, 0, 0, 16)
            + mcs_op(9, 3, 4, 0, 0) + mcs_op(10, 5, 0, 0, 0))
    write("MainMemory", "operations", bytes([len(plan)]) + plan)
    plan = mcs_op(13, 1, 6, 0, 0, 0, 1) + mcs_op(0x84, 1, 0, 0, 4) + mcs_op(19, 0, 1, 0, 8, 7) + mcs_op(15, 1, 0, 0, 0)
    write("MainMemory", "lead-byte-name", bytes([len(plan)]) + plan)
    # Changed fields: the low mark, the current folder, the lowest descriptor.
    write("MainMemory", "changed-marks", bytes([6]) + mcs_op(0, 0, 0, 0, 4)
          + struct.pack("<HI", 0, 2604) + struct.pack("<HI", 4, 0) + struct.pack("<HI", 12, 0x10004))


# ---- OlderLink: as Gen7Link, bit 7 of the failure byte choosing generation 5

def older_link_input(plan, calculator, gen5=0, fail_read=0, fail_status=0):
    return link_input(plan, calculator, fail_read, fail_status | (0x80 if gen5 else 0))


def older_link_seeds():
    header = bytes(range(0x41, 0x41 + 40))
    data = bytes(range(24))
    # Reception: handshake, a header, a data record in two pieces (the first two bytes outside
    # the sum), a status byte.
    plan = ([0, 2] + list(word(40)) + [0] + [3] + list(word(10)) + [1] + list(word(2))
            + [3] + list(word(14)) + [2] + list(word(0)) + [4])
    summed = data[2:]
    write("OlderLink", "reception",
          older_link_input(plan, b"\x10\x16" + record(header) + b":" + data + bytes([checksum(summed)]) + b"\x06"))
    # Transmission: handshake answer, a header and a data record, each answered.
    plan = [1, 6, 8] + list(b"REQ45678") + [7, 4] + list(b"DATA") + [3, 9, 0x17]
    write("OlderLink", "transmission", older_link_input(plan, b"\x13\x06\x06", gen5=1))
    # A header with a wrong sum (answered with the sum error), a refusal, a cancel.
    plan = [2] + list(word(8)) + [1, 3, 4, 5, 0x16] + list(word(100)) + [0]
    write("OlderLink", "errors", older_link_input(plan, b":ABC" + b"DEFGH\x00\x24\x16", fail_read=5, fail_status=0))


# ---- Gen3RecordData: [plan][record file]; Gen3Link: as OlderLink

def gen3_header(code, fields):
    return (code + bytes(fields)).ljust(38, b"\xff")


def gen3_vector(name):
    with open(os.path.join(SOURCE, "tests", "data", "gen3", "vectors", name), "rb") as f:
        return f.read()


def gen3_r8(digit):
    return bytes([digit << 4 | 1, 0, 0, 0, 0, 0, 0, 0])


def gen3_seeds():
    write("Gen3RecordData", "matrix-m1", bytes([1]) + gen3_vector("matrix-m1.kes"))
    write("Gen3RecordData", "screen-dd", bytes([2]) + gen3_vector("screen-dd.kes"))
    write("Gen3RecordData", "screen-dc", bytes([2]) + gen3_vector("screen-dc.kes"))
    end = b"\x17".ljust(38, b"\xff")
    program = b"A+B\xff"
    size = struct.pack(">I", len(program) + 2)[1:]
    # All programs: the lengths in the second header, the programs in one record.
    second = bytearray(190)
    second[2] = 4
    write("Gen3RecordData", "all-programs",
          bytes([1]) + record(gen3_header(b"PZ", size)) + record(bytes(second)) + record(program))
    # Everything: a program, a matrix and a variable memory, then the end of everything.
    matrix = (record(gen3_header(b"M1", b"R8" + bytes([1, 1]))) + record(b"\0\0\x01\x01" + gen3_r8(7))
              + record(b"\x17".ljust(12, b"\xff")))
    variables = record(gen3_header(b"AM", b"R8" + struct.pack(">H", 2)))
    variables += record(b"\0\0" + gen3_r8(1)) + record(b"\0\0" + gen3_r8(2))
    write("Gen3RecordData", "everything",
          bytes([1]) + record(gen3_header(b"AL", b"")) + record(gen3_header(b"P1", size)) + record(program)
          + matrix + variables + record(b"\x17\x17".ljust(38, b"\xff")))
    # All table functions: the range, two functions, the rows of two tables.
    rng = b"\0\0" + gen3_r8(1) + gen3_r8(5) + gen3_r8(1)
    row = b"\0\0" + gen3_r8(3)
    function = gen3_header(b"GP", size + bytes([0, 0, 1, 0, 2, 0, 0]))
    write("Gen3RecordData", "table-sections",
          bytes([1]) + record(gen3_header(b"GP", b"R8" + bytes([0, 0, 0, 2, 0, 1]))) + record(rng)
          + record(function) + record(program) + record(function) + record(program) + record(end)
          + record(gen3_header(b"GP", b"\x00\x02")) + record(row) + record(row) + record(b"\x17".ljust(10, b"\xff"))
          + record(gen3_header(b"GP", b"\x00\x01")) + record(row)
          + record(gen3_header(b"GP", b"\x00\x01")) + record(row) + record(b"\x17".ljust(10, b"\xff")))
    # The link: a reception of the matrix, then a capture of the monochrome screen.
    write("Gen3Link", "matrix-m1", older_link_input([0, 1], b"\x16" + gen3_vector("matrix-m1.kes")))
    write("Gen3Link", "screen-dd", older_link_input([0, 2], b"\x16" + gen3_vector("screen-dd.kes")))
    write("Gen3Link", "screen-dc-after-graphs",
          older_link_input([0, 1, 2], b"\x16" + record(gen3_header(b"GA", size + bytes([0, 0, 1, 0, 2, 1, 0])))
                           + record(program) + record(end) + gen3_vector("screen-dc.kes")))


# ---- SerialOptions: an option string

def serial_option_seeds():
    write("SerialOptions", "receive", b"COM1:38400:NONE:BIT8:STOP1")
    write("SerialOptions", "transmit", b"com3:9600:even:bit7:stop2::XON")
    write("SerialOptions", "unknown-word", b"COM2:115200:MARK:BIT8")


# ---- UsbIds: the text of the USB id setting

def usb_id_seeds():
    write("UsbIds", "pairs", b"1234:5678;abcd:EF01, 1:2")
    write("UsbIds", "bad-pairs", b"12345:1;zz:1;1234;:5678;1:2:3;0x12:1;1234:5678")


# ---- SettingsFile: [section][key][value][remove flag][file]

def settings_input(section, key, value, content, remove=0):
    return (bytes([len(section)]) + section + bytes([len(key)]) + key + bytes([len(value)]) + value
            + bytes([remove]) + content)


def settings_seeds():
    ini = b"[Comm]\r\nPort=COM1\r\nBaud=38400\r\n\r\n[Folders]\r\nData = /home/user/data \r\n"
    write("SettingsFile", "replace-value", settings_input(b"Comm", b"Baud", b"9600", ini))
    write("SettingsFile", "new-section", settings_input(b"Window", b"Left", b"120", ini))
    write("SettingsFile", "remove-key", settings_input(b"comm", b"port", b"", ini, remove=1))
    write("SettingsFile", "odd-lines", settings_input(b"A", b"k", b"v", b"junk\n[A\n]\n[A]\nk\n=\nk==x\n[ A ]\nk=y"))


# ---- ItemByteOrder: [mode][plan][bytes]; items and pack blocks from the byte-order vectors

def item_byte_order_seeds():
    swaps = {}
    with open(os.path.join(SOURCE, "tests", "calcsys", "memory", "byteorder_vectors.txt")) as f:
        for line in f:
            words = line.split()
            if words and words[0] == "swap":
                pair = (bytes.fromhex(words[2]), bytes.fromhex(words[3]))
                cls = int(words[1], 16)
                if len(pair[0]) > len(swaps.get(cls, (b"",))[0]):
                    swaps[cls] = pair  # the largest fixture of each class
            elif words and words[0] == "packdirs":
                write("ItemByteOrder", "pack-blocks", bytes([1]) + word(int(words[1])) + bytes([1])
                      + bytes.fromhex(words[2]))
    for cls, name in ((10, "list"), (19, "matrix"), (37, "line-document"), (53, "spreadsheet"),
                      (43, "dynamic-graph"), (42, "graph-memory"), (58, "letters")):
        pc, calc = swaps[cls]
        write("ItemByteOrder", name + "-to-calculator", bytes([0]) + word(cls) + bytes([1]) + pc)
    pc, calc = swaps[37]
    write("ItemByteOrder", "line-document-to-pc", bytes([0]) + word(37) + bytes([0]) + calc)
    with open(os.path.join(SOURCE, "tests", "calcsys", "memory", "workvar_vectors.txt")) as f:
        for line in f:
            words = line.split()
            if words and words[0] == "image" and words[1] == "8000":
                write("ItemByteOrder", "work-file-variables", bytes([2, 1]) + bytes.fromhex(words[4]))

# ---- StorageImage: [mode: bit 0 cut the image][cut length / 64 when cut][changes: 24-bit storage
# offset, 32-bit big-endian value ...]. Base records: 25 file A (26, 27, deleted), 28 file B (29),
# 30 file C (31, 32), 33 file D (34), 35 file E (36, deleted), 37 a folder.

def storage_change(offset, value):
    return offset.to_bytes(3, "little") + struct.pack("<I", value)


def storage_record(index, field=0):
    return 32 * index + field


def storage_image_seeds():
    write("StorageImage", "as-built", bytes([0]))
    # B deleted as well: more to move and to drop.
    write("StorageImage", "delete-b", bytes([0]) + storage_change(storage_record(28), 0x01200000)
          + storage_change(storage_record(29), 0x01300000))
    # A foreign record kind among the records: refused.
    write("StorageImage", "foreign-kind", bytes([0]) + storage_change(storage_record(30), 0x01400003))
    # A fragment whose piece runs past its sector.
    write("StorageImage", "fragment-past-sector", bytes([0]) + storage_change(storage_record(34, 16), 0xFFF0FFFF))
    # A next-sector link while the first record sector is not full: refused.
    write("StorageImage", "early-link", bytes([0]) + storage_change(0xFFE4, 0x00290000))
    # Fragments naming a data sector that no sector record carries.
    write("StorageImage", "lost-sector", bytes([0]) + storage_change(storage_record(31, 12), 0x00010009))
    # The image cut inside the data sectors, and inside the first sector.
    write("StorageImage", "cut-data", bytes([1]) + struct.pack("<H", 0x0A00))
    write("StorageImage", "cut-records", bytes([1]) + struct.pack("<H", 0x0010))
    # An optimisation left running: the mark set, a sector busy.
    write("StorageImage", "left-running", bytes([0]) + storage_change(0xFFEC, 0x0FFFFFFF)
          + storage_change(storage_record(2, 20), 0x0FFFFFFF))


def store_items_seeds():
    """Matrix, list, sheet and V-Window items: kind byte, plan run, item bytes."""
    def seed(name, kind, plan, item):
        write("StoreItems", name, bytes([kind, len(plan)]) + bytes(plan) + bytes(item))

    cell = bytes([0x10, 0x01, 0x50]) + bytes(9)
    complex_cell = bytes([0x90, 0x01, 0x20]) + bytes(9)
    matrix = bytes(8) + struct.pack("<HH", 2, 2) + bytes(4) + cell * 3 + complex_cell + bytes(36) + cell
    seed("matrix-2x2-complex", 0, [1, 2, 0x91, 1, 1, 2, 3, 1, 0, 0, 0, 5, 3, 1, 0, 0, 0, 6], matrix)
    lst = b"AB" + bytes(6) + struct.pack("<H", 3) + bytes(6) + cell * 3
    seed("list-3", 1, [2, 1, 0x90, 4, 4, 2, 0, 2, 0, 0, 0, 3, 1, 1, 1, 0, 0, 4], lst)
    bitmap = bytearray(128)
    bitmap[1] = 0x40
    sheet = (bytes([1, 0, 2, 0, 0, 0, 1, 0, 140, 0, 0, 0, 0, 0, 0, 0]) + struct.pack("<III", 0, 140, 24)
             + bytes(bitmap) + cell
             + bytes([2, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 6]) + b"A+1\0XYZW" + bytes(3))
    seed("sheet-value-and-texts", 2, [2, 10, 1, 2, 3, 0, 0, 0, 8, 1, 1, 1, 0, 0, 0, 10, 1, 2, 3, 0, 0, 11], sheet)
    seed("sheet-truncated", 2, [1, 2, 1, 0, 0, 0, 0], sheet[:40])
    vwin = cell * 11
    seed("view-window", 3, [1, 0x10, 1, 2, 2, 3, 0x10, 0, 3, 0, 1], vwin)
    seed("token-text", 1, [], bytes([0x7F, 0x00, 0x89, 0x31, 0x3A, 0xF9, 0x1B, 0x7F]))


def expression_seeds():
    """Token texts: options (Mode, folder, evaluation bits), graph bits, flags choice, text."""
    def seed(name, text, options=0, graph=0, choice=0):
        write("Expression", name, bytes([options, graph, choice]) + bytes(text))

    plus, minus, times, divide, power, frac, dms = 0x89, 0x99, 0xA9, 0xB9, 0xA8, 0xBB, 0x8C
    seed("arithmetic", b"2" + bytes([plus]) + b"3" + bytes([times]) + b"4")
    seed("power-chain", b"2" + bytes([power]) + b"3" + bytes([power, minus]) + b"2")
    seed("implied", b"6" + bytes([divide]) + b"2(1" + bytes([plus]) + b"2)AB")
    seed("fractions", b"1" + bytes([frac]) + b"2" + bytes([frac]) + b"3" + bytes([plus]) + b"1" + bytes([frac]) + b"0")
    seed("dms", b"1" + bytes([dms]) + b"30" + bytes([dms]) + b"15" + bytes([dms]))
    seed("list-literal", b"{1,2,3}" + bytes([times]) + b"{4,5,6}" + bytes([plus, 0x7F, 0x6A]) + b"[2]")
    seed("matrix-literal", b"[[1,2][3,4]]" + bytes([times, 0x7F, 0x40]) + b"A")
    seed("nested-literals", b"{" + bytes([0x7F, 0x46]) + b"{1},5}" + bytes([plus]) + b"[["
         + bytes([0x7F, 0x4C, 0x7F, 0x46]) + b"[[1]],3]]")
    seed("nested", b"1" + (bytes([plus]) + b"(") * 12 + b"1", choice=1)
    seed("base-n", b"\xb4101" + bytes([plus, 0x1A]) + b"1", options=3)
    seed("sheet", b"A1" + bytes([plus]) + b"$B$2:C3", options=8)
    seed("list-element", b"{4,5,6}" + bytes([plus, 0x7F, 0x51]) + b"1", graph=0x11, choice=0x81)
    seed("engineering", b"1" + bytes([0x0F, 0x87]) + b"97" + bytes([0x05, plus]) + b"2" + bytes([0x06]))


def kept_graph_seeds():
    """Kept graph screens: folder, read-out flag, pending-key choice, key script, then items as
    (name index, 16-bit length, bytes)."""
    names = ["GRPMODE", "SCREEN", "COMGRAPH", "COM1", "COM2", "COM3", "COM30", "COMOBCD", "TANGENT",
             "PLOT", "BOXZOOM", "PREVWIN"]

    def item(name, data):
        return bytes([names.index(name)]) + struct.pack("<H", len(data)) + data

    def seed(name, items, folder=0, readout=0, pending=0, keys=b""):
        write("KeptGraph", name, bytes([folder, readout, pending, len(keys)]) + keys
              + bytes([len(items)]) + b"".join(items))

    half = bytes([0x3F]) + bytes(8) + bytes([0x42, 0x5E, 0, 0, 0, 0, 0, 0, 0, 0, 0])
    value = bytes([0x10, 0x02, 0x50]) + bytes(9)
    picture = bytes((i * 37) & 0xFF for i in range(2048))
    seed("nothing-kept", [])
    seed("graph-functions", [item("GRPMODE", b"\x02\x00"), item("SCREEN", picture)], keys=b"\x03\x04")
    seed("program-run", [item("GRPMODE", b"\x01\x00"), item("SCREEN", picture)], folder=1, keys=b"\x01")
    seed("normal-readout", [item("GRPMODE", b"\x11\x00"), item("COMOBCD", value * 6)], readout=1)
    seed("tangent-readout", [item("GRPMODE", b"\x13\x00"), item("COMOBCD", value * 3),
                             item("TANGENT", bytes(56))], readout=1, pending=5)
    seed("plot-resume", [item("GRPMODE", b"\x0C\x00"), item("PLOT", bytes(17))], folder=2)
    seed("short-screen", [item("GRPMODE", b"\x05\x00"), item("SCREEN", picture[:100])], folder=3)
    seed("statistics", [item("GRPMODE", b"\x04\x01")])
    seed("drawn-ring", [item("GRPMODE", b"\x01\x00"), item("COMGRAPH", bytes([3, 0, 0, 0, 1, 0, 0, 0])),
                        item("COM1", b"\x01\x04\x00\x02X\x00\x00\x00"), item("COM2", half)])
    seed("zoom-factor", [item("GRPMODE", b"\x02\x00")], pending=3)


def mcs_file(groups):
    """A main-memory file: groups of (name, [(folder, item, kind, data)]), data in calculator order."""
    body = b""
    count = 0
    for name, items in groups:
        body += name.encode().ljust(18, b"\0") + struct.pack(">H", len(items))
        for folder, item, kind, data in items:
            body += folder.ljust(8, b"\0") + item.ljust(8, b"\0") + bytes([kind & 0xFF])
            body += struct.pack(">I", len(data)) + b"\0\0\0" + data
            count += 1
    total = 32 + len(body)
    header = b"Tarnvext1" + bytes([0, 0x10, 0, 0x10, 0, (total + 0x41) & 0xFF, 1])
    header += struct.pack(">I", total) + bytes([(total - 0x48) & 0xFF]) + b"\xff" * 9 + struct.pack(">H", count)
    return bytes(b ^ 0xFF for b in header) + body


def main_memory_file_seeds():
    program = lambda text: b"\0" * 16 + text.ljust((len(text) + 4) & ~3, b"\0")
    setup = bytes(range(100))
    letters = bytes(696)
    lst = struct.pack(">H", 2) + b"\0" * 14 + (b"\x10" + b"\0" * 11) * 2
    write("MainMemoryFile", "backup-no-ask", b"\0" + mcs_file([
        ("SETUP", [(b"$GLOBAL", b"SETUP", 0, setup)]),
        ("ALPHA MEM", [(b"$GLOBAL", b"ALPHAMEM", 0, letters)]),
        ("PROGRAM", [(b"system", b"PROG", 1, program(b"NEW")), (b"system", b"OTHER", 1, program(b"AB"))]),
        ("LISTFILE 1", [(b"main", b"1LIST1", 5, lst)]),
        ("@RUNMAT", [(b"@RUNMAT", b"REPLAY", -2, b"12345678")]),
    ]))
    write("MainMemoryFile", "programs-ask-yes-to-all", bytes([0x05]) + mcs_file([
        ("PROGRAM", [(b"system", b"PROG", 1, program(b"X")), (b"system", b"NEXT", 1, program(b"Y"))]),
    ]))
    write("MainMemoryFile", "matrix-ask-no", bytes([0x03]) + mcs_file([
        ("MAT A", [(b"main", b"MAT_A", 6, struct.pack(">HH", 1, 1) + b"\0" * 12 + b"\x10" + b"\0" * 11)]),
    ]))


def settings_items_seeds():
    """Graph memory, history, function item, drawn-command ring and settings records: kind byte,
    plan run, item bytes."""
    def seed(name, kind, plan, item):
        write("SettingsItems", name, bytes([kind, len(plan)]) + bytes(plan) + bytes(item))

    cell = bytes([0x10, 0x01, 0x50]) + bytes(9)
    setup = bytes(3) + bytes([1]) + bytes(11)
    functions = [(struct.pack("<HBB", 264, 0x10, 1), b"X^2"), (struct.pack("<HBB", 1033, 0, 2), b"T,T")]
    headers = b"".join(h for h, _ in functions) + bytes(4 * 18)
    texts = b"".join(t + b"\0" for _, t in functions) + bytes(18)
    gmem = setup + struct.pack("<H", 20) + bytes(3) + cell * 11 + headers + texts
    gmem += bytes(-len(gmem) % 4)
    seed("graph-memory", 0, [1, 0, 0, 1, 1, 2, 3, 0x41, 0x3A, 0x42], gmem)
    history = b"1+2\0\x7f\x00\0SIN X\0" + bytes(1)
    seed("history", 1, [0, 0, 1, 1, 2, 0, 3, 4, 0x31, 0x32, 0x33, 0x34], history)
    formula = struct.pack("<HBB", 0x904, 0x13, 2) + b"AN+1\0" + bytes(3)
    seed("recursion-formula", 2, [7, 4, 6, 5, 0, 0, 1, 3, 0x41, 0x3A, 0x42], formula)
    command = bytes([3, 30]) + bytes(2) + b"X,Y\0"
    seed("drawn-commands", 3, [1, 1, 2, 3, 1, 0x58, 0x59, 0x5A, 1], command)
    seed("settings-records", 4, [2, 0, 3, 0, 1, 0x119 - 0x100, 4, 1, 2, 1, 1, 0, 5], cell * 14)


def stat_settings_seeds():
    """Statistics settings items of any size, a result store, three lists and a small sheet:
    G_CND, C_CND, @SC_CND and @SG_CND runs, the store's kind and cells, the lists' cells, the
    sheet's cells (column, row, kind, cell, text run), then the one-variable flag, a range and a
    copy mode."""
    def real(v):
        if isinstance(v, bytes):
            return v
        if v == 0:
            return bytes(12)
        if v < 10:
            return bytes([0x10, v]) + bytes(10)
        return bytes([0x10, 0x10 | (v // 10), (v % 10) << 4]) + bytes(9)

    def run(data):
        return bytes([len(data)]) + bytes(data)

    def cells(values):
        return b"".join(real(v) for v in values)

    def rng(c1, r1, c2, r2):
        return struct.pack("<4H", c1, r1, c2, r2)

    def copy_range(c1, r1, c2, r2):
        """The range of the plan's own copy: columns from -1 (one byte), rows from -2 (two bytes)."""
        return bytes([c1 + 1]) + struct.pack("<H", r1 + 2) + bytes([c2 + 1]) + struct.pack("<H", r2 + 2)

    def graph(draw, kind, x, y, f, mark=2):
        return struct.pack("<7H", draw, kind, x, y, f, mark, 0)

    def sheet_graph(draw, kind, x, y, f, mark=2):
        return struct.pack("<2H", draw, kind) + x + y + f + struct.pack("<2H", mark, 0)

    def sheet_cells(entries):
        out = bytes([len(entries)])
        for column, row, kind, value, text in entries:
            out += bytes([column, row, kind]) + real(value) + run(text)
        return out

    def seed(name, g_cnd, c_cnd, sc_cnd, sg_cnd, kind, store, lists, sheet, flag, own_range, mode):
        data = run(g_cnd) + run(c_cnd) + run(sc_cnd) + run(sg_cnd) + bytes([kind]) + run(cells(store))
        data += b"".join(run(cells(values)) for values in lists)
        data += sheet_cells(sheet) + bytes([flag]) + own_range + struct.pack("<H", mode)
        write("StatSettings", name, data)

    unset = rng(0, 0, 0, 0)
    graphs = b"".join(graph(1 if k == 1 else 0, 1, 1, 2, 0) for k in range(5))
    g_cnd = real(0) + real(1) + graphs
    c_cnd = struct.pack("<6H", 20, 1, 0, 1, 2, 0)
    sc_cnd = struct.pack("<H", 20) + rng(1, 1, 1, 3) + unset + rng(1, 1, 1, 3) + rng(2, 1, 2, 3) + unset
    sg_cnd = real(0) + real(1) + sheet_graph(0, 1, unset, unset, unset)
    sg_cnd += sheet_graph(1, 1, rng(1, 1, 1, 3), rng(2, 1, 2, 3), unset)
    sg_cnd += sheet_graph(1, 4, rng(1, 3, 1, 1), unset, rng(2, 1, 2, 3))
    sg_cnd += sheet_graph(0, 9, unset, unset, unset) + sheet_graph(1, 0, unset, unset, unset)
    sheet = [(1, 1, 0, 4, b""), (1, 2, 0, 9, b""), (1, 3, 2, 2, b"A1+1"), (2, 1, 0, 1, b""), (2, 2, 0, 3, b""),
             (2, 3, 0, 2, b"")]
    lists = [[1, 2, 3, 4, 5], [1, 2, 1, 0, 3], [2, 7, 1]]
    seed("defaults", g_cnd, c_cnd, sc_cnd, sg_cnd, 20, list(range(10)), lists, sheet, 1, copy_range(1, 3, 1, 1),
         0x1101)

    bad_graphs = b"".join(graph(1, t, x, 2, f) for t, x, f in [(99, 200, 0), (4, 1, 3), (17, 1, 2), (3, 3, 1),
                                                                (12, 1, 2)])
    seed("strange-records", real(5) + real(0) + bad_graphs, struct.pack("<6H", 12, 1, 2, 1, 2, 3), sc_cnd[:30],
         sg_cnd + bytes(8), 9, [3, 2, 1, 0, 4], [[5, 5, 5, 5], [2, 0, 0, 2], [1, 3]],
         [(3, 1, 1, 0, b"TEXT"), (3, 2, 3, 5, b""), (3, 4, 4, 0, b"B2")], 0, copy_range(3, 1, 3, 5), 0x0202)

    seed("sizes", bytes(93), bytes(13), bytes(44), bytes(180), 19, [1, 2], [[], [7], []],
         [], 1, copy_range(1, 1, 2, 2), 0x1311)

    # Error values of numbers beyond the system's own: the smallest of list 1 and a sheet cell
    # inside both copied ranges hand them on as results.
    error185 = bytes([0xF2, 0xB9]) + bytes(10)
    error200 = bytes([0xF0, 0xC8]) + bytes(10)
    seed("error-numbers", g_cnd, c_cnd, sc_cnd, sg_cnd, 20, [1, 2], [[error185, 2, 3], [1, 1, 1], [2]],
         [(1, 1, 0, 4, b""), (1, 2, 0, error200, b""), (1, 3, 0, 2, b"")], 1, copy_range(1, 1, 1, 3), 0x1101)


def sheet_commands_seeds():
    """A sheet item with values, formulas and strings after the plan of the sheet's range commands:
    command, memory pressure, Break poll bound (two bytes), three cells (column byte, row word),
    count, kind, target, the Move and Auto Calc flags, two cursors (left column, top row word,
    offsets and flags, selection and mark corners), the 11 bytes of "@SNAME", a FILL text run and
    the sheet's bytes."""
    def real(v):
        return bytes([0x10, v]) + bytes(10) if v else bytes(12)

    def cellref(column, row):
        return bytes([column - 1]) + struct.pack("<H", row - 1)

    def cursor(left, top, selecting):
        return (bytes([left - 1]) + struct.pack("<H", top - 1) + bytes([1, 0, 2, 0]) + cellref(1, 1)
                + cellref(2, 3) + bytes([selecting]) + cellref(1, 1) + cellref(1, 3) + bytes([1]))

    def padded(text):
        return text + bytes((len(text) + 4) // 4 * 4 - len(text))

    def sheet(values, texts):
        """values: {column: {row: digit}}; texts: {column: {row: (flags, formula, string)}}."""
        columns = max(list(values) + list(texts) + [0])
        value_records, text_records = [], []
        for c in range(1, columns + 1):
            record = b""
            if c in values:
                bitmap = bytearray(128)
                for row in sorted(values[c]):
                    bitmap[(row - 1) // 8] |= 0x80 >> ((row - 1) % 8)
                record = bytes(bitmap) + b"".join(real(values[c][row]) for row in sorted(values[c]))
            value_records.append(record)
            record = b""
            if c in texts:
                rows = max(texts[c])
                slots, area = b"", b""
                for row in range(1, rows + 1):
                    if row not in texts[c]:
                        slots += struct.pack("<HBB", 0xFFFF, 0, 0)
                        continue
                    flags, formula, string = texts[c][row]
                    slots += struct.pack("<HBB", len(area), 0, flags)
                    if flags & 4:
                        area += padded(formula)
                    if flags & 2:
                        area += padded(string)
                record = struct.pack("<I", rows) + slots + area
            text_records.append(record)
        head = struct.pack("<BBhhhII", 1, 0, columns, 0, columns, sum(map(len, value_records)), 0)
        tables = b"".join(struct.pack("<I", len(r)) for r in value_records + text_records)
        return head + tables + b"".join(value_records) + b"".join(text_records)

    name = bytes([1, 0]) + b"FZ" + bytes(7)
    cells = sheet({1: {1: 3, 2: 1, 4: 2}, 3: {2: 5}},
                  {2: {1: (4, b"=A1\x891", b""), 3: (4, b"=$A$2\xa92", b"")}, 4: {2: (2, b"", b'"TEXT')}})
    plans = [("copy", 0, 0, (4, 1), (1, 1), (2, 4)), ("cut", 1, 0, (3, 5), (1, 1), (3, 4)),
             ("formulas-only", 2, 0, (2, 2), (2, 1), (2, 1)), ("sort", 3, 0, (1, 1), (1, 6), (1, 1)),
             ("insert-rows", 4, 0, (1, 2), (1, 1), (1, 1)), ("delete-rows", 5, 0, (1, 2), (1, 1), (1, 1)),
             ("delete-columns", 6, 0, (1, 1), (1, 1), (1, 1)), ("insert-columns", 7, 0, (2, 1), (1, 1), (1, 1)),
             ("fill", 8, 0, (5, 1), (5, 4), (1, 1)), ("clear", 9, 0, (1, 1), (2, 3), (1, 1)),
             ("store", 10, 0, (1, 1), (1, 4), (1, 1)), ("recall", 11, 0, (5, 5), (1, 1), (1, 1)),
             ("copy-memory-full", 0, 9, (6, 1), (1, 1), (4, 4)), ("recall-memory-full", 11, 3, (5, 1), (1, 1), (1, 1))]
    for label, command, pressure, p1, p2, p3 in plans:
        data = bytes([command, pressure]) + struct.pack("<H", 300) + cellref(*p1) + cellref(*p2) + cellref(*p3)
        data += bytes([4, command % 5, 2, command & 1, 0]) + cursor(1, 1, 1) + cursor(20, 990, 0) + name
        fill = b"=A1" if command == 8 else b""
        data += bytes([len(fill)]) + fill + cells
        write("SheetCommands", label, data)


def stat_models_seeds():
    """Lists for the statistics calculations and fits: the counts of x, y and frequency lists (two
    bytes each, 0-999), the same-list and frequency flags, the Break poll budget (two bytes), the
    cell pools of x, y and the frequencies, a matrix pool, then the matrix plan (rows, columns,
    norm count, last column, split, two flags) and the regression plan (mode 0-2 for modes 0, 1
    and 3, graph 0-3, Resid List 0-26)."""
    def real(v):
        if v == 0:
            return bytes(12)
        neg = v < 0
        v = abs(v)
        digits = str(v)
        e = len(digits) - 1
        nibbles = [e] + [int(d) for d in digits]
        nibbles += [0] * (16 - len(nibbles))
        body = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, 16, 2))
        return bytes([0x60 if neg else 0x10]) + body + bytes(3)

    def run(data):
        return bytes([len(data)]) + bytes(data)

    def pool(values):
        return run(b"".join(real(v) for v in values))

    def seed(name, nx, ny, nf, same, freq, budget, px, py, pf, pm, plan, driver=()):
        data = struct.pack("<3H", nx, ny, nf) + bytes([same, freq]) + struct.pack("<H", budget)
        data += pool(px) + pool(py) + pool(pf) + pool(pm) + bytes(plan) + bytes(driver)
        write("StatModels", name, data)

    seed("line", 9, 9, 9, 0, 0, 60000, [1, 2, 3, 4, 5, 6, 7, 8, 9], [3, 5, 7, 9, 11, 13, 15, 17, 19], [1],
         [1, 2, 3, 4, 5, 6, 7, 8, 9, 10], [4, 2, 3, 2, 0, 0, 0])
    seed("frequencies", 6, 6, 6, 0, 1, 60000, [1, 2, 2, 3, 5, 8], [4, 1, 3, 9, 2, 6], [2, 0, 1, 3, 1, 1],
         [3, 1, 4, 1, 5, 9, 2, 6], [5, 3, 5, 3, 1, 1, 1])
    seed("same-list", 10, 10, 10, 1, 0, 60000, [3, 1, 4, 1, 5, 9, 2, 6, 5, 3], [0], [1],
         [1, 1, 1, 1, 0, 0], [3, 1, 3, 1, 0, 1, 0])
    seed("break-early", 40, 40, 40, 0, 1, 5, [7, -3, 12, 5], [2, 8, 1], [1, 2], [2, 7, 1, 8], [6, 2, 6, 2, 1, 0, 1])
    # No AC at all (budget 0xF000 and up): the sinusoidal and logistic searches end by themselves.
    seed("sin-logistic-no-break", 12, 12, 0, 0, 0, 0xFFFF, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12],
         [3, 5, 6, 5, 3, 1, 0, 1, 3, 5, 6, 5], [1], [1, 2], [2, 1, 2, 1, 0, 0, 0], [2, 0, 4])
    seed("logistic-growth-no-break", 10, 10, 0, 0, 0, 0xFFFF, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9],
         [1, 2, 4, 7, 11, 15, 18, 19, 20, 20], [1], [1, 2], [2, 1, 2, 1, 0, 0, 0], [0, 1, 5])
    seed("long-lists", 999, 999, 999, 0, 1, 65535, [4, 8, 15, 16, 23, 42, -7], [1, 1, 2, 3, 5, 8, 13, 21],
         [1, 2, 3], [9, -9, 3], [7, 3, 7, 3, 2, 1, 1])
    seed("empty", 0, 0, 0, 0, 0, 100, [], [], [], [], [0, 0, 0, 0, 0, 0, 0])
    seed("regressions-both", 8, 8, 8, 0, 0, 60000, [1, 2, 3, 4, 5, 6, 7, 8], [2, 3, 5, 4, 6, 8, 7, 9], [1],
         [1, 2, 3], [2, 1, 3, 1, 0, 0, 0], [2, 1, 4])
    seed("regressions-graph", 6, 6, 6, 0, 1, 60000, [1, 2, 3, 5, 8, 13], [2, 4, 5, 9, 12, 20], [1, 2, 1, 1, 3, 1],
         [1, 2, 3], [2, 1, 3, 1, 0, 0, 0], [1, 3, 0])
    seed("regressions-break", 30, 30, 30, 0, 0, 40, [3, 1, 4, 1, 5, 9, 2, 6], [2, 7, 1, 8, 2, 8], [1],
         [1, 2, 3], [2, 1, 3, 1, 0, 0, 0], [0, 0, 5])


def stat_tests_seeds():
    """Lists 1-4 and matrix A for the tests, intervals and analyses of variance: the Break poll
    budget (two bytes), for each list its count (0-30) and cell pool, the matrix size (two bytes)
    and pool, then a pool of record cells and one byte per record word."""
    # Cells as the value layer writes them, from the reference model of the real numbers.
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "calcsys",
                                    "numbers"))
    with contextlib.redirect_stdout(io.StringIO()):
        import gen_real_vectors as rv

    def real(text):
        return bytes(rv.text_to_value(text.encode())[:12])

    def run(data):
        return bytes([len(data)]) + bytes(data)

    def pool(values):
        return run(b"".join(real(v) for v in values))

    def seed(name, budget, lists, rows, cols, matrix, record, words):
        data = struct.pack("<H", budget)
        for values in lists:
            data += bytes([len(values)]) + pool(values)
        data += bytes([rows - 1, cols - 1]) + pool(matrix) + pool(record) + bytes(words)
        write("StatTests", name, data)

    ones = ["1"] * 8
    seed("two-way", 60000, [["1", "1", "1", "2", "2", "2"], ["1", "2", "3", "1", "2", "3"],
                            ["4", "7", "5", "11", "3", "8"], ones[:6]],
         2, 2, ["10", "20", "30", "40"], ["0.95", "3", "10", "36", "2", "1.5"], [1, 2, 3, 1, 0, 4] * 40)
    seed("one-way", 60000, [["1", "1", "2", "2", "3", "3"], ["1", "3", "5", "7", "9", "11"], ["2", "4", "6"],
                            ["1", "0", "2"]],
         3, 2, ["1", "2", "3", "4", "5", "6"], ["0.9", "1", "0.5", "8", "4", "1.25"], [1, 2, 4, 3, 0, 1] * 40)
    seed("huge-and-tiny", 60000, [["9E99", "-9E99", "1E-99"], ["1E50", "2"], ["0"], ["1", "1"]],
         2, 3, ["9E98", "1E98", "3E98", "5E98", "1", "2"], ["0.5", "9E99", "1E-99", "7", "0"], [3, 3, 1, 2, 5, 7] * 40)
    seed("break-early", 5, [["1", "1", "2", "2"], ["1", "2", "1", "2"], ["3", "4", "5", "6"], []],
         2, 2, ["1", "2", "3", "4"], ["0.95", "2"], [1, 2, 3, 0, 0, 0] * 40)
    seed("empty", 100, [[], [], [], []], 1, 1, [], [], [])


def gen7_views_seeds():
    # [kind][item data]: a list of two values, a 1 x 3 polynomial, a program, a letter.
    def cell(digit):
        return bytes([0x10, 0x01, digit << 4] + [0] * 9)
    list_data = bytes([0] * 16) + cell(1) + cell(2)
    write("Gen7Views", "program", bytes([1]) + bytes(range(1, 11)) + b"A\x89B\x0d2" + bytes(3))
    write("Gen7Views", "list", bytes([6]) + list_data)
    write("Gen7Views", "letter", bytes([0]) + cell(5) + bytes(12))


# ---- ScreenCapture: a real-time screen packet as the link delivers it (no checksum)

def screen_capture_seeds():
    pattern = bytes((i * 7 + i // 16) & 0xFF for i in range(1024))
    write("ScreenCapture", "whole-screen", b"\x0bTYP01" + pattern)
    write("ScreenCapture", "cut-short", b"\x0bTYP01" + pattern[:700])
    write("ScreenCapture", "unknown-type", b"\x0bTYP02" + pattern)


# ---- CatalogFiles: [plan: bit 0 saves what loads][catalog file, record or text]

def catalog_files_seeds():
    tests = os.path.join(SOURCE, "tests", "data")
    for name, path in [("gen5-records", ("gen5", "transfer.kes")), ("gen5-text", ("gen5", "transfer.txt")),
                       ("gen4-records", ("gen4", "transfer.kes")), ("gen4-text", ("gen4", "transfer.txt")),
                       ("gen3-records", ("gen3", "matrix-m1.kes"))]:
        with open(os.path.join(tests, path[0], "vectors", path[1]), "rb") as f:
            write("CatalogFiles", name, bytes([1]) + f.read())
    write("CatalogFiles", "unknown-first-header", bytes([1]) + record(b"ZZZZ" + b"\xff" * 34))
    write("CatalogFiles", "tag-begins-generation-5", bytes([1]) + b"A note\r\nFormat:MC\r\n"
          + gen5_block(0, "A", 18, "VM", ["Value : 1 3"]))


# ---- FileProblems: [kind: 0 main-memory image, 1 storage image, 2 text data file][file bytes]

def main_memory_file(groups):
    """A main-memory file: the complemented header, then per group its 20-byte header and items
    (24-byte item header, data)."""
    body = b""
    count = 0
    for name, items in groups:
        body += name.encode().ljust(18, b"\0") + len(items).to_bytes(2, "big")
        for folder, item, kind, data in items:
            body += folder.encode().ljust(8, b"\0") + item.encode().ljust(8, b"\0") + bytes([kind])
            body += len(data).to_bytes(4, "big") + b"\0" * 3 + data
            count += 1
    total = 32 + len(body)
    header = b"Tarnvext" + b"1" + bytes([0x00, 0x10, 0x00, 0x10, 0x00]) + bytes([(total + 0x41) & 0xFF, 0x01])
    header += total.to_bytes(4, "big") + bytes([(total - 0x48) & 0xFF]) + b"\xff" * 9 + count.to_bytes(2, "big")
    return bytes(b ^ 0xFF for b in header) + body


def file_problem_seeds():
    sound = main_memory_file([("PROGRAM", [("system", "PROG", 1, b"\0" * 16)])])
    write("FileProblems", "main-sound", bytes([0]) + sound)
    write("FileProblems", "main-cut", bytes([0]) + sound[:-5])
    write("FileProblems", "main-short", bytes([0]) + b"x" * 10)
    write("FileProblems", "storage-zeros", bytes([1]) + b"\0" * 600)
    write("FileProblems", "text-tagged", bytes([2]) + b"%Header Record\r\nFormat:MCS1\r\n")
    write("FileProblems", "text-untagged", bytes([2]) + b"%Header Record\r\n\r\n")


# ---- NotebookPack: [plan: 0 storage file, 1 EDIT_PAC (bit 2: mode 0x800), 2 strip][bytes]

def notebook_pack_seeds():
    """The reference vectors' storage pack files and EDIT_PAC items; the mode-0x800 pack also
    stands in a strip (both modes pack the same folders and the same work variables)."""
    with open(os.path.join(SOURCE, "tests", "calcsys", "memory", "notebook_vectors.txt")) as f:
        name = ""
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] == "vector":
                name = words[1]
            elif words[0] == "storage":
                write("NotebookPack", name + "-file", bytes([0]) + bytes.fromhex(words[1]))
            elif words[0] == "editpac" and words[1] == "0":
                write("NotebookPack", name + "-edit-pac", bytes([1]) + bytes.fromhex(words[2]))
            elif words[0] == "editpac":
                pack = bytes.fromhex(words[2])
                write("NotebookPack", name + "-edit-pac-800", bytes([5]) + pack)
                write("NotebookPack", name + "-strip", bytes([2]) + pack)


# ---- Notebook documents for DocumentScreen ([2][u16 size][document][keys]); the storage files
#      that saving them writes are NotebookPack's seeds "notebook-file*", written by
#      tests/calcsys/eval/apps/NotebookAppTest.cpp with KES_UPDATE_SEEDS=1

def notebook_file_seeds():
    """A notebook with a title, a text line, a calculation and two strips with packed data, and one
    whose document holds only its title."""
    sys.path.insert(0, os.path.join(SOURCE, "tests", "calcsys", "memory"))
    import gen_notebook_vectors as nb  # noqa: E402

    def padded(text):
        data = text + b"\0"
        return data + bytes(-len(data) % 4)

    def document(lines):
        out = bytearray(struct.pack("<I", len(lines)))
        offset = 8 + 4 * len(lines)
        for tag, body in lines:
            out += struct.pack("<I", tag | offset)
            offset += len(body)
        out += bytes(4)
        for _, body in lines:
            out += body
        return bytes(out)

    def strip(folder, index, sub_mode, name, data):
        header = folder.ljust(12, b"\0") + struct.pack("<HH", index, sub_mode)
        return (0x06000000, header + padded(name) + struct.pack("<I", len(data)) + data)

    run_pack = nb.edit_pac(nb.NOTEBOOK_STRIP, nb.VECTORS[0])
    notes_pack = nb.edit_pac(nb.NOTEBOOK_STRIP, nb.VECTORS[2])
    title = (0x07000000, padded(b"======NB      ======="))
    full = document([
        title,
        (0x81000000, padded(b"SOME TEXT")),
        (0x03000000, struct.pack("<HHHH", 6, 8, 0, 0) + padded(b"2+3")),
        (0x04000000, bytes([0x10, 5]) + bytes(22) + bytes(18) + bytes([1, 0x29])),
        strip(b"@RUNMAT", 0, 0, b"CALC", run_pack),
        strip(b"@MIRT", 10, 0, b"NOTES", notes_pack),
        (0x81000000, padded(b"")),
    ])
    only_title = document([title])
    for name, doc in (("notebook-file", full), ("notebook-file-title-only", only_title)):
        # A few key choices after the document.
        write("DocumentScreen", name, bytes([2]) + struct.pack("<H", len(doc)) + doc + bytes([9, 9, 1, 1]))


# ---- LineDocuments: [current line][line to delete][bytes of the item "RUN2D1"]

def line_document_seeds():
    """Calculation histories: inputs, a number, a list and a matrix result, text lines; one whose
    counted lines outnumber its words, one without its zero word, and damaged ones."""
    def padded(text):
        data = text + b"\0"
        return data + bytes(-len(data) % 4)

    def input_line(text):
        return (0x03000000, struct.pack("<HHHH", 6, 8, 0, 0) + padded(text))

    def result(value, cells=b""):
        return (0x04000000, value + bytes(18) + bytes([1, 0x29]) + cells)

    def number(digit):
        return bytes([0x10, digit]) + bytes(22)

    def reference(kind, count, columns):
        return bytes([kind, 0]) + struct.pack("<HH", count, columns) + bytes(18)

    def cells(*digits):
        return b"".join(bytes([0x10, d]) + bytes(10) for d in digits)

    def document(lines, count=None):
        out = bytearray(struct.pack("<I", len(lines) if count is None else count))
        offset = 8 + 4 * len(lines)
        for tag, body in lines:
            out += struct.pack("<I", tag | offset)
            offset += len(body)
        out += bytes(4)
        for _, body in lines:
            out += body
        return bytes(out)

    history = [input_line(b"1+2"), result(number(3)), input_line(b"L"),
               result(reference(0x20, 3, 0), cells(1, 2, 3)), input_line(b"M"),
               result(reference(0x30, 2, 2), cells(1, 2, 3, 4)), input_line(b"")]
    write("LineDocuments", "history", bytes([6, 0]) + document(history))
    write("LineDocuments", "history-delete-result", bytes([6, 3]) + document(history))
    write("LineDocuments", "history-delete-last", bytes([6, 6]) + document(history))
    write("LineDocuments", "only-pair", bytes([1, 1]) + document(history[:2]))
    write("LineDocuments", "texts", bytes([1, 1]) + document(
        [(0x81000000, padded(b"note")), (0x82000000, struct.pack("<HH", 12, 16) + padded(b"A\x89")),
         (0x05000000, padded(b"")), input_line(b"")]))
    write("LineDocuments", "count-above-lines", bytes([2, 0]) + document(history[:3], count=40))
    no_zero = struct.pack("<II", 1, 0x03000008) + input_line(b"1")[1]
    write("LineDocuments", "no-zero-word", bytes([1, 0]) + no_zero)
    short_cells = [input_line(b"L"), result(reference(0x20, 9, 0), cells(1, 2)), input_line(b"")]
    write("LineDocuments", "cells-past-line", bytes([2, 1]) + document(short_cells))
    outside = bytearray(document(history))
    outside[8:12] = struct.pack("<I", 0x04000000 | 0xFFF0)
    write("LineDocuments", "offset-outside", bytes([6, 0]) + bytes(outside))
    backwards = bytearray(document(history))
    backwards[12:16] = struct.pack("<I", 0x03000000 | 36)
    write("LineDocuments", "offset-backwards", bytes([6, 2]) + bytes(backwards))


# ---- ListEditor: [text len][text][complex][list file][sub-name row][pool len][pool]
#      then per list 1-6 [count u16][flag: full count][8 sub-name bytes], [for caller], keys

def list_editor_seeds():
    def cell(digit):
        return bytes([0x10, 0x01, digit << 4] + [0] * 9)
    zero = bytes(12)
    error = bytes([0xF0, 0x02] + [0] * 10)
    # Key choices: control keys by index, characters from 30 on ('0'-'9', '.', '-', '{', '}', ',').
    up, left, right, down, dele, cmd_del, del_all, ins, edit, top, bottom = range(11)
    sort_a, sort_d, f1, f6, exe, exit_, ac, frac, dec, two_lines, shift_down, shift_up, var = range(11, 24)

    def ch(c):
        return 30 + "0123456789.-{},".index(c)

    def seed(name, text, lists, keys, sub_row=1, caller=0, pool=None, list_file=0, complex_mode=0):
        if pool is None:
            pool = cell(3) + zero + cell(1) + zero + cell(2) + zero + error + zero + cell(9) + zero
        out = bytes([len(text)]) + text.encode() + bytes([complex_mode, list_file, sub_row, len(pool)]) + pool
        for k in range(6):
            count, full, sub = lists[k] if k < len(lists) else (0, 0, b"")
            out += struct.pack("<H", count) + bytes([full]) + (sub + bytes(8))[:8]
        out += bytes([caller]) + bytes(keys)
        write("ListEditor", name, out)

    seed("typing", "A1:B5", [], [ch("1"), exe, ch("2"), exe, ch("3"), exe, up, up, down, left, right])
    seed("sort", "A1", [(3, 1, b""), (3, 1, b"")], [sort_a, ch("2"), exe, ch("1"), exe, ch("2"), exe, sort_d,
                                                    ch("1"), exe, ch("2"), exe])
    seed("delete-all", "1", [(5, 1, b"AGE")], [del_all, f6, del_all, f1, ins, dele, edit, ch("5"), exe,
                                               cmd_del, ins, edit, exit_])
    seed("full-list", "Z999", [(999, 1, b"")], [bottom, ins, down, up, up, top, dele, bottom, down])
    seed("name-row", "A1:A1000", [], [up, ch("{"), ch("1"), ch(","), ch("2"), ch("}"), exe, right, up, ch("7"),
                                      exe, exit_, exit_])
    seed("for-caller", "B2:C3", [(2, 1, b"")], [right, right, down, ch("4"), exe, exit_], caller=1)
    seed("formats", "A0:A5", [(4, 1, b"")], [frac, dec, two_lines, shift_down, shift_up, down, frac, var,
                                             exe], complex_mode=1)
    seed("sub-names", "AA1", [(2, 1, b"\xff\x00\x7f\xe5AB"), (1, 1, b"X")], [up, up, var, exe, up, dele,
                                                                            right, up, ch("1"), exe],
         sub_row=0, list_file=3)


def main():
    record_file_seeds()
    text_file_seeds()
    bmp_seeds()
    gen7_packet_seeds()
    gen7_link_seeds()
    gen7_objects_seeds()
    sh_interpreter_seeds()
    token_seeds()
    value_text_seeds()
    decimal_seeds()
    real_number_seeds()
    data_object_seeds()
    gen4_text_data_seeds()
    gen4_record_data_seeds()
    gen5_seeds()
    main_memory_seeds()
    main_memory_file_seeds()
    item_byte_order_seeds()
    older_link_seeds()
    gen3_seeds()
    serial_option_seeds()
    usb_id_seeds()
    settings_seeds()
    storage_image_seeds()
    store_items_seeds()
    settings_items_seeds()
    stat_settings_seeds()
    sheet_commands_seeds()
    stat_models_seeds()
    stat_tests_seeds()
    gen7_views_seeds()
    screen_capture_seeds()
    catalog_files_seeds()
    file_problem_seeds()
    notebook_pack_seeds()
    notebook_file_seeds()
    line_document_seeds()
    expression_seeds()
    kept_graph_seeds()
    list_editor_seeds()
    others = seeds_not_written()
    if others:
        print("Seeds kept that this script does not make:")
        for path in others:
            print("  " + path)


if __name__ == "__main__":
    main()
