// The statistics result screens, the formula copy and the calculation from
// the graph screen.
#include "calcsys/stat/apps/StatResultScreens.h"

#include "calcsys/graph/GraphKeptScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/shell/TextLine.h"
#include "calcsys/graph/apps/GraphListScreens.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/GraphFuncList.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/ViewWindowScreen.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/stat/GraphFuncCopyList.h"
#include "calcsys/stat/OneTwoVarStats.h"
#include "calcsys/stat/RegressionDriver.h"
#include "calcsys/stat/SheetRanges.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatListResult.h"
#include "calcsys/stat/StatReals.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/graph/StatGraphDraw.h"

#include <cstring>

namespace stat_result_screens {
namespace {

// Calculates statistics and shows them on scrolling pages, and copies or draws a regression from
// there. CalcAndShow and CalcFromGraph fill the result store; ResultScreen then loops, drawing the
// title, the page and the menu bar and passing keys to ResultKey. The editor, command and graph
// screens share that loop and differ by Caller in their keys and return codes. DrawResultTitleLine
// must run before a page is drawn: it gives the line count and sets g_pageKind, which the
// regression page reads. From a graph, the calculation also writes the settings and graph record
// 0.
constexpr int kShownLines = 6;
constexpr int kFirstRow = 2;
// Result lines use the columns before this one, which is kept for the scroll arrows.
constexpr int kArrowColumn = 21;
constexpr int kOneVarLabelWidth = 5;
constexpr int kLineBytes = 64;
constexpr int kCodeCopy = 1;
constexpr int kCodeDraw = 2;
constexpr int kIconCopy = 52;
constexpr int kIconDraw = 19;
constexpr int kResultMenuMask = 7;

constexpr const char* kUpArrow = "\xE6\x92";
constexpr const char* kDownArrow = "\xE6\x93";
constexpr const char* kReadError = "Read Error";
constexpr const char* kMemError = "Mem Error";

// Registered in slot 0 when the screen offers no function keys.
constexpr MenuRecord kNoKeys = {{{0, MENU_ACTION_EMPTY, 0}}};

// The kind whose title was drawn last: the regression drawer shows that
// kind's lines, whatever kind the store holds.
int g_pageKind = 0;

// Takes the regression kinds as one unbroken run. The title ids, kPages and kFormulas are all
// indexed by kind - kStatLinear, so a new kind needs its place in each of them, in the same order.
bool IsRegression(int kind) { return kind >= kStatLinear && kind <= kStatLogistic; }

// Title message ids of kinds 9-21 (0 for a kind without a page).
int TitleMessage(int kind)
{
    switch (kind) {
    case kStatOneVariable: return 224;
    case kStatTwoVariable: return 225;
    case 19: return 226;
    // The regression titles follow each other from 227: a kind two after kStatLinear gets 229.
    default: return IsRegression(kind) ? 227 + (kind - kStatLinear) : 0;
    }
}

// ---- one result line

struct Line {
    const char* label;
    int code;  // StatVarCode; 0 for a line of its own kind (modes)
};

// Cuts the text instead of overrunning a buffer of kLineBytes: with 60 bytes in use, 64 - 1 - 60
// leaves room for 3 more and the ending zero. out must already be a terminated string in a buffer
// of that size.
void Append(char* out, const char* text) { std::strncat(out, text, kLineBytes - 1 - std::strlen(out)); }

// label, "=" and the value; an error value shows nothing after "=", a value
// that is not available shows `missing` right after the label, in place of
// the "=" and the value.
void PrintResultLine(int row, const char* label, int width, const complex_bcd* value, const char* missing)
{
    char text[kLineBytes] = {};
    Append(text, label);
    while (NumberTextChars(text) < width) Append(text, " ");
    // The label has been padded by characters, not bytes, because some symbols take two bytes;
    // this keeps the "=" signs in one column. The next branch appends "=" before it tests the
    // value, so an error value still shows the sign.
    if (value == nullptr) {
        Append(text, missing);
    } else if (Append(text, "="); ValueErrorCode(value) == 0) {
        char number[kNumberTextBufferSize] = {};
        FormatValueWide(value, number);
        Append(text, number);
    }
    // The new text may be shorter than the old, so the row is cleared first.
    ClearTextLine(row);
    LocateText(1, row);
    PrintTextWidth(text, kArrowColumn - 1);
}

void PrintStoreLine(int row, const Line& line, int width, const char* missing)
{
    complex_bcd value{};
    // A negative return means that there is no such result. A stored error value is still
    // available and leaves the place after "=" blank.
    const bool available = GetStatResult(line.code, &value) >= 0;
    PrintResultLine(row, line.label, width, available ? &value : nullptr, missing);
}

void PrintArrows(int first, int count)
{
    LocateText(kArrowColumn, kFirstRow);
    PrintTextWidth(first > 1 ? kUpArrow : " ", kArrowColumn);
    LocateText(kArrowColumn, kFirstRow + kShownLines - 1);
    PrintTextWidth(first + kShownLines - 1 < count ? kDownArrow : " ", kArrowColumn);
}

// ---- the pages

constexpr Line kOneVarLines[] = {
    {"\xC2", 2},   {"\xE5\x51x", 3}, {"\xE5\x51x\xE5\xC2", 4}, {"x\xE6\x51n", 5}, {"x\xE6\x51n\xE5\xDA", 6},
    {"n", 1},      {"minX", 7},      {"Q1", 24},               {"Med", 25},       {"Q3", 26},
    {"maxX", 8},
};
constexpr int kOneVarFixedLines = 11;

// In display order, which is not the order of the codes. The 16 entries match the line count in
// DrawResultTitleLine and the limit in DrawTwoVarResults.
constexpr Line kTwoVarLines[] = {
    {"\xC2", 2},           {"\xE5\x51x", 3},       {"\xE5\x51x\xE5\xC2", 4}, {"x\xE6\x51n", 5},
    {"x\xE6\x51n\xE5\xDA", 6}, {"n", 1},           {"\xC3", 9},              {"\xE5\x51y", 10},
    {"\xE5\x51y\xE5\xC2", 11}, {"y\xE6\x51n", 12}, {"y\xE6\x51n\xE5\xDA", 13}, {"\xE5\x51xy", 16},
    {"minX", 7},           {"maxX", 8},            {"minY", 14},             {"maxY", 15},
};

// A to E must stay consecutive, since RegressionFormulaText finds a coefficient's code by adding
// the letter's distance from 'a' to kCodeA.
constexpr int kCodeA = 17, kCodeB = 18, kCodeC = 19, kCodeD = 20, kCodeE = 21, kCodeR = 22, kCodeR2 = 23,
              kCodeMse = 36;

// The regression page of each kind: its coefficient lines (codes, 0 ends)
// and its formula line.
struct RegressionPage {
    // The longest page uses seven codes, which leaves a zero at the end.
    int codes[8];
    const char* formula;
};

const RegressionPage& PageOf(int kind)
{
    // In the order of the kinds from kStatLinear on.
    static const RegressionPage kPages[] = {
        {{kCodeA, kCodeB, kCodeR, kCodeR2, kCodeMse}, "y=ax+b"},
        {{kCodeA, kCodeB}, "y=ax+b"},
        {{kCodeA, kCodeB, kCodeC, kCodeR2, kCodeMse}, "y=ax\xE5\xC2+bx+c"},
        {{kCodeA, kCodeB, kCodeC, kCodeD, kCodeR2, kCodeMse}, "y=ax\xE5\xC3+bx\xE5\xC2+cx+d"},
        {{kCodeA, kCodeB, kCodeC, kCodeD, kCodeE, kCodeR2, kCodeMse}, "y=ax\xE5\xC4+bx\xE5\xC3+cx\xE5\xC2+dx+e"},
        {{kCodeA, kCodeB, kCodeR, kCodeR2, kCodeMse}, "y=a+b\xE6\xAAlnx"},
        {{kCodeA, kCodeB, kCodeR, kCodeR2, kCodeMse}, "y=a\xE6\xAA" "e^bx"},
        {{kCodeA, kCodeB, kCodeR, kCodeR2, kCodeMse}, "y=a\xE6\xAAx^b"},
        {{kCodeA, kCodeB, kCodeC, kCodeD, kCodeMse}, "y=a\xE6\xAAsin(bx+c)+d"},
        {{kCodeA, kCodeB, kCodeC, kCodeMse}, "y=c\xB9(1+a\xE6\xAA" "e^(\x87" "bx))"},
    };
    // A kind that is not a regression falls back to the first page, so the index stays inside the
    // table.
    const int k = IsRegression(kind) ? kind : kStatLinear;
    return kPages[k - kStatLinear];
}

// Counts up to the first zero and tests the bound before it reads, so a page with eight codes
// would also stop in time.
int PageCodeCount(const RegressionPage& page)
{
    int n = 0;
    while (n < 8 && page.codes[n] != 0) ++n;
    return n;
}

// Each label is six characters wide with its "=" included, so the values line up without padding.
// A code not listed gets the MSe label.
const char* RegressionLabel(int code)
{
    switch (code) {
    case kCodeA: return "   a =";
    case kCodeB: return "   b =";
    case kCodeC: return "   c =";
    case kCodeD: return "   d =";
    case kCodeE: return "   e =";
    case kCodeR: return "   r =";
    case kCodeR2: return "   r\xE5\xC2=";
    default: return "  MSe=";
    }
}

// A regression line: the label already holds its "=".
void PrintRegressionLine(int row, int code)
{
    char text[kLineBytes] = {};
    Append(text, RegressionLabel(code));
    complex_bcd value{};
    // The message follows the "=" here, unlike PrintResultLine, where it replaces the sign.
    if (GetStatResult(code, &value) < 0) {
        Append(text, kMemError);
    } else if (ValueErrorCode(&value) == 0) {
        char number[kNumberTextBufferSize] = {};
        FormatValueWide(&value, number);
        Append(text, number);
    }
    ClearTextLine(row);
    LocateText(1, row);
    PrintTextWidth(text, kArrowColumn - 1);
}

// One mode line (element i of the list result).
void PrintModeLine(int row, int i, int width)
{
    complex_bcd value{};
    // Only the real part is filled; the imaginary part keeps the zero it was initialised with.
    const bool available = GetStatListResultItem(i, &value.re) == 0;
    PrintResultLine(row, "Mod", width, available ? &value : nullptr, kReadError);
}

// The page of kind 19: one "Mod" line per mode.
void DrawModeResults(int first, int count)
{
    for (int i = 0; i < kShownLines; ++i) {
        const int line = first + i;
        // Rows past the last mode are cleared, so a short list shows nothing from an earlier page.
        if (line > count) {
            ClearTextLine(kFirstRow + i);
            continue;
        }
        PrintModeLine(kFirstRow + i, line, kOneVarLabelWidth);
    }
    PrintArrows(first, count);
}

// Any other kind goes to the regression page, which takes its kind from g_pageKind and not from
// the argument here.
void DrawPage(int kind, int first, int count)
{
    if (kind == kStatOneVariable)
        DrawOneVarResults(first, count);
    else if (kind == kStatTwoVariable)
        DrawTwoVarResults(first, count);
    else if (kind == 19)
        DrawModeResults(first, count);
    else
        DrawRegressionResults(first, count);
}

// ---- the screen loop shared by the three result screens

enum class Caller { Editor, Command, Graph };

// What the screen found on entry: the record in menu slot 0 and the key menu mask.
struct MenuState {
    const MenuRecord* slot[1] = {nullptr};
    std::uint16_t mask = 0;
};

// Slot 0 and the mask are saved first, because the lines after that replace both.
void EnterMenus(MenuState* saved)
{
    SaveMenuSlots(0, 0, saved->slot);
    saved->mask = GetKeyMenuMask();
    SetKeyMenuMask(kResultMenuMask);
    RegisterMenu(0, &kNoKeys);
    PushMenuContext(0);
}

// Undoes EnterMenus: the pushed context goes first, then the mask and the old record of slot 0
// come back.
void LeaveMenus(const MenuState& saved)
{
    PopMenuContext();
    ClearKeyMenuMask();
    SetKeyMenuMask(saved.mask);
    RestoreMenuSlots(0, 0, saved.slot);
}

// The function keys of the caller's screen for kind.
MenuRecord ResultMenu(Caller caller, int kind)
{
    // The editor has COPY on F6, for regressions only. The graph has DRAW on F6 for each kind and
    // COPY on F5 for regressions. A command's screen has neither.
    MenuRecord menu = {};
    if (caller == Caller::Editor && IsRegression(kind)) menu.items[5] = {kIconCopy, MENU_ACTION_CONTROL, kCodeCopy};
    if (caller == Caller::Graph) {
        if (IsRegression(kind)) menu.items[4] = {kIconCopy, MENU_ACTION_CONTROL, kCodeCopy};
        menu.items[5] = {kIconDraw, MENU_ACTION_CONTROL, kCodeDraw};
    }
    return menu;
}

bool HasKeys(const MenuRecord& menu)
{
    for (const MenuItem& item : menu.items)
        if (item.icon != 0) return true;
    return false;
}

// V-Window or SET UP: true when the screen must be left.
bool SettingsKeyLeaves(int key, const char* setupFolder)
{
    // The view window ends the result screen when it returns 0; SET UP does so only when it
    // reports a change. Without a folder the SET UP key does nothing.
    if (key == KEY_CTRL_VWINDOW) return ViewWindowScreen(VWIN_KIND_SINGLE) == 0;
    if (setupFolder == nullptr) return false;
    std::int32_t changed = 0;
    SetupScreen(setupFolder, &changed);
    return changed == 1;
}

// The folder whose set-up SET UP opens from this screen, or null when it
// opens none there.
const char* SetupFolder(Caller caller, int sheet)
{
    // The order of the tests matters. A command's screen offers only "@STAT"; for the others the
    // spreadsheet comes before "@STAT", and a graph shown outside both folders still gets "@STAT".
    const bool stat = IsCurrentFolder("@STAT") != 0;
    const bool spreadsheet = IsCurrentFolder("@SSHEET") != 0;
    if (caller == Caller::Command) return stat ? "@STAT" : nullptr;
    if (sheet != 0 || spreadsheet) return "@SSHEET";
    if (stat || caller == Caller::Graph) return "@STAT";
    return nullptr;
}

// One key of a result screen: 1 with *result when the screen ends.
int ResultKey(Caller caller, int kind, int sheet, int key, int* result)
{
    // A return of 0 keeps the screen open, and the loop then draws it again. The graph caller gets
    // flow codes for keys that give the other callers plain screen codes.
    switch (key) {
    case KEY_CTRL_EXE:
        *result = caller == Caller::Graph ? kStatFlowDraw : kScreenExe;
        return 1;
    case KEY_CTRL_AC: *result = kScreenAc; return 1;
    case KEY_CTRL_EXIT: *result = caller == Caller::Graph ? kStatFlowBack : -2; return 1;
    case KEY_CTRL_QUIT: *result = caller == Caller::Graph ? kStatFlowQuit : -1; return 1;
    case KEY_CTRL_VWINDOW:
    case KEY_CTRL_SETUP:
        if (!SettingsKeyLeaves(key, SetupFolder(caller, sheet))) return 0;
        *result = caller == Caller::Graph ? kStatFlowDropMenus : kStatFlowBack;
        return 1;
    case KEY_CTRL_GRAPH_TEXT:
        if (caller == Caller::Graph) {
            *result = kStatFlowGraphKept;
            return 1;
        }
        if (caller == Caller::Command) {
            // Outside these two folders the toggle is handed back to the caller. Inside them the
            // graph is shown from here and the result page returns afterwards.
            if (IsCurrentFolder("@RUNMAT") == 0 && IsCurrentFolder("@PROG") == 0) {
                *result = kScreenToggle;
                return 1;
            }
            // The graph screen is shown and waits for its own keys: the
            // toggle itself is not handed on, or it would end that screen
            // at once.
            int pending = 0;
            if (const int rc = SwitchToGraphScreen(&pending); rc != 0) {
                ShowErrorBox(rc);
                *result = kScreenExit;
                return 1;
            }
        }
        return 0;
    case kCodeCopy:
        if (caller == Caller::Command || !IsRegression(kind)) return 0;
        // Only -1 ends the result screen; after another outcome of the copy the page stays.
        if (CopyRegressionFormula(kind) == -1) {
            *result = kStatFlowQuit;
            return 1;
        }
        return 0;
    case kCodeDraw:
        if (caller != Caller::Graph) return 0;
        *result = kStatFlowDraw;
        return 1;
    default: return 0;
    }
}

int ResultScreen(Caller caller, int kind, int sheet)
{
    MenuState saved;
    // Must come before leaving is constructed, since the destructor puts back whatever saved holds
    // at that time.
    EnterMenus(&saved);
    // The menus go back however the screen is left, also when a session
    // unwinds it while it waits for a key (slot 0 then no longer names
    // this screen's record).
    struct Leaving {
        // A reference is enough: saved is declared earlier and so is destroyed later than this
        // object.
        const MenuState& saved;
        ~Leaving() { LeaveMenus(saved); }
    } const leaving{saved};
    // Slot 0 keeps a pointer to this local record while the screen runs, so the old record has to
    // be back in the slot when the function returns.
    const MenuRecord menu = ResultMenu(caller, kind);
    int first = 1;
    int result = 0;
    for (;;) {
        // Counted again on each pass. This call also sets g_pageKind, which DrawPage needs for a
        // regression.
        const int count = DrawResultTitleLine(kind);
        // The highest first line that still fills the page: 16 lines give 16 - 5 = 11, and six or
        // fewer give 1. The next line pulls first back if the count has shrunk.
        const int last = count > kShownLines - 1 ? count - (kShownLines - 1) : 1;
        if (first > last) first = last;
        DrawPage(kind, first, count);
        // Registered on each pass, so that the bar has this screen's keys again after ResultKey
        // has opened another screen.
        RegisterMenu(0, HasKeys(menu) ? &menu : &kNoKeys);
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) == 1) continue;
        if (key == KEY_CTRL_UP) {
            if (first > 1) --first;
            continue;
        }
        if (key == KEY_CTRL_DOWN) {
            if (first < last) ++first;
            continue;
        }
        if (ResultKey(caller, kind, sheet, key, &result) != 0) break;
    }
    return result;
}

