// What a screen takes over for as long as it runs, put back when it is left
// by any way: also when a shell session ends for want of keys and unwinds
// the screens that wait (their destructors run then).
#pragma once

#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"

#include <cstdint>
#include <utility>

// Runs the function when the scope is left.
template <typename Leave>
class OnScopeExit {
public:
    explicit OnScopeExit(Leave leave) : m_leave(std::move(leave)) {}
    ~OnScopeExit() { m_leave(); }
    OnScopeExit(const OnScopeExit&) = delete;
    OnScopeExit& operator=(const OnScopeExit&) = delete;

private:
    Leave m_leave;
};

// Whether a menu is open above the base menu of the current menu context
// (a sub-menu of the screen's bar, or a key menu such as the option menu).
// EXIT closes one in GetKey; AC in the answer viewers closes them all.
inline bool SubMenuOpen()
{
    const int top = TopMenu();
    return top >= 0 && top != GetBaseMenu();
}

// The key-menu mask and the six set selectors of the caller, a new mask and
// a menu context on the screen's base menu.
class ScreenMenuScope {
public:
    ScreenMenuScope(int baseMenu, std::uint16_t mask) : m_mask(GetKeyMenuMask())
    {
        SaveMenuModes(m_modes);
        SetKeyMenuMask(mask);
        PushMenuContext(baseMenu);
    }
    ~ScreenMenuScope()
    {
        PopMenuContext();
        SetKeyMenuMask(m_mask);
        RestoreMenuModes(m_modes);
    }
    ScreenMenuScope(const ScreenMenuScope&) = delete;
    ScreenMenuScope& operator=(const ScreenMenuScope&) = delete;

private:
    std::uint16_t m_mask;
    std::int16_t m_modes[6] = {};
};
