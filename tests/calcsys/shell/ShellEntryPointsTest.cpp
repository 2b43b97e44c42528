// The shell's entry points that the memory system calls on the PC: popups
// and their save slots, the error box, the screen buffer, the packed index,
// break polling, the resource selection, the menu-set word and the
// application manager's state.
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FileList.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/MathLayout.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace shell_entry_points_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Screen()
{
    // A copy, so it still holds the old picture after the buffer changes.
    return Bytes(Vram, Vram + kVramSize);
}

void FillScreen(std::uint8_t seed)
{
    // The values wrap at 256. As 7 is odd, 256 bytes in a row are all different, and two seeds
    // give pictures that differ in every byte, so a shifted or stale copy shows up.
    for (int i = 0; i < kVramSize; ++i)
        Vram[i] = static_cast<std::uint8_t>(seed + i * 7);
}

class ShellTest : public ::testing::Test {
protected:
    // The shell's state is global and would leak from one test into the next. A test that changes
    // further state must have it put back here.
    void TearDown() override
    {
        std::memset(Vram, 0, sizeof Vram);
        std::memset(ScreenSaveSlots, 0, sizeof ScreenSaveSlots);
        ClearFKeyBlock();
        ErrorBoxResetRecord();
        BreakCheckState = 0;
        BreakRequest = 0;
        AppRunningIndex = kNoApplication;
        SetCurrentFolder("");
        std::memset(KeyMenuSets, 0, sizeof KeyMenuSets);
        for (int kind : {RESOURCE_MESSAGES, RESOURCE_ICONS})
            ResourceSelectionOf(kind) = {0, 0, kResourceBuiltIn, {}};
    }
};

TEST_F(ShellTest, SaveSlotsAreNumbered12378)
{
    for (int slot = 0; slot <= 9; ++slot) {
        const bool exists = slot == 1 || slot == 2 || slot == 3 || slot == 7 || slot == 8;
        EXPECT_EQ(ScreenSlotData(slot) != nullptr, exists) << slot;
    }
    FillScreen(1);
    const Bytes screen = Screen();
    EXPECT_EQ(ScreenSlot(4, 1), nullptr); // no such slot: nothing happens
    EXPECT_EQ(ScreenSlot(8, 1), nullptr);
    // The second argument picks the action: 1 saves the screen, 0 restores it and 2 only hands out
    // the slot's address. Saving returns null even for a slot that exists.
    EXPECT_EQ(ScreenSlot(8, 2), ScreenSlotData(8));
    EXPECT_EQ(Bytes(ScreenSlotData(8), ScreenSlotData(8) + 1024), screen);
    std::memset(Vram, 0, sizeof Vram);
    ScreenSlot(8, 0);
    EXPECT_EQ(Screen(), screen);
}

TEST_F(ShellTest, PopupsSaveTheirSlotAndSetTheirBlockBits)
{
    // The last row shows that only the low byte of the size counts: 0x105 behaves like size 5.
    const struct {
        int size;
        int slot;
        unsigned bits;
    } cases[] = {{1, 3, 0}, {2, 7, 1}, {3, 8, 32}, {4, 7, 16}, {5, 1, 1}, {6, 2, 2}, {0x105, 1, 1}};
    for (const auto& c : cases) {
        FillScreen(static_cast<std::uint8_t>(c.size));
        const Bytes covered = Screen();
        PopupOpen(c.size);
        EXPECT_EQ(Bytes(ScreenSlotData(c.slot), ScreenSlotData(c.slot) + 1024), covered) << c.size;
        EXPECT_EQ(static_cast<unsigned>(GetFKeyBlock()), c.bits) << c.size;
        // Paints over the whole screen, so the comparison after the close can succeed only through
        // the restore.
        std::memset(Vram, 0xFF, sizeof Vram); // the popup's picture
        PopupClose(c.size);
        EXPECT_EQ(Screen(), covered) << c.size;
        EXPECT_EQ(GetFKeyBlock(), 0) << c.size;
    }
}

TEST_F(ShellTest, PopupsOfOneSlotDoNotNest)
{
    // Sizes 2 and 4 share slot 7: the inner popup overwrites the outer one's screen.
    FillScreen(10);
    // Slot 7 now holds the picture of seed 10. PopupOpen(4) replaces it with that of seed 20, and
    // both closes then restore seed 20. The block bits do not clash: 1 and 16 are set together and
    // each close takes back its own.
    PopupOpen(2);
    FillScreen(20);
    const Bytes inner = Screen();
    PopupOpen(4);
    EXPECT_EQ(GetFKeyBlock(), 1 | 16);
    PopupClose(4);
    PopupClose(2);
    EXPECT_EQ(Screen(), inner);
    EXPECT_EQ(GetFKeyBlock(), 0);
}

