// The main-memory item interface over the arena core.
#include "calcsys/memory/McsItemApi.h"

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/TokenString.h"

#include <cstring>

// Creates, fills, cuts, deletes, finds and reads named items in the arena, addressed by kind, by
// folder and name, or through a remembered current item. These three groups of calls share one set
// of bodies, and small tables turn a kind into a folder name and a type byte. A successful call
// that touches an item normally records its names and kind, which the current-item calls look up
// afresh. Letter variables live in their own array beside the arena, so operations on them branch
// off early. McsInitialize sets up the handle heap, the arena and the folders that the other calls
// work on.
complex_bcd AlphaMemory[kAlphaCount];
static_assert(sizeof(AlphaMemory) == 696, "29 letter cells of 24 bytes");

namespace {

// ---- the current item ----

char g_currentDir[9];
char g_currentName[9];
// Holds the item's own kind after a by-kind call and MCS_KIND_BY_NAME after a by-name call. The
// value decides later whether the spare-room rules apply and whether McsSearchNext filters by
// kind.
McsKind g_currentKind = MCS_KIND_NONE;

// The current names hold the 8 bytes that the arena compares (all zero for
// an empty name) and a terminator.
void SetCurrent(const McsName& dir, const McsName& name, McsKind kind)
{
    std::memcpy(g_currentDir, dir.Bytes(), 8);
    std::memcpy(g_currentName, name.Bytes(), 8);
    g_currentDir[8] = 0;
    g_currentName[8] = 0;
    g_currentKind = kind;
}

// The current item's names, copied out and used as they are stored, so that
// a name whose eighth byte is a lead byte stays whole.
struct CurrentNames {
    McsName dir = McsName::Stored(g_currentDir);
    McsName name = McsName::Stored(g_currentName);
};

// Leaves empty names and no kind, so McsCurrentName then answers MCS_ERR_NO_CURRENT and
// McsSearchNext MCS_ERR_NOT_FOUND. The deleting bodies call this even when the deleted item was
// not the current one.
void ClearCurrent()
{
    g_currentDir[0] = 0;
    g_currentName[0] = 0;
    g_currentKind = MCS_KIND_NONE;
}

// The cast checks no range: a number outside the listed kinds passes through, then gets folder
// "main" and type 0 from the tables below.
McsKind AsKind(int kind)
{
    return static_cast<McsKind>(kind);
}

// Items of these two kinds carry a token text from byte 10 and may have free bytes behind its
// terminator. Inserting uses that room before the item grows, and cutting trims it to less than 4
// bytes.
bool HasSpareRules(McsKind kind)
{
    return kind == MCS_KIND_PROGRAM || kind == MCS_KIND_FMEM;
}

// An item's data as the item interface sees it.
struct Item {
    // Points straight into the arena. Creating, growing or removing bytes can change the address
    // and the size, so the bodies below repeat Lookup after such a step instead of keeping the old
    // values.
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    std::uint8_t type = 0;
};

// Fills in type, data and size in one go and translates the core's code, so callers can return the
// result unchanged.
McsErrorCode Lookup(const McsName& dir, const McsName& name, Item* item)
{
    return McsErrorMap(McsLookupItem(dir, name, &item->type, nullptr, &item->data, &item->size));
}

// Byte length of the token text that starts at byte 10 of an item, measured
// inside the item only; -1 when the text has no terminator there.
int ProgramTextLength(const Item& item)
{
    std::uint32_t i = 10;
    while (i < item.size) {
        if (item.data[i] == 0)
            return static_cast<int>(i - 10);
        // A lead byte takes its second byte with it, so a zero there is not mistaken for the
        // terminator. When the lead byte is the item's last byte, the index steps past the end and
        // the text counts as unterminated.
        i += TokIsLeadByte(item.data[i]) ? 2 : 1;
    }
    return -1;
}

// Spare bytes after the text's terminator, or -1 when there is no text.
std::int64_t ProgramSpare(const Item& item)
{
    const int length = ProgramTextLength(item);
    if (length < 0)
        return -1;
    // The 11 is the 10 bytes before the text plus its terminator. An item of 24 bytes with a text
    // of 5 has its terminator at byte 15 and 24 - 16 = 8 spare bytes, 16 to 23.
    return static_cast<std::int64_t>(item.size) - (length + 11);
}

// Works in 64 bits so that a count close to 2^32 does not wrap to a small number; callers can then
// compare the result with the arena size. 5 gives 8, and 8 stays 8.
std::uint64_t RoundUp4(std::uint64_t n)
{
    return (n + 3) & ~static_cast<std::uint64_t>(3);
}

// 1 when a stored 8-byte name equals the given name: over 8 bytes for a name
// of exactly 8 bytes, as whole strings otherwise.
bool NameEquals(const char* given, const char* stored)
{
    char name[9] = {};
    std::memcpy(name, stored, 8);
    if (std::strlen(given) == 8)
        return std::memcmp(given, name, 8) == 0;
    // The stored name was cut to 8 bytes and terminated above, so a given name longer than 8 bytes
    // cannot match here.
    return std::strcmp(given, name) == 0;
}

// A null or empty prefix accepts every name. A prefix longer than 8 bytes accepts none, because
// the copied name ends after its eighth byte.
bool PrefixMatches(const char* prefix, const char* stored)
{
    if (prefix == nullptr || prefix[0] == 0)
        return true;
    char name[9] = {};
    std::memcpy(name, stored, 8);
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// The entries of a folder, read through the core's directory entry.
struct Folder {
    McsDirEntry* entry = nullptr;
    int count = 0;
};

// Takes the count as a snapshot. Once an item has been deleted the folder must be opened again, as
// DeleteMany does, or the count is out of date.
bool OpenFolder(const McsName& dir, Folder* folder)
{
    if (McsFindDir(dir, &folder->entry, nullptr) != MCS_CORE_OK)
        return false;
    std::uint16_t count;
    std::memcpy(&count, &folder->entry->count, sizeof count);
    folder->count = count;
    return true;
}

// The table field is an offset from the arena start, so entry 3 lies 60 bytes behind it. The index
// is not checked and must be from 0 to count - 1.
McsItemEntry* EntryAt(const Folder& folder, int i)
{
    std::uint32_t table;
    std::memcpy(&table, &folder.entry->table, sizeof table);
    return reinterpret_cast<McsItemEntry*>(McsArenaAt(table + kMcsItemEntrySize * static_cast<std::uint32_t>(i)));
}

// The 8-byte name of an entry as a terminated string.
void EntryName(const McsItemEntry* entry, char* name)
{
    std::memcpy(name, entry->name, 8);
    name[8] = 0;
}

// The name of an entry as the core takes it back: the stored bytes.
McsName StoredName(const McsItemEntry* entry)
{
    return McsName::Stored(entry->name);
}

// Compares kinds, not type bytes: an entry whose type has no row in kKindTypes counts as
// MCS_KIND_NONE.
bool KindMatches(McsKind wanted, const McsItemEntry* entry)
{
    return McsTypeToKind(entry->type) == wanted;
}

// ---- shared bodies of the by-kind, by-name and current-item operations ----

McsErrorCode CreateItem(const McsName& dir, const McsName& name, McsKind kind, std::uint32_t size, const void* data,
                        McsErrorCode exists)
{
    Item item;
    // The caller chooses the code for a name already in use, which differs between the by-kind and
    // the by-name calls. A failed lookup of whatever sort leads on to the creation, and the core
    // then reports what is wrong.
    if (Lookup(dir, name, &item) == MCS_OK)
        return exists;
    const std::uint64_t rounded = RoundUp4(size);
    if (rounded > kMcsArenaSize)
        return McsErrorMap(MCS_CORE_NO_ROOM);
    // Only size bytes of the caller's data exist: the pad bytes are left 0.
    if (McsErrorCode rc = McsErrorMap(McsWriteItem(dir, name, McsKindToType(kind),
                                                   static_cast<std::uint32_t>(rounded), nullptr));
        rc != MCS_OK)
        return rc;
    // The item's address is known only after the core has made room for it, hence the second
    // lookup before the caller's bytes go in.
    if (McsErrorCode rc = Lookup(dir, name, &item); rc != MCS_OK)
        return rc;
    if (data != nullptr && size != 0)
        std::memmove(item.data, data, size);
    SetCurrent(dir, name, kind);
    return MCS_OK;
}

// Tries two ways in turn. With spare rules, a text with enough room behind it is shifted inside
// the item; otherwise the item grows by the count rounded up to 4 and the surplus is moved to its
// end. The current item changes only on success.
McsErrorCode InsertItem(const McsName& dir, const McsName& name, McsKind kind, bool spareRules, std::uint32_t count,
                        const void* data, std::uint32_t offset)
{
    Item item;
    if (spareRules) {
        if (McsErrorCode rc = Lookup(dir, name, &item); rc != MCS_OK)
            return rc;
        const int length = ProgramTextLength(item);
        const std::int64_t spare = ProgramSpare(item);
        // The offset may be at most that of the terminator, so the insertion lands before or at
        // the text's end. An offset behind it, or a count larger than the spare room, goes on to
        // the growing path.
        if (length >= 0 && static_cast<std::int64_t>(count) <= spare &&
            static_cast<std::int64_t>(offset) <= 10 + length) {
            // The text moves into the spare room; the item keeps its size.
            const std::uint32_t terminator = 10 + static_cast<std::uint32_t>(length);
            // The bytes are edited here directly, without a core operation, so the cache is
            // invalidated before they change.
            McsInvalidateCache();
            // The terminator moves along with the text, hence the + 1. Inserting 3 bytes at offset
            // 12 with the terminator at 15 moves 4 bytes from 12 to 15, and the terminator ends up
            // at 18.
            std::memmove(item.data + offset + count, item.data + offset, terminator - offset + 1);
            if (data != nullptr)
                std::memmove(item.data + offset, data, count);
            SetCurrent(dir, name, kind);
            return MCS_OK;
        }
    }
    // Item sizes are multiples of 4, so the gap is opened in whole groups of 4 even when fewer
    // bytes are inserted.
    const std::uint64_t rounded = RoundUp4(count);
    if (rounded > kMcsArenaSize)
        return McsErrorMap(MCS_CORE_NO_ROOM_GROW);
    // The gap is opened with zero bytes and only count bytes of the caller's
    // data are copied in.
    if (McsErrorCode rc = McsErrorMap(McsGrowItem(dir, name, offset, static_cast<std::uint32_t>(rounded), 0));
        rc != MCS_OK)
        return rc;
    if (McsErrorCode rc = Lookup(dir, name, &item); rc != MCS_OK)
        return rc;
    if (data != nullptr && count != 0)
        std::memmove(item.data + offset, data, count);
    const std::uint32_t pad = static_cast<std::uint32_t>(rounded) - count;
    if (pad != 0) {
        // The old bytes follow the inserted ones directly; the pad goes to
        // the item's end.
        const std::uint32_t tail = offset + static_cast<std::uint32_t>(rounded);
        // Inserting 5 bytes at offset 8 of a 12-byte item opens 8 bytes and makes it 20 long. The
        // 4 old bytes from 16 on move down to 13, and the last 3 bytes, 17 to 19, are cleared.
        std::memmove(item.data + offset + count, item.data + tail, item.size - tail);
        std::memset(item.data + item.size - pad, 0, pad);
    }
    SetCurrent(dir, name, kind);
    return MCS_OK;
}

// Splits the data at the item's present end: the first part overwrites, the rest is appended after
// growing. MCS_WRITE_TO_END and MCS_WRITE_GREW are successes too, so a caller must not take every
// result other than MCS_OK for a failure.
McsErrorCode WriteItem(const McsName& dir, const McsName& name, McsKind kind, std::uint32_t count, const void* data,
                       std::uint32_t offset, bool current)
{
    Item item;
    if (McsErrorCode rc = Lookup(dir, name, &item); rc != MCS_OK)
        return rc;
    // Unsigned: an offset past the end leaves a huge rest, so the whole count
    // goes to the overwrite, which refuses it (19 or 21).
    const std::uint32_t rest = item.size - offset;
    // For an item of 8 bytes written at offset 4, 4 bytes reach the end exactly, while 10 bytes
    // make it grow: 4 go inside, 6 are extra, and the growth is 8, giving 16 bytes with 2 zero
    // bytes last.
    const McsErrorCode result = rest == count ? MCS_WRITE_TO_END : rest < count ? MCS_WRITE_GREW : MCS_OK;
    const std::uint32_t inside = rest < count ? rest : count;
    const std::uint32_t extra = count - inside;
    const std::uint64_t growth = RoundUp4(extra);
    if (result == MCS_WRITE_GREW) {
        // Tested before the overwrite below, so an oversized count is refused while the item is
        // still unchanged.
        if (growth > kMcsArenaSize)
            return McsErrorMap(MCS_CORE_NO_ROOM_GROW);
        // On the current item the free room is tested up front as well, so MCS_ERR_NO_ROOM is
        // returned before any byte has been written.
        if (current) {
            std::uint32_t free = 0;
            McsUsage(nullptr, nullptr, &free);
            if (free < growth)
                return MCS_ERR_NO_ROOM;
        }
    }
    // Nothing lies inside when the offset equals the item's size; the call is then a plain append.
    if (inside != 0) {
        if (McsErrorCode rc = McsErrorMap(McsOverwriteBytes(dir, name, offset, inside, data)); rc != MCS_OK)
            return rc;
    }
    if (result == MCS_WRITE_GREW) {
        const std::uint32_t oldSize = item.size;
        if (McsErrorCode rc = McsErrorMap(McsGrowItem(dir, name, oldSize, static_cast<std::uint32_t>(growth), 0));
            rc != MCS_OK)
            return rc;
        if (McsErrorCode rc = Lookup(dir, name, &item); rc != MCS_OK)
            return rc;
        if (data != nullptr)
            std::memmove(item.data + oldSize, static_cast<const std::uint8_t*>(data) + inside, extra);
    }
    // A write on the current item leaves the recorded names and kind as they are, since they
    // already describe it.
    if (!current)
        SetCurrent(dir, name, kind);
    return result;
}

// Removes the count in two steps, whole groups of 4 through the core and the 1 to 3 odd bytes by
// shifting within the item. What follows depends on the kind: items with spare rules are trimmed,
// others are brought back if the cut emptied them.
McsErrorCode CutItem(const McsName& dir, const McsName& name, McsKind kind, bool spareRules, std::uint32_t count,
                     std::uint32_t offset)
{
    Item item;
    if (McsErrorCode rc = Lookup(dir, name, &item); rc != MCS_OK)
        return rc;
    const std::uint32_t whole = count & ~3u;
    if (McsErrorCode rc = McsErrorMap(McsRemoveBytes(dir, name, offset, whole)); rc != MCS_OK)
        return rc;
    // Removing the item's whole contents deletes it in the core, so its existence is asked again
    // before the data is touched.
    const bool exists = Lookup(dir, name, &item) == MCS_OK;
    const std::uint32_t odd = count % 4;
    if (odd != 0 && exists && offset < item.size) {
        // The remaining odd bytes go; the item keeps them as padding at its end.
        McsInvalidateCache();
        // Cutting 6 bytes at offset 4 of a 16-byte item first removes 4, leaving 12. Then 2 odd
        // bytes go: the 6 bytes from 6 on move to 4, and bytes 10 and 11 become zero. When the odd
        // bytes reach the end or beyond, nothing is moved and the rest is just cleared.
        const std::uint32_t moved = offset + odd < item.size ? item.size - offset - odd : 0;
        std::memmove(item.data + offset, item.data + offset + odd, moved);
        std::memset(item.data + offset + moved, 0, item.size - offset - moved);
    }
    // An item with spare rules that was cut away completely stays deleted, unlike the other kinds.
    if (spareRules) {
        if (exists) {
            const std::int64_t spare = ProgramSpare(item);
            if (spare >= 4) {
                // Only whole groups of 4 can be given back, so 7 spare bytes lose 4 and keep 3. A
                // text without a terminator has a spare of -1 and is left alone.
                const std::uint32_t trim = static_cast<std::uint32_t>(spare) & ~3u;
                if (McsErrorCode rc = McsErrorMap(McsRemoveBytes(dir, name, item.size - trim, trim)); rc != MCS_OK)
                    return rc;
            }
        }
    } else if (!exists) {
        // The whole item was cut (offset 0 and its whole size, also when the
        // count rounds down to it). A cut never deletes an item of these
        // kinds: it comes back as 4 zero bytes.
        static const std::uint8_t kZero[4] = {};
        const McsErrorCode rc = kind == MCS_KIND_BY_NAME
                                    ? CreateItem(dir, name, kind, 4, kZero, MCS_ERR_NAME_EXISTS)
                                    : CreateItem(McsDirNameByNumber(kind), name, kind, 4, kZero, MCS_ERR_KIND_EXISTS);
        if (rc != MCS_OK)
            return rc;
    }
    SetCurrent(dir, name, kind);
    return MCS_OK;
}

// Walks the folder itself rather than asking the core by name, because a by-kind deletion must
// also compare the type: an item of the right name but another kind is reported as not found.
McsErrorCode DeleteOne(const McsName& dir, const char* name, bool byKind, McsKind kind)
{
    Folder folder;
    if (name == nullptr || !OpenFolder(dir, &folder) || folder.count == 0)
        return MCS_ERR_NOT_FOUND;
    for (int i = 0; i < folder.count; ++i) {
        const McsItemEntry* entry = EntryAt(folder, i);
        if (byKind && !KindMatches(kind, entry))
            continue;
        if (!NameEquals(name, entry->name))
            continue;
        // The entry's stored bytes are handed back, not the caller's string, so the core gets
        // exactly the name that was matched.
        if (McsDeleteItem(dir, StoredName(entry)) != MCS_CORE_OK)
            return MCS_ERR_NOT_FOUND;
        ClearCurrent();
        return MCS_OK;
    }
    return MCS_ERR_NOT_FOUND;
}

// Deletes the entries of one kind, or the whole contents when all is set. The result is MCS_OK
// even when no entry was of that kind; an empty folder has its own code.
McsErrorCode DeleteMany(const McsName& dir, bool all, McsKind kind)
{
    Folder folder;
    if (!OpenFolder(dir, &folder))
        return MCS_ERR_NOT_FOUND;
    if (folder.count == 0)
        return MCS_ERR_DIR_EMPTY;
    // Fixed before the first deletion, so the loop ends even if the core refuses one and the
    // position does not advance.
    const int steps = folder.count;
    int position = 0;
    for (int step = 0; step < steps; ++step) {
        // The count shrinks with each deletion, so it is read again. With A and C of the wanted
        // kind and B not, A goes from position 0, B moves there and is passed over, and C goes
        // from position 1.
        OpenFolder(dir, &folder);
        if (position >= folder.count)
            break;
        const McsItemEntry* entry = EntryAt(folder, position);
        if (all || KindMatches(kind, entry)) {
            // The next entry moves into this position; a refused one stays.
            McsDeleteItem(dir, StoredName(entry));
        } else {
            ++position;
        }
    }
    ClearCurrent();
    return MCS_OK;
}

// Takes the first match from the start of the folder for a direction of 1 or more, from its end
// otherwise. The current item is left as it was when nothing matches.
McsErrorCode Search(const McsName& dir, bool byKind, McsKind kind, const char* prefix, int direction,
                    McsKind currentKind)
{
    Folder folder;
    if (!OpenFolder(dir, &folder))
        return MCS_ERR_NOT_FOUND;
    if (folder.count == 0)
        return MCS_ERR_SEARCH_EMPTY;
    for (int k = 0; k < folder.count; ++k) {
        const int i = direction >= 1 ? k : folder.count - 1 - k;
        const McsItemEntry* entry = EntryAt(folder, i);
        if (byKind && !KindMatches(kind, entry))
            continue;
        if (!PrefixMatches(prefix, entry->name))
            continue;
        // The kind recorded may differ from the entry's own: a by-name search records
        // MCS_KIND_BY_NAME, which lets McsSearchNext go on through entries of other kinds.
        SetCurrent(dir, StoredName(entry), currentKind);
        return MCS_OK;
    }
    return MCS_ERR_NOT_FOUND;
}

} // namespace

// ---- helpers ----

int AlphaIndex(unsigned int code)
{
    if (code >= 'A' && code <= 'Z')
        return static_cast<int>(code - 'A');
    switch (code) {
    case 0xCE:
        return 26;
    case 0xCD:
        return 27;
    case 0xC0:
        return 28;
    default:
        return kAlphaCount;
    }
}

// Kinds without a folder of their own share "main", and so does any number that is not a kind.
const char* McsDirNameByNumber(int kind)
{
    switch (AsKind(kind)) {
    case MCS_KIND_APLWORK:
        return "@APLWORK";
    case MCS_KIND_PROGRAM:
        return "system";
    case MCS_KIND_CLIP:
        return "@REV2";
    default:
        return "main";
    }
}

namespace {

// One row ties a kind to the type byte stored in item entries.
struct KindType {
    McsKind kind;
    std::uint8_t type;
};

// Read in both directions, and the first hit wins: a new row needs a kind and a type byte that no
// other row uses, or one of the two lookups will not find it.
constexpr KindType kKindTypes[] = {
    {MCS_KIND_BY_NAME, 0xD4}, {MCS_KIND_APLWORK, 0xD3},   {MCS_KIND_ALPHA, 0x82}, {MCS_KIND_PROGRAM, 0xC7},
    {MCS_KIND_GRAPH_FUNC, 0xC8}, {MCS_KIND_KIND3, 0xD5}, {MCS_KIND_FMEM, 0x85},  {MCS_KIND_LIST, 0x8A},
    {MCS_KIND_MATRIX, 0x8C},  {MCS_KIND_PICTURE, 0xCE},  {MCS_KIND_CLIP, 0xCD},
};

} // namespace

// A kind without a row, MCS_KIND_NONE among them, gives type 0.
std::uint8_t McsKindToType(int kind)
{
    for (const KindType& kt : kKindTypes) {
        if (kt.kind == AsKind(kind))
            return kt.type;
    }
    return 0;
}

McsKind McsTypeToKind(std::uint8_t type)
{
    for (const KindType& kt : kKindTypes) {
        if (kt.type == type)
            return kt.kind;
    }
    return MCS_KIND_NONE;
}

// Core codes without a case, such as 23, come out as MCS_ERR_NOT_FOUND, so a new core code needs
// its own case here to be told apart.
McsErrorCode McsErrorMap(int core)
{
    switch (core) {
    case 0:
        return MCS_OK;
    case 16:
        return MCS_ERR_SIZE;
    case 17:
        return MCS_ERR_NO_ROOM;
    case 18:
        return MCS_ERR_INSERT_OFFSET;
    case 19:
        return MCS_ERR_COUNT;
    case 20:
        return MCS_ERR_RANGE;
    case 21:
        return MCS_ERR_OFFSET;
    case 22:
        return MCS_ERR_REMOVE_COUNT;
    case 24:
        return MCS_ERR_REMOVE_OFFSET;
    case 48:
        return MCS_ERR_NOT_FOUND;
    case 65:
        return MCS_ERR_NULL_NAME;
    case 80:
        return MCS_ERR_MEMORY_FULL;
    case 81:
        return MCS_ERR_CORE81;
    case 82:
        return MCS_ERR_CORE82;
    case 255:
        return MCS_ERR_INCONSISTENT;
    default:
        return MCS_ERR_NOT_FOUND;
    }
}

// ---- by kind ----

McsErrorCode McsCreateByKind(int kind, const char* name, std::uint32_t size, const void* data)
{
    const McsKind k = AsKind(kind);
    // Letters have fixed cells in AlphaMemory and no arena item, so there is nothing to create.
    if (k == MCS_KIND_ALPHA)
        return MCS_ERR_KIND0;
    if (name == nullptr)
        return MCS_ERR_NULL_NAME;
    return CreateItem(McsDirNameByNumber(k), name, k, size, data, MCS_ERR_KIND_EXISTS);
}

McsErrorCode McsInsertByKind(int kind, const char* name, std::uint32_t count, const void* data,
                             std::uint32_t offset)
{
    const McsKind k = AsKind(kind);
    if (k == MCS_KIND_ALPHA)
        return MCS_ERR_ALPHA_INSERT;
    return InsertItem(McsDirNameByNumber(k), name, k, HasSpareRules(k), count, data, offset);
}

// Spare bytes behind a text count as ordinary item bytes here; the spare rules apply to inserting
// and cutting only.
McsErrorCode McsWriteByKind(int kind, const char* name, std::uint32_t count, const void* data,
                            std::uint32_t offset)
{
    const McsKind k = AsKind(kind);
    return WriteItem(McsDirNameByNumber(k), name, k, count, data, offset, false);
}

McsErrorCode McsCutByKind(int kind, const char* name, std::uint32_t count, std::uint32_t offset)
{
    const McsKind k = AsKind(kind);
    if (k == MCS_KIND_ALPHA)
        return MCS_ERR_ALPHA_CUT;
    return CutItem(McsDirNameByNumber(k), name, k, HasSpareRules(k), count, offset);
}

McsErrorCode McsDeleteByKind(int kind, const char* name)
{
    const McsKind k = AsKind(kind);
    if (k == MCS_KIND_ALPHA)
        return MCS_ERR_KIND0;
    return DeleteOne(McsDirNameByNumber(k), name, true, k);
}

McsErrorCode McsDeleteAllOfKind(int kind)
{
    const McsKind k = AsKind(kind);
    if (k == MCS_KIND_ALPHA)
        return MCS_ERR_KIND0;
    // MCS_KIND_NONE serves as a wildcard: it empties the folder "main" of items of every kind.
    return DeleteMany(McsDirNameByNumber(k), k == MCS_KIND_NONE, k);
}

McsErrorCode McsSearchByKind(int kind, const char* prefix, int direction)
{
    const McsKind k = AsKind(kind);
    if (k == MCS_KIND_ALPHA)
        return MCS_ERR_KIND0;
    return Search(McsDirNameByNumber(k), true, k, prefix, direction, k);
}

// Matches by folder and name; the type that Lookup returns is not compared with the kind. The size
// is written on failure too, and the item becomes current only on success.
McsErrorCode McsSelectByKind(int kind, const char* name, std::uint32_t* size)
{
    const McsKind k = AsKind(kind);
    Item item;
    const McsErrorCode rc = Lookup(McsDirNameByNumber(k), name, &item);
    if (size != nullptr)
        *size = item.size;
    if (rc == MCS_OK)
        SetCurrent(McsDirNameByNumber(k), name, k);
    return rc;
}

McsErrorCode McsPointerByKind(int kind, const char* name, std::uint32_t* size, std::uint8_t** data)
{
    const McsKind k = AsKind(kind);
    Item item;
    const McsErrorCode rc = Lookup(McsDirNameByNumber(k), name, &item);
    // Written before the result is tested, whereas the size is written only on success. The
    // pointer leads into the arena and should be fetched again after items have been created,
    // resized or deleted.
    if (data != nullptr)
        *data = item.data;
    if (rc != MCS_OK)
        return rc;
    if (size != nullptr)
        *size = item.size;
    SetCurrent(McsDirNameByNumber(k), name, k);
    return MCS_OK;
}

// Turns a heap block, optionally behind a header, into an item and uses up the handle: it is freed
// whether or not the storing succeeds, so the caller must not use it afterwards. Unlike CreateItem
// it does not ask first whether the name exists.
McsErrorCode McsStoreHandle(int kind, const char* name, McsHandle handle, std::uint32_t headerSize,
                            const void* header)
{
    const McsKind k = AsKind(kind);
    const char* dir = McsDirNameByNumber(k);
    const std::uint8_t type = McsKindToType(k);
    const std::uint8_t* block = HandleHeapBlock(handle);
    // A handle without a block is treated as one with no bytes, so only the header or padding is
    // stored.
    const std::uint32_t blockSize = block != nullptr ? HandleHeapSize(handle) : 0;
    McsErrorCode rc = MCS_OK;
    Item item;
    // Only the header's and the block's own bytes are copied; pad bytes are 0.
    if (headerSize == 0) {
        rc = McsErrorMap(McsWriteItem(dir, name, type, static_cast<std::uint32_t>(RoundUp4(blockSize)), nullptr));
        if (rc == MCS_OK)
            rc = Lookup(dir, name, &item);
        if (rc == MCS_OK) {
            std::memset(item.data, 0, item.size);
            if (blockSize != 0)
                std::memcpy(item.data, block, blockSize);
        }
    } else {
        const std::uint32_t headerRounded = static_cast<std::uint32_t>(RoundUp4(headerSize));
        rc = McsErrorMap(McsWriteItem(dir, name, type, headerRounded, nullptr));
        if (rc == MCS_OK)
            rc = Lookup(dir, name, &item);
        if (rc == MCS_OK) {
            std::memset(item.data, 0, item.size);
            if (header != nullptr)
                std::memcpy(item.data, header, headerSize);
            // Header and block are rounded up together, not separately. A 16-byte header with a
            // block of 10 gives 28 - 16 = 12 more bytes; the block fills 16 to 25 and two zero
            // bytes follow.
            const std::uint32_t count =
                static_cast<std::uint32_t>(RoundUp4(static_cast<std::uint64_t>(headerSize) + blockSize)) - headerSize;
            rc = McsErrorMap(McsGrowItem(dir, name, headerSize, count, 0));
            // No room for the cells: a header without them is no item at all.
            if (rc != MCS_OK)
                McsDeleteItem(dir, name);
            if (rc == MCS_OK)
                rc = Lookup(dir, name, &item);
            if (rc == MCS_OK && blockSize != 0)
                std::memcpy(item.data + headerSize, block, blockSize);
        }
    }
    // Must come after the copying, since block points into the handle's memory.
    HandleHeapFree(handle);
    if (rc != MCS_OK)
        return rc;
    SetCurrent(dir, name, k);
    return MCS_OK;
}

// ---- by folder and item name ----

McsErrorCode McsCreateDirApi(const char* dir)
{
    return McsErrorMap(McsCreateDir(dir, nullptr));
}

McsErrorCode McsCreateByName(const char* dir, const char* name, std::uint32_t size, const void* data)
{
    if (dir == nullptr)
        return MCS_ERR_NULL_DIR;
    if (name == nullptr)
        return MCS_ERR_NULL_NAME;
    return CreateItem(dir, name, MCS_KIND_BY_NAME, size, data, MCS_ERR_NAME_EXISTS);
}

// No spare rules by name: a program reached this way grows even if its text has room behind it.
McsErrorCode McsInsertByName(const char* dir, const char* name, std::uint32_t count, const void* data,
                             std::uint32_t offset)
{
    return InsertItem(dir, name, MCS_KIND_BY_NAME, false, count, data, offset);
}

McsErrorCode McsWriteByName(const char* dir, const char* name, std::uint32_t count, const void* data,
                            std::uint32_t offset)
{
    return WriteItem(dir, name, MCS_KIND_BY_NAME, count, data, offset, false);
}

// An item cut away completely comes back as 4 zero bytes, whatever its type.
McsErrorCode McsCutByName(const char* dir, const char* name, std::uint32_t count, std::uint32_t offset)
{
    return CutItem(dir, name, MCS_KIND_BY_NAME, false, count, offset);
}

McsErrorCode McsSelectByName(const char* dir, const char* name, std::uint32_t* size)
{
    Item item;
    const McsErrorCode rc = Lookup(dir, name, &item);
    if (size != nullptr)
        *size = item.size;
    if (rc == MCS_OK)
        SetCurrent(dir, name, MCS_KIND_BY_NAME);
    return rc;
}

McsErrorCode McsPointerByName(const char* dir, const char* name, std::uint32_t* size, std::uint8_t** data)
{
    Item item;
    const McsErrorCode rc = Lookup(dir, name, &item);
    if (data != nullptr)
        *data = item.data;
    if (rc != MCS_OK)
        return rc;
    if (size != nullptr)
        *size = item.size;
    SetCurrent(dir, name, MCS_KIND_BY_NAME);
    return MCS_OK;
}

// The kind passed on has no effect, because the body compares it only for by-kind deletions.
McsErrorCode McsDeleteByName(const char* dir, const char* name)
{
    return DeleteOne(dir, name, false, MCS_KIND_BY_NAME);
}

// Deletes the items one by one and makes no call that removes the folder itself.
McsErrorCode McsDeleteDirItems(const char* dir)
{
    return DeleteMany(dir, true, MCS_KIND_NONE);
}

// Records MCS_KIND_BY_NAME, so a following McsSearchNext steps through all kinds. The prefix is
// not remembered for it.
McsErrorCode McsSearchByName(const char* dir, const char* prefix, int direction)
{
    return Search(dir, false, MCS_KIND_NONE, prefix, direction, MCS_KIND_BY_NAME);
}

// ---- on the current item ----

namespace {

bool CurrentIsAlpha()
{
    return g_currentKind == MCS_KIND_ALPHA;
}

complex_bcd* CurrentAlphaCell()
{
    // The cast to unsigned char matters for the codes above 0x7F: where char is signed, 0xCE would
    // become a negative number and match no case in AlphaIndex.
    const int index = AlphaIndex(static_cast<unsigned char>(g_currentName[0]));
    return index < kAlphaCount ? &AlphaMemory[index] : nullptr;
}

} // namespace

McsErrorCode McsInsertCurrent(std::uint32_t count, const void* data, std::uint32_t offset)
{
    if (CurrentIsAlpha())
        return MCS_ERR_ALPHA_INSERT;
    // Copies are passed on because the shared body rewrites the current names when it finishes.
    const CurrentNames current;
    const McsKind kind = g_currentKind;
    return InsertItem(current.dir, current.name, kind, HasSpareRules(kind), count, data, offset);
}

McsErrorCode McsWriteCurrent(std::uint32_t count, const void* data, std::uint32_t offset)
{
    if (CurrentIsAlpha()) {
        complex_bcd* cell = CurrentAlphaCell();
        if (cell == nullptr)
            return MCS_ERR_NOT_FOUND;
        // Summed in 64 bits, so a huge offset cannot wrap round and pass. A cell has a fixed 24
        // bytes: 16 bytes at offset 8 just fit and give MCS_WRITE_TO_END, while 17 are refused.
        if (static_cast<std::uint64_t>(offset) + count > sizeof(complex_bcd))
            return MCS_ERR_COUNT;
        if (data != nullptr && count != 0)
            std::memmove(reinterpret_cast<std::uint8_t*>(cell) + offset, data, count);
        return sizeof(complex_bcd) - offset == count ? MCS_WRITE_TO_END : MCS_OK;
    }
    const CurrentNames current;
    return WriteItem(current.dir, current.name, g_currentKind, count, data, offset, true);
}

McsErrorCode McsCutCurrent(std::uint32_t count, std::uint32_t offset)
{
    const CurrentNames current;
    const McsKind kind = g_currentKind;
    Item item;
    // The lookup comes before the letter test, so a current letter gets the lookup's error unless
    // "main" holds an item of that name.
    if (McsErrorCode rc = Lookup(current.dir, current.name, &item); rc != MCS_OK)
        return rc;
    if (kind == MCS_KIND_ALPHA)
        return MCS_ERR_ALPHA_CUT;
    return CutItem(current.dir, current.name, kind, HasSpareRules(kind), count, offset);
}

// Walks the folder from its start or end until it meets the current name, then takes the next
// fitting entry. If the current name is no longer in the folder, nothing counts as following it
// and the answer is MCS_ERR_NOT_FOUND.
McsErrorCode McsSearchNext(int direction)
{
    if (CurrentIsAlpha())
        return MCS_ERR_ALPHA_NEXT;
    if (g_currentKind == MCS_KIND_NONE)
        return MCS_ERR_NOT_FOUND;
    Folder folder;
    if (!OpenFolder(McsName::Stored(g_currentDir), &folder))
        return MCS_ERR_NOT_FOUND;
    const bool anyKind = g_currentKind == MCS_KIND_BY_NAME;
    bool passed = false;
    for (int k = 0; k < folder.count; ++k) {
        const int i = direction >= 1 ? k : folder.count - 1 - k;
        const McsItemEntry* entry = EntryAt(folder, i);
        if (!passed) {
            passed = NameEquals(g_currentName, entry->name);
            continue;
        }
        if (!anyKind && !KindMatches(g_currentKind, entry))
            continue;
        // Only the name changes; folder and kind stay, so repeated calls run through the folder.
        // At the end the last item found remains current.
        EntryName(entry, g_currentName);
        return MCS_OK;
    }
    return MCS_ERR_NOT_FOUND;
}

McsErrorCode McsCurrentInfo(int* kind, std::uint32_t* size)
{
    if (CurrentIsAlpha() && CurrentAlphaCell() != nullptr) {
        if (kind != nullptr)
            *kind = MCS_KIND_ALPHA;
        if (size != nullptr)
            *size = sizeof(complex_bcd);
        return MCS_OK;
    }
    const CurrentNames current;
    Item item;
    const McsErrorCode rc = Lookup(current.dir, current.name, &item);
    // Comes from the stored type byte, not from g_currentKind, so an item selected by name still
    // reports its real kind.
    if (kind != nullptr)
        *kind = rc == MCS_OK ? static_cast<int>(McsTypeToKind(item.type)) : static_cast<int>(MCS_KIND_NONE);
    if (size != nullptr)
        *size = item.size;
    return rc;
}

McsErrorCode McsCurrentName(char* buffer)
{
    if (g_currentKind == MCS_KIND_NONE)
        return MCS_ERR_NO_CURRENT;
    // Copies 9 bytes, terminator included, so the buffer must have room for that many even when
    // the name is short.
    std::memcpy(buffer, g_currentName, sizeof g_currentName);
    return MCS_OK;
}

McsErrorCode McsReadCurrent(std::uint32_t offset, std::uint32_t count, void* buffer)
{
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (CurrentIsAlpha()) {
        complex_bcd* cell = CurrentAlphaCell();
        if (cell == nullptr)
            return MCS_ERR_NOT_FOUND;
        data = reinterpret_cast<const std::uint8_t*>(cell);
        size = sizeof(complex_bcd);
    } else {
        const CurrentNames current;
        Item item;
        if (McsErrorCode rc = Lookup(current.dir, current.name, &item); rc != MCS_OK)
            return rc;
        data = item.data;
        size = item.size;
    }
    // Offset 0 asks for the whole item and ignores count, so the buffer must hold the item's full
    // size. Other offsets count from 1: offset 5 with count 4 reads bytes 4 to 7 and needs a size
    // of at least 8.
    if (offset == 0) {
        std::memcpy(buffer, data, size);
        return MCS_OK;
    }
    if (static_cast<std::uint64_t>(offset) - 1 + count > size)
        return MCS_ERR_READ_RANGE;
    if (count != 0)
        std::memcpy(buffer, data + offset - 1, count);
    return MCS_OK;
}

// For a letter the pointer leads into AlphaMemory, for other items into the arena. The size is
// written only on success.
McsErrorCode McsPointerCurrent(std::uint32_t* size, std::uint8_t** data)
{
    if (CurrentIsAlpha()) {
        complex_bcd* cell = CurrentAlphaCell();
        if (cell == nullptr)
            return MCS_ERR_NOT_FOUND;
        if (size != nullptr)
            *size = sizeof(complex_bcd);
        if (data != nullptr)
            *data = reinterpret_cast<std::uint8_t*>(cell);
        return MCS_OK;
    }
    const CurrentNames current;
    Item item;
    const McsErrorCode rc = Lookup(current.dir, current.name, &item);
    if (data != nullptr)
        *data = item.data;
    if (rc == MCS_OK && size != nullptr)
        *size = item.size;
    return rc;
}

// ---- letter variables ----

namespace {

// Stores the code as a one-character name in "main"; CurrentAlphaCell later finds the cell again
// from that character.
void SetAlphaCurrent(unsigned int letter)
{
    const char name[2] = {static_cast<char>(letter), 0};
    SetCurrent("main", name, MCS_KIND_ALPHA);
}

} // namespace

// Reads a full 24-byte cell from value. A code without a cell changes neither the memory nor the
// current item.
McsErrorCode McsStoreAlpha(unsigned int letter, const void* value)
{
    const int index = AlphaIndex(letter);
    if (index >= kAlphaCount)
        return MCS_ERR_NOT_FOUND;
    std::memmove(&AlphaMemory[index], value, sizeof(complex_bcd));
    SetAlphaCurrent(letter);
    return MCS_OK;
}

// Needs a buffer of 24 bytes and makes the letter current, just as storing does.
McsErrorCode McsRecallAlpha(unsigned int letter, void* buffer)
{
    const int index = AlphaIndex(letter);
    if (index >= kAlphaCount)
        return MCS_ERR_NOT_FOUND;
    std::memmove(buffer, &AlphaMemory[index], sizeof(complex_bcd));
    SetAlphaCurrent(letter);
    return MCS_OK;
}

McsErrorCode McsPointerAlpha(unsigned int letter, std::uint32_t* size, std::uint8_t** data)
{
    const int index = AlphaIndex(letter);
    if (index >= kAlphaCount)
        return MCS_ERR_NOT_FOUND;
    if (size != nullptr)
        *size = sizeof(complex_bcd);
    // The cells are a static array, so this pointer keeps its place when arena items move.
    if (data != nullptr)
        *data = reinterpret_cast<std::uint8_t*>(&AlphaMemory[index]);
    SetAlphaCurrent(letter);
    return MCS_OK;
}

// ---- whole memory ----

McsErrorCode McsMemoryInfo(std::uint32_t* total, std::uint32_t* used, std::uint32_t* free)
{
    McsUsage(total, used, free);
    return MCS_OK;
}

// Results of McsCreateDir are not looked at, and the function answers MCS_OK in every case.
McsErrorCode McsCreateAppDirs(int /*mode*/)
{
    static const char* const kAppDirs[] = {"@RUNMAT", "@STAT",   "@GRAPH", "@DYNA",   "@RECUR",
                                           "@CONICS", "@EQUA",   "@PROG",  "@FINANCE", "@SSHEET",
                                           "@MIRT",   "@TABLE",  "@LINK",  "@SYSTEM", "@MEMORY"};
    for (const char* name : kAppDirs) {
        // Left out here because this folder gets a fixed entry below instead of one chosen by
        // McsCreateDir.
        if (std::strcmp(name, "@MIRT") != 0)
            McsCreateDir(name, nullptr);
    }
    // The notebook folder always has number 102.
    std::uint8_t* entry = McsArenaAt(McsDirOffset(102));
    // Clears the full 8-byte name first, so the 3 bytes behind the 5 letters are zero. The other
    // fields of the entry are not touched.
    std::memset(entry, 0, 8);
    std::memcpy(entry, "@MIRT", 5);
    return MCS_OK;
}

// Resets the current item, the handle heap, the letters and the arena. The folders must come last,
// since McsCreateAppDirs writes into the directory table that McsInitArena sets up.
McsErrorCode McsInitialize()
{
    ClearCurrent();
    HandleHeapInit();
    for (complex_bcd& cell : AlphaMemory)
        RealZero(&cell.re);
    McsInitArena();
    McsCreateAppDirs(0);
    return MCS_OK;
}
