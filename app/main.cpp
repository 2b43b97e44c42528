// ZQ731: the link program's main window. SIGTERM and SIGINT end it cleanly.
#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "app/MainFrame.h"
#include "app/shell/DocTemplate.h"
#include "common/Messages.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/qt/QtUserInterface.h"

namespace {
int signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// Turns SIGTERM and SIGINT into a clean quit of the event loop.
void QuitOnSignals(QApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        [[maybe_unused]] ssize_t n = ::read(signalPipe[0], &byte, 1);
        QApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    // A parent may start us with these signals blocked; a quit it asked for early is then delivered
    // here, once the handler can turn it into a clean quit of the event loop.
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGTERM);
    sigaddset(&quitSignals, SIGINT);
    ::sigprocmask(SIG_UNBLOCK, &quitSignals, nullptr);
}

// The application side the main frame asks: the model type, the settings it keeps up to date and
// the opening of files through the templates (none registered yet).
class ProgramApp : public IMainFrameApp {
public:
    int GetModelType() const override { return m_modelType; }
    void SetModelType(int modelType) override { m_modelType = modelType; }
    FrameViewSettings& ViewSettings() override { return m_view; }
    tagCOMM_SETTING& CommSettings() override { return m_comm; }
    int& SaveMode() override { return m_saveMode; }
    CPcMultiDocTemplate* Template(DocKind) override { return nullptr; }
    std::vector<CString> RecentFiles() const override { return {}; }
    CDocument* OpenDocumentFile(const char* path) override { return m_docManager.OpenDocumentFile(path); }
    bool PromptFileName(bool, int, CString&, const char*, const char*) override { return false; }

private:
    int m_modelType = 4;
    FrameViewSettings m_view;
    tagCOMM_SETTING m_comm{{'C', 'O', 'M', '1'}, 38400, PARITY_CODE_NONE};
    int m_saveMode = 0;
    CDocManager m_docManager;
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QuitOnSignals(app);

    // Tracing to standard error stays off unless the "Debug" setting turns it on.
    SetDebugMode(ReadProfileInt(GetSettingsFilePath(), "Option", "Debug", 0));

    QtUserInterface ui;
    SetUserInterface(&ui);

    ProgramApp program;
    CMainFrame mainWindow(program);
    ui.SetMainWindow(&mainWindow);
    mainWindow.show();

    int result = app.exec();
    SetUserInterface(nullptr);
    return result;
}
