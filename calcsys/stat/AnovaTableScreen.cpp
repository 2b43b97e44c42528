// The ANOVA result table.
#include "calcsys/stat/AnovaTableScreen.h"

#include "calcsys/shell/TextLine.h"
#include "calcsys/shell/Shapes.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/ViewWindowScreen.h"
#include "calcsys/shell/ListCellText.h"
#include "calcsys/stat/StatSharedRoutines.h"
#include "calcsys/stat/TestResultScreen.h"

#include <cctype>
#include <cstring>

namespace anova_table_screen {

namespace {

// Shows an analysis of variance as a table with a movable cursor and prints the selected cell's
// value at the bottom. OneWay and TwoWay turn the two record types into one Table of pointers, so
// drawing and key handling need no second version. Five columns exist but four fit, so the cursor
// carries the first visible column, and MoveAnovaCursor scrolls by changing it. Run redraws
// everything before each key and returns a code for the key that ended it.
constexpr int kColumns = 5;
constexpr int kShownColumns = 4;
constexpr int kColumnF = 4;
constexpr int kColumnMs = 3;
constexpr int kModeFirstRow = 16;
constexpr int kModeOtherRows = 32;
constexpr int kModeCursor = 34;
constexpr int kMenuMask = 7;
// One empty item, registered so that the menu bar does not keep the keys of the screen before.
constexpr MenuRecord kNoKeys = {{{0, MENU_ACTION_EMPTY, 0}}};

// The cells of the table rows, top to bottom; F and p of ERR are null.
struct Table {
    // Rows filled so far, and also the index of the next free one. The cells point into the
    // caller's record, which must outlive the table.
    int rows = 0;
    const oneside_bcd* cell[4][kColumns] = {};
    bool wide = false; // two factors: list-cell texts

    void AddFactor(const AnovaRow& r)
    {
        const oneside_bcd* c[kColumns] = {&r.df, &r.ss, &r.ms, &r.f, &r.p};
        std::memcpy(cell[rows++], c, sizeof c);
    }
    void AddError(const AnovaErrorRow& r)
    {
        const oneside_bcd* c[kColumns] = {&r.df, &r.ss, &r.ms, nullptr, nullptr};
        // The null pointers mark cells without a value, which CellText draws as blanks.
        std::memcpy(cell[rows++], c, sizeof c);
    }
};

Table OneWay(const OneWayAnovaRecord* r)
{
    Table t;
    t.AddFactor(r->factor);
    t.AddError(r->error);
    return t;
}

Table TwoWay(const TwoWayAnovaRecord* r)
{
    Table t;
    t.wide = true;
    t.AddFactor(r->a);
    t.AddFactor(r->b);
    // With one value per cell the record's ab row is left out, giving A, B and ERR. Otherwise all
    // four rows of the array are used.
    if (r->onePerCell == 0) t.AddFactor(r->ab);
    t.AddError(r->error);
    return t;
}

// Ignores leading blanks and letter case, and the word must end there: " Error" matches, "errors"
// does not. A text that is too short fails at its terminator, so nothing behind it is read.
bool ReadsError(const char* text)
{
    while (*text == ' ') ++text;
    const char* word = "error";
    for (; *word != 0; ++word, ++text)
        if (std::tolower(static_cast<unsigned char>(*text)) != *word) return false;
    return *text == 0 || *text == ' ';
}

void CellText(const Table& t, const oneside_bcd* value, char* out)
{
    // Six blanks rather than an empty text, so the cell is painted over in its full width.
    if (value == nullptr) {
        std::strcpy(out, "      ");
        return;
    }
    complex_bcd v{};
    v.re = *value;
    // The formatters take a complex value, so the real cell gets an imaginary part of zero.
    RealZero(&v.im);
    if (t.wide)
        FormatListCell(&v, out);
    else
        FormatValue6(&v, out);
    // Brings either formatter's error text to the same six-character form.
    if (ReadsError(out)) std::strcpy(out, " ERROR");
}

void DrawBody(const Table& t, int first, int cursorColumn, int cursorRow)
{
    for (int r = 1; r <= t.rows; ++r) {
        // A first column of 1 shows columns 1 to 4, and 2 shows columns 2 to 5.
        for (int c = first; c < first + kShownColumns && c <= kColumns; ++c) {
            char text[kNumberTextBufferSize + kListCellTextBytes] = {};
            CellText(t, t.cell[r - 1][c - 1], text);
            // The cursor is tested first, so it stays visible on row 1, which has a mode of its
            // own.
            const int mode = r == cursorRow && c == cursorColumn ? kModeCursor
                             : r == 1                            ? kModeFirstRow
                                                                 : kModeOtherRows;
            // Cells are seven positions apart, starting at 5, 12, 19 and 26. Table row 1 goes to
            // screen row 3, below the title and the headings.
            PrintMiniAt(5 + 7 * (c - first), r + 2, text, mode);
        }
    }
}

void DrawFrame(const Table& t, const AnovaCursor& cursor)
{
    DrawLine(0, 16, 124, 16);
    // The lines stand at x = 12, 40, 68, 96 and 124. Their lower end follows the number of rows:
    // 31 for two rows and 47 for four.
    for (int i = 0; i <= 4; ++i) DrawLine(12 + 28 * i, 8, 12 + 28 * i, 8 * t.rows + 15);
    LocateText(1, 1);
    PrintTextWidth("ANOVA", 21);
    PrintMiniAt(1, 3, "A  ", kModeFirstRow);
    // The factor rows, then the error row as the last.
    const char* labels[4] = {"A  ", "B  ", "AB ", "ERR"};
    // Stops before the last row, which always gets the ERR label below. A table of two rows skips
    // this loop.
    for (int r = 2; r < t.rows; ++r) PrintMiniAt(1, r + 2, labels[r - 1], kModeOtherRows);
    PrintMiniAt(1, t.rows + 2, "ERR", kModeOtherRows);
    if (cursor.firstColumn == 1) {
        const char* heads[4] = {"  df  ", "  ss  ", " ms  ", "  F \xE6\x91"};
        for (int i = 0; i < 4; ++i) PrintMiniAt(5 + 7 * i, 2, heads[i], kModeOtherRows);
    } else {
        const char* heads[4] = {"\xE6\x90ss  ", " ms  ", "  F   ", "  P   "};
        for (int i = 0; i < 4; ++i) PrintMiniAt(5 + 7 * i, 2, heads[i], kModeOtherRows);
    }
}

void ClearLines()
{
    for (int line = 1; line <= 7; ++line) ClearTextLine(line);
}

int Run(const Table& t)
{
    // Mask and menu slot are read before they are replaced, so that the lines after the loop can
    // put them back.
    const std::uint16_t savedMask = GetKeyMenuMask();
    SetKeyMenuMask(kMenuMask);
    const MenuRecord* savedSlot[1] = {nullptr};
    SaveMenuSlots(0, 0, savedSlot);
    RegisterMenu(0, &kNoKeys);
    MenuContextScope menuContext(0);
    // Row, column and first visible column, all counted from 1.
    AnovaCursor cursor{1, 1, 1};
    int result = 0;
    while (result == 0) {
        ClearLines();
        DrawFrame(t, cursor);
        DrawBody(t, cursor.firstColumn, cursor.column, cursor.row);
        complex_bcd v{};
        // MoveAnovaCursor keeps the cursor off the two empty ERR cells. If it stood on one all the
        // same, the value would stay zero and no null pointer would be followed.
        if (const oneside_bcd* c = t.cell[cursor.row - 1][cursor.column - 1]; c != nullptr) v.re = *c;
        RealZero(&v.im);
        char full[kNumberTextBufferSize] = {};
        FormatValueDefault(&v, full);
        LocateText(1, 7);
        PrintRightAligned(full);
        DrawMenuBar();
        std::int32_t key = 0;
        // Character keys do nothing but cause a redraw.
        if (GetKey(&key) == 1) continue;
        switch (key) {
        case KEY_CTRL_EXIT:
        case KEY_CTRL_AC: result = 3; break;
        case KEY_CTRL_EXE: result = 4; break;
        case KEY_CTRL_QUIT: result = 2; break;
        case KEY_CTRL_VWINDOW:
        case KEY_CTRL_SETUP:
            // The screen ends only if the settings routine asks for it; otherwise the loop redraws
            // the table.
            if (StatResultSettingsKeyLeaves(key)) result = 3;
            break;
        default: MoveAnovaCursor(&cursor, t.rows, key); break;
        }
    }
    // Closed by hand, so the menu context ends before the slot it uses gets its old menu back.
    menuContext.Close();
    RestoreMenuSlots(0, 0, savedSlot);
    SetKeyMenuMask(savedMask);
    return result;
}

} // namespace

} // namespace anova_table_screen

