// SortA( and SortD( with companion lists: the documented orders of equal
// keys, complex keys by modulus, real and complex companions, companions of
// other lengths, and memory shortage or Break leaving every list as it was.
#include "../ListArrays.h"
#include "calcsys/numbers/linalg/ListSort.h"

#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"

#include <gtest/gtest.h>

#include <cstring>

namespace list_sort_test {

namespace {

class ListSortTest : public HeapArraysTest {
protected:
    // Sorts the lists (key list first) and answers the sort's result.
    static int Sort(std::vector<complex_bcd*> lists, bool descending = false)
    {
        std::vector<RefCell*> refs;
        for (complex_bcd* l : lists) refs.push_back(reinterpret_cast<RefCell*>(&l->re));
        const int n = static_cast<int>(refs.size());
        return descending ? SortListsDescending(n, refs.data()) : SortLists(n, refs.data());
    }
};

TEST_F(ListSortTest, KeysAndCompanionsMoveTogether)
{
    struct Case {
        std::vector<std::string> keys, companion;
        bool descending;
        std::vector<std::string> sortedKeys, sortedCompanion;
    } cases[] = {
        {{"3", "1", "2"}, {"30", "10", "20"}, false, {"1", "2", "3"}, {"10", "20", "30"}},
        {{"3", "1", "2"}, {"30", "10", "20"}, true, {"3", "2", "1"}, {"30", "20", "10"}},
        // Equal keys: A, B, C, D as 1 to 4.
        {{"2", "1", "2", "1"}, {"1", "2", "3", "4"}, false, {"1", "1", "2", "2"}, {"2", "4", "1", "3"}},
        {{"2", "1", "2", "1"}, {"1", "2", "3", "4"}, true, {"2", "2", "1", "1"}, {"1", "3", "2", "4"}},
        {{"2", "2", "1", "1"}, {"1", "2", "3", "4"}, false, {"1", "1", "2", "2"}, {"3", "4", "1", "2"}},
        // Eight elements are partitioned, seven insertion-sorted.
        {{"8", "7", "6", "5", "4", "3", "2", "1"}, {"1", "2", "3", "4", "5", "6", "7", "8"}, false,
         {"1", "2", "3", "4", "5", "6", "7", "8"}, {"8", "7", "6", "5", "4", "3", "2", "1"}},
        {{"5", "1", "4", "1", "3", "1", "2"}, {"1", "2", "3", "4", "5", "6", "7"}, true,
         {"5", "4", "3", "2", "1", "1", "1"}, {"1", "3", "5", "7", "2", "4", "6"}},
        {{"4"}, {"9"}, false, {"4"}, {"9"}},
        {{}, {}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        complex_bcd keys = HeapList(c.keys), companion = HeapList(c.companion);
        ASSERT_EQ(Sort({&keys, &companion}, c.descending), 0);
        EXPECT_EQ(Elements(keys), Expected(c.sortedKeys));
        EXPECT_EQ(Elements(companion), Expected(c.sortedCompanion));
        Release({&keys, &companion});
    }
}

TEST_F(ListSortTest, ComplexKeysSortByModulusWithBothHalves)
{
    // 3 + 4i has modulus 5: after 4, before 6.
    complex_bcd keys = HeapList({"6", "3,4", "4"}), real = HeapList({"1", "2", "3"});
    complex_bcd wide = HeapList({"1,1", "2", "3,-3"});
    ASSERT_EQ(Sort({&keys, &real, &wide}), 0);
    EXPECT_EQ(Elements(keys), Expected({"4", "3,4", "6"}));
    EXPECT_EQ(Elements(real), Expected({"3", "2", "1"}));
    EXPECT_EQ(Elements(wide), Expected({"3,-3", "2", "1,1"}));
    // A complex companion of a real key list moves both halves.
    complex_bcd realKeys = HeapList({"2", "1"}), pairs = HeapList({"5,1", "6,2"});
    ASSERT_EQ(Sort({&realKeys, &pairs}, true), 0);
    ASSERT_EQ(Sort({&realKeys, &pairs}), 0);
    EXPECT_EQ(Elements(pairs), Expected({"6,2", "5,1"}));
    Release({&keys, &real, &wide, &realKeys, &pairs});
}

TEST_F(ListSortTest, EveryPairOrdersAsTheValueComparison)
{
    // Plain decimals of every sign and exponent range, ties among them (each
    // cell is also paired with itself), and cells the integer keys must not
    // stand for: negative zeros, an unnormalised cell (the value layer reads
    // it as 0), exponent digits beyond 99 below zero or not decimal, and
    // stray bytes behind the digits.
    std::vector<oneside_bcd> cells;
    for (const char* t : {"0", "1", "-1", "2", "-2", "1E-99", "-1E-99", "9.99999999999999E99", "-9.99999999999999E99",
                          "0.1", "0.999999999999999", "1.00000000000001", "-1.00000000000001", "123456789012345",
                          "-0.5", "1E-10", "-1E10", "1E-1"})
        cells.push_back(Num(t));
    const std::vector<std::vector<std::uint8_t>> raw = {
        {0x60},       {0x50},      {0x60, 0x01, 0x23}, {0x10, 0x00, 0x12}, {0x00, 0x01, 0x23},
        {0x10, 0xA1}, {0x1B, 0x21}, {0x10, 0x15, 0, 0, 0, 0, 0, 0, 0, 0x12, 0x34, 0x56},
    };
    for (const std::vector<std::uint8_t>& bytes : raw) {
        oneside_bcd c{};
        std::memcpy(c.b, bytes.data(), bytes.size());
        cells.push_back(c);
    }
    complex_bcd tags = HeapList({"1", "2"});
    for (std::size_t x = 0; x < cells.size(); ++x)
        for (std::size_t y = 0; y < cells.size(); ++y)
            for (bool descending : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "cells " << x << ", " << y << (descending ? " down" : " up"));
                complex_bcd pair[2]{}, keys{};
                pair[0].re = cells[x];
                pair[1].re = cells[y];
                MakeListRef(&keys, NewArray({pair[0], pair[1]}, false), 2, 1);
                const int after = descending ? RealIsLess(&cells[x], &cells[y]) : RealIsGreater(&cells[x], &cells[y]);
                const complex_bcd keyCell = keys;
                EXPECT_EQ(Sort({&keys, &tags}, descending), after == -1 ? 3 : 0);
                if (after != -1) {
                    EXPECT_EQ(Elements(tags), Expected(after == 1 ? std::vector<std::string>{"2", "1"}
                                                                  : std::vector<std::string>{"1", "2"}));
                }
                Sort({&tags}); // back to 1, 2
                Release({&keyCell});
            }
    Release({&tags});
}

TEST_F(ListSortTest, CompanionsOfOtherLengths)
{
    // Shorter: Dimension ERROR before any list is touched.
    complex_bcd keys = HeapList({"3", "1", "2"}), shorter = HeapList({"1", "2"}), fine = HeapList({"7", "8", "9"});
    EXPECT_EQ(Sort({&keys, &fine, &shorter}), 9);
    EXPECT_EQ(Elements(keys), Expected({"3", "1", "2"}));
    EXPECT_EQ(Elements(fine), Expected({"7", "8", "9"}));
    EXPECT_EQ(Elements(shorter), Expected({"1", "2"}));
    // Longer and complex: the first three reordered with their own imaginary
    // cells, the fourth left where it was.
    complex_bcd longer = HeapList({"1,10", "2,20", "3,30", "4,40"});
    ASSERT_EQ(Sort({&keys, &longer}), 0);
    EXPECT_EQ(Elements(longer), Expected({"2,20", "3,30", "1,10", "4,40"}));
    Release({&keys, &shorter, &fine, &longer});
}

TEST_F(ListSortTest, MemoryShortageLeavesEveryListUnchanged)
{
    // Every slot but `spare` taken: no room for the index array, or none for
    // the memory check behind it.
    for (int spare : {0, 1}) {
        SCOPED_TRACE(spare);
        complex_bcd keys = HeapList({"3", "1", "2"}), companion = HeapList({"1", "2", "3"});
        const complex_bcd keyCell = keys;
        std::vector<McsHandle> taken;
        for (McsHandle h; (h = HandleHeapAlloc(4)) != kNullHandle;) taken.push_back(h);
        for (int k = 0; k < spare; ++k) {
            HandleHeapFree(taken.back());
            taken.pop_back();
        }
        EXPECT_EQ(Sort({&keys, &companion}), 4);
        for (McsHandle h : taken) HandleHeapFree(h);
        EXPECT_EQ(Elements(keyCell), Expected({"3", "1", "2"}));
        EXPECT_EQ(Elements(companion), Expected({"1", "2", "3"}));
        Release({&keyCell, &companion});
    }
}

int SortPolls = 0;
void TypeAcAtThirdPoll()
{
    if (++SortPolls == 3) BreakRequest = 1;
}

// A long sort can be stopped: Break typed while it runs ends it with Break
// (1), and the key list and its companion are as they were.
TEST_F(ListSortTest, BreakStopsTheSortAndLeavesEveryListUnchanged)
{
    std::vector<std::string> descending, ascending;
    for (int k = 0; k < 200; ++k) {
        descending.push_back(std::to_string(200 - k));
        ascending.push_back(std::to_string(k));
    }
    complex_bcd keys = HeapList(descending), companion = HeapList(ascending);
    const complex_bcd keyCell = keys;
    BreakEnable();
    SortPolls = 0;
    SetBreakPollHook(TypeAcAtThirdPoll);
    EXPECT_EQ(Sort({&keys, &companion}), 1);
    SetBreakPollHook(nullptr);
    BreakDisable();
    EXPECT_EQ(SortPolls, 3);
    EXPECT_EQ(Elements(keyCell), Expected(descending));
    EXPECT_EQ(Elements(companion), Expected(ascending));
    Release({&keyCell, &companion});
}

TEST_F(ListSortTest, AnErrorKeyListAnswersItsNumber)
{
    complex_bcd keys{}, companion = HeapList({"1"});
    MakeErrorValue(3, &keys.re);
    EXPECT_EQ(Sort({&keys, &companion}), 3);
    EXPECT_EQ(Elements(companion), Expected({"1"}));
    Release({&companion});
}

} // namespace

}  // namespace list_sort_test
