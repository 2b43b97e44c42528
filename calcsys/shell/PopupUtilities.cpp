// Popup utilities.
#include "calcsys/shell/PopupUtilities.h"

#include "calcsys/shell/PopupScreenSave.h"

namespace {
// The cleared popup always uses the save slot of popup size 5.
constexpr int kClearedPopupSize = 5;
} // namespace

void PopupOpenCleared(int /*size*/)
{
    PopupOpen(kClearedPopupSize);
}

void PopupCloseCleared()
{
    PopupClose(kClearedPopupSize);
}

int PopupMessagePlaceholder(int /*size*/, const char* /*text*/)
{
    return 0;
}
