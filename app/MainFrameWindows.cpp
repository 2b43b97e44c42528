// The main frame's handling of its document windows as a desktop user meets them: the captions
// that follow each document's title and modified mark, the numbered window list of the Window
// menu, switching windows from the keyboard, and the model pane that follows the active window.
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include "app/MainFrame.h"
#include "app/PcLinkAppStrings.h"
#include "app/shell/Document.h"
#include "platform/StringTable.h"

namespace {
// Marks the actions of the window list, which are made anew each time the menu opens.
const char* const kWindowListProperty = "kesWindowList";

// Window titles and the status line: captions hold file names in the system's own encoding.
QString LocalText(const CString& text)
{
    return QString::fromLocal8Bit(text.GetString());
}

// The document shown in `window` (null for a window whose document has gone).
CDocument* DocumentOf(const QMdiSubWindow* window)
{
    auto* view = window ? dynamic_cast<CView*>(window->widget()) : nullptr;
    return view ? view->GetDocument() : nullptr;
}
} // namespace

void CMainFrame::CreateWindowSwitching()
{
    const auto addSwitch = [this](const char* first, const char* second, void (QMdiArea::*move)()) {
        auto* action = new QAction(this);
        action->setShortcuts({QKeySequence(QString::fromLatin1(first), QKeySequence::PortableText),
                              QKeySequence(QString::fromLatin1(second), QKeySequence::PortableText)});
        action->setShortcutContext(Qt::ApplicationShortcut);
        connect(action, &QAction::triggered, m_mdiArea, move);
        addAction(action);
    };
    addSwitch("Ctrl+F6", "Ctrl+Tab", &QMdiArea::activateNextSubWindow);
    addSwitch("Ctrl+Shift+F6", "Ctrl+Shift+Tab", &QMdiArea::activatePreviousSubWindow);
}

QMdiSubWindow* CMainFrame::CurrentWindow() const
{
    // The workspace has no active window while another program has the focus, but its current one
    // stays: the document the user works on, whose title and menus stay with it.
    if (QMdiSubWindow* active = m_mdiArea->activeSubWindow())
        return active;
    return m_applicationInactive ? m_mdiArea->currentSubWindow() : nullptr;
}

void CMainFrame::OnSubWindowActivated()
{
    // The activated window's view tells the model pane its model at once, a window just opened
    // included.
    if (CView* view = ActiveView(); view && view->GetDocument())
        view->OnActivateView(true);
    RefreshCaptions();
    UpdateCommands();
}

void CMainFrame::ScheduleCaptionRefresh()
{
    if (m_captionRefreshPending)
        return;
    m_captionRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_captionRefreshPending = false;
        RefreshCaptions();
    });
}

void CMainFrame::RefreshCaptions()
{
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (const CDocument* document = DocumentOf(window))
            window->setWindowTitle(LocalText(document->GetCaption()));
    }
    QString title = LocalText(LoadResString(IDS_FRAME_TITLE));
    if (const CDocument* document = DocumentOf(CurrentWindow()))
        title += QStringLiteral(" - [%1]").arg(LocalText(document->GetCaption()));
    setWindowTitle(title);
}

std::vector<QMdiSubWindow*> CMainFrame::DocumentWindows() const
{
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (DocumentOf(window))
            windows.push_back(window);
    }
    return windows;
}

DocTemplateKind CMainFrame::ActiveWindowKind() const
{
    const CDocument* document = DocumentOf(CurrentWindow());
    for (int kind = 0; document && kind < TEMPLATE_COUNT; ++kind) {
        if (document->GetDocTemplate() == m_app.Template(DocTemplateKind(kind)))
            return DocTemplateKind(kind);
    }
    return TEMPLATE_COUNT;
}

QMenu* CMainFrame::WindowMenu() const
{
    for (QAction* action : menuBar()->actions()) {
        if (action->menu() && action->text() == QStringLiteral("&Window"))
            return action->menu();
    }
    return nullptr;
}

void CMainFrame::FillWindowList(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (action->property(kWindowListProperty).toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    const std::vector<QMdiSubWindow*> windows = DocumentWindows();
    if (windows.empty())
        return;
    QAction* separator = menu->addSeparator();
    separator->setProperty(kWindowListProperty, true);
    QMdiSubWindow* active = CurrentWindow();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        // The first nine are reached by their digit; a '&' of a title shows as itself.
        const QString title = LocalText(DocumentOf(window)->GetCaption()).replace('&', QStringLiteral("&&"));
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QString::number(i + 1);
        QAction* action = menu->addAction(number + ' ' + title);
        action->setProperty(kWindowListProperty, true);
        action->setCheckable(true);
        action->setChecked(window == active);
        QPointer<QMdiSubWindow> target(window);
        connect(action, &QAction::triggered, this, [this, target] {
            if (target)
                m_mdiArea->setActiveSubWindow(target);
        });
    }
}

void CMainFrame::ShowStatusMessage(const CString& text)
{
    m_messagePane->setText(LocalText(text));
    statusBar()->showMessage(LocalText(text));
}

void CMainFrame::AnnounceModelType()
{
    const CommandRow* row = nullptr;
    for (unsigned id : {ID_MODEL_GEN7, ID_MODEL_GEN4, ID_MODEL_GEN5}) {
        if (ModelTypeOfCommand(id) == m_nModelType)
            row = FindCommand(id);
    }
    if (!row)
        return;
    CString model;
    for (const char* c = row->text; *c; ++c) {
        if (*c != '&')
            model += *c;
    }
    SetModelPaneText(model);
    CString text;
    text.Format("The model type is %s; Tool > Model Type changes it.", model.GetString());
    ShowStatusMessage(text);
}

void TellFileWritten(const CString& path)
{
    if (CMainFrame* frame = GetMainFrame()) {
        CString text;
        text.Format("Written to %s", path.GetString());
        frame->ShowStatusMessage(text);
    }
}
