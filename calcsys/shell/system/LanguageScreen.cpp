// The message and menu language screen: two pages, one over the message
// tables and one over the icon tables, each with its own cursor.
#include "calcsys/shell/system/SystemManager.h"

#include <string>

#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/system/SystemScreens.h"

using namespace system_screens;

namespace {

enum : int { CODE_SELECT = 1, CODE_MENU_PAGE = 2, CODE_MESSAGE_PAGE = 3 };
constexpr MenuRecord kMessagePageMenu = {{
    {55, MENU_ACTION_CONTROL, CODE_SELECT}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
    {396, MENU_ACTION_CONTROL, CODE_MENU_PAGE},
}};
constexpr MenuRecord kMenuPageMenu = {{
    {55, MENU_ACTION_CONTROL, CODE_SELECT}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
    {994, MENU_ACTION_CONTROL, CODE_MESSAGE_PAGE},
}};
constexpr int kTitles[2] = {352, 641};

constexpr int kRows = 5;
constexpr int kFirstRowLine = 3;

constexpr int kPopupSize = 5;
constexpr int kNameColumn = 7;
constexpr int kNameLine = 3;
constexpr int kPressExitLine = 5;
constexpr int kPressExit = 1;

// One page: which tables it lists (RESOURCE_MESSAGES or RESOURCE_ICONS), the
// cursor row 0..4 on the screen and the index of the table on the top row.
struct LanguagePage {
    int kind;
    int cursor;
    int top;
    bool shown;

    int Count() const { return ResourceTableCount(kind); }
    int Selected() const { return kind == RESOURCE_ICONS ? GetIconTableIndex() : GetMessageTableIndex(); }

    // The first time: the cursor on the selected table.
    void Start()
    {
        if (shown)
            return;
        shown = true;
        const int selected = Selected();
        cursor = selected < kRows ? selected : 0;
        top = selected < kRows ? 0 : selected;
    }

    // With more tables than rows the page scrolls at its edges and wraps
    // from the first table to the last one, shown alone at the top.
    void Up()
    {
        const int count = Count();
        if (count <= kRows) {
            cursor = cursor > 0 ? cursor - 1 : count - 1;
        } else if (cursor > 0) {
            --cursor;
        } else if (top > 0) {
            --top;
        } else {
            top = count - 1;
        }
    }
    void Down()
    {
        const int count = Count();
        if (count <= kRows) {
            cursor = cursor + 1 < count ? cursor + 1 : 0;
        } else if (top + cursor + 1 >= count) {
            top = cursor = 0;
        } else if (cursor < kRows - 1) {
            ++cursor;
        } else {
            ++top;
        }
    }
};

void DrawPage(const LanguagePage& page)
{
    MessageLine(1, kTitles[page.kind]);
    const std::string current = std::string("[") + ResourceTableName(page.kind, page.Selected()) + "]";
    TextLine(2, current.c_str());
    const int count = page.Count();
    for (int row = 0; row < kRows; ++row) {
        const int index = page.top + row;
        const std::string name = std::string(" ") + (index < count ? ResourceTableName(page.kind, index) : "");
        const bool reversed = row == page.cursor;
        const int line = kFirstRowLine + row;
        TextLine(line, name.c_str(), reversed);
        if (count <= kRows)
            continue;
        // The arrows say that tables lie above or below the page.
        char arrow[3] = "";
        char* p = arrow;
        if (row == 0 && page.top > 0)
            AppendCharCode(p, kArrowUp);
        else if (row == kRows - 1 && page.top + kRows < count)
            AppendCharCode(p, kArrowDown);
        *p = '\0';
        if (arrow[0] != '\0') {
            LocateText(kLastColumn, line);
            PrintText(arrow, reversed);
        }
    }
    for (int line = kFirstRowLine + kRows; line <= kScreenLines; ++line)
        TextLine(line, "");
}

// Selects the table under the cursor and says so in a popup until EXIT or QUIT.
void SelectTable(const LanguagePage& page)
{
    SelectResourceTable(page.kind, page.top + page.cursor);
    PopupOpen(kPopupSize);
    DrawPopupFrame(kPopupSize);
    LocateText(kNameColumn, kNameLine);
    PrintText(ResourceTableName(page.kind, page.Selected()));
    PrintMessageAt(1, kPressExitLine, kPressExit);
    WaitExitOrQuit();
    PopupClose(kPopupSize);
}

} // namespace

int LanguageScreen()
{
    LanguagePage pages[2] = {{RESOURCE_MESSAGES, 0, 0, false}, {RESOURCE_ICONS, 0, 0, false}};
    const MenuRecord* const records[2] = {&kMessagePageMenu, &kMenuPageMenu};
    int shown = 0;
    const ScreenFrame frame = OpenScreenFrame(records[shown], kScreenMask);
    std::int32_t code = 0;
    for (;;) {
        LanguagePage& page = pages[shown];
        page.Start();
        DrawPage(page);
        code = ReadControlCode();
        if (IsExitOrQuit(code))
            break;
        if (code == KEY_CTRL_UP) {
            page.Up();
        } else if (code == KEY_CTRL_DOWN) {
            page.Down();
        } else if (code == KEY_CTRL_EXE || code == CODE_SELECT) {
            SelectTable(page);
        } else if (code == CODE_MENU_PAGE || code == CODE_MESSAGE_PAGE) {
            shown = code == CODE_MENU_PAGE ? 1 : 0;
            RegisterMenu(0, records[shown]);
        }
    }
    CloseScreenFrame(frame);
    return LeaveResult(code);
}
