// Hooks through which the calculator system code would touch the
// calculator's hardware: display, delay, busy indicator and timer. On the PC
// the system code runs only for its memory work, so every hook but the
// overwrite question does nothing; the system code keeps its picture in the
// screen buffer and polls its own conditions around HostSleep.
#pragma once

#include <cstdint>

void HostDisplayRefresh();
void HostDisplayCursor(int x, int y);
void HostDisplayUpdate();
void HostDisplayPutByte(int x, int y, std::uint8_t value);
void HostDisplayClear();
// 0: an empty display byte.
int HostDisplayGetByte(int x, int y);
// Returns at once.
void HostSleep(int milliseconds);
void HostBusyIndicator();
// 0.
std::uint32_t HostTimerCount();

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
