// The run-matrix application.
#pragma once

#include <cstdint>

// The application's entry (sub-mode 1 opens the matrix editor first): never
// returns (the application manager unwinds it).
int RunMatrixMain(int first, std::uint16_t subMode);
