// The main-memory item list.
#include "calcsys/shell/McsItemList.h"

#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsFile.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FileListView.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/StorageBrowser.h"
#include "calcsys/shell/StorageCopy.h"
#include "calcsys/shell/StoragePopups.h"
#include "calcsys/shell/StorageScreens.h"
#include "calcsys/shell/SystemSettings.h"

#include <cstring>
#include <string>
#include <vector>

namespace mcs_item_list {
namespace {
// Runs the screen that lists main-memory items in groups, and deletes the marked ones or copies
// them to a storage file. McsItemListScreen draws the list, reads a key and hands it to Command,
// which calls the McsItem functions. They share one FileListState: header rows are followed
// directly by their member rows, marks are flags in each entry's packed index, and folder names
// the open group or is empty at the top level. Deleting changes the row numbers, so the list is
// then filled again and the cursor is found by name.
constexpr int kMessageTitle = 504;
constexpr int kMessageFileName = 317;
constexpr int kMessageDeleteAll = 462;
constexpr int kMessageSelectedData = 463;
constexpr int kMessageCopyTo = 660;
constexpr int kMessageBlank = 661;
constexpr int kGroupComplete = 370;
constexpr int kGroupMemoryFull = 108;
constexpr int kGroupFragmentation = 669;
constexpr int kGroupInvalidName = 673;
constexpr int kGroupProtected = 719;
constexpr int kNamePopupSize = 1;
constexpr int kListRows = 5;
// The three header sizes feed SizeOfMarked, whose total is passed to McsFileBegin.
constexpr std::uint32_t kFileHeaderBytes = 32;
constexpr std::uint32_t kGroupHeaderBytes = 20;
constexpr std::uint32_t kItemHeaderBytes = 24;
constexpr int kCharacterSelectAll = 'A';
const char kExtension[] = ".g1m";
const char kSetupRow[] = "SETUP";
const char kAlphaRow[] = "ALPHA MEM";

bool Flag(const FileListState* list, int k, int field)
{
    return PackedIndexGet(list->entries[k].index, field) != 0;
}

void SetMark(FileListState* list, int k, bool on)
{
    PackedIndexSet(&list->entries[k].index, PACKED_MARKED, on ? 1 : 0);
}

std::string RowName(FileListState* list, int k)
{
    return NameFieldText(FileEntryName(&list->entries[k]));
}

bool IsHeader(const FileListState* list, int k)
{
    return Flag(list, k, PACKED_FOLDER);
}

bool IsMember(const FileListState* list, int k)
{
    return Flag(list, k, PACKED_MEMBER);
}

// The members of header h: h + 1 .. end - 1.
int MembersEnd(const FileListState* list, int h)
{
    // With a header at 2 and members at 3 and 4, the result is 5; a header without members gives h
    // + 1.
    int k = h + 1;
    while (k < list->count && IsMember(list, k))
        ++k;
    return k;
}

int HeaderOf(const FileListState* list, int k)
{
    // A header is its own answer. Without any header above, the walk stops at row 0.
    while (k > 0 && !IsHeader(list, k))
        --k;
    return k;
}

void CursorTo(FileListState* list, int k)
{
    // An empty list has no row to stand on, so cursor and slots stay as they are.
    if (list->count == 0)
        return;
    list->cursor = std::uint16_t(k);
    FileListFillSlots(list, k);
}

void Refill(FileListState* list)
{
    // The reset has to come first, since McsItemListFill passes the list's count and entries on to
    // McsListGroups.
    FileListReset(list, FILE_LIST_MAIN);
    McsItemListFill(list);
}

void Draw(FileListState* list)
{
    char title[kFileRowBytes];
    char rows[kFileListSlots][kFileRowBytes];
    FileListTitle(kMessageTitle, list, title);
    FileListRowTexts(list, rows);
    FileListDraw(title, list, rows);
    DrawMenuBar();
}

// ---- deleting

// Every item a row stands for.
std::vector<McsListRecord> RowItems(const FileEntry* row)
{
    std::vector<McsListRecord> items;
    McsRowNames names(row);
    McsListRecord record{};
    // A negative next means there is no record. A next of 0 comes with a valid record that is the
    // last one, so it is stored before the loop stops.
    for (int next = McsListFirst(names.kind, names.group, &record); next >= 0;
         next = McsListNext(names.kind, names.group, next, &record)) {
        items.push_back(record);
        if (next == 0)
            break;
    }
    return items;
}

void DeleteRow(FileListState* list, int k)
{
    const std::string name = RowName(list, k);
    // These two rows are recognised by their names and are reset through their own functions
    // instead of being deleted item by item.
    if (name == kAlphaRow) {
        AlphaClearAll();
        return;
    }
    if (name == kSetupRow) {
        SetupInitAll();
        return;
    }
    // RowItems collects all records before the first delete, so the deletions cannot disturb the
    // walk through the group.
    for (const McsListRecord& record : RowItems(&list->entries[k]))
        McsDeleteItem(record.folder, record.item);
}

// The row the cursor goes to after a delete, by group (empty at the top level) and name.
struct RowKey {
    std::string group;
    std::string name;
    bool set = false;
};

RowKey KeyOf(FileListState* list, int k)
{
    RowKey key;
    // Names are kept instead of a row number, because row numbers shift when the list is refilled.
    key.group = IsMember(list, k) ? RowName(list, HeaderOf(list, k)) : "";
    key.name = RowName(list, k);
    key.set = true;
    return key;
}

bool OnCurrentLevel(FileListState* list, int k)
{
    // At the top level only rows that are not members count; inside a group, only the members of
    // that group.
    if (list->folder[0] == '\0')
        return !IsMember(list, k);
    return IsMember(list, k) && RowName(list, HeaderOf(list, k)) == NameFieldText(list->folder);
}

// Deletes the marked rows; the row the cursor goes to afterwards.
RowKey DeleteMarkedRows(FileListState* list)
{
    // For rows A, B, C, D with B marked, kept is first A and then C, and D no longer changes it.
    // If nothing follows the deleted row on this level, A stays. When every row of the level is
    // deleted, set remains false.
    RowKey kept;
    bool deletedAny = false;
    bool awaitingRow = false;
    for (int k = 0; k < list->count; ++k) {
        const bool marked = Flag(list, k, PACKED_MARKED);
        if (!marked) {
            // The last row before the first deletion, then the first after each later one.
            if (OnCurrentLevel(list, k) && (!deletedAny || awaitingRow)) {
                kept = KeyOf(list, k);
                awaitingRow = false;
            }
            continue;
        }
        // A marked header holds no items of its own here; its marked members are deleted one by
        // one.
        if (IsHeader(list, k))
            continue;
        DeleteRow(list, k);
        deletedAny = true;
        awaitingRow = true;
        const std::string name = RowName(list, k);
        // These rows are reset and not removed, so the cursor returns to the row itself.
        if (name == kAlphaRow || name == kSetupRow) {
            kept = KeyOf(list, k);
            awaitingRow = false;
        }
    }
    return kept;
}

// ---- copying

struct SaveSize {
    int items = 0;
    std::uint32_t bytes = kFileHeaderBytes;
};

SaveSize SizeOfMarked(FileListState* list)
{
    SaveSize size;
    for (int k = 0; k < list->count; ++k) {
        // Header rows are skipped so that their members are not counted twice. One row with two
        // items of 100 and 50 bytes gives 32 + 20 + 124 + 74 = 250.
        if (!Flag(list, k, PACKED_MARKED) || IsHeader(list, k))
            continue;
        size.bytes += kGroupHeaderBytes;
        for (const McsListRecord& record : RowItems(&list->entries[k])) {
            ++size.items;
            size.bytes += kItemHeaderBytes + record.size;
        }
    }
    return size;
}

bool EndsWithSlash(const std::uint16_t* path)
{
    const int n = FsNameLength(path);
    return n > 0 && path[n - 1] == '\\';
}

// The begin of the file failed: the path names the file it would have made.
int BeginFailed(FileEntry* row, std::uint16_t* path, int code)
{
    // A path that ends in a backslash names only a folder. The file name is completed from the
    // row's first item, so that a question about overwriting, or the delete below, refers to the
    // actual file.
    if (EndsWithSlash(path)) {
        const std::vector<McsListRecord> items = RowItems(row);
        if (!items.empty()) {
            PathText full = PathOf(path);
            const McsListRecord& first = items.front();
            // The record's own file name is preferred; otherwise the item name with the extension
            // is used.
            if (first.fileName[0] != '\0')
                PathAppend(&full, first.fileName, sizeof first.fileName);
            else
                PathAppend(&full, (NameFieldText(first.item) + kExtension).c_str());
            PathCopyOut(full, path);
        }
    }
    // With FS_CODE_NAME_EXISTS the path belongs to a file that was there before, so it must not be
    // deleted. After any other failure, whatever was begun is removed.
    if (code != FS_CODE_NAME_EXISTS)
        FileDelete(path);
    return code;
}

const std::uint16_t* FileNameOf(const std::uint16_t* path)
{
    const std::uint16_t* slash = FsNameFindLast(path, '\\');
    // A path without a backslash is returned whole.
    return slash != nullptr && *slash == '\\' ? slash + 1 : path;
}

// What the copy does after one save.
enum class After { End, AskName, SaveAgain };

After OverwriteAnswer(bool card, const std::uint16_t* path)
{
    int deleted = 0;
    // The question also carries out the delete and reports its code in deleted, which decides
    // whether the save can be repeated.
    const int answer = AskToReplaceExisting(FileNameOf(path), path, card, &deleted);
    if (answer == KEY_CTRL_AC || answer == 1)
        return After::End;
    // A refused replacement or a protected file leads back to the name entry.
    if (answer == -1 || deleted == FS_CODE_PROTECTED)
        return After::AskName;
    // A file that is already gone is as good as deleted, so FS_CODE_NOT_FOUND goes on to the
    // second save.
    if (deleted != 0 && deleted != FS_CODE_NOT_FOUND) {
        ShowErrorBox(kErrMemory);
        return After::End;
    }
    return After::SaveAgain;
}

After SaveResult(int code, bool card, const std::uint16_t* path)
{
    // Storage failures are handled before the switch, so its cases only see the remaining codes.
    if (IsStorageFailure(code) || code == FS_CODE_WRONG_KIND) {
        FsErrorToBox(code);
        return After::End;
    }
    switch (code) {
    case 0:
        ShowMessageGroup(kGroupComplete);
        return After::End;
    case FS_CODE_PROTECTED:
        ShowMessageGroup(kGroupProtected);
        return After::End;
    case FS_CODE_NAME_EXISTS:
        return OverwriteAnswer(card, path);
    case FS_CODE_NO_SPACE:
        // Lack of space has a different message for the card and for storage memory.
        ShowMessageGroup(card ? kGroupMemoryFull : kGroupFragmentation);
        return After::End;
    // Apart from the overwrite question, this is the one result that lets the user enter another
    // name.
    case FS_CODE_NOT_FOUND:
        ShowMessageGroup(kGroupInvalidName);
        return After::AskName;
    default:
        ShowErrorBox(card ? kErrCard : kErrMemory);
        return After::End;
    }
}

// Returns true when the screen is to be left; McsItemListScreen then passes the code to its
// caller.
bool Command(std::int32_t code, FileListState* list)
{
    switch (code) {
    case KEY_CTRL_UP:
        FileListCursorUp(list);
        return false;
    case KEY_CTRL_DOWN:
        FileListCursorDown(list);
        return false;
    case KEY_CTRL_EXE:
    case FILE_MENU_OPEN:
        McsItemOpenGroup(list);
        return false;
    case KEY_CTRL_EXIT:
    case KEY_CTRL_QUIT:
        // Inside a group, EXIT and QUIT only go up one level; the screen is left from the top
        // level.
        if (list->folder[0] == '\0')
            return true;
        McsItemCloseGroup(list);
        return false;
    case FILE_MENU_SELECT:
        McsItemToggleMark(list);
        return false;
    case FILE_MENU_SELECT_ALL:
        McsItemMarkAll(list);
        return false;
    case KEY_CTRL_DEL:
    case FILE_MENU_DELETE:
        McsItemsDelete(list);
        return false;
    case FILE_MENU_COPY:
        McsItemsCopyToStorage(list);
        return false;
    case FILE_MENU_SEARCH:
        SearchEntry(list);
        return false;
    case FILE_MENU_TRANSMIT:
        return true;
    default:
        return false;
    }
}
} // namespace
} // namespace mcs_item_list

