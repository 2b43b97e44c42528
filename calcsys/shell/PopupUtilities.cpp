// Popup utilities and the screen capture.
#include "calcsys/shell/PopupUtilities.h"

#include "calcsys/shell/WholeScreen.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/NotebookRoom.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/Shapes.h"
#include "calcsys/shell/TextGrid.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace popup_utilities {
namespace {

// Draws popup frames, runs the popups that wait for a key, and stores and loads screen captures. A
// popup saves the screen first, then clears and frames its box, and on closing copies the saved
// screen back. Begin and end calls must be paired, because the end restores whatever the slot
// holds. The capture prompt keeps its screen in a local buffer instead of a slot, and shares a
// nesting count with the captures opened above it.
constexpr int kPopupSizes = 6;
// Top and bottom row of the box of each frame number (popup size).
struct FrameRows {
    int top;
    int bottom;
};
// Both rows belong to the box, and the shadow adds one row below: size 1 covers rows 19 to 35 with
// its shadow on row 36, size 6 reaches row 60.
constexpr FrameRows kFrames[kPopupSizes] = {{19, 35}, {11, 35}, {11, 43}, {3, 43}, {3, 51}, {3, 59}};
constexpr int kFrameLeft = 9;
constexpr int kFrameRight = 117;
constexpr int kShadowX = 118;
constexpr std::uint8_t kCallersReserved = 2;

// Text lines that PopupOpenCleared blanks, by popup size.
struct TextLines {
    int first;
    int last;
};
constexpr TextLines kClearedLines[kPopupSizes] = {{3, 3}, {3, 4}, {3, 5}, {2, 5}, {2, 6}, {2, 7}};
// Line of PopupMessage's text by popup size; 0 leaves the cursor where it is.
constexpr int kMessageLines[kPopupSizes] = {4, 3, 3, 2, 2, 0};
// Size 5 saves into slot 1 and size 4 into slot 7, so a message popup can open over a cleared
// popup without replacing the screen saved under it.
constexpr int kClearedPopupSize = 5;
constexpr int kMessagePopupSize = 4;
constexpr int kBlankColumn = 3;
const char kNineteenBlanks[] = "                   ";

// The capture item and its popup.
constexpr int kCaptureKind = MCS_KIND_CLIP;
constexpr std::uint16_t kCaptureWidth = 128;
constexpr std::uint16_t kCaptureHeight = 64;
constexpr int kCaptureHeaderBytes = 4;
// Room "@REV2" must have for a new capture item: its data and its entry.
constexpr std::uint32_t kCaptureRoom = 1048;
constexpr int kNameBytes = 8;
constexpr int kCaptureMaxNesting = 2;
// Differs from the bits PopupMenuMaskOf returns (1, 2, 16 and 32), so closing an ordinary popup
// leaves the capture's block in place.
constexpr unsigned kCaptureBlockBit = 128;
constexpr int kCaptureInPc = 2;
constexpr int kMessageStoreIn = 4;
constexpr int kMessageCaptureMemory = 320;
constexpr int kMessageCaptureBlank = 321;
constexpr int kDigitsColumn = 17;
constexpr int kPromptLine = 5;
constexpr int kErrorBoxSlot = 7;

bool ValidSize(int size)
{
    return size >= 1 && size <= kPopupSizes;
}

bool IsClosingKey(int code)
{
    return code == KEY_CTRL_EXIT || code == KEY_CTRL_AC || code == KEY_CTRL_LEFT || code == KEY_CTRL_RIGHT ||
           code == KEY_CTRL_QUIT;
}

// "CAPT" and the number; false when the name would not fit an item name.
bool CaptureName(int n, char name[16])
{
    std::snprintf(name, 16, "CAPT%d", n);
    // The prefix leaves room for four digits: 9999 gives eight characters and passes, 10000 gives
    // nine and is refused.
    return std::strlen(name) <= kNameBytes;
}

bool CaptureItemExists(const char* name)
{
    // The size is not used, but the call also selects the item, and CaptureLoad depends on that
    // selection for its reads.
    std::uint32_t size = 0;
    return McsSelectByKind(kCaptureKind, name, &size) == MCS_OK;
}

// The capture prompt until a number is taken or the popup is left; the screen
// under the popup comes back before the capture is stored, so the popup is
// never part of the picture.
void RunCapturePrompt(const std::uint8_t* screen)
{
    for (;;) {
        // Zeroed on each round, so a refused number does not carry over into the next try.
        char digits[8] = {};
        const int result = TwoDigitInput(digits, kDigitsColumn, kPromptLine);
        // Only results from kScreenExit up to 0 end the input: 0 means the digits were taken, the
        // others leave the popup without storing.
        if (result < kScreenExit || result > 0)
            continue;
        if (result != 0) {
            RestoreWholeScreen(screen);
            return;
        }
        // Empty digits convert to 0, which is outside 1 to 20 and so ends in the argument error
        // and another round.
        const int n = std::atoi(digits);
        if (n >= kCaptureFirst && n <= kCaptureLast) {
            RestoreWholeScreen(screen);
            if (CaptureStore(n) != 0)
                ErrorBoxKeepSlot(kErrMemory);
            return;
        }
        ErrorBoxKeepSlot(kErrArgument);
    }
}

void DrawCapturePrompt()
{
    DrawPopupFrame(kMessagePopupSize);
    PrintMessageAt(1, 2, kMessageStoreIn);
    PrintMessageAt(1, 3, kMessageCaptureMemory);
    PrintMessageAt(1, 4, kMessageCaptureBlank);
    LocateText(3, kPromptLine);
    // The 14 visible characters start at column 3 and end at column 16, so the input field begins
    // at kDigitsColumn, 17, on the blanks that follow.
    PrintText("Capture[1~20]:   ");
}

} // namespace
} // namespace popup_utilities

