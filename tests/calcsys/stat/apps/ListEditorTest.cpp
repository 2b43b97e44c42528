// The list editor: its entry modes, typing into cells and names, the cursor
// rules, deleting, inserting and sorting, the hand-offs to the graph and test
// screens, and its picture.
#include "calcsys/stat/apps/ListEditor.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/AppTables.h"
#include "calcsys/shell/TaskSwitch.h"
#include "calcsys/memory/StorageVolume.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/NumberDisplay.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/calcsys/memory/StorageTestImage.h"
#include "tests/support/NoiseDigitTexts.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace list_editor_test {

namespace {

// Error numbers as ErrorBoxLastError reports them.
constexpr int kSyntaxError = 2;
constexpr int kMathError = 3;
constexpr int kArgumentError = 8;
constexpr int kDimensionError = 9;

// A list's elements as their default display texts.
std::vector<std::string> Elements(int m)
{
    std::vector<std::string> out;
    // A list that does not exist has size 0, so it gives an empty vector and compares equal to
    // Texts{}. Elements are numbered from 1.
    const int n = ListGetSize(0, m);
    for (int i = 1; i <= n; ++i) {
        complex_bcd v = {};
        EXPECT_EQ(ListGetElement(0, m, i, &v), 0);
        char text[kNumberTextBufferSize] = {};
        FormatValueDefault(&v, text);
        out.emplace_back(text);
    }
    return out;
}

using Texts = std::vector<std::string>;

std::string Bottom()
{
    return ReadTextLine(7);
}

class ListEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The error record outlives a single screen run, so it is cleared before each test;
        // otherwise the error counts would include earlier tests.
        ErrorBoxResetRecord();
        // The setup value is inverted: 1 switches the sub-name row off and 0 switches it on.
        SetupSet(kSetupSubName, 1); // no sub-name row unless a test asks
    }
    ShellRig::Run Editor(const KeyScript& keys, int mode = kListEditorFull)
    {
        // Each call starts the editor anew with the cursor on row 1 of list 1, while the lists
        // keep their contents. Scripts that follow one another in a test therefore count their
        // cursor keys from there.
        return rig.RunScreen([mode] { return StatListMain(1, mode); }, keys);
    }
    // A state after ResetListEditorCursor, keys applied directly.
    ListEditorState Fresh(int mode = kListEditorFull)
    {
        // For tests that call ListEditorKey without a screen run. The mode is set before the
        // cursor is reset, and the clamp then fits the cursor and the top row to the lists as they
        // are at that moment.
        ListEditorState s = {};
        s.mode = mode;
        ResetListEditorCursor(&s);
        ClampListEditor(&s);
        return s;
    }

    // The fixture's rig. Tests that loop over cases build a further rig in each pass, so that
    // lists and screen start fresh.
    ShellRig rig;
};

} // namespace

TEST_F(ListEditor, TypingFillsTheListAndMovesDown)
{
    // EXE stores the value and steps down one row, so the three values land in rows 1, 2 and 3
    // without a cursor key.
    Editor(KeyScript().Keys("1 EXE 2 EXE 3 EXE"));
    EXPECT_EQ(Elements(1), (Texts{"1", "2", "3"}));
    // The cursor stands on the row after the last element: the next value
    // is appended.
    Editor(KeyScript().Keys("DOWN DOWN DOWN 4 EXE"));
    EXPECT_EQ(Elements(1), (Texts{"1", "2", "3", "4"}));
}

// Each element keeps the digits typed, also those the run line takes for
// rounding noise (1000000000000.01 is not 1E12).
TEST_F(ListEditor, ElementsKeepTheDigitsTyped)
{
    using namespace noise_digit_texts;
    KeyScript keys;
    for (const std::string& text : Texts()) keys.Keys(KeysOf(text)).Press("EXE");
    Editor(keys);
    EXPECT_EQ(ErrorBoxCount(), 0);
    ASSERT_EQ(ListGetSize(0, 1), static_cast<int>(Texts().size()));
    for (std::size_t i = 0; i < Texts().size(); ++i) {
        complex_bcd v = {};
        ASSERT_EQ(ListGetElement(0, 1, static_cast<int>(i) + 1, &v), 0);
        EXPECT_EQ(Show(v.re), Show(Texts()[i].c_str())) << "typed " << Texts()[i];
    }
}

TEST_F(ListEditor, FiveOnAnEmptyListCreatesItAndMovesToRowTwo)
{
    // The list must be absent at the start, otherwise 5 would replace an element instead of
    // creating the list.
    ASSERT_EQ(ListGetSize(0, 1), 0);
    Editor(KeyScript().Keys("5 EXE 6 EXE"));
    EXPECT_EQ(Elements(1), (Texts{"5", "6"}));
}

