/*
 * Drives the progress dialog directly and through the link code, checking its text, painted fill,
 * cancelling and effect on the main window. The first two tests call ProgressDialog itself. The
 * last installs a QtUserInterface, so that CLinkProgressDlg opens its window through it, and then
 * reports positions with ProgressPump, whose result says whether the link may go on. The
 * application object comes first in each test because widgets need it and must be destroyed before
 * it.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/qt/QtTestApplication.h"
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>


#include "common/link/LinkProgress.h"
#include "platform/qt/ProgressDialog.h"
#include "platform/qt/QtUserInterface.h"
#include "tests/support/ScriptedUserInterface.h"

namespace progress_dialog_test {

namespace {
QRgb PixelOf(QWidget* widget, int x, int y)
{
    return widget->grab().toImage().pixel(x, y);
}
} // namespace

TEST(ProgressQt, PercentAndCountOnTheBar)
{
    QtTestApplication application;
    ProgressDialog dialog("KESMO ZQ-731", nullptr);
    ProgressBarView* bar = dialog.Bar();
    bar->resize(200, 24);
    const QRgb fill = bar->palette().color(QPalette::Highlight).rgb();
    const QRgb empty = bar->palette().color(QPalette::Base).rgb();

    dialog.ShowBarValue(25, false);
    EXPECT_EQ(bar->Text(), "25%");
    // At 25% of 200 pixels the fill ends near x = 50, so x = 10 lies inside it and x = 60 outside.
    EXPECT_EQ(PixelOf(bar, 10, 4), fill);   // inside the filled quarter
    EXPECT_EQ(PixelOf(bar, 60, 4), empty);  // beyond it
    EXPECT_EQ(PixelOf(bar, 190, 4), empty);

    dialog.ShowBarValue(1234, true);
    EXPECT_EQ(bar->Text(), "1234");
    EXPECT_EQ(PixelOf(bar, 10, 4), empty); // a count has no fill

    dialog.ShowBarValue(100, false);
    EXPECT_EQ(PixelOf(bar, 190, 4), fill);

    // The seam's generic range and position.
    dialog.SetStyle(ProgressStyle::Percent);
    dialog.SetRange(0, 200);
    dialog.SetPos(50);
    EXPECT_EQ(bar->Text(), "25%");
    dialog.SetStyle(ProgressStyle::Count);
    dialog.SetRange(0, 10);
    dialog.SetPos(5);
    EXPECT_EQ(bar->Text(), "5/10");
    dialog.SetStyle(ProgressStyle::None);
    EXPECT_FALSE(bar->isVisible());
}

TEST(ProgressQt, CancelButtonEscapeAndCloseBox)
{
    QtTestApplication application;
    {
        ProgressDialog dialog("KESMO ZQ-731", nullptr);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isModal());
        EXPECT_FALSE(dialog.IsCancelled());
        dialog.CancelButton()->click();
        EXPECT_TRUE(dialog.IsCancelled());
        EXPECT_TRUE(dialog.isVisible()); // it stays until the link closes it
    }
    ProgressDialog dialog("KESMO ZQ-731", nullptr);
    dialog.EnableCancel(false);
    EXPECT_FALSE(dialog.CancelButton()->isEnabled());
    // With cancelling disabled, the button, reject() and the close box must all leave the dialog
    // open and uncancelled; reject() is what Qt calls for Escape.
    dialog.CancelButton()->click();
    dialog.reject();
    dialog.close();
    EXPECT_FALSE(dialog.IsCancelled());
    EXPECT_TRUE(dialog.isVisible());
    dialog.EnableCancel(true);
    dialog.close();
    EXPECT_TRUE(dialog.IsCancelled());
    EXPECT_TRUE(dialog.isVisible());
}

TEST(ProgressQt, LinkProgressWindowOverTheMainWindow)
{
    QtTestApplication application;
    QWidget mainWindow;
    mainWindow.resize(640, 480);
    mainWindow.show();
    QtUserInterface ui;
    ui.SetMainWindow(&mainWindow);
    SetUserInterface(&ui);
    {
        CLinkProgressDlg dlg("ZQ730GRF", "Receiving ...\r\nLIST 1", nullptr);
        // The dialog is not modal; the main window is blocked by being disabled for as long as dlg
        // lives.
        EXPECT_FALSE(mainWindow.isEnabled());
        auto* dialog = dynamic_cast<ProgressDialog*>(dlg.GetWindow());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->isModal());
        EXPECT_EQ(dialog->windowTitle(), "KESMO ZQ-731");
        EXPECT_EQ(dialog->TextBox()->toPlainText(), "Receiving ...\nLIST 1");
        EXPECT_TRUE(dialog->TextBox()->isReadOnly());
        EXPECT_EQ(dialog->TextBox()->font().family(), "ZQ730GRF");

        // A last argument of 1 shows a percentage, 50 of 200 being 25%; 0 shows the bare position.
        dlg.SetRange(0, 200, 1);
        EXPECT_EQ(ProgressPump(50), 1);
        EXPECT_EQ(dialog->Bar()->Text(), "25%");
        dlg.SetRange(0, 0, 0);
        EXPECT_EQ(ProgressPump(1234), 1);
        EXPECT_EQ(dialog->Bar()->Text(), "1234");

        dlg.DisableCancel(1);
        dialog->CancelButton()->click();
        EXPECT_EQ(ProgressPump(1300), 1);
        dlg.DisableCancel(0);
        dialog->CancelButton()->click();
        // Once cancelled, the pump returns 0 and leaves the bar alone, so it still shows 1300 and
        // not 1400.
        EXPECT_EQ(ProgressPump(1400), 0);
        EXPECT_EQ(GetLinkCancelFlag(), 1);
        EXPECT_EQ(dialog->Bar()->Text(), "1300");
    }
    EXPECT_TRUE(mainWindow.isEnabled());

    // The main window is left as the progress window found it.
    mainWindow.setEnabled(false);
    EXPECT_FALSE(ui.IsMainWindowEnabled());
    { CLinkProgressDlg dlg("ZQ730GRF", nullptr, nullptr); }
    EXPECT_FALSE(mainWindow.isEnabled());
    mainWindow.setEnabled(true);
    EXPECT_TRUE(ui.IsMainWindowEnabled());
    // ui is local to this test, so another object must be installed before it is destroyed.
    SetUserInterface(&TestUi());
}

}  // namespace progress_dialog_test
