// Generation-5 collections: items that belong together on the calculator (the graph data, the
// algebra answers and equations, the dynamic-graph memories, the lists of a list file) are held as
// child objects of a collection, whose own item and record arrays stay empty. A leaf is wrapped into
// a new collection of its kind right after it has been read (ConstructListObject), and the list
// functions merge that collection into the first one of its class, so a list shows one collection
// per kind. The send and save loops go down into a collection's children; a collection whose group
// name holds "File" gets one progress range for all of them.
//
// CKes5ClassSet is no collection: it is the header-only object of the "BKU2" and "ADD2" headers,
// which carry no data record.
#pragma once
#include "data/gen5/KesmoObject5.h"

class CKes5Collection : public CKesmoObject5 {
    DECLARE_DYNCREATE(CKes5Collection)
public:
    CKesmoObject* ConstructObject() override;
    // A new collection of this class holding copies of every child; this one stays as it is.
    CKesmoObject* ConstructClone(const int* items, int count, CObList* parent) override;
    int GetNameCount() override;
    // A leaf becomes a child (merged into a child of its type when there is one); a collection's
    // children are taken over (deleteSource 1, the source collection is deleted) or copied (0).
    // This collection, or null on failure.
    CKesmoObject* MergeObject(CKesmoObject* source, int deleteSource) override;
};

// The graph data: graph functions, factors, recursion formulas and ranges, setup records, table
// ranges and view windows of the graph set.
class CKes5DrawData : public CKes5Collection {
    DECLARE_DYNCREATE(CKes5DrawData)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Y=Data"
};

// The algebra answers, equations and replays.
class CKes5AlgebraCollection : public CKes5Collection {
    DECLARE_DYNCREATE(CKes5AlgebraCollection)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Algebra"
    int GetNameCount() override;
    int GetViewType(int mode, int item) override;
    // The text of every child, one after the other.
    void Write(IKesTextSink* edit, int item) override;
};

// The dynamic-graph memories.
class CKes5DynaMemCollection : public CKes5Collection {
    DECLARE_DYNCREATE(CKes5DynaMemCollection)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "DynaMem"
    int GetViewType(int mode, int item) override;
};

// The header of a second-form backup or add-in, kept as it came; it has no data record.
class CKes5ClassSet : public CKesmoObject5 {
    DECLARE_DYNCREATE(CKes5ClassSet)
public:
    using CKesmoObject5::WriteHeaderRecord;

    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Class-Set"
    int GetDataClass() override;     // 3
    // The frame lines a text file's reader finds every block by: "Format:" with the tag, and the
    // type number and names empty. Without them the block could not be read back.
    int WriteHeaderRecord(CKesmoTextFile* file, int item) override;
};
