// The program editor's text search: the search field, the search from the
// cursor and the keys after a match.
#include "calcsys/eval/apps/BaseNInput.h"
#include "calcsys/eval/apps/ProgramEditCommands.h"
#include "calcsys/eval/apps/ProgramEditParts.h"

#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/CatalogPopup.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr int kSearchMenu = 81;
constexpr int kBaseNSearchMenu = 88;
constexpr int kAfterSearchMenu = 87;
constexpr int kFieldBytes = 255;
constexpr int kFieldLine = 4;
constexpr int kSearchTitleMessage = 246;
constexpr int kSearchBlankMessage = 247;
constexpr int kBreakPollTokens = 64;
constexpr TokByte kBaseNDigitA = 0x1A;
// The field's answer when a search-next loop ended it with no key to hand on.
constexpr int kSearchEnded = -1;

// The field's byte length, read token by token (a two-byte token may end in 0).
std::uint32_t FieldLength(const TokByte* field)
{
    std::uint32_t i = 0;
    while (field[i] != 0)
        i += TokIsLeadByte(field[i]) ? 2 : 1;
    return i;
}

void DrawSearchScreen()
{
    ClearDisplay();
    char text[kMessageBufferBytes] = "";
    LocateText(1, 1);
    PrintText(GetMessage(kSearchTitleMessage, text));
    LocateText(1, 2);
    PrintText(GetMessage(kSearchBlankMessage, text));
    for (int line : {kFieldLine - 1, kFieldLine + 1}) {
        LocateText(1, line);
        PrintText("---------------------");
    }
}

// The code the field takes for a typed code: the base-n rules, and never a
// newline or display mark; 0 refuses it.
unsigned FieldCode(unsigned code, const ProgramListWindow* window)
{
    if (code == kEditNewline || code == kEditDisplayMark)
        return 0;
    return EditorIsBaseN(window) ? BaseNInputCode(static_cast<std::uint16_t>(code)) : code;
}

// Back to the editor's screen: title, rows and cursor.
void ShowEditorAgain(ProgramEditor* editor, const ProgramListWindow* window)
{
    ClearDisplay();
    DrawEditorTitle(window);
    PrintEditorRows(editor);
}

// Moves the cursor to the next match of the field; false when there is none
// (Not Found shown when asked) or the walk was broken off (the place back).
bool GoToMatch(ProgramEditor* editor, const TokByte* field, bool showNotFound)
{
    const std::uint32_t length = FieldLength(field);
    const std::int64_t found = FindTextAfterCursor(editor, field, length);
    if (found < 0) {
        ShowErrorBox(kErrBreak);
        return false;
    }
    if (found == 0) {
        if (showNotFound)
            ShowErrorBox(kErrNotFound);
        return false;
    }
    std::memcpy(editor->savedRows, editor->rows, sizeof(editor->rows));
    const EditorPlace place = SaveEditorPlace(editor);
    if (!WalkRightTo(editor, static_cast<std::uint32_t>(found))) {
        RestoreEditorPlace(editor, place);
        std::memcpy(editor->rows, editor->savedRows, sizeof(editor->rows));
        return false;
    }
    RedrawFrom(editor, editor->cursor, editor->column, editor->row);
    return true;
}

struct Field {
    TokByte text[kFieldBytes + 1] = {};
    int cursor = 0;
    int scroll = 0;
};

void TypeIntoField(Field* field, unsigned code)
{
    if (code != 0)
        field->cursor = EditInsertCode(field->text, kFieldBytes, field->cursor, code);
}

// One control key of the field; answers the key that ends the search, or 0
// to go on.
int FieldControlKey(std::int32_t key, Field* field, ProgramEditor* editor, ProgramListWindow* window)
{
    switch (key) {
    case KEY_CTRL_EXIT: ShowEditorAgain(editor, window); return KEY_CTRL_EXIT;
    case KEY_CTRL_QUIT: ReloadProgramWindow(window); return KEY_CTRL_QUIT;
    case KEY_CTRL_XTT: TypeIntoField(field, EditorIsBaseN(window) ? kBaseNDigitA : SetupGraphVariable()); return 0;
    case EDITOR_CODE_LETTERS: SwitchLetterCase(); return 0;
    case EDITOR_CODE_CHARACTERS:
        if (!EditorIsBaseN(window)) {
            TypeIntoField(field, FieldCode(CharacterSelectPopup(), window));
            DrawSearchScreen();
        }
        return 0;
    case KEY_CTRL_EXE: {
        if (field->text[0] == 0 || !GoToMatch(editor, field->text, true))
            return 0;
        ShowEditorAgain(editor, window);
        const int answer = SearchNextLoop(field->text, editor, window);
        return answer != 0 ? answer : kSearchEnded;
    }
    default: break;
    }
    std::int32_t k = key;
    EditLineKey(field->text, kFieldBytes, &field->scroll, &field->cursor, &k, 1, kFieldLine);
    return 0;
}

} // namespace

