// The link application.
#include "calcsys/shell/LinkApplication.h"

#include "calcsys/shell/TextLine.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FileListView.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/McsItemList.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/StorageBrowser.h"
#include "calcsys/shell/StorageScreens.h"
#include "calcsys/shell/SystemSettings.h"

#include <string>

namespace link_application {
namespace {
constexpr int kMenuMain = 10;
// Shared by the setting screens and the data type screen, which are never open at once. The
// transmit type screen opens on top of the latter and so has a number of its own.
constexpr int kMenuSetting = 11;
constexpr int kMenuTransmitType = 12;
// The kind values do several jobs: menu codes of the data type screen, argument of FileListInit,
// and the value compared with the low four bits of a list's device. Changing one means changing
// all of these.
constexpr int kKindMain = 0;
constexpr int kKindStorage = 1;
// Codes of the main screen.
enum : int { CODE_TRANSMIT = 1, CODE_RECEIVE = 2, CODE_CABLE = 3, CODE_WAKEUP = 4, CODE_CAPTURE = 5, CODE_NONE = 6 };
// Codes of the setting and transmit-type screens.
enum : int { CODE_FIRST = 1, CODE_SECOND = 2, CODE_THIRD = 3 };
// With a sleep of 100 ms after each poll, 3599 polls wait about six minutes and the 19 of a
// transmission about two seconds.
constexpr int kReceivePolls = 3599;
constexpr int kTransmitPolls = 19;
constexpr int kPollSleepMs = 100;
constexpr int kMessagePressExit = 1;
constexpr int kMessageYes = 2;
constexpr int kMessageNo = 3;
constexpr int kMessageTransmitOk = 362;
constexpr int kMessageTransmitBlank = 363;
// The first of three consecutive messages; the popup takes 373, 374 and 375 for its lines.
constexpr int kMessageTerminatedFirst = 373;
constexpr int kMessageStorageTitle = 505;
// This and the next two numbers also tell SettingValue which setting to show, so the main screen's
// table must use the same ones.
constexpr int kMessageCable = 553;
constexpr int kMessageWakeup = 554;
constexpr int kMessageCapture = 555;
constexpr int kLinkPopupSize = 5;
constexpr int kMessageFrame = 4;
constexpr int kQuestionFrame = 5;
const char kAllFiles[] = "*.*";

const LinkScreenTable kMainScreen = {{356, 0, kMessageCable, kMessageWakeup, kMessageCapture, 0, 0}};
const LinkScreenTable kReceiveScreen = {{390, 0, 381, 0, 0, 0, 0}};
const LinkScreenTable kTransmittingScreen = {{365, 0, 381, 0, 0, 0, 0}};
const LinkScreenTable kDataTypeScreen = {{556, 0, 501, 657, 0, 0, 0}};
const LinkScreenTable kTransmitTypeMain = {{583, 584, 585, 586, 0, 0, 0}};
const LinkScreenTable kTransmitTypeStorage = {{583, 584, 585, 0, 0, 0, 0}};
const LinkScreenTable kCableScreen = {{563, 564, 565, 566, 0, 0, 0}};
const LinkScreenTable kWakeupScreen = {{567, 568, 569, 570, 0, 0, 0}};
const LinkScreenTable kCaptureScreen = {{571, 572, 573, 574, 575, 0, 0}};

// The item is a control action, so its function key comes back from ReadControlKey as this code.
constexpr MenuItem Item(int icon, int code)
{
    return MenuItem{std::int16_t(icon), MENU_ACTION_CONTROL, std::uint32_t(code)};
}

// Icon 168 of the main screen's F3 item has no picture.
const MenuRecord kMainMenu = {{Item(101, CODE_TRANSMIT), Item(102, CODE_RECEIVE), Item(168, CODE_NONE),
                               Item(1002, CODE_CABLE), Item(1003, CODE_WAKEUP), Item(45, CODE_CAPTURE)}};
// The codes are the kinds themselves, so LinkTransmitType can pass the key's code straight on as
// the kind.
const MenuRecord kDataTypeMenu = {{Item(791, kKindMain), Item(1000, kKindStorage), {}, {}, {}, {}}};
const MenuRecord kCableMenu = {{Item(1008, CODE_FIRST), Item(1009, CODE_SECOND), {}, {}, {}, {}}};
const MenuRecord kWakeupMenu = {{Item(17, CODE_FIRST), Item(18, CODE_SECOND), {}, {}, {}, {}}};
const MenuRecord kCaptureMenu = {{Item(1013, CODE_FIRST), Item(1015, CODE_SECOND), Item(1016, CODE_THIRD), {}, {}, {}}};
const MenuRecord kTransmitTypeMainMenu = {{Item(15, CODE_FIRST), Item(104, CODE_SECOND), {}, {}, {}, {}}};
// Storage offers the first type only. LinkTransmitSelect ignores the second code for storage to
// match.
const MenuRecord kTransmitTypeStorageMenu = {{Item(15, CODE_FIRST), {}, {}, {}, {}, {}}};
const MenuRecord kSelectionMenu = {{Item(FILE_MENU_SELECT, FILE_MENU_SELECT),
                                    Item(FILE_MENU_SELECT_ALL, FILE_MENU_SELECT_ALL),
                                    {},
                                    {},
                                    {},
                                    Item(FILE_MENU_TRANSMIT, FILE_MENU_TRANSMIT)}};

// The value shown after a setting's message.
std::string SettingValue(int message)
{
    switch (message) {
    case kMessageCable:
        return LinkCableType == 0 ? "USB" : "3pin";
    case kMessageWakeup:
        return LinkWakeUp == 1 ? "On" : "Off";
    case kMessageCapture:
        return CaptureSetting == CAPTURE_OHP ? "OHP" : CaptureSetting == CAPTURE_PC ? "PC" : "Memory";
    default:
        // Empty for a message that is no setting; ShowLinkSettings then prints nothing behind it.
        return {};
    }
}

void ShowScreen(const LinkScreenTable& table)
{
    // The settings come first because they clear the screen, which would wipe out a menu bar
    // already drawn.
    ShowLinkSettings(table);
    DrawMenuBar();
}

// The application's list and path for one run; the rows go with the run.
struct LinkState {
    LinkState() { FileListInit(&list, FILE_LIST_MAIN); }
    ~LinkState() { FileListFree(&list); }
    // Copying is ruled out because the destructor frees the list's rows, and two copies would free
    // the same rows twice.
    LinkState(const LinkState&) = delete;
    LinkState& operator=(const LinkState&) = delete;

