#!/usr/bin/env python3
"""Reference model of notebook packs, written apart from the C++ code from the
pack tables alone: from a list of folders with their items and the setup and
letter variables it builds the work-variable image, the storage pack file
(32-byte complemented file header of kind 'I', then the pack most significant
byte first, item data converted by its layout) and the "EDIT_PAC" item of
modes 0 and 0x800 (the pack in the PC's order). Writes notebook_vectors.txt,
which NotebookPackVectorTest replays against NotebookSave."""

import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_workvar_vectors as workvar  # noqa: E402

CELL = 12
NOTEBOOK_STRIP, EDIT_PAC_STATE, STORAGE = 0x1000, 0x0800, 0x4000


def pad8(name):
    return name.encode("latin-1").ljust(8, b"\0")


# ---- byte order of item data ----

def array_to_calc(data, matrix):
    d = bytearray(data)
    count = struct.unpack_from("<H", d, 8)[0]
    if matrix:
        count *= struct.unpack_from("<H", d, 10)[0]
        d[10:12] = d[10:12][::-1]
    d[8:10] = d[8:10][::-1]
    d[12:16] = d[12:16][::-1]
    cells = count
    if any(d[16 + CELL * i] & 0x80 for i in range(count)):
        cells *= 2
    for i in range(cells):
        at = 16 + CELL * i
        d[at:at + CELL] = workvar.cell_swap(d[at:at + CELL])
    return bytes(d)


def item_to_calc(folder, type_byte, data):
    # Only "main" items of the list (0x8A) and matrix (0x8C) types carry
    # binary fields among the items these vectors hold.
    if folder == "main" and type_byte == 0x8A:
        return array_to_calc(data, False)
    if folder == "main" and type_byte == 0x8C:
        return array_to_calc(data, True)
    return data


# ---- work-variable image: the image model of gen_workvar_vectors.py ----

def work_image(mask, setup, letters):
    variables = {name: bytes(size) for name, size, kind, _ in workvar.ROWS if kind not in (8, 9)}
    variables["alpha"] = b"".join(letters.get(k, b"").ljust(24, b"\0") for k in range(29))
    variables["setup"] = bytes(setup.get(i, 0) for i in range(100))
    return b"".join(block.ljust(length, b"\0") for block, length in workvar.image(variables, mask))


# ---- packs ----

NAMED = ["system", "library", "@REV3", "@REV1", "@MIRT"]


def packed(mode, dirs):
    def allowed(name):
        if name == "@REV1":
            return mode not in (NOTEBOOK_STRIP, EDIT_PAC_STATE)
        if name == "@MIRT":
            return mode == STORAGE
        return name not in ("@REV2", "@APLWORK") and not name.startswith("@LOCAL")
    named = [d for n in NAMED for d in dirs if d["name"] == n]
    numbered = sorted((d for d in dirs if d["name"] not in NAMED), key=lambda d: -d["number"])
    return [d for d in named + numbered if d["items"] and allowed(d["name"])]


def region(d, big):
    items = sorted(d["items"], key=lambda it: pad8(it["name"]))
    fmt = ">II" if big else "<II"
    table = b""
    data = b""
    offset = 20 * len(items)
    for it in items:
        body = item_to_calc(d["name"], it["type"], it["data"]) if big else it["data"]
        table += pad8(it["name"]) + struct.pack(fmt, offset, len(body))
        table += bytes([it["type"], it["flags"], 0, d["number"]])
        data += body
        offset += len(body)
    return table + data


def pack(mode, dirs, image, big, extra):
    parts = b""
    chosen = packed(mode, dirs)
    for d in chosen:
        r = region(d, big)
        parts += pad8(d["name"]) + bytes([d["flags"], d["number"]])
        parts += struct.pack(">HI" if big else "<HI", len(d["items"]), len(r)) + r
    total = extra + 16 + len(image) + len(parts)
    head = struct.pack(">IIHH" if big else "<IIHH", total, len(image), len(chosen), 0x0100) + b"Pack"
    return head + image + parts


def file_header(total):
    lo = total & 0xFF
    h = b"Tarnvext" + b"I" + bytes([0, 0x10, 0, 0x10, 0, (lo + 0x41) & 0xFF, 1])
    h += struct.pack(">I", total) + bytes([(lo - 0x48) & 0xFF]) + b"\xff" * 9 + struct.pack(">H", 0)
    return bytes(b ^ 0xFF for b in h)


def storage_file(vector):
    image = work_image(STORAGE, vector["setup"], vector["letters"])
    body = pack(STORAGE, vector["dirs"], image, True, 32)
    return file_header(32 + len(body)) + body


def edit_pac(mode, vector):
    image = work_image(mode, vector["setup"], vector["letters"])
    return pack(mode, vector["dirs"], image, False, 0)


# ---- the vectors ----

def cell(digits, exponent=0x100):
    # A real cell: exponent word then packed digits; its kind bits stay 0.
    return struct.pack(">H", exponent) + bytes.fromhex(digits.ljust(20, "0"))


def list_item(values):
    return bytes(8) + struct.pack("<HHI", len(values), 0, 0) + b"".join(values)


def matrix_item(rows, columns, values):
    return bytes(8) + struct.pack("<HHI", rows, columns, 0) + b"".join(values)


def program_item(text):
    body = bytes(10) + text + b"\0"
    return body + bytes(-len(body) % 4)


def folder(name, number, items, flags=0):
    return {"name": name, "number": number, "flags": flags, "items": items}


def item(name, type_byte, data, flags=0):
    return {"name": name, "type": type_byte, "flags": flags, "data": data}


VECTORS = [
    {"name": "program-in-main", "setup": {}, "letters": {},
     "dirs": [folder("main", 2, [item("PROG", 0xC7, program_item(b"1+2\x0c"))])]},
    {"name": "list-and-matrix", "setup": {19: 1, 43: 5, 87: 1},
     "letters": {0: cell("12"), 28: cell("3") + cell("4")},
     "dirs": [folder("main", 2, [
         item("1LIST1", 0x8A, list_item([cell("1"), cell("25"), cell("3", 0x0FF)])),
         item("MAT_A", 0x8C, matrix_item(2, 2, [cell("1"), cell("2"), cell("3"), cell("4")]))])]},
    {"name": "two-folders", "setup": {23: 2}, "letters": {25: cell("7")},
     "dirs": [folder("main", 2, [item("B", 0xC7, program_item(b"X")), item("A", 0xC7, program_item(b"YY"))]),
              folder("FOLDA", 17, [item("NOTE", 0xC7, program_item(b"ABCDEFG"))]),
              folder("@REV1", 143, [item("SAVED", 0xD4, bytes(range(8)))])]},
]


def main():
    out = ["# Notebook pack reference vectors (gen_notebook_vectors.py); do not edit."]
    for v in VECTORS:
        out.append("vector " + v["name"])
        for i, b in sorted(v["setup"].items()):
            out.append("setup %d %d" % (i, b))
        for k, value in sorted(v["letters"].items()):
            out.append("letter %d %s" % (k, value.ljust(24, b"\0").hex()))
        for d in v["dirs"]:
            out.append("dir %s %d" % (d["name"], d["number"]))
            for it in d["items"]:
                out.append("item %s %s %02x %s" % (d["name"], it["name"], it["type"], it["data"].hex()))
        out.append("storage " + storage_file(v).hex())
        for mode in (0, EDIT_PAC_STATE):
            out.append("editpac %d %s" % (mode, edit_pac(mode, v).hex()))
        out.append("end")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "notebook_vectors.txt")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
