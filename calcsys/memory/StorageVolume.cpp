/*
 * Keeps a storage volume on a flash image: checks or formats its sector and record tables, hands
 * out 64 KB sectors, and plans, writes and finds the fragments that make up a file. The records
 * form a log that grows at index FsRecordCount, so mounting, checking or formatting has to set
 * that count before files are created or looked up. New data goes after the last fragment in the
 * log, which means placing a piece and appending its record must alternate. Sectors are reached
 * through role numbers in their records or, while the running mark is set, through the new roles
 * an optimisation gave out.
 */
#include "calcsys/memory/StorageVolume.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "calcsys/memory/StorageCodes.h"
#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageInterface.h"
#include "calcsys/memory/StorageFiles.h"
#include "calcsys/memory/StorageRecord.h"
#include "platform/Endian.h"

// Number of records in use from index 0 without a gap, and so also the index of the next record to
// append. FsAppendRecord raises it after a successful write; a value too low would aim an append
// at a slot already written.
std::uint32_t FsRecordCount = 0;

namespace storage_volume {
namespace {

// Drops the id in the low half and the top four bits: 0x01200005 gives 0x01200000. A record whose
// id was cleared to 0 therefore still shows its kind.
std::uint32_t Kind(std::uint32_t word0) { return word0 & kFsKindMask; }

// Record k describes sector k, so the sector number is the record index. Read errors are passed on
// unchanged and a readable record of another kind counts as damage; `fields` may be used after a
// result of 0.
int ReadSector(int sector, FsSectorRecordFields* fields)
{
    std::uint8_t raw[32];
    const int code = FsReadRecord(std::uint32_t(sector), raw);
    if (code != 0)
        return code;
    FsSectorRecordDecode(raw, fields);
    return Kind(fields->word0) == kFsSectorKind ? 0 : FS_CODE_RECORDS_DAMAGED;
}

// Folds ASCII letters alone; other characters compare by their exact code.
std::uint16_t Lower(std::uint16_t c) { return c >= 'A' && c <= 'Z' ? std::uint16_t(c + 32) : c; }

// `dot` points just past the dot. Only the file's side is folded to lower case, so `extension`
// must be given in lower case: "g1m" matches "G1M".
bool ExtensionIs(const std::uint16_t* dot, const char* extension)
{
    std::size_t i = 0;
    for (; extension[i] != 0; ++i)
        if (dot[i] == 0 || dot[i] == 0xFFFF || Lower(dot[i]) != std::uint16_t(extension[i]))
            return false;
    // The name has to end here as well, by a zero or by an erased character, so "g1mx" is not
    // taken for "g1m".
    return dot[i] == 0 || dot[i] == 0xFFFF;
}

// Unlike the extension test this one is case-sensitive, and it accepts the same two terminators.
bool NameIs(const std::uint16_t* name, const char* text)
{
    std::size_t i = 0;
    for (; text[i] != 0; ++i)
        if (name[i] != std::uint16_t(text[i]))
            return false;
    return name[i] == 0 || name[i] == 0xFFFF;
}

} // namespace
} // namespace storage_volume

// Derives the class from the last path component. For a path, the number of backslashes tells
// whether the file lies in the root; for a bare name the caller says so through `inRoot`. Some
// classes exist in the root only: an add-in extension with four separators in its path gives
// FS_CLASS_OTHER.
int FsFileClass(const std::uint16_t* name, bool isPath, bool inRoot)
{
    const std::uint16_t* base = name;
    const std::uint16_t* dot = nullptr;
    int separators = 0;
    for (const std::uint16_t* p = name; *p != 0 && *p != 0xFFFF; ++p) {
        if (*p == '\\') {
            ++separators;
            base = p + 1;
            // A dot seen so far belonged to a folder name, so it must not count as the start of
            // the file's extension.
            dot = nullptr;
        } else if (*p == '.') {
            // A later dot replaces an earlier one: in "a.b.g1m" the extension is "g1m".
            dot = p + 1;
        }
    }
    // "\\fls0\name" has three separators; a file in a folder has more.
    const bool root = isPath ? separators <= 3 : inRoot;
    if (root && storage_volume::NameIs(base, "MIRTWORK.tmp"))
        return FS_CLASS_WORK;
    if (dot == nullptr)
        return FS_CLASS_OTHER;
    if (storage_volume::ExtensionIs(dot, "g1e"))
        return FS_CLASS_EACT;
    if (storage_volume::ExtensionIs(dot, "g1m"))
        return FS_CLASS_MEMORY;
    if (root && storage_volume::ExtensionIs(dot, "g1a"))
        return FS_CLASS_ADDIN;
    if (root && storage_volume::ExtensionIs(dot, "g1l"))
        return FS_CLASS_LANGUAGE;
    if (root && storage_volume::ExtensionIs(dot, "g1n"))
        return FS_CLASS_ICONS;
    return FS_CLASS_OTHER;
}

// Walks from index 0 to the first free word0 and takes that index as the count. A record that
// cannot be read ends the walk in the same way and the result is still 0, so FsCheck is the call
// that reports damage.
int FsCountRecords()
{
    std::uint32_t index = 0;
    for (; index < kFsMaxRecords; ++index) {
        // Index 2047 is the first one in the second record sector. Without a usable link to that
        // sector the count ends at 2047.
        if (index == kFsRecordsPerSector) {
            std::uint32_t next = 0;
            if (FsFirstLinkNext(&next) != 0 || next == kFsFreeWord || !IsSecondSectorStart(next))
                break;
        }
        std::uint8_t raw[32];
        if (FsReadRecord(index, raw) != 0 || LoadBE32(raw) == kFsFreeWord)
            break;
    }
    FsRecordCount = index;
    return 0;
}

// Open slots and searches are dropped first, because the record count they worked with is about to
// be replaced.
int FsMount()
{
    FsSlotsCloseAll();
    FsSearchesFreeAll();
    return FsCountRecords();
}

