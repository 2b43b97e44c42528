#include "data/LinkTransfer.h"

#include <memory>
#include <new>
#include <vector>

#include "common/Messages.h"
#include "common/link/LinkCom.h"
#include "common/link/LinkCom7.h"
#include "common/link/LinkProgress.h"
#include "data/KesDataStrings.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/LinkOpen.h"
#include "data/ObListEx.h"
#include "data/RecordDataFrame.h"
#include "data/gen3/KesmoObject3.h"
#include "data/gen4/Kes4Collection.h"
#include "data/gen4/KesmoObject4.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/Kes5Collection.h"
#include "data/gen5/KesmoObject5.h"
#include "data/gen7/Kes7Collection.h"
#include "data/gen7/KesmoObject7.h"
#include "platform/Clock.h"

namespace {
// Status bytes of the older protocol the entry points send themselves.
enum : int { kStatusOk = LINK_STATUS_OK, kStatusRefused = LINK_STATUS_ATTRIBUTE };

// Header lengths by generation.
constexpr int kHeaderLength5 = 38;
constexpr int kHeaderLength4 = 48;
constexpr int kHeaderLength3 = 38;
constexpr int kTagBytes = 4;

// The time-outs of a screen capture: a calculator that sends no screen is not waited for long.
constexpr DWORD kCaptureTimeoutMs = 2000;

// Enumeration of the first calculator: tries and the pause after each failed one.
constexpr int kFirstCalculatorTries = 10;
constexpr std::uint32_t kEnumerationPauseMs = 500;

// The device the generation-7 storage listing asks for.
constexpr const char* kStorageDevice = "fls0";

// The generation whose tags know the header's first bytes: 5, 4 or 3 (tested in that order), or 0.
int HeaderGeneration(const BYTE* header)
{
    if (CKesmoObject5::GetKesmoObjectType(header) != 0)
        return 5;
    if (CKesmoObject4::GetKesmoObjectType(header) != 0)
        return 4;
    if (CKesmoObject3::GetKesmoObjectType(header) != 0)
        return 3;
    return 0;
}

// ReceiveFirstHeader, telling also which generation the transfer is of. After a generation-5 model
// header the transfer stays generation 5, whatever the header after it is.
int ReadFirstHeader(CLinkCom* link, BYTE* header, int& length, int& generation)
{
    generation = 0;
    length = 0;
    if (!link || !header)
        return 0;
    // The tag is the start of the record: a calculator that goes silent right after the ':' is not
    // waited for longer than inside the record.
    if (!link->ReadCode(LINK_RECORD_MARK, 0) || !link->ReadRecordBytes(header, kTagBytes))
        return 0;
    generation = HeaderGeneration(header);
    switch (generation) {
    case 5: length = kHeaderLength5; break;
    case 4: length = kHeaderLength4; break;
    case 3: length = kHeaderLength3; break;
    default:
        link->WriteStatus(kStatusRefused);
        return 0;
    }
    if (!link->ReadHeaderRecord(header, length, kTagBytes))
        return 0;
    if (generation == 5 && length == kHeaderLength5 && CKesmoObject5::GetKesmoObjectType(header) == gen5::TAG_MODEL) {
        if (!CKesmoObject5::SendCommAdvisabilityCode(link, header, 0) || !link->ReadHeaderRecord(header, length, 0))
            return 0;
    }
    return 1;
}

bool IsScreenHeader(const BYTE* header, int length, int generation)
{
    switch (generation) {
    case 4: return CKesmoObject4::IsScreenImage(header, length) != 0;
    case 3: return CKesmoObject3::IsScreenImage(header, length) != 0;
    default: return false;
    }
}

// The older generations' reception after the link has started: the first header, its answer, then
// the generation's own receiver. Null on failure.
CObList* ReceiveOlder(CLinkCom* link)
{
    BYTE header[kHeaderLength4] = {};
    int length = 0;
    int generation = 0;
    if (!ReadFirstHeader(link, header, length, generation))
        return nullptr;
    // A screen is not data: only the screen capture takes it.
    if (IsScreenHeader(header, length, generation)) {
        link->WriteStatus(kStatusRefused);
        return nullptr;
    }
    switch (generation) {
    case 5:
        // The generation-5 receiver answers every header itself.
        return CKesmoObject5::ReceiveLinkData(link, header, length);
    case 4: {
        // A header whose item could not be taken is refused before any data comes (memory full or
        // invalid), rather than accepted and then answered a second time.
        const int answer = CKesmoObject4::CheckLinkHeader(header, length);
        if (answer != kStatusOk) {
            RefuseItemHeader(link, answer);
            return nullptr;
        }
        if (!link->WriteStatus(answer))
            return nullptr;
        return CKesmoObject4::ReceiveLinkData(link, header, length);
    }
    default:
        if (!link->WriteStatus(kStatusOk))
            return nullptr;
        return CKesmoObject3::ReceiveLinkData(link, header, length);
    }
}

// One generation-7 request: the command (sent by `send`), the turn handed to the calculator, its
// first packet, then the object base's receive loop into the list. The list, or null; `destroyed`
// tells whether the receive loop has destroyed the list already.
template <class Send>
CObListEx* RequestInto(CLinkCom7* link, CObListEx* list, std::vector<unsigned char>& packet, bool& destroyed,
                       Send send)
{
    unsigned length = 0;
    if (!send() || !link->WriteChange() || !ReceiveNextPacket(link, packet.data(), length, 0))
        return nullptr;
    CObListEx* received = CKesmoObject7::ReceiveLinkData(link, packet.data(), length, list);
    destroyed = received == nullptr;
    return received;
}

// The generation-7 reception: main memory for request 1, storage memory for any other. Null on
// failure, with the list destroyed exactly once.
CObListEx* ReceiveGeneration7(CLinkCom7* link, int request)
{
    auto* list = new (std::nothrow) CObListEx;
    if (!list)
        return nullptr;
    std::vector<unsigned char> packet(KES7_PACKET_BUFFER_SIZE);
    bool destroyed = false;
    auto fail = [&]() -> CObListEx* {
        if (!destroyed)
            DestroyKesObjList(list);
        return nullptr;
    };
    if (request == REQUEST_MAIN_MEMORY) {
        // Setup first, then one item packet per main-memory item.
        for (const char* command : {"33", "29"}) {
            if (!RequestInto(link, list, packet, destroyed, [&] { return link->WriteCommand(command); }))
                return fail();
        }
        return list;
    }
    // The storage files go into a temporary image of the list's own, so that no other reception
    // formats the image this list still reads from.
    if (!list->InitializeOwnImage())
        return fail();
    if (!RequestInto(link, list, packet, destroyed, [&] { return link->ReqAllFlash(kStorageDevice); }))
        return fail();
    list->GetFlashObject()->QuitFile();
    return list;
}

// A failed generation-7 transfer whose steps showed nothing (a refusal, a time-out or a lost device
// while a command waited for its answer): the receive or transmit error, with what happened as its
// second line where the link knows it. A refusal of any code says so (the calculator's "04" and
// "03" alike, for a command or a data packet). A Cancel stays silent.
void ReportGeneration7Failure(CLinkCom* link, std::uint32_t shownBefore)
{
    if (MessagesShown() != shownBefore)
        return;
    if (link->GetDeviceStatus() == DEVICE_CANCELLED || GetLinkCancelFlag())
        return;
    auto* link7 = dynamic_cast<CLinkCom7*>(link);
    if (!link7)
        return;
    const bool receiving = link->GetDirection() == LINK_RECEIVE;
    if (link->GetStatus() == KES7_STATUS_MEMORY_FULL || GetPcLinkError() == PCLINK_MEMORY_FULL) {
        link->ShowLinkError(LINK_STATUS_MEMORY_FULL);
        return;
    }
    const char* refusedText = receiving ? CLinkCom7::kRefusedRequestText : CLinkCom7::kRefusedDataText;
    switch (link->GetStatus()) {
    case KES7_STATUS_REFUSED:
        link7->ShowTransferFailure(refusedText);
        return;
    case KES7_STATUS_RETRIES:
        link7->ShowTransferFailure(CLinkCom7::kRefusedThreeTimesText);
        return;
    default:
        break;
    }
    if (link->GetDeviceStatus() != DEVICE_OK) {
        link->ShowCommError(link->GetDeviceStatus());
        return;
    }
    link7->ShowTransferFailure(link7->LastAnswerIsRefusal() ? refusedText : nullptr);
}

// A collection (of any generation) counts its members; an emptied one has nothing to send.
bool IsCollection(CKesmoObject* object)
{
    return object->GetChildCount() != 0 || dynamic_cast<CKes7Collection*>(object) ||
           dynamic_cast<CKes4Collection*>(object) || dynamic_cast<CKes5Collection*>(object);
}
} // namespace

