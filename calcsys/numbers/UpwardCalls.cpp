// The stop of an upward call that a test left without a function.
#include "calcsys/numbers/UpwardCalls.h"

#include <cstdio>
#include <cstdlib>

void StopWithoutInstalled(const char* what)
{
    std::fprintf(stderr, "no %s installed\n", what);
    std::abort();
}
