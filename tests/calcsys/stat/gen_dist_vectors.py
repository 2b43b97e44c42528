#!/usr/bin/env python3
"""Generator of dist_vectors.txt: the special-function kernels, the t kernels,
the range checks and the distribution operations of the statistics
application, computed by the reference model dist_model.py (standard library
only, on the landed models of the real operations).

Before it writes anything the generator checks the model against independent
values, each within what the method reaches:
  erf, erfc       math.erf / math.erfc, 1E-12 relative for |x| < 6
  ln Γ            math.lgamma, 1E-12 absolute or 1E-13 relative
  ln B, ln B(a,½) differences of math.lgamma up to 1000, 1E-11 absolute
  I_x(a, b), Q    exact sums (fractions, math.comb) at whole arguments, 1E-9 relative
  normal          statistics.NormalDist: pd and the standard density 1E-12 relative, cd 1E-12,
                  inverse 1E-9 for areas 1E-6 .. 1 - 1E-6
  t, χ², F        closed forms (t df 1 and 2, χ² df 2, F (2, 2) and (1, 1)), 1E-10,
                  and the table anchors t(0.975; 5) = 2.570582, t(0.975; 10) = 2.228139,
                  χ²(0.95; 1) = 3.841459, F(0.95; 5, 10) = 3.325835 (1E-6)

Lines (cells as 24 hex digits; an output a kernel leaves unwritten is '-'):
    erf X FLAG -> R            inverf Y P MODE -> R      lgamma X -> R
    lgser|ugfrac|gammap|gammaq A X -> R                  lbeta A B -> R
    lbetahalf A -> R           ibeta A B X Y -> W W1     ttail T DF -> R
    tdens T N -> R             invttail Q P DF -> R      stdnorm X -> R
    check NAME X -> RC
    NormalPd|NormalCd|InvNormal TAIL C0..C11 -> RC C0..C11
    InvNormalCore TAIL OVERRIDE FLAG C0..C11 -> RC C0..C11
    StudentTPd|..|InvStudentT C0..C8 -> RC C0..C8
    BinomialPd|..|GeometricCd C0..C3 -> RC C0..C3        (one x)
    list OP C0 C1 C2 C3 X1,X2,.. -> RC A1,A2,..          (list mode, answer list)

Run:  python3 gen_dist_vectors.py > dist_vectors.txt
"""

import math
import random
import statistics
import sys
from fractions import Fraction as F

import dist_model as m

cell, num = m.cell, m.num
MARK = cell('7.777')


def val(c):
    assert not m.is_err(c), c.hex()
    return float(m.rv.real_value(c))


def hx(c):
    return c.hex().upper()


def close(got, want, rel=0.0, ab=0.0, what=''):
    if abs(got - want) <= max(ab, rel * abs(want)):
        return
    sys.exit('check failed: %s got %r want %r' % (what, got, want))


# ---------------------------------------------------------------- checks

def exact_ibeta(a, b, x):
    """I_x(a, b) for whole a, b as the binomial tail sum."""
    n = a + b - 1
    return sum(F(math.comb(n, j)) * x ** j * (1 - x) ** (n - j) for j in range(a, n + 1))


def exact_gamma_q(a, x):
    """Q(a, x) for whole a: e^-x Σ x^k / k!."""
    return math.exp(-x) * float(sum(F(x) ** k / math.factorial(k) for k in range(a)))


