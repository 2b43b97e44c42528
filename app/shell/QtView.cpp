/*
 * Carries view messages through Qt's event loop and finds, activates and closes the window around
 * a view. PostViewMessage queues an event for m_receiver and returns at once; the loop later
 * delivers it to Receiver::event, which passes it to ActivateFrame or OnViewMessage.
 */
#include "app/shell/QtView.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

QEvent::Type ViewMessageEvent::EventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

CQtView::CQtView(QWidget* widget) : m_widget(widget), m_receiver(*this) {}

QWidget* CQtView::FrameWidget() const
{
    // m_widget is a QPointer, so it reads null once the widget has been destroyed.
    if (!m_widget)
        return nullptr;
    for (QWidget* ancestor = m_widget; ancestor; ancestor = ancestor->parentWidget())
        if (auto* child = qobject_cast<QMdiSubWindow*>(ancestor))
            return child;
    return m_widget->window();
}

bool CQtView::PostViewMessage(const ViewMessage& message)
{
    // The queue owns the event from here on. Events still waiting when the view is destroyed are
    // dropped together with m_receiver, so none reaches a dead view.
    QCoreApplication::postEvent(&m_receiver, new ViewMessageEvent(message));
    return true;
}

bool CQtView::Receiver::event(QEvent* event)
{
    if (event->type() != ViewMessageEvent::EventType())
        return QObject::event(event);
    const ViewMessage& message = static_cast<ViewMessageEvent*>(event)->Message();
    if (message.message == WM_ACTIVATE_FRAME)
        m_view.ActivateFrame();
    else
        m_view.OnViewMessage(message);
    return true;
}

void CQtView::ActivateFrame()
{
    QWidget* frame = FrameWidget();
    if (!frame)
        return;
    if (auto* child = qobject_cast<QMdiSubWindow*>(frame); child && child->mdiArea()) {
        // A window that has just joined the area is shown first: showing activates it.
        if (child->isHidden())
            child->show();
        child->mdiArea()->setActiveSubWindow(child);
    } else {
        frame->show();
        frame->raise();
        frame->activateWindow();
    }
    m_widget->setFocus();
}

void CQtView::DestroyFrame()
{
    // Later, from the event loop: the view may be the one whose handler asked for the close.
    if (QWidget* frame = FrameWidget())
        frame->deleteLater();
}
