// The file list: the list record, filling from storage,
// stepping by groups and placing the cursor.
#include "calcsys/shell/FileList.h"

#include "calcsys/memory/FileInterface.h"
#include "calcsys/shell/PopupScreenSave.h"

#include <algorithm>
#include <cstring>

namespace {
// The amount by which FileListReset lowers its request when memory is short, and also the smallest
// list it accepts.
constexpr int kAllocationStep = 10;
constexpr int kMaxRows = 6;
constexpr int kBusyPopupSize = 5;
// Search result classes that are no file of the list: folders, the one-dot
// and two-dot entries and class 10.
constexpr int kClassFolder = 0;
constexpr int kClassDot = 8;
constexpr int kClassDotDot = 9;
constexpr int kClassSkipped = 10;
// The search's name buffer, with room beyond the 12 characters a row keeps.
constexpr int kSearchNameChars = 32;

// Does not check the index, so callers compare it with 0 and count first.
bool IsMember(const FileListState* list, int index)
{
    return PackedIndexGet(list->entries[index].index, PACKED_MEMBER) != 0;
}

// The low four bits of device name the kind of list; the high four are mode bits and must be
// masked off before comparing.
bool IsStorageList(const FileListState* list)
{
    const int device = list->device & 0x0F;
    return device == FILE_LIST_STORAGE || device == FILE_LIST_CARD;
}

// Copies a 12-byte name field into a terminated text.
void NameText(const char* field, char text[kFileNameBytes + 1])
{
    std::memcpy(text, field, kFileNameBytes);
    text[kFileNameBytes] = '\0';
}

// Zero-filling pads short names, but a 12-character name fills the field and has no terminator.
// Readers must therefore stop after kFileNameBytes, as NameText does. Only the low byte of a
// character is kept, which is why names pass FileEntryNameFits first.
void NameFieldFromSearch(const std::uint16_t* name, char* field)
{
    std::memset(field, 0, kFileNameBytes);
    for (int i = 0; i < kFileNameBytes && name[i] != 0; ++i)
        field[i] = char(name[i] & 0xFF);
}

// Main-memory stepping on one level.
int StepMember(const FileListState* list, int i, int op)
{
    switch (op) {
    case FILE_STEP_FIRST:
        while (i > 0 && IsMember(list, i - 1))
            --i;
        return i;
    case FILE_STEP_NEXT:
        return i + 1 < list->count && IsMember(list, i + 1) ? i + 1 : kFileStepNone;
    case FILE_STEP_PREVIOUS:
        return i > 0 && IsMember(list, i - 1) ? i - 1 : kFileStepNone;
    default:
        while (i + 1 < list->count && IsMember(list, i + 1))
            ++i;
        return i;
    }
}

// A start at or past count finds nothing, so stepping on from the last entry needs no test of its
// own.
int NextTopLevel(const FileListState* list, int from)
{
    for (int k = from; k < list->count; ++k)
        if (!IsMember(list, k))
            return k;
    return kFileStepNone;
}

int PreviousTopLevel(const FileListState* list, int from)
{
    for (int k = from; k >= 0; --k)
        if (!IsMember(list, k))
            return k;
    return kFileStepNone;
}

// Passes over the members between headers: with headers at 0 and 3 and members between them, NEXT
// from 0 gives 3 and PREVIOUS from 3 gives 0.
int StepTopLevel(const FileListState* list, int i, int op)
{
    switch (op) {
    case FILE_STEP_FIRST:
        return NextTopLevel(list, 0);
    case FILE_STEP_NEXT:
        return NextTopLevel(list, i + 1);
    case FILE_STEP_PREVIOUS:
        return i == 0 ? kFileStepNone : PreviousTopLevel(list, i - 1);
    default:
        return PreviousTopLevel(list, list->count - 1);
    }
}

// Storage lists have no groups, so each row is one step.
int StepStorage(const FileListState* list, int i, int op)
{
    switch (op) {
    case FILE_STEP_FIRST:
        return 0;
    case FILE_STEP_NEXT:
        return i + 1 < list->count ? i + 1 : kFileStepNone;
    case FILE_STEP_PREVIOUS:
        return i > 0 ? i - 1 : kFileStepNone;
    default:
        return list->count - 1;
    }
}

// The entry between from and to (both of one level, from first) whose name
// field is exactly name; -1 when none.
int FindOnLevel(const FileListState* list, int from, int to, const char* name)
{
    // A start of kFileStepNone skips the loop. The comparison ends at a zero or after 12 bytes, so
    // a full field without terminator compares correctly.
    for (int k = from; k != kFileStepNone; k = FileListStep(list, k, FILE_STEP_NEXT)) {
        if (std::strncmp(FileEntryName(&list->entries[k]), name, kFileNameBytes) == 0)
            return k;
        if (k == to)
            break;
    }
    return -1;
}

// Adds the search results that `take` accepts while the list has room.
template <typename Take>
void SearchInto(const std::uint16_t* pattern, FileListState* list, int capacity, int* taken, Take take)
{
    // A full list ends the search by returning false. A result that take refuses does not advance
    // taken, so the next one is offered the same row; take must therefore decide before it writes
    // to the row.
    FileSearchEach(pattern, [&](const FsEntryInfo& info, const std::uint16_t* name) {
        if (*taken >= capacity)
            return false;
        if (FileEntryNameFits(name) && take(info, name, &list->entries[*taken]))
            ++*taken;
        return true;
    });
}

void SortEntries(FileEntry* first, FileEntry* last, int (*compare)(const FileEntry*, const FileEntry*))
{
    // std::sort does not keep the order of entries that compare equal, and it needs a consistent
    // ordering from compare.
    std::sort(first, last, [compare](const FileEntry& a, const FileEntry& b) { return compare(&a, &b) < 0; });
}
} // namespace

