#!/usr/bin/env python3
"""Reference model of the stat-graph data preparation, and generator of
stat_graph_vectors.txt.

It stands on the landed models and calls no C++ code: cells, comparisons,
noise cleaning and the decimal operations from gen_real_vectors.py, the
cancelling sums and ln from gen_complex_vectors.py (on
gen_function_vectors.py), the heap sort from gen_list_vectors.py and the
summary values (smallest, Q1, median, Q3, largest) from
../gen_quartile_vectors.py. On top of them it models, step by step:

- the box plot with outliers: the five numbers, the fences
  L = Q1 + 1.5(Q1 - Q3) and U = Q3 - 1.5(Q1 - Q3), the whisker ends and the
  sorted, duplicate-free outlier lists;
- the histogram classes (start + j*width, counts summed in list order) and
  their extension by empty classes up to a bound;
- the plotting positions (2i - 1)/(2n), the inverse normal approximation
  and the normal scores of a sorted list;
- the default histogram range (Intg of the smallest datum, a ninth of the
  span rounded up at the fourth digit) and the automatic view window of
  scatter, xyLine, NPPlot, histogram, broken-line and box-plot graphs with
  Stat Wind Auto: the merges of the graphs' ranges, the common histogram
  range, the empty classes up to the right end, and the margins of a sixth
  (x) and a third (y) of the spans.

While generating it checks the histogram counts against exact counting with
fractions and bisect, the fences and outlier lists against exact fractions,
and records the largest difference of the approximation from
statistics.NormalDist().inv_cdf over the plotting positions it met (the
approximation's own error, printed as a comment, not a test bound).

Tokens are those of gen_list_vectors.py (lists 20:<n>:<cells>, values
N:<value> or E:<code>). Lines (F a list or "-" for no frequency list):

    box X F -> CODE LIST7 LOW HIGH          BoxPlotOutliers of graph 1
    five X F -> CODE LIST5                  BoxPlotFiveNumbers of graph 1
    hist X F START WIDTH -> CODE BOUNDS COUNTS
    extend BOUNDS COUNTS BOUND WIDTH -> CODE BOUNDS COUNTS
    inv P -> Z                              InverseNormalForPlot
    scores X -> CODE SORTED SCORES          NormalScores
    defhist X -> CODE START WIDTH           DefaultHistogramRange
    auto G1 G2 G3 -> CODE XMIN XMAX YMIN YMAX START WIDTH
                      StatGraphAutoWindow, not interactive, on the initial
                      window (Xmin -6.3, Xmax 6.3, Ymin -3.1, Ymax 3.1); Gk
                      is "-" (off) or TYPE/X/Y (Y "-" for one list); START
                      and WIDTH are "-" without a histogram

A failed line has "-" in place of its lists.

Run:  python3 gen_stat_graph_vectors.py > stat_graph_vectors.txt
"""

import bisect
import contextlib
import io
import os
import random
import statistics
import sys
from fractions import Fraction as F

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "..", "numbers"))
with contextlib.redirect_stdout(io.StringIO()):
    import gen_real_vectors as rv  # noqa: E402
    import gen_complex_vectors as cv  # noqa: E402
    import gen_list_vectors as lv  # noqa: E402
    import gen_quartile_vectors as qv  # noqa: E402

MA, MEMORY, DIM, COMPLEX = 3, 4, 9, 25
ZERO = rv.zero_cell()
ONE = rv.num(1)
FOUR = rv.num(4)
HALF = rv.num(F(1, 2))
ONE_AND_HALF = rv.text_to_value(b"1.5")
Arr = lv.Arr

COEFFICIENTS = [rv.text_to_value(t.encode()) for t in (
    "6.936233982E-13", "3.657763036E-11", "-3.231081277E-9", "8.360937017E-8", "-1.04527497E-6",
    "5.824238515E-6", "6.841218299E-6", "-2.250947176E-4", "-8.364353589E-4", "3.706987906E-2",
    "1.570796288")]

MAX_INV_DIFF = [0.0]


class Fail(Exception):
    def __init__(self, code):
        super().__init__(code)
        self.code = code


def is_err(c): return rv.is_error(c)


def ok(c):
    if is_err(c):
        raise Fail(c[1])
    return c


