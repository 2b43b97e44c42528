// Math input editing: typing tokens and whole templates at the cursor,
// moving over the structure, up and down between stacked slots, deleting,
// clearing and pasting the natural-display clipboard; and the value text
// that shows a computed value in the same two-dimensional form.
//
// The text being edited and its cursor are the math display state
// (MathText.h). Before every change the editor copies the text and cursor
// into the backup, which the display puts back when the edited text cannot
// be laid out. Texts longer than kMathEditMax bytes are shown but never
// edited.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/memory/MathText.h"

#include <cstdint>

// Results of MathLineKey.
enum : int {
    MATH_KEY_PASTED = 0,
    MATH_KEY_HANDLED = 1,
    MATH_KEY_RIGHT_AT_END = 2,
    MATH_KEY_LEFT_AT_START = 3,
    MATH_KEY_NO_SLOT_ABOVE = 4,
    MATH_KEY_NO_SLOT_BELOW = 5,
};

// Value texts: a buffer of kMathValueTextBytes holds any of them.
constexpr int kMathValueTextBytes = 1025;

// 0x1A..0x1F, 0x84, 0x94, 0xA4, 0xB4.
bool IsMathStructureCode(unsigned code);
// The token before pos ends an operand (a fraction must not follow it).
bool MathIsOperandEnd(const MathText& t, int pos);

// Types one code at the cursor (a template when templateFlag is 1 and the
// code starts one); the new cursor offset. The text's buffer holds
// kMathEditMax + 1 bytes.
std::uint16_t MathEditKeyAt(TokByte* text, std::uint16_t cursor, unsigned code, int templateFlag);
// The typing operation on the math display state (MathState.text and
// MathState.cursor); work is a scratch buffer of kMathEditMax + 1 bytes.
void MathInsertCode(unsigned code, int templateFlag, TokByte* work);
// AC, the cursor keys, DEL and PASTE on the text; other keys give 1.
int MathLineKey(TokByte* text, int maximum, std::uint16_t* cursor, std::int32_t* key);
// Inserts the natural-display clipboard at the cursor.
void MathPasteClip(int maximum);
// One editable position forward (1) or back (0).
void MathStepCursor(int direction);
// Steps the cursor of MathState forward onto an editable position when it
// stands on a structure code that is not one (the display does this before
// it shows a cursor).
void MathStepOntoEditable(const MathText& t);

// The value as a math input text: true with templates, false when plain
// (the plain text still written) or when it cannot be shown (empty text).
bool ValueToMathText(TokByte* out, const complex_bcd* value);
// One fraction or mixed fraction written with fraction marks as its template.
void FractionTextToMath(TokByte* out, const TokByte* text, int length);
