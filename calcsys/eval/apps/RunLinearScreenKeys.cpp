// The linear screen's keys beyond typing: REPLAY recall, the clip selection
// with copy, cut and paste, SET UP and the function memories.
#include "calcsys/eval/apps/RunMatrix.h"

#include "calcsys/eval/apps/RunEditorLayout.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/eval/apps/ReplayHistory.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"

#include <algorithm>
#include <cstring>

namespace run_linear_screen_keys {
namespace {

constexpr int kSelectionCursorKind = 11;

// The display and the mirror are blanked together so they agree, and the next input is laid out
// from row 1.
void EmptyScreen(RunEditContext* editor)
{
    ClearDisplay();
    std::memset(editor->mirror, ' ', sizeof editor->mirror);
    editor->inputTop = 1;
}

// The selected tokens as byte offsets: from the earlier end to behind the later one.
void SelectionBytes(const RunEditContext* editor, std::uint32_t* first, std::uint32_t* last)
{
    // Both ends hold 1-based token positions, so 1 is taken off to get byte offsets. With the
    // anchor at 5 and the free end at 2 the offsets are 4 and 1: first is 1, and last is 4 plus
    // the length of the token there, 6 for a two-byte token. The tokens under both ends are thus
    // selected, whichever way the selection was opened.
    const std::uint32_t a = editor->anchor[0] - 1;
    const std::uint32_t b = editor->selectionEnd[0] - 1;
    *first = std::min(a, b);
    const std::uint32_t later = std::max(a, b);
    *last = later + RunTokenBytes(editor->tokens, later);
}

// Draws the selected tokens reversed over the plain input.
void DrawSelection(RunEditContext* editor)
{
    // The plain redraw comes first so that tokens which left the selection lose their reversal.
    RunEditRedraw(editor);
    std::uint32_t first = 0, last = 0;
    SelectionBytes(editor, &first, &last);
    const RunLayout layout(editor->tokens);
    char name[kTokenTextBytes];
    for (std::uint32_t at = first; at < last; at += RunTokenBytes(editor->tokens, at)) {
        const RunPlace place = layout.PlaceOf(at);
        int column = place.column;
        // Both rows count from 1, so one is taken off: an input starting on row 3 has its second
        // row on row 4.
        int row = editor->inputTop + place.row - 1;
        TokenToText(RunTokenCodeAt(editor->tokens, static_cast<int>(at)), name);
        for (const char* p = name; *p != 0; p += CharBytes(p)) {
            // The wrap is checked before a character is printed, so a name that ends exactly in
            // the last column does not move on to a new row.
            if (column > kRunEditColumns) {
                column = 1;
                ++row;
            }
            // Characters on rows outside the screen are not printed but still advance the column,
            // so the visible rest of a name lands in its proper cells.
            if (row >= 1 && row <= kRunEditRows) {
                char character[3] = {p[0], CharBytes(p) == 2 ? p[1] : '\0', '\0'};
                LocateText(column, row);
                PrintCharReverse(character);
            }
            ++column;
        }
    }
    SetCursorKind(kSelectionCursorKind);
    // Printing the names moved the text position, so it goes back to the editor's own cursor cell.
    LocateText(static_cast<int>(editor->column), static_cast<int>(editor->row));
}

// Moves the selection's free end by one token or row; it never goes onto the
// end position, so the later end is always a token.
void MoveSelectionEnd(RunEditContext* editor, int key)
{
    const std::uint32_t length = RunEditBytes(editor);
    if (key == KEY_CTRL_CLIP_UP || key == KEY_CTRL_CLIP_DOWN)
        RunEditCursorKeys(key == KEY_CTRL_CLIP_UP ? KEY_CTRL_UP : KEY_CTRL_DOWN, editor, 0);
    else
        RunEditCursorKeys(key == KEY_CTRL_CLIP_LEFT ? KEY_CTRL_LEFT : KEY_CTRL_RIGHT, editor, 0);
    // Position 5 of a 4-byte input is the end position, since 5 - 1 >= 4, and the cursor steps
    // back to the start of the last token. An empty input cannot get here because RunClipCursorKey
    // opens no selection on one.
    if (editor->tokenCursor - 1 >= length)
        editor->tokenCursor = RunLastToken(editor) + 1;
    editor->selectionEnd[0] = editor->tokenCursor;
    editor->selectionEnd[1] = editor->textCursor;
}

// Returns -1 once Memory ERROR has been shown, which lets a cut stop before it deletes tokens the
// clipboard did not take.
int StoreSelection(const RunEditContext* editor)
{
    std::uint32_t first = 0, last = 0;
    SelectionBytes(editor, &first, &last);
    if (ClipStore(editor->tokens + first, last - first) != 0) {
        ShowErrorBox(kErrMemory);
        return -1;
    }
    return 0;
}

// Removes the selected tokens one at a time with the break check on, so AC
// stops a long deletion (Break ERROR) with the tokens not yet reached kept.
void DeleteSelection(RunEditContext* editor)
{
    std::uint32_t first = 0, last = 0;
    SelectionBytes(editor, &first, &last);
    editor->tokenCursor = first + 1;
    // Redrawing is held off during the loop; RunSelectionCommand draws the result once through
    // RunEndSelection. Both ways out of the loop must reach the two resets below it.
    editor->noRedraw = 1;
    BreakEnable();
    for (std::uint32_t left = last - first; left > 0;) {
        if (BreakPressed() != 0) {
            ShowErrorBox(kErrBreak);
            break;
        }
        // Each removal moves the following tokens down, so the next one to go is again at first.
        // Its length has to be read before it is removed.
        const std::uint32_t bytes = RunTokenBytes(editor->tokens, first);
        RunEditRemove(editor, first, first + bytes);
        // The count is unsigned, and the minimum keeps it from wrapping below zero. A selection of
        // a one-byte and a two-byte token counts 3, 2, 0.
        left -= std::min(bytes, left);
    }
    BreakDisable();
    editor->noRedraw = 0;
}

// The text is typed in at the cursor like a paste, so it joins the present input instead of
// replacing it.
void RecallFunctionMemory(RunEditContext* editor)
{
    std::int32_t n = 0;
    if (FuncMemoryRecallPrompt(&n) != 0)
        return;
    const TokByte* text = FMemGetText(n);
    if (text != nullptr)
        RunTypeTokens(editor, text, std::min(FMemGetLength(n), kRunEditMaxTokens));
}

void StoreFunctionMemory(RunEditContext* editor)
{
    // An empty input below a result has no line to store, so the prompt does not open. An empty
    // input with no result shown still goes on to the prompt.
    if (editor->resultShown != 0 && RunEditBytes(editor) == 0)
        return;
    std::int32_t n = 0;
    if (FuncMemoryStorePrompt(&n) != 0)
        return;
    if (FMemStore(n, editor->tokens) != 0)
        ShowErrorBox(kErrMemory);
}

} // namespace
} // namespace run_linear_screen_keys

