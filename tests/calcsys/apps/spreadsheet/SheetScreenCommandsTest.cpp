// The sheet screen's commands reached by keys from SpreadsheetMain as a user
// reaches them: typing into a cell, CLR of a selection, DEL and INS of rows
// with their formulas rewritten, STO LIST through the STO menu, FILL through
// the EDIT menu, the sorts on a sheet made by NEW or SV-AS, the statistics
// graph shown again by its key, and the evaluation error that puts the edit
// position at the token at fault.
#include "calcsys/apps/spreadsheet/CellFormulas.h"
#include "calcsys/apps/spreadsheet/SheetEvalState.h"
#include "calcsys/apps/spreadsheet/SheetScreen.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/KeyCodes.h"
#include "tests/calcsys/eval/EvalText.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace sheet_screen_commands_test {

namespace {

constexpr int kAutoCalcOff = 1;

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
}

class SheetScreenCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        savedAutoCalc_ = SetupGet(SETUP_AUTO_CALC);
        savedMove_ = SetupGet(SETUP_SHEET_MOVE);
        SetupSet(SETUP_AUTO_CALC, 0);
        SetupSet(SETUP_SHEET_MOVE, 0);
        SetCurrentFolder("@SSHEET");
        for (const char* old : {"SHEET", "NEWS", "COPY2", "OTHER"})
            McsDeleteByName("@SSHEET", old);
        char name[9] = "SHEET";
        ASSERT_EQ(SheetCreate(name), 1);
        ASSERT_EQ(SheetSetCurrentName(name), 1);
    }
    void TearDown() override
    {
        SetupSet(SETUP_AUTO_CALC, savedAutoCalc_);
        SetupSet(SETUP_SHEET_MOVE, savedMove_);
        SetCurrentFolder("main");
    }

    ShellRig::Run Run(const KeyScript& keys)
    {
        MenuSystemReset();
        return rig.RunScreen([] { return SpreadsheetMain(1, 0); }, keys);
    }

    static void Number(const char* sheet, int column, int row, int n)
    {
        char name[9] = {};
        std::strncpy(name, sheet, 8);
        complex_bcd v{};
        LongToValue(n, &v.re);
        ASSERT_EQ(SheetSetValue(name, column, row, &v), 0);
    }
    static void Formula(int column, int row, const char* text)
    {
        char name[9] = "SHEET";
        ASSERT_EQ(SheetSetFormula(name, column, row, Tokens(text).data()), 0);
    }
    // "-" empty, "E<n>" an error value, else the rounded value.
    static std::string Shown(const char* sheet, int column, int row)
    {
        char name[9] = {};
        std::strncpy(name, sheet, 8);
        complex_bcd v{};
        if (!SheetGetValue(name, column, row, &v, 0))
            return "-";
        if (ValueErrorCode(&v) != 0)
            return "E" + std::to_string(ValueErrorCode(&v));
        return std::to_string(std::llround(AsDouble(v)));
    }
    static std::string Column(const char* sheet, int column, int rows)
    {
        std::string out;
        for (int row = 1; row <= rows; ++row)
            out += (row > 1 ? "," : "") + Shown(sheet, column, row);
        return out;
    }
    static bool FormulaIs(int column, int row, const char* text)
    {
        char name[9] = "SHEET";
        const TokByte* stored = nullptr;
        if (!SheetGetFormula(name, column, row, &stored) || stored == nullptr)
            return false;
        const auto expected = Tokens(text);
        return std::strcmp(reinterpret_cast<const char*>(stored), reinterpret_cast<const char*>(expected.data())) == 0;
    }
    static std::string List(int m)
    {
        std::string out;
        for (int i = 1; i <= ListGetSize(0, m); ++i) {
            complex_bcd v{};
            ListGetElement(0, m, i, &v);
            out += (i > 1 ? "," : "") + std::to_string(std::llround(AsDouble(v)));
        }
        return out;
    }
    static std::string Line7() { return Trimmed(ReadTextLine(7)); }

    ShellRig rig;

private:
    int savedAutoCalc_ = 0;
    int savedMove_ = 0;
};

