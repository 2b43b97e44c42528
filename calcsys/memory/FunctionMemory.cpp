/*
 * Stores and fetches token texts as named items through the Mcs calls: one item per function
 * memory, and a linear and a natural-display copy of the clipboard. The getters all go through one
 * lookup that hands out a pointer into the item's own data. Both clipboard stores work out the
 * room first, counting what the old pair will give back, then delete the pair and create the new
 * one. If the second creation fails, the first item is deleted too, so one new copy never stands
 * beside a missing one by accident.
 */
#include "calcsys/memory/FunctionMemory.h"

#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/ItemText.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/NotebookRoom.h"
#include "calcsys/memory/MathText.h"

#include <cstring>
#include <vector>

namespace {

const char kClip[] = "CLIP";
const char kNatClip[] = "NAT_CLIP";
// Counted on top of each item's data, both in what deleting an item gives back and in what
// creating one takes.
constexpr std::uint32_t kEntrySize = 20;
// Room for the linear form of a natural-display text.
constexpr std::uint32_t kLinearRoom = 1024;

const TokByte* TextOf(int kind, const char* name, std::uint32_t* length)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByKind(kind, name, &size, &data) != MCS_OK) {
        if (length != nullptr)
            *length = 0;
        return nullptr;
    }
    // The length stops at the text's terminator, so it can be smaller than the item size.
    if (length != nullptr)
        *length = ItemTextLength(data, size);
    return data;
}

// Item size + its entry for each clipboard item that exists.
std::int64_t ClipFreed()
{
    std::int64_t freed = 0;
    for (const char* name : {kClip, kNatClip}) {
        std::uint32_t size = 0;
        if (McsSelectByKind(MCS_KIND_CLIP, name, &size) == MCS_OK)
            freed += size + kEntrySize;
    }
    return freed;
}

// A need of zero or less must be answered here: as an unsigned number a negative one would ask for
// a huge amount of room.
bool HasRoom(std::int64_t needed) { return needed <= 0 || RevDirHasRoom(static_cast<std::uint32_t>(needed)) != 0; }

// Bytes the text and its terminator take, rounded up to a multiple of 4: length 3 gives 4, lengths
// 4 to 7 give 8.
std::int64_t Cleared(std::uint32_t length) { return (length + 4) & ~3u; }

// Creates the clipboard item from length bytes of text and a terminator.
int CreateText(const char* name, const TokByte* text, std::uint32_t length)
{
    // The zero fill supplies the terminator. With length 0 the text pointer is not touched, so it
    // may be null.
    std::vector<std::uint8_t> bytes(length + 1, 0);
    if (length > 0)
        std::memcpy(bytes.data(), text, length);
    return McsCreateByKind(MCS_KIND_CLIP, name, length + 1, bytes.data());
}

void DeleteBoth()
{
    McsDeleteByKind(MCS_KIND_CLIP, kClip);
    McsDeleteByKind(MCS_KIND_CLIP, kNatClip);
}

// Base-n tokens have no natural-display form.
bool HasBaseNToken(const TokByte* text, std::uint32_t length)
{
    const TokByte* pos = text;
    const TokByte* end = text + length;
    TokenCell cell{1, 0};
    for (;;) {
        NextToken(&cell, &pos, end);
        if (cell.lead == 0)
            return false;
        // The values listed below count only as one-byte tokens, so a two-byte token is passed
        // over by its lead byte.
        if (TokIsLeadByte(cell.lead))
            continue;
        switch (cell.lead) {
        case 0x1A: case 0x1B: case 0x1C: case 0x1D: case 0x1E: case 0x1F:
        case 0x84: case 0x94: case 0xA4: case 0xB4:
            return true;
        default:
            break;
        }
    }
}

} // namespace

char* FMemItemName(int n, char* buffer)
{
    // The buffer needs 9 bytes. The number goes in as a raw byte, not as digits: n = 3 gives
    // "FMEM" followed by the byte 3.
    std::memset(buffer, 0, 9);
    std::memcpy(buffer, "FMEM", 4);
    buffer[4] = static_cast<char>(n);
    return buffer;
}

int FMemGetLength(int n)
{
    char name[9];
    std::uint32_t length = 0;
    TextOf(MCS_KIND_FMEM, FMemItemName(n, name), &length);
    return static_cast<int>(length);
}

