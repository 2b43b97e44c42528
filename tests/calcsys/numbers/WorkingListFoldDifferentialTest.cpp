// The list fold (Sum, Prod, Mean), the cumulative sums and the percentages on
// the working form against the packed path: each call is run as the library
// runs it and again with the core's routines behind their stubs (where every
// step and every noise clean goes through the value layer and the packed
// kernels), and the return value, the result's 24 bytes and every cell of a
// result list agree byte for byte, over hard cells (all-nines mantissas, the
// largest and smallest exponents, noise at digits 12-15 on both sides of the
// clean's thresholds, error cells, fractions, complex elements) and a
// fixed-seed random sweep.
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ListArrays.h"
#include "calcsys/numbers/ListCommands.h"
#include "calcsys/numbers/kernels/RomStubs.h"

namespace working_list_fold_differential_test {

// What one call left: its return value, its result value's bytes and, for a
// list result, all cells of the list.
struct Outcome {
    int returned = 0;
    std::string bytes;
    bool operator==(const Outcome&) const = default;
};

std::string Hex(const complex_bcd& v) { return BytesToHex(v.re.b, 12) + " " + BytesToHex(v.im.b, 12); }

// A result list's cells (both halves of a list with imaginary parts).
std::string ListCells(const complex_bcd& ref)
{
    const int n = RefCellCount(&ref.re) * ((ref.re.b[0] & 0x80) != 0 ? 2 : 1);
    return BytesToHex(HandleHeapBlock(RefCellHandle(&ref.re)), 12 * n);
}

// Cells that the working form takes and some it does not; several carry
// noise at digits 12-15 that the clean rounds off or clears.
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
            "1.00000000000005",
            "4.99999999999995",
            "1.23456789019991",
            "-1.23456789010009",
            "3.33333333333333",
            "6.66666666666667",
            "0.1",
            "0.2",
            "7E-12",
            "1E50",
            "-1E-50",
            "3",
            "1a3", // fractions: the value layer from there
            "-2a7",
            "2,1"}; // a complex element
}

std::string RandomText(std::mt19937& rng, int base)
{
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    std::string text = pick(0, 1) == 1 ? "-" : "";
    text += static_cast<char>('0' + pick(1, 9));
    text += '.';
    const int pattern = pick(0, 4);
    for (int k = 1; k < 15; ++k) {
        int d = pick(0, 9);
        if (pattern == 1 && k > 5) d = 9;
        if (pattern == 2 && k > 5) d = 0;
        if (pattern == 3 && k > 10) d = pick(0, 1) == 0 ? 9 : 0; // noise near the clean's thresholds
        text += static_cast<char>('0' + d);
    }
    return text + "E" + std::to_string(base + pick(-4, 4));
}

class WorkingListFoldDifferentialTest : public HeapArraysTest {
protected:
    // A call on a list made afresh, on the library's path and again with
    // every step packed.
    template <typename Body>
    void ExpectSameBothWays(const std::vector<std::string>& texts, const Body& body, const std::string& what)
    {
        const auto run = [&]() {
            const complex_bcd list = HeapList(texts);
            const Outcome out = body(list);
            Release({&list});
            return out;
        };
        const Outcome working = run();
        SetRomStubsInterpreted(true);
        const Outcome packed = run();
        SetRomStubsInterpreted(false);
        EXPECT_EQ(working.returned, packed.returned) << what;
        EXPECT_EQ(working.bytes, packed.bytes) << what;
    }

