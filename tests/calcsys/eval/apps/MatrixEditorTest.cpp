// The matrix editor through the rig: the list of the 27 matrices with its
// dimension popup and deletions, the element grid with its input, edit, row
// and column commands and re-format keys, and the grid's cursor moves.
#include "calcsys/eval/apps/MatrixEditor.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/KeyCodes.h"
#include "tests/calcsys/eval/apps/MatrixTestSupport.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/NoiseDigitTexts.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <string>

namespace matrix_editor_test {

namespace {

using namespace matrix_test_support;
using V = std::vector<long>;

// Drives the matrix editor with scripted keys and checks the screen it leaves, the stored matrices
// and the error record. Run plays a script from the matrix list; when the keys run out, the screen
// stays readable as it was at that moment. Matrices outlast a run, so a test can build on an
// earlier one, while the list cursor starts again on Mat A. Matrix numbers differ from list rows:
// Mat A to Mat Z are 1 to 26 in both, but Mat Ans is number 0 and stands in row 27. Window
// arithmetic is also checked directly on a MatGridView.
constexpr int kMatA = 1;
// The key character that takes the list cursor to Mat Ans, as a letter does for its matrix.
constexpr std::uint16_t kAns = 0xC0;

std::string Reversed(const std::string& text)
{
    // A selected row is highlighted over the full 21 columns, so its padding stays inside the
    // marks: "Mat A       :None" has 17 characters and gets 4 spaces. A text longer than 21 would
    // make the unsigned subtraction wrap round.
    return "«" + text + std::string(21 - text.size(), ' ') + "»";
}

class MatrixEditorTest : public ::testing::Test {
protected:
    // The error record is shared, so an error left by an earlier test would otherwise be counted
    // here.
    void SetUp() override { ErrorBoxResetRecord(); }

    // Each run starts as an application does, with the menu system reset: a
    // run that ran out of keys inside a popup of the shell leaves its menus.
    ShellRig::Run Run(const KeyScript& keys)
    {
        MenuSystemReset();
        return rig.RunScreen([] {
            MatrixEditorEntry();
            return 0;
        }, keys);
    }

    ShellRig rig;
};

TEST(MatrixListRowText, SizesStandInThreeColumnsAndLargerOnesTakeTheDigitsTheyNeed)
{
    // Zero rows and columns read as None. Otherwise each number is right-aligned to three places,
    // and 1000 or 65535 widens the text instead of being cut.
    const struct {
        int row, rows, columns;
        const char* text;
    } cases[] = {
        {1, 0, 0, "Mat A       :None"},
        {2, 2, 3, "Mat B       :  2\xA9  3 "},
        {3, 12, 1, "Mat C       : 12\xA9  1 "},
        {26, 255, 255, "Mat Z       :255\xA9" "255 "},
        {27, 1000, 65535, "Mat Ans     :1000\xA9" "65535 "},
    };
    for (const auto& c : cases) {
        char text[kMatListTextBytes];
        MatListRowText(c.row, c.rows, c.columns, text);
        EXPECT_EQ(std::string(text), c.text) << c.row;
    }
}

TEST_F(MatrixEditorTest, TheListShowsSixOfTheTwentySevenMatricesWithTheirSizes)
{
    MakeMatrix(2, 2, 3);
    MakeMatrix(3, 12, 1);
    Run(KeyScript());
    EXPECT_EQ(ReadTextLine(1), "Matrix");
    EXPECT_EQ(ReadTextLine(2), Reversed("Mat A       :None"));
    // The row text ends in a space, which is missing here because ReadTextLine drops blanks at the
    // end of a line that is not highlighted.
    EXPECT_EQ(ReadTextLine(3), "Mat B       :  2{A9}  3");
    EXPECT_EQ(ReadTextLine(4), "Mat C       : 12{A9}  1");
    EXPECT_EQ(ReadTextLine(7), "Mat F       :None");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"DEL", "DELA", "DIM", "", "", ""}));
}

