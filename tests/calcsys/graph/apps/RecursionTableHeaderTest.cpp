// The column headers of a recursion table: n over column 0, the letter and
// subscript n over each term column and the sum sign before them over each
// sum column, in the order of the selected formulas.
#include "../GraphTestSupport.h"

#include "calcsys/graph/FunctionTableScreen.h"
#include "calcsys/memory/GraphTypes.h"
#include "calcsys/graph/apps/RecursionTable.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

namespace recursion_table_header_test {

namespace {

constexpr int kSetupSigmaDisplay = 37;

class RecursionTableHeaders : public ::testing::Test {
protected:
    ShellRig rig;
    GraphContext ctx{};
    GraphFunctionEntry table[kGraphTableBuffer]{};

    // The headers of columns 0-3 drawn at positions 0-3.
    void DrawHeaders(bool withSums)
    {
        rig.RunScreen(
            [&] {
                ClearVram();
                ctx = GraphContext{};
                ctx.table = table;
                table[0].label = kLabelRecurN;
                ctx.tableMatrix = kRecurTableMatrix;
                if (withSums)
                    ctx.mode1 |= kMode1Derivative;
                for (int c = 0; c < 4; ++c)
                    ShowTableHeader(c, c, &ctx);
                DisplayUpdate();
                return 0;
            },
            KeyScript());
    }
};

TEST_F(RecursionTableHeaders, SumColumnsFollowTheirTermsForTheSelectedFormulas)
{
    SetupSet(SETUP_RECUR_TYPE, 1);
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(RecurFuncSetText(i, Tokens("2*\x7F\xA0").data()), 0);
    ASSERT_EQ(RecurFuncSelect(2, 0), 0);
    DrawHeaders(true);
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/graph/golden", "recursion_headers_with_sums"));
    DrawHeaders(false);
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/graph/golden", "recursion_headers_terms"));
}

} // namespace

} // namespace recursion_table_header_test
