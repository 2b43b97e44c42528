/*
 * Adapts the application object to the interface the main frame uses, holding only a reference to
 * it, and answers state queries and execution for the same two command ids.
 */
#include "app/MainFrameApp.h"

#include "app/PcLinkAppRules.h"

CPcMultiDocTemplate* CPcLinkFrameApp::Template(DocTemplateKind kind)
{
    switch (kind) {
    case TEMPLATE_CATALOG:
        return m_app.m_pCatalogTemplate;
    case TEMPLATE_TEXT:
        return m_app.m_pTextTemplate;
    case TEMPLATE_IMAGE:
        return m_app.m_pImageTemplate;
    case TEMPLATE_GRID:
        return m_app.m_pGridTemplate;
    case TEMPLATE_CALCULATOR_BROWSER:
        return m_app.m_pCalculatorBrowserTemplate;
    case TEMPLATE_PC_BROWSER:
        return m_app.m_pPcBrowserTemplate;
    // TEMPLATE_COUNT, the frame's value for no active window, ends here as null.
    default:
        return nullptr;
    }
}

std::vector<CString> CPcLinkFrameApp::RecentFiles() const
{
    std::vector<CString> files;
    const CRecentFileList& list = m_app.RecentFiles();
    // Empty entries are copied too, so a position in the result stays the index RemoveRecentFile
    // takes.
    for (int i = 0; i < list.GetSize(); ++i)
        files.push_back(list[i]);
    return files;
}

bool CPcLinkFrameApp::OnUpdateCommand(CCmdUI& state)
{
    if (state.id != ID_APP_ABOUT && state.id != ID_LINK_COMMUNICATIONS)
        return false;
    // Only the model type is filled in; a rule that reads another field would see its default.
    CommandContext context;
    context.nModelType = m_app.GetModelType();
    const CommandUpdate update = UpdateAppCommand(state.id, context);
    state.enabled = update.bEnabled;
    state.checked = update.bChecked;
    return update.bHandled;
}

bool CPcLinkFrameApp::OnCommand(unsigned id)
{
    switch (id) {
    case ID_APP_ABOUT:
        m_app.OnAppAbout();
        return true;
    case ID_LINK_COMMUNICATIONS:
        m_app.OnCommunications();
        return true;
    // False leaves the command unhandled for the router.
    default:
        return false;
    }
}
