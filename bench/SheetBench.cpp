// Times the spreadsheet's recalculation of the chain A1 = A2+1, ...,
// A998 = A999+1 (a number in A999), against muParser parsing and evaluating
// the same 998 formulas, each with the referenced cell as a variable bound
// to the value worked out before it. The same texts through the evaluator
// alone show what the cell store and the engine add. Speed only: the sheet
// computes in fifteen decimal digits and keeps every value in its item,
// muParser in binary double.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <muParser.h>

#include <cstdio>
#include <string>
#include <vector>

#include "calcsys/apps/spreadsheet/CellFormulas.h"
#include "calcsys/eval/EvalCore.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/AppManager.h"

namespace {

constexpr int kChain = 998;
constexpr TokByte kPlus = 0x89;

// "A<row+1>+1" as tokens, terminated.
std::vector<TokByte> ChainText(int row)
{
    std::vector<TokByte> out{'A'};
    for (char c : std::to_string(row + 1)) out.push_back(static_cast<TokByte>(c));
    out.push_back(kPlus);
    out.push_back('1');
    out.push_back(0);
    return out;
}

// "A+1": the letter in place of the cell, for the evaluator alone.
const std::vector<TokByte> kLetterText{'A', kPlus, '1', 0};

std::string CellName(int row)
{
    std::string name = "A";
    name += std::to_string(row);
    return name;
}

char g_sheet[9] = "BENCH";

void Prepare()
{
    static bool done = false;
    if (done) return;
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    SetCurrentFolder("@SSHEET");
    SheetEvalSetSheetName(g_sheet);
    for (int row = 1; row <= kChain; ++row) {
        std::vector<TokByte> text = ChainText(row);
        text.insert(text.begin(), '=');
        SheetSetFormula(g_sheet, 1, row, text.data());
    }
    complex_bcd seven{};
    LongToValue(7, &seven.re);
    SheetSetValue(g_sheet, 1, kChain + 1, &seven);
    NoteFirstError(0, 0);
    RecalcSheet(0); // every formula cell gets its value once
    done = true;
}

void OursRecalc(benchmark::State& state)
{
    Prepare();
    SetCurrentFolder("@SSHEET");
    SheetClearRestartCount();
    std::uint32_t runs = 0;
    for (auto _ : state) {
        NoteFirstError(0, 0);
        SheetMaskStates(g_sheet, 0);
        if (RecalcSheet(0) != 0) state.SkipWithError("recalculation failed");
        ++runs;
    }
    state.counters["restarts"] = runs ? double(SheetRestartCount()) / runs : 0;
}

void OursEvaluator(benchmark::State& state)
{
    Prepare();
    // The same sums with the letter A in place of the cell: the evaluator's
    // share of the work without the cells.
    SetCurrentFolder("main");
    for (auto _ : state) {
        for (int k = 0; k < kChain; ++k) {
            const TokByte* pos = kLetterText.data();
            TokenCell cell{};
            complex_bcd result;
            if (!EvalExpression(&pos, &cell, &result, 1)) state.SkipWithError("evaluation failed");
            benchmark::DoNotOptimize(result);
        }
    }
    SetCurrentFolder("@SSHEET");
}

void MuParser(benchmark::State& state)
{
    std::vector<std::string> texts;
    std::vector<std::string> names;
    for (int row = kChain; row >= 1; --row) {
        names.push_back(CellName(row + 1));
        texts.push_back(names.back() + "+1");
    }
    mu::Parser parser;
    for (auto _ : state) {
        double before = 7;
        for (std::size_t k = 0; k < texts.size(); ++k) {
            parser.ClearVar();
            parser.DefineVar(names[k], &before);
            parser.SetExpr(texts[k]);
            before = parser.Eval();
        }
        benchmark::DoNotOptimize(before);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("ours/recalc 998", OursRecalc);
    benchmark::RegisterBenchmark("muparser/recalc 998", MuParser);
    benchmark::RegisterBenchmark("ours/evaluator 998", OursEvaluator);
    benchmark::RegisterBenchmark("muparser/evaluator 998", MuParser);
    return RunWithRatios(argc, argv, "spreadsheet", {"recalc 998", "evaluator 998"}, "muparser");
}
