#!/usr/bin/env python3
"""A model of the binomial C.D.'s uniform expansion (UniformBeta in
calcsys/stat/SpecialFunctions.cpp), step for step in mpmath, checked against
the binomial sums themselves at 40 digits (mpmath's own incomplete beta
function does not converge at these sizes).

For shapes a = n - x and b = x + 1, r = a + b, p0 = a/r, q0 = b/r and
d = b - r·p (u = d/r, v = u/min(p0, q0)):

    I = erfc(-z)/2 + e^(-z² + δ(r) - δ(a) - δ(b))/√(2πr)·(c0 + c1/r)

with h, φ, ψ, B, c0 and c1 the series in v of the code's comment. The
check draws n log-uniform from 5E6 to 1E12, the smaller shape log-uniform
from 1E3 to 1E6 and x from 20 standard deviations below the mean to 6
above; it prints the relative error of each draw (the code takes the
expansion from a smaller shape of 1E4, where it stays below 3E-12).

Run:  python3 check_uniform_beta.py [draws] [seed]
"""

import random
import sys

from mpmath import mp, mpf, sqrt, log, exp, erfc, pi, loggamma

TERMS = 44


def stirling_error(z):
    return loggamma(z) - ((z - mpf(1) / 2) * log(z) - z + log(sqrt(2 * pi)))


def series_power(h, alpha, count):
    """Coefficients of (1 + Σ h[m] v^m)^alpha."""
    p = [mpf(1)] + [mpf(0)] * (count - 1)
    for k in range(1, count):
        p[k] = sum(((alpha + 1) * j - k) * h[j] * p[k - j] for j in range(1, k + 1)) / k
    return p


def uniform_beta(a, b, d):
    r = a + b
    p0, q0 = a / r, b / r
    mu = min(p0, q0)
    u = d / r
    v, s = u / mu, sqrt(p0 * q0)
    h = [mpf(0)] + [mpf(2) / (m + 2) * (p0 * (mu / q0) ** m + q0 * (-mu / p0) ** m) for m in range(1, TERMS)]
    inverse_root = series_power(h, -mpf(1) / 2, TERMS)
    root = series_power(h, mpf(1) / 2, TERMS)
    one_plus_h = 1 + sum(h[m] * v ** m for m in range(1, TERMS))
    c0 = s * sum(inverse_root[j + 1] * v ** j for j in range(TERMS - 1)) / mu
    lin = [mpf(1), mu / p0 - mu / q0, -mu * mu / (p0 * q0)]
    bc = [sum(lin[i] * root[n - i] for i in range(3) if n - i >= 0) for n in range(TERMS)]
    psi = s * sum(bc[n] * v ** n for n in range(TERMS))
    d1 = sum(j * inverse_root[j + 1] * v ** (j - 2) for j in range(2, TERMS - 1)) / mu ** 3
    d2 = sum(bc[n] * v ** (n - 1) for n in range(1, TERMS)) / mu
    phi1 = inverse_root[2] / mu ** 2
    c1 = s * s / sqrt(one_plus_h) * (psi * d1 + phi1 * s * d2)
    z = d / (s * sqrt(r)) * sqrt(one_plus_h / 2)
    main = erfc(-z) / 2
    front = exp(-z * z + stirling_error(r) - stirling_error(a) - stirling_error(b)) / sqrt(2 * pi * r)
    return main + front * (c0 + c1 / r)


def density(k, n, p):
    return exp(loggamma(n + 1) - loggamma(k + 1) - loggamma(n - k + 1) + k * log(p) + (n - k) * log(1 - p))


def binomial_cd(k, n, p):
    """P(X <= k) by its terms from k outward, 1 minus the upper ones above the mean."""
    q = 1 - p
    if k < n * p:
        t = s = density(k, n, p)
        j = k
        while j > 0:
            t *= j * q / ((n - j + 1) * p)
            j -= 1
            s += t
            if t < s * mpf('1E-22'):
                break
        return s
    t = s = density(k + 1, n, p)
    j = k + 1
    while j < n:
        t *= (n - j) * p / ((j + 1) * q)
        j += 1
        s += t
        if t < s * mpf('1E-22'):
            break
    return 1 - s


def main():
    draws = int(sys.argv[1]) if len(sys.argv) > 1 else 20
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    mp.dps = 40
    for _ in range(draws):
        smaller = mpf(10) ** rng.uniform(3, 6)
        n = mp.floor(mpf(10) ** rng.uniform(max(6.7, float(mp.log10(smaller)) + 0.31), 12))
        p = mpf(mp.nstr(smaller / n if rng.random() < 0.5 else 1 - smaller / n, 15))
        k = mp.floor(n * p + rng.uniform(-20, 6) * sqrt(n * p * (1 - p)))
        a, b = n - k, k + 1
        want = binomial_cd(k, n, p)
        got = uniform_beta(a, b, b - (a + b) * p)
        print('%.2e  smaller shape %.3g  n %.3g  p %s  value %s' % (
            float(abs(got - want) / want), float(min(a, b)), float(n), mp.nstr(p, 6), mp.nstr(want, 6)))


if __name__ == '__main__':
    main()
