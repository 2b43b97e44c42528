#include "data/KesObjList.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_set>

#include "common/codes/AsciiCode.h"
#include "common/Messages.h"
#include "platform/UserInterface.h"
#include "data/KesDataStrings.h"
#include "data/KesmoObject.h"
#include "data/ObListEx.h"

namespace {
CKesmoObject* AsObject(CObject* object)
{
    return static_cast<CKesmoObject*>(object);
}

ItemSelection* AsSelection(void* record)
{
    return static_cast<ItemSelection*>(record);
}

// The first object of the top level of the list for which IsTypeOf(object) holds.
CKesmoObject* FindSameClass(CObList* list, CKesmoObject* object)
{
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CKesmoObject* candidate = AsObject(list->GetNext(pos));
        if (candidate && candidate->IsTypeOf(object))
            return candidate;
    }
    return nullptr;
}

bool SameName(const CString& a, const CString& b)
{
    return std::strcmp(a.GetString(), b.GetString()) == 0;
}

// Step 3 of the same-name search: walk the top level with a group name and an item name.
CKesmoObject* FindByName(CObList* list, CKesmoObject* object, const CString& group, const CString& item)
{
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CKesmoObject* candidate = AsObject(list->GetNext(pos));
        if (!candidate)
            continue;
        if (candidate->GetChildCount() > 0) {
            if (CKesmoObject* found = FindSameItem(candidate->GetChildList(), object))
                return found;
            continue;
        }
        if (!SameName(candidate->GetGroupName(), group))
            continue;
        if (SameName(item, "Item0"))
            return candidate;
        const int items = candidate->GetItemCount();
        if (items > 0) {
            for (int i = 0; i < items; ++i) {
                if (SameName(candidate->GetItemName(i), item))
                    return candidate;
            }
        } else if (SameName(candidate->GetItemName(0), item)) {
            return candidate;
        }
    }
    return nullptr;
}

// The name under which the overwrite question shows the object.
CString DisplayName(CKesmoObject* object)
{
    const CString group = object->GetGroupName();
    CString name = object->GetNameCount() > 1 ? group : object->GetItemName(0);
    static const char* const groupNames[] = {"F-Mem", "Alpha-Mem", "CAS", "F-mem", "Setup", "Var mem"};
    bool useGroup = name.IsEmpty() || SameName(name, "Item0");
    for (const char* g : groupNames)
        useGroup = useGroup || SameName(group, g);
    if (useGroup)
        name = group;
    if (name.Find(char(0x99)) >= 0) {
        CKesAsciiCode code(reinterpret_cast<const unsigned char*>(name.GetString()), name.GetLength());
        code.BinToAscii(object->GetObjectVersion());
        name = code.GetStrData();
    }
    return name;
}

// Appends the object (move 1) or a clone of it that names the list as its parent (move 0): what was
// appended, or null when the clone fails.
CKesmoObject* Append(CObList* list, CKesmoObject* object, int move)
{
    if (!move) {
        object = object->ConstructClone(nullptr, 0, list);
        if (!object)
            return nullptr;
    }
    list->AddTail(object);
    return object;
}

// The merge at the end of an add: folders of generation 7 by MergeFolder, others by MergeObject.
CKesmoObject* MergeInto(CKesmoObject* target, CKesmoObject* object, int move)
{
    if (object->GetObjectVersion() == 7 && object->IsFolder() == 1)
        return target->MergeFolder(object, move);
    return target->MergeObject(object, move);
}

// Adds the list object of a clone with the given one-object form (move 1); the clone (or the
// container that took it over) is deleted when the add fails, since the list did not take it. False
// when there is no clone or list object, or the list did not take it.
template <typename AddOne>
bool AddClone(CObList* list, CKesmoObject* clone, AddOne addOne)
{
    if (!clone)
        return false;
    CKesmoObject* listObject = clone->ConstructListObject();
    if (!listObject)
        return false;
    if (addOne(list, listObject, 1))
        return true;
    delete listObject;
    return false;
}