int ReceiveFirstHeader(CLinkCom* link, BYTE* header, int& length)
{
    int generation = 0;
    return ReadFirstHeader(link, header, length, generation);
}

// The rest of the receive is kept, and no file goes missing without a word.
void ReportFilesLeftOut(CObList* list)
{
    auto* received = dynamic_cast<CObListEx*>(list);
    if (!received || received->FilesLeftOut().empty())
        return;
    CString names;
    for (const CString& name : received->FilesLeftOut()) {
        if (!names.IsEmpty())
            names += "\n";
        names += name;
    }
    ErrorMessage(IDS_DATA_EMPTY_FILES_LEFT_OUT, names.GetString());
}

CObList* ReceiveLinkData(tagCONNECT_DEVICE& device)
{
    InitPcLinkError();
    CLinkCom* link = OpenReceiveLink(IDS_DATA_RECEIVING, &device, 1);
    if (!link)
        return nullptr;
    CObList* list = nullptr;
    if (device.nModelType == MODEL_GEN7) {
        const std::uint32_t shown = MessagesShown();
        if (auto* link7 = dynamic_cast<CLinkCom7*>(link))
            list = ReceiveGeneration7(link7, device.nRequest);
        if (!list)
            ReportGeneration7Failure(link, shown);
    } else {
        list = ReceiveOlder(link);
    }
    if (!list) {
        CloseLink(link, 1);
        return nullptr;
    }
    CloseLink(link, device.nCloseMode);
    ReportFilesLeftOut(list);
    return list;
}

