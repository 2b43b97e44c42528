#!/usr/bin/env python3
"""Reference model of generation-5 records and text data files, written from the format description
alone (it shares no code with the library). It writes:

  model.rec     the PC's model record that opens a transmission: ':' header (38 bytes) checksum
  end.rec       the end record of a transfer and of a record file (40 bytes)
  transfer.kes  the record file of two lists (one complex), a matrix, a program, a view window and a
                letter variable, then the end record
  transfer.txt  the text data file of the same items, one block per item
  classes.kes   the record file of one item of every other class: graph function, recursion formula,
                function memory, graph memory, picture, setup record, algebra answer, equation,
                input and output histories, CAS variable, dynamic memory and dynamic graph memory,
                add-in and memory backup, then the end record
  classes.txt   the text data file of the same items

Run from this folder: python3 gen5_model.py
"""

# --- records --------------------------------------------------------------------------------------


def record(body):
    """':' , the body, the two's complement of its 8-bit sum."""
    return b":" + body + bytes([(-sum(body)) & 0xFF])


def field(data, size):
    """The bytes padded with 0xFF to size."""
    assert len(data) <= size
    return data + b"\xff" * (size - len(data))


MODEL = field(b"MDL1" + b"MV601" + b"\xff" + b"038400" + b"N" + b"0.34" + (4096).to_bytes(4, "big") +
              (1024).to_bytes(4, "big") + (256).to_bytes(4, "big") + b"\x07", 38)
END = field(b"END1", 38)


def item_header(type_number, name, capacity, option=b""):
    """A main-memory item header: tag, communication byte 0, capacity, type byte, names, 12 x 0xFF."""
    return b"MCS1" + b"\x00" + capacity.to_bytes(4, "big") + bytes([type_number & 0xFF]) + field(name, 8) + \
        field(option, 8) + b"\xff" * 12


# --- value cells (9 bytes) ------------------------------------------------------------------------

