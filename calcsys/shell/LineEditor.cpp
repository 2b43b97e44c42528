// The token line editor's primitives.
//
// Every change of a text keeps one invariant: the bytes that move are those
// from the changed place through the terminator, never the rest of the
// buffer, so a text of maximum length m never writes beyond byte m.
#include "calcsys/shell/LineEditor.h"

#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace line_editor {
namespace {
// ClipStore succeeds with 0 to 2.
constexpr int kLastClipStoreSuccess = 2;
// Shape of the cursor in a clip selection: 11 at its start and as a rule after each move, 5 after
// a move made in clip mode while the insert mode is not overwrite.
constexpr int kSelectionCursorKind = 11;
constexpr int kSelectionInsertCursorKind = 5;

// Where a line or field lies: text from start to last, the cursor up to
// cursorLimit (last for a line, last + 1 for a field).
struct Geometry {
    int start;
    int last;
    int cursorLimit;
};

// The cursor itself needs a column on a line: from column 1 to 21 a text of 20 columns still
// leaves the cursor on column 21, one column more makes it scroll.
constexpr Geometry LineGeometry(int start, int last)
{
    return {start, last, last};
}

// A full field shows all its columns without scrolling, because the cursor may stand right of it:
// start 5 and last 8 hold four columns, with the cursor at column 9 behind them.
constexpr Geometry FieldGeometry(int start, int last)
{
    return {start, last, last + 1};
}

// The tokens from first to last (both included) shown reversed.
struct Selection {
    // Both are byte indices of token starts. The last one is where the last token begins, not
    // where it ends, so a two-byte token there is still reversed whole.
    int first;
    int last;
};

// The index must be a token start; on the second byte of a pair TokCode would read a different
// code.
int TokenWidthAt(const TokByte* text, int i)
{
    return TokenColumns(TokCode(text + i));
}

// Moves the bytes from `from` through the terminator to `to`.
void MoveTail(TokByte* text, int from, int to)
{
    // The length is taken before anything moves, and the + 1 carries the terminator along: in
    // "ABCD" a move from 2 to 1 shifts the three bytes C, D and 0. The ranges overlap, hence
    // memmove. When the text grows the caller must have checked the room, since no maximum is
    // known here.
    const int length = TokByteLength(text);
    std::memmove(text + to, text + from, static_cast<std::size_t>(length - from + 1));
}

// The end is exclusive and must be a token start or the terminator, or half a token would stay
// behind.
void RemoveBytes(TokByte* text, int first, int end)
{
    MoveTail(text, end, first);
}

// Writes the code only, never a terminator. The caller must have opened the gap or placed the
// terminator first.
void WriteCode(TokByte* at, unsigned code)
{
    if (code > 0xFF) {
        at[0] = static_cast<TokByte>(code >> 8);
        at[1] = static_cast<TokByte>(code & 0xFF);
    } else {
        at[0] = static_cast<TokByte>(code);
    }
}

void DeleteKey(TokByte* text, int* cursor)
{
    // At cursor 0 there is nothing before the cursor, so insert mode falls through to the branches
    // below and deletes the token at the cursor, as overwrite mode does.
    if (GetInsertMode() == INSERT_MODE_INSERT && *cursor > 0) {
        // "AB" with the cursor at 1 gives previous 0; A goes, B moves to byte 0 and the cursor
        // follows it there.
        const int previous = EditPrevToken(text, *cursor);
        RemoveBytes(text, previous, *cursor);
        *cursor = previous;
    } else if (text[*cursor] != 0) {
        // The cursor stays put: the next token, or the terminator, slides under it.
        RemoveBytes(text, *cursor, *cursor + EditTokenBytes(text, *cursor));
    } else if (*cursor < 2) {
        // At the end of the text with the cursor at 0 or 1 at most one single-byte token exists,
        // so the whole text is emptied.
        text[0] = 0;
        *cursor = 0;
    } else {
        // At the end of the text outside insert mode, the last token is cut off by putting the
        // terminator on its first byte, which serves one-byte and two-byte tokens alike.
        const int previous = EditPrevToken(text, *cursor);
        text[previous] = 0;
        *cursor = previous;
    }
}

// Only changes the text and the two indices; drawing is left to the caller. The right limit is a
// byte index, the maximum length for a line and one less for a field.
void MoveKey(TokByte* text, int rightLimit, int* cursor, int* scroll, int key)
{
    switch (key) {
    case KEY_CTRL_AC:
        *cursor = 0;
        *scroll = 0;
        text[0] = 0;
        return;
    case KEY_CTRL_LEFT:
        // Below 2 only a single-byte token can lie before the cursor, so the step ends at 0 and
        // the scroll start goes there too.
        if (*cursor < 2) {
            *cursor = 0;
            *scroll = 0;
        } else {
            *cursor = EditPrevToken(text, *cursor);
        }
        break;
    case KEY_CTRL_RIGHT:
        // The limit is tested before the step. In a field of width 4 holding "1234" the limit is
        // 3, so the right key leaves a cursor at 3 where it is, although typing the fourth digit
        // puts it at 4.
        if (*cursor < rightLimit && text[*cursor] != 0)
            *cursor += EditTokenBytes(text, *cursor);
        break;
    case KEY_CTRL_DEL: DeleteKey(text, cursor); break;
    default: return;
    }
    // Keeps the scroll start from standing right of the cursor after a move or deletion to the
    // left.
    if (*cursor < *scroll)
        *scroll = *cursor;
}

// One token stays visible left of the cursor.
void KeepOneTokenLeft(const TokByte* text, int cursor, int* scroll)
{
    // DEL or a left move can leave the cursor before the scroll start. It is pulled back first, so
    // that the test for equality below catches this case as well.
    if (*scroll > cursor)
        *scroll = cursor;
    // With scroll and cursor both at 2 in "ABCD" the scroll start becomes 1 and B stays in view.
    // At 0 no token lies further left.
    if (*scroll == cursor && *scroll != 0)
        *scroll = EditPrevToken(text, *scroll);
}

// The visible characters from the scroll start, cut at the last column; the
// reversed ones are marked.
struct VisibleText {
    std::string plain;    // every visible character
    std::string reversed; // the selected characters
    int reversedColumn = 0;
};

// Collects the plain and the reversed text in one pass. The selection is one unbroken run of
// tokens, so a single string and its first column describe the reversed part completely.
VisibleText VisibleFrom(const TokByte* text, int scroll, const Geometry& g, const Selection* selection)
{
    VisibleText visible;
    int column = g.start;
    // The column advances in the inner loop, one per character drawn, while the index steps by
    // whole tokens.
    for (int i = scroll; text[i] != 0 && column <= g.last; i += EditTokenBytes(text, i)) {
        char name[kTokenTextBytes];
        TokenToText(TokCode(text + i), name);
        const bool selected = selection != nullptr && i >= selection->first && i <= selection->last;
        // An empty string means no selected character has been met yet, so this column is where
        // the reversed part begins.
        if (selected && visible.reversed.empty())
            visible.reversedColumn = column;
        // A name may be cut in the middle: "sin " beginning at column 20 of a line ending at 21
        // shows only "si".
        for (const char* c = name; *c != 0 && column <= g.last; ++column) {
            // A character of two bytes takes one column. A lead byte with nothing behind it counts
            // as one byte, so the pointer cannot jump over the end of the name.
            const int bytes = TokIsLeadByte(static_cast<unsigned char>(*c)) && c[1] != 0 ? 2 : 1;
            visible.plain.append(c, static_cast<std::size_t>(bytes));
            if (selected)
                visible.reversed.append(c, static_cast<std::size_t>(bytes));
            c += bytes;
        }
    }
    return visible;
}

void PrintVisible(const TokByte* text, int scroll, const Geometry& g, int line, const Selection* selection)
{
    // The whole visible text is printed first and the selected part is then printed over it, so
    // the order of the two prints matters.
    const VisibleText visible = VisibleFrom(text, scroll, g, selection);
    LocateText(g.start, line);
    PrintTextMode(1, visible.plain.c_str(), g.last);
    if (!visible.reversed.empty()) {
        LocateText(visible.reversedColumn, line);
        // The reversed print ends exactly with its own text, not at the line's last column:
        // starting at column 5 with three columns it ends at 7, and the plain text behind it
        // stays.
        PrintTextMode(11, visible.reversed.c_str(),
                      visible.reversedColumn + TextColumns(visible.reversed.c_str()) - 1);
    }
}

// The scroll start that shows the cursor: it is never right of the cursor,
// and when the cursor would stand beyond its limit the line scrolls.
int VisibleScroll(const TokByte* text, int scroll, int cursor, const Geometry& g)
{
    // The cursor may have moved left of the old start; without this step EditColumns would count
    // nothing and the cursor would seem to stand at the start column.
    scroll = std::min(scroll, cursor);
    // An old scroll start that still shows the cursor is kept, so the line does not jiggle at
    // every key.
    if (g.start + EditColumns(text, scroll, cursor) <= g.cursorLimit)
        return scroll;
    // The start returned may include one token too many on the left, which the loop below drops.
    // With 20 columns to fill, 18 used and a four-column token next, the cursor comes out at
    // column 23 of a line starting at 1; dropping that token brings it to 19.
    scroll = EditScrollStart(g.start, g.cursorLimit, text, cursor);
    int column = g.start + EditColumns(text, scroll, cursor);
    while (column > g.cursorLimit && scroll < cursor) {
        column -= TokenWidthAt(text, scroll);
        scroll += EditTokenBytes(text, scroll);
    }
    return scroll;
}

// Draws the text and returns the scroll start actually used. The caller must store it, or the next
// key works from an outdated one.
int Redraw(const TokByte* text, int scroll, int cursor, const Geometry& g, int line,
           const Selection* selection = nullptr)
{
    CursorOff();
    scroll = VisibleScroll(text, scroll, cursor, g);
    PrintVisible(text, scroll, g, line, selection);
    // The cursor is placed after printing, because PrintVisible sets the print position for its
    // own use.
    LocateText(g.start + EditColumns(text, scroll, cursor), line);
    ShowInputModeCursor();
    return scroll;
}

int RedrawSelection(const TokByte* text, int scroll, int cursor, int anchor, const Geometry& g, int line)
{
    // The anchor may lie on either side of the cursor, so the ends are sorted here. The lower one
    // is raised to the scroll start, as nothing left of it is drawn.
    const Selection selection = {std::max(scroll, std::min(anchor, cursor)), std::max(anchor, cursor)};
    return Redraw(text, scroll, cursor, g, line, &selection);
}

// Pastes a token text of length bytes by the insert mode, token by token
// while each fits.
void PasteTokens(TokByte* text, int* cursor, int maxLength, const TokByte* source, int length, int insertMode)
{
    // No source text means nothing to paste; text and cursor stay as they are.
    if (source == nullptr)
        return;
    // Stops at the given length or at a zero byte, whichever comes first.
    for (int i = 0; i < length && source[i] != 0;) {
        const bool twoBytes = TokIsLeadByte(source[i]) != 0;
        // A lead byte whose second byte lies beyond the length is dropped, so no half token gets
        // into the text.
        if (twoBytes && i + 1 >= length)
            return;
        const unsigned code = twoBytes ? (source[i] << 8 | source[i + 1]) : source[i];
        // An unchanged cursor is the sign that the code was refused. The paste ends there, and the
        // tokens already placed remain.
        const int next = EditInsertCodeInMode(text, maxLength, *cursor, code, insertMode);
        if (next == *cursor)
            return;
        *cursor = next;
        i += twoBytes ? 2 : 1;
    }
}

// The line as it stands after a clip selection, drawn without the selection.
struct ClipState {
    TokByte* text;
    int maxLength;
    // Scroll and cursor point to the caller's variables, so every move in the selection is visible
    // to the caller at once, also when the selection is cancelled.
    int* scroll;
    int* cursor;
    // Held by reference: the geometry must outlive the selection. It does, because it belongs to
    // the key call that runs the selection.
    const Geometry& g;
    int line;
};

// Every way out of a started selection passes here. The redraw removes the reversed part and gives
// the cursor the input mode's shape again; the result is only passed through.
int EndSelection(const ClipState& s, int result)
{
    *s.scroll = Redraw(s.text, *s.scroll, *s.cursor, s.g, s.line);
    return result;
}

bool StoreClip(const TokByte* text, int first, int end)
{
    // The end is exclusive, so end - first is the byte count. A result above 2 means the item was
    // not stored.
    if (ClipStore(text + first, static_cast<std::uint32_t>(end - first)) <= kLastClipStoreSuccess)
        return true;
    ShowErrorBox(kErrMemory);
    return false;
}

// Copy, cut, DEL or PASTE on the tokens from the lower to the higher end,
// both included.
void FinishSelection(const ClipState& s, int anchor, int key)
{
    const int first = std::min(anchor, *s.cursor);
    const int high = std::max(anchor, *s.cursor);
    // The higher end is the start of its token, so the token's own bytes are added. In "ABCD" with
    // anchor 3 and cursor 1 the range is 1 up to 4, that is B, C and D.
    const int end = high + EditTokenBytes(s.text, high);
    // Copy leaves text and cursor alone; the cursor stays at the moving end.
    if (key == KEY_CTRL_COPY) {
        StoreClip(s.text, first, end);
        return;
    }
    // A cut that could not be stored deletes nothing, or the text would be lost.
    if (key == KEY_CTRL_CUT && !StoreClip(s.text, first, end))
        return;
    // Cut, DEL and PASTE all remove the range. PASTE then inserts at its start, always in insert
    // mode, so the text behind the range is not overwritten.
    RemoveBytes(s.text, first, end);
    *s.cursor = first;
    if (key == KEY_CTRL_PASTE)
        EditPasteClipInsert(s.text, s.cursor, s.maxLength);
}

void SelectionCursorShape()
{
    const bool insertShape = GetInputMode() == INPUT_MODE_CLIP && GetInsertMode() != INSERT_MODE_OVERWRITE;
    // Has to run after a redraw, which sets the input mode's shape and would undo this one.
    SetCursorKind(insertShape ? kSelectionInsertCursorKind : kSelectionCursorKind);
}

// Moves the selection's moving end; false for a key that is no move.
bool MoveSelection(const ClipState& s, int code)
{
    // At the first token the step back gives 0 again, so the moving end stays there.
    if (code == KEY_CTRL_CLIP_LEFT) {
        *s.cursor = EditPrevToken(s.text, *s.cursor);
    } else if (code == KEY_CTRL_CLIP_RIGHT) {
        const int next = *s.cursor + EditTokenBytes(s.text, *s.cursor);
        // The moving end never steps onto the terminator, so both ends always stand on a real
        // token and FinishSelection can add the size of the higher one.
        if (s.text[next] != 0)
            *s.cursor = next;
    } else {
        return false;
    }
    KeepOneTokenLeft(s.text, *s.cursor, s.scroll);
    return true;
}

// Runs its own key loop until the selection is finished or cancelled. The anchor stays fixed while
// the cursor is the moving end.
int ClipSelection(const ClipState& s, int* key)
{
    const int length = TokByteLength(s.text);
    // Refused before anything has changed; *key keeps its value here.
    if (length == 0 || (*key == KEY_CTRL_CLIP_RIGHT && *s.cursor >= length))
        return EDIT_KEY_CLIP_REFUSED;
    // Clip left at the end of the text starts on the last token, as the terminator cannot be
    // selected.
    if (*s.cursor >= length)
        *s.cursor = EditPrevToken(s.text, *s.cursor);
    const int anchor = *s.cursor;
    *s.scroll = RedrawSelection(s.text, *s.scroll, *s.cursor, anchor, s.g, s.line);
    SetCursorKind(kSelectionCursorKind);
    *key = 0;
    for (;;) {
        std::int32_t code = 0;
        if (GetKey(&code) == 1)
            return EndSelection(s, EDIT_KEY_CLIP_CANCELLED); // the character is used up
        switch (code) {
        case KEY_CTRL_CLIP_TOGGLE:
        // These keys are ignored and leave the selection as it is.
        case KEY_CTRL_SELECT_CURSOR: continue;
        case KEY_CTRL_EXIT: return EndSelection(s, EDIT_KEY_CLIP_CANCELLED);
        case KEY_CTRL_CLIP_UP:
        case KEY_CTRL_CLIP_DOWN:
            // Clip up and down cancel like EXIT, but also return to the normal input mode and take
            // one menu off.
            SetInputMode(INPUT_MODE_NORMAL);
            PopMenu();
            return EndSelection(s, EDIT_KEY_CLIP_CANCELLED);
        case KEY_CTRL_DEL:
        case KEY_CTRL_PASTE:
        case KEY_CTRL_COPY:
        case KEY_CTRL_CUT:
            FinishSelection(s, anchor, code);
            return EndSelection(s, EDIT_KEY_COMMAND_DONE);
        default: break;
        }
        if (!MoveSelection(s, code)) {
            *key = code;
            // The key is handed back in *key, so the caller can still act on the key that broke
            // off the selection.
            return EndSelection(s, EDIT_KEY_CLIP_CANCELLED);
        }
        *s.scroll = RedrawSelection(s.text, *s.scroll, *s.cursor, anchor, s.g, s.line);
        SelectionCursorShape();
    }
}

// Common core of the line and field variants, which differ only in geometry and right limit.
int LineKey(TokByte* text, int maxLength, int* scroll, int* cursor, int* key, const Geometry& g, int line,
            int rightLimit)
{
    switch (*key) {
    case KEY_CTRL_AC:
    case KEY_CTRL_LEFT:
    case KEY_CTRL_RIGHT:
    case KEY_CTRL_DEL:
        MoveKey(text, rightLimit, cursor, scroll, *key);
        // Runs between the move and the redraw: the redraw only makes sure that the cursor is
        // visible and would accept a cursor in the first column with text hidden to its left.
        KeepOneTokenLeft(text, *cursor, scroll);
        *scroll = Redraw(text, *scroll, *cursor, g, line);
        return EDIT_KEY_DONE;
    case KEY_CTRL_PASTE:
        EditPasteClip(text, cursor, maxLength);
        *scroll = Redraw(text, *scroll, *cursor, g, line);
        return EDIT_KEY_COMMAND_DONE;
    case KEY_CTRL_CLIP_LEFT:
    case KEY_CTRL_CLIP_RIGHT: return ClipSelection({text, maxLength, scroll, cursor, g, line}, key);
    // Nothing is drawn for other keys, and *key is left for the caller to handle.
    default: return EDIT_KEY_DONE;
    }
}

} // namespace
} // namespace line_editor

