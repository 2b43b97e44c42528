// The kinds of statistics calculation, as the results store records them.
#pragma once

// Calculation kinds the estimates and t( look at.
enum StatCalcKind : int {
    kStatLinear = 9,
    kStatMedMed = 10,
    kStatQuadratic = 11,
    kStatCubic = 12,
    kStatQuartic = 13,
    kStatLogarithmic = 14,
    kStatExponential = 15,
    kStatPower = 16,
    kStatSinusoidal = 17,
    kStatLogistic = 18,
    kStatOneVariable = 20,
    kStatTwoVariable = 21,
};
