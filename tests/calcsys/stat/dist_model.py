"""Reference model of the special-function kernels and the probability
distributions of the statistics application, on the landed models of the
real operations (gen_real_vectors.py, gen_complex_vectors.py).

Every step is one real operation on 12-byte cells, rounded as the value layer
rounds it: + is RealAddClean, - RealSubtractClean, * RealMultiply, / RealDivide,
and exp, ln, sqrt, arctan, sin, cos, tan the real functions (radians). A cell
is a 12-byte bytes object; an error value carries 0xF0 and its number.

The module only computes; gen_dist_vectors.py checks it against independent
values and writes the vectors.
"""

import contextlib
import io
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'numbers'))
with contextlib.redirect_stdout(io.StringIO()):
    import gen_real_vectors as rv  # noqa: E402
    import gen_complex_vectors as cv  # noqa: E402

MA, BREAK, DIM = 3, 1, 9


def cell(text):
    return rv.text_to_value(text.encode())


def num(n):
    return rv.int_to_value(n)


def err(code):
    return rv.err_cell(code)


def is_err(c):
    return rv.is_error(c)


def code(c):
    return c[1] if is_err(c) else 0


A = cv.add_clean
S = cv.sub_clean
M = cv.mul
D = cv.div
ABS = rv.real_abs
NEG = rv.real_negate
SQRT = rv.real_sqrt
INTG = rv.RealIntg
CLEAN = rv.real_clean_noise


def EXP(a): return cv.kfun('exp', a)
def LN(a): return cv.kfun('ln', a)
def LN1P(a): return cv.kfun('ln1p', a)
def ATAN(a): return cv.kfun('atan', a, 1)
def SIN(a): return cv.kfun('sin', a, 1)
def COS(a): return cv.kfun('cos', a, 1)
def TAN(a): return cv.kfun('tan', a, 1)


def lt(a, b): return rv.RealIsLess(a, b) == 1
def gt(a, b): return rv.RealIsGreater(a, b) == 1
def le(a, b): return rv.RealIsLessEqual(a, b) == 1
def ge(a, b): return rv.RealIsGreaterEqual(a, b) == 1
def eq(a, b): return rv.RealIsEqual(a, b) == 1


ZERO = rv.zero_cell()
ONE, TWO = num(1), num(2)
HALF = cell('0.5')
PI = cell('3.1415926535898')
LN2 = cell('0.693147180559945')
SQRT2 = cell('1.4142135623731')
SQRT2PI = cell('2.506628274631')
BOUND = cell('9.99E99')
NBOUND = cell('-9.99E99')
EXPLIM = cell('227.85')

# The constant table: every coefficient with the digits it is printed with.
TABLE = {
    'erf_a': ['3.16112374387057', '113.86415415105', '377.485237685302', '3209.37758913847', '0.185777706184603'],
    'erf_b': ['23.6012909523441', '244.024637934444', '1282.61652607737', '2844.23683343917'],
    'erf_c': ['0.56418849698867', '8.88314979438838', '66.1191906371416', '298.6351381974', '881.952221241769',
              '1712.04761263407', '2051.07837782607', '1230.339354798', '2.15311535474404E-8'],
    'erf_d': ['15.7449261107098', '117.693950891312', '537.18110186201', '1621.38957456669', '3290.79923573346',
              '4362.61909014325', '3439.36767414372', '1230.33935480375'],
    'erf_p': ['0.305326634961232', '0.360344899949804', '0.125781726111229', '0.0160837851487423',
              '6.58749161529838E-4', '0.0163153871373021'],
    'erf_q': ['2.56852019228982', '1.87295284992346', '0.527905102951428', '0.0605183413124413',
              '0.00233520497626869'],
    'inv_a': ['0.886226899', '-1.645349621', '0.914624893', '-0.140543331'],
    'inv_b': ['-2.118377725', '1.442710462', '-0.329097515', '0.012229801'],
    'inv_c': ['-1.970840454', '-1.624906493', '3.429567803', '1.641345311'],
    'inv_d': ['3.5438892', '1.6370678'],
    'lgamma': ['5716.40018827434', '-14815.3042676841', '14291.4927765748', '-6348.16021764148', '1301.6082860584',
               '-108.176705351664', '2.60569650598251', '-0.00742345286729904', '5.402844018E-8', '-4.064632E-9'],
}
K = {k: [cell(t) for t in v] for k, v in TABLE.items()}
C_INV_SQRT_PI = cell('0.564189583547756')
C_TWO_OVER_SQRT_PI = cell('1.12837916709551')
C_LN_SQRT_PI = cell('0.5723649429247')
C_INV_SQRT_2PI = cell('0.398942280401432')


def first_error(*cells):
    for c in cells:
        if is_err(c):
            return c[:2] + bytes(10)
    return None


# ---------------------------------------------------------------- kernels

def erf_or_erfc(x, flag):
    e = first_error(x)
    if e:
        return e
    u = ABS(x)
    if lt(u, HALF):
        y = M(x, x)
        a, b = K['erf_a'], K['erf_b']
        P = a[4]
        for c in a[0:4]:
            P = A(M(P, y), c)
        Q = A(y, b[0])
        for c in b[1:4]:
            Q = A(M(Q, y), c)
        r = D(M(x, P), Q)
        return r if flag == 0 else S(ONE, r)
    if lt(u, num(4)):
        c, d = K['erf_c'], K['erf_d']
        P = c[8]
        for k in c[0:8]:
            P = A(M(P, u), k)
        Q = A(u, d[0])
        for k in d[1:8]:
            Q = A(M(Q, u), k)
        E = D(M(EXP(NEG(M(u, u))), P), Q)
    elif lt(u, num(16)):
        p, q = K['erf_p'], K['erf_q']
        w = D(ONE, M(x, x))
        P = p[5]
        for k in p[0:5]:
            P = A(M(P, w), k)
        Q = A(w, q[0])
        for k in q[1:5]:
            Q = A(M(Q, w), k)
        E = D(M(EXP(NEG(M(x, x))), S(C_INV_SQRT_PI, D(M(w, P), Q))), u)
    else:
        E = ZERO
    if flag == 0:
        return S(ONE, E) if ge(x, ZERO) else S(E, ONE)
    return E if ge(x, ZERO) else S(TWO, E)


def erfc(x):
    return erf_or_erfc(x, 1)


def inverse_erf(y, p, mode):
    e = first_error(y)
    if e:
        return e
    seven = cell('0.7')
    c, d = K['inv_c'], K['inv_d']

    def tail(z):
        n = A(M(A(M(A(M(c[3], z), c[2]), z), c[1]), z), c[0])
        m = A(M(A(M(d[1], z), d[0]), z), ONE)
        return D(n, m)

    if lt(ABS(y), cell('1E-8')):
        return D(y, C_TWO_OVER_SQRT_PI)
    if lt(ABS(y), seven):
        a, b = K['inv_a'], K['inv_b']
        z = M(y, y)
        n = A(M(A(M(A(M(a[3], z), a[2]), z), a[1]), z), a[0])
        m = A(M(A(M(A(M(A(M(b[3], z), b[2]), z), b[1]), z), b[0]), z), ONE)
        x = D(M(y, n), m)
        for _ in range(2):
            x = S(x, D(S(erf_or_erfc(x, 0), y), M(C_TWO_OVER_SQRT_PI, EXP(NEG(M(x, x))))))
        return x
    # The tail w = erfc(|x|), its differences not noise-cleaned.
    upper = ge(y, seven)
    if upper:
        w = cv.sub(ONE, y)
        half = D(w, TWO)
    else:
        half = p if mode in (-1, 1) else D(cv.add(ONE, y), TWO)
        w = M(TWO, half)
    x = tail(SQRT(NEG(LN(half))))
    if not upper:
        x = NEG(x)
    # Below w = 2E-3 four Newton steps on erfc(|x|) = w, else two on erf(x) = y.
    far = lt(w, cell('2E-3'))
    for _ in range(4 if far else 2):
        slope = M(C_TWO_OVER_SQRT_PI, EXP(NEG(M(x, x))))
        if far:
            delta = M(cv.sub(D(erf_or_erfc(x if upper else NEG(x), 1), w), ONE), D(w, slope))
            x = cv.add(x, delta) if upper else cv.sub(x, delta)
        else:
            x = S(x, D(S(erf_or_erfc(x, 0), y), slope))
    return x


