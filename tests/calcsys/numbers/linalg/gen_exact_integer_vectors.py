#!/usr/bin/env python3
"""Vectors for ExactIntegerTest.cpp: the exact integers' steps against Python's integers, and
the one rounding of an exact value to 15 digits against Python's fractions.

Integers are decimal texts with a leading '-' when negative; "overflow" stands for a result of
more limbs (nine decimal digits each) than the capacity, CAPACITY below, which must equal
kCapacity in ExactInteger.h.

    add A B -> S            A + B
    sub A B -> D            A - B
    mul A B -> P            A x B
    muls A M -> P           A x M, 0 <= M < 10^9
    shift A K -> P          A x 10^K, K >= 0
    divs A D -> Q R         |A| // D with A's sign, and |A| mod D, 0 < D < 10^9
    cmp A B -> C            -1, 0 or 1 by |A| against |B|
    ratio N D P MODE -> DIGITS EXPONENT NEGATIVE INEXACT
                            N / D x 10^P to 15 digits: MODE cut or half (half away from zero);
                            DIGITS 15 digits (0 for 0), the value DIGITS x 10^(EXPONENT - 14)
    ratio N D P MODE -> none
                            where the rounding's divisor, D x 10^17, passes the capacity
    cell DIGITS EXPONENT NEGATIVE -> zero | outside | value
                            the rounded value as a value cell: 0 below 1E-99, none above
                            9.99999999999999E99, else the cell of those digits, exponent and sign

Sizes are drawn log-uniform from 1 digit to the capacity, with zero, 1, 10^9 - 1, 10^9 and the
capacity's exact ends (the largest integer held and one more); comparisons also of pairs of one
size that differ in a single limb. The ratios are drawn over the whole range and at their edges:
exact ties at the 16th digit, 99...95 carries that add a digit, values about 1E-99 and 9.99E99,
and values whose only digit past the 17th lies whole limbs below (the rounding is inexact though
every digit it looks at is 0). Fixed seed.
"""
import math
import random
import sys
from fractions import Fraction

CAPACITY = 700
BASE = 10 ** 9
LARGEST = BASE ** CAPACITY - 1
rng = random.Random(20261218)
if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(100000)


def limbs(v):
    v = abs(v)
    n = 0
    while v:
        v //= BASE
        n += 1
    return n


def fits(v):
    return limbs(v) <= CAPACITY


def text(v):
    return str(v) if fits(v) else "overflow"


def drawn(max_digits=CAPACITY * 9, signed=True):
    kind = rng.random()
    if kind < 0.04:
        v = 0
    elif kind < 0.08:
        v = rng.choice([1, BASE - 1, BASE, BASE + 1, LARGEST, BASE ** (CAPACITY - 1)])
    else:
        digits = max(1, int(round(10 ** rng.uniform(0, math.log10(max_digits)))))
        v = rng.randrange(10 ** (digits - 1), 10 ** digits)
        if rng.random() < 0.1:  # runs of nines and zeros that carry and borrow through limbs
            v = 10 ** digits - rng.choice([1, 10 ** rng.randrange(digits)])
    return -v if signed and rng.random() < 0.5 else v


def integer_lines():
    out = []
    for _ in range(14):
        a, b = drawn(), drawn()
        if rng.random() < 0.15:
            b = -a if rng.random() < 0.5 else a
        out.append(f"add {a} {b} -> {text(a + b)}")
        out.append(f"sub {a} {b} -> {text(a - b)}")
    # Comparisons: sizes over the whole range, and pairs of one size that differ in a single limb,
    # above or below, or not at all.
    for _ in range(20):
        a = drawn()
        kind = rng.random()
        if kind < 0.3:
            b = drawn()
        elif kind < 0.4 or a == 0:
            b = -a
        else:
            b = abs(a) + rng.choice([1, -1]) * rng.randint(1, BASE - 1) * BASE ** rng.randrange(max(1, limbs(a) - 1))
            if limbs(b) != limbs(a) or b < 0:
                b = a
        out.append(f"cmp {a} {b} -> {(abs(a) > abs(b)) - (abs(a) < abs(b))}")
    # Products: sizes whose sum lies about the capacity, and smaller ones.
    for _ in range(20):
        da = rng.randint(1, CAPACITY * 9)
        a = drawn(da)
        b = drawn(max(1, CAPACITY * 9 - limbs(a) * 9 + rng.randint(-30, 30))) if rng.random() < 0.25 else drawn(600)
        out.append(f"mul {a} {b} -> {text(a * b)}")
    out.append(f"mul {LARGEST} 1 -> {LARGEST}")
    out.append(f"mul {LARGEST} -1 -> {-LARGEST}")
    out.append(f"mul {10 ** (CAPACITY * 9 - 1)} 10 -> overflow")
    out.append(f"mul {BASE ** 350} {BASE ** 349} -> {BASE ** 699}")
    out.append(f"mul {BASE ** 350 - 1} {BASE ** 350 - 1} -> {text((BASE ** 350 - 1) ** 2)}")
    out.append(f"mul {BASE ** 350} {BASE ** 350} -> overflow")
    for _ in range(18):
        a, m = drawn(), rng.choice([0, 1, 10, BASE - 1, rng.randrange(BASE)])
        out.append(f"muls {a} {m} -> {text(a * m)}")
    out.append(f"muls {LARGEST} 2 -> overflow")
    for _ in range(18):
        a, k = drawn(), rng.choice([0, 1, 8, 9, 10, 17, rng.randrange(CAPACITY * 9 + 20)])
        out.append(f"shift {a} {k} -> {text(a * 10 ** k)}")
    out.append(f"shift {LARGEST // 10} 1 -> {text(LARGEST // 10 * 10)}")
    out.append(f"shift {LARGEST} 1 -> overflow")
    out.append(f"shift 1 {CAPACITY * 9} -> overflow")
    out.append(f"add {LARGEST} 1 -> overflow")
    out.append(f"add {-LARGEST} -1 -> overflow")
    out.append(f"sub {LARGEST} -1 -> overflow")
    out.append(f"add {LARGEST} {-LARGEST} -> 0")
    for _ in range(24):
        a, d = drawn(), rng.choice([1, 2, 10, BASE - 1, rng.randrange(1, BASE)])
        q = abs(a) // d
        out.append(f"divs {a} {d} -> {-q if a < 0 else q} {abs(a) % d}")
    return out