def checks():
    for i in range(-60, 61):
        x = i / 10
        c = cell(repr(x))
        if x != 0:
            close(val(m.erf_or_erfc(c, 0)), math.erf(x), rel=1e-12, what='erf %s' % x)
        close(val(m.erfc(c)), math.erfc(x), rel=1e-12, what='erfc %s' % x)
    for t in ['0.1', '0.5', '1', '1.5', '2', '3', '7.5', '10', '33.3', '100', '1000', '12345.6']:
        close(val(m.log_gamma(cell(t))), math.lgamma(float(t)), rel=1e-13, ab=1e-12, what='lgamma ' + t)
    for a, b in [('0.5', '3'), ('2', '0.5'), ('2.5', '7'), ('10', '20'), ('100', '0.5'), ('1000', '999')]:
        want = math.lgamma(float(a)) + math.lgamma(float(b)) - math.lgamma(float(a) + float(b))
        # 15 digits on each ln Γ of up to 10^4: the difference keeps 1E-13 of their size
        size = abs(math.lgamma(float(a))) + abs(math.lgamma(float(b))) + abs(math.lgamma(float(a) + float(b)))
        close(val(m.log_beta(cell(a), cell(b))), want, ab=1e-11 + 1e-13 * size, what='lbeta %s %s' % (a, b))
    for a in ['0.3', '1', '7', '15', '15.5', '40', '1000']:
        want = math.lgamma(float(a)) + math.lgamma(0.5) - math.lgamma(float(a) + 0.5)
        close(val(m.log_beta_half(cell(a))), want, ab=1e-11, what='lbetahalf ' + a)
    for a, b, x in [(2, 3, F(2, 5)), (5, 5, F(1, 2)), (1, 7, F(1, 10)), (30, 12, F(7, 10)), (3, 40, F(1, 20))]:
        w, w1 = m.reg_incomplete_beta(num(a), num(b), cell(str(float(x))), cell(str(float(1 - x))))
        want = float(exact_ibeta(a, b, x))
        close(val(w), want, rel=1e-9, what='ibeta %s %s %s' % (a, b, x))
        close(val(w1), 1 - want, rel=1e-9, what='ibeta w1')
    for a, x in [(1, 0.5), (3, 2.0), (5, 9.0), (11, 10.0), (20, 12.5), (4, 4.0)]:
        close(val(m.reg_gamma_q(num(a), cell(repr(x)))), exact_gamma_q(a, x), rel=1e-9, what='gammaq %s %s' % (a, x))
    nd = statistics.NormalDist()
    for lo, hi in [(-1, 1), (-3, 0.2), (0.3, 2), (-10, -2), (1.5, 8), (-0.2, 0.4)]:
        c = record(12, {1: cell(repr(lo)), 2: cell(repr(hi)), 4: num(1), 5: m.ZERO})
        assert m.normal_cd(c) == 0
        close(val(c[7]), nd.cdf(hi) - nd.cdf(lo), ab=1e-12, what='normal cd %s %s' % (lo, hi))
    for x, s, mu in [(0, 1, 0), (1.5, 1, 0), (-2.2, 0.5, 0.3), (7, 3, 10), (9, 1, 0), (0.25, 17, -4)]:
        c = record(12, {0: cell(repr(x)), 4: cell(repr(s)), 5: cell(repr(mu))})
        assert m.normal_pd(c) == 0
        close(val(c[6]), statistics.NormalDist(mu, s).pdf(x), rel=1e-12, what='normal pd %s %s %s' % (x, s, mu))
    for x in [0, 0.5, -1.25, 3, 8]:
        close(val(m.std_normal_density(cell(repr(x)))), nd.pdf(x), rel=1e-12, what='std normal density %s' % x)
    for area in ['0.000001', '0.01', '0.3', '0.5', '0.8', '0.975', '0.999999']:
        c = record(12, {3: cell(area), 4: num(1), 5: m.ZERO})
        assert m.inv_normal([0, -1], c) == 0
        close(val(c[8]), nd.inv_cdf(float(area)), rel=1e-9, ab=1e-9, what='invnormal ' + area)
    for t in ['0.3', '1', '2.5', '10']:
        tt = float(t)
        close(val(m.student_t_tail(cell(t), num(1))), 0.5 - math.atan(tt) / math.pi, ab=1e-10, what='t1')
        close(val(m.student_t_tail(cell(t), num(2))), 0.5 - 0.5 * tt / math.sqrt(tt * tt + 2), ab=1e-10, what='t2')
    for x in ['0.5', '2', '7.3']:
        c = record(9, {1: m.ZERO, 2: cell(x), 3: num(2)})
        assert m.chi_square_cd(c) == 0
        close(val(c[5]), 1 - math.exp(-float(x) / 2), ab=1e-10, what='chi2 df2')
        c = record(9, {1: m.ZERO, 2: cell(x), 3: num(2), 4: num(2)})
        assert m.f_dist_cd(c) == 0
        close(val(c[6]), float(x) / (1 + float(x)), ab=1e-10, what='F 2 2')
        c = record(9, {1: m.ZERO, 2: cell(x), 3: num(1), 4: num(1)})
        assert m.f_dist_cd(c) == 0
        close(val(c[6]), 2 / math.pi * math.atan(math.sqrt(float(x))), ab=1e-10, what='F 1 1')
    for lam, df, t in [('0.95', 5, 2.570582), ('0.95', 10, 2.228139)]:
        c = record(9, {3: cell(lam), 4: num(df)})
        assert m.inv_student_t(c) == 0
        close(val(c[8]), t, ab=1e-6, what='inverse t %d' % df)
        c = record(9, {1: cell('-9E99'), 2: cell(repr(t)), 4: num(df)})
        assert m.student_t_cd(c) == 0
        close(val(c[6]), 0.975, ab=1e-6, what='t cd anchor')
    c = record(9, {1: m.ZERO, 2: cell('3.841459'), 3: num(1)})
    assert m.chi_square_cd(c) == 0
    close(val(c[5]), 0.95, ab=1e-6, what='chi2 anchor')
    c = record(9, {1: m.ZERO, 2: cell('3.325835'), 3: num(5), 4: num(10)})
    assert m.f_dist_cd(c) == 0
    close(val(c[6]), 0.95, ab=1e-6, what='F anchor')
    for n, p, x in [(10, F(3, 10), 4), (25, F(1, 2), 12), (100, F(1, 20), 3)]:
        c = record(4, {0: num(n), 1: cell(str(float(p))), 2: num(x)})
        assert m.binomial_cd(c) == 0
        want = float(sum(math.comb(n, k) * p ** k * (1 - p) ** (n - k) for k in range(x + 1)))
        close(val(c[3]), want, rel=1e-9, what='binomial cd')
        c = record(4, {0: num(n), 1: cell(str(float(p))), 2: num(x)})
        assert m.binomial_pd(c) == 0
        close(val(c[3]), float(math.comb(n, x) * p ** x * (1 - p) ** (n - x)), rel=1e-9, what='binomial pd')
    for lam, x in [(2, 3), (10, 10), (0.5, 0), (25, 30)]:
        c = record(4, {0: cell(repr(lam)), 1: num(x)})
        assert m.poisson_cd(c) == 0
        close(val(c[2]), exact_gamma_q(x + 1, lam), rel=1e-9, what='poisson cd')
    print('# all model checks passed', file=sys.stderr)


