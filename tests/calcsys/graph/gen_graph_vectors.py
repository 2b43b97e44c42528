#!/usr/bin/env python3
"""Reference model of the graph pixel layer, written from the rules alone
(standard library only). It writes graph_vectors.txt, which
GraphVectorTest.cpp replays against the C++.

Line forms:
  round <decimal> -> <n> | big <sign>
  column <quotient> <half> -> <status> <column or ->
  plot <flags> <counter> <op>; <op>; ... -> <counter> | <plane 1> | <plane 2>
where a plane is written as the list "byte:hex" of its non-zero bytes and
the ops are
  px x y mode          PlotPixel
  pt x y style         PlotStyledPoint
  ln x1 y1 x2 y2 style PlotLine
  gl x1 y1 x2 y2 style PlotGraphLine
  seg style px py ps cx cy cs   PlotGraphSegment (previous, current)
  segx style px py ps cx cy cs  PlotGraphSegmentX
"""
import random
from decimal import Decimal, getcontext

getcontext().prec = 40


def round_to_pixel(text):
    """The digit rule on the 15-digit decimal form: ('n', value) or ('big', sign)."""
    d = Decimal(text)
    if d == 0:
        return ('n', 0)
    negative = d < 0
    sign, digits, exp = abs(d).as_tuple()
    digits = list(digits)
    # decimal exponent of the leading digit
    e = len(digits) + exp - 1
    mant = (digits + [0] * 15)[:15]
    if e >= 3:
        return ('big', -1 if negative else 1)
    if e >= 0:
        whole = 0
        for k in range(e + 1):
            whole = whole * 10 + mant[k]
        nxt = mant[e + 1]
        rest = any(mant[e + 2:])
        if not negative:
            return ('n', whole + (1 if nxt >= 5 else 0))
        whole = -whole
        if nxt > 5 or (nxt == 5 and rest):
            whole -= 1
        return ('n', whole)
    if e == -1:
        first = mant[0]
        rest = any(mant[1:])
        if not negative:
            return ('n', 1 if first >= 5 else 0)
        return ('n', -1 if first > 5 or (first == 5 and rest) else 0)
    return ('n', 0)


def clean_noise(text):
    """Digits 12-15 of the fifteen: 9991-9999 round up into digit 11,
    0000-0009 are cleared."""
    d = Decimal(text)
    if d == 0:
        return text
    sign, digits, exp = abs(d).as_tuple()
    digits = (list(digits) + [0] * 15)[:15]
    e = len(d.as_tuple().digits) + d.as_tuple().exponent - 1
    last4 = int(''.join(map(str, digits[11:15])))
    head = int(''.join(map(str, digits[:11])))
    if last4 >= 9991:
        head += 1
    elif last4 > 9:
        return text
    cleaned = Decimal(head) * Decimal(10) ** (e - 10)
    return str(-cleaned if d < 0 else cleaned)


def column_status(q, half):
    """The column of a quotient, which is cleaned first."""
    kind, n = round_to_pixel(clean_noise(q))
    if kind == 'big':
        return (1024 if n > 0 else 2048), None
    col = n + 1
    last = 63 if half else 127
    if col > last:
        return 1024, col
    if col < 1:
        return 2048, col
    return 0, col


