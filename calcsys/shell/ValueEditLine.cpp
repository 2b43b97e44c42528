// The edit line of one value: drawing, typing and the common edit keys.
#include "calcsys/shell/ValueEditLine.h"

#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/LineEditor.h"

#include <cstring>

namespace {

// Edits one value as a token string on a single text line. EditKey hands cursor, delete and paste
// keys to the line editor, types the graph variable through Type, and lets the function memory
// popup work on the same text and cursor. Redraw keeps the scroll that drawing returns, while
// ShowCursor first works out a new scroll from the cursor.
int FuncMemoryCommand(int key)
{
    if (key == KEY_CTRL_FMEM_LIST)
        return FMEM_COMMAND_LIST;
    // Any key but list and store falls through to recall, so callers must pass only the three
    // function memory keys.
    return key == KEY_CTRL_FMEM_STORE ? FMEM_COMMAND_STORE : FMEM_COMMAND_RECALL;
}

} // namespace

void ValueEditLine::Redraw()
{
    scroll = EditRedrawLine(text, scroll, cursor, 1, line);
}

void ValueEditLine::ShowCursor()
{
    scroll = EditScrollStart(1, kLastColumn, text, cursor);
    Redraw();
}

void ValueEditLine::Type(unsigned code)
{
    cursor = EditInsertCode(text, kMaxLength, cursor, code);
    Redraw();
}

void ValueEditLine::Load(const complex_bcd& value)
{
    std::uint8_t edit[kValueEditTextSize + 1] = {};
    ValueToEditText(&value, edit);
    // The whole zero-filled buffer: the text ends at its terminator whatever
    // the line held before.
    static_assert(sizeof edit <= sizeof text);
    std::memcpy(text, edit, sizeof edit);
    cursor = TokByteLength(text);
    ShowCursor();
}

bool ValueEditLine::EditKey(std::int32_t code, bool withInsert)
{
    switch (code) {
    case KEY_CTRL_INS:
        if (!withInsert)
            return false;
        [[fallthrough]];
    case KEY_CTRL_LEFT:
    case KEY_CTRL_RIGHT:
    case KEY_CTRL_DEL:
    case KEY_CTRL_AC:
    case KEY_CTRL_PASTE: EditLineKey(text, kMaxLength, &scroll, &cursor, &code, 1, line); return true;
    case KEY_CTRL_XTT: Type(SetupGraphVariable()); return true;
    case KEY_CTRL_FMEM_LIST:
    case KEY_CTRL_FMEM_STORE:
    case KEY_CTRL_FMEM_RECALL:
        FuncMemoryPopup(FuncMemoryCommand(code), text, &cursor, kMaxLength);
        // The popup gets the cursor by address and may move it, so the scroll is worked out again
        // before drawing.
        ShowCursor();
        return true;
    default: return false;
    }
}
