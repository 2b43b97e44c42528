// A user interface that holds back the plain messages (an OK button alone) shown through it and
// hands everything else (questions, dialogs, progress windows, the event pump) on to the one it
// stands in for. It is installed for as long as it lives, so that the code run meanwhile shows its
// failures to whoever installed it: a file opener that turns them into one message naming the
// file, the main window that closes while a transfer ends.
//
// Holders stack: each stands in for the one below it (a holder or the interface installed before
// the first), and the newest live one is installed. They may end in any order: a holder that ends
// while a newer one lives unlinks itself, and the newer one stands in for what it stood in for.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/UserInterface.h"

class CHeldMessages : public IUserInterface {
public:
    // Takes the place of the installed user interface.
    CHeldMessages();
    // Leaves the stack: puts back the one it stood in for when it is the installed one, else hands
    // that one to the newer holder above it.
    ~CHeldMessages() override;
    CHeldMessages(const CHeldMessages&) = delete;
    CHeldMessages& operator=(const CHeldMessages&) = delete;

    struct Held {
        CString text;
        unsigned style;
        unsigned helpId;
    };
    const std::vector<Held>& HeldTexts() const { return m_held; }

    int MessageBox(const CString& text, unsigned style, unsigned helpId) override;
    int OverwriteQuestion(const CString& text, bool allowAll) override;
    std::unique_ptr<IProgressWindow> CreateProgressWindow(const CString& caption) override;
    void EnableMainWindow(bool enable) override;
    bool IsMainWindowEnabled() override;
    bool FileDialog(const FileDialogRequest& request, std::vector<CString>& paths) override;
    void PumpEvents() override;
    int FileExistsQuestion(CString& name) override;
    bool EditFolderDialog(const CString& title, CString& folder,
                          const std::function<bool(CString&)>& accept) override;
    bool SaveTypeDialog(const FileDialogRequest& request, CString& path, short& saveType) override;
    bool CsvOpenDialog(const CsvOpenRequest& request, CsvOpenAnswer& answer,
                       const std::function<bool(CsvOpenAnswer&)>& accept) override;

private:
    // What it stands in for; that one when it is a holder (nullptr: none); the holder made on top
    // of it while it lives (nullptr: none).
    IUserInterface* m_user;
    CHeldMessages* m_below;
    CHeldMessages* m_above = nullptr;
    std::vector<Held> m_held;
};
