// The user-interface seam on Qt widgets: message boxes, the overwrite question, progress windows,
// file dialogs and the event pump, owned by the program's main window.
#pragma once
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

#include "platform/FileTypeFilters.h"
#include "platform/UserInterface.h"

class QtUserInterface : public IUserInterface {
public:
    // The main window owns the dialogs (may be null before the window exists).
    void SetMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }
    QWidget* MainWindow() const { return m_mainWindow; }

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
    QPointer<QWidget> m_mainWindow;
};

// Calculator and PC text arrive as bytes; the windows show them as Latin-1.
QString ToQString(const CString& text);
CString FromQString(const QString& text);
// File paths come and go in the system's own encoding.
CString PathFromQString(const QString& path);

// The file types as the toolkit's file dialogs read them: each label with its patterns in
// parentheses, separated by spaces ("Bitmap file (*.bmp;*.dib)" becomes "Bitmap file (*.bmp *.dib)");
// a pattern list that closes the label is replaced, so the patterns show once.
QStringList ToolkitNameFilters(const std::vector<FileTypeFilter>& types);
