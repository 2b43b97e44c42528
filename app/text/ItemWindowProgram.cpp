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
    if (CMainFrame* mainFrame = GetMainFrame())
        mainFrame->RegisterWindowMenu(DocTemplateResourceId(TEMPLATE_TEXT), TextWindowMenu());
}
} // namespace

CView* CreateTextWindow(CDocument&)
{
    RegisterItemMenu();
    auto* view = new CTextView;
    CreateItemFrame(view, view, [view] { view->OnActivateView(true); });
    return view;
}

CView* CreateGridWindow(CDocument&)
{
    RegisterItemMenu();
    auto* view = new CFlexView;
    CreateItemFrame(view, view, [view] { view->OnActivateView(true); });
    return view;
}

void InstallItemWindows(CPcLinkApp& app, IItemWindowHost* host)
{
    SetItemWindowHost(host);
    app.SetTemplateFactories(
        TEMPLATE_TEXT, [] { return std::make_unique<CTextDoc>(); }, CreateTextWindow);
    app.SetTemplateFactories(
        TEMPLATE_GRID, [] { return std::make_unique<CFlexDoc>(); }, CreateGridWindow);
}
