// The dynamic memory: D_MEM and D_MEMG of folder "@DYNA".
#include "calcsys/graph/apps/DynaMemory.h"

#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/ItemText.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"

#include <cstring>
#include <vector>

// Saves the dynamic graph set-up as one packed memory item, with its frame images in a second
// item, and puts the set-up back on recall. Storing builds the whole image in a local buffer,
// works out the space, and only then replaces the old items. Recalling goes the other way: it
// checks the stored bytes, copies them, tests free memory, and then overwrites the set-up,
// letters, view window and functions. Both directions share the offsets below, so a change to one
// part's place or size must hold for writer and reader alike. The frames are not restored by
// recall; they are read through their own accessor.
const std::uint8_t kDynaMemSetupItems[kDynaMemSetupCount] = {36, 25, 33, 44, 19, 42, 28, 29, 30, 24, 84, 85};

namespace dyna_memory {

constexpr const char* kDir = "@DYNA";
constexpr const char* kMemItem = "D_MEM";
constexpr const char* kFramesItem = "D_MEMG";
constexpr int kFunctionCount = 20;
// Letters lie at a fixed stride, so B starts 24 bytes after A and Z starts 600 bytes after A.
constexpr std::uint32_t kCellBytes = 24;
constexpr std::uint32_t kHeaderWordBytes = 4;
// What an item costs in main memory beside its data.
constexpr std::uint32_t kItemOverhead = 20;
// Twice the overhead of one item, charged when no D_MEM exists yet, even if no frames go with it.
constexpr std::uint32_t kNewItemsOverhead = 40;
constexpr unsigned kLetterR = 0xCD;
constexpr unsigned kLetterTheta = 0xCE;

// Offsets of D_MEM's parts.
constexpr std::uint32_t kCountAt = 14;
// Each offset is the previous one plus that part's size, so a part that grows shifts all later
// ones and makes items stored earlier unreadable at the new offsets.
constexpr std::uint32_t kCondAt = 16;
constexpr std::uint32_t kLettersAt = kCondAt + sizeof(DynaCond);
constexpr std::uint32_t kRThetaAt = kLettersAt + 26 * kCellBytes;
constexpr std::uint32_t kWindowAt = kRThetaAt + 2 * kCellBytes;
constexpr std::uint32_t kHeadersAt = kWindowAt + sizeof(ViewWindow);
constexpr std::uint32_t kTextsAt = kHeadersAt + kFunctionCount * kHeaderWordBytes;
static_assert(kTextsAt == kDynaMemFixedBytes, "the parts fill the fixed size");

std::uint32_t FreeMemory()
{
    std::uint32_t total = 0;
    std::uint32_t used = 0;
    std::uint32_t free = 0;
    McsMemoryInfo(&total, &used, &free);
    return free;
}

// Gives 0 for a missing item, so the result can be added to a sum unchecked; it can't tell missing
// from empty, which is what ItemExists is for.
std::uint32_t ItemSize(const char* name)
{
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    return McsPointerByName(kDir, name, &size, &data) == MCS_OK ? size : 0;
}

bool ItemExists(const char* name)
{
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    return McsPointerByName(kDir, name, &size, &data) == MCS_OK;
}

// The text of function n and its length (0 for a missing or empty one).
const TokByte* FunctionText(int n, std::uint32_t* length)
{
    const TokByte* text = GraphFuncGetText(n);
    const std::uint32_t size = GraphFuncGetTextSize(n);
    // Token by token: a zero that is a token's second byte (0x7F00 is Xmin)
    // ends nothing.
    *length = text == nullptr ? 0 : ItemTextLength(text, size);
    return text;
}

void Put(std::vector<std::uint8_t>& out, std::uint32_t at, const void* data, std::uint32_t count)
{
    std::memcpy(out.data() + at, data, count);
}

// D_MEM of the current set-up; false when VWIN can be neither read nor made.
bool BuildMemory(const DynaCond* cond, std::vector<std::uint8_t>& out)
{
    // First pass: measures the texts so the buffer gets its final size before any copy. Each
    // function costs its length plus one terminator, so an empty one still takes a byte; twenty
    // empty functions add 20.
    std::uint32_t texts = 0;
    for (int n = 1; n <= kFunctionCount; ++n) {
        std::uint32_t length = 0;
        FunctionText(n, &length);
        texts += length + 1;
    }
    // The zero fill matters: text terminators and the count's high byte are never written
    // separately.
    out.assign(kDynaMemFixedBytes + texts, 0);
    for (int i = 0; i < kDynaMemSetupCount; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(SetupGet(kDynaMemSetupItems[i]));
    out[kCountAt] = kFunctionCount;
    Put(out, kCondAt, cond, sizeof *cond);
    for (unsigned i = 0; i < 26; ++i) {
        complex_bcd value{};
        AlphaGet('A' + i, &value);
        Put(out, kLettersAt + i * kCellBytes, &value, kCellBytes);
    }
    const unsigned rTheta[2] = {kLetterR, kLetterTheta};
    for (unsigned i = 0; i < 2; ++i) {
        complex_bcd value{};
        AlphaGet(rTheta[i], &value);
        Put(out, kRThetaAt + i * kCellBytes, &value, kCellBytes);
    }
    ViewWindow window{};
    // The window is initialised only if the first read fails, and then read again. The order of
    // the conditions ensures this, so a readable window is never reset.
    if (VWinGet(&window) != 0 && (VWinSetInit(1) != 0 || VWinGet(&window) != 0))
        return false;
    Put(out, kWindowAt, &window, sizeof window);
    // Texts are packed back to back. With lengths 3, 0 and 5 they start at kTextsAt, kTextsAt + 4
    // and kTextsAt + 5; the position moves on even when nothing is copied, which keeps text n
    // matched to header n.
    std::uint32_t at = kTextsAt;
    for (int n = 1; n <= kFunctionCount; ++n) {
        std::uint8_t header[4] = {};
        GraphFuncGetHeader(n, header);
        Put(out, kHeadersAt + static_cast<std::uint32_t>(n - 1) * kHeaderWordBytes, header, kHeaderWordBytes);
        std::uint32_t length = 0;
        const TokByte* text = FunctionText(n, &length);
        if (length != 0)
            Put(out, at, text, length);
        at += length + 1;
    }
    return true;
}

// A D_MEM that can be read whole: the fixed part, a count of at most twenty
// and each of the count's texts ended inside the item.
bool SoundMemory(const std::uint8_t* data, std::uint32_t size)
{
    if (size < kDynaMemFixedBytes)
        return false;
    // The count is two bytes, low byte first, joined by hand so that neither alignment nor byte
    // order matters.
    const unsigned count = data[kCountAt] | (data[kCountAt + 1] << 8);
    if (count > kFunctionCount)
        return false;
    std::uint32_t at = kTextsAt;
    for (unsigned n = 0; n < count; ++n) {
        // Can't wrap below zero: the size check covers the start, and each step forward is made
        // only after a terminator was found inside the item.
        const std::uint32_t room = size - at;
        const std::uint32_t length = ItemTextLength(data + at, room);
        // The length test must come first, as it keeps the terminator read inside the item; a text
        // that fills all the room left has no terminator and is refused.
        if (length >= room || data[at + length] != 0)
            return false;
        at += length + 1;
    }
    return true;
}

} // namespace dyna_memory

int DynaStoreMemory(DynaFrames frames, const DynaCond* cond)
{
    using namespace dyna_memory;
    std::vector<std::uint8_t> memory;
    if (!BuildMemory(cond, memory))
        return kDynaMemShort;
    int error = 0;
    const int count = DynaFrameCount(cond, &error);
    const std::uint8_t* images = frames != kNullHandle ? HandleHeapBlock(frames) : nullptr;
    // Images are kept only if the block holds every frame the condition calls for; otherwise the
    // memory is stored without them.
    if (images != nullptr && (count == 0 || HandleHeapSize(frames) < static_cast<std::uint32_t>(count) * kDynaFrameBytes))
        images = nullptr;
    const std::uint32_t imageBytes = images != nullptr ? static_cast<std::uint32_t>(count) * kDynaFrameBytes : 0;
    const std::uint32_t needed = static_cast<std::uint32_t>(memory.size()) + imageBytes;
    const std::uint32_t free = FreeMemory();
    // Old items count as free space because they are deleted first. With 500 bytes free, 2000
    // released and 2400 needed, the store goes ahead. The test precedes the deletion, so a
    // shortage leaves the old memory intact.
    if (ItemExists(kMemItem)) {
        const std::uint32_t released = ItemSize(kMemItem) + (images != nullptr ? ItemSize(kFramesItem) : 0);
        if (free + released < needed)
            return kDynaMemShort;
        McsDeleteByName(kDir, kMemItem);
        if (images != nullptr)
            McsDeleteByName(kDir, kFramesItem);
    } else if (free < needed + kNewItemsOverhead) {
        return kDynaMemShort;
    }
    McsErrorCode rc = McsCreateByName(kDir, kMemItem, static_cast<std::uint32_t>(memory.size()), memory.data());
    if (rc == MCS_OK && images != nullptr) {
        // Also covers a D_MEMG left without a D_MEM, which the branch above doesn't delete.
        McsDeleteByName(kDir, kFramesItem);
        rc = McsCreateByName(kDir, kFramesItem, imageBytes, images);
    }
    // A failed creation removes both items, so no half-stored pair remains.
    if (rc != MCS_OK) {
        McsDeleteByName(kDir, kMemItem);
        McsDeleteByName(kDir, kFramesItem);
        return rc;
    }
    return 0;
}

int DynaRecallMemory(DynaVarInfo* /*info*/, DynaCond* cond)
{
    using namespace dyna_memory;
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    if (McsPointerByName(kDir, kMemItem, &size, &data) != MCS_OK)
        return kDynaMemMissing;
    // The item moves when functions are stored: work on a copy, checked whole
    // before anything changes.
    if (!SoundMemory(data, size))
        return kErrMemory;
    const std::vector<std::uint8_t> memory(data, data + size);
    const unsigned count = memory[kCountAt] | (memory[kCountAt + 1] << 8);
    // Space held by present functions and frames is credited, since both are released before the
    // stored functions are written.
    std::uint32_t existing = 0;
    for (unsigned n = 1; n <= count; ++n) {
        const std::uint32_t item = GraphFuncItemSize(static_cast<int>(n));
        if (item != 0)
            existing += item + kItemOverhead;
    }
    const DynaFrames frames = DynaCurrentFrames();
    std::uint32_t needed = count * kItemOverhead;
    if (frames != kNullHandle) {
        existing += HandleHeapSize(frames) + kItemOverhead;
        needed += kItemOverhead;
    }
    if (FreeMemory() + existing < needed)
        return kDynaMemShort;

    // From here the set-up changes: the frames and an earlier recall are
    // stale until the caller marks this recall current.
    DynaFreeFrames();
    DynaSetRecalledCurrent(false);
    for (int i = 0; i < kDynaMemSetupCount; ++i)
        SetupSet(kDynaMemSetupItems[i], memory[static_cast<std::size_t>(i)]);
    std::memcpy(cond, memory.data() + kCondAt, sizeof *cond);
    for (unsigned i = 0; i < 26; ++i) {
        complex_bcd value{};
        std::memcpy(&value, memory.data() + kLettersAt + i * kCellBytes, kCellBytes);
        AlphaSet('A' + i, &value);
    }
    const unsigned rTheta[2] = {kLetterR, kLetterTheta};
    for (unsigned i = 0; i < 2; ++i) {
        complex_bcd value{};
        std::memcpy(&value, memory.data() + kRThetaAt + i * kCellBytes, kCellBytes);
        AlphaSet(rTheta[i], &value);
    }
    ViewWindow window{};
    std::memcpy(&window, memory.data() + kWindowAt, sizeof window);
    if (const int rc = VWinSet(&window); rc != 0)
        return rc;
    // All twenty go, not just the stored count, so no function from the previous set-up survives
    // beside the recalled ones.
    for (int n = 1; n <= kFunctionCount; ++n)
        GraphFuncDelete(n);
    std::uint32_t at = kTextsAt;
    for (unsigned n = 1; n <= count; ++n) {
        const std::uint8_t* header = memory.data() + kHeadersAt + (n - 1) * kHeaderWordBytes;
        // The check above found each text's terminator at a token start.
        const TokByte* text = memory.data() + at;
        const std::uint32_t length = ItemTextLength(text, static_cast<std::uint32_t>(memory.size()) - at);
        at += length + 1;
        // An empty text means the function was absent when stored; it stays deleted, but its
        // terminator has already been stepped over.
        if (length == 0)
            continue;
        if (const int rc = GraphFuncStore(static_cast<int>(n), header, text); rc != 0)
            return rc;
    }
    return 0;
}

// Returns a pointer into the item itself, not a copy, so it must be used before anything moves or
// deletes the item. Null with no D_MEMG.
const std::uint8_t* DynaStoredFrames(std::uint32_t* size)
{
    std::uint8_t* data = nullptr;
    *size = 0;
    if (McsPointerByName(dyna_memory::kDir, dyna_memory::kFramesItem, size, &data) != MCS_OK)
        return nullptr;
    return data;
}
