// Calculating the lines of the open line document.
#include "calcsys/eval/apps/DocCalculation.h"

#include "calcsys/eval/LineDocAnswers.h"
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/eval/Assignment.h"
#include "calcsys/eval/EvalCore.h"
#include "calcsys/eval/EvalStacks.h"
#include "calcsys/eval/ListMatrixCommands.h"
#include "calcsys/eval/StatementClasses.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/StatementTokens.h"
#include "calcsys/eval/StoredArrayOperands.h"
#include "calcsys/eval/apps/AnswerViewers.h"
#include "calcsys/eval/apps/DocResultFormat.h"
#include "calcsys/eval/apps/MatrixEditor.h"
#include "calcsys/shell/WholeScreen.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/ItemText.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/memory/MathText.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/stat/apps/ListEditor.h"

#include <cstring>
#include <string>
#include <vector>

namespace doc_calculation {
namespace {

constexpr unsigned kTokSortAscending = 0xF7B0;
constexpr unsigned kTokSortDescending = 0xF7B1;
constexpr unsigned kTokPostfixFirst = 203;
constexpr unsigned kTokPostfixLast = 204;
constexpr unsigned kTokDisplaySexagesimal = 0xF905;
constexpr unsigned kTokDisplayRectangular = 0xF906;
constexpr unsigned kTokDisplayPolar = 0xF907;
// These kinds are stored as displayKind in a result's format block; 0 stands for the plain
// display.
constexpr int kKindSexagesimal = 5;
constexpr int kKindRectangular = 6;
constexpr int kKindPolar = 7;
constexpr int kKindOtherFraction = 8;
constexpr int kKindShiftDown = 9;
constexpr int kKindShiftUp = 10;
// A list of 20 elements is still an ordinary result; one of 21 counts as large.
constexpr int kListViewMax = 20;
constexpr int kMatrixViewMax = 6;
constexpr std::uint16_t kEmptyLineWidth = 6;
constexpr std::uint16_t kEmptyLineHeight = 8;
constexpr int kComplexPolar = 2;
constexpr int kComplexRectangular = 1;
constexpr int kShiftRounds = 2;

// Setup byte 59 bit 3 for as long as one line is evaluated, cleared however
// the evaluation ends.
class DocumentLineScope {
public:
    DocumentLineScope()
    {
        SetupSetByte(SETUP_EVAL_STATE, static_cast<std::uint8_t>(SetupGetByte(SETUP_EVAL_STATE) | kEvalDocumentLine));
    }
    // Clears the bit instead of restoring its former state, so scopes must not be nested: the
    // inner one would end the outer one's effect.
    ~DocumentLineScope()
    {
        SetupSetByte(SETUP_EVAL_STATE,
                     static_cast<std::uint8_t>(SetupGetByte(SETUP_EVAL_STATE) & ~kEvalDocumentLine));
    }
    DocumentLineScope(const DocumentLineScope&) = delete;
    DocumentLineScope& operator=(const DocumentLineScope&) = delete;
};

// Answers 0 so that callers can set the error value and report failure in one return statement.
int Fail(int code, complex_bcd* value)
{
    SetErrorValue(code, value);
    return 0;
}

// Rnd: Ans is the last numeric result above the line before it is rounded.
int RunRnd(const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    complex_bcd answer{};
    DocLastNumericAnswer(&answer);
    std::uint32_t number = 0;
    if (StoreAnswer(&answer, &number) == 0)
        return Fail(kErrMemory, value);
    ProgramRunState state{};
    // Taken before NextToken moves the position, so it marks where the statement starts.
    state.statementStart = *readPos;
    NextToken(cell, readPos);
    RndCommand(readPos, cell, value, &state);
    // The outcome of RndCommand is judged by the error code in value, not by a return value.
    if (ValueErrorCode(value) != 0)
        return 0;
    return cell->lead == kTokEnd ? 1 : Fail(kErrSyntax, value);
}

// A list or matrix command: the result is a copy of what it worked on.
int RunListMatrix(unsigned code, const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    // The sort commands are refused before anything is read or changed.
    if (code == kTokSortAscending || code == kTokSortDescending)
        return Fail(kErrSyntax, value);
    NextToken(cell, readPos);
    int flag = kWorkedOnMatrix;
    std::uint32_t number = 0;
    if (ListMatrixCommand(readPos, cell, value, &flag, &number) == 0)
        return 0;
    if (cell->lead != kTokEnd)
        return Fail(kErrSyntax, value);
    // The reference names the stored list or matrix; the copy gives the result line an array of
    // its own, separate from the variable. A reference or copy that cannot be made is a Memory
    // ERROR.
    complex_bcd reference{};
    const int found = flag == kWorkedOnList ? ListRefByNumber(static_cast<int>(number), &reference)
                                            : MatrixRefByNumber(static_cast<int>(number), &reference);
    if (found == 0 || CopyArrayToTemp(&reference, value) == 0)
        return Fail(kErrMemory, value);
    return 1;
}

// An expression and what may follow it: an assignment, a postfix operator or
// a display command.
int RunExpression(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* displayKind)
{
    // Kept because the evaluation moves *readPos, while AssignCommand needs the start of the whole
    // statement.
    const TokByte* const start = *readPos;
    *cell = TokenCell{*start, 0};
    const int evaluated = EvalExpressionEx(readPos, cell, value, 1, kEvalAnyResult);
    // Tested before the result of the evaluation, so a break is reported as such whether the
    // expression finished or failed.
    if (BreakPressed() != 0)
        return Fail(kErrBreak, value);
    if (evaluated == 0)
        return 0;
    // The cell now holds the token after the expression. One suffix at most is handled here;
    // whatever follows it stays in the cell and becomes a Syntax ERROR in DocEvaluateLine.
    const unsigned code = TokenCellCode(cell);
    if (cell->lead == kTokAssign) {
        ProgramRunState state{};
        state.statementStart = start;
        std::uint32_t number = 0;
        // A refused assignment that left no error code in value is given Syntax ERROR, so the
        // failure has a message.
        if (AssignCommand(readPos, cell, value, &state, &number) != 1)
            return ValueErrorCode(value) != 0 ? 0 : Fail(kErrSyntax, value);
    } else if (code >= kTokPostfixFirst && code <= kTokPostfixLast) {
        const std::uint8_t token[2] = {cell->lead, cell->second};
        // The operator reads value while it writes its result, so the result goes to a cell of its
        // own first.
        complex_bcd applied{};
        ApplyPostfixToken(token, value, &applied, SetupAngleUnit(), SetupGet(SETUP_COMPLEX_MODE));
        *value = applied;
        if (ValueErrorCode(value) != 0)
            return 0;
        NextToken(cell, readPos);
    } else if (code == kTokDisplaySexagesimal || code == kTokDisplayRectangular || code == kTokDisplayPolar) {
        const int kind = code == kTokDisplaySexagesimal ? kKindSexagesimal
                         : code == kTokDisplayRectangular ? kKindRectangular
                                                          : kKindPolar;
        // Kind 3 is a matrix, the kind DocResultExe opens in the matrix viewer; it has no polar or
        // rectangular display. The sexagesimal command is let through for it.
        if (kind != kKindSexagesimal && ValueKind(value) == 3)
            return Fail(kErrMath, value);
        *displayKind = kind;
        NextToken(cell, readPos);
    }
    return 1;
}

// Large results are left out of re-formatting, and DocExecute puts the cursor on one when it is
// the last result. For a matrix, either measure above 6 is enough: 6 by 6 is not large, 7 columns
// are.
bool IsLargeArray(const complex_bcd* value)
{
    const ArrayOperand operand = SnapshotOperand(value);
    if (!operand.isArray)
        return false;
    if (operand.isMatrix)
        return operand.count > kMatrixViewMax || operand.columns > kMatrixViewMax;
    return operand.count > kListViewMax;
}

// The format block after a result line's 24-byte value.
bool ReadBlock(std::uint32_t line, ResultFormatBlock* block)
{
    // The tag and size are tested first because the copy reads past the value; on failure the
    // block is left untouched.
    if (LineDocTag(line) != LINE_RESULT || LineDocLineSize(line) < kResultHeadSize)
        return false;
    std::memcpy(block, LineDocBody(line) + sizeof(complex_bcd), sizeof *block);
    return true;
}

// Does nothing for a line that is no result or is too short to hold the block.
void WriteBlock(std::uint32_t line, const ResultFormatBlock& block)
{
    if (LineDocTag(line) != LINE_RESULT || LineDocLineSize(line) < kResultHeadSize)
        return;
    std::memcpy(LineDocBody(line) + sizeof(complex_bcd), &block, sizeof block);
}

// The number of whole tokens of a math text before a byte offset.
int TokenColumn(const TokByte* text, int offset)
{
    // Counts the tokens that begin before the offset. With a one-byte token followed by a two-byte
    // one, offset 1 gives 1 and offset 3 gives 2.
    const MathText t = MathTextOf(text);
    int column = 0;
    for (int pos = 0; pos < offset && pos < t.length; pos = MathNextToken(t, pos))
        ++column;
    return column;
}

// Shows the fault and leaves the cursor on the failed line at it.
int ExecuteFault(std::uint32_t line, const TokByte* text, int error, int mathOffset)
{
    // The answer is a column counted from 1, so a fault at offset 0 gives 1 and cannot be taken
    // for the 0 of a run without a fault.
    MathState.cursor = static_cast<std::uint16_t>(mathOffset);
    LineDocState.SetCurrentLine(line);
    ShowErrorBox(error);
    return TokenColumn(text, mathOffset) + 1;
}

// Puts the result after the input line: the result line below is replaced,
// or a new one inserted. False (Memory ERROR shown) without the room.
bool StoreResult(std::uint32_t input, complex_bcd* value, int displayKind)
{
    ResultFormatBlock block{};
    // Set before DocMakeResultBlock, which gets the block with the wanted display in it. The width
    // and height it leaves there go into the line's info.
    block.displayKind = static_cast<std::uint16_t>(displayKind);
    DocMakeResultBlock(value, &block);
    const LineInfo info{LINE_RESULT, block.width, block.height};
    // An input line calculated again already has its result below it; replacing that one keeps a
    // single result for each input.
    const bool replace = LineDocTag(input + 1) == LINE_RESULT;
    const int stored = replace ? LineDocReplace(input + 1, &info, value) : LineDocInsert(input + 1, &info, value);
    if (stored == 0) {
        // The document did not take the value, so a temporary array it may hold is released here.
        ValueReleaseTemp(value);
        ShowErrorBox(kErrMemory);
        return false;
    }
    // The block lies behind the value inside the stored line, so it can be written only once that
    // line exists.
    WriteBlock(input + 1, block);
    return true;
}

// The result lines of the first of the two re-formatting keys' targets.
std::uint32_t FormatTarget()
{
    const std::uint32_t current = LineDocState.CurrentLine();
    if (LineDocTag(current) == LINE_RESULT)
        return current;
    // The second target is an empty input line directly below a result, where the cursor stands
    // after a calculation: the keys then act on the result above it.
    const std::uint8_t* text = LineDocText(current);
    if (LineDocTag(current) == LINE_INPUT && current > 0 && text != nullptr && text[0] == 0
        && LineDocTag(current - 1) == LINE_RESULT)
        return current - 1;
    // One past the last line, meaning no target; DocResultFormatKey then stops when it finds no
    // result value.
    return LineDocCount();
}

// The value of a result line replaced by a converted one.
bool ReplaceValue(std::uint32_t line, const complex_bcd& converted)
{
    complex_bcd value = converted;
    // Tested before the replacement, so a conversion that fails shows its error and the old value
    // stays in the line.
    if (ValueErrorCode(&value) != 0) {
        ShowErrorBox(static_cast<int>(ValueErrorCode(&value)));
        return false;
    }
    LineInfo info{};
    LineDocGetInfo(line, &info);
    if (LineDocReplace(line, &info, &value) == 0) {
        ValueReleaseTemp(&value);
        ShowErrorBox(kErrMemory);
        return false;
    }
    return true;
}

// The exponent shift of 31051 (down) and 31052 (up), from the shift the
// result was last shown with. Where a shift in Eng leaves setup byte 61
// without its shift bits, one more round is taken; after one shift they are
// always set, so two rounds are the most.
void ShiftExponent(const complex_bcd* value, ResultFormatBlock* block, int key)
{
    for (int round = 0; round < kShiftRounds; ++round) {
        // The start fields take the state before this shift and the plain ones the state after it,
        // so the block records both ends of the step.
        block->startSetup61 = block->setup61;
        block->startShiftRe = block->shiftRe;
        block->startShiftIm = block->shiftIm;
        // The formatter works from the setup byte and the global exponents, so the result's own
        // state is loaded into them first and read back afterwards.
        SetupSetByte(SETUP_DISPLAY_FORM, block->setup61);
        SetDisplayExpRe(static_cast<std::int16_t>(block->shiftRe));
        SetDisplayExpIm(static_cast<std::int16_t>(block->shiftIm));
        // The text itself is not used; the call is made for the shift state it leaves behind.
        char text[kNumberTextBufferSize] = {};
        FormatValueExpShift(value, text, key == KEY_CTRL_EXP_SHIFT_UP ? 1 : 0);
        block->displayKind = static_cast<std::uint16_t>(key == KEY_CTRL_EXP_SHIFT_UP ? kKindShiftUp : kKindShiftDown);
        block->shiftRe = static_cast<std::uint16_t>(GetDisplayExpRe());
        block->shiftIm = static_cast<std::uint16_t>(GetDisplayExpIm());
        block->setup61 = SetupGetByte(SETUP_DISPLAY_FORM);
        // Outside Eng one round is enough. In Eng with byte 61 at 0, the first round goes on, and
        // the second ends the loop because it starts from the byte that the first one set.
        if ((SetupGetByte(SETUP_DISPLAY) & DISPLAY_ENG) == 0 || block->startSetup61 != 0)
            break;
    }
}

} // namespace
} // namespace doc_calculation