def stat_add(a, b): return ok(rv.real_clean_noise(ok(cv.add_clean(a, b))))
def stat_sub(a, b): return ok(rv.real_clean_noise(ok(cv.sub_clean(a, b))))
def stat_mul(a, b): return ok(rv.real_clean_noise(ok(cv.mul(a, b))))
def lt(a, b): return rv.RealIsLess(a, b) == 1
def le(a, b): return rv.RealIsLessEqual(a, b) == 1
def gt(a, b): return rv.RealIsGreater(a, b) == 1
def ge(a, b): return rv.RealIsGreaterEqual(a, b) == 1
def eq(a, b): return rv.RealIsEqual(a, b) == 1


def between(a, b, x):
    low, high = (b, a) if gt(a, b) else (a, b)
    return ge(x, low) and le(x, high)


def cells_of(a):
    return [v[:12] for v in a.values]


# ---------------------------------------------------------------- box plots

def five_numbers(a, f):
    out = []
    for selector in (0, 2, 3, 4, 1):
        r, code = qv.summary(selector, a, f)
        if code != 0:
            raise Fail(code)
        out.append(r[:12])
    return out


def insert_sorted_unique(cells, value):
    for i, c in enumerate(cells):
        if eq(c, value):
            return
        if gt(c, value):
            cells.insert(i, value)
            return
    cells.append(value)


def fences(q1, q3):
    d = ok(cv.sub_clean(q1, q3))
    p = stat_mul(ONE_AND_HALF, d)
    return stat_add(q1, p), ok(cv.sub_clean(q3, p))


def box_outliers(a, f):
    mn, q1, med, q3, mx = five_numbers(a, f)
    low_fence, high_fence = fences(q1, q3)
    xs = cells_of(a)
    lo = mn
    if not le(low_fence, mn):
        lo = q1
        for x in xs:
            if between(low_fence, q1, x) and between(low_fence, lo, x):
                lo = x
    hi = mx
    if not le(mx, high_fence):
        hi = q3
        for x in xs:
            if between(high_fence, q3, x) and between(high_fence, hi, x):
                hi = x
    low, high = [], []
    for x in xs:
        if lt(mn, x) and lt(x, low_fence):
            insert_sorted_unique(low, x)
        if lt(high_fence, x) and lt(x, mx):
            insert_sorted_unique(high, x)
    return [mn, lo, q1, med, q3, hi, mx], low, high, (low_fence, high_fence)


# ---------------------------------------------------------------- histograms

def histogram(a, f, start, width):
    xs = cells_of(a)
    if f is not None and len(f.values) != len(xs):
        raise Fail(DIM)
    mx = qv.extreme(a, False)
    if lv.is_err(mx):
        raise Fail(mx[1])
    mx = mx[:12]
    fs = cells_of(f) if f is not None else None
    bounds, counts = [start], [ZERO]
    lower, j = start, 1
    while True:
        upper = stat_add(start, stat_mul(rv.num(j), width))
        count = ZERO
        for i, x in enumerate(xs):
            if le(lower, x) and lt(x, upper):
                count = stat_add(count, fs[i] if fs is not None else ONE)
        counts[j - 1] = count
        if ge(lower, mx):
            return bounds, counts
        lower, j = upper, j + 1
        if j == 127:
            raise Fail(MA)
        bounds.append(lower)
        counts.append(lower)


def extend(bounds, counts, bound, width):
    bounds, counts = list(bounds), list(counts)
    b0, i = bounds[-1], 0
    limit = stat_sub(bound, width)
    while lt(bounds[-1], limit):
        if len(bounds) >= 999:
            raise Fail(MEMORY)
        i += 1
        bounds.append(stat_add(b0, stat_mul(rv.num(i), width)))
        counts.append(ZERO)
    return bounds, counts


# ---------------------------------------------------------------- normal scores

def plotting_position(n, i):
    return cv.div(rv.num(2 * i - 1), rv.num(2 * n))


def inverse_normal_approx(q, p):
    t = rv.real_negate(ok(cv.kfun("ln", ok(cv.mul(ok(cv.mul(FOUR, p)), q)))))
    out = ok(cv.mul(COEFFICIENTS[0], t))
    for c in COEFFICIENTS[1:]:
        out = ok(cv.mul(ok(cv.add_clean(out, c)), t))
    out = ok(rv.real_sqrt(out))
    return rv.real_negate(out) if ge(q, HALF) else out


