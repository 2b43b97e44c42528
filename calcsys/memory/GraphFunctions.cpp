// Function items, graph functions and graph memories.
#include "calcsys/memory/GraphFunctions.h"

#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/ItemText.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"

#include <cstring>
#include <vector>

namespace {

const char kGraphDir[] = "@GRAPH";
// An item starts with its type in bytes 0 and 1, its flags in byte 2 and its colour in byte 3; the
// text follows.
constexpr std::uint32_t kHeader = sizeof(FuncItem);
constexpr std::uint32_t kTextLimit = 256;

// The graph settings a graph memory keeps, in their stored order.
constexpr int kGMemSetup[15] = {24, 25, 33, 34, 35, 26, 86, 44, 19, 42, 27, 28, 29, 30, 43};
constexpr int kGMemDualIndex = 3;               // setup item 34 among them
// Bytes 0 to 14 hold the settings above and bytes 15 and 16 the count; bytes 17 to 19 are zero
// filler up to the first window.
constexpr std::uint32_t kGMemCountAt = 15;      // u16 function count
constexpr std::uint32_t kGMemWindowAt = 20;     // "VWIN", then "VWINR" when dual screen is 0
constexpr std::uint32_t kWindow = sizeof(ViewWindow);

// The pointer leads into the item's own data. A write to the items may move that data, so locate
// again after one instead of keeping the pointer.
bool Locate(int kind, const char* name, std::uint8_t** data, std::uint32_t* size)
{
    return McsPointerByKind(kind, name, size, data) == MCS_OK;
}

// Creates a header-only item.
int CreateHeader(int kind, const char* name, int type, int colour)
{
    // The item ends right after the header, without even a terminator; FuncItemTextPtr reads such
    // an item as an empty text.
    FuncItem h{static_cast<std::uint16_t>(type), 0, static_cast<std::uint8_t>(colour)};
    return McsCreateByKind(kind, name, kHeader, &h) == MCS_OK ? 0 : kErrMemory;
}

// Writes header (when given) and the first length bytes of text with a
// terminator, creating the item when missing (with the given header, else
// type 0, flags 0, colour 2) and cutting what an older, longer text leaves.
int StoreText(int kind, const char* name, const std::uint8_t* header, const TokByte* text, std::uint32_t length)
{
    const std::uint32_t size = ItemPad4(kHeader + length + 1);
    std::vector<std::uint8_t> bytes(size, 0);
    std::uint8_t* data = nullptr;
    std::uint32_t have = 0;
    const bool exists = Locate(kind, name, &data, &have);
    // A given header wins, then the one the item already has, so that changing a formula keeps its
    // type, flags and colour.
    if (header != nullptr)
        std::memcpy(bytes.data(), header, kHeader);
    else if (exists && have >= kHeader)
        std::memcpy(bytes.data(), data, kHeader);
    else
        bytes[3] = kFuncDefaultColour;
    // The whole new content is gathered in bytes before the item is written, because a write may
    // move what data points at. The zero fill gives the terminator and the padding.
    if (length > 0)
        std::memcpy(bytes.data() + kHeader, text, length);
    if (!exists)
        return McsCreateByKind(kind, name, size, bytes.data()) == MCS_OK ? 0 : kErrMemory;
    // A longer text grows the item first, writing only past its old end: a
    // write by kind overwrites what fits before it grows, so with main memory
    // full the old text would be lost to a cut-off new one.
    if (have < size && McsWriteByKind(kind, name, size - have, bytes.data() + have, have) >= MCS_ERR_KIND0)
        return kErrMemory;
    // The growth rounds to 4: the cut below takes what lies past the new size.
    if (!Locate(kind, name, &data, &have))
        return kErrMemory;
    // The item now has at least size bytes, so this write stays inside it. Growing from 8 to 16
    // bytes, for example, first writes bytes 8 to 15 and then all 16 from the start.
    const int rc = McsWriteByKind(kind, name, size, bytes.data(), 0);
    // Write codes below MCS_ERR_KIND0 do not count as failures, while a creation or a cut must
    // return MCS_OK.
    if (rc >= MCS_ERR_KIND0)
        return kErrMemory;
    // An item of 40 bytes that takes 16 loses 24 bytes from offset 16 on.
    if (have > size && McsCutByKind(kind, name, have - size, size) != MCS_OK)
        return kErrMemory;
    return 0;
}

// Overwrites count bytes at offset at, one for the colour and two for the type, and leaves the
// rest of the item as it is.
int WriteHeaderByte(int kind, const char* name, std::uint32_t at, const void* value, std::uint32_t count)
{
    return McsWriteByKind(kind, name, count, value, at) >= MCS_ERR_KIND0 ? kErrMemory : 0;
}

// Each graph function setter, the store and the delete call this before their own work, even when
// nothing changes afterwards, as when GraphFuncSetText gets an empty text.
void DropGraph()
{
    GraphTableDelete();
}

} // namespace

