// The catalog popup: row names, drawing, letter search and the key loop.
#include "calcsys/shell/CatalogPopup.h"

#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/OverlaySupport.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"

#include <cstring>

namespace {

// Shows a scrolling list of catalog rows and returns the token code of the one chosen.
// CatalogPopup opens the overlay, runs the key loop and closes the overlay again; the loop redraws
// on every pass, sends character keys to the letter search and moves the view with the cursor
// keys. The view is local to the loop, so each opening starts at the top.
constexpr int kCatalogTitle = 604;
constexpr int kCatalogMenuId = 98;
constexpr int kVisibleRows = 6;

// Rows whose token name is shown with the application the variable belongs to.
constexpr std::uint32_t kNamedWithText[] = {0x7FA3, 0x7FF4, 0x7FF0, 0x7FF1};

bool ShownWithText(std::uint32_t code)
{
    for (std::uint32_t c : kNamedWithText)
        if (c == code)
            return true;
    return false;
}

void DrawRow(int line, const CatalogRow& row, bool selected)
{
    // The leading blank keeps column 1 clear. The name is written behind it, hence the one byte
    // beyond kCatalogNameBytes.
    char text[kCatalogNameBytes + 1] = " ";
    CatalogRowName(row, text + 1);
    LocateText(1, line);
    PrintTextWidth(text, kTextColumns, selected);
}

std::uint32_t RunCatalog(const CatalogRow* table)
{
    // The end row is not counted, so the last selectable index is the count less one.
    WrappingListView view{0, CatalogRowCount(table) - 1, kVisibleRows, 0, 0};
    for (;;) {
        DrawMenuBar();
        CatalogDraw(view.top, view.selected, table);
        std::int32_t code = 0;
        // A result of 1 means a character key. It is used up here even when the search finds
        // nothing, so the switch below sees control codes only.
        if (GetKey(&code) == 1) {
            const int row = CatalogFindLetter(static_cast<std::uint32_t>(code), table);
            if (row >= 0)
                view.top = view.selected = row;
            continue;
        }
        switch (code) {
        case KEY_CTRL_EXIT:
        case KEY_CTRL_AC:
        case KEY_CTRL_QUIT: return 0;
        case KEY_CTRL_EXE: return table[view.selected].code;
        case KEY_CTRL_UP: view.Up(); break;
        case KEY_CTRL_DOWN: view.Down(); break;
        default: break;
        }
    }
}

} // namespace

char* CatalogRowName(const CatalogRow& row, char* out)
{
    // One branch serves both cases: when the row has no text, the strcat adds nothing to the
    // token's name.
    if (row.text[0] == '\0' || ShownWithText(row.code)) {
        TokenToText(row.code, out);
        std::strcat(out, row.text);
    } else {
        std::strcpy(out, row.text);
    }
    return out;
}

void CatalogDraw(int top, int selected, const CatalogRow* table)
{
    char title[kMessageBufferBytes] = "";
    GetMessage(kCatalogTitle, title);
    LocateText(1, 1);
    PrintTextWidth(title, kTextColumns);
    for (int i = 0; i < kVisibleRows; ++i)
        DrawRow(i + 2, table[top + i], top + i == selected);
}

int CatalogFindLetter(std::uint32_t key, const CatalogRow* table)
{
    // Index letters are capitals, so a small letter is folded first: 'a' (97) becomes 'A' (65).
    if (key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
    const bool letter = key >= 'A' && key <= 'Z';
    if (!letter && key != kCatalogSymbols)
        return -1;
    for (int i = 0; table[i].code != kCatalogEnd; ++i) {
        // The later-letter rule is for letters only. Under it the blank (32) would stop at the
        // first row with a letter, since 'A' is 65, instead of at a symbol row. For a letter
        // without rows of its own, the search lands on the next letter that has some.
        if (table[i].letter == key || (letter && table[i].letter > key))
            return i;
    }
    return -1;
}

std::uint32_t CatalogPopup()
{
    const PickerOverlay picker = OpenPickerOverlay(kCatalogMenuId, nullptr);
    // Alpha lock, so that the letter keys search.
    SetInputMode(INPUT_MODE_ALPHA_LOCK);
    // The code is held until the overlay is closed, so choosing and leaving both pass through the
    // same restore.
    const std::uint32_t result = RunCatalog(CatalogTable());
    ClosePickerOverlay(picker);
    return result;
}
