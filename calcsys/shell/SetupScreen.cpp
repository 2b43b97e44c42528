// The SET UP screen: list drawing, the key loop that moves the selection and
// applies choice codes, and the number popups of Fix, Sci, Pict, List and
// File.
#include "calcsys/shell/SetupScreen.h"

#include <cstring>

#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/SetupScreenTables.h"
#include "calcsys/shell/TextGrid.h"

namespace setup_screen {
namespace {

// Runs the settings list as a loop over single bytes in the setup area, with no working copy. For
// the selected item it builds two function-key pages, registers them, draws the list and waits for
// a key. A pressed function key comes back from GetKey as a choice code, which is looked up in the
// choice table and written at once, so leaving by QUIT or EXIT undoes nothing. SetupScreen wraps
// the loop: it saves the caller's menu slots, key mask and cursor before and restores them after,
// on each way out.
constexpr int kVisibleLines = 7;
constexpr int kNameColumns = 12;
constexpr int kValueColumns = 7;
constexpr unsigned kArrowUp = 0xE692;
constexpr unsigned kArrowDown = 0xE693;
constexpr int kPopupSize = 5;
constexpr int kGraphFunctionCount = 20;
constexpr int kGraphFlagSelectedForDual = 0x40;

// The screen's two function-key pages, registered as menus 0 and 1 while it
// runs.
MenuRecord g_page1;
MenuRecord g_page2;

// Appends the text's characters, then blanks, to `columns` characters.
void AppendPadded(char*& p, const char* text, int columns)
{
    PadRightToWidth(p, text, columns);
    // Advances by bytes, not by columns: a two-byte character such as sigma takes one column but
    // two bytes.
    p += std::strlen(p);
}

void DrawLine(int line, const char* text, bool reversed)
{
    PrintAt(0, (line - 1) * 8, text, reversed ? PRINT_REVERSE : 0, 1);
}

bool EqualsIgnoringAsciiCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    // True only when both strings end together, so "@STAT" does not match a longer name that
    // begins with it.
    return *a == *b;
}

// The selected item's keys into the two pages; for @FINANCE Display offers
// only Fix and Norm, and the All list gives Dual Screen no keys.
void FillPages(int app, int byte)
{
    // Both pages are emptied first, else keys of the item selected before would stay wherever the
    // new item has none.
    std::memset(&g_page1, 0, sizeof g_page1);
    std::memset(&g_page2, 0, sizeof g_page2);
    if (byte == SETUP_DUAL_SCREEN && app == kSetupAppAll) return;
    for (int i = 0; i < kSetupKeyCount; ++i) {
        const SetupKey& k = kSetupKeys[i];
        if (k.byte != byte) continue;
        if (byte == SETUP_DISPLAY && app == kSetupAppFinance && (k.key == 2 || k.key == 4)) continue;
        MenuItem& item = (k.page == 0 ? g_page1 : g_page2).items[k.key - 1];
        item.icon = k.icon;
        item.action = k.action;
        item.value = k.value;
    }
}

void ClearDualScreenFlags()
{
    // Passes 0 under mask 0x40 for functions 1 to 20, so their other flag bits are not part of the
    // change.
    for (int n = 1; n <= kGraphFunctionCount; ++n) GraphFuncSetFlags(n, 0, kGraphFlagSelectedForDual);
}

// The asked number for a popup choice, or -1 when cancelled.
int AskFor(SetupEffect effect)
{
    switch (effect) {
    case SetupEffect::Fix: return AskNumberPopup(3, 437, 438, 0, "    Fix[0~9]:    ", 0, 9);
    case SetupEffect::Sci: return AskNumberPopup(3, 437, 438, 0, "    Sci[0~9]:    ", 0, 9);
    case SetupEffect::AskPict: return AskNumberPopup(4, 6, 18, 19, "  Pict[1~20]:    ", 1, 20);
    case SetupEffect::AskList: return AskNumberPopup(3, 439, 440, 0, "  List[1~26]:    ", 1, 26);
    case SetupEffect::AskFile: return AskNumberPopup(3, 441, 442, 0, "   File[1~6]:    ", 1, 6);
    default: return -1;
    }
}

// Applies a choice code; true when a setup byte was written.
bool ApplyChoice(const SetupChoice& c)
{
    const int old = SetupGetByte(c.byte);
    switch (c.effect) {
    case SetupEffect::SetClearingGraph:
        ClearDualScreenFlags();
        [[fallthrough]];
    case SetupEffect::Set:
        SetupSet(c.byte, c.value);
        // Byte number 0 marks a choice without a second byte. The second write keeps linked
        // settings in step, such as Answer Type and Complex Mode.
        if (c.byte2 != 0) SetupSet(c.byte2, c.value2);
        return true;
    case SetupEffect::Norm: {
        // The key toggles: Norm1 becomes Norm2, while Norm2, Fix or Sci becomes Norm1. The
        // engineering bit survives and a digit count is dropped.
        const int kind = (old & DISPLAY_KIND_MASK) == DISPLAY_NORM1 ? DISPLAY_NORM2 : DISPLAY_NORM1;
        SetupSet(c.byte, (old & DISPLAY_ENG) + kind);
        return true;
    }
    case SetupEffect::Eng:
        SetupSet(c.byte, old ^ DISPLAY_ENG);
        return true;
    default: break;
    }
    const int n = AskFor(c.effect);
    // Zero is a valid answer (Fix 0), so only a negative result counts as cancelled, and then
    // nothing is written.
    if (n < 0) return false;
    if (c.effect == SetupEffect::Fix) SetupSet(c.byte, (old & DISPLAY_ENG) + DISPLAY_FIX + n);
    else if (c.effect == SetupEffect::Sci) SetupSet(c.byte, (old & DISPLAY_ENG) + DISPLAY_SCI + n);
    else SetupSet(c.byte, n);
    return true;
}

struct ListState {
    const std::uint8_t* items;
    int count;
    int top;
    int selected;
};

void MoveUp(ListState& s)
{
    if (s.selected == 1) {
        s.selected = s.count;
        // Wrapping to the end shows the last seven items: with 13 items top becomes 7. A list of 5
        // would give -1, so top is held at 1.
        s.top = s.count - (kVisibleLines - 1) > 1 ? s.count - (kVisibleLines - 1) : 1;
        return;
    }
    if (s.top == s.selected) --s.top;
    --s.selected;
}

void MoveDown(ListState& s)
{
    if (s.selected == s.count) {
        s.selected = 1;
        s.top = 1;
        return;
    }
    // Scrolls only when the selection leaves the last visible line: top 1 and selected 7 become
    // top 2 and selected 8.
    if (s.selected == s.top + kVisibleLines - 1) ++s.top;
    ++s.selected;
}

int RunList(int app, ListState s, std::int32_t* changed)
{
    bool moved = true, first = true;
    for (;;) {
        if (moved) {
            FillPages(app, s.items[s.selected - 1]);
            RegisterMenu(0, &g_page1);
            RegisterMenu(1, &g_page2);
            // Each move replaces the base menu instead of stacking another; the first pass has
            // none of its own to pop. Pushing menu 0 also brings a two-page item back to its first
            // page.
            if (!first) PopBaseMenu();
            PushBaseMenu(0);
            first = false;
            moved = false;
        }
        SetupListDraw(s.items, s.count, s.top, s.selected);
        DrawMenuBar();
        std::int32_t code = 0;
        if (GetKey(&code) == 1) continue;
        switch (code) {
        case KEY_CTRL_EXE: return 0;
        case KEY_CTRL_QUIT: return kScreenQuit;
        case KEY_CTRL_EXIT: return kScreenExit;
        case KEY_CTRL_UP: MoveUp(s); moved = true; continue;
        case KEY_CTRL_DOWN: MoveDown(s); moved = true; continue;
        default: break;
        }
        const SetupChoice* choice = FindSetupChoice(code);
        // Set even when the chosen value equals the stored one, since ApplyChoice reports a write,
        // not a difference. Codes without a table entry are ignored.
        if (choice != nullptr && ApplyChoice(*choice)) *changed = 1;
    }
}

} // namespace
} // namespace setup_screen