int EditTokenBytes(const TokByte* text, int i)
{
    if (text[i] == 0)
        return 0;
    return TokIsLeadByte(text[i]) ? 2 : 1;
}

int EditPrevToken(const TokByte* text, int i)
{
    int previous = 0;
    // Walks whole tokens from byte 0. With token starts at 0, 1 and 3, index 3 gives 1, the start
    // of the two-byte token, and not 2.
    for (int at = 0; at < i && text[at] != 0; at += EditTokenBytes(text, at))
        previous = at;
    return previous;
}

int EditColumns(const TokByte* text, int first, int last)
{
    int columns = 0;
    // Gives 0 when first is not below last, and stops at the terminator when last lies beyond the
    // text.
    for (int i = first; i < last && text[i] != 0; i += EditTokenBytes(text, i))
        columns += line_editor::TokenWidthAt(text, i);
    return columns;
}

void EditMoveKey(TokByte* text, int maxLength, int* cursor, int* scroll, int key)
{
    line_editor::MoveKey(text, maxLength, cursor, scroll, key);
}

void EditFieldMoveKey(TokByte* text, int maxLength, int* cursor, int* scroll, int key)
{
    // One less than the width as right limit; typing goes through EditFieldInsertCode and may
    // still fill the last byte.
    line_editor::MoveKey(text, maxLength - 1, cursor, scroll, key);
}

