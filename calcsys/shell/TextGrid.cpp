// The text grid, its cursor and the two text printers.
#include "calcsys/shell/TextGrid.h"

#include "calcsys/memory/TokenString.h"
#include "calcsys/shell/Fonts.h"
#include "calcsys/shell/ScreenBuffer.h"

#include <cstring>

// Draws text into the screen buffer in two sizes and keeps the text cursor. Standard text passes
// one character at a time from PrintTextMode through PrintCharMode and PrintAtCursorMode to
// PrintAt, and TextCursor carries the position from one character to the next. PrintAt can also be
// called with a pixel position, but a line-down code in its text still moves TextCursor.line.
// Small text gets its position from the caller, and PrintMiniCore draws it pixel by pixel. Cursor
// columns and lines are stored from 0, while the Text and At functions count them from 1.
TextCursorState TextCursor;

namespace text_grid {
namespace {

constexpr int kLastCellX = 120;      // x of the last grid column
constexpr int kRightEdgeMask = 0x03; // pixel columns 126 and 127 in the last screen byte
constexpr int kBlankMiniWidth = 4;
constexpr int kMiniRows = 6;
// With this limit PrintMiniCore stops at the right screen edge instead of counting down a pixel
// budget.
constexpr int kNoLimit = -1;

constexpr unsigned kMoveLeft = 0xF9C8;
constexpr unsigned kMoveRight = 0xF9C9;
constexpr unsigned kLineDown = 0xF9CA;
constexpr unsigned kLineStart = 0xF9CD;

// Cursor kind -> shape; kinds without an entry give shape 0.
struct KindShape {
    int kind;
    int shape;
};
// Searched in both directions, so each kind and each shape may stand here only once; otherwise
// SaveCursor and RestoreCursor would not give back the same shape.
constexpr KindShape kKindShapes[] = {{1, 1},   {3, 2},   {4, 4},   {5, 8},   {6, 16},
                                     {7, 17},  {9, 18},  {10, 20}, {11, 24}, {12, 64}};

// Pixels that replace mode keeps around a glyph drawn at x mod 8 = s, in the
// first and in the second screen byte.
constexpr std::uint8_t kKeepFirst[8] = {0x03, 0x81, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};
// At s = 3 the six glyph columns fill the low five bits of the first byte and the top bit of the
// second, so 0xE0 and 0x7F are kept. Up to s = 2 the glyph fits in the first byte and the second
// is kept whole.
constexpr std::uint8_t kKeepSecond[8] = {0xFF, 0xFF, 0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07};

// The next character code of a text, 0 at its end (the pointer then stays
// on the terminator). A prefix byte followed by the terminator ends the text
// too, so nothing behind it is read.
unsigned NextCode(const unsigned char*& p)
{
    const unsigned first = *p;
    if (first == 0)
        return 0;
    ++p;
    if (TokIsLeadByte(first) == 0)
        return first;
    const unsigned second = *p;
    if (second == 0)
        return 0;
    ++p;
    return first << 8 | second;
}

// Unsigned bytes keep values from 0x80 up positive, so 0xF9 followed by 0xCA joins to 0xF9CA and
// matches the layout codes.
const unsigned char* Bytes(const char* text)
{
    return reinterpret_cast<const unsigned char*>(text);
}

int ShapeOfKind(int kind)
{
    for (const KindShape& k : kKindShapes) {
        if (k.kind == kind)
            return k.shape;
    }
    return 0;
}

int KindOfShape(int shape)
{
    for (const KindShape& k : kKindShapes) {
        if (k.shape == shape)
            return k.kind;
    }
    return 0;
}

// XOR wins when both mode bits are set. The keep mask matters only in replace mode, where it saves
// the neighbouring pixels.
void CombineByte(std::uint8_t* cell, std::uint8_t bits, std::uint8_t keep, int mode)
{
    if (mode & PRINT_XOR)
        *cell ^= bits;
    else if (mode & PRINT_OR)
        *cell |= bits;
    else
        *cell = static_cast<std::uint8_t>((*cell & keep) | bits);
}

// Draws one standard glyph with its top-left pixel at (x, y), 0 <= x < 128;
// rows above or below the screen are left out.
void DrawGlyph(int x, int y, const std::uint8_t* glyph, int mode, bool clearRightEdge)
{
    const int s = x % 8;
    const int column = x / 8;
    for (int r = 0; r < kTextCellHeight; ++r) {
        const int row = y + r;
        if (row < 0 || row >= kVramHeight)
            continue;
        // Reversing flips only the six glyph columns; without the 0xFC mask the two spare bits
        // would be set in the pixels next to the cell.
        std::uint8_t g = glyph[r];
        if (mode & PRINT_REVERSE)
            g = static_cast<std::uint8_t>(~g & 0xFC);
        std::uint8_t* line = &Vram[row * kVramRowBytes];
        CombineByte(&line[column], static_cast<std::uint8_t>(g >> s), kKeepFirst[s], mode);
        // The last screen byte has no right neighbour, so a glyph that crosses the edge loses its
        // remaining columns instead of running into the next row.
        if (column + 1 < kVramRowBytes)
            CombineByte(&line[column + 1], static_cast<std::uint8_t>(g << (8 - s)), kKeepSecond[s], mode);
        if (clearRightEdge)
            line[kVramRowBytes - 1] &= static_cast<std::uint8_t>(~kRightEdgeMask);
    }
}

// Moves the pen by a layout code; false for any other code.
bool ApplyLayoutCode(unsigned code, int* x, int* y)
{
    switch (code) {
    case kMoveLeft: *x -= kTextCellWidth; return true;
    case kMoveRight: *x += kTextCellWidth; return true;
    case kLineDown:
        *y += kTextCellHeight;
        // The cursor line follows the pen so that the next character printed at the cursor lands
        // on the new line. It stops at the last line while y goes on growing, which ends PrintAt's
        // loop below the screen.
        if (TextCursor.line + 1 < kTextLines)
            ++TextCursor.line;
        return true;
    case kLineStart: *x = 0; return true;
    default: return false;
    }
}

// Row r (0..5) of a small glyph, left-aligned to bit 7.
std::uint8_t MiniRow(const std::uint8_t* glyph, int width, int r)
{
    // Narrow glyphs pack two rows into a byte, the even row in the high half: row 3 is the low
    // half of glyph[1]. Wider glyphs have one byte per row for five rows, and the sixth row is
    // blank.
    if (width <= 4) {
        const std::uint8_t pair = glyph[r / 2];
        return static_cast<std::uint8_t>(r % 2 == 0 ? pair & 0xF0 : pair << 4);
    }
    return r < 5 ? glyph[r] : 0;
}

int BlankRowsAbove(int mode)
{
    switch (mode & 0xF0) {
    case 16: return 1;
    case 32: return 2;
    default: return 0;
    }
}

// Draws the first `drawn` columns of a small glyph at (x, y); pixels off the
// screen are left out.
void DrawMiniGlyph(int x, int y, const std::uint8_t* glyph, int width, int drawn, int mode)
{
    // Applied after reversing, so only the drawn columns are flipped: drawn = 3 gives 0xE0. The
    // extra rows above start as 0 and turn solid in reverse.
    const std::uint8_t widthMask = static_cast<std::uint8_t>(0xFF << (8 - drawn));
    for (int r = -BlankRowsAbove(mode); r < kMiniRows; ++r) {
        std::uint8_t bits = r < 0 ? 0 : MiniRow(glyph, width, r);
        if (mode & MINI_REVERSE)
            bits = static_cast<std::uint8_t>(~bits);
        bits &= widthMask;
        for (int c = 0; c < drawn; ++c) {
            const bool on = (bits & (0x80 >> c)) != 0;
            if ((mode & MINI_OR) && !on)
                continue;
            SetPixel(x + c, y + r, on ? 1 : 0);
        }
    }
}

// One character as its bytes and a terminator.
void CodeBytes(unsigned code, char out[3])
{
    char* end = out;
    AppendCharCode(end, code);
    *end = 0;
}

// The first character of a text as its bytes and a terminator.
void FirstCharacter(const char* text, char out[3])
{
    const unsigned char* p = Bytes(text);
    CodeBytes(NextCode(p), out);
}

} // namespace
} // namespace text_grid

