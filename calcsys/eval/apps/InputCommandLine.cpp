// The input line of the '?' statement: the run-screen editor on a private
// copy of the program's output screen.
#include "calcsys/eval/apps/RunEditor.h"

#include "calcsys/eval/EvalErrors.h"
#include "calcsys/eval/ProgramRunState.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/TextGrid.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

constexpr int kLineFailed = 0;
constexpr int kLineAc = 1;
constexpr int kLineExe = 2;

// The rows above the input come from the run, the others are blank.
void CopyScreen(RunEditContext* editor, const ProgramRunState* state, int startRow)
{
    std::memset(editor->mirror, ' ', sizeof editor->mirror);
    for (int row = 1; row < startRow && row <= kRunEditRows; ++row)
        std::memcpy(editor->mirror[row - 1], state->rows[row - 1], kRunEditRowBytes);
}

void CopyText(const RunEditContext* editor, TokByte* buffer)
{
    std::memset(buffer, 0, kRunEditBlock);
    std::memcpy(buffer, editor->tokens, RunEditBytes(editor));
}

// The read position as an offset into the buffer; the text's end when it
// points elsewhere.
int FaultOffset(const TokByte* const* readPos, const TokByte* buffer)
{
    const std::less<const TokByte*> before;
    if (readPos == nullptr || before(*readPos, buffer) || !before(*readPos, buffer + kRunEditMaxTokens))
        return kRunEditMaxTokens;
    return static_cast<int>(*readPos - buffer);
}

int Failed(complex_bcd* value)
{
    EvalErrMemory(value);
    return kLineFailed;
}

// One key; -1 goes on, else the line's result.
int InputKey(RunEditContext* editor, int code, bool character, ProgramRunState* state, TokByte* buffer,
             complex_bcd* value)
{
    if (character) {
        RunEditPrintMirror(editor);
        RunEditShowCursor(editor);
        if (RunAutoAnswer(code, editor) < 0 || RunEditInsertToken(code, editor) < 0)
            return Failed(value);
        return -1;
    }
    switch (code) {
    case KEY_CTRL_XTT:
        if (RunEditVariableKey(editor) < 0)
            return Failed(value);
        return -1;
    case KEY_CTRL_EXE:
        if (RunEditBytes(editor) == 0)
            return -1;
        CopyText(editor, buffer);
        editor->tokenCursor = editor->tokenLength;
        state->currentRow = std::clamp(editor->inputTop, 1, kRunEditRows);
        return kLineExe;
    case KEY_CTRL_ALPHA: RunEditRestoreLine(editor); return -1;
    case KEY_CTRL_AC:
        CopyText(editor, buffer);
        RunEditClear(code, editor);
        state->currentRow = 1;
        return kLineAc;
    case KEY_CTRL_DEL:
        if (RunEditDelete(code, editor) < 0)
            return Failed(value);
        return -1;
    case KEY_CTRL_QUIT: MenuSegmentToBase(); return -1;
    default:
        if (code >= KEY_CTRL_UP - 1 && code <= KEY_CTRL_DOWN + 1)
            RunEditCursorKeys(code, editor, 0);
        return -1;
    }
}

} // namespace

int InputCommandLine(const TokByte** readPos, complex_bcd* value, ProgramRunState* state, TokByte* buffer,
                     int* cursorFlag)
{
    // After a refused text the same text is edited again from row 1, the
    // cursor where its reading stopped, so DEL takes the token it could not use.
    const bool refused = ValueErrorCode(&value->re) != 0 || (cursorFlag != nullptr && *cursorFlag != 0);
    const bool again = buffer[0] != 0 && refused;
    int startRow = again ? 1 : std::clamp(state->currentRow, 1, kRunEditRows);
    RunEditContext editor{};
    RunEditOwner owner(&editor);
    if (EditorStateInit(&editor, &startRow, again ? buffer : nullptr, again ? FaultOffset(readPos, buffer) : 0, 0) != 0)
        return Failed(value);
    CopyScreen(&editor, state, startRow);
    editor.errorKept = again ? 1 : 0;
    editor.freshInput = again ? 0 : 1;
    // A new input line is what the run screen's line after a result is: an
    // operator typed first takes Ans in front of it.
    editor.resultShown = again ? 0 : 1;
    RunEditRedraw(&editor);
    for (;;) {
        DrawMenuBar();
        std::int32_t code = 0;
        const bool character = GetKey(&code) == 1;
        if (code == 0)
            continue;
        const int result = InputKey(&editor, code, character, state, buffer, value);
        if (result >= 0) {
            CursorOff();
            return result;
        }
    }
}