int EditInsertCodeInMode(TokByte* text, int maxLength, int cursor, unsigned code, int insertMode)
{
    const int length = TokByteLength(text);
    // A zero code would end the text early, and a cursor outside the text would break it. Both
    // return the old cursor, which callers read as nothing written.
    if (code == 0 || code > 0xFFFF || cursor < 0 || cursor > length)
        return cursor;
    const int size = code > 0xFF ? 2 : 1;
    // Free text bytes without the terminator: with maximum 10 and length 9 a two-byte code is
    // refused in insert mode.
    const int free = maxLength - length;
    if (insertMode == INSERT_MODE_INSERT) {
        if (free < size)
            return cursor;
        line_editor::MoveTail(text, cursor, cursor + size);
    } else if (insertMode == INSERT_MODE_OVERWRITE) {
        // Size of the token to be replaced, 0 at the end of the text. Replacing one of equal size
        // moves nothing.
        const int under = EditTokenBytes(text, cursor);
        if (under == 0) {
            if (free < size)
                return cursor;
            // Overwriting at the end appends, so the terminator is placed behind the new code
            // before the code covers the old one.
            text[cursor + size] = 0;
        } else if (under < size) {
            // A two-byte code over a one-byte token needs a single extra byte, so the check is for
            // 1 and not for the full size.
            if (free < 1)
                return cursor;
            line_editor::MoveTail(text, cursor + under, cursor + size);
        } else if (under > size) {
            // One byte over two closes the gap; without it the old second byte would remain as a
            // stray token.
            line_editor::MoveTail(text, cursor + under, cursor + size);
        }
    } else {
        return cursor;
    }
    line_editor::WriteCode(text + cursor, code);
    return cursor + size;
}

