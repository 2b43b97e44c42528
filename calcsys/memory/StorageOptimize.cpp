/*
 * Compacts the storage image and drops deleted records. Live file fragments are copied from each
 * data sector that needs it into a spare target, emptied sectors are erased for reuse, then the
 * kept records are rebuilt from the highest down and copied back over the first sector.
 * FsOptimizeStep runs one numbered step; its helper returns the next step, 0 when finished or a
 * negative code, and FsOptimize loops on that. The steps share an FsOptWork, while states and new
 * places are also written into the records themselves, so step 0 can find where an interrupted run
 * must go on.
 */
#include "calcsys/memory/StorageOptimize.h"

#include <cstring>
#include <vector>

#include "calcsys/memory/ResourceSelection.h"
#include "calcsys/memory/StorageCodes.h"
#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageInterface.h"
#include "calcsys/memory/StorageFiles.h"
#include "calcsys/memory/StorageRecord.h"
#include "platform/Endian.h"

int FsReadSectorRecord(int k, FsSectorRecordInfo* info)
{
    if (k < 0 || k >= kStorageSectorCount)
        return FS_CODE_BAD_ARGUMENT;
    std::uint8_t raw[32];
    const int code = FsReadRecord(std::uint32_t(k), raw);
    if (code != 0)
        return code;
    FsSectorRecordFields fields;
    FsSectorRecordDecode(raw, &fields);
    *info = {std::uint16_t(k), fields.word0, 0, 0, 0, 0, 0};
    // A record of another kind is still a success: only its index and word0 are reported and the
    // other fields stay 0.
    if ((fields.word0 & kFsKindMask) == kFsSectorKind) {
        info->address = fields.address;
        info->role = fields.assignment;
        info->newRole = fields.spareMark;
        info->wearCount = fields.eraseCount;
        info->state = fields.state;
    }
    return 0;
}

// The cursor is left on the record found, so the caller must add one before the next call or it
// gets the same record again. Deleted folders and files are reported too, because only the kind is
// tested. The end of the records and a failed read both give -1.
int FsNextNameRecord(std::uint32_t* cursor, FsNameRecordInfo* info)
{
    for (std::uint32_t index = *cursor < 25 ? 25 : *cursor; index < FsRecordCount && index < kFsMaxRecords; ++index) {
        std::uint8_t raw[32];
        if (FsReadRecord(index, raw) != 0)
            return -1;
        const std::uint32_t kind = LoadBE32(raw) & kFsKindMask;
        if (kind != kFsFolderKind && kind != kFsFileKind)
            continue;
        *cursor = index;
        info->index = std::uint16_t(index);
        info->word0 = LoadBE32(raw);
        info->second = LoadBE32(raw + 4);
        for (int i = 0; i < 12; ++i)
            info->name[i] = kind == kFsFolderKind && i >= 8 ? 0xFFFF : LoadBE16(raw + 8 + 2 * i);
        return 0;
    }
    return -1;
}

