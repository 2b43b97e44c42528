// The run-screen editor record: its owned buffers, the layout of the input
// on the screen rows, drawing, scrolling and the cursor moves.
#include "calcsys/eval/apps/RunEditor.h"

#include "calcsys/eval/apps/RunEditorLayout.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The block size for used bytes: the used length + 255 rounded down to a
// multiple of 256, at least one block.
std::uint32_t BlockSize(std::uint32_t used)
{
    // 256 used bytes give 256, 257 give 512, and 0 still gives one block.
    return std::max<std::uint32_t>(kRunEditBlock, (used + kRunEditBlock - 1) / kRunEditBlock * kRunEditBlock);
}

// Grows or shrinks a buffer to the block size for the used bytes. It returns false only when a
// needed block cannot be had; the old buffer and its capacity then stay valid, because realloc
// leaves the block alone on failure.
template <typename T>
bool Resize(T** buffer, std::uint32_t* capacity, std::uint32_t used)
{
    const std::uint32_t size = BlockSize(used);
    if (*buffer != nullptr && size == *capacity)
        return true;
    void* grown = std::realloc(*buffer, size);
    if (grown == nullptr)
        return size < *capacity; // a shrink that failed keeps the larger block
    *buffer = static_cast<T*>(grown);
    *capacity = size;
    return true;
}

// The byte length of the display names of the tokens.
std::uint32_t DisplayLength(const TokByte* tokens)
{
    std::uint32_t length = 0;
    char name[kTokenTextBytes];
    for (std::uint32_t i = 0; tokens[i] != 0; i += RunTokenBytes(tokens, i))
        length += static_cast<std::uint32_t>(std::strlen(TokenToText(RunTokenCodeAt(tokens, static_cast<int>(i)), name)));
    return length;
}

// Writes the display text of the tokens into the record's block, which is
// large enough.
void WriteDisplay(RunEditContext* editor)
{
    char* out = editor->displayText;
    char name[kTokenTextBytes];
    for (std::uint32_t i = 0; editor->tokens[i] != 0; i += RunTokenBytes(editor->tokens, i)) {
        TokenToText(RunTokenCodeAt(editor->tokens, static_cast<int>(i)), name);
        const std::size_t n = std::strlen(name);
        std::memcpy(out, name, n);
        out += n;
    }
    *out = 0;
    // The length includes the terminator, so an empty input has 1, as with tokenLength.
    editor->textLength = static_cast<std::uint32_t>(out - editor->displayText) + 1;
}

// The display text position of a token offset: the name lengths before it.
std::uint32_t TextPosition(const TokByte* tokens, std::uint32_t offset)
{
    std::uint32_t position = 1;
    char name[kTokenTextBytes];
    for (std::uint32_t i = 0; i < offset && tokens[i] != 0; i += RunTokenBytes(tokens, i)) {
        TokenToText(RunTokenCodeAt(tokens, static_cast<int>(i)), name);
        position += static_cast<std::uint32_t>(std::strlen(name));
    }
    return position;
}

void BlankMirror(RunEditContext* editor)
{
    std::memset(editor->mirror, ' ', sizeof editor->mirror);
}

// The cursor fields from the layout.
void PlaceCursor(RunEditContext* editor, const RunLayout& layout)
{
    const RunPlace place = layout.PlaceOf(editor->tokenCursor - 1);
    editor->cursorInputRow = static_cast<std::uint32_t>(place.row);
    editor->column = static_cast<std::uint32_t>(place.column);
    // The layout counts rows from the input's top: with inputTop -1, input row 3 is screen row 1.
    // The clamp matters when the text was set but not yet scrolled into view, as RunEditSetText
    // does not scroll.
    editor->row = static_cast<std::uint32_t>(std::clamp(editor->inputTop + place.row - 1, 1, kRunEditRows));
    editor->mirrorColumn = static_cast<std::uint32_t>(place.byte);
    editor->textCursor = TextPosition(editor->tokens, editor->tokenCursor - 1);
}

