// Value text for the program interpreter: a value as plain ASCII, and the
// variable hooks of the transfer commands, which move nothing on this
// platform.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// Room for the text of one real value, terminator included.
constexpr int kAsciiValueBytes = 64;

// Appends the value's Norm 2 text to out (a zero-terminated text with at
// least kAsciiValueBytes bytes free), the calculator's characters made ASCII:
// the exponent marks 'E', the negative signs '-', 0x89 '+', the fraction
// mark 'a'.
void BcdToAscii(const oneside_bcd* cell, char* out);

// Variable indexes of mode 0: 0..25 A to Z, 26 theta, 27 r, 28 Ans.
constexpr int kVariableIndexCount = 29;
// Mode 0 reads the letter variable (an index outside 0..28: 4); mode 1: 0;
// any other mode: 2.
int VariableToText(int mode, int index);
// 0 for modes 0 and 1, else 2.
int VariableFromTextStub(int mode, const char* text);