# ---------------------------------------------------------------- vectors

def record(n, given):
    return [given.get(i, MARK) for i in range(n)]


out = []


def emit(*parts):
    out.append(' '.join(str(p) for p in parts))


def cells(c):
    return ' '.join(hx(x) for x in c)


def kernel_lines():
    c = cell
    xs = ['0', '0.1', '-0.3', '0.4999', '0.5', '-0.5', '1', '-1', '2.2', '3.99', '4', '-4', '7.5', '15.99', '16', '-16',
          '20', '-1E-50', '1E-20']
    for x in xs:
        for flag in (0, 1, 7):
            emit('erf', hx(c(x)), flag, '->', hx(m.erf_or_erfc(c(x), flag)))
    emit('erf', hx(m.err(3)), 0, '->', hx(m.erf_or_erfc(m.err(3), 0)))
    for y, p, mode in [('0', '0', 0), ('0.3', '0', 0), ('-0.69', '0', 0), ('0.7', '0', 0), ('0.95', '0', 0),
                       ('0.999999', '0', 0), ('-0.9', '0.05', 1), ('-0.9', '0.05', 0), ('-0.9', '0.05', -1),
                       ('-0.99999999', '0.000000005', -1), ('1', '0', 0), ('-1', '0', 0), ('-0.8', '0.1', 2)]:
        emit('inverf', hx(c(y)), hx(c(p)), mode, '->', hx(m.inverse_erf(c(y), c(p), mode)))
    for x in ['1', '2', '0.5', '0.001', '3.7', '10', '171.5', '1000', '1E10', '0']:
        emit('lgamma', hx(c(x)), '->', hx(m.log_gamma(c(x))))
    for a, x in [('1', '0.5'), ('3', '2'), ('2.5', '3.4'), ('10', '5'), ('0.5', '1.2'), ('100', '90'),
                 ('1', '5'), ('3', '4'), ('2.5', '10'), ('0.5', '30'), ('50', '60'), ('5', '200')]:
        for name, fn in (('lgser', m.lower_gamma_series), ('ugfrac', m.upper_gamma_fraction),
                         ('gammap', m.reg_gamma_p), ('gammaq', m.reg_gamma_q)):
            if name == 'lgser' and m.ge(c(x), m.A(c(a), m.ONE)) and a != '100':
                continue
            emit(name, hx(c(a)), hx(c(x)), '->', hx(fn(c(a), c(x))))
    # a series that reaches its 499-term cap, a fraction that reaches its 100
    emit('lgser', hx(c('10000')), hx(c('9999')), '->', hx(m.lower_gamma_series(c('10000'), c('9999'))))
    emit('ugfrac', hx(c('1000')), hx(c('1000.5')), '->', hx(m.upper_gamma_fraction(c('1000'), c('1000.5'))))
    for a, b in [('0.5', '3'), ('3', '0.5'), ('2', '5'), ('2.5', '7.5'), ('100', '300'), ('1E-5', '2')]:
        emit('lbeta', hx(c(a)), hx(c(b)), '->', hx(m.log_beta(c(a), c(b))))
    for a in ['1E-16', '5E-16', '0.3', '1', '7', '15', '15.5', '40', '1E6']:
        emit('lbetahalf', hx(c(a)), '->', hx(m.log_beta_half(c(a))))
    ib = [('2', '3', '0.4', '0.6'), ('5', '5', '0.5', '0.5'), ('0.5', '10', '0.02', '0.98'),
          ('30', '12', '0.7', '0.3'), ('250', '0.5', '0.999', '0.001'), ('3', '0', '0.2', '0.8'),
          ('0', '3', '0.2', '0.8'), ('2', '3', '0', '1'), ('2', '3', '1', '0'), ('-1', '3', '0.2', '0.8'),
          ('2', '-1', '0.2', '0.8'), ('0', '0', '0.2', '0.8'), ('2', '3', '-0.1', '1.1'), ('2', '3', '1.1', '-0.1'),
          ('2', '3', '0.4', '0.6000000000002'), ('2', '3', '0.4', '0.6000000000001'), ('0', '3', '0', '1'),
          ('3', '0', '1', '0'), ('2000', '3000', '0.4', '0.6'), ('1E-3', '1E-3', '0.5', '0.5'),
          ('5E6', '5E6', '0.5', '0.5')]  # the last one runs all 500 steps of the fraction
    for a, b, x, y in ib:
        w, w1 = m.reg_incomplete_beta(c(a), c(b), c(x), c(y))
        emit('ibeta', hx(c(a)), hx(c(b)), hx(c(x)), hx(c(y)), '->', hx(w), hx(w1) if w1 is not None else '-')
    for t in ['0', '0.5', '-1.3', '2', '4.5', '-30', '1E5']:
        for df in ['1', '2', '3', '4', '7', '30', '499', '500', '2.5', '1000', '123456', '2E6', '5E9']:
            emit('ttail', hx(c(t)), hx(c(df)), '->', hx(m.student_t_tail(c(t), c(df))))
    for t in ['0', '0.01', '-0.2', '1', '3', '-40']:
        for n in ['1', '4', '10', '250.5', '1E4']:
            emit('tdens', hx(c(t)), hx(c(n)), '->', hx(m.log_t_density_core(c(t), c(n))))
    for lam in ['0', '0.5', '0.9', '0.95', '0.99', '0.999999']:
        for df in ['1', '2', '3', '5', '9', '10', '20', '100', '1000', '3E6']:
            lc = c(lam)
            q = m.M(m.HALF, m.S(m.ONE, lc))
            emit('invttail', hx(q), hx(lc), hx(c(df)), '->', hx(m.inv_student_t_tail(q, lc, c(df))))
    for x in ['0', '1', '-1.5', '3', '40', '-50']:
        emit('stdnorm', hx(c(x)), '->', hx(m.std_normal_density(c(x))))


