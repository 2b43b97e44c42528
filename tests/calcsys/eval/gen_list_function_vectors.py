#!/usr/bin/env python3
"""Reference model of the list functions of the evaluator, and generator of
list_function_vectors.txt.

Written from the functions' rules, with exact rational arithmetic:

- Max( and Min( of one list: the largest or smallest element; a list that
  holds a complex element compares every element by its modulus; the first
  of equal elements is taken.
- Max( and Min( of two lists of one length (else Dimension ERROR 9): element
  by element, by modulus when either list holds a complex element; on equal
  keys the first list's element.
- ΔList: the differences of consecutive elements; one element is Dimension
  ERROR.
- Augment( of two lists: the second joined to the first.
- List→Mat( of one to three lists: each list a column; lists of unequal
  length are Dimension ERROR, a complex list Ma ERROR (3).
- Mat→List( of a matrix literal and a column number: the column as a list;
  a column beyond the matrix is Dimension ERROR.

Every line is the token text in hexadecimal, a tab, and the result as the
replay test shows it: a number with twelve significant digits (a complex one
as re+imi), {a,b} for a list, [rxc:a,b,...] for a matrix row by row, or E and
the error number.

Run:  python3 gen_list_function_vectors.py > list_function_vectors.txt
"""

import random
from fractions import Fraction as F

MAX_F, MIN_F = b'\x7f\x20', b'\x7f\x2d'
DLIST, AUGMENT, LIST2MAT, MAT2LIST = b'\x7f\x52', b'\x7f\x49', b'\x7f\x4a', b'\x7f\x4b'
PLUS, MINUS, NEG, IMAG = b'\x89', b'\x99', b'\x87', b'\x7f\x50'


def num_text(x):
    """A non-negative-or-negated decimal with at most one decimal place."""
    neg = x < 0
    x = abs(x)
    if x.denominator == 1:
        t = str(x.numerator).encode()
    else:
        tenths = int(x * 10)
        t = ('%d.%d' % (tenths // 10, tenths % 10)).encode()
    return (NEG if neg else b'') + t


def elem_text(e):
    re, im = e
    if im == 0:
        return num_text(re)
    t = num_text(re) if re != 0 else b''
    if im < 0:
        t += MINUS if t else NEG
    elif t:
        t += PLUS
    if abs(im) != 1:
        t += num_text(abs(im))
    return t + IMAG


def list_text(values):
    return b'{' + b','.join(elem_text(e) for e in values) + b'}'


def show_number(e):
    re, im = e
    if im != 0:
        return '%.12g%+.12gi' % (float(re), float(im))
    return '%.12g' % float(re)


def show_list(values):
    return '{' + ','.join(show_number(e) for e in values) + '}'


def holds_complex(values):
    return any(im != 0 for _, im in values)


def key(e, by_modulus):
    re, im = e
    return re * re + im * im if by_modulus else re  # squares keep the order of moduli


def beats(candidate, best, smallest, by_modulus):
    a, b = key(candidate, by_modulus), key(best, by_modulus)
    if by_modulus:
        return a < b if smallest else a > b
    return a < b if smallest else a > b


def min_max(values, smallest):
    by_modulus = holds_complex(values)
    best = values[0]
    for e in values[1:]:
        if beats(e, best, smallest, by_modulus):
            best = e
    return show_number(best)


def min_max2(a, b, smallest):
    if len(a) != len(b):
        return 'E9'
    by_modulus = holds_complex(a) or holds_complex(b)
    return show_list([y if beats(y, x, smallest, by_modulus) else x for x, y in zip(a, b)])


def delta(values):
    if len(values) < 2:
        return 'E9'
    return show_list([(b[0] - a[0], b[1] - a[1]) for a, b in zip(values, values[1:])])


def list_to_mat(lists):
    for l in lists:
        if len(l) != len(lists[0]):
            return 'E9'
    for l in lists:
        if holds_complex(l):
            return 'E3'
    rows, cols = len(lists[0]), len(lists)
    cells = [lists[c][r] for r in range(rows) for c in range(cols)]
    return '[%dx%d:' % (rows, cols) + ','.join(show_number(e) for e in cells) + ']'


def mat_to_list(matrix, column):
    if column > len(matrix[0]):
        return 'E9'
    return show_list([row[column - 1] for row in matrix])


rng = random.Random(1090)


def rand_real():
    return F(rng.randint(-30, 30), rng.choice([1, 1, 10]))


def rand_elem(complex_share):
    if rng.random() < complex_share:
        # Components from Pythagorean pairs give equal moduli now and then.
        re, im = rng.choice([(3, 4), (4, 3), (0, 5), (5, 0), (1, 1), (0, 1), (-3, 4), (2, -1)])
        return (F(re), F(im))
    return (rand_real(), F(0))


def rand_list(n, complex_share=0.0):
    return [rand_elem(complex_share) for _ in range(n)]


def emit(text, shown):
    print('%s\t%s' % (text.hex(), shown))


def main():
    print('# list functions of the evaluator: token text (hex), tab, result')
    for _ in range(40):
        share = rng.choice([0.0, 0.0, 0.5])
        a = rand_list(rng.randint(1, 6), share)
        for token, smallest in ((MAX_F, False), (MIN_F, True)):
            emit(token + list_text(a) + b')', min_max(a, smallest))
    # Ties: the first of equal elements, by value and by modulus.
    for a in ([(F(5), F(0)), (F(3), F(4)), (F(0), F(5))], [(F(2), F(0)), (F(2), F(0))],
              [(F(-5), F(0)), (F(5), F(0))], [(F(0), F(-5)), (F(5), F(0)), (F(4), F(3))]):
        emit(MAX_F + list_text(a) + b')', min_max(a, False))
        emit(MIN_F + list_text(a) + b')', min_max(a, True))
    for _ in range(40):
        n = rng.randint(1, 5)
        share = rng.choice([0.0, 0.0, 0.5])
        a = rand_list(n, share)
        b = rand_list(n if rng.random() < 0.85 else n + 1, rng.choice([0.0, share]))
        for token, smallest in ((MAX_F, False), (MIN_F, True)):
            emit(token + list_text(a) + b',' + list_text(b) + b')', min_max2(a, b, smallest))
    for _ in range(30):
        a = rand_list(rng.randint(1, 6), rng.choice([0.0, 0.0, 0.4]))
        emit(DLIST + list_text(a), delta(a))
    for _ in range(20):
        a = rand_list(rng.randint(1, 5), rng.choice([0.0, 0.3]))
        b = rand_list(rng.randint(1, 5), rng.choice([0.0, 0.3]))
        emit(AUGMENT + list_text(a) + b',' + list_text(b) + b')', show_list(a + b))
    for _ in range(30):
        cols = rng.randint(1, 3)
        n = rng.randint(1, 4)
        lists = [rand_list(n if rng.random() < 0.9 else n + 1, 0.0 if rng.random() < 0.9 else 0.5)
                 for _ in range(cols)]
        emit(LIST2MAT + b','.join(list_text(l) for l in lists) + b')', list_to_mat(lists))
    for _ in range(20):
        rows, cols = rng.randint(1, 3), rng.randint(1, 3)
        matrix = [[(F(rng.randint(-9, 9)), F(0)) for _ in range(cols)] for _ in range(rows)]
        column = rng.randint(1, cols + 1)
        literal = b'[' + b''.join(b'[' + b','.join(num_text(e[0]) for e in row) + b']' for row in matrix) + b']'
        emit(MAT2LIST + literal + b',' + str(column).encode() + b')', mat_to_list(matrix, column))


if __name__ == '__main__':
    main()
