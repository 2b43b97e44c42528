// The seven text rows of a program run: laying texts and values into them,
// scrolling, and the display-mark pause that re-prints a value in place.
#include "calcsys/eval/ProgramOutput.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"
#include "tests/calcsys/eval/EvalText.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace program_rows_test {

namespace {

const char kMark[] = "             - Disp -";

// Reads a row from the run state and not from the screen, which can differ until the rows are
// redrawn. Rows have a fixed width, so the length is passed explicitly. An all-blank row gives "":
// find_last_not_of returns npos, and npos + 1 is 0.
std::string RowText(const ProgramRunState& state, int row)
{
    std::string text(state.rows[row - 1], kRunRowBytes);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The tests call the row functions directly on one run state, then compare the state's rows, its
// current row and the screen read back as text.
class ProgramRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearRunScreen(&state, 0);
        std::memset(&level, 0, sizeof level);
    }

    // Fills rows 1..7 with "1".."7" the way a run prints them.
    void FillRows()
    {
        // The seventh print fills row 7 without scrolling. The current row is then kRunRowsFull,
        // and the scroll waits until another row is needed.
        for (char c = '1'; c <= '7'; ++c)
            PrintRunText(&state, Tokens(std::string(1, c)).data(), 0, 1);
    }

    // Prints the value as the display mark does before its pause.
    void ShowValue(const complex_bcd& value)
    {
        // The first call makes room for the value, the second for the mark below it. With full
        // rows each of them scrolls once, so a one-line value ends on row 6 and row 7 is free for
        // the mark.
        OpenRunRow(&state, 1);
        char text[64] = {};
        FormatValueDefault(&value, text);
        PrintValueRows(&state, text, &printState);
        OpenRunRow(&state, 1);
        RedrawRunRows(&state);
    }

    ShellRig rig;
    ProgramRunState state{};
    ProgramLevel level{};
    // Number of lines the value took when last printed, 1 or 2. It is handed back to the next
    // print, which needs it to replace the old lines.
    int printState = 0;
};

TEST_F(ProgramRowsTest, TextsAppendRowByRowAndLongLinesWrap)
{
    PrintRunText(&state, Tokens("ABC").data(), 0, 1);
    // 25 columns wrap as 21 + 4 onto rows 2 and 3, so the next free row is 4.
    PrintRunText(&state, Tokens(std::string(25, 'X')).data(), 0, 1);
    EXPECT_EQ(ReadTextGrid(), "ABC\nXXXXXXXXXXXXXXXXXXXXX\nXXXX\n\n\n\n\n");
    EXPECT_EQ(state.currentRow, 4);
}

TEST_F(ProgramRowsTest, ThirtyColumnsAtRowSevenScrollOneLineAndLeaveTheRowsFull)
{
    for (int i = 0; i < 6; ++i)
        PrintRunText(&state, Tokens(std::string(1, static_cast<char>('1' + i))).data(), 0, 1);
    ASSERT_EQ(state.currentRow, 7);
    // 30 columns need two rows, 21 + 9, but only row 7 is free: one line scrolls out, and "1" is
    // gone.
    PrintRunText(&state, Tokens(std::string(30, 'Y')).data(), 0, 1);
    EXPECT_EQ(ReadTextGrid(), "2\n3\n4\n5\n6\nYYYYYYYYYYYYYYYYYYYYY\nYYYYYYYYY\n");
    EXPECT_EQ(state.currentRow, kRunRowsFull);
    // Only now does the scroll put off by the full rows take place: the nine "Y" move up to row 6.
    PrintRunText(&state, Tokens("Z").data(), 0, 1);
    EXPECT_EQ(ReadTextLine(6), "YYYYYYYYY");
    EXPECT_EQ(ReadTextLine(7), "Z");
    EXPECT_EQ(state.currentRow, kRunRowsFull);
}

