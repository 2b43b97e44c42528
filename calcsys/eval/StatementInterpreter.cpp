// The run loop, the statement dispatch by class, the statement end, the
// memory gate, and the single-expression entry of the editors.
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/ProgramRunState.h"

#include "calcsys/eval/Assignment.h"
#include "calcsys/eval/ControlFlow.h"
#include "calcsys/eval/EvalCore.h"
#include "calcsys/eval/EvalErrors.h"
#include "calcsys/eval/NumberReading.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/OperandParsing.h"
#include "calcsys/eval/ProgramOutput.h"
#include "calcsys/eval/ListMatrixCommands.h"
#include "calcsys/eval/SetupCommands.h"
#include "calcsys/eval/StatementClasses.h"
#include "calcsys/eval/StatementTokens.h"
#include "calcsys/eval/StoredArrayOperands.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/TextGrid.h"

#include <cstring>

namespace {

// The free main memory a run needs, outside and inside the notebook.
constexpr std::uint32_t kRunFreeBytes = 5000;
constexpr std::uint32_t kNotebookRunFreeBytes = 1000;
constexpr char kDoneRow[] = "                 Done"; // 17 blanks and "Done": one 21-column row
constexpr std::uint32_t kIndexFlags = 0x8101;       // scalar only, as a decimal, on a level of its own

using StatementHandler = int (*)(const TokByte**, TokenCell*, complex_bcd*, ProgramRunState*, ProgramLevel*);

// A class handler also gets the output mode the statement began with, before
// its class's step (the jump arrow puts it back).
using ClassHandler = int (*)(const TokByte**, TokenCell*, complex_bcd*, ProgramRunState*, ProgramLevel*,
                             std::int32_t modeOnEntry);

// Fits a handler that has no use for the entry mode to the ClassHandler signature. The handler is
// a template argument, so each one gets a function of its own whose address can stand in
// kClassRows.
template <StatementHandler handler>
int Plain(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state, ProgramLevel* level,
          std::int32_t)
{
    return handler(readPos, cell, result, state, level);
}

// What the output mode becomes before the handler runs.
enum class OutputStep : std::uint8_t {
    Keep,
    Value,  // 0
    Text,   // 1
    Graph,  // 5, with the graph commands' own exceptions
    Setup,  // the table and statistics modes become 1, with the set-up commands' own exceptions
};

// What follows a handler that answered 1.
enum class After : std::uint8_t {
    Finish,       // FinishStatement, whose result is the statement's
    Result,       // the handler's result is the statement's
    AlwaysFinish, // FinishStatement whatever the handler answered
};

// What DispatchStatement needs to know about a class: the mode change before the handler, the
// handler, and who calls FinishStatement. A handler that finishes the statement itself must have
// After::Result, or the statement would be finished twice.
struct ClassRow {
    std::uint8_t statementClass;
    OutputStep step;
    ClassHandler handler;
    After after;
};

// An error value does not count as complex, even when its first byte has the flag bit set.
bool IsComplexValue(const complex_bcd* value)
{
    return (value->re.b[0] & kValueComplexFlag) != 0 && ValueErrorCode(value) == 0;
}

// Serves class 0 and classes without a row. DispatchStatement does not read the first token for
// classes up to 10, so it is read here, which leaves the position behind the offending token.
// SyntaxError serves classes above 10, where that has already happened.
int SyntaxAfterRead(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState*, ProgramLevel*)
{
    NextToken(cell, readPos);
    return SetErrorValue(kErrSyntax, result);
}

int SyntaxError(const TokByte**, TokenCell*, complex_bcd* result, ProgramRunState*, ProgramLevel*)
{
    return SetErrorValue(kErrSyntax, result);
}

// The token after an expression: the display conversions (0xF901-0xF907),
// with their checks on the value.
int ApplyDisplayConversion(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state)
{
    const unsigned code = TokenCellCode(cell);
    // The conversion is tried into a separate cell, and the result is replaced only when it
    // worked; a value that cannot be converted gives Math ERROR.
    if (code == kTokToBin) {
        complex_bcd converted{};
        ToBaseNOperand(result, &converted, 1);
        if (ValueErrorCode(&converted) != 0)
            return SetErrorValue(kErrMath, result);
        *result = converted;
    }
    // Type bits 0x30 mark a matrix, which has no rectangular or polar form here. A list (0x20)
    // passes.
    if ((code == kTokToRectangular || code == kTokToPolar) && (result->re.b[0] & 0x70) == 0x30)
        return SetErrorValue(kErrMath, result);
    // Only the low byte is kept, so 0xF903 stores 3. The value itself stays as it is;
    // FinishAtDisplayMark hands the number to FormatValue, and the end of the statement resets it.
    state->displayConversion = static_cast<std::int32_t>(code & 0xFF);
    NextToken(cell, readPos);
    return 1;
}

// Evaluates up to the first token that does not belong to the expression, then lets that token
// decide: assignment, jump, estimate, display conversion or plain end. Except after a jump, the
// value may become the answer before FinishStatement checks what follows.
int ExpressionStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                        ProgramLevel* level, std::int32_t modeOnEntry)
{
    if (EvalExpression(readPos, cell, result, 1) == 0)
        return 0;
    // The class's step has set the value mode; a matrix or list result replaces it, so that
    // FinishAtDisplayMark opens the result screen instead of printing a number row.
    const std::uint8_t kind = result->re.b[0] & 0x70;
    if (kind == 0x30)
        state->outputMode = kRunOutputMatrix;
    else if (kind == 0x20)
        state->outputMode = kRunOutputList;

    std::uint32_t answerNumber = 0;
    bool storeAnswer = true;
    const unsigned code = TokenCellCode(cell);
    if (code == kTokAssign) {
        const int assigned = AssignCommand(readPos, cell, result, state, &answerNumber) == 1 ? 1 : 0;
        // Must be asked before the type byte of a list is cleared below, since afterwards the
        // result no longer looks like an array. The clearing gives up ownership: with the type
        // bits still set, a later SetErrorValue would free data that the target now holds.
        const bool array = IsArrayValue(result);
        // The list's data belongs to its target now.
        if ((result->re.b[0] & 0x70) == 0x20)
            result->re.b[0] = 0;
        if (assigned == 0)
            return 0;
        // An assigned scalar does not become the answer. An assigned array can, but only while
        // answerNumber is still 0.
        storeAnswer = array;
    } else if (code == kTokJump) {
        // The expression was only the condition of the jump, so the mode it set is undone: a graph
        // shown before the condition remains the current output. The jump handler's result is
        // passed on without storing an answer or finishing here.
        state->outputMode = modeOnEntry;
        return JumpAndCountCommand(readPos, cell, result, state, level);
    } else if (code == kTokEstimateX || code == kTokEstimateY) {
        // The token is copied to a byte pair because ApplyPostfixToken takes it in that form. The
        // result serves as both operand and destination.
        const std::uint8_t token[2] = {cell->lead, cell->second};
        if (ApplyPostfixToken(token, result, result, SetupGet(SETUP_ANGLE), SetupGet(SETUP_COMPLEX_MODE)) == 0)
            return 0;
        NextToken(cell, readPos);
    } else if (code >= kTokToDec && code <= kTokToPolar) {
        if (ApplyDisplayConversion(readPos, cell, result, state) == 0)
            return 0;
    }
    if (storeAnswer && answerNumber == 0 && StoreAnswer(result, &answerNumber) == 0)
        return 0;
    return FinishStatement(readPos, cell, result, state, level);
}

int ListStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                  ProgramLevel* level, std::int32_t modeOnEntry)
{
    // First tries the statement as a list name standing alone, which prints the list's sub name.
    // If that fails, ParseListOperand has put token and position back, so the same text can be
    // read again as an expression, in the value mode an expression expects.
    state->outputMode = kRunOutputLocated;
    int number = 0;
    if (ParseListOperand(readPos, cell, &number) == 0) {
        state->outputMode = kRunOutputValue;
        return ExpressionStatement(readPos, cell, result, state, level, modeOnEntry);
    }
    // ParseListOperand rejects negative numbers only, so a 0 gets this far and is refused as an
    // Argument ERROR.
    if (number == 0)
        return SetErrorValue(kErrArgument, result);
    TokByte subName[kProgramNameBytes + 1] = {};
    // A list without a sub name gives the same Memory ERROR as a failed lookup.
    if (ListGetSubName(SetupGetByte(SETUP_LIST_FILE), number, subName) == 0 || subName[0] == 0)
        return SetErrorValue(kErrMemory, result);
    PrintRunText(state, subName, 0, 1);
    return FinishStatement(readPos, cell, result, state, level);
}

int CaptureRecall(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                  ProgramLevel* level)
{
    state->outputMode = kRunOutputCapture;
    int number = 0;
    if (EvalIntArgument(readPos, cell, result, &number, 20) == 0)
        return 0;
    // The end is checked before the number is recorded, so a statement with trailing tokens leaves
    // the earlier captureNumber in place.
    if (IsStatementEnd(cell) == 0)
        return EvalErrSyntax(result);
    state->captureNumber = number;
    return FinishStatement(readPos, cell, result, state, level);
}

int SetupStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                   ProgramLevel*)
{
    return SetupCommand(readPos, cell, result, state);
}

int GraphCommandStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                          ProgramLevel* level)
{
    if (GraphStatement(readPos, cell, result, state) == 0)
        return 0;
    return FinishStatement(readPos, cell, result, state, level);
}

int InputStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                   ProgramLevel*)
{
    // Replaces the text mode set by the class's step, so a display mark after the input prints the
    // value and not the "Done" row.
    state->outputMode = kRunOutputValue;
    std::uint32_t answerNumber = 0;
    return InputCommand(readPos, cell, result, state, &answerNumber, nullptr);
}

int ListMatrixStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState*,
                        ProgramLevel*)
{
    int flag = 0;
    std::uint32_t answerNumber = 0;
    return ListMatrixCommand(readPos, cell, result, &flag, &answerNumber);
}

// The string statement takes its step to located text itself, after noting
// the mode the statement began with: a string stored as a graph function while
// the graph screen is the result keeps that screen for the display mark and
// the end of the program. The class's step to text is therefore not taken
// before it (its table row keeps the mode).
int StringStatementRun(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                       ProgramLevel*)
{
    std::uint32_t answerNumber = 0;
    return StringStatement(readPos, cell, result, state, &answerNumber);
}

int CommentStatement(const TokByte** readPos, TokenCell* cell, complex_bcd*, ProgramRunState*, ProgramLevel*)
{
    SkipComment(readPos, cell);
    return 1;
}

int LocateStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                    ProgramLevel*)
{
    // In the located mode FinishAtDisplayMark adds neither a value nor a "Done" row to what the
    // command has placed on the screen.
    state->outputMode = kRunOutputLocated;
    return LocateCommand(readPos, cell, result, state);
}

// Defines handlers for commands that take the run state but not the program level. They return the
// command's answer unchanged, and their rows let DispatchStatement finish the statement.
#define KES_STATE_HANDLER(name, call)                                                                          \
    int name(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,            \
             ProgramLevel*)                                                                                    \
    {                                                                                                          \
        return call(readPos, cell, result, state);                                                             \
    }
KES_STATE_HANDLER(ClearStatement, ClearCommand)
KES_STATE_HANDLER(RndStatement, RndCommand)
KES_STATE_HANDLER(SendStatement, SendCommand)
KES_STATE_HANDLER(ReceiveStatement, ReceiveCommand)
KES_STATE_HANDLER(ComportStatement, ComportCommand)
#undef KES_STATE_HANDLER

