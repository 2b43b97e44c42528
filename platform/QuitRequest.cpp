#include "platform/QuitRequest.h"

#include <atomic>

namespace {
// Set on the window thread; atomic so that a wait on another thread may read it too.
std::atomic<bool> quitRequested{false};
} // namespace

void RequestQuit()
{
    quitRequested = true;
}

bool QuitRequested()
{
    return quitRequested;
}

void ClearQuitRequest()
{
    quitRequested = false;
}
