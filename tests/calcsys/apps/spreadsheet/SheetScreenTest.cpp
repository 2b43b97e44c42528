// The sheet screen through the rig: the start with its current sheet, the
// cursor, the window and the whole-row and whole-column mode, line 7 by
// "Show Cell" with the display conversions, Go To, the jumps, "Delete All?",
// RECAL, and the golden pictures of the sheet.
#include "calcsys/apps/spreadsheet/SheetEvalState.h"
#include "calcsys/apps/spreadsheet/SheetScreen.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/AppTables.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "tests/calcsys/eval/EvalText.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace sheet_screen_test {

namespace {

// The two literals join at compile time, so KES_SOURCE_DIR has to expand to a string literal, not
// to a variable.
constexpr const char* kGolden = KES_SOURCE_DIR "/tests/calcsys/apps/golden";
constexpr int kSyntaxError = 2;
constexpr int kVersionError = 36;

// Strips leading spaces and leaves trailing ones. A blank line has no first non-space, so npos
// turns into "", which lets the tests compare the line of an empty cell with "".
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
}

// Cells written through Value and Text go straight to the store under name_, and the screen then
// finds them when Run starts it. The sheet stays in the store between two Run calls of one test,
// while the screen itself starts anew.
class SheetScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        MenuSystemReset();
        // As the application manager starts it.
        SetCurrentFolder("@SSHEET");
        std::strcpy(name_, "SHEET");
        ASSERT_EQ(SheetCreate(name_), 1);
        ASSERT_EQ(SheetSetCurrentName(name_), 1);
    }

    // Starts the application from the beginning, with the cursor on A1, so a script must repeat
    // the keys that lead to its state. The menus are reset first because the script before may
    // have ended with a submenu open.
    ShellRig::Run Run(const KeyScript& keys)
    {
        MenuSystemReset();
        return rig.RunScreen([] { return SpreadsheetMain(1, 0); }, keys);
    }

    // n is narrowed to 16 bits before the conversion, so it must lie within -32768 to 32767.
    // Fractions need TextToValue instead.
    void Value(int column, int row, int n)
    {
        complex_bcd v{};
        IntToValue(static_cast<std::int16_t>(n), &v.re);
        RealZero(&v.im);
        ASSERT_EQ(SheetSetValue(name_, column, row, &v), 0);
    }
    // The formula flag picks the store call, and both calls report success as 0. The tokens stay
    // in a local until the call is over because t points into them. A string is passed with its
    // opening quote, as in "\"ABC".
    void Text(int column, int row, const char* text, bool formula)
    {
        const auto tokens = Tokens(text);
        const TokByte* t = tokens.data();
        ASSERT_EQ(formula ? SheetSetFormula(name_, column, row, t) : SheetSetString(name_, column, row, t), 0);
    }
    std::string Line7() { return Trimmed(ReadTextLine(7)); }

    void TearDown() override { SetCurrentFolder("main"); }

    // Eight characters and the terminator. It is an array and not a literal because the store
    // calls are given a writable name elsewhere too.
    char name_[9] = {};
    ShellRig rig;
};

// Menu keys reaching a command: EDIT (F2) -> JUMP (F4) -> the jump's key.
KeyScript Jump(const char* key) { return KeyScript().Keys(std::string("F2 F4 ") + key); }

TEST_F(SheetScreenTest, StartsOnTheCurrentSheetWithTheBaseMenu)
{
    Value(1, 1, 12);
    const ShellRig::Run run = Run(KeyScript());
    EXPECT_FALSE(run.returned) << "the application never returns";
    EXPECT_STREQ(SheetEvalSheetName(), "SHEET");
    EXPECT_EQ(Line7(), "12");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"File", "EDIT", "DEL", "Ins", "CLR", ">"}));
    EXPECT_EQ(ErrorBoxCount(), 0);
}

