// The system manager's top screen, the contrast and auto power-off screens,
// and the pieces every settings screen shares.
#include "calcsys/shell/system/SystemManager.h"

#include "calcsys/memory/HostHooks.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/SystemSettings.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/system/SystemScreens.h"

using namespace system_screens;

namespace {

// Control codes of the top screen.
enum : int { CODE_CONTRAST = 1, CODE_POWER_OFF = 2, CODE_LANGUAGE = 3, CODE_VERSION = 4, CODE_RESET = 5 };

// The third value of each entry is the code that ReadControlCode hands to RunChoice, so an entry
// and its case there must change together.
constexpr MenuRecord kSystemMenu = {{
    {988, MENU_ACTION_CONTROL, CODE_CONTRAST},
    {989, MENU_ACTION_CONTROL, CODE_POWER_OFF},
    {990, MENU_ACTION_CONTROL, CODE_LANGUAGE},
    {991, MENU_ACTION_CONTROL, CODE_VERSION},
    {992, MENU_ACTION_CONTROL, CODE_RESET},
    {0, 0, 0},
}};
constexpr int kSystemLines[kScreenLines] = {310, 311, 312, 313, 314, 315, 316};

// The contrast screen: INIT and the left and right keys reach only the
// display hook, which has no contrast to change on the PC.
constexpr int kContrastInit = 1;
constexpr MenuRecord kContrastMenu = {{{95, MENU_ACTION_CONTROL, kContrastInit}}};
constexpr int kContrastLines[kScreenLines] = {330, 0, 331, 0, 332, 0, 0};
// The scale between "Light" and "Dark": a framed bar of 65 x 7 pixels whose
// dots thicken to the right.
constexpr std::uint8_t kContrastScale[7][9] = {
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80}, {0x80, 0x00, 0x22, 0x25, 0x55, 0xDD, 0xFF, 0xFF, 0x80},
    {0x80, 0x01, 0x08, 0x8A, 0xAF, 0x77, 0xBF, 0xFF, 0x80}, {0x80, 0x08, 0x22, 0x25, 0x55, 0xDD, 0xF7, 0xFF, 0x80},
    {0x80, 0x01, 0x08, 0x8A, 0xAF, 0x77, 0xBF, 0xFF, 0x80}, {0x80, 0x00, 0x22, 0x25, 0x55, 0xDD, 0xFF, 0xFF, 0x80},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80},
};
constexpr int kScaleX = 31;
constexpr int kScaleY = 24;
// A row of 65 pixels needs nine bytes: eight full ones and the top bit of the ninth, hence the
// 0x80 that ends each row of the scale.
constexpr int kScaleWidth = 65;

// The auto power-off screen: 6 or 60 minutes.
enum : int { CODE_SIX_MINUTES = 1, CODE_SIXTY_MINUTES = 2 };
constexpr MenuRecord kPowerOffMenu = {{
    {368, MENU_ACTION_CONTROL, CODE_SIX_MINUTES},
    {993, MENU_ACTION_CONTROL, CODE_SIXTY_MINUTES},
}};
constexpr int kPowerOffLines[kScreenLines] = {333, 0, 0, 413, 0, 0, 0};
constexpr int kSettingLine = 4;
constexpr int kSettingColumn = 14;
constexpr int kShortTime = 6;
constexpr int kLongTime = 60;

// Both texts are eight characters long, the short one padded with a blank, so either fully
// overwrites the other in columns 14 to 21.
void ShowPowerOffTime(int minutes)
{
    LocateText(kSettingColumn, kSettingLine);
    PrintText(minutes == kShortTime ? ":6 Min. " : ":60 Min.");
}

// The screens' results are dropped, so EXIT and QUIT from a settings screen both lead back to the
// top screen. An unknown code does nothing.
void RunChoice(int code)
{
    switch (code) {
    case CODE_CONTRAST: ContrastScreen(); break;
    case CODE_POWER_OFF: AutoPowerOffScreen(); break;
    case CODE_LANGUAGE: LanguageScreen(); break;
    case CODE_VERSION: VersionScreen(); break;
    case CODE_RESET: ResetScreen(); break;
    default: break;
    }
}

} // namespace

