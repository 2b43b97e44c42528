// The program editor's edits: typing a token into the program item at the
// cursor, deleting one, and the graph variable key.
#include "calcsys/eval/apps/BaseNInput.h"
#include "calcsys/eval/apps/ProgramEditParts.h"

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"

#include <cstring>

namespace program_edit_text {
namespace {

constexpr std::uint32_t kLargestGrowingItem = 65508;
constexpr TokByte kBaseNDigitA = 0x1A;

// Main-memory results 0 to 2 are successes (a write may end at or grow the item).
bool Failed(McsErrorCode result)
{
    return result >= 3;
}

// Whether the item may take one more byte: main memory has a free byte and
// the item has not reached its largest size.
bool RoomToGrow(const char* name)
{
    std::uint32_t total = 0;
    std::uint32_t used = 0;
    std::uint32_t freeBytes = 0;
    std::uint32_t size = 0;
    if (McsMemoryInfo(&total, &used, &freeBytes) != MCS_OK || freeBytes < 1)
        return false;
    return McsSelectByKind(kProgramItemKind, name, &size) == MCS_OK && size < kLargestGrowingItem;
}

// Overwrites the token at the cursor with one of another length: the old
// token is cut and the new one inserted. When the insert fails the cut bytes
// go back, so the text is exactly as before.
McsErrorCode ReplaceToken(const ProgramEditor* editor, const char* name, const TokByte* bytes, int length)
{
    const std::uint32_t offset = ItemOffset(editor->cursor);
    const int oldLength = EditorTokenBytes(editor, editor->cursor);
    if (length > oldLength && !RoomToGrow(name))
        return MCS_ERR_MEMORY_FULL;
    TokByte old[2];
    std::memcpy(old, editor->text + editor->cursor - 1, oldLength);
    const McsErrorCode cut = McsCutByKind(kProgramItemKind, name, oldLength, offset);
    if (Failed(cut))
        return cut;
    const McsErrorCode inserted = McsInsertByKind(kProgramItemKind, name, length, bytes, offset);
    if (Failed(inserted))
        McsInsertByKind(kProgramItemKind, name, oldLength, old, offset);
    return inserted;
}

McsErrorCode WriteToken(const ProgramEditor* editor, const char* name, const TokByte* bytes, int length)
{
    const std::uint32_t offset = ItemOffset(editor->cursor);
    if (editor->cursor >= editor->end || GetInsertMode() == INSERT_MODE_INSERT)
        return McsInsertByKind(kProgramItemKind, name, length, bytes, offset);
    if (EditorTokenBytes(editor, editor->cursor) == length)
        return McsWriteByKind(kProgramItemKind, name, length, bytes, offset);
    return ReplaceToken(editor, name, bytes, length);
}

// EXE in overwrite mode keeps the line structure: the cursor first goes to
// the newline or display mark that ends its line, and a display mark stays one.
// A walk that scrolled leaves the new bottom row blank: the rows are laid
// out again, so they stay right when the insert then fails.
unsigned OverwriteLineEnd(ProgramEditor* editor, unsigned code)
{
    editor->scrolled = 0;
    while (editor->cursor < editor->end && !EndsScreenLine(EditorTokenCode(editor, editor->cursor)))
        MoveCursorRight(KEY_CTRL_RIGHT, editor);
    if (editor->scrolled != 0)
        RedrawFrom(editor, editor->cursor, editor->column, editor->row);
    return EditorTokenCode(editor, editor->cursor) == kEditDisplayMark ? kEditDisplayMark : code;
}

// The window node's size after an insertion: the item size rounded up to 4.
void FollowItemSize(ProgramListWindow* window, bool roundUp)
{
    std::uint32_t size = 0;
    if (McsSelectByKind(kProgramItemKind, EditorItemName(window), &size) != MCS_OK)
        return;
    window->cursor->itemSize = roundUp ? (size + 3) / 4 * 4 : size;
}

} // namespace
} // namespace program_edit_text

int InsertCode(unsigned code, ProgramEditor* editor, ProgramListWindow* window)
{
    if (editor->selecting != 0) {
        CancelSelection(editor);
        return 0;
    }
    if (EditorIsBaseN(window))
        code = BaseNInputCode(static_cast<std::uint16_t>(code));
    if (code == 0)
        return 0;
    if (code == kEditNewline && GetInsertMode() == INSERT_MODE_OVERWRITE && editor->pasting == 0)
        code = program_edit_text::OverwriteLineEnd(editor, code);
    TokByte bytes[2];
    int length = 0;
    if (code > 0xFF)
        bytes[length++] = static_cast<TokByte>(code >> 8);
    bytes[length++] = static_cast<TokByte>(code);
    if (program_edit_text::Failed(program_edit_text::WriteToken(editor, EditorItemName(window), bytes, length))) {
        EditorMemoryFull(editor);
        RefreshEditorText(editor, window);
        return -1;
    }
    editor->memoryFull = 0;
    if (!RefreshEditorText(editor, window))
        return -1;
    editor->scrolled = 0;
    MoveCursorRight(KEY_CTRL_RIGHT, editor);
    RedrawFrom(editor, editor->cursor, editor->column, editor->row);
    program_edit_text::FollowItemSize(window, true);
    return 0;
}

int DeleteAtCursor(ProgramEditor* editor, ProgramListWindow* window)
{
    if (editor->selecting != 0) {
        CancelSelection(editor);
        return 0;
    }
    if (editor->end <= 1)
        return 0;
    if (editor->cursor >= editor->end || GetInsertMode() == INSERT_MODE_INSERT)
        MoveCursorLeft(KEY_CTRL_LEFT, editor);
    const int length = EditorTokenBytes(editor, editor->cursor);
    if (length == 0)
        return 0;
    if (program_edit_text::Failed(McsCutByKind(kProgramItemKind, EditorItemName(window), length, ItemOffset(editor->cursor)))) {
        EditorMemoryFull(editor);
        return 0;
    }
    if (!RefreshEditorText(editor, window))
        return 0;
    EditorPlaceCursor(editor);
    RedrawFrom(editor, editor->cursor, editor->column, editor->row);
    PrintEditorRows(editor);
    program_edit_text::FollowItemSize(window, false);
    return length;
}

void InsertGraphVariable(ProgramEditor* editor, ProgramListWindow* window)
{
    InsertCode(EditorIsBaseN(window) ? program_edit_text::kBaseNDigitA : SetupGraphVariable(), editor, window);
}

void EditorMemoryFull(ProgramEditor* editor)
{
    ShowErrorBox(kErrMemoryFull);
    editor->memoryFull = 1;
}
