// Makes each call of a lower folder of the calculator system into a higher one
// once, through the lower folder, in the library as the benchmark programs link
// it, and checks that the higher folder's function answered. In the static
// archive of bench/run.sh this shows that the link pulled every defining
// object in (calcsys/numbers/UpwardCalls.h): nothing installs them there. A
// call that finds nothing stops the program; a wrong answer fails it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "calcsys/apps/spreadsheet/SheetEvalState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/eval/EvalCore.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/NotebookRoom.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/memory/StorageDevice.h"
#include "calcsys/numbers/BreakCheck.h"
#include "calcsys/numbers/NormalProbabilities.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/StatCalcKind.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/AppTables.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/StatResultStore.h"

namespace {

constexpr TokByte kCellSum[] = {0x7F, 0xE9};
constexpr TokByte kExprJoin = 0xF6;
constexpr int kTwoExpressions = 1033;

int g_polls = 0;

void CountPoll() { ++g_polls; }

// numbers -> shell: BreakPressed runs the key queue's break poll.
bool BreakPoll()
{
    g_polls = 0;
    SetBreakPollHook(CountPoll);
    BreakEnable();
    const int pressed = BreakPressed();
    BreakDisable();
    SetBreakPollHook(nullptr);
    return pressed == 0 && g_polls == 1;
}

// memory -> graph: a command of two expressions is joined where the graph's
// syntax check ends the first.
bool GraphSyntaxCheck()
{
    const TokByte text[] = {'X', ',', 'Y', 0};
    const TokByte* stored = nullptr;
    return GraphCmdAdd(text, kTwoExpressions, 1) == 0 && GraphCmdGetText(1, &stored) == 0 && stored[1] == kExprJoin;
}

// memory -> shell: dropping the graph state selects the program
// application's SHIFT menus in its folder.
bool GraphMenuReset()
{
    SetCurrentFolder("@PROG");
    KeyMenuSets[KEY_MENU_SHIFT] = 0;
    GraphResetState();
    SetCurrentFolder("main");
    return KeyMenuSets[KEY_MENU_SHIFT] == 14;
}

// The expression's value in the current folder, or -1 when it fails.
std::int32_t Evaluate(std::vector<TokByte> text)
{
    text.push_back(0);
    const TokByte* position = text.data();
    TokenCell cell{};
    complex_bcd result{};
    if (!EvalExpression(&position, &cell, &result, 1)) return -1;
    return ValueToLong(&result.re);
}

bool PutCell(int row, std::int32_t value)
{
    complex_bcd v{};
    LongToValue(value, &v.re);
    return SheetSetValue(SheetEvalSheetName(), 1, row, &v) == 0;
}

// eval -> spreadsheet: a cell reference and a range function in the sheet's
// folder.
bool SheetCells(bool range)
{
    static char sheet[] = "CHECK";
    SetCurrentFolder("@SSHEET");
    SheetEvalSetSheetName(sheet);
    NoteFirstError(0, 0);
    const bool put = PutCell(1, 3) && PutCell(2, 4);
    const std::int32_t value =
        range ? Evaluate({kCellSum[0], kCellSum[1], 'A', '1', ':', 'A', '2', ')'}) : Evaluate({'A', '1'});
    SetCurrentFolder("main");
    return put && value == (range ? 7 : 3);
}

bool CellReference() { return SheetCells(false); }
bool RangeFunction() { return SheetCells(true); }

// numbers -> statistics: t( reads x̄ and xσn of the last one-variable results,
// and gives Memory ERROR without results.
bool StatResultReaders()
{
    ClearStatResults();
    oneside_bcd v{};
    LongToValue(14, &v);
    const bool none = RealNormalT(&v) == 0;
    complex_bcd mean{}, deviation{};
    LongToValue(10, &mean.re);
    LongToValue(2, &deviation.re);
    const bool stored = CreateStatResultStore(kStatOneVariable, kStatLastCode) == 0 &&
                        SetStatResultItem(StatResultIndex(kStatOneVariable, kStatMeanX), &mean) == 0 &&
                        SetStatResultItem(StatResultIndex(kStatOneVariable, kStatSdX), &deviation) == 0;
    LongToValue(14, &v);
    const bool read = RealNormalT(&v) == 1 && ValueToLong(&v) == 2;
    ClearStatResults();
    return none && stored && read;
}

// memory -> shell: a write below the first storage sector shows the shell's
// error box.
bool StorageInterface()
{
    ErrorBoxResetRecord();
    const std::uint8_t bytes[2] = {0x12, 0x34};
    return FlashImageWrite(0x100000, bytes, 2) == -1 && ErrorBoxLastError() == kBoxStorageWriteRefused;
}

// memory -> shell: inside the notebook "@REV2" keeps to the room the
// notebook recorded; outside it there is always room.
bool NotebookRoom()
{
    const std::uint16_t running = AppRunningIndex;
    const std::uint32_t limit = Rev2RoomLimit;
    const bool outside = RevDirHasRoom(1) == 1;
    AppRunningIndex = kNotebookApplication;
    Rev2RoomLimit = 0;
    const bool inside = RevDirHasRoom(1) == 0;
    AppRunningIndex = running;
    Rev2RoomLimit = limit;
    return outside && inside;
}

// memory -> documents: the handle of a list value prepared from a line
// document resolves, through the handle heap, to the cells where the
// document holds them.
bool ResolvedHandle()
{
    constexpr std::uint8_t kCellByte = 0x5A;
    if (LineDocSelect("RUN2D1") == KEY_CTRL_EXIT) return false;
    const McsHandle cells = HandleHeapAlloc(24);
    if (cells == kNullHandle) return false;
    std::memset(HandleHeapBlock(cells), kCellByte, 24);
    complex_bcd list{};
    list.re.b[0] = 0x20; // a real list of two elements
    list.re.b[2] = 2;
    for (int k = 0; k < 4; ++k) list.re.b[8 + k] = static_cast<std::uint8_t>(cells >> (8 * k));
    const LineInfo result{LINE_RESULT, 0, 0};
    const std::uint32_t line = LineDocCount();
    if (LineDocInsert(line, &result, &list) != 1) return false;
    const complex_bcd* stored = LineDocResultValue(line);
    if (stored == nullptr) return false;
    const std::uint8_t* resolved = HandleHeapBlock(RefCellHandle(&stored->re));
    return resolved != nullptr && resolved[0] == kCellByte && resolved[23] == kCellByte &&
           resolved == LineDocBody(line) + kResultHeadSize;
}

// shell -> above every folder: the application manager finds the
// spreadsheet's notebook strip and its main-menu row in the tables that name
// every application (calcsys/ApplicationTables.cpp).
bool ApplicationTables()
{
    StripKindEntry record{};
    record.folder = "@SSHEET";
    return AppLookup(&record) == 1 && record.index == 16 && record.entry != nullptr && AppEntryOf(14) == record.entry;
}

struct Check {
    const char* name;
    bool (*run)();
};

const Check kChecks[] = {
    {"break poll (numbers -> shell)", BreakPoll},
    {"graph syntax check (memory -> graph)", GraphSyntaxCheck},
    {"graph menu reset (memory -> shell)", GraphMenuReset},
    {"cell reference (eval -> spreadsheet)", CellReference},
    {"range function (eval -> spreadsheet)", RangeFunction},
    {"statistics result readers (numbers -> statistics)", StatResultReaders},
    {"storage interface (memory -> shell)", StorageInterface},
    {"notebook room (memory -> shell)", NotebookRoom},
    {"resolved handle (memory -> documents)", ResolvedHandle},
    {"application tables (shell -> above every folder)", ApplicationTables},
};

} // namespace

int main()
{
    if (McsInitialize() != MCS_OK) {
        std::puts("main memory could not be made");
        return 1;
    }
    HandleHeapInit();
    SetupInitAll();
    AlphaClearAll();
    int failed = 0;
    for (const Check& check : kChecks) {
        const bool ok = check.run();
        std::printf("%-52s %s\n", check.name, ok ? "reached" : "FAILED");
        std::fflush(stdout); // shown before a later call that finds nothing stops the program
        failed += ok ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}
