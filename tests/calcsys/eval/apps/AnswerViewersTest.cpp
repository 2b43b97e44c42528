// The list and matrix answer viewers through the rig: windows and bracket
// ends, the cursor's wrap, the two-line bottom value, AC, the V-Window key,
// the option page's re-format keys, the refusals, and the run result screen
// that opens them for a program's answer.
#include "calcsys/eval/ProgramOutput.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/apps/AnswerViewers.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "tests/calcsys/eval/ProgramText.h"
#include "tests/calcsys/eval/apps/MatrixTestSupport.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <string>

namespace answer_viewers_test {

namespace {

using namespace matrix_test_support;

// KES_SOURCE_DIR has to be a string literal, since it is joined to the path when the code is
// compiled.
inline ::testing::AssertionResult MatchesViewerGolden(const std::string& name)
{
    return MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/eval/apps/golden", name);
}

// List Ans with the elements 1, 2, ... or the texts given.
void MakeListAns(int count, const std::vector<std::string>& texts = {})
{
    // An earlier test may have left a list here. The result is ignored because there may equally
    // be none.
    ListDelete(0, 0);
    // A failed assertion in this helper leaves only the helper; the calling test goes on and fails
    // later at its own checks.
    ASSERT_EQ(ListCreate(0, 0, count), 0);
    for (int i = 0; i < count; ++i) {
        // When texts are given there must be at least count of them, since the index is not
        // checked. Texts count from 0 and list elements from 1.
        const complex_bcd v = texts.empty() ? Value(std::to_string(i + 1)) : Value(texts[static_cast<std::size_t>(i)]);
        ASSERT_EQ(ListSetElement(0, 0, i + 1, &v), 0);
    }
}

// The value expected in the bottom line, set against the right edge of 21 columns: "14" gets 19
// blanks before it. The subtraction is unsigned, so a text longer than 21 characters would wrap
// round to a huge count.
std::string Bottom(const std::string& text)
{
    return std::string(21 - text.size(), ' ') + text;
}

class AnswerViewersTest : public ::testing::Test {
protected:
    void SetUp() override { ErrorBoxResetRecord(); }

    // Starts the viewer anew for each script, so the cursor begins at element 1 each time and
    // moves do not add up between calls. The menu reset keeps an option page left open by an
    // earlier script out of the next one.
    ShellRig::Run List(const KeyScript& keys)
    {
        MenuSystemReset();
        return rig.RunScreen([this] { return result = ListAnswerViewerRun(0, 0, &key); }, keys);
    }
    ShellRig::Run Matrix(int n, const KeyScript& keys)
    {
        MenuSystemReset();
        // The result is assigned inside the lambda, so it changes only when the viewer returns. If
        // the keys run out first it keeps its former value, and the returned flag of the run is
        // what tells the two apart.
        return rig.RunScreen([this, n] { return result = MatrixAnswerViewerRun(n, &key); }, keys);
    }

