#include "app/image/ImageFrame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QTimer>

#include "app/image/ImageHost.h"
#include "app/shell/Document.h"
#include "app/shell/QtView.h"

CImageFrame::CImageFrame(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    connect(this, &QMdiSubWindow::aboutToActivate, this, [] { ImageHost().ClearStatusPane(); });
}

void CImageFrame::LimitToContent(const QSize& content)
{
    // The frame's edges and caption: what the frame adds around its content (known once the frame
    // is in its workspace).
    ensurePolished();
    const QMargins edges = contentsMargins();
    setMaximumSize(content.width() + edges.left() + edges.right(),
                   content.height() + edges.top() + edges.bottom());
}

void CImageFrame::ShowIn(QMdiArea* area, const QSize& content)
{
    if (area) {
        if (QMdiSubWindow* active = area->activeSubWindow(); active && active->isMaximized())
            active->showNormal();
        if (!mdiArea())
            area->addSubWindow(this);
    }
    LimitToContent(content);
    QSize start = maximumSize();
    if (area)
        start = start.boundedTo(area->viewport()->size().expandedTo(minimumSizeHint()));
    resize(start);
    showNormal();
    if (area)
        area->setActiveSubWindow(this);
    else
        activateWindow();
}

void CImageFrame::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    // Image windows are never shown maximised: the workspace maximises a window that comes up
    // while another is maximised, so this one is put back at once.
    if (event->type() == QEvent::WindowStateChange && isMaximized())
        QTimer::singleShot(0, this, [this] {
            if (isMaximized())
                showNormal();
        });
}

void CImageFrame::closeEvent(QCloseEvent* event)
{
    // The document asks whether to save; its answer Cancel keeps the window.
    if (auto* view = dynamic_cast<CView*>(widget())) {
        if (CDocument* document = view->GetDocument(); document && !document->SaveModified()) {
            event->ignore();
            return;
        }
    }
    QMdiSubWindow::closeEvent(event);
}
