// The run-matrix application's linear calculation screen, run whole from the
// calculator system's first row on scripted keys and read back from the text
// grid: typing, EXE and its result rows, REPLAY, the clipboard, function
// memories, base-n input and SET UP.
#include "calcsys/eval/apps/RunMatrix.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/eval/apps/ReplayHistory.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/StorageVolume.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/TaskSwitch.h"
#include "tests/calcsys/eval/ProgramText.h"
#include "tests/calcsys/memory/StorageTestImage.h"
#include "tests/support/MainMemoryFill.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <string>

namespace run_linear_screen_test {

namespace {

constexpr int kErrBreakBox = 1;
constexpr int kErrSyntaxBox = 2;
constexpr int kErrMemoryBox = 4;

// A number right-aligned on its row.
std::string Right(const std::string& text)
{
    return std::string(21 - text.size(), ' ') + text;
}

class RunLinearScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
        ASSERT_EQ(FsMount(), 0);
        ErrorBoxResetRecord();
    }

    ShellRig::Run Run(const KeyScript& keys)
    {
        return rig.RunScreen([] { return RunCalculatorSystem(0); }, keys);
    }

    static std::string Replay(int i)
    {
        SetCurrentFolder("@RUNMAT");
        TokByte buffer[256] = {};
        return ReplayGetEntry(i, buffer) == nullptr ? "<none>" : reinterpret_cast<const char*>(buffer);
    }

    StorageTestImage image;
    ShellRig rig;
};

TEST_F(RunLinearScreenTest, ExeShowsTheResultRightAlignedAndAnOperatorAfterItTakesAns)
{
    Run(KeyScript().Keys("1 + 2 EXE + 4 EXE"));
    EXPECT_EQ(ReadTextLine(1), "1+2");
    EXPECT_EQ(ReadTextLine(2), Right("3"));
    EXPECT_EQ(ReadTextLine(3), "Ans+4");
    EXPECT_EQ(ReadTextLine(4), Right("7"));
    EXPECT_EQ(ReadTextLine(5), "");
    EXPECT_EQ(Replay(0), "\xC0\x89" "4");
}


TEST_F(RunLinearScreenTest, TheScreenIsReachedFromTheMainMenu)
{
    // Started in another application; MENU and 1 choose the first icon.
    rig.RunScreen([] { return RunCalculatorSystem(1); }, KeyScript().Keys("MENU 1 6 * 7 EXE"));
    EXPECT_EQ(ReadTextLine(1), "6{A9}7");
    EXPECT_EQ(ReadTextLine(2), Right("42"));
}

TEST_F(RunLinearScreenTest, ExeOnAnEmptyInputRepeatsTheLastLineOnlyWhileAResultIsShown)
{
    Run(KeyScript().Keys("EXE"));
    EXPECT_EQ(ReadTextLine(1), "");
    EXPECT_EQ(Replay(0), "<none>");
    EXPECT_EQ(ErrorBoxCount(), 0);

    Run(KeyScript().Keys("2 + 3 EXE EXE"));
    EXPECT_EQ(ReadTextLine(1), "2+3");
    EXPECT_EQ(ReadTextLine(2), Right("5"));
    EXPECT_EQ(ReadTextLine(3), "2+3");
    EXPECT_EQ(ReadTextLine(4), Right("5"));
    EXPECT_EQ(ReadTextLine(5), "");
}

TEST_F(RunLinearScreenTest, AFailedLineStaysForCorrectionWithTheCursorAtItsEnd)
{
    Run(KeyScript().Keys("1 + EXE EXIT 2 EXE"));
    EXPECT_EQ(ErrorBoxLastError(), kErrSyntaxBox);
    EXPECT_EQ(ReadTextLine(1), "1+2");
    EXPECT_EQ(ReadTextLine(2), Right("3"));
}

TEST_F(RunLinearScreenTest, AFailedLineIsEditedWithTheCursorWhereTheRunStopped)
{
    // "1)2" stops behind the ')', which DEL then takes away.
    Run(KeyScript().Keys("1 ) 2 EXE EXIT DEL EXE"));
    EXPECT_EQ(ErrorBoxCount(), 1);
    EXPECT_EQ(ReadTextLine(1), "12");
    EXPECT_EQ(ReadTextLine(2), Right("12"));
}

