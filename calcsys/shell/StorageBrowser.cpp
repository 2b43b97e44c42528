// The storage file browser and its operations.
#include "calcsys/shell/StorageBrowser.h"

#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FileListView.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/StorageCopy.h"
#include "calcsys/shell/StoragePopups.h"
#include "calcsys/shell/StorageScreens.h"
#include "calcsys/shell/SystemSettings.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

namespace storage_browser {
namespace {
// Lists one folder level of a storage device on the screen and carries out the user's commands on
// it. FileSelectScreen puts the caller's menu record, pattern and title into g_browser, prepares
// the first list, then loops: draw, read a key, pass the code to Command, until Command reports
// the end. Operations read the list again through the working path in g_browser.work, which
// RefillRoot and OpenFolder rebuild when the level changes. The name forms call FolderMade,
// FolderRenamed or Found, whose true result closes the form. There is one g_browser, so a browser
// started inside another would overwrite its state.
constexpr int kMessageFolderName = 329;
constexpr int kMessageRename = 245;
constexpr int kMessageNotebookName = 543;
constexpr int kMessageSearch = 544;
constexpr int kMessageDelete = 522;
constexpr int kMessageDeleteNotebook = 545;
constexpr int kMessageNotebookQuestion = 546;
constexpr int kMessageDeleteAll = 462;
constexpr int kMessageSelectedData = 463;
constexpr int kGroupNotFound = 132;
constexpr int kGroupInvalidName = 673;
constexpr int kGroupProtected = 719;
constexpr int kCharacterSelectAll = 'A';
// LeaveLevel compares the caller's pattern with this text, so the pattern and not the device byte
// decides how EXIT behaves at the root.
const char kNotebookPattern[] = "*.g1e";
const char kLinkFolder[] = "@LINK";

// What the browser keeps while it runs: a copy of the caller's record, the
// working path and what the operations need to refill the list.
struct Browser {
    // The menu frame and the later RegisterMenu calls take this copy's address, so it has to stay
    // in place while the screen runs.
    MenuRecord menu{};
    PathText work;
    // The wildcard alone; LevelPath puts the device and the open folder in front of it.
    std::string pattern;
    int titleMessage = 0;
};
Browser g_browser;

// The low four bits of the device byte tell the device and the high four the notebook mode, so
// each test masks the other half away.
bool IsCard(const FileListState* list)
{
    return (list->device & 0x0F) == FILE_LIST_CARD;
}

bool IsNotebookMode(const FileListState* list)
{
    return (list->device & 0xF0) == FILE_LIST_NOTEBOOK;
}

bool IsFolderEntry(const FileListState* list, int k)
{
    // The bound is tested first because in an empty list even index 0 is no entry.
    return k < list->count && PackedIndexGet(list->entries[k].index, PACKED_FOLDER) != 0;
}

std::string EntryNameText(const FileListState* list, int k)
{
    return NameFieldText(FileEntryName(&list->entries[k]));
}

// The working path of the list's level: device path, "folder\" and the pattern.
PathText LevelPath(const FileListState* list, const std::string& pattern)
{
    PathText path = DevicePathText(list->device);
    // With folder DOC and pattern *.g1e the result is the device path followed by DOC\*.g1e; at
    // the root the folder part is left out. The append gets kFileNameBytes as its bound because a
    // name may fill the whole field without a zero byte.
    if (list->folder[0] != '\0') {
        PathAppend(&path, list->folder, kFileNameBytes);
        path.push_back(u'\\');
    }
    PathAppend(&path, pattern.c_str());
    return path;
}

void CursorTo(FileListState* list, int k)
{
    // An empty list has to leave here: its upper bound would be -1, and std::clamp needs a range
    // whose low end is not above its high end.
    if (list->count == 0)
        return;
    list->cursor = std::uint16_t(std::clamp(k, 0, list->count - 1));
    FileListFillSlots(list, list->cursor);
}

// Reset and fill again in the same folder; the cursor on entry k (the last
// entry when k is beyond the end).
void Refill(FileListState* list, const PathText& work, int k)
{
    // The folder name is carried around FileListReset by hand, so that the list still belongs to
    // the same level when it is filled again.
    char folder[kFileNameBytes];
    std::memcpy(folder, list->folder, sizeof folder);
    FileListReset(list, list->device);
    std::memcpy(list->folder, folder, sizeof folder);
    FileListFill(PathData(work), list, 1);
    CursorTo(list, k);
}

// Reset and fill at the root.
void RefillRoot(FileListState* list)
{
    // The folder is cleared first because LevelPath reads it and Refill carries it over; in
    // another order the list would be filled from the old level.
    list->folder[0] = '\0';
    g_browser.work = LevelPath(list, g_browser.pattern);
    Refill(list, g_browser.work, 0);
}

void Draw(FileListState* list)
{
    char title[kFileRowBytes];
    // With the folder name gone, the next EXIT on an empty card list is handled as at the root
    // instead of going up a level.
    if (list->count == 0 && IsCard(list))
        list->folder[0] = '\0';
    FileListTitle(g_browser.titleMessage, list, title);
    if (list->count > 0) {
        char rows[kFileListSlots][kFileRowBytes];
        FileListRowTexts(list, rows);
        FileListDraw(title, list, rows);
    } else if (IsCard(list)) {
        FileListNoCardPage(title, list);
    } else {
        FileListEmptyPage(title, list);
    }
    DrawMenuBar();
}

// The path of the entry under the cursor into the caller's buffer.
void HandBack(const FileListState* list, int k, std::uint16_t* path)
{
    FileEntryPath(list, k, path);
}

// ---- the first list of a visit

void FirstList(FileListState* list, const std::uint16_t* path, int device)
{
    const PathText root = DevicePathText(device);
    // Another device or a list that cannot be reused starts again at the device's root. Otherwise
    // the caller's list keeps its open folder, and only the working path is rebuilt from it.
    if (list->device != device || !FileListCanReuse(list)) {
        g_browser.work = root;
        PathAppend(&g_browser.work, g_browser.pattern.c_str());
        FileListReset(list, std::uint8_t(device));
        FileListFill(PathData(g_browser.work), list, 1);
    } else {
        std::uint16_t chosen[kFilePathChars];
        FileEntryPath(list, list->cursor < list->count ? list->cursor : 0, chosen);
        g_browser.work = LevelPath(list, g_browser.pattern);
        // The list stays as it is when its cursor entry is the path handed back last.
        if (!std::equal(chosen, chosen + kFilePathChars / 2 + 1, path))
            Refill(list, g_browser.work, 0);
    }
    if (list->count == 0)
        return;
    // The last part of the caller's path picks the entry for the cursor; an empty path, as on a
    // first visit, puts it on the first entry.
    const std::string name = PathLastName(path);
    if (name.empty())
        CursorTo(list, 0);
    else
        FileListPlaceCursor(list, "", name.c_str(), 1);
}

// ---- EXIT and QUIT

// True when the key ends the screen.
bool LeaveLevel(FileListState* list, std::uint16_t* path)
{
    // An open folder is tested before everything else, so EXIT goes up one level in the notebook's
    // list and in the link application too.
    if (list->folder[0] != '\0') {
        // RefillRoot clears list->folder, so the name is saved first to put the cursor on the
        // folder just left. The extra byte ends a name that fills the field.
        char folder[kFileNameBytes + 1] = {};
        std::memcpy(folder, list->folder, kFileNameBytes);
        // OpenFolder took the folder items out of the menu; registering the full record brings
        // them back for the root.
        RegisterMenu(0, &g_browser.menu);
        RefillRoot(list);
        FileListPlaceCursor(list, "", folder, 1);
        return false;
    }
    if (strcasecmp(g_browser.pattern.c_str(), kNotebookPattern) == 0) {
        // The notebook's list is left through its other keys.
        CursorTo(list, 0);
        return false;
    }
    if (IsCurrentFolder(kLinkFolder) != 0) {
        if (list->count > 0) {
            CursorTo(list, 0);
            HandBack(list, 0, path);
        } else {
            // With no entry to hand back, the caller gets an empty path and not the one from its
            // last visit.
            path[0] = 0;
        }
    }
    return true;
}

// Storage results that a name form shows and stays open on.
bool IsStayResult(int code)
{
    return IsStorageFailure(code) || code == FS_CODE_WRONG_KIND || code == FS_CODE_PROTECTED ||
           code == FS_CODE_NOT_FOUND;
}

// ---- the commands

bool NeedsEntries(std::int32_t code)
{
    // The codes listed here work without an entry. The rest are dropped on an empty list, since
    // commands such as open, select and delete index list->entries at the cursor.
    switch (code) {
    case FILE_MENU_NEW:
    case FILE_MENU_MAKE_FOLDER:
    case BROWSER_DEVICE_SWITCH:
    case BROWSER_STORAGE_SWITCH:
    case KEY_CTRL_EXIT:
    case KEY_CTRL_QUIT:
        return false;
    default:
        return true;
    }
}

void Copy(FileListState* list)
{
    // Only a storage failure makes the list be read again; after a finished or cancelled copy it
    // stays as it was, marks included.
    if (IsStorageFailure(CopyMarked(list)))
        Refill(list, g_browser.work, 0);
}

// Handles one command; true when it ends the screen.
bool Command(std::int32_t code, FileListState* list, std::uint16_t* path)
{
    std::uint16_t work[kFilePathChars];
    switch (code) {
    case KEY_CTRL_UP:
        FileListCursorUp(list);
        return false;
    case KEY_CTRL_DOWN:
        FileListCursorDown(list);
        return false;
    case KEY_CTRL_EXE:
    case FILE_MENU_OPEN:
        if (IsFolderEntry(list, list->cursor)) {
            // OpenFolder rewrites a plain character buffer, so the working path goes out into one
            // and is read back afterwards.
            PathCopyOut(g_browser.work, work);
            OpenFolder(work, list);
            g_browser.work = PathOf(work);
            return false;
        }
        // Outside notebook mode EXE opens folders only; a file is handed back through the open
        // item.
        if (code == KEY_CTRL_EXE && !IsNotebookMode(list))
            return false;
        HandBack(list, list->cursor, path);
        return true;
    case FILE_MENU_SELECT:
        FileListToggleMark(list);
        return false;
    case FILE_MENU_SELECT_ALL:
        FileListMarkAll(list);
        return false;
    case KEY_CTRL_DEL:
    case FILE_MENU_DELETE:
        PathCopyOut(g_browser.work, work);
        DeleteEntries(work, list);
        return false;
    case FILE_MENU_COPY:
        Copy(list);
        return false;
    case FILE_MENU_MAKE_FOLDER:
        MakeFolder(list);
        return false;
    case FILE_MENU_RENAME:
        if (IsFolderEntry(list, list->cursor))
            RenameFolder(list);
        return false;
    case FILE_MENU_SEARCH:
        SearchEntry(list);
        return false;
    case FILE_MENU_NEW: {
        // The form's three results part here: 1 ends the screen with the path set, 0 stays on the
        // unchanged list, and -1 stays after reading the list again.
        const int made = NewNotebookName(list, path);
        if (made < 0)
            Refill(list, g_browser.work, 0);
        return made == 1;
    }
    case FILE_MENU_TRANSMIT:
        CursorTo(list, 0);
        HandBack(list, 0, path);
        return true;
    case BROWSER_DEVICE_SWITCH:
    case BROWSER_STORAGE_SWITCH:
        // The path is left untouched; the returned code alone tells the caller what to switch.
        return true;
    case KEY_CTRL_EXIT:
    case KEY_CTRL_QUIT:
        return LeaveLevel(list, path);
    default:
        return false;
    }
}

// ---- deleting

// The cursor entry, after its question.
void DeleteCursorEntry(const PathText& work, FileListState* list)
{
    const bool notebook = IsNotebookMode(list);
    // Folders cannot be deleted from the notebook's list, and no question is asked.
    if (notebook && IsFolderEntry(list, list->cursor))
        return;
    const int answer = notebook ? YesNoPopup(kMessageDeleteNotebook, kMessageNotebookQuestion)
                                : YesNoPopup(kMessageDelete, kMessageSelectedData);
    if (answer != KEY_CTRL_F1)
        return;
    // The card hook: a calculator-side check that always lets the delete go ahead here.
    if (IsCard(list) && ReturnZero() != 0)
        return;
    ShowBusy();
    BreakEnable();
    // A nonzero battery result stops the delete in notebook mode only; elsewhere the call is made
    // and its result ignored.
    if (BatteryLowCheck(0) != 0 && notebook)
        return;
    std::uint16_t path[kFilePathChars];
    FileEntryPath(list, list->cursor, path);
    if (DeleteChosenEntry(path) == FS_CODE_PROTECTED) {
        ShowMessageGroup(kGroupProtected);
        return;
    }
    // The cursor is passed by value before the reset and clamped after the fill. Deleting entry 4
    // of 5 leaves 4 entries, so the cursor lands on 3.
    Refill(list, work, list->cursor);
}

// The marked entries in list order. A break stops at once; the list is
// read again in every case where something was deleted, so that it never
// shows files that are gone.
void DeleteMarkedEntries(const PathText& work, FileListState* list)
{
    if (!FileListAnyMarked(list) || YesNoPopup(kMessageDeleteAll, kMessageSelectedData) != KEY_CTRL_F1)
        return;
    if (IsCard(list) && ReturnZero() != 0)
        return;
    BatteryLowCheck(0);
    BreakEnable();
    int deleted = 0;
    int cursor = 0;
    bool broken = false;
    // The indexes stay valid through the loop because the list is not refilled until all deletes
    // are over.
    for (int k = 0; k < list->count; ++k) {
        if (PackedIndexGet(list->entries[k].index, PACKED_MARKED) == 0)
            continue;
        // The key producer gets a turn, so that Break can arrive between deletes.
        HostSleep(0);
        if (BreakPressed() != 0) {
            // The break is used up: the browser's next operation starts without one.
            BreakDisable();
            BreakEnable();
            broken = true;
            break;
        }
        std::uint16_t path[kFilePathChars];
        FileEntryPath(list, k, path);
        if (DeleteChosenEntry(path) == FS_CODE_PROTECTED) {
            ShowMessageGroup(kGroupProtected);
            break;
        }
        // k less the earlier deletes is the place this entry would have in the new list. Deleting
        // 1, 3 and 4 gives 1, 2 and 2, and index 2 then holds the old entry 5, the one after the
        // last deleted.
        cursor = k - deleted;
        ++deleted;
    }
    if (deleted > 0)
        Refill(list, work, cursor);
    // The box waits until the list has been read again, so what follows it is drawn from current
    // entries.
    if (broken)
        ShowErrorBox(kErrBreak);
}

// ---- the name forms' storage results

bool FolderMade(FileListState* list, const char* name)
{
    BatteryLowCheck(0);
    // The new folder goes directly under the device, whatever level is open, because folders do
    // not nest; that is why success goes back to the root.
    PathText path = DevicePathText(list->device);
    PathAppend(&path, name);
    const int code = FileCreate(PathData(path), FS_CREATE_FOLDER, nullptr);
    if (code == 0) {
        RefillRoot(list);
        return true;
    }
    // These are results another name may cure, so the form stays open; the ones below close it
    // after their box.
    if (IsStayResult(code) || code == FS_CODE_NAME_EXISTS) {
        FsErrorToBox(code);
        return false;
    }
    if (code == FS_CODE_RECORDS_FULL || code == FS_CODE_NO_SPACE)
        ShowErrorBox(kErrMemoryFull);
    else
        ShowErrorBox(IsCard(list) ? kErrCard : kErrMemory);
    return true;
}

bool FolderRenamed(FileListState* list, const char* name)
{
    BatteryLowCheck(0);
    std::uint16_t old[kFilePathChars];
    // The old path comes from the cursor entry, so the cursor must still be on the folder being
    // renamed when the form calls this.
    FileEntryPath(list, list->cursor, old);
    PathText path = DevicePathText(list->device);
    PathAppend(&path, name);
    const int code = FileRename(old, PathData(path));
    if (code == 0) {
        RefillRoot(list);
        // RefillRoot leaves the cursor on entry 0; this moves it to the folder under its new name.
        FileListPlaceCursor(list, "", name, 1);
        return true;
    }
    if (code == FS_CODE_NAME_EXISTS) {
        ShowMessageGroup(kGroupInvalidName);
        return false;
    }
    if (code == FS_CODE_NO_SPACE) {
        ShowErrorBox(kErrMemoryFull);
        return true;
    }
    if (IsStayResult(code))
        FsErrorToBox(code);
    return false;
}

bool Found(FileListState* list, const char* text)
{
    // Typing AB searches with AB*.*, so the text has to match from the start of a name.
    PathText pattern;
    PathAppend(&pattern, text);
    PathAppend(&pattern, "*.*");
    const int first = FileListStep(list, list->cursor, FILE_STEP_FIRST);
    const int last = FileListStep(list, list->cursor, FILE_STEP_LAST);
    for (int k = first; k < list->count; k = FileListStep(list, k, FILE_STEP_NEXT)) {
        PathText name;
        PathAppend(&name, EntryNameText(list, k).c_str());
        if (FsWildcardMatch(PathData(pattern), PathData(name)) != 0) {
            // Only a main-memory list passes its open group on to the cursor placement; storage
            // and card lists pass an empty one.
            const bool inGroup = (list->device & 0x0F) == FILE_LIST_MAIN && list->folder[0] != '\0';
            char group[kFileNameBytes + 1] = {};
            if (inGroup)
                std::memcpy(group, list->folder, kFileNameBytes);
            FileListPlaceCursor(list, group, EntryNameText(list, k).c_str(), 1);
            return true;
        }
        // Tested after the match, so that the last entry is searched too and no step is taken
        // beyond it.
        if (k == last)
            break;
    }
    ShowMessageGroup(kGroupNotFound);
    return false;
}
} // namespace
} // namespace storage_browser