    void ExpectAll(const std::vector<std::string>& texts, const std::string& what)
    {
        const auto value = [](int (*call)(const complex_bcd*, complex_bcd*)) {
            return [call](const complex_bcd& list) {
                complex_bcd r;
                std::memset(&r, 0xA5, sizeof r);
                const int k = call(&list, &r);
                return Outcome{k, Hex(r)};
            };
        };
        ExpectSameBothWays(texts, value(ListSum), what + " sum");
        ExpectSameBothWays(texts, value(ListProduct), what + " product");
        ExpectSameBothWays(texts, value(ListMean), what + " mean");
        ExpectSameBothWays(
            texts,
            [](const complex_bcd& list) {
                complex_bcd r;
                std::memset(&r, 0xA5, sizeof r);
                const int k = ListCumulative(&list, &r);
                const Outcome out{k, k == 1 ? ListCells(r) : Hex(r)};
                if (k == 1) Release({&r});
                return out;
            },
            what + " cumulative sums");
        ExpectSameBothWays(
            texts,
            [](const complex_bcd& list) {
                complex_bcd r{}, sum{};
                std::memset(&r, 0xA5, sizeof r);
                std::memset(&sum, 0xA5, sizeof sum);
                const int k = ListPercent(&list, &r, &sum);
                const Outcome out{k, (k == 1 ? ListCells(r) : Hex(r)) + " " + Hex(sum)};
                if (k == 1) Release({&r});
                return out;
            },
            what + " percentages");
    }
};

TEST_F(WorkingListFoldDifferentialTest, HardCellsGiveThePackedBytes)
{
    const std::vector<std::string> hard = HardTexts();
    const int n = static_cast<int>(hard.size());
    for (int shift = 0; shift < n; ++shift) {
        // Every hard cell at every place, with and without the cells the
        // form refuses (the fractions and the complex element come last).
        std::vector<std::string> all, plain;
        for (int k = 0; k < n; ++k) all.push_back(hard[(k + shift) % n]);
        for (int k = 0; k < n - 3; ++k) plain.push_back(hard[(k + shift) % (n - 3)]);
        ExpectAll(all, "shift " + std::to_string(shift));
        ExpectAll(plain, "plain shift " + std::to_string(shift));
        // Positive cells only, so that the percentages get past their sign check.
        std::vector<std::string> positive;
        for (const std::string& t : plain)
            if (t[0] != '-') positive.push_back(t);
        ExpectAll(positive, "positive shift " + std::to_string(shift));
    }
}

// Sums whose clean rounds up into a new first digit, carries past the
// largest number, noise cleared after a cancellation, one element, products
// that overflow and underflow part way, and a zero sum under the percentages.
TEST_F(WorkingListFoldDifferentialTest, CleansCarriesAndFailuresGiveThePackedBytes)
{
    const std::vector<std::vector<std::string>> lists = {
        {"9.99999999999", "0.00000000000999"},
        {"9.99999999999E99", "9.99E87"},
        {"1", "1E-12", "-1"},
        {"0.1", "0.2", "0.3", "-0.6"},
        {"3.33333333333333", "3.33333333333333", "3.33333333333334"},
        {"7"},
        {"9E99", "9E99", "1"},
        {"1E60", "1E60", "1E-60"},
        {"1E-60", "1E-60", "1E60"},
        {"0", "0"},
        {"1", "1a3", "1"},
        {"2", "2,1", "2"},
    };
    for (const auto& list : lists) {
        std::string what;
        for (const std::string& t : list) what += t + " ";
        ExpectAll(list, what);
    }
}

// An error cell stored in a list (as a memory image may hold one) hands the
// fold over where the packed path fails.
TEST_F(WorkingListFoldDifferentialTest, AnErrorElementGivesThePackedBytes)
{
    for (int at = 0; at < 4; ++at) {
        const auto call = [at](int (*fold)(const complex_bcd*, complex_bcd*)) {
            complex_bcd list = HeapList({"1.5", "2.5", "3.5", "4.5"});
            const oneside_bcd error = ErrorCell(kErrMath);
            std::memcpy(HandleHeapBlock(RefCellHandle(&list.re)) + 12 * at, error.b, 12);
            complex_bcd r;
            std::memset(&r, 0xA5, sizeof r);
            const int k = fold(&list, &r);
            const Outcome out{k, k == 1 && (r.re.b[0] & 0x70) == 0x20 ? ListCells(r) : Hex(r)};
            if (k == 1) Release({&r});
            Release({&list});
            return out;
        };
        for (const auto fold : {ListSum, ListProduct, ListCumulative}) {
            const Outcome working = call(fold);
            SetRomStubsInterpreted(true);
            const Outcome packed = call(fold);
            SetRomStubsInterpreted(false);
            EXPECT_EQ(working, packed) << "error at " << at;
        }
    }
}

