// The object-list operations on a generation-7 memory image (mode 1: the main memory image file
// behind a CObListEx), which check the image's room, go through a temporary image file and re-arm
// the image's overwrite questions. The other modes are the shared list operations.
#include "data/KesObjList.h"

#include "common/Messages.h"
#include "data/KesmoObject.h"
#include "data/ObListEx.h"
#include "data/RecordFileMessages.h"
#include "data/gen7/KesmoObject7.h"
#include "data/gen7/McsImageFiles.h"

CKesmoObject* AskAddKesObjListEx(CObList* list, CKesmoObject* object, int mode, int move)
{
    InitPcLinkError();
    InitOverWrite(list, 1, 1);
    if (mode == 1 && !CKesmoObject7::McsSpaceSize(list, object))
        return nullptr;
    CKesmoObject* result = AskAddKesObjList(list, object, move);
    CObListEx* listEx = dynamic_cast<CObListEx*>(list);
    if (mode == 1 && result && listEx)
        listEx->UpDateFile();
    return result;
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
    CObList* loaded = CKesmoObject7::LoadKesmoMcsFile(temporary.GetString(), list);
    if (!loaded)
        return nullptr;
    DestroyKesObjList(loaded);
    // The target's file is written once. A file that cannot be written fails the operation; the
    // save has shown its name and cause, which the link error word counts, so no second box follows.
    if (listEx && !listEx->UpDateFile())
        return nullptr;
    return source;
}

int RemoveKesObjListEx(CObList* list, CPtrArray* selection, int mode)
{
    InitPcLinkError();
    if (mode != 1)
        return RemoveKesObjList(list, selection);
    if (!CKesmoObject7::RemoveKesObjListMcs(list, selection))
        return 0;
    CObListEx* listEx = dynamic_cast<CObListEx*>(list);
    return listEx ? listEx->UpDateFile() : 1;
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
