// Calls into statistics screens that are not built yet.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// Stands for the result screen of the program command (CalcCommandResultScreen):
// shows System ERROR and returns -2 (EXIT).
int CalcCommandResultScreenPlaceholder(int kind, int* error);
// Stands for the graph and calculation menu actions of the list editor
// (StatGraphCalcMenu): shows System ERROR and returns -21, as a flow whose
// settings cannot be read does.
int StatGraphCalcMenuPlaceholder(int command, int direct);