// One row per class that has tokens, sorted by class. A class without a row
// reads one more token and gives Syntax ERROR.
const ClassRow kClassRows[] = {
    // class             output step         handler                           after
    {kClassOther,        OutputStep::Text,   Plain<SyntaxAfterRead>,           After::Finish},
    {kClassSetup,        OutputStep::Setup,  Plain<SetupStatement>,            After::Finish},
    {kClassExpression,   OutputStep::Value,  ExpressionStatement,              After::Result},
    {kClassGraph,        OutputStep::Graph,  Plain<GraphCommandStatement>,     After::Result},
    {kClassList,         OutputStep::Text,   ListStatement,                    After::Result},
    {kClassNewline,      OutputStep::Keep,   Plain<FinishStatement>,           After::Result},
    {kClassSeparator,    OutputStep::Text,   Plain<SyntaxError>,               After::Finish},
    {kClassAssignArrow,  OutputStep::Text,   Plain<SyntaxError>,               After::Finish},
    {kClassJumpArrow,    OutputStep::Text,   Plain<SyntaxError>,               After::Finish},
    {kClassInput,        OutputStep::Text,   Plain<InputStatement>,            After::Finish},
    {kClassListMatrix,   OutputStep::Text,   Plain<ListMatrixStatement>,       After::Finish},
    {kClassIf,           OutputStep::Keep,   Plain<IfCommand>,                 After::Finish},
    {kClassFor,          OutputStep::Keep,   Plain<ForCommand>,                After::Finish},
    {kClassDo,           OutputStep::Keep,   Plain<DoCommand>,                 After::Finish},
    {kClassWhile,        OutputStep::Keep,   Plain<WhileCommand>,              After::Finish},
    {kClassBreak,        OutputStep::Text,   Plain<BreakCommand>,              After::Finish},
    {kClassProg,         OutputStep::Text,   Plain<ProgCommand>,               After::Result},
    {kClassReturn,       OutputStep::Keep,   Plain<ReturnCommand>,             After::Result},
    {kClassGoto,         OutputStep::Keep,   Plain<GotoCommand>,               After::Finish},
    {kClassCount,        OutputStep::Keep,   Plain<JumpAndCountCommand>,       After::Finish},
    {kClassStop,         OutputStep::Keep,   Plain<StopCommand>,               After::Finish},
    {kClassString,       OutputStep::Keep,   Plain<StringStatementRun>,        After::Finish},
    {kClassComment,      OutputStep::Keep,   Plain<CommentStatement>,          After::AlwaysFinish},
    {kClassLocate,       OutputStep::Text,   Plain<LocateStatement>,           After::Finish},
    {kClassClear,        OutputStep::Text,   Plain<ClearStatement>,            After::Finish},
    {kClassRnd,          OutputStep::Value,  Plain<RndStatement>,              After::Finish},
    {kClassSend,         OutputStep::Text,   Plain<SendStatement>,             After::Finish},
    {kClassReceive,      OutputStep::Text,   Plain<ReceiveStatement>,          After::Finish},
    {kClassComport,      OutputStep::Keep,   Plain<ComportStatement>,          After::Finish},
    {kClassCapture,      OutputStep::Text,   Plain<CaptureRecall>,             After::Result},
    {kClassEnd,          OutputStep::Keep,   Plain<FinishStatement>,           After::Result},
};

const ClassRow kNoHandlerRow = {0, OutputStep::Text, Plain<SyntaxAfterRead>, After::Finish};

// The reference points into a table that lives as long as the program, so the dispatcher may hold
// it while nested statements run.
const ClassRow& RowOfClass(int statementClass)
{
    for (const ClassRow& row : kClassRows) {
        if (row.statementClass == statementClass)
            return row;
    }
    return kNoHandlerRow;
}

