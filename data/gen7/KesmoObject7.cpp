#include "data/gen7/KesmoObject7.h"

#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <set>
#include <string>

#include "calcsys/memory/McsAccHw517.h"
#include "common/Messages.h"
#include "common/codes/AsciiCode.h"
#include "common/codes/CgCode.h"
#include "common/link/LinkCom7.h"
#include "data/KesDataStrings.h"
#include "data/KesObjList.h"
#include "data/LinkOpen.h"
#include "data/ObjectFiling.h"
#include "data/ObListEx.h"
#include "data/gen7/Kes7Fls.h"
#include "data/gen7/Kes7Mcs.h"
#include "data/gen7/Kes7ScreenCapture.h"
#include "data/gen7/Kes7Setup.h"
#include "platform/UserInterface.h"

IMPLEMENT_DYNCREATE(CKesmoObject7, CKesmoObject)

namespace {
// Whether the received list holds a main-memory item of the packet's folder and name already
// (collections opened): the calculator has sent it earlier in this receive.
bool ListsMcsItem(CObList* list, unsigned char* packet)
{
    const CString folder = CKes7Mcs::GetMcsFolderName(packet);
    const CString name = CKes7Mcs::GetMcsFileName(packet);
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (!object)
            continue;
        if (object->GetChildCount() != 0) {
            if (ListsMcsItem(object->GetChildList(), packet))
                return true;
            continue;
        }
        auto* held = dynamic_cast<CKes7Mcs*>(object);
        for (int i = 0; held && i < held->GetItemCount(); ++i) {
            int length = 0;
            BYTE* other = held->GetItem(i, length);
            if (other && CKes7Mcs::GetMcsFolderName(other) == folder && CKes7Mcs::GetMcsFileName(other) == name)
                return true;
        }
    }
    return false;
}

// A main-memory item sent a second time in one receive: the user says whether it replaces the
// first (true), naming it as the list shows it.
bool SecondCopyReplacesFirst(CObList* list, CKes7Mcs* item)
{
    int length = 0;
    BYTE* packet = item->GetItem(0, length);
    if (!packet || !ListsMcsItem(list, packet))
        return true;
    CString name = item->GetItemName(0);
    if (name.IsEmpty())
        name = item->GetGroupName();
    return DispOverWrite(IDS_DATA_REPLACE_FILE, name.GetString(), 0) == OverwriteYes;
}

// Link status codes the send loops act on.
enum : int {
    kStatusRefused = KES7_STATUS_REFUSED,         // the calculator refused the item
    kStatusStop = KES7_STATUS_RETRIES,            // the calculator ended the transfer
    kStatusInvalid = 0x22,
    kStatusExists = KES7_STATUS_EXISTS,           // the item exists: the overwrite question follows
    kStatusMemoryFull = KES7_STATUS_MEMORY_FULL,
};

const char* const kItemSubtypes[] = {CKesmoObject7::kSubtypeMcs, CKesmoObject7::kSubtypeFls,
                                     CKesmoObject7::kSubtypeSetup};
constexpr int kItemSubtypeCount = 3;

// The main-memory items (folder and name) sent so far by the transmission in progress: a list of the
// current list file stands both among the lists and in its list file, and goes out once. Empty
// outside a transmission.
std::optional<std::set<std::string>> itemsSentByTransmission;

// Keeps the record of sent items for the time the outermost transmission runs; a nested one (a
// folder's children) adds to its caller's.
class SentItemsRecord {
public:
    explicit SentItemsRecord(bool outer) : outer_(outer)
    {
        if (outer_)
            itemsSentByTransmission.emplace();
    }
    ~SentItemsRecord()
    {
        if (outer_)
            itemsSentByTransmission.reset();
    }
    SentItemsRecord(const SentItemsRecord&) = delete;
    SentItemsRecord& operator=(const SentItemsRecord&) = delete;

private:
    bool outer_;
};