// Checks the structure in order: sector records against the sector table, then the link record and
// the records of each record sector in the chain. Returns 0 or a positive number telling where it
// stopped (1 for sector records, otherwise the record sector, 3 for a link past the second), with
// the cause and the address in `counts`. Counts gathered up to a failure stay in place.
int FsVolumeCheck(FsVolumeCounts* counts)
{
    *counts = {};
    const auto fail = [counts](FsCheckFailure failure, std::uint32_t address, int result) {
        counts->failure = failure;
        counts->failedAt = address;
        return result;
    };
    for (int k = 0; k < kStorageSectorCount; ++k) {
        FsSectorRecordFields fields;
        if (storage_volume::ReadSector(k, &fields) != 0 || fields.address != StorageSectorTable[k])
            return fail(FS_CHECK_SECTOR_RECORD, kStorageStart + kFsRecordSize * std::uint32_t(k), 1);
    }
    for (std::uint32_t n = 1; n <= 2; ++n) {
        std::uint8_t link[32];
        std::uint32_t linkAt = 0;
        FsLinkRecordAddress(n, &linkAt);
        // The read copy belongs to the one open record, so it is copied out before the close and
        // before FsReadRecord is called below.
        if (FsOpenLinkRecord(n) != 0) {
            FsCloseRecord();
            return fail(FS_CHECK_LINK_RECORD, linkAt, int(n));
        }
        std::memcpy(link, FsRecordReadCopy(), 32);
        FsCloseRecord();
        // The top four bits are left out of the comparison; the low half must hold the record
        // sector's own number, 1 or 2.
        if ((LoadBE32(link) & 0x0FFFFFFF) != kFsLinkKind + n)
            return fail(FS_CHECK_LINK_RECORD, linkAt, int(n));
        std::uint32_t i = 0;
        for (; i < kFsRecordsPerSector; ++i) {
            std::uint8_t raw[32];
            const std::uint32_t index = (n - 1) * kFsRecordsPerSector + i;
            const auto recordAt = [index] {
                std::uint32_t address = 0;
                FsRecordAddress(index, &address);
                return address;
            };
            if (FsReadRecord(index, raw) != 0)
                return fail(FS_CHECK_RECORD_KIND, recordAt(), int(n));
            const std::uint32_t word0 = LoadBE32(raw);
            if (word0 == kFsFreeWord)
                break;
            const std::uint32_t kind = storage_volume::Kind(word0);
            // A foreign kind would end the count below records in use, and
            // later appends would land on them: the image is refused.
            if (kind != kFsSectorKind && kind != kFsFolderKind && kind != kFsFileKind && kind != kFsFragmentKind && kind != 0)
                return fail(FS_CHECK_RECORD_KIND, recordAt(), int(n));
            // Counts deleted records too, since their slots stay occupied; the live count needs an
            // id other than 0. A word with its kind bits all cleared passes the test above and is
            // counted here.
            ++counts->used;
            if ((word0 & 0xFFFF) != 0)
                ++counts->livePerSector[n];
        }
        // The next sector is linked when record 2047 is about to be appended. A partly filled
        // sector must therefore have no link, while a full one may still lack it.
        const std::uint32_t next = LoadBE32(link + FS_LINK_NEXT);
        if (i < kFsRecordsPerSector)
            return next == kFsFreeWord ? 0 : fail(FS_CHECK_NEXT_LINK, linkAt, int(n));
        if (next == kFsFreeWord)
            return 0;
        if (!IsSecondSectorStart(next))
            return fail(FS_CHECK_NEXT_LINK, linkAt, int(n));
        // Records can fill two sectors, so a valid link out of the second one is refused.
        if (n == 2)
            return fail(FS_CHECK_THIRD_SECTOR, linkAt, 3);
    }
    return 0;
}

namespace storage_volume {
namespace {
// The new roles an interrupted optimisation gave out. Only a data sector (one holding a data role
// or none, as a target does) takes a data role from its new-role field: a record or work sector's
// field is not read as one, so a pending place never lands on the records.
struct PendingRoles {
    int sectorOf[kStorageSectorCount];  // the sector given out each role in `roles`
    std::uint32_t roles[kStorageSectorCount];
    int count = 0;
    std::uint32_t highest = 0;
    int target = -1;  // the spare sector, or the target being filled
};

// Data roles fit in 16 bits and an erased word means no role yet. Record sectors hold values such
// as 0x00FF0001 and fall outside both cases.
bool IsDataSector(const FsSectorRecordFields& fields)
{
    return fields.assignment < 0x10000 || fields.assignment == kFsFreeWord;
}

// Sorts the data sectors by their new-role word. A high half of 0x0FFF marks the spare or the
// target being filled, a value below 0x10000 is a role already given out, and an erased word
// contributes nothing. `out` must come in freshly initialised, because entries are added to it.
int ReadPendingRoles(PendingRoles* out)
{
    for (int k = 0; k < kStorageSectorCount; ++k) {
        FsSectorRecordFields fields;
        const int code = ReadSector(k, &fields);
        if (code != 0)
            return code;
        if (!IsDataSector(fields))
            continue;
        if ((fields.spareMark >> 16) == 0x0FFF) {
            // Keeps the lowest-numbered sector if several carry the mark.
            out->target = out->target < 0 ? k : out->target;
        } else if (fields.spareMark < 0x10000) {
            out->sectorOf[out->count] = k;
            out->roles[out->count++] = fields.spareMark;
            out->highest = std::max(out->highest, fields.spareMark);
        }
    }
    return 0;
}

// Finds the sector that has or will have `role`. The target has no role written yet, so it answers
// to the one that comes next: with roles 1, 2 and 3 given out it stands for 4, and with none given
// out for 1.
int PendingSector(const PendingRoles& pending, std::uint32_t role)
{
    for (int n = 0; n < pending.count; ++n)
        if (pending.roles[n] == role)
            return pending.sectorOf[n];
    return pending.target >= 0 && role == pending.highest + 1 ? pending.target : FS_CODE_NO_SECTOR;
}

// Reads the mark straight from the link record at the end of the first record sector, leaving the
// open record alone. A short read counts as not set.
bool RunningMarkSet()
{
    std::uint8_t mark[2];
    return FlashImageRead(std::int32_t(kStorageStart + kFsLinkOffset + FS_LINK_MARK), mark, 2) == 2 &&
           LoadBE16(mark) == kFsRunningMark;
}

// The moves fill a target from its start, each piece at the first unit free
// (an add-in's at the next 8 KB boundary, the units skipped counted as used):
// the pieces moved to one role tile it from offset 0. A pending place past a
// gap is one no move filled.
bool PendingPlacesTile(std::uint32_t used)
{
    struct Piece {
        std::uint32_t role, offset, size;
        bool addIn;
    };
    // Deleted fragments are collected too, since the space they took in the target would otherwise
    // look like a gap.
    std::vector<Piece> pieces;
    for (std::uint32_t index = 0; index < used; ++index) {
        std::uint8_t raw[32];
        if (FsReadRecord(index, raw) != 0)
            return false;
        const std::uint16_t role = LoadBE16(raw + FS_FRAG_NEW_SECTOR), offset = LoadBE16(raw + FS_FRAG_NEW_OFFSET);
        // A fragment with just one of its two new fields written has no complete place yet and
        // takes no part in the tiling.
        if (Kind(LoadBE32(raw)) == kFsFragmentKind && role != 0xFFFF && offset != 0xFFFF)
            pieces.push_back({role, offset, (std::uint32_t(LoadBE16(raw + FS_FRAG_LENGTH)) + 16) & ~15u,
                              LoadBE16(raw + FS_FRAG_CLASS) == FS_CLASS_ADDIN});
    }
    // Sorting by role and then offset puts the pieces in the order they were laid down, so one
    // pass can compare each offset with the end of the piece before it. Two pieces at the same
    // place fail that comparison as well.
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& x, const Piece& y) { return x.role != y.role ? x.role < y.role : x.offset < y.offset; });
    std::uint32_t end = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (k == 0 || pieces[k].role != pieces[k - 1].role)
            end = 0;
        // An add-in after an end of 0x2350 must start at 0x4000; other pieces start exactly at the
        // end.
        const std::uint32_t start = pieces[k].addIn ? (end + 0x1FFF) & ~0x1FFFu : end;
        if (pieces[k].offset != start)
            return false;
        end = start + pieces[k].size;
    }
    return true;
}

