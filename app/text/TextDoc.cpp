/*
 * Saves a program text window by having the item object read the editor's text through a sink.
 */
#include "app/text/TextDoc.h"

#include "app/text/TextView.h"
#include "data/KesmoObject.h"

CTextView* CTextDoc::GetTextView() const
{
    for (CView* view : Views())
        if (auto* text = dynamic_cast<CTextView*>(view))
            return text;
    return nullptr;
}

bool CTextDoc::OnSaveDocument(const char*)
{
    CTextView* view = GetTextView();
    if (!view)
        return true;
    CKesmoObject* object = GetItemObject();
    if (!object)
        return false;
    CTextEditorSink sink(*view);
    if (object->Read(&sink, GetItemPosition()) == 0)
        return false;
    // Reached only after a successful Read; the flag is cleared before the owner hears of the
    // save.
    SetModifiedFlag(false);
    NotifySaved();
    return true;
}