void TextCursorReset()
{
    TextCursor = TextCursorState{};
}

// A position outside the grid gives 0 and leaves the cursor where it was.
int Locate(int column, int line)
{
    if (column < 0 || column >= kTextColumns || line < 0 || line >= kTextLines)
        return 0;
    TextCursor.column = static_cast<std::uint8_t>(column);
    TextCursor.line = static_cast<std::uint8_t>(line);
    return 1;
}

void LocateText(int column, int line)
{
    Locate(column - 1, line - 1);
}

// Shape 0 is accepted although it has no table entry; any other unlisted shape is refused and
// changes nothing.
int SetCursorShape(int shape)
{
    if (shape != 0 && text_grid::KindOfShape(shape) == 0)
        return 0;
    TextCursor.shape = static_cast<std::uint16_t>(shape);
    return 1;
}

void SetCursorVisible(int flag)
{
    TextCursor.visible = flag != 0 ? 1 : 0;
}

int GetCursorState(int out[4])
{
    out[0] = TextCursor.column;
    out[1] = TextCursor.line;
    out[2] = TextCursor.shape;
    out[3] = TextCursor.visible;
    return TextCursor.visible;
}

// A hidden cursor is saved as kind -1, so its shape is not recorded.
void SaveCursor(SavedTextCursor* out)
{
    out->kind = TextCursor.visible != 0 ? text_grid::KindOfShape(TextCursor.shape) : -1;
    out->column = TextCursor.column + 1;
    out->line = TextCursor.line + 1;
    out->rawPosition = TextCursor.rawPosition;
}