CKesmoObject* CaptureScreenImage(tagCONNECT_DEVICE& device)
{
    InitPcLinkError();
    CLinkCom* link = OpenReceiveLink(IDS_DATA_SCREEN_CAPTURING, &device, 1);
    if (!link)
        return nullptr;
    link->m_dwHeaderTimeout = kCaptureTimeoutMs;
    link->m_dwStatusTimeout = kCaptureTimeoutMs;

    std::unique_ptr<CKesmoObject> object;
    auto capture = [&]() -> bool {
        if (device.nModelType == MODEL_GEN7) {
            auto* link7 = dynamic_cast<CLinkCom7*>(link);
            unsigned char* received = nullptr;
            unsigned length = 0;
            if (!link7 || !link7->ReadRealTime(&received, length))
                return false;
            std::unique_ptr<unsigned char[]> packet(received);
            object.reset(CKesmoObject7::ConstructKesmoObject(packet.get(), int(length)));
            if (!object || object->AddItem(packet.get(), int(length), 0) < 0)
                return false;
            // A packet that makes no bitmap (an unknown type, or fewer screen bytes than its type
            // needs) is no screen.
            if (!object->GetScreenDib())
                return false;
        } else {
            BYTE header[kHeaderLength4] = {};
            int length = 0;
            int generation = 0;
            if (!ReadFirstHeader(link, header, length, generation))
                return false;
            if (!IsScreenHeader(header, length, generation)) {
                link->WriteStatus(kStatusRefused);
                return false;
            }
            if (!link->WriteStatus(kStatusOk))
                return false;
            object.reset(CKesmoObject4::ConstructKesmoObject(header, length));
            if (!object)
                object.reset(CKesmoObject3::ConstructKesmoObject(header, length));
            if (!object || object->AddItem(header, length, 0) < 0)
                return false;
        }
        object->SetBarRange(link);
        return object->ReadDataLoop(link) != 0;
    };
    const bool captured = capture();
    if (device.nModelType == MODEL_GEN7) {
        // A calculator sending its screen ends nothing: the device is closed without the terminate
        // that ends a reception, whatever request the description carries.
        link->Close(1);
        delete link;
    } else {
        CloseLink(link, 1);
    }
    return captured ? object.release() : nullptr;
}

