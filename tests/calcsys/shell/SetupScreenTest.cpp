// The SET UP screen through the rig: the list read back from the text grid,
// the bar from the label pictures, the choices' effects on the setup bytes,
// the number popups, scrolling, and what the screen puts back on leaving.
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/SetupScreenTables.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace setup_screen_test {

namespace {

using Bytes = std::vector<std::pair<int, int>>; // (setup byte, value)

// Each Run is one visit to the SET UP screen, driven by scripted keys. If the script ends while
// the screen is still waiting, the visit counts as not returned and its last picture stays in the
// buffer, which is how the tests read the list and the bar.
class SetupScreenTest : public ::testing::Test {
protected:
    struct Outcome {
        bool returned;
        // 0 after EXE or when the application has no list, -2 after EXIT, -1 after SHIFT EXIT. It
        // means something only when returned is true.
        int result;
        std::int32_t changed;
    };

    Outcome Run(const char* folder, const KeyScript& keys)
    {
        // Neither 0 nor 1, the values the tests expect, so a visit that never writes the flag is
        // noticed.
        std::int32_t changed = -1;
        const ShellRig::Run run = rig.RunScreen([&] { return SetupScreen(folder, &changed); }, keys);
        return {run.returned, run.value, changed};
    }

    static void Set(const Bytes& bytes)
    {
        // Writes the bytes directly, without the links between settings that the screen itself
        // applies.
        for (const auto& [byte, value] : bytes) SetupSetByte(byte, static_cast<std::uint8_t>(value));
    }

    ShellRig rig;
};

struct EdgeCase {
    const char* name;
    const char* folder;
    const char* keys;
    // Bytes not listed here keep whatever the previous case left in them.
    Bytes before;
    Bytes after;
    int changed;
    int result;
};

// In byte 43 bit 7 is Eng and the rest is the display format: 163 is 128 + 32 + 3, Fix 3 with Eng.
// Norm turns it into 128 (Norm1) and a second press into 144 (Norm2), both with Eng kept. Some
// choices write two bytes, because bytes 41 and 42 must agree on real or complex, and turning off
// one Dual Screen (34 or 49) turns off the other.
const EdgeCase kEdgeCases[] = {
    {"@SYSTEM has no list", "@SYSTEM", "", {}, {}, 0, 0},
    {"@TUTOR has no list", "@TUTOR", "", {}, {}, 0, 0},
    {"Norm keeps Eng and turns Fix into Norm1", "@ALGEBRA", "F3 EXE", {{43, 163}}, {{43, 128}}, 1, 0},
    {"Norm again gives Norm2", "@ALGEBRA", "F3 F3 EXE", {{43, 163}}, {{43, 144}}, 1, 0},
    {"Eng inverts bit 7", "@ALGEBRA", "F4 EXIT", {{43, 0x22}}, {{43, 0xA2}}, 1, -2},
    {"Answer Type Complex sets a+bi", "@CAS", "DOWN F2 EXE", {{41, 0}, {42, 0}}, {{41, 1}, {42, 1}}, 1, 0},
    {"Complex Mode Real sets Answer Type Real", "@EQUA", "DOWN DOWN DOWN F1 EXE", {{41, 1}, {42, 2}},
     {{41, 0}, {42, 0}}, 1, 0},
    {"Complex Mode polar", "@EQUA", "DOWN DOWN DOWN F3 SHIFT EXIT", {{41, 0}, {42, 0}}, {{41, 1}, {42, 2}}, 1, -1},
    {"cancelled Pict popup changes nothing", "@FINANCE", "DOWN DOWN F2 EXIT EXE", {{44, 4}}, {{44, 4}}, 0, 0},
    {"Pict number", "@FINANCE", "DOWN DOWN F2 1 2 EXE EXE", {{44, 0}}, {{44, 12}}, 1, 0},
    {"Background None", "@FINANCE", "DOWN DOWN F1 EXE", {{44, 5}}, {{44, 0}}, 1, 0},
    {"Dual Screen G to T", "@GRAPH", "DOWN DOWN F2 EXE", {{34, 3}, {49, 0}}, {{34, 1}, {49, 0}}, 1, 0},
    {"Dual Screen Off sets table dual Off", "@GRAPH", "DOWN DOWN F3 EXE", {{34, 0}, {49, 0}}, {{34, 3}, {49, 1}},
     1, 0},
    {"table Dual Screen Off sets graph dual Off", "@TABLE", "DOWN DOWN F2 EXE", {{34, 0}, {49, 0}},
     {{34, 3}, {49, 1}}, 1, 0},
    {"Func Type page 2", "@PROG", "F6 F3 EXE", {{24, 0}}, {{24, 6}}, 1, 0},
    {"characters are ignored", "@PROG", "1 2 EXE", {{24, 2}}, {{24, 2}}, 0, 0},
    {"Frac Result ab/c", "@EQUA", "F2 EXE", {{87, 0}}, {{87, 1}}, 1, 0},
    {"Frac Result d/c", "@EQUA", "F1 EXE", {{87, 1}}, {{87, 0}}, 1, 0},
};

TEST_F(SetupScreenTest, ChoicesWriteTheirSetupBytes)
{
    for (const EdgeCase& c : kEdgeCases) {
        Set(c.before);
        const Outcome o = Run(c.folder, KeyScript().Keys(c.keys));
        EXPECT_TRUE(o.returned) << c.name;
        EXPECT_EQ(o.result, c.result) << c.name;
        EXPECT_EQ(o.changed, c.changed) << c.name;
        // Checks only the listed bytes, so a linked byte has to be named in the case to be
        // covered.
        for (const auto& [byte, value] : c.after) EXPECT_EQ(SetupGetByte(byte), value) << c.name << ", byte " << byte;
    }
}

TEST_F(SetupScreenTest, ApplicationsWithoutAListDrawNothing)
{
    // Old pixels would otherwise be read back as text. A blank screen reads as seven empty lines,
    // hence seven newlines.
    std::memset(Vram, 0, sizeof Vram);
    EXPECT_TRUE(Run("@SYSTEM", KeyScript()).returned);
    EXPECT_EQ(ReadTextGrid(), std::string(7, '\n'));
}

TEST_F(SetupScreenTest, FolderNameIsComparedIgnoringCase)
{
    // An empty script stops the visit at its first wait for a key, with the list as first drawn.
    const Outcome o = Run("@graph", KeyScript());
    EXPECT_FALSE(o.returned);
    // The two escapes are the UTF-8 bytes of the marks around the selected item. The literal is
    // split after the first because the D of "Draw" is a hexadecimal digit and would be taken into
    // the escape.
    EXPECT_EQ(ReadTextLine(1), "\xC2\xAB" "Draw Type   :Connect \xC2\xBB");
    EXPECT_EQ(ReadTextLine(2), "Graph Func  :On");
    EXPECT_EQ(SetupAppIndex("all"), kSetupAppAll);
    // The whole name has to match; a known name with a letter added is not found.
    EXPECT_EQ(SetupAppIndex("@GRAPHX"), -1);
}

TEST_F(SetupScreenTest, BarOffersTheSelectedItemsValues)
{
    // UP from the first item wraps to the last one, which is Display in this list.
    Run("@RUNMAT", KeyScript().Keys("UP"));
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"Fix", "Sci", "Nrm", "Eng", "", ""}));
    // This application offers fewer formats, but Fix and Nrm keep their usual keys and the unused
    // places stay empty.
    Run("@FINANCE", KeyScript().Keys("UP"));
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"Fix", "", "Nrm", "", "", ""}));
    Run("@PROG", KeyScript());
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"Y=", "r=", "Parm", "X=c", "", ">"}));
    Run("@EQUA", KeyScript());
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"d/c", "ab/c", "", "", "", ""})) << "F1 sets 0 (d/c)";
    // F6 turns to the second page of the same item's values, so the selection stays where it was.
    Run("@PROG", KeyScript().Keys("F6"));
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"Y>", "Y<", "Y{12}", "Y{10}", "", ">"}));
    // Eleven steps from item 1 select item 12, which sits on the bottom line of the seven.
    Run("All", KeyScript().Keys("DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN"));
    // Skips the selection mark, which takes two bytes in UTF-8.
    EXPECT_EQ(ReadTextLine(7).substr(2, 11), "Dual Screen");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"", "", "", "", "", ""})) << "no keys in the All list";
}

