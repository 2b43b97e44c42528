// Item windows (program text and grids) and their owners. An item window shows one item (data object
// and item position) of its owner's object list; the owner (a catalog, or a memory-image browser)
// keeps its open item windows, asks them before it saves or closes, and closes them when the item
// goes away. An item window has at most one owner, which it tells when it has saved its item and
// when it closes.
#pragma once

class CKesmoObject;
class IItemDocument;

// What an item window tells its owner.
class IItemOwner {
public:
    virtual ~IItemOwner() = default;
    // The window wrote its item back into the owner's list (`modified`: the list changed).
    virtual void OnItemSaved(IItemDocument* document, bool modified) = 0;
    // The window closes: the owner forgets it.
    virtual void RemoveItemDoc(IItemDocument* document) = 0;
};

// What an owner needs of its item windows: whether one shows a given item, writing the item back,
// its modified mark, its own question before closing, and closing it.
class IItemDocument {
public:
    virtual ~IItemDocument() = default;
    virtual bool IsDocumentOf(CKesmoObject* object, int item) = 0;
    // Writes the item back into its owner's list: true when it was stored.
    virtual bool WriteBackItem() = 0;
    virtual bool IsItemModified() = 0;
    virtual void SetItemModified(bool modified) = 0;
    // Its own question before it closes: false keeps it open.
    virtual bool SaveModifiedItem() = 0;
    // Closes the window (the document tells its owner through RemoveItemDoc).
    virtual void CloseItem() = 0;
    virtual void ActivateItem() = 0;
    // The owner's file has a new name (a Save As): the window takes `owner` (the owner's path, or
    // its title while it has none) into its path and title, as when it was opened.
    virtual void RenameOwner(const char* owner) = 0;
};