TEST_F(ProgramRowsTest, ATextLongerThanTheRowsShowsItsLastSevenLines)
{
    std::string text;
    // Nine full lines "A" to "I" and the short "END" make ten, so the first three are dropped and
    // "D" is on top.
    for (char c = 'A'; c <= 'I'; ++c)
        text += std::string(21, c);
    text += "END";
    PrintRunText(&state, Tokens(text).data(), 0, 1);
    EXPECT_EQ(ReadTextLine(1), std::string(21, 'D'));
    EXPECT_EQ(ReadTextLine(6), std::string(21, 'I'));
    EXPECT_EQ(ReadTextLine(7), "END");
    EXPECT_EQ(state.currentRow, kRunRowsFull);
}

TEST_F(ProgramRowsTest, NewlinesAndTokenNamesEndAndFillLines)
{
    // A newline ends its row; "ClrText" is one token of seven columns.
    PrintRunText(&state, Tokens("AB\x0D" "\xF7\x18" "C").data(), 0, 1);
    // The newline is drawn as a glyph of its own and takes a column of the row it ends. The reader
    // spells it {0D}.
    EXPECT_EQ(ReadTextLine(1), "AB{0D}");
    EXPECT_EQ(ReadTextLine(2), "ClrTextC");
    EXPECT_EQ(state.currentRow, 3);
    // A newline right after 21 columns takes a row of its own.
    PrintRunText(&state, Tokens(std::string(21, 'Q') + "\x0D" "R").data(), 0, 1);
    EXPECT_EQ(ReadTextLine(3), std::string(21, 'Q'));
    // The 21 "Q" leave no column for the newline glyph, so it goes to the next row and ends that
    // one. The text takes three rows, from 3 to 5, and the next free row is 6.
    EXPECT_EQ(ReadTextLine(4), "{0D}");
    EXPECT_EQ(ReadTextLine(5), "R");
    EXPECT_EQ(state.currentRow, 6);
}

TEST_F(ProgramRowsTest, AnEmptyTextPrintsABlankRow)
{
    PrintRunText(&state, Tokens("A").data(), 0, 1);
    // An empty text still uses up a row: "B" is printed on row 3, not on row 2.
    PrintRunText(&state, Tokens("").data(), 0, 1);
    PrintRunText(&state, Tokens("B").data(), 0, 1);
    EXPECT_EQ(ReadTextGrid(), "A\n\nB\n\n\n\n\n");
}

TEST_F(ProgramRowsTest, EditModeKeepsTheCursorTokenInSightAndLeavesTheCurrentRow)
{
    // 200 columns with the cursor on the 30th token: nothing before it is
    // dropped, so the text shows from its start, cut at row 7.
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += static_cast<char>('A' + i % 26);
    // A value that would be noticed if edit mode printed from the current row or moved it. The
    // text starts at row 1 all the same.
    state.currentRow = 5;
    PrintRunText(&state, Tokens(text).data(), 29, 0);
    EXPECT_EQ(ReadTextLine(1), text.substr(0, 21));
    // Row 7 starts after six full lines, at 6 * 21 = 126.
    EXPECT_EQ(ReadTextLine(7), text.substr(126, 21));
    EXPECT_EQ(state.currentRow, 5);
    // The cursor at the end drops the first lines as in append mode.
    PrintRunText(&state, Tokens(text).data(), 200, 0);
    // 200 columns are nine full lines and one of 11. The last seven of these ten are shown, so row
    // 1 starts at 3 * 21 = 63 and row 7 at 9 * 21 = 189.
    EXPECT_EQ(ReadTextLine(7), text.substr(189));
    EXPECT_EQ(ReadTextLine(1), text.substr(63, 21));
}

