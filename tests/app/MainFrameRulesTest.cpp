/*
 * Checks the decisions of the main frame as plain functions and tables, with no window created:
 * which model switch closes windows, how windows tile, whether the menu, the toolbar and the
 * accelerators agree with the command table, and how a command finds its handler. The table is the
 * common point, since menu and toolbar carry only ids that FindCommand must resolve.
 */
#include <gtest/gtest.h>

#include <QKeySequence>

#include <set>

#include "app/Commands.h"
#include "app/MainFrameRules.h"

namespace main_frame_rules_test {

namespace {
TEST(MainFrameRules, OnlyASwitchToOrFromTheNewestModelClosesWindows)
{
    EXPECT_FALSE(ModelSwitchClosesWindows(2, 3));
    EXPECT_FALSE(ModelSwitchClosesWindows(3, 2));
    EXPECT_TRUE(ModelSwitchClosesWindows(2, 4));
    EXPECT_TRUE(ModelSwitchClosesWindows(4, 3));
    // Having 4 on one side is not enough: with 0 as the other type nothing closes.
    EXPECT_FALSE(ModelSwitchClosesWindows(0, 4));
    EXPECT_FALSE(ModelSwitchClosesWindows(4, 4));
}

// The flag picks the direction: true stacks the windows as rows, false sets them side by side. The
// last one takes the rounding remainder, so 601 over three rows gives 200, 200 and 201.
TEST(MainFrameRules, TilingFillsTheAreaWithoutGapsOrOverlap)
{
    EXPECT_TRUE(TileWindows(0, 800, 600, true).empty());
    EXPECT_TRUE(TileWindows(3, 0, 600, true).empty());
    EXPECT_EQ(TileWindows(1, 800, 600, false), (std::vector<TileRect>{{0, 0, 800, 600}}));
    EXPECT_EQ(TileWindows(3, 800, 601, true),
              (std::vector<TileRect>{{0, 0, 800, 200}, {0, 200, 800, 200}, {0, 400, 800, 201}}));
    EXPECT_EQ(TileWindows(2, 801, 600, false),
              (std::vector<TileRect>{{0, 0, 400, 600}, {400, 0, 401, 600}}));
}

TEST(Commands, TheTableHoldsEveryMenuAndToolbarCommandOnceWithDistinctKeys)
{
    std::set<unsigned> ids;
    // Main and second accelerators go into one set, so a key may not serve as the main key of one
    // command and the second key of another.
    std::set<int> keys;
    for (const CommandRow& row : CommandTable()) {
        EXPECT_TRUE(ids.insert(row.id).second) << "twice: " << row.id;
        for (const char* key : {row.accelerator, row.secondAccelerator}) {
            if (!key)
                continue;
            const QKeySequence sequence(QString::fromLatin1(key), QKeySequence::PortableText);
            ASSERT_EQ(sequence.count(), 1) << key;
            // The combined value includes the modifiers, so the same letter with and without Shift
            // counts as two keys.
            EXPECT_TRUE(keys.insert(sequence[0].toCombined()).second) << "key twice: " << key;
        }
    }
    std::vector<const std::vector<MenuNode>*> pending = {&MainFrameMenu()};
    int commands = 0;
    while (!pending.empty()) {
        const std::vector<MenuNode>* nodes = pending.back();
        pending.pop_back();
        for (const MenuNode& node : *nodes) {
            if (node.kind == MenuNode::Popup)
                pending.push_back(&node.children);
            if (node.kind == MenuNode::Command) {
                ++commands;
                EXPECT_NE(FindCommand(node.id), nullptr) << node.id;
            }
        }
    }
    EXPECT_EQ(commands, 18);  // the menu of the frame, with Help Topics beside About
    int buttons = 0;
    for (unsigned id : MainToolBar()) {
        // A zero in the toolbar list is not a command and is left out of the count.
        if (id) {
            ++buttons;
            EXPECT_NE(FindCommand(id), nullptr) << id;
        }
    }
    EXPECT_EQ(buttons, 11);
    EXPECT_EQ(FindCommand(12345), nullptr);
}

// A target that handles one id in a fixed way and records what ran.
struct FixedTarget : CCommandTarget {
    // The parameter runs hides the counter of that name here: accept takes the parameter, while
    // the counter keeps its initial 0.
    FixedTarget(unsigned handles, bool enabled, bool runs = true) : id(handles), enable(enabled), accept(runs) {}
    bool OnUpdateCommand(CCmdUI& state) override
    {
        if (state.id != id)
            return false;
        state.enabled = enable;
        return true;
    }
    bool OnCommand(unsigned command) override
    {
        if (command != id)
            return false;
        // Counted before the answer, so a target that declines still shows that it was asked.
        ++runs;
        return accept;
    }
    unsigned id;
    bool enable;
    bool accept;
    int runs = 0;
};

TEST(Commands, TheFirstTargetThatHandlesAnIdDecidesAndNobodyMeansDisabled)
{
    FixedTarget view(ID_FILE_SAVE, false);
    FixedTarget frame(ID_FILE_SAVE, true);
    FixedTarget declines(ID_LINK_RECEIVE, true, false);
    FixedTarget app(ID_LINK_RECEIVE, true);

    // The null target is skipped, and the view's "disabled" stands although the frame behind it
    // would enable the command.
    EXPECT_FALSE(RouteCommandUpdate(ID_FILE_SAVE, {nullptr, &view, &frame}).enabled);
    EXPECT_TRUE(RouteCommandUpdate(ID_FILE_SAVE, {nullptr, &frame, &view}).enabled);
    EXPECT_FALSE(RouteCommandUpdate(ID_EDIT_COPY, {&view, &frame, &app}).enabled);

    // A handler that reports it did not handle the command passes it on.
    EXPECT_TRUE(RouteCommand(ID_LINK_RECEIVE, {&declines, &app}));
    EXPECT_EQ(declines.runs, 1);
    EXPECT_EQ(app.runs, 1);
    EXPECT_FALSE(RouteCommand(ID_EDIT_COPY, {&view, &frame, &app}));
}
} // namespace

}  // namespace main_frame_rules_test
