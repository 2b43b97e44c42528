#!/usr/bin/env python3
"""Generator of test_window_vectors.txt: the windows of the test and
distribution graphs (ComputeTestWindow) for every kind, and the four density
callbacks at the 127 columns of their preset windows, on dist_model.py's
cell steps and gen_density_vectors.py's densities.

Checked first: the worked values (Normal P.D with sigma 1 and mu 0 gives X
from -4.4 to 4.4 and Y from -0.0997... to 0.4388...), the F windows against
the mode of the F density in floats, the ANOVA windows against their means in
floats, and every computed window against the limits of the V-Window.

Lines (cells as 24 hex digits; the other fields of the window, T and its
pitch, are the INIT window's and stay as they are):
    window KIND STATWIND P0 P1 [a b MEANS] -> RC XMIN XMAX XSCALE XDOT YMIN YMAX YSCALE HALFXDOT
        MEANS: a*b cells row by row joined by commas; P0 P1 the record's
        sigma and mu (kind 10) or degrees of freedom (kinds 8 and 11-13), 0
        elsewhere
    t NU X -> RC Y    chi NU X -> RC Y    f NU1 NU2 X -> RC Y    normal SIGMA MU X -> RC Y

Run:  python3 gen_test_window_vectors.py > test_window_vectors.txt
"""

import math
import sys

import dist_model as m
import gen_density_vectors as dv

cell, num = m.cell, m.num
A, S, M, D = m.A, m.S, m.M, m.D
ABS, CLEAN = m.ABS, m.CLEAN
ZERO, ONE, TWO = m.ZERO, m.ONE, m.TWO
RANGE = 28

PRESETS = {
    'normal': ['-3.2', '3.2', '1', '0.0507936507936507', '-0.1', '0.45', '0.1'],
    'chi': ['0', '11.5', '2', '0.0912698412698412', '-0.1', '0.5', '0.1'],
    'f': ['-0.3', '6', '1', '0.05', '-0.25', '1.1', '0.2'],
    'anova': ['-6.3', '6.3', '1', '0.1', '-3.1', '3.1', '1'],
}


def preset_of(kind):
    if kind in (7, 12):
        return PRESETS['chi']
    if kind in (8, 13):
        return PRESETS['f']
    if kind == 9:
        return PRESETS['anova']
    return PRESETS['normal']


def check_limit(v):
    return 0 if m.lt(v, cell('1E98')) and m.gt(v, cell('-1E98')) else RANGE


def zero_or_error(v):
    return m.is_err(v) or m.eq(v, ZERO)


def widen_x(w):
    d = D(S(w['xmax'], w['xmin']), num(20))
    w['xmax'] = CLEAN(A(w['xmax'], d))
    w['xmin'] = CLEAN(S(w['xmin'], d))


def widen_y(w):
    w['ymin'] = ZERO
    h = S(w['ymax'], w['ymin'])
    w['ymin'] = CLEAN(S(w['ymin'], D(h, num(4))))
    w['ymax'] = CLEAN(A(w['ymax'], D(h, num(10))))


def compute_window(kind, stat_wind, p0, p1, a=0, b=0, means=None):
    """(rc, window dict) or (rc, None)."""
    if 9 <= kind <= 13 and stat_wind == 1:
        return 0, None
    names = ['xmin', 'xmax', 'xscale', 'xdot', 'ymin', 'ymax', 'yscale']
    w = {n: cell(t) for n, t in zip(names, preset_of(kind))}
    if kind == 10:
        h = M(num(4), p0)
        if m.ge(ABS(D(p1, h)), cell('1E12')):
            h = ZERO
        w['xmin'] = S(p1, h)
        w['xmax'] = A(p1, h)
        widen_x(w)
        w['xdot'] = D(S(w['xmax'], w['xmin']), num(126))
        w['ymax'] = dv.normal(p0, p1, p1)
        widen_y(w)
    elif kind in (8, 13):
        if m.gt(p0, TWO):
            mode = D(S(M(p0, p1), M(TWO, p1)), A(M(p0, p1), M(TWO, p0)))
            if not m.is_err(mode):
                y = dv.fdens(p0, p1, mode)
                if not m.is_err(y) and not m.eq(y, ZERO):
                    w['ymax'] = y
                    widen_y(w)
    elif kind == 9:
        if a == 0 or b == 0:
            return RANGE, None
        w['xmin'] = ONE
        w['xmax'] = num(a)
        if m.eq(w['xmin'], w['xmax']):
            return RANGE, None
        widen_x(w)
        w['xdot'] = D(S(w['xmax'], w['xmin']), num(126))
        low = high = means[0]
        for v in means:
            if m.lt(v, low):
                low = v
            if m.gt(v, high):
                high = v
        if m.eq(low, high):
            return RANGE, None
        h = S(high, low)
        w['ymin'] = CLEAN(S(low, D(h, num(4))))
        w['ymax'] = CLEAN(A(high, D(h, num(4))))
    width = S(w['xmax'], w['xmin'])
    w['xdot'] = CLEAN(D(width, num(126)))
    w['half'] = CLEAN(D(width, num(62)))
    ydot = D(S(w['ymax'], w['ymin']), num(62))
    if m.is_err(ydot) or m.eq(ydot, ZERO):
        return RANGE, None
    for n in names + ['half']:
        if check_limit(w[n]):
            return RANGE, None
    if zero_or_error(w['xdot']) or zero_or_error(w['half']):
        return RANGE, None
    return 0, w


def val(c):
    return float(m.rv.real_value(c))


def fail(what):
    sys.exit('check failed: ' + what)


def hx(c):
    return c.hex().upper()


