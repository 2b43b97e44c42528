// The numerical methods' steps on the working form against the packed path:
// each MethodReal step gives the bytes of the packed real operation it
// stands for over hard cells (all nines, exact halves at the fifteenth
// digit, the largest and smallest exponents, results that overflow or fall
// below 1E-99, error cells, fractions) and a fixed-seed sweep, alone and
// chained as the quadrature and the Newton step chain them; and whole
// integrals and Solve( runs give the same result bytes, return codes and
// evaluation counts with the working form in use and with every step on the
// packed path (the stubs switched on).
#include "MethodTestSupport.h"

#include "../BcdText.h"
#include "../RealCells.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/kernels/RomStubs.h"
#include "calcsys/eval/methods/EquationSolver.h"
#include "calcsys/eval/methods/MethodCommands.h"
#include "calcsys/numbers/methods/ExtremumSearch.h"
#include "calcsys/numbers/methods/NumericDerivative.h"
#include "calcsys/numbers/methods/MethodReal.h"
#include "calcsys/numbers/methods/NumericIntegration.h"
#include "tests/support/RandomPlainDigits.h"

#include <random>
#include <string>
#include <vector>

namespace method_working_differential_test {

namespace {

std::string Bytes(const oneside_bcd& c) { return BytesToHex(c.b, sizeof c.b); }

std::vector<oneside_bcd> HardCells()
{
    std::vector<oneside_bcd> cells;
    for (const char* text :
         {"0", "1", "-1", "2", "0.5", "9.99999999999999", "-9.99999999999999", "9.99999999999999E99",
          "-9.99999999999999E99", "1E-99", "-1E-99", "1.00000000000001E-99", "5E-50", "1.23456789012345E50",
          "1.00000000000005", "1.00000000000015", "2.50000000000005E-3", "0.666666666666666", "3.33333333333333E-1",
          "1E-7", "1E-13", "1E-15", "1E-93", "7E99", "-4.99999999999999E-1", "0.991455371120813",
          "0.0229353220105292", "1E7", "-1E7", "123456789012345"})
        cells.push_back(Num(text));
    cells.push_back(Num("1a3"));  // a fraction
    cells.push_back(Num("-2a7")); // a fraction
    cells.push_back(ErrorCell(kErrMath));
    cells.push_back(ErrorCell(kErrNonReal));
    // Forms no operation writes: a zero first digit before other digits, a
    // negative zero, the exponent field 0 of a value below one (1E-100).
    for (const char* bytes : {"100012345000000000000000", "600000000000000000000000", "001500000000000000000000",
                              "501999999999999990000000", "1234567890123456789ABCDE",
                              // plain values with bytes 9-11 not zero, as a cell read from elsewhere may hold them
                              "099500000000000000123456", "599500000000000000000001", "1255000000000000000000FF",
                              "009999999999999999808080", "699999999999999999010203",
                              // the exponent field 0 below one, a zero with bytes 9-11 not zero
                              "000500000000000000000000", "500999999999999999000000", "000000000000000000123456",
                              "100000000000000000000000", "090000000000000000000000"}) {
        oneside_bcd c{};
        for (int i = 0; i < 12; ++i)
            c.b[i] = static_cast<std::uint8_t>(std::stoi(std::string(bytes + 2 * i, 2), nullptr, 16));
        cells.push_back(c);
    }
    return cells;
}

// A random plain cell: fifteen digits, runs of nines or zeros now and then,
// the exponent anywhere from -99 to 99.
oneside_bcd RandomCell(std::mt19937& rng)
{
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    std::string text = random_plain_digits::MantissaText(rng, 5, true);
    const int spread = pick(0, 3) == 0 ? 99 : 8;
    text += "E" + std::to_string(pick(-spread, spread));
    return Num(text.c_str());
}

using Step = MethodReal (*)(const MethodReal&, const MethodReal&);

struct StepCase {
    const char* name;
    Step step;
    real_cell::Binary packed;
};

// The steps are friends found through their arguments, so the table holds them in lambdas.
#define METHOD_STEP(name, step, packed) \
    {name, [](const MethodReal& a, const MethodReal& b) { return step(a, b); }, packed}
const StepCase kSteps[] = {
    METHOD_STEP("add", Add, RealAddClean),      METHOD_STEP("addPlain", AddPlain, RealAdd),
    METHOD_STEP("sub", Sub, RealSubtractClean), METHOD_STEP("subPlain", SubPlain, RealSubtract),
    METHOD_STEP("mul", Mul, RealMultiply),      METHOD_STEP("div", Div, RealDivide),
};
#undef METHOD_STEP

int PackedCompare(int (*compare)(const oneside_bcd*, const oneside_bcd*), const oneside_bcd& a, const oneside_bcd& b)
{
    return compare(&a, &b) == 1 ? 1 : 0;
}

void ExpectSameSteps(const oneside_bcd& a, const oneside_bcd& b)
{
    const MethodReal x(a), y(b);
    for (const StepCase& c : kSteps)
        ASSERT_EQ(Bytes(c.step(x, y).Cell()), Bytes(real_cell::Of(c.packed, a, b)))
            << c.name << " " << Bytes(a) << " " << Bytes(b);
    ASSERT_EQ(Bytes(Abs(x).Cell()), Bytes(real_cell::Of(RealAbs, a))) << "abs " << Bytes(a);
    ASSERT_EQ(IsLess(x, y) ? 1 : 0, PackedCompare(RealIsLess, a, b)) << Bytes(a) << " < " << Bytes(b);
    ASSERT_EQ(IsGreater(x, y) ? 1 : 0, PackedCompare(RealIsGreater, a, b)) << Bytes(a) << " > " << Bytes(b);
    ASSERT_EQ(IsEqual(x, y) ? 1 : 0, PackedCompare(RealIsEqual, a, b)) << Bytes(a) << " = " << Bytes(b);
    ASSERT_EQ(IsGreaterEqual(x, y) ? 1 : 0, PackedCompare(RealIsGreaterEqual, a, b))
        << Bytes(a) << " >= " << Bytes(b);
    ASSERT_EQ(IsLessEqual(x, y) ? 1 : 0, PackedCompare(RealIsLessEqual, a, b)) << Bytes(a) << " <= " << Bytes(b);
    ASSERT_EQ(x.IsZero(), method_cell::IsZero(a)) << Bytes(a);
    ASSERT_EQ(x.IsError(), method_cell::IsError(a)) << Bytes(a);
}

TEST(MethodWorkingDifferentialTest, EachStepGivesThePackedBytesOverHardCells)
{
    const std::vector<oneside_bcd> cells = HardCells();
    for (const oneside_bcd& a : cells)
        for (const oneside_bcd& b : cells) ExpectSameSteps(a, b);
}

TEST(MethodWorkingDifferentialTest, EachStepGivesThePackedBytesOverARandomSweep)
{
    std::mt19937 rng(20261216);
    for (int i = 0; i < 20000; ++i) ExpectSameSteps(RandomCell(rng), RandomCell(rng));
}

// One quadrature subinterval's weighted sums and one Newton step, chained on the
// working form and on cells, from random function values and points.
TEST(MethodWorkingDifferentialTest, ChainedStepsGiveThePackedBytes)
{
    using method_cell::Int;
    std::mt19937 rng(88);
    const oneside_bcd two = Int(2), weight = Num("0.0630920926299786"), node = Num("0.949107912342759");
    for (int i = 0; i < 5000; ++i) {
        const oneside_bcd p = RandomCell(rng), q = RandomCell(rng), f1 = RandomCell(rng), f2 = RandomCell(rng),
                          k0 = RandomCell(rng);
        // The subinterval: h = (q - p) / 2, c = (p + q) / 2, the points c -+ h x, K + (f1 + f2) w.
        const MethodReal P(p), Q(q), F1(f1), F2(f2), K0(k0), Two(two);
        const MethodReal h = Div(Sub(Q, P), Two), c = Div(Add(P, Q), Two), hx = Mul(h, node);
        const MethodReal K = Add(K0, Mul(Add(F1, F2), weight));
        const oneside_bcd ch = method_cell::Div(method_cell::Sub(q, p), two);
        const oneside_bcd cc = method_cell::Div(method_cell::Add(p, q), two);
        const oneside_bcd chx = method_cell::Mul(ch, node);
        const oneside_bcd cK = method_cell::Add(k0, method_cell::Mul(method_cell::Add(f1, f2), weight));
        ASSERT_EQ(Bytes(Sub(c, hx).Cell()), Bytes(method_cell::Sub(cc, chx))) << i;
        ASSERT_EQ(Bytes(Add(c, hx).Cell()), Bytes(method_cell::Add(cc, chx))) << i;
        ASSERT_EQ(Bytes(Mul(h, K).Cell()), Bytes(method_cell::Mul(ch, cK))) << i;
        // The Newton step X - f / ((f(X + h) - f(X - h)) / 2h) and its convergence test.
        const MethodReal X = P, step = Mul(Num("1E-7"), Abs(X));
        const MethodReal derivative = Div(Sub(F1, F2), Mul(Two, step));
        const MethodReal next = Sub(X, Div(K0, derivative));
        const oneside_bcd cstep = method_cell::Mul(Num("1E-7"), method_cell::Abs(p));
        const oneside_bcd cderivative = method_cell::Div(method_cell::Sub(f1, f2), method_cell::Mul(two, cstep));
        const oneside_bcd cnext = method_cell::Sub(p, method_cell::Div(k0, cderivative));
        ASSERT_EQ(Bytes(next.Cell()), Bytes(cnext)) << i;
        const MethodReal ratio = Div(Abs(Sub(next, X)), Abs(X));
        const oneside_bcd cratio = method_cell::Div(method_cell::Abs(method_cell::Sub(cnext, p)), method_cell::Abs(p));
        const oneside_bcd converged = Num("1E-13");
        ASSERT_EQ(IsLess(ratio, converged), RealIsLess(&cratio, &converged) == 1) << i;
    }
}

// ---- whole runs, working form against the packed path

struct Outcome {
    int rc = 0;
    std::string bytes;
    std::uint64_t evaluations = 0;