TEST_F(ProgramRowsTest, OpeningAFullRowScrollsAndReprintsOnRequest)
{
    FillRows();
    ASSERT_EQ(state.currentRow, kRunRowsFull);
    // With 0 only the rows in the state scroll. The screen keeps the old picture until something
    // redraws it.
    OpenRunRow(&state, 0);
    EXPECT_EQ(state.currentRow, 7);
    EXPECT_EQ(RowText(state, 1), "2");
    EXPECT_EQ(RowText(state, 7), "");
    EXPECT_EQ(ReadTextLine(1), "1"); // not printed yet
    // Marks the rows as full again to force a second scroll. Its redraw shows both scrolls at
    // once, so the screen goes from "1" straight to "3" on top.
    state.currentRow = kRunRowsFull;
    OpenRunRow(&state, 1);
    EXPECT_EQ(ReadTextGrid(), "3\n4\n5\n6\n7\n\n\n");
}

TEST_F(ProgramRowsTest, RedrawBlanksTheLastLineOnlyAfterACoveringScreen)
{
    PrintRunText(&state, Tokens("A").data(), 0, 1);
    LocateText(1, 8);
    PrintText("BAR");
    RedrawRunRows(&state);
    EXPECT_EQ(ReadTextLine(8), "BAR");
    state.rowsCovered = 1;
    RedrawRunRows(&state);
    EXPECT_EQ(ReadTextLine(8), "");
    EXPECT_EQ(state.rowsCovered, 0);
}

TEST_F(ProgramRowsTest, ClearingResetsRowsAndScreen)
{
    FillRows();
    state.rowsCovered = 1;
    ClearRunScreen(&state, 1);
    EXPECT_EQ(ReadTextGrid(), "\n\n\n\n\n\n\n");
    EXPECT_EQ(state.currentRow, 1);
    EXPECT_EQ(state.rowsCovered, 0);
    // The buffer must hold blanks over its whole width, not zero bytes, since rows are printed and
    // compared at full width.
    EXPECT_EQ(std::string(state.rows[3], kRunRowBytes), std::string(kRunRowBytes, ' '));
}

TEST_F(ProgramRowsTest, AValueIsRightAlignedWithTheMarkRowBelow)
{
    ShowValue(Evaluate(Tokens("1+2")).value);
    ShowDispMark(&state);
    EXPECT_EQ(ReadTextLine(1), std::string(20, ' ') + "3");
    EXPECT_EQ(ReadTextLine(2), kMark);
    EXPECT_EQ(printState, 1);
    ClearDispMark(&state);
    EXPECT_EQ(ReadTextLine(2), "");
}

TEST_F(ProgramRowsTest, TheMarkStaysWhileTheRowsAreCovered)
{
    ShowDispMark(&state);
    // While another screen covers the rows, clearing the mark must not write into that screen. The
    // mark drawn before stays visible here and shows that nothing was written.
    state.rowsCovered = 1;
    ClearDispMark(&state);
    EXPECT_EQ(ReadTextLine(1), kMark);
}

TEST_F(ProgramRowsTest, MeasureStopsAtTheFirstLineEnd)
{
    char display[2 * 22 + kTokenTextBytes];
    // The newline counts as a column, so the result is 3, and "CD" behind it is not looked at.
    EXPECT_EQ(MeasureTextLine(Tokens("AB\x0D" "CD").data(), display), 3);
    EXPECT_STREQ(display, "AB\x0D");
    // A text too long for a row measures 22, one more than the 21 columns that fit. Measuring
    // stops there and does not go on to 30.
    EXPECT_EQ(MeasureTextLine(Tokens(std::string(30, 'A')).data(), display), 22);
    EXPECT_EQ(MeasureTextLine(Tokens("").data(), display), 0);
}

// ---- the pause

class DisplayPauseTest : public ProgramRowsTest {
protected:
    // Result keeps its former value when the keys run out inside the pause, since the assignment
    // is not reached. Such a call leaves the screen as it is during the pause, so a test can check
    // it and then pause again with more keys.
    ShellRig::Run Pause(const KeyScript& keys)
    {
        return rig.RunScreen([&] { return result = DisplayPause(&state, &value, &printState, &level); }, keys);
    }

