// The recursion application through the rig: the formula list with its
// editing, selection and deletion, the type and range screens, the table
// made on demand with its errors; the table and graph screens, the web
// entries and the web walk, and the table and web of program statements.
#include "calcsys/graph/apps/Recursion.h"

#include "../GraphTestSupport.h"

#include "calcsys/graph/GraphKeptScreen.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/apps/RecursionTable.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/AppTables.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace recursion_app_test {

namespace {

constexpr int kSetupSigmaDisplay = 37;
constexpr int kSetupDual = 49;
constexpr const char* kGolden = KES_SOURCE_DIR "/tests/calcsys/graph/golden";

// The grid's reversal marks around reversed cells.
const std::string kOpen = "\xC2\xAB";

std::string Range(int code)
{
    oneside_bcd v{};
    RecurRangeGet(code, &v);
    return Show(v);
}

void SetRange(int code, const char* text)
{
    const oneside_bcd v = Num(text);
    ASSERT_EQ(RecurRangeSet(code, &v), 0);
}

void SetFormula(int i, const std::string& text, bool selected = true)
{
    ASSERT_EQ(RecurFuncSetText(i, Tokens(text).data()), 0);
    ASSERT_EQ(RecurFuncSetColor(i, 2), 0);
    ASSERT_EQ(RecurFuncSelect(i, selected ? 1 : 0), 0);
}

std::string FormulaText(int i)
{
    const TokByte* t = RecurFuncGetText(i);
    return t == nullptr ? std::string("<none>") : std::string(reinterpret_cast<const char*>(t));
}

class RecursionAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        ASSERT_EQ(VWinSetInit(1), 0);
        SetupSet(SETUP_RECUR_TYPE, 1);
        SetupSet(kSetupDual, 1);
        SetupSet(kSetupSigmaDisplay, 1);
        SetRange(1, "0");
        SetRange(2, "5");
    }
    ShellRig::Run Main(const KeyScript& keys)
    {
        return rig.RunScreen(
            [] {
                SetCurrentFolder("@RECUR");
                return RecursionMain();
            },
            keys);
    }
    ShellRig::Run Screens(int mode, const KeyScript& keys)
    {
        return rig.RunScreen(
            [mode] {
                SetCurrentFolder("@RECUR");
                return RecurScreens(mode);
            },
            keys);
    }
    ShellRig rig;
};

// ---- the list

TEST_F(RecursionAppTest, TheListShowsTheFormulasWithTheirLabels)
{
    SetFormula(1, "2*\x7F\xA0");
    SetFormula(2, "\x7F\xA7+1", false);
    Main(KeyScript());
    EXPECT_EQ(ReadTextLine(1), "Recursion");
    const std::string a = ReadTextLine(2);
    const std::string b = ReadTextLine(3);
    const std::string c = ReadTextLine(4);
    // The cursor formula reversed; a selected one shows the selection glyph
    // in place of "="; an empty one ":".
    EXPECT_EQ(a.rfind(kOpen + "a{E5DE}{E5DB}{E5D1}{E5B8}2{A9}a{E5DE}", 0), 0u) << a;
    EXPECT_EQ(b.rfind("b{E5DE}{E5DB}{E5D1}=b{E5DE}+1", 0), 0u) << b;
    EXPECT_EQ(c.rfind("c{E5DE}{E5DB}{E5D1}:", 0), 0u) << c;
    EXPECT_EQ(ReadTextLine(5), "");
    // Type 3 labels the formulas with n+2.
    SetupSet(SETUP_RECUR_TYPE, 3);
    Main(KeyScript());
    EXPECT_EQ(ReadTextLine(3).rfind("b{E5DE}{E5DB}{E5D2}=", 0), 0u) << ReadTextLine(3);
}

