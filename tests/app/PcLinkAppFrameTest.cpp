/*
 * Runs one whole session in a scratch folder: an ini file written beforehand decides what the
 * frame shows, a second claim on the lock wakes the minimized frame, and the ini file is read
 * again after the frame is destroyed.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStatusBar>
#include <QToolBar>

#include "app/AppSettingsFile.h"
#include "app/MainFrame.h"
#include "app/PcLinkApp.h"
#include "app/PcLinkAppFrame.h"
#include "app/SingleInstance.h"
#include "platform/Profile.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/ScratchFolder.h"

// The application object over the real main frame, settings file and lock: the saved view settings
// reach the frame through its commands, a later start brings the frame back, and the settings are
// written at exit beside the link layer's own group.
TEST(PcLinkAppFrame, StartsTheFrameWithItsSettingsAndWritesThemBack)
{
    QtTestApplication qt;
    ScratchFolder scratch;
    const CString path = scratch.File("ZQ731.ini");
    const char text[] = "[Link]\nCOM2=/dev/ttyS7\n[View]\nToolBar=0\nStatusBar=0\nCalculator=2,0,-1,-1\n";
    ASSERT_TRUE(WriteWholeFile(path, text, sizeof text - 1));
    const QString folder = QString::fromUtf8(scratch.Path().GetString()).chopped(1);

    CAppSettingsFile settings(path);
    CSingleInstance instance(folder, "frame");
    CMainFrameHost host;
    CPcLinkApp app({&settings, &instance, &host, nullptr});
    // The application takes the host in its constructor, so the link back has to be made
    // afterwards, before InitInstance creates the frame.
    host.SetApp(&app);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = host.Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(GetMainFrame(), frame);
    EXPECT_EQ(frame->GetModelType(), 2);
    EXPECT_TRUE(frame->ToolBar()->isHidden());
    EXPECT_TRUE(frame->statusBar()->isHidden());

    frame->showMinimized();
    QCoreApplication::processEvents();
    CSingleInstance later(folder, "frame");
    EXPECT_EQ(later.Acquire([] {}), IInstanceGuard::OTHER_ACTIVATED);
    // The wake-up reaches the frame through the event loop, so events are pumped in slices of at
    // most 50 ms; the five-second limit ends the loop if nothing arrives.
    QDeadlineTimer deadline(5000);
    while (frame->isMinimized() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(frame->isMinimized());

    // Changed in memory alone, so finding 57652 in the file later proves that the exit wrote it.
    app.m_settings.nWindowArrange = 57652;
    EXPECT_EQ(app.ExitInstance(), 0);
    host.DestroyMainFrame();
    EXPECT_STREQ(ReadProfileString(path, "View", "ToolBar", ""), "0");
    EXPECT_STREQ(ReadProfileString(path, "View", "StatusBar", ""), "0");
    EXPECT_STREQ(ReadProfileString(path, "View", "WindowArrange", ""), "57652");
    // The starting text had no Option group, so this value comes from the settings written at
    // exit. COM2, checked next, must survive that write.
    EXPECT_STREQ(ReadProfileString(path, "Option", "CommOption", ""), "COM1,38400,2");
    EXPECT_STREQ(ReadProfileString(path, "Link", "COM2", ""), "/dev/ttyS7");
    EXPECT_FALSE(QFile::exists(instance.LockFilePath()));
}
