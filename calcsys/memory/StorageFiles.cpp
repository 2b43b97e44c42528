/*
 * Implements the files and folders of the storage memory on top of the record table. An entry is
 * found by scanning the records from index 25 for its parent word and name, and a file's fragments
 * through its owner word. Because the memory cannot set bits again, deleting zeroes an id and
 * renaming writes a new record with the same word0. An open file is a slot: FsOpenSlots holds its
 * storage address, FsSlotEntries a copy of its entry. Whoever opens a slot or a search must
 * release it; the work-file calls release their own.
 */
#include "calcsys/memory/StorageFiles.h"

#include <cstring>
#include <vector>

#include "calcsys/memory/ResourceSelection.h"
#include "calcsys/memory/StorageCodes.h"
#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageInterface.h"
#include "calcsys/memory/StorageRecord.h"
#include "calcsys/memory/StorageVolume.h"
#include "platform/Endian.h"

const std::uint16_t kWorkFilePath[] = {'\\', '\\', 'f', 'l', 's', '0', '\\', 'M', 'I', 'R', 'T',
                                       'W',  'O',  'R', 'K', '.', 't', 'm', 'p', 0};
FsSlotEntry FsSlotEntries[kFsSlotCount];

namespace storage_files {
namespace {

constexpr std::uint16_t kNoRecord = 4094;
constexpr int kFileNameMax = 12;
constexpr int kFolderNameMax = 8;
// Takes the top four bits off a folder's word0; what is left is the parent word its members carry.
constexpr std::uint32_t kOwnerMask = 0x0FFFFFFF;

// `last` is both the state and the resume point: a search in use holds the index of its latest
// match, and the next step starts one record after it.
struct FsSearch {
    std::uint16_t last = kNoRecord; // record of the last match; kNoRecord: entry free
    std::uint32_t parent = 0;
    std::uint16_t pattern[kFileNameMax + 1] = {};
};
FsSearch g_searches[kFsSearchCount];

// Unused name places in a record stay 0xFFFF, since new records are filled with 0xFF, so both
// values end a name.
bool IsEnd(std::uint16_t c) { return c == 0x0000 || c == 0xFFFF; }
std::uint32_t Kind(std::uint32_t word0) { return word0 & kFsKindMask; }
// Deleting zeroes the id in the low 16 bits and leaves the kind, so a folder or file record with
// id 0 is a deleted one.
bool IsLiveEntry(std::uint32_t word0)
{
    return (Kind(word0) == kFsFolderKind || Kind(word0) == kFsFileKind) && (word0 & 0xFFFF) != 0;
}

int Length(const std::uint16_t* name)
{
    int n = 0;
    while (!IsEnd(name[n]))
        ++n;
    return n;
}

// A folder or file record as the operations use it.
struct Entry {
    std::uint32_t index = kNoRecord;
    std::uint32_t word0 = 0;
    std::uint32_t parent = 0;
    std::uint16_t name[kFileNameMax + 1] = {}; // ends with 0x0000
};

// Decodes the big-endian record. A name that fills all its places has no end mark there, so the
// loop stops at 8 or 12 characters and the terminator is added here.
int ReadEntry(std::uint32_t index, Entry* entry)
{
    std::uint8_t raw[32];
    const int code = FsReadRecord(index, raw);
    if (code != 0)
        return code;
    entry->index = index;
    entry->word0 = LoadBE32(raw);
    entry->parent = LoadBE32(raw + FS_NAME_PARENT);
    const int places = Kind(entry->word0) == kFsFolderKind ? kFolderNameMax : kFileNameMax;
    int i = 0;
    for (; i < places; ++i) {
        const std::uint16_t c = LoadBE16(raw + FS_NAME_TEXT + 2 * i);
        if (IsEnd(c))
            break;
        entry->name[i] = c;
    }
    entry->name[i] = 0;
    return 0;
}

// Compares the raw characters, so lookups by path tell upper from lower case, unlike
// FsWildcardMatch.
bool SameName(const std::uint16_t* a, const std::uint16_t* b)
{
    const int n = Length(a);
    return n == Length(b) && std::memcmp(a, b, std::size_t(n) * 2) == 0;
}

// The first live folder or file record with the parent and the name, by index.
// 1 found, 0 not found, or the record layer's code.
int FindEntry(std::uint32_t parent, const std::uint16_t* name, Entry* entry)
{
    for (std::uint32_t index = kStorageSectorCount; index < FsRecordCount; ++index) {
        const int code = ReadEntry(index, entry);
        if (code != 0)
            return code;
        if (IsLiveEntry(entry->word0) && entry->parent == parent && SameName(entry->name, name))
            return 1;
    }
    return 0;
}

// The live entry a "\\fls0\" path names: 0, -1 not found, or a negative code.
int FindPath(const std::uint16_t* path, Entry* entry)
{
    const std::uint16_t* name = path;
    std::uint32_t parent = 0;
    int code = FsSplitPath(&name, &parent);
    if (code != 0)
        return code;
    code = FindEntry(parent, name, entry);
    return code == 1 ? 0 : FsResult(code == 0 ? FS_CODE_NOT_FOUND : code);
}

// FsSlotEntries keeps its old data after a release, so the state byte alone decides whether a slot
// is open.
bool IsValidSlot(int slot) { return slot >= 0 && slot < kFsSlotCount && FsOpenSlots[slot].state != 0xFF; }

int FileClassOf(const Entry& entry)
{
    return Kind(entry.word0) == kFsFolderKind ? FS_CLASS_FOLDER : FsFileClass(entry.name, false, entry.parent == kFsRootParent);
}

int EntryInfo(const Entry& entry, FsEntryInfo* info)
{
    *info = {};
    info->index = std::uint16_t(entry.index);
    info->fileClass = std::uint16_t(FileClassOf(entry));
    info->flag = entry.word0 & 0x80000000u;
    // A folder has no fragments: its sizes stay 0 from the reset above, and its address is just
    // the start of the storage memory, so that FsOpenPath can open it as well.
    if (Kind(entry.word0) == kFsFolderKind) {
        info->address = kStorageStart;
        return 0;
    }
    const std::int32_t address = FileExtent(entry.index, info->fileClass, &info->dataSize, &info->bytesUsed);
    if (address < 0)
        return address;
    info->address = std::uint32_t(address);
    return 0;
}

// The pieces of the file open in a slot, after the slot checks of a seek.
int SlotPieces(int slot, std::vector<FsFragmentPlace>* places)
{
    if (!IsValidSlot(slot))
        return FS_CODE_BAD_ARGUMENT;
    const FsSlotEntry& entry = FsSlotEntries[slot];
    if (Kind(entry.word0) != kFsFileKind)
        return FS_CODE_WRONG_KIND;
    // The record is read again because the slot holds a copy from the time of opening: a changed
    // word0 or an id of 0 means the file is no longer there.
    std::uint8_t raw[32];
    if (FsReadRecord(entry.index, raw) != 0 || LoadBE32(raw) != entry.word0 || (entry.word0 & 0xFFFF) == 0)
        return FS_CODE_NO_MORE;
    return FsFileFragments(entry.index, places);
}

// Frees the slot and passes the code on.
int Released(int slot, int code)
{
    SlotRelease(slot);
    return code;
}

bool IsBlankOrTab(std::uint16_t c) { return c == ' ' || c == '\t'; }

// The folder "\\fls0\<folder>" followed by "\*.*".
void FolderPattern(const Entry& folder, std::uint16_t out[32])
{
    static const char head[] = "\\\\fls0\\";
    int n = 0;
    for (const char* p = head; *p != 0; ++p)
        out[n++] = std::uint16_t(*p);
    for (int i = 0; folder.name[i] != 0; ++i)
        out[n++] = folder.name[i];
    for (const char* p = "\\*.*"; *p != 0; ++p)
        out[n++] = std::uint16_t(*p);
    out[n] = 0;
}

// Clears a record's id: its word0 keeps its kind alone.
int ClearRecord(std::uint32_t index, std::uint32_t word0) { return FsWriteRecordField(index, 0, Kind(word0), 4); }

// Deletes an entry record and, for a file, its fragment records (found by owner word).
int DeleteRecords(const Entry& entry, bool progress)
{
    // The fragments are looked up while the entry record still has its id. Then the entry is
    // cleared first and the fragments after it, stopping at the first failed write; run 0 skips
    // the loop.
    std::uint32_t first = 0, run = 0;
    const bool file = Kind(entry.word0) == kFsFileKind;
    if (file && FsFindFragments(entry.index, entry.word0, &first, &run) != 0)
        run = 0; // a file without fragments: only its record goes
    int code = ClearRecord(entry.index, entry.word0);
    if (progress)
        StorageProgressStep();
    for (std::uint32_t k = first; code == 0 && k < first + run; ++k) {
        code = ClearRecord(k, kFsFragmentKind);
        if (progress)
            StorageProgressStep();
    }
    return code;
}

// A deleted language or icon file that is the shell's selected table: the shell falls back to its built-in table.
void ForgetSelectedTable(const Entry& entry)
{
    const int fileClass = FileClassOf(entry);
    if (fileClass != FS_CLASS_LANGUAGE && fileClass != FS_CLASS_ICONS)
        return;
    const int kind = fileClass == FS_CLASS_LANGUAGE ? RESOURCE_MESSAGES : RESOURCE_ICONS;
    const ResourceSelection& selection = ResourceSelectionOf(kind);
    if (selection.recordNumber == kResourceBuiltIn || selection.recordNumber != entry.index)
        return;
    SelectBuiltInTable(kind);
}

// A renamed language or icon file that is the shell's selected table: the
// selection follows it to its new record and name, so that deleting it later
// still falls back and the optimisation still finds it by name.
void FollowRenamedTable(const Entry& entry, std::uint32_t newIndex, const std::uint16_t* newName)
{
    if (Kind(entry.word0) != kFsFileKind)
        return;
    // `entry` still carries the old name, so this is the class the file had before the renaming.
    const int fileClass = FileClassOf(entry);
    if (fileClass != FS_CLASS_LANGUAGE && fileClass != FS_CLASS_ICONS)
        return;
    ResourceSelection& selection = ResourceSelectionOf(fileClass == FS_CLASS_LANGUAGE ? RESOURCE_MESSAGES : RESOURCE_ICONS);
    if (selection.recordNumber == kResourceBuiltIn || selection.recordNumber != entry.index)
        return;
    // Under a name of another class it is no table any more: the built-in one is taken.
    if (FsFileClass(newName, false, entry.parent == kFsRootParent) != fileClass) {
        ForgetSelectedTable(entry);
        return;
    }
    selection.recordNumber = std::uint16_t(newIndex);
    std::memset(selection.fileName, 0, sizeof selection.fileName);
    for (int i = 0; i < int(sizeof selection.fileName) && !IsEnd(newName[i]); ++i)
        selection.fileName[i] = char(newName[i] & 0xFF);
}

// One search step from after the entry's last match.
int SearchStep(FsSearch& search, std::uint16_t* name, FsEntryInfo* info)
{
    // A fresh search begins at record 25; after a match at record 40 it goes on at 41. `last`
    // changes only on a match, so a search that ran out stays in use until it is closed.
    const std::uint32_t from = search.last == kNoRecord ? kStorageSectorCount : search.last + 1u;
    for (std::uint32_t index = from; index < FsRecordCount; ++index) {
        Entry entry;
        const int code = ReadEntry(index, &entry);
        if (code != 0)
            return code;
        if (!IsLiveEntry(entry.word0) || entry.parent != search.parent || !FsWildcardMatch(search.pattern, entry.name))
            continue;
        // A file whose fragments cannot be read is still listed (and can be
        // deleted), with no data.
        if (EntryInfo(entry, info) != 0) {
            info->dataSize = 0;
            info->bytesUsed = 32;
            info->address = 0;
        }
        std::memcpy(name, entry.name, sizeof entry.name);
        search.last = std::uint16_t(index);
        return 0;
    }
    return FS_CODE_NO_MORE;
}

std::uint16_t Upper(std::uint16_t c) { return c >= 'a' && c <= 'z' ? std::uint16_t(c - 32) : c; }

// Cut to 12 characters, padded with 0x0000, upper-cased.
void MatchForm(const std::uint16_t* in, std::uint16_t out[kFileNameMax + 2])
{
    // The 14 places leave at least two zeros after the longest name, so the matcher's loops stop
    // inside the buffer.
    int i = 0;
    for (; i < kFileNameMax && !IsEnd(in[i]); ++i)
        out[i] = Upper(in[i]);
    for (; i < kFileNameMax + 2; ++i)
        out[i] = 0;
}

int LastDotOrEnd(const std::uint16_t* s)
{
    int dot = -1, i = 0;
    for (; s[i] != 0; ++i)
        if (s[i] == '.')
            dot = i;
    return dot >= 0 ? dot : i;
}

bool OnlyBlanksAfter(const std::uint16_t* s, int i)
{
    for (++i; s[i] != 0; ++i)
        if (s[i] != ' ')
            return false;
    return true;
}

} // namespace
} // namespace storage_files

