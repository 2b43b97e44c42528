// The codes that input in base-n Mode refuses or types differently, shared by
// the run-matrix screen, the program editor and its search field.
#pragma once

#include <cstdint>

// The code a key types in base-n Mode: 0 when it is refused there (decimal
// point, exponent, brackets, fractions, Ans, i, List, Mat, ...); the sin, cos,
// tan, ln and log keys type the hexadecimal digits D, E, F, C and B; every
// other code is typed as it is.
std::uint16_t BaseNInputCode(std::uint16_t code);