int GetCursorKind()
{
    SavedTextCursor saved;
    SaveCursor(&saved);
    return saved.kind;
}

void SetCursorKind(int kind)
{
    TextCursor.shape = static_cast<std::uint16_t>(text_grid::ShapeOfKind(kind));
    TextCursor.visible = 1;
    TextCursor.rawPosition = 0;
}

void CursorOff()
{
    TextCursor.visible = 0;
}

void RestoreCursor(const SavedTextCursor* saved)
{
    // A raw position is put back without the range check; any other goes through Locate, which
    // ignores one outside the grid.
    if (saved->rawPosition != 0) {
        TextCursor.column = static_cast<std::uint8_t>(saved->column - 1);
        TextCursor.line = static_cast<std::uint8_t>(saved->line - 1);
    } else {
        LocateText(saved->column, saved->line);
    }
    if (saved->kind == -1)
        CursorOff();
    else
        SetCursorKind(saved->kind);
    // This must come last, because SetCursorKind clears rawPosition.
    TextCursor.rawPosition = saved->rawPosition;
}

// Returns the x behind the last character. Printing ends at the end of the text, at the right or
// bottom edge, or at a code without a glyph.
int PrintAt(int x, int y, const char* text, int mode, int full)
{
    const unsigned char* p = text_grid::Bytes(text);
    while (x < kVramWidth && y < kVramHeight) {
        const unsigned code = text_grid::NextCode(p);
        if (code == 0)
            break;
        // A character that starts left of the screen is skipped whole, even if part of it would
        // show: from x = -3 the first is dropped and the second is drawn at 3. Layout codes met
        // here are skipped too.
        if (x < 0) {
            x += kTextCellWidth;
            continue;
        }
        if (text_grid::ApplyLayoutCode(code, &x, &y))
            continue;
        const std::uint8_t* glyph = GetGlyph8x8(code);
        if (glyph == nullptr)
            break;
        if (y + kTextCellHeight >= 0)
            text_grid::DrawGlyph(x, y, glyph, mode, full == 0 && x == text_grid::kLastCellX);
        x += kTextCellWidth;
    }
    return x;
}

