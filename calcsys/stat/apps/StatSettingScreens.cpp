/*
 * Runs the statistics settings screens and the two input helpers they share. A null list pointer
 * selects the spreadsheet form of the records in all three screens. They then loop alike: draw the
 * lines, wait for a key, change a record and write it out, showing an error box if the write
 * fails. The on/off screen changes the caller's array in place, while the graph and calculation
 * screens edit a local copy, so there the result reaches storage through the write functions and
 * not the caller's variables. Key-menu state is saved before a screen registers its menus and put
 * back when it ends.
 */
#include "calcsys/stat/apps/StatSettingScreens.h"

#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/OverlaySupport.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/stat/apps/CellRangeText.h"

#include <cstdio>
#include <cstring>

namespace stat_setting_screens {
namespace {

using namespace menu_item;

// Icons of the keys. The graph-type and mark keys are those of the program
// editor's statistics-graph commands.
enum : int {
    kIconOn = 17,
    kIconOff = 18,
    kIconDraw = 19,
    kIconGraph1 = 12,
    kIconGraph2 = 13,
    kIconGraph3 = 14,
    kIconList = 162,
    kIconColon = 515,
    kIconFrequencyOne = 936,
    kIconCellRange = 657,
    kIconScatter = 248,
    kIconXyLine = 249,
    kIconHistogram = 250,
    kIconBox = 251,
    kIconNormal = 252,
    kIconBroken = 422,
    kIconLinear = 423,
    kIconMedMed = 424,
    kIconQuad = 425,
    kIconCubic = 426,
    kIconQuart = 427,
    kIconLog = 428,
    kIconExp = 429,
    kIconPower = 431,
    kIconSin = 432,
    kIconNPPlot = 433,
    kIconLogistic = 253,
    kIconMarkSquare = 435,
    kIconMarkCross = 436,
    kIconMarkDot = 437,
};

// One graph type: its name on the type line and its layout number, from which GraphLineKind and
// GraphLineCount derive the lines of the settings page.
struct GraphTypeRow {
    const char* name;
    int layout;
};

// Types 1-18; index 0 unused.
constexpr GraphTypeRow kGraphTypes[19] = {
    {"", 0},        {"Scatter", 1}, {"xyLine", 1}, {"NPPlot", 2}, {"Hist", 3},    {"MedBox", 5},
    {"MedBox", 5},  {"N-Dist", 3},  {"Broken", 3}, {"Linear", 4}, {"Med-Med", 4}, {"Quad", 4},
    {"Cubic", 4},   {"Quart", 4},   {"Log", 4},    {"Exp", 4},    {"Power", 4},   {"Sin", 3},
    {"Logistic", 3},
};

// The mark glyphs of mark types 0, 1 and 2.
constexpr const char* kMarkGlyphs[3] = {"\xE5\xA7", "\xE5\xA6", "\xE5\xA5"};

// What a line of the graph setting screen shows.
enum LineKind { kLineBlank, kLineTitle, kLineType, kLineX, kLineY, kLineFreq, kLineMark, kLineOutliers };

LineKind GraphLineKind(int type, int line)
{
    switch (line) {
    case 1: return kLineTitle;
    case 2: return kLineType;
    case 3: return kLineX;
    default: break;
    }
    switch (StatGraphTypeLayout(type)) {
    case 1: return line == 4 ? kLineY : line == 5 ? kLineFreq : line == 6 ? kLineMark : kLineBlank;
    case 2: return line == 4 ? kLineMark : kLineBlank;
    case 3:
        if (line != 4)
            return kLineBlank;
        // Layout 3 has a single fourth line with two meanings: these two regressions need Y data
        // there, while Hist, N-Dist and Broken take a frequency.
        return type == kStatGraphSinusoidal || type == kStatGraphLogistic ? kLineY : kLineFreq;
    case 4: return line == 4 ? kLineY : line == 5 ? kLineFreq : kLineBlank;
    case 5: return line == 4 ? kLineFreq : line == 5 ? kLineOutliers : kLineBlank;
    default: return kLineBlank;
    }
}

// Last line the cursor may reach. It must agree with GraphLineKind: a line added to a layout there
// also needs its count raised here, or the cursor cannot get to it.
int GraphLineCount(int type)
{
    switch (StatGraphTypeLayout(type)) {
    case 1: return 6;
    case 4:
    case 5: return 5;
    default: return 4;
    }
}

// List number 0 stands for the constant frequency 1 and is shown as "1"; number 26 gives "List26".
// The text is appended, so the buffer must already hold a terminated string.
void AppendListText(char* text, int list)
{
    char number[16];
    if (list == 0)
        std::strcpy(number, "1");
    else
        std::snprintf(number, sizeof number, "List%d", list);
    std::strcat(text, number);
}

// Appends like AppendListText, so the label has to be in the buffer first.
void AppendRangeText(char* text, const CellRange& range)
{
    char t[kCellRangeTextMax + 2];
    CellRangeToText(&range.first, &range.last, t);
    std::strcat(text, t);
}

// A data source line: the sheet's label and cell range, or the list's label
// and list.
void SourceText(char* text, bool isSheet, const char* sheetLabel, const CellRange& range, const char* listLabel,
                int list)
{
    if (isSheet) {
        std::strcpy(text, sheetLabel);
        AppendRangeText(text, range);
    } else {
        std::strcpy(text, listLabel);
        AppendListText(text, list);
    }
}

// Lines beyond a page's content are passed as empty text, so that what stood there before is
// overwritten.
void ShowLine(int line, const char* text, bool reversed)
{
    LocateText(1, line);
    PrintTextWidth(text, kEditLineLastColumn, reversed);
}

// The key-menu mask, menu slots 0-5 and the text cursor, kept while a screen runs.
struct ScreenMenus {
    std::uint16_t mask;
    const MenuRecord* slots[6];
};

// Call this before the first RegisterMenu of a screen: the screens put their own menus into slots
// 0-4, and the previous ones could not be restored afterwards. CloseScreenMenus is its
// counterpart.
ScreenMenus OpenScreenMenus()
{
    ScreenMenus saved{};
    saved.mask = GetKeyMenuMask();
    SetKeyMenuMask(KEY_MASK_OVERLAY);
    SaveMenuSlots(0, 5, saved.slots);
    return saved;
}

// The screens close their ScreenContext before calling this, so their own menu context is gone by
// the time the earlier slots and mask return.
void CloseScreenMenus(const ScreenMenus& saved)
{
    RestoreMenuSlots(0, 5, saved.slots);
    SetKeyMenuMask(saved.mask);
    CursorOff();
}

// The menu context of a settings screen once it shows a menu: popped by
// Close or when the screen is left, also when a session unwinds it while it
// waits for a key.
class ScreenContext {
public:
    ScreenContext() = default;
    ~ScreenContext() { Close(); }
    // Drops the context pushed earlier before pushing the new one, so at most one is held however
    // often the cursor line changes the menu.
    void Show(int id)
    {
        Close();
        PushMenuContext(id);
        m_pushed = true;
    }
    // May be called repeatedly. The screens close explicitly before restoring the menu slots, and
    // the destructor then finds m_pushed false and pops nothing more.
    void Close()
    {
        if (m_pushed)
            PopMenuContext();
        m_pushed = false;
    }
    // A copy would carry the same m_pushed and pop one pushed context twice.
    ScreenContext(const ScreenContext&) = delete;
    ScreenContext& operator=(const ScreenContext&) = delete;

private:
    bool m_pushed = false;
};

// Shows the menu `id` of the registered ones as the screen's only menu.
void ShowScreenMenu(int id, ScreenContext* context)
{
    context->Show(id);
    DrawMenuBar();
}

// Characters accepted in a cell range such as A1:B10. Lower-case letters are not among them.
bool IsCellRangeCharacter(int key)
{
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == ':';
}

// Error 0 means the write succeeded and shows nothing.
void ShowWriteError(int error)
{
    if (error != 0)
        ShowErrorBox(error);
}

// ---- on/off screen

enum : int { kOnOffOn = 1, kOnOffOff = 2, kOnOffDraw = 3 };

// On and off act on the cursor's graph; the sixth key leaves the screen with the draw code, as EXE
// does.
const MenuRecord kOnOffMenu = {{Ctl(kIconOn, kOnOffOn), Ctl(kIconOff, kOnOffOff), None, None, None,
                                Ctl(kIconDraw, kOnOffDraw)}};

// ---- graph setting screen

enum : int {
    kCmdGraphFirst = 1,    // 1-3 StatGraph1-3
    kCmdXList = 26,
    kCmdYList = 27,
    kCmdFreqOne = 28,
    kCmdFreqList = 29,
    // The three mark commands must stay consecutive and in this order, because the mark type is
    // computed as kCmdMark0 minus the command.
    kCmdMark2 = 30,
    kCmdMark1 = 31,
    kCmdMark0 = 32,
    kCmdXRange = 40,
    kCmdYRange = 41,
    kCmdFreqRange = 42,
    kCmdOutliersOn = 43,
    kCmdOutliersOff = 44,
};

// Graph-type commands and the types they choose.
struct TypeCommand {
    int command;
    int type;
};
// Type 6 has no entry, so no type key chooses it directly. The box types are told apart on the
// outliers line instead.
constexpr TypeCommand kTypeCommands[] = {
    {4, 1},   {5, 2},   {6, 3},   {8, 4},   {9, 5},   {11, 7},  {12, 8},  {14, 9},  {15, 10},
    {16, 11}, {17, 12}, {18, 13}, {20, 14}, {21, 15}, {22, 16}, {23, 17}, {24, 18},
};

// Menu slots of the graph setting screen: 0 the line's own menu, 1-4 the
// graph-type pages.
const MenuRecord kTypePages[4] = {
    {{Ctl(kIconScatter, 4), Ctl(kIconXyLine, 5), Ctl(kIconNPPlot, 6), None, None, Page(2)}},
    {{Ctl(kIconHistogram, 8), Ctl(kIconBox, 9), Ctl(kIconNormal, 11), Ctl(kIconBroken, 12), None, Page(3)}},
    {{Ctl(kIconLinear, 14), Ctl(kIconMedMed, 15), Ctl(kIconQuad, 16), Ctl(kIconCubic, 17), Ctl(kIconQuart, 18),
      Page(4)}},
    {{Ctl(kIconLog, 20), Ctl(kIconExp, 21), Ctl(kIconPower, 22), Ctl(kIconSin, 23), Ctl(kIconLogistic, 24),
      Page(1)}},
};
// The command numbers 1-3 are the graph numbers themselves and are stored directly as the graph
// being edited.
const MenuRecord kGraphLineMenu = {{Ctl(kIconGraph1, 1), Ctl(kIconGraph2, 2), Ctl(kIconGraph3, 3), None, None,
                                    None}};
const MenuRecord kMarkMenu = {{Ctl(kIconMarkSquare, kCmdMark2), Ctl(kIconMarkCross, kCmdMark1),
                               Ctl(kIconMarkDot, kCmdMark0), None, None, None}};
const MenuRecord kOutliersMenu = {{Ctl(kIconOn, kCmdOutliersOn), Ctl(kIconOff, kCmdOutliersOff), None, None,
                                   None, None}};
// Used for lines without a menu and for the input of a single cell, where a colon has no place.
const MenuRecord kEmptyMenu = {};

// Chooses the function keys for the cursor's line. The sheet form offers range commands where the
// list form offers list commands, so the key handler can tell the forms apart by the command
// alone.
MenuRecord GraphLineMenu(LineKind kind, bool sheet)
{
    switch (kind) {
    case kLineTitle: return kGraphLineMenu;
    // The first type page is thus in slot 0 as well as in slot 1: the line starts from slot 0, and
    // the last page's Page(1) leads back to the copy in slot 1.
    case kLineType: return kTypePages[0];
    case kLineX: return {{sheet ? Ctl(kIconCellRange, kCmdXRange) : Ctl(kIconList, kCmdXList)}};
    case kLineY: return {{sheet ? Ctl(kIconCellRange, kCmdYRange) : Ctl(kIconList, kCmdYList)}};
    case kLineFreq:
        return {{Ctl(kIconFrequencyOne, kCmdFreqOne),
                 sheet ? Ctl(kIconCellRange, kCmdFreqRange) : Ctl(kIconList, kCmdFreqList)}};
    case kLineMark: return kMarkMenu;
    case kLineOutliers: return kOutliersMenu;
    default: return kEmptyMenu;
    }
}

// The graph being edited, in either form.
struct GraphEdit {
    // Only the array chosen by isSheet is filled from the caller; the other stays zero. Index 0 is
    // not edited, since graph runs from 1 to 3.
    StatGraphRecord list[kStatGraphRecords];
    SheetStatGraphRecord sheet[kStatGraphRecords];
    bool isSheet;
    int graph;  // 1-3
};

int GraphType(const GraphEdit& e)
{
    return e.isSheet ? e.sheet[e.graph].graphType : e.list[e.graph].graphType;
}

// Changes the type alone. Lists, ranges and mark keep their values even when the new type doesn't
// show them, so they reappear when the user goes back to the former type.
void SetGraphType(GraphEdit* e, int type)
{
    if (e->isSheet)
        e->sheet[e->graph].graphType = static_cast<std::uint16_t>(type);
    else
        e->list[e->graph].graphType = static_cast<std::uint16_t>(type);
}

// Writes the whole array of records, not just the graph being edited, and returns 0 or an error
// number.
int WriteGraphEdit(const GraphEdit& e)
{
    return e.isSheet ? WriteSheetStatGraphRecords(e.sheet) : WriteStatGraphRecords(e.list);
}

// The text of one line of the graph setting screen.
void GraphLineText(const GraphEdit& e, int line, char* text)
{
    const int type = GraphType(e);
    // Both references are taken whatever the form; SourceText receives the range and the list
    // together and uses the one isSheet selects.
    const StatGraphRecord& l = e.list[e.graph];
    const SheetStatGraphRecord& s = e.sheet[e.graph];
    text[0] = '\0';
    switch (GraphLineKind(type, line)) {
    case kLineTitle: std::snprintf(text, 22, "StatGraph%d", e.graph); break;
    case kLineType:
        std::strcpy(text, e.isSheet ? "Graph Type:" : "Graph Type  :");
        std::strcat(text, StatGraphTypeName(type));
        break;
    case kLineX: SourceText(text, e.isSheet, "XCellRange:", s.x, "XList       :", l.xList); break;
    case kLineY: SourceText(text, e.isSheet, "YCellRange:", s.y, "YList       :", l.yList); break;
    case kLineFreq: SourceText(text, e.isSheet, "Frequency :", s.freq, "Frequency   :", l.freqList); break;
    case kLineMark: {
        std::strcpy(text, e.isSheet ? "Mark Type :" : "Mark Type   :");
        const int mark = e.isSheet ? s.markType : l.markType;
        // A stored mark outside 0-2 would index past the glyph table, so only the label is shown
        // for it.
        if (mark >= 0 && mark <= 2)
            std::strcat(text, kMarkGlyphs[mark]);
        break;
    }
    case kLineOutliers:
        std::strcpy(text, e.isSheet ? "Outliers  :" : "Outliers    :");
        // There is no separate outliers field: the setting is held in the graph type, and
        // kStatGraphMeanBox is the one that counts as On.
        std::strcat(text, type == kStatGraphMeanBox ? "On" : "Off");
        break;
    default: break;
    }
}

void DrawGraphSettings(const GraphEdit& e, int cursor)
{
    char text[64];
    for (int line = 1; line <= 7; ++line) {
        GraphLineText(e, line, text);
        ShowLine(line, text, line == cursor);
    }
}

// The range input on a range line of the sheet form; false on QUIT.
bool GraphRangeInput(GraphEdit* e, LineKind kind, int line, bool typed, int key)
{
    SheetStatGraphRecord& s = e->sheet[e->graph];
    // Points straight into the edited record. That is enough here because InputCellRange stores a
    // range only when EXE is pressed on valid text.
    CellRange* range = kind == kLineX ? &s.x : kind == kLineY ? &s.y : &s.freq;
    const char* prompt = kind == kLineX ? "XCellRange:" : kind == kLineY ? "YCellRange:" : "Frequency :";
    const int mode = kind == kLineFreq ? kCellTextRangeOrOne : kCellTextRange;
    // The three prompts are 11 characters long, so the input starts in column 12.
    const int end = InputCellRange(mode, typed, key, &range->first, &range->last, 12, line, prompt);
    return end != KEY_CTRL_QUIT;
}

// ---- calculation setting screen

enum : int { kCmdCalcList = 7, kCmdCalcRange = 8, kCmdCalcOne = 10 };

// Settings being edited; isSheet tells which of the two forms is in use, and the other stays zero.
struct CalcEdit {
    StatCalcSettings list;
    SheetStatCalcSettings sheet;
    bool isSheet;
};

bool CalcFrequencyLine(int line) { return line == 2 || line == 5; }

std::uint16_t* CalcListField(CalcEdit* e, int line)
{
    switch (line) {
    case 1: return &e->list.oneVarX;
    case 2: return &e->list.oneVarFreq;
    case 3: return &e->list.twoVarX;
    case 4: return &e->list.twoVarY;
    default: return &e->list.twoVarFreq;
    }
}

// The sheet counterpart of CalcListField, with the same order of lines; the two and the label
// tables must be changed together.
CellRange* CalcRangeField(CalcEdit* e, int line)
{
    switch (line) {
    case 1: return &e->sheet.oneVarX;
    case 2: return &e->sheet.oneVarFreq;
    case 3: return &e->sheet.twoVarX;
    case 4: return &e->sheet.twoVarY;
    default: return &e->sheet.twoVarFreq;
    }
}

constexpr const char* kCalcListLabels[5] = {"1Var XList  :", "1Var Freq   :", "2Var XList  :", "2Var YList  :",
                                            "2Var Freq   :"};
constexpr const char* kCalcSheetLabels[5] = {"1Var XCell:", "1Var Freq :", "2Var XCell:", "2Var YCell:",
                                             "2Var Freq :"};

void DrawCalcSettings(CalcEdit* e, int cursor)
{
    char text[64];
    for (int line = 1; line <= 7; ++line) {
        text[0] = '\0';
        if (line <= 5) {
            SourceText(text, e->isSheet, kCalcSheetLabels[line - 1], *CalcRangeField(e, line),
                       kCalcListLabels[line - 1], *CalcListField(e, line));
        }
        ShowLine(line, text, line == cursor);
    }
}

// Frequency lines have the constant 1 on the first key and the data source on the second; the
// other lines have the data source on the first.
MenuRecord CalcLineMenu(int line, bool sheet)
{
    const MenuItem data = sheet ? Ctl(kIconCellRange, kCmdCalcRange) : Ctl(kIconList, kCmdCalcList);
    if (CalcFrequencyLine(line))
        return {{Ctl(kIconFrequencyOne, kCmdCalcOne), data}};
    return {{data}};
}

int WriteCalcEdit(const CalcEdit& e)
{
    return e.isSheet ? WriteSheetStatCalcSettings(&e.sheet) : WriteStatCalcSettings(&e.list);
}

// ---- cell range input

constexpr int kRangeTextLength = kCellRangeTextMax + 1;

// Offers the colon on a function key during range input; it passes the same character test as the
// typed ones.
const MenuRecord kColonMenu = {{Chr(kIconColon, ':')}};

} // namespace
} // namespace stat_setting_screens

