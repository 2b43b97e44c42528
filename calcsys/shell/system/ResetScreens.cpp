// The reset screens: two pages of function keys, a confirmation popup per
// reset, the resets themselves and the deletion of storage files by kind.
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/system/SystemManager.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/StoragePopups.h"
#include "calcsys/shell/SystemSettings.h"
#include "calcsys/shell/system/SystemScreens.h"

using namespace system_screens;

namespace reset_screens {
namespace {

enum : int { CODE_NEXT_PAGE = 9, CODE_FIRST_PAGE = 10 };
constexpr int kPageMenuFirst = 0;
constexpr int kPageMenuWithCard = 1;
constexpr int kPageMenuWithoutCard = 2;
constexpr int kPageMenuCount = 3;
constexpr MenuRecord kPageMenus[kPageMenuCount] = {
    {{{996, MENU_ACTION_CONTROL, RESET_SETUP},
      {791, MENU_ACTION_CONTROL, RESET_MAIN},
      {997, MENU_ACTION_CONTROL, RESET_ADDIN},
      {1000, MENU_ACTION_CONTROL, RESET_STORAGE},
      {998, MENU_ACTION_CONTROL, RESET_ADDIN_AND_STORAGE},
      {kNextPageIcon, MENU_ACTION_CONTROL, CODE_NEXT_PAGE}}},
    {{{999, MENU_ACTION_CONTROL, RESET_MAIN_AND_STORAGE},
      {949, MENU_ACTION_CONTROL, RESET_ALL},
      {681, MENU_ACTION_CONTROL, RESET_CARD},
      {0, 0, 0},
      {0, 0, 0},
      {kNextPageIcon, MENU_ACTION_CONTROL, CODE_FIRST_PAGE}}},
    {{{999, MENU_ACTION_CONTROL, RESET_MAIN_AND_STORAGE},
      {949, MENU_ACTION_CONTROL, RESET_ALL},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {kNextPageIcon, MENU_ACTION_CONTROL, CODE_FIRST_PAGE}}},
};
constexpr int kFirstPageLines[kScreenLines] = {334, 335, 336, 337, 338, 525, 526};
constexpr int kCardPageLines[kScreenLines] = {334, 650, 651, 652, 0, 0, 526};
constexpr int kNoCardPageLines[kScreenLines] = {334, 650, 651, 0, 0, 0, 526};

// The popups.
constexpr int kFrameSize = 5;
constexpr int kQuestion = 527;
constexpr int kDone = 531;
constexpr int kYes = 2;
constexpr int kNo = 3;
constexpr int kPressExit = 1;

const std::uint16_t kStorageDevice[] = {'f', 'l', 's', '0', 0};
const std::uint16_t kStorageRoot[] = {'\\', '\\', 'f', 'l', 's', '0', 0};
// Search classes that name no entry of the folder.
constexpr int kClassDot = 8;
constexpr int kClassDotDot = 9;
constexpr int kClassSkipped = 10;

// How a reset went: a negative code, and whether it came from deleting
// files (the storage popups tell those apart) or from an optimisation or
// format (Memory ERROR).
struct ResetResult {
    int code;
    bool deleting;
};

// Deletes the mode's files, then optimises the storage memory.
ResetResult DeleteAndOptimise(int mode)
{
    BreakEnable();
    ShowBusy();
    const int deleted = DeleteStorageTree(kStorageRoot, mode);
    if (deleted < 0)
        return {deleted, true};
    // The optimisation keeps the notebook's work file: the add-in reset
    // keeps it like any other data file, and the data reset has already
    // deleted it.
    return {FsOptimizeDeviceKeep(kStorageDevice), false};
}

ResetResult ResetSetup()
{
    SetupInitAll();
    return {0, false};
}
ResetResult ResetMain()
{
    SystemReset();
    return {0, false};
}
ResetResult ResetAddins() { return DeleteAndOptimise(DELETE_ADDINS); }
ResetResult ResetStorage() { return DeleteAndOptimise(DELETE_DATA_FILES); }
ResetResult ResetAddinsAndStorage() { return {FormatStorage(), false}; }
ResetResult ResetMainAndStorage()
{
    SystemReset();
    return DeleteAndOptimise(DELETE_DATA_FILES);
}
ResetResult ResetAll() { return {SystemResetAll(), false}; }

// One reset: the confirmation popup's size, the item lines and the work.
struct ResetRow {
    int code;
    int popup;
    int lines[2];
    ResetResult (*run)();
};
constexpr ResetRow kResets[] = {
    {RESET_SETUP, 5, {340, 0}, ResetSetup},
    {RESET_MAIN, 5, {341, 0}, ResetMain},
    {RESET_ADDIN, 5, {343, 0}, ResetAddins},
    {RESET_STORAGE, 5, {344, 0}, ResetStorage},
    {RESET_ADDIN_AND_STORAGE, 5, {343, 344}, ResetAddinsAndStorage},
    {RESET_MAIN_AND_STORAGE, 6, {341, 344}, ResetMainAndStorage},
    {RESET_ALL, 5, {345, 0}, ResetAll},
    {RESET_CARD, 0, {0, 0}, nullptr},
};

const ResetRow* FindReset(int code)
{
    for (const ResetRow& row : kResets)
        if (row.code == code)
            return &row;
    return nullptr;
}

void ShowPage(bool first)
{
    PopMenuContext();
    if (first) {
        MessageLines(kFirstPageLines);
        PushMenuContext(kPageMenuFirst);
    } else {
        const bool card = HasSdCard() != 0;
        MessageLines(card ? kCardPageLines : kNoCardPageLines);
        PushMenuContext(card ? kPageMenuWithCard : kPageMenuWithoutCard);
    }
}

// The popup of a reset: the title line, the item lines and two more lines.
void OpenResetPopup(int size, int title, const ResetRow& row, int line5, int line6)
{
    PopupOpen(size);
    DrawPopupFrame(kFrameSize);
    PrintMessageAt(1, 2, title);
    for (int k = 0; k < 2; ++k)
        if (row.lines[k] != 0)
            PrintMessageAt(1, 3 + k, row.lines[k]);
    if (line5 != 0)
        PrintMessageAt(1, 5, line5);
    PrintMessageAt(1, 6, line6);
}

// Waits for F1 (true) or EXIT, F6 or QUIT (false). Resets of the storage
// memory go on only when the battery is not low.
bool Confirmed(const ResetRow& row)
{
    for (;;) {
        std::int32_t code = 0;
        if (GetKey(&code) == 1)
            continue;
        if (code == KEY_CTRL_EXIT || code == KEY_CTRL_F6 || code == KEY_CTRL_QUIT)
            return false;
        if (code != KEY_CTRL_F1)
            continue;
        if (row.code >= RESET_ADDIN && BatteryLowCheck(1) != 0)
            continue;
        return true;
    }
}

// A failed reset is reported instead of "Reset!".
void ShowFailure(const ResetResult& result)
{
    if (result.deleting)
        FsErrorToBox(result.code);
    else
        ShowErrorBox(kErrMemory);
}

bool IsSearchEntry(int fileClass)
{
    return fileClass != kClassDot && fileClass != kClassDotDot && fileClass != kClassSkipped;
}

// One entry of a folder, read before anything in it is deleted.
struct FolderEntry {
    std::vector<std::uint16_t> name;
    bool folder;
};

// The entries of a folder: 0, or the search's failure.
int ReadFolder(const std::vector<std::uint16_t>& folder, std::vector<FolderEntry>* entries)
{
    std::vector<std::uint16_t> pattern(folder.begin(), folder.end() - 1);
    for (char c : std::string("\\*.*"))
        pattern.push_back(static_cast<std::uint16_t>(static_cast<unsigned char>(c)));
    pattern.push_back(0);
    std::int32_t search = -1;
    std::uint16_t name[kFsHostPathMax + 1] = {};
    FsEntryInfo info{};
    int code = FileFindFirst(pattern.data(), &search, name, &info);
    for (; code == 0; code = FileFindNext(search, name, &info)) {
        if (IsSearchEntry(info.fileClass))
            entries->push_back({std::vector<std::uint16_t>(name, name + FsNameLength(name)), info.fileClass == 0});
        std::fill(std::begin(name), std::end(name), 0);
    }
    if (search >= 0)
        FileFindClose(search);
    return code == FS_CODE_NO_MORE || code == FS_CODE_NOT_FOUND ? 0 : code;
}

// Whether the mode keeps a file: only names with an extension of exactly
// three characters are kept; the add-in deletion keeps the others, the data
// deletion keeps the add-ins.
bool KeepsFile(const std::vector<std::uint16_t>& name, int mode)
{
    std::size_t dot = name.size();
    for (std::size_t k = 0; k < name.size(); ++k)
        if (name[k] == '.')
            dot = k;
    if (dot == name.size() || name.size() - dot - 1 != 3)
        return false;
    std::vector<std::uint16_t> extension(name.begin() + std::ptrdiff_t(dot) + 1, name.end());
    extension.push_back(0);
    return IsAddInExtension(extension.data()) == (mode == DELETE_DATA_FILES);
}

} // namespace
} // namespace reset_screens

