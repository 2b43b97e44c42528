// Reading and writing the statistics-graph settings "G_CND" and "@SG_CND":
// the graph records, their defaults and the histogram range.
#include "calcsys/stat/StatGraphSettings.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/StatSettingsItem.h"

#include <vector>

namespace stat_graph_settings {

namespace {

// Keeps the histogram range and the five graph records of each settings item in one block, with
// the range in the first 24 bytes and the records behind it. Either part can be written alone, and
// the writers create a missing item with usable contents for the other part. For list graphs the
// two writers call each other while doing so; this ends because the range writer creates a zeroed
// item before it asks for the default records. Both depend on the currently selected item, which
// nested calls change, so they select again after such calls.
constexpr const char* kStatDir = "@STAT";
constexpr const char* kGraphSettings = "G_CND";
constexpr const char* kSheetDir = "@SSHEET";
constexpr const char* kSheetGraphSettings = "@SG_CND";

// Write offsets count from 0, read offsets from 1.
constexpr std::uint32_t kStartOffset = 0;
constexpr std::uint32_t kWidthOffset = 12;
constexpr std::uint32_t kRecordsOffset = 24;
// The same byte is 24 for a write and 25 for a read.
constexpr std::uint32_t kRecordsReadAt = kRecordsOffset + 1;

// Which histogram values are out of range.
enum : int {
    kStartBad = 0x01,
    kWidthBad = 0x10,
};

// Both limits themselves are refused: a width of 0 gives 0x10, and a start of 1e98 gives 0x01. The
// two bits are independent, so both can be set.
int HistogramFaults(const oneside_bcd* start, const oneside_bcd* width)
{
    oneside_bcd low{}, high{}, zero{};
    RealZero(&low);
    RealZero(&high);
    TextToValue("-1e98", &low);
    TextToValue("1e98", &high);
    RealZero(&zero);
    int faults = 0;
    if (RealIsLessEqual(start, &low) || RealIsGreaterEqual(start, &high)) faults |= kStartBad;
    if (RealIsLessEqual(width, &zero) || RealIsGreaterEqual(width, &high)) faults |= kWidthBad;
    return faults;
}

// Writes into the item just selected; 0 or 4.
int WriteCell(const oneside_bcd* value, std::uint32_t offset)
{
    return McsWriteResult(McsWriteCurrent(sizeof value->b, value->b, offset)) == 0 ? 0 : kStatSettingsMemory;
}

// The valid values into the selected item: 0, 4, or 28 when one was refused.
int WriteValidValues(const oneside_bcd* start, const oneside_bcd* width, int faults)
{
    // Each value is judged alone. With a start of 5 and a width of 0, the start is written, the
    // old width stays and the result is 28. A failed write returns 4 at once, ahead of the range
    // error.
    if ((faults & kStartBad) == 0 && WriteCell(start, kStartOffset) != 0) return kStatSettingsMemory;
    if ((faults & kWidthBad) == 0 && WriteCell(width, kWidthOffset) != 0) return kStatSettingsMemory;
    return faults == 0 ? 0 : kStatSettingsRange;
}

// Creates an item of zero bytes; 0 or 4.
int CreateZeroed(const char* dir, const char* name, std::uint32_t size)
{
    const std::vector<std::uint8_t> zeros(size, 0);
    return McsCreateByName(dir, name, size, zeros.data()) == MCS_OK ? 0 : kStatSettingsMemory;
}

// Xmin of the main view window, preset first when the window is missing:
// 0, or non-zero when no window can be had.
int ViewWindowXmin(oneside_bcd* xmin)
{
    ViewWindow window{};
    if (VWinGet(&window) != 0) {
        if (VWinSetInit(1) != 0 || VWinGet(&window) != 0) return 1;
    }
    *xmin = window.xmin;
    return 0;
}

void DefaultRecords(StatGraphRecord records[kStatGraphRecords])
{
    // The fields are in record order: off, Scatter, List1, List2, frequency 1, mark 2, reserved 0.
    // Only record 1 is then switched on, so the working graph and the overlay flag start off.
    for (int k = 0; k < kStatGraphRecords; ++k) records[k] = StatGraphRecord{0, 1, 1, 2, 0, 2, 0};
    records[1].draw = 1;
}

} // namespace

} // namespace stat_graph_settings

int ReadStatGraphRecords(StatGraphRecord records[kStatGraphRecords])
{
    using namespace stat_graph_settings;
    if (const int rc = SelectStatSettingsItem(kStatDir, kGraphSettings, kStatGraphSettingsSize); rc != 0) return rc;
    // The read starts behind the histogram range, so the caller's array gets only the records.
    return McsReadCurrent(kRecordsReadAt, kStatGraphRecordsSize, records);
}

int ReadSheetStatGraphRecords(SheetStatGraphRecord records[kStatGraphRecords])
{
    using namespace stat_graph_settings;
    if (const int rc = SelectStatSettingsItem(kSheetDir, kSheetGraphSettings, kSheetStatGraphSettingsSize); rc != 0)
        return rc;
    return McsReadCurrent(kRecordsReadAt, kSheetStatGraphRecordsSize, records);
}