namespace {

int SectorOfRole(const FsOptWork& w, std::uint32_t role)
{
    for (int k = 0; k < kStorageSectorCount; ++k)
        if (w.role[k] == role)
            return k;
    return FS_CODE_NO_SECTOR;
}

void DecodeFragment(std::uint32_t index, const std::uint8_t* raw, FsFragmentInfo* info)
{
    *info = {std::uint16_t(index), LoadBE32(raw), LoadBE32(raw + 4), LoadBE16(raw + 8), LoadBE16(raw + 10),
             LoadBE16(raw + 12), LoadBE16(raw + 14), LoadBE16(raw + 16), LoadBE16(raw + 18), LoadBE16(raw + 20),
             LoadBE16(raw + 22)};
}

// The next fragment at or after `from` (raised to 25), with its data sector
// by the roles as last loaded; -1 when none remains.
int NextFragment(const FsOptWork& w, std::uint32_t from, FsFragmentInfo* info)
{
    // Deleted fragments are returned as well; callers test the low 16 bits of word0, which are
    // zero for them. A fragment whose role no sector holds is passed over, but it has already been
    // decoded into `info`, so `info` counts only when the result is not negative.
    for (std::uint32_t index = from < 25 ? 25 : from; index < FsRecordCount && index < kFsMaxRecords; ++index) {
        std::uint8_t raw[32];
        if (FsReadRecord(index, raw) != 0)
            return -1;
        if ((LoadBE32(raw) & kFsKindMask) != kFsFragmentKind)
            continue;
        DecodeFragment(index, raw, info);
        const int sector = SectorOfRole(w, info->sector);
        if (sector >= 0)
            return sector;
    }
    return -1;
}

// A sector holding a data role, or none (a target): only such a sector takes a data role; the
// new-role field of a record or work sector never gives one.
bool IsDataSector(std::uint32_t role) { return role < 0x10000 || role == kFsFreeWord; }

// One above the highest data role given out as a new role: the role of the
// target being filled.
std::uint32_t NextFreeRole(const FsOptWork& w)
{
    // With new roles 1 and 2 given out the result is 3; with none given out it is 1.
    std::uint32_t highest = 0;
    for (int k = 0; k < kStorageSectorCount; ++k)
        if (IsDataSector(w.role[k]) && w.newRole[k] < 0x10000 && w.newRole[k] > highest)
            highest = w.newRole[k];
    return highest + 1;
}

// After an interruption, the units of the target that hold pieces already
// moved into it (their new role is the target's coming role) stay in use.
int RestoreTargetUnits(FsOptWork* w)
{
    const std::uint32_t role = NextFreeRole(*w);
    for (std::uint32_t index = kStorageSectorCount; index < FsRecordCount; ++index) {
        std::uint8_t raw[32];
        const int code = FsReadRecord(index, raw);
        if (code != 0)
            return code;
        const std::uint32_t offset = LoadBE16(raw + FS_FRAG_NEW_OFFSET);
        // A move cut before its new offset was written is done again (ChooseSource).
        if ((LoadBE32(raw) & kFsKindMask) != kFsFragmentKind || LoadBE16(raw + FS_FRAG_NEW_SECTOR) != role ||
            offset == 0xFFFF)
            continue;
        // The stored length is one less than the real one, and a partly used unit counts as used.
        // Offset 32 with stored length 39 is 40 bytes ending at 72, so units 2, 3 and 4 are
        // marked.
        const std::uint32_t end = offset + LoadBE16(raw + FS_FRAG_LENGTH) + 1;
        for (std::uint32_t unit = offset / 16; unit < (end + 15) / 16 && unit < 4096; ++unit)
            FlagMapSet(w->unitBits, unit, 1);
    }
    return 0;
}

int LoadSectors(FsOptWork* w)
{
    for (int k = 0; k < kStorageSectorCount; ++k) {
        FsSectorRecordInfo info;
        const int code = FsReadSectorRecord(k, &info);
        if (code != 0)
            return code;
        w->role[k] = info.role;
        w->newRole[k] = info.newRole;
        w->state[k] = info.state;
    }
    return 0;
}

// The record is written first and the copy in memory follows only on success, so the two agree
// after a failure. An unchanged state costs no write. States move downwards in value, such as 255
// to 15, because a record write may only clear bits.
int SetState(FsOptWork* w, int k, std::uint16_t state)
{
    if (w->state[k] == state)
        return 0;
    const int code = FsWriteRecordField(std::uint32_t(k), FS_SECTOR_STATE, state, 2);
    if (code == 0)
        w->state[k] = state;
    return code;
}

int SetNewRole(FsOptWork* w, int k, std::uint32_t role)
{
    if (w->newRole[k] == role)
        return 0;
    const int code = FsWriteRecordField(std::uint32_t(k), FS_SECTOR_SPARE, role, 4);
    if (code == 0)
        w->newRole[k] = role;
    return code;
}

// Empties a sector: state 255, erase, state 15; a sector cut at state 255 is
// finished on resume (FinishRetired).
int Retire(FsOptWork* w, int k)
{
    // The mark goes in before the erase, since afterwards nothing would tell a half-erased sector
    // from one still holding data.
    int code = SetState(w, k, kFsStateEmptied);
    if (code == 0 && !FsEraseSector(k))
        code = FS_CODE_READ_FAILED;
    if (code == 0)
        code = SetState(w, k, kFsStateErased);
    return code;
}

// A run cut inside Retire leaves its sector at state 255 (its contents were all copied out before
// it was marked): it is erased and marked 15 as Retire would have, since no later state can be
// written over 255.
int FinishRetired(FsOptWork* w)
{
    for (int k = 0; k < kStorageSectorCount; ++k) {
        if (w->state[k] != kFsStateEmptied)
            continue;
        if (!FsEraseSector(k))
            return FS_CODE_READ_FAILED;
        const int code = FsWriteRecordField(std::uint32_t(k), FS_SECTOR_STATE, kFsStateErased, 2);
        if (code != 0)
            return code;
        w->state[k] = kFsStateErased;
    }
    return 0;
}

bool AnyBit(const std::uint32_t* map)
{
    // 128 words of 32 flags make 4096, which covers the 16-byte units of one 64 KB sector; the
    // same layout serves the map of records.
    for (int i = 0; i < 128; ++i)
        if (map[i] != 0)
            return true;
    return false;
}

int FirstBit(const std::uint32_t* map, unsigned from, bool set)
{
    for (unsigned n = from; n < 4096; ++n)
        if ((FlagMapTest(map, n) != 0) == set)
            return int(n);
    return -1;
}

bool ValidSector(int k) { return k >= 0 && k < kStorageSectorCount; }

// The spare sector, or a new one; erased unless it is already the target.
int ChooseTarget(FsOptWork* w)
{
    int t = -1;
    for (int k = 0; k < kStorageSectorCount && t < 0; ++k)
        if (w->newRole[k] == kFsSpareMark)
            t = k;
    if (t < 0) {
        t = NewSpareSector();
        if (t < 0)
            return t;
        // The roles were loaded before this sector was picked, so the copy in memory is set by
        // hand; the next call then finds the same spare instead of taking another.
        w->newRole[t] = kFsSpareMark;
    }
    // One target takes pieces from several source sectors in turn, so this runs again while it is
    // partly filled. Erasing it then would destroy the pieces already moved.
    if (t != w->target && !FsEraseSector(t))
        return FS_CODE_READ_FAILED;
    w->target = std::uint16_t(t);
    return 0;
}

// The live file record that owns a fragment: searched backwards from the
// fragment, then after it (where a renamed file's record stands).
bool OwnerName(std::uint32_t fragmentIndex, std::uint32_t owner, char name[13])
{
    std::uint8_t raw[32];
    auto owns = [&](std::uint32_t index) { return FsReadRecord(index, raw) == 0 && (LoadBE32(raw) & 0x0FFFFFFF) == owner; };
    bool found = false;
    // The test comes before the decrement, so the search starts at the record just before the
    // fragment and ends with record kStorageSectorCount; the sector records below it are not
    // looked at. `raw` still holds the owner when the loop stops.
    for (std::uint32_t index = fragmentIndex; !found && index-- > kStorageSectorCount;)
        found = owns(index);
    for (std::uint32_t index = fragmentIndex + 1; !found && index < FsRecordCount; ++index)
        found = owns(index);
    if (!found)
        return false;
    for (int i = 0; i < 12; ++i) {
        const std::uint16_t c = LoadBE16(raw + 8 + 2 * i);
        name[i] = c == 0xFFFF || c > 0xFF ? '\0' : char(c);
    }
    name[12] = '\0';
    return true;
}

// A moved language or icon file that is the selected table: its remembered address follows it.
void FollowSelectedTable(const FsFragmentInfo& fragment, std::uint32_t address)
{
    if (fragment.fileClass != FS_CLASS_LANGUAGE && fragment.fileClass != FS_CLASS_ICONS)
        return;
    char name[13];
    if (!OwnerName(fragment.index, fragment.owner, name))
        return;
    // Both names lose their extension before they are compared, so the match is on the stem alone.
    // An empty stem matches nothing.
    char* dot = std::strrchr(name, '.');
    if (dot != nullptr)
        *dot = '\0';
    ResourceSelection& selection = ResourceSelectionOf(fragment.fileClass == FS_CLASS_LANGUAGE ? RESOURCE_MESSAGES : RESOURCE_ICONS);
    char selected[13] = {};
    std::memcpy(selected, selection.fileName, 12);
    char* selectedDot = std::strrchr(selected, '.');
    if (selectedDot != nullptr)
        *selectedDot = '\0';
    // A table moved to 0x270000 is remembered as 0xB0270000.
    if (name[0] != '\0' && std::strcmp(name, selected) == 0)
        selection.storageAddress = 0xB0000000u | address;
}

int Prepare(FsOptWork* w)
{
    // keepOpen is the one field that outlives the clearing. After it, source -1 and target 0xFFFF
    // mean that no sector is chosen, which FsOptimizeStep checks before a step uses them.
    const std::uint16_t keepOpen = w->keepOpen;
    std::memset(w, 0, sizeof *w);
    w->keepOpen = keepOpen;
    w->source = -1;
    w->target = 0xFFFF;
    const int check = FsVolumeCheck(&w->counts);
    FsCountRecords();
    if (check != 1) {
        int code = LoadSectors(w);
        if (code == 0)
            code = FinishRetired(w);
        if (code != 0)
            return code;
        for (int k = 0; k < kStorageSectorCount; ++k) {
            if ((w->newRole[k] & 0xFFFF0000) == 0x0FFF0000 && w->target == 0xFFFF)
                w->target = std::uint16_t(k);
            if (w->state[k] == kFsStateBusy && w->source < 0)
                w->source = std::int16_t(k);
        }
        std::uint8_t mark[2];
        if (FlashImageRead(std::int32_t(kStorageStart + kFsLinkOffset + FS_LINK_MARK), mark, 2) != 2)
            return FS_CODE_READ_FAILED;
        // A busy sector with a record role means the run was cut while the records were being
        // rebuilt. All data has been moved by then, so it goes on at step 9, which marks the
        // records afresh. The half-written target is erased here because ChooseTarget does not
        // erase the sector that is already the target.
        if (LoadBE16(mark) == kFsRunningMark && w->source >= 0 && (w->role[w->source] >> 16) == 0x00FF) {
            if (w->target != 0xFFFF && !FsEraseSector(w->target))
                return FS_CODE_READ_FAILED;
            return 9;
        }
        if (w->target != 0xFFFF) {
            code = RestoreTargetUnits(w);
            if (code != 0)
                return code;
        }
        return 0;
    }
    // The records of the first sector are gone (a run cut between its erase and its rewrite): the
    // rebuilt copy lies in the sector whose link record is record sector 1's.
    for (int k = 0; k < kStorageSectorCount; ++k) {
        std::uint8_t tail[4];
        if (FlashImageRead(std::int32_t(StorageSectorTable[k] + kFsLinkOffset), tail, 4) != 4 ||
            (LoadBE32(tail) & 0x0FFFFFFF) != kFsLinkKind + 1)
            continue;
        w->target = std::uint16_t(k);
        // The sector records are taken straight from the rebuilt copy, as the first sector can no
        // longer supply them. Step 14 then has only the copying back left to do.
        for (int n = 0; n < kStorageSectorCount; ++n) {
            std::uint8_t raw[32];
            if (FlashImageRead(std::int32_t(StorageSectorTable[k] + 32 * n), raw, 32) != 32)
                return FS_CODE_READ_FAILED;
            FsSectorRecordFields fields;
            FsSectorRecordDecode(raw, &fields);
            w->role[n] = fields.assignment;
            w->newRole[n] = fields.spareMark;
            w->state[n] = fields.state;
        }
        return 14;
    }
    return FS_CODE_RECORDS_DAMAGED;
}

int ChooseSource(FsOptWork* w)
{
    FsFragmentInfo fragment{};
    int sector = -1;
    // A data sector already emptied (state 15 without a new role) means an
    // interrupted run is resumed: it goes on with the first sector not yet
    // done, and no further sector is kept in place.
    bool resumed = false;
    // Sectors kept in place are also at state 15, but they carry a new role; the missing new role
    // is what tells a retired sector from them.
    for (int k = 0; k < kStorageSectorCount; ++k)
        resumed = resumed || (w->role[k] < 0x10000 && w->state[k] == kFsStateErased && w->newRole[k] == kFsFreeWord);
    if (w->cursor == 0 && resumed) {
        for (std::uint32_t from = 25;; from = fragment.index + 1u) {
            sector = NextFragment(*w, from, &fragment);
            if (sector < 0 || w->state[sector] > kFsStateErased)
                break;
        }
        w->counter = NextFreeRole(*w);
    } else if (w->cursor == 0) {
        // On a fresh run nothing needs to move before the first deleted fragment, so the search
        // stops there instead of at the first sector in use.
        for (std::uint32_t from = 25;; from = fragment.index + 1u) {
            sector = NextFragment(*w, from, &fragment);
            if (sector < 0 || ((fragment.word0 & 0xFFFF) == 0 && w->state[sector] > kFsStateErased))
                break;
        }
        if (sector >= 0) {
            // A kept sector gets its own role as new role and state 15, which counts as done
            // although nothing was erased. If the first deleted fragment lies in role 3, roles 1
            // and 2 stay where they are and the first target becomes role 3.
            for (std::uint32_t n = 1; n < fragment.sector; ++n) {
                for (int k = 0; k < kStorageSectorCount; ++k) {
                    if (w->role[k] == n && w->state[k] == kFsStateNormal) {
                        int code = SetNewRole(w, k, n);
                        if (code == 0)
                            code = SetState(w, k, kFsStateErased);
                        if (code != 0)
                            return code;
                        break;
                    }
                }
            }
            // The data sectors kept in place hold roles 1 to that fragment's
            // role - 1; an interrupted run may have given out more roles.
            w->counter = NextFreeRole(*w);
        }
    } else {
        for (std::uint32_t from = w->cursor + 1u;; from = fragment.index + 1u) {
            sector = NextFragment(*w, from, &fragment);
            if (sector < 0 || w->state[sector] > kFsStateErased)
                break;
        }
    }
    // No sector is left to empty. A target that already holds pieces must still receive its role
    // in step 8; an empty one can go straight to the records in step 9.
    if (sector < 0)
        return AnyBit(w->unitBits) ? 8 : 9;
    w->source = std::int16_t(sector);
    FsFragmentInfo live{};
    for (std::uint32_t from = 25;; from = live.index + 1u) {
        const int k = NextFragment(*w, from, &live);
        if (k < 0)
            break;
        // A fragment moved before an interruption keeps the copy it has; one whose move was cut
        // between its new sector and its new offset (the offset still erased) is moved again.
        if (k == sector && (live.word0 & 0xFFFF) != 0 && (live.newSector == 0xFFFF || live.newOffset == 0xFFFF))
            FlagMapSet(w->moveBits, live.index, 1);
    }
    const int first = FirstBit(w->moveBits, 0, true);
    // The cursor is 25 or more from here on, and a cursor of 0 is how this method recognises its
    // first call. The next call searches on from the fragment after it.
    w->cursor = std::uint16_t(first >= 0 ? first : fragment.index);
    const int code = SetState(w, sector, kFsStateBusy);
    if (code != 0)
        return code;
    // A sector with no live fragment left to move skips the target and is retired at once.
    return first >= 0 ? 3 : 7;
}

// Finds room for the cursor's fragment and leaves the address in writePosition for MoveFragment.
// When it does not fit, the fragment keeps its move bit, so after step 8 has closed this target
// step 4 picks the same fragment again for the next one.
int PlaceFragment(FsOptWork* w)
{
    std::uint8_t raw[32];
    int code = FsReadRecord(w->cursor, raw);
    if (code != 0)
        return code;
    int unit = FirstBit(w->unitBits, 0, false);
    if (unit < 0)
        return 8;
    if (LoadBE16(raw + FS_FRAG_CLASS) == FS_CLASS_ADDIN) {
        // Add-in fragments start on a multiple of 512 units, that is 8192 bytes. From unit 700 the
        // result is 1024, and units 700 to 1023 are marked as used so that no later piece lands in
        // the gap.
        const int aligned = (unit + 511) / 512 * 512;
        for (; unit < aligned && unit < 4096; ++unit)
            FlagMapSet(w->unitBits, unsigned(unit), 1);
        if (unit >= 4096)
            return 8;
    }
    const std::uint32_t size = std::uint32_t(LoadBE16(raw + FS_FRAG_LENGTH)) + 1;
    if (16u * std::uint32_t(unit) + size > kStorageSectorSize)
        return 8;
    w->writePosition = StorageSectorTable[w->target] + 16u * std::uint32_t(unit);
    return 6;
}

int MoveFragment(FsOptWork* w)
{
    std::uint8_t raw[32];
    int code = FsReadRecord(w->cursor, raw);
    if (code != 0)
        return code;
    FsFragmentInfo fragment;
    DecodeFragment(w->cursor, raw, &fragment);
    const int from = SectorOfRole(*w, fragment.sector);
    // Whole units are copied: a stored length of 39 means 40 bytes, rounded up to 48.
    const std::uint32_t size = (std::uint32_t(fragment.lengthMinus1) + 1 + 15) & ~15u;
    const std::uint32_t offset = w->writePosition - StorageSectorTable[w->target];
    // A piece must lie inside its sector, and fit where it goes.
    if (from < 0 || fragment.offset + size > kStorageSectorSize || offset + size > kStorageSectorSize)
        return FS_CODE_FRAGMENTS;
    std::vector<std::uint8_t> data(size);
    // The data is in the target before the record names its new place, so a cut between the two
    // leaves a record that still points only at the old, intact piece.
    if (FlashImageRead(std::int32_t(StorageSectorTable[from] + fragment.offset), data.data(), size) != std::int32_t(size) ||
        FlashImageWrite(std::int32_t(w->writePosition), data.data(), size) != std::int32_t(size))
        return FS_CODE_READ_FAILED;
    for (std::uint32_t unit = offset / 16; unit < (offset + size) / 16; ++unit)
        FlagMapSet(w->unitBits, unit, 1);
    FlagMapSet(w->moveBits, w->cursor, 0);
    // The new sector is written before the new offset, so an offset that is no longer erased
    // proves the move complete. When a cut move is repeated, the sector field already holds its
    // value and is left alone.
    if (fragment.newSector == 0xFFFF && (code = FsWriteRecordField(w->cursor, FS_FRAG_NEW_SECTOR, w->counter & 0xFFFF, 2)) != 0)
        return code;
    if (fragment.newOffset == 0xFFFF && (code = FsWriteRecordField(w->cursor, FS_FRAG_NEW_OFFSET, offset, 2)) != 0)
        return code;
    if (w->workCounter > 0)
        --w->workCounter;
    // The address of a file is that of its first data byte, so moving the later fragments does not
    // change it.
    if (fragment.number == 1)
        FollowSelectedTable(fragment, w->writePosition);
    return 4;
}

int TargetFull(FsOptWork* w)
{
    std::memset(w->unitBits, 0, sizeof w->unitBits);
    // The filled target becomes a data sector of the next role. State 15 marks it as done, so
    // ChooseSource will not pick it as a source.
    int code = SetNewRole(w, w->target, w->counter);
    if (code == 0)
        code = SetState(w, w->target, kFsStateErased);
    if (code != 0)
        return code;
    for (int k = 0; k < kStorageSectorCount; ++k) {
        if (w->role[k] < 0x10000 && w->state[k] != kFsStateErased) {
            // The next target takes the following role. The run returns to step 3 rather than step
            // 2 because the current source may still have fragments waiting in the move map.
            ++w->counter;
            return 3;
        }
    }
    return 9;
}

// From here the move map holds the records to keep instead of fragments to move, and counter is
// their number. The sector records are kept without a test. Deleted entries are left out simply by
// not being marked.
int MarkRecords(FsOptWork* w)
{
    std::memset(w->moveBits, 0, sizeof w->moveBits);
    for (unsigned n = 0; n < kStorageSectorCount; ++n)
        FlagMapSet(w->moveBits, n, 1);
    w->counter = kStorageSectorCount;
    std::uint32_t highest = kStorageSectorCount - 1;
    for (std::uint32_t index = kStorageSectorCount; index < FsRecordCount; ++index) {
        std::uint8_t raw[32];
        int code = FsReadRecord(index, raw);
        if (code != 0)
            return code;
        const std::uint32_t word0 = LoadBE32(raw);
        const std::uint32_t kind = word0 & kFsKindMask;
        if ((kind != kFsFolderKind && kind != kFsFileKind) || (word0 & 0xFFFF) == 0)
            continue;
        FlagMapSet(w->moveBits, index, 1);
        ++w->counter;
        highest = index > highest ? index : highest;
        if (kind != kFsFileKind)
            continue;
        // The file's fragments, wherever they stand (before the record once it
        // is renamed); fragments of no live file are dropped.
        std::uint32_t first = 0, run = 0;
        // A file without fragments keeps its own record; only the search for its pieces is
        // skipped.
        if (FsFindFragments(index, word0, &first, &run) != 0)
            continue;
        for (std::uint32_t k = first; k < first + run; ++k) {
            if ((code = FsReadRecord(k, raw)) != 0)
                return code;
            FlagMapSet(w->moveBits, k, 1);
            ++w->counter;
            highest = k > highest ? k : highest;
            if (LoadBE16(raw + FS_FRAG_NUMBER) == LoadBE16(raw + FS_FRAG_COUNT))
                break;
        }
    }
    // This is the number of the last record sector that holds anything worth keeping. Indexes
    // below kFsRecordsPerSector give 1, the next block gives 2.
    const std::uint32_t chain = highest / kFsRecordsPerSector + 1;
    const int source = SectorOfRole(*w, 0x00FF0000 + chain);
    if (source < 0)
        return FS_CODE_RECORDS_DAMAGED;
    for (int k = 0; k < kStorageSectorCount; ++k) {
        // Record sectors beyond that one hold nothing marked, so they are emptied now and can
        // serve as targets.
        if ((w->role[k] >> 16) == 0x00FF && (w->role[k] & 0xFFFF) > chain && w->state[k] != kFsStateErased) {
            const int code = Retire(w, k);
            if (code != 0)
                return code;
        }
    }
    w->source = std::int16_t(source);
    // The busy state on a record sector is also what lets Prepare recognise this phase after a
    // cut.
    const int code = SetState(w, source, kFsStateBusy);
    return code != 0 ? code : 10;
}

int ChooseRecordTarget(FsOptWork* w)
{
    int code = ChooseTarget(w);
    if (code != 0)
        return code;
    // More than one sector's worth of records is left, so the one being built is not the first,
    // and its address is noted in the link of the record sector before it. With counter at
    // kFsRecordsPerSector + 1 that is record sector 1.
    if (w->counter >= kFsRecordsPerSector + 1) {
        const std::uint32_t chain = (w->counter - 1) / kFsRecordsPerSector;
        code = FsWriteLinkField(chain, FS_LINK_REPLACEMENT, StorageSectorTable[w->target], 4);
        if (code != 0)
            return code;
    }
    return 11;
}

// Takes the marked records from the highest index down. The sector records in the first record
// sector therefore come last, when the roles and states written during the run are final.
int NextRecord(FsOptWork* w)
{
    int cursor = -1;
    for (int n = int(kFsMaxRecords) - 1; n >= 0 && cursor < 0; --n)
        if (FlagMapTest(w->moveBits, unsigned(n)))
            cursor = n;
    if (cursor < 0)
        return 13;
    w->cursor = std::uint16_t(cursor);
    const int holder = SectorOfRole(*w, 0x00FF0000 + std::uint32_t(cursor) / kFsRecordsPerSector + 1);
    if (holder < 0)
        return FS_CODE_RECORDS_DAMAGED;
    // The walk has reached an earlier sector, so the old source is emptied and the new one marked
    // busy before its records are copied.
    if (w->source >= 0 && holder < w->source) {
        int code = Retire(w, w->source);
        if (code != 0)
            return code;
        w->source = std::int16_t(holder);
        if ((code = SetState(w, holder, kFsStateBusy)) != 0)
            return code;
    }
    return 12;
}

int CopyRecord(FsOptWork* w)
{
    std::uint8_t raw[32];
    int code = FsReadRecord(w->cursor, raw);
    if (code != 0)
        return code;
    const std::uint32_t kind = LoadBE32(raw) & kFsKindMask;
    if (kind == kFsFragmentKind && LoadBE16(raw + FS_FRAG_NEW_SECTOR) != 0xFFFF) {
        // Only a place a move filled becomes the piece's own.
        if (LoadBE16(raw + FS_FRAG_NEW_OFFSET) == 0xFFFF || FsPendingRoleSector(LoadBE16(raw + FS_FRAG_NEW_SECTOR)) < 0)
            return FS_CODE_FRAGMENTS;
        // The place given by the move becomes the current one, and both new fields return to their
        // erased value so that the next run can write them again.
        std::memcpy(raw + FS_FRAG_SECTOR, raw + FS_FRAG_NEW_SECTOR, 2);
        std::memcpy(raw + FS_FRAG_OFFSET, raw + FS_FRAG_NEW_OFFSET, 2);
        std::memset(raw + FS_FRAG_NEW_SECTOR, 0xFF, 4);
    } else if (kind == kFsSectorKind) {
        std::uint32_t role = LoadBE32(raw + FS_SECTOR_ASSIGNMENT);
        std::uint32_t newRole = LoadBE32(raw + FS_SECTOR_SPARE);
        const std::uint16_t state = LoadBE16(raw + FS_SECTOR_STATE);
        if (!IsDataSector(role) && newRole < 0x10000)
            newRole = kFsFreeWord;
        // A new role replaces the old one, except a spare mark, which stays in its own field. A
        // retired sector has state 15 and no new role, so it becomes free: role 5 at state 15 ends
        // up with none, while a target with new role 3 ends up as role 3.
        if ((newRole != kFsFreeWord && (newRole >> 16) != 0x0FFF) || (newRole == kFsFreeWord && state == kFsStateErased)) {
            role = newRole;
            newRole = kFsFreeWord;
        }
        // Sectors with a 0x000F role are given up, both fields together, unless the run was asked
        // to keep them.
        if (w->keepOpen == 0 && (role >> 16) == 0x000F)
            role = newRole = kFsFreeWord;
        StoreBE32(raw + FS_SECTOR_ASSIGNMENT, role);
        StoreBE32(raw + FS_SECTOR_SPARE, newRole);
        StoreBE16(raw + FS_SECTOR_STATE, kFsStateNormal);
    }
    // Records are packed from the top: with counter 30 the record goes to slot 29, and the last
    // one goes to slot 0. Order is kept and gaps close. All sector records are marked, so each
    // lands in the slot equal to its own sector number, which the rest of storage depends on.
    const std::uint32_t slot = (w->counter - 1) % kFsRecordsPerSector;
    if (FlashImageWrite(std::int32_t(StorageSectorTable[w->target] + 32 * slot), raw, 32) != 32)
        return FS_CODE_READ_FAILED;
    FlagMapSet(w->moveBits, w->cursor, 0);
    --w->counter;
    // One unit of progress per two records, matching the half of the used records in
    // FsOptimizeEstimate.
    if ((w->counter & 1) == 0 && w->workCounter > 0)
        --w->workCounter;
    return w->counter % kFsRecordsPerSector == 0 ? 13 : 11;
}

int SectorOfNewRole(const FsOptWork& w, std::uint32_t role)
{
    // The role must be free as well, which leaves out an old record sector that still holds a role
    // of its own.
    for (int k = 0; k < kStorageSectorCount; ++k)
        if (w.newRole[k] == role && w.role[k] == kFsFreeWord)
            return k;
    return FS_CODE_NO_SECTOR;
}

int FinishRecordSector(FsOptWork* w)
{
    if (w->source < 0)
        return FS_CODE_RECORDS_DAMAGED;
    std::uint8_t link[32];
    if (FlashImageRead(std::int32_t(StorageSectorTable[w->source] + kFsLinkOffset), link, 32) != 32)
        return FS_CODE_READ_FAILED;
    // The rebuilt sector links on to the sector rebuilt as the next record sector, if there is one;
    // the old link's fields (whatever they hold) are not carried over.
    const std::uint32_t chain = w->counter / kFsRecordsPerSector + 1;
    const int next = SectorOfNewRole(*w, 0x00FF0000 + chain + 1);
    StoreBE32(link + FS_LINK_NEXT, next >= 0 ? StorageSectorTable[next] : kFsFreeWord);
    std::memset(link + FS_LINK_REPLACEMENT, 0xFF, 6);
    // The link is written after the records, so a copy that carries it is complete. Prepare relies
    // on this when it looks for the link of record sector 1 after the first sector has been lost.
    if (FlashImageWrite(std::int32_t(StorageSectorTable[w->target] + kFsLinkOffset), link, 32) != 32)
        return FS_CODE_READ_FAILED;
    if (w->counter == 0) {
        if (w->workCounter > 0)
            --w->workCounter;
        return 14;
    }
    // More records remain, so this sector is given its place among the record sectors and step 10
    // takes another target. With exactly kFsRecordsPerSector records left, it becomes record
    // sector 2.
    const int code = SetNewRole(w, w->target, 0x00FF0000 + w->counter / kFsRecordsPerSector + 1);
    return code != 0 ? code : 10;
}

int CopyBack(FsOptWork* w)
{
    // After a cut the states come from the rebuilt copy, where CopyRecord set them to normal, so a
    // half-written first sector is erased again. The state is changed in memory only, because the
    // record that held it has just been erased.
    if (w->state[0] > kFsStateErased) {
        if (!FsEraseSector(0))
            return FS_CODE_READ_FAILED;
        w->state[0] = kFsStateErased;
    }
    std::vector<std::uint8_t> records(kStorageSectorSize);
    if (FlashImageRead(std::int32_t(StorageSectorTable[w->target]), records.data(), kStorageSectorSize) != std::int32_t(kStorageSectorSize))
        return FS_CODE_READ_FAILED;
    // The target is about to be erased, so its own record must not go back with a role.
    std::memset(&records[32 * w->target + FS_SECTOR_ASSIGNMENT], 0xFF, 4);
    if (FlashImageWrite(std::int32_t(kStorageStart), records.data(), kStorageSectorSize) != std::int32_t(kStorageSectorSize))
        return FS_CODE_READ_FAILED;
    // The copy is erased last; until the first sector is fully written it is the only whole set of
    // these records.
    return FsEraseSector(w->target) ? 0 : FS_CODE_READ_FAILED;
}

} // namespace

