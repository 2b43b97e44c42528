#!/usr/bin/env python3
"""Reference model of the evaluator's binding rules, and the vectors it writes.

The model reads token bytes by precedence climbing (a different method from
the evaluator's two stacks) with exact fractions:

  level 0  power 0xA8 (left associative, like every level)
  level 1  fraction mark 0xBB: parts a/b or a/b/c, a fourth part is a Syntax ERROR
  level 2  implied multiplication before a letter (0xF8)
  level 3  prefix functions (negation 0x87 or '-' in operand position, Abs
           0x97, Int 0xA6, Intg 0xDE): they take what binds at levels 0-2
  level 4  implied multiplication before '(' or a prefix function (0xFA)
  level 6  times 0xA9, divide 0xB9
  level 7  plus 0x89, minus 0x99

Random expressions over one-digit numbers and the letters A=2, B=3, C=5 are
evaluated; each line of the output is "hex-bytes -> value p/q" or
"hex-bytes -> error n". Expressions whose value leaves the small range the
replay compares safely (huge powers, an Int of a value next to an integer)
are skipped. Standard library only.

    python3 gen_eval_vectors.py > eval_vectors.txt
"""
import random
import sys
from fractions import Fraction

PLUS, MINUS, TIMES, DIVIDE, POWER, FRACTION = 0x89, 0x99, 0xA9, 0xB9, 0xA8, 0xBB
NEGATE, ABS, INT, INTG = 0x87, 0x97, 0xA6, 0xDE
OPEN, CLOSE = ord('('), ord(')')
LETTERS = {ord('A'): Fraction(2), ord('B'): Fraction(3), ord('C'): Fraction(5)}
PREFIXES = (NEGATE, ABS, INT, INTG)
BINARY_LEVEL = {POWER: 0, FRACTION: 1, TIMES: 6, DIVIDE: 6, PLUS: 7, MINUS: 7}
IMPLIED_VALUE, IMPLIED_FUNCTION = 'F8', 'FA'
LEVEL = dict(BINARY_LEVEL, **{IMPLIED_VALUE: 2, IMPLIED_FUNCTION: 4})
INNERMOST = 14


class CalcError(Exception):
    def __init__(self, number):
        super().__init__(number)
        self.number = number


class Skip(Exception):
    """The expression leaves the range the replay compares safely."""


def is_digit(t):
    return ord('0') <= t <= ord('9')


def check_range(v):
    if abs(v) > 10 ** 12 or (v != 0 and abs(v) < Fraction(1, 10 ** 9)):
        raise Skip()
    return v


def trunc(v):
    return Fraction(int(v))


