// Pieces of the text views of generation-7 items: values and token strings in display characters,
// display-font subscripts, and lines ended by CR LF.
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
// The display-font subscript of k: one byte 0xA0 + k below 10, else the tens and the units.
CString Subscript(int k);
// Puts `text` and CR LF at the edit control's caret.
void Line(IKesTextSink* edit, const CString& text);
} // namespace kes7view

class CMcsAccHw517;
namespace kes7view {
// The kind under which the image access class takes an item of this data type (named folders, type
// -2, go by folder and name).
int ImageKind(int dataType);
} // namespace kes7view
