/*
 * Keeps one catalog's objects, their generation and the item windows opened on them, and moves the
 * objects between memory and catalog files. Opening replaces the current list only after the new
 * one has loaded. Saving writes edited item windows back first, then picks the record or text
 * writer by the extension. Save, Save As and the save on closing meet in DoSave, which asks for a
 * name when it gets none and converts the list when another generation is chosen. The document
 * owns the list, but only refers to the item documents.
 */
#include "app/catalog/CatalogDoc.h"

#include <algorithm>
#include <utility>

#include "app/catalog/CatalogCommands.h"
#include "app/catalog/CatalogHost.h"
#include "app/shell/ItemDocument.h"
#include "app/catalog/CatalogRules.h"
#include "app/catalog/CatalogStrings.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/FileProblems.h"
#include "common/Messages.h"
#include "app/PcLinkAppStrings.h"
#include "common/files/KesmoBinaryFile.h"
#include "data/CatalogFiles.h"
#include "csv/CsvPaths.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/convert/KESConverter.h"
#include "platform/HostFiles.h"
#include "platform/StringTable.h"
#include "platform/UserInterface.h"

namespace {
// An empty path counts as not writable, which sends an untitled catalog to the file name dialog.
bool IsReadWriteFile(const CString& path)
{
    return !path.IsEmpty() && CanReadAndWrite(path);
}

// Holds the wait cursor for one scope: the destructor takes it back on every way out. Without a
// host both ends do nothing.
class WaitCursor {
public:
    WaitCursor()
    {
        if (ICatalogHost* host = CatalogHost())
            host->SetWaitCursor(true);
    }
    ~WaitCursor()
    {
        if (ICatalogHost* host = CatalogHost())
            host->SetWaitCursor(false);
    }
};

// A document without a template counts as 0, so the untitled limit never stops it.
int UntitledCount(const CCatalogDoc& document)
{
    CPcMultiDocTemplate* docTemplate = document.GetDocTemplate();
    return docTemplate ? docTemplate->GetUntitledCount() : 0;
}
} // namespace

CString ModelPaneText(int generation)
{
    return LoadResString(ModelPaneStringId(generation));
}

CString ModelTypeText(int generation)
{
    return "the " + ModelPaneText(generation) + " model type";
}

CCatalogDoc::~CCatalogDoc()
{
    DeleteContents();
}

void CCatalogDoc::DeleteContents()
{
    // The pointer is cleared because this runs again from the destructor, which would otherwise
    // free the same list twice.
    DestroyKesObjList(m_pObList);
    m_pObList = nullptr;
}

bool CCatalogDoc::OnNewDocument()
{
    // At a count of 255 the new catalog is refused before TakePending runs, so a waiting hand-over
    // stays with the template.
    if (UntitledCount(*this) >= kUntitledLimit) {
        InformationMessage(MB_OK, IDS_NO_MORE_OPEN_FILE);
        return false;
    }
    PendingHandOver handOver;
    if (CPcMultiDocTemplate* docTemplate = GetDocTemplate())
        handOver = docTemplate->TakePending();
    m_nGeneration = handOver.nGeneration;
    DeleteContents();
    // A list handed over belongs to this document from here on. A hand-over without a list, or
    // with a null one, gives an empty list, so m_pObList is set after every successful New.
    if (auto* list = std::get_if<CObList*>(&handOver.data); list && *list)
        m_pObList = *list;
    else
        m_pObList = new CObList;
    // A catalog that starts with objects counts as modified, so closing it asks about saving; an
    // empty one closes without a question.
    SetModifiedFlag(!m_pObList->IsEmpty());
    return true;
}

