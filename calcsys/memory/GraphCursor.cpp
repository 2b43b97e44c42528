// The graph pointer's state.
#include "calcsys/memory/GraphCursor.h"

GraphCursorState GraphCursor;
