// Jumps and program calls: Lbl/Goto, Prog/Return/Stop, the program lookup,
// the jump arrow and Isz/Dsz, and the For statement's parse that the Goto
// search shares with For.
#include "calcsys/eval/ControlFlow.h"

#include "calcsys/eval/ControlFlowParts.h"
#include "calcsys/eval/OperandParsing.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/StatementTokens.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/RealOps.h"

#include <cstring>

namespace {

// Eight one-byte codes and the terminating zero fill the 9-byte name that FindProgramText takes.
constexpr int kMaxProgramNameTokens = 8;
constexpr std::uint32_t kBaseNFlagOffset = 9; // 1-based: the ninth header byte

void SetCallDepth(int depth)
{
    SetupSetByte(kCallDepthSetupByte, static_cast<std::uint8_t>(depth));
}

bool IsLabelToken(const TokenCell* cell)
{
    // SearchLabel compares labels by the lead byte alone, so a token accepted here must be told
    // apart by that byte.
    return IsDigitToken(cell) != 0 || IsLetterToken(cell) != 0 || cell->lead == kTokR || cell->lead == kTokTheta;
}

bool IsVariableToken(const TokenCell* cell)
{
    return IsLetterToken(cell) != 0 || cell->lead == kTokR || cell->lead == kTokTheta;
}

// Reads the rest of the statement the cell starts (a string in it skipped).
void SkipOneStatement(const TokByte** readPos, TokenCell* cell)
{
    // A cell already on a statement end is left as it is and nothing is read. Strings go through
    // SkipStringLiteral, because a separator inside the quotes would otherwise end the statement
    // too early.
    while (IsStatementEnd(cell) == 0) {
        if (cell->lead == kTokQuote)
            SkipStringLiteral(readPos, cell);
        else
            NextToken(cell, readPos);
    }
}

// The frame n links below the current block.
ControlBlock* FrameBelow(ProgramLevel* level, int n)
{
    // The current block lives in the level itself, so n = 1 is the frame its link names, and each
    // further step follows the link saved inside a frame. The result is null when the chain ends
    // before n frames.
    McsHandle handle = level->currentBlock.link;
    auto* frame = reinterpret_cast<ControlBlock*>(HandleHeapBlock(handle));
    for (int i = 1; i < n && frame != nullptr; ++i)
        frame = reinterpret_cast<ControlBlock*>(HandleHeapBlock(frame->link));
    return frame;
}

// After a Goto search: the level keeps exactly the `rebuilt` blocks the search
// opened on top; the `atGoto` blocks that were open at the Goto, below them,
// are freed.
void KeepRebuiltBlocks(ProgramLevel* level, int atGoto, int rebuilt)
{
    if (rebuilt == 0) {
        // The search closed every block it opened, so the label lies outside all blocks. Popping
        // everything frees the frames of the Goto's blocks and brings the empty base block back as
        // the current one.
        while (level->savedBlockCount > 0)
            PopControlBlock(level);
        return;
    }
    // The lowest rebuilt frame holds the block that was current at the Goto;
    // each step replaces it by the one below and frees that one's frame, until
    // it holds the level's empty base block.
    ControlBlock* lowest = FrameBelow(level, rebuilt);
    // With atGoto = 2 and rebuilt = 1 the saved-block count starts at 3. The lowest rebuilt frame
    // holds the Goto's inner block; the first step overwrites it with the outer block, the second
    // with the base block, and the count ends at 1, the number of rebuilt blocks.
    for (int i = 0; i < atGoto && lowest != nullptr; ++i) {
        // The handle is taken before the copy, because the copy overwrites the link with that of
        // the next older frame.
        const McsHandle below = lowest->link;
        const std::uint8_t* saved = HandleHeapBlock(below);
        if (saved == nullptr)
            break;
        std::memcpy(lowest, saved, sizeof(ControlBlock));
        HandleHeapFree(below);
        --level->savedBlockCount;
    }
}

// The Goto search: from the level's text start, statement by statement, the
// block stack rebuilt as it is at the label. 1 with the private position and
// cell on the label token and the number of blocks rebuilt; 0 with the error.
int SearchLabel(std::uint8_t label, const TokByte** readPos, TokenCell* cell, complex_bcd* result,
                ProgramLevel* level, int* rebuilt)
{
    // Counts only the blocks opened by this search. It is separate from savedBlockCount, which
    // still includes the blocks that were open at the Goto.
    int counter = 0;
    *readPos = level->textStart;
    cell->lead = kTokNewline;
    NextToken(cell, readPos);
    for (;;) {
        const unsigned code = TokenCellCode(cell);
        switch (code) {
        case kTokEnd:
            return SetErrorValue(kErrGo, result);
        case kTokQuote:
            SkipStringLiteral(readPos, cell);
            // Continues the outer loop and so passes over the SkipToNextStatement at its foot; the
            // cell the scanner leaves is examined next.
            continue;
        case kTokComment:
            SkipComment(readPos, cell);
            continue;
        case kTokIf:
        case kTokWhile:
        case kTokDo:
            if (PushControlBlock(level, result) == 0)
                return 0;
            level->currentBlock.kind = code == kTokIf ? kBlockIf : code == kTokWhile ? kBlockWhile : kBlockDo;
            // A cleared Else flag lets a later Else of this If be accepted by IfCommand, which
            // then skips on to the IfEnd. So a label in the Then part runs up to the Else and not
            // into it.
            level->currentBlock.variableOrElse = 0;
            // The position just after the opening token is the one WhileCommand and DoCommand
            // store, so WhileEnd and LpWhile can go back to it as if the loop had been entered
            // normally.
            level->currentBlock.loopPosition = *readPos;
            ++counter;
            break;
        case kTokFor: {
            if (PushControlBlock(level, result) == 0)
                return 0;
            oneside_bcd start{};
            // The end and step are evaluated again because Next needs them in the block. The start
            // value is parsed but not stored, so a Goto into the loop body goes on with the value
            // the variable has now.
            if (ParseForStatement(readPos, cell, result, &level->currentBlock, &start, false) == 0)
                return 0;
            level->currentBlock.loopPosition = *readPos;
            level->currentBlock.kind = kBlockFor;
            ++counter;
            break;
        }
        case kTokIfEnd:
        case kTokNext:
        case kTokWhileEnd:
        case kTokLpWhile:
            // The test comes before the pop: a closer without an opener in the scanned text must
            // not pop a block that was open at the Goto, since KeepRebuiltBlocks counts on those
            // frames still being there.
            if (--counter < 0)
                return SetErrorValue(kErrSyntax, result);
            PopControlBlock(level);
            break;
        case kTokLbl:
            NextToken(cell, readPos);
            if (IsLabelToken(cell) && cell->lead == label) {
                *rebuilt = counter;
                return 1;
            }
            break;
        default:
            break;
        }
        // Keywords are looked for at the start of a statement only; the remainder of the statement
        // is passed over.
        SkipToNextStatement(readPos, cell);
    }
}

// Ends the run from the current level (Stop, and Return at the top).
int StopRun(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramLevel* level)
{
    NextToken(cell, readPos);
    // Only a statement end may follow. It is checked before the unwinding, so a syntax error
    // leaves the blocks and the call depth untouched.
    if (IsStatementEnd(cell) == 0)
        return SetErrorValue(kErrSyntax, result);
    UnwindProgramLevels(level);
    // The text is read out to its end so that the cell holds the end token, which is what tells
    // the caller that nothing more is to run.
    while (cell->lead != kTokEnd)
        NextToken(cell, readPos);
    return 1;
}

int JumpArrow(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state)
{
    if (IsArrayValue(result))
        return SetErrorValue(kErrMath, result);
    // The flag makes a value complex only when the cell is not an error value, hence the second
    // test. The token is put back before the error is reported.
    if ((result->re.b[0] & kValueComplexFlag) != 0 && ValueErrorCode(result) == 0) {
        UngetToken(cell, readPos, state->statementStart);
        return SetErrorValue(kErrMath, result);
    }
    // The look ahead uses copies of the cell and the position, so the statement after the arrow is
    // still unread when the condition is true.
    TokenCell next = *cell;
    const TokByte* peek = *readPos;
    NextToken(&next, &peek);
    if (IsStatementEnd(&next) != 0)
        return SetErrorValue(kErrSyntax, result);
    oneside_bcd zero{};
    // Zero means false: the first token of the following statement is read and the rest of it
    // skipped. For any other value the position stays just after the arrow and that statement runs
    // next.
    if (RealIsEqual(&result->re, RealZero(&zero)) == 1) {
        NextToken(cell, readPos);
        SkipOneStatement(readPos, cell);
    }
    cell->lead = kTokNewline;
    return 1;
}

int CountAndSkip(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                 ProgramLevel* level, bool increment)
{
    if (IsArrayValue(result))
        return SetErrorValue(kErrMath, result);
    NextToken(cell, readPos);
    if (CheckVariableToken(cell, result, 1) == 0)
        return 0;
    const unsigned variable = cell->lead;
    AlphaGet(variable, result);
    // Tested before the arithmetic, so a complex variable gives the error and keeps its value.
    if ((result->re.b[0] & kValueComplexFlag) != 0)
        return SetErrorValue(kErrMath, result);
    oneside_bcd one{};
    oneside_bcd counted{};
    RealOne(&one);
    if (increment)
        RealAdd(&result->re, &one, &counted);
    else
        RealSubtract(&result->re, &one, &counted);
    result->re = counted;
    // The new count is stored before the rest of the line is checked, so it stays changed even if
    // FinishStatement fails. With the variable at 1, Dsz stores 0 and the next statement is
    // skipped; with 2 it stores 1 and that statement runs. Isz skips when it counts from -1 to 0.
    AlphaSet(variable, result);
    NextToken(cell, readPos);
    // At the end of the text no statement follows to skip: the statement end
    // after this handler ends the text once (a called program returns, and
    // the caller's next statement runs).
    if (cell->lead == kTokEnd)
        return 1;
    if (FinishStatement(readPos, cell, result, state, level) == 0)
        return 0;
    oneside_bcd zero{};
    if (RealIsEqual(&counted, RealZero(&zero)) == 1) {
        NextToken(cell, readPos);
        SkipOneStatement(readPos, cell);
    }
    cell->lead = kTokNewline;
    return 1;
}

} // namespace