CHECKS = [('positiveinteger', m.check_positive_integer), ('nonneginteger', m.check_non_neg_integer),
          ('nonnegative', m.check_non_negative), ('positive', m.check_positive), ('level', m.check_level),
          ('probability', m.check_probability)]


def check_lines():
    half = m.rv.text_to_fraction(b'1\x0b2') if hasattr(m.rv, 'text_to_fraction') else None
    values = [cell('0'), cell('1'), cell('0.999'), cell('-0.1'), cell('2.5'), cell('-1'), m.err(8),
              cell('0.999999999999999'), cell('7')]
    if half is not None and not m.is_err(half):
        values.append(half)
    for name, fn in CHECKS:
        for v in values:
            emit('check', name, hx(v), '->', fn(v))


def rec_line(op, fn, words, given, n, extra=()):
    c = record(n, given)
    inp = list(c)
    rc = fn(c)
    emit(op, *words, *extra, cells(inp), '->', rc, cells(c))


def normal_lines():
    c = cell
    B, NB = m.BOUND, m.NBOUND
    pd = [('0', '1', '0'), ('3', '3', '3'), ('1', '2', '0.5'), ('460', '20', '0'), ('-470', '20', '0'),
          ('23', '1', '0'), ('91', '1', '0'), ('0', '0', '0'), ('0', '-1', '0'), ('5', '1E-50', '5'),
          ('1E99', '1E98', '-1E99'), ('0.3', '17', '0.1')]
    for x, s, mu in pd:
        rec_line('NormalPd', m.normal_pd, [0], {0: c(x), 4: c(s), 5: c(mu)}, 12)
    rec_line('NormalPd', m.normal_pd, [0], {0: m.err(8), 4: c('1'), 5: c('0')}, 12)
    rec_line('NormalPd', m.normal_pd, [0], {0: c('1'), 4: m.err(9), 5: c('0')}, 12)
    cd = [('-1', '1', '1', '0'), ('1', '-1', '1', '0'), ('2', '2', '1', '0'), ('-9.99E99', '9.99E99', '1', '0'),
          ('-30', '-25', '1', '0'), ('25', '30', '1', '0'), ('-0.2', '0.4', '1', '0'), ('-0.2', '3', '1', '0'),
          ('-0.2', '30', '1', '0'), ('-3', '-0.1', '1', '0'), ('-3', '0.3', '1', '0'), ('-3', '-1', '1', '0'),
          ('-3', '4', '1', '0'), ('-3', '40', '1', '0'), ('-40', '-3', '1', '0'), ('-40', '0.2', '1', '0'),
          ('-40', '3', '1', '0'), ('1', '3', '1', '0'), ('1', '40', '1', '0'), ('0.1', '0.2', '1', '0'),
          ('80', '120', '15', '100'), ('99', '101', '0.5', '100'), ('1', '2', '0', '0'), ('1', '2', '1', '9E99'),
          ('-9.99E99', '9.99E99', '1E-10', '0'), ('4', '-4', '2', '1'), ('0.7', '0.8', '0.01', '0.75')]
    for lo, hi, s, mu in cd:
        rec_line('NormalCd', m.normal_cd, [0], {1: c(lo), 2: c(hi), 4: c(s), 5: c(mu)}, 12)
    rec_line('NormalCd', m.normal_cd, [0], {1: m.err(8), 2: c('1'), 4: c('1'), 5: c('0')}, 12)
    inv = [('0.5', '1', '0'), ('0.975', '1', '0'), ('0.025', '1', '0'), ('0.9999', '5E99', '0'),
           ('0.0001', '5E99', '0'), ('1', '1', '0'), ('0', '1', '0'), ('0.3', '2', '10'), ('0.95', '1E-3', '-4'),
           ('1E-10', '1', '0'), ('0.99', '1E99', '9.9E99'), ('0.01', '1E99', '-9.9E99'), ('0.01', '1E99', '9.9E99'),
           ('0.6', '3E99', '8E99'), ('1.1', '1', '0'), ('0.5', '0', '0'), ('0.999999', '1', '0'),
           ('0.8', '0.5', '9.99E99')]
    for tail in (-1, 0, 1, 2):
        for area, s, mu in inv:
            rec_line('InvNormal', lambda r: m.inv_normal([0, tail], r), [tail], {3: c(area), 4: c(s), 5: c(mu)}, 12)
    for conf in ['0.95', '0.99', '0.5', '0', '0.999999']:
        ov = c(conf)
        area = m.A(m.HALF, m.M(m.HALF, ov))
        for flag in (1, 0):
            rec_line('InvNormalCore', lambda r: m.inv_normal_core([0, -1], r, ov, flag), [-1],
                     {3: area, 4: m.ONE, 5: m.ZERO}, 12, extra=(hx(ov), flag))


