// Math input text: an expression typed in two dimensions, kept as one
// token string in which structure codes mark the templates (fractions,
// roots, powers, integrals, sums, derivatives, logarithms with a base,
// lists and matrices).
//
// Structure codes (one-byte tokens, never shown as characters):
//   0x1A slot open        0x1B slot close       0x1C separator
//   0x1D template open    0x1E template close   0x1F mixed-fraction mark
//   0x84 / 0x94 list open / close
//   0xA4 / 0xB4 matrix or row open / row or matrix close
//   0xD8 the empty-slot mark (a slot that holds nothing yet)
//
// The 15 templates (T the start token):
//   id  T       kind  layout
//    0  0x86    1     T 1D 1A radicand 1B 1E
//    1  0x8D    4     T 1A function 1C lower 1C upper 1B
//    2  0x97    1     T 1D 1A argument 1B 1E
//    3  0xA5    1     T 1D 1A exponent 1B 1E
//    4  0xA8    6     T 1A exponent 1B (the base is the operand before T)
//    5  0xB5    1     T 1D 1A exponent 1B 1E
//    6  0xB8    3     T 1D 1A index 1B 1A radicand 1B 1E
//    7  0xBB    3     T 1D 1A numerator 1B 1A denominator 1B 1E
//    8  0x7F26  2     T 1A function 1C point 1B
//    9  0x7F27  2     T 1A function 1C point 1B
//   10  0x7F29  4     T 1A term 1C variable 1C first 1C last 1B
//   11  0x7F5C  7     T 84 item 1C item ... 94
//   12  0x7F5D  8     T A4 (A4 cell 1C cell ... B4)... B4
//   13  0x7F5F  5     T 1F 1D 1A whole 1B 1A numerator 1B 1A denominator 1B 1E
//   14  0x7F85  2     T 1A base 1C argument 1B
// A start token is a template only when its kind's marker follows it;
// otherwise kinds 2 and 4 read as functions with a parenthesis (class 10),
// the others as ordinary tokens.
//
// Math texts also come from memory images, so every operation here treats
// the text as outside input: positions are byte offsets into a MathText,
// which knows where its bytes end; nothing reads before offset 0 or at or
// past the length (those bytes read as the terminator), and markers that do
// not nest end a walk instead of leading it astray.
#pragma once

#include "calcsys/memory/TokenString.h"

#include <cstdint>

// A math input text: its bytes and their count before the terminator.
struct MathText {
    const TokByte* bytes;
    int length;

    // The byte at an offset; 0 outside the text.
    std::uint8_t At(int offset) const { return offset >= 0 && offset < length ? bytes[offset] : 0; }
};

// The text of a terminated token string, counted as the token-string library
// counts it but never past limit bytes (a token cut by the limit is left out).
MathText MathTextOf(const TokByte* text, int limit = 4096);

// Structure codes.
enum : std::uint8_t {
    MATH_SLOT_OPEN = 0x1A,
    MATH_SLOT_CLOSE = 0x1B,
    MATH_SEPARATOR = 0x1C,
    MATH_TEMPLATE_OPEN = 0x1D,
    MATH_TEMPLATE_CLOSE = 0x1E,
    MATH_MIXED_MARK = 0x1F,
    MATH_LIST_OPEN = 0x84,
    MATH_LIST_CLOSE = 0x94,
    MATH_ROW_OPEN = 0xA4,
    MATH_ROW_CLOSE = 0xB4,
    MATH_EMPTY_SLOT = 0xD8,
};

// Token classes.
enum MathClass : int {
    MATH_CLASS_ORDINARY = 0,
    MATH_CLASS_TEMPLATE = 1,
    MATH_CLASS_SLOT_OPEN = 2,
    MATH_CLASS_SLOT_CLOSE = 3,
    MATH_CLASS_NO_ROLE = 4,
    MATH_CLASS_SEPARATOR = 5,
    MATH_CLASS_TEMPLATE_OPEN = 6,
    MATH_CLASS_TEMPLATE_CLOSE = 7,
    MATH_CLASS_PAREN_OPEN = 8,
    MATH_CLASS_PAREN_CLOSE = 9,
    MATH_CLASS_FUNCTION = 10,
    MATH_CLASS_BRACE_OPEN = 11,
    MATH_CLASS_BRACE_CLOSE = 12,
    MATH_CLASS_SQUARE_OPEN = 13,
    MATH_CLASS_SQUARE_CLOSE = 14,
    MATH_CLASS_LIST_OPEN = 15,
    MATH_CLASS_LIST_CLOSE = 16,
    MATH_CLASS_ROW_OPEN = 17,
    MATH_CLASS_ROW_CLOSE = 18,
    MATH_CLASS_END = 19,
};