int EditInsertCode(TokByte* text, int maxLength, int cursor, unsigned code)
{
    return EditInsertCodeInMode(text, maxLength, cursor, code, GetInsertMode());
}

int EditFieldInsertCode(TokByte* text, int maxLength, int cursor, unsigned code)
{
    return EditInsertCode(text, maxLength, cursor, code);
}

int EditPasteClip(TokByte* text, int* cursor, int maxLength)
{
    line_editor::PasteTokens(text, cursor, maxLength, ClipGetText(), ClipGetLength(), GetInsertMode());
    return 0;
}

int EditPasteClipInsert(TokByte* text, int* cursor, int maxLength)
{
    line_editor::PasteTokens(text, cursor, maxLength, ClipGetText(), ClipGetLength(), INSERT_MODE_INSERT);
    return 0;
}

int EditRecallFMem(TokByte* text, int n, int* cursor, int maxLength)
{
    line_editor::PasteTokens(text, cursor, maxLength, FMemGetText(n), FMemGetLength(n), GetInsertMode());
    return 0;
}

int EditScrollStart(int startColumn, int lastColumn, const TokByte* text, int cursor)
{
    // One less than the columns available, which leaves room for the cursor: columns 1 to 21 give
    // 20.
    const int budget = lastColumn - startColumn;
    // The end of the text takes one column: the cursor's.
    const int cursorWidth = text[cursor] != 0 ? line_editor::TokenWidthAt(text, cursor) : 1;
    if (cursor <= budget && EditColumns(text, 0, cursor) + cursorWidth <= budget)
        return 0;
    int at = cursor;
    // Steps back from the cursor while columns are left. With 25 one-column tokens from column 1
    // to 21 and the cursor at 25, it goes back 20 tokens to 5, which puts the cursor on column 21.
    for (int left = budget; at > 0 && left >= 1;) {
        at = EditPrevToken(text, at);
        const int width = line_editor::TokenWidthAt(text, at);
        // The index already stands on the token that did not fit, so the result includes it;
        // VisibleScroll drops it again.
        if (width > left)
            break;
        left -= width;
    }
    return at;
}