def inverse_for_plot(p):
    if lt(p, ZERO) or gt(p, ONE):
        return rv.err_cell(MA)
    try:
        z = inverse_normal_approx(ok(cv.sub_clean(ONE, p)), p)
    except Fail as e:
        return rv.err_cell(e.code)
    pv = F(rv.unpack_value(p))
    if 0 < pv < 1:
        true = statistics.NormalDist().inv_cdf(float(pv))
        MAX_INV_DIFF[0] = max(MAX_INV_DIFF[0], abs(float(rv.unpack_value(z)) - true))
    return z


def normal_scores(a):
    if a.is_complex():
        raise Fail(COMPLEX)
    xs = cells_of(a)
    lv.heap_sort(xs, [])
    n = len(xs)
    return xs, [ok(inverse_for_plot(ok(plotting_position(n, i)))) for i in range(1, n + 1)]


# ---------------------------------------------------------------- automatic window

RANGE = 28
INITIAL = {"xmin": rv.text_to_value(b"-6.3"), "xmax": rv.text_to_value(b"6.3"),
           "ymin": rv.text_to_value(b"-3.1"), "ymax": rv.text_to_value(b"3.1")}


def default_histogram_range(a):
    lo, hi = qv.extreme(a, True), qv.extreme(a, False)
    for c in (lo, hi):
        if lv.is_err(c):
            raise Fail(c[1])
    start = rv.RealIntg(lo[:12])
    ninth = ok(cv.div(ok(cv.sub_clean(hi[:12], start)), rv.num(9)))
    width = ok(rv.round_digits_cell(ninth, 4, up=True))
    if eq(width, ZERO):
        width = ONE
    return start, width


class Window:
    def __init__(self):
        self.v = dict(INITIAL)
        self.any = {"x": False, "y": False}

    def merge(self, axis, lo, hi):
        low, high = axis + "min", axis + "max"
        if not self.any[axis]:
            self.v[low], self.v[high], self.any[axis] = lo, hi, True
            return
        if le(lo, self.v[low]):
            self.v[low] = lo
        if gt(hi, self.v[high]):
            self.v[high] = hi

    def widen(self, axis, parts):
        low, high = axis + "min", axis + "max"
        step = ok(cv.div(ok(cv.sub_clean(self.v[high], self.v[low])), rv.num(parts)))
        self.v[low] = ok(cv.sub_clean(self.v[low], step))
        self.v[high] = ok(cv.add_clean(self.v[high], step))


def graph_ranges(gtype, a, b):
    """Step 2 for one graph that is not a histogram: (x range, y range or None)."""
    if gtype in (1, 2):
        # The data check pairs the lists: the shorter one's count, 0 refused.
        if not a.values or not b.values:
            raise Fail(DIM)
        ext = [qv.extreme(l, s) for l in (a, b) for s in (True, False)]
        for c in ext:
            if lv.is_err(c):
                raise Fail(c[1])
        return (ext[0][:12], ext[1][:12]), (ext[2][:12], ext[3][:12])
    if gtype == 3:
        xs, zs = normal_scores(a)
        return (xs[0], xs[-1]), (scan(zs, False), scan(zs, True))
    if gtype == 5:
        five = five_numbers(a, None)
        return (five[0], five[4]), None
    seven = box_outliers(a, None)[0]
    return (seven[0], seven[6]), None


def scan(cells, largest):
    kept = cells[-1]
    for c in reversed(cells[:-1]):
        if (gt(c, kept) if largest else lt(c, kept)):
            kept = c
    return kept