int FileSelectScreen(int titleMessage, const char* pattern, const MenuRecord* menuRecord, FileListState* list,
                     std::uint16_t* path, int device)
{
    ShowBusy();
    BreakEnable();
    // pattern and menuRecord must not be null: both are copied at once, before the menu frame
    // takes the address of the copy.
    storage_browser::g_browser.menu = *menuRecord;
    storage_browser::g_browser.pattern = pattern;
    storage_browser::g_browser.titleMessage = titleMessage;
    const ScreenMenuFrame frame(0, &storage_browser::g_browser.menu, kListScreenKeyMask);
    storage_browser::FirstList(list, path, device);
    for (;;) {
        storage_browser::Draw(list);
        std::int32_t code = 0;
        // A nonzero result means that a character was typed. A stands for select all, and any
        // other character becomes 0, which is skipped below.
        if (GetKey(&code) != 0)
            code = code == storage_browser::kCharacterSelectAll ? std::int32_t(FILE_MENU_SELECT_ALL) : 0;
        if (code == 0 || (storage_browser::NeedsEntries(code) && list->count == 0))
            continue;
        if (storage_browser::Command(code, list, path))
            return code;
    }
}

void OpenFolder(std::uint16_t* workPath, FileListState* list)
{
    // The cursor must be on a folder entry, which Command checks. Mark and name are read before
    // FileListReset because they live in the entries it resets.
    const int k = list->cursor;
    const bool marked = PackedIndexGet(list->entries[k].index, PACKED_MARKED) != 0;
    // The pattern is taken from the end of workPath and not from g_browser, so the function
    // depends on its arguments for it.
    const std::string pattern = PathLastName(workPath);
    const std::string folder = storage_browser::EntryNameText(list, k);
    FileListReset(list, list->device);
    // string::copy writes no zero byte, so a name of full length leaves the field without one, and
    // readers have to bound it by kFileNameBytes.
    folder.copy(list->folder, kFileNameBytes);
    const PathText work = storage_browser::LevelPath(list, pattern);
    PathCopyOut(work, workPath);
    FileListFill(workPath, list, 1);
    storage_browser::CursorTo(list, 0);
    // A mark on the folder passes to everything in it.
    if (marked)
        FileListMarkAll(list);
    MenuRemoveFolderOps();
}

