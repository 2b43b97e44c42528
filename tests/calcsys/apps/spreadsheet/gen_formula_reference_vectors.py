#!/usr/bin/env python3
"""Reference model of the four formula rewrites of the spreadsheet: columns
inserted or deleted, rows inserted or deleted, copy (shift) and move.

A formula text is a token string: a token is one byte, or two when the
first is a lead byte (0x7F, 0xE5, 0xE6, 0xE7, 0xF7, 0xF9). A reference is an
optional "$", a letter A-Z, an optional "$", then one to three digits whose
first is 1-9; "A0", "A01" and the digits after a three-digit row are no
part of a reference. A reference that cannot be written becomes "??"
(insert/delete) or a "?" in place of its column or row (copy, move). The
result holds at most 255 bytes; a longer one fails (4 for insert/delete,
false for copy and move). A formula whose own cell shows Syntax ERROR is
copied unchanged.

Writes formula_reference_vectors.txt, one case a line:
  text-hex  rule  p1 p2 p3 p4 p5 p6  own-syntax-error  ->  result-hex | FAIL
rules: col mode c n - - - | row mode r n - - - | shift dc dr - - - - |
       move c1 r1 c2 r2 dc dr
"""
import random
import os

LEAD = {0x7F, 0xE5, 0xE6, 0xE7, 0xF7, 0xF9}
LIMIT = 255


def tokens(text):
    out, i = [], 0
    while i < len(text):
        if text[i] in LEAD and i + 1 < len(text):
            out.append(text[i:i + 2])
            i += 2
        else:
            out.append(text[i:i + 1])
            i += 1
    return out


def scan(text, i):
    """(column, row, dollars, next index) of a reference at token index i, or None."""
    j, dollars = i, 0
    if j < len(text) and text[j] == ord('$'):
        dollars |= 1
        j += 1
    if j >= len(text) or not (ord('A') <= text[j] <= ord('Z')):
        return None
    column = text[j] - 0x40
    j += 1
    if j < len(text) and text[j] == ord('$'):
        dollars |= 2
        j += 1
    if j >= len(text) or not (ord('1') <= text[j] <= ord('9')):
        return None
    row, digits = 0, 0
    while j < len(text) and digits < 3 and ord('0') <= text[j] <= ord('9'):
        row = row * 10 + text[j] - 0x30
        j += 1
        digits += 1
    return column, row, dollars, j


def walk(text, on_ref):
    """Rewrites the text; on_ref gives the bytes for one reference."""
    out = bytearray()
    i = 0
    while i < len(text):
        # references start only at token boundaries; a reference is all
        # one-byte tokens, so the byte walk below keeps the boundaries.
        ref = scan(text, i)
        if ref is not None:
            column, row, dollars, i = ref
            out += on_ref(column, row, dollars)
        else:
            n = 2 if text[i] in LEAD and i + 1 < len(text) else 1
            out += text[i:i + n]
            i += n
    return bytes(out)


def written(column, row, dollars):
    s = b''
    if dollars & 1:
        s += b'$'
    s += bytes([0x40 + column])
    if dollars & 2:
        s += b'$'
    return s + str(row).encode()


def moved(column, row, dollars):
    s = b''
    if dollars & 1:
        s += b'$'
    s += bytes([0x40 + column]) if 1 <= column <= 26 else b'?'
    if dollars & 2:
        s += b'$'
    return s + (str(row).encode() if 1 <= row <= 999 else b'?')


def adjust_columns(text, mode, c, n):
    def on_ref(column, row, dollars):
        if mode == 1:
            if c <= column <= c + n - 1:
                return b'??'
            if column >= c + n:
                column -= n
        elif column >= c:
            column += n
            if column > 26:
                return b'??'
        return written(column, row, dollars)
    return walk(text, on_ref)


def adjust_rows(text, mode, r, n):
    def on_ref(column, row, dollars):
        if mode == 1:
            if r <= row <= r + n - 1:
                return b'??'
            if row >= r + n:
                row -= n
        elif row >= r:
            row += n
            if row > 999:
                return b'??'
        return written(column, row, dollars)
    return walk(text, on_ref)


def shift(text, dc, dr):
    def on_ref(column, row, dollars):
        if not dollars & 1:
            column += dc
        if not dollars & 2:
            row += dr
        return moved(column, row, dollars)
    return walk(text, on_ref)


def move(text, c1, r1, c2, r2, dc, dr):
    c1, c2 = min(c1, c2), max(c1, c2)
    r1, r2 = min(r1, r2), max(r1, r2)

    def on_ref(column, row, dollars):
        if c1 <= column <= c2 and r1 <= row <= r2:
            column += dc
            row += dr
        return moved(column, row, dollars)
    return walk(text, on_ref)


def apply(text, rule, p, own_error):
    if own_error:
        result = text
    elif rule == 'col':
        result = adjust_columns(text, *p[:3])
    elif rule == 'row':
        result = adjust_rows(text, *p[:3])
    elif rule == 'shift':
        result = shift(text, *p[:2])
    else:
        result = move(text, *p)
    return None if len(result) > LIMIT else result


def random_reference(rng):
    s = b''
    if rng.random() < 0.3:
        s += b'$'
    s += bytes([rng.randint(0x41, 0x5A)])
    if rng.random() < 0.3:
        s += b'$'
    kind = rng.random()
    if kind < 0.05:
        s += b'0'
    elif kind < 0.1:
        s += b'0' + str(rng.randint(1, 9)).encode()
    elif kind < 0.15:
        s += str(rng.randint(1000, 9999)).encode()
    elif kind < 0.5:
        s += str(rng.randint(1, 9)).encode()
    elif kind < 0.8:
        s += str(rng.randint(10, 99)).encode()
    else:
        s += str(rng.randint(100, 999)).encode()
    return s


