// The seven text rows of a program run: printing, opening and scrolling
// them, laying a token text into them, and right-aligned values with the
// display-mark line below.
#include "calcsys/eval/ProgramOutput.h"

#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"

#include <algorithm>
#include <cstring>

namespace {

// A text longer than the rows keeps its last seven lines; while an input
// line is edited the text after the cursor may fill one line more.
constexpr int kRowsColumns = kRunRows * kRunColumns;
constexpr int kInputColumnsLimit = kRowsColumns + kRunColumns;
constexpr unsigned char kNewline = 0x0D;
constexpr unsigned char kDispMark = 0x0C;

const char kPauseMark[] = "             - Disp -";

// Room for the display text of the rows, one line more and one token name.
constexpr int kDisplayBytes = 2 * (kInputColumnsLimit + kRunColumns) + kTokenTextBytes;

bool EndsLine(const char* p)
{
    const auto c = static_cast<unsigned char>(*p);
    return c == kNewline || c == kDispMark;
}

char* Row(ProgramRunState* state, int row)
{
    return state->rows[row - 1];
}

void BlankRow(ProgramRunState* state, int row)
{
    std::memset(Row(state, row), ' ', kRunRowBytes);
}

// Copies up to a row's bytes of the text into the row and fills the rest with blanks.
void SetRow(ProgramRunState* state, int row, const char* text)
{
    const std::size_t n = std::min<std::size_t>(std::strlen(text), kRunRowBytes);
    std::memcpy(Row(state, row), text, n);
    std::memset(Row(state, row) + n, ' ', kRunRowBytes - n);
}

void PrintLineText(int line, const char* text)
{
    LocateText(1, line);
    PrintTextWidth(text, kRunColumns);
}

void PrintRow(ProgramRunState* state, int row)
{
    char text[kRunRowBytes + 1];
    std::memcpy(text, Row(state, row), kRunRowBytes);
    text[kRunRowBytes] = 0;
    PrintLineText(row, text);
}

void BlankLine(int line)
{
    PrintLineText(line, "");
}

// Rows 2-7 move up one, row 7 is blanked.
void ScrollRows(ProgramRunState* state)
{
    std::memmove(Row(state, 1), Row(state, 2), static_cast<std::size_t>(kRunRows - 1) * kRunRowBytes);
    BlankRow(state, kRunRows);
}

// The display text of a token text, counted in columns; a newline or display
// mark ends its line, so the count rises to the next whole line.
class DisplayText {
public:
    void Append(unsigned code)
    {
        char name[kTokenTextBytes];
        TokenToText(code, name);
        for (const char* p = name; *p != 0; p += CharBytes(p)) {
            ++m_count;
            if (EndsLine(p))
                m_count = (m_count + kRunColumns - 1) / kRunColumns * kRunColumns;
        }
        const std::size_t n = std::strlen(name);
        std::memcpy(m_text + m_bytes, name, n);
        m_bytes += n;
        m_text[m_bytes] = 0;
    }

    // Drops the first line: 21 columns, or up to and including a newline or display mark.
    void DropFirstLine()
    {
        const char* p = m_text;
        for (int columns = 0; columns < kRunColumns && *p != 0; ++columns) {
            const bool ends = EndsLine(p);
            p += CharBytes(p);
            if (ends)
                break;
        }
        m_bytes -= static_cast<std::size_t>(p - m_text);
        std::memmove(m_text, p, m_bytes + 1);
        m_count -= kRunColumns;
    }

    int Count() const { return m_count; }
    const char* Text() const { return m_text; }

private:
    char m_text[kDisplayBytes] = {};
    std::size_t m_bytes = 0;
    int m_count = 0;
};

// Converts the token text, keeping the last seven lines; in mode 0 the lines
// are dropped only up to the token at the cursor, after which the text goes
// on while it fits one line more than the rows.
void ConvertForRows(const TokByte* text, int cursor, int mode, DisplayText* display)
{
    const TokByte* cursorToken = mode == 0 && cursor >= 0 ? text + cursor : nullptr;
    bool cursorReached = false;
    for (const TokByte* p = text; *p != 0; p = TokNext(p)) {
        if (cursorReached && display->Count() >= kInputColumnsLimit)
            break;
        display->Append(TokCode(p));
        while (!cursorReached && display->Count() > kRowsColumns)
            display->DropFirstLine();
        if (p == cursorToken)
            cursorReached = true;
    }
}

// Lays the display text into the rows from the start row; returns the row
// after the one in which the text ended (8 when it did not end above row 8).
int LayOutRows(ProgramRunState* state, const char* text, int start)
{
    const char* p = text;
    for (int row = start; row <= kRunRows; ++row) {
        char* out = Row(state, row);
        int bytes = 0;
        for (int columns = 0; columns < kRunColumns && *p != 0; ++columns) {
            const bool ends = EndsLine(p);
            const int n = CharBytes(p);
            std::memcpy(out + bytes, p, static_cast<std::size_t>(n));
            bytes += n;
            p += n;
            if (ends)
                break;
        }
        std::memset(out + bytes, ' ', static_cast<std::size_t>(kRunRowBytes - bytes));
        if (*p == 0)
            return row + 1;
    }
    return kRunRowsFull;
}

int MarkLine(const ProgramRunState* state)
{
    return std::clamp(state->currentRow, 1, kRunRows);
}

} // namespace