int FsSplitPath(const std::uint16_t** path, std::uint32_t* parent)
{
    // Cuts "\\fls0\DOC\A.TXT" at its last '\': the folder DOC is looked up in the root to give the
    // parent word, and *path moves on to "A.TXT". Without a folder part, `last` still points at
    // the '\' ending the device name and the parent is the root. Both outputs may already be set
    // when the name proves too long, so callers use them only after a 0.
    const std::uint16_t* p = *path;
    static const char head[] = "\\\\fls0\\";
    for (int i = 0; i < 7; ++i)
        if (p[i] != std::uint16_t(head[i]))
            return FsResult(FS_CODE_NOT_STORAGE);
    const std::uint16_t* last = p + 6;
    for (const std::uint16_t* q = p + 7; !storage_files::IsEnd(*q); ++q)
        if (*q == '\\')
            last = q;
    if (last == p + 6) {
        *parent = kFsRootParent;
    } else {
        const int folderLength = int(last - (p + 7));
        // One level of folders: a folder name holds no further '\'.
        if (folderLength > storage_files::kFolderNameMax)
            return FsResult(FS_CODE_BAD_PATH);
        for (const std::uint16_t* q = p + 7; q < last; ++q)
            if (*q == '\\')
                return FsResult(FS_CODE_BAD_PATH);
        std::uint16_t folder[storage_files::kFolderNameMax + 1] = {};
        std::memcpy(folder, p + 7, std::size_t(folderLength) * 2);
        storage_files::Entry entry;
        bool found = false;
        for (std::uint32_t index = kStorageSectorCount; !found && index < FsRecordCount; ++index) {
            const int code = storage_files::ReadEntry(index, &entry);
            if (code != 0)
                return FsResult(code);
            // The kind is part of the test, so a root file of the same name is passed over. The
            // loop ends on a match with `entry` still holding that folder.
            found = storage_files::Kind(entry.word0) == kFsFolderKind && (entry.word0 & 0xFFFF) != 0 && entry.parent == kFsRootParent &&
                    storage_files::SameName(entry.name, folder);
        }
        if (!found)
            return FsResult(FS_CODE_NOT_FOUND);
        *parent = entry.word0 & storage_files::kOwnerMask;
    }
    *path = last + 1;
    // An empty last part has length 0 and passes, which is why FsCreate tests for it itself.
    if (storage_files::Length(*path) > storage_files::kFileNameMax)
        return FsResult(FS_CODE_BAD_PATH);
    return 0;
}

