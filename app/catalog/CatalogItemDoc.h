// What a catalog needs of the item windows (program text and grids) opened on its items: whether one
// shows a given item, writing the item back into the catalog, its modified mark, its own question
// before closing, and closing it.
#pragma once

class CKesmoObject;

class ICatalogItemDoc {
public:
    virtual ~ICatalogItemDoc() = default;
    virtual bool IsDocumentOf(CKesmoObject* object, int item) = 0;
    // Writes the item back into its catalog: true when it was stored.
    virtual bool WriteBackItem() = 0;
    virtual bool IsItemModified() = 0;
    virtual void SetItemModified(bool modified) = 0;
    // Its own question before it closes: false keeps it open.
    virtual bool SaveModifiedItem() = 0;
    // Closes the window (the document tells its catalog through RemoveItemDoc).
    virtual void CloseItem() = 0;
    virtual void ActivateItem() = 0;
};