// The body of a data packet begins with four digits of packet total and four of packet number.
constexpr unsigned kDataOffset = KES7_BODY_OFFSET + KES7_DATA_PACKET_HEAD;

// Whether the packet's `length` bytes hold its header, its size digits when its flag says a body
// follows, and the whole body they announce. Null bytes copy nothing and are left to the base's
// rules.
bool HoldsDeclaredBody(const BYTE* packet, int length)
{
    if (!packet)
        return true;
    if (length < int(KES7_HEADER_SIZE))
        return false;
    if (packet[3] != KES7_FLAG_BODY)
        return true;
    return length >= int(KES7_BODY_OFFSET) &&
           CLinkCom7::GetPacketBodySize(packet) <= unsigned(length) - KES7_BODY_OFFSET;
}

// Why an item packet cannot stand for the item it describes, or null. Its body must hold the whole
// data-common block and every name field the block's lengths announce: a shorter packet is damage,
// not an item of some kind. A main-memory item must have names main memory can hold as they are,
// and data: a main-memory file holds no empty item.
const char* ItemPacketDamage(unsigned char* packet)
{
    if (packet[0] != KES7_TYPE_COMMAND || FindTagIndex(kItemSubtypes, kItemSubtypeCount, packet + 1, 2) == 0)
        return nullptr;
    if (packet[3] != KES7_FLAG_BODY || CLinkCom7::GetPacketBodySize(packet) < KES7_DATA_COMMON_SIZE)
        return CKesmoObject7::kItemTooShortText;
    for (int field = 0; field < int(KES7_DATA_FIELD_COUNT); ++field) {
        unsigned length = 0;
        if (!CLinkCom7::GetDataPointer(packet, field, length))
            return CKesmoObject7::kItemNamesPastBodyText;
    }
    if (std::memcmp(packet + 1, CKesmoObject7::kSubtypeMcs, 2) != 0)
        return nullptr;
    if (!CKes7Mcs::HasHoldableNames(packet))
        return CKes7Mcs::GetMcsImageKind(packet) == kMcsAccLetters ? CKesmoObject7::kLetterNameUnholdableText
                                                                   : CKesmoObject7::kItemNameUnholdableText;
    // What a receive takes can be saved: a main-memory file would refuse an empty item.
    if (CLinkCom7::GetPacketDataSize(packet) == 0)
        return CKesmoObject7::kItemEmptyText;
    return nullptr;
}
} // namespace

int ReceiveNextPacket(CLinkCom7* link, unsigned char* packet, unsigned& length, int skip)
{
    if (!link || !packet)
        return 0;
    for (;;) {
        if (!link->ReadCmdFileSend(packet, KES7_PACKET_BUFFER_SIZE, length))
            return 0;
        if (skip != 1 || packet[0] != KES7_TYPE_DATA)
            return 1;
        if (!link->WriteAck("00"))
            return 0;
    }
}

CKesmoObject7::~CKesmoObject7()
{
    m_pParent = nullptr;
}

// ---- overrides of the base ---------------------------------------------------------------------

CKesmoObject* CKesmoObject7::ConstructObject()
{
    return new (std::nothrow) CKesmoObject7;
}

CKesmoObject* CKesmoObject7::ConstructClone(const int* items, int count, CObList* parent)
{
    CKesmoObject* clone = CKesmoObject::ConstructClone(items, count, parent);
    if (auto* clone7 = dynamic_cast<CKesmoObject7*>(clone)) {
        auto* list = dynamic_cast<CObListEx*>(parent);
        clone7->SetParent(list ? list : m_pParent);
    }
    return clone;
}

short CKesmoObject7::GetObjectVersion()
{
    return 7;
}

void CKesmoObject7::SetOverWrite(int)
{
}

void CKesmoObject7::ResetContent()
{
    DestroyContent();
    CKesmoObject::ResetContent();
}

int CKesmoObject7::GetBarItem(CLinkCom* link) const
{
    return link->GetDirection() != 0 ? m_nCurrentItem : 0;
}

