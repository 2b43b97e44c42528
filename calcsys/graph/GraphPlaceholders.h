// Stand-ins for the graph-screen commands that are not built yet. The graph
// screen reaches each through its struct; a stand-in for a screen or a
// command shows System ERROR in the error box and answers -11 (leave the
// screen), one for a read-out draws nothing.
#pragma once

#include "calcsys/graph/GraphContext.h"

#include <cstdint>

// The statistics graph screen of a kept statistics graph: 0 with System
// ERROR in the result value.
struct StatGraphCommandPlaceholder {
    static int StatGraphCommand(int* key, oneside_bcd* result);
};
