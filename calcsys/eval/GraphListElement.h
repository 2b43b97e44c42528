// The list element that a graph application is drawing: while bit 4 of setup
// byte 74 is set, a list operand stands for its element with this 1-based
// number. The graph applications write it; the evaluator only reads it.
#pragma once

#include <cstdint>

extern std::uint16_t GraphListElementIndex;
