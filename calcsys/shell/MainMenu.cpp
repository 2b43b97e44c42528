// Main menu, its overlay and the debug display.
#include "calcsys/shell/MainMenu.h"

#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/SystemSettings.h"
#include "calcsys/shell/TaskSwitch.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/icons/AppIcons.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace main_menu {
namespace {

constexpr int kColumns = 4;
constexpr int kVisibleLines = 3;
constexpr int kVisibleCells = kColumns * kVisibleLines;
constexpr int kLastRow = kApplicationCount - 1;
constexpr int kCellWidth = 30;
constexpr int kCellHeight = 19; // a blank row, 17 icon rows, the closing line
constexpr int kTitleRows = kMainMenuTitleRows;
// Bits 30 to 2 are set, so PutRow32 draws pixels x + 1 to x + 29. The left column of the 30-pixel
// cell stays clear, and nothing spills into the next cell.
constexpr std::uint32_t kClosingLine = 0x7FFFFFFC;
constexpr int kKeyLabelTop = kAppIconRows - kKeyLabelRows;
// The marks of rows above and below the visible ones.
constexpr int kMarkColumn = 21;
constexpr int kUpMarkLine = 2;
constexpr int kDownMarkLine = 8;
const char kUpMark[] = "\xE6\x92";
const char kDownMark[] = "\xE6\x93";

constexpr int kCodeEnter = 0x0D;
constexpr std::uint8_t kLinkFlagsKept = LINK_EVENT_KEEP | LINK_EVENT_MENU_KEEP | LINK_EVENT_REQUEST;
constexpr int kRowChosen = -1;

// The character codes of the keys whose alpha letters are B to F.
constexpr int kLetterKeys[] = {0x95, 0x85, 0x81, 0x82, 0x83};

// Bit 31 is the leftmost pixel. Clear bits leave the screen as it is: a row is 32 pixels wide but
// cells are 30 apart, so the last two columns fall on the neighbouring cell and must not erase it.
void PutRow32(int x, int y, std::uint32_t bits)
{
    for (int k = 0; k < 32; ++k) {
        if ((bits >> (31 - k)) & 1u)
            SetPixel(x + k, y, 1);
    }
}

std::uint32_t IconRow(const std::uint8_t* icon, int row)
{
    const std::uint8_t* p = icon + row * kAppIconRowBytes;
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void DrawCell(int cell, int row)
{
    const int x = (cell % kColumns) * kCellWidth;
    const int y = kTitleRows + (cell / kColumns) * kCellHeight;
    const std::uint8_t* icon = ApplicationTable[row].icon;
    for (int r = 0; r < kAppIconRows; ++r) {
        std::uint32_t bits = IconRow(icon, r);
        // The lowest kKeyLabelRows icon rows carry the key label in their last eight columns. The
        // mask can clear pixels only there, because the upper 24 bits are kept whole.
        if (r >= kKeyLabelTop)
            bits &= 0xFFFFFF00u | kKeyLabelMasks[row][r - kKeyLabelTop];
        PutRow32(x, y + 1 + r, bits);
    }
    PutRow32(x, y + kCellHeight - 1, kClosingLine);
    if (row == AppSelectedIndex)
        InvertArea(x, y, x + kCellWidth - 1, y + kCellHeight - 1);
}

void FollowSelection()
{
    const int line = AppSelectedIndex / kColumns;
    if (line < MainMenuTopRow)
        MainMenuTopRow = static_cast<std::uint16_t>(line);
    else if (line >= MainMenuTopRow + kVisibleLines)
        MainMenuTopRow = static_cast<std::uint16_t>(line - kVisibleLines + 1);
}

void PrintMark(int line, const char* mark)
{
    LocateText(kMarkColumn, line);
    PrintChar(mark);
}

void DrawMainMenu()
{
    ClearVram();
    std::memcpy(Vram, kMainMenuTitle, sizeof kMainMenuTitle);
    // The top line must be settled before the cells are drawn, since each cell's row is counted
    // from it.
    FollowSelection();
    for (int cell = 0; cell < kVisibleCells; ++cell) {
        const int row = MainMenuTopRow * kColumns + cell;
        if (row > kLastRow)
            break;
        DrawCell(cell, row);
    }
    if (MainMenuTopRow > 0)
        PrintMark(kUpMarkLine, kUpMark);
    // The sum is the first row after the visible cells. The mark appears only if that row exists.
    if (MainMenuTopRow * kColumns + kVisibleCells <= kLastRow)
        PrintMark(kDownMarkLine, kDownMark);
    DisplayUpdate();
}

// The row a character chooses, or -2 for none.
constexpr int kNoRow = -2;
int RowOfCharacter(int code)
{
    if (code >= '1' && code <= '9')
        return code - '1';
    if (code >= 'A' && code <= 'F')
        return 9 + (code - 'A');
    // These keys give the same rows as the letters B to F without alpha: 0x95 gives row 10, as 'B'
    // does. The key for A arrives as a control code and is handled in RowOfKey.
    for (int k = 0; k < 5; ++k) {
        if (code == kLetterKeys[k])
            return 10 + k;
    }
    if (code == kCodeEnter)
        return kRowChosen;
    return kNoRow;
}

// The selection does not wrap: a move past the first or last row, or up from the first line,
// leaves it where it is.
void MoveSelection(int code)
{
    int s = AppSelectedIndex;
    switch (code) {
    case KEY_CTRL_UP:
        if (s >= kColumns)
            s -= kColumns;
        break;
    case KEY_CTRL_LEFT:
        if (s > 0)
            --s;
        break;
    case KEY_CTRL_RIGHT:
        if (s < kLastRow)
            ++s;
        break;
    case KEY_CTRL_DOWN:
        // From the last line of icons nothing; else four on, or the last row.
        if (s / kColumns < kLastRow / kColumns)
            s = std::min(s + kColumns, kLastRow);
        break;
    default:
        break;
    }
    AppSelectedIndex = static_cast<std::uint16_t>(s);
}

bool IsCursorKey(int code)
{
    return code == KEY_CTRL_UP || code == KEY_CTRL_DOWN || code == KEY_CTRL_LEFT || code == KEY_CTRL_RIGHT;
}

// Switches to the row; true when the menu is left (the row already runs).
bool Choose(int row)
{
    BatteryCheckForMenu(0);
    // The menu's state is taken down before the switch because a successful switch does not come
    // back here. When the switch fails, the lines below set the same state up again.
    MainMenuOpen = 0;
    AppSwitchState = AppSwitchStateSaved;
    const int result = AppSwitchToIndex(row);
    if (result == kAppAlreadyRunning)
        return true;
    // The folder could not be made (or nothing could be jumped to): stay.
    MainMenuOpen = 1;
    AppSwitchState = kSwitchStateManager;
    SetInputMode(INPUT_MODE_NORMAL);
    return false;
}

// What a key does: a row to choose, kRowChosen for the selected one, or
// kNoRow; `leave` for MENU.
int RowOfKey(int kind, int code, bool* leave)
{
    *leave = false;
    // Kind 1 is a character key; other kinds carry control codes. Cursor keys do their work here
    // and still return kNoRow, so the caller's loop only redraws.
    if (kind == 1)
        return RowOfCharacter(code);
    if (code == KEY_CTRL_EXE)
        return kRowChosen;
    if (code == KEY_CTRL_XTT)
        return 9;
    if (code == KEY_CTRL_MENU)
        *leave = true;
    else if (code == KEY_CTRL_SHIFT && GetInputMode() != INPUT_MODE_SHIFT)
        SetInputMode(INPUT_MODE_NORMAL);
    else if (IsCursorKey(code))
        MoveSelection(code);
    return kNoRow;
}

} // namespace
} // namespace main_menu

