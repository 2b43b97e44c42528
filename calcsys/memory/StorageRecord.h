// Record layer of the storage memory: where the 32-byte records lie in the
// image, their kinds and fields, and one open record at a time that is read
// field by field, changed in a write copy and written back only when every
// change clears bits (flash rule). Every number in a record is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

// Record kinds (word0 AND 0x0FFF0000).
constexpr std::uint32_t kFsKindMask = 0x0FFF0000;
constexpr std::uint32_t kFsSectorKind = 0x02000000;
constexpr std::uint32_t kFsLinkKind = 0x01000000;
constexpr std::uint32_t kFsFolderKind = 0x01100000;
constexpr std::uint32_t kFsFileKind = 0x01200000;
constexpr std::uint32_t kFsFragmentKind = 0x01300000;
constexpr std::uint32_t kFsFreeWord = 0xFFFFFFFF;

constexpr std::uint32_t kFsRecordSize = 32;
constexpr std::uint32_t kFsRecordsPerSector = 2047;
constexpr std::uint32_t kFsMaxRecords = 4094;      // index 4094 stands for no record
constexpr std::uint32_t kFsLinkOffset = 0xFFE0;    // link record at the end of a record sector
constexpr std::uint32_t kFsSpareMark = 0x0FFFFFFF; // offset 12 of the spare sector's record
constexpr std::uint16_t kFsRunningMark = 4095;     // link record 1, offset 12, during an optimisation

// Sector states written by the optimisation (each only clears bits).
constexpr std::uint16_t kFsStateNormal = 0xFFFF;
constexpr std::uint16_t kFsStateBusy = 4095;
constexpr std::uint16_t kFsStateEmptied = 255;
constexpr std::uint16_t kFsStateErased = 15;

// On-image layouts (big-endian fields).
#pragma pack(push, 1)
struct FsSectorRecordImage {
    std::uint8_t word0[4], address[4], assignment[4], spareMark[4], eraseCount[4], state[2], unused[10];
};
struct FsLinkRecordImage {
    std::uint8_t word0[4], next[4], replacement[4], runningMark[2], unused[18];
};
struct FsFolderRecordImage {
    std::uint8_t word0[4], parent[4], name[16], unused[8];
};
struct FsFileRecordImage {
    std::uint8_t word0[4], parent[4], name[24];
};
struct FsFragmentRecordImage {
    std::uint8_t word0[4], owner[4], fileClass[2], count[2], number[2], logicalSector[2], offset[2],
        lengthMinus1[2], newLogicalSector[2], newOffset[2], unused[8];
};
#pragma pack(pop)
static_assert(sizeof(FsSectorRecordImage) == 32 && offsetof(FsSectorRecordImage, state) == 20);
static_assert(sizeof(FsLinkRecordImage) == 32 && offsetof(FsLinkRecordImage, runningMark) == 12);
static_assert(sizeof(FsFolderRecordImage) == 32 && offsetof(FsFolderRecordImage, name) == 8);
static_assert(sizeof(FsFileRecordImage) == 32 && offsetof(FsFileRecordImage, name) == 8);
static_assert(sizeof(FsFragmentRecordImage) == 32 && offsetof(FsFragmentRecordImage, count) == 10 &&
              offsetof(FsFragmentRecordImage, number) == 12 && offsetof(FsFragmentRecordImage, newOffset) == 22);

// Field offsets used by the file system.
enum : std::uint32_t {
    FS_SECTOR_ADDRESS = 4, FS_SECTOR_ASSIGNMENT = 8, FS_SECTOR_SPARE = 12, FS_SECTOR_ERASES = 16, FS_SECTOR_STATE = 20,
    FS_LINK_NEXT = 4, FS_LINK_REPLACEMENT = 8, FS_LINK_MARK = 12,
    FS_NAME_PARENT = 4, FS_NAME_TEXT = 8,
    FS_FRAG_OWNER = 4, FS_FRAG_CLASS = 8, FS_FRAG_COUNT = 10, FS_FRAG_NUMBER = 12, FS_FRAG_SECTOR = 14,
    FS_FRAG_OFFSET = 16, FS_FRAG_LENGTH = 18, FS_FRAG_NEW_SECTOR = 20, FS_FRAG_NEW_OFFSET = 22,
};

// A link names a record sector only when it is the start of a sector other
// than the first: anything else would place records over other data.
bool IsSecondSectorStart(std::uint32_t address);
// The next-sector link of the first record sector; -31 when it cannot be read.
int FsFirstLinkNext(std::uint32_t* next);

// Address of record `index` (0 to 4093): -2 above 4094 or when the second
// record sector is needed and not linked, -6 for 4094 or a link that names no
// sector other than the first, -31 when the link cannot be read.
int FsRecordAddress(std::uint32_t index, std::uint32_t* address);
// Address of the link record of record sector `chain` (0 and 1: the first).
int FsLinkRecordAddress(std::uint32_t chain, std::uint32_t* address);

// The open record.
int FsOpenRecord(std::uint32_t index);
int FsOpenLinkRecord(std::uint32_t chain);
void FsCloseRecord();
void FsSetNameFill(std::uint16_t value);
void FsSelectReadField(std::uint32_t position);
void FsSelectWriteField(std::uint32_t position);
// Width 2 and 4: one value in host order; longer: 16-bit characters in host
// order, an erased character read as the fill value. A width that does not
// match the selected field reads nothing.
void FsReadField(void* target, std::uint32_t width);
// Stores into the write copy only what clears bits; a name stops at the first
// character equal to the fill value (the rest keeps its stored characters) or
// at the first character that would set a bit.
void FsWriteField(const void* source, std::uint32_t width);
// -35 unless the write copy only clears bits of the read copy; -31 write failure.
int FsCommitRecord();
int FsCommitLinkRecord();
// The open record's read copy (32 bytes as stored) and its record index.
const std::uint8_t* FsRecordReadCopy();
const std::uint8_t* FsRecordWriteCopy();

// Whole-record helpers over the layer above: read record `index`; clear a
// 2- or 4-byte field to `value` and commit (-35 when that would set a bit,
// nothing written then); the same for a link record.
int FsReadRecord(std::uint32_t index, std::uint8_t out[32]);
int FsWriteRecordField(std::uint32_t index, std::uint32_t offset, std::uint32_t value, std::uint32_t width);
int FsWriteLinkField(std::uint32_t chain, std::uint32_t offset, std::uint32_t value, std::uint32_t width);

struct FsSectorRecordFields {
    std::uint32_t word0, address, assignment, spareMark, eraseCount;
    std::uint16_t state;
};
void FsSectorRecordDecode(const std::uint8_t raw[32], FsSectorRecordFields* out);
