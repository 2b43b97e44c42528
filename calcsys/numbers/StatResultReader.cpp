// The installed statistics result readers.
#include "calcsys/numbers/StatResultReader.h"

#include "calcsys/numbers/UpwardCalls.h"

namespace {

StatResultReader& Installed()
{
    // One shared reader, copied from the store's table on the first call. It is returned by
    // reference so that SetStatResultReader can replace it.
    static StatResultReader reader = kStatResultStoreReader;
    return reader;
}

[[noreturn]] void NotInstalled() { StopWithoutInstalled("statistics result reader"); }

} // namespace

StatResultReader SetStatResultReader(const StatResultReader& reader)
{
    // Taken as a copy before the overwrite, so the caller can install it again later.
    const StatResultReader previous = Installed();
    Installed() = reader;
    return previous;
}

int ReadStatResultInfo(int* kind)
{
    if (Installed().info == nullptr) NotInstalled();
    return Installed().info(kind);
}

int ReadStatResultVariable(std::uint8_t token, oneside_bcd* value)
{
    if (Installed().variable == nullptr) NotInstalled();
    return Installed().variable(token, value);
}
