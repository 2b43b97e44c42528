// Times the program "For 1->A To 10000:A+1->B:Next" run by the run loop
// against the same value work called directly: per pass the loop test
// (RealSubtract, RealDivide, RealIsLess), the body (AlphaGet, RealAdd,
// AlphaSet), the store of the counter (AlphaSet) and the step (RealAdd). The
// ratio is what reading the text, the statement dispatch and the block stack
// add.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <cstring>
#include <vector>

#include "calcsys/eval/ProgramRunState.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ShellReset.h"

namespace {

constexpr int kPasses = 10000;
constexpr TokByte kFor[] = {0xF7, 0x04}, kTo[] = {0xF7, 0x05}, kNext[] = {0xF7, 0x07};
constexpr TokByte kArrow = 0x0E, kPlus = 0x89;

std::vector<TokByte> LoopProgram()
{
    std::vector<TokByte> item(sizeof(ProgramItemHeader), 0);
    const TokByte text[] = {kFor[0], kFor[1], '1', kArrow, 'A', kTo[0], kTo[1], '1', '0', '0', '0', '0', ':',
                            'A', kPlus, '1', kArrow, 'B', ':', kNext[0], kNext[1], 0};
    item.insert(item.end(), std::begin(text), std::end(text));
    return item;
}

void Prepare()
{
    static bool done = false;
    if (done) return;
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    AlphaClearAll();
    ShellResetAll();
    const std::vector<TokByte> item = LoopProgram();
    McsCreateByKind(kProgramItemKind, "LOOP", static_cast<std::uint32_t>(item.size()), item.data());
    done = true;
}

void Program(benchmark::State& state)
{
    Prepare();
    static const TokByte kLauncher[] = {0xED, '"', 'L', 'O', 'O', 'P', '"', 0};
    ProgramRunState run{};
    std::memset(run.rows, ' ', sizeof run.rows);
    for (auto _ : state) {
        run.currentRow = 1;
        const TokByte* pos = kLauncher;
        complex_bcd result{};
        if (RunProgramLines(&pos, 0, &result, &run) != 1)
            state.SkipWithError("the program failed");
        benchmark::DoNotOptimize(result);
    }
}

void Direct(benchmark::State& state)
{
    Prepare();
    for (auto _ : state) {
        oneside_bcd one, end, zero, current, left;
        RealOne(&one);
        LongToValue(kPasses, &end);
        RealZero(&zero);
        current = one;
        for (;;) {
            RealSubtract(&end, &current, &left);
            RealDivide(&left, &one, &left);
            if (RealIsLess(&left, &zero) != 0) break;
            complex_bcd value{};
            value.re = current;
            AlphaSet('A', &value);
            complex_bcd a;
            AlphaGet('A', &a);
            RealAdd(&a.re, &one, &a.re);
            AlphaSet('B', &a);
            RealAdd(&current, &one, &current);
        }
        benchmark::DoNotOptimize(current);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("ours/program", Program);
    benchmark::RegisterBenchmark("direct/program", Direct);
    return RunWithRatios(argc, argv, "program", {"program"}, "direct");
}
