// The finance application through the rig: the menu pages, the item made on
// first use, the compound-interest and days-calculation screens with their
// entries, results and errors, and the stand-ins of the families to come.
#include "calcsys/apps/finance/FinanceFamilies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/FinanceDays.h"
#include "calcsys/apps/finance/FinanceScreen.h"
#include "calcsys/eval/SystemVariableOperands.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/AppTables.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/MainMemoryFill.h"
#include "tests/support/NoiseDigitTexts.h"
#include "tests/support/ShellRig.h"

namespace finance_app_test {

namespace {

constexpr int kMaError = 3;
constexpr int kMemoryError = 4;
constexpr int kArgumentError = 8;
constexpr int kBreakError = 1;

class FinanceAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        SetCurrentFolder("@FINANCE");
    }
    ShellRig::Run Main(const KeyScript& keys)
    {
        return rig.RunScreen(
            [] {
                SetCurrentFolder("@FINANCE");
                return FinancialMain(1, 0);
            },
            keys);
    }
    // The item with the time-value fields n, I%, PV, PMT, FV, P/Y, C/Y given.
    static void StoreValues(const std::vector<const char*>& values)
    {
        ASSERT_EQ(InitFinanceMemory(), kFinanceMemoryReady);
        std::uint8_t image[kFinanceMemorySize];
        ReadFinanceMemory(image);
        for (std::size_t f = 0; f < values.size(); ++f) {
            oneside_bcd v{};
            TextToValue(values[f], &v);
            std::memcpy(image + f * kFinanceValueSize, v.b, kFinanceValueSize);
        }
        ASSERT_TRUE(FinanceWriteSucceeded(WriteFinanceMemory(image)));
    }
    static std::string Field(int field)
    {
        std::uint8_t image[kFinanceMemorySize];
        ReadFinanceMemory(image);
        oneside_bcd v{};
        std::memcpy(v.b, image + field * kFinanceValueSize, kFinanceValueSize);
        return Show(v);
    }
    static int Word(int offset)
    {
        std::uint8_t image[kFinanceMemorySize];
        ReadFinanceMemory(image);
        return image[offset] | image[offset + 1] << 8;
    }
    static std::string Ans()
    {
        complex_bcd v{};
        AlphaGet(0xC0, &v);
        return Show(v.re);
    }
    static bool StartsWith(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }
    ShellRig rig;
};

// A line as the rig reads it: the text padded to 20 columns and the mark
// in column 21; a reversed line is marked off whole.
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

TEST_F(FinanceAppTest, TheTablesRunTheApplication)
{
    EXPECT_STREQ(ApplicationTable[10].folder, "@FINANCE");
    EXPECT_EQ(ApplicationTable[10].entry, &FinancialMain);
    EXPECT_STREQ(StripKindTable[15].folder, "@FINANCE");
    EXPECT_EQ(StripKindTable[15].entry, &FinancialMain);
}

