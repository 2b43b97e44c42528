// The interactive graph screen: the key loop that runs while a graph is
// shown, the function-key menu contexts it runs under, the redraw and the
// dual-screen commands of Graph+Graph.
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/shell/ScreenResults.h"

// The key loop; a non-zero first key is handled before any key is read.
int GraphKeyLoop(GraphContext* ctx, int firstKey);

// The loop under the menus of a screen kind: option and shift sets chosen,
// the key-menu mask 198, the shift set's pages as menus 0 on; everything
// put back afterwards.
int GraphKeysSingle(GraphContext* ctx, int firstKey);
int GraphKeysGraphGraph(GraphContext* ctx, int firstKey);
int GraphKeysGraphToTable(GraphContext* ctx, int firstKey);
int GraphKeysTableGraph(GraphContext* ctx, int firstKey);
int GraphKeysTablePlot(GraphContext* ctx, int firstKey);
int GraphKeysFromLastGraph(GraphContext* ctx, int firstKey);
// The same for an application that chooses its own option and shift sets
// (the conics graph).
int GraphKeysWithSets(GraphContext* ctx, int firstKey, int optionSet, int shiftSet);

// Redraws graphs: which 0 both graphs of Graph+Graph, 1 the main graph, 2
// the right graph. 0, or -11 after the error box (the kept graph dropped).
int RedrawGraphs(GraphContext* ctx, int which);
// Graph+Graph "swap": the halves, the windows and the one-sided selections
// change sides.
void SwapDualGraphs(GraphContext* ctx);
// Every function of the left graph is selected for the right graph too.
void CopyLeftGraphSelection();
// The right graph takes exactly the left graph's functions.
void ResetRightGraphSelection();