def t_lines():
    c = cell
    for x, df in [('0', '1'), ('1', '1'), ('0.05', '5'), ('2', '5'), ('-3', '30'), ('1', '0.5'), ('40', '2'),
                  ('0', '0'), ('1', '-2'), ('0.5', '1E6'), ('1E50', '3'), ('0', '1E-30')]:
        rec_line('StudentTPd', m.student_t_pd, [], {0: c(x), 4: c(df)}, 9)
    for lo, hi, df in [('-2', '2', '5'), ('2', '-2', '5'), ('-1', '3', '10'), ('1', '3', '10'), ('-3', '-1', '10'),
                       ('3', '-1', '10'), ('1', '1', '4'), ('-9.99E99', '2.228139', '10'), ('0', '1', '499'),
                       ('0', '1', '500'), ('0', '1', '2.5'), ('0', '1', '2E6'), ('-1', '1', '0'),
                       ('0.5', '1.5', '600'), ('-4', '-2', '1')]:
        rec_line('StudentTCd', m.student_t_cd, [], {1: c(lo), 2: c(hi), 4: c(df)}, 9)
    for lam, df in [('0.95', '5'), ('0.95', '10'), ('0.95', '1'), ('0.5', '1'), ('0.9', '2'), ('0', '7'),
                    ('1', '7'), ('0.9999999996', '20'), ('0.99', '600'), ('0.95', '2E6'), ('1.5', '3'),
                    ('0.95', '0'), ('0.999', '9'), ('0.95', '3.5')]:
        rec_line('InvStudentT', m.inv_student_t, [], {3: c(lam), 4: c(df)}, 9)
    for x, df in [('1', '1'), ('0', '2'), ('-1', '3'), ('3.5', '4'), ('100', '10'), ('2', '2.5'), ('2', '0'),
                  ('1E-30', '1'), ('1000', '3')]:
        rec_line('ChiSquarePd', m.chi_square_pd, [], {0: c(x), 3: c(df)}, 9)
    for lo, hi, df in [('0', '3.841459', '1'), ('-5', '0', '3'), ('4', '1', '3'), ('-2', '2', '2'), ('1', '1', '4'),
                       ('0', '18.307', '10'), ('5', '200', '50'), ('0', '1', '1.5')]:
        rec_line('ChiSquareCd', m.chi_square_cd, [], {1: c(lo), 2: c(hi), 3: c(df)}, 9)
    for x, n, d in [('1', '5', '10'), ('1E10', '5', '10'), ('0', '2', '2'), ('2', '1E9', '1E8'), ('0.5', '1', '1'),
                    ('3', '2', '0'), ('1E-5', '30', '40')]:
        rec_line('FDistPd', m.f_dist_pd, [], {0: c(x), 3: c(n), 4: c(d)}, 9)
    for lo, hi, n, d in [('0', '3.325835', '5', '10'), ('3', '1', '5', '10'), ('-2', '0', '5', '10'),
                         ('-2', '1', '2', '2'), ('1', '1', '2', '3'), ('0.2', '0.7', '30', '4'),
                         ('1E99', '9E99', '1', '1'), ('0.5', '2', '3', '1.5')]:
        rec_line('FDistCd', m.f_dist_cd, [], {1: c(lo), 2: c(hi), 3: c(n), 4: c(d)}, 9)


