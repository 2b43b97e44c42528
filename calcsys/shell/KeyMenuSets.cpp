// Key menu sets.
#include "calcsys/shell/KeyMenuSets.h"

std::int16_t KeyMenuSets[6];

void SetShiftMenuSet(int set)
{
    KeyMenuSets[KEY_MENU_SHIFT] = static_cast<std::int16_t>(set);
}
