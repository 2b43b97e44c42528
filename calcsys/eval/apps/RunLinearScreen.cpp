// The linear calculation screen: its key loop, EXE and the result rows.
#include "calcsys/eval/apps/RunMatrix.h"
#include "calcsys/eval/ProgramRunState.h"

#include "calcsys/eval/Assignment.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/apps/MatrixEditor.h"
#include "calcsys/graph/GraphKeptScreen.h"
#include "calcsys/eval/apps/ReplayHistory.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"
#include "calcsys/shell/ViewWindowScreen.h"

#include <algorithm>
#include <cstring>

namespace run_linear_screen {
namespace {

static_assert(kRunResultBytes >= kNumberTextBufferSize, "the result text holds any number text");

constexpr char kNewline = 0x0D;
constexpr char kDoneRow[] = "                 Done"; // 17 blanks and "Done"
constexpr int kMatrixEditorKey = 1;
constexpr int kNumberOptionFive = 5;
constexpr int kSelectionCursorKind = 11;

bool IsCursorKey(int code)
{
    return code == KEY_CTRL_UP || code == KEY_CTRL_DOWN || code == KEY_CTRL_LEFT || code == KEY_CTRL_RIGHT;
}

// The keys that act on an open selection; any other ends it and is dropped.
bool IsSelectionKey(int code, bool character)
{
    return !character && (code == KEY_CTRL_DEL || code == KEY_CTRL_COPY || code == KEY_CTRL_SELECT_CURSOR ||
                          (code >= KEY_CTRL_CLIP_UP && code <= KEY_CTRL_CLIP_DOWN) || code == KEY_CTRL_CUT);
}

// The screen a popup or another screen covered, drawn again.
void RestoreScreen(RunEditContext* editor)
{
    RunEditPrintMirror(editor);
    RunEditShowCursor(editor);
}

bool HoldsFraction(const complex_bcd* value)
{
    return ValueKind(value) == 1 &&
           (IsFraction(&value->re) != 0 || (ValueIsComplex(value) == 1 && IsFraction(&value->im) != 0));
}

// The value in the form the fraction or decimal key shows it (the same
// choices the display makes), or the value itself when it has no such form.
complex_bcd ConvertedForm(const complex_bcd* value, int key)
{
    complex_bcd other = *value;
    if (ValueKind(value) != 1)
        return other;
    const bool eng = (SetupGetByte(SETUP_DISPLAY) & DISPLAY_ENG) != 0;
    const bool decimalForm = (SetupGetByte(SETUP_DISPLAY_FORM) & FORM_NIBBLE_MASK) == FORM_DECIMAL;
    if (eng || (key == KEY_CTRL_DECIMAL && !decimalForm && HoldsFraction(value))) {
        ValueToDecimal(value, &other);
        return other;
    }
    if (HoldsFraction(value) && key == KEY_CTRL_FRACTION)
        return other;
    if (key == KEY_CTRL_DECIMAL && !decimalForm && ValueIsComplex(value) == 1)
        return other;
    ValueToFraction(value, &other);
    return HoldsFraction(&other) ? other : *value;
}

// The fraction and decimal keys: the result shown in the other form also
// becomes the last result and Ans, so the next calculation goes on with it.
void StoreConvertedResult(RunEditContext* editor, complex_bcd converted)
{
    if (ValueKind(&converted) != 1)
        return;
    editor->lastResult = converted;
    std::uint32_t answerNumber = 0;
    StoreAnswer(&converted, &answerNumber);
}

// The shown result formatted again by the re-display keys.
void Redisplay(RunEditContext* editor, int key)
{
    if (editor->resultShown == 0 || editor->lastOutputMode != kRunOutputValue)
        return;
    const bool conversion = key == KEY_CTRL_FRACTION || key == KEY_CTRL_DECIMAL;
    if (conversion && editor->baseN != 0)
        return;
    // Chosen before the text is made: making it notes the form shown in the
    // setup area, which the choice reads.
    const complex_bcd converted = ConvertedForm(&editor->lastResult, key);
    char text[kNumberTextBufferSize] = {};
    if (key == KEY_CTRL_FRACTION)
        FormatValueAsFraction(&editor->lastResult, text);
    else if (key == KEY_CTRL_DECIMAL)
        FormatValueAsDecimal(&editor->lastResult, text);
    else if (key == KEY_CTRL_TWO_LINES)
        FormatValue(&editor->lastResult, text, kNumberOptionFive);
    else
        FormatValueExpShift(&editor->lastResult, text, key == KEY_CTRL_EXP_SHIFT_UP ? 1 : 0);
    std::strncpy(editor->resultText, text, kRunResultBytes - 1);
    if (conversion)
        StoreConvertedResult(editor, converted);
    const int row = editor->inputTop - static_cast<int>(editor->resultRows);
    for (int r = std::max(row, 1); r < editor->inputTop && r <= kRunEditRows; ++r)
        std::memset(editor->mirror[r - 1], ' ', kRunEditRowBytes);
    RunShowResult(editor, row);
    CursorOff();
}

void MatrixEditorKey(RunEditContext* editor)
{
    std::memcpy(editor->savedMirror, editor->mirror, sizeof editor->mirror);
    MatrixEditorEntry();
    std::memcpy(editor->mirror, editor->savedMirror, sizeof editor->mirror);
    RestoreScreen(editor);
}

void GraphKey(RunEditContext* editor, int key)
{
    int keyVar = key;
    const int error = SwitchToGraphScreen(&keyVar);
    if (error != 0)
        ShowErrorBox(error);
    RestoreScreen(editor);
}

// SET UP, and the fall back to linear input when the two-dimensional form
// was chosen without room for its document. True when the screen is left.
bool SetupKey(RunEditContext* editor)
{
    RunSetupKey(editor);
    if (SetupGet(SETUP_INPUT_MODE) == 0 && !RunTwoDimensionalRoom()) {
        ShowErrorBox(kErrMemory);
        SetupSet(SETUP_INPUT_MODE, 1);
        SetupSet(SETUP_MODE, 0);
        editor->baseN = 0;
    }
    RunSetUpMenus();
    return SetupGet(SETUP_INPUT_MODE) == 0;
}

// One control key; true when the screen is left.
bool ControlKey(RunEditContext* editor, int code)
{
    switch (code) {
    case kMatrixEditorKey: MatrixEditorKey(editor); break;
    case KEY_CTRL_XTT: RunEditVariableKey(editor); break;
    case KEY_CTRL_QUIT: MenuSegmentToBase(); break;
    case KEY_CTRL_EXE: RunExecute(editor); break;
    case KEY_CTRL_AC: RunEditClear(code, editor); break;
    case KEY_CTRL_DEL:
        if (editor->selecting != 0)
            RunSelectionCommand(code, editor);
        else
            RunEditDelete(code, editor);
        break;
    case KEY_CTRL_FRACTION:
    case KEY_CTRL_DECIMAL:
    case KEY_CTRL_TWO_LINES:
    case KEY_CTRL_EXP_SHIFT_UP:
    case KEY_CTRL_EXP_SHIFT_DOWN: Redisplay(editor, code); break;
    case KEY_CTRL_VWINDOW:
        if (editor->baseN == 0) {
            ViewWindowScreen(0);
            RestoreScreen(editor);
        }
        break;
    case KEY_CTRL_COPY:
    case KEY_CTRL_CUT: RunSelectionCommand(code, editor); break;
    case KEY_CTRL_PASTE:
        if (editor->selecting != 0)
            RunEndSelection(editor);
        else
            RunPaste(editor);
        break;
    case KEY_CTRL_SETUP: return SetupKey(editor);
    case KEY_CTRL_SELECT_CURSOR:
        if (editor->selecting != 0)
            SetCursorKind(kSelectionCursorKind);
        break;
    case KEY_CTRL_ZOOM_FACTOR:
    case KEY_CTRL_TRACE: GraphKey(editor, code); break;
    case KEY_CTRL_FMEM_LIST:
    case KEY_CTRL_FMEM_STORE:
    case KEY_CTRL_FMEM_RECALL: RunFuncMemoryKey(code, editor); break;
    default:
        if (IsCursorKey(code))
            RunCursorKey(code, editor);
        else if (code >= KEY_CTRL_CLIP_UP && code <= KEY_CTRL_CLIP_DOWN)
            RunClipCursorKey(code, editor);
        break;
    }
    return false;
}

// The text of the value by the run's output mode into the result text; false
// when the mode shows nothing below the input.
bool ResultText(RunEditContext* editor, const complex_bcd* value, int conversion, std::int32_t mode)
{
    if (mode == kRunOutputValue) {
        char text[kNumberTextBufferSize] = {};
        FormatValue(value, text, conversion);
        std::memset(editor->resultText, 0, kRunResultBytes);
        std::strncpy(editor->resultText, text, kRunResultBytes - 1);
        return true;
    }
    if (mode == kRunOutputText) {
        std::strcpy(editor->resultText, kDoneRow);
        return true;
    }
    return false;
}

void ExecuteFailed(RunEditContext* editor, const complex_bcd* value, const TokByte* line, std::uint32_t stop)
{
    unsigned error = ValueErrorCode(&value->re);
    if (error == 0)
        error = ValueErrorCode(&value->im);
    ShowErrorBox(static_cast<int>(error));
    editor->errorKept = 1;
    editor->resultShown = 0;
    editor->freshInput = 0;
    ClearDisplay();
    std::memset(editor->mirror, ' ', sizeof editor->mirror);
    editor->inputTop = 1;
    // The cursor goes on the token at which the run stopped.
    RunEditSetText(editor, line, stop);
    RunEditRedraw(editor);
}

// The line EXE runs: the input, or on an empty input after a result the
// newest REPLAY entry (EXE repeats the last calculation). False for nothing.
bool TakeInput(RunEditContext* editor, TokByte* line)
{
    if (RunEditBytes(editor) != 0) {
        std::memcpy(line, editor->tokens, RunEditBytes(editor));
        RunEditRedraw(editor);
        return true;
    }
    if (editor->resultShown == 0 || ReplayGetEntry(ReplayCount(), line) == nullptr)
        return false;
    if (RunEditSetText(editor, line, kRunEditMaxTokens) != 0) {
        ShowErrorBox(kErrMemory);
        return false;
    }
    editor->resultShown = 0;
    RunEditRedraw(editor);
    return true;
}

// The run's output by its output mode below the line, and a fresh input.
void ExecuteSucceeded(RunEditContext* editor, const complex_bcd* value, const ProgramRunState* run)
{
    editor->lastResult = *value;
    std::memcpy(editor->mirror, run->rows, sizeof editor->mirror);
    editor->lastOutputMode = run->outputMode;
    editor->errorKept = 0;
    int next = run->currentRow;
    if (ResultText(editor, value, run->displayConversion, run->outputMode)) {
        RunShowResult(editor, next);
        next = editor->inputTop;
    } else {
        RunEditPrintMirror(editor);
        editor->resultShown = run->outputMode == kRunOutputLocated ? 1 : 0;
        editor->resultRows = 0;
    }
    editor->inputTop = next;
    RunEditSetText(editor, nullptr, 0);
    editor->freshInput = 1;
    editor->replayIndex = 0;
    editor->replayShown = 0;
    if (editor->inputTop <= kRunEditRows)
        RunEditShowCursor(editor);
    else
        CursorOff();
}

} // namespace
} // namespace run_linear_screen