TEST_F(MatrixEditorTest, LettersAndAnsMoveTheCursorAndVShowsTheLastSixRows)
{
    Run(KeyScript().Char('V'));
    // Six rows are shown, so the last window starts at row 27 - 6 + 1 = 22, which is Mat V. A
    // letter outside the window puts its row at the top as far as this limit allows; Mat Ans
    // therefore lands on the bottom line.
    EXPECT_EQ(ReadTextLine(2), Reversed("Mat V       :None"));
    EXPECT_EQ(ReadTextLine(3), "Mat W       :None");
    EXPECT_EQ(ReadTextLine(7), "Mat Ans     :None");
    Run(KeyScript().Char('V').Char('C'));
    EXPECT_EQ(ReadTextLine(2), Reversed("Mat C       :None"));
    Run(KeyScript().Char(kAns));
    EXPECT_EQ(ReadTextLine(7), Reversed("Mat Ans     :None"));
    // A shown row keeps the window.
    Run(KeyScript().Char('D'));
    EXPECT_EQ(ReadTextLine(2), "Mat A       :None");
    EXPECT_EQ(ReadTextLine(5), Reversed("Mat D       :None"));
}

TEST_F(MatrixEditorTest, UpAndDownWrapBetweenTheFirstAndTheLastRow)
{
    Run(KeyScript().Press("UP"));
    EXPECT_EQ(ReadTextLine(2), "Mat V       :None");
    EXPECT_EQ(ReadTextLine(7), Reversed("Mat Ans     :None"));
    Run(KeyScript().Keys("UP DOWN"));
    EXPECT_EQ(ReadTextLine(2), Reversed("Mat A       :None"));
    // Six steps down lead to row 7, one past the window of rows 1 to 6, so the window scrolls by a
    // single row.
    Run(KeyScript().Keys("DOWN DOWN DOWN DOWN DOWN DOWN"));
    EXPECT_EQ(ReadTextLine(2), "Mat B       :None");
    EXPECT_EQ(ReadTextLine(7), Reversed("Mat G       :None"));
}

TEST_F(MatrixEditorTest, DeletingOneMatrixAsksFirstAndEachAnswerKeyCounts)
{
    // The question is opened by F1 or DEL, confirmed by F1 and declined by F6 or EXIT. Digits
    // typed in between are ignored and leave it open.
    const struct {
        const char* keys;
        bool deleted;
    } cases[] = {{"F1 F1", true}, {"DEL F1", true}, {"F1 F6", false}, {"DEL EXIT", false},
                 {"F1 1 2 F1", true}};
    for (const auto& c : cases) {
        MakeMatrix(kMatA, 2, 2);
        Run(KeyScript().Keys(c.keys));
        EXPECT_EQ(Size(kMatA), c.deleted ? "none" : "2x2") << c.keys;
    }
    MakeMatrix(kMatA, 2, 2);
    Run(KeyScript().Press("F1"));
    EXPECT_EQ(ReadTextLine(2).find("Delete Matrix?") != std::string::npos, true) << ReadTextGrid();
    // Quitting while the question is open counts as declining.
    Run(KeyScript().Keys("F1").Control(KEY_CTRL_QUIT));
    EXPECT_EQ(Size(kMatA), "2x2");
}

TEST_F(MatrixEditorTest, DeletingAllMatricesTakesThemAll)
{
    // Numbers 1, 0 and 26 are Mat A, Mat Ans and Mat Z, so both ends of the number range are
    // covered. They are made anew in each round because the confirmed one removes them.
    for (const char* keys : {"F2 F6", "F2 EXIT", "F2 F1"}) {
        MakeMatrix(kMatA, 1, 1);
        MakeMatrix(0, 1, 1);
        MakeMatrix(26, 1, 1);
        Run(KeyScript().Keys(keys));
        const bool all = std::string(keys) == "F2 F1";
        EXPECT_EQ(Size(kMatA), all ? "none" : "1x1") << keys;
        EXPECT_EQ(Size(0), all ? "none" : "1x1") << keys;
        EXPECT_EQ(Size(26), all ? "none" : "1x1") << keys;
    }
}

