/*
 * Converts lists of calculator objects between generations, once SpecifyObList has noted the
 * source list and read its generation from the first object. Between 4 and 5 both directions share
 * one template, which sends the objects into one link, has the records rewritten into another and
 * receives new objects from that. Into 7 each object goes through a member function passed as a
 * pointer, and refusals collect in the converter's flags. ItemsLeftOut tests kinds and headers
 * and, between 4 and 5, converts each remaining item alone to see whether anything comes out.
 */
#include "data/convert/KESConverter.h"

#include <cstring>
#include <memory>
#include <new>

#include "calcsys/memory/McsAccHw517.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/convert/ConvPCLink.h"
#include "data/convert/Convert45Records.h"
#include "data/gen4/Gen4Header.h"
#include "data/gen4/KesmoObject4.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/KesmoObject5.h"
#include "data/gen7/KesmoObject7.h"
#include "platform/Collections.h"

using conv45::Is;

namespace {
// Transmits the list into a new sending link of the source generation, rewrites its records into
// a receiving link of the target generation and receives the target objects from it.
template <class SourceObject, class SourceLink, class TargetObject, class TargetLink, class Rewrite>
CObList* ConvertThroughLinks(CObList* list, int targetHeaderLength, Rewrite rewrite)
{
    std::unique_ptr<SourceLink> source(new (std::nothrow) SourceLink(256));
    if (!source || source->TapeCapacity() == 0)
        return nullptr;
    source->SetDirection(1);
    if (!SourceObject::TransmitLinkData(source.get(), list, 1))
        return nullptr;
    std::unique_ptr<TargetLink> target(new (std::nothrow) TargetLink(256));
    if (!target || target->TapeCapacity() == 0)
        return nullptr;
    target->SetDirection(0);
    if (!rewrite(*source, *target))
        return nullptr;
    // Everything is in the target link by now, so the source link is freed before the new objects
    // are built.
    source.reset();
    // One buffer serves both targets: 48 bytes hold a generation-4 header, and a generation-5
    // header of 38 fits in it.
    BYTE header[gen4::kHeaderLength] = {};
    // The first header is taken off the link here because ReceiveLinkData is handed it already
    // read. A link without a header, or with one of unknown type, gives null and not an empty
    // list.
    if (!target->ReadHeaderRecord(header, targetHeaderLength, 0) || TargetObject::GetKesmoObjectType(header) == 0)
        return nullptr;
    // Null after a failure, with whatever was received so far freed.
    return TargetObject::ReceiveLinkData(target.get(), header, targetHeaderLength);
}
} // namespace

namespace {
// The generation of the list's first object, or 0.
int GetListGeneration(CObList* list)
{
    // Only the head is asked, so a list of mixed generations counts as that of its first object.
    if (!list || list->IsEmpty())
        return 0;
    auto* first = static_cast<CKesmoObject*>(list->GetHead());
    return first ? first->GetObjectVersion() : 0;
}
} // namespace

void KESConverter::SpecifyObList(CObList* list)
{
    const int generation = GetListGeneration(list);
    if (generation != 4 && generation != 5 && generation != 7)
        return;
    // The list is borrowed, not copied, so it must outlive the conversions made from it.
    m_pSourceList = list;
    m_nSourceGeneration = generation;
}

CObList* KESConverter::GetConvertedList(int target)
{
    if (!m_pSourceList)
        return nullptr;
    if (target == -1)
        return m_nSourceGeneration == 4 ? Convert4To5() : Convert5To4();
    // Source and target make a two-digit key: 4 into 5 is 45, 7 into 4 is 74. A pair of equal
    // generations, such as 44, finds no case and gives null.
    switch (m_nSourceGeneration * 10 + target) {
    case 45: return Convert4To5();
    case 54: return Convert5To4();
    case 74: return Convert7To4();
    case 75: return Convert7To5();
    default: return nullptr;
    }
}

CMcsAccHw517* KESConverter::GetConvertedImage()
{
    if (!m_pSourceList)
        return nullptr;
    switch (m_nSourceGeneration) {
    case 4: return Convert4To7();
    case 5: return Convert5To7();
    default: return nullptr;
    }
}