TEST_F(ListEditor, EditStartsFromTheElementsText)
{
    // EXE leaves the cursor on row 2, and UP returns it to the stored 12. F6 turns the menu page
    // and F2 opens the element's text with the cursor at its end, so the 5 makes 125.
    Editor(KeyScript().Keys("1 2 EXE UP").Press("F6").Press("F2").Keys("5 EXE"));
    EXPECT_EQ(Elements(1), (Texts{"125"}));
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(ListEditor, ASyntaxErrorKeepsTheLineOpenAtTheFault)
{
    // The first EXE fails on 2**3 and EXIT closes the error box. DEL then removes one '*', and the
    // second EXE stores 2*3 = 6.
    Editor(KeyScript().Keys("2 * * 3 EXE EXIT DEL EXE"));
    EXPECT_EQ(ErrorBoxLastError(), kSyntaxError);
    EXPECT_EQ(ErrorBoxCount(), 1);
    // After the error box the line was still open with the cursor at the
    // fault: DEL removed one '*'.
    EXPECT_EQ(Elements(1), (Texts{"6"}));
}

TEST_F(ListEditor, EmptyLineAndExitStoreNothing)
{
    // AC empties the line, so the EXE after it has nothing to store; EXIT drops the 7 that was
    // typed but not entered.
    Editor(KeyScript().Keys("1 AC EXE 7 EXIT"));
    EXPECT_EQ(ListGetSize(0, 1), 0);
}

TEST_F(ListEditor, TheNameRowTakesOnlyAList)
{
    // RIGHT goes to list 2, and with the sub-name row off a single UP leads from row 1 to the name
    // row.
    Editor(KeyScript().Keys("RIGHT UP").Chars("{1,2,3}").Press("EXE"));
    EXPECT_EQ(Elements(2), (Texts{"1", "2", "3"}));
    EXPECT_EQ(ErrorBoxCount(), 0);
    Editor(KeyScript().Keys("RIGHT UP 7 EXE"));
    EXPECT_EQ(ErrorBoxLastError(), kMathError);
    // A refused value must leave the list as it was, so the contents are compared again after the
    // error.
    EXPECT_EQ(Elements(2), (Texts{"1", "2", "3"}));
}

TEST_F(ListEditor, TheNameRowKeepsTheSubNameAndRefusesAMatrix)
{
    SetupSet(kSetupSubName, 0);
    // With the sub-name row on, the rows above row 1 are first the sub-name (-1), then the name
    // (0). After 1 EXE the cursor is on row 2, so two UPs reach the sub-name.
    Editor(KeyScript().Keys("RIGHT 1 EXE UP UP").Chars("S").Press("EXE"));
    // This run starts on row 1, so the same two UPs end on the name row. The new list replaces the
    // elements but not the sub-name.
    Editor(KeyScript().Keys("RIGHT UP UP").Chars("{4,5}").Press("EXE"));
    EXPECT_EQ(Elements(2), (Texts{"4", "5"}));
    TokByte name[kListSubNameBuffer] = {};
    ListGetSubName(0, 2, name);
    EXPECT_STREQ(reinterpret_cast<const char*>(name), "S");
    EXPECT_EQ(ErrorBoxCount(), 0);
    Editor(KeyScript().Keys("RIGHT UP UP").Chars("[[1,2]]").Press("EXE"));
    EXPECT_EQ(ErrorBoxLastError(), kMathError);
    EXPECT_EQ(Elements(2), (Texts{"4", "5"}));
}

TEST_F(ListEditor, AListAloneOnTheNameRowIsStoredAsACopy)
{
    Editor(KeyScript().Keys("4 EXE 5 EXE"));
    KeyScript keys;
    // The character and the digit 1 together name list 1. They are entered on the name row of list
    // 3, which then receives the elements of list 1.
    keys.Keys("RIGHT RIGHT UP").Char(0x7F51).Keys("1 EXE");
    Editor(keys);
    EXPECT_EQ(Elements(3), (Texts{"4", "5"}));
    // Changing the copy leaves the original alone.
    Editor(KeyScript().Keys("RIGHT RIGHT 9 EXE"));
    EXPECT_EQ(Elements(3), (Texts{"9", "5"}));
    EXPECT_EQ(Elements(1), (Texts{"4", "5"}));
}

TEST_F(ListEditor, SubNamesAreTypedEditedAndCleared)
{
    SetupSet(kSetupSubName, 0);
    // EXE moves to row 2; the two UPs pass row 1 and stop on the sub-name row.
    Editor(KeyScript().Keys("1 EXE UP UP").Chars("AB").Press("EXE"));
    TokByte name[9] = {};
    ListGetSubName(0, 1, name);
    EXPECT_STREQ(reinterpret_cast<const char*>(name), "AB");
    // The variable key types X on the sub-name row; EDIT starts from the name.
    KeyScript keys;
    // The run starts on row 1, so one UP is enough. F6 and F2 open the existing name for editing,
    // and the typed X is added behind AB.
    keys.Keys("UP").Press("F6").Press("F2").Press("XTHETAT").Press("EXE");
    Editor(keys);
    ListGetSubName(0, 1, name);
    EXPECT_STREQ(reinterpret_cast<const char*>(name), "ABX");
    // DEL on the sub-name row clears the name alone; the element check below makes sure that the
    // list itself survives.
    Editor(KeyScript().Keys("UP DEL"));
    ListGetSubName(0, 1, name);
    EXPECT_STREQ(reinterpret_cast<const char*>(name), "");
    EXPECT_EQ(Elements(1), (Texts{"1"}));
}

TEST_F(ListEditor, TheVariableKeyTypesTheGraphVariable)
{
    // X is 0 before anything is stored in it: the element reads 0.
    Editor(KeyScript().Keys("XTHETAT EXE"));
    EXPECT_EQ(Elements(1), (Texts{"0"}));
}

TEST_F(ListEditor, TheFunctionMemoryKeyTypesItsToken)
{
    // F3 of the list chooses the token; the line opens with it and goes on.
    Editor(KeyScript().Control(31000).Press("F3").Press("1"));
    // The script stops before EXE, so the line is still open on the screen. Codes without a plain
    // character are read back as hexadecimal in braces.
    EXPECT_EQ(ReadTextLine(7), "f{E5DE}1");
}

// A control key and a text that proves its screen is open.
struct ScreenCase {
    const char* name;
    std::uint16_t key;
    const char* shows; // a text of the screen
};

TEST_F(ListEditor, ViewWindowAndSetUpOpenTheirScreens)
{
    for (const ScreenCase& c :
         {ScreenCase{"V-Window", 30030, "View Window"}, ScreenCase{"SET UP", 30037, "Sub Name    :Off"}}) {
        ShellRig fresh;
        SetupSet(kSetupSubName, 1);
        // The script ends inside the opened screen, so its picture is still there to be read.
        fresh.RunScreen([] { return StatListMain(1, 0); }, KeyScript().Control(c.key));
        EXPECT_NE(ReadTextGrid().find(c.shows), std::string::npos) << c.name;
        // The second run leaves the screen with EXIT and types an element, which shows that the
        // editor takes keys again.
        fresh.RunScreen([] { return StatListMain(1, 0); }, KeyScript().Control(c.key).Press("EXIT").Keys("7 EXE"));
        EXPECT_EQ(Elements(1), (Texts{"7"})) << c.name;
    }
}

// Rows are numbered as the editor keeps them: 1 and up are elements, 0 is the name row and -1 the
// sub-name row.
struct MoveCase {
    const char* name;
    bool subName;
    int count;      // elements of list 1
    int startRow;
    int key;
    int row;        // cursor row after the key
    int top;        // top row after the key (0: not checked)
};

TEST_F(ListEditor, CursorRules)
{
    // The view holds five data rows, or four with the sub-name row on. The end of a list is the
    // empty row after its last element: 20 elements give row 21 and top row 17. A list of 999 has
    // no such row, so its end is 999, with top row 995, or 996 with sub-names. Keys 28 and 29 are
    // the top and bottom commands.
    const MoveCase cases[] = {
        {"up from row 1, sub-name off", false, 3, 1, KEY_CTRL_UP, 0, 0},
        {"up from row 1, sub-name on", true, 3, 1, KEY_CTRL_UP, -1, 0},
        {"up from the sub-name row", true, 3, -1, KEY_CTRL_UP, 0, 0},
        {"down from the name row, sub-name on", true, 3, 0, KEY_CTRL_DOWN, -1, 0},
        {"down from the name row, sub-name off", false, 3, 0, KEY_CTRL_DOWN, 1, 0},
        {"down from the sub-name row", true, 3, -1, KEY_CTRL_DOWN, 1, 0},
        {"down from the row after the last wraps", false, 3, 4, KEY_CTRL_DOWN, 0, 1},
        {"up from the name row wraps to the end", false, 3, 0, KEY_CTRL_UP, 4, 1},
        {"up from the name row of a long list", false, 20, 0, KEY_CTRL_UP, 21, 17},
        {"down on an element", false, 3, 2, KEY_CTRL_DOWN, 3, 0},
        {"down scrolls", false, 10, 5, KEY_CTRL_DOWN, 6, 2},
        {"down from 999 wraps", false, 999, 999, KEY_CTRL_DOWN, 0, 1},
        {"up from the name row of a full list", false, 999, 0, KEY_CTRL_UP, 999, 995},
        {"full list, sub-name on", true, 999, 0, KEY_CTRL_UP, 999, 996},
        {"bottom command", false, 8, 1, 29, 9, 5},
        {"top command", false, 8, 7, 28, 1, 1},
        {"bottom of a full list", false, 999, 1, 29, 999, 995},
    };
    for (const MoveCase& c : cases) {
        ShellRig fresh;
        // The case says whether the row is shown, while the setup value is 0 for shown and 1 for
        // hidden.
        SetupSet(kSetupSubName, c.subName ? 0 : 1);
        if (c.count > 0) {
            ASSERT_EQ(ListCreate(0, 1, c.count), 0) << c.name;
        }
        ListEditorState s = Fresh();
        s.cursorRow = c.startRow;
        // The start row is written directly into the state, so the top row has to be brought into
        // line before the key is applied; the scrolling results depend on it.
        ClampListEditor(&s);
        EXPECT_EQ(ListEditorKey(&s, false, c.key), 0) << c.name;
        EXPECT_EQ(s.cursorRow, c.row) << c.name;
        if (c.top != 0) {
            EXPECT_EQ(s.topRow, c.top) << c.name;
        }
    }
}

TEST_F(ListEditor, LeftAndRightPullTheRowBackAndScroll)
{
    // Row 6 of list 1 has no counterpart in list 2, whose two elements allow rows up to 3.
    ASSERT_EQ(ListCreate(0, 1, 6), 0);
    ASSERT_EQ(ListCreate(0, 2, 2), 0);
    ListEditorState s = Fresh();
    s.cursorRow = 6;
    ListEditorKey(&s, false, KEY_CTRL_RIGHT);
    EXPECT_EQ(s.currentList, 2);
    EXPECT_EQ(s.cursorRow, 3); // one past list 2's end
    ListEditorKey(&s, false, KEY_CTRL_LEFT);
    // Going back does not restore row 6: the row was really changed, not just shown differently.
    EXPECT_EQ(s.cursorRow, 3);
    ListEditorKey(&s, false, KEY_CTRL_LEFT); // stays on list 1
    EXPECT_EQ(s.currentList, 1);
    // More steps than there are lists, to run into the right end. Four lists are in view, so list
    // 26 puts list 23 at the left; it is empty, which pulls the row back to 1.
    for (int i = 0; i < 30; ++i)
        ListEditorKey(&s, false, KEY_CTRL_RIGHT);
    EXPECT_EQ(s.currentList, 26);
    EXPECT_EQ(s.leftList, 23);
    EXPECT_EQ(s.cursorRow, 1);
}

TEST_F(ListEditor, AFullListTakesNoInsertion)
{
    ASSERT_EQ(ListCreate(0, 1, 999), 0);
    ListEditorState s = Fresh();
    s.cursorRow = 500;
    // Key 3 is the insert command. At 999 elements there is no room, and the size must not change.
    ListEditorKey(&s, false, 3);
    EXPECT_EQ(ListGetSize(0, 1), 999);
    // With fewer elements the cursor could stand one row past the last; on a full list it is held
    // at 999.
    s.cursorRow = 1000;
    ClampListEditor(&s);
    EXPECT_EQ(s.cursorRow, 999);
}

// One delete or insert command with the size of list 1 before and after it and the cursor row
// before and after it.
struct DeleteCase {
    const char* name;
    int count;
    int row;
    int key;
    int countAfter; // -1 the list is gone
    int rowAfter;
};

TEST_F(ListEditor, DeletingElements)
{
    // Deleting row 2 of 3 keeps the cursor on row 2, where the former third element now stands.
    // Deleting the last element steps back to the new last one, although the empty row after it
    // would be allowed. On that empty row both commands do nothing.
    const DeleteCase cases[] = {
        {"DEL on an element", 3, 2, KEY_CTRL_DEL, 2, 2},
        {"command 1 on the last element", 3, 3, 1, 2, 2},
        {"the only element deletes the list", 1, 1, KEY_CTRL_DEL, -1, 1},
        {"the row after the end: nothing", 3, 4, KEY_CTRL_DEL, 3, 4},
        {"insert puts 0 before the element", 3, 2, 3, 4, 2},
        {"insert after the end: nothing", 3, 4, 3, 3, 4},
    };
    for (const DeleteCase& c : cases) {
        ShellRig fresh;
        SetupSet(kSetupSubName, 1);
        ASSERT_EQ(ListCreate(0, 1, c.count), 0) << c.name;
        ListEditorState s = Fresh();
        s.cursorRow = c.row;
        // Fits the top row to the row just set, as a real cursor move would have done.
        ClampListEditor(&s);
        ListEditorKey(&s, false, c.key);
        TokByte sub[9];
        // A size of 0 alone is not taken as proof that the list is gone; the sub-name call has to
        // find nothing as well.
        const bool exists = ListGetSubName(0, 1, sub) != 0 || ListGetSize(0, 1) != 0;
        if (c.countAfter < 0) {
            EXPECT_FALSE(exists) << c.name;
        } else {
            EXPECT_EQ(ListGetSize(0, 1), c.countAfter) << c.name;
        }
        EXPECT_EQ(s.cursorRow, c.rowAfter) << c.name;
    }
}

TEST_F(ListEditor, DeleteAllAsksFirst)
{
    // F6 and F4 open the question. F6 is not an answer that deletes, and EXIT declines; in both
    // cases the two elements stay. F1 confirms.
    Editor(KeyScript().Keys("1 EXE 2 EXE").Press("F6").Press("F4").Press("F6"));
    EXPECT_EQ(ListGetSize(0, 1), 2);
    Editor(KeyScript().Press("F6").Press("F4").Press("EXIT"));
    EXPECT_EQ(ListGetSize(0, 1), 2);
    Editor(KeyScript().Press("F6").Press("F4").Press("F1"));
    EXPECT_EQ(ListGetSize(0, 1), 0);
}

TEST_F(ListEditor, QuitFromThePromptLeavesTheCallersEditor)
{
    Editor(KeyScript().Keys("1 EXE"));
    // F4 opens the question directly here, with no F6 before it. SHIFT EXIT is QUIT: it leaves the
    // question and the editor together, the editor returns -1, and the list is not deleted.
    const ShellRig::Run run = Editor(KeyScript().Press("F4").Keys("SHIFT EXIT"), kListEditorForCaller);
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -1);
    EXPECT_EQ(ListGetSize(0, 1), 1);
}

