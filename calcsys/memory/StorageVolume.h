// The storage memory's volume: sector records that assign the 25 sectors,
// record sectors and their link records, the record count, formatting,
// mounting and the consistency check, the placement of file data as a log
// and the free-space computations.
#pragma once

#include <cstdint>
#include <vector>

// The record count N: index of the first free record.
extern std::uint32_t FsRecordCount;

// File classes: how a file's data is placed.
enum : int {
    FS_CLASS_FOLDER = 0, FS_CLASS_OTHER = 1, FS_CLASS_ADDIN = 2, FS_CLASS_EACT = 3, FS_CLASS_LANGUAGE = 4,
    FS_CLASS_ICONS = 5, FS_CLASS_MEMORY = 6, FS_CLASS_WORK = 7,
};
int FsFileClass(const std::uint16_t* name, bool isPath, bool inRoot);

int FsMount();
int FsCountRecords();
// 0 when consistent, -6 otherwise; N becomes the counted records. Outside an
// optimisation, a field only an optimisation writes (a sector's new role other
// than the spare mark, its state, a fragment's new sector or offset) makes the
// image inconsistent.
int FsCheck();
// What made the volume check fail (FsVolumeCounts::failure).
enum FsCheckFailure : std::uint8_t {
    FS_CHECK_PASSED = 0,
    FS_CHECK_SECTOR_RECORD, // a sector record is missing or gives another sector's address
    FS_CHECK_LINK_RECORD,   // a record sector's link record does not carry its chain number
    FS_CHECK_RECORD_KIND,   // a record of a kind the file system does not know
    FS_CHECK_NEXT_LINK,     // a link names no record sector, or a partly used sector links on
    FS_CHECK_THIRD_SECTOR,  // a third record sector is linked
};
// Used records found by the volume check, all and per record sector (live ones); for a check that
// fails, what failed and the storage address of the record it stopped at.
struct FsVolumeCounts {
    std::uint32_t used;
    std::uint16_t livePerSector[3];
    FsCheckFailure failure;
    std::uint32_t failedAt;
};
// 0 good; 1 the sector records or record sector 1 are wrong; 2 record sector
// 2 is wrong; 3 a third record sector is linked.
int FsVolumeCheck(FsVolumeCounts* counts);

int FsFormatDevice(const std::uint16_t* device, int mode);
int FsEraseSector(int sector);
int SectorAlloc(std::uint32_t high, std::uint32_t low);
int NewRecordSector();
int NewSpareSector();
int SectorByAssignment(std::uint32_t assignment);
int SectorBySpareMark(std::uint32_t mark);
int SectorOfAddress(std::uint32_t address);
int FreeSectorCount();
// 1 when the sector holds nothing (no logical sector assigned, not the spare, no new assignment
// pending from an optimisation), so that erasing it loses no record and no file data; 0 otherwise,
// also when its record cannot be read.
int FsSectorIsFree(int sector);
std::int32_t PieceAddress(std::uint32_t logicalSector, std::uint32_t offset);

// The end of the data log: the last fragment record by index, deleted or not.
struct FsLogEnd {
    bool any;              // a fragment record exists
    std::uint32_t end;     // its last byte raised to the end of its 16-byte block
    std::uint32_t logical; // its logical sector
};
int FsReadLogEnd(FsLogEnd* end);

struct FsPiece {
    std::uint32_t length;
    std::uint32_t logical;
    std::uint32_t offset;
    bool newSector;
};
// The next piece after `end` for a file of `fileClass` wanting `wanted` bytes; -12 when refused.
int FsPlanPiece(const FsLogEnd& end, int fileClass, std::uint32_t wanted, FsPiece* piece);
// The same, taking the image's log end and assigning a new data sector when needed.
int PlaceData(int fileClass, std::uint32_t wanted, FsPiece* piece);
// 0 when the whole size can be placed and its fragment records created; else
// -4 (no sector), -12 (placement refused, out of records). Run before the
// file record is written, so that no file record is left without fragments.
int FsPlacementCheck(int fileClass, std::uint32_t size);
// Appends a record at N (a second record sector when N reaches 2047); -12 at 4094.
int FsAppendRecord(const std::uint8_t record[32]);
// What the append would check, without writing the record: room at N (a
// second record sector is added when needed) and an erased place for it.
int FsAppendRoom(const std::uint8_t record[32]);
int FragmentsCreate(std::uint32_t fileIndex, std::uint32_t fileWord0, int fileClass, std::uint32_t size);
// A file's fragment records, found by their owner word (the image does not
// keep them next to the file record once it is renamed): the index of its
// fragment 1 and how many follow it numbered 1, 2, ... The file record at
// `fileIndex` must be live with `fileWord0`. -20 when it has no fragment 1.
int FsFindFragments(std::uint32_t fileIndex, std::uint32_t fileWord0, std::uint32_t* first, std::uint32_t* run);
// Where each fragment of a live file lies, in fragment order; -16 no live file, -20 bad fragments.
// During an interrupted optimisation a piece already moved lies at its pending place: `logical` is
// then the role its new sector is being filled as (pending).
struct FsFragmentPlace {
    std::uint32_t logical, offset, length;
    bool pending = false;
};
int FsFileFragments(std::uint32_t fileIndex, std::vector<FsFragmentPlace>* places);
// The storage address of a piece; -4 when no sector holds its role.
std::int32_t FsPlaceAddress(const FsFragmentPlace& place);
// The sector an interrupted optimisation fills as data role `role`: one given that new role, or
// the target being filled when the role is the next to be given out; -4 when none.
int FsPendingRoleSector(std::uint32_t role);
// Data address of fragment 1; the data size and the bytes used; -16 no live file, -20 bad fragments.
std::int32_t FileExtent(std::uint32_t fileIndex, int fileClass, std::uint32_t* dataSize, std::uint32_t* bytesUsed);

std::int32_t FsSpaceFor(const std::uint16_t* path, int fileClass);
int FsSpaceCheck(const std::uint16_t* path, std::int32_t size);
int FsFreeBytes(const std::uint16_t* device, std::uint32_t* bytes);
