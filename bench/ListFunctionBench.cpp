// Times the list functions of the evaluator, each through EvalExpression on
// stored lists, against loops of the same element work on the decimal128
// library: Max( of two 999-element lists, ΔList of 999 elements, Augment( of
// two lists to 999 elements and List→Mat( of three 255-element lists. Speed
// only: the evaluator also parses the text, copies the stored lists it is
// handed and cleans rounding noise.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <random>
#include <string>
#include <vector>

#define KES_BENCH_MAIN_MEMORY 1
#include "Dec128Support.h"
#undef KES_BENCH_MAIN_MEMORY

#include "calcsys/eval/EvalCore.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"

namespace {

constexpr int kListSize = 999;
constexpr int kHalf = 500;
constexpr int kColumn = 255;

// n decimal texts of fifteen random digits, exponent -3 to 3, random sign.
std::vector<std::string> MakeTexts(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> digit(0, 9), first(1, 9), exponent(-3, 3), sign(0, 1);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        std::string s = sign(rng) ? "-" : "";
        s += static_cast<char>('0' + first(rng));
        s += '.';
        for (int k = 1; k < 15; ++k) s += static_cast<char>('0' + digit(rng));
        s += 'E';
        s += std::to_string(exponent(rng));
        out.push_back(s);
    }
    return out;
}

struct Data {
    std::vector<std::string> a = MakeTexts(kListSize, 20261216), b = MakeTexts(kListSize, 90);
    std::vector<BID_UINT128> a128, b128;
    Data()
    {
        for (const std::string& s : a) a128.push_back(FromText(s));
        for (const std::string& s : b) b128.push_back(FromText(s));
    }
};

const Data& Inputs()
{
    static const Data data;
    return data;
}

// List n of the texts' first count values.
void StoreList(int n, const std::vector<std::string>& texts, int count)
{
    ListDelete(0, n);
    ListCreate(0, n, count);
    for (int i = 0; i < count; ++i) {
        complex_bcd v{};
        TextToValue(texts[static_cast<std::size_t>(i)].c_str(), &v.re);
        ListSetElement(0, n, i + 1, &v);
    }
}

// Main memory with List 1 and 2 of 999 values, List 3 and 4 of 500 and 499,
// and List 5 to 7 of 255.
void Prepare()
{
    static bool done = false;
    if (done) return;
    done = true;
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    AlphaClearAll();
    StoreList(1, Inputs().a, kListSize);
    StoreList(2, Inputs().b, kListSize);
    StoreList(3, Inputs().a, kHalf);
    StoreList(4, Inputs().b, kListSize - kHalf);
    for (int n = 5; n <= 7; ++n) StoreList(n, n % 2 ? Inputs().a : Inputs().b, kColumn);
}

void Ours(benchmark::State& state, const std::vector<TokByte>& text)
{
    Prepare();
    for (auto _ : state) {
        const TokByte* pos = text.data();
        TokenCell cell{};
        complex_bcd r{};
        benchmark::DoNotOptimize(EvalExpression(&pos, &cell, &r, 1));
        ValueReleaseTemp(&r);
    }
}

const std::vector<TokByte> kMax2 = {0x7F, 0x20, 0x7F, 0x51, '1', ',', 0x7F, 0x51, '2', ')', 0};
const std::vector<TokByte> kDeltaList = {0x7F, 0x52, '1', 0};
const std::vector<TokByte> kAugment = {0x7F, 0x49, 0x7F, 0x51, '3', ',', 0x7F, 0x51, '4', ')', 0};
const std::vector<TokByte> kListToMat = {0x7F, 0x4A, '5', ',', '6', ',', '7', ')', 0};

void OursMax2(benchmark::State& state) { Ours(state, kMax2); }
void OursDeltaList(benchmark::State& state) { Ours(state, kDeltaList); }
void OursAugment(benchmark::State& state) { Ours(state, kAugment); }
void OursListToMat(benchmark::State& state) { Ours(state, kListToMat); }

// ---- decimal128: the same element work in plain loops
void Dec128Max2(benchmark::State& state)
{
    const Data& d = Inputs();
    std::vector<BID_UINT128> r(kListSize);
    for (auto _ : state) {
        for (int k = 0; k < kListSize; ++k)
            r[k] = bid128_quiet_greater(d.b128[k], d.a128[k]) ? d.b128[k] : d.a128[k];
        benchmark::DoNotOptimize(r.data());
    }
}

void Dec128DeltaList(benchmark::State& state)
{
    const Data& d = Inputs();
    std::vector<BID_UINT128> r(kListSize - 1);
    for (auto _ : state) {
        for (int k = 0; k + 1 < kListSize; ++k) r[k] = bid128_sub(d.a128[k + 1], d.a128[k]);
        benchmark::DoNotOptimize(r.data());
    }
}

void Dec128Augment(benchmark::State& state)
{
    const Data& d = Inputs();
    std::vector<BID_UINT128> r(kListSize);
    for (auto _ : state) {
        for (int k = 0; k < kHalf; ++k) r[k] = d.a128[k];
        for (int k = kHalf; k < kListSize; ++k) r[k] = d.b128[k - kHalf];
        benchmark::DoNotOptimize(r.data());
    }
}

void Dec128ListToMat(benchmark::State& state)
{
    const Data& d = Inputs();
    std::vector<BID_UINT128> r(3 * kColumn);
    for (auto _ : state) {
        for (int i = 0; i < kColumn; ++i) {
            r[3 * i] = d.a128[i];
            r[3 * i + 1] = d.b128[i];
            r[3 * i + 2] = d.a128[i];
        }
        benchmark::DoNotOptimize(r.data());
    }
}

BENCHMARK(OursMax2)->Name("ours/Max( 2x999");
BENCHMARK(Dec128Max2)->Name("decimal128/Max( 2x999");
BENCHMARK(OursDeltaList)->Name("ours/DList 999");
BENCHMARK(Dec128DeltaList)->Name("decimal128/DList 999");
BENCHMARK(OursAugment)->Name("ours/Augment 999");
BENCHMARK(Dec128Augment)->Name("decimal128/Augment 999");
BENCHMARK(OursListToMat)->Name("ours/List>Mat 3x255");
BENCHMARK(Dec128ListToMat)->Name("decimal128/List>Mat 3x255");

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, "list functions",
                         {"Max( 2x999", "DList 999", "Augment 999", "List>Mat 3x255"});
}
