// The statistics calculation and graph flows of the list editor and the
// spreadsheet.
#include "calcsys/stat/apps/StatFlows.h"

#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatListResult.h"
#include "calcsys/stat/StatReals.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/apps/StatResultScreens.h"
#include "calcsys/stat/apps/StatSettingScreens.h"
#include "calcsys/stat/graph/StatGraphScreen.h"

namespace stat_flows {
namespace {

// Turns a GRPH or CALC menu command into a graph or a calculation and reports how it ended.
// StatGraphCalcMenu loads the graph records and calculation settings, then opens a settings screen
// or goes on to RunStatGraph or RunStatCalc. RunStatCalc stores the kind in the settings before it
// calculates, because the calculation reads its input from there. RunStatGraph maps the end of the
// graph screen to a flow code and deletes the graph's work lists when the user goes back, but not
// when the graph is kept.
enum : int {
    kCommandShowHeld = 0,
    kCommandGraph1 = 5,
    kCommandGraph3 = 7,
    kCommandSelect = 8,
    kCommandGraphSet = 9,
    kCommandFirstCalc = 10,
    kCommandCalcSet = 13,
    kCommandLastCalc = 23,
};

// The calculation kind of CALC commands 10-23 (0 for 13, SET).
constexpr int kCalcKinds[] = {20, 19, 21, 0, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

// A failed first read means that the settings are set up anew and read once more; only a failure
// after that is an error.
int ReadGraphRecords(StatGraphRecord records[kStatGraphRecords])
{
    if (ReadStatGraphRecords(records) == 0) return 0;
    if (InitStatGraphSettings() != 0 || ReadStatGraphRecords(records) != 0) return kErrMemory;
    return 0;
}

int ReadCalc(StatCalcSettings* calc)
{
    if (ReadStatCalcSettings(calc) == 0) return 0;
    if (InitStatCalcSettings() != 0 || ReadStatCalcSettings(calc) != 0) return kErrMemory;
    return 0;
}

// The kind stored into the settings the calculation reads.
int StoreKind(int kind, int sheet)
{
    // The spreadsheet has settings of its own, so a kind chosen there does not change the list
    // editor's.
    if (sheet != 0) {
        SheetStatCalcSettings calc{};
        if (ReadSheetStatCalcSettings(&calc) != 0 &&
            (InitSheetStatCalcSettings() != 0 || ReadSheetStatCalcSettings(&calc) != 0))
            return kErrMemory;
        calc.kind = static_cast<std::uint16_t>(kind);
        return WriteSheetStatCalcSettings(&calc) == 0 ? 0 : kErrMemory;
    }
    StatCalcSettings calc{};
    if (ReadCalc(&calc) != 0) return kErrMemory;
    calc.kind = static_cast<std::uint16_t>(kind);
    return WriteStatCalcSettings(&calc) == 0 ? 0 : kErrMemory;
}

int QuitOrBack(int result) { return result == kScreenQuit ? kStatFlowQuit : kStatFlowBack; }

} // namespace
} // namespace stat_flows

int StatGraphCalcMenu(int command, int direct)
{
    using namespace stat_flows;
    StatGraphRecord records[kStatGraphRecords] = {};
    StatCalcSettings calc{};
    if (ReadGraphRecords(records) != 0 || ReadCalc(&calc) != 0) {
        ShowErrorBox(kErrMemory);
        return kStatFlowBack;
    }
    if (command == kCommandShowHeld) return RunStatGraph(records, 0);
    // Record 0 holds the regression drawn from a result screen. It is switched off and saved here,
    // so that a new command does not draw it again; command 0 returns above and keeps it.
    records[0].draw = 0;
    records[4].draw = 0;
    WriteStatGraphRecords(records);
    if (command >= kCommandGraph1 && command <= kCommandGraph3) {
        // Switches on exactly one of graphs 1-3: command 6 gives 6 - 5 + 1 = 2, so only graph 2 is
        // drawn.
        for (int k = 1; k <= 3; ++k) records[k].draw = k == command - kCommandGraph1 + 1 ? 1 : 0;
        WriteStatGraphRecords(records);
        return RunStatGraph(records, 1);
    }
    switch (command) {
    case kCommandSelect: {
        // A non-zero direct skips the on/off screen and draws the graphs as they are switched on
        // now.
        if (direct != 0) return RunStatGraph(records, 1);
        const int r = StatGraphOnOffScreen(records, nullptr);
        if (r == kStatGraphOnOffDraw) return RunStatGraph(records, 1);
        if (r == kScreenExit) return kStatFlowBack;
        if (r == kScreenQuit) return kStatFlowQuit;
        return r;
    }
    case kCommandGraphSet: return QuitOrBack(StatGraphSettingsScreen(records, nullptr));
    case kCommandCalcSet: return QuitOrBack(StatCalcSettingsScreen(&calc, nullptr));
    default: break;
    }
    // Command 14 reads entry 4, kind 9. SET (13) has left through the switch, so its 0 entry is
    // not used.
    if (command >= kCommandFirstCalc && command <= kCommandLastCalc)
        return QuitOrBack(RunStatCalc(kCalcKinds[command - kCommandFirstCalc], 0));
    return kStatFlowBack;
}

int RunStatCalc(int kind, int sheet)
{
    using namespace stat_flows;
    StatBreakEnable();
    int error = StoreKind(kind, sheet);
    int result = kScreenExit;
    if (error == 0) result = CalcAndShow(kind, &error, 1, sheet);
    // Catches a failed store of the kind as well as a failed calculation; both drop partial
    // results before the box appears.
    if (error != 0) {
        ClearStatResults();
        ClearStatListResult();
        ShowErrorBox(error);
        return kScreenExit;
    }
    return result;
}

int RunStatGraph(StatGraphRecord records[kStatGraphRecords], int mode)
{
    int error = 0;
    const int r = StatGraphScreen(&error, records, mode);
    switch (r) {
    case kStatFlowDropMenus:
    case kStatFlowQuit:
    case kStatFlowBack: DeleteStatGraphWorkLists(); return r;
    // The work lists stay, since command 0 can show this graph again.
    case kStatFlowGraphKept: return r;
    case 0: DeleteStatGraphWorkLists(); return kStatFlowBack;
    default: return kStatFlowQuit;
    }
}
