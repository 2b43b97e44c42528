// The 21 by 8 text grid with its cursor, and the two text printers: the
// standard font (6 by 8 cells) at any pixel position or at the cursor, and
// the small proportional font at a pixel position or on a 4 by 8 grid.
//
// Texts are zero-terminated strings of calculator characters: one-byte codes
// and two-byte codes led by a prefix byte (0x7F, 0xE5, 0xE6, 0xE7, 0xF7,
// 0xF9). The standard printer obeys four layout codes that draw nothing:
// 0xF9C8 one cell left, 0xF9C9 one cell right, 0xF9CA one line down, 0xF9CD
// back to the left edge.
//
// No printer writes outside Vram: rows below the screen are cut, whatever y
// the caller gives.
#pragma once

#include <cstdint>

// The standard font's grid: 21 columns by 8 lines of 6 by 8 pixel cells.
constexpr int kTextColumns = 21;
constexpr int kTextLines = 8;
constexpr int kTextCellWidth = 6;
constexpr int kTextCellHeight = 8;

// The cursor of the text grid (the work-variable image copies it as laid out).
struct TextCursorState {
    std::uint8_t column;      // 0 to 20
    std::uint8_t line;        // 0 to 7
    std::uint16_t shape;
    std::uint8_t visible;
    std::int32_t rawPosition; // the saved record placed the cursor without a range check
};
extern TextCursorState TextCursor;

// A cursor saved by SaveCursor and put back by RestoreCursor.
struct SavedTextCursor {
    std::int32_t kind;   // 1..12, 0 for shape 0 or an unlisted shape, -1 when hidden
    std::int32_t column; // 1..21
    std::int32_t line;   // 1..8
    std::int32_t rawPosition;
};

// Puts the cursor back to its load-time value.
void TextCursorReset();

// Cursor. Locate counts from 0 and returns 1, or 0 (no change) out of range;
// LocateText counts from 1 and ignores values out of range.
int Locate(int column, int line);
void LocateText(int column, int line);
// Shapes 0, 1, 2, 4, 8, 16, 17, 18, 20, 24 and 64; 1 when accepted.
int SetCursorShape(int shape);
void SetCursorVisible(int flag);
// column, line (0-based), shape, visible; returns visible.
int GetCursorState(int out[4]);
void SaveCursor(SavedTextCursor* out);
int GetCursorKind();
// Shape by the kind (1 -> 1, 3 -> 2, 4 -> 4, 5 -> 8, 6 -> 16, 7 -> 17,
// 9 -> 18, 10 -> 20, 11 -> 24, 12 -> 64, others 0), visible, raw flag 0.
void SetCursorKind(int kind);
void CursorOff();
void RestoreCursor(const SavedTextCursor* saved);

// Standard-font print modes (flags).
enum : int {
    PRINT_REVERSE = 1,
    PRINT_XOR = 16,
    PRINT_OR = 32,
};

// Prints at pixel (x, y); returns the x at which it stopped. Unless full is
// set, a character in the last grid column (x = 120) clears the two pixel
// columns 126 and 127 beside it.
int PrintAt(int x, int y, const char* text, int mode, int full);
int PrintAtFull(int x, int y, const char* text, int mode);
// Prints at the cursor cell and moves the cursor column behind the text
// (20 at the right edge). Returns 0.
int PrintAtCursorMode(const char* text, int mode);
// One one- or two-byte character at the cursor.
void PrintCharMode(const char* code, int mode);
void PrintChar(const char* code);
void PrintCharReverse(const char* code);
// Writes a character code at p as its bytes (a code above 0xFF as its prefix
// byte and its second byte) and moves p behind them; no terminator.
void AppendCharCode(char*& p, unsigned code);
// Kinds 0 and 10 (reverse) print to the end of the text or after column 21;
// kinds 1 and 11 (reverse) fill up to the 1-based last column, with blanks
// after the text's end and the rest cut off.
void PrintTextMode(int kind, const char* text, int lastColumn);
void PrintText(const char* text);
void PrintTextReverse(const char* text);
void PrintTextWidth(const char* text, int lastColumn);
void PrintTextWidthReverse(const char* text, int lastColumn);
// The same, reversed when asked: for rows that show a selection bar.
void PrintText(const char* text, bool reversed);
void PrintTextWidth(const char* text, int lastColumn, bool reversed);
// The text at column, line (counted from 1, as LocateText), reversed or not.
void PrintTextAt(int column, int line, const char* text, bool reversed = false);

// Small-font printer modes (flags): 1 reverse, 2 OR; bits 4..7 exactly 16
// give one blank row above the glyphs, exactly 32 two.
enum : int {
    MINI_REVERSE = 1,
    MINI_OR = 2,
};
// Public styles swap bits 0 and 1 (style bit 0 means OR, bit 1 reverse);
// styles other than 0..3, 16..19, 32..35 give mode 16.
int MiniStyleToMode(int style);

// The small-font printer. A limit of -1 stops before a glyph that would
// pass the right edge (returns 0); another limit is a width in pixels that
// the glyphs use up, the last one cut to fit (returns 0 when one was cut).
// Returns 1 when the text ended. x moves behind every glyph (by its full
// width, also when cut).
int PrintMiniCore(int* x, int* y, const char* text, int mode, int limit);
int PrintMiniText(int x, int y, const char* text, int mode, int limit);
int PrintMiniChar(int* x, int* y, const char* code, int mode);
// One character as a 16-bit code; the x behind it, or 0 when it did not fit.
int PrintMiniCode(int x, int y, unsigned code, int style);
int PrintMiniCharAtPixel(int x, int y, unsigned code, int style);
// On the small grid: x = 4 (column - 1), y = 8 line - 6.
int PrintMiniCharAt(int column, int line, unsigned code, int style);
// Character by character; the final x, or 0 as soon as one does not fit.
int PrintMiniString(int x, int y, const char* text, int limit, int style);
int PrintAtPixel(int x, int y, const char* text, int style);
// On the small grid; the next free 1-based small column, or 0 when cut.
int PrintMiniAt(int column, int line, const char* text, int style);
// The x behind the text, or 0 when the limit cut it.
int PrintMiniTextLimit(int x, int y, const char* text, int limit, int style);
