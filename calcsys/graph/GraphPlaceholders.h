// Stand-ins for the graph-screen commands that are not built yet. The graph
// screen reaches each through its struct; a stand-in for a screen or a
// command shows System ERROR in the error box and answers -11 (leave the
// screen), one for a read-out draws nothing.
#pragma once

#include "calcsys/graph/GraphContext.h"

#include <cstdint>

// Trace (commands 303 and 30210) and the tangent read-out of a kept graph.
struct TracePlaceholder {
    static int TraceByType(int code, GraphContext* ctx);
    static void ShowTangentReadout(const std::uint8_t* tangent, const GraphWindow* window);
};

// G-Solve (30240-30247) and the integral read-out of a kept graph.
struct GSolvePlaceholder {
    static int GSolveMain(int code, GraphContext* ctx);
    static void GSolveShowIntegral(const oneside_bcd* lower, const oneside_bcd* upper, const oneside_bcd* value);
};

// Sketch commands (362, 30220-30234) and the graph pointer loop that the box,
// zoom-in, zoom-out and integer zooms choose their points with.
struct SketchPlaceholder {
    static int SketchCommand(int code, GraphContext* ctx);
    static int GraphPointerLoop(int code, GraphContext* ctx);
};

// The function-table screens (codes 31-34 and 36), the table trace (31064)
// and the table beside a half-screen graph.
struct FunctionTablePlaceholder {
    static int TableScreen(int code, GraphContext* ctx, int firstKey);
    static int TableTraceLoop(GraphContext* ctx);
    static void RedrawTable(GraphContext* ctx);
};

// Conic-section analysis (30248-30258).
struct ConicAnalysisPlaceholder {
    static int ConicAnalysisMain(int code, GraphContext* ctx);
};

// The recursion web walk (30211) and the loader of the recursion table graphs
// (answers System ERROR).
struct RecursionGraphPlaceholder {
    static int RecurWebWalk(GraphContext* ctx);
    static int RecurBuildGraphTable(GraphContext* ctx, int kind);
};

// The statistics graph screen of a kept statistics graph: 0 with System
// ERROR in the result value.
struct StatGraphCommandPlaceholder {
    static int StatGraphCommand(int* key, oneside_bcd* result);
};
