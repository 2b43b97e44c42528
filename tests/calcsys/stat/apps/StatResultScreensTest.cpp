// The statistics result screens through the rig: the pages of every kind
// with their scrolling and arrows, what shows for a missing or an error
// value, the keys of the three screens, the formula copy (replayed against
// the reference model's vectors), the flows of the GRPH and CALC menus and
// the calculation from the graph screen.
#include "../../graph/GraphTestSupport.h"
#include "../../numbers/VectorFile.h"

#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/stat/SheetRanges.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/stat/StatListResult.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/apps/ListEditor.h"
#include "calcsys/stat/apps/StatFlows.h"
#include "calcsys/stat/apps/StatResultScreens.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace stat_result_screens_test {

namespace {

constexpr int kDimensionError = 9;

void StoreList(int number, const std::vector<const char*>& values)
{
    ListDelete(0, number);
    for (std::size_t i = 0; i < values.size(); ++i) {
        complex_bcd v{};
        v.re = Num(values[i]);
        ASSERT_EQ(ListInsertElement(0, number, static_cast<int>(i) + 1, &v), 0);
    }
}

void UseCalcLists(int kind)
{
    const StatCalcSettings calc{static_cast<std::uint16_t>(kind), 1, 0, 1, 2, 0};
    ASSERT_EQ(WriteStatCalcSettings(&calc), 0);
}

int StoredKind()
{
    complex_bcd unused{};
    return GetStatResult(0, &unused);
}

std::string Trimmed(int line)
{
    std::string s = ReadTextLine(line);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The text of column 21 on a line ("" for a blank).
std::string Column21(int line)
{
    const std::string s = ReadTextLine(line);
    // Twenty plain columns precede it on the result lines that carry arrows.
    const std::size_t at = s.rfind('{');
    if (at == std::string::npos || s.size() - at != 6) return "";
    return s.substr(at);
}

StatGraphRecord Graph(int type, int x, int y = 0)
{
    return {1, std::uint16_t(type), std::uint16_t(x), std::uint16_t(y), 0, 1, 0};
}

class StatResultScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        SetCurrentFolder("@STAT");
        SetupSet(kSetupSubName, 1);
        // The sinusoidal and logistic fits poll Break many times; no test
        // here types a key while they run.
        rig.SetBreakPollLimit(100000000);
    }
    void TearDown() override
    {
        ClearStatResults();
        ClearStatListResult();
        DeleteStatGraphWorkLists();
        for (int m = 1; m <= 3; ++m) ListDelete(0, m);
    }
    ShellRig::Run Editor(const KeyScript& keys) { return rig.RunScreen([] { return StatListMain(1, 0); }, keys); }
    // Computes kind from lists 1 and 2 and runs the list editor's result screen.
    ShellRig::Run Browse(int kind, const KeyScript& keys)
    {
        UseCalcLists(kind);
        return rig.RunScreen([this, kind] { return result = CalcAndShow(kind, &error, 1, 0); }, keys);
    }
    ShellRig rig;
    int result = -99;
    int error = -99;
};

} // namespace

// ---------------------------------------------------------------- result screens

TEST_F(StatResultScreens, OneVarWithoutDataShowsDimensionErrorAndStoresNothing)
{
    // A result of an earlier calculation is dropped first.
    StoreList(1, {"1", "2"});
    UseCalcLists(20);
    int e = 0;
    ASSERT_EQ(CalcAndShow(20, &e, 0, 0), 0);
    ASSERT_EQ(StoredKind(), 20);
    ListDelete(0, 1);
    // From the list editor: CALC (F2), 1VAR (F1).
    const ShellRig::Run run = Editor(KeyScript().Press("F2").Press("F1").Press("EXIT").Keys("7 EXE"));
    EXPECT_EQ(run.keysLeft, 0);
    EXPECT_EQ(ErrorBoxLastError(), kDimensionError);
    EXPECT_EQ(ErrorBoxCount(), 1);
    EXPECT_EQ(StoredKind(), kStatUnavailable);
    EXPECT_EQ(StatListResultLength(), 0);
}