// Under a running mark, a fragment's pending new place is work a move did: the
// new role of a data sector filled before (its record gives it that role), or the
// role the target being filled will take, one above the highest given out;
// always at a unit's start, the piece inside the sector (a live fragment's; a
// deleted one's data is not kept). The resumed
// optimisation takes any pending place as the fragment's own, so one that no
// move filled would lose the file's data.
bool PendingPlacesMoved(std::uint32_t used)
{
    PendingRoles pending;
    if (ReadPendingRoles(&pending) != 0 || !PendingPlacesTile(used))
        return false;
    for (std::uint32_t index = 0; index < used; ++index) {
        std::uint8_t raw[32];
        if (FsReadRecord(index, raw) != 0)
            return false;
        const std::uint32_t word0 = LoadBE32(raw);
        const std::uint32_t newSector = LoadBE16(raw + FS_FRAG_NEW_SECTOR);
        if (Kind(word0) != kFsFragmentKind || (word0 & 0xFFFF) == 0 || newSector == 0xFFFF)
            continue;
        const int sector = PendingSector(pending, newSector);
        const bool comingRole = sector >= 0 && sector == pending.target;
        const std::uint32_t offset = LoadBE16(raw + FS_FRAG_NEW_OFFSET);
        const std::uint32_t size = std::uint32_t(LoadBE16(raw + FS_FRAG_LENGTH)) + 1;
        // A move into the target being filled writes the new sector, then the new offset: cut
        // between the two, the offset is still erased and the resumed run moves the piece again.
        if (offset == 0xFFFF && comingRole)
            continue;
        // An erased offset outside the target being filled is caught here too, since 0xFFFF is not
        // a multiple of 16.
        if (sector < 0 || offset % 16 != 0 || offset + size > kStorageSectorSize)
            return false;
    }
    return true;
}

// Outside an optimisation (no running mark) every field that only an
// optimisation writes is still erased: a sector's new role is the spare mark
// or unwritten and its state normal, and no fragment carries a new sector or
// offset. The optimisation would take such a field for work already done
// (a fragment as moved, a sector as given a role) and lose the files on it.
bool SettledOutsideOptimisation(std::uint32_t used)
{
    // With the mark set, pending fields are expected and have to match finished moves; without it
    // they must be absent. The two rules exclude each other, so the mark is tested first.
    if (RunningMarkSet())
        return PendingPlacesMoved(used);
    for (std::uint32_t index = 0; index < used; ++index) {
        std::uint8_t raw[32];
        if (FsReadRecord(index, raw) != 0)
            return false;
        const std::uint32_t kind = Kind(LoadBE32(raw));
        if (kind == kFsSectorKind) {
            const std::uint32_t newRole = LoadBE32(raw + FS_SECTOR_SPARE);
            if ((newRole != kFsFreeWord && newRole != kFsSpareMark) || LoadBE16(raw + FS_SECTOR_STATE) != kFsStateNormal)
                return false;
        } else if (kind == kFsFragmentKind) {
            // One four-byte read covers the new sector at offset 20 and the new offset at 22.
            if (LoadBE32(raw + FS_FRAG_NEW_SECTOR) != kFsFreeWord)
                return false;
        }
    }
    return true;
}
} // namespace
} // namespace storage_volume

// The count is taken over even when the check fails, so after an error it covers the records seen
// up to that point. The test for pending fields runs last because it relies on a readable record
// table.
int FsCheck()
{
    FsVolumeCounts counts;
    const int result = FsVolumeCheck(&counts);
    FsRecordCount = counts.used;
    return result == 0 && storage_volume::SettledOutsideOptimisation(counts.used) ? 0 : FS_CODE_RECORDS_DAMAGED;
}

// Returns 1 once the sector reads back fully erased and 0 for a bad index or after three failed
// attempts. The read-back decides, not the erase call itself. The shared static buffer means two
// calls must not overlap.
int FsEraseSector(int sector)
{
    if (sector < 0 || sector >= kStorageSectorCount)
        return 0;
    // The sector read back and an erased one, kept between calls: an optimisation erases many.
    static std::vector<std::uint8_t> back(kStorageSectorSize);
    static const std::vector<std::uint8_t> erased(kStorageSectorSize, 0xFF);
    for (int attempt = 0; attempt < 3; ++attempt) {
        FlashSectorErase(StorageSectorTable[sector]);
        if (FlashImageRead(std::int32_t(StorageSectorTable[sector]), back.data(), kStorageSectorSize) != std::int32_t(kStorageSectorSize))
            continue;
        if (std::memcmp(back.data(), erased.data(), kStorageSectorSize) == 0)
            return 1;
    }
    return 0;
}