def log_gamma(x):
    e = first_error(x)
    if e:
        return e
    t = A(x, cell('9.5'))
    s = ONE
    for i in range(1, 11):
        s = A(s, D(K['lgamma'][i - 1], A(x, num(i))))
    return A(S(M(A(x, HALF), LN(t)), t), LN(D(M(SQRT2PI, s), x)))


EPS16 = cell('5E-16')


def lower_gamma_series(a, x):
    e = first_error(a, x)
    if e:
        return e
    t = s = ONE
    n = 1
    while n < 500:
        r = D(x, A(a, num(n)))
        tp = t
        t = M(t, r)
        s = A(s, t)
        if lt(tp, M(EPS16, S(ONE, r))):
            return s
        n += 1
    return err(MA)


def upper_gamma_fraction(a, x):
    e = first_error(a, x)
    if e:
        return e
    xp = S(A(x, ONE), a)
    u = ZERO
    ee = M(S(S(x, ONE), a), xp)
    g = M(num(4), xp)
    f = S(ONE, a)
    r = ZERO
    t = s = ONE
    converged = False
    for _ in range(150):
        tp = t
        u = A(u, f)
        ee = A(ee, g)
        g = A(g, num(8))
        f = A(f, TWO)
        c = M(u, A(ONE, r))
        r = D(c, S(ee, c))
        t = M(r, t)
        s = A(s, t)
        converged = eq(t, ZERO) or (gt(tp, ZERO) and gt(r, ZERO) and lt(tp, M(EPS16, S(ONE, r))))
        if converged:
            break
    if not converged and not lt(ABS(t), M(EPS16, ABS(s))):
        return err(MA)
    return D(s, xp)


# ---------------------------------------------------------------- saddle-point forms

RADD = cv.add
RSUB = cv.sub
TENTH = cell('0.1')


def ln_one_minus(p):
    if le(p, cell('1E-85')):
        return NEG(p)
    if le(p, TENTH):
        h = D(p, num(13))
        for k in range(12, 1, -1):
            h = M(A(D(ONE, num(k)), h), p)
        return NEG(M(A(ONE, h), p))
    return LN(RSUB(ONE, p))


