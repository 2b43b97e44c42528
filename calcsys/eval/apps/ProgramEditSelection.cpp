// The program editor's selection: a run of whole tokens between an anchor
// and a moving end (the cursor), copied to the clipboard or deleted.
#include "calcsys/eval/apps/ProgramEditCommands.h"
#include "calcsys/eval/apps/ProgramEditParts.h"

#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/TextGrid.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kSelectionCursorKind = 11;

// The clip cursor keys as the editor's cursor keys.
int CursorKeyOf(int key)
{
    // Relies on the clip cursor codes following each other in the order up, left, right, down; any
    // other key counts as down.
    switch (key) {
    case KEY_CTRL_CLIP_UP: return KEY_CTRL_UP;
    case KEY_CTRL_CLIP_UP + 1: return KEY_CTRL_LEFT;
    case KEY_CTRL_CLIP_UP + 2: return KEY_CTRL_RIGHT;
    default: return KEY_CTRL_DOWN;
    }
}

void OpenSelection(ProgramEditor* editor)
{
    // An empty text has its end at 1 and offers no token to select.
    if (editor->end <= 1)
        return;
    // Behind the last token there is nothing to mark, so the selection opens on the last token.
    // The redraw is needed because the step left may have scrolled an empty row in.
    if (editor->cursor >= editor->end) {
        MoveCursorLeft(KEY_CTRL_LEFT, editor);
        EditorPlaceCursor(editor);
        RedrawFrom(editor, editor->cursor, editor->column, editor->row);
    }
    editor->selecting = 1;
    // Both ends start on the same token, so a fresh selection already holds that one token.
    editor->anchorIndex = editor->endIndex = editor->cursor;
    editor->anchorColumn = editor->endColumn = editor->column;
    editor->anchorRow = editor->endRow = editor->row;
    editor->anchorWidth = EditorTokenWidth(EditorTokenCode(editor, editor->cursor));
    DrawSelection(editor);
    SetCursorKind(kSelectionCursorKind);
}

std::uint32_t SelectionStart(const ProgramEditor* editor)
{
    return std::min(editor->anchorIndex, editor->endIndex);
}

// The index behind the last byte of the later end's token.
std::uint32_t SelectionStop(const ProgramEditor* editor)
{
    const std::uint32_t later = std::max(editor->anchorIndex, editor->endIndex);
    // With the anchor at 7, the end at 3 and a two-byte token at 7, the start is 3 and the stop 9:
    // six bytes, whichever way the selection was drawn.
    return later + EditorTokenBytes(editor, later);
}

} // namespace

void SelectionMove(int key, ProgramEditor* editor)
{
    // The first key only opens the selection; the moving end starts to move with the next one.
    if (editor->selecting == 0) {
        OpenSelection(editor);
        return;
    }
    editor->cursor = editor->endIndex;
    StepCursor(CursorKeyOf(key), editor);
    // The moving end must stand on a token, as both ends are included, so a move to the text's end
    // is taken back to the last token.
    if (editor->cursor >= editor->end) {
        MoveCursorLeft(KEY_CTRL_LEFT, editor);
        EditorPlaceCursor(editor);
        RedrawFrom(editor, editor->cursor, editor->column, editor->row);
    }
    editor->endIndex = editor->cursor;
    editor->endColumn = editor->column;
    editor->endRow = editor->row;
    DrawSelection(editor);
    SetCursorKind(kSelectionCursorKind);
}

void CancelSelection(ProgramEditor* editor)
{
    std::memcpy(editor->savedRows, editor->rows, sizeof(editor->rows));
    editor->selecting = 0;
    editor->anchorIndex = editor->anchorColumn = editor->anchorRow = 0;
    editor->endIndex = editor->endColumn = editor->endRow = 0;
    editor->anchorWidth = 0;
    // The rows hold plain characters without the marking, so printing them removes the reversed
    // cells. The cursor stays where the moving end was.
    PrintEditorRows(editor);
}

void StoreSelectionToClip(ProgramEditor* editor)
{
    const std::uint32_t start = SelectionStart(editor);
    const std::uint32_t stop = SelectionStop(editor);
    // A copy: storing the clipboard moves main memory, and the text with it.
    const std::vector<TokByte> bytes(editor->text + start - 1, editor->text + stop - 1);
    if (ClipStore(bytes.data(), static_cast<std::uint32_t>(bytes.size())) != 0)
        ShowErrorBox(kErrMemory);
}

void DeleteSelection(ProgramEditor* editor, ProgramListWindow* window)
{
    // The range is worked out before any byte goes, while both ends still fit the text.
    const std::uint32_t start = SelectionStart(editor);
    std::uint32_t left = SelectionStop(editor) - start;
    const bool backwards = editor->endIndex > editor->anchorIndex;
    editor->selecting = 0;
    const int insertMode = GetInsertMode();
    SetInsertMode(INSERT_MODE_OVERWRITE);
    RefreshEditorText(editor, window);
    // A selection drawn to the right is deleted from its last token back, with a step left after
    // each cut. One drawn to the left, or of a single token, is deleted from its start, where the
    // following token moves up under the cursor.
    editor->cursor = backwards ? editor->endIndex : start;
    EditorPlaceCursor(editor);
    BreakDisable();
    BreakEnable();
    while (left > 0) {
        const int cut = DeleteAtCursor(editor, window);
        // Comparing before subtracting keeps the unsigned count from wrapping and skips a step
        // left after the last token. With 3 bytes left, cuts of 1 and 2 leave 2 and then end the
        // loop. A cut of 0 or Break also ends it, and what is already deleted stays deleted.
        if (cut == 0 || static_cast<std::uint32_t>(cut) >= left || BreakPressed() != 0)
            break;
        left -= cut;
        if (backwards)
            MoveCursorLeft(KEY_CTRL_LEFT, editor);
    }
    BreakDisable();
    SetInsertMode(insertMode);
    EditorPlaceCursor(editor);
    RedrawFrom(editor, editor->cursor, editor->column, editor->row);
    PrintEditorRows(editor);
}

void FilterSelectionKey(std::int32_t* key, ProgramEditor* editor)
{
    if (editor->selecting == 0)
        return;
    const std::int32_t k = *key;
    // These keys act on the selection or move its end. Another key only cancels it and is
    // swallowed as 0, so it doesn't also edit the text.
    const bool kept = k == KEY_CTRL_DEL || k == KEY_CTRL_COPY || k == KEY_CTRL_CUT || k == KEY_CTRL_SELECT_CURSOR ||
                      (k >= KEY_CTRL_CLIP_UP && k <= KEY_CTRL_CLIP_DOWN);
    if (kept)
        return;
    CancelSelection(editor);
    *key = 0;
}
