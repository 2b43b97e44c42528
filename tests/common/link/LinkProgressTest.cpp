#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "common/KesComnStrings.h"
#include "common/link/LinkProgress.h"
#include "tests/support/LinkTestUi.h"

namespace link_progress_test {

TEST(ProgressValue, PercentOrCount)
{
    struct Case {
        int low, high, pos;
        long value;
        bool isCount;
    } cases[] = {
        {0, 200, 50, 25, false},
        {0, 200, 250, 100, false},
        {0, 200, -5, 0, false},
        {0, 200, 200, 100, false},
        {100, 300, 150, 25, false},
        {0, 3, 1, 33, false},
        {0, 0, 1234, 1234, true},
        {0, 0, 0, 0, false},      // an empty range at 0 shows 0%
        {7, 7, 7, 7, true},
        {0, 1, 1, 100, false},    // the range SetRange(-1) stores
        {0, 2000000000, 1000000000, 50, false},
        {INT_MIN, INT_MAX, 0, 50, false},
    };
    for (const Case& c : cases) {
        const LinkProgressShown shown = LinkProgressValue(c.low, c.high, c.pos);
        EXPECT_EQ(shown.value, c.value) << c.low << ".." << c.high << " @" << c.pos;
        EXPECT_EQ(shown.isCount, c.isCount) << c.low << ".." << c.high << " @" << c.pos;
    }
}

class ProgressDialogTest : public ::testing::Test {
protected:
    LinkProgressRecord& Window() { return *ui.Progress().back(); }
    LinkTestUi ui;
};

TEST_F(ProgressDialogTest, BarRedrawsOnlyWhenTheShownValueChanges)
{
    CLinkProgressDlg dlg("ZQ730GRF", "Receiving ...", nullptr);
    EXPECT_EQ(Window().caption, "KESMO ZQ-731");
    EXPECT_EQ(Window().font, "ZQ730GRF");
    EXPECT_EQ(Window().texts.back(), "Receiving ...");
    EXPECT_EQ(CLinkProgressDlg::Current(), &dlg);
    dlg.SetRange(0, 200, 1);
    EXPECT_EQ(Window().shown.back(), std::make_pair(0L, false));
    dlg.SetPos(1, 1); // still 0%
    EXPECT_EQ(Window().shown.size(), 1u);
    EXPECT_EQ(dlg.SetPos(50, 1), 1);
    EXPECT_EQ(Window().shown.back(), std::make_pair(25L, false));
    dlg.DrawBar(1); // forced (a repaint)
    EXPECT_EQ(Window().shown.size(), 3u);
    dlg.SetPos(51, 0); // no redraw asked
    EXPECT_EQ(Window().shown.size(), 3u);
    EXPECT_EQ(dlg.GetPos(), 51);

    dlg.SetRange(0, 0, 0);
    dlg.SetPos(1234, 1);
    EXPECT_EQ(Window().shown.back(), std::make_pair(1234L, true));
    dlg.SetRange(-1, 5, 1);
    int low = 0, high = 0;
    dlg.GetRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(Window().shown.back(), std::make_pair(100L, false));
    EXPECT_EQ(dlg.GetLastDrawn(), 100);

    dlg.ShowBar(0);
    EXPECT_EQ(Window().style, ProgressStyle::None);
    const std::size_t drawn = Window().shown.size();
    dlg.SetRange(0, 10, 1);
    dlg.SetPos(5, 1);
    EXPECT_EQ(Window().shown.size(), drawn); // nothing visible on a hidden bar
    dlg.ShowBar(1);
    EXPECT_EQ(Window().shown.back(), std::make_pair(50L, false));

    dlg.SetTextFormat(IDS_FAILED_OPEN, "ITEM");
    CString text;
    dlg.GetText(text);
    EXPECT_EQ(text, "Failed to open ITEM ");
    dlg.SetText(nullptr);
    dlg.GetText(text);
    EXPECT_EQ(text, "Failed to open ITEM ");
}

TEST_F(ProgressDialogTest, CancelLockAndFlag)
{
    auto dlg = std::make_unique<CLinkProgressDlg>("ZQ730ALG", nullptr, "Title");
    EXPECT_EQ(Window().caption, "Title");
    EXPECT_FALSE(ui.MainWindowEnabled());
    EXPECT_EQ(ProgressPump(10), 1);
    EXPECT_EQ(dlg->GetPos(), 10);

    dlg->DisableCancel(1);
    EXPECT_FALSE(Window().cancelEnabled);
    dlg->OnCancel();
    EXPECT_EQ(GetLinkCancelFlag(), 0);
    ui.PressCancel(); // a disabled button cannot be pressed
    EXPECT_EQ(ProgressPump(20), 1);

    dlg->DisableCancel(0);
    EXPECT_TRUE(Window().cancelEnabled);
    ui.PressCancel();
    const int pumps = ui.Pumps();
    EXPECT_EQ(ProgressPump(30), 0);
    EXPECT_EQ(GetLinkCancelFlag(), 1);
    EXPECT_EQ(dlg->GetPos(), 20); // the bar stays
    EXPECT_EQ(ProgressPump(40), 0);
    EXPECT_EQ(ui.Pumps(), pumps + 1); // no more dispatching once cancelled
    EXPECT_EQ(dlg->GetPos(), 20);

    dlg.reset();
    EXPECT_TRUE(ui.MainWindowEnabled());
    EXPECT_TRUE(Window().destroyed);
    EXPECT_EQ(CLinkProgressDlg::Current(), nullptr);
    // Without a window the pump only dispatches.
    SetLinkCancelFlag(0);
    EXPECT_EQ(ProgressPump(5), 1);
}

// A cancel the window reports while Cancel is locked (a quitting program's, which no button press
// made) stops the transfer as soon as the lock ends.
TEST_F(ProgressDialogTest, ACancelReportedDuringTheLockCountsWhenItEnds)
{
    auto dlg = std::make_unique<CLinkProgressDlg>("ZQ730ALG", nullptr, "Title");
    dlg->DisableCancel(1);
    Window().cancelPressed = true; // reported without the (disabled) button
    EXPECT_EQ(ProgressPump(10), 1);
    EXPECT_EQ(GetLinkCancelFlag(), 0);
    dlg->DisableCancel(0);
    EXPECT_EQ(ProgressPump(20), 0);
    EXPECT_EQ(GetLinkCancelFlag(), 1);
    dlg.reset();
    SetLinkCancelFlag(0);
}

TEST_F(ProgressDialogTest, TheMainWindowIsLeftAsItWasFound)
{
    // A window inside another: closing the inner one leaves the main window disabled for the
    // outer one, which enables it again.
    auto outer = std::make_unique<CLinkProgressDlg>("ZQ730ALG", nullptr, nullptr);
    EXPECT_FALSE(ui.MainWindowEnabled());
    auto inner = std::make_unique<CLinkProgressDlg>("ZQ730ALG", nullptr, nullptr);
    EXPECT_FALSE(ui.MainWindowEnabled());
    inner.reset();
    EXPECT_FALSE(ui.MainWindowEnabled());
    outer.reset();
    EXPECT_TRUE(ui.MainWindowEnabled());

    // A transfer started while the main window was disabled leaves it disabled.
    ui.EnableMainWindow(false);
    std::make_unique<CLinkProgressDlg>("ZQ730GRF", nullptr, nullptr).reset();
    EXPECT_FALSE(ui.MainWindowEnabled());
    ui.EnableMainWindow(true);
}

}  // namespace link_progress_test
