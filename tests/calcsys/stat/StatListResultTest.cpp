// The readers of the statistics list result STATV1.
#include "../eval/SystemVariableTestSupport.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/stat/StatListResult.h"

namespace stat_list_result_test {

namespace {

// The list result is list 1 of file 254. The tests write it with the plain list calls and read it
// through the functions under test, so an error in a writer of the statistics code cannot hide one
// in the readers.
constexpr int kStatFile = 254;
constexpr int kListResult = 1;

using StatListResultTest = McsMemoryTest;

TEST_F(StatListResultTest, AnAbsentListResultHasNoElements)
{
    EXPECT_EQ(StatListResultLength(), 0);
    oneside_bcd out = Num("9");
    // A failed read must leave the caller's cell alone, so the 9 put in beforehand is still there.
    EXPECT_NE(GetStatListResultItem(1, &out), 0);
    EXPECT_EQ(Show(out), Show("9"));
}

TEST_F(StatListResultTest, ElementsGiveTheirRealPartsAndReadsPastTheEndFail)
{
    ASSERT_EQ(ListCreate(kStatFile, kListResult, 2), MCS_OK);
    complex_bcd first{}, second{};
    first.re = Num("1.5");
    second.re = Num("-2");
    second.im = Num("3");
    // The flag in the first byte of the real part marks the element as complex. The reader still
    // answers 0 and gives -2, dropping the imaginary 3.
    second.re.b[0] |= kValueComplexFlag;
    ASSERT_EQ(ListSetElement(kStatFile, kListResult, 1, &first), MCS_OK);
    ASSERT_EQ(ListSetElement(kStatFile, kListResult, 2, &second), MCS_OK);
    EXPECT_EQ(StatListResultLength(), 2);
    oneside_bcd out{};
    ASSERT_EQ(GetStatListResultItem(1, &out), 0);
    EXPECT_EQ(Show(out), Show("1.5"));
    ASSERT_EQ(GetStatListResultItem(2, &out), 0);
    EXPECT_EQ(Show(out), Show("-2"));
    // Elements count from 1. With two stored, both 3 and 0 get the same refusal, and out keeps the
    // -2 of the last good read.
    EXPECT_EQ(GetStatListResultItem(3, &out), kListIndexBeyond);
    EXPECT_EQ(GetStatListResultItem(0, &out), kListIndexBeyond);
    EXPECT_EQ(Show(out), Show("-2"));
}

} // namespace

}  // namespace stat_list_result_test