// Evaluates one linear text: the statement class picks one of three runners, then Ans is stored
// and the end of the text checked. On failure it answers 0 with *readPos where reading stopped,
// which DocExecute turns into a cursor position.
int DocEvaluateLine(const TokByte** readPos, complex_bcd* value, int* displayKind)
{
    const doc_calculation::DocumentLineScope scope;
    CursorOff();
    BreakEnable();
    ShowBusy();
    *displayKind = 0;
    std::memset(value, 0, sizeof *value);
    const TokByte* probe = *readPos;
    const int statementClass = GetStatementClass(&probe);
    *readPos = probe;
    TokenCell cell{*probe, 0};
    // Two-byte tokens are joined with the lead byte on top, so 0xF7 followed by 0xB0 gives 0xF7B0,
    // the form the sort constants have.
    const unsigned code = probe[0] == 0x7F || probe[0] == 0xF7 || probe[0] == 0xF9
                              ? static_cast<unsigned>(probe[0]) << 8 | probe[1]
                              : probe[0];
    int done = 0;
    if (statementClass == kClassRnd)
        done = doc_calculation::RunRnd(readPos, &cell, value);
    else if (statementClass == kClassListMatrix)
        done = doc_calculation::RunListMatrix(code, readPos, &cell, value);
    else
        done = doc_calculation::RunExpression(readPos, &cell, value, displayKind);
    // Ans is stored before the check for left-over tokens, so it already holds the value when such
    // a token makes the line a Syntax ERROR.
    if (done != 0 && DocStoreAnswer(value) == 0)
        done = 0;
    if (done != 0 && cell.lead != kTokEnd)
        done = doc_calculation::Fail(kErrSyntax, value);
    // Only a failure frees the heap; after success value may still hold a temporary array that
    // StoreResult has to put into the document.
    if (done == 0)
        HandleHeapFreeAll();
    return done;
}