void MakeFolder(FileListState* list)
{
    RunNameForm(storage_browser::kMessageFolderName, NameChars::File, [list](const char* name) { return storage_browser::FolderMade(list, name); });
    RegisterMenu(0, &storage_browser::g_browser.menu);
}

void RenameFolder(FileListState* list)
{
    RunNameForm(storage_browser::kMessageRename, NameChars::File, [list](const char* name) { return storage_browser::FolderRenamed(list, name); });
}

void DeleteEntries(const std::uint16_t* workPath, FileListState* list)
{
    const PathText work = PathOf(workPath);
    // With a select item in the menu the marked entries are deleted, and nothing happens when none
    // is marked; without one it is the cursor entry.
    if (!MenuHasSelect())
        storage_browser::DeleteCursorEntry(work, list);
    else
        storage_browser::DeleteMarkedEntries(work, list);
}

void SearchEntry(FileListState* list)
{
    // Found uses nothing from g_browser, so this also works on a list that no browser is showing.
    RunNameForm(storage_browser::kMessageSearch, NameChars::Program, [list](const char* text) { return storage_browser::Found(list, text); });
}

int NewNotebookName(FileListState* list, std::uint16_t* path)
{
    // Stays 0 when the form is left without a name; both ways through the callback set it and
    // close the form.
    int result = 0;
    RunNameForm(storage_browser::kMessageNotebookName, NameChars::File, [&](const char* name) {
        if (storage_browser::IsCard(list) && SdCardCheck(1) != 0) {
            path[0] = 0;
            result = -1;
            return true;
        }
        // The typed name takes the place of the pattern, so the open folder is put in front of it.
        PathText made = storage_browser::LevelPath(list, name);
        PathCopyOut(made, path);
        result = 1;
        return true;
    });
    return result;
}
