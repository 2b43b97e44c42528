// System settings, start and resets.
#include "calcsys/shell/SystemSettings.h"

#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/CatalogPopup.h"
#include "calcsys/shell/MathLayout.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"

#include <cstring>

char SystemName[kSystemNameBytes];
char UserName[9];
// Counted in half-seconds; SetAutoPowerOff and GetAutoPowerOff convert from and to minutes.
std::uint32_t AutoPowerOffTime = kAutoPowerOffDefault;
std::uint8_t LinkCableType;
std::uint8_t LinkWakeUp = 1;
std::uint8_t LinkEventFlags;
std::uint8_t DebugDisplayFlag;

namespace system_settings {
namespace {

constexpr char kStartSystemName[kSystemNameBytes] = {'K', 'E', 'S', 'M', 'O', 'W', 'I', 'N'};
constexpr std::uint8_t kCableUsb = 0;
constexpr std::uint16_t kStorageDevice[] = {'\\', '\\', 'f', 'l', 's', '0', 0};
constexpr int kFormatFull = 1;
constexpr int kLinkApplication = 11;
constexpr int kLowLevel = 2;
constexpr int kLowLevelForMenu = 1;
// The notice: popup frame 5 saved in slot 8, messages 45-49 on lines 2-6.
constexpr int kNoticeSlot = 8;
constexpr int kNoticeFrame = 5;
constexpr int kNoticeFirstMessage = 45;
constexpr int kNoticeFirstLine = 2;
constexpr int kNoticeLines = 5;

// Higher levels mean a weaker battery, and the notice appears from threshold on. Level 1 would
// trigger BatteryCheckForMenu (threshold 1) but not BatteryLowCheck (threshold 2). Returns 1 when
// the notice was shown.
int NoticeFromLevel(int threshold)
{
    if (BatteryLevel() < threshold)
        return 0;
    ShowLowBatteryNotice();
    return 1;
}

} // namespace
} // namespace system_settings

// Resets just the variables defined here; setup, alpha variables and memory are left alone.
void SystemSettingsReset()
{
    std::memset(SystemName, 0, sizeof SystemName);
    std::memset(UserName, 0, sizeof UserName);
    AutoPowerOffTime = kAutoPowerOffDefault;
    LinkCableType = system_settings::kCableUsb;
    LinkWakeUp = 1;
    LinkEventFlags = 0;
    DebugDisplayFlag = 0;
}

// Leaves AutoPowerOffTime, LinkEventFlags and DebugDisplayFlag as they are, so a power-off time
// set by the user survives this and SystemReset.
void SystemStart()
{
    std::memcpy(SystemName, system_settings::kStartSystemName, sizeof SystemName);
    std::memset(UserName, 0, sizeof UserName);
    SetupInitAll();
    AlphaClearAll();
    SelectMessageTable(0);
    SelectIconTable(0);
    MathMatrixSizeReset();
    CharacterSetReset();
    LinkCableType = system_settings::kCableUsb;
    LinkWakeUp = 1;
    CaptureSetting = CAPTURE_MEMORY;
}

void SystemReset()
{
    SystemStart();
    McsInitialize();
}

int SystemResetAll()
{
    // SystemReset does not touch the power-off time, so it is set here.
    AutoPowerOffTime = kAutoPowerOffDefault;
    SystemReset();
    // Formatting comes last, and its code is the only result the caller sees.
    return FormatStorage();
}

int FormatStorage()
{
    return FsFormat(system_settings::kStorageDevice, system_settings::kFormatFull, 0);
}

void SetAutoPowerOff(int minutes)
{
    // 10 minutes become 1200 half-seconds. The cast makes a negative argument a huge value, so
    // minutes must not be negative.
    AutoPowerOffTime = static_cast<std::uint32_t>(minutes) * kHalfSecondsPerMinute;
}

int GetAutoPowerOff()
{
    // The division drops any part of a minute: 1230 half-seconds read back as 10.
    return static_cast<int>(AutoPowerOffTime / kHalfSecondsPerMinute);
}

void SetAutoPowerOffDefault()
{
    AutoPowerOffTime = kAutoPowerOffDefault;
}

int BatteryLevel()
{
    // The level is fixed at 0, below both thresholds, so neither battery check shows its notice.
    return 0;
}

int BatteryLowCheck(int /*unused*/)
{
    return system_settings::NoticeFromLevel(system_settings::kLowLevel);
}

int BatteryCheckForMenu(int /*unused*/)
{
    return system_settings::NoticeFromLevel(system_settings::kLowLevelForMenu);
}

void ShowLowBatteryNotice()
{
    OverlayState state;
    SaveOverlayState(&state);
    OpenPopupFrame(system_settings::kNoticeSlot, system_settings::kNoticeFrame);
    for (int k = 0; k < system_settings::kNoticeLines; ++k)
        PrintMessageAt(1, system_settings::kNoticeFirstLine + k, system_settings::kNoticeFirstMessage + k);
    // The display is updated before the overlay state is restored, since the notice would
    // otherwise never be seen. No key is awaited.
    DisplayUpdate();
    RestoreOverlayState(state);
}

int TakeReceiveRequest()
{
    constexpr std::uint8_t kRequest = LINK_EVENT_RECEIVE | LINK_EVENT_REQUEST;
    // Both bits must be set; either one alone is no request.
    if ((LinkEventFlags & kRequest) != kRequest)
        return 0;
    // Clearing just the request bit makes each request count once, while the receive bit stays for
    // later ones.
    LinkEventFlags &= static_cast<std::uint8_t>(~LINK_EVENT_REQUEST);
    return 1;
}

void ResetLinkEventFlags()
{
    if ((LinkEventFlags & LINK_EVENT_KEEP) != 0)
        return;
    // A request still waiting while the link application runs is kept, so that TakeReceiveRequest
    // can find it.
    if (AppRunningIndex == system_settings::kLinkApplication && (LinkEventFlags & LINK_EVENT_REQUEST) != 0)
        return;
    LinkEventFlags = 0;
}

int HasSdCard()
{
    // Always 1, so ChooseSaveFolder always asks for the target.
    return 1;
}

int GetAddinInfo(int /*index*/, int /*field*/, const void** out)
{
    // A null out is accepted; otherwise it is cleared, so the caller never holds a stale pointer
    // after the -1.
    if (out != nullptr)
        *out = nullptr;
    return -1;
}
