/*
 * Keeps a list of entered token lines in one memory item of the current folder. The reading
 * functions and the add load the item afresh, copy its bytes into a local History and split them
 * into entries, so no state stays here between calls and a folder change takes effect at the next
 * call. Adding a line rebuilds the whole content from the entries that still fit, writes it from
 * offset 0 and then cuts off any leftover tail. Entry numbers shift when old entries drop out, so
 * a number is good only until the next add.
 */
#include "calcsys/eval/apps/ReplayHistory.h"

#include "calcsys/memory/ItemText.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"

#include <cstring>
#include <vector>

namespace {

const char kReplay[] = "REPLAY";
constexpr int kSetupReplayMode = 10;

struct Entry {
    std::uint32_t start;
    std::uint32_t length;
};

struct History {
    std::vector<std::uint8_t> bytes;
    std::vector<Entry> entries;
    // Offset just after the last entry's terminator.
    std::uint32_t End() const { return entries.empty() ? 0 : entries.back().start + entries.back().length + 1; }
};

// Splits the item into entries: a zero byte ends one when the byte before it
// is not zero or is the second byte of a two-byte token; zeros after the last
// entry are padding.
void Split(History* h)
{
    const std::vector<std::uint8_t>& b = h->bytes;
    const std::uint32_t size = static_cast<std::uint32_t>(b.size());
    std::uint32_t start = 0;
    bool afterTrail = false;
    std::uint32_t p = 0;
    while (p < size) {
        // The second byte is skipped unread, so a zero there does not end the entry; afterTrail
        // then lets a zero right after such a token count as a terminator.
        if (TokIsLeadByte(b[p])) {
            p += 2;
            afterTrail = true;
            continue;
        }
        if (b[p] == 0) {
            if (p > 0 && (b[p - 1] != 0 || afterTrail))
                h->entries.push_back({start, p - start});
            // The start moves past padding zeros too, so it is right for whatever entry follows
            // them.
            start = p + 1;
        }
        afterTrail = false;
        ++p;
    }
}

// The current folder's history; false when it is missing.
bool Load(History* h)
{
    char dir[9];
    GetCurrentFolder(dir);
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByName(dir, kReplay, &size, &data) != MCS_OK)
        return false;
    h->bytes.assign(data, data + size);
    Split(h);
    return true;
}

// Number 0 and number count both give the newest entry. The pointer leads into h.entries and dies
// with the History.
const Entry* Find(const History& h, int i)
{
    const int count = static_cast<int>(h.entries.size());
    if (count == 0 || i < 0 || i > count)
        return nullptr;
    return &h.entries[static_cast<std::size_t>(i == 0 ? count - 1 : i - 1)];
}

} // namespace

int ReplayCount()
{
    History h;
    return Load(&h) ? static_cast<int>(h.entries.size()) : 0;
}

int ReplayEntryLength(int i)
{
    History h;
    if (!Load(&h))
        return -1;
    // This comes before Find, which answers null for an empty history and would turn the 0 into
    // -1.
    if (h.entries.empty())
        return 0;
    const Entry* e = Find(h, i);
    return e == nullptr ? -1 : static_cast<int>(e->length);
}

TokByte* ReplayGetEntry(int i, TokByte* buffer)
{
    History h;
    if (!Load(&h))
        return nullptr;
    const Entry* e = Find(h, i);
    // An entry longer than any the history stores (a damaged item) would not fit the buffer.
    if (e == nullptr || e->length + 1 > kReplayLimit)
        return nullptr;
    std::memcpy(buffer, h.bytes.data() + e->start, e->length);
    buffer[e->length] = 0;
    return buffer;
}

int ReplayAdd(const TokByte* text)
{
    const std::uint32_t n = static_cast<std::uint32_t>(TokByteLength(text));
    // A line over 255 bytes fits into no history, however many entries go.
    if (n + 1 > kReplayLimit)
        return kReplayTooLong;
    char dir[9];
    GetCurrentFolder(dir);
    History h;
    if (!Load(&h)) {
        // The new vector is zero filled, so the terminator and the padding are already there: a
        // 5-byte line takes 8 bytes, three of them zero.
        std::vector<std::uint8_t> bytes(ItemPad4(n + 1), 0);
        if (n > 0)
            std::memcpy(bytes.data(), text, n);
        const int rc = McsCreateByName(dir, kReplay, static_cast<std::uint32_t>(bytes.size()), bytes.data());
        if (rc != MCS_OK)
            return rc;
        // This byte is set only when the item is created; later adds leave it alone.
        SetupSetByte(kSetupReplayMode, SetupGet(SETUP_MODE) != 0 ? 1 : 0);
        return MCS_OK;
    }

    const std::uint32_t used = h.End();
    std::uint32_t total = used + n + 1;
    std::size_t first = 0;
    // With 250 bytes used and a 20-byte line the total is 271; dropping two 9-byte entries takes
    // off 10 each and leaves 251.
    while (total > kReplayLimit && first < h.entries.size()) {
        total -= h.entries[first].length + 1;
        ++first;
    }
    std::uint32_t free = 0;
    McsMemoryInfo(nullptr, nullptr, &free);
    // The bytes in use count as available because the write replaces them. The check stands before
    // the write, so a refusal leaves the history unchanged.
    if (free + used < total)
        return MCS_ERR_MEMORY_FULL;

    std::vector<std::uint8_t> content;
    content.reserve(ItemPad4(total));
    for (std::size_t k = first; k < h.entries.size(); ++k) {
        const Entry& e = h.entries[k];
        content.insert(content.end(), h.bytes.begin() + e.start, h.bytes.begin() + e.start + e.length);
        content.push_back(0);
    }
    content.insert(content.end(), text, text + n);
    content.push_back(0);
    content.resize(ItemPad4(static_cast<std::uint32_t>(content.size())), 0);

    const std::uint32_t size = static_cast<std::uint32_t>(content.size());
    const std::uint32_t old = static_cast<std::uint32_t>(h.bytes.size());
    const int rc = McsWriteByName(dir, kReplay, size, content.data(), 0);
    // Codes below MCS_ERR_KIND0 count as success here, unlike in the other calls, which accept
    // MCS_OK alone.
    if (rc >= MCS_ERR_KIND0)
        return rc;
    // Writing a shorter content does not by itself remove the old tail, whose bytes would be split
    // into entries again at the next load.
    if (old > size) {
        const int cut = McsCutByName(dir, kReplay, old - size, size);
        if (cut != MCS_OK)
            return cut;
    }
    return MCS_OK;
}

void ReplayDelete()
{
    char dir[9];
    GetCurrentFolder(dir);
    McsDeleteByName(dir, kReplay);
}
