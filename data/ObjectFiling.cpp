#include "data/ObjectFiling.h"

#include "data/KesObjList.h"
#include "data/KesmoObject.h"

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
