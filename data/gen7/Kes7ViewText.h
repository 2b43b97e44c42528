// Pieces of the text views of generation-7 items: values and token strings in display characters,
// and lines ended by CR LF.
#pragma once
#include "calcsys/numbers/ValueCell.h"
#include "platform/CString.h"

class IKesTextSink;

namespace kes7view {
// A value (one 12-byte cell, or a complex pair) as display text.
CString ValueText(const complex_bcd& value);
CString ValueText(const oneside_bcd& value);
// A token string of `length` bytes as display text (it ends at a 0x00 or 0xFF byte).
CString TokenText(const char* codes, int length);
// Puts `text` and CR LF at the edit control's caret.
void Line(IKesTextSink* edit, const CString& text);
} // namespace kes7view
