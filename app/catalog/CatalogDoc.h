// The catalog document: the data objects of one catalog window (generation 4 or 5), read from and
// written to catalog files (".kes" record files, ".cat" text files), converted between the two
// generations when saved under the other one, with the item windows opened on its items.
#pragma once
#include <vector>

#include "app/Commands.h"
#include "app/shell/Document.h"
#include "app/shell/ItemDocument.h"
#include "platform/CString.h"

class CKesmoObject;
class CObList;

// Posted to a catalog view: close its window.
enum : unsigned { WM_CATALOG_CLOSE = 0x0010 };

class CCatalogDoc : public CDocument, public CCommandTarget, public IItemOwner {
public:
    // At most this many untitled catalogs are numbered.
    static constexpr int kUntitledLimit = 255;

    CCatalogDoc() = default;
    // Frees the object list (not the item documents).
    ~CCatalogDoc() override;

    bool OnNewDocument() override;
    bool OnOpenDocument(const char* path) override;
    bool SaveModified() override;
    // Writes the list to `path` (its kind chosen by the extension); true when it was written.
    virtual bool OnSaveDocument(const char* path);
    void DeleteContents();

    // Save, Save As and Close.
    bool OnUpdateCommand(CCmdUI& state) override;
    bool OnCommand(unsigned id) override;
    bool DoSave(const char* path, bool replace);
    void OnFileSave();
    void OnFileSaveAs();
    // Save is enabled when the catalog or one of its item windows is modified.
    bool CanSave() const;

    CObList* GetObList() const { return m_pObList; }
    short GetGeneration() const { return m_nGeneration; }

    // Item windows.
    void AddItemDoc(IItemDocument* document);
    void RemoveItemDoc(IItemDocument* document) override;
    const std::vector<IItemDocument*>& ItemDocs() const { return m_itemDocs; }
    bool HasItemDocs() const { return !m_itemDocs.empty(); }
    void SaveItemDocs();
    // Closes every item window, first writing each back into its item when `save`. A write-back
    // that fails stops there: that window stays open and active with its edits, and the result is
    // false so that the caller gives up what it was about to do with the items.
    bool CloseItemDocs(bool save);
    // Activates the item window showing that item: true when there is one.
    bool FindItemDoc(CKesmoObject* object, int item);
    void OnItemSaved(IItemDocument* document, bool modified) override;

    // The path, else the title, else "Untitled".
    CString DisplayName() const;
    // What its item windows are named after: the path, else the title.
    CString ItemWindowOwner() const;
    // A new path (a Save As) renames the open item windows too.
    void SetPathName(const char* path) override;

private:
    // Asks, then closes the window: the file at `path` is deleted when the user agrees.
    void OfferDeletion(unsigned type, const CString& path, bool closeWindow);
    void PostClose();
    bool SaveForClose();

    CObList* m_pObList = nullptr;
    std::vector<IItemDocument*> m_itemDocs;
    short m_nGeneration = 0;
};

// The model pane text of a generation.
CString ModelPaneText(int generation);
// "the <model pane text> model type": what a conversion's messages call the target generation.
CString ModelTypeText(int generation);