// One number popup, shared by three tests: a valid number, an invalid one followed by the valid
// one, and a valid one that is cancelled.
struct PopupCase {
    const char* name;
    const char* folder;
    const char* select; // keys that select the item and open its popup
    int byte;
    int before;
    const char* number;    // a number in range
    int after;             // the byte after it
    // The refused number may also be too small: Variable List rejects 0.
    const char* tooLarge;  // a number out of range
};

// Fix is stored as 32 plus the digits and Sci as 48 plus the digits, with bit 7 carried over: Fix
// 3 over 0x90 gives 0x80 + 32 + 3. The other popups store the number as typed. Most refused
// numbers are one past the top of the range, such as 21 for Pict, where 20 is still accepted.
const PopupCase kPopupCases[] = {
    {"Fix keeps Eng", "@ALGEBRA", "F1", 43, 0x90, "3", 0x80 + 32 + 3, "1 2"},
    {"Sci 0", "@ALGEBRA", "F2", 43, 0x10, "0", 48, "1 0"},
    {"Pict", "@FINANCE", "DOWN DOWN F2", 44, 0, "2 0", 20, "2 1"},
    {"Resid List", "@STAT", "DOWN F2", 45, 0, "2 6", 26, "2 7"},
    {"Variable List", "@TABLE", "F2", 47, 0, "1", 1, "0"},
    {"List File", "@MIRT", "F1", 46, 1, "6", 6, "7"},
};

