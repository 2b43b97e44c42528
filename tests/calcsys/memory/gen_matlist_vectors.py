#!/usr/bin/env python3
"""Reference model of the matrix and list items of main memory.

Written from the item layouts and the element, row, column and list rules
alone: a matrix or list is kept as explicit real and imaginary cell arrays
and serialised to the item bytes. Writes matlist_vectors.txt: one case per
line, "name|op;op;...|codes|item hex" where codes are the result of each
operation and the hex is the final item (empty when it no longer exists).

Operations (numbers decimal, cells 24 hex digits):
  MC rows cols            create a matrix
  MS r c RE IM            set element (r, c)
  MIR pos k / MIC pos k   insert k rows / columns before pos
  MDR row k / MDC col k   delete k rows / columns from row / column
  LC count                create a list
  LS i RE IM              set element i (0 or past the end appends)
  LI i k RE IM            insert k copies before element i
  LD i                    delete element i
"""
import random
import struct
import sys

ZERO = bytes(12)


def is_complex(cell):
    return cell[0] & 0x80 != 0 and cell[0] != 0xF0


class Matrix:
    def __init__(self, rows, cols):
        self.rows, self.cols = rows, cols
        self.re = [ZERO] * (rows * cols)
        self.im = None

    def only_complex(self):
        hits = [i for i, c in enumerate(self.re) if is_complex(c)]
        return hits[0] if len(hits) == 1 else -1

    def set(self, r, c, re, im):
        if r < 1 or c < 1 or r > self.rows or c > self.cols:
            return 21
        idx = (r - 1) * self.cols + (c - 1)
        cx = is_complex(re)
        if cx or self.im is not None:
            extra = len(self.re) if (self.im is None and cx) else 0
            if self.im is not None and not cx and self.only_complex() == idx:
                self.im = None
                extra = 0
            if extra:
                self.im = [ZERO] * len(self.re)
        self.re[idx] = re
        if cx:
            self.im[idx] = im
        return 0

    def _grid(self, cells):
        return [cells[r * self.cols:(r + 1) * self.cols] for r in range(self.rows)]

    def _flat(self, grid):
        return [c for row in grid for c in row]

    def insert(self, pos, k, by_rows):
        lines = self.rows if by_rows else self.cols
        if pos <= 0 or pos > lines:
            pos = lines + 1
        blocks = [self.re] + ([self.im] if self.im is not None else [])
        out = []
        for cells in blocks:
            g = self._grid(cells)
            if by_rows:
                g[pos - 1:pos - 1] = [[ZERO] * self.cols for _ in range(k)]
            else:
                g = [row[:pos - 1] + [ZERO] * k + row[pos - 1:] for row in g]
            out.append(self._flat(g))
        if by_rows:
            self.rows += k
        else:
            self.cols += k
        self.re = out[0]
        self.im = out[1] if len(out) > 1 else None
        return 0

    def delete(self, first, k, by_rows):
        lines = self.rows if by_rows else self.cols
        if first > lines:
            return 25
        if first == 0:
            first = lines
        if first + k - 1 > lines or lines == 1:
            return 22
        blocks = [self.re] + ([self.im] if self.im is not None else [])
        out = []
        for cells in blocks:
            g = self._grid(cells)
            if by_rows:
                del g[first - 1:first - 1 + k]
            else:
                g = [row[:first - 1] + row[first - 1 + k:] for row in g]
            out.append(self._flat(g))
        if by_rows:
            self.rows -= k
        else:
            self.cols -= k
        self.re = out[0]
        self.im = out[1] if len(out) > 1 else None
        if self.im is not None and not any(is_complex(c) for c in self.re):
            self.im = None
        return 0

    def data(self):
        head = bytes(8) + struct.pack('<HH', self.rows, self.cols) + bytes(4)
        return head + b''.join(self.re) + (b''.join(self.im) if self.im is not None else b'')


class List:
    def __init__(self, count, re=ZERO, im=ZERO):
        self.re = [re] * count
        self.im = [im] * count if is_complex(re) else None

    def only_complex(self):
        hits = [i for i, c in enumerate(self.re) if is_complex(c)]
        return hits[0] if len(hits) == 1 else -1

    def set(self, i, re, im):
        n = len(self.re)
        append = i <= 0 or i > n
        idx = n if append else i - 1
        cx = is_complex(re)
        if self.im is None and cx:
            self.im = [ZERO] * n
            if append:
                self.re.append(re)
                self.im.append(im)
            else:
                self.re[idx] = re
                self.im[idx] = im
        elif self.im is not None:
            if append:
                self.re.append(re)
                self.im.append(im)
            elif not cx and self.only_complex() == idx:
                self.im = None
                self.re[idx] = re
            else:
                self.re[idx] = re
                if cx:
                    self.im[idx] = im
        elif append:
            self.re.append(re)
        else:
            self.re[idx] = re
        return 0

    def insert(self, i, k, re, im):
        n = len(self.re)
        if i <= 0 or i > n:
            if n + k > 999:
                return 20
            i = n + 1
        if self.im is None and is_complex(re):
            self.im = [ZERO] * n
        self.re[i - 1:i - 1] = [re] * k
        if self.im is not None:
            self.im[i - 1:i - 1] = [im] * k
        return 0

    def delete(self, i):
        n = len(self.re)
        idx = i - 1 if 1 <= i <= n else n - 1
        if self.im is not None:
            if self.only_complex() == idx:
                self.im = None
            else:
                del self.im[idx]
        del self.re[idx]
        return 0

    def data(self):
        head = bytes(8) + struct.pack('<H', len(self.re)) + bytes(6)
        return head + b''.join(self.re) + (b''.join(self.im) if self.im is not None else b'')


