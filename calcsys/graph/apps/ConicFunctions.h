// The conic graph's function table: one or two callback entries per conic
// type that evaluate the conic from the coefficients kept in the letter
// variables, and the check that refuses coefficients that cannot be drawn.
#pragma once

#include "calcsys/graph/GraphContext.h"

// True when the coefficients of the type cannot be drawn: types 1-4 with A
// zero, type 5 with R <= 0, type 6 with A <= 0 or B^2 + C^2 <= 4AD, types 7-9
// with A <= 0 or B <= 0; a comparison with an error value counts as invalid,
// and so does a type outside 1..9.
bool ConicCoefficientsInvalid(int type);
// Fills the table for the type (1-9) and ends it with a style-0 entry:
// returns the entry count (1 or 2), 0 for a type outside 1..9. The
// parametric entries (types 5-7) work in the given angle unit, that of the
// context they are drawn in (GraphAngleUnit).
int ConicBuildFunctionTable(int type, GraphFunctionEntry* table, int angleUnit);
