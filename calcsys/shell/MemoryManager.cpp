// The memory manager application.
#include "calcsys/shell/MemoryManager.h"

#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/McsFile.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FileListView.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/McsItemList.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/StorageBrowser.h"
#include "calcsys/shell/StorageCopy.h"
#include "calcsys/shell/StoragePopups.h"
#include "calcsys/shell/StorageScreens.h"
#include "calcsys/shell/SystemSettings.h"

namespace memory_manager {
namespace {
// Runs an endless key loop that redraws the top screen, reads a key and hands its code to a
// dispatcher, which opens the item list, the storage browser, the backup screen or the optimiser.
// One list state and path, owned by the entry function, serve both list screens. Saving and
// loading first ask for a folder, add the fixed file name and then translate the operation's
// result code into a message. Only the save can repeat itself, after an existing file has been
// replaced.
constexpr int kCodeMainMemory = 791;
constexpr int kCodeBackup = 792;
constexpr int kCodeOptimize = 793;
constexpr int kCodeSave = 770;
constexpr int kCodeLoad = 951;
constexpr int kOperationPopupSize = 6;
constexpr int kMessageTop = 500;
constexpr int kMessageMainMemory = 501;
constexpr int kMessageStorage = 657;
constexpr int kMessageCard = 658;
constexpr int kMessageBackupLine = 502;
constexpr int kMessageOptimizeLine = 503;
constexpr int kMessageStorageTitle = 505;
constexpr int kMessageBackupTitle = 506;
constexpr int kMessageSaveLine = 510;
constexpr int kMessageLoadLine = 511;
constexpr int kMessageOverwrite = 514;
constexpr int kMessageSaveTo = 680;
constexpr int kMessageSaveBlank = 681;
constexpr int kMessageLoadFrom = 682;
constexpr int kMessageLoadBlank = 683;
constexpr int kMessageOptimize = 684;
constexpr int kMessageOptimizeBlank = 685;
constexpr int kMessageChoiceStorage = 662;
constexpr int kMessageChoiceCard = 663;
// The kGroup numbers go to ShowMessageGroup, while the kMessage numbers are single texts for
// PrintMessageAt, the popups and the titles; the two are not interchangeable.
constexpr int kGroupComplete = 370;
constexpr int kGroupNoData = 484;
constexpr int kGroupFragmentation = 669;
constexpr int kGroupInvalidType = 676;
constexpr int kGroupProtected = 719;
const char kAllFiles[] = "*.*";
const char kBackupName[] = "BACKUP.g1m";
// Spelled out character by character because a u"" literal has type char16_t and cannot initialise
// a uint16_t array; the final 0 ends the name.
const std::uint16_t kStorageDevice[] = {'f', 'l', 's', '0', 0};
const std::uint16_t kCardDevice[] = {'c', 'r', 'd', '0', 0};

// One number fills both the 16-bit first field and the 32-bit last one, so a code must fit
// int16_t. The key loops compare against the same constant: the item built from 791 is matched by
// case kCodeMainMemory.
constexpr MenuItem Item(int code)
{
    return MenuItem{std::int16_t(code), MENU_ACTION_CONTROL, std::uint32_t(code)};
}

const MenuRecord kTopMenu = {{Item(kCodeMainMemory), Item(BROWSER_STORAGE_SWITCH), Item(BROWSER_DEVICE_SWITCH),
                              Item(kCodeBackup), Item(kCodeOptimize), {}}};
// The card's place stays empty instead of closing up, so 792 and 793 keep the fourth and fifth
// places in both top menus.
const MenuRecord kTopMenuWithoutCard = {
    {Item(kCodeMainMemory), Item(BROWSER_STORAGE_SWITCH), {}, Item(kCodeBackup), Item(kCodeOptimize), {}}};
// The two empty entries keep delete in the sixth place, where kBrowserMenu has it too.
const MenuRecord kItemListMenu = {
    {Item(FILE_MENU_SELECT), Item(FILE_MENU_COPY), Item(FILE_MENU_SEARCH), {}, {}, Item(FILE_MENU_DELETE)}};
const MenuRecord kBrowserMenu = {{Item(FILE_MENU_SELECT), Item(FILE_MENU_COPY), Item(FILE_MENU_SEARCH),
                                  Item(FILE_MENU_MAKE_FOLDER), Item(FILE_MENU_RENAME), Item(FILE_MENU_DELETE)}};
const MenuRecord kBackupMenu = {{Item(kCodeSave), Item(kCodeLoad), {}, {}, {}, {}}};

// The application's list and path, shared by the item list and the browser
// for one run; the list's rows go with the run, however it ends.
struct ManagerState {
    ManagerState() { FileListInit(&list, FILE_LIST_MAIN); }
    ~ManagerState() { FileListFree(&list); }
    // The destructor frees the list's rows, so a copied state could free the same rows a second
    // time.
    ManagerState(const ManagerState&) = delete;
    ManagerState& operator=(const ManagerState&) = delete;

