#!/usr/bin/env python3
"""Exact roots of monic cubics with 15-digit coefficients, for the replay in
CubicRootVectorTest.cpp.

    cubic A B C -> R1 [R2 R3]
for x^3 + A x^2 + B x + C, with its real roots in decreasing order to 20
significant digits, and

    pair A B C -> RE IM
for a cubic with one real root and a complex pair RE +- IM i (IM > 0), to 20
significant digits. The coefficients are decimal texts of 15 significant
digits (fixed seeds), and the roots are found independently of the
calculator's formulas: the sign of the discriminant (exact, in fractions)
says how many roots are real, complex Durand-Kerner iterations in doubles
find them roughly, and newton steps in 60-digit decimals (complex ones for
the pair) make them exact to far more digits than the replay asks for (10).

The pairs are of three kinds: cubics of random coefficients, cubics whose
real root is 1E3 to 1E9 times the pair's size, and cubics whose pair is 1E3
to 1E9 times the real root's size (each built from chosen roots, then
rounded to 15 digits: the roots written are those of the rounded cubic).

    quadratic A B -> R1 R2
for x^2 + A x + B with two real roots, in decreasing order.

The extremes come last, their roots from mpmath's polyroots at 60 digits
(with Newton steps in Decimal after them): cubics with a root 1E3 to 1E20
times the two others; exact double roots beside a simple root (the double
root written twice) and pairs of roots 1E-3 apart; cubics and quadratics
whose roots are 1E16 to 1E33 or 1E-16 to 1E-33 (their products leave the
number range unless the solver scales them first); and the cubics and
quadratics that once showed wrong roots with no error: a root 1E13 or 1E40
times the two others, and three roots near 1E-30 or near 1E30.

The sweep of the whole number range comes next to last, and last the clustered cubics (three
roots within 1E-6 to 1E-2 of their size, or two agreeing to 4 to 8 digits beside a third) at
every scale, as "cluster" lines of the same form, and after them quadratics with two roots agreeing to
3 to 14 digits (or a pair that close to its real part) at every scale, as "near" lines; then more
"cluster" lines, of cubics with a leading coefficient drawn log-uniform over the whole range
(either sign, now and then an exact end of it): clustered as before, or two roots agreeing to 3
to 14 digits (or a pair that close to its real part) beside a third:

    poly A0 A1 A2 [A3] -> RE1 IM1 RE2 IM2 [RE3 IM3]
    poly A0 A1 A2 [A3] -> beyond
for A0 x^n + A1 x^(n-1) + ... (A0 = 1 for the monic lines that the solver
itself takes; every line goes through the equation application), with every
root, complex ones as RE IM, to 20 significant digits, or "beyond" where a
root is above the numbers (9.99999999999999E99 in size). A root below 1E-99
is written as it is: it shows as 0, as any result below the numbers does. Coefficients of 15 digits anywhere from 1E-99 to 9.99E99: random ones,
ones built from roots 1 to 1E99 apart (real roots and pairs), the same with
a negligible coefficient beside the others, and exact double roots. Roots
come from mpmath's polyroots at 230 digits, confirmed by a second run at 270
digits; lines whose roots lie within a factor of 2 of the range's ends are
left out (whether they round into the range is no question of the solver).

    python3 gen_cubic_root_vectors.py > cubic_root_vectors.txt
"""
import cmath
import multiprocessing
import random

import mpmath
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


PAIR_SEED = 20270105
PAIR_RANDOM = 1200
PAIR_APART = 200