// Every refusal returns before DeleteContents, so a failed open leaves the document's list,
// generation and modified flag as they were.
bool CCatalogDoc::OnOpenDocument(const char* path)
{
    const int type = GetKesmoFileType(path);
    ICatalogHost* host = CatalogHost();
    if (host && host->GetModelType() == 4) {
        // The newest generation keeps no catalogs. A catalog file handed over (by a later start,
        // say) is not dropped without a word: the user learns how to open it.
        if (type == CATALOG_FILE_OTHER)
            ErrorMessage(IDS_CATALOG_INVALID_EXTENSION, path);
        else if (IsCatalogFileType(type))
            UserInterface().MessageBox(CString(CatalogInNewestModelText(path).c_str()), MB_OK | MB_ICONINFORMATION, 0);
        return false;
    }
    if (UntitledCount(*this) >= kUntitledLimit) {
        InformationMessage(MB_OK, IDS_NO_MORE_OPEN_FILE);
        return false;
    }
    if (type == CATALOG_FILE_OTHER) {
        ErrorMessage(IDS_CATALOG_INVALID_EXTENSION, path);
        return false;
    }
    if (!IsCatalogFileType(type))
        return false;
    CObList* list = nullptr;
    {
        WaitCursor wait;
        // A file that does not load says which file and what is wrong with it.
        const bool records = type == CATALOG_FILE_RECORDS;
        OpenNamingTheProblem(path, records ? FileKind::RecordCatalog : FileKind::TextCatalog,
                             "The file could not be read as a catalog.", [&] {
                                 // The result reaches the code below through the captured list;
                                 // the returned bool only tells the wrapper whether loading
                                 // worked.
                                 list = records ? LoadKesmoBinaryFile(path) : LoadKesmoTextFile(path);
                                 return list != nullptr;
                             });
    }
    if (!list)
        return false;
    DeleteContents();
    m_pObList = list;
    // Only the first object is asked: its version stands for the whole catalog.
    if (!list->IsEmpty())
        m_nGeneration = static_cast<CKesmoObject*>(list->GetHead())->GetObjectVersion();
    else
        // A file that holds no object names no generation: the catalog takes the selected model's,
        // so that what is pasted into it later is converted to one generation, not to whichever
        // is the other one of each paste.
        m_nGeneration = short(host && host->GetModelType() == 3 ? 5 : 4);
    SetModifiedFlag(false);
    return true;
}

bool CCatalogDoc::OnSaveDocument(const char* path)
{
    const int type = GetKesmoFileType(path);
    // Memory-image extensions are no catalog files either: nothing would be written.
    if (!IsCatalogFileType(type)) {
        ErrorMessage(IDS_CATALOG_INVALID_EXTENSION, path);
        return false;
    }
    // Edits still held by item windows must reach the objects before the list is written, or the
    // file would lack them.
    SaveItemDocs();
    bool saved = true;
    if (m_pObList && !m_pObList->IsEmpty()) {
        saved = (type == CATALOG_FILE_RECORDS ? SaveKesmoBinaryFile(path, m_pObList)
                                              : SaveKesmoTextFile(path, m_pObList)) != 0;
    } else {
        OfferDeletion(MB_OKCANCEL, path, true);
    }
    if (saved)
        SetModifiedFlag(false);
    return saved;
}

void CCatalogDoc::OfferDeletion(unsigned type, const CString& path, bool closeWindow)
{
    // The type only chooses the buttons. Nothing but IDOK deletes the file, so callers pass a type
    // that has an OK button.
    if (ConfirmMessage(type, IDS_CATALOG_NO_OBJECT, path.GetString()) != IDOK)
        return;
    RemoveFile(path);
    if (closeWindow)
        PostClose();
}

void CCatalogDoc::PostClose()
{
    // The close is posted rather than done here, because callers such as OnSaveDocument still use
    // this document after OfferDeletion returns.
    if (!Views().empty())
        Views().front()->PostViewMessage({WM_CATALOG_CLOSE, 0, 0});
}

CString CCatalogDoc::DisplayName() const
{
    if (!GetPathName().IsEmpty())
        return GetPathName();
    if (!GetTitle().IsEmpty())
        return GetTitle();
    return LoadResString(IDS_UNTITLED);
}

// True lets the window close. Item windows are asked first, then the catalog itself.
bool CCatalogDoc::SaveModified()
{
    // Walks a copy, since RemoveItemDoc erases from m_itemDocs. If the second of three windows
    // refuses, the first is already closed and the other two stay open.
    for (IItemDocument* item : std::vector<IItemDocument*>(m_itemDocs)) {
        if (!item->SaveModifiedItem())
            return false;
        RemoveItemDoc(item);
        item->CloseItem();
    }
    // Tested only after the item windows, because saving one can mark the catalog modified through
    // OnItemSaved.
    if (!IsModified())
        return true;
    const CString name = DisplayName();
    if (!m_pObList || m_pObList->IsEmpty()) {
        const int answer = ConfirmMessage(MB_YESNOCANCEL, IDS_CATALOG_NO_OBJECT, name.GetString());
        if (answer == IDCANCEL)
            return false;
        // No closes the window and keeps the file; an untitled catalog has no file to delete.
        if (answer == IDYES && !GetPathName().IsEmpty())
            RemoveFile(GetPathName());
        return true;
    }
    ICatalogHost* host = CatalogHost();
    // Without a host nobody can be asked, so the close is refused and the changes are kept.
    const SaveStep step = host ? host->SaveRule(name) : SAVESTEP_STOP;
    if (step == SAVESTEP_CLOSE)
        return true;
    if (step != SAVESTEP_SAVE)
        return false;
    return SaveForClose();
}

