// Fixed-width number fields for tables, lists, matrices, graph read-outs and
// function lists: independent of the Display setting, rounded to ten digits
// (except the wide field) and then cut to the digits that fit. The texts are
// number texts as in NumberDisplay.h; every failure writes "ERROR".
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/NumberDisplay.h"

// Field part rules: the part's text (sign not written) into out; the sign
// into *sign (0 for zero); returns 0 for plain text, 1 for the exponent form,
// -1 for a cell that cannot be taken apart.
int FieldPart6(char* out, const oneside_bcd* part, int* sign);
int FieldPart5(char* out, const oneside_bcd* part, int* sign);
int FieldPart13(char* out, const oneside_bcd* part, int* sign);
int FieldPart10(char* out, const oneside_bcd* part, int* sign);
int FieldPart9(char* out, const oneside_bcd* part, int* sign);

void FormatValue6(const complex_bcd* value, char* out);      // right-aligned in 6
void FormatValue6Polar(const complex_bcd* value, char* out); // right-aligned in 6
void FormatReal13(const complex_bcd* value, char* out);      // right-aligned in 13
void FormatValue14(const complex_bcd* value, char* out);     // right-aligned in 14
void FormatValue14Polar(const complex_bcd* value, char* out);
// Left-aligned, filled to 14 with a non-zero imaginary part, else to 10.
void FormatValueWide(const complex_bcd* value, char* out);

// Right-aligns the text in n character positions (a two-byte character is
// one position); a longer text keeps its first n characters; n < 1 gives an
// empty text.
void PadLeftToWidth(char* out, const char* text, int n);
// The text's characters, then blanks, until n positions (at least one) are
// written; a longer text is cut to n characters.
void PadRightToWidth(char* out, const char* text, int n);
