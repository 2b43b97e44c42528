// Stand-ins for the graph-screen commands that are not built yet. The graph
// screen reaches each through its struct; a stand-in for a screen or a
// command shows System ERROR in the error box and answers -11 (leave the
// screen), one for a read-out draws nothing.
#pragma once

#include "calcsys/graph/GraphContext.h"

#include <cstdint>

// The recursion web walk (30211) and the loader of the recursion table graphs
// (answers System ERROR).
struct RecursionGraphPlaceholder {
    static int RecurWebWalk(GraphContext* ctx);
    static int RecurBuildGraphTable(GraphContext* ctx, int kind);
    // The web entries of a formula (0x7FA1, 0x7FA8, 0xF913) and the web
    // walked for n steps.
    static int RecurBuildWebTable(GraphContext* ctx, unsigned formula);
    static int RecurWebSteps(GraphContext* ctx, int steps);
};

// The statistics graph screen of a kept statistics graph: 0 with System
// ERROR in the result value.
struct StatGraphCommandPlaceholder {
    static int StatGraphCommand(int* key, oneside_bcd* result);
};
