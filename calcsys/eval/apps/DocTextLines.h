// Copying, joining and splitting the text lines of the open line document, as the
// line editor does with DEL at the start of a text line and EXE inside one.
#pragma once

#include "calcsys/documents/LineDocument.h"
#include "calcsys/memory/TokenString.h"

#include <cstdint>

// The line editor's working text: 255 bytes and the terminator.
constexpr int kDocWorkTextBytes = 256;

// The width and height of a text shown as two-dimensional text; an empty
// text takes one character cell (6 x 8).
void DocMeasureText(const TokByte* text, LineInfo* info);

// DEL at the start of the current text line: when the line above is text
// too, the two become one line holding the text above followed by `work`,
// the cursor at the joint, the current line and top on the joined line.
// Nothing happens when either line is not text or the joined text would not
// fit the working text; Memory ERROR when main memory lacks the room. 1 when
// joined.
int DocJoinLines(TokByte* work, std::uint16_t* cursor);

// EXE inside the current text line: the line keeps the text before the
// cursor and a new text line after it takes the rest, becoming the current
// line with the cursor at its start (`work` then holds its text). Memory
// ERROR, and nothing changed, without the room. 1 when split.
int DocSplitLine(TokByte* work, std::uint16_t* cursor);

// Copies the text of the current calculation input or text line to the
// clipboard (two-dimensional and linear); Memory ERROR when it does not
// fit. An empty line, and any other kind of line, copies nothing.
void DocCopyLine();
