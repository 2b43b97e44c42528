// Matrix, list, spreadsheet and V-Window items as a received main-memory image
// may hold them: any bytes become the item, then the plan's store operations
// run on it. Nothing reads or writes outside the item or the arena, main
// memory stays consistent, and a sheet that the store refuses is never
// changed. The same bytes also go through the bounded token reader as an
// outside text.
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsImageCheck.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace store_items {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes three plan bytes and leaves the rest of the value zero. The mask keeps three bits of the
// leading byte: 0xFF becomes 0x91 and 0x6E becomes 0x00. The other two bytes are taken as they
// come.
complex_bcd PlanValue(KesFuzzInput& plan)
{
    complex_bcd v{};
    v.re.b[0] = std::uint8_t(plan.Byte() & 0x91); // real, complex or plain
    v.re.b[1] = plan.Byte();
    v.im.b[1] = plan.Byte();
    return v;
}

// Returns a copy, not the store's pointer, so that the bytes can be compared after later
// operations have moved or changed the item. An item that is not found gives an empty vector.
Bytes ItemBytes(const char* dir, const char* name)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByName(dir, name, &size, &data) != MCS_OK)
        return {};
    return Bytes(data, data + size);
}

// Runs at most eight operations, fewer when the plan is used up. Return codes are ignored because
// a refusal is a permitted outcome; the target checks the arena afterwards.
void MatrixOps(KesFuzzInput& plan)
{
    for (int i = 0; i < 8 && !plan.Empty(); ++i) {
        // Each declarator is evaluated before the next, so an input replays with the same a and b;
        // as two arguments of one call, their order would be unspecified.
        const int a = int(plan.Below(6)), b = int(plan.Below(6));
        complex_bcd v = PlanValue(plan);
        int rows = 0, columns = 0;
        switch (plan.Byte() % 7) {
        case 0: MatGetSize(1, &rows, &columns); break;
        case 1: MatGetElement(1, a, b, &v); break;
        case 2: MatSetElement(1, a, b, &v); break;
        case 3: MatInsertRows(1, a, b); break;
        case 4: MatInsertColumns(1, a, b); break;
        case 5: MatDeleteRows(1, a, b); break;
        default: MatDeleteColumns(1, a, b); break;
        }
    }
}

void ListOps(KesFuzzInput& plan)
{
    for (int i = 0; i < 8 && !plan.Empty(); ++i) {
        const int a = int(plan.Below(8)), b = int(plan.Below(3));
        complex_bcd v = PlanValue(plan);
        complex_bcd window[5];
        TokByte sub[9];
        switch (plan.Byte() % 7) {
        case 0: ListGetElement(1, 1, a, &v); break;
        case 1: ListReadWindow(1, 1, a, window); break;
        case 2: ListSetElement(1, 1, a, &v); break;
        case 3: ListInsertElements(1, 1, a, b, &v); break;
        case 4: ListDeleteElement(1, 1, a); break;
        case 5: ListGetSubName(1, 1, sub); break;
        default: {
            // Up to ten bytes, more than the nine of sub, so a later case 5 may meet what was left
            // of an overlong name. A zero byte ends the name early.
            const std::string text = plan.Run(10);
            ListSetSubName(1, 1, reinterpret_cast<const TokByte*>(text.c_str()));
            break;
        }
        }
    }
}

// The flag is judged once, before the first operation, and picks the rule checked after each one:
// an unsound sheet has to keep its bytes exactly, while a sound one may change but has to stay
// sound.
void SheetOps(KesFuzzInput& plan, bool sound)
{
    const Bytes before = ItemBytes("@SSHEET", "F");
    for (int i = 0; i < 8 && !plan.Empty(); ++i) {
        char name[9] = "F";
        const int c = int(plan.Below(27)), r = int(plan.Below(12)), n = int(plan.Below(3));
        complex_bcd v = PlanValue(plan);
        const TokByte* out = nullptr;
        TokByte buffer[257];
        int length = 0;
        switch (plan.Byte() % 14) {
        case 0: SheetSetValue(name, c, r, &v); break;
        case 1: SheetGetValue(name, c, r, &v, 0); break;
        case 2: SheetGetLineSize(name, c); break;
        case 3: SheetClearValues(name, c, r, n); break;
        case 4: {
            const std::string text = plan.Run(20);
            SheetSetText(name, c, r, reinterpret_cast<const TokByte*>(text.c_str()), plan.Flag() ? 4 : 2);
            break;
        }
        case 5: SheetGetFormula(name, c, r, &out); break;
        case 6: SheetGetText(name, c, r, buffer, 2, plan.Flag() ? &length : nullptr); break;
        case 7: SheetClearTexts(name, c, r, n, int(plan.Below(1)), plan.Flag() ? 4 : 2); break;
        case 8: SheetInsertRows(name, c, r, n); break;
        case 9: SheetDeleteRows(name, c, r, n); break;
        case 10: SheetInsertColumns(name, c, n); break;
        case 11: SheetDeleteColumns(name, c, n); break;
        case 12: {
            // The call overwrites its start cell, so it gets copies, and c and r remain for the
            // check. Order is by column, then row: from column 2, row 5, a find at (2, 6) or (3,
            // 1) passes, and (2, 5) itself fails.
            int col = c, row = r;
            const int found = SheetFindNextFormula(name, &col, &row, &out, plan.Byte());
            // Only a cell of the sheet is gone on from; what is found is a cell after it.
            KES_FUZZ_CHECK(found == 0 || (SheetCellInRange(c, r) && SheetCellInRange(col, row) && out != nullptr &&
                                          (col > c || (col == c && row > r))));
            break;
        }
        default: {
            SheetCellInfo info{};
            info.column = std::int16_t(c);
            info.row = std::int16_t(r);
            SheetGetCellInfo(name, 1, &info);
            break;
        }
        }
        if (!sound)
            KES_FUZZ_CHECK(ItemBytes("@SSHEET", "F") == before);
        else {
            const Bytes now = ItemBytes("@SSHEET", "F");
            KES_FUZZ_CHECK(SheetItemIsSound(now.data(), std::uint32_t(now.size())));
        }
    }
}

