// Main-memory files: header, group list, writer and whole-memory backup.
#include "calcsys/memory/McsFile.h"

#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsByteOrder.h"
#include "calcsys/memory/McsDisplayNames.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/PackedIndex.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/StorageCodes.h"
#include "calcsys/memory/StorageInterface.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Lists main memory as rows of kind and group, and writes such rows to files in the calculator's
// byte order. WalkRows names the items of the directories; its rows are then merged one way for
// display and another way for writing. A file is made by McsFileBegin with the header and first
// group, extended by McsFileAddGroup, and closed by McsFileFinish, in that order. A row keeps its
// size in the low 24 bits of index and its flags in the top eight. Checking and writing both go
// through ItemToCalcOrder, so they accept the same items.
const char kMagic[8] = {'T', 'a', 'r', 'n', 'v', 'e', 'x', 't'};

// Storing byte by byte gives the same file on a host of either byte order and needs no alignment
// of p.
void PutBig32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

std::uint32_t Big32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::uint16_t Big16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// A 12-byte row name as a string (it need not be terminated).
std::string RowName(const char (&field)[12])
{
    return std::string(field, strnlen(field, sizeof field));
}

void SetRowName(char (&field)[12], const std::string& name)
{
    // The field is cleared first so that a short name ends in zeros. A name of 12 bytes or more
    // fills the field with no terminator, which is why RowName reads it with a length limit.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, name.data(), std::min(name.size(), sizeof field));
}

bool InKindTable(const std::string& kind)
{
    return McsFindKind(kind.c_str()) != nullptr;
}

// Writes exactly count bytes: 0, or the write's negative code (-1 for a short write).
int WriteAll(McsFileHandle file, const void* data, std::uint32_t count)
{
    const std::int32_t put = FileWrite(file, data, static_cast<std::int32_t>(count));
    // The error code is returned before the comparison below, which treats put as unsigned.
    if (put < 0)
        return put;
    return static_cast<std::uint32_t>(put) == count ? 0 : -1;
}

// Reads exactly count bytes at a position (negative: where the file stands):
// 1, 0 when the file ends before, or the read's negative code.
int ReadAll(McsFileHandle file, void* data, std::uint32_t count, std::int32_t position)
{
    const std::int32_t got = FileRead(file, data, static_cast<std::int32_t>(count), position);
    if (got < 0)
        return got;
    return static_cast<std::uint32_t>(got) == count ? 1 : 0;
}

// A file name made of the listed item's file name: every byte that is not a
// plain printable character (or is a path separator) becomes '_', and a name
// of dots only becomes "_", so that the name cannot leave the folder it is
// appended to.
std::string BareFileName(const char* name)
{
    std::string out;
    for (const char* p = name; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        out += (c < 0x20 || c > 0x7E || c == '/' || c == '\\' || c == ':') ? '_' : static_cast<char>(c);
    }
    // An empty name also has no character other than a dot, so it becomes "_"; ".." becomes "_..".
    // The result therefore has at least one character that is not a dot.
    if (out.find_first_not_of('.') == std::string::npos)
        out = "_" + out;
    return out;
}

std::string FromPath16(const std::uint16_t* path)
{
    std::string text;
    // Ends at 0 or 0xFFFF and keeps the low byte of each unit, which undoes McsPath16. A null path
    // gives an empty string.
    for (int i = 0; path != nullptr && path[i] != 0 && path[i] != 0xFFFF; ++i)
        text += static_cast<char>(path[i] & 0xFF);
    return text;
}

// Calls f(record) for every item of the row's group, in listing order.
template <class F> void ForEachItem(const McsGroupRow* row, F f)
{
    McsRowNames names(row);
    McsListRecord record{};
    int index = McsListFirst(names.kind, names.group, &record);
    // A negative index means that there is no item. The item that comes with index 0 is still
    // passed to f, and then the walk ends. f can end it earlier by returning false.
    while (index >= 0) {
        if (!f(record))
            return;
        if (index == 0)
            return;
        index = McsListNext(names.kind, names.group, index, &record);
    }
}

