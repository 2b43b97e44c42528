// The document of an item window (program text or grid): no file of its own, it points at one item
// (data object and item position) of its owner's object list, taken over from its template's
// hand-over record. Its path is the owner's, its title the owner's file name with the item's name in
// parentheses. Saving writes the item back (the text window; the grid writes nothing) and tells the
// owner; closing tells the owner too.
#pragma once
#include "app/Commands.h"
#include "app/shell/Document.h"
#include "app/shell/ItemDocument.h"

class CKesmoObject;
class CObList;

// Posted by an item view to itself after its first update: it takes the keyboard focus.
enum : unsigned { WM_SET_VIEW_FOCUS = 0x1900 };

class CItemDoc : public CDocument, public IItemDocument, public CCommandTarget {
public:
    // Takes the hand-over record of the template (object, position, owner, source list).
    bool OnNewDocument() override;
    // No file is read: the hand-over record as OnNewDocument.
    bool OnOpenDocument(const char* path) override;
    // Only the first call counts: "path\nitem name" gives the path and the title "file(item)".
    void SetPathName(const char* text) override;
    // Writes the item back; false when it was not stored (the document then stays modified).
    virtual bool OnSaveDocument(const char* path) = 0;
    // Asks in the application's save mode; Yes saves (a failed save keeps the window open).
    bool SaveModified() override;
    // Tells the owner, then closes.
    void OnCloseDocument() override;
    void DeleteContents() { m_pItemObject = nullptr; }

    // File Save (enabled while modified) and Close.
    bool OnUpdateCommand(CCmdUI& state) override;
    bool OnCommand(unsigned id) override;
    void OnFileSave();

    CKesmoObject* GetItemObject() const { return m_pItemObject; }
    int GetItemPosition() const { return m_nItemPosition; }
    CObList* GetSourceList() const { return m_pSourceList; }
    IItemOwner* GetOwner() const { return m_pOwner; }
    short GetOwnerKind() const { return m_nOwnerKind; }
    // The item object's generation (0 without one).
    int GetGeneration() const;

    bool IsDocumentOf(CKesmoObject* object, int item) override;
    bool WriteBackItem() override { return OnSaveDocument(GetPathName()); }
    bool IsItemModified() override { return IsModified(); }
    void SetItemModified(bool modified) override { SetModifiedFlag(modified); }
    bool SaveModifiedItem() override { return SaveModified(); }
    void CloseItem() override { OnCloseDocument(); }
    void ActivateItem() override;
    void RenameOwner(const char* owner) override;

protected:
    // Tells the owner that the item was written back.
    void NotifySaved();

private:
    void TakePending();
    // Takes the path and the title from "path\nitem name" (both the whole text without a '\n').
    void ApplyPathText(const char* text);

    CKesmoObject* m_pItemObject = nullptr;
    int m_nItemPosition = 0;
    IItemOwner* m_pOwner = nullptr;
    short m_nOwnerKind = 0;
    CObList* m_pSourceList = nullptr;
    bool m_bPathSet = false;
    CString m_itemName;  // the item's name in the title; empty when the window was opened without one
};
