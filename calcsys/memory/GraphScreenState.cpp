// The graph screen's state items in "@APLWORK".
#include "calcsys/memory/GraphScreenState.h"

#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/ItemText.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/ErrorNumbers.h"

#include <cstring>
#include <vector>

namespace {

// Keeps the state of a drawn graph as small named items under one kind of the memory system, so
// callers pass plain values and never handle the items. Fixed-size records go through Read and
// Write; formulas go through the function item calls, one item for each drawn command. A two-byte
// ring item tells which slots are in use and which is oldest, and the lookups by command number
// resolve their slot through it. GraphResetState drops the mode and the commands together with
// their values and tangent, but leaves the plotted point.
constexpr int kWork = MCS_KIND_APLWORK;
const char kGrpMode[] = "GRPMODE";
const char kComGraph[] = "COMGRAPH";
const char kPlot[] = "PLOT";
const char kComObcd[] = "COMOBCD";
const char kTangent[] = "TANGENT";
constexpr std::uint32_t kPlotSize = 17;
constexpr std::uint16_t kTypeTwoExpressions = 0x401;
constexpr TokByte kExprJoin = 0xF6;

// Used for a bad index, a missing item or a size mismatch as well as for short memory, so a caller
// can't tell these apart by the code.
int Fail() { return kErrMemory; }

// Reads count bytes of the work item; false when missing or too small.
bool Read(const char* name, void* out, std::uint32_t count)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    // A longer item is accepted and only its first count bytes are copied; on failure the output
    // stays untouched, which PlotPush relies on for its zeroed buffer.
    if (McsPointerByKind(kWork, name, &size, &data) != MCS_OK || size < count)
        return false;
    std::memcpy(out, data, count);
    return true;
}

// Writes count bytes at the offset; the item is created from init (size
// bytes) first when missing. 0, or 4.
int Write(const char* name, const void* bytes, std::uint32_t count, std::uint32_t offset, const void* init,
          std::uint32_t size)
{
    std::uint32_t have = 0;
    // The init bytes matter only on creation; an existing item keeps whatever lies outside the
    // written range. That is how one mode byte changes without disturbing the other.
    if (McsSelectByKind(kWork, name, &have) != MCS_OK && McsCreateByKind(kWork, name, size, init) != MCS_OK)
        return Fail();
    // Only codes from MCS_ERR_KIND0 upwards count as failures; lower non-zero codes pass as
    // success.
    return McsWriteByKind(kWork, name, count, bytes, offset) >= MCS_ERR_KIND0 ? Fail() : 0;
}

char* SlotName(int slot, char* buffer)
{
    char digits[12];
    std::strcpy(buffer, "COM");
    std::strcat(buffer, IntToDecimal(slot, digits));
    return buffer;
}

} // namespace

// ---- dropping the graph state

void GraphResetState()
{
    SelectFolderShiftMenus();
    GrpModeDelete();
    GraphCmdClearAll();
}

void GraphTableDelete()
{
    MatDelete(kGraphTableMatrix);
    GraphResetState();
}

int MatDeleteResetGraph(int n)
{
    const int rc = MatDelete(n);
    GraphResetState();
    return rc;
}

void GraphResetInTableModes()
{
    // With no mode item GrpModeGet gives 0, which falls to the default, so nothing is dropped.
    switch (GrpModeGet()) {
    case 5: case 6: case 8: case 9: case 10: case 13: case 14:
        GraphResetState();
        break;
    default:
        break;
    }
}

// ---- "GRPMODE"

int GrpModeSet(int mode)
{
    const std::uint8_t zero[2] = {0, 0};
    // Only the low byte is kept, so a mode of 256 would be stored as 0.
    const std::uint8_t b = static_cast<std::uint8_t>(mode);
    return Write(kGrpMode, &b, 1, 0, zero, 2);
}

int GrpModeSetSub(int sub)
{
    const std::uint8_t zero[2] = {0, 0};
    const std::uint8_t b = static_cast<std::uint8_t>(sub);
    return Write(kGrpMode, &b, 1, 1, zero, 2);
}

int GrpModeCreate()
{
    const std::uint8_t zero[2] = {0, 0};
    std::uint32_t have = 0;
    if (McsSelectByKind(kWork, kGrpMode, &have) == MCS_OK)
        return 0;
    return McsCreateByKind(kWork, kGrpMode, 2, zero) == MCS_OK ? 0 : Fail();
}

int GrpModeGet()
{
    std::uint8_t b[2];
    // A missing item and a stored mode 0 both give 0.
    return Read(kGrpMode, b, 2) ? b[0] : 0;
}

int GrpModeGetSub()
{
    std::uint8_t b[2];
    return Read(kGrpMode, b, 2) ? b[1] : 0;
}

void GrpModeDelete() { McsDeleteByKind(kWork, kGrpMode); }

// ---- drawn commands