bool FileListAnyMarked(const FileListState* list)
{
    for (int k = 0; k < list->count; ++k)
        if (PackedIndexGet(list->entries[k].index, PACKED_MARKED) != 0)
            return true;
    return false;
}

// Overwrites the whole record, including the handle of its memory. A list that owns entries must
// go through FileListFree first, as FileListReset does.
void FileListInit(FileListState* list, std::uint8_t device)
{
    *list = FileListState{};
    list->device = device;
    std::fill(std::begin(list->slots), std::end(list->slots), kFileSlotBlank);
}

// Clears handle and pointer together, so neither refers to the released block. The count is left
// as it was, so the entries must not be read until the list is reset.
void FileListFree(FileListState* list)
{
    HandleHeapFree(list->entriesHandle);
    list->entriesHandle = kNullHandle;
    list->entries = nullptr;
}

// Frees the old entries, then asks for kFileListCapacity rows and 10 fewer after each refusal,
// until a block is granted or the request would fall below 10. Returns the number of rows
// obtained, or 0 when no request succeeds.
int FileListReset(FileListState* list, std::uint8_t device)
{
    FileListFree(list);
    FileListInit(list, device);
    for (int capacity = kFileListCapacity; capacity >= kAllocationStep; capacity -= kAllocationStep) {
        const std::uint32_t bytes = std::uint32_t(capacity) * sizeof(FileEntry);
        const McsHandle handle = HandleHeapAlloc(bytes);
        if (handle == kNullHandle)
            continue;
        list->entriesHandle = handle;
        list->entries = reinterpret_cast<FileEntry*>(HandleHeapBlock(handle));
        std::memset(list->entries, 0, bytes);
        // Until FileListFill runs, count holds the capacity and not a number of files.
        list->count = std::uint16_t(capacity);
        return capacity;
    }
    return 0;
}

// A kept list qualifies only when it is not marked dirty, has entries and its numbers are in
// range. Two slots showing the same entry also rule it out, while blank slots may repeat.
bool FileListCanReuse(const FileListState* list)
{
    if (list->dirty != 0 || list->count < 1 || list->count > kFileListCapacity || list->rows >= 7)
        return false;
    for (int a = 0; a < kFileListSlots; ++a)
        for (int b = a + 1; b < kFileListSlots; ++b)
            if (list->slots[a] != kFileSlotBlank && list->slots[a] == list->slots[b])
                return false;
    return true;
}

// Writes 7 characters and the terminator, so path needs room for 8. Returns the mode bits of
// device, not an error code.
int FileListDevicePath(std::uint8_t device, std::uint16_t* path)
{
    const char* text = (device & 0x0F) == FILE_LIST_CARD ? "\\\\crd0\\" : "\\\\fls0\\";
    int i = 0;
    for (; text[i] != '\0'; ++i)
        path[i] = std::uint16_t(text[i]);
    path[i] = 0;
    return device & 0xF0;
}