void CKesmoObject7::SetItemBar(CLinkCom* link, const CString& text, long range)
{
    link->m_nProgressMode = 0;
    link->SetRecordCount(0);
    link->SetByteCount(0);
    if (range != 0)
        link->SetBarRangeEx(0, range, text, 1);
}

void CKesmoObject7::SetBarRange(CLinkCom* link)
{
    if (!link)
        return;
    const int item = GetBarItem(link);
    CKesCgCode name(GetItemName(item));
    name.BinToCg(7);
    SetItemBar(link, GetGroupName() + " " + name.GetStrData() + " ",
               long(GetDataLength(item, int(m_nCurrentRecord), 0)));
}

int CKesmoObject7::ReadDataLoop(CKesmoBinaryFile*)
{
    return 0;
}

int CKesmoObject7::ReadDataLoop(CLinkCom* link)
{
    auto* link7 = dynamic_cast<CLinkCom7*>(link);
    if (!link7)
        return 0;
    long received = 0;
    if (!ReadDataRecord(link7, received))
        return 0;
    if (received == 0) {
        link->m_nNoRecordCount = 1;
        link->SetByteCount(1);
    }
    return 1;
}

int CKesmoObject7::ReadHeaderRecord(CKesmoTextFile*, BYTE*, unsigned)
{
    return 0;
}

int CKesmoObject7::InsertItem(int index, const BYTE* bytes, int length, int replace)
{
    if (!HoldsDeclaredBody(bytes, length))
        return -1;
    return CKesmoObject::InsertItem(index, bytes, length, replace);
}

int CKesmoObject7::SetItem(int index, const BYTE* bytes, int length)
{
    if (!HoldsDeclaredBody(bytes, length))
        return -1;
    return CKesmoObject::SetItem(index, bytes, length);
}

// ---- operations of this generation -------------------------------------------------------------

CObListEx* CKesmoObject7::GetParent()
{
    return m_pParent;
}

CFlashAccHw517* CKesmoObject7::FlashAccess()
{
    return m_pParent ? m_pParent->GetFlashObject() : nullptr;
}

int CKesmoObject7::AddNewItem(CObListEx*, const char*, const char*)
{
    return -1;
}

int CKesmoObject7::AddNewItemComp(int)
{
    return -1;
}

int CKesmoObject7::UpLordMcs(int)
{
    return 0;
}

int CKesmoObject7::CopyDataRecord(CKesmoObject7*, int)
{
    return 1;
}

CString CKesmoObject7::GetOverWriteName(int item)
{
    return GetItemName(item);
}

int CKesmoObject7::ReadDataRecord(CKesmoTextFile*, long& received)
{
    received = 0;
    return 0;
}

int CKesmoObject7::ReadDataRecord(CKesmoBinaryFile*, long& received)
{
    received = 0;
    return 0;
}

int CKesmoObject7::ReadDataRecord(CLinkCom7* link, long& received)
{
    received = 0;
    const long capacity = long(GetDataLength(GetItemCount() - 1, int(m_nCurrentRecord), 0));
    if (capacity == 0)
        return 1;  // no data packets follow: the receive loop acknowledges the command
    if (!link->WriteAck("00"))
        return 0;
    // The size comes from the wire: the data is counted and checked, never stored.
    return ReadDataRecord(link, nullptr, capacity, received);
}

int CKesmoObject7::RefuseAsMemoryFull(CLinkCom7* link)
{
    link->WriteNak("05");
    SetPcLinkError(PCLINK_MEMORY_FULL);
    return 0;
}