TEST_F(StatResultScreens, OneVarWithThreeModesHasSixteenLines)
{
    StoreList(1, {"1", "1", "2", "2", "3", "3"});
    Browse(20, KeyScript());
    EXPECT_EQ(Trimmed(1), "1-Variable");
    EXPECT_EQ(Trimmed(2), "{C2}    =2");
    EXPECT_EQ(Trimmed(7), "n    =6             {E693}");
    EXPECT_EQ(Column21(2), "");
    EXPECT_EQ(Column21(7), "{E693}");
    // Ten lines down the last page shows lines 11-16.
    KeyScript keys;
    for (int i = 0; i < 12; ++i) keys.Press("DOWN");
    Browse(20, keys);
    EXPECT_EQ(Trimmed(2).substr(0, 6), "maxX =");
    EXPECT_EQ(Trimmed(3).substr(0, 6), "Mod  =");
    EXPECT_EQ(Trimmed(5).substr(0, 6), "Mod  =");
    EXPECT_EQ(Trimmed(6).substr(0, 7), "Mod:n=3");
    EXPECT_EQ(Trimmed(7).substr(0, 7), "Mod:F=2");
    EXPECT_EQ(Column21(2), "{E692}");
    EXPECT_EQ(Column21(7), "");
    EXPECT_EQ(DrawResultTitleLine(20), 16);
}

TEST_F(StatResultScreens, TwoVarHasSixteenLines)
{
    StoreList(1, {"1", "2", "3"});
    StoreList(2, {"2", "4", "6"});
    KeyScript keys;
    for (int i = 0; i < 10; ++i) keys.Press("DOWN");
    Browse(21, keys);
    EXPECT_EQ(Trimmed(1), "2-Variable");
    EXPECT_EQ(DrawResultTitleLine(21), 16);
    EXPECT_EQ(Trimmed(7).substr(0, 7), "maxY =6");
    EXPECT_EQ(Trimmed(3), "{E551}xy  =28");
    EXPECT_EQ(Column21(2), "{E692}");
}

TEST_F(StatResultScreens, OnePagePerRegressionKind)
{
    StoreList(1, {"1", "2", "3", "4", "5", "6", "7", "8"});
    StoreList(2, {"2.1", "3.9", "6.2", "7.8", "10.1", "12.2", "13.8", "16.1"});
    const struct {
        int kind;
        const char* title;
        int lines;
        const char* last;  // the third line's label, or the formula line
    } cases[] = {
        {9, "LinearReg", 6, "   r ="},
        {10, "Med-Med", 3, "y=ax+b"},
        {11, "QuadReg", 6, "   c ="},
        {12, "CubicReg", 7, "   c ="},
        {13, "QuartReg", 8, "   c ="},
        {14, "LogReg", 6, "   r ="},
        {15, "ExpReg", 6, "   r ="},
        {16, "PowerReg", 6, "   r ="},
        {17, "SinReg", 6, "   c ="},
        {18, "LogisticReg", 5, "   c ="},
    };
    for (const auto& c : cases) {
        ErrorBoxResetRecord();
        Browse(c.kind, KeyScript().Press("EXIT"));
        EXPECT_EQ(error, 0) << c.kind;
        EXPECT_EQ(Trimmed(1), c.title) << c.kind;
        EXPECT_EQ(Trimmed(2).substr(0, 6), "   a =") << c.kind;
        EXPECT_EQ(Trimmed(3).substr(0, 6), "   b =") << c.kind;
        EXPECT_EQ(Trimmed(4).substr(0, std::strlen(c.last)), c.last) << c.kind;
        EXPECT_EQ(DrawResultTitleLine(c.kind), c.lines) << c.kind;
    }
    // The formula lines with their calculator codes, on the last page.
    const struct {
        int kind;
        int downs;
        int row;
        const char* formula;
    } formulas[] = {
        {9, 0, 7, "y=ax+b"},
        {11, 0, 7, "y=ax{E5C2}+bx+c"},
        {12, 1, 7, "y=ax{E5C3}+bx{E5C2}+cx+d"},
        {13, 2, 7, "y=ax{E5C4}+bx{E5C3}+cx{E5C2}+dx+e"},
        {14, 0, 7, "y=a+b{E6AA}lnx"},
        {15, 0, 7, "y=a{E6AA}e^bx"},
        {16, 0, 7, "y=a{E6AA}x^b"},
        {17, 0, 7, "y=a{E6AA}sin(bx+c)+d"},
        {18, 0, 6, "y=c{B9}(1+a{E6AA}e^({87}bx))"},
    };
    for (const auto& f : formulas) {
        KeyScript keys;
        for (int i = 0; i < f.downs; ++i) keys.Press("DOWN");
        // EXIT ends the screen (its page stays on the display), so that
        // no run leaves its menu context behind.
        keys.Press("EXIT");
        error = -99;
        Browse(f.kind, keys);
        EXPECT_EQ(error, 0) << f.kind;
        EXPECT_EQ(result, -2) << f.kind;
        EXPECT_EQ(Trimmed(f.row), f.formula) << f.kind;
    }
    // r² and MSe of the linear page.
    Browse(9, KeyScript().Press("EXIT"));
    EXPECT_EQ(Trimmed(5).substr(0, 13), "   r{E5C2}=0.");
    EXPECT_EQ(Trimmed(6).substr(0, 6), "  MSe=");
}