// ---- function items

const TokByte* FuncItemTextPtr(int kind, const char* name)
{
    // Static, so the pointer stays valid after the return. Callers can tell an empty formula,
    // which gives this, from a missing item, which gives null.
    static const TokByte kEmpty[1] = {0};
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (!Locate(kind, name, &data, &size))
        return nullptr;
    // A header-only item has no formula: its data ends at byte 4. A formula
    // is read token by token up to a terminator at a token start; one without
    // such a terminator inside the item (the last zero taken as the second
    // byte of a two-byte token) is no text, as if the item were missing.
    if (size <= kHeader)
        return kEmpty;
    const TokByte* text = data + kHeader;
    const std::uint32_t room = size - kHeader;
    const std::uint32_t length = ItemTextLength(text, room);
    // The length is compared first: when no terminator is found within the room, text[length]
    // would lie past the item.
    return length < room && text[length] == 0 ? text : nullptr;
}

// Returns 0 for a missing item as well as for type 0, so the result alone does not show that the
// item exists.
int FuncItemGetType(int kind, const char* name)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (!Locate(kind, name, &data, &size) || size < kHeader)
        return 0;
    std::uint16_t type = 0;
    std::memcpy(&type, data, 2);
    return type;
}

// A missing item gives 0, not the default colour that a newly created item gets.
int FuncItemGetColor(int kind, const char* name)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (!Locate(kind, name, &data, &size) || size < kHeader)
        return 0;
    return data[3];
}

int FuncItemTestFlags(int kind, const char* name, int mask)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (!Locate(kind, name, &data, &size) || size < kHeader)
        return 0;
    // Every bit of the mask must be set: flags 0x01 with mask 0x03 give 0. Only the low 8 bits of
    // the mask count, and a zero mask gives 1 for any item with a full header.
    return (data[2] & mask) == (mask & 0xFF) ? 1 : 0;
}

TokByte* FuncItemCopyText(int kind, const char* name, TokByte* buffer)
{
    buffer[0] = 0;
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    // An item over the limit gives an empty text, not a cut one. The limit counts the header, so
    // the buffer must hold kFuncCopyLimit - kHeader bytes. The bytes are copied as stored, and no
    // terminator is added.
    if (!Locate(kind, name, &data, &size) || size <= kHeader || size > kFuncCopyLimit)
        return buffer;
    std::memcpy(buffer, data + kHeader, size - kHeader);
    return buffer;
}

int FuncItemSetText(int kind, const char* name, const TokByte* text, int whole, std::uint32_t room)
{
    // An empty text is no way to clear a formula: it returns 0, as success does, and the old item
    // stays.
    if (text == nullptr || room == 0 || text[0] == 0)
        return 0;
    return StoreText(kind, name, nullptr, text, ItemTextCut(text, whole, room));
}

int FuncItemStore(int kind, const char* name, const std::uint8_t header[4], const TokByte* text)
{
    const TokByte empty[1] = {0};
    // Here, unlike in FuncItemSetText, an empty or null text is stored, so the old formula is
    // replaced by an empty one under the new header.
    if (text == nullptr)
        text = empty;
    return StoreText(kind, name, header, text, ItemTextCut(text, 0));
}

