// The menus of a table screen (function table, recursion table) under their
// own menu context: the caller's menu state comes back however the screen is
// left, also when the session unwinds it.
#pragma once

#include "calcsys/shell/FunctionKeyMenus.h"

#include <cstdint>

class TableScreenMenus {
public:
    // Sets the key-menu mask, option set optionSet, variable set 1 and shift
    // set shiftSet, registers records 0..count-1 under ids 0..count-1 and
    // pushes the menu context of id 0. The records stay the caller's.
    TableScreenMenus(std::uint16_t mask, int optionSet, int shiftSet, const MenuRecord* records, int count);
    TableScreenMenus(std::uint16_t mask, int optionSet, int shiftSet, const MenuRecord* const* records, int count);
    ~TableScreenMenus();
    TableScreenMenus(const TableScreenMenus&) = delete;
    TableScreenMenus& operator=(const TableScreenMenus&) = delete;

private:
    // The sets of the constructors; the records are registered after it.
    void Enter(std::uint16_t mask, int optionSet, int shiftSet);

    SavedMenuState m_saved;
};