TEST_F(ListEditor, BottomFormatKeysHoldUntilTheCursorMoves)
{
    // Stores 1/4 and moves back onto it, so that the bottom line shows the fraction.
    Editor(KeyScript().Keys("1 FRAC 4 EXE UP"));
    const std::string fraction = Bottom();
    EXPECT_EQ(fraction.find("0.25"), std::string::npos) << fraction;
    // The format key changes the display alone. The next run starts from the fraction again, which
    // is why each script below presses the key anew.
    Editor(KeyScript().Control(KEY_CTRL_DECIMAL));
    const std::string decimal = Bottom();
    EXPECT_NE(decimal.find("0.25"), std::string::npos) << decimal;
    // Until the cursor moves; then the standard display again.
    Editor(KeyScript().Control(KEY_CTRL_DECIMAL).Keys("DOWN UP"));
    EXPECT_EQ(Bottom(), fraction);
    Editor(KeyScript().Control(KEY_CTRL_DECIMAL).Control(KEY_CTRL_FRACTION));
    EXPECT_EQ(Bottom(), fraction);
    // A key that does not move keeps it (SET UP left at once).
    Editor(KeyScript().Control(KEY_CTRL_DECIMAL).Control(30037).Press("EXIT"));
    EXPECT_EQ(Bottom(), decimal);
}

