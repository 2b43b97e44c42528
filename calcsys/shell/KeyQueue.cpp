// Break polling.
#include "calcsys/shell/KeyQueue.h"

std::uint8_t BreakCheckState;
std::int32_t BreakRequest;

void BreakEnable()
{
    if (BreakCheckState != 0)
        return;
    BreakCheckState = 1;
    BreakRequest = 0;
}