TEST_F(ShellTest, TheClearedPopupUsesTheSlotOfSize5)
{
    FillScreen(3);
    const Bytes covered = Screen();
    // The argument does not choose the slot: PopupOpen(2) would save to slot 7, but this saves to
    // slot 1. The matching close therefore takes no argument.
    PopupOpenCleared(2);
    EXPECT_EQ(Bytes(ScreenSlotData(1), ScreenSlotData(1) + 1024), covered);
    EXPECT_EQ(GetFKeyBlock(), 1);
    std::memset(Vram, 0, sizeof Vram);
    PopupCloseCleared();
    EXPECT_EQ(Screen(), covered);
    EXPECT_EQ(GetFKeyBlock(), 0);
}

TEST_F(ShellTest, TheErrorBoxReturnsAtOnceAndRecordsTheNumber)
{
    // Zero means no error: nothing is shown or counted, so the four numbers below bring the count
    // to exactly 4.
    EXPECT_EQ(ShowErrorBox(0), 0);
    EXPECT_EQ(ErrorBoxCount(), 0);
    // A known filling, so the check of slot 7 at the end proves that the box wrote to it.
    std::memset(ScreenSaveSlots[3], 0x11, 1024); // slot 7
    FillScreen(4);
    const Bytes screen = Screen();
    for (int error : {4, 27, 851, -3}) {
        EXPECT_EQ(ShowErrorBox(error), 0);
        EXPECT_EQ(ErrorBoxLastError(), error);
    }
    EXPECT_EQ(ErrorBoxCount(), 4);
    // The screen comes back, through the size-4 save slot, and the bar is free again.
    EXPECT_EQ(Screen(), screen);
    EXPECT_EQ(Bytes(ScreenSlotData(7), ScreenSlotData(7) + 1024), screen);
    EXPECT_EQ(GetFKeyBlock(), 0);
}

TEST_F(ShellTest, GetPixelReadsTheMostSignificantBitLeftmost)
{
    Vram[0] = 0x80;
    // The last byte of the buffer, 16 * 63 + 15 = 1023; its lowest bit is the pixel at (127, 63).
    Vram[16 * 63 + 15] = 0x01;
    EXPECT_EQ(GetPixel(0, 0), 1);
    EXPECT_EQ(GetPixel(1, 0), 0);
    EXPECT_EQ(GetPixel(127, 63), 1);
    // Coordinates off the screen read as 0 and must not reach a neighbouring byte or row.
    EXPECT_EQ(GetPixel(-1, 0), 0);
    EXPECT_EQ(GetPixel(128, 0), 0);
    EXPECT_EQ(GetPixel(0, 64), 0);
    EXPECT_EQ(GetVram(), Vram);
}

BitmapRecord Bitmap(int x, int y, int width, int height, const std::uint8_t* bits, std::uint8_t style = 1,
                    std::uint8_t combine = 1)
{
    // As the tests below use them, style 1 draws the bits as they are, 2 inverts them and 3
    // applies the checker. Combine 1 replaces, 2 is OR, 3 is AND and 4 is XOR.
    return {x, y, width, height, bits, style, combine};
}

TEST_F(ShellTest, DrawBitmapReplacesOnlyItsPixels)
{
    // 21 by 8 at x = 2: bytes 0 to 2 of each row; pixels 0, 1 and 23 on keep their value.
    std::memset(Vram, 0xFF, sizeof Vram);
    // A row takes whole bytes: 21 pixels need 3 bytes, whose last 3 bits are padding and must not
    // be drawn.
    std::uint8_t bits[8 * 3];
    std::memset(bits, 0, sizeof bits);
    const BitmapRecord b = Bitmap(2, 10, 21, 8, bits);
    DrawBitmap(&b);
    for (int y = 10; y < 18; ++y) {
        EXPECT_EQ(Vram[16 * y + 0], 0xC0) << y;
        EXPECT_EQ(Vram[16 * y + 1], 0x00) << y;
        EXPECT_EQ(Vram[16 * y + 2], 0x01) << y;
        EXPECT_EQ(Vram[16 * y + 3], 0xFF) << y;
    }
    // The rows just above and below the bitmap, 9 and 18, are untouched.
    EXPECT_EQ(Vram[16 * 9], 0xFF);
    EXPECT_EQ(Vram[16 * 18], 0xFF);
}