def discrete_lines():
    c = cell
    for n, p, x in [('5', '0', '0'), ('5', '0', '2'), ('5', '1', '5'), ('5', '1', '4'), ('5', '0.3', '6'),
                    ('5', '0.3', '2.5'), ('0', '0.3', '1'), ('5', '0.3', '-1'), ('20', '1E-90', '1'),
                    ('20', '0.1', '3'), ('20', '0.1000001', '3'), ('100', '0.5', '50'), ('2E97', '0.5', '1'),
                    ('5', '1.2', '1'), ('1000', '0.999', '995')]:
        rec_line('BinomialPd', m.binomial_pd, [], {0: c(n), 1: c(p), 2: c(x)}, 4)
    for n, p, x in [('5', '0.3', '5'), ('5', '0.3', '7'), ('5', '0.3', '-1'), ('5', '0', '0'), ('5', '1', '0'),
                    ('5', '0.3', '2'), ('100', '0.5', '45'), ('1E99', '0.5', '3'), ('5', '0', '2'),
                    ('5', '1', '2'), ('5', '0.3', '1.5')]:
        rec_line('BinomialCd', m.binomial_cd, [], {0: c(n), 1: c(p), 2: c(x)}, 4)
    for lam, x in [('2', '90'), ('3', '90'), ('2', '0'), ('2', '3'), ('0', '1'), ('2', '1.5'), ('2', '-2'),
                   ('1E3', '5E97'), ('50', '2'), ('700', '5')]:
        rec_line('PoissonPd', m.poisson_pd, [], {0: c(lam), 1: c(x)}, 4)
    for lam, x in [('10', '10'), ('2', '0'), ('2', '-1'), ('0.5', '3'), ('-1', '3'), ('3', '1E99'),
                   ('150', '140')]:
        rec_line('PoissonCd', m.poisson_cd, [], {0: c(lam), 1: c(x)}, 4)
    for name, fn in (('GeometricPd', m.geometric_pd), ('GeometricCd', m.geometric_cd)):
        for p, x in [('0.3', '1'), ('0.3', '4'), ('1', '1'), ('1', '5'), ('0', '3'), ('0.3', '0'), ('0.3', '2.5'),
                     ('0.99', '60'), ('0.99', '40'), ('0.5', '1E4'), ('1.5', '2'), ('0.0001', '300')]:
            rec_line(name, fn, [], {0: c(p), 1: c(x)}, 4)


