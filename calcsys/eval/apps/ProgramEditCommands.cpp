// The program editor's commands: top and bottom, paste, the function
// memories, the character select and the control keys that start them.
#include "calcsys/eval/apps/ProgramEditCommands.h"
#include "calcsys/eval/apps/ProgramEditParts.h"

#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/shell/CatalogPopup.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/TextGrid.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Two menus serve the same key; PushSettingsMenu picks one by whether the program is a base-N one.
constexpr int kSettingsMenu = 57;
constexpr int kBaseNSettingsMenu = 80;
constexpr int kLastListTop = 15;
constexpr TokByte kBlank = 0x20;

// All four positions count from 1, so the first token stands at line, column and row 1. They are
// set before the redraw, which starts from the same place.
void GoToTop(ProgramEditor* editor)
{
    editor->firstLine = 1;
    editor->cursor = 1;
    editor->column = 1;
    editor->row = 1;
    RedrawFrom(editor, 1, 1, 1);
    PrintEditorRows(editor);
    SetInputMode(INPUT_MODE_NORMAL);
}

// Moves the cursor by walking right from where it stands to the end of the text. Rows and place
// are saved first, because a walk that fails has to leave the editor as it was; in that case the
// input mode stays too.
void GoToBottom(ProgramEditor* editor)
{
    std::memcpy(editor->savedRows, editor->rows, sizeof(editor->rows));
    const EditorPlace place = SaveEditorPlace(editor);
    if (!WalkRightTo(editor, editor->end)) {
        RestoreEditorPlace(editor, place);
        RestoreEditorRows(editor);
        return;
    }
    RedrawFrom(editor, editor->cursor, editor->column, editor->row);
    PrintEditorRows(editor);
    SetInputMode(INPUT_MODE_NORMAL);
}

// Where typed text comes from: the clipboard or a function memory, read
// again before every token because main memory moves as the program grows.
using TextSource = const TokByte* (*)(int which);

// The argument exists only to match TextSource, as there is just one clipboard.
const TokByte* ClipSource(int)
{
    return ClipGetText();
}

const TokByte* FMemSource(int n)
{
    return FMemGetText(n);
}

// Types length bytes of a source token by token through InsertCode; stops at
// Memory Full or at AC/break (Break shown).
void TypeText(EditorSession* session, TextSource source, int which, int length)
{
    ProgramEditor* editor = session->editor;
    // Set for the whole run and cleared after the loop. Every stop inside the loop is a break and
    // not a return, so the flag and the break key are reset however typing ends.
    editor->pasting = 1;
    BreakDisable();
    BreakEnable();
    // The index counts bytes, and a two-byte token moves it by two.
    for (int i = 0; i < length;) {
        const TokByte* text = source(which);
        if (text == nullptr)
            break;
        unsigned code = text[i];
        // A lead byte takes the next byte into one code: 7F followed by 01 becomes 7F01. A lead
        // byte that is the last of the given length is passed on alone, so nothing beyond the
        // length is read.
        if (TokIsLeadByte(text[i]) && i + 1 < length)
            code = code << 8 | text[++i];
        ++i;
        // A zero code is typed as a blank. A negative result ends the run, and the tokens typed
        // before it stay in the program.
        if (InsertCode(code == 0 ? kBlank : code, editor, session->window) < 0)
            break;
        if (BreakPressed() != 0) {
            LocateText(kEditorColumns, kEditorTitleLine);
            PrintText(" ");
            ShowErrorBox(kErrBreak);
            break;
        }
    }
    BreakDisable();
    editor->pasting = 0;
    PrintEditorRows(editor);
}

void Paste(EditorSession* session)
{
    const int length = ClipGetLength();
    if (length > 0)
        TypeText(session, ClipSource, 0, length);
}

void FuncMemoryListKey(EditorSession* session)
{
    // The chosen action is not run here but left in session->pending as the next key to handle.
    // The first-row setting holds for one opening: it is used, then set back to 1 for the next
    // time the list is opened.
    const int answer = FuncMemoryList(session->fmemFirst);
    session->fmemFirst = 1;
    if (answer == FMEM_LIST_INSERT)
        session->pending = static_cast<std::int32_t>(kFMemToken);
    else if (answer == FMEM_LIST_RECALL)
        session->pending = KEY_CTRL_FMEM_RECALL;
    else if (answer == FMEM_LIST_STORE)
        session->pending = KEY_CTRL_FMEM_STORE;
}

