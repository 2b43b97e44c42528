#!/usr/bin/env python3
"""Reference model of the statistics quartiles, medians, list extremes and
summary values, and generator of quartile_vectors.txt.

It stands on the landed models and calls no C++ code: the real operations,
the value layer for numbers, the heap sort and the median with frequencies
come from gen_list_vectors.py (itself on gen_real_vectors.py). On top of them
it models, step by step:

- Q1 and Q3 of a list: the values sorted ascending by the heap sort; one to
  three values give the first (Q1) or the last (Q3) unchanged; otherwise with
  h = floor(n/2) the median of the lower or upper h values, a mean of two
  values being ValueAdd, ValueDivide by 2 and ValueCleanNoise;
- the median of a list (Median with noise cleaning of the result either way);
- Q1 and Q3 with frequencies: the frequency total, the frequency check, the
  zero frequencies dropped, the data sorted (ascending for Q1, descending for
  Q3) with their frequencies, and the walk of the running count;
- the largest or smallest element of a list, the first of equal ones kept;
- the summary value by its selector over a list and an optional frequency list.

While generating it checks, on data of few digits, Q1, Med and Q3 against the
medians of the halves computed exactly with fractions and statistics.median,
and every weighted case with whole-number counts against the plain rule on the
data repeated by their counts.

Tokens are those of gen_list_vectors.py (lists 20:<n>:<cells>, results N:<value>
or E:<code>). Lines:

    q1 L -> R      q3 L -> R      med L -> R
    q1w L F -> R   q3w L F -> R   medw L F -> R
    max L -> R     min L -> R     (the element, or E: the scan's error)
    summary S L F -> R CODE       S the selector 0-4, F a list or "-" for none,
                                  CODE the routine's result; the lists are
                                  stored ones (an empty list is missing)

Run:  python3 gen_quartile_vectors.py > quartile_vectors.txt
"""

import contextlib
import io
import os
import random
import statistics
import sys
from fractions import Fraction as F

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "numbers"))
with contextlib.redirect_stdout(io.StringIO()):
    import gen_real_vectors as rv  # noqa: E402
    import gen_list_vectors as lv  # noqa: E402

MA, DIM, COMPLEX = 3, 9, 25
ZERO = rv.zero_cell()
ONE = rv.num(1)
Arr = lv.Arr
err = lv.err
real = lv.real_value


# ---------------------------------------------------------------- the model

def mean_of(a, b):
    return lv.vclean(lv.vdiv(lv.vadd(real(a), real(b)), real(lv.TWO)))


def sorted_cells(a, descending=False):
    cells = [v[:12] for v in a.values]
    lv.heap_sort(cells, [], descending)
    return cells


