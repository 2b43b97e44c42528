// The object-list operations on a generation-7 memory image (mode 1: the main memory image file
// behind a CObListEx), which check the image's room, go through a temporary image file and re-arm
// the image's overwrite questions. The other modes are the shared list operations.
#include "data/KesObjList.h"

#include <new>

#include "common/Messages.h"
#include "data/KesmoObject.h"
#include "data/ObListEx.h"
#include "data/RecordFileMessages.h"
#include "data/gen7/KesmoObject7.h"
#include "data/gen7/McsImageFiles.h"

namespace {
// One object added to the list of an open main-memory file goes the way of a list of objects: the
// file is written first, and the list takes the object only when the file holds it. The list's
// object that holds it then, or null (a handed-over object stays the caller's on a failure).
CKesmoObject* AddToMainMemoryFile(CObListEx* list, CKesmoObject* object, int move)
{
    auto* one = new (std::nothrow) CObListEx;
    CKesmoObject* copy = one ? object->ConstructClone(nullptr, 0, nullptr) : nullptr;
    if (!copy) {
        delete one;
        return nullptr;
    }
    one->AddTail(copy);
    CKesmoObject* holder = AskAddKesObjListEx(list, one, 1, 0) ? FindSameItem(list, object) : nullptr;
    DestroyKesObjList(one);
    if (holder && move == 1)
        delete object;
    return holder;
}
} // namespace

CKesmoObject* AskAddKesObjListEx(CObList* list, CKesmoObject* object, int mode, int move)
{
    InitPcLinkError();
    auto* listEx = dynamic_cast<CObListEx*>(list);
    if (mode == 1 && object && listEx && listEx->GetMcsFileName()[0] != '\0')
        return AddToMainMemoryFile(listEx, object, move);
    InitOverWrite(list, 1, 1);
    if (mode == 1 && !CKesmoObject7::McsSpaceSize(list, object))
        return nullptr;
    return AskAddKesObjList(list, object, move);
}

CObList* AskAddKesObjListEx(CObList* list, CObList* source, int mode, int move)
{
    InitPcLinkError();
    InitOverWrite(source, 1, 1);
    if (mode != 1)
        return AskAddKesObjList(list, source, move);
    // Nothing to add: no save, and no import of whatever temporary file lies there.
    if (!source || source->IsEmpty())
        return source;
    // Items the target's file could not hold are refused before anything is written, under the
    // target's own name (the temporary file they would pass through means nothing to the user).
    auto* listEx = dynamic_cast<CObListEx*>(list);
    if (const char* reason = CKesmoObject7::UnsavableMcsItemReason(source);
        reason && listEx && listEx->GetMcsFileName()[0] != '\0') {
        ShowCatalogFileSaveFailed(listEx->GetMcsFileName(), reason);
        SetPcLinkError(PCLINK_REPORTED);
        return nullptr;
    }
    if (!CKesmoObject7::McsSpaceSize(list, source))
        return nullptr;
    const CString temporary = GetTempMcsFileName();
    if (temporary.IsEmpty())
        return nullptr; // no private temporary folder: already reported
    if (!SaveKesmoMcsFile(temporary.GetString(), source))
        return nullptr;
    // The items come together in a copy of the target, which is written to the target's file; only
    // when the file holds them does the target take them. A failure keeps the target as its file
    // is: the save has shown the file's name and cause, which the link error word counts, so no
    // second box follows.
    CObList* merged = CloneKesObjList(list);
    if (!merged)
        return nullptr;
    CObList* loaded = CKesmoObject7::LoadKesmoMcsFile(temporary.GetString(), merged);
    const bool written = loaded && (!listEx || listEx->GetMcsFileName()[0] == '\0' ||
                                    SaveKesmoMcsFile(listEx->GetMcsFileName(), merged));
    DestroyKesObjList(loaded);
    const bool taken = written && AddKesObjList(list, merged, 0) != nullptr;
    DestroyKesObjList(merged);
    return taken ? source : nullptr;
}

namespace {
// The object of `copy` that stands where `object` stands in `list` (collections opened); null
// when none.
CKesmoObject* CounterpartOf(CObList* list, CObList* copy, const CKesmoObject* object)
{
    POSITION theirs = copy ? copy->GetHeadPosition() : nullptr;
    for (POSITION mine = list ? list->GetHeadPosition() : nullptr; mine && theirs;) {
        auto* original = static_cast<CKesmoObject*>(list->GetNext(mine));
        auto* counterpart = static_cast<CKesmoObject*>(copy->GetNext(theirs));
        if (original == object)
            return counterpart;
        if (original && counterpart && original->GetChildCount() != 0) {
            if (CKesmoObject* found = CounterpartOf(original->GetChildList(), counterpart->GetChildList(), object))
                return found;
        }
    }
    return nullptr;
}

// Writes the image file of `list` as it is without the selected items; 0 when it cannot be written
// (the save has said why) or the removal fails on the way.
int WriteFileWithout(CObListEx* list, CPtrArray* selection)
{
    CObList* copy = CloneKesObjList(list);
    auto* copySelection = new (std::nothrow) CPtrArray;
    int written = copy && copySelection ? 1 : 0;
    for (int r = 0; written && r < selection->GetSize(); ++r) {
        auto* record = static_cast<ItemSelection*>(selection->GetAt(r));
        if (!record || !record->pObject)
            continue; // as the removal itself skips it
        CKesmoObject* counterpart = CounterpartOf(list, copy, record->pObject);
        auto* copyRecord = counterpart ? new (std::nothrow) ItemSelection(counterpart, record->pItems, record->nCount)
                                       : nullptr;
        if (copyRecord)
            copySelection->Add(copyRecord);
        else
            written = 0;
    }
    written = written && CKesmoObject7::RemoveKesObjListMcs(copy, copySelection) &&
              SaveKesmoMcsFile(list->GetMcsFileName(), copy);
    // (DestroyKesItemList would set the link error word anew.)
    delete ResetKesItemList(copySelection);
    DestroyKesObjList(copy);
    return written;
}
} // namespace

int RemoveKesObjListEx(CObList* list, CPtrArray* selection, int mode)
{
    InitPcLinkError();
    if (mode != 1)
        return RemoveKesObjList(list, selection);
    // The file is written first, from a copy without the items; the list loses them only when the
    // file no longer holds them. A failure keeps the list as its file is.
    auto* listEx = dynamic_cast<CObListEx*>(list);
    if (listEx && selection && listEx->GetMcsFileName()[0] != '\0' && !WriteFileWithout(listEx, selection))
        return 0;
    return CKesmoObject7::RemoveKesObjListMcs(list, selection);
}

void InitOverWrite(CObList* list, int mainMemory, int storage)
{
    if (!list)
        return;
    CObListEx* target = nullptr;
    if (!list->IsEmpty()) {
        CKesmoObject* first = static_cast<CKesmoObject*>(list->GetHead());
        if (!first)
            return;
        if (auto* first7 = dynamic_cast<CKesmoObject7*>(first))
            target = first7->GetParent();
    } else if (list->IsKindOf(RUNTIME_CLASS(CObListEx))) {
        target = static_cast<CObListEx*>(list);
    }
    if (!target)
        return;
    if (storage == 1)
        target->InitFlsOverWrite();
    if (mainMemory == 1)
        target->InitMcsOverWrite();
}
