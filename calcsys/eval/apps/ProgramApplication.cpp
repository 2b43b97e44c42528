// The program application's entry and its list key loop.
#include "calcsys/eval/apps/ProgramEditor.h"
#include "calcsys/eval/apps/ProgramList.h"
#include "calcsys/eval/apps/ProgramListMenus.h"

#include "calcsys/memory/ArenaBlocks.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TaskSwitch.h"
#include "calcsys/shell/TextGrid.h"

#include <cstring>

namespace {

constexpr std::uint16_t kListKeyMask = 0xF7;
constexpr int kMessageProgramName = 242;
constexpr std::size_t kNewProgramStack = 99;
constexpr std::uint32_t kNewProgramRoom = 32;
constexpr int kSetupPopup = 1;
constexpr int kNameLine = 2;


// The window of the running application; its nodes go with the
// application's frames, however they are left.
struct OwnedWindow {
    OwnedWindow() = default;
    ~OwnedWindow() { FreeProgramList(&window); }
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;

    ProgramListWindow window{};
};

void ShowList(ProgramListWindow* window)
{
    RegisterProgramMenus(window->first != nullptr);
    std::int32_t row = 0;
    DrawProgramList(0, window, &row);
    DrawMenuBar();
}

// The cursor and the window stand on the first program already.
bool AtFirstProgram(const ProgramListWindow* window)
{
    const ProgramListNode* first = window->first;
    if (first == nullptr)
        return true;
    if (window->cursor != first || window->top != first || FindProgramItem(first->name, 1) != 0)
        return false;
    return McsSearchNext(-1) != MCS_OK;
}

void CursorUp(ProgramListWindow* window)
{
    ProgramListNode* cursor = window->cursor;
    if (cursor->previous != nullptr) {
        if (window->top == cursor)
            window->top = cursor->previous;
        window->cursor = cursor->previous;
        return;
    }
    // The first held node: find the program above it in main memory and
    // rebuild the window forward from there, or wrap to the last program.
    char name[kProgramNameBytes];
    std::memcpy(name, cursor->name, sizeof name);
    LoadProgramWindow(name, window, -1);
    if (window->cursor->previous == nullptr) {
        LoadProgramWindow(nullptr, window, -1);
        return;
    }
    std::memcpy(name, window->cursor->previous->name, sizeof name);
    LoadProgramWindow(name, window, 1);
}

void CursorDown(ProgramListWindow* window)
{
    if (window->cursor->next == nullptr) {
        SlideProgramWindow(window);
        if (window->cursor->next == nullptr) {
            LoadProgramWindow(nullptr, window, 1);  // down from the last wraps to the first
            return;
        }
    }
    if (window->cursorRow >= kProgramListRows)
        window->top = window->top->next;
    window->cursor = window->cursor->next;
    // Keep the rows below the cursor held, so that the list lines are full.
    if (window->cursor->next == nullptr)
        SlideProgramWindow(window);
}

// The program to show after the cursor's program goes: the next one, or the previous one when it was the last.
void NameAfterDelete(const ProgramListWindow* window, char* name)
{
    const ProgramListNode* cursor = window->cursor;
    std::memset(name, 0, kProgramNameBytes);
    if (cursor->next != nullptr) {
        std::memcpy(name, cursor->next->name, kProgramNameBytes);
    } else if (FindProgramItem(cursor->name, 1) == 0 && McsSearchNext(1) == MCS_OK) {
        McsCurrentName(name);
    } else if (cursor->previous != nullptr) {
        std::memcpy(name, cursor->previous->name, kProgramNameBytes);
    } else if (FindProgramItem(cursor->name, 1) == 0 && McsSearchNext(-1) == MCS_OK) {
        McsCurrentName(name);
    }
}

// Loads the window so that the named program is under the cursor, the
// window starting at top when that name still exists and shows it.
void LoadAt(ProgramListWindow* window, const char* top, const char* name)
{
    if (name[0] == 0) {
        LoadProgramWindow(nullptr, window, 1);
        return;
    }
    LoadProgramWindow(top, window, 1);
    int row = 1;
    for (ProgramListNode* n = window->first; n != nullptr && row <= kProgramListRows; n = n->next, ++row) {
        if (std::strncmp(n->name, name, kProgramNameBytes) == 0) {
            window->cursor = n;
            window->cursorRow = row;
            return;
        }
    }
    LoadProgramWindow(name, window, 1);
}

void DeleteProgram(ProgramListWindow* window)
{
    if (ConfirmProgramDelete(1) != KEY_CTRL_EXE)
        return;
    char next[kProgramNameBytes];
    NameAfterDelete(window, next);
    char top[kProgramNameBytes];
    std::memcpy(top, window->top == window->cursor ? next : window->top->name, sizeof top);
    SystemItemDelete(window->cursor->name);
    LoadAt(window, top, next);
}

void DeleteAllPrograms(ProgramListWindow* window)
{
    if (ConfirmProgramDelete(2) != KEY_CTRL_EXE)
        return;
    McsDeleteAllOfKind(kProgramItemKind);
    LoadProgramWindow(nullptr, window, 1);
}

// The title and the name of a locked program above its password field.
void ShowLockedName(const ProgramListNode* node)
{
    ClearVram();
    PrintMessageAt(1, 1, kMessageProgramName);
    char name[kProgramNameBytes] = {};
    std::memcpy(name, node->name, kProgramNameBytes - 1);
    LocateText(1, kNameLine);
    PrintText(name);
    ShowBaseNMark(node->baseN == 1);
}

// F2: the password of a locked program first, then the editor.
int EditProgram(ProgramListWindow* window)
{
    if (window->cursor->password[0] != 0) {
        ShowLockedName(window->cursor);
        MenuContextScope menuContext(kProgramMenuNameField);
        DrawMenuBar();
        char entered[kProgramPasswordBytes] = {};
        const int inputMode = GetInputMode();
        const int answer = PasswordInput(entered, window->cursor);
        SetInputMode(inputMode);
        menuContext.Close();
        if (answer != kProgramKeyNone)
            return answer;
    }
    return ProgramEditLoop(0, window);
}

int NewProgram(ProgramListWindow* window)
{
    if (StackBytesLeft() <= kNewProgramStack || McsHasRoom(kNewProgramRoom) == 0) {
        ShowErrorBox(kErrMemory);
        return kProgramKeyNone;
    }
    return NewProgramScreen(window);
}

void OpenSetup()
{
    PopupOpen(kSetupPopup);
    std::int32_t changed = 0;
    SetupScreen("@PROG", &changed);
    PopupClose(kSetupPopup);
}

void BackToFirst(ProgramListWindow* window)
{
    if (!AtFirstProgram(window))
        LoadProgramWindow(nullptr, window, 1);
}

// One key of the list; a QUIT from a screen ends as QUIT does here.
void ListKey(ProgramListWindow* window, int key)
{
    const bool any = window->cursor != nullptr;
    int answer = kProgramKeyNone;
    if (key == KEY_CTRL_UP && any) {
        CursorUp(window);
    } else if (key == KEY_CTRL_DOWN && any) {
        CursorDown(window);
    } else if ((key == KEY_CTRL_EXE || key == kProgramCodeRun) && any) {
        answer = RunProgram(window);
    } else if ((key == KEY_CTRL_DEL || key == kProgramCodeDelete) && any) {
        DeleteProgram(window);
    } else if (key == kProgramCodeDeleteAll && any) {
        DeleteAllPrograms(window);
    } else if (key == KEY_CTRL_SETUP) {
        OpenSetup();
    } else if (key == kProgramCodeNew) {
        answer = NewProgram(window);
        SlideProgramWindow(window);  // the editor may have changed the program's size
    } else if (key == kProgramCodeEdit && any) {
        answer = EditProgram(window);
        SlideProgramWindow(window);
    } else if (key == kProgramCodeSearch && any) {
        answer = SearchProgramScreen(window);
        MenuResetToBase();
    } else if (key == kProgramCodeRename && any) {
        answer = RenameProgramScreen(window);
        MenuResetToBase();
    } else if (key == KEY_CTRL_EXIT) {
        BackToFirst(window);
    }
    if (key == KEY_CTRL_QUIT || answer == KEY_CTRL_QUIT) {
        MenuResetToBase();
        LoadProgramWindow(nullptr, window, 1);
    }
    if (window->cursor == nullptr && window->first != nullptr)
        window->cursor = window->top = window->first;
}

} // namespace

int ProgramMain(int, std::uint16_t)
{
    OwnedWindow owned;
    ProgramListWindow* window = &owned.window;
    SetKeyMenuMask(kListKeyMask);
    RegisterProgramMenus(false);
    PushBaseMenu(kProgramMenuList);
    ClearVram();
    LoadProgramWindow(nullptr, window, 1);
    for (;;) {
        ShowList(window);
        std::int32_t key = 0;
        if (GetKey(&key) != 0)
            continue;  // characters and tokens are read and dropped
        ListKey(window, key);
    }
}