def complex_newton(a, b, c, re, im):
    """Newton steps on the cubic at re + im i, in 60-digit decimals."""
    a, b, c = Decimal(a), Decimal(b), Decimal(c)

    def mul(x, y):
        return (x[0] * y[0] - x[1] * y[1], x[0] * y[1] + x[1] * y[0])

    z = (Decimal(re), Decimal(im))
    for _ in range(200):
        inner = mul((z[0] + a, z[1]), z)
        f = mul((inner[0] + b, inner[1]), z)
        f = (f[0] + c, f[1])
        slope = mul((3 * z[0] + 2 * a, 3 * z[1]), z)
        slope = (slope[0] + b, slope[1])
        size = slope[0] * slope[0] + slope[1] * slope[1]
        if size == 0:
            break
        step = ((f[0] * slope[0] + f[1] * slope[1]) / size, (f[1] * slope[0] - f[0] * slope[1]) / size)
        z = (z[0] - step[0], z[1] - step[1])
        if (step[0] * step[0] + step[1] * step[1]).sqrt() <= (z[0] * z[0] + z[1] * z[1]).sqrt() * Decimal(10) ** -55:
            break
    return z


def pair_root(a, b, c):
    """(re, im) of the complex pair of a cubic with one real root, or None."""
    if discriminant(Fraction(a), Fraction(b), Fraction(c)) >= 0:
        return None
    rough = sorted(rough_roots(a, b, c), key=lambda z: abs(z.imag))
    r = refine(a, b, c, rough[0].real)
    # The start: the quotient by the exact real root, whose roots the newton
    # steps then make exact on the cubic itself.
    s = -Decimal(a) - r
    p = -Decimal(c) / r
    d = p - s * s / 4
    if d <= 0:
        return None
    re, im = complex_newton(a, b, c, s / 2, d.sqrt())
    if im < 0:
        im = -im
    return re, im


def rounded(value):
    """A 15-significant-digit text of a Decimal."""
    return format(Decimal(value).normalize(), '.14e').replace('e+', 'E').replace('e-', 'E-')


def built_cubic(rng, real_larger):
    """The coefficients of a cubic from a real root and a pair 1E3 to 1E9 apart in size."""
    small = Decimal(rng.uniform(1, 10)).scaleb(rng.randint(-4, 2))
    big = small * Decimal(10) ** Decimal(rng.uniform(3, 9))
    angle = Decimal(rng.uniform(0.05, 3.09))
    size = big if not real_larger else small
    # The pair size * (cos + i sin) by the decimal's own series is not needed:
    # doubles give the chosen pair, and the cubic is rounded anyway.
    re = size * Decimal(repr(cmath.cos(float(angle)).real))
    im = size * Decimal(repr(cmath.sin(float(angle)).real))
    r = (small if not real_larger else big) * (1 if rng.random() < 0.5 else -1)
    a = -(r + 2 * re)
    b = 2 * re * r + re * re + im * im
    c = -r * (re * re + im * im)
    return rounded(a), rounded(b), rounded(c)


def pair_cases():
    rng = random.Random(PAIR_SEED)
    # The cubic whose pair kept the formulas' value and lost 7 digits.
    cases = [("-742.037313268982", "0.450953727853779", "-0.0032817064136322")]
    count = 0
    while count < PAIR_RANDOM:
        a, b, c = coefficient(rng, -3, 2), coefficient(rng, -3, 2), coefficient(rng, -2, 3)
        if discriminant(Fraction(a), Fraction(b), Fraction(c)) < 0:
            cases.append((a, b, c))
            count += 1
    for k in range(PAIR_APART):
        cases.append(built_cubic(rng, k % 2 == 0))
    return cases


EXTREME_SEED = 20270311


def exact_roots(coefficients):
    """The real roots of x^n + ... (coefficient texts), decreasing, and the count of complex ones,
    from mpmath at 60 digits."""
    mpmath.mp.dps = 60
    roots = mpmath.polyroots([1] + [mpmath.mpf(c) for c in coefficients], maxsteps=400, extraprec=400)
    real = sorted((r.real if isinstance(r, mpmath.mpc) else r for r in roots
                   if not isinstance(r, mpmath.mpc) or abs(r.imag) <= abs(r) * mpmath.mpf(10) ** -40),
                  reverse=True)
    return real, len(roots) - len(real)


def mtext(root):
    return mpmath.nstr(root, 20, min_fixed=1, max_fixed=0, strip_zeros=False)