// ---- the calculation from a graph

int ReadCalcSettings(StatCalcSettings* calc)
{
    // If the first read fails, the settings are set up and read again; only a second failure gives
    // kErrMemory. The sheet version below works the same way.
    if (ReadStatCalcSettings(calc) == 0) return 0;
    if (InitStatCalcSettings() != 0 || ReadStatCalcSettings(calc) != 0) return kErrMemory;
    return 0;
}

int ReadSheetCalcSettings(SheetStatCalcSettings* calc)
{
    if (ReadSheetStatCalcSettings(calc) == 0) return 0;
    if (InitSheetStatCalcSettings() != 0 || ReadSheetStatCalcSettings(calc) != 0) return kErrMemory;
    return 0;
}

// Graph k's lists as the calculation's and the calculation run: 0 or its
// error number.
int ComputeForListGraph(int kind, const StatGraphRecord& graph)
{
    StatCalcSettings calc{};
    if (ReadCalcSettings(&calc) != 0) return kErrMemory;
    calc.kind = static_cast<std::uint16_t>(kind);
    // Only the fields that this kind uses are replaced; the lists chosen for the other kinds stay
    // as they were.
    if (kind == kStatOneVariable) {
        calc.oneVarX = graph.xList;
        calc.oneVarFreq = graph.freqList;
    } else {
        calc.twoVarX = graph.xList;
        calc.twoVarY = graph.yList;
        calc.twoVarFreq = graph.freqList;
    }
    // Saved before the calculation runs, so the graph's lists remain as the calculation's lists
    // even when it fails.
    if (WriteStatCalcSettings(&calc) != 0) return kErrMemory;
    if (kind == kStatOneVariable) return OneVarCompute(&calc, 0);
    if (kind == kStatTwoVariable) return TwoVarCompute(&calc, 0);
    return RegressionForDraw(&calc);
}

