// The dynamic memory of folder "@DYNA": D_MEM keeps a whole dynamic set-up
// (settings, conditions, letters, window and the twenty graph functions), and
// D_MEMG the frame images computed for it.
#pragma once

#include "calcsys/memory/DynaCond.h"
#include "calcsys/graph/apps/DynaGraph.h"

#include <cstdint>

// D_MEM's fixed part: 14 setup bytes and the count, COND, A..Z, r and theta,
// VWIN and twenty headers; the texts follow.
constexpr std::uint32_t kDynaMemHeaderBytes = 16;
constexpr std::uint32_t kDynaMemFixedBytes = 16 + 44 + 26 * 24 + 2 * 24 + 132 + 20 * 4;
constexpr int kDynaMemSetupCount = 12;
// The setup items kept, in their order.
extern const std::uint8_t kDynaMemSetupItems[kDynaMemSetupCount];

// Result codes besides the item interface's.
enum : int {
    kDynaMemShort = 50,  // not enough main memory
    kDynaMemMissing = 66, // no D_MEM
};

// Stores the current set-up in D_MEM, and the frames (when given) in D_MEMG:
// 0 or a non-zero code.
int DynaStoreMemory(DynaFrames frames, const DynaCond* cond);
// Restores the set-up from D_MEM and COND into *cond: 0 or a non-zero code;
// a damaged D_MEM gives 4 with nothing changed.
int DynaRecallMemory(DynaVarInfo* info, DynaCond* cond);
// The frames of D_MEMG: its data and size, or null when it is missing.
const std::uint8_t* DynaStoredFrames(std::uint32_t* size);
