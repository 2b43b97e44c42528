// The two-item dialog of STO, RCL and FILL, and its one-field input line.
#include "calcsys/apps/spreadsheet/SheetScreen.h"

#include "calcsys/shell/TextLines.h"
#include "calcsys/apps/spreadsheet/FormulaReferences.h"
#include "calcsys/apps/spreadsheet/SheetEvalState.h"
#include "calcsys/eval/apps/ScreenScope.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"
#include "calcsys/stat/apps/CellRangeText.h"
#include "calcsys/stat/apps/StatSettingScreens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace transfer_dialog {
namespace {

using namespace menu_item;

// Key code of the menu's EXE item. The dialog's key switch handles it together with the EXE key.
constexpr int kCodeExeItem = 1;
constexpr int kFieldColumn = 12;
// Longest text in tokens; the buffers holding it are one byte longer for the terminating zero.
constexpr int kMaxText = kFormulaTextLimit;
constexpr unsigned kLetterR = 0xCD;
constexpr unsigned kLetterTheta = 0xCE;

const MenuRecord kExeMenu = {{None, None, None, None, None, Ctl(388, kCodeExeItem)}};
// The formula menus of the FILL text: those of the cell editor without GRAB.
constexpr MenuRecord WithoutGrab(MenuRecord record)
{
    // Blanking the slot instead of removing it keeps the other items on their usual function keys.
    record.items[0] = None;
    return record;
}
const MenuRecord kFormulaMenus[3] = {WithoutGrab(kCellFormulaMenus[0]), kCellFormulaMenus[1],
                                     kCellFormulaMenus[2]};

// What an item holds: a cell, a range, a number, a letter or a text.
enum class Item { Cell, Range, Number, Letter, LetterOrGreek, Text };

struct Layout {
    int title;
    const char* label1;
    Item item1;
    const char* label2;
    Item item2;
    int maximum; // of the number item
};

// STO lists the cells first and the target second; RCL lists the source first and the start cell
// second. FILL is decided before recall is looked at, and the default branches serve the matrix.
Layout LayoutOf(int kind, int recall)
{
    if (kind == 5)
        return {632, " Formula  :", Item::Text, "Cell Range:", Item::Range, 0};
    if (!recall) {
        switch (kind) {
        case 1: return {634, "Cell      :", Item::Cell, "Var Name  :", Item::LetterOrGreek, 0};
        case 2: return {635, "Cell Range:", Item::Range, "List[1~26]:", Item::Number, 26};
        case 3: return {636, "Cell Range:", Item::Range, "File[1~6] :", Item::Number, 6};
        default: return {637, "Cell Range:", Item::Range, "Mat Name  :", Item::Letter, 0};
        }
    }
    switch (kind) {
    case 2: return {638, "List[1~26]:", Item::Number, "1st Cell  :", Item::Cell, 26};
    case 3: return {639, "File[1~6] :", Item::Number, "1st Cell  :", Item::Cell, 6};
    default: return {640, "Mat Name  :", Item::Letter, "1st Cell  :", Item::Cell, 0};
    }
}

// The letter's text: A-Z, r, or the theta glyph.
std::string LetterText(int letter)
{
    // Letters are numbered from 1, so 3 gives 'C'; 27 and 28 follow Z.
    if (letter == 27)
        return "r";
    // This is the two-byte glyph for printing, not the one-byte code kLetterTheta that the input
    // field holds.
    if (letter == 28)
        return "\xE6\x47";
    return std::string(1, static_cast<char>('A' + letter - 1));
}

// Values behind both items. A single cell uses range.first, and number serves as list, file or
// letter number according to the layout.
struct State {
    CellRange range;
    int number;
    TokByte text[kMaxText + 1];
};

std::string ItemText(Item item, const State& s)
{
    char buffer[64] = {};
    switch (item) {
    case Item::Cell: CellRefToText(&s.range.first, buffer); return buffer;
    case Item::Range: CellRangeToText(&s.range.first, &s.range.last, buffer); return buffer;
    case Item::Number: return std::to_string(s.number);
    case Item::Letter:
    case Item::LetterOrGreek: return LetterText(s.number);
    // The text is cut to the columns from kFieldColumn to the end of the edit line, both included.
    case Item::Text: TokensToField(s.text, buffer, kEditLineLastColumn - kFieldColumn + 1); return buffer;
    }
    return {};
}

void DrawDialog(const Layout& layout, const State& s, int current)
{
    char title[32] = {};
    ClearTextLines(1, 7);
    LocateText(1, 1);
    PrintText(GetMessage(layout.title, title));
    const char* labels[2] = {layout.label1, layout.label2};
    const Item items[2] = {layout.item1, layout.item2};
    for (int i = 0; i < 2; ++i) {
        LocateText(1, i + 2);
        PrintText(labels[i], i == current);
        LocateText(kFieldColumn, i + 2);
        PrintText(ItemText(items[i], s).c_str());
    }
}

bool IsLetterCode(unsigned code, bool greek)
{
    return (code >= 'A' && code <= 'Z') || (greek && (code == kLetterR || code == kLetterTheta));
}

// Inverse of the numbering in LetterText: 'C' gives 3. It expects a code that IsLetterCode has
// accepted.
int LetterNumber(unsigned code)
{
    if (code == kLetterR)
        return 27;
    if (code == kLetterTheta)
        return 28;
    return static_cast<int>(code - 'A' + 1);
}

} // namespace
} // namespace transfer_dialog