// The same for a spreadsheet graph: "@SC_CND" takes graph k's ranges (the
// frequency range only when the graph has one).
int ComputeForSheetGraph(int kind, int k)
{
    SheetStatGraphRecord graphs[kStatGraphRecords];
    if (ReadSheetStatGraphRecords(graphs) != 0) return kErrMemory;
    SheetStatCalcSettings sheet{};
    if (ReadSheetCalcSettings(&sheet) != 0) return kErrMemory;
    const SheetStatGraphRecord& graph = graphs[k];
    sheet.kind = static_cast<std::uint16_t>(kind);
    // A first column of 0 marks a graph without a frequency range.
    const bool hasFreq = graph.freq.first.column != 0;
    if (kind == kStatOneVariable) {
        sheet.oneVarX = graph.x;
        if (hasFreq) sheet.oneVarFreq = graph.freq;
    } else {
        sheet.twoVarX = graph.x;
        sheet.twoVarY = graph.y;
        if (hasFreq) sheet.twoVarFreq = graph.freq;
    }
    if (WriteSheetStatCalcSettings(&sheet) != 0) return kErrMemory;
    StatCalcSettings calc{};
    // Turns the cell ranges into lists and fills calc from them. It has to follow the lines that
    // set the ranges, and an error ends the call before the calculation starts.
    if (const int rc = SheetCalcToLists(&calc, &sheet, kind == kStatOneVariable ? 1 : 0); rc != 0) return rc;
    // Set after the conversion, which is given calc to fill.
    calc.kind = static_cast<std::uint16_t>(kind);
    if (kind == kStatOneVariable) return OneVarCompute(&calc, 1);
    if (kind == kStatTwoVariable) return TwoVarCompute(&calc, 1);
    return RegressionForDraw(&calc);
}

