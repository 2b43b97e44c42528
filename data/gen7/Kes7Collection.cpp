#include "data/gen7/Kes7Collection.h"

#include <new>

#include "data/KesObjList.h"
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
    auto* copy = dynamic_cast<CKes7Collection*>(ConstructObject());
    if (!copy)
        return nullptr;
    auto* list = dynamic_cast<CObListEx*>(parent);
    copy->SetParent(list ? list : GetParent());
    if (!copy->MergeObject(this, 0)) {
        delete copy;
        return nullptr;
    }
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

void CKes7Collection::AdoptMembers()
{
    CObList* members = GetChildList();
    for (POSITION pos = members->GetHeadPosition(); pos;) {
        auto* member = static_cast<CKesmoObject*>(members->GetNext(pos));
        member->SetOwner(this);
        if (auto* member7 = dynamic_cast<CKesmoObject7*>(member))
            member7->SetParent(GetParent());
    }
}

CKesmoObject* CKes7Collection::MergeObject(CKesmoObject* source, int deleteSource)
{
    if (!source || source == this)
        return source;
    CObList* members = GetChildList();
    if (source->GetChildCount() == 0) {
        if (!AddKesObjList(members, source, deleteSource))
            return nullptr;
        AdoptMembers();
        return this;
    }
    CObList* sourceMembers = source->GetChildList();
    CObList* left = AddKesObjList(members, sourceMembers, deleteSource);
    if (!left)
        return nullptr;
    // The members moved: the source's list is gone, and the source must not delete them.
    if (left != sourceMembers)
        source->SetChildList(left);
    AdoptMembers();
    if (deleteSource)
        delete source;
    return this;
}

int CKes7Collection::UpLordMcs(int)
{
    CObList* members = GetChildList();
    for (POSITION pos = members->GetHeadPosition(); pos;) {
        auto* member = dynamic_cast<CKesmoObject7*>(members->GetNext(pos));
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
        if (first != -1)
            return 0;
        first = 0;
        count = n;
    }
    if (count < 1)
        return 0;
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
        sum += member->RemoveItemEx(-1, 1);
    }
    return sum;
}