def rounded(value, mode):
    """The 15 digits, exponent (of the first digit), sign and inexactness of a Fraction."""
    if value == 0:
        return 0, 0, 0, 0
    negative = int(value < 0)
    size = abs(value)
    e = len(str(size.numerator)) - len(str(size.denominator))
    while Fraction(10) ** e > size:
        e -= 1
    while Fraction(10) ** (e + 1) <= size:
        e += 1
    scaled = size / Fraction(10) ** (e - 14)
    kept = scaled.numerator // scaled.denominator
    rest = scaled - kept
    if mode == "half" and rest >= Fraction(1, 2):
        kept += 1
        if kept == 10 ** 15:
            kept //= 10
            e += 1
    return kept, e, negative, int(rest != 0)


def ratio_line(n, d, p, mode):
    if d == 0 or len(str(abs(d))) + 17 > CAPACITY * 9:
        return f"ratio {n} {d} {p} {mode} -> none"
    value = Fraction(n, d) * Fraction(10) ** p
    digits, e, negative, inexact = rounded(value, mode)
    return f"ratio {n} {d} {p} {mode} -> {digits} {e} {negative} {inexact}"


def ratio_lines():
    out = []
    for _ in range(20):
        n = drawn(2000)
        d = drawn(2000, signed=True) or 1
        p = rng.randint(-300, 300)
        out.append(ratio_line(n, d, p, rng.choice(["cut", "half"])))
    for _ in range(14):  # integers (a denominator of 1), as the exact sums round them
        out.append(ratio_line(drawn(3000), 1, rng.randint(-300, 300), rng.choice(["cut", "half"])))
    for _ in range(30):  # exact ties and carries: N = (15 digits + a 16th of 5 or 4..6) x D
        d = drawn(300, signed=False) or 1
        head = rng.choice([10 ** 15 - 1, rng.randrange(10 ** 14, 10 ** 15)])
        tail = rng.choice([5, 50, 500, 4, 49, 499, 6, 51, 501, 9, 99])
        scale = 10 ** (len(str(tail)))
        n = (head * scale + tail) * d
        if rng.random() < 0.5:
            n = -n
        for mode in ("cut", "half"):
            out.append(ratio_line(n, d, rng.randint(-120, 100), mode))
    for _ in range(12):  # digits past the 17th that are 0 but for one far below: the rounding is inexact
        top = rng.randint(18, 3000)
        n = 10 ** top + rng.choice([1, 10 ** rng.randrange(top - 17)])
        out.append(ratio_line(-n if rng.random() < 0.5 else n, 1, rng.randint(-300, 300), rng.choice(["cut", "half"])))
    for _ in range(12):  # a quotient exact in its first digits, with a dividend's dropped digit far below
        d = drawn(300, signed=False) or 1
        m = rng.randint(1, 200)
        n = rng.randrange(10 ** 14, 10 ** 15) * 100 * d * 10 ** m + rng.choice([1, 10 ** rng.randrange(m)])
        out.append(ratio_line(n, d, rng.randint(-120, 100), rng.choice(["cut", "half"])))
    for n, d in [(1, 3), (2, 3), (-1, 7), (10 ** 15, 1), (10 ** 16 - 5, 10), (999999999999999500, 1),
                 (-999999999999999499, 1), (1, 10 ** 6000), (10 ** 6000, 1), (LARGEST, 1), (1, LARGEST)]:
        for mode in ("cut", "half"):
            out.append(ratio_line(n, d, 0, mode))
    for n, p in [(9999999999999995, 84), (-9999999999999995, 84), (9999999999999994, 84), (99999999999999949, -116),
                 (99999999999999950, -116), (1, -99), (1, -100)]:  # about the cells' ends
        for mode in ("cut", "half"):
            out.append(ratio_line(n, 1, p, mode))
    for d in [0, 10 ** (CAPACITY * 9 - 18), 10 ** (CAPACITY * 9 - 17), -LARGEST]:  # about the divisor's end
        out.append(ratio_line(rng.choice([1, LARGEST, drawn(3000)]), d, 0, "half"))
    return out


def cell_lines():
    out = []
    for exponent in [-101, -100, -99, -98, -1, 0, 1, 98, 99, 100, 101]:
        for digits in [10 ** 14, 999999999999999, rng.randrange(10 ** 14, 10 ** 15)]:
            negative = rng.randint(0, 1)
            if exponent < -99:
                result = "zero"
            elif exponent > 99:
                result = "outside"
            else:
                result = "value"
            out.append(f"cell {digits} {exponent} {negative} -> {result}")
    out.append("cell 0 0 0 -> zero")
    return out


def main():
    print("# Written by gen_exact_integer_vectors.py: the exact integers' steps against Python's")
    print("# integers and their rounding to 15 digits against its fractions.")
    for line in integer_lines() + ratio_lines() + cell_lines():
        print(line)


if __name__ == "__main__":
    main()