void WindowOps(KesFuzzInput& plan)
{
    for (int i = 0; i < 6 && !plan.Empty(); ++i) {
        ViewWindow w{};
        // Only the real half of the drawn value is used, so one of its three plan bytes has no
        // effect.
        oneside_bcd cell = PlanValue(plan).re;
        const int field = int(plan.Below(11));
        switch (plan.Byte() % 4) {
        case 0: VWinGet(&w); break;
        case 1: VWinGetField(&cell, field); break;
        case 2: VWinSetField(&cell, field); break;
        default: PrevWinSave(plan.Flag()); break;
        }
    }
}

void ReadText(const std::string& text)
{
    const auto* start = reinterpret_cast<const TokByte*>(text.data());
    const TokByte* end = start + text.size();
    const TokByte* pos = start;
    TokenCell cell{'0', 0};
    // The limit ends the loop even if the reader stops advancing. It allows two calls more than
    // there are bytes: two for an empty text, five for three bytes.
    for (std::size_t steps = 0; steps <= text.size() + 1; ++steps) {
        NextToken(&cell, &pos, end);
        KES_FUZZ_CHECK(pos >= start && pos <= end);
        if (IsStatementEnd(&cell))
            break;
        // The two checks take the cell by a writable pointer, so they get a copy; the original has
        // to reach the next read, and later UngetToken, as NextToken left it.
        TokenCell probe = cell;
        IsOperandStart(&probe);
        CheckAfterOperand(&probe);
    }
    // Steps back at least as often as tokens were read, then goes on at the start, where the
    // position has to hold.
    for (std::size_t steps = 0; steps <= text.size() + 1; ++steps) {
        UngetToken(&cell, &pos, start);
        KES_FUZZ_CHECK(pos >= start && pos <= end);
    }
}

} // namespace

KES_FUZZ_TARGET(StoreItems)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const unsigned kind = input.Byte() % 4;
    const std::string planBytes = input.Run(64);
    const std::string item = input.Rest();
    // Comes before the store is set up and before the size limit, so text of any length is read.
    ReadText(item);

    McsInitialize();
    // Rounds down to a multiple of four, and the limit applies to the result: 8195 bytes become
    // 8192 and go on, while 8196 stop here.
    const std::uint32_t itemSize = std::uint32_t(item.size()) & ~3u;
    if (itemSize > 8192)
        return 0;
    KesFuzzInput plan(reinterpret_cast<const std::uint8_t*>(planBytes.data()), planBytes.size());
    switch (kind) {
    case 0:
        if (McsCreateByKind(MCS_KIND_MATRIX, "MAT_A", itemSize, item.data()) == MCS_OK)
            MatrixOps(plan);
        break;
    case 1:
        if (McsCreateByKind(MCS_KIND_LIST, "1LIST1", itemSize, item.data()) == MCS_OK)
            ListOps(plan);
        break;
    case 2:
        if (McsCreateByName("@SSHEET", "F", itemSize, item.data()) == MCS_OK) {
            const Bytes bytes = ItemBytes("@SSHEET", "F");
            SheetOps(plan, SheetItemIsSound(bytes.data(), std::uint32_t(bytes.size())));
        }
        break;
    default:
        if (McsCreateByKind(MCS_KIND_LIST, "VWIN", itemSize, item.data()) == MCS_OK)
            WindowOps(plan);
        break;
    }
    // Reached after a refused creation too, so a failed create also has to leave the arena sound.
    KES_FUZZ_CHECK(McsValidateImage(McsArenaBase(), kMcsArenaSize) == MCS_IMAGE_SOUND);
    HandleHeapFreeAll();
    return 0;
}

}  // namespace store_items
