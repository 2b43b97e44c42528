/*
 * Keeps the links between a document and its views equal at both ends and ties the document's life
 * to them. Removing the last view closes and deletes the document, while closing the document
 * destroys its views. Changes of title or modified flag go to one observer shared by the whole
 * program.
 */
#include "app/shell/Document.h"

#include <algorithm>

#include "app/shell/DocTemplate.h"

namespace {
std::function<void()>& ChangeObserver()
{
    static std::function<void()> observer;
    return observer;
}

void NotifyChange()
{
    if (const std::function<void()>& observer = ChangeObserver())
        observer();
}
} // namespace

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

// Clears the views' back pointers, so that a view destroyed later does not call RemoveView on a
// dead document.
CDocument::~CDocument()
{
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::OnCloseDocument()
{
    if (m_bClosing)
        return;
    // Set before any window goes, so that a nested close returns above and the document is deleted
    // once.
    m_bClosing = true;
    // The views leave first, so that a window destroyed later never reaches back into this document.
    std::vector<CView*> views;
    // Destroying a frame destroys its view, so the loops run over a local list that nothing else
    // changes.
    views.swap(m_views);
    for (CView* view : views)
        view->m_pDocument = nullptr;
    for (CView* view : views)
        view->DestroyFrame();
    // Needs a document made with new; a caller, RemoveView included, must not touch it afterwards.
    delete this;
}

void CDocument::SetPathName(const char* path)
{
    m_strPathName = path;
    const int slash = m_strPathName.ReverseFind('/');
    // "/a/b.txt" gives the title "b.txt"; a path without a slash is its own title.
    SetTitle(slash < 0 ? m_strPathName : m_strPathName.Mid(slash + 1));
}

void CDocument::SetTitle(const char* title)
{
    const CString changed(title);
    if (changed == m_strTitle)
        return;
    m_strTitle = changed;
    NotifyChange();
}

void CDocument::SetModifiedFlag(bool modified)
{
    if (modified == m_bModified)
        return;
    m_bModified = modified;
    NotifyChange();
}

CString CDocument::GetCaption() const
{
    return m_bModified ? m_strTitle + "*" : m_strTitle;
}

void CDocument::SetChangeObserver(std::function<void()> observer)
{
    ChangeObserver() = std::move(observer);
}

void CDocument::AddView(CView* view)
{
    if (!view || view->m_pDocument == this)
        return;
    // Taking a document's last view away closes and deletes that document.
    if (view->m_pDocument)
        view->m_pDocument->RemoveView(view);
    m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    auto found = std::find(m_views.begin(), m_views.end(), view);
    if (found == m_views.end())
        return;
    m_views.erase(found);
    view->m_pDocument = nullptr;
    // A document lives as long as one of its windows.
    if (m_views.empty())
        OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* sender, std::intptr_t hint)
{
    // Iterates a copy, because OnUpdate may add or remove views and so invalidate iterators into
    // m_views.
    const std::vector<CView*> views = m_views;
    for (CView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint);
}
