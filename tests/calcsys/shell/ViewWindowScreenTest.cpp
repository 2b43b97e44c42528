// The V-Window screen through the rig: creation of a missing window, editing
// and the selection after it, wrapping, the presets, the memories, the dual
// screen's two windows, the half-width dot and a refused value.
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/ViewWindowScreen.h"
#include "tests/support/MainMemoryFill.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace view_window_screen_test {

namespace {

// UTF-8 for the double angle quotes that ReadTextLine prints round highlighted text. An expected
// line that starts with a plain character therefore also proves that its row is not selected.
const std::string kOn = "\xC2\xAB";
const std::string kOff = "\xC2\xBB";

class ViewWindowScreenTest : public ::testing::Test {
protected:
    // Every call starts a fresh ViewWindowScreen and feeds it the script. Where the keys run out
    // while the screen still waits, returned is false, and the text lines and menu bar can be read
    // as they stood then.
    ShellRig::Run Screen(int kind, const KeyScript& keys)
    {
        return rig.RunScreen([kind] { return ViewWindowScreen(kind); }, keys);
    }

    // EXPECT and not ASSERT, because an ASSERT macro cannot be used in a function that returns a
    // value. If the read fails, the test is marked failed and carries on with the window it has.
    static ViewWindow Window(bool right = false)
    {
        ViewWindow w{};
        EXPECT_EQ(right ? VWinRGet(&w) : VWinGet(&w), 0);
        return w;
    }
    static ViewWindow Preset(int code)
    {
        ViewWindow w{};
        VWinFromPreset(&w, code);
        return w;
    }
    // Treats the window as a row of consecutive oneside_bcd values, with xmin at index 0, so this
    // holds only while ViewWindow keeps that layout. Only a result of 1 counts as equal.
    static bool SameField(const ViewWindow& a, const ViewWindow& b, int field)
    {
        return RealIsEqual(reinterpret_cast<const oneside_bcd*>(&a) + field,
                           reinterpret_cast<const oneside_bcd*>(&b) + field) == 1;
    }
    // Compares fields 0 to 6 only. A difference in a later field, such as the half-width dot in
    // field 10, goes unnoticed; the tests that need the whole window compare its bytes.
    static bool SameRanges(const ViewWindow& a, const ViewWindow& b)
    {
        for (int field = 0; field < 7; ++field)
            if (!SameField(a, b, field)) return false;
        return true;
    }
    static oneside_bcd Value(const char* text)
    {
        oneside_bcd v{};
        TextToValue(text, &v);
        return v;
    }
    // A window whose Xmin is the value, for comparing field 0.
    static ViewWindow WithXmin(const char* text)
    {
        ViewWindow window{};
        window.xmin = Value(text);
        return window;
    }

    // GoogleTest builds a new fixture for each test, so each one gets its own rig, while several
    // Screen calls in one test share it.
    ShellRig rig;
};

TEST_F(ViewWindowScreenTest, MissingWindowIsMadeFromInit)
{
    VWinDelete();
    const ShellRig::Run run = Screen(VWIN_KIND_SINGLE, KeyScript());
    EXPECT_FALSE(run.returned);
    EXPECT_TRUE(SameRanges(Window(), Preset(kVWinPresetInit)));
    EXPECT_EQ(ReadTextLine(1), "View Window");
    EXPECT_EQ(ReadTextLine(2), kOn + "Xmin  :{87}6.3          " + kOff);
    EXPECT_EQ(ReadTextLine(3), " max  :6.3");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"INIT", "TRIG", "STD", "STO", "RCL", ""}));
    EXPECT_TRUE(MatchesGolden("view_window_init"));
}

