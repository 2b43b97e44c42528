// Token display names: the text that stands for a token on the screen.
//
// Program text, formulas and function definitions are token strings (one-byte
// tokens and two-byte tokens led by 0x7F, 0xE5, 0xE6, 0xF7 or 0xF9). The
// screen shows each token as its display name, a short string of calculator
// characters: a function name followed by a blank ("sin "), a command
// ("ClrText") or simply the character itself. Tokens led by 0xE7, and codes
// outside the six tables, have no name.
#pragma once

#include "calcsys/memory/TokenString.h"

#include <cstdint>

// One table entry: the name (calculator characters, zero-terminated, at most
// kTokenNameMaxBytes bytes) and its flags. Bit 7 of the flags asks for one
// blank after the name; the other bits hold the name's byte length, which the
// display does not read.
struct TokenNameEntry {
    const char* name;
    std::uint8_t flags;
    std::uint8_t reserved[3];
};

constexpr std::uint8_t kTokenNameBlankAfter = 0x80;
constexpr int kTokenNameMaxBytes = 31;
// A display name with its blank and the terminator.
constexpr int kTokenTextBytes = kTokenNameMaxBytes + 2;
// A field of width columns: every column may hold a two-byte character.
constexpr int TokenFieldBytes(int width)
{
    return 2 * width + 1;
}

// The six tables, indexed by the token's low byte.
enum : int {
    TOKEN_TABLE_ONE_BYTE = 0,
    TOKEN_TABLE_7F = 1,
    TOKEN_TABLE_F7 = 2,
    TOKEN_TABLE_F9 = 3,
    TOKEN_TABLE_E5 = 4,
    TOKEN_TABLE_E6 = 5,
    kTokenNameTableCount = 6,
};
using TokenNameTables = TokenNameEntry[kTokenNameTableCount][256];
const TokenNameTables& TokenNameTable();

// The table of a prefix byte (0 for one-byte tokens); -1 for none.
int TokenNameTableOfPrefix(unsigned prefix);

// Writes the display name of a token code (prefix * 256 + second byte, or
// the one-byte code) into out (kTokenTextBytes), with its blank when the
// entry asks for one. A code without a name writes the empty text. Returns
// out.
char* TokenToText(unsigned code, char* out);

// Display columns of a text of calculator characters (a two-byte character
// takes one column).
int TextColumns(const char* text);
// Display columns of the token's name.
int TokenColumns(unsigned code);

// The display text of a token string in exactly width columns, into out
// (TokenFieldBytes(width)): the names one after the other, the last one that
// does not fit cut at a character boundary, blanks after the end of the
// string. A width below 1 gives the empty text. Returns out.
char* TokensToField(const TokByte* tokens, char* out, int width);
