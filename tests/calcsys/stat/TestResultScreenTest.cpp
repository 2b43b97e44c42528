// The test result screen through the rig: scrolling a long result list, the
// condition lines, label padding and indents, error values, the keys that
// leave, and the F6 extras of the regression and chi-square tests.
#include "calcsys/stat/TestResultScreen.h"

#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GraphFuncList.h"
#include "calcsys/stat/TestCommands.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/MainMemoryFill.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test_result_screen_test {

namespace {

// Drives StatResultScreen with scripted keys and reads back the drawn text lines, the menu bar and
// the value the screen returns. Results() must come first: it sets the command, the result ids and
// their values, which Screen() then passes to the screen together with the shared record. The
// record lives for the whole test, so sample values stored by one run can be checked afterwards.
// An empty key script leaves the first picture to be read. FunctionText() returns a graph
// function's stored bytes as text, or a fixed mark when there is none.
std::string FunctionText(int n)
{
    const TokByte* t = GraphFuncGetText(n);
    return t == nullptr ? "<none>" : reinterpret_cast<const char*>(t);
}

// Holds the result set, the ids and the record as members, because the screen receives pointers to
// them while the rig runs it.
class TestResultScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        // Zeroes the record first, so a field that the initialiser leaves unset has a known value.
        std::memset(&record, 0, sizeof record);
        InitStatTestParams(&record);
    }
    void TearDown() override { McsDeleteByKind(MCS_KIND_FMEM, "FILLER"); }

    // Value i belongs to id i, so a condition line needs an entry too, even where its text shows
    // no number. The texts must fit into set.values; the size is not checked.
    void Results(int command, int condition, const std::vector<int>& resultIds, const std::vector<const char*>& texts)
    {
        record.command = std::int16_t(command);
        ids = resultIds;
        set = {};
        set.count = int(texts.size());
        set.condition = condition;
        for (std::size_t i = 0; i < texts.size(); ++i) set.values[i] = Num(texts[i]);
    }

    ShellRig::Run Screen(const KeyScript& keys, int indent = 0)
    {
        return rig.RunScreen([this, indent] { return StatResultScreen(&set, ids.data(), indent, &record); }, keys);
    }
    ShellRig::Run Screen(const char* keys, int indent = 0) { return Screen(KeyScript().Keys(keys), indent); }

    ShellRig rig;
    StatTestParams record{};
    TestResultSet set{};
    std::vector<int> ids;
};


TEST_F(TestResultScreen, ElevenResultsScrollLineByLineAndBack)
{
    Results(kTestTwoSampleT, 0, {2, 26, 5, 21, 7, 8, 10, 11, 13, 14, 37},
            {"0", "1.5", "0.25", "18", "3", "4", "1.25", "2.5", "10", "10", "1.75"});
    // Rows 2 to 7 show six of the eleven results, so 11 - 6 = 5 presses bring the last one into
    // view.
    Screen("");
    EXPECT_EQ(ReadTextLine(1), "2-Sample tTest");
    EXPECT_EQ(ReadTextLine(2), "{E64B}1   {11}{E64B}2");
    EXPECT_EQ(ReadTextLine(3), "t    =1.5");
    EXPECT_NE(ReadTextLine(7).find("{E693}"), std::string::npos) << ReadTextLine(7);
    Screen("DOWN DOWN DOWN DOWN DOWN");
    // After five presses the sixth id, 8, is on the top row and the last id, 37, on row 7.
    EXPECT_EQ(ReadTextLine(2).substr(0, 9), "{C2}2   =") << ReadTextLine(2);
    EXPECT_NE(ReadTextLine(2).find("{E692}"), std::string::npos) << ReadTextLine(2);
    EXPECT_EQ(ReadTextLine(7), "xp{E651}{E5DE}{E5DA}=1.75") << "no down arrow with the last result shown";
    const std::string five = ReadTextGrid();
    Screen("DOWN DOWN DOWN DOWN DOWN DOWN");
    EXPECT_EQ(ReadTextGrid(), five) << "a sixth press does nothing";
    // Six UP presses after five DOWN also cover the extra press at the top, which must do nothing.
    Screen("DOWN DOWN DOWN DOWN DOWN UP UP UP UP UP UP");
    EXPECT_EQ(ReadTextLine(2), "{E64B}1   {11}{E64B}2");
    EXPECT_EQ(ReadTextLine(2).find("{E692}"), std::string::npos);
    // The computed sample values reached the record.
    EXPECT_EQ(Show(record.xbar), Show("3"));
    EXPECT_EQ(Show(record.xbar2), Show("4"));
    EXPECT_EQ(Show(record.sx2), Show("2.5"));
    EXPECT_EQ(Show(record.n2), Show("10"));
    EXPECT_EQ(Show(record.df), Show("18"));
}