bool CCatalogDoc::SaveForClose()
{
    if (IsReadWriteFile(GetPathName()))
        return DoSave(GetPathName(), true);
    return DoSave(nullptr, true);
}

// A null path asks for the name and generation; a given path goes straight to the write at the
// end. With replace, the written name becomes the document's path.
bool CCatalogDoc::DoSave(const char* path, bool replace)
{
    CString name = path ? path : "";
    if (!path) {
        CString extension = ".cat";
        if (CPcMultiDocTemplate* docTemplate = GetDocTemplate(); docTemplate)
            docTemplate->GetDocString(extension, CPcMultiDocTemplate::filterExt);
        CString proposed = GetPathName();
        if (proposed.IsEmpty() && replace)
            proposed = ProposedCatalogName(GetTitle(), extension);
        short saveType = m_nGeneration;
        // A rejected name starts the dialog afresh with the proposed name and the catalog's own
        // generation, not with what was typed.
        for (;;) {
            name = proposed;
            saveType = m_nGeneration;
            if (!CallSaveFileName("Save File", LoadResString(IDS_CATALOG_SAVE_FILTER), name, &saveType))
                return false;
            CString shown;
            if (!IsDotFileName(name, shown))
                break;
            ErrorMessage(IDS_CATALOG_INVALID_FORMAT, shown.GetString());
        }
        // Only catalog files are written; a memory-image extension is refused as any other.
        if (!IsCatalogFileType(GetKesmoFileType(name))) {
            ErrorMessage(IDS_CATALOG_INVALID_EXTENSION, name.GetString());
            return false;
        }
        if (!m_pObList || m_pObList->IsEmpty()) {
            OfferDeletion(MB_OKCANCEL, name, true);
            return true;
        }
        const CString fileName = FileNameOfPath(name);
        if (CPcMultiDocTemplate* docTemplate = GetDocTemplate()) {
            // Compares the bare file name with window titles, so the folder plays no part.
            // Documents sharing this one's title are passed over.
            for (CDocument* other : docTemplate->Documents()) {
                if (other == this || other->GetTitle() == GetTitle())
                    continue;
                if (other->GetTitle() == fileName) {
                    // Another window shows that file: nothing is written, and the save fails so
                    // that a closing window keeps its data.
                    InformationMessage(MB_OK, IDS_CATALOG_IN_USE, fileName.GetString());
                    return false;
                }
            }
        }
        // The dialog chose the other generation, say 5 for a catalog of generation 4.
        if (saveType != m_nGeneration) {
            if (AskBeforeConversion(IDS_CATALOG_CONVERT_SAVE, m_pObList, saveType, ModelTypeText(saveType)) != IDOK)
                return false;
            // Item windows refer to objects of the old list, which is freed after the save. They
            // are written back, so that their edits are converted too, and then closed. One failed
            // write-back gives up the save.
            if (!CloseItemDocs(true))
                return false;
            KESConverter converter;
            converter.SpecifyObList(m_pObList);
            CObList* converted = converter.GetConvertedList(-1);
            if (!converted || converted->IsEmpty()) {
                // Nothing came of the conversion: the catalog keeps its data and nothing is written.
                DestroyKesObjList(converted);
                TellConversionLost(m_pObList, saveType, ModelTypeText(saveType));
                return false;
            }
            // The converted items are saved; the window takes them only once their file is
            // written, and keeps its own (those the conversion leaves out too) otherwise.
            CObList* original = std::exchange(m_pObList, converted);
            const short originalGeneration = std::exchange(m_nGeneration, saveType);
            bool saved = false;
            {
                WaitCursor wait;
                saved = OnSaveDocument(name);
            }
            if (!saved) {
                // Puts the original list back and frees the converted one in a single step.
                DestroyKesObjList(std::exchange(m_pObList, original));
                m_nGeneration = originalGeneration;
                return false;
            }
            // From here the old objects are gone, so the views are refreshed at once from the new
            // list.
            DestroyKesObjList(original);
            UpdateAllViews(nullptr);
            if (ICatalogHost* host = CatalogHost())
                host->SetModelPane(ModelPaneText(m_nGeneration));
            if (replace)
                SetPathName(name);
            return true;
        }
    }
    bool saved = false;
    {
        WaitCursor wait;
        saved = OnSaveDocument(name);
    }
    // A failed save leaves the file as it was: the writers replace it only once the new one is whole.
    if (!saved)
        return false;
    // Set only after a successful write, so a failed Save As keeps the old name on the catalog and
    // its item windows.
    if (replace)
        SetPathName(name);
    return true;
}

