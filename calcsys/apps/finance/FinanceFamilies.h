// The finance families' screens built so far, and the application's entry.
#pragma once

#include <cstdint>

struct FinanceScreenState;

// Return values of a family screen: 0 back to the menu page; 40 go on with
// the amortization family, 20 with the compound-interest family.
constexpr int kFinanceGoCompound = 20;
constexpr int kFinanceGoAmortization = 40;

// The compound-interest input screen: 0, or 40 for the amortization family.
int CompoundInterestScreen();
// The result screen of the state's command (21-25): 0, or 40 (F4, AMRT).
int CompoundResultScreen(FinanceScreenState* state);
// The simple-interest, interest-conversion and cost/sell/margin input
// screens: 0.
int SimpleInterestScreen();
int ConversionScreen();
int CostSellMarginScreen();
// The cash-flow input screen: 0.
int CashFlowScreen();
// The popup choosing the cash-flow list: true when a number 1-26 was stored.
bool AskCashFlowListNumber();
// The amortization input screen: 0, or 20 for the compound-interest family.
int AmortizationScreen();
// The days-calculation input screen: 0.
int DaysCalculationScreen();
// The result screen of the DAYS command 1 (PRD), 2 (d+D) or 3 (d-D).
int DaysResultScreen(FinanceScreenState* state, int command);
// The date popups for d1 (line 2) or d2 (line 3), opened by the key in the
// state's entry mode: true when a date was stored.
bool EnterFinanceDate(const FinanceScreenState& state, int line);

// The application entry: menu pages for ever.
int FinancialMain(int first, std::uint16_t subMode);