TEST_F(SetupScreenTest, NumberPopupsTakeANumberInRange)
{
    for (const PopupCase& c : kPopupCases) {
        SetupSetByte(c.byte, static_cast<std::uint8_t>(c.before));
        // The first EXE accepts the number and closes the popup; the second leaves the screen,
        // giving result 0.
        const Outcome o = Run(c.folder, KeyScript().Keys(c.select).Keys(c.number).Keys("EXE EXE"));
        EXPECT_EQ(o.result, 0) << c.name;
        EXPECT_EQ(SetupGetByte(c.byte), c.after) << c.name;
        EXPECT_EQ(o.changed, 1) << c.name;
    }
}

TEST_F(SetupScreenTest, OutOfRangeShowsArgumentErrorAndAsksAgain)
{
    for (const PopupCase& c : kPopupCases) {
        SetupSetByte(c.byte, static_cast<std::uint8_t>(c.before));
        // Forgets the error of the previous case, so the code checked below must come from this
        // one.
        ErrorBoxResetRecord();
        // EXE on the bad number raises the error box, EXIT closes it, and after AC the valid
        // number is typed into the same popup. Nothing of the refused entry may remain: "2 1"
        // followed by "2 0" has to store 20.
        const Outcome o =
            Run(c.folder, KeyScript().Keys(c.select).Keys(c.tooLarge).Keys("EXE EXIT AC").Keys(c.number).Keys("EXE EXE"));
        EXPECT_EQ(ErrorBoxLastError(), 8) << c.name;
        EXPECT_TRUE(o.returned) << c.name;
        EXPECT_EQ(SetupGetByte(c.byte), c.after) << c.name;
    }
}

TEST_F(SetupScreenTest, CancelledPopupsChangeNothing)
{
    for (const PopupCase& c : kPopupCases) {
        // The number is typed in full before the cancel, so it must be dropped. SHIFT EXIT closes
        // only the popup here: the visit goes on and ends through the final EXE with result 0, not
        // -1.
        for (const char* cancel : {"EXIT", "SHIFT EXIT"}) {
            SetupSetByte(c.byte, static_cast<std::uint8_t>(c.before));
            const Outcome o = Run(c.folder, KeyScript().Keys(c.select).Keys(c.number).Keys(cancel).Keys("EXE"));
            EXPECT_EQ(SetupGetByte(c.byte), c.before) << c.name << " " << cancel;
            EXPECT_EQ(o.changed, 0) << c.name << " " << cancel;
            EXPECT_EQ(o.result, 0) << c.name << " " << cancel;
        }
    }
}

TEST(AskNumberPopup, UnknownKindReturnsAtOnce)
{
    ShellRig rig;
    // The script is empty, so returning at all shows that an unknown kind never waits for a key.
    const ShellRig::Run run = rig.RunScreen([] { return AskNumberPopup(7, 437, 438, 0, "x", 0, 9); }, KeyScript());
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -1);
    const ShellRig::Run quit =
        rig.RunScreen([] { return AskNumberPopup(3, 437, 438, 0, "x", 0, 9); }, KeyScript().Keys("SHIFT EXIT"));
    EXPECT_EQ(quit.value, -1);
    // EXIT and SHIFT EXIT give different negative values, so a caller can tell them apart and
    // neither can be mistaken for a number.
    const ShellRig::Run exit =
        rig.RunScreen([] { return AskNumberPopup(4, 6, 18, 19, "x", 1, 20); }, KeyScript().Keys("EXIT"));
    EXPECT_EQ(exit.value, -2);
}

