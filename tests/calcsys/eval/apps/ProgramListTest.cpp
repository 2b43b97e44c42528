// The program application through the rig, started from the application
// manager: the list and its window, the name screens, passwords, deleting,
// and runs with their ends and their errors.
#include "tests/calcsys/eval/ProgramText.h"

#include "calcsys/eval/apps/ProgramList.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/TaskSwitch.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/support/MainMemoryFill.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace program_list_test {

namespace {

constexpr int kProgramRow = 9;
constexpr int kErrorSyntax = 2;
constexpr int kErrorMismatch = 19;
constexpr int kErrorNotFound = 21;
constexpr int kErrorAlreadyExists = 24;
const char kBaseNMark[] = "{E5B5}";
const char kUp[] = "{E692}";
const char kDown[] = "{E693}";

class ProgramList : public ::testing::Test {
protected:
    void SetUp() override { ErrorBoxResetRecord(); }

    ShellRig::Run Run(const KeyScript& keys)
    {
        return rig.RunScreen([] { return RunCalculatorSystem(kProgramRow); }, keys);
    }

    // Stores a program item with a password.
    static void StoreLocked(const char* name, const char* password, const std::string& source = "1")
    {
        ProgramBytes text = ProgramSource(source);
        std::vector<std::uint8_t> item(sizeof(ProgramItemHeader), 0);
        std::snprintf(reinterpret_cast<char*>(item.data()), 9, "%s", password);
        item.insert(item.end(), text.begin(), text.end());
        ASSERT_EQ(McsCreateByKind(kProgramItemKind, name, static_cast<std::uint32_t>(item.size()), item.data()),
                  MCS_OK);
    }

    // The header bytes of a stored program, or an empty vector when it is missing.
    static std::vector<std::uint8_t> Header(const char* name)
    {
        std::uint32_t size = 0;
        std::uint8_t* data = nullptr;
        if (McsPointerByKind(kProgramItemKind, name, &size, &data) != MCS_OK || size < sizeof(ProgramItemHeader))
            return {};
        return {data, data + sizeof(ProgramItemHeader)};
    }

    static bool Exists(const char* name) { return !Header(name).empty(); }

    ShellRig rig;
};

std::string Line(const char* name, bool locked, bool baseN, unsigned size, const char* arrow = "")
{
    char text[64];
    std::snprintf(text, sizeof text, " %-8s  %c%s:%6u%s", name, locked ? '*' : ' ', baseN ? kBaseNMark : " ", size,
                  arrow);
    std::string line = text;
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// Lines 1-7: the title and the list, without the menu bar.
std::string ListLines()
{
    std::string text;
    for (int line = 1; line <= 7; ++line)
        text += ReadTextLine(line) + "\n";
    return text;
}

// The reversed line of the cursor.
std::string Reversed(const std::string& line)
{
    return "«" + line + "»";
}

TEST_F(ProgramList, WithoutProgramsOnlyNewIsOffered)
{
    Run(KeyScript());
    EXPECT_EQ(ReadTextLine(1), "Program List");
    EXPECT_EQ(ReadTextLine(4), "     No Programs");
    const std::vector<std::string> bar = ReadMenuBar();
    EXPECT_EQ(bar, (std::vector<std::string>{"", "", "NEW", "", "", ""}));
    // Keys that need a program do nothing.
    Run(KeyScript().Keys("F1 F2 DEL F4 F5 UP DOWN EXE"));
    EXPECT_EQ(ReadTextLine(4), "     No Programs");
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(ProgramList, LinesShowNameMarksAndSize)
{
    StoreLocked("A", "PW");
    ASSERT_EQ(StoreProgram("HEX", "1", true), MCS_OK);
    ASSERT_EQ(StoreProgram("SUM", "0`->`S"), MCS_OK);
    Run(KeyScript());
    EXPECT_EQ(ListLines(), "Program List\n" + Reversed(Line("A", true, false, 32) + " ") + "\n" +
                               Line("HEX", false, true, 32) + "\n" + Line("SUM", false, false, 36) + "\n\n\n\n");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"EXE", "EDIT", "NEW", "DEL", "DELA", ">"}));
    Run(KeyScript().Press("F6"));
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"SRC", "RNM", "", "", "", ">"}));
}