// The code must be that of the statement's first token, so this has to run before
// DispatchStatement reads that token.
void ApplyOutputStep(OutputStep step, unsigned code, ProgramRunState* state)
{
    switch (step) {
    case OutputStep::Keep:
        return;
    case OutputStep::Value:
        state->outputMode = kRunOutputValue;
        return;
    case OutputStep::Text:
        state->outputMode = kRunOutputText;
        return;
    case OutputStep::Setup:
        // The comparison relies on the order of the output mode values: modes from the function
        // table upwards are dropped. Below that, a set-up command leaves the mode alone unless it
        // is one of the three tokens named here.
        if (state->outputMode >= kRunOutputFuncTable || code == kTokViewWindow || code == kTokRclGmem ||
            code == kTokRclVWin)
            state->outputMode = kRunOutputText;
        return;
    case OutputStep::Graph:
        // The clearing commands leave nothing to show and go back to text. The two table commands
        // select their own screens; every other graph command selects the graph.
        if (code == kTokCls || code == kTokClrGraph)
            state->outputMode = kRunOutputText;
        else if (code == kTokDispFTable)
            state->outputMode = kRunOutputFuncTable;
        else if (code == kTokDispRTable)
            state->outputMode = kRunOutputRecurTable;
        else
            state->outputMode = kRunOutputGraph;
        return;
    }
}

// The display mark: the value or "Done" row, the result screen of the output
// mode, then the pause.
int FinishAtDisplayMark(TokenCell* cell, complex_bcd* result, ProgramRunState* state, ProgramLevel* level)
{
    // Carries the state of the value printing on to DisplayPause, so both calls must get the same
    // variable.
    int printState = 0;
    const std::int32_t mode = state->outputMode;
    if (mode == kRunOutputValue) {
        OpenRunRow(state, 1);
        char text[kNumberTextBufferSize] = {};  // the formatter's own bound, not the row's
        FormatValue(result, text, state->displayConversion);
        PrintValueRows(state, text, &printState);
    } else if (mode != kRunOutputLocated && mode != kRunOutputNoChange) {
        OpenRunRow(state, 0);
        // currentRow counts from 1 and the array from 0: row 3 is rows[2]. When the row lies
        // outside the screen nothing is written, which keeps the copy inside the array.
        if (state->currentRow >= 1 && state->currentRow <= kRunRows) {
            std::memcpy(state->rows[state->currentRow - 1], kDoneRow, kRunColumns);
            ++state->currentRow;
        }
    }
    if (state->outputMode >= kRunOutputMatrix && ShowRunResultScreen(cell, result, state) == 0)
        return 0;
    OpenRunRow(state, 1);
    RedrawRunRows(state);
    if (DisplayPause(state, result, &printState, level) == 0)
        return 0;
    // The program runs on after the pause, so the break key and the busy sign are switched on
    // again. The display conversion held for this one result and is cleared.
    BreakEnable();
    ShowBusy();
    state->displayConversion = kConvertNone;
    return 1;
}

// The end of a program's text: open If blocks are dropped, any other open
// block is an error; then the level returns to its caller or the run stops.
int FinishAtEnd(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                ProgramLevel* level)
{
    // A missing IfEnd at the end of a program is allowed. With an If left open inside a While, the
    // If is popped, the While still keeps savedBlockCount above 0, and the result is a Syntax
    // ERROR.
    while (level->currentBlock.kind == kBlockIf && level->savedBlockCount > 0)
        PopControlBlock(level);
    if (level->savedBlockCount > 0)
        return SetErrorValue(kErrSyntax, result);
    // Only the end of the top program shows the result screen. A called program returns to its
    // caller with the mode kept, and the caller's own end or display mark shows it.
    if (AtTopProgramLevel() && state->outputMode >= kRunOutputMatrix &&
        ShowRunResultScreen(cell, result, state) == 0)
        return 0;
    return ReturnCommand(readPos, cell, result, state, level);
}