int GraphCmdAdd(const TokByte* text, int type, int colour)
{
    if (text == nullptr || text[0] == 0)
        return 2;
    // Byte 0 is the slot of the oldest command (from 1), byte 1 the number of commands held.
    std::uint8_t ring[2] = {1, 0};
    if (!Read(kComGraph, ring, 2)) {
        ring[0] = 1;
        ring[1] = 0;
        if (McsCreateByKind(kWork, kComGraph, 2, ring) != MCS_OK)
            return Fail();
    }
    int oldest = ring[0];
    int count = ring[1];
    if (oldest < 1 || oldest > kGraphCmdSlots)
        oldest = 1;
    int slot = 0;
    // Until the ring is full, slots fill in order from 1. After that the oldest is overwritten:
    // with oldest 5 and count 30 the new command goes to slot 5 and oldest becomes 6; after slot
    // 30 it wraps to 1.
    const bool overwrite = count >= kGraphCmdSlots;
    if (!overwrite) {
        count += 1;
        slot = count;
    } else {
        count = kGraphCmdSlots;
        slot = oldest;
    }
    char name[12];
    SlotName(slot, name);
    // The text goes first because it creates a missing item with default colour and type, which
    // the next two calls replace. The ring is written only after all three succeed, so a failure
    // never raises the count.
    if (FuncItemSetText(kWork, name, text, 0) != 0 || FuncItemSetColor(kWork, name, colour) != 0 ||
        FuncItemSetType(kWork, name, type) != 0)
        return Fail();
    // The oldest slot moves on only when an old command was overwritten.
    if (overwrite)
        oldest = oldest + 1 > kGraphCmdSlots ? 1 : oldest + 1;
    else
        oldest = 1;
    ring[0] = static_cast<std::uint8_t>(oldest);
    ring[1] = static_cast<std::uint8_t>(count);
    if (McsWriteByKind(kWork, kComGraph, 2, ring, 0) >= MCS_ERR_KIND0)
        return Fail();

    // Both bits of the mask must be set; type 0x400 or 0x001 alone is left as stored.
    if ((type & kTypeTwoExpressions) == kTypeTwoExpressions) {
        // Mark where the first of the two expressions ends.
        const TokByte* formula = FuncItemTextPtr(kWork, name);
        if (formula == nullptr) {
            // The ring already lists this command, so leaving it without its mark would expose a
            // half-finished entry; the whole set is dropped instead.
            GraphCmdClearAll();
            return Fail();
        }
        // Works on a copy because the item being read is rewritten below.
        std::vector<TokByte> copy(formula, formula + ItemTextLength(formula, 0xFFFF));
        copy.push_back(0);
        const TokByte* pos = copy.data();
        int listLength = 0;
        CheckExprSyntax(&pos, &listLength);
        // The check leaves pos behind the first expression. If the token just before pos is the
        // comma, it becomes the join mark: A , B turns into A 0xF6 B. Otherwise the terminator
        // becomes the mark and a new terminator follows it.
        const TokByte* before = TokPrev(copy.data(), pos);
        if (before != nullptr && *before == ',') {
            copy[static_cast<std::size_t>(before - copy.data())] = kExprJoin;
        } else {
            copy.back() = kExprJoin;
            copy.push_back(0);
        }
        // Stored whole, so the text is not cut at its first statement end this time.
        if (FuncItemSetText(kWork, name, copy.data(), 1) != 0) {
            GraphCmdClearAll();
            return Fail();
        }
    }
    return 0;
}

int GraphCmdName(int k, char* buffer)
{
    std::uint8_t ring[2];
    if (!Read(kComGraph, ring, 2))
        return 1;
    const int oldest = ring[0];
    const int count = ring[1];
    if (count == 0 || k > count || k < 0)
        return 1;
    int slot = 0;
    // Command 1 is the newest and 2 the oldest, so command number count is the second newest. With
    // oldest 6 and count 30, command 1 gives 35, wrapped to slot 5; command 2 gives slot 6;
    // command 30 gives 34, wrapped to slot 4. With count 3, commands 1, 2 and 3 are slots 3, 1 and
    // 2.
    if (k <= 1)
        slot = oldest + count - 1;
    else if (count < kGraphCmdSlots)
        slot = k - 1;
    else
        slot = oldest + k - 2;
    if (slot > kGraphCmdSlots)
        slot -= kGraphCmdSlots;
    SlotName(slot, buffer);
    return 0;
}

int GraphCmdCount()
{
    std::uint8_t ring[2];
    return Read(kComGraph, ring, 2) ? ring[1] : 0;
}

int GraphCmdGetText(int k, const TokByte** text)
{
    char name[12];
    if (GraphCmdName(k, name) != 0)
        return -1;
    const TokByte* p = FuncItemTextPtr(kWork, name);
    if (p == nullptr)
        return -1;
    // A null text pointer is allowed and turns the call into a test for existence.
    if (text != nullptr)
        *text = p;
    return 0;
}

std::uint32_t GraphCmdGetTextSize(int k)
{
    char name[12];
    std::uint32_t size = 0;
    if (GraphCmdName(k, name) != 0 || McsSelectByKind(kWork, name, &size) != MCS_OK || size < 4)
        return 0;
    // Takes off the 4-byte header; the terminator and any padding still count.
    return size - 4;
}

int GraphCmdGetColor(int k)
{
    char name[12];
    return GraphCmdName(k, name) != 0 ? 0 : FuncItemGetColor(kWork, name);
}

