// The sheet's cell editor, reference pointer, paste mode, sequence dialog and
// transfer dialog through the rig: keys in, cells, lists and error boxes out.
#include "calcsys/apps/spreadsheet/SheetScreen.h"

#include "calcsys/apps/spreadsheet/CellFormulas.h"
#include "calcsys/apps/spreadsheet/SheetRecalc.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyCodes.h"
#include "tests/calcsys/eval/EvalText.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/NoiseDigitTexts.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sheet_editor_test {
namespace {

// A formula text with + and * for their tokens.
std::string Readable(const TokByte* text)
{
    // Copies bytes until the terminating zero. Only 0x89 and 0xA9 are replaced; every other byte
    // passes through unchanged, so a two-byte token such as 0x7F 0xEF reaches the expected strings
    // as its raw bytes.
    std::string out;
    for (const TokByte* p = text; *p; ++p)
        out += *p == 0x89 ? '+' : *p == 0xA9 ? '*' : static_cast<char>(*p);
    return out;
}

CellRef Ref(const std::string& name)
{
    // '@' is the character just before 'A', so "B3" gives column 2, row 3. Only one capital letter
    // is read as the column; the rest of the name must be the row number, because std::stoi throws
    // when it finds no digits.
    return {static_cast<std::int16_t>(name[0] - '@'), static_cast<std::int16_t>(std::stoi(name.substr(1)))};
}

// As a key code this holds the same two bytes, 0x7F and 0x50, that GrabCutsAfterTheLastWholeToken
// puts into its text one by one.
constexpr std::uint16_t kImaginary = 0x7F50;

// Gives each test an empty sheet T as the current one. A test prepares cells with Number and
// Formula, runs one screen function through the rig with a key script, then reads the cells back
// as short texts with Shown. Setup values changed by a test are undone in TearDown.
class SheetEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        // Both settings are read before the first assertion, so TearDown restores the real values
        // even when creating the sheet fails.
        savedMove_ = SetupGet(SETUP_SHEET_MOVE);
        savedAutoCalc_ = SetupGet(SETUP_AUTO_CALC);
        Enter();
        char name[9] = "T";
        ASSERT_EQ(SheetCreate(name), 1);
        ASSERT_EQ(SheetSetCurrentName(name), 1);
    }
    void TearDown() override
    {
        SetupSet(SETUP_SHEET_MOVE, savedMove_);
        SetupSet(SETUP_AUTO_CALC, savedAutoCalc_);
        SetCurrentFolder("main");
    }
    static void Enter()
    {
        // Sets the folder and the sheet name that Name() returns. Shown and the editor runs call
        // this again, so they don't depend on what an earlier run left set. It is static so that
        // lambdas which don't capture the fixture can call it.
        SetCurrentFolder("@SSHEET");
        SheetEvalSetSheetName("T");
    }
    static char* Name() { return SheetEvalSheetName(); }
    static SheetCursor At(const std::string& cell)
    {
        // Zeroing leaves the anchor, the end and selectionActive at 0, so there is no selection
        // until a test fills them in. The window starts at A1 whatever the cell is, so a cursor
        // such as Y1 is not moved into view here.
        SheetCursor c{};
        c.visibleRows = 5;
        c.leftColumn = 1;
        c.topRow = 1;
        c.cursorColumn = Ref(cell).column;
        c.cursorRow = Ref(cell).row;
        c.cursorShown = 1;
        return c;
    }
    static void Number(const std::string& cell, int value)
    {
        complex_bcd v{};
        LongToValue(value, &v.re);
        // A failed assertion here ends only this helper; the calling test still goes on.
        ASSERT_EQ(SheetSetValue(Name(), Ref(cell).column, Ref(cell).row, &v), 0);
    }
    static void Formula(const std::string& cell, const std::string& text)
    {
        // The temporary made by Tokens lives until the end of the full expression, so its data
        // pointer stays valid for the whole call.
        ASSERT_EQ(SheetSetFormula(Name(), Ref(cell).column, Ref(cell).row, Tokens(text).data()), 0);
    }
    // Turns a cell into one comparable text: "S:" for a string, "V:" for a number, "E:" for an
    // error code, "-" for no value, with "F:" and the formula in front when there is one. B1
    // holding =A1+1 with A1 = 5 reads "F:=A1+1 V:6".
    static std::string Shown(const std::string& cell)
    {
        Enter();
        const CellRef c = Ref(cell);
        const TokByte* text = nullptr;
        std::string out;
        // The formula is asked for first and doesn't end the function, because its cell also has a
        // value to report. A string returns at once.
        if (SheetGetFormula(Name(), c.column, c.row, &text) && text != nullptr)
            out = "F:" + Readable(text) + " ";
        else if (SheetGetString(Name(), c.column, c.row, &text) && text != nullptr)
            return "S:" + std::string(reinterpret_cast<const char*>(text));
        complex_bcd v{};
        // An empty cell gives "-", while a formula not yet worked out gives its text and then "-",
        // as in "F:=A1 -".
        if (!SheetGetValue(Name(), c.column, c.row, &v, 0))
            return out + "-";
        // The error code must be tested before the conversion below, which would otherwise treat
        // an error value as a number.
        if (ValueErrorCode(&v) != 0)
            return out + "E:" + std::to_string(ValueErrorCode(&v));
        // Rounds to the nearest whole number, so a difference in the fraction doesn't show. Tests
        // that care about digits read the value themselves.
        return out + "V:" + std::to_string(std::llround(AsDouble(v)));
    }
    static std::string List(int m)
    {
        std::string out;
        // Elements count from 1, and the comma goes in front of each one but the first, so an
        // empty list gives an empty text.
        for (int i = 1; i <= ListGetSize(0, m); ++i) {
            complex_bcd v{};
            ListGetElement(0, m, i, &v);
            out += (i > 1 ? "," : "") + std::to_string(std::llround(AsDouble(v)));
        }
        return out;
    }
    // The editor started by the first key of the script's characters.
    ShellRig::Run Edit(SheetCursor* cursor, std::uint16_t first, const KeyScript& keys)
    {
        return rig.RunScreen(
            [cursor, first] {
                Enter();
                // The first argument 1 starts a new entry with the given key;
                // CellStartsFromTheStoredFormulaOrValue passes 0 to open what the cell already
                // holds. The cursor goes in by pointer, so its move after EXE is visible to the
                // test.
                return EditCell(1, first, cursor, 0);
            },
            keys);
    }

    ShellRig rig;