// Releases what a run holds however it ends, an unwinding session included:
// the blocks of the top level, the call depth and every handle-heap block.
class RunCleanup {
public:
    explicit RunCleanup(ProgramLevel* top) : m_top(top) {}
    ~RunCleanup()
    {
        // On the ordinary way out RunProgramLines has already unwound the levels, so this call
        // must cope with levels that hold nothing any more. After HandleHeapFreeAll no handle
        // taken during the run may be used.
        UnwindProgramLevels(m_top);
        SetupSetByte(kCallDepthSetupByte, 0);
        HandleHeapFreeAll();
    }
    RunCleanup(const RunCleanup&) = delete;
    RunCleanup& operator=(const RunCleanup&) = delete;

private:
    ProgramLevel* m_top;
};

} // namespace

// Always returns 0, so a handler can set the error and fail in one return statement. The value
// must be initialised, because its type bits are read first.
int SetErrorValue(int code, complex_bcd* value)
{
    // The mask matches lists and matrices alike: 0x20 & 0x60 and 0x30 & 0x60 both give 0x20. The
    // storage has to be freed before the memset wipes the reference to it.
    if ((value->re.b[0] & 0x60) == 0x20)
        FreeTempValue(&value->re);
    std::memset(value, 0, sizeof *value);
    MakeErrorResult(static_cast<unsigned>(code), value);
    return 0;
}

// A failed memory query counts as too little memory. The comparison is strict: outside the
// notebook exactly 5000 free bytes are not enough, 5001 are.
bool RunMemoryAvailable()
{
    std::uint32_t total = 0;
    std::uint32_t used = 0;
    std::uint32_t free = 0;
    if (McsMemoryInfo(&total, &used, &free) != MCS_OK)
        return false;
    std::int32_t outside = 1;
    std::uint16_t subMode = 0;
    GetAppSubMode(&outside, &subMode);
    return free > (outside == 0 ? kNotebookRunFreeBytes : kRunFreeBytes);
}

// Accepts a list name only when it makes up the whole statement. Each failure restores both the
// token cell and the position, which ListStatement relies on to read the text again; listNumber is
// written only on success.
int ParseListOperand(const TokByte** readPos, TokenCell* cell, int* listNumber)
{
    const TokenCell keptCell = *cell;
    const TokByte* keptPos = *readPos;
    auto fail = [&] {
        *cell = keptCell;
        *readPos = keptPos;
        return 0;
    };
    NextToken(cell, readPos);
    const unsigned code = TokenCellCode(cell);
    int number = 0;
    if (code == kTokList) {
        number = ReadListNumber(readPos, cell, 1);
        if (number < 0)
            return fail();
    } else if (code >= 0x7F6A && code <= 0x7F6F) {
        // The six tokens are consecutive: 0x7F6C - 0x7F6A + 1 is 3. The next token is read here
        // because the checks below look at the one behind the name.
        number = static_cast<int>(code - 0x7F6A + 1);
        NextToken(cell, readPos);
    } else {
        return fail();
    }
    // An index in square brackets is evaluated and checked but then dropped, so List1[2] still
    // yields 1. The closing bracket may be missing at the end of the statement.
    if (cell->lead == kTokOpenSquare) {
        NextToken(cell, readPos);
        if (IsStatementEnd(cell) == 0 && cell->lead != kTokCloseSquare) {
            complex_bcd index{};
            if (EvalExpressionEx(readPos, cell, &index, 0, kIndexFlags) == 0 || index.re.b[0] != 0 ||
                index.re.b[1] != 0)
                return fail();
        }
        if (cell->lead == kTokCloseSquare)
            NextToken(cell, readPos);
    }
    // In List1+2 the '+' stops here: the name is part of an expression, and the caller has to
    // evaluate the whole of it.
    if (IsStatementEnd(cell) == 0)
        return fail();
    *listNumber = number;
    return 1;
}

