// Hooks of the calculator system code on the PC.
#include "calcsys/memory/HostHooks.h"

#include "common/KesComnStrings.h"
#include "common/Messages.h"
#include "platform/UserInterface.h"

// Empties the display, busy and capture hooks on the PC and routes the sleep and timer hooks
// through two function pointers. Both pointers start null and are changed by the setters, so a
// replacement must be installed before the system code sleeps or reads the timer.
void HostDisplayRefresh() {}
void HostDisplayCursor(int /*x*/, int /*y*/) {}
void HostDisplayUpdate() {}
void HostDisplayPutByte(int /*x*/, int /*y*/, std::uint8_t /*value*/) {}
void HostDisplayClear() {}

int HostDisplayGetByte(int /*x*/, int /*y*/)
{
    return 0;
}

namespace {
HostSleepHandler g_sleepHandler;
HostTimerSource g_timerSource;
} // namespace

void HostSleep(int milliseconds)
{
    if (g_sleepHandler != nullptr)
        g_sleepHandler(milliseconds);
}

void HostBusyIndicator() {}
void HostCaptureScreen() {}

std::uint32_t HostTimerCount()
{
    return g_timerSource != nullptr ? g_timerSource() : 0;
}

void SetHostSleepHandler(HostSleepHandler handler)
{
    g_sleepHandler = handler;
}

void SetHostTimerSource(HostTimerSource source)
{
    g_timerSource = source;
}

HostSleepHandler GetHostSleepHandler()
{
    return g_sleepHandler;
}

HostTimerSource GetHostTimerSource()
{
    return g_timerSource;
}

int EngineConfirmOverwrite(const char* name)
{
    // An answer besides the three named falls to the default and stops the import, so nothing is
    // overwritten without a clear yes.
    switch (DispOverWrite(IDS_OVERWRITE, name, 1)) {
    case OverwriteYes: return ENGINE_OVERWRITE;
    case OverwriteNo: return ENGINE_SKIP;
    case OverwriteYesToAll: return ENGINE_OVERWRITE_ALL;
    default: return ENGINE_STOP;
    }
}