// Record 0 written where the screen's records live: the list records in
// "G_CND"; in the spreadsheet the records in hand are list-form copies of
// its own, so record 0 goes into "@SG_CND" (with graph k's cell ranges
// when it is switched on) and the list editor's records stay as they are.
int WriteRegressionRecord(const StatGraphRecord records[kStatGraphRecords], int k)
{
    if (IsCurrentFolder("@SSHEET") == 0) return WriteStatGraphRecords(records);
    SheetStatGraphRecord sheet[kStatGraphRecords];
    if (ReadSheetStatGraphRecords(sheet) != 0) return kErrMemory;
    // The draw mark is copied either way, but type and ranges only when it is on, so switching the
    // regression off keeps what was stored for it.
    sheet[0].draw = records[0].draw;
    if (records[0].draw != 0) {
        sheet[0].graphType = records[0].graphType;
        sheet[0].x = sheet[k].x;
        sheet[0].y = sheet[k].y;
        sheet[0].freq = sheet[k].freq;
    }
    return WriteSheetStatGraphRecords(sheet);
}

// Used after a failed calculation from a graph: it drops the graph's work lists as well as both
// result stores, so that no partial result can be shown.
void DropCalculation()
{
    DeleteStatGraphWorkLists();
    ClearStatResults();
    ClearStatListResult();
}

