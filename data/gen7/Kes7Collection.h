// Generation-7 items that belong together on the calculator and move as one node: the lists of the
// list files, the graph items of the "Y=DATA" group, the other graph functions, the equation items.
// A collection holds no item of its own, only member objects (its child list) whose owner it is and
// whose parent list is its own; collections of one class merge, and inside them members of one type.
#pragma once
#include "data/gen7/KesmoObject7.h"

class CKes7Collection : public CKesmoObject7 {
    DECLARE_DYNCREATE(CKes7Collection)
public:
    CKes7Collection() = default;
    ~CKes7Collection() override = default;

    CKesmoObject* ConstructObject() override;
    // A collection of the same class holding clones of the members (the selection is not used).
    CKesmoObject* ConstructClone(const int* items, int count, CObList* parent) override;
    int GetNameCount() override;
    CString GetGroupName() override;
    // Removes the items of members first .. first + count - 1 (first -1: all) from the shared
    // main-memory image; the setup area stays as it is. The sum of the members' results.
    int RemoveItemEx(int first, int count) override;
    // An item object joins the members (merged into a member of the same type); a collection hands
    // over its members. Null on failure, else this collection.
    CKesmoObject* MergeObject(CKesmoObject* source, int deleteSource) override;
    int GetViewType(int mode, int item) override;
    int HasItem() override;
    // Writes every member into the shared main-memory image (not emptied first).
    int UpLordMcs(int initialise) override;

    // The collection and every member take `parent` as their parent list.
    void SetParentList(CObListEx* parent);
};

#define KES7_COLLECTION_CLASS(class_name)                                                            \
    class class_name : public CKes7Collection {                                                      \
        DECLARE_DYNCREATE(class_name)                                                                \
    public:                                                                                          \
        CKesmoObject* ConstructObject() override;                                                    \
        CString GetGroupName() override;                                                             \
    };

KES7_COLLECTION_CLASS(CKes7ListFile)
KES7_COLLECTION_CLASS(CKes7DrawData)
KES7_COLLECTION_CLASS(CKes7Function)
KES7_COLLECTION_CLASS(CKes7EquationCollection)
