/*
 * Reads and writes 32-byte storage records through one shared cache that holds a single open
 * record. Opening turns a record number into an image address and loads two copies: the read copy
 * mirrors the image, the write copy gathers changes. A caller opens, selects a field, reads or
 * writes it, commits and closes; changes reach the image at the commit. Bits may go from 1 to 0
 * but not back, and fields are stored big-endian. The one-call read and write functions share this
 * cache, so they drop a record the caller had open.
 */
#include "calcsys/memory/StorageRecord.h"

#include <cstring>

#include "calcsys/memory/StorageCodes.h"
#include "calcsys/memory/StorageDevice.h"
#include "platform/Endian.h"

namespace {

struct RecordCache {
    std::uint8_t readCopy[32];
    std::uint8_t writeCopy[32];
    std::uint32_t address;
    std::uint32_t index;
    std::uint32_t readField;
    std::uint32_t writeField;
    // Stands for an unwritten 16-bit unit in long fields: reads return it for 0xFFFF, and writes
    // stop at it.
    std::uint16_t fill;
    bool isLink;
};
RecordCache cache = [] {
    RecordCache c{};
    std::memset(c.readCopy, 0xFF, 32);
    std::memset(c.writeCopy, 0xFF, 32);
    c.fill = 0xFFFF;
    return c;
}();

// Field starts and widths of the five kinds, by the kind's table of fields.
struct FieldTable {
    std::uint32_t kind;
    // Twelve starts at most plus the end mark 32, so the width of field i is starts[i + 1] -
    // starts[i].
    std::uint8_t starts[13];
    int count;
};
const FieldTable kTables[] = {
    {kFsSectorKind, {0, 4, 8, 12, 16, 20, 22, 32}, 7},
    {kFsLinkKind, {0, 4, 8, 12, 14, 32}, 5},
    {kFsFolderKind, {0, 4, 8, 24, 32}, 4},
    {kFsFileKind, {0, 4, 8, 32}, 3},
    {kFsFragmentKind, {0, 4, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 32}, 12},
};

// Start and width of the field holding byte `position` of a record; width 0
// for a kind without a table (any width then, from the position itself).
void FieldOf(const std::uint8_t* record, std::uint32_t position, std::uint32_t* start, std::uint32_t* width)
{
    if (position >= 32)
        position = 0;
    // The kind comes from the copy passed in, so changing word 0 in the write copy can change
    // which table later writes follow.
    const std::uint32_t kind = LoadBE32(record) & kFsKindMask;
    for (const FieldTable& table : kTables) {
        if (table.kind != kind)
            continue;
        for (int i = 0; i < table.count; ++i) {
            // The first field ending beyond the position holds it: byte 21 of a sector record lies
            // before 22, giving start 20 and width 2.
            if (position < table.starts[i + 1]) {
                *start = table.starts[i];
                *width = std::uint32_t(table.starts[i + 1] - table.starts[i]);
                return;
            }
        }
    }
    *start = position;
    *width = 0;
}

bool WidthFits(const std::uint8_t* record, std::uint32_t selected, std::uint32_t width, std::uint32_t* start)
{
    std::uint32_t fieldWidth = 0;
    FieldOf(record, selected, start, &fieldWidth);
    // Without a table no field bounds are known, so the width need only be 1 to 31 and stay inside
    // the record.
    if (fieldWidth == 0)
        return width > 0 && width < 32 && *start + width <= 32;
    return width == fieldWidth;
}

bool OnlyClearsBits(const std::uint8_t* stored, const std::uint8_t* wanted, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        if ((stored[i] & wanted[i]) != wanted[i])
            return false;
    return true;
}

int LoadAt(std::uint32_t address, bool isLink, std::uint32_t index)
{
    // Read into a local buffer first, so a failed read leaves the cache as it was.
    std::uint8_t bytes[32];
    if (FlashImageRead(std::int32_t(address), bytes, 32) != 32)
        return FS_CODE_READ_FAILED;
    cache.address = address;
    cache.index = index;
    cache.isLink = isLink;
    cache.readField = cache.writeField = 0;
    std::memcpy(cache.readCopy, bytes, 32);
    // For a link record the last 8 bytes of the write copy stay 0xFF, as its commit covers 24
    // bytes.
    std::memset(cache.writeCopy, 0xFF, 32);
    std::memcpy(cache.writeCopy, bytes, isLink ? 24 : 32);
    return 0;
}

int ReadWord(std::uint32_t address, std::uint32_t* value)
{
    std::uint8_t bytes[4];
    if (FlashImageRead(std::int32_t(address), bytes, 4) != 4)
        return FS_CODE_READ_FAILED;
    *value = LoadBE32(bytes);
    return 0;
}

int Commit(std::uint32_t count)
{
    // Checked against the read copy before writing, so a refused change leaves the image
    // untouched.
    if (!OnlyClearsBits(cache.readCopy, cache.writeCopy, count))
        return FS_CODE_SETS_BIT;
    if (FlashImageWrite(std::int32_t(cache.address), cache.writeCopy, count) != std::int32_t(count))
        return FS_CODE_READ_FAILED;
    // The read copy follows only after a full write, and becomes the base for the next commit's
    // bit check.
    std::memcpy(cache.readCopy, cache.writeCopy, count);
    return 0;
}

} // namespace

