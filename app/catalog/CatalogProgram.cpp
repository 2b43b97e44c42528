/*
 * Answers the catalog windows' host calls by passing them to the application object, and to the
 * main frame for the model pane and the window arrangement. InstallCatalogWindows publishes the
 * host and then gives the catalog template the factories for its documents and windows. The host
 * keeps only a reference to the application, which must therefore outlive it.
 */
#include "app/catalog/CatalogProgram.h"

#include <QApplication>
#include <QCursor>

#include "app/MainFrame.h"
#include "app/PcLinkApp.h"
#include "app/PcLinkAppStrings.h"
#include "app/catalog/CatalogDoc.h"
#include "app/catalog/CatalogFrame.h"
#include "app/shell/SaveConfirmDlg.h"
#include "common/Messages.h"
#include "common/link/ConnectDevice.h"
#include "data/ObListEx.h"
#include "platform/StringTable.h"

CObList* CProgramCatalogHost::ClipList()
{
    return m_app.GetClipList();
}

void CProgramCatalogHost::SetClipSource(int source)
{
    m_app.SetClipSource(source);
}

CObList* CProgramCatalogHost::DropList()
{
    return m_app.GetDropList();
}

int CProgramCatalogHost::GetDropItemCount()
{
    return m_app.GetDropItemCount();
}

void CProgramCatalogHost::SetDropItemCount(int count)
{
    m_app.SetDropItemCount(count);
}

int CProgramCatalogHost::GetModelType()
{
    return m_app.GetModelType();
}

SaveStep CProgramCatalogHost::SaveRule(const CString& name)
{
    // The callback holds the name by reference, so it may run only while this call lasts.
    return m_app.RunSaveRule([&name](SaveQuestion question) {
        if (question != SAVEQUESTION_PROMPT)
            return ConfirmMessage(MB_YESNOCANCEL, IDS_ASK_TO_SAVE, name.GetString());
        CString text;
        // The prompt dialog takes finished text, so the name is put into the string here;
        // ConfirmMessage above gets the string's id and the name separately.
        text.Format(LoadResString(IDS_ASK_TO_SAVE).GetString(), name.GetString());
        CSaveConfirmDlg prompt(GetMainFrame());
        prompt.SetMessage(text);
        return prompt.DoModal();
    });
}

CPcMultiDocTemplate* CProgramCatalogHost::CatalogTemplate()
{
    return m_app.m_pCatalogTemplate;
}

CPcMultiDocTemplate* CProgramCatalogHost::ItemTemplate(int viewKind)
{
    return viewKind == 1 ? m_app.m_pTextTemplate : viewKind == 2 ? m_app.m_pGridTemplate : nullptr;
}

void CProgramCatalogHost::SetModelPane(const CString& text)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetModelPaneText(text);
}

void CProgramCatalogHost::TellFileWritten(const CString& path)
{
    ::TellFileWritten(path);
}

void CProgramCatalogHost::FillSerialRun(tagCONNECT_DEVICE& device)
{
    // Only the comm part is written; the rest of the description stays as the caller set it.
    device.comm = m_app.m_settings.comm;
}

CString CProgramCatalogHost::DataFolder()
{
    return m_app.GetDataFolder();
}

void CProgramCatalogHost::ArrangeWindows(int commandId)
{
    // Stored before the frame is looked up, so the choice is kept even when there is no main
    // window to arrange.
    m_app.m_settings.nWindowArrange = commandId;
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    // Any command other than cascade tiles, and tiles horizontally only for ID_WINDOW_TILE_HORZ.
    if (commandId == ID_WINDOW_CASCADE)
        frame->Cascade();
    else
        frame->Tile(commandId == ID_WINDOW_TILE_HORZ);
}

void CProgramCatalogHost::SetWaitCursor(bool wait)
{
    // Qt stacks override cursors, so each call with true needs one matching call with false;
    // nested pairs work, but a missed false leaves the wait cursor showing.
    if (wait)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

void InstallCatalogWindows(CPcLinkApp& app, ICatalogHost* host)
{
    SetCatalogHost(host);
    app.SetTemplateFactories(
        TEMPLATE_CATALOG, [] { return std::make_unique<CCatalogDoc>(); },
        [](CDocument& document) { return CreateCatalogWindow(document); });
}