// The first key either opens the field or is turned away. Editing then works on a private copy,
// and *number or *text is written only by an accepted EXE, so EXIT and QUIT leave the caller's
// value as it was.
int LineInput(int kind, bool typed, int firstKey, int column, int line, int maximum, int* number, TokByte* text)
{
    using namespace transfer_dialog;
    const bool isText = kind >= 3;
    const int maxLength = kind == 0 ? 2 : kind <= 2 ? 2 : kMaxText;
    // Held by pointer because only kind 4 brings its own menus; when it exists, it puts the
    // earlier ones back on whichever return is taken.
    std::unique_ptr<SheetMenuScope> menus;
    if (kind == 4)
        menus = std::make_unique<SheetMenuScope>(kFormulaMenus, 3, GetKeyMenuMask());
    TokByte field[kMaxText + 1] = {};
    int position = 0, scroll = 0;
    // Filter for typed characters. Texts take any code here, and their content is not checked in
    // this function.
    auto fits = [&](unsigned code) {
        if (kind == 0)
            return code >= '0' && code <= '9';
        if (kind == 1 || kind == 2)
            return IsLetterCode(code, kind == 2);
        return true;
    };
    if (typed) {
        const unsigned code = static_cast<unsigned>(firstKey);
        // Refused before anything is drawn, so the dialog can simply ignore a letter typed on a
        // number item.
        if (!fits(code))
            return kScreenNothing;
        position = EditInsertCodeInMode(field, maxLength, 0, code, INSERT_MODE_INSERT);
    } else if (firstKey == KEY_CTRL_RIGHT) {
        // The position stays 0 in all these branches, so a loaded value opens with the cursor at
        // its start.
        if (isText) {
            std::memcpy(field, text, TokByteLength(text) + 1);
        } else if (kind == 0) {
            // The number item holds 1..maximum, two digits at most.
            std::snprintf(reinterpret_cast<char*>(field), 3, "%d", std::clamp(*number, 0, 99));
        } else if (*number >= 1 && *number <= 28) {
            field[0] = static_cast<TokByte>(*number == 27 ? kLetterR : *number == 28 ? kLetterTheta : 'A' + *number - 1);
        }
    } else if (firstKey == KEY_CTRL_EXIT) {
        return kScreenExit;
    } else if (firstKey == KEY_CTRL_QUIT) {
        return kScreenQuit;
    } else {
        return kScreenNothing;
    }
    for (;;) {
        // Each pass redraws the line from the field, so the branches below only change the field
        // and continue.
        ClearTextLines(line, line);
        scroll = EditScrollStart(column, kEditLineLastColumn, field, position);
        scroll = EditRedrawLine(field, scroll, position, column, line);
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) == 1) {
            const unsigned code = static_cast<unsigned>(key);
            if (!fits(code))
                continue;
            if (kind == 1 || kind == 2) {
                // One letter: a new one replaces it.
                field[0] = static_cast<TokByte>(code);
                field[1] = 0;
                position = 1;
                continue;
            }
            position = EditInsertCode(field, maxLength, position, code);
            continue;
        }
        switch (key) {
        case KEY_CTRL_EXIT: return kScreenExit;
        case KEY_CTRL_QUIT: return kScreenQuit;
        // Inserts the current graph variable in texts; in number and letter fields the key does
        // nothing.
        case KEY_CTRL_XTT:
            if (isText)
                position = EditInsertCode(field, maxLength, position, SetupGraphVariable());
            continue;
        case KEY_CTRL_EXE: {
            // EXE on an empty line is ignored, so an item cannot be emptied this way.
            if (field[0] == 0)
                continue;
            if (isText) {
                // The caller's buffer must have room for kMaxText tokens and the terminating zero.
                std::memcpy(text, field, TokByteLength(field) + 1);
                return 0;
            }
            if (kind != 0) {
                *number = LetterNumber(field[0]);
                return 0;
            }
            // "26" is built up as 2, then 2 * 10 + 6 = 26. The two-character limit keeps the value
            // far from overflow.
            int value = 0;
            bool digits = true;
            for (const TokByte* p = field; *p; ++p) {
                digits = digits && *p >= '0' && *p <= '9';
                value = value * 10 + (*p - '0');
            }
            if (!digits) {
                ShowErrorBox(kErrSyntax);
                continue;
            }
            // With a maximum of 6, both 0 and 7 end here. The error is shown and the field stays
            // open with its digits for correction.
            if (value < 1 || value > maximum) {
                ShowErrorBox(kErrArgument);
                continue;
            }
            *number = value;
            return 0;
        }
        case KEY_CTRL_AC:
        case KEY_CTRL_LEFT:
        case KEY_CTRL_RIGHT:
        case KEY_CTRL_DEL: {
            // The line editor works on a copy of the key; the field, scroll and position are what
            // it hands back to this loop.
            int k = key;
            EditLineKey(field, maxLength, &scroll, &position, &k, column, line);
            continue;
        }
        default: continue;
        }
    }
}

