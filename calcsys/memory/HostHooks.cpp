// Hooks of the calculator system code on the PC.
#include "calcsys/memory/HostHooks.h"

#include "common/KesComnStrings.h"
#include "common/Messages.h"
#include "platform/UserInterface.h"

void HostDisplayRefresh() {}
void HostDisplayCursor(int /*x*/, int /*y*/) {}
void HostDisplayUpdate() {}
void HostDisplayPutByte(int /*x*/, int /*y*/, std::uint8_t /*value*/) {}
void HostDisplayClear() {}

int HostDisplayGetByte(int /*x*/, int /*y*/)
{
    return 0;
}

void HostSleep(int /*milliseconds*/) {}
void HostBusyIndicator() {}

std::uint32_t HostTimerCount()
{
    return 0;
}

int EngineConfirmOverwrite(const char* name)
{
    switch (DispOverWrite(IDS_OVERWRITE, name, 1)) {
    case OverwriteYes: return ENGINE_OVERWRITE;
    case OverwriteNo: return ENGINE_SKIP;
    case OverwriteYesToAll: return ENGINE_OVERWRITE_ALL;
    default: return ENGINE_STOP;
    }
}
