#!/usr/bin/env python3
"""Reference model of the spreadsheet engine's recalculation, with the
nesting limit, the restarts and the work list of waiting cells.

Sheets hold numbers, strings, stored error values and formulas that add
numbers, cell references and CellSum( ranges. Every formula cell is worked
out once per recalculation, depth first through its references. A formula
evaluation that would nest deeper than the limit records the cell it could
not enter (the restart cell) and unwinds with Memory ERROR (4); the cell at
the top is tried again after the restart cell has been worked out from the
top, while the cells waiting for it keep state 1, so that coming back to one
of them is Circular ERROR (34). Acyclic sheets give the same values and
first error at every limit; the generator checks that.

Writes sheet_engine_vectors.txt:
  sheet N
  cell <name> F <formula hex> | V <integer> | S <string hex> | E <error>
  expect <limit> <first error> <name>=V:<int>|E:<code>|S:<hex> ...
(limit 0 is the normal limit; every cell of the sheet is listed.)
"""
import os
import random

NORMAL_LIMIT = 24
COLUMNS = 4
ROWS = 6
PLUS = 0x89
CELLSUM = b'\x7f\xe9'


class Err:
    def __init__(self, code):
        self.code = code

    def __eq__(self, other):
        return isinstance(other, Err) and other.code == self.code

    def __repr__(self):
        return 'E%d' % self.code


def name(cell):
    return chr(0x40 + cell[0]) + str(cell[1])


class Engine:
    def __init__(self, cells, limit):
        # cells: {(c, r): ('F', terms) | ('V', int) | ('S', bytes) | ('E', code)}
        self.formula = {k: v[1] for k, v in cells.items() if v[0] == 'F'}
        self.value = {}
        self.string = {}
        for k, v in cells.items():
            if v[0] == 'V':
                self.value[k] = v[1]
            elif v[0] == 'E':
                self.value[k] = Err(v[1])
            elif v[0] == 'S':
                self.string[k] = v[1]
        self.state = {k: 0 for k in self.formula}
        self.limit = limit
        self.depth = 0
        self.restart = False
        self.restart_cell = None
        self.unwound = []
        self.first = 0

    def note(self, code):
        if self.first == 0:
            self.first = code

    # -- a referenced cell
    def reference(self, cell):
        if cell not in self.formula:
            if cell in self.string:
                return False, Err(32)
            if cell in self.value:
                v = self.value[cell]
                return not isinstance(v, Err), v
            return False, 0
        if self.state[cell] & 1:
            self.note(34)
            return False, Err(34)
        if not self.state[cell] & 16:
            v = self.formula_text(cell, 1)
            return not isinstance(v, Err), v
        if cell in self.string:
            return False, Err(32)
        if cell in self.value:
            v = self.value[cell]
            return not isinstance(v, Err), v
        self.note(4)
        return False, Err(4)

    def range_cell(self, cell):
        if self.depth >= self.limit and cell in self.formula and self.state[cell] & 17 == 0:
            self.restart = True
            self.restart_cell = cell
            return False, Err(4)
        return self.reference(cell)

    def cell_sum(self, c1, r1, c2, r2):
        c1, c2 = min(c1, c2), max(c1, c2)
        r1, r2 = min(r1, r2), max(r1, r2)
        if (c2 - c1 + 1) * (r2 - r1 + 1) > 999:
            return False, Err(4)
        total, counted = 0, 0
        for c in range(c1, c2 + 1):
            for r in range(r1, r2 + 1):
                ok, v = self.range_cell((c, r))
                if ok:
                    total += v
                    counted += 1
                elif isinstance(v, Err):
                    return False, Err(4 if self.restart else 2)
        return True, total

    # -- one formula: terms added left to right, the first error ends it
    def evaluate(self, terms):
        total = 0
        for term in terms:
            if term[0] == 'num':
                v = term[1]
            elif term[0] == 'ref':
                ok, v = self.reference(term[1])
                if not ok:
                    if not isinstance(v, Err):
                        v = 0
                    elif v.code == 32:
                        return (True, v) if len(terms) == 1 else (False, Err(31))
                    else:
                        return False, v
            else:
                ok, v = self.cell_sum(*term[1:])
                if not ok:
                    return False, v
            total += v
        return True, total

    def formula_text(self, cell, mode):
        if self.depth >= self.limit:
            self.restart = True
            self.restart_cell = cell
            return Err(4)
        self.state[cell] = 1
        self.depth += 1
        ok, v = self.evaluate(self.formula[cell])
        self.depth -= 1
        restart = self.restart
        if not ok:
            code = v.code if isinstance(v, Err) else 2
            if code == 31:
                code = 2
            v = Err(code)
            if not restart:
                self.note(code)
        if v == Err(32):
            self.value.pop(cell, None)
            source = self.formula[cell][0][1]
            if source in self.string:
                self.string[cell] = self.string[source]
        else:
            self.string.pop(cell, None)
            self.value[cell] = v
        if restart:
            self.state[cell] = 1
            self.unwound.append(cell)
            return v
        self.state[cell] = 16
        return v

    def formula_cell(self, cell):
        waiting = [cell]
        self.unwound = []
        while waiting:
            current = waiting[-1]
            self.restart = False
            self.formula_text(current, 0)
            if not self.restart:
                waiting.pop()
                continue
            for u in self.unwound:
                if u not in waiting:
                    self.state[u] = 0
            self.unwound = []
            restart = self.restart_cell
            assert restart not in waiting
            self.state[current] = 1
            waiting.append(restart)
        self.restart = False

    def recalc(self):
        for cell in sorted(self.formula):
            if self.state[cell] == 0:
                self.formula_cell(cell)
        for k in self.state:
            self.state[k] = 0
        return self.first

    def shown(self, cell):
        if cell in self.string:
            return 'S:' + self.string[cell].hex()
        v = self.value.get(cell)
        if v is None:
            return '-'
        if isinstance(v, Err):
            return 'E:%d' % v.code
        return 'V:%d' % v


