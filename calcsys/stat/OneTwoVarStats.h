// The one-variable (kind 20) and two-variable (kind 21) calculations of the
// statistics application, on lists of the current list file or on the
// spreadsheet's cell ranges, and the modes of the one-variable data.
//
// One-variable results, elements 1-12 of the result store: n, x̄, Σx, Σx²,
// xσn, xσn-1, minX, maxX, Q1, Med, Q3 and the frequency of the modes; the
// modes themselves are the list result (kind 19), ascending. Two-variable
// results, elements 1-16: n, x̄, Σx, Σx², xσn, xσn-1, minX, maxX, Σxy, ȳ, Σy,
// Σy², yσn, yσn-1, minY, maxY. A result that cannot be computed is stored as
// its error value; only Break and Memory ERROR end a calculation.
//
// Results are 0 or a calculator error number.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/stat/StatCalcSettings.h"

// "C_CND" (missing: 4); on any error the store and the list result are cleared.
int OneVarFromSettings();
// "@SC_CND" (missing: 4), its ranges copied into lists 27 and 28.
int OneVarFromSheet();
int OneVarCompute(const StatCalcSettings* settings, int sheet);
// "C_CND" (missing: 4); the store is left for the caller to clear.
int TwoVarFromSettings();
// "@SC_CND" (missing: 4), its ranges copied into lists 29-31; on any error the
// store and the list result are cleared.
int TwoVarFromSheet();
int TwoVarCompute(const StatCalcSettings* settings, int sheet);

// The modes of list x (frequencies f, 0 none) into the answer list (list 0
// of the current list file), replacing it; out = their frequency. Equal values
// are compared as decimals, so 1/2 and 0.5 count once. An error is also put
// into out.
int ComputeModes(int x, int f, complex_bcd* out);
// ComputeModes on the one-variable lists of the settings (sheet: lists 27 and
// 28), then the answer list copied into the list result.
int StoreModeList(complex_bcd* out, int sheet);