    complex_bcd value{};
    int result = -1;
};

TEST_F(DisplayPauseTest, ExeEndsThePauseAndBlanksTheMark)
{
    value = Evaluate(Tokens("1+2")).value;
    ShowValue(value);
    const ShellRig::Run run = Pause(KeyScript().Control(KEY_CTRL_EXE));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadTextGrid(), std::string(20, ' ') + "3\n\n\n\n\n\n\n");
}

TEST_F(DisplayPauseTest, AcIsBreakError)
{
    value = Evaluate(Tokens("1+2")).value;
    ShowValue(value);
    Pause(KeyScript().Press("AC"));
    EXPECT_EQ(result, 0);
    // The error is written into the value that was being shown, so the caller finds it where a
    // result would be.
    EXPECT_EQ(ValueErrorCode(&value.re), kErrBreak);
    EXPECT_EQ(ReadTextLine(2), "");
}

TEST_F(DisplayPauseTest, FractionAndDecimalKeysReprintTheValueInPlace)
{
    value = Evaluate(Tokens("1#3")).value;
    ShowValue(value);
    ASSERT_EQ(ReadTextLine(1), std::string(18, ' ') + "1{BB}3");
    // There is no EXE, so the pause is left open and the mark must still be on row 2 after the
    // reprint.
    Pause(KeyScript().Control(KEY_CTRL_DECIMAL));
    EXPECT_EQ(ReadTextLine(1), "         0.3333333333");
    EXPECT_EQ(ReadTextLine(2), kMark);
    EXPECT_EQ(ReadTextLine(3), "");
    Pause(KeyScript().Control(KEY_CTRL_FRACTION).Control(KEY_CTRL_EXE));
    EXPECT_EQ(ReadTextLine(1), std::string(18, ' ') + "1{BB}3");
    EXPECT_EQ(ReadTextLine(2), "");
    EXPECT_EQ(result, 1);
    // Two reprints have taken no new rows: the value is still on row 1, and the next output goes
    // to row 2.
    EXPECT_EQ(state.currentRow, 2);
}

TEST_F(DisplayPauseTest, TheTwoLineKeyShowsAComplexValueOnTwoLines)
{
    SetupSet(SETUP_COMPLEX_MODE, 1); // a+bi
    value = Evaluate(Tokens("1#3+2\x7F\x50")).value;
    // Makes sure that the value has an imaginary part, since without one there would be no second
    // line to test.
    ASSERT_NE(value.im.b[0], 0);
    ShowValue(value);
    ASSERT_EQ(printState, 1);
    Pause(KeyScript().Control(KEY_CTRL_TWO_LINES));
    EXPECT_EQ(printState, 2);
    // In the sexagesimal form, one part a line.
    EXPECT_EQ(ReadTextLine(1), "             0{9C}20{E596}00{E598}");
    EXPECT_EQ(ReadTextLine(2), "           +2{9C}00{E596}00{E598}{7F50}");
    // The value has grown from one line to two, so the mark has moved from row 2 to row 3.
    EXPECT_EQ(ReadTextLine(3), kMark);
}

TEST_F(DisplayPauseTest, AReprintOnTwoLinesAtTheBottomScrollsTheRowsAndKeepsTheMarkBelow)
{
    SetupSet(SETUP_COMPLEX_MODE, 1); // a+bi
    FillRows();
    value = Evaluate(Tokens("1#3+2\x7F\x50")).value;
    ShowValue(value);
    // Two of the seven rows have scrolled out, one for the value and one for the mark.
    ASSERT_EQ(ReadTextGrid(), "3\n4\n5\n6\n7\n" + std::string(15, ' ') + "1{BB}3+2{7F50}\n\n");
    // The value now needs two rows and the mark a third, but only rows 6 and 7 are left. One more
    // line scrolls out, so "4" comes to the top.
    Pause(KeyScript().Control(KEY_CTRL_FRACTION));
    EXPECT_EQ(printState, 2);
    EXPECT_EQ(ReadTextGrid(), "4\n5\n6\n7\n" + std::string(18, ' ') + "1{BB}3\n" + std::string(18, ' ') + "+2{7F50}\n" +
                                  kMark + "\n");
    // The value already has two lines, so this reprint needs no further scroll and "4" stays on
    // row 1. EXE then blanks the mark's row 7, which becomes the current row.
    Pause(KeyScript().Control(KEY_CTRL_TWO_LINES).Control(KEY_CTRL_EXE));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadTextLine(1), "4");
    EXPECT_EQ(ReadTextLine(7), "");
    EXPECT_EQ(state.currentRow, 7);
}