int FsNextFragment(std::uint32_t* cursor, FsFragmentInfo* info)
{
    FsOptWork roles{};
    if (LoadSectors(&roles) != 0)
        return -1;
    const int sector = NextFragment(roles, *cursor, info);
    if (sector >= 0)
        *cursor = info->index;
    return sector;
}

// Needs the counts that Prepare filled in. A workCounter of 0 tells FsOptimize that there is
// nothing to reclaim.
void FsOptimizeEstimate(FsOptWork* w)
{
    w->workCounter = 0;
    FsOptWork roles{};
    if (LoadSectors(&roles) != 0)
        return;
    std::uint32_t firstDeletedRole = 0;
    bool deleted = false;
    for (std::uint32_t index = 0; index < FsRecordCount; ++index) {
        std::uint8_t raw[32];
        if (FsReadRecord(index, raw) != 0)
            return;
        const std::uint32_t word0 = LoadBE32(raw);
        if ((word0 & 0xFFFF) != 0)
            continue;
        deleted = true;
        if ((word0 & kFsKindMask) == kFsFragmentKind) {
            firstDeletedRole = LoadBE16(raw + FS_FRAG_SECTOR);
            break;
        }
    }
    if (!deleted)
        return;
    std::uint32_t fragments = 0;
    bool counting = false;
    FsFragmentInfo fragment;
    // Fragments are counted from the first one that shares a sector with the first deleted
    // fragment. If only folders or files without fragments were deleted, the role stays 0 and none
    // are counted.
    for (std::uint32_t from = 25; firstDeletedRole != 0; from = fragment.index + 1u) {
        if (NextFragment(roles, from, &fragment) < 0)
            break;
        counting = counting || fragment.sector == firstDeletedRole;
        fragments += counting ? 1 : 0;
    }
    // With 6 fragments and 100 used records this is 1 + 6 + 50 = 57: one per move, one per two
    // records and one for the last record sector.
    w->workCounter = 1 + fragments + w->counts.used / 2;
}

