// Key menu sets: the numbered set each of the six key-driven menus shows.
// The records of every set come with the rest of the shell.
#pragma once

#include <cstdint>

// The six selectors (0 = no set), in the order program, variable, option,
// alpha, shift, clip.
enum : int {
    KEY_MENU_PROGRAM = 0,
    KEY_MENU_VARIABLE = 1,
    KEY_MENU_OPTION = 2,
    KEY_MENU_ALPHA = 3,
    KEY_MENU_SHIFT = 4,
    KEY_MENU_CLIP = 5,
};
extern std::int16_t KeyMenuSets[6];
static_assert(sizeof(KeyMenuSets) == 12, "six 16-bit menu-set words");

// No set selected for any menu (the load-time value).
void KeyMenuSetsReset();

// Selects the menu set that SHIFT opens (1 in the run-matrix application, 14
// in the program application).
void SetShiftMenuSet(int set);