def auto_window(graphs):
    w = Window()
    slots = []
    for g in graphs:
        if g is None:
            continue
        gtype, a, b = g
        if gtype in (4, 8):
            slots.append(default_histogram_range(a))
            continue
        xr, yr = graph_ranges(gtype, a, b)
        w.merge("x", *xr)
        if yr is not None:
            w.merge("y", *yr)
    common = None
    if slots:
        start, width = slots[0]
        for s, wd in slots[1:]:
            if le(s, start):
                start = s
            if ge(wd, width):
                width = wd
        common = (start, width)
        right = None
        classes = []
        for g in graphs:
            if g is None or g[0] not in (4, 8):
                continue
            bounds, counts = histogram(g[1], None, start, width)
            end = stat_add(bounds[-1], width)
            smallest = qv.extreme(Arr([lv.real_value(c) for c in counts]), True)[:12]
            largest = qv.extreme(Arr([lv.real_value(c) for c in counts]), False)[:12]
            w.merge("x", start, end)
            w.merge("y", smallest if lt(smallest, ZERO) else ZERO, largest)
            if right is None or gt(end, right):
                right = end
            classes.append((bounds, counts))
        for bounds, counts in classes:
            extend(bounds, counts, right, width)
    if not w.any["x"]:
        return w.v, common
    w.widen("x", 6)
    if any(g is not None and g[0] not in (5, 6) for g in graphs):
        w.widen("y", 3)
    for axis in "xy":
        low, high = axis + "min", axis + "max"
        if gt(w.v[low], w.v[high]):
            w.v[low], w.v[high] = w.v[high], w.v[low]
        if eq(w.v[low], w.v[high]):
            raise Fail(RANGE)
    return {k: rv.fraction_to_decimal(v) for k, v in w.v.items()}, common


# ---------------------------------------------------------------- independent checks

def exact(c):
    return F(rv.unpack_value(c[:12]))


def check_box(values, a, res):
    """Few-digit data without frequencies: fences and outliers exactly."""
    five, low, high, (lf, hf) = res
    v = sorted(values)
    q1, q3 = exact(five[2]), exact(five[4])
    assert exact(lf) == q1 - F(3, 2) * (q3 - q1), (values, "L")
    assert exact(hf) == q3 + F(3, 2) * (q3 - q1), (values, "U")
    L, U = exact(lf), exact(hf)
    assert [exact(c) for c in low] == sorted({x for x in v if v[0] < x < L}), (values, "low")
    assert [exact(c) for c in high] == sorted({x for x in v if U < x < v[-1]}), (values, "high")
    assert exact(five[1]) == min(x for x in v if x >= L), (values, "lower whisker")
    assert exact(five[5]) == max(x for x in v if x <= U), (values, "upper whisker")


def check_histogram(values, freqs, start, width, bounds, counts):
    s, w = exact(start), exact(width)
    xs = sorted(zip(values, freqs))
    keys = [x for x, _ in xs]
    for j, (b, c) in enumerate(zip(bounds, counts)):
        lo = s + j * w
        assert exact(b) == lo, ("bound", j)
        i0, i1 = bisect.bisect_left(keys, lo), bisect.bisect_left(keys, lo + w)
        assert exact(c) == sum((f for _, f in xs[i0:i1]), F(0)), ("count", j, values)
    assert exact(bounds[-1]) >= max(values) and (len(bounds) == 1 or exact(bounds[-2]) < max(values))


# ---------------------------------------------------------------- generation

R = random.Random(12106)


def nums(values):
    return Arr([lv.real_value(rv.num(v)) for v in values])


def cells_token(cells):
    return lv.arr_token(Arr([lv.real_value(c) for c in cells]))


def cell_token(c):
    return lv.value_token(lv.real_value(c))


def tok(a):
    return lv.arr_token(a) if a is not None else "-"


def emit(*parts):
    print(" ".join(parts))


def few_digit_values(n):
    return [F(R.randint(-40, 40), R.choice([1, 2, 4, 10])) for _ in range(n)]


def emit_box(values, fvalues=None, check=True):
    a = nums(values)
    f = nums(fvalues) if fvalues is not None else None
    try:
        five = five_numbers(a, f)
        emit("five", tok(a), tok(f), "->", "0", cells_token(five))
    except Fail as e:
        emit("five", tok(a), tok(f), "->", str(e.code), "-")
    try:
        res = box_outliers(a, f)
        if check and f is None:
            check_box([F(v) for v in values], a, res)
        emit("box", tok(a), tok(f), "->", "0", cells_token(res[0]), cells_token(res[1]), cells_token(res[2]))
    except Fail as e:
        emit("box", tok(a), tok(f), "->", str(e.code), "-", "-", "-")


def emit_hist(values, fvalues, start, width, check=True):
    a = nums(values)
    f = nums(fvalues) if fvalues is not None else None
    s, w = rv.num(start), rv.num(width)
    try:
        bounds, counts = histogram(a, f, s, w)
        if check:
            check_histogram([F(v) for v in values], [F(x) for x in fvalues] if fvalues else [F(1)] * len(values),
                            s, w, bounds, counts)
        emit("hist", tok(a), tok(f), cell_token(s), cell_token(w), "->", "0", cells_token(bounds),
             cells_token(counts))
        return bounds, counts
    except Fail as e:
        emit("hist", tok(a), tok(f), cell_token(s), cell_token(w), "->", str(e.code), "-", "-")
        return None