int GraphCmdGetType(int k)
{
    char name[12];
    return GraphCmdName(k, name) != 0 ? 0 : FuncItemGetType(kWork, name);
}

int GraphCmdReplaceLast(const TokByte* text)
{
    char name[12];
    std::uint32_t size = 0;
    if (text == nullptr || GraphCmdName(1, name) != 0 || McsSelectByKind(kWork, name, &size) != MCS_OK ||
        size < 4)
        return Fail();
    const std::uint32_t length = static_cast<std::uint32_t>(TokByteLength(text));
    // A text of 5 bytes needs 6 with its terminator, padded to 8, so the item must be exactly 12
    // bytes long.
    const std::uint32_t area = ItemPad4(length + 1);
    if (area != size - 4)
        return Fail();
    // The zero fill supplies both terminator and padding. Writing at offset 4 keeps the type,
    // flags and colour.
    std::vector<std::uint8_t> bytes(area, 0);
    std::memcpy(bytes.data(), text, length);
    return McsWriteByKind(kWork, name, area, bytes.data(), 4) >= MCS_ERR_KIND0 ? Fail() : 0;
}

void GraphCmdClearAll()
{
    McsDeleteByKind(kWork, kComGraph);
    // Goes through all slots whatever the ring says, so items it does not list are deleted too.
    for (int slot = 1; slot <= kGraphCmdSlots; ++slot) {
        char name[12];
        McsDeleteByKind(kWork, SlotName(slot, name));
    }
    ComObcdDelete();
    TangentDelete();
}

// ---- "PLOT"

int PlotPush(const std::uint8_t point[8])
{
    std::uint8_t plot[kPlotSize] = {};
    if (Read(kPlot, plot, kPlotSize)) {
        // Bytes 0-7 are the current point, 8-15 the previous one and 16 the state. The current
        // point must move back before the new one replaces it; a third push therefore loses the
        // first point.
        std::memcpy(plot + 8, plot, 8);
        if (plot[16] == 1)
            plot[16] = 2;
        std::memcpy(plot, point, 8);
        return McsWriteByKind(kWork, kPlot, kPlotSize, plot, 0) >= MCS_ERR_KIND0 ? Fail() : 0;
    }
    std::memcpy(plot, point, 8);
    plot[16] = 1;
    // Read also fails on an item that is too short, so any such leftover is removed before
    // creating the full record.
    McsDeleteByKind(kWork, kPlot);
    return McsCreateByKind(kWork, kPlot, kPlotSize, plot) == MCS_OK ? 0 : Fail();
}

int PlotUndo()
{
    std::uint8_t plot[kPlotSize];
    if (!Read(kPlot, plot, kPlotSize))
        return Fail();
    // There is one level of undo: after pushing A, B and C, the first undo brings back B with
    // state 1, and the second deletes the item.
    if (plot[16] == 2) {
        std::memcpy(plot, plot + 8, 8);
        std::memset(plot + 8, 0xFF, 8);
        plot[16] = 1;
        return McsWriteByKind(kWork, kPlot, kPlotSize, plot, 0) >= MCS_ERR_KIND0 ? Fail() : 0;
    }
    if (plot[16] == 1)
        PlotDelete();
    return 0;
}

int PlotGet(std::uint8_t points[16])
{
    std::uint8_t plot[kPlotSize];
    if (!Read(kPlot, plot, kPlotSize))
        return 0;
    // The second point is meaningful only in state 2; in state 1 it is zeros after a first push or
    // 0xFF bytes after an undo.
    std::memcpy(points, plot, 16);
    return plot[16];
}

void PlotDelete() { McsDeleteByKind(kWork, kPlot); }

// ---- "COMOBCD" and "TANGENT"

int ComObcdSet(const oneside_bcd* value, int i)
{
    if (i < 0 || i >= kComObcdCount)
        return Fail();
    oneside_bcd init[kComObcdCount] = {};
    // Cells not yet set hold an error value rather than zero, so they can be told from a stored
    // result.
    for (auto& cell : init)
        MakeErrorValue(kErrMemory, &cell);
    return Write(kComObcd, value, sizeof(oneside_bcd), sizeof(oneside_bcd) * static_cast<std::uint32_t>(i), init,
                 sizeof init);
}

int ComObcdGet(oneside_bcd* value, int i)
{
    oneside_bcd all[kComObcdCount]{};
    // All six cells must be present even though one is returned.
    if (i < 0 || i >= kComObcdCount || !Read(kComObcd, all, sizeof all))
        return Fail();
    *value = all[i];
    return 0;
}

void ComObcdDelete() { McsDeleteByKind(kWork, kComObcd); }

int TangentSet(const std::uint8_t record[56])
{
    const std::uint8_t zero[kTangentSize] = {};
    // The record covers the whole item, so the zeros serve only to create it.
    return Write(kTangent, record, kTangentSize, 0, zero, kTangentSize);
}

int TangentGet(std::uint8_t record[56]) { return Read(kTangent, record, kTangentSize) ? 0 : Fail(); }

void TangentDelete() { McsDeleteByKind(kWork, kTangent); }
