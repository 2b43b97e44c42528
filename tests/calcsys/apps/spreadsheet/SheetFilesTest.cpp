// The sheet files through the rig: NEW, SAVE AS with its overwrite
// confirmation and its failure with main memory full, OPEN with its list
// and DEL, and the counting and listing of the sheets.
#include "calcsys/apps/spreadsheet/SheetEvalState.h"
#include "calcsys/apps/spreadsheet/SheetScreen.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "tests/support/MainMemoryFill.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace sheet_files_test {

namespace {

constexpr int kMemoryError = 4;
constexpr int kVersionError = 36;

std::string Trimmed(const std::string& text)
{
    // Only leading spaces are removed. A blank line is handled apart, because substr with npos as
    // its start would throw.
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
}

// Starts each test with one sheet, SHEET, as the current one. Sheet runs the whole application and
// List only the list screen. A script that stops inside a dialog leaves the screen as it is, so
// the test can read its lines; the sheets themselves are checked through ValueOf, Current and
// Names.
class SheetFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        MakeSheet("SHEET");
        ASSERT_EQ(SheetSetCurrentName("SHEET"), 1);
    }

    void MakeSheet(const char* name)
    {
        // The name is copied to a writable array of nine bytes, room for eight characters and the
        // zero; strcpy doesn't check the length, so longer names must not be passed.
        char buffer[9] = {};
        std::strcpy(buffer, name);
        ASSERT_EQ(SheetCreate(buffer), 1);
    }
    void Value(const char* sheet, int column, int row, int n)
    {
        char buffer[9] = {};
        std::strcpy(buffer, sheet);
        complex_bcd v{};
        IntToValue(static_cast<std::int16_t>(n), &v.re);
        RealZero(&v.im);
        ASSERT_EQ(SheetSetValue(buffer, column, row, &v), 0);
    }
    int ValueOf(const char* sheet, int column, int row)
    {
        char buffer[9] = {};
        std::strcpy(buffer, sheet);
        oneside_bcd out{};
        // A cell without a value gives -1, so tests should store other numbers to tell the two
        // apart.
        return SheetReadValue(buffer, column, row, &out, 0) == 1 ? ValueToInt(&out) : -1;
    }
    std::string Current()
    {
        char name[9] = {};
        SheetGetCurrentName(name);
        return name;
    }
    std::vector<std::string> Names()
    {
        char names[16][9] = {};
        // Lists from the first sheet on, up to the 16 names the array holds; n is the number
        // filled in.
        const int n = ListSheetNames(1, 16, names);
        return std::vector<std::string>(names, names + n);
    }
    ShellRig::Run Sheet(const KeyScript& keys)
    {
        // Resets the menus first, so a run doesn't start in a menu where the previous script
        // stopped.
        MenuSystemReset();
        return rig.RunScreen([] { return SpreadsheetMain(1, 0); }, keys);
    }
    ShellRig::Run List(const KeyScript& keys)
    {
        MenuSystemReset();
        return rig.RunScreen([] { return SheetListScreen(); }, keys);
    }

    ShellRig rig;
};

