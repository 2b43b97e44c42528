#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/KesComnStrings.h"
#include "common/Messages.h"
#include "platform/qt/OverwriteDialog.h"
#include "platform/QuitRequest.h"
#include "platform/qt/QtUserInterface.h"
#include "platform/qt/QuitGuard.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/ScratchFolder.h"

namespace program_start_test {

TEST(ProgramStart, StartsOffscreenAndQuitsCleanly)
{
    // The child starts with SIGTERM blocked, so a quit asked for while the program is still coming
    // up (slow under sanitizers on a loaded machine) waits until the program's own handler takes it.
    // Its settings and its single-instance lock go to folders of its own, away from the user's.
    ScratchFolder scratch;
    ::mkdir(scratch.File("runtime").GetString(), 0700);
    sigset_t term, previous;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ASSERT_EQ(::sigprocmask(SIG_BLOCK, &term, &previous), 0);
    pid_t child = ::fork();
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("HOME", scratch.Path().GetString(), 1);
        ::setenv("XDG_CONFIG_HOME", scratch.Path().GetString(), 1);
        ::setenv("XDG_RUNTIME_DIR", scratch.File("runtime").GetString(), 1);
        ::execl(ZQ731_PATH, ZQ731_PATH, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    ASSERT_GE(child, 0);
    ::usleep(300 * 1000);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the program ended before it was asked to";
    ::kill(child, SIGTERM);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(OverwriteDialog, ButtonsAndEscape)
{
    QtTestApplication app;
    struct Case {
        bool allowAll;
        const char* press; // "yes", "no", "all", "esc"
        int answer;
    };
    const Case cases[] = {
        {false, "yes", 0}, {false, "no", 1}, {true, "all", 2}, {true, "esc", 1}, {false, "esc", 1},
    };
    for (const auto& c : cases) {
        COverWriteDlg dialog("PROG1\nWould you like to replace the existing file.", c.allowAll);
        EXPECT_EQ(dialog.YesToAllButton()->isVisibleTo(&dialog), c.allowAll);
        EXPECT_TRUE(dialog.YesButton()->isDefault());
        QTimer::singleShot(0, &dialog, [&] {
            std::string press = c.press;
            if (press == "yes")
                dialog.YesButton()->click();
            else if (press == "no")
                dialog.NoButton()->click();
            else if (press == "all")
                dialog.YesToAllButton()->click();
            else
                dialog.reject();
        });
        dialog.exec();
        EXPECT_EQ(dialog.Answer(), c.answer) << c.press;
    }
}

TEST(QtSeam, OverwriteQuestionThroughTheSeam)
{
    QtTestApplication app;
    QtUserInterface ui;
    SetUserInterface(&ui);
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto dialog = qobject_cast<COverWriteDlg*>(w); dialog && dialog->isVisible()) {
                EXPECT_EQ(dialog->TextLabel()->text(), QString("ITEM\nWould you like to replace the existing file."));
                dialog->YesButton()->click();
            }
        }
    });
    EXPECT_EQ(DispOverWrite(IDS_OVERWRITE, "ITEM", 0), 0);
    SetUserInterface(nullptr);
}

// While the program quits, every wait of the seam answers at once as the user who closes it would,
// and a dialog that opens anyway (one of the windows' own) is closed as cancelled.
TEST(QtSeam, AQuittingProgramAnswersEveryWaitWithoutShowingIt)
{
    QtTestApplication app;
    InstallQuitGuard(*qApp);
    QtUserInterface ui;
    SetUserInterface(&ui);
    RequestQuit();
    const struct {
        unsigned style;
        int answer;
    } boxes[] = {
        {MB_OK, IDOK},           {MB_OKCANCEL, IDCANCEL}, {MB_YESNO, IDNO},
        {MB_YESNOCANCEL, IDCANCEL}, {MB_RETRYCANCEL, IDCANCEL}, {MB_ABORTRETRYIGNORE, IDABORT},
    };
    for (const auto& box : boxes)
        EXPECT_EQ(ui.MessageBox("question", box.style, 0), box.answer) << box.style;
    EXPECT_EQ(ui.OverwriteQuestion("ITEM", true), OverwriteNo);
    CString name = "A.CSV";
    EXPECT_EQ(ui.FileExistsQuestion(name), FileExistsCancel);
    std::vector<CString> paths;
    EXPECT_FALSE(ui.FileDialog(FileDialogRequest{}, paths));
    std::unique_ptr<IProgressWindow> progress = ui.CreateProgressWindow("Receive");
    EXPECT_TRUE(progress->IsCancelled());

    QDialog own;
    QTimer::singleShot(2000, &own, [&own] { own.done(QDialog::Accepted); });
    EXPECT_EQ(own.exec(), QDialog::Rejected);

    ClearQuitRequest();
    SetUserInterface(nullptr);
}

// A message box of a short text is still as wide as its title with the title bar's icon and buttons.
TEST(QtSeam, AMessageBoxIsWideEnoughForItsTitle)
{
    QtTestApplication app;
    QtUserInterface ui;
    SetUserInterface(&ui);
    int width = 0;
    QString title;
    int titleRoom = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        width = box->width();
        title = box->windowTitle();
        QFont bold = QApplication::font();
        bold.setBold(true);
        titleRoom = QFontMetrics(bold).horizontalAdvance(title) +
                    3 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ui.MessageBox("   Optimization\n    Complete!", MB_OK | MB_ICONINFORMATION, 0), IDOK);
    EXPECT_FALSE(title.isEmpty());
    EXPECT_GE(width, titleRoom);
    SetUserInterface(nullptr);
}

}  // namespace program_start_test