TEST_F(RunLinearScreenTest, TheHistoryScrollsUpAsOneTextWhenTheScreenIsFull)
{
    Run(KeyScript().Keys("1 EXE 2 EXE 3 EXE 4 EXE 5"));
    const std::string expected[] = {"2", Right("2"), "3", Right("3"), "4", Right("4"), "5"};
    for (int line = 1; line <= 7; ++line)
        EXPECT_EQ(ReadTextLine(line), expected[line - 1]) << line;
}

TEST_F(RunLinearScreenTest, ALongInputWrapsAndUpAndDownMoveByOneRow)
{
    KeyScript keys;
    for (int i = 0; i < 30; ++i)
        keys.Press("1");
    // Up from column 10 of row 2 lands on column 10 of row 1; down goes back.
    Run(keys.Keys("UP 2 DOWN 3"));
    EXPECT_EQ(ReadTextLine(1), std::string(9, '1') + "2" + std::string(11, '1'));
    EXPECT_EQ(ReadTextLine(2), std::string(10, '1') + "3");
}

TEST_F(RunLinearScreenTest, ScreensOverTheInputGiveItBackUnchanged)
{
    const struct {
        const char* name;
        std::uint16_t control; // 0: F1, the matrix editor
        const char* close;
        int box;
    } cases[] = {
        {"matrix editor", 0, "EXIT", 0},
        {"zoom factor popup over the last graph", 30201, "EXIT", 0},
        {"V-Window", 30030, "EXIT", 0},
    };
    for (const auto& c : cases) {
        ErrorBoxResetRecord();
        KeyScript keys;
        keys.Keys("1 +");
        if (c.control == 0)
            keys.Press("F1");
        else
            keys.Control(c.control);
        Run(keys.Keys(c.close).Keys("2 EXE"));
        EXPECT_EQ(ErrorBoxLastError(), c.box) << c.name;
        EXPECT_EQ(ReadTextLine(1), "1+2") << c.name;
        EXPECT_EQ(ReadTextLine(2), Right("3")) << c.name;
    }
}

TEST_F(RunLinearScreenTest, TheFractionKeyShowsTheLastResultAgainInTheOtherForm)
{
    Run(KeyScript().Keys("1 / 4 EXE"));
    EXPECT_EQ(ReadTextLine(2), Right("0.25"));
    Run(KeyScript().Keys("1 / 4 EXE FD"));
    EXPECT_EQ(ReadTextLine(2), std::string(18, ' ') + "1{BB}4");
    // Not once the next line has begun.
    Run(KeyScript().Keys("1 / 4 EXE 2 FD"));
    EXPECT_EQ(ReadTextLine(2), Right("0.25"));
}

TEST_F(RunLinearScreenTest, TheFractionAndDecimalKeysKeepTheShownFormAsAns)
{
    // 1/4 shown as a fraction becomes Ans: Ans+1 is worked out in fractions.
    Run(KeyScript().Keys("1 / 4 EXE FD + 1 EXE"));
    EXPECT_EQ(ReadTextLine(3), "Ans+1");
    EXPECT_EQ(ReadTextLine(4), std::string(18, ' ') + "5{BB}4");
    // A fraction shown as a decimal: Ans+1 is a decimal.
    Run(KeyScript().Keys("1 FRAC 4 EXE").Control(KEY_CTRL_DECIMAL).Keys("+ 1 EXE"));
    EXPECT_EQ(ReadTextLine(2), Right("0.25"));
    EXPECT_EQ(ReadTextLine(4), Right("1.25"));
}

// The exponent-shift keys turn as they do after a program's pause: 31051
// towards smaller exponents, 31052 towards larger ones.
TEST_F(RunLinearScreenTest, TheExponentShiftKeysTurnAsAfterAPause)
{
    Run(KeyScript().Keys("1 2 3 4 5 EXE").Control(31051));
    const std::string smaller = ReadTextLine(2);
    Run(KeyScript().Keys("1 2 3 4 5 EXE").Control(31052));
    const std::string larger = ReadTextLine(2);
    EXPECT_EQ(smaller, std::string(11, ' ') + "12.345{0F}+03");
    EXPECT_EQ(larger, std::string(9, ' ') + "0.012345{0F}+06");
}

