// The key event queue and break polling.
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/KeyQueue.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

namespace key_queue_test {

namespace {

// GoogleTest builds a new fixture, and with it a new ShellRig, for each test. The tests read and
// set globals such as KeyQueue and BreakRequest directly.
class KeyQueueTest : public ::testing::Test {
protected:
    KeyEvent Take()
    {
        // Zeroed first, so a field the wait leaves unwritten reads as 0 rather than as garbage.
        KeyEvent e{};
        EXPECT_EQ(WaitKeyEvent(&e.column, &e.row, 0, 1, 0, &e.code), 0);
        return e;
    }

    ShellRig rig;
};

TEST_F(KeyQueueTest, EventsComeOutInOrderOfArrival)
{
    EXPECT_EQ(PushKeyEvent(3, 7, 0), 1);
    // The last argument picks the kind: 1 comes out as a character event, marked in the column, 0
    // as a control event, marked in the row.
    EXPECT_EQ(PutKeyCode(0x41, 1), 1);
    EXPECT_EQ(PutKeyCode(30004, 0), 1);
    const KeyEvent first = Take();
    EXPECT_EQ(first.column, 3);
    EXPECT_EQ(first.row, 7);
    const KeyEvent character = Take();
    EXPECT_EQ(character.column, kCharacterEvent);
    EXPECT_EQ(character.code, 0x41);
    const KeyEvent control = Take();
    EXPECT_EQ(control.row, kControlEvent);
    EXPECT_EQ(control.code, 30004);
    EXPECT_EQ(KeyQueue.count, 0);
}

TEST_F(KeyQueueTest, PostingRules)
{
    // The 21st event is refused; after one is taken the next one fits.
    for (int i = 0; i < kKeyQueueCapacity; ++i)
        ASSERT_EQ(PushKeyEvent(2, 2, 0), 1) << i;
    EXPECT_EQ(PushKeyEvent(2, 3, 0), 0);
    EXPECT_EQ(KeyQueue.count, kKeyQueueCapacity);
    Take();
    EXPECT_EQ(PushKeyEvent(2, 3, 0), 1);
    // Only-if-empty refuses a non-empty queue.
    KeyQueueFlush();
    EXPECT_EQ(PostKeyEvent(4, 4, 0, 1), 1);
    EXPECT_EQ(PostKeyEvent(4, 5, 0, 1), 0);
    EXPECT_EQ(KeyQueue.count, 1);
}

TEST_F(KeyQueueTest, HeldPairsAreNeverHandedOut)
{
    // hold runs 0, 1, 2, 0: it is 1 once the first of a pair is queued, 2 once a take has dropped
    // that event, and 0 when the second arrives. The 0 returned for the first push does not mean
    // refusal, as count still rises to 1.
    const struct {
        int column;
        int secondResult;
    } cases[] = {{7, 3}, {6, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(PushKeyEvent(c.column, 11, 0), 0); // queued as the first of a pair
        EXPECT_EQ(KeyQueue.count, 1);
        EXPECT_EQ(KeyQueue.hold, 1);
        // The ordinary event queued behind gives Take something to return, so the drop of the held
        // one shows.
        EXPECT_EQ(PushKeyEvent(1, 5, 0), 1);
        const KeyEvent e = Take(); // the held event is dropped on the way
        EXPECT_EQ(e.column, 1);
        EXPECT_EQ(e.row, 5);
        EXPECT_EQ(KeyQueue.hold, 2);
        EXPECT_EQ(PushKeyEvent(c.column, 11, 0), c.secondResult); // the second is not stored
        EXPECT_EQ(KeyQueue.count, 0);
        EXPECT_EQ(KeyQueue.hold, 0);
    }
}

TEST_F(KeyQueueTest, TakeLastGivesTheNewestAndEmptiesTheQueue)
{
    int column = 0, row = 0;
    EXPECT_EQ(KeyQueueTakeLast(&column, &row), 0);
    PushKeyEvent(3, 3, 0);
    PutKeyCode(0x41, 1);
    EXPECT_EQ(KeyQueueTakeLast(&column, &row), 1);
    // The newest event was the character, so both values are -1; the matrix event (3, 3) before it
    // is thrown away.
    EXPECT_EQ(column, -1);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(KeyQueue.count, 0);
}

TEST_F(KeyQueueTest, OnlyTheBreakKeyWhileTheCheckIsOnRaisesABreak)
{
    const struct {
        const char* what;
        void (*arm)();
        int column, row;
        std::uint16_t code;
        int pressed;
    } cases[] = {
        {"AC matrix event, check on", BreakEnable, 1, 1, 0, 1},
        {"AC matrix event, check forced on", BreakEnableForce, 1, 1, 0, 1},
        {"AC control event", BreakEnable, kControlEvent, kControlEvent, KEY_CTRL_AC, 0},
        {"another key", BreakEnable, 1, 2, 0, 0},
        {"check off", BreakDisable, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting from off clears a request left by the case before, since a request outlives
        // polling.
        BreakDisable();
        c.arm();
        PushKeyEvent(c.column, c.row, c.code);
        EXPECT_EQ(BreakPressed(), c.pressed) << c.what;
        // Polling again without a new key tells a kept request from one that the first poll used
        // up.
        EXPECT_EQ(BreakPressed(), c.pressed) << c.what << ": the request stays";
        EXPECT_EQ(KeyQueue.count, 0) << c.what << ": polling empties the queue";
    }
    BreakDisable();
    EXPECT_EQ(BreakRequest, 0);
}

TEST_F(KeyQueueTest, BreakStateTransitions)
{
    BreakRequest = 1;
    BreakEnableForce(); // from off: the request is cleared
    EXPECT_EQ(BreakCheckState, 9);
    EXPECT_EQ(BreakRequest, 0);
    BreakRequest = 1;
    BreakEnableForce(); // already on: the request stays
    EXPECT_EQ(BreakRequest, 1);
    BreakEnable(); // on by force already: nothing changes
    EXPECT_EQ(BreakCheckState, 9);
    BreakDisable();
    EXPECT_EQ(BreakCheckState, 0);
    EXPECT_EQ(BreakRequest, 0);
    ShowBusy();
}

TEST_F(KeyQueueTest, WithoutAProducerAWaitHandsOutExitAtOnce)
{
    // With an empty queue and no source of keys a blocking wait would never end; the clock check
    // bounds both takes together at 20.
    const std::uint32_t start = rig.Now();
    const KeyEvent e = Take();
    EXPECT_EQ(e.column, kControlEvent);
    EXPECT_EQ(e.row, kControlEvent);
    EXPECT_EQ(e.code, KEY_CTRL_EXIT);
    Take();
    EXPECT_EQ(KeyWaitExitCount(), 2);
    EXPECT_LE(rig.Now() - start, 20u); // one poll each, no waiting
}

} // namespace

}  // namespace key_queue_test
