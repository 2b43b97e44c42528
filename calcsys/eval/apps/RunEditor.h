// The run-screen editor: one line of tokens typed on the 21 x 7 text screen,
// kept as a token string and as its display text, both owned by the record.
//
// The same record serves the linear calculation screen and the '?' input of
// programs; each use has an instance of its own. The buffers are plain host
// allocations that grow and shrink in steps of 256 bytes (never handle-heap
// blocks: a program run empties the handle heap while the screen keeps its
// line across EXE).
//
// Positions are 1-based: token cursor 1 stands before the first byte, and the
// lengths are the byte counts + 1, so an empty input has length 1. The input
// is laid out from screen row `inputTop` (0 or less once its first rows have
// scrolled off the top); the screen mirror holds what rows 1-7 show, so the
// history above the input scrolls with it as one text.
#pragma once

#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

constexpr int kRunEditRows = 7;
constexpr int kRunEditColumns = 21;
constexpr int kRunEditRowBytes = 42;  // 21 cells of up to two bytes, blank filled
constexpr int kRunEditMaxTokens = 255;
constexpr int kRunEditBlock = 256;
// The result text holds any text of the number display, which reaches 50
// bytes (two parts of a complex value with their signs, the line break and
// a two-byte mark): a 40-byte field would cut such a result.
constexpr int kRunResultBytes = 64;

struct RunEditContext {
    std::uint32_t textCursor;    // position in the display text
    std::uint32_t textLength;
    std::uint32_t cursorInputRow;
    std::int32_t inputTop;       // screen row of the input's first row
    std::uint32_t tokenCursor;
    std::uint32_t tokenLength;
    std::uint32_t column;        // 1..21
    std::uint32_t row;           // 1..7
    std::uint32_t freshInput;
    std::uint32_t replayShown;
    std::uint32_t replayIndex;   // 1 the oldest .. count the newest, 0 none
    std::uint32_t selecting;
    std::uint32_t baseN;
    std::uint32_t resultShown;
    std::uint32_t errorKept;
    std::uint32_t pasting;
    std::uint32_t scrolledAtExe;
    std::int32_t lastOutputMode;
    std::uint32_t noRedraw;
    std::uint32_t anchorWidth;
    std::uint32_t resultRows;
    std::uint32_t mirrorColumn;
    std::uint32_t overlay;       // a popup covers the rows; RunEditRestoreLine redraws them
    char mirror[kRunEditRows][kRunEditRowBytes];
    char savedMirror[kRunEditRows][kRunEditRowBytes];
    char resultText[kRunResultBytes];
    char* displayText;           // zero terminated
    TokByte* tokens;             // zero terminated
    std::uint32_t displayCapacity;
    std::uint32_t tokenCapacity;
    std::uint32_t anchor[2];     // token position, text position
    std::uint32_t selectionEnd[2];
    complex_bcd lastResult;
};

// ---- the record's life
// Sets the record up for the token text (null: empty) on rows from startRow,
// the cursor at the byte offset; the cursor drawn in the input shape when
// cursorFlag is set. 0, or -1 when memory is short (Memory Full shown).
int EditorStateInit(RunEditContext* editor, int* startRow, const TokByte* text, int cursorOffset, int cursorFlag);
// Frees both buffers; harmless when they are already free.
void EditorStateFree(RunEditContext* editor);

// Frees the buffers when the owner's scope ends, also when it is unwound.
class RunEditOwner {
public:
    explicit RunEditOwner(RunEditContext* editor) : m_editor(editor) {}
    ~RunEditOwner() { EditorStateFree(m_editor); }
    RunEditOwner(const RunEditOwner&) = delete;
    RunEditOwner& operator=(const RunEditOwner&) = delete;

private:
    RunEditContext* m_editor;
};

// ---- editing: 0 (or the key) on success, negative when memory is short
// Inserts a character or token code at the cursor by the insert mode (refused
// codes and a full input leave everything as it was: 0) and redraws.
int RunEditInsertToken(int code, RunEditContext* editor);
// Ans in front of an operator that needs a left operand, at the start of a
// new line after a result; returns the key, or -1 when memory is short.
int RunAutoAnswer(int key, RunEditContext* editor);
// X,theta,T: the graph variable (0x1A in base-n input).
int RunEditVariableKey(RunEditContext* editor);
// DEL: the token before the cursor (insert mode) or at it (overwrite mode).
int RunEditDelete(int key, RunEditContext* editor);
// AC: clears the screen, the mirror and the input; cursor to row 1.
int RunEditClear(int key, RunEditContext* editor);
// Left, right, up and down within the input. 0 on success.
int RunEditCursorKeys(int key, RunEditContext* editor, int flag);
// Redraws the rows a popup covered and gives the cursor the input shape.
void RunEditRestoreLine(RunEditContext* editor);
// Move the cursor over n tokens; the cells passed.
int RunEditCursorBack(const char* text, int key, int n, RunEditContext* editor);
int RunEditCursorForward(const char* text, int key, int n, RunEditContext* editor);

// ---- shared steps of the screens
// Replaces the input by the text (the whole tokens of its first 255 bytes;
// it may be the record's own buffer) with the cursor at the
// byte offset; -1 when memory is short.
int RunEditSetText(RunEditContext* editor, const TokByte* text, std::uint32_t cursorOffset);
// Removes the tokens from byte offset first up to last (not included).
void RunEditRemove(RunEditContext* editor, std::uint32_t first, std::uint32_t last);
// Lays the input out into the mirror, scrolls to keep the cursor on the
// screen, prints the rows (unless pasting) and places the text cursor.
void RunEditRedraw(RunEditContext* editor);
// Prints the mirror's seven rows.
void RunEditPrintMirror(const RunEditContext* editor);
// The number of screen rows the input takes.
int RunEditInputRows(const RunEditContext* editor);
// Scrolls the mirror up (RunScrollUp) or the input down by one row
// (RunScrollDown; the rows above the input become blank).
void RunScrollUp(RunEditContext* editor);
void RunScrollDown(RunEditContext* editor);
// Puts the text cursor on the editor's cursor in the input shape.
void RunEditShowCursor(const RunEditContext* editor);
// The byte length of the input.
inline std::uint32_t RunEditBytes(const RunEditContext* editor)
{
    return editor->tokenLength - 1;
}

// ---- the '?' input line of programs
struct ProgramRunState;
// Edits the input of a '?' statement on the run's output screen with an
// editor of its own: 2 after EXE with the text in the 256-byte buffer, 1
// after AC (the text copied back too), 0 with Memory ERROR in the value when
// memory ran short. When the value holds an error and the buffer a text (the
// text was refused), editing starts again on row 1 with that text and the
// cursor at the read position, which points into the buffer where the
// text's reading stopped (behind the token it could not use).
int InputCommandLine(const TokByte** readPos, complex_bcd* value, ProgramRunState* state, TokByte* buffer,
                     int* cursorFlag);
