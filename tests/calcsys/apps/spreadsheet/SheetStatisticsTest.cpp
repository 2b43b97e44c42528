// The sheet's statistics hand-off: the ranges written into "@SG_CND" and
// "@SC_CND" for the GRPH and CALC commands, the default records, and the
// settings screens' results mapped to the sheet's flow codes.
#include "calcsys/apps/spreadsheet/SheetScreen.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>

namespace sheet_statistics_test {

namespace {

// The tests drive the real screens with scripted keys, then read the stored settings back through
// ReadSheetStatGraphRecords and ReadSheetStatCalcSettings and compare the cell ranges in them. Two
// routes lead there: Stat calls RunSheetStatistics directly with a chosen command and range, while
// Sheet enters through SpreadsheetMain, so the selection and the function-key menus are exercised
// too. Both need the current sheet that SetUp creates. Expected corners are given column first,
// then row, counted from 1, so (2, 2, 2, 9) is B2:B9.
bool SameRange(const CellRange& a, int c1, int r1, int c2, int r2)
{
    return a.first.column == c1 && a.first.row == r1 && a.last.column == c2 && a.last.row == r2;
}

class SheetStatisticsTest : public ::testing::Test {
protected:
    // The error record is cleared first, so that ErrorBoxLastError reports only what the test
    // itself raised. A failed ASSERT here makes the framework skip the test body, which would
    // otherwise run without a sheet.
    void SetUp() override
    {
        ErrorBoxResetRecord();
        char name[9] = "SHEET";
        ASSERT_EQ(SheetCreate(name), 1);
        ASSERT_EQ(SheetSetCurrentName(name), 1);
    }

    // The range is copied into the lambda, and the pointer handed on refers to that copy. A null
    // range stays null through hasRange; it is not replaced by an all-zero range.
    ShellRig::Run Stat(int command, const CellRange* range, const KeyScript& keys)
    {
        MenuSystemReset();
        CellRange copy{};
        const bool hasRange = range != nullptr;
        if (hasRange)
            copy = *range;
        return rig.RunScreen([command, hasRange, copy] { return RunSheetStatistics(command, hasRange ? &copy : nullptr); },
                             keys);
    }
    ShellRig::Run Sheet(const KeyScript& keys)
    {
        MenuSystemReset();
        return rig.RunScreen([] { return SpreadsheetMain(1, 0); }, keys);
    }

