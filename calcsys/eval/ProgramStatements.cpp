// The output statements of a program: string literals, Locate, ClrText /
// ClrList / ClrMat, the graph-statement wrapper, and the communication
// statements, which on this system check their syntax and transfer nothing.
#include "calcsys/eval/ProgramOutput.h"

#include "calcsys/eval/Assignment.h"
#include "calcsys/eval/EvalCore.h"
#include "calcsys/eval/OperandParsing.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/StringAssignment.h"
#include "calcsys/graph/GraphKeptScreen.h"
#include "calcsys/graph/GraphStatements.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/ProgramValueText.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace program_statements {
namespace {

constexpr std::uint8_t kTokQuote = 0x22;
constexpr std::uint8_t kTokArrow = 0x0E;
constexpr std::uint8_t kTokNewline = 0x0D;
constexpr std::uint8_t kTokQuestion = 0x3F;
constexpr std::uint8_t kTokCloseParen = 0x29;
constexpr std::uint8_t kTokAns = 0xC0;
// Two-byte tokens carry the lead byte in the high half, so these are compared with TokenCellCode
// rather than through IsSingle.
constexpr unsigned kTokClrText = 0xF718;
constexpr unsigned kTokClrList = 0xF71A;
constexpr unsigned kTokClrMat = 0xF91E;
constexpr unsigned kTokSend = 0xF711;
constexpr unsigned kTokSend38k = 0xF715;
constexpr unsigned kTokReceive = 0xF712;
constexpr unsigned kTokReceive38k = 0xF716;
constexpr unsigned kTokPict = 0xF793;
// Size of a string buffer in bytes, not characters: at most 255 bytes of tokens and the closing
// zero.
constexpr int kStringBytes = 256;
constexpr int kLastList = 26;
constexpr int kLastMatrix = 26;
constexpr int kLastPicture = 20;
constexpr int kAnsVariableIndex = 28;
constexpr int kValueKindList = 2;
constexpr int kValueKindMatrix = 3;

// Matches one-byte tokens only. A value that is a lead byte never matches, because it is just the
// first half of a two-byte token.
bool IsSingle(const TokenCell* cell, std::uint8_t token)
{
    return cell->lead == token && TokIsLeadByte(token) == 0;
}

// A number of digit tokens starting at the current one (a non-zero digit);
// the token after them is read. 1 with 1..maximum; Argument ERROR otherwise.
int ReadDigitNumber(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int maximum, int* out)
{
    // The first digit may not be zero, so a number such as 05 is a Syntax ERROR, while zeros later
    // in the number are accepted.
    if (IsNonzeroDigitToken(cell) == 0)
        return SetErrorValue(kErrSyntax, value);
    int n = 0;
    while (IsDigitToken(cell) != 0) {
        // The cap at 1000 keeps a long run of digits from overflowing, while the loop still reads
        // every digit. It lies above all the maxima used here, so a capped number still fails the
        // range check. With a maximum of 26, the digits 2 and 7 give 2, then 27, which is an
        // Argument ERROR.
        n = std::min(n * 10 + (cell->lead - '0'), 1000);
        NextToken(cell, readPos);
    }
    if (n > maximum)
        return SetErrorValue(kErrArgument, value);
    *out = n;
    return 1;
}

// "List" with a number 1..26 (the cell holds the List token); the token after it is read.
int ReadListOperand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* number)
{
    NextToken(cell, readPos);
    return ReadDigitNumber(readPos, cell, value, kLastList, number);
}

// Mat with a letter (the cell holds the Mat token); the token after it is read.
int ReadMatOperand(const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    // Only the syntax is checked; the letter is not handed back, since the callers transfer
    // nothing and have no use for it.
    NextToken(cell, readPos);
    if (IsLetterToken(cell) == 0)
        return SetErrorValue(kErrSyntax, value);
    NextToken(cell, readPos);
    return 1;
}

// An optional ')', then the statement end that Send( and Receive( answer
// with Com ERROR, as no transfer is made.
int EndTransferStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    // The parenthesis may be left out before the statement end. A malformed ending is reported as
    // a Syntax ERROR first, so Com ERROR appears only for a statement that is otherwise well
    // formed.
    if (IsSingle(cell, kTokCloseParen))
        NextToken(cell, readPos);
    if (IsStatementEnd(cell) == 0)
        return SetErrorValue(kErrSyntax, value);
    return SetErrorValue(kErrCom, value);
}