int MainMenu()
{
    // AppSwitchStateSaved is read here but never set, so it must already hold the state to go back
    // to when the menu opens.
    AppSwitchState = kSwitchStateManager;
    MainMenuOpen = 1;
    // The selection starts on the running application, or on row 0 when the running index lies
    // outside the table.
    AppSelectedIndex = AppRunningIndex < kApplicationCount ? AppRunningIndex : 0;
    CursorOff();
    for (;;) {
        main_menu::DrawMainMenu();
        std::int32_t code = 0;
        const int kind = GetKey(&code);
        bool leave = false;
        const int row = main_menu::RowOfKey(kind, code, &leave);
        if (leave)
            break;
        if (row == main_menu::kNoRow)
            continue;
        if (main_menu::Choose(row == main_menu::kRowChosen ? AppSelectedIndex : row))
            break;
    }
    // Reached by MENU and by choosing the running row. After Choose these two values are already
    // in place; the MENU path needs them.
    AppSwitchState = AppSwitchStateSaved;
    MainMenuOpen = 0;
    KeyQueueFlush();
    return 0;
}

void MainMenuOverlay()
{
    OverlayState state;
    SaveOverlayState(&state);
    GraphPointerFlag = 0;
    SetInputMode(INPUT_MODE_NORMAL);
    KeyMenuMask = KEY_MASK_OVERLAY;
    // The flags are cleared for the time of the menu only if none of the kept bits is set. The
    // copy goes back afterwards in both cases.
    const std::uint8_t linkFlags = LinkEventFlags;
    if ((LinkEventFlags & main_menu::kLinkFlagsKept) == 0)
        LinkEventFlags = 0;
    // What follows runs only if the menu returns, by MENU or the running row. Choosing another
    // application leaves from inside this call.
    MainMenu();
    LinkEventFlags = linkFlags;
    RestoreOverlayState(state);
    DisplayUpdate();
}

void DebugDisplay()
{
    if (DebugDisplayFlag == 0)
        return;
    std::uint8_t screen[kVramSize];
    std::memcpy(screen, Vram, sizeof screen);
    // The bytes used: the stack size less the bytes never written.
    const std::size_t mainUsed = AppStackBytes() - StackUnusedBytes(SLOT_MAIN);
    const std::size_t childUsed = AppStackBytes() - StackUnusedBytes(SLOT_CHILD);
    ClearVram();
    // Takes a column and line counted from 0, while LocateText counts from 1.
    const auto print = [](int column, int line, const std::string& text) {
        LocateText(column + 1, line + 1);
        PrintText(text.c_str());
    };
    print(0, 0, "[ DEBUG DISPLAY ]");
    print(2, 1, "MAIN 32 : " + std::to_string(mainUsed));
    print(2, 2, "CHLD 32 : " + std::to_string(childUsed));
    print(2, 3, "HEAP    : --");
    print(3, 6, "PUSH MENU to EXIT");
    DisplayUpdate();
    for (;;) {
        int column = 0, row = 0;
        std::uint16_t code = 0;
        // The wait yields a key position, not a control code. Column 4, row 9 is the MENU key the
        // prompt asks for, and other keys just wait again.
        WaitKeyEvent(&column, &row, 0, 0, 0, &code);
        if (column == 4 && row == 9)
            break;
    }
    // Only the screen memory is put back. The debug text stays on the display until the next
    // DisplayUpdate.
    std::memcpy(Vram, screen, sizeof screen);
}