TEST_F(ListEditor, ATwoLineBottomTextLeavesFourDataRows)
{
    KeyScript keys;
    // Five real elements fill rows 1 to 5 and the complex one row 6. UP goes back to it, and the
    // last control key switches to the form that needs two lines.
    keys.Keys("2 EXE 3 EXE 4 EXE 5 EXE 6 EXE 1 . 5 + 2").Char(0x7F50).Keys("EXE UP").Control(31050);
    Editor(keys);
    // The complex element in the two-line form: its parts on lines 6 and 7,
    // rows 3-6 shown above them, the cursor row 6 the last.
    EXPECT_EQ(ReadTextLine(6), "             1{9C}30{E596}00{E598}");
    EXPECT_EQ(ReadTextLine(7), "           +2{9C}00{E596}00{E598}{7F50}");
    EXPECT_EQ(ReadMiniLine(2, 1, 3), "  3");
    EXPECT_EQ(ReadMiniLine(5, 1, 3), "  6");
    EXPECT_EQ(ReadMiniLine(6, 1, 3), "");
}

// One sorting dialogue: the keys typed after the TOOL menu opens, the errors expected on the way
// and both lists afterwards.
struct SortCase {
    const char* name;
    std::string keys; // after TOOL
    std::vector<int> errors;
    Texts list1;
    Texts list2;
};