// Stores the whole program text, not just a selection, into the memory chosen in the prompt. A
// cancelled prompt changes nothing.
void FuncMemoryStoreKey(EditorSession* session)
{
    std::int32_t n = 0;
    if (FuncMemoryStorePrompt(&n) != 0)
        return;
    // The text pointer may be out of date, so it is fetched anew before the copy; when that fails,
    // nothing is stored.
    if (!RefreshEditorText(session->editor, session->window))
        return;
    // A copy: creating the function memory moves main memory, the text with it.
    const ProgramEditor* editor = session->editor;
    const std::vector<TokByte> text(editor->text, editor->text + editor->end);
    // Results up to 2 count as stored and bring up the list next, starting at the memory just
    // written. The start is capped at 15: memory 4 opens at 4, memory 18 at 15.
    if (FMemStore(n, text.data()) <= 2) {
        session->pending = KEY_CTRL_FMEM_LIST;
        session->fmemFirst = std::min<int>(n, kLastListTop);
    } else {
        ShowErrorBox(kErrMemory);
    }
    // Needed after success and failure alike, since the store may have moved the text that the
    // editor points to.
    RefreshEditorText(session->editor, session->window);
}

void FuncMemoryRecallKey(EditorSession* session)
{
    std::int32_t n = 0;
    if (FuncMemoryRecallPrompt(&n) != 0)
        return;
    // The length is read once before typing; an empty memory or a negative result types nothing.
    const int length = FMemGetLength(n);
    if (length > 0)
        TypeText(session, FMemSource, n, length);
}

void CharacterKey(EditorSession* session)
{
    // Code 0 means no character was chosen. The rows are printed again in either case, as the
    // popup stood over them.
    const std::uint32_t code = CharacterSelectPopup();
    if (code != 0)
        InsertCode(code, session->editor, session->window);
    PrintEditorRows(session->editor);
}

void SearchKey(EditorSession* session)
{
    // QUIT is passed on through session->leave, which EditorControlKey turns into its result. CLIP
    // opens the clip menu and editing goes on.
    const int answer = SearchText(session->editor, session->window);
    if (answer == KEY_CTRL_QUIT)
        session->leave = KEY_CTRL_QUIT;
    else if (answer == KEY_CTRL_CLIP)
        OpenClipMenu();
}

void ExeKey(EditorSession* session)
{
    InsertCode(kEditNewline, session->editor, session->window);
    PrintEditorRows(session->editor);
    // Only the two lock modes are put back after a new line, so locked letters can go on over
    // several lines.
    if (session->modeBeforeKey == INPUT_MODE_ALPHA_LOCK || session->modeBeforeKey == INPUT_MODE_SMALL_LOCK)
        SetInputMode(session->modeBeforeKey);
}

void DelKey(EditorSession* session)
{
    // With a selection, DEL removes all of it and ends the selecting; otherwise it removes just
    // what is at the cursor.
    if (session->editor->selecting != 0) {
        DeleteSelection(session->editor, session->window);
        CancelSelection(session->editor);
    } else {
        DeleteAtCursor(session->editor, session->window);
    }
}

// Copy, cut, paste and the clip cursor keys of a normal program.
void ClipKey(std::int32_t key, EditorSession* session)
{
    ProgramEditor* editor = session->editor;
    if (key == KEY_CTRL_COPY || key == KEY_CTRL_CUT) {
        // Without a selection, copy and cut do nothing, and the clipboard keeps its former text.
        if (editor->selecting == 0)
            return;
        // The clipboard has to be filled before a cut deletes the text. The selection is cancelled
        // last, as both steps work from it.
        StoreSelectionToClip(editor);
        if (key == KEY_CTRL_CUT)
            DeleteSelection(editor, session->window);
        CancelSelection(editor);
    } else if (key == KEY_CTRL_PASTE) {
        Paste(session);
    } else {
        // Only the clip cursor keys get here, as IsClipKey lets no others through.
        SelectionMove(key, editor);
    }
}

