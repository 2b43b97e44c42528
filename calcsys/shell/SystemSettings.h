// The system settings that the system screens edit, the system start and
// resets, the auto power-off time, the battery checks and the link event
// flags. On the PC nothing powers off and no battery or link driver
// reports: the level and the flags stay 0 unless a test sets the flags.
#pragma once

#include <cstdint>

constexpr int kSystemNameBytes = 8;
// Not zero-terminated: all 8 bytes are the name.
extern char SystemName[kSystemNameBytes];
extern char UserName[9];
// In half-second units (minutes times 120).
extern std::uint32_t AutoPowerOffTime;
constexpr std::uint32_t kHalfSecondsPerMinute = 120;
constexpr std::uint32_t kAutoPowerOffDefault = 720; // 6 minutes
// 0 USB, anything else the 3-pin cable.
extern std::uint8_t LinkCableType;
// 1: a link request wakes the calculator.
extern std::uint8_t LinkWakeUp;

// Link event flags: bit 1 and bit 64 together form a receive request; bits
// 8, 32 and 64 survive the main menu.
enum : std::uint8_t {
    LINK_EVENT_RECEIVE = 1,
    LINK_EVENT_KEEP = 8,
    LINK_EVENT_MENU_KEEP = 32,
    LINK_EVENT_REQUEST = 64,
};
extern std::uint8_t LinkEventFlags;
// Shows the stack use before every main-menu overlay while set.
extern std::uint8_t DebugDisplayFlag;

// Load-time values of everything above.
void SystemSettingsReset();

// The settings of a system start: the system name, user name cleared, the
// setup and letter variables, message and icon tables 0, the typed matrix
// size, the character select's first set, USB, wake-up on, capture into
// memory.
void SystemStart();
// SystemStart, then main memory emptied.
void SystemReset();
// Auto power-off 6 minutes, SystemReset, the storage memory formatted;
// the format's result.
int SystemResetAll();
// Formats the storage memory "fls0" (every sector erased); FsFormat's result.
int FormatStorage();

void SetAutoPowerOff(int minutes);
int GetAutoPowerOff();
void SetAutoPowerOffDefault();

// The battery level: 0 on the PC.
int BatteryLevel();
// 1 after showing the low-battery notice when the level is 2 or more
// (BatteryCheckForMenu: 1 or more), else 0.
int BatteryLowCheck(int unused);
int BatteryCheckForMenu(int unused);
// The low-battery notice: shown, refreshed and taken away again at once.
void ShowLowBatteryNotice();

// 1 when bits 64 and 1 are both set (64 is then cleared), else 0.
int TakeReceiveRequest();
// Clears the flags unless bit 8 is set, or the link application runs and
// bit 64 is set.
void ResetLinkEventFlags();

int HasSdCard();
// The system holds no add-in applications: -1 with a null pointer.
int GetAddinInfo(int index, int field, const void** out);