    bool operator==(const Outcome& o) const { return rc == o.rc && bytes == o.bytes && evaluations == o.evaluations; }
};

std::ostream& operator<<(std::ostream& os, const Outcome& r)
{
    return os << "rc " << r.rc << " " << r.bytes << " after " << r.evaluations << " evaluations";
}

// The stubs switched on for one run: the working form is then out of use and
// every step runs on the packed path.
class PackedPath {
public:
    explicit PackedPath(bool on) : on_(on) { SetRomStubsInterpreted(on_); }
    ~PackedPath() { SetRomStubsInterpreted(false); }
    PackedPath(const PackedPath&) = delete;
    PackedPath& operator=(const PackedPath&) = delete;

private:
    bool on_;
};

class MethodWorkingRunTest : public MethodTest {
protected:
    static Outcome Integrate(const std::string& text, const oneside_bcd& a, const oneside_bcd& b, const char* tolerance,
                         bool packed)
    {
        const PackedPath path(packed);
        ResetMethodEvaluationCount();
        MethodText m(text);
        const oneside_bcd tol = Num(tolerance);
        complex_bcd value{};
        Outcome r;
        r.rc = IntegrateGaussKronrod(&a, &b, &tol, &value, &m.pos, &m.cell, &m.stacks);
        r.bytes = Bytes(value.re) + " " + Bytes(value.im);
        r.evaluations = MethodEvaluationCount();
        return r;
    }