// Writes one record per sector and then the first link record. Mode 2 erases the sectors
// beforehand; in other modes the old bytes stay, so the writes succeed only where they clear bits,
// and a commit that would set one ends the formatting with its error.
int FsFormatDevice(const std::uint16_t* device, int mode)
{
    if (FsIsDeviceName(device) != 2)
        return FsResult(FS_CODE_NOT_STORAGE);
    FsSlotsCloseAll();
    FsSearchesFreeAll();
    FsRecordCount = 0;
    std::int32_t counts[kStorageSectorCount] = {};
    if (mode == 2) {
        StorageProgressOpen(6);
        for (int n = 0; n < kStorageSectorCount; ++n) {
            if (!FsEraseSector(n))
                counts[n] = -1;
            StorageProgressStep();
        }
        StorageProgressClose(6);
    }
    // An image whose first sector cannot be read is not formatted.
    if (FsOpenRecord(0) != 0) {
        FsCloseRecord();
        return FsResult(FS_CODE_READ_FAILED);
    }
    FsCloseRecord();
    for (int n = 0; n < kStorageSectorCount; ++n) {
        int code = FsOpenRecord(std::uint32_t(n));
        if (code == 0) {
            // Writes go into the open record's write copy and reach the flash together at the
            // commit. Fields not put here keep their stored value, which on an erased sector is
            // 0xFFFFFFFF.
            auto put = [](std::uint32_t offset, std::uint32_t value) {
                FsSelectWriteField(offset);
                FsWriteField(&value, 4);
            };
            put(0, kFsSectorKind + std::uint32_t(n + 1));
            put(FS_SECTOR_ADDRESS, StorageSectorTable[n]);
            // Sector 0 becomes record sector 1, the one that holds these very records.
            if (n == 0)
                put(FS_SECTOR_ASSIGNMENT, 0x00FF0001);
            // Sector 1 starts as the spare, which keeps SectorAlloc from handing it out.
            if (n == 1)
                put(FS_SECTOR_SPARE, kFsSpareMark);
            // `counts[n]` is 0, or -1 after a failed erase, so the stored number is 1 or 0.
            put(FS_SECTOR_ERASES, std::uint32_t(counts[n] + 1));
            code = FsCommitRecord();
        }
        FsCloseRecord();
        if (code != 0)
            return FsResult(code);
        // Raised after each committed record, so a failure further on leaves a count that matches
        // what was written.
        FsRecordCount = std::uint32_t(n + 1);
    }
    int code = FsOpenLinkRecord(1);
    if (code == 0) {
        const std::uint32_t word0 = kFsLinkKind + 1;
        FsSelectWriteField(0);
        FsWriteField(&word0, 4);
        code = FsCommitLinkRecord();
    }
    FsCloseRecord();
    return code == 0 ? 0 : FsResult(code);
}

// Gives the role `high + low` to the unassigned sector with the lowest erase count, which spreads
// wear; on a tie the lowest-numbered one wins. Returns the sector or a negative code. A sector
// with a new role or the spare mark is passed over.
int SectorAlloc(std::uint32_t high, std::uint32_t low)
{
    int best = -1;
    std::uint32_t bestCount = 0;
    for (int k = 0; k < kStorageSectorCount; ++k) {
        FsSectorRecordFields fields;
        const int code = storage_volume::ReadSector(k, &fields);
        if (code != 0)
            return FsResult(code == FS_CODE_RECORDS_DAMAGED ? FS_CODE_RECORDS_DAMAGED : code);
        if ((fields.assignment >> 16) == 0xFFFF && (fields.spareMark >> 16) == 0xFFFF &&
            (best < 0 || fields.eraseCount < bestCount)) {
            best = k;
            bestCount = fields.eraseCount;
        }
    }
    if (best < 0)
        return FsResult(FS_CODE_NO_SPACE);
    FsSectorRecordFields fields;
    storage_volume::ReadSector(best, &fields);
    // The chosen record must name its own sector's address before a role is written to it;
    // otherwise the role would be given to a sector other than the one later addressed.
    if (SectorOfAddress(fields.address) != best || fields.address != StorageSectorTable[best])
        return FsResult(FS_CODE_RECORDS_DAMAGED);
    const int code = FsWriteRecordField(std::uint32_t(best), FS_SECTOR_ASSIGNMENT, high + low, 4);
    return code == 0 ? best : FsResult(code);
}

// Opens the second record sector. The order matters: the sector is assigned first so that nothing
// else can take it, then link record 1 names it, and only then can link record 2, which lies
// inside it, be reached and written. A link already present means both record sectors are in use.
int NewRecordSector()
{
    std::uint32_t next = 0;
    if (FsFirstLinkNext(&next) != 0)
        return FsResult(FS_CODE_READ_FAILED);
    if (next != kFsFreeWord)
        return FsResult(FS_CODE_RECORDS_FULL);
    const int sector = SectorAlloc(0x00FF0000, 2);
    if (sector < 0)
        return sector;
    int code = FsWriteLinkField(1, FS_LINK_NEXT, StorageSectorTable[sector], 4);
    if (code == 0)
        code = FsWriteLinkField(2, 0, kFsLinkKind + 2, 4);
    return code == 0 ? sector : FsResult(code);
}

// Chooses the spare by lowest erase count but searches downwards, so ties go to the
// highest-numbered sector, away from those SectorAlloc prefers. A sector still holding a role
// qualifies if its state says it was erased.
int NewSpareSector()
{
    int best = -1;
    std::uint32_t bestCount = 0;
    for (int k = kStorageSectorCount - 1; k >= 0; --k) {
        FsSectorRecordFields fields;
        const int code = storage_volume::ReadSector(k, &fields);
        if (code != 0)
            return FsResult(code);
        // The comparison lets through an erased new-role word and the spare mark itself, over
        // which the same mark can be written again without setting a bit; a role below 0x10000
        // fails it.
        if (((fields.assignment >> 16) == 0xFFFF || fields.state == kFsStateErased) && fields.spareMark >= kFsSpareMark &&
            (best < 0 || fields.eraseCount < bestCount)) {
            best = k;
            bestCount = fields.eraseCount;
        }
    }
    if (best < 0)
        return FsResult(FS_CODE_NO_SPACE);
    const int code = FsWriteRecordField(std::uint32_t(best), FS_SECTOR_SPARE, kFsSpareMark, 4);
    return code == 0 ? best : FsResult(code);
}

