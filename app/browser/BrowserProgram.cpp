/*
 * Builds the windows of both memory browsers and ties them to the application's templates.
 * InstallBrowserWindows registers a document maker and a view maker for each template. Both view
 * makers run through CreateBrowserWindow, which puts the view into a main frame window, or leaves
 * it as its own window when there is no main frame. Either way a CBrowserFrame is attached that
 * swallows close events.
 */
#include "app/browser/BrowserProgram.h"

#include <QEvent>
#include <QMdiSubWindow>

#include "app/MainFrame.h"
#include "app/PcLinkApp.h"
#include "app/browser/BrowserDocs.h"
#include "app/browser/DataComputerView.h"
#include "app/browser/ItemCommandRules.h"

namespace {
// A browser view in its window; `kind` gives the window's small picture.
CView* CreateBrowserWindow(CBrowserView* view, int kind)
{
    QWidget* window = view;
    if (CMainFrame* mainFrame = GetMainFrame()) {
        // Both browsers register the same menu under the PC browser's resource id.
        mainFrame->RegisterWindowMenu(DocTemplateResourceId(TEMPLATE_PC_BROWSER), BrowserWindowMenu());
        window = mainFrame->AddDocumentWindow(view);
        // The call replaces the whole set of flags, so a button not named here, such as Close, is
        // not requested.
        window->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinMaxButtonsHint);
    } else {
        view->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->setWindowIcon(BrowserNodeIcon(kind));
    // The window becomes the filter's parent and deletes it, so no pointer is kept.
    new CBrowserFrame(window);
    return view;
}
} // namespace

const std::vector<MenuNode>& BrowserWindowMenu()
{
    using namespace menus;
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<MenuNode> menu = {
        Popup("&File", {Command(ID_FILE_OPEN), Command(ID_FILE_CLOSE), Separator(),
                        Popup("CS&V", {Command(ID_CSV_SAVE), Command(ID_CSV_LOAD)}), Separator(),
                        Command(ID_FILE_PRINT_SETUP), Separator(), RecentFiles(), Separator(),
                        Command(ID_APP_EXIT)}),
        Popup("&Edit", {Command(ID_EDIT_CUT), Command(ID_EDIT_COPY), Command(ID_EDIT_PASTE),
                        Command(ID_EDIT_DELETE), Separator(), Command(ID_EDIT_SELECT_ALL)}),
        Popup("&Item", {Command(ID_ITEM_NEW), Command(ID_ITEM_OPEN)}),
        Popup("&Link", {Command(ID_LINK_SCREEN_CAPTURE), Separator(), Command(ID_LINK_COMMUNICATIONS)}),
        Popup("&View", {Command(ID_VIEW_KEYPAD)}),
        Popup("&Tool", {ModelTypePopup(),
                        Popup("&Convert", {Command(ID_BROWSER_CONVERT_GEN4), Command(ID_BROWSER_CONVERT_GEN5)})}),
        WindowPopup(),
        HelpPopup(),
    };
    return menu;
}

CBrowserFrame::CBrowserFrame(QWidget* window) : QObject(window)
{
    window->installEventFilter(this);
}

bool CBrowserFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Ignoring the event marks the close as refused; returning true keeps it from the window's own
    // handler, which could accept it again.
    if (event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

CView* CreatePcBrowserWindow(CDocument&)
{
    return CreateBrowserWindow(new CDataComputerView, NODE_COMPUTER);
}

CView* CreateCalculatorBrowserWindow(CDocument&)
{
    return CreateBrowserWindow(new CDataHw517View, NODE_CALCULATOR);
}

void InstallBrowserWindows(CPcLinkApp& app)
{
    app.SetTemplateFactories(
        TEMPLATE_PC_BROWSER, [] { return std::make_unique<CDataComputerDoc>(); }, CreatePcBrowserWindow);
    app.SetTemplateFactories(
        TEMPLATE_CALCULATOR_BROWSER, [] { return std::make_unique<CDataHw517Doc>(); },
        CreateCalculatorBrowserWindow);
}