int SetupAppIndex(const char* folder)
{
    for (int i = 0; i < kSetupAppCount; ++i)
        if (setup_screen::EqualsIgnoringAsciiCase(folder, kSetupAppNames[i])) return i;
    return -1;
}

void SetupListDraw(const std::uint8_t* items, int count, int top, int selected)
{
    for (int line = 1; line <= setup_screen::kVisibleLines; ++line) {
        const int index = top + line - 1;
        char text[64];
        char* p = text;
        // A list shorter than the window gets its remaining lines blanked here. The inner loop
        // finishes the count, so the function returns directly.
        if (index > count) {
            for (; line <= setup_screen::kVisibleLines; ++line) {
                std::memset(text, ' ', kTextColumns);
                text[kTextColumns] = '\0';
                setup_screen::DrawLine(line, text, false);
            }
            return;
        }
        const int byte = items[index - 1];
        char value[16];
        SetupValueName(byte, SetupGetByte(byte), value);
        setup_screen::AppendPadded(p, SetupItemName(byte), setup_screen::kNameColumns);
        *p++ = ':';
        setup_screen::AppendPadded(p, value, setup_screen::kValueColumns);
        // Arrows show that items lie beyond the window. With 13 items and top 6 the last line
        // shows item 12, and 6 + 7 <= 13 gives the down arrow; at top 7 it is gone.
        if (line == 1 && top != 1) AppendCharCode(p, setup_screen::kArrowUp);
        else if (line == setup_screen::kVisibleLines && top + setup_screen::kVisibleLines <= count) AppendCharCode(p, setup_screen::kArrowDown);
        else *p++ = ' ';
        *p = '\0';
        setup_screen::DrawLine(line, text, index == selected);
    }
}