def real_cell(k):
    return bytes([0x10, k & 0x0F, k]) + bytes(9)


def complex_pair(k):
    return bytes([0x90, k & 0x0F, k]) + bytes(9), bytes([0x10, 0x02, k]) + bytes(9)


def pick_value(rng):
    k = rng.randrange(1, 250)
    roll = rng.random()
    if roll < 0.45:
        return complex_pair(k)
    if roll < 0.5:
        return bytes([0xF0, 4]) + bytes(10), ZERO  # an error value counts as real
    return real_cell(k), ZERO


def matrix_case(rng, ops_count):
    rows, cols = rng.randrange(1, 4), rng.randrange(1, 4)
    m = Matrix(rows, cols)
    ops, codes = [f'MC {rows} {cols}'], [0]
    for _ in range(ops_count):
        what = rng.random()
        if what < 0.55:
            r, c = rng.randrange(1, m.rows + 2), rng.randrange(1, m.cols + 2)
            re, im = pick_value(rng)
            ops.append(f'MS {r} {c} {re.hex()} {im.hex()}')
            codes.append(m.set(r, c, re, im))
        elif what < 0.75:
            by_rows = rng.random() < 0.5
            lines = m.rows if by_rows else m.cols
            pos, k = rng.randrange(0, lines + 2), rng.randrange(1, 3)
            ops.append(f'{"MIR" if by_rows else "MIC"} {pos} {k}')
            codes.append(m.insert(pos, k, by_rows))
        else:
            by_rows = rng.random() < 0.5
            lines = m.rows if by_rows else m.cols
            first, k = rng.randrange(0, lines + 2), rng.randrange(1, 3)
            ops.append(f'{"MDR" if by_rows else "MDC"} {first} {k}')
            codes.append(m.delete(first, k, by_rows))
    return ops, codes, m.data()


def list_case(rng, ops_count):
    n = rng.randrange(1, 5)
    lst = List(n)
    ops, codes = [f'LC {n}'], [0]
    for _ in range(ops_count):
        what = rng.random()
        if lst is None:
            re, im = pick_value(rng)
            k = rng.randrange(1, 3)
            ops.append(f'LI 0 {k} {re.hex()} {im.hex()}')
            lst = List(k, re, im)
            codes.append(0)
            continue
        count = len(lst.re)
        if what < 0.45:
            i = rng.randrange(0, count + 2)
            re, im = pick_value(rng)
            ops.append(f'LS {i} {re.hex()} {im.hex()}')
            codes.append(lst.set(i, re, im))
        elif what < 0.75:
            i, k = rng.randrange(0, count + 2), rng.randrange(1, 3)
            re, im = pick_value(rng)
            ops.append(f'LI {i} {k} {re.hex()} {im.hex()}')
            codes.append(lst.insert(i, k, re, im))
        else:
            i = rng.randrange(0, count + 2)
            ops.append(f'LD {i}')
            if count == 1:
                lst = None
                codes.append(0)
            else:
                codes.append(lst.delete(i))
    return ops, codes, lst.data() if lst is not None else b''


def fixed_cases():
    """The 2 x 2 complex block layouts, spelled out."""
    cases = []
    z = complex_pair(7)
    r = real_cell(3)
    seqs = {
        'mat2x2_one_complex': ['MC 2 2', f'MS 2 1 {z[0].hex()} {z[1].hex()}'],
        'mat2x2_complex_then_real': ['MC 2 2', f'MS 2 1 {z[0].hex()} {z[1].hex()}',
                                     f'MS 2 1 {r.hex()} {ZERO.hex()}'],
        'mat2x2_two_complex_one_real': ['MC 2 2', f'MS 1 1 {z[0].hex()} {z[1].hex()}',
                                        f'MS 2 2 {z[0].hex()} {z[1].hex()}',
                                        f'MS 1 1 {r.hex()} {ZERO.hex()}'],
        'mat2x2_delete_complex_row': ['MC 2 2', f'MS 2 2 {z[0].hex()} {z[1].hex()}', 'MDR 2 1'],
        'mat2x2_insert_column_keeps_block': ['MC 2 2', f'MS 1 2 {z[0].hex()} {z[1].hex()}', 'MIC 2 1'],
    }
    for name, ops in seqs.items():
        cases.append((name, ops))
    return cases


def run_fixed(ops):
    m = None
    codes = []
    for op in ops:
        f = op.split()
        if f[0] == 'MC':
            m = Matrix(int(f[1]), int(f[2]))
            codes.append(0)
        elif f[0] == 'MS':
            codes.append(m.set(int(f[1]), int(f[2]), bytes.fromhex(f[3]), bytes.fromhex(f[4])))
        elif f[0] in ('MIR', 'MIC'):
            codes.append(m.insert(int(f[1]), int(f[2]), f[0] == 'MIR'))
        else:
            codes.append(m.delete(int(f[1]), int(f[2]), f[0] == 'MDR'))
    return codes, m.data()


def main():
    rng = random.Random(20261214)
    lines = []
    for name, ops in fixed_cases():
        codes, data = run_fixed(ops)
        lines.append(f'{name}|{";".join(ops)}|{" ".join(map(str, codes))}|{data.hex()}')
    for k in range(60):
        ops, codes, data = matrix_case(rng, rng.randrange(2, 9))
        lines.append(f'mat{k}|{";".join(ops)}|{" ".join(map(str, codes))}|{data.hex()}')
    for k in range(60):
        ops, codes, data = list_case(rng, rng.randrange(2, 10))
        lines.append(f'list{k}|{";".join(ops)}|{" ".join(map(str, codes))}|{data.hex()}')
    out = sys.argv[1] if len(sys.argv) > 1 else 'matlist_vectors.txt'
    with open(out, 'w') as fh:
        fh.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