namespace storage_volume {
namespace {
// A linear search in which the lowest-numbered match wins. A record that cannot be read stops it
// with an error, since the missing record might have been the match.
int SectorByField(bool spare, std::uint32_t value)
{
    for (int k = 0; k < kStorageSectorCount; ++k) {
        FsSectorRecordFields fields;
        const int code = ReadSector(k, &fields);
        if (code != 0)
            return code;
        if ((spare ? fields.spareMark : fields.assignment) == value)
            return k;
    }
    return FS_CODE_NO_SECTOR;
}
} // namespace
} // namespace storage_volume

int SectorByAssignment(std::uint32_t assignment) { return storage_volume::SectorByField(false, assignment); }
int SectorBySpareMark(std::uint32_t mark) { return storage_volume::SectorByField(true, mark); }

int SectorOfAddress(std::uint32_t address)
{
    if (address < kStorageStart || address >= kStorageEnd)
        return FS_CODE_BAD_ARGUMENT;
    // Going downwards, the first start at or below the address is the right one, provided the
    // table is in ascending order.
    for (int k = kStorageSectorCount - 1; k >= 0; --k)
        if (address >= StorageSectorTable[k])
            return k;
    return FS_CODE_BAD_ARGUMENT;
}

namespace storage_volume {
namespace {
// A sector holds nothing when no logical sector is assigned to it and it is not the spare.
bool HoldsNothing(const FsSectorRecordFields& fields)
{
    return (fields.assignment >> 16) == 0xFFFF && fields.spareMark != kFsSpareMark;
}
} // namespace
} // namespace storage_volume

int FreeSectorCount()
{
    int count = 0;
    for (int k = 0; k < kStorageSectorCount; ++k) {
        FsSectorRecordFields fields;
        const int code = storage_volume::ReadSector(k, &fields);
        if (code != 0)
            return code;
        if (storage_volume::HoldsNothing(fields))
            ++count;
    }
    return count;
}

int FsSectorIsFree(int sector)
{
    if (sector < 0 || sector >= kStorageSectorCount)
        return 0;
    FsSectorRecordFields fields;
    // The new-role word must be blank too: an optimisation that was cut off
    // leaves the sector it copies live data into unassigned, with its new
    // assignment (or the spare mark) there.
    return storage_volume::ReadSector(sector, &fields) == 0 && storage_volume::HoldsNothing(fields) && (fields.spareMark >> 16) == 0xFFFF ? 1 : 0;
}

// Turns a logical place into an image address through the role table. A sector keeps its role
// wherever it lies, so fragments need no change when another physical sector takes that role.
std::int32_t PieceAddress(std::uint32_t logicalSector, std::uint32_t offset)
{
    const int sector = SectorByAssignment(logicalSector & 0xFFFF);
    if (sector < 0)
        return FS_CODE_NO_SECTOR;
    return std::int32_t(StorageSectorTable[sector] + (offset & 0xFFFF));
}

// Finds where data may continue by searching backwards for the last fragment record. Deleted
// fragments count too, because their bytes on the flash have not been erased. `any` stays false
// when there is no fragment, and then `logical` and `end` mean nothing.
int FsReadLogEnd(FsLogEnd* end)
{
    *end = {false, 0, 0};
    for (std::uint32_t index = FsRecordCount; index-- > kStorageSectorCount;) {
        std::uint8_t raw[32];
        const int code = FsReadRecord(index, raw);
        if (code != 0)
            return code;
        if (storage_volume::Kind(LoadBE32(raw)) == kFsFragmentKind) {
            end->any = true;
            // `end` is the last byte used, rounded up to the end of its 16-byte unit: offset
            // 0x2000 with stored length 0x34E gives 0x234E, then 0x234F, so the next piece starts
            // at 0x2350.
            end->end = (std::uint32_t(LoadBE16(raw + FS_FRAG_OFFSET)) + LoadBE16(raw + FS_FRAG_LENGTH)) | 0xF;
            if (end->end > 0xFFFF)
                end->end = 0xFFFF;
            end->logical = LoadBE16(raw + FS_FRAG_SECTOR);
            return 0;
        }
    }
    return 0;
}

// Decides the next piece without touching the flash, so the dry run in FsPlacementCheck and the
// real PlaceData share the same rules. A piece stays within one logical sector; what does not fit
// is left for the caller's next round. With `newSector` set, the sector still has to be allocated.
int FsPlanPiece(const FsLogEnd& end, int fileClass, std::uint32_t wanted, FsPiece* piece)
{
    const bool fixedPiece = fileClass == FS_CLASS_LANGUAGE || fileClass == FS_CLASS_ICONS;
    const std::uint32_t upToSector = wanted < 0x10000 ? wanted : 0x10000;
    // Logical numbers follow the log: 1 for the first data sector, then one above the last
    // fragment's.
    auto newSector = [&](std::uint32_t length) {
        *piece = {length, end.any ? end.logical + 1 : 1, 0, true};
        return 0;
    };
    if (!end.any || end.end == 0xFFFF) {
        if (fileClass == FS_CLASS_WORK)
            return newSector(0x10000);
        if (fixedPiece && !end.any)
            return wanted > 0xFFFF ? FS_CODE_RECORDS_FULL : newSector(wanted);
        return newSector(upToSector);
    }
    const std::uint32_t e = end.end;
    switch (fileClass) {
    case FS_CLASS_ADDIN: {
        // Add-ins start on an 8 KB boundary. With the end at 0x234F, `u` is 0x3FFF, so the piece
        // starts at 0x4000 and has up to 0xC000 bytes there. From 0xE000 on `u` is 0xFFFF and a
        // new sector is needed.
        const std::uint32_t u = e | 0x1FFF;
        if (u != 0xFFFF) {
            *piece = {wanted < 0xFFFF - u ? wanted : 0xFFFF - u, end.logical, u + 1, false};
            return 0;
        }
        return newSector(upToSector);
    }
    case FS_CLASS_LANGUAGE:
    case FS_CLASS_ICONS:
        // These classes are not split over the rest of a sector: the piece goes there if it fits
        // whole, and otherwise a new sector is opened and the rest is left unused.
        if (wanted <= 0xFFFF - e) {
            *piece = {wanted, end.logical, e + 1, false};
            return 0;
        }
        return wanted > 0xFFFF ? FS_CODE_RECORDS_FULL : newSector(wanted);
    case FS_CLASS_WORK:
        return newSector(0x10000);
    // Ordinary files fill what remains first. `e` ends in 0xF and is below 0xFFFF here, so at
    // least 16 bytes are left and the piece cannot be empty.
    default:
        *piece = {wanted < 0xFFFF - e ? wanted : 0xFFFF - e, end.logical, e + 1, false};
        return 0;
    }
}