// Entries count from 1, the highest being the newest, and replayIndex 0 means none is being
// browsed. With 5 entries, up gives 5, 4 and so on and stays at 1, while down from 0 gives 1, 2
// and so on and stays at 5. Left and right take the newest.
void RunReplayRecall(int key, RunEditContext* editor)
{
    const int count = ReplayCount();
    int index = count;
    if (key == KEY_CTRL_UP)
        index = editor->replayIndex == 0 ? count : std::max<int>(1, static_cast<int>(editor->replayIndex) - 1);
    else if (key == KEY_CTRL_DOWN)
        index = editor->replayIndex == 0 ? 1 : std::min<int>(count, static_cast<int>(editor->replayIndex) + 1);
    // The entry is fetched before the screen is emptied, so when there is none the present screen
    // stays as it is.
    TokByte entry[kRunEditBlock] = {};
    if (ReplayGetEntry(index, entry) == nullptr)
        return;
    const bool browsing = key == KEY_CTRL_UP || key == KEY_CTRL_DOWN;
    run_linear_screen_keys::EmptyScreen(editor);
    editor->resultShown = 0;
    editor->replayIndex = static_cast<std::uint32_t>(index);
    // Up and down leave the entry shown without a cursor until left or right opens it in
    // RunCursorKey; an entry recalled by left or right can be edited at once.
    editor->replayShown = browsing ? 1 : 0;
    editor->freshInput = browsing ? 1 : 0;
    // The last argument places the cursor: 0 for the start after the right key, the maximum for
    // the end.
    if (RunEditSetText(editor, entry, key == KEY_CTRL_RIGHT ? 0 : kRunEditMaxTokens) != 0) {
        ShowErrorBox(kErrMemory);
        return;
    }
    RunEditRedraw(editor);
    if (browsing)
        CursorOff();
}

void RunCursorKey(int key, RunEditContext* editor)
{
    // This test comes first because a browsed entry fills the input, which would otherwise look
    // like typed text to the tests below.
    if (editor->replayShown != 0) {
        if (key == KEY_CTRL_UP || key == KEY_CTRL_DOWN) {
            RunReplayRecall(key, editor);
            return;
        }
        // Left and right edit the shown entry from its end or its start.
        editor->replayShown = 0;
        editor->freshInput = 0;
        editor->tokenCursor = key == KEY_CTRL_RIGHT ? 1 : editor->tokenLength;
        RunEditRedraw(editor);
        return;
    }
    // An input emptied while errorKept is set does not recall; the key goes to the editor as
    // usual.
    if (RunEditBytes(editor) == 0 && editor->errorKept == 0) {
        const bool vertical = key == KEY_CTRL_UP || key == KEY_CTRL_DOWN;
        // Below a result, up and down do nothing, while left and right bring back the newest line.
        if (ReplayCount() == 0 || (editor->resultShown != 0 && vertical))
            return;
        RunReplayRecall(key, editor);
        return;
    }
    RunEditCursorKeys(key, editor, 0);
}

