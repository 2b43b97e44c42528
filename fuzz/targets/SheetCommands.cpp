// Any bytes stored as a sheet item (the store takes it only when it passes
// its soundness check) and as "@SNAME", the sheet screen drawn at cursor
// positions from the input, then one range command or transfer with
// parameters from the input, main memory left nearly full on request and
// Break raised after a bounded number of polls: no crash, the sheet item
// still sound, and a copy, row insertion or recall refused for memory leaves
// the item byte for byte as it was.
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/apps/spreadsheet/CellFormulas.h"
#include "calcsys/apps/spreadsheet/SheetScreen.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/KeyQueue.h"
#include "fuzz/support/CalculatorReset.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace sheet_commands_fuzz {

namespace {

char g_sheet[9] = "FZ";
int g_pollsLeft = 0;

void BreakAfterBound()
{
    if (g_pollsLeft > 0 && --g_pollsLeft == 0)
        BreakRequest = 1;
}

std::vector<std::uint8_t> Item()
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByName("@SSHEET", g_sheet, &size, &data) != MCS_OK)
        return {};
    return std::vector<std::uint8_t>(data, data + size);
}

CellRef Cell(KesFuzzInput& plan)
{
    return {static_cast<std::int16_t>(1 + plan.Below(25)), static_cast<std::int16_t>(1 + plan.Below(998))};
}

SheetCursor CursorFrom(KesFuzzInput& plan)
{
    SheetCursor c{};
    c.visibleRows = 5;
    c.leftColumn = static_cast<std::int16_t>(1 + plan.Below(22));
    c.topRow = static_cast<std::int16_t>(1 + plan.Below(994));
    c.cursorColumn = static_cast<std::int16_t>(c.leftColumn + plan.Below(3) - (plan.Flag() ? c.leftColumn : 0));
    c.cursorRow = static_cast<std::int16_t>(c.topRow + plan.Below(4) - (plan.Flag() ? c.topRow : 0));
    c.cursorShown = 1;
    const CellRef a = Cell(plan), b = Cell(plan);
    c.anchorColumn = a.column;
    c.anchorRow = a.row;
    c.endColumn = b.column;
    c.endRow = b.row;
    c.selectionActive = plan.Flag() ? 1 : 0;
    const CellRef m = Cell(plan), n = Cell(plan);
    c.markFirstColumn = m.column;
    c.markFirstRow = m.row;
    c.markLastColumn = n.column;
    c.markLastRow = n.row;
    c.markShown = plan.Flag() ? 1 : 0;
    return c;
}

void LeaveFree(std::uint32_t n)
{
    if (McsCreateByName("@RUNMAT", "FILLER", 4, "\0\0\0") != MCS_OK)
        return;
    std::uint32_t total = 0, used = 0, free = 0;
    McsMemoryInfo(&total, &used, &free);
    if (free > n + 4)
        McsInsertByName("@RUNMAT", "FILLER", (free - n) & ~3u, nullptr, 4);
}

} // namespace

KES_FUZZ_TARGET(SheetCommands)
{
    KesFuzzSession session;
    KesFuzzInput plan(data, size);
    ResetCalculatorSystem();
    SetCurrentFolder("@SSHEET");
    const std::uint8_t command = plan.Byte();
    const std::uint8_t pressure = plan.Byte();
    const unsigned polls = plan.Word();
    const CellRef p1 = Cell(plan), p2 = Cell(plan), p3 = Cell(plan);
    const int count = static_cast<int>(plan.Below(30));
    const int kind = static_cast<int>(plan.Below(5));
    const int target = static_cast<int>(plan.Below(29));
    SetupSet(SETUP_SHEET_MOVE, plan.Flag() ? 1 : 0);
    SetupSet(SETUP_AUTO_CALC, plan.Flag() ? 1 : 0);
    SheetCursor cursors[2] = {CursorFrom(plan), CursorFrom(plan)};
    const std::string name = plan.Bytes(11);
    const std::string fill = plan.Bytes(plan.Below(40));
    const std::string sheet = plan.Rest();

    // The sheet: the input when the store takes it, else an empty one.
    if (SheetItemIsSound(reinterpret_cast<const std::uint8_t*>(sheet.data()), static_cast<std::uint32_t>(sheet.size())))
        McsCreateByName("@SSHEET", g_sheet, static_cast<std::uint32_t>(sheet.size()), sheet.data());
    else
        SheetCreate(g_sheet);
    McsCreateByName("@SSHEET", "@SNAME", static_cast<std::uint32_t>(name.size()), name.data());
    SheetEvalSetSheetName(g_sheet);
    // A list and a matrix for the recalls.
    ListCreate(0, 1, 1 + count);
    MatCreate(1, 1 + count % 7, 1 + count % 5);

    for (SheetCursor& c : cursors) {
        char line[kSheetLineTextSize] = {};
        complex_bcd value{};
        DrawSheet(&c, command & 1 ? 30026 : 0, command & 2, line, &value);
        DrawSheetMarks(&c, command & 4 ? 1 : 0);
        SheetWindow window{};
        SheetGetWindow(g_sheet, c.leftColumn, c.topRow, &window);
    }

    if (pressure & 1)
        LeaveFree(pressure * 4u);
    g_pollsLeft = 1 + static_cast<int>(polls % 4000);
    SetBreakPollHook(BreakAfterBound);
    BreakEnable();
    const std::vector<std::uint8_t> before = Item();
    int rc = 0;
    bool memoryChecked = false;
    switch (command % 12) {
    case 0:
    case 1:
    case 2:
        rc = CopyBlock(p1, p2, p3, 1 + command % 3);
        memoryChecked = true;
        break;
    case 3:
        // The sort reads the cells through "@SNAME": the sheet screen keeps
        // it naming the sheet it draws, which the input's record may not.
        if (command & 32)
            SheetSetCurrentName(g_sheet);
        rc = SortRange({p1, p2}, command & 16 ? 1 : 0);
        break;
    case 4:
        rc = InsertSheetRows(p1.row, 1 + count);
        memoryChecked = true;
        break;
    case 5: DeleteSheetRowsCommand(p1.row, 1 + count); break;
    case 6: DeleteSheetColumnsCommand(p1.column, 1 + count % 26); break;
    case 7: InsertSheetColumnsCommand(p1.column, 1 + count % 26); break;
    case 8: {
        std::string text = fill.c_str();
        rc = FillRange({p1, p2}, reinterpret_cast<const TokByte*>(text.c_str()));
        break;
    }
    case 9: ClearSheetRange({p1, p2}); break;
    case 10: rc = StoreRange({p1, p2}, 1 + kind % 4, target); break;
    default:
        rc = RecallIntoSheet(p1, 2 + kind % 3, 1 + target % 6);
        memoryChecked = true;
        break;
    }
    SetBreakPollHook(nullptr);
    BreakRequest = 0;
    BreakDisable();
    const std::vector<std::uint8_t> after = Item();
    KES_FUZZ_CHECK(!after.empty());
    KES_FUZZ_CHECK(SheetItemIsSound(after.data(), static_cast<std::uint32_t>(after.size())));
    if (memoryChecked && rc == 4)
        KES_FUZZ_CHECK(after == before);
    KES_FUZZ_CHECK(ListGetSize(253, 0) == 0);
    SetCurrentFolder("main");
    return 0;
}

} // namespace sheet_commands_fuzz
