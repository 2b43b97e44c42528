/*
 * Gives the containers what the list functions need from them: an empty object of the same class,
 * a full copy, merging and a fixed title. Copying and merging are written once in the base class
 * and passed to shared helpers. The derived classes differ in the class that ConstructObject
 * creates and in the title they return.
 */
#include "data/gen4/Kes4Collection.h"

#include <new>

#include "data/CollectionMerge.h"
#include "data/KesObjList.h"

IMPLEMENT_DYNCREATE(CKes4Collection, CKesmoObject4)
IMPLEMENT_DYNCREATE(CKes4DrawData, CKes4Collection)
IMPLEMENT_DYNCREATE(CKes4Equation, CKes4Collection)
IMPLEMENT_DYNCREATE(CKes4ListFile, CKes4Collection)
IMPLEMENT_DYNCREATE(CKes4ViewWindowAll, CKes4Collection)

CKesmoObject* CKes4Collection::ConstructObject()
{
    return new (std::nothrow) CKes4Collection;
}

// The item selection and the parent are ignored, because a container is copied whole, children
// included.
CKesmoObject* CKes4Collection::ConstructClone(const int* /*items*/, int /*count*/, CObList* /*parent*/)
{
    return CloneCollection(this);
}

int CKes4Collection::GetNameCount()
{
    return 0;
}

CKesmoObject* CKes4Collection::MergeObject(CKesmoObject* source, int deleteSource)
{
    return MergeIntoCollectionOf(this, source, deleteSource);
}

CKesmoObject* CKes4DrawData::ConstructObject()
{
    return new (std::nothrow) CKes4DrawData;
}

CString CKes4DrawData::GetGroupName()
{
    return "Y=Data";
}

CKesmoObject* CKes4Equation::ConstructObject()
{
    return new (std::nothrow) CKes4Equation;
}

CString CKes4Equation::GetGroupName()
{
    return "Equation";
}

CKesmoObject* CKes4ListFile::ConstructObject()
{
    return new (std::nothrow) CKes4ListFile;
}

CString CKes4ListFile::GetGroupName()
{
    return "List File";
}

CKesmoObject* CKes4ViewWindowAll::ConstructObject()
{
    return new (std::nothrow) CKes4ViewWindowAll;
}

CString CKes4ViewWindowAll::GetGroupName()
{
    return "V-Window";
}