    FileListState list{};
    std::uint16_t path[kFilePathChars] = {};
};

void DrawTopScreen()
{
    ClearVram();
    PrintMessageAt(1, 1, kMessageTop);
    PrintMessageAt(1, 3, kMessageMainMemory);
    PrintMessageAt(1, 4, kMessageStorage);
    // Without a card row 5 stays blank and the next two lines keep rows 6 and 7, which matches the
    // gap in kTopMenuWithoutCard.
    if (HasSdCard() != 0)
        PrintMessageAt(1, 5, kMessageCard);
    PrintMessageAt(1, 6, kMessageBackupLine);
    PrintMessageAt(1, 7, kMessageOptimizeLine);
}

void DrawBackupScreen()
{
    ClearVram();
    PrintMessageAt(1, 1, kMessageBackupTitle);
    PrintMessageAt(1, 5, kMessageSaveLine);
    PrintMessageAt(1, 6, kMessageLoadLine);
    // Starts at 0 so that ShowFreeBytes gets a defined number even if the query stores none.
    std::uint32_t free = 0;
    FsFreeSize(kStorageDevice, &free);
    ShowFreeBytes(free);
    DrawMenuBar();
}

// Runs an operation inside popup 6, so that the backup screen comes back after it.
void InOperationPopup(void (*operation)())
{
    // Open and close must name the same popup size. The operations report cancelling by a plain
    // return, so the close is reached on that way out as well.
    PopupOpen(kOperationPopupSize);
    operation();
    PopupClose(kOperationPopupSize);
}

// The backup file's path in a folder of the storage memory or the SD card: false when cancelled.
bool ChooseBackupPath(int firstMessage, int blankMessage, bool* card, PathText* path)
{
    // Saving and loading both come through here with different prompts, which keeps the file name
    // the same in both directions. On cancel, path is left as it was.
    std::uint16_t folder[kFilePathChars] = {};
    if (!ChooseSaveFolder(firstMessage, blankMessage, card, folder))
        return false;
    *path = PathOf(folder);
    PathAppend(path, kBackupName);
    return true;
}

// The overwrite question of an existing backup: true when the backup is to be written again.
bool ReplaceBackup(bool card, const PathText& path)
{
    // Points into path's own text, just behind the last backslash, so path must stay unchanged
    // while name is in use.
    const std::uint16_t* name = PathData(path) + path.rfind(u'\\') + 1;
    int deleted = 0;
    if (AskToReplaceExisting(name, PathData(path), card, &deleted) != 0 || deleted == FS_CODE_PROTECTED)
        return false;
    // Codes from FS_CODE_NOT_FOUND up to 0 count as success: a file that is already gone does not
    // hinder writing it again.
    if (deleted < FS_CODE_NOT_FOUND || deleted > 0) {
        ShowErrorBox(kErrMemory);
        return false;
    }
    return true;
}

// Shows a backup result; true when the backup is to be written again.
bool BackupResult(int code, bool card, const PathText& path)
{
    if (code == 0) {
        ShowMessageGroup(kGroupComplete);
    } else if (IsStorageFailure(code) || code == FS_CODE_WRONG_KIND || code == FS_CODE_NOT_FOUND) {
        FsErrorToBox(code);
    } else if (code == FS_CODE_PROTECTED) {
        ShowMessageGroup(kGroupProtected);
    } else if (code == FS_CODE_NAME_EXISTS) {
        // The one branch that can give true and so make BackupToStorage write again; the others
        // show their message and fall through to false.
        return ReplaceBackup(card, path);
    } else if (code == FS_CODE_NO_SPACE) {
        if (card)
            ShowErrorBox(kErrMemoryFull);
        else
            ShowMessageGroup(kGroupFragmentation);
    } else if (code > 0) {
        // A positive code is passed on as the error number itself; negative codes without a branch
        // of their own get the general error of the device below.
        ShowErrorBox(code);
    } else {
        ShowErrorBox(card ? kErrCard : kErrMemory);
    }
    return false;
}

// The backup file can be opened: true; otherwise its message, false.
bool BackupExists(const PathText& path)
{
    // Opening serves only as a test: results of 0 or more are handles, and the handle is closed at
    // once so that the restore does not find the file still open.
    const std::int32_t file = FileOpen(PathData(path));
    if (file >= 0) {
        FileClose(file);
        return true;
    }
    if (file == FS_CODE_NO_MORE || file == FS_CODE_NOT_FOUND)
        ShowMessageGroup(kGroupNoData);
    else if (file == FS_CODE_NOT_STORAGE)
        FsErrorToBox(file);
    return false;
}

// Messages differ from those after a save: FS_CODE_WRONG_KIND shows group 676 here but goes to
// FsErrorToBox in BackupResult. No branch asks for another try, hence no return value.
void RestoreResult(int code, bool card)
{
    if (code == 0)
        ShowMessageGroup(kGroupComplete);
    else if (code == FS_CODE_CORRUPT)
        ShowErrorBox(kErrData);
    else if (IsStorageFailure(code) || code == FS_CODE_PROTECTED)
        FsErrorToBox(code);
    else if (code == FS_CODE_WRONG_KIND)
        ShowMessageGroup(kGroupInvalidType);
    else if (code == FS_CODE_NO_SPACE)
        ShowErrorBox(kErrMemoryFull);
    else
        ShowErrorBox(card ? kErrCard : kErrMemory);
}

void TopCommand(std::int32_t code, ManagerState* manager)
{
    switch (code) {
    case kCodeMainMemory:
        McsItemListScreen(&kItemListMenu, &manager->list);
        break;
    case BROWSER_STORAGE_SWITCH:
        // The path lives in the manager rather than in this call, so the browser is given the same
        // buffer at each visit during a run.
        FileSelectScreen(kMessageStorageTitle, kAllFiles, &kBrowserMenu, &manager->list, manager->path,
                         FILE_LIST_STORAGE);
        break;
    case kCodeBackup:
        // The rows are released before the backup screen, where a restore may replace the main
        // memory they describe. The reset afterwards gives the next list screen, and the
        // destructor, a valid empty list.
        FileListFree(&manager->list);
        BackupMenu();
        FileListReset(&manager->list, FILE_LIST_MAIN);
        break;
    case kCodeOptimize:
        OptimizeStorage();
        break;
    default:
        // The SD item (681) opens nothing.
        break;
    }
}
} // namespace
} // namespace memory_manager

