// Small routines that the list editor, the test result screens, the
// statistics graph trace, the spreadsheet screen and the graph traces share: a
// three-way comparison of two values, a text printed flush with the right
// edge of a text line, and the characters that may start or make up a formula
// typed into a value input.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// 0 when a equals b, -1 when a < b, 1 otherwise (also when a comparison fails,
// as with an error value).
int CompareRealValues(const oneside_bcd* a, const oneside_bcd* b);

// Prints the text on the cursor's text line so that it ends in column 21,
// writing blanks between the cursor and the text.
void PrintRightAligned(const char* text);

// 1 for the character codes allowed in a formula text: the digits, the
// letters A-Z, a fixed set of symbol codes and the two-byte code 0x7F50;
// 0 for all others.
int IsFormulaChar(unsigned int code);
