#include "data/ObjectFiling.h"

#include "common/Messages.h"
#include "data/KesDataStrings.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "platform/CString.h"
#include "platform/UserInterface.h"

int FileReadObject(CObList* list, CKesmoObject* object)
{
    if (!list || !object)
        return 0;
    // A class whose container could not be made answers null and keeps the object.
    CKesmoObject* listObject = object->ConstructListObject();
    if (!listObject) {
        delete object;
        return 0;
    }
    if (!AddKesObjList(list, listObject, 1)) {
        delete listObject;
        return 0;
    }
    return 1;
}

bool SecondCopyDeclined(CObList* list, CKesmoObject* object)
{
    if (!list || !object)
        return false;
    // The lookup resets the link error word, which the receive's own failure messages read.
    const PcLinkErrorState kept = SavePcLinkError();
    const bool held = FindSameItem(list, object) != nullptr;
    RestorePcLinkError(kept);
    if (!held)
        return false;
    CString name = object->GetItemName(0);
    if (name.IsEmpty())
        name = object->GetGroupName();
    return DispOverWrite(IDS_DATA_REPLACE_FILE, name.GetString(), 0) != OverwriteYes;
}
