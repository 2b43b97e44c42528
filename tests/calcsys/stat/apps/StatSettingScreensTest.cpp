// The statistics setting screens through the rig: the on/off screen writing
// "G_CND" at once, the graph setting screen's lines for every graph type in
// list and sheet form, its type pages and the MedBox outliers, the
// calculation setting screen with its list popup and range input, and the
// cell-range input's refusals.
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/stat/apps/StatSettingScreens.h"

#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace stat_setting_screens_test {

namespace {

constexpr int kSyntaxError = 2;
constexpr int kArgumentError = 8;

const std::string kOpen = "\xC2\xAB";  // « before reversed cells
const std::string kClose = "\xC2\xBB"; // » after them

// The line's text without the reversal marks.
std::string Plain(int line)
{
    std::string s = ReadTextLine(line);
    for (const std::string& mark : {kOpen, kClose}) {
        for (std::size_t at = s.find(mark); at != std::string::npos; at = s.find(mark))
            s.erase(at, mark.size());
    }
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Named keys separated by blanks; a single capital letter is typed as that
// character.
KeyScript Script(const std::string& keys)
{
    KeyScript script;
    std::size_t at = 0;
    while (at < keys.size()) {
        std::size_t end = keys.find(' ', at);
        if (end == std::string::npos)
            end = keys.size();
        const std::string key = keys.substr(at, end - at);
        if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
            script.Chars(key);
        else if (!key.empty())
            script.Press(key);
        at = end + 1;
    }
    return script;
}

bool Reversed(int line) { return ReadTextLine(line).rfind(kOpen, 0) == 0; }

class StatSettingScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        ASSERT_EQ(InitStatGraphSettings(), 0);
        ASSERT_EQ(ReadStatGraphRecords(graphs), 0);
        ASSERT_EQ(InitStatCalcSettings(), 0);
    }
    ShellRig::Run OnOff(const std::string& keys)
    {
        return rig.RunScreen([this] { return StatGraphOnOffScreen(graphs, nullptr); }, Script(keys));
    }
    ShellRig::Run Settings(const std::string& keys)
    {
        return rig.RunScreen([this] { return StatGraphSettingsScreen(graphs, nullptr); }, Script(keys));
    }
    ShellRig::Run SheetSettings(const std::string& keys)
    {
        return rig.RunScreen([this] { return StatGraphSettingsScreen(nullptr, sheetGraphs); },
                             Script(keys));
    }
    StatGraphRecord Stored(int n)
    {
        StatGraphRecord r[kStatGraphRecords];
        EXPECT_EQ(ReadStatGraphRecords(r), 0);
        return r[n];
    }

    ShellRig rig;
    StatGraphRecord graphs[kStatGraphRecords]{};
    SheetStatGraphRecord sheetGraphs[kStatGraphRecords]{};
};

} // namespace

// A session that ends while a settings screen waits for a key unwinds it
// with its menu context: any number of such runs leave the menu stack as the
// first left it.
TEST_F(StatSettingScreens, ARunEndingWhileTheScreenWaitsLeavesNoMenuEntry)
{
    int first = -1;
    for (int run = 0; run < 30; ++run) {
        EXPECT_FALSE((run % 2 == 0 ? OnOff("") : Settings("")).returned);
        if (first < 0)
            first = MenuStackDepth();
        ASSERT_EQ(MenuStackDepth(), first) << "run " << run;
    }
}

