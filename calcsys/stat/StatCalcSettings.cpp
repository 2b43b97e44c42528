// Reading and writing the statistics calculation settings "C_CND" and
// "@SC_CND".
#include "calcsys/stat/StatCalcSettings.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/stat/StatSettingsItem.h"

namespace stat_calc_settings {

namespace {

// Each settings record is kept as one whole item, so a read or write moves the complete structure
// and no field has an offset of its own. The public functions pass a directory, an item name and
// the size of their record to ReadWhole or WriteWhole, which select the item and then work on that
// selection. The two Init functions send a default record through the ordinary write, so they also
// create a missing item.
constexpr const char* kStatDir = "@STAT";
constexpr const char* kCalcSettings = "C_CND";
constexpr const char* kSheetDir = "@SSHEET";
constexpr const char* kSheetCalcSettings = "@SC_CND";

// Reads the whole record of an item of the layout's size.
int ReadWhole(const char* dir, const char* name, std::uint32_t size, void* record)
{
    // The selection must come first, since McsReadCurrent takes no name. Read offset 1 is the
    // first byte; a failed selection leaves the record untouched.
    if (const int rc = SelectStatSettingsItem(dir, name, size); rc != 0) return rc;
    return McsReadCurrent(1, size, record);
}

// Overwrites the item whole, creating it with the record when it is missing
// and replacing it when its size is wrong; 0 or the item code.
int WriteWhole(const char* dir, const char* name, std::uint32_t size, const void* record)
{
    // Dropping comes before the lookup, so a wrong-sized item fails the lookup and is created anew
    // at the right size.
    DropWrongSizedStatSettingsItem(dir, name, size);
    if (McsSelectByName(dir, name, nullptr) != MCS_OK) return McsCreateByName(dir, name, size, record);
    return McsWriteResult(McsWriteCurrent(size, record, 0));
}

CellRange Range(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    // The casts are needed because brace initialization rejects narrowing from int.
    return CellRange{{static_cast<std::int16_t>(firstColumn), static_cast<std::int16_t>(firstRow)},
                     {static_cast<std::int16_t>(lastColumn), static_cast<std::int16_t>(lastRow)}};
}

} // namespace

} // namespace stat_calc_settings

int ReadStatCalcSettings(StatCalcSettings* settings)
{
    return stat_calc_settings::ReadWhole(stat_calc_settings::kStatDir, stat_calc_settings::kCalcSettings,
                                         sizeof *settings, settings);
}

int WriteStatCalcSettings(const StatCalcSettings* settings)
{
    if (settings == nullptr) return 0;
    return stat_calc_settings::WriteWhole(stat_calc_settings::kStatDir, stat_calc_settings::kCalcSettings,
                                          sizeof *settings, settings);
}

int InitStatCalcSettings()
{
    const StatCalcSettings defaults{20, 1, 0, 1, 2, 0};
    return WriteStatCalcSettings(&defaults);
}

int ReadSheetStatCalcSettings(SheetStatCalcSettings* settings)
{
    return stat_calc_settings::ReadWhole(stat_calc_settings::kSheetDir, stat_calc_settings::kSheetCalcSettings,
                                         sizeof *settings, settings);
}

int WriteSheetStatCalcSettings(const SheetStatCalcSettings* settings)
{
    return stat_calc_settings::WriteWhole(stat_calc_settings::kSheetDir, stat_calc_settings::kSheetCalcSettings,
                                          sizeof *settings, settings);
}

int InitSheetStatCalcSettings()
{
    using stat_calc_settings::Range;
    const CellRange unset = Range(0, 0, 0, 0);
    // Columns come before rows: Range(2, 1, 2, 5) is column 2, rows 1 to 5.
    const SheetStatCalcSettings defaults{20, Range(1, 1, 1, 5), unset, Range(1, 1, 1, 5), Range(2, 1, 2, 5), unset};
    return WriteSheetStatCalcSettings(&defaults);
}
