// The cash-flow screens through the rig: the two lines, results with IRR
// replacing I%, the list popup and the list number as an image may hold it.
#include "calcsys/apps/finance/FinanceFamilies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/CashFlow.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/ShellRig.h"

namespace cash_flow_screens_test {

namespace {

// Cash-flow screens are driven here by key scripts, and what each run leaves behind is checked:
// text lines, menu bar, last error and the bytes of the finance item. Flows fills list 1 and Store
// puts the rate and list number into the item; both must run before Main, which starts the finance
// application at its menu page and plays the keys. Rate and ListWord then read the item back. The
// item and the lists outlive a run, so the fixture clears them around each test.
constexpr int kArgumentError = 8;
constexpr int kDimensionError = 9;
constexpr int kMaError = 3;

class CashFlowScreensTest : public ::testing::Test {
protected:
    // Deleting the item makes the application create it anew, which is why tests that store
    // nothing can expect I% =0 and List 1.
    void SetUp() override
    {
        ErrorBoxResetRecord();
        SetCurrentFolder("@FINANCE");
        McsDeleteDirItems("@FINANCE");
    }
    void TearDown() override { ListDelete(0, 1); }
    ShellRig::Run Main(const KeyScript& keys)
    {
        return rig.RunScreen(
            [] {
                SetCurrentFolder("@FINANCE");
                return FinancialMain(1, 0);
            },
            keys);
    }
    // Replaces list 1. Elements count from 1, so flows[0] goes to element 1. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    static void Flows(const std::vector<const char*>& flows)
    {
        ListDelete(0, 1);
        ASSERT_EQ(ListCreate(0, 1, static_cast<int>(flows.size())), 0);
        for (std::size_t k = 0; k < flows.size(); ++k) {
            complex_bcd v{};
            v.re = Num(flows[k]);
            ASSERT_EQ(ListSetElement(0, 1, static_cast<int>(k + 1), &v), 0);
        }
    }
    // Reads the whole image, patches two fields and writes it back, so the other fields keep their
    // values. The list number is a word with its low byte first: 300 (0x12C) is stored as 2C 01.
    static void Store(const char* rate, int listWord)
    {
        ASSERT_EQ(InitFinanceMemory(), kFinanceMemoryReady);
        std::uint8_t image[kFinanceMemorySize];
        ReadFinanceMemory(image);
        const oneside_bcd v = Num(rate);
        std::memcpy(image + kFinanceInterest * kFinanceValueSize, v.b, kFinanceValueSize);
        image[kFinanceCashFlowList] = static_cast<std::uint8_t>(listWord & 0xFF);
        image[kFinanceCashFlowList + 1] = static_cast<std::uint8_t>(listWord >> 8);
        ASSERT_TRUE(FinanceWriteSucceeded(WriteFinanceMemory(image)));
    }
    static int ListWord()
    {
        std::uint8_t image[kFinanceMemorySize];
        ReadFinanceMemory(image);
        return image[kFinanceCashFlowList] | image[kFinanceCashFlowList + 1] << 8;
    }
    static std::string Rate()
    {
        std::uint8_t image[kFinanceMemorySize];
        ReadFinanceMemory(image);
        oneside_bcd v{};
        std::memcpy(v.b, image + kFinanceInterest * kFinanceValueSize, kFinanceValueSize);
        return Show(v);
    }
    static bool StartsWith(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }
    ShellRig rig;
};

// The rig marks a reversed line with « and » (given as UTF-8 bytes) around the text padded to 21
// columns.
std::string Reversed(std::string text)
{
    text.resize(21, ' ');
    return "\xC2\xAB" + text + "\xC2\xBB";
}

TEST_F(CashFlowScreensTest, InputScreen)
{
    Main(KeyScript().Press("F3"));
    EXPECT_EQ(ReadTextLine(1), "Cash Flow");
    EXPECT_EQ(ReadTextLine(2), Reversed("I% =0"));
    EXPECT_EQ(ReadTextLine(3), "Csh=List 1");
    EXPECT_EQ(ReadTextLine(4), "");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"NPV", "IRR", "PBP", "NFV", ">LST", "LIST"}));
    // entries only on line 2
    Main(KeyScript().Keys("F3 DOWN 5 DOWN UP 7 EXE"));
    EXPECT_EQ(Rate(), Show("7"));
}