def from_roots(roots):
    """The coefficient texts, rounded to 15 digits, of the monic polynomial with these roots."""
    r = [Decimal(x) for x in roots]
    if len(r) == 2:
        return rounded(-(r[0] + r[1])), rounded(r[0] * r[1])
    return (rounded(-(r[0] + r[1] + r[2])), rounded(r[0] * r[1] + r[0] * r[2] + r[1] * r[2]),
            rounded(-r[0] * r[1] * r[2]))


def some_root(rng, exponent):
    """A 6-digit root of the given exponent and either sign."""
    value = Decimal(rng.randrange(100000, 1000000)).scaleb(exponent - 5)
    return value if rng.random() < 0.5 else -value


def extreme_cases():
    """(kind, coefficient texts, exact distinct-or-double real roots) of the sweep of extremes."""
    rng = random.Random(EXTREME_SEED)
    cubics = [("-1E13", "-1", "1E13"), ("-2.87049812702544E12", "-1.10907767840945E10", "5.96969015403828E9"),
              ("-1E40", "-1", "1E40"), ("-6E-30", "1.1E-59", "-6E-90"), ("-6E30", "1.1E61", "-6E90"), ("1E40", "1", "1")]
    quadratics = [("1E60", "1"), ("-1E60", "1"), ("1E-40", "-1E-80"), ("3E45", "2E90"), ("-3E-45", "2E-90")]
    # A root 1E3 to 1E20 times the two others.
    for _ in range(150):
        big = rng.randint(-20, 30)
        apart = rng.randint(3, 20)
        small = [some_root(rng, big - apart - rng.randint(0, 3)) for _ in range(2)]
        cubics.append(from_roots([some_root(rng, big)] + small))
    # Roots whose scale is beyond 1E16 or below 1E-15: closed formulas of sixth powers leave the range.
    for _ in range(100):
        scale = rng.choice([1, -1]) * rng.randint(16, 32)
        cubics.append(from_roots([some_root(rng, scale + rng.randint(-1, 1)) for _ in range(3)]))
        quadratics.append(from_roots([some_root(rng, scale + rng.randint(-3, 3)) for _ in range(2)]))
    # Two roots 1E-3 apart beside a third.
    for _ in range(60):
        e = rng.randint(-10, 10)
        d = some_root(rng, e)
        cubics.append(from_roots([d, d * (1 + Decimal(rng.choice([1, -1])) / 1000), some_root(rng, rng.randint(-12, 12))]))
    lines = []
    for a, b, c in cubics:
        real, complex_count = exact_roots([a, b, c])
        if complex_count == 0 and len(real) == 3:
            lines.append(("cubic", (a, b, c), real))
        elif complex_count == 2:
            lines.append(("cubic", (a, b, c), real))
    for a, b in quadratics:
        real, complex_count = exact_roots([a, b])
        if complex_count == 0:
            lines.append(("quadratic", (a, b), real))
    # Exact double roots: (x - d)^2 (x - s), exactly 15-digit coefficients.
    doubles = [("1E9", "0.001"), ("1000", "0.001"), ("3", "-7"), ("-2.5", "1E6"), ("12345", "0.0067"), ("7E-5", "4E3")]
    for d, s in doubles:
        dd, ss = Fraction(d), Fraction(s)
        coefficients = [-(2 * dd + ss), dd * dd + 2 * dd * ss, -dd * dd * ss]
        texts = [format(Decimal(x.numerator) / Decimal(x.denominator), 'f') for x in coefficients]
        if all(len(Decimal(t).normalize().as_tuple().digits) <= 15 for t in texts):
            lines.append(("cubic", tuple(texts), sorted([mpmath.mpf(d)] * 2 + [mpmath.mpf(s)], reverse=True)))
    return lines


RANGE_SEED = 20261217
LARGEST = mpmath.mpf('9.99999999999999E99')
SMALLEST = mpmath.mpf('1E-99')


