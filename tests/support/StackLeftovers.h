// Leftovers on the stack for tests of results that must not carry them: a
// byte pattern is left where the frames of the next calls will lie, so a local
// that a call never writes holds the pattern, and two runs with different
// patterns give different bytes wherever such a local reaches a result. (An
// optimised build leaves such a local as the stack had it; the test build's
// pattern initialisation would hide it, so these tests show their fault in the
// optimised build.)
#pragma once

#include <cstddef>
#include <cstdint>

// Fills 16 KB of stack below the caller's frame with the byte.
[[gnu::noinline]] inline void LeaveOnStack(std::uint8_t fill)
{
    volatile std::uint8_t area[16384];
    for (std::size_t i = 0; i < sizeof area; ++i) area[i] = fill;
}