void CCatalogDoc::OnFileSave()
{
    if (IsReadWriteFile(GetPathName()))
        DoSave(GetPathName(), true);
    else
        DoSave(nullptr, true);
}

void CCatalogDoc::OnFileSaveAs()
{
    DoSave(nullptr, true);
}

bool CCatalogDoc::OnUpdateCommand(CCmdUI& state)
{
    switch (state.id) {
    case ID_CATALOG_FILE_SAVE:
        state.enabled = CanSave();
        return true;
    case ID_CATALOG_FILE_SAVE_AS:
    case ID_CATALOG_FILE_CLOSE:
        // Both are claimed without touching state.enabled, which keeps the value it came with.
        return true;
    default:
        return false;
    }
}

bool CCatalogDoc::OnCommand(unsigned id)
{
    switch (id) {
    case ID_CATALOG_FILE_SAVE:
        OnFileSave();
        return true;
    case ID_CATALOG_FILE_SAVE_AS:
        OnFileSaveAs();
        return true;
    case ID_CATALOG_FILE_CLOSE:
        if (SaveModified())
            OnCloseDocument();
        // The command counts as handled even when the user cancels the close.
        return true;
    default:
        return false;
    }
}

bool CCatalogDoc::CanSave() const
{
    if (IsModified())
        return true;
    return std::any_of(m_itemDocs.begin(), m_itemDocs.end(),
                       [](IItemDocument* item) { return item->IsItemModified(); });
}

CString CCatalogDoc::ItemWindowOwner() const
{
    return GetPathName().IsEmpty() ? GetTitle() : GetPathName();
}

void CCatalogDoc::SetPathName(const char* path)
{
    // The path is stored first because ItemWindowOwner reads it for the new names.
    CDocument::SetPathName(path);
    for (IItemDocument* item : m_itemDocs)
        item->RenameOwner(ItemWindowOwner());
}

void CCatalogDoc::AddItemDoc(IItemDocument* document)
{
    // Null and duplicates are ignored, so each item document is listed once.
    if (document && std::find(m_itemDocs.begin(), m_itemDocs.end(), document) == m_itemDocs.end())
        m_itemDocs.push_back(document);
}

void CCatalogDoc::RemoveItemDoc(IItemDocument* document)
{
    m_itemDocs.erase(std::remove(m_itemDocs.begin(), m_itemDocs.end(), document), m_itemDocs.end());
}

void CCatalogDoc::SaveItemDocs()
{
    for (IItemDocument* item : std::vector<IItemDocument*>(m_itemDocs))
        if (item->IsItemModified())
            item->WriteBackItem();
}

bool CCatalogDoc::CloseItemDocs(bool save)
{
    for (IItemDocument* item : std::vector<IItemDocument*>(m_itemDocs)) {
        if (!save) {
            // Clearing the flag first marks the edits as given up before the window closes.
            item->SetItemModified(false);
        } else if (!item->WriteBackItem()) {
            item->ActivateItem();
            return false;
        }
        // Taken off the list before closing, so the list never points to a closed document.
        RemoveItemDoc(item);
        item->CloseItem();
    }
    return true;
}

bool CCatalogDoc::FindItemDoc(CKesmoObject* object, int item)
{
    for (IItemDocument* document : m_itemDocs) {
        if (document->IsDocumentOf(object, item)) {
            document->ActivateItem();
            return true;
        }
    }
    return false;
}

void CCatalogDoc::OnItemSaved(IItemDocument*, bool modified)
{
    if (modified)
        SetModifiedFlag(true);
}
