// Generation-7 data objects from outside bytes. [mode][rest]: mode 0 takes the rest as an item
// packet in a buffer of its own length through the class choice and every name and packet reader of
// the chosen class (and of the setup entries); mode 1 plays the rest as a calculator (see
// fuzz/support/LinkDrive.h) to the receive loop, which must end, give a list or nothing, and whose
// list is then sent back to the same calculator.
#include <cstring>
#include <vector>

#include "common/link/LinkCom7.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/Kes7Setup.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/LinkDrive.h"

namespace {
const char* const kRequests[] = {"29", "33"};

void ItemPacket(const std::string& bytes)
{
    if (bytes.size() > KES7_PACKET_BUFFER_SIZE)
        return;
    std::vector<unsigned char> packet(bytes.begin(), bytes.end());
    unsigned char* p = packet.empty() ? nullptr : packet.data();
    const int length = int(packet.size());
    CKesmoObject7::GetKesmoObjectType(p);
    if (length >= int(KES7_HEADER_SIZE) && length >= 32) {
        CKes7Mcs::GetMcsType(p);
        CKes7Setup::GetSetupItemName(p);
        CKes7Setup::GetSetupItemValue(p);
    }
    CObListEx list;
    CKesmoObject7* object = CKesmoObject7::ConstructKesmoObject(p, length, &list);
    if (!object)
        return;
    KES_FUZZ_CHECK(object->GetParent() == &list);
    object->AddItem(p, length, 0);
    object->GetItemName(0);
    object->GetGroupName();
    object->GetOverWriteName(0);
    const unsigned size = object->GetDataLength(0, 0, 0);
    KES_FUZZ_CHECK(object->IsTypeOf(object) == 1);
    int itemLength = 0;
    BYTE* item = object->GetItem(0, itemLength);
    KES_FUZZ_CHECK(object->CompareHeaderRecord(item, item, 1) == 0);
    // Small items go into the shared image and back out of it.
    if (size <= 512 && object->AllocRecord(-1, int(size)) != nullptr) {
        object->UpLordMcs(1);
        object->RemoveItemEx(-1, 1);
    }
    delete object;
}

void Receive(CLinkCom7& link, std::uint8_t op, KesFuzzInput&)
{
    unsigned char packet[KES7_PACKET_BUFFER_SIZE];
    unsigned length = 0;
    if (!link.WriteCommand(kRequests[op % 2]) || !link.WriteChange() ||
        !ReceiveNextPacket(&link, packet, length, 0))
        return;
    CObListEx* list = CKesmoObject7::ReceiveLinkData(&link, packet, length, new CObListEx);
    if (!list)
        return;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        KES_FUZZ_CHECK(object != nullptr && object->GetObjectVersion() == 7);
    }
    CKesmoObject7::TransmitLinkData(&link, list, 0);
    DestroyKesObjList(list);
}
} // namespace

KES_FUZZ_TARGET(Gen7Objects)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    if (input.Byte() % 2 == 0) {
        ItemPacket(input.Rest());
        return 0;
    }
    const KesFuzzLinkInput linkInput(input);
    KesFuzzDriveLink<CLinkCom7>(LINK_USB, MODEL_GEN7, linkInput, &Receive);
    return 0;
}