// The cell must hold the token that follows the statement, with the position already behind it,
// because DispatchStatement takes the next statement's class from that position. Any token that is
// not a separator or the end means the statement was not read completely.
int FinishStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                    ProgramLevel* level)
{
    switch (cell->lead) {
    case kTokColon:
    case kTokNewline:
        state->displayConversion = kConvertNone;
        return 1;
    case kTokDisplayMark:
        return FinishAtDisplayMark(cell, result, state, level);
    case kTokEnd:
        return FinishAtEnd(readPos, cell, result, state, level);
    default:
        return SetErrorValue(kErrSyntax, result);
    }
}

int DispatchStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                      ProgramLevel* levels)
{
    const int depth = CallDepth();
    // Call depth 1 uses levels[0], depth 2 uses levels[1]; a depth of 0 falls back to levels[0].
    ProgramLevel* level = &levels[depth > 1 ? depth - 1 : 0];
    // Noted before GetStatementClass, which may move the position past a string prefix.
    state->statementStart = *readPos;
    const std::int32_t modeOnEntry = state->outputMode;
    const int statementClass = GetStatementClass(readPos);
    const ClassRow& row = RowOfClass(statementClass);
    ApplyOutputStep(row.step, TokCode(*readPos), state);
    // Classes up to 10 start reading at the position themselves, as the evaluation of an
    // expression does. Handlers of higher classes expect their first token already in the cell.
    if (statementClass > 10)
        NextToken(cell, readPos);
    const int handled = row.handler(readPos, cell, result, state, level, modeOnEntry);
    // Passes the handler's answer on when the handler finished the statement itself, or when it
    // failed. Only a class with After::AlwaysFinish goes on to FinishStatement after a 0.
    if (row.after == After::Result || (handled == 0 && row.after == After::Finish))
        return handled;
    return FinishStatement(readPos, cell, result, state, level);
}

// With mode 0 the text names a program, which ProgCommand enters before the loop starts. Otherwise
// the text itself is the top level. Statements then run until one fails, the break key is pressed
// or the token cell holds the end; the return value is 1 or 0, with an error value in the result.
int RunProgramLines(const TokByte** readPos, int mode, complex_bcd* result, ProgramRunState* state)
{
    ProgramLevels levels{};
    // Declared after the levels, so it is destroyed before them and its pointer to the top level
    // is still valid in the destructor. It also covers the early return when ProgCommand fails.
    RunCleanup cleanup(&levels[0]);
    CursorOff();
    std::memset(result, 0, sizeof *result);
    TokenCell cell{**readPos, 0};
    state->outputMode = kRunOutputText;
    state->displayConversion = kConvertNone;
    state->rowsCovered = 0;
    state->statementStart = *readPos;

    if (mode == 0) {
        SetupSetByte(kCallDepthSetupByte, 0);
        NextToken(&cell, readPos);
        if (ProgCommand(readPos, &cell, result, state, &levels[0]) == 0)
            return 0;
        state->currentRow = 1;
    } else {
        SetupSetByte(kCallDepthSetupByte, 1);
        levels[0].textStart = *readPos;
        std::memcpy(levels[0].programName, state->programName, kProgramNameBytes);
    }
    BreakEnable();
    ShowBusy();

    int outcome = 1;
    if (!RunMemoryAvailable()) {
        outcome = SetErrorValue(kErrMemory, result);
    } else {
        while (cell.lead != 0) {
            if (DispatchStatement(readPos, &cell, result, state, levels) == 0) {
                outcome = 0;
                break;
            }
            BreakEnable();
            // The end is tested before the break key, so a key pressed during the last statement
            // does not turn a finished run into a Break ERROR.
            if (cell.lead == 0)
                break;
            if (BreakPressed() != 0) {
                outcome = SetErrorValue(kErrBreak, result);
                break;
            }
        }
    }

    // The depth has to be read here, before RunCleanup sets it to 0.
    const int depth = CallDepth();
    if (mode == 1 && outcome == 0 && depth > 1) {
        // The run line's position goes back to the Prog whose program failed.
        *readPos = levels[0].returnPosition;
        cell.lead = **readPos;
        NextToken(&cell, readPos);
    } else if (mode == 0) {
        // A failure at depth 2 takes levels[1], the level DispatchStatement was using; a normal
        // end takes the depth itself as index. The clamp keeps the index in the array: a failure
        // at depth 0 would give -1 and becomes 0.
        int element = outcome == 1 ? depth : depth - 1;
        element = element < 0 ? 0 : element >= kProgramLevelCount ? kProgramLevelCount - 1 : element;
        std::memcpy(state->programName, levels[element].programName, kProgramNameBytes);
    }
    // Comes after the return position and the program name have been taken from the levels.
    UnwindProgramLevels(&levels[0]);
    RedrawRunRows(state);
    // The mode of a result screen does not outlast the run; the caller finds the text mode
    // instead.
    if (state->outputMode >= kRunOutputMatrix)
        state->outputMode = kRunOutputText;
    return outcome;
}