bool IsAddInExtension(const std::uint16_t* extension)
{
    static const char* const kAddInExtensions[] = {"g1a", "g1l", "g1n"};
    for (const char* candidate : kAddInExtensions) {
        int k = 0;
        for (; k < 3; ++k) {
            const std::uint16_t c = extension[k];
            const std::uint16_t lower = c >= 'A' && c <= 'Z' ? std::uint16_t(c - 'A' + 'a') : c;
            if (lower != static_cast<unsigned char>(candidate[k]))
                break;
        }
        if (k == 3 && extension[3] == 0)
            return true;
    }
    return false;
}

int DeleteStorageTree(const std::uint16_t* folderPath, int mode)
{
    const std::vector<std::uint16_t> folder(folderPath, folderPath + FsNameLength(folderPath) + 1);
    std::vector<reset_screens::FolderEntry> entries;
    if (const int code = reset_screens::ReadFolder(folder, &entries))
        return code;
    int kept = 0;
    for (const reset_screens::FolderEntry& entry : entries) {
        if (!entry.folder && reset_screens::KeepsFile(entry.name, mode)) {
            kept = 1;
            continue;
        }
        std::vector<std::uint16_t> path(folder.begin(), folder.end() - 1);
        path.push_back('\\');
        path.insert(path.end(), entry.name.begin(), entry.name.end());
        // A path the file interface could not take is not followed.
        if (path.size() > std::size_t(kFsHostPathMax))
            return FS_CODE_NOT_FOUND;
        path.push_back(0);
        if (entry.folder) {
            const int inner = DeleteStorageTree(path.data(), mode);
            if (inner < 0)
                return inner;
            if (inner == 1) {
                kept = 1;
                continue;
            }
        }
        if (const int code = FileDelete(path.data()); code < 0)
            return code;
    }
    return kept;
}

