// Typing into the run-screen editor: the length limit, the base-n input
// rules, overwrite and insert, Ans in front of an operator after a result,
// and the graph variable key.
#include "calcsys/eval/apps/RunEditor.h"

#include "calcsys/eval/apps/BaseNInput.h"
#include "calcsys/eval/apps/RunEditorLayout.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/ScreenBuffer.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr unsigned kTokNewline = 0x0D;
constexpr unsigned kTokAns = 0xC0;
constexpr unsigned kTokFraction = 0xBB; // dropped while a REPLAY entry is browsed
constexpr unsigned kBaseNVariable = 0x1A;

// Operators that take Ans in front of them at the start of a line after a
// result: single codes and ranges.
struct CodeRange {
    unsigned low, high;
};
constexpr CodeRange kAnsOperators[] = {
    {1, 11},       {14, 14},     {16, 18},     {60, 62},     {136, 140},   {152, 156},
    {168, 172},    {184, 188},   {203, 204},   {32596, 32596}, {32688, 32689}, {63745, 63751},
};
// Operators that are no operators in base-n input (there they insert no Ans).
constexpr unsigned kNoAnsInBaseN[] = {139, 155, 168, 184};

bool IsAnsOperator(unsigned code, bool baseN)
{
    if (baseN && std::find(std::begin(kNoAnsInBaseN), std::end(kNoAnsInBaseN), code) != std::end(kNoAnsInBaseN))
        return false;
    return std::any_of(std::begin(kAnsOperators), std::end(kAnsOperators),
                       [code](const CodeRange& r) { return code >= r.low && code <= r.high; });
}

// Whether the new token fits the 255-byte input in place of the removed bytes.
bool Fits(const RunEditContext* editor, unsigned code, int removed, bool atEnd)
{
    const int length = static_cast<int>(RunEditBytes(editor));
    const int bytes = code > 0xFF ? 2 : 1;
    if (length + bytes - removed > kRunEditMaxTokens)
        return false;
    // A full input takes only a token that replaces one, and never a new line.
    return length < kRunEditMaxTokens || (removed != 0 && !atEnd && code != kTokNewline);
}

// A browsed REPLAY entry makes way for a new input.
void LeaveReplay(RunEditContext* editor)
{
    ClearDisplay();
    std::memset(editor->mirror, ' ', sizeof editor->mirror);
    editor->replayShown = 0;
    editor->replayIndex = 0;
    editor->resultShown = 0;
    editor->inputTop = 1;
    RunEditSetText(editor, nullptr, 0);
}

// The first key of a new line after a result: when row 7 is in use the
// history scrolls up one row and the input starts on row 7.
void StartAfterResult(RunEditContext* editor)
{
    if (editor->resultShown == 0 || RunEditBytes(editor) != 0)
        return;
    while (editor->inputTop > kRunEditRows) {
        RunScrollUp(editor);
        if (editor->pasting == 0)
            RunEditPrintMirror(editor);
    }
    editor->resultShown = 0;
}

} // namespace

int RunEditInsertToken(int key, RunEditContext* editor)
{
    if (editor->selecting != 0) {
        editor->selecting = 0;
        RunEditRedraw(editor);
        return 0;
    }
    unsigned code = static_cast<unsigned>(key);
    if (editor->replayShown != 0) {
        if (code == kTokFraction)
            return 0;
        LeaveReplay(editor);
    }
    if (editor->baseN != 0) {
        code = BaseNInputCode(static_cast<std::uint16_t>(code));
        if (code == 0)
            return 0;
    }
    const std::uint32_t at = editor->tokenCursor - 1;
    const bool atEnd = editor->tokens[at] == 0;
    const bool overwrite = GetInsertMode() == INSERT_MODE_OVERWRITE && !atEnd;
    const int removed = overwrite ? EditTokenBytes(editor->tokens, static_cast<int>(at)) : 0;
    if (!Fits(editor, code, removed, atEnd))
        return 0;

    // Build the new text aside, so a failed allocation leaves the input as it was.
    TokByte text[kRunEditMaxTokens + 2] = {};
    const std::uint32_t length = RunEditBytes(editor);
    std::memcpy(text, editor->tokens, at);
    std::uint32_t out = at;
    if (code > 0xFF)
        text[out++] = static_cast<TokByte>(code >> 8);
    text[out++] = static_cast<TokByte>(code & 0xFF);
    const std::uint32_t cursor = out;
    std::memcpy(text + out, editor->tokens + at + removed, length - at - static_cast<std::uint32_t>(removed));
    StartAfterResult(editor);
    if (RunEditSetText(editor, text, cursor) != 0) {
        ShowErrorBox(kErrMemory);
        return -1;
    }
    editor->freshInput = 0;
    RunEditRedraw(editor);
    return 0;
}

int RunAutoAnswer(int key, RunEditContext* editor)
{
    if (editor->resultShown != 0 && editor->freshInput != 0 && RunEditBytes(editor) == 0 &&
        editor->replayShown == 0 && IsAnsOperator(static_cast<unsigned>(key), editor->baseN != 0)) {
        if (RunEditInsertToken(static_cast<int>(kTokAns), editor) < 0)
            return -1;
    }
    return key;
}

int RunEditVariableKey(RunEditContext* editor)
{
    if (editor->selecting != 0) {
        editor->selecting = 0;
        RunEditRedraw(editor);
        return 0;
    }
    const unsigned code = editor->baseN != 0 ? kBaseNVariable : SetupGraphVariable();
    return RunEditInsertToken(static_cast<int>(code), editor);
}