TEST_F(TestResultScreen, ConditionLines)
{
    struct Case {
        int id;
        int condition;
        const char* line;
    };
    // Condition -1 shows > and 1 shows <. An unknown condition such as 7 is drawn like 0. For ids
    // 1 and 3 the value 12.5 follows the sign, while the other lines show no number.
    const Case cases[] = {
        {25, 0, "{E641}{11}0 & {E650}{11}0"}, {25, 1, "{E641}<0 & {E650}<0"},
        {25, 7, "{E641}{11}0 & {E650}{11}0"}, {1, -1, "{E64B}    >12.5"},
        {3, 1, "Prop <12.5"},                 {22, -1, "{E651}1   >{E651}2"},
        {32, 0, "p1   {11}p2"},
    };
    for (const Case& c : cases) {
        Results(kTestLinRegT, c.condition, {c.id, 26}, {"12.5", "2"});
        Screen("");
        EXPECT_EQ(ReadTextLine(2), c.line) << c.id << " " << c.condition;
    }
}

TEST_F(TestResultScreen, LabelsArePaddedToFiveAfterTheIndent)
{
    // 0x87 is the negative sign, 0x0F the exponent mark.
    const char* lines[] = {"z    ={87}2", " z   ={87}2", "  z  ={87}2", "   z ={87}2", "    z={87}2"};
    // The indent counts towards the width of five, so the equals sign stays in one column: z takes
    // four spaces after it with indent 0 and none with indent 4.
    for (int indent = 0; indent <= 4; ++indent) {
        Results(kTestOneSampleZ, 0, {4, 33}, {"-2", "1E-3"});
        Screen("", indent);
        EXPECT_EQ(ReadTextLine(2), lines[indent]);
    }
    // This label already fills five characters, so no padding comes before the equals sign.
    Screen("", 0);
    EXPECT_EQ(ReadTextLine(3), "z:Low=1{0F}{87}03");
}

TEST_F(TestResultScreen, AnErrorValueIsShownAsTheNumberDisplayShowsIt)
{
    Results(kTestOneSampleZ, 0, {4, 5}, {"1", "2"});
    // Placed after Results(), which can only build cells from number texts.
    MakeErrorValue(3, &set.values[1]);
    Screen("");
    EXPECT_EQ(ReadTextLine(3), "p    =ERROR");
}

TEST_F(TestResultScreen, LeavingKeys)
{
    Results(kTestOneSampleZ, 0, {4}, {"1"});
    EXPECT_EQ(Screen("EXE").value, kTestResultDone);
    EXPECT_EQ(Screen("AC").value, kTestResultDone);
    EXPECT_EQ(Screen("EXIT").value, kTestResultExit);
    EXPECT_EQ(Screen(KeyScript().Control(30029)).value, kTestResultQuit);
    // A V-Window left unchanged keeps the screen; a change leaves it.
    EXPECT_FALSE(Screen(KeyScript().Control(30030).Press("EXIT")).returned);
    EXPECT_EQ(ReadTextLine(1), "1-Sample ZTest");
    // The same EXIT closes the changed V-Window, and the result screen then leaves as if EXIT had
    // been pressed there.
    const ShellRig::Run changed = Screen(KeyScript().Control(30030).Keys("5 EXE EXIT"));
    EXPECT_TRUE(changed.returned);
    EXPECT_EQ(changed.value, kTestResultExit);
    // SET UP likewise: left unchanged the screen stays, a changed item leaves.
    EXPECT_FALSE(Screen(KeyScript().Control(30037).Press("EXIT")).returned);
    const ShellRig::Run setup = Screen(KeyScript().Control(30037).Keys("F2 EXIT"));
    EXPECT_TRUE(setup.returned);
    EXPECT_EQ(setup.value, kTestResultExit);
}