int DeleteStorageFiles(int mode)
{
    return reset_screens::DeleteAndOptimise(mode).code;
}

void ResetConfirm(int code)
{
    const reset_screens::ResetRow* row = reset_screens::FindReset(code);
    if (row == nullptr)
        return;
    if (row->run == nullptr) {
        ShowErrorBox(kErrNoCard); // this system has no SD card to reset
        return;
    }
    reset_screens::OpenResetPopup(row->popup, reset_screens::kQuestion, *row, reset_screens::kYes, reset_screens::kNo);
    const bool confirmed = reset_screens::Confirmed(*row);
    PopupClose(row->popup);
    if (!confirmed)
        return;
    BreakEnable();
    ShowBusy();
    const reset_screens::ResetResult result = row->run();
    HostDisplayUpdate();
    if (result.code < 0) {
        reset_screens::ShowFailure(result);
        return;
    }
    reset_screens::OpenResetPopup(reset_screens::kFrameSize, reset_screens::kDone, *row, 0, reset_screens::kPressExit);
    WaitExitOrQuit();
    PopupClose(reset_screens::kFrameSize);
    if (code == RESET_ALL)
        HostDisplayUpdate();
}

void ResetScreen()
{
    const std::uint16_t mask = GetKeyMenuMask();
    SetKeyMenuMask(kScreenMask);
    const MenuRecord* saved[reset_screens::kPageMenuCount] = {};
    SaveMenuSlots(0, reset_screens::kPageMenuCount - 1, saved);
    for (int id = 0; id < reset_screens::kPageMenuCount; ++id)
        RegisterMenu(id, &reset_screens::kPageMenus[id]);
    // The pages swap the context's menu; the scope pops whichever is shown.
    MenuContextScope menuContext(reset_screens::kPageMenuFirst);
    reset_screens::ShowPage(true);
    for (;;) {
        const std::int32_t code = ReadControlCode();
        if (IsExitOrQuit(code))
            break;
        if (code == reset_screens::CODE_NEXT_PAGE || code == reset_screens::CODE_FIRST_PAGE) {
            reset_screens::ShowPage(code == reset_screens::CODE_FIRST_PAGE);
        } else if (code >= RESET_ADDIN && code <= RESET_MAIN_AND_STORAGE) {
            // A calculator-side check that always lets these resets go on here.
            if (ReturnZero() == 0)
                ResetConfirm(code);
        } else if (reset_screens::FindReset(code) != nullptr) {
            ResetConfirm(code);
        }
    }
    menuContext.Close();
    RestoreMenuSlots(0, reset_screens::kPageMenuCount - 1, saved);
    ClearKeyMenuMask();
    SetKeyMenuMask(mask);
}