void MoveAnovaCursor(AnovaCursor* c, int rows, int key)
{
    using namespace anova_table_screen;
    // The F and p columns have no ERR cell, so up and down wrap one row earlier there.
    const bool factorColumn = c->column >= kColumnF;
    const int lastRow = factorColumn ? rows - 1 : rows;
    switch (key) {
    case KEY_CTRL_UP: c->row = c->row > 1 ? c->row - 1 : lastRow; break;
    case KEY_CTRL_DOWN: c->row = c->row < lastRow ? c->row + 1 : 1; break;
    case KEY_CTRL_LEFT:
        // Left first moves inside the window, then scrolls back to column 1, then goes to p of the
        // row above. From the first cell it wraps to the mean square of ERR, the last filled cell.
        if (c->column > c->firstColumn) {
            --c->column;
        } else if (c->firstColumn == 2) {
            c->firstColumn = 1;
            --c->column;
        } else if (c->row == 1) {
            *c = {rows, kColumnMs, 1};
        } else {
            *c = {c->row - 1, kColumns, 2};
        }
        break;
    case KEY_CTRL_RIGHT:
        // Tested first, because a plain step right from here would land on an empty ERR cell.
        if (c->row == rows && c->column == kColumnMs) {
            *c = {1, 1, 1};
        } else if (c->column < c->firstColumn + kShownColumns - 1) {
            ++c->column;
        } else if (c->firstColumn == 1) {
            // Window and cursor move together: from column 4 the view becomes 2 to 5 with the
            // cursor on 5.
            c->firstColumn = 2;
            ++c->column;
        } else {
            *c = {c->row + 1, 1, 1};
        }
        break;
    default: break;
    }
}

void AnovaOneWayTable(const OneWayAnovaRecord* results, int firstColumn, int cursorColumn, int cursorRow)
{
    // Draws the cells alone; frame, headings and key handling belong to Run.
    anova_table_screen::DrawBody(anova_table_screen::OneWay(results), firstColumn, cursorColumn, cursorRow);
}

void AnovaTwoWayTable(const TwoWayAnovaRecord* results, int firstColumn, int cursorColumn, int cursorRow)
{
    anova_table_screen::DrawBody(anova_table_screen::TwoWay(results), firstColumn, cursorColumn, cursorRow);
}

int AnovaTableScreen(int howMany, const OneWayAnovaRecord* one, const TwoWayAnovaRecord* two)
{
    using namespace anova_table_screen;
    // Only the record that matches howMany is read, and any number other than 2 selects the
    // one-factor record. The result is 2 for QUIT, 4 for EXE, and 3 for EXIT, AC or a settings key
    // that leaves.
    return Run(howMany == 2 ? TwoWay(two) : OneWay(one));
}