TEST_F(StatResultScreens, MissingAndErrorValues)
{
    // A two-variable page over a one-variable store: the y lines are not
    // stored (Read Error); a regression page over a linear store lacks c
    // and d (Mem Error).
    StoreList(1, {"5"});
    StoreList(2, {"1"});
    UseCalcLists(20);
    int e = 0;
    ASSERT_EQ(CalcAndShow(20, &e, 0, 0), 0);
    // xσn-1 of one datum is an error value: nothing after "=".
    rig.RunScreen([] { int err = 0; return CalcCommandResultScreen(20, &err); }, KeyScript());
    EXPECT_EQ(Trimmed(6), "x{E651}n{E5DA} =");
    EXPECT_EQ(Trimmed(5), "x{E651}n  =0");
    KeyScript downs;
    for (int i = 0; i < 6; ++i) downs.Press("DOWN");
    rig.RunScreen([] { int err = 0; return CalcCommandResultScreen(21, &err); }, downs);
    // The one- and two-variable labels hold no "=": "Read Error" follows
    // the label itself.
    EXPECT_EQ(Trimmed(2), "{C3}    Read Error     {E692}");
    EXPECT_EQ(Trimmed(3), "{E551}y   Read Error");

    StoreList(1, {"1", "2", "3"});
    StoreList(2, {"2", "4", "7"});
    UseCalcLists(9);
    ASSERT_EQ(CalcAndShow(9, &e, 0, 0), 0);
    rig.RunScreen([] { int err = 0; return CalcCommandResultScreen(12, &err); }, KeyScript());
    EXPECT_EQ(Trimmed(1), "CubicReg");
    EXPECT_EQ(Trimmed(4), "   c =Mem Error");
    EXPECT_EQ(Trimmed(5), "   d =Mem Error");
}

TEST_F(StatResultScreens, KeysOfTheListEditorsResultScreen)
{
    StoreList(1, {"1", "2", "3"});
    StoreList(2, {"2", "4", "7"});
    const struct {
        const char* name;
        KeyScript keys;
        int result;
    } cases[] = {
        {"EXE", KeyScript().Press("EXE"), -12},
        {"AC", KeyScript().Press("AC"), -13},
        {"EXIT", KeyScript().Press("EXIT"), -2},
        {"QUIT", KeyScript().Press("SHIFT").Press("EXIT"), -1},
        // V-Window left after a change: back to the editor.
        {"V-Window", KeyScript().Control(KEY_CTRL_VWINDOW).Keys("5 EXE EXIT"), -21},
        // V-Window left without a change: the result screen goes on.
        {"V-Window unchanged", KeyScript().Control(KEY_CTRL_VWINDOW).Keys("EXIT EXE"), -12},
        // COPY, then QUIT from the function list.
        {"COPY QUIT", KeyScript().Press("F6").Press("SHIFT").Press("EXIT"), -22},
        // COPY, EXIT from the list, then the result screen goes on.
        {"COPY EXIT", KeyScript().Press("F6").Press("EXIT").Press("EXE"), -12},
    };
    for (const auto& c : cases) {
        result = -99;
        Browse(9, c.keys);
        EXPECT_EQ(result, c.result) << c.name;
    }
    // The graph-text key does nothing there.
    result = -99;
    const ShellRig::Run run = Browse(9, KeyScript().Control(KEY_CTRL_GRAPH_TEXT));
    EXPECT_FALSE(run.returned);
}

TEST_F(StatResultScreens, TheEditorsShiftPageReachesViewWindowFromTheResultScreen)
{
    // CALC, 1VAR from the editor, then SHIFT F3 (V-Window) on its page: the
    // view-window screen; its EXIT goes back to the result screen, EXIT
    // there to the editor.
    StoreList(1, {"1", "2", "3"});
    UseCalcLists(20);
    Editor(KeyScript().Press("F2").Press("F1").Press("SHIFT").Press("F3"));
    EXPECT_NE(ReadTextGrid().find("View Window"), std::string::npos);
    const ShellRig::Run run = Editor(KeyScript()
                                         .Press("F2")
                                         .Press("F1")
                                         .Press("SHIFT")
                                         .Press("F3")
                                         .Press("EXIT")
                                         .Press("EXIT")
                                         .Keys("DOWN DOWN DOWN 7 EXE"));
    EXPECT_EQ(run.keysLeft, 0);
    EXPECT_EQ(ListGetSize(0, 1), 4);
}

