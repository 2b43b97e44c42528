// Popup frames, the cleared popup, the message popup and nesting popups.
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace popup_frames_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Screen()
{
    return Bytes(Vram, Vram + kVramSize);
}

// The slot must be one that has storage: GetScreenSlot gives null for slot 4, and the copy would
// then read from a null pointer.
Bytes Slot(int slot)
{
    return Bytes(GetScreenSlot(slot), GetScreenSlot(slot) + kVramSize);
}

// These 21 letters fill a whole text line, since a column is six pixels wide; the last one starts
// at pixel 120.
const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTU";

void LetterScreen()
{
    for (int line = 1; line <= 8; ++line)
        PrintAtFull(0, (line - 1) * 8, kLetters, 0);
}

// The smallest rectangle holding every set pixel: left, top, right, bottom.
std::vector<int> Extent()
{
    // The edges start inverted, so the first set pixel replaces all four. On a blank screen they
    // stay as they are, and a right edge of -1 means that nothing is drawn.
    std::vector<int> e = {kVramWidth, kVramHeight, -1, -1};
    for (int y = 0; y < kVramHeight; ++y) {
        for (int x = 0; x < kVramWidth; ++x) {
            if (GetPixel(x, y) == 0)
                continue;
            e[0] = std::min(e[0], x);
            e[1] = std::min(e[1], y);
            e[2] = std::max(e[2], x);
            e[3] = std::max(e[3], y);
        }
    }
    return e;
}

class PopupFramesTest : public ::testing::Test {
protected:
    ShellRig rig;
};

TEST_F(PopupFramesTest, FrameGeometryByNumber)
{
    // Frame n is 8 * (n + 1) pixels from top to bottom: frame 1 runs from 19 to 35, which is 16,
    // and frame 6 from 3 to 59, which is 56.
    const struct {
        int frame;
        int top;
        int bottom;
    } frames[] = {{1, 19, 35}, {2, 11, 35}, {3, 11, 43}, {4, 3, 43}, {5, 3, 51}, {6, 3, 59}};
    for (const auto& f : frames) {
        // On a blank screen: the box from (9, top) to (117, bottom) and the
        // shadow one pixel right and below it, starting one pixel in.
        ClearVram();
        EXPECT_EQ(OpenPopupFrame(8, f.frame), 1);
        EXPECT_EQ(Extent(), (std::vector<int>{9, f.top, 118, f.bottom + 1})) << f.frame;
        EXPECT_EQ(Pixels(117, f.top, 2, 2), "#.\n##") << f.frame;
        EXPECT_EQ(Pixels(9, f.bottom, 2, 2), "##\n.#") << f.frame;
        // The inside is the area within the border: columns 10 to 116 make 107, and for frame 1
        // rows 20 to 34 make 15.
        EXPECT_EQ(Pixels(10, f.top + 1, 107, f.bottom - f.top - 1).find('#'), std::string::npos) << f.frame;
        // On a full screen the inside is cleared and the slot holds the screen covered.
        std::memset(Vram, 0xFF, sizeof Vram);
        OpenPopupFrame(8, f.frame);
        EXPECT_EQ(Slot(8), Bytes(kVramSize, 0xFF));
        EXPECT_EQ(Pixels(10, f.top + 1, 107, f.bottom - f.top - 1).find('#'), std::string::npos) << f.frame;
        EXPECT_EQ(GetPixel(118, f.top), 1); // outside the frame: untouched
        EXPECT_EQ(GetPixel(8, f.bottom + 1), 1);
    }
    // Frame numbers without a frame still save and draw nothing.
    ClearVram();
    EXPECT_EQ(OpenPopupFrame(3, 7), 0);
    EXPECT_EQ(DrawPopupFrame(0), 0);
    EXPECT_EQ(Extent()[2], -1);
    // All six, largest first, on one picture.
    LetterScreen();
    // The order matters because drawing a frame clears its inside: a larger frame drawn later
    // would wipe out the smaller ones.
    for (int frame = 6; frame >= 1; --frame)
        DrawPopupFrame(frame);
    EXPECT_TRUE(MatchesGolden("popup_frames"));
}

