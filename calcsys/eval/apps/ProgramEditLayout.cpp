// The program editor's layout: where each token of the text shows, the six
// rows built from it, and the cursor moves over it.
#include "calcsys/eval/apps/ProgramEditParts.h"

#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"

#include <algorithm>
#include <cstring>

namespace {

// A place in the layout: the token index that stands there and its screen
// line (1 = the text's first) and column.
struct Point {
    // Counted from 1 like every text index here; it equals the editor's end when the point stands
    // behind the last token.
    std::uint32_t index;
    std::uint32_t line;
    std::uint32_t column;
};

// One cell of the rows: a display character (0 blank) and the token it shows.
struct Cell {
    unsigned code;
    std::uint32_t token;
};
using Cells = Cell[kEditorRows][kEditorColumns];

// The display characters of a token's name; their count.
int TokenCharacters(unsigned code, unsigned out[kTokenTextBytes])
{
    // Each name character takes at least one byte of this buffer beside the terminator, so an out
    // array of the same length can't overflow.
    char text[kTokenTextBytes];
    TokenToText(code, text);
    int count = 0;
    for (const char* p = text; *p != 0;) {
        const auto byte = static_cast<unsigned char>(*p);
        // A lead byte right before the terminator counts as a character of its own; taking two
        // bytes there would step over the terminator.
        if (TokIsLeadByte(byte) && p[1] != 0) {
            out[count++] = byte << 8 | static_cast<unsigned char>(p[1]);
            p += 2;
        } else {
            out[count++] = byte;
            ++p;
        }
    }
    return count;
}

// Moves the point over the token it stands on; the columns passed.
int StepPoint(const ProgramEditor* editor, Point* point)
{
    const unsigned code = EditorTokenCode(editor, point->index);
    const int bytes = EditorTokenBytes(editor, point->index);
    point->index += bytes;
    if (EndsScreenLine(code)) {
        // The rest of the line counts as passed: a newline in column 3 answers kEditorColumns - 2,
        // its own cell included.
        const int passed = kEditorColumns + 1 - static_cast<int>(point->column);
        point->column = 1;
        ++point->line;
        return passed;
    }
    const int width = EditorTokenWidth(code);
    point->column += width;
    // A loop, since a name wider than a line wraps more than once. Three columns from column
    // kEditorColumns - 1 give kEditorColumns + 2, which becomes column 2 of the next line; the
    // column thus ends between 1 and kEditorColumns.
    while (point->column > kEditorColumns) {
        point->column -= kEditorColumns;
        ++point->line;
    }
    return width;
}

Point PointOf(const ProgramEditor* editor, std::uint32_t index)
{
    // Walks from the text's start, because where a token shows depends on the widths and newlines
    // before it. Lines are counted in the whole text, not in the view, and an index past the end
    // gives the end's place.
    Point point{1, 1, 1};
    while (point.index < index && point.index < editor->end)
        StepPoint(editor, &point);
    return point;
}

void PutCell(Cells cells, std::uint32_t firstLine, std::uint32_t line, std::uint32_t column, Cell cell)
{
    // Clips to the view, so a token that starts above the first line or runs below the last still
    // shows the part that falls inside.
    if (line < firstLine || line >= firstLine + kEditorRows)
        return;
    cells[line - firstLine][column - 1] = cell;
}

// The cells of the view from the editor's first line.
void LayOut(const ProgramEditor* editor, Cells cells)
{
    // The size is taken from the type: as a parameter, cells is only a pointer. Zeroed cells count
    // as blank, which covers line rests and everything behind the text's end.
    std::memset(cells, 0, sizeof(Cells));
    const std::uint32_t lastLine = editor->firstLine + kEditorRows - 1;
    Point point{1, 1, 1};
    while (point.index < editor->end && point.line <= lastLine) {
        unsigned chars[kTokenTextBytes];
        const unsigned code = EditorTokenCode(editor, point.index);
        const int count = TokenCharacters(code, chars);
        std::uint32_t line = point.line;
        std::uint32_t column = point.column;
        for (int k = 0; k < count; ++k) {
            // Each character carries its token's start index, so a name that wraps over two rows
            // is still known as one token when a selection is drawn.
            PutCell(cells, editor->firstLine, line, column, Cell{chars[k], point.index});
            // A line-ending token shows just its first character, however long its name is, since
            // StepPoint gives it the rest of the line.
            if (EndsScreenLine(code))
                break;
            if (++column > kEditorColumns) {
                column = 1;
                ++line;
            }
        }
        StepPoint(editor, &point);
    }
}

void CellsToRows(const Cells cells, char rows[kEditorRows][kEditorRowBytes])
{
    for (int r = 0; r < kEditorRows; ++r) {
        // The pointer moves on by one or two bytes per character, so a row has a fixed number of
        // columns but not of bytes.
        char* p = rows[r];
        for (int c = 0; c < kEditorColumns; ++c)
            AppendCharCode(p, cells[r][c].code == 0 ? ' ' : cells[r][c].code);
        *p = 0;
    }
}

void ScrollRowsUp(ProgramEditor* editor)
{
    // Source and target overlap, hence memmove. The row that comes into view is left empty, so the
    // rows are incomplete until RedrawFrom builds them again.
    std::memmove(editor->rows[0], editor->rows[1], sizeof(editor->rows[0]) * (kEditorRows - 1));
    editor->rows[kEditorRows - 1][0] = 0;
}

void ScrollRowsDown(ProgramEditor* editor)
{
    std::memmove(editor->rows[1], editor->rows[0], sizeof(editor->rows[0]) * (kEditorRows - 1));
    editor->rows[0][0] = 0;
}

// The token start on the line a vertical move aims at: the last one at or
// left of the column (a newline ending the line before the column is one),
// so the cursor never stops in the blank rest of a line.
std::uint32_t VerticalTarget(const ProgramEditor* editor, std::uint32_t line, std::uint32_t column)
{
    Point point{1, 1, 1};
    std::uint32_t target = 1;
    // With tokens starting in columns 1, 4 and 6 of the line and column 5 wanted, the target is
    // taken at 1 and 4, and the walk stops at 6, answering the token in column 4. If a token from
    // an earlier line covers the whole line, that token is the answer.
    while (point.line < line || (point.line == line && point.column <= column)) {
        target = point.index;
        // The end is a valid target but has no token to step over; without this stop the loop
        // would stay on it for good.
        if (point.index >= editor->end)
            break;
        StepPoint(editor, &point);
    }
    return target;
}

std::uint32_t TargetUp(const ProgramEditor* editor, const Point& at)
{
    // Up on the first line goes to the text's start, as down on the last line goes to its end.
    return at.line == 1 ? 1 : VerticalTarget(editor, at.line - 1, at.column);
}

std::uint32_t TargetDown(const ProgramEditor* editor, const Point& at)
{
    const Point last = PointOf(editor, editor->end);
    if (at.line >= last.line)
        return editor->end;
    // When the cursor's token also covers the next line up to the column, this answers the
    // cursor's own index and the cursor would be stuck.
    const std::uint32_t target = VerticalTarget(editor, at.line + 1, at.column);
    if (target > at.index)
        return target;
    // A token wider than a line covers the whole next line: pass it.
    return at.index + EditorTokenBytes(editor, at.index);
}

} // namespace

