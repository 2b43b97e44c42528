// The program's small document/view framework, without any toolkit: a document holds what one window
// family shows (a path or an untitled title, a modified flag) and the views that show it; a view is
// one window onto a document. The Qt side (app/shell/QtView.h) gives views their windows and their
// posted messages; templates (app/shell/DocTemplate.h) create documents and views.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/CString.h"

class CDocument;
class CPcMultiDocTemplate;

// A message posted to a view: delivered later, in the order posted, by the window system's loop.
// Posted to a view: its window becomes the active one once the events before it are handled (a
// window closing in between would otherwise hand the activation to another).
enum : unsigned { WM_ACTIVATE_FRAME = 0x1901 };

struct ViewMessage {
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    CString text{};  // a text the message carries (a path), owned by the message
};

class CView {
public:
    CView() = default;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;
    // Leaves its document (which closes when this was its last view).
    virtual ~CView();

    CDocument* GetDocument() const { return m_pDocument; }

    // Called once when the view's document is ready to show.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
    // The document changed; `sender` is the view that changed it (or null), `hint` says what.
    virtual void OnUpdate(CView* sender, std::intptr_t hint) { (void)sender, (void)hint; }
    // Queues `message` for this view; false when it cannot be queued.
    virtual bool PostViewMessage(const ViewMessage& message) = 0;
    // A queued message arrives.
    virtual void OnViewMessage(const ViewMessage& message) { (void)message; }
    // Brings the view's window to the front and gives it the focus.
    virtual void ActivateFrame() {}
    // The view's window became the active one (the status bar's model pane follows it).
    virtual void OnActivateView(bool activate) { (void)activate; }
    // Closes the view's window, which destroys the view.
    virtual void DestroyFrame() = 0;

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};

class CDocument {
public:
    CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;
    virtual ~CDocument();

    // A new, empty document: true when it is ready. Documents that take data handed over by their
    // template take it here.
    virtual bool OnNewDocument() { return true; }
    // Reads the document from `path`: true when it is ready.
    virtual bool OnOpenDocument(const char* path) { (void)path; return true; }
    // Whether the document may close: true by default. Documents with unsaved changes ask here.
    virtual bool SaveModified() { return true; }
    // Closes every view and destroys the document.
    virtual void OnCloseDocument();

    const CString& GetPathName() const { return m_strPathName; }
    // Sets the path and, as the title, its file name.
    virtual void SetPathName(const char* path);
    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const char* title);
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true);
    // The title its windows show: the title, with "*" while the document is modified.
    virtual CString GetCaption() const;
    // Called (when set) whenever a document's title or modified mark changes, so that the window
    // captions can follow; one observer for the whole program.
    static void SetChangeObserver(std::function<void()> observer);

    CPcMultiDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& Views() const { return m_views; }
    // Tells every view but `sender` that the document changed.
    void UpdateAllViews(CView* sender, std::intptr_t hint = 0);

private:
    friend class CPcMultiDocTemplate;

    CPcMultiDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_views;
    CString m_strPathName;
    CString m_strTitle;
    bool m_bModified = false;
    bool m_bClosing = false;
};
