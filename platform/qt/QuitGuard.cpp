#include "platform/qt/QuitGuard.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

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
