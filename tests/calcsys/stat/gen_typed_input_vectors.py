#!/usr/bin/env python3
"""References for the test, interval and distribution screens typed key by key
(TypedScreenInputTest.cpp): each case's inputs carry digits 12-15 of 0000-0009
or 9991-9999, at both ends of the range and with both signs, and levels just
below 1; the results follow from the typed texts as exact fractions, taken
through mpmath at 60 digits (erfinv, betainc, the normal tails, findroot for the
critical t). No step copies the screens' methods.

Prints, per case, its name and the results in the order the screens save them
(15 significant digits); the test keeps them in its table.

Run:  python3 gen_typed_input_vectors.py
"""

from fractions import Fraction as F

import mpmath as mp

mp.mp.dps = 60


def m(x):
    """A typed text or a fraction as an mpmath number."""
    if isinstance(x, str):
        x = F(x)
    return mp.mpf(x.numerator) / x.denominator


def norm_upper(z):
    return mp.erfc(z / mp.sqrt(2)) / 2


def two_sided_normal(z):
    return 2 * norm_upper(abs(z))


def t_upper(t, df):
    """P(T > t) for t >= 0."""
    return mp.betainc(df / 2, mp.mpf(1) / 2, 0, df / (df + t * t), regularized=True) / 2


def two_sided_t(t, df):
    return 2 * t_upper(abs(t), df)


def z_critical(level):
    """The z whose central area is level."""
    return mp.sqrt(2) * mp.erfinv(level)


def t_critical(level, df):
    """The t whose central area at df is level: its upper tail is (1 - level) / 2."""
    tail = (1 - level) / 2
    lo, hi = mp.mpf(0), mp.mpf(1)
    while t_upper(hi, df) > tail:
        hi *= 2
    for _ in range(400):
        mid = (lo + hi) / 2
        if t_upper(mid, df) > tail:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def level_of(text):
    """A C-Level as typed: 1 to below 100 is a percentage."""
    v = F(text)
    return m(v / 100 if 1 <= v < 100 else v)


def show(v):
    return mp.nstr(v, 15, min_fixed=-5, max_fixed=16)


def out(name, values):
    print(name + ": " + ", ".join(show(v) for v in values))


def one_sample_z(name, mu0, sigma, xbar, n):
    z = (m(xbar) - m(mu0)) / (m(sigma) / mp.sqrt(m(n)))
    out(name, [z, two_sided_normal(z)])


def one_sample_t(name, mu0, xbar, sx, n):
    t = (m(xbar) - m(mu0)) / (m(sx) / mp.sqrt(m(n)))
    out(name, [t, two_sided_t(t, m(n) - 1)])


def two_sample_z(name, s1, s2, x1, n1, x2, n2):
    z = (m(x1) - m(x2)) / mp.sqrt(m(s1) ** 2 / m(n1) + m(s2) ** 2 / m(n2))
    out(name, [z, two_sided_normal(z)])


def welch(s1, n1, s2, n2):
    a, b = m(s1) ** 2 / m(n1), m(s2) ** 2 / m(n2)
    return a + b, (a + b) ** 2 / (a * a / (m(n1) - 1) + b * b / (m(n2) - 1))


def two_sample_t(name, x1, s1, n1, x2, s2, n2):
    var, df = welch(s1, n1, s2, n2)
    t = (m(x1) - m(x2)) / mp.sqrt(var)
    out(name, [t, two_sided_t(t, df), df])


def one_prop_z(name, p0, x, n):
    phat = F(x) / F(n)
    z = (m(phat) - m(p0)) / mp.sqrt(m(p0) * (1 - m(p0)) / m(n))
    out(name, [z, two_sided_normal(z), m(phat)])


def two_prop_z(name, x1, n1, x2, n2):
    p1, p2, p = F(x1) / F(n1), F(x2) / F(n2), (F(x1) + F(x2)) / (F(n1) + F(n2))
    z = m(p1 - p2) / mp.sqrt(m(p) * (1 - m(p)) * (1 / m(n1) + 1 / m(n2)))
    out(name, [z, two_sided_normal(z), m(p1), m(p2), m(p)])


def ends(c, margin):
    return [c - margin, c + margin]


def z_interval(name, level, sigma, xbar, n):
    out(name, ends(m(xbar), z_critical(level_of(level)) * m(sigma) / mp.sqrt(m(n))))


def two_z_interval(name, level, s1, s2, x1, n1, x2, n2):
    se = mp.sqrt(m(s1) ** 2 / m(n1) + m(s2) ** 2 / m(n2))
    out(name, ends(m(F(x1) - F(x2)), z_critical(level_of(level)) * se))


def prop_interval(name, level, x, n):
    p = F(x) / F(n)
    out(name, ends(m(p), z_critical(level_of(level)) * mp.sqrt(m(p * (1 - p) / F(n)))))


def two_prop_interval(name, level, x1, n1, x2, n2):
    p1, p2 = F(x1) / F(n1), F(x2) / F(n2)
    se = mp.sqrt(m(p1 * (1 - p1) / F(n1) + p2 * (1 - p2) / F(n2)))
    out(name, ends(m(p1 - p2), z_critical(level_of(level)) * se))


