/*
 * Puts a table screen's menus in place for as long as an object lives. Each constructor saves the
 * caller's menu state before Enter changes the sets, then registers the records and pushes the
 * context.
 */
#include "calcsys/graph/TableScreenMenus.h"

#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"

TableScreenMenus::TableScreenMenus(std::uint16_t mask, int optionSet, int shiftSet, const MenuRecord* records,
                                   int count)
    : m_saved(SaveMenuState())
{
    Enter(mask, optionSet, shiftSet);
    for (int i = 0; i < count; ++i)
        RegisterMenu(i, &records[i]);
    PushMenuContext(0);
}

TableScreenMenus::TableScreenMenus(std::uint16_t mask, int optionSet, int shiftSet,
                                   const MenuRecord* const* records, int count)
    : m_saved(SaveMenuState())
{
    Enter(mask, optionSet, shiftSet);
    for (int i = 0; i < count; ++i)
        RegisterMenu(i, records[i]);
    PushMenuContext(0);
}

TableScreenMenus::~TableScreenMenus()
{
    // Undoes the constructor in reverse: the pushed context must go before the saved state
    // returns.
    PopMenuContext();
    RestoreMenuState(m_saved);
}

void TableScreenMenus::Enter(std::uint16_t mask, int optionSet, int shiftSet)
{
    SetKeyMenuMask(mask);
    SetOptionMenuSet(optionSet);
    SetVariableMenuSet(1);
    SetShiftMenuSet(shiftSet);
}