int FsResolvePath(const std::uint16_t** path, std::uint32_t* index, std::uint32_t* parent)
{
    // Follows the path one part at a time and takes it with the device name, with a single leading
    // '\', or with neither. The result is 1 when the last part exists, 0 when only the way to it
    // does, and a negative code otherwise. After 0 or 1, *path points at the last part and *parent
    // is where it lies or would lie; FsRename needs the 0 case for its new name.
    const std::uint16_t* p = *path;
    if (*p == '\\') {
        ++p;
        if (*p == '\\') {
            static const char device[] = "fls0\\";
            for (int i = 0; i < 5; ++i)
                if (p[1 + i] != std::uint16_t(device[i]))
                    return FsResult(FS_CODE_NOT_STORAGE);
            p += 6;
        }
    }
    *parent = kFsRootParent;
    *index = storage_files::kNoRecord;
    const std::uint16_t* walkEnd = *path + 256;
    for (;;) {
        const std::uint16_t* component = p;
        int length = 0;
        while (!storage_files::IsEnd(p[length]) && p[length] != '\\' && p + length < walkEnd)
            ++length;
        if (length < 1 || length > storage_files::kFileNameMax || p + length >= walkEnd)
            return FsResult(FS_CODE_BAD_ARGUMENT);
        const bool middle = p[length] == '\\';
        std::uint16_t name[storage_files::kFileNameMax + 1] = {};
        std::memcpy(name, component, std::size_t(length) * 2);
        storage_files::Entry entry;
        const int found = storage_files::FindEntry(*parent, name, &entry);
        if (found < 0)
            return FsResult(found);
        if (middle) {
            // Each part before the last must be an existing folder, whose owner word becomes the
            // parent for the next part.
            if (found == 0 || storage_files::Kind(entry.word0) != kFsFolderKind)
                return FsResult(FS_CODE_BAD_PATH);
            *parent = entry.word0 & storage_files::kOwnerMask;
            p += length + 1;
            continue;
        }
        *path = component;
        if (found == 1)
            *index = entry.index;
        return found;
    }
}

