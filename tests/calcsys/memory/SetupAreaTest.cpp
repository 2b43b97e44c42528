// The setup area and the letter variables.
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/TokenString.h"

#include <gtest/gtest.h>

#include <cstring>

namespace setup_area_test {

namespace {

// SetupArea and AlphaMemory are globals shared by the tests, so teardown puts the setup defaults
// back and zeroes the letters; without it a byte or letter written by one test would leak into the
// next.
class SetupAreaTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetupInitAll();
        std::memset(AlphaMemory, 0, sizeof AlphaMemory);
    }
};

TEST_F(SetupAreaTest, DefaultsHaveEighteenNonZeroBytes)
{
    // The 0x33 fill exposes a byte that SetupInitAll leaves unwritten, including those whose
    // default is zero.
    std::memset(SetupArea, 0x33, sizeof SetupArea);
    SetupInitAll();
    // Pairs of index and default. Indexes not listed stay zero in expected, so the loop below
    // checks the zero defaults too.
    const int nonZero[][2] = {{19, 1}, {21, 2}, {26, 1}, {28, 1}, {30, 1}, {34, 3}, {35, 1}, {36, 1}, {37, 1},
                              {38, 1}, {39, 1}, {46, 1}, {48, 1}, {49, 1}, {82, 1}, {83, 1}, {84, 1}, {90, 1}};
    int expected[kSetupSize] = {};
    for (const auto& d : nonZero)
        expected[d[0]] = d[1];
    int count = 0;
    for (int i = 0; i < kSetupSize; ++i) {
        EXPECT_EQ(SetupGetByte(i), expected[i]) << i;
        EXPECT_EQ(SetupDefault(i), expected[i]) << i;
        count += SetupArea[i] != 0 ? 1 : 0;
    }
    EXPECT_EQ(count, 18);
    EXPECT_EQ(SetupDefault(100), 0);
    EXPECT_EQ(SetupDefault(-1), 0);
}

TEST_F(SetupAreaTest, ResetItemKeepsToTheArea)
{
    // Index 99 defaults to 0 and index 34 to 3, so the two resets show that the default is written
    // back, not simply zero.
    SetupSet(99, 7);
    SetupSet(34, 0);
    SetupResetItem(99);
    SetupResetItem(34);
    EXPECT_EQ(SetupGet(99), 0);
    EXPECT_EQ(SetupGet(34), 3);
    std::uint8_t before[kSetupSize];
    std::memcpy(before, SetupArea, kSetupSize);
    SetupResetItem(100);
    SetupResetItem(-1);
    EXPECT_EQ(std::memcmp(before, SetupArea, kSetupSize), 0);
}

TEST_F(SetupAreaTest, AccessorsReadSignedAndRawAndStayInside)
{
    // As a signed byte 0xF0 is 240 - 256 = -16; the byte accessor gives the same storage unsigned.
    SetupSet(60, 0xF0);
    EXPECT_EQ(SetupGet(60), -16);
    EXPECT_EQ(SetupGetByte(60), 0xF0);
    EXPECT_EQ(SetupByteAddress(60), &SetupArea[60]);
    SetupSetByte(61, 5);
    EXPECT_EQ(SetupArea[61], 5);
    // Outside the area nothing is read or written.
    SetupSet(100, 1);
    SetupSet(-128, 1);
    EXPECT_EQ(SetupGet(100), 0);
    EXPECT_EQ(SetupByteAddress(127), nullptr);
    EXPECT_EQ(SetupAngleUnit(), 1);
}

TEST_F(SetupAreaTest, GraphVariableFollowsFuncType)
{
    // Indexed by function type: types 0 and 3 both give 'X'.
    const unsigned expected[] = {'X', 0xCE, 'T', 'X'};
    for (int type = 0; type < 4; ++type) {
        SetupSet(SETUP_FUNC_TYPE, type);
        EXPECT_EQ(SetupGraphVariable(), expected[type]) << type;
    }
}

TEST_F(SetupAreaTest, ListNamesFollowTheCurrentListFile)
{
    char name[12] = {};
    SetupSet(SETUP_LIST_FILE, 3);
    EXPECT_STREQ(ListItemName(0, 5, name), "3LIST5");
}

// The non-zero byte in the imaginary half lets a comparison of the whole value catch a copy that
// moves the real half alone.
complex_bcd Value(std::uint8_t b0, std::uint8_t b1)
{
    complex_bcd v{};
    v.re.b[0] = b0;
    v.re.b[1] = b1;
    v.im.b[3] = 0x42;
    return v;
}

TEST_F(SetupAreaTest, LettersGoThroughTheItemInterface)
{
    const complex_bcd five = Value(0x10, 0x50);
    AlphaSet('B', &five);
    complex_bcd got{};
    EXPECT_EQ(AlphaGet('B', &got), &got);
    EXPECT_EQ(std::memcmp(&got, &five, sizeof got), 0);
    EXPECT_EQ(std::memcmp(&AlphaMemory[1], &five, sizeof five), 0);

    // An error value is not stored; nor is an unknown letter.
    const complex_bcd error = Value(0xF0, 0x03);
    AlphaSet('B', &error);
    EXPECT_EQ(std::memcmp(&AlphaMemory[1], &five, sizeof five), 0);
    AlphaSet('a', &five);
    // The 0x77 bytes are a sentinel: an unknown letter must leave the caller's buffer as it was.
    complex_bcd untouched = Value(0x77, 0x77);
    AlphaGet('a', &untouched);
    EXPECT_EQ(untouched.re.b[0], 0x77);
}

TEST_F(SetupAreaTest, ClearAllKeepsAns)
{
    const complex_bcd v = Value(0x10, 0x20);
    for (unsigned letter : {unsigned('A'), unsigned('Z'), 0xCEu, 0xCDu, 0xC0u})
        AlphaSet(letter, &v);
    AlphaClearAll();
    const complex_bcd zero{};
    // Slots 0 to 27 must be zero while slot 28 still holds v, so one of the codes stored above has
    // to map to slot 28.
    for (int k = 0; k < 28; ++k)
        EXPECT_EQ(std::memcmp(&AlphaMemory[k], &zero, sizeof zero), 0) << k;
    EXPECT_EQ(std::memcmp(&AlphaMemory[28], &v, sizeof v), 0);
}

} // namespace

}  // namespace setup_area_test