// Walks source with a one-object form, as the list forms do.
template <typename AddOne>
CObList* AddEach(CObList* source, int move, AddOne addOne)
{
    for (POSITION pos = source->GetHeadPosition(); pos;) {
        POSITION current = pos;
        CKesmoObject* object = AsObject(source->GetNext(pos));
        if (!addOne(object))
            return nullptr;
        if (move)
            source->RemoveAt(current);
    }
    if (!move)
        return source;
    DestroyKesObjList(source);
    return SharedEmptyList();
}

// The selection forms: each record's chosen items are cloned (the clone names `parent` as its
// parent list) and the clone added with AddClone. The array is returned unchanged, or null as soon as
// a record's clone cannot be made or added: a copy, drag or export that lacks a chosen item must not
// pass for a whole one.
template <typename AddOne>
CPtrArray* AddSelection(CObList* list, CPtrArray* selection, CObList* parent, AddOne addOne)
{
    if (!list || !selection || selection->GetSize() == 0)
        return selection;
    for (int r = 0; r < selection->GetSize(); ++r) {
        ItemSelection* record = AsSelection(selection->GetAt(r));
        if (!record || !record->pObject)
            continue;
        if (!AddClone(list, record->pObject->ConstructClone(record->pItems, record->nCount, parent), addOne))
            return nullptr;
    }
    return selection;
}

// The one-object forms, as arguments of the walks above.
CKesmoObject* AddOneObject(CObList* list, CKesmoObject* object, int move)
{
    return AddKesObjList(list, object, move);
}

CKesmoObject* AskAddOneObject(CObList* list, CKesmoObject* object, int move)
{
    return AskAddKesObjList(list, object, move);
}

// Collects an object and every object below it (the objects a deletion frees).
void CollectTree(CKesmoObject* object, std::unordered_set<const void*>& freed)
{
    freed.insert(object);
    CObList* children = object->GetChildList();
    if (!children)
        return;
    for (POSITION pos = children->GetHeadPosition(); pos;) {
        if (CKesmoObject* child = AsObject(children->GetNext(pos)))
            CollectTree(child, freed);
    }
}

// RemoveKesObjList(list, object) that notes what it frees.
int RemoveAndNote(CObList* list, CKesmoObject* object, std::unordered_set<const void*>& freed)
{
    std::unordered_set<const void*> tree;
    CollectTree(object, tree);
    const int removed = RemoveKesObjList(list, object);
    if (removed)
        freed.insert(tree.begin(), tree.end());
    return removed;
}

// Removes that very object from the top level of the list and deletes it.
bool RemoveTopLevel(CObList* list, CKesmoObject* object)
{
    POSITION pos = list->Find(object);
    if (!pos)
        return false;
    list->RemoveAt(pos);
    delete object;
    return true;
}
} // namespace

ItemSelection::ItemSelection(CKesmoObject* object, const int* items, int count)
    : pObject(object)
{
    if (items && count > 0) {
        pItems = new int[std::size_t(count)];
        std::copy(items, items + count, pItems);
        nCount = count;
    }
}

CObList* ResetKesObjList(CObList* list)
{
    if (!list)
        return nullptr;
    while (!list->IsEmpty())
        delete list->RemoveHead();
    return list;
}

void DestroyKesObjList(CObList* list)
{
    if (!list)
        return;
    ResetKesObjList(list);
    if (list != SharedEmptyList())
        delete list;
}

CKesmoObject* AddKesObjList(CObList* list, CKesmoObject* object, int move)
{
    InitPcLinkError();
    if (!list)
        return object;
    if (!object)
        return nullptr;
    if (CKesmoObject* found = FindSameClass(list, object))
        return found->MergeObject(object, move);
    return Append(list, object, move);
}

CObList* AddKesObjList(CObList* list, CObList* source, int move)
{
    InitPcLinkError();
    if (!list || !source)
        return source;
    return AddEach(source, move, [&](CKesmoObject* object) { return AddKesObjList(list, object, move); });
}

CPtrArray* AddKesObjList(CObList* list, CPtrArray* selection)
{
    InitPcLinkError();
    return AddSelection(list, selection, nullptr, AddOneObject);
}

CPtrArray* AddKesObjListEx(CObList* list, CPtrArray* selection, int mode)
{
    InitPcLinkError();
    return AddSelection(list, selection, mode == 1 ? list : nullptr, AddOneObject);
}