int CKesmoObject7::ReadDataRecord(CLinkCom7* link, unsigned char* buffer, long capacity,
                                  long& received)
{
    received = 0;
    std::array<unsigned char, KES7_PACKET_BUFFER_SIZE> packet{};
    // The packets of one item come numbered 1, 2, 3 ... out of a total that the first one sets: a
    // packet again, a packet skipped or a total that changes would leave the record with bytes
    // twice, missing or never sent.
    unsigned expected = 1;
    unsigned total = 0;
    for (;; ++expected) {
        packet.fill(0);
        unsigned length = 0;
        if (!link->ReadDataPacket(packet.data(), unsigned(packet.size()), length))
            return 0;
        const long n = long(CLinkCom7::GetPacketBodySize(packet.data())) - long(KES7_DATA_PACKET_HEAD);
        if (n < 0 || kDataOffset + unsigned(n) > length)
            return RefuseData(link, kDataNoPacketText);
        const unsigned number = CLinkCom7::GetDataPacketNo(packet.data());
        if (expected == 1)
            total = CLinkCom7::GetDataPacketTotal(packet.data());
        if (number != expected || CLinkCom7::GetDataPacketTotal(packet.data()) != total || number > total)
            return RefuseData(link, kDataOutOfTurnText);
        if (received + n > capacity)
            return RefuseData(link, kDataTooLongText);
        if (buffer)
            std::memcpy(buffer + received, packet.data() + kDataOffset, std::size_t(n));
        received += n;
        if (number == total) {
            // Data that ends short of the announced size is refused like an overflow: the rest of
            // the record would otherwise be zero fill that the calculator never sent.
            if (received != capacity)
                return RefuseData(link, kDataTooShortText);
            return 1;  // the caller acknowledges the last packet
        }
        if (!link->WriteAck("00"))
            return 0;
    }
}

int CKesmoObject7::RefuseData(CLinkCom7* link, const char* reason)
{
    link->WriteNak("00");
    link->ShowTransferFailure(reason);
    return 0;
}

int CKesmoObject7::WriteDataLoop(CKesmoTextFile*)
{
    return 0;
}

int CKesmoObject7::WriteDataLoop(CKesmoBinaryFile*)
{
    return 0;
}

int CKesmoObject7::WriteDataLoop(const char*, int)
{
    return 1;
}

int CKesmoObject7::WriteDataLoop(CLinkCom7*, CKesmoObject*)
{
    return 0;
}

void CKesmoObject7::SetPacketOption(BYTE* packet, int length, const char* option)
{
    if (!packet || length < int(KES7_BODY_OFFSET + 2))
        return;
    std::memcpy(packet + KES7_BODY_OFFSET, option, 2);
}

int CKesmoObject7::SendItemCommand(CLinkCom7* link, int item)
{
    int length = 0;
    BYTE* packet = GetItem(item, length);
    if (!packet || length < int(KES7_HEADER_SIZE))
        return 0;
    char subtype[3] = {char(packet[1]), char(packet[2]), 0};
    unsigned bodySize = CLinkCom7::GetPacketBodySize(packet);
    // The size digits never reach past what the item holds.
    if (bodySize > unsigned(length) - std::min<unsigned>(unsigned(length), KES7_BODY_OFFSET))
        bodySize = unsigned(length) - std::min<unsigned>(unsigned(length), KES7_BODY_OFFSET);
    return link->CommandDataSend(subtype, bodySize, bodySize ? packet + KES7_BODY_OFFSET : nullptr);
}

CKesmoObject7::CommandAnswer CKesmoObject7::AnswerCommand(CLinkCom7* link, int item, bool wholeObject)
{
    switch (link->GetStatus()) {
    case kStatusStop:
        return kAnswerEnd;
    case kStatusRefused:
        if (link->m_nNoRecordCount)
            link->SetRecordCount(link->GetRecordCount() + GetNameCount());
        // A member of a collection gives up its other items.
        return GetOwner() ? kAnswerEnd : kAnswerSendData;
    case kStatusInvalid:
    case kStatusMemoryFull:
        return kAnswerFailed;
    case kStatusExists:
        switch (DispOverWrite(IDS_DATA_REPLACE_FILE, GetOverWriteName(item).GetString(), 1)) {
        case 1:
            if (!link->AnserOverWrite("03"))
                return kAnswerFailed;
            link->SetStatus(kStatusRefused);
            RemoveItem(wholeObject ? -1 : item, 1);
            return kAnswerDeclined;
        case 2:
            SetOverWrite(0);
            return link->AnserOverWrite("01") ? kAnswerSendData : kAnswerFailed;
        default:
            return link->AnserOverWrite("01") ? kAnswerSendData : kAnswerFailed;
        }
    default:
        return kAnswerSendData;
    }
}