TEST_F(SheetFilesTest, NewMakesANamedSheetCurrent)
{
    // The first F1 opens the file menu and the second picks NEW; F3 in its place is SAVE AS.
    Sheet(KeyScript().Keys("F1 F1").Chars("ABC").Press("EXE"));
    EXPECT_EQ(Current(), "ABC");
    // The stored current name and the name used for evaluation are kept separately, and both have
    // to change.
    EXPECT_STREQ(SheetEvalSheetName(), "ABC");
    // SheetCheck gives 0 for a good sheet and 1 for one that doesn't exist, as the later tests
    // rely on.
    EXPECT_EQ(SheetCheck("ABC"), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ABC", "SHEET"}));
}

TEST_F(SheetFilesTest, NewWithTheNameOfASheetOpensIt)
{
    MakeSheet("OTHER");
    Value("OTHER", 2, 3, 17);
    Sheet(KeyScript().Keys("F1 F1").Chars("OTHER").Press("EXE"));
    EXPECT_EQ(Current(), "OTHER");
    // The 17 stored beforehand shows that the existing sheet was opened and not replaced by an
    // empty one.
    EXPECT_EQ(ValueOf("OTHER", 2, 3), 17);
}

TEST_F(SheetFilesTest, TheNameDialogShowsItsFieldAndTakesOnlyProgramNameCharacters)
{
    Sheet(KeyScript().Keys("F1 F1").Chars("A,B"));
    EXPECT_EQ(Trimmed(ReadTextLine(1)), "Spread Sheet Name");
    // The comma is dropped and the B still goes in; the field is padded to its eight places.
    EXPECT_EQ(ReadTextLine(2), "[AB      ]");
    Sheet(KeyScript().Keys("F1 F1").Chars("ABCDEFGHIJ"));
    EXPECT_EQ(ReadTextLine(2), "[ABCDEFGH]") << "eight characters at most";
    Sheet(KeyScript().Keys("F1 F1 EXE"));
    EXPECT_EQ(Trimmed(ReadTextLine(1)), "Spread Sheet Name") << "EXE on an empty field does nothing";
    Sheet(KeyScript().Keys("F1 F1").Chars("XY").Keys("EXIT"));
    EXPECT_EQ(Current(), "SHEET");
    EXPECT_EQ(SheetCheck("XY"), 1);
}

TEST_F(SheetFilesTest, SaveAsRenamesTheCurrentSheet)
{
    Value("SHEET", 1, 1, 5);
    Sheet(KeyScript().Keys("F1 F3").Chars("RENAMED").Press("EXE"));
    EXPECT_EQ(Current(), "RENAMED");
    EXPECT_EQ(ValueOf("RENAMED", 1, 1), 5);
    // The old name is gone, so the sheet was renamed and no copy stayed behind.
    EXPECT_EQ(SheetCheck("SHEET"), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"RENAMED"}));
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(SheetFilesTest, SaveAsOverAnotherSheetAsksFirst)
{
    MakeSheet("OLD");
    Value("OLD", 1, 1, 1);
    Value("SHEET", 1, 1, 2);
    // Stops at the question, so nothing has been changed when the next two runs answer it, first
    // with F6 for No and then with F1 for Yes.
    Sheet(KeyScript().Keys("F1 F3").Chars("OLD").Press("EXE"));
    EXPECT_NE(ReadTextLine(2).find("[OLD]"), std::string::npos);
    EXPECT_NE(ReadTextLine(3).find("Already Exists"), std::string::npos);
    EXPECT_NE(ReadTextLine(4).find("Overwrite OK?"), std::string::npos);
    Sheet(KeyScript().Keys("F1 F3").Chars("OLD").Keys("EXE F6"));
    EXPECT_EQ(Trimmed(ReadTextLine(1)), "Spread Sheet Name") << "No keeps the dialog open";
    EXPECT_EQ(ValueOf("OLD", 1, 1), 1);
    EXPECT_EQ(Current(), "SHEET");
    Sheet(KeyScript().Keys("F1 F3").Chars("OLD").Keys("EXE F1"));
    EXPECT_EQ(Current(), "OLD");
    // OLD now holds the 2 from SHEET in place of its own 1, and SHEET no longer exists under its
    // old name.
    EXPECT_EQ(ValueOf("OLD", 1, 1), 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"OLD"}));
}

