// The catalog and the character select through the rig: the tables against
// the lists they come from, letter search, cursor wrapping, the chosen code,
// the remembered set, the grid's view and what both popups put back.
#include "calcsys/shell/CatalogPopup.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/SystemSettings.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace catalog_popup_test {

namespace {

// Runs a popup in a rig session fed with a fixed key script. If the script ends with a key that
// chooses or closes, the popup returns and run.value is the chosen code, or 0 for none. If the
// keys run out first, the session ends with the popup still drawn, and the test reads what it left
// on the screen. Each run opens the popup afresh, but the current character set carries over from
// one run to the next.
class CatalogPopupTest : public ::testing::Test {
protected:
    ShellRig::Run Catalog(const KeyScript& keys) { return rig.RunScreen([] { return int(CatalogPopup()); }, keys); }
    ShellRig::Run Characters(const KeyScript& keys)
    {
        return rig.RunScreen([] { return int(CharacterSelectPopup()); }, keys);
    }

    ShellRig rig;
};

// Per index letter: the number of rows, the first and the last code, as the
// catalog's source list gives them (' ' for the symbol rows).
struct LetterRows {
    char letter;
    int count;
    std::uint32_t first;
    std::uint32_t last;
};
// The order matters: the row test walks the catalog once, letter by letter, in this order. J, K
// and U have no rows and so no entry here. The counts add up to 464, the whole table.
const LetterRows kLetters[] = {
    {'A', 21, 0xC8, 0xF7C2},   {'B', 13, 0xC9, 0xF72D},   {'C', 35, 0x7F1D, 0x7F4F}, {'D', 34, 0x7F1E, 0xE8},
    {'E', 9, 0x7F1F, 0xF748},  {'F', 17, 0x7F92, 0x7F68}, {'G', 18, 0xF7D8, 0xF77D}, {'H', 4, 0x7F98, 0xF7A4},
    {'I', 10, 0x7F50, 0xE9},   {'L', 20, 0xF7D4, 0xF70B}, {'M', 16, 0x7F40, 0x7FDD}, {'N', 10, 0x7FA3, 0xF732},
    {'O', 2, 0xF713, 0x7FB1},  {'P', 22, 0x88, 0xF7AF},   {'Q', 7, 0xFC, 0xF746},    {'R', 41, 0x7FF1, 0x7F43},
    {'S', 41, 0xF74A, 0x7F45}, {'T', 16, 0xF7D9, 0x7F0A}, {'V', 6, 0xF91D, 0xEB},    {'W', 2, 0xF708, 0xF709},
    {'X', 16, 0xC2, 0xC5},     {'Y', 20, 0xC3, 0xC7},     {'Z', 1, 0xF920, 0xF920},  {' ', 83, 0xD0, 0xF7BD},
};

TEST(CatalogTables, RowsFollowTheIndexLettersInOrder)
{
    const CatalogRow* table = CatalogTable();
    ASSERT_EQ(CatalogRowCount(table), 464);
    // Never reset between letters, so each block has to begin where the one before it ended. A
    // letter out of place would give a count of 0 or a short one.
    int row = 0;
    for (const LetterRows& l : kLetters) {
        const int first = row;
        while (table[row].code != kCatalogEnd && table[row].letter == std::uint16_t(l.letter)) ++row;
        EXPECT_EQ(row - first, l.count) << l.letter;
        EXPECT_EQ(table[first].code, l.first) << l.letter;
        EXPECT_EQ(table[row - 1].code, l.last) << l.letter;
    }
    EXPECT_EQ(row, 464);
}

TEST(CatalogTables, CharacterSetsHoldTheListedCodes)
{
    // One entry for each set, in set order. The loop below indexes it with s, so
    // kCharacterSetCount must not exceed the four entries. The code at index 50 catches a shift in
    // the middle that the two ends would miss.
    const struct {
        int count;
        std::uint32_t first, last;
        std::uint32_t at50;
    } kSets[] = {{115, 0x2B, 0xE6DE, 0xE5D1}, {83, 0x21, 0xE6AA, 0xE5B6}, {110, 0xE540, 0xE582, 0xE51B},
                 {112, 0xE640, 0xE682, 0xE61A}};
    for (int s = 0; s < kCharacterSetCount; ++s) {
        const CharacterSetEntry* set = CharacterSet(s);
        ASSERT_EQ(CharacterSetCount(set), kSets[s].count) << s;
        EXPECT_EQ(set[0].code, kSets[s].first) << s;
        EXPECT_EQ(set[kSets[s].count - 1].code, kSets[s].last) << s;
        EXPECT_EQ(set[50].code, kSets[s].at50) << s;
        for (int i = 0; i < kSets[s].count; ++i) EXPECT_STREQ(set[i].display, "") << s << ' ' << i;
    }
    // The valid indexes are 0 to 3; the first one past them gives a null pointer, not an empty
    // set.
    EXPECT_EQ(CharacterSet(4), nullptr);
}

TEST(CatalogTables, RowNamesTakeTokenNamesAndTexts)
{
    // The three cases cover the ways a name is made: the token's name followed by the row's text,
    // the text alone in place of the token's name, and the token's name alone when the text is
    // empty.
    char name[kCatalogNameBytes];
    char token[kTokenTextBytes];
    EXPECT_STREQ(CatalogRowName({0x7FA3, "(RECUR)", 'N', 0}, name), (std::string(TokenToText(0x7FA3, token)) + "(RECUR)").c_str());
    EXPECT_STREQ(CatalogRowName({0xC8, "a(Reg)", 'A', 0}, name), "a(Reg)");
    EXPECT_STREQ(CatalogRowName({0xF7BD, "", ' ', 0}, name), TokenToText(0xF7BD, token));
}

TEST(CatalogTables, LettersFindTheirFirstRows)
{
    const CatalogRow* table = CatalogTable();
    // J and K have no rows and land on the next letter that has some, L at row 161. Lower case
    // finds the same row as upper case. Space finds the symbol rows at 381, after the single Z
    // row. A key that is no index letter gives -1, even 0x7FA3, which is the code of a row.
    const struct {
        std::uint32_t key;
        int row;
    } cases[] = {
        {'A', 0}, {'J', 161}, {'K', 161}, {'n', 197}, {'Z', 380}, {' ', 381}, {'1', -1}, {'Z' + 1, -1}, {0x7FA3, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(CatalogFindLetter(c.key, table), c.row) << c.key;
    EXPECT_EQ(table[161].letter, 'L');
    EXPECT_EQ(table[197].code, 0x7FA3u);
}

TEST_F(CatalogPopupTest, KeysMoveTheSelectionAndEXEChooses)
{
    // The codes identify the row reached. In "UP DOWN DOWN" the first DOWN wraps from row 463 to
    // row 0 and the second moves on to row 1, so 0xF909 is expected and not row 0's 0xC8. AC after
    // DOWN still gives 0: moving the selection alone chooses nothing.
    const struct {
        const char* what;
        KeyScript keys;
        int code;
    } cases[] = {
        {"no J rows: the first L row", KeyScript().Char('J').Press("EXE"), 0xF7D4},
        {"up from row 0: the last row", KeyScript().Press("UP").Press("EXE"), 0xF7BD},
        {"down from the last row: row 0", KeyScript().Keys("UP DOWN DOWN EXE"), 0xF909},
        {"AC chooses nothing", KeyScript().Keys("DOWN AC"), 0},
        {"QUIT chooses nothing", KeyScript().Keys("SHIFT EXIT"), 0},
    };
    for (const auto& c : cases) {
        const ShellRig::Run run = Catalog(c.keys);
        EXPECT_TRUE(run.returned) << c.what;
        EXPECT_EQ(run.value, c.code) << c.what;
    }
}

TEST_F(CatalogPopupTest, UpFromTheFirstRowShowsTheLastSix)
{
    Catalog(KeyScript().Press("UP"));
    char name[kCatalogNameBytes];
    const std::string first = std::string(" ") + CatalogRowName(CatalogTable()[458], name);
    EXPECT_EQ(first, " File1");
    EXPECT_EQ(ReadTextLine(1), "Catalog");
    EXPECT_EQ(ReadTextLine(2), first);
    // The bytes C2 AB are the UTF-8 form of the left selection mark. Finding it at position 0
    // shows that the last line holds the selected row.
    EXPECT_EQ(ReadTextLine(7).rfind("\xC2\xAB ", 0), 0u) << ReadTextLine(7);
}

TEST_F(CatalogPopupTest, RecursionRowShowsItsApplication)
{
    // The letter jump puts N's first row, 197, on the top list line and selects it. The second run
    // presses EXE as well, to show that the application name is display only: the code returned is
    // the plain token.
    const ShellRig::Run run = Catalog(KeyScript().Char('N'));
    EXPECT_FALSE(run.returned);
    const std::string line = ReadTextLine(2);
    EXPECT_EQ(line.rfind("\xC2\xAB ", 0), 0u) << line;
    EXPECT_NE(line.find("(RECUR)"), std::string::npos) << line;
    EXPECT_EQ(Catalog(KeyScript().Char('N').Press("EXE")).value, 0x7FA3);
}

TEST_F(CatalogPopupTest, FirstPageMatchesItsPicture)
{
    Catalog(KeyScript());
    EXPECT_TRUE(MatchesGolden("catalog_first_page"));
}

// What the popups must put back: the screen, the cursor, the input mode, the
// key-menu mask and the menu registrations.
struct ShellState {
    std::vector<std::uint8_t> vram;
    int cursor[4];
    int inputMode;
    std::uint16_t mask;
    MenuRecord menu0, menu98;
    int top;

    static ShellState Take()
    {
        // The values follow the order of the fields, so a field that is moved or added must be
        // matched here. The cursor and the two menu records start zeroed and are filled
        // afterwards, because their getters write through a pointer.
        ShellState s{std::vector<std::uint8_t>(Vram, Vram + kVramSize), {}, GetInputMode(), GetKeyMenuMask(), {}, {}, TopMenu()};
        GetCursorState(s.cursor);
        GetMenuRecord(0, &s.menu0);
        GetMenuRecord(98, &s.menu98);
        return s;
    }
    // The parts that differ, for a failure message; empty when none.
    std::string Differences(const ShellState& o) const
    {
        std::string out;
        if (vram != o.vram) out += " screen";
        if (std::memcmp(cursor, o.cursor, sizeof cursor) != 0) out += " cursor";
        if (inputMode != o.inputMode) out += " input mode";
        if (mask != o.mask) out += " key-menu mask";
        if (std::memcmp(&menu0, &o.menu0, sizeof menu0) != 0) out += " menu 0";
        if (std::memcmp(&menu98, &o.menu98, sizeof menu98) != 0) out += " menu 98";
        if (top != o.top) out += " menu stack";
        return out;
    }
};

void PrepareScreen()
{
    // The step of 7 is odd, so any 256 neighbouring bytes all differ. A part of the screen put
    // back at the wrong place then shows up as a difference.
    for (int i = 0; i < kVramSize; ++i) Vram[i] = static_cast<std::uint8_t>(i * 7 + 3);
    static const MenuRecord kMenu = {{{17, MENU_ACTION_CONTROL, 5}}};
    RegisterMenu(0, &kMenu);
    RegisterMenu(98, &kMenu);
    PushMenuContext(0); // the screen under the popup
    LocateText(4, 3);
    SetCursorKind(1);
    SetKeyMenuMask(5);
}

TEST_F(CatalogPopupTest, ExitPutsEverythingBack)
{
    for (const bool catalog : {true, false}) {
        ShellState before{};
        const ShellRig::Run run = rig.RunScreen(
            [&] {
                // The preparation runs inside the session, directly before the popup, so the
                // snapshot is exactly the state that the popup finds.
                PrepareScreen();
                before = ShellState::Take();
                return int(catalog ? CatalogPopup() : CharacterSelectPopup());
            },
            KeyScript().Keys("DOWN EXIT"));
        EXPECT_TRUE(run.returned);
        EXPECT_EQ(run.value, 0);
        // Taken after the session is over, so the end of the session must not disturb these parts
        // either.
        EXPECT_EQ(ShellState::Take().Differences(before), "") << (catalog ? "catalog" : "character select");
    }
}

TEST_F(CatalogPopupTest, CharacterSelectOpensOnTheSetUsedLast)
{
    // F3 switches to set 2 and EXIT chooses nothing, yet the switch is remembered: the next run's
    // EXE gives that set's first code, 0xE540. F2 then shows set 1, where RIGHT moves from 0x21 to
    // 0x22.
    EXPECT_EQ(Characters(KeyScript().Keys("F3 EXIT")).value, 0);
    EXPECT_EQ(GetCurrentCharacterSet(), 2);
    EXPECT_EQ(Characters(KeyScript().Keys("EXE")).value, 0xE540);
    EXPECT_EQ(Characters(KeyScript().Keys("F2 RIGHT EXE")).value, 0x22);
    SystemStart();
    EXPECT_EQ(GetCurrentCharacterSet(), 0);
}

TEST_F(CatalogPopupTest, CharacterCursorWraps)
{
    // Set 0 has 115 entries in grid rows of 19, so row 7 holds only entry 114. After RIGHT, five
    // DOWNs reach 1 + 5 * 19 = 96; the sixth would give 115, one past the end, and stops at 114.
    const struct {
        const char* keys;
        int code;
    } cases[] = {
        {"LEFT EXE", 0xE6DE},        // entry 0 to the last
        {"LEFT RIGHT EXE", 0x2B},    // the last to entry 0
        {"UP EXE", 0xE6DE},          // the first grid row to the last entry
        {"RIGHT DOWN DOWN DOWN DOWN DOWN DOWN EXE", 0xE6DE}, // 19 ahead, and past the end: the last entry
        {"UP DOWN EXE", 0x2B},       // from the last grid row: entry 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Characters(KeyScript().Keys(c.keys)).value, c.code) << c.keys;
        SetCurrentCharacterSet(0);
    }
}

// Lines 2 to 7 as text.
std::vector<std::string> GridLines()
{
    std::vector<std::string> lines;
    for (int line = 2; line <= 7; ++line) lines.push_back(ReadTextLine(line));
    return lines;
}

TEST_F(CatalogPopupTest, SeventhRowOfSetOneScrollsTheView)
{
    // The selection ends on entry 1. The later run that must match these lines also ends with
    // RIGHT, since the selection marks are part of the text compared.
    Characters(KeyScript().Keys("RIGHT"));
    const std::vector<std::string> rows1to6 = GridLines();
    EXPECT_EQ(ReadTextLine(1), "Character Select");

    // Entry 95 is on row 6; down selects entry 114, the only one of row 7.
    Characters(KeyScript().Keys("DOWN DOWN DOWN DOWN DOWN DOWN"));
    std::vector<std::string> shifted = GridLines();
    // Grid row 2 has moved up to the first line. The selection is on row 1 in the one picture and
    // on row 7 in the other, so no mark disturbs this comparison.
    EXPECT_EQ(shifted[0], rows1to6[1]);
    EXPECT_EQ(shifted[5].rfind(" \xC2\xAB", 0), 0u) << shifted[5];

    // Up to row 2 keeps rows 2 to 7 (its first entry selected on line 2);
    // entering row 1 shows rows 1 to 6.
    Characters(KeyScript().Keys("DOWN DOWN DOWN DOWN DOWN DOWN UP UP UP UP UP"));
    EXPECT_EQ(GridLines()[0].rfind(" \xC2\xAB", 0), 0u) << GridLines()[0];
    // Six UPs from entry 114 pass 95, 76, 57, 38 and 19 and reach entry 0, which brings row 1 back
    // into view.
    Characters(KeyScript().Keys("DOWN DOWN DOWN DOWN DOWN DOWN UP UP UP UP UP UP RIGHT"));
    EXPECT_EQ(GridLines(), rows1to6);
    Characters(KeyScript().Keys("DOWN DOWN DOWN DOWN DOWN DOWN UP UP UP UP UP UP DOWN DOWN DOWN DOWN DOWN DOWN"));
    EXPECT_EQ(GridLines(), shifted);
}

TEST_F(CatalogPopupTest, SetOneMatchesItsPicture)
{
    // Relies on set 0 being the current one when the test starts, because the popup opens on the
    // remembered set.
    Characters(KeyScript());
    EXPECT_TRUE(MatchesGolden("character_set_1"));
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"MATH", "SYBL", "ABC", "abc", "", ""}));
}

} // namespace

}  // namespace catalog_popup_test