enum : int {
    MATH_NO_TEMPLATE = 100,
    MATH_ID_SQRT = 0,
    MATH_ID_INTEGRAL = 1,
    MATH_ID_ABS = 2,
    MATH_ID_EXP = 3,
    MATH_ID_POWER = 4,
    MATH_ID_TEN_POWER = 5,
    MATH_ID_XROOT = 6,
    MATH_ID_FRACTION = 7,
    MATH_ID_DERIVATIVE = 8,
    MATH_ID_SECOND_DERIVATIVE = 9,
    MATH_ID_SUM = 10,
    MATH_ID_LIST = 11,
    MATH_ID_MATRIX = 12,
    MATH_ID_MIXED = 13,
    MATH_ID_LOG_BASE = 14,
};

// The longest math input text that is shown (a value text).
constexpr int kMathTextMax = 1024;
// The longest math input text that the editor changes.
constexpr int kMathEditMax = 255;

// The start of the token after the one at pos (the text length at the end).
int MathNextToken(const MathText& t, int pos);

// Byte length of the token at an offset (2 for a lead byte with its second
// byte inside the text); 0 at or past the end.
int MathTokenLength(const MathText& t, int pos);
// Token code at an offset (lead * 256 + second byte); 0 at or past the end.
unsigned MathTokenCode(const MathText& t, int pos);
// Offset of the token before pos, or -1 at the start.
int MathPrevToken(const MathText& t, int pos);

// ---- navigation
int MathTokenClass(const MathText& t, int pos);
int MathTemplateId(const MathText& t, int pos);
int MathTemplateKind(const MathText& t, int pos);
// Offset from the start token to the first byte of slot n; 0 when there is
// no such slot (and for lists and matrices).
int MathSlotOffset(const MathText& t, int tpl, int n);
// Offset of the template's closing marker from its start token (the text's
// end when the template is cut off).
int MathTemplateLength(const MathText& t, int tpl);
// Bytes of one slot, list item or cell up to its separator or closing marker.
int MathSlotLength(const MathText& t, int pos);
int MathListItemOffset(const MathText& t, int tpl, int n);
int MathMatrixCellOffset(const MathText& t, int tpl, int row, int column);
int MathBracketExtent(const MathText& t, int pos, bool commaStop);
bool MathBracketMatches(const MathText& t, int pos);
int MathOperandLength(const MathText& t, int pos);

// 1 when the text's structure codes nest as the templates require, within
// maxDepth nested templates; otherwise 0 with the offset of the first marker
// out of place (or of the end where one is missing) in *fault.
bool MathStructureValid(const MathText& t, int maxDepth, int* fault);

// ---- whole-text operations on terminated token strings
// True when the text can be evaluated; false with the fault's offset left in
// the math cursor (MathState.cursor).
bool MathCheckExpr(const TokByte* text);
// Writes the linear token text of a math input text into target (size
// bytes). Mode 0 also maps the linear offset linearPos back to the math text
// and leaves it in MathState.cursor; mode 2 drops the brackets around
// one-operand slots of roots, fractions and the like; other modes work as
// mode 0 without the map. False, with an empty target, when the result would
// not fit.
bool MathToLinear(const TokByte* source, TokByte* target, int size, int linearPos, int mode);
// 1 when *pos lies inside a template: *pos becomes its start, *slot the slot
// (list item, matrix row) and *column the matrix column; 0 with *pos -1.
int MathFindTemplate(const MathText& t, int* pos, int* slot, int* column);

// ---- the math display state shared by the layout and the editor
struct MathDisplayState {
    TokByte* text;          // the text last shown or edited
    std::uint16_t cursor;   // byte offset, or scroll steps when no cursor is shown
    std::uint8_t margin;    // left margin
    std::int16_t yOffset;
    std::uint8_t arrows;
    std::uint8_t drawing;   // off while measuring
    std::uint8_t enabled;   // off while a template measures its slots
    std::uint8_t showCursor;
    std::uint8_t vScroll;
    std::uint16_t hScroll;
    std::int16_t cursorX;
    std::int16_t cursorY;
    std::int16_t cursorRight;
    TokByte* backupOwner;   // the text the backup was taken from
    TokByte backup[kMathEditMax + 1];
    std::uint16_t backupCursor;
    std::uint8_t listGuard;
    std::uint8_t matrixRows;
    std::uint8_t matrixColumns;
    std::uint8_t depth;     // nesting of the layout in progress
};
extern MathDisplayState MathState;