TEST_F(ProgramList, TheCursorWrapsAndTheWindowSlidesOverMoreThanEightPrograms)
{
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(StoreProgram(("P" + std::to_string(i)).c_str(), "1"), MCS_OK);
    const struct {
        const char* keys;
        const char* top;     // the name on list line 1
        const char* cursor;  // the reversed name
        int cursorLine;
        bool up;
        bool down;
    } cases[] = {
        {"", "P0", "P0", 2, false, true},
        {"DOWN DOWN DOWN DOWN DOWN", "P0", "P5", 7, false, true},
        {"DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN", "P4", "P9", 7, true, false},
        {"DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN", "P0", "P0", 2, false, true},
        {"UP", "P4", "P9", 7, true, false},
        {"UP UP UP UP UP UP", "P4", "P4", 2, true, false},
        {"UP UP UP UP UP UP UP UP UP", "P1", "P1", 2, true, true},
        {"UP UP UP UP UP UP UP UP UP UP", "P0", "P0", 2, false, true},
        {"UP UP UP UP UP UP UP UP UP UP UP", "P4", "P9", 7, true, false},
        {"UP UP UP EXIT", "P0", "P0", 2, false, true},
    };
    for (const auto& c : cases) {
        Run(KeyScript().Keys(c.keys));
        EXPECT_EQ(ReadTextLine(2).find(c.top), ReadTextLine(2)[0] == '\xC2' ? 3u : 1u) << c.keys;
        EXPECT_NE(ReadTextLine(c.cursorLine).find(std::string("« ") + c.cursor), std::string::npos) << c.keys;
        EXPECT_EQ(ReadTextLine(2).find(kUp) != std::string::npos, c.up) << c.keys;
        EXPECT_EQ(ReadTextLine(7).find(kDown) != std::string::npos, c.down) << c.keys;
    }
}

