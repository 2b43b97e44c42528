// The simple-interest, conversion and cost/sell/margin screens through the
// rig: their titles, fields and keys, results into Ans and "fina_mem", and
// the errors that leave the item as it was.
#include "calcsys/apps/finance/FinanceFamilies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/SimpleFormulas.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/apps/finance/FinanceDays.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/DecimalCellValue.h"
#include "tests/support/NoiseDigitTexts.h"
#include "tests/support/ShellRig.h"

namespace small_family_screens_test {

namespace {

// Plays key scripts on the finance screens and checks what is left on the display, in Ans and in
// the stored finance item. Each call of Main enters the finance application afresh, while the
// item, Ans, Date Mode and the error record carry over from run to run. Tests therefore delete or
// Store the item and reset the error record before the run they judge. Image and Field read the
// item back afterwards, and Show brings stored and expected values into the same text form.
constexpr int kMaError = 3;

class SmallFamilyScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        SetCurrentFolder("@FINANCE");
        McsDeleteDirItems("@FINANCE");
    }
    // Date Mode is global and several tests set it, so it is reset here for whichever test runs
    // next.
    void TearDown() override { SetupResetItem(kSetupFinanceDateMode); }
    ShellRig::Run Main(const KeyScript& keys)
    {
        return rig.RunScreen(
            [] {
                SetCurrentFolder("@FINANCE");
                return FinancialMain(1, 0);
            },
            keys);
    }
    // The item with the given fields set.
    static void Store(const std::vector<std::pair<int, const char*>>& fields)
    {
        // A failed ASSERT here leaves Store only; the calling test runs on with the item as it is.
        ASSERT_EQ(InitFinanceMemory(), kFinanceMemoryReady);
        std::uint8_t image[kFinanceMemorySize];
        // The present contents are read first, so fields that are not listed keep their values
        // when the whole image is written back.
        ReadFinanceMemory(image);
        for (const auto& [field, text] : fields) {
            const oneside_bcd v = Num(text);
            std::memcpy(image + field * kFinanceValueSize, v.b, kFinanceValueSize);
        }
        ASSERT_TRUE(FinanceWriteSucceeded(WriteFinanceMemory(image)));
    }
    // Returns a copy of all the bytes, so comparing two snapshots catches a change in any field,
    // not just the expected one.
    static std::vector<std::uint8_t> Image()
    {
        std::vector<std::uint8_t> image(kFinanceMemorySize);
        ReadFinanceMemory(image.data());
        return image;
    }
    static std::string Field(int field)
    {
        const std::vector<std::uint8_t> image = Image();
        oneside_bcd v{};
        std::memcpy(v.b, image.data() + field * kFinanceValueSize, kFinanceValueSize);
        return Show(v);
    }
    // 0xC0 is the variable code under which these tests read and preset Ans. Only the real part is
    // shown.
    static std::string Ans()
    {
        complex_bcd v{};
        AlphaGet(0xC0, &v);
        return Show(v.re);
    }
    // Searching backwards from position 0 can match at the start of the line and nowhere else.
    static bool StartsWith(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }
    ShellRig rig;
};

// The line under the cursor is read back between these two marks, filled to 21 characters: "n  =0"
// gets 16 spaces. Longer text would be cut to 21.
std::string Reversed(std::string text)
{
    text.resize(21, ' ');
    return "\xC2\xAB" + text + "\xC2\xBB";
}