// The clip cursor keys are tested as a range, so their codes have to stay together between CLIP_UP
// and CLIP_DOWN.
bool IsClipKey(std::int32_t key)
{
    return key == KEY_CTRL_COPY || key == KEY_CTRL_CUT || key == KEY_CTRL_PASTE ||
           (key >= KEY_CTRL_CLIP_UP && key <= KEY_CTRL_CLIP_DOWN);
}

} // namespace

// Swaps capital and small letters while keeping the kind of mode: a locked mode stays locked, an
// unlocked one unlocked. Outside the letter modes it changes nothing.
void SwitchLetterCase()
{
    switch (GetInputMode()) {
    case INPUT_MODE_ALPHA: SetInputMode(INPUT_MODE_SMALL); break;
    case INPUT_MODE_SMALL: SetInputMode(INPUT_MODE_ALPHA); break;
    case INPUT_MODE_ALPHA_LOCK: SetInputMode(INPUT_MODE_SMALL_LOCK); break;
    case INPUT_MODE_SMALL_LOCK: SetInputMode(INPUT_MODE_ALPHA_LOCK); break;
    default: break;
    }
}

void PushSettingsMenu(const ProgramListWindow* window)
{
    // Open submenus go first, so the settings menu does not pile up on them.
    MenuDropSubmenus();
    PushMenu(EditorIsBaseN(window) ? kBaseNSettingsMenu : kSettingsMenu);
}

void ReloadProgramWindow(ProgramListWindow* window)
{
    LoadProgramWindow(nullptr, window, 1);
}

// Handles one control key; false tells the caller to leave the editor, with the reason in
// session->leave. Keys without a case are ignored and editing goes on.
bool EditorControlKey(std::int32_t key, EditorSession* session)
{
    ProgramEditor* editor = session->editor;
    const bool baseN = EditorIsBaseN(session->window);
    if (IsClipKey(key)) {
        // In a base-N program the clip keys are taken but have no effect, so they never reach the
        // switch below.
        if (!baseN)
            ClipKey(key, session);
        return true;
    }
    switch (key) {
    case KEY_CTRL_EXIT: session->leave = KEY_CTRL_EXIT; return false;
    case KEY_CTRL_QUIT:
        // QUIT loads the program list afresh from its start, while EXIT leaves the list window as
        // it stands.
        ReloadProgramWindow(session->window);
        session->leave = KEY_CTRL_QUIT;
        return false;
    case KEY_CTRL_EXE: ExeKey(session); break;
    case KEY_CTRL_UP:
    case KEY_CTRL_LEFT:
    case KEY_CTRL_RIGHT:
    case KEY_CTRL_DOWN: MoveCursor(key, editor); break;
    case KEY_CTRL_DEL: DelKey(session); break;
    case KEY_CTRL_XTT:
        InsertGraphVariable(editor, session->window);
        PrintEditorRows(editor);
        break;
    case KEY_CTRL_SETUP: PushSettingsMenu(session->window); break;
    case KEY_CTRL_SELECT_CURSOR:
        if (editor->selecting != 0)
            SetCursorKind(11);
        break;
    case KEY_CTRL_FMEM_LIST: FuncMemoryListKey(session); break;
    case KEY_CTRL_FMEM_STORE: FuncMemoryStoreKey(session); break;
    case KEY_CTRL_FMEM_RECALL: FuncMemoryRecallKey(session); break;
    case EDITOR_CODE_SEARCH:
        SearchKey(session);
        // The search may have set leave to QUIT, so the result is read from there. This relies on
        // leave being 0 when the key comes in.
        return session->leave == 0;
    case EDITOR_CODE_TOP: GoToTop(editor); break;
    case EDITOR_CODE_BOTTOM: GoToBottom(editor); break;
    case EDITOR_CODE_LETTERS: SwitchLetterCase(); break;
    case EDITOR_CODE_CHARACTERS: CharacterKey(session); break;
    default: break;
    }
    return true;
}