def list_lines():
    c = cell
    cases = [
        ('BinomialPd', m.binomial_pd, {0: c('5'), 1: c('0.3')}, 2, 3, ['0', '2', '5']),
        ('BinomialCd', m.binomial_cd, {0: c('5'), 1: c('0.3')}, 2, 3, ['1', '2.5', '3']),
        ('PoissonPd', m.poisson_pd, {0: c('2.5')}, 1, 2, ['0', '1', '7', '-1']),
        ('PoissonCd', m.poisson_cd, {0: c('2.5')}, 1, 2, ['3']),
        ('GeometricPd', m.geometric_pd, {0: c('0.25')}, 1, 2, ['1', '2', '3']),
        ('GeometricCd', m.geometric_cd, {0: c('0.25')}, 1, 2, ['4', '0.5', '6']),
    ]
    for op, fn, given, xi, ri, xs in cases:
        rec = record(4, given)
        inp = list(rec)
        answers = [m.ZERO] * len(xs)
        rc = 0
        for i, x in enumerate(xs):
            rec[xi] = c(x)
            rc = fn(rec)
            if rc:
                break
            answers[i] = rec[ri]
        emit('list', op, cells(inp), ','.join(hx(c(x)) for x in xs), '->', rc, ','.join(hx(a) for a in answers))


def main():
    random.seed(95)
    checks()
    emit('# Generated by gen_dist_vectors.py from dist_model.py; do not edit.')
    kernel_lines()
    check_lines()
    normal_lines()
    t_lines()
    discrete_lines()
    list_lines()
    sys.stdout.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