TEST_F(RunLinearScreenTest, DeletingALongSelectionGoesTokenByTokenAndAcStopsIt)
{
    KeyScript keys;
    for (int i = 0; i < 60; ++i)
        keys.Press("1");
    // The first clip key opens the selection on the last token, the next two
    // take its other end two rows up: 43 tokens.
    keys.Control(KEY_CTRL_CLIP).Keys("UP UP UP");
    Run(KeyScript(keys).Keys("DEL"));
    EXPECT_EQ(ReadTextLine(1), std::string(17, '1'));
    EXPECT_EQ(ErrorBoxCount(), 0);
    ErrorBoxResetRecord();
    Run(KeyScript(keys).Press("DEL").WhileRunning("AC", 10).Keys("EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kErrBreakBox);
    // Stopped part of the way: some tokens went, the rest stay.
    const std::string all = ReadTextLine(1) + ReadTextLine(2) + ReadTextLine(3);
    EXPECT_GT(all.size(), 17u);
    EXPECT_LT(all.size(), 60u);
}

TEST_F(RunLinearScreenTest, TheInputHoldsAtMost255BytesAndAFullInputCanStillBeOverwritten)
{
    KeyScript keys;
    for (int i = 0; i < 255; ++i)
        keys.Press("1");
    // The 256th byte is refused in insert mode; in overwrite mode (SHIFT DEL)
    // the last token can still be replaced, but nothing goes past the end.
    keys.Keys("2 LEFT SHIFT DEL 3 4 EXE");
    Run(keys);
    const std::string entry = Replay(0);
    EXPECT_EQ(entry.size(), 255u);
    EXPECT_EQ(entry, std::string(254, '1') + "3");
}

TEST_F(RunLinearScreenTest, BaseNInputMapsTheFunctionKeysToHexDigitsAndRefusesThePoint)
{
    // SET UP: Mode Hex.
    Run(KeyScript().Control(KEY_CTRL_SETUP).Keys("DOWN F3 EXIT SIN . LOG EXE + 1 EXE"));
    EXPECT_EQ(ReadTextLine(1), "{1D}{1B}"); // the hex digit characters D and B
    EXPECT_EQ(ReadTextLine(2), "             000000{1D}{1B}");
    EXPECT_EQ(ReadTextLine(3), "Ans+1");
    EXPECT_EQ(ReadTextLine(4), "             000000{1D}{1C}");
    // x^2 takes no Ans in base-n input (and is refused there).
    Run(KeyScript().Control(KEY_CTRL_SETUP).Keys("DOWN F3 EXIT 1 EXE SQUARE"));
    EXPECT_EQ(ReadTextLine(3), "");
    Run(KeyScript().Control(KEY_CTRL_SETUP).Keys("DOWN F3 EXIT 1 EXE + 1"));
    EXPECT_EQ(ReadTextLine(3), "Ans+1");
    EXPECT_EQ(ReadMenuBar()[0], "d~o");
    EXPECT_EQ(ReadMenuBar()[1], "LOG");
    // F1 opens the number suffixes, which type their characters.
    Run(KeyScript().Control(KEY_CTRL_SETUP).Keys("DOWN F3 EXIT F1 1 F2"));
    const std::vector<std::string> bar = ReadMenuBar();
    EXPECT_EQ(std::vector<std::string>(bar.begin(), bar.begin() + 4), (std::vector<std::string>{"d", "h", "b", "o"}));
    EXPECT_EQ(ReadTextLine(1), "1h"); // the hexadecimal suffix character
}

TEST_F(RunLinearScreenTest, AResultTooWideForOneRowTakesTwo)
{
    SetupSet(42, 1); // a+bi
    Run(KeyScript().Keys("( 1 / 7 ) + ( 1 / 7 )").Char(0x7F50).Keys("EXE + 1"));
    EXPECT_NE(ReadTextLine(2), "");
    EXPECT_NE(ReadTextLine(3), "");
    EXPECT_EQ(ReadTextLine(4), "Ans+1");
}

TEST_F(RunLinearScreenTest, SwitchingModeBetweenNormalAndBaseNEmptiesReplay)
{
    Run(KeyScript().Keys("1 + 1 EXE").Control(KEY_CTRL_SETUP).Keys("DOWN F3 EXIT"));
    EXPECT_EQ(SetupGet(SETUP_MODE), 15);
    EXPECT_EQ(Replay(0), "<none>");
    EXPECT_EQ(ReadTextLine(1), "");
    // A change that keeps the Mode normal keeps REPLAY and the screen.
    SetupSet(SETUP_MODE, 0);
    SetupSetByte(10, 0);
    Run(KeyScript().Keys("1 + 1 EXE").Control(KEY_CTRL_SETUP).Keys("DOWN DOWN F2 EXIT"));
    EXPECT_EQ(Replay(0), "1\x89" "1");
    EXPECT_EQ(ReadTextLine(2), Right("2"));
}

TEST_F(RunLinearScreenTest, WithoutRoomForTheDocumentTwoDimensionalInputFallsBackToLinear)
{
    ASSERT_GT(FillMainMemory(), 0u);
    // Chosen in SET UP: Memory ERROR, and the screen stays linear.
    Run(KeyScript().Control(KEY_CTRL_SETUP).Keys("F1 EXIT EXIT 7"));
    EXPECT_EQ(ErrorBoxLastError(), kErrMemoryBox);
    EXPECT_EQ(SetupGet(SETUP_INPUT_MODE), 1);
    EXPECT_EQ(ReadTextLine(1), "7");
    // Found at the start: linear input without a box.
    SetupSet(SETUP_INPUT_MODE, 0);
    ErrorBoxResetRecord();
    Run(KeyScript().Keys("8"));
    EXPECT_EQ(SetupGet(SETUP_INPUT_MODE), 1);
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(ReadTextLine(1), "8");
}

TEST_F(RunLinearScreenTest, ALineReplayCannotKeepIsNotRunAndStaysForCorrection)
{
    ASSERT_GT(FillMainMemory(), 0u);
    Run(KeyScript().Keys("1 + 2 EXE EXIT 3"));
    EXPECT_EQ(ErrorBoxLastError(), kErrMemoryBox);
    EXPECT_EQ(ReadTextLine(1), "1+23");
    EXPECT_EQ(ReadTextLine(2), "");
}

TEST_F(RunLinearScreenTest, UpAndDownBrowseReplayAndLeftOrRightEditAnEntry)
{
    const struct {
        const char* keys;
        const char* line1;
    } cases[] = {
        {"AC UP", "3"},          {"AC UP UP", "2"},           {"AC UP UP UP UP", "1"},
        {"AC DOWN", "1"},        {"AC UP UP DOWN", "3"},      {"AC LEFT 0", "30"},
        {"AC RIGHT 0", "03"},    {"AC UP UP LEFT 5", "25"},   {"UP", "3"}, // after a result up does nothing
    };
    for (const auto& c : cases) {
        SetCurrentFolder("@RUNMAT");
        ReplayDelete();
        Run(KeyScript().Keys("1 EXE 2 EXE 3 EXE").Keys(c.keys));
        if (std::string(c.keys) == "UP")
            EXPECT_EQ(ReadTextLine(6), Right("3")) << c.keys;
        else
            EXPECT_EQ(ReadTextLine(1), c.line1) << c.keys;
    }
}

TEST_F(RunLinearScreenTest, ASelectionIsCopiedCutAndPasted)
{
    const struct {
        const char* name;
        int command;
        const char* line1;
        const char* clip;
    } cases[] = {
        {"copy", KEY_CTRL_COPY, "123434", "34"},
        {"cut", KEY_CTRL_CUT, "1234", "34"}, // cut leaves "12", the paste puts the "34" back
    };
    for (const auto& c : cases) {
        // The first clip cursor key opens the selection on the '3', the next
        // one takes it to the '4'.
        Run(KeyScript()
                .Keys("1 2 3 4 LEFT LEFT")
                .Control(KEY_CTRL_CLIP)
                .Keys("RIGHT RIGHT")
                .Control(static_cast<std::uint16_t>(c.command))
                .Keys("RIGHT RIGHT")
                .Control(KEY_CTRL_PASTE));
        EXPECT_EQ(ReadTextLine(1), c.line1) << c.name;
        ASSERT_EQ(ClipGetLength(), 2) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(ClipGetText()), 2), c.clip) << c.name;
    }
}

