#include "data/gen4/Kes4Collection.h"

#include <new>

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

CKesmoObject* CKes4Collection::ConstructClone(const int* /*items*/, int /*count*/, CObList* /*parent*/)
{
    CKesmoObject* copy = ConstructObject();
    if (!copy)
        return nullptr;
    if (!copy->MergeObject(this, 0)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

int CKes4Collection::GetNameCount()
{
    return 0;
}

CKesmoObject* CKes4Collection::MergeObject(CKesmoObject* source, int deleteSource)
{
    if (!source || source == this)
        return source;
    CObList* children = GetChildList();
    // A container whose children are all gone is still a container: taken for a leaf it would be
    // nested here, and a copy of it would copy itself without end.
    const bool sourceIsContainer = source->GetChildCount() != 0 || dynamic_cast<CKes4Collection*>(source);
    if (!sourceIsContainer) {
        // A leaf handed over belongs here (it may be merged into a child and deleted at once); a
        // copied leaf stays its holder's, and the copy belongs here.
        if (deleteSource)
            source->SetOwner(this);
        if (!AddKesObjList(children, source, deleteSource))
            return nullptr;
    } else {
        CObList* sourceChildren = source->GetChildList();
        CObList* left = AddKesObjList(children, sourceChildren, deleteSource);
        if (!left)
            return nullptr;
        // After a move the source's own list is gone and the shared empty list comes back.
        if (left != sourceChildren)
            source->SetChildList(left);
    }
    for (POSITION pos = children->GetHeadPosition(); pos;)
        static_cast<CKesmoObject*>(children->GetNext(pos))->SetOwner(this);
    if (sourceIsContainer && deleteSource)
        delete source;
    return this;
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
