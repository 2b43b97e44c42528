// Stand-in for the finance graphs, which are not built yet.
#pragma once

struct FinanceScreenState;

// The compound-interest, cash-flow, amortization and simple-interest graphs:
// System ERROR's code (23), which the screen that opened the graph shows.
int FinanceGraphPlaceholder(FinanceScreenState* state);
