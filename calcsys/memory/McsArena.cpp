// The main-memory arena core: layout, directories and items.
//
// Every change of an item's size by n bytes at a location p follows one rule:
// all bytes from p up to the low mark move by n (through ArenaMoveBytes, so
// the tracked location follows them); the table locations of all directories
// with smaller numbers (they lie above) move by n; in the changed directory
// the data offsets of the entries whose data lies after p change by n; the low
// mark changes by n; the change marks are set before the first byte moves.
#include "calcsys/memory/McsArena.h"

#include "calcsys/memory/ArenaBlocks.h"
#include "calcsys/memory/TokenString.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace {

// The marks and directory fields are read from the arena afresh on each call, so an expression
// that uses LowMark() or DirTable() after ShiftTablesAbove sees the shifted value. Code that still
// needs the old value must run before the shift.
std::uint32_t LowMark() { return McsGet32(kMcsHdrLowMark); }
std::uint32_t HighMark() { return McsGet32(kMcsHdrHighMark); }
// The subtraction is unsigned, so it relies on the low mark staying at or below the high mark.
// Code that raises the low mark compares its need with this value first.
std::uint32_t FreeSpace() { return HighMark() - LowMark(); }

std::uint32_t DirTable(int n) { return McsGet32(McsDirOffset(n) + kMcsDirFieldTable); }
std::uint16_t DirCount(int n) { return McsGet16(McsDirOffset(n) + kMcsDirFieldCount); }

// Offset of item entry i of directory n.
std::uint32_t ItemAt(int n, int i)
{
    return DirTable(n) + kMcsItemEntrySize * static_cast<std::uint32_t>(i);
}

McsDirEntry* DirPtr(int n) { return reinterpret_cast<McsDirEntry*>(McsArenaAt(McsDirOffset(n))); }
McsItemEntry* ItemPtr(std::uint32_t offset) { return reinterpret_cast<McsItemEntry*>(McsArenaAt(offset)); }

// Adds delta (two's complement) to the table locations of directories 1 to n - 1
// and to the low mark.
void ShiftTablesAbove(int n, std::uint32_t delta)
{
    // Directories with smaller numbers lie higher in memory, so a size change in directory n
    // displaces their tables but leaves table n and those of larger numbers in place. With n = 3,
    // tables 1 and 2 move. Unnamed directories are shifted too, which keeps their table locations
    // right for later use.
    for (int k = 1; k < n; ++k)
        McsSet32(McsDirOffset(k) + kMcsDirFieldTable, DirTable(k) + delta);
    McsSet32(kMcsHdrLowMark, LowMark() + delta);
}

// Moves the bytes [from, end) up by n.
void MoveUp(std::uint32_t from, std::uint32_t end, std::uint32_t n)
{
    // An upward move passes the last byte of source and target, while MoveDown passes the first,
    // because the two ranges may overlap. An empty range is skipped, which is the normal case when
    // the changed item is the last thing below the low mark.
    if (end > from)
        ArenaMoveBytes(McsArenaAt(end - 1), McsArenaAt(end - 1 + n), end - from);
}

// Moves the bytes [from, end) down by n.
void MoveDown(std::uint32_t from, std::uint32_t end, std::uint32_t n)
{
    if (end > from)
        ArenaMoveBytes(McsArenaAt(from), McsArenaAt(from - n), end - from);
}

// Directory search over padded names: 0 and the number, or 64.
McsCoreCode FindDirPadded(const char* padded, int* number)
{
    // Names are compared as 8 raw bytes, so case matters and the caller must have zero-padded the
    // name. An unnamed entry starts with a zero byte and so cannot match a non-empty name. The
    // lowest matching number wins.
    for (int n = 1; n <= kMcsDirCount; ++n) {
        if (std::memcmp(McsArenaAt(McsDirOffset(n) + kMcsDirFieldName), padded, 8) == 0) {
            *number = n;
            return MCS_CORE_OK;
        }
    }
    return MCS_CORE_NO_DIR;
}

// An item found in the arena.
struct Found {
    int dir = 0;              // directory number
    int index = 0;            // entry index
    std::uint32_t entry = 0;  // entry offset
    std::uint32_t data = 0;   // data offset
    std::uint32_t size = 0;
    std::uint8_t type = 0;
    std::uint8_t flags = 0;
};

// 240 when any of the names is empty, else 0.
McsCoreCode CheckNames(std::initializer_list<const McsName*> names)
{
    for (const McsName* name : names) {
        if (name->Empty())
            return MCS_CORE_EMPTY_NAME;
    }
    return MCS_CORE_OK;
}

// Normalises the item name into itemName and the directory name (240 when
// either is empty), then finds the directory (64).
McsCoreCode PadNamesFindDir(const McsName& dir, const McsName& item, char* itemName, int* number)
{
    // Both names are checked before the directory search, so an empty item name gives 240 here
    // even when the directory is missing as well. FindInDir exists to reverse that priority.
    char dirName[8];
    if (item.Pad(itemName) != MCS_CORE_OK || dir.Pad(dirName) != MCS_CORE_OK)
        return MCS_CORE_EMPTY_NAME;
    return FindDirPadded(dirName, number);
}