TEST_F(SmallFamilyScreensTest, InputScreensShowTheirFieldsAndKeys)
{
    struct Case {
        const char* keys;
        const char* title;
        std::vector<std::string> lines; // lines 2-4
        std::vector<std::string> bar;
    };
    // The cursor starts on the first field, so that line is the reversed one. Conversion has two
    // fields, which leaves its third line empty.
    const Case cases[] = {
        {"F1", "Simple Interest:365", {Reversed("n  =0"), "I% =0", "PV =0"}, {"SI", "SFV", "", "", "", ""}},
        {"F5", "Conversion", {Reversed("n  =0"), "I% =0", ""}, {"EFF", "APR", "", "", "", ""}},
        {"F6 F1", "Cost/Sel/Margin", {Reversed("Cst=0"), "Sel=0", "Mrg=0"}, {"COST", "SEL", "MRG", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Main(KeyScript().Keys(c.keys));
        EXPECT_EQ(ReadTextLine(1), c.title);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(ReadTextLine(2 + k), c.lines[static_cast<std::size_t>(k)]);
        EXPECT_EQ(ReadTextLine(5), "");
        EXPECT_EQ(ReadMenuBar(), c.bar);
    }
    SetupSetByte(kSetupFinanceDateMode, 1);
    Main(KeyScript().Press("F1"));
    EXPECT_EQ(ReadTextLine(1), "Simple Interest:360");
    // the cursor stops on the last field line
    Main(KeyScript().Keys("F5 DOWN DOWN DOWN"));
    // The first DOWN moves from n to I%, and the other two must neither leave the last field nor
    // wrap to the first.
    EXPECT_EQ(ReadTextLine(3), Reversed("I% =0"));
}

// Typed entries land in the fields, the computation's result is shown, goes
// to Ans, and (for conversion and cost/sell/margin) into its field.
TEST_F(SmallFamilyScreensTest, ResultsAndWhereTheyAreKept)
{
    struct Case {
        const char* keys;
        int dateMode;
        const char* title;
        const char* line;
        const char* ans;
        int field; // the field that takes the result, or -1
    };
    // The expected numbers follow from the entries: 1000 x 0.07 x 90/365 = 17.26027397, (1.01^12 -
    // 1) x 100 = 12.68250301, 100 x (1 - 0.4) = 60, 60 / (1 - 0.4) = 100 and (1 - 60/100) x 100 =
    // 40. DOWN steps over the field to be solved, and EXE moves on to the next one. {87} stands
    // for the negative sign on the line read back.
    const Case cases[] = {
        {"F1 9 0 EXE 7 EXE 1 0 0 0 EXE F1", 0, "Simple Interest:365", "SI ={87}17.26027397", "-17.2602739726027", -1},
        {"F1 9 0 EXE 7 EXE 1 0 0 0 EXE F2", 0, "Simple Interest:365", "SFV={87}1017.260274", "-1017.26027397260", -1},
        {"F1 9 0 EXE 7 EXE 1 0 0 0 EXE F1", 1, "Simple Interest:360", "SI ={87}17.5", "-17.5", -1},
        {"F5 1 2 EXE 1 2 EXE F1", 0, "Conversion", "EFF=12.68250301", "12.6825030131969", kFinanceInterest},
        {"F6 F1 DOWN 1 0 0 EXE 4 0 EXE F1", 0, "Cost/Sel/Margin", "Cst=60", "60", kFinanceCostField},
        {"F6 F1 6 0 EXE DOWN 4 0 EXE F2", 0, "Cost/Sel/Margin", "Sel=100", "100", kFinanceSellField},
        {"F6 F1 6 0 EXE 1 0 0 EXE F3", 0, "Cost/Sel/Margin", "Mrg=40", "40", kFinanceMarginField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Without this the entries and results of the previous case would still be in the fields.
        McsDeleteDirItems("@FINANCE");
        SetupSetByte(kSetupFinanceDateMode, static_cast<std::uint8_t>(c.dateMode));
        Main(KeyScript().Keys(c.keys));
        EXPECT_EQ(ErrorBoxLastError(), 0);
        EXPECT_EQ(ReadTextLine(1), c.title);
        EXPECT_TRUE(StartsWith(ReadTextLine(2), c.line)) << ReadTextLine(2);
        EXPECT_EQ(ReadMenuBar()[0], "REPT");
        // Only the simple-interest results, the cases without a field of their own, offer the
        // graph key.
        EXPECT_EQ(ReadMenuBar()[5], c.field < 0 ? "GRPH" : "");
        EXPECT_EQ(Ans(), Show(c.ans));
        if (c.field >= 0) {
            EXPECT_EQ(Field(c.field), Show(c.ans));
        }
    }
}

// Cost and Sell typed with the digits the run line takes for rounding noise,
// near both ends of the numbers and below 0: the margin is that of the digits
// typed, (1 - Cost/Sell) x 100 from exact fractions, to 10 digits.
TEST_F(SmallFamilyScreensTest, TheMarginFollowsTheDigitsTyped)
{
    // First case: 1 - 1.00000000000001 is -1E-14, times 100 gives -1E-12. Rounding the typed cost
    // to 1E12 would make the margin 0.
    const struct {
        const char *cost, *sell, *margin;
    } cases[] = {
        {"1000000000000.01", "1E12", "-1E-12"},
        {"9.99999999999991E99", "9.99999999999999E99", "8.000000000000008E-13"},
        {"1.00000000000009E-85", "1E-85", "-9E-12"},
        {"-0.999999999999991", "-1", "9E-13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        McsDeleteDirItems("@FINANCE");
        ErrorBoxResetRecord();
        Main(KeyScript().Keys("F6 F1 " + noise_digit_texts::KeysOf(c.cost) + " EXE " + noise_digit_texts::KeysOf(c.sell) +
                              " EXE F3"));
        EXPECT_EQ(ErrorBoxCount(), 0);
        complex_bcd v{};
        AlphaGet(0xC0, &v);
        const long double want = std::strtold(c.margin, nullptr);
        // 5e-11 of the value is half a unit in its tenth digit when that value starts with 1, the
        // strictest case. Absolute values are needed because two of the margins are negative.
        EXPECT_LE(std::fabs(DecimalCellValue(v.re) - want), 5e-11L * std::fabs(want)) << Show(v.re);
    }
}

// The second conversion at once gives back the rate entered before the first.
TEST_F(SmallFamilyScreensTest, ConversionsUndoEachOther)
{
    Store({{kFinanceN, "12"}, {kFinanceInterest, "12"}});
    // F5 opens Conversion, F1 computes EFF and stores it in I%, the second F1 is REPT, and F2 then
    // computes APR from that stored 12.68250301.
    Main(KeyScript().Keys("F5 F1 F1 F2"));
    EXPECT_TRUE(StartsWith(ReadTextLine(2), "APR=12")) << ReadTextLine(2);
    const std::string shown = ReadTextLine(2);
    EXPECT_TRUE(shown == "APR=12" || StartsWith(shown, "APR=11.9999999")) << shown;
    Main(KeyScript().Keys("F5 F1 F1 F2 EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Conversion");
    // After EXIT the field shows the stored APR. Both 12 and 11.9999999 begin with 1, so the check
    // stops there.
    EXPECT_TRUE(StartsWith(ReadTextLine(3), "I% =1")) << ReadTextLine(3);
}

// Every failing computation shows Ma ERROR, leaves "fina_mem" and Ans as they
// were, and returns to the input screen.
TEST_F(SmallFamilyScreensTest, ErrorsKeepTheItem)
{
    struct Case {
        const char* keys;
        std::vector<std::pair<int, const char*>> fields;
    };
    // Each entry reaches a zero divisor, a zero base or an overflow. With n = 2 and I% = -200, 1 +
    // I%/(100n) is 0; a margin of 100 makes 1 - Mrg/100 zero; 9E99 x (1 + 9) exceeds the number
    // range.
    const Case cases[] = {
        {"F5 F1", {{kFinanceN, "0"}, {kFinanceInterest, "12"}}},
        {"F5 F2", {{kFinanceN, "0"}, {kFinanceInterest, "12"}}},
        {"F5 F1", {{kFinanceN, "2"}, {kFinanceInterest, "-200"}}},
        {"F5 F2", {{kFinanceN, "12"}, {kFinanceInterest, "-100"}}},
        {"F6 F1 F3", {{kFinanceCostField, "60"}, {kFinanceSellField, "0"}}},
        {"F6 F1 F2", {{kFinanceCostField, "60"}, {kFinanceMarginField, "100"}}},
        {"F6 F1 F1", {{kFinanceSellField, "9E99"}, {kFinanceMarginField, "-900"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        McsDeleteDirItems("@FINANCE");
        Store(c.fields);
        complex_bcd ans{};
        ans.re = Num("7");
        // Ans gets a known 7, so a failed computation that still stored something would show.
        AlphaSet(0xC0, &ans);
        const std::vector<std::uint8_t> before = Image();
        // Reset after Store, so the error checked below comes from the key script.
        ErrorBoxResetRecord();
        // The added EXIT closes the error box, leaving the screen behind it to be read.
        Main(KeyScript().Keys(c.keys).Press("EXIT"));
        EXPECT_EQ(ErrorBoxLastError(), kMaError);
        EXPECT_EQ(Image(), before);
        EXPECT_EQ(Ans(), Show("7"));
        EXPECT_NE(ReadMenuBar()[0], "REPT");
    }
}

// REPT returns to the input screen, QUIT of a result to the menu page; EXIT
// of the simple-interest graph to the input screen.
TEST_F(SmallFamilyScreensTest, ResultScreenKeys)
{
    Store({{kFinanceN, "90"}, {kFinanceInterest, "7"}, {kFinancePresentValue, "1000"}});
    // F1 opens the screen, DOWN goes to I%, F1 computes SI and the last F1 is REPT. I% is still
    // the reversed line, so the cursor position survives the result screen.
    Main(KeyScript().Keys("F1 DOWN F1 F1"));
    EXPECT_EQ(ReadTextLine(1), "Simple Interest:365");
    EXPECT_EQ(ReadTextLine(3), Reversed("I% =7"));
    Main(KeyScript().Keys("F1 F2 SHIFT EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Financial(1/2)");
    // The first EXIT leaves the result for the input screen, the second leaves that for the menu
    // page.
    Main(KeyScript().Keys("F1 F2 EXIT EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Financial(1/2)");
    Main(KeyScript().Keys("F1 F1 F6 EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 0);
    EXPECT_EQ(ReadTextLine(1), "Simple Interest:365");
}

} // namespace
} // namespace small_family_screens_test
