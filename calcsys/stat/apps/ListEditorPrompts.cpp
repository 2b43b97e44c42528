// The list editor's cell editor on the bottom line and its two popups:
// deleting a whole list and sorting lists.
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/stat/apps/ListEditor.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/apps/ScreenScope.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/numbers/linalg/ListSort.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/TextGrid.h"

#include <algorithm>
#include <cstring>

namespace list_editor_prompts {
namespace {

// Edits one list cell on the bottom line and runs the delete and sort popups. EditListCell
// prepares the screen and a zeroed CellLine, then RunCellLine loops on keys until EXE stores the
// line or the user leaves. The cursor row decides what a line means: -1 is the list's sub-name, 0
// the whole list, 1 and up a single element; StartText, StoreLine and MoveAfterStore depend on
// that numbering. The popups do not touch the line: each opens its window, collects the answers
// and closes the window before it returns.
constexpr int kEmptyMenu = 0;
constexpr int kInputLine = 7;
constexpr int kLineMaxLength = 255;
constexpr int kSubNameMaxLength = 8;
constexpr int kColumns = 21;
constexpr int kModeValue = 2;
constexpr int kModeAnyValue = 4;
// Typed codes 13 and 14 are dropped in both places where a character can enter the line: as the
// first key in EditListCell and later in RunCellLine.
constexpr unsigned kIgnoredNewline = 13;
constexpr unsigned kIgnoredArrow = 14;
constexpr int kPopupSize = 5;
constexpr int kFrameSize = 4;
constexpr int kMaxSortLists = 6;
constexpr int kListFieldColumn = 15;

// The line being edited.
struct CellLine {
    // One byte longer than the largest maxLength, so a full line of 255 bytes still has its ending
    // zero.
    TokByte text[kLineMaxLength + 1];
    int maxLength;
    int cursor;
    int scroll;

