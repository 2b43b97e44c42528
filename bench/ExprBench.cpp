// Times parse-and-evaluate of typical expressions: the evaluator on token
// texts against muParser on the same expressions in double, with a fresh
// parse and one evaluation each time. Speed only: the evaluator computes in
// fifteen decimal digits with exact fractions and degrees, muParser in binary
// double and radians; the list literal is muParser's comma-separated multiple
// result.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <muParser.h>

#include <string>
#include <vector>

#include "calcsys/eval/EvalCore.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"

namespace {

// Operators and functions have token codes of their own; digits, brackets, braces and commas use
// their character codes, and a 0 ends each token text.
constexpr TokByte kPlus = 0x89, kTimes = 0xA9, kDivide = 0xB9, kPower = 0xA8, kSin = 0x81, kCos = 0x82;

// The same expression in two spellings. Nothing checks that they agree, so change both together.
struct Case {
    const char* name;
    std::vector<TokByte> tokens;
    std::string muparser;
};

// One token per decimal digit: 12 gives '1' and '2'.
std::vector<TokByte> Digits(int n)
{
    std::vector<TokByte> out;
    for (char c : std::to_string(n)) out.push_back(static_cast<TokByte>(c));
    return out;
}

Case SumCase()
{
    Case c{"sum 20", {}, ""};
    for (int i = 1; i <= 20; ++i) {
        // The separator goes in before each number but the first, so none is left at the end.
        if (i > 1) {
            c.tokens.push_back(kPlus);
            c.muparser += "+";
        }
        const auto d = Digits(i);
        c.tokens.insert(c.tokens.end(), d.begin(), d.end());
        c.muparser += std::to_string(i);
    }
    c.tokens.push_back(0);
    return c;
}

Case ListCase()
{
    // Only the token text has braces; muParser gets the bare 1,2,...,10.
    Case c{"list 10", {'{'}, ""};
    for (int i = 1; i <= 10; ++i) {
        if (i > 1) {
            c.tokens.push_back(',');
            c.muparser += ",";
        }
        const auto d = Digits(i);
        c.tokens.insert(c.tokens.end(), d.begin(), d.end());
        c.muparser += std::to_string(i);
    }
    c.tokens.push_back('}');
    c.tokens.push_back(0);
    return c;
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"2+3x4", {'2', kPlus, '3', kTimes, '4', 0}, "2+3*4"},
        {"sin+cos", {kSin, '3', '0', kPlus, kCos, '6', '0', 0}, "sin(30)+cos(60)"},
        {"(1+2)^3/7", {'(', '1', kPlus, '2', ')', kPower, '3', kDivide, '7', 0}, "(1+2)^3/7"},
        SumCase(),
        ListCase(),
    };
    return cases;
}

void Prepare()
{
    // Ours is entered once per case and again while the library settles the iteration count, so
    // the flag keeps the memory from being set up anew each time.
    static bool done = false;
    if (done) return;
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    done = true;
}

void Ours(benchmark::State& state, int index)
{
    Prepare();
    const Case& c = Cases()[static_cast<std::size_t>(index)];
    for (auto _ : state) {
        // Reset in each pass, because EvalExpression gets the address of pos and can move it along
        // the tokens.
        const TokByte* pos = c.tokens.data();
        TokenCell cell{};
        complex_bcd result;
        if (!EvalExpression(&pos, &cell, &result, 1)) state.SkipWithError("evaluation failed");
        // A result such as the list can hold storage outside the cell; releasing it in each pass
        // keeps repeated evaluations from filling the memory.
        FreeTempValue(&result.re);
        benchmark::DoNotOptimize(result);
    }
}

void MuParser(benchmark::State& state, int index)
{
    const Case& c = Cases()[static_cast<std::size_t>(index)];
    mu::Parser parser;
    for (auto _ : state) {
        // Setting the expression again discards the compiled form that muParser keeps between
        // evaluations, so each pass really parses. Building the parser itself stays outside the
        // timing.
        parser.SetExpr(c.muparser);
        int results = 0;
        // This overload returns a pointer to all results, owned by the parser, and stores their
        // number, ten for the list.
        const double* v = parser.Eval(results);
        benchmark::DoNotOptimize(v);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The case names make up the benchmark names, so a new case also needs its name in the list
    // below.
    for (std::size_t i = 0; i < Cases().size(); ++i) {
        const std::string name = Cases()[i].name;
        benchmark::RegisterBenchmark(("ours/" + name).c_str(), Ours, static_cast<int>(i));
        benchmark::RegisterBenchmark(("muparser/" + name).c_str(), MuParser, static_cast<int>(i));
    }
    return RunWithRatios(argc, argv, "expression", {"2+3x4", "sin+cos", "(1+2)^3/7", "sum 20", "list 10"},
                         "muparser");
}
