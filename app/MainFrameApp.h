// What the main frame needs of the application object: the model type, the settings block it reads
// and keeps up to date, the save mode of multi-close operations, the document templates, the recent
// files and the opening of files. The application is also the last command target the frame's
// router asks. The program's application object is reached through CPcLinkFrameApp; tests give the
// frame their own.
#pragma once
#include <vector>

#include "app/AppSettings.h"
#include "app/Commands.h"
#include "app/PcLinkApp.h"
#include "platform/CString.h"

class CDocument;
class CPcMultiDocTemplate;

class IMainFrameApp : public CCommandTarget {
public:
    virtual int GetModelType() const = 0;
    virtual void SetModelType(int modelType) = 0;
    virtual AppSettings& Settings() = 0;
    // m_nSaveMode (SAVEMODE_*).
    virtual int& SaveMode() = 0;
    // The template of a window family; null when the program has none for it.
    virtual CPcMultiDocTemplate* Template(DocTemplateKind kind) = 0;
    // The recent files by entry (entries may be empty).
    virtual std::vector<CString> RecentFiles() const = 0;
    // Takes recent-file entry `index` out of the list (its file could not be opened).
    virtual void RemoveRecentFile(int index) { (void)index; }
    // Opens `path` with the template that takes it best; null when none could.
    virtual CDocument* OpenDocumentFile(const char* path) = 0;
    // The typed file dialog for the filter string `filterId` ("ext\ndefault name\nfilter"): true
    // with the chosen path.
    virtual bool PromptFileName(bool open, int filterId, CString& path, const char* title,
                                const char* initialFolder) = 0;
    // The main window closes for good (every question answered): the program is ending.
    virtual void BeginEnding() {}
};

// The program's application object as the frame sees it; it also runs the application's own
// commands (About, Communications).
class CPcLinkFrameApp : public IMainFrameApp {
public:
    explicit CPcLinkFrameApp(CPcLinkApp& app) : m_app(app) {}

    int GetModelType() const override { return m_app.GetModelType(); }
    void SetModelType(int modelType) override { m_app.SetModelType(modelType); }
    AppSettings& Settings() override { return m_app.m_settings; }
    int& SaveMode() override { return m_app.m_nSaveMode; }
    CPcMultiDocTemplate* Template(DocTemplateKind kind) override;
    std::vector<CString> RecentFiles() const override;
    void RemoveRecentFile(int index) override { m_app.RecentFiles().Remove(index); }
    CDocument* OpenDocumentFile(const char* path) override { return m_app.OpenDocumentFile(path); }
    bool PromptFileName(bool open, int filterId, CString& path, const char* title,
                        const char* initialFolder) override
    {
        return m_app.PromptFileName(open, UINT(filterId), path, title, initialFolder) != 0;
    }

    void BeginEnding() override { m_app.BeginEnding(); }

    bool OnUpdateCommand(CCmdUI& state) override;
    bool OnCommand(unsigned id) override;

private:
    CPcLinkApp& m_app;
};
