// Data objects for the item-window tests: an older-generation object holding one item, and a
// generation-7 object for one item built as its packet, kept by a list; and the hand-over that opens
// an item window on such an object as a memory-image browser does.
#pragma once
#include "app/PcLinkApp.h"
#include "app/shell/DocTemplate.h"
#include "data/ObListEx.h"
#include "data/gen4/KesmoObject4.h"
#include "data/gen5/KesmoObject5.h"
#include "data/gen7/Kes7Mcs.h"
#include "data/gen7/KesmoObject7.h"
#include "tests/support/OlderCalculator.h"

// A data object of generation 4 or 5 holding the item.
inline CKesmoObject* OlderObjectOf(int generation, const older::Item& item)
{
    const int length = int(item.header.size());
    CKesmoObject* object = generation == 4
                               ? static_cast<CKesmoObject*>(CKesmoObject4::ConstructKesmoObject(item.header.data(), length))
                               : CKesmoObject5::ConstructKesmoObject(item.header.data(), length);
    object->AddItem(item.header.data(), int(item.header.size()), 0);
    for (const Bytes& record : item.records)
        object->AddRecord(record.data(), int(record.size()));
    return object->ConstructListObject();
}

// A generation-7 object for one item of that data type, folder, name and group, added to `list`.
inline CKesmoObject* Gen7ObjectOf(CObListEx* list, BYTE type, const char* folder, const char* name,
                                  const char* group, const Bytes& data)
{
    unsigned char packet[CKes7Mcs::kPacketBufferSize] = {};
    const int length = CKes7Mcs::MakePacket(packet, type, folder, name, group, unsigned(data.size()));
    CKesmoObject* object = CKesmoObject7::ConstructKesmoObject(packet, length, list);
    if (!object)
        return nullptr;
    object->AddItem(packet, length, 0);
    object->AddRecord(data.data(), int(data.size()));
    list->AddTail(object);
    return object;
}

// Opens an item window of `itemTemplate` on item 0 of `object` in `list`, as the PC-side browser
// does, named by "path\nitem".
inline CDocument* OpenBrowserItem(CPcMultiDocTemplate* itemTemplate, CKesmoObject* object, CObList* list,
                                  const CString& path, const char* item)
{
    PendingHandOver handOver;
    handOver.data = object;
    handOver.nOwnerKind = OWNER_PC_BROWSER;
    handOver.pSourceList = list;
    itemTemplate->SetPending(std::move(handOver));
    return itemTemplate->OpenDocumentFile(CString(path.str() + "\n" + item));
}
