// The dynamic-graph conditions item COND: missing, defaults, fractions stored
// as decimals, overwriting, and the items that cannot be read or made.
#include "../eval/SystemVariableTestSupport.h"

#include "calcsys/graph/apps/DynaCond.h"
#include "calcsys/numbers/FractionParts.h"

namespace {

using DynaConditions = McsMemoryTest;

std::uint32_t CondSize()
{
    std::uint32_t size = 0;
    EXPECT_EQ(McsSelectByName("@DYNA", "COND", &size), MCS_OK);
    return size;
}

TEST_F(DynaConditions, ReadingBeforeAnythingWasStoredAnswers4)
{
    DynaCond cond{};
    cond.letter = 9;
    EXPECT_EQ(DynaReadCond(&cond), 4);
    EXPECT_EQ(cond.letter, 9); // untouched
}

TEST_F(DynaConditions, DefaultsAreOneToFiveStepOneNormalSpeedLetterA)
{
    ASSERT_EQ(DynaDefaultCond(), 0);
    DynaCond cond{};
    ASSERT_EQ(DynaReadCond(&cond), 0);
    EXPECT_EQ(Show(cond.start), Show("1"));
    EXPECT_EQ(Show(cond.end), Show("5"));
    EXPECT_EQ(Show(cond.pitch), Show("1"));
    EXPECT_EQ(cond.speed, 3);
    EXPECT_EQ(cond.letter, 1);
    EXPECT_EQ(cond.frame, 0);
    EXPECT_EQ(cond.cycle, 0);
    EXPECT_EQ(CondSize(), 44u);
}

TEST_F(DynaConditions, FractionsAreStoredAsTheirDecimals)
{
    DynaCond cond{Num("1a3"), Num("-7a2"), Num("1a4"), 4, 26, 3, 2};
    ASSERT_EQ(DynaWriteCond(&cond), 0);
    oneside_bcd third = Num("1a3");
    FractionToDecimal(&third, &third);
    EXPECT_EQ(Show(cond.start), Show(third)); // converted in the caller's record too
    DynaCond read{};
    ASSERT_EQ(DynaReadCond(&read), 0);
    EXPECT_EQ(Show(read.start), Show(third));
    EXPECT_EQ(Show(read.end), Show("-3.5"));
    EXPECT_EQ(Show(read.pitch), Show("0.25"));
    EXPECT_EQ(read.speed, 4);
    EXPECT_EQ(read.letter, 26);
    EXPECT_EQ(read.frame, 3);
    EXPECT_EQ(read.cycle, 2);
}

TEST_F(DynaConditions, WritingOverwritesTheItemInPlace)
{
    ASSERT_EQ(DynaDefaultCond(), 0);
    DynaCond cond{Num("2"), Num("8"), Num("2"), 1, 3, 0, 0};
    ASSERT_EQ(DynaWriteCond(&cond), 0);
    EXPECT_EQ(CondSize(), 44u);
    DynaCond read{};
    ASSERT_EQ(DynaReadCond(&read), 0);
    EXPECT_EQ(Show(read.end), Show("8"));
    EXPECT_EQ(read.letter, 3);
}

TEST_F(DynaConditions, AnItemShorterThanTheRecordIsUnreadableUntilRewritten)
{
    ASSERT_EQ(McsCreateByName("@DYNA", "COND", 20, nullptr), MCS_OK);
    DynaCond cond{};
    EXPECT_EQ(DynaReadCond(&cond), 4);
    ASSERT_EQ(DynaDefaultCond(), 0);
    EXPECT_EQ(CondSize(), 44u);
    EXPECT_EQ(DynaReadCond(&cond), 0);
}

TEST_F(DynaConditions, ConditionsThatCannotBeMadeAnswer4)
{
    sysvar::FillMainMemory();
    EXPECT_EQ(DynaDefaultCond(), 4);
    DynaCond cond{};
    EXPECT_EQ(DynaReadCond(&cond), 4);
}

} // namespace