// Calculates from the current line down to a separator or the end, placing each result below its
// input, and stops at the first error. Answers 0, or the fault's column counted from 1. *key is
// the edit key unless the last result is large, when it is EXE.
int DocExecute(int* key)
{
    using namespace doc_calculation;
    *key = KEY_CTRL_EDIT_LINE;
    LineDocState.modified = true;
    // Kept because the current line is changed many times during the run; it is put back after the
    // cursor is placed.
    const std::int32_t startTop = LineDocState.CurrentTop();
    std::uint32_t remembered = LineDocState.CurrentLine();
    // No line yet: the document grows while it is calculated.
    constexpr std::uint32_t kNoLine = 0xFFFFFFFF;
    // The marker is larger than a real line number, so the later comparisons with the line count
    // fail while no such line has been met.
    std::uint32_t emptyLast = kNoLine;
    std::uint32_t lastResult = kNoLine;
    bool lastLarge = false;
    bool separator = false;
    std::uint32_t line = remembered;
    // The count is read again on each pass because results are inserted and empty lines removed on
    // the way.
    while (line < LineDocCount()) {
        const std::uint32_t tag = LineDocTag(line);
        if (tag == LINE_SEPARATOR) {
            separator = true;
            break;
        }
        if (tag != LINE_INPUT) {
            ++line;
            continue;
        }
        const std::uint8_t* stored = LineDocText(line);
        if (stored == nullptr || stored[0] == 0) {
            // An empty last line is kept as a place for the cursor. Others are removed, and line
            // stays as it is because the next line moves up into its number.
            if (line + 1 == LineDocCount()) {
                emptyLast = line;
                ++line;
            } else {
                LineDocRemove(line);
            }
            continue;
        }
        // The document moves while lines are stored: the line's text is copied first.
        // The copy holds the line's whole tokens and a terminator: the text's
        // end is found by tokens (a lead byte followed by 0 is a token).
        const std::vector<TokByte> text = ItemTextCopy(stored, kItemTextTerminated);
        const TokByte* source = text.data();
        LineDocState.SetCurrentLine(line);
        // A text that fails the check is reported at the cursor position in MathState.
        if (!MathCheckExpr(source))
            return ExecuteFault(line, source, kErrSyntax, MathState.cursor);
        TokByte linear[kDocLinearBytes] = {};
        // A conversion that fails or yields no tokens has no position of its own, so the fault is
        // put at offset 0, column 1.
        if (!MathToLinear(source, linear, kDocLinearBytes, 0, 1) || linear[0] == 0)
            return ExecuteFault(line, source, kErrSyntax, 0);
        const TokByte* position = linear;
        complex_bcd value{};
        int displayKind = 0;
        if (DocEvaluateLine(&position, &value, &displayKind) == 0) {
            const unsigned code = ValueErrorCode(&value);
            // A failure without an error code is shown as Syntax ERROR.
            const int error = code != 0 ? static_cast<int>(code) : kErrSyntax;
            TokByte scratch[kDocLinearBytes] = {};
            // Evaluation stopped at an offset in the linear text, but the cursor needs one in the
            // math text. This second conversion is given the linear offset and leaves the matching
            // place in MathState.cursor; its output is not used.
            MathToLinear(source, scratch, kDocLinearBytes, static_cast<int>(position - linear), 0);
            return ExecuteFault(line, source, error, MathState.cursor);
        }
        // Measured before StoreResult, which may release the value's array.
        lastLarge = IsLargeArray(&value);
        if (!StoreResult(line, &value, displayKind)) {
            LineDocState.SetCurrentLine(line);
            return 0;
        }
        DrawMenuBar();
        remembered = line + 1;
        lastResult = line + 1;
        // Skips the input and its result: after input 3 with its result in 4, the run goes on at
        // 5.
        line += 2;
    }
    const std::uint32_t count = LineDocCount();
    // A separator ended the run, so the cursor goes to the last result, or stays on the starting
    // line if nothing was calculated.
    if (separator) {
        LineDocState.SetCurrentLine(remembered);
    } else if (count > 0 && LineDocTag(count - 1) == LINE_RESULT) {
        // A document that ends in a result gets an empty input line to type in. If there is no
        // room for it, the cursor stays on that result.
        const LineInfo empty{LINE_INPUT, kEmptyLineWidth, kEmptyLineHeight};
        if (LineDocInsert(count, &empty, "") == 0) {
            ShowErrorBox(kErrMemory);
            LineDocState.SetCurrentLine(count - 1);
        } else {
            LineDocState.SetCurrentLine(count);
        }
    } else if (emptyLast < count && emptyLast > remembered) {
        LineDocState.SetCurrentLine(emptyLast);
    } else {
        // Removed lines can leave the remembered number past the end, so it is held to the last
        // line, or to 0 in an empty document.
        LineDocState.SetCurrentLine(remembered < count ? remembered : (count > 0 ? count - 1 : 0));
    }
    LineDocState.SetCurrentTop(startTop);
    // If nothing was calculated, lastResult is still the marker and this is skipped.
    if (lastLarge && lastResult < LineDocCount()) {
        LineDocState.SetCurrentLine(lastResult);
        *key = KEY_CTRL_EXE;
    }
    // Only this document is cut to the history length, oldest lines first. The loop also stops
    // when a deletion does not lower the count, which would otherwise keep it running for good.
    // Deleting shifts the line numbers, so the cursor is set again.
    if (std::strcmp(LineDocState.ItemName(), "RUN2D1") == 0 && LineDocCount() > kDocHistoryLines) {
        while (LineDocCount() > kDocHistoryLines) {
            const std::uint32_t before = LineDocCount();
            LineDocDelete(0);
            if (LineDocCount() >= before)
                break;
        }
        LineDocState.SetCurrentLine(LineDocCount() - 1);
    }
    if (LineDocTag(LineDocState.CurrentLine()) == LINE_INPUT)
        LineDocState.answerPending = true;
    return 0;
}

