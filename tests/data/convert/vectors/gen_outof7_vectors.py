#!/usr/bin/env python3
"""Reference model of the record files that the conversion out of generation 7 writes; writes
outof7_vectors.txt.

A small model written from the record layouts, independent of the C++ code. Every generation-4 or
generation-5 item that a generation-7 object gives is one pass of records: ':' + header + checksum,
':' + data + checksum for each data record, then the generation's end record. The checksum is the
two's complement of the byte sum.

Numbers are given as (digits, exponent, negative): the mantissa's digits with the point after the
first one, and the power of ten.
- generation-5 cell (9 bytes): byte 0 = sign code (0x00, 0x50 negative) + hundreds of exponent+100,
  low nibble tens; byte 1 = units, first digit; bytes 2-8 the further 14 digits.
- generation-4 value (10 bytes): byte 0 the first digit, bytes 1-7 the further 14 digits, byte 8
  the sign byte (0x50 negative) + hundreds, byte 9 tens and units.

Generation-4 headers (48 bytes, 0xFF fill): tag, 0, data type; value headers rows and columns
big-endian at 6-9, name at 10, group at 18, 'R' and 10 at 26-27; text headers the data length + 2
big-endian at 6-9. Value items have one element record per value: row and column (or the element
number and 1) as two 16-bit big-endian numbers, then the value. Texts end with 0xFF.
Generation-5 headers (38 bytes, 0xFF fill): "MCS1", 0, capacity big-endian at 5-8, type at 9, name
at 10, option name at 18. Texts end with 0.

Lines of the output:  SCENARIO TARGET HEX
Run:  python3 gen_outof7_vectors.py > outof7_vectors.txt
"""


def digits_of(number):
    digits, exponent, negative = number
    return [int(c) for c in digits] + [0] * (15 - len(digits)), exponent + 100, negative


def cell5(number):
    d, e, negative = digits_of(number)
    hundreds, tens, units = e // 100, (e // 10) % 10, e % 10
    b = [((5 if negative else 0) + hundreds) << 4 | tens, units << 4 | d[0]]
    for i in range(1, 15, 2):
        b.append(d[i] << 4 | d[i + 1])
    return b


def value4(number):
    d, e, negative = digits_of(number)
    b = [d[0]]
    for i in range(1, 15, 2):
        b.append(d[i] << 4 | d[i + 1])
    b.append((0x50 if negative else 0) | (e // 100))
    b.append(((e // 10) % 10) << 4 | (e % 10))
    return b


def record(data):
    return [0x3A] + list(data) + [(-sum(data)) & 0xFF]


END4 = record(list(b"END") + [0xFF] * 45)
END5 = record(list(b"END1") + [0xFF] * 34)


def field(header, offset, data):
    header[offset:offset + len(data)] = list(data)


def header4(tag, kind):
    h = [0xFF] * 48
    field(h, 0, tag)
    h[3] = 0
    field(h, 4, kind)
    if tag == b"VAL":
        field(h, 6, [0, 1, 0, 1])
        h[26], h[27] = ord("R"), 10
    return h


def be(value, n):
    return [(value >> (8 * (n - 1 - i))) & 0xFF for i in range(n)]


def header5(type_number, capacity, name, option=None):
    h = [0xFF] * 38
    field(h, 0, b"MCS1")
    h[4] = 0
    field(h, 5, be(capacity, 4))
    h[9] = type_number
    field(h, 10, name)
    if option is not None:
        field(h, 18, option)
    return h


def pass4(header, datas):
    out = record(header)
    for d in datas:
        out += record(d)
    return out + END4


def pass5(header, data):
    return record(header) + record(data) + END5


def le16(v):
    return [v & 0xFF, v >> 8]


# ---- scenarios: the generation-7 contents and what each target receives ------------------------

MATRIX = [("1", 0, False), ("25", 0, False), ("3", 0, True), ("4", 5, False)]   # MAT_A 2 x 2
LIST = [("7", 0, False), ("5", -1, True)]                                         # 1LIST3 in list file 1
RANGE = [("1", 0, False), ("5", 0, False), ("25", -1, False)]                     # start, end, step
PROGRAM_TEXT = [0x41, 0x0D, 0x42]                                                 # "PROG1", not base-n
FMEM_TEXT = [0x58, 0x89, 0x31]                                                    # function memory 2


def matrix4():
    h = header4(b"VAL", b"MT")
    field(h, 6, be(2, 2) + be(2, 2))
    field(h, 10, b"Mat A")
    elements = []
    for i, number in enumerate(MATRIX):
        elements.append([0, i // 2 + 1, 0, i % 2 + 1] + value4(number))
    return pass4(h, elements)


def matrix5():
    data = [0] * 8 + le16(2) + le16(2) + [0] * 4
    for number in MATRIX:
        data += cell5(number)
    return pass5(header5(6, len(data), b"MAT_A"), data)


def list4():
    h = header4(b"VAL", b"LT")
    field(h, 6, be(len(LIST), 2))
    field(h, 10, b"List 3")
    field(h, 18, b"File 1")
    return pass4(h, [be(i + 1, 2) + [0, 1] + value4(n) for i, n in enumerate(LIST)])


def list5():
    data = [0] * 8 + le16(len(LIST)) + [0] * 4
    for number in LIST:
        data += cell5(number)
    return pass5(header5(5, len(data), b"1LIST3", b"FILE01"), data)


def range4():
    out = []
    for name, number in zip((b"F Start", b"F End", b"F pitch"), RANGE):
        h = header4(b"VAL", b"TR")
        field(h, 10, name)
        field(h, 18, b"Y=Data")
        out += pass4(h, [[0, 1, 0, 1] + value4(number)])
    return out


def range5():
    data = []
    for number in RANGE:
        data += cell5(number)
    return pass5(header5(0xFE, 27, b"RANGE", b"Y=Data"), data)


def program4():
    data = PROGRAM_TEXT + [0xFF]
    h = header4(b"TXT", b"PG")
    field(h, 6, be(len(data) + 2, 4))
    field(h, 10, b"PROG1")
    field(h, 34, b"NL")
    return pass4(h, [data])


def program5():
    data = [0] * 10 + PROGRAM_TEXT + [0]
    return pass5(header5(1, len(data), b"PROG1"), data)


def fmem4():
    data = FMEM_TEXT + [0xFF]
    h = header4(b"TXT", b"FM")
    field(h, 6, be(len(data) + 2, 4))
    field(h, 10, b"f2")
    field(h, 18, [ord("F"), 0x99, ord("M"), ord("e"), ord("m")])
    return pass4(h, [data])


def fmem5():
    data = FMEM_TEXT + [0]
    return pass5(header5(4, len(data), b"FMEM" + bytes([2])), data)


SCENARIOS = [
    ("matrix", 4, matrix4), ("matrix", 5, matrix5),
    ("list", 4, list4), ("list", 5, list5),
    ("tablerange", 4, range4), ("tablerange", 5, range5),
    ("program", 4, program4), ("program", 5, program5),
    ("fmem", 4, fmem4), ("fmem", 5, fmem5),
]

if __name__ == "__main__":
    print("# Generated by gen_outof7_vectors.py: record files of the conversion out of generation 7.")
    for name, target, build in SCENARIOS:
        print(name, target, "".join("%02X" % b for b in build()))