int FuncItemSetColor(int kind, const char* name, int colour)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    // Setting the colour of a missing item creates it with type 0 and no text.
    if (!Locate(kind, name, &data, &size))
        return CreateHeader(kind, name, 0, colour);
    const std::uint8_t c = static_cast<std::uint8_t>(colour);
    return WriteHeaderByte(kind, name, 3, &c, 1);
}

int FuncItemSetType(int kind, const char* name, int type)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (!Locate(kind, name, &data, &size))
        return CreateHeader(kind, name, type, kFuncDefaultColour);
    const std::uint16_t t = static_cast<std::uint16_t>(type);
    return WriteHeaderByte(kind, name, 0, &t, 2);
}

int FuncItemSetFlags(int kind, const char* name, int on, int mask)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (!Locate(kind, name, &data, &size) || size < kHeader)
        return 0;
    // Changes the flags byte in place, without a write call, so the item neither moves nor grows.
    // Flags 0x05 with mask 0x04 become 0x01 when on is 0. A missing item is not created, and the
    // result is 0 in either case.
    data[2] = static_cast<std::uint8_t>(on != 0 ? (data[2] | mask) : (data[2] & ~mask));
    return 0;
}

// ---- graph functions

char* GraphFuncName(int n, char* buffer) { return IntToDecimal(n, buffer); }

const TokByte* GraphFuncGetText(int n)
{
    // Twelve bytes hold the longest 32-bit number in decimal: a sign, ten digits and the
    // terminator.
    char name[12];
    return FuncItemTextPtr(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name));
}

std::uint8_t* GraphFuncGetHeader(int n, std::uint8_t header[4])
{
    char name[12];
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    // A missing function gives four zero bytes, so the caller's buffer is set in every case.
    std::memset(header, 0, kHeader);
    if (Locate(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name), &data, &size) && size >= kHeader)
        std::memcpy(header, data, kHeader);
    return header;
}

std::uint32_t GraphFuncItemSize(int n)
{
    char name[12];
    std::uint32_t size = 0;
    return McsSelectByKind(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name), &size) == MCS_OK ? size : 0;
}

std::uint32_t GraphFuncGetTextSize(int n)
{
    const std::uint32_t size = GraphFuncItemSize(n);
    // This is the stored room after the header, with terminator and padding, not the length of the
    // formula.
    return size > kHeader ? size - kHeader : 0;
}

TokByte* GraphFuncCopyText(int n, TokByte* buffer)
{
    char name[12];
    return FuncItemCopyText(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name), buffer);
}

int GraphFuncGetType(int n)
{
    char name[12];
    return FuncItemGetType(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name));
}

int GraphFuncGetColor(int n)
{
    char name[12];
    return FuncItemGetColor(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name));
}

int GraphFuncIsSelected(int n, int mask)
{
    char name[12];
    return FuncItemTestFlags(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name), mask);
}

int GraphFuncSetText(int n, const TokByte* text, std::uint32_t room)
{
    char name[12];
    DropGraph();
    return FuncItemSetText(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name), text, 1, room);
}

int GraphFuncSetColor(int n, int colour)
{
    char name[12];
    DropGraph();
    return FuncItemSetColor(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name), colour);
}

int GraphFuncSetType(int n, int type)
{
    char name[12];
    DropGraph();
    return FuncItemSetType(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name), type);
}

int GraphFuncSetFlags(int n, int on, int mask)
{
    char name[12];
    DropGraph();
    return FuncItemSetFlags(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name), on, mask);
}

int GraphFuncDelete(int n)
{
    char name[12];
    DropGraph();
    // Returns the deletion's own code, not 0 or kErrMemory. GMemRecall ignores it, since it
    // deletes by number whether or not the function exists.
    return McsDeleteByKind(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name));
}

int GraphFuncStore(int n, const std::uint8_t header[4], const TokByte* text)
{
    char name[12];
    DropGraph();
    return FuncItemStore(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name), header, text);
}

// ---- graph memories

char* GMemItemName(int n, char* buffer)
{
    // With up to 11 characters of number, the name needs at most 4 + 11 + 1 = 16 bytes, the size
    // that both callers provide.
    char digits[12];
    std::strcpy(buffer, "GMEM");
    std::strcat(buffer, IntToDecimal(n, digits));
    return buffer;
}