// ---- Locate

// The characters of a display text, each as its bytes.
std::vector<std::string> Characters(const char* text, int limit)
{
    // The limit counts characters, each filling one column whether it has one byte or two. Cutting
    // by bytes could split a two-byte character.
    std::vector<std::string> out;
    for (const char* p = text; *p != 0 && static_cast<int>(out.size()) < limit; p += CharBytes(p))
        out.emplace_back(p, static_cast<std::size_t>(CharBytes(p)));
    return out;
}

// The text of a row as its 21 columns; a zero byte and what follows it read as blanks.
std::vector<std::string> RowColumns(const char* row)
{
    // The stored row has no zero of its own and the next row follows directly, so it is copied and
    // terminated before it is scanned.
    char text[kRunRowBytes + 1];
    std::memcpy(text, row, kRunRowBytes);
    text[kRunRowBytes] = 0;
    std::vector<std::string> columns = Characters(text, kRunColumns);
    // A row that ended early at a zero byte yields fewer than 21 entries; the padding lets
    // WriteLocated index every column.
    columns.resize(kRunColumns, " ");
    return columns;
}

// Appends to the output without clearing it first. One token may expand to several characters, so
// the result can be longer than the token text.
void TokensToDisplayText(const TokByte* tokens, std::string* out)
{
    for (const TokByte* p = tokens; *p != 0; p = TokNext(p)) {
        char name[kTokenTextBytes];
        *out += TokenToText(TokCode(p), name);
    }
}

// The text Locate writes: a string, a list's sub-name or a formatted value.
int ReadLocateText(const TokByte** readPos, TokenCell* cell, complex_bcd* value, std::string* text)
{
    // The cell still holds the comma before the text, so the decision is made on the next unread
    // byte.
    if (**readPos == kTokQuote) {
        // The first step loads the opening quote and the second the token after it, which is where
        // ReadStringLiteral expects to start.
        NextToken(cell, readPos);
        NextToken(cell, readPos);
        TokByte buffer[kStringBytes] = {};
        // Here the closing quote is optional: the string may also end at a newline or at the end
        // of the program.
        if (ReadStringLiteral(readPos, cell, value, buffer, 1) == 0)
            return 0;
        TokensToDisplayText(buffer, text);
        return 1;
    }
    int list = 0;
    // A zero result means that no list operand was found, and the text is then evaluated as a real
    // expression. A list that is found is written by its sub-name, not by its elements.
    if (ParseListOperand(readPos, cell, &list) != 0) {
        TokByte subName[kProgramNameBytes + 1] = {};
        // A list without a sub-name, or with an empty one, is a Memory ERROR rather than blank
        // text.
        if (ListGetSubName(0, list, subName) == 0 || subName[0] == 0)
            return SetErrorValue(kErrMemory, value);
        TokensToDisplayText(subName, text);
        return 1;
    }
    if (EvalRealExpression(readPos, cell, value, 0) == 0)
        return 0;
    char formatted[kNumberTextCapacity + 8] = {};
    FormatValueDefault(value, formatted);
    *text = formatted;
    return 1;
}

void WriteLocated(ProgramRunState* state, int column, int line, const std::string& text)
{
    // Brings the text rows back first in case a graph or table covers them; this also resets
    // rowsCovered.
    RedrawRunRows(state);
    const std::vector<std::string> old = RowColumns(state->rows[line - 1]);
    // Text running past the right edge is cut, not wrapped: from column 20 there is room for 21 -
    // 20 + 1 = 2 characters.
    const std::vector<std::string> written = Characters(text.c_str(), kRunColumns - column + 1);
    std::string row;
    for (int c = 0; c < kRunColumns; ++c) {
        // Position within the new text for this screen column. With column 5 and the text AB, c =
        // 4 gives 0 (A) and c = 5 gives 1 (B); other columns fall outside the text and keep their
        // old character.
        const int inText = c - (column - 1);
        row += inText >= 0 && inText < static_cast<int>(written.size()) ? written[static_cast<std::size_t>(inText)]
                                                                         : old[static_cast<std::size_t>(c)];
    }
    // The 21 columns take between 21 and 42 bytes, depending on how many characters have two
    // bytes. Blanks fill the rest so that the copy below replaces the full row.
    row.resize(kRunRowBytes, ' ');
    // The stored row is updated as well as the screen; otherwise the next RedrawRunRows would
    // bring back the old text.
    std::memcpy(state->rows[line - 1], row.data(), kRunRowBytes);
    char printed[kRunRowBytes + 1] = {};
    std::memcpy(printed, row.data(), kRunRowBytes);
    LocateText(1, line);
    PrintTextWidth(printed, kRunColumns);
}

