// Keyboard state.
#include "calcsys/shell/GetKey.h"

std::uint16_t KeyMenuMask;