void PrintMessageAt(int column, int line, int id)
{
    char text[kMessageBufferBytes];
    if (GetMessage(id, text) == nullptr)
        return;
    LocateText(column, line);
    PrintText(text);
}

int DrawPopupFrame(int size)
{
    if (!popup_utilities::ValidSize(size))
        return 0;
    const popup_utilities::FrameRows rows = popup_utilities::kFrames[size - 1];
    // The corners are inclusive and the cleared area takes in the bottom border row, so the box
    // has to be drawn after the clearing. For size 3 this clears columns 10 to 116 and rows 12 to
    // 43.
    const ScreenRect inside = {popup_utilities::kFrameLeft + 1, rows.top + 1, popup_utilities::kFrameRight - 1, rows.bottom};
    ClearArea(&inside);
    const ShapeRecord box = {popup_utilities::kFrameLeft,    rows.top,           popup_utilities::kFrameRight,         rows.bottom, popup_utilities::kCallersReserved,
                             SHAPE_BOX,     SHAPE_STYLE_ON,     SHAPE_COMBINE_WRITE, 0,           0};
    DrawShapeOnScreen(&box);
    // The shadow starts one pixel in from the top and left, which gives the box its offset look:
    // for size 3, column 118 from row 12 to 43, then row 44 from column 10 to 118.
    DrawLine(popup_utilities::kShadowX, rows.top + 1, popup_utilities::kShadowX, rows.bottom);
    DrawLine(popup_utilities::kFrameLeft + 1, rows.bottom + 1, popup_utilities::kShadowX, rows.bottom + 1);
    return 1;
}

void PopupOpenCleared(int size)
{
    // The save comes before any blanking and uses a fixed size, not the argument. An invalid size
    // therefore draws nothing but still leaves a screen that PopupCloseCleared can restore.
    PopupOpen(popup_utilities::kClearedPopupSize);
    if (popup_utilities::ValidSize(size)) {
        // Printed at pixels, so the text cursor stays where it is.
        const popup_utilities::TextLines lines = popup_utilities::kClearedLines[size - 1];
        for (int line = lines.first; line <= lines.last; ++line)
            PrintAt((popup_utilities::kBlankColumn - 1) * kTextCellWidth, (line - 1) * kTextCellHeight, popup_utilities::kNineteenBlanks, 0, 0);
    }
    DrawPopupFrame(size);
}

void PopupCloseCleared()
{
    PopupClose(popup_utilities::kClearedPopupSize);
}

void BeginKeyPopup(int frame, SavedTextCursor* cursor)
{
    // The cursor is recorded before it is hidden; the other way round, its kind would no longer
    // tell EndKeyPopup that it was visible.
    SaveCursor(cursor);
    CursorOff();
    // The slot does not depend on the frame, so EndKeyPopup needs no size. Only one such popup can
    // be open at a time unless the slot is kept aside, as ErrorBoxKeepSlot does.
    PopupOpen(popup_utilities::kMessagePopupSize);
    DrawPopupFrame(frame);
}

void EndKeyPopup(const SavedTextCursor& cursor)
{
    PopupClose(popup_utilities::kMessagePopupSize);
    // PopupClose keeps the cursor as it finds it, which is hidden and perhaps moved by the popup's
    // text, so the caller's position and visibility are put back here.
    LocateText(cursor.column, cursor.line);
    if (cursor.kind != -1)
        ShowInputModeCursor();
}

int PopupMessage(int size, const char* text)
{
    SavedTextCursor cursor;
    BeginKeyPopup(size, &cursor);
    // With a size outside 1 to 6 no frame is drawn, but the text is still printed and a closing
    // key is still awaited.
    LocateText(1, popup_utilities::ValidSize(size) ? popup_utilities::kMessageLines[size - 1] : 0);
    PrintText(text);
    WaitPopupClosingKey();
    EndKeyPopup(cursor);
    return 0;
}

void WaitPopupClosingKey()
{
    for (;;) {
        std::int32_t code = 0;
        // The code is compared only when GetKey returns 0, so a character whose code happens to
        // equal a closing key's does not close the popup.
        if (GetKey(&code) == 0 && popup_utilities::IsClosingKey(code))
            return;
    }
}