// Looks an item up by names: the codes of McsLookupItem.
McsCoreCode Find(const McsName& dir, const McsName& item, Found* found)
{
    char itemName[8];
    int n = 0;
    if (McsCoreCode rc = PadNamesFindDir(dir, item, itemName, &n); rc != MCS_CORE_OK)
        return rc;
    int index = 0;
    if (McsFindItem(itemName, DirPtr(n), &index) != 0)
        return MCS_CORE_NO_ITEM;
    found->dir = n;
    found->index = index;
    found->entry = ItemAt(n, index);
    found->size = McsGet32(found->entry + kMcsItemFieldSize);
    // The entry stores its data offset relative to the directory's table, and the sum here is
    // relative to the arena. This is why a shifted table needs no change to the offsets in its own
    // entries.
    found->data = DirTable(n) + McsGet32(found->entry + kMcsItemFieldOffset);
    found->type = *McsArenaAt(found->entry + kMcsItemFieldType);
    found->flags = *McsArenaAt(found->entry + kMcsItemFieldFlags);
    return MCS_CORE_OK;
}

// Finds the directory first (its codes: a missing directory gives 64 even
// for an empty item name), then looks the item up.
McsCoreCode FindInDir(const McsName& dir, const McsName& item, Found* found)
{
    if (McsCoreCode rc = McsFindDir(dir, nullptr, nullptr); rc != MCS_CORE_OK)
        return rc;
    return Find(dir, item, found);
}

bool OnEntryBoundary(const Found& f)
{
    // The comparison comes first because the subtraction is unsigned and would wrap for an entry
    // below the table.
    const std::uint32_t table = DirTable(f.dir);
    return f.entry >= table && (f.entry - table) % kMcsItemEntrySize == 0;
}

// Changes the size of a found item by inserting count bytes at offset (the
// bytes are left for the caller to fill).
void OpenGap(const Found& f, std::uint32_t offset, std::uint32_t count)
{
    // Opens the gap in an order that matters: the bytes are moved while LowMark() still gives the
    // old end, and the mark and the tables above are changed last. The item's own entry and table
    // lie below its data, so they can be written in place after the move.
    McsInvalidateCache();
    const std::uint32_t p = f.data + offset;
    MoveUp(p, LowMark(), count);
    McsSet32(f.entry + kMcsItemFieldSize, f.size + count);
    // Data lies in entry order, so just the later entries of this directory have data behind the
    // gap. If items of 8 and 12 bytes grow by 4 in the first, its size becomes 12, its offset
    // stays, and the second item's offset rises by 4.
    for (int i = f.index + 1; i < DirCount(f.dir); ++i)
        McsSet32(ItemAt(f.dir, i) + kMcsItemFieldOffset, McsGet32(ItemAt(f.dir, i) + kMcsItemFieldOffset) + count);
    ShiftTablesAbove(f.dir, count);
}

// Shrinks a found item by removing count bytes at offset.
void CloseGap(const Found& f, std::uint32_t offset, std::uint32_t count)
{
    // The mirror of OpenGap: the bytes behind the removed range slide down over it. The change
    // marks are not set here, so the caller must call McsInvalidateCache first, and offset + count
    // must not exceed the item's size.
    const std::uint32_t p = f.data + offset;
    MoveDown(p + count, LowMark(), count);
    McsSet32(f.entry + kMcsItemFieldSize, f.size - count);
    for (int i = f.index + 1; i < DirCount(f.dir); ++i)
        McsSet32(ItemAt(f.dir, i) + kMcsItemFieldOffset, McsGet32(ItemAt(f.dir, i) + kMcsItemFieldOffset) - count);
    // The delta is the two's complement of count, so the unsigned additions in ShiftTablesAbove
    // wrap round to a subtraction.
    ShiftTablesAbove(f.dir, 0u - count);
}

// Bit 0x01 marks a protected item, and either bit of 0x06 marks one in use. Protection is tested
// first, so an item with both conditions reports 50.
McsCoreCode CheckChangeable(const Found& f)
{
    if (f.flags & 0x01)
        return MCS_CORE_PROTECTED;
    if (f.flags & 0x06)
        return MCS_CORE_IN_USE;
    return MCS_CORE_OK;
}

// Looks an item up (through its directory first when asked) and refuses a
// protected item (50) or one in use (52).
McsCoreCode FindChangeable(const McsName& dir, const McsName& item, Found* found, bool directoryFirst)
{
    const McsCoreCode rc = directoryFirst ? FindInDir(dir, item, found) : Find(dir, item, found);
    return rc != MCS_CORE_OK ? rc : CheckChangeable(*found);
}