TEST_F(RecursionAppTest, TypingAFormulaStoresAndSelectsIt)
{
    // A typed character starts a new formula; EXE stores it selected with
    // line style 2 and moves down.
    Main(KeyScript().Keys("2 + 3 EXE"));
    EXPECT_EQ(FormulaText(1), std::string(reinterpret_cast<const char*>(Tokens("2+3").data())));
    EXPECT_NE(RecurFuncIsSelected(1), 0);
    EXPECT_EQ(RecurFuncGetColor(1), 2);
    EXPECT_EQ(ReadTextLine(3).rfind(kOpen + "b{E5DE}", 0), 0u) << ReadTextLine(3);
    // The token menu of types 1-2 (F4 from the base menu) types a(n); its
    // second page c(n).
    Main(KeyScript().Keys("DOWN F4 F2 F4 F1 EXE"));
    EXPECT_EQ(FormulaText(2), std::string("\x7F\xA0\xF9\x12\x7F\xA3"));
    // Types 3-4: a(n+1) on F3, c(n+1) on the second page.
    SetupSet(SETUP_RECUR_TYPE, 3);
    Main(KeyScript().Keys("DOWN DOWN F4 F3 F6 F2 EXE"));
    EXPECT_EQ(FormulaText(3), std::string("\x7F\xA1\xF9\x13"));
    SetupSet(SETUP_RECUR_TYPE, 1);
    // Right edits the stored text from its start.
    Main(KeyScript().Keys("RIGHT 7 EXE"));
    EXPECT_EQ(FormulaText(1), std::string(reinterpret_cast<const char*>(Tokens("72+3").data())));
}

TEST_F(RecursionAppTest, TheTokenMenusShowTheirOwnLabels)
{
    // The statistics read-outs (Z, T, P, CHI, F) and the sheet's edit keys
    // (GRAB, $, SET, PASTE) own these pictures: a recursion key never shows
    // one of them.
    const std::vector<int> taken = {907, 901, 821, 822, 897, 971, 952, 972, 969};
    const auto checkShown = [&](const std::vector<std::string>& labels) {
        MenuRecord menu{};
        ASSERT_EQ(GetMenuRecord(ShownMenuId(), &menu), 1);
        for (const MenuItem& item : menu.items)
            EXPECT_EQ(std::find(taken.begin(), taken.end(), item.icon), taken.end()) << item.icon;
        EXPECT_EQ(ReadMenuBar(), labels);
    };
    SetupSet(SETUP_RECUR_TYPE, 3);
    Main(KeyScript());
    checkShown({"STYL", "DEL", "TYPE", "n.an", "SET", "TABL"});
    Main(KeyScript().Keys("F4"));
    checkShown({"n", "a{E5DE}", "a{E5DE}+1", "b{E5DE}", "b{E5DE}+1", ">"});
    Main(KeyScript().Keys("F4 F6"));
    checkShown({"c{E5DE}", "c{E5DE}+1", "", "", "", ">"});
    SetupSet(SETUP_RECUR_TYPE, 1);
    Main(KeyScript().Keys("F4"));
    checkShown({"n", "a{E5DE}", "b{E5DE}", "c{E5DE}", "", ""});
}

TEST_F(RecursionAppTest, EditEdges)
{
    SetFormula(1, "5");
    // EXE on an emptied edit line leaves the formula as it was.
    Main(KeyScript().Keys("RIGHT AC EXE"));
    EXPECT_EQ(FormulaText(1), "5");
    // The first EXIT closes the token menu, the second ends the editing
    // without storing; the list's mask and menu sets come back.
    Main(KeyScript().Keys("RIGHT 9 EXIT"));
    EXPECT_EQ(GetKeyMenuMask(), 228);
    Main(KeyScript().Keys("RIGHT 9 EXIT EXIT"));
    EXPECT_EQ(FormulaText(1), "5");
    EXPECT_EQ(GetKeyMenuMask(), 68);
    std::int16_t modes[6];
    SaveMenuModes(modes);
    EXPECT_EQ(modes[1], 2); // variable set
    EXPECT_EQ(modes[2], 2); // option set
    // The token menu of type 0 offers n only.
    SetupSet(SETUP_RECUR_TYPE, 0);
    Main(KeyScript().Keys("DOWN F4 EXE"));
    EXPECT_EQ(FormulaText(2), std::string("\x7F\xA3"));
}