TEST_F(ListEditor, SortingLists)
{
    // The first number is the count of lists, the next the list that decides the order, and
    // further ones follow it: {3,1,2} sorted with {6,4,5} gives {1,2,3} and {4,5,6}. After an
    // error EXIT closes the box and the same question is asked again, so the answers given before
    // it are not repeated in the scripts.
    const SortCase cases[] = {
        {"ascending, one list", "F1 1 EXE 1 EXE", {}, {"1", "2", "3"}, {"6", "4", "5"}},
        {"descending, one list", "F2 1 EXE 1 EXE", {}, {"3", "2", "1"}, {"6", "4", "5"}},
        {"two lists together", "F1 2 EXE 1 EXE 2 EXE", {}, {"1", "2", "3"}, {"4", "5", "6"}},
        {"0 lists: Argument ERROR, asked again", "F1 0 EXE EXIT AC 1 EXE 1 EXE", {kArgumentError},
         {"1", "2", "3"}, {"6", "4", "5"}},
        {"7 lists", "F1 7 EXE EXIT AC 1 EXE 1 EXE", {kArgumentError}, {"1", "2", "3"}, {"6", "4", "5"}},
        {"a list of another length", "F1 2 EXE 1 EXE 3 EXE EXIT 2 EXE", {kDimensionError}, {"1", "2", "3"},
         {"4", "5", "6"}},
        {"a list named twice", "F1 2 EXE 1 EXE 1 EXE EXIT 2 EXE", {kDimensionError}, {"1", "2", "3"},
         {"4", "5", "6"}},
        {"an empty list alone", "F1 1 EXE 4 EXE EXIT 1 EXE", {kDimensionError}, {"1", "2", "3"},
         {"6", "4", "5"}},
    };
    for (const SortCase& c : cases) {
        ShellRig fresh;
        ErrorBoxResetRecord();
        SetupSet(kSetupSubName, 1);
        // List 1 {3,1,2}, list 2 {6,4,5}, list 3 {1,2}.
        fresh.RunScreen([] { return StatListMain(1, 0); },
                        KeyScript().Keys("3 EXE 1 EXE 2 EXE RIGHT 6 EXE 4 EXE 5 EXE RIGHT 1 EXE 2 EXE"));
        ASSERT_EQ(ErrorBoxCount(), 0) << c.name;
        KeyScript keys;
        // F6 turns to the second menu page, and F1 opens TOOL there.
        keys.Keys("F6 F1").Keys(c.keys);
        const ShellRig::Run run = fresh.RunScreen([] { return StatListMain(1, 0); }, keys);
        // No key may be left over: a dialogue that ended early would leave some of the script
        // unread.
        EXPECT_EQ(run.keysLeft, 0) << c.name;
        // The count is compared as well as the number, so an extra error box would show up even if
        // the last error were the right one.
        EXPECT_EQ(ErrorBoxCount(), static_cast<int>(c.errors.size())) << c.name;
        if (!c.errors.empty()) {
            EXPECT_EQ(ErrorBoxLastError(), c.errors.back()) << c.name;
        }
        EXPECT_EQ(Elements(1), c.list1) << c.name;
        EXPECT_EQ(Elements(2), c.list2) << c.name;
    }
}

