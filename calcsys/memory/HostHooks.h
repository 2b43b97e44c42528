// Hooks through which the calculator system code would touch the
// calculator's hardware: display, delay, busy indicator and timer. On the PC
// the system code runs only for its memory work, so every hook but the
// overwrite question does nothing; the system code keeps its picture in the
// screen buffer and polls its own conditions around HostSleep. The delay and
// the timer can be replaced (a test rig runs them on a simulated clock).
#pragma once

#include <cstdint>

void HostDisplayRefresh();
void HostDisplayCursor(int x, int y);
void HostDisplayUpdate();
void HostDisplayPutByte(int x, int y, std::uint8_t value);
void HostDisplayClear();
// 0: an empty display byte.
int HostDisplayGetByte(int x, int y);
// Runs the sleep handler; without one it returns at once.
void HostSleep(int milliseconds);
void HostBusyIndicator();
// Hands the screen to the PC when the capture setting says PC; the PC
// program takes its captures over the link instead, so nothing happens.
void HostCaptureScreen();
// The timer source's count; without one 0 (the random numbers then use
// their fixed seed).
std::uint32_t HostTimerCount();

using HostSleepHandler = void (*)(int milliseconds);
using HostTimerSource = std::uint32_t (*)();
// Install a handler; null puts the default (nothing) back.
void SetHostSleepHandler(HostSleepHandler handler);
void SetHostTimerSource(HostTimerSource source);
HostSleepHandler GetHostSleepHandler();
HostTimerSource GetHostTimerSource();

// Answers of the overwrite question to the main-memory file import.
enum : int {
    ENGINE_OVERWRITE = 1,     // overwrite this item
    ENGINE_SKIP = 3,          // keep the existing item
    ENGINE_STOP = 4,          // stop the import
    ENGINE_OVERWRITE_ALL = 6, // overwrite this and every later item without asking
};

// Asks whether the existing item or group of that name is to be replaced
// (the overwrite question with Yes to all) and gives the import's answer.
int EngineConfirmOverwrite(const char* name);