TEST_F(RecursionAppTest, DeleteAsksFirst)
{
    SetFormula(1, "5");
    // F2 (delete) then EXIT refuses; F6 refuses; F1 deletes.
    Main(KeyScript().Keys("F2 EXIT"));
    EXPECT_EQ(FormulaText(1), "5");
    Main(KeyScript().Keys("F2 F6"));
    EXPECT_EQ(FormulaText(1), "5");
    Main(KeyScript().Keys("DEL F1"));
    EXPECT_EQ(FormulaText(1), "<none>");
}

TEST_F(RecursionAppTest, SelectionAndStylesFromTheirMenu)
{
    SetFormula(1, "5");
    // F1 opens the selection and style menu: F1 toggles, F3 style 3.
    Main(KeyScript().Keys("F1 F1"));
    EXPECT_EQ(RecurFuncIsSelected(1), 0);
    Main(KeyScript().Keys("F1 F3"));
    EXPECT_EQ(RecurFuncGetColor(1), 3);
    Main(KeyScript().Keys("F1 F5"));
    EXPECT_EQ(RecurFuncGetColor(1), 8);
}

TEST_F(RecursionAppTest, ATypeChangeClearsTheSelections)
{
    SetFormula(1, "5");
    SetFormula(2, "6");
    // F3 opens the type screen; F3 there chooses a(n+2).
    Main(KeyScript().Keys("F3"));
    EXPECT_EQ(ReadTextLine(1), "Select Type");
    EXPECT_EQ(ReadTextLine(4).rfind("F1:a{E5DE}=A{E5DE}+B", 0), 0u) << ReadTextLine(4);
    Main(KeyScript().Keys("F3 F3"));
    EXPECT_EQ(SetupGet(SETUP_RECUR_TYPE), 3);
    EXPECT_EQ(RecurFuncIsSelected(1), 0);
    EXPECT_EQ(RecurFuncIsSelected(2), 0);
    // EXIT cancels and keeps them.
    SetFormula(1, "5");
    Main(KeyScript().Keys("F3 EXIT"));
    EXPECT_EQ(SetupGet(SETUP_RECUR_TYPE), 3);
    EXPECT_NE(RecurFuncIsSelected(1), 0);
}

TEST_F(RecursionAppTest, TheTypeScreensLinesGoWhileAFormulaIsTyped)
{
    // TYPE, a(n+1), then n from the token menu: the list's lines 5-7 stay
    // blank under the open menu.
    Main(KeyScript().Keys("F3 F2 F4 F1"));
    EXPECT_EQ(ReadTextLine(1), "Recursion");
    for (int line = 5; line <= 7; ++line)
        EXPECT_EQ(ReadTextLine(line), "") << line;
}

// ---- the range screen

TEST_F(RecursionAppTest, RangeValuesAreRoundedAndStored)
{
    // F5 opens the range; Start 2.6 stores 3, End -4 stores 4.
    Main(KeyScript().Keys("F5 2 . 6 EXE NEG 4 EXE 1 . 5 EXE"));
    EXPECT_EQ(Range(1), Show("3"));
    EXPECT_EQ(Range(2), Show("4"));
    // a0 keeps its fraction.
    EXPECT_EQ(Range(3), Show("1.5"));
    EXPECT_EQ(ReadTextLine(1).rfind("Table Setting n+1", 0), 0u) << ReadTextLine(1);
}

