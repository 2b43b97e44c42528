// Memory for a second stack of execution: whole pages, with one page below them that no access may
// touch, so that a stack run past its low end faults at once instead of writing over other data.
#pragma once
#include <cstddef>
#include <cstdint>

struct GuardedStack {
    std::uint8_t* mapping = nullptr; // the guard page, then the stack; null when none was had
    std::size_t mappingBytes = 0;
    std::size_t guardBytes = 0;
    std::uint8_t* low = nullptr; // the stack's lowest byte, just above the guard page
    std::size_t bytes = 0;       // the stack's size: `bytes` asked for, rounded up to whole pages
};

// A stack of at least `bytes` bytes, readable and writable, above its guard page. Throws
// std::bad_alloc when the system gives none.
GuardedStack MapGuardedStack(std::size_t bytes);
// Gives the stack and its guard page back; a stack with no mapping is left alone.
void UnmapGuardedStack(const GuardedStack& stack);