    ShellRig rig;
};

TEST_F(SheetStatisticsTest, MissingGraphRecordsGetTheFiveDefaults)
{
    McsDeleteByName("@SSHEET", "@SG_CND");
    McsDeleteByName("@SSHEET", "@SC_CND");
    Stat(10, nullptr, KeyScript().Keys("EXIT EXIT"));
    SheetStatGraphRecord records[kStatGraphRecords] = {};
    ASSERT_EQ(ReadSheetStatGraphRecords(records), 0);
    for (const SheetStatGraphRecord& r : records) {
        EXPECT_EQ(r.draw, 0);
        EXPECT_EQ(r.graphType, kStatGraphScatter);
        EXPECT_TRUE(SameRange(r.x, 1, 1, 1, 5));
        EXPECT_TRUE(SameRange(r.y, 2, 1, 2, 5));
        // Columns count from 1, so a first column of 0 means that no frequency range is set. The
        // rest of that range is not checked.
        EXPECT_EQ(r.freq.first.column, 0);
        EXPECT_EQ(r.markType, 2);
    }
    SheetStatCalcSettings calc{};
    EXPECT_EQ(ReadSheetStatCalcSettings(&calc), 0) << "the calculation settings are made too";
}

// The cursor goes from A1 to B2 before the selection starts; two RIGHT and seven DOWN then stretch
// it to D9. The three columns become x, y and frequency in that order, each with rows 2 to 9, and
// land in record 1, not record 0.
TEST_F(SheetStatisticsTest, GraphOneWithThreeColumnsTakesXYAndFrequencyAndDrawsItAlone)
{
    // B2:D9 selected on the sheet, then GRPH (page 2) GPH1.
    Sheet(KeyScript().Keys("DOWN RIGHT").Control(KEY_CTRL_CLIP).Keys("RIGHT RIGHT DOWN DOWN DOWN DOWN DOWN DOWN DOWN")
              .Keys("F6 F1 F1 EXIT EXIT"));
    SheetStatGraphRecord records[kStatGraphRecords] = {};
    ASSERT_EQ(ReadSheetStatGraphRecords(records), 0);
    EXPECT_TRUE(SameRange(records[1].x, 2, 2, 2, 9));
    EXPECT_TRUE(SameRange(records[1].y, 3, 2, 3, 9));
    EXPECT_TRUE(SameRange(records[1].freq, 4, 2, 4, 9));
    EXPECT_EQ(records[1].draw, 1);
    EXPECT_EQ(records[2].draw, 0);
    EXPECT_EQ(records[3].draw, 0);
    EXPECT_EQ(records[0].draw + records[4].draw, 0);
    EXPECT_TRUE(SameRange(records[2].x, 1, 1, 1, 5)) << "graphs that are off keep their ranges";
}

TEST_F(SheetStatisticsTest, OneVariableAndRegressionsTakeTheirColumns)
{
    // A1:B6 has two columns: the first becomes the one-variable data, the second its frequencies.
    const CellRange two{{1, 1}, {2, 6}};
    Stat(10, &two, KeyScript().Keys("EXIT EXIT"));
    SheetStatCalcSettings calc{};
    ASSERT_EQ(ReadSheetStatCalcSettings(&calc), 0);
    EXPECT_TRUE(SameRange(calc.oneVarX, 1, 1, 1, 6));
    EXPECT_TRUE(SameRange(calc.oneVarFreq, 2, 1, 2, 6));

    // C2:E9 has three columns, so command 14 fills x, y and frequency from C, D and E.
    const CellRange three{{3, 2}, {5, 9}};
    Stat(14, &three, KeyScript().Keys("EXIT EXIT"));
    ASSERT_EQ(ReadSheetStatCalcSettings(&calc), 0);
    EXPECT_TRUE(SameRange(calc.twoVarX, 3, 2, 3, 9));
    EXPECT_TRUE(SameRange(calc.twoVarY, 4, 2, 4, 9));
    EXPECT_TRUE(SameRange(calc.twoVarFreq, 5, 2, 5, 9));
}

TEST_F(SheetStatisticsTest, TheCalcMenuReachesOneVariableOnTheSelection)
{
    // A1:B4 selected, then CALC (page 2) 1VAR.
    Sheet(KeyScript().Control(KEY_CTRL_CLIP).Keys("RIGHT DOWN DOWN DOWN F6 F2 F1 EXIT EXIT"));
    SheetStatCalcSettings calc{};
    ASSERT_EQ(ReadSheetStatCalcSettings(&calc), 0);
    EXPECT_TRUE(SameRange(calc.oneVarX, 1, 1, 1, 4));
    EXPECT_TRUE(SameRange(calc.oneVarFreq, 2, 1, 2, 4));
}

// The result depends on the key alone: each of these three commands gives -21 for EXIT and -22 for
// QUIT.
TEST_F(SheetStatisticsTest, TheSettingsScreensMapTheirWayOut)
{
    EXPECT_EQ(Stat(8, nullptr, KeyScript().Press("EXIT")).value, -21);
    EXPECT_EQ(Stat(8, nullptr, KeyScript().Control(KEY_CTRL_QUIT)).value, -22);
    EXPECT_EQ(Stat(9, nullptr, KeyScript().Press("EXIT")).value, -21);
    EXPECT_EQ(Stat(9, nullptr, KeyScript().Control(KEY_CTRL_QUIT)).value, -22);
    EXPECT_EQ(Stat(13, nullptr, KeyScript().Press("EXIT")).value, -21);
    EXPECT_EQ(Stat(13, nullptr, KeyScript().Control(KEY_CTRL_QUIT)).value, -22);
}

TEST_F(SheetStatisticsTest, NoRoomForTheSettingsGivesMemoryError)
{
    McsDeleteByName("@SSHEET", "@SG_CND");
    std::vector<std::uint8_t> filler(McsFreeSize(nullptr), 0);
    // The first try asks for all the free memory. Each refusal lowers the request by 4 bytes, or
    // by 1 once it is at 64 or less, until an item fits. The buffer keeps its full length, so the
    // smaller requests stay inside it. The graph record was deleted beforehand, so the command has
    // to find room for a new one.
    std::uint32_t size = static_cast<std::uint32_t>(filler.size());
    while (size > 0 && McsCreateByKind(MCS_KIND_FMEM, "FILLER", size, filler.data()) != MCS_OK)
        size -= size > 64 ? 4 : 1;
    const ShellRig::Run run = Stat(5, nullptr, KeyScript().Press("EXIT"));
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(ErrorBoxLastError(), 4);
}

} // namespace

} // namespace sheet_statistics_test
