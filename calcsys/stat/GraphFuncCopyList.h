// The "Graph Func" list that a regression's formula is copied into, shared by
// the calculation result screens and the regression t test's result screen.
#pragma once

#include <functional>

// Sets Func Type to Y=, shows the graph functions with the cursor moved by
// up and down; EXE stores the formula through `store` (given the chosen
// function's number; a non-zero answer is shown in the error box) and gives
// -2, EXIT -2, QUIT -1. The key-menu mask and menu slot 0 come back as they were.
int CopyFormulaToGraphFunction(const std::function<int(int function)>& store);
