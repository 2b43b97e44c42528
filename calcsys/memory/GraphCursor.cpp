// The graph pointer's state.
#include "calcsys/memory/GraphCursor.h"

// Static storage starts it zeroed: position 0, 0 and not shown.
GraphCursorState GraphCursor;

void GraphCursorSet(std::uint32_t x, std::uint32_t y)
{
    GraphCursor.x = x;
    GraphCursor.y = y;
    GraphCursor.shown = 1;
}

int GraphCursorShown() { return GraphCursor.shown; }

void GraphCursorSave(GraphCursorState* state) { *state = GraphCursor; }

// The shown flag comes back too, so a state saved while the pointer was hidden hides it again.
void GraphCursorRestore(const GraphCursorState* state) { GraphCursor = *state; }
