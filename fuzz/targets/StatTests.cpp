// The tests, intervals and analyses of variance on lists 1-4 and matrix A
// built from any bytes (0 to 30 elements of any cells: complex, error values,
// fractions, huge and tiny numbers), each function run in both modes on a
// record filled from the input, AC pressed after a bounded number of Break
// polls. Each returns 0 or a calculator error number; no handle-heap block is
// left; the work lists 101-108 and the work matrix 41 are gone (lists 101
// and 102 may stay after the cell means); no list or matrix changes but
// matrix 0 and those two lists; main memory stays sound.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsImageCheck.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/Anova.h"
#include "calcsys/stat/AnovaTwoWay.h"
#include "calcsys/stat/ChiSquareFTests.h"
#include "calcsys/stat/MeanTests.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestIntervals.h"
#include "fuzz/support/CalculatorReset.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzPoolCell.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace stat_tests {

namespace {

constexpr int kMatrixA = 1;

int g_polls = 0;
int g_budget = 0;

void CountPoll()
{
    if (++g_polls >= g_budget) BreakRequest = 1;
}

complex_bcd PoolValue(const std::string& pool, std::size_t i)
{
    complex_bcd v{};
    v.re = FuzzPoolCell(pool, 2 * i);
    if ((v.re.b[0] & 0xF0) != 0xF0 && (v.re.b[0] & 0x80) != 0) v.im = FuzzPoolCell(pool, 2 * i + 1);
    return v;
}

// Every element of lists 1-4 and matrix A, as bytes.
std::string Snapshot()
{
    std::string s;
    for (int list = 1; list <= 4; ++list) {
        const int n = StatListSize(list);
        s += std::to_string(n) + ":";
        for (int i = 1; i <= n; ++i) {
            complex_bcd v{};
            ListGetElement(0, list, i, &v);
            s.append(reinterpret_cast<const char*>(&v), sizeof v);
        }
    }
    int rows = 0, columns = 0;
    if (StatMatSize(kMatrixA, &rows, &columns) == 0) {
        s += std::to_string(rows) + "x" + std::to_string(columns);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) {
                complex_bcd v{};
                MatGetElement(kMatrixA, r, c, &v);
                s.append(reinterpret_cast<const char*>(&v), sizeof v);
            }
    }
    return s;
}

bool WorkListPresent(int list)
{
    oneside_bcd probe{};
    return StatListSize(list) > 0 || StatListGet(list, 1, &probe) != 4;
}

// A record of `size` bytes after its layout ('I' a word, 'R' a cell; the
// angle-unit word first): words are list numbers, tails and flags from a
// small table, cells from the pool.
std::vector<std::uint8_t> Record(KesFuzzInput& input, const std::string& pool, const char* layout,
                                 std::size_t size)
{
    static const std::int32_t words[] = {0, 1, 2, 3, 4, 1, 2, -1, 101, 50, 27, 0};
    std::vector<std::uint8_t> r(size, 0);
    std::size_t at = 0, cell = input.Byte();
    for (const char* k = layout; *k != 0 && at < size; ++k) {
        if (*k == 'I') {
            const std::int32_t w = words[input.Below(11)];
            std::memcpy(r.data() + at, &w, 4);
            at += 4;
        } else {
            const oneside_bcd c = FuzzPoolCell(pool, cell++);
            std::memcpy(r.data() + at, &c, 12);
            at += 12;
        }
    }
    return r;
}

struct Entry {
    const char* layout;
    std::size_t size;
    bool cellMeans;
    std::function<int(int, void*)> run;
};

template <typename Record>
Entry Make(const char* layout, int (*fn)(std::int32_t, Record*))
{
    return {layout, sizeof(Record), false, [fn](int mode, void* r) { return fn(mode, static_cast<Record*>(r)); }};
}

