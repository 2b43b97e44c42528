#!/usr/bin/env python3
"""References for the conic analysis on coefficients typed with every digit
(ConicTypedCoefficientTest.cpp): coefficients whose digits 12-15 are
0000-0009 or 9991-9999, near both ends of the range and with both signs, where
a result is the small difference of two coefficients or of their squares.

Each result is taken from the conic's own definition (the foci at the focal
distance from the centre, the intercepts as the roots of the curve's equation
at x = 0 or y = 0), in mpmath at 60 digits from the typed texts as exact
fractions. No step follows the analysis code's forms.

Prints one C++ table line per case: the kind of result, the count of points,
and x and y to 15 significant digits.

Run:  python3 gen_conic_typed_vectors.py
"""

from fractions import Fraction as F

import mpmath as mp

mp.mp.dps = 60


def m(text):
    v = F(text)
    return mp.mpf(v.numerator) / v.denominator


def show(v):
    if v == 0:
        return "0"
    return mp.nstr(v, 15, min_fixed=-5, max_fixed=16)


def quadratic(a, b, c):
    """The real roots of a t^2 + b t + c, smaller first (None for none), at 400 digits: a root
    near 1E-98 beside one near 1E49 keeps its digits in the difference."""
    with mp.workdps(400):
        t = b * b - 4 * a * c
        if t < 0:
            return None
        r = mp.sqrt(t)
        roots = sorted([(-b - r) / (2 * a), (-b + r) / (2 * a)])
        return roots if t > 0 else roots[:1]


def point(x, y, count):
    return ("Point", count, x, y)


