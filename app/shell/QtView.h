// The Qt side of a view: its messages are queued as events of the window system's loop, and its
// frame is the MDI child window around it (or its own top-level window).
#pragma once
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "app/shell/Document.h"

// The event that carries a posted view message.
class ViewMessageEvent : public QEvent {
public:
    explicit ViewMessageEvent(const ViewMessage& message) : QEvent(EventType()), m_message(message) {}
    static QEvent::Type EventType();
    const ViewMessage& Message() const { return m_message; }

private:
    ViewMessage m_message;
};

class CQtView : public CView {
public:
    // `widget` is the view's own window (usually the object that derives from this class).
    explicit CQtView(QWidget* widget);

    QWidget* ViewWidget() const { return m_widget; }
    // The window that closes with the view: the MDI child around it, else its top-level window.
    QWidget* FrameWidget() const;

    bool PostViewMessage(const ViewMessage& message) override;
    void ActivateFrame() override;
    void DestroyFrame() override;

private:
    class Receiver : public QObject {
    public:
        explicit Receiver(CQtView& view) : m_view(view) {}
        bool event(QEvent* event) override;

    private:
        CQtView& m_view;
    };

    QPointer<QWidget> m_widget;
    Receiver m_receiver;
};