TEST_F(StatResultScreens, SetUpChangeLeavesTheResultScreen)
{
    StoreList(1, {"1", "2", "3"});
    // SET UP with no change keeps the screen; a change leaves with -21.
    Browse(20, KeyScript().Control(30037).Press("EXIT").Press("EXE"));
    EXPECT_EQ(result, -12);
    const ShellRig::Run run = Browse(20, KeyScript().Control(30037).Press("F2").Press("EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(result, -21);
}

TEST_F(StatResultScreens, CommandResultScreensGraphTextKey)
{
    StoreList(1, {"1", "2", "3"});
    UseCalcLists(20);
    int e = 0;
    ASSERT_EQ(CalcAndShow(20, &e, 0, 0), 0);
    int r = -99;
    // Outside "@RUNMAT" and "@PROG": -11.
    SetCurrentFolder("@GRAPH");
    rig.RunScreen([&r] { int err = 0; return r = CalcCommandResultScreen(20, &err); },
                  KeyScript().Control(KEY_CTRL_GRAPH_TEXT));
    EXPECT_EQ(r, -11);
    // In "@RUNMAT": the graph screen, then the result screen again.
    SetCurrentFolder("@RUNMAT");
    r = -99;
    rig.RunScreen([&r] { int err = 0; return r = CalcCommandResultScreen(20, &err); },
                  KeyScript().Control(KEY_CTRL_GRAPH_TEXT).Press("EXIT").Press("AC"));
    // The graph screen waits for its own key: its EXIT comes back here, and
    // AC then leaves the result screen.
    EXPECT_EQ(r, -13);
    // No function keys; EXE, EXIT, QUIT.
    const struct {
        const char* name;
        KeyScript keys;
        int result;
    } cases[] = {
        {"EXE", KeyScript().Press("EXE"), -12},
        {"EXIT", KeyScript().Press("EXIT"), -2},
        {"QUIT", KeyScript().Press("SHIFT").Press("EXIT"), -1},
        {"F6", KeyScript().Press("F6").Press("EXE"), -12},
    };
    for (const auto& c : cases) {
        r = -99;
        rig.RunScreen([&r] { int err = 0; return r = CalcCommandResultScreen(20, &err); }, c.keys);
        EXPECT_EQ(r, c.result) << c.name;
    }
}

// ---------------------------------------------------------------- formulas

TEST_F(StatResultScreens, FormulaVectorsReplay)
{
    const int storeCount[] = {5, 8, 5, 6, 7, 5, 5, 5, 6, 5};
    ReplayVectorFile(KES_SOURCE_DIR "/tests/calcsys/stat/apps/regression_formula_vectors.txt", {"formula"},
                     [&](int, const VectorLine& l) -> std::string {
                         if (!l.Shape(9, 7)) return "bad line";
                         long kind = 0;
                         if (!ParseLong(l.t[1], kind) || kind < 9 || kind > 18) return "bad kind";
                         if (CreateStatResultStore(static_cast<int>(kind), storeCount[kind - 9]) != 0)
                             return "no store";
                         for (int i = 0; i < 5; ++i) {
                             if (l.t[2 + i] == "-") continue;
                             complex_bcd v{};
                             if (!ParseForm(l.t[2 + i], v.re)) return "bad cell";
                             const int at = StatResultIndex(static_cast<int>(kind), 17 + i);
                             if (at == 0 || SetStatResultItem(at, &v) != 0) return "cell not stored";
                         }
                         TokByte text[kRegressionFormulaBytes] = {};
                         if (RegressionFormulaText(static_cast<int>(kind), text) != 0) return "refused";
                         const std::size_t n = std::strlen(reinterpret_cast<const char*>(text));
                         std::string hex;
                         static const char* const kDigits = "0123456789abcdef";
                         for (std::size_t i = 0; i < n; ++i) {
                             hex += kDigits[text[i] >> 4];
                             hex += kDigits[text[i] & 15];
                         }
                         return hex == l.t[8] ? "" : "text " + hex;
                     });
}

TEST_F(StatResultScreens, CopyingALinearRegressionIntoY1)
{
    // a = 2, b = -3: 2X+ then -3 in the negative-sign form.
    StoreList(1, {"1", "2", "3"});
    StoreList(2, {"-1", "1", "3"});
    SetupSet(SETUP_FUNC_TYPE, 2);
    Browse(9, KeyScript().Press("F6").Press("EXE").Press("EXIT"));
    EXPECT_EQ(result, -2);
    EXPECT_EQ(SetupGet(SETUP_FUNC_TYPE), 0);
    const TokByte* text = GraphFuncGetText(1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text)), "2X\x89\x87" "3");
    // DOWN then EXE stores into Y2; a function type other than Y= is not asked for.
    Browse(9, KeyScript().Press("F6").Press("DOWN").Press("EXE").Press("EXIT"));
    text = GraphFuncGetText(2);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text)), "2X\x89\x87" "3");
    // With no regression stored the copy refuses with Memory ERROR.
    ClearStatResults();
    EXPECT_EQ(BuildRegressionFormula(9, 3), 4);
}