// Parses start, assignment arrow, variable, To, end and an optional Step, and fills end, step and
// variable of the block; kind and loopPosition are left to the caller. On success the cell is on
// the separator after the statement. On failure the block may be partly filled.
int ParseForStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ControlBlock* block,
                      oneside_bcd* start, bool storeStart)
{
    if (EvalRealExpression(readPos, cell, result, 2) == 0)
        return 0;
    *start = result->re;
    if (cell->lead != kTokAssign)
        return SetErrorValue(kErrSyntax, result);
    NextToken(cell, readPos);
    if (!IsVariableToken(cell))
        return SetErrorValue(kErrSyntax, result);
    const std::uint8_t variable = cell->lead;
    // The start is stored before the end is evaluated, so an end expression may use it: with a
    // start of 2 and an end of A+3 for variable A, the end is 5. Without storing, the same
    // expression sees the present value of A.
    if (storeStart)
        AlphaSet(variable, result);
    block->variableOrElse = variable;
    NextToken(cell, readPos);
    if (TokenCellCode(cell) != kTokTo)
        return SetErrorValue(kErrSyntax, result);
    if (EvalRealExpression(readPos, cell, result, 2) == 0)
        return 0;
    block->end = result->re;
    // The end of the text does not count as a separator here, because a For needs a body. It falls
    // through to the Step test and gives the syntax error. Without a Step the step is 1.
    if (IsStatementEnd(cell) != 0 && cell->lead != kTokEnd) {
        RealOne(&block->step);
        return 1;
    }
    if (TokenCellCode(cell) != kTokStep)
        return SetErrorValue(kErrSyntax, result);
    if (EvalRealExpression(readPos, cell, result, 2) == 0)
        return 0;
    if (IsStatementEnd(cell) == 0 || cell->lead == kTokEnd)
        return SetErrorValue(kErrSyntax, result);
    block->step = result->re;
    return 1;
}