int WriteStatGraphRecords(const StatGraphRecord records[kStatGraphRecords])
{
    using namespace stat_graph_settings;
    // The drop has to precede the lookup: an item of another size would be found by name and then
    // written with a layout it does not have.
    DropWrongSizedStatSettingsItem(kStatDir, kGraphSettings, kStatGraphSettingsSize);
    if (McsSelectByName(kStatDir, kGraphSettings, nullptr) != MCS_OK) {
        oneside_bcd xmin{}, width{};
        if (ViewWindowXmin(&xmin) != 0) return kStatSettingsNoWindow;
        RealOne(&width);
        // This call makes the whole item, default records included. Any failure is reported as 48,
        // even a refused Xmin, for example one of 1e98 or more.
        if (WriteHistogramRange(&xmin, &width) != 0) return kStatSettingsNoWindow;
        // The nested calls made selections of their own, so the item is selected again before the
        // final write.
        if (McsSelectByName(kStatDir, kGraphSettings, nullptr) != MCS_OK) return kStatSettingsNoWindow;
    }
    // Writing at offset 24 leaves the histogram range as it is and replaces any default records
    // just made.
    return McsWriteResult(McsWriteCurrent(kStatGraphRecordsSize, records, kRecordsOffset));
}

int WriteSheetStatGraphRecords(const SheetStatGraphRecord records[kStatGraphRecords])
{
    using namespace stat_graph_settings;
    DropWrongSizedStatSettingsItem(kSheetDir, kSheetGraphSettings, kSheetStatGraphSettingsSize);
    if (McsSelectByName(kSheetDir, kSheetGraphSettings, nullptr) != MCS_OK) {
        oneside_bcd xmin{}, width{};
        if (ViewWindowXmin(&xmin) != 0) return kStatSettingsNoWindow;
        RealOne(&width);
        // The create flag is needed here because without it a missing sheet item would only give
        // 4.
        if (WriteSheetHistogramRange(&xmin, &width, 1) != 0) return kStatSettingsNoWindow;
        if (McsSelectByName(kSheetDir, kSheetGraphSettings, nullptr) != MCS_OK) return kStatSettingsNoWindow;
    }
    return McsWriteResult(McsWriteCurrent(kSheetStatGraphRecordsSize, records, kRecordsOffset));
}

int InitStatGraphSettings()
{
    using namespace stat_graph_settings;
    StatGraphRecord records[kStatGraphRecords];
    DefaultRecords(records);
    // Going through the record writer means that a missing item is created here too, with its
    // histogram range.
    return WriteStatGraphRecords(records);
}

int WriteHistogramRange(const oneside_bcd* start, const oneside_bcd* width)
{
    using namespace stat_graph_settings;
    const int faults = HistogramFaults(start, width);
    // The sheet item is updated first because this call changes the selection. Its result is
    // dropped: a missing sheet item is normal and must not stop the list settings from being
    // written.
    WriteSheetHistogramRange(start, width, 0);
    DropWrongSizedStatSettingsItem(kStatDir, kGraphSettings, kStatGraphSettingsSize);
    if (McsSelectByName(kStatDir, kGraphSettings, nullptr) != MCS_OK) {
        // The zeroed item must exist before InitStatGraphSettings runs. The record writer then
        // finds it and does not call back into this function, which would otherwise repeat without
        // end.
        if (CreateZeroed(kStatDir, kGraphSettings, kStatGraphSettingsSize) != 0) return kStatSettingsMemory;
        if (InitStatGraphSettings() != 0) return kStatSettingsMemory;
        if (McsSelectByName(kStatDir, kGraphSettings, nullptr) != MCS_OK) return kStatSettingsMemory;
    }
    return WriteValidValues(start, width, faults);
}

int WriteSheetHistogramRange(const oneside_bcd* start, const oneside_bcd* width, int create)
{
    using namespace stat_graph_settings;
    const int faults = HistogramFaults(start, width);
    // Without the create flag an item of the wrong size counts as missing and
    // is left for the next records write to replace.
    if (create != 0) DropWrongSizedStatSettingsItem(kSheetDir, kSheetGraphSettings, kSheetStatGraphSettingsSize);
    // This selection also checks the size, so with create 0 a wrong-sized item gives 4 and keeps
    // its bytes.
    if (SelectStatSettingsItem(kSheetDir, kSheetGraphSettings, kSheetStatGraphSettingsSize) != 0) {
        if (create == 0) return kStatSettingsMemory;
        if (CreateZeroed(kSheetDir, kSheetGraphSettings, kSheetStatGraphSettingsSize) != 0)
            return kStatSettingsMemory;
        // A new item is selected by name before the values go in, as WriteValidValues writes to
        // the current selection.
        if (McsSelectByName(kSheetDir, kSheetGraphSettings, nullptr) != MCS_OK) return kStatSettingsMemory;
    }
    return WriteValidValues(start, width, faults);
}