int CKesmoObject7::WriteDataLoop(CLinkCom7* link)
{
    return WriteItems(link, false);
}

int CKesmoObject7::WriteItems(CLinkCom7* link, bool oneAnswer)
{
    if (!link)
        return 0;
    bool answered = false;
    for (m_nCurrentItem = 0; m_nCurrentItem < GetItemCount();) {
        if (!link->m_nNoRecordCount)
            SetBarRange(link);
        const int item = m_nCurrentItem;
        int length = 0;
        BYTE* packet = GetItem(item, length);
        if (!packet)
            return 0;
        if (itemsSentByTransmission && length >= int(KES7_HEADER_SIZE) &&
            std::memcmp(packet + 1, kSubtypeMcs, 2) == 0) {
            const std::string key = std::string(CKes7Mcs::GetMcsFolderName(packet).GetString()) + '\0' +
                                    CKes7Mcs::GetMcsFileName(packet).GetString();
            if (!itemsSentByTransmission->insert(key).second) {
                ++m_nCurrentItem;
                continue;
            }
        }
        if (length >= int(KES7_HEADER_SIZE) &&
            (std::memcmp(packet + 1, kSubtypeMcs, 2) == 0 || std::memcmp(packet + 1, kSubtypeFls, 2) == 0))
            SetPacketOption(packet, length, !answered && IsOverWrite() == 1 ? "00" : "02");
        if (!SendItemCommand(link, item))
            return 0;
        ++m_nCurrentItem;
        const bool asked = link->GetStatus() == kStatusExists;
        const CommandAnswer answer = AnswerCommand(link, item, oneAnswer);
        if (oneAnswer && asked)
            answered = true;
        if (answer == kAnswerFailed)
            return 0;
        if (answer == kAnswerEnd)
            return 1;
        if (answer == kAnswerDeclined) {
            // The declined item has left the object: the next one now stands at its index.
            m_nCurrentItem = item;
            continue;
        }
        if (!WriteDataRecord(link, m_nCurrentItem - 1, int(m_nCurrentRecord)))
            return 0;
        if (link->m_nNoRecordCount)
            link->SetRecordCount(link->GetRecordCount() + 1);
    }
    return 1;
}

int CKesmoObject7::WriteDataRecord(CKesmoTextFile*, int, int)
{
    return 0;
}

int CKesmoObject7::WriteDataRecord(CKesmoBinaryFile*, int, int)
{
    return 0;
}

int CKesmoObject7::WriteDataRecord(CLinkCom7* link, int item, int)
{
    int itemLength = 0;
    BYTE* packet = GetItem(item, itemLength);
    if (!packet || itemLength < int(KES7_HEADER_SIZE))
        return 0;
    // Records are kept one per item; an item of size 0 holds a record without bytes.
    if (item >= GetRecordCount())
        return 0;
    int length = 0;
    int owned = 0;
    BYTE* data = GetRecord(item, length, &owned);
    if (length == 0)
        return 1;
    if (!data)
        return 0;
    const char subtype[3] = {char(packet[1]), char(packet[2]), 0};
    const int sent = link->SendData(subtype, data, unsigned(length));
    if (owned)
        FreeBuffer(data);
    return sent ? 1 : 0;
}

