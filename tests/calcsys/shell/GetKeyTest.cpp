// GetKey and the keyboard modes, driven by scripted keys in sessions.
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace get_key_test {

namespace {

// One GetKey call: its result and code, and the input mode and top menu after it.
struct Reading {
    int result;
    int code;
    int mode;
    int top;
};

class GetKeyTest : public ::testing::Test {
protected:
    // Reads keys until the script runs out.
    std::vector<Reading> ReadAll(const KeyScript& keys)
    {
        std::vector<Reading> readings;
        rig.RunScreen(
            [&] {
                for (;;) {
                    std::int32_t code = 0;
                    const int result = GetKey(&code);
                    readings.push_back({result, code, GetInputMode(), TopMenu()});
                }
                return 0;
            },
            keys);
        return readings;
    }

    ShellRig rig;
};

using Coded = std::tuple<int, int, int>; // result, code, and mode or top menu

std::vector<Coded> WithModes(const std::vector<Reading>& readings)
{
    std::vector<Coded> out;
    for (const Reading& r : readings)
        out.emplace_back(r.result, r.code, r.mode);
    return out;
}

std::vector<Coded> WithMenus(const std::vector<Reading>& readings)
{
    std::vector<Coded> out;
    for (const Reading& r : readings)
        out.emplace_back(r.result, r.code, r.top);
    return out;
}

TEST_F(GetKeyTest, ModesTurnKeysIntoCodes)
{
    const struct {
        const char* what;
        int modeBefore;
        KeyScript keys;
        std::vector<Coded> expected; // result, code, mode after the key
    } cases[] = {
        {"mode 0", 0, KeyScript().Keys("LN"), {{1, 0x85, 0}}},
        {"shift", 1, KeyScript().Keys("LN"), {{1, 0xA5, 0}}},
        {"alpha", 4, KeyScript().Keys("LN"), {{1, 0x43, 0}}},
        {"small letters", 8, KeyScript().Keys("LN"), {{1, 0x63, 0}}},
        {"clip selection", 2, KeyScript().Keys("LN"), {{0, 0, 0}}},
        {"shift then alpha locks",
         0,
         KeyScript().Keys("SHIFT ALPHA LN LOG EXE"),
         {{0, 30006, 1}, {0, 30007, 132}, {1, 0x43, 132}, {1, 0x42, 132}, {0, 30004, 0}}},
        {"small lock ends with AC", 136, KeyScript().Keys("LN AC"), {{1, 0x63, 136}, {0, 30015, 0}}},
        {"lock ends with EXIT", 132, KeyScript().Keys("EXIT"), {{0, 30002, 0}}},
        {"lock ends with ALPHA", 132, KeyScript().Keys("ALPHA"), {{0, 30007, 0}}},
        {"lock keeps other keys", 132, KeyScript().Keys("UP").Char('Q'), {{0, 30018, 132}, {1, 'Q', 132}}},
        {"EXE in alpha", 4, KeyScript().Keys("EXE"), {{0, 30004, 0}}},
        {"shift twice", 0, KeyScript().Keys("SHIFT SHIFT"), {{0, 30006, 1}, {0, 30006, 0}}},
        {"alpha twice", 0, KeyScript().Keys("ALPHA ALPHA"), {{0, 30007, 4}, {0, 30007, 0}}},
        {"alpha from clip selection", 2, KeyScript().Keys("ALPHA"), {{0, 30007, 4}}},
        {"clip cursor keys keep the selection",
         2,
         KeyScript().Keys("UP RIGHT LEFT DOWN EXE"),
         {{0, 30041, 2}, {0, 30043, 2}, {0, 30042, 2}, {0, 30044, 2}, {0, 0, 0}}},
        {"a posted clip toggle", 0, KeyScript().Control(30005).Control(30005), {{0, 30005, 2}, {0, 30005, 0}}},
        {"no code in shift", 1, KeyScript().Keys("3"), {{0, 0, 0}}},
        {"an unlisted mode gives nothing", 3, KeyScript().Keys("LN SHIFT"), {{0, 0, 3}, {0, 0, 3}}},
        {"character and control events", 0, KeyScript().Char(0x7F50).Control(30004), {{1, 0x7F50, 0}, {0, 30004, 0}}},
        {"the diagnostic key", 0, KeyScript().Keys("DIAG EXIT"), {{0, 32000, 0}}},
    };
    for (const auto& c : cases) {
        SetInputMode(c.modeBefore);
        EXPECT_EQ(WithModes(ReadAll(c.keys)), c.expected) << c.what;
    }
}

TEST_F(GetKeyTest, OutsideASessionAnEmptyQueueGivesExitAtOnce)
{
    const int exits = KeyWaitExitCount();
    std::int32_t code = 0;
    EXPECT_EQ(GetKey(&code), 0);
    EXPECT_EQ(code, 30002);
    EXPECT_EQ(KeyWaitExitCount(), exits + 1);
    EXPECT_EQ(GetInputMode(), 0);
}

TEST_F(GetKeyTest, PositionsWithoutAKeyAreSkipped)
{
    // Row 2 column 1 and row 12 column 1 hold no key; column 8, column 0 and
    // row 13 lie off the matrix.
    const KeyScript keys = KeyScript().Matrix(1, 2).Matrix(1, 12).Matrix(8, 3).Matrix(0, 3).Matrix(3, 13).Keys("1");
    EXPECT_EQ(WithModes(ReadAll(keys)), (std::vector<Coded>{{1, '1', 0}}));
}

TEST_F(GetKeyTest, EveryMatrixKeyGivesItsCodesAndOnlyKeysGiveCodes)
{
    // Mode 0 and shift of the named keys against the key table's rows.
    const struct {
        const char* key;
        int normal;
        int shifted;
    } keys[] = {{"0", 0x30, 0x7F50}, {"EXP", 0x0F, 0xD0},    {"EXE", 30004, 0x0D},  {"7", 0x37, 30055},
                {"8", 0x38, 30050},  {"DEL", 30025, 30033}, {"EXIT", 30002, 30029}, {"FD", 30046, 30026},
                {"F6", 30014, 30014}, {"AC", 30015, 0},     {"MENU", 30003, 30037}, {"XTHETAT", 30001, 0x7F54}};
    for (const auto& k : keys) {
        // (The capture key's second stage comes as a fourth reading.)
        const std::vector<Reading> got = ReadAll(KeyScript().Press(k.key).Keys("SHIFT").Press(k.key));
        ASSERT_GE(got.size(), 3u) << k.key;
        EXPECT_EQ(got[0].code, k.normal) << k.key;
        EXPECT_EQ(got[2].code, k.shifted) << k.key;
    }
    for (int mode : {0, 1, 2, 4, 8, 132, 136}) {
        EXPECT_EQ(KeyCharForMode(-1, mode), 0);
        EXPECT_EQ(KeyControlForMode(61, mode), 0);
    }
}

// Each named control code is what its own key gives: a name bound to the
// wrong number would send screens another key's code.
TEST_F(GetKeyTest, EachNamedCodeComesFromItsKey)
{
    const struct {
        int modeBefore;
        const char* keys; // the last key gives the code
        int code;
    } cases[] = {
        {0, "XTHETAT", KEY_CTRL_XTT},               {0, "EXIT", KEY_CTRL_EXIT},
        {0, "MENU", KEY_CTRL_MENU},                 {0, "EXE", KEY_CTRL_EXE},
        {0, "SHIFT", KEY_CTRL_SHIFT},               {0, "ALPHA", KEY_CTRL_ALPHA},
        {0, "OPTN", KEY_CTRL_OPTN},                 {0, "F1", KEY_CTRL_F1},
        {0, "F2", KEY_CTRL_F2},                     {0, "F3", KEY_CTRL_F3},
        {0, "F4", KEY_CTRL_F4},                     {0, "F5", KEY_CTRL_F5},
        {0, "F6", KEY_CTRL_F6},                     {0, "AC", KEY_CTRL_AC},
        {0, "VARS", KEY_CTRL_VARS},                 {0, "UP", KEY_CTRL_UP},
        {0, "LEFT", KEY_CTRL_LEFT},                 {0, "RIGHT", KEY_CTRL_RIGHT},
        {0, "DOWN", KEY_CTRL_DOWN},                 {0, "DEL", KEY_CTRL_DEL},
        {0, "SHIFT FD", KEY_CTRL_FRACTION},         {0, "SHIFT VARS", KEY_CTRL_PRGM},
        {0, "SHIFT EXIT", KEY_CTRL_QUIT},           {0, "SHIFT RIGHT", KEY_CTRL_SHIFT_RIGHT},
        {0, "SHIFT LEFT", KEY_CTRL_SHIFT_LEFT},     {0, "SHIFT DEL", KEY_CTRL_INS},
        {0, "SHIFT 9", KEY_CTRL_PASTE},             {0, "SHIFT MENU", KEY_CTRL_SETUP},
        {2, "UP", KEY_CTRL_CLIP_UP},                {2, "LEFT", KEY_CTRL_CLIP_LEFT},
        {2, "RIGHT", KEY_CTRL_CLIP_RIGHT},          {2, "DOWN", KEY_CTRL_CLIP_DOWN},
        {0, "FD", KEY_CTRL_DECIMAL},                {0, "SHIFT 8", KEY_CTRL_CLIP},
        {0, "SHIFT UP", KEY_CTRL_PAGE_UP},          {0, "SHIFT DOWN", KEY_CTRL_PAGE_DOWN},
        {0, "SHIFT FRAC", KEY_CTRL_MIXED_FRACTION}, {0, "SHIFT 7", KEY_CTRL_CAPTURE},
        {0, "SHIFT 4", KEY_CTRL_CATALOG},
    };
    for (const auto& c : cases) {
        ClearMenuStack();
        SetInputMode(c.modeBefore);
        SetKeyMenuMask(0xFF); // no key opens a menu, the catalog or clip selection
        const std::vector<Reading> got = ReadAll(KeyScript().Keys(c.keys));
        const std::size_t last = KeyScript().Keys(c.keys).Steps().size() - 1;
        ASSERT_GT(got.size(), last) << c.keys;
        EXPECT_EQ(got[last].code, c.code) << c.keys;
    }
    ClearKeyMenuMask();
    SetInputMode(0);
    // The diagnostic key's test mode reads EXIT itself; then the key is handed out.
    const std::vector<Reading> diagnostic = ReadAll(KeyScript().Keys("DIAG EXIT"));
    ASSERT_FALSE(diagnostic.empty());
    EXPECT_EQ(diagnostic[0].code, KEY_CTRL_DIAGNOSTIC);
}

TEST_F(GetKeyTest, TheInsertKeyTogglesTheInsertMode)
{
    EXPECT_EQ(GetInsertMode(), 2); // the setup default
    EXPECT_EQ(WithModes(ReadAll(KeyScript().Keys("SHIFT DEL"))), (std::vector<Coded>{{0, 30006, 1}, {0, 30033, 0}}));
    EXPECT_EQ(GetInsertMode(), 1);
    ReadAll(KeyScript().Keys("SHIFT DEL"));
    EXPECT_EQ(GetInsertMode(), 2);
    SetInsertMode(0);
    ToggleInsertMode();
    EXPECT_EQ(GetInsertMode(), 1);
}

TEST_F(GetKeyTest, TheCursorTakesTheShapeOfTheModes)
{
    const struct {
        int mode;
        int insertKind;
        int overwriteKind;
    } cases[] = {{0, 0, 6}, {1, 1, 7}, {2, 5, 11}, {4, 3, 9}, {132, 3, 9}, {8, 4, 10}, {136, 4, 10}, {3, 0, 6}};
    for (const auto& c : cases) {
        SetInputMode(c.mode);
        SetInsertMode(2);
        ShowInputModeCursor();
        EXPECT_EQ(GetCursorKind(), c.insertKind) << c.mode;
        SetInsertMode(1);
        ShowInputModeCursor();
        EXPECT_EQ(GetCursorKind(), c.overwriteKind) << c.mode;
    }
    // A shown cursor follows the mode key by key; a hidden one stays hidden.
    SetInsertMode(2);
    SetInputMode(0);
    SetCursorKind(0);
    ReadAll(KeyScript().Keys("SHIFT"));
    EXPECT_EQ(GetCursorKind(), 1);
    CursorOff();
    ReadAll(KeyScript().Keys("ALPHA"));
    EXPECT_EQ(GetCursorKind(), -1);
}

TEST_F(GetKeyTest, MaskBitsStopTheirMenus)
{
    const struct {
        const char* what;
        std::function<void()> select;
        const char* keys;
        std::uint16_t bit;
        int menu;
        int code;
    } cases[] = {
        {"option", [] { SetOptionMenuSet(3); }, "OPTN", 1, 100, 30008},
        {"variable", [] { SetVariableMenuSet(1); }, "VARS", 2, 141, 30016},
        {"program", [] { SetProgramMenuSet(1); }, "SHIFT VARS", 4, 213, 30028},
        {"clip", [] { SetClipMenuSet(1); }, "SHIFT 8", 16, 234, 30050},
        {"shift", [] { SetShiftMenuSet(1); }, "SHIFT", 32, 192, 30006},
        {"alpha", [] { SetAlphaMenuSet(1); }, "ALPHA", 64, 237, 30007},
    };
    for (const auto& c : cases) {
        for (bool masked : {false, true}) {
            ClearMenuStack();
            SetInputMode(0);
            SetCursorKind(0); // clip selection needs a shown cursor
            c.select();
            SetKeyMenuMask(masked ? c.bit : 0);
            const std::vector<Reading> got = ReadAll(KeyScript().Keys(c.keys));
            ASSERT_FALSE(got.empty()) << c.what;
            EXPECT_EQ(got.back().code, c.code) << c.what << (masked ? " masked" : "");
            EXPECT_EQ(got.back().top, masked ? -1 : c.menu) << c.what << (masked ? " masked" : "");
        }
    }
    ClearKeyMenuMask();
    // Selector 0 opens nothing; neither does an open popup's F-key block.
    ClearMenuStack();
    SetOptionMenuSet(0);
    EXPECT_EQ(WithMenus(ReadAll(KeyScript().Keys("OPTN"))), (std::vector<Coded>{{0, 30008, -1}}));
    SetOptionMenuSet(3);
    SetFKeyBlock(16);
    EXPECT_EQ(WithMenus(ReadAll(KeyScript().Keys("OPTN"))), (std::vector<Coded>{{0, 30008, -1}}));
    ClearFKeyBlock();
    // Without a shown cursor, or with mask bit 16, CLIP starts no selection.
    SetClipMenuSet(1);
    CursorOff();
    EXPECT_EQ(WithModes(ReadAll(KeyScript().Keys("SHIFT 8"))), (std::vector<Coded>{{0, 30006, 1}, {0, 30050, 0}}));
    EXPECT_EQ(TopMenu(), -1);
    SetCursorKind(0);
    SetKeyMenuMask(16);
    EXPECT_EQ(WithModes(ReadAll(KeyScript().Keys("SHIFT 8"))), (std::vector<Coded>{{0, 30006, 1}, {0, 30050, 0}}));
    EXPECT_EQ(TopMenu(), -1);
    ClearKeyMenuMask();
}

TEST_F(GetKeyTest, MaskFunctionsAndTheCatalogKey)
{
    EXPECT_EQ(SetKeyMenuMask(231), 231);
    AndNotKeyMenuMask(128 | 64);
    EXPECT_EQ(GetKeyMenuMask(), 39);
    OrKeyMenuMask(128);
    EXPECT_EQ(GetKeyMenuMask(), 167);
    // Masked, the catalog key is handed out and no catalog runs: the next
    // key is read by the caller.
    EXPECT_EQ(WithModes(ReadAll(KeyScript().Keys("SHIFT 4 EXIT"))),
              (std::vector<Coded>{{0, 30006, 1}, {0, 30100, 0}, {0, 30002, 0}}));
    // Open, the catalog reads the keys: left with EXIT nothing is handed out,
    // a chosen row comes as its token code, in the mode from before.
    ClearKeyMenuMask();
    EXPECT_EQ(WithModes(ReadAll(KeyScript().Keys("SHIFT 4 EXIT"))), (std::vector<Coded>{{0, 30006, 1}, {0, 0, 0}}));
    EXPECT_EQ(WithModes(ReadAll(KeyScript().Keys("SHIFT 4").Char('N').Press("EXE"))),
              (std::vector<Coded>{{0, 30006, 1}, {1, 0x7FA3, 0}}));
}

TEST_F(GetKeyTest, DiagnosticKeyRunsTheTestModeInsideGetKey)
{
    // Without the access function EXE in an alpha lock stays EXE; the
    // diagnostic key runs the test mode, whose EXIT hands the key out.
    SetInputMode(132);
    EXPECT_EQ(WithModes(ReadAll(KeyScript().Keys("EXE DIAG EXIT"))),
              (std::vector<Coded>{{0, 30004, 0}, {0, 32000, 0}}));
}

MenuRecord ScreenMenu()
{
    MenuRecord r{};
    r.items[0] = {1, MENU_ACTION_SUBMENU, 7};
    r.items[1] = {2, MENU_ACTION_CHARACTER, 0x81};
    r.items[2] = {3, MENU_ACTION_CONTROL, 30200};
    r.items[3] = {4, MENU_ACTION_REPLACE, 9};
    r.items[4] = {0, MENU_ACTION_CHARACTER, 0x41}; // no icon: the key is handed out
    r.items[5] = {5, 7, 0};                          // an unknown action
    return r;
}

TEST_F(GetKeyTest, FunctionKeysActByTheShownMenu)
{
    const MenuRecord record = ScreenMenu();
    RegisterMenu(5, &record);
    PushBaseMenu(5);
    const std::vector<Coded> expected = {
        {0, 0, 7},          // F1 opens sub-menu 7
        {0, 0, 5},          // EXIT closes it
        {0, 30002, 5},      // EXIT on the base menu is handed out
        {1, 0x81, 5},       // F2: a character
        {0, 30200, 5},      // F3: a control code
        {0, 30013, 5},      // F5: no icon
        {0, 30014, 5},      // F6: an unknown action
        {0, 0, 9},          // F4 replaces the top menu
        {0, 30009, 9},      // menu 9 has no record
    };
    EXPECT_EQ(WithMenus(ReadAll(KeyScript().Keys("F1 EXIT EXIT F2 F3 F5 F6 F4 F1"))), expected);
}

TEST_F(GetKeyTest, TheClipMenuEndsClipSelection)
{
    SetClipMenuSet(1);
    SetCursorKind(0);
    const std::vector<Reading> got = ReadAll(KeyScript().Keys("SHIFT 8 F1"));
    EXPECT_EQ(WithModes(got), (std::vector<Coded>{{0, 30006, 1}, {0, 30050, 2}, {0, 30035, 0}}));
    EXPECT_EQ(WithMenus(got), (std::vector<Coded>{{0, 30006, -1}, {0, 30050, 234}, {0, 30035, -1}}));
    // The one-item clip menu of set 2 ends it too.
    SetClipMenuSet(2);
    EXPECT_EQ(WithModes(ReadAll(KeyScript().Keys("SHIFT 8 F1"))),
              (std::vector<Coded>{{0, 30006, 1}, {0, 30050, 2}, {0, 30035, 0}}));
}

TEST_F(GetKeyTest, ShiftAndAlphaMenusFollowTheMode)
{
    SetShiftMenuSet(1);
    SetAlphaMenuSet(1);
    PushBaseMenu(5);
    const std::vector<Coded> expected = {
        {0, 30006, 192}, // SHIFT shows the shift menu
        {0, 0, 5},       // a key without a code ends shift: the menu goes
        {0, 30007, 237}, // ALPHA shows the alpha menu
        {1, 0x43, 5},    // a letter ends alpha: the menu goes
        {0, 30006, 192},
        {0, 30007, 237}, // the alpha lock swaps the shift menu for the alpha menu
        {1, 0x43, 237},  // and keeps it
        {0, 0, 5},       // EXIT ends the lock and, closing the alpha menu, is used up
        {0, 30007, 237},
        {1, 0x22, 5},    // F2 of the alpha menu
        {0, 30006, 192},
        {0, 0, 193},     // F2 of the shift menu opens its sub-menu
        {0, 0, 5},       // EXIT closes it, and the shift menu below goes with shift
    };
    EXPECT_EQ(WithMenus(ReadAll(KeyScript().Keys("SHIFT 3 ALPHA LN SHIFT ALPHA LN EXIT ALPHA F2 SHIFT F2 EXIT"))),
              expected);
}

TEST_F(GetKeyTest, TheShiftMenuComesBackWithShiftOverItsSubMenu)
{
    SetShiftMenuSet(1);
    PushBaseMenu(5);
    const std::vector<Reading> got = ReadAll(KeyScript().Keys("SHIFT F2 SHIFT"));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].top, 193);
    EXPECT_EQ(got[2].top, 192);
    EXPECT_EQ(got[2].mode, 1);
    // A sub-menu opened from the shift menu first drops the sub-menus below it.
    ClearMenuStack();
    SetInputMode(0);
    SetOptionMenuSet(3);
    PushBaseMenu(5);
    EXPECT_EQ(WithMenus(ReadAll(KeyScript().Keys("OPTN SHIFT F2 EXIT"))),
              (std::vector<Coded>{{0, 30008, 100}, {0, 30006, 192}, {0, 0, 193}, {0, 0, 5}}));
    // With mask bit 32 shift shows no menu.
    ClearMenuStack();
    SetInputMode(0);
    SetKeyMenuMask(32);
    EXPECT_EQ(WithMenus(ReadAll(KeyScript().Keys("SHIFT"))), (std::vector<Coded>{{0, 30006, -1}}));
}

} // namespace

}  // namespace get_key_test