TEST_F(ProgramList, NewProgramsAreCreatedNormalOrBaseN)
{
    Run(KeyScript().Press("F3").Chars("AB").Keys("EXE EXIT"));
    EXPECT_EQ(Header("AB"), std::vector<std::uint8_t>(10, 0));
    Run(KeyScript().Press("F3").Chars("HX").Keys("F2"));
    EXPECT_EQ(ReadTextLine(1), "Program Name");
    EXPECT_EQ(ReadTextLine(2), "[HX      ] {E5B5}");
    Run(KeyScript().Press("F3").Chars("HX").Keys("F2 F1 F2 EXE EXIT"));
    const std::vector<std::uint8_t> header = Header("HX");
    ASSERT_EQ(header.size(), 10u);
    EXPECT_EQ(header[8], 1);
    // Back from the editor the new program stands under the cursor on the first line.
    EXPECT_EQ(ReadTextLine(2), Reversed(Line("HX", false, true, 32) + kUp));
    Run(KeyScript().Press("F3").Chars("HX").Keys("EXE EXIT EXIT"));
    EXPECT_EQ(ReadTextLine(3), Line("HX", false, true, 32));
    // The symbol menu types the name characters the alpha keys lack; others are refused.
    Run(KeyScript().Press("F3").Chars("Q").Keys("F6 F1 F3").Chars("a(").Keys("EXE EXIT"));
    EXPECT_TRUE(Exists("Q'~"));
    // EXE on an empty name does nothing; EXIT leaves without a program.
    Run(KeyScript().Keys("F3 EXE EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Program List");
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(ProgramList, NameFieldsAreTypedInAlphaLock)
{
    const struct {
        const char* keys;
        const char* field;
    } cases[] = {
        {"F3 XTHETAT LOG LN", "[ABC     ]"},
        {"F3 XTHETAT XTHETAT XTHETAT XTHETAT XTHETAT XTHETAT XTHETAT XTHETAT XTHETAT", "[AAAAAAAA]"},
        // Out of alpha lock X,theta,T types the graph variable; sin is no name character.
        {"F3 ALPHA XTHETAT SIN", "[X       ]"},
        // EXE on an empty field and AC go back to alpha lock.
        {"F3 ALPHA EXE XTHETAT", "[A       ]"},
        {"F3 XTHETAT ALPHA AC XTHETAT", "[A       ]"},
        {"F3 XTHETAT LOG DEL", "[A       ]"},
    };
    for (const auto& c : cases) {
        Run(KeyScript().Keys(c.keys));
        EXPECT_EQ(ReadTextLine(1), "Program Name") << c.keys;
        EXPECT_EQ(ReadTextLine(2), c.field) << c.keys;
    }
}

TEST_F(ProgramList, ANewProgramNeedsRoomInMainMemory)
{
    ASSERT_GT(FillMainMemory(), 0u);
    Run(KeyScript().Keys("F3 EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 4);
    EXPECT_EQ(ReadTextLine(1), "Program List");
}

TEST_F(ProgramList, SetUpOpensOverTheListAndGivesItBack)
{
    ASSERT_EQ(StoreProgram("A", "1"), MCS_OK);
    Run(KeyScript().Keys("SHIFT MENU"));
    EXPECT_NE(ReadTextLine(1).find("Func Type"), std::string::npos);
    Run(KeyScript().Keys("SHIFT MENU EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Program List");
    EXPECT_NE(ReadTextLine(2).find("« A"), std::string::npos);
}

TEST_F(ProgramList, APasswordIsSetOnCreationAndAskedBeforeEditing)
{
    Run(KeyScript().Press("F3").Chars("LOCK").Press("F5").Chars("XY").Keys("EXE EXIT"));
    const std::vector<std::uint8_t> header = Header("LOCK");
    ASSERT_EQ(header.size(), 10u);
    EXPECT_EQ(std::string(header.begin(), header.begin() + 3), std::string("XY\0", 3));
    EXPECT_EQ(ReadTextLine(2), Reversed(Line("LOCK", true, false, 32) + " "));

    // A wrong password: Mismatch, and the field keeps the text for correction.
    Run(KeyScript().Press("F2").Chars("XZ").Keys("EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kErrorMismatch);
    EXPECT_EQ(ReadTextLine(1), "Program Name");
    EXPECT_EQ(ReadTextLine(2), "LOCK");
    EXPECT_EQ(ReadTextLine(3), "  Password?");
    EXPECT_EQ(ReadTextLine(4), "[XZ      ]");
    // EXIT leaves the password field for the list.
    ErrorBoxResetRecord();
    Run(KeyScript().Press("F2").Chars("XZ").Keys("EXE EXIT EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Program List");
    // The new-program screen asks for the password of an existing program.
    Run(KeyScript().Press("F3").Chars("LOCK").Press("EXE"));
    EXPECT_EQ(ReadTextLine(3), "  Password?");
}

TEST_F(ProgramList, F5OnAnExistingNameChecksItsPasswordInsteadOfSettingOne)
{
    StoreLocked("LOCK", "XY");
    ASSERT_EQ(StoreProgram("OPEN", "1"), MCS_OK);
    const std::vector<std::uint8_t> locked = Header("LOCK");
    // A wrong password keeps the field; nothing is created or changed.
    Run(KeyScript().Press("F3").Chars("LOCK").Press("F5").Chars("AB").Keys("EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kErrorMismatch);
    EXPECT_EQ(ReadTextLine(4), "[AB      ]");
    EXPECT_EQ(Header("LOCK"), locked);
    Run(KeyScript().Press("F3").Chars("LOCK").Press("F5").Chars("XY").Press("EXE"));
    EXPECT_EQ(ReadTextLine(1), "======LOCK    ======");
    EXPECT_EQ(Header("LOCK"), locked);
    // Without a password the existing program opens at once.
    Run(KeyScript().Press("F3").Chars("OPEN").Press("F5"));
    EXPECT_EQ(ReadTextLine(1), "======OPEN    ======");
    EXPECT_EQ(Header("OPEN"), std::vector<std::uint8_t>(10, 0));
}

TEST_F(ProgramList, RenameWithoutRoomShowsMemoryErrorAndKeepsTheProgram)
{
    ASSERT_EQ(StoreProgram("ONE", "1+2"), MCS_OK);
    ASSERT_GT(FillMainMemory(), 0u);
    Run(KeyScript().Keys("F6 F2 AC").Chars("TWO").Keys("EXE"));
    EXPECT_EQ(ErrorBoxLastError(), 4);
    EXPECT_TRUE(Exists("ONE"));
    EXPECT_FALSE(Exists("TWO"));
    Run(KeyScript().Keys("F6 F2 AC").Chars("TWO").Keys("EXE EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Program List");
    EXPECT_NE(ReadTextLine(2).find("« ONE"), std::string::npos);
}

TEST_F(ProgramList, RenameRefusesAnExistingNameAndSearchReportsAMiss)
{
    ASSERT_EQ(StoreProgram("ONE", "1"), MCS_OK);
    ASSERT_EQ(StoreProgram("TWO", "2"), MCS_OK);
    Run(KeyScript().Keys("F6 F2 AC").Chars("TWO").Keys("EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kErrorAlreadyExists);
    EXPECT_EQ(ReadTextLine(1), "Rename");
    EXPECT_EQ(ReadTextLine(2), "[        ]");
    EXPECT_TRUE(Exists("ONE"));

    Run(KeyScript().Keys("F6 F2 AC").Chars("ZED").Press("EXE"));
    EXPECT_FALSE(Exists("ONE"));
    EXPECT_TRUE(Exists("ZED"));
    EXPECT_NE(ReadTextLine(2).find("« ZED"), std::string::npos);
    EXPECT_EQ(ReadMenuBar()[0], "EXE");

    ErrorBoxResetRecord();
    Run(KeyScript().Keys("F6 F1").Chars("Q").Keys("EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kErrorNotFound);
    Run(KeyScript().Keys("F6 F1").Chars("Z").Press("EXE"));
    EXPECT_NE(ReadTextLine(2).find("« ZED"), std::string::npos);
}

TEST_F(ProgramList, DeletingMovesTheCursorToTheNextProgramOrThePreviousOne)
{
    for (const char* name : {"A", "B", "C"})
        ASSERT_EQ(StoreProgram(name, "1"), MCS_OK);
    Run(KeyScript().Keys("DOWN F4"));
    EXPECT_NE(ReadTextLine(2).find("Delete Program?"), std::string::npos);
    Run(KeyScript().Keys("DOWN F4 F6"));
    EXPECT_TRUE(Exists("B"));
    Run(KeyScript().Keys("DOWN F4 F1"));
    EXPECT_FALSE(Exists("B"));
    EXPECT_NE(ReadTextLine(3).find("« C"), std::string::npos);
    Run(KeyScript().Keys("DOWN DEL F1"));
    EXPECT_FALSE(Exists("C"));
    EXPECT_NE(ReadTextLine(2).find("« A"), std::string::npos);
    EXPECT_EQ(ReadTextLine(3), "");

    ASSERT_EQ(StoreProgram("D", "1"), MCS_OK);
    Run(KeyScript().Keys("F5"));
    EXPECT_NE(ReadTextLine(2).find("Delete "), std::string::npos);
    EXPECT_NE(ReadTextLine(3).find("    All Programs?"), std::string::npos);
    Run(KeyScript().Keys("F5 F1"));
    EXPECT_FALSE(Exists("A"));
    EXPECT_FALSE(Exists("D"));
    EXPECT_EQ(ReadTextLine(4), "     No Programs");
}

TEST_F(ProgramList, DeletingInAScrolledWindowKeepsItsView)
{
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(StoreProgram(("P" + std::to_string(i)).c_str(), "1"), MCS_OK);
    // The last program (reached by wrapping up) goes: the one before it takes the cursor.
    Run(KeyScript().Keys("UP DEL F1"));
    EXPECT_FALSE(Exists("P9"));
    EXPECT_NE(ReadTextLine(2).find(" P4"), std::string::npos);
    EXPECT_NE(ReadTextLine(6).find("« P8"), std::string::npos);
    EXPECT_EQ(ReadTextLine(7), "");
    // A program on the first line goes: the next one takes its line.
    Run(KeyScript().Keys("UP UP UP UP UP UP DEL F1"));
    EXPECT_FALSE(Exists("P3"));
    EXPECT_NE(ReadTextLine(2).find("« P4"), std::string::npos);
    EXPECT_NE(ReadTextLine(2).find(kUp), std::string::npos);
}

TEST_F(ProgramList, ARunShowsItsValueRightAlignedAndReturnsToTheList)
{
    ASSERT_EQ(StoreProgram("A", "0`->`S:`For`1`->`I`To`10:S+I`->`S:`Next`:S"), MCS_OK);
    Run(KeyScript().Press("EXE"));
    EXPECT_EQ(ReadTextLine(1), "                   55");
    Run(KeyScript().Keys("EXE EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Program List");
    ASSERT_EQ(StoreProgram("B", "`ClrText`"), MCS_OK);
    Run(KeyScript().Keys("DOWN F1"));
    EXPECT_EQ(ReadTextLine(1), "                 Done");
}

TEST_F(ProgramList, TheEndOfARunShowsByTheOutputMode)
{
    const struct {
        const char* source;
        const char* keys;
        const char* lines[3];  // lines 1-3 after the keys
    } cases[] = {
        // A value on two rows when its text holds a newline.
        {"1.23456789+9.87654321`i`", "EXE", {"           1.23456789", "         +9.87654321{7F50}", ""}},
        // The fraction key prints the answer again in its place, with no pause mark below.
        {"1#3", "EXE FD", {"         0.3333333333", "", ""}},
        {"`ClrText`", "EXE", {"                 Done", "", ""}},
        // Text placed by Locate or a string statement ends without "Done".
        {"`Locate`1,1,\"AB\"", "EXE", {"AB", "", ""}},
        {"\"HI\"", "EXE", {"HI", "", ""}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(StoreProgram("END", c.source), MCS_OK);
        Run(KeyScript().Keys(c.keys));
        for (int line = 1; line <= 3; ++line)
            EXPECT_EQ(ReadTextLine(line), c.lines[line - 1]) << c.source << " line " << line;
        ASSERT_EQ(McsDeleteByKind(kProgramItemKind, "END"), MCS_OK);
    }
}

TEST_F(ProgramList, AnInputAndADisplayMarkShowOnTheRunRows)
{
    // A×2 is shown but not stored: A+1 counts from the input.
    ASSERT_EQ(StoreProgram("IO", "?`->`A:A*2`disp`A+1"), MCS_OK);
    Run(KeyScript().Press("EXE").Chars("21").Press("EXE"));
    EXPECT_EQ(ListLines(), "?\n21\n                   42\n             - Disp -\n\n\n\n");
    Run(KeyScript().Press("EXE").Chars("21").Keys("EXE EXE"));
    EXPECT_EQ(ListLines(), "?\n21\n                   42\n                   22\n\n\n\n");
    // Ans carries the shown value on.
    ASSERT_EQ(StoreProgram("IO", "?`->`A:A*2`disp``Ans`+1"), MCS_OK);
    Run(KeyScript().Press("EXE").Chars("21").Keys("EXE EXE"));
    EXPECT_EQ(ReadTextLine(4), "                   43");
    Run(KeyScript().Press("EXE").Chars("21").Keys("EXE EXE EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Program List");
}

TEST_F(ProgramList, ABaseNProgramRunsInMode9AndLeavesItSet)
{
    ASSERT_EQ(StoreProgram("HEX", "1", true), MCS_OK);
    SetupSet(SETUP_MODE, 0);
    Run(KeyScript().Keys("EXE EXIT"));
    EXPECT_EQ(SetupGet(SETUP_MODE), 9);
    EXPECT_EQ(ReadTextLine(1), "Program List");
}

TEST_F(ProgramList, ARunErrorOpensTheEditorAtTheFault)
{
    ASSERT_EQ(StoreProgram("BAD", "5`->`A:1+"), MCS_OK);
    Run(KeyScript().Press("EXE"));
    EXPECT_NE(ReadTextLine(3).find("Syntax ERROR"), std::string::npos);
    Run(KeyScript().Keys("EXE EXIT"));
    EXPECT_EQ(ReadTextLine(1), "======BAD     ======");
    // EXIT leaves the editor for the list, the program still under the cursor.
    Run(KeyScript().Keys("EXE EXIT EXIT"));
    EXPECT_EQ(ReadTextLine(2), Reversed(Line("BAD", false, false, 40) + " "));
}

TEST_F(ProgramList, TheEditorOpensOnTheTokenWhereTheRunStopped)
{
    // The cursor stands where the interpreter stopped reading, as on the
    // run-matrix screen: after "1+" at the end, where the operand is missing.
    // If (0xF700) ends in a zero byte, which must not end the text early.
    const struct {
        const char* source;
        int column;  // 1-based
        int row;     // editor row, 1 = screen line 2
    } cases[] = {
        {"1+", 3, 1},
        {"5`->`A:1+", 7, 1},
        {"2*)*3", 4, 1},
        {"1:`Next`:2", 7, 1},
        {"A`->`B:`If`1:`Then`2:`IfEnd`:1+", 4, 2},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(StoreProgram("BAD", c.source), MCS_OK);
        Run(KeyScript().Keys("EXE EXIT"));
        EXPECT_EQ(ReadTextLine(1), "======BAD     ======") << c.source;
        int cursor[4] = {};
        GetCursorState(cursor);
        EXPECT_EQ(cursor[0] + 1, c.column) << c.source;
        EXPECT_EQ(cursor[1], c.row) << c.source;
        EXPECT_EQ(cursor[3], 1) << c.source;
        ASSERT_EQ(McsDeleteByKind(kProgramItemKind, "BAD"), MCS_OK);
    }
}

TEST_F(ProgramList, AnErrorInACalledProgramOpensThatProgram)
{
    ASSERT_EQ(StoreProgram("MAIN", "1:`Prog`\"SUB\""), MCS_OK);
    ASSERT_EQ(StoreProgram("SUB", "2`->`A:1+"), MCS_OK);
    Run(KeyScript().Keys("EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kErrorSyntax);
    EXPECT_EQ(ReadTextLine(1), "======SUB     ======");
    int cursor[4] = {};
    GetCursorState(cursor);
    EXPECT_EQ(cursor[0] + 1, 7);
    EXPECT_EQ(cursor[1], 1);
    // Back in the list the called program stands under the cursor.
    Run(KeyScript().Keys("EXE EXIT EXIT"));
    EXPECT_NE(ReadTextLine(2).find("« SUB"), std::string::npos);
}

TEST_F(ProgramList, ADamagedProgramIsRefusedButCanBeDeleted)
{
    // A header and text bytes without a terminator, as an image may carry.
    const std::uint8_t item[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '1', '+'};
    ASSERT_EQ(McsCreateByKind(kProgramItemKind, "DAMAGED", sizeof item, item), MCS_OK);
    Run(KeyScript().Keys("EXE EXIT EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 4);
    EXPECT_EQ(ReadTextLine(1), "Program List");
    ErrorBoxResetRecord();
    Run(KeyScript().Keys("F2 EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 4);
    Run(KeyScript().Keys("F4 F1"));
    EXPECT_FALSE(Exists("DAMAGED"));
    EXPECT_EQ(ReadTextLine(4), "     No Programs");
}

TEST_F(ProgramList, ARunErrorShowsItsBoxAndALockedProgramOnlyClearsTheScreen)
{
    StoreLocked("LOCK", "PW", "1+");
    Run(KeyScript().Keys("EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kErrorSyntax);
    EXPECT_EQ(ReadTextLine(1), "Program List");
}

}  // namespace

}  // namespace program_list_test
