// The function memory dialogue, its list and number prompts.
#include "calcsys/shell/FuncMemoryPopups.h"

#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/ItemText.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"

#include <cstring>

namespace func_memory_popups {
namespace {

constexpr int kListPopupSize = 6;
constexpr int kNumberPopupKind = 4;
constexpr int kFirstMemory = 1;
constexpr int kLastMemory = 20;
constexpr int kVisibleRows = 6;
// With 15 on top the six rows show memories 15 to 20; a higher top would run past the last memory.
constexpr int kLastTop = kLastMemory - kVisibleRows + 1; // 15
constexpr int kListTitle = 435;
constexpr int kStoreIn = 4;
constexpr int kRecallFrom = 5;
constexpr int kFunctionMemory = 20;
constexpr int kBlankMessage = 21;
constexpr const char* kPrompt = "     f[1~20]:    ";
constexpr int kFieldColumns = 17;
constexpr unsigned kSubscriptZero = 0xE5D0;

// " f1:" for 1 to 9, "f10:" to "f20:" with subscript digits.
void MemoryLabel(int n, char* out)
{
    // Both forms take four columns, which keeps the texts aligned: 7 gives a blank, "f", subscript
    // 7 and ":", while 12 gives "f", subscripts 1 and 2 and ":". Two digits are the limit, enough
    // for memories up to 20.
    char* p = out;
    if (n < 10)
        *p++ = ' ';
    *p++ = 'f';
    if (n >= 10)
        AppendCharCode(p, kSubscriptZero + n / 10);
    AppendCharCode(p, kSubscriptZero + n % 10);
    *p++ = ':';
    *p = '\0';
}

void DrawList(int first)
{
    char title[kMessageBufferBytes] = "";
    GetMessage(kListTitle, title);
    LocateText(1, 1);
    PrintTextWidth(title, kTextColumns);
    for (int i = 0; i < kVisibleRows; ++i) {
        const int n = first + i;
        char line[16 + TokenFieldBytes(kFieldColumns)];
        MemoryLabel(n, line);
        // The item's text is read within its length only: an item loaded from a file may lack
        // its terminator. A token takes a column at least, so the field needs no more bytes than
        // two per column.
        TokByte shown[2 * kFieldColumns + 1] = {};
        // Without a text the buffer stays all NUL and the row shows its label with an empty field.
        if (const TokByte* text = FMemGetText(n)) {
            const int length = FMemGetLength(n);
            // Clamps the stored length to 0 to 34. The buffer has 35 zeroed bytes, so a terminator
            // remains after the longest copy.
            const std::uint32_t room =
                static_cast<std::uint32_t>(length < 2 * kFieldColumns ? (length > 0 ? length : 0) : 2 * kFieldColumns);
            std::memcpy(shown, text, ItemTextLength(text, room));
        }
        TokensToField(shown, line + std::strlen(line), kFieldColumns);
        LocateText(1, 2 + i);
        PrintTextWidth(line, kTextColumns);
    }
}

// Folds the popup's single result into a status and a number: negative results pass through with n
// untouched, anything else is the memory chosen and the status is 0.
int AskMemoryNumber(int message, std::int32_t* n)
{
    const int result = AskNumberPopup(kNumberPopupKind, message, kFunctionMemory, kBlankMessage, kPrompt,
                                      kFirstMemory, kLastMemory);
    if (result < 0)
        return result;
    *n = result;
    return 0;
}

// Brings the caller's commands, the keys and the list's own results to one set, so RunDialogue can
// feed the result of one step straight into the next. Unknown values give -1, which ends the
// dialogue as an exit.
int CommandOf(int command)
{
    switch (command) {
    case FMEM_COMMAND_STORE:
    case KEY_CTRL_FMEM_STORE:
    case FMEM_LIST_STORE: return FMEM_COMMAND_STORE;
    case FMEM_COMMAND_RECALL:
    case KEY_CTRL_FMEM_RECALL:
    case FMEM_LIST_RECALL: return FMEM_COMMAND_RECALL;
    case FMEM_COMMAND_LIST:
    case KEY_CTRL_FMEM_LIST: return FMEM_COMMAND_LIST;
    case FMEM_COMMAND_NONE: return FMEM_COMMAND_NONE;
    default: return -1;
    }
}

// Borrows the caller's edit buffer and cursor; recall and insert change both in place.
struct EditText {
    TokByte* text;
    std::int32_t* cursor;
    int maxLength;
};

// The commands a caller may pass: the list's own store and recall results
// lead on inside the dialogue but open nothing from outside.
bool IsCallerCommand(int command)
{
    // Depends on the numeric order of the commands: any value placed between none and list would
    // be let in as well.
    return command >= FMEM_COMMAND_NONE && command <= FMEM_COMMAND_LIST;
}

bool IsCallerKey(int command)
{
    return command == KEY_CTRL_FMEM_LIST || command == KEY_CTRL_FMEM_STORE || command == KEY_CTRL_FMEM_RECALL;
}

// Stores the edit text: the list's result from the stored memory, or 0 after
// Memory ERROR, or the prompt's QUIT or EXIT.
int Store(const EditText& edit, int* listFirst)
{
    std::int32_t n = 0;
    const int asked = FuncMemoryStorePrompt(&n);
    if (asked != 0)
        return asked;
    const int stored = FMemStore(n, edit.text);
    // Results 0, 1 and 2 all count as stored. Any other shows the error and ends the dialogue with
    // 0, without going on to the list.
    if (stored != 0 && stored != 1 && stored != 2) {
        ShowErrorBox(kErrMemory);
        return 0;
    }
    *listFirst = n < kLastTop ? n : kLastTop;
    // The list opens with the stored memory on its top row, but never beyond 15: after storing
    // into 18 it shows 15 to 20 with 18 in the fourth row.
    return FMEM_COMMAND_LIST;
}

int Recall(const EditText& edit)
{
    std::int32_t n = 0;
    const int asked = FuncMemoryRecallPrompt(&n);
    if (asked != 0)
        return asked;
    // Works on an int copy because the caller's cursor is a 32-bit integer behind a pointer; the
    // copy is written back whatever the recall returned.
    int cursor = *edit.cursor;
    ShowErrorBox(EditRecallFMem(edit.text, n, &cursor, edit.maxLength));
    *edit.cursor = cursor;
    return 0;
}

// The dialogue: a command leads to the next until one ends it.
int RunDialogue(int command, const EditText& edit)
{
    // Where the next list starts. Store moves it to the memory just written; otherwise it is
    // memory 1.
    int listFirst = kFirstMemory;
    // Each round runs one command and may yield another. Choosing store in the list, for instance,
    // leads to the prompt, then back to the list at the new memory, until insert, recall, quit or
    // exit returns.
    for (;;) {
        switch (CommandOf(command)) {
        case FMEM_COMMAND_NONE: return 0;
        case FMEM_COMMAND_STORE:
            command = Store(edit, &listFirst);
            if (command != FMEM_COMMAND_LIST)
                return command;
            break;
        case FMEM_COMMAND_RECALL: return Recall(edit);
        case FMEM_COMMAND_LIST:
            command = FuncMemoryList(listFirst);
            if (command == FMEM_LIST_INSERT) {
                *edit.cursor = EditInsertCode(edit.text, edit.maxLength, *edit.cursor, kFMemToken);
                return 0;
            }
            if (command == kScreenQuit || command == kScreenExit)
                return command;
            // Reset after the list returns a further command, so an earlier store position does
            // not carry over; a new store sets it again.
            listFirst = kFirstMemory;
            break;
        default: return kScreenExit;
        }
    }
}

// Runs the body inside popup 6 with the text cursor saved and hidden.
template <typename Body> int InListPopup(Body body)
{
    // The cursor state is saved before it is hidden and restored only after the popup has closed.
    // The body must return normally, since closing and restoring follow it directly.
    SavedTextCursor cursor;
    SaveCursor(&cursor);
    CursorOff();
    PopupOpen(kListPopupSize);
    const int result = body();
    PopupClose(kListPopupSize);
    RestoreCursor(&cursor);
    // A saved kind of -1 skips drawing the input cursor again.
    if (cursor.kind != -1)
        ShowInputModeCursor();
    return result;
}

} // namespace
} // namespace func_memory_popups