TEST_F(ProgramRowsTest, AReprintOnOneLineAfterTwoLeavesNoStaleSecondLine)
{
    PrintRunText(&state, Tokens("TOP").data(), 0, 1);
    OpenRunRow(&state, 1);
    PrintValueRows(&state, "12\x0D" "+3", &printState);
    OpenRunRow(&state, 1);
    ShowDispMark(&state);
    ASSERT_EQ(ReadTextGrid(), "TOP\n" + std::string(19, ' ') + "12\n" + std::string(19, ' ') + "+3\n" + kMark + "\n\n\n\n");
    // One line replaces two: the old second line "+3" must go, and the mark moves up from row 4 to
    // row 3 to stay right below the value.
    PrintValueRows(&state, "45", &printState);
    EXPECT_EQ(ReadTextGrid(), "TOP\n" + std::string(19, ' ') + "45\n" + kMark + "\n\n\n\n\n");
    EXPECT_EQ(printState, 1);
    EXPECT_EQ(state.currentRow, 3);
    // And back to two lines: the mark moves down again.
    PrintValueRows(&state, "6\x0D" "7", &printState);
    EXPECT_EQ(ReadTextGrid(), "TOP\n" + std::string(20, ' ') + "6\n" + std::string(20, ' ') + "7\n" + kMark + "\n\n\n\n");
}

TEST_F(ProgramRowsTest, AReprintAtTheBottomKeepsTheValueAboveTheMark)
{
    FillRows();
    OpenRunRow(&state, 1);
    PrintValueRows(&state, "1\x0D" "2", &printState);
    OpenRunRow(&state, 1);
    ShowDispMark(&state);
    ASSERT_EQ(ReadTextGrid(), "4\n5\n6\n7\n" + std::string(20, ' ') + "1\n" + std::string(20, ' ') + "2\n" + kMark + "\n");
    // The shorter value stays on row 5, where the longer one began, and the mark moves up to row
    // 6. Lines scrolled out earlier do not come back, so row 7 is left blank.
    PrintValueRows(&state, "3", &printState);
    EXPECT_EQ(ReadTextGrid(), "4\n5\n6\n7\n" + std::string(20, ' ') + "3\n" + kMark + "\n\n");
}

TEST_F(DisplayPauseTest, NoReprintAfterATextStatement)
{
    // After a text statement there is no value on the rows to reprint, so the decimal key does
    // nothing and only EXE has an effect.
    state.outputMode = kRunOutputText;
    PrintRunText(&state, Tokens("ABC").data(), 0, 1);
    RedrawRunRows(&state);
    Pause(KeyScript().Control(KEY_CTRL_DECIMAL).Control(KEY_CTRL_EXE));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadTextGrid(), "ABC\n\n\n\n\n\n\n");
}

TEST_F(DisplayPauseTest, TheGraphKeyShowsTheKeptGraphScreenWhoseExeEndsThePause)
{
    SetCurrentFolder("@PROG");
    // Removes any graph screen kept from before, so that the graph key finds nothing to show and
    // has to start from a cleared picture.
    GrpModeDelete();
    value = Evaluate(Tokens("1+2")).value;
    ShowValue(value);
    Pause(KeyScript().Control(KEY_CTRL_GRAPH_TEXT).Control(KEY_CTRL_EXE));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ValueErrorCode(&value.re), 0u);
    // EXE was pressed on the graph screen, so the rows are still covered when the pause ends. The
    // flag tells the next redraw to restore them.
    EXPECT_EQ(state.rowsCovered, 1);
    EXPECT_EQ(GrpModeGet(), 11); // nothing was kept: a cleared picture now is
}