std::int64_t FindTextAfterCursor(const ProgramEditor* editor, const TokByte* field, std::uint32_t length)
{
    if (length == 0)
        return 0;
    BreakDisable();
    BreakEnable();
    std::int64_t found = 0;
    std::uint32_t i = editor->cursor + EditorTokenBytes(editor, editor->cursor);
    for (int polled = 0; i < editor->end && i + length <= editor->end; i += EditorTokenBytes(editor, i)) {
        if (std::memcmp(editor->text + i - 1, field, length) == 0) {
            found = i;
            break;
        }
        if (++polled % kBreakPollTokens == 0 && BreakPressed() != 0) {
            found = -1;
            break;
        }
    }
    BreakDisable();
    return found;
}

int SearchText(ProgramEditor* editor, ProgramListWindow* window)
{
    SetInputMode(INPUT_MODE_NORMAL);
    MenuContextScope menuContext(EditorIsBaseN(window) ? kBaseNSearchMenu : kSearchMenu);
    std::memcpy(editor->savedRows, editor->rows, sizeof(editor->rows));
    DrawSearchScreen();
    Field field;
    int answer = 0;
    while (answer == 0) {
        EditRedrawLine(field.text, field.scroll, field.cursor, 1, kFieldLine);
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            TypeIntoField(&field, FieldCode(static_cast<unsigned>(key), window));
        else
            answer = FieldControlKey(key, &field, editor, window);
        if (answer == 0 && key == KEY_CTRL_EXE)
            DrawSearchScreen();
    }
    menuContext.Close();
    return answer == kSearchEnded ? 0 : answer;
}

namespace {

// A key after a match that acts on the editor and ends the search-next loop.
void EndingEdit(std::int32_t key, bool character, ProgramEditor* editor, ProgramListWindow* window)
{
    if (character) {
        InsertCode(static_cast<unsigned>(key), editor, window);
        return;
    }
    switch (key) {
    case KEY_CTRL_UP:
    case KEY_CTRL_DOWN:
    case KEY_CTRL_LEFT:
    case KEY_CTRL_RIGHT: StepCursor(key, editor); break;
    case KEY_CTRL_DEL: DeleteAtCursor(editor, window); break;
    case KEY_CTRL_XTT: InsertGraphVariable(editor, window); break;
    case EDITOR_CODE_CHARACTERS:
        if (!EditorIsBaseN(window)) {
            const std::uint32_t code = CharacterSelectPopup();
            if (code != 0)
                InsertCode(code, editor, window);
        }
        break;
    default: break;
    }
}

} // namespace

namespace {

// One key after a match: true to stay in the loop; *answer takes the key
// that the editor acts on after the loop (QUIT, the clip key).
bool SearchNextKey(std::int32_t key, bool character, const TokByte* field, ProgramEditor* editor,
                   ProgramListWindow* window, int* answer)
{
    if (character) {
        EndingEdit(key, character, editor, window);
        return false;
    }
    switch (key) {
    case EDITOR_CODE_SEARCH_AGAIN:
    case KEY_CTRL_EXE:
        if (field[0] == 0)
            return true;
        if (!GoToMatch(editor, field, false)) {
            std::memcpy(editor->rows, editor->savedRows, sizeof(editor->rows));
            return false;
        }
        std::memcpy(editor->savedRows, editor->rows, sizeof(editor->rows));
        return true;
    case KEY_CTRL_SETUP: PushSettingsMenu(window); return true;
    case EDITOR_CODE_LETTERS: SwitchLetterCase(); return true;
    case KEY_CTRL_QUIT:
        ReloadProgramWindow(window);
        *answer = KEY_CTRL_QUIT;
        return false;
    case KEY_CTRL_CLIP: *answer = KEY_CTRL_CLIP; return false;
    default: EndingEdit(key, character, editor, window); return false;
    }
}

} // namespace

int SearchNextLoop(const TokByte* field, ProgramEditor* editor, ProgramListWindow* window)
{
    MenuContextScope menuContext(kAfterSearchMenu);
    std::memcpy(editor->savedRows, editor->rows, sizeof(editor->rows));
    int answer = 0;
    for (bool stay = true; stay;) {
        PrintEditorRows(editor);
        DrawMenuBar();
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        RefreshEditorText(editor, window);
        stay = SearchNextKey(key, character, field, editor, window, &answer);
    }
    if (answer != KEY_CTRL_QUIT)
        PrintEditorRows(editor);
    menuContext.Close();
    return answer;
}
