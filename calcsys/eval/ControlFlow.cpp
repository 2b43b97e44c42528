// The block stack and the block statements: If/Else/IfEnd, For/Next,
// While/WhileEnd, Do/LpWhile and Break.
//
// A level's innermost open block is its current block; the older ones are
// handle-heap frames chained through the link field. Loops go back to a
// stored read position; forward jumps scan the text, counting the blocks
// opened and closed on the way, with the level's saved-block count as the
// counter's start.
#include "calcsys/eval/ControlFlow.h"

#include "calcsys/eval/ControlFlowParts.h"
#include "calcsys/eval/OperandParsing.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/StatementTokens.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"

#include <cstring>

namespace {

bool IsTrue(const complex_bcd* condition)
{
    // A complex condition is compared by its first cell, without the complex flag.
    oneside_bcd first = condition->re;
    first.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
    oneside_bcd zero;
    RealZero(&zero);
    return RealIsEqual(&first, &zero) == 0;
}

// Token by token to the IfEnd that closes the current If (the counter at its
// start value), strings and comments skipped. At an Else there (when
// stopAtElse) the Else flag is set and execution goes on after it. The end of
// text ends the scan too: an If left open is dropped at the end.
int ScanIfBody(const TokByte** readPos, TokenCell* cell, ProgramLevel* level, bool stopAtElse)
{
    const int start = level->savedBlockCount;
    int counter = start;
    NextToken(cell, readPos);
    for (;;) {
        const unsigned code = TokenCellCode(cell);
        if (code == kTokEnd)
            return 1;
        if (code == kTokQuote) {
            SkipStringLiteral(readPos, cell);
            continue;
        }
        if (code == kTokComment) {
            SkipComment(readPos, cell);
        } else if (code == kTokIf) {
            ++counter;
        } else if (code == kTokIfEnd) {
            if (counter == start) {
                PopControlBlock(level);
                NextToken(cell, readPos);
                return 1;
            }
            --counter;
        } else if (code == kTokElse && stopAtElse && counter == start) {
            level->currentBlock.variableOrElse = 1;
            cell->lead = kTokNewline;
            return 1;
        }
        NextToken(cell, readPos);
    }
}

// Statement by statement from the token after the cell's separator to the
// closer of the current loop; the opener raises the counter and a nested
// closer lowers it. Leaves the cell on the closer; 0 with Syntax ERROR at
// the end of text.
int ScanToLoopCloser(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramLevel* level,
                     unsigned opener, unsigned closer)
{
    const int start = level->savedBlockCount;
    int counter = start;
    NextToken(cell, readPos);
    for (;;) {
        const unsigned code = TokenCellCode(cell);
        if (code == kTokEnd)
            return SetErrorValue(kErrSyntax, result);
        if (code == kTokQuote) {
            SkipStringLiteral(readPos, cell);
            continue;
        }
        if (code == kTokComment) {
            SkipComment(readPos, cell);
            continue;
        }
        if (code == opener) {
            ++counter;
        } else if (code == closer) {
            if (counter == start)
                return 1;
            --counter;
        }
        SkipToNextStatement(readPos, cell);
    }
}

// The loop test of For and Next: the cell holds the For statement's separator.
int ForLoopTest(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                ProgramLevel* level, const oneside_bcd* current)
{
    ControlBlock& block = level->currentBlock;
    if (cell->lead == kTokDisplayMark)
        state->outputMode = kRunOutputValue;
    oneside_bcd left{};
    oneside_bcd zero{};
    RealSubtract(&block.end, current, &left);
    RealDivide(&left, &block.step, &left);
    const int below = RealIsLess(&left, RealZero(&zero));
    if (ValueErrorCode(&left) != 0 || below < 0)
        return SetErrorValue(kErrSyntax, result);
    if (below == 0) {
        complex_bcd value{};
        value.re = *current;
        AlphaSet(block.variableOrElse, &value);
        return 1;
    }
    if (ScanToLoopCloser(readPos, cell, result, level, kTokFor, kTokNext) == 0)
        return 0;
    PopControlBlock(level);
    NextToken(cell, readPos);
    return 1;
}

int ForStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                 ProgramLevel* level)
{
    const complex_bcd kept = *result;
    if (PushControlBlock(level, result) == 0)
        return 0;
    oneside_bcd start{};
    if (ParseForStatement(readPos, cell, result, &level->currentBlock, &start, true) == 0)
        return 0;
    level->currentBlock.loopPosition = *readPos;
    level->currentBlock.kind = kBlockFor;
    oneside_bcd moved{};
    RealAdd(&start, &level->currentBlock.step, &moved);
    if (RealIsEqual(&moved, &start) == 1) {
        UngetToken(cell, readPos, state->statementStart);
        return SetErrorValue(kErrArgument, result);
    }
    *result = kept;
    return ForLoopTest(readPos, cell, result, state, level, &start);
}

int NextStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                  ProgramLevel* level)
{
    ControlBlock& block = level->currentBlock;
    if (block.kind != kBlockFor)
        return SetErrorValue(kErrSyntax, result);
    *readPos = block.loopPosition;
    ReReadToken(cell, readPos, level->textStart);
    AlphaGet(block.variableOrElse, result);
    if (ToRealOperand(result, 0) == 0)
        return 0;
    oneside_bcd current{};
    RealAdd(&result->re, &block.step, &current);
    result->re = current;
    return ForLoopTest(readPos, cell, result, state, level, &current);
}

// The While test: at the loop position the condition decides between the
// body and the token after the matching WhileEnd.
int WhileTest(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramLevel* level)
{
    *readPos = level->currentBlock.loopPosition;
    cell->lead = kTokColon; // any token but the end, so that the condition is read
    if (EvalRealExpression(readPos, cell, result, 2) == 0)
        return 0;
    if (IsTrue(result)) {
        cell->lead = kTokColon;
        return 1;
    }
    if (ScanToLoopCloser(readPos, cell, result, level, kTokWhile, kTokWhileEnd) == 0)
        return 0;
    PopControlBlock(level);
    NextToken(cell, readPos);
    return 1;
}

} // namespace

// ---- the block stack

int PushControlBlock(ProgramLevel* level, complex_bcd* result)
{
    const McsHandle frame = HandleHeapAlloc(sizeof(ControlBlock));
    if (frame == kNullHandle)
        return SetErrorValue(kErrMemory, result);
    std::memcpy(HandleHeapBlock(frame), &level->currentBlock, sizeof(ControlBlock));
    level->currentBlock.link = frame;
    ++level->savedBlockCount;
    return 1;
}

void PopControlBlock(ProgramLevel* level)
{
    const McsHandle frame = level->currentBlock.link;
    const std::uint8_t* saved = HandleHeapBlock(frame);
    if (saved == nullptr) {
        // A frame freed with the whole heap (a run that ended): nothing is left to restore.
        level->currentBlock = ControlBlock{};
        level->savedBlockCount = 0;
        return;
    }
    std::memcpy(&level->currentBlock, saved, sizeof(ControlBlock));
    HandleHeapFree(frame);
    --level->savedBlockCount;
}

void UnwindProgramLevels(ProgramLevel* level)
{
    while (level->savedBlockCount > 0)
        PopControlBlock(level);
    for (int depth = SetupGetByte(kCallDepthSetupByte); depth > 0; --depth)
        SetupSetByte(kCallDepthSetupByte, static_cast<std::uint8_t>(depth - 1));
}

// ---- the block statements

int IfCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
              ProgramLevel* level)
{
    ControlBlock& block = level->currentBlock;
    switch (TokenCellCode(cell)) {
    case kTokIf: {
        if (PushControlBlock(level, result) == 0)
            return 0;
        block.kind = kBlockIf;
        block.variableOrElse = 0;
        if (EvalRealExpression(readPos, cell, result, 1) == 0)
            return 0;
        if (TokCode(*readPos) != kTokThen)
            return SetErrorValue(kErrSyntax, result);
        const bool condition = IsTrue(result);
        if (FinishStatement(readPos, cell, result, state, level) == 0)
            return 0;
        NextToken(cell, readPos);
        if (!condition)
            return ScanIfBody(readPos, cell, level, true);
        if (**readPos == 0)
            return SetErrorValue(kErrSyntax, result);
        cell->lead = kTokNewline;
        return 1;
    }
    case kTokElse:
        if (block.kind != kBlockIf || block.variableOrElse == 1)
            return SetErrorValue(kErrSyntax, result);
        block.variableOrElse = 1;
        return ScanIfBody(readPos, cell, level, false);
    default: // IfEnd
        if (block.kind != kBlockIf)
            return SetErrorValue(kErrSyntax, result);
        PopControlBlock(level);
        NextToken(cell, readPos);
        return 1;
    }
}

int ForCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
               ProgramLevel* level)
{
    if (TokenCellCode(cell) == kTokFor)
        return ForStatement(readPos, cell, result, state, level);
    return NextStatement(readPos, cell, result, state, level);
}

int WhileCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                 ProgramLevel* level)
{
    if (TokenCellCode(cell) == kTokWhile) {
        if (PushControlBlock(level, result) == 0)
            return 0;
        level->currentBlock.kind = kBlockWhile;
        level->currentBlock.loopPosition = *readPos;
        SkipStatement(readPos, cell);
        if (cell->lead == kTokDisplayMark && FinishStatement(readPos, cell, result, state, level) == 0)
            return 0;
    } else if (level->currentBlock.kind != kBlockWhile) {
        return SetErrorValue(kErrSyntax, result);
    }
    return WhileTest(readPos, cell, result, level);
}

int DoCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState*, ProgramLevel* level)
{
    if (TokenCellCode(cell) == kTokDo) {
        if (PushControlBlock(level, result) == 0)
            return 0;
        level->currentBlock.kind = kBlockDo;
        level->currentBlock.loopPosition = *readPos;
        NextToken(cell, readPos);
        return 1;
    }
    if (level->currentBlock.kind != kBlockDo)
        return SetErrorValue(kErrSyntax, result);
    if (EvalRealExpression(readPos, cell, result, 1) == 0)
        return 0;
    if (IsTrue(result)) {
        *readPos = level->currentBlock.loopPosition;
        cell->lead = kTokNewline; // any token but the end, so that the separator is read
        NextToken(cell, readPos);
        cell->lead = kTokNewline;
        return 1;
    }
    PopControlBlock(level);
    return 1;
}

int BreakCloserCheck(TokenCell* cell, complex_bcd* result, ProgramLevel* level, int* counter)
{
    if (cell->lead == kTokEnd)
        return 1;
    if (IsStatementEnd(cell) != 0) {
        if (*counter == level->savedBlockCount)
            return 1;
        --*counter;
        return 2;
    }
    return SetErrorValue(kErrSyntax, result);
}

int BreakCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                 ProgramLevel* level)
{
    NextToken(cell, readPos);
    if (cell->lead == kTokEnd)
        return SetErrorValue(kErrSyntax, result);
    if (FinishStatement(readPos, cell, result, state, level) == 0)
        return 0;
    while (level->currentBlock.kind == kBlockIf && level->savedBlockCount > 0)
        PopControlBlock(level);
    if (level->savedBlockCount < 1)
        return SetErrorValue(kErrSyntax, result);

    const std::uint8_t loop = level->currentBlock.kind;
    const unsigned ownCloser = loop == kBlockFor ? kTokNext : loop == kBlockWhile ? kTokWhileEnd : kTokLpWhile;
    int counter = level->savedBlockCount;
    NextToken(cell, readPos);
    for (;;) {
        const unsigned code = TokenCellCode(cell);
        if (code == kTokEnd)
            return SetErrorValue(kErrSyntax, result);
        if (code == kTokQuote) {
            SkipStringLiteral(readPos, cell);
            continue;
        }
        if (code == kTokComment || code == kTokProg) {
            SkipStatement(readPos, cell);
            continue;
        }
        if (code == kTokFor || code == kTokWhile || code == kTokDo) {
            ++counter;
        } else if (code == ownCloser) {
            if (code == kTokLpWhile) {
                if (EvalRealExpression(readPos, cell, result, 1) == 0)
                    return 0;
            } else {
                NextToken(cell, readPos);
            }
            const int answer = BreakCloserCheck(cell, result, level, &counter);
            if (answer != 2) {
                if (answer == 1)
                    PopControlBlock(level);
                return answer;
            }
            continue;
        } else if (code == kTokNext || code == kTokWhileEnd || code == kTokLpWhile) {
            if (--counter <= 0)
                return SetErrorValue(kErrSyntax, result);
        }
        NextToken(cell, readPos);
    }
}
