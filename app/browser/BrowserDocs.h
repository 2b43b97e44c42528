// The documents of the two memory browsers. They hold no data (the images live in the application's
// registries): they keep the item windows opened from their tree, so that an item is never opened
// twice, saving one marks the browser modified, and closing the browser closes them.
#pragma once
#include <vector>

#include "app/shell/Document.h"
#include "app/shell/ItemDocument.h"

class CKesmoObject;
class CObList;

class CBrowserDoc : public CDocument, public IItemOwner {
public:
    // Takes the template's pending generation and sets the browser's title.
    bool OnNewDocument() override;
    // Closes the item windows oldest first; false (the rest stay open) when one refuses.
    bool SaveModified() override;
    // Lets the item windows go first: they must not tell a document that is gone.
    void OnCloseDocument() override;

    // An item window that shows the item: activated and true, else false.
    bool FindItemWindow(CKesmoObject* object, int item);
    void OnItemSaved(IItemDocument* document, bool modified) override;
    // The title alone: a browser keeps no file of its own, and an item saved from its windows is
    // written into its image file at once, so nothing waits to be saved.
    CString GetCaption() const override { return GetTitle(); }
    void RemoveItemDoc(IItemDocument* document) override;
    void AddItemDoc(IItemDocument* document) { m_itemDocs.push_back(document); }
    const std::vector<IItemDocument*>& ItemDocs() const { return m_itemDocs; }
    // Asks every item window of the image whose list is `list` to save and closes it; false (that
    // window and the rest of the image's stay open) when one refuses.
    bool CloseItemWindowsOf(CObList* list);

    short GetGeneration() const { return m_nGeneration; }

protected:
    virtual const char* BrowserTitle() const = 0;

private:
    std::vector<IItemDocument*> m_itemDocs;
    short m_nGeneration = 0;
};

// The PC-side browser's document: an image file opened from outside goes to its view.
class CDataComputerDoc : public CBrowserDoc {
public:
    bool OnOpenDocument(const char* path) override;

protected:
    const char* BrowserTitle() const override { return "Computer"; }
};

// The connected calculator's document: it empties the calculator registry when made, and hands a
// file opened through it to the PC-side browser.
class CDataHw517Doc : public CBrowserDoc {
public:
    bool OnNewDocument() override;
    bool OnOpenDocument(const char* path) override;

protected:
    const char* BrowserTitle() const override { return "qz-5120"; }
};

// The source list of an item window (null for other documents).
CObList* ItemSourceList(IItemDocument* document);
