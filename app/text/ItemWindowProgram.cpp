/*
 * Ties the text and grid windows to the application. CProgramItemHost passes the windows' requests
 * on to the catalog host, the settings or the printer. InstallItemWindows sets the host and then
 * the factories, whose view makers go through CreateItemWindow: it registers the menu, makes the
 * view and puts it in an item frame.
 */
#include "app/text/ItemWindowProgram.h"

#include "app/MainFrame.h"
#include "app/PcLinkApp.h"
#include "app/grid/FlexDoc.h"
#include "app/grid/FlexView.h"
#include "app/shell/ItemFrame.h"
#include "app/text/TextDoc.h"
#include "app/text/TextMenu.h"
#include "app/text/TextView.h"

SaveStep CProgramItemHost::SaveRule(const CString& name)
{
    return m_shared.SaveRule(name);
}

void CProgramItemHost::SetModelPane(const CString& text)
{
    m_shared.SetModelPane(text);
}

int CProgramItemHost::GetFontHeight()
{
    return m_app.m_settings.nFontHeight;
}

void CProgramItemHost::SetFontHeight(int height)
{
    m_app.m_settings.nFontHeight = height;
}

void CProgramItemHost::ArrangeWindows(int commandId)
{
    m_shared.ArrangeWindows(commandId);
}

QPrinter* CProgramItemHost::Printer()
{
    return &ProgramPrinter();
}

void CProgramItemHost::SetWaitCursor(bool wait)
{
    m_shared.SetWaitCursor(wait);
}

namespace {
// Menu 130 replaces the main menu while a text or grid window is active.
void RegisterItemMenu()
{
    // Repeated for each new window; without a main frame nothing is registered.
    if (CMainFrame* mainFrame = GetMainFrame())
        mainFrame->RegisterWindowMenu(DocTemplateResourceId(TEMPLATE_TEXT), TextWindowMenu());
}

// A text or grid view in its item frame, activated whenever the frame is.
template <class View>
CView* CreateItemWindow()
{
    RegisterItemMenu();
    auto* view = new View;
    // The callback keeps a plain pointer to the view, so it must not be called after the view is
    // gone.
    CreateItemFrame(view, view, [view] { view->OnActivateView(true); });
    return view;
}
} // namespace

CView* CreateTextWindow(CDocument&)
{
    return CreateItemWindow<CTextView>();
}

CView* CreateGridWindow(CDocument&)
{
    return CreateItemWindow<CFlexView>();
}

void InstallItemWindows(CPcLinkApp& app, IItemWindowHost* host)
{
    // A null host removes only the host: the factories are set again as before.
    SetItemWindowHost(host);
    app.SetTemplateFactories(
        TEMPLATE_TEXT, [] { return std::make_unique<CTextDoc>(); }, CreateTextWindow);
    app.SetTemplateFactories(
        TEMPLATE_GRID, [] { return std::make_unique<CFlexDoc>(); }, CreateGridWindow);
}