unsigned EditorTokenCode(const ProgramEditor* editor, std::uint32_t index)
{
    // The end is one past the last byte, so no token starts there and 0 stands for none.
    if (index >= editor->end)
        return 0;
    // The index counts from 1 and the array from 0, so text[index] is already the token's second
    // byte.
    const TokByte lead = editor->text[index - 1];
    return TokIsLeadByte(lead) ? (lead << 8 | editor->text[index]) : lead;
}

int EditorTokenBytes(const ProgramEditor* editor, std::uint32_t index)
{
    if (index >= editor->end)
        return 0;
    return TokIsLeadByte(editor->text[index - 1]) ? 2 : 1;
}

int EditorTokenWidth(unsigned code)
{
    unsigned chars[kTokenTextBytes];
    return TokenCharacters(code, chars);
}

bool EndsScreenLine(unsigned code)
{
    return code == kEditNewline || code == kEditDisplayMark;
}

std::uint32_t EditorPreviousToken(const ProgramEditor* editor, std::uint32_t index)
{
    std::uint32_t previous = 1;
    // With index at the end, the last token is the answer, which is how the cursor steps back from
    // behind the text.
    for (std::uint32_t i = 1; i < index && i < editor->end; i += EditorTokenBytes(editor, i))
        previous = i;
    return previous;
}

void EditorPointOf(const ProgramEditor* editor, std::uint32_t index, std::uint32_t* line, std::uint32_t* column)
{
    const Point point = PointOf(editor, index);
    *line = point.line;
    *column = point.column;
}

void RedrawFrom(ProgramEditor* editor, std::uint32_t index, std::uint32_t, std::uint32_t row)
{
    const Point point = PointOf(editor, index);
    editor->firstLine = point.line >= row ? point.line - row + 1 : 1;
    Cells cells;
    LayOut(editor, cells);
    CellsToRows(cells, editor->rows);
}

void EditorPlaceCursor(ProgramEditor* editor)
{
    const Point point = PointOf(editor, editor->cursor);
    if (point.line < editor->firstLine)
        editor->firstLine = point.line;
    if (point.line >= editor->firstLine + kEditorRows)
        editor->firstLine = point.line - kEditorRows + 1;
    editor->row = point.line - editor->firstLine + 1;
    editor->column = point.column;
}

void PrintEditorRows(const ProgramEditor* editor)
{
    for (int r = 0; r < kEditorRows; ++r) {
        LocateText(1, r + 2);
        PrintTextWidth(editor->rows[r], kEditorColumns);
    }
    LocateText(static_cast<int>(editor->column), static_cast<int>(editor->row) + 1);
    ShowInputModeCursor();
}

void RestoreEditorRows(ProgramEditor* editor)
{
    // Only the picture comes back; cursor and first line keep their values.
    std::memcpy(editor->rows, editor->savedRows, sizeof(editor->rows));
    PrintEditorRows(editor);
}