// Both the record and the sheet are removed, so the start has to make SHEET itself; SheetCheck
// gives 0 for a sheet that is there. In the second run SHEET exists again and just the record is
// wrong.
TEST_F(SheetScreenTest, AMissingNameRecordOrSheetStartsOnTheDefaultSheet)
{
    McsDeleteByName("@SSHEET", "@SNAME");
    McsDeleteByName("@SSHEET", "SHEET");
    Run(KeyScript());
    EXPECT_STREQ(SheetEvalSheetName(), "SHEET");
    EXPECT_EQ(SheetCheck("SHEET"), 0);
    EXPECT_EQ(ErrorBoxCount(), 0);

    // The record names a sheet that is gone.
    ASSERT_EQ(SheetSetCurrentName("GONE"), 1);
    Run(KeyScript());
    EXPECT_STREQ(SheetEvalSheetName(), "SHEET");
}

// Four bytes stored under the name SHEET make the item exist without being a sheet, so the start
// can neither open it nor treat the name as free. EXIT answers the error box.
TEST_F(SheetScreenTest, AnItemSheetThatIsNoSheetGivesVersionError)
{
    McsDeleteByName("@SSHEET", "SHEET");
    const std::uint8_t notASheet[4] = {7, 0, 0, 0};
    ASSERT_EQ(McsCreateByName("@SSHEET", "SHEET", sizeof notASheet, notASheet), MCS_OK);
    ASSERT_EQ(SheetSetCurrentName(""), 1);
    Run(KeyScript().Press("EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kVersionError);
    EXPECT_STREQ(SheetEvalSheetName(), "");
}

TEST_F(SheetScreenTest, LeftFromColumnAShowsTheRowAndUpFromRowOneReachesTheCorner)
{
    Run(KeyScript().Keys("DOWN DOWN DOWN DOWN DOWN DOWN LEFT"));
    EXPECT_EQ(Line7(), "A7:Z7");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"", "EDIT", "Del", "INS", "CLR", ">"}));
    Run(KeyScript().Keys("DOWN LEFT UP"));
    EXPECT_EQ(Line7(), "A1:Z1");
    Run(KeyScript().Keys("LEFT UP"));
    EXPECT_EQ(Line7(), "SHEET");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"", "", "", "", "", ""}));
    // Up on the column letters, then back into the grid.
    Run(KeyScript().Keys("RIGHT RIGHT UP"));
    EXPECT_EQ(Line7(), "C1:C999");
    Value(3, 1, 5);
    Run(KeyScript().Keys("RIGHT RIGHT UP DOWN"));
    EXPECT_EQ(Line7(), "5");
    Run(KeyScript().Keys("LEFT RIGHT"));
    EXPECT_EQ(ReadMenuBar()[0], "File") << "the base menu again after the header mode";
}

// Starting on row 2, the two DOWN keys stretch the selection to rows 2-4. The sort takes a single
// row or column here, so it ends in error 28, and EXIT closes the box.
TEST_F(SheetScreenTest, TheHeaderSelectionExtendsOverSeveralRowsAndAMultiRowSortIsRefused)
{
    Run(KeyScript().Keys("DOWN LEFT").Control(KEY_CTRL_CLIP).Keys("DOWN DOWN F2 F3 EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 28);
}

// The jump goes from A1 to A999, which holds 9. Four rows up is 999 - 4 = 995, which holds 7 and
// is the top row of the five in the window, so the picture is taken without a scroll.
TEST_F(SheetScreenTest, BottomDownShowsTheLastFiveRows)
{
    Value(1, 995, 7);
    Value(1, 999, 9);
    Run(Jump("F4"));
    EXPECT_EQ(Line7(), "9");
    Run(Jump("F4").Keys("UP UP UP UP"));
    EXPECT_EQ(Line7(), "7");
    EXPECT_EQ(ReadMenuBar()[0], "CUT") << "the jump closed the JUMP menu";
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "sheet_bottom_rows"));
}

