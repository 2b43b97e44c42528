// The writers of the statistics result store read back through the landed
// readers, the list result made from the answer list, and the work lists
// deleted at every application start.
#include "../memory/McsMemoryTest.h"

#include "../numbers/RealCells.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/stat/StatListResult.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/memory/StatWorkLists.h"

#include <string>
#include <utility>
#include <vector>

namespace stat_result_writers_test {

namespace {

// The result store is list 0 of this file and the list result is list 1, so each can be replaced
// or cleared without the other.
constexpr int kStoreFile = 254;

class StatResultWriters : public McsMemoryTest {
protected:
    static complex_bcd Real(const char* text)
    {
        complex_bcd v{};
        v.re = Num(text);
        return v;
    }
};

TEST_F(StatResultWriters, KindsAreReadBackThroughTheStoreReaders)
{
    ASSERT_EQ(CreateStatResultStore(20, 12), 0);
    int kind = 0;
    EXPECT_EQ(GetStatResultInfo(&kind), 12);
    EXPECT_EQ(kind, 20);
    const complex_bcd q1 = Real("2.5");
    // Kind 20 keeps code 24 in element 9. Writing goes by element number and reading by code, so
    // this pair checks that both sides agree on the layout.
    ASSERT_EQ(SetStatResultItem(9, &q1), 0);
    complex_bcd out{};
    EXPECT_EQ(GetStatResult(24, &out), 20);
    EXPECT_EQ(Show(out.re), Show("2.5"));
    EXPECT_EQ(GetStatResult(17, &out), kStatUnavailable);

    // A new store replaces the old one whole.
    ASSERT_EQ(CreateStatResultStore(9, 5), 0);
    EXPECT_EQ(GetStatResultInfo(&kind), 5);
    EXPECT_EQ(kind, 9);
    EXPECT_EQ(GetStatResult(17, &out), 9);
    // Elements of a new store read as 0 until they are set, so nothing of the 2.5 or the twelve
    // old elements shows through.
    EXPECT_EQ(Show(out.re), Show("0"));
    const complex_bcd e = Real("1");
    EXPECT_EQ(SetStatResultItem(6, &e), 0) << "one past the end appends";

    ASSERT_EQ(CreateStatListResult(3), 0);
    EXPECT_EQ(StatListResultLength(), 3);
    TokByte name[9] = {};
    // The answer 3 matches the list's three elements, not the length of the name. The kind, 19, is
    // the name's first byte.
    ASSERT_EQ(ListGetSubName(kStoreFile, 1, name), 3);
    EXPECT_EQ(name[0], 19);

    ClearStatResults();
    EXPECT_EQ(GetStatResultInfo(&kind), 0);
    EXPECT_EQ(SetStatResultItem(1, &e), 4) << "no store";
    EXPECT_EQ(GetStatResult(0, &out), kStatUnavailable);
    ClearStatListResult();
    EXPECT_EQ(StatListResultLength(), 0);
}

TEST_F(StatResultWriters, AnEmptyAnswerListLeavesNoListResult)
{
    // A list result is made first, so that the failed copy can be seen to remove it: the length
    // goes from 2 to 0.
    ASSERT_EQ(CreateStatListResult(2), 0);
    EXPECT_EQ(CopyAnswerToListResult(), 4);
    EXPECT_EQ(StatListResultLength(), 0);

    const complex_bcd values[] = {Real("3"), Real("1a2"), Real("-4")};
    // List 0 of file 0 is the answer list that the copy reads.
    ASSERT_EQ(ListCreate(0, 0, 3), MCS_OK);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(ListSetElement(0, 0, i + 1, &values[i]), MCS_OK);
    // The answer list gets a name of its own, so a copy that took the header along would leave 'A'
    // as the first byte instead of 19.
    ASSERT_EQ(ListSetSubName(0, 0, reinterpret_cast<const TokByte*>("ANS")), MCS_OK);
    ASSERT_EQ(CopyAnswerToListResult(), 0);
    ASSERT_EQ(StatListResultLength(), 3);
    for (int i = 0; i < 3; ++i) {
        oneside_bcd out{};
        ASSERT_EQ(GetStatListResultItem(i + 1, &out), 0);
        EXPECT_EQ(Show(out), Show(values[i].re)) << i;
    }
    TokByte name[9] = {};
    ListGetSubName(kStoreFile, 1, name);
    EXPECT_EQ(name[0], 19) << "the answer list's header does not replace the kind";

    // A complex answer list does not fit the real list result.
    const oneside_bcd one = Num("1");
    complex_bcd zc{};
    ValueFromComplexPair(&one, &one, &zc);
    // A single complex element among three refuses the whole copy, and the good result of the
    // earlier copy is removed too. No partly filled list is left.
    ASSERT_EQ(ListSetElement(0, 0, 2, &zc), MCS_OK);
    EXPECT_EQ(CopyAnswerToListResult(), 4);
    EXPECT_EQ(StatListResultLength(), 0);
}

TEST_F(StatResultWriters, GraphResultListsReplaceTheWorkList)
{
    // The old list differs from the new one in both size and name, so a call that kept either
    // would be noticed.
    ASSERT_EQ(ListCreate(kStatWorkListFile, 10, 7), MCS_OK);
    ASSERT_EQ(ListSetSubName(kStatWorkListFile, 10, reinterpret_cast<const TokByte*>("OLD")), MCS_OK);
    // The arguments are the kind for the sub name, the list number and the number of elements.
    ASSERT_EQ(CreateGraphResultList(11, 10, 3), 0);
    EXPECT_EQ(ListGetSize(kStatWorkListFile, 10), 3) << "the old seven elements are gone";
    TokByte name[9] = {};
    EXPECT_EQ(ListGetSubName(kStatWorkListFile, 10, name), 3);
    EXPECT_EQ(name[0], 11);
    EXPECT_EQ(name[1], 0);
    complex_bcd e{};
    ASSERT_EQ(ListGetElement(kStatWorkListFile, 10, 1, &e), MCS_OK);
    EXPECT_EQ(Show(e.re), Show("0"));
}

// The entry is passed as a plain function pointer and cannot carry state, so it counts its calls
// in this variable. The test sets it to 0 before use.
int EntryCalls = 0;
int CountingEntry(int, std::uint16_t)
{
    ++EntryCalls;
    return 0;
}

TEST_F(StatResultWriters, EveryApplicationStartDeletesTheWorkListsOnly)
{
    // Pairs of file and list number, chosen at the edges of the work lists. In file 255 list 99
    // goes and list 100 stays; in file 1 list 27 goes while 26 and 44 stay.
    const std::vector<std::pair<int, int>> deleted = {{255, 0}, {255, 57}, {255, 99}, {253, 0}, {253, 99},
                                                      {1, 27},  {0, 31},   {3, 35},   {6, 43}};
    // Lists 0 and 1 of file 254 are the result store and the list result, so results outlive the
    // start of another application.
    const std::vector<std::pair<int, int>> kept = {{1, 1},   {1, 26},   {6, 26},  {1, 44},
                                                   {254, 0}, {254, 1},  {255, 100}};
    for (const auto& l : deleted) ASSERT_EQ(ListCreate(l.first, l.second, 1), MCS_OK) << l.first << " " << l.second;
    for (const auto& l : kept) ASSERT_EQ(ListCreate(l.first, l.second, 1), MCS_OK) << l.first << " " << l.second;
    EntryCalls = 0;
    AppInvokeEntry(CountingEntry, 1, 0);
    AppManagerReset();
    // The start must run the entry exactly once besides deleting the lists.
    EXPECT_EQ(EntryCalls, 1);
    for (const auto& l : deleted) EXPECT_EQ(ListGetSize(l.first, l.second), 0) << l.first << " " << l.second;
    for (const auto& l : kept) EXPECT_EQ(ListGetSize(l.first, l.second), 1) << l.first << " " << l.second;
}

} // namespace

} // namespace stat_result_writers_test