TEST_F(RecursionAppTest, TheRangeLinesFollowTheType)
{
    // Type 0: Start and End only, and the cursor stops at End.
    SetupSet(SETUP_RECUR_TYPE, 0);
    Main(KeyScript().Keys("F5 DOWN DOWN DOWN"));
    EXPECT_EQ(ReadTextLine(2).rfind(" Start:0", 0), 0u) << ReadTextLine(2);
    EXPECT_EQ(ReadTextLine(3).rfind(kOpen + " End  :5", 0), 0u) << ReadTextLine(3);
    EXPECT_EQ(ReadTextLine(4), "");
    // Type 1: a0 b0 c0 and the web starts; the list scrolls at line 7.
    SetupSet(SETUP_RECUR_TYPE, 1);
    Main(KeyScript().Keys("F5 DOWN DOWN DOWN DOWN DOWN DOWN DOWN"));
    EXPECT_EQ(ReadTextLine(2).rfind(" a{E5CD}   :", 0), 0u) << ReadTextLine(2);
    EXPECT_EQ(ReadTextLine(7).rfind(kOpen + " c{E5DE}Str:", 0), 0u) << ReadTextLine(7);
    // Type 4: a1 a2 b1 b2 c1 c2.
    SetupSet(SETUP_RECUR_TYPE, 4);
    Main(KeyScript().Keys("F5"));
    EXPECT_EQ(ReadTextLine(4).rfind(" a{E5CE}   :", 0), 0u) << ReadTextLine(4);
    EXPECT_EQ(ReadTextLine(5).rfind(" a{E5CF}   :", 0), 0u) << ReadTextLine(5);
    EXPECT_EQ(ReadTextLine(6).rfind(" b{E5CE}   :", 0), 0u) << ReadTextLine(6);
}

TEST_F(RecursionAppTest, TheRangeScreenSwitchesBetweenA0AndA1)
{
    struct Case {
        int type;
        const char* keys;
        int after;
    } cases[] = {{1, "F5 F2 EXIT", 2}, {2, "F5 F1 EXIT", 1}, {3, "F5 F2 EXIT", 4},
                 {4, "F5 F1 EXIT", 3}, {1, "F5 F1 EXIT", 1}, {0, "F5 F2 EXIT", 0}};
    for (const Case& c : cases) {
        SetupSet(SETUP_RECUR_TYPE, c.type);
        Main(KeyScript().Keys(c.keys));
        EXPECT_EQ(SetupGet(SETUP_RECUR_TYPE), c.after) << c.type << " " << c.keys;
    }
}

// ---- the table from the list

TEST_F(RecursionAppTest, TableErrorsShowTheirBoxAndKeepTheList)
{
    struct Case {
        const char* end;
        bool selected;
        int error;
    } cases[] = {{"5", false, 30}, {"1000", true, 28}};
    for (const Case& c : cases) {
        ErrorBoxResetRecord();
        SetFormula(1, "2*\x7F\xA0", c.selected);
        SetRange(2, c.end);
        Main(KeyScript().Keys("F6 EXIT"));
        EXPECT_EQ(ErrorBoxLastError(), c.error);
        EXPECT_EQ(ReadTextLine(1), "Recursion");
        EXPECT_EQ(RecurTableExists(), 0);
    }
    // AC during the generation is Break.
    ErrorBoxResetRecord();
    SetRange(2, "200");
    SetFormula(1, "2*\x7F\xA0");
    Main(KeyScript().Keys("EXE").WhileRunning("AC", 100).Keys("EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 1);
    EXPECT_EQ(RecurTableExists(), 0);
}

TEST_F(RecursionAppTest, EXEOpensTheTable)
{
    SetFormula(1, "2*\x7F\xA0");
    SetRange(3, "1");
    Main(KeyScript().Keys("EXE"));
    EXPECT_NE(RecurTableExists(), 0);
    int rows = 0;
    int columns = 0;
    ASSERT_EQ(MatGetSize(kRecurTableMatrix, &rows, &columns), 0);
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(columns, 2);
    // The table's bar: F4 the web graph for types 1-2.
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"FORM", "DEL", "", "WEB", "G-CN", "G-PL"}));
    // EXIT goes back to the list.
    Main(KeyScript().Keys("EXE EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Recursion");
}