TEST_F(RunLinearScreenTest, TheInputIsStoredAsAFunctionMemoryAndRecalled)
{
    Run(KeyScript()
            .Keys("1 + 2")
            .Control(KEY_CTRL_FMEM_STORE)
            .Keys("1 EXE AC 5 +")
            .Control(KEY_CTRL_FMEM_RECALL)
            .Keys("1 EXE"));
    ASSERT_NE(FMemGetText(1), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(FMemGetText(1))), "1\x89" "2");
    EXPECT_EQ(ReadTextLine(1), "5+1+2");
}

TEST_F(RunLinearScreenTest, AcDuringALongPasteStopsItWithBreak)
{
    const std::string ones(200, '1');
    ASSERT_EQ(ClipStore(reinterpret_cast<const TokByte*>(ones.c_str()), 200), 0);
    Run(KeyScript().Control(KEY_CTRL_PASTE).WhileRunning("AC", 20));
    EXPECT_EQ(ErrorBoxLastError(), kErrBreakBox);
    const std::string line = ReadTextLine(1);
    EXPECT_FALSE(line.empty());
    EXPECT_LT(line.size(), 21u);
}

// ---- the '?' input of a program run from the screen

class RunProgramInputTest : public RunLinearScreenTest {
protected:
    // Types Prog "NAME" on the screen, EXE, then the keys.
    ShellRig::Run RunProgram(const std::string& source, std::string_view keys)
    {
        EXPECT_EQ(StoreProgram("NAME", source), MCS_OK);
        return Run(KeyScript().Char(0xED).Chars("\"NAME\"").Press("EXE").Keys(keys));
    }
};

