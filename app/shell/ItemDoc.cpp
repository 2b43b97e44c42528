/*
 * Runs the document behind one item window. It takes its item, position and owner from the
 * template's hand-over record, and derives path and title from a text that may hold two parts
 * split by a line feed. A save is reported to the owner, and closing first unregisters the
 * document there, then lets the base class delete it.
 */
#include "app/shell/ItemDoc.h"

#include <cstring>
#include <utility>
#include <variant>

#include "app/shell/DocTemplate.h"
#include "app/shell/ItemWindowHost.h"
#include "app/text/TextRules.h"
#include "data/KesmoObject.h"

bool CItemDoc::OnNewDocument()
{
    TakePending();
    return true;
}

// The path is not read here; the contents come from the hand-over record, as for a new document.
bool CItemDoc::OnOpenDocument(const char*)
{
    DeleteContents();
    TakePending();
    return true;
}

void CItemDoc::TakePending()
{
    CPcMultiDocTemplate* docTemplate = GetDocTemplate();
    if (!docTemplate)
        return;
    // Taking the record empties the template's copy, so the next document cannot receive this
    // item.
    PendingHandOver handOver = docTemplate->TakePending();
    // get_if yields null when the record holds another kind of data, and m_pItemObject then stays
    // as it was.
    if (CKesmoObject** object = std::get_if<CKesmoObject*>(&handOver.data))
        m_pItemObject = *object;
    m_nItemPosition = handOver.nItem;
    m_nOwnerKind = handOver.nOwnerKind;
    // Null when there is no owner document or it is not an IItemOwner; later uses check for that.
    m_pOwner = dynamic_cast<IItemOwner*>(handOver.pOwnerDoc);
    m_pSourceList = handOver.pSourceList;
}

void CItemDoc::SetPathName(const char* text)
{
    // Only the first call counts; later changes of the owner's name come through RenameOwner.
    if (m_bPathSet)
        return;
    m_bPathSet = true;
    const char* lineFeed = text ? std::strchr(text, '\n') : nullptr;
    // "Main\nA" gives the item name "A"; without a line feed it is empty and RenameOwner does
    // nothing.
    m_itemName = lineFeed ? CString(lineFeed + 1) : CString();
    ApplyPathText(text);
}

void CItemDoc::RenameOwner(const char* owner)
{
    if (m_itemName.IsEmpty())
        return;
    CString text = owner;
    text += "\n";
    text += m_itemName;
    ApplyPathText(text);
}

void CItemDoc::ApplyPathText(const char* text)
{
    CString path, title;
    if (!SplitItemWindowPath(text, path, title)) {
        path = text;
        title = text;
    }
    // The base call sets the title to the file name, so the item's title must follow it. Calling
    // the override instead would return at once, as m_bPathSet is already set.
    CDocument::SetPathName(path);
    SetTitle(title);
}

int CItemDoc::GetGeneration() const
{
    return m_pItemObject ? m_pItemObject->GetObjectVersion() : 0;
}

bool CItemDoc::IsDocumentOf(CKesmoObject* object, int item)
{
    return m_pItemObject == object && m_nItemPosition == item;
}

void CItemDoc::ActivateItem()
{
    if (!Views().empty())
        Views().front()->ActivateFrame();
}

void CItemDoc::NotifySaved()
{
    if (m_pOwner)
        m_pOwner->OnItemSaved(this, true);
}

bool CItemDoc::SaveModified()
{
    if (!IsModified())
        return true;
    switch (ItemWindowHost().SaveRule(GetTitle())) {
    case SAVESTEP_SAVE:
        // The window closes only if the save succeeds.
        return OnSaveDocument(GetPathName());
    case SAVESTEP_CLOSE:
        return true;
    case SAVESTEP_STOP:
        break;
    }
    return false;
}

void CItemDoc::OnCloseDocument()
{
    // Cleared before the owner is told, so a nested close or NotifySaved no longer reaches it.
    IItemOwner* owner = std::exchange(m_pOwner, nullptr);
    if (owner)
        owner->RemoveItemDoc(this);
    // The window the item came from is the active one afterwards, not whichever the desktop picks
    // next: File > Save then saves the file that holds the item.
    if (auto* ownerDoc = dynamic_cast<CDocument*>(owner); ownerDoc && !ownerDoc->Views().empty())
        ownerDoc->Views().front()->PostViewMessage({WM_ACTIVATE_FRAME, 0, 0});
    // Comes last because it deletes this document.
    CDocument::OnCloseDocument();
}

void CItemDoc::OnFileSave()
{
    ItemWindowHost().SetWaitCursor(true);
    OnSaveDocument(GetPathName());
    ItemWindowHost().SetWaitCursor(false);
}

bool CItemDoc::OnUpdateCommand(CCmdUI& state)
{
    // False leaves other commands to the caller; Save is enabled only while there are changes.
    if (state.id != ID_FILE_SAVE)
        return false;
    state.enabled = IsModified();
    return true;
}

bool CItemDoc::OnCommand(unsigned id)
{
    if (id != ID_FILE_SAVE)
        return false;
    OnFileSave();
    return true;
}
