// The token stream: the one reader of token strings that the evaluator, the
// statement interpreter and the memory system share, and the predicates that
// classify the current token.
//
// A token string is zero-terminated; a lead byte (TokIsLeadByte) starts a
// two-byte token whose second byte may take any value. A two-byte token's
// code is lead * 256 + second.
//
// The read position is a pointer to the next unread byte, owned by the caller
// and passed by address. The operations that look behind the position also
// take the start of the text and never read before it.
#pragma once

#include "calcsys/memory/TokenString.h"

#include <cstdint>

#pragma pack(push, 1)

// The current token: the lead byte (a one-byte token, a lead byte, or one of
// the implied-multiplication marks 0xF8 and 0xFA) and, for a two-byte token,
// its second byte.
struct TokenCell {
    std::uint8_t lead;
    std::uint8_t second;
};

#pragma pack(pop)

static_assert(sizeof(TokenCell) == 2, "a token cell is two bytes");

// Implied-multiplication marks written into the lead byte: a value follows
// (0xF8), or a function or bracket follows (0xFA).
constexpr std::uint8_t kTokImplicitValue = 0xF8;
constexpr std::uint8_t kTokImplicitFunction = 0xFA;

// The cell's token code: lead * 256 + second for a lead byte, else the lead.
unsigned TokenCellCode(const TokenCell* cell);

// ---- reader operations

// Reads the token at the position and steps over it. When the cell's lead is
// 0 (the end was reached) nothing happens. At the terminator the lead becomes
// 0 and the position stays on it. The byte after a lead byte is always its
// second byte, 0 included (0x7F00 is Xmin), as the token-string library
// counts a text's length.
void NextToken(TokenCell* cell, const TokByte** pos);
// The same on a text whose bytes end before end (outside data that may lack
// its terminator): the end reads as the terminator, and a lead byte in the
// last byte loads that lead with second byte 0 and leaves the position on
// the end, so nothing at or past the end is read.
void NextToken(TokenCell* cell, const TokByte** pos, const TokByte* end);
// Reloads the token that ends just before the position, without moving it;
// a one-byte token sets both cell bytes to it. Nothing before the position
// (the position at the start) leaves the cell unchanged.
void ReReadToken(TokenCell* cell, const TokByte** pos, const TokByte* start);
// Steps back over one token and loads it (a one-byte token in both cell
// bytes). At the start nothing happens.
void PrevToken(TokenCell* cell, const TokByte** pos, const TokByte* start);
// Undoes one NextToken: the position returns to the start of the token just
// read and the cell holds the token before it. At the end token (lead 0)
// nothing happens.
void UngetToken(TokenCell* cell, const TokByte** pos, const TokByte* start);

// ---- predicates: 1 or 0

int IsLetterToken(const TokenCell* cell);
int IsStatSumToken(const TokenCell* cell);
int IsBaseSuffixToken(const TokenCell* cell);
int IsHexDigitToken(const TokenCell* cell);
int IsPolarVarToken(const TokenCell* cell);
int IsFnMemToken(const TokenCell* cell);
int IsConstantToken(const TokenCell* cell);
int IsRelationToken(const TokenCell* cell);
int IsCloseBracket(const TokenCell* cell);
int IsStatResultToken(const TokenCell* cell);
int IsStatementEnd(const TokenCell* cell);
int IsArgSeparator(const TokenCell* cell);
int IsCommaToken(const TokenCell* cell);
int IsArgFunctionToken(const TokenCell* cell);
int IsValueToken7F(const TokenCell* cell);
int IsDigitToken(const TokenCell* cell);
int IsNonzeroDigitToken(const TokenCell* cell);
int IsDecimalNumberChar(const TokenCell* cell);
// Digits of the base-n Mode (setup item 23): 1 binary, 7 octal, 9 decimal,
// any other non-zero value hexadecimal; Mode 0 accepts the decimal digits.
int IsBaseNDigit(const TokenCell* cell);
int IsNumberStart(const TokenCell* cell);
int IsRowOpToken(const TokenCell* cell);
// A relation ends the expression only while bit 1 of setup byte 59 is set.
int IsExprEndToken(const TokenCell* cell);
int IsOpeningBracket(const TokenCell* cell);
int IsMatToken(const TokenCell* cell);
int IsListToken(const TokenCell* cell);
int IsListRefToken(const TokenCell* cell);
int IsPrefixFuncToken(const TokenCell* cell);
int IsInfixOpToken(const TokenCell* cell);
int IsOperandStart(const TokenCell* cell);
int IsPostfixToken(const TokenCell* cell);

// ---- classifiers that may rewrite the cell's lead byte

// The token after an operand starts another operand: its lead becomes 0xF8
// or 0xFA and the answer is 1; 0 when no multiplication is implied.
int MakeImplicitMultiply(TokenCell* cell);
// The token after a complete operand; 0 is a syntax error for the evaluator.
int CheckAfterOperand(TokenCell* cell);
// The token after a postfix operator or closing bracket was applied; 0 for a
// closing bracket or postfix token (the caller handles those).
int CheckAfterPostfix(TokenCell* cell);

// ---- name characters and the shared empty hook

// Characters of storage file names typed on the calculator: digits,
// capital letters, "~", "'", "{" and "}" (never '\' or '/', so a typed name
// cannot leave its folder or name a host file).
bool IsFileNameChar(unsigned code);
// Characters of program names: digits, capital letters, blank, '"', '.',
// "~", "'", "[", "]", "{", "}", r (0xCD), theta (0xCE) and the operator
// tokens 0x89, 0x99, 0xA9, 0xB9.
bool IsProgramNameChar(unsigned code);
// The shared empty hook: 0. The SD-card hook, the add-in count and the
// calculator-side checks that always pass on the PC call it.
int ReturnZero();
