// Program output as a run shows it: run lines through the interpreter with
// keys from the shell rig, the screen read back as text.
#include "calcsys/eval/ProgramOutput.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "tests/calcsys/eval/EvalText.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <string>

namespace program_output_run_test {

namespace {

constexpr int kErrCom = 10;

// 13 blanks and the 8 characters of "- Disp -" make 21, the full width of a row, so the mark ends
// at the right edge.
const std::string kMark = "             - Disp -";
const std::string kDone = "                 Done";

// Token spellings of the statements used below.
const std::string kClrText = "\xF7\x18";
const std::string kLocate = "\xF7\x10";
const std::string kRclCapt = "\xF7\x9F";
const std::string kSend = "\xF7\x11";
const std::string kReceive38k = "\xF7\x16";
const std::string kArrow = "\x0E";
const std::string kDisp = "\x0C";

// Each test gets a fresh rig and run state. Text, value and state are members, so a test can look
// at them after the run has ended or run out of keys.
class ProgramOutputRunTest : public ::testing::Test {
protected:
    void SetUp() override { ClearRunScreen(&state, 0); }

    // Runs the text as a run line with the keys; the run's result, or -1
    // when the keys ran out while it waited.
    int RunLine(const std::string& source, const KeyScript& keys = KeyScript())
    {
        text = Tokens(source);
        // Stays -1 unless RunProgramLines returns: when the keys run out, the session ends inside
        // the lambda before the assignment.
        int outcome = -1;
        rig.RunScreen(
            [&] {
                const TokByte* pos = text.data();
                return outcome = RunProgramLines(&pos, 1, &value, &state);
            },
            keys);
        return outcome;
    }

    // A failed run leaves its error code in the real part of the value.
    int Error() const { return static_cast<int>(ValueErrorCode(&value.re)); }