def floor(v):
    return Fraction(v.numerator // v.denominator)


def near_integer(v):
    return v.denominator != 1 and abs(v - round(v)) < Fraction(1, 10 ** 9)


def apply_prefix(t, v):
    if t == NEGATE:
        return -v
    if t == ABS:
        return abs(v)
    if near_integer(v):
        raise Skip()
    return trunc(v) if t == INT else floor(v)


def apply_binary(op, a, b):
    if op == PLUS:
        return check_range(a + b)
    if op == MINUS:
        return check_range(a - b)
    if op in (TIMES, IMPLIED_VALUE, IMPLIED_FUNCTION):
        return check_range(a * b)
    if op == DIVIDE:
        if b == 0:
            raise CalcError(3)
        return check_range(a / b)
    # power: small integer exponents only
    if b.denominator != 1 or abs(b) > 6 or (a == 0 and b <= 0):
        raise Skip()
    return check_range(a ** int(b))


def fraction_chain(parts):
    if len(parts) >= 4:
        raise CalcError(2)
    if len(parts) == 2:
        l, r = parts
        if r == 0:
            raise CalcError(3)
        return Fraction(0) if l == 0 else check_range(l / r)
    a, b, c = parts
    if c == 0:
        raise CalcError(3)
    if b == 0:
        return a
    q = b / c
    s = abs(a) + abs(q)
    return check_range(-s if (a < 0) != (q < 0) else s)


class Model:
    def __init__(self, tokens):
        self.t = tokens
        self.i = 0

    def peek(self):
        return self.t[self.i] if self.i < len(self.t) else None

    def next_operator(self):
        """The operator after an operand, implied multiplications included."""
        t = self.peek()
        if t is None or t == CLOSE:
            return None
        if t in BINARY_LEVEL:
            return t
        if t in LETTERS:
            return IMPLIED_VALUE
        if t == OPEN or t in PREFIXES:
            return IMPLIED_FUNCTION
        raise CalcError(2)

    def unary(self):
        t = self.peek()
        while t == PLUS:
            self.i += 1
            t = self.peek()
        if t is None:
            raise CalcError(2)
        if t == MINUS:
            t = NEGATE
        if t in PREFIXES:
            self.i += 1
            if self.peek() is None:
                raise CalcError(2)
            return apply_prefix(t, self.expr(2))
        self.i += 1
        if t == OPEN:
            v = self.expr(INNERMOST)
            if self.peek() == CLOSE:
                self.i += 1
            return v
        if t in LETTERS:
            return LETTERS[t]
        if is_digit(t):
            if is_digit(self.peek() or 0):
                raise Skip()
            return Fraction(t - ord('0'))
        raise CalcError(2)

    def expr(self, loosest):
        left = self.unary()
        while True:
            op = self.next_operator()
            if op is None or LEVEL[op] > loosest:
                return left
            if op == FRACTION:
                parts = [left]
                while self.peek() == FRACTION:
                    self.i += 1
                    parts.append(self.expr(0))
                left = fraction_chain(parts)
                continue
            if op in BINARY_LEVEL:
                self.i += 1
            right = self.expr(LEVEL[op] - 1)
            left = apply_binary(op, left, right)

    def run(self):
        v = self.expr(INNERMOST)
        if self.peek() is not None:
            raise CalcError(2)
        return v


def evaluate(tokens):
    try:
        return ('value', Model(list(tokens)).run())
    except CalcError as e:
        return ('error', e.number)


# ---- random well-formed texts

def gen_primary(rng, depth):
    r = rng.random()
    if depth > 0 and r < 0.2:
        inner = gen_expr(rng, depth - 1)
        return [OPEN] + inner + ([CLOSE] if rng.random() < 0.9 else [])
    if r < 0.45:
        return [rng.choice(list(LETTERS))]
    return [ord('0') + rng.randint(0, 9)]


def gen_operand(rng, depth):
    out = []
    if rng.random() < 0.25:
        out.append(rng.choice([MINUS, NEGATE, ABS, INT, INTG, PLUS]))
    out += gen_primary(rng, depth)
    # juxtaposed factors: a letter, a bracket or a prefix function
    while rng.random() < 0.25:
        kind = rng.random()
        if kind < 0.5:
            out.append(rng.choice(list(LETTERS)))
        elif kind < 0.8 and depth > 0:
            out += [OPEN] + gen_expr(rng, depth - 1) + [CLOSE]
        else:
            out += [rng.choice([ABS, INT, INTG])] + gen_primary(rng, 0)
    return out


def gen_expr(rng, depth):
    out = gen_operand(rng, depth)
    for _ in range(rng.randint(0, 4)):
        op = rng.choice([PLUS, MINUS, TIMES, DIVIDE, POWER, FRACTION, FRACTION, POWER])
        out.append(op)
        out += gen_operand(rng, depth)
    return out


HAND_WRITTEN = [
    # the edge list of the binding rules
    [ord('2'), POWER, ord('3'), POWER, ord('2')],
    [ord('2'), PLUS, ord('3'), TIMES, ord('4')],
    [MINUS, ord('2'), POWER, ord('2')],
    [ord('2'), POWER, MINUS, ord('1')],
    [ord('6'), DIVIDE, ord('2'), OPEN, ord('1'), PLUS, ord('2'), CLOSE],
    [ord('1'), FRACTION, ord('2'), FRACTION, ord('3')],
    [ord('1'), FRACTION, ord('2'), FRACTION, ord('3'), FRACTION, ord('4')],
    [ord('1'), FRACTION, ord('0')],
    [ord('0'), FRACTION, ord('5')],
    [ord('2'), FRACTION, ord('0'), FRACTION, ord('5')],
    [ord('2'), PLUS],
    [ord('1'), DIVIDE, ord('0')],
    [ord('2'), POWER, ord('3'), ord('A')],
    [ord('A'), DIVIDE, ord('2'), ord('B')],
    [ABS, ord('2'), ord('A')],
]


def main():
    rng = random.Random(20261215)
    lines = []
    seen = set()

    def add(tokens):
        key = bytes(tokens)
        if key in seen:
            return
        try:
            kind, v = evaluate(tokens)
        except Skip:
            return
        seen.add(key)
        text = key.hex()
        if kind == 'value':
            lines.append('%s -> value %d/%d' % (text, v.numerator, v.denominator))
        else:
            lines.append('%s -> error %d' % (text, v))

    for tokens in HAND_WRITTEN:
        add(tokens)
    while len(lines) < 400:
        add(gen_expr(rng, rng.randint(0, 3)))
    sys.stdout.write('# token bytes -> exact value or calculator error number (gen_eval_vectors.py)\n')
    sys.stdout.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
