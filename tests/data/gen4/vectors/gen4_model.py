#!/usr/bin/env python3
"""Reference model of generation-4 data in its two file forms, written from the format description
alone (it shares no code with the library). It writes:

  transfer.kes  the record file of a 2 x 2 matrix, a list of a list file, a program and the end
                record: ':' header (48 bytes) checksum, ':' data record checksum, ...
  transfer.txt  the text data file of the same items: one block per item.

The library's tests load each file, compare the objects, and save them back byte for byte; the
link tests send and expect the same records.

Run from this folder: python3 gen4_model.py
"""

# --- calculator codes -------------------------------------------------------------------------

MINUS = 0x99   # the sign and subtraction code
PLUS = 0x89
EXPONENT = 0x0F
ARROW = 0x0E   # assignment
NEWLINE = 0x0D

# Escaped ASCII spellings of the few codes used here (generation 4).
SPELLING = {MINUS: "-", PLUS: "+", EXPONENT: "\\EE", ARROW: "\\->", NEWLINE: "\r\n",
            0x00: "\\@00", 0x01: "\\femto"}


def escaped(codes):
    """Calculator codes as escaped ASCII; 0xFF ends them."""
    out = []
    for c in codes:
        if c == 0xFF:
            break
        if c in SPELLING:
            out.append(SPELLING[c])
        elif chr(c).isalnum() or c in b" .:=":
            out.append(chr(c))
        else:
            raise ValueError("no spelling for %02X in this model" % c)
    return "".join(out)


# --- 10-byte values ---------------------------------------------------------------------------

def real10(digits, exponent=0, negative=False):
    """A 10-byte number: digits of the mantissa (first digit before the point), power of ten."""
    nibbles = [int(d) for d in digits] + [0] * (15 - len(digits))
    cell = [nibbles[0]]
    for i in range(1, 15, 2):
        cell.append(nibbles[i] << 4 | nibbles[i + 1])
    field = 100 + exponent
    cell.append((0x50 if negative else 0x00) | field // 100)
    cell.append((field // 10 % 10) << 4 | field % 10)
    assert len(cell) == 10
    return bytes(cell)


def real10_codes(cell):
    """The token string of a real 10-byte number (mode of a plain real value)."""
    digits = [cell[0]] + [n for b in cell[1:8] for n in (b >> 4, b & 0xF)]
    significant = 14
    while significant > 0 and digits[significant] == 0:
        significant -= 1
    out = []
    if cell[8] >> 4 in (0x5, 0xD):
        out.append(MINUS)
    out.append(0x30 + digits[0])
    if significant:
        out.append(ord("."))
        out += [0x30 + d for d in digits[1:significant + 1]]
    field = (cell[8] & 0xF) * 100 + (cell[9] >> 4) * 10 + (cell[9] & 0xF)
    if field not in (0, 100):
        out.append(EXPONENT)
        out.append(MINUS if field < 100 else PLUS)
        out += [ord(ch) for ch in str(abs(field - 100))]
    return bytes(out)


# --- headers and records ----------------------------------------------------------------------

def field(text, size):
    return text + b"\xff" * (size - len(text))


def value_header(code, rows, columns, name, file_name=b"", comm=0, options=b""):
    header = (b"VAL" + bytes([comm]) + code + rows.to_bytes(2, "big") + columns.to_bytes(2, "big")
              + field(name, 8) + field(file_name, 8) + b"R" + bytes([10]) + field(options, 8))
    return field(header, 48)


def value_record(row, column, cell):
    return row.to_bytes(2, "big") + column.to_bytes(2, "big") + cell


def text_header(code, record, name, group=b"", comm=0):
    capacity = len(record) + 2
    header = b"TXT" + bytes([comm]) + code + capacity.to_bytes(4, "big") + field(name, 8) + field(group, 8)
    return field(header, 48)


def record(body):
    return b":" + body + bytes([(0x100 - sum(body) % 256) % 256])


END = record(b"END" + b"\xff" * 45)
assert len(END) == 50 and END[-1] == 0x56

# --- the items --------------------------------------------------------------------------------

matrix_cells = [(1, 1, real10("1")), (1, 2, real10("25")),
                (2, 1, real10("3", negative=True)), (2, 2, real10("4", 5))]
matrix = (value_header(b"MT", 2, 2, b"A"), [value_record(r, c, v) for r, c, v in matrix_cells])

list_cells = [(1, 1, real10("7")), (2, 1, real10("5", -1, negative=True)), (3, 1, real10("125"))]
list_item = (value_header(b"LT", 3, 1, b"1", b"File 1", comm=1, options=b"\x00\x01"),
             [value_record(r, c, v) for r, c, v in list_cells])

program_text = b"1\x0eA\x0dA\x892\x0eB\x0dB\xff"
program = (text_header(b"PG", program_text, b"PROG1"), [program_text])

items = [matrix, list_item, program]

# --- the record file --------------------------------------------------------------------------

kes = b"".join(record(h) + b"".join(record(r) for r in rs) for h, rs in items) + END

# --- the text file ----------------------------------------------------------------------------


def value_block(header, records):
    rows = int.from_bytes(header[6:8], "big")
    columns = int.from_bytes(header[8:10], "big")
    lines = ["%Header Record",
             "Format:" + escaped(header[0:3]),
             "Communication SW:%d" % header[3],
             "Data Type:" + escaped(header[4:6]),
             "Rows:%d" % rows,
             "Columns:%d" % columns,
             "Variable Name:" + escaped(header[10:18]),
             "Group Name:" + escaped(header[18:26]),
             "Variable Type:" + escaped(header[26:27]),
             "Variable Length:%d" % header[27]]
    lines += ["Option%d:" % (i + 1) + escaped(header[28 + 2 * i:30 + 2 * i]) for i in range(4)]
    lines.append("%Data Record")
    for r in records:
        row = int.from_bytes(r[0:2], "big")
        column = int.from_bytes(r[2:4], "big")
        lines.append("Value : %d %d " % (row, column) + escaped(real10_codes(r[4:14])))
    lines.append("%End")
    return lines


def text_block(header, records):
    lines = ["%Header Record",
             "Format:" + escaped(header[0:3]),
             "Communication SW:%d" % header[3],
             "Data Type:" + escaped(header[4:6]),
             "Capacity:%d" % int.from_bytes(header[6:10], "big"),
             "File Name:" + escaped(header[10:18]),
             "Group Name:" + escaped(header[18:26]),
             "Password:" + escaped(header[26:34])]
    lines += ["Option%d:" % (i + 1) + escaped(header[34 + 2 * i:36 + 2 * i]) for i in range(4)]
    lines.append("%Data Record")
    lines.append(escaped(records[0]))
    lines.append("%End")
    return lines


text_lines = []
for header, records in items:
    text_lines += value_block(header, records) if header[:3] == b"VAL" else text_block(header, records)
txt = "".join(line + "\r\n" for line in text_lines).encode("latin-1")

if __name__ == "__main__":
    with open("transfer.kes", "wb") as f:
        f.write(kes)
    with open("transfer.txt", "wb") as f:
        f.write(txt)