TEST_F(StatSettingScreens, OnOffWritesAtOnceAndEndsByKey)
{
    OnOff("DOWN F1"); // the keys run out with the screen still open
    EXPECT_EQ(Stored(2).draw, 1);
    const ShellRig::Run run = OnOff("DOWN F1 EXIT");
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(Stored(2).draw, 1); // kept after EXIT
    EXPECT_EQ(Plain(1), "StatGraph1  :DrawOn");
    EXPECT_EQ(Plain(2), "StatGraph2  :DrawOn");
    EXPECT_EQ(Plain(3), "StatGraph3  :DrawOff");
    EXPECT_TRUE(Reversed(2));
    EXPECT_FALSE(Reversed(1));
    EXPECT_EQ(ReadMenuBar()[0], "On");
    EXPECT_EQ(ReadMenuBar()[1], "Off");
    EXPECT_EQ(ReadMenuBar()[5], "DRAW");

    EXPECT_EQ(OnOff("F2 EXE").value, kStatGraphOnOffDraw);
    EXPECT_EQ(Stored(1).draw, 0);
    EXPECT_EQ(OnOff("F6").value, kStatGraphOnOffDraw);
    EXPECT_EQ(OnOff("SHIFT EXIT").value, -1);
    // Up and down stop at the first and the third line.
    OnOff("UP DOWN DOWN DOWN DOWN F1 EXIT");
    EXPECT_EQ(Stored(3).draw, 1);
    EXPECT_TRUE(Reversed(3));
}

TEST_F(StatSettingScreens, OnOffSheetFormWritesTheSheetRecords)
{
    ASSERT_EQ(WriteSheetStatGraphRecords(sheetGraphs), 0);
    rig.RunScreen([this] { return StatGraphOnOffScreen(nullptr, sheetGraphs); }, Script("DOWN DOWN F1 EXIT"));
    SheetStatGraphRecord r[kStatGraphRecords];
    ASSERT_EQ(ReadSheetStatGraphRecords(r), 0);
    EXPECT_EQ(r[3].draw, 1);
    EXPECT_EQ(r[1].draw, 0);
}

struct LayoutCase {
    int type;
    const char* lines[6];   // list form, lines 2-7
    const char* sheet[6];   // sheet form
    int cursorLines;
};

