// Graph memories, the entered-line history, function items, the drawn
// command ring and the settings records as a received main-memory image may
// hold them: any bytes become the item, then the plan's operations run on
// it. Nothing reads or writes outside the item or the arena, main memory
// stays consistent, and the history never grows past 256 bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/ItemText.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsImageCheck.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/eval/apps/ReplayHistory.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace settings_items {

namespace {

// The pointer is into the string itself, so it holds while that string lives and is unchanged;
// c_str() puts a zero byte after the last token.
const TokByte* Tok(const std::string& s) { return reinterpret_cast<const TokByte*>(s.c_str()); }

// A formula from outside: the plan's bytes as they come, a lead byte at the
// end included, handed on with their room (the bytes and the terminator of
// the string), so the store reads nothing after them.
std::string Raw(KesFuzzInput& plan, unsigned max) { return plan.Run(max); }
// Counts the zero that c_str() supplies: a 12-byte formula has room 13.
std::uint32_t Room(const std::string& s) { return static_cast<std::uint32_t>(s.size() + 1); }

// A line as the system's editors make it: the whole tokens of the plan's
// bytes, then the terminator at a token start.
std::string Text(KesFuzzInput& plan, unsigned max)
{
    const std::string bytes = plan.Run(max);
    // Takes the byte count as well as the pointer, because the bytes may hold zeros or stop in the
    // middle of a token.
    const std::vector<TokByte> copy =
        ItemTextCopy(reinterpret_cast<const TokByte*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    // Drops the last element, the terminator, since std::string adds its own zero. The copy must
    // hold at least that terminator, or the subtraction would wrap.
    return std::string(reinterpret_cast<const char*>(copy.data()), copy.size() - 1);
}

void GraphMemoryOps(KesFuzzInput& plan)
{
    SetupSetByte(SETUP_DUAL_SCREEN, plan.Byte() & 1);
    // Recalled before the loop, so the raw GMEM1 bytes are read even when the plan has no
    // operations left.
    GMemRecall(1);
    for (int i = 0; i < 4 && !plan.Empty(); ++i) {
        // Below includes its bound, so the function number runs from 1 to 20. It is drawn each
        // round, also for the store and recall that ignore it.
        const int n = 1 + int(plan.Below(19));
        switch (plan.Byte() % 4) {
        case 0: GMemStore(2); break;
        case 1: GMemRecall(2); break;
        case 2: {
            const std::string formula = Raw(plan, 12);
            GraphFuncSetText(n, Tok(formula), Room(formula));
            break;
        }
        default: GraphFuncDelete(n); break;
        }
    }
}

void HistoryOps(KesFuzzInput& plan)
{
    for (int i = 0; i < 6 && !plan.Empty(); ++i) {
        const int entry = int(plan.Below(6));
        // ReplayGetEntry is given no size, so the buffer has the same limit that the check below
        // sets for the whole history.
        TokByte buffer[kReplayLimit];
        switch (plan.Byte() % 4) {
        case 0: ReplayCount(); break;
        case 1: ReplayEntryLength(entry); break;
        case 2: ReplayGetEntry(entry, buffer); break;
        default: {
            const std::string line = Text(plan, 40);
            // The item may start far above the limit, as the target accepts up to 8192 bytes. Its
            // size is therefore checked just after an add that reports success, not after a
            // refused one.
            if (ReplayAdd(Tok(line)) == 0) {
                std::uint32_t size = 0;
                KES_FUZZ_CHECK(McsSelectByName("@RUNMAT", "REPLAY", &size) == MCS_OK && size <= kReplayLimit);
            }
            break;
        }
        }
    }
}

void FunctionOps(KesFuzzInput& plan, int kind, const char* name)
{
    for (int i = 0; i < 6 && !plan.Empty(); ++i) {
        TokByte buffer[kFuncCopyLimit];
        // Drawn before the operation is chosen, so each round uses up this byte whether or not the
        // operation takes a value.
        const int value = plan.Byte();
        switch (plan.Byte() % 8) {
        case 0: FuncItemCopyText(kind, name, buffer); break;
        case 1: {
            const std::string formula = Raw(plan, 20);
            FuncItemSetText(kind, name, Tok(formula), plan.Flag(), Room(formula));
            break;
        }
        case 2: FuncItemSetColor(kind, name, value); break;
        // Bit 0x400 is set in every type written, with the plan's byte below it: 0x25 becomes
        // 0x425.
        case 3: FuncItemSetType(kind, name, value | 0x400); break;
        case 4: FuncItemSetFlags(kind, name, plan.Flag(), value); break;
        case 5: RecurTypeToItems(); break;
        case 6: RecurTypeFromItems(); break;
        // Stores graph memory 1 while the function item still holds whatever the input and earlier
        // rounds put there.
        default: GMemStore(1); break;
        }
    }
}

void RingOps(KesFuzzInput& plan)
{
    for (int i = 0; i < 6 && !plan.Empty(); ++i) {
        // Slots 0 to 31 are asked for, though the target creates just COM1, so absent slots are
        // looked up too.
        const int k = int(plan.Below(32));
        const TokByte* text = nullptr;
        char name[12];
        switch (plan.Byte() % 5) {
        case 0: GraphCmdName(k, name); break;
        case 1: GraphCmdGetText(k, &text); break;
        // The temporary string lives until the end of the statement, which keeps the token pointer
        // valid throughout the call.
        case 2: GraphCmdAdd(Tok(Text(plan, 12)), plan.Flag() ? 1033 : 264, 1); break;
        case 3: GraphCmdReplaceLast(Tok(Text(plan, 12))); break;
        default: GraphCmdGetTextSize(k); break;
        }
    }
}

void RecordOps(KesFuzzInput& plan)
{
    for (int i = 0; i < 8 && !plan.Empty(); ++i) {
        // Two bytes come from the plan and the rest of the cell stays zero.
        oneside_bcd cell{};
        cell.b[0] = plan.Byte();
        cell.b[1] = plan.Byte();
        range r{};
        // Gives 0 to 14; adding kRecurWorkFirst turns the same number into a code of the second
        // group.
        const int field = int(plan.Below(15));
        SetupSetByte(SETUP_RECUR_TYPE, std::uint8_t(plan.Below(5)));
        switch (plan.Byte() % 8) {
        case 0: RecurRangeGet(field, &cell); break;
        case 1: RecurRangeGet(kRecurWorkFirst + field, &cell); break;
        case 2: RecurRangeSet(plan.Flag() ? field : kRecurWorkFirst + field, &cell); break;
        case 3: TableRangeGet(&r); break;
        // The range is made anew each round, so this stores its initial value and not what an
        // earlier TableRangeGet read.
        case 4: TableRangeSet(&r); break;
        // Both results go into one cell, which is fine here because neither value is looked at.
        case 5: EqSolveLimitGet(&cell, &cell); break;
        case 6: EqSolveLimitSet(int(plan.Below(1)), &cell); break;
        default: {
            TokByte point[8] = {};
            if (plan.Flag())
                PlotPush(point);
            else
                PlotUndo();
            break;
        }
        }
    }
}

} // namespace

KES_FUZZ_TARGET(SettingsItems)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const unsigned kind = input.Byte() % 5;
    // The plan is cut off before the item, so operations and item bytes never compete for the same
    // input.
    const std::string planBytes = input.Run(64);
    const std::string item = input.Rest();

