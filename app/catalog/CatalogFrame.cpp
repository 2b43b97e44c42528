#include "app/catalog/CatalogFrame.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPointer>

#include "app/MainFrame.h"
#include "app/catalog/CatalogCommands.h"
#include "app/catalog/CatalogFont.h"
#include "app/catalog/CatalogView.h"
#include "app/shell/Document.h"

CCatalogFrame::CCatalogFrame(QWidget* window, CCatalogView* view) : QObject(window), m_view(view)
{
    window->installEventFilter(this);
    window->resize(InitialWidth(), window->height());
}

int CCatalogFrame::InitialWidth()
{
    return 32 * QFontMetrics(CatalogListFont()).averageCharWidth();
}

bool CCatalogFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close) {
        // The last window of a catalog asks about its unsaved changes.
        CDocument* document = m_view->GetDocument();
        if (document && document->Views().size() == 1 && !document->SaveModified()) {
            event->ignore();
            return true;
        }
    } else if (event->type() == QEvent::WindowActivate && watched == m_view) {
        m_view->OnActivateView(true);
    }
    return QObject::eventFilter(watched, event);
}

CView* CreateCatalogWindow(CDocument&)
{
    auto* view = new CCatalogView;
    QWidget* window = view;
    if (CMainFrame* mainFrame = GetMainFrame()) {
        // The catalog's menu replaces the main menu while a catalog window is active.
        static QPointer<CMainFrame> menuOwner;
        if (menuOwner != mainFrame) {
            mainFrame->RegisterWindowMenu(IDR_CATALOG_MENU, CatalogWindowMenu());
            menuOwner = mainFrame;
        }
        // The frame activates the view of every document window it holds.
        window = mainFrame->AddDocumentWindow(view);
    } else {
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->show();
    }
    new CCatalogFrame(window, view);
    return view;
}
