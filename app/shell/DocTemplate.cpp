/*
 * Opens, tracks and closes documents by template. CDocManager asks its templates in turn how well
 * they fit a path, brings the document to the front if it is already open, and otherwise lets the
 * best template open it. The template builds document and view with its two factories, keeps the
 * document in m_documents and discards it if loading fails. Matching and posting go through that
 * list, so a document must leave it before its memory is freed.
 */
#include "app/shell/DocTemplate.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

int MatchDocType(const char* path, const std::vector<CString>& openPaths, const char* filterName,
                 int& openIndex)
{
    openIndex = -1;
    const std::string_view name = path ? path : "";
    for (std::size_t i = 0; i < openPaths.size(); ++i) {
        if (openPaths[i].view() == name) {
            openIndex = int(i);
            return MATCH_ALREADY_OPEN;
        }
    }
    const std::size_t dot = name.rfind('.');
    if (filterName && *filterName && dot != std::string_view::npos) {
        std::string extension(name.substr(dot));
        for (char& ch : extension)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        // Only the path's extension is lowered, so the filter must hold it in lower case: X.TXT is
        // looked up as .txt.
        if (std::strstr(filterName, extension.c_str()))
            return MATCH_NATIVE;
    }
    return MATCH_FOREIGN;
}

CPcMultiDocTemplate::CPcMultiDocTemplate(int resourceId, const char* docString,
                                         DocumentFactory createDocument, ViewFactory createView)
    : m_nResourceId(resourceId), m_strDocString(docString), m_createDocument(std::move(createDocument)),
      m_createView(std::move(createView))
{
}

CPcMultiDocTemplate::~CPcMultiDocTemplate()
{
    // Each OnCloseDocument has to lead to its document leaving m_documents, or this loop would
    // never end.
    while (!m_documents.empty())
        m_documents.back()->OnCloseDocument();
}

bool CPcMultiDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    text.Empty();
    const std::string& all = m_strDocString.str();
    std::size_t start = 0;
    // Each round skips one line: for index 2 in "ab\ncd\nef" start goes 0, 3, 6 and the result is
    // "ef". Too few lines give false and an empty text.
    for (int i = 0; i < index; ++i) {
        start = all.find('\n', start);
        if (start == std::string::npos)
            return false;
        ++start;
    }
    const std::size_t end = all.find('\n', start);
    text = CString(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    return true;
}

int CPcMultiDocTemplate::MatchDocType(const char* path, CDocument*& match) const
{
    match = nullptr;
    std::vector<CString> openPaths;
    // The paths keep the order of m_documents, so the index found by the match picks the right
    // document.
    for (const CDocument* document : m_documents)
        openPaths.push_back(document->GetPathName());
    CString filter;
    GetDocString(filter, filterName);
    int openIndex = -1;
    const int result = ::MatchDocType(path, openPaths, filter, openIndex);
    if (openIndex >= 0)
        match = m_documents[std::size_t(openIndex)];
    return result;
}

CDocument* CPcMultiDocTemplate::OpenDocumentFile(const char* path, PendingHandOver* untaken)
{
    CDocument* result = nullptr;
    if (std::unique_ptr<CDocument> owned = m_createDocument ? m_createDocument() : nullptr) {
        // From here on only raw pointers hold the document, so each failure below has to end in
        // delete or OnCloseDocument.
        CDocument* document = owned.release();
        document->m_pDocTemplate = this;
        m_documents.push_back(document);
        CView* view = m_createView ? m_createView(*document) : nullptr;
        if (view)
            document->AddView(view);
        bool ready = view != nullptr;
        if (ready && !path) {
            CString title;
            // The number is the count plus one, and the count rises only on success: with a count
            // of 2 the title ends in 3, and again in 3 if that attempt fails.
            if (GetDocString(title, docName) && !title.IsEmpty())
                title.AppendFormat("%d", m_nUntitledCount + 1);
            else
                title = "Untitled";
            document->SetTitle(title);
            ready = document->OnNewDocument();
            if (ready)
                ++m_nUntitledCount;
        } else if (ready) {
            ready = document->OnOpenDocument(path);
            if (ready)
                document->SetPathName(path);
        }
        if (!ready) {
            if (document->Views().empty())
                delete document;
            else
                document->OnCloseDocument();
        } else {
            // Runs over a copy, so the loop stays valid if OnInitialUpdate changes the document's
            // view list; the list itself is read afresh afterwards.
            for (CView* shown : std::vector<CView*>(document->Views()))
                shown->OnInitialUpdate();
            if (!document->Views().empty())
                document->Views().front()->ActivateFrame();
            result = document;
        }
    }
    // Taken after success and failure alike; when the caller passes no untaken, it is dropped
    // here.
    PendingHandOver left = TakePending();
    if (untaken)
        *untaken = std::move(left);
    return result;
}

int CPcMultiDocTemplate::PostToAllViews(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    int posted = 0;
    for (CDocument* document : m_documents)
        for (CView* view : document->Views())
            if (view->PostViewMessage({message, wParam, lParam}))
                ++posted;
    return posted;
}

void CPcMultiDocTemplate::RemoveDocument(CDocument* document)
{
    // Only the pointer goes: the document is not deleted here, and one that is not listed changes
    // nothing.
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), document), m_documents.end());
}

CDocument* CDocManager::OpenDocumentFile(const char* path)
{
    if (!path)
        return nullptr;
    CPcMultiDocTemplate* best = nullptr;
    int bestMatch = MATCH_NONE;
    CDocument* open = nullptr;
    for (CPcMultiDocTemplate* docTemplate : m_templates) {
        CDocument* match = nullptr;
        const int confidence = docTemplate->MatchDocType(path, match);
        // Strictly greater, so between equal matches the template earlier in m_templates wins.
        if (confidence > bestMatch) {
            bestMatch = confidence;
            best = docTemplate;
        }
        if (confidence == MATCH_ALREADY_OPEN) {
            open = match;
            break;
        }
    }
    if (open) {
        if (!open->Views().empty())
            open->Views().front()->ActivateFrame();
        return open;
    }
    return best ? best->OpenDocumentFile(path) : nullptr;
}
