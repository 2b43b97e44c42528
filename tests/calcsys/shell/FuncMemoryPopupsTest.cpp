// The function memory popups and the zoom factor popup through the rig:
// store, recall and list on a caller's edit text, the list's scrolling and
// keys, a store that finds no room, and the factors' editing and refusal.
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/support/MainMemoryFill.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace func_memory_popups_test {

namespace {

// Plays scripted keys into the function memory popups and the zoom factor screen, then checks what
// they leave behind. A run ends when the screen returns or when the script runs out of keys; in
// the second case `returned` is false and the text grid still shows the waiting screen. Popup
// carries a caller's text and cursor into a run, and both keep their changes for the next one. The
// zoom tests inherit the same rig and read the factors back as whole numbers.
const TokByte* T(const char* text)
{
    return reinterpret_cast<const TokByte*>(text);
}

// A null pointer becomes "(none)", because building a std::string from null is undefined. A
// missing memory then fails a comparison as a readable mismatch.
std::string Text(const TokByte* text)
{
    return text != nullptr ? reinterpret_cast<const char*>(text) : "(none)";
}

class FuncMemoryTest : public ::testing::Test {
protected:
    // The text starts zeroed, so it is terminated before anything is copied in. Popup passes 63,
    // one less than the array, which leaves a byte for the terminator.
    struct Edit {
        TokByte text[64] = {};
        std::int32_t cursor = 0;
    };

    ShellRig::Run Popup(int command, Edit& edit, const KeyScript& keys)
    {
        return rig.RunScreen([&] { return FuncMemoryPopup(command, edit.text, &edit.cursor, 63); }, keys);
    }

    ShellRig rig;
};

TEST_F(FuncMemoryTest, StoreShowsTheListFromTheStoredMemory)
{
    Edit edit;
    std::strcpy(reinterpret_cast<char*>(edit.text), "123");
    const ShellRig::Run run = Popup(FMEM_COMMAND_STORE, edit, KeyScript().Keys("3 EXE"));
    EXPECT_FALSE(run.returned) << "the list waits";
    EXPECT_EQ(Text(FMemGetText(3)), "123");
    EXPECT_EQ(ReadTextLine(1), "== Function Memory ==");
    EXPECT_EQ(ReadTextLine(2), " f{E5D3}:123");
    EXPECT_EQ(ReadTextLine(7), " f{E5D8}:");
    // From f16 on the list starts at f15; EXIT ends the popup.
    Popup(31001, edit, KeyScript().Keys("1 8 EXE"));
    EXPECT_EQ(Text(FMemGetText(18)), "123");
    EXPECT_EQ(ReadTextLine(2), "f{E5D1}{E5D5}:");
    EXPECT_EQ(ReadTextLine(5), "f{E5D1}{E5D8}:123");
    const ShellRig::Run left = Popup(31001, edit, KeyScript().Keys("1 8 EXE EXIT"));
    EXPECT_TRUE(left.returned);
    EXPECT_EQ(left.value, -2);
}

TEST_F(FuncMemoryTest, RecallPastesAtTheCursor)
{
    ASSERT_EQ(FMemStore(3, T("45")), 0);
    Edit edit;
    std::strcpy(reinterpret_cast<char*>(edit.text), "123");
    // With the cursor after the 1, recalling 45 turns 123 into 14523 and moves the cursor to 1 + 2
    // = 3. The second recall starts from there and gives 145, 45, 23.
    edit.cursor = 1;
    SetInsertMode(INSERT_MODE_INSERT);
    const ShellRig::Run run = Popup(FMEM_COMMAND_RECALL, edit, KeyScript().Keys("3 EXE"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(Text(edit.text), "14523");
    EXPECT_EQ(edit.cursor, 3);
    // From the list: F2 asks for the number.
    const ShellRig::Run listed = Popup(KEY_CTRL_FMEM_LIST, edit, KeyScript().Keys("F2 3 EXE"));
    EXPECT_EQ(listed.value, 0);
    EXPECT_EQ(Text(edit.text), "1454523");
}

TEST_F(FuncMemoryTest, ListScrollsAndWrapsBetweenF1AndF15)
{
    ASSERT_EQ(FMemStore(20, T("9")), 0);
    rig.RunScreen([] { return FuncMemoryList(15); }, KeyScript());
    EXPECT_EQ(ReadTextLine(2).substr(0, 14), "f{E5D1}{E5D5}:");
    EXPECT_EQ(ReadTextLine(7), "f{E5D2}{E5D0}:9");
    // The first row runs from 1 to 15 and wraps at both ends: DOWN from 15 gives 1, UP from 1
    // gives 15.
    const struct {
        int first;
        const char* keys;
        const char* line2;
    } cases[] = {{15, "DOWN", " f{E5D1}:"}, {1, "UP", "f{E5D1}{E5D5}:"}};
    for (const auto& c : cases) {
        rig.RunScreen([&] { return FuncMemoryList(c.first); }, KeyScript().Keys(c.keys));
        EXPECT_EQ(ReadTextLine(2), c.line2) << c.first << ' ' << c.keys;
    }
    // Each way out of the list has its own negative result. UP and DOWN before F1 show that
    // scrolling does not end the list.
    const struct {
        KeyScript keys;
        int result;
    } results[] = {{KeyScript().Keys("UP DOWN F1"), -3}, {KeyScript().Keys("F3"), -5},
                   {KeyScript().Keys("SHIFT EXIT"), -1}, {KeyScript().Control(31007), -4}};
    for (const auto& r : results) EXPECT_EQ(rig.RunScreen([] { return FuncMemoryList(1); }, r.keys).value, r.result);
}

// An item from a file may come without its terminator: its line shows its own bytes only, not
// those of the item after it.
TEST_F(FuncMemoryTest, AnItemWithoutATerminatorIsDrawnWithinItsLength)
{
    char name[9];
    // Length 4 leaves out the literal's zero byte, while length 8 below includes it after seven
    // letters. Drawing up to the next zero instead of to the item's length could run past 1234.
    ASSERT_EQ(McsCreateByKind(MCS_KIND_FMEM, FMemItemName(1, name), 4, "1234"), MCS_OK);
    ASSERT_EQ(McsCreateByKind(MCS_KIND_FMEM, FMemItemName(2, name), 8, "ABCDEFG"), MCS_OK);
    rig.RunScreen([] { return FuncMemoryList(1); }, KeyScript());
    EXPECT_EQ(ReadTextLine(2), " f{E5D1}:1234");
    EXPECT_EQ(ReadTextLine(3), " f{E5D2}:ABCDEFG");
}

TEST_F(FuncMemoryTest, F3TypesTheFunctionMemoryToken)
{
    Edit edit;
    std::strcpy(reinterpret_cast<char*>(edit.text), "AB");
    edit.cursor = 1;
    SetInsertMode(INSERT_MODE_INSERT);
    EXPECT_EQ(Popup(FMEM_COMMAND_LIST, edit, KeyScript().Keys("F3")).value, 0);
    // The token is two bytes, so the cursor goes from 1 to 3. The literal is split because B is a
    // hex digit and would otherwise be read as part of the \x1B escape.
    EXPECT_EQ(Text(edit.text), "A\xF9\x1B" "B");
    EXPECT_EQ(edit.cursor, 3);
    // The list popup without an edit text leaves the typing to its caller.
    EXPECT_EQ(rig.RunScreen([] { return FuncMemoryListPopup(); }, KeyScript().Keys("F3")).value, -5);
}

TEST_F(FuncMemoryTest, UnknownCommandOpensNothing)
{
    Edit edit;
    // The pattern makes drawing visible: a popup that painted over byte 100 would change the 0x5A
    // checked at the end.
    std::memset(Vram, 0x5A, sizeof Vram);
    // The list's own results (-3 store, -4 recall) are no commands either.
    for (const int command : {4, int(FMEM_LIST_STORE), int(FMEM_LIST_RECALL), int(FMEM_LIST_INSERT), 31002}) {
        const ShellRig::Run run = Popup(command, edit, KeyScript().Keys("EXE"));
        EXPECT_EQ(run.value, -2) << command;
        EXPECT_EQ(run.keysLeft, 1) << command;
    }
    // The "none" command is accepted with 0, unlike the unknown ones, which give -2.
    EXPECT_EQ(Popup(FMEM_COMMAND_NONE, edit, KeyScript()).value, 0);
    EXPECT_EQ(Vram[100], 0x5A);
}

TEST_F(FuncMemoryTest, StoreWithoutRoomShowsMemoryError)
{
    // The fill has to come before the store, and the assertion makes sure it really used up
    // memory. Otherwise the store could succeed and the list would wait instead.
    ASSERT_GT(FillMainMemory(), 0u);
    Edit edit;
    std::strcpy(reinterpret_cast<char*>(edit.text), "123456789012345678901234567890");
    // EXE attempts the store and EXIT closes the error box. The popup then returns 0 without
    // showing the list, and f5 stays absent.
    const ShellRig::Run run = Popup(FMEM_COMMAND_STORE, edit, KeyScript().Keys("5 EXE EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(ErrorBoxLastError(), 4);
    EXPECT_EQ(FMemGetText(5), nullptr);
}

TEST_F(FuncMemoryTest, TextCursorIsPutBackWithTheInputModeShape)
{
    Edit edit;
    for (const bool shown : {true, false}) {
        SavedTextCursor seen{};
        rig.RunScreen(
            [&] {
                LocateText(5, 3);
                if (shown)
                    SetCursorKind(12);
                else
                    CursorOff();
                FuncMemoryPopup(FMEM_COMMAND_LIST, edit.text, &edit.cursor, 63);
                SaveCursor(&seen);
                return 0;
            },
            KeyScript().Keys("EXIT"));
        EXPECT_EQ(seen.column, 5) << shown;
        EXPECT_EQ(seen.line, 3) << shown;
        SavedTextCursor expected{};
        // Column and line come back as they were, but kind 12 does not: a shown cursor gets the
        // shape of the current input mode, worked out here for comparison. A hidden cursor stays
        // hidden, which reads as -1.
        if (shown) {
            ShowInputModeCursor();
            SaveCursor(&expected);
        }
        EXPECT_EQ(seen.kind, shown ? expected.kind : -1) << shown;
    }
}

class ZoomFactorTest : public FuncMemoryTest {
protected:
    // Axis 0 is Xfact and axis 1 is Yfact. The local value gives FactorGet its storage and must
    // live until the conversion is done.
    static long Factor(int axis)
    {
        oneside_bcd v{};
        return ValueToLong(FactorGet(axis, &v));
    }
};

TEST_F(ZoomFactorTest, EditsXfactThenYfact)
{
    // EXE on an edit stores it, and after Xfact the selection moves to Yfact. The screen stays
    // open after the second store.
    const ShellRig::Run run = rig.RunScreen(ZoomFactorScreen, KeyScript().Keys("3 EXE 4 EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(Factor(0), 3);
    EXPECT_EQ(Factor(1), 4);
    // Column 2 holds the frame.
    EXPECT_EQ(ReadTextLine(3).substr(2, 6), "Factor");
    EXPECT_EQ(ReadTextLine(4).substr(2, 8), "Xfact:3 ");
    // The mark before Yfact is one character but two bytes in UTF-8, so this substring takes 10
    // bytes where the Xfact one takes 8.
    EXPECT_EQ(ReadTextLine(5).substr(2, 10), "\xC2\xAB" "Yfact:4 ");
    // DOWN and UP return to Xfact, the first EXE stores 5, and the second, with no edit open,
    // leaves with 0.
    EXPECT_EQ(rig.RunScreen(ZoomFactorScreen, KeyScript().Keys("DOWN UP 5 EXE EXE")).value, 0);
    EXPECT_EQ(Factor(0), 5);
    // X,theta,T starts the edit with the graph variable.
    rig.RunScreen(ZoomFactorScreen, KeyScript().Keys("DOWN XTHETAT"));
    EXPECT_EQ(ReadTextLine(5).substr(2, 7), "Yfact:X");
}

TEST_F(ZoomFactorTest, ZeroIsRefusedAndEditedAgain)
{
    // EXIT is used up by the error box, so the edit is still open with its 0 while the stored
    // factor keeps its 2.
    const ShellRig::Run run = rig.RunScreen(ZoomFactorScreen, KeyScript().Keys("0 EXE EXIT"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ErrorBoxLastError(), 28);
    EXPECT_EQ(ReadTextLine(4).substr(2, 7), "Xfact:0");
    EXPECT_EQ(Factor(0), 2);
    // AC clears the refused 0 before 7 is typed; the last EXE then leaves the screen.
    EXPECT_EQ(rig.RunScreen(ZoomFactorScreen, KeyScript().Keys("0 EXE EXIT AC 7 EXE EXE")).value, 0);
    EXPECT_EQ(Factor(0), 7);
}

TEST_F(ZoomFactorTest, UnreadableFactorsShowTheirErrorAndOpenNothing)
{
    // Delete first, then fill: the other order would free room again, and the factors could find
    // space.
    McsDeleteByKind(MCS_KIND_LIST, "FACTOR");
    ASSERT_GT(FillMainMemory(), 0u);
    const ShellRig::Run run = rig.RunScreen(ZoomFactorScreen, KeyScript().Keys("EXIT EXE"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -1);
    EXPECT_EQ(run.keysLeft, 1) << "only the error box read a key";
    EXPECT_EQ(ErrorBoxLastError(), 4);
}

TEST_F(ZoomFactorTest, ExitAndQuitLeave)
{
    EXPECT_EQ(rig.RunScreen(ZoomFactorScreen, KeyScript().Keys("EXIT")).value, -2);
    EXPECT_EQ(rig.RunScreen(ZoomFactorScreen, KeyScript().Keys("SHIFT EXIT")).value, -1);
    // EXIT inside an edit only ends the edit.
    EXPECT_EQ(rig.RunScreen(ZoomFactorScreen, KeyScript().Keys("6 EXIT EXE")).value, 0);
    // The 6 typed before EXIT was dropped, so the factor is still 2.
    EXPECT_EQ(Factor(0), 2);
}

} // namespace

}  // namespace func_memory_popups_test