TEST_F(RunProgramInputTest, TheInputIsShownThenTheDispResultAndTheLastValue)
{
    RunProgram("?`->`A:A*2`disp`A+1", "2 1 EXE");
    EXPECT_EQ(ReadTextLine(1), "Prog \"NAME\"");
    EXPECT_EQ(ReadTextLine(2), "?");
    EXPECT_EQ(ReadTextLine(3), "21");
    EXPECT_EQ(ReadTextLine(4), Right("42"));
    EXPECT_EQ(ReadTextLine(5), Right("- Disp -"));
    // EXE goes on: A is still 21.
    RunProgram("?`->`A:A*2`disp`A+1", "2 1 EXE EXE");
    EXPECT_EQ(ReadTextLine(4), Right("42"));
    EXPECT_EQ(ReadTextLine(5), Right("22"));
    EXPECT_EQ(ReadTextLine(6), "");
}

TEST_F(RunProgramInputTest, ARefusedOrEmptyInputIsAskedForAgainAndAcOnAnEmptyLineIsBreak)
{
    RunProgram("?`->`A:A+1", "1 + EXE EXIT 2 EXE");
    EXPECT_EQ(ErrorBoxLastError(), kErrSyntaxBox);
    EXPECT_EQ(ReadTextLine(1), "1+2");
    EXPECT_EQ(ReadTextLine(2), Right("4"));

    ErrorBoxResetRecord();
    RunProgram("?`->`A:A+1", "EXE 5 EXE");
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(ReadTextLine(4), Right("6"));

    RunProgram("?`->`A:A+1", "AC");
    EXPECT_EQ(ErrorBoxLastError(), kErrBreakBox);
}

TEST_F(RunProgramInputTest, ARefusedInputIsEditedAgainWithTheCursorAtTheFault)
{
    // "1)2" stops behind the ')', which DEL then takes away.
    RunProgram("?`->`A:A+1", "1 ) 2 EXE EXIT DEL EXE");
    EXPECT_EQ(ErrorBoxLastError(), kErrSyntaxBox);
    EXPECT_EQ(ReadTextLine(1), "12");
    EXPECT_EQ(ReadTextLine(2), Right("13"));
    // "1+" stops at its end: typing goes on there.
    ErrorBoxResetRecord();
    RunProgram("?`->`A:A+1", "1 + EXE EXIT 4 EXE");
    EXPECT_EQ(ErrorBoxLastError(), kErrSyntaxBox);
    EXPECT_EQ(ReadTextLine(1), "1+4");
    EXPECT_EQ(ReadTextLine(2), Right("6"));
}

TEST_F(RunProgramInputTest, AnOperatorTypedFirstTakesAnsInFrontOfIt)
{
    ASSERT_EQ(StoreProgram("NAME", "?`->`A:A"), MCS_OK);
    Run(KeyScript().Keys("5 EXE").Char(0xED).Chars("\"NAME\"").Keys("EXE + 1 EXE"));
    EXPECT_EQ(ReadTextLine(4), "?");
    EXPECT_EQ(ReadTextLine(5), "Ans+1");
    EXPECT_EQ(ReadTextLine(6), Right("6"));
}

TEST_F(RunProgramInputTest, AStringTargetTakesTheTypedTokens)
{
    // f3 takes the typed text as it is, unevaluated.
    RunProgram("?`->`\x16", "1 + EXE");
    ASSERT_NE(FMemGetText(3), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(FMemGetText(3))), "1\x89");
    EXPECT_EQ(ErrorBoxCount(), 0);
}

} // namespace

}  // namespace run_linear_screen_test