// Plans one piece and allocates its sector if needed. It reads the end of the log anew, so the
// fragment record for this piece must be appended before the next call, or the next piece would
// get the same place.
int PlaceData(int fileClass, std::uint32_t wanted, FsPiece* piece)
{
    FsLogEnd end;
    int code = FsReadLogEnd(&end);
    if (code == 0)
        code = FsPlanPiece(end, fileClass, wanted, piece);
    if (code == 0 && piece->newSector) {
        const int sector = SectorAlloc(0x0000, piece->logical);
        if (sector < 0)
            code = sector;
    }
    return code == 0 ? std::int32_t(piece->length) : FsResult(code);
}

namespace storage_volume {
namespace {
void Advance(FsLogEnd* end, const FsPiece& piece)
{
    end->any = true;
    end->logical = piece.logical;
    end->end = (piece.offset + piece.length - 1) | 0xF;
}
} // namespace
} // namespace storage_volume

// Replays the whole placement on copies of the counters, so that a file too large is refused
// before a sector or record is spent on it. It counts data sectors, fragment records and the
// second record sector.
int FsPlacementCheck(int fileClass, std::uint32_t size)
{
    if (size < 1)
        return FS_CODE_BAD_ARGUMENT;
    FsLogEnd end;
    int code = FsReadLogEnd(&end);
    if (code != 0)
        return code;
    int freeSectors = FreeSectorCount();
    if (freeSectors < 0)
        return freeSectors;
    std::uint32_t next = 0;
    if (FsFirstLinkNext(&next) != 0)
        return FS_CODE_READ_FAILED;
    bool secondRecordSector = next != kFsFreeWord;
    std::uint32_t records = FsRecordCount;
    for (std::uint32_t remaining = size; remaining > 0;) {
        FsPiece piece;
        code = FsPlanPiece(end, fileClass, remaining, &piece);
        if (code != 0)
            return code;
        // The count is tested before it is lowered: with one sector left the first request passes
        // and the second fails.
        if (piece.newSector && freeSectors-- <= 0)
            return FS_CODE_NO_SPACE;
        if (records >= kFsMaxRecords)
            return FS_CODE_RECORDS_FULL;
        if (records == kFsRecordsPerSector && !secondRecordSector) {
            if (freeSectors-- <= 0)
                return FS_CODE_NO_SPACE;
            secondRecordSector = true;
        }
        ++records;
        storage_volume::Advance(&end, piece);
        // A piece can be longer than what remains, as the work class takes a full sector, so the
        // subtraction is clamped to keep the unsigned value from wrapping.
        remaining -= piece.length < remaining ? piece.length : remaining;
    }
    return 0;
}

// Makes sure the next slot exists and can take `record`. This is more than a query: at count 2047
// it may allocate and link the second record sector.
int FsAppendRoom(const std::uint8_t record[32])
{
    if (FsRecordCount >= kFsMaxRecords)
        return FsResult(FS_CODE_RECORDS_FULL);
    if (FsRecordCount == kFsRecordsPerSector) {
        std::uint32_t next = 0;
        if (FsFirstLinkNext(&next) != 0)
            return FsResult(FS_CODE_READ_FAILED);
        if (next == kFsFreeWord) {
            const int sector = NewRecordSector();
            if (sector < 0)
                return sector;
        }
    }
    int code = FsOpenRecord(FsRecordCount);
    if (code == 0) {
        for (std::uint32_t i = 0; i < 32 && code == 0; ++i)
            if ((FsRecordReadCopy()[i] & record[i]) != record[i])
                code = FS_CODE_SETS_BIT;
    }
    FsCloseRecord();
    return code == 0 ? 0 : FsResult(code);
}

int FsAppendRecord(const std::uint8_t record[32])
{
    int code = FsAppendRoom(record);
    if (code != 0)
        return code;
    // The record is written whole, over an erased slot.
    std::uint32_t address = 0;
    code = FsRecordAddress(FsRecordCount, &address);
    if (code == 0 && FlashImageWrite(std::int32_t(address), record, 32) != 32)
        code = FS_CODE_READ_FAILED;
    if (code != 0)
        return FsResult(code);
    // Raised only after the full write; on failure the slot stays outside the count.
    ++FsRecordCount;
    return 0;
}