TEST_F(RecursionAppTest, TheApplicationTableRunsTheApplication)
{
    const ShellRig::Run run = rig.RunScreen(
        [] {
            SetCurrentFolder("@RECUR");
            return AppEntryOf(6)(1, 0);
        },
        KeyScript());
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadTextLine(1), "Recursion");
    EXPECT_EQ(StripKindTable[9].entry, AppEntryOf(6));
}

// ---- the graph screens

TEST_F(RecursionAppTest, TheTermsGraphIsDrawnAndKept)
{
    SetFormula(1, "2*\x7F\xA0");
    SetRange(3, "1");
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    w.xmin = Num("-1");
    w.xmax = Num("6");
    w.ymin = Num("-2");
    w.ymax = Num("40");
    ASSERT_EQ(VWinStoreWithTRange(&w, 1), 0);
    // F6 of the table: the plotted terms (mode 32); the graph is kept (5).
    Screens(RECUR_SCREEN_TABLE, KeyScript().Keys("F6"));
    EXPECT_EQ(GrpModeGet(), 5);
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "recursion_terms_plot"));
    // EXIT leaves the graph for the table, the table for the list; the
    // graph is stored on the way.
    GraphResetState();
    const ShellRig::Run left = Screens(RECUR_SCREEN_TABLE, KeyScript().Keys("F6 EXIT EXIT"));
    EXPECT_TRUE(left.returned);
    EXPECT_EQ(left.value, -2);
    // Asking for the same graph shows the kept one: the screen is the same.
    ClearVram();
    Screens(RECUR_SCREEN_TABLE, KeyScript().Keys("F6"));
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "recursion_terms_plot"));
    // No kept graph: mode 35 answers -6.
    GraphResetState();
    const ShellRig::Run run = Screens(RECUR_SCREEN_KEPT, KeyScript());
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -6);
}

TEST_F(RecursionAppTest, TableAndGraphWithSumsShowsBothHalves)
{
    SetupSet(kSetupDual, 0);
    SetupSet(kSetupSigmaDisplay, 0);
    SetFormula(1, "2*\x7F\xA0");
    SetRange(3, "1");
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    w.xmin = Num("-1");
    w.xmax = Num("6");
    w.ymin = Num("-2");
    w.ymax = Num("40");
    ASSERT_EQ(VWinStoreWithTRange(&w, 1), 0);
    // With the sum display F5 opens the connected graphs: F1 the terms.
    Screens(RECUR_SCREEN_TABLE, KeyScript().Keys("F5 F1"));
    EXPECT_EQ(GrpModeGet(), 6);
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "recursion_terms_table_graph"));
}

// A code that neither the table nor the graph screen knows goes to the kept
// graph once; coming back the same it is dropped, and the kept graph waits
// for a key instead of handing it back and forth for ever.
TEST_F(RecursionAppTest, AnUnknownCodeIsGivenToTheKeptGraphOnce)
{
    SetFormula(1, "2*\x7F\xA0");
    SetRange(3, "1");
    GraphResetState();
    ASSERT_EQ(Screens(RECUR_SCREEN_TABLE, KeyScript().Keys("F6 EXIT EXIT")).value, -2);
    ASSERT_EQ(GrpModeGet(), 5);
    const ShellRig::Run run = Screens(RECUR_SCREEN_TABLE, KeyScript().Control(30300).Keys("EXIT"));
    // EXIT from the kept graph goes back to the table, which waits.
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(run.keysLeft, 0);
}

