/*
 * Gives an item view its window and runs the commands such views share. CreateItemFrame picks the
 * window and hangs a CItemFrame on it, whose event filter puts the document's save question before
 * a close. UpdateItemViewCommand and RunItemViewCommand switch over the same ids, so an id added
 * to one needs a case in the other.
 */
#include "app/shell/ItemFrame.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>

#include <utility>

#include "app/MainFrame.h"
#include "app/shell/Document.h"
#include "app/shell/ItemWindowHost.h"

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
            // Returning true keeps the close event from the window, and the ignored event tells Qt
            // that the window stays open.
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
        // A window without a main frame deletes itself when it closes.
        widget->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The window is the QObject parent, so it deletes this filter along with itself.
    new CItemFrame(window, view);
}

bool UpdateItemViewCommand(CCmdUI& state)
{
    switch (state.id) {
    case ID_FILE_CLOSE:
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_TILE_VERT:
        return true;
    case ID_FILE_PRINT:
        state.enabled = ItemWindowHost().Printer() != nullptr;
        return true;
    default:
        return false;
    }
}

bool RunItemViewCommand(unsigned id, QWidget* frame, const std::function<void(QPrinter&)>& print)
{
    switch (id) {
    case ID_FILE_CLOSE:
        if (frame)
            frame->close();
        // The id counts as handled even without a frame to close.
        return true;
    case ID_FILE_PRINT:
        if (QPrinter* printer = ItemWindowHost().Printer()) {
            // No page numbers to choose.
            QPrintDialog dialog(printer, frame);
            dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
            if (dialog.exec() == QDialog::Accepted)
                print(*printer);
        }
        return true;
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_TILE_VERT:
        ItemWindowHost().ArrangeWindows(int(id));
        return true;
    default:
        return false;
    }
}
