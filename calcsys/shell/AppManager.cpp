// Application manager state.
#include "calcsys/shell/AppManager.h"

#include <cstring>

std::uint8_t AppSwitchState = kSwitchStateManager;
std::uint16_t AppRunningIndex = kNoApplication;
std::uint16_t AppRunningSubMode;
char CurrentFolderName[9];
std::uint32_t Rev2RoomLimit;
std::uint8_t CaptureSetting = CAPTURE_MEMORY;
std::int32_t CaptureNestingCount;

void GetCurrentFolder(char* buffer)
{
    std::memcpy(buffer, CurrentFolderName, sizeof CurrentFolderName);
}

void SetCurrentFolder(const char* name)
{
    std::memset(CurrentFolderName, 0, sizeof CurrentFolderName);
    if (name != nullptr)
        std::strncpy(CurrentFolderName, name, sizeof CurrentFolderName - 1);
}

int IsCurrentFolder(const char* name)
{
    if (name == nullptr)
        return 0;
    return std::strncmp(name, CurrentFolderName, sizeof CurrentFolderName) == 0 ? 1 : 0;
}

int AppIsNotebook()
{
    return AppRunningIndex == kNotebookApplication ? 1 : 0;
}

void AppManagerReset()
{
    AppSwitchState = kSwitchStateManager;
    AppRunningIndex = kNoApplication;
    AppRunningSubMode = 0;
    std::memset(CurrentFolderName, 0, sizeof CurrentFolderName);
    Rev2RoomLimit = 0;
    CaptureSetting = CAPTURE_MEMORY;
    CaptureNestingCount = 0;
}