int CountTransmitItems(CObList* list)
{
    if (!list || list->IsEmpty())
        return 0;
    int count = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (!object)
            continue;
        const bool last = pos == nullptr;
        if (IsCollection(object))
            count += CountTransmitItems(object->GetChildList());
        else if (!last || object->IsCountable() != 0)
            count += object->HasItem() == 1 ? object->GetItemCount() : 1;
    }
    return count;
}

int TransmitLinkData(CObList* list, tagCONNECT_DEVICE& device, CKesmoObject* object)
{
    InitPcLinkError();
    if (!list || list->IsEmpty() || CountTransmitItems(list) == 0)
        return 1;
    CLinkCom* link = OpenTransmitLink(IDS_DATA_TRANSMITTING, &device, 1);
    if (!link)
        return 0;
    int sent = 0;
    const std::uint32_t shown = MessagesShown();
    switch (link->GetType()) {
    case MODEL_GEN5:
        sent = CKesmoObject5::TransmitLinkData(link, list, 0);
        break;
    case MODEL_GEN7:
        if (auto* link7 = dynamic_cast<CLinkCom7*>(link))
            sent = CKesmoObject7::TransmitLinkData(link7, list, object, 0);
        if (!sent)
            ReportGeneration7Failure(link, shown);
        break;
    default:
        sent = CKesmoObject4::TransmitLinkData(link, list, 0);
        break;
    }
    if (!sent) {
        CloseTransmitLink(link, 1);
        return 0;
    }
    CloseTransmitLink(link, device.nCloseMode);
    return 1;
}

int FindConnectionList(int index, tagCONNECT_DEVICE* device)
{
    InitPcLinkError();
    if (!device)
        return -1;
    const int tries = index == 0 ? kFirstCalculatorTries : 1;
    int found = -1;
    for (int attempt = 0; attempt < tries; ++attempt) {
        found = GetUSBDeviceName(index, device->szUsbPath, int(sizeof device->szUsbPath));
        if (found >= 0 || index != 0)
            break;
        Sleep(kEnumerationPauseMs);
    }
    if (found < 0)
        return -1;
    std::unique_ptr<CLinkCom7> link(new (std::nothrow) CLinkCom7(device));
    if (!link)
        return -2;
    if (!link->Open(LINK_CONNECT_TEST, 0)) {
        link->Close(1);
        return -2;
    }
    const int answered = link->StartReception();
    link->Close(1);
    return answered ? found : -2;
}

int LinkIsConnect(tagCONNECT_DEVICE* device)
{
    InitPcLinkError();
    if (!device || !device->pDevice || device->nLinkKind != LINK_USB)
        return 0;
    CLinkCom* link = OpenReceiveLink(IDS_DATA_DISCONNECTING, device, 0);
    if (!link)
        return 0;
    const int connected = link->IsConnect();
    CloseLink(link, 0);
    return connected;
}

void LinkDisConnect(tagCONNECT_DEVICE* device)
{
    if (!device || !device->pDevice)
        return;
    if (CLinkCom* link = OpenReceiveLink(IDS_DATA_DISCONNECTING, device, 0))
        CloseLink(link, 1);
}