TEST_F(ShellTest, DrawBitmapShiftsStylesAndCombines)
{
    const std::uint8_t ones[2] = {0xFF, 0xFF};
    // Checker style: 0x55 on the first row, 0xAA on the second.
    const BitmapRecord checker = Bitmap(0, 0, 8, 2, ones, 3, 1);
    DrawBitmap(&checker);
    EXPECT_EQ(Vram[0], 0x55);
    EXPECT_EQ(Vram[16], 0xAA);
    // Inverted, XOR, AND and OR.
    const std::uint8_t pattern[1] = {0xF0};
    Vram[32] = 0x3C;
    const BitmapRecord inverted = Bitmap(0, 2, 8, 1, pattern, 2, 4);
    DrawBitmap(&inverted);
    // The style comes before the combination: 0xF0 is inverted to 0x0F first, and 0x3C XOR 0x0F
    // gives 0x33.
    EXPECT_EQ(Vram[32], 0x3C ^ 0x0F);
    Vram[48] = 0x3C;
    const BitmapRecord andMode = Bitmap(0, 3, 8, 1, pattern, 1, 3);
    DrawBitmap(&andMode);
    EXPECT_EQ(Vram[48], 0x30);
    Vram[64] = 0x3C;
    const BitmapRecord orMode = Bitmap(0, 4, 8, 1, pattern, 1, 2);
    DrawBitmap(&orMode);
    EXPECT_EQ(Vram[64], 0xFC);
    // A row shifted across a byte edge: pixels 4 to 11.
    const BitmapRecord shifted = Bitmap(4, 5, 8, 1, ones);
    DrawBitmap(&shifted);
    EXPECT_EQ(Vram[80], 0x0F);
    EXPECT_EQ(Vram[81], 0xF0);
}

TEST_F(ShellTest, DrawBitmapStaysInsideTheScreen)
{
    std::uint8_t bits[10 * 2];
    std::memset(bits, 0xFF, sizeof bits);
    const BitmapRecord low = Bitmap(0, 60, 16, 10, bits); // 4 rows fit
    DrawBitmap(&low);
    for (int y = 60; y < 64; ++y)
        EXPECT_EQ(Vram[16 * y], 0xFF) << y;
    // Past the right and left edges and the top: only the pixels on the screen change.
    std::memset(Vram, 0, sizeof Vram);
    // Only 8 of the 16 pixels fit. The other 8 would fall into byte 16, the start of the next row,
    // if they were not clipped.
    const BitmapRecord right = Bitmap(120, 0, 16, 1, bits);
    DrawBitmap(&right);
    EXPECT_EQ(Vram[15], 0xFF);
    EXPECT_EQ(Vram[16], 0x00);
    // Four pixels are cut off on the left, and the remaining 12 fill byte 32 and the upper half of
    // byte 33.
    const BitmapRecord left = Bitmap(-4, 2, 16, 1, bits);
    DrawBitmap(&left);
    EXPECT_EQ(Vram[32], 0xFF);
    EXPECT_EQ(Vram[33], 0xF0);
    // The first row lies above the screen, so the second one lands on row 0.
    const BitmapRecord above = Bitmap(0, -1, 8, 2, bits);
    DrawBitmap(&above);
    EXPECT_EQ(Vram[0], 0xFF);
    // Nothing for empty sizes or x past 128.
    const Bytes before = Screen();
    for (const BitmapRecord& b : {Bitmap(129, 0, 8, 1, bits), Bitmap(0, 0, 0, 1, bits), Bitmap(0, 0, 8, 0, bits)})
        DrawBitmap(&b);
    EXPECT_EQ(Screen(), before);
}

