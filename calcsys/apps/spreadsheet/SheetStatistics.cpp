// The sheet's GRPH and CALC commands: the cell range chosen on the sheet
// goes into the sheet's statistics records ("@SG_CND", "@SC_CND"), and the
// statistics application's graph and calculation flows run on them.
#include "calcsys/apps/spreadsheet/SheetScreen.h"

#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/stat/SheetRanges.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/apps/StatFlows.h"
#include "calcsys/stat/apps/StatSettingScreens.h"

namespace sheet_statistics {

// Numbers of the commands as RunSheetStatistics receives them. RunCommand and
// SheetStatisticsCalcKind compare against ranges, so 5-7 and 14-23 must stay contiguous.
enum : int {
    kShowAgain = 0,
    kGraph1 = 5,
    kGraph3 = 7,
    kSelect = 8,
    kGraphSet = 9,
    kOneVar = 10,
    kTwoVar = 12,
    kCalcSet = 13,
    kFirstRegression = 14,
    kLastRegression = 23,
};

// One column of the range, its rows first to last; unset when the range has
// fewer columns.
bool RangeColumn(const CellRange& range, int offset, CellRange* out)
{
    // For B2:D6, offset 2 gives column 4 and so D2:D6; offset 3 gives 5, past the last column 4,
    // and *out keeps what it held.
    const int column = range.first.column + offset;
    if (column > range.last.column)
        return false;
    *out = {{static_cast<std::int16_t>(column), range.first.row}, {static_cast<std::int16_t>(column), range.last.row}};
    return true;
}

struct SheetSettings {
    SheetStatGraphRecord graphs[kStatGraphRecords];
    SheetStatCalcSettings calc;
};

// The records of both items, made with their defaults when missing.
bool ReadSettings(SheetSettings* settings)
{
    // A non-zero result counts as a missing item. The defaults are written and then read back, so
    // the settings hold what the item really contains. They start with every graph off, x on A1:A5
    // and y on B1:B5.
    if (ReadSheetStatGraphRecords(settings->graphs) != 0) {
        SheetStatGraphRecord defaults[kStatGraphRecords] = {};
        for (SheetStatGraphRecord& record : defaults) {
            record.graphType = kStatGraphScatter;
            record.x = {{1, 1}, {1, 5}};
            record.y = {{2, 1}, {2, 5}};
            record.markType = 2;
        }
        if (WriteSheetStatGraphRecords(defaults) != 0 || ReadSheetStatGraphRecords(settings->graphs) != 0)
            return false;
    }
    if (ReadSheetStatCalcSettings(&settings->calc) != 0) {
        if (InitSheetStatCalcSettings() != 0 || ReadSheetStatCalcSettings(&settings->calc) != 0)
            return false;
    }
    return true;
}

// StatGraph1-3 that are on take the range's columns as x, y and frequency.
void RangeIntoGraphs(SheetStatGraphRecord graphs[kStatGraphRecords], const CellRange* range)
{
    if (range == nullptr)
        return;
    for (int k = 1; k <= 3; ++k) {
        SheetStatGraphRecord& record = graphs[k];
        if (record.draw == 0)
            continue;
        // The results are ignored on purpose of the layout: with a two-column range x and y are
        // replaced, while freq keeps the record's earlier cells.
        RangeColumn(*range, 0, &record.x);
        RangeColumn(*range, 1, &record.y);
        RangeColumn(*range, 2, &record.freq);
    }
}

// One range serves both calculations at once. Its second column becomes the one-variable frequency
// and also the two-variable y, so A1:B5 sets both to B1:B5.
void RangeIntoCalc(SheetStatCalcSettings* calc, const CellRange* range)
{
    if (range == nullptr)
        return;
    RangeColumn(*range, 0, &calc->oneVarX);
    RangeColumn(*range, 1, &calc->oneVarFreq);
    RangeColumn(*range, 0, &calc->twoVarX);
    RangeColumn(*range, 1, &calc->twoVarY);
    RangeColumn(*range, 2, &calc->twoVarFreq);
}

// Converts the records into the work lists and runs the graph screen.
int DrawGraphs(SheetStatGraphRecord graphs[kStatGraphRecords], int mode)
{
    StatGraphRecord converted[kStatGraphRecords] = {};
    // After a failed conversion the flow code is "back", which makes RunSheetStatistics delete any
    // work lists built so far.
    if (const int error = SheetGraphToStatGraph(converted, graphs); error != 0) {
        ShowErrorBox(error);
        return kStatFlowBack;
    }
    return RunStatGraph(converted, mode);
}

// Translates a screen's result into a flow code. QUIT is the one result that is passed on; the
// others count as going back.
int SettingsScreenResult(int result) { return result == kScreenQuit ? kStatFlowQuit : kStatFlowBack; }

int RunCommand(SheetSettings* s, int command, const CellRange* range)
{
    // This branch comes before any write, so the stored records are drawn exactly as they were
    // left.
    if (command == kShowAgain)
        return DrawGraphs(s->graphs, 0);
    // Only records 1 to 3 can take the sheet's range, so the draw flags of 0 and 4 are cleared and
    // stored before any other command runs.
    s->graphs[0].draw = 0;
    s->graphs[4].draw = 0;
    WriteSheetStatGraphRecords(s->graphs);
    if (command >= kGraph1 && command <= kGraph3) {
        // Command 6 turns on graph 2 alone. The flags must be set before RangeIntoGraphs, which
        // skips records that are off.
        for (int k = 1; k <= 3; ++k)
            s->graphs[k].draw = k == command - kGraph1 + 1 ? 1 : 0;
        RangeIntoGraphs(s->graphs, range);
        WriteSheetStatGraphRecords(s->graphs);
        return DrawGraphs(s->graphs, 1);
    }
    if (command == kSelect || command == kGraphSet) {
        // The range is stored before the screen opens, so it goes to the graphs that are on at
        // that moment.
        RangeIntoGraphs(s->graphs, range);
        WriteSheetStatGraphRecords(s->graphs);
        const int result = command == kSelect ? StatGraphOnOffScreen(nullptr, s->graphs)
                                              : StatGraphSettingsScreen(nullptr, s->graphs);
        if (command == kSelect && result == kStatGraphOnOffDraw) {
            // The screen was handed the records themselves, so they are stored again before the
            // graph is drawn from them.
            WriteSheetStatGraphRecords(s->graphs);
            return DrawGraphs(s->graphs, 1);
        }
        return SettingsScreenResult(result);
    }
    RangeIntoCalc(&s->calc, range);
    // RunStatCalc is given only a kind and no settings, so the new ranges have to be in the stored
    // item before it is called.
    WriteSheetStatCalcSettings(&s->calc);
    if (command == kCalcSet)
        return SettingsScreenResult(StatCalcSettingsScreen(nullptr, &s->calc));
    if (command == kOneVar || command == kTwoVar || (command >= kFirstRegression && command <= kLastRegression))
        return RunStatCalc(SheetStatisticsCalcKind(command), 1) == kScreenQuit ? kStatFlowQuit : kStatFlowBack;
    return kStatFlowBack;
}

} // namespace sheet_statistics

int SheetStatisticsCalcKind(int command)
{
    using namespace sheet_statistics;
    if (command == kOneVar)
        return 20;
    if (command == kTwoVar)
        return 21;
    // The regressions map in order onto kinds 9 to 18: command 14 gives 9 and command 23 gives 18.
    if (command >= kFirstRegression && command <= kLastRegression)
        return command - kFirstRegression + 9;
    return -1;
}

int RunSheetStatistics(int command, const CellRange* range)
{
    using namespace sheet_statistics;
    SheetSettings settings{};
    if (!ReadSettings(&settings)) {
        ShowErrorBox(kErrMemory);
        DeleteSheetStatLists();
        return kScreenExit;
    }
    const int result = RunCommand(&settings, command, range);
    // The work lists outlive the command only when the graph is kept; each other result, errors
    // included, deletes them.
    if (result != kStatFlowGraphKept)
        DeleteSheetStatLists();
    return result;
}