// Every screen mode of the dispatcher: the kept mode each graph leaves, and
// the kept graph shown again by mode 35.
TEST_F(RecursionAppTest, EveryGraphModeKeepsItsGraph)
{
    SetupSet(kSetupSigmaDisplay, 0);
    SetFormula(1, "0.5*\x7F\xA0+1");
    ASSERT_EQ(GenerateRecursionTable(), 0);
    struct Case {
        int mode;
        int kept;
    } cases[] = {{RECUR_SCREEN_TERMS_PLOT, 5}, {RECUR_SCREEN_TERMS_LINE, 6}, {RECUR_SCREEN_SUMS_PLOT, 8},
                 {RECUR_SCREEN_SUMS_LINE, 9}, {RECUR_SCREEN_WEB, 10}};
    for (const Case& c : cases) {
        GraphResetState();
        // EXIT leaves the graph for the table, the table for the list.
        const ShellRig::Run run = Screens(c.mode, KeyScript().Keys("EXIT EXIT"));
        EXPECT_TRUE(run.returned) << c.mode;
        EXPECT_EQ(run.value, -2) << c.mode;
        EXPECT_EQ(GrpModeGet(), c.kept) << c.mode;
        ClearVram();
        Screens(RECUR_SCREEN_KEPT, KeyScript());
        EXPECT_EQ(GrpModeGet(), c.kept) << c.mode;
        // The stored planes come back: the axes and the graph at least.
        const std::string shown = VramToPbm();
        EXPECT_GT(std::count(shown.begin(), shown.end(), '1'), 150) << c.mode;
    }
}

// The last graph brought back by a program's output rebuilds the entries of
// the recursion graphs that statements drew (modes 8, 9, 13, 14).
TEST_F(RecursionAppTest, TheLastGraphRebuildsTheRecursionGraphs)
{
    SetupSet(kSetupSigmaDisplay, 0);
    SetFormula(1, "2*\x7F\xA0");
    SetRange(3, "1");
    ASSERT_EQ(GenerateRecursionTable(), 0);
    for (const int mode : {8, 9, 13, 14}) {
        ASSERT_EQ(GrpModeCreate(), 0);
        ASSERT_EQ(GrpModeSet(mode), 0);
        int key = 0;
        int error = -1;
        const ShellRig::Run run = rig.RunScreen(
            [&] {
                SetCurrentFolder("@PROG");
                error = RedrawLastGraph(&key, 0);
                return error;
            },
            KeyScript().Keys("EXIT"));
        EXPECT_TRUE(run.returned) << mode;
        EXPECT_EQ(error, 0) << mode;
        EXPECT_EQ(key, 30002) << mode;
        EXPECT_EQ(GrpModeGet(), mode);
    }
}

TEST_F(RecursionAppTest, TheFunctionMemoryListStartsAFormula)
{
    // OPTN's function memory list (31000) outside editing: F3 types the
    // function-memory token into a new formula.
    const ShellRig::Run run = Main(KeyScript().Control(31000).Press("F3").Keys("EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(FormulaText(1), std::string("\xF9\x1B"));
}

// ---- the web

TEST_F(RecursionAppTest, WebEntriesTurnTheOwnTermIntoX)
{
    SetFormula(1, "0.5*\x7F\xA0+1");
    SetFormula(3, "\xF9\x12*\xF9\x12");
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    RecurWebTexts texts{};
    ASSERT_EQ(RecurBuildWebTable(&ctx, &texts), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(table[0].text)),
              std::string(reinterpret_cast<const char*>(Tokens("0.5*X+1").data())));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(table[1].text)),
              std::string(reinterpret_cast<const char*>(Tokens("X*X").data())));
    EXPECT_EQ(table[0].type, 0x100u);
    EXPECT_EQ(table[1].number, 3u);
    EXPECT_EQ(table[1].components, 7);
    EXPECT_EQ(table[1].label, 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(table[2].text)), "X");
    EXPECT_EQ(table[2].label, 5);
    EXPECT_EQ(table[2].style, 2);
    EXPECT_EQ(table[3].style, 0);
}