// A type outside 1-18 gives an empty text, so a damaged record can still be drawn.
const char* StatGraphTypeName(int type)
{
    if (type < 1 || type > 18)
        return "";
    return stat_setting_screens::kGraphTypes[type].name;
}

// Layout 0, for a type outside 1-18, leaves only the three fixed lines of the settings page.
int StatGraphTypeLayout(int type)
{
    if (type < 1 || type > 18)
        return 0;
    return stat_setting_screens::kGraphTypes[type].layout;
}

// Exactly one form is used: list if it isn't null, otherwise sheet, which must then be valid. Each
// on or off key changes the caller's array and writes it at once, so leaving by EXIT or QUIT does
// not undo anything.
int StatGraphOnOffScreen(StatGraphRecord list[kStatGraphRecords], SheetStatGraphRecord sheet[kStatGraphRecords])
{
    using namespace stat_setting_screens;
    const ScreenMenus saved = OpenScreenMenus();
    RegisterMenu(0, &kOnOffMenu);
    ScreenContext context;
    ShowScreenMenu(0, &context);
    int cursor = 1;
    // The value 1 means the loop goes on; a key that leaves the screen replaces it with the return
    // code.
    int result = 1;
    while (result == 1) {
        char text[32];
        for (int n = 1; n <= 3; ++n) {
            // Only a stored value of 1 counts as on; anything else is shown as off.
            const int draw = list != nullptr ? list[n].draw : sheet[n].draw;
            std::snprintf(text, sizeof text, "StatGraph%d  :Draw%s", n, draw == 1 ? "On" : "Off");
            ShowLine(n, text, n == cursor);
        }
        for (int line = 4; line <= 7; ++line)
            ShowLine(line, "", false);
        DrawMenuBar();
        std::int32_t key = 0;
        GetKey(&key);
        switch (key) {
        case KEY_CTRL_UP:
            if (cursor > 1)
                --cursor;
            break;
        case KEY_CTRL_DOWN:
            if (cursor < 3)
                ++cursor;
            break;
        case kOnOffOn:
        case kOnOffOff: {
            const std::uint16_t draw = key == kOnOffOn ? 1 : 0;
            if (list != nullptr) {
                list[cursor].draw = draw;
                ShowWriteError(WriteStatGraphRecords(list));
            } else {
                sheet[cursor].draw = draw;
                ShowWriteError(WriteSheetStatGraphRecords(sheet));
            }
            break;
        }
        case kOnOffDraw:
        case KEY_CTRL_EXE: result = kStatGraphOnOffDraw; break;
        case KEY_CTRL_EXIT: result = kScreenExit; break;
        case KEY_CTRL_QUIT: result = kScreenQuit; break;
        default: break;
        }
    }
    context.Close();
    CloseScreenMenus(saved);
    return result;
}

