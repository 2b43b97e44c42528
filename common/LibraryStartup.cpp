#include "common/LibraryStartup.h"

#include "common/KesComnStrings.h"
#include "common/Messages.h"

#include "calcsys/memory/McsImage.h"
#include "calcsys/memory/McsItemApi.h"

#include <cstring>

void KesComnStartup()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    RegisterKesComnStrings();
    // Clear the main-memory image and build the calculator's empty main memory.
    std::memset(McsImageBuffer(), 0, kMcsImageSize);
    McsSetImageBase(McsImageBuffer());
    McsInitialize();
    ResetPcLinkError();
}

namespace {
struct KesComnLoader {
    KesComnLoader() { KesComnStartup(); }
} kesComnLoader;
} // namespace