TEST_F(DisplayPauseTest, ABaseNModeIgnoresTheGraphKeyAndTheOtherForms)
{
    SetupSet(SETUP_MODE, 1); // binary
    value = Evaluate(Tokens("5")).value;
    ShowValue(value);
    // Taken before the pause starts. If one of the keys had reprinted the value in another form,
    // row 1 would differ from this copy.
    const std::string paused = ReadTextGrid();
    Pause(KeyScript()
              .Control(KEY_CTRL_GRAPH_TEXT)
              .Control(KEY_CTRL_DECIMAL)
              .Control(KEY_CTRL_FRACTION)
              .Control(KEY_CTRL_EXE));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(state.rowsCovered, 0);
    EXPECT_EQ(ReadTextLine(1), paused.substr(0, paused.find('\n')));
}

TEST_F(DisplayPauseTest, OptnOpensTheOptionMenuOnlyWhenAValueOfAnOrdinaryProgramIsShown)
{
    const auto labelsAfterOptn = [&] {
        // Wipes the labels of the previous call, so that those read below come from this pause
        // alone.
        ClearVram();
        ShowValue(value);
        // No key follows OPTN, so the session ends with the menu still open and its labels can be
        // read.
        Pause(KeyScript().Press("OPTN"));
        std::string labels;
        for (const std::string& label : ReadMenuBar())
            labels += label;
        return labels;
    };
    value = Evaluate(Tokens("1+2")).value;
    EXPECT_NE(labelsAfterOptn(), "");
    const std::uint8_t item[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 'A', 0};
    ASSERT_EQ(McsCreateByKind(kProgramItemKind, "BASEN", sizeof item, item), 0);
    // The pause looks up the running program by the level's name: with this item named there, the
    // same value no longer gets an option menu.
    std::strcpy(level.programName, "BASEN");
    EXPECT_EQ(labelsAfterOptn(), "");
    // Takes the program name away again, so that the text output mode alone accounts for the
    // missing menu.
    level = ProgramLevel{};
    state.outputMode = kRunOutputText;
    EXPECT_EQ(labelsAfterOptn(), "");
}

TEST_F(DisplayPauseTest, TheViewWindowKeyOpensTheSettingsOverThePause)
{
    value = Evaluate(Tokens("1+2")).value;
    ShowValue(value);
    Pause(KeyScript().Control(KEY_CTRL_VWINDOW));
    EXPECT_EQ(ReadTextLine(1), "View Window");
    RedrawRunRows(&state); // the run above ended inside the settings screen
    // EXIT leads back into the pause with the rows restored, and EXE then ends it as usual. The
    // settings screen leaves nothing behind.
    Pause(KeyScript().Control(KEY_CTRL_VWINDOW).Press("EXIT").Control(KEY_CTRL_EXE));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadTextGrid(), std::string(20, ' ') + "3\n\n\n\n\n\n\n");
}

TEST_F(DisplayPauseTest, TheMenuStateComesBack)
{
    // The mask and the menu are set before the pause, so the checks after it fail if the pause
    // leaves its own in place.
    SetKeyMenuMask(5);
    PushMenu(213);
    value = Evaluate(Tokens("1+2")).value;
    ShowValue(value);
    Pause(KeyScript().Control(KEY_CTRL_EXE));
    EXPECT_EQ(GetKeyMenuMask(), 5);
    EXPECT_EQ(TopMenu(), 213);
    EXPECT_EQ(ShownMenuId(), 213);
}

} // namespace

}  // namespace program_rows_test
