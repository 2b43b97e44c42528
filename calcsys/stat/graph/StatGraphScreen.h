// The statistical graph screen: the graphs that are on drawn, then a key loop
// with the calculations from a graph, the graph-function overlay, zoom,
// trace, sketch, view-window and picture commands and the value calculation.
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/stat/StatGraphSettings.h"

// Mode 0 resumes from the kept graph picture; any other mode draws anew.
// -21 EXIT, AC or the Histogram Setting popup cancelled; -22 QUIT; -27 set-up
// or view window changed; -23 left keeping the graph; 0 an error was shown or
// a calculation screen ended with 0. *error gets the last error code.
int StatGraphScreen(int* error, StatGraphRecord records[kStatGraphRecords], int mode);
// The graph functions selected for statistics: 0 drawn, -11 redraw needed
// (or an error was shown), -2 EXIT, -1 QUIT.
int StatGraphOverlayScreen(GraphContext* ctx);
// The line edit of the overlay list on function *function started by key: -6
// for a function that is not a Y= function, else RunFunctionList's result.
int EditOverlayFunction(int key, bool isCharacter, const char* title, std::int32_t* top, std::int32_t* topSub,
                        std::int32_t* function, std::int32_t* sub);
