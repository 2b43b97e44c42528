// The graph pointer's state: its position as last set and whether it is
// shown. The operations on it come with the settings items.
#pragma once

#include <cstdint>

struct GraphCursorState {
    std::uint32_t x;
    std::uint32_t y;
    std::uint8_t shown;
};

// The live state (process-wide).
extern GraphCursorState GraphCursor;

// Stores the position and marks the pointer shown.
void GraphCursorSet(std::uint32_t x, std::uint32_t y);
// The shown flag.
int GraphCursorShown();
// Copies the live state out or in.
void GraphCursorSave(GraphCursorState* state);
void GraphCursorRestore(const GraphCursorState* state);