int AskNumberPopup(int kind, int m1, int m2, int m3, const char* prompt, int low, int high)
{
    PopupOpen(setup_screen::kPopupSize);
    if (kind == 3) {
        DrawPopupFrame(3);
        PrintMessageAt(1, 3, m1);
        PrintMessageAt(1, 4, m2);
    } else if (kind == 4) {
        DrawPopupFrame(4);
        PrintMessageAt(1, 2, m1);
        PrintMessageAt(1, 3, m2);
        PrintMessageAt(1, 4, m3);
    } else {
        // The popup is already open here, so this way out must close it too.
        PopupClose(setup_screen::kPopupSize);
        return -1;
    }
    LocateText(3, 5);
    PrintText(prompt);
    int number = 0;
    // The prompts put their colon in column 15, so the field at column 17 follows after one blank.
    const int result = InputNumberInRange(&number, 17, 5, low, high);
    PopupClose(setup_screen::kPopupSize);
    return result == 0 ? number : result;
}

int SetupScreen(const char* folder, std::int32_t* changed)
{
    const MenuRecord* savedSlots[2] = {nullptr, nullptr};
    SaveMenuSlots(0, 1, savedSlots);
    PushMenuMark();
    const std::uint16_t savedMask = GetKeyMenuMask();
    SetKeyMenuMask(KEY_MASK_OVERLAY);
    SavedTextCursor cursor;
    SaveCursor(&cursor);
    CursorOff();
    *changed = 0;
    int result = 0;
    const std::uint8_t* items = nullptr;
    const int app = SetupAppIndex(folder);
    const int count = SetupAppItems(app, &items);
    // An unknown folder or an application without a list gives count 0; the loop is skipped, but
    // the restoring below still runs.
    if (count > 0) result = setup_screen::RunList(app, setup_screen::ListState{items, count, 1, 1}, changed);
    PopMenuContext();
    // Graph state is reset once at the end, however many settings were written.
    if (*changed == 1) GraphResetState();
    RestoreMenuSlots(0, 1, savedSlots);
    ClearKeyMenuMask();
    SetKeyMenuMask(savedMask);
    RestoreCursor(&cursor);
    return result;
}