def quartile(a, third):
    n = len(a.values)
    if a.is_complex():
        return err(COMPLEX)
    if third and n > 999:
        return err(MA)
    if n == 0:
        return err(DIM)
    x = sorted_cells(a)
    if n <= 3:
        return real(x[n - 1] if third else x[0])
    h = n // 2
    s = n - h if third else 0
    if h % 2 == 0:
        return mean_of(x[s + h // 2 - 1], x[s + h // 2])
    return real(x[s + (h + 1) // 2 - 1])


def median(a):
    r = lv.median(a)
    return r if lv.is_err(r) else lv.vclean(r)


def median_weighted(a, f):
    """The landed Median( rule with frequencies; two empty lists are refused as empty."""
    if not a.values and not f.values:
        return err(DIM)
    return lv.median_weighted(a, f)


def frequency_total(a, f):
    if a.is_complex() or f.is_complex():
        return err(COMPLEX)
    if len(a.values) != len(f.values) or not f.values:
        return err(DIM)
    s = real(ZERO)
    for v in f.values:
        s = lv.vadd(s, v)
    return s


def quartile_weighted(a, f, third):
    total = frequency_total(a, f)
    if lv.is_err(total):
        return total
    # The frequency check: 0, or a whole number 1 to 65535.
    for y in f.values:
        if rv.RealIsEqual(y[:12], ZERO) != 1 and lv.freq_count(y[:12]) is None:
            return err(MA)
    kept = [(x[:12], y[:12]) for x, y in zip(a.values, f.values) if rv.RealIsEqual(y[:12], ZERO) != 1]
    if not kept:
        return err(MA)
    xs = [x for x, _ in kept]
    fs = [y for _, y in kept]
    lv.heap_sort(xs, [fs], descending=third)
    n = int(rv.unpack_value(total[:12]))
    if n == 1:
        return real(xs[0])
    h = n // 2
    c = 0
    for i, y in enumerate(fs):
        c += int(rv.unpack_value(y))
        if h % 2 == 1:
            if (h + 1) // 2 <= c:
                return real(xs[i])
        elif c == h // 2:
            return mean_of(xs[i], xs[i + 1])
        elif c > h // 2:
            return real(xs[i])
    raise AssertionError("the walk passed the end")


def extreme(a, smallest):
    if not a.values:
        return err(DIM)
    kept = None
    for v in a.values:
        if lv.is_complex(v):
            return err(COMPLEX)
        if kept is None:
            kept = v[:12]
            continue
        better = rv.RealIsLess(v[:12], kept) if smallest else rv.RealIsGreater(v[:12], kept)
        if better == 1:
            kept = v[:12]
    return real(kept)


def summary(selector, a, f):
    """Over stored lists: an empty list is a missing one, whose reference fails with 4."""
    if selector in (0, 1):
        r = extreme(a, selector == 0)
    elif not a.values:
        r = err(4)
    elif f is None:
        r = median(a) if selector == 3 else quartile(a, selector == 4)
    elif selector == 3:
        r = median_weighted(a, f)
    else:
        r = quartile_weighted(a, f, selector == 4)
    return r, (r[1] if lv.is_err(r) else 0)


# ---------------------------------------------------------------- independent checks

def exact(c):
    return F(rv.unpack_value(c[:12]))


def check_against_fractions(values, q1, med, q3):
    """Few-digit data: the halves' medians computed exactly."""
    v = sorted(values)
    n = len(v)
    h = n // 2
    if n >= 2:
        assert exact(q1) == F(statistics.median(v[:h])), (values, "Q1")
        assert exact(q3) == F(statistics.median(v[n - h:])), (values, "Q3")
    assert exact(med) == F(statistics.median(v)), (values, "Med")


def expanded(a, f):
    out = []
    for x, y in zip(a.values, f.values):
        out += [x] * int(rv.unpack_value(y[:12]))
    return Arr(out)


def check_weighted(a, f, few_digits=True):
    """Whole-number counts only: the weighted rules against the plain ones on the expanded data."""
    if a.is_complex() or f.is_complex() or len(a.values) != len(f.values):
        return
    if any(rv.RealIsEqual(y[:12], ZERO) != 1 and lv.freq_count(y[:12]) is None for y in f.values):
        return
    e = expanded(a, f)
    if not 1 <= len(e.values) <= 999:
        return
    # Q3 with frequencies adds each pair larger value first: on long values the sum may round apart
    # in the last digit from the plain rule's smaller-first sum.
    for third in (False, True):
        w, p = quartile_weighted(a, f, third), quartile(e, third)
        if few_digits:
            assert w[:12] == p[:12], ("weighted Q3" if third else "weighted Q1", w.hex(), p.hex())
        else:
            assert abs(exact(w) - exact(p)) <= abs(exact(p)) * F(1, 10 ** 13), (w.hex(), p.hex())
    # The landed median with frequencies takes its mean with the real operations, the plain one through
    # the value layer: on long values the last digit may round apart.
    w, p = lv.median_weighted(a, f), median(e)
    assert lv.is_err(w) == lv.is_err(p), ("weighted Med", w.hex(), p.hex())
    if not lv.is_err(w):
        assert abs(exact(w) - exact(p)) <= abs(exact(p)) * F(1, 10 ** 13), ("weighted Med", w.hex(), p.hex())


# ---------------------------------------------------------------- generation

R = random.Random(1290)


def cell_list(cells):
    return Arr([real(c) for c in cells])


def few_digit_values(n):
    return [F(R.randint(-40, 40), R.choice([1, 2, 4, 10])) for _ in range(n)]


def long_value():
    return F(R.randint(10 ** 14, 10 ** 15 - 1), 10 ** R.randint(0, 20)) * R.choice([1, -1])


def tok(a):
    return lv.arr_token(a)


def emit(*parts):
    print(" ".join(parts))


def emit_plain(a):
    emit("q1", tok(a), "->", lv.value_token(quartile(a, False)))
    emit("med", tok(a), "->", lv.value_token(median(a)))
    emit("q3", tok(a), "->", lv.value_token(quartile(a, True)))


def emit_weighted(a, f):
    emit("q1w", tok(a), tok(f), "->", lv.value_token(quartile_weighted(a, f, False)))
    emit("medw", tok(a), tok(f), "->", lv.value_token(median_weighted(a, f)))
    emit("q3w", tok(a), tok(f), "->", lv.value_token(quartile_weighted(a, f, True)))


def nums(values):
    return cell_list([rv.num(v) for v in values])


def gen_plain():
    fixed = [list(range(1, 9)), list(range(1, 10)), list(range(1, 7)), list(range(1, 8)), [5], [1, 2], [1, 2, 3],
             [3, 1, 2, 2], [7, 7, 7, 7, 7], [-1, 0, 1, 0, -1, 2]]
    for values in fixed:
        a = nums(values)
        check_against_fractions([F(v) for v in values], quartile(a, False), median(a), quartile(a, True))
        emit_plain(a)
    for _ in range(60):
        values = few_digit_values(R.randint(1, 40))
        a = nums(values)
        check_against_fractions(values, quartile(a, False), median(a), quartile(a, True))
        emit_plain(a)
    for _ in range(30):
        emit_plain(nums([long_value() for _ in range(R.randint(1, 25))]))
    # Noise in the last digits: the means are cleaned, single values are not.
    emit_plain(nums([F("1.00000000000001"), F("2.00000000000002"), F("3.99999999999999"), F("1"), F("8")]))
    emit_plain(nums([F("0.1"), F("0.200000000000005"), F("0.3"), F("0.400000000000003")]))
    # Equal values of different cells: a fraction and its decimal.
    half = rv.real_divide_exact(ONE, lv.TWO)
    emit_plain(cell_list([half, rv.num(F("0.5")), half, rv.num(1)]))
    # Refusals: an empty list, a complex element, more than 999 values for Q3.
    emit_plain(Arr([]))
    emit_plain(Arr([real(rv.num(1)), lv.complex_number(1, 2)]))
    emit_plain(nums([R.randint(0, 9) for _ in range(1000)]))


def gen_weighted():
    cases = [([1, 2, 3, 4], [1, 1, 1, 1]), ([1, 2, 3, 4], [2, 0, 0, 2]), ([5], [1]), ([5], [3]), ([2, 1], [1, 1]),
             ([9, 1, 5], [2, 3, 4]), ([1, 2, 3, 4], [0.5, 1, 1, 1]), ([1, 2, 3, 4], [-1, 1, 1, 1]),
             ([1, 2, 3, 4], [70000, 1, 1, 1]), ([1, 2], [0, 0]), ([1, 2, 3], [1, 1]), ([1, 2], [65535, 1])]
    for xs, fs in cases:
        a, f = nums(xs), nums([F(str(y)) for y in fs])
        check_weighted(a, f)
        emit_weighted(a, f)
    emit_weighted(nums([1, 2]), Arr([real(rv.num(1)), lv.complex_number(1, 1)]))
    emit_weighted(Arr([]), Arr([]))
    for _ in range(60):
        n = R.randint(1, 25)
        a = nums(few_digit_values(n))
        f = nums([R.choice([0, 1, 1, 2, 3, 5, 12]) for _ in range(n)])
        check_weighted(a, f)
        emit_weighted(a, f)
    for _ in range(15):
        n = R.randint(1, 15)
        a = nums([long_value() for _ in range(n)])
        f = nums([R.randint(0, 300) for _ in range(n)])
        check_weighted(a, f, few_digits=False)
        emit_weighted(a, f)


def gen_extremes():
    half = rv.real_divide_exact(ONE, lv.TWO)
    lists = [Arr([]), nums([4]), nums([3, 9, 1, 9, 1]), cell_list([half, rv.num(F("0.5"))]),
             cell_list([rv.num(F("0.5")), half]), Arr([real(rv.num(2)), lv.complex_number(1, 1)])]
    for _ in range(20):
        lists.append(nums(few_digit_values(R.randint(1, 30))))
    for a in lists:
        emit("max", tok(a), "->", lv.value_token(extreme(a, False)))
        emit("min", tok(a), "->", lv.value_token(extreme(a, True)))


def gen_summary():
    pairs = [(nums([1, 2, 3, 4]), None), (nums([1, 2, 3, 4]), nums([2, 0, 0, 2])), (nums([4, 8, 1]), None),
             (nums([1, 2, 3]), nums([1, 0.5, 1])), (Arr([]), None), (nums([6, 2, 9, 4, 4]), nums([1, 2, 0, 3, 1]))]
    for _ in range(6):
        n = R.randint(1, 20)
        pairs.append((nums(few_digit_values(n)), nums([R.randint(0, 4) for _ in range(n)]) if n % 2 else None))
    for a, f in pairs:
        for selector in range(5):
            r, code = summary(selector, a, f)
            emit("summary", str(selector), tok(a), tok(f) if f is not None else "-", "->", lv.value_token(r),
                 str(code))


def main():
    print("# Quartile, median, extreme and summary vectors: written by gen_quartile_vectors.py (reference model).")
    gen_plain()
    gen_weighted()
    gen_extremes()
    gen_summary()


if __name__ == "__main__":
    sys.exit(main())
