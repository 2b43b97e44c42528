// The installed storage interface.
#include "calcsys/memory/StorageInterface.h"

#include <cstdio>
#include <cstdlib>

namespace {

StorageInterface& Installed()
{
    static StorageInterface shown;
    return shown;
}

} // namespace

StorageInterface SetStorageInterface(const StorageInterface& shown)
{
    const StorageInterface previous = Installed();
    Installed() = shown;
    return previous;
}

void StorageShowWriteRefused()
{
    if (Installed().writeRefused == nullptr) {
        std::fputs("storage interface used before library start-up\n", stderr);
        std::abort();
    }
    Installed().writeRefused();
}
