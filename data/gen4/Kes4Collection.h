// Generation-4 containers: data that only makes sense as a set (the "Y=Data" set of graph
// functions with their View Window, factors and ranges; the two equation matrices; the lists of one
// list file; the View Windows of the window memory) is held as child objects of a container instead
// of items of its own. Containers never come from a header: the leaf classes make them when reading
// ends (ConstructListObject), and the list functions merge a new container into one of its class.
#pragma once
#include "data/CollectionMerge.h"
#include "data/gen4/KesmoObject4.h"

class CKes4Collection : public CKesmoObject4 {
    DECLARE_DYNCREATE(CKes4Collection)
public:
    CKesmoObject* ConstructObject() override;
    // A new container of this class holding clones of every child; this one stays as it is.
    CKesmoObject* ConstructClone(const int* items, int count, CObList* parent) override;
    int GetNameCount() override;
    // A leaf becomes a child (merged into a child of its type when there is one); a container's
    // children (none, for an emptied one) are taken over (deleteSource 1) or copied (0). This
    // container, or null on failure.
    CKesmoObject* MergeObject(CKesmoObject* source, int deleteSource) override;
};

class CKes4DrawData : public CKes4Collection {
    DECLARE_DYNCREATE(CKes4DrawData)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Y=Data"
};

class CKes4Equation : public CKes4Collection {
    DECLARE_DYNCREATE(CKes4Equation)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Equation"
};

class CKes4ListFile : public CKes4Collection {
    DECLARE_DYNCREATE(CKes4ListFile)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "List File"
};

class CKes4ViewWindowAll : public CKes4Collection {
    DECLARE_DYNCREATE(CKes4ViewWindowAll)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "V-Window"
};