// Makes the result Ans again and opens a viewer if it is a list or matrix. Other values only
// update Ans and answer 0.
int DocResultExe()
{
    complex_bcd* stored = LineDocResultValue(LineDocState.CurrentLine());
    if (stored == nullptr)
        return 0;
    // The kind is read from a copy before DocStoreAnswer, which gets a writable pointer to that
    // copy.
    complex_bcd value = *stored;
    const int kind = ValueKind(&value);
    if (DocStoreAnswer(&value) == 0) {
        ShowErrorBox(kErrMemory);
        return 0;
    }
    int key = 0;
    if (kind == 2) {
        ClearDisplay();
        // The viewers read the stored Ans as list 0 or matrix 0, so the store above must have
        // succeeded first.
        if (ListAnswerViewerRun(0, 0, &key) != 0) {
            ShowErrorBox(kErrMemory);
            return 0;
        }
    } else if (kind == 3) {
        if (MatrixAnswerViewerRun(0, &key) != 0) {
            ShowErrorBox(kErrMemory);
            return 0;
        }
    } else {
        return 0;
    }
    // EXIT has done its work by closing the viewer and becomes 0; other keys are handed on to the
    // caller.
    return key == KEY_CTRL_EXIT ? 0 : key;
}

// Works on a local copy of the format block and writes it back at the end. Answers 1 when the line
// was changed, and 0 for a key or line it does not handle or a conversion that failed.
int DocResultFormatKey(int key)
{
    using namespace doc_calculation;
    const std::uint32_t line = FormatTarget();
    ResultFormatBlock block{};
    complex_bcd* stored = LineDocResultValue(line);
    if (stored == nullptr || !ReadBlock(line, &block))
        return 0;
    const complex_bcd value = *stored;
    if (IsLargeArray(&value))
        return 0;
    switch (key) {
    case KEY_CTRL_TWO_LINES:
        block.displayKind = kKindSexagesimal;
        break;
    case KEY_CTRL_EXP_SHIFT_DOWN:
    case KEY_CTRL_EXP_SHIFT_UP:
        ShiftExponent(&value, &block, key);
        break;
    case KEY_CTRL_FRACTION:
        // A second press goes back to the plain display, but only if the fraction setting is the
        // one the block was made with; after a change of setting the result is shown as a fraction
        // again.
        if (block.displayKind == kKindOtherFraction && (block.modes & 0x03) == SetupGet(SETUP_FRAC_RESULT)) {
            block.displayKind = 0;
        } else {
            if (ValueHasFraction(&value) == 0) {
                complex_bcd converted{};
                ValueToFraction(&value, &converted);
                if (!ReplaceValue(line, converted))
                    return 0;
            }
            block.displayKind = kKindOtherFraction;
        }
        break;
    case KEY_CTRL_DECIMAL: {
        complex_bcd converted{};
        // Toggles the value itself: one with a fraction becomes decimal, one without becomes a
        // fraction.
        if (ValueHasFraction(&value) != 0)
            ValueToDecimal(&value, &converted);
        else
            ValueToFraction(&value, &converted);
        if (!ReplaceValue(line, converted))
            return 0;
        block.displayKind = 0;
        break;
    }
    default:
        return 0;
    }
    // A converted result in polar form is kept in rectangular form: the
    // block is measured and saved with that mode in force.
    const int complexMode = SetupGet(SETUP_COMPLEX_MODE);
    const bool toRectangular = (key == KEY_CTRL_FRACTION || key == KEY_CTRL_DECIMAL)
                               && complexMode == kComplexPolar;
    if (toRectangular)
        SetupSet(SETUP_COMPLEX_MODE, kComplexRectangular);
    // Fetched again because ReplaceValue may have put a new line in place of the one that stored
    // points into.
    complex_bcd* current = LineDocResultValue(line);
    if (current != nullptr) {
        const complex_bcd shown = *current;
        DocMakeResultBlock(&shown, &block);
    }
    // The user's mode is put back once the block is measured; it was changed for that step alone.
    if (toRectangular)
        SetupSet(SETUP_COMPLEX_MODE, complexMode);
    WriteBlock(line, block);
    LineDocState.modified = true;
    return 1;
}

// The editors take over the screen, cursor and input modes, so all of these are saved first and
// put back afterwards.
int DocOpenEditor(int code)
{
    LineDocState.modified = true;
    const int inputMode = GetInputMode();
    const int insertMode = GetInsertMode();
    const std::uint16_t cursor = MathState.cursor;
    SetInsertMode(2);
    std::vector<std::uint8_t> screen(kVramSize);
    SaveWholeScreen(screen.data());
    // The answer unless the list editor is left with QUIT; the matrix editor's way of ending is
    // not looked at.
    int answer = KEY_CTRL_EXIT;
    if (code == DOC_EDITOR_MATRIX) {
        MatrixEditorEntry();
    } else if (code == DOC_EDITOR_LIST) {
        const int left = OpenListEditor();
        if (left == kScreenQuit)
            answer = KEY_CTRL_QUIT;
        else if (left == kScreenExit)
            answer = KEY_CTRL_EXIT;
    }
    RestoreWholeScreen(screen.data());
    MathState.cursor = cursor;
    SetInsertMode(insertMode);
    SetInputMode(inputMode);
    return answer;
}