template <typename Record>
Entry Make(const char* layout, int (*fn)(Record*), bool cellMeans = false)
{
    return {layout, sizeof(Record), cellMeans, [fn](int, void* r) { return fn(static_cast<Record*>(r)); }};
}

const std::vector<Entry>& Entries()
{
    static const std::vector<Entry> e = {
        Make("IRRRRIIRRRRR", OneSampleZInterval),
        Make("IRRRRRRRIIIIRRRRRRRR", TwoSampleZInterval),
        Make("IRRRRRR", OnePropZInterval),
        Make("IRRRRRRRRR", TwoPropZInterval),
        Make("IRRRRIIRRRRR", OneSampleTInterval),
        Make("IRRRRRRRIIIIIRRRRRRRRRR", TwoSampleTInterval),
        Make("IIRRRRIIRRRRR", OneSampleZTest),
        Make("IIRRRRRRIIIIRRRRRRRR", TwoSampleZTest),
        Make("IIRRRRRR", OnePropZTest),
        Make("IIRRRRRRRRR", TwoPropZTest),
        Make("IIRRRRIIRRRRR", OneSampleTTest),
        Make("IIRRRRRRIIIIIRRRRRRRRRR", TwoSampleTTest),
        Make("IIIIIRRRRRRRR", LinRegTTest),
        Make("IIRRR", ChiSquareTest),
        Make("IIIIIIRRRRRRRRRRRR", TwoSampleFTest),
        Make("IIIRRRRRRRR", OneWayAnova),
        Make("IIIIIRRRRRRRRRRRRRRRRRR", TwoWayAnova),
        Make("IIIIIRRRRRRRRRRRRRRRRRR", TwoWayAnovaCellMeans, true),
    };
    return e;
}

} // namespace

KES_FUZZ_TARGET(StatTests)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    ResetCalculatorSystem();
    g_budget = int(input.Word()) + 1;
    for (int list = 1; list <= 4; ++list) {
        const unsigned count = input.Below(30);
        const std::string pool = input.Run(120);
        ListDelete(0, list);
        if (count == 0 || ListCreate(0, list, int(count)) != MCS_OK) continue;
        for (unsigned i = 0; i < count; ++i) {
            const complex_bcd v = PoolValue(pool, i);
            ListSetElement(0, list, int(i) + 1, &v);
        }
    }
    const int rows = int(input.Below(5)) + 1, columns = int(input.Below(5)) + 1;
    const std::string matrixPool = input.Run(120);
    if (MatCreateReplace(kMatrixA, rows, columns) <= 2)
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) {
                const complex_bcd v = PoolValue(matrixPool, std::size_t(r * columns + c));
                MatSetElement(kMatrixA, r, c, &v);
            }
    const std::string recordPool = input.Run(240);
    const std::string before = Snapshot();
    g_polls = 0;
    SetBreakPollHook(CountPoll);
    BreakEnable();
    for (const Entry& e : Entries())
        for (int mode = 0; mode <= 1; ++mode) {
            std::vector<std::uint8_t> record = Record(input, recordPool, e.layout, e.size);
            const int rc = e.run(mode, record.data());
            KES_FUZZ_CHECK(rc >= 0 && rc <= 0xFF);
            KES_FUZZ_CHECK(HandleHeapBlocksInUse() == 0);
            for (int list = 101; list <= 108; ++list)
                KES_FUZZ_CHECK(!WorkListPresent(list) || (e.cellMeans && list <= 102));
            int r = 0, c = 0;
            KES_FUZZ_CHECK(StatMatSize(41, &r, &c) != 0 || r == 0);
            KES_FUZZ_CHECK(Snapshot() == before);
            StatListDelete(101);
            StatListDelete(102);
        }
    SetBreakPollHook(nullptr);
    BreakDisable();
    KES_FUZZ_CHECK(McsValidateImage(McsArenaBase(), kMcsArenaSize) == MCS_IMAGE_SOUND);
    return 0;
}

} // namespace stat_tests
