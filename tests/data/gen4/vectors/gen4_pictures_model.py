#!/usr/bin/env python3
"""Reference model of generation-4 function, image and memory items in their two file forms,
written from the format description alone (it shares no code with the library). It writes:

  pictures.kes  the record file of a graph function, a recursion formula, a picture of two sheets, a
                graph memory and a backup; the backup is last, so no end record follows.
  pictures.txt  the text data file of the same items, one block per item.

Run from this folder: python3 gen4_pictures_model.py
"""

from gen4_model import PLUS, escaped, field, record


def hexlines(data):
    """Bytes as upper-case hexadecimal lines of 16 bytes."""
    return ["".join("%02X" % b for b in data[i:i + 16]) for i in range(0, len(data), 16)]


def frame(header):
    return ["%Header Record",
            "Format:" + escaped(header[0:3]),
            "Communication SW:%d" % header[3],
            "Data Type:" + escaped(header[4:6])]


# --- functions ----------------------------------------------------------------------------------

def function_item(code, name, mark, group, expression):
    data = expression + b"\xff"
    header = b"FNC" + b"\x00" + code + (len(data) + 2).to_bytes(4, "big") + field(name, 7) + mark + \
        field(group, 8)
    return field(header, 48), [data]


def function_block(header, records):
    lines = frame(header)
    lines += ["Capacity:%d" % int.from_bytes(header[6:10], "big"),
              "Function Name:" + escaped(header[10:17]),
              "Mark:" + escaped(header[17:18]),
              "Group Name:" + escaped(header[18:26])]
    lines += ["Option%d:" % (i + 1) + escaped(header[26 + 6 * i:32 + 6 * i]) for i in range(3)]
    return lines + ["%Data Record", escaped(records[0]), "%End"]


# --- images -------------------------------------------------------------------------------------

def image_item(code, height, width, name, sheets):
    header = b"IMG" + b"\x00" + code + height.to_bytes(2, "big") + width.to_bytes(2, "big") + \
        field(name, 8) + field(b"", 8) + b"TL" + b"L" + b"H" + b"F" + (1).to_bytes(2, "big") + \
        len(sheets).to_bytes(2, "big")
    records = []
    for number, bitmap in enumerate(sheets, 1):
        assert len(bitmap) == height * width // 8
        records.append(number.to_bytes(2, "big") + (1).to_bytes(2, "big") + bitmap)
    return field(header, 48), records


def image_block(header, records):
    lines = frame(header)
    lines += ["Height:%d" % int.from_bytes(header[6:8], "big"),
              "Width:%d" % int.from_bytes(header[8:10], "big"),
              "Data Name:" + escaped(header[10:18]),
              "Group Name:" + escaped(header[18:26]),
              "Start Position:" + header[26:28].decode("latin-1"),
              "Direction:" + header[28:29].decode("latin-1"),
              "Byte Direction:" + header[29:30].decode("latin-1"),
              "Bit Weight:" + header[30:31].decode("latin-1"),
              "Colors:%d" % int.from_bytes(header[31:33], "big"),
              "Sheets:%d" % int.from_bytes(header[33:35], "big")]
    lines += ["Option%d:" % (i + 1) + escaped(header[35 + 2 * i:37 + 2 * i]) for i in range(4)]
    lines.append("%Data Record")
    for r in records:
        lines += ["Sheet:%d" % int.from_bytes(r[0:2], "big"), "Color:%d" % int.from_bytes(r[2:4], "big")]
        lines += hexlines(r[4:])
    return lines + ["%End"]


# --- memories -----------------------------------------------------------------------------------

PART = 65000


def memory_item(code, name, model, data, option=b""):
    header = b"MEM" + b"\x00" + code + (len(data) + 2).to_bytes(4, "big") + field(name, 8) + field(b"", 8) + \
        field(model, 7) + option
    parts = [data[i:i + PART] for i in range(0, len(data), PART)]
    return field(header, 48), parts


def memory_block(header, parts):
    lines = frame(header)
    lines += ["Capacity:%d" % int.from_bytes(header[6:10], "big"),
              "Data Name:" + escaped(header[10:18]),
              "Group Name:" + escaped(header[18:26]),
              "Model:" + escaped(header[26:33])]
    if header[4:6] == b"BU":
        lines.append("Option:" + "".join("%02X" % b for b in header[33:47]))
    else:
        lines += ["Option%d:" % (i + 1) + escaped(header[33 + 2 * i:35 + 2 * i]) for i in range(4)]
    lines.append("%Data Record")
    for part in parts:
        lines += hexlines(part)
    return lines + ["%End"]


items = [
    function_item(b"GF", b"Y1", b"=", b"G1", b"2X" + bytes([PLUS]) + b"1"),
    function_item(b"RF", b"an", b"A", b"G1", b"3a"),
    image_item(b"PC", 8, 20, b"PICT1", [bytes(range(20)), bytes([0xA5] * 20)]),
    memory_item(b"GM", b"GMEM1", b"WQZ3370", bytes(range(100, 120))),
    memory_item(b"BU", b"BACKUP", b"WQZ3370", bytes(range(40)), option=bytes(range(14))),
]



def kes_records(header, records):
    """A memory block is one data record however many parts it is held in."""
    if header[:3] == b"MEM":
        return record(b"".join(records))
    return b"".join(record(r) for r in records)


kes = b"".join(record(h) + kes_records(h, recs) for h, recs in items)

text_lines = []
for header, records in items:
    block = {b"FNC": function_block, b"IMG": image_block, b"MEM": memory_block}[header[:3]]
    text_lines += block(header, records)
txt = "".join(line + "\r\n" for line in text_lines).encode("latin-1")

if __name__ == "__main__":
    with open("pictures.kes", "wb") as f:
        f.write(kes)
    with open("pictures.txt", "wb") as f:
        f.write(txt)
