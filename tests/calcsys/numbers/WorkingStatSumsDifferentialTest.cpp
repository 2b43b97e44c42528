// The statistics sums, the plain list sums, the weighted mean and the real
// comparison on the working form against the packed path: each call is run
// twice, once as the library runs it and once with the core's routines behind
// their stubs (every step then a packed routine, each result stored and read
// back), and every output cell and return value must agree byte for byte,
// over hard cells (all-nines mantissas, the largest and smallest exponents,
// exact halves at the fifteenth digit, error cells, fractions) and a
// fixed-seed random sweep.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ListArrays.h"
#include "calcsys/numbers/ListCommands.h"
#include "calcsys/numbers/ListStatSums.h"
#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/numbers/kernels/RomStubs.h"
#include "calcsys/shell/KeyQueue.h"
#include "tests/support/RandomPlainDigits.h"

namespace working_stat_sums_differential_test {

// What one call left: its return value and its output cells.
struct Outcome {
    int returned = 0;
    std::string cells;
    bool operator==(const Outcome&) const = default;
};

std::string Hex(const oneside_bcd& c) { return BytesToHex(c.b, 12); }

std::string Hex(const ListFigures& f)
{
    return Hex(f.n) + " " + Hex(f.mean) + " " + Hex(f.sumX) + " " + Hex(f.sumX2) + " " + Hex(f.sigma) + " " +
           Hex(f.sample);
}

// A call run on the library's path and again with every step packed.
template <typename Call>
void ExpectSameBothWays(const Call& call, const std::string& what)
{
    const Outcome working = call();
    SetRomStubsInterpreted(true);
    const Outcome packed = call();
    SetRomStubsInterpreted(false);
    EXPECT_EQ(working.returned, packed.returned) << what;
    EXPECT_EQ(working.cells, packed.cells) << what;
}

// Cells that the working form takes and some it does not.
std::vector<std::string> HardTexts()
{
    return {"0",
            "1",
            "-1",
            "2.5",
            "9.99999999999999E99",
            "-9.99999999999999E99",
            "1E-99",
            "-1E-99",
            "999999999999999",
            "0.999999999999999",
            "9.99999999999999",
            "1.00000000000005",  // an exact half at the sixteenth digit once added
            "5.00000000000005E-1",
            "4.99999999999995",
            "123456789012345",
            "1E50",
            "-1E-50",
            "3E99",
            "7",
            "-0.000000000000001",
            "1a3", // a fraction: the packed path from there
            "-2a7"};
}

// A random plain cell: fifteen digits with runs of nines or zeros now and
// then, the exponent near `base`.
std::string RandomText(std::mt19937& rng, int base)
{
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    std::string text = random_plain_digits::MantissaText(rng, 5);
    return text + "E" + std::to_string(base + pick(-4, 4));
}

// A frequency: mostly small whole numbers, now and then a fraction of one or
// zero.
std::string RandomFrequency(std::mt19937& rng)
{
    const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
    if (kind == 0) return "0";
    if (kind == 1) return "0.25";
    if (kind == 2) return "1.5";
    return std::to_string(std::uniform_int_distribution<int>(1, 40)(rng));
}

// The sums over x (and y, and frequencies f) that the tests run both ways;
// pollsBreak marks those that poll for Break between elements.
struct SumUnderTest {
    const char* name;
    bool pollsBreak;
    Outcome (*body)(const complex_bcd& X, const complex_bcd& Y, const complex_bcd& F);
};

const SumUnderTest kSums[] = {
    {"sum of products", true,
     [](const complex_bcd& X, const complex_bcd& Y, const complex_bcd&) {
         oneside_bcd r = Scratch();
         const int k = ListSumOfProducts(&X, &Y, &r);
         return Outcome{k, Hex(r)};
     }},
    {"weighted sum of products", true,
     [](const complex_bcd& X, const complex_bcd& Y, const complex_bcd& F) {
         oneside_bcd r = Scratch();
         const int k = ListSumOfProductsWeighted(&X, &Y, &F, &r);
         return Outcome{k, Hex(r)};
     }},
    {"weighted figures", true,
     [](const complex_bcd& X, const complex_bcd&, const complex_bcd& F) {
         ListFigures figures{};
         const int k = ListSumsWeighted(&X, &F, &figures);
         return Outcome{k, Hex(figures)};
     }},
    {"figures", true,
     [](const complex_bcd& X, const complex_bcd&, const complex_bcd&) {
         ListFigures figures{};
         const int k = ListSums(&X, &figures);
         return Outcome{k, Hex(figures)};
     }},
    {"plain sum", false,
     [](const complex_bcd& X, const complex_bcd&, const complex_bcd&) {
         oneside_bcd r = Scratch(), mean = Scratch();
         const int k = ListSumPlain(&X, &r), m = ListMeanPlain(&X, &mean);
         return Outcome{k * 2 + m, Hex(r) + " " + Hex(mean)};
     }},
    {"frequency total", false,
     [](const complex_bcd& X, const complex_bcd&, const complex_bcd& F) {
         oneside_bcd r = Scratch();
         const int k = ListFrequencyTotal(&X, &F, &r);
         return Outcome{k, Hex(r)};
     }},
    {"weighted mean", false,
     [](const complex_bcd& X, const complex_bcd&, const complex_bcd& F) {
         complex_bcd r;
         std::memset(&r, 0xA5, sizeof r);
         const int k = ListMeanWeighted(&X, &F, &r);
         return Outcome{k, Hex(r.re) + " " + Hex(r.im)};
     }},
};

class WorkingStatSumsDifferentialTest : public HeapArraysTest {
protected:
    // Every sum over x (and y, and frequencies f) both ways. The lists are
    // made afresh for each run, as each run may take them over.
    void ExpectAllSums(const std::vector<std::string>& x, const std::vector<std::string>& y,
                       const std::vector<std::string>& f, const std::string& what)
    {
        const auto run = [&](auto body) {
            return [&x, &y, &f, body]() {
                const complex_bcd X = HeapList(x), Y = HeapList(y), F = HeapList(f);
                const Outcome out = body(X, Y, F);
                Release({&X, &Y, &F});
                return out;
            };
        };
        for (const SumUnderTest& sum : kSums) ExpectSameBothWays(run(sum.body), what + " " + sum.name);
    }
};

TEST_F(WorkingStatSumsDifferentialTest, HardCellsGiveThePackedBytes)
{
    const std::vector<std::string> hard = HardTexts();
    const int n = static_cast<int>(hard.size());
    for (int shift = 0; shift < n; ++shift) {
        std::vector<std::string> x, y, f;
        for (int k = 0; k < n; ++k) {
            x.push_back(hard[k]);
            y.push_back(hard[(k + shift) % n]);
            f.push_back(k == shift ? hard[(2 * k + 1) % n] : std::to_string(1 + k % 3));
        }
        // Without the fractions as well, so that most lists stay on the
        // working form to the end.
        ExpectAllSums(x, y, f, "shift " + std::to_string(shift));
        x.resize(n - 2);
        y.resize(n - 2);
        f.resize(n - 2);
        for (std::string& t : y)
            if (t.find('a') != std::string::npos) t = "0.5";
        ExpectAllSums(x, y, f, "plain shift " + std::to_string(shift));
    }
}

TEST_F(WorkingStatSumsDifferentialTest, OneHardCellInARandomListGivesThePackedBytes)
{
    std::mt19937 rng(1216);
    const std::vector<std::string> hard = HardTexts();
    for (const std::string& cell : hard)
        for (int at : {0, 7, 19}) {
            std::vector<std::string> x, y, f;
            for (int k = 0; k < 20; ++k) {
                x.push_back(RandomText(rng, 0));
                y.push_back(RandomText(rng, 1));
                f.push_back(RandomFrequency(rng));
            }
            x[at] = cell;
            ExpectAllSums(x, y, f, cell + " at " + std::to_string(at));
            std::swap(x, y);
            f[at] = cell;
            ExpectAllSums(x, y, f, cell + " at " + std::to_string(at) + " in y and f");
        }
}

TEST_F(WorkingStatSumsDifferentialTest, RandomSweepGivesThePackedBytes)
{
    std::mt19937 rng(20261216);
    for (int round = 0; round < 24; ++round) {
        const int n = 1 + (round * 53) % 160;
        const int base = round % 6 == 5 ? 45 : (round % 6 == 4 ? -45 : 0);
        std::vector<std::string> x, y, f;
        for (int k = 0; k < n; ++k) {
            x.push_back(RandomText(rng, base));
            y.push_back(RandomText(rng, round % 2 == 0 ? base : -base));
            f.push_back(RandomFrequency(rng));
        }
        ExpectAllSums(x, y, f, "round " + std::to_string(round));
    }
}

// An error cell stored in a list (as a memory image may hold one) and sums
// that overflow part way leave the working form where the packed path fails.
TEST_F(WorkingStatSumsDifferentialTest, ErrorCellsAndOverflowGiveThePackedBytes)
{
    const std::vector<std::string> large = {"9E99", "9E99", "1", "2"};
    ExpectAllSums(large, large, {"1", "1", "1", "1"}, "overflowing sum");
    ExpectAllSums({"1", "2", "3"}, {"4", "5", "6"}, {"-1", "1", "0"}, "frequencies summing to zero");
    ExpectAllSums({"1", "2", "3"}, {"4", "5", "6"}, {"-1", "-1", "1"}, "negative frequency total");
    ExpectAllSums({"2"}, {"3"}, {"1"}, "one element");

    const auto withError = [](const std::vector<std::string>& texts, int at) {
        complex_bcd list = HeapList(texts);
        const oneside_bcd error = ErrorCell(kErrMath);
        std::memcpy(HandleHeapBlock(RefCellHandle(&list.re)) + 12 * at, error.b, 12);
        return list;
    };
    ExpectSameBothWays(
        [&] {
            const complex_bcd X = withError({"1", "2", "3", "4"}, 2), Y = HeapList({"1", "1", "1", "1"});
            oneside_bcd r = Scratch(), s = Scratch();
            const int k = ListSumOfProducts(&X, &Y, &r), p = ListSumPlain(&X, &s);
            Release({&X, &Y});
            return Outcome{k * 2 + p, Hex(r) + " " + Hex(s)};
        },
        "error element");
    ExpectSameBothWays(
        [&] {
            const complex_bcd X = HeapList({"1", "2", "3", "4"}), F = withError({"1", "1", "2", "1"}, 3);
            ListFigures figures{};
            const int k = ListSumsWeighted(&X, &F, &figures);
            Release({&X, &F});
            return Outcome{k, Hex(figures)};
        },
        "error frequency");
}

// The comparisons, and through them the smallest and largest element, on the
// working form answer as the comparison kernel does.
TEST_F(WorkingStatSumsDifferentialTest, ComparisonsGiveThePackedAnswers)
{
    std::vector<oneside_bcd> cells;
    for (const std::string& t : HardTexts()) cells.push_back(Num(t.c_str()));
    cells.push_back(ErrorCell(kErrMath));
    std::mt19937 rng(77);
    for (int k = 0; k < 40; ++k) cells.push_back(Num(RandomText(rng, k % 3 == 0 ? 0 : -1).c_str()));
    cells.push_back(Num("1.23456789012345"));
    cells.push_back(Num("1.23456789012346"));
    cells.push_back(Num("-1.23456789012345"));
    using Comparison = int (*)(const oneside_bcd*, const oneside_bcd*);
    const Comparison comparisons[] = {RealIsEqual, RealIsNotEqual,  RealIsLess,
                                      RealIsGreater, RealIsLessEqual, RealIsGreaterEqual};
    for (const oneside_bcd& a : cells)
        for (const oneside_bcd& b : cells)
            ExpectSameBothWays(
                [&] {
                    Outcome out;
                    for (Comparison c : comparisons) out.cells += std::to_string(c(&a, &b)) + " ";
                    return out;
                },
                Show(a) + " against " + Show(b));

    std::vector<std::string> texts;
    for (int k = 0; k < 60; ++k) texts.push_back(RandomText(rng, 0));
    texts[31] = "9.99999999999999E99";
    texts[44] = "-9.99999999999999E99";
    for (int smallest : {0, 1})
        ExpectSameBothWays(
            [&] {
                const complex_bcd L = HeapList(texts);
                complex_bcd r{};
                const int k = ListMinMax(&L, &r, smallest);
                Release({&L});
                return Outcome{k, Hex(r.re)};
            },
            smallest ? "Min(" : "Max(");
}

// Break pressed at a given poll: the sums stop with the break error at the
// same element on the working form (also once a fraction has handed the sum
// over to the value layer) as on the packed path, after the same polls.
int g_polls = 0;
int g_breakAt = 0;
void PollAndBreak()
{
    if (++g_polls == g_breakAt) BreakRequest = 1;
}

TEST_F(WorkingStatSumsDifferentialTest, BreakStopsTheSumsAtTheSamePoll)
{
    const std::vector<std::string> plain = {"1.5", "2", "3E5", "-4", "5.25", "6", "7"};
    const std::vector<std::string> mixed = {"1.5", "2", "3E5", "1a3", "5.25", "6", "7"}; // a fraction at 3
    const std::vector<std::string> f = {"1", "2", "1", "3", "1", "2", "1"};
    for (const auto* x : {&plain, &mixed})
        for (int at = 1; at <= 9; ++at) {
            const auto run = [&](auto body) {
                return [&, body]() {
                    const complex_bcd X = HeapList(*x), Y = HeapList(plain), F = HeapList(f);
                    g_polls = 0;
                    g_breakAt = at;
                    BreakEnable();
                    SetBreakPollHook(PollAndBreak);
                    Outcome out = body(X, Y, F);
                    SetBreakPollHook(nullptr);
                    BreakDisable();
                    Release({&X, &Y, &F});
                    out.cells += " polls " + std::to_string(g_polls);
                    return out;
                };
            };
            const std::string what = (x == &mixed ? "mixed, break at " : "plain, break at ") + std::to_string(at);
            for (const SumUnderTest& sum : kSums)
                if (sum.pollsBreak) ExpectSameBothWays(run(sum.body), what + " " + sum.name);
        }
}

// Element-wise sums, differences and products of lists (and of a list and a
// number) through the value layer: the digit-direct loop gives the packed
// path's cells, and its error where an element overflows or is an error cell,
// also when a fraction or a zero sits between plain elements.
TEST_F(WorkingStatSumsDifferentialTest, ListArithmeticGivesThePackedBytes)
{
    using Operation = complex_bcd* (*)(const complex_bcd*, const complex_bcd*, complex_bcd*, int);
    const Operation operations[] = {ValueAdd, ValueSubtract, ValueMultiply};
    const std::vector<std::string> hard = HardTexts();
    const int n = static_cast<int>(hard.size());
    std::mt19937 rng(88);
    for (int shift = 0; shift < n; ++shift) {
        std::vector<std::string> x, y;
        for (int k = 0; k < n; ++k) {
            x.push_back(hard[k]);
            y.push_back(shift % 2 == 0 ? hard[(k + shift) % n] : RandomText(rng, shift % 4 == 1 ? 0 : 98));
        }
        for (Operation operation : operations)
            for (bool byNumber : {false, true})
                ExpectSameBothWays(
                    [&] {
                        const complex_bcd X = HeapList(x);
                        const complex_bcd Y = byNumber ? Value(y[0]) : HeapList(y);
                        complex_bcd r{};
                        operation(&X, &Y, &r, 0);
                        Outcome out;
                        if (ValueErrorCode(&r) != 0) {
                            out.returned = static_cast<int>(ValueErrorCode(&r));
                        } else {
                            const int cells = RefCellCount(&r.re) * ((r.re.b[0] & 0x80) != 0 ? 2 : 1);
                            const std::uint8_t* bytes = HandleHeapBlock(RefCellHandle(&r.re));
                            for (int k = 0; k < cells; ++k) out.cells += BytesToHex(bytes + 12 * k, 12) + " ";
                            Release({&r});
                        }
                        Release({&X, &Y});
                        return out;
                    },
                    "shift " + std::to_string(shift) + (byNumber ? " by a number" : ""));
    }
}

} // namespace working_stat_sums_differential_test