private:
    int savedMove_ = 0;
    int savedAutoCalc_ = 0;
};

TEST_F(SheetEditor, AnExpressionIsStoredAsItsValueAndTheCursorMoves)
{
    SheetCursor c = At("A1");
    ShellRig::Run run = Edit(&c, '2', KeyScript().Keys("+ 3 EXE"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(Shown("A1"), "V:5");
    // Packs both coordinates into one number: column 1, row 2 is 1002, so the cursor went down
    // from A1 to A2.
    EXPECT_EQ(c.cursorColumn * 1000 + c.cursorRow, 1002);

    // With the value 1 the cursor moves right after EXE. The second edit continues with the same
    // cursor at A2 and ends at B2, which is 2002.
    SetupSet(SETUP_SHEET_MOVE, 1);
    run = Edit(&c, '7', KeyScript().Keys("EXE"));
    EXPECT_EQ(Shown("A2"), "V:7");
    EXPECT_EQ(c.cursorColumn * 1000 + c.cursorRow, 2002);
    EXPECT_TRUE(AutoCalcOn()) << "Auto Calc is back after the evaluation";
}

// A cell typed in or filled keeps every digit typed, also those the run line
// takes for rounding noise (1000000000000.01 is not 1E12, 0.999999999999991
// is not 1).
TEST_F(SheetEditor, CellsKeepTheDigitsTyped)
{
    using namespace noise_digit_texts;
    // Compares the real part as Show writes it, since Shown would round 1000000000000.01 to a
    // whole number and hide the loss this test looks for.
    const auto exact = [](const std::string& cell) {
        Enter();
        complex_bcd v{};
        EXPECT_TRUE(SheetGetValue(Name(), Ref(cell).column, Ref(cell).row, &v, 0)) << cell;
        return Show(v.re);
    };
    // A leading minus starts the editor with this code in place of the '-' character; the script
    // then types only what follows the sign.
    constexpr std::uint16_t kNegate = 0x87;
    int row = 1;
    for (const std::string& text : Texts()) {
        // Each text gets its own row in column A, so no result can be left over from an earlier
        // text.
        const std::string cell = "A" + std::to_string(row++);
        SheetCursor c = At(cell);
        const bool negative = text[0] == '-';
        const std::uint16_t first = negative ? kNegate : static_cast<std::uint8_t>(text[0]);
        // The first character already went in as the starting key, so the script holds the text
        // from its second character on.
        const std::string rest = KeysOf(text.substr(1));
        ASSERT_TRUE(Edit(&c, first, KeyScript().Keys(rest).Press("EXE")).returned) << text;
        EXPECT_EQ(exact(cell), Show(text.c_str())) << "typed " << text;
    }
    EXPECT_EQ(ErrorBoxCount(), 0);

    for (const std::string& text : Texts()) {
        SheetCursor c = At("B1");
        // Selects B1:B2, two cells, so the check covers the copy in the second cell as well as the
        // first. Each round overwrites the same pair.
        c.anchorColumn = 2;
        c.anchorRow = 1;
        c.endColumn = 2;
        c.endRow = 2;
        c.selectionActive = 1;
        ASSERT_TRUE(rig.RunScreen(
                           [&] {
                               Enter();
                               // Operation 5 is the fill; the store to a list further down uses 2.
                               // EXE enters the text in its field and F6 carries the operation
                               // out.
                               return TransferDialog(&c, 5, 0);
                           },
                           KeyScript().Keys(KeysOf(text)).Press("EXE").Press("F6"))
                        .returned)
            << text;
        EXPECT_EQ(exact("B1"), Show(text.c_str())) << "filled with " << text;
        EXPECT_EQ(exact("B2"), Show(text.c_str())) << "filled with " << text;
    }
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(SheetEditor, AFormulaWithAutoCalcOffWorksOutItsCellAlone)
{
    Number("A1", 5);
    // SheetSetFormula stores the text without working it out, so C1 has no value at this point.
    // That makes it a marker: it gains one only if something recalculates the sheet.
    Formula("C1", "=A1");
    // The value 1 means Off, the reverse of what a flag would suggest; AutoCalcOn() is false at
    // the end with it set.
    SetupSet(SETUP_AUTO_CALC, 1);
    SheetCursor c = At("B1");
    ASSERT_TRUE(Edit(&c, '=', KeyScript().Chars("A1").Press("*").Chars("2").Press("EXE")).returned);
    EXPECT_EQ(Shown("B1"), "F:=A1*2 V:10");
    EXPECT_EQ(Shown("C1"), "F:=A1 -") << "the other formulas wait for RECAL";
    EXPECT_FALSE(AutoCalcOn());
}

TEST_F(SheetEditor, StringsLoneEqualsAndComplexValues)
{
    SheetCursor c = At("A1");
    ASSERT_TRUE(Edit(&c, '\'', KeyScript().Chars("ABC").Press("EXE")).returned);
    // The entry starts with a single quote, but the stored string begins with a double quote.
    EXPECT_EQ(Shown("A1"), "S:\"ABC");

    c = At("A2");
    // EXE on a lone = brings up the error box. The first EXIT closes the box and the second leaves
    // the editor, which then returns -2 and stores nothing.
    ShellRig::Run run = Edit(&c, '=', KeyScript().Press("EXE").Press("EXIT").Press("EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, -2) << "editing went on after the error";
    EXPECT_EQ(ErrorBoxLastError(), 3);
    EXPECT_EQ(Shown("A2"), "-");

    // Without this reset the next check would also pass on the 3 left by the edit above.
    ErrorBoxResetRecord();
    // 1 plus the imaginary unit is a complete expression, but its complex result is refused with
    // error 3. The unfinished "1+" below gives error 2 instead.
    run = Edit(&c, '1', KeyScript().Press("+").Char(kImaginary).Press("EXE").Press("EXIT").Press("EXIT"));
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(ErrorBoxLastError(), 3);
    EXPECT_EQ(Shown("A2"), "-");

    ErrorBoxResetRecord();
    run = Edit(&c, '1', KeyScript().Press("+").Press("EXE").Press("EXIT").Press("EXIT"));
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(ErrorBoxLastError(), 2);
}

TEST_F(SheetEditor, CellStartsFromTheStoredFormulaOrValue)
{
    Number("A1", 5);
    Formula("B1", "=A1+1");
    SheetCursor c = At("B1");
    ShellRig::Run run = rig.RunScreen(
        [&] {
            Enter();
            // kSheetFormula opens the formula text, =A1+1. Five RIGHT presses reach its end, DEL
            // removes the 1 and 2 replaces it, so the value becomes 5 + 2 = 7.
            return EditCell(0, 0, &c, kSheetFormula);
        },
        KeyScript().Keys("RIGHT RIGHT RIGHT RIGHT RIGHT DEL 2 EXE"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(Shown("B1"), "F:=A1+2 V:7");
    c = At("A1");
    run = rig.RunScreen(
        [&] {
            Enter();
            // With 0 as the last argument the editor opens the value 5. One RIGHT goes past it and
            // 3 makes 53, which turns B1 into 53 + 2 = 55.
            return EditCell(0, 0, &c, 0);
        },
        KeyScript().Keys("RIGHT 3 EXE"));
    EXPECT_EQ(Shown("A1"), "V:53");
    EXPECT_EQ(Shown("B1"), "F:=A1+2 V:55") << "Auto Calc On recalculates";
}

TEST_F(SheetEditor, GrabInsertsACellAndARange)
{
    SheetCursor c = At("A1");
    // F1 starts the pointer at A1, and two DOWN and one RIGHT take it to B3. The first EXE puts
    // the reference on the line, the second stores the formula. B3 is empty and counts as 0.
    ASSERT_TRUE(Edit(&c, '=', KeyScript().Keys("F1 DOWN DOWN RIGHT EXE EXE")).returned);
    EXPECT_EQ(Shown("A1"), "F:=B3 V:0");
    // A range: the clip key starts it at the pointer.
    std::vector<TokByte> text(256, 0);
    const std::string typed = "=B3:C7";
    // Position 1 is just after the = in the text, so the reference is inserted there.
    int position = 1, scroll = 0;
    text[0] = '=';
    SheetCursor g = At("B3");
    rig.RunScreen(
        [&] {
            Enter();
            return GrabReference(&g, text.data(), &scroll, &position);
        },
        KeyScript().Control(KEY_CTRL_CLIP).Keys("DOWN DOWN DOWN DOWN RIGHT EXE"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.data())), typed);
    // The position moves past the inserted text: 1 plus the five characters of B3:C7 is 6.
    EXPECT_EQ(position, 6);
}

TEST_F(SheetEditor, GrabCutsAfterTheLastWholeToken)
{
    // 252 digits, then a two-byte token; the reference goes in before it.
    std::vector<TokByte> text(256, 0);
    // Fills bytes 0 to 251; the token takes 252 and 253, and the zeros from the vector's
    // construction end the text.
    for (int i = 0; i < 252; ++i)
        text[static_cast<std::size_t>(i)] = '1';
    text[252] = 0x7F;
    text[253] = 0x50;
    int position = 252, scroll = 0;
    SheetCursor g = At("A1");
    rig.RunScreen(
        [&] {
            Enter();
            return GrabReference(&g, text.data(), &scroll, &position);
        },
        KeyScript().Press("EXE"));
    const std::string line(reinterpret_cast<const char*>(text.data()));
    // Inserting A1 would make 252 + 2 + 2 = 256 bytes, one more than a 256-byte buffer holds
    // beside its terminating zero. Cutting at byte 255 would leave half of the token, so both of
    // its bytes go and 252 + 2 = 254 remain.
    EXPECT_EQ(line.size(), 254u) << "the token that no longer fits goes whole";
    EXPECT_EQ(line.substr(252), "A1");
}

TEST_F(SheetEditor, CutPasteEndsPasteModeAndCopyStaysInIt)
{
    Number("A1", 4);
    Formula("B1", "=A1+1");
    SheetCursor c = At("B2");
    c.anchorColumn = 1;
    c.anchorRow = 1;
    c.endColumn = 2;
    c.endRow = 2;
    c.selectionActive = 1;
    int error = 0;
    ShellRig::Run run = rig.RunScreen(
        [&] {
            Enter();
            // The second argument 3 takes the selected range and 1 takes the cell under the
            // cursor; the third is 2 for a cut and 1 for a copy.
            return PasteMode(&c, 3, 2, &error);
        },
        KeyScript().Keys("RIGHT DOWN F1"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, -12);
    // The paste starts at C3, two columns and two rows from A1, so B1 lands on D3 and its
    // reference A1 becomes C3. C3 holds the moved 4, which gives 5.
    EXPECT_EQ(Shown("D3"), "F:=C3+1 V:5");
    EXPECT_EQ(Shown("B1"), "-");

    c = At("C3");
    run = rig.RunScreen(
        [&] {
            Enter();
            // Copies C3 alone. The first F1 pastes at C5, and paste mode is still active for the
            // second at D5; EXIT then ends it with -2, where the cut ended by itself with -12.
            return PasteMode(&c, 1, 1, &error);
        },
        KeyScript().Keys("DOWN DOWN F1 RIGHT F1 EXIT"));
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(Shown("C5"), "V:4");
    EXPECT_EQ(Shown("D5"), "V:4");

    ErrorBoxResetRecord();
    c = At("C3");
    run = rig.RunScreen(
        [&] {
            Enter();
            return PasteMode(&c, 3, 1, &error);
        },
        KeyScript().Press("F1").Press("EXIT").Press("EXIT"));
    c = At("Y1");
    // Three columns starting at Y, column 25, would need column 27, while Z is 26. The paste is
    // refused as a whole, so even Y1 stays empty.
    c.anchorColumn = 1;
    c.anchorRow = 1;
    c.endColumn = 3;
    c.endRow = 1;
    run = rig.RunScreen(
        [&] {
            Enter();
            return PasteMode(&c, 3, 1, &error);
        },
        KeyScript().Press("F1").Press("EXIT").Press("EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 28) << "A1:C1 at Y1 would pass Z";
    EXPECT_EQ(Shown("Y1"), "-");
}

TEST_F(SheetEditor, BreakDuringAPasteEndsPasteMode)
{
    // Sixty cells keep the paste running long enough for AC to arrive before it is done.
    for (int r = 1; r <= 60; ++r)
        Number("A" + std::to_string(r), r);
    SheetCursor c = At("B1");
    c.anchorColumn = 1;
    c.anchorRow = 1;
    c.endColumn = 1;
    c.endRow = 60;
    int error = 0;
    const ShellRig::Run run = rig.RunScreen(
        [&] {
            Enter();
            return PasteMode(&c, 3, 1, &error);
        },
        KeyScript().Press("F1").WhileRunning("AC", 5).Press("EXIT"));
    ASSERT_TRUE(run.returned);
    // A copy normally stays in paste mode after F1, but the break ends it with -12, the same
    // result as a finished cut, and sets error to 1.
    EXPECT_EQ(run.value, -12);
    EXPECT_EQ(error, 1);
}

TEST_F(SheetEditor, SequenceFillsDownOrAlongTheRow)
{
    // Enters X twice, for the expression and its variable, then 1, 3 and 1 as start, end and step;
    // F6 runs it. X over 1, 2, 3 fills three cells, so B5 below them must stay empty.
    const KeyScript keys = KeyScript()
                               .Press("XTHETAT")
                               .Press("EXE")
                               .Press("XTHETAT")
                               .Press("EXE")
                               .Keys("1 EXE 3 EXE 1 EXE F6");
    ShellRig::Run run = rig.RunScreen(
        [] {
            Enter();
            return SequenceDialog(Ref("B2"));
        },
        keys);
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(Shown("B2") + " " + Shown("B3") + " " + Shown("B4") + " " + Shown("B5"), "V:1 V:2 V:3 -");
    // The setting that turns the cursor's move after EXE also turns the sequence: the same keys
    // now fill C1, D1 and E1.
    SetupSet(SETUP_SHEET_MOVE, 1);
    run = rig.RunScreen(
        [] {
            Enter();
            return SequenceDialog(Ref("C1"));
        },
        keys);
    EXPECT_EQ(Shown("C1") + " " + Shown("D1") + " " + Shown("E1"), "V:1 V:2 V:3");
    EXPECT_EQ(ListGetSize(253, 0), 0);
}

TEST_F(SheetEditor, StoreListThroughTheDialogAndTheNumberField)
{
    // A2 is left empty on purpose, to show that a gap inside the range is stored as 0 and not
    // skipped.
    Number("A1", 1);
    Number("A3", 3);
    SheetCursor c = At("A3");
    c.anchorColumn = 1;
    c.anchorRow = 1;
    c.endColumn = 1;
    c.endRow = 3;
    c.selectionActive = 1;
    ShellRig::Run run = rig.RunScreen(
        [&] {
            Enter();
            // DOWN reaches the list number. Entering 30 raises the error box, EXIT closes it, two
            // DEL remove both digits, and 4 is accepted before F6 stores the list.
            return TransferDialog(&c, 2, 0);
        },
        KeyScript().Keys("DOWN 3 0 EXE EXIT DEL DEL 4 EXE F6"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(ErrorBoxLastError(), 8) << "list 30 is out of range";
    EXPECT_EQ(List(4), "1,0,3");
}

TEST_F(SheetEditor, FillThroughTheDialog)
{
    Number("A1", 1);
    Number("A2", 2);
    SheetCursor c = At("B2");
    c.anchorColumn = 2;
    c.anchorRow = 1;
    c.endColumn = 2;
    c.endRow = 2;
    c.selectionActive = 1;
    SetupSet(SETUP_AUTO_CALC, 1);
    const ShellRig::Run run = rig.RunScreen(
        [&] {
            Enter();
            return TransferDialog(&c, 5, 0);
        },
        KeyScript().Char('=').Chars("A1").Press("EXE").Press("F6"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);
    // The formula is taken as written for the first cell of the range, B1, though the cursor is on
    // B2; the row below gets =A2. Both cells have values even with Auto Calc Off.
    EXPECT_EQ(Shown("B1") + " " + Shown("B2"), "F:=A1 V:1 F:=A2 V:2");
    EXPECT_FALSE(AutoCalcOn()) << "FILL puts Auto Calc back";
}

TEST_F(SheetEditor, AutoCalcComesBackWhenASessionEndsDuringFill)
{
    for (int r = 1; r <= 30; ++r)
        Number("A" + std::to_string(r), r);
    SetupSet(SETUP_AUTO_CALC, 1);
    const auto fill = [this](int lastRow) {
        // Built anew on every call, and the lambda below works on its own copy, so both fills
        // start from the same selection.
        SheetCursor c = At("B1");
        c.anchorColumn = 2;
        c.anchorRow = 1;
        c.endColumn = 2;
        c.endRow = static_cast<std::int16_t>(lastRow);
        c.selectionActive = 1;
        return rig.RunScreen(
            [c]() mutable {
                Enter();
                return TransferDialog(&c, 5, 0);
            },
            KeyScript().Char('=').Chars("A1").Press("EXE").Press("F6"));
    };
    ASSERT_TRUE(fill(30).returned);
    // The complete run tells how many polls a fill takes; the second run derives its limit from
    // that number.
    const std::uint32_t polls = rig.BreakPolls();
    ASSERT_GT(polls, 2u);
    // The same fill again, the session ending at its last poll: in the
    // recalculation that runs with Auto Calc switched On.
    rig.SetBreakPollLimit(polls - 1);
    // The dialog function never returns here, so Auto Calc can't be put back by code that runs
    // only on a normal return.
    EXPECT_FALSE(fill(30).returned);
    EXPECT_FALSE(AutoCalcOn()) << "Auto Calc is put back when the screens unwind";
}

// A1:A5 = 3, 1.5, -2, 10, 4.25; each key of the cell-function menu puts its
// own function on the line (the expected values worked out by hand: sorted
// -2 1.5 3 4.25 10, sum 16.75, product -382.5).
TEST_F(SheetEditor, CellFunctionKeysInsertTheirOwnFunctions)
{
    // The ~ is how Tokens is given a negative sign, so the third entry is -2.
    const char* column[] = {"3", "1.5", "~2", "10", "4.25"};
    for (int row = 1; row <= 5; ++row) {
        Enter();
        EvalOutcome v = Evaluate(Tokens(column[row - 1]));
        ASSERT_EQ(SheetSetValue(Name(), 1, static_cast<std::int16_t>(row), &v.value), 0);
    }
    // Ties each key to its own token and result. The token bytes don't follow the key order: F5
    // and F6 have 0xE9 and 0xEA, below the 0xEB of F1. The results all differ, so a swapped pair
    // would show in the value too.
    const struct {
        const char* key;
        const char* label;
        const char* token;
        double value;
    } cases[] = {
        {"F1", "Min", "\x7F\xEB", -2},      {"F2", "Max", "\x7F\xEC", 10},
        {"F3", "Mean", "\x7F\xED", 3.35},   {"F4", "Medn", "\x7F\xEE", 3},
        {"F5", "SUM", "\x7F\xE9", 16.75},   {"F6", "Prod", "\x7F\xEA", -382.5},
    };
    for (const auto& t : cases) {
        SheetCursor c = At("B1");
        // F5 opens the cell-function menu and the next key picks from it. The token brings its own
        // opening parenthesis, so the script types only the closing one.
        ASSERT_TRUE(Edit(&c, '=', KeyScript().Keys("F5").Press(t.key).Chars("A1").Char(':').Chars("A5)").Press("EXE"))
                        .returned);
        Enter();
        const TokByte* text = nullptr;
        ASSERT_TRUE(SheetGetFormula(Name(), 2, 1, &text) && text != nullptr) << t.key;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text)), "=" + std::string(t.token) + "A1:A5)") << t.key;
        complex_bcd v{};
        ASSERT_TRUE(SheetGetValue(Name(), 2, 1, &v, 0)) << t.key;
        EXPECT_NEAR(AsDouble(v), t.value, 1e-12) << t.key;
    }
    // The bar of the cell functions names them in the keys' order.
    SheetCursor c = At("B1");
    // The script stops with the menu open, so the run doesn't return and the bar stays on the
    // screen for ReadMenuBar.
    EXPECT_FALSE(Edit(&c, '=', KeyScript().Keys("F5")).returned);
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"Min", "Max", "Mean", "Medn", "SUM", "Prod"}));

    // F4 of the base bar is CellIf(: A1 > 2 picks the second argument.
    c = At("C1");
    ASSERT_TRUE(Edit(&c, '=', KeyScript().Keys("F4").Chars("A1").Char(0x3E).Chars("2,7,9)").Press("EXE")).returned);
    // The literal is split after \xEF because a hex escape takes every hex digit that follows, and
    // the A and 1 of the reference would be read as part of it. A1 holds 3, so the condition is
    // true and gives 7.
    EXPECT_EQ(Shown("C1"), "F:=\x7F\xEF" "A1>2,7,9) V:7");
}

TEST_F(SheetEditor, LineInputKinds)
{
    int number = 5;
    TokByte text[256] = {};
    // Each kind accepts its own first keys: digits for 0, a letter for 1 (Q is the 17th), and 0xCD
    // or 0xCE for 2, giving 27 and 28. A key of the wrong kind is refused at once with -6, and
    // EXIT gives -2; in both cases the number keeps its 5.
    const struct {
        int kind;
        bool typed;
        std::uint16_t first;
        const char* keys;
        int result;
        int number;
    } cases[] = {
        {0, true, '1', "2 EXE", 0, 12},
        {0, true, 'A', "", -6, 5},
        {0, false, 30021, "DEL 9 EXE", 0, 9},   // right shows 5 first
        {1, true, 'Q', "EXE", 0, 17},
        {1, true, 0xCD, "", -6, 5},
        {2, true, 0xCD, "EXE", 0, 27},
        {2, true, 0xCE, "EXE", 0, 28},
        {0, true, '1', "EXIT", -2, 5},
    };
    for (const auto& t : cases) {
        // LineInput writes through the pointer, so the number is set back to 5 before each case;
        // otherwise "unchanged" would mean the previous case's result.
        number = 5;
        KeyScript keys;
        if (*t.keys)
            keys.Keys(t.keys);
        const ShellRig::Run run = rig.RunScreen(
            [&] { return LineInput(t.kind, t.typed, t.first, 12, 3, 26, &number, text); }, keys);
        EXPECT_EQ(run.value, t.result) << t.kind << " " << t.keys;
        EXPECT_EQ(number, t.number) << t.kind << " " << t.keys;
    }
    // Kind 4 edits text and leaves its result in the buffer. F2 adds the $ after the = that
    // started the line.
    const ShellRig::Run run = rig.RunScreen([&] { return LineInput(4, true, '=', 12, 3, 0, &number, text); },
                                            KeyScript().Keys("F2 EXE"));
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text)), "=$");
}

} // namespace
} // namespace sheet_editor_test
