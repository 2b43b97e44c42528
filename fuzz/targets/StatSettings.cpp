// The statistics settings items, the result store and the data they name as a
// received main-memory image may hold them: any bytes (of any size) become
// "G_CND", "C_CND", "@SC_CND" and "@SG_CND", a result store STATV0 of any kind
// and cells, three lists of any cells and a small sheet; then the readers, the
// data checks on the lists the records name, the sheet ranges copied into
// lists, the quartiles and summaries of the lists and every result variable.
// Every failure is an error number, every value routine leaves a value or an
// error value, main memory stays consistent and no handle-heap block is left.
// The result pages of every kind are drawn over the store and a list result
// of any counts up to 999, at every first line.
#include <string>

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsImageCheck.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/stat/Quartiles.h"
#include "calcsys/stat/SheetRanges.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatDataChecks.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/stat/StatListAccess.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/stat/apps/StatResultScreens.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace stat_settings {

namespace {

constexpr int kLastErrorNumber = 64;

bool IsErrorNumber(int code) { return code >= 0 && code <= kLastErrorNumber; }

// An error value keeps whatever number its second byte holds, and the sheet
// copies and the summaries hand an error value's number on as their result:
// such a result is a system error number or the one a value held.
bool IsPassedErrorNumber(int code) { return code >= 0 && code <= 0xFF; }

// The result of a summary or sums: 0, a system error number, or the number of
// the error value left in the output.
bool IsSummaryResult(int code, const complex_bcd& out)
{
    return IsErrorNumber(code) || (IsPassedErrorNumber(code) && unsigned(code) == ValueErrorCode(&out));
}

oneside_bcd CellOf(const std::string& bytes, std::size_t at)
{
    oneside_bcd c{};
    for (std::size_t i = 0; i < sizeof c.b && at + i < bytes.size(); ++i) c.b[i] = std::uint8_t(bytes[at + i]);
    return c;
}

void StoreItem(const char* dir, const char* name, const std::string& bytes)
{
    McsCreateDirApi(dir);
    McsCreateByName(dir, name, std::uint32_t(bytes.size()), bytes.data());
}

// A list of the cells in the bytes (12 bytes each, real parts only).
void StoreList(int file, int number, const std::string& bytes)
{
    if (bytes.size() < 12 || ListCreate(file, number, int(bytes.size() / 12)) != MCS_OK) return;
    for (std::size_t at = 0, i = 1; at + 12 <= bytes.size(); at += 12, ++i) {
        complex_bcd v{};
        v.re = CellOf(bytes, at);
        ListSetElement(file, number, int(i), &v);
    }
}

// Up to twelve cells of the current sheet: values, error values, texts,
// formulas and error marks.
void StoreSheet(KesFuzzInput& input)
{
    char sheet[12] = {};
    SheetGetCurrentName(sheet);
    const unsigned cells = input.Below(12);
    for (unsigned k = 0; k < cells && !input.Empty(); ++k) {
        const int column = int(input.Below(27));
        const int row = int(input.Below(12));
        const unsigned kind = input.Byte() % 5;
        complex_bcd v{};
        v.re = CellOf(input.Bytes(12), 0);
        const std::string text = input.Run(8) + std::string(2, '\0');
        const TokByte* tokens = reinterpret_cast<const TokByte*>(text.c_str());
        switch (kind) {
        case 0: SheetSetValue(sheet, column, row, &v); break;
        case 1: SheetSetString(sheet, column, row, tokens); break;
        case 2:
            SheetSetFormula(sheet, column, row, tokens);
            SheetSetValue(sheet, column, row, &v);
            break;
        case 3:
            SheetSetFormula(sheet, column, row, tokens);
            SheetSetValue(sheet, column, row, &v);
            SheetSetErrorMark(sheet, column, row);
            break;
        default: SheetSetFormula(sheet, column, row, tokens); break;
        }
    }
}

void CheckValue(int ok, const complex_bcd& out)
{
    KES_FUZZ_CHECK(ok == 0 || ok == 1);
    if (ok == 0) KES_FUZZ_CHECK(ValueErrorCode(&out) != 0);
}

void RunQuartiles(int x, int f)
{
    complex_bcd data, freq, out{};
    if (CurrentStatListRef(x, &data) != 0) return;
    CheckValue(StatFirstQuartile(&data, &out), out);
    CheckValue(StatMedian(&data, &out), out);
    CheckValue(StatThirdQuartile(&data, &out), out);
    if (CurrentStatListRef(x, &data) != 0 || CurrentStatListRef(f, &freq) != 0) return;
    CheckValue(StatFirstQuartileWeighted(&data, &freq, &out), out);
    CheckValue(StatMedianWeighted(&data, &freq, &out), out);
    CheckValue(StatThirdQuartileWeighted(&data, &freq, &out), out);
}

void RunListRecords()
{
    StatGraphRecord graphs[kStatGraphRecords];
    if (ReadStatGraphRecords(graphs) == 0)
        for (const StatGraphRecord& g : graphs) {
            KES_FUZZ_CHECK(IsErrorNumber(CheckStatGraphData(g.graphType, g.xList, g.yList, g.freqList)));
            KES_FUZZ_CHECK(StatGraphVarCount(g.graphType) <= 2);
        }
    StatCalcSettings calc;
    if (ReadStatCalcSettings(&calc) == 0) {
        KES_FUZZ_CHECK(IsErrorNumber(CheckStatCalcData(calc.kind, calc.oneVarX, 0, calc.oneVarFreq)));
        KES_FUZZ_CHECK(IsErrorNumber(CheckStatCalcData(calc.kind, calc.twoVarX, calc.twoVarY, calc.twoVarFreq)));
    }
    oneside_bcd start, width;
    ReadHistogramRange(&start, &width);
}

void RunSheetRecords(KesFuzzInput& input)
{
    SheetStatCalcSettings sheetCalc;
    if (ReadSheetStatCalcSettings(&sheetCalc) == 0) {
        StatCalcSettings out{};
        KES_FUZZ_CHECK(IsPassedErrorNumber(SheetCalcToLists(&out, &sheetCalc, input.Flag())));
    }
    SheetStatGraphRecord sheetGraphs[kStatGraphRecords];
    if (ReadSheetStatGraphRecords(sheetGraphs) == 0) {
        StatGraphRecord out[kStatGraphRecords] = {};
        KES_FUZZ_CHECK(IsPassedErrorNumber(SheetGraphToStatGraph(out, sheetGraphs)));
    }
    // Columns and rows a little beyond the sheet on both sides: a mode that
    // skips empty cells walks every row of a range, and the records above
    // already bring ranges of any 16-bit values.
    CellRange range{};
    range.first.column = std::int16_t(int(input.Below(28)) - 1);
    range.first.row = std::int16_t(int(input.Below(1003)) - 2);
    range.last.column = std::int16_t(int(input.Below(28)) - 1);
    range.last.row = std::int16_t(int(input.Below(1003)) - 2);
    const int mode = input.Word();
    const int code = CopyCellRangeToList(&range, 0, 4, mode);
    KES_FUZZ_CHECK(IsPassedErrorNumber(code));
    if (code != 0) KES_FUZZ_CHECK(ListGetSize(0, 4) == 0);
}

void RunResults()
{
    for (int code = 0; code <= 36; ++code) {
        complex_bcd out{};
        int kind = 0;
        const int stored = GetStatResultInfo(&kind) > 0 ? kind : -2;
        const int r = GetStatResult(code, &out);
        KES_FUZZ_CHECK(r == stored || r == kStatNoCalculation || r == kStatUnavailable);
    }
}

// A store (kind byte any value) and a list result of the given counts, their
// first cells from the input.
void StoreCounted(KesFuzzInput& input, int kind)
{
    const int storeCount = int(input.Below(1000));
    if (storeCount > 0 && CreateStatResultList(kind, 0, storeCount) == 0) {
        const std::string bytes = input.Run(120);
        for (std::size_t at = 0, i = 1; at + 12 <= bytes.size() && int(i) <= storeCount; at += 12, ++i) {
            complex_bcd v{};
            v.re = CellOf(bytes, at);
            SetStatResultItem(int(i), &v);
        }
    }
    const int modes = int(input.Below(1000));
    if (modes > 0 && CreateStatListResult(modes) == 0) {
        const std::string bytes = input.Run(120);
        for (std::size_t at = 0, i = 1; at + 12 <= bytes.size() && int(i) <= modes; at += 12, ++i) {
            complex_bcd v{};
            v.re = CellOf(bytes, at);
            ListSetElement(254, 1, int(i), &v);
        }
    }
}

// The title and the three page drawers for each kind, at the first lines
// the kind's page has (and one past it on either side): every one of a page
// of up to 80 lines, else the first and the last 40 (the lines between
// differ only in the element they read, and drawing all of a thousand-line
// page three times over would slow every run to a crawl).
void RunResultPages(int fuzzedKind)
{
    const int kinds[] = {fuzzedKind, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 0};
    for (const int kind : kinds) {
        const int count = DrawResultTitleLine(kind);
        KES_FUZZ_CHECK(count >= 0 && count <= 999 + 13);
        const int last = count > 5 ? count - 5 : 1;
        for (int first = 0; first <= last + 1; ++first) {
            if (first == 41 && last - 39 > first) first = last - 39;
            DrawOneVarResults(first, count);
            DrawTwoVarResults(first, count);
            DrawRegressionResults(first, count);
        }
    }
}

} // namespace