// ---------------------------------------------------------------- flows

class StatFlowsTest : public StatResultScreens {
protected:
    void SetUp() override
    {
        StatResultScreens::SetUp();
        ASSERT_EQ(InitStatGraphSettings(), 0);
        ASSERT_EQ(InitStatCalcSettings(), 0);
        StoreList(1, {"1", "2", "3", "4"});
        StoreList(2, {"2", "3", "5", "4"});
    }
    StatGraphRecord Stored()
    {
        StatGraphRecord r[kStatGraphRecords] = {};
        EXPECT_EQ(ReadStatGraphRecords(r), 0);
        std::memcpy(stored, r, sizeof r);
        return r[0];
    }
    ShellRig::Run Menu(int command, int direct, const KeyScript& keys)
    {
        return rig.RunScreen([this, command, direct] { return result = StatGraphCalcMenu(command, direct); }, keys);
    }
    // The current sheet of "@SSHEET" with 1-5 in A1:A5 and yFactor times
    // that in B1:B5; its name goes to `name`.
    void FillSheetColumns(int yFactor, char (&name)[9])
    {
        SetCurrentFolder("@SSHEET");
        SheetUseDefault();
        SheetGetCurrentName(name);
        for (int row = 1; row <= 5; ++row) {
            complex_bcd v{};
            v.re = real_cell::Small(std::int16_t(row));
            ASSERT_EQ(SheetSetValue(name, 1, row, &v), 0);
            v.re = real_cell::Small(std::int16_t(yFactor * row));
            ASSERT_EQ(SheetSetValue(name, 2, row, &v), 0);
        }
    }
    StatGraphRecord stored[kStatGraphRecords] = {};
};

TEST_F(StatFlowsTest, GraphTwoSwitchesTheOthersOff)
{
    StatGraphRecord r[kStatGraphRecords] = {};
    ASSERT_EQ(ReadStatGraphRecords(r), 0);
    r[0] = Graph(kStatGraphLinear, 1, 2);
    r[1].draw = r[3].draw = 1;
    r[4].draw = 1;
    ASSERT_EQ(WriteStatGraphRecords(r), 0);
    Menu(6, 0, KeyScript().Press("EXIT"));
    Stored();
    EXPECT_EQ(stored[0].draw, 0);
    EXPECT_EQ(stored[1].draw, 0);
    EXPECT_EQ(stored[2].draw, 1);
    EXPECT_EQ(stored[3].draw, 0);
    EXPECT_EQ(stored[4].draw, 0);
    EXPECT_EQ(result, -21);
    EXPECT_EQ(ListGetSize(kStatWorkListFile, 20), 0);  // EXIT deleted the work lists
}

TEST_F(StatFlowsTest, SelectDirectDrawsWithoutTheOnOffScreen)
{
    // Direct: the graph screen at once (its title line is the graph's).
    Menu(8, 1, KeyScript().Press("EXIT"));
    EXPECT_EQ(result, -21);
    EXPECT_EQ(ErrorBoxCount(), 0);
    // Not direct: the on/off screen first; EXIT there gives -21, QUIT -22.
    Menu(8, 0, KeyScript().Press("EXIT"));
    EXPECT_EQ(result, -21);
    Menu(8, 0, KeyScript().Press("SHIFT").Press("EXIT"));
    EXPECT_EQ(result, -22);
    // DRAW (F6) from the on/off screen runs the graphs.
    const ShellRig::Run run = Menu(8, 0, KeyScript().Press("F6"));
    EXPECT_FALSE(run.returned);
}

