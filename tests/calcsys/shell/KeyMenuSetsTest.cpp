// The key menu sets: the records every setter registers.
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/TokenNames.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace key_menu_sets_test {

namespace {

class KeyMenuSetsTest : public ::testing::Test {
protected:
    ShellRig rig;
};

// An unused key. Icon 0 is what the tests below take as the sign that a place is empty.
constexpr MenuItem E{0, 0, 0};
// The casts let the tables be written with plain numbers: an int parameter may not narrow to 16
// bits inside braces without one.
constexpr MenuItem It(int icon, int action, unsigned value)
{
    return {static_cast<std::int16_t>(icon), static_cast<std::int16_t>(action), value};
}

// Joins the six items as icon/action/value, so that a mismatch prints the whole record and not
// just that two structures differ. The values come out in decimal: 0x27 reads as 39.
std::string Describe(const MenuRecord& r)
{
    std::string text;
    for (const MenuItem& item : r.items)
        text += std::to_string(item.icon) + "/" + std::to_string(item.action) + "/" + std::to_string(item.value) + " ";
    return text;
}

// Codes whose display name is "@" or empty (or the placeholder character of
// the 0xE5 and 0xE6 tables): a menu never delivers them.
bool InRanges(unsigned low, std::initializer_list<std::pair<unsigned, unsigned>> ranges)
{
    // Both ends of a range belong to it, so a single code is written as a pair of equal numbers.
    for (const auto& r : ranges) {
        if (low >= r.first && low <= r.second)
            return true;
    }
    return false;
}

bool HasDisplayName(unsigned code)
{
    // The high byte chooses the table and the low byte is looked up in its gaps. For 0x7F51 the
    // low byte 0x51 lies between the gaps 0x30-0x3F and 0x56-0x5F, so the code has a name.
    const unsigned low = code & 0xFF;
    switch (code >> 8) {
    case 0x00:
        return !InRanges(low, {{0x00, 0x00}, {0x40, 0x40}, {0x7F, 0x7F}, {0x90, 0x90}, {0x9D, 0x9D}, {0xB0, 0xB0},
                               {0xD2, 0xD2}, {0xE5, 0xE7}, {0xF7, 0xFA}, {0xFF, 0xFF}});
    case 0x7F:
        return !InRanges(low, {{0x03, 0x03}, {0x07, 0x07}, {0x13, 0x13}, {0x17, 0x17}, {0x1B, 0x1C}, {0x30, 0x3F},
                               {0x56, 0x5F}, {0x69, 0x69}, {0x70, 0x75}, {0x7E, 0x84}, {0x87, 0x8E}, {0x99, 0x9F},
                               {0xAF, 0xAF}, {0xB2, 0xB2}, {0xB4, 0xBF}, {0xCE, 0xCF}, {0xDE, 0xE8}, {0xF5, 0xFF}});
    case 0xF7:
        return !InRanges(low, {{0x0F, 0x0F}, {0x17, 0x17}, {0x1B, 0x1B}, {0x21, 0x21}, {0x30, 0x31}, {0x37, 0x3E},
                               {0x54, 0x54}, {0x5F, 0x5F}, {0x66, 0x66}, {0x68, 0x69}, {0x6E, 0x6F}, {0x72, 0x75},
                               {0x7B, 0x7C}, {0x7E, 0x7F}, {0x81, 0x87}, {0x89, 0x8B}, {0x99, 0x9E}, {0xAE, 0xAE},
                               {0xCF, 0xCF}, {0xDD, 0xFF}});
    case 0xF9: return !InRanges(low, {{0x00, 0x00}, {0x0D, 0x0F}, {0x19, 0x1A}, {0x1F, 0x1F}, {0x23, 0xFF}});
    case 0xE5:
        return !InRanges(low, {{0x00, 0x00}, {0x1F, 0x1F}, {0x36, 0x3F}, {0x52, 0x52}, {0x59, 0x5F}, {0x7F, 0x7F},
                               {0x83, 0x8F}, {0xA8, 0xAF}, {0xE0, 0xFF}});
    case 0xE6:
        return !InRanges(low, {{0x00, 0x00}, {0x36, 0x3F}, {0x59, 0x5F}, {0x7F, 0x7F}, {0x83, 0x8F}, {0xAB, 0xAF},
                               {0xE0, 0xFF}});
    // A high byte without a table here counts as having no name, so an item with such a code fails
    // the check.
    default: return false;
    }
}

bool PicturedIcon(int icon)
{
    // An icon passes when its number is known and at least one of its 24 bytes is set, so an icon
    // that exists but is blank is turned down as well.
    const std::uint8_t* bitmap = nullptr;
    if (GetFKeyIcon(icon, &bitmap) == 0)
        return false;
    for (int i = 0; i < 24; ++i) {
        if (bitmap[i] != 0)
            return true;
    }
    return false;
}

// Describes one family of menus: its setter, the ids its records may take, the number of records
// expected for a set, and its place in KeyMenuSets.
struct Kind {
    const char* name;
    std::function<void(int)> set;
    int firstId;
    int lastId;
    std::function<int(int)> expectedCount;
    int selector;
};

// Gives the number from the first row that lists the set. A set in no row gives 0, which means
// that it is expected to register nothing: in the option table, 7 gives 2 and 14 gives 0.
int Count(int set, std::initializer_list<std::pair<std::initializer_list<int>, int>> table)
{
    for (const auto& row : table) {
        for (int s : row.first) {
            if (s == set)
                return row.second;
        }
    }
    return 0;
}

const std::vector<Kind>& Kinds()
{
    // The id ranges follow each other without overlap from 100 to 239, so an id belongs to one
    // family. For clip and alpha, any set but 0 gives one record, even a high number such as 24.
    static const std::vector<Kind> kinds = {
        {"option", SetOptionMenuSet, 100, 140,
         [](int set) { return Count(set, {{{1, 2, 3, 4, 9}, 31}, {{5, 7}, 2}, {{6, 8, 10, 11, 12, 13}, 1}}); },
         KEY_MENU_OPTION},
        {"variable", SetVariableMenuSet, 141, 191, [](int set) { return Count(set, {{{1, 2}, 44}}); }, KEY_MENU_VARIABLE},
        {"shift", SetShiftMenuSet, 192, 212,
         [](int set) {
             // The expected number comes from BuildMenuTable itself, so this entry checks that the
             // setter registers what was built. The numbers proper are fixed in ShiftPageCounts.
             MenuRecord pages[kMaxShiftPages];
             return BuildMenuTable(set, pages);
         },
         KEY_MENU_SHIFT},
        {"program", SetProgramMenuSet, 213, 233, [](int set) { return Count(set, {{{1, 2}, 14}, {{3}, 3}}); },
         KEY_MENU_PROGRAM},
        {"clip", SetClipMenuSet, 234, 236, [](int set) { return set == 0 ? 0 : 1; }, KEY_MENU_CLIP},
        {"alpha", SetAlphaMenuSet, 237, 239, [](int set) { return set == 0 ? 0 : 1; }, KEY_MENU_ALPHA},
    };
    return kinds;
}

TEST_F(KeyMenuSetsTest, TellingRecordsAreExact)
{
    // The second number of an item is its action: 0 opens a sub-menu, 1 delivers a character or
    // token, 2 sends a control code and 3 changes to another page. Icon 6 with action 3 is thus
    // the page key, and its value is the id of the page it leads to.
    const struct {
        std::function<void()> select;
        int id;
        MenuRecord record;
    } cases[] = {
        {[] { SetAlphaMenuSet(4); }, 237, {{It(398, 1, 0x27), It(399, 1, 0x22), It(400, 1, 0x7E), E, E, E}}},
        {[] { SetClipMenuSet(1); }, 234, {{It(52, 2, 30035), It(105, 2, 30051), E, E, E, E}}},
        {[] { SetClipMenuSet(2); }, 234, {{It(290, 2, 30035), E, E, E, E, E}}},
        {[] { SetOptionMenuSet(3); }, 100,
         {{It(178, 0, 103), It(179, 0, 106), It(180, 0, 108), It(2, 0, 109), It(181, 0, 111), It(6, 3, 101)}}},
        {[] { SetOptionMenuSet(3); }, 103,
         {{It(162, 1, 0x7F51), It(167, 1, 0x7F4A), It(164, 1, 0x7F46), It(206, 1, 0x7F47), It(166, 1, 0x7F2C),
           It(6, 3, 104)}}},
        {[] { SetOptionMenuSet(3); }, 125,
         {{It(242, 2, 31001), It(243, 2, 31002), It(244, 2, 31003), It(245, 2, 31004), It(246, 2, 31005),
           It(247, 2, 31006)}}},
        {[] { SetOptionMenuSet(5); }, 100, {{It(183, 0, 101), E, E, E, E, E}}},
        {[] { SetOptionMenuSet(8); }, 100,
         {{It(635, 2, 31063), It(291, 2, 31050), It(292, 2, 31051), It(293, 2, 31052), E, E}}},
        {[] { SetOptionMenuSet(11); }, 100,
         {{It(635, 2, 31063), It(291, 2, 31050), It(292, 2, 31051), It(293, 2, 31052), E, E}}},
        {[] { SetOptionMenuSet(13); }, 100,
         {{It(635, 2, 31063), It(291, 2, 31050), It(292, 2, 31051), It(293, 2, 31052), E, E}}},
        {[] { SetOptionMenuSet(5); }, 101, {{It(69, 2, 30260), It(70, 2, 30261), E, E, E, E}}},
        {[] { SetVariableMenuSet(1); }, 141,
         {{It(560, 0, 143), It(565, 0, 150), It(181, 0, 151), It(1, 0, 159), It(415, 0, 160), It(6, 3, 142)}}},
        {[] { SetProgramMenuSet(1); }, 213,
         {{It(506, 0, 215), It(507, 0, 218), It(508, 0, 219), It(509, 1, 0x3F), It(510, 1, 0x0C), It(6, 3, 214)}}},
        {[] { SetProgramMenuSet(1); }, 215,
         {{It(516, 1, 0xF700), It(517, 1, 0xF701), It(518, 1, 0xF702), It(519, 1, 0xF703), E, It(6, 3, 216)}}},
        {[] { SetProgramMenuSet(3); }, 213,
         {{It(528, 1, 0xED), It(508, 0, 214), It(509, 1, 0x3F), It(510, 1, 0x0C), It(513, 0, 215),
           It(515, 1, 0x3A)}}},
        {[] { SetShiftMenuSet(1); }, 192,
         {{E, It(559, 0, 193), It(560, 2, 30030), It(561, 0, 195), E, It(563, 2, 30039)}}},
        {[] { SetShiftMenuSet(4); }, 192,
         {{It(558, 2, 30210), It(559, 0, 203), It(560, 2, 30030), It(561, 0, 194), It(562, 0, 205),
           It(563, 2, 30039)}}},
        {[] { SetShiftMenuSet(2); }, 192, {{E, E, It(560, 2, 30030), E, E, E}}},
    };
    for (const auto& c : cases) {
        // Selects the set directly before the read. Several rows use the same id, such as 100,
        // under different sets, so a record read later would belong to another row's set.
        c.select();
        MenuRecord record{};
        // Stops the test when the record is missing, since the comparison would otherwise run
        // against an empty one.
        ASSERT_EQ(GetMenuRecord(c.id, &record), 1) << c.id;
        EXPECT_EQ(Describe(record), Describe(c.record)) << "id " << c.id;
    }
}

TEST_F(KeyMenuSetsTest, ShiftPageCounts)
{
    // Set numbers start at 1 and the array at 0, hence the index set - 1. The largest number here
    // is 15, and the one array of pages is used again for each set.
    const int counts[] = {12, 1, 13, 15, 1, 1, 14, 6, 1, 12, 15, 15, 15, 3, 10, 14, 13, 13, 1, 2, 13};
    MenuRecord pages[kMaxShiftPages];
    for (int set = 1; set <= 21; ++set)
        EXPECT_EQ(BuildMenuTable(set, pages), counts[set - 1]) << "set " << set;
    // 0 and 22 lie just outside the sets 1 to 21 and must give no pages at all.
    EXPECT_EQ(BuildMenuTable(0, pages), 0);
    EXPECT_EQ(BuildMenuTable(22, pages), 0);
}

TEST_F(KeyMenuSetsTest, EverySetKeepsTheMenuRules)
{
    for (const Kind& kind : Kinds()) {
        // Runs past the sets that most families define. A number without records must register
        // nothing, yet the selector is still expected to take it, as the last check in this loop
        // shows.
        for (int set = 0; set <= 24; ++set) {
            SCOPED_TRACE(std::string(kind.name) + " set " + std::to_string(set));
            // Needed before each set: records left by the one before would be counted as records
            // of this one.
            FunctionKeyMenusReset(); // no set id registered
            kind.set(set);
            int registered = 0;
            for (int id = kind.firstId; id <= kind.lastId; ++id) {
                MenuRecord record{};
                if (GetMenuRecord(id, &record) == 0)
                    continue;
                ++registered;
                // The records must lie without gaps. The second one found in the option family has
                // to be 100 + 2 - 1 = 101; had 101 been left out and 102 registered, this would
                // fail.
                EXPECT_EQ(id, kind.firstId + registered - 1) << "ids are registered from the first upward";
                for (int n = 0; n < 6; ++n) {
                    const MenuItem& item = record.items[n];
                    SCOPED_TRACE("id " + std::to_string(id) + " F" + std::to_string(n + 1));
                    // An empty place must carry action 0 too, so that no unseen command hides
                    // behind a blank key.
                    if (item.icon == 0) {
                        EXPECT_EQ(item.action, 0);
                        continue;
                    }
                    EXPECT_TRUE(PicturedIcon(item.icon)) << "icon " << item.icon;
                    MenuRecord target{};
                    switch (item.action) {
                    case MENU_ACTION_SUBMENU:
                    case MENU_ACTION_REPLACE:
                        // A menu may lead just to ids of its own family. The other families are
                        // set on their own, so a link into one of them would depend on which set
                        // is chosen there.
                        EXPECT_GE(static_cast<int>(item.value), kind.firstId);
                        EXPECT_LE(static_cast<int>(item.value), kind.lastId);
                        // Being in range is not enough: the record must be registered by this very
                        // set, or the key would lead nowhere.
                        EXPECT_EQ(GetMenuRecord(static_cast<int>(item.value), &target), 1) << "leads to " << item.value;
                        break;
                    case MENU_ACTION_CHARACTER:
                        EXPECT_TRUE(HasDisplayName(item.value)) << std::hex << item.value;
                        break;
                    // Control codes are not judged here. The graph screen tests below compare them
                    // with full lists for the sets they cover.
                    case MENU_ACTION_CONTROL: break;
                    default: ADD_FAILURE() << "action " << item.action;
                    }
                    // Changing pages has a fixed place and a fixed action, which
                    // OptionPagesTurnRound relies on when it follows the sixth item.
                    if (item.icon == kNextPageIcon) {
                        EXPECT_EQ(n, 5) << "the page key is F6";
                        EXPECT_EQ(item.action, MENU_ACTION_REPLACE);
                    }
                }
            }
            EXPECT_EQ(registered, kind.expectedCount(set));
            // The selector must hold the number that was asked for, whether or not the set
            // registered records.
            EXPECT_EQ(KeyMenuSets[kind.selector], set);
        }
    }
}

// The codes a menu delivers from its first record, following its sub-menus
// and page keys; `tokens` counts the character and token items met.
struct Reached {
    // A set, so a command reached through several menus appears once. The token counter below goes
    // up for each item met.
    std::set<unsigned> codes;
    int tokens = 0;
};

// Takes the records through a callback, so the same walk serves pages just built by BuildMenuTable
// and records already registered. It reports a linked menu that is missing and goes on with the
// rest.
Reached Walk(const std::function<bool(int, MenuRecord*)>& record, int firstId)
{
    Reached reached;
    // Holds the ids that have ever been queued. Pages lead round in a circle, such as 100, 101,
    // 102 and back to 100, so without this the walk would not end.
    std::set<int> seen{firstId};
    std::vector<int> todo{firstId};
    while (!todo.empty()) {
        const int id = todo.back();
        todo.pop_back();
        MenuRecord r{};
        if (!record(id, &r)) {
            ADD_FAILURE() << "menu " << id << " missing";
            continue;
        }
        for (const MenuItem& item : r.items) {
            if (item.icon == 0)
                continue;
            if (item.action == MENU_ACTION_CONTROL)
                reached.codes.insert(item.value);
            else if (item.action == MENU_ACTION_CHARACTER)
                ++reached.tokens;
            else if (seen.insert(static_cast<int>(item.value)).second)
                todo.push_back(static_cast<int>(item.value));
        }
    }
    return reached;
}

// Spells out ranges with both ends included: {30200, 30209} gives ten codes and {30030, 30030}
// gives one.
std::set<unsigned> Codes(std::initializer_list<std::pair<unsigned, unsigned>> ranges)
{
    std::set<unsigned> out;
    for (const auto& r : ranges) {
        for (unsigned c = r.first; c <= r.second; ++c)
            out.insert(c);
    }
    return out;
}

TEST_F(KeyMenuSetsTest, GraphScreenSetsSendOnlyCommandsOfTheGraphScreen)
{
    const std::set<unsigned> frame = {30030, 30039};
    const struct {
        int set;
        int pages;
        std::set<unsigned> codes;
    } cases[] = {
        {3, 13, Codes({{30030, 30030}, {30039, 30039}, {30210, 30210}, {30200, 30209}, {30220, 30234}, {350, 351}})},
        {4, 15, Codes({{30030, 30030}, {30039, 30039}, {30210, 30210}, {30200, 30209}, {30220, 30234}, {30240, 30247}})},
        // A graph drawn by a command takes every zoom and sketch; a plain
        // picture every sketch that needs no graph function.
        {8, 6, Codes({{30030, 30030}, {30039, 30039}, {30210, 30210}, {30200, 30209}, {30220, 30234}})},
        {14, 3, Codes({{30030, 30030}, {30039, 30039}, {30220, 30220}, {30224, 30234}})},
        // The conics graph: set 4's commands with the conic analysis for G-Solve.
        {7, 14, Codes({{30030, 30030}, {30039, 30039}, {30210, 30210}, {30200, 30209}, {30220, 30234}, {30254, 30257}})},
        {11, 15, Codes({{30030, 30030}, {30039, 30039}, {30210, 30210}, {30200, 30209}, {30220, 30234}, {30248, 30255}})},
        {12, 15, Codes({{30030, 30030}, {30039, 30039}, {30210, 30210}, {30200, 30209}, {30220, 30234}, {30248, 30248},
                        {30251, 30251}, {30253, 30256}})},
        {13, 15, Codes({{30030, 30030}, {30039, 30039}, {30210, 30210}, {30200, 30209}, {30220, 30234}, {30248, 30248},
                        {30251, 30251}, {30253, 30256}, {30258, 30258}})},
        // The statistics graph: two variables with the value of a regression,
        // one variable without; zoom has no 30204, sketch no 30221-30223.
        {16, 14, Codes({{30030, 30030}, {30039, 30039}, {30210, 30210}, {30200, 30203}, {30205, 30209}, {30220, 30220},
                        {30224, 30234}, {30245, 30245}})},
        {18, 13, Codes({{30030, 30030}, {30039, 30039}, {30210, 30210}, {30200, 30203}, {30205, 30209}, {30220, 30220},
                        {30224, 30234}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("shift set " + std::to_string(c.set));
        MenuRecord pages[kMaxShiftPages];
        const int count = BuildMenuTable(c.set, pages);
        // Must hold before the walk, since a wrong count would also shift the limit up to which
        // ids are accepted.
        ASSERT_EQ(count, c.pages);
        // Page ids start at 192, so id 195 is pages[3]. Ids outside the pages built are refused,
        // which the walk reports as a missing menu.
        const Reached reached = Walk(
            [&](int id, MenuRecord* out) {
                if (id < 192 || id >= 192 + count)
                    return false;
                *out = pages[id - 192];
                return true;
            },
            192);
        EXPECT_EQ(reached.tokens, 0);
        // The sets are compared whole, so a command that can no longer be reached fails just as
        // one too many does.
        EXPECT_EQ(reached.codes, c.codes);
        // No page holds a character item, reached or not.
        for (int p = 0; p < count; ++p) {
            // Goes over all pages built, because the walk sees just those that some key leads to.
            for (const MenuItem& item : pages[p].items)
                EXPECT_TRUE(item.icon == 0 || item.action != MENU_ACTION_CHARACTER) << "page " << p;
        }
    }

    // The plain-picture set moves no window and traces nothing.
    MenuRecord pages[kMaxShiftPages];
    // Goes through the pages directly and wants none of the codes 30200 to 30210, on linked and
    // unlinked pages alike.
    const int plainPages = BuildMenuTable(14, pages);
    for (int p = 0; p < plainPages; ++p) {
        for (const MenuItem& item : pages[p].items) {
            if (item.action == MENU_ACTION_CONTROL) {
                EXPECT_TRUE(item.value < 30200 || item.value > 30210) << item.value;
            }
        }
    }
}

TEST_F(KeyMenuSetsTest, GraphScreenOptionSetsSendOnlyCommands)
{
    const struct {
        int set;
        std::set<unsigned> codes;
    } cases[] = {
        {5, {30260, 30261}},
        {7, {30260, 30261, 31060, 31061}},
        {10, {30260, 30261}},
        {12, {30260, 30261, 31064, 350, 351}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("option set " + std::to_string(c.set));
        SetOptionMenuSet(c.set);
        // Starts at 100, the first option id, and reads the registered records. It follows just
        // the links of the current set, so it sees no record that this set does not lead to.
        const Reached reached = Walk([](int id, MenuRecord* out) { return GetMenuRecord(id, out) == 1; }, 100);
        EXPECT_EQ(reached.tokens, 0);
        EXPECT_EQ(reached.codes, c.codes);
    }
}

TEST_F(KeyMenuSetsTest, TheOtherShiftSetsKeepTheirTokens)
{
    // The run-matrix set and the set the last graph restores there keep the
    // shared pages with their statement tokens.
    for (int set : {1, 15}) {
        SCOPED_TRACE("shift set " + std::to_string(set));
        MenuRecord pages[kMaxShiftPages];
        const int count = BuildMenuTable(set, pages);
        // The numbers agree with the table in ShiftPageCounts, where set 1 has 12 pages and set 15
        // has 10.
        EXPECT_EQ(count, set == 1 ? 12 : 10);
        const Reached reached = Walk(
            [&](int id, MenuRecord* out) {
                if (id < 192 || id >= 192 + count)
                    return false;
                *out = pages[id - 192];
                return true;
            },
            192);
        EXPECT_GT(reached.tokens, 0);
        // Index 3 is id 195, as the ids start at 192. The same page must hold no character item in
        // the graph screen sets above, so this guards against changing the shared page for both.
        EXPECT_EQ(pages[3].items[0].action, MENU_ACTION_CHARACTER) << "sketch page 195 starts with a token";
        EXPECT_EQ(pages[3].items[0].value, 0xD1u);
    }
}

// The list-store icon marks the list-store menu of the shift sets, which ends
// a trace; only the table screens' option sets 8, 11 and 13 carry it besides.
TEST_F(KeyMenuSetsTest, OnlyTheTableOptionSetsUseTheListStoreIcon)
{
    for (const Kind& kind : Kinds()) {
        for (int set = 0; set <= 24; ++set) {
            kind.set(set);
            for (int id = kind.firstId; id <= kind.lastId; ++id) {
                MenuRecord record{};
                if (GetMenuRecord(id, &record) == 0)
                    continue;
                // The exception is narrow: the F1 item of record 100 in these three option sets.
                // The icon on another key or record of the same sets still fails.
                const bool table = std::string(kind.name) == "option" && (set == 8 || set == 11 || set == 13);
                for (const MenuItem& item : record.items)
                    if (!(table && id == 100 && &item == &record.items[0])) {
                        // The place is told by comparing addresses, which works because the loop
                        // takes its items by reference out of the same record.
                        EXPECT_NE(item.icon, 635) << kind.name << " set " << set << " id " << id;
                    }
            }
        }
    }
}

TEST_F(KeyMenuSetsTest, OptionPagesTurnRound)
{
    SetOptionMenuSet(3);
    int id = 100;
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        MenuRecord record{};
        ASSERT_EQ(GetMenuRecord(id, &record), 1);
        // Makes sure that the sixth item is the page key before its value is used as the next id.
        ASSERT_EQ(record.items[5].icon, kNextPageIcon);
        id = static_cast<int>(record.items[5].value);
        seen.push_back(id);
    }
    // Three steps from 100 pass 101 and 102 and come back to 100, so the pages form a ring.
    EXPECT_EQ(seen, (std::vector<int>{101, 102, 100}));
}

TEST_F(KeyMenuSetsTest, SelectorsAndResets)
{
    SetOptionMenuSet(0);
    MenuRecord record{};
    // Set 0 takes the family's records away and does not leave those of an earlier set.
    EXPECT_EQ(GetMenuRecord(100, &record), 0);
    EXPECT_EQ(KeyMenuSets[KEY_MENU_OPTION], 0);

    SetOptionMenuSet(9);
    SetVariableMenuSet(2);
    SetAlphaMenuSet(1);
    // One place for each of the six selectors, with the same indices as KeyMenuSets.
    std::int16_t modes[6];
    SaveMenuModes(modes);
    EXPECT_EQ(modes[KEY_MENU_OPTION], 9);
    EXPECT_EQ(modes[KEY_MENU_VARIABLE], 2);
    MenuSystemReset();
    // The reset clears all selectors but the last, which goes to 1: clip set 1 is the default, and
    // its record is registered again at once.
    EXPECT_EQ(std::vector<int>(KeyMenuSets, KeyMenuSets + 6), (std::vector<int>{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(GetMenuRecord(234, &record), 1) << "clip set 1";
    EXPECT_EQ(record.items[0].value, 30035u);
    // The first id of each of the other families. As records are registered from the first id
    // upward, a missing first one means that the family is empty.
    for (int id : {100, 141, 192, 213, 237})
        EXPECT_EQ(GetMenuRecord(id, &record), 0) << id;
    EXPECT_EQ(TopMenu(), -1);
    EXPECT_EQ(GetBaseMenu(), 0);

    RestoreMenuModes(modes);
    // Places 1, 2 and 3 are the variable, option and alpha sets chosen before the save. The clip
    // selector goes from 1 back to 0, because 0 is what was saved.
    EXPECT_EQ(std::vector<int>(KeyMenuSets, KeyMenuSets + 6), (std::vector<int>{0, 2, 9, 1, 0, 0}));
    // Variable set 2 has 44 records, and 141 + 44 - 1 = 184 is the last of them, so its presence
    // shows that restoring brings back the records as well as the number.
    EXPECT_EQ(GetMenuRecord(184, &record), 1) << "variable set 2 registered again";
}

// The letters and digits of a text of calculator characters, in lower case;
// a two-byte character (a raised or lowered digit among them) stands as '#',
// other marks drop out.
std::string LettersOf(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast keeps bytes from 0x80 up positive; a plain char may be negative, which would
        // miss the lead bytes below and is not allowed for isalnum.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0x7F || c == 0xE5 || c == 0xE6 || c == 0xE7 || c == 0xF7 || c == 0xF9) {
            out += '#';
            // Steps over the second byte, which could be an ASCII letter and would then be taken
            // for a letter of the name: 7F 50 has to give '#', not "#p".
            ++i;
            continue;
        }
        if (std::isalnum(c))
            out += static_cast<char>(std::tolower(c));
    }
    return out;
}

// A label as the bar reader gives it, with its {XXXX} codes taken out.
std::string LabelLetters(const std::string& label)
{
    std::string plain;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '{') {
            // Jumps to the closing brace and lets the loop step past it, so "{E5B3}t1" becomes
            // "t1". Otherwise the hex digits of the code would count as letters of the label.
            i = label.find('}', i);
            continue;
        }
        plain += label[i];
    }
    return LettersOf(plain);
}

// Whether the letters of a label appear in this order in a name's letters; a
// digit of the label may stand for a two-byte character of the name.
bool InOrderWithin(const std::string& part, const std::string& whole)
{
    // Searches from left to right and never goes back, so a character of the name serves at most
    // one of the label. "x2" fits "x#", where the raised digit became '#', but "ab" does not fit
    // "ba". A label without letters or digits fits any name.
    std::size_t at = 0;
    for (char c : part) {
        while (at < whole.size() && whole[at] != c && !(whole[at] == '#' && std::isdigit(static_cast<unsigned char>(c))))
            ++at;
        if (at == whole.size())
            return false;
        ++at;
    }
    return true;
}

// Every key of every record of every set, drawn on the bar, reads a label of
// its own command: never a bare number, a token's key a short form of the
// token's name, and one command code one label that no other code shows.
TEST_F(KeyMenuSetsTest, EveryKeyOfEverySetReadsItsCommandsLabel)
{
    // The two maps run across all families and sets, so the same command must read the same on
    // each screen. One finds a command with two labels, the other a label used for two commands;
    // both take in control items only.
    std::map<unsigned, std::string> labelOfCode;
    std::map<std::string, unsigned> codeOfLabel;
    int keys = 0;
    for (const Kind& kind : Kinds()) {
        for (int set = 1; set <= 24; ++set) {
            FunctionKeyMenusReset();
            kind.set(set);
            for (int id = kind.firstId; id <= kind.lastId; ++id) {
                MenuRecord record{};
                if (GetMenuRecord(id, &record) == 0)
                    continue;
                // The bar is drawn from the menu on the stack, so the old stack is cleared first
                // and this record alone is pushed. The labels are then read back from the screen,
                // not from the record.
                ClearMenuStack();
                PushMenu(id);
                DrawMenuBar();
                const std::vector<std::string> bar = ReadMenuBar();
                ASSERT_EQ(bar.size(), 6u);
                for (int n = 0; n < 6; ++n) {
                    const MenuItem& item = record.items[n];
                    if (item.icon == 0)
                        continue;
                    ++keys;
                    const std::string& label = bar[static_cast<std::size_t>(n)];
                    const std::string where = std::string(kind.name) + " set " + std::to_string(set) + " id " +
                                              std::to_string(id) + " F" + std::to_string(n + 1) + " icon " +
                                              std::to_string(item.icon) + ": \"" + label + "\"";
                    // "?" is also what the reader gives for a picture that is no label.
                    EXPECT_FALSE(label.empty()) << where;
                    // A question mark is right just for the key that types one, such as the item
                    // with value 0x3F in the program sets.
                    EXPECT_TRUE(label != "?" || (item.action == MENU_ACTION_CHARACTER && item.value == '?')) << where;
                    // Finding no character other than digits means a bare number. An empty label
                    // gives the same result and fails here too.
                    EXPECT_FALSE(label.find_first_not_of("0123456789") == std::string::npos) << where;
                    if (item.action == MENU_ACTION_CHARACTER) {
                        char name[kTokenTextBytes];
                        TokenToText(item.value, name);
                        EXPECT_TRUE(InOrderWithin(LabelLetters(label), LettersOf(name)))
                            << where << " for the token \"" << name << "\"";
                    } else if (item.action == MENU_ACTION_CONTROL) {
                        // emplace keeps an entry that is already there, so the first label seen
                        // for a code is the one that later keys are held to.
                        const auto [code, fresh] = labelOfCode.emplace(item.value, label);
                        EXPECT_EQ(code->second, label) << where << " code " << item.value;
                        // The same check the other way round: the first code seen with a label
                        // owns it, and another code with the same label fails.
                        const auto [owner, unseen] = codeOfLabel.emplace(label, item.value);
                        EXPECT_EQ(owner->second, item.value) << where << " shows the label of another command";
                    }
                }
            }
        }
    }
    // Shows that the loops did meet keys. If the setters registered nothing, the checks above
    // would not run and the test would pass empty.
    EXPECT_GT(keys, 1000);
}

} // namespace

}  // namespace key_menu_sets_test