// Edits a copy of the records. The caller's array keeps its old contents, so a caller that needs
// the new ones must read them again. Returns 0 for EXE, the exit or quit code for those keys, and
// -1 when QUIT ended a range input.
int StatGraphSettingsScreen(StatGraphRecord list[kStatGraphRecords], SheetStatGraphRecord sheet[kStatGraphRecords])
{
    using namespace stat_setting_screens;
    GraphEdit e{};
    e.isSheet = list == nullptr;
    if (e.isSheet)
        std::memcpy(e.sheet, sheet, sizeof e.sheet);
    else
        std::memcpy(e.list, list, sizeof e.list);
    e.graph = 1;
    const ScreenMenus saved = OpenScreenMenus();
    for (int i = 0; i < 4; ++i)
        RegisterMenu(i + 1, &kTypePages[i]);
    // Declared outside the loop because RegisterMenu is given its address and the menu stays in
    // use from one pass to the next.
    MenuRecord lineMenu{};
    ScreenContext context;
    int cursor = 1;
    // No line has the number -1, so the first pass sets up a menu.
    int shownMenuLine = -1;
    int shownMenuType = -1;
    int result = 1;
    while (result == 1) {
        const int type = GraphType(e);
        // Pages have 4 to 6 lines depending on the type, so the cursor is brought back onto the
        // page before its line kind is looked up.
        if (cursor > GraphLineCount(type))
            cursor = GraphLineCount(type);
        const LineKind kind = GraphLineKind(type, cursor);
        // A new line (or a new layout under it) starts from its own menu;
        // the type pages keep the page the user turned to.
        if (cursor != shownMenuLine || (kind != kLineType && type != shownMenuType)) {
            lineMenu = GraphLineMenu(kind, e.isSheet);
            RegisterMenu(0, &lineMenu);
            ShowScreenMenu(0, &context);
            shownMenuLine = cursor;
            shownMenuType = type;
        }
        DrawGraphSettings(e, cursor);
        DrawMenuBar();
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        // Range lines of the sheet form are handled apart from the switch, because there a typed
        // character starts the input instead of being ignored.
        const bool rangeLine = e.isSheet && (kind == kLineX || kind == kLineY || kind == kLineFreq);
        if (rangeLine && (character || key == KEY_CTRL_RIGHT || key == KEY_CTRL_XTT ||
                          key == kCmdXRange || key == kCmdYRange || key == kCmdFreqRange)) {
            // A typed character begins a new text with that character, whereas RIGHT and the range
            // key open the present range for editing.
            const bool typed = character || key == KEY_CTRL_XTT;
            // The X,θ,T key counts as the column letter X.
            const int first = key == KEY_CTRL_XTT ? 'X' : key;
            if (!GraphRangeInput(&e, kind, cursor, typed, first))
                result = -1;
            ShowWriteError(WriteGraphEdit(e));
            // The input put its own menu on the screen; the impossible line number makes the next
            // pass set up this line's menu again.
            shownMenuLine = -1;
            continue;
        }
        // Stops character codes before the switch, where one could be taken for a menu command of
        // the same number.
        if (character)
            continue;
        switch (key) {
        case KEY_CTRL_UP:
            if (cursor > 1)
                --cursor;
            break;
        case KEY_CTRL_DOWN:
            if (cursor < GraphLineCount(type))
                ++cursor;
            break;
        case 1:
        case 2:
        case 3:
            e.graph = key;
            break;
        case kCmdXList:
        case kCmdYList:
        case kCmdFreqList: {
            int n = 0;
            // Any result but 0 leaves the list unchanged. These commands occur only in the list
            // form's menus, so the list record is the right one to change.
            if (InputListNumberPopup(&n) == 0) {
                std::uint16_t& field = key == kCmdXList ? e.list[e.graph].xList
                                       : key == kCmdYList ? e.list[e.graph].yList
                                                          : e.list[e.graph].freqList;
                field = static_cast<std::uint16_t>(n);
            }
            break;
        }
        case kCmdFreqOne:
            // Frequency 1 is stored as an all-zero range in the sheet form and as list 0 in the
            // list form.
            if (e.isSheet)
                e.sheet[e.graph].freq = CellRange{};
            else
                e.list[e.graph].freqList = 0;
            break;
        case kCmdMark2:
        case kCmdMark1:
        case kCmdMark0: {
            // For kCmdMark2 this gives 32 - 30 = 2, for kCmdMark0 32 - 32 = 0.
            const auto mark = static_cast<std::uint16_t>(kCmdMark0 - key);
            if (e.isSheet)
                e.sheet[e.graph].markType = mark;
            else
                e.list[e.graph].markType = mark;
            break;
        }
        // Switches between the two box types, which share layout 5, so the outliers line stays
        // under the cursor.
        case kCmdOutliersOn: SetGraphType(&e, kStatGraphMeanBox); break;
        case kCmdOutliersOff: SetGraphType(&e, kStatGraphMedBox); break;
        case KEY_CTRL_EXE: result = 0; break;
        case KEY_CTRL_EXIT: result = kScreenExit; break;
        case KEY_CTRL_QUIT: result = kScreenQuit; break;
        default:
            // Type keys are looked up in the table: command 14 gives type 9, Linear. A key found
            // nowhere changes nothing.
            for (const TypeCommand& t : kTypeCommands) {
                if (t.command == key)
                    SetGraphType(&e, t.type);
            }
            break;
        }
        // Saves after each key that stays on the screen, cursor moves included; a key that leaves
        // is covered by the write after the loop.
        if (result == 1)
            ShowWriteError(WriteGraphEdit(e));
    }
    // Runs for EXIT and QUIT as well as EXE, so leaving the screen does not discard changes.
    ShowWriteError(WriteGraphEdit(e));
    context.Close();
    CloseScreenMenus(saved);
    return result;
}

