// The dynamic-graph conditions item COND: missing, defaults, fractions stored
// as decimals, overwriting, and the items that cannot be read or made.
#include "../eval/SystemVariableTestSupport.h"

#include "calcsys/memory/DynaCond.h"
#include "calcsys/numbers/FractionParts.h"

namespace dyna_cond_test {

namespace {

using DynaConditions = McsMemoryTest;

// Every field of a record as text, for one comparison with the fields expected.
std::string Shown(const DynaCond& c)
{
    // Labels the integers so that a failed comparison shows which one differs.
    return Show(c.start) + " " + Show(c.end) + " " + Show(c.pitch) + " speed " + std::to_string(c.speed) +
           " letter " + std::to_string(c.letter) + " frame " + std::to_string(c.frame) + " cycle " +
           std::to_string(c.cycle);
}

// Size of the stored item, which must still be found under its name; a failed lookup is reported
// here and gives 0 unless the lookup wrote a size.
std::uint32_t CondSize()
{
    std::uint32_t size = 0;
    EXPECT_EQ(McsSelectByName("@DYNA", "COND", &size), MCS_OK);
    return size;
}

TEST_F(DynaConditions, ReadingBeforeAnythingWasStoredAnswers4)
{
    DynaCond cond{};
    // An arbitrary mark: a failed read must leave the caller's record as it was.
    cond.letter = 9;
    EXPECT_EQ(DynaReadCond(&cond), 4);
    EXPECT_EQ(cond.letter, 9); // untouched
}

TEST_F(DynaConditions, DefaultsAreOneToFiveStepOneNormalSpeedLetterA)
{
    ASSERT_EQ(DynaDefaultCond(), 0);
    DynaCond cond{};
    ASSERT_EQ(DynaReadCond(&cond), 0);
    EXPECT_EQ(Shown(cond), Shown(DynaCond{Num("1"), Num("5"), Num("1"), 3, 1, 0, 0}));
    EXPECT_EQ(CondSize(), 44u);
}

TEST_F(DynaConditions, FractionsAreStoredAsTheirDecimals)
{
    // The three fractions are 1/3, -7/2 and 1/4, so -3.5 and 0.25 come back exactly while 1/3 is
    // cut to the digits of a cell.
    DynaCond cond{Num("1a3"), Num("-7a2"), Num("1a4"), 4, 26, 3, 2};
    ASSERT_EQ(DynaWriteCond(&cond), 0);
    // The expected third goes through the same conversion, so its last digit is cut alike.
    oneside_bcd third = Num("1a3");
    FractionToDecimal(&third, &third);
    EXPECT_EQ(Show(cond.start), Show(third)); // converted in the caller's record too
    DynaCond read{};
    ASSERT_EQ(DynaReadCond(&read), 0);
    EXPECT_EQ(Shown(read), Shown(DynaCond{third, Num("-3.5"), Num("0.25"), 4, 26, 3, 2}));
}

TEST_F(DynaConditions, WritingOverwritesTheItemInPlace)
{
    ASSERT_EQ(DynaDefaultCond(), 0);
    // Differs from the defaults in its range, step, speed and letter, so old contents would show.
    // The size staying 44 shows that the record was replaced, not appended.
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
    // The item exists but has 20 bytes instead of 44. Reading must refuse it, and writing the
    // defaults must bring it to full size.
    ASSERT_EQ(McsCreateByName("@DYNA", "COND", 20, nullptr), MCS_OK);
    DynaCond cond{};
    EXPECT_EQ(DynaReadCond(&cond), 4);
    ASSERT_EQ(DynaDefaultCond(), 0);
    EXPECT_EQ(CondSize(), 44u);
    EXPECT_EQ(DynaReadCond(&cond), 0);
}

TEST_F(DynaConditions, ConditionsThatCannotBeMadeAnswer4)
{
    // With no room left the write answers 4, and the read after it shows that no partial item was
    // left behind.
    sysvar::FillMainMemory();
    EXPECT_EQ(DynaDefaultCond(), 4);
    DynaCond cond{};
    EXPECT_EQ(DynaReadCond(&cond), 4);
}

} // namespace

}  // namespace dyna_cond_test