    ShellRig rig;
    int key = 0;
    int result = -1;
};

TEST_F(AnswerViewersTest, ThreeElementsShowWithBothBracketEndsAndTheCursorWraps)
{
    MakeListAns(3);
    List(KeyScript());
    EXPECT_TRUE(MatchesViewerGolden("list_viewer_three"));
    // A strip 4 pixels wide from y 8 to y 31. The bracket opens at y 10 and closes at y 30, which
    // leaves room for three elements of eight pixel rows each.
    EXPECT_EQ(Pixels(12, 8, 4, 24),
              "....\n....\n###.\n#...\n#...\n#...\n#...\n#...\n#...\n#...\n#...\n#...\n#...\n#...\n#...\n#...\n"
              "#...\n#...\n#...\n#...\n#...\n#...\n###.\n....");
    EXPECT_EQ(ReadTextLine(7), Bottom("1"));
    List(KeyScript().Keys("DOWN DOWN"));
    EXPECT_EQ(ReadTextLine(7), Bottom("3"));
    // Three steps down from element 1 pass 2 and 3 and wrap to 1.
    List(KeyScript().Keys("DOWN DOWN DOWN"));
    EXPECT_EQ(ReadTextLine(7), Bottom("1"));
    List(KeyScript().Keys("UP"));
    EXPECT_EQ(ReadTextLine(7), Bottom("3"));
    // RIGHT goes to element 2, the first LEFT back to 1, and the second LEFT wraps to 3.
    List(KeyScript().Keys("RIGHT LEFT LEFT"));
    EXPECT_EQ(ReadTextLine(7), Bottom("3"));
}

TEST_F(AnswerViewersTest, WindowsOfFiveAndSixElementsAndTheirBracketEnds)
{
    // Five: both ends, the bottom one at y 46.
    MakeListAns(5);
    List(KeyScript());
    // Two elements more than in the test of three move the closing end from y 30 to y 46, again
    // eight rows an element.
    EXPECT_EQ(Pixels(12, 45, 4, 3), "#...\n###.\n....");
    EXPECT_EQ(Pixels(12, 10, 4, 1), "###.");
    // Six, scrolled by one: no ends, the lines from y 8 to y 47.
    MakeListAns(6);
    List(KeyScript().Keys("DOWN DOWN DOWN DOWN DOWN"));
    EXPECT_EQ(ReadTextLine(7), Bottom("6"));
    // The window holds elements 2 to 6. The upright line already stands at y 8, where a list shown
    // from its first element has blank rows, so the bracket is seen to go on above.
    EXPECT_EQ(Pixels(12, 8, 4, 3), "#...\n#...\n#...");
    EXPECT_EQ(Pixels(12, 46, 4, 3), "###.\n....\n...."); // the last element is shown: an end
}

TEST_F(AnswerViewersTest, NineHundredNinetyNineElementsWrapAtTheLast)
{
    ListDelete(0, 0);
    ASSERT_EQ(ListCreate(0, 0, 999), 0);
    // Only the last element is given a value, so 77 in the bottom line can come from no other
    // place; element 1 still shows 0.
    const complex_bcd last = Value("77");
    ASSERT_EQ(ListSetElement(0, 0, 999, &last), 0);
    List(KeyScript().Press("UP"));
    EXPECT_EQ(ReadTextLine(7), Bottom("77"));
    // UP wraps from 1 to 999 and DOWN wraps back, which must also bring the window back to the
    // beginning.
    List(KeyScript().Keys("UP DOWN"));
    EXPECT_EQ(ReadTextLine(7), Bottom("0"));
    EXPECT_EQ(Pixels(12, 10, 4, 1), "###."); // the window from element 1 again
}

TEST_F(AnswerViewersTest, ATwoLineElementShrinksTheWindowToFourRows)
{
    MakeListAns(6, {"1", "2", "1.23456789012,9.87654321098", "4", "5", "6"});
    List(KeyScript().Keys("DOWN DOWN"));
    EXPECT_NE(ReadTextLine(6), "");
    EXPECT_NE(ReadTextLine(7), "");
    // Four rows: the brackets end at y 38 and go one further, no end.
    EXPECT_EQ(Pixels(12, 38, 4, 3), "#...\n#...\n....");
}

TEST_F(AnswerViewersTest, AcClosesAnOpenOptionMenuFirst)
{
    MakeListAns(3);
    // The first AC is used up by closing the menu. The viewer is still waiting when the keys end,
    // so the run has not returned and the menu bar is empty.
    const ShellRig::Run open = List(KeyScript().Keys("OPTN AC"));
    EXPECT_FALSE(open.returned);
    EXPECT_EQ(ReadMenuBar()[0], "");
    // With the menu gone, the second AC ends the viewer and is handed on through key.
    const ShellRig::Run closed = List(KeyScript().Keys("OPTN AC AC"));
    EXPECT_TRUE(closed.returned);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(key, KEY_CTRL_AC);
    List(KeyScript().Press("EXIT"));
    EXPECT_EQ(key, KEY_CTRL_EXIT);
}

TEST_F(AnswerViewersTest, TheOptionPageReachesTheThreeFormsWithoutAKey)
{
    MakeListAns(1, {"12345"});
    List(KeyScript().Press("OPTN"));
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"2Ln", "<ENG", "ENG>", "", "", ""}));
    const std::string plain = Bottom("12345");
    // Each form is tried in a fresh run, so it is compared with the plain value and not with the
    // form chosen before it.
    for (const char* f : {"F1", "F2", "F3"}) {
        List(KeyScript().Press("OPTN").Press(f));
        EXPECT_NE(ReadTextLine(7), plain) << f;
    }
    // With one element DOWN wraps to the same element, yet the plain form comes back: a chosen
    // form lasts only until the cursor key.
    List(KeyScript().Keys("OPTN F3 DOWN"));
    EXPECT_EQ(ReadTextLine(7), plain);
}

