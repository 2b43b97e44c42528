// Break polling: long computations switch it on and poll for the AC/break key.
// The key event queue itself comes with the rest of the shell.
#pragma once

#include <cstdint>

// Break-check state: 0 off, 1 on, 9 on by force.
extern std::uint8_t BreakCheckState;
// Set when the AC/break key arrived while the check was on.
extern std::int32_t BreakRequest;

// Switches the check on and clears a pending request, unless the check is on
// already (then nothing changes).
void BreakEnable();