    FileListState list{};
    // Kept beside the list for the whole run, so a later transmission can go on from the earlier
    // selection. A zero first character means an empty path.
    std::uint16_t path[kFilePathChars] = {};
};

// Polls Break up to polls times, a host sleep after each: true when it came.
// A break is used up here, so that the next wait starts without one.
bool BreakWithin(int polls)
{
    BreakEnable();
    // Break is polled before each sleep, so a break already pending ends the wait without any
    // delay.
    for (int k = 0; k < polls; ++k) {
        if (BreakPressed() != 0) {
            BreakDisable();
            return true;
        }
        HostSleep(kPollSleepMs);
    }
    return false;
}

// The wait of a transfer: " Terminated!" after a break, else the error box.
void TransferWait(const LinkScreenTable& screen, int polls, int errorBox)
{
    // The screen is shown without a menu bar, as no function key is read during the wait; only the
    // break key is polled.
    ShowLinkSettings(screen);
    if (BreakWithin(polls))
        LinkMessagePopup(kMessageTerminatedFirst, kMessageTerminatedFirst + 1, kMessageTerminatedFirst + 2);
    else
        ShowErrorBox(errorBox);
}

void ReceiveStep()
{
    TransferWait(kReceiveScreen, kReceivePolls, kErrReceive);
}

// A setting screen: set(code) says whether the code set the setting.
template <typename Set>
void SettingScreen(const LinkScreenTable& table, const MenuRecord* record, Set set)
{
    // The key mask in force is passed on, so the screen accepts the same keys as the one it was
    // opened from.
    const ScreenMenuFrame frame(kMenuSetting, record, GetKeyMenuMask());
    for (;;) {
        ShowScreen(table);
        const std::int32_t code = ReadControlKey();
        // EXIT and QUIT are tested first and never reach set. A code that set refuses keeps the
        // screen open, while an accepted one closes it at once.
        if (code == KEY_CTRL_EXIT || code == KEY_CTRL_QUIT || set(code))
            return;
    }
}

void ResetToKind(FileListState* list, int kind)
{
    // The old rows are released before the list is set up again, since setting it up first would
    // lose track of them.
    FileListFree(list);
    FileListInit(list, std::uint8_t(kind));
}
} // namespace
} // namespace link_application

