// The matrix editor's element grid: its key loop, the line input of one
// element, and the row and column commands.
#include "calcsys/eval/apps/MatrixEditor.h"

#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/apps/MatrixRowOps.h"
#include "calcsys/eval/apps/ScreenScope.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/ValueEditLine.h"

#include <algorithm>
#include <cstring>

namespace matrix_element_editor {

// Menu ids in the table that MatrixEditorEntry registers: 2 is the grid's menu, and 0 is the empty
// one used while an element is typed.
constexpr int kGridMenu = 2;
constexpr int kInputMenu = 0;
constexpr std::uint16_t kGridMask = 100;
constexpr std::uint16_t kInputMask = 224;
constexpr int kInputLine = 7;
constexpr int kColumns = 21;
constexpr int kExpressionMode = 2;
constexpr int kSetupPopup = 1;
constexpr unsigned kIgnoredCharacterNewline = 13;
constexpr unsigned kIgnoredCharacterArrow = 14;

bool IsCursorKey(int key)
{
    return key == KEY_CTRL_UP || key == KEY_CTRL_DOWN || key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT;
}

// The cursor element's bottom text in the form the key asks for.
void Reformat(const MatGridView* view, int key, char* bottom)
{
    complex_bcd value = {};
    // The element is read again because bottom holds only text, from which another format could
    // not be derived.
    if (MatGetElement(view->matrix, view->row, view->column, &value) != 0) {
        std::strcpy(bottom, "Mem ERROR");
        return;
    }
    FormatBottomForKey(&value, key, bottom);
}

void Setup()
{
    PopupOpen(kSetupPopup);
    std::int32_t changed = 0;
    SetupScreen("@MAT", &changed);
    PopupClose(kSetupPopup);
}

// Blanks the lines below the shown grid rows, where the input line goes.
void ClearBelowGrid(const MatGridView* view)
{
    const int shown = std::min(kGridRows, view->rows - view->firstRow + 1);
    for (int line = 2 + shown; line <= kInputLine; ++line) {
        LocateText(1, line);
        PrintTextWidth("", kColumns);
    }
}

bool IsLastElement(const MatGridView* view)
{
    return view->row == view->rows && view->column == view->columns;
}

// EXE on a non-empty line: 1 stored, 0 go on editing, -1 the store failed.
int StoreLine(ValueEditLine* line, MatGridView* view)
{
    const TokByte* position = line->text;
    complex_bcd result = {};
    const int evaluated = EvaluateTypedEntry(&position, kExpressionMode, &result);
    // The evaluator moves position along the text, so the difference is the offset where it
    // stopped. After an error the cursor goes to the token before that offset.
    const int stopped = static_cast<int>(position - line->text);
    if (evaluated != 1) {
        ShowErrorBox(static_cast<int>(ValueErrorCode(&result)));
        // The text is kept after an error, so the user can correct it in place.
        line->cursor = EditPrevToken(line->text, stopped);
    } else if (ValueIsComplex(&result) == 1) {
        // Only real results are stored. For a complex one the whole entry is at fault rather than
        // one spot in it, so the cursor goes to the end of the text.
        ShowErrorBox(kErrMath);
        line->cursor = TokByteLength(line->text);
    } else {
        if (MatSetElement(view->matrix, view->row, view->column, &result) != 0) {
            ShowErrorBox(kErrMemory);
            return -1;
        }
        return 1;
    }
    // Both refusals come here, and the cursor is shown again at its new place before editing goes
    // on.
    line->ShowCursor();
    return 0;
}

// OPTN and VARS open their menus in GetKey, and an EXIT that closes one is
// used up there, so EXIT here always cancels the input.
int RunInput(ValueEditLine* line, int* key, MatGridView* view)
{
    // GetKey can change the menu by itself, so the id last drawn is remembered and the bar is
    // redrawn only when it differs.
    int shownMenu = ShownMenuId();
    for (;;) {
        if (ShownMenuId() != shownMenu) {
            shownMenu = ShownMenuId();
            DrawMenuBar();
        }
        std::int32_t code = 0;
        if (GetKey(&code) == 1) {
            line->Type(static_cast<unsigned>(code));
            continue;
        }
        // The line gets control keys first; only those it doesn't use, such as EXIT or EXE, are
        // looked at below.
        if (line->EditKey(code, false))
            continue;
        switch (code) {
        case KEY_CTRL_EXIT: return kScreenExit;
        case KEY_CTRL_QUIT: return kScreenQuit;
        case KEY_CTRL_EXE: {
            // EXE on an empty line ends the input without touching the element.
            if (line->text[0] == 0)
                return kScreenNothing;
            const int stored = StoreLine(line, view);
            // The error box has already been shown, so a failed store ends the input as if it had
            // been cancelled.
            if (stored < 0)
                return kScreenExit;
            if (stored > 0) {
                // After a store the cursor goes to the next element, in a 2 x 3 matrix from row 1
                // column 3 to row 2 column 1. The last element is left out because MatGridMove
                // would wrap from it to the first one.
                if (!IsLastElement(view))
                    MatGridMove(view, KEY_CTRL_RIGHT);
                return kMatInputStored;
            }
            break;
        }
        default:
            // Menu command codes aren't run here. They go back through *key, and MatElementEditor
            // carries them out on its next pass.
            if (code > 0 && code <= KEY_CTRL_RANGE_FIRST) {
                *key = code;
                return kMatInputCommand;
            }
            break;
        }
    }
}

} // namespace matrix_element_editor