bool IsSecondSectorStart(std::uint32_t address)
{
    // Starts at 1, so table entry 0 does not count as a second record sector.
    for (int n = 1; n < kStorageSectorCount; ++n)
        if (StorageSectorTable[n] == address)
            return true;
    return false;
}

int FsFirstLinkNext(std::uint32_t* next)
{
    // Reads the image directly, leaving the record open in the cache undisturbed.
    return ReadWord(kStorageStart + kFsLinkOffset + FS_LINK_NEXT, next);
}

namespace {
// -2 for a link not written, -6 for one that names no second record sector.
int LinkCode(std::uint32_t next)
{
    if (next == kFsFreeWord)
        return FS_CODE_BAD_ARGUMENT;
    return IsSecondSectorStart(next) ? 0 : FS_CODE_RECORDS_DAMAGED;
}
}

int FsRecordAddress(std::uint32_t index, std::uint32_t* address)
{
    if (index > kFsMaxRecords)
        return FS_CODE_BAD_ARGUMENT;
    if (index == kFsMaxRecords)
        return FS_CODE_RECORDS_DAMAGED;
    if (index < kFsRecordsPerSector) {
        *address = kStorageStart + kFsRecordSize * index;
        return 0;
    }
    std::uint32_t next = 0;
    if (FsFirstLinkNext(&next) != 0)
        return FS_CODE_READ_FAILED;
    const int code = LinkCode(next);
    // Numbering runs on across the two sectors: record kFsRecordsPerSector is slot 0 of the second
    // one. On failure the address is not set.
    if (code == 0)
        *address = next + kFsRecordSize * (index - kFsRecordsPerSector);
    return code;
}

int FsLinkRecordAddress(std::uint32_t chain, std::uint32_t* address)
{
    if (chain <= 1) {
        *address = kStorageStart + kFsLinkOffset;
        return 0;
    }
    if (chain != 2)
        return FS_CODE_BAD_ARGUMENT;
    std::uint32_t next = 0;
    if (ReadWord(kStorageStart + kFsLinkOffset + FS_LINK_REPLACEMENT, &next) != 0)
        return FS_CODE_READ_FAILED;
    // The replacement link takes precedence; the next link is used only while the replacement is
    // unwritten. A written replacement naming no valid sector gives an error, not a fallback.
    if (next == kFsFreeWord && ReadWord(kStorageStart + kFsLinkOffset + FS_LINK_NEXT, &next) != 0)
        return FS_CODE_READ_FAILED;
    const int code = LinkCode(next);
    if (code == 0)
        *address = next + kFsLinkOffset;
    return code;
}

int FsOpenRecord(std::uint32_t index)
{
    std::uint32_t address = 0;
    const int code = FsRecordAddress(index, &address);
    return code != 0 ? code : LoadAt(address, false, index);
}

int FsOpenLinkRecord(std::uint32_t chain)
{
    std::uint32_t address = 0;
    const int code = FsLinkRecordAddress(chain, &address);
    return code != 0 ? code : LoadAt(address, true, chain);
}

void FsCloseRecord()
{
    // Uncommitted changes are discarded here, and the fill returns to 0xFFFF, so a caller's own
    // fill must be set again after each close.
    std::memset(cache.readCopy, 0xFF, 32);
    std::memset(cache.writeCopy, 0xFF, 32);
    cache.address = 0;
    cache.index = 0;
    cache.readField = cache.writeField = 0;
    cache.fill = 0xFFFF;
    cache.isLink = false;
}

void FsSetNameFill(std::uint16_t value) { cache.fill = value; }
// Any byte position inside a field selects that field; positions of 32 or more select byte 0.
void FsSelectReadField(std::uint32_t position) { cache.readField = position >= 32 ? 0 : position; }
void FsSelectWriteField(std::uint32_t position) { cache.writeField = position >= 32 ? 0 : position; }

void FsReadField(void* target, std::uint32_t width)
{
    std::uint32_t start = 0;
    // A width that does not match the field returns silently with the target unchanged.
    if (!WidthFits(cache.readCopy, cache.readField, width, &start))
        return;
    const std::uint8_t* field = cache.readCopy + start;
    if (width == 2) {
        const std::uint16_t value = LoadBE16(field);
        std::memcpy(target, &value, 2);
    } else if (width == 4) {
        const std::uint32_t value = LoadBE32(field);
        std::memcpy(target, &value, 4);
    } else {
        auto* out = static_cast<std::uint8_t*>(target);
        // Other widths are read as 16-bit units in native order, so a 16-byte field gives 8 units.
        for (std::uint32_t i = 0; i + 1 < width; i += 2) {
            std::uint16_t c = LoadBE16(field + i);
            if (c == 0xFFFF)
                c = cache.fill;
            std::memcpy(out + i, &c, 2);
        }
    }
}

