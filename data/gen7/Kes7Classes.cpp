/*
 * Defines the small per-class answers of the generation-7 item classes: group name, view kind,
 * overwrite question, name count and type test. Macros stamp out the uniform part, and the
 * functions after them hold what differs. ConstructListObject is the grouping step: it looks at
 * the group name of the first item and either hands the object to a new collection, which then
 * owns it, or returns the object itself. The add-in group name is worked out inside the shared
 * main-memory image, so that getter first takes a snapshot which puts the image back on return.
 */
#include "data/gen7/Kes7Classes.h"

#include <cstring>
#include <memory>
#include <new>

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"

#include "data/CollectionMerge.h"
#include "data/gen7/Kes7Collection.h"
#include "calcsys/memory/McsAccHw517.h"

// The nothrow new makes ConstructObject return null when memory runs out, so callers have to test
// the result. Both GetViewType arguments are ignored here: the view kind is fixed per class.
#define KES7_ITEM_CLASS(class_name, group, view)                                                     \
    IMPLEMENT_DYNCREATE(class_name, CKes7Mcs)                                                        \
    CKesmoObject* class_name::ConstructObject() { return new (std::nothrow) class_name; }            \
    CString class_name::GetGroupName() { return group; }                                             \
    int class_name::GetViewType(int, int) { return view; }

// The real base has to be named, because IMPLEMENT_DYNCREATE records it in the runtime class
// chain: a CKes7Capture then also counts as a CKes7Picture in MFC kind tests.
#define KES7_ITEM_SUBCLASS(class_name, base_name, group, view)                                       \
    IMPLEMENT_DYNCREATE(class_name, base_name)                                                       \
    CKesmoObject* class_name::ConstructObject() { return new (std::nothrow) class_name; }            \
    CString class_name::GetGroupName() { return group; }                                             \
    int class_name::GetViewType(int, int) { return view; }

// Pairs with KES7_QUIET_MEMBERS in the class declaration; using one without the other does not
// build.
#define KES7_QUIET(class_name)                                                                       \
    int class_name::IsOverWrite() { return 0; }                                                      \
    int class_name::GetNameCount() { return 0; }

// The last argument follows what a class can show: 2 for the three that declare WriteGrid
// themselves (matrix, list, spreadsheet), 1 for those that declare only Write, 0 for those that
// declare neither.
KES7_ITEM_CLASS(CKes7VariableMemory, "Alpha-Mem", 1)
KES7_QUIET(CKes7VariableMemory)
KES7_ITEM_CLASS(CKes7ProgramFile, "Program", 1)
KES7_ITEM_CLASS(CKes7Recursion, "Recursion", 1)
KES7_QUIET(CKes7Recursion)
KES7_ITEM_CLASS(CKes7GraphFunction, "Graph Function", 1)
KES7_QUIET(CKes7GraphFunction)
KES7_ITEM_CLASS(CKes7System, "System", 0)
KES7_QUIET(CKes7System)
KES7_ITEM_CLASS(CKes7FunctionMemory, "F-Mem", 1)
KES7_QUIET(CKes7FunctionMemory)
KES7_ITEM_CLASS(CKes7Matrix, "Matrix", 2)
KES7_ITEM_SUBCLASS(CKes7Equation, CKes7Matrix, "SOLV", 1)
KES7_ITEM_CLASS(CKes7List, "List", 2)
KES7_ITEM_CLASS(CKes7ViewWindow, "V-Window", 1)
KES7_ITEM_CLASS(CKes7GraphFactor, "GraphFactor", 1)
KES7_ITEM_CLASS(CKes7Stat, "Stat", 0)
KES7_QUIET(CKes7Stat)
KES7_ITEM_CLASS(CKes7TableRange, "Table Setting", 1)
KES7_QUIET(CKes7TableRange)
KES7_ITEM_CLASS(CKes7Picture, "Picture", 0)
KES7_ITEM_SUBCLASS(CKes7Capture, CKes7Picture, "Capture", 0)
KES7_ITEM_CLASS(CKes7GraphMemory, "G-Mem", 0)
KES7_ITEM_CLASS(CKes7DynaMemory, "DynaMem", 0)
KES7_ITEM_CLASS(CKes7Financial, "Financial", 0)
KES7_QUIET(CKes7Financial)
KES7_ITEM_CLASS(CKes7SpreadSheet, "S-Sheet", 2)
KES7_ITEM_CLASS(CKes7Conics, "Conics", 0)
KES7_QUIET(CKes7Conics)

