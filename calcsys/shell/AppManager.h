// The application manager: the main loop of the calculator system. It shows
// the main menu, starts an application by its table row (AppTables.h), lays
// the main menu over a running application when MENU is pressed, and lets
// the notebook open another application's screen inside one of its strips.
//
// Applications run in two execution contexts (ShellContext.h), the main
// context and the child context. A notebook runs in the main context; every
// other application from the main menu, and the notebook's child, in the
// child context. The manager moves between them by task-switch codes 2 to
// 11 (TaskSwitchCode): a "jump" hands a code to a context and resumes it
// where it waits; a jump with code 2 (start) or 3 (run) restarts the main or
// child context instead, unwinding its old frames. RunCalculatorSystem is
// the outer loop that owns both contexts; the PC program never starts it,
// so outside it the manager's state only answers questions.
#pragma once

#include "calcsys/shell/AppTables.h"
#include "calcsys/shell/TextGrid.h"

#include <cstdint>

// Row of the application table that runs; kNoApplication on the PC, where
// the manager is never started.
constexpr std::uint16_t kNoApplication = 0xFFFF;
// Row of the notebook application (folder "@MIRT").
constexpr std::uint16_t kNotebookApplication = 2;

// Switch state: 0 while an application runs and may be switched away from;
// 3 while the manager itself works. It starts at 3, so a key wait on the PC,
// where no application is started, never tries to switch tasks.
constexpr std::uint8_t kSwitchStateApplication = 0;
constexpr std::uint8_t kSwitchStateManager = 3;
extern std::uint8_t AppSwitchState;
// What the switch state returns to after an overlay.
extern std::uint8_t AppSwitchStateSaved;

extern std::uint16_t AppRunningIndex;
extern std::uint16_t AppRunningSubMode;
// The running sub-mode after the notebook could not be entered: the row no
// longer counts as running, so choosing it again starts it again.
constexpr std::uint16_t kSubModeNotStarted = 255;
// The row chosen in the main menu.
extern std::uint16_t AppSelectedIndex;
extern std::uint16_t AppSelectedSubMode;

// An application of the child context: its row (0 for a notebook strip's
// screen) and sub-mode.
struct AppChild {
    std::uint16_t index;
    std::uint16_t subMode;
};
extern AppChild AppPendingChild;
extern AppChild AppCurrentChild;

// The notebook's strip state.
enum : std::uint8_t {
    STRIP_STATE_NONE = 0,     // no notebook
    STRIP_STATE_NOTEBOOK = 1, // the notebook's own screen, no child open
    STRIP_STATE_CHILD = 2,    // a child open
};
extern std::uint8_t NotebookStripState;

extern std::uint8_t MainMenuOpen;
extern std::uint16_t MainMenuTopRow;
// The entry the run step calls.
extern AppEntryFunction AppEntryToStart;
// Cleared by every application start.
extern std::uint8_t GraphPointerFlag;
// The notebook's copy of the screen, taken whenever a child starts.
extern std::uint8_t NotebookScreenCopy[1024];
// The notebook's packing block (C9's handle; 0: none).
extern std::uint32_t NotebookPackBlock;

// Name of the current application's folder: 8 characters and a terminator.
extern char CurrentFolderName[9];
static_assert(sizeof(CurrentFolderName) == 9, "the current folder name is 9 bytes");

// What the capture key does: store the screen for an overhead projector,
// into main memory, or hand it to the PC. A system start selects memory.
enum : std::uint8_t {
    CAPTURE_OHP = 0,
    CAPTURE_MEMORY = 1,
    CAPTURE_PC = 2,
};
extern std::uint8_t CaptureSetting;
// How many capture popups are open; each application start sets it to 0.
extern std::int32_t CaptureNestingCount;

// Room for "@REV2" while the notebook runs: the free main-memory bytes plus
// the bytes "@REV2" held when the notebook started.
extern std::uint32_t Rev2RoomLimit;

// Puts the manager state, the system settings and the link flags back to
// their load-time values.
void AppManagerReset();

// Copies the current folder name (9 bytes with its terminator).
void GetCurrentFolder(char* buffer);
// Makes the name (up to 8 characters) the current folder name.
void SetCurrentFolder(const char* name);
// 1 when the zero-terminated name equals the current folder name, else 0.
int IsCurrentFolder(const char* name);
// SelectFolderShiftMenus, run when the graph state is dropped, is declared in
// calcsys/memory/GraphScreenState.h and defined here.
// 1 while the running application is the notebook.
int AppIsNotebook();

// Strip state 1: the notebook shows its own screen again.
void NotebookMarkIdle();
// Outside the notebook (1, running sub-mode); inside it (0, the current
// child's sub-mode).
void GetAppSubMode(std::int32_t* first, std::uint16_t* subMode);

// Creates an application's folder in main memory: true when made or
// already there.
bool MakeAppFolder(const char* folder);
// Results of AppStart and AppSwitchTo.
constexpr int kAppStartNeeded = 0;
constexpr int kAppStartFailed = 1;
constexpr int kAppAlreadyRunning = 3;
// Starts a row: creates its folder in main memory (made or existing), and
// records the row with sub-mode 0 as the selected application. 3 when that
// row and sub-mode already run; 1 when the folder cannot be made; otherwise
// the folder becomes the current folder and 0. The flag is not read.
int AppStart(int index, int flag);
// AppStart, and on 0: the exit hook, leaving the notebook when it runs, and
// a jump to the start step (does not return). 3 or 1 as AppStart. Outside
// RunCalculatorSystem nothing can be jumped to: 0 after AppStart's work.
int AppSwitchTo(int index);
int AppSwitchToIndex(int index);
// Resets the screen, menus, modes and work items, then calls the entry.
int AppInvokeEntry(AppEntryFunction entry, int first, std::uint16_t subMode);

// What a screen drawn over the running application keeps, to put back when
// it closes: the text cursor, graph pointer, input mode, key-menu mask and
// screen.
struct OverlayState {
    SavedTextCursor cursor;
    std::uint8_t graphPointer;
    int inputMode;
    std::uint16_t keyMenuMask;
    std::uint8_t screen[1024];
};
void SaveOverlayState(OverlayState* state);
// The screen first and the text cursor last.
void RestoreOverlayState(const OverlayState& state);