void WriteDirName(int n, const char* name)
{
    // The field is cleared before the copy because searches compare all 8 bytes. A name of exactly
    // 8 characters, such as "@LOCAL40", fills the field and has no terminator.
    std::uint8_t* p = McsArenaAt(McsDirOffset(n) + kMcsDirFieldName);
    std::memset(p, 0, 8);
    std::memcpy(p, name, std::min<std::size_t>(std::strlen(name), 8));
}

// Grow and insert share everything but where the new bytes come from.
McsCoreCode Insert(const McsName& dir, const McsName& item, std::uint32_t offset, std::uint32_t count,
                   const void* source, std::uint8_t fill)
{
    // Sizes and moves stay multiples of 4. A count of 0 succeeds before the lookup, so it reports
    // success even for an item that does not exist.
    if (count % 4 != 0)
        return MCS_CORE_BAD_SIZE;
    if (count == 0)
        return MCS_CORE_OK;
    Found f;
    if (McsCoreCode rc = FindChangeable(dir, item, &f, true); rc != MCS_CORE_OK)
        return rc;
    if (FreeSpace() < count)
        return MCS_CORE_NO_ROOM_GROW;
    // An offset equal to the size is allowed and appends: for an item of 16 bytes, offset 16 is
    // accepted and 17 is refused. Every refusal comes before OpenGap, so a failed call leaves the
    // arena bytes unchanged.
    if (offset > f.size)
        return MCS_CORE_GROW_OFFSET;
    if (!OnEntryBoundary(f))
        return MCS_CORE_INCONSISTENT;
    OpenGap(f, offset, count);
    std::uint8_t* p = McsArenaAt(f.data + offset);
    if (source != nullptr)
        std::memmove(p, source, count);
    else
        std::memset(p, fill, count);
    return MCS_CORE_OK;
}

} // namespace

// Turns a token string into the fixed 8-byte form used for storing and comparing names. Mode 0
// folds to upper case, mode 1 to lower case, and other values keep the case. On an empty name the
// target is left untouched.
McsCoreCode McsPadName(const char* name, char* target, int mode)
{
    // A token string's byte length is 0 exactly when its first byte is 0. That
    // byte is all that is looked at: measuring the whole name would step over
    // the terminator of a name that ends in a lead byte.
    if (name == nullptr || name[0] == 0)
        return MCS_CORE_EMPTY_NAME;
    std::memset(target, 0, 8);
    // The bounded copy stops at the first zero byte and after 8 bytes.
    TkStrNCpy(reinterpret_cast<TokByte*>(target), reinterpret_cast<const TokByte*>(name), 8);
    for (int i = 0; i < 8; ++i) {
        auto* b = reinterpret_cast<unsigned char*>(target + i);
        if (mode == 0)
            CharToUpper(b);
        else if (mode == 1)
            CharToLower(b);
    }
    return MCS_CORE_OK;
}

// Mode 2 keeps the case as given, so names that differ only in case are different names. A null or
// empty string is remembered in empty_ and reported later as 240 by Pad. Callers here pass plain
// string literals through this constructor.
McsName::McsName(const char* tokens)
{
    empty_ = McsPadName(tokens, bytes_, 2) != MCS_CORE_OK;
}

// Builds a name from the 8 raw bytes of a stored field, which may have no terminator and therefore
// must not go through the token string constructor. The source must have 8 readable bytes.
McsName McsName::Stored(const void* bytes)
{
    McsName name;
    std::memcpy(name.bytes_, bytes, 8);
    name.empty_ = name.bytes_[0] == 0;
    return name;
}

McsCoreCode McsName::Pad(char* target) const
{
    if (empty_)
        return MCS_CORE_EMPTY_NAME;
    std::memcpy(target, bytes_, 8);
    return MCS_CORE_OK;
}