int McsItemListScreen(const MenuRecord* menuRecord, FileListState* list)
{
    ShowBusy();
    BreakEnable();
    // The frame gets a pointer to this copy. Being declared first, the copy is destroyed after the
    // frame.
    const MenuRecord record = *menuRecord;
    const ScreenMenuFrame frame(0, &record, kListScreenKeyMask);
    // The list is kept between visits only if it belongs to main memory, can be reused and has a
    // nonzero free size. Otherwise it is filled again and the cursor starts at row 0.
    if ((list->device & 0x0F) != FILE_LIST_MAIN || !FileListCanReuse(list) || list->bytes == 0) {
        mcs_item_list::Refill(list);
        mcs_item_list::CursorTo(list, 0);
    }
    for (;;) {
        mcs_item_list::Draw(list);
        std::int32_t code = 0;
        // When GetKey returns nonzero, only the character 'A' has a meaning and acts as "select
        // all"; other codes become 0.
        if (GetKey(&code) != 0)
            code = code == mcs_item_list::kCharacterSelectAll ? std::int32_t(FILE_MENU_SELECT_ALL) : 0;
        if (list->count > 0 && mcs_item_list::Command(code, list))
            return code;
    }
}

void McsItemListFill(FileListState* list)
{
    list->rows = mcs_item_list::kListRows;
    list->hideExtension = 0;
    list->count = std::uint16_t(McsListGroups(list->count, list->entries));
    std::uint32_t total = 0, used = 0, free = 0;
    // If the memory information cannot be read, bytes becomes 0, which makes the screen fill the
    // list again on its next start.
    list->bytes = McsMemoryInfo(&total, &used, &free) == MCS_OK ? free : 0;
}