def emit_extend(bounds, counts, bound, width):
    b, w = rv.num(bound), rv.num(width)
    head = ["extend", cells_token(bounds), cells_token(counts), cell_token(b), cell_token(w), "->"]
    try:
        nb, nc = extend(bounds, counts, b, w)
        emit(*head, "0", cells_token(nb), cells_token(nc))
    except Fail as e:
        emit(*head, str(e.code), "-", "-")


def emit_scores(a):
    try:
        xs, zs = normal_scores(a)
        emit("scores", tok(a), "->", "0", cells_token(xs), cells_token(zs))
    except Fail as e:
        emit("scores", tok(a), "->", str(e.code), "-", "-")


def gen_box():
    fixed = [[1, 2, 3, 4, 100], [1, 2, 3, 4, 5, 6, 7, 100], [-100, 1, 2, 3, 4, 5, 6, 7, 100, 100, -100],
             [-50, -50, -40, 1, 2, 3, 4, 5, 60, 61, 61], [5], [3, 3], [1, 2, 3], [7, 7, 7, 7], [0, 0, 0, 0, 9]]
    for v in fixed:
        emit_box(v)
    for _ in range(40):
        v = few_digit_values(R.randint(4, 30))
        # Spread a few values far out so that the fences cut.
        for _ in range(R.randint(0, 4)):
            v[R.randrange(len(v))] = F(R.choice([-1, 1]) * R.randint(60, 400), R.choice([1, 2]))
        emit_box(v)
    emit_box([1, 2, 3, 4, 100], [1, 1, 1, 1, 1])
    emit_box([1, 2, 3, 4, 100], [3, 1, 0, 1, 2])
    emit_box([1, 2, 3], [1, 2])
    emit_box([1, 2, 3], [1, F(1, 2), 1])
    for _ in range(8):
        n = R.randint(3, 20)
        emit_box(few_digit_values(n), [R.randint(0, 4) for _ in range(n)])
    emit_box([F(R.randint(10 ** 14, 10 ** 15 - 1), 10 ** R.randint(0, 12)) for _ in range(17)], check=False)


def gen_hist():
    emit_hist([0, 5, 10], None, 0, 5)
    emit_hist([0, 1, 2, 200], None, 0, 1)   # 201 classes: Ma ERROR
    emit_hist([0, 1, 2, 125], None, 0, 1)   # 126 classes: the most there are
    emit_hist([0, 1, 2, 126], None, 0, 1)
    emit_hist([-3, -2, 0, 1, 7], None, 0, 2)  # data below the start are in no class
    emit_hist([5, 5, 5], None, 5, 1)
    emit_hist([1, 2, 3], [1, 2], 0, 1)
    emit_hist([1, 2, 3], [2, F(1, 2), 0], 0, 1)
    emit_hist([], None, 0, 1)
    for _ in range(40):
        n = R.randint(1, 40)
        v = few_digit_values(n)
        fv = [R.choice([0, 1, 1, 2, 3, F(1, 2)]) for _ in range(n)] if R.random() < 0.4 else None
        start = F(R.randint(-45, 10), R.choice([1, 2]))
        width = F(R.randint(1, 20), R.choice([1, 2, 4, 10]))
        r = emit_hist(v, fv, start, width)
        if r is not None and R.random() < 0.5:
            bound = exact(r[0][-1]) + width * R.randint(-1, 6) + F(R.randint(0, 3), 4)
            emit_extend(r[0], r[1], bound, width)
    # Long values: the model's own bounds and counts, no exact check.
    v = [F(R.randint(10 ** 14, 10 ** 15 - 1), 10 ** 14) for _ in range(30)]
    emit_hist(v, None, F(1), F("0.3333333333333"), check=False)
    b = [rv.num(0)]
    emit_extend(b, [rv.num(2)], 3, 1)
    emit_extend(b, [rv.num(2)], 1, 1)
    emit_extend(b, [rv.num(2)], 5000, 1)   # past the list limit: Memory ERROR


