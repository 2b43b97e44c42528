// Times the numerical methods that re-evaluate an expression: the adaptive
// integral of sin X on [0, π] (radians) and of X² on [0, 3] at tolerance
// 1E-10, and Solve( of X³ - 2X - 5 from 2. Ours runs the integrand through the
// evaluator on token text; Boost.Math's adaptive gauss_kronrod<..., 15> and
// newton_raphson_iterate run native integrands on 16-digit decimals, Newton's
// slope a difference quotient as ours takes it (no exact derivative). Speed
// only: the two compute in different number formats to different
// precisions. After the timings the evaluations of each case are printed.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "ReferenceDecimal.h"

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/tools/roots.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/eval/methods/EquationSolver.h"
#include "calcsys/eval/methods/MethodEval.h"
#include "calcsys/eval/methods/MethodCommands.h"

namespace {

using Dec16 = ReferenceDecimal<>;

constexpr TokByte kTimes = 0xA9, kMinus = 0x99, kSin = 0x81;
constexpr int kSetupAngle = 19;
constexpr int kRadians = 1;

struct Stacks {
    ValueStack values{};
    OperatorStack operators{};
    CallStack calls{};
    EvalStacks all{&values, &operators, &calls};
};

void Prepare()
{
    static bool done = false;
    if (done) return;
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    SetupSetByte(kSetupAngle, kRadians);
    done = true;
}

// One integral through the evaluator; the text ends with the "," the
// integral's handler leaves behind the integrand.
bool OurIntegral(const std::vector<TokByte>& text, const char* a, const char* b)
{
    Stacks s;
    const TokByte* pos = text.data();
    TokenCell cell{'0', 0};
    NextToken(&cell, &pos);
    const oneside_bcd lo = method_cell::Text(a), hi = method_cell::Text(b), tol = method_cell::Text("1E-10");
    complex_bcd r;
    const int ok = IntegrateGaussKronrod(&lo, &hi, &tol, &r, &pos, &cell, &s.all);
    benchmark::DoNotOptimize(r);
    return ok == 1;
}

bool OurSolve()
{
    // X*X*X-2*X-5,
    static const std::vector<TokByte> text = {'X', kTimes, 'X', kTimes, 'X', kMinus, '2', kTimes, 'X', kMinus, '5',
                                              ',', 0};
    Stacks s;
    const TokByte* pos = text.data();
    TokenCell cell{'0', 0};
    NextToken(&cell, &pos);
    complex_bcd start{}, r, left, right;
    LongToValue(2, &start.re);
    AlphaSet('X', &start);
    const oneside_bcd up = method_cell::Text("9.99999999999999E99"), lo = method_cell::Text("-9.99999999999999E99");
    const int ok = SolveEquation(&up, &lo, &r, 'X', &left, &right, &pos, &cell, &s.all, 1);
    benchmark::DoNotOptimize(r);
    return ok == 1;
}

const std::vector<TokByte>& SinText()
{
    static const std::vector<TokByte> t = {kSin, 'X', ',', 0};
    return t;
}

const std::vector<TokByte>& SquareText()
{
    static const std::vector<TokByte> t = {'X', kTimes, 'X', ',', 0};
    return t;
}

void OursSin(benchmark::State& state)
{
    Prepare();
    for (auto _ : state)
        if (!OurIntegral(SinText(), "0", "3.14159265358979")) state.SkipWithError("integral failed");
}

void OursSquare(benchmark::State& state)
{
    Prepare();
    for (auto _ : state)
        if (!OurIntegral(SquareText(), "0", "3")) state.SkipWithError("integral failed");
}

void OursSolve(benchmark::State& state)
{
    Prepare();
    for (auto _ : state)
        if (!OurSolve()) state.SkipWithError("solve failed");
}

int gBoostEvaluations = 0;

Dec16 BoostIntegral(Dec16 (*f)(Dec16), const Dec16& a, const Dec16& b)
{
    using boost::math::quadrature::gauss_kronrod;
    Dec16 error;
    return gauss_kronrod<Dec16, 15>::integrate(f, a, b, 15, Dec16("1E-10"), &error);
}

Dec16 Sine(Dec16 x)
{
    ++gBoostEvaluations;
    return sin(x);
}

Dec16 Square(Dec16 x)
{
    ++gBoostEvaluations;
    return x * x;
}

void BoostSin(benchmark::State& state)
{
    const Dec16 pi = boost::math::constants::pi<Dec16>();
    for (auto _ : state) benchmark::DoNotOptimize(BoostIntegral(Sine, Dec16(0), pi));
}

void BoostSquare(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(BoostIntegral(Square, Dec16(0), Dec16(3)));
}

Dec16 Cubic(const Dec16& x)
{
    ++gBoostEvaluations;
    return x * x * x - 2 * x - 5;
}

// Newton's method with the slope taken as the calculator takes it from typed
// text, which has no derivative: the difference quotient over X ± h with
// h = 1E-7·|X| (1E-7 at 0), two more evaluations per step.
Dec16 BoostRoot()
{
    static const Dec16 step("1E-7");
    const auto f = [](const Dec16& x) {
        const Dec16 h = x == 0 ? step : step * abs(x);
        const Dec16 slope = (Cubic(x + h) - Cubic(x - h)) / (2 * h);
        return std::make_pair(Cubic(x), slope);
    };
    std::uintmax_t iterations = 50;
    return boost::math::tools::newton_raphson_iterate(f, Dec16(2), Dec16(1), Dec16(3), 47, iterations);
}

void BoostSolve(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(BoostRoot());
}

// The evaluations of one run of each case, ours and Boost's.
void PrintEvaluations()
{
    Prepare();
    std::printf("\n%-10s %12s %14s\n", "case", "ours (evals)", "boost (evals)");
    const auto row = [](const char* name, auto ours, auto boost) {
        ResetMethodEvaluationCount();
        ours();
        const unsigned long long o = MethodEvaluationCount();
        gBoostEvaluations = 0;
        boost();
        std::printf("%-10s %12llu %14d\n", name, o, gBoostEvaluations);
    };
    const Dec16 pi = boost::math::constants::pi<Dec16>();
    row("sin", [] { OurIntegral(SinText(), "0", "3.14159265358979"); }, [&] { BoostIntegral(Sine, 0, pi); });
    row("square", [] { OurIntegral(SquareText(), "0", "3"); }, [] { BoostIntegral(Square, 0, 3); });
    row("solve", [] { OurSolve(); }, [] { BoostRoot(); });
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("ours/sin", OursSin);
    benchmark::RegisterBenchmark("boost/sin", BoostSin);
    benchmark::RegisterBenchmark("ours/square", OursSquare);
    benchmark::RegisterBenchmark("boost/square", BoostSquare);
    benchmark::RegisterBenchmark("ours/solve", OursSolve);
    benchmark::RegisterBenchmark("boost/solve", BoostSolve);
    const int rc = RunWithRatios(argc, argv, "method", {"sin", "square", "solve"}, "boost", kReferenceDecimalNote);
    PrintEvaluations();
    return rc;
}