// DRAW: the graph screen again and, for a regression, record 0 drawn as
// kind from graph k's lists with its title.
int DrawFromResult(int k, int kind, StatGraphRecord records[kStatGraphRecords], GraphContext* ctx)
{
    RefreshGraphScreen(ctx);
    // One- and two-variable results have no curve to add; bringing the graph back is enough.
    if (!IsRegression(kind)) return kStatFlowDraw;
    StatGraphRecord& regression = records[0];
    regression.draw = 1;
    regression.graphType = static_cast<std::uint16_t>(kind);
    // The regression runs over the same data as graph k: for k = 2, record 0 takes over the X, Y
    // and frequency lists of graph 2.
    regression.xList = records[k].xList;
    regression.yList = records[k].yList;
    regression.freqList = records[k].freqList;
    // The record is saved before drawing, so it is stored as switched on even if the drawing
    // fails.
    WriteRegressionRecord(records, k);
    const int rc = DrawRegressionGraph(0, &regression, ctx);
    RefreshGraphScreen(ctx);
    ShowStatGraphTitle(0);
    // A failed drawing is reported here and the flow still ends as DRAW, with the graph on the
    // screen.
    if (rc != 0) {
        DeleteStatGraphWorkLists();
        ShowErrorBox(rc);
    }
    return kStatFlowDraw;
}

} // namespace
} // namespace stat_result_screens