TEST_F(SheetScreenCommands, AnExpressionTypedOnA1IsStoredAndTheCursorMovesDown)
{
    Run(KeyScript().Keys("2 + 3 EXE"));
    EXPECT_EQ(Shown("SHEET", 1, 1), "5");
    EXPECT_EQ(Line7(), "") << "the cursor moved on to the empty A2";
    Run(KeyScript().Keys("2 + 3 EXE UP"));
    EXPECT_EQ(Line7(), "5");
    // Move "Right": the next cell is B1.
    SetupSet(SETUP_SHEET_MOVE, 1);
    Run(KeyScript().Keys("7 EXE 8 EXE"));
    EXPECT_EQ(Shown("SHEET", 1, 1) + " " + Shown("SHEET", 2, 1), "7 8");
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(SheetScreenCommands, AFormulaTypedWithAutoCalcOnIsWorkedOutWithTheSheet)
{
    Number("SHEET", 1, 1, 4);
    Formula(3, 1, "=A1+1");
    // B1: =A1*2, then A1 changed to 10: both formulas follow.
    Run(KeyScript().Keys("RIGHT").Char('=').Chars("A1").Keys("* 2 EXE UP LEFT 1 0 EXE"));
    EXPECT_EQ(Shown("SHEET", 2, 1) + " " + Shown("SHEET", 3, 1), "20 11");
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(SheetScreenCommands, ClearOfASelectionEmptiesItAndTheSheetIsRecalculated)
{
    Number("SHEET", 1, 1, 1);
    Number("SHEET", 1, 2, 2);
    Number("SHEET", 1, 3, 3);
    Formula(2, 1, "=A3+1");
    Run(KeyScript().Control(KEY_CTRL_CLIP).Keys("DOWN F5"));
    EXPECT_EQ(Column("SHEET", 1, 3), "-,-,3");
    EXPECT_EQ(Shown("SHEET", 2, 1), "4") << "Auto Calc On: the formula is worked out after CLR";

    // Auto Calc Off: CLR leaves the formula's value as it was.
    SetupSet(SETUP_AUTO_CALC, kAutoCalcOff);
    Run(KeyScript().Keys("DOWN DOWN F5"));
    EXPECT_EQ(Shown("SHEET", 1, 3), "-");
    EXPECT_EQ(Shown("SHEET", 2, 1), "4");
}

TEST_F(SheetScreenCommands, DeletingAndInsertingRowsRewriteTheFormulas)
{
    Number("SHEET", 1, 1, 1);
    Number("SHEET", 1, 2, 2);
    Number("SHEET", 1, 3, 3);
    Formula(2, 3, "=A3*2");
    // DEL ROW on row 1: B3's formula moves to B2 and follows A3 to A2.
    Run(KeyScript().Keys("F3 F1"));
    EXPECT_EQ(Column("SHEET", 1, 3), "2,3,-");
    EXPECT_TRUE(FormulaIs(2, 2, "=A2*2"));
    EXPECT_EQ(Shown("SHEET", 2, 2), "6");
    // INS ROW before rows 1-2 (a selection of two rows): everything moves down by two.
    Run(KeyScript().Control(KEY_CTRL_CLIP).Keys("DOWN F4 F1"));
    EXPECT_EQ(Column("SHEET", 1, 4), "-,-,2,3");
    EXPECT_TRUE(FormulaIs(2, 4, "=A4*2"));
    EXPECT_EQ(Shown("SHEET", 2, 4), "6");
    // The header mode's DEL on row 1 (the row numbers).
    Run(KeyScript().Keys("LEFT F3"));
    EXPECT_EQ(Column("SHEET", 1, 3), "-,2,3");
    EXPECT_TRUE(FormulaIs(2, 3, "=A3*2"));
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
}

TEST_F(SheetScreenCommands, TheHeaderModesClearAndSortActOnTheWholeColumn)
{
    Number("SHEET", 1, 1, 3);
    Number("SHEET", 1, 3, 1);
    Number("SHEET", 1, 5, 2);
    Number("SHEET", 2, 2, 9);
    Formula(3, 1, "=A1");
    // Up from A1 reaches the column letters: SRT-D of column A.
    Run(KeyScript().Keys("UP F2 F4"));
    EXPECT_EQ(Column("SHEET", 1, 5), "3,2,1,-,-");
    Run(KeyScript().Keys("UP F2 F3"));
    EXPECT_EQ(Column("SHEET", 1, 5), "1,2,3,-,-");
    EXPECT_EQ(Shown("SHEET", 3, 1), "1") << "the sheet is recalculated after the sort";
    // CLR of column B.
    Run(KeyScript().Keys("RIGHT UP F5"));
    EXPECT_EQ(Shown("SHEET", 2, 2), "-");
    EXPECT_EQ(Column("SHEET", 1, 3), "1,2,3");
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
}

TEST_F(SheetScreenCommands, StoreListThroughTheStoMenu)
{
    Number("SHEET", 1, 1, 1);
    Number("SHEET", 1, 3, 3);
    // Select A1:A3, next page, STO, LIST; list 1 is the first number; EXE.
    const ShellRig::Run run = Run(KeyScript().Control(KEY_CTRL_CLIP).Keys("DOWN DOWN F6 F3 F2 F6"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(List(1), "1,0,3");
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
    // EXIT leaves the dialog with nothing stored, back on the STO menu.
    Run(KeyScript().Keys("DOWN DOWN F6 F3 F2 EXIT"));
    EXPECT_EQ(List(1), "1,0,3");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"VAR", "LIST", "File", "MAT", "", ""}));
}

TEST_F(SheetScreenCommands, FillThroughTheEditMenu)
{
    Number("SHEET", 1, 1, 1);
    Number("SHEET", 1, 2, 2);
    Number("SHEET", 1, 3, 3);
    // B1, select B1:B3, EDIT, next page, FILL, =A1, EXE on the field, F6.
    Run(KeyScript()
            .Keys("RIGHT")
            .Control(KEY_CTRL_CLIP)
            .Keys("DOWN DOWN F2 F6 F1")
            .Char('=')
            .Chars("A1")
            .Keys("EXE F6"));
    EXPECT_TRUE(FormulaIs(2, 1, "=A1"));
    EXPECT_TRUE(FormulaIs(2, 2, "=A2"));
    EXPECT_TRUE(FormulaIs(2, 3, "=A3"));
    EXPECT_EQ(Column("SHEET", 2, 3), "1,2,3");
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
}

TEST_F(SheetScreenCommands, SortsActOnTheSheetMadeCurrentByNewAndSaveAs)
{
    // NEW "NEWS", three numbers typed into it, sorted.
    Run(KeyScript().Keys("F1 F1").Chars("NEWS").Keys("EXE 3 EXE 1 EXE 2 EXE UP UP UP").Control(KEY_CTRL_CLIP).Keys(
        "DOWN DOWN F2 F6 F2"));
    EXPECT_STREQ(SheetEvalSheetName(), "NEWS");
    EXPECT_EQ(Column("NEWS", 1, 3), "1,2,3");
    EXPECT_EQ(Column("SHEET", 1, 3), "-,-,-");
    // SV-AS "COPY2" (the FILE menu stays open after it), then SRT-D on it.
    Run(KeyScript().Keys("F1 F3").Chars("COPY2").Keys("EXE EXIT").Control(KEY_CTRL_CLIP).Keys("DOWN DOWN F2 F6 F3"));
    EXPECT_STREQ(SheetEvalSheetName(), "COPY2");
    EXPECT_EQ(Column("COPY2", 1, 3), "3,2,1");
    EXPECT_EQ(SheetCheck("NEWS"), 1) << "SV-AS leaves the old name out";
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
    // OPEN the first sheet of the list ("COPY2" before "SHEET"), SRT-A on it.
    Run(KeyScript().Keys("F1 F2 EXE").Control(KEY_CTRL_CLIP).Keys("DOWN DOWN F2 F6 F2"));
    EXPECT_STREQ(SheetEvalSheetName(), "COPY2");
    EXPECT_EQ(Column("COPY2", 1, 3), "1,2,3");
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
}

TEST_F(SheetScreenCommands, AGraphLeftByItsTextKeyIsShownAgainByKey30039)
{
    for (int row = 1; row <= 3; ++row) {
        Number("SHEET", 1, row, row);
        Number("SHEET", 2, row, 2 * row);
    }
    // A1:B3, next page, GRPH, GPH1: the graph screen.
    const KeyScript graph = KeyScript().Control(KEY_CTRL_CLIP).Keys("DOWN DOWN RIGHT F6 F1 F1");
    Run(graph);
    const std::vector<std::string> graphMenu = ReadMenuBar();
    ASSERT_NE(graphMenu[0], "GPH1") << "the graph is shown";
    // SHIFT F6 (graph/text) in the graph: back on the sheet with the graph
    // kept; EXIT closes the GRPH menu, EXIT drops the selection (whose mask
    // keeps the shift menu shut).
    const KeyScript kept = KeyScript(graph).Keys("SHIFT F6 EXIT EXIT");
    Run(kept);
    EXPECT_EQ(ReadMenuBar()[0], "GRPH");
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
    // Shift set 6 on the sheet: its F6 is key 30039, which shows the graph again.
    Run(KeyScript(kept).Press("SHIFT"));
    EXPECT_EQ(ReadMenuBar()[5], "G<>T");
    Run(KeyScript(kept).Keys("SHIFT F6"));
    EXPECT_EQ(ReadMenuBar(), graphMenu);
    // Kept again, and shown again.
    Run(KeyScript(kept).Keys("SHIFT F6 SHIFT F6 SHIFT F6"));
    EXPECT_EQ(ReadMenuBar(), graphMenu);
    // The same key on the row numbers (the header mode; the cursor was on B3).
    Run(KeyScript(kept).Keys("LEFT LEFT SHIFT F6"));
    EXPECT_EQ(ReadMenuBar(), graphMenu);
    Run(KeyScript(kept).Keys("LEFT LEFT SHIFT F6 SHIFT F6"));
    EXPECT_EQ(Trimmed(ReadTextLine(7)), "A3:Z3") << "back in the header mode with the graph kept";
    Run(KeyScript(kept).Keys("LEFT LEFT SHIFT F6 SHIFT F6 SHIFT F6"));
    EXPECT_EQ(ReadMenuBar(), graphMenu);
    // Once a cell is typed the graph is no longer held: shift set 2.
    Run(KeyScript(kept).Keys("DOWN 1 EXE SHIFT"));
    EXPECT_EQ(ReadMenuBar()[5], "");
    // EXIT from the graph drops it too.
    Run(KeyScript(graph).Keys("EXIT EXIT EXIT SHIFT"));
    EXPECT_EQ(ReadMenuBar()[5], "");
    EXPECT_EQ(ReadMenuBar()[2], "VWin");
}

TEST_F(SheetScreenCommands, SequenceRecalculatesOnlyWhenItWroteTheSheet)
{
    // C1 follows A2; D1 is an error the recalculation would report.
    Formula(3, 1, "=A2+1");
    Formula(4, 1, "=1/0");
    // EDIT, SEQ, then EXIT: nothing written, nothing worked out, no error box.
    Run(KeyScript().Keys("F2 F5 EXIT"));
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
    EXPECT_EQ(Shown("SHEET", 3, 1), "-");
    // Seq(X, X, 1, 3, 1) from A1: written, then the sheet is worked out.
    Run(KeyScript().Keys("F2 F5 XTHETAT EXE XTHETAT EXE 1 EXE 3 EXE 1 EXE F6"));
    EXPECT_EQ(Column("SHEET", 1, 3), "1,2,3");
    EXPECT_EQ(Shown("SHEET", 3, 1), "3");
    EXPECT_EQ(ErrorBoxCount(), 1) << "the error of D1, once";
    EXPECT_EQ(ErrorBoxLastError(), 3);
}

TEST_F(SheetScreenCommands, ARefusedHeaderSortIsNotFollowedByARecalculation)
{
    Formula(4, 1, "=1/0");
    Number("SHEET", 1, 1, 2);
    Number("SHEET", 1, 2, 1);
    // Rows 1-2 selected on the row numbers: SRT-A gives Range ERROR alone.
    Run(KeyScript().Keys("LEFT").Control(KEY_CTRL_CLIP).Keys("DOWN F2 F3 EXIT"));
    EXPECT_EQ(ErrorBoxCount(), 1);
    EXPECT_EQ(ErrorBoxLastError(), 28);
    EXPECT_EQ(Column("SHEET", 1, 2), "2,1");
    // A sorted column is worked out afterwards (the error of D1).
    ErrorBoxResetRecord();
    Run(KeyScript().Keys("UP F2 F3"));
    EXPECT_EQ(Column("SHEET", 1, 2), "1,2");
    EXPECT_EQ(ErrorBoxLastError(), 3);
}

TEST_F(SheetScreenCommands, AnEvaluationErrorPutsTheEditPositionAtTheToken)
{
    // "1+2**3": the second * is where the evaluation stops; editing goes on
    // with the position on the token before it, and 5 typed there goes in
    // after the first *.
    const KeyScript typed = KeyScript().Keys("1 + 2 * * 3 EXE");
    Run(typed);
    EXPECT_EQ(ErrorBoxLastError(), 2);
    EXPECT_EQ(Shown("SHEET", 1, 1), "-");
    Run(KeyScript(typed).Keys("EXIT 5 EXE"));
    EXPECT_EQ(Shown("SHEET", 1, 1), "31") << "1+2*5*3";
}

TEST_F(SheetScreenCommands, TheHeaderModesCopyPastesWholeRowsAndEndsWhenTheCursorEntersTheGrid)
{
    Number("SHEET", 1, 1, 5);
    Number("SHEET", 2, 2, 7);
    // Row 2 on the row numbers, EDIT, COPY; two rows down, PASTE: row 4 is row 2.
    Run(KeyScript().Keys("DOWN LEFT F2 F2 DOWN DOWN F1 EXIT"));
    EXPECT_EQ(Shown("SHEET", 2, 4), "7");
    EXPECT_EQ(Trimmed(ReadTextLine(7)), "A4:Z4") << "still on the row numbers";
    // Paste mode's arrows take the cursor onto A1: once paste mode ends the
    // sheet's own menus and line 7 are back.
    Run(KeyScript().Keys("LEFT F2 F2 RIGHT EXIT"));
    EXPECT_EQ(ReadMenuBar()[0], "File");
    EXPECT_EQ(Line7(), "5");
    Run(KeyScript().Keys("DOWN LEFT F2 F2 DOWN DOWN RIGHT F1 EXIT DOWN"));
    EXPECT_EQ(Shown("SHEET", 2, 4), "7");
    EXPECT_EQ(Line7(), "") << "the cursor went on from A4 to A5";
    Run(KeyScript().Keys("DOWN LEFT F2 F2 DOWN DOWN RIGHT F1 EXIT RIGHT"));
    EXPECT_EQ(Line7(), "7") << "B4";
    // Column B on the column letters, CUT; right along the letters, PASTE:
    // column D is column B, and cut ends paste mode.
    Run(KeyScript().Keys("RIGHT UP F2 F1 RIGHT RIGHT F1"));
    EXPECT_EQ(Shown("SHEET", 4, 2) + " " + Shown("SHEET", 2, 2), "7 -");
    EXPECT_EQ(Trimmed(ReadTextLine(7)), "D1:D999");
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
}

TEST_F(SheetScreenCommands, TheEditorPasteModeAndDialogsShowTheirOwnMenus)
{
    Number("SHEET", 1, 1, 5);
    struct Case {
        const char* keys;
        int item;
        const char* label;
    };
    const Case cases[] = {
        {"1", 0, "GRAB"},       // the cell editor's menu 0
        {"1 F1", 0, "Set"},     // the reference pointer's SET
        {"F2 F2", 0, "PSTE"},   // paste mode's PASTE
        {"F2 F5", 5, "EXE"},    // the sequence dialog
        {"F6 F3 F2", 5, "EXE"}, // STO LIST
        {"F6 F4 F1", 5, "EXE"}, // RCL LIST
        {"F2 F6 F1", 5, "EXE"}, // FILL
    };
    for (const Case& c : cases) {
        Run(KeyScript().Keys(c.keys));
        const std::vector<std::string> bar = ReadMenuBar();
        EXPECT_EQ(bar[static_cast<std::size_t>(c.item)], c.label) << c.keys;
    }
    // Each gives the sheet's menu back when it ends.
    Run(KeyScript().Keys("F2 F2 EXIT"));
    EXPECT_EQ(ReadMenuBar()[0], "CUT");
    Run(KeyScript().Keys("1 EXIT"));
    EXPECT_EQ(ReadMenuBar()[0], "File");
}

} // namespace

} // namespace sheet_screen_commands_test