// ---- ClrList and ClrMat

int ClearLists(const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    // With no operand every list goes, including number 0, which is List Ans. The separator stays
    // in the cell for the caller.
    if (IsStatementEnd(cell) != 0) {
        for (int m = 0; m <= kLastList; ++m)
            ListDelete(0, m);
    } else if (IsSingle(cell, kTokAns)) {
        ListDelete(0, 0);
        NextToken(cell, readPos);
    } else if (IsNonzeroDigitToken(cell) != 0) {
        int n = 0;
        if (ReadDigitNumber(readPos, cell, value, kLastList, &n) == 0)
            return 0;
        ListDelete(0, n);
    } else {
        return SetErrorValue(kErrSyntax, value);
    }
    // Reached only after a deletion; the error paths return before it and leave the graph screen
    // valid.
    InvalidateGraphScreen(1);
    return 1;
}

// Follows the same operand pattern as ClearLists, with a letter in place of the number, but does
// not invalidate the graph screen.
int ClearMatrices(const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    if (IsStatementEnd(cell) != 0) {
        for (int n = 0; n <= kLastMatrix; ++n)
            MatDelete(n);
        return 1;
    }
    if (IsSingle(cell, kTokAns)) {
        MatDelete(0);
    } else if (IsLetterToken(cell) != 0) {
        // Matrices are numbered from 1 because 0 is Mat Ans: A gives 1 and C gives 3.
        MatDelete(cell->lead - 'A' + 1);
    } else {
        return SetErrorValue(kErrSyntax, value);
    }
    NextToken(cell, readPos);
    return 1;
}

// ---- Send38k

int Send38k(const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    // The cell still holds the command token at this point; reading the operand is left to the
    // evaluation.
    constexpr std::uint32_t kSendFlags = kEvalToDecimal | kEvalAllowList | kEvalAllowScalar;
    if (EvalExpressionEx(readPos, cell, value, 1, kSendFlags) == 0)
        return 0;
    int code = 0;
    const int kind = ValueKind(value);
    if (kind == kValueKindList) {
        // The result is first stored in Ans and then converted from there, since VariableToText
        // takes a variable kind and index rather than a value. If the store fails, the conversion
        // is skipped and the store's code is reported.
        code = ListAssign(0, 0, &value->re);
        value->re.b[0] = 0; // the list's data belongs to List Ans now
        if (code == 0)
            code = VariableToText(1, 0);
    } else if (kind == kValueKindMatrix) {
        return SetErrorValue(kErrSyntax, value);
    } else {
        AlphaSet(kTokAns, value);
        code = VariableToText(0, kAnsVariableIndex);
    }
    // Codes from both steps follow one convention: zero is success, and anything else becomes the
    // error number of the statement.
    return code == 0 ? 1 : SetErrorValue(code, value);
}

} // namespace
} // namespace program_statements

// Expects the cell to hold the first token after the opening quote and the buffer to have 256
// bytes. A closing quote is consumed, but an ending newline stays in the cell so that the caller
// still sees the statement end. With stopAtNewline 0, newlines are part of the string and reaching
// the end of the program is a Syntax ERROR.
int ReadStringLiteral(const TokByte** readPos, TokenCell* cell, complex_bcd* value, TokByte* buffer, int stopAtNewline)
{
    int bytes = 0;
    buffer[0] = 0;
    for (;;) {
        if (program_statements::IsSingle(cell, program_statements::kTokQuote)) {
            NextToken(cell, readPos);
            return 1;
        }
        if (cell->lead == 0)
            return stopAtNewline != 0 ? 1 : SetErrorValue(kErrSyntax, value);
        // The newline that ends the string is the token after it.
        if (stopAtNewline != 0 && program_statements::IsSingle(cell, program_statements::kTokNewline))
            return 1;
        const int size = TokIsLeadByte(cell->lead) != 0 ? 2 : 1;
        // One byte is kept for the zero. With 254 bytes stored, a one-byte token still fits, but a
        // two-byte token would make 256 and is a Memory ERROR.
        if (bytes + size > program_statements::kStringBytes - 1)
            return SetErrorValue(kErrMemory, value);
        buffer[bytes++] = cell->lead;
        if (size == 2)
            buffer[bytes++] = cell->second;
        // Terminating after each token keeps the buffer a valid token text on every exit,
        // including the error returns.
        buffer[bytes] = 0;
        NextToken(cell, readPos);
    }
}