TEST_F(WorkingListFoldDifferentialTest, RandomSweepGivesThePackedBytes)
{
    std::mt19937 rng(20261216);
    for (int round = 0; round < 30; ++round) {
        const int n = 1 + (round * 37) % 120;
        const int base = round % 5 == 4 ? 90 : (round % 5 == 3 ? -90 : (round % 5 == 2 ? 0 : round % 7 - 3));
        std::vector<std::string> list;
        for (int k = 0; k < n; ++k) list.push_back(RandomText(rng, base));
        ExpectAll(list, "round " + std::to_string(round));
    }
}

// A cell written byte by byte into a list: negative zeros, the exponent field
// 00 below one (a value under 1E-99 that a sum can lift back to 1E-99),
// trailing bytes 9-11 set, a digit 1 of zero under other digits, a digit past
// 9 and a list reference mark, each at every place of a list, and two field-00
// cells side by side.
TEST_F(WorkingListFoldDifferentialTest, RawElementCellsGiveThePackedBytes)
{
    const auto cell = [](std::initializer_list<std::uint8_t> bytes) {
        oneside_bcd c{};
        int k = 0;
        for (const std::uint8_t b : bytes) c.b[k++] = b;
        return c;
    };
    const std::vector<oneside_bcd> raws = {
        cell({0x50, 0x00}),                                                       // -0, below one
        cell({0x60, 0x00, 0, 0, 0, 0, 0, 0, 0, 0x12, 0x34, 0x56}),               // -0 with trailing bytes
        cell({0x00, 0x09, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99}),             // 9.99..E-100
        cell({0x50, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}),             // -5.00..01E-100
        cell({0x10, 0x21, 0x50, 0, 0, 0, 0, 0x99, 0x95, 0xFF, 0xEE, 0xDD}),      // 1.5E2 with noise, tail
        cell({0x10, 0x30, 0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34}),             // digit 1 zero
        cell({0x10, 0x11, 0x23, 0x45, 0x67, 0x89, 0x0A, 0x12, 0x34}),             // a digit past 9
        cell({0x20, 0x00, 0x00, 0x01}),                                           // a list reference mark
    };
    const auto fold = [](int (*call)(const complex_bcd*, complex_bcd*)) {
        return [call](complex_bcd& list) {
            complex_bcd r;
            std::memset(&r, 0xA5, sizeof r);
            const int k = call(&list, &r);
            const Outcome out{k, k == 1 && (r.re.b[0] & 0x70) == 0x20 ? ListCells(r) : Hex(r)};
            if (k == 1 && (r.re.b[0] & 0x70) == 0x20) Release({&r});
            return out;
        };
    };
    const auto percent = [](complex_bcd& list) {
        complex_bcd r{}, sum{};
        std::memset(&r, 0xA5, sizeof r);
        std::memset(&sum, 0xA5, sizeof sum);
        const int k = ListPercent(&list, &r, &sum);
        const Outcome out{k, (k == 1 ? ListCells(r) : Hex(r)) + " " + Hex(sum)};
        if (k == 1) Release({&r});
        return out;
    };
    const std::vector<std::function<Outcome(complex_bcd&)>> calls = {
        fold(ListSum), fold(ListProduct), fold(ListMean), fold(ListCumulative), percent};
    for (std::size_t which = 0; which < raws.size(); ++which)
        for (int at = 0; at < 4; ++at)
            for (std::size_t c = 0; c < calls.size(); ++c) {
                const auto run = [&]() {
                    complex_bcd list = HeapList({"1.5", "2.25E-99", "3.5", "4.5"});
                    std::uint8_t* cells = HandleHeapBlock(RefCellHandle(&list.re));
                    std::memcpy(cells + 12 * at, raws[which].b, 12);
                    if (which == 2 && at < 3) std::memcpy(cells + 12 * (at + 1), raws[which].b, 12);
                    const Outcome out = calls[c](list);
                    Release({&list});
                    return out;
                };
                const Outcome working = run();
                SetRomStubsInterpreted(true);
                const Outcome packed = run();
                SetRomStubsInterpreted(false);
                EXPECT_EQ(working, packed) << "cell " << which << " at " << at << ", call " << c;
            }
}

} // namespace working_list_fold_differential_test
