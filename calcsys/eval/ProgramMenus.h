// The menu state that the pause, the '?' input and the capture screen change
// while they wait for keys, saved on entry and put back on every way out.
#pragma once

#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"

#include <cstdint>

// Saves the key-menu mask, the menu modes and screen menus 0..lastSlot
// (at most 19); the owner opens its menu context after it, and the
// destructor closes that context and restores the rest.
class SavedProgramMenus {
public:
    static constexpr int kMaxSlots = 20;

    explicit SavedProgramMenus(int lastSlot) : m_last(lastSlot < kMaxSlots ? lastSlot : kMaxSlots - 1)
    {
        m_mask = GetKeyMenuMask();
        SaveMenuModes(m_modes);
        SaveMenuSlots(0, m_last, m_slots);
    }
    ~SavedProgramMenus()
    {
        PopMenuContext();
        RestoreMenuModes(m_modes);
        RestoreMenuSlots(0, m_last, m_slots);
        ClearKeyMenuMask();
        SetKeyMenuMask(m_mask);
    }
    SavedProgramMenus(const SavedProgramMenus&) = delete;
    SavedProgramMenus& operator=(const SavedProgramMenus&) = delete;

private:
    int m_last;
    std::uint16_t m_mask = 0;
    std::int16_t m_modes[6] = {};
    const MenuRecord* m_slots[kMaxSlots] = {};
};