TEST_F(SheetFilesTest, AFailedSaveAsLeavesThePreviousSheetCurrentAndWhole)
{
    for (int row = 1; row <= 40; ++row)
        Value("SHEET", 1, row, row);
    // Memory is filled only after the forty values are stored, as they need room themselves.
    ASSERT_GT(FillMainMemory(), 0u);
    Sheet(KeyScript().Keys("F1 F3").Chars("COPY").Keys("EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kMemoryError);
    EXPECT_EQ(Current(), "SHEET");
    EXPECT_STREQ(SheetEvalSheetName(), "SHEET");
    EXPECT_EQ(SheetCheck("COPY"), 1);
    // Row 40 was written last, so reading it back shows the sheet was not cut short.
    EXPECT_EQ(ValueOf("SHEET", 1, 40), 40);
}

TEST_F(SheetFilesTest, OpenWithNoSheetsShowsNoSheetsAndNoDel)
{
    // Removes the sheet made in SetUp, which leaves none.
    McsDeleteByName("@SSHEET", "SHEET");
    List(KeyScript());
    EXPECT_EQ(Trimmed(ReadTextLine(1)), "Spread Sheet List");
    EXPECT_EQ(Trimmed(ReadTextLine(4)), "No Sheets");
    EXPECT_EQ(ReadMenuBar()[0], "");
    // F1 has no label here and does nothing, so EXIT still leaves the list with -2.
    const ShellRig::Run run = List(KeyScript().Keys("F1 EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -2);
}

TEST_F(SheetFilesTest, OpenMakesTheChosenSheetCurrent)
{
    MakeSheet("ALPHA");
    MakeSheet("BETA");
    List(KeyScript());
    // The two-byte sequences are the UTF-8 marks « and » around the selected line. Names are
    // sorted, so the list opens on ALPHA although SHEET is current.
    EXPECT_EQ(ReadTextLine(2), "\xC2\xAB ALPHA              \xC2\xBB");
    EXPECT_EQ(ReadMenuBar()[0], "DEL");
    const ShellRig::Run run = List(KeyScript().Keys("DOWN EXE"));
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(Current(), "BETA");
    // Up from the first wraps to the last.
    List(KeyScript().Keys("UP EXE"));
    EXPECT_EQ(Current(), "SHEET");
    EXPECT_EQ(List(KeyScript().Press("EXIT")).value, -2);
}

TEST_F(SheetFilesTest, DeletingTheCurrentSheetInTheListMakesAnotherCurrent)
{
    MakeSheet("ALPHA");
    MakeSheet("BETA");
    // Two DOWN reach SHEET, the third name. This run ends at the question and deletes nothing; the
    // next repeats the keys and confirms with F1.
    List(KeyScript().Keys("DOWN DOWN F1"));
    EXPECT_NE(ReadTextLine(2).find("Delete Sheet?"), std::string::npos);
    List(KeyScript().Keys("DOWN DOWN F1 F1 EXIT"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"ALPHA", "BETA"}));
    // The first sheet left in the list becomes current.
    EXPECT_EQ(Current(), "ALPHA");
    List(KeyScript().Keys("F1 F6 EXIT"));
    EXPECT_EQ(CountSheets(), 2) << "No keeps the sheet";
}

TEST_F(SheetFilesTest, AnItemThatIsNoSheetGivesVersionError)
{
    const std::uint8_t notASheet[4] = {9, 0, 0, 0};
    ASSERT_EQ(McsCreateByName("@SSHEET", "BAD", sizeof notASheet, notASheet), MCS_OK);
    // BAD sorts before SHEET, so EXE on the first line picks it.
    List(KeyScript().Keys("EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kVersionError);
    EXPECT_EQ(Current(), "SHEET");
}

TEST_F(SheetFilesTest, TheFoldersOwnItemsAreNeitherCountedNorListed)
{
    const std::uint8_t bytes[4] = {1, 0, 0, 0};
    ASSERT_EQ(McsCreateByName("@SSHEET", "@SG_CND", sizeof bytes, bytes), MCS_OK);
    MakeSheet("ZED");
    // Counts SHEET and ZED; the item whose name starts with @ is left out although it is in the
    // same folder.
    EXPECT_EQ(CountSheets(), 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"SHEET", "ZED"}));
    char names[4][9] = {};
    // The first argument is the position to start from, counted from 1: from 2 only ZED is left,
    // and from 3 there is nothing, which gives 0.
    EXPECT_EQ(ListSheetNames(2, 4, names), 1);
    EXPECT_STREQ(names[0], "ZED");
    EXPECT_EQ(ListSheetNames(3, 4, names), 0);
}

TEST_F(SheetFilesTest, TheListScrollsOverMoreThanSixSheets)
{
    for (const char* name : {"S1", "S2", "S3", "S4", "S5", "S6", "S7"})
        MakeSheet(name);
    List(KeyScript());
    EXPECT_EQ(ReadTextLine(7).substr(ReadTextLine(7).size() - 6), "{E693}");
    List(KeyScript().Press("UP"));
    EXPECT_EQ(ReadTextLine(2).substr(ReadTextLine(2).size() - 6), "{E692}");
    EXPECT_EQ(Trimmed(ReadTextLine(7)), "\xC2\xAB SHEET              \xC2\xBB");
}

} // namespace

} // namespace sheet_files_test
