// What the equation application's screens share besides the grid: the guard
// that gives a screen its menus and key-menu mask for as long as it runs,
// and the set-up screen of "@EQUA".
#pragma once

#include "calcsys/shell/FunctionKeyMenus.h"

#include <cstdint>

// Saves the key-menu mask, the menu modes and screen menu slots 0-1, sets
// the mask, registers the records as ids 0 (and 1) and opens a menu context
// on id 0; all of it is put back when the guard is left, also when a task
// switch unwinds the screen.
class EquationMenuScope {
public:
    EquationMenuScope(std::uint16_t mask, const MenuRecord* first, const MenuRecord* second = nullptr);
    ~EquationMenuScope();
    EquationMenuScope(const EquationMenuScope&) = delete;
    EquationMenuScope& operator=(const EquationMenuScope&) = delete;

private:
    std::uint16_t m_mask;
    std::int16_t m_modes[6] = {};
    const MenuRecord* m_slots[2] = {};
};

// The set-up screen of "@EQUA" in its popup; 1 when a setting changed.
int EquationSetup();