OTHER = [b'\x89', b'\x99', b'\xa9', b'\xb9', b'(', b')', b',', b'?', b'1', b'2', b'0',
         b'A', b'Z', b'$', b'\x7f\x41', b'\x7f\x31', b'\xf7\x24', b'\xe5\x31', b'\x7f\xe9', b':',
         b'\x22', b'x', b'\xc0']


def random_text(rng, pieces):
    t = b'='
    for _ in range(pieces):
        t += random_reference(rng) if rng.random() < 0.5 else rng.choice(OTHER)
    return t


def random_rule(rng):
    rule = rng.choice(['col', 'row', 'shift', 'move'])
    if rule == 'col':
        return rule, [rng.randint(0, 1), rng.randint(1, 26), rng.randint(1, 26), 0, 0, 0]
    if rule == 'row':
        return rule, [rng.randint(0, 1), rng.randint(1, 999), rng.choice([1, 2, 5, 100, 998]), 0, 0, 0]
    if rule == 'shift':
        return rule, [rng.randint(-27, 27), rng.choice([-999, -5, -1, 0, 1, 3, 998])] + [0, 0, 0, 0]
    return rule, [rng.randint(1, 26), rng.randint(1, 999), rng.randint(1, 26), rng.randint(1, 999),
                  rng.randint(-5, 5), rng.randint(-500, 500)]


def fixed_cases():
    """The documented examples, as (text, rule, params, own error)."""
    return [
        (b'=A2\x89A3\x89$A$9', 'row', [0, 3, 1, 0, 0, 0], 0),
        (b'=A1\x89A2\x89A4', 'row', [1, 2, 2, 0, 0, 0], 0),
        (b'=Y1', 'col', [0, 25, 2, 0, 0, 0], 0),
        (b'=A1\x89$B$2\x89C$3', 'shift', [1, 2, 0, 0, 0, 0], 0),
        (b'=A1', 'shift', [0, -1, 0, 0, 0, 0], 0),
        (b'=A1\x89D1', 'move', [1, 1, 2, 2, 2, 4], 0),
        (b'=A\xa92', 'col', [0, 1, 3, 0, 0, 0], 0),
        (b'=A\xa92', 'row', [0, 1, 3, 0, 0, 0], 0),
        (b'=A\xa92', 'shift', [3, 3, 0, 0, 0, 0], 0),
        (b'=A\xa92', 'move', [1, 1, 26, 999, 1, 1], 0),
        (b'=A1\x89B2', 'row', [0, 1, 5, 0, 0, 0], 1),
        (b'=A0\x89A01\x89A1234', 'row', [0, 1, 1, 0, 0, 0], 0),
        (b'=A0\x89A01\x89A1234', 'shift', [1, 1, 0, 0, 0, 0], 0),
        (b'=$A1\x89A$1', 'col', [1, 1, 1, 0, 0, 0], 0),
        (b'=$A1\x89A$1', 'shift', [-1, -1, 0, 0, 0, 0], 0),
        (b'=\x7fA1\x89A1', 'col', [0, 1, 1, 0, 0, 0], 0),
        (b'=A9\x89A99', 'row', [0, 1, 1, 0, 0, 0], 0),
        (b'=A999', 'row', [0, 1, 1, 0, 0, 0], 0),
        (b'=A1' + b'\x89A9' * 63, 'row', [0, 1, 1, 0, 0, 0], 0),   # 255 bytes after growth? see length
        (b'=A1' + b'\x89A9' * 84, 'row', [0, 5, 1, 0, 0, 0], 0),   # 255 bytes, unchanged
        (b'=A1' + b'\x89A9' * 84, 'row', [0, 9, 1, 0, 0, 0], 0),   # grows past 255
        (b'=A1' + b'\x89A9' * 84, 'shift', [0, 1, 0, 0, 0, 0], 0),
        (b'=A1' + b'\x89A9' * 84, 'shift', [1, 0, 0, 0, 0, 0], 0),
    ]


def main():
    rng = random.Random(20261216)
    cases = fixed_cases()
    for _ in range(600):
        rule, p = random_rule(rng)
        cases.append((random_text(rng, rng.randint(1, 12)), rule, p, 1 if rng.random() < 0.03 else 0))
    for _ in range(60):  # long texts near the limit
        rule, p = random_rule(rng)
        cases.append((random_text(rng, rng.randint(60, 90))[:rng.randint(200, 255)], rule, p, 0))
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, 'formula_reference_vectors.txt'), 'w') as f:
        f.write('# generated by gen_formula_reference_vectors.py: text rule p1..p6 own-error -> result\n')
        for text, rule, p, own in cases:
            if len(text) > LIMIT:
                text = text[:LIMIT]
            # never end on a lead byte: the text is a whole token string
            while text and text[-1] in LEAD and (len(text) < 2 or text[-2] not in LEAD):
                text = text[:-1]
            result = apply(text, rule, p, own)
            f.write('%s %s %s %d %s\n' % (text.hex(), rule, ' '.join(str(x) for x in p), own,
                                        'FAIL' if result is None else (result.hex() or '-')))


if __name__ == '__main__':
    main()
