#!/usr/bin/env python3
"""Exact real roots of monic cubics with 15-digit coefficients, for the replay
in CubicRootVectorTest.cpp.

Each line: cubic A B C -> R1 [R2 R3]
for x^3 + A x^2 + B x + C, with its real roots in decreasing order to 20
significant digits. The coefficients are decimal texts of 15 significant
digits (a fixed seed), and the roots are found independently of the
calculator's formulas: the sign of the discriminant (exact, in fractions)
says how many roots are real, complex Durand-Kerner iterations in doubles
find them roughly, and newton steps in 60-digit decimals make them exact to
far more digits than the replay asks for (10).

    python3 gen_cubic_root_vectors.py > cubic_root_vectors.txt
"""
import cmath
import random
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 60
SEED = 20261216
COUNT = 400


def coefficient(rng, low, high):
    """A 15-significant-digit decimal text with an exponent between low and high."""
    mantissa = rng.randrange(10 ** 14, 10 ** 15)
    exponent = rng.randint(low, high) - 14
    value = Decimal(mantissa).scaleb(exponent)
    if rng.random() < 0.5:
        value = -value
    return format(value.normalize(), 'f') if abs(value.adjusted()) < 20 else str(value)


def discriminant(a, b, c):
    return 18 * a * b * c - 4 * a ** 3 * c + a * a * b * b - 4 * b ** 3 - 27 * c * c


def rough_roots(a, b, c):
    poly = [1.0, float(a), float(b), float(c)]
    scale = 1 + max(abs(p) for p in poly)
    z = [cmath.exp(complex(0, 0.4 + 2 * cmath.pi * k / 3)) * scale for k in range(3)]
    for _ in range(500):
        nz = []
        for i, zi in enumerate(z):
            value = ((zi + poly[1]) * zi + poly[2]) * zi + poly[3]
            denominator = 1
            for j, zj in enumerate(z):
                if j != i:
                    denominator *= zi - zj
            nz.append(zi - value / denominator if denominator != 0 else zi)
        z = nz
    return z


def refine(a, b, c, x):
    a, b, c = Decimal(a), Decimal(b), Decimal(c)
    x = Decimal(repr(x))
    for _ in range(100):
        f = ((x + a) * x + b) * x + c
        slope = (3 * x + 2 * a) * x + b
        if slope == 0:
            break
        step = f / slope
        x -= step
        if step == 0 or abs(step) <= abs(x) * Decimal(10) ** -55:
            break
    return x


def real_roots(a, b, c):
    d = discriminant(Fraction(a), Fraction(b), Fraction(c))
    if d == 0:
        return None
    rough = sorted(rough_roots(a, b, c), key=lambda z: abs(z.imag))
    wanted = 3 if d > 0 else 1
    roots = sorted((refine(a, b, c, z.real) for z in rough[:wanted]), reverse=True)
    if len(set(roots)) != wanted:
        return None
    return roots


def text(root):
    return format(root, '.19e')


def main():
    rng = random.Random(SEED)
    print("# Real roots of monic cubics, exact to 20 digits: written by gen_cubic_root_vectors.py.")
    # The cubic whose real root the formulas gave right to 4 digits only.
    cases = [("0.00948", "0.003325", "-86.578")]
    while len(cases) < COUNT:
        cases.append((coefficient(rng, -3, 2), coefficient(rng, -3, 2), coefficient(rng, -2, 3)))
    for a, b, c in cases:
        roots = real_roots(a, b, c)
        if roots is None:
            continue
        print("cubic", a, b, c, "->", *(text(r) for r in roots))


if __name__ == "__main__":
    main()
