// Stand-ins for the applications that the application manager starts
// before they are built. Each counts its calls
// so that tests can tell that a path reached it.
#pragma once

#include "calcsys/shell/AppTables.h"

#include <cstdint>

// The entry of every table row and strip kind whose application is not
// built. It behaves like an application that never returns: it clears the
// screen, prints the current folder name on line 1, the last key code it
// read on line 2 and how many keys it read on line 3, draws an empty bar
// and reads keys for ever.
int ApplicationPlaceholderMain(int first, std::uint16_t subMode);

struct ApplicationPlaceholderCalls {
    int starts;  // entries
    int unwinds; // entries whose frames were given up (a restart or an end)
};
ApplicationPlaceholderCalls GetApplicationPlaceholderCalls();
