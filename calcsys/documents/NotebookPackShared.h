// What the notebook packer and the work file share (not for other callers).
#pragma once

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"

#include <cstdint>
#include <vector>

// Where main memory keeps packs, and what the packer shares.
constexpr char kNotebookDir[] = "@MIRT";
constexpr char kNotebookItem[] = "MIRT1";
constexpr char kEditPac[] = "EDIT_PAC";
constexpr std::uint8_t kPlaceholderType = 0xCE;
// Free bytes a pack operation leaves main memory at least.
constexpr std::uint32_t kPackSlack = 128;
constexpr std::uint32_t kPackFileHeaderSize = 32;
// The characters after the 12-byte header fields that mark a pack.
constexpr char kPackMagic[4] = {'P', 'a', 'c', 'k'};

inline std::uint32_t PackFreeBytes()
{
    return McsFreeSize(nullptr);
}

// A copy of everything a pack restore or a work-file load may change: the
// arena, the letter variables, the setup area and the reserved work word.
class MainMemorySnapshot {
public:
    MainMemorySnapshot();
    // Puts it all back as it was when the snapshot was taken.
    void Restore() const;

private:
    std::vector<std::uint8_t> arena_;
    complex_bcd letters_[kAlphaCount];
    std::uint8_t setup_[kSetupSize];
    std::uint32_t reserved_;
};

// Places a saved folder region (its item table followed by the items' data)
// into the empty folder dir: a placeholder item of region - 20 bytes makes
// the region exactly that size, the saved bytes go over it, and the entry
// takes the item count and flags byte; the entries' folder-number bytes are
// set to the folder's own number and their "in use" marks cleared. 0, or the main-memory code of the failed
// step (MCS_CORE_NO_ROOM when the placeholder does not fit).
int PlaceDirRegion(const McsName& dir, const char* placeholder, std::uint8_t placeholderType, const std::uint8_t* region,
                   std::uint32_t size, std::uint16_t count, std::uint8_t flags);

// Whether a folder of that name may be in a pack of the mode.
bool PackDirAllowed(const char* name8, int mode);

// Checks a pack held in the PC's order (header, image and directory part:
// size bytes) for the mode: 0, NOTEBOOK_VERSION or NOTEBOOK_NOT_PACK. The
// caller compares the header's total with what holds the pack.
int PackCheck(int mode, const std::uint8_t* pack, std::uint32_t size);
