#include "common/LibraryStartup.h"

#include "common/KesComnStrings.h"
#include "common/Messages.h"

#include "calcsys/memory/McsImage.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"

#include <cstring>

void KesComnStartup()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    RegisterKesComnStrings();
    // Clear the main-memory image, build the calculator's empty main memory
    // (letter variables cleared) and set the setup defaults.
    std::memset(McsImageBuffer(), 0, kMcsImageSize);
    McsSetImageBase(McsImageBuffer());
    McsInitialize();
    SetupInitAll();
    ResetPcLinkError();
}

namespace {
struct KesComnLoader {
    KesComnLoader() { KesComnStartup(); }
} kesComnLoader;
} // namespace