int MemoryManagerMain(int, std::uint16_t)
{
    memory_manager::ManagerState manager;
    SetKeyMenuMask(kListScreenKeyMask);
    std::int16_t modes[6];
    SaveMenuModes(modes);
    // The menu is registered under 0 before PushBaseMenu names that same 0, and both happen before
    // the first DrawMenuBar.
    RegisterMenu(0, HasSdCard() != 0 ? &memory_manager::kTopMenu : &memory_manager::kTopMenuWithoutCard);
    PushBaseMenu(0);
    for (;;) {
        // Redrawn on each pass because the screens opened by TopCommand leave their own picture
        // behind.
        memory_manager::DrawTopScreen();
        DrawMenuBar();
        std::int32_t code = 0;
        // Only codes that come with a result of 0 are dispatched; after other keys the screen is
        // simply drawn again.
        if (GetKey(&code) == 0)
            memory_manager::TopCommand(code, &manager);
    }
}

void BackupMenu()
{
    ShowBusy();
    BreakEnable();
    // A named object, so the menu frame lasts until EXIT leaves the function. It has to exist
    // before DrawBackupScreen, which draws the menu bar.
    const ScreenMenuFrame frame(0, &memory_manager::kBackupMenu, GetKeyMenuMask());
    memory_manager::DrawBackupScreen();
    // Nothing is redrawn in this loop; InOperationPopup brings the screen back after each
    // operation.
    for (;;) {
        const std::int32_t code = ReadControlKey();
        if (code == memory_manager::kCodeSave)
            memory_manager::InOperationPopup(BackupToStorage);
        else if (code == memory_manager::kCodeLoad)
            memory_manager::InOperationPopup(RestoreFromStorage);
        else if (code == KEY_CTRL_EXIT)
            return;
    }
}

