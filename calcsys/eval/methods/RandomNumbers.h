// Ran#: pseudo-random reals in [0, 1) with ten significant digits from the
// minimal standard generator (multiplier 16807, modulus 2^31 - 1) computed in
// decimal steps with Schrage's decomposition.
//
// State in the setup area: bytes 50-58 hold bytes 0-8 of the last value's
// cell (a seeded call writes bytes 0-7 only and reads byte 8 back as 0; byte
// 51 = 0 means no state), byte 60 the seed digit character of the last call
// ('0' after Ran# 0 and after every call without a digit).
#pragma once

#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

constexpr int kSetupRandomState = 50;  // 50-58
constexpr int kSetupRandomSeed = 60;

// One generator step from the state (a real in (0, 1), -1 to start from the
// seed number, or a whole number). Seed number 0 gives 0 in both the result
// and the state. 1, or 0 with Argument ERROR (a negative intermediate) or
// Ma ERROR (a failed comparison) in the result.
int RandomGenerate(const int* seedNumber, complex_bcd* state, complex_bcd* result);

// The token handler of Ran#: the cell holds Ran#, the position stands behind
// it. A seed digit behind it is consumed; the cell is left on the token after
// the operand. Always 1; the result carries any error value.
int RandomCommand(complex_bcd* result, const TokByte** readPos, TokenCell* cell);