TEST_F(PopupFramesTest, DrawPopupFrameDrawsWhatOpenPopupFrameDraws)
{
    for (int size = 1; size <= 6; ++size) {
        LetterScreen();
        OpenPopupFrame(1, size);
        const Bytes opened = Screen();
        LetterScreen();
        // The pattern differs from the letter screen, so a save into this slot would show.
        // OpenPopupFrame used slot 1, which leaves slot 2 free for the check.
        std::memset(GetScreenSlot(2), 0x33, kVramSize);
        DrawPopupFrame(size);
        EXPECT_EQ(Screen(), opened) << size;
        EXPECT_EQ(Slot(2), Bytes(kVramSize, 0x33)) << size; // nothing saved
    }
}

TEST_F(PopupFramesTest, TheClearedPopupBlanksItsLinesOnly)
{
    LetterScreen();
    const Bytes covered = Screen();
    PopupOpenCleared(2);
    // Column 21 lies beside the frame: the blanks reach it on lines 3 and 4 only.
    for (int line = 1; line <= 8; ++line) {
        // Column 21 covers pixels 120 to 125, beyond the shadow at 118, so only the blanking of
        // text lines can clear it, not the frame.
        const bool blank = Pixels(120, (line - 1) * 8, 6, 8).find('#') == std::string::npos;
        EXPECT_EQ(blank, line == 3 || line == 4) << line;
    }
    EXPECT_EQ(ReadTextLine(1), kLetters);
    EXPECT_EQ(ReadTextLine(6), kLetters);
    EXPECT_EQ(Pixels(12, 16, 102, 16).find('#'), std::string::npos); // columns 3 to 19 of lines 3 and 4
    EXPECT_EQ(Slot(1), covered);
    EXPECT_EQ(GetFKeyBlock(), 1);
    PopupCloseCleared();
    EXPECT_EQ(Screen(), covered);
    EXPECT_EQ(GetFKeyBlock(), 0);
}

TEST_F(PopupFramesTest, TheMessagePopupWaitsForAClosingKey)
{
    const char text[] = "\xF9\xC9\xF9\xC9Hello";
    LetterScreen();
    const Bytes covered = Screen();
    LocateText(4, 8);
    SetCursorKind(0);
    // None of these keys closes the popup, so the run ends with the call still waiting and the
    // popup on the screen.
    const ShellRig::Run open = rig.RunScreen([&] { return PopupMessage(4, text); },
                                             KeyScript().Keys("F1 F6 EXE 1 UP").Char('A'));
    EXPECT_FALSE(open.returned);
    EXPECT_NE(ReadTextLine(2).find("Hello"), std::string::npos);
    EXPECT_EQ(TextCursor.visible, 0); // hidden while the popup shows
    // The first run never reached the popup's own closing steps, so the key block, the picture and
    // the cursor are put back by hand before the second run.
    ClearFKeyBlock();
    std::memcpy(Vram, covered.data(), kVramSize);
    LocateText(4, 8);
    SetCursorKind(0);

    const ShellRig::Run closed =
        rig.RunScreen([&] { return PopupMessage(4, text); }, KeyScript().Keys("F1 F6 EXE 1 UP").Char('A').Keys("EXIT"));
    EXPECT_TRUE(closed.returned);
    EXPECT_EQ(closed.value, 0);
    EXPECT_EQ(Screen(), covered);
    // LocateText counts columns and lines from 1 and TextCursor from 0, so (4, 8) is read back as
    // 3 and 7.
    EXPECT_EQ(TextCursor.column, 3);
    EXPECT_EQ(TextCursor.line, 7);
    EXPECT_EQ(TextCursor.visible, 1);
    EXPECT_EQ(GetFKeyBlock(), 0);
}

