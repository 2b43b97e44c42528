// ZQ731: the link program's main window. SIGTERM and SIGINT end it cleanly.
#include <QApplication>
#include <QMainWindow>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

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
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QuitOnSignals(app);

    // Tracing to standard error stays off unless the "Debug" setting turns it on.
    SetDebugMode(ReadProfileInt(GetSettingsFilePath(), "Option", "Debug", 0));

    QtUserInterface ui;
    SetUserInterface(&ui);

    QMainWindow mainWindow;
    mainWindow.setWindowTitle("KESMO ZQ-731");
    mainWindow.resize(800, 600);
    ui.SetMainWindow(&mainWindow);
    mainWindow.show();

    int result = app.exec();
    SetUserInterface(nullptr);
    return result;
}
