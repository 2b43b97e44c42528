// The application object's dialogs on Qt widgets: the file dialog of PromptFileName, the About box
// and the Communications dialog.
#pragma once
#include "app/PcLinkApp.h"

class QWidget;

class CAppDialogs : public IAppDialogs {
public:
    // Dialogs open over the main window that `owner` returns (may return null).
    explicit CAppDialogs(std::function<QWidget*()> owner = {}) : m_owner(std::move(owner)) {}

    bool RunFileDialog(const PromptFileRequest& request, CString& path) override;
    void RunAboutBox() override;
    bool RunCommDialog(CommDialogFields& fields) override;

private:
    QWidget* Owner() const { return m_owner ? m_owner() : nullptr; }
    std::function<QWidget*()> m_owner;
};