TEST_F(SetupScreenTest, ArrowsScrollAndWrap)
{
    // The wrap selects the last of 15 items and scrolls until it is on the bottom line, which
    // leaves item 9 at the top.
    Run("@RECUR", KeyScript().Keys("UP"));
    EXPECT_EQ(ReadTextLine(1).substr(0, 12), "Angle       ") << "item 9 on the top line";
    EXPECT_EQ(ReadTextLine(1).back(), '}') << ReadTextLine(1);
    // ReadTextLine spells this character as its code in braces. {E692} at the end of the top line
    // tells that items lie above, {E693} on the bottom line that items lie below.
    EXPECT_NE(ReadTextLine(1).find("{E692}"), std::string::npos);
    EXPECT_EQ(ReadTextLine(7).substr(0, 9), "\xC2\xAB" "Display");

    // Seven steps select item 8, one more than fits, so the list scrolls by a single line: item 2
    // is on top and both arrows show.
    Run("@RUNMAT", KeyScript().Keys("DOWN DOWN DOWN DOWN DOWN DOWN DOWN"));
    EXPECT_EQ(ReadTextLine(1).substr(0, 4), "Mode");
    EXPECT_NE(ReadTextLine(1).find("{E692}"), std::string::npos);
    EXPECT_NE(ReadTextLine(7).find("{E693}"), std::string::npos);
    EXPECT_EQ(ReadTextLine(7).substr(0, 14), "\xC2\xAB" "Complex Mode");

    // UP wraps to the last item and DOWN wraps back, which must also scroll the list to its start.
    Run("@RUNMAT", KeyScript().Keys("UP DOWN"));
    EXPECT_EQ(ReadTextLine(1).substr(0, 12), "\xC2\xAB" "Input Mode") << "wrapped to the first item";
    EXPECT_NE(ReadTextLine(7).find("{E693}"), std::string::npos);
}

TEST_F(SetupScreenTest, AllListShows35Items)
{
    const std::uint8_t* items = nullptr;
    EXPECT_EQ(SetupAppItems(kSetupAppAll, &items), kSetupMaxItems);
    // With 35 items and seven lines, selecting the last puts item 35 - 6 = 29 on top.
    Run("All", KeyScript().Keys("UP"));
    EXPECT_EQ(ReadTextLine(1).substr(0, 4), "Move") << "item 29 on the top line";
    EXPECT_EQ(ReadTextLine(7).substr(0, 13), "\xC2\xAB" "Frac Result");
}

TEST_F(SetupScreenTest, LeavingPutsMenusMaskAndCursorBack)
{
    static const MenuRecord kOwn0 = {{{17, MENU_ACTION_CONTROL, 1}}};
    static const MenuRecord kOwn1 = {{{18, MENU_ACTION_CONTROL, 2}}};
    // Stands in for a calling screen with menus, a key mask and a cursor of its own, all of which
    // the visit replaces or moves while it runs.
    RegisterMenu(0, &kOwn0);
    RegisterMenu(1, &kOwn1);
    SetKeyMenuMask(4);
    Locate(5, 3);
    SetCursorVisible(1);
    // Copied after the cursor was placed and shown, so it holds the state that has to come back.
    const TextCursorState cursor = TextCursor;
    const Outcome o = Run("@RUNMAT", KeyScript().Keys("DOWN F2 EXE"));
    // Confirms that the visit really made a change, so the restore is tested on more than an idle
    // pass.
    EXPECT_EQ(o.changed, 1);
    MenuRecord got;
    ASSERT_EQ(GetMenuRecord(0, &got), 1);
    EXPECT_EQ(std::memcmp(&got, &kOwn0, sizeof got), 0);
    ASSERT_EQ(GetMenuRecord(1, &got), 1);
    EXPECT_EQ(std::memcmp(&got, &kOwn1, sizeof got), 0);
    EXPECT_EQ(GetKeyMenuMask(), 4);
    EXPECT_EQ(TextCursor.column, cursor.column);
    EXPECT_EQ(TextCursor.line, cursor.line);
    EXPECT_EQ(TextCursor.visible, cursor.visible);
}

