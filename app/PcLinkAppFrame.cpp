#include "app/PcLinkAppFrame.h"

#include <QApplication>

#include "app/MainFrame.h"

CMainFrameHost::CMainFrameHost() = default;

CMainFrameHost::~CMainFrameHost()
{
    DestroyMainFrame();
}

void CMainFrameHost::DestroyMainFrame()
{
    m_frame.reset();
}

bool CMainFrameHost::CreateMainFrame()
{
    if (!m_app)
        return false;
    m_frame = std::make_unique<CMainFrame>(*m_app);
    return true;
}

void CMainFrameHost::ShowMainFrame()
{
    if (!m_frame)
        return;
    m_frame->show();
    m_frame->UpdateCommands();
}

void CMainFrameHost::SendFrameCommand(UINT id)
{
    // As the menu would: a command the frame disables in this model type is ignored.
    if (m_frame)
        m_frame->ExecuteCommand(id);
}

void CMainFrameHost::ActivateMainFrame()
{
    if (!m_frame)
        return;
    if (m_frame->isMinimized())
        m_frame->showNormal();
    // The window that last took input: a modal dialog over the frame when one is open.
    QWidget* target = QApplication::activeModalWidget();
    if (!target)
        target = m_frame.get();
    target->raise();
    target->activateWindow();
}