void RedrawRunRows(ProgramRunState* state)
{
    for (int row = 1; row <= kRunRows; ++row)
        PrintRow(state, row);
    if (state->rowsCovered != 0) {
        BlankLine(kRunRowsFull);
        state->rowsCovered = 0;
    }
}

void ClearRunScreen(ProgramRunState* state, int resetCursor)
{
    ClearDisplay();
    if (resetCursor != 0)
        SetCursorKind(0);
    for (int row = 1; row <= kRunRows; ++row)
        BlankRow(state, row);
    state->rowsEnd = 0;
    state->currentRow = 1;
    state->rowsCovered = 0;
}

void OpenRunRow(ProgramRunState* state, int reprint)
{
    if (state->currentRow >= 1 && state->currentRow <= kRunRows) {
        BlankRow(state, state->currentRow);
        return;
    }
    ScrollRows(state);
    if (reprint != 0)
        RedrawRunRows(state);
    state->currentRow = kRunRows;
}

void PrintRunText(ProgramRunState* state, const TokByte* text, int cursor, int mode)
{
    DisplayText display;
    ConvertForRows(text, cursor, mode, &display);
    if (mode == 0) {
        LayOutRows(state, display.Text(), 1);
        RedrawRunRows(state);
        return;
    }
    const int lines = (display.Count() + kRunColumns - 1) / kRunColumns;
    while (state->currentRow > 1 && (state->currentRow + lines > kRunRowsFull || state->currentRow >= kRunRowsFull)) {
        ScrollRows(state);
        state->currentRow = std::min(state->currentRow, kRunRowsFull) - 1;
    }
    const int next = LayOutRows(state, display.Text(), std::max(state->currentRow, 1));
    RedrawRunRows(state);
    state->currentRow = next;
}

void PrintValueRows(ProgramRunState* state, const char* text, int* printState)
{
    const int previous = *printState;
    state->currentRow = std::max(state->currentRow - previous, 1);
    const char* newline = std::strchr(text, kNewline);
    char lines[2][kDisplayBytes] = {};
    int count = 1;
    if (newline != nullptr) {
        std::memcpy(lines[0], text, std::min<std::size_t>(static_cast<std::size_t>(newline - text), kDisplayBytes - 1));
        std::strncpy(lines[1], newline + 1, kDisplayBytes - 1);
        count = 2;
    } else {
        std::strncpy(lines[0], text, kDisplayBytes - 1);
    }
    for (int i = 0; i < count; ++i) {
        char aligned[TokenFieldBytes(kRunColumns)];
        PadLeftToWidth(aligned, lines[i], kRunColumns);
        const int row = std::min(state->currentRow, kRunRows);
        SetRow(state, row, aligned);
        PrintRow(state, row);
        state->currentRow = row + 1;
        OpenRunRow(state, 1);
    }
    if (previous != 0) {
        ShowDispMark(state);
        if (previous == 2 && count == 1 && state->currentRow < kRunRows)
            BlankLine(state->currentRow + 1);
    }
    *printState = count;
}

void ShowDispMark(ProgramRunState* state)
{
    PrintLineText(MarkLine(state), kPauseMark);
}

void ClearDispMark(ProgramRunState* state)
{
    if (state->rowsCovered == 0)
        BlankLine(MarkLine(state));
}

int MeasureTextLine(const TokByte* text, char* displayText)
{
    displayText[0] = 0;
    char* end = displayText;
    int count = 0;
    for (const TokByte* p = text; *p != 0 && count <= kRunColumns; p = TokNext(p)) {
        char name[kTokenTextBytes];
        TokenToText(TokCode(p), name);
        bool ended = false;
        for (const char* c = name; *c != 0; c += CharBytes(c)) {
            ++count;
            ended = ended || EndsLine(c);
        }
        end = std::strcpy(end, name) + std::strlen(name);
        if (ended)
            break;
    }
    return count;
}