    // The arena has to be set up before the settings, the folder and the items that are placed in
    // it.
    McsInitialize();
    SetupInitAll();
    SetCurrentFolder("@RUNMAT");
    // Rounds down to a multiple of four, so creation never reads past the input: 10 bytes give an
    // 8-byte item, 3 give an empty one.
    const std::uint32_t itemSize = std::uint32_t(item.size()) & ~3u;
    if (itemSize > 8192)
        return 0;
    KesFuzzInput plan(reinterpret_cast<const std::uint8_t*>(planBytes.data()), planBytes.size());
    switch (kind) {
    case 0:
        // A refused creation skips the operations, but the image check at the end still runs.
        if (McsCreateByName("@GRAPH", "GMEM1", itemSize, item.data()) == MCS_OK)
            GraphMemoryOps(plan);
        break;
    case 1:
        if (McsCreateByName("@RUNMAT", "REPLAY", itemSize, item.data()) == MCS_OK)
            HistoryOps(plan);
        break;
    case 2:
        if (McsCreateByKind(MCS_KIND_GRAPH_FUNC, "AN", itemSize, item.data()) == MCS_OK)
            FunctionOps(plan, MCS_KIND_GRAPH_FUNC, "AN");
        break;
    case 3: {
        // The ring's counter from the item's first bytes, the item as slot 1.
        const std::uint8_t ring[4] = {std::uint8_t(itemSize > 0 ? item[0] : 0),
                                      std::uint8_t(itemSize > 1 ? item[1] : 0), 0, 0};
        // An item starting with 5 and 2 gives the counter record 5, 2, 0, 0; an empty item gives
        // four zeros.
        McsCreateByKind(MCS_KIND_APLWORK, "COMGRAPH", 4, ring);
        if (McsCreateByKind(MCS_KIND_APLWORK, "COM1", itemSize, item.data()) == MCS_OK)
            RingOps(plan);
        break;
    }
    default:
        // The same bytes become five records. The results are ignored, so the operations also run
        // when some of the records could not be created.
        McsCreateByName("@RECUR", "RECRG", itemSize, item.data());
        McsCreateByKind(MCS_KIND_APLWORK, "RECRW", itemSize, item.data());
        McsCreateByName("@TABLE", "RANGE", itemSize, item.data());
        McsCreateByName("@EQUA", "EQSLVLMT", itemSize, item.data());
        McsCreateByKind(MCS_KIND_APLWORK, "PLOT", itemSize, item.data());
        RecordOps(plan);
        break;
    }
    // Checked before the cleanup below, so it sees the arena as the operations left it.
    KES_FUZZ_CHECK(McsValidateImage(McsArenaBase(), kMcsArenaSize) == MCS_IMAGE_SOUND);
    SetCurrentFolder("");
    SetupInitAll();
    // Frees the blocks still held, so that none carry over into a later run in the same process.
    HandleHeapFreeAll();
    return 0;
}

}  // namespace settings_items