unsigned CKesmoObject7::GetDataLength(int item, int, int)
{
    int length = 0;
    BYTE* packet = GetItem(item, length);
    if (!packet || length < int(KES7_DATA_FIELDS_OFFSET))
        return 0;
    return CLinkCom7::GetPacketDataSize(packet);
}

CString CKesmoObject7::GetOptionName(int)
{
    return CString();
}

CString CKesmoObject7::GetDataName(int)
{
    return CString();
}

int CKesmoObject7::CheckDataRecord(int, int, int, BYTE*, long)
{
    return 1;
}

int CKesmoObject7::WriteMcsLoop(const char*)
{
    return 1;
}

int CKesmoObject7::WriteHeaderRecord(CKesmoTextFile*, int)
{
    return 0;
}

int CKesmoObject7::WriteHeaderRecord(CKesmoBinaryFile*, int)
{
    return 0;
}

// ---- statics -----------------------------------------------------------------------------------

CString CKesmoObject7::FieldBytes(unsigned char* packet, int field)
{
    if (!packet)
        return CString();
    unsigned length = 0;
    const unsigned char* bytes = CLinkCom7::GetDataPointer(packet, field, length);
    if (!bytes || length == 0)
        return CString();
    return CString(bytes, int(length));
}

CString CKesmoObject7::FieldText(unsigned char* packet, int field)
{
    const CString bytes = FieldBytes(packet, field);
    if (bytes.IsEmpty())
        return bytes;
    CKesAsciiCode text(bytes);
    text.BinToAscii(7);
    return text.GetStrData();
}

int CKesmoObject7::GetKesmoObjectType(const unsigned char* packet)
{
    if (!packet || packet[0] != KES7_TYPE_COMMAND)
        return 0;
    return FindTagIndex(kItemSubtypes, kItemSubtypeCount, packet + 1, 2);
}

CMcsAccHw517* CKesmoObject7::McsImageAccess()
{
    static CMcsAccHw517 access;
    return &access;
}

int CKesmoObject7::IsScreenImage(const unsigned char*, int)
{
    return 0;
}

CKesmoObject7* CKesmoObject7::ConstructKesmoObject(unsigned char* packet, int length, CObListEx* list)
{
    if (!packet || length < int(KES7_HEADER_SIZE))
        return nullptr;
    CKesmoObject7* object = nullptr;
    switch (FindTagIndex(kItemSubtypes, kItemSubtypeCount, packet + 1, 2)) {
    case 1: object = CKes7Mcs::ConstructKesmoObject(packet, length); break;
    case 2: object = CKes7Fls::ConstructKesmoObject(packet, length); break;
    case 3: object = new (std::nothrow) CKes7Setup; break;
    default: break;
    }
    if (object)
        object->SetParent(list);
    return object;
}

CObList* CKesmoObject7::LoadKesmoBinaryFile(CKesmoBinaryFile*, BYTE*, int)
{
    return nullptr;
}

CObList* CKesmoObject7::LoadKesmoTextFile(CKesmoTextFile*, BYTE*, int)
{
    return nullptr;
}

int CKesmoObject7::SaveKesmoBinaryFile(CKesmoBinaryFile*, CObList*, int)
{
    return 0;
}

int CKesmoObject7::SaveKesmoTextFile(CKesmoTextFile*, CObList*, int)
{
    return 0;
}

int CKesmoObject7::ReadKesmoHeader(CKesmoBinaryFile*, BYTE*, int&)
{
    return 0;
}

int CKesmoObject7::ReadKesmoHeader(CKesmoTextFile*, BYTE*, int&, BYTE)
{
    return 0;
}

CKesmoObject7* CKesmoObject7::ConstructKesmoObject(unsigned char*, int)
{
    return new (std::nothrow) CKes7ScreenCapture;
}

