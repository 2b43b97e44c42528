// The one read-only table of constants of the special functions and the
// distributions: each row a name and the number text with the digits the
// methods print, read into cells with TextToValue on first use.
#pragma once

#include "calcsys/numbers/ValueCell.h"

enum SpecialConstant : int {
    kErfA0, kErfA1, kErfA2, kErfA3, kErfA4,
    kErfB0, kErfB1, kErfB2, kErfB3,
    kErfC0, kErfC1, kErfC2, kErfC3, kErfC4, kErfC5, kErfC6, kErfC7, kErfC8,
    kErfD0, kErfD1, kErfD2, kErfD3, kErfD4, kErfD5, kErfD6, kErfD7,
    kErfP0, kErfP1, kErfP2, kErfP3, kErfP4, kErfP5,
    kErfQ0, kErfQ1, kErfQ2, kErfQ3, kErfQ4,
    kInvA0, kInvA1, kInvA2, kInvA3,
    kInvB0, kInvB1, kInvB2, kInvB3,
    kInvC0, kInvC1, kInvC2, kInvC3,
    kInvD0, kInvD1,
    kGammaC1, kGammaC2, kGammaC3, kGammaC4, kGammaC5, kGammaC6, kGammaC7, kGammaC8, kGammaC9, kGammaC10,
    kInvSqrtPi,     // 1/√π
    kTwoOverSqrtPi, // 2/√π
    kLnSqrtPi,      // ln Γ(1/2)
    kInvSqrt2Pi,    // 1/√(2π)
    kSpecialConstantCount
};

struct SpecialConstantRow {
    const char* name;
    const char* text;
};

extern const SpecialConstantRow kSpecialConstantTable[kSpecialConstantCount];

// The constant as a cell (the table is read once).
const oneside_bcd& SpecialConstantCell(SpecialConstant id);
// A number text as a cell, for the few other literals (5E-16, 9.5, 0.7).
oneside_bcd NumberCell(const char* text);
