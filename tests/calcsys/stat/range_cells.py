"""The typed cells and the case loop the range generators share: 15-digit numbers as a user types
them into the statistics lists, the ends of the number range, and the writing of a seeded run of
drawn case lines.
"""

import random
from fractions import Fraction as F

TOP = F("9.99999999999999E99")
BOTTOM = F("1E-99")


def text15(v):
    """A nonzero fraction rounded to 15 digits as a typed cell, or None outside the numbers."""
    sign = "-" if v < 0 else ""
    a = abs(v)
    e = len(str(a.numerator)) - len(str(a.denominator))
    while a < F(10) ** e:
        e -= 1
    while a >= F(10) ** (e + 1):
        e += 1
    scaled = a / F(10) ** (e - 14)
    m = scaled.numerator // scaled.denominator
    if (scaled - m) * 2 >= 1:
        m += 1
    if m == 10 ** 15:
        m, e = 10 ** 14, e + 1
    if not -99 <= e <= 99:
        return None
    d = str(m)
    return "%s%s.%sE%d" % (sign, d[0], d[1:], e)


def write_cases(header, seed, cases, draw):
    """Prints the header line, then `cases` lines of draw(rng) from a generator seeded with `seed`,
    passing over the draws that give None (cases the generator does not record)."""
    rng = random.Random(seed)
    print(header)
    made = 0
    while made < cases:
        line = draw(rng)
        if line is not None:
            print(line)
            made += 1