def t_interval(name, level, xbar, sx, n):
    t = t_critical(level_of(level), m(n) - 1)
    out(name, ends(m(xbar), t * m(sx) / mp.sqrt(m(n))))


def two_t_interval(name, level, x1, s1, n1, x2, s2, n2):
    var, df = welch(s1, n1, s2, n2)
    out(name, ends(m(F(x1) - F(x2)), t_critical(level_of(level), df) * mp.sqrt(var)) + [df])


def main():
    one_sample_z("ZTest 1E12", "1E12", "0.01", "1000000000000.01", "4")
    one_sample_z("ZTest 2.1E-36", "2.1E-36", "2.5767E-45", "2.09999999999999E-36", "332847728896")
    one_sample_z("ZTest -9.99E99", "-9.99999999999999E99", "4E85", "-9.99999999999991E99", "4")
    one_sample_z("ZTest 1E-85", "1.00000000000009E-85", "1.5E-98", "1E-85", "4")
    one_sample_t("TTest 1E12", "1E12", "1000000000000.01", "0.01", "4")
    one_sample_t("TTest -9.99E99", "-9.99999999999999E99", "-9.99999999999991E99", "8E85", "9")
    two_sample_z("2-S ZTest 1E12", "0.01", "0.01", "1000000000000.01", "2", "999999999999.999", "2")
    two_sample_z("2-S ZTest 9.99E99", "4E85", "4E85", "9.99999999999999E99", "2", "9.99999999999991E99", "2")
    two_sample_t("2-S TTest 1E12", "1000000000000.01", "0.01", "2", "999999999999.999", "0.01", "2")
    two_sample_t("2-S TTest -1E-35", "-1E-35", "3E-49", "3", "-1.00000000000009E-35", "3E-49", "3")
    one_prop_z("1-P ZTest p0 near 1", "0.999999999999991", "999999999999991", "999999999999999")
    one_prop_z("1-P ZTest half", "0.5", "123456789010003", "246913578019999")
    two_prop_z("2-P ZTest", "123456789010003", "246913578019999", "1", "2")
    two_prop_z("2-P ZTest near 1", "999999999999991", "999999999999999", "499999999999990", "499999999999999")
    for level in ("0.999999999999999", "0.999999999999991", "99.9999999999999", "1.00000000000009"):
        z_interval("ZInterval " + level, level, "2", "10", "4")
    two_z_interval("2-S ZInterval 1E12", "0.95", "0.001", "0.001", "1000000000000.01", "2", "999999999999.999", "2")
    two_z_interval("2-S ZInterval level", "0.999999999999991", "1", "1", "0", "2", "0", "2")
    for level in ("0.999999999999999", "0.999999999999991"):
        prop_interval("1-P ZInterval " + level, level, "50", "100")
        two_prop_interval("2-P ZInterval " + level, level, "30", "100", "20", "100")
        t_interval("TInterval " + level, level, "10", "2", "4")
    two_t_interval("2-S TInterval 1E12", "0.95", "1000000000000.01", "0.001", "2", "999999999999.999", "0.001", "2")
    two_t_interval("2-S TInterval level", "0.999999999999991", "0", "1", "5", "0", "1", "5")
    # The distributions whose typed inputs show in ten digits.
    x = (F("1000000000000.01") - F("1E12")) / F("0.01")
    out("Normal P.D", [mp.npdf(m(x)) / m("0.01")])
    out("Normal C.D", [mp.ncdf(m(x)) - mp.mpf(1) / 2])
    p = F("0.999999999999991")
    out("Binomial P.D", [m(2 * p * (1 - p))])
    out("Binomial C.D", [m(1 - p * p)])
    out("Geometric P.D", [m(p * (1 - p))])


def second_draw():
    """A second draw of cases: negatives, both ends of the range, counts whose rest is below 1E-14."""
    one_sample_z("ZTest -1E-84", "-1.00000000000009E-84", "1.5E-98", "-1E-84", "4")
    one_sample_t("TTest 9.99E99", "9.99999999999991E99", "9.99999999999999E99", "1.6E86", "16")
    two_sample_z("2-S ZTest -1E-60", "1E-74", "1E-74", "-1.00000000000001E-60", "2", "-1E-60", "2")
    one_prop_z("1-P ZTest p0 1E-14", "1.00000000000009E-14", "1", "99999999999999")
    one_prop_z("1-P ZTest p0 0.999999999999999", "0.999999999999999", "999999999999990", "999999999999999")
    two_prop_z("2-P ZTest all and all but 9", "999999999999999", "999999999999999", "999999999999990",
               "999999999999999")
    z_interval("ZInterval 0.999999999999990", "0.999999999999990", "3", "-7.77777777770005", "9")
    prop_interval("1-P ZInterval rest 8E-15", "0.95", "999999999999991", "999999999999999")
    two_t_interval("2-S TInterval -9.99E99", "0.9", "-9.99999999999999E99", "4E85", "2", "-9.99999999999991E99",
                   "4E85", "2")
    two_z_interval("2-S ZInterval 1E-85", "0.95", "9E-99", "9E-99", "1.00000000000009E-85", "2", "1E-85", "2")


if __name__ == "__main__":
    main()
    second_draw()
