#!/usr/bin/env python3
"""Reference model of the simple-interest, interest-conversion and
cost/sell/margin formulas; writes small_family_vectors.txt.

Each step goes through the value-layer models that gen_tvm_vectors.py uses
(the real operations, log10(1 + x) and 10^x - 1), so results agree with the
C++ to the last byte. Every value result is checked against the closed
formula computed in decimal at 40 digits, to 10 significant digits.

Lines (values as number texts, results as cell bytes 0-8 in hexadecimal or
E<code> for an error value):

  si BASE N I PV -> RESULT      simple interest over N days, day base 365/360
  sfv BASE N I PV -> RESULT     simple future value
  eff N I -> RESULT             nominal rate to effective rate
  apr N I -> RESULT             effective rate to nominal rate
  cst SEL MRG -> RESULT         cost from selling price and margin
  sel CST MRG -> RESULT         selling price from cost and margin
  mrg CST SEL -> RESULT         margin from cost and selling price
"""
import decimal
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen_tvm_vectors as T  # noqa: E402

R = T.R
D = decimal.Decimal
decimal.getcontext().prec = 40

CENT = T.cell("1E-2")
HUNDRED = T.cell("1E2")
BASE = {365: T.cell("3.65E2"), 360: T.cell("3.60E2")}


def simple_interest(base, n, i, pv):
    t = T.div(n, BASE[base])
    t = T.negate(t)
    t = T.mul(t, T.mul(i, CENT))
    return T.mul(t, pv)


def simple_future_value(base, n, i, pv):
    return T.sub(simple_interest(base, n, i, pv), pv)


def apr_to_eff(n, i):
    t = T.div(i, n)
    t = T.mul(t, CENT)
    t = T.log1p(t)
    t = T.mul(t, n)
    return T.mul(T.pow10m1(t), HUNDRED)


def eff_to_apr(n, i):
    t = T.mul(i, CENT)
    t = T.log1p(t)
    t = T.div(t, n)
    return T.mul(T.mul(T.pow10m1(t), HUNDRED), n)


def cost(sel, mrg):
    r = T.sub(T.ONE, T.div(mrg, HUNDRED))
    return T.mul(sel, r)


def selling(cst, mrg):
    r = T.sub(T.ONE, T.div(mrg, HUNDRED))
    return T.div(cst, r)


def margin(cst, sel):
    r = T.sub(T.ONE, T.div(cst, sel))
    return T.mul(r, HUNDRED)


MODEL = {
    "si": lambda a: simple_interest(int(a[0]), *[T.cell(x) for x in a[1:]]),
    "sfv": lambda a: simple_future_value(int(a[0]), *[T.cell(x) for x in a[1:]]),
    "eff": lambda a: apr_to_eff(*[T.cell(x) for x in a]),
    "apr": lambda a: eff_to_apr(*[T.cell(x) for x in a]),
    "cst": lambda a: cost(*[T.cell(x) for x in a]),
    "sel": lambda a: selling(*[T.cell(x) for x in a]),
    "mrg": lambda a: margin(*[T.cell(x) for x in a]),
}


def exact(name, a):
    """The closed formula at 40 digits; None where it has no value."""
    v = [D(x) for x in a]
    try:
        if name == "si":
            return -v[1] / v[0] * v[2] / 100 * v[3]
        if name == "sfv":
            return -v[1] / v[0] * v[2] / 100 * v[3] - v[3]
        if name == "eff":
            base = 1 + v[1] / v[0] / 100
            return None if base <= 0 else ((base.ln() * v[0]).exp() - 1) * 100
        if name == "apr":
            base = 1 + v[1] / 100
            return None if base <= 0 else ((base.ln() / v[0]).exp() - 1) * 100 * v[0]
        if name == "cst":
            return v[0] * (1 - v[1] / 100)
        if name == "sel":
            return v[0] / (1 - v[1] / 100)
        if name == "mrg":
            return (1 - v[0] / v[1]) * 100
    except (decimal.DivisionByZero, decimal.InvalidOperation):
        return None
    raise ValueError(name)


CASES = [
    ("si", "365", "90", "7", "1000"), ("sfv", "365", "90", "7", "1000"),
    ("si", "360", "90", "7", "1000"), ("sfv", "360", "90", "7", "1000"),
    ("si", "365", "1000", "12.5", "-250000"), ("sfv", "360", "45", "3.25", "-99999.99"),
    ("si", "365", "0", "7", "1000"), ("si", "360", "-30", "-4", "500"),
    ("sfv", "365", "7300", "1E-3", "1E20"),
    ("eff", "12", "12"), ("apr", "12", "12.68250301319697"), ("apr", "12", "12.682503"),
    ("eff", "4", "8"), ("apr", "4", "8.243216"), ("eff", "365", "5.5"), ("apr", "365", "5.653593"),
    ("eff", "1", "10"), ("apr", "1", "10"), ("eff", "0.5", "3"), ("apr", "2", "-50"),
    ("eff", "12", "-100"), ("eff", "2", "-150"), ("eff", "2", "-200"), ("eff", "1", "-300"), ("eff", "0", "12"),
    ("apr", "12", "-100"), ("apr", "12", "-120"), ("apr", "0", "12"),
    ("cst", "100", "40"), ("sel", "60", "40"), ("mrg", "60", "100"),
    ("cst", "250.75", "-12.5"), ("sel", "1234.56", "33.3"), ("mrg", "3", "7"),
    ("sel", "60", "100"), ("mrg", "60", "0"), ("cst", "100", "100"), ("sel", "1E99", "-900"),
    ("mrg", "-5", "1E-99"), ("cst", "9E99", "-900"),
]


def hexcell(c):
    return "E%d" % c[1] if R.is_error(c) else c[:9].hex().upper()


def check(name, args, result):
    want = exact(name, args)
    if R.is_error(result):
        if want is not None and abs(want) < D("1E100"):
            raise SystemExit("%s %s: model error, independent %s" % (name, args, want))
        return
    if want is None:
        raise SystemExit("%s %s: model value, no independent value" % (name, args))
    got = T.value_of(result)
    if abs(got - want) > max(abs(want), D(1)) * D("1E-10"):
        raise SystemExit("%s %s: model %s, independent %s" % (name, args, got, want))


def main():
    out = ["# simple interest, conversion, cost/sell/margin: generated by gen_small_family_vectors.py, do not edit"]
    for name, *args in CASES:
        result = MODEL[name](args)
        check(name, args, result)
        out.append("%s %s -> %s" % (name, " ".join(args), hexcell(result)))
    with open(os.path.join(HERE, "small_family_vectors.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