int FuncMemoryStorePrompt(std::int32_t* n)
{
    return func_memory_popups::AskMemoryNumber(func_memory_popups::kStoreIn, n);
}

int FuncMemoryRecallPrompt(std::int32_t* n)
{
    return func_memory_popups::AskMemoryNumber(func_memory_popups::kRecallFrom, n);
}

// Draws and reads keys but opens no popup itself, so callers wrap it in InListPopup. The starting
// row must lie within 1 to 15, the range the up and down keys wrap around in.
int FuncMemoryList(int first)
{
    for (;;) {
        func_memory_popups::DrawList(first);
        std::int32_t code = 0;
        // On this result the code is not looked at; the list is drawn again and the next key
        // awaited.
        if (GetKey(&code) == 1)
            continue;
        switch (code) {
        case KEY_CTRL_QUIT: return kScreenQuit;
        case KEY_CTRL_EXIT: return kScreenExit;
        case KEY_CTRL_F1:
        case KEY_CTRL_FMEM_STORE: return FMEM_LIST_STORE;
        case KEY_CTRL_F1 + 1:
        case KEY_CTRL_FMEM_RECALL: return FMEM_LIST_RECALL;
        case KEY_CTRL_F1 + 2: return FMEM_LIST_INSERT;
        // Scrolls by one row and wraps: up from 1 goes to 15, and down from 15 goes to 1.
        case KEY_CTRL_UP: first = first == func_memory_popups::kFirstMemory ? func_memory_popups::kLastTop : first - 1; break;
        case KEY_CTRL_DOWN: first = first == func_memory_popups::kLastTop ? func_memory_popups::kFirstMemory : first + 1; break;
        default: break;
        }
    }
}

int FuncMemoryPopup(int command, TokByte* text, std::int32_t* cursor, int maxLength)
{
    // Checked before the popup opens, so a refused command leaves the screen, the cursor and the
    // text as they were.
    if (!func_memory_popups::IsCallerCommand(command) && !func_memory_popups::IsCallerKey(command))
        return kScreenExit;
    const func_memory_popups::EditText edit{text, cursor, maxLength};
    // Capturing by reference is sound because the body runs to its end before InListPopup returns.
    return func_memory_popups::InListPopup([&] { return func_memory_popups::RunDialogue(command, edit); });
}

int FuncMemoryListPopup()
{
    // Hands back the list's choice without acting on it: storing, recalling or inserting is left
    // to the caller.
    return func_memory_popups::InListPopup([] { return FuncMemoryList(func_memory_popups::kFirstMemory); });
}