int DrawResultTitleLine(int kind)
{
    using namespace stat_result_screens;
    // Remembered for DrawRegressionResults, which has no kind argument.
    g_pageKind = kind;
    char title[64] = {};
    // A kind without a title, or a message that cannot be fetched, leaves the title empty.
    if (const int id = TitleMessage(kind); id != 0 && GetMessage(id, title) == nullptr) title[0] = '\0';
    ClearTextLine(1);
    LocateText(1, 1);
    PrintTextWidth(title, kArrowColumn);
    switch (kind) {
    case kStatOneVariable: return kOneVarFixedLines + StatListResultLength() + 2;
    case kStatTwoVariable: return 16;
    case 19: return StatListResultLength();
    default: break;
    }
    // A regression page: its coefficient lines and the formula line.
    if (IsRegression(kind)) return PageCodeCount(PageOf(kind)) + 1;
    return 0;
}

void DrawOneVarResults(int first, int count)
{
    using namespace stat_result_screens;
    // Works the number of modes back out of count, so count must be the value DrawResultTitleLine
    // returned: 15 - 11 - 2 = 2.
    const int modes = count - kOneVarFixedLines - 2;
    for (int i = 0; i < kShownLines; ++i) {
        const int line = first + i;
        const int row = kFirstRow + i;
        if (line < 1 || line > count) {
            ClearTextLine(row);
        } else if (line <= kOneVarFixedLines) {
            PrintStoreLine(row, kOneVarLines[line - 1], kOneVarLabelWidth, kReadError);
        } else if (line <= kOneVarFixedLines + modes) {
            PrintModeLine(row, line - kOneVarFixedLines, kOneVarLabelWidth);
        } else if (line == kOneVarFixedLines + modes + 1) {
            complex_bcd n{};
            // The number of modes is not a stored result; it is made into a value here, and a
            // negative number becomes 0.
            n.re = real_cell::Small(static_cast<std::int16_t>(modes < 0 ? 0 : modes));
            RealZero(&n.im);
            PrintResultLine(row, "Mod:n", kOneVarLabelWidth, &n, kReadError);
        } else {
            PrintStoreLine(row, {"Mod:F", kStatModeFrequency}, kOneVarLabelWidth, kReadError);
        }
    }
    PrintArrows(first, count);
}