    static Outcome Solve(const std::string& text, const oneside_bcd& start, bool packed)
    {
        const PackedPath path(packed);
        ResetMethodEvaluationCount();
        const complex_bcd x = method_cell::Whole(start);
        AlphaSet('X', &x);
        MethodText m(text);
        const oneside_bcd up = Num("9.99999999999999E99"), lo = Num("-9.99999999999999E99");
        complex_bcd root{}, left{}, right{};
        Outcome r;
        r.rc = SolveEquation(&up, &lo, &root, 'X', &left, &right, &m.pos, &m.cell, &m.stacks, 1);
        r.bytes = Bytes(root.re) + " " + Bytes(left.re) + " " + Bytes(right.re) + " X " + Bytes(Letter('X').re);
        r.evaluations = MethodEvaluationCount();
        return r;
    }

    static Outcome Derive(const std::string& text, const char* at, bool second, bool packed)
    {
        const PackedPath path(packed);
        ResetMethodEvaluationCount();
        MethodText m(text);
        const oneside_bcd x = Num(at), tol = Num("0");
        complex_bcd value{};
        Outcome r;
        r.rc = second ? NumericSecondDerivative(&x, &tol, &value, &m.pos, &m.cell, &m.stacks, 0)
                      : NumericDerivative(&x, &tol, &value, &m.pos, &m.cell, &m.stacks, 0);
        r.bytes = Bytes(value.re);
        r.evaluations = MethodEvaluationCount();
        return r;
    }

