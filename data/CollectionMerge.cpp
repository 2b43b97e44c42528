#include "data/CollectionMerge.h"

#include "data/KesObjList.h"

CKesmoObject* MergeIntoCollection(CKesmoObject* collection, CKesmoObject* source, int deleteSource,
                                  bool sourceIsCollection)
{
    if (!collection || !source || source == collection)
        return source;
    CObList* children = collection->GetChildList();
    if (!sourceIsCollection) {
        // A leaf handed over belongs here (it may be merged into a child and deleted at once); a
        // copied leaf stays its holder's, and the copy belongs here.
        if (deleteSource)
            source->SetOwner(collection);
        if (!AddKesObjList(children, source, deleteSource))
            return nullptr;
    } else {
        CObList* sourceChildren = source->GetChildList();
        CObList* left = AddKesObjList(children, sourceChildren, deleteSource);
        if (!left)
            return nullptr;
        // After a move the source's own list is gone and the shared empty list comes back.
        if (left != sourceChildren)
            source->SetChildList(left);
    }
    for (POSITION pos = children->GetHeadPosition(); pos;)
        static_cast<CKesmoObject*>(children->GetNext(pos))->SetOwner(collection);
    if (sourceIsCollection && deleteSource)
        delete source;
    return collection;
}

CKesmoObject* CloneCollection(CKesmoObject* collection)
{
    CKesmoObject* copy = collection ? collection->ConstructObject() : nullptr;
    if (!copy)
        return nullptr;
    if (!copy->MergeObject(collection, 0)) {
        delete copy;
        return nullptr;
    }
    return copy;
}
