#include "calcsys/LibraryStartup.h"

#include <cstring>

#include "calcsys/memory/McsAccHw517.h"
#include "common/KesComnStrings.h"
#include "common/Messages.h"

void KesComnStartup()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    RegisterKesComnStrings();
    // Clear the main-memory image, then let its owner build the calculator's
    // empty main memory (letter variables cleared, setup defaults).
    std::memset(CMcsAccHw517::ImageBuffer(), 0, kMcsImageSize);
    CMcsAccHw517::McsInit();
    ResetPcLinkError();
}

namespace library_startup {
namespace {
struct KesComnLoader {
    KesComnLoader() { KesComnStartup(); }
} kesComnLoader;
} // namespace
} // namespace library_startup