    ShellRig rig;
    ProgramRunState state{};
    EvalText text;
    complex_bcd value{};
};

TEST_F(ProgramOutputRunTest, TheDisplayMarkShowsWhatTheStatementLeft)
{
    const struct {
        std::string source;
        std::string firstRow;
    } cases[] = {
        {"\"ABC\"" + kDisp, "ABC"},                // a string writes no "Done"
        {kClrText + kDisp, kDone},                 // a text statement writes "Done"
        {"1+2" + kDisp, std::string(20, ' ') + "3"}, // a value right-aligned
    };
    // No keys are given, so each run ends inside the pause: the result is -1 and the mark is still
    // on row 2 when the grid is read.
    for (const auto& c : cases) {
        ClearRunScreen(&state, 0);
        EXPECT_EQ(RunLine(c.source), -1) << c.firstRow;
        EXPECT_EQ(ReadTextGrid(), c.firstRow + "\n" + kMark + "\n\n\n\n\n\n") << c.firstRow;
    }
}

TEST_F(ProgramOutputRunTest, ExeGoesOnAfterThePauseAndAcBreaks)
{
    // "B" lands on row 2, where the mark stood, so the pause takes no row of its own.
    EXPECT_EQ(RunLine("\"A\"" + kDisp + "\"B\"", KeyScript().Press("EXE")), 1);
    EXPECT_EQ(ReadTextGrid(), "A\nB\n\n\n\n\n\n");
    ClearRunScreen(&state, 0);
    // AC ends the whole run with 0, so "B" is not printed, and the mark is blanked here too.
    EXPECT_EQ(RunLine("\"A\"" + kDisp + "\"B\"", KeyScript().Press("AC")), 0);
    EXPECT_EQ(Error(), kErrBreak);
    EXPECT_EQ(ReadTextGrid(), "A\n\n\n\n\n\n\n");
}

TEST_F(ProgramOutputRunTest, ValuesScrollAtRowSeven)
{
    std::string source;
    for (int i = 1; i <= 9; ++i)
        source += std::to_string(i) + kDisp;
    KeyScript keys;
    // Eight EXE for nine pauses: the run stays in the ninth, which gives -1 and keeps the last
    // mark on the screen.
    for (int i = 1; i < 9; ++i)
        keys.Press("EXE");
    EXPECT_EQ(RunLine(source, keys), -1);
    std::string expected;
    // The mark holds row 7, which leaves six rows for values: 4 to 9 of the nine.
    for (int i = 4; i <= 9; ++i)
        expected += std::string(20, ' ') + std::to_string(i) + "\n";
    EXPECT_EQ(ReadTextGrid(), expected + kMark + "\n");
}

TEST_F(ProgramOutputRunTest, LocateWritesIntoARowAndLeavesTheCurrentRow)
{
    // From column 21 only one column is left, so "AB" is cut to "A" and does not wrap. "Y" still
    // goes to row 2, the row after "X", because neither Locate moves the current row.
    EXPECT_EQ(RunLine("\"X\":" + kLocate + "21,1,\"AB\":" + kLocate + "3,3,12.5:\"Y\""), 1);
    EXPECT_EQ(ReadTextGrid(), "X" + std::string(19, ' ') + "A\nY\n  12.5\n\n\n\n\n");
    ClearRunScreen(&state, 0);
    // Row 8 is on the display but not among the seven run rows, so it is refused like column 0
    // below.
    EXPECT_EQ(RunLine(kLocate + "1,8,\"A\""), 0);
    EXPECT_EQ(Error(), kErrArgument);
    EXPECT_EQ(RunLine(kLocate + "0,1,\"A\""), 0);
    EXPECT_EQ(Error(), kErrArgument);
    // The colon stands where the comma and the row are expected, so this is a syntax error and not
    // a range error.
    EXPECT_EQ(RunLine(kLocate + "1:1,\"A\""), 0);
    EXPECT_EQ(Error(), kErrSyntax);
}

TEST_F(ProgramOutputRunTest, LocateKeepsTheOldRowAroundItsText)
{
    // "xy" replaces only columns 3 and 4, the "CD" of the row. The current row is 2 from printing
    // the first string, not from Locate.
    EXPECT_EQ(RunLine("\"ABCDEFGHIJ\":" + kLocate + "3,1,\"xy\""), 1);
    EXPECT_EQ(ReadTextLine(1), "ABxyEFGHIJ");
    EXPECT_EQ(state.currentRow, 2);
}

TEST_F(ProgramOutputRunTest, LocateShowsAListSubName)
{
    ASSERT_EQ(ListCreate(0, 2, 1), 0);
    const TokByte name[] = {'S', 'U', 'B', 0};
    ASSERT_EQ(ListSetSubName(0, 2, name), 0);
    // The literal is split before the digit because a hex escape takes every hex digit that
    // follows it: "\x512" would be read as one character.
    EXPECT_EQ(RunLine(kLocate + "5,3,\x7F\x51" "2"), 1);
    EXPECT_EQ(ReadTextLine(3), "    SUB");
    // List 3 was not created, so it has no sub-name to show.
    EXPECT_EQ(RunLine(kLocate + "5,3,\x7F\x51" "3"), 0);
    EXPECT_EQ(Error(), kErrMemory);
    // List Ans names the answer list, whose sub-name is shown the same way.
    EXPECT_EQ(RunLine(kLocate + "1,4,\x7F\x51\xC0"), 0);
    EXPECT_EQ(Error(), kErrMemory);
    // List number 0 is the answer list, the one that failed just above while it did not exist.
    ASSERT_EQ(ListCreate(0, 0, 1), 0);
    const TokByte ansName[] = {'A', 'N', 'S', 0};
    ASSERT_EQ(ListSetSubName(0, 0, ansName), 0);
    EXPECT_EQ(RunLine(kLocate + "1,4,\x7F\x51\xC0[0]"), 1);
    EXPECT_EQ(ReadTextLine(4), "ANS");
    // Text after the list operand makes it an expression, which a list is not.
    EXPECT_EQ(RunLine(kLocate + "1,5,\x7F\x51" "2)"), 0);
    EXPECT_EQ(Error(), kErrSyntax);
    EXPECT_EQ(ReadTextLine(5), "");
}

TEST_F(ProgramOutputRunTest, TheInputPromptAndItsSyntax)
{
    // The input line waits below the prompt; what it takes is stored.
    EXPECT_EQ(RunLine("\"ABC\"?" + kArrow + "A"), -1);
    EXPECT_EQ(ReadTextLine(1), "ABC?");
    ClearRunScreen(&state, 0);
    // The typed 7 is echoed on row 2, below the prompt, and EXE lets the run finish with 1.
    EXPECT_EQ(RunLine("\"ABC\"?" + kArrow + "A", KeyScript().Keys("7 EXE")), 1);
    EXPECT_EQ(ReadTextLine(1), "ABC?");
    EXPECT_EQ(ReadTextLine(2), "7");
    for (const std::string& source : {std::string("?"), std::string("?A"), "?" + kArrow, std::string("\"P\"?1")}) {
        ClearRunScreen(&state, 0);
        // The result is 0 and not -1 although no keys are given: the bad syntax is found before
        // the input line waits.
        EXPECT_EQ(RunLine(source), 0) << source;
        EXPECT_EQ(Error(), kErrSyntax) << source;
    }
}

TEST_F(ProgramOutputRunTest, ClearStatementsInARun)
{
    ASSERT_EQ(ListCreate(0, 3, 1), 0);
    ASSERT_EQ(MatCreate(1, 1, 1), 0);
    // Two statements in one run line: the first removes list 3, the second matrix A, as the two
    // size queries below confirm.
    EXPECT_EQ(RunLine("\xF7\x1A" "3:\xF9\x1E" "A"), 1);
    int rows = 0;
    int columns = 0;
    EXPECT_EQ(ListGetSize(0, 3), 0);
    EXPECT_NE(MatGetSize(1, &rows, &columns), 0);
    // Both digits are read as the number 30, which is refused. It is not taken as list 3 with a 0
    // behind it.
    EXPECT_EQ(RunLine("\xF7\x1A" "30"), 0);
    EXPECT_EQ(Error(), kErrArgument);
}

TEST_F(ProgramOutputRunTest, TransfersAnswerComErrorAndReceiveLeavesTheLetter)
{
    EXPECT_EQ(RunLine(kSend + "A)"), 0);
    EXPECT_EQ(Error(), kErrCom);
    // A known value, so that a Receive that stored anything else would show. The statement itself
    // succeeds, unlike Send above.
    SetLetter('A', 4);
    EXPECT_EQ(RunLine(kReceive38k + "A"), 1);
    complex_bcd a{};
    AlphaGet('A', &a);
    EXPECT_EQ(AsDouble(a), 4.0);
}

TEST_F(ProgramOutputRunTest, CaptureRecallShowsAStoredCaptureAndMissesAMissingOne)
{
    PutGlyph(2, 5, 'K');
    ASSERT_EQ(CaptureStore(3), 0);
    ClearVram();
    // The recalled picture waits for a key, so without one the run ends at -1 with the picture
    // showing. EXIT below goes on and takes the picture away again.
    EXPECT_EQ(RunLine(kRclCapt + "3"), -1);
    EXPECT_EQ(ReadTextLine(5), " K");
    EXPECT_EQ(RunLine(kRclCapt + "3", KeyScript().Press("EXIT")), 1);
    EXPECT_EQ(ReadTextLine(5), "");
    // Nothing was stored as capture 4, so the statement fails at once and does not wait.
    EXPECT_EQ(RunLine(kRclCapt + "4"), 0);
    EXPECT_EQ(Error(), kErrMemory);
}

} // namespace

}  // namespace program_output_run_test
