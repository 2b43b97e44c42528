// Stand-ins for the finance families and the graph that are not built yet.
#pragma once

struct FinanceScreenState;

// The simple-interest, cash-flow, amortization, conversion and cost/sell/
// margin screens: System ERROR, then back to the menu page as a family
// screen returns (0).
int FinanceFamilyPlaceholder(int family);
// The compound-interest cash-flow diagram: System ERROR's code (23), which
// the result screen shows.
int FinanceGraphPlaceholder(FinanceScreenState* state);