// Neither argument is read, and the loop has no way out of its own: EXIT on the main screen just
// draws it again.
int LinkMain(int, std::uint16_t)
{
    link_application::LinkState state;
    // The menu must be registered under its number before that number is pushed as the base menu.
    RegisterMenu(link_application::kMenuMain, &link_application::kMainMenu);
    SetKeyMenuMask(kListScreenKeyMask);
    PushBaseMenu(link_application::kMenuMain);
    for (;;) {
        link_application::ShowScreen(link_application::kMainScreen);
        // Looked at on every pass before waiting for a key, so a pending request starts receiving
        // without a key press. The continue then draws the main screen again.
        if (TakeReceiveRequest() != 0) {
            link_application::ReceiveStep();
            continue;
        }
        switch (ReadControlKey()) {
        case link_application::CODE_TRANSMIT:
            // The same list and path go in each time, which lets the second transmit type find the
            // previous selection.
            LinkTransmitType(&state.list, state.path);
            break;
        case link_application::CODE_RECEIVE:
            link_application::ReceiveStep();
            break;
        case link_application::CODE_CABLE:
            LinkCableScreen();
            break;
        case link_application::CODE_WAKEUP:
            LinkWakeupScreen();
            break;
        case link_application::CODE_CAPTURE:
            LinkCaptureScreen();
            break;
        default:
            // Codes without a screen, the empty F3 item's among them, only cause a redraw.
            break;
        }
    }
}

// Draws the seven lines of a table and refreshes the display. The settings are read at each call,
// so a changed value shows at the next draw.
void ShowLinkSettings(const LinkScreenTable& table)
{
    ClearVram();
    for (int line = 1; line <= 7; ++line) {
        const int message = table.lines[line - 1];
        if (message == 0) {
            ClearTextLine(line);
            continue;
        }
        PrintMessageAt(1, line, message);
        // The value is printed without a new position, so it follows directly behind the message's
        // text.
        const std::string value = link_application::SettingValue(message);
        if (!value.empty())
            PrintText(value.c_str());
    }
    HostDisplayRefresh();
}

void LinkTransmitType(FileListState* list, std::uint16_t* path)
{
    const ScreenMenuFrame frame(link_application::kMenuSetting, &link_application::kDataTypeMenu, GetKeyMenuMask());
    for (;;) {
        link_application::ShowScreen(link_application::kDataTypeScreen);
        const std::int32_t code = ReadControlKey();
        if (code == link_application::kKindMain || code == link_application::kKindStorage) {
            // EXIT from the type screen comes back to the choice of data. QUIT and a finished
            // transmission go on to the main screen.
            if (LinkTransmitSelect(list, code, path) != KEY_CTRL_EXIT)
                return;
        } else if (code == KEY_CTRL_EXIT || code == KEY_CTRL_QUIT) {
            return;
        }
    }
}

// Returns KEY_CTRL_EXIT for one step back; any other result tells the caller to leave its screen
// too.
int LinkTransmitSelect(FileListState* list, int kind, std::uint16_t* path)
{
    const bool main = kind == link_application::kKindMain;
    const ScreenMenuFrame frame(link_application::kMenuTransmitType, main ? &link_application::kTransmitTypeMainMenu : &link_application::kTransmitTypeStorageMenu,
                                GetKeyMenuMask());
    for (;;) {
        link_application::ShowScreen(main ? link_application::kTransmitTypeMain : link_application::kTransmitTypeStorage);
        const std::int32_t code = ReadControlKey();
        if (code == KEY_CTRL_EXIT || code == KEY_CTRL_QUIT)
            return code;
        if (code == link_application::CODE_FIRST) {
            // A fresh selection.
            path[0] = 0;
            // Releases the rows of an earlier selection, even when they are of the same kind.
            link_application::ResetToKind(list, kind);
        } else if (code != link_application::CODE_SECOND || !main) {
            // Reached by unknown codes, and by the second type when the kind is storage.
            continue;
        }
        // The second type goes on with the old selection, but only if it is of this kind. After a
        // storage transmission the list has kind 1, so main memory, kind 0, starts with a fresh
        // list.
        if ((list->device & 0x0F) != kind)
            link_application::ResetToKind(list, kind);
        const int result = LinkTransmitData(list, kind, path);
        // EXIT in the selection list leads back to the type menu, so the loop draws it again.
        if (result != KEY_CTRL_EXIT)
            return result;
    }
}

