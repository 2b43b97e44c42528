#!/usr/bin/env python3
"""Reference model of the value and token conversions between calculator generations 4, 5 and 7;
writes value_token_vectors.txt.

A small model written from the rules of the conversions, independent of the C++ code. Values are
modelled as nibble sequences, token texts as lists of tokens.

Rules the model follows:
- Generation-4 value record of L bytes: digits in the low nibble of byte 0 and bytes 1 to L-3,
  sign byte at L-2 (bits 0x70 = negative, low nibble = exponent hundreds, 0xA = fraction),
  exponent tens/units at L-1; a fraction's nibble count (after the first nibble) at L-1 in two
  decimal digits, its separator nibble 0xB. A real of 8 bytes has a layout of its own: digit 1
  in the high nibble of byte 0, the sign code (5, 6 negative; 0, 5 negative exponent) in its low
  nibble, twelve digits in bytes 1-6, the exponent's magnitude in decimal digits in byte 7.
- Generation-5 cell of 9 bytes: byte 0 = sign code (0x00, 0x10, 0x50, 0x60) + exponent hundreds
  and tens, byte 1 = exponent units and the first digit, bytes 2-8 the further digits. Fraction:
  byte 0 0x1A or 0x6A, byte 1 = count and first nibble, separator 0xA.
- 4 to 5: L <= 3 gives the error cell F0 00..; a fraction counting more nibbles than 10 (or than
  the record's digit bytes hold) and the value whose digit bytes are all zero give the zero cell.
- 5 to 4: cells of another sign code, and fractions counting 15 nibbles (they would run past the
  cell), give ten zero bytes with byte 8 = 1.
- Token texts: two-byte tokens are led by 0x7F, 0xF7, 0xF9; a lead byte as the last byte is a
  one-byte token. 4 to 5 expands 0x14-0x19, F7 B2-BD and 7F 6A-6F into a two-byte token and a
  digit '1'-'6', puts P zero bytes first and sets the last byte to 0; 5 to 4 folds F9 1B/1C/1D with
  a following digit '1'-'6' back, drops them without the digit, copies the rest (7F 51 d stays),
  and sets the last byte written to 0xFF (an empty result is the single byte 0xFF).
- F9 removal drops every F9 token and ends the text with 0xFF (appended when the kept bytes do not
  end with it); a text without one stays as it is. A5/A6 swap exchanges 7F A5 and 7F A6.
- Code tables into and out of generation 7 scan byte by byte up to the next-to-last byte; a row
  match replaces two bytes and the scan goes on after them, otherwise the scan moves by one byte.

Lines of the output (hex without spaces, "-" for nothing):
    v45 L VALUE -> CELL
    v54 CELL -> VALUE
    t45 P TEXT -> RESULT
    t54 P DATA -> RESULT
    f9 TEXT -> RESULT
    swap TEXT -> RESULT
    to7 TEXT -> RESULT
    from7 TEXT -> RESULT
    pad FILL FIELD -> LENGTH
    color N -> CODE
    select N -> CODE

Run:  python3 gen_value_token_vectors.py > value_token_vectors.txt
"""

import random

LEADS = (0x7F, 0xF7, 0xF9)


def hx(data):
    return bytes(data).hex().upper() if len(data) else "-"


# ---- values ----

def nibbles_of(data):
    out = []
    for b in data:
        out += [b >> 4, b & 0xF]
    return out


def bytes_of(nibs):
    if len(nibs) % 2:
        nibs = nibs + [0]
    return [(nibs[i] << 4) | nibs[i + 1] for i in range(0, len(nibs), 2)]