int FsCreate(const std::uint16_t* path, int kind, std::int32_t size)
{
    // Checks come first: size, space, placement, path, name and id. Only then is the entry record
    // appended and, for a file, its fragments, since a refusal after the append would come with
    // the record already in the table.
    const bool file = kind == FS_CREATE_FILE;
    if (!file && kind != FS_CREATE_FOLDER)
        return FsResult(FS_CODE_WRONG_KIND);
    const int fileClass = file ? FsFileClass(path, true, false) : FS_CLASS_FOLDER;
    int code = 0;
    if (file) {
        if (fileClass == FS_CLASS_WORK && size != kWorkFileSize)
            return FsResult(FS_CODE_WRONG_KIND);
        if ((code = FsSpaceCheck(path, size)) != 0)
            return FsResult(code);
        // Everything the fragments need is checked before the entry is written.
        if ((code = FsPlacementCheck(fileClass, std::uint32_t(size))) != 0)
            return FsResult(code);
    } else if (FsRecordCount >= kFsMaxRecords) {
        return FsResult(FS_CODE_RECORDS_FULL);
    }
    const std::uint16_t* name = path;
    std::uint32_t parent = 0;
    if ((code = FsSplitPath(&name, &parent)) != 0)
        return code;
    const int length = storage_files::Length(name);
    if (length < 1)
        return FsResult(FS_CODE_BAD_ARGUMENT);
    // Folders live in the root only, with names of up to 8 characters.
    if (!file && (parent != kFsRootParent || length > storage_files::kFolderNameMax))
        return FsResult(FS_CODE_BAD_PATH);
    std::uint16_t given[storage_files::kFileNameMax + 1] = {};
    std::memcpy(given, name, std::size_t(length) * 2);
    const std::uint32_t recordKind = file ? kFsFileKind : kFsFolderKind;
    std::uint32_t used[128] = {};
    std::uint32_t index = kStorageSectorCount;
    for (; index < FsRecordCount; ++index) {
        storage_files::Entry entry;
        if ((code = storage_files::ReadEntry(index, &entry)) != 0)
            return FsResult(code);
        // Only live records of the same kind count, so files and folders number their ids
        // separately, and the id of a deleted record becomes free for reuse.
        if (storage_files::Kind(entry.word0) != recordKind || (entry.word0 & 0xFFFF) == 0)
            continue;
        if (entry.parent == parent && storage_files::SameName(entry.name, given))
            return FsResult(FS_CODE_NAME_EXISTS);
        if ((entry.word0 & 0xFFFF) < 4096)
            FlagMapSet(used, entry.word0 & 0xFFFF, 1);
    }
    if (index >= kFsMaxRecords)
        return FsResult(FS_CODE_RECORDS_DAMAGED);
    // Takes the lowest free id: with 1, 2 and 4 in use the new entry gets 3. Id 0 is left out
    // because it marks a deleted record.
    std::uint32_t id = 1;
    while (id <= 4093 && FlagMapTest(used, id))
        ++id;
    if (id > 4093)
        return FsResult(FS_CODE_RECORDS_FULL);
    std::uint8_t record[32];
    // Name places not stored below read back as 0xFFFF and so end the name.
    std::memset(record, 0xFF, sizeof record);
    const std::uint32_t word0 = recordKind + id;
    StoreBE32(record, word0);
    StoreBE32(record + FS_NAME_PARENT, parent);
    for (int i = 0; i < length; ++i)
        StoreBE16(record + FS_NAME_TEXT + 2 * i, given[i]);
    // A new record goes to the end of the table, so the count before the append is its index; the
    // fragments are created for that index and word0.
    const std::uint32_t entryIndex = FsRecordCount;
    if ((code = FsAppendRecord(record)) != 0)
        return code;
    if (file && (code = FragmentsCreate(entryIndex, word0, fileClass, std::uint32_t(size))) != 0)
        return code;
    return 0;
}

