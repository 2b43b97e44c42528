#!/usr/bin/env python3
"""Reference model of the V-Window presets.

Written from the preset tables and the fill rule alone, with Python's decimal
arithmetic at fifteen significant digits (halves away from zero) and the
noise-digit cleaning of widths and dots. Writes vwin_vectors.txt: per line the
preset code, the angle unit (0 degrees, 1 radians, 2 grads) and the eleven
fields Xmin Xmax Xscale Xdot Ymin Ymax Yscale Tmin Tmax Tpitch halfXdot, with
"-" for a field the preset leaves alone.
"""
import sys
from decimal import Decimal, Context, ROUND_HALF_UP

CTX = Context(prec=15, rounding=ROUND_HALF_UP)
HALF_TURN = {0: Decimal(180), 1: Decimal('3.1415926535898'), 2: Decimal(200)}

PLAIN = {  # code: Xmin Xmax Xscale Ymin Ymax Yscale, T range
    304: ('-6.3 6.3 1 -3.1 3.1 1', None),
    310: ('-6.3 6.3 2 -10 10 5', None),
    311: ('-4.2 4.2 1 -1 5 1', None),
    312: ('-3.15 3.15 1 -1.6 1.6 0.5', None),
    313: ('-6.3 6.3 2 -3.5 3.5 1', None),
    314: ('-1 11.6 2 -2 3.5 1', None),
    315: ('-2.1 2.1 0.5 -2 2 0.5', None),
    316: ('-1 11.6 2 -1 1.48 0.5', None),
    317: ('-2.1 2.1 1 -1.2 8.1 2', None),
    318: ('-1.26 1.26 0.5 -1.2 8.1 2', None),
    319: ('-12.6 12.6 2 -5 40 5', None),
    320: ('-6.3 6.3 2 -4 4 2', None),
    321: ('-1 11.6 2 -1.5 3 1', None),
    322: ('-1 11.6 2 -1.5 4 1', None),
    323: ('-11.6 11.6 2 -3 3 1', None),
    324: ('-1.1 1.1 0.5 -0.2 1.094 0.5', ('H', 0, 1, 100)),
    325: ('-0.57 1.57 0.5 -0.7 0.559 0.5', ('H', 0, 1, 100)),
    326: ('-3 3 1 -3 3 1', ('H', -1, 1, 100)),
    327: ('-1 1 0.5 -0.5 1.322 0.5', ('N', '-1', '1', 100)),
    328: ('-1.5 3.5 1 -3.2 1 0.5', ('N', '-1', '1', 100)),
    329: ('-2.72 2.72 0.5 -2 1.2 0.5', ('H', -1, 2, 100)),
    330: ('-13 13 5 -3 5 1', ('N', '-3.4', '3.4', 100)),
    331: ('-16 4.2 5 -7 5 1', ('N', '-3.6', '3.6', 100)),
    332: ('-2.04 2.04 0.5 -1.4 1 1', ('H', -1, '1.5', 100)),
    333: ('-4.08 4.08 1 -3 1.08 1', ('N', '-7', '7', 100)),
    334: ('-5.27 5.27 1 -3.1 3.1 1', ('H', 0, 3, 100)),
    335: ('-2.12 2.12 1 -0.5 2 0.5', ('N', '-1', '1', 100)),
    336: ('-2.04 2.04 0.5 -1.3 1.1 0.5', ('H', 0, '3.5', 200)),
    337: ('-5 5 1 -1.8 6.7 1', ('N', '-2', '2', 100)),
    338: ('-10 10 5 -10 50 10', ('N', '-2', '1.7', 100)),
    339: ('-13 7.1 5 -34 26 10', ('N', '-5', '5', 100)),
    340: ('-1.1 1.1 0.2 -0.45 0.85 0.2', ('H', -1, 4, 100)),
    341: ('-4.6 4.6 1 -3.2 2.2 1', ('H', 0, '3.5', 200)),
    342: ('-5.27 5.27 1 -3.1 3.1 1', ('H', 0, 3, 100)),
    343: ('-4.08 4.08 1 -2.6 2.2 1', ('H', -1, 3, 100)),
    344: ('-10 10 1 -10 10 1', None),
    363: ('-3.2 3.2 1 -0.1 0.45 0.1', None),
}

BY_ANGLE = {  # code: per unit (degrees, radians, grads)
    305: ['-540 540 90 -1.6 1.6 0.5',
          '-9.4247779607694 9.4247779607694 1.5707963267949 -1.6 1.6 0.5',
          '-600 600 100 -1.6 1.6 0.5'],
    306: ['-270 450 90 -6 6 2',
          '-4.7123889803847 7.8539816339745 1.5707963267949 -6 6 2',
          '-300 500 100 -6 6 2'],
    307: ['-1.26 1.26 0.5 -90 90 45',
          '-1.26 1.26 0.5 -1.5707963267949 1.5707963267949 0.78539816339745',
          '-1.26 1.26 0.5 -100 100 50'],
    308: ['-1.26 1.26 0.5 -20 180 45',
          '-1.26 1.26 0.5 -0.349065850398866 3.1415926535898 0.78539816339745',
          '-1.26 1.26 0.5 -2.22222222222222 200 50'],
    309: ['-6.3 6.3 2 -90 90 45',
          '-6.3 6.3 2 -1.5707963267949 1.5707963267949 0.78539816339745',
          '-6.3 6.3 2 -100 100 50'],
}


def clean(v):
    """Clears noise digits 12 to 15 of the fifteen: 9991-9999 round up into
    digit 11, 0000-0009 are cleared."""
    if v == 0:
        return Decimal(0)
    t = CTX.plus(v)
    s, d, e = t.as_tuple()
    d = list(d) + [0] * (15 - len(d))
    e = e - (15 - len(t.as_tuple().digits))
    tail = d[11] * 1000 + d[12] * 100 + d[13] * 10 + d[14]
    head = int(''.join(map(str, d[:11])))
    if 9991 <= tail <= 9999:
        head += 1
    elif tail > 9:
        return t
    out = Decimal(head).scaleb(e + 4)
    return CTX.plus(-out if s else out)


def fmt(v):
    return f'{CTX.plus(v):E}'


def preset(code, unit):
    if code in BY_ANGLE:
        texts, trange = BY_ANGLE[code][unit], None
    else:
        texts, trange = PLAIN[code]
    x0, x1, xs, y0, y1, ys = (Decimal(t) for t in texts.split())
    fields = [x0, x1, xs, None, y0, y1, ys, None, None, None, None]
    if trange:
        kind, a, b, steps = trange
        if kind == 'N':
            tmin, tmax = Decimal(a), Decimal(b)
        else:
            tmax = CTX.multiply(HALF_TURN[unit], Decimal(b))
            tmin = -tmax if a == -1 else Decimal(0)
        fields[7], fields[8] = tmin, tmax
        fields[9] = CTX.divide(CTX.subtract(tmax, tmin), Decimal(steps))
    width = clean(CTX.subtract(x1, x0))
    fields[3] = clean(CTX.divide(width, Decimal(126)))
    fields[10] = clean(CTX.divide(width, Decimal(62)))
    return ['-' if f is None else fmt(f) for f in fields]


def main():
    lines = []
    for unit in (0, 1, 2):
        for code in sorted(list(PLAIN) + list(BY_ANGLE)):
            lines.append(' '.join([str(code), str(unit)] + preset(code, unit)))
    out = sys.argv[1] if len(sys.argv) > 1 else 'vwin_vectors.txt'
    with open(out, 'w') as fh:
        fh.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