// Evaluates one expression that must fill the whole text. Modes 3 and 5 also allow an assignment;
// in other modes an assign arrow is left over and ends as a Syntax ERROR. Modes 2, 3 and 5 refuse
// arrays, and mode 3 refuses complex values too.
int EvaluateStatement(const TokByte** readPos, int mode, complex_bcd* result)
{
    const TokByte* const start = *readPos;
    CursorOff();
    BreakEnable();
    ShowBusy();
    TokenCell cell{*start, 0};
    const int evaluated = EvalExpression(readPos, &cell, result, 1);
    // Asked before the evaluation's own answer, so a break takes precedence over whatever error
    // the interrupted evaluation left behind.
    if (BreakPressed() != 0)
        return SetErrorValue(kErrBreak, result);
    if (evaluated == 0)
        return 0;
    if (mode == 3 && IsComplexValue(result)) {
        UngetToken(&cell, readPos, start);
        return SetErrorValue(kErrMath, result);
    }
    if ((mode == 2 || mode == 3 || mode == 5) && IsArrayValue(result)) {
        UngetToken(&cell, readPos, start);
        return SetErrorValue(kErrSyntax, result);
    }
    if (mode == 3 || mode == 5) {
        // Remembered now, because AssignCommand reads on and changes the cell.
        const bool assignment = cell.lead == kTokAssign;
        if (assignment) {
            // AssignCommand needs a run state, but no program is running. A zeroed one with just
            // the statement start serves for the call and is then dropped.
            ProgramRunState scratch{};
            scratch.statementStart = start;
            std::uint32_t answerNumber = 0;
            if (AssignCommand(readPos, &cell, result, &scratch, &answerNumber) != 1)
                return 0;
        }
        // The value becomes the answer only when the text has ended, so an entry with leftover
        // tokens fails below without replacing the previous answer.
        if (mode == 3 && !assignment && cell.lead == kTokEnd) {
            std::uint32_t answerNumber = 0;
            if (StoreAnswer(result, &answerNumber) == 0)
                return 0;
        }
        if (mode == 5) {
            ValueToDecimal(result, result);
            if (ValueErrorCode(result) != 0)
                return 0;
        }
    }
    if (cell.lead != kTokEnd)
        return SetErrorValue(kErrSyntax, result);
    return 1;
}

int EvaluateTypedEntry(const TokByte** readPos, int mode, complex_bcd* result)
{
    // The object has to be a named local: it then lasts until the evaluation has returned, where
    // an unnamed temporary would be gone at the semicolon.
    const LiteralDigitsKept kept;
    return EvaluateStatement(readPos, mode, result);
}
