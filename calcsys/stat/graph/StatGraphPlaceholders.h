// Calls of the stat-graph screen into screens that are not built yet. Each
// shows System ERROR and returns what an error shown inside that screen
// returns.
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/stat/StatGraphSettings.h"

// Stands for StatGraphValueCalc: -21.
int StatGraphValueCalcPlaceholder(StatGraphRecord records[kStatGraphRecords], GraphContext* ctx);
