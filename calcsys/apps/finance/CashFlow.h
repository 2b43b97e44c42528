// The cash-flow computations: net present value, internal rate of return,
// payback period and net future value of the flows of one list. No screen
// code.
#pragma once

#include <cstdint>

#include "calcsys/apps/finance/TvmSolve.h"
#include "calcsys/numbers/ValueCell.h"

// Byte offset of the cash-flow list number (a little-endian word) in "fina_mem".
constexpr int kFinanceCashFlowList = 240;

// The list of the current list file whose number is the image's list word:
// element 1 the flow at time 0, element k the flow at the end of period k-1,
// at I% per period. work->command: 31 NPV, 32 IRR (percent per period), 33
// PBP (periods), 34 NFV.
//
// Returns 0 with the result, or an error code also left as an error value in
// the result: Dimension ERROR for an empty or missing list or a list number
// outside 1-26, Memory ERROR for an element that cannot be read, error 25 for
// a complex element, Ma ERROR for a rate refused or failing, a payback never
// reached or IRR without a change of sign or without convergence, Break ERROR
// when AC is pressed. work->iterations tells IRR's Newton steps.
int CashFlowCalc(const std::uint8_t* image, oneside_bcd* result, TvmWork* work);