TEST_F(ListEditor, HandOffsAndTheEditorGoesOn)
{
    // GRPH GPH1 and CALC 1VAR on empty lists show Dimension ERROR; TEST, INTR and DIST (a
    // sub-menu, then its first command) open the command's input screen, which
    // EXIT leaves.
    struct HandOff {
        // The keys that reach the command, and how many error boxes it shows on empty lists.
        const char* script;
        int errors;
    };
    const HandOff handOffs[] = {{"F1 F1", 1}, {"F2 F1", 1}, {"F3 F1 F1", 0}, {"F4 F2 F1", 0}, {"F5 F1 F1", 0}};
    for (const HandOff& h : handOffs) {
        ShellRig fresh;
        ErrorBoxResetRecord();
        SetupSet(kSetupSubName, 1);
        KeyScript keys;
        // EXIT closes either the error box or the input screen. The 7 must then arrive in list 1,
        // which shows that control came back to the editor.
        keys.Keys(h.script).Keys("EXIT 7 EXE");
        const ShellRig::Run run = fresh.RunScreen([] { return StatListMain(1, 0); }, keys);
        EXPECT_EQ(run.keysLeft, 0) << h.script;
        EXPECT_EQ(ErrorBoxCount(), h.errors) << h.script;
        if (h.errors != 0) {
            EXPECT_EQ(ErrorBoxLastError(), kDimensionError) << h.script;
        }
        EXPECT_EQ(Elements(1), (Texts{"7"})) << h.script;
    }
}

