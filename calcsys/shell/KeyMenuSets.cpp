// Key menu sets.
#include "calcsys/shell/KeyMenuSets.h"

#include <cstring>

std::int16_t KeyMenuSets[6];

void KeyMenuSetsReset()
{
    std::memset(KeyMenuSets, 0, sizeof KeyMenuSets);
}

void SetShiftMenuSet(int set)
{
    KeyMenuSets[KEY_MENU_SHIFT] = static_cast<std::int16_t>(set);
}
