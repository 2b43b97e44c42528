// What the image windows need of the program around them: the save mode of a multi-close, the
// kept print ratio, the file dialog of the application, the recent-file list, the data folder, the
// printer and the main window's MDI area. The program installs its host (ImageAppHost.h).
#pragma once
#include "platform/CString.h"

class QMdiArea;
class QPrinter;

// How a document that is about to close leaves the save question.
enum class SaveQuestionResult {
    save,    // save it, then close it (unless saving fails)
    discard, // close it without saving
    cancel,  // keep it open
};

class IImageHost {
public:
    virtual ~IImageHost() = default;

    // Asks whether to save a modified document, `question` being the text to show, in the way the
    // application's save mode asks while several documents close in one go (a message box, the
    // five-button save prompt, or no question at all).
    virtual SaveQuestionResult AskToSave(const CString& question) = 0;
    // The print ratio that new image windows take, and the one a window chose last.
    virtual void GetImageRatio(int& numerator, int& denominator) = 0;
    virtual void SetImageRatio(int numerator, int denominator) = 0;
    // The data folder (ends with '/').
    virtual CString GetDataFolder() = 0;
    // The application's file dialog: `filterId` names "default extension\ndefault name\nfilter";
    // `path` comes in as the proposed name and goes out as the chosen path. False on Cancel.
    virtual bool PromptFileName(bool open, int filterId, CString& path, const char* title,
                                const char* initialFolder) = 0;
    virtual void AddToRecentFileList(const char* path) = 0;
    // The printer that Print uses (null when there is none).
    virtual QPrinter* Printer() = 0;
    // The workspace that image windows open in (null: they open as top-level windows).
    virtual QMdiArea* MdiArea() = 0;
    // Empties the status bar's model pane (when an image window becomes active).
    virtual void ClearStatusPane() {}
    // Cascades or tiles the workspace's windows (57650, 57651, 57652) and keeps the choice as the
    // window-arrangement setting; false when there is no workspace to arrange.
    virtual bool ArrangeWindows(unsigned command)
    {
        (void)command;
        return false;
    }
};

// The installed host (the default host until the program installs its own).
IImageHost& ImageHost();
// Installs a host (the caller keeps ownership); null puts the default host back.
void SetImageHost(IImageHost* host);

// The host used while the program has installed none: every question is cancelled, the print ratio
// is kept in memory from 1 / 1, and there is no file dialog, recent-file list, printer or workspace.
class DefaultImageHost : public IImageHost {
public:
    SaveQuestionResult AskToSave(const CString&) override { return SaveQuestionResult::cancel; }
    void GetImageRatio(int& numerator, int& denominator) override;
    void SetImageRatio(int numerator, int denominator) override;
    CString GetDataFolder() override;
    bool PromptFileName(bool, int, CString&, const char*, const char*) override { return false; }
    void AddToRecentFileList(const char*) override {}
    QPrinter* Printer() override { return nullptr; }
    QMdiArea* MdiArea() override { return nullptr; }

private:
    int m_numerator = 1;
    int m_denominator = 1;
};
