// State of the function-key menus: the menu stack, the base-menu stack, the
// registry's saved slots, the run-time icons, the menu-bar drawing switch and
// the F-key block flags.
//
// These blocks are kept with their exact sizes because the work-variable
// image copies them as they are. The menu operations themselves come with the
// rest of the shell.
#pragma once

#include <cstdint>

// Up to 32 menu ids from the bottom up, ended by -1 (one further slot holds
// the end mark when all 32 are used); -2 marks a menu context.
extern std::int32_t MenuStack[33];
static_assert(sizeof(MenuStack) == 132, "the menu stack is 132 bytes");

// Twenty base-menu ids and their count.
struct BaseMenuStackBlock {
    std::int32_t ids[20];
    std::int32_t count;
};
static_assert(sizeof(BaseMenuStackBlock) == 84, "the base-menu stack is 84 bytes");
extern BaseMenuStackBlock BaseMenuStack;
// A further word of the base-menu stack's state.
extern std::uint32_t BaseMenuStackWord;

// The registry's array of menu-record locations that the image keeps. It
// holds tokens of the shell's records, never host addresses.
extern std::uint32_t MenuRegistryArray[99];
static_assert(sizeof(MenuRegistryArray) == 396, "the registry array is 396 bytes");

// The run-time icons: 24 bitmaps of 24 bytes that screens fill at run time.
extern std::uint8_t MenuRunTimeIcons[576];

// Menu-bar drawing switch: the bar is drawn only while it is 1 (starts at 1).
extern std::uint8_t MenuBarDrawing;

// F-key block flags: while any bit is set, function keys are not interpreted
// as menu keys. Popups set one bit per open popup size.
extern std::uint8_t FKeyBlockFlags;

// Puts every block above back to its load-time value.
void FunctionKeyMenusReset();

void ClearFKeyBlock();
void SetFKeyBlock(unsigned bits);
void ResetFKeyBlock(unsigned bits);
std::int8_t GetFKeyBlock();
