// The amortization screens through the rig: the scrolling field list with
// its marks, the results and their labels, errors, Break, and the switches
// to compound interest and back.
#include "calcsys/apps/finance/FinanceFamilies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/Amortization.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/apps/finance/FinanceDays.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/ShellRig.h"

namespace amortization_screens_test {

namespace {

constexpr int kBreakError = 1;
constexpr int kArgumentError = 8;

class AmortizationScreensTest : public ::testing::Test {
protected:
    // The emptied folder makes each test start from default fields, which the first test relies
    // on: payments and amounts at 0, P/Y and C/Y at 12.
    void SetUp() override
    {
        ErrorBoxResetRecord();
        SetCurrentFolder("@FINANCE");
        McsDeleteDirItems("@FINANCE");
    }
    // The Payment setting is kept in the setup area, where emptying the folder does not reach it,
    // so it is put back here.
    void TearDown() override { SetupResetItem(kSetupFinancePayment); }
    // Enters at the finance menu, so each script starts with F4, the key that opens amortization.
    ShellRig::Run Main(const KeyScript& keys)
    {
        return rig.RunScreen(
            [] {
                SetCurrentFolder("@FINANCE");
                return FinancialMain(1, 0);
            },
            keys);
    }
    // PM1, PM2, n, I%, PV, PMT, FV, P/Y, C/Y.
    static void Loan(const std::vector<const char*>& values)
    {
        // The finance item has to be ready before its image is read, changed and written back.
        // Fields not covered by values keep what they had.
        ASSERT_EQ(InitFinanceMemory(), kFinanceMemoryReady);
        std::uint8_t image[kFinanceMemorySize];
        ReadFinanceMemory(image);
        // Maps the order of the argument list to places in the image: the two payment numbers have
        // places of their own, then n to C/Y fill 0 to 6. The fourth value, I%, goes to place 1.
        // The table allows nine values at most.
        const int fields[] = {kFinanceFirstPaymentField, kFinanceSecondPaymentField, 0, 1, 2, 3, 4, 5, 6};
        for (std::size_t k = 0; k < values.size(); ++k) {
            const oneside_bcd v = Num(values[k]);
            std::memcpy(image + fields[k] * kFinanceValueSize, v.b, kFinanceValueSize);
        }
        ASSERT_TRUE(FinanceWriteSucceeded(WriteFinanceMemory(image)));
    }
    static std::string Ans()
    {
        complex_bcd v{};
        AlphaGet(0xC0, &v);
        return Show(v.re);
    }
    ShellRig rig;
};

// Pads to 20 columns, so that the scroll mark falls in the 21st; a longer text would be cut.
std::string Marked(std::string text, const std::string& mark)
{
    text.resize(20, ' ');
    return text + mark;
}
std::string Reversed(std::string text)
{
    text.resize(21, ' ');
    return "\xC2\xAB" + text + "\xC2\xBB";
}
std::string ReversedMarked(std::string text, const std::string& mark)
{
    text.resize(20, ' ');
    return "\xC2\xAB" + text + mark + "\xC2\xBB";
}

TEST_F(AmortizationScreensTest, TheFieldListScrollsWithItsMarks)
{
    Main(KeyScript().Press("F4"));
    EXPECT_EQ(ReadTextLine(1), "Amortization:End");
    EXPECT_EQ(ReadTextLine(2), Reversed("PM1=0"));
    EXPECT_EQ(ReadTextLine(7), Marked("PMT=0", "{E693}"));
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"BAL", "INT", "PRN", "{E551}IN", "{E551}PR", "CMPD"}));
    struct Case {
        const char* keys;
        std::string line2, line7;
    };
    const Case cases[] = {
        {"F4 DOWN DOWN DOWN DOWN DOWN DOWN", Marked("PM2=0", "{E692}"), ReversedMarked("FV =0", "{E693}")},
        {"F4 DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN", Marked("I% =0", "{E692}"), Reversed("C/Y=12")},
        {"F4 DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN", Marked("I% =0", "{E692}"), Reversed("C/Y=12")},
        {"F4 DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN UP UP UP UP UP UP", ReversedMarked("n  =0", "{E692}"),
         Marked("P/Y=12", "{E693}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Main(KeyScript().Keys(c.keys));
        EXPECT_EQ(ReadTextLine(2), c.line2);
        EXPECT_EQ(ReadTextLine(7), c.line7);
    }
    // an entry on line 7 scrolls the list; P/Y sets C/Y too
    Main(KeyScript().Keys("F4 DOWN DOWN DOWN DOWN DOWN 7 EXE 4 EXE"));
    // 7 goes to PMT and 4 to FV; each EXE moves on one field, so the highlight is on P/Y and the
    // list has scrolled by two.
    EXPECT_EQ(ReadTextLine(7), ReversedMarked("P/Y=12", "{E693}"));
    EXPECT_EQ(ReadTextLine(6), "FV =4");
    Main(KeyScript().Keys("F4 DOWN DOWN DOWN DOWN DOWN DOWN DOWN 4 EXE"));
    EXPECT_EQ(ReadTextLine(7), Reversed("C/Y=4"));
}

TEST_F(AmortizationScreensTest, ResultsAndTheirLabels)
{
    struct Case {
        int payment; // SET UP Payment: 0 Bgn, 1 End
        const char* pm2;
        const char* keys;
        const char* title;
        const char* line;
        const char* ans;
    };
    const Case cases[] = {
        {1, "1", "F4 F2", "Amortization:End", "INT={87}10", "-10"},
        {1, "1", "F4 F3", "Amortization:End", "PRN={87}90", "-90"},
        {1, "1", "F4 F1", "Amortization:End", "BAL=910", "910"},
        {0, "1", "F4 F2", "Amortization:Bgn", "INT=0", "0"},
        {0, "1", "F4 F3", "Amortization:Bgn", "PRN={87}100", "-100"},
        {0, "1", "F4 F1", "Amortization:Bgn", "BAL=900", "900"},
        {1, "2", "F4 F4", "Amortization:End", "{E551}IN={87}19.1", "-19.1"},
        {1, "2", "F4 F5", "Amortization:End", "{E551}PR={87}180.9", "-180.9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        SetupSetByte(kSetupFinancePayment, static_cast<std::uint8_t>(c.payment));
        McsDeleteDirItems("@FINANCE");
        // Owing 1000 at 1% a year, the first payment of 100 at the end of the year holds 10 of
        // interest and 90 of principal, leaving 910. The second holds 9.1 and 90.9, hence the sums
        // 19.1 and 180.9. In Bgn mode the first payment comes before any interest and leaves 900.
        Loan({"1", c.pm2, "12", "1", "1000", "-100", "0", "1", "1"});
        Main(KeyScript().Keys(c.keys));
        EXPECT_EQ(ErrorBoxLastError(), 0);
        EXPECT_EQ(ReadTextLine(1), c.title);
        EXPECT_EQ(ReadTextLine(2), c.line);
        EXPECT_EQ(Ans(), Show(c.ans));
        EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"REPT", "", "", "CMPD", "", "GRPH"}));
    }
}