// Moves tokenCursor alone and stops early at either end of the input, so the cells returned may
// belong to fewer than n tokens. The other cursor fields are stale until RunEditRedraw.
int MoveOver(RunEditContext* editor, int n, int direction)
{
    int cells = 0;
    for (int k = 0; k < n; ++k) {
        const int at = static_cast<int>(editor->tokenCursor) - 1;
        if (direction < 0) {
            if (at == 0)
                break;
            const int previous = EditPrevToken(editor->tokens, at);
            cells += TokenColumns(RunTokenCodeAt(editor->tokens, previous));
            editor->tokenCursor = static_cast<std::uint32_t>(previous + 1);
        } else {
            if (editor->tokens[at] == 0)
                break;
            cells += TokenColumns(RunTokenCodeAt(editor->tokens, at));
            editor->tokenCursor += static_cast<std::uint32_t>(EditTokenBytes(editor->tokens, at));
        }
    }
    return cells;
}

// Up and down: the token on the row above or below nearest left of the
// cursor's column; nothing past the input's first and last rows.
void MoveRow(RunEditContext* editor, int direction)
{
    const RunLayout layout(editor->tokens);
    const RunPlace here = layout.PlaceOf(editor->tokenCursor - 1);
    const int target = here.row + direction;
    if (target < 1 || target > layout.RowCount())
        return;
    int best = -1;
    // Places come in input order, so the last one not right of the cursor wins: with tokens at
    // columns 1, 5 and 9 and the cursor at column 7, it is 5. The first token on the row is taken
    // even when it lies further right. A row on which no token starts leaves best at -1 and the
    // cursor where it was.
    for (const RunPlace& place : layout.Places()) {
        if (place.row == target && (best < 0 || place.column <= here.column))
            best = place.offset;
    }
    if (best >= 0)
        editor->tokenCursor = static_cast<std::uint32_t>(best + 1);
}

} // namespace

int EditorStateInit(RunEditContext* editor, int* startRow, const TokByte* text, int cursorOffset, int cursorFlag)
{
    // The old buffers are freed before the record is zeroed, so its two pointers must be null or
    // live allocations on entry; a record with undefined contents must be zeroed first.
    EditorStateFree(editor);
    std::memset(editor, 0, sizeof *editor);
    BlankMirror(editor);
    editor->inputTop = *startRow;
    editor->freshInput = 1;
    // The mode is read once here; a later change of setup does not reach a record already in use.
    editor->baseN = SetupGet(SETUP_MODE) != 0 ? 1 : 0;
    editor->column = 1;
    editor->row = static_cast<std::uint32_t>(std::clamp(*startRow, 1, kRunEditRows));
    // This needs inputTop to be set already, since it computes the cursor's screen row from it.
    if (RunEditSetText(editor, text, static_cast<std::uint32_t>(std::max(cursorOffset, 0))) != 0) {
        ShowErrorBox(kErrMemoryFull);
        EditorStateFree(editor);
        return -1;
    }
    if (cursorFlag != 0)
        RunEditShowCursor(editor);
    return 0;
}

void EditorStateFree(RunEditContext* editor)
{
    std::free(editor->tokens);
    std::free(editor->displayText);
    // Null pointers and zero capacities let the record be freed again or filled anew by Resize.
    editor->tokens = nullptr;
    editor->displayText = nullptr;
    editor->tokenCapacity = 0;
    editor->displayCapacity = 0;
}