// Like the graph settings, this edits a copy and leaves the caller's structure as it was. Returns
// 0 for EXE, the exit or quit code for those keys, and -1 when QUIT ended a range input.
int StatCalcSettingsScreen(StatCalcSettings* list, SheetStatCalcSettings* sheet)
{
    using namespace stat_setting_screens;
    CalcEdit e{};
    e.isSheet = list == nullptr;
    if (e.isSheet)
        e.sheet = *sheet;
    else
        e.list = *list;
    const ScreenMenus saved = OpenScreenMenus();
    MenuRecord lineMenu{};
    ScreenContext context;
    int cursor = 1;
    int shownMenuLine = -1;
    int result = 1;
    while (result == 1) {
        if (cursor != shownMenuLine) {
            lineMenu = CalcLineMenu(cursor, e.isSheet);
            RegisterMenu(0, &lineMenu);
            ShowScreenMenu(0, &context);
            shownMenuLine = cursor;
        }
        DrawCalcSettings(&e, cursor);
        DrawMenuBar();
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        if (e.isSheet && (character || key == KEY_CTRL_RIGHT || key == kCmdCalcRange)) {
            CellRange* range = CalcRangeField(&e, cursor);
            const int mode = CalcFrequencyLine(cursor) ? kCellTextRangeOrOne : kCellTextRange;
            // The input works on a copy, which replaces the setting only after EXE.
            CellRange edited = *range;
            const int end = InputCellRange(mode, character, key, &edited.first, &edited.last, 12, cursor,
                                           kCalcSheetLabels[cursor - 1]);
            // EXIT, or a first character that cannot occur in a range, falls through both tests:
            // the old range stays and the settings screen goes on. QUIT ends the settings screen
            // too.
            if (end == KEY_CTRL_EXE)
                *range = edited;
            else if (end == KEY_CTRL_QUIT)
                result = -1;
            ShowWriteError(WriteCalcEdit(e));
            continue;
        }
        if (character)
            continue;
        switch (key) {
        case KEY_CTRL_UP:
            if (cursor > 1)
                --cursor;
            break;
        case KEY_CTRL_DOWN:
            if (cursor < 5)
                ++cursor;
            break;
        case kCmdCalcList:
            if (!e.isSheet) {
                int n = 0;
                if (InputListNumberPopup(&n) == 0)
                    *CalcListField(&e, cursor) = static_cast<std::uint16_t>(n);
            }
            break;
        case kCmdCalcOne:
            // Guards the data lines, where a frequency of 1 would have no meaning.
            if (CalcFrequencyLine(cursor)) {
                if (e.isSheet)
                    *CalcRangeField(&e, cursor) = CellRange{};
                else
                    *CalcListField(&e, cursor) = 0;
            }
            break;
        case KEY_CTRL_EXE: result = 0; break;
        case KEY_CTRL_EXIT: result = kScreenExit; break;
        case KEY_CTRL_QUIT: result = kScreenQuit; break;
        default: break;
        }
        // Comes after the switch without a test of result, so the leaving keys save here too and
        // no further write is needed after the loop.
        ShowWriteError(WriteCalcEdit(e));
    }
    context.Close();
    CloseScreenMenus(saved);
    return result;
}

