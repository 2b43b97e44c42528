// The share of the graph screen that lets the pipeline run end to end: the
// context's mode bytes from SET UP, the function table from the graph
// function items and drawn graph commands, the planes put on the screen,
// and the picture memory popup.
#pragma once

#include "calcsys/graph/GraphContext.h"

// Table purposes of LoadGraphFunctionTable.
enum : int {
    kPurposeTableY = 1,      // table-drawn entries, connected
    kPurposeTablePlot = 2,   // table-drawn entries, marks only
    kPurposeTable = 32,
    kPurposeRightGraph = 64,
    kPurposeGraph = 128,
    kPurposeDynamic = 16,
    kPurposeStatistics = 8,
};

void LoadGraphSettings(GraphContext* ctx);
// Fills the context's table (kGraphTableBuffer entries) and returns the count.
int LoadGraphFunctionTable(GraphContext* ctx, int purpose);
// Puts the OR of the two planes on the screen: the whole screen, or with
// mode bit 7 one half (bytes 8-15 of each row with bit 6).
void ShowGraphPlanes(const GraphContext* ctx, int mode);
void ShowGraphPlanesUpdate(const GraphContext* ctx, int mode);
// Picture memory: stores the planes as picture n, or ORs picture n into
// them. 0, or -6 when refused on a half screen or after a store failure.
int PictStoreRecall(int command, GraphContext* ctx);
