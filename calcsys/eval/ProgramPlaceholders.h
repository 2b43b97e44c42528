// Stand-ins for the screens and statements the interpreter calls before they
// exist. The screens answer System ERROR (23) as their error number; the
// statements put System ERROR into the value cell and return 0.
#pragma once

#include "calcsys/eval/ProgramRunState.h"

#include <cstdint>

// The statistics calculation screen shown from a program: System ERROR (23).
int ProgramTableScreenPlaceholder(int* key);
// The statistics calculation of a program (mode, calculation kind, the x and
// y lists, the frequency list, 0 for absent lists; the key out): System
// ERROR (23).
int ProgramTableScreenPlaceholder(int mode, int kind, int list1, int list2, int frequency, int* key);