TEST_F(PopupFramesTest, TheMessageLineFollowsTheSize)
{
    // Size 6 has no line of its own: the text starts where the cursor stands.
    const int lines[] = {4, 3, 3, 2, 2, 7};
    for (int size = 1; size <= 6; ++size) {
        ClearVram();
        LocateText(1, 7);
        rig.RunScreen([size] { return PopupMessage(size, "\xF9\xC9\xF9\xC9Hi"); }, KeyScript());
        EXPECT_NE(ReadTextLine(lines[size - 1]).find("Hi"), std::string::npos) << size;
        // The empty script leaves each popup open, so its block would otherwise still be set for
        // the next size.
        ClearFKeyBlock();
    }
}

TEST_F(PopupFramesTest, AFullMenuStackShowsItsOverflowMessage)
{
    for (int i = 0; i < kMenuStackEntries; ++i)
        PushMenu(1);
    // The push on a full stack opens a message that waits for a key, so it needs the rig; called
    // directly it would not come back. The new menu is not stored, and the top stays 1.
    rig.RunScreen([] { return PushMenu(2); }, KeyScript());
    EXPECT_NE(ReadTextLine(2).find("Function Menu"), std::string::npos);
    EXPECT_NE(ReadTextLine(3).find(" Stack Overflow!"), std::string::npos);
    EXPECT_EQ(TopMenu(), 1);
}

TEST_F(PopupFramesTest, NestedPopupsRestoreInTurn)
{
    LetterScreen();
    const Bytes outside = Screen();
    PopupOpen(5);
    // PopupOpen draws no frame itself, so the test draws one after each opening. The popups must
    // close in the reverse order, since each one restores the picture it covered.
    DrawPopupFrame(5);
    const Bytes first = Screen();
    PopupOpen(3);
    DrawPopupFrame(3);
    const Bytes second = Screen();
    PopupOpen(1);
    DrawPopupFrame(1);
    // The block is more than a yes or no: it is 33 with three popups open, 1 once only the outer
    // one is left, and 0 after the last close.
    EXPECT_EQ(GetFKeyBlock(), 1 | 32);
    PopupClose(1);
    EXPECT_EQ(Screen(), second);
    PopupClose(3);
    EXPECT_EQ(Screen(), first);
    EXPECT_EQ(GetFKeyBlock(), 1);
    PopupClose(5);
    EXPECT_EQ(Screen(), outside);
    EXPECT_EQ(GetFKeyBlock(), 0);
}

TEST_F(PopupFramesTest, ClosingAPopupKeepsTheCursorAndReshapesAShownOne)
{
    SetInputMode(1);
    SetInsertMode(2);
    for (bool shown : {true, false}) {
        LocateText(6, 2);
        // Kind 12 is a marker that must not come back: after closing, a shown cursor has kind 1,
        // and a hidden one stays hidden and reads as -1.
        SetCursorKind(12);
        if (!shown)
            CursorOff();
        PopupOpen(2);
        PopupClose(2);
        EXPECT_EQ(TextCursor.column, 5);
        EXPECT_EQ(TextCursor.line, 1);
        EXPECT_EQ(GetCursorKind(), shown ? 1 : -1); // the shift cursor
    }
}

TEST_F(PopupFramesTest, SlotFunctions)
{
    LetterScreen();
    const Bytes screen = Screen();
    // The result is null after a successful save as well as for slot 4, which has no storage, so
    // it cannot tell a caller whether anything was saved.
    EXPECT_EQ(SaveScreenSlot(2), nullptr);
    EXPECT_EQ(Slot(2), screen);
    ClearVram();
    EXPECT_EQ(RestoreScreenSlot(2), nullptr);
    EXPECT_EQ(Screen(), screen);
    EXPECT_EQ(GetScreenSlot(2), ScreenSlotData(2));
    EXPECT_EQ(GetScreenSlot(4), nullptr);
    EXPECT_EQ(SaveScreenSlot(4), nullptr);
}

} // namespace

}  // namespace popup_frames_test