int FsOpenPath(const std::uint16_t* path)
{
    // The slot is taken first, so each failure after this has to go through Released or the slot
    // would stay in use.
    const int slot = FsSlotAlloc();
    if (slot < 0)
        return FsResult(slot);
    storage_files::Entry entry;
    int code = storage_files::FindPath(path, &entry);
    if (code != 0)
        return storage_files::Released(slot, code);
    FsSlotEntry& held = FsSlotEntries[slot];
    // SlotPieces later compares this copy's word0 with the table, and FsDelete and FsRename look
    // at the index to refuse an open entry.
    held.index = std::uint16_t(entry.index);
    held.word0 = entry.word0;
    held.parent = entry.parent;
    std::memcpy(held.name, entry.name, sizeof held.name);
    FsEntryInfo info;
    if ((code = storage_files::EntryInfo(entry, &info)) != 0)
        return storage_files::Released(slot, FsResult(code));
    FsOpenSlots[slot].position = info.address;
    return slot;
}

int SlotRelease(int slot)
{
    if (slot < 0 || slot >= kFsSlotCount)
        return FsResult(FS_CODE_NOT_FOUND);
    FsOpenSlots[slot].state = 0xFF;
    FsOpenSlots[slot].position = 0xFFFFFFFF;
    return 0;
}

int SlotFinish(int slot)
{
    // Goes through the file's fragments and writes their number into each count still unset
    // (0xFFFF): with three fragments each gets 3. A count already set ends the loop with 0. The
    // slot itself stays open; SlotRelease frees it.
    if (!storage_files::IsValidSlot(slot))
        return FsResult(FS_CODE_BAD_ARGUMENT);
    const FsSlotEntry& entry = FsSlotEntries[slot];
    if (storage_files::Kind(entry.word0) != kFsFileKind)
        return 0;
    std::uint32_t first = 0, run = 0;
    if (FsFindFragments(entry.index, entry.word0, &first, &run) != 0)
        return 0;
    for (std::uint32_t k = 0; k < run; ++k) {
        std::uint8_t raw[32];
        int code = FsReadRecord(first + k, raw);
        if (code != 0)
            return FsResult(code);
        if (LoadBE16(raw + FS_FRAG_COUNT) != 0xFFFF)
            return 0;
        if ((code = FsWriteRecordField(first + k, FS_FRAG_COUNT, run, 2)) != 0)
            return FsResult(code);
    }
    return 0;
}

std::int32_t FsSeek(int slot, std::int32_t position)
{
    // Adds up the piece lengths until it finds the piece holding the position, and returns the
    // bytes left in that piece, not the position. With pieces of 100 and 50 bytes, position 120
    // lands 20 bytes into the second and returns 30, while 100 is the start of the second and
    // returns 50.
    std::vector<FsFragmentPlace> places;
    int code = storage_files::SlotPieces(slot, &places);
    if (code != 0)
        return FsResult(code);
    if (position < 0)
        return FsResult(FS_CODE_BAD_ARGUMENT);
    const std::uint32_t p = std::uint32_t(position);
    std::uint32_t start = 0;
    for (std::size_t k = 0; k < places.size(); ++k) {
        const FsFragmentPlace& place = places[k];
        const bool last = k + 1 == places.size();
        // The end of the file, 150 for pieces of 100 and 50, is accepted in the last piece alone
        // and returns 0; anything beyond runs out of the loop as a bad argument.
        if (start + place.length > p || (last && start + place.length == p)) {
            const std::int32_t address = FsPlaceAddress(place);
            if (address < 0)
                return FsResult(address);
            FsOpenSlots[slot].position = std::uint32_t(address) + (p - start);
            return std::int32_t(place.length - (p - start));
        }
        start += place.length;
    }
    return FsResult(FS_CODE_BAD_ARGUMENT);
}

std::int32_t FsTell(int slot, std::int32_t* position)
{
    // The reverse of FsSeek: finds the piece whose address range holds the slot's address, turns
    // the address into a file position and returns the bytes left in that piece.
    std::vector<FsFragmentPlace> places;
    int code = storage_files::SlotPieces(slot, &places);
    if (code != 0)
        return FsResult(code);
    const std::uint32_t address = FsOpenSlots[slot].position;
    std::uint32_t start = 0;
    for (const FsFragmentPlace& place : places) {
        const std::int32_t piece = FsPlaceAddress(place);
        if (piece < 0)
            return FsResult(piece);
        // The address just behind a piece does not belong to it, so a slot standing at the end of
        // the file is not matched by its last piece.
        if (address >= std::uint32_t(piece) && address < std::uint32_t(piece) + place.length) {
            *position = std::int32_t(start + (address - std::uint32_t(piece)));
            return std::int32_t(std::uint32_t(piece) + place.length - address);
        }
        start += place.length;
    }
    return FsResult(FS_CODE_BAD_ARGUMENT);
}