void RunShowResult(RunEditContext* editor, int row)
{
    char lines[2][kRunResultBytes] = {};
    const char* split = std::strchr(editor->resultText, run_linear_screen::kNewline);
    int count = 1;
    if (split != nullptr) {
        std::memcpy(lines[0], editor->resultText, static_cast<std::size_t>(split - editor->resultText));
        std::strcpy(lines[1], split + 1);
        count = 2;
    } else {
        std::strcpy(lines[0], editor->resultText);
    }
    editor->inputTop = row;
    for (int i = 0; i < count; ++i) {
        while (editor->inputTop > kRunEditRows)
            RunScrollUp(editor);
        char* out = editor->mirror[editor->inputTop - 1];
        std::memset(out, ' ', kRunEditRowBytes);
        const int columns = std::min(TextColumns(lines[i]), kRunEditColumns);
        const int blanks = kRunEditColumns - columns;
        const std::size_t room = static_cast<std::size_t>(kRunEditRowBytes - blanks);
        std::memcpy(out + blanks, lines[i], std::min(std::strlen(lines[i]), room));
        ++editor->inputTop;
    }
    editor->resultRows = static_cast<std::uint32_t>(count);
    editor->resultShown = 1;
    RunEditPrintMirror(editor);
}

void RunExecute(RunEditContext* editor)
{
    TokByte line[kRunEditBlock] = {};
    if (!run_linear_screen::TakeInput(editor, line))
        return;
    // The line goes into REPLAY before it runs; a line REPLAY cannot keep is
    // not run but stays for the user.
    if (ReplayAdd(line) != 0) {
        ShowErrorBox(kErrMemory);
        editor->errorKept = 1;
        run_linear_screen::RestoreScreen(editor);
        return;
    }
    std::memcpy(editor->savedMirror, editor->mirror, sizeof editor->mirror);
    ProgramRunState run{};
    std::memcpy(run.rows, editor->mirror, sizeof run.rows);
    run.currentRow = std::min(editor->inputTop + RunEditInputRows(editor), kRunEditRows + 1);
    editor->scrolledAtExe = run.currentRow > kRunEditRows ? 1 : 0;
    CursorOff();
    // The run reads the local copy: nothing the line's statements do to the
    // editor can move the text under the interpreter.
    const TokByte* position = line;
    complex_bcd value{};
    if (RunProgramLines(&position, 1, &value, &run) == 0)
        run_linear_screen::ExecuteFailed(editor, &value, line, static_cast<std::uint32_t>(position - line));
    else
        run_linear_screen::ExecuteSucceeded(editor, &value, &run);
}

int RunLinearScreen()
{
    RunEditContext editor{};
    RunEditOwner owner(&editor);
    ClearDisplay();
    std::memset(editor.mirror, ' ', sizeof editor.mirror);
    editor.inputTop = 1;
    editor.freshInput = 1;
    editor.baseN = SetupGet(SETUP_MODE) != 0 ? 1 : 0;
    if (RunEditSetText(&editor, nullptr, 0) != 0) {
        ShowErrorBox(kErrMemory);
        return 0;
    }
    RunEditShowCursor(&editor);
    for (;;) {
        DrawMenuBar();
        std::int32_t code = 0;
        const bool character = GetKey(&code) == 1;
        if (code == 0)
            continue;
        if (editor.selecting != 0 && !run_linear_screen::IsSelectionKey(code, character)) {
            RunEndSelection(&editor);
            continue;
        }
        if (character) {
            if (RunAutoAnswer(code, &editor) >= 0)
                RunEditInsertToken(code, &editor);
            continue;
        }
        if (run_linear_screen::ControlKey(&editor, code))
            return 0;
    }
}
