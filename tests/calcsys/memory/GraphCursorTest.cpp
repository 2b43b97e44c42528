// The graph pointer's kept state.
#include "calcsys/memory/GraphCursor.h"

#include <gtest/gtest.h>

namespace graph_cursor_test {

namespace {

TEST(GraphCursorTest, SetShowsThePointerAndStatesSaveAndRestore)
{
    GraphCursorState none{0, 0, 0};
    // Restoring an all-zero state first hides the pointer, so the checks below do not depend on
    // what an earlier test left.
    GraphCursorRestore(&none);
    EXPECT_EQ(GraphCursorShown(), 0);
    GraphCursorSet(63, 31);
    EXPECT_EQ(GraphCursorShown(), 1);
    GraphCursorState saved{};
    GraphCursorSave(&saved);
    EXPECT_EQ(saved.x, 63u);
    EXPECT_EQ(saved.y, 31u);
    EXPECT_EQ(saved.shown, 1);
    GraphCursorRestore(&none);
    EXPECT_EQ(GraphCursorShown(), 0);
    GraphCursorRestore(&saved);
    EXPECT_EQ(GraphCursor.x, 63u);
    EXPECT_EQ(GraphCursorShown(), 1);
    // The state is global and outlives this test, so it is put back to hidden.
    GraphCursorRestore(&none);
}

} // namespace

}  // namespace graph_cursor_test