// Inside the calling screen's own menu context the SET UP screen leaves both
// menu stacks as it found them, however often the selection moved.
TEST_F(SetupScreenTest, LeavingPutsTheCallersMenuStacksBack)
{
    // Builds the caller's stack: the context marker -2 with its base menu 5, then submenu 7, ended
    // by -1.
    PushMenuContext(5);
    PushMenu(7);
    const std::vector<std::int32_t> stack = {-2, 5, 7, -1}; // the context, its base, a submenu, the end
    ASSERT_EQ(std::vector<std::int32_t>(MenuStack, MenuStack + 4), stack);
    const BaseMenuStackBlock base = BaseMenuStack;
    // Covers leaving at once, leaving after moves and a choice, and quitting with SHIFT EXIT after
    // wrapping. The runs share one stack, so an entry left by one would also upset the next.
    for (const char* keys : {"EXE", "DOWN DOWN UP F1 EXE", "UP UP SHIFT EXIT"}) {
        EXPECT_TRUE(Run("@RUNMAT", KeyScript().Keys(keys)).returned) << keys;
        EXPECT_EQ(std::vector<std::int32_t>(MenuStack, MenuStack + 4), stack) << keys;
        EXPECT_EQ(BaseMenuStack.count, base.count) << keys;
        EXPECT_EQ(GetBaseMenu(), 5) << keys;
    }
}

TEST_F(SetupScreenTest, ChangesDropTheKeptGraphScreen)
{
    ASSERT_EQ(GrpModeSet(3), 0);
    // The visit without a change has to come first, since the second one discards the mode that
    // both checks rely on.
    Run("@GRAPH", KeyScript().Keys("EXE"));
    EXPECT_EQ(GrpModeGet(), 3) << "nothing changed";
    Run("@GRAPH", KeyScript().Keys("F2 EXE"));
    EXPECT_NE(GrpModeGet(), 3);
}

// Dual Screen choices that leave the graph-and-graph view drop the second
// view's marks of every graph function (flag 0x40); the others keep them.
TEST_F(SetupScreenTest, DualScreenChoicesClearTheSecondViewMarks)
{
    // Both flags are set on each function beforehand, so the test can tell clearing the second
    // view's mark from clearing all marks.
    constexpr int kSecondView = 0x40, kSelected = 0x80;
    const struct {
        const char* name;
        const char* folder;
        const char* keys;
        bool cleared;
    } cases[] = {
        {"G+G keeps the marks", "@GRAPH", "DOWN DOWN F1 EXE", false},
        {"G to T clears them", "@GRAPH", "DOWN DOWN F2 EXE", true},
        {"Off clears them", "@GRAPH", "DOWN DOWN F3 EXE", true},
        {"table dual T+G keeps them", "@TABLE", "DOWN DOWN F1 EXE", false},
        {"table dual Off clears them", "@TABLE", "DOWN DOWN F2 EXE", true},
    };
    for (const auto& c : cases) {
        // Sets the marks again for every case, because a clearing case before it has removed them.
        for (int n : {1, 20}) {
            ASSERT_EQ(GraphFuncSetText(n, reinterpret_cast<const TokByte*>("X")), 0);
            ASSERT_EQ(GraphFuncSetFlags(n, 1, kSecondView | kSelected), 0);
        }
        EXPECT_TRUE(Run(c.folder, KeyScript().Keys(c.keys)).returned) << c.name;
        for (int n : {1, 20}) {
            EXPECT_EQ(GraphFuncIsSelected(n, kSecondView), c.cleared ? 0 : 1) << c.name << ", function " << n;
            // The ordinary selection must survive even when the second view's mark is dropped.
            EXPECT_EQ(GraphFuncIsSelected(n, kSelected), 1) << c.name << ", function " << n;
        }
    }
}

TEST_F(SetupScreenTest, RunMatWithDisplaySelectedLooksAsBefore)
{
    // The list shows the current values, so the stored picture matches only when the setup starts
    // from its defaults.
    SetupInitAll();
    // Wraps to Display, the last item, and stops there with the screen still drawn for the
    // comparison.
    Run("@RUNMAT", KeyScript().Keys("UP"));
    EXPECT_TRUE(MatchesGolden("setup_runmat_display"));
}

} // namespace

}  // namespace setup_screen_test