class Planes:
    def __init__(self, flags, counter):
        self.p = bytearray(2048)
        self.flags = flags
        self.counter = counter

    def pixel(self, x, y, mode, flags=None):
        f = self.flags if flags is None else flags
        if y > 63 or y < 1 or x < 1 or x > (63 if f & 0x80 else 127):
            return
        if f & 0x10:
            if not f & 0x08 and x > 11:
                return
            if f & 0x08 and x < 117:
                return
        if f & 0x80 and f & 0x40:
            x += 64
        i = y * 16 + x // 8
        bit = 0x80 >> (x % 8)
        if mode & 0x80:
            if mode & 0x20:
                self.p[i] &= ~bit & 0xFF
            if mode & 0x40:
                self.p[1024 + i] &= ~bit & 0xFF
        elif mode & 0x40:
            self.p[1024 + i] |= bit
        else:
            self.p[i] |= bit

    def styled(self, x, y, style):
        s = style & 0xFF
        c = self.counter
        px = self.pixel
        if s < 3 or s > 64:
            px(x, y, s & ~0x1F)
        elif s == 3:
            for dy in (-1, 0):
                for dx in (-1, 0):
                    px(x + dx, y + dy, 0x20)
        elif s == 4:
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    px(x + dx, y + dy, 0x20)
        elif s == 5:
            if c % 3 == 0:
                for dy in (-1, 0):
                    for dx in (-1, 0):
                        px(x + dx, y + dy, 0x20)
        elif s == 6:
            if c % 2 != 0:
                for dy in (-1, 0, 1):
                    for dx in (-1, 0, 1):
                        if dx or dy:
                            px(x + dx, y + dy, 0x20)
        elif s == 7:
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    if (x + dx + y + dy) % 2 != 0:
                        px(x + dx, y + dy, 0x20)
        elif s == 8:
            if c % 2 == 0:
                px(x, y, 0x20)
        elif s == 9:
            if y % 2 != 0:
                px(x, y, 0x20)
        elif s == 10:
            if x % 2 != 0:
                px(x, y, 0x20)
        elif s == 11:
            if c % 2 == 0:
                px(x, y, 0x40)
            px(x, y, 0)
        elif s == 64:
            if (x + y) % 2 != 0:
                px(x, y, 0x40)
        else:
            px(x, y, s & ~0x1F)
        self.counter += 1

    def line(self, x1, y1, x2, y2, style):
        if style == 1:
            return
        dx, dy = abs(x2 - x1), abs(y2 - y1)
        sx = -1 if x2 < x1 else 1
        sy = -1 if y2 < y1 else 1
        x, y = x1, y1
        if dy > dx:
            big, small = dy, dx
        else:
            big, small = dx, dy
        err = big
        for _ in range(big):
            err -= 2 * small
            if dy > dx:
                if err < 0:
                    err += 2 * big
                    x += sx
                y += sy
            else:
                if err < 0:
                    err += 2 * big
                    y += sy
                x += sx
            self.styled(x, y, style)

    def graph_line(self, x1, y1, x2, y2, style):
        self.styled(x1, y1, style)
        self.line(x1, y1, x2, y2, style)

    def segment(self, style, p, c):
        px_, py_, ps = p
        cx, cy, cs = c
        if cs == 0:
            if ps == 0:
                self.line(px_, py_, cx, cy, style)
            elif ps == 512:
                self.graph_line(cx, 63, cx, cy, style)
            elif ps == 256:
                self.graph_line(cx, 1, cx, cy, style)
            elif ps == 4096:
                self.counter = 0
                self.graph_line(cx, cy, cx, cy, style)
        elif cs == 256 and ps == 0:
            self.line(px_, py_, px_, 1, style)
        elif cs == 512 and ps == 0:
            self.line(px_, py_, px_, 63, style)

    def segment_x(self, style, p, c):
        last = 63 if self.flags & 0x80 else 127
        px_, py_, ps = p
        cx, cy, cs = c
        if cs == 0:
            if ps == 0:
                self.line(px_, py_, cx, cy, style)
            elif ps == 2048:
                self.graph_line(1, cy, cx, cy, style)
            elif ps == 1024:
                self.graph_line(last, cy, cx, cy, style)
            elif ps == 8192:
                self.counter = 0
                self.graph_line(cx, cy, cx, cy, style)
        elif cs == 1024 and ps == 0:
            self.line(px_, py_, last, py_, style)
        elif cs == 2048 and ps == 0:
            self.line(px_, py_, 1, py_, style)

    def run(self, op):
        a = op.split()
        v = [int(t) for t in a[1:]]
        if a[0] == 'px':
            self.pixel(v[0], v[1], v[2])
        elif a[0] == 'pt':
            self.styled(v[0], v[1], v[2])
        elif a[0] == 'ln':
            self.line(*v)
        elif a[0] == 'gl':
            self.graph_line(*v)
        elif a[0] == 'seg':
            self.segment(v[0], v[1:4], v[4:7])
        elif a[0] == 'segx':
            self.segment_x(v[0], v[1:4], v[4:7])

    def shown(self, plane):
        base = 1024 * plane
        return ','.join('%d:%02x' % (i, self.p[base + i]) for i in range(1024) if self.p[base + i]) or '-'


ROUND_CASES = ['0', '2.5', '-2.5', '-2.51', '2.49', '-2.49', '0.5', '-0.5', '-0.51', '-0.6', '0.49',
               '0.05', '-0.05', '999.4', '999.5', '-999.5', '-999.51', '1000', '-1000', '1E20',
               '-1E-20', '63', '62.5', '-1.5', '1.5', '12.5000000000001', '-12.5000000000001',
               '126.999999999999', '0.999999999999999', '-0.999999999999999', '5', '-5']