def gen_scores():
    points = [rv.num(p) for p in (F(-1, 10), F(11, 10), F(0), F(1), F(1, 2), F(1, 4), F(3, 4), F("0.3"))]
    points += [plotting_position(999, 1), plotting_position(999, 999), plotting_position(7, 3)]
    for c in points:
        emit("inv", lv.value_token(lv.real_value(c)), "->", lv.value_token(lv.real_value(inverse_for_plot(c))))
    for n in (1, 2, 3, 4, 7, 10, 25, 99):
        emit_scores(nums(few_digit_values(n)))
    emit_scores(nums([R.randint(-500, 500) for _ in range(999)]))
    emit_scores(Arr([lv.real_value(rv.num(1)), lv.complex_number(1, 2)]))


def graph_token(g):
    if g is None:
        return "-"
    gtype, a, b = g
    return "%d/%s/%s" % (gtype, tok(a), tok(b) if b is not None else "-")


def emit_auto(graphs):
    head = ["auto"] + [graph_token(g) for g in graphs] + ["->"]
    try:
        v, common = auto_window(graphs)
        tail = [cell_token(common[0]), cell_token(common[1])] if common else ["-", "-"]
        emit(*head, "0", *[cell_token(v[k]) for k in ("xmin", "xmax", "ymin", "ymax")], *tail)
    except Fail as e:
        emit(*head, str(e.code), "-", "-", "-", "-", "-", "-")


def check_auto_exact(graphs, xs_all, ys_all):
    """Scatter graphs of few-digit data: the window is the data's span widened exactly."""
    v, _ = auto_window(graphs)
    lo, hi = min(xs_all), max(xs_all)
    assert exact(v["xmin"]) == lo - (hi - lo) / 6 or abs(exact(v["xmin"]) - (lo - (hi - lo) / 6)) < F(1, 10 ** 12)
    lo, hi = min(ys_all), max(ys_all)
    assert abs(exact(v["ymax"]) - (hi + (hi - lo) / 3)) < F(1, 10 ** 12)


def gen_auto():
    for values in ([1, 2, 3, 4, 5, 6, 7], [0.5, 0.25, 30], [-17, 4, 4, 9.5], [3], [3, 3], [1000, 1003]):
        a = nums([F(str(v)) for v in values])
        try:
            start, width = default_histogram_range(a)
            emit("defhist", tok(a), "->", "0", cell_token(start), cell_token(width))
        except Fail as e:
            emit("defhist", tok(a), "->", str(e.code), "-", "-")
    scatter = (1, nums([1, 2, 3, 4, 5]), nums([2, 4, 6, 8, 10]))
    check_auto_exact([scatter, None, None], [1, 5], [2, 10])
    cases = [
        [scatter, None, None],
        [None, (2, nums([3, 1, 2]), nums([5, 7, 6])), scatter],
        [(1, nums([4]), nums([4])), None, None],                       # one point: Range ERROR
        [None, (5, nums([1, 2, 3, 4, 100]), None), (6, nums([1, 2, 3, 4, 5, 6, 7, 100]), None)],
        [(4, nums([0, 2, 4, 10]), None), (8, nums([1, 5, 20]), None), None],
        [(4, nums([0, 1, 2, 3]), None), (1, nums([-5, 5]), nums([1, 2])), (5, nums([0, 9]), None)],
        [(3, nums([3, 1, 4, 1, 5, 9, 2, 6]), None), None, None],
        [(1, nums([1, 2]), nums([1])), None, None],                      # one y value: Range ERROR
        [(1, nums([1, 2]), Arr([])), None, None],                         # no y values
    ]
    for _ in range(12):
        graphs = []
        for _ in range(3):
            t = R.choice([None, 1, 2, 3, 4, 5, 6, 8])
            n = R.randint(1, 12)
            xv = few_digit_values(n)
            graphs.append(None if t is None else (t, nums(xv), nums(few_digit_values(n)) if t in (1, 2) else None))
        cases.append(graphs)
    for graphs in cases:
        emit_auto(graphs)


def main():
    print("# Stat-graph data vectors: written by gen_stat_graph_vectors.py (reference model).")
    gen_box()
    gen_hist()
    gen_scores()
    gen_auto()
    print("# Largest |InverseNormalApprox - NormalDist.inv_cdf| over the plotting positions: %.3e" % MAX_INV_DIFF[0])


if __name__ == "__main__":
    sys.exit(main())