TEST_F(ViewWindowScreenTest, WindowThatCannotBeMadeShowsMemoryError)
{
    // The window goes first and the memory is filled after it; the other way round, the deletion
    // would give back room for a new window.
    VWinDelete();
    ASSERT_GT(FillMainMemory(), 0u);
    const ShellRig::Run run = Screen(VWIN_KIND_SINGLE, KeyScript().Keys("EXIT EXE"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);
    // EXIT closes the error box and the screen returns by itself, so the EXE behind it is never
    // read.
    EXPECT_EQ(run.keysLeft, 1);
    EXPECT_EQ(ErrorBoxLastError(), 4);
}

TEST_F(ViewWindowScreenTest, TypedValueIsStoredAndTheNextRowSelected)
{
    const ShellRig::Run run = Screen(VWIN_KIND_SINGLE, KeyScript().Keys("5 EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_TRUE(SameField(Window(), WithXmin("5"), 0));
    EXPECT_EQ(ReadTextLine(2), "Xmin  :5");
    EXPECT_EQ(ReadTextLine(3).rfind(kOn + " max  :", 0), 0u) << ReadTextLine(3);
    // The first EXE stores the value, the second has no edit open and leaves the screen. The
    // result is 0 because a value was stored.
    EXPECT_EQ(Screen(VWIN_KIND_SINGLE, KeyScript().Keys("5 EXE EXE")).value, 0);
}

TEST_F(ViewWindowScreenTest, SelectionWrapsBetweenXminAndPitch)
{
    Screen(VWIN_KIND_SINGLE, KeyScript().Keys("UP"));
    EXPECT_EQ(ReadTextLine(2).rfind("Ymin  :", 0), 0u) << ReadTextLine(2);
    EXPECT_EQ(ReadTextLine(7).rfind(kOn + "  ptch:", 0), 0u) << ReadTextLine(7);
    Screen(VWIN_KIND_SINGLE, KeyScript().Keys("UP DOWN"));
    EXPECT_EQ(ReadTextLine(2).rfind(kOn + "Xmin  :", 0), 0u) << ReadTextLine(2);
    EXPECT_EQ(ReadTextLine(7), " max  :3.1");
    // Down from the sixth row scrolls by one.
    Screen(VWIN_KIND_SINGLE, KeyScript().Keys("DOWN DOWN DOWN DOWN DOWN DOWN"));
    EXPECT_EQ(ReadTextLine(2).rfind(" max  :", 0), 0u) << ReadTextLine(2);
    EXPECT_EQ(ReadTextLine(7).rfind(kOn + " scale:1", 0), 0u) << ReadTextLine(7);
}

TEST_F(ViewWindowScreenTest, ResultSaysWhetherAnythingChanged)
{
    // A result of 1 means that nothing was changed, 0 that something was.
    const struct {
        const char* keys;
        int result;
    } cases[] = {
        {"EXE", 1},
        {"SHIFT EXIT", 1},
        {"DOWN RIGHT EXIT EXE", 1}, // an edit left with EXIT
        {"F6 F4 1 EXE EXE", 1},     // storing a memory changes no window; F6 does nothing here
        {"F5 4 EXE EXE", 0},        // memory 4 was never stored: nothing changes, yet it counts
        {"F3 EXE", 0},
    };
    ASSERT_EQ(VWinSetInit(1), 0);
    for (const auto& c : cases) {
        const ViewWindow before = Window();
        const ShellRig::Run run = Screen(VWIN_KIND_SINGLE, KeyScript().Keys(c.keys));
        EXPECT_TRUE(run.returned) << c.keys;
        EXPECT_EQ(run.value, c.result) << c.keys;
        const ViewWindow after = Window();
        // F3 writes the Standard window, so it is left out. For the others the comparison of bytes
        // also covers the fields that SameRanges passes over.
        if (std::string(c.keys) != "F3 EXE") {
            EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << c.keys;
        }
    }
}

TEST_F(ViewWindowScreenTest, PresetKeysWriteTheirWindows)
{
    const struct {
        const char* key;
        // F1 comes last so that it has the Trig window to replace. The test starts with the Init
        // window, where F1 as the first key would prove nothing.
        int preset;
    } cases[] = {{"F3", kVWinPresetStandard}, {"F2", kVWinPresetTrig}, {"F1", kVWinPresetInit}};
    for (const auto& c : cases) {
        EXPECT_EQ(Screen(VWIN_KIND_SINGLE, KeyScript().Press(c.key).Press("EXE")).value, 0) << c.key;
        EXPECT_TRUE(SameRanges(Window(), Preset(c.preset))) << c.key;
    }
}

TEST_F(ViewWindowScreenTest, StoredMemoryIsRecalled)
{
    // Memory 2 takes the Init window, F3 puts Standard in its place, and F5 brings Init back.
    // Without the F3 step the recall would make no visible difference.
    EXPECT_EQ(Screen(VWIN_KIND_SINGLE, KeyScript().Keys("F4 2 EXE F3 F5 2 EXE EXE")).value, 0);
    EXPECT_TRUE(SameRanges(Window(), Preset(kVWinPresetInit)));
    ViewWindow memory{};
    ASSERT_EQ(VMemRecall(2, &memory), 0);
    EXPECT_TRUE(SameRanges(memory, Preset(kVWinPresetInit)));
    EXPECT_EQ(VMemRecall(4, &memory), kVWinMissing);
}

TEST_F(ViewWindowScreenTest, F6SwitchesBetweenLeftAndRight)
{
    // With no right window present, the first F6 has to cope with a missing one.
    VWinRDelete();
    Screen(VWIN_KIND_LEFT, KeyScript().Keys("F6"));
    EXPECT_EQ(ReadTextLine(1), "View Window :Right");
    // The label of F6 names the side it would switch to, not the one on view.
    EXPECT_EQ(ReadMenuBar()[5], ">L");
    Screen(VWIN_KIND_LEFT, KeyScript().Keys("F6 F6"));
    EXPECT_EQ(ReadTextLine(1), "View Window :Left");
    EXPECT_EQ(ReadMenuBar()[5], ">R");
    // A change on the right window counts and goes to VWINR alone.
    const ViewWindow left = Window();
    EXPECT_EQ(Screen(VWIN_KIND_LEFT, KeyScript().Keys("F6 3 EXE F6 EXE")).value, 0);
    EXPECT_TRUE(SameField(Window(true), WithXmin("3"), 0));
    const ViewWindow leftAfter = Window();
    EXPECT_EQ(std::memcmp(&left, &leftAfter, sizeof left), 0);
    // Switching sides alone is no change, so the result is 1.
    EXPECT_EQ(Screen(VWIN_KIND_RIGHT, KeyScript().Keys("F6 EXE")).value, 1);
}

TEST_F(ViewWindowScreenTest, DotRowShowsTheHalfWidthDotByTheRules)
{
    const struct {
        const char* folder;
        int tableDual;
        int dual;
        int kind;
        int shown;
        // The field a row shows and the field it edits can differ: the last case shows the
        // half-width dot, field 10, but edits the plain dot, field 3. In @TABLE setup byte 49
        // decides, and the shared kind follows the dual screen setting.
        int edited;
    } cases[] = {
        {"@TABLE", 0, 3, VWIN_KIND_SINGLE, 10, 10}, {"@TABLE", 1, 3, VWIN_KIND_SINGLE, 3, 3},
        {"@RECUR", 0, 3, VWIN_KIND_SINGLE, 10, 10}, {"@GRAPH", 0, 3, VWIN_KIND_SINGLE, 3, 3},
        {"@GRAPH", 0, 0, VWIN_KIND_SHARED, 10, 10}, {"@GRAPH", 0, 3, VWIN_KIND_SHARED, 3, 3},
        {"@GRAPH", 0, 0, VWIN_KIND_LEFT, 10, 10},   {"@GRAPH", 0, 3, VWIN_KIND_RIGHT, 10, 3},
    };
    for (const auto& c : cases) {
        SetCurrentFolder(c.folder);
        SetupSetByte(49, static_cast<std::uint8_t>(c.tableDual));
        SetupSetByte(SETUP_DUAL_SCREEN, static_cast<std::uint8_t>(c.dual));
        EXPECT_EQ(VWindowRowField(4, c.kind, false), c.shown) << c.folder << c.tableDual << c.dual << c.kind;
        EXPECT_EQ(VWindowRowField(4, c.kind, true), c.edited) << c.folder << c.tableDual << c.dual << c.kind;
        // Row 5 stays on field 4 in every case; the substitution concerns the dot row.
        EXPECT_EQ(VWindowRowField(5, c.kind, true), 4);
    }
    SetCurrentFolder("@TABLE");
    SetupSetByte(49, 0);
    Screen(VWIN_KIND_SINGLE, KeyScript());
    EXPECT_EQ(ReadTextLine(5), " dot  :0.2032258");
}

TEST_F(ViewWindowScreenTest, RefusedValueIsShownAndOfferedAgain)
{
    // EXE has 1E99 refused with error 28, and EXIT closes the box. The typed text is then open on
    // the row again, while the stored window is still Init.
    const ShellRig::Run run = Screen(VWIN_KIND_SINGLE, KeyScript().Keys("1 EXP 9 9 EXE EXIT"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ErrorBoxLastError(), 28);
    EXPECT_EQ(ReadTextLine(2).rfind("Xmin  :1.{0F}+99", 0), 0u) << ReadTextLine(2);
    EXPECT_TRUE(SameRanges(Window(), Preset(kVWinPresetInit)));
    // The correction starts at the front of the typed value.
    Screen(VWIN_KIND_SINGLE, KeyScript().Keys("1 EXP 9 9 EXE EXIT DEL 2"));
    // DEL removes the 1 and the 2 goes in at the same place, which shows that the cursor stood at
    // the front.
    EXPECT_EQ(ReadTextLine(2), "Xmin  :2.{0F}+99");
    // AC clears the refused text, so 7 is entered as a new value, and the last EXE leaves.
    EXPECT_EQ(Screen(VWIN_KIND_SINGLE, KeyScript().Keys("1 EXP 9 9 EXE EXIT AC 7 EXE EXE")).value, 0);
    EXPECT_TRUE(SameField(Window(), WithXmin("7"), 0));
}

TEST_F(ViewWindowScreenTest, VariableKeyTypesTheLetterOfTheRowsFunctionType)
{
    // Function 2 (row 2) has no text, so the Func Type setting gives its type.
    const struct {
        int funcType;
        const char* letter;
    } cases[] = {{0, "X"}, {1, "{E647}"}, {2, "T"}, {3, "X"}};
    for (const auto& c : cases) {
        SetupSetByte(SETUP_FUNC_TYPE, static_cast<std::uint8_t>(c.funcType));
        // DOWN selects row 2, the row that goes with function 2. The letter opens a new entry
        // there, so the exact comparison below also shows that the old value is gone from the
        // line.
        Screen(VWIN_KIND_SINGLE, KeyScript().Keys("DOWN XTHETAT"));
        EXPECT_EQ(ReadTextLine(3), std::string(" max  :") + c.letter) << c.funcType;
    }
}

} // namespace

}  // namespace view_window_screen_test