// A listed item's data in the calculator's byte order (converted in a copy:
// the image is not touched); false when the item does not fit its layout, or
// would not be taken back by the importer.
bool ItemToCalcOrder(const McsListRecord& record, std::vector<std::uint8_t>& data)
{
    const std::uint8_t* source = McsListRecordData(&record);
    // A record without data starts as an empty copy, and the resize below fills it with zeros, so
    // the buffer has record.size bytes in either case, as the item header will announce.
    data.assign(source, source + (source == nullptr ? 0 : record.size));
    data.resize(record.size);
    // Nine zeroed bytes for names of up to eight keep both strings terminated even when the
    // record's fields are full.
    char folder[9] = {};
    char item[9] = {};
    std::memcpy(folder, record.folder, 8);
    std::memcpy(item, record.item, 8);
    const std::uint8_t type = record.kind == kMcsListFolderItemKind
                                  ? McsKindToType(MCS_KIND_BY_NAME)
                                  : McsKindToType(static_cast<McsKind>(record.kind));
    if (McsSwapItemData(data.data(), record.size, McsItemSwapClass(folder, item, type), MCS_SWAP_TO_CALC) !=
        MCS_SWAP_OK)
        return false;
    return McsFileItemIsSound(folder, item, static_cast<signed char>(record.kind), data.data(), record.size);
}

// Writes a group: header, then every item with its data in the calculator's
// byte order. The recursion type travels in the recursion formulas while they
// are written. An item the importer would refuse ends the group with
// MCS_EXPORT_UNSOUND_ITEM.
int WriteGroup(McsFileHandle file, McsGroupRow* row, std::uint32_t* position)
{
    // This call and RecurTypeFromItems below form a pair. Errors in between are only kept in
    // result and not returned at once, so that the second call is reached on every path.
    RecurTypeToItems();
    int result = McsGroupHeaderWrite(file, row, position);
    if (result == 0) {
        std::vector<std::uint8_t> data;
        ForEachItem(row, [&](const McsListRecord& record) {
            McsFileItemHeader header{};
            McsItemHeaderMake(&record, &header);
            // The test comes before the item header is written, so a refused item leaves no bytes
            // of its own. The group header and earlier items are already in the file by then.
            if (!ItemToCalcOrder(record, data)) {
                result = MCS_EXPORT_UNSOUND_ITEM;
                return false;
            }
            result = WriteAll(file, &header, sizeof header);
            if (result == 0)
                result = WriteAll(file, data.data(), record.size);
            if (position != nullptr)
                *position += sizeof header + record.size;
            return result == 0;
        });
    }
    RecurTypeFromItems();
    return result;
}

// ---- group list builder ----

void AddRow(std::vector<McsGroupRow>& rows, std::uint32_t size, const std::string& kind, const std::string& group)
{
    McsGroupRow row{};
    PackedIndexFromInt(&row.index, static_cast<std::int32_t>(size));
    SetRowName(row.kindName, kind);
    SetRowName(row.groupName, group);
    // The flag marks a row whose group differs from its kind, such as "MATRIX" with "MAT A". It is
    // set after the size has been packed, because the merges below also treat packing as something
    // that flags must be restored after.
    if (RowName(row.kindName) != RowName(row.groupName))
        PackedIndexSet(&row.index, MCS_ROW_NAMED, 1);
    rows.push_back(row);
}

// Serves as the order of the stable sorts, so it has to be false for equal names. Only the result
// 1 counts as before.
bool SortsBefore(const std::string& a, const std::string& b)
{
    return FsNameKey(a.c_str(), b.c_str()) == 1;
}