TEST_F(ShellTest, PackedIndexDigitsAndFlags)
{
    // Six decimal digits of four bits each fill the low 24 bits, with 0xF for a blank in front;
    // the flags lie in the top 8 bits.
    PackedIndex w = 0;
    PackedIndexFromInt(&w, 0);
    EXPECT_EQ(w, 0x00FFFFF0u); // five blanks and the digit 0
    EXPECT_EQ(PackedIndexToInt(w), 0);
    PackedIndexFromInt(&w, 1052);
    EXPECT_EQ(w & 0xFFFFFF, 0xFF1052u);
    EXPECT_EQ(PackedIndexToInt(w), 1052);
    PackedIndexFromInt(&w, 999999);
    EXPECT_EQ(PackedIndexToInt(w), 999999);
    PackedIndexSet(&w, 7, 1); // folder flag
    PackedIndexFromInt(&w, 1000000);
    // A million needs seven digits, so every digit becomes 0xA, which reads back as -1. The folder
    // flag 0x02000000 survives.
    EXPECT_EQ(w, 0x02AAAAAAu); // invalid digits, flags kept
    EXPECT_EQ(PackedIndexToInt(w), -1);
    PackedIndexFromInt(&w, -1);
    EXPECT_EQ(PackedIndexToInt(w), -1);

    // Setting or clearing the mark clears the partial flag.
    w = 0;
    PackedIndexSet(&w, 13, 1);
    EXPECT_EQ(w, 0x80000000u);
    PackedIndexSet(&w, 8, 1);
    EXPECT_EQ(w, 0x04000000u);
    PackedIndexSet(&w, 13, 5);
    PackedIndexSet(&w, 8, 0);
    EXPECT_EQ(w, 0u);
    // Fields 0 to 5 are the digits, counted from the lowest: 0x17 is cut to 7 and lands in bits 8
    // to 11, giving 0x700.
    PackedIndexSet(&w, 2, 0x17); // low four bits
    EXPECT_EQ(w, 0x700u);
    // Field numbers beyond 13 or below 0 change nothing.
    PackedIndexSet(&w, 14, 1);
    PackedIndexSet(&w, -1, 1);
    EXPECT_EQ(w, 0x700u);
}

TEST_F(ShellTest, BreakEnableSwitchesOnOnlyFromOff)
{
    // A request left from before the check was switched on must not count as a break, so switching
    // on drops it.
    BreakRequest = 1;
    BreakEnable();
    EXPECT_EQ(BreakCheckState, 1);
    EXPECT_EQ(BreakRequest, 0);
    // A request that arrives while the check is on must survive a second enable, or the break
    // would be lost.
    BreakRequest = 1;
    BreakEnable(); // on already: nothing changes
    EXPECT_EQ(BreakRequest, 1);
    // Anything but 0 counts as on and is kept, not just 1.
    BreakCheckState = 9;
    BreakEnable();
    EXPECT_EQ(BreakCheckState, 9);
}

TEST_F(ShellTest, FixResourceSelectionFallsBackToTheBuiltInTable)
{
    ResourceSelection& messages = ResourceSelectionOf(RESOURCE_MESSAGES);
    messages = {4, 0x290000, 12, "GERMAN.g1l"};
    FixResourceSelection(RESOURCE_MESSAGES); // 4 is below the count of 5: kept
    EXPECT_EQ(messages.index, 4);
    EXPECT_EQ(messages.recordNumber, 12);
    // An index equal to the count is already out of range, as the tables are numbered from 0. The
    // whole record is then reset, not only its index.
    messages.index = 5;
    FixResourceSelection(RESOURCE_MESSAGES);
    EXPECT_EQ(messages.index, 0);
    EXPECT_EQ(messages.storageAddress, 0u); // nothing left pointing at the moved file
    EXPECT_EQ(messages.recordNumber, kResourceBuiltIn);
    EXPECT_EQ(messages.fileName[0], 0);

    ResourceSelection& icons = ResourceSelectionOf(RESOURCE_ICONS);
    icons = {1, 0x290000, 3, "ICONS.g1n"};
    FixResourceSelection(RESOURCE_ICONS);
    EXPECT_EQ(icons.index, 0);
    EXPECT_EQ(icons.recordNumber, kResourceBuiltIn);
    // An unknown kind must be ignored without touching either selection.
    FixResourceSelection(7); // no such kind
    EXPECT_EQ(ResourceTableCount(7), 0);
}

TEST_F(ShellTest, ShiftMenuSetAndApplicationState)
{
    SetShiftMenuSet(14);
    EXPECT_EQ(KeyMenuSets[KEY_MENU_SHIFT], 14);
    EXPECT_EQ(KeyMenuSets[KEY_MENU_PROGRAM], 0);

    EXPECT_EQ(AppIsNotebook(), 0);
    AppRunningIndex = kNotebookApplication;
    EXPECT_EQ(AppIsNotebook(), 1);

    SetCurrentFolder("@GRAPH");
    char folder[9];
    // Filled with nonzero bytes, so the string comparison can pass only if the call writes the
    // terminator too.
    std::memset(folder, 0x55, sizeof folder);
    GetCurrentFolder(folder);
    EXPECT_STREQ(folder, "@GRAPH");
    EXPECT_EQ(IsCurrentFolder("@GRAPH"), 1);
    EXPECT_EQ(IsCurrentFolder("@TABLE"), 0);
    // The whole name must match; a name that merely begins with the folder's does not.
    EXPECT_EQ(IsCurrentFolder("@GRAPHX"), 0);
    EmptyHook();
}

} // namespace

}  // namespace shell_entry_points_test