TEST_F(AnswerViewersTest, TheViewWindowKeyOpensTheSettingsAndComesBack)
{
    MakeListAns(3);
    List(KeyScript());
    // The whole screen is kept as an image, so the check after EXIT covers the grid, the brackets
    // and the bottom value together.
    const std::string shown = VramToPbm();
    List(KeyScript().Control(KEY_CTRL_VWINDOW));
    EXPECT_NE(VramToPbm(), shown);
    List(KeyScript().Control(KEY_CTRL_VWINDOW).Press("EXIT"));
    EXPECT_EQ(VramToPbm(), shown);
}

TEST_F(AnswerViewersTest, AMissingOrEmptyListAndAMissingMatrixGiveMemoryError)
{
    ListDelete(0, 0);
    EXPECT_EQ(ListAnswerViewerRun(0, 0, &key), 4);
    // Creating a list of no elements may be refused. The empty case is then skipped, as there is
    // nothing to open.
    if (ListCreate(0, 0, 0) == 0) {
        // Cleared so that the blank corner below can show that nothing was drawn there before the
        // refusal.
        ClearVram();
        EXPECT_EQ(ListAnswerViewerRun(0, 0, &key), 4);
        EXPECT_EQ(Pixels(0, 0, 4, 4), "....\n....\n....\n....");
    }
    MatDelete(0);
    EXPECT_EQ(MatrixAnswerViewerRun(0, &key), 4);
}

TEST_F(AnswerViewersTest, TheMatrixViewerMovesOverAnEightBySixMatrix)
{
    MakeMatrix(0, 8, 6);
    Matrix(0, KeyScript());
    EXPECT_EQ(ReadTextLine(7), Bottom("1"));
    // LEFT from (1, 1) wraps to the last cell (8, 6), which holds 8 * 6 = 48, since the matrix is
    // filled row by row from 1.
    Matrix(0, KeyScript().Keys("LEFT"));
    EXPECT_EQ(ReadTextLine(7), Bottom("48"));
    Matrix(0, KeyScript().Keys("LEFT RIGHT"));
    EXPECT_EQ(ReadTextLine(7), Bottom("1"));
    // The cursor reaches (3, 2): two full rows of 6 and 2 more give 14.
    Matrix(0, KeyScript().Keys("DOWN DOWN RIGHT"));
    EXPECT_EQ(ReadTextLine(7), Bottom("14"));
    // EXE ends the viewer with result 0 and passes its key on to the caller.
    Matrix(0, KeyScript().Keys("DOWN EXE"));
    EXPECT_EQ(key, 30004);
    EXPECT_EQ(result, 0);
}

TEST_F(AnswerViewersTest, GoldenGridScrolledToRowAndColumnThree)
{
    MakeMatrix(1, 7, 6);
    // Left from (1, 1) goes to (7, 6) with the window from (3, 3); up and
    // left then stay inside it.
    Matrix(1, KeyScript().Keys("LEFT UP UP LEFT"));
    // From (7, 6), two steps up and one left reach (5, 5), and 4 * 6 + 5 = 29.
    EXPECT_EQ(ReadTextLine(7), Bottom("29"));
    EXPECT_TRUE(MatchesViewerGolden("matrix_grid_scrolled"));
    MakeMatrix(1, 7, 6);
    const complex_bcd wide = Value("1.23456789012,9.87654321098");
    // Puts the long value into the very cell where the same keys stop, so that the scrolled grid
    // is drawn with a two-line value below it.
    ASSERT_EQ(MatSetElement(1, 5, 5, &wide), 0);
    Matrix(1, KeyScript().Keys("LEFT UP UP LEFT"));
    EXPECT_TRUE(MatchesViewerGolden("matrix_grid_two_lines"));
}

