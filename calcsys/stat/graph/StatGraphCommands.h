// The stat-graph screen's redraw and its zoom and sketch commands, also used
// by the graph statements of programs.
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/stat/StatGraphSettings.h"

// The view window loaded, the planes prepared and shown, the graphs drawn
// and, with the overlay flag of record 4, the selected graph functions over
// them: 0 or the error number.
int RedrawStatGraphs(const StatGraphRecord records[kStatGraphRecords], GraphContext* ctx);
// A zoom command (ZoomCommand) in menu context 5, its result for the screen:
// a changed window redrawn gives -30 (a redraw error deleting the work lists,
// shown, gives -27); -14 -27, -11 -23, -6 -30, -2 -21, -1 -22; others as they
// are.
int StatGraphZoom(int code, const StatGraphRecord records[kStatGraphRecords], GraphContext* ctx);
// The same frame for the sketch and picture commands: 30220 only redraws,
// the others run SketchCommand first.
int StatGraphWindowCommand(int code, const StatGraphRecord records[kStatGraphRecords], GraphContext* ctx);
