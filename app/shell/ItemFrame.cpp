#include "app/shell/ItemFrame.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

#include "app/MainFrame.h"
#include "app/shell/Document.h"

CItemFrame::CItemFrame(QWidget* window, CView* view) : QObject(window), m_view(view)
{
    window->installEventFilter(this);
}

bool CItemFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close) {
        CDocument* document = m_view->GetDocument();
        if (document && !document->SaveModified()) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CreateItemFrame(QWidget* widget, CView* view, std::function<void()> onActivate)
{
    QWidget* window = widget;
    if (CMainFrame* mainFrame = GetMainFrame()) {
        window = mainFrame->AddDocumentWindow(widget);
        if (auto* child = qobject_cast<QMdiSubWindow*>(window))
            QObject::connect(child, &QMdiSubWindow::aboutToActivate, widget, std::move(onActivate));
    } else {
        widget->setAttribute(Qt::WA_DeleteOnClose);
    }
    new CItemFrame(window, view);
}