void McsItemToggleMark(FileListState* list)
{
    const int r = list->cursor;
    if (r >= list->count)
        return;
    // This is the state before the toggle; the code below sets the related rows to suit the
    // opposite state.
    const bool marked = mcs_item_list::Flag(list, r, PACKED_MARKED);
    if (mcs_item_list::IsHeader(list, r)) {
        // Toggling a header carries all its members along to the header's new state.
        for (int k = r + 1; k < mcs_item_list::MembersEnd(list, r); ++k)
            mcs_item_list::SetMark(list, k, !marked);
    } else if (mcs_item_list::IsMember(list, r)) {
        const int h = mcs_item_list::HeaderOf(list, r);
        // The other members that keep the header from showing r's new state fully.
        int others = 0;
        // Counts the other members that still have r's old state, which is the opposite of what r
        // is about to get.
        for (int k = h + 1; k < mcs_item_list::MembersEnd(list, h); ++k)
            others += k != r && mcs_item_list::Flag(list, k, PACKED_MARKED) == marked ? 1 : 0;
        // With three unmarked members, marking one leaves others at 2, so the header is marked and
        // partial. Marking the last open one gives others 0, and the header is marked without
        // setting partial. Unmarking the only marked member takes the last branch and unmarks the
        // header.
        if (!marked || others != 0) {
            mcs_item_list::SetMark(list, h, true);
            if (others != 0)
                PackedIndexSet(&list->entries[h].index, PACKED_PARTIAL, 1);
        } else {
            mcs_item_list::SetMark(list, h, false);
        }
    }
    // The mark of the cursor row itself is left to this call, after the related rows are done.
    FileListToggleMark(list);
}