int LinkTransmitData(FileListState* list, int kind, std::uint16_t* path)
{
    for (;;) {
        // Main memory has no folders to remember, so only the storage list is given the path.
        const int result = kind == link_application::kKindMain ? McsItemListScreen(&link_application::kSelectionMenu, list)
                                             : FileSelectScreen(link_application::kMessageStorageTitle, link_application::kAllFiles, &link_application::kSelectionMenu,
                                                                list, path, FILE_LIST_STORAGE);
        // Whatever is not the transmit command, EXIT and QUIT included, goes back to the caller
        // unchanged.
        if (result != FILE_MENU_TRANSMIT)
            return result;
        // A refusal returns to the selection screen with the list as it was.
        if (TransmitConfirm())
            break;
    }
    link_application::TransferWait(link_application::kTransmittingScreen, link_application::kTransmitPolls,
                                   kErrTransmit);
    // The same result after a break and after the error box, so both lead back to the main screen.
    return FILE_MENU_TRANSMIT;
}

void LinkCableScreen()
{
    link_application::SettingScreen(link_application::kCableScreen, &link_application::kCableMenu, [](std::int32_t code) {
        if (code != link_application::CODE_FIRST && code != link_application::CODE_SECOND)
            return false;
        // The first item stores 0, shown as "USB" on the main screen, and the second stores 1,
        // shown as "3pin".
        LinkCableType = code == link_application::CODE_FIRST ? 0 : 1;
        return true;
    });
}

void LinkWakeupScreen()
{
    link_application::SettingScreen(link_application::kWakeupScreen, &link_application::kWakeupMenu, [](std::int32_t code) {
        if (code != link_application::CODE_FIRST && code != link_application::CODE_SECOND)
            return false;
        // The other way round from the cable type: the first item stores 1 for "On", the second 0
        // for "Off".
        LinkWakeUp = code == link_application::CODE_FIRST ? 1 : 0;
        return true;
    });
}

void LinkCaptureScreen()
{
    link_application::SettingScreen(link_application::kCaptureScreen, &link_application::kCaptureMenu, [](std::int32_t code) {
        switch (code) {
        case link_application::CODE_FIRST:
            // Leaving the overhead-projector mode hands the screen to the display hook first.
            if (CaptureSetting == CAPTURE_OHP)
                HostCaptureScreen();
            // Assigned after the hook, because the test above needs the old setting.
            CaptureSetting = CAPTURE_MEMORY;
            return true;
        case link_application::CODE_SECOND:
            CaptureSetting = CAPTURE_PC;
            return true;
        case link_application::CODE_THIRD:
            CaptureSetting = CAPTURE_OHP;
            return true;
        default:
            // Reports that nothing was set, which keeps the screen open for another key.
            return false;
        }
    });
}

void LinkMessagePopup(int m1, int m2, int m3)
{
    PopupOpen(link_application::kLinkPopupSize);
    DrawPopupFrame(link_application::kMessageFrame);
    PrintMessageAt(1, 2, m1);
    PrintMessageAt(1, 3, m2);
    PrintMessageAt(1, 4, m3);
    PrintMessageAt(1, 5, link_application::kMessagePressExit);
    for (;;) {
        const std::int32_t code = ReadControlKey();
        if (code == KEY_CTRL_EXIT || code == KEY_CTRL_AC || code == KEY_CTRL_QUIT)
            break;
    }
    // Closed with the size it was opened with; the two calls must stay a pair.
    PopupClose(link_application::kLinkPopupSize);
}

// True only for F1. EXIT, F6 and QUIT all answer no, and other keys are ignored.
bool TransmitConfirm()
{
    PopupOpen(link_application::kLinkPopupSize);
    DrawPopupFrame(link_application::kQuestionFrame);
    PrintMessageAt(1, 3, link_application::kMessageTransmitOk);
    PrintMessageAt(1, 4, link_application::kMessageTransmitBlank);
    PrintMessageAt(1, 5, link_application::kMessageYes);
    PrintMessageAt(1, 6, link_application::kMessageNo);
    bool yes = false;
    for (;;) {
        const std::int32_t code = ReadControlKey();
        if (code == KEY_CTRL_F1) {
            yes = true;
            break;
        }
        // QUIT counts only as a no here: LinkTransmitData then shows the selection list again
        // rather than leaving the screens.
        if (code == KEY_CTRL_EXIT || code == KEY_CTRL_F6 || code == KEY_CTRL_QUIT)
            break;
    }
    PopupClose(link_application::kLinkPopupSize);
    return yes;
}