void DrawSelection(const ProgramEditor* editor)
{
    const std::uint32_t low = std::min(editor->anchorIndex, editor->endIndex);
    std::uint32_t high = std::max(editor->anchorIndex, editor->endIndex);
    // Makes the bound exclusive and takes in the later end's whole token. Anchor 5 and end 3, with
    // two bytes at 5, reverse the tokens starting from 3 up to 6.
    high += EditorTokenBytes(editor, high);
    Cells cells;
    // Laid out anew from the text, since the stored rows don't tell which token a character
    // belongs to.
    LayOut(editor, cells);
    for (int r = 0; r < kEditorRows; ++r) {
        for (int c = 0; c < kEditorColumns; ++c) {
            const Cell& cell = cells[r][c];
            const bool reversed = cell.code != 0 && cell.token >= low && cell.token < high;
            char text[3] = {};
            char* p = text;
            AppendCharCode(p, cell.code == 0 ? ' ' : cell.code);
            LocateText(c + 1, r + 2);
            PrintCharMode(text, reversed ? PRINT_REVERSE : 0);
        }
    }
    LocateText(static_cast<int>(editor->column), static_cast<int>(editor->row) + 1);
}

int MoveCursorRight(int, ProgramEditor* editor)
{
    if (editor->cursor >= editor->end)
        return 0;
    // Starts from the stored row and column instead of scanning the text, so both must match the
    // cursor. The row stands in for the line, as StepPoint only adds to it.
    Point point{editor->cursor, editor->row, editor->column};
    const int passed = StepPoint(editor, &point);
    editor->cursor = point.index;
    editor->column = point.column;
    editor->row = point.line;
    while (editor->row > kEditorRows) {
        --editor->row;
        ++editor->firstLine;
        ScrollRowsUp(editor);
        editor->scrolled = 1;
        // The anchor's row is counted within the view, so it shifts against the scroll to stay on
        // its text line.
        if (editor->selecting != 0)
            --editor->anchorRow;
    }
    return passed;
}

int MoveCursorLeft(int, ProgramEditor* editor)
{
    if (editor->cursor <= 1)
        return 0;
    const std::uint32_t previous = EditorPreviousToken(editor, editor->cursor);
    // Found by a scan from the start: stepping back over a newline lands in a column that the
    // present place doesn't tell.
    const Point point = PointOf(editor, previous);
    const unsigned code = EditorTokenCode(editor, previous);
    editor->cursor = previous;
    editor->column = point.column;
    while (point.line < editor->firstLine) {
        --editor->firstLine;
        ScrollRowsDown(editor);
        editor->scrolled = 1;
        if (editor->selecting != 0)
            ++editor->anchorRow;
    }
    editor->row = point.line - editor->firstLine + 1;
    return EndsScreenLine(code) ? 0 : EditorTokenWidth(code);
}

void StepCursor(int key, ProgramEditor* editor)
{
    // Taken before anything moves, because the vertical targets are measured from the old line and
    // column.
    const Point at = PointOf(editor, editor->cursor);
    switch (key) {
    case KEY_CTRL_LEFT:
        MoveCursorLeft(key, editor);
        break;
    case KEY_CTRL_RIGHT:
        MoveCursorRight(key, editor);
        break;
    case KEY_CTRL_UP:
        editor->cursor = TargetUp(editor, at);
        break;
    case KEY_CTRL_DOWN:
        editor->cursor = TargetDown(editor, at);
        break;
    default:
        return;
    }
    // The vertical cases set only the index; this derives row and view from it, and the redraw
    // then fills rows that the horizontal moves scrolled in empty.
    EditorPlaceCursor(editor);
    RedrawFrom(editor, editor->cursor, editor->column, editor->row);
}

void MoveCursor(int key, ProgramEditor* editor)
{
    StepCursor(key, editor);
    PrintEditorRows(editor);
}

bool WalkRightTo(ProgramEditor* editor, std::uint32_t index)
{
    BreakDisable();
    BreakEnable();
    bool broken = false;
    // Stops at the first token start at or behind index, or at the text's end. Scrolled-in rows
    // stay empty and a Break leaves the cursor midway, so the caller has to redraw or restore.
    while (editor->cursor < index && editor->cursor < editor->end) {
        MoveCursorRight(KEY_CTRL_RIGHT, editor);
        if (BreakPressed() != 0) {
            broken = true;
            break;
        }
    }
    BreakDisable();
    if (broken)
        ShowErrorBox(kErrBreak);
    return !broken;
}

EditorPlace SaveEditorPlace(const ProgramEditor* editor)
{
    // The rows are not part of the place; a caller that walks and may go back must save them
    // separately.
    return EditorPlace{editor->firstLine, editor->cursor, editor->column, editor->row};
}

void RestoreEditorPlace(ProgramEditor* editor, const EditorPlace& place)
{
    editor->firstLine = place.firstLine;
    editor->cursor = place.cursor;
    editor->column = place.column;
    editor->row = place.row;
}