// Serves Lbl as well as Goto. A Lbl reached in normal running only has its label token checked and
// the token after it read; only a Goto searches.
int GotoCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                ProgramLevel* level)
{
    const bool isGoto = cell->lead == kTokGoto;
    NextToken(cell, readPos);
    if (!IsLabelToken(cell))
        return SetErrorValue(kErrArgument, result);
    const std::uint8_t label = cell->lead;
    NextToken(cell, readPos);
    if (!isGoto)
        return 1;
    if (cell->lead != kTokEnd && FinishStatement(readPos, cell, result, state, level) == 0)
        return 0;

    // Taken before the search, which raises savedBlockCount with every block it opens.
    const int atGoto = level->savedBlockCount;
    // The search works on its own position and cell, so a label that is not found leaves the
    // caller's position at the Goto.
    const TokByte* searchPos = nullptr;
    TokenCell searchCell{};
    int rebuilt = 0;
    if (SearchLabel(label, &searchPos, &searchCell, result, level, &rebuilt) == 0)
        return 0;
    *readPos = searchPos;
    *cell = searchCell;
    NextToken(cell, readPos);
    // Done only once the label is found: until then the Goto's blocks lie untouched below the
    // rebuilt ones.
    KeepRebuiltBlocks(level, atGoto, rebuilt);
    cell->lead = kTokColon;
    return 1;
}

int ProgCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                ProgramLevel* level)
{
    const int depth = CallDepth();
    if (depth >= kProgramLevelCount)
        return SetErrorValue(kErrNesting, result);
    NextToken(cell, readPos);
    if (cell->lead != kTokQuote)
        return SetErrorValue(kErrSyntax, result);
    char name[kProgramNameBytes] = {};
    int tokens = 0;
    bool closed = false;
    for (NextToken(cell, readPos); IsStatementEnd(cell) == 0; NextToken(cell, readPos)) {
        if (closed)
            return SetErrorValue(kErrSyntax, result); // tokens after the closing quote
        if (cell->lead == kTokQuote) {
            closed = true;
            continue;
        }
        // A ninth token is refused, which keeps the last byte of the name zero.
        if (tokens == kMaxProgramNameTokens)
            return SetErrorValue(kErrSyntax, result);
        name[tokens++] = static_cast<char>(cell->lead);
    }
    if (!closed)
        return SetErrorValue(kErrSyntax, result);
    if (cell->lead != kTokEnd) {
        // The separator is put back so that the stored return position lies before it.
        // ReturnCommand then reads it again and finishes the Prog statement with it.
        UngetToken(cell, readPos, state->statementStart);
    } else {
        // The caller's end token must not stay in the cell, because reading goes on in the called
        // text.
        cell->lead = kTokQuote;
        cell->second = kTokQuote;
    }
    level->returnPosition = *readPos;

    int error = 0;
    // The lookup comes before the call depth and the called level are changed, so a missing
    // program leaves both as they were.
    const TokByte* text = FindProgramText(name, &error);
    if (text == nullptr)
        return SetErrorValue(error, result);
    if (*text == 0)
        state->outputMode = kRunOutputText;
    *readPos = text;
    SetCallDepth(depth + 1);
    // Depth 0 means no program is running, so the first program uses the given level itself. From
    // depth 1 on, each call takes the next element of the level array, and ReturnCommand relies on
    // this when it steps back with level - 1.
    ProgramLevel* called = depth + 1 == 1 ? level : level + 1;
    called->savedBlockCount = 0;
    called->currentBlock = ControlBlock{};
    std::memcpy(called->programName, name, kProgramNameBytes);
    called->textStart = text;
    return 1;
}

int ReturnCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                  ProgramLevel* level)
{
    if (AtTopProgramLevel())
        return StopCommand(readPos, cell, result, state, level);
    // The frames of the returning program are freed first, since loops and Ifs left open by the
    // Return would otherwise stay on the handle heap.
    while (level->savedBlockCount > 0)
        PopControlBlock(level);
    SetCallDepth(CallDepth() - 1);
    ProgramLevel* caller = level - 1;
    *readPos = caller->returnPosition;
    ReReadToken(cell, readPos, caller->textStart);
    NextToken(cell, readPos);
    // The caller's level is passed on, because the separator now in the cell belongs to the
    // caller's Prog statement.
    return FinishStatement(readPos, cell, result, state, caller);
}

int StopCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState*,
                ProgramLevel* level)
{
    return StopRun(readPos, cell, result, level);
}

int JumpAndCountCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                        ProgramLevel* level)
{
    switch (cell->lead) {
    case kTokJump: return JumpArrow(readPos, cell, result, state);
    case kTokIsz: return CountAndSkip(readPos, cell, result, state, level, true);
    default: return CountAndSkip(readPos, cell, result, state, level, false);
    }
}

const TokByte* FindProgramText(const char* name, int* error)
{
    *error = kErrGo;
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    if (McsPointerByKind(kProgramItemKind, name, &size, &data) != MCS_OK || data == nullptr)
        return nullptr;
    if (McsSearchByKind(kProgramItemKind, name, 1) != MCS_OK)
        return nullptr;
    char found[kProgramNameBytes] = {};
    const std::size_t length = std::strlen(name);
    // The comparison includes the terminating zero, so AB does not match an item named ABC.
    if (McsCurrentName(found) != MCS_OK || std::memcmp(found, name, length + 1) != 0)
        return nullptr;
    std::uint8_t baseN = 0;
    if (size >= sizeof(ProgramItemHeader) && McsReadCurrent(kBaseNFlagOffset, 1, &baseN) != MCS_OK)
        return nullptr;
    const bool baseNMode = SetupGetByte(SETUP_MODE) != 0;
    // A Base-N program is found only in the Base-N mode, and any other program only outside it.
    // The error number is still the one for a missing program.
    if ((baseN != 0) != baseNMode)
        return nullptr;
    // A damaged item (from an image) may end before its header or hold no
    // terminator at a token start: every scan would then read past it.
    *error = kErrMemory;
    if (size <= sizeof(ProgramItemHeader))
        return nullptr;
    const TokByte* text = data + sizeof(ProgramItemHeader);
    const TokByte* end = data + size;
    // The walk goes token by token, so a zero that is the second byte of a two-byte token is not
    // taken for the terminator.
    for (const TokByte* p = text; p < end; p += TokIsLeadByte(*p) ? 2 : 1) {
        if (*p == 0) {
            *error = 0;
            return text;
        }
    }
    return nullptr;
}

int CallDepth()
{
    return SetupGetByte(kCallDepthSetupByte);
}

bool AtTopProgramLevel()
{
    // Depth 0 counts as the top too, so a Return there acts as a Stop and never steps to a level
    // below the first.
    return CallDepth() < 2;
}