int EditRedrawLine(const TokByte* text, int scroll, int cursor, int startColumn, int line)
{
    return line_editor::Redraw(text, scroll, cursor, line_editor::LineGeometry(startColumn, kEditLineLastColumn), line);
}

int EditRedrawLineTo(const TokByte* text, int scroll, int cursor, int startColumn, int line, int lastColumn)
{
    return line_editor::Redraw(text, scroll, cursor, line_editor::LineGeometry(startColumn, lastColumn), line);
}

int EditRedrawField(const TokByte* text, int scroll, int cursor, int startColumn, int line, int lastColumn)
{
    return line_editor::Redraw(text, scroll, cursor, line_editor::FieldGeometry(startColumn, lastColumn), line);
}

void EditRedrawSelection(const TokByte* text, int* scroll, int cursor, int anchor, int startColumn, int line)
{
    *scroll = line_editor::RedrawSelection(text, *scroll, cursor, anchor, line_editor::LineGeometry(startColumn, kEditLineLastColumn), line);
}

int EditLineKey(TokByte* text, int maxLength, int* scroll, int* cursor, int* key, int startColumn, int line)
{
    return line_editor::LineKey(text, maxLength, scroll, cursor, key, line_editor::LineGeometry(startColumn, kEditLineLastColumn), line,
                   maxLength);
}