void DrawTwoVarResults(int first, int count)
{
    using namespace stat_result_screens;
    for (int i = 0; i < kShownLines; ++i) {
        const int line = first + i;
        const int row = kFirstRow + i;
        // The test against 16 protects the table when count is larger than its entries.
        if (line < 1 || line > count || line > 16)
            ClearTextLine(row);
        else
            PrintStoreLine(row, kTwoVarLines[line - 1], kOneVarLabelWidth, kReadError);
    }
    PrintArrows(first, count);
}

void DrawRegressionResults(int first, int count)
{
    using namespace stat_result_screens;
    // Reads the kind left by DrawResultTitleLine, so the title has to be drawn first.
    const RegressionPage& page = PageOf(g_pageKind);
    const int codes = PageCodeCount(page);
    for (int i = 0; i < kShownLines; ++i) {
        const int line = first + i;
        const int row = kFirstRow + i;
        // Line codes + 1 is the formula line; what lies beyond it is blank.
        if (line < 1 || line > count || line > codes + 1) {
            ClearTextLine(row);
        } else if (line <= codes) {
            PrintRegressionLine(row, page.codes[line - 1]);
        } else {
            ClearTextLine(row);
            LocateText(1, row);
            PrintTextWidth(page.formula, kArrowColumn - 1);
        }
    }
    // A page that fits in six rows cannot scroll, so its arrow column is left alone.
    if (count > kShownLines) PrintArrows(first, count);
}

int StatResultBrowser(int kind, int* error, int sheet)
{
    *error = 0;
    return stat_result_screens::ResultScreen(stat_result_screens::Caller::Editor, kind, sheet);
}

int CalcCommandResultScreen(int kind, int* error)
{
    *error = 0;
    return stat_result_screens::ResultScreen(stat_result_screens::Caller::Command, kind, 0);
}

int GraphResultScreen(int kind)
{
    // A graph screen is not told where its data came from, so the current folder decides whether
    // it belongs to the spreadsheet.
    const int sheet = IsCurrentFolder("@SSHEET") != 0 ? 1 : 0;
    return stat_result_screens::ResultScreen(stat_result_screens::Caller::Graph, kind, sheet);
}

// With show 0 it only calculates and returns 0; otherwise it returns how the result screen ended.
// Both stores are cleared first, so a failed calculation leaves no older results. A kind without a
// calculation here returns kScreenExit with *error still 0, and so the caller shows no box.
int CalcAndShow(int kind, int* error, int show, int sheet)
{
    using namespace stat_result_screens;
    *error = 0;
    ClearStatResults();
    ClearStatListResult();
    int rc = 0;
    if (IsRegression(kind))
        rc = sheet != 0 ? RegressionFromSheet() : RegressionFromSettings();
    else if (kind == kStatOneVariable)
        rc = sheet != 0 ? OneVarFromSheet() : OneVarFromSettings();
    else if (kind == kStatTwoVariable)
        rc = sheet != 0 ? TwoVarFromSheet() : TwoVarFromSettings();
    else
        return kScreenExit;
    if (rc != 0) {
        *error = rc;
        return kScreenExit;
    }
    if (show == 0) return 0;
    return StatResultBrowser(kind, error, sheet);
}

