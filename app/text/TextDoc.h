// The program text window's document: an item window (CItemDoc) whose Save takes the editor's text
// back into the item through the item object's Read.
#pragma once
#include "app/shell/ItemDoc.h"

class CTextView;

class CTextDoc : public CItemDoc {
public:
    // Without a view nothing happens (true). Otherwise the item reads the editor's text back: when
    // it stored it, the document is no longer modified and the owner is told; when it did not, the
    // document stays modified, no owner is told, and the result is false.
    bool OnSaveDocument(const char* path) override;

    CTextView* GetTextView() const;
};