TEST_F(RecursionAppTest, WebEntriesRefuseWhatCannotBeDrawn)
{
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    RecurWebTexts texts{};
    for (const char* text : {"\x7F\xA0+\x7F\xA3", "\x7F\xA7", "\x7F\xA1", "\xF9\x13+1"}) {
        SetFormula(1, text);
        EXPECT_EQ(RecurBuildWebTable(&ctx, &texts), -1) << text;
    }
    // 300 bytes cannot be drawn; 255 can.
    SetFormula(1, std::string(300, '1'));
    EXPECT_EQ(RecurBuildWebTable(&ctx, &texts), -1);
    SetFormula(1, std::string(255, '1'));
    EXPECT_EQ(RecurBuildWebTable(&ctx, &texts), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(texts.text[0])).size(), 255u);
    // 256 bytes of own terms would fit as 128 X's, and are refused all the
    // same; 254 bytes of them are drawn.
    std::string own;
    for (int i = 0; i < 128; ++i)
        own += "\x7F\xA0";
    SetFormula(1, own);
    EXPECT_EQ(RecurBuildWebTable(&ctx, &texts), -1);
    SetFormula(1, own.substr(2));
    EXPECT_EQ(RecurBuildWebTable(&ctx, &texts), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(texts.text[0])), std::string(127, 'X'));
}

// The bytes of formula 1's item after its four-byte header, overwritten in
// place as an image could hold them.
void OverwriteFormulaBytes(const std::vector<std::uint8_t>& bytes)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    ASSERT_EQ(McsPointerByKind(MCS_KIND_GRAPH_FUNC, RecurFuncName(1), &size, &data), MCS_OK);
    ASSERT_GE(size, 4 + bytes.size());
    // The item's padding repeats the last byte.
    for (std::uint32_t i = 4; i < size; ++i)
        data[i] = i - 4 < bytes.size() ? bytes[i - 4] : bytes.back();
}

TEST_F(RecursionAppTest, FormulasFromAnImageAreReadWithinTheirItem)
{
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    RecurWebTexts texts{};
    // "1", 0xF7 and the terminator as the item's last byte: the lead byte
    // ends the walk at the terminator.
    SetFormula(1, "12");
    OverwriteFormulaBytes({'1', 0xF7, 0});
    EXPECT_EQ(RecurFormulaRefs(1), 0);
    EXPECT_EQ(RecurBuildWebTable(&ctx, &texts), 1);
    EXPECT_EQ(texts.text[0][0], '1');
    EXPECT_EQ(texts.text[0][1], 0xF7);
    EXPECT_EQ(texts.text[0][2], 0);
    // a(n) as the last token before the terminator still counts.
    OverwriteFormulaBytes({0x7F, 0xA0, 0});
    EXPECT_EQ(RecurFormulaRefs(1), 1);
    // Without a terminator inside the item the formula counts as missing.
    OverwriteFormulaBytes({0x7F, 0xA0, 0x7F});
    EXPECT_EQ(RecurFormulaRefs(1), 0);
    EXPECT_EQ(RecurBuildWebTable(&ctx, &texts), -1);
    oneside_bcd v{};
    EXPECT_EQ(EvalRecurFormula(1, &v), 2);
}

TEST_F(RecursionAppTest, AFormulaThatCannotBeAWebGoesBackToTheTable)
{
    SetFormula(1, "\x7F\xA0+\x7F\xA3");
    ASSERT_EQ(GenerateRecursionTable(), 0);
    // F4 of the table asks for the web: error 30, then the table again.
    const ShellRig::Run run = Screens(RECUR_SCREEN_TABLE, KeyScript().Keys("F4 EXIT EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 30);
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(GrpModeGet(), 0);
}

// The walk of a(n+1) = 0.5a(n) + 1 from 0: (0, 0) -> (0, 1) -> (1, 1) ->
// (1, 1.5) -> (1.5, 1.5) towards 2, read from the X and Y read-out.
TEST_F(RecursionAppTest, TheWebWalkStepsTowardsTheFixedPoint)
{
    SetFormula(1, "0.5*\x7F\xA0+1");
    SetRange(12, "0");
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    w.xmin = Num("-1");
    w.xmax = Num("3");
    w.ymin = Num("-1");
    w.ymax = Num("3");
    ASSERT_EQ(VWinStoreWithTRange(&w, 1), 0);
    const std::vector<std::pair<const char*, const char*>> points = {
        {"0", "0"}, {"0", "1"}, {"1", "1"}, {"1", "1.5"}, {"1.5", "1.5"}, {"1.5", "1.75"}};
    std::string keys = "EXE";
    for (const auto& [x, y] : points) {
        Screens(RECUR_SCREEN_WEB, KeyScript().Keys(keys));
        EXPECT_EQ(GrpModeGet(), 10);
        EXPECT_EQ(ReadMiniLine(8, 1, 16), std::string("X=") + x) << keys;
        EXPECT_EQ(ReadMiniLine(8, 17, 32), std::string("Y=") + y) << keys;
        keys += " EXE";
        GraphResetState();
    }
    Screens(RECUR_SCREEN_WEB, KeyScript().Keys("EXE EXE EXE EXE EXE"));
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "recursion_web_walk"));
}

