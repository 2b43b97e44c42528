/*
 * Prints texts and list rows cut off at column 21, moves the cursor of a list and builds storage
 * names. PrintRow goes through PrintCells, so both keep the same right edge. A ListCursor carries
 * the top and the selected row from one key to the next.
 */
#include "calcsys/shell/testmode/TestModeScreen.h"

#include <cstring>

#include "calcsys/memory/FileInterface.h"
#include "calcsys/shell/TextGrid.h"

namespace test_mode {

namespace {
constexpr int kPageRows = 6;
constexpr int kLastColumn = 21;
} // namespace

void PrintCells(int column, int line, const char* text, int width, bool reversed)
{
    const int lastColumn = column + width - 1 > kLastColumn ? kLastColumn : column + width - 1;
    LocateText(column, line);
    if (reversed)
        PrintTextWidthReverse(text, lastColumn);
    else
        PrintTextWidth(text, lastColumn);
}

void PrintRow(int line, const char* row, bool reversed)
{
    // The extra byte stays zero and ends the text; row must have 21 readable bytes.
    char text[kLastColumn + 1] = {};
    std::memcpy(text, row, kLastColumn);
    PrintCells(1, line, text, kLastColumn, reversed);
}

void WaitExitOrQuit()
{
    std::int32_t code = 0;
    while (GetKey(&code) == 1 || !IsExitOrQuit(code)) {
    }
}

void ListCursorUp(ListCursor* cursor, int last)
{
    if (cursor->selected == cursor->top) {
        if (cursor->top == 0) {
            cursor->selected = last;
            cursor->top = last >= 7 ? last - 5 : last;
        } else {
            --cursor->top;
            --cursor->selected;
        }
    } else {
        --cursor->selected;
    }
}

void ListCursorDown(ListCursor* cursor, int last)
{
    if (cursor->selected >= last) {
        cursor->top = 0;
        cursor->selected = 0;
        return;
    }
    // On the sixth visible row the page scrolls along with the selection.
    if (cursor->selected == cursor->top + kPageRows - 1)
        ++cursor->top;
    ++cursor->selected;
}

void RowName(const char* row, char name[9])
{
    // Each blank becomes a zero, so the name ends at the first one.
    for (int i = 0; i < 8; ++i)
        name[i] = row[i] == ' ' ? '\0' : row[i];
    name[8] = '\0';
}

void StoragePath(std::uint16_t* path, const char* name, const char* extension)
{
    static const char kDevice[] = "\\\\fls0\\";
    char text[64] = {};
    std::strcat(text, kDevice);
    // At most 12 characters of the name are taken, before the extension.
    std::strncat(text, name, 12);
    std::strcat(text, extension);
    FsBytesToName(path, text, static_cast<int>(std::strlen(text)) + 1);
}

} // namespace test_mode
