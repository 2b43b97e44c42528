// The regression calculations of the statistics application (kinds 9-18):
// the model chosen by kind, its coefficients, r² and MSe in the result store
// or a graph's work list, the residual list of set-up item 45 "Resid List",
// and the entry by which the program command runs any calculation kind.
//
// Results are 0 or a calculator error number unless said otherwise.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatGraphSettings.h"

// Slots 0-7 of a model's coefficients; only the real parts are written.
struct RegressionCoefficients {
    complex_bcd slot[8];
};

constexpr int kResidListSetup = 45;

// Kinds outside 9-18 give 0 and write nothing.
int ComputeRegression(int kind, int x, int y, int f, RegressionCoefficients* out);
// Copies the model's result list into out (a complex element becomes the
// error value 17) and frees its block; an error value in cell copies nothing.
// Returns the element count copied.
int CopyRegressionList(const complex_bcd* cell, complex_bcd* out, int capacity);
// MSe and r² from the coefficients in the result store; 9 for an empty y list.
int RegressionFitStats(int kind, int x, int y, int f, oneside_bcd* mse, oneside_bcd* r2);
// The residual list y - fit(x) into the Resid List setting's list (f the frequency list, 0 for none):
// those of the exact fit for the polynomial kinds.
int StoreResidualList(int x, int y, int f, int kind, const RegressionCoefficients* coefficients);
// mode 0: the result store, 1: graph k's coefficient list, 3: both.
int RunRegression(int mode, int k, int kind, int x, int y, int f);
int RegressionFromSettings();
int RegressionFromSheet();
int RegressionCompute(const StatCalcSettings* settings, int sheet);
int RegressionToGraphList(int k, const StatGraphRecord* record);
int RegressionForDraw(const StatCalcSettings* settings);
// mode 0 computes (0, or -2 with the error in *error), mode 1 opens the
// kind's result screen and returns its result; other kinds give -2.
int StatCalcForKind(const StatCalcSettings* settings, int* error, int mode);
// The coefficient count of a regression kind (0 for other kinds).
int RegressionCoefficientCount(int kind);
