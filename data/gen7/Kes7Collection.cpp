/*
 * Passes the work of a collection on to its child list: upload, removal and parent changes walk
 * the members in order, while cloning and merging go through the CollectionMerge helpers. After a
 * clone or a merge the parent list is set again, which keeps collection and members on the same
 * list. The four concrete classes add only their creation and a group name.
 */
#include "data/gen7/Kes7Collection.h"

#include <new>

#include "data/CollectionMerge.h"
#include "data/ObListEx.h"

IMPLEMENT_DYNCREATE(CKes7Collection, CKesmoObject7)

#define KES7_COLLECTION_IMPL(class_name, group)                                                      \
    IMPLEMENT_DYNCREATE(class_name, CKes7Collection)                                                 \
    CKesmoObject* class_name::ConstructObject() { return new (std::nothrow) class_name; }            \
    CString class_name::GetGroupName() { return group; }

KES7_COLLECTION_IMPL(CKes7ListFile, "List File")
KES7_COLLECTION_IMPL(CKes7DrawData, "Y=Data")
KES7_COLLECTION_IMPL(CKes7Function, "Function")
KES7_COLLECTION_IMPL(CKes7EquationCollection, "Equation")

CKesmoObject* CKes7Collection::ConstructObject()
{
    return new (std::nothrow) CKes7Collection;
}

CKesmoObject* CKes7Collection::ConstructClone(const int*, int, CObList* parent)
{
    auto* copy = dynamic_cast<CKes7Collection*>(CloneCollection(this));
    if (!copy)
        return nullptr;
    auto* list = dynamic_cast<CObListEx*>(parent);
    // Without a usable target list the clone stays on this collection's own list.
    copy->SetParentList(list ? list : GetParent());
    return copy;
}

int CKes7Collection::GetNameCount()
{
    return 0;
}

CString CKes7Collection::GetGroupName()
{
    return GetRuntimeClass()->m_lpszClassName;
}

int CKes7Collection::GetViewType(int, int)
{
    return 1;
}

int CKes7Collection::HasItem()
{
    return 0;
}

void CKes7Collection::SetParentList(CObListEx* parent)
{
    SetParent(parent);
    CObList* members = GetChildList();
    for (POSITION pos = members->GetHeadPosition(); pos;) {
        if (auto* member = dynamic_cast<CKesmoObject7*>(members->GetNext(pos)))
            member->SetParent(parent);
    }
}

CKesmoObject* CKes7Collection::MergeObject(CKesmoObject* source, int deleteSource)
{
    // Determined before the merge, because deleteSource may leave the source pointer dangling
    // afterwards.
    const bool sourceIsCollection = dynamic_cast<CKes7Collection*>(source) != nullptr;
    CKesmoObject* merged = MergeIntoCollection(this, source, deleteSource, sourceIsCollection);
    // Members that came from the source may still name its parent list, so the collection's own is
    // applied to them all again.
    if (merged == this)
        SetParentList(GetParent());
    return merged;
}

int CKes7Collection::UpLordMcs(int)
{
    CObList* members = GetChildList();
    for (POSITION pos = members->GetHeadPosition(); pos;) {
        auto* member = dynamic_cast<CKesmoObject7*>(members->GetNext(pos));
        // The 0 keeps a member from emptying the image, which would wipe the members written
        // before it. The first failure ends the walk; an empty collection succeeds.
        if (!member || !member->UpLordMcs(0))
            return 0;
    }
    return 1;
}

int CKes7Collection::RemoveItemEx(int first, int count)
{
    CObList* members = GetChildList();
    const int n = members->GetCount();
    if (first < 0 || first >= n) {
        // Only -1 means all members, and the given count is then ignored; other indexes out of
        // range remove nothing.
        if (first != -1)
            return 0;
        first = 0;
        count = n;
    }
    if (count < 1)
        return 0;
    // With 5 members, first 3 and count 9, the count becomes 2 and members 3 and 4 are handled.
    // Comparing with n - first also avoids overflow in first + count below.
    if (count > n - first)
        count = n - first;
    int sum = 0;
    int index = 0;
    for (POSITION pos = members->GetHeadPosition(); pos; ++index) {
        auto* member = static_cast<CKesmoObject*>(members->GetNext(pos));
        if (index < first)
            continue;
        if (index >= first + count)
            break;
        if (!member)
            return 0;
        // The -1 asks the member for all of its own items, by the same convention as here.
        sum += member->RemoveItemEx(-1, 1);
    }
    return sum;
}