// The token after the closing quote decides what the string is: text to print at a statement end,
// the source of an assignment before an arrow, or the prompt of an input before a question mark.
// The cell holds the opening quote on entry.
int StringStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                    std::uint32_t* answerNumber)
{
    // Saved because the mode is overwritten before it is known whether the string will be shown at
    // all.
    const int before = state->outputMode;
    state->outputMode = kRunOutputLocated;
    TokByte string[program_statements::kStringBytes] = {};
    NextToken(cell, readPos);
    if (ReadStringLiteral(readPos, cell, value, string, 0) == 0)
        return 0;
    if (IsStatementEnd(cell) != 0) {
        // Mode 1 lays the text out from the current row, scrolling if needed; the cursor argument
        // has no effect in that mode.
        PrintRunText(state, string, 0, 1);
        return 1;
    }
    if (program_statements::IsSingle(cell, program_statements::kTokArrow)) {
        const int result = StringAssignCommand(readPos, cell, value, state, string);
        // An assignment after a graph keeps the graph as the last output. Other earlier modes are
        // not restored.
        if (before == kRunOutputGraph)
            state->outputMode = kRunOutputGraph;
        return result;
    }
    if (program_statements::IsSingle(cell, program_statements::kTokQuestion))
        return InputCommand(readPos, cell, value, state, answerNumber, string);
    return SetErrorValue(kErrSyntax, value);
}

// Syntax is column, line, text, with a comma after each of the first two. The mode is changed
// before any argument is read, so it stays changed even if one fails.
int LocateCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state)
{
    state->outputMode = kRunOutputLocated;
    int column = 0;
    int line = 0;
    if (EvalIntArgument(readPos, cell, value, &column, kRunColumns) == 0 || ExpectComma(cell, value, 1) == 0)
        return 0;
    if (EvalIntArgument(readPos, cell, value, &line, kRunRows) == 0 || ExpectComma(cell, value, 1) == 0)
        return 0;
    std::string text;
    if (program_statements::ReadLocateText(readPos, cell, value, &text) == 0)
        return 0;
    // The text is complete before the rows are touched, so a failing expression leaves the stored
    // rows as they were.
    program_statements::WriteLocated(state, column, line, text);
    return 1;
}

// Dispatches on the command token. Its code must be taken before NextToken, which replaces the
// cell with the operand or separator.
int ClearCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state)
{
    const unsigned command = TokenCellCode(cell);
    NextToken(cell, readPos);
    switch (command) {
    case program_statements::kTokClrText:
        // Blanks the stored rows as well as the display and puts the current row back to 1; the 0
        // leaves the cursor kind alone.
        ClearRunScreen(state, 0);
        ShowBusy();
        return 1;
    case program_statements::kTokClrList:
        return program_statements::ClearLists(readPos, cell, value);
    case program_statements::kTokClrMat:
        return program_statements::ClearMatrices(readPos, cell, value);
    default:
        return SetErrorValue(kErrSyntax, value);
    }
}

int GraphStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state)
{
    state->rowsCovered = 1;
    int key = 0;
    if (ExecGraphStatement(readPos, cell, value, &key) == 0) {
        ClearVram();
        return 0;
    }
    if (state->outputMode == kRunOutputGraph) {
        // The key doubles as input to the redraw and as its answer, so whatever the statement
        // itself left in it is replaced here.
        key = KEY_CTRL_GRAPH_TEXT;
        if (const int error = RedrawLastGraph(&key, 1); error != 0)
            return SetErrorValue(error, value);
    }
    switch (key) {
    case kScreenAc:
        // AC breaks the program only if something follows; when the cell is at the end of the
        // program, the run simply ends normally.
        return cell->lead == 0 ? 1 : SetErrorValue(kErrBreak, value);
    case kScreenToggle:
    case kScreenExit:
    case kScreenQuit:
        // Leaving the graph returns to the text rows and clears the covered mark set above.
        RedrawRunRows(state);
        return 1;
    case kScreenExe:
        // Replaces the separator held in the cell with a newline without moving the read position,
        // so the caller sees a plain line end even where a display mark stood.
        cell->lead = program_statements::kTokNewline;
        cell->second = program_statements::kTokNewline;
        return 1;
    case kScreenChanged:
        InvalidateGraphScreen(0);
        return 1;
    default:
        return 1;
    }
}