// Both items live in one State that is redrawn on every pass. An item is edited in place by
// InputCellRange or LineInput, and EXE in the dialog itself passes the State to FillRange,
// RecallIntoSheet or StoreRange. The dialog returns 0 only after that call succeeds.
int TransferDialog(SheetCursor* cursor, int kind, int recall)
{
    using namespace transfer_dialog;
    SheetMenuScope menus(&kExeMenu, 1, kind == 5 ? 100 : 0xF7);
    const Layout layout = LayoutOf(kind, recall);
    State s{};
    if (cursor->selectionActive) {
        // The moving corner may lie above or left of the anchor, so the corners are put in order
        // before they are shown or used.
        s.range = {{cursor->anchorColumn, cursor->anchorRow}, {cursor->endColumn, cursor->endRow}};
        OrderCellRange(&s.range);
    } else {
        s.range.first = s.range.last = {cursor->cursorColumn, cursor->cursorRow};
    }
    // Shown as 1 for a list or file and as A for a letter item.
    s.number = 1;
    int current = 0;
    for (;;) {
        DrawDialog(layout, s, current);
        DrawMenuBar();
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        if (!character) {
            switch (key) {
            case KEY_CTRL_UP:
            // With two items, up and down both just switch to the other one.
            case KEY_CTRL_DOWN: current = 1 - current; continue;
            case KEY_CTRL_EXIT: return kScreenExit;
            case KEY_CTRL_QUIT: return kScreenQuit;
            case KEY_CTRL_EXE:
            case kCodeExeItem: {
                BreakEnable();
                int rc = 0;
                if (kind == 5)
                    rc = FillRange(s.range, s.text);
                else if (recall)
                    rc = RecallIntoSheet(s.range.first, kind, s.number);
                else
                    rc = StoreRange(s.range, kind, s.number);
                if (rc != 0) {
                    // A failed command leaves the dialog open with its entries, so the user can
                    // change one and press EXE again.
                    ShowErrorBox(rc);
                    continue;
                }
                return 0;
            }
            // These two keys leave the switch to edit the current item, as a typed character does;
            // keys not listed are dropped.
            case KEY_CTRL_RIGHT:
            case KEY_CTRL_XTT: break;
            default: continue;
            }
        }
        // The variable key opens a field as if X had been typed, while RIGHT opens it on the
        // current value.
        const bool typed = character || key == KEY_CTRL_XTT;
        const int first = key == KEY_CTRL_XTT ? 'X' : key;
        const Item item = current == 0 ? layout.item1 : layout.item2;
        const char* label = current == 0 ? layout.label1 : layout.label2;
        const int line = current + 2;
        int result = 0;
        if (item == Item::Cell || item == Item::Range) {
            // Copies are edited, so leaving the input by anything but EXE keeps the old range.
            CellRef a = s.range.first, b = s.range.last;
            const int r = InputCellRange(item == Item::Cell ? kCellTextCell : kCellTextRange, typed, typed ? first : 0,
                                         &a, &b, kFieldColumn, line, label);
            if (r == KEY_CTRL_QUIT)
                return kScreenQuit;
            if (r != KEY_CTRL_EXE)
                continue;
            s.range.first = a;
            // A single cell sets both corners, so no old last corner remains behind it.
            s.range.last = item == Item::Cell ? a : b;
        } else {
            const int lineKind = item == Item::Number ? 0 : item == Item::Letter ? 1
                                 : item == Item::LetterOrGreek ? 2 : 4;
            result = LineInput(lineKind, typed, first, kFieldColumn, line, layout.maximum, &s.number, s.text);
            if (result == kScreenQuit)
                return kScreenQuit;
            // EXIT inside the field abandons that entry only and returns to the dialog, as does a
            // first key that does not fit.
            if (result != 0)
                continue;
        }
        // After an accepted entry the highlight moves to the second item, or stays there if that
        // was the one edited.
        current = 1;
    }
}