    static Outcome Extremum(const std::string& text, const char* a, const char* b, bool maximum, bool packed)
    {
        const PackedPath path(packed);
        ResetMethodEvaluationCount();
        MethodText m(text);
        const oneside_bcd lo = Num(a), hi = Num(b);
        complex_bcd x{}, y{};
        Outcome r;
        r.rc = FindExtremum(&lo, &hi, 4, &x, &y, &m.pos, &m.cell, &m.stacks, maximum ? 1 : 0);
        r.bytes = Bytes(x.re) + " " + Bytes(y.re);
        r.evaluations = MethodEvaluationCount();
        return r;
    }
};

struct PointCase {
    const char* text;
    const char* at;
};

// Derivatives whose steps meet tiny and huge steps, cancellation, failing
// points and the retries with smaller steps.
const PointCase kDerivatives[] = {
    {"X*X*X,", "2"},       {"1/X,", "1e~50"},          {"\x86X,", "0"},        {"X*X,", "9.99999999999999e49"},
    {"1/X,", "0"},         {"X*X*X*X-3*X,", "1e~20"},  {"\x86X,", "1e~90"},    {"0.666666666666666*X*X,", "3"},
    {"1/(1-X),", "0.99"}, {"X,", "123456789012345"}, {"X*X*X,", "1a3"}, {"1/X,", "-2a7"},
};

TEST_F(MethodWorkingRunTest, DerivativesGiveThePackedResults)
{
    for (const PointCase& c : kDerivatives)
        for (bool second : {false, true}) {
            std::string text = c.text;
            const Outcome working = Derive(text, c.at, second, false), packed = Derive(text, c.at, second, true);
            EXPECT_EQ(working, packed) << c.text << " at " << c.at << (second ? " (second)" : "");
        }
}

TEST_F(MethodWorkingRunTest, ExtremaGiveThePackedResults)
{
    const struct {
        const char* text;
        const char* a;
        const char* b;
    } cases[] = {{"(X-1)*(X-1),", "0", "3"}, {"X*X*X-X,", "-1e~10", "1e~10"}, {"1/(X-0.5),", "0", "1"},
                 {"X*1e99,", "0", "1e50"}, {"0.5*X-X*X,", "-9.99999999999999", "9.99999999999999"}};
    for (const auto& c : cases)
        for (bool maximum : {false, true}) {
            const Outcome working = Extremum(c.text, c.a, c.b, maximum, false);
            const Outcome packed = Extremum(c.text, c.a, c.b, maximum, true);
            EXPECT_EQ(working, packed) << c.text << (maximum ? " max" : " min");
        }
}

struct IntegralCase {
    const char* text;
    const char* a;
    const char* b;
    const char* tolerance;
};

// Integrands whose steps meet the hard cases: results near the largest and
// smallest magnitudes, nines and halves in the weights' products, an
// integrand that fails inside the interval, one that overflows, a growth of
// the estimate and an end singularity halved to the deepest level.
const IntegralCase kIntegrals[] = {
    {"X*X,", "0", "3", "1E-10"},
    {"X*X*X-2*X-5,", "-1.5", "2.5", "0"},
    {"1/X,", "1", "2", "0"},
    {"1/X,", "-1", "1", "0"},             // fails at the centre
    {"X*1e99*1e99,", "1", "2", "0"},      // overflows: Ma ERROR
    {"X*1e~60,", "1e~40", "3e~40", "0"}, // results below 1E-99
    {"X*9.99999999999999e97,", "0", "9.99999999999999", "0"},
    {"1/\x86X,", "0", "1", "0"},           // an end singularity
    {"\x86(1-X*X),", "-1", "1", "1E-12"},  // square-root ends
    {"X/X,", "0", "1", "0"},
    {"1.00000000000005*X+0.5,", "0", "1.00000000000015", "0"},
    {"0.666666666666666/(X+1e~10),", "0", "1", "0"},
    {"1/(1+X*X),", "-1e7", "1e7", "1E-5"},
    {"X,", "2", "1", "0"},
    {"1/(X-1),", "0", "2", "0"}, // a pole inside: fails
    {"X*X,", "1a3", "2a3", "0"}, // fraction limits: their steps hand over to cells
    {"X*X,", "0", "2", "1a3"},   // a fraction tolerance
};

TEST_F(MethodWorkingRunTest, IntegralsGiveThePackedResults)
{
    for (const IntegralCase& c : kIntegrals) {
        const oneside_bcd a = Num(c.a), b = Num(c.b);
        const Outcome working = Integrate(c.text, a, b, c.tolerance, false);
        const Outcome packed = Integrate(c.text, a, b, c.tolerance, true);
        EXPECT_EQ(working, packed) << c.text << " from " << c.a << " to " << c.b;
        EXPECT_GT(working.evaluations, 0u) << c.text;
    }
}

struct SolveCase {
    const char* text;
    const char* start;
};

// Equations whose steps meet the hard cases: roots that round exactly,
// tiny and huge roots, a root at 0, no root (every start fails), an
// equation whose sides fail, and damping.
const SolveCase kEquations[] = {
    {"X*X*X-2*X-5,", "2"},
    {"X*X=2,", "1"},
    {"X*X=2,", "-1"},
    {"3*X=1,", "0"},
    {"X*X+1,", "1"},               // no real root: Can't Solve
    {"X-1e~50,", "1"},
    {"X-9.99999999999999e90,", "1"},
    {"X*X*X*X-3*X,", "1E-20"},
    {"X*X*X-X+1,", "1"},
    {"\x86X-0.5,", "4"},
    {"1/X,", "1"},                 // no root, fails at 0
    {"X*X*X*X*X*X*X*X*X*X-1e~90,", "1"},
    {"X-0.666666666666666,", "0"},
    {"(X-2.00000000000005)*(X+7),", "5"},
    {"X*1e99*1e99,", "1"},          // overflows everywhere but 0
    {"X*X=2,", "1a3"},              // a fraction start: its first steps on cells
    {"3*X-1,", "-2a7"},
};

TEST_F(MethodWorkingRunTest, SolveGivesThePackedResults)
{
    for (const SolveCase& c : kEquations) {
        const oneside_bcd start = Num(c.start);
        const Outcome working = Solve(c.text, start, false);
        const Outcome packed = Solve(c.text, start, true);
        EXPECT_EQ(working, packed) << c.text << " from " << c.start;
    }
}

// Random quadratics a X^2 + b X + c: their integrals between random limits
// and their roots from random starts.
TEST_F(MethodWorkingRunTest, RandomQuadraticsGiveThePackedResults)
{
    std::mt19937 rng(4711);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    // A fifteen-digit coefficient in token text (~ the negation sign).
    const auto coefficient = [&] {
        std::string t = pick(0, 1) == 1 ? "~" : "";
        t += static_cast<char>('0' + pick(1, 9));
        t += '.';
        for (int k = 0; k < 14; ++k) t += static_cast<char>('0' + pick(0, 9));
        const int exponent = pick(-3, 3);
        return t + "e" + (exponent < 0 ? "~" : "") + std::to_string(exponent < 0 ? -exponent : exponent);
    };
    for (int i = 0; i < 12; ++i) {
        const std::string square = coefficient(), linear = coefficient(), constant = coefficient();
        const std::string text = square + "*X*X+" + linear + "*X+" + constant + ",";
        const oneside_bcd a = RandomCell(rng), start = RandomCell(rng);
        const oneside_bcd b = method_cell::Add(a, Num("3.5"));
        const Outcome iw = Integrate(text, a, b, "1E-8", false), ip = Integrate(text, a, b, "1E-8", true);
        EXPECT_EQ(iw, ip) << text << " from " << Bytes(a);
        const Outcome sw = Solve(text, start, false), sp = Solve(text, start, true);
        EXPECT_EQ(sw, sp) << text << " from " << Bytes(start);
    }
}

} // namespace
} // namespace method_working_differential_test