// Runs one search from first to last result and closes it even when each stops it early. Returns 0
// after such a stop, otherwise the non-zero code that ended the search.
int FileSearchEach(const std::uint16_t* pattern,
                   const std::function<bool(const FsEntryInfo& info, const std::uint16_t* name)>& each)
{
    // The negative start value marks that no search is open, so a failed FileFindFirst that leaves
    // it alone causes no close.
    std::int32_t search = -1;
    std::uint16_t name[kSearchNameChars] = {};
    FsEntryInfo info{};
    int code = FileFindFirst(pattern, &search, name, &info);
    for (; code == 0; code = FileFindNext(search, name, &info)) {
        if (!each(info, name))
            break;
        // Cleared so that a short name is not followed by the rest of a longer one before it.
        std::memset(name, 0, sizeof name);
    }
    if (search >= 0)
        FileFindClose(search);
    return code;
}

bool FileListTakesClass(int fileClass)
{
    return fileClass != kClassFolder && fileClass != kClassDot && fileClass != kClassDotDot && fileClass != kClassSkipped;
}

// Accepts 1 to 12 characters: at a thirteenth, length is already 12 and the test fails. Characters
// above 0xFF do not fit a row's bytes, and a backslash would read as a separator in the path
// FileEntryPath builds.
bool FileEntryNameFits(const std::uint16_t* name)
{
    int length = 0;
    for (; name[length] != 0 && name[length] != 0xFFFF; ++length) {
        if (length >= kFileNameBytes || name[length] > 0xFF || name[length] == '\\')
            return false;
    }
    return length > 0;
}

// Needs a list fresh from FileListReset, since count is taken as the capacity and then replaced by
// the number found; filling twice in a row would cap the second run at the first one's count. At
// the top level folders are collected first and then files, each part sorted separately so that
// folders stay in front.
void FileListFill(const std::uint16_t* path, FileListState* list, int showProgress)
{
    if (showProgress != 0)
        PopupOpen(kBusyPopupSize);
    const int modeBits = list->device & 0xF0;
    // The mode bits decide between 6 rows with extensions hidden and 5 rows with them shown.
    list->rows = modeBits != 0 ? 6 : 5;
    list->hideExtension = modeBits != 0 ? 1 : 0;
    const int capacity = list->count;
    int taken = 0;
    if (list->folder[0] == '\0') {
        std::uint16_t all[kFilePathChars] = {};
        FileListDevicePath(list->device, all);
        const std::uint16_t pattern[] = {'*', '.', '*', 0};
        // Copies the terminator too, turning the bare device path into a search for everything at
        // its top level.
        std::copy(std::begin(pattern), std::end(pattern), all + FsNameLength(all));
        SearchInto(all, list, capacity, &taken, [](const FsEntryInfo& info, const std::uint16_t* name, FileEntry* row) {
            if (info.fileClass != kClassFolder)
                return false;
            NameFieldFromSearch(name, FileEntryName(row));
            // A folder's row carries its own name as its group.
            std::memcpy(FileEntryGroup(row), FileEntryName(row), kFileNameBytes);
            PackedIndexSet(&row->index, PACKED_FOLDER, 1);
            return true;
        });
        SortEntries(list->entries, list->entries + taken, FileEntryCompare);
    }
    // Marks where the files begin. Inside a folder no folder search runs, so this is 0.
    const int folders = taken;
    list->bytes = 0;
    SearchInto(path, list, capacity, &taken, [list](const FsEntryInfo& info, const std::uint16_t* name, FileEntry* row) {
        if (!FileListTakesClass(info.fileClass))
            return false;
        NameFieldFromSearch(name, FileEntryName(row));
        // A size too large for the packed index is stored as -1, while the sum in bytes still
        // takes it in full.
        PackedIndexFromInt(&row->index, info.dataSize > kPackedIndexMaxValue ? -1 : std::int32_t(info.dataSize));
        list->bytes += info.dataSize;
        return true;
    });
    SortEntries(list->entries + folders, list->entries + taken,
                list->hideExtension != 0 ? FileEntryCompareNoExt : FileEntryCompare);
    list->count = std::uint16_t(taken);
    // With 5 rows, bytes is reused for the free space and the sum of file sizes is dropped; a
    // failed query gives 0.
    if (list->rows < kMaxRows) {
        std::uint32_t free = 0;
        list->bytes = FsFreeSize(path, &free) == 0 ? free : 0;
    }
    if (showProgress != 0)
        PopupClose(kBusyPopupSize);
}

