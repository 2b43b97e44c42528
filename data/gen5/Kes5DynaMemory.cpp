/*
 * Defines the two dynamic-graph memory classes from one macro, so they behave alike and differ
 * only in class, group name and data type code. A record passes between memory and text file
 * through the shared hexadecimal block helpers and is not interpreted on the way. Once read, an
 * object asks to be put into a new DynaMem collection, which then stands in the list for it.
 */
#include "data/gen5/Kes5DynaMemory.h"

#include <new>

#include "data/CollectionMerge.h"
#include "data/gen5/Gen5HexBlock.h"
#include "data/gen5/Kes5Collection.h"

IMPLEMENT_DYNCREATE(CKes5DynaMemory, CKes5Mcs)
IMPLEMENT_DYNCREATE(CKes5DynaGraphMemory, CKes5Mcs)

using namespace gen5;

// Reading fills the last item, so that item and its data length must be in place before
// ReadDataRecord is called. Writing can address any item and part through GetRecordIndex.
// ConstructListObject returns the object itself when no container could be made, so the caller
// still has something to list.
#define KES5_DYNAMEM_MEMBERS(class_name, group, code)                                                     \
    CKesmoObject* class_name::ConstructObject() { return new (std::nothrow) class_name; }                \
    CString class_name::GetGroupName() { return group; }                                                 \
    CKesmoObject* class_name::ConstructListObject()                                                      \
    {                                                                                                    \
        CKesmoObject* memories = PutIntoNewContainer<CKes5DynaMemCollection>(this);                      \
        return memories ? memories : this;                                                               \
    }                                                                                                    \
    int class_name::GetNameCount() { return 0; }                                                         \
    int class_name::GetViewType(int /*mode*/, int /*item*/) { return 0; }                                \
    int class_name::ReadDataRecord(CKesmoTextFile* file, unsigned& length)                               \
    {                                                                                                    \
        return ReadHexDataBlock(this, GetDataLength(GetItemCount() - 1, 0, 0), file, length);            \
    }                                                                                                    \
    int class_name::WriteDataRecord(CKesmoTextFile* file, int item, int part)                            \
    {                                                                                                    \
        return WriteHexDataBlock(this, GetRecordIndex(item, part), file);                                \
    }                                                                                                    \
    int class_name::WriteHeaderRecordIndividual(CKesmoTextFile* file) { return WriteDataTypeLine(file, code); }

// The last argument is the code that WriteHeaderRecordIndividual puts on the data type line.
KES5_DYNAMEM_MEMBERS(CKes5DynaMemory, "DynaMem", "DM")
KES5_DYNAMEM_MEMBERS(CKes5DynaGraphMemory, "DynaMemG", "DMG")

#undef KES5_DYNAMEM_MEMBERS