def significant_digits(v):
    if rv.is_fraction(v):
        return 15
    for k in range(15, 1, -1):
        byte = v[k // 2 + 1]
        if (byte >> 4 if k % 2 == 0 else byte & 0x0F) != 0:
            return k
    return 1


def exact_product(a, b):
    return significant_digits(a) + significant_digits(b) <= 15


ST = [cell(t) for t in ('8.33333333333333E-2', '2.77777777777778E-3', '7.93650793650794E-4',
                        '5.95238095238095E-4', '8.41750841750842E-4')]
LN_SQRT_2PI = cell('0.918938533204673')


def stirling(n):
    s0, s1, s2, s3, s4 = ST
    if not gt(n, num(15)):
        return S(A(S(log_gamma(A(n, ONE)), M(A(n, HALF), LN(n))), n), LN_SQRT_2PI)
    if gt(n, cell('1E8')):
        return D(s0, n)
    nn = M(n, n)
    if gt(n, num(500)):
        inner = s1
    elif gt(n, num(80)):
        inner = S(s1, D(s2, nn))
    elif gt(n, num(35)):
        inner = S(s1, D(S(s2, D(s3, nn)), nn))
    else:
        inner = S(s1, D(S(s2, D(S(s3, D(s4, nn)), nn)), nn))
    return D(S(s0, D(inner, nn)), n)


def deviance(x, m, d=None):
    if eq(x, ZERO):
        return m
    if d is None:
        d = RSUB(x, m)
    sm = RADD(x, m)
    if lt(ABS(d), M(TENTH, sm)):
        v = D(d, sm)
        v2 = M(v, v)
        total, ej = M(d, v), M(M(TWO, x), v)
        for j in range(1, 40):
            ej = M(ej, v2)
            nxt = A(total, D(ej, num(2 * j + 1)))
            if eq(nxt, total):
                break
            total = nxt
        return total
    q = D(x, m)
    lnq = S(LN(x), LN(m)) if is_err(q) or cv.is_zero(q) else LN(q)
    return A(M(x, lnq), NEG(d))


def poisson_saddle(k, m):
    if eq(k, ZERO):
        return EXP(NEG(m))
    dev = deviance(k, m)
    if is_err(dev):
        return ZERO
    l = NEG(A(stirling(k), dev))
    return D(EXP(l), M(SQRT2PI, SQRT(k)))


def difference_from_product(k, n, p):
    """k - n·p from the parts of n and p: their first 6 digits and the rest."""
    def split(v):
        high = rv.round_digits_cell(v, 7)
        return high, RSUB(v, high)
    nh, nl = split(n)
    ph, pl = split(p)
    d = RSUB(k, M(nh, ph))
    d = RSUB(d, M(nh, pl))
    d = RSUB(d, M(nl, ph))
    return RSUB(d, M(nl, pl))


def binomial_saddle(k, n, p, q, ln_factor=None, roughness=None, q_is_one_minus_p=False, typed_p=False):
    """The binomial density times e^ln_factor, the factor in the exponent;
    roughness (a one-element list), when given, takes 1E-15·|k - n·p| in
    place of Ma ERROR. q_is_one_minus_p: p and q are roundings of a ratio
    and its complement; the smaller's difference gives both deviances'."""
    if ln_factor is None:
        ln_factor = ZERO
    if eq(p, ZERO):
        return EXP(ln_factor) if eq(k, ZERO) else ZERO
    if eq(q, ZERO):
        return EXP(ln_factor) if eq(k, n) else ZERO
    if eq(k, ZERO):
        return EXP(A(M(n, ln_one_minus(p) if lt(p, TENTH) else LN(q)), ln_factor))
    if eq(k, n):
        return EXP(A(M(n, ln_one_minus(q) if lt(q, TENTH) else LN(p)), ln_factor))
    if lt(k, ZERO) or gt(k, n):
        return ZERO
    np_, nq, rest = M(n, p), M(n, q), RSUB(n, k)
    exact = exact_product(n, p) and exact_product(n, q) and eq(RADD(p, q), ONE) and lt(n, cell('1E15'))
    difference_exact = typed_p and not exact and lt(n, cell('1E15')) and eq(RADD(p, q), ONE)
    if difference_exact:
        d = difference_from_product(k, n, p)
        d1, d2 = deviance(k, np_, d), deviance(rest, nq, NEG(d))
    elif not q_is_one_minus_p:
        d1, d2 = deviance(k, np_), deviance(rest, nq)
    elif lt(p, q):
        d = RSUB(k, np_)
        d1, d2 = deviance(k, np_, d), deviance(rest, nq, NEG(d))
    else:
        d = RSUB(rest, nq)
        d1, d2 = deviance(k, np_, NEG(d)), deviance(rest, nq, d)
    if is_err(d1) or is_err(d2):
        return ZERO
    lc = S(S(S(S(stirling(n), stirling(k)), stirling(rest)), d1), d2)
    small, large = (rest, k) if gt(k, rest) else (k, rest)
    lf = A(LN(small), LN(D(large, n)))
    f = D(EXP(A(S(lc, M(HALF, lf)), ln_factor)), SQRT2PI)
    if not exact and not difference_exact and not is_err(f) and not cv.is_zero(f) and gt(ABS(RSUB(k, np_)), cell('5E4')):
        if roughness is None:
            return err(MA)
        cost = M(cell('1E-15'), ABS(RSUB(k, np_)))
        if gt(cost, roughness[0]):
            roughness[0] = cost
    return f


def ln_one_plus_minus(t):
    if not lt(ABS(t), cell('0.25')):
        return RSUB(LN1P(t), t)
    power, total = t, ZERO
    for j in range(2, 60):
        power = M(power, t)
        term = D(power, num(j))
        total = RSUB(total, term) if j % 2 == 0 else RADD(total, term)
        if lt(ABS(term), M(cell('5E-17'), ABS(total))):
            break
    return total


ASY_A = [cell(t) for t in ('0.666666666666667', '-2.96296296296296E-2', '2.82186948853616E-3',
                           '1.88124632569077E-3', '-7.11959888914621E-4', '-6.78372585094121E-4',
                           '4.72864194857793E-4')]
ASY_B = [cell(t) for t in ('8.33333333333333E-2', '3.47222222222222E-3', '-2.68132716049383E-3',
                           '-2.29472093621399E-4', '7.84039221720067E-4', '6.97281375836586E-5',
                           '-5.92166437353694E-4')]


def poisson_asymptotic(k, m, lower, dfm=None):
    if dfm is None:
        dfm = RSUB(m, k)
    pt = NEG(ln_one_plus_minus(D(dfm, k)))
    s2pt = SQRT(M(M(TWO, k), pt))
    if lt(dfm, ZERO):
        s2pt = NEG(s2pt)
    res12 = ZERO
    term1 = ig1 = SQRT(k)
    term2 = ig2 = s2pt
    for i in range(1, 8):
        res12 = A(res12, M(ig1, ASY_A[i - 1]))
        res12 = A(res12, M(ig2, ASY_B[i - 1]))
        term1 = M(term1, D(pt, num(i)))
        term2 = M(term2, D(M(TWO, pt), num(2 * i + 1)))
        ig1 = A(D(ig1, k), term1)
        ig2 = A(D(ig2, k), term2)
    elfb, power = k, ONE
    for i in range(1, 8):
        elfb = A(elfb, M(power, ASY_B[i - 1]))
        power = D(power, k)
    if not lower:
        elfb = NEG(elfb)
    f = D(res12, elfb)
    arg = D(s2pt if lower else NEG(s2pt), SQRT2)
    normal = M(HALF, erfc(arg))
    density = D(EXP(NEG(M(k, pt))), SQRT2PI)
    return A(normal, M(f, density))


def poisson_lower_series(m, y):
    eps = EPS16
    term, total = ONE, ZERO
    for _ in range(4000):
        if lt(y, ONE) or le(term, M(total, eps)):
            break
        term = M(term, D(y, m))
        total = A(total, term)
        y = RSUB(y, ONE)
    if le(term, M(total, eps)) or (lt(y, ONE) and whole(y)):
        return total
    return err(MA)


def large_gamma(a, x, upper, dfm=None, am1=None):
    if am1 is None:
        am1 = RSUB(a, ONE)
    if le(x, am1) and lt(x, M(cell('0.8'), A(a, num(50)))):
        s = lower_gamma_series(a, x)
        if is_err(s):
            return s
        p = M(poisson_saddle(a, x), s)
        return S(ONE, p) if upper else p
    if lt(am1, x) and lt(a, M(cell('0.8'), A(x, num(50)))):
        s = poisson_lower_series(x, am1)
        if is_err(s):
            return s
        q = M(poisson_saddle(am1, x), A(ONE, s))
        return q if upper else S(ONE, q)
    return poisson_asymptotic(am1, x, upper, dfm)


def chi_square_gamma_tail(df, x, upper):
    a, v = M(df, HALF), M(x, HALF)
    if not gt(a, num(100)):
        return reg_gamma(a, v, upper)
    return large_gamma(a, v, upper, M(RADD(RSUB(x, df), TWO), HALF))


def beta_front(a, b, x, y, lx, ly, ln_scale=None, roughness=None):
    """The front times e^ln_scale, the scale in its exponent; roughness (a
    one-element list), when given, takes the relative error of a rounded x or
    y in place of Ma ERROR."""
    if ln_scale is None:
        ln_scale = ZERO
    if gt(A(a, b), num(100)) and ge(a, ONE) and ge(b, ONE):
        low, high = (a, b) if lt(a, b) else (b, a)
        smaller, larger = (x, y) if lt(x, y) else (y, x)
        complement = whole(M(smaller, cell('1E15'))) and eq(RSUB(ONE, smaller), larger)
        rounding = smaller if lt(smaller, cell('5E-16')) else cell('5E-16')
        if lt(low, num(100)) and gt(M(high, rounding), cell('5E-11')) and not complement:
            if lx is not None and ly is not None:
                # The logs given: the front in one exponent, ln B of the large
                # and the small shape without cancelling.
                sm = A(high, low)
                dif = A(M(low, LN(high)), M(S(sm, HALF), LN1P(D(low, high))))
                dif = S(dif, low)
                dif = S(dif, D(low, M(num(12), M(high, sm))))
                lb = S(log_gamma(low), dif)
                return EXP(A(S(S(A(M(a, lx), M(b, ly)), LN(a)), lb), ln_scale))
            if roughness is None:
                return err(MA)
            roughness[0] = M(high, rounding)
        n = RSUB(A(a, b), TWO)
        factor = D(M(M(RSUB(A(a, b), ONE), x), y), a)
        return binomial_saddle(RSUB(a, ONE), n, x, y, A(LN(factor), ln_scale), roughness,
                               lx is not None and ly is not None)
    if lx is None:
        lx, ly = LN(x), LN(y)
    return EXP(A(S(S(A(M(a, lx), M(b, ly)), LN(a)), log_beta(a, b)), ln_scale))



def reg_gamma(a, x, upper):
    e = first_error(a, x)
    if e:
        return e
    if gt(a, num(100)):
        return large_gamma(a, x, upper)
    if lt(x, A(a, ONE)):
        L = log_gamma(A(a, ONE))
        ser = lower_gamma_series(a, x)
    else:
        L = log_gamma(a)
        ser = upper_gamma_fraction(a, x)
    if upper:
        ex = S(S(M(a, LN(x)), x), L)
    else:
        ex = S(A(NEG(x), M(a, LN(x))), L)
    f = M(EXP(ex), ser)
    series = lt(x, A(a, ONE))
    if series:
        return S(ONE, f) if upper else f
    return f if upper else S(ONE, f)


def reg_gamma_p(a, x):
    return reg_gamma(a, x, False)


def reg_gamma_q(a, x):
    return reg_gamma(a, x, True)


def log_beta(a, b):
    e = first_error(a, b)
    if e:
        return e
    if eq(a, HALF):
        return log_beta_half(b)
    if eq(b, HALF):
        return log_beta_half(a)
    return S(A(log_gamma(a), log_gamma(b)), log_gamma(A(a, b)))


def log_beta_half(a):
    e = first_error(a)
    if e:
        return e
    a2 = M(TWO, a)
    if le(a2, cell('1E-15')):
        return NEG(LN(a))
    if gt(a2, num(30)):
        y = D(ONE, a2)
        w = M(y, y)
        s = M(num(-4340), w)
        s = M(A(s, num(765)), w)
        s = M(S(s, num(252)), w)
        s = M(A(s, num(210)), w)
        s = M(S(s, num(1260)), y)
        return A(C_LN_SQRT_PI, D(A(s, M(num(2520), LN(a))), num(-5040)))
    return A(S(log_gamma(a), log_gamma(A(a, HALF))), C_LN_SQRT_PI)


class Break(Exception):
    pass


def reg_incomplete_beta(a, b, x, y, polls=None, logs=None):
    """(w, w1); w1 is None where it stays unwritten. polls: a list of break
    answers consumed one per completed fraction step (None: never). logs:
    (ln x, ln y) from the caller (None: formed here as ln x and ln y); with
    them and b <= 1 (after the swap) the fraction's first denominator and
    each 1 + d2 are formed from y, which keeps the digits for a large a with x
    near 1, and it stops at 1E-13."""
    e = first_error(a, b, x, y)
    if e:
        return e, None
    maerr = err(MA)
    if lt(a, ZERO) or lt(b, ZERO) or (eq(a, ZERO) and eq(b, ZERO)) or lt(x, ZERO) or gt(x, ONE):
        return maerr, None
    yfault = lt(y, ZERO) or gt(y, ONE)
    if gt(ABS(S(S(A(x, y), HALF), HALF)), M(num(3), cell('5E-14'))):
        return maerr, None
    if (eq(x, ZERO) and eq(a, ZERO)) or (eq(y, ZERO) and eq(b, ZERO)) or yfault:
        return maerr, None
    if eq(x, ZERO) or eq(b, ZERO):
        return ZERO, ONE
    if eq(y, ZERO) or eq(a, ZERO):
        return ONE, ZERO
    lx, ly = logs if logs is not None else (None, None)
    total = A(A(a, b), TWO)
    swapped = (not gt(y, D(A(b, ONE), total))) if gt(x, HALF) else (not lt(x, D(A(a, ONE), total)))
    if swapped:
        a, b, x, y, lx, ly = b, a, y, x, ly, lx
    fine = logs is not None and (not gt(b, ONE) or gt(x, HALF))
    over_one = gt(b, ONE)
    qab, qap, qam = A(a, b), A(a, ONE), S(a, ONE)
    slow = gt(qab, num(2000))
    exact_numerators = slow and lt(qab, cell('1E15'))
    am = bm = az = ONE
    if not fine and exact_numerators:
        bz = D(RSUB(qap, M(qab, x)), qap)
    elif not fine:
        bz = S(ONE, D(M(qab, x), qap))
    else:
        bz = D(A(S(ONE, b), M(qab, y)), qap)
    aold = ZERO
    tol = cell('1E-13') if fine else cell('7.5E-12')
    state = {'step': ZERO, 'last': ZERO}

    def still_open():
        coarse = gt(ABS(S(az, aold)), M(tol, ABS(az)))
        if not slow:
            return coarse
        state['last'] = state['step']
        state['step'] = ABS(RSUB(az, aold))
        step, last = state['step'], state['last']
        if coarse:
            return True
        if cv.is_zero(step):
            return False
        if cv.is_zero(last) or not lt(step, last):
            return True
        r = D(step, last)
        return gt(M(step, r), M(M(cell('1E-11'), ABS(az)), S(ONE, r)))
    m = 1
    converged = False
    while m <= 16000:
        if not still_open():
            converged = True
            break
        em, tem = num(m), num(2 * m)
        d = M(D(D(M(em, S(b, em)), A(qam, tem)), A(a, tem)), x)
        ap = A(az, M(d, am))
        bp = A(bz, M(d, bm))
        den = M(A(a, tem), A(qap, tem))
        if not fine and not exact_numerators:
            d = M(D(M(NEG(D(A(a, em), A(a, tem))), A(qab, em)), A(qap, tem)), x)
            app = A(ap, M(d, az))
            bpp = A(bp, M(d, bz))
        elif not fine:
            # 1 + d2 = ((a + 2m)(a + 1 + 2m) - (a + m)(a + b + m)x)/((a + 2m)(a + 1 + 2m))
            e = D(RSUB(den, M(M(A(a, em), A(qab, em)), x)), den)
            app = A(M(e, az), M(d, am))
            bpp = A(M(e, bz), M(d, bm))
        else:
            # 1 + d2 = y + x·(a(1 - b + 2m) + m(2 - b + 3m))/((a + 2m)(a + 1 + 2m)),
            # for b > 1 (a(1 - b + 2m) + m(2 - b + 3m) + (a + m)(a + b + m)y)/(...)
            top = A(M(a, A(S(ONE, b), tem)), M(em, A(S(TWO, b), M(num(3), em))))
            if over_one:
                e = D(A(top, M(M(A(a, em), A(qab, em)), y)), den)
            else:
                e = A(y, M(x, D(top, den)))
            app = A(M(e, az), M(d, am))
            bpp = A(M(e, bz), M(d, bm))
        aold = az
        if lt(bpp, ONE) and gt(ABS(app), M(BOUND, bpp)):
            return maerr, None
        am, bm, az, bz = D(ap, bpp), D(bp, bpp), D(app, bpp), ONE
        if polls is not None and polls and polls.pop(0):
            return err(BREAK), None
        m += 1
    if not converged and still_open():
        return maerr, None
    roughness = [ZERO]
    bt = beta_front(a, b, x, y, lx, ly, None, roughness)
    if is_err(bt):
        return bt, None
    v = M(bt, az)
    tail, rest = v, S(ONE, v)
    # Beyond a + b = 5E6 only a tail of 0 and the complement of a tail of at
    # most 1E-3 stand.
    def below_range():
        if not cv.is_zero(v):
            return False
        full = beta_front(a, b, x, y, lx, ly, LN(az)) if gt(az, ZERO) else v
        return cv.is_zero(full)

    if gt(qab, cell('5E6')) and not below_range():
        tail = maerr
        if gt(v, cell('1E-3')):
            rest = maerr
    # A front of relative error e: only 1 - v for e <= 1 and e·v <= 1E-11.
    if not cv.is_zero(roughness[0]):
        tail = maerr
        if gt(roughness[0], ONE) or gt(M(roughness[0], v), cell('1E-11')):
            rest = maerr
    return (rest, tail) if swapped else (tail, rest)


# ---------------------------------------------------------------- t kernels

TWO_E6 = cell('2E6')


def tail_by_beta(t, df):
    """TailByBeta: x = 1/(1 + v), y = v/(1 + v) for v = t²/df, their logs
    from ln(1 + v)."""
    sd, at = SQRT(df), ABS(t)
    a = M(df, HALF)
    if le(sd, at):
        ratio = D(sd, at)
        u = M(ratio, ratio)
        if is_zero(u) and not is_zero(ratio):
            # TailBeyondRange: x^a/(2a·B(a, 1/2)) with ln x = 2 ln(√df/|t|).
            return M(HALF, EXP(S(S(M(a, M(TWO, LN(ratio))), LN(a)), log_beta_half(a))))
        u1 = A(ONE, u)
        l1 = LN1P(u)
        x, y = D(u, u1), D(ONE, u1)
        lx, ly = S(LN(u), l1), NEG(l1)
    else:
        v = D(at, sd)
        v = M(v, v)
        v1 = A(ONE, v)
        l1 = LN1P(v)
        x, y = D(ONE, v1), D(v, v1)
        lx, ly = NEG(l1), S(LN(v), l1)
    w, _ = reg_incomplete_beta(a, HALF, x, y, logs=(lx, ly))
    return M(HALF, w)


def is_zero(c):
    return not is_err(c) and eq(c, ZERO)


def ln_one_plus_square_over(t, df):
    at, sd = ABS(t), SQRT(df)
    if le(at, sd):
        v = D(at, sd)
        return LN1P(M(v, v))
    u = D(sd, at)
    return A(M(TWO, LN(D(at, sd))), LN1P(M(u, u)))


def tail_by_expansion(t, df):
    """TailByExpansion: the normal tail at the deviate of the expansion in
    1/a, a = df - 1/2, z² = a·ln(1 + t²/df)."""
    a = S(df, HALF)
    b = M(num(48), M(a, a))
    y = M(a, ln_one_plus_square_over(t, df))
    w = S(M(NEG(cell('0.4')), y), cell('3.3'))
    w = S(M(w, y), num(24))
    w = S(M(w, y), cell('85.5'))
    w = D(w, A(A(M(cell('0.8'), M(y, y)), num(100)), b))
    w = A(A(w, y), num(3))
    z = M(A(D(w, b), ONE), SQRT(y))
    return M(HALF, erfc(D(z, SQRT2)))


def t_density_at_zero(df):
    return EXP(S(log_t_density_core(ZERO, df), log_beta_half(M(df, HALF))))


def central_by_series(t, df):
    """CentralBySeries: P(0 < T < |t|) for |t| <= 0.1."""
    stop = cell('1E-16')
    f0 = t_density_at_zero(df)
    at = ABS(t)
    v = D(M(at, at), df)
    m = M(A(df, ONE), HALF)
    term = sm = at
    for k in range(1, 40):
        kk = num(k)
        term = NEG(M(term, M(D(A(m, S(kk, ONE)), kk), v)))
        part = D(term, num(2 * k + 1))
        sm = A(sm, part)
        if not gt(ABS(part), M(stop, sm)):
            break
    return M(f0, sm)


def series_holds(t, df):
    """(df + 1)·t² <= df/50: each term of the series about 0 at most 1/100 of the one before."""
    return le(ABS(t), cell('0.1')) and le(M(A(df, ONE), M(t, t)), M(cell('0.02'), df))


def inverse_by_series(level, df):
    target = M(level, HALF)
    f0 = t_density_at_zero(df)
    t = D(target, f0)
    for _ in range(5):
        if is_err(t) or not gt(t, ZERO):
            break
        t = M(t, D(target, central_by_series(t, df)))
    return t


def student_t_tail_by_beta(t, df):
    """StudentTTailByBeta: the tail by the incomplete beta function for any df."""
    e = first_error(t, df)
    if e:
        return e
    return tail_by_beta(t, df)


def student_t_tail(t, df):
    e = first_error(t, df)
    if e:
        return e
    if eq(df, INTG(df)) and lt(df, num(500)):
        th = ATAN(D(ABS(t), SQRT(df)))
        om = COS(th)
        k, m, s = S(df, ONE), df, ONE
        while gt(k, TWO):
            k = S(k, TWO)
            m = S(m, TWO)
            s = D(M(k, s), m)
            s = A(ONE, M(M(s, om), om))
        if eq(k, ZERO):
            return S(HALF, D(th, PI))
        if eq(k, ONE):
            return S(HALF, M(HALF, M(SIN(th), s)))
        return S(HALF, D(A(th, M(M(SIN(th), om), s)), PI))
    if lt(df, TWO_E6):
        return tail_by_beta(t, df)
    return tail_by_expansion(t, df)


def log_t_density_core(t, n):
    e = first_error(t, n)
    if e:
        return e
    s, u = SQRT(n), ABS(t)
    if gt(u, s):
        r = D(s, u)
        w = SQRT(A(ONE, M(r, r)))
        a = M(n, LN(D(r, w)))
        X = u
    else:
        r = D(u, s)
        v = M(r, r)
        w = SQRT(A(ONE, v))
        X = s
        if lt(r, cell('0.1')):
            dv = num(7)
            ser = D(v, dv)
            for sign in (-1, 1, -1, 1, -1):
                dv = S(dv, ONE)
                term = D(ONE, dv)
                ser = S(ser, term) if sign < 0 else A(ser, term)
                ser = M(ser, v)
            ser = A(ser, ONE)
            a = M(NEG(M(M(u, HALF), u)), ser)
        else:
            a = NEG(M(n, LN(w)))
    return S(a, LN(M(X, w)))


def inv_student_t_tail(q, p, df):
    e = first_error(q, p, df)
    if e:
        return e
    if gt(p, ZERO) and lt(p, cell('1E-2')):
        t = inverse_by_series(p, df)
        if not is_err(t) and series_holds(t, df):
            return t
    if eq(q, HALF):
        return ZERO
    z = M(SQRT2, inverse_erf(p, q, 0))
    if is_err(z):
        return z
    s = M(SQRT2, SQRT(df))
    t = z
    curve = lt(df, num(10)) or ge(z, s)
    if lt(z, s):
        f = S(ONE, D(ONE, M(num(4), df)))
        zs = D(z, s)
        radicand = S(M(f, f), M(zs, zs))
        # A radicand not above 0 (z from (1 - 1/(4 df)) s up to s) leaves this
        # start without a value: the curve's start is taken instead.
        if gt(radicand, ZERO):
            t = D(z, SQRT(radicand))
        else:
            curve = True
    if ge(df, TWO_E6):
        return t
    if curve:
        t1 = D(ONE, TAN(M(q, PI))) if lt(q, FAR_TAIL) else TAN(M(M(p, PI), HALF))
        if eq(df, ONE):
            return polish_far_tail(q, df, t1)
        t2 = D(D(M(SQRT2, M(p, HALF)), SQRT(q)), SQRT(S(ONE, q)))
        if eq(df, TWO):
            return t2

        def r8(v):
            return SQRT(SQRT(SQRT(v)))
        u1, u2, u0 = r8(t1), r8(t2), r8(z)
        r = D(S(u2, u0), S(u1, u2))
        t = D(A(S(M(u1, r), u0), M(u0, df)), A(S(r, ONE), df))
        t = M(t, t)
        t = M(t, t)
        t = M(t, t)
    B = log_beta_half(M(df, HALF))
    if is_err(B):
        return B
    stop = cell('5E-13')
    for _ in range(13):
        T = student_t_tail(t, df)
        if is_err(T):
            return T
        Kc = log_t_density_core(t, df)
        if is_err(Kc):
            return Kc
        L = S(Kc, B)
        if ge(L, EXPLIM):
            return err(MA)
        f = EXP(L)
        d = D(S(q, T), f)
        n = S(t, d)
        if is_err(n):
            return err(MA)
        half = M(t, HALF)
        if not lt(n, half):
            t = n
            if lt(ABS(d), M(stop, t)):
                break
        else:
            # A step below half of t: the step on ln T against ln t, with the
            # tail from the incomplete beta function (t halved where it is 0).
            far = tail_by_beta(t, df)
            if is_err(far):
                return far
            t = M(t, EXP(D(M(LN(D(far, q)), far), M(f, t)))) if gt(far, ZERO) else half
            if is_err(t):
                return t
            if not gt(t, ZERO):
                return err(MA)
    return polish_far_tail(q, df, t)


FAR_TAIL = cell('1E-4')


def polish_far_tail(q, df, t):
    """PolishFarTail: below q = 1E-4, for whole df under 500 but 2, Newton
    steps on the tail from the incomplete beta function from the t found on
    the finite series (or the closed form of df 1), at most 6, until a step
    is below 5E-13 t; a step that would end at or below 0, or a density
    past the exponent limit, keeps the t it started from."""
    if is_err(t) or not lt(q, FAR_TAIL) or not (eq(df, INTG(df)) and lt(df, num(500))) or eq(df, TWO):
        return t
    B = log_beta_half(M(df, HALF))
    if is_err(B):
        return t
    stop = cell('5E-13')
    for _ in range(6):
        T = tail_by_beta(t, df)
        if is_err(T):
            return T
        L = S(log_t_density_core(t, df), B)
        if is_err(L) or ge(L, EXPLIM):
            return t
        f = EXP(L)
        d = D(S(q, T), f)
        if gt(ABS(d), D(t, num(100))) and gt(T, ZERO):
            # A step beyond t/100: on ln T against ln t.
            n = M(t, EXP(D(M(LN(D(T, q)), T), M(f, t))))
            if is_err(n) or not gt(n, ZERO):
                return t
            t = n
            continue
        n = S(t, d)
        if not gt(n, ZERO):
            return t
        t = n
        if lt(ABS(d), M(stop, t)):
            break
    return t


# ---------------------------------------------------------------- range checks

def check(c, ok):
    if is_err(c):
        return c[1]
    return 0 if ok(c) else MA


def whole(c): return eq(c, INTG(c))
def check_positive_integer(c): return check(c, lambda v: gt(v, ZERO) and whole(v))
def check_non_neg_integer(c): return check(c, lambda v: ge(v, ZERO) and whole(v))
def check_non_negative(c): return check(c, lambda v: ge(v, ZERO))
def check_positive(c): return check(c, lambda v: gt(v, ZERO))
def check_level(c): return check(c, lambda v: ge(v, ZERO) and lt(v, ONE))
def check_probability(c): return check(c, lambda v: ge(v, ZERO) and le(v, ONE))


# ---------------------------------------------------------------- normal distribution
# Records: a list of cells (the words are passed apart).

def normal_pd(c):
    rc = check_positive(c[4])
    if rc:
        return rc
    x, s, mu = c[0], c[4], c[5]
    sixteen = num(16)
    if lt(s, sixteen):
        far = gt(ABS(S(M(x, HALF), M(mu, HALF))), M(TWO, M(M(s, sixteen), SQRT2)))
    else:
        far = gt(ABS(S(D(x, s), D(mu, s))), M(sixteen, SQRT2))
    if far:
        p = ZERO
    else:
        v = D(S(x, mu), M(s, SQRT2))
        e, scale = EXP(NEG(M(v, v))), M(s, SQRT2PI)
        p = D(e, scale)
        if is_zero(e) and lt(scale, ONE):
            p = EXP(S(NEG(M(v, v)), LN(scale)))
    c[6] = CLEAN(p)
    return check_non_negative(c[6])


def normal_cd(c):
    rc = check_positive(c[4])
    if rc:
        return rc
    s, mu = c[4], c[5]

    def z(v):
        dv = RSUB(v, mu)
        if not is_err(dv) and lt(ABS(dv), M(cell('1E-3'), ABS(mu))):
            r = D(dv, s)
        else:
            r = D(S(v, mu), s) if lt(s, ONE) else S(D(v, s), D(mu, s))
        if not is_err(r) or is_err(v) or is_err(mu):
            return r
        return BOUND if gt(S(M(v, HALF), M(mu, HALF)), ZERO) else NBOUND
    za, zb = z(c[1]), z(c[2])
    if is_err(za):
        return za[1]
    if is_err(zb):
        return zb[1]
    c[10], c[11], c[7] = CLEAN(za), CLEAN(zb), ZERO
    if eq(za, zb):
        return 0
    factor = HALF
    if gt(c[1], c[2]):
        za, zb = zb, za
        factor = NEG(HALF)
    a, b = D(za, SQRT2), D(zb, SQRT2)
    m16, p16 = num(-16), num(16)
    if lt(b, m16) or gt(a, p16):
        return 0
    mh = NEG(HALF)
    # A narrow interval: the series of the erf difference about its middle.
    asc = not gt(c[1], c[2])
    h = D(RSUB(c[2] if asc else c[1], c[1] if asc else c[2]), M(M(TWO, SQRT2), s))
    mid = M(A(a, b), HALF)
    if not is_err(h) and le(h, cell('1E-3')) and le(M(h, A(ONE, ABS(mid))), cell('0.05')):
        h2, two_m = M(h, h), M(TWO, mid)
        prev, cur, coef, total = ONE, two_m, ONE, ONE
        for k in range(1, 30):
            h2k = S(M(two_m, cur), M(num(2 * k - 1), M(TWO, prev)))
            prev = h2k
            cur = S(M(two_m, h2k), M(num(2 * k), M(TWO, cur)))
            coef = D(M(coef, h2), num((2 * k - 1) * (2 * k)))
            term = D(M(h2k, coef), num(2 * k + 1))
            total = A(total, term)
            if k >= 2 and not gt(ABS(term), M(cell('1E-17'), ABS(total))):
                break
        front = M(M(C_TWO_OVER_SQRT_PI, h), total)
        p = M(M(TWO, factor), EXP(S(LN(front), M(mid, mid))))
        rc = check_probability(ABS(p))
        if rc:
            return rc
        c[7] = CLEAN(p)
        return 0

    def e(v): return erf_or_erfc(v, 0)
    def E(v): return erfc(ABS(v))
    if le(a, m16):
        row = 0
    elif lt(a, mh):
        row = 1
    elif le(a, HALF):
        row = 2
    else:
        row = 3
    if lt(b, mh):
        col = 0
    elif le(b, HALF):
        col = 1
    elif lt(b, p16):
        col = 2
    else:
        col = 3
    if row == 0:
        d = [lambda: E(b), lambda: A(e(b), ONE), lambda: S(TWO, E(b)), lambda: TWO][col]()
    elif row == 1:
        d = [lambda: S(E(b), E(a)), lambda: A(ONE, S(e(b), E(a))), lambda: S(TWO, A(E(b), E(a))),
             lambda: S(TWO, E(a))][col]()
    elif row == 2:
        d = [None, lambda: S(e(b), e(a)), lambda: S(ONE, A(E(b), e(a))), lambda: S(ONE, e(a))][col]()
    else:
        d = [None, None, lambda: S(E(a), E(b)), lambda: E(a)][col]()
    p = M(factor, d)
    rc = check_probability(ABS(p))
    if rc:
        return rc
    c[7] = CLEAN(p)
    return 0


def inv_normal_core(words, c, override=None, flag=0):
    rc = check_probability(c[3]) or check_positive(c[4])
    if rc:
        return rc
    tail = words[1]
    area = c[3]
    if tail in (-1, 1) and flag != 1 and gt(area, cell('0.9999')):
        # The other tail's area 1 - area, exact.
        tail, area = -tail, cv.sub(ONE, area)
    left, central = tail == -1, tail == 0
    s, mu = c[4], c[5]
    if central:
        y, mode = area, 0
    elif flag == 1:
        y, mode = override, 0
    else:
        y, mode = S(M(TWO, area), ONE), tail
    if eq(y, ONE):
        if central:
            c[8], c[9] = BOUND, NBOUND
        else:
            c[8] = BOUND if left else NBOUND
        return 0
    if not central and (eq(y, NNEG_ONE) if flag == 1 else eq(area, ZERO)):
        c[8] = NBOUND if left else BOUND
        return 0
    z0 = inverse_erf(y, area, mode)
    if is_err(z0):
        return z0[1]
    lim = D(BOUND, SQRT2)
    if ge(s, ONE):
        over = ge(ABS(z0), D(lim, s))
    else:
        over = ge(ABS(M(z0, s)), lim)
    if over:
        if central:
            c[8], c[9] = BOUND, NBOUND
        else:
            pos = gt(z0, ZERO) if left else not gt(z0, ZERO)
            c[8] = BOUND if pos else NBOUND
        return 0
    if central and lt(ABS(y), cell('1E-8')):
        off = M(y, D(M(SQRT2, s), C_TWO_OVER_SQRT_PI))
    else:
        off = M(SQRT2, M(s, z0))
    hb = M(BOUND, HALF)

    def place(idx, plus):
        hm, ho = M(mu, HALF), M(off, HALF)
        half = A(hm, ho) if plus else S(hm, ho)
        if ge(ABS(half), hb):
            c[idx] = BOUND if gt(half, ZERO) else NBOUND
        else:
            c[idx] = CLEAN(A(mu, off) if plus else S(mu, off))
        return code(c[idx])
    if left:
        return place(8, True)
    if not central:
        return place(8, False)
    rc = place(8, True)
    if rc:
        return rc
    return place(9, False)


NNEG_ONE = num(-1)


def inv_normal(words, c):
    return inv_normal_core(words, c)


# ---------------------------------------------------------------- t, chi-square, F

def student_t_pd(c):
    rc = check_positive(c[4])
    if rc:
        return rc
    df = c[4]
    B = log_beta_half(M(df, HALF))
    Kc = log_t_density_core(c[0], df)
    if is_err(Kc):
        return Kc[1]
    L = S(Kc, B)
    if is_err(L) or ge(L, EXPLIM):
        return MA
    c[5] = CLEAN(EXP(L))
    return check_non_negative(c[5])


T_SMALL = cell('3E-3')


def cd_tail(t, df):
    """The C.D.'s tail: one from the finite series below 3E-3 comes from the
    incomplete beta function instead."""
    tail = student_t_tail(t, df)
    if is_err(tail) or not lt(tail, T_SMALL) or not (eq(df, INTG(df)) and lt(df, num(500))):
        return tail
    direct = tail_by_beta(t, df)
    return tail if is_err(direct) else direct


def student_t_cd(c):
    rc = check_positive(c[4])
    if rc:
        return rc
    lo, hi, df = c[1], c[2], c[4]
    c[7], c[8] = lo, hi
    if eq(lo, hi):
        c[6] = ZERO
        return 0
    if series_holds(lo, df) or series_holds(hi, df):
        def signed_central(t):
            h = central_by_series(t, df) if series_holds(t, df) else S(HALF, cd_tail(t, df))
            return NEG(h) if lt(t, ZERO) else h
        p = S(signed_central(hi), signed_central(lo))
        if is_err(p):
            return p[1]
        if gt(ABS(p), ONE):
            return MA
        c[6] = CLEAN(p)
        return 0
    far = cell('1E15')

    def far_out(t):
        return gt(ABS(t), M(SQRT(df), far))
    if gt(M(HALF, lo), ZERO) == gt(M(HALF, hi), ZERO) and far_out(lo) and far_out(hi):
        asc = lt(ABS(lo), ABS(hi))
        nr, fr = (lo, hi) if asc else (hi, lo)
        y = M(df, LN(D(ABS(nr), ABS(fr))))
        less = NEG(S(EXP(y), ONE))
        if lt(ABS(y), cell('1E-3')):
            sr = ONE
            for k in range(5, 1, -1):
                sr = A(ONE, D(M(sr, y), num(k)))
            less = NEG(M(y, sr))
        p = M(tail_by_beta(nr, df), less)
        if is_err(p):
            return p[1]
        c[6] = CLEAN(p if gt(hi, lo) else NEG(p))
        return 0
    tb = cd_tail(hi, df)
    if is_err(tb):
        return tb[1]
    if eq(NEG(lo), hi):
        p = S(ONE, M(TWO, tb))
        if gt(lo, hi):
            p = NEG(p)
        c[6] = CLEAN(p)
        return 0
    ta = cd_tail(lo, df)
    if is_err(ta):
        return ta[1]
    alo, bhi = le(lo, ZERO), le(hi, ZERO)
    if alo and bhi:
        p = S(tb, ta)
    elif not alo and not bhi:
        p = S(ta, tb)
    elif alo:
        p = S(S(ONE, ta), tb)
    else:
        p = NEG(S(S(ONE, ta), tb))
    if is_err(p) or gt(ABS(p), ONE):
        return MA
    c[6] = CLEAN(p)
    return 0


def inv_student_t(c):
    rc = check_positive(c[4]) or check_probability(c[3])
    if rc:
        return rc
    lam, df = c[3], c[4]
    q = M(HALF, cv.sub(ONE, lam))
    t = inv_student_t_tail(q, lam, df)
    rc = check_non_negative(t)
    if rc:
        return rc
    c[7], c[8] = CLEAN(NEG(t)), CLEAN(t)
    return 0


def chi_square_pd(c):
    rc = check_positive_integer(c[3])
    if rc:
        return rc
    x, df = c[0], c[3]
    if le(x, ZERO):
        c[4] = ZERO
        return 0
    h = M(df, HALF)
    if gt(df, num(200)):
        k, two_k = S(h, ONE), S(df, TWO)
        dev = deviance(two_k, x, RSUB(RSUB(df, x), TWO))
        if is_err(dev):
            c[4] = ZERO
            return 0
        L = NEG(A(stirling(k), M(HALF, dev)))
        c[4] = CLEAN(D(EXP(L), M(TWO, M(SQRT2PI, SQRT(k)))))
        return check_non_negative(c[4])
    L = S(S(A(M(NEG(h), LN2), M(S(h, ONE), LN(x))), M(x, HALF)), log_gamma(h))
    c[4] = CLEAN(EXP(L))
    return check_non_negative(c[4])


FAR = cell('1E40')


def beyond_reach(a, x):
    """BeyondReach: P(a, x) is exactly 1 for x from 1E40 in the fraction's
    range where e^(-x + a ln x - ln G(a)) is exactly 0."""
    if lt(x, FAR) or lt(x, A(a, ONE)):
        return False
    front = EXP(S(A(NEG(x), M(a, LN(x))), log_gamma(a)))
    return not is_err(front) and eq(front, ZERO)


def chi_square_cd(c):
    rc = check_positive_integer(c[3])
    if rc:
        return rc
    lo = ZERO if lt(c[1], ZERO) else c[1]
    hi = ZERO if lt(c[2], ZERO) else c[2]
    if eq(lo, hi):
        c[5] = ZERO
        return 0
    h = M(c[3], HALF)
    xl, xu = M(lo, HALF), M(hi, HALF)
    fraction = A(h, ONE)
    if ge(xl, fraction) and ge(xu, fraction):
        # Both in the continued fraction's range: the upper tails' difference.
        # Past about 1E50 the fraction overflows at either bound; the tail is 0 there.
        ql = ZERO if beyond_reach(h, xl) else chi_square_gamma_tail(c[3], lo, True)
        qu = ZERO if beyond_reach(h, xu) else chi_square_gamma_tail(c[3], hi, True)
        c[5] = CLEAN(S(ql, qu))
    else:
        def P(v, x):
            return ZERO if eq(v, ZERO) else chi_square_gamma_tail(c[3], v, False)
        above = ONE if beyond_reach(h, xu) else P(hi, xu)
        c[5] = CLEAN(S(above, P(lo, xl)))
    if is_err(c[5]) or gt(c[5], ONE):
        return MA
    return 0


E10 = cell('1E10')


def one_df_large(n, d):
    large, small = (n, d) if gt(n, d) else (d, n)
    return ge(large, cell('1E6')) and le(small, cell('1E3')) and le(M(small, num(100)), large)


def f_dist_pd(c):
    rc = check_positive_integer(c[3]) or check_positive_integer(c[4])
    if rc:
        return rc
    n, d, x = c[3], c[4], c[0]
    # One df from 1E6 with the other at most 1E3 and 1/100 of it (the
    # small shape's series) is not modelled here: dist_end_vectors.txt holds
    # those screens against mpmath.
    assert not one_df_large(n, d)
    # Both large, one from 1E10 (the binomial form with its differences
    # exact), is held by dist_end_vectors.txt against mpmath.
    assert not (ge(n, E10) or ge(d, E10))
    if le(x, ZERO):
        c[5] = ZERO
        return 0
    if gt(A(n, d), num(200)):
        if ge(x, E10):
            dx = D(d, x)
            f = D(ONE, A(n, dx))
            p, q = M(n, f), M(dx, f)
            if is_zero(q):
                c[5] = ZERO
                return 0
        else:
            xn = M(x, n)
            f = D(ONE, A(d, xn))
            q, p = M(d, f), M(xn, f)
        if ge(n, TWO):
            fac, k, trials = M(M(n, q), HALF), M(S(n, TWO), HALF), M(S(A(n, d), TWO), HALF)
        else:
            fac = D(M(M(n, n), q), M(M(TWO, p), A(n, d)))
            k, trials = M(n, HALF), M(A(n, d), HALF)
        v = binomial_saddle(k, trials, p, q, LN(fac))
        if is_err(v):
            return v[1]
        rc = check_non_negative(v)
        if rc:
            return rc
        c[5] = CLEAN(v)
        return 0
    hn, hd = M(n, HALF), M(d, HALF)
    if ge(x, E10):
        a = S(M(hd, LN(D(d, n))), log_beta(hn, hd))
        a = S(a, M(A(hd, ONE), LN(x)))
        a = S(a, M(A(hn, hd), LN1P(D(D(d, n), x))))
        c[5] = CLEAN(EXP(a))
        return 0
    a = A(M(hn, LN(n)), M(hd, LN(d)))
    a = S(a, log_beta(hn, hd))
    a = A(a, M(S(hn, ONE), LN(x)))
    a = S(a, M(A(hn, hd), LN(A(d, M(n, x)))))
    p = EXP(a)
    rc = check_non_negative(p)
    if rc:
        return rc
    c[5] = CLEAN(p)
    return 0


def f_dist_cd(c):
    rc = check_positive_integer(c[3]) or check_positive_integer(c[4])
    if rc:
        return rc
    n, d = c[3], c[4]
    assert not one_df_large(n, d)
    # Both df from 2E4 with one from 2E6 (the uniform expansion of the beta
    # function) is not modelled either: dist_end_vectors.txt holds it.
    assert not (ge(n, TWO_E6) or ge(d, TWO_E6)) or not (ge(n, cell('2E4')) and ge(d, cell('2E4')))
    # Nor one df from 2E6 with the other above 1E3 (the series with its front from the F density):
    # dist_end_vectors.txt and wide_draw_vectors.txt hold it.
    assert not (ge(n, TWO_E6) and gt(d, num(1000))) and not (ge(d, TWO_E6) and gt(n, num(1000)))
    if ge(n, TWO_E6) or ge(d, TWO_E6):
        return MA
    c[6] = ZERO
    lo, hi = c[1], c[2]
    if lt(lo, hi):
        negative = False
    elif eq(lo, hi):
        return 0
    else:
        lo, hi, negative = hi, lo, True
    if le(hi, ZERO):
        return 0
    if lt(lo, ZERO):
        lo = ZERO
    rho = D(n, d)
    res = []
    for v in (lo, hi):
        if gt(v, ONE) and gt(rho, D(BOUND, v)):
            x, y = ZERO, ONE
        else:
            r = M(rho, v)
            x, y = D(ONE, A(ONE, r)), D(r, A(ONE, r))
        a_, b_ = M(d, HALF), M(n, HALF)
        w = None
        if gt(A(n, d), num(2000)) and gt(v, ZERO) and not eq(x, ZERO):
            r = D(M(n, v), d)
            if not is_err(r):
                r1, l1 = A(ONE, r), LN1P(r)
                ly = NEG(LN1P(D(ONE, r))) if gt(r, ONE) else S(LN(r), l1)
                w, w1 = reg_incomplete_beta(a_, b_, D(ONE, r1), D(r, r1), logs=(NEG(l1), ly))
        if w is None:
            w, w1 = reg_incomplete_beta(a_, b_, x, y)
        if is_err(w):
            return w[1]
        res.append((w, w1))
    (wl, w1l), (wh, w1h) = res
    p = S(wl, wh) if le(wl, HALF) else S(w1h, w1l)
    rc = check_probability(p)
    if rc:
        return rc
    c[6] = CLEAN(NEG(p) if negative else p)
    return 0


# ---------------------------------------------------------------- discrete

def binomial_pd(c):
    n, p, x = c[0], c[1], c[2]
    rc = check_probability(p)
    if rc:
        return rc
    if not whole(x):
        return MA
    rc = check_positive_integer(n)
    if rc:
        return rc
    if eq(p, ZERO):
        c[3] = ONE if eq(x, ZERO) else ZERO
        return 0
    if eq(p, ONE):
        c[3] = ONE if eq(x, n) else ZERO
        return 0
    if lt(x, ZERO) or gt(x, n):
        c[3] = ZERO
        return 0
    q = RSUB(ONE, p)
    if eq(x, ZERO):
        c[3] = CLEAN(EXP(M(n, ln_one_minus(p))))
        return check_probability(c[3])
    if eq(x, n) and eq(n, ONE):
        c[3] = CLEAN(p)
        return 0
    if eq(x, n):
        c[3] = CLEAN(EXP(M(n, ln_one_minus(q) if lt(q, HALF) else LN(p))))
        return check_probability(c[3])
    if gt(n, num(100)):
        d = binomial_saddle(x, n, p, q, typed_p=True)
        if is_err(d):
            return d[1]
        c[3] = CLEAN(d)
        return check_probability(c[3])
    lam1 = ln_one_minus(p)
    n1 = A(n, ONE)
    L = A(A(NEG(LN(n1)), M(x, LN(p))), M(S(n, x), lam1))
    L = S(L, log_beta(A(x, ONE), S(n1, x)))
    c[3] = CLEAN(EXP(L))
    return check_probability(c[3])


def binomial_cd(c):
    n, p, x = c[0], c[1], c[2]
    rc = check_probability(p)
    if rc:
        return rc
    if not whole(x):
        return MA
    rc = check_positive_integer(n)
    if rc:
        return rc
    if lt(x, ZERO):
        c[3] = ZERO
        return 0
    if ge(x, n):
        c[3] = ONE
        return 0
    if eq(x, ZERO) and eq(p, ZERO):
        c[3] = ONE
        return 0
    if eq(x, ZERO) and eq(p, ONE):
        c[3] = ZERO
        return 0
    if eq(x, ZERO):
        c[3] = CLEAN(EXP(M(n, ln_one_minus(p))))
        return check_probability(c[3])
    w, _ = reg_incomplete_beta(RSUB(n, x), A(x, ONE), RSUB(ONE, p), p)
    if is_err(w):
        return w[1]
    c[3] = CLEAN(w)
    return check_probability(c[3])


def poisson_pd(c):
    lam, x = c[0], c[1]
    rc = check_positive(lam)
    if rc:
        return rc
    if not whole(x):
        return MA
    if lt(x, ZERO):
        c[2] = ZERO
        return 0
    if eq(x, ZERO):
        c[2] = CLEAN(EXP(NEG(lam)))
        return check_probability(c[2])
    if le(LN(lam), ONE) and ge(x, num(90)):
        c[2] = ZERO
        return 0
    if gt(x, num(100)) or gt(lam, num(100)):
        d = poisson_saddle(x, lam)
        if is_err(d):
            return d[1]
        c[2] = CLEAN(d)
        return check_probability(c[2])
    L = A(S(NEG(log_gamma(A(x, ONE))), lam), M(x, LN(lam)))
    if lt(L, num(-226)):
        c[2] = ZERO
        return 0
    c[2] = CLEAN(EXP(L))
    return check_probability(c[2])


def poisson_cd(c):
    lam, x = c[0], c[1]
    rc = check_positive(lam)
    if rc:
        return rc
    if not whole(x):
        return MA
    if lt(x, ZERO):
        c[2] = ZERO
        return 0
    a = A(x, ONE)
    if not gt(a, num(100)):
        c[2] = CLEAN(reg_gamma_q(a, lam))
    else:
        c[2] = CLEAN(large_gamma(a, lam, True, RSUB(lam, x), x))
    return check_probability(c[2])


LN10 = cell('2.30258509299405')


def exp_minus_one(u):
    if not lt(ABS(u), cell('0.01')):
        return S(EXP(u), ONE)
    if lt(ABS(u), cell('1E-50')):
        return u
    return cv.kfun('pow10m1', D(u, LN10))


def geometric_pd(c):
    p, x = c[0], c[1]
    rc = check_probability(p)
    if rc:
        return rc
    if not whole(x):
        return MA
    if le(x, ZERO) or eq(p, ZERO):
        c[2] = ZERO
        return 0
    if eq(x, ONE):
        c[2] = CLEAN(p)
        return 0
    if eq(p, ONE):
        c[2] = ZERO
        return 0
    l1 = ln_one_minus(p)
    if gt(p, cell('0.63')) and gt(S(x, ONE), D(num(-230), l1)):
        c[2] = ZERO
        return 0
    c[2] = CLEAN(M(p, EXP(M(S(x, ONE), l1))))
    return check_probability(c[2])


def geometric_cd(c):
    p, x = c[0], c[1]
    rc = check_probability(p)
    if rc:
        return rc
    if not whole(x):
        return MA
    if le(x, ZERO) or eq(p, ZERO):
        c[2] = ZERO
        return 0
    if eq(p, ONE):
        c[2] = ONE
        return 0
    if eq(x, ONE):
        c[2] = CLEAN(p)
        return 0
    l1 = ln_one_minus(p)
    if gt(p, cell('0.63')) and gt(x, D(num(-230), l1)):
        c[2] = ONE
        return 0
    c[2] = CLEAN(NEG(exp_minus_one(M(x, l1))))
    return check_probability(c[2])


def std_normal_density(x):
    return M(EXP(NEG(M(M(x, x), HALF))), C_INV_SQRT_2PI)
