// The matrix-template size popup of the document screens.
#include "calcsys/eval/apps/DocPopups.h"
#include "calcsys/shell/ErrorBox.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <string>

namespace doc_popups_test {

namespace {

// The size fields hold what the popup left in them, whether it was confirmed, cancelled or is
// still open.
struct SizeRun {
    ShellRig::Run run;
    int rows;
    int columns;
};

SizeRun AskSize(ShellRig& rig, int rows, int columns, const KeyScript& keys)
{
    SizeRun result{{}, rows, columns};
    // The popup writes straight into result through the captured reference, so the starting size
    // must be in place before the run.
    result.run = rig.RunScreen([&] { return DocMatrixSizePopup(&result.rows, &result.columns); }, keys);
    return result;
}

TEST(DocPopupsTest, TemplateSizeIsAskedAndConfirmed)
{
    ShellRig rig;
    ErrorBoxResetRecord();
    // With no keys the popup stays open waiting for one, so its text can still be read from the
    // grid. The row count of 0 is shown as 1, the 3 columns as given.
    const SizeRun shown = AskSize(rig, 0, 3, KeyScript());
    EXPECT_NE(ReadTextLine(2).find("Dimension m{A9}n"), std::string::npos) << ReadTextGrid();
    EXPECT_NE(ReadTextLine(4).find("«  m  :»1"), std::string::npos) << ReadTextLine(4);
    EXPECT_NE(ReadTextLine(5).find("  n  :3"), std::string::npos) << ReadTextLine(5);
    EXPECT_FALSE(shown.run.returned);

    // The first EXE takes 4 and goes on to the columns, the second takes 5, and the third confirms
    // the popup.
    const SizeRun chosen = AskSize(rig, 2, 2, KeyScript().Keys("4 EXE 5 EXE EXE"));
    EXPECT_EQ(chosen.run.value, 1);
    EXPECT_EQ(chosen.rows, 4);
    EXPECT_EQ(chosen.columns, 5);

    // Down chooses the columns field; right edits from the current value.
    const SizeRun columnsOnly = AskSize(rig, 2, 2, KeyScript().Keys("DOWN 6 EXE EXE"));
    EXPECT_EQ(columnsOnly.run.value, 1);
    EXPECT_EQ(columnsOnly.rows, 2);
    EXPECT_EQ(columnsOnly.columns, 6);
    EXPECT_EQ(ErrorBoxLastError(), 0);
}

TEST(DocPopupsTest, SizesAboveSixAreRefusedAndCancelLeavesTheSize)
{
    ShellRig rig;
    ErrorBoxResetRecord();
    // The 7 raises error 8, EXIT closes only the error box, and the same field then takes 3. The
    // columns keep their 2.
    const SizeRun refused = AskSize(rig, 2, 2, KeyScript().Keys("7 EXE EXIT 3 EXE EXE"));
    EXPECT_EQ(ErrorBoxLastError(), 8);
    EXPECT_EQ(refused.run.value, 1);
    EXPECT_EQ(refused.rows, 3);
    EXPECT_EQ(refused.columns, 2);
    ErrorBoxResetRecord();
    for (const char* leave : {"EXIT", "QUIT"}) {
        // A new row count is entered before leaving, so the check shows that cancelling drops an
        // accepted edit: the rows stay 2, not 5.
        KeyScript keys = KeyScript().Keys("5 EXE");
        if (std::string(leave) == "QUIT")
            keys.Control(30029);
        else
            keys.Press("EXIT");
        const SizeRun cancelled = AskSize(rig, 2, 3, keys);
        EXPECT_EQ(cancelled.run.value, 0) << leave;
        EXPECT_EQ(cancelled.rows, 2) << leave;
        EXPECT_EQ(cancelled.columns, 3) << leave;
    }
}

} // namespace

} // namespace doc_popups_test