TEST_F(RecursionAppTest, AFarPointDrawsNoSegment)
{
    struct Case {
        const char* formula;
        const char* start;
        bool drawn;
    } cases[] = {
        {"0.5*\x7F\xA0+1", "0", true},
        // From 1 the step goes up to 1001, far beyond the wide range.
        {"1000*\x7F\xA0+1", "1", false},
    };
    for (const Case& c : cases) {
        SetFormula(1, c.formula);
        SetRange(12, c.start);
        GraphFunctionEntry table[kGraphTableBuffer]{};
        GraphContext ctx{};
        ctx.table = table;
        LoadGraphSettings(&ctx);
        ASSERT_EQ(LoadViewWindow(&ctx, 1), 0);
        RecurWebTexts texts{};
        ASSERT_EQ(RecurBuildWebTable(&ctx, &texts), 1);
        int formula = 1;
        EXPECT_EQ(RecurWebSteps(&ctx, 1, &formula), 0);
        bool any = false;
        for (const std::uint8_t b : ctx.planes)
            any = any || b != 0;
        EXPECT_EQ(any, c.drawn) << c.formula;
    }
}

// ---- program statements

TEST_F(RecursionAppTest, AProgramsTableHandsBackTheClosingKey)
{
    int key = 0;
    // No formula selected: 30; no table: 4.
    SetFormula(1, "2*\x7F\xA0", false);
    rig.RunScreen([&] { return ShowRecurTableFromProgram(&key); }, KeyScript());
    {
        int k = 0;
        EXPECT_EQ(ShowRecurTableFromProgram(&k), 30);
    }
    SetFormula(1, "2*\x7F\xA0");
    RecurTableDelete();
    {
        int k = 0;
        EXPECT_EQ(ShowRecurTableFromProgram(&k), 4);
    }
    ASSERT_EQ(GenerateRecursionTable(), 0);
    struct Case {
        const char* keys;
        int key;
    } cases[] = {{"EXIT", 30002}, {"AC", 30015}, {"SHIFT EXIT", 30029}, {"EXE", 30004}};
    for (const Case& c : cases) {
        int result = -99;
        key = 0;
        rig.RunScreen(
            [&] {
                SetCurrentFolder("@PROG");
                result = ShowRecurTableFromProgram(&key);
                return result;
            },
            KeyScript().Keys(c.keys));
        EXPECT_EQ(result, 0) << c.keys;
        EXPECT_EQ(key, c.key) << c.keys;
    }
}

TEST_F(RecursionAppTest, AProgramsWebStepsTheChosenFormula)
{
    SetFormula(1, "0.5*\x7F\xA0+1");
    SetFormula(2, "\x7F\xA7+1", false);
    SetRange(12, "0");
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    LoadGraphSettings(&ctx);
    ASSERT_EQ(LoadViewWindow(&ctx, 1), 0);
    RecurWebTexts texts{};
    ASSERT_EQ(RecurBuildWebTable(&ctx, &texts), 1);
    int formula = 1;
    EXPECT_EQ(RecurWebSteps(&ctx, 4, &formula), 0);
    formula = 2;
    EXPECT_EQ(RecurWebSteps(&ctx, 4, &formula), 30);
}

} // namespace

} // namespace recursion_app_test