def main():
    cases = []

    def add(name, kind, command, index, letters, result):
        cases.append((name, kind, command, index, letters, result))

    z = mp.mpf(0)
    # Ellipse (x - H)^2/A^2 + (y - K)^2/B^2 = 1: foci at H +- sqrt(A^2 - B^2) for A > B.
    A, B = "1", "0.999999999999991"
    c = mp.sqrt(m(A) ** 2 - m(B) ** 2)
    add("ellipse focus, B 9E-15 below A", 7, "FOCUS", 1, {"A": A, "B": B}, point(c, z, 2))
    add("ellipse other focus", 7, "FOCUS", 2, {"A": A, "B": B}, point(-c, z, 2))
    add("ellipse eccentricity, B 9E-15 below A", 7, "ECCENTRICITY", 1, {"A": A, "B": B},
        ("Number", 0, c / m(A), z))
    A, B = "9.99999999999999E99", "9.99999999999991E99"
    c = mp.sqrt(m(A) ** 2 - m(B) ** 2)
    add("ellipse focus at the top", 7, "FOCUS", 1, {"A": A, "B": B, "H": "-1E93"}, point(c - m("1E93"), z, 2))
    add("ellipse eccentricity at the top, B the larger", 7, "ECCENTRICITY", 1, {"A": B, "B": A},
        ("Number", 0, c / m(A), z))
    A, B, H = "3E-99", "1E-99", "-1.00000000000009E-98"
    c = mp.sqrt(m(A) ** 2 - m(B) ** 2)
    add("ellipse focus at the bottom", 7, "FOCUS", 1, {"A": A, "B": B, "H": H}, point(m(H) + c, z, 2))
    add("ellipse vertex H - A", 7, "VERTEX", 3, {"A": "1E12", "B": "1", "H": "1000000000000.01"},
        point(m("1000000000000.01") - m("1E12"), z, 4))
    add("ellipse vertex K - B at the top", 7, "VERTEX", 4,
        {"A": "1", "B": "9.99999999999991E99", "K": "9.99999999999999E99"},
        point(z, m("9.99999999999999E99") - m("9.99999999999991E99"), 4))
    # Ellipse x-intercepts: (x - H)^2 = A^2 (1 - K^2/B^2).
    A, B, K = "2", "1", "0.999999999999991"
    w = m(A) * mp.sqrt(1 - m(K) ** 2 / m(B) ** 2)
    add("ellipse x-intercept, K 9E-15 below B", 7, "X_ICPT", 1, {"A": A, "B": B, "K": K}, point(-w, z, 2))
    # Hyperbola (x - H)^2/A^2 - (y - K)^2/B^2 = 1: foci at H +- sqrt(A^2 + B^2).
    A = "5E99"
    add("hyperbola focus with squares past the range", 8, "FOCUS", 1, {"A": A, "B": A},
        point(mp.sqrt(2) * m(A), z, 2))
    add("hyperbola vertex H + A near the bottom", 8, "VERTEX", 1, {"A": "1E-85", "B": "1", "H": "-1.00000000000009E-85"},
        point(m("-1.00000000000009E-85") + m("1E-85"), z, 2))
    # y-intercepts: (y - K)^2 = B^2 (H^2/A^2 - 1).
    A, H = "0.999999999999991", "1"
    w = mp.sqrt(m(H) ** 2 / m(A) ** 2 - 1)
    add("hyperbola y-intercept, A 9E-15 below H", 8, "Y_ICPT", 1, {"A": A, "B": "1", "H": H}, point(z, -w, 2))
    # Hyperbola (y - K)^2/A^2 - (x - H)^2/B^2 = 1: x-intercepts (x - H)^2 = B^2 (K^2/A^2 - 1).
    A, K = "-0.999999999999991", "1"
    w = mp.sqrt(m(K) ** 2 / m(A) ** 2 - 1)
    add("vertical hyperbola x-intercept, A -9E-15 from -K", 9, "X_ICPT", 2, {"A": A, "B": "1", "K": K}, point(w, z, 2))
    # Circle (x - H)^2 + (y - K)^2 = R^2: x-intercepts H +- sqrt(R^2 - K^2).
    R, K = "1", "0.999999999999991"
    w = mp.sqrt(m(R) ** 2 - m(K) ** 2)
    add("circle x-intercept, K 9E-15 below R", 5, "X_ICPT", 1, {"R": R, "K": K}, point(-w, z, 2))
    add("circle other x-intercept", 5, "X_ICPT", 2, {"R": R, "K": K}, point(w, z, 2))
    add("circle y-intercepts meet, H = R as typed", 5, "Y_ICPT", 1, {"R": K, "H": K, "K": "2"}, point(z, m("2"), 0))
    add("circle x-intercepts, R 3 5 4 (kept)", 5, "X_ICPT", 1, {"R": "5", "K": "3", "H": "0"}, point(m("-4"), z, 2))
    # Circle A x^2 + A y^2 + B x + C y + D = 0: radius sqrt(B^2 + C^2 - 4 A D)/(2|A|).
    A, B, C, D = "1", "2", "2", "1.99999999999999"
    r = mp.sqrt(m(B) ** 2 + m(C) ** 2 - 4 * m(A) * m(D)) / (2 * abs(m(A)))
    add("general circle radius, D 1E-14 below its most", 6, "RADIUS", 1, {"A": A, "B": B, "C": C, "D": D},
        ("Number", 0, r, z))
    # Parabola y = A x^2 + B x + C: x-intercepts its roots.
    A, B, C = "1", "2", "0.999999999999991"
    roots = quadratic(m(A), m(B), m(C))
    add("parabola x-intercept, C 9E-15 below 1", 4, "X_ICPT", 1, {"A": A, "B": B, "C": C}, point(roots[0], z, 2))
    add("parabola x-intercepts meet (kept)", 4, "X_ICPT", 1, {"A": "1", "B": "2", "C": "1"}, point(m("-1"), z, 0))
    # Parabola y = A (x - H)^2 + K: directrix y = K - 1/(4A).
    add("parabola directrix, K 9E-15 above 1/(4A)", 3, "DIRECTRIX", 1, {"A": "1", "K": "0.250000000000009"},
        ("LineY", 0, m("0.250000000000009") - mp.mpf(1) / 4, z))
    # Parabola x = A (y - K)^2 + H: focus (H + 1/(4A), K); x-intercept A K^2 + H.
    add("parabola focus, H 9E-15 below -1/(4A)", 1, "FOCUS", 1, {"A": "1", "H": "-0.250000000000009", "K": "3"},
        point(m("-0.250000000000009") + mp.mpf(1) / 4, m("3"), 0))
    add("parabola x-intercept A K^2 + H", 1, "X_ICPT", 1, {"A": "1", "K": "1E12", "H": "-9.99999999999991E23"},
        point(m("1E12") ** 2 + m("-9.99999999999991E23"), z, 0))
    # Parabola x = A y^2 + B y + C: vertex x = C - B^2/(4A).
    add("parabola vertex C - B^2/(4A)", 2, "VERTEX", 1, {"A": "1", "B": "2", "C": "1.00000000000001"},
        point(m("1.00000000000001") - m("2") ** 2 / 4, m("-1"), 0))

    # A root beside a far one: -b and the root of the discriminant cancel.
    roots = quadratic(m("1E-20"), m("1"), m("1"))
    add("parabola x-intercept near -1 beside one near -1E20", 4, "X_ICPT", 2, {"A": "1E-20", "B": "1", "C": "1"},
        point(roots[1], z, 2))
    roots = quadratic(m("1"), m("1E15"), m("1"))
    add("general circle y-intercept near -1E-15", 6, "Y_ICPT", 2, {"A": "1", "B": "0", "C": "1E15", "D": "1"},
        point(z, roots[1], 2))
    roots = quadratic(m("1"), m("-1E49"), m("1E-49"))
    add("parabola y-intercept near 1E-98", 2, "Y_ICPT", 1, {"A": "1", "B": "-1E49", "C": "1E-49"},
        point(z, roots[0], 2))

    # A centre typed beside a half-width computed from the other coefficients that cancels it: the
    # curve's equation solved at x = 0 or y = 0 (or the focal distance from the centre) at 400 digits.
    with mp.workdps(400):
        H, K, R = "3", "4", "5.00000000000001"
        add("circle x-intercept, centre minus a root that cancels it", 5, "X_ICPT", 1, {"H": H, "K": K, "R": R},
            point(m(H) - mp.sqrt(m(R) ** 2 - m(K) ** 2), z, 2))
        H, K, R = "3.00000000000001E99", "-4E99", "5E99"
        add("circle y-intercept near the top, negative centre", 5, "Y_ICPT", 2, {"H": H, "K": K, "R": R},
            point(z, m(K) + mp.sqrt(m(R) ** 2 - m(H) ** 2), 2))
        H, K, R = "3E-80", "4.00000000000001E-80", "5E-80"
        add("circle x-intercept near the bottom", 5, "X_ICPT", 1, {"H": H, "K": K, "R": R},
            point(m(H) - mp.sqrt(m(R) ** 2 - m(K) ** 2), z, 2))
        A, B, H, K = "2", "5", "-1.6", "3.00000000000001"
        add("ellipse x-intercept, centre plus a half-width that cancels it", 7, "X_ICPT", 2, {"A": A, "B": B, "H": H, "K": K},
            point(m(H) + m(A) * mp.sqrt(1 - m(K) ** 2 / m(B) ** 2), z, 2))
        A, B, H, K = "5E99", "2E99", "4.00000000000001E99", "1.2E99"
        add("ellipse y-intercept near the top", 7, "Y_ICPT", 1, {"A": A, "B": B, "H": H, "K": K},
            point(z, m(K) - m(B) * mp.sqrt(1 - m(H) ** 2 / m(A) ** 2), 2))
        A, B, H = "5", "4.00000000000001", "3"
        add("ellipse focus, centre minus the focal distance", 7, "FOCUS", 2, {"A": A, "B": B, "H": H},
            point(m(H) - mp.sqrt(m(A) ** 2 - m(B) ** 2), z, 2))
        A, B, K = "-4E-80", "5.00000000000001E-80", "-3E-80"
        add("ellipse focus, B the larger, near the bottom", 7, "FOCUS", 1, {"A": A, "B": B, "K": K},
            point(z, m(K) + mp.sqrt(m(B) ** 2 - m(A) ** 2), 2))
        A, B, H, K = "3", "4", "-3.75", "3.00000000000001"
        add("hyperbola x-intercept, centre plus a half-width that cancels it", 8, "X_ICPT", 2, {"A": A, "B": B, "H": H, "K": K},
            point(m(H) + m(A) * mp.sqrt(1 + m(K) ** 2 / m(B) ** 2), z, 2))
        A, B, H, K = "3E-80", "3E-80", "5E-80", "4.00000000000001E-80"
        add("hyperbola y-intercept near the bottom", 8, "Y_ICPT", 1, {"A": A, "B": B, "H": H, "K": K},
            point(z, m(K) - m(B) * mp.sqrt(m(H) ** 2 / m(A) ** 2 - 1), 2))
        A, B, H = "3", "4.00000000000001", "-5"
        add("hyperbola focus, centre plus the focal distance", 8, "FOCUS", 1, {"A": A, "B": B, "H": H},
            point(m(H) + mp.sqrt(m(A) ** 2 + m(B) ** 2), z, 2))
        A, B, H, K = "4", "4", "-3", "5.00000000000001"
        add("vertical hyperbola x-intercept", 9, "X_ICPT", 2, {"A": A, "B": B, "H": H, "K": K},
            point(m(H) + m(B) * mp.sqrt(m(K) ** 2 / m(A) ** 2 - 1), z, 2))
        A, B, H, K = "4E99", "4", "3.00000000000001", "5E99"
        add("vertical hyperbola y-intercept near the top", 9, "Y_ICPT", 1, {"A": A, "B": B, "H": H, "K": K},
            point(z, m(K) - m(A) * mp.sqrt(1 + m(H) ** 2 / m(B) ** 2), 2))
        A, B, K = "3E-80", "4.00000000000001E-80", "5E-80"
        add("vertical hyperbola focus near the bottom", 9, "FOCUS", 2, {"A": A, "B": B, "K": K},
            point(z, m(K) - mp.sqrt(m(A) ** 2 + m(B) ** 2), 2))
        A, H, K = "1", "3", "-9.00000000000001"
        add("parabola x-intercept, H minus the root of -K/A", 3, "X_ICPT", 1, {"A": A, "H": H, "K": K},
            point(m(H) - mp.sqrt(-m(K) / m(A)), z, 2))
        A, H, K = "-2.00000000000001E-50", "-3", "1.8E-49"
        add("parabola x-intercept, negative A near the bottom", 3, "X_ICPT", 2, {"A": A, "H": H, "K": K},
            point(m(H) + mp.sqrt(-m(K) / m(A)), z, 2))
        A, H, K = "4", "-1.00000000000001", "0.5"
        add("parabola y-intercept, K minus the root of -H/A", 1, "Y_ICPT", 1, {"A": A, "H": H, "K": K},
            point(z, m(K) - mp.sqrt(-m(H) / m(A)), 2))
        A, H, K = "1E-99", "5", "-1E-99"
        add("parabola x-intercepts where A K is below the range", 3, "X_ICPT", 1, {"A": A, "H": H, "K": K},
            point(m(H) - mp.sqrt(-m(K) / m(A)), z, 2))
        A, B, H, K = "1E-50", "1E-60", "2", "1E60"
        add("hyperbola x-intercept where (K/B)^2 passes the range", 8, "X_ICPT", 1, {"A": A, "B": B, "H": H, "K": K},
            point(m(H) - m(A) * mp.sqrt(1 + m(K) ** 2 / m(B) ** 2), z, 2))
        # x = A y^2 + B y + C with 2A past the range: vertex and focus at y = -B/(2A).
        A, B, C = "9E99", "9E99", "1"
        a, b, c = m(A), m(B), m(C)
        letters = {"A": A, "B": B, "C": C}
        add("parabola vertex where 2A passes the range", 2, "VERTEX", 1, letters,
            point(c - b * b / (4 * a), -b / (2 * a), 0))
        add("parabola focus where 2A passes the range", 2, "FOCUS", 1, letters,
            point(c - b * b / (4 * a) + 1 / (4 * a), -b / (2 * a), 0))
        add("parabola axis where 2A passes the range", 2, "SYMMETRY", 1, letters, ("LineY", 0, -b / (2 * a), z))
        roots = quadratic(a, b, c)
        add("parabola y-intercept -1 where 2A passes the range", 2, "Y_ICPT", 1, letters, point(z, roots[0], 2))

    for name, kind, command, index, letters, (rk, count, x, y) in cases:
        typed = ", ".join('{\'%s\', "%s"}' % (k, v) for k, v in sorted(letters.items()))
        print('        {"%s", %d, KEY_CTRL_CONIC_%s, %d, {%s}, ConicResultKind::%s, %d, "%s", "%s"},'
              % (name, kind, command, index, typed, rk, count, show(x), show(y)))


if __name__ == "__main__":
    main()