TEST_F(MatrixEditorTest, TheDimensionPopupTakesBothFieldsAndCreatesTheMatrix)
{
    // A digit starts the rows field; EXE after it goes on to the columns.
    Run(KeyScript().Keys("2 EXE 3 EXE EXE"));
    // The first EXE accepts the rows, the second the columns, and the third creates the matrix,
    // filled with zeros.
    EXPECT_EQ(Size(kMatA), "2x3");
    EXPECT_EQ(Elements(kMatA), (V{0, 0, 0, 0, 0, 0}));
    // EXE on a missing matrix, and right, open it too; right edits the field.
    Run(KeyScript().Keys("DOWN EXE"));
    EXPECT_EQ(ReadTextLine(2).find("Dimension m{A9}n") != std::string::npos, true) << ReadTextGrid();
    EXPECT_NE(ReadTextLine(4).find("«  m  :»1"), std::string::npos) << ReadTextLine(4);
    // The first RIGHT opens the popup and the second edits the rows field behind its preset 1, so
    // typing 2 gives 12 rows.
    Run(KeyScript().Keys("DOWN RIGHT RIGHT 2 EXE 4 EXE EXE"));
    EXPECT_EQ(Size(2), "12x4");
    // The 5 rows were already accepted, but leaving before the final EXE creates nothing.
    Run(KeyScript().Keys("DOWN DOWN F3 5 EXE EXIT"));
    EXPECT_EQ(Size(3), "none");
}

TEST_F(MatrixEditorTest, SizesOutsideOneTo255AreRefusedAndAskedAgain)
{
    Run(KeyScript().Keys("0 EXE"));
    EXPECT_EQ(ErrorBoxLastError(), 8);
    ErrorBoxResetRecord();
    // 256 is one above the limit. EXIT closes the error box, and the field then takes a new number
    // without reopening the popup.
    Run(KeyScript().Keys("2 5 6 EXE EXIT 2 EXE 1 EXE EXE"));
    EXPECT_EQ(ErrorBoxLastError(), 8);
    EXPECT_EQ(Size(kMatA), "2x1");
}

