// Text forms shared by the generation-5 data classes: the 9-byte value cells of lists, matrices and
// settings records as escaped ASCII (text files) or display characters (views), and the name fields
// of text-file headers.
#pragma once
#include "platform/CString.h"
#include "platform/Types.h"

namespace gen5 {

constexpr int kCellSize = 9;

// The value of a cell, with its imaginary cell when it has one (null: none, read as zero), as
// escaped ASCII text (`display` false) or in display characters. An error value gives an empty text.
CString CellText(const BYTE* real, const BYTE* imag, bool display);
// A value text as cells: the real cell (with its complex flag set for a complex value) and the
// imaginary cell (zero for a real value); false when the text holds nothing.
bool ParseCellText(const CString& text, BYTE* real, BYTE* imag, bool& complex);

// The value of a name field of a text-file header ("File Name:LIST 1"): everything after the ':' up
// to the line end, blanks inside the name and before it included. False when there is nothing but
// blanks.
bool GetNameFieldValue(const CString& line, int pos, CString& value);
// Stores the codes of a code field of a text file (an option name, a record's name, a password),
// as GetNameFieldValue takes its value, at most `room` of them, at `target`; the count stored.
// Nothing (0) when the value is blanks only, or when the codes kept spell nothing but blanks again
// (the value's other characters spell no code): the writer never writes such a field, a field of
// fill or zeros is written as no value, and so it reads as no value.
int StoreCodeFieldValue(const CString& line, int pos, BYTE* target, int room);

} // namespace gen5
