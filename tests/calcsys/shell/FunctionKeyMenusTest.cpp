// The function-key menus: registry, stacks and the bar.
#include "calcsys/documents/WorkVarImage.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace function_key_menus_test {

namespace {

// Checks three connected parts: a registry that maps menu ids to records of six items, a stack of
// open menus with a second stack of base menus, and the bar drawn from the menu on top. In the
// menu stack -1 ends the entries and -2 marks where a new context starts. The stacks are global,
// so the tests load or clear them directly and read them back after each operation. Drawing needs
// a record registered and its id pushed first; the bar tests darken its rows beforehand so that
// untouched pixels can be told from cleared ones.
class FunctionKeyMenusTest : public ::testing::Test {
protected:
    ShellRig rig;
};

// Collects the entries from the bottom up to the -1 end mark or the capacity. Context marks are
// kept in the result as -2.
std::vector<int> Entries()
{
    std::vector<int> entries;
    for (int i = 0; i < kMenuStackEntries && MenuStack[i] != -1; ++i)
        entries.push_back(MenuStack[i]);
    return entries;
}

// Writes the base stack directly instead of calling PushBaseMenu, which also pushes onto the menu
// stack and would disturb the entries just set.
void SetStacks(const std::vector<int>& entries, const std::vector<int>& bases)
{
    ClearMenuStack();
    for (std::size_t i = 0; i < entries.size(); ++i)
        MenuStack[i] = entries[i];
    // The end mark goes right behind the last entry, so an empty list gives a stack that starts
    // with -1.
    MenuStack[entries.size()] = -1;
    BaseMenuStack.count = static_cast<std::int32_t>(bases.size());
    for (std::size_t i = 0; i < bases.size(); ++i)
        BaseMenuStack.ids[i] = bases[i];
}

MenuItem Item(int icon, int action = MENU_ACTION_CONTROL, unsigned value = 30000)
{
    return {static_cast<std::int16_t>(icon), static_cast<std::int16_t>(action), value};
}

// Compares all six items. Items left out of a braced record are value-initialised, so short
// records compare reliably too.
bool SameRecord(const MenuRecord& a, const MenuRecord& b)
{
    for (int i = 0; i < 6; ++i) {
        if (a.items[i].icon != b.items[i].icon || a.items[i].action != b.items[i].action ||
            a.items[i].value != b.items[i].value)
            return false;
    }
    return true;
}

// Each row sets both stacks, runs one operation and checks its result and both stacks. For
// example, popping the mark on top of {7, -2, 5, -2} also removes base 6 and menu 5, leaving {7,
// -2} and two bases.
TEST_F(FunctionKeyMenusTest, StackOperationsEdgeCases)
{
    const struct {
        const char* what;
        std::vector<int> entries;
        std::vector<int> bases;
        std::function<int()> operation;
        // A result of -2 can mean a removed mark or a refusal to pop, so the stack afterwards has
        // to tell them apart: {7, -2} becomes {7}, while {7} stays {7}. Operations without a
        // result return 0 here.
        int result;
        std::vector<int> after;
        int baseCount;
    } cases[] = {
        {"a context on an empty stack", {}, {}, [] { PushMenuContext(5); return TopMenu(); }, 5, {-2, 5}, 1},
        {"the context's base stays", {-2, 5}, {5}, [] { return PopMenuKeepBase(); }, -2, {-2, 5}, 1},
        {"popping the base leaves the mark", {-2, 5}, {5}, [] { return PopMenu(); }, 5, {-2}, 1},
        {"a mark on top reads -2", {-2}, {5}, [] { return TopMenu(); }, -2, {-2}, 1},
        {"keep-base pops a sub-menu", {-2, 5, 9}, {5}, [] { return PopMenuKeepBase(); }, 9, {-2, 5}, 1},
        {"keep-base keeps the only entry", {7}, {}, [] { return PopMenuKeepBase(); }, -2, {7}, 0},
        {"keep-base removes a mark alone", {7, -2}, {7, 5}, [] { return PopMenuKeepBase(); }, -2, {7}, 2},
        {"an empty stack pops -1", {}, {}, [] { return PopMenu(); }, -1, {}, 0},
        {"popping a mark pops its base menu", {7, -2, 5, -2}, {7, 5, 6}, [] { return PopMenu(); }, -2, {7, -2}, 2},
        {"sub-menus dropped", {7, -2, 5, 9}, {7, 5}, [] { MenuDropSubmenus(); return 0; }, 0, {7, -2, 5}, 2},
        {"context popped", {7, -2, 5, 9}, {7, 5}, [] { PopMenuContext(); return 0; }, 0, {7}, 1},
        {"a bottom mark is no context", {-2, 5, 9}, {5, 6}, [] { PopMenuContext(); return 0; }, 0, {-2, 5, 9}, 2},
        {"segment back to the base", {7, -2, 5, 9}, {7, 6}, [] { MenuSegmentToBase(); return 0; }, 0, {7, -2, 6}, 2},
        {"reset to the first base", {7, -2, 5, 9}, {7, 5}, [] { MenuResetToBase(); return 0; }, 0, {7}, 1},
        {"alpha menus popped", {3, 237, 238}, {}, [] { return PopAlphaMenus(); }, 3, {3}, 0},
        {"base replaced behind the mark", {7, -2, 5, 9}, {7, 5}, [] { ReplaceBaseMenu(8); return GetBaseMenu(); }, 8,
         {7, -2, 8}, 2},
        {"base set behind the mark", {7, -2, 5, 9}, {7, 5}, [] { SetBaseMenu(8); return GetBaseMenu(); }, 8,
         {7, -2, 8, 9}, 2},
        {"base set at the bottom", {7, 9}, {7}, [] { SetBaseMenu(8); return GetBaseMenu(); }, 8, {8, 9}, 1},
        {"base popped to the mark", {7, -2, 5, 9}, {7, 5}, [] { PopBaseMenu(); return GetBaseMenu(); }, 7,
         {7, -2}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetStacks(c.entries, c.bases);
        EXPECT_EQ(c.operation(), c.result);
        EXPECT_EQ(Entries(), c.after);
        EXPECT_EQ(BaseMenuStack.count, c.baseCount);
    }
}

TEST_F(FunctionKeyMenusTest, FullStacksDropThePush)
{
    for (int i = 0; i < kMenuStackEntries; ++i)
        PushMenu(i);
    const std::vector<int> full = Entries();
    ASSERT_EQ(full.size(), 32u);
    // PushMenu returns its argument even when the push is dropped, so the result does not tell
    // whether there was room.
    EXPECT_EQ(PushMenu(50), 50);
    PushMenuMark();
    PushMenuContext(51);
    EXPECT_EQ(Entries(), full);
    // The array has a slot beyond its 32 entries for the end mark. A push that wrote there would
    // leave the stack without an end.
    EXPECT_EQ(MenuStack[32], -1) << "the end mark stays in its slot";
    EXPECT_EQ(TopMenu(), 31);

    ClearMenuStack();
    ClearBaseMenuStack();
    for (int i = 0; i < kBaseMenuEntries; ++i)
        PushBaseMenu(i);
    // With the 20 bases full, the push is dropped from both stacks. The menu stack has room for 32
    // but still holds 20 entries, not 21.
    PushBaseMenu(60);
    EXPECT_EQ(BaseMenuStack.count, 20);
    EXPECT_EQ(GetBaseMenu(), 19);
    EXPECT_EQ(Entries().size(), 20u);
}

TEST_F(FunctionKeyMenusTest, RegisteredScreenMenuDrawsItsBar)
{
    const MenuRecord record = {{Item(178), Item(179), Item(180), Item(2), Item(181), Item(6, MENU_ACTION_REPLACE, 1)}};
    RegisterMenu(3, &record);
    PushMenuContext(3);
    // The bar covers the 8 pixel rows from 56 on. Setting them all dark first shows which pixels
    // drawing clears.
    std::memset(Vram + 56 * kVramRowBytes, 0xFF, 8 * kVramRowBytes);
    DrawMenuBar();
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"LIST", "MAT", "CPLX", "CALC", "CALC", ">"}));
    EXPECT_EQ(Pixels(0, 56, 2, 8), "..\n..\n..\n..\n..\n..\n..\n..") << "F1 clears the two left columns";
    EXPECT_TRUE(MatchesGolden("menu_bar"));

    MenuRecord copy{};
    EXPECT_EQ(GetMenuRecord(3, &copy), 1);
    EXPECT_TRUE(SameRecord(copy, record));
    EXPECT_EQ(GetMenuRecord(4, &copy), 0) << "unregistered screen id";
    EXPECT_EQ(GetMenuRecord(240, &copy), 0);
    // Registering null gives the id an empty record: the lookup answers 0 and still overwrites the
    // copy with empty items.
    RegisterMenu(4, nullptr);
    EXPECT_EQ(GetMenuRecord(4, &copy), 0) << "the empty record";
    EXPECT_EQ(copy.items[0].action, MENU_ACTION_EMPTY);

    // The drawing switch.
    ClearVram();
    // 1 turns drawing off and 0 turns it on again. The screen was cleared first, so six empty
    // labels mean that nothing was drawn.
    SetMenuBarDrawing(1);
    DrawMenuBar();
    EXPECT_EQ(ReadMenuBar(), std::vector<std::string>(6, ""));
    SetMenuBarDrawing(0);
    DrawMenuBar();
    EXPECT_EQ(ReadMenuBar()[0], "LIST");
}