CKesmoObject* AskAddKesObjList(CObList* list, CKesmoObject* object, int move)
{
    InitPcLinkError();
    if (!list)
        return object;
    if (!object)
        return nullptr;
    CKesmoObject* same = FindSameItem(list, object);
    CKesmoObject* sameClass = FindSameClass(list, object);
    if (!same && !sameClass)
        return Append(list, object, move);
    CKesmoObject* target = sameClass ? sameClass : same;
    // An object that the list already holds is complete there: there is nothing to ask or merge, and
    // a declined move must not free an object the list still holds.
    if (target == object)
        return object;
    if (same && object->IsOverWrite() == 1) {
        const CString name = DisplayName(object);
        bool declined = false;
        if (object->GetObjectVersion() != 7) {
            declined = ConfirmMessage(MB_YESNO, IDS_DATA_REPLACE_FILE, name.GetString()) == IDNO;
        } else if (object->IsFolder() != 1) {
            const int answer = DispOverWrite(IDS_DATA_REPLACE_FILE, name.GetString(), 1);
            if (answer == OverwriteNo)
                declined = true;
            else if (answer == OverwriteYesToAll)
                object->SetOverWrite(0);
        }
        if (declined) {
            // With move the object was handed over; a declined one is not kept, so it is freed.
            if (move)
                delete object;
            return target;
        }
    }
    return MergeInto(target, object, move);
}

CObList* AskAddKesObjList(CObList* list, CObList* source, int move)
{
    InitPcLinkError();
    if (!list || !source)
        return source;
    return AddEach(source, move, [&](CKesmoObject* object) { return AskAddKesObjList(list, object, move); });
}

CPtrArray* AskAddKesObjList(CObList* list, CPtrArray* selection)
{
    InitPcLinkError();
    return AddSelection(list, selection, nullptr, AskAddOneObject);
}

CKesmoObject* AskAddKesObjList(CKesmoObject* target, CKesmoObject* object, int move)
{
    InitPcLinkError();
    if (!target)
        return object;
    return target->AddChildObject(object, move) ? object : nullptr;
}

CObList* AskAddKesObjList(CKesmoObject* target, CObList* source, int move)
{
    InitPcLinkError();
    if (!target || !source)
        return source;
    return AddEach(source, move, [&](CKesmoObject* object) { return AskAddKesObjList(target, object, move); });
}

CKesmoObject* FindSameItem(CObList* list, CKesmoObject* object, int)
{
    InitPcLinkError();
    if (!list || !object)
        return nullptr;
    CKesmoObject* named = object;
    const int children = object->GetChildCount();
    if (children > 0) {
        const bool heldMany = children >= 2;
        CKesmoObject* reached = object;
        if (!heldMany) {
            while (reached->GetChildCount() > 0) {
                CObList* childList = reached->GetChildList();
                CKesmoObject* first = AsObject(childList->GetHead());
                if (!first)
                    break;
                reached = first;
            }
        }
        if (heldMany || reached->GetNameCount() > 1) {
            if (CKesmoObject* found = FindSameClass(list, reached))
                return found;
            return FindByName(list, object, CString(), CString());
        }
        named = reached;
    }
    const CString group = named->GetGroupName();
    const CString item = named->GetNameCount() > 1 ? CString("Item0") : named->GetItemName(0);
    return FindByName(list, object, group, item);
}

int RemoveKesObjList(CObList* list, CKesmoObject* object)
{
    InitPcLinkError();
    if (!list || !object)
        return 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        POSITION current = pos;
        CKesmoObject* candidate = AsObject(list->GetNext(pos));
        if (candidate == object) {
            list->RemoveAt(current);
            delete object;
            return 1;
        }
        if (candidate && candidate->GetChildCount() > 0) {
            if (const int removed = RemoveKesObjList(candidate->GetChildList(), object))
                return removed;
        }
    }
    return 0;
}