def any_coefficient(rng, low=-99, high=99):
    """A 15-digit coefficient text of either sign with an exponent from low to high."""
    mantissa = Decimal(rng.randrange(10 ** 14, 10 ** 15)).scaleb(-14)
    value = mantissa.scaleb(rng.randint(low, high))
    return rounded(value if rng.random() < 0.5 else -value)


def short_number(rng, exponent, digits):
    """A number of at most `digits` significant digits, of either sign."""
    value = Decimal(rng.randrange(10 ** (digits - 1), 10 ** digits)).scaleb(exponent - digits + 1)
    return value if rng.random() < 0.5 else -value


def in_range(text):
    size = abs(Decimal(text))
    return size == 0 or Decimal('1E-99') <= size <= Decimal('9.99999999999999E99')


def expanded(roots, lead):
    """The 15-digit coefficient texts of lead x (x - r1) ... from roots (complex pairs given once, as
    (re, im)), or None when a coefficient leaves the range."""
    poly = [mpmath.mpf(lead)]
    for r in roots:
        factors = [[1, -r]] if not isinstance(r, tuple) else [[1, -2 * r[0], r[0] ** 2 + r[1] ** 2]]
        for f in factors:
            out = [mpmath.mpf(0)] * (len(poly) + len(f) - 1)
            for i, p in enumerate(poly):
                for j, q in enumerate(f):
                    out[i + j] += p * q
            poly = out
    texts = [rounded(Decimal(mpmath.nstr(c, 40, min_fixed=1, max_fixed=0))) if c != 0 else "0" for c in poly]
    return texts if all(in_range(t) for t in texts) else None


def random_root(rng, exponent):
    mpmath.mp.dps = 60
    return mpmath.mpf(str(short_number(rng, exponent, 15)))


def built_polynomial(rng, degree):
    """Roots 1 to 1E99 apart (a complex pair now and then) expanded, with a random leading coefficient
    one time in two."""
    top = rng.randint(-99, 99)
    exponents = [top] + [top - rng.randint(0, 99) for _ in range(degree - 1)]
    roots = []
    if rng.random() < 0.4:
        e = rng.choice(exponents[1:])
        size = random_root(rng, e)
        angle = mpmath.mpf(rng.uniform(0.05, 3.09))
        roots.append((size * mpmath.cos(angle), abs(size * mpmath.sin(angle))))
        exponents = [x for x in exponents if x != e] if degree == 3 else []
        exponents = exponents[:degree - 2]
    roots += [random_root(rng, e) for e in exponents]
    lead = "1" if rng.random() < 0.5 else any_coefficient(rng)
    return expanded(roots, lead)


def with_negligible(rng, degree):
    """A built polynomial with one coefficient replaced by one far below what sets the roots."""
    coefficients = built_polynomial(rng, degree)
    if coefficients is None:
        return None
    k = rng.randint(1, degree)
    if Decimal(coefficients[k]) == 0:
        return None
    e = Decimal(coefficients[k]).adjusted()
    coefficients[k] = any_coefficient(rng, max(-99, e - 120), max(-99, e - 16))
    return coefficients


def double_root(rng, degree):
    """(x - d)^2 (x - s), or (x - d)^2, with exactly 15-digit coefficients (d of 3 digits, s of 4),
    and its exact roots."""
    d = short_number(rng, rng.randint(-49, 49), 3)
    s = short_number(rng, rng.randint(-99, 99), 4)
    coefficients = [Decimal(1), -2 * d, d * d]
    roots = [d, d]
    if degree == 3:
        coefficients = [Decimal(1), -(2 * d + s), d * d + 2 * d * s, -d * d * s]
        roots.append(s)
    texts = [rounded(c) if c != 0 else "0" for c in coefficients]
    if any(Decimal(t) != c for t, c in zip(texts, coefficients)) or not all(in_range(t) for t in texts):
        return None
    return texts, roots


def random_polynomial(rng, degree):
    lead = "1" if rng.random() < 0.5 else any_coefficient(rng)
    return [lead] + [any_coefficient(rng) for _ in range(degree)]