int EditLineKeyIndented(TokByte* text, int maxLength, int* scroll, int* cursor, int* key, int startColumn,
                        int line)
{
    return line_editor::LineKey(text, maxLength, scroll, cursor, key, line_editor::LineGeometry(startColumn, kEditIndentedLastColumn), line,
                   maxLength);
}

int EditFieldKey(TokByte* text, int width, int* scroll, int* cursor, int* key, int startColumn, int line)
{
    // A field of width 6 at column 4 ends at column 9, lets the cursor stand at 10, holds 6 bytes
    // and stops the right key at byte 5.
    return line_editor::LineKey(text, width, scroll, cursor, key, line_editor::FieldGeometry(startColumn, startColumn + width - 1), line,
                   width - 1);
}

bool IsValueEntryKey(unsigned code)
{
    // One-byte and two-byte codes share the list; they are compared whole, so no lead byte is
    // treated specially.
    static constexpr unsigned kOthers[] = {0x0F, 0x28, 0x29, 0x2E, 0x81, 0x82, 0x83, 0x85, 0x86, 0x87, 0x89,
                                           0x8B, 0x91, 0x92, 0x93, 0x95, 0x96, 0x99, 0x9B, 0xA5, 0xA8, 0xA9,
                                           0xB5, 0xB8, 0xB9, 0xBB, 0xCD, 0xCE, 0xD0, 0x7F50, 0x7F54};
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return true;
    return std::find(std::begin(kOthers), std::end(kOthers), code) != std::end(kOthers);
}

bool EditKeyAccepted(int flags, unsigned code)
{
    constexpr unsigned kStoreArrow = 0x0E;
    constexpr unsigned kAns = 0xC0;
    constexpr unsigned kImaginaryUnit = 0x7F50;
    // Bits 1 and 2 choose the set and bit 0 has no effect: flags 4 and 5 both give 2.
    switch ((flags >> 1) & 3) {
    case 0: return code >= '0' && code <= '9';
    case 1: return IsValueEntryKey(code);
    // The store arrow and Ans are not in the value-entry list and are added here, while the
    // imaginary unit is in it and has to be taken out.
    case 2: return code == kStoreArrow || code == kAns || (IsValueEntryKey(code) && code != kImaginaryUnit);
    default: return code != 0;
    }
}