TEST_F(ListEditor, EntryModes)
{
    // Mode 1 draws the graphs that are on first: StatGraph1 of the empty
    // List1 and List2 shows Dimension ERROR.
    Editor(KeyScript().Press("EXIT"), kListEditorDrawFirst);
    // The error serves as the sign that drawing was tried before the editor took its first key.
    EXPECT_EQ(ErrorBoxLastError(), kDimensionError);
    EXPECT_EQ(ErrorBoxCount(), 1);

    ShellRig full;
    // An empty script stops at the first picture, so the menu bar is read as the editor opened it.
    full.RunScreen([] { return StatListMain(1, kListEditorFull); }, KeyScript());
    std::vector<std::string> bar = ReadMenuBar();
    EXPECT_EQ(bar[0], "GRPH");
    EXPECT_EQ(bar[1], "CALC");
    EXPECT_EQ(bar[2], "TEST");
    EXPECT_EQ(bar[3], "INTR");
    EXPECT_EQ(bar[4], "DIST");
    EXPECT_EQ(bar[5], ">");

    // Mode 2 opens on the second menu with no page key.
    ShellRig reduced;
    reduced.RunScreen([] { return StatListMain(1, kListEditorReduced); }, KeyScript());
    bar = ReadMenuBar();
    EXPECT_EQ(bar[1], "Edit");
    // An empty sixth label means that there is no further page; the full editor shows ">" in this
    // place.
    EXPECT_EQ(bar[5], "");
    reduced.RunScreen([] { return StatListMain(1, kListEditorReduced); }, KeyScript().Press("F6").Keys("1 EXE"));
    EXPECT_EQ(ErrorBoxCount(), 0); // F6 did nothing
}

TEST_F(ListEditor, StatEntryChoosesTheMode)
{
    // The two arguments of StatEntry and the signs by which its mode is recognised: an error from
    // drawing empty lists, and the label of F6.
    struct EntryCase {
        int first;
        std::uint16_t subMode;
        bool drawsFirst;
        std::string f6;
    };
    // In order: the full editor twice, the mode that draws first, and the reduced mode without a
    // page key.
    const EntryCase cases[] = {
        {1, 5, false, ">"}, {0, 1, false, ">"}, {0, 0, true, ">"}, {0, 3, false, ""},
    };
    for (const EntryCase& c : cases) {
        ShellRig fresh;
        ErrorBoxResetRecord();
        fresh.RunScreen([&c] { return StatEntry(c.first, c.subMode); }, KeyScript().Press("EXIT"));
        EXPECT_EQ(ErrorBoxCount(), c.drawsFirst ? 1 : 0) << c.first << " " << c.subMode;
        EXPECT_EQ(ReadMenuBar()[5], c.f6) << c.first << " " << c.subMode;
    }
}

TEST_F(ListEditor, OpenListEditorReturnsAndRestoresTheCallersMenus)
{
    // The menu is registered by its address, so the record has to outlive the screen runs that use
    // it.
    const MenuRecord callers = {{menu_item::Ctl(55, 1)}};
    // Filled inside the screen function and checked after the run, because the menu state has to
    // be read before that function returns.
    struct Result {
        int value;
        int shown;
        std::uint16_t mask;
        const MenuRecord* slot;
        bool modesKept;
    };
    for (const char* key : {"EXIT", "QUIT"}) {
        ShellRig fresh;
        Result r = {};
        KeyScript keys;
        // The script holds real keys, and QUIT is typed as SHIFT followed by EXIT.
        if (std::string(key) == "QUIT")
            keys.Keys("SHIFT EXIT");
        else
            keys.Press("EXIT");
        fresh.RunScreen(
            [&] {
                // The caller's own menu, mask, option set and shift set are put in place first, so
                // that anything the editor fails to restore differs afterwards.
                RegisterMenu(0, &callers);
                PushMenuContext(0);
                SetKeyMenuMask(KEY_MASK_OVERLAY);
                SetOptionMenuSet(5);
                SetShiftMenuSet(4);
                std::int16_t before[6] = {};
                // The modes are saved directly before and after the call, so a change between them
                // belongs to the editor.
                SaveMenuModes(before);
                r.value = OpenListEditor();
                std::int16_t after[6] = {};
                SaveMenuModes(after);
                r.modesKept = std::equal(before, before + 6, after);
                r.shown = ShownMenuId();
                r.mask = GetKeyMenuMask();
                const MenuRecord* slot = nullptr;
                SaveMenuSlots(0, 0, &slot);
                r.slot = slot;
                return 0;
            },
            keys);
        // The caller tells the two ways out by the value: -1 for QUIT, -2 for EXIT.
        EXPECT_EQ(r.value, std::string(key) == "QUIT" ? -1 : -2) << key;
        EXPECT_EQ(r.shown, 0) << key;
        EXPECT_EQ(r.mask, KEY_MASK_OVERLAY) << key;
        // Addresses are compared, so it has to be the caller's record itself and not one with
        // equal contents.
        EXPECT_EQ(r.slot, &callers) << key;
        EXPECT_TRUE(r.modesKept) << key;
    }
}