int MatElementInput(int firstIsCharacter, int* key, MatGridView* view)
{
    using namespace matrix_element_editor;
    const ScreenMenuScope menus(kInputMenu, kInputMask);
    ClearBelowGrid(view);
    DrawMenuBar();
    ValueEditLine line(kInputLine);
    if (firstIsCharacter != 0) {
        line.Type(static_cast<unsigned>(*key));
    } else {
        complex_bcd value = {};
        MatGetElement(view->matrix, view->row, view->column, &value);
        line.Load(value);
    }
    // Hides the text cursor on every way out of RunInput, so the grid is drawn without it.
    const OnScopeExit hide([] { CursorOff(); });
    return RunInput(&line, key, view);
}

int MatRowColumnCommand(int code, MatGridView* view)
{
    const bool byRows = code <= kMatCodeAddRow;
    // Column codes 7-9 are folded onto the row codes 4-6, so 8 becomes 5. The references below
    // pick the matching fields of the view, and one body then serves both directions.
    const int operation = byRows ? code : code - 3;
    std::int32_t& size = byRows ? view->rows : view->columns;
    std::int32_t& at = byRows ? view->row : view->column;
    std::int32_t& first = byRows ? view->firstRow : view->firstColumn;
    const int window = byRows ? kGridRows : kGridColumns;
    // A matrix keeps at least one row and one column, and insertion stops at 255.
    const bool refused = operation == kMatCodeDeleteRow ? size < 2 : size >= kMatLargestSize;
    if (refused) {
        KeyQueueFlush();
        return 0;
    }
    int rc = 0;
    if (operation == kMatCodeDeleteRow) {
        rc = byRows ? MatDeleteRows(view->matrix, at, 1) : MatDeleteColumns(view->matrix, at, 1);
        // The view is changed only after the stored matrix has been, so a failure leaves its sizes
        // and cursor in agreement with the matrix.
        if (rc != 0)
            return kErrMemory;
        const bool showedLast = first + window - 1 >= size;
        --size;
        if (at > size)
            at = size;
        if (showedLast && first > 1)
            --first;
        return 0;
    }
    // Insert puts the new line at the cursor, whose number then refers to the new line. Add puts
    // it after the cursor, so the cursor has to move on and the window may have to follow.
    const int position = operation == kMatCodeInsertRow ? at : at + 1;
    rc = byRows ? MatInsertRows(view->matrix, position, 1) : MatInsertColumns(view->matrix, position, 1);
    if (rc != 0)
        return kErrMemory;
    ++size;
    if (operation == kMatCodeAddRow) {
        ++at;
        if (at > first + window - 1)
            first = at - window + 1;
    }
    return 0;
}