int FsOptimizeStep(int step, FsOptWork* w)
{
    // These steps index the sector table with the target, and step 7 erases the source, so an
    // unset number must stop here.
    const bool needsTarget = step == 5 || step == 6 || step == 8 || step == 12 || step == 13 || step == 14;
    const bool needsSource = step == 7;
    if ((needsTarget && !ValidSector(w->target)) || (needsSource && !ValidSector(w->source)))
        return FS_CODE_RECORDS_DAMAGED;
    switch (step) {
    case 0: return Prepare(w);
    case 1: {
        // The mark is in the first record sector before anything is moved; Prepare wants it there
        // before it treats a busy record sector as an interrupted run.
        const int code = FsWriteLinkField(1, FS_LINK_MARK, kFsRunningMark, 2);
        return code != 0 ? code : 2;
    }
    case 2: return ChooseSource(w);
    case 3: {
        const int code = ChooseTarget(w);
        return code != 0 ? code : 4;
    }
    case 4: {
        const int cursor = FirstBit(w->moveBits, kStorageSectorCount, true);
        if (cursor < 0)
            return 7;
        w->cursor = std::uint16_t(cursor);
        return 5;
    }
    case 5: return PlaceFragment(w);
    case 6: return MoveFragment(w);
    case 7: {
        const int code = Retire(w, w->source);
        return code != 0 ? code : 2;
    }
    case 8: return TargetFull(w);
    case 9: return MarkRecords(w);
    case 10: return ChooseRecordTarget(w);
    case 11: return NextRecord(w);
    case 12: return CopyRecord(w);
    case 13: return FinishRecordSector(w);
    case 14: return CopyBack(w);
    default: return FS_CODE_RECORDS_DAMAGED;
    }
}