// Binary search in the directory's item table, which must be sorted by the 8 name bytes. It gives
// 0 and the index when found; otherwise it gives a non-zero value and the index where the name
// would have to be inserted to keep the order.
int McsFindItem(const char* padded, const McsDirEntry* dir, int* index)
{
    const auto* dirBytes = reinterpret_cast<const std::uint8_t*>(dir);
    std::uint16_t count;
    std::uint32_t table;
    // The fields are copied out by bytes, so the entry need not be aligned for these types.
    std::memcpy(&count, dirBytes + kMcsDirFieldCount, sizeof count);
    std::memcpy(&table, dirBytes + kMcsDirFieldTable, sizeof table);
    *index = 0;
    // An empty directory gives "not found" with insertion index 0, and no entry is read.
    if (count == 0)
        return 1;
    int lo = 0;
    int hi = count - 1;
    int last = 0;
    // When the loop ends, every entry below lo is smaller than the name and every entry from lo on
    // is larger. With entries A, C, E and the name D, mid is 1 (lo becomes 2), then mid is 2 (hi
    // becomes 1), so the insertion index is 2.
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        last = MemCompareN(padded, McsArenaAt(table + kMcsItemEntrySize * static_cast<std::uint32_t>(mid)), 8);
        if (last == 0) {
            *index = mid;
            return 0;
        }
        if (last < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    *index = lo;
    return last;
}

void McsInvalidateCache()
{
    // Sets all 16 bytes of change marks. Changing functions call this before they touch item
    // bytes, so the marks already show a change while data is moving.
    std::memset(McsArenaAt(kMcsHdrChangeMarks), 0xFF, 16);
}

void McsClearCache()
{
    std::memset(McsArenaAt(kMcsHdrChangeMarks), 0x00, 16);
}

McsCoreCode McsInitArena()
{
    std::memset(McsArenaBase(), 0, kMcsArenaSize);
    // These names take the five highest numbers, counting down from kMcsDirCount: "system" gets
    // the last number and "@REV1" the fifth from the end.
    static const char* const kFixed[] = {"system", "library", "@REV3", "@REV2", "@REV1"};
    for (int i = 0; i < 5; ++i)
        WriteDirName(kMcsDirCount - i, kFixed[i]);
    // Entries from offset 336 upward: "@LOCAL40" down to "@LOCAL1".
    for (int k = 0; k < 140; ++k)
        std::memset(McsArenaAt(336 + kMcsDirEntrySize * static_cast<std::uint32_t>(k)), 0, kMcsDirEntrySize);
    // "@LOCAL40" gets number 142 (k = 0) and "@LOCAL1" gets 103 (k = 39). Together with numbers 1
    // and 2 below, this leaves 3 to 102 unnamed, the range that McsDeleteDir accepts.
    for (int k = 0; k < 40; ++k) {
        char name[9] = "@LOCAL";
        char digits[12];
        IntToDecimal(40 - k, digits);
        std::memcpy(name + 6, digits, std::min<std::size_t>(std::strlen(digits), 2));
        WriteDirName(142 - k, name);
    }
    WriteDirName(2, "main");
    WriteDirName(1, "@APLWORK");
    // With no items, every table is empty and all start at the same place, as does the low mark.
    // Unnamed directories need a valid location too, since later shifts add to it.
    for (int n = 1; n <= kMcsDirCount; ++n)
        McsSet32(McsDirOffset(n) + kMcsDirFieldTable, kMcsItemAreaStart);
    McsSet32(kMcsHdrLowMark, kMcsItemAreaStart);
    // This searches by name, so the directory names must be in place already. It also sets the
    // change marks, which is why McsClearCache has to come after it for the new arena to start
    // unmarked.
    if (McsCoreCode rc = McsSetCurrentDir("main", nullptr, nullptr); rc != MCS_CORE_OK)
        return rc;
    ArenaBlocksReset();
    McsSet32(kMcsHdrTracked, 0);
    *McsArenaAt(kMcsHdrByte20) = 0;
    McsClearCache();
    return MCS_CORE_OK;
}

McsCoreCode McsFindDir(const McsName& dir, McsDirEntry** entry, int* number)
{
    char padded[8];
    if (dir.Pad(padded) != MCS_CORE_OK)
        return MCS_CORE_EMPTY_NAME;
    // Unlike PadNamesFindDir, this involves no item name, so the result depends on the directory
    // alone. The optional outputs are written just on success.
    int n = 0;
    if (FindDirPadded(padded, &n) != MCS_CORE_OK)
        return MCS_CORE_NO_DIR;
    if (entry != nullptr)
        *entry = DirPtr(n);
    if (number != nullptr)
        *number = n;
    return MCS_CORE_OK;
}

McsCoreCode McsCreateDir(const McsName& dir, int* number)
{
    char padded[8];
    if (dir.Pad(padded) != MCS_CORE_OK)
        return MCS_CORE_EMPTY_NAME;
    int n = 0;
    if (FindDirPadded(padded, &n) == MCS_CORE_OK)
        return MCS_CORE_DIR_EXISTS;
    // The lowest unnamed entry is taken. In an arena set up by McsInitArena the first new
    // directory gets number 3. If no entry is unnamed, the loop ends past kMcsDirCount and the
    // test below refuses the request.
    for (n = 1; n <= kMcsDirCount; ++n) {
        if (*McsArenaAt(McsDirOffset(n) + kMcsDirFieldName) == 0)
            break;
    }
    if (n >= kMcsDirCount)
        return MCS_CORE_DIR_FULL;
    // Writing the name is enough: an unnamed entry holds no items, and ShiftTablesAbove has kept
    // its table location up to date along with the named ones.
    std::memcpy(McsArenaAt(McsDirOffset(n) + kMcsDirFieldName), padded, 8);
    if (number != nullptr)
        *number = n;
    return MCS_CORE_OK;
}

McsCoreCode McsDeleteDir(const McsName& dir)
{
    int n = 0;
    if (McsCoreCode rc = McsFindDir(dir, nullptr, &n); rc != MCS_CORE_OK)
        return rc;
    // Directories 1, 2 and those above 102 are permanent. The lower limit also guarantees that the
    // neighbour n - 1 read further down exists.
    if (n < 3 || n > 102)
        return MCS_CORE_DIR_FIXED;
    const std::uint32_t entry = McsDirOffset(n);
    if (*McsArenaAt(entry + kMcsDirFieldFlags) & 0x01)
        return MCS_CORE_DIR_PROTECTED;
    if (DirCount(n) != 0)
        return MCS_CORE_DIR_NOT_EMPTY;
    if (McsGet32(kMcsHdrCurrentDir) == entry)
        return MCS_CORE_DIR_CURRENT;
    // A directory without items takes no bytes, so its table must start exactly where that of the
    // next smaller number starts. A difference means that the layout does not match the count.
    if (DirTable(n) != DirTable(n - 1))
        return MCS_CORE_INCONSISTENT;
    // The entry is cleared but keeps its table location, which stays valid for McsCreateDir to use
    // again.
    std::memset(McsArenaAt(entry + kMcsDirFieldName), 0, 8);
    *McsArenaAt(entry + kMcsDirFieldFlags) = 0;
    *McsArenaAt(entry + kMcsDirFieldReserved) = 0;
    return MCS_CORE_OK;
}

McsCoreCode McsSetCurrentDir(const McsName& dir, McsDirEntry** entry, int* number)
{
    int n = 0;
    if (McsCoreCode rc = McsFindDir(dir, nullptr, &n); rc != MCS_CORE_OK)
        return rc;
    // The scratch directory "@APLWORK" (1) and the fixed ones above 102 cannot become current,
    // while "main" (2) can.
    if (n == 1 || n > 102)
        return MCS_CORE_DIR_FIXED;
    McsInvalidateCache();
    // The header holds the arena offset of the directory entry, not its number. McsDeleteDir
    // compares with the same form.
    McsSet32(kMcsHdrCurrentDir, McsDirOffset(n));
    if (entry != nullptr)
        *entry = DirPtr(n);
    if (number != nullptr)
        *number = n;
    return MCS_CORE_OK;
}

McsCoreCode McsLookupItem(const McsName& dir, const McsName& item, std::uint8_t* type, McsItemEntry** entry,
                          std::uint8_t** data, std::uint32_t* size)
{
    // Outputs are cleared first, so a caller that ignores the return code gets zeros and null
    // pointers, not old values. Protected items and items in use are still found here.
    if (type != nullptr)
        *type = 0;
    if (entry != nullptr)
        *entry = nullptr;
    if (data != nullptr)
        *data = nullptr;
    if (size != nullptr)
        *size = 0;
    Found f;
    if (McsCoreCode rc = Find(dir, item, &f); rc != MCS_CORE_OK)
        return rc;
    if (type != nullptr)
        *type = f.type;
    if (entry != nullptr)
        *entry = ItemPtr(f.entry);
    // The pointers lead straight into the arena and hold only until an item is created, deleted or
    // resized, since that can move the bytes under them.
    if (data != nullptr)
        *data = McsArenaAt(f.data);
    if (size != nullptr)
        *size = f.size;
    return MCS_CORE_OK;
}

McsCoreCode McsWriteItem(const McsName& dir, const McsName& item, std::uint8_t type, std::uint32_t size,
                         const void* source)
{
    // An item has at least 4 bytes. Size 0 is refused here, and removing the whole content in
    // McsRemoveBytes deletes the item, so no empty item arises on either path.
    if (size == 0 || size % 4 != 0)
        return MCS_CORE_BAD_SIZE;

    Found f;
    // Any failed lookup leads on to the new-item path, even an empty name or a missing directory.
    // Those are told apart there, after the room check, so a full arena reports the lack of room
    // first.
    if (Find(dir, item, &f) == MCS_CORE_OK) {
        if (McsCoreCode rc = CheckChangeable(f); rc != MCS_CORE_OK)
            return rc;
        if (f.type & 0x40)
            return MCS_CORE_FIXED_TYPE;
        McsInvalidateCache();
        // The size is adjusted at the front of the item. With a source this makes no difference,
        // as all bytes are replaced. Without one, growing from 8 to 12 bytes leaves 4 zero bytes
        // followed by the old 8, and shrinking from 12 to 8 drops the first 4.
        if (size > f.size) {
            if (McsCoreCode rc = McsGrowItem(dir, item, 0, size - f.size, 0); rc != MCS_CORE_OK)
                return rc;
        } else if (size < f.size) {
            // The new size is not 0, so the removed count is smaller than the item and
            // McsRemoveBytes does not delete it.
            if (McsCoreCode rc = McsRemoveBytes(dir, item, 0, f.size - size); rc != MCS_CORE_OK)
                return rc;
        }
        if (McsCoreCode rc = Find(dir, item, &f); rc != MCS_CORE_OK)
            return rc;
        if (source != nullptr)
            std::memmove(McsArenaAt(f.data), source, size);
        *McsArenaAt(f.entry + kMcsItemFieldType) = type;
        return MCS_CORE_OK;
    }

    // A new item.
    const std::uint64_t need = static_cast<std::uint64_t>(size) + kMcsItemEntrySize;
    // The need is summed in 64 bits, because a size close to the 32-bit limit plus the entry size
    // would wrap to a small number and pass the test.
    if (FreeSpace() < need)
        return MCS_CORE_NO_ROOM;
    McsInvalidateCache();
    char itemName[8];
    int n = 0;
    if (McsCoreCode rc = PadNamesFindDir(dir, item, itemName, &n); rc != MCS_CORE_OK)
        return rc;
    const int count = DirCount(n);
    // The item count is a 16-bit field, and one more than 0xFFFF would wrap to 0.
    if (count == 0xFFFF)
        return MCS_CORE_TOO_MANY;
    int i = 0;
    // The item is known to be absent, so the return value is not needed and just the insertion
    // index matters. It keeps the table sorted for the binary search.
    McsFindItem(itemName, DirPtr(n), &i);

    const std::uint32_t table = DirTable(n);
    const std::uint32_t gap = static_cast<std::uint32_t>(need);
    // p: where the data of the item that will follow the new one starts (or
    // the end of the region when the new item is appended).
    std::uint32_t p;
    if (count == 0)
        p = table;
    else if (i < count)
        p = table + McsGet32(ItemAt(n, i) + kMcsItemFieldOffset);
    else
        p = table + McsGet32(ItemAt(n, count - 1) + kMcsItemFieldOffset) + McsGet32(ItemAt(n, count - 1) + kMcsItemFieldSize);
    const std::uint32_t slot = table + kMcsItemEntrySize * static_cast<std::uint32_t>(i);
    // The upper block must move first. It makes room for the new entry and the new data together,
    // and the second move then lifts the entries and data below p by one entry into that space. In
    // reverse order the second move would overwrite the data at p.
    MoveUp(p, LowMark(), gap);
    MoveUp(slot, p, kMcsItemEntrySize);
    // The entries have already moved, so the loop covers count + 1 slots and skips the new one.
    // Take E as the entry size and items of 8 and 12 bytes with a 4-byte item inserted between
    // them: the offsets 2E and 2E + 8 become 3E and 3E + 12, and the new item gets 3E + 8.
    for (int k = 0; k < count + 1; ++k) {
        if (k == i)
            continue;
        const std::uint32_t e = table + kMcsItemEntrySize * static_cast<std::uint32_t>(k);
        McsSet32(e + kMcsItemFieldOffset, McsGet32(e + kMcsItemFieldOffset) + (k < i ? kMcsItemEntrySize : gap));
    }

    std::memcpy(McsArenaAt(slot), itemName, 8);
    McsSet32(slot + kMcsItemFieldOffset, p + kMcsItemEntrySize - table);
    McsSet32(slot + kMcsItemFieldSize, size);
    *McsArenaAt(slot + kMcsItemFieldType) = type;
    *McsArenaAt(slot + kMcsItemFieldFlags) = 0;
    *McsArenaAt(slot + kMcsItemFieldZero) = 0;
    *McsArenaAt(slot + kMcsItemFieldDir) = static_cast<std::uint8_t>(n);
    std::uint8_t* data = McsArenaAt(p + kMcsItemEntrySize);
    if (source != nullptr)
        std::memmove(data, source, size);
    else
        std::memset(data, 0, size);
    // The count and the shift come last, since the moves above relied on the old low mark. This
    // directory's own table stays where it is.
    McsSet16(McsDirOffset(n) + kMcsDirFieldCount, static_cast<std::uint16_t>(count + 1));
    ShiftTablesAbove(n, gap);
    return MCS_CORE_OK;
}

McsCoreCode McsCopyItem(const McsName& sourceDir, const McsName& sourceItem, const McsName& targetDir,
                        const McsName& targetItem)
{
    // All four names are checked before the lookup, so an empty target name is reported even when
    // the source does not exist.
    if (McsCoreCode rc = CheckNames({&sourceDir, &sourceItem, &targetDir, &targetItem}); rc != MCS_CORE_OK)
        return rc;
    Found src;
    if (McsCoreCode rc = Find(sourceDir, sourceItem, &src); rc != MCS_CORE_OK)
        return rc;
    // A protected source may be copied, since copying does not change it. Just the in-use bits
    // refuse it.
    if (src.flags & 0x06)
        return MCS_CORE_IN_USE;
    if (McsCoreCode rc = McsWriteItem(targetDir, targetItem, src.type, src.size, McsArenaAt(src.data));
        rc != MCS_CORE_OK)
        return rc;
    // Creating or growing the target may have moved the source's data.
    if (Find(sourceDir, sourceItem, &src) != MCS_CORE_OK)
        return MCS_CORE_INCONSISTENT;
    Found dst;
    if (McsCoreCode rc = Find(targetDir, targetItem, &dst); rc != MCS_CORE_OK)
        return rc;
    // The write above took its bytes from the source's earlier location. They are copied once more
    // from where the source lies now, and the sizes match because the target was written with
    // src.size.
    std::memmove(McsArenaAt(dst.data), McsArenaAt(src.data), src.size);
    return MCS_CORE_OK;
}

McsCoreCode McsDeleteItem(const McsName& dir, const McsName& item)
{
    Found f;
    if (McsCoreCode rc = FindChangeable(dir, item, &f, true); rc != MCS_CORE_OK)
        return rc;
    if (!OnEntryBoundary(f))
        return MCS_CORE_INCONSISTENT;
    McsInvalidateCache();
    const std::uint32_t removed = f.size + kMcsItemEntrySize;
    // First the later entries and the data before this item close up over the removed entry, then
    // everything behind the item moves down by entry and data together. The order matters: the
    // second block lands on the last entry-sized stretch that the first one has just left.
    MoveDown(f.entry + kMcsItemEntrySize, f.data, kMcsItemEntrySize);
    MoveDown(f.data + f.size, LowMark(), removed);
    const int count = DirCount(f.dir) - 1;
    McsSet16(McsDirOffset(f.dir) + kMcsDirFieldCount, static_cast<std::uint16_t>(count));
    ShiftTablesAbove(f.dir, 0u - removed);
    // Items before the deleted one lose one entry in front of their data, later ones lose the
    // deleted data as well. With entry size E and items of 8, 4 and 12 bytes, deleting the middle
    // one turns the offsets 3E and 3E + 12 into 2E and 2E + 8.
    for (int k = 0; k < count; ++k) {
        const std::uint32_t e = ItemAt(f.dir, k);
        McsSet32(e + kMcsItemFieldOffset, McsGet32(e + kMcsItemFieldOffset) - (k < f.index ? kMcsItemEntrySize : removed));
    }
    return MCS_CORE_OK;
}

McsCoreCode McsMoveItem(const McsName& sourceDir, const McsName& sourceItem, const McsName& targetDir,
                        const McsName& targetItem)
{
    Found src;
    if (McsCoreCode rc = FindChangeable(sourceDir, sourceItem, &src, false); rc != MCS_CORE_OK)
        return rc;
    int targetNumber = 0;
    // An empty target directory name is reported as a missing directory here, not as an empty
    // name.
    if (McsFindDir(targetDir, nullptr, &targetNumber) != MCS_CORE_OK)
        return MCS_CORE_NO_DIR;
    // Source and copy exist side by side until the delete, so there must be room for a full second
    // item with its entry, even when the target exists already. The test also applies to a move
    // onto the item itself.
    if (FreeSpace() < static_cast<std::uint64_t>(src.size) + kMcsItemEntrySize)
        return MCS_CORE_NO_ROOM_MOVE;
    // A move onto the item itself leaves it where it is (copying and then
    // deleting the source would lose it).
    if (!sourceItem.Empty() && !targetItem.Empty() && targetNumber == src.dir &&
        std::memcmp(sourceItem.Bytes(), targetItem.Bytes(), 8) == 0)
        return MCS_CORE_OK;
    if (McsCoreCode rc = McsCopyItem(sourceDir, sourceItem, targetDir, targetItem); rc != MCS_CORE_OK)
        return rc;
    return McsDeleteItem(sourceDir, sourceItem);
}

McsCoreCode McsRenameItem(const McsName& dir, const McsName& oldName, const McsName& newName)
{
    if (McsCoreCode rc = CheckNames({&dir, &oldName, &newName}); rc != MCS_CORE_OK)
        return rc;
    Found f;
    if (McsCoreCode rc = FindChangeable(dir, oldName, &f, true); rc != MCS_CORE_OK)
        return rc;
    // The new name must be unused. Renaming an item to its present name therefore gives
    // MCS_CORE_NAME_EXISTS.
    Found existing;
    if (Find(dir, newName, &existing) == MCS_CORE_OK)
        return MCS_CORE_NAME_EXISTS;
    // The table is sorted by name, so a new name generally needs a new position and cannot just be
    // written over the old one. The item goes through "@APLWORK" and is inserted again in its
    // sorted place. Each move needs free space for a second copy.
    if (McsCoreCode rc = McsMoveItem(dir, oldName, "@APLWORK", "val_ren"); rc != MCS_CORE_OK)
        return rc;
    return McsMoveItem("@APLWORK", "val_ren", dir, newName);
}

McsCoreCode McsGrowItem(const McsName& dir, const McsName& item, std::uint32_t offset, std::uint32_t count,
                        std::uint8_t fill)
{
    return Insert(dir, item, offset, count, nullptr, fill);
}

McsCoreCode McsInsertBytes(const McsName& dir, const McsName& item, std::uint32_t offset, std::uint32_t count,
                           const void* source)
{
    return Insert(dir, item, offset, count, source, 0);
}

McsCoreCode McsOverwriteBytes(const McsName& dir, const McsName& item, std::uint32_t offset,
                              std::uint32_t count, const void* source)
{
    Found f;
    if (McsCoreCode rc = FindChangeable(dir, item, &f, false); rc != MCS_CORE_OK)
        return rc;
    // The three tests give separate codes. For an item of 16 bytes, count 20 fails the first,
    // offset 16 fails the second even with count 0, and offset 8 with count 12 fails the third.
    // The sum is taken in 64 bits so that it cannot wrap.
    if (count > f.size)
        return MCS_CORE_OVER_COUNT;
    if (offset >= f.size)
        return MCS_CORE_OVER_OFFSET;
    if (static_cast<std::uint64_t>(offset) + count > f.size)
        return MCS_CORE_OVER_RANGE;
    McsInvalidateCache();
    // The size stays the same, so nothing moves and no offsets need adjusting; this is also why
    // count need not be a multiple of 4.
    if (source != nullptr)
        std::memmove(McsArenaAt(f.data + offset), source, count);
    return MCS_CORE_OK;
}

McsCoreCode McsRemoveBytes(const McsName& dir, const McsName& item, std::uint32_t offset, std::uint32_t count)
{
    if (count % 4 != 0)
        return MCS_CORE_REMOVE_COUNT;
    // As with inserting, a count of 0 succeeds without looking the item up.
    if (count == 0)
        return MCS_CORE_OK;
    Found f;
    if (McsCoreCode rc = FindChangeable(dir, item, &f, true); rc != MCS_CORE_OK)
        return rc;
    McsInvalidateCache();
    // Removing all bytes deletes the item together with its entry. The caller must then not expect
    // to find it again.
    if (offset == 0 && count == f.size)
        return McsDeleteItem(dir, item);
    if (offset > f.size)
        return MCS_CORE_REMOVE_OFFSET;
    if (static_cast<std::uint64_t>(offset) + count > f.size)
        return MCS_CORE_REMOVE_RANGE;
    if (!OnEntryBoundary(f))
        return MCS_CORE_INCONSISTENT;
    CloseGap(f, offset, count);
    return MCS_CORE_OK;
}

McsCoreCode McsReadItemPart(const McsName& dir, const McsName& item, std::uint32_t offset, std::uint32_t count,
                            void* target)
{
    Found f;
    if (McsCoreCode rc = Find(dir, item, &f); rc != MCS_CORE_OK)
        return rc;
    // Just bit 0x02 blocks reading. Protected items and items with bit 0x04 alone can be read,
    // although they cannot be changed.
    if (f.flags & 0x02)
        return MCS_CORE_IN_USE;
    if (count > f.size)
        return MCS_CORE_READ_COUNT;
    // An offset equal to the size is refused even when count is 0, unlike in Insert, where it
    // means appending.
    if (offset >= f.size)
        return MCS_CORE_READ_OFFSET;
    if (static_cast<std::uint64_t>(offset) + count > f.size)
        return MCS_CORE_READ_RANGE;
    if (count != 0)
        std::memcpy(target, McsArenaAt(f.data + offset), count);
    return MCS_CORE_OK;
}

McsCoreCode McsUsage(std::uint32_t* total, std::uint32_t* used, std::uint32_t* free)
{
    // Everything outside the gap between the two marks counts as used, including the header and
    // the directory entries, so used is not 0 even in an arena without items.
    const std::uint32_t f = FreeSpace();
    if (total != nullptr)
        *total = kMcsArenaSize;
    if (free != nullptr)
        *free = f;
    if (used != nullptr)
        *used = kMcsArenaSize - f;
    return MCS_CORE_OK;
}

std::uint32_t McsFreeSize(std::uint8_t** lowMark)
{
    // The low mark is the first free byte, directly behind the data of the last item.
    if (lowMark != nullptr)
        *lowMark = McsArenaAt(LowMark());
    return FreeSpace();
}

McsCoreCode McsFirstDirEntry(McsDirEntry** entry)
{
    if (entry != nullptr)
        *entry = DirPtr(1);
    return MCS_CORE_OK;
}

McsCoreCode McsDirByNumber(int number, McsDirEntry** entry)
{
    // Numbers run from 1 to kMcsDirCount. An unnamed directory is returned as well, so a caller
    // that walks the numbers has to look at the name itself.
    if (number <= 0 || number > kMcsDirCount)
        return MCS_CORE_DIR_NUMBER;
    if (entry != nullptr)
        *entry = DirPtr(number);
    return MCS_CORE_OK;
}

McsCoreCode McsDirDataStart(int number, std::uint8_t** location)
{
    if (number <= 0 || number > kMcsDirCount)
        return MCS_CORE_DIR_NUMBER;
    const std::uint32_t table = DirTable(number);
    // Data lies in entry order, so the offset in entry 0 is where the directory's data begins. The
    // directory must hold at least one item for entry 0 to exist.
    if (location != nullptr)
        *location = McsArenaAt(table + McsGet32(table + kMcsItemFieldOffset));
    return MCS_CORE_OK;
}