TEST_F(StatFlowsTest, AGraphKeptByTheGraphTextKeyIsShownAgain)
{
    Menu(5, 0, KeyScript().Control(KEY_CTRL_GRAPH_TEXT));
    EXPECT_EQ(result, -23);
    // The work lists of a scatter plot stay; command 0 resumes the kept picture.
    std::uint8_t kept[2048] = {};
    ASSERT_EQ(ScreenGet(kept), 0);
    Menu(0, 0, KeyScript().Press("EXIT"));
    EXPECT_EQ(result, -21);
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(StatFlowsTest, SetAndSetOfCalc)
{
    Menu(9, 0, KeyScript().Press("EXIT"));
    EXPECT_EQ(result, -21);
    Menu(9, 0, KeyScript().Press("SHIFT").Press("EXIT"));
    EXPECT_EQ(result, -22);
    Menu(13, 0, KeyScript().Press("EXIT"));
    EXPECT_EQ(result, -21);
    Menu(13, 0, KeyScript().Press("SHIFT").Press("EXIT"));
    EXPECT_EQ(result, -22);
}

TEST_F(StatFlowsTest, CalculationsStoreTheirKindAndMapTheirEnds)
{
    const struct {
        int command;
        int kind;
    } cases[] = {{10, 20}, {12, 21}, {14, 9}, {15, 10}, {16, 11}, {19, 14}, {20, 15}, {21, 16}};
    for (const auto& c : cases) {
        Menu(c.command, 0, KeyScript().Press("EXE"));
        EXPECT_EQ(result, -21) << c.command;
        StatCalcSettings calc{};
        ASSERT_EQ(ReadStatCalcSettings(&calc), 0);
        EXPECT_EQ(calc.kind, c.kind) << c.command;
        EXPECT_EQ(StoredKind(), c.kind) << c.command;
    }
    // QUIT from a result screen: -22.
    Menu(10, 0, KeyScript().Press("SHIFT").Press("EXIT"));
    EXPECT_EQ(result, -22);
}

TEST_F(StatFlowsTest, QuitResetsTheEditorsCursor)
{
    // The editor's cursor moves down, QUIT from the result screen puts it
    // back on row 1: the next value typed replaces the first element.
    Editor(KeyScript().Press("DOWN").Press("DOWN").Press("F2").Press("F1").Press("SHIFT").Press("EXIT").Keys("9 EXE"));
    complex_bcd v{};
    ASSERT_EQ(ListGetElement(0, 1, 1, &v), 0);
    const oneside_bcd nine = Num("9");
    EXPECT_EQ(std::memcmp(&v.re, &nine, sizeof v.re), 0);
}

TEST_F(StatFlowsTest, TheDrawFirstEntryDrawsTheGraphsOnEntry)
{
    // The application's entry that draws first: StatGraph1 (a scatter of
    // List1 and List2) drawn with no error; EXIT goes to the editor.
    rig.RunScreen([] { return StatEntry(0, 0); }, KeyScript());
    EXPECT_EQ(ErrorBoxCount(), 0);
    const std::string picture = VramToPbm();
    EXPECT_NE(picture.find('1'), std::string::npos);
    rig.RunScreen([] { return StatEntry(0, 0); }, KeyScript().Press("EXIT"));
    EXPECT_EQ(ReadMenuBar()[0], "GRPH");
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(StatFlowsTest, ThreeGraphsOnShowThePickScreen)
{
    StatGraphRecord r[kStatGraphRecords] = {};
    ASSERT_EQ(ReadStatGraphRecords(r), 0);
    for (int k = 1; k <= 3; ++k) r[k] = Graph(kStatGraphScatter, 1, 2);
    ASSERT_EQ(WriteStatGraphRecords(r), 0);
    // SEL drawn at once, CALC, 2VAR: the pick screen on StatGraph1; DOWN
    // steps to StatGraph2.
    Menu(8, 1, KeyScript().Press("F1").Press("F1"));
    EXPECT_EQ(Trimmed(1), "StatGraph1");
    Menu(8, 1, KeyScript().Press("F1").Press("F1").Press("DOWN"));
    EXPECT_EQ(Trimmed(1), "StatGraph2");
    // EXE picks it: the result screen; its EXIT ends the graph screen.
    Menu(8, 1, KeyScript().Press("F1").Press("F1").Press("DOWN").Press("EXE"));
    EXPECT_EQ(Trimmed(1), "2-Variable");
    Menu(8, 1, KeyScript().Press("F1").Press("F1").Press("EXE").Press("EXIT"));
    EXPECT_EQ(result, -21);
}

TEST_F(StatFlowsTest, GraphTextFromTheResultScreenAndBack)
{
    // GPH1, CALC 2VAR, then the graph-text key on the result screen (-23):
    // the graph screen again with the result pending; its graph-text key
    // shows the result screen once more, whose EXIT ends with -21.
    Menu(5, 0, KeyScript().Press("F1").Press("F1").Control(KEY_CTRL_GRAPH_TEXT));
    EXPECT_NE(Trimmed(1), "2-Variable");
    Menu(5, 0, KeyScript().Press("F1").Press("F1").Control(KEY_CTRL_GRAPH_TEXT).Control(KEY_CTRL_GRAPH_TEXT));
    EXPECT_EQ(Trimmed(1), "2-Variable");
    Menu(5, 0,
         KeyScript().Press("F1").Press("F1").Control(KEY_CTRL_GRAPH_TEXT).Control(KEY_CTRL_GRAPH_TEXT).Press("EXIT"));
    EXPECT_EQ(result, -21);
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(StatFlowsTest, RunStatCalcShowsAnErrorAndClearsTheStore)
{
    ListDelete(0, 2);
    int r = 0;
    rig.RunScreen([&r] { return r = RunStatCalc(21, 0); }, KeyScript().Press("EXIT"));
    EXPECT_EQ(r, -2);
    EXPECT_EQ(ErrorBoxLastError(), kDimensionError);
    EXPECT_EQ(StoredKind(), kStatUnavailable);
}

TEST_F(StatFlowsTest, TheSpreadsheetsCalculationUsesItsRangesAndTheSameScreen)
{
    // No "@SC_CND" yet: its defaults (x A1:A5, y B1:B5) are made and the
    // kind stored in it; the same result screen shows the regression.
    char sheet[9] = {};
    FillSheetColumns(2, sheet);
    if (HasFatalFailure()) return;
    McsDeleteByName("@SSHEET", "@SC_CND");
    int r = 0;
    rig.RunScreen([&r] { return r = RunStatCalc(9, 1); }, KeyScript().Press("EXE"));
    EXPECT_EQ(r, -12);
    EXPECT_EQ(Trimmed(1), "LinearReg");
    EXPECT_EQ(Trimmed(2), "   a =2");
    EXPECT_EQ(Trimmed(3), "   b =0");
    SheetStatCalcSettings calc{};
    ASSERT_EQ(ReadSheetStatCalcSettings(&calc), 0);
    EXPECT_EQ(calc.kind, 9);
    // COPY is there as in the list editor's screen.
    rig.RunScreen([&r] { return r = RunStatCalc(9, 1); }, KeyScript().Press("F6").Press("SHIFT").Press("EXIT"));
    EXPECT_EQ(r, -22);
}

// ---------------------------------------------------------------- calculation from the graph

class CalcFromGraphTest : public StatFlowsTest {
protected:
    void SetUp() override
    {
        StatFlowsTest::SetUp();
        std::memset(&ctx, 0, sizeof ctx);
        ctx.window = Window("0", "126", "0", "62");
        std::uint8_t planes[2048] = {};
        ASSERT_EQ(ScreenCreate(planes), 0);
        records[1] = Graph(kStatGraphScatter, 1, 2);
        ASSERT_EQ(WriteStatGraphRecords(records), 0);
    }
    GraphContext ctx{};
    StatGraphRecord records[kStatGraphRecords] = {};
};

TEST_F(CalcFromGraphTest, RegressionDrawnAsStatGraphZero)
{
    rig.RunScreen([this] { return result = CalcFromGraph(0, 1, 9, records, &ctx); }, KeyScript().Press("F6"));
    EXPECT_EQ(result, -28);
    EXPECT_EQ(records[0].draw, 1);
    EXPECT_EQ(records[0].graphType, 9);
    EXPECT_EQ(records[0].xList, 1);
    EXPECT_EQ(records[0].yList, 2);
    Stored();
    EXPECT_EQ(stored[0].draw, 1);
    EXPECT_EQ(Trimmed(1), "Regression");
    EXPECT_EQ(StoredKind(), 9);
    // EXE draws too; a one-variable result draws nothing over the graph.
    rig.RunScreen([this] { return result = CalcFromGraph(0, 1, 20, records, &ctx); }, KeyScript().Press("EXE"));
    EXPECT_EQ(result, -28);
    EXPECT_EQ(StoredKind(), 20);
    Stored();
    EXPECT_EQ(stored[0].draw, 0);
}

// In the spreadsheet the graph screen works on list-form copies of the
// sheet's records: the regression drawn from a CALC goes into the sheet's
// record 0 with the graph's cell ranges, and the list editor's records are
// left alone.
TEST_F(CalcFromGraphTest, TheSpreadsheetsRegressionRecordIsItsOwn)
{
    char name[9] = {};
    FillSheetColumns(3, name);
    if (HasFatalFailure()) return;
    SheetStatGraphRecord sheet[kStatGraphRecords] = {};
    sheet[1].draw = 1;
    sheet[1].graphType = kStatGraphScatter;
    sheet[1].x = {{1, 1}, {1, 5}};
    sheet[1].y = {{2, 1}, {2, 5}};
    sheet[1].markType = 1;
    ASSERT_EQ(WriteSheetStatGraphRecords(sheet), 0);
    StatGraphRecord converted[kStatGraphRecords] = {};
    ASSERT_EQ(SheetGraphToStatGraph(converted, sheet), 0);
    ASSERT_NE(converted[1].xList, 1);
    StatGraphRecord before[kStatGraphRecords] = {};
    ASSERT_EQ(ReadStatGraphRecords(before), 0);

    rig.RunScreen([&] { return result = CalcFromGraph(0, 1, 9, converted, &ctx); }, KeyScript().Press("F6"));
    EXPECT_EQ(result, -28);
    EXPECT_EQ(StoredKind(), 9);
    EXPECT_EQ(Trimmed(1), "Regression");
    StatGraphRecord after[kStatGraphRecords] = {};
    ASSERT_EQ(ReadStatGraphRecords(after), 0);
    EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
    SheetStatGraphRecord stored[kStatGraphRecords] = {};
    ASSERT_EQ(ReadSheetStatGraphRecords(stored), 0);
    EXPECT_EQ(stored[0].draw, 1);
    EXPECT_EQ(stored[0].graphType, 9);
    EXPECT_EQ(stored[0].x.first.column, 1);
    EXPECT_EQ(stored[0].x.last.row, 5);
    EXPECT_EQ(stored[0].y.first.column, 2);
    EXPECT_EQ(stored[1].draw, 1);

    // A new calculation switches the sheet's record 0 off again.
    rig.RunScreen([&] { return result = CalcFromGraph(0, 1, 20, converted, &ctx); }, KeyScript().Press("EXIT"));
    EXPECT_EQ(result, -21);
    ASSERT_EQ(ReadSheetStatGraphRecords(stored), 0);
    EXPECT_EQ(stored[0].draw, 0);
    ASSERT_EQ(ReadStatGraphRecords(after), 0);
    EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
    SetCurrentFolder("@STAT");
}

TEST_F(CalcFromGraphTest, KeysOfTheGraphResultScreen)
{
    const struct {
        const char* name;
        KeyScript keys;
        int result;
    } cases[] = {
        {"EXIT", KeyScript().Press("EXIT"), -21},
        {"QUIT", KeyScript().Press("SHIFT").Press("EXIT"), -22},
        {"graph-text", KeyScript().Control(KEY_CTRL_GRAPH_TEXT), -23},
        {"V-Window", KeyScript().Control(KEY_CTRL_VWINDOW).Keys("5 EXE EXIT"), -27},
        {"COPY then EXIT", KeyScript().Press("F5").Press("EXIT").Press("EXIT"), -21},
    };
    for (const auto& c : cases) {
        result = -99;
        rig.RunScreen([this] { return result = CalcFromGraph(0, 1, 9, records, &ctx); }, c.keys);
        EXPECT_EQ(result, c.result) << c.name;
    }
    // Stage 1 shows the last result again without computing.
    ClearStatResults();
    rig.RunScreen([this] { return result = CalcFromGraph(1, 1, 9, records, &ctx); }, KeyScript().Press("EXIT"));
    EXPECT_EQ(result, -21);
    EXPECT_EQ(Trimmed(2), "   a =Mem Error");
}

TEST_F(CalcFromGraphTest, OneVarFromAHistogramAndAnError)
{
    records[1] = Graph(kStatGraphHistogram, 1);
    rig.RunScreen([this] { return result = CalcFromGraph(0, 1, 20, records, &ctx); }, KeyScript().Press("EXIT"));
    EXPECT_EQ(result, -21);
    EXPECT_EQ(StoredKind(), 20);
    StatCalcSettings calc{};
    ASSERT_EQ(ReadStatCalcSettings(&calc), 0);
    EXPECT_EQ(calc.oneVarX, 1);
    // An empty y list: the error is shown, nothing stays stored, result 0.
    ListDelete(0, 2);
    records[1] = Graph(kStatGraphScatter, 1, 2);
    rig.RunScreen([this] { return result = CalcFromGraph(0, 1, 9, records, &ctx); }, KeyScript().Press("EXIT"));
    EXPECT_EQ(result, 0);
    EXPECT_NE(ErrorBoxLastError(), 0);
    EXPECT_EQ(StoredKind(), kStatUnavailable);
    // Kind 19 and -2 give -21 at once.
    EXPECT_EQ(CalcFromGraph(0, 1, 19, records, &ctx), -21);
    EXPECT_EQ(CalcFromGraph(0, 1, -2, records, &ctx), -21);
}

} // namespace stat_result_screens_test

