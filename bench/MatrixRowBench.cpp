// Times the row operation k x row m + row n -> row n on a 16 x 255 matrix in
// main memory (MatRowScaleAdd: both passes over the row, the noise cleaning
// and the stores included) against the same update of 255 values on the
// decimal128 library. A matrix of 30 rows of 255 columns would need 91,800
// bytes of elements, more than one main-memory item may hold, so the matrix
// has the 255 columns of a full row and 16 rows. Speed only: the results
// differ by design (fifteen digits against thirty-four, noise cleaning).
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <random>
#include <string>
#include <vector>

#define KES_BENCH_MAIN_MEMORY 1
#include "Dec128Support.h"
#undef KES_BENCH_MAIN_MEMORY

#include "calcsys/eval/apps/MatrixRowOps.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"

namespace {

constexpr int kRows = 16;
constexpr int kColumns = 255;
constexpr const char* kScale = "-1.5";

// Fifteen random digits (first 1-9), exponent -3 to 3, random sign.
std::string RandomText(std::mt19937& rng)
{
    std::uniform_int_distribution<int> digit(0, 9), first(1, 9), exponent(-3, 3), sign(0, 1);
    std::string s = sign(rng) ? "-" : "";
    s += static_cast<char>('0' + first(rng));
    s += '.';
    for (int k = 1; k < 15; ++k) s += static_cast<char>('0' + digit(rng));
    return s + "E" + std::to_string(exponent(rng));
}

struct Rows {
    std::vector<std::string> m, n;
};

const Rows& Inputs()
{
    static const Rows rows = [] {
        std::mt19937 rng(20261216);
        Rows r;
        for (int j = 0; j < kColumns; ++j) {
            r.m.push_back(RandomText(rng));
            r.n.push_back(RandomText(rng));
        }
        return r;
    }();
    return rows;
}

complex_bcd ValueOf(const std::string& text)
{
    complex_bcd v{};
    TextToValue(text.c_str(), &v.re);
    return v;
}

void OursRowScaleAdd(benchmark::State& state)
{
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    if (MatCreate(1, kRows, kColumns) != 0) {
        state.SkipWithError("the matrix does not fit in main memory");
        return;
    }
    for (int j = 0; j < kColumns; ++j) {
        const complex_bcd a = ValueOf(Inputs().m[static_cast<std::size_t>(j)]);
        const complex_bcd b = ValueOf(Inputs().n[static_cast<std::size_t>(j)]);
        MatSetElement(1, 1, j + 1, &a);
        MatSetElement(1, 2, j + 1, &b);
    }
    const complex_bcd k = ValueOf(kScale);
    for (auto _ : state)
        benchmark::DoNotOptimize(MatRowScaleAdd('A', &k, 1, 2));
    MatDelete(1);
}

void Dec128RowScaleAdd(benchmark::State& state)
{
    std::vector<BID_UINT128> a, b;
    for (int j = 0; j < kColumns; ++j) {
        a.push_back(FromText(Inputs().m[static_cast<std::size_t>(j)]));
        b.push_back(FromText(Inputs().n[static_cast<std::size_t>(j)]));
    }
    const BID_UINT128 k = FromText(kScale);
    for (auto _ : state) {
        for (int j = 0; j < kColumns; ++j) b[j] = bid128_add(bid128_mul(k, a[j]), b[j]);
        benchmark::DoNotOptimize(b.data());
    }
}

BENCHMARK(OursRowScaleAdd)->Name("ours/row scale add");
BENCHMARK(Dec128RowScaleAdd)->Name("decimal128/row scale add");

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, "matrix row operation", {"row scale add"});
}