// Fixed offsets are read without a length check, so the caller must hand over a full header;
// CollectLeftOut tests the length first.
int KESConverter::IsConvertData4(const BYTE* header)
{
    if (!header)
        return 0;
    if (Is(header, "TXT") || Is(header, "FNC"))
        return 1;
    if (!Is(header, "VAL"))
        return 0;
    const BYTE* dataType = header + gen4::kDataTypeOffset;
    // MT and LT data pass only with 'R' in byte 26; the types below pass whatever that byte holds.
    if (Is(dataType, "MT") || Is(dataType, "LT"))
        return header[26] == 'R' ? 1 : 0;
    return Is(dataType, "TR") || Is(dataType, "RR") || Is(dataType, "VM") ? 1 : 0;
}

int KESConverter::IsConvertData5(const BYTE* header)
{
    if (!header)
        return 0;
    if (Is(header, "SET10"))
        return Is(header + 6, "Y=Data") ? 1 : 0;
    if (!Is(header, "MCS1"))
        return 0;
    const BYTE* name = header + gen5::kNameOffset;
    switch (header[gen5::kTypeOffset]) {
    case 0:
    case 1: return 1;
    case 2: return name[0] == 'A' || name[0] == 'B' || (name[0] >= '0' && name[0] <= '9') ? 1 : 0;
    // The number after FMEM is a raw byte from 1 to 6, not a digit character: '1', which is 0x31,
    // is turned down.
    case 4: return Is(name, "FMEM") && name[4] >= 1 && name[4] <= 6 ? 1 : 0;
    case 5: return Is(name + 1, "LIST") ? 1 : 0;
    case 6: return Is(name, "MAT_") ? 1 : 0;
    case 0xFE: return Is(name, "RANGE") || Is(name, "RECRG") ? 1 : 0;
    default: return 0;
    }
}

int KESConverter::IsConvertData7(const BYTE* /*header*/)
{
    return 0;
}

namespace {
// Whether the item of the object is a generation-5 recursion setup: what it holds goes into the
// recursion formulas' headers, and a formula converts to generation 4 only beside one. The header
// is fetched before its length is read: GetItem sets the length.
bool IsRecursionSetup5(CKesmoObject* object, int item)
{
    int length = 0;
    const BYTE* header = object->GetItem(item, length);
    return header && length >= gen5::kHeaderLength && Is(header, "SET10") && Is(header + 6, "Y=Data");
}

// Descends through the child lists as well; a null list ends the descent. The selections are
// allocated here, and the caller releases them through ResetKesItemList.
void SelectRecursionSetups5(CObList* list, CPtrArray& selection)
{
    for (POSITION p = list ? list->GetHeadPosition() : nullptr; p;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(p));
        if (!object)
            continue;
        for (int item = 0; item < object->GetItemCount(); ++item) {
            if (IsRecursionSetup5(object, item))
                selection.Add(new ItemSelection(object, &item, 1));
        }
        SelectRecursionSetups5(object->GetChildList(), selection);
    }
}
} // namespace

bool KESConverter::ConvertsBetween4And5(CObList* root, CKesmoObject* object, int item, int source)
{
    // Returning here also keeps a setup from being selected twice, once as the item and once among
    // the setups gathered below.
    if (source == 5 && IsRecursionSetup5(object, item))
        return true;
    // The item is converted on its own (a recursion formula beside the list's setups, which give
    // nothing of their own): a rewriting whose condition it misses (a name, a size, a complex
    // value the target has no place for) gives nothing.
    CPtrArray selection;
    selection.Add(new ItemSelection(object, &item, 1));
    if (source == 5)
        SelectRecursionSetups5(root, selection);
    CObList single;
    // The trial works on a cloned list; the selections serve only to build it and are released at
    // once.
    const bool cloned = AddKesObjList(&single, &selection) != nullptr;
    ResetKesItemList(&selection);
    bool converts = false;
    if (cloned) {
        KESConverter converter;
        converter.SpecifyObList(&single);
        // -1 derives the target from the source's generation. Null and an empty list both mean
        // that the item gives nothing.
        CObList* converted = converter.GetConvertedList(-1);
        converts = converted && !converted->IsEmpty();
        DestroyKesObjList(converted);
    }
    ResetKesObjList(&single);
    return converts;
}