TEST_F(AmortizationScreensTest, PaymentNumbersOutsideTheRange)
{
    struct Case {
        const char *pm1, *pm2, *keys;
    };
    // Payment numbers must be whole and from 1 to 9999, and the sums also need PM1 below PM2: the
    // pair 2 and 2 is refused as well as 3 and 2.
    const Case cases[] = {
        {"0", "1", "F4 F2 EXIT"}, {"10000", "1", "F4 F2 EXIT"}, {"2.5", "3", "F4 F2 EXIT"},
        {"1", "0", "F4 F3 EXIT"}, {"2", "2", "F4 F4 EXIT"},     {"3", "2", "F4 F5 EXIT"},
        {"1", "2.5", "F4 F1 EXIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pm1) + " " + c.pm2 + " " + c.keys);
        McsDeleteDirItems("@FINANCE");
        Loan({c.pm1, c.pm2, "12", "1", "1000", "-100", "0", "1", "1"});
        // Reset for each case, or the code left by the case before would satisfy the check.
        ErrorBoxResetRecord();
        Main(KeyScript().Keys(c.keys));
        EXPECT_EQ(ErrorBoxLastError(), kArgumentError);
        EXPECT_EQ(ReadTextLine(1), "Amortization:End");
    }
}

TEST_F(AmortizationScreensTest, ACDuringALongWalk)
{
    Loan({"1", "9999", "9999", "1", "1000000", "-1", "0", "1", "1"});
    // AC is pressed while the sum over 9999 payments is running, not queued with the other keys;
    // EXIT then closes the error box.
    Main(KeyScript().Keys("F4 F4").WhileRunning("AC", 1).Press("EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kBreakError);
}

// CMPD of the input and of the result screen switch to compound interest
// without passing the menu page, and its AMRT key comes back.
TEST_F(AmortizationScreensTest, SwitchingToCompoundInterestAndBack)
{
    Loan({"1", "1", "12", "1", "1000", "-100", "0", "1", "1"});
    Main(KeyScript().Keys("F4 F6"));
    EXPECT_EQ(ReadTextLine(1), "Compound Interest:End");
    Main(KeyScript().Keys("F4 F2 F4"));
    EXPECT_EQ(ReadTextLine(1), "Compound Interest:End");
    Main(KeyScript().Keys("F4 F2 F4 F6"));
    EXPECT_EQ(ReadTextLine(1), "Amortization:End");
    // Leaving compound interest with EXIT goes to the menu page, not back to the amortization
    // result it was entered from.
    Main(KeyScript().Keys("F4 F2 F4 EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Financial(1/2)");
    Main(KeyScript().Keys("F4 F2 EXIT"));
    EXPECT_EQ(ReadTextLine(2), Reversed("PM1=1"));
}

} // namespace
} // namespace amortization_screens_test