int CaptureStore(int n)
{
    char name[16];
    if (!popup_utilities::CaptureName(n, name))
        return kErrMemory;
    // An existing capture is overwritten in place, so the room check and the creation apply only
    // to a new name. The 1,048 bytes asked for are the item's 1,028 plus 20 for its entry.
    if (!popup_utilities::CaptureItemExists(name)) {
        if (RevDirHasRoom(popup_utilities::kCaptureRoom) == 0 ||
            McsCreateByKind(popup_utilities::kCaptureKind, name, kCaptureItemBytes, nullptr) != MCS_OK)
            return kErrMemory;
    }
    std::uint8_t item[kCaptureItemBytes];
    // Layout of the item: width in bytes 0 and 1, height in bytes 2 and 3, pixels from byte 4 to
    // 1,027. CaptureLoad copies the fields back the same way, so the two must change together.
    std::memcpy(item, &popup_utilities::kCaptureWidth, sizeof popup_utilities::kCaptureWidth);
    std::memcpy(item + sizeof popup_utilities::kCaptureWidth, &popup_utilities::kCaptureHeight, sizeof popup_utilities::kCaptureHeight);
    std::memcpy(item + popup_utilities::kCaptureHeaderBytes, GetVram(), kVramSize);
    const McsErrorCode written = McsWriteByKind(popup_utilities::kCaptureKind, name, kCaptureItemBytes, item, 0);
    return written == MCS_OK || written == MCS_WRITE_TO_END ? 0 : kErrMemory;
}

int CaptureLoad(int n)
{
    char name[16];
    if (!popup_utilities::CaptureName(n, name) || !popup_utilities::CaptureItemExists(name))
        return kErrMemory;
    std::uint8_t header[popup_utilities::kCaptureHeaderBytes];
    // Reads count positions from 1, while the write in CaptureStore starts at offset 0: the header
    // is at position 1 and the pixels at position 5.
    if (McsReadCurrent(1, popup_utilities::kCaptureHeaderBytes, header) != MCS_OK)
        return kErrMemory;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::memcpy(&width, header, sizeof width);
    std::memcpy(&height, header + sizeof width, sizeof height);
    if (width != popup_utilities::kCaptureWidth || height != popup_utilities::kCaptureHeight)
        return kErrRange;
    // Read aside first, so a failed read leaves the screen as it was.
    std::uint8_t screen[kVramSize];
    if (McsReadCurrent(popup_utilities::kCaptureHeaderBytes + 1, kVramSize, screen) != MCS_OK)
        return kErrMemory;
    std::memcpy(GetVram(), screen, kVramSize);
    return 0;
}

int CapturePopup()
{
    if (CaptureSetting == CAPTURE_PC) {
        HostCaptureScreen();
        return popup_utilities::kCaptureInPc;
    }
    // GetKey can start a capture while the prompt itself is reading keys. The count limits this to
    // two levels, and a third request returns 2 without drawing.
    if (CaptureNestingCount >= popup_utilities::kCaptureMaxNesting)
        return CaptureNestingCount;
    ++CaptureNestingCount;
    SavedTextCursor cursor;
    SaveCursor(&cursor);
    SetFKeyBlock(popup_utilities::kCaptureBlockBit);
    // Each level holds its own copy on the stack, so a nested capture cannot replace the outer
    // one's screen, and the popup slots stay untouched.
    std::uint8_t screen[kVramSize];
    SaveWholeScreen(screen);
    popup_utilities::DrawCapturePrompt();
    popup_utilities::RunCapturePrompt(screen);
    --CaptureNestingCount;
    RestoreCursor(&cursor);
    // Only the outermost level lifts the block: when an inner capture ends, the count is 1 and the
    // outer prompt still needs the function keys held back.
    if (CaptureNestingCount == 0)
        ResetFKeyBlock(popup_utilities::kCaptureBlockBit);
    return 0;
}

void ErrorBoxKeepSlot(int error)
{
    std::uint8_t kept[kVramSize];
    // A size 4 popup underneath has its covered screen in this slot. Without the copy, closing it
    // after the error would bring back the screen the error box had saved.
    std::memcpy(kept, GetScreenSlot(popup_utilities::kErrorBoxSlot), kVramSize);
    ShowErrorBox(error);
    std::memcpy(GetScreenSlot(popup_utilities::kErrorBoxSlot), kept, kVramSize);
}

void DrawPopupValueLine(const char* prompt, const oneside_bcd& value, int column, int line, int lastColumn,
                        bool selected)
{
    // The formatter takes a complex value, so the real one goes into the real part and the rest
    // stays zero.
    complex_bcd wide{};
    wide.re = value;
    char number[48];
    FormatValueWide(&wide, number);
    char text[64];
    // Prompt and number share 64 bytes including the terminator: beside a number that fills its 47
    // characters, a prompt of up to 16 fits.
    std::strcpy(text, prompt);
    std::strcat(text, number);
    LocateText(column, line);
    PrintTextWidth(text, lastColumn, selected);
}