// Packs the settings, the V-Windows and all graph functions into one item. The order is settings,
// count, filler, window, right window when dual screen is 0, all headers, then all texts.
// GMemRecall finds each part by its position, so the two must change together.
int GMemStore(int n)
{
    char name[16];
    GMemItemName(n, name);
    const bool dual = SetupGetByte(SETUP_DUAL_SCREEN) == 0;

    // The functions' headers and texts as they stand.
    std::uint8_t headers[kGraphFuncCount][4];
    std::uint32_t lengths[kGraphFuncCount];
    std::uint32_t needed = kGMemWindowAt + kWindow + (dual ? kWindow : 0);
    for (int i = 0; i < kGraphFuncCount; ++i) {
        char fn[12];
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        std::memset(headers[i], 0, 4);
        lengths[i] = 0;
        if (Locate(MCS_KIND_GRAPH_FUNC, GraphFuncName(i + 1, fn), &data, &size) && size >= kHeader) {
            std::memcpy(headers[i], data, kHeader);
            lengths[i] = ItemTextLength(data + kHeader, size - kHeader);
        }
        // A missing function still takes 5 bytes, a zero header and a lone terminator, which keeps
        // the others at their places.
        needed += kHeader + 1 + lengths[i];
    }

    std::uint32_t free = 0;
    McsMemoryInfo(nullptr, nullptr, &free);
    std::uint32_t old = 0;
    const bool exists = McsSelectByName(kGraphDir, name, &old) == MCS_OK;
    // The old item's size counts as free, because it is deleted before the new one is created.
    if (needed > free + (exists ? old : 0))
        return kGMemNoRoom;

    // The V-Windows, made from the INIT preset when missing.
    ViewWindow window{};
    ViewWindow right{};
    // Reading again after the preset is made fills window. A failure returns while the old graph
    // memory is still there.
    if (VWinGet(&window) != 0 && (VWinSetInit(1) != 0 || VWinGet(&window) != 0))
        return kGMemNoRoom;
    if (dual && VWinRGet(&right) != 0 && (VWinSetInit(0) != 0 || VWinRGet(&right) != 0))
        return kGMemNoRoom;

    std::vector<std::uint8_t> item;
    item.reserve(needed);
    for (int s : kGMemSetup)
        item.push_back(SetupGetByte(s));
    const std::uint16_t count = kGraphFuncCount;
    // The low byte goes first, as GMemRecall puts the count together again.
    item.push_back(static_cast<std::uint8_t>(count & 0xFF));
    item.push_back(static_cast<std::uint8_t>(count >> 8));
    item.resize(kGMemWindowAt, 0);
    const auto* w = reinterpret_cast<const std::uint8_t*>(&window);
    item.insert(item.end(), w, w + kWindow);
    if (dual) {
        const auto* r = reinterpret_cast<const std::uint8_t*>(&right);
        item.insert(item.end(), r, r + kWindow);
    }
    for (auto& h : headers)
        item.insert(item.end(), h, h + 4);
    // Texts are copied only now: the V-Window writes above may have moved them.
    for (int i = 0; i < kGraphFuncCount; ++i) {
        char fn[12];
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        // The lengths measured at the start still hold, since only the place of the texts can have
        // changed; the header needs no second look, having been copied already.
        if (lengths[i] > 0 && Locate(MCS_KIND_GRAPH_FUNC, GraphFuncName(i + 1, fn), &data, &size))
            item.insert(item.end(), data + kHeader, data + kHeader + lengths[i]);
        item.push_back(0);
    }

    // The old item goes only once the new content is complete in memory.
    if (exists)
        McsDeleteByName(kGraphDir, name);
    return McsCreateByName(kGraphDir, name, static_cast<std::uint32_t>(item.size()), item.data());
}

