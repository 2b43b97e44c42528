// Application manager state that the memory system and the shell read on
// the PC: the running application, the current application folder, the
// notebook's room for "@REV2" and the screen capture's setting and nesting.
// The manager itself never runs on the PC; its main loop and task switches
// come with the rest of the shell.
#pragma once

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

extern std::uint16_t AppRunningIndex;
extern std::uint16_t AppRunningSubMode;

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

// Puts the manager state back to its load-time values.
void AppManagerReset();

// Copies the current folder name (9 bytes with its terminator).
void GetCurrentFolder(char* buffer);
// Makes the name (up to 8 characters) the current folder name.
void SetCurrentFolder(const char* name);
// 1 when the zero-terminated name equals the current folder name, else 0.
int IsCurrentFolder(const char* name);
// 1 while the running application is the notebook.
int AppIsNotebook();