// Changes the text and the cursor fields but not the mirror or the screen; the caller follows with
// RunEditRedraw to show it.
int RunEditSetText(RunEditContext* editor, const TokByte* text, std::uint32_t cursorOffset)
{
    // Whole tokens up to the limit: a two-byte token never loses its second byte.
    std::uint32_t length = 0;
    while (text != nullptr && text[length] != 0) {
        const std::uint32_t bytes = RunTokenBytes(text, length);
        if (length + bytes > kRunEditMaxTokens)
            break;
        length += bytes;
    }
    // The copy is taken first because text may be the record's own buffer, which realloc can move
    // or free.
    TokByte copy[kRunEditMaxTokens + 1] = {};
    if (length != 0)
        std::memcpy(copy, text, length);
    // Both blocks grow before either changes and shrink only afterwards, so a
    // failed allocation leaves the input as it was.
    const std::uint32_t displayBytes = DisplayLength(copy) + 1;
    // Taking the larger of the old and new lengths keeps the old content whole. When a display
    // text of 300 bytes gives way to one of 10, the block stays at 512 here and drops to 256 only
    // after the new text is written.
    if (!Resize(&editor->tokens, &editor->tokenCapacity, std::max(length + 1, editor->tokenLength)) ||
        !Resize(&editor->displayText, &editor->displayCapacity, std::max(displayBytes, editor->textLength)))
        return -1;
    std::memcpy(editor->tokens, copy, length + 1);
    editor->tokenLength = length + 1;
    WriteDisplay(editor);
    Resize(&editor->tokens, &editor->tokenCapacity, editor->tokenLength);
    Resize(&editor->displayText, &editor->displayCapacity, editor->textLength);
    // The cursor goes to the token start at or before the offset.
    std::uint32_t at = 0;
    // An offset inside a token falls back to its start: offset 1 in a leading two-byte token gives
    // at = 0 and cursor 1.
    while (at < length && at + RunTokenBytes(editor->tokens, at) <= cursorOffset)
        at += RunTokenBytes(editor->tokens, at);
    editor->tokenCursor = (cursorOffset >= length ? length : at) + 1;
    PlaceCursor(editor, RunLayout(editor->tokens));
    return 0;
}

// Both offsets must be token starts or the end of the input, or a two-byte token would be torn. Of
// the cursor fields only tokenCursor is corrected, so RunEditRedraw has to follow.
void RunEditRemove(RunEditContext* editor, std::uint32_t first, std::uint32_t last)
{
    const std::uint32_t length = RunEditBytes(editor);
    last = std::min(last, length);
    if (first >= last)
        return;
    // The extra byte carries the terminator along.
    std::memmove(editor->tokens + first, editor->tokens + last, length - last + 1);
    editor->tokenLength -= last - first;
    // A cursor behind the gap moves with its token and one inside goes to the gap's start:
    // removing bytes 2 to 4 takes offset 6 to 4 and offset 3 to 2.
    if (editor->tokenCursor - 1 >= last)
        editor->tokenCursor -= last - first;
    else if (editor->tokenCursor - 1 > first)
        editor->tokenCursor = first + 1;
    Resize(&editor->tokens, &editor->tokenCapacity, editor->tokenLength);
    WriteDisplay(editor); // never longer than before
    Resize(&editor->displayText, &editor->displayCapacity, editor->textLength);
}

int RunEditInputRows(const RunEditContext* editor)
{
    return RunLayout(editor->tokens).RowCount();
}

void RunScrollUp(RunEditContext* editor)
{
    // The rows overlap in the move, so memcpy would not do. The top row is lost.
    std::memmove(editor->mirror[0], editor->mirror[1], sizeof editor->mirror - kRunEditRowBytes);
    std::memset(editor->mirror[kRunEditRows - 1], ' ', kRunEditRowBytes);
    // The input's top moves with the mirror's rows, so both still name the same screen rows.
    --editor->inputTop;
}

void RunScrollDown(RunEditContext* editor)
{
    std::memmove(editor->mirror[1], editor->mirror[0], sizeof editor->mirror - kRunEditRowBytes);
    std::memset(editor->mirror[0], ' ', kRunEditRowBytes);
    // Row 7 is lost from the mirror, but RunEditRedraw writes the input's rows again from the
    // layout.
    ++editor->inputTop;
}

void RunEditPrintMirror(const RunEditContext* editor)
{
    for (int row = 1; row <= kRunEditRows; ++row) {
        // Mirror rows have no terminator, so each is copied out to get one. The 42 bytes may hold
        // more than 21 one-byte characters, and the width limits the print to the screen.
        char line[kRunEditRowBytes + 1];
        std::memcpy(line, editor->mirror[row - 1], kRunEditRowBytes);
        line[kRunEditRowBytes] = 0;
        LocateText(1, row);
        PrintTextWidth(line, kRunEditColumns);
    }
}

void RunEditShowCursor(const RunEditContext* editor)
{
    LocateText(static_cast<int>(editor->column), static_cast<int>(editor->row));
    ShowInputModeCursor();
}

