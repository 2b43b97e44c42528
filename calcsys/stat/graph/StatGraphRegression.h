// The regression curves of the statistics graph screen as the value
// calculation and the trace need them: which graphs are drawn regressions,
// the walk over them, the x input and y of a curve at x.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/stat/StatGraphSettings.h"

// The walk's answer for the graph functions drawn over the statistics graphs.
constexpr int kRegressionWalkFunctions = 4;

// 1 when the record is on and its type is a regression (9-18), else 0.
int IsRegressionGraphOn(const StatGraphRecord* record);
// From current, the next (direction >= 1) or previous record of 0-3 whose
// graph is a regression that is on, wrapping round; with record 4's draw flag
// 1, the graph functions (4) take part after record 3 and before record 0.
// A current of -1 starts before record 0, 4 at the functions. -1 when no
// regression graph is on.
int NextRegressionGraph(int current, const StatGraphRecord records[kStatGraphRecords], int direction);
// The "   X:" line of a popup on the given line, opened by key (a typed
// character, cursor right for the text of *value, or 0 for an empty line). A value that is not strictly between
// -1E98 and 1E98 shows Argument ERROR and the line opens again with its text.
// 0 with *value, -1 QUIT, -2 EXIT.
int InputGraphX(int key, int line, oneside_bcd* value);
// y of graph k's regression at x from its coefficients in the graph's work
// list, noise-cleaned. 0 or y's error number.
int GraphRegressionValue(int k, const StatGraphRecord* record, const oneside_bcd* x, oneside_bcd* y);