int MatElementEditor(int n)
{
    using namespace matrix_element_editor;
    const ScreenMenuScope menus(kGridMenu, kGridMask);
    SetOptionMenuSet(1);
    SetVariableMenuSet(2);
    MatGridView view = {};
    view.matrix = n;
    view.firstRow = view.firstColumn = view.row = view.column = 1;
    // If the size can't be read, this value is returned and the caller goes back to the list
    // instead of leaving the editor.
    std::int32_t key = KEY_CTRL_EXIT;
    if (MatGetSize(n, &view.rows, &view.columns) != 0) {
        ShowErrorBox(kErrMemory);
    } else {
        char bottom[kNumberTextBufferSize] = {};
        bool keepBottom = false;
        // Set when an element input ended with a menu command: key already holds that command, so
        // the next pass skips GetKey and handles it as a control code.
        bool pending = false;
        for (;;) {
            // A re-formatted bottom text stays until the cursor moves.
            if (!keepBottom)
                MatGridBottomText(&view, bottom);
            ClearVram();
            MatGridDraw(&view, bottom);
            DrawMenuBar();
            bool character = false;
            if (!pending)
                character = GetKey(&key) == 1;
            pending = false;
            // Besides a cursor move, any key other than a format key, SETUP or EXIT drops the
            // chosen format, so the next pass builds the default text again.
            if (!IsBottomFormatKey(key) && key != KEY_CTRL_SETUP && key != KEY_CTRL_EXIT)
                keepBottom = false;
            if (character) {
                const unsigned code = static_cast<unsigned>(key);
                if (code == kIgnoredCharacterNewline || code == kIgnoredCharacterArrow)
                    continue;
                // Goes in as the first character of the entry and comes back as the command code
                // if the input ended with one.
                int first = key;
                const int input = MatElementInput(1, &first, &view);
                if (input == kScreenQuit) {
                    key = KEY_CTRL_QUIT;
                    break;
                }
                if (input == kMatInputCommand) {
                    key = first;
                    pending = true;
                }
                continue;
            }
            if (IsCursorKey(key)) {
                MatGridMove(&view, key);
            } else if (key >= kMatCodeDeleteRow && key <= kMatCodeAddColumn) {
                ShowErrorBox(MatRowColumnCommand(key, &view));
            } else if (key == kMatCodeEdit || key == KEY_CTRL_XTT || key == KEY_CTRL_FMEM_LIST) {
                int first = 0;
                // With flag 1 the entry starts from the token in first and replaces the element;
                // the edit command sets it to 0, and the line is loaded with the present value.
                int flag = 1;
                if (key == kMatCodeEdit) {
                    flag = 0;
                } else if (key == KEY_CTRL_XTT) {
                    first = static_cast<int>(SetupGraphVariable());
                } else if (FuncMemoryListPopup() == FMEM_LIST_INSERT) {
                    first = static_cast<int>(kFMemToken);
                } else {
                    // Nothing was picked in the popup, so no input is opened and the grid is
                    // simply drawn again.
                    continue;
                }
                const int input = MatElementInput(flag, &first, &view);
                if (input == kScreenQuit) {
                    key = KEY_CTRL_QUIT;
                    break;
                }
                if (input == kMatInputCommand) {
                    key = first;
                    pending = true;
                }
            } else if (key >= kRowOpSwap && key <= kRowOpAdd) {
                int result = 0;
                const int answer = MatRowDialog(key, &view, &result);
                if (answer == kScreenQuit) {
                    key = KEY_CTRL_QUIT;
                    break;
                }
                if (answer == 0)
                    ShowErrorBox(result);
            } else if (IsBottomFormatKey(key)) {
                Reformat(&view, key, bottom);
                // Without this the next pass would overwrite the new text with the default format
                // before it was drawn.
                keepBottom = true;
            } else if (key == KEY_CTRL_SETUP) {
                Setup();
            } else if (key == KEY_CTRL_EXIT || key == KEY_CTRL_QUIT) {
                // An EXIT that closed a sub-menu was used up by GetKey.
                break;
            }
        }
    }
    // MatrixEditorEntry compares this with QUIT to decide between ending the editor and showing
    // the list again.
    return key;
}
