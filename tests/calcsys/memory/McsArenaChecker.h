// Consistency check of the main-memory arena for the tests: the library's
// image check (McsValidateImage) run on the arena the operations work on.
#pragma once

#include "calcsys/memory/McsImageCheck.h"

#include <string>

// Empty when the arena is consistent, else the name of the first fault.
std::string McsArenaCheck();
// The name of a fault ("sound" for 0).
std::string McsImageFaultName(int fault);