TEST_F(ListEditor, TheMainMenuOpensTheFullEditor)
{
    ShellRig system;
    StorageTestImage storage;
    // The whole system is started here and not just one screen, so it gets a storage image that is
    // formatted first and then mounted.
    ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
    ASSERT_EQ(FsMount(), 0);
    SetupSet(kSetupSubName, 1);
    // MENU 2 chooses the editor from the main menu; 4 EXE then stores an element to prove that it
    // is taking keys.
    system.RunScreen([] { return RunCalculatorSystem(0); }, KeyScript().Keys("MENU 2 4 EXE"));
    // Index 1 is the row of ApplicationTable that holds StatEntry, as AppTableRowsStartTheEditor
    // checks.
    EXPECT_EQ(AppRunningIndex, 1);
    EXPECT_EQ(ReadMiniLine(1, 5, 10), "List 1");
    EXPECT_EQ(ReadMiniLine(1, 26, 31), "List 4");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"GRPH", "CALC", "TEST", "INTR", "DIST", ">"}));
    EXPECT_EQ(Elements(1), (Texts{"4"}));
}

// While a graph is held the editor's shift menu is set 6, whose page gives
// the graph-text toggle and the V-Window key; set 2 gives the V-Window key.
TEST_F(ListEditor, TheShiftPagesGiveTheEditorsKeys)
{
    // A shift menu set, the key pressed after SHIFT and the key code that GetKey must deliver for
    // the pair.
    struct ShiftCase {
        int set;
        const char* key;
        int code;
    };
    const ShiftCase cases[] = {{6, "F6", 30039}, {6, "F3", 30030}, {2, "F3", 30030}};
    for (const ShiftCase& c : cases) {
        ShellRig fresh;
        KeyScript keys;
        keys.Press("SHIFT").Press(c.key);
        const ShellRig::Run run = fresh.RunScreen(
            [&c] {
                // The mask is cleared and the set chosen before the first key is read, so that
                // SHIFT opens the page of this set.
                ClearKeyMenuMask();
                SetShiftMenuSet(c.set);
                std::int32_t key = 0;
                GetKey(&key);
                while (key == 0 || key == KEY_CTRL_SHIFT) // SHIFT opens the shift page
                    GetKey(&key);
                return static_cast<int>(key);
            },
            keys);
        EXPECT_TRUE(run.returned) << c.set << " " << c.key;
        EXPECT_EQ(run.value, c.code) << c.set << " " << c.key;
    }
}

TEST_F(ListEditor, AppTableRowsStartTheEditor)
{
    EXPECT_EQ(ApplicationTable[1].entry, &StatEntry);
    // Both strip kinds must have a row, which a return value other than 0 confirms, and that row
    // must start the same entry function as the main menu.
    for (int kind : {6, 7}) {
        StripKindEntry row = {};
        ASSERT_NE(StripKindGetRow(kind, &row), 0);
        EXPECT_EQ(row.entry, &StatEntry) << kind;
    }
}

TEST_F(ListEditor, ThePictureWithSubNames)
{
    SetupSet(kSetupSubName, 0);
    KeyScript keys;
    // After two elements the cursor is on row 3, and three UPs lead over rows 2 and 1 to the
    // sub-name row, where AGE is typed. Lists 2 and 3 get elements but no name, and the two LEFTs
    // bring the cursor back to list 1.
    keys.Keys("1 EXE 2 . 5 EXE UP UP UP").Chars("AGE").Keys("EXE RIGHT 4 EXE 5 EXE RIGHT 6 EXE LEFT LEFT");
    Editor(keys);
    // The two text checks name a wrong header directly; the stored picture then covers the rest of
    // the screen.
    EXPECT_EQ(ReadMiniLine(1, 5, 10), "List 1");
    EXPECT_EQ(ReadMiniLine(2, 1, 3), "SUB");
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/stat/golden", "list_editor_sub_names"));
}

} // namespace list_editor_test