def quadratic_roots(a, b, c):
    """The roots of a x^2 + b x + c by the formula without cancellation."""
    d = b * b - 4 * a * c
    if d < 0:
        re, im = -b / (2 * a), mpmath.sqrt(-d) / (2 * a)
        return [mpmath.mpc(re, im), mpmath.mpc(re, -im)]
    q = -(b + mpmath.sqrt(d)) / 2 if b >= 0 else -(b - mpmath.sqrt(d)) / 2
    return [q / a, c / q] if q != 0 else [mpmath.mpf(0), mpmath.mpf(0)]


def all_roots(coefficients, dps):
    """The roots (quadratics by the formula, cubics by polyroots), or None where polyroots does not
    converge (a double root slows it down; roots 1E100 apart and more need more digits)."""
    mpmath.mp.dps = dps
    p = [mpmath.mpf(c) for c in coefficients]
    if len(p) == 3:
        return quadratic_roots(*p)
    for digits, steps in ((dps, 400), (dps, 4000), (dps + 200, 4000)):
        mpmath.mp.dps = digits
        try:
            return mpmath.polyroots(p, maxsteps=steps, extraprec=digits)
        except mpmath.libmp.libhyper.NoConvergence:
            pass
    return None


def ordered(roots):
    """Roots as (re, im) with im >= 0 first of a pair, sorted by re then im; tiny imaginary parts of
    real roots (polyroots' noise) dropped."""
    out = []
    for r in roots:
        re, im = mpmath.re(r), mpmath.im(r)
        if abs(im) <= abs(r) * mpmath.mpf(10) ** -150:
            im = mpmath.mpf(0)
        out.append((re, im))
    return sorted(out, key=lambda z: (z[0], z[1]))


def solved_line(case, digits=(230, 270)):
    """The line of one polynomial (its coefficients and, where known, its exact roots), or None
    where a root is too near an end of the range or the two runs of polyroots disagree."""
    coefficients, exact = case
    mpmath.mp.dps = 270
    if exact is not None:
        second = ordered(mpmath.mpf(str(r)) for r in exact)
    else:
        first, second = all_roots(coefficients, digits[0]), all_roots(coefficients, digits[1])
        if first is None or second is None:
            return None
        first, second = ordered(first), ordered(second)
        mpmath.mp.dps = 270
        for (a, b), (c, d) in zip(first, second):
            size = abs(mpmath.mpc(c, d))
            if abs(mpmath.mpc(a - c, b - d)) > size * mpmath.mpf(10) ** -40:
                return None
    beyond = False
    for re, im in second:
        size = abs(mpmath.mpc(re, im))
        if LARGEST / 2 < size < 2 * LARGEST or SMALLEST / 2 < size < 2 * SMALLEST:
            return None
        for part in (re, im):
            if part != 0 and SMALLEST / 2 < abs(part) < 2 * SMALLEST and abs(part) > size * mpmath.mpf(10) ** -12:
                return None
        if size > LARGEST:
            beyond = True
    head = " ".join(["poly"] + [compact(c) for c in coefficients] + ["->"])
    if beyond:
        return head + " beyond"
    return head + " " + " ".join(mtext(x) if x != 0 else "0" for z in second for x in z)


def compact(text):
    """The shortest text of a coefficient."""
    return str(Decimal(text).normalize()).replace("E+", "E")


def range_polynomials():
    rng = random.Random(RANGE_SEED)
    named = [["1", "1E70", "1"], ["1", "1E80", "1"], ["1", "1E99", "1"], ["1", "1E80", "1", "1"],
             ["1", "1E50", "1", "1"], ["1", "6.96489013211462E82", "-5.85315812163936E35", "-5.00718350327406E76"],
             ["1", "1.13532017272399E-31", "2.45247110857792E25", "-2.68826211408871E38"],
             ["1", "5.57760060280976E-77", "-3.58282670515257E-12", "95.093179852808"],
             ["9.99E99", "1E-99", "-1"], ["9.99E99", "1.998E51", "-1.998E3", "2.3976E-46"],
             ["1E-99", "1.2E-28", "3.6E42"], ["1E-99", "1", "5E-50"]]
    polynomials = [(c, None) for c in named]
    polynomials[9] = (named[9], ["2E-49", "2E-49", "-6E-49"])
    makers = [(random_polynomial, 700), (built_polynomial, 1100), (with_negligible, 600), (double_root, 200)]
    for make, count in makers:
        made = 0
        while made < count:
            made_one = make(rng, 2 + made % 2)
            if made_one is not None:
                polynomials.append(made_one if isinstance(made_one, tuple) else (made_one, None))
                made += 1
    return polynomials