// Creates the fragments of a file whose record must be the last one appended, since the counts are
// later written to fileIndex + 1 onwards. Space is checked up front, then pieces are placed and
// recorded one by one. The signed test also turns away sizes of 0x80000000 and above.
int FragmentsCreate(std::uint32_t fileIndex, std::uint32_t fileWord0, int fileClass, std::uint32_t size)
{
    if (std::int32_t(size) < 1)
        return FsResult(FS_CODE_BAD_ARGUMENT);
    if (storage_volume::Kind(fileWord0) != kFsFileKind)
        return FsResult(FS_CODE_WRONG_KIND);
    int code = FsPlacementCheck(fileClass, size);
    if (code != 0)
        return FsResult(code);
    // Fragment ids in use, from the live fragment records.
    std::uint32_t used[128] = {};
    for (std::uint32_t index = kStorageSectorCount; index < FsRecordCount; ++index) {
        std::uint8_t raw[32];
        if ((code = FsReadRecord(index, raw)) != 0)
            return FsResult(code);
        const std::uint32_t word0 = LoadBE32(raw);
        if (storage_volume::Kind(word0) == kFsFragmentKind && (word0 & 0xFFFF) != 0 && (word0 & 0xFFFF) < 4096)
            FlagMapSet(used, word0 & 0xFFFF, 1);
    }
    std::uint32_t count = 0;
    for (std::uint32_t remaining = size; remaining > 0;) {
        FsPiece piece;
        const std::int32_t length = PlaceData(fileClass, remaining, &piece);
        if (length < 0)
            return length;
        // Takes the lowest free id from 1 to 4093; the map is updated at once so that later pieces
        // of this file get other ids.
        std::uint32_t id = 1;
        while (id <= 4093 && FlagMapTest(used, id))
            ++id;
        if (id > 4093 || FsRecordCount >= kFsMaxRecords)
            return FsResult(FS_CODE_RECORDS_FULL);
        FlagMapSet(used, id, 1);
        ++count;
        std::uint8_t record[32];
        // Starts from erased bytes so that the fragment count and the new place stay unwritten and
        // can be filled in later by clearing bits.
        std::memset(record, 0xFF, 32);
        StoreBE32(record, kFsFragmentKind + id);
        StoreBE32(record + FS_FRAG_OWNER, fileWord0 & 0x0FFFFFFF);
        StoreBE16(record + FS_FRAG_CLASS, std::uint16_t(fileClass));
        StoreBE16(record + FS_FRAG_NUMBER, std::uint16_t(count));
        StoreBE16(record + FS_FRAG_SECTOR, std::uint16_t(piece.logical));
        StoreBE16(record + FS_FRAG_OFFSET, std::uint16_t(piece.offset));
        // Stored less one so that a full sector of 0x10000 bytes fits in 16 bits as 0xFFFF.
        StoreBE16(record + FS_FRAG_LENGTH, std::uint16_t(piece.length - 1));
        if ((code = FsAppendRecord(record)) != 0)
            return code;
        remaining -= piece.length < remaining ? piece.length : remaining;
    }
    // The count is known only now. Until it is written it reads as 0xFFFF, which FsFileFragments
    // rejects, so a file cut off halfway is not taken for a complete one.
    for (std::uint32_t k = 1; k <= count; ++k)
        if ((code = FsWriteRecordField(fileIndex + k, FS_FRAG_COUNT, count, 2)) != 0)
            return FsResult(code);
    return 0;
}

// Finds the run of fragment records numbered 1, 2, 3 and so on that belong to the file. Looks
// right behind the file record first and then backwards from it; `first` and `run` are set only on
// success.
int FsFindFragments(std::uint32_t fileIndex, std::uint32_t fileWord0, std::uint32_t* first, std::uint32_t* run)
{
    const std::uint32_t owner = fileWord0 & 0x0FFFFFFF;
    std::uint8_t raw[32];
    auto isFragment = [&](std::uint32_t index, std::uint32_t number, int* code) {
        *code = FsReadRecord(index, raw);
        const std::uint32_t word0 = LoadBE32(raw);
        return *code == 0 && storage_volume::Kind(word0) == kFsFragmentKind && (word0 & 0xFFFF) != 0 &&
               LoadBE32(raw + FS_FRAG_OWNER) == owner && LoadBE16(raw + FS_FRAG_NUMBER) == number;
    };
    int code = 0;
    // Fragments follow their file record as created; after a rename the
    // record stands after them, and the nearest set before it is its own
    // (a set further back can only be left from an older file with that id).
    std::uint32_t start = kFsMaxRecords;
    if (fileIndex + 1 < FsRecordCount && isFragment(fileIndex + 1, 1, &code))
        start = fileIndex + 1;
    // The post-decrement makes fileIndex - 1 the first index tested and the one just after the
    // sector records the last. A read error ends the search instead of skipping the record.
    for (std::uint32_t index = fileIndex < FsRecordCount ? fileIndex : FsRecordCount;
         start == kFsMaxRecords && code == 0 && index-- > kStorageSectorCount;)
        if (isFragment(index, 1, &code))
            start = index;
    if (code != 0)
        return FsResult(code);
    if (start == kFsMaxRecords)
        return FsResult(FS_CODE_FRAGMENTS);
    std::uint32_t count = 1;
    // Fragments lie next to each other, so the run ends at the first record with another owner or
    // number, or at the file record itself.
    while (start + count < FsRecordCount && start + count != fileIndex && count < 0xFFFF &&
           isFragment(start + count, count + 1, &code))
        ++count;
    if (code != 0)
        return FsResult(code);
    *first = start;
    *run = count;
    return 0;
}

namespace storage_volume {
namespace {
// A piece's place. A move writes the piece at its new place before the new sector and offset, and
// the sector it left is erased later: under a running mark a fragment with both fields written is
// read from its new place.
FsFragmentPlace PlaceOf(const std::uint8_t* raw, bool running)
{
    const std::uint32_t length = std::uint32_t(LoadBE16(raw + FS_FRAG_LENGTH)) + 1;
    const std::uint16_t newSector = LoadBE16(raw + FS_FRAG_NEW_SECTOR), newOffset = LoadBE16(raw + FS_FRAG_NEW_OFFSET);
    // With only the new sector written the move was cut short, so the old place is still the valid
    // one.
    if (running && newSector != 0xFFFF && newOffset != 0xFFFF)
        return {newSector, newOffset, length, true};
    return {LoadBE16(raw + FS_FRAG_SECTOR), LoadBE16(raw + FS_FRAG_OFFSET), length, false};
}
} // namespace
} // namespace storage_volume

int FsPendingRoleSector(std::uint32_t role)
{
    storage_volume::PendingRoles pending;
    const int code = storage_volume::ReadPendingRoles(&pending);
    return code != 0 ? code : storage_volume::PendingSector(pending, role);
}

// Pending places carry a new role, which the sectors' assignment fields may not show yet, so they
// are looked up among the new roles; settled places use the current assignment.
std::int32_t FsPlaceAddress(const FsFragmentPlace& place)
{
    if (!place.pending)
        return PieceAddress(place.logical, place.offset);
    const int sector = FsPendingRoleSector(place.logical);
    return sector < 0 ? sector : std::int32_t(StorageSectorTable[sector] + (place.offset & 0xFFFF));
}