// Every row the walk gives; limit bounds it (the count form has none).
// withListCopies adds the "LIST n" rows of the current list file.
std::vector<McsGroupRow> WalkRows(std::size_t limit, bool withListCopies)
{
    std::vector<McsGroupRow> rows;
    // This row is added without a look at limit, so limit must be at least 1; McsListGroupsEx
    // returns early for a capacity of 0 or less.
    AddRow(rows, kMcsSetupSize, "SETUP", "SETUP");
    if (rows.size() < limit)
        AddRow(rows, kMcsAlphaMemSize, "ALPHA MEM", "ALPHA MEM");
    const std::string currentListFile = "LISTFILE " + std::to_string(SetupGet(SETUP_LIST_FILE));
    // Directories are visited from the highest number down to 2, so directory 1 gives no rows.
    // This order is what the writers' list keeps.
    for (int number = kMcsDirCount; number >= 2 && rows.size() < limit; --number) {
        McsDirEntry* dir = nullptr;
        if (McsDirByNumber(number, &dir) != MCS_CORE_OK || dir == nullptr || dir->name[0] == '\0')
            continue;
        const std::string folder(dir->name, strnlen(dir->name, 8));
        if (folder.rfind("@LOCAL", 0) == 0)
            continue;
        for (std::uint32_t i = 0; i < dir->count && rows.size() < limit; ++i) {
            const auto* entry = reinterpret_cast<const McsItemEntry*>(
                McsArenaAt(dir->table + i * kMcsItemEntrySize));
            const std::string item(entry->name, strnlen(entry->name, 8));
            const char* kindName = McsGroupNameOf(folder.c_str(), item.c_str());
            if (kindName == nullptr)
                continue;
            // Copied at once, because the pointer may lead to a static buffer that the next item
            // overwrites, or into the local folder string.
            const std::string kind = kindName;
            const char* groupName = McsDisplayNameOf(folder.c_str(), item.c_str());
            const std::string group = groupName == nullptr ? kind : std::string(groupName);
            // A row's size is the item's size plus 20, so it is not the number of bytes the item
            // takes in a file. McsBackupToFile adds up its total from the records instead.
            AddRow(rows, entry->size + 20, kind, group);
            // The size test keeps the reads of bytes 0 and 8 inside the item.
            if (kind == "PROGRAM" && entry->size >= 10) {
                const std::uint8_t* data = McsArenaAt(dir->table + entry->offset);
                if (data[0] != 0)
                    PackedIndexSet(&rows.back().index, MCS_ROW_PASSWORD, 1);
                if (data[8] != 0)
                    PackedIndexSet(&rows.back().index, MCS_ROW_PROG_B8, 1);
            }
            // With list file 1 current, "1LIST5" has the group "LISTFILE 1" and gets a second row
            // "LIST 5", the text after the digit and "LIST". Both rows carry the same size, so
            // sums have to leave the copy out.
            if (withListCopies && group == currentListFile && item.size() > 5 && rows.size() < limit)
                AddRow(rows, entry->size + 20, kind, "LIST " + item.substr(5));
        }
    }
    return rows;
}

// Sorts each run of rows of one kind by group name and adds the sizes of rows
// with equal group names into the first of them.
void MergeRuns(std::vector<McsGroupRow>& rows)
{
    std::vector<McsGroupRow> merged;
    for (std::size_t start = 0; start < rows.size();) {
        std::size_t end = start + 1;
        // A run ends at the first other kind, so the rows must already be sorted by kind;
        // otherwise a kind would be split into several runs.
        while (end < rows.size() && RowName(rows[end].kindName) == RowName(rows[start].kindName))
            ++end;
        std::vector<McsGroupRow> run(rows.begin() + static_cast<std::ptrdiff_t>(start),
                                     rows.begin() + static_cast<std::ptrdiff_t>(end));
        std::stable_sort(run.begin(), run.end(), [](const McsGroupRow& a, const McsGroupRow& b) {
            return SortsBefore(RowName(a.groupName), RowName(b.groupName));
        });
        for (const McsGroupRow& row : run) {
            // Looking at the last merged row is enough, because the sort has put equal group names
            // of the run side by side.
            if (!merged.empty() && RowName(merged.back().kindName) == RowName(row.kindName) &&
                RowName(merged.back().groupName) == RowName(row.groupName)) {
                McsGroupRow& first = merged.back();
                const std::uint32_t sum = McsRowSize(&first) + McsRowSize(&row);
                // The flags are saved before the new size is packed and put back afterwards. Rows
                // of 120 and 80 bytes become one row of 200 with the flags of the first; those of
                // the second are dropped.
                const std::uint32_t flags = first.index & 0xFF000000u;
                PackedIndexFromInt(&first.index, static_cast<std::int32_t>(sum));
                first.index = (first.index & 0x00FFFFFFu) | flags;
            } else {
                merged.push_back(row);
            }
        }
        start = end;
    }
    rows.swap(merged);
}