STYLES = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 64, 0x22, 0x42, 0xA2, 0xC2, 0xE2, 65, 200]
FLAGS = [0x00, 0x20, 0x80, 0xC0, 0x10, 0x18, 0x90]


def status_y(rng):
    return rng.choice([0, 0, 0, 256, 512, 4096])


def status_x(rng):
    return rng.choice([0, 0, 0, 1024, 2048, 8192])


def random_op(rng):
    kind = rng.choice(['px', 'pt', 'ln', 'gl', 'seg', 'segx'])
    st = rng.choice(STYLES)
    if kind == 'px':
        return 'px %d %d %d' % (rng.randint(-2, 130), rng.randint(-2, 66), rng.choice([0, 0x20, 0x40, 0x80, 0xA0, 0xC0, 0xE0]))
    if kind == 'pt':
        return 'pt %d %d %d' % (rng.randint(-1, 129), rng.randint(-1, 65), st)
    if kind in ('ln', 'gl'):
        return '%s %d %d %d %d %d' % (kind, rng.randint(-10, 140), rng.randint(-10, 75),
                                      rng.randint(-10, 140), rng.randint(-10, 75), st)
    f = status_y if kind == 'seg' else status_x
    return '%s %d %d %d %d %d %d %d' % (kind, st, rng.randint(0, 128), rng.randint(0, 64), f(rng),
                                        rng.randint(0, 128), rng.randint(0, 64), f(rng))


HAND = [
    (0, 0, ['px 0 5 0', 'px 5 0 0', 'px 5 64 0', 'px 128 5 0', 'px 127 63 0', 'px 1 1 0']),
    (0x80, 0, ['px 64 5 0', 'px 63 5 0']),
    (0xC0, 0, ['px 63 5 0', 'px 1 5 0']),
    (0x10, 0, ['px 11 5 0', 'px 12 5 0']),
    (0x18, 0, ['px 116 5 0', 'px 117 5 0']),
    (0, 0, ['ln 10 10 10 10 2']),
    (0, 0, ['gl 10 10 10 10 2']),
    (0, 0, ['ln 10 10 20 20 2']),
    (0, 0, ['ln 10 10 18 10 5']),
    (0, 0, ['ln 10 10 40 20 1', 'gl 10 10 40 20 1']),
    (0, 0, ['seg 2 10 30 0 11 0 256', 'seg 2 20 30 0 21 70 512']),
    (0, 5, ['seg 2 10 0 4096 11 30 0', 'seg 2 30 0 512 31 30 0', 'seg 2 40 0 256 41 30 0']),
    (0x20, 0, ['segx 2 30 10 0 30 11 1024', 'segx 2 30 20 0 30 21 2048', 'segx 2 0 30 2048 40 31 0',
               'segx 2 0 40 1024 40 41 0', 'segx 3 0 0 8192 50 50 0']),
    (0xA0, 0, ['segx 2 0 40 1024 40 41 0', 'segx 2 30 20 0 30 21 1024']),
] + [(0x20, 0, ['pt 20 20 %d' % s, 'pt 40 21 %d' % s, 'pt 60 22 %d' % s]) for s in STYLES]


def main():
    rng = random.Random(20261215)
    out = ['# written by gen_graph_vectors.py; do not edit']
    for t in ROUND_CASES:
        kind, n = round_to_pixel(t)
        out.append('round %s -> %s' % (t, ('%d' % n) if kind == 'n' else 'big %d' % n))
    for t in ROUND_CASES:
        for half in (0, 1):
            st, col = column_status(t, half)
            out.append('column %s %d -> %d %s' % (t, half, st, '-' if col is None else col))
    cases = list(HAND)
    for _ in range(120):
        ops = [random_op(rng) for _ in range(rng.randint(1, 4))]
        cases.append((rng.choice(FLAGS), rng.randint(0, 5), ops))
    for flags, counter, ops in cases:
        p = Planes(flags, counter)
        for op in ops:
            p.run(op)
        out.append('plot %d %d %s -> %d | %s | %s' % (flags, counter, '; '.join(ops), p.counter,
                                                     p.shown(0), p.shown(1)))
    with open(__file__.replace('gen_graph_vectors.py', 'graph_vectors.txt'), 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