def checks():
    rc, w = compute_window(10, 0, ONE, ZERO)
    if rc or hx(w['xmin']) != hx(cell('-4.4')) or hx(w['xmax']) != hx(cell('4.4')):
        fail('normal P.D X range')
    if not (abs(val(w['ymin']) + 0.0997355701) < 1e-9 and abs(val(w['ymax']) - 0.4388365084) < 1e-9):
        fail('normal P.D Y range %r %r' % (val(w['ymin']), val(w['ymax'])))
    for n1, n2 in [(5, 10), (3, 3), (30, 60), (2.5, 7)]:
        rc, w = compute_window(13, 0, cell(str(n1)), cell(str(n2)))
        mode = (n1 * n2 - 2 * n2) / (n1 * n2 + 2 * n1)
        lb = math.lgamma(n1 / 2) + math.lgamma(n2 / 2) - math.lgamma((n1 + n2) / 2)
        top = math.exp(n1 / 2 * math.log(n1) + n2 / 2 * math.log(n2) - lb + (n1 / 2 - 1) * math.log(mode)
                       - (n1 + n2) / 2 * math.log(n1 * mode + n2))
        if rc or abs(val(w['ymax']) - 1.1 * top) > 1e-9 * top or abs(val(w['ymin']) + top / 4) > 1e-9 * top:
            fail('F window %r %r' % (n1, n2))
    rc, w = compute_window(13, 0, TWO, cell('10'))
    if rc or hx(w['ymax']) != hx(cell('1.1')):
        fail('F with n:df 2 keeps the preset')
    means = [cell(t) for t in ['1', '2', '5', '-3']]
    rc, w = compute_window(9, 0, ZERO, ZERO, 2, 2, means)
    if rc or abs(val(w['xmin']) - 0.95) > 1e-12 or abs(val(w['xmax']) - 2.05) > 1e-12:
        fail('ANOVA X')
    if abs(val(w['ymin']) + 5) > 1e-12 or abs(val(w['ymax']) - 7) > 1e-12:
        fail('ANOVA Y')


def window_line(kind, stat_wind, p0, p1, a=None, b=None, means=None):
    rc, w = compute_window(kind, stat_wind, p0, p1, a or 0, b or 0, means)
    head = 'window %d %d %s %s' % (kind, stat_wind, hx(p0), hx(p1))
    if kind == 9:
        head += ' %d %d %s' % (a, b, ','.join(hx(c) for c in means) if means else '-')
    if w is None:
        return head + ' -> %d' % rc
    cells = [w[n] for n in ['xmin', 'xmax', 'xscale', 'xdot', 'ymin', 'ymax', 'yscale', 'half']]
    return head + ' -> %d %s' % (rc, ' '.join(hx(c) for c in cells))


def density_columns(out, kind, p0, p1):
    rc, w = compute_window(kind, 0, p0, p1)
    assert rc == 0
    for col in range(127):
        x = A(w['xmin'], M(num(col), w['xdot']))
        if kind == 10:
            y = dv.normal(p0, p1, x)
            out.append('normal %s %s %s -> %d %s' % (hx(p0), hx(p1), hx(x), m.code(y), hx(y)))
        elif kind == 11:
            y = dv.student_t(p0, x)
            out.append('t %s %s -> %d %s' % (hx(p0), hx(x), m.code(y), hx(y)))
        elif kind == 12:
            y = dv.chi(p0, x)
            out.append('chi %s %s -> %d %s' % (hx(p0), hx(x), m.code(y), hx(y)))
        else:
            y = dv.fdens(p0, p1, x)
            out.append('f %s %s %s -> %d %s' % (hx(p0), hx(p1), hx(x), m.code(y), hx(y)))


def main():
    checks()
    out = ['# Generated by gen_test_window_vectors.py; do not edit.']
    for kind in range(1, 8):
        out.append(window_line(kind, 0, ZERO, ZERO))
        out.append(window_line(kind, 1, ZERO, ZERO))  # Stat Wind never keeps a test's window
    for kind in (8, 13):
        for n1, n2 in [('2', '10'), ('5', '10'), ('1', '1'), ('3', '3'), ('30', '60'), ('4.5', '2'), ('100', '1E5')]:
            out.append(window_line(kind, 0, cell(n1), cell(n2)))
    for s, mu in [('1', '0'), ('2.5', '-1'), ('0.1', '3'), ('1E-3', '1E9'), ('1', '5E12'), ('0', '0'),
                  ('-1', '0'), ('1E50', '0'), ('3', '1E20')]:
        out.append(window_line(10, 0, cell(s), cell(mu)))
    for kind in (11, 12):
        for nu in ['1', '5', '30']:
            out.append(window_line(kind, 0, cell(nu), ZERO))
    for kind in range(9, 14):
        out.append(window_line(kind, 1, ONE, ONE) if kind != 9 else window_line(9, 1, ZERO, ZERO, 2, 2,
                   [cell('1')] * 4))
    anova = [
        (2, 3, ['1', '2', '3', '4', '5', '6']),
        (3, 2, ['10.5', '-2', '3.25', '7', '0', '1E-3']),
        (4, 1, ['1', '1', '1', '2']),
        (2, 2, ['3', '3', '3', '3']),  # equal means: Range ERROR
        (1, 3, ['1', '2', '3']),       # one level of A: Range ERROR
        (0, 2, []),                    # no levels: Range ERROR
        (2, 2, ['1E97', '-1E97', '0', '1']),  # beyond the window's limits
    ]
    for a, b, means in anova:
        out.append(window_line(9, 0, ZERO, ZERO, a, b, [cell(t) for t in means]))
    density_columns(out, 10, ONE, ZERO)
    density_columns(out, 11, cell('5'), ZERO)
    density_columns(out, 12, cell('3'), ZERO)
    density_columns(out, 13, cell('5'), cell('10'))
    print('\n'.join(out))


if __name__ == '__main__':
    main()
