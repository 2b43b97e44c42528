#!/usr/bin/env python3
"""Reference model of the window arithmetic of the ViewWindow and Factor
commands of programs, and generator of window_command_vectors.txt.

It stands on the decimal model of ../memory/gen_vwin_vectors.py: fifteen
significant digits, halves away from zero, and the noise-digit cleaning after
every operation. From the commands' rules:

- ViewWindow: up to nine values into Xmin, Xmax, Xscale, Ymin, Ymax, Yscale,
  Tmin, Tmax, Tpitch; an empty place keeps the field. Then Xdot = (Xmax -
  Xmin) / 126 and the half-screen Xdot = (Xmax - Xmin) / 62, and the window is
  checked: every field inside -1E98 .. 1E98, Xdot, Tpitch and the half dot not
  0; a failure is Range ERROR (28) and the window stays. A negative scale is
  stored negated.
- Factor xf[,yf]: zero is Ma ERROR (3). cx = (Xmin + Xmax) / 2, hx = (Xmax -
  Xmin) / 2 / xf, Xmin = cx - hx, Xmax = cx + hx, the same for Y with yf, then
  the dots; (Ymax - Ymin) / 62 of 0 or a failed check is Range ERROR and the
  window stays.

Every case starts from the window the first statement of the base source
writes. A line is the program source (` quoting tokens as the test's program
texts do, ~ the negation sign), a tab, the error number (0 for none), a tab,
and the eleven fields afterwards.

Run:  python3 gen_window_command_vectors.py > window_command_vectors.txt
"""

import contextlib
import io
import os
import random
import sys
from decimal import Decimal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'memory'))
with contextlib.redirect_stdout(io.StringIO()):
    import gen_vwin_vectors as vw  # noqa: E402

CTX, clean, fmt = vw.CTX, vw.clean, vw.fmt
LIMIT = Decimal('1E98')
BASE = [Decimal(t) for t in '-6.3 6.3 1 -3.1 3.1 1 0 6.28 0.0628'.split()]
PLACES = (0, 1, 2, 4, 5, 6, 7, 8, 9)  # field indexes of the nine places


def sub(a, b): return clean(CTX.subtract(a, b))
def add(a, b): return clean(CTX.add(a, b))
def div(a, b): return clean(CTX.divide(a, b))


def with_dots(w):
    w = list(w)
    width = sub(w[1], w[0])
    w[3] = div(width, Decimal(126))
    w[10] = div(width, Decimal(62))
    return w


def check(w):
    for v in w:
        if not (-LIMIT < v < LIMIT):
            return False
    return w[3] != 0 and w[9] != 0 and w[10] != 0


def window_from(values):
    w = [None] * 11
    for place, v in zip(PLACES, values):
        w[place] = v
    return with_dots(w)


def view(before, values):
    w = list(before)
    for place, v in zip(PLACES, values):
        if v is not None:
            w[place] = v
    w = with_dots(w)
    if not check(w):
        return 28, before
    for k in (2, 6):
        if w[k] < 0:
            w[k] = -w[k]
    return 0, w


def factor(before, xf, yf):
    if xf == 0 or yf == 0:
        return 3, before
    w = list(before)
    two = Decimal(2)
    cx, hx = div(add(w[0], w[1]), two), div(div(sub(w[1], w[0]), two), xf)
    cy, hy = div(add(w[4], w[5]), two), div(div(sub(w[5], w[4]), two), yf)
    w[0], w[1], w[4], w[5] = sub(cx, hx), add(cx, hx), sub(cy, hy), add(cy, hy)
    w = with_dots(w)
    if div(sub(w[5], w[4]), Decimal(62)) == 0 or not check(w):
        return 28, before
    return 0, w


def text(v):
    s = format(v, 'f')
    return '~' + s[1:] if s.startswith('-') else s


def source_of(values):
    places = ['' if v is None else text(v) for v in values]
    while places and places[-1] == '':
        places.pop()
    return ','.join(places)


BASE_SOURCE = '`ViewWindow`' + source_of(BASE)
rng = random.Random(1090)


def rand_value():
    return Decimal(rng.randint(-400, 400)).scaleb(-rng.choice([0, 1, 2]))


def emit(source, error, w):
    print('%s:%s\t%d\t%s' % (BASE_SOURCE, source, error, ' '.join(fmt(v) for v in w)))


def main():
    base = view(window_from(BASE), BASE)[1]
    print('# ViewWindow and Factor from the base window: source, tab, error, tab, eleven fields')
    for _ in range(60):
        values = [rand_value() if rng.random() < 0.6 else None for _ in range(9)]
        if all(v is None for v in values):
            values[0] = rand_value()
        if rng.random() < 0.15:  # Xmax equal to Xmin
            values[0] = values[1] = rand_value()
        if rng.random() < 0.1:  # a zero T pitch
            values[8] = Decimal(0)
        error, w = view(base, values)
        emit('`ViewWindow`' + source_of(values), error, w)
    for _ in range(40):
        xf = rand_value()
        yf = rand_value() if rng.random() < 0.6 else None
        if rng.random() < 0.1:
            xf = Decimal(0)
        error, w = factor(base, xf, xf if yf is None else yf)
        emit('`#EA`' + text(xf) + ('' if yf is None else ',' + text(yf)), error, w)
    for xf, yf in ((Decimal(0), None), (Decimal(2), Decimal(0)), (Decimal('0.5'), Decimal('-2'))):
        error, w = factor(base, xf, xf if yf is None else yf)
        emit('`#EA`' + text(xf) + ('' if yf is None else ',' + text(yf)), error, w)


if __name__ == '__main__':
    main()