int FsOptimize(int firstStep, FsOptWork* w)
{
    FsOptimizeEstimate(w);
    // A resumed run always finishes: its records may already be gone from the first sector.
    if (w->workCounter == 0 && firstStep == 1)
        return FsCheck() == 0 ? 0 : FS_CODE_RECORDS_DAMAGED;
    StorageProgressOpen(5);
    StorageProgressStep();
    int result = firstStep;
    // Every step makes progress through a finite image; the bound only stops
    // a damaged image from running for ever.
    for (long budget = 1L << 20; result > 0 && budget > 0; --budget) {
        result = FsOptimizeStep(result, w);
        StorageProgressStep();
    }
    // A positive result here means that the budget ran out between two steps.
    if (result > 0)
        result = FS_CODE_RECORDS_DAMAGED;
    StorageProgressClose(5);
    FsMount();
    // Success is an image the check passes.
    if (result == 0 && FsCheck() != 0)
        result = FS_CODE_RECORDS_DAMAGED;
    FsMount();
    return result;
}

namespace {
int Resume(bool keepOpen)
{
    static FsOptWork work;
    // The static work area is cleared on each call, so nothing from an earlier run is carried
    // over.
    work = {};
    const int start = FsOptimizeStep(0, &work);
    if (start < 0)
        return start;
    if (start == 0 && keepOpen)
        work.keepOpen = 1;
    // Step 0 answers 0 when the run starts from the data sectors, which must not be taken for
    // finished here, so it becomes step 1. Answers 9 and 14 are the steps to resume at.
    return FsOptimize(start == 0 ? 1 : start, &work);
}
}

int FsOptimizeAll()
{
    if (WorkFileExists() == 1)
        WorkFileDelete();
    return Resume(false);
}

int FsOptimizeKeepOpen() { return Resume(true); }
