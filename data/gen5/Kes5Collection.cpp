/*
 * Gives the generation-5 collections their factories and group names, and hands the two operations
 * that work on whole child lists, cloning and merging, to the shared CloneCollection and
 * MergeIntoCollectionOf helpers. The algebra collection also passes text output on to its children
 * in list order. The class set stands apart: it derives from CKesmoObject5 directly and writes
 * only frame lines to a text file.
 */
#include "data/gen5/Kes5Collection.h"

#include <new>

#include "common/files/KesmoTextFile.h"
#include "data/CollectionMerge.h"
#include "data/DataSinks.h"
#include "data/TextDataFrame.h"
#include "data/gen5/Gen5Header.h"

IMPLEMENT_DYNCREATE(CKes5Collection, CKesmoObject5)
IMPLEMENT_DYNCREATE(CKes5DrawData, CKes5Collection)
IMPLEMENT_DYNCREATE(CKes5AlgebraCollection, CKes5Collection)
IMPLEMENT_DYNCREATE(CKes5DynaMemCollection, CKes5Collection)
IMPLEMENT_DYNCREATE(CKes5ClassSet, CKesmoObject5)

CKesmoObject* CKes5Collection::ConstructObject()
{
    return new (std::nothrow) CKes5Collection;
}

CKesmoObject* CKes5Collection::ConstructClone(const int* /*items*/, int /*count*/, CObList* /*parent*/)
{
    // The item selection and its count are ignored, so a request for a few items still copies the
    // whole collection.
    return CloneCollection(this);
}

int CKes5Collection::GetNameCount()
{
    return 0;
}

CKesmoObject* CKes5Collection::MergeObject(CKesmoObject* source, int deleteSource)
{
    return MergeIntoCollectionOf(this, source, deleteSource);
}

CKesmoObject* CKes5DrawData::ConstructObject()
{
    return new (std::nothrow) CKes5DrawData;
}

CString CKes5DrawData::GetGroupName()
{
    return "Y=Data";
}

CKesmoObject* CKes5AlgebraCollection::ConstructObject()
{
    return new (std::nothrow) CKes5AlgebraCollection;
}

CString CKes5AlgebraCollection::GetGroupName()
{
    return "Algebra";
}

int CKes5AlgebraCollection::GetNameCount()
{
    return 0;
}

int CKes5AlgebraCollection::GetViewType(int /*mode*/, int /*item*/)
{
    return 0;
}

void CKes5AlgebraCollection::Write(IKesTextSink* edit, int item)
{
    // Without a sink or a child list nothing is written. The item index is handed on unchanged, so
    // it is up to the child what it means.
    CObList* children = GetChildList();
    if (!edit || !children)
        return;
    for (POSITION pos = children->GetHeadPosition(); pos;)
        static_cast<CKesmoObject*>(children->GetNext(pos))->Write(edit, item);
}

CKesmoObject* CKes5DynaMemCollection::ConstructObject()
{
    return new (std::nothrow) CKes5DynaMemCollection;
}

CString CKes5DynaMemCollection::GetGroupName()
{
    return "DynaMem";
}

int CKes5DynaMemCollection::GetViewType(int /*mode*/, int /*item*/)
{
    return 0;
}

CKesmoObject* CKes5ClassSet::ConstructObject()
{
    return new (std::nothrow) CKes5ClassSet;
}

CString CKes5ClassSet::GetGroupName()
{
    return "Class-Set";
}

int CKes5ClassSet::GetDataClass()
{
    return 3;
}

int CKes5ClassSet::WriteHeaderRecord(CKesmoTextFile* file, int item)
{
    if (!file || !GetHeader(item))
        return 0;
    // Only the tag comes from the header. The lines go out in this order and the first failed
    // write ends the sequence with 0.
    return file->WriteLine("Format:" + CodesToEscapedText(GetHeader(item), gen5::kTagLength, 5)) &&
                   file->WriteLine("Type Number:") && file->WriteLine("File Name:") && file->WriteLine("Option Name:")
               ? 1
               : 0;
}
