// The installed storage interface.
#include "calcsys/memory/StorageInterface.h"

#include "calcsys/numbers/UpwardCalls.h"

namespace storage_interface {
namespace {

// The copy is made from kShellStorageInterface on the first call and lives until the program ends;
// the reference handed out lets SetStorageInterface overwrite it in place.
StorageInterface& Installed()
{
    static StorageInterface shown = kShellStorageInterface;
    return shown;
}

// The installed member; a null one stops.
template <class Function> Function Member(Function StorageInterface::*member, const char* what)
{
    // The member is looked up at each call, so an interface installed later takes effect at the
    // next call.
    const Function function = Installed().*member;
    if (function == nullptr)
        StopWithoutInstalled(what);
    return function;
}

} // namespace
} // namespace storage_interface

StorageInterface SetStorageInterface(const StorageInterface& shown)
{
    // Copied out by value before the assignment, so the caller can pass it back to
    // SetStorageInterface to restore what was installed.
    const StorageInterface previous = storage_interface::Installed();
    storage_interface::Installed() = shown;
    return previous;
}

void StorageShowWriteRefused()
{
    storage_interface::Member(&StorageInterface::writeRefused, "storage write refusal")();
}

void StorageProgressOpen(int size)
{
    storage_interface::Member(&StorageInterface::progressOpen, "storage progress popup")(size);
}

void StorageProgressClose(int size)
{
    storage_interface::Member(&StorageInterface::progressClose, "storage progress popup")(size);
}

void StorageProgressStep()
{
    storage_interface::Member(&StorageInterface::progressStep, "storage progress step")();
}

void StorageCloseCleared()
{
    storage_interface::Member(&StorageInterface::closeCleared, "storage cleared popup")();
}