int CopyRegressionFormula(int kind)
{
    // The copy list chooses the function number and passes it to the lambda, which builds and
    // stores the formula for this kind.
    return CopyFormulaToGraphFunction([kind](int function) { return BuildRegressionFormula(kind, function); });
}

// Writes the formula with the stored coefficients in place of the letters: with a = 2 and b = 3
// the linear form becomes 2X, the byte 0x89, then 3. out needs kRegressionFormulaBytes. The
// literals are split after some escapes because a hex escape takes in every hex digit that
// follows, and a to e are hex digits.
int RegressionFormulaText(int kind, TokByte* out)
{
    using namespace stat_result_screens;
    // The formula of each kind: 'a'-'e' stand for the coefficients, any
    // other byte is written as it is.
    static const char* const kFormulas[] = {
        "aX\x89" "b",
        "aX\x89" "b",
        "aX\x8B\x89" "bX\x89" "c",
        "aX\xA8" "3\x89" "bX\x8B\x89" "cX\x89" "d",
        "aX\xA8" "4\x89" "bX\xA8" "3\x89" "cX\x8B\x89" "dX\x89" "e",
        "a\x89" "b\x85X",
        "a\xA5(bX)",
        "aX\xA8" "b",
        "a\x81(bX\x89" "c)\x89" "d",
        "c\xB9(1\x89" "a\xA5(\x99" "bX))",
    };
    out[0] = 0;
    if (!IsRegression(kind)) return kErrMemory;
    int length = 0;
    for (const char* p = kFormulas[kind - kStatLinear]; *p != 0; ++p) {
        const char c = *p;
        // Bytes from 0x80 up are copied whether char is signed or not: they lie either below 'a'
        // or above 'e'.
        if (c < 'a' || c > 'e') {
            out[length++] = static_cast<TokByte>(c);
            continue;
        }
        complex_bcd value{};
        // The letter selects the result code: 'c' is 2 after 'a', so it reads 17 + 2 = 19.
        if (GetStatResult(kCodeA + (c - 'a'), &value) < 0) {
            // Empties the output, so a caller does not find half a formula.
            out[0] = 0;
            return kErrMemory;
        }
        TokByte text[kValueEditTextSize + 1] = {};
        ValueToEditText(&value, text);
        for (const TokByte* q = text; *q != 0; ++q) out[length++] = *q;
    }
    out[length] = 0;
    return 0;
}

int BuildRegressionFormula(int kind, int n)
{
    TokByte text[kRegressionFormulaBytes] = {};
    // Returns before storing, so the graph function keeps its old formula when a coefficient is
    // missing.
    if (const int rc = RegressionFormulaText(kind, text); rc != 0) return rc;
    return StoreGraphFunction(n, 0, text);
}

// Stage 0 calculates graph k's statistics and then shows them; another stage shows the results
// already held. It returns 0 after an error box, otherwise the flow code of the result screen or
// of the drawing.
int CalcFromGraph(int stage, int k, int kind, StatGraphRecord records[kStatGraphRecords], GraphContext* ctx)
{
    using namespace stat_result_screens;
    if (stage == 0) {
        StatCalcSettings calc{};
        // Tests only that the settings can be read or set up; the calculation below reads its own
        // copy.
        if (ReadCalcSettings(&calc) != 0) {
            DeleteStatGraphWorkLists();
            ShowErrorBox(kErrMemory);
            return 0;
        }
        ClearStatResults();
        ClearStatListResult();
        StatBreakEnable();
        if (!IsRegression(kind) && kind != kStatOneVariable && kind != kStatTwoVariable) return kStatFlowBack;
        const int rc = IsCurrentFolder("@SSHEET") != 0 ? ComputeForSheetGraph(kind, k)
                                                       : ComputeForListGraph(kind, records[k]);
        // Switched off whether or not the calculation succeeded, so that a regression from an
        // earlier result is not drawn with this graph. DRAW on the result screen switches it on
        // again.
        records[0].draw = 0;
        WriteRegressionRecord(records, k);
        if (rc != 0) {
            DropCalculation();
            ShowErrorBox(rc);
            return 0;
        }
    }
    const int r = GraphResultScreen(kind);
    if (r == kStatFlowDraw) return DrawFromResult(k, kind, records, ctx);
    // A kept graph is what the user sees next, so it is brought back before returning.
    if (r == kStatFlowGraphKept) RefreshGraphScreen(ctx);
    return r;
}
