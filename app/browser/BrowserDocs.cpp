/*
 * Keeps the list of item windows that belong to a browser and closes them in step with it. A
 * window comes off the list before it is closed, so RemoveItemDoc called during a close finds
 * nothing left to erase. Closing with questions stops at the first refusal; OnCloseDocument asks
 * nothing. The two derived documents open files only under model type 4. An image path ends up as
 * a message to the first view of the PC-side document, whichever of the two was asked.
 */
#include "app/browser/BrowserDocs.h"

#include <algorithm>
#include <memory>

#include "app/PcLinkApp.h"
#include "app/browser/BrowserRules.h"
#include "app/browser/DataComputerView.h"
#include "app/browser/ImageRegistry.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/ItemDoc.h"
#include "common/Messages.h"

CObList* ItemSourceList(IItemDocument* document)
{
    // Documents of another class fail the cast and give null, as does a null pointer.
    auto* item = dynamic_cast<CItemDoc*>(document);
    return item ? item->GetSourceList() : nullptr;
}

bool CBrowserDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    if (CPcMultiDocTemplate* docTemplate = GetDocTemplate())
        m_nGeneration = docTemplate->TakePending().nGeneration;
    SetTitle(BrowserTitle());
    return true;
}

bool CBrowserDoc::SaveModified()
{
    while (!m_itemDocs.empty()) {
        IItemDocument* document = m_itemDocs.front();
        if (!document->SaveModifiedItem())
            return false;
        // Windows closed before a refusal stay closed; only the refusing one and those after it
        // remain listed.
        m_itemDocs.erase(m_itemDocs.begin());
        document->CloseItem();
    }
    return true;
}

void CBrowserDoc::OnCloseDocument()
{
    // Closing without questions (the program ends): the item windows go first, told nothing more.
    while (!m_itemDocs.empty()) {
        IItemDocument* document = m_itemDocs.back();
        m_itemDocs.pop_back();
        // Clearing the modified mark first leaves the item nothing to ask about when it closes.
        document->SetItemModified(false);
        document->CloseItem();
    }
    CDocument::OnCloseDocument();
}

bool CBrowserDoc::FindItemWindow(CKesmoObject* object, int item)
{
    for (IItemDocument* document : m_itemDocs) {
        if (document->IsDocumentOf(object, item)) {
            document->ActivateItem();
            return true;
        }
    }
    return false;
}

void CBrowserDoc::OnItemSaved(IItemDocument*, bool modified)
{
    if (modified)
        SetModifiedFlag(true);
}

void CBrowserDoc::RemoveItemDoc(IItemDocument* document)
{
    m_itemDocs.erase(std::remove(m_itemDocs.begin(), m_itemDocs.end(), document), m_itemDocs.end());
}

bool CBrowserDoc::CloseItemWindowsOf(CObList* list)
{
    // The loop runs over a copy because RemoveItemDoc changes m_itemDocs underneath it.
    for (IItemDocument* document : std::vector<IItemDocument*>(m_itemDocs)) {
        if (ItemSourceList(document) != list)
            continue;
        if (!document->SaveModifiedItem())
            return false;
        RemoveItemDoc(document);
        document->CloseItem();
    }
    return true;
}

bool CDataComputerDoc::OnOpenDocument(const char* path)
{
    CPcLinkApp* app = GetPcLinkApp();
    if (!app || app->GetModelType() != 4 || !CDocument::OnOpenDocument(path))
        return false;
    if (ImageKindOfFile(path) == 0) {
        ErrorMessage(IDS_INVALID_EXTENSION, path);
        return false;
    }
    // The view opens the image; the message owns its copy of the path.
    if (!Views().empty())
        Views().front()->PostViewMessage(MakeOpenImageMessage(path));
    return true;
}

bool CDataHw517Doc::OnNewDocument()
{
    // The registries are emptied only once the base document has been made, so a failed start
    // leaves their images alone.
    if (!CBrowserDoc::OnNewDocument())
        return false;
    if (CPcLinkApp* app = GetPcLinkApp(); app && app->m_pCalculatorRegistry) {
        app->m_pCalculatorRegistry->Reset(MEMORY_MAIN);
        app->m_pCalculatorRegistry->Reset(MEMORY_STORAGE);
    }
    return true;
}

bool CDataHw517Doc::OnOpenDocument(const char* path)
{
    CPcLinkApp* app = GetPcLinkApp();
    if (!app || app->GetModelType() != 4 || !CDocument::OnOpenDocument(path))
        return false;
    // The calculator browser never opens a file itself: the PC-side browser does.
    CPcMultiDocTemplate* pc = app->m_pPcBrowserTemplate;
    if (!pc || pc->Documents().empty())
        return true;
    // The answer of the PC-side document is not passed on: false tells the caller that this
    // document holds no file.
    pc->Documents().front()->OnOpenDocument(path);
    return false;
}