// Lists where the pieces of a live file lie, in file order. Each fragment must carry the same
// count and the run must be that long; otherwise the file is reported as incomplete. Use `places`
// only after a result of 0.
int FsFileFragments(std::uint32_t fileIndex, std::vector<FsFragmentPlace>* places)
{
    places->clear();
    std::uint8_t raw[32];
    if (fileIndex >= FsRecordCount || fileIndex < kStorageSectorCount || FsReadRecord(fileIndex, raw) != 0)
        return FsResult(FS_CODE_NO_MORE);
    const std::uint32_t word0 = LoadBE32(raw);
    if (storage_volume::Kind(word0) != kFsFileKind || (word0 & 0xFFFF) == 0)
        return FsResult(FS_CODE_NO_MORE);
    std::uint32_t first = 0, run = 0;
    int code = FsFindFragments(fileIndex, word0, &first, &run);
    if (code != 0)
        return code;
    const bool running = storage_volume::RunningMarkSet();
    std::uint32_t count = 0;
    // `count` is 0 until the first record supplies it; from then on it limits the loop, so
    // fragments beyond it are not read.
    for (std::uint32_t k = 0; k < run && (count == 0 || k < count); ++k) {
        if ((code = FsReadRecord(first + k, raw)) != 0)
            return FsResult(code);
        const std::uint32_t fragments = LoadBE16(raw + FS_FRAG_COUNT);
        if (k == 0)
            count = fragments;
        if (count == 0 || count == 0xFFFF || fragments != count)
            return FsResult(FS_CODE_FRAGMENTS);
        places->push_back(storage_volume::PlaceOf(raw, running));
    }
    if (places->size() != count) {
        places->clear();
        return FsResult(FS_CODE_FRAGMENTS);
    }
    return 0;
}

// Returns the image address of the first piece or a negative code. `bytesUsed` adds 32 bytes for
// the file record and for each fragment: 70000 bytes in two pieces give 96 + 70000 = 70096. A
// successful fragment list has at least one entry, so `places[0]` exists.
std::int32_t FileExtent(std::uint32_t fileIndex, int, std::uint32_t* dataSize, std::uint32_t* bytesUsed)
{
    std::vector<FsFragmentPlace> places;
    const int code = FsFileFragments(fileIndex, &places);
    if (code != 0)
        return code;
    std::uint32_t total = 0;
    for (const FsFragmentPlace& place : places)
        total += place.length;
    *dataSize = total;
    *bytesUsed = 32 * std::uint32_t(places.size() + 1) + total;
    return FsPlaceAddress(places[0]);
}

// Gives the largest size the class could get now, following the rules of FsPlanPiece: free sectors
// plus, where the class can use it, the rest of the last one. Space for records is not deducted;
// FsSpaceCheck does that.
std::int32_t FsSpaceFor(const std::uint16_t* path, int fileClass)
{
    if (FsIsStoragePath(path) == 0)
        return FsResult(FS_CODE_NOT_STORAGE);
    const int f = FreeSectorCount();
    if (f < 0)
        return f;
    const std::int32_t whole = f * 0x10000;
    FsLogEnd end;
    const int code = FsReadLogEnd(&end);
    if (code != 0)
        return code;
    const bool fixedPiece = fileClass == FS_CLASS_LANGUAGE || fileClass == FS_CLASS_ICONS;
    // The work class gets a fixed 0x20000 bytes in whole sectors, so two must be free and the rest
    // of the last sector is of no use.
    if (fileClass == FS_CLASS_WORK)
        return f >= 2 ? 0x20000 : FsResult(FS_CODE_NO_SPACE);
    if (!end.any) {
        if (f < 1)
            return FsResult(FS_CODE_NO_SPACE);
        return fixedPiece ? 0x10000 : whole;
    }
    if (end.end == 0xFFFF)
        return f >= 1 ? whole : FsResult(FS_CODE_NO_SPACE);
    const std::int32_t rest = std::int32_t(0xFFFF - end.end);
    if (fileClass == FS_CLASS_ADDIN) {
        const std::uint32_t u = end.end | 0x1FFF;
        if (u == 0xFFFF)
            return f >= 1 ? whole : FsResult(FS_CODE_NO_SPACE);
        // With the end at 0x234F the rest counts from 0x4000, which adds 0xC000 to the free
        // sectors.
        return whole + std::int32_t(0xFFFF - u);
    }
    if (fixedPiece)
        return f >= 1 ? 0x10000 : rest;
    return whole + rest;
}

// Tests whether a file of `size` bytes fits together with its records. It estimates the record
// count afterwards and, when that crosses into another record sector, sets aside one sector for
// it.
int FsSpaceCheck(const std::uint16_t* path, std::int32_t size)
{
    if (size < 1)
        return FsResult(FS_CODE_BAD_ARGUMENT);
    const std::int32_t a = FsSpaceFor(path, FsFileClass(path, true, false));
    if (a < size)
        return FsResult(a < 0 ? a : -4);
    const std::uint32_t n = FsRecordCount;
    // The remainder is the room left in the last data sector, and `m` becomes the count after
    // adding the file record and one fragment per piece. With r = 16 and s = 20, m = n + 2 + (4 +
    // 0xFFFF) / 0x10000 = n + 3.
    const std::uint32_t r = std::uint32_t(a) % 0x10000;
    const std::uint32_t s = std::uint32_t(size);
    std::uint32_t m;
    if (r == 0)
        m = n + 1 + (s + 0xFFFF) / 0x10000;
    else if (s <= r)
        m = n + 2;
    else
        m = n + 2 + (s - r + 0xFFFF) / 0x10000;
    // Compares the record sectors of the last record before and after: going from 2040 to 2047
    // records stays in the first (2046 / 2047 = 0), while 2048 needs the second.
    if (n == 0 || (m - 1) / kFsRecordsPerSector <= (n - 1) / kFsRecordsPerSector)
        return 0;
    if (m >= 4095 || a < 0x10000)
        return FsResult(FS_CODE_RECORDS_FULL);
    return a - 0x10000 < size ? FsResult(FS_CODE_NO_SPACE) : 0;
}

// Reports the space for an ordinary file. Below 26 records it gives a fixed figure without reading
// the sectors, and with the record table full it gives 0 however much data space is left.
int FsFreeBytes(const std::uint16_t* device, std::uint32_t* bytes)
{
    if (FsIsDeviceName(device) != 2)
        return FsResult(FS_CODE_NOT_STORAGE);
    const std::uint32_t n = FsRecordCount;
    if (n < 26) {
        *bytes = 0x180000;
    } else if (n == kFsMaxRecords) {
        *bytes = 0;
    } else {
        // At 2047 records the next one needs a sector of its own, so space of one sector or less
        // is reported as 0. Errors from FsSpaceFor become 0 as well, and the call still succeeds.
        const std::int32_t space = FsSpaceFor(device, FS_CLASS_OTHER);
        *bytes = space < 0 || (n % kFsRecordsPerSector == 0 && space <= 0x10000) ? 0 : std::uint32_t(space);
    }
    return 0;
}