// Checks the room first, then copies the item out, restores the settings and windows, and replaces
// all graph functions. A graph memory that does not exist returns 0 and changes nothing.
int GMemRecall(int n)
{
    char name[16];
    GMemItemName(n, name);
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByName(kGraphDir, name, &size, &data) != MCS_OK)
        return 0;
    std::uint8_t head[kGMemCountAt + 2];
    if (const int rc = McsReadCurrent(1, sizeof head, head); rc != MCS_OK)
        return rc;
    // Only functions 1 to 20 exist; a larger count from an imported image is cut.
    int count = head[kGMemCountAt] | head[kGMemCountAt + 1] << 8;
    if (count > kGraphFuncCount)
        count = kGraphFuncCount;
    // Zero means that a right window is stored, the same test that GMemStore makes when it writes
    // one.
    const bool storedDual = head[kGMemDualIndex] == 0;

    if (storedDual) {
        ViewWindow right{};
        // A missing right window is made before the free memory is measured, so the figure below
        // already allows for it.
        if (VWinRGet(&right) != 0 && VWinSetInit(0) != 0)
            return kGMemNoRoom;
    }
    const std::uint32_t fixed = storedDual ? 281u : 149u;
    // An item of 500 bytes without a right window needs 351. A smaller item than the fixed part
    // gives 0, where the unsigned subtraction would wrap.
    const std::uint32_t needed = size > fixed ? size - fixed : 0;
    std::uint32_t available = 0;
    McsMemoryInfo(nullptr, nullptr, &available);
    for (int i = 1; i <= count; ++i) {
        const std::uint32_t s = GraphFuncItemSize(i);
        // The present functions are deleted before the stored ones are written, so their space
        // counts as available: one of 32 bytes adds 52.
        if (s > 0)
            available += s + 20;
    }
    if (available < needed)
        return kGMemNoRoom;

    // The item is copied out: the writes below move the arena's data.
    if (McsPointerByName(kGraphDir, name, &size, &data) != MCS_OK)
        return MCS_ERR_NOT_FOUND;
    const std::vector<std::uint8_t> item(data, data + size);

    for (int i = 0; i < 15; ++i)
        SetupSetByte(kGMemSetup[i], head[i]);
    ViewWindow window{};
    if (item.size() < kGMemWindowAt + kWindow)
        return MCS_ERR_READ_RANGE;
    std::memcpy(&window, item.data() + kGMemWindowAt, kWindow);
    VWinSet(&window);
    std::uint32_t at = kGMemWindowAt + kWindow;
    // The loop above has just restored this setting, so it describes the stored item and not the
    // screen as it was before the recall.
    if (SetupGetByte(SETUP_DUAL_SCREEN) == 0) {
        if (item.size() < at + kWindow)
            return MCS_ERR_READ_RANGE;
        std::memcpy(&window, item.data() + at, kWindow);
        VWinRSet(&window);
        at += kWindow;
    }

    // Functions beyond the stored count go as well, so none of the earlier set is left among the
    // recalled ones.
    for (int i = 1; i <= kGraphFuncCount; ++i)
        GraphFuncDelete(i);
    // The texts start after the whole table of headers: with 20 functions, 80 bytes past at.
    std::uint32_t textAt = at + 4u * static_cast<std::uint32_t>(count);
    for (int i = 1; i <= count; ++i) {
        const std::uint32_t headerAt = at + 4u * static_cast<std::uint32_t>(i - 1);
        // An item that ends early stops the recall here with result 0; the functions stored so far
        // stay.
        if (textAt >= item.size() || headerAt + 4 > item.size())
            break;
        const std::uint32_t room = static_cast<std::uint32_t>(item.size()) - textAt;
        // At most 256 bytes of a text are taken; the next text follows its terminator.
        const std::uint32_t length = ItemTextLength(item.data() + textAt, room < kTextLimit ? room : kTextLimit);
        // One byte more than the limit, all zero, so that a text of the full 256 bytes still has a
        // terminator.
        TokByte text[kTextLimit + 1] = {};
        std::memcpy(text, item.data() + textAt, length);
        // A function with an empty text is not created again, whatever its header holds.
        if (length > 0) {
            const int rc = GraphFuncStore(i, item.data() + headerAt, text);
            if (rc != 0)
                return rc;
        }
        // The step uses the full length, not the cut one: of a 300-byte text 256 bytes are stored,
        // yet the position moves on by 301. Stepping by the cut length would read the rest as the
        // next function's text.
        textAt += ItemTextLength(item.data() + textAt, room) + 1;
    }
    return 0;
}