// The first press selects the token at the cursor without moving; later presses move the free end.
void RunClipCursorKey(int key, RunEditContext* editor)
{
    if (editor->selecting == 0) {
        if (editor->baseN != 0 || RunEditBytes(editor) == 0 || editor->resultShown != 0 || editor->replayShown != 0)
            return;
        // A cursor behind the last token steps back onto it, since both ends of a selection must
        // be tokens.
        if (editor->tokenCursor - 1 >= RunEditBytes(editor))
            editor->tokenCursor = RunLastToken(editor) + 1;
        RunEditRedraw(editor);
        editor->selecting = 1;
        editor->anchor[0] = editor->selectionEnd[0] = editor->tokenCursor;
        editor->anchor[1] = editor->selectionEnd[1] = editor->textCursor;
        editor->anchorWidth = static_cast<std::uint32_t>(
            TokenColumns(RunTokenCodeAt(editor->tokens, static_cast<int>(editor->tokenCursor - 1))));
    } else {
        run_linear_screen_keys::MoveSelectionEnd(editor, key);
    }
    run_linear_screen_keys::DrawSelection(editor);
}

void RunEndSelection(RunEditContext* editor)
{
    editor->selecting = 0;
    // Clip mode is left here so that the next cursor key moves the cursor and does not open
    // another selection.
    if (GetInputMode() == INPUT_MODE_CLIP)
        SetInputMode(INPUT_MODE_NORMAL);
    RunEditRedraw(editor);
}

void RunSelectionCommand(int key, RunEditContext* editor)
{
    if (editor->selecting == 0)
        return;
    // DEL skips the clipboard, and a failed store ends the selection with its tokens still in the
    // input.
    if (key != KEY_CTRL_DEL && run_linear_screen_keys::StoreSelection(editor) != 0) {
        RunEndSelection(editor);
        return;
    }
    if (key != KEY_CTRL_COPY)
        run_linear_screen_keys::DeleteSelection(editor);
    RunEndSelection(editor);
}

void RunTypeTokens(RunEditContext* editor, const TokByte* text, int length)
{
    editor->pasting = 1;
    BreakEnable();
    // Typing ends at the given length or at a zero byte, whichever comes first.
    for (int at = 0; at < length && text[at] != 0; at += EditTokenBytes(text, at)) {
        if (BreakPressed() != 0) {
            editor->pasting = 0;
            RunEditRedraw(editor);
            ShowErrorBox(kErrBreak);
            break;
        }
        // A two-byte token is typed as one code: bytes 249 and 1 give 249 * 256 + 1 = 63745. A
        // refused token ends the typing, and those before it stay.
        if (RunEditInsertToken(static_cast<int>(RunTokenCodeAt(text, at)), editor) < 0)
            break;
    }
    BreakDisable();
    editor->pasting = 0;
    RunEditRedraw(editor);
}

void RunPaste(RunEditContext* editor)
{
    const TokByte* clip = ClipGetText();
    if (clip == nullptr)
        return;
    RunTypeTokens(editor, clip, std::min(ClipGetLength(), static_cast<int>(kRunEditBlock)));
}

void RunSetupKey(RunEditContext* editor)
{
    // The Mode is read before the screen opens, because the setup screen can change it.
    const bool wasBaseN = SetupGet(SETUP_MODE) != 0;
    std::int32_t changed = 0;
    SetupScreen("@RUNMAT", &changed);
    const bool baseN = SetupGet(SETUP_MODE) != 0;
    // With no switch between normal and base-n, the input and REPLAY are both kept and only the
    // drawing is renewed.
    if (baseN == wasBaseN) {
        RunEditPrintMirror(editor);
        RunEditRedraw(editor);
        return;
    }
    // RunMatrixMain reads this byte before it starts the linear screen and deletes REPLAY when it
    // is 1.
    SetupSetByte(kSetupReplayBaseN, baseN ? 1 : 0);
    ReplayDelete();
    RunEditClear(0, editor);
    editor->baseN = baseN ? 1 : 0;
}

void RunFuncMemoryKey(int key, RunEditContext* editor)
{
    if (key == KEY_CTRL_FMEM_STORE) {
        run_linear_screen_keys::StoreFunctionMemory(editor);
    } else if (key == KEY_CTRL_FMEM_RECALL) {
        run_linear_screen_keys::RecallFunctionMemory(editor);
    } else {
        // The list leads to the same store and recall steps as the direct keys, or inserts a
        // single token; any other answer changes nothing.
        const int chosen = FuncMemoryList(1);
        if (chosen == FMEM_LIST_STORE)
            run_linear_screen_keys::StoreFunctionMemory(editor);
        else if (chosen == FMEM_LIST_RECALL)
            run_linear_screen_keys::RecallFunctionMemory(editor);
        else if (chosen == FMEM_LIST_INSERT)
            RunEditInsertToken(static_cast<int>(kFMemToken), editor);
    }
    RunEditPrintMirror(editor);
    RunEditRedraw(editor);
}