void FsWriteField(const void* source, std::uint32_t width)
{
    std::uint32_t start = 0;
    if (!WidthFits(cache.writeCopy, cache.writeField, width, &start))
        return;
    std::uint8_t* field = cache.writeCopy + start;
    std::uint8_t wanted[4];
    if (width == 2 || width == 4) {
        if (width == 2) {
            std::uint16_t value;
            std::memcpy(&value, source, 2);
            StoreBE16(wanted, value);
        } else {
            std::uint32_t value;
            std::memcpy(&value, source, 4);
            StoreBE32(wanted, value);
        }
        // A short value is stored whole or not at all; a refusal is not reported, so the caller
        // has to compare the write copy.
        if (OnlyClearsBits(field, wanted, width))
            std::memcpy(field, wanted, width);
        return;
    }
    const auto* in = static_cast<const std::uint8_t*>(source);
    for (std::uint32_t i = 0; i + 1 < width; i += 2) {
        std::uint16_t c;
        std::memcpy(&c, in + i, 2);
        // Stops at the first fill unit or the first one that would set a bit; units already copied
        // stay, and the rest keep their earlier content.
        if (c == cache.fill)
            return;
        StoreBE16(wanted, c);
        if (!OnlyClearsBits(field + i, wanted, 2))
            return;
        std::memcpy(field + i, wanted, 2);
    }
}

// A link record is refused here because the last 8 bytes of its write copy are not its real
// content.
int FsCommitRecord() { return cache.isLink ? FS_CODE_RECORDS_DAMAGED : Commit(32); }
// Only the first 24 bytes of a link record are held for writing.
int FsCommitLinkRecord() { return cache.isLink ? Commit(24) : FS_CODE_RECORDS_DAMAGED; }

// Points into the shared cache, so the bytes change with the next open or close.
const std::uint8_t* FsRecordReadCopy() { return cache.readCopy; }
const std::uint8_t* FsRecordWriteCopy() { return cache.writeCopy; }

int FsReadRecord(std::uint32_t index, std::uint8_t out[32])
{
    const int code = FsOpenRecord(index);
    if (code == 0)
        std::memcpy(out, cache.readCopy, 32);
    // Closed on failure too, so the cache is empty after this call whatever its result.
    FsCloseRecord();
    return code;
}

namespace {
int WriteOpenField(std::uint32_t offset, std::uint32_t value, std::uint32_t width, bool link)
{
    FsSelectWriteField(offset);
    if (width == 2) {
        const std::uint16_t v = std::uint16_t(value);
        FsWriteField(&v, 2);
    } else {
        FsWriteField(&value, 4);
    }
    // FsWriteField reports nothing, so the value is read back: 0x0100 over 0x00FF is refused,
    // 0x00FF remains and the mismatch gives FS_CODE_SETS_BIT without a commit. The offset must be
    // a field's start, since the write goes there.
    const std::uint32_t stored = width == 2 ? LoadBE16(cache.writeCopy + offset) : LoadBE32(cache.writeCopy + offset);
    const int code = stored != (width == 2 ? (value & 0xFFFF) : value) ? FS_CODE_SETS_BIT : link ? FsCommitLinkRecord() : FsCommitRecord();
    FsCloseRecord();
    return code;
}
}

namespace {
int WriteField(int opened, std::uint32_t offset, std::uint32_t value, std::uint32_t width, bool link)
{
    if (opened != 0) {
        // A failed open leaves the previous record in the cache, so it is closed here to end in
        // the same state as a success.
        FsCloseRecord();
        return opened;
    }
    return WriteOpenField(offset, value, width, link);
}
}

int FsWriteRecordField(std::uint32_t index, std::uint32_t offset, std::uint32_t value, std::uint32_t width)
{
    return WriteField(FsOpenRecord(index), offset, value, width, false);
}

int FsWriteLinkField(std::uint32_t chain, std::uint32_t offset, std::uint32_t value, std::uint32_t width)
{
    return WriteField(FsOpenLinkRecord(chain), offset, value, width, true);
}

void FsSectorRecordDecode(const std::uint8_t raw[32], FsSectorRecordFields* out)
{
    // Works on the caller's bytes without the cache and does not check the kind. The offsets match
    // the sector table's starts; bytes 22 to 31 are not decoded.
    out->word0 = LoadBE32(raw);
    out->address = LoadBE32(raw + 4);
    out->assignment = LoadBE32(raw + 8);
    out->spareMark = LoadBE32(raw + 12);
    out->eraseCount = LoadBE32(raw + 16);
    out->state = LoadBE16(raw + 20);
}