void RunEditRedraw(RunEditContext* editor)
{
    const RunLayout layout(editor->tokens);
    const RunPlace cursor = layout.PlaceOf(editor->tokenCursor - 1);
    // With inputTop 6 and the cursor on input row 4 the cursor would be on row 9, so two scrolls
    // bring inputTop to 4 and the cursor to row 7. The layout counts from the input's top and
    // stays valid meanwhile.
    while (editor->inputTop + cursor.row - 1 > kRunEditRows)
        RunScrollUp(editor);
    while (editor->inputTop + cursor.row - 1 < 1)
        RunScrollDown(editor);
    // Rows above the input are not touched, as they hold the history. Rows below its end are
    // blanked by RowText, which removes what a longer input left there.
    for (int row = std::max(editor->inputTop, 1); row <= kRunEditRows; ++row)
        layout.RowText(row - editor->inputTop + 1, editor->mirror[row - 1]);
    PlaceCursor(editor, layout);
    // The mirror and the cursor fields are up to date even when nothing is printed, so a later
    // print shows the current state.
    if (editor->pasting != 0 || editor->noRedraw != 0)
        return;
    RunEditPrintMirror(editor);
    RunEditShowCursor(editor);
}

// The text and key arguments are ignored; the tokens in the record decide the move.
int RunEditCursorBack(const char*, int, int n, RunEditContext* editor)
{
    const int cells = MoveOver(editor, n, -1);
    RunEditRedraw(editor);
    return cells;
}

int RunEditCursorForward(const char*, int, int n, RunEditContext* editor)
{
    const int cells = MoveOver(editor, n, 1);
    RunEditRedraw(editor);
    return cells;
}

int RunEditCursorKeys(int key, RunEditContext* editor, int)
{
    switch (key) {
    // Left and right return at once because their functions redraw; up and down only move the
    // cursor and share the redraw below.
    case KEY_CTRL_LEFT: RunEditCursorBack(editor->displayText, key, 1, editor); return 0;
    case KEY_CTRL_RIGHT: RunEditCursorForward(editor->displayText, key, 1, editor); return 0;
    case KEY_CTRL_UP: MoveRow(editor, -1); break;
    case KEY_CTRL_DOWN: MoveRow(editor, 1); break;
    default: return 0;
    }
    RunEditRedraw(editor);
    return 0;
}

int RunEditClear(int, RunEditContext* editor)
{
    ClearDisplay();
    BlankMirror(editor);
    editor->inputTop = 1;
    editor->resultShown = 0;
    editor->errorKept = 0;
    editor->freshInput = 1;
    editor->replayShown = 0;
    editor->replayIndex = 0;
    editor->selecting = 0;
    // This asks for no more memory than the record's buffers already hold, so the result can be
    // ignored. It comes after inputTop is reset because the cursor row is computed from it.
    RunEditSetText(editor, nullptr, 0);
    RunEditRedraw(editor);
    return 0;
}

void RunEditRestoreLine(RunEditContext* editor)
{
    // Without a popup the saved rows are not current and must not replace the mirror.
    if (editor->overlay == 0)
        return;
    std::memcpy(editor->mirror, editor->savedMirror, sizeof editor->mirror);
    editor->overlay = 0;
    RunEditPrintMirror(editor);
    RunEditShowCursor(editor);
}

int RunEditDelete(int, RunEditContext* editor)
{
    const int at = static_cast<int>(editor->tokenCursor) - 1;
    const int length = static_cast<int>(RunEditBytes(editor));
    if (length == 0)
        return 0;
    int first = at;
    // At the end of the input the token before goes in either mode, and at the start the first
    // token does. With two one-byte tokens and the cursor between them, insert mode removes the
    // first and overwrite mode the second.
    if (at == length || (GetInsertMode() != INSERT_MODE_OVERWRITE && at != 0))
        first = EditPrevToken(editor->tokens, at);
    RunEditRemove(editor, static_cast<std::uint32_t>(first),
                  static_cast<std::uint32_t>(first + EditTokenBytes(editor->tokens, first)));
    // An emptied line counts as a new one again, unless errorKept is set.
    if (RunEditBytes(editor) == 0 && editor->errorKept == 0)
        editor->freshInput = 1;
    RunEditRedraw(editor);
    return 0;
}