// For the writers: each (kind, group) once, in walk order, wherever its items lie.
void MergeForWriting(std::vector<McsGroupRow>& rows)
{
    std::vector<McsGroupRow> merged;
    for (const McsGroupRow& row : rows) {
        // The rows are not sorted here, so all rows kept so far are searched. A group left in
        // twice would be written twice, since ForEachItem finds a group's items by its names and
        // not by its row.
        auto same = std::find_if(merged.begin(), merged.end(), [&](const McsGroupRow& m) {
            return RowName(m.kindName) == RowName(row.kindName) && RowName(m.groupName) == RowName(row.groupName);
        });
        if (same == merged.end()) {
            merged.push_back(row);
            continue;
        }
        const std::uint32_t flags = same->index & 0xFF000000u;
        PackedIndexFromInt(&same->index, static_cast<std::int32_t>(McsRowSize(&*same) + McsRowSize(&row)));
        same->index = (same->index & 0x00FFFFFFu) | flags;
    }
    rows.swap(merged);
}

bool IsListCopyRow(const McsGroupRow& row)
{
    const std::string group = RowName(row.groupName);
    if (group.rfind("LIST ", 0) != 0 || group.size() < 6 || group.size() > 7)
        return false;
    const std::string digits = group.substr(5);
    // Only digits may reach std::stoi, which throws on text it cannot read. "LIST ANS" has already
    // failed the length test, so it counts as an ordinary row.
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int n = std::stoi(digits);
    return n >= 1 && n <= 26;
}

