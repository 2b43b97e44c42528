// Application manager state, the application starts and the switches from
// the main menu.
#include "calcsys/shell/AppManager.h"

#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/NotebookRoom.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/NotebookSwitch.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/SystemSettings.h"
#include "calcsys/shell/TaskSwitch.h"
#include "calcsys/shell/TextGrid.h"

#include <cstring>

// The saved copy lets AppSwitchTo put the state back when a switch does not take place;
// AppInvokeEntry sets both once an application starts.
std::uint8_t AppSwitchState = kSwitchStateManager;
std::uint8_t AppSwitchStateSaved = kSwitchStateManager;
std::uint16_t AppRunningIndex = kNoApplication;
std::uint16_t AppRunningSubMode;
std::uint16_t AppSelectedIndex;
std::uint16_t AppSelectedSubMode;
AppChild AppPendingChild;
AppChild AppCurrentChild;
std::uint8_t NotebookStripState;
std::uint8_t MainMenuOpen;
std::uint16_t MainMenuTopRow;
AppEntryFunction AppEntryToStart;
std::uint8_t GraphPointerFlag;
std::uint8_t NotebookScreenCopy[1024];
std::uint32_t NotebookPackBlock;
// Eight characters and the terminator.
char CurrentFolderName[9];
std::uint32_t Rev2RoomLimit;
std::uint8_t CaptureSetting = CAPTURE_MEMORY;
std::int32_t CaptureNestingCount;

void GetCurrentFolder(char* buffer)
{
    // Copies the whole array whatever the length of the name, so buffer needs room for nine bytes.
    std::memcpy(buffer, CurrentFolderName, sizeof CurrentFolderName);
}

void SetCurrentFolder(const char* name)
{
    // Clearing first leaves an empty name for a null pointer, and guarantees the terminator after
    // strncpy has copied eight characters.
    std::memset(CurrentFolderName, 0, sizeof CurrentFolderName);
    if (name != nullptr)
        std::strncpy(CurrentFolderName, name, sizeof CurrentFolderName - 1);
}

int IsCurrentFolder(const char* name)
{
    if (name == nullptr)
        return 0;
    // The comparison takes in the terminator, so a longer name that only begins with the folder's
    // name does not match.
    return std::strncmp(name, CurrentFolderName, sizeof CurrentFolderName) == 0 ? 1 : 0;
}

// Folders other than these two leave the current menu set as it is.
void SelectFolderShiftMenus()
{
    if (IsCurrentFolder("@RUNMAT"))
        SetShiftMenuSet(1);
    else if (IsCurrentFolder("@PROG"))
        SetShiftMenuSet(14);
}

int AppIsNotebook()
{
    return AppRunningIndex == kNotebookApplication ? 1 : 0;
}

// room is filled in even when the answer is false.
bool NotebookRev2Room(std::uint32_t* room)
{
    *room = Rev2RoomLimit;
    return AppIsNotebook() != 0;
}

void NotebookMarkIdle()
{
    NotebookStripState = STRIP_STATE_NOTEBOOK;
}

void GetAppSubMode(std::int32_t* first, std::uint16_t* subMode)
{
    if (AppIsNotebook()) {
        *first = 0;
        *subMode = AppCurrentChild.subMode;
    } else {
        *first = 1;
        *subMode = AppRunningSubMode;
    }
}

bool MakeAppFolder(const char* folder)
{
    const int made = McsCreateDir(folder, nullptr);
    // A folder left from an earlier start counts as success.
    return made == MCS_CORE_OK || made == MCS_CORE_DIR_EXISTS;
}