TEST_F(FinanceAppTest, BothMenuPagesAndTheirKeys)
{
    Main(KeyScript());
    EXPECT_EQ(ReadTextLine(1), "Financial(1/2)");
    const char* page1[] = {"F1:Simple Interest", "F2:Compound Interest", "F3:Cash Flow", "F4:Amortization",
                           "F5:Conversion", "F6:Next Page"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(ReadTextLine(2 + k), page1[k]);
    const std::vector<std::string> bar = ReadMenuBar();
    EXPECT_EQ(std::vector<std::string>(bar.begin(), bar.begin() + 5),
              (std::vector<std::string>{"SMPL", "CMPD", "CASH", "AMRT", "CNVT"}));
    EXPECT_NE(McsSelectByName("@FINANCE", "fina_mem", nullptr), MCS_OK); // made by a family only
    Main(KeyScript().Press("F6"));
    EXPECT_EQ(ReadTextLine(1), "Financial(2/2)");
    EXPECT_EQ(ReadTextLine(2), "F1:Cost/Sel/Margin");
    EXPECT_EQ(ReadTextLine(3), "F2:Days Calculation");
    EXPECT_EQ(ReadTextLine(4), "");
    EXPECT_EQ(ReadTextLine(7), "F6:Next Page");
    EXPECT_EQ(ReadMenuBar()[1], "DAYS");
    Main(KeyScript().Keys("F6 F6"));
    EXPECT_EQ(ReadTextLine(1), "Financial(1/2)");
}

// Every family opens its own screen and EXIT leaves the page as it was;
// choosing one makes the item, on either page.
TEST_F(FinanceAppTest, EveryFamilyMakesTheItem)
{
    struct Case {
        const char* keys;
        const char* title;
    };
    const Case cases[] = {
        {"F1", "Simple Interest:365"}, {"F3", "Cash Flow"},     {"F4", "Amortization:End"},
        {"F5", "Conversion"},          {"F6 F1", "Cost/Sel/Margin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        McsDeleteDirItems("@FINANCE");
        Main(KeyScript().Keys(c.keys));
        EXPECT_EQ(ReadTextLine(1), c.title);
        const std::string keys = std::string(c.keys) + " EXIT";
        McsDeleteDirItems("@FINANCE");
        ErrorBoxResetRecord();
        Main(KeyScript().Keys(keys.c_str()));
        EXPECT_EQ(ErrorBoxLastError(), 0);
        EXPECT_EQ(ReadTextLine(1), keys.size() > 7 ? "Financial(2/2)" : "Financial(1/2)");
        EXPECT_EQ(McsSelectByName("@FINANCE", "fina_mem", nullptr), MCS_OK);
    }
}

TEST_F(FinanceAppTest, AFullMainMemoryKeepsTheMenu)
{
    ASSERT_GT(FillMainMemory(), 0u);
    Main(KeyScript().Keys("F2 EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kMemoryError);
    EXPECT_EQ(ReadTextLine(1), "Financial(1/2)");
}

TEST_F(FinanceAppTest, CompoundInterestInputScreen)
{
    Main(KeyScript().Press("F2"));
    EXPECT_EQ(ReadTextLine(1), "Compound Interest:End");
    EXPECT_EQ(ReadTextLine(2), Reversed("n  =0"));
    EXPECT_EQ(ReadTextLine(3), "I% =0");
    EXPECT_EQ(ReadTextLine(7), Marked("P/Y=12", "{E693}"));
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"n", "I%", "PV", "PMT", "FV", "AMRT"}));
    SetupSetByte(kSetupFinancePayment, 0);
    Main(KeyScript().Keys("F2 DOWN DOWN DOWN DOWN DOWN DOWN"));
    EXPECT_EQ(ReadTextLine(1), "Compound Interest:Bgn");
    EXPECT_EQ(ReadTextLine(2), Marked("I% =0", "{E692}"));
    EXPECT_EQ(ReadTextLine(7), Reversed("C/Y=12"));
    SetupSetByte(kSetupFinancePayment, 7);
    Main(KeyScript().Press("F2"));
    EXPECT_EQ(ReadTextLine(1), "Compound Interest:???");
    SetupResetItem(kSetupFinancePayment);
}

// The value fields keep the digits typed, also those the run line takes for
// rounding noise (a PV of 1000000000000.01 is not 1E12).
TEST_F(FinanceAppTest, FieldsKeepTheDigitsTyped)
{
    using namespace noise_digit_texts;
    const int fields[] = {kFinanceN, kFinanceInterest, kFinancePresentValue, kFinancePayment, kFinanceFutureValue};
    const std::size_t count = Texts().size();
    for (std::size_t run = 0; run < count; ++run) {
        StoreValues({"5"});
        KeyScript keys = KeyScript().Keys("F2");
        for (std::size_t line = 0; line < 5; ++line) keys.Keys(KeysOf(Texts()[(run + line) % count])).Press("EXE");
        Main(keys);
        for (std::size_t line = 0; line < 5; ++line) {
            const std::string& text = Texts()[(run + line) % count];
            EXPECT_EQ(Field(fields[line]), Show(text.c_str())) << "line " << line << " typed " << text;
        }
    }
    EXPECT_EQ(ErrorBoxCount(), 0);
}

// A digit starts a new entry, right edits the stored value, a fraction is
// kept as a decimal, and the cursor moves down after each.
TEST_F(FinanceAppTest, EntriesOnTheFieldLines)
{
    StoreValues({"5"});
    Main(KeyScript().Keys("F2 1 2 EXE 1 FRAC 3 EXE"));
    EXPECT_EQ(Field(kFinanceN), Show("12"));
    EXPECT_EQ(Field(kFinanceInterest), Show("0.333333333333333"));
    EXPECT_TRUE(StartsWith(ReadTextLine(4), "\xC2\xABPV =")) << ReadTextLine(4);
    Main(KeyScript().Keys("F2 RIGHT DEL EXE"));
    EXPECT_EQ(Field(kFinanceN), Show("2"));
    complex_bcd x{};
    x.re = Num("7");
    AlphaSet('X', &x);
    Main(KeyScript().Keys("F2 DOWN DOWN XTHETAT EXE"));
    EXPECT_EQ(Field(kFinancePresentValue), Show("7"));
    // the key types the graph variable of the Func Type: T for parametric graphs
    x.re = Num("9");
    AlphaSet('T', &x);
    SetupSetByte(SETUP_FUNC_TYPE, 2);
    Main(KeyScript().Keys("F2 DOWN DOWN XTHETAT EXE"));
    SetupResetItem(SETUP_FUNC_TYPE);
    EXPECT_EQ(Field(kFinancePresentValue), Show("9"));
}

TEST_F(FinanceAppTest, PaymentsPerYearMustBeWholeNumbers)
{
    struct Case {
        const char* typed;
        bool accepted;
    };
    for (const Case c : {Case{"0", false}, Case{"1 0 0 0 0", false}, Case{"1 2 . 5", false},
                         Case{"7 0 0 0 0", false}, Case{"1", true}, Case{"9 9 9 9", true}}) {
        SCOPED_TRACE(c.typed);
        StoreValues({"0", "0", "0", "0", "0", "3", "3"});
        ErrorBoxResetRecord();
        Main(KeyScript().Keys("F2 DOWN DOWN DOWN DOWN DOWN").Keys(c.typed).Keys("EXE EXIT"));
        EXPECT_EQ(ErrorBoxLastError(), c.accepted ? 0 : kArgumentError);
        if (c.accepted) {
            EXPECT_EQ(Field(kFinancePaymentsPerYear), Field(kFinanceCompoundingsPerYear));
            EXPECT_NE(Field(kFinancePaymentsPerYear), Show("3"));
        } else {
            EXPECT_EQ(Field(kFinancePaymentsPerYear), Show("3"));
            EXPECT_EQ(Field(kFinanceCompoundingsPerYear), Show("3"));
        }
    }
}

TEST_F(FinanceAppTest, SolvingTheRateStoresItInTheItemAndAns)
{
    StoreValues({"12", "0", "1000", "-100", "0", "1", "1"});
    Main(KeyScript().Keys("F2 F2"));
    EXPECT_EQ(ReadTextLine(1), "Compound Interest");
    EXPECT_TRUE(StartsWith(ReadTextLine(2), "I% =2.92285407")) << ReadTextLine(2);
    EXPECT_EQ(ReadMenuBar()[0], "REPT");
    EXPECT_EQ(ReadMenuBar()[3], "AMRT");
    EXPECT_EQ(Field(kFinanceInterest), Show("2.92285407691328"));
    EXPECT_EQ(Ans(), Show("2.92285407691328"));
    // the evaluator's I% reads the solved rate
    complex_bcd rate{};
    const TokenCell interest{0x7F, 0x65};
    FinanceVar(&rate, &interest);
    EXPECT_EQ(Show(rate.re), Show("2.92285407691328"));
    // REPT keeps the cursor; EXIT puts it on line 2
    Main(KeyScript().Keys("F2 DOWN DOWN F3 F1"));
    EXPECT_TRUE(StartsWith(ReadTextLine(4), "\xC2\xABPV =")) << ReadTextLine(4);
    Main(KeyScript().Keys("F2 DOWN DOWN F3 EXIT"));
    EXPECT_TRUE(StartsWith(ReadTextLine(2), "\xC2\xABn  =")) << ReadTextLine(2);
    // QUIT from a result goes back to the menu page
    Main(KeyScript().Keys("F2 F3 SHIFT EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Financial(1/2)");
}

TEST_F(FinanceAppTest, ComputationErrorsKeepTheFields)
{
    StoreValues({"12", "0", "100", "50", "20", "1", "1"});
    Main(KeyScript().Keys("F2 F2 EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kMaError);
    EXPECT_EQ(ReadTextLine(1), "Compound Interest:End");
    EXPECT_EQ(Field(kFinanceInterest), Show("0"));
    StoreValues({"12", "-150", "1000", "-100", "0", "1", "1"});
    ErrorBoxResetRecord();
    Main(KeyScript().Keys("F2 F3 EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kMaError);
}

TEST_F(FinanceAppTest, BreakDuringTheRateIteration)
{
    StoreValues({"360", "0", "100000", "-600", "0", "12", "12"});
    Main(KeyScript().Keys("F2 F2").WhileRunning("AC", 1).Press("EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kBreakError);
    EXPECT_EQ(Field(kFinanceInterest), Show("0"));
}

// F4 of a result and F6 of the input go on with the amortization family,
// whose F6 (input) and F4 (result) come back; F6 of a result opens the graph,
// whose EXIT leads back to the input screen.
TEST_F(FinanceAppTest, AmortizationAndGraphKeys)
{
    StoreValues({"12", "5", "1000", "0", "0", "1", "1"});
    Main(KeyScript().Keys("F2 F4 F4"));
    EXPECT_EQ(ErrorBoxLastError(), 0);
    EXPECT_EQ(ReadTextLine(1), "Amortization:End");
    Main(KeyScript().Keys("F2 F6"));
    EXPECT_EQ(ReadTextLine(1), "Amortization:End");
    Main(KeyScript().Keys("F2 F6 F6"));
    EXPECT_EQ(ReadTextLine(1), "Compound Interest:End");
    // (the FV that balances the solved payment is 0 but for noise, which shows
    // Ma ERROR: the graph opens from a FV of its own)
    StoreValues({"12", "5", "1000", "0", "0", "1", "1"});
    ErrorBoxResetRecord();
    Main(KeyScript().Keys("F2 F5 F6 EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 0);
    EXPECT_EQ(ReadTextLine(1), "Compound Interest:End");
}

TEST_F(FinanceAppTest, DaysCalculationScreens)
{
    Main(KeyScript().Keys("F6 F2"));
    EXPECT_EQ(ReadTextLine(1), "Days Calculation:365");
    EXPECT_EQ(ReadTextLine(2), Reversed("d1 =01M01D1997Y(WED)"));
    EXPECT_EQ(ReadTextLine(3), "d2 =01M01D1997Y(WED)");
    EXPECT_EQ(ReadTextLine(4), "D  =1");
    EXPECT_EQ(ReadMenuBar()[0], "PRD");
    Main(KeyScript().Keys("F6 F2 F2"));
    EXPECT_EQ(ReadTextLine(2), "d+D=01M02D1997Y(THU)");
    Main(KeyScript().Keys("F6 F2 F3"));
    EXPECT_EQ(ReadTextLine(2), "d-D=12M31D1996Y(TUE)");
    Main(KeyScript().Keys("F6 F2 DOWN 1 EXE 1 EXE 1 9 9 8 EXE F1"));
    EXPECT_EQ(Word(kFinanceD2Day + 4), 1998);
    EXPECT_EQ(ReadTextLine(2), "Prd=365");
    EXPECT_EQ(Ans(), Show("365"));
    SetupSetByte(kSetupFinanceDateMode, 1);
    Main(KeyScript().Keys("F6 F2 F1"));
    EXPECT_EQ(ReadTextLine(1), "Days Calculation:360");
    EXPECT_EQ(ReadTextLine(2), "Prd=360");
    Main(KeyScript().Keys("F6 F2 F2 EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kMaError);
    SetupResetItem(kSetupFinanceDateMode);
}

TEST_F(FinanceAppTest, DatePopupsRefuseWhatCannotBeADate)
{
    ASSERT_EQ(InitFinanceMemory(), kFinanceMemoryReady);
    // month 13: Ma ERROR and the month is asked again; EXIT then stores nothing
    Main(KeyScript().Keys("F6 F2 1 3 EXE EXIT EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kMaError);
    EXPECT_EQ(Word(kFinanceD1Day + 2), 1);
    // year 1900: Argument ERROR
    ErrorBoxResetRecord();
    Main(KeyScript().Keys("F6 F2 2 EXE 1 EXE 1 9 0 0 EXE EXIT EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kArgumentError);
    EXPECT_EQ(Word(kFinanceD1Day + 4), 1997);
    // 2/30: Ma ERROR after the year, nothing stored; 2/29 only in leap years
    ErrorBoxResetRecord();
    Main(KeyScript().Keys("F6 F2 2 EXE 3 0 EXE 2 0 0 0 EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kMaError);
    EXPECT_EQ(Word(kFinanceD1Day), 1);
    ErrorBoxResetRecord();
    Main(KeyScript().Keys("F6 F2 2 EXE 2 9 EXE 1 9 9 9 EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kMaError);
    ErrorBoxResetRecord();
    Main(KeyScript().Keys("F6 F2 2 EXE 2 9 EXE 2 0 0 0 EXE"));
    EXPECT_EQ(ErrorBoxLastError(), 0);
    EXPECT_EQ(Word(kFinanceD1Day), 29);
    EXPECT_EQ(Word(kFinanceD1Day + 2), 2);
    EXPECT_EQ(Word(kFinanceD1Day + 4), 2000);
}

TEST_F(FinanceAppTest, DaysToMoveMustBeWholeNumbersOfTheRange)
{
    for (const char* typed : {"0", "7 2 6 8 5", "2 . 5"}) {
        SCOPED_TRACE(typed);
        ASSERT_EQ(InitFinanceMemory(), kFinanceMemoryReady);
        ErrorBoxResetRecord();
        Main(KeyScript().Keys("F6 F2 DOWN DOWN").Keys(typed).Keys("EXE EXIT"));
        EXPECT_EQ(ErrorBoxLastError(), kMaError);
        EXPECT_EQ(Field(12), Show("1"));
    }
    Main(KeyScript().Keys("F6 F2 DOWN DOWN 7 2 6 8 4 EXE"));
    EXPECT_EQ(Field(12), Show("72684"));
}

// Dates an image brings that no count can place: shown without a weekday,
// refused by every count.
TEST_F(FinanceAppTest, DatesFromAnImageOutsideTheRange)
{
    ASSERT_EQ(InitFinanceMemory(), kFinanceMemoryReady);
    std::uint8_t image[kFinanceMemorySize];
    ReadFinanceMemory(image);
    image[kFinanceD1Day + 2] = 14;
    image[kFinanceD1Day + 4] = 1850 & 0xFF;
    image[kFinanceD1Day + 5] = 1850 >> 8;
    ASSERT_TRUE(FinanceWriteSucceeded(WriteFinanceMemory(image)));
    Main(KeyScript().Keys("F6 F2"));
    EXPECT_EQ(ReadTextLine(2), Reversed("d1 =14M01D1850Y"));
    for (const char* key : {"F1", "F2", "F3"}) {
        ErrorBoxResetRecord();
        Main(KeyScript().Keys("F6 F2").Press(key).Press("EXIT"));
        EXPECT_EQ(ErrorBoxLastError(), kMaError) << key;
    }
}

// The shift keys of the pages' set and SET UP reach their screens from the
// menu pages and the family screens, which come back afterwards.
TEST_F(FinanceAppTest, ViewWindowAndSetupFromThePagesAndScreens)
{
    Main(KeyScript().Keys("SHIFT F3"));
    EXPECT_EQ(ReadTextLine(1), "View Window");
    Main(KeyScript().Keys("SHIFT F3 EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Financial(1/2)");
    Main(KeyScript().Keys("F6 SHIFT MENU"));
    EXPECT_TRUE(StartsWith(ReadTextLine(1), "\xC2\xABPayment     :End")) << ReadTextLine(1);
    EXPECT_EQ(ReadTextLine(2), "Date Mode   :365");
    Main(KeyScript().Keys("F6 SHIFT MENU EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Financial(2/2)");
    Main(KeyScript().Keys("F2 SHIFT MENU F1 EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Compound Interest:Bgn");
    StoreValues({"12", "0", "1000", "-100", "0", "1", "1"});
    Main(KeyScript().Keys("F2 DOWN F3 SHIFT MENU F2 EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Compound Interest:End");
    EXPECT_TRUE(StartsWith(ReadTextLine(2), "\xC2\xABn  =")) << ReadTextLine(2);
    Main(KeyScript().Keys("F6 F2 SHIFT MENU DOWN F2 EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Days Calculation:360");
    SetupResetItem(kSetupFinancePayment);
    SetupResetItem(kSetupFinanceDateMode);
}

// The kept graph is dropped only when the V-Window screen changed a window.
TEST_F(FinanceAppTest, TheViewWindowDropsTheKeptGraphOnlyWhenChanged)
{
    for (const char* page : {"", "F6 "}) {
        SCOPED_TRACE(page);
        ASSERT_EQ(GrpModeSet(3), 0);
        Main(KeyScript().Keys(std::string(page) + "SHIFT F3 EXIT"));
        EXPECT_EQ(GrpModeGet(), 3) << "nothing changed";
        Main(KeyScript().Keys(std::string(page) + "SHIFT F3 1 EXE EXIT"));
        EXPECT_EQ(GrpModeGet(), 0);
    }
}

} // namespace

} // namespace finance_app_test
