// The document template: one per window family (catalog, text, image, grid and the two memory-image
// browsers). It creates a document with its view, names untitled documents from its document string
// and counts them, matches file names against its open documents and its file type, posts messages
// to all of its views, and carries the hand-over record: whoever asks for a new document first puts
// into it what that document is to show, and the new document takes it.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "app/shell/Document.h"
#include "platform/CString.h"

class CByteBlock;
class CKesmoObject;
class CObList;

// Who opens an item window.
enum : short { OWNER_CATALOG = 0, OWNER_CALCULATOR_BROWSER = 1, OWNER_PC_BROWSER = 2 };

// What a new document is handed: a received or read object list for a catalog, the data object of
// one item for a text or grid window, a device-independent bitmap for an image window, or nothing
// for an empty document.
using PendingData = std::variant<std::monostate, CObList*, CKesmoObject*, CByteBlock*>;

struct PendingHandOver {
    int nItem = 0;               // item position inside the data object; 0 for a whole list
    short nGeneration = 0;       // 4 or 5 for catalogs, 7 for memory browsers
    short nOwnerKind = 0;        // OWNER_*
    PendingData data;
    CDocument* pOwnerDoc = nullptr;  // the document owning the item of a text or grid window
    CObList* pSourceList = nullptr;  // the object list holding the item (memory browsers)

    bool IsEmpty() const
    {
        return nItem == 0 && nGeneration == 0 && nOwnerKind == 0 &&
               std::holds_alternative<std::monostate>(data) && !pOwnerDoc && !pSourceList;
    }
};

// Confidence of a template for a path, best last.
enum DocMatch : int {
    MATCH_NONE = 0,
    MATCH_FOREIGN = 3,       // a file of another type
    MATCH_NATIVE = 4,        // a file of the template's own type
    MATCH_ALREADY_OPEN = 5,  // a document of the template has exactly this path
};

// How a template rates `path`: MATCH_ALREADY_OPEN with `openIndex` set when one of `openPaths`
// equals it byte for byte; else MATCH_NATIVE when `filterName` is not empty and the path's text from
// its last '.' on, lowercased, occurs in `filterName`; else MATCH_FOREIGN. `openIndex` is -1 unless
// the path is open.
int MatchDocType(const char* path, const std::vector<CString>& openPaths, const char* filterName,
                 int& openIndex);

class CPcMultiDocTemplate {
public:
    // Indices of the '\n'-separated parts of the document string.
    enum DocStringIndex { windowTitle = 0, docName, fileNewName, filterName, filterExt,
                          regFileTypeId, regFileTypeName };

    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    // Creates the view (and the window around it) for a new document; null when it cannot.
    using ViewFactory = std::function<CView*(CDocument&)>;

    CPcMultiDocTemplate(int resourceId, const char* docString, DocumentFactory createDocument,
                        ViewFactory createView);
    CPcMultiDocTemplate(const CPcMultiDocTemplate&) = delete;
    CPcMultiDocTemplate& operator=(const CPcMultiDocTemplate&) = delete;
    // Closes the documents still open.
    virtual ~CPcMultiDocTemplate();

    int GetResourceId() const { return m_nResourceId; }
    // Part `index` of the document string; false (and empty text) when it is missing.
    bool GetDocString(CString& text, DocStringIndex index) const;

    // Rates `path` for this template (see the free MatchDocType); `match` is the open document with
    // exactly this path, else null.
    virtual int MatchDocType(const char* path, CDocument*& match) const;

    // A new document with its view. Without a path: an untitled document named from the document
    // string's name and the untitled counter plus one; the counter grows when the document is made.
    // With a path: the document reads it. Null when the document or its view cannot be made. Whatever
    // the new document did not take of the hand-over record is moved to `untaken` (if given) and
    // cleared, so that it never reaches a later document.
    CDocument* OpenDocumentFile(const char* path, PendingHandOver* untaken = nullptr);

    // The hand-over record for the next new document.
    void SetPending(PendingHandOver handOver) { m_pending = std::move(handOver); }
    const PendingHandOver& Pending() const { return m_pending; }
    // For the new document: the hand-over record, which the template no longer holds.
    PendingHandOver TakePending() { return std::exchange(m_pending, PendingHandOver{}); }

    // Posts the message to every view of every document; the number posted.
    int PostToAllViews(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

    int GetUntitledCount() const { return m_nUntitledCount; }
    void SetUntitledCount(int count) { m_nUntitledCount = count; }

    const std::vector<CDocument*>& Documents() const { return m_documents; }

private:
    friend class CDocument;
    void RemoveDocument(CDocument* document);

    int m_nResourceId;
    CString m_strDocString;
    DocumentFactory m_createDocument;
    ViewFactory m_createView;
    std::vector<CDocument*> m_documents;
    PendingHandOver m_pending;
    int m_nUntitledCount = 0;
};

// The program's templates in the order documents are matched; opening a path goes to the best match.
class CDocManager {
public:
    // The templates are not owned.
    void AddDocTemplate(CPcMultiDocTemplate* docTemplate) { m_templates.push_back(docTemplate); }
    const std::vector<CPcMultiDocTemplate*>& Templates() const { return m_templates; }

    // Opens `path` with the template that rates it best (the first of equals): a document that has
    // it open already is activated and returned; otherwise that template opens it. Null when no
    // template takes it or opening failed.
    CDocument* OpenDocumentFile(const char* path);

private:
    std::vector<CPcMultiDocTemplate*> m_templates;
};