namespace storage_files {
namespace {
// Reads or writes from the slot's position (set to `position` first when it
// is 0 or more) across fragment borders.
std::int32_t Transfer(int slot, std::uint8_t* readTo, const std::uint8_t* writeFrom, std::int32_t count, std::int32_t position)
{
    // One loop serves both directions: it reads when `readTo` is set and writes from `writeFrom`
    // otherwise. Reading 120 bytes at position 50 from pieces of 100 and 50 moves 50, then 50, and
    // returns 100 because the file ends there; a write stops at the end in the same way and does
    // not lengthen the file.
    if (count < 1)
        return 0;
    std::int32_t p = position;
    // Both calls return the bytes left in the current piece; FsTell also fills in p, which the
    // loop needs to seek onward.
    std::int32_t available = position >= 0 ? FsSeek(slot, position) : FsTell(slot, &p);
    if (available < 0)
        return available;
    if (available == 0)
        return FsResult(FS_CODE_BAD_ARGUMENT);
    std::int32_t done = 0;
    while (done < count && available > 0) {
        const std::int32_t take = count - done < available ? count - done : available;
        const std::int32_t address = std::int32_t(FsOpenSlots[slot].position);
        const std::int32_t moved = readTo != nullptr ? FlashImageRead(address, readTo + done, std::uint32_t(take))
                                                      : FlashImageWrite(address, writeFrom + done, std::uint32_t(take));
        // A short transfer counts as a failure, and so does a write whose storage address is odd,
        // since FlashImageWrite refuses it.
        if (moved != take)
            return FsResult(FS_CODE_READ_FAILED);
        done += take;
        p += take;
        // Seeking after every step moves the slot into the next piece, which need not follow in
        // the memory, and leaves it behind the last byte moved for the next call.
        available = FsSeek(slot, p);
        if (available < 0)
            return available;
    }
    return done;
}
} // namespace
} // namespace storage_files

std::int32_t FsRead(int slot, void* buffer, std::int32_t count, std::int32_t position)
{
    return storage_files::Transfer(slot, static_cast<std::uint8_t*>(buffer), nullptr, count, position);
}

std::int32_t FsWrite(int slot, const void* buffer, std::int32_t count)
{
    return storage_files::Transfer(slot, nullptr, static_cast<const std::uint8_t*>(buffer), count, -1);
}

std::int32_t FsSizeOfSlot(int slot)
{
    if (!storage_files::IsValidSlot(slot))
        return FsResult(FS_CODE_BAD_ARGUMENT);
    const FsSlotEntry& held = FsSlotEntries[slot];
    std::uint32_t size = 0, used = 0;
    const std::int32_t address =
        FileExtent(held.index, FsFileClass(held.name, false, held.parent == kFsRootParent), &size, &used);
    return address < 0 ? address : std::int32_t(size);
}

int FsDelete(const std::uint16_t* path, int progress)
{
    storage_files::Entry entry;
    int code = storage_files::FindPath(path, &entry);
    if (code != 0)
        return code;
    // An open slot blocks the deletion when it holds the entry itself or, for a folder, one of its
    // members, whose parent word equals the folder's owner word.
    for (int s = 0; s < kFsSlotCount; ++s) {
        if (FsOpenSlots[s].state == 0xFF)
            continue;
        if (FsSlotEntries[s].index == entry.index || FsSlotEntries[s].parent == (entry.word0 & storage_files::kOwnerMask))
            return FsResult(FS_CODE_BUSY);
    }
    // The progress popup and hook have nothing to show on the PC; they are
    // called where the deletion makes progress.
    if (progress) {
        StorageProgressOpen(6);
        StorageProgressStep();
    }
    if (storage_files::Kind(entry.word0) == kFsFolderKind) {
        std::uint16_t pattern[32];
        storage_files::FolderPattern(entry, pattern);
        int search = -1;
        std::uint16_t found[storage_files::kFileNameMax + 1];
        FsEntryInfo info;
        // Deletes the members one after another through a search on the folder. Clearing a member
        // does not disturb the search, which goes on by record index. The folder's own record is
        // cleared last, so that the remaining members can still be reached if a step fails.
        code = SearchFirst(pattern, &search, found, &info);
        while (code == 0) {
            storage_files::Entry member;
            code = storage_files::ReadEntry(info.index, &member);
            if (code == 0)
                code = storage_files::DeleteRecords(member, progress != 0);
            if (code == 0)
                code = SearchNext(search, found, &info);
        }
        if (search >= 0)
            SearchClose(search);
        // Running out of matches is the normal end, also for an empty folder; any other code keeps
        // the folder's record in place.
        code = code == FS_CODE_NO_MORE ? 0 : code;
    } else {
        storage_files::ForgetSelectedTable(entry);
    }
    if (code == 0)
        code = storage_files::DeleteRecords(entry, progress != 0);
    if (progress) {
        StorageProgressClose(6);
        StorageProgressStep();
    }
    return code == 0 ? 0 : FsResult(code);
}