// x List3, y List4, frequency List5, mark 1 (sheet: A1:A5, B1:B5, no frequency).
const LayoutCase kLayouts[] = {
    {1, {"Graph Type  :Scatter", "XList       :List3", "YList       :List4", "Frequency   :List5", "Mark Type   :{E5A6}", ""},
     {"Graph Type:Scatter", "XCellRange:A1:A5", "YCellRange:B1:B5", "Frequency :1", "Mark Type :{E5A6}", ""}, 6},
    {2, {"Graph Type  :xyLine", "XList       :List3", "YList       :List4", "Frequency   :List5", "Mark Type   :{E5A6}", ""},
     {"Graph Type:xyLine", "XCellRange:A1:A5", "YCellRange:B1:B5", "Frequency :1", "Mark Type :{E5A6}", ""}, 6},
    {3, {"Graph Type  :NPPlot", "XList       :List3", "Mark Type   :{E5A6}", "", "", ""},
     {"Graph Type:NPPlot", "XCellRange:A1:A5", "Mark Type :{E5A6}", "", "", ""}, 4},
    {4, {"Graph Type  :Hist", "XList       :List3", "Frequency   :List5", "", "", ""},
     {"Graph Type:Hist", "XCellRange:A1:A5", "Frequency :1", "", "", ""}, 4},
    {5, {"Graph Type  :MedBox", "XList       :List3", "Frequency   :List5", "Outliers    :Off", "", ""},
     {"Graph Type:MedBox", "XCellRange:A1:A5", "Frequency :1", "Outliers  :Off", "", ""}, 5},
    {6, {"Graph Type  :MedBox", "XList       :List3", "Frequency   :List5", "Outliers    :On", "", ""},
     {"Graph Type:MedBox", "XCellRange:A1:A5", "Frequency :1", "Outliers  :On", "", ""}, 5},
    {7, {"Graph Type  :N-Dist", "XList       :List3", "Frequency   :List5", "", "", ""},
     {"Graph Type:N-Dist", "XCellRange:A1:A5", "Frequency :1", "", "", ""}, 4},
    {8, {"Graph Type  :Broken", "XList       :List3", "Frequency   :List5", "", "", ""},
     {"Graph Type:Broken", "XCellRange:A1:A5", "Frequency :1", "", "", ""}, 4},
    {9, {"Graph Type  :Linear", "XList       :List3", "YList       :List4", "Frequency   :List5", "", ""},
     {"Graph Type:Linear", "XCellRange:A1:A5", "YCellRange:B1:B5", "Frequency :1", "", ""}, 5},
    {10, {"Graph Type  :Med-Med", "XList       :List3", "YList       :List4", "Frequency   :List5", "", ""},
     {"Graph Type:Med-Med", "XCellRange:A1:A5", "YCellRange:B1:B5", "Frequency :1", "", ""}, 5},
    {11, {"Graph Type  :Quad", "XList       :List3", "YList       :List4", "Frequency   :List5", "", ""},
     {"Graph Type:Quad", "XCellRange:A1:A5", "YCellRange:B1:B5", "Frequency :1", "", ""}, 5},
    {12, {"Graph Type  :Cubic", "XList       :List3", "YList       :List4", "Frequency   :List5", "", ""},
     {"Graph Type:Cubic", "XCellRange:A1:A5", "YCellRange:B1:B5", "Frequency :1", "", ""}, 5},
    {13, {"Graph Type  :Quart", "XList       :List3", "YList       :List4", "Frequency   :List5", "", ""},
     {"Graph Type:Quart", "XCellRange:A1:A5", "YCellRange:B1:B5", "Frequency :1", "", ""}, 5},
    {14, {"Graph Type  :Log", "XList       :List3", "YList       :List4", "Frequency   :List5", "", ""},
     {"Graph Type:Log", "XCellRange:A1:A5", "YCellRange:B1:B5", "Frequency :1", "", ""}, 5},
    {15, {"Graph Type  :Exp", "XList       :List3", "YList       :List4", "Frequency   :List5", "", ""},
     {"Graph Type:Exp", "XCellRange:A1:A5", "YCellRange:B1:B5", "Frequency :1", "", ""}, 5},
    {16, {"Graph Type  :Power", "XList       :List3", "YList       :List4", "Frequency   :List5", "", ""},
     {"Graph Type:Power", "XCellRange:A1:A5", "YCellRange:B1:B5", "Frequency :1", "", ""}, 5},
    {17, {"Graph Type  :Sin", "XList       :List3", "YList       :List4", "", "", ""},
     {"Graph Type:Sin", "XCellRange:A1:A5", "YCellRange:B1:B5", "", "", ""}, 4},
    {18, {"Graph Type  :Logistic", "XList       :List3", "YList       :List4", "", "", ""},
     {"Graph Type:Logistic", "XCellRange:A1:A5", "YCellRange:B1:B5", "", "", ""}, 4},
};

TEST_F(StatSettingScreens, GraphSettingLinesFollowTheTypeInBothForms)
{
    for (const LayoutCase& c : kLayouts) {
        for (StatGraphRecord& g : graphs)
            g = StatGraphRecord{1, static_cast<std::uint16_t>(c.type), 3, 4, 5, 1, 0};
        for (SheetStatGraphRecord& g : sheetGraphs)
            g = SheetStatGraphRecord{1, static_cast<std::uint16_t>(c.type), {{1, 1}, {1, 5}}, {{2, 1}, {2, 5}},
                                     {}, 1, 0};
        // Down past the last line stops on it.
        const std::string down = "DOWN DOWN DOWN DOWN DOWN DOWN DOWN";
        Settings(down + " EXIT");
        EXPECT_EQ(Plain(1), "StatGraph1") << c.type;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Plain(i + 2), c.lines[i]) << c.type << " line " << i + 2;
        for (int line = 1; line <= 7; ++line)
            EXPECT_EQ(Reversed(line), line == c.cursorLines) << c.type << " line " << line;
        SheetSettings(down + " EXIT");
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Plain(i + 2), c.sheet[i]) << c.type << " sheet line " << i + 2;
        EXPECT_TRUE(Reversed(c.cursorLines)) << c.type;
    }
}