int PrintAtFull(int x, int y, const char* text, int mode)
{
    return PrintAt(x, y, text, mode, 1);
}

int PrintAtCursorMode(const char* text, int mode)
{
    const int x = PrintAt(kTextCellWidth * TextCursor.column, kTextCellHeight * TextCursor.line, text, mode, 0);
    // After a character in the last column x is 126, which would give column 21, so the cursor
    // stays on column 20. A move left from column 0 is likewise held at 0.
    const int column = x >= text_grid::kLastCellX + kTextCellWidth ? kTextColumns - 1 : x / kTextCellWidth;
    TextCursor.column = static_cast<std::uint8_t>(column < 0 ? 0 : column);
    return 0;
}

void PrintCharMode(const char* code, int mode)
{
    char one[3];
    text_grid::FirstCharacter(code, one);
    PrintAtCursorMode(one, mode);
}

void PrintChar(const char* code)
{
    PrintCharMode(code, 0);
}

void PrintCharReverse(const char* code)
{
    PrintCharMode(code, PRINT_REVERSE);
}

void AppendCharCode(char*& p, unsigned code)
{
    if (code > 0xFF)
        *p++ = static_cast<char>(code >> 8);
    *p++ = static_cast<char>(code & 0xFF);
}

// Kinds 1 and 11 pad with spaces up to lastColumn, counted from 1; 10 and 11 print in reverse.
// With the cursor at column 2, lastColumn 5 and the text "A", the A goes to column 2, spaces go to
// 3 and 4, and the cursor ends at 5.
void PrintTextMode(int kind, const char* text, int lastColumn)
{
    const bool reverse = kind == 10 || kind == 11;
    const bool fill = kind == 1 || kind == 11;
    const unsigned char* p = text_grid::Bytes(text != nullptr ? text : "");
    for (;;) {
        const int column = TextCursor.column; // 0-based, before printing
        if (fill && column + 1 > lastColumn)
            return;
        const unsigned code = text_grid::NextCode(p);
        if (code == 0 && !fill)
            return;
        char one[3];
        text_grid::CodeBytes(code == 0 ? ' ' : code, one);
        PrintCharMode(one, reverse ? PRINT_REVERSE : 0);
        // The cursor does not move past the last column, so without this stop further characters
        // would overprint it, and padding to column 21 or more would never end.
        if (column == kTextColumns - 1)
            return; // printed in column 21
    }
}

void PrintText(const char* text)
{
    PrintTextMode(0, text, 0);
}

void PrintTextReverse(const char* text)
{
    PrintTextMode(10, text, 0);
}

void PrintTextWidth(const char* text, int lastColumn)
{
    PrintTextMode(1, text, lastColumn);
}

void PrintTextWidthReverse(const char* text, int lastColumn)
{
    PrintTextMode(11, text, lastColumn);
}

void PrintText(const char* text, bool reversed)
{
    PrintTextMode(reversed ? 10 : 0, text, 0);
}

void PrintTextAt(int column, int line, const char* text, bool reversed)
{
    LocateText(column, line);
    PrintText(text, reversed);
}

void PrintTextWidth(const char* text, int lastColumn, bool reversed)
{
    PrintTextMode(reversed ? 11 : 1, text, lastColumn);
}

// Swaps the two low bits, so style 1 becomes mode 2 and style 17 becomes 18. An upper part other
// than 0, 16 or 32 gives plain 16 and drops the low bits.
int MiniStyleToMode(int style)
{
    const int low = style & 3;
    const int high = style & ~3;
    if (high != 0 && high != 16 && high != 32)
        return 16;
    return high | (low & 1) << 1 | (low & 2) >> 1;
}