// Checks one operand and ends in an error even for correct syntax, except for the 38k form, which
// can succeed. That form is split off before NextToken because its evaluation starts from the
// command token.
int SendCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState*)
{
    const unsigned command = TokenCellCode(cell);
    if (command == program_statements::kTokSend38k)
        return program_statements::Send38k(readPos, cell, value);
    if (command != program_statements::kTokSend)
        return SetErrorValue(kErrSyntax, value);
    NextToken(cell, readPos);
    // Receives the list number for the range check only; it is not used afterwards.
    int number = 0;
    if (IsLetterToken(cell) != 0 || IsPolarVarToken(cell) != 0)
        NextToken(cell, readPos);
    else if (IsMatToken(cell) != 0) {
        if (program_statements::ReadMatOperand(readPos, cell, value) == 0)
            return 0;
    } else if (IsListToken(cell) != 0) {
        if (program_statements::ReadListOperand(readPos, cell, value, &number) == 0)
            return 0;
    } else {
        return SetErrorValue(kErrSyntax, value);
    }
    return program_statements::EndTransferStatement(readPos, cell, value);
}

// Unlike SendCommand, steps past the command token before telling the two forms apart, so both
// branches start on the operand. The plain form takes a letter, matrix, list or picture, but no
// polar variable.
int ReceiveCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState*)
{
    const unsigned command = TokenCellCode(cell);
    NextToken(cell, readPos);
    int number = 0;
    if (command == program_statements::kTokReceive38k) {
        // Tells the conversion which kind of target was named: 0 for a variable, 1 for a list.
        int mode = 0;
        if (IsLetterToken(cell) != 0 || IsPolarVarToken(cell) != 0) {
            NextToken(cell, readPos);
        } else if (IsListToken(cell) != 0) {
            if (program_statements::ReadListOperand(readPos, cell, value, &number) == 0)
                return 0;
            mode = 1;
        } else {
            return SetErrorValue(kErrSyntax, value);
        }
        // The statement end is checked before the conversion call, so trailing tokens are reported
        // as a Syntax ERROR first. No closing parenthesis is accepted in this form.
        if (IsStatementEnd(cell) == 0)
            return SetErrorValue(kErrSyntax, value);
        const int code = VariableFromTextStub(mode, "");
        return code == 0 ? 1 : SetErrorValue(code, value);
    }
    if (command != program_statements::kTokReceive)
        return SetErrorValue(kErrSyntax, value);
    if (IsLetterToken(cell) != 0) {
        NextToken(cell, readPos);
    } else if (IsMatToken(cell) != 0) {
        if (program_statements::ReadMatOperand(readPos, cell, value) == 0)
            return 0;
    } else if (IsListToken(cell) != 0) {
        if (program_statements::ReadListOperand(readPos, cell, value, &number) == 0)
            return 0;
    } else if (TokenCellCode(cell) == program_statements::kTokPict) {
        NextToken(cell, readPos);
        // Picture numbers run from 1 to 20; 21 is an Argument ERROR, and a missing number a Syntax
        // ERROR.
        if (program_statements::ReadDigitNumber(readPos, cell, value, program_statements::kLastPicture, &number) == 0)
            return 0;
    } else {
        return SetErrorValue(kErrSyntax, value);
    }
    return program_statements::EndTransferStatement(readPos, cell, value);
}

// Takes no operand: any token between the command and the statement end is a Syntax ERROR.
int ComportCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState*)
{
    ReturnZero(); // the port hook: no port to open or close here
    NextToken(cell, readPos);
    return IsStatementEnd(cell) != 0 ? 1 : SetErrorValue(kErrSyntax, value);
}