void BackupToStorage()
{
    bool card = false;
    PathText path;
    if (!memory_manager::ChooseBackupPath(memory_manager::kMessageSaveTo, memory_manager::kMessageSaveBlank, &card, &path))
        return;
    if (card && ReturnZero() != 0)
        return;
    // A save checks the battery for either device, whereas RestoreFromStorage does so only for the
    // card.
    BatteryLowCheck(0);
    // The condition does all the work, so the body is empty. Suppose the first write gives
    // FS_CODE_NAME_EXISTS and the user agrees to replace: the old file is deleted, BackupResult
    // gives true, the second write returns 0, the completion message appears and the loop ends.
    while (memory_manager::BackupResult(McsBackupToFile(PathData(path)), card, path)) {
    }
}

void RestoreFromStorage()
{
    bool card = false;
    PathText path;
    if (!memory_manager::ChooseBackupPath(memory_manager::kMessageLoadFrom, memory_manager::kMessageLoadBlank, &card, &path))
        return;
    if (card)
        BatteryLowCheck(0);
    // Tested before the question, so the user is not asked to overwrite main memory when there is
    // no backup to load.
    if (!memory_manager::BackupExists(path))
        return;
    // Any answer other than F1 counts as no and leaves main memory untouched.
    if (YesNoPopup(memory_manager::kMessageOverwrite, 0) != KEY_CTRL_F1)
        return;
    memory_manager::RestoreResult(McsRestoreFromFile(PathData(path), 0), card);
}

void OptimizeStorage()
{
    // Without a card no question is asked and the storage memory is taken; with one, only the
    // second choice changes the device.
    const std::uint16_t* device = memory_manager::kStorageDevice;
    if (HasSdCard() != 0) {
        const int answer =
            ChoicePopup(memory_manager::kMessageOptimize, memory_manager::kMessageOptimizeBlank, memory_manager::kMessageChoiceStorage, memory_manager::kMessageChoiceCard);
        if (answer == kPopupCancel)
            return;
        if (answer == kChoiceSecond) {
            if (ReturnZero() != 0)
                return;
            device = memory_manager::kCardDevice;
        }
    }
    BatteryLowCheck(0);
    // Only negative results are failures; 0 and positive values both report completion.
    if (FsOptimizeDevice(device) < 0)
        ShowErrorBox(kErrMemory);
    else
        ShowMessageGroup(memory_manager::kGroupComplete);
}
