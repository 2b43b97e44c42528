// A spreadsheet from the input, worked out: either the input's bytes taken
// as a sheet item (only when the store finds the item sound) or a small
// sheet of numbers, strings, error values and formulas of any tokens; Auto
// Calc on or off; then a recalculation at a small nesting limit and at the
// normal one, and a range function over a range from the input, with Break
// pressed after a number of polls from the input. No crash and no stack
// overflow; afterwards every cell state is 0, no handle-heap block is left
// and the range functions' work list is gone.
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/apps/spreadsheet/CellFormulas.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/KeyQueue.h"
#include "fuzz/support/CalculatorReset.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace sheet_recalc {

namespace {

constexpr unsigned kMaxCells = 24;
constexpr unsigned kMaxText = 24;
int g_polls = 0;
int g_breakAt = 0;

void BreakAfterBound()
{
    if (++g_polls == g_breakAt)
        BreakRequest = 1;
}

char g_name[9] = "FZ";

void BuildSheet(KesFuzzInput& plan)
{
    const unsigned cells = plan.Below(kMaxCells);
    for (unsigned i = 0; i < cells; ++i) {
        const int column = 1 + static_cast<int>(plan.Below(3));
        const int row = 1 + static_cast<int>(plan.Below(7));
        const unsigned kind = plan.Below(3);
        if (kind == 0) {
            complex_bcd value{};
            const std::string bytes = plan.Bytes(12);
            std::memcpy(value.re.b, bytes.data(), bytes.size());
            // The sheet's callers store real numbers and error values; a
            // first byte that marks a list or matrix reference names none.
            const int kind = value.re.b[0] & 0x70;
            if (ValueErrorCode(&value) == 0 && (kind == 0x20 || kind == 0x30))
                value.re.b[0] &= 0x8F;
            SheetSetValue(g_name, column, row, &value);
            continue;
        }
        std::string text = plan.Run(kMaxText);
        text = text.c_str();
        // A whole token string: no lead byte without its second byte at the end.
        std::size_t n = 0;
        while (n < text.size()) {
            const std::size_t step = TokIsLeadByte(static_cast<unsigned char>(text[n])) ? 2 : 1;
            if (n + step > text.size())
                break;
            n += step;
        }
        text.resize(n);
        text.insert(text.begin(), kind == 1 ? '=' : '"');
        const auto* tokens = reinterpret_cast<const TokByte*>(text.c_str());
        if (kind == 1)
            SheetSetFormula(g_name, column, row, tokens);
        else
            SheetSetString(g_name, column, row, tokens);
    }
}

void CheckAllStatesIdle()
{
    int column = 0, row = 0;
    const TokByte* text = nullptr;
    for (int found = SheetFindFirstFormula(g_name, &column, &row, &text, 0xFF); found;
         found = SheetFindNextFormula(g_name, &column, &row, &text, 0xFF)) {
        SheetCellInfo info{};
        info.column = static_cast<std::int16_t>(column);
        info.row = static_cast<std::int16_t>(row);
        SheetGetCellInfo(g_name, 1, &info);
        KES_FUZZ_CHECK(info.state == 0);
    }
}

} // namespace

KES_FUZZ_TARGET(SheetRecalc)
{
    KesFuzzSession session;
    KesFuzzInput plan(data, size);
    ResetCalculatorSystem();
    SetCurrentFolder("@SSHEET");
    std::strcpy(g_name, "FZ");
    const std::uint8_t options = plan.Byte();
    SetupSetByte(SETUP_AUTO_CALC, (options & 1) ? 1 : 0);
    const int smallLimit = 1 + (options >> 1) % 4;
    CellRange range{};
    range.first.column = static_cast<std::int16_t>(1 + plan.Below(25));
    range.first.row = static_cast<std::int16_t>(1 + plan.Below(998));
    range.last.column = static_cast<std::int16_t>(1 + plan.Below(25));
    range.last.row = static_cast<std::int16_t>(1 + plan.Below(998));
    const int function = 0xE9 + static_cast<int>(plan.Below(5));
    g_breakAt = 1 + static_cast<int>(plan.Word());
    if (options & 0x80) {
        const std::string item = plan.Rest();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(item.data());
        if (!SheetItemIsSound(bytes, static_cast<std::uint32_t>(item.size())))
            return 0;
        if (McsCreateByName("@SSHEET", g_name, static_cast<std::uint32_t>(item.size()), bytes) != MCS_OK)
            return 0;
    } else {
        BuildSheet(plan);
    }
    SheetSetCurrentName(g_name);
    SheetEvalSetSheetName(g_name);
    g_polls = 0;
    SetBreakPollHook(BreakAfterBound);
    for (int limit : {smallLimit, 0}) {
        SetSheetNestingLimitForTest(limit);
        NoteFirstError(0, 0);
        SheetMaskStates(g_name, 0);
        RecalcSheet(0);
        BreakRequest = 0;
        CheckAllStatesIdle();
    }
    complex_bcd result{};
    SheetMaskStates(g_name, 0);
    const bool applied = CellRangeFunction(function, range, &result);
    KES_FUZZ_CHECK(applied || ValueErrorCode(&result) != 0);
    SetBreakPollHook(nullptr);
    BreakRequest = 0;
    BreakDisable();
    SetSheetNestingLimitForTest(0);
    KES_FUZZ_CHECK(ListGetSize(253, 0) == 0);
    KES_FUZZ_CHECK(HandleHeapBlocksInUse() == 0);
    SetCurrentFolder("main");
    return 0;
}

} // namespace sheet_recalc