    // Keeps the scroll that the drawing returns, so the next key starts from the offset really
    // shown.
    void Redraw() { scroll = EditRedrawLine(text, scroll, cursor, 1, kInputLine); }
    void Type(unsigned code)
    {
        cursor = EditInsertCode(text, maxLength, cursor, code);
        Redraw();
    }
    // The cursor can jump far from where it stood, so the scroll is worked out anew before the
    // line is drawn.
    void ShowFault(int cursorAt)
    {
        cursor = cursorAt;
        scroll = EditScrollStart(1, kColumns, text, cursor);
        Redraw();
    }
};

// The keys that EditLineKey handles. RunCellLine tests them before its own switch, so a key added
// here no longer reaches a case there.
bool IsLineKey(int key)
{
    return key == KEY_CTRL_AC || key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT || key == KEY_CTRL_DEL ||
           key == KEY_CTRL_PASTE || key == KEY_CTRL_CLIP_LEFT || key == KEY_CTRL_CLIP_RIGHT;
}

// A key that is neither LIST nor STORE counts as recall, so call it only with one of the three
// function memory keys.
int FuncMemoryCommand(int key)
{
    if (key == KEY_CTRL_FMEM_LIST)
        return FMEM_COMMAND_LIST;
    return key == KEY_CTRL_FMEM_STORE ? FMEM_COMMAND_STORE : FMEM_COMMAND_RECALL;
}

// Fills the line with the present sub-name or element and puts the cursor at its end. The line
// must come in zeroed.
void StartText(CellLine* line, const ListEditorState* s)
{
    if (s->cursorRow == -1) {
        TokByte sub[kListSubNameBuffer] = {};
        ListGetSubName(0, s->currentList, sub);
        std::memcpy(line->text, sub, sizeof sub);
    } else {
        complex_bcd value = {};
        ListGetElement(0, s->currentList, s->cursorRow, &value);
        std::uint8_t edit[kValueEditTextSize + 1] = {};
        ValueToEditText(&value, edit);
        // Copies the text without its ending zero; the zeroed line supplies that byte.
        std::memcpy(line->text, edit, std::strlen(reinterpret_cast<const char*>(edit)));
    }
    line->cursor = TokByteLength(line->text);
    line->scroll = EditScrollStart(1, kColumns, line->text, line->cursor);
    line->Redraw();
}

// An element written at the cursor row (past the end it appends); a
// missing list is created with the one element. 0 or Memory ERROR.
int StoreElement(const ListEditorState* s, const complex_bcd* value)
{
    const int m = s->currentList;
    if (ListSetElement(0, m, s->cursorRow, value) == 0)
        return 0;
    // A failed write to a list that has elements is a memory error. Only a list of size 0 is
    // created here, and its value goes to element 1 whatever the cursor row was.
    if (ListGetSize(0, m) != 0 || ListCreate(0, m, 1) != 0)
        return kErrMemory;
    if (ListSetElement(0, m, 1, value) != 0) {
        // Takes the new list away again, so that a failed store does not leave a one-element list
        // behind.
        ListDelete(0, m);
        return kErrMemory;
    }
    return 0;
}

// EXE on a non-empty line: true when stored; otherwise the line stays open
// (with the cursor at an evaluation fault).
bool StoreLine(CellLine* line, ListEditorState* s)
{
    // A sub-name is stored as typed, without evaluation.
    if (s->cursorRow == -1) {
        if (ListSetSubName(0, s->currentList, line->text) != 0) {
            ShowErrorBox(kErrMemory);
            return false;
        }
        return true;
    }
    const TokByte* position = line->text;
    complex_bcd result = {};
    const int evaluated =
        EvaluateTypedEntry(&position, s->cursorRow == 0 ? kModeAnyValue : kModeValue, &result);
    // The evaluator has moved position to where it stopped. Stepping back one token from that
    // offset puts the cursor on the token before it.
    const int stopped = static_cast<int>(position - line->text);
    if (evaluated != 1) {
        ShowErrorBox(static_cast<int>(ValueErrorCode(&result)));
        line->ShowFault(EditPrevToken(line->text, stopped));
        return false;
    }
    if (s->cursorRow == 0) {
        // Row 0 replaces the whole list, so only a result of kind 2 will do. Another kind is
        // released first, then reported, and the line stays open with the cursor at its end.
        if (ValueKind(&result) != 2) {
            FreeTempValue(&result.re);
            ShowErrorBox(kErrMath);
            line->ShowFault(TokByteLength(line->text));
            return false;
        }
        if (ListAssign(0, s->currentList, &result.re) != 0) {
            ShowErrorBox(kErrMemory);
            return false;
        }
        return true;
    }
    if (const int error = StoreElement(s, &result); error != 0) {
        ShowErrorBox(error);
        return false;
    }
    return true;
}

// Leaves row -1 for row 1, passing over row 0. Otherwise it steps down by one as far as the row
// after the last element: with 3 elements, storing row 3 moves to row 4, where the next value is
// appended. The size is read after the store, so an appended element already counts.
void MoveAfterStore(ListEditorState* s)
{
    if (s->cursorRow == -1) {
        s->cursorRow = 1;
        return;
    }
    const int count = ListGetSize(0, s->currentList);
    if (s->cursorRow < kListEditorLastRow && s->cursorRow <= count)
        ++s->cursorRow;
}

// GetKey returns 1 for a character and something else for a control key. The result is 0 after a
// store, kScreenNothing for EXE on an empty line, or the EXIT or QUIT code. When StoreLine fails
// the loop goes on with the text intact.
int RunCellLine(CellLine* line, ListEditorState* s)
{
    for (;;) {
        std::int32_t code = 0;
        if (GetKey(&code) == 1) {
            const auto c = static_cast<unsigned>(code);
            if (c != kIgnoredNewline && c != kIgnoredArrow)
                line->Type(c);
            continue;
        }
        if (IsLineKey(code)) {
            EditLineKey(line->text, line->maxLength, &line->scroll, &line->cursor, &code, 1, kInputLine);
            continue;
        }
        switch (code) {
        case KEY_CTRL_XTT: line->Type(s->cursorRow == -1 ? 'X' : SetupGraphVariable()); break;
        case KEY_CTRL_FMEM_LIST:
        case KEY_CTRL_FMEM_STORE:
        case KEY_CTRL_FMEM_RECALL: {
            std::int32_t cursor = line->cursor;
            FuncMemoryPopup(FuncMemoryCommand(code), line->text, &cursor, line->maxLength);
            line->cursor = cursor;
            // The popup was given the text and the cursor to change, so the scroll is worked out
            // from the new cursor.
            line->scroll = EditScrollStart(1, kColumns, line->text, line->cursor);
            line->Redraw();
            break;
        }
        case KEY_CTRL_EXIT: return kScreenExit;
        case KEY_CTRL_QUIT: return kScreenQuit;
        case KEY_CTRL_EXE:
            if (line->text[0] == 0)
                return kScreenNothing;
            if (StoreLine(line, s)) {
                MoveAfterStore(s);
                return 0;
            }
            break;
        default: break;
        }
    }
}

// ---- popups

void PrintPopupLine(int line, const char* text)
{
    LocateText(2, line);
    PrintTextWidth(text, 20);
}

// A list number 1-26 asked on line 4 of the open popup, under the title
// lines; 0, -1 QUIT, -2 EXIT.
int AskListNumber(const char* title, const char* which, int* number)
{
    DrawPopupFrame(kFrameSize);
    PrintPopupLine(2, title);
    PrintPopupLine(3, which);
    PrintPopupLine(4, "     List No:    ");
    return InputNumberInRange(number, kListFieldColumn, 4, 1, 26);
}

constexpr const char* kSortPlaces[kMaxSortLists] = {" Base List",   " Second List", " Third List",
                                                    " Fourth List", " Fifth List",  " Sixth List"};

// The lists of a sort, asked one by one; 0 with numbers[0..count-1] set.
int AskSortLists(int count, int* numbers)
{
    int size = 0;
    for (int k = 0; k < count; ++k) {
        // A refused list number is asked for again at the same place; this loop ends only with an
        // accepted number or when the user leaves the question.
        for (;;) {
            int n = 0;
            const int answer = count == 1 ? AskListNumber("Select List", "", &n)
                                          : AskListNumber("Select", kSortPlaces[k], &n);
            if (answer != 0)
                return answer;
            const int elements = ListGetSize(0, n);
            // Looks only at the k numbers accepted so far; the rest of the array is not filled
            // yet.
            const bool twice = std::find(numbers, numbers + k, n) != numbers + k;
            // The first list only has to be non-empty and sets the size for the others. If it has
            // 5 elements, a second list with 4 is refused, and so is the first list named again.
            if (k == 0 ? elements == 0 : elements != size || twice) {
                ShowErrorBox(kErrDimension);
                continue;
            }
            size = elements;
            numbers[k] = n;
            break;
        }
    }
    return 0;
}

// Command 26 sorts ascending, another value descending. refs points into lists, so both arrays
// have to live until the sort returns. A list that cannot be referenced ends the call before the
// sort starts.
int SortNumberedLists(int command, int count, const int* numbers)
{
    complex_bcd lists[kMaxSortLists] = {};
    RefCell* refs[kMaxSortLists] = {};
    for (int k = 0; k < count; ++k) {
        if (ListRefByNumber(numbers[k], &lists[k]) == 0)
            return kErrMemory;
        refs[k] = reinterpret_cast<RefCell*>(&lists[k].re);
    }
    BreakEnable();
    return command == 26 ? SortLists(count, refs) : SortListsDescending(count, refs);
}

} // namespace
} // namespace list_editor_prompts