// Edits a cell or range on one screen line and returns the key that ended it. EXE stores the
// parsed cells; EXIT and QUIT leave them unchanged. When typed is set, key is the first character
// of a new text; otherwise the text starts from the present cells. In kCellTextCell mode last is
// neither read for the starting text nor written.
int InputCellRange(int mode, bool typed, int key, CellRef* first, CellRef* last, int column, int line,
                   const char* prompt)
{
    using namespace stat_setting_screens;
    // Returns before any menu or mask is changed, so there is nothing to restore; the caller gets
    // its own key back and can tell that no input took place.
    if (typed && !IsCellRangeCharacter(key))
        return key;
    TokByte text[kRangeTextLength + 1] = {};
    int cursor = 0;
    int scroll = 0;
    if (typed) {
        cursor = EditInsertCode(text, kRangeTextLength, 0, static_cast<unsigned>(key));
    } else {
        char start[kCellRangeTextMax + 2];
        if (mode == kCellTextCell)
            CellRefToText(first, start);
        else
            CellRangeToText(first, last, start);
        // Both buffers hold kCellRangeTextMax + 2 bytes, so the starting text fits with its
        // terminator. The cursor then goes to its end.
        std::memcpy(text, start, std::strlen(start) + 1);
        cursor = static_cast<int>(std::strlen(start));
    }
    const std::uint16_t mask = GetKeyMenuMask();
    SetKeyMenuMask(KEY_MASK_OVERLAY);
    const OverlayMenu menu = OpenOverlayMenu(0, mode == kCellTextCell ? &kEmptyMenu : &kColonMenu);
    int result = 0;
    // 0 means still editing; only EXE with valid text, EXIT and QUIT set a code.
    while (result == 0) {
        LocateText(1, line);
        // The prompt is confined to the columns before the input, so redrawing it cannot overwrite
        // the edited text.
        PrintTextWidth(prompt, column - 1);
        DrawMenuBar();
        scroll = EditRedrawLine(text, scroll, cursor, column, line);
        std::int32_t k = 0;
        const bool character = GetKey(&k) == 1;
        if (!character && k == KEY_CTRL_XTT) {
            cursor = EditInsertCode(text, kRangeTextLength, cursor, 'X');
            continue;
        }
        if (character) {
            // Other characters are dropped without a message.
            if (IsCellRangeCharacter(k))
                cursor = EditInsertCode(text, kRangeTextLength, cursor, static_cast<unsigned>(k));
            continue;
        }
        switch (k) {
        case KEY_CTRL_EXE: {
            // Parsing goes into local copies, so a text that fails leaves the caller's cells
            // untouched. A null last is replaced by an empty cell for the parser.
            CellRef a = *first;
            CellRef b = last != nullptr ? *last : CellRef{};
            if (ParseCellRangeText(mode, &a, &b, reinterpret_cast<const char*>(text)) == 0) {
                ShowErrorBox(kErrSyntax);
                // Leaves only the switch: result is still 0, so after the error box the user goes
                // on editing the same text.
                break;
            }
            *first = a;
            if (last != nullptr && mode != kCellTextCell)
                *last = b;
            result = KEY_CTRL_EXE;
            break;
        }
        case KEY_CTRL_EXIT:
        case KEY_CTRL_QUIT: result = k; break;
        case KEY_CTRL_AC:
        case KEY_CTRL_LEFT:
        case KEY_CTRL_RIGHT:
        case KEY_CTRL_DEL:
        // The cursor keys of the clip input mode (INS itself only switches
        // the insert mode, which GetKey does).
        case KEY_CTRL_CLIP_LEFT:
        case KEY_CTRL_CLIP_RIGHT: {
            int edited = k;
            EditLineKey(text, kRangeTextLength, &scroll, &cursor, &edited, column, line);
            break;
        }
        default: break;
        }
    }
    // Undoes the set-up in reverse order, the overlay menu first and then the key-menu mask it was
    // opened under.
    CloseOverlayMenu(menu);
    SetKeyMenuMask(mask);
    CursorOff();
    return result;
}

// Asks for a list number from 1 to 26 in a popup. Returns the result of InputNumberInRange, which
// callers take as accepted only when it is 0.
int InputListNumberPopup(int* number)
{
    constexpr int kPopupSize = 5;
    constexpr int kFrameSize = 4;
    // PopupClose below must get the same size as this call.
    PopupOpen(kPopupSize);
    DrawPopupFrame(kFrameSize);
    LocateText(3, 2);
    PrintText("Select List No.");
    LocateText(2, 4);
    PrintText("  List[1~26]:   ");
    // The prompt starts in column 2 and its colon stands in column 14, so the number is entered
    // from column 15.
    const int result = InputNumberInRange(number, 15, 4, 1, 26);
    PopupClose(kPopupSize);
    return result;
}
