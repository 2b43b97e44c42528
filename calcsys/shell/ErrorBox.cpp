// The error box.
#include "calcsys/shell/ErrorBox.h"

#include "calcsys/shell/PopupScreenSave.h"

namespace {
int g_lastError;
int g_count;
constexpr int kErrorBoxPopupSize = 4;
} // namespace

int ShowErrorBox(int error)
{
    if (error == 0)
        return 0;
    PopupOpen(kErrorBoxPopupSize);
    g_lastError = error;
    ++g_count;
    PopupClose(kErrorBoxPopupSize);
    return 0;
}

int ErrorBoxLastError()
{
    return g_lastError;
}

int ErrorBoxCount()
{
    return g_count;
}

void ErrorBoxResetRecord()
{
    g_lastError = 0;
    g_count = 0;
}