void McsItemMarkAll(FileListState* list)
{
    if (list->folder[0] == '\0') {
        for (int k = 0; k < list->count; ++k)
            mcs_item_list::SetMark(list, k, true);
        return;
    }
    // Inside a group, the header is marked along with its members, and other groups stay
    // untouched.
    const int h = mcs_item_list::HeaderOf(list, list->cursor);
    for (int k = h; k < mcs_item_list::MembersEnd(list, h); ++k)
        mcs_item_list::SetMark(list, k, true);
}

void McsItemOpenGroup(FileListState* list)
{
    const int h = list->cursor;
    // Only a header with at least one member opens, so the cursor always has a row to go to.
    if (!mcs_item_list::IsHeader(list, h) || h + 1 >= list->count || !mcs_item_list::IsMember(list, h + 1))
        return;
    // string::copy writes no closing zero; McsItemCloseGroup clears the whole field, which leaves
    // zeros behind the name.
    mcs_item_list::RowName(list, h).copy(list->folder, kFileNameBytes);
    mcs_item_list::CursorTo(list, h + 1);
}

void McsItemCloseGroup(FileListState* list)
{
    if (!mcs_item_list::IsMember(list, list->cursor))
        return;
    // The folder is cleared before the cursor moves, because CursorTo fills the visible slots and
    // the level has to be right by then. HeaderOf still reads the old cursor, which stands on a
    // member.
    std::memset(list->folder, 0, sizeof list->folder);
    mcs_item_list::CursorTo(list, mcs_item_list::HeaderOf(list, list->cursor));
}