int FsRename(const std::uint16_t* path, const std::uint16_t* newPath)
{
    // A name cannot be changed in place, since that could mean setting bits, so a new record is
    // written and the old one cleared. It keeps word0, so a file's fragments, found by owner word,
    // and a folder's members, which carry it as parent, stay attached without being touched.
    const std::uint16_t* oldName = path;
    std::uint32_t index = 0, parent = 0;
    int code = FsResolvePath(&oldName, &index, &parent);
    if (code < 0)
        return code;
    if (code == 0)
        return FsResult(FS_CODE_NOT_FOUND);
    // Unlike in FsDelete, open members of a folder do not hold this up, since their parent word
    // stays the same.
    for (int s = 0; s < kFsSlotCount; ++s)
        if (FsOpenSlots[s].state != 0xFF && FsSlotEntries[s].index == index)
            return FsResult(FS_CODE_BUSY);
    const std::uint16_t* newName = newPath;
    std::uint32_t newIndex = 0, newParent = 0;
    code = FsResolvePath(&newName, &newIndex, &newParent);
    if (code < 0)
        return code;
    // The new name must not belong to a live entry, file or folder, so renaming an entry to its
    // own name is refused too.
    if (code == 1)
        return FsResult(FS_CODE_NAME_EXISTS);
    if (newParent != parent)
        return FsResult(FS_CODE_BAD_PATH);
    storage_files::Entry entry;
    if ((code = storage_files::ReadEntry(index, &entry)) != 0)
        return FsResult(code);
    if (!storage_files::IsLiveEntry(entry.word0))
        return FsResult(FS_CODE_WRONG_KIND);
    const bool folder = storage_files::Kind(entry.word0) == kFsFolderKind;
    const int length = storage_files::Length(newName);
    if (folder && length > storage_files::kFolderNameMax)
        return FsResult(FS_CODE_BAD_PATH);
    std::uint8_t record[32];
    std::memset(record, 0xFF, sizeof record);
    StoreBE32(record, entry.word0);
    StoreBE32(record + FS_NAME_PARENT, entry.parent);
    for (int i = 0; i < length; ++i)
        StoreBE16(record + FS_NAME_TEXT + 2 * i, newName[i]);
    // Room for the new record is made before the old one is given up.
    if ((code = FsAppendRoom(record)) != 0)
        return code;
    if ((code = storage_files::ClearRecord(index, entry.word0)) != 0)
        return FsResult(code);
    const std::uint32_t placed = FsRecordCount;
    if ((code = FsAppendRecord(record)) != 0)
        return code;
    storage_files::FollowRenamedTable(entry, placed, newName);
    return 0;
}

int FsGetInfo(const std::uint16_t* path, FsEntryInfo* info)
{
    storage_files::Entry entry;
    int code = storage_files::FindPath(path, &entry);
    if (code == 0)
        code = storage_files::EntryInfo(entry, info);
    return code == 0 ? 0 : FsResult(code);
}

int SearchFirst(const std::uint16_t* pattern, int* search, std::uint16_t* name, FsEntryInfo* info)
{
    int free = 0;
    while (free < kFsSearchCount && storage_files::g_searches[free].last != storage_files::kNoRecord)
        ++free;
    if (free == kFsSearchCount)
        return FsResult(FS_CODE_NO_SEARCH);
    const std::uint16_t* last = pattern;
    std::uint32_t parent = 0;
    int code = FsSplitPath(&last, &parent);
    if (code != 0)
        return code;
    storage_files::FsSearch& entry = storage_files::g_searches[free];
    entry.parent = parent;
    // FsSplitPath limits the last part to 12 characters, so it fits with its terminator; the
    // memset removes what an earlier, longer pattern left.
    std::memset(entry.pattern, 0, sizeof entry.pattern);
    std::memcpy(entry.pattern, last, std::size_t(storage_files::Length(last)) * 2);
    if ((code = storage_files::SearchStep(entry, name, info)) != 0) {
        entry.last = storage_files::kNoRecord;
        return FsResult(code);
    }
    *search = free;
    return 0;
}

int SearchNext(int search, std::uint16_t* name, FsEntryInfo* info)
{
    if (search < 0 || search >= kFsSearchCount || storage_files::g_searches[search].last == storage_files::kNoRecord)
        return FsResult(FS_CODE_BAD_ARGUMENT);
    const int code = storage_files::SearchStep(storage_files::g_searches[search], name, info);
    // Running out of matches does not free the entry; the caller has to do that with SearchClose.
    return code == 0 ? 0 : FsResult(code);
}

int SearchClose(int search)
{
    if (search < 0 || search >= kFsSearchCount)
        return FsResult(FS_CODE_BAD_ARGUMENT);
    storage_files::g_searches[search].last = storage_files::kNoRecord;
    return 0;
}

void FsSearchesFreeAll()
{
    for (storage_files::FsSearch& search : storage_files::g_searches)
        search.last = storage_files::kNoRecord;
}

