#include "platform/qt/QuitGuard.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/QuitRequest.h"

namespace {

// Rejects a dialog once its own event loop runs (a reject before `exec` has started its loop would
// be undone by `exec` itself).
void RejectSoon(QDialog* dialog)
{
    QTimer::singleShot(0, dialog, [guarded = QPointer<QDialog>(dialog)] {
        if (guarded && guarded->isVisible())
            guarded->reject();
    });
}

class QuitGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && QuitRequested())
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
                RejectSoon(dialog);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void InstallQuitGuard(QApplication& application)
{
    application.installEventFilter(new QuitGuard(&application));
}

void QuitFromEveryWait()
{
    RequestQuit();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->reject();
    // Unlike quit(), exit() also ends the loops of dialogs opened before the main loop runs.
    QCoreApplication::exit(0);
}

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &byte, 1);
}

} // namespace

void QuitOnSignals(QApplication& app, std::function<void()> beforeQuit)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [beforeQuit] {
        char byte;
        [[maybe_unused]] ssize_t n = ::read(signalPipe[0], &byte, 1);
        beforeQuit();
        QuitFromEveryWait();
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
