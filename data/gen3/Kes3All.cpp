/*
 * Reads a transfer made of complete smaller transfers and converts it part by part. ReadParts, one
 * template for link and file, reads a header, builds the object of its class, hands it the header
 * and lets it read its own data from the same medium. Finished parts are kept as children, and
 * ConvertObject later joins their conversions into one list. The overloaded helpers before it
 * report an error in the way the medium needs.
 */
#include "data/gen3/Kes3All.h"

#include <cstring>
#include <new>

#include "common/Messages.h"
#include "common/files/KesmoBinaryFile.h"
#include "common/link/LinkCom.h"
#include "data/KesDataStrings.h"
#include "data/KesObjList.h"
#include "data/RecordFileMessages.h"

IMPLEMENT_DYNCREATE(CKes3All, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3BackUp, CKesmoObject3)

using namespace gen3;

namespace {
constexpr BYTE kAllEnd = 0x17;

// A header that no class takes.
int RefuseHeader(CLinkCom* link)
{
    link->WriteCode(LINK_STATUS_ATTRIBUTE);
    ErrorMessage(IDS_DATA_ATTRIBUTION_ERROR);
    return 0;
}
int RefuseHeader(CKesmoBinaryFile* file)
{
    ShowRecordFileInvalid(file->GetName());
    return 0;
}
int AtItemLimit(CLinkCom* link)
{
    // The result of WriteStatus becomes the result of ReadParts.
    return link->WriteStatus(LINK_STATUS_MEMORY_FULL);
}
int AtItemLimit(CKesmoBinaryFile* file)
{
    ShowRecordFileTooBig(file->GetName());
    return 0;
}
} // namespace

template <class Medium>
int CKes3All::ReadParts(Medium* medium)
{
    if (!medium)
        return 0;
    for (;;) {
        // Tested before the read, because each header read becomes an item here, the end header
        // included.
        if (GetItemCount() >= GetItemLimit())
            return AtItemLimit(medium);
        int length = 0;
        if (!ReadHeaderRecord(medium, length))
            return 0;
        if (length < 2)
            return 0;
        int size = 0;
        // The header just read is the last item; the bytes are used from there, once the item is
        // known to hold the full length.
        const BYTE* header = GetItem(GetItemCount() - 1, size);
        if (!header || size < length)
            return 0;
        if (header[0] == kAllEnd && header[1] == kAllEnd)
            return 1;
        // The parts are single transfers: one of everything inside would nest without end.
        CKesmoObject3* part = FindType(header) == TYPE_AL ? nullptr : ConstructKesmoObject(header, length);
        if (!part)
            return RefuseHeader(medium);
        // The part needs the header as its own item before it reads, since its data lengths come
        // from it. On failure it is not yet a child, so it is deleted here.
        if (part->AddItem(header, length, 0) < 0 || !part->ReadDataLoop(medium)) {
            delete part;
            return 0;
        }
        if (!GetChildList()) {
            auto* children = new (std::nothrow) CObList;
            if (!children) {
                delete part;
                return 0;
            }
            SetChildList(children);
        }
        part->SetOwner(this);
        GetChildList()->AddTail(part);
    }
}

int CKes3All::ReadDataLoop(CKesmoBinaryFile* file)
{
    return ReadParts(file);
}

int CKes3All::ReadDataLoop(CLinkCom* link)
{
    return ReadParts(link);
}

CObList* CKes3All::ConvertObject()
{
    auto* list = new (std::nothrow) CObList;
    if (!list)
        return nullptr;
    CObList* children = GetChildList();
    // Without children the loop does not run and the result is an empty list, not null.
    for (POSITION pos = children ? children->GetHeadPosition() : nullptr; pos;) {
        auto* part = static_cast<CKesmoObject*>(children->GetNext(pos));
        CObList* converted = part->ConvertObject();
        // A part that converts to nothing is skipped. One that cannot be joined is destroyed, and
        // the remaining parts are still converted.
        if (converted && !AddKesObjList(list, converted, 1))
            DestroyKesObjList(converted);
    }
    return list;
}

unsigned CKes3BackUp::GetDataLength(int item, int /*data*/)
{
    // The record number is ignored: the length depends on the item's header alone.
    const BYTE* header = GetHeader(item);
    if (!header)
        return 0;
    const char* kind = reinterpret_cast<const char*>(header + 2);
    if (std::memcmp(kind, "TYPEA00", 7) == 0 || std::memcmp(kind, "TYPEA02", 7) == 0)
        return 0x8000;
    if (std::memcmp(kind, "TYPEA01", 7) == 0)
        return 8128;
    return 0;
}