namespace {
// Whether the group name of the object's first item begins with `prefix`.
bool FirstGroupBegins(CKes7Mcs* object, const char* prefix)
{
    int length = 0;
    BYTE* packet = object->GetItem(0, length);
    if (!packet)
        return false;
    // Only a match at position 0 counts: "Y=DATA1" begins with "Y=DATA", while in "XY=DATA" it is
    // found at 1 and the test fails. An object without items has returned false before this.
    return CKes7Mcs::GetMcsGroupName(packet).Find(prefix) == 0;
}

// What the shared main-memory image holds (arena, letter variables, setup, the accessor's change
// flags), put back when the snapshot goes: a getter that works in the image leaves it as it was.
class McsImageSnapshot {
public:
    McsImageSnapshot()
        : m_arena(new (std::nothrow) std::uint8_t[kMcsImageSize]), m_access(*CKesmoObject7::McsImageAccess())
    {
        // The arena is the one part that needs an allocation. Without it Taken() is false and the
        // caller must leave the image alone, since the destructor could then restore only the
        // letters, the setup and the accessor.
        if (m_arena)
            std::memcpy(m_arena.get(), CMcsAccHw517::ImageBuffer(), kMcsImageSize);
        std::memcpy(m_letters, AlphaMemory, sizeof m_letters);
        std::memcpy(m_setup, SetupArea, sizeof m_setup);
    }
    ~McsImageSnapshot()
    {
        if (m_arena)
            std::memcpy(CMcsAccHw517::ImageBuffer(), m_arena.get(), kMcsImageSize);
        std::memcpy(AlphaMemory, m_letters, sizeof m_letters);
        std::memcpy(SetupArea, m_setup, sizeof m_setup);
        *CKesmoObject7::McsImageAccess() = m_access;
    }
    // A copy would write the same old state back a second time, over whatever changed in between.
    McsImageSnapshot(const McsImageSnapshot&) = delete;
    McsImageSnapshot& operator=(const McsImageSnapshot&) = delete;
    bool Taken() const { return m_arena != nullptr; }

private:
    std::unique_ptr<std::uint8_t[]> m_arena;
    complex_bcd m_letters[kAlphaCount];
    std::uint8_t m_setup[kSetupSize];
    CMcsAccHw517 m_access;
};

// A new collection of class T that has taken the object over, with the object's parent list; null
// (the object left to the caller) when it cannot be made.
template <class T>
CKesmoObject* HandToCollection(CKes7Mcs* object)
{
    // Read before the hand-over, so the list passed on does not depend on what joining the
    // collection does to the object.
    CObListEx* parent = object->GetParent();
    auto* collection = static_cast<T*>(PutIntoNewContainer<T>(object));
    if (collection)
        collection->SetParentList(parent);
    return collection;
}
} // namespace

// ---- program -------------------------------------------------------------------------------------

int CKes7ProgramFile::CanEdit()
{
    return 1;
}

void CKes7ProgramFile::SetBarRange(CLinkCom* link)
{
    SetBarRangeRawName(link);
}

void CKes7VariableMemory::SetBarRange(CLinkCom* link)
{
    SetBarRangeRawName(link);
}

void CKes7SpreadSheet::SetBarRange(CLinkCom* link)
{
    SetBarRangeRawName(link);
}

// ---- grouping --------------------------------------------------------------------------------------