// A jump closes JUMP but leaves EDIT open, so the second jump starts with F4 and not with F2 F4.
// From Z1, F2 stays on Z1 (3), F3 goes to A1 (4) and F4 goes to Z999 (5).
TEST_F(SheetScreenTest, TheJumpsReachTheEdgesOfTheSheet)
{
    Value(26, 1, 3);
    Value(1, 1, 4);
    Value(26, 999, 5);
    Run(Jump("F5"));
    EXPECT_EQ(Line7(), "3");
    Run(Jump("F5").Keys("F4 F2"));
    EXPECT_EQ(Line7(), "3");
    Run(Jump("F5").Keys("F4 F3"));
    EXPECT_EQ(Line7(), "4");
    Run(Jump("F5").Keys("F4 F4"));
    EXPECT_EQ(Line7(), "5");
}

TEST_F(SheetScreenTest, GoToTakesALetterAndARowOfOneTo999)
{
    Value(26, 999, 42);
    Value(1, 1, 1);
    Run(Jump("F1").Chars("Z999").Press("EXE"));
    EXPECT_EQ(Line7(), "42");
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "sheet_goto_z999"));
    Run(Jump("F1").Chars("Z999").Keys("EXE UP UP UP UP"));
    EXPECT_EQ(Line7(), "") << "Z995 at the top of the window";

    // Row 0 lies below the range and is refused, while a leading zero is accepted: A01 is row 1.
    // That second entry is made from Z999, since A1 is also the starting cell and would show 1
    // without a move.
    Run(Jump("F1").Chars("A0").Keys("EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kSyntaxError);
    ErrorBoxResetRecord();
    Run(Jump("F1").Chars("Z999").Keys("EXE").Keys("F2 F4 F1").Chars("A01").Press("EXE"));
    EXPECT_EQ(Line7(), "1");
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(SheetScreenTest, QuitPutsTheCursorBackOnA1)
{
    Value(1, 1, 8);
    Run(KeyScript().Keys("DOWN DOWN RIGHT RIGHT RIGHT RIGHT RIGHT").Control(KEY_CTRL_QUIT));
    EXPECT_EQ(Line7(), "8");
}

TEST_F(SheetScreenTest, LineSevenFollowsShowCell)
{
    Value(1, 1, 6);
    Text(1, 1, "=B1+B2+B3+B4+B5+B6+B7+B8", true);
    Text(2, 1, "\"ABC", false);
    Run(KeyScript());
    // The text up to B6 is 18 columns wide; "+", "B" and "7" bring it to 21, the first width above
    // 20, so "+B8" is left out.
    EXPECT_EQ(Line7(), "=B1+B2+B3+B4+B5+B6+B7") << "a formula stops once it passes 20 columns";
    Run(KeyScript().Press("RIGHT"));
    EXPECT_EQ(Line7(), "\"ABC");
    SetupSet(SETUP_SHOW_CELL, 1);
    Run(KeyScript());
    EXPECT_EQ(Line7(), "6");
    Run(KeyScript().Press("RIGHT"));
    EXPECT_EQ(Line7(), "\"ABC");
    Run(KeyScript().Press("DOWN"));
    EXPECT_EQ(Line7(), "");
}

TEST_F(SheetScreenTest, TheFractionKeyConvertsLineSevenUntilAnotherKey)
{
    complex_bcd half{};
    TextToValue("0.5", &half.re);
    RealZero(&half.im);
    ASSERT_EQ(SheetSetValue(name_, 1, 1, &half), 0);
    Run(KeyScript());
    EXPECT_EQ(Line7(), "0.5");
    Run(KeyScript().Control(KEY_CTRL_FRACTION));
    EXPECT_EQ(Line7(), "1{BB}2");
    Run(KeyScript().Control(KEY_CTRL_FRACTION).Keys("DOWN UP"));
    EXPECT_EQ(Line7(), "0.5");
}

// The selection runs from A1 to B2, so a 5 that got through would show up in B2; kind 0 means that
// the cell is still empty.
TEST_F(SheetScreenTest, CharactersAreIgnoredWhileSelecting)
{
    Run(KeyScript().Control(KEY_CTRL_CLIP).Keys("RIGHT DOWN").Chars("5"));
    EXPECT_EQ(Line7(), "A1:B2");
    EXPECT_EQ(SheetCellKind(name_, 2, 2), 0);
    Run(KeyScript().Control(KEY_CTRL_CLIP).Keys("RIGHT DOWN EXIT"));
    EXPECT_EQ(Line7(), "");
}

// F6 and EXIT both decline and F1 confirms. The values sit in opposite corners, A1 and Z999, so a
// deletion that covers just part of the sheet is noticed.
TEST_F(SheetScreenTest, DeleteAllEmptiesTheSheetOnlyOnYes)
{
    Value(1, 1, 1);
    Value(26, 999, 2);
    Run(KeyScript().Keys("F3 F3"));
    EXPECT_NE(ReadTextLine(2).find("Delete All?"), std::string::npos);
    Run(KeyScript().Keys("F3 F3 F6"));
    EXPECT_EQ(SheetCellKind(name_, 1, 1), 1);
    Run(KeyScript().Keys("F3 F3 EXIT"));
    EXPECT_EQ(SheetCellKind(name_, 26, 999), 1);
    // This time the deletion starts far down, on A999. The jump leaves EDIT open, and EXIT has to
    // close it first, or F3 would act in that menu.
    Run(Jump("F4").Keys("EXIT EXIT F3 F3 F1"));
    EXPECT_EQ(SheetCellKind(name_, 1, 1), 0);
    EXPECT_EQ(SheetCellKind(name_, 26, 999), 0);
    EXPECT_EQ(SheetGetLineSize(name_, 26), 0);
}

TEST_F(SheetScreenTest, RecalcWorksOutFormulasWithAutoCalcOffAndLeavesItOff)
{
    // The value 1 switches Auto Calc off, so the formula in B1 gets its value from RECAL: 4 * 2 =
    // 8. The last check makes sure that RECAL did not leave the setting switched on.
    SetupSet(SETUP_AUTO_CALC, 1);
    Value(1, 1, 4);
    Text(2, 1, "=A1*2", true);
    Run(KeyScript().Keys("F1 F4"));
    complex_bcd out{};
    ASSERT_EQ(SheetGetValue(name_, 2, 1, &out, 0), 1);
    EXPECT_EQ(ValueToInt(&out.re), 8);
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
    EXPECT_EQ(SetupGet(SETUP_AUTO_CALC), 1);
}

TEST_F(SheetScreenTest, TheStatisticsCodesMapToTheFlowCommands)
{
    // The distance changes within the list: 28 to 33 lie 23 above their command, 34 and later 22
    // above, so 33 gives 10 but 34 gives 12. Codes 27 and 46, just outside, give -1.
    const std::vector<std::pair<int, int>> cases = {
        {28, 5}, {29, 6}, {30, 7}, {31, 8}, {32, 9}, {33, 10}, {34, 12}, {35, 13}, {36, 14}, {45, 23}, {27, -1}, {46, -1}};
    for (const auto& [code, command] : cases)
        EXPECT_EQ(SheetStatisticsCommand(code), command) << code;
    // Takes the command numbers that the first mapping returns: code 34 becomes command 12, and
    // that is kind 21. Commands without a calculation, such as 5 and 13, give -1.
    const std::vector<std::pair<int, int>> kinds = {{10, 20}, {12, 21}, {14, 9}, {17, 12}, {23, 18}, {13, -1}, {5, -1}};
    for (const auto& [command, kind] : kinds)
        EXPECT_EQ(SheetStatisticsCalcKind(command), kind) << command;
}

TEST_F(SheetScreenTest, TheApplicationTableStartsTheSheet)
{
    bool row = false;
    // The folder can be null in a row, so it is tested before strcmp. If two rows named the
    // folder, the last one would decide the result.
    for (const ApplicationEntry& entry : ApplicationTable)
        if (entry.folder != nullptr && std::strcmp(entry.folder, "@SSHEET") == 0)
            row = entry.entry == SpreadsheetMain;
    EXPECT_TRUE(row);
    bool strip = false;
    for (const StripKindEntry& entry : StripKindTable)
        if (entry.folder != nullptr && std::strcmp(entry.folder, "@SSHEET") == 0)
            strip = entry.entry == SpreadsheetMain;
    EXPECT_TRUE(strip);
}

TEST_F(SheetScreenTest, OptionSetOneReachesTheFunctionMemoryListAndTheValueForms)
{
    complex_bcd v{};
    TextToValue("1234", &v.re);
    RealZero(&v.im);
    ASSERT_EQ(SheetSetValue(name_, 1, 1, &v), 0);
    // OPTN, two pages on, the display forms (129), its second page (130).
    Run(KeyScript().Keys("OPTN F6 F6 F3 F6"));
    EXPECT_EQ(ReadMenuBar()[2], "2Ln");
    Run(KeyScript().Keys("OPTN F6 F6 F3 F6 F5"));
    EXPECT_NE(Line7(), "1234") << "the exponent shift of 31052 converts line 7";
    // OPTN, two pages on, the function memories (125): the list popup.
    Run(KeyScript().Keys("OPTN F6 F6 F4"));
    EXPECT_EQ(ReadMenuBar()[0], "F-M");
    Run(KeyScript().Keys("OPTN F6 F6 F4 F1"));
    EXPECT_EQ(Line7().find("1234"), std::string::npos) << "the popup covers the sheet";
}

// Calls the rig directly because Run resets the menus and would wipe the sentinel. The 99 and the
// mask 0x55 are marks set before the screen starts; finding them afterwards shows that the screen
// restored both while unwinding.
TEST_F(SheetScreenTest, TheMenusAndMaskComeBackWhenTheScreenIsLeft)
{
    static const MenuRecord sentinel = {{menu_item::Ctl(56, 99), menu_item::None, menu_item::None, menu_item::None,
                                         menu_item::None, menu_item::None}};
    MenuSystemReset();
    RegisterMenu(0, &sentinel);
    SetKeyMenuMask(0x55);
    // Keys that leave the JUMP menu open and the header mode running when the
    // session ends and unwinds through the screen.
    rig.RunScreen([] { return SpreadsheetMain(1, 0); }, KeyScript().Keys("LEFT F2"));
    MenuRecord record{};
    GetMenuRecord(0, &record);
    EXPECT_EQ(record.items[0].value, 99u);
    EXPECT_EQ(GetKeyMenuMask(), 0x55);
}

// Both scripts end while a popup is open, Go To in the first and "Delete All?" in the second. The
// unwind alone has to lift the block on the function keys.
TEST_F(SheetScreenTest, APopupLeftByAnUnwindGivesTheFunctionKeysBack)
{
    for (const char* keys : {"F2 F4 F1", "F3 F3"}) {
        MenuSystemReset();
        rig.RunScreen([] { return SpreadsheetMain(1, 0); }, KeyScript().Keys(keys));
        EXPECT_EQ(GetFKeyBlock(), 0) << keys;
    }
}

// B1 and C1 are empty, so the text of A1 can run on over them, while the 3 in B2 cuts off the text
// of A2. The cursor waits on A3, away from both strings.
TEST_F(SheetScreenTest, PictureOfAStringRunningAcrossEmptyCells)
{
    Text(1, 1, "\"LONG TEXT RUNS ON", false);
    Text(1, 2, "\"CUT OFF HERE", false);
    Value(2, 2, 3);
    Value(3, 3, 1234);
    Run(KeyScript().Keys("DOWN DOWN"));
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "sheet_string_run_on"));
}

// The cursor stands on B2 when the selection starts and ends on C4, so the two numbers mark
// opposite corners of the block.
TEST_F(SheetScreenTest, PictureOfASelectionBlock)
{
    Value(2, 2, 1);
    Value(3, 4, 2);
    Run(KeyScript().Keys("DOWN RIGHT").Control(KEY_CTRL_CLIP).Keys("RIGHT DOWN DOWN"));
    EXPECT_EQ(Line7(), "B2:C4");
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "sheet_selection_block"));
}

TEST_F(SheetScreenTest, PictureOfTheHeaderModeOnAWholeRow)
{
    Value(1, 3, 1);
    Value(4, 3, 2);
    Run(KeyScript().Keys("DOWN DOWN LEFT").Control(KEY_CTRL_CLIP));
    EXPECT_EQ(Line7(), "A3:Z3");
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "sheet_header_row"));
}

} // namespace

} // namespace sheet_screen_test