namespace system_screens {

// The old mask is read before the new one replaces it. Frames can nest, as when the user-name
// screen opens over the version screen, so each must be closed by its own CloseScreenFrame, the
// innermost first.
ScreenFrame OpenScreenFrame(const MenuRecord* record, std::uint16_t mask)
{
    ScreenFrame frame{};
    frame.mask = GetKeyMenuMask();
    SetKeyMenuMask(mask);
    frame.menu = OpenOverlayMenu(0, record);
    return frame;
}

void CloseScreenFrame(const ScreenFrame& frame)
{
    CloseOverlayMenu(frame.menu);
    ClearKeyMenuMask();
    SetKeyMenuMask(frame.mask);
}

void TextLine(int line, const char* text, bool reversed)
{
    LocateText(1, line);
    PrintTextWidth(text, kLastColumn, reversed);
}

// A missing message is drawn like id 0: the emptied text still goes through TextLine, whose
// padding wipes what stood on the line.
void MessageLine(int line, int id)
{
    char text[kMessageBufferBytes] = "";
    if (id == 0 || GetMessage(id, text) == nullptr)
        text[0] = '\0';
    TextLine(line, text);
}

// GetKey gives 1 for a character and 0 for a control key; a control code of 0 is skipped too, so
// callers never receive 0.
std::int32_t ReadControlCode()
{
    for (;;) {
        DrawMenuBar();
        std::int32_t code = 0;
        if (GetKey(&code) == 0 && code != 0)
            return code;
    }
}

// The array reference fixes the length at seven, so a list of another size does not compile.
void MessageLines(const int (&ids)[kScreenLines])
{
    for (int line = 1; line <= kScreenLines; ++line)
        MessageLine(line, ids[line - 1]);
}

} // namespace system_screens

void WaitExitOrQuit()
{
    std::int32_t code = 0;
    // The result is tested first, so a character whose value happens to equal the EXIT or QUIT
    // code does not end the wait.
    while (GetKey(&code) == 1 || !IsExitOrQuit(code)) {
    }
}

int SystemManagerMain(int /*first*/, std::uint16_t /*subMode*/)
{
    SetKeyMenuMask(kScreenMask);
    // The application never returns, so the slot it takes is never put back.
    const MenuRecord* saved = nullptr;
    SaveMenuSlots(0, 0, &saved);
    RegisterMenu(0, &kSystemMenu);
    SetBaseMenu(0);
    // A file name the storage screens left behind.
    McsDeleteByKind(MCS_KIND_KIND3, "FNAME");
    // Each round redraws all seven lines, because the screen just left has drawn over them.
    for (;;) {
        MessageLines(kSystemLines);
        RunChoice(ReadControlCode());
    }
}

int ContrastScreen()
{
    const ScreenFrame frame = OpenScreenFrame(&kContrastMenu, kScreenMask);
    MessageLines(kContrastLines);
    const BitmapRecord scale{kScaleX, kScaleY, kScaleWidth, 7, &kContrastScale[0][0], 0, 0};
    DrawBitmap(&scale);
    std::int32_t code = 0;
    // The assignment inside the condition keeps the key that ended the loop, which LeaveResult
    // needs below.
    while (!IsExitOrQuit(code = ReadControlCode())) {
        if (code == KEY_CTRL_LEFT || code == KEY_CTRL_RIGHT || code == kContrastInit)
            HostDisplayUpdate();
    }
    CloseScreenFrame(frame);
    return LeaveResult(code);
}

int AutoPowerOffScreen()
{
    const ScreenFrame frame = OpenScreenFrame(&kPowerOffMenu, kScreenMask);
    MessageLines(kPowerOffLines);
    // Any stored time other than 6 is shown as 60, but the setting itself is not changed until a
    // key is pressed.
    ShowPowerOffTime(GetAutoPowerOff() == kShortTime ? kShortTime : kLongTime);
    std::int32_t code = 0;
    while (!IsExitOrQuit(code = ReadControlCode())) {
        if (code != CODE_SIX_MINUTES && code != CODE_SIXTY_MINUTES)
            continue;
        const int minutes = code == CODE_SIX_MINUTES ? kShortTime : kLongTime;
        ShowPowerOffTime(minutes);
        // The choice is stored at once, so leaving with EXIT does not undo it.
        SetAutoPowerOff(minutes);
    }
    CloseScreenFrame(frame);
    return LeaveResult(code);
}