TEST_F(MatrixEditorTest, ResizingGivesZerosAndTheSameSizeKeepsTheElements)
{
    MakeMatrix(kMatA, 2, 2);
    Run(KeyScript().Keys("F3 EXE"));
    EXPECT_EQ(Elements(kMatA), (V{1, 2, 3, 4}));
    // A new size starts from zeros even where the old elements would still fit.
    Run(KeyScript().Keys("F3 3 EXE 3 EXE EXE"));
    EXPECT_EQ(Elements(kMatA), (V{0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(MatrixEditorTest, AMatrixTooLargeForMainMemoryIsMemoryError)
{
    MakeMatrix(kMatA, 2, 2);
    // 200 is a permitted size in both fields, so it is the 40000 elements that cannot be stored.
    // The old matrix must survive the failed resize.
    Run(KeyScript().Keys("F3 2 0 0 EXE 2 0 0 EXE EXE"));
    EXPECT_EQ(ErrorBoxLastError(), 4);
    EXPECT_EQ(Elements(kMatA), (V{1, 2, 3, 4}));
}

TEST_F(MatrixEditorTest, SetUpComesBackToTheList)
{
    Run(KeyScript().Control(KEY_CTRL_SETUP));
    EXPECT_NE(ReadTextLine(1), "Matrix");
    Run(KeyScript().Control(KEY_CTRL_SETUP).Press("EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Matrix");
}

TEST_F(MatrixEditorTest, TheListKeepsItsCursorBetweenVisitsOfOneRun)
{
    MakeMatrix(19, 1, 1);
    Run(KeyScript().Char('S').Press("EXE").Press("EXIT"));
    // The jump to S puts row 19 at the top of the window, so Mat V, row 22, stands three lines
    // below it.
    EXPECT_EQ(ReadTextLine(2).find("«Mat S       :  1{A9}  1"), 0u) << ReadTextGrid();
    EXPECT_EQ(ReadTextLine(5), "Mat V       :None");
    // The window as it was: S moved up by one before the grid.
    Run(KeyScript().Char('S').Press("UP").Press("DOWN").Press("EXE").Press("EXIT"));
    EXPECT_EQ(ReadTextLine(2), "Mat R       :None");
    EXPECT_EQ(ReadTextLine(3).find("«Mat S"), 0u);
    // A new run starts on Mat A.
    Run(KeyScript().Char('S').Press("EXIT"));
    Run(KeyScript());
    EXPECT_EQ(ReadTextLine(2), Reversed("Mat A       :None"));
}

// ---- the element grid

KeyScript OnMatA()
{
    // EXE opens the grid only if Mat A exists; otherwise it opens the dimension popup. Tests
    // therefore make the matrix before running this script.
    return KeyScript().Press("EXE");
}

TEST_F(MatrixEditorTest, ExeStoresAndMovesRightButNotFromTheLastElement)
{
    MakeMatrix(kMatA, 2, 2);
    Run(OnMatA().Keys("5 EXE 6 EXE"));
    // Elements are listed row by row. After the second EXE the cursor wraps from the end of row 1
    // to the start of row 2, whose value 3 is shown at the bottom.
    EXPECT_EQ(Elements(kMatA), (V{5, 6, 3, 4}));
    EXPECT_EQ(ReadTextLine(7), std::string(20, ' ') + "3");
    Run(OnMatA().Keys("DOWN RIGHT 9 EXE"));
    EXPECT_EQ(Elements(kMatA), (V{5, 6, 3, 9}));
    EXPECT_EQ(ReadTextLine(7), std::string(20, ' ') + "9");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"R-OP", "Row", "Col", "Edit", "", ""}));
}

// Each element keeps the digits typed, also those the run line takes for
// rounding noise (1000000000000.01 is not 1E12).
TEST_F(MatrixEditorTest, ElementsKeepTheDigitsTyped)
{
    using namespace noise_digit_texts;
    const int n = static_cast<int>(Texts().size());
    // With a single row, the step right after EXE takes the texts to columns 1 to n in order.
    MakeMatrix(kMatA, 1, n);
    KeyScript keys = OnMatA();
    for (const std::string& text : Texts()) keys.Keys(KeysOf(text)).Press("EXE");
    Run(keys);
    EXPECT_EQ(ErrorBoxCount(), 0);
    for (int i = 0; i < n; ++i) {
        complex_bcd v = {};
        ASSERT_EQ(MatGetElement(kMatA, 1, i + 1, &v), 0);
        EXPECT_EQ(Show(v.re), Show(Texts()[static_cast<std::size_t>(i)].c_str())) << "typed " << Texts()[static_cast<std::size_t>(i)];
    }
}

TEST_F(MatrixEditorTest, ExeOnAnEmptyLineStoresNothing)
{
    MakeMatrix(kMatA, 1, 2);
    // AC clears the typed 5, so EXE finds an empty line and leaves the element alone without an
    // error.
    Run(OnMatA().Keys("5 AC EXE"));
    EXPECT_EQ(Elements(kMatA), (V{1, 2}));
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(MatrixEditorTest, AComplexInputIsMaErrorAndKeepsTheLine)
{
    MakeMatrix(kMatA, 1, 2);
    // EXIT closes the error box, and the typed line is still there to be corrected.
    Run(OnMatA().Keys("1 +").Char(0x7F50).Keys("EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 3);
    EXPECT_EQ(Elements(kMatA), (V{1, 2}));
    EXPECT_EQ(ReadTextLine(7), "1+{7F50}");
}

TEST_F(MatrixEditorTest, EditFillsTheLineWithTheElement)
{
    MakeMatrix(kMatA, 1, 2, {"-2.5", "7"});
    Run(OnMatA().Press("F4"));
    EXPECT_EQ(ReadTextLine(7), "{87}2.5");
    // Edit leaves the cursor at the end of the text: DEL takes the 5 away and 4 makes it -2.4. EXE
    // stores this and moves to the element 7.
    Run(OnMatA().Keys("F4 DEL 4 EXE"));
    EXPECT_EQ(ReadTextLine(7), std::string(20, ' ') + "7");
    complex_bcd v = {};
    MatGetElement(kMatA, 1, 1, &v);
    EXPECT_EQ(v.re.b[0], Value("-2.4").re.b[0]);
    EXPECT_EQ(v.re.b[2], Value("-2.4").re.b[2]);
}

TEST_F(MatrixEditorTest, RowAndColumnCommandsWithTheirRefusals)
{
    const struct {
        const char* keys;
        const char* size;
        V elements;
    } cases[] = {
        {"F2 F1", "1x2", {3, 4}},             // delete row 1
        {"DOWN F2 F1 F2 F1", "1x2", {1, 2}},  // the second delete refused: one row left
        {"F2 F2", "3x2", {0, 0, 1, 2, 3, 4}}, // insert before
        {"F2 F3", "3x2", {1, 2, 0, 0, 3, 4}}, // add after
        {"F3 F1", "2x1", {2, 4}},
        {"F3 F2", "2x3", {0, 1, 2, 0, 3, 4}},
        {"RIGHT F3 F3", "2x3", {1, 2, 0, 3, 4, 0}},
    };
    for (const auto& c : cases) {
        // The commands change the size, so each case needs a fresh 2 x 2 matrix with rows 1 2 and
        // 3 4.
        MakeMatrix(kMatA, 2, 2);
        Run(OnMatA().Keys(c.keys));
        EXPECT_EQ(Size(kMatA), c.size) << c.keys;
        EXPECT_EQ(Elements(kMatA), c.elements) << c.keys;
        EXPECT_EQ(ErrorBoxCount(), 0) << c.keys;
    }
    MakeMatrix(kMatA, 1, 255);
    // With 255 columns the matrix is at its limit, and inserting another column leaves the size
    // unchanged.
    Run(OnMatA().Keys("F3 F2"));
    EXPECT_EQ(Size(kMatA), "1x255");
}

TEST_F(MatrixEditorTest, TheCursorAndWindowAfterRowAndColumnCommands)
{
    const struct {
        int code, rows, columns, row, column, firstRow, firstColumn;
        int toRow, toColumn, toFirstRow, toFirstColumn;
    } cases[] = {
        // Deleting the last row while it is shown: cursor up, window back by one.
        {kMatCodeDeleteRow, 6, 1, 6, 1, 2, 1, 5, 1, 1, 1},
        // Deleting a middle row keeps the cursor's index.
        {kMatCodeDeleteRow, 6, 1, 3, 1, 1, 1, 3, 1, 1, 1},
        // Adding after the last shown row scrolls onto the new row.
        {kMatCodeAddRow, 5, 1, 5, 1, 1, 1, 6, 1, 2, 1},
        {kMatCodeInsertRow, 5, 1, 5, 1, 1, 1, 5, 1, 1, 1},
        {kMatCodeDeleteColumn, 1, 6, 1, 6, 1, 3, 1, 5, 1, 2},
        {kMatCodeAddColumn, 1, 4, 1, 4, 1, 1, 1, 5, 1, 2},
    };
    for (const auto& c : cases) {
        MakeMatrix(kMatA, c.rows, c.columns);
        // The view takes its window fields before the cursor fields, while the table lists the
        // cursor first.
        MatGridView view = {kMatA, c.firstRow, c.firstColumn, c.row, c.column, c.rows, c.columns};
        EXPECT_EQ(MatRowColumnCommand(c.code, &view), 0) << c.code;
        EXPECT_EQ(view.row, c.toRow) << c.code;
        EXPECT_EQ(view.column, c.toColumn) << c.code;
        EXPECT_EQ(view.firstRow, c.toFirstRow) << c.code;
        EXPECT_EQ(view.firstColumn, c.toFirstColumn) << c.code;
        // The command must also update the counts in the view, since later cursor moves rely on
        // them.
        EXPECT_EQ(Size(kMatA), std::to_string(view.rows) + "x" + std::to_string(view.columns)) << c.code;
    }
}

TEST_F(MatrixEditorTest, TheReformatKeysRewriteTheBottomValueUntilTheCursorMoves)
{
    MakeMatrix(kMatA, 1, 2, {"0.5", "1"});
    Run(OnMatA().Press("FD"));
    EXPECT_EQ(ReadTextLine(7), std::string(18, ' ') + "1{BB}2");
    // Moving away and back discards the fraction form, so the element is shown as 0.5 again.
    Run(OnMatA().Keys("FD RIGHT LEFT"));
    EXPECT_EQ(ReadTextLine(7), std::string(18, ' ') + "0.5");
    MakeMatrix(kMatA, 1, 1, {"12345"});
    Run(OnMatA().Control(31051));
    EXPECT_NE(ReadTextLine(7), std::string(16, ' ') + "12345");
}

TEST_F(MatrixEditorTest, TheFunctionMemoryListTypesItsToken)
{
    MakeMatrix(kMatA, 1, 1);
    Run(OnMatA().Control(31000).Press("F3"));
    EXPECT_EQ(ReadTextLine(7), "f{E5DE}");
}

TEST_F(MatrixEditorTest, AMissingMatrixInTheGridIsMemoryError)
{
    int key = 0;
    // The grid is called directly because the list would answer EXE on a missing matrix with the
    // dimension popup.
    rig.RunScreen([&] { return key = MatElementEditor(5); }, KeyScript().Press("EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 4);
}

TEST_F(MatrixEditorTest, QuitInTheGridLeavesTheEditor)
{
    MakeMatrix(kMatA, 1, 1);
    const ShellRig::Run run = Run(OnMatA().Control(KEY_CTRL_QUIT));
    // The flag tells a run whose editor returned from one that merely ran out of keys.
    EXPECT_TRUE(run.returned);
}

// ---- the grid's cursor moves

TEST(MatGridMoveTable, MovesOverASevenBySixMatrix)
{
    // The window shows 5 rows and 4 columns, so its last positions are 7 - 5 + 1 = 3 and 6 - 4 + 1
    // = 3. UP and DOWN wrap within the column. LEFT and RIGHT go on to the neighbouring row: right
    // from (5,6) leads to (6,1), and the window moves down to row 2 to show it.
    const struct {
        int row, column, firstRow, firstColumn, key;
        int toRow, toColumn, toFirstRow, toFirstColumn;
    } cases[] = {
        {1, 1, 1, 1, KEY_CTRL_UP, 7, 1, 3, 1},
        {3, 1, 3, 1, KEY_CTRL_UP, 2, 1, 2, 1},
        {4, 1, 3, 1, KEY_CTRL_UP, 3, 1, 3, 1},
        {7, 1, 3, 1, KEY_CTRL_DOWN, 1, 1, 1, 1},
        {5, 1, 1, 1, KEY_CTRL_DOWN, 6, 1, 2, 1},
        {2, 1, 1, 1, KEY_CTRL_DOWN, 3, 1, 1, 1},
        {2, 1, 1, 1, KEY_CTRL_LEFT, 1, 6, 1, 3},
        {1, 1, 1, 1, KEY_CTRL_LEFT, 7, 6, 3, 3},
        {2, 3, 1, 3, KEY_CTRL_LEFT, 2, 2, 1, 2},
        {2, 4, 1, 1, KEY_CTRL_RIGHT, 2, 5, 1, 2},
        {2, 6, 1, 3, KEY_CTRL_RIGHT, 3, 1, 1, 1},
        {7, 6, 3, 3, KEY_CTRL_RIGHT, 1, 1, 1, 1},
        {5, 6, 1, 3, KEY_CTRL_RIGHT, 6, 1, 2, 1},
    };
    for (const auto& c : cases) {
        // No matrix is created: the move works from the 7 rows and 6 columns given in the view.
        MatGridView view = {kMatA, c.firstRow, c.firstColumn, c.row, c.column, 7, 6};
        MatGridMove(&view, c.key);
        EXPECT_EQ(view.row, c.toRow) << c.row << "," << c.column << " " << c.key;
        EXPECT_EQ(view.column, c.toColumn) << c.row << "," << c.column << " " << c.key;
        EXPECT_EQ(view.firstRow, c.toFirstRow) << c.row << "," << c.column << " " << c.key;
        EXPECT_EQ(view.firstColumn, c.toFirstColumn) << c.row << "," << c.column << " " << c.key;
    }
}

} // namespace

} // namespace matrix_editor_test