def cell(digits, exponent=0, negative=False, complex_flag=False):
    """A decimal cell: mantissa digits (the first before the point), power of ten, sign."""
    kind = (5 if negative else 0) + (1 if exponent >= 0 else 0)
    if complex_flag:
        kind += 8
    stored = exponent if exponent >= 0 else 100 + exponent
    nibbles = [stored // 10, stored % 10] + [int(d) for d in digits]
    nibbles += [0] * (17 - len(nibbles))
    data = [kind << 4 | nibbles[0]]
    for i in range(1, 17, 2):
        data.append(nibbles[i] << 4 | nibbles[i + 1])
    return bytes(data[:9])


def cell_text(c):
    """A decimal cell as escaped ASCII (not for fractions or errors)."""
    kind, x, u = c[0] >> 4, c[0] & 0x0F, c[1] >> 4
    digits = [c[1] & 0x0F] + [n for b in c[2:9] for n in (b >> 4, b & 0x0F)]
    out = "-" if kind in (5, 6, 13, 14) else ""
    last = max([i for i, d in enumerate(digits) if d] or [-1])
    if last < 0:
        return out
    out += str(digits[0])
    if last >= 1:
        out += "." + "".join(str(d) for d in digits[1:last + 1])
    if x or u:
        out += "\\EE"
        out += "-%d" % (100 - (10 * x + u)) if kind in (0, 5, 8, 13) else (str(x) if x else "") + str(u)
    return out


def value_text(real, imag):
    """One value as the text files hold it."""
    if not real[0] & 0x80:
        return cell_text(real) or "0"
    i = cell_text(imag)
    return cell_text(real) + (("" if i.startswith("-") else "+") + i + "\\{i}" if i else "")


# --- the items --------------------------------------------------------------------------------------

def list_item(name, reals, imags=None):
    cells = b"".join(reals) + (b"".join(imags) if imags else b"")
    data = field(name, 8) + len(reals).to_bytes(2, "little") + b"\xff" * 4 + cells
    lines = ["File Name:" + name.decode(), "Elements:%d" % len(reals)]
    lines += ["Value : %d " % i + value_text(r, imags[i] if imags else None) for i, r in enumerate(reals)]
    return item_header(5, name, len(data)), data, "LT", lines


def matrix_item(name, rows, columns, reals):
    data = field(name, 8) + rows.to_bytes(2, "little") + columns.to_bytes(2, "little") + b"\xff" * 4 + \
        b"".join(reals)
    lines = ["File Name:" + name.decode(), "Rows:%d" % rows, "Columns:%d" % columns]
    lines += ["Value : %d %d " % (p // columns, p % columns) + value_text(r, None) for p, r in enumerate(reals)]
    return item_header(6, name, len(data)), data, "MT", lines


# Codes of the program and their escaped spellings.
ASSIGN, NEWLINE, PLUS = 0x0E, 0x0D, 0x89
PROGRAM = bytes([ord("1"), ASSIGN, ord("A"), NEWLINE, ord("A"), PLUS, ord("2")])
PROGRAM_TEXT = "1\\->A\r\nA+2"


def program_item(name):
    data = b"\x00" * 8 + (0).to_bytes(2, "big") + PROGRAM + b"\x00"
    # The block holds the bytes from offset 10 to the record's end: the final 0 is spelled "\@00".
    lines = ["Password:", "BaseN:0", PROGRAM_TEXT + "\\@00"]
    return item_header(1, name, len(data)), data, "PG", lines


WINDOW_NAMES = ["Xmin ", "Xmax ", "Xscale ", "Xdot ", "Ymin ", "Ymax ", "Yscale ", "Tthetamin ",
                "Tthetamax ", "Tthetaptch ", "XdotDual "]


def window_item(name, cells):
    data = b"".join(cells)
    lines = [n + value_text(c, None) for n, c in zip(WINDOW_NAMES, cells)]
    return item_header(5, name, len(data)), data, "WD", lines


def variable_item(name, real):
    data = real + b"\x00" * 9
    return item_header(0, name, len(data)), data, "VM", ["Value : 1 " + value_text(real, None)]


ITEMS = [
    list_item(b"LIST 1", [cell("15"), cell("2", negative=True), cell("3", 5)]),
    list_item(b"LIST 2", [cell("1", complex_flag=True), cell("3")], [cell("2"), bytes(9)]),
    matrix_item(b"MAT A", 2, 2, [cell("1"), cell("25", -3), cell("4", negative=True), cell("1", 1)]),
    program_item(b"PROG1"),
    window_item(b"VWIN", [cell("63", 0, True), cell("63"), cell("1"), cell("1", -1), cell("31", 0, True),
                          cell("31"), cell("1"), cell("2"), cell("628"), cell("5", -2), cell("1", -1)]),
    variable_item(b"A", cell("5")),
]


def block(header, code, lines):
    head = ["%Header Record",
            "Format:" + header[0:4].decode(),
            "Type Number:%d" % header[9],
            "File Name:" + header[10:18].split(b"\xff")[0].decode(),
            "Option Name:" + header[18:26].split(b"\xff")[0].decode(),
            "Communication SW:%d" % header[4],
            "Capacity:%d" % int.from_bytes(header[5:9], "big"),
            "Data Type:" + code]
    return head + ["%Data Record"] + lines + ["%End"]


# --- the other classes ------------------------------------------------------------------------------

def hex_lines(data):
    """Two upper-case digits a byte, 16 bytes to a line; nothing for no bytes."""
    return ["".join("%02X" % b for b in data[i:i + 16]) for i in range(0, len(data), 16)]


def mcs_item(type_number, name, data, code, lines, option=b""):
    return item_header(type_number, name, len(data), option), data, code, lines


def graph_function(type_number, name, graph_type, select, colour, formula, code):
    data = graph_type.to_bytes(2, "little") + bytes([select, colour]) + formula + b"\x00"
    lines = ["GraphType:%x" % graph_type, "SelectInfo:%x" % select, "ColorInfo:%x" % colour, formula.decode()]
    return mcs_item(type_number, name, data, code, lines)


def function_memory(letters, number, formula):
    data = formula + b"\x00"
    header = item_header(4, letters + bytes([number]), len(data))
    head = ["%Header Record", "Format:MCS1", "Type Number:4", "File Name:%s%d" % (letters.decode(), number),
            "Option Name:", "Communication SW:0", "Capacity:%d" % len(data), "Data Type:FM"]
    return header, data, head + ["%Data Record", formula.decode(), "%End"]


def picture_lines(data):
    return hex_lines(data[:1024]) + [""] + hex_lines(data[1024:])


def histories(texts, capacity):
    data = b"".join(t + b"\x00" for t in texts)
    return data + b"\x00" * (capacity - len(data))


def setup_header(number, recursion_type):
    return b"SET1" + bytes([number, recursion_type]) + b"\xff" * 32


def addin_header(process, count, length, capacity, drive):
    return (b"ADD1" + process + count.to_bytes(4, "big") + length.to_bytes(4, "big") + capacity.to_bytes(4, "big") +
            drive + b"\xff" * 14)


def backup_header(memory_type, capacity):
    return b"BKU1" + memory_type + capacity.to_bytes(4, "big") + b"\xff" * 26


def frame(tag, fields, lines):
    """A block of a class without the item header lines: the tag, the three empty name lines."""
    return (["%Header Record", "Format:" + tag, "Type Number:", "File Name:", "Option Name:"] + fields +
            ["%Data Record"] + lines + ["%End"])


PICTURE = bytes((i * 7 + 3) & 0xFF for i in range(2048))
GRAPH_MEMORY = bytes(range(0xF0, 0x100)) + b"\x5a"          # 17 bytes: a full line and one more
DYNA_MEMORY = bytes((i * 5) & 0xFF for i in range(32))       # 32 bytes: two full lines
ADDIN = bytes((0x80 + i) & 0xFF for i in range(20))
BACKUP = bytes((0xC0 + 3 * i) & 0xFF for i in range(17))

CLASS_ITEMS = [
    graph_function(2, b"Y1", 0x188, 1, 0, b"X", "GF"),
    graph_function(2, b"AN", 0x40A, 0, 2, b"2A", "RF"),
    mcs_item(-2, b"GMEM1", GRAPH_MEMORY, "GM", hex_lines(GRAPH_MEMORY)),
    mcs_item(7, b"PICT1", PICTURE, "PC", picture_lines(PICTURE)),
    mcs_item(-2, b"ANS", b"ABCD\x00", "AAM", ["ABCD"]),
    mcs_item(-2, b"eqn1", b"2X\x00", "AEM", ["2X"]),
    mcs_item(-2, b"REPLAYI", histories([b"X", b"Y", b"Z"], 8), "AIR", ["X", "Y", "Z"]),
    mcs_item(-2, b"REPLAYO", histories([b"A12", b"B00"], 8), "AOR", ["A12", "B00"]),
    mcs_item(-2, b"var1", b"AB\x00", "CVM", ["AB"]),
    mcs_item(-2, b"D_MEM1", DYNA_MEMORY, "DM", hex_lines(DYNA_MEMORY)),
    mcs_item(-2, b"D_MEMG1", DYNA_MEMORY[:5], "DMG", hex_lines(DYNA_MEMORY[:5])),
]


def class_records_and_text():
    """The record file and the text file of the other classes, in the same order."""
    records = b""
    text = []
    for header, data, code, lines in CLASS_ITEMS[:2]:
        records += record(header) + record(data)
        text += block(header, code, lines)
    header, data, lines = function_memory(b"FMEM", 3, b"X")
    records += record(header) + record(data)
    text += lines
    for header, data, code, lines in CLASS_ITEMS[2:4]:
        records += record(header) + record(data)
        text += block(header, code, lines)
    setup = setup_header(3, 1)
    records += record(setup)
    text += frame("SET1", [], [])[:4] + ["Option Name:", "Number:3", "RecrTypeData:1", "%Data Record", "%End"]
    for header, data, code, lines in CLASS_ITEMS[4:]:
        records += record(header) + record(data)
        text += block(header, code, lines)
    addin = addin_header(b"ABCD", 2, 20, len(ADDIN), b"fls0")
    records += record(addin) + record(ADDIN)
    text += frame("ADD1", ["AddinProcess:ABCD", "DataCount:2", "DataLength:20", "Capacity:%d" % len(ADDIN),
                           "SaveDrive:fls0"], hex_lines(ADDIN))
    backup = backup_header(b"MAIN", len(BACKUP))
    records += record(backup) + record(BACKUP)
    text += frame("BKU1", ["Memory Type:MAIN", "Capacity:%d" % len(BACKUP)], hex_lines(BACKUP))
    return records + record(END), "".join(line + "\r\n" for line in text).encode("latin-1")


def main():
    with open("model.rec", "wb") as f:
        f.write(record(MODEL))
    with open("end.rec", "wb") as f:
        f.write(record(END))
    with open("transfer.kes", "wb") as f:
        for header, data, _, _ in ITEMS:
            f.write(record(header) + record(data))
        f.write(record(END))
    with open("transfer.txt", "wb") as f:
        for header, _, code, lines in ITEMS:
            f.write("".join(line + "\r\n" for line in block(header, code, lines)).encode("latin-1"))
    records, text = class_records_and_text()
    with open("classes.kes", "wb") as f:
        f.write(records)
    with open("classes.txt", "wb") as f:
        f.write(text)


if __name__ == "__main__":
    main()
