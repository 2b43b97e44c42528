// Preparing the statistical graphs for a drawing: the work lists of every
// StatGraph that is on, the common histogram range and, with Stat Wind Auto,
// a view window that shows all the data.
#pragma once

#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/stat/StatGraphSettings.h"

// interactive 0 shows the "Histogram Setting" popup and, on failure, deletes
// the work lists and shows the error box before returning the code; non-zero
// shows neither. cancelled is 0, or -2 when the popup was left with EXIT or
// QUIT (the result is then 0 and nothing is to be drawn). window is the
// current view window on entry and the stored one afterwards. Sets the angle
// to radians, and leaves it so.
int StatGraphAutoWindow(int interactive, const StatGraphRecord records[kStatGraphRecords], ViewWindow* window,
                        int* cancelled);
// start = Intg(minX), width = (maxX - start) / 9 rounded up at the fourth
// digit to three (0 becomes 1).
int DefaultHistogramRange(const StatGraphRecord* record, oneside_bcd* start, oneside_bcd* width);