TEST_F(FunctionKeyMenusTest, BarStopsAndRunTimeIcons)
{
    const auto darkBar = [] { std::memset(Vram + 56 * kVramRowBytes, 0xFF, 8 * kVramRowBytes); };
    // Cells are 21 pixels wide and start at column 2. From cell 3 that is x = 65 and a width of
    // 63, ending at the screen's 128.
    const auto barPixels = [](int first) { return Pixels(21 * first + 2, 56, 21 * (6 - first), 8); };

    // An icon of 16384 in item 3 leaves F4-F6 as they were.
    const MenuRecord stop = {{Item(17), Item(18), Item(53), Item(16384), Item(54), Item(61)}};
    RegisterMenu(0, &stop);
    PushMenu(0);
    darkBar();
    const std::string untouched = barPixels(3);
    DrawMenuBar();
    EXPECT_EQ(ReadMenuBar()[2], "Auto");
    EXPECT_EQ(barPixels(3), untouched);

    // A set id that no setter registered draws nothing in the shift range.
    ClearMenuStack();
    PushMenu(200);
    darkBar();
    const std::string before = barPixels(0);
    DrawMenuBar();
    EXPECT_EQ(barPixels(0), before);
    MenuRecord copy{};
    EXPECT_EQ(GetMenuRecord(200, &copy), 0);
    EXPECT_EQ(copy.items[0].action, MENU_ACTION_EMPTY);

    // Run-time icons: -1 is the first of the 24; beyond them nothing is drawn.
    for (int i = 0; i < 24; ++i)
        MenuRunTimeIcons[i] = static_cast<std::uint8_t>(i % 3 == 2 ? 0xA0 : 0xAA);
    // An icon takes 8 rows of 3 bytes. The bytes AA AA A0 give 8 + 8 + 5 pixels, which is the
    // 21-pixel row expected below. Icon -25 is one past the last of the 24.
    const MenuRecord runTime = {{Item(-1), Item(-25), Item(0), Item(0), Item(0), Item(0)}};
    RegisterMenu(1, &runTime);
    ClearMenuStack();
    PushMenu(1);
    darkBar();
    // Taken before drawing, because the cell is dark at this point and must stay exactly so.
    const std::string f2 = Pixels(23, 56, 21, 8);
    DrawMenuBar();
    EXPECT_EQ(Pixels(2, 56, 21, 1), "#.#.#.#.#.#.#.#.#.#..");
    EXPECT_EQ(Pixels(23, 56, 21, 8), f2) << "icon -25 draws nothing";
    EXPECT_EQ(ReadMenuBar()[2], "") << "icon 0 draws the blank label";
}

