// Keyboard state that outlives a key read: the key-menu mask. Reading keys
// comes with the rest of the shell.
#pragma once

#include <cstdint>

// Which key-driven menus may open; overlays set it to 231 while they run.
extern std::uint16_t KeyMenuMask;