// ---- through the run result screen

class RunResultViewerTest : public ::testing::Test {
protected:
    void SetUp() override { ClearRunScreen(&state, 0); }

    // Gives -1 when the keys end while the screen is still open, because the lambda then never
    // assigns the outcome. A test that expects -1 therefore checks what is shown in the middle of
    // the run.
    int ShowResult(const KeyScript& keys)
    {
        int outcome = -1;
        rig.RunScreen([&] { return outcome = ShowRunResultScreen(&cell, &value, &state); }, keys);
        return outcome;
    }

    ShellRig rig;
    ProgramRunState state{};
    TokenCell cell{};
    complex_bcd value{};
};

TEST_F(RunResultViewerTest, AListAnswerOpensTheListViewer)
{
    MakeListAns(21);
    state.outputMode = kRunOutputList;
    EXPECT_EQ(ShowResult(KeyScript().Press("UP")), -1);
    EXPECT_EQ(ReadTextLine(7), Bottom("21"));
    // The mode is set before each call, because the screen puts it back to text output when it is
    // left, as the last check shows.
    state.outputMode = kRunOutputList;
    EXPECT_EQ(ShowResult(KeyScript().Press("EXIT")), 1);
    EXPECT_EQ(state.outputMode, kRunOutputText);
}

TEST_F(RunResultViewerTest, AMatrixAnswerOpensTheMatrixViewerOnTheMatrixOfByteOne)
{
    MakeMatrix(1, 2, 2, {"5", "6", "7", "8"});
    state.outputMode = kRunOutputMatrix;
    // For a matrix answer the value carries no number; byte 1 of its real part tells which matrix
    // to open.
    value.re.b[1] = 1;
    EXPECT_EQ(ShowResult(KeyScript().Press("RIGHT")), -1);
    EXPECT_EQ(ReadTextLine(7), Bottom("6"));
    state.outputMode = kRunOutputMatrix;
    EXPECT_EQ(ShowResult(KeyScript().Press("EXIT")), 1);
    // Mat B does not exist: Memory ERROR.
    state.outputMode = kRunOutputMatrix;
    value = {};
    value.re.b[1] = 2;
    EXPECT_EQ(ShowResult(KeyScript()), 0);
    // The failed opening writes the error into the value itself, so the caller finds it there as
    // well as in the answer 0.
    EXPECT_EQ(ValueErrorCode(&value.re), 4u);
}

TEST_F(RunResultViewerTest, AProgramEndingInAListOrAMatrixReachesTheViewer)
{
    std::string list = "{1";
    for (int i = 2; i <= 21; ++i)
        list += "," + std::to_string(i);
    ASSERT_EQ(StoreProgram("LIST21", list + "}"), MCS_OK);
    // The cursor begins at element 1, so one UP wraps to element 21 and shows that the viewer has
    // the whole list.
    rig.RunScreen([] { return RunProgram("LIST21").ok; }, KeyScript().Press("UP"));
    EXPECT_EQ(ReadTextLine(7), Bottom("21")) << ReadTextGrid();
    MakeMatrix(1, 2, 2, {"5", "6", "7", "8"});
    ASSERT_EQ(StoreProgram("MATA", "`Mat`A"), MCS_OK);
    rig.RunScreen([] { return RunProgram("MATA").ok; }, KeyScript().Press("LEFT"));
    EXPECT_EQ(ReadTextLine(7), Bottom("8")) << ReadTextGrid();
    int ok = -1;
    // The run above stopped with its viewer open. Here EXIT closes the viewer, and only then can
    // RunProgram return with its own success.
    rig.RunScreen([&] { return ok = RunProgram("MATA").ok; }, KeyScript().Press("EXIT"));
    EXPECT_EQ(ok, 1);
}

} // namespace

} // namespace answer_viewers_test
