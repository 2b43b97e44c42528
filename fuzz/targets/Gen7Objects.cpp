// Generation-7 data objects from outside bytes. [mode][rest]: mode 0 takes the rest as an item
// packet in a buffer of its own length through the class choice and every name and packet reader of
// the chosen class (and of the setup entries), and as a storage entry even when it is shorter than
// the body its size digits claim; mode 1 plays the rest as a calculator (see
// fuzz/support/LinkDrive.h) to the receive loop, which must end, give a list or nothing, and whose
// list is then sent back to the same calculator; mode 2 takes the rest as a main-memory image file:
// a file that loads saves, and what was saved loads and saves again to the same bytes.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/link/LinkCom7.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/Kes7Fls.h"
#include "data/gen7/Kes7Setup.h"
#include "data/gen7/McsImageFiles.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/LinkDrive.h"

namespace gen7_objects {

namespace {
const char* const kRequests[] = {"29", "33"};

void ItemPacket(const std::string& bytes)
{
    if (bytes.size() > KES7_PACKET_BUFFER_SIZE)
        return;
    std::vector<unsigned char> packet(bytes.begin(), bytes.end());
    unsigned char* p = packet.data();
    const int length = int(packet.size());
    // A storage entry checks the body its size digits give against the length it is handed.
    if (length >= int(KES7_HEADER_SIZE)) {
        std::unique_ptr<CKes7Fls> entry(CKes7Fls::ConstructKesmoObject(p, length));
        KES_FUZZ_CHECK(entry != nullptr);
        entry->GetGroupName();
        if (entry->AddItem(p, length, 0) >= 0)
            entry->GetItemName(0);
    }
    // Packets from the link and from the image always hold the body their size digits give.
    if (length < int(KES7_DATA_FIELDS_OFFSET) ||
        CLinkCom7::GetPacketBodySize(p) + KES7_BODY_OFFSET > unsigned(length))
        return;
    CKesmoObject7::GetKesmoObjectType(p);
    CKes7Mcs::GetMcsType(p);
    CKes7Setup::GetSetupItemName(p);
    CKes7Setup::GetSetupItemValue(p);
    CObListEx list;
    CKesmoObject7* object = CKesmoObject7::ConstructKesmoObject(p, length, &list);
    if (!object)
        return;
    KES_FUZZ_CHECK(object->GetParent() == &list);
    // A packet the class refuses (a storage folder, a name it cannot hold) leaves no item to check.
    if (object->AddItem(p, length, 0) < 0) {
        KES_FUZZ_CHECK(object->GetItemCount() == 0);
        object->GetGroupName();
        delete object;
        return;
    }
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

std::string ReadFile(const CString& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.GetString(), "rb")) {
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            bytes.append(chunk, n);
        std::fclose(f);
    }
    return bytes;
}

void ImageFile(const std::string& bytes)
{
    const CString input = KesFuzzSession::ScratchPath("input.g1r");
    if (FILE* f = std::fopen(input.GetString(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    CObList* loaded = LoadKesmoMcsFile(input.GetString(), nullptr);
    if (!loaded)
        return;
    const CString first = KesFuzzSession::ScratchPath("first.g1r");
    const CString second = KesFuzzSession::ScratchPath("second.g1r");
    std::remove(first.GetString());
    std::remove(second.GetString());
    KES_FUZZ_CHECK(SaveKesmoMcsFile(first.GetString(), loaded) == 1 || loaded->IsEmpty());
    DestroyKesObjList(loaded);
    loaded = LoadKesmoMcsFile(first.GetString(), nullptr);
    if (!loaded)
        return;
    if (SaveKesmoMcsFile(second.GetString(), loaded) == 1) {
        DestroyKesObjList(loaded);
        loaded = LoadKesmoMcsFile(second.GetString(), nullptr);
        const CString third = KesFuzzSession::ScratchPath("third.g1r");
        std::remove(third.GetString());
        if (loaded && SaveKesmoMcsFile(third.GetString(), loaded) == 1)
            KES_FUZZ_CHECK(ReadFile(second) == ReadFile(third));
    }
    DestroyKesObjList(loaded);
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
    switch (input.Byte() % 3) {
    case 0: ItemPacket(input.Rest()); return 0;
    case 2: ImageFile(input.Rest()); return 0;
    default: break;
    }
    const KesFuzzLinkInput linkInput(input);
    KesFuzzDriveLink<CLinkCom7>(LINK_USB, MODEL_GEN7, linkInput, &Receive);
    return 0;
}

}  // namespace gen7_objects