int FsWildcardMatch(const std::uint16_t* patternIn, const std::uint16_t* nameIn)
{
    // Compares base and extension in turn, with both sides upper-cased. "A?C.T*" matches
    // "abc.txt": '?' takes the b, both sides reach the dot together, T equals T and '*' accepts
    // the rest.
    std::uint16_t pat[storage_files::kFileNameMax + 2], nam[storage_files::kFileNameMax + 2];
    storage_files::MatchForm(patternIn, pat);
    storage_files::MatchForm(nameIn, nam);
    int i = 0, j = 0;
    // Base part.
    for (;;) {
        const std::uint16_t pc = pat[i], nc = nam[j];
        if (pc == '*') {
            // A '*' in the base skips to the last dot on both sides. A pattern without a dot then
            // accepts whatever follows, so "A*" matches "ABC.TXT", while "*.*" goes on to the
            // extension and still matches a name without one.
            i = storage_files::LastDotOrEnd(pat);
            j = storage_files::LastDotOrEnd(nam);
            if (pat[i] == 0)
                return 1;
            break;
        }
        if (pc == '.' || pc == 0) {
            // The pattern's base is done: the name may have only blanks before its dot or end, so
            // "AB.TXT" matches "AB  .TXT".
            while (storage_files::IsBlankOrTab(nam[j]))
                ++j;
            if (nam[j] != '.' && nam[j] != 0)
                return 0;
            break;
        }
        if (nc == '.' || nc == 0) {
            // The same the other way round; a '?' left over fails here, since it needs a character
            // of its own.
            while (storage_files::IsBlankOrTab(pat[i]))
                ++i;
            if (pat[i] != '.' && pat[i] != 0)
                return 0;
            break;
        }
        if (pc != '?' && pc != nc)
            return 0;
        ++i;
        ++j;
    }
    // Extension part: each side stands at its '.' or its end.
    if (pat[i] == '.' && storage_files::OnlyBlanksAfter(pat, i) && nam[j] == 0)
        return 1;
    // A bare dot counts as no extension on either side: "AB." matches "AB", and "AB" matches
    // "AB.".
    if (nam[j] == '.' && storage_files::OnlyBlanksAfter(nam, j) && pat[i] == 0)
        return 1;
    if (pat[i] == 0 && nam[j] == 0)
        return 1;
    if (pat[i] == '.')
        ++i;
    if (nam[j] == '.')
        ++j;
    for (;;) {
        const std::uint16_t pc = pat[i], nc = nam[j];
        if (pc == '*')
            return 1;
        // Once one side has ended, the other may hold nothing but trailing spaces, so "*.TXT" does
        // not match "ABC".
        if (pc == 0) {
            while (nam[j] == ' ')
                ++j;
            return nam[j] == 0 ? 1 : 0;
        }
        if (nc == 0) {
            while (pat[i] == ' ')
                ++i;
            return pat[i] == 0 ? 1 : 0;
        }
        if (pc != '?' && pc != nc)
            return 0;
        ++i;
        ++j;
    }
}

int WorkFileExists()
{
    const int slot = FsOpenPath(kWorkFilePath);
    if (slot < 0)
        return 0;
    SlotRelease(slot);
    return 1;
}

int WorkFileOpen()
{
    // Prepares the file, by creating it or erasing both its sectors, but hands out no slot: the
    // other work-file calls each open and release their own.
    if (!WorkFileExists())
        return FsCreate(kWorkFilePath, FS_CREATE_FILE, kWorkFileSize);
    const std::int32_t code = WorkFileErase(0);
    return code < 0 ? int(code) : 0;
}

std::int32_t WorkFileErase(int which)
{
    // `which` 0 erases both sectors, 1 the first and 2 the second. Mode 0 ends with a seek, so its
    // answer is 0x10000, the bytes left in the second piece; modes 1 and 2 answer the number of
    // the erased sector.
    if (which < 0 || which > 2)
        return FsResult(FS_CODE_BAD_ARGUMENT);
    const int slot = FsOpenPath(kWorkFilePath);
    if (slot < 0)
        return slot;
    // Sectors are erased whole: only a work file that fills its two sectors
    // alone may be erased (a file renamed to its name, or one in a damaged
    // image, shares its sectors with other files).
    std::vector<FsFragmentPlace> places;
    if (FsFileFragments(FsSlotEntries[slot].index, &places) != 0 || places.size() != 2)
        return storage_files::Released(slot, FsResult(FS_CODE_WRONG_KIND));
    for (const FsFragmentPlace& place : places)
        if (place.offset != 0 || place.length != kStorageSectorSize)
            return storage_files::Released(slot, FsResult(FS_CODE_WRONG_KIND));
    auto eraseHere = [slot]() -> std::int32_t {
        // Erases the sector under the slot's position, so a seek has to choose the sector first.
        const int sector = SectorOfAddress(FsOpenSlots[slot].position);
        if (sector < 0)
            return sector;
        return FsEraseSector(sector) ? sector : FS_CODE_READ_FAILED;
    };
    std::int32_t result = 0;
    if (which == 0) {
        result = FsSeek(slot, 0);
        if (result >= 0)
            result = eraseHere();
        if (result >= 0)
            result = FsSeek(slot, 0x10000);
        if (result >= 0)
            result = eraseHere();
        if (result >= 0)
            result = FsSeek(slot, 0x10000);
    } else {
        // The first sector needs no seek, since a freshly opened slot already stands at the
        // address of the file's data.
        if (which == 2)
            result = FsSeek(slot, 0x10000);
        if (result >= 0)
            result = eraseHere();
    }
    return storage_files::Released(slot, result < 0 ? FsResult(result) : result);
}

std::int32_t WorkFileRead(void* buffer, std::int32_t count, std::int32_t position)
{
    const int slot = FsOpenPath(kWorkFilePath);
    if (slot < 0)
        return slot;
    // A negative position reads from where FsOpenPath put the fresh slot, since no position
    // outlives a call. The read runs before Released frees the slot, as arguments are evaluated
    // first.
    return storage_files::Released(slot, FsRead(slot, buffer, count, position));
}

std::int32_t WorkFileWrite(const void* buffer, std::int32_t count, std::int32_t position)
{
    const int slot = FsOpenPath(kWorkFilePath);
    if (slot < 0)
        return slot;
    if (position >= 0) {
        // FsWrite takes no position, so the slot is moved first; a negative position leaves it
        // where FsOpenPath put it.
        const std::int32_t code = FsSeek(slot, position);
        if (code < 0)
            return storage_files::Released(slot, code);
    }
    return storage_files::Released(slot, FsWrite(slot, buffer, count));
}

int WorkFileDelete()
{
    // Refused as busy while a slot still holds the work file.
    const int code = FsDelete(kWorkFilePath, 1);
    return code < 0 ? code : 0;
}