TEST_F(StatSettingScreens, GraphTypePagesAndGraphChoice)
{
    // Line 1: GPH2; line 2: the fourth page's Logistic, then the first page's xyLine.
    const ShellRig::Run run = Settings("F2 DOWN F6 F6 F6 F5 EXE");
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(Stored(2).graphType, kStatGraphLogistic);
    EXPECT_EQ(Stored(1).graphType, kStatGraphScatter);
    Settings("F2 DOWN F6 F6 F6 F6 F2 EXIT");
    EXPECT_EQ(Stored(2).graphType, kStatGraphXyLine);
    Settings("F3 DOWN F6");
    EXPECT_EQ(Plain(1), "StatGraph3");
    const std::vector<std::string> page2 = ReadMenuBar();
    EXPECT_EQ(page2[0], "Hist");
    EXPECT_EQ(page2[1], "Box");
    EXPECT_EQ(Settings("SHIFT EXIT").value, -1);
}

// The graph-type pages keep off the ids that belong to the statistics test,
// interval and distribution keys (819-849) and to the sheet's cell-function
// keys (434), so that those keys can carry their own labels.
TEST_F(StatSettingScreens, GraphTypeKeysKeepOffTheTestAndCellFunctionIds)
{
    Settings("DOWN"); // the type line, keys run out with the screen open
    int items = 0;
    for (int page = 1; page <= 4; ++page) {
        MenuRecord record{};
        ASSERT_EQ(GetMenuRecord(page, &record), 1) << page;
        for (const MenuItem& item : record.items) {
            if (item.icon == 0 || item.action == MENU_ACTION_REPLACE)
                continue;
            ++items;
            EXPECT_FALSE(item.icon >= 819 && item.icon <= 849) << "page " << page << " icon " << item.icon;
            EXPECT_NE(item.icon, 434) << "page " << page;
        }
    }
    EXPECT_EQ(items, 17);
    // The labels stay those of the graph types.
    EXPECT_EQ(ReadMenuBar()[0], "Scat");
    EXPECT_EQ(ReadMenuBar()[1], "xy");
    Settings("DOWN F6");
    EXPECT_EQ(ReadMenuBar()[0], "Hist");
    EXPECT_EQ(ReadMenuBar()[1], "Box");
    EXPECT_EQ(ReadMenuBar()[2], "NDis");
    Settings("DOWN F6 F6 F6");
    EXPECT_EQ(ReadMenuBar()[4], "Lgst");
}

TEST_F(StatSettingScreens, MedBoxOutliersSwitchTheType)
{
    graphs[1].graphType = kStatGraphMedBox;
    Settings("DOWN DOWN DOWN DOWN F1 EXIT");
    EXPECT_EQ(Stored(1).graphType, kStatGraphMeanBox);
    EXPECT_EQ(Plain(5), "Outliers    :On");
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/stat/golden", "medbox_settings"));
    graphs[1].graphType = kStatGraphMeanBox;
    Settings("DOWN DOWN DOWN DOWN F2 EXIT");
    EXPECT_EQ(Stored(1).graphType, kStatGraphMedBox);
}

TEST_F(StatSettingScreens, ListsFrequencyAndMarks)
{
    // x List 7 through the popup; the y list 27 is refused and then 12 taken;
    // frequency List 3, then "1"; mark 0.
    Settings("DOWN DOWN F1 7 EXE DOWN F1 2 7 EXE EXIT AC 1 2 EXE DOWN F2 3 EXE DOWN F3 EXIT");
    EXPECT_EQ(ErrorBoxLastError(), kArgumentError);
    StatGraphRecord g = Stored(1);
    EXPECT_EQ(g.xList, 7);
    EXPECT_EQ(g.yList, 12);
    EXPECT_EQ(g.freqList, 3);
    EXPECT_EQ(g.markType, 0);
    Settings("DOWN DOWN DOWN DOWN F1 EXIT");
    EXPECT_EQ(Stored(1).freqList, 0);
    EXPECT_EQ(Plain(5), "Frequency   :1");
}