CObListEx* CKesmoObject7::ReceiveLinkData(CLinkCom7* link, unsigned char* packet, unsigned length,
                                          CObListEx* list)
{
    if (!link || !packet || !list)
        return nullptr;
    CKesmoObject7* object = nullptr;
    auto fail = [&]() -> CObListEx* {
        delete object;
        DestroyKesObjList(list);
        return nullptr;
    };
    for (;;) {
        if (CLinkCom7::IsChange(packet))
            return list;
        if (const char* damage = ItemPacketDamage(packet)) {
            RefuseData(link, damage);
            return fail();
        }
        object = ConstructKesmoObject(packet, int(length), list);
        if (!object) {
            // No class takes this item: it is acknowledged and its data packets are skipped.
            if (!link->WriteAck("00") || !ReceiveNextPacket(link, packet, length, 1))
                return fail();
            continue;
        }
        // A storage folder's packet is refused as an item: it lives in the object's entry area. A
        // storage entry that is neither file nor folder (no name, or a backslash in one) is refused
        // to the calculator as one the image cannot take.
        if (object->AddItem(packet, int(length), 0) < 0 && object->IsFolder() != 1) {
            if (dynamic_cast<CKes7Fls*>(object)) {
                link->WriteNak("05");
                link->ShowTransferFailure(CKes7Fls::kFileNameUnholdableText);
            }
            return fail();
        }
        link->m_nNoRecordCount = 0;
        object->SetBarRange(link);
        if (!object->ReadDataLoop(link))
            return fail();
        // A storage file that could not be kept (one without data) leaves an entry with nothing in it;
        // its name is noted on the list, for the message once the receive is over.
        if (auto* entry = dynamic_cast<CKes7Fls*>(object); entry && !entry->HasItem() && entry->IsFolder() != 1) {
            delete object;
            object = nullptr;
            if (!link->WriteAck("00") || !ReceiveNextPacket(link, packet, length, 0))
                return fail();
            continue;
        }
        // A main-memory item the calculator has sent already in this receive replaces the first one
        // only when the user says so; otherwise the second copy is skipped, as a storage file sent
        // twice is.
        if (auto* item = dynamic_cast<CKes7Mcs*>(object); item && !SecondCopyReplacesFirst(list, item)) {
            delete object;
            object = nullptr;
            if (!link->WriteAck("00") || !ReceiveNextPacket(link, packet, length, 0))
                return fail();
            continue;
        }
        // The list takes the object (or the collection that takes it over) or frees it.
        CKesmoObject* filed = object;
        object = nullptr;
        if (!FileReadObject(list, filed)) {
            link->WriteNak("05");
            return fail();
        }
        if (!link->WriteAck("00") || !ReceiveNextPacket(link, packet, length, 0))
            return fail();
    }
}

int CKesmoObject7::TransmitLinkData(CLinkCom7* link, CObList* list, CKesmoObject*, int nested)
{
    return TransmitLinkData(link, list, nested);
}

int CKesmoObject7::TransmitLinkData(CLinkCom7* link, CObList* list, int nested)
{
    if (!list || list->IsEmpty())
        return 1;
    if (!link)
        return 0;
    if (nested == 0)
        InitOverWrite(list, 1, 1);
    const SentItemsRecord record(nested == 0);
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (!object)
            return 0;
        if (object->GetChildCount() == 0) {
            auto* object7 = dynamic_cast<CKesmoObject7*>(object);
            if (!object7 || !object7->WriteDataLoop(link))
                return 0;
            // Every item was declined: the object leaves the list.
            if (object->GetItemCount() == 0 && object->HasItem() == 0 && object->IsFolder() == 0)
                RemoveKesObjList(list, object);
        } else {
            SetCollectionBarRange(link, object);
            const int sent = TransmitLinkData(link, object->GetChildList(), 1);
            link->m_nNoRecordCount = 0;
            if (!sent)
                return 0;
            if (nested == 0 && object->GetChildCount() == 0)
                RemoveKesObjList(list, object);
        }
        // The calculator has ended the transfer: nothing more is sent.
        if (link->GetStatus() == kStatusStop)
            return 1;
    }
    return 1;
}
