// Math layout: a math input text (MathText.h) laid out as nested boxes and
// drawn into Vram, and the empty hook that the calculator system calls where
// the calculator would refresh its display or report progress.
//
// The same recursive layout runs twice: first to measure (drawing off), then
// to draw. A template measures its slots with the enabled switch off before
// it places them. Layout coordinates: a token is laid out at a point (x, y),
// y being its reference line; a character at (x, y) has its cell's top-left
// pixel at (x - horizontal scroll, y - 3 - vertical scroll). The drawing area
// is columns margin..127, rows 0..56.
#pragma once

#include "calcsys/memory/MathText.h"

#include <cstdint>

// A box: width, height and the pixels below the reference line.
struct MathBox {
    std::uint16_t width;
    std::uint8_t height;
    std::uint8_t descent;
};

// Height above the baseline.
inline int MathBoxAscent(const MathBox& b)
{
    return b.height - b.descent;
}
// Keeps the larger ascent and the larger descent of the two (each clamped to
// a byte); the width is left.
void MathMergeBox(MathBox* into, const MathBox& other);

// Layouts taller than this, or nested deeper than kMathLayoutDepth, fail.
constexpr int kMathMaxHeight = 120;
constexpr int kMathLayoutDepth = 32;

// Lays out and (when draw is set) draws the text; 1 when it fits the
// 128-pixel width, 0 when it is scrolled or cut (or cannot be shown). The
// cursor comes back stepped off a structure code, restored with the backup
// text, or (without a cursor) as the scroll step count used.
int MathShowExpr(TokByte* text, std::uint16_t* cursor, int xOffset, int yOffset, int showCursor, int arrows, int draw,
                 int* height, int* width);

// The box of the operand before a power template, which MathLayout leaves
// for MathLayoutPower: the base its exponent refers to.
extern MathBox MathPowerBase;

// One level: from pos to the end of its slot, item, cell or bracket group.
bool MathLayout(const MathText& t, int pos, MathBox* box, int x, int y);

bool MathLayoutRoot(const MathText& t, int tpl, MathBox* box, int x, int y);
bool MathLayoutIntegral(const MathText& t, int tpl, MathBox* box, int x, int y);
bool MathLayoutPower(const MathText& t, int tpl, MathBox* box, int x, int y);
bool MathLayoutXRoot(const MathText& t, int tpl, MathBox* box, int x, int y);
bool MathLayoutFraction(const MathText& t, int tpl, MathBox* box, int x, int y);
bool MathLayoutDerivative(const MathText& t, int tpl, MathBox* box, int x, int y);
bool MathLayoutSecondDerivative(const MathText& t, int tpl, MathBox* box, int x, int y);
bool MathLayoutSum(const MathText& t, int tpl, MathBox* box, int x, int y);
bool MathLayoutList(const MathText& t, int tpl, MathBox* box, int x, int y);
bool MathLayoutMatrix(const MathText& t, int tpl, MathBox* box, int x, int y);
bool MathLayoutMixedFraction(const MathText& t, int tpl, MathBox* box, int x, int y);
bool MathLayoutLogBase(const MathText& t, int tpl, MathBox* box, int x, int y);

// Clipped primitives in layout coordinates; they draw nothing while drawing
// or enabling is off.
void MathDrawLine(int x1, int y1, int x2, int y2);
void MathDrawHLine(int x1, int x2, int y);
void MathDrawVLine(int x, int y1, int y2);
void MathDrawPixel(int x, int y);
void MathDrawText(const char* text, int x, int y);
// The token's display name (without its last character on request); its
// width in pixels, 6 per character.
int MathDrawToken(unsigned code, int x, int y, bool stripLast);
// A bracket of a class (8, 10, 11, 13 open; 9, 12, 14 close) as tall as the box.
void MathDrawBracket(const MathBox& box, int x, int y, int bracketClass);
// Records the cursor where the layout reaches it, and shows it while drawing.
void MathCursorAt(const MathText& t, int x, int y, int pos);

// Sets the size of typed matrix templates to 1 row and 1 column.
void MathMatrixSizeReset();
// The math display state as at load time, the matrix size 1 by 1.
void MathDisplayReset();

// Does nothing.
void EmptyHook();
