// Optimisation of the storage memory: the live file data is copied, sector by
// sector, into fresh sectors and the record area is rebuilt with only the
// live records, as a chain of resumable steps. Everything needed to resume
// after an interruption lies in the image (running mark, sector states, new
// assignments, moved fragments' new places, replacement link).
#pragma once

#include <cstdint>

#include "calcsys/memory/StorageVolume.h"

// Record readers the optimisation walks the image with.
struct FsSectorRecordInfo {
    std::uint16_t index;
    std::uint32_t word0, address, role, newRole, wearCount;
    std::uint16_t state;
};
// Sector record k; -2 for k of 25 or more, or the record layer's code.
int FsReadSectorRecord(int k, FsSectorRecordInfo* info);

struct FsNameRecordInfo {
    std::uint16_t index;
    std::uint32_t word0, second;
    std::uint16_t name[12];
};
// The first folder or file record at the cursor (raised to 25) or after it,
// below N; the cursor moves onto it. -1 when none remains.
int FsNextNameRecord(std::uint32_t* cursor, FsNameRecordInfo* info);

struct FsFragmentInfo {
    std::uint16_t index;
    std::uint32_t word0, owner;
    std::uint16_t fileClass, count, number, sector, offset, lengthMinus1, newSector, newOffset;
};
// The first fragment record at the cursor (raised to 25) or after it whose
// data sector exists; the cursor moves onto it. That sector's index, -1 when none remains.
int FsNextFragment(std::uint32_t* cursor, FsFragmentInfo* info);

// The optimisation's working state for one run.
struct FsOptWork {
    std::uint32_t workCounter;
    std::uint16_t keepOpen;
    std::int16_t source;   // -1 none
    std::uint16_t cursor;  // record number
    std::uint32_t moveBits[128];
    std::uint16_t target;  // 0xFFFF none
    std::uint32_t writePosition;
    std::uint32_t unitBits[128]; // one bit per 16-byte unit of the target
    std::uint32_t counter;       // role counter, then record counter
    std::uint32_t role[25], newRole[25];
    std::uint16_t state[25];
    FsVolumeCounts counts;
};

// Work counter 0 when no record is deleted, else an estimate of the work.
void FsOptimizeEstimate(FsOptWork* work);
// One step (0 to 14): the next step, 0 when done, or a negative code.
int FsOptimizeStep(int step, FsOptWork* work);
// Runs the steps from `firstStep` until one gives 0 or less, then remounts;
// 0 at once when nothing is to be reclaimed.
int FsOptimize(int firstStep, FsOptWork* work);
// Deletes the notebook work file when it exists, resumes or starts the optimisation.
int FsOptimizeAll();
// The same, keeping the work file.
int FsOptimizeKeepOpen();
