// The "Histogram Setting" popup: the common start and width of the histogram
// and broken-line graphs, each accepted value written to "G_CND" at once.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// 0 (EXE: draw) with the edited values in start and width, -2 EXIT, -1 QUIT.
// The values shown first are read from "G_CND".
int HistogramSettingPopup(oneside_bcd* start, oneside_bcd* width);