def range_lines():
    with multiprocessing.Pool(3) as pool:
        return [line for line in pool.map(solved_line, range_polynomials(), chunksize=20) if line]


CLUSTER_SEED = 20261218


def log_uniform(rng, low, high):
    """10^u for u uniform from log10(low) to log10(high)."""
    return mpmath.mpf(10) ** mpmath.mpf(rng.uniform(float(mpmath.log10(low)), float(mpmath.log10(high))))


def clustered_cubic(rng):
    """Three real roots within 1E-6 to 1E-2 of their size of each other, at any scale, or two of
    them agreeing to 4 to 8 digits beside a third anywhere; monic, the coefficients rounded to 15
    digits (the roots written are the rounded cubic's)."""
    mpmath.mp.dps = 60
    centre = random_root(rng, rng.randint(-32, 32))
    if rng.random() < 0.55:
        spread = log_uniform(rng, mpmath.mpf('1E-6'), mpmath.mpf('1E-2'))
        roots = [centre * (1 + spread * mpmath.mpf(rng.uniform(-1, 1))) for _ in range(2)] + [centre]
    else:
        apart = log_uniform(rng, mpmath.mpf('1E-8'), mpmath.mpf('1E-4'))
        third = random_root(rng, rng.randint(-32, 32)) if rng.random() < 0.7 else -centre * 2
        roots = [centre, centre * (1 + apart), third]
    return expanded(roots, "1")


def cluster_polynomials():
    rng = random.Random(CLUSTER_SEED)
    named = [["1", "-3", "2.999999", "-0.999999"], ["1", "-3.003", "3.005999", "-1.002999"]]
    polynomials = [(c, None) for c in named]
    while len(polynomials) < 900:
        made = clustered_cubic(rng)
        if made is not None:
            polynomials.append((made, None))
    return polynomials


def cluster_line(case):
    line = solved_line(case, (80, 110))
    return line and "cluster" + line[len("poly"):]


def cluster_lines():
    with multiprocessing.Pool(3) as pool:
        return [line for line in pool.map(cluster_line, cluster_polynomials(), chunksize=20) if line]


NEAR_SEED = 20261219


def near_double_quadratic(rng):
    """A quadratic whose two roots agree to 3 to 14 digits, or whose pair's imaginary part is 1E-14
    to 1E-3 of its real part, at any scale of the range (up to its exact ends), its leading
    coefficient 1 or anywhere in the range; the coefficients rounded to 15 digits (the roots written
    are the rounded quadratic's). None where a coefficient leaves the range."""
    mpmath.mp.dps = 60
    exponent = rng.choice([-99, 99]) if rng.random() < 0.1 else rng.randint(-99, 99)
    root = random_root(rng, exponent)
    apart = log_uniform(rng, mpmath.mpf('1E-14'), mpmath.mpf('1E-3'))
    lead = "1" if rng.random() < 0.5 else any_coefficient(rng)
    roots = [root, root * (1 + apart)] if rng.random() < 0.6 else [(root, abs(root) * apart)]
    return expanded(roots, lead)


def near_double_polynomials():
    rng = random.Random(NEAR_SEED)
    polynomials = []
    while len(polynomials) < 600:
        made = near_double_quadratic(rng)
        if made is not None:
            polynomials.append((made, None))
    return polynomials


def near_double_line(case):
    line = solved_line(case, (80, 110))
    return line and "near" + line[len("poly"):]