// Moves *x on by each glyph's full width. Without a limit, 0 means the next glyph would cross the
// right edge and was not drawn. With one, 0 means the last glyph was cut: limit 10 with three
// glyphs of width 4 draws 4, 4 and 2 columns, yet *x grows by 12.
int PrintMiniCore(int* x, int* y, const char* text, int mode, int limit)
{
    static const std::uint8_t kBlank[5] = {};
    const unsigned char* p = text_grid::Bytes(text);
    int remaining = limit;
    bool lastWhole = true;
    for (;;) {
        if (limit != text_grid::kNoLimit && remaining <= 0)
            return lastWhole ? 1 : 0;
        const unsigned code = text_grid::NextCode(p);
        if (code == 0)
            return 1;
        int width = 0;
        const std::uint8_t* glyph = GetMiniGlyph(code, &width);
        if (glyph == nullptr)
            return 1;
        // A glyph of width 0 is drawn as a blank four pixels wide, so it still clears or reverses
        // its cell and moves the pen.
        if (width == 0) {
            width = text_grid::kBlankMiniWidth;
            glyph = kBlank;
        }
        int drawn = width;
        if (limit == text_grid::kNoLimit) {
            if (*x + width > kVramWidth)
                return 0;
        } else {
            drawn = width < remaining ? width : remaining;
            remaining -= drawn;
            lastWhole = drawn == width;
        }
        text_grid::DrawMiniGlyph(*x, *y, glyph, width, drawn, mode);
        *x += width;
    }
}

int PrintMiniText(int x, int y, const char* text, int mode, int limit)
{
    return PrintMiniCore(&x, &y, text, mode, limit);
}

int PrintMiniChar(int* x, int* y, const char* code, int mode)
{
    char one[3];
    text_grid::FirstCharacter(code, one);
    return PrintMiniCore(x, y, one, mode, text_grid::kNoLimit);
}

int PrintMiniCode(int x, int y, unsigned code, int style)
{
    char one[3];
    text_grid::CodeBytes(code & 0xFFFF, one);
    // PrintMiniChar moves the local x, so the result is the position behind the character, or 0 if
    // it did not fit.
    return PrintMiniChar(&x, &y, one, MiniStyleToMode(style)) != 0 ? x : 0;
}

int PrintMiniCharAtPixel(int x, int y, unsigned code, int style)
{
    return PrintMiniCode(x, y, code, style);
}

int PrintMiniCharAt(int column, int line, unsigned code, int style)
{
    return PrintMiniCode(4 * (column - 1), 8 * line - 6, code, style);
}

int PrintMiniString(int x, int y, const char* text, int /*limit*/, int style)
{
    const int mode = MiniStyleToMode(style);
    const unsigned char* p = text_grid::Bytes(text);
    for (;;) {
        const unsigned char* start = p;
        if (text_grid::NextCode(p) == 0)
            return x;
        // Each call draws only the first character at start, while p has already moved to the
        // next. Characters drawn before one that does not fit stay on the screen.
        if (PrintMiniChar(&x, &y, reinterpret_cast<const char*>(start), mode) == 0)
            return 0;
    }
}

int PrintAtPixel(int x, int y, const char* text, int style)
{
    return PrintMiniString(x, y, text, 0, style);
}

int PrintMiniAt(int column, int line, const char* text, int style)
{
    const int x = PrintMiniString(4 * (column - 1), 8 * line - 6, text, 0, style);
    // Turns the end position back into a column counted from 1, rounding down: both x = 20 and x =
    // 21 give 6.
    return x == 0 ? 0 : x / 4 + 1;
}

int PrintMiniTextLimit(int x, int y, const char* text, int limit, int style)
{
    return PrintMiniCore(&x, &y, text, MiniStyleToMode(style), limit) != 0 ? x : 0;
}
