// The application side of main-frame tests: six templates of recording documents whose views join
// the frame's window area, settings the frame reads and writes, scripted recent files, and a helper
// that answers the five-button save prompt as a user would.
#pragma once
#include <QTimer>
#include <QWidget>

#include <deque>
#include <memory>
#include <vector>

#include "app/MainFrameApp.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/QtView.h"

class CByteBlock;

// A view that records the messages that reach it.
class FrameTestView : public QWidget, public CQtView {
public:
    FrameTestView() : CQtView(this) {}
    void OnViewMessage(const ViewMessage& message) override { received.push_back(message); }
    std::vector<ViewMessage> received;
};

class FrameTestApp;

// A document that takes what its template hands it, asks about unsaved changes as the save mode
// says (the five-button prompt in mode 1) and handles Save while it is modified.
class RecordingDoc : public CDocument, public CCommandTarget {
public:
    explicit RecordingDoc(FrameTestApp& app) : m_app(app) {}
    ~RecordingDoc() override;

    bool OnNewDocument() override;
    bool SaveModified() override;
    bool OnUpdateCommand(CCmdUI& state) override;
    bool OnCommand(unsigned id) override;

    short generation = 0;
    CObList* list = nullptr;     // owned
    CByteBlock* dib = nullptr;   // owned
    static inline int saves = 0;

private:
    FrameTestApp& m_app;
};

class FrameTestApp : public IMainFrameApp {
public:
    explicit FrameTestApp(int modelType);
    ~FrameTestApp() override;

    int GetModelType() const override { return modelType; }
    void SetModelType(int type) override { modelType = type; }
    AppSettings& Settings() override { return settings; }
    int& SaveMode() override { return saveMode; }
    CPcMultiDocTemplate* Template(DocTemplateKind kind) override;
    std::vector<CString> RecentFiles() const override { return recent; }
    void RemoveRecentFile(int index) override
    {
        if (index >= 0 && index < int(recent.size()))
            recent.erase(recent.begin() + index);
    }
    CDocument* OpenDocumentFile(const char* path) override
    {
        opened.push_back(path);
        return nullptr;
    }
    bool PromptFileName(bool open, int filterId, CString& path, const char*, const char*) override
    {
        prompts.push_back({open, filterId});
        if (promptAnswer.IsEmpty())
            return false;
        path = promptAnswer;
        return true;
    }
    bool OnUpdateCommand(CCmdUI& state) override { return state.id == ID_APP_ABOUT; }
    bool OnCommand(unsigned id) override
    {
        if (id != ID_APP_ABOUT)
            return false;
        ++aboutShown;
        return true;
    }

    // Opens a new document of `kind`, marked modified when asked.
    RecordingDoc* NewDocument(DocTemplateKind kind, bool modified = false);
    int Count(DocTemplateKind kind) { return int(Template(kind)->Documents().size()); }

    int modelType;
    AppSettings settings;
    int saveMode = 0;
    std::vector<CString> recent;
    std::vector<CString> opened;
    struct Prompt {
        bool open;
        int filterId;
    };
    std::vector<Prompt> prompts;
    CString promptAnswer;
    int aboutShown = 0;
    bool refuseNew = false;  // new documents take nothing and fail to open

private:
    std::vector<std::unique_ptr<CPcMultiDocTemplate>> m_templates;
};

// Answers each five-button save prompt that opens with the next queued answer, and records the
// messages it was shown.
class SavePromptAnswerer {
public:
    explicit SavePromptAnswerer(std::deque<int> answers);
    ~SavePromptAnswerer();
    std::vector<QString> shown;
    std::deque<int> answers;

private:
    QTimer m_timer;
};