TEST_F(FunctionKeyMenusTest, WorkVariableImageKeepsRegistrations)
{
    static const MenuRecord first = {{Item(17), Item(18)}};
    static const MenuRecord second = {{Item(53), Item(54), Item(61)}};
    RegisterMenu(0, &first);
    RegisterMenu(98, &second);
    RegisterMenu(99, &second);
    std::vector<std::uint8_t> image(WorkVarImageMaxSize(WORKVAR_APPLICATION));
    // A last argument of 0 copies the variables out into the image; the 1 used further down copies
    // them back in.
    ASSERT_EQ(WorkVarCopy(WORKVAR_APPLICATION, image.data(), static_cast<std::uint32_t>(image.size()), 0), WORKVAR_OK);

    MenuRegistryReset();
    MenuRecord copy{};
    // Confirms that the reset emptied the registry, so the records found later must come from the
    // image.
    ASSERT_EQ(GetMenuRecord(0, &copy), 0);
    ASSERT_EQ(WorkVarCopy(WORKVAR_APPLICATION, image.data(), static_cast<std::uint32_t>(image.size()), 1), WORKVAR_OK);
    EXPECT_EQ(GetMenuRecord(0, &copy), 1);
    EXPECT_TRUE(SameRecord(copy, first));
    EXPECT_EQ(GetMenuRecord(98, &copy), 1);
    EXPECT_TRUE(SameRecord(copy, second));
    EXPECT_EQ(GetMenuRecord(99, &copy), 0) << "id 99 is not part of the image";

    // Tokens that another run handed out read as unregistered.
    for (int id : {0, 98}) {
        const std::uint32_t token = MenuRegistryArray[id];
        // Changes the upper half of the token and keeps the lower: 0x00010005 would become
        // 0x5A5B0005. The lookup must refuse it on the upper half alone.
        MenuRegistryArray[id] = (((token >> 16) ^ 0x5A5Au) << 16) | (token & 0xFFFFu);
        EXPECT_EQ(GetMenuRecord(id, &copy), 0) << id;
    }
    // A made-up token in a slot that this test did not register is refused as well.
    MenuRegistryArray[5] = 0x12345678u;
    EXPECT_EQ(GetMenuRecord(5, &copy), 0);
}

TEST_F(FunctionKeyMenusTest, SavedSlotsComeBack)
{
    static const MenuRecord a = {{Item(17)}};
    static const MenuRecord b = {{Item(18)}};
    RegisterMenu(0, &a);
    RegisterMenu(1, &b);
    // The range 0 to 1 includes both ends, so it needs two pointers. The records they point to
    // have to stay alive until the restore.
    const MenuRecord* saved[2] = {};
    SaveMenuSlots(0, 1, saved);
    // One slot gets another record and the other is emptied, so the restore has to undo both kinds
    // of change.
    RegisterMenu(0, &b);
    RegisterMenu(1, nullptr);
    RestoreMenuSlots(0, 1, saved);
    MenuRecord copy{};
    ASSERT_EQ(GetMenuRecord(0, &copy), 1);
    EXPECT_EQ(copy.items[0].icon, 17);
    ASSERT_EQ(GetMenuRecord(1, &copy), 1);
    EXPECT_EQ(copy.items[0].icon, 18);
}

} // namespace

}  // namespace function_key_menus_test
