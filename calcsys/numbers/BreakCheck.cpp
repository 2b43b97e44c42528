// The break check of long computations.
#include "calcsys/numbers/BreakCheck.h"

std::uint8_t BreakCheckState;
std::int32_t BreakRequest;

void BreakEnable()
{
    // A request already pending survives a repeated enable, and a forced state stays forced.
    if (BreakCheckState != 0)
        return;
    BreakCheckState = 1;
    BreakRequest = 0;
}

void BreakEnableForce()
{
    if (BreakCheckState == 0)
        BreakRequest = 0;
    // Being non-zero, 9 makes a later BreakEnable do nothing; BreakDisable still ends it.
    BreakCheckState = 9;
}

void BreakDisable()
{
    if (BreakCheckState == 0)
        return;
    BreakCheckState = 0;
    BreakRequest = 0;
}

int BreakPressed()
{
    PollBreakKey();
    return BreakCheckState != 0 && BreakRequest != 0 ? 1 : 0;
}