int AppStart(int index, int /*flag*/)
{
    if (index < 0 || index >= kApplicationCount)
        return kAppStartFailed;
    const char* folder = ApplicationTable[index].folder;
    // Both failure exits come before the selection is changed, so a failed start leaves the
    // selected application and the current folder alone.
    if (!MakeAppFolder(folder))
        return kAppStartFailed;
    AppSelectedIndex = static_cast<std::uint16_t>(index);
    AppSelectedSubMode = 0;
    // The selected sub-mode is 0 here, so an application running in another sub-mode is started
    // again. The current folder is set only when a start is needed.
    if (AppSelectedIndex == AppRunningIndex && AppSelectedSubMode == AppRunningSubMode)
        return kAppAlreadyRunning;
    SetCurrentFolder(folder);
    return kAppStartNeeded;
}

int AppSwitchTo(int index)
{
    AppSwitchState = kSwitchStateManager;
    const int started = AppStart(index, 0);
    // Without a start to make, or without a running system to restart, the state goes back and the
    // caller gets the result of AppStart.
    if (started != kAppStartNeeded || !CalculatorSystemRunning()) {
        AppSwitchState = AppSwitchStateSaved;
        return started;
    }
    // Has to happen before the jump, since nothing after it runs.
    if (AppIsNotebook())
        NotebookLeave();
    JumpToStartSlot();
    return started; // not reached: the main context restarts
}

int AppSwitchToIndex(int index)
{
    return AppSwitchTo(index);
}

// Clears the screen, menus, work items and input state left by the previous application, then
// marks the application state just before handing over. The result is whatever entry returns.
int AppInvokeEntry(AppEntryFunction entry, int first, std::uint16_t subMode)
{
    ClearVram();
    MenuSystemReset();
    CaptureNestingCount = 0;
    SetupSetByte(SETUP_MODE, 0);
    McsDeleteAllOfKind(MCS_KIND_APLWORK);
    DeleteWorkLists();
    SetInputMode(INPUT_MODE_NORMAL);
    CursorOff();
    GraphPointerFlag = 0;
    ResetLinkEventFlags();
    AppSwitchState = kSwitchStateApplication;
    AppSwitchStateSaved = kSwitchStateApplication;
    return entry(first, subMode);
}

// Returns the variables to their starting values and then resets the modules that keep state of
// their own.
void AppManagerReset()
{
    AppSwitchState = kSwitchStateManager;
    AppSwitchStateSaved = kSwitchStateManager;
    AppRunningIndex = kNoApplication;
    AppRunningSubMode = 0;
    AppSelectedIndex = 0;
    AppSelectedSubMode = 0;
    AppPendingChild = {};
    AppCurrentChild = {};
    NotebookStripState = STRIP_STATE_NONE;
    MainMenuOpen = 0;
    MainMenuTopRow = 0;
    AppEntryToStart = nullptr;
    GraphPointerFlag = 0;
    std::memset(NotebookScreenCopy, 0, sizeof NotebookScreenCopy);
    NotebookPackBlock = 0;
    std::memset(CurrentFolderName, 0, sizeof CurrentFolderName);
    Rev2RoomLimit = 0;
    CaptureSetting = CAPTURE_MEMORY;
    CaptureNestingCount = 0;
    AppEntriesReset();
    SystemSettingsReset();
    NotebookSwitchReset();
}

// Pairs with RestoreOverlayState; a field added to one has to be handled in the other. The current
// folder and the application selection are not part of it.
void SaveOverlayState(OverlayState* state)
{
    SaveCursor(&state->cursor);
    state->graphPointer = GraphPointerFlag;
    state->inputMode = GetInputMode();
    state->keyMenuMask = KeyMenuMask;
    static_assert(sizeof state->screen == kVramSize, "an overlay keeps the whole screen buffer");
    std::memcpy(state->screen, Vram, kVramSize);
}

// The saved state is only read, so it can be restored more than once.
void RestoreOverlayState(const OverlayState& state)
{
    std::memcpy(Vram, state.screen, kVramSize);
    KeyMenuMask = state.keyMenuMask;
    SetInputMode(state.inputMode);
    GraphPointerFlag = state.graphPointer;
    RestoreCursor(&state.cursor);
}
