// The text scanners of the control-flow statements: forward moves over
// statements, strings and comments, which every forward jump (a false If, a
// finished loop, Break, Goto) walks token by token.
#include "calcsys/eval/ControlFlow.h"

#include "calcsys/eval/StatementTokens.h"

namespace {

bool IsStringStatementToken(unsigned code)
{
    return code == kTokStringPrefix1 || code == kTokStringPrefix3 || code == kTokText || code == kTokLocate;
}

// Reads to the statement end but stops on a quote token, which stays in the
// cell for the caller to skip as a string; at the statement end one more
// token is read.
void MoveStringAware(const TokByte** readPos, TokenCell* cell)
{
    while (IsStatementEnd(cell) == 0 && cell->lead != kTokQuote)
        NextToken(cell, readPos);
    if (cell->lead != kTokQuote)
        NextToken(cell, readPos);
}

} // namespace

void SkipToNextStatement(const TokByte** readPos, TokenCell* cell)
{
    const unsigned first = TokenCellCode(cell);
    const bool afterThenOrElse = first == kTokThen || first == kTokElse;
    if (afterThenOrElse) {
        NextToken(cell, readPos);
        if (cell->lead == kTokQuote)
            return MoveStringAware(readPos, cell);
    }
    if (IsStringStatementToken(TokenCellCode(cell))) {
        NextToken(cell, readPos);
        return MoveStringAware(readPos, cell);
    }
    if (afterThenOrElse)
        return; // the token after Then or Else starts the next statement
    SkipStatement(readPos, cell);
    NextToken(cell, readPos);
}

void SkipStringLiteral(const TokByte** readPos, TokenCell* cell)
{
    do
        NextToken(cell, readPos);
    while (cell->lead != kTokQuote && cell->lead != kTokEnd);
    NextToken(cell, readPos);
}

void SkipStatement(const TokByte** readPos, TokenCell* cell)
{
    while (IsStatementEnd(cell) == 0)
        NextToken(cell, readPos);
}

void SkipComment(const TokByte** readPos, TokenCell* cell)
{
    SkipStatement(readPos, cell);
}
