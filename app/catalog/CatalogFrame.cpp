#include "app/catalog/CatalogFrame.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMdiArea>

#include "app/catalog/CatalogView.h"
#include "app/shell/Document.h"

CCatalogFrame::CCatalogFrame(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_view = new CCatalogView(this);
    setWidget(m_view);
    resize(InitialWidth(), height());
    QObject::connect(this, &QMdiSubWindow::aboutToActivate, m_view, [this] { m_view->OnActivateView(true); });
}

int CCatalogFrame::InitialWidth()
{
    return 32 * QFontMetrics(QFontDatabase::systemFont(QFontDatabase::FixedFont)).averageCharWidth();
}

void CCatalogFrame::closeEvent(QCloseEvent* event)
{
    // The last window of a catalog asks about its unsaved changes.
    CDocument* document = m_view->GetDocument();
    if (document && document->Views().size() == 1 && !document->SaveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

CView* CreateCatalogWindow(CDocument&, QMdiArea* area)
{
    auto* frame = new CCatalogFrame;
    if (area) {
        area->addSubWindow(frame);
    }
    frame->show();
    return frame->View();
}
