// The token handler table: for every token that starts an operand, the
// handler that produces it and the way the evaluator calls that handler.
//
// Four sub-tables of 256 rows: one-byte tokens (indexed by the token), then
// the tokens with the prefixes 0x7F, 0xF9 and 0xF7 (indexed by the second
// byte). Every other lead byte, 0xE5-0xE7 included, is looked up in the
// one-byte sub-table. Rows without a handler call nothing: kind 1 (Syntax
// ERROR) for most, kind 0 (System ERROR) for the operators and prefix
// functions Det, Arg, Conjg, ReP, ImP, And, Or, 0x7FB2 and Not, which never
// reach the table in a well-formed text.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// How the evaluator calls a row's handler h, and who reads the token after
// the operand.
enum TokenCallKind : std::uint8_t {
    kCallSystemError = 0,  // no call: System ERROR
    kCallSyntaxError = 1,  // no call: Syntax ERROR
    kCallToken = 2,        // h(result, cell); the core reads on
    kCallRead = 3,         // h(result, readPos, cell); the handler reads on
    kCallReadStacks = 4,   // h(result, readPos, cell, stacks); the handler reads on
    kCallResult = 6,       // h(result); the core reads on
    kCallFlags = 7,        // h(result, flags); the core reads on (no row uses it)
    kCallTokenFlags = 9,   // h(result, cell, flags); the core reads on
    kCallFull = 10,        // h(result, readPos, cell, stacks, flags); the handler reads on
};

using TokenHandlerToken = int (*)(complex_bcd*, const TokenCell*);
using TokenHandlerRead = int (*)(complex_bcd*, const TokByte**, TokenCell*);
using TokenHandlerReadStacks = int (*)(complex_bcd*, const TokByte**, TokenCell*, EvalStacks*);
using TokenHandlerResult = int (*)(complex_bcd*);
using TokenHandlerFlags = int (*)(complex_bcd*, std::uint32_t);
using TokenHandlerTokenFlags = int (*)(complex_bcd*, const TokenCell*, std::uint32_t);
using TokenHandlerFull = int (*)(complex_bcd*, const TokByte**, TokenCell*, EvalStacks*, std::uint32_t);

struct TokenHandlerRow {
    std::uint8_t kind = kCallSyntaxError;
    // The handler, of the type its kind names; null for kinds 0 and 1.
    void (*handler)() = nullptr;
};

constexpr int kHandlerSubTables = 4;
constexpr int kHandlerRowsPerTable = 256;

using TokenHandlerRows = TokenHandlerRow[kHandlerSubTables][kHandlerRowsPerTable];
extern const TokenHandlerRows& TokenHandlerTable;

// The row of the token in the cell.
const TokenHandlerRow* TokenHandlerRowOf(const TokenCell* cell);

// Puts a row in place of the one of the token code (as TokenCellCode gives
// it) and answers the row it replaces: the function handlers that come later
// take their rows this way, and tests install stand-ins.
TokenHandlerRow ReplaceTokenHandlerRow(unsigned code, TokenHandlerRow row);

// Calls the row's handler by its kind. Answers 1 with the operand in the
// result and the following token in the cell, or 0 with an error value.
int CallTokenHandler(const TokenHandlerRow* row, const TokByte** readPos, TokenCell* cell, complex_bcd* result,
                     EvalStacks* stacks, std::uint32_t flags);
