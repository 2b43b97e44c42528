#include "common/LibraryStartup.h"

#include "common/KesComnStrings.h"
#include "common/MainMemoryStartupPlaceholder.h"
#include "common/Messages.h"

void KesComnStartup()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    RegisterKesComnStrings();
    // Clear the main-memory image and build the calculator's empty main memory.
    MainMemoryStartupPlaceholder();
    ResetPcLinkError();
}

namespace {
struct KesComnLoader {
    KesComnLoader() { KesComnStartup(); }
} kesComnLoader;
} // namespace