def value4_to_5(value):
    L = len(value)
    cell = [0] * 9
    if L <= 3:
        cell[0] = 0xF0
        return cell
    sign, last = value[L - 2], value[L - 1]
    digit_bytes = value[:L - 2]
    # The nibbles after the first one live in bytes 1 to L-3 (at most 7 of them are moved).
    further = nibbles_of(digit_bytes[1:])
    if sign & 0xF == 0xA:
        n = from_bcd(last)
        if n > 10 or n > len(further):
            return cell
        moved = [0xA if x == 0xB else x for x in further[:n]]
        head = 0x6A if sign & 0x70 else 0x1A
        return bytes_of([head >> 4, head & 0xF, n, digit_bytes[0] & 0xF] + moved) + [0] * (9 - (2 + (n + 1) // 2))
    if L == 8:
        return real8_to_5(value)
    if all(b == 0 for b in digit_bytes):
        return cell
    negative = bool(sign & 0x70)
    hundreds_set = (sign & 0xF) != 0
    code = {(False, False): 0x0, (False, True): 0x1, (True, False): 0x5, (True, True): 0x6}[(negative, hundreds_set)]
    tens, units = last >> 4, last & 0xF
    nibs = [code, tens, units, digit_bytes[0] & 0xF] + further[:14]
    out = bytes_of(nibs)
    return (out + [0] * 9)[:9]


def from_bcd(b):
    return 10 * (b >> 4) + (b & 0xF)


def real8_to_5(value):
    """The 8-byte real: digit 1 and the sign code in byte 0, twelve digits in bytes 1-6, the
    exponent's magnitude in BCD in byte 7 (0 none; sign codes 0 and 5 make it negative)."""
    nibs = nibbles_of(value)
    digits = [nibs[0]] + nibs[2:14]
    if not any(digits):
        return [0] * 9
    code = nibs[1]
    magnitude = from_bcd(value[7])
    exponent = 0 if magnitude == 0 else (magnitude - 100 if code in (0, 5) else magnitude)
    field = 100 + exponent
    negative = code in (5, 6)
    head = (5 if negative else 0) + (1 if field >= 100 else 0)
    return bytes_of([head, (field // 10) % 10, field % 10] + digits + [0, 0])[:9]


def value5_to_4(cell):
    value = [0] * 10
    value[8] = 1
    code = cell[0] & 0x70
    if code not in (0x00, 0x10, 0x50, 0x60):
        return value
    nibs = nibbles_of(cell)
    if nibs[1] == 0xA:
        n = nibs[2]
        if n == 15:
            return value
        moved = [0xB if x == 0xA else x for x in nibs[4:4 + n]]
        digits = bytes_of([0, nibs[3]] + moved)
        value = (digits + [0] * 10)[:10]
        value[8] = 0x0A if code == 0x10 else 0x5A
        value[9] = ((n // 10) << 4) | (n % 10)
        return value
    sign = {0x00: 0x00, 0x10: 0x01, 0x50: 0x50, 0x60: 0x51}[code]
    digits = bytes_of([0, nibs[3]] + nibs[4:18])
    value = digits[:8] + [sign, (nibs[1] << 4) | nibs[2]]
    return value


# ---- tokens ----

def tokens(text):
    out, i = [], 0
    while i < len(text):
        if text[i] in LEADS and i + 1 < len(text):
            out.append(tuple(text[i:i + 2]))
            i += 2
        else:
            out.append((text[i],))
            i += 1
    return out


def token4_to_5(text, prefix):
    out = [0] * prefix
    for t in tokens(text):
        if len(t) == 1 and 0x14 <= t[0] <= 0x19:
            out += [0xF9, 0x1B, ord('1') + t[0] - 0x14]
        elif t[0] == 0xF7 and len(t) == 2 and 0xB2 <= t[1] <= 0xB7:
            out += [0xF9, 0x1D, ord('1') + t[1] - 0xB2]
        elif t[0] == 0xF7 and len(t) == 2 and 0xB8 <= t[1] <= 0xBD:
            out += [0xF9, 0x1C, ord('1') + t[1] - 0xB8]
        elif t[0] == 0x7F and len(t) == 2 and 0x6A <= t[1] <= 0x6F:
            out += [0x7F, 0x51, ord('1') + t[1] - 0x6A]
        else:
            out += list(t)
    if out:
        out[-1] = 0
    return out


def token5_to_4(data, prefix):
    toks = tokens(data[prefix:]) if prefix < len(data) else []
    out, k = [], 0
    while k < len(toks):
        t = toks[k]
        if len(t) == 2 and t[0] == 0xF9 and t[1] in (0x1B, 0x1C, 0x1D):
            nxt = toks[k + 1] if k + 1 < len(toks) else None
            if nxt is not None and len(nxt) == 1 and ord('1') <= nxt[0] <= ord('6'):
                d = nxt[0] - ord('1')
                out += {0x1B: [0x14 + d], 0x1C: [0xF7, 0xB8 + d], 0x1D: [0xF7, 0xB2 + d]}[t[1]]
                k += 2
            else:
                k += 1
            continue
        out += list(t)
        k += 1
    if out:
        out[-1] = 0xFF
    else:
        out = [0xFF]
    return out


def f9_remove(text):
    toks = tokens(text)
    if not any(len(t) == 2 and t[0] == 0xF9 for t in toks):
        return list(text)
    kept = [b for t in toks if not (len(t) == 2 and t[0] == 0xF9) for b in t]
    if not kept or kept[-1] != 0xFF:
        kept.append(0xFF)
    return kept


def a5a6_swap(text):
    out = []
    for t in tokens(text):
        if t == (0x7F, 0xA5):
            t = (0x7F, 0xA6)
        elif t == (0x7F, 0xA6):
            t = (0x7F, 0xA5)
        out += list(t)
    return out


TO7 = [((0x7F, 0x31), (0xF7, 0x1D)), ((0x7F, 0x32), (0xF7, 0x1C)), ((0x7F, 0x33), (0xF7, 0x1F)),
       ((0x7F, 0x37), (0xF7, 0x2C)), ((0x7F, 0x38), (0xF7, 0x2B)), ((0x7F, 0x39), (0xF7, 0x3F)),
       ((0x7F, 0xA6), (0x7F, 0xA5)), ((0x7F, 0xA5), (0x7F, 0xA6))]
FROM7 = [((0xF7, 0x1D), (0x7F, 0x31)), ((0xF7, 0x1C), (0x7F, 0x32)), ((0xF7, 0x1E), (0x7F, 0x33)),
         ((0xF7, 0x1F), (0x7F, 0x33)), ((0xF7, 0x2C), (0x7F, 0x37)), ((0xF7, 0x2B), (0x7F, 0x38)),
         ((0xF7, 0x2D), (0x7F, 0x39)), ((0xF7, 0x3F), (0x7F, 0x39)), ((0x7F, 0xA5), (0x7F, 0xA6)),
         ((0x7F, 0xA6), (0x7F, 0xA5))]


def code_convert(text, table):
    text = list(text)
    i = 0
    while i < len(text) - 1:
        key = (text[i], text[i + 1])
        first = next((dst for src, dst in table if src == key), None)  # the first matching row
        if first is None:
            i += 1
        else:
            text[i:i + 2] = list(first)
            i += 2
    return text


def padded_length(field, fill):
    n = len(field)
    while n and field[n - 1] == fill:
        n -= 1
    return n


def color_code(n):
    return "OR" if n == 3 else "GN" if n in (5, 8) else "BL"


# ---- cases ----

def random_value4(rng):
    L = rng.choice([8, 10, 10, 2, 3, 4, 8])
    v = [rng.randrange(256) for _ in range(L)]
    kind = rng.randrange(6)
    if L > 3:
        digits = [rng.randrange(10) for _ in range(1 + 2 * (L - 3))]
        v[:L - 2] = bytes_of([0] + digits)[:L - 2]
        if kind == 0:
            v[:L - 2] = [0] * (L - 2)
        if kind in (1, 2):
            n = rng.randrange(2, 13)
            nibs = [rng.randrange(10) for _ in range(1 + n)]
            if n >= 2:
                nibs[rng.randrange(1, n)] = 0xB
            body = bytes_of([0] + nibs)
            v[:L - 2] = (body + [0] * L)[:L - 2]
            v[L - 2] = rng.choice([0x0A, 0x5A, 0x8A, 0xDA])
            v[L - 1] = ((n // 10) << 4) | (n % 10) if rng.random() < 0.8 else n
        elif L == 8:
            v[0] = (rng.randrange(10) << 4) | rng.choice([0, 1, 5, 6, 0, 1, 5, 6, rng.randrange(16)])
            v[7] = (rng.randrange(10) << 4) | rng.randrange(10) if rng.random() < 0.8 else 0
            if kind == 0:
                v[0] &= 0x0F
                v[1:7] = [0] * 6
        else:
            v[L - 2] = rng.choice([0x00, 0x01, 0x50, 0x51, 0x80, 0x81, 0xD0, 0xD1, rng.randrange(256)])
            if (v[L - 2] & 0xF) == 0xA:
                v[L - 2] ^= 1
            v[L - 1] = (rng.randrange(10) << 4) | rng.randrange(10)
    return v


def random_cell5(rng):
    kind = rng.randrange(7)
    digits = [rng.randrange(10) for _ in range(15)]
    exp = rng.randrange(200)
    if kind <= 2:
        code = rng.choice([0x0, 0x1, 0x5, 0x6])
        code = (code & ~1) | (1 if exp >= 100 else 0) if code in (0x0, 0x1) else (0x5 if exp < 100 else 0x6)
        return bytes_of([code + (rng.randrange(2) << 3), (exp // 10) % 10, exp % 10] + digits)[:9]
    if kind == 3:
        n = rng.choice(range(2, 16))
        nibs = [rng.randrange(10) for _ in range(1 + n)]
        nibs[rng.randrange(1, n)] = 0xA
        return (bytes_of([rng.choice([0x1, 0x6, 0x0, 0x5]), 0xA, n] + nibs) + [0] * 9)[:9]
    if kind == 4:
        return [0xF0, rng.randrange(256)] + [0] * 7
    if kind == 5:
        return [rng.choice([0x20, 0x30, 0xA0, 0xB0]), 0] + [rng.randrange(256) for _ in range(7)]
    return [rng.randrange(256) for _ in range(9)]


INTERESTING = [0x14, 0x16, 0x19, 0x13, 0x1A, 0x7F, 0xF7, 0xF9, 0x1B, 0x1C, 0x1D, 0x31, 0x32, 0x33,
               0x36, 0x37, 0x38, 0x39, 0x3F, 0x6A, 0x6C, 0x6F, 0x51, 0xA5, 0xA6, 0xB2, 0xB7, 0xB8,
               0xBD, 0x1E, 0x1F, 0x2B, 0x2C, 0x2D, 0xE5, 0x00, 0xFF, 0x41]


def random_text(rng, end=None):
    n = rng.randrange(0, 14)
    text = [rng.choice(INTERESTING) if rng.random() < 0.85 else rng.randrange(256) for _ in range(n)]
    if end is not None and rng.random() < 0.8:
        text.append(end)
    return text


def main():
    rng = random.Random(145)
    lines = ["# Generated by gen_value_token_vectors.py: value and token conversion reference vectors."]

    values4 = [
        [0x03, 0x45, 0, 0, 0, 0, 0, 0, 0x01, 0x02],   # 345
        [0x03, 0x45, 0, 0, 0, 0, 0, 0, 0x51, 0x02],   # -345
        [0] * 10, [0] * 8, [0] * 8 + [0x51, 0x99],
        [0x01], [0x01, 0x02, 0x03], [0x01, 0x02, 0x03, 0x04],
        [0x01, 0xB2, 0, 0, 0, 0, 0, 0, 0x0A, 0x03],    # 1/2
        [0x03, 0xB4, 0, 0, 0, 0, 0, 0, 0x5A, 0x02],    # -3/4, even count
        [0x01, 0x23, 0x4B, 0x56, 0x78, 0x90, 0, 0, 0x0A, 10],
        [0x01, 0x23, 0x4B, 0x56, 0x78, 0x90, 0, 0, 0x0A, 11],
        [0x01, 0x23, 0x4B, 0x56, 0x78, 0x90, 0x0A, 10],  # 8-byte fraction
        [0x01, 0x23, 0x4B, 0x56, 0x78, 0x90, 0x0A, 9],
        [0x01, 0x2B, 0x0A, 3],                          # too short for 3 nibbles
        [0x09, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x81, 0x99],
        [0x51, 0, 0, 0, 0, 0, 0, 0],                      # 8 bytes: 5
        [0x21, 0x50, 0, 0, 0, 0, 0, 0x97],                # 2.5E97
        [0x20, 0x50, 0, 0, 0, 0, 0, 0x97],                # 2.5E-3
        [0x96, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x01], # -9.999999999999E1
        [0x15, 0, 0, 0, 0, 0, 0, 0x01],                   # -1E-99
        [0x06, 0, 0, 0, 0, 0, 0, 0x12],                   # zero with a sign code
        [0x01, 0x23, 0x4B, 0x56, 0x78, 0x90, 0, 0, 0x0A, 0x10],  # ten nibbles counted in decimal
        [0x01, 0x23, 0x4B, 0x56, 0x78, 0x90, 0x12, 0, 0x0A, 0x11],
    ]
    for v in values4 + [random_value4(rng) for _ in range(400)]:
        lines.append("v45 %d %s -> %s" % (len(v), hx(v), hx(value4_to_5(v))))

    cells5 = [
        [0x10, 0x23, 0x45] + [0] * 6, [0x60, 0x23, 0x45] + [0] * 6, [0] * 9,
        [0x20, 0, 3, 0, 0, 0, 0, 0, 0], [0x30, 0, 2, 0, 3, 0, 0, 0, 0], [0xF0, 0x28] + [0] * 7,
        [0x1A, 0x31, 0xA2] + [0] * 6, [0x6A, 0x23, 0xA4] + [0] * 6,
        [0x1A, 0xE1, 0x23, 0x45, 0x67, 0x8A, 0x12, 0x34, 0x56],
        [0x1A, 0xF1, 0x23, 0x45, 0x67, 0x8A, 0x12, 0x34, 0x56],
        [0x1A, 0xD1, 0x23, 0x45, 0x67, 0x8A, 0x12, 0x34, 0x56],
        [0x0A, 0x31, 0xA2] + [0] * 6, [0x5A, 0x31, 0xA2] + [0] * 6,
        [0x91, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0x45, 0x67],
        [0x19, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99],
    ]
    for c in cells5 + [random_cell5(rng) for _ in range(400)]:
        lines.append("v54 %s -> %s" % (hx(c), hx(value5_to_4(c))))

    texts4 = [
        [0x16, 0xFF], [0x14, 0x15, 0x17, 0x18, 0x19, 0xFF], [0x7F, 0x6C, 0xFF],
        [0xF7, 0xB2, 0xF7, 0xB7, 0xF7, 0xB8, 0xF7, 0xBD, 0xFF], [0x7F, 0x6A, 0x7F, 0x6F, 0x41, 0xFF],
        [0x7F, 0x16, 0xFF], [0x41, 0x7F], [0x41, 0xF7], [0x16], [], [0xFF], [0xF9, 0x16, 0x16, 0xFF],
    ]
    cases = [(t, p) for t in texts4 for p in (0, 10)]
    cases += [(random_text(rng, 0xFF), rng.choice([0, 0, 4, 10])) for _ in range(300)]
    for t, p in cases:
        lines.append("t45 %d %s -> %s" % (p, hx(t), hx(token4_to_5(t, p))))

    texts5 = [
        [0xF9, 0x1B, 0x33, 0x00], [0xF9, 0x1C, 0x31, 0xF9, 0x1D, 0x36, 0x00], [0x7F, 0x51, 0x33, 0x00],
        [0xF9, 0x1B, 0x37, 0x00], [0xF9, 0x1B, 0x30, 0x00], [0xF9, 0x1B], [0xF9, 0x1D, 0x00],
        [0x41, 0xF9], [0x41, 0x7F], [], [0x00], [0xF9, 0x1E, 0x33, 0x00], [0x7F, 0xF9, 0x1B, 0x33, 0x00],
    ]
    cases = [(t, 0) for t in texts5] + [([0] * 10 + t, 10) for t in texts5] + [([1, 2, 3], 5)]
    for _ in range(300):
        t = random_text(rng, 0x00)
        for k in range(len(t)):
            if rng.random() < 0.2:
                t[k:k] = [0xF9, rng.choice([0x1B, 0x1C, 0x1D]), rng.choice(b"0123456789")]
        p = rng.choice([0, 0, 4, 10])
        cases.append(([rng.randrange(256) for _ in range(p)] + t, p))
    for t, p in cases:
        lines.append("t54 %d %s -> %s" % (p, hx(t), hx(token5_to_4(t, p))))

    texts = [
        [0x41, 0xF9, 0x1B, 0x42, 0xFF], [0x41, 0xFF], [0x7F, 0xF9, 0x41, 0xFF], [0xF7, 0xF9, 0xFF],
        [0x41, 0xF9], [0xF9, 0xFF], [0xF9, 0x05], [0x41, 0xF9, 0x05], [],
    ]
    for t in texts + [random_text(rng, 0xFF) for _ in range(200)]:
        lines.append("f9 %s -> %s" % (hx(t), hx(f9_remove(t))))

    texts = [
        [0x7F, 0xA5, 0x7F, 0xA6, 0x00], [0xF7, 0x7F, 0xA5, 0x00], [0xF9, 0x7F, 0xA6], [0x7F, 0x7F, 0xA5],
        [0x41, 0x7F], [0xA5, 0xA6],
    ]
    for t in texts + [random_text(rng, 0x00) for _ in range(200)]:
        lines.append("swap %s -> %s" % (hx(t), hx(a5a6_swap(t))))

    to7_rows = [[0x7F, src[1], 0xFF] for src, _ in TO7] + [[0x7F, 0x34, 0xFF], [0x41, 0x7F, 0x31],
                                                          [0x7F, 0x31], [0x7F, 0x7F, 0x31, 0xFF],
                                                          [0xF7, 0x7F, 0x31, 0xFF]]
    for t in to7_rows + [random_text(rng, 0xFF) for _ in range(200)]:
        lines.append("to7 %s -> %s" % (hx(t), hx(code_convert(t, TO7))))
    from7_rows = [[src[0], src[1], 0x00] for src, _ in FROM7] + [[0xF7, 0x1D, 0x1C], [0xF7, 0x1E, 0xF7, 0x1F, 0x00],
                                                               [0xF7, 0x20, 0x00], [0x41, 0xF7, 0x1D],
                                                               [0xF7, 0xF7, 0x1D, 0x00], [0x7F, 0x31, 0x00]]
    for t in from7_rows + [random_text(rng, 0x00) for _ in range(200)]:
        lines.append("from7 %s -> %s" % (hx(t), hx(code_convert(t, FROM7))))

    fields = [([0x41, 0x42, 0xFF, 0xFF], 0xFF), ([0xFF, 0xFF], 0xFF), ([0x41, 0xFF, 0x42], 0xFF),
              ([0x41, 0x00, 0x00], 0x00), ([0x41, 0x42], 0xFF), ([], 0xFF), ([0x20, 0x41, 0x20], 0x20)]
    for f, fill in fields:
        lines.append("pad %02X %s -> %d" % (fill, hx(f), padded_length(f, fill)))
    for n in (-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 255):
        lines.append("color %d -> %s" % (n, color_code(n)))
    for n in (0, 1, 2, -1, 0x80):
        lines.append("select %d -> %s" % (n, "SL" if n else "NS"))

    print("\n".join(lines))


if __name__ == "__main__":
    main()