def formula_bytes(terms):
    out = b'='
    for i, t in enumerate(terms):
        if i:
            out += bytes([PLUS])
        if t[0] == 'num':
            out += str(t[1]).encode()
        elif t[0] == 'ref':
            out += name(t[1]).encode()
        else:
            out += CELLSUM + name((t[1], t[2])).encode() + b':' + name((t[3], t[4])).encode() + b')'
    return out


def random_sheet(rng):
    cells = {}
    for c in range(1, COLUMNS + 1):
        for r in range(1, ROWS + 1):
            x = rng.random()
            if x < 0.25:
                continue
            if x < 0.45:
                cells[(c, r)] = ('V', rng.randint(-20, 50))
            elif x < 0.5:
                cells[(c, r)] = ('S', b'"' + bytes([rng.randint(0x41, 0x5A)]))
            elif x < 0.53:
                cells[(c, r)] = ('E', rng.choice([3, 2]))
            else:
                cells[(c, r)] = ('F', random_terms(rng))
    return cells


def random_cell(rng, after=None):
    if after is None:
        return (rng.randint(1, COLUMNS), rng.randint(1, ROWS))
    later = [(c, r) for c in range(1, COLUMNS + 1) for r in range(1, ROWS + 1) if (c, r) > after]
    return rng.choice(later) if later else (COLUMNS, ROWS)


def dag_sheet(rng):
    """References only to cells after their own: no cycles, chains through
    references and ranges that nest several levels deep."""
    cells = {}
    for c in range(1, COLUMNS + 1):
        for r in range(1, ROWS + 1):
            x = rng.random()
            if (c, r) == (COLUMNS, ROWS) or x < 0.15:
                cells[(c, r)] = ('V', rng.randint(-9, 30))
            elif x < 0.2:
                continue
            elif x < 0.23:
                cells[(c, r)] = ('S', b'"' + bytes([rng.randint(0x41, 0x5A)]))
            else:
                terms = []
                for _ in range(rng.randint(1, 3)):
                    y = rng.random()
                    if y < 0.2:
                        terms.append(('num', rng.randint(0, 9)))
                    elif y < 0.8:
                        terms.append(('ref', random_cell(rng, (c, r))))
                    else:
                        a = random_cell(rng, (c, r))
                        b = random_cell(rng, a)
                        if a[0] != b[0]:
                            b = (a[0], max(a[1], b[1]))
                        terms.append(('sum', a[0], a[1], b[0], b[1]))
                cells[(c, r)] = ('F', terms)
    return cells