void KESConverter::CollectLeftOut(CObList* root, CObList* list, int source, int target, std::vector<CString>& out)
{
    for (POSITION p = list ? list->GetHeadPosition() : nullptr; p;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(p));
        if (!object)
            continue;
        // A pure container has no items to report; only what lies below it can be left out.
        if (CObList* children = object->GetChildList(); children && object->GetItemCount() == 0) {
            CollectLeftOut(root, children, source, target, out);
            continue;
        }
        // Into generation 7 an object goes whole or not at all, by its kind; between the older
        // generations each item goes by its own header and its own records.
        const bool kindCarried =
            target != 7 || (source == 4 ? Get4to7ConvertFunc(ConvertKind4(object)) : Get5to7ConvertFunc(ConvertKind5(object)));
        for (int item = 0; item < object->GetItemCount(); ++item) {
            bool carried = kindCarried;
            if (target != 7) {
                int length = 0;
                const BYTE* header = object->GetItem(item, length);
                const int needed = source == 4 ? gen4::kHeaderLength : gen5::kHeaderLength;
                // The order of the tests matters: the length guards the fixed offsets that the
                // header checks read, and the costly trial conversion runs only for a header that
                // passed.
                carried = header && length >= needed && (source == 4 ? IsConvertData4(header) : IsConvertData5(header)) &&
                          ConvertsBetween4And5(root, object, item, source);
            }
            if (!carried) {
                // As the catalog shows it: an object of one item (a picture) under its name alone.
                const CString group = object->GetGroupName();
                const CString name = object->GetItemName(item);
                out.push_back((group == name ? CString() : group + " ") + "'" + name + "'");
            }
        }
        if (CObList* children = object->GetChildList())
            if (object->GetItemCount() != 0)
                CollectLeftOut(root, children, source, target, out);
    }
}

std::vector<CString> KESConverter::ItemsLeftOut(CObList* source, int target)
{
    std::vector<CString> out;
    const int generation = GetListGeneration(source);
    if ((generation == 4 || generation == 5) && generation != target)
        CollectLeftOut(source, source, generation, target, out);
    else if (generation == 7 && (target == 4 || target == 5))
        CollectLeftOut7(source, target, out);
    return out;
}

CObList* KESConverter::Convert4To5()
{
    if (!m_pSourceList || m_nSourceGeneration != 4)
        return nullptr;
    // The header length is the target's, for it is the rewritten link that is read back.
    return ConvertThroughLinks<CKesmoObject4, Conv4PCLink, CKesmoObject5, Conv5PCLink>(
        m_pSourceList, gen5::kHeaderLength, conv45::Convert4To5Format);
}

CObList* KESConverter::Convert5To4()
{
    if (!m_pSourceList || m_nSourceGeneration != 5)
        return nullptr;
    return ConvertThroughLinks<CKesmoObject5, Conv5PCLink, CKesmoObject4, Conv4PCLink>(
        m_pSourceList, gen4::kHeaderLength, conv45::Convert5To4Format);
}

// Returns false so that a converter can end with a plain return of this call. The flag replaces
// earlier ones instead of joining them.
bool KESConverter::Refused(int flag)
{
    m_nResultFlags = flag;
    return false;
}

CMcsAccHw517* KESConverter::ConvertSourceInto7(int generation, Into7Func convertObject)
{
    // Cleared before the source is checked, so a null result carries no flags or name from an
    // earlier run.
    m_nResultFlags = 0;
    m_sRefusedItem.Empty();
    if (!m_pSourceList || m_nSourceGeneration != generation)
        return nullptr;
    CMcsAccHw517* image = CKesmoObject7::McsImageAccess();
    image->Initialize();
    for (POSITION p = m_pSourceList->GetHeadPosition(); p;) {
        auto* object = static_cast<CKesmoObject*>(m_pSourceList->GetNext(p));
        // The converter's return value is dropped, so one refused object does not stop those after
        // it. A refusal shows as a change from this copy, and the name is taken only while still
        // empty, so it stays with the first such object.
        const int before = m_nResultFlags;
        (this->*convertObject)(*image, object);
        if (m_nResultFlags != before && m_sRefusedItem.IsEmpty() && object)
            m_sRefusedItem = object->GetGroupName() + " " + object->GetItemName(0);
    }
    return image;
}

void KESConverter::ConvertChildrenInto7(CMcsAccHw517& image, CKesmoObject* object, Into7Func convertChild)
{
    CObList* children = object->GetChildList();
    if (object->GetItemCount() != 0 || !children)
        return;
    // The children's results are dropped too: a failed child shows only in the flags, and the next
    // one is still converted.
    for (POSITION p = children->GetHeadPosition(); p;)
        (this->*convertChild)(image, static_cast<CKesmoObject*>(children->GetNext(p)));
}