def near_double_lines():
    with multiprocessing.Pool(3) as pool:
        return [line for line in pool.map(near_double_line, near_double_polynomials(), chunksize=20) if line]


LEAD_SEED = 20261220
LEAD_ENDS = ["1E-99", "-1E-99", "9.99E99", "-9.99E99"]


def any_lead(rng):
    """A leading coefficient of 15 digits drawn log-uniform over the whole range, of either sign, or
    one of the range's exact ends."""
    if rng.random() < 0.1:
        return rng.choice(LEAD_ENDS)
    size = log_uniform(rng, SMALLEST, LARGEST)
    text = rounded(Decimal(mpmath.nstr(size, 30, min_fixed=1, max_fixed=0)))
    if not in_range(text):
        return None
    return text if rng.random() < 0.5 else "-" + text


def near_double_cubic(rng):
    """Two roots agreeing to 3 to 14 digits (or a pair whose imaginary part is 1E-14 to 1E-3 of its
    real part) beside a third root anywhere."""
    mpmath.mp.dps = 60
    root = random_root(rng, rng.randint(-32, 32))
    apart = log_uniform(rng, mpmath.mpf('1E-14'), mpmath.mpf('1E-3'))
    third = random_root(rng, rng.randint(-32, 32)) if rng.random() < 0.7 else -root * 2
    pair = [root, root * (1 + apart)] if rng.random() < 0.6 else [(root, abs(root) * apart)]
    return pair + [third]


def led_cubic(rng, near):
    """A clustered (or near-double) cubic times a leading coefficient anywhere in the range: its
    coefficients rounded to 15 digits, or None where one leaves the range."""
    lead = any_lead(rng)
    if lead is None:
        return None
    if near:
        roots = near_double_cubic(rng)
    else:
        mpmath.mp.dps = 60
        centre = random_root(rng, rng.randint(-32, 32))
        spread = log_uniform(rng, mpmath.mpf('1E-6'), mpmath.mpf('1E-2'))
        roots = [centre * (1 + spread * mpmath.mpf(rng.uniform(-1, 1))) for _ in range(2)] + [centre]
    return expanded(roots, lead)


def led_polynomials():
    rng = random.Random(LEAD_SEED)
    named = [["7", "-21", "20.999993", "-6.999993"], ["-3", "9.009", "-9.017997", "3.008997"]]
    polynomials = [(c, None) for c in named]
    while len(polynomials) < 600:
        made = led_cubic(rng, len(polynomials) % 2 == 1)
        if made is not None:
            polynomials.append((made, None))
    return polynomials


def led_line(case):
    line = solved_line(case, (80, 110))
    return line and "cluster" + line[len("poly"):]


def led_lines():
    with multiprocessing.Pool(3) as pool:
        return [line for line in pool.map(led_line, led_polynomials(), chunksize=20) if line]


def main():
    rng = random.Random(SEED)
    print("# Roots of monic cubics, exact to 20 digits: written by gen_cubic_root_vectors.py.")
    # The cubic whose real root the formulas gave right to 4 digits only.
    cases = [("0.00948", "0.003325", "-86.578")]
    while len(cases) < COUNT:
        cases.append((coefficient(rng, -3, 2), coefficient(rng, -3, 2), coefficient(rng, -2, 3)))
    for a, b, c in cases:
        roots = real_roots(a, b, c)
        if roots is None:
            continue
        print("cubic", a, b, c, "->", *(text(r) for r in roots))
    for a, b, c in pair_cases():
        pair = pair_root(a, b, c)
        if pair is None:
            continue
        print("pair", a, b, c, "->", text(pair[0]), text(pair[1]))
    for kind, coefficients, roots in extreme_cases():
        print(kind, *coefficients, "->", *(mtext(r) for r in roots))
    for line in range_lines():
        print(line)
    for line in cluster_lines():
        print(line)
    for line in near_double_lines():
        print(line)
    for line in led_lines():
        print(line)


if __name__ == "__main__":
    main()