// Clears the whole buffer first, so the path is terminated wherever the name ends; path must hold
// kFilePathChars elements and index must be a valid row. A card file A.TXT in folder DOCS becomes
// \\crd0\DOCS\A.TXT. The longest path has 7 + 12 + 1 + 12 = 32 characters.
void FileEntryPath(const FileListState* list, int index, std::uint16_t* path)
{
    std::fill(path, path + kFilePathChars, std::uint16_t(0));
    FileListDevicePath(list->device, path);
    int at = FsNameLength(path);
    // Byte by byte: every byte of a row's name is one character of the path.
    for (int i = 0; i < kFileNameBytes && list->folder[i] != '\0'; ++i)
        path[at++] = std::uint8_t(list->folder[i]);
    if (list->folder[0] != '\0')
        path[at++] = '\\';
    const char* name = FileEntryName(&list->entries[index]);
    for (int i = 0; i < kFileNameBytes && name[i] != '\0'; ++i)
        path[at++] = std::uint8_t(name[i]);
}

// Picks the stepping rule from the list's kind and the level of the entry. An index out of range
// gives 0, not kFileStepNone, and on an empty list that 0 is no valid entry, so callers check
// count.
int FileListStep(const FileListState* list, int index, int op)
{
    if (index < 0 || index >= list->count)
        return 0;
    if (IsStorageList(list))
        return StepStorage(list, index, op);
    if (IsMember(list, index))
        return StepMember(list, index, op);
    return StepTopLevel(list, index, op);
}

// Looks for name on the top level when group is empty, otherwise among the members below the
// header called group. A name or group not found puts the cursor on entry 0. An empty list, or
// empty group and name, leaves cursor and slots unchanged.
void FileListPlaceCursor(FileListState* list, const char* group, const char* name, int rowsAbove)
{
    if (list->count == 0)
        return;
    int cursor = 0;
    if (group[0] == '\0') {
        if (name[0] == '\0')
            return;
        const int first = FileListStep(list, 0, FILE_STEP_FIRST);
        const int found = FindOnLevel(list, first, FileListStep(list, first, FILE_STEP_LAST), name);
        cursor = found < 0 ? 0 : found;
    } else {
        const int first = FileListStep(list, 0, FILE_STEP_FIRST);
        const int header = FindOnLevel(list, first, FileListStep(list, first, FILE_STEP_LAST), group);
        // The entry after the header must be a member; a header without members is followed by
        // another header or the list's end, and has nothing to search.
        if (header >= 0 && header + 1 < list->count && IsMember(list, header + 1)) {
            const int member = FileListStep(list, header + 1, FILE_STEP_FIRST);
            const int found = FindOnLevel(list, member, FileListStep(list, member, FILE_STEP_LAST), name);
            cursor = found < 0 ? 0 : found;
        }
    }
    list->cursor = std::uint16_t(cursor);
    int top = cursor;
    // Counts the cursor's own row, so 3 puts two entries above it if its level has that many, and
    // 1 or less puts it in the top row. The limit of rows keeps the cursor within the visible
    // slots.
    const int above = std::min(rowsAbove, int(list->rows));
    for (int k = 1; k < above; ++k) {
        const int previous = FileListStep(list, top, FILE_STEP_PREVIOUS);
        if (previous == kFileStepNone)
            break;
        top = previous;
    }
    FileListFillSlots(list, top);
}

// Follows one level from top, so an open group shows its members alone. Once stepping gives
// kFileStepNone, k keeps that value and the remaining slots are blank. The comparison with count
// covers an empty list.
void FileListFillSlots(FileListState* list, int top)
{
    int k = top;
    for (int slot = 0; slot < kFileListSlots; ++slot) {
        const bool shown = slot < list->rows && k != kFileStepNone && k < list->count;
        list->slots[slot] = shown ? std::uint16_t(k) : kFileSlotBlank;
        if (shown)
            k = FileListStep(list, k, FILE_STEP_NEXT);
    }
}

// The sign is turned because SortEntries puts a first on a negative result; a positive FsNameKey
// thus places a before b.
int FileEntryCompare(const FileEntry* a, const FileEntry* b)
{
    char ta[kFileNameBytes + 1], tb[kFileNameBytes + 1];
    NameText(FileEntryName(a), ta);
    NameText(FileEntryName(b), tb);
    return -FsNameKey(ta, tb);
}

int FileEntryCompareNoExt(const FileEntry* a, const FileEntry* b)
{
    char ta[kFileNameBytes + 1], tb[kFileNameBytes + 1];
    NameText(FileEntryName(a), ta);
    NameText(FileEntryName(b), tb);
    // Cuts the local copies at their last dot, so A.B.TXT is compared as A.B and the entries keep
    // their full names.
    for (char* text : {ta, tb})
        if (char* dot = std::strrchr(text, '.'))
            *dot = '\0';
    return -FsNameKey(ta, tb);
}
