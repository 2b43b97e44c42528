// The list result of the discrete distributions: the frame closed or open,
// the selection wrapping at both ends, and the keys that leave.
#include "calcsys/stat/DistListScreen.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/stat/TestCommands.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dist_list_screen_test {

namespace {

struct Move {
    int count;
    int first, selected;
    std::vector<int> keys;
    int wantFirst, wantSelected;
};

TEST(DistListSelection, WrapsAtBothEnds)
{
    const int U = KEY_CTRL_UP, D = KEY_CTRL_DOWN, L = KEY_CTRL_LEFT, R = KEY_CTRL_RIGHT;
    const Move moves[] = {
        {9, 1, 1, {U}, 5, 9},          // to the end with the last five shown
        {9, 1, 1, {L}, 5, 9},
        {3, 1, 1, {U}, 1, 3},
        {5, 1, 1, {U}, 1, 5},
        {6, 1, 1, {U}, 2, 6},
        {9, 5, 9, {D}, 1, 1},          // and back to the top
        {9, 5, 9, {R}, 1, 1},
        {9, 1, 1, {D, D, D, D}, 1, 5}, // the fifth row still in view
        {9, 1, 5, {D}, 2, 6},          // past it scrolls by one
        {9, 5, 5, {U}, 4, 4},          // above the top scrolls back
        {1, 1, 1, {U, D, D}, 1, 1},
    };
    for (const Move& m : moves) {
        int first = m.first, selected = m.selected;
        for (const int key : m.keys) MoveDistListSelection(&first, &selected, m.count, key);
        EXPECT_EQ(first, m.wantFirst) << m.count << " " << m.first << "," << m.selected;
        EXPECT_EQ(selected, m.wantSelected) << m.count << " " << m.first << "," << m.selected;
    }
}

class DistList : public ::testing::Test {
protected:
    void Answer(const std::vector<const char*>& values)
    {
        ASSERT_EQ(ListCreate(0, 0, int(values.size())), 0);
        for (std::size_t i = 0; i < values.size(); ++i) {
            complex_bcd v{};
            v.re = Num(values[i]);
            ASSERT_EQ(ListSetElement(0, 0, int(i) + 1, &v), 0);
        }
    }
    ShellRig::Run Screen(const KeyScript& keys)
    {
        return rig.RunScreen([] { return DistListScreen(kDistBinomialPd); }, keys);
    }
    ShellRig rig;
};

// A session that ends while the list waits for a key unwinds the screen with
// its menu context: any number of such runs leave the menu stack as the first left it.
TEST_F(DistList, ARunEndingWhileTheScreenWaitsLeavesNoMenuEntry)
{
    Answer({"0.5", "0.25"});
    int first = -1; // what the first run leaves
    for (int run = 0; run < 40; ++run) {
        EXPECT_FALSE(Screen(KeyScript().Keys(run % 2 == 0 ? "" : "DOWN")).returned);
        if (first < 0)
            first = MenuStackDepth();
        ASSERT_EQ(MenuStackDepth(), first) << "run " << run;
    }
}

TEST_F(DistList, LeavingKeys)
{
    Answer({"0.5"});
    EXPECT_EQ(Screen(KeyScript().Press("EXIT")).value, 3);
    EXPECT_EQ(Screen(KeyScript().Press("AC")).value, 3);
    EXPECT_EQ(Screen(KeyScript().Press("EXE")).value, 4);
    EXPECT_EQ(Screen(KeyScript().Control(30029)).value, 2);
}

TEST_F(DistList, ThreeElementsInAClosedFrame)
{
    Answer({"0.125", "0.375", "0.5"});
    Screen(KeyScript().Press("DOWN"));
    EXPECT_EQ(ReadTextLine(1), "Binomial P.D");
    EXPECT_EQ(ReadTextLine(7), "                0.375");
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/stat/golden", "dist_list_three"));
}

TEST_F(DistList, NineElementsOpenAtTheBottom)
{
    Answer({"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"});
    Screen(KeyScript());
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/stat/golden", "dist_list_nine"));
    Screen(KeyScript().Press("UP"));
    EXPECT_EQ(ReadTextLine(7), "                  0.9");
}

} // namespace

} // namespace dist_list_screen_test
