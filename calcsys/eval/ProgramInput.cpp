// The '?' input statement: the prompt, the edited input line, and the value
// or string it stores into the target after the arrow. Errors in the typed
// text are shown in the error box and the line is asked for again.
#include "calcsys/eval/ProgramOutput.h"

#include "calcsys/eval/Assignment.h"
#include "calcsys/eval/EvalCore.h"
#include "calcsys/eval/ProgramMenus.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/StringAssignment.h"
#include "calcsys/eval/apps/RunEditor.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/TextGrid.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t kTokArrow = 0x0E;
constexpr TokByte kTokQuestion = 0x3F;
constexpr int kInputBytes = 256;
constexpr int kValueKindList = 2;
constexpr int kValueKindMatrix = 3;

// The line editor's results.
enum : int {
    kLineFailed = 0,
    kLineAc = 1,
    kLineExe = 2,
};

// The key-menu masks of the input line: Mode 0 and a base-n Mode.
constexpr std::uint16_t kInputMaskDecimal = 48;
constexpr std::uint16_t kInputMaskBaseN = 179;
constexpr int kInputOptionSet = 3;
constexpr int kInputVariableSet = 1;
constexpr int kInputProgramSet = 1;
constexpr int kInputProgramSetBaseN = 3;
constexpr int kInputAlphaSet = 1;

// Blanks the rows from the current row down, in the state and on the screen.
void BlankRowsBelow(ProgramRunState* state)
{
    for (int row = std::max(state->currentRow, 1); row <= kRunRows; ++row) {
        std::memset(state->rows[row - 1], ' ', kRunRowBytes);
        LocateText(1, row);
        PrintTextWidth("", kRunColumns);
    }
}

void ShowPrompt(ProgramRunState* state, const TokByte* prompt)
{
    PrintRunText(state, prompt, 0, 1);
    OpenRunRow(state, 1);
    LocateText(1, std::min(state->currentRow, kRunRows));
    PrintTextWidth("", kRunColumns);
}

// One edit of the input line with the input's menus; the read position
// points into the buffer, where the cursor stands when the text is edited
// again.
int EditInputLine(const TokByte** readPos, complex_bcd* value, ProgramRunState* state, TokByte* buffer,
                  int* errorShown)
{
    const int row = state->currentRow;
    int result = 0;
    {
        SavedProgramMenus saved(0);
        if (SetupGet(SETUP_MODE) == 0) {
            SetOptionMenuSet(kInputOptionSet);
            SetVariableMenuSet(kInputVariableSet);
            SetProgramMenuSet(kInputProgramSet);
            SetKeyMenuMask(kInputMaskDecimal);
        } else {
            SetProgramMenuSet(kInputProgramSetBaseN);
            SetKeyMenuMask(kInputMaskBaseN);
        }
        SetAlphaMenuSet(kInputAlphaSet);
        RegisterMenu(0, nullptr);
        PushMenuContext(0);
        result = InputCommandLine(readPos, value, state, buffer, errorShown);
    }
    state->currentRow = row;
    CursorOff();
    return result;
}

// The error number of a failed value: its real part's, or its imaginary part's
// when only that part is an error.
int ValueError(const complex_bcd* value)
{
    const unsigned code = ValueErrorCode(&value->re);
    return static_cast<int>(code != 0 ? code : ValueErrorCode(&value->im));
}

} // namespace

int InputCommandAccept(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                       std::uint32_t* answerNumber, const TokByte* input, const TokByte** stopPos)
{
    // The cell holds the arrow and the position is on the target.
    const TokenCell arrowCell = *cell;
    const TokByte* const arrowPos = *readPos;
    TokenCell target = *cell;
    const TokByte* peek = *readPos;
    NextToken(&target, &peek);
    if (IsStringTarget(&target)) {
        BlankRowsBelow(state);
        PrintRunText(state, input, 0, 1);
        if (StringAssignCommand(readPos, cell, value, state, input) != 1)
            return 0;
        state->outputMode = kRunOutputText;
        return 1;
    }
    const TokByte* inputPos = input;
    TokenCell inputCell{input[0], 0};
    const TokByte* stop = input + TkStrLen(input);
    if (EvalExpression(&inputPos, &inputCell, value, 1) != 0) {
        // Where the reading stopped: just behind the token it could not use,
        // as a run line's cursor after a failed EXE.
        stop = inputPos;
        if (inputCell.lead != 0) {
            SetErrorValue(kErrSyntax, value);
        } else {
            ReReadToken(cell, readPos, state->statementStart);
            BlankRowsBelow(state);
            PrintRunText(state, input, 0, 1);
            const int result = AssignCommand(readPos, cell, value, state, answerNumber);
            if (result == 1) {
                const int kind = ValueKind(value);
                if (kind == kValueKindList)
                    value->re.b[0] = 0; // the list's data belongs to the target now
                state->outputMode = kind == kValueKindList || kind == kValueKindMatrix ? kRunOutputText
                                                                                       : kRunOutputValue;
                return 1;
            }
            if (result == 0)
                return 0;
            *readPos = arrowPos;
            *cell = arrowCell;
        }
    }
    if (stopPos != nullptr)
        *stopPos = stop;
    ShowErrorBox(ValueError(value));
    ClearRunScreen(state, 0);
    PrintRunText(state, input, 0, 0);
    state->currentRow = 1;
    return -1;
}

int InputCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                 std::uint32_t* answerNumber, const TokByte* prompt)
{
    TokByte promptText[kInputBytes + 2] = {};
    int promptBytes = 0;
    if (prompt != nullptr) {
        promptBytes = std::min(TkStrLen(prompt), kInputBytes - 1);
        std::memcpy(promptText, prompt, static_cast<std::size_t>(promptBytes));
    }
    promptText[promptBytes] = kTokQuestion;
    NextToken(cell, readPos);
    if (cell->lead != kTokArrow || **readPos == 0)
        return SetErrorValue(kErrSyntax, value);
    ShowPrompt(state, promptText);
    TokByte buffer[kInputBytes] = {};
    const TokByte* inputRead = buffer;
    int errorShown = 0;
    for (;;) {
        const int edit = EditInputLine(&inputRead, value, state, buffer, &errorShown);
        if (edit == kLineFailed)
            return 0;
        if (edit == kLineAc) {
            if (buffer[0] == 0) {
                NextToken(cell, readPos);
                NextToken(cell, readPos);
                return SetErrorValue(kErrBreak, value);
            }
            ClearRunScreen(state, 0);
            ShowPrompt(state, promptText);
            std::memset(buffer, 0, sizeof buffer);
            inputRead = buffer;
            errorShown = 0;
            continue;
        }
        if (edit != kLineExe)
            continue;
        if (buffer[0] == 0) {
            errorShown = 1;
            continue;
        }
        const int accepted = InputCommandAccept(readPos, cell, value, state, answerNumber, buffer, &inputRead);
        if (accepted >= 0)
            return accepted;
        errorShown = 1;
    }
}
