// Times the graph solving searches on the INIT window: the first root of
// X²-2 and the three roots of X³-3X from the window's left edge, and the
// maximum of -(X-0.5)², each graph evaluated from its token text, against
// Boost.Math's toms748_solve (each root bracketed inside the window) and
// brent_find_minima on 16-digit decimals with native functions (the minimum
// to the half of the digits that a minimum search can reach). Speed only:
// the scan evaluates the graph at every column by design, so the times are
// compared per evaluation of f; after the timings the evaluations of each
// case and the ratio of the times per evaluation are printed.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "ReferenceDecimal.h"

#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/roots.hpp>

#include <cstdio>
#include <vector>

#include "calcsys/graph/GSolveSearch.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/KeyCodes.h"

namespace {

using Dec16 = ReferenceDecimal<>;

constexpr TokByte kTimes = 0xA9, kMinus = 0x99, kNegate = 0x87;
// X*X-2, X*X*X-3*X, ~((X-0.5)*(X-0.5))
const std::vector<TokByte> kRoot2 = {'X', kTimes, 'X', kMinus, '2', 0};
const std::vector<TokByte> kCubic = {'X', kTimes, 'X', kTimes, 'X', kMinus, '3', kTimes, 'X', 0};
const std::vector<TokByte> kCap = {kNegate, '(', '(', 'X', kMinus, '0', '.', '5', ')', kTimes,
                                   '(', 'X', kMinus, '0', '.', '5', ')', ')', 0};

struct Scene {
    GraphContext ctx{};
    GraphFunctionEntry table[kGraphTableBuffer]{};
};

unsigned long long gOurEvaluations = 0;
int gBoostEvaluations = 0;
const std::vector<TokByte>* gCountedText = nullptr;

// The graph's text evaluated and counted: the twin that counts the searches' evaluations.
int CountedGraph(const oneside_bcd* v, oneside_bcd* out, GraphContext* ctx, int)
{
    ++gOurEvaluations;
    GraphFunctionEntry* saved = ctx->table;
    GraphFunctionEntry twin[2]{};
    twin[0].text = gCountedText->data();
    twin[0].type = kGraphKindY;
    twin[0].style = kPenNormal;
    twin[0].components = 1;
    ctx->table = twin;
    const int r = EvalGraphFunction(v, out, ctx, 0, 1);
    ctx->table = saved;
    return r;
}

Scene& SceneFor(const std::vector<TokByte>& text, bool counted)
{
    static Scene scene;
    static bool prepared = false;
    if (!prepared) {
        McsInitialize();
        HandleHeapInit();
        SetupInitAll();
        VWinSetInit(1);
        prepared = true;
    }
    scene = Scene{};
    scene.ctx.table = scene.table;
    LoadGraphSettings(&scene.ctx);
    LoadViewWindow(&scene.ctx, 1);
    GraphFunctionEntry& e = scene.table[0];
    e.type = kGraphKindY;
    e.style = kPenNormal;
    e.components = 1;
    if (counted) {
        gCountedText = &text;
        e.function = CountedGraph;
        e.type |= kGraphCallback;
    } else {
        e.text = text.data();
    }
    return scene;
}

// n roots from the left edge; false when one is missing.
bool OurRoots(const std::vector<TokByte>& text, int n, bool counted = false)
{
    Scene& s = SceneFor(text, counted);
    const GSolveSelection selection{0, 1, 0, 0};
    oneside_bcd position = s.ctx.window.xmin;
    oneside_bcd current{};
    MakeErrorValue(3, &current);
    oneside_bcd zero{};
    RealZero(&zero);
    for (int i = 0; i < n; ++i)
        if (GSolveFindCrossing(&s.ctx, &selection, KEY_CTRL_RIGHT, &zero, &position, &current, KEY_CTRL_GSOLVE_ROOT) !=
            0)
            return false;
    benchmark::DoNotOptimize(current);
    return true;
}

bool OurMax(bool counted = false)
{
    Scene& s = SceneFor(kCap, counted);
    const GSolveSelection selection{0, 1, 0, 0};
    oneside_bcd position = s.ctx.window.xmin;
    oneside_bcd current{};
    MakeErrorValue(3, &current);
    const bool ok =
        GSolveFindExtremum(KEY_CTRL_GSOLVE_MAX, &s.ctx, &selection, KEY_CTRL_RIGHT, &position, &current) == 0;
    benchmark::DoNotOptimize(current);
    return ok;
}

void OursRoot2(benchmark::State& state)
{
    for (auto _ : state)
        if (!OurRoots(kRoot2, 1)) state.SkipWithError("root not found");
}

void OursCubic(benchmark::State& state)
{
    for (auto _ : state)
        if (!OurRoots(kCubic, 3)) state.SkipWithError("roots not found");
}

void OursMax(benchmark::State& state)
{
    for (auto _ : state)
        if (!OurMax()) state.SkipWithError("maximum not found");
}

Dec16 BoostRoot(Dec16 (*f)(const Dec16&), const Dec16& a, const Dec16& b)
{
    boost::math::tools::eps_tolerance<Dec16> tolerance(47);
    std::uintmax_t iterations = 100;
    const auto r = boost::math::tools::toms748_solve(f, a, b, tolerance, iterations);
    return (r.first + r.second) / 2;
}

Dec16 Root2(const Dec16& x)
{
    ++gBoostEvaluations;
    return x * x - 2;
}

Dec16 Cubic(const Dec16& x)
{
    ++gBoostEvaluations;
    return x * x * x - 3 * x;
}

void BoostRoot2Run()
{
    benchmark::DoNotOptimize(BoostRoot(Root2, Dec16("-6.3"), Dec16(0)));
}

void BoostCubicRun()
{
    benchmark::DoNotOptimize(BoostRoot(Cubic, Dec16("-6.3"), Dec16(-1)));
    benchmark::DoNotOptimize(BoostRoot(Cubic, Dec16("-0.5"), Dec16("0.7")));
    benchmark::DoNotOptimize(BoostRoot(Cubic, Dec16(1), Dec16("6.3")));
}

void BoostMaxRun()
{
    const auto negated = [](const Dec16& x) {
        ++gBoostEvaluations;
        const Dec16 d = x - Dec16("0.5");
        return d * d;
    };
    std::uintmax_t iterations = 200;
    benchmark::DoNotOptimize(
        boost::math::tools::brent_find_minima(negated, Dec16("-6.3"), Dec16("6.3"), 80, iterations).first);
}

void BoostRoot2(benchmark::State& state)
{
    for (auto _ : state) BoostRoot2Run();
}

void BoostCubic(benchmark::State& state)
{
    for (auto _ : state) BoostCubicRun();
}

void BoostMax(benchmark::State& state)
{
    for (auto _ : state) BoostMaxRun();
}

// The evaluations of one run of each case and the ratio of the times per evaluation.
void PrintPerEvaluation(const RatioReporter& reporter)
{
    std::printf("\n%-8s %12s %14s %16s\n", "case", "ours (evals)", "boost (evals)", "ratio per eval");
    const auto row = [&](const char* name, auto ours, auto boost) {
        gOurEvaluations = 0;
        ours();
        const unsigned long long o = gOurEvaluations;
        gBoostEvaluations = 0;
        boost();
        const auto a = reporter.times.find(std::string("ours/") + name);
        const auto b = reporter.times.find(std::string("boost/") + name);
        double ratio = 0;
        if (a != reporter.times.end() && b != reporter.times.end() && o > 0 && gBoostEvaluations > 0)
            ratio = (a->second.Seconds() / static_cast<double>(o)) / (b->second.Seconds() / gBoostEvaluations);
        std::printf("%-8s %12llu %14d %16.2f\n", name, o, gBoostEvaluations, ratio);
    };
    row("root2", [] { OurRoots(kRoot2, 1, true); }, [] { BoostRoot2Run(); });
    row("cubic", [] { OurRoots(kCubic, 3, true); }, [] { BoostCubicRun(); });
    row("max", [] { OurMax(true); }, [] { BoostMaxRun(); });
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("ours/root2", OursRoot2);
    benchmark::RegisterBenchmark("boost/root2", BoostRoot2);
    benchmark::RegisterBenchmark("ours/cubic", OursCubic);
    benchmark::RegisterBenchmark("boost/cubic", BoostCubic);
    benchmark::RegisterBenchmark("ours/max", OursMax);
    benchmark::RegisterBenchmark("boost/max", BoostMax);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    reporter.reference = "boost";
    reporter.note = kReferenceDecimalNote;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("gsolve", {"root2", "cubic", "max"});
    PrintPerEvaluation(reporter);
    benchmark::Shutdown();
    return 0;
}