void McsItemsDelete(FileListState* list)
{
    if (!FileListAnyMarked(list) ||
        YesNoPopup(mcs_item_list::kMessageDeleteAll, mcs_item_list::kMessageSelectedData) != KEY_CTRL_F1)
        return;
    if (list->folder[0] != '\0') {
        const int h = mcs_item_list::HeaderOf(list, list->cursor);
        // The whole open group goes: the list leaves it first.
        if (mcs_item_list::Flag(list, h, PACKED_MARKED) && !mcs_item_list::Flag(list, h, PACKED_PARTIAL))
            McsItemCloseGroup(list);
    }
    // The key is worked out from the old rows, so this has to run before the refill.
    const mcs_item_list::RowKey kept = mcs_item_list::DeleteMarkedRows(list);
    mcs_item_list::Refill(list);
    // Row 0 is the fallback when no row was kept.
    mcs_item_list::CursorTo(list, 0);
    if (!kept.set)
        return;
    // Opens the kept row's group again, or stays at the top level when the group name is empty,
    // and then finds the row by name.
    kept.group.copy(list->folder, kFileNameBytes);
    FileListPlaceCursor(list, kept.group.c_str(), kept.name.c_str(), 1);
}

int McsItemsCopyToStorage(FileListState* list)
{
    if (!FileListAnyMarked(list))
        return 0;
    bool card = false;
    std::uint16_t folder[kFilePathChars] = {};
    if (!ChooseSaveFolder(mcs_item_list::kMessageCopyTo, mcs_item_list::kMessageBlank, &card, folder))
        return 0;
    std::uint16_t path[kFilePathChars];
    for (;;) {
        // Each attempt starts from the chosen folder again, because the name entry and a failed
        // save both change path.
        std::copy(folder, folder + kFilePathChars, path);
        if (FileNameInput(path) != 0)
            return 0;
        if (card && ReturnZero() != 0)
            return 0;
        BatteryLowCheck(0);
        int code = McsItemsSaveToFile(list, path);
        mcs_item_list::After next = mcs_item_list::SaveResult(code, card, path);
        // The user agreed to replace the file and it is gone, so the same path is saved again
        // without asking for a name. The result is judged anew each time.
        while (next == mcs_item_list::After::SaveAgain) {
            code = McsItemsSaveToFile(list, path);
            next = mcs_item_list::SaveResult(code, card, path);
        }
        if (next == mcs_item_list::After::End)
            return code;
    }
}

int McsItemsSaveToFile(FileListState* list, std::uint16_t* path)
{
    // The file's item count and byte total are passed to McsFileBegin, so they are added up before
    // anything is written.
    const mcs_item_list::SaveSize size = mcs_item_list::SizeOfMarked(list);
    McsFileHandle file = -1;
    int result = 0;
    // SETUP first, then the other rows in list order.
    std::vector<int> rows;
    for (int k = 0; k < list->count; ++k)
        if (mcs_item_list::Flag(list, k, PACKED_MARKED) && !mcs_item_list::IsHeader(list, k) && mcs_item_list::RowName(list, k) == mcs_item_list::kSetupRow)
            rows.push_back(k);
    for (int k = 0; k < list->count; ++k)
        if (mcs_item_list::Flag(list, k, PACKED_MARKED) && !mcs_item_list::IsHeader(list, k) && mcs_item_list::RowName(list, k) != mcs_item_list::kSetupRow)
            rows.push_back(k);
    for (int k : rows) {
        FileEntry* row = &list->entries[k];
        // The first row opens the file and is passed to McsFileBegin itself, so the loop goes on
        // without adding it a second time.
        if (file < 0) {
            file = McsFileBegin(path, row, std::uint16_t(size.items), size.bytes);
            if (file < 0) {
                result = mcs_item_list::BeginFailed(row, path, file);
                break;
            }
            continue;
        }
        result = McsFileAddGroup(file, row);
        if (result != 0) {
            // The file is finished before it is deleted, so that no handle stays open on it; the
            // result keeps the code of the failed group.
            McsFileFinish(file);
            FileDelete(path);
            break;
        }
    }
    // Finishing can fail as well, and its code then becomes the result. With no row to save, file
    // is still -1 and the result is 0.
    if (result == 0 && file >= 0)
        result = McsFileFinish(file);
    PopupCloseCleared();
    return result;
}

int FileNameInput(std::uint16_t* folderPath)
{
    PopupOpen(mcs_item_list::kNamePopupSize);
    const int result = RunNameForm(mcs_item_list::kMessageFileName, NameChars::File, [folderPath](const char* name) {
        PathText path = PathOf(folderPath);
        // The typed name is added only while the path still ends in a backslash; the extension is
        // added in either case. The folder "X\" and the name "AB" give "X\AB.g1m".
        if (!path.empty() && path.back() == u'\\')
            PathAppend(&path, name);
        PathAppend(&path, mcs_item_list::kExtension);
        PathCopyOut(path, folderPath);
        return true;
    });
    PopupClose(mcs_item_list::kNamePopupSize);
    // Only a form result of 1 counts as a name entered; the copy stops on anything else.
    return result == 1 ? 0 : -1;
}
