// The merge that every collection of data objects shares (a collection holds its items as child
// objects, never as items of its own), and the wrapping of a freshly read leaf into a new collection
// of its kind. Used by the collections of generations 4 and 5.
#pragma once
#include <new>

#include "data/KesmoObject.h"

// Merges `source` into the collection: a leaf becomes a child (merged into a child of its type when
// there is one); a collection's children (none, for an emptied one) are taken over (deleteSource 1,
// the source collection is then deleted) or copied (0). Every child ends with the collection as its
// owner. The collection, or null on failure. `sourceIsCollection` says which of the two the source is.
CKesmoObject* MergeIntoCollection(CKesmoObject* collection, CKesmoObject* source, int deleteSource,
                                  bool sourceIsCollection);

// MergeIntoCollection for a collection of class C: the source is a collection when it has children
// or is itself a C. A collection whose children are all gone is still a collection: taken for a leaf
// it would be nested here, and a copy of it would copy itself without end.
template <class C>
CKesmoObject* MergeIntoCollectionOf(C* collection, CKesmoObject* source, int deleteSource)
{
    const bool sourceIsCollection = source && (source->GetChildCount() != 0 || dynamic_cast<C*>(source));
    return MergeIntoCollection(collection, source, deleteSource, sourceIsCollection);
}

// A new collection of the collection's class holding copies of every child (the collection stays as
// it is); null when it cannot be had.
CKesmoObject* CloneCollection(CKesmoObject* collection);

// A new collection of class T that has taken the leaf over as its child (the leaf's list object);
// null, with the leaf left to the caller, when the collection cannot be had.
template <class T>
CKesmoObject* PutIntoNewContainer(CKesmoObject* leaf)
{
    auto* container = new (std::nothrow) T;
    if (!container)
        return nullptr;
    if (!container->MergeObject(leaf, 1)) {
        // The leaf may already stand in the child list: take it out before the container goes.
        if (POSITION pos = container->GetChildList()->Find(leaf))
            container->GetChildList()->RemoveAt(pos);
        leaf->SetOwner(nullptr);
        delete container;
        return nullptr;
    }
    return container;
}
