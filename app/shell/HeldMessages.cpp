/*
 * Stands in for the installed user interface and collects its plain OK messages, while every other
 * call goes down the chain of holders to the first interface that is none. The constructor and
 * destructor keep that chain linked in both directions. Held messages are not shown when a holder
 * ends, so its creator must read them before that.
 */
#include "app/shell/HeldMessages.h"

#include "platform/Types.h"

// The installed interface is read before SetUserInterface replaces it; the cast yields null when
// it is not a holder.
CHeldMessages::CHeldMessages() : m_user(&UserInterface()), m_below(dynamic_cast<CHeldMessages*>(m_user))
{
    if (m_below)
        m_below->m_above = this;
    SetUserInterface(this);
}

CHeldMessages::~CHeldMessages()
{
    // The links were set while both ends lived: what it stands in for is not looked at here, as it
    // may have ended already when it is no holder.
    if (m_below)
        m_below->m_above = m_above;
    // With A, B and C stacked in that order, ending B makes C forward to A and leaves C installed.
    if (m_above) {
        m_above->m_user = m_user;
        m_above->m_below = m_below;
    } else if (&UserInterface() == this) {
        // Reached only without a newer holder, and only if no other interface has been installed
        // since.
        SetUserInterface(m_user);
    }
}

int CHeldMessages::MessageBox(const CString& text, unsigned style, unsigned helpId)
{
    // Only the type bits count, so MB_OK with an icon is held while a Yes/No question is passed
    // on.
    if ((style & MB_TYPEMASK) != MB_OK)
        return m_user->MessageBox(text, style, helpId);
    m_held.push_back({text, style, helpId});
    // The caller goes on as if the user had pressed OK, the one button such a message has.
    return IDOK;
}

int CHeldMessages::OverwriteQuestion(const CString& text, bool allowAll)
{
    return m_user->OverwriteQuestion(text, allowAll);
}

std::unique_ptr<IProgressWindow> CHeldMessages::CreateProgressWindow(const CString& caption)
{
    return m_user->CreateProgressWindow(caption);
}

void CHeldMessages::EnableMainWindow(bool enable)
{
    m_user->EnableMainWindow(enable);
}

bool CHeldMessages::IsMainWindowEnabled()
{
    return m_user->IsMainWindowEnabled();
}

bool CHeldMessages::FileDialog(const FileDialogRequest& request, std::vector<CString>& paths)
{
    return m_user->FileDialog(request, paths);
}

void CHeldMessages::PumpEvents()
{
    m_user->PumpEvents();
}

int CHeldMessages::FileExistsQuestion(CString& name)
{
    return m_user->FileExistsQuestion(name);
}

bool CHeldMessages::EditFolderDialog(const CString& title, CString& folder,
                                     const std::function<bool(CString&)>& accept)
{
    return m_user->EditFolderDialog(title, folder, accept);
}

bool CHeldMessages::SaveTypeDialog(const FileDialogRequest& request, CString& path, short& saveType)
{
    return m_user->SaveTypeDialog(request, path, saveType);
}

bool CHeldMessages::CsvOpenDialog(const CsvOpenRequest& request, CsvOpenAnswer& answer,
                                  const std::function<bool(CsvOpenAnswer&)>& accept)
{
    return m_user->CsvOpenDialog(request, answer, accept);
}