KES_FUZZ_TARGET(StatSettings)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    McsInitialize();
    SetupInitAll();
    HandleHeapInit();

    StoreItem("@STAT", "G_CND", input.Run(200));
    StoreItem("@STAT", "C_CND", input.Run(40));
    StoreItem("@SSHEET", "@SC_CND", input.Run(60));
    StoreItem("@SSHEET", "@SG_CND", input.Run(250));
    const int kind = input.Byte();
    StoreList(254, 0, input.Run(120));
    const TokByte kindName[2] = {TokByte(kind), 0};
    if (ListGetSize(254, 0) > 0) ListSetSubName(254, 0, kindName);
    for (int list = 1; list <= 3; ++list) StoreList(0, list, input.Run(120));
    StoreSheet(input);

    RunListRecords();
    RunSheetRecords(input);
    RunQuartiles(1, 2);
    RunQuartiles(3, 1);
    for (int selector = 0; selector <= 4; ++selector) {
        complex_bcd out{};
        const int code = StatSummaryValue(selector, 1, selector % 2 == 0 ? 2 : 0, &out);
        KES_FUZZ_CHECK(IsSummaryResult(code, out));
    }
    complex_bcd sums[6];
    KES_FUZZ_CHECK(IsSummaryResult(StatListSums(1, 2, sums), sums[0]));
    KES_FUZZ_CHECK(IsSummaryResult(StatListSums(3, 0, sums), sums[0]));
    RunResults();
    RunResultPages(kind);
    if (!input.Empty()) {
        const int countedKind = input.Byte();
        StoreCounted(input, countedKind);
        RunResultPages(countedKind);
    }

    KES_FUZZ_CHECK(HandleHeapBlocksInUse() == 0);
    KES_FUZZ_CHECK(McsValidateImage(McsArenaBase(), kMcsArenaSize) == MCS_IMAGE_SOUND);
    SetupInitAll();
    HandleHeapFreeAll();
    return 0;
}

} // namespace stat_settings