void InsertHeadings(std::vector<McsGroupRow>& rows, std::size_t capacity)
{
    std::vector<McsGroupRow> out;
    for (std::size_t start = 0; start < rows.size();) {
        const std::string kind = RowName(rows[start].kindName);
        std::size_t end = start;
        std::uint32_t sum = 0;
        bool named = false;
        while (end < rows.size() && RowName(rows[end].kindName) == kind) {
            // The bytes of a list copy are already in the row of its list file and would otherwise
            // be counted twice.
            if (!IsListCopyRow(rows[end]))
                sum += McsRowSize(&rows[end]);
            named = named || RowName(rows[end].groupName) != kind;
            ++end;
        }
        // A run gets a heading when at least one group name differs from the kind. "MAT A" with
        // 100 bytes and "MAT B" with 60 get a heading "MATRIX" with 160 in front; the lone "SETUP"
        // row gets none.
        if (named) {
            McsGroupRow heading{};
            PackedIndexFromInt(&heading.index, static_cast<std::int32_t>(sum));
            PackedIndexSet(&heading.index, MCS_ROW_HEADING, 1);
            SetRowName(heading.kindName, kind);
            SetRowName(heading.groupName, kind);
            out.push_back(heading);
        }
        out.insert(out.end(), rows.begin() + static_cast<std::ptrdiff_t>(start),
                   rows.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
    // When the capacity is full, the last rows give way to the headings.
    if (out.size() > capacity)
        out.resize(capacity);
    rows.swap(out);
}

} // namespace

McsRowNames::McsRowNames(const McsGroupRow* row)
{
    // Up to 12 bytes are copied and no terminator is written, so both arrays have to be zeroed
    // beforehand and longer than the row's fields.
    std::memcpy(kind, row->kindName, strnlen(row->kindName, sizeof row->kindName));
    std::memcpy(group, row->groupName, strnlen(row->groupName, sizeof row->groupName));
}

int McsRowItemCount(const McsGroupRow* row)
{
    int count = 0;
    ForEachItem(row, [&](const McsListRecord&) {
        ++count;
        return true;
    });
    return count;
}

std::vector<std::uint16_t> McsPath16(const char* path)
{
    std::vector<std::uint16_t> out;
    // The cast to an unsigned byte prevents sign extension: a byte 0xFF would otherwise become
    // 0xFFFF, which FromPath16 takes for the end. A null path gives just the terminator.
    for (const char* p = path; p != nullptr && *p != '\0'; ++p)
        out.push_back(static_cast<std::uint8_t>(*p));
    out.push_back(0);
    return out;
}

// ---- header ----

void McsFileHeaderMake(std::uint16_t count, StorageFileHeader* header, std::uint32_t totalSize)
{
    StorageFileHeaderMake(kStorageKindMemory, count, header, totalSize);
}

void StorageFileHeaderMake(std::uint8_t kind, std::uint16_t count, StorageFileHeader* header, std::uint32_t totalSize)
{
    StorageFileHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.kind = kind;
    const std::uint8_t fixed[5] = {0x00, 0x10, 0x00, 0x10, 0x00};
    std::memcpy(h.fixed9, fixed, sizeof fixed);
    // Both check bytes come from the low byte of the size and wrap at 256. For a size of 0x1234
    // this one is 0x34 + 0x41 = 0x75, and the second is 0x34 - 0x48 = 0xEC.
    h.sizeCheck1 = static_cast<std::uint8_t>((totalSize & 0xFF) + 0x41);
    h.fixed15 = 0x01;
    PutBig32(h.totalSize, totalSize);
    h.sizeCheck2 = static_cast<std::uint8_t>((totalSize & 0xFF) - 0x48);
    std::memset(h.filler, 0xFF, sizeof h.filler);
    h.count[0] = static_cast<std::uint8_t>(count >> 8);
    h.count[1] = static_cast<std::uint8_t>(count);
    // The inversion has to come last, because it covers every field: the check byte 0x75 is stored
    // as 0x8A and the 0xFF filler as zeros.
    auto* bytes = reinterpret_cast<std::uint8_t*>(&h);
    for (std::size_t i = 0; i < sizeof h; ++i)
        bytes[i] ^= 0xFF;
    *header = h;
}

bool McsFileHeaderRead(const std::uint8_t bytes[32], StorageFileHeader* header)
{
    return StorageFileHeaderRead(kStorageKindMemory, bytes, header);
}

bool StorageFileHeaderRead(std::uint8_t kind, const std::uint8_t bytes[32], StorageFileHeader* header)
{
    // Inverting a second time restores the fields. The header is filled in even when the result is
    // false, so its contents count only after true.
    auto* out = reinterpret_cast<std::uint8_t*>(header);
    for (std::size_t i = 0; i < sizeof *header; ++i)
        out[i] = bytes[i] ^ 0xFF;
    return std::memcmp(header->magic, kMagic, sizeof kMagic) == 0 && header->kind == kind;
}

// Needs a header decoded by one of the read functions. On a header straight from McsFileHeaderMake
// the fields are still inverted and the result would be the complement of the size.
std::uint32_t McsFileHeaderSize(const StorageFileHeader& header)
{
    return Big32(header.totalSize);
}

std::uint16_t McsFileHeaderCount(const StorageFileHeader& header)
{
    return Big16(header.count);
}

McsFileItemHeader* McsItemHeaderMake(const McsListRecord* record, McsFileItemHeader* header)
{
    // Clearing first and copying only up to the terminator keeps stray bytes behind a short name
    // out of the file.
    std::memset(header, 0, sizeof *header);
    std::memcpy(header->folder, record->folder, strnlen(record->folder, 8));
    std::memcpy(header->item, record->item, strnlen(record->item, 8));
    header->kind = record->kind;
    PutBig32(header->size, record->size);
    return header;
}

bool McsRowIsSound(const McsGroupRow* row)
{
    // The recursion type is moved into the items as in WriteGroup, so that the bytes checked here
    // are the ones that would be written. A row without items counts as sound.
    RecurTypeToItems();
    bool sound = true;
    std::vector<std::uint8_t> data;
    ForEachItem(row, [&](const McsListRecord& record) {
        sound = ItemToCalcOrder(record, data);
        return sound;
    });
    RecurTypeFromItems();
    return sound;
}

const char* McsRowFileGroupName(const McsGroupRow* row)
{
    static char name[13];
    const std::string kind = RowName(row->kindName);
    // In a "PROGRAM" or "S-SHEET" row the group is the name of a single item, so the file gets the
    // kind instead. The same goes for kinds missing from the table.
    const bool byGroup = InKindTable(kind) && kind != "PROGRAM" && kind != "S-SHEET";
    const std::string chosen = byGroup ? RowName(row->groupName) : kind;
    std::memset(name, 0, sizeof name);
    std::memcpy(name, chosen.data(), chosen.size());
    return name;
}

int McsGroupHeaderWrite(McsFileHandle file, McsGroupRow* row, std::uint32_t* position)
{
    McsFileGroupHeader header{};
    const char* name = McsRowFileGroupName(row);
    std::memcpy(header.name, name, std::strlen(name));
    // The count needs a walk of its own because the header precedes the items. It is stored high
    // byte first: 300 items give 0x01, 0x2C.
    const int count = McsRowItemCount(row);
    header.count[0] = static_cast<std::uint8_t>(count >> 8);
    header.count[1] = static_cast<std::uint8_t>(count);
    if (position != nullptr)
        *position += sizeof header;
    return WriteAll(file, &header, sizeof header);
}

// ---- writer ----

int McsFileBegin(const std::uint16_t* path, McsGroupRow* row, std::uint16_t count, std::uint32_t totalSize)
{
    std::string target = FromPath16(path);
    // A path that ends in a separator names a folder, and the file is called after the first item
    // of the row. A row without items is refused before anything is created.
    if (!target.empty() && (target.back() == '\\' || target.back() == '/')) {
        McsRowNames names(row);
        McsListRecord record{};
        if (McsListFirst(names.kind, names.group, &record) < 0)
            return FS_CODE_BAD_PATH;
        target += BareFileName(record.fileName[0] != '\0' ? record.fileName
                                                           : (std::string(record.item) + ".g1m").c_str());
    }
    const std::vector<std::uint16_t> path16 = McsPath16(target.c_str());
    // Count and total size go in now although only the first group follows, so the caller has to
    // work them out for the whole file beforehand.
    const std::int32_t size = static_cast<std::int32_t>(totalSize);
    int result = FileCreate(path16.data(), FS_CREATE_FILE, &size);
    if (result < 0)
        return result;
    const std::int32_t file = FileOpen(path16.data());
    if (file < 0)
        return file;
    StorageFileHeader header{};
    McsFileHeaderMake(count, &header, totalSize);
    result = WriteAll(file, &header, sizeof header);
    std::uint32_t position = sizeof header;
    if (result == 0)
        result = WriteGroup(file, row, &position);
    // The handle is closed here because the caller gets only the error code. The partial file
    // stays in place; McsBackupToFile deletes it. On success the open handle passes to the caller.
    if (result != 0) {
        FileClose(file);
        return result;
    }
    return file;
}

int McsFileSeekEnd(McsFileHandle file, int count)
{
    std::uint8_t bytes[32];
    StorageFileHeader header{};
    if (ReadAll(file, bytes, sizeof bytes, 0) != 1 || !McsFileHeaderRead(bytes, &header))
        return -1;
    // The header counts the items of the finished file, not those written so far.
    if (count == -1)
        count = McsFileHeaderCount(header);
    std::uint32_t position = kMcsFileHeaderSize;
    int walked = 0;
    for (;;) {
        // With a count of 5 the walk stops once 4 items are passed, which leaves room for the
        // group still to come. It also stops at a failed read or a name that begins with 0xFF.
        if (walked + 1 >= count && walked > 0)
            break;
        McsFileGroupHeader group{};
        if (ReadAll(file, &group, sizeof group, static_cast<std::int32_t>(position)) != 1 ||
            static_cast<std::uint8_t>(group.name[0]) == 0xFF)
            break;
        position += sizeof group;
        const int items = Big16(group.count);
        for (int i = 0; i < items; ++i) {
            if (walked + 1 >= count && count >= 0)
                break;
            McsFileItemHeader item{};
            if (ReadAll(file, &item, sizeof item, static_cast<std::int32_t>(position)) != 1 ||
                static_cast<std::uint8_t>(item.folder[0]) == 0xFF)
                break;
            // Item data is skipped by the size in its header and not read.
            position += sizeof item + Big32(item.size);
            ++walked;
        }
    }
    FileSeek(file, static_cast<std::int32_t>(position));
    return static_cast<int>(position);
}

int McsFileAddGroup(McsFileHandle file, McsGroupRow* row)
{
    // The end is found anew from the start of the file on each call, so the handle must allow
    // reading as well as writing.
    const int end = McsFileSeekEnd(file, -1);
    if (end < 0)
        return end;
    std::uint32_t position = static_cast<std::uint32_t>(end);
    return WriteGroup(file, row, &position);
}

int McsFileFinish(McsFileHandle file)
{
    if (FsHandleDevice(file) == FS_DEVICE_HOST) {
        std::uint8_t bytes[32];
        StorageFileHeader header{};
        const std::int32_t size = FileSize(file);
        if (size >= 0 && ReadAll(file, bytes, sizeof bytes, 0) == 1 && McsFileHeaderRead(bytes, &header)) {
            // The whole header is rebuilt from the real file size, because both check bytes depend
            // on it; the item count is carried over. If the old header cannot be read, the file is
            // just closed.
            StorageFileHeader fixed{};
            McsFileHeaderMake(McsFileHeaderCount(header), &fixed, static_cast<std::uint32_t>(size));
            if (FileSeek(file, 0) >= 0)
                WriteAll(file, &fixed, sizeof fixed);
        }
    }
    return FileClose(file);
}

// ---- group lists ----

std::uint32_t McsRowSize(const McsGroupRow* row)
{
    // The mask removes the flags before unpacking. A negative result counts as 0, so sums of sizes
    // cannot shrink.
    const std::int32_t n = PackedIndexToInt(row->index & 0x00FFFFFFu);
    return n < 0 ? 0 : static_cast<std::uint32_t>(n);
}

bool McsRowFlag(const McsGroupRow* row, int field)
{
    // Fields 6 to 13 lie at bits 24 to 31, so field 8 is bit 26. Other field numbers give false,
    // which also keeps the shift in range.
    return field >= 6 && field <= 13 && (row->index >> (24 + field - 6) & 1u) != 0;
}

// Counts the rows before merging, which can only reduce them, and adds 32. Headings have to fit
// into what is left over, or InsertHeadings cuts the last rows.
int McsCountGroups()
{
    return static_cast<int>(WalkRows(SIZE_MAX, true).size()) + 32;
}

int McsListGroupsEx(int capacity, McsGroupRow* rows, int flag)
{
    if (capacity <= 0 || rows == nullptr)
        return 0;
    const std::size_t limit = static_cast<std::size_t>(capacity);
    // The writers never see the copies of the current list file's lists: the
    // list file's own row writes them.
    std::vector<McsGroupRow> list = WalkRows(limit, flag != 1);
    if (flag == 1) {
        MergeForWriting(list);
    } else {
        // MergeRuns needs the rows of one kind side by side. The stable sort keeps walk order
        // among them.
        std::stable_sort(list.begin(), list.end(), [](const McsGroupRow& a, const McsGroupRow& b) {
            return SortsBefore(RowName(a.kindName), RowName(b.kindName));
        });
        MergeRuns(list);
    }
    std::copy(list.begin(), list.end(), rows);
    return static_cast<int>(list.size());
}

int McsListGroups(int capacity, McsGroupRow* rows)
{
    const int n = McsListGroupsEx(capacity, rows, 0);
    // Headings are put into a copy, which is cut to the capacity before it goes back into the
    // caller's array.
    std::vector<McsGroupRow> list(rows, rows + n);
    InsertHeadings(list, static_cast<std::size_t>(capacity));
    std::copy(list.begin(), list.end(), rows);
    return static_cast<int>(list.size());
}

// ---- backup ----

int McsBackupToFile(const std::uint16_t* path)
{
    // The array is sized from the unmerged count and then cut to the rows really filled in. The
    // writers' form of the list is used, without list copies or headings.
    std::vector<McsGroupRow> rows(static_cast<std::size_t>(McsCountGroups()));
    rows.resize(static_cast<std::size_t>(McsListGroupsEx(static_cast<int>(rows.size()), rows.data(), 1)));
    std::uint32_t total = kMcsFileHeaderSize;
    int items = 0;
    // The first pass checks each row and adds up sizes and items, since both totals are needed for
    // the header before the first group is written.
    for (McsGroupRow& row : rows) {
        // Refused before the file is touched: an older backup there stays.
        if (!McsRowIsSound(&row)) {
            StorageCloseCleared();
            return MCS_EXPORT_UNSOUND_ITEM;
        }
        // The total has to match what WriteGroup puts out: one group header, then a header and the
        // data for each item. Two items of 100 and 40 bytes add 140 plus two item headers and one
        // group header.
        total += sizeof(McsFileGroupHeader);
        ForEachItem(&row, [&](const McsListRecord& record) {
            total += sizeof(McsFileItemHeader) + record.size;
            ++items;
            return true;
        });
    }
    int result = 0;
    // A negative value means that there is nothing to close. WalkRows gives at least the "SETUP"
    // row, so the loop below runs at least once.
    McsFileHandle file = -1;
    for (std::size_t i = 0; i < rows.size() && result == 0; ++i) {
        StorageProgressStep();
        if (i == 0) {
            file = McsFileBegin(path, &rows[i], static_cast<std::uint16_t>(items), total);
            if (file < 0)
                result = file;
        } else {
            result = McsFileAddGroup(file, &rows[i]);
        }
    }
    // The file is closed even after a failed group, and the first error is kept over the result of
    // closing.
    if (file >= 0) {
        const int closed = McsFileFinish(file);
        if (result == 0)
            result = closed;
    }
    // A partial file is removed, except when the name already existed: that file was there before
    // this backup and must stay.
    if (result != 0) {
        if (result != FS_CODE_NAME_EXISTS)
            FileDelete(path);
        StorageCloseCleared();
    }
    return result;
}

int McsNameCompare(const char* a, const char* b)
{
    // The longer length takes in the terminator of the shorter name, so "ABC" sorts before "ABCD"
    // and is not equal to it. Neither pointer may be null.
    return std::strncmp(a, b, std::max(std::strlen(a), std::strlen(b)));
}

// ---- opening for reading ----

int FileOpenGetSize(const std::uint16_t* path, McsFileHandle* handle)
{
    const std::int32_t file = FileOpen(path);
    if (file < 0) {
        // On failure the handle is set to 12, so the caller has to go by the sign of the result
        // and not by the handle.
        if (handle != nullptr)
            *handle = 12;
        return file;
    }
    const std::int32_t size = FileSize(file);
    if (size < 0) {
        // The caller does not receive this handle when the size cannot be read, so it is closed
        // here.
        FileClose(file);
        if (handle != nullptr)
            *handle = 12;
        return size;
    }
    if (handle != nullptr)
        *handle = file;
    return size;
}
