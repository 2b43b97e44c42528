// What storage memory shows of itself (calcsys/memory/StorageInterface.h), as
// the shell shows it: the error box of a refused write, the popups over long
// operations, and the empty hook where the calculator refreshes its display.
#include "calcsys/memory/StorageInterface.h"

#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/MathLayout.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"

namespace storage_shown {
namespace {

void ShowWriteRefused() { ShowErrorBox(kBoxStorageWriteRefused); }

} // namespace
} // namespace storage_shown

constinit const StorageInterface kShellStorageInterface{
    &storage_shown::ShowWriteRefused, &PopupOpen, &PopupClose, &EmptyHook, &PopupCloseCleared,
};
