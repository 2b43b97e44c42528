// Key menu sets: the numbered set each of the six key-driven menus shows,
// and the setters that register a set's records under the kind's menu ids
// (option 100-130, variable 141-184, shift 192-206, program 213-226, clip
// 234, alpha 237). A record stays valid until its kind's setter runs again.
#pragma once

#include "calcsys/shell/FunctionKeyMenus.h"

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

// The most pages a shift set has: the size of BuildMenuTable's buffer.
constexpr int kMaxShiftPages = 15;

// No set selected for any menu (the load-time value).
void KeyMenuSetsReset();

// Store the set number as the kind's selector and register the set's
// records; a number without a set registers the kind's first id as the
// empty record (the clip setter with 0 registers nothing).
void SetOptionMenuSet(int set);   // 1-4, 9: ids 100-130; 5, 7: 100-101; 6, 8, 10-13: 100
void SetVariableMenuSet(int set); // 1, 2: ids 141-184
void SetProgramMenuSet(int set);  // 1, 2: ids 213-226; 3: 213-215
void SetShiftMenuSet(int set);    // 1-21: BuildMenuTable's pages from id 192
void SetAlphaMenuSet(int set);    // any number but 0: id 237
void SetClipMenuSet(int set);     // 1, 2: id 234; others keep the clip record as it is

// Fills out (kMaxShiftPages records) with the shift pages of set 1..21 and
// returns their number; 0 and nothing filled for other numbers.
int BuildMenuTable(int set, MenuRecord* out);