CKesmoObject* CKes7GraphFunction::ConstructListObject()
{
    // "Y=DATA" items join the draw data, where CKes7ViewWindow and CKes7GraphFactor objects can go
    // too; other graph functions get a CKes7Function. In both cases null means that the object
    // still belongs to the caller.
    if (FirstGroupBegins(this, "Y=DATA"))
        return HandToCollection<CKes7DrawData>(this);
    return HandToCollection<CKes7Function>(this);
}

CKesmoObject* CKes7Equation::ConstructListObject()
{
    return HandToCollection<CKes7EquationCollection>(this);
}

int CKes7Equation::IsOverWrite()
{
    return 0;
}

int CKes7Equation::GetNameCount()
{
    return 0;
}

CKesmoObject* CKes7List::ConstructListObject()
{
    if (FirstGroupBegins(this, "LISTFILE"))
        return HandToCollection<CKes7ListFile>(this);
    // Lists outside a list file stay single objects, so the caller gets the same pointer back and
    // no ownership moves.
    return this;
}

CKesmoObject* CKes7ViewWindow::ConstructListObject()
{
    if (FirstGroupBegins(this, "Y=DATA"))
        return HandToCollection<CKes7DrawData>(this);
    return this;
}

// Only the overwrite question is switched off; the name count stays inherited, unlike in the
// KES7_QUIET classes.
int CKes7ViewWindow::IsOverWrite()
{
    return 0;
}

CKesmoObject* CKes7GraphFactor::ConstructListObject()
{
    return HandToCollection<CKes7DrawData>(this);
}

// The reverse of CKes7ViewWindow: nothing is counted, but the inherited overwrite rule stays.
int CKes7GraphFactor::GetNameCount()
{
    return 0;
}

// ---- same-type tests -------------------------------------------------------------------------------

int CKes7FunctionMemory::IsTypeOf(CKesmoObject* other)
{
    // The qualified call goes straight to the CKesmoObject test, so a stricter rule in a nearer
    // base would not apply.
    return CKesmoObject::IsTypeOf(other);
}

int CKes7Picture::IsTypeOf(CKesmoObject* other)
{
    return CKesmoObject::IsTypeOf(other);
}

int CKes7Picture::IsOverWrite()
{
    return 0;
}

int CKes7Addin::IsTypeOf(CKesmoObject* other)
{
    if (!CKesmoObject::IsTypeOf(other))
        return 0;
    // The cast relies on the class test above, which has to stay first.
    auto* addin = static_cast<CKes7Addin*>(other);
    return GetMcsFolderName(Packet(0)) == GetMcsFolderName(addin->Packet(0)) ? 1 : 0;
}

// ---- add-in ----------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CKes7Addin, CKes7Mcs)

CKesmoObject* CKes7Addin::ConstructObject()
{
    return new (std::nothrow) CKes7Addin;
}

int CKes7Addin::GetViewType(int, int)
{
    return 0;
}

CString CKes7Addin::GetGroupName()
{
    unsigned char* packet = Packet(0);
    if (!packet)
        return CString();
    // Declared before the upload so that its destructor runs on each later return, including the
    // one after a failed UpLordMcs.
    const McsImageSnapshot saved;
    if (!saved.Taken() || !UpLordMcs(1))
        return CString();
    // The returned CString is built before the snapshot's destructor runs, so the name is looked
    // up while the image still holds this object's items.
    return CString(McsImageAccess()->McsDispGroupName(GetMcsFolderName(packet).GetString(),
                                                      GetMcsFileName(packet).GetString()));
}

void CKes7Addin::SetBarRange(CLinkCom* link)
{
    SetBarRangeRawName(link);
}

// ---- dynamic memory --------------------------------------------------------------------------------

int CKes7DynaMemory::GetNameCount()
{
    return 0;
}

CString CKes7DynaMemory::GetOverWriteName(int item)
{
    return FieldText(Packet(item), 2);
}

int CKes7DynaMemory::WriteDataLoop(CLinkCom7* link)
{
    // With true, one answer serves the whole object; CKes7Fls passes false to the same WriteItems.
    return WriteItems(link, true);
}