// With typed set, key is the first character of a new line; otherwise the cell's present content
// is opened and key is not used. The result is that of RunCellLine.
int EditListCell(bool typed, int key, ListEditorState* s)
{
    using namespace list_editor_prompts;
    s->bottom[0] = '\0';
    // Set for this one drawing only, so that later drawings of the editor are not affected.
    s->keepBottom = true;
    DrawListEditor(s);
    s->keepBottom = false;
    // A named object, so the empty menu stays in force through the whole key loop and not just for
    // this statement.
    const ScreenMenuScope menus(kEmptyMenu, GetKeyMenuMask());
    DrawMenuBar();
    // Runs on each way out of the function, so the cursor is not left on.
    const OnScopeExit hide([] { CursorOff(); });
    CellLine line = {};
    line.maxLength = s->cursorRow == -1 ? kSubNameMaxLength : kLineMaxLength;
    if (typed) {
        // Drawn before the key is looked at, so the empty line appears even when the first key is
        // one of the ignored codes.
        line.Redraw();
        if (static_cast<unsigned>(key) != kIgnoredNewline && static_cast<unsigned>(key) != kIgnoredArrow)
            line.Type(static_cast<unsigned>(key));
    } else {
        StartText(&line, s);
    }
    return RunCellLine(&line, s);
}

// Returns 0 after deleting, else kScreenExit (F6 or EXIT) or kScreenQuit. Other keys, EXE among
// them, leave the question open.
int DeleteListPrompt(ListEditorState* s)
{
    using namespace list_editor_prompts;
    PopupOpen(kPopupSize);
    DrawPopupFrame(kFrameSize);
    PrintPopupLine(2, "Delete List?");
    PrintPopupLine(4, "Yes:[F1]");
    PrintPopupLine(5, "No :[F6]");
    int result = 0;
    for (;;) {
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        if (key == KEY_CTRL_F1) {
            ListDelete(0, s->currentList);
            // The rows of the deleted list are gone, so the cursor and the top row go back to the
            // first element.
            s->cursorRow = 1;
            s->topRow = 1;
            result = 0;
            break;
        }
        if (key == KEY_CTRL_F6 || key == KEY_CTRL_EXIT) {
            result = kScreenExit;
            break;
        }
        if (key == KEY_CTRL_QUIT) {
            result = kScreenQuit;
            break;
        }
    }
    PopupClose(kPopupSize);
    return result;
}

// Command 27 is descending, 26 ascending. The popup is closed before the sort, so an error box
// does not come up over it.
int SortListsPrompt(int command)
{
    using namespace list_editor_prompts;
    PopupOpen(kPopupSize);
    int count = 0;
    DrawPopupFrame(kFrameSize);
    PrintPopupLine(2, "Sort Lists Into");
    PrintPopupLine(3, command == 27 ? " Descending Order" : "  Ascending Order");
    PrintPopupLine(4, "How Many");
    PrintPopupLine(5, "      Lists?:");
    int result = InputNumberInRange(&count, kListFieldColumn, 5, 1, kMaxSortLists);
    // Room for six, the highest count that the question above accepts.
    int numbers[kMaxSortLists] = {};
    if (result == 0)
        result = AskSortLists(count, numbers);
    PopupClose(kPopupSize);
    if (result != 0)
        return result;
    // A failed sort is reported here and still returns 0; a non-zero result means that the user
    // left the questions.
    if (const int error = SortNumberedLists(command, count, numbers); error != 0)
        ShowErrorBox(error);
    return 0;
}