TEST_F(CashFlowScreensTest, Results)
{
    Flows({"-1000", "500", "500", "500"});
    struct Case {
        const char* keys;
        const char* rate;
        const char* line;
    };
    // NFV at 10% is -1000*1.331 + 500*1.21 + 500*1.1 + 500 = 324, and NPV is 324/1.331. At 0% two
    // flows repay the 1000 exactly, hence PBP=2. The IRR case must stay last, because the check
    // after the loop reads the rate it stored.
    const Case cases[] = {
        {"F3 F1", "10", "NPV=243.4259955"},
        {"F3 F4", "10", "NFV=324"},
        {"F3 F3", "10", "PBP=2.352"},
        {"F3 F3", "0", "PBP=2"},
        {"F3 F2", "10", "IRR=23.37519285"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " " + c.rate);
        Store(c.rate, 1);
        Main(KeyScript().Keys(c.keys));
        EXPECT_EQ(ErrorBoxLastError(), 0);
        EXPECT_EQ(ReadTextLine(1), "Cash Flow");
        EXPECT_TRUE(StartsWith(ReadTextLine(2), c.line)) << ReadTextLine(2);
        // The input screen has LIST in this place, so GRPH shows that a result screen is up.
        EXPECT_EQ(ReadMenuBar()[5], "GRPH");
    }
    EXPECT_TRUE(StartsWith(Rate(), Show("23.3751928528260").substr(0, 8)));
}

TEST_F(CashFlowScreensTest, Errors)
{
    struct Case {
        std::vector<const char*> flows;
        int listWord;
        const char* keys;
        int error;
    };
    // Flows without a change of sign have no IRR, and flows that are all negative never pay back.
    // The word 0x101 has the low byte of the existing list 1, so this case fails if only that byte
    // is read.
    const Case cases[] = {
        {{"0", "100", "200"}, 1, "F3 F2 EXIT", kMaError},
        {{"-100", "-5"}, 1, "F3 F3 EXIT", kMaError},
        {{"-100", "60"}, 2, "F3 F1 EXIT", kDimensionError},
        {{"-100", "60"}, 27, "F3 F1 EXIT", kDimensionError},
        {{"-100", "60"}, 0x101, "F3 F4 EXIT", kDimensionError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        McsDeleteDirItems("@FINANCE");
        Flows(c.flows);
        Store("10", c.listWord);
        ErrorBoxResetRecord();
        Main(KeyScript().Keys(c.keys));
        EXPECT_EQ(ErrorBoxLastError(), c.error);
        EXPECT_EQ(ReadTextLine(1), "Cash Flow");
    }
    // line 3 shows the number as stored
    EXPECT_EQ(ReadTextLine(3), "Csh=List 257");
}

TEST_F(CashFlowScreensTest, ChoosingTheList)
{
    // 300 differs from the default 1 and uses both bytes, so an unwanted write to either one
    // shows.
    Store("10", 300);
    Main(KeyScript().Keys("F3 F6"));
    EXPECT_EQ(ListWord(), 300); // only on line 3
    Main(KeyScript().Keys("F3 DOWN F6 2 7 EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kArgumentError);
    EXPECT_EQ(ListWord(), 300);
    Main(KeyScript().Keys("F3 DOWN F6 1 2 EXE"));
    // Both bytes must be replaced: with the high byte of 300 left behind, the word would be 0x10C,
    // or 268.
    EXPECT_EQ(ListWord(), 12);
    EXPECT_EQ(ReadTextLine(3), Reversed("Csh=List 12"));
    // EXIT in the popup changes nothing
    Main(KeyScript().Keys("F3 DOWN F6 EXIT"));
    EXPECT_EQ(ListWord(), 12);
}

// F5 opens the list editor over the screen; leaving it redraws the screen.
TEST_F(CashFlowScreensTest, F5OpensTheListEditor)
{
    // The first run ends inside the editor; the second adds EXIT to see the screen come back.
    Main(KeyScript().Keys("F3 F5"));
    EXPECT_NE(ReadTextLine(1), "Cash Flow");
    EXPECT_NE(ReadMenuBar()[0], "NPV");
    Main(KeyScript().Keys("F3 F5 EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Cash Flow");
    EXPECT_EQ(ReadTextLine(3), "Csh=List 1");
    EXPECT_EQ(ReadMenuBar()[0], "NPV");
}

} // namespace
} // namespace cash_flow_screens_test
