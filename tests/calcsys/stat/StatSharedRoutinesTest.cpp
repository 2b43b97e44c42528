// The shared value and text routines of the statistics screens: the
// three-way comparison, a text ending in column 21 read back from the screen,
// and the formula characters over every one-byte code.
#include "../numbers/RealCells.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/stat/StatSharedRoutines.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace stat_shared_routines_test {

namespace {

TEST(StatSharedRoutines, CompareRealValuesOrdersFractionsAndDecimals)
{
    const struct {
        const char *a, *b;
        int want;
    } cases[] = {{"1a2", "0.5", 0},  {"0.5", "1a2", 0},   {"1a3", "0.3", 1}, {"0.3", "1a3", -1},
                 {"-2", "1", -1},    {"1E99", "-1E99", 1}, {"0", "0", 0},     {"2a1a2", "2.4", 1}};
    for (const auto& c : cases) {
        const oneside_bcd a = Num(c.a), b = Num(c.b);
        EXPECT_EQ(CompareRealValues(&a, &b), c.want) << c.a << " " << c.b;
    }
    const oneside_bcd error = ErrorCell(3), one = Num("1");
    EXPECT_EQ(CompareRealValues(&error, &one), 1);
    EXPECT_EQ(CompareRealValues(&one, &error), 1);
    EXPECT_EQ(CompareRealValues(&error, &error), 1);
}

class RightAligned : public ::testing::Test {
protected:
    ShellRig rig;
};

TEST_F(RightAligned, TheTextEndsInColumn21AfterBlanks)
{
    LocateText(1, 2);
    PrintText("ABCDEF");
    LocateText(1, 2);
    PrintText("Q");
    PrintRightAligned("XYZ");
    EXPECT_EQ(ReadTextLine(2), "Q                 XYZ");

    // A cursor beyond the text's start: the text still ends in column 21.
    LocateText(20, 4);
    PrintRightAligned("LONG");
    EXPECT_EQ(ReadTextLine(4), "                 LONG");

    LocateText(1, 6);
    PrintRightAligned("0123456789ABCDEFGHIJK");
    EXPECT_EQ(ReadTextLine(6), "0123456789ABCDEFGHIJK");
}

TEST(StatSharedRoutines, FormulaCharactersAreDigitsLettersAndTheListedSymbols)
{
    const std::set<unsigned> symbols = {15,  40,  41,  46,  129, 130, 131, 133, 134, 135, 137, 139, 145, 146,
                                        147, 149, 150, 153, 155, 165, 168, 169, 181, 184, 185, 205, 206, 208};
    for (unsigned code = 0; code < 256; ++code) {
        const bool want = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || symbols.count(code) != 0;
        EXPECT_EQ(IsFormulaChar(code), want ? 1 : 0) << code;
    }
    EXPECT_EQ(IsFormulaChar(0x7F50), 1);
    for (unsigned code : {0x7F51u, 0x7F00u, 0xE550u, 0x1F50u, 0x150u}) EXPECT_EQ(IsFormulaChar(code), 0) << code;
}

} // namespace

} // namespace stat_shared_routines_test