TEST_F(StatSettingScreens, SheetRangesAndFrequencyOne)
{
    sheetGraphs[1] = SheetStatGraphRecord{1, 1, {{1, 1}, {1, 5}}, {{2, 1}, {2, 5}}, {{3, 1}, {3, 5}}, 2, 0};
    // A typed range on the x line, a range through the range key on the y line
    // with F1 typing ':'; "1" on the frequency line clears its range.
    SheetSettings("DOWN DOWN D 1 F1 D 9 EXE DOWN F1 AC E 2 F1 E 8 EXE DOWN F1 EXIT");
    SheetStatGraphRecord r[kStatGraphRecords];
    ASSERT_EQ(ReadSheetStatGraphRecords(r), 0);
    EXPECT_EQ(r[1].x.first.column, 4);
    EXPECT_EQ(r[1].x.last.row, 9);
    EXPECT_EQ(r[1].y.first.column, 5);
    EXPECT_EQ(r[1].y.first.row, 2);
    EXPECT_EQ(r[1].y.last.row, 8);
    EXPECT_EQ(r[1].freq.first.column, 0);
    EXPECT_EQ(Plain(3), "XCellRange:D1:D9");
    EXPECT_EQ(Plain(5), "Frequency :1");
    // QUIT inside the range input ends the screen with QUIT.
    EXPECT_EQ(SheetSettings("DOWN DOWN RIGHT SHIFT EXIT").value, -1);
}

TEST_F(StatSettingScreens, CalcSettingsListForm)
{
    StatCalcSettings s{};
    ASSERT_EQ(ReadStatCalcSettings(&s), 0);
    const ShellRig::Run run = rig.RunScreen([&s] { return StatCalcSettingsScreen(&s, nullptr); },
                                            Script("DOWN F2 4 EXE DOWN DOWN DOWN DOWN DOWN F2 2 7 EXE EXIT EXIT EXE"));
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(ErrorBoxLastError(), kArgumentError); // 27: asked again, then EXIT
    StatCalcSettings stored{};
    ASSERT_EQ(ReadStatCalcSettings(&stored), 0);
    EXPECT_EQ(stored.oneVarFreq, 4);
    EXPECT_EQ(stored.twoVarFreq, 0);
    EXPECT_EQ(Plain(1), "1Var XList  :List1");
    EXPECT_EQ(Plain(2), "1Var Freq   :List4");
    EXPECT_EQ(Plain(3), "2Var XList  :List1");
    EXPECT_EQ(Plain(4), "2Var YList  :List2");
    EXPECT_EQ(Plain(5), "2Var Freq   :1");
    EXPECT_TRUE(Reversed(5));
    rig.RunScreen([&s] { return StatCalcSettingsScreen(&s, nullptr); }, Script("DOWN F1 EXIT"));
    ASSERT_EQ(ReadStatCalcSettings(&stored), 0);
    EXPECT_EQ(stored.oneVarFreq, 0);
    EXPECT_EQ(rig.RunScreen([&s] { return StatCalcSettingsScreen(&s, nullptr); }, Script("SHIFT EXIT")).value, -1);
}

TEST_F(StatSettingScreens, CalcSettingsSheetFormTypesRangesAtColumn12)
{
    ASSERT_EQ(InitSheetStatCalcSettings(), 0);
    SheetStatCalcSettings s{};
    ASSERT_EQ(ReadSheetStatCalcSettings(&s), 0);
    rig.RunScreen([&s] { return StatCalcSettingsScreen(nullptr, &s); }, Script("DOWN DOWN C 3 F1 C 7"));
    EXPECT_EQ(Plain(3).substr(0, 16), "2Var XCell:C3:C7"); // the range input's line, still open
    const ShellRig::Run run = rig.RunScreen([&s] { return StatCalcSettingsScreen(nullptr, &s); },
                                            Script("DOWN DOWN C 3 F1 C 7 EXE DOWN DOWN DOWN 1 EXE EXIT"));
    EXPECT_EQ(run.value, -2);
    SheetStatCalcSettings stored{};
    ASSERT_EQ(ReadSheetStatCalcSettings(&stored), 0);
    EXPECT_EQ(stored.twoVarX.first.column, 3);
    EXPECT_EQ(stored.twoVarX.last.row, 7);
    EXPECT_EQ(stored.twoVarFreq.first.column, 0);
    EXPECT_EQ(Plain(1), "1Var XCell:A1:A5");
    EXPECT_EQ(Plain(5), "2Var Freq :1");
}