int RemoveKesObjList(CObList* list, CPtrArray* selection)
{
    InitPcLinkError();
    if (!list || !selection || selection->GetSize() == 0)
        return 0;
    // Objects freed by this call; a later record that names one of them (or a child of one) is
    // skipped rather than touched.
    std::unordered_set<const void*> freed;
    int total = 0;
    for (int r = selection->GetSize() - 1; r >= 0; --r) {
        ItemSelection* record = AsSelection(selection->GetAt(r));
        if (!record || !record->pObject || freed.count(record->pObject))
            continue;
        CKesmoObject* object = record->pObject;
        CKesmoObject* owner = object->GetOwner();
        if (record->pItems) {
            for (int k = record->nCount - 1; k >= 0; --k)
                total += object->RemoveItemEx(record->pItems[k], 1);
            if (object->GetNameCount() == 0 && object->CanDeleteEmpty() == 1) {
                RemoveAndNote(list, object, freed);
                total += 1;
            }
        } else {
            object->RemoveItemEx(-1, 1);
            if (object->GetItemCount() == 0)
                RemoveAndNote(list, object, freed);
            total += 1;
        }
        if (owner && !freed.count(owner) && owner->GetChildCount() == 0) {
            RemoveAndNote(list, owner, freed);
            total += 1;
        }
    }
    return total;
}

int RemoveKesObjListEx(CObList* list, CKesmoObject* object)
{
    InitPcLinkError();
    if (!list || !object)
        return 0;
    CKesmoObject* target = FindSameClass(list, object);
    if (!target)
        return 0;
    int count = 0;
    for (int i = object->GetItemCount() - 1; i >= 0; --i) {
        int length = 0;
        BYTE* header = object->GetItem(i, length);
        if (!header)
            continue;
        const int found = target->FindItem(header, length);
        if (found >= 0) {
            target->RemoveItem(found, 1);
            ++count;
        }
    }
    if (target->GetItemCount() == 0)
        RemoveTopLevel(list, target);
    return count;
}

int RemoveKesObjListEx(CObList* list, CObList* other)
{
    InitPcLinkError();
    if (!list || !other)
        return 0;
    int total = 0;
    for (POSITION pos = other->GetHeadPosition(); pos;) {
        CKesmoObject* object = AsObject(other->GetNext(pos));
        if (!object)
            continue;
        if (object->GetChildCount() == 0) {
            total += RemoveKesObjListEx(list, object);
            continue;
        }
        CKesmoObject* match = FindSameClass(list, object);
        if (!match)
            return 0;
        total += RemoveKesObjListEx(match->GetChildList(), object->GetChildList());
        if (match->GetChildCount() == 0)
            RemoveKesObjListEx(list, match);
    }
    return total;
}

CKesmoObject* FindKesObjList(CObList* list, CKesmoObject* object)
{
    InitPcLinkError();
    if (!list || !object)
        return nullptr;
    return list->Find(object) ? object : nullptr;
}

int CanAcceptKesObjList(CObList* list, CObList* other)
{
    InitPcLinkError();
    if (!list)
        return 0;
    if (list->IsEmpty() || !other || other->IsEmpty())
        return 1;
    const int dataClass = AsObject(list->GetHead())->GetDataClass();
    for (POSITION pos = other->GetHeadPosition(); pos;) {
        if (AsObject(other->GetNext(pos))->GetDataClass() != dataClass)
            return 0;
    }
    return 1;
}

int CanAcceptKesObjList(CObList* list, int dataClass)
{
    if (!list)
        return 0;
    if (list->IsEmpty())
        return 1;
    return AsObject(list->GetHead())->GetDataClass() == dataClass ? 1 : 0;
}

CPtrArray* ResetKesItemList(CPtrArray* selection)
{
    if (!selection)
        return nullptr;
    for (int r = 0; r < selection->GetSize(); ++r)
        delete AsSelection(selection->GetAt(r));
    selection->RemoveAll();
    return selection;
}

void DestroyKesItemList(CPtrArray* selection)
{
    InitPcLinkError();
    if (!selection)
        return;
    ResetKesItemList(selection);
    delete selection;
}

CObList* CloneKesObjList(CObList* list)
{
    InitPcLinkError();
    if (!list)
        return nullptr;
    CObListEx* clones = new (std::nothrow) CObListEx;
    if (!clones)
        return nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CKesmoObject* object = AsObject(list->GetNext(pos));
        CKesmoObject* clone = object ? object->ConstructClone(nullptr, 0, nullptr) : nullptr;
        if (!clone) {
            DestroyKesObjList(clones);
            return nullptr;
        }
        clones->AddTail(clone);
    }
    return clones;
}