TEST_F(TestResultScreen, RegressionLineIsCopiedIntoAGraphFunction)
{
    SetCurrentFolder("@STAT");
    // Starts from a function type other than 0, so the check below shows that storing the line
    // switches it to 0.
    SetupSet(SETUP_FUNC_TYPE, 2);
    // t, p, df, a, b, s, r, r^2 after the condition line.
    Results(kTestLinRegT, 0, {25, 26, 5, 21, 27, 28, 29, 30, 31}, {"0", "3", "0.01", "8", "-1.5", "2", "0.5", "0.9", "0.81"});
    // F6 opens the function list, DOWN moves to the second entry, EXE stores the line there and
    // EXIT leaves the result screen.
    const ShellRig::Run run = Screen("F6 DOWN EXE EXIT");
    EXPECT_EQ(run.value, kTestResultExit);
    EXPECT_EQ(SetupGet(SETUP_FUNC_TYPE), 0);
    // Slope b = 2 and intercept a = -1.5. The literal is split because the digit 1 would otherwise
    // be read as part of the hex escape \x87.
    EXPECT_EQ(FunctionText(2), "2X\x89\x87" "1.5");
    EXPECT_EQ(GraphFuncGetType(2), GRAPH_TYPE_Y);
    EXPECT_EQ(ErrorBoxCount(), 0);
    // The quit request arrives while the function list is open and must still come out as the
    // result screen's own return value.
    EXPECT_EQ(Screen(KeyScript().Press("F6").Control(30029)).value, kTestResultQuit);
}

TEST_F(TestResultScreen, AFailedStoreIsShownAndTheScreenStays)
{
    SetCurrentFolder("@STAT");
    Results(kTestLinRegT, 0, {25, 26, 5, 21, 27, 28}, {"0", "3", "0.01", "8", "-1.23456789012E-45", "9.87654321098E67"});
    // Filled only once the screen's data is ready, so it is the store of the function text that
    // runs out of room.
    ASSERT_GT(FillMainMemory(), 0u);
    // EXIT is used up before the result screen waits for keys again, so the run ends without a
    // return value.
    const ShellRig::Run run = Screen("F6 EXE EXIT");
    EXPECT_FALSE(run.returned) << "the result screen waits again";
    EXPECT_EQ(ErrorBoxLastError(), 4);
    EXPECT_EQ(ReadTextLine(1), "LinearReg tTest");
    EXPECT_EQ(ReadTextLine(2), "{E641}{11}0 & {E650}{11}0");
}

TEST_F(TestResultScreen, ChiSquareF6OpensTheMatrixEditor)
{
    Results(kTestChiSquare, 0, {24, 5, 21}, {"3.5", "0.17", "2"});
    Screen("");
    // Index 5 is the sixth menu slot, F6. Only tests with an extra fill it, as the empty text for
    // the Z test below shows.
    EXPECT_EQ(ReadMenuBar()[5], ">MAT");
    Screen("F6");
    EXPECT_NE(ReadTextGrid().find("Mat A"), std::string::npos) << ReadTextGrid();
    Results(kTestOneSampleZ, 0, {4}, {"1"});
    Screen("");
    EXPECT_EQ(ReadMenuBar()[5], "");
}

} // namespace

} // namespace test_result_screen_test