TEST_F(StatSettingScreens, CellRangeInputRefusesAndReportsSyntax)
{
    CellRef first{1, 1};
    CellRef last{1, 5};
    // A typed key outside 0-9, A-Z and ':' comes back at once.
    ShellRig::Run run = rig.RunScreen([&] { return InputCellRange(2, true, '+', &first, &last, 12, 3, "XCellRange:"); },
                                      Script(""));
    EXPECT_EQ(run.value, '+');
    // An invalid text shows Syntax ERROR and stays open; AC and a valid one end it.
    run = rig.RunScreen([&] { return InputCellRange(2, true, 'A', &first, &last, 12, 3, "XCellRange:"); },
                        Script("0 EXE EXIT AC B 2 F1 C 4 EXE"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, KEY_CTRL_EXE);
    EXPECT_EQ(ErrorBoxLastError(), kSyntaxError);
    EXPECT_EQ(first.column, 2);
    EXPECT_EQ(first.row, 2);
    EXPECT_EQ(last.column, 3);
    EXPECT_EQ(last.row, 4);
    // Mode 1: a cell; EXIT returns its key and keeps the cells.
    run = rig.RunScreen([&] { return InputCellRange(1, false, 0, &first, &last, 12, 3, "Cell:"); },
                        Script("EXIT"));
    EXPECT_EQ(run.value, KEY_CTRL_EXIT);
    EXPECT_EQ(Plain(3), "Cell:      B2");
}

TEST_F(StatSettingScreens, CellRangeInputTypesXForTheVariableKeyAndTakesOneAsNoRange)
{
    CellRef first{1, 1};
    CellRef last{1, 5};
    ShellRig::Run run = rig.RunScreen([&] { return InputCellRange(2, false, 0, &first, &last, 12, 3, "XCellRange:"); },
                                      Script("AC XTHETAT 1 F1 XTHETAT 3 EXE"));
    EXPECT_EQ(run.value, KEY_CTRL_EXE);
    EXPECT_EQ(first.column, 24);
    EXPECT_EQ(last.column, 24);
    EXPECT_EQ(last.row, 3);
    // "1" is no range only where a frequency is asked for.
    run = rig.RunScreen([&] { return InputCellRange(3, true, '1', &first, &last, 12, 5, "Frequency :"); },
                        Script("EXE"));
    EXPECT_EQ(run.value, KEY_CTRL_EXE);
    EXPECT_EQ(first.column, 0);
    EXPECT_EQ(last.row, 0);
    ErrorBoxResetRecord();
    run = rig.RunScreen([&] { return InputCellRange(2, true, '1', &first, &last, 12, 3, "XCellRange:"); },
                        Script("EXE EXIT EXIT"));
    EXPECT_EQ(run.value, KEY_CTRL_EXIT);
    EXPECT_EQ(ErrorBoxLastError(), kSyntaxError);
}

// The clip input mode's cursor keys select in the line: DEL then removes the
// selection (two digits here), where a plain DEL would remove one.
TEST_F(StatSettingScreens, CellRangeInputSelectsWithTheClipCursorKeys)
{
    CellRef first{1, 1};
    CellRef last{1, 5};
    const ShellRig::Run run =
        rig.RunScreen([&] { return InputCellRange(2, false, 0, &first, &last, 12, 3, "XCellRange:"); },
                      Script("9 9 SHIFT 8 LEFT LEFT DEL EXE"));
    EXPECT_EQ(run.value, KEY_CTRL_EXE);
    EXPECT_EQ(last.column, 1);
    EXPECT_EQ(last.row, 5);
}

} // namespace stat_setting_screens_test
