#!/usr/bin/env python3
"""Reference model of the amortization walk; writes amortization_vectors.txt.

The walk runs on the value-layer models that gen_tvm_vectors.py uses (the
rate conversion of its work record with caller 40 included), so results agree
with the C++ to the last byte. Each value result is checked against the same
schedule computed by direct recurrence in decimal at 40 digits, to 10
significant digits of the loan's size.

Lines (values as number texts, results as cell bytes 0-8 in hexadecimal or
E<code> for an error value):

  amrt CMD B PM1:PM2 N I PV PMT FV PY:CY -> RESULT
      CMD 41 PRN, 42 INT, 43 BAL, 44 sum of PRN, 45 sum of INT; B 1 payments
      at the beginning, 0 at the end of a period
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
ARG, MA = 8, 3
PRN, INT, BAL, SPRN, SINT = 41, 42, 43, 44, 45


def int16(c):
    """ValueToInt: the integer part towards zero, clamped to the 16-bit range."""
    if R.is_error(c):
        return 0
    v = T.value_of(c)
    v = int(v)  # towards zero
    return max(-32768, min(32767, v))


def in_int16(c):
    if R.is_error(c):
        return False
    v = T.value_of(c)
    return D(-32768) <= v <= D(32767)


def check_payment_number(c):
    if R.is_error(c):
        return None
    v = T.value_of(c)
    if v > 9999 or v != v.to_integral_value() or v < 1:
        return None
    return int(v)


def amortize(command, b, texts):
    pm1, pm2 = T.cell(texts[0]), T.cell(texts[1])
    values = [T.cell(t) for t in texts[2:]]
    for pm in (pm1, pm2):
        if not in_int16(pm) or not 1 <= int16(pm) <= 9999:
            return T.err(ARG)
    w = T.build(values, caller=40)
    if R.is_error(w.i):
        return w.i
    target = pm2 if command == BAL else pm1
    start = check_payment_number(target)
    if start is None:
        return T.err(ARG)
    end = start
    if command in (SINT, SPRN):
        end = check_payment_number(pm2)
        if end is None or end <= start:
            return T.err(ARG)
    sign = -1 if T.neg_(w.pmt) else 1
    bal, prn, intr = w.pv, T.ZERO, T.ZERO
    period = 0
    while period < end:
        period += 1
        first_bgn = period == 1 and b == 1
        if command not in (PRN, SPRN) and not first_bgn:
            t = T.absolute(T.mul(bal, w.i))
            if sign == -1:
                t = T.negate(t)
            if command == SINT:
                if period >= start:
                    intr = T.add(intr, t)
            else:
                intr = t
        p = w.pmt if first_bgn else T.add(w.pmt, T.mul(bal, w.i))
        if command in (SPRN, SINT):
            if period >= start:
                prn = T.add(prn, p)
        else:
            prn = p
        bal = T.add(bal, p)
    if command in (PRN, SPRN):
        return prn
    if command == BAL:
        return bal
    return intr


def exact(command, b, texts):
    pm1, pm2, n, rate, pv, pmt, fv, py, cy = [D(t) for t in texts]
    if py == 1 and cy == 1:
        i = rate / 100
    else:
        base = 1 + rate / (100 * cy)
        i = ((base.ln() * cy / py).exp()) - 1
    start = int(pm2 if command == BAL else pm1)
    end = int(pm2) if command in (SINT, SPRN) else start
    bal, sint, sprn, last_int, last_prn = pv, D(0), D(0), D(0), D(0)
    for p in range(1, end + 1):
        interest = D(0) if (p == 1 and b == 1) else abs(bal * i) * (-1 if pmt < 0 else 1)
        principal = pmt if (p == 1 and b == 1) else pmt + bal * i
        if p >= start:
            sint += interest
            sprn += principal
        last_int, last_prn = interest, principal
        bal += principal
    return {PRN: last_prn, INT: last_int, BAL: bal, SPRN: sprn, SINT: sint}[command]


CASES = [
    # PM1, PM2, n, I%, PV, PMT, FV, P/Y, C/Y
    ("1", "1", "12", "1", "1000", "-100", "0", "1", "1"),
    ("1", "2", "12", "1", "1000", "-100", "0", "1", "1"),
    ("2", "2", "12", "1", "1000", "-100", "0", "1", "1"),
    ("1", "360", "360", "6", "100000", "-599.550525", "0", "12", "12"),
    ("13", "24", "360", "6", "100000", "-599.550525", "0", "12", "12"),
    ("100", "101", "360", "4.5", "250000", "-1266.71", "0", "12", "2"),
    ("5", "9", "48", "7.25", "25000", "-600", "-2000", "12", "4"),
    ("1", "12", "12", "9", "-5000", "437.25", "0", "12", "12"),
    ("3", "7", "10", "0", "1000", "-100", "0", "1", "1"),
    ("2", "3", "10", "-5", "1000", "-100", "0", "1", "1"),
    ("1", "3", "10", "12", "1000", "-100", "0", "4", "365"),
]

EDGES = [
    ("0", "1", "12", "1", "1000", "-100", "0", "1", "1"),
    ("10000", "10001", "12", "1", "1000", "-100", "0", "1", "1"),
    ("2.5", "3", "12", "1", "1000", "-100", "0", "1", "1"),
    ("1", "0", "12", "1", "1000", "-100", "0", "1", "1"),
    ("1", "2.5", "12", "1", "1000", "-100", "0", "1", "1"),
    ("1", "40000", "12", "1", "1000", "-100", "0", "1", "1"),
    ("3", "2", "12", "1", "1000", "-100", "0", "1", "1"),
    ("1", "2", "12", "-1200", "1000", "-100", "0", "12", "12"),
    ("1", "2", "12", "1E99", "1E99", "-1E99", "0", "1", "1"),
]


def hexcell(c):
    return "E%d" % c[1] if R.is_error(c) else c[:9].hex().upper()


def check(command, b, texts, result):
    if R.is_error(result):
        return
    want = exact(command, b, texts)
    got = T.value_of(result)
    scale = max(abs(want), abs(D(texts[4])), abs(D(texts[5])), D(1))
    if abs(got - want) > scale * D("1E-10"):
        raise SystemExit("amrt %d %d %s: model %s, independent %s" % (command, b, texts, got, want))


def main():
    out = ["# amortization walk: generated by gen_amortization_vectors.py, do not edit"]
    for texts in CASES + EDGES:
        for b in (0, 1):
            for command in (PRN, INT, BAL, SPRN, SINT):
                result = amortize(command, b, texts)
                check(command, b, texts, result)
                out.append("amrt %d %d %s:%s %s %s:%s -> %s" % (command, b, texts[0], texts[1], " ".join(texts[2:7]),
                                                                texts[7], texts[8], hexcell(result)))
    with open(os.path.join(HERE, "amortization_vectors.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
