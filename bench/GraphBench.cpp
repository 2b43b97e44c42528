// Times a full drawing on the INIT window in radians (the planes prepared,
// Y=sin X, Y=X^2 and the parametric circle (cos T, sin T) for T from 0 to
// 2 pi at a pitch of pi/60) against the evaluations alone: the same
// expressions evaluated with EvalExpressionEx at the same x and T values,
// nothing converted or plotted. The ratio is what the drawing adds.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <vector>

#include "calcsys/eval/EvalCore.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"

namespace {

constexpr TokByte kSin = 0x81, kCos = 0x82, kSquare = 0x8B, kJoin = 0xF6;
// Each text ends in a 0 byte because only a pointer to its first token is passed on, with no
// length.
const std::vector<TokByte> kSine = {kSin, 'X', 0};
const std::vector<TokByte> kSquareText = {'X', kSquare, 0};
const std::vector<TokByte> kCircle = {kCos, 'T', kJoin, kSin, 'T', 0};
// The two halves of kCircle on their own, so that Evaluate can work out cos T and sin T as
// separate expressions.
const std::vector<TokByte> kCircleX = {kCos, 'T', 0};
const std::vector<TokByte> kCircleY = {kSin, 'T', 0};

// ctx.table points into the table of the same object, so a copied or moved Scene would still refer
// to the old one; the single static instance avoids this.
struct Scene {
    GraphContext ctx{};
    GraphFunctionEntry table[kGraphTableBuffer]{};
    std::vector<oneside_bcd> xs;
    std::vector<oneside_bcd> ts;
};

// Built on the first call and shared by both benchmarks, so the evaluations use the window that
// the drawing uses.
Scene& TheScene()
{
    static Scene scene;
    static bool done = false;
    if (done) return scene;
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    SetupSetByte(SETUP_ANGLE, 1);
    ViewWindow v{};
    VWinSetInit(1);
    // The window is read back after the reset, so only the T range changes and the X and Y fields
    // keep their INIT values. VWinSet must come before LoadViewWindow, which fills the context
    // from the stored window.
    VWinGet(&v);
    RealZero(&v.tmin);
    RealTwoPi(&v.tmax);
    oneside_bcd sixty;
    // tpitch holds pi first and is then divided in place by 60. The range 2 pi over pi/60 makes
    // 120 steps, hence the 121 T values below.
    RealPi(&v.tpitch);
    RealDivide(&v.tpitch, IntToValue(60, &sixty), &v.tpitch);
    VWinSet(&v);
    GraphContext& ctx = scene.ctx;
    ctx.table = scene.table;
    LoadGraphSettings(&ctx);
    LoadViewWindow(&ctx, 1);
    ctx.arrangement |= kArrNoScreen;
    const std::vector<TokByte>* texts[] = {&kSine, &kSquareText, &kCircle};
    const std::uint32_t types[] = {kGraphKindY, kGraphKindY, kGraphKindParam};
    for (int i = 0; i < 3; ++i) {
        scene.table[i].text = texts[i]->data();
        scene.table[i].type = types[i];
        scene.table[i].style = kPenNormal;
    }
    for (int c = 1; c <= 127; ++c) {
        oneside_bcd x;
        PixelToWindowX(&x, c, &ctx.window, 0);
        scene.xs.push_back(x);
    }
    // Each T is tmin + i * tpitch, not the previous T plus a pitch, so rounding errors don't add
    // up along the circle; i = 120 gives 2 pi.
    for (int i = 0; i <= 120; ++i) {
        oneside_bcd k;
        oneside_bcd t;
        IntToValue(static_cast<std::int16_t>(i), &k);
        DecMultiply(&k, &ctx.window.tpitch, &t);
        RealCleanNoise(&t, &t);
        DecAdd(&ctx.window.tmin, &t, &t);
        RealCleanNoise(&t, &t);
        scene.ts.push_back(t);
    }
    done = true;
    return scene;
}

void Draw(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state) {
        // The planes are prepared again in every iteration, so that cost is part of the time; if
        // it fails, DrawGraphs isn't called.
        if (PrepareGraphPlanes(&scene.ctx) != 0 || DrawGraphs(&scene.ctx) != 0)
            state.SkipWithError("drawing failed");
        benchmark::DoNotOptimize(scene.ctx.planes);
    }
}

// Stores v in the variable with a zero imaginary part, then evaluates the text. pos is a local
// copy, so each call starts at the first token even if the evaluator advances it.
void EvaluateAt(unsigned letter, const oneside_bcd& v, const std::vector<TokByte>& text)
{
    complex_bcd value{};
    value.re = v;
    AlphaSet(letter, &value);
    const TokByte* pos = text.data();
    TokenCell cell{};
    complex_bcd result;
    EvalExpressionEx(&pos, &cell, &result, 1, kEvalAnyResult);
    benchmark::DoNotOptimize(result);
}

void Evaluate(benchmark::State& state)
{
    const Scene& scene = TheScene();
    for (auto _ : state) {
        // One iteration makes 2 * 127 + 2 * 121 = 496 evaluations.
        for (const oneside_bcd& x : scene.xs) {
            EvaluateAt('X', x, kSine);
            EvaluateAt('X', x, kSquareText);
        }
        for (const oneside_bcd& t : scene.ts) {
            EvaluateAt('T', t, kCircleX);
            EvaluateAt('T', t, kCircleY);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("ours/draw", Draw);
    benchmark::RegisterBenchmark("evaluate/draw", Evaluate);
    return RunWithRatios(argc, argv, "graph", {"draw"}, "evaluate");
}