def random_terms(rng):
    if rng.random() < 0.1:
        return [('ref', random_cell(rng))]
    terms = []
    for _ in range(rng.randint(1, 3)):
        x = rng.random()
        if x < 0.25:
            terms.append(('num', rng.randint(0, 9)))
        elif x < 0.8:
            terms.append(('ref', random_cell(rng)))
        else:
            a, b = random_cell(rng), random_cell(rng)
            terms.append(('sum', a[0], a[1], b[0], b[1]))
    return terms


def chain_sheet(length, cyclic, through_sum):
    cells = {}
    for r in range(1, length + 1):
        nxt = r + 1 if r < length else (1 if cyclic else None)
        if nxt is None:
            cells[(1, r)] = ('V', 7)
        elif through_sum:
            cells[(1, r)] = ('F', [('sum', 1, nxt, 1, nxt), ('num', 1)])
        else:
            cells[(1, r)] = ('F', [('ref', (1, nxt)), ('num', 1)])
    return cells


def acyclic(cells):
    graph = {}
    for k, v in cells.items():
        if v[0] != 'F':
            continue
        deps = []
        for t in v[1]:
            if t[0] == 'ref':
                deps.append(t[1])
            elif t[0] == 'sum':
                for c in range(min(t[1], t[3]), max(t[1], t[3]) + 1):
                    for r in range(min(t[2], t[4]), max(t[2], t[4]) + 1):
                        deps.append((c, r))
        graph[k] = [d for d in deps if d in cells and cells[d][0] == 'F']
    seen, busy = set(), set()

    def visit(n):
        if n in busy:
            return False
        if n in seen:
            return True
        busy.add(n)
        ok = all(visit(d) for d in graph[n])
        busy.discard(n)
        seen.add(n)
        return ok
    return all(visit(n) for n in graph)


def main():
    rng = random.Random(1216)
    sheets = [chain_sheet(6, False, False), chain_sheet(6, True, False), chain_sheet(6, False, True),
              chain_sheet(6, True, True), chain_sheet(2, True, False)]
    sheets += [random_sheet(rng) for _ in range(100)]
    sheets += [dag_sheet(rng) for _ in range(60)]
    here = os.path.dirname(os.path.abspath(__file__))
    agreeing = 0
    with open(os.path.join(here, 'sheet_engine_vectors.txt'), 'w') as f:
        f.write('# generated by gen_sheet_engine_vectors.py\n')
        for n, cells in enumerate(sheets):
            f.write('sheet %d\n' % n)
            for k in sorted(cells):
                kind, v = cells[k]
                if kind == 'F':
                    f.write('cell %s F %s\n' % (name(k), formula_bytes(v).hex()))
                elif kind == 'S':
                    f.write('cell %s S %s\n' % (name(k), v.hex()))
                else:
                    f.write('cell %s %s %d\n' % (name(k), kind, v))
            results = {}
            for limit in (0, 1, 2, 3):
                e = Engine(cells, limit or NORMAL_LIMIT)
                first = e.recalc()
                shown = ' '.join('%s=%s' % (name(k), e.shown(k)) for k in sorted(cells))
                results[limit] = (first, shown)
                f.write('expect %d %d %s\n' % (limit, first, shown))
            if acyclic(cells):
                assert len(set(results.values())) == 1, (n, results)
                agreeing += 1
    print('sheets', len(sheets), 'acyclic', agreeing)


if __name__ == '__main__':
    main()