const TokByte* FMemGetText(int n)
{
    char name[9];
    return TextOf(MCS_KIND_FMEM, FMemItemName(n, name), nullptr);
}

int FMemStore(int n, const TokByte* text)
{
    char name[9];
    FMemItemName(n, name);
    const std::uint32_t length = static_cast<std::uint32_t>(TokByteLength(text));
    std::uint32_t size = 0;
    if (McsSelectByKind(MCS_KIND_FMEM, name, &size) == MCS_OK)
        McsDeleteByKind(MCS_KIND_FMEM, name);
    // An empty text still makes an item, of one zero byte.
    std::vector<std::uint8_t> bytes(length + 1, 0);
    if (length > 0)
        std::memcpy(bytes.data(), text, length);
    return McsCreateByKind(MCS_KIND_FMEM, name, length + 1, bytes.data());
}

int ClipGetLength()
{
    std::uint32_t length = 0;
    TextOf(MCS_KIND_CLIP, kClip, &length);
    return static_cast<int>(length);
}

const TokByte* ClipGetText() { return TextOf(MCS_KIND_CLIP, kClip, nullptr); }

int NatClipGetLength()
{
    std::uint32_t length = 0;
    TextOf(MCS_KIND_CLIP, kNatClip, &length);
    return static_cast<int>(length);
}

const TokByte* NatClipGetText() { return TextOf(MCS_KIND_CLIP, kNatClip, nullptr); }

int ClipStore(const TokByte* text, std::uint32_t length)
{
    if (text == nullptr)
        length = 0;
    // Both items are reckoned with the same text. For 5 bytes that is 2 * 8 + 2 * 20 = 56; if two
    // old items of size 8 exist, they free 2 * 28 = 56 and nothing more is needed.
    const std::int64_t needed = 2 * Cleared(length) + 2 * kEntrySize - ClipFreed();
    if (!HasRoom(needed))
        return MCS_ERR_MEMORY_FULL;
    DeleteBoth();
    int rc = CreateText(kClip, text, length);
    if (rc != MCS_OK)
        return rc;
    rc = CreateText(kNatClip, text, length);
    if (rc != MCS_OK) {
        McsDeleteByKind(MCS_KIND_CLIP, kClip);
        return rc;
    }
    // The room was reckoned for both copies, and only now is the natural-display one dropped
    // again, leaving "CLIP" alone.
    if (length > 0 && HasBaseNToken(text, length))
        McsDeleteByKind(MCS_KIND_CLIP, kNatClip);
    return MCS_OK;
}

int NatClipStore(const TokByte* text, std::uint32_t length)
{
    if (text == nullptr)
        length = 0;
    // Two terminating zeros: a lead byte in the text's last byte still ends
    // before the buffer does.
    std::vector<TokByte> source(length + 2, 0);
    if (length > 0)
        std::memcpy(source.data(), text, length);
    std::vector<TokByte> linear(kLinearRoom, 0);
    MathToLinear(source.data(), linear.data(), static_cast<int>(kLinearRoom), 0, 2);
    // Measured one byte short of the buffer, which leaves a place for the terminator. The two
    // copies differ in length here, so the room below is summed from each.
    const std::uint32_t linearLength = ItemTextLength(linear.data(), kLinearRoom - 1);

    const std::int64_t needed = Cleared(linearLength) + Cleared(length) + 2 * kEntrySize - ClipFreed();
    if (!HasRoom(needed))
        return MCS_ERR_MEMORY_FULL;
    DeleteBoth();
    int rc = CreateText(kNatClip, source.data(), length);
    if (rc != MCS_OK)
        return rc;
    rc = CreateText(kClip, linear.data(), linearLength);
    if (rc != MCS_OK) {
        McsDeleteByKind(MCS_KIND_CLIP, kNatClip);
        return rc;
    }
    return MCS_OK;
}

int SystemItemDelete(const char* name)
{
    std::uint32_t size = 0;
    const int rc = McsSelectByKind(MCS_KIND_PROGRAM, name, &size);
    if (rc != MCS_OK)
        return rc;
    return McsDeleteByKind(MCS_KIND_PROGRAM, name);
}
