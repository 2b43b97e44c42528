/*
 * Keeps main-memory items as command packets with matching data records, and moves them between
 * the object, the link and the shared image. The type, folder, name and group are read out of the
 * packet each time they are needed; type, folder and name address the item in the image and also
 * select its byte-order conversion. When receiving, the packet must already be the last item
 * before its data record is read, and when sending, the data is converted in place and then
 * converted back. Item and record share one index, so even an item without data gets a record. A
 * separate choice by type, name and folder decides which derived class a packet belongs to.
 */
#include "data/gen7/Kes7Mcs.h"

#include <cstring>
#include <new>

#include "common/codes/CgCode.h"
#include "common/link/LinkCom7.h"
#include "data/LinkOpen.h"
#include "data/ObListEx.h"
#include "data/gen7/Kes7Classes.h"
#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/McsImage.h"
#include "calcsys/memory/McsItemApi.h"

IMPLEMENT_DYNCREATE(CKes7Mcs, CKesmoObject7)

namespace {
// Positions of the names among the packet's data fields; MakePacket fills its field array in the
// same order.
enum Field : int { kFolder = 0, kName = 1, kGroup = 2 };

// Name tables of the class choice, searched in this order; an entry matches a name it begins.
const char* const kFolders[] = {"@RUNMAT", "@STAT",    "@GRAPH",  "@DYNA",  "@TABLE", "@RECUR",
                                "@EQUA",   "@FINANCE", "@SSHEET", "@MIRT",  "@CONICS"};
// The position of an entry in these tables is its case label in the switches below, counted from
// 1, so inserting or reordering entries changes which class is built.
const char* const kType2[] = {"AN", "BN", "CN"};
const char* const kType3[] = {"CLIP", "NAT_CLIP", "FNAME"};
const char* const kType4[] = {"EQU_SOLV"};
const char* const kType5[] = {"VMEM", "VWIN", "FACTOR", "STAT", "SSHEET"};
const char* const kType6[] = {"POLYCOEF", "POLYRSLT", "SIMLCOEF", "SIMLRSLT", "RECURTBL", "GRAPHTBL",
                              "POLYMULT"};

// Gives the 1-based position of the entry that begins the text, or 0 when none does; "@STAT" in
// kFolders gives 2. The array length is taken from the type, so a longer table needs no change
// here.
template <std::size_t N>
int Prefix(const char* const (&table)[N], const CString& text)
{
    return FindTagPrefixIndex(table, int(N), text.GetString());
}

template <class T>
CKes7Mcs* Make()
{
    // Yields null instead of throwing when memory runs out, so callers see the same null as for a
    // packet that has no class.
    return new (std::nothrow) T;
}

CKes7Mcs* ChooseByFolder(const CString& folder, const CString& name)
{
    switch (Prefix(kFolders, folder)) {
    // From this folder only names beginning with REPLAY or RUN2D1 get an object.
    case 1: return name.Find("REPLAY") == 0 || name.Find("RUN2D1") == 0 ? Make<CKes7System>() : nullptr;
    case 2: return Make<CKes7Stat>();
    case 3: return Make<CKes7GraphMemory>();
    case 4: return Make<CKes7DynaMemory>();
    case 5: return Make<CKes7TableRange>();
    case 6: return Make<CKes7Recursion>();
    case 7: return Make<CKes7Equation>();
    case 8: return Make<CKes7Financial>();
    case 9: return name.Find("@") == 0 ? nullptr : Make<CKes7SpreadSheet>();
    case 10: return nullptr;
    case 11: return Make<CKes7Conics>();
    // A folder that matches no table entry is taken as add-in data.
    default: return Make<CKes7Addin>();
    }
}
} // namespace

CKesmoObject* CKes7Mcs::ConstructObject()
{
    return new (std::nothrow) CKes7Mcs;
}

// The length test guarantees that the fixed part of the packet is present, so callers need only
// check for null before reading its type and size.
unsigned char* CKes7Mcs::Packet(int item)
{
    int length = 0;
    BYTE* packet = GetItem(item, length);
    return packet && length >= int(KES7_DATA_FIELDS_OFFSET) ? packet : nullptr;
}

CString CKes7Mcs::GetItemName(int item)
{
    return FieldText(Packet(item), kName);
}

int CKes7Mcs::RemoveItemEx(int first, int count)
{
    const int n = GetItemCount();
    if (first == -1) {
        first = 0;
        count = n;
    }
    // This also catches -1 on an empty object, where first has become 0 and equals the item count.
    if (first < 0 || first >= n || count < 1)
        return 0;
    // The count is cut to what remains: with 5 items, first 3 and count 9 leave 2. Comparing with
    // n - first avoids an overflow in first + count.
    if (count > n - first)
        count = n - first;
    for (int i = first; i < first + count; ++i) {
        unsigned char* packet = Packet(i);
        if (!packet)
            continue;
        McsImageAccess()->McsDelete(GetMcsImageKind(packet), GetMcsFolderName(packet).GetString(),
                                GetMcsFileName(packet).GetString());
    }
    return 0;
}

int CKes7Mcs::GetDataClass()
{
    return 2;
}

int CKes7Mcs::IsTypeOf(CKesmoObject* other)
{
    if (!CKesmoObject7::IsTypeOf(other))
        return 0;
    auto* mcs = dynamic_cast<CKes7Mcs*>(other);
    if (!mcs)
        return 0;
    return GetMcsGroupName(Packet(0)) == GetMcsGroupName(mcs->Packet(0)) ? 1 : 0;
}

int CKes7Mcs::IsOverWrite()
{
    CObListEx* parent = GetParent();
    return !parent || parent->IsMcsOverWrite() == 1 ? 1 : 0;
}

void CKes7Mcs::SetOverWrite(int overWrite)
{
    if (CObListEx* parent = GetParent())
        parent->SetMcsOverWrite(overWrite);
}

int CKes7Mcs::HasEndOfHeader()
{
    return 1;
}

int CKes7Mcs::CompareHeaderRecord(const BYTE* stored, const BYTE* other, int compare)
{
    if (!stored || compare == 0)
        return 1;
    if (!other)
        return -1;
    auto* a = const_cast<BYTE*>(stored);
    auto* b = const_cast<BYTE*>(other);
    // Differences give a plain 1, with no ordering between the two names.
    if (GetMcsGroupName(a) != GetMcsGroupName(b))
        return 1;
    return GetMcsFileName(a) == GetMcsFileName(b) ? 0 : 1;
}

// Stops at the first failure and leaves the items stored before it in the image. With initialise
// other than 1 the items are added to what the image already holds.
int CKes7Mcs::UpLordMcs(int initialise)
{
    if (initialise == 1)
        McsImageAccess()->Initialize();
    const int n = GetItemCount();
    for (int i = 0; i < n; ++i) {
        unsigned char* packet = Packet(i);
        // A packet can exist before its record has arrived, so the index is checked against the
        // record count as well.
        if (!packet || i >= GetRecordCount())
            return 0;
        int length = 0;
        BYTE* data = GetRecord(i, length, nullptr);
        // Null data is a failure only when a length is given; null with length 0 is an empty item,
        // which is skipped below.
        if (!data && length != 0)
            return 0;
        // Main memory holds no item of size 0 (its items are whole multiples of four bytes, and an
        // item emptied is deleted): such an item stays in the list and is left out of the image.
        if (length == 0)
            continue;
        if (McsImageAccess()->McsUpdate(GetMcsImageKind(packet), GetMcsFolderName(packet).GetString(),
                                    GetMcsFileName(packet).GetString(), std::uint32_t(length), data) != 0)
            return 0;
    }
    return 1;
}

// Works in place and returns non-zero on success. Direction 1 turns the data into the calculator's
// order and 0 into the PC's, and the item's kind and names tell McsEndian what data it has.
int CKes7Mcs::ConvertItem(int item, int direction, BYTE* data, int length)
{
    unsigned char* packet = Packet(item);
    if (!packet)
        return 0;
    return CMcsAccHw517::McsEndian(direction, GetMcsImageKind(packet), GetMcsFolderName(packet).GetString(),
                         GetMcsFileName(packet).GetString(), data, std::uint32_t(length));
}

int CKes7Mcs::ReadDataRecord(CLinkCom7* link, long& received)
{
    received = 0;
    // The command packet has been added as the last item by now, and the new record is appended to
    // pair with it.
    const int last = GetItemCount() - 1;
    if (!Packet(last))
        return 0;
    const long length = long(GetDataLength(last, 0, 0));
    if (length == 0) {
        // No data packets follow; the receive loop acknowledges the command.
        const int records = GetRecordCount();
        // The empty record keeps later records lined up with their items. Success is judged by the
        // record count rather than by the returned pointer.
        AllocRecord(-1, 0);
        return GetRecordCount() == records + 1 ? 1 : 0;
    }
    // The size comes from the wire: an item that could never fit into main memory is refused
    // before anything is allocated for it.
    if (length > long(kMcsImageSize))
        return RefuseAsMemoryFull(link);
    // The acknowledgement lets the calculator start sending data, so it comes after the size
    // check, while the item can still be refused.
    if (!link->WriteAck("00"))
        return 0;
    BYTE* buffer = AllocRecord(-1, int(length));
    if (!buffer)
        return 0;
    if (!CKesmoObject7::ReadDataRecord(link, buffer, length, received))
        return 0;
    if (!ConvertItem(last, 0, buffer, int(length))) {
        // The transfer cannot go on: the calculator is told that the PC ends it (its last data
        // packet stays unanswered), then the user is told why.
        link->WriteCancel("01");
        link->ShowTransferFailure("the calculator sent item data that could not be converted");
        return 0;
    }
    return 1;
}

int CKes7Mcs::WriteDataRecord(CLinkCom7* link, int item, int)
{
    unsigned char* packet = Packet(item);
    if (!packet || item >= GetRecordCount())
        return 0;
    int length = 0;
    BYTE* data = GetRecord(item, length, nullptr);
    // An empty item has no data packets to send and counts as success.
    if (length == 0)
        return 1;
    if (!data)
        return 0;
    if (!ConvertItem(item, 1, data, length))
        return 0;
    // The result is kept until the data has been converted back, so that a failed send does not
    // leave the record in the calculator's order.
    const int sent = link->SendData(kSubtypeMcs, data, unsigned(length));
    if (!ConvertItem(item, 0, data, length))
        return 0;
    return sent ? 1 : 0;
}

void CKes7Mcs::SetBarRangeRawName(CLinkCom* link)
{
    if (!link)
        return;
    const int item = GetBarItem(link);
    CKesCgCode name(GetMcsFileName(Packet(item)));
    name.BinToCg(7);
    // The bar's range is the data size that the packet announces.
    SetItemBar(link, GetGroupName() + " " + name.GetStrData() + " ", long(GetDataLength(item, 0, 0)));
}

// ---- statics -----------------------------------------------------------------------------------

int CKes7Mcs::GetMcsType(const unsigned char* packet)
{
    // The 0 returned here is also the valid type 0x00, so a caller that must tell them apart
    // checks the body size first, as ConstructKesmoObject does.
    if (!packet || CLinkCom7::GetPacketBodySize(packet) < KES7_DATA_COMMON_SIZE)
        return 0;
    const unsigned value = Kes7HexValue(reinterpret_cast<const char*>(packet) + KES7_BODY_OFFSET + 2, 2);
    // The type is sent as two hex digits: "06" gives 6, while "FE" gives 254, which the signed
    // byte turns into -2.
    return int(static_cast<signed char>(static_cast<unsigned char>(value)));
}

int CKes7Mcs::GetMcsImageKind(const unsigned char* packet)
{
    const int type = GetMcsType(packet);
    return type == -2 ? kMcsAccByName : type;
}

CString CKes7Mcs::GetMcsFolderName(unsigned char* packet)
{
    return FieldBytes(packet, kFolder);
}

CString CKes7Mcs::GetMcsFileName(unsigned char* packet)
{
    return FieldBytes(packet, kName);
}

CString CKes7Mcs::GetMcsGroupName(unsigned char* packet)
{
    return FieldBytes(packet, kGroup);
}

namespace {
// Whether the field holds at most `longest` bytes, none of them NUL, and at least one when `needed`.
bool NameFieldFits(unsigned char* packet, int field, bool needed)
{
    constexpr unsigned kLongest = 8;  // a main-memory item's or folder's name field
    unsigned length = 0;
    const unsigned char* bytes = CLinkCom7::GetDataPointer(packet, field, length);
    // A missing field always fails; an empty one fails only when a name is needed. Eight bytes
    // pass and nine do not.
    if (!bytes || length > kLongest || (needed && length == 0))
        return false;
    // The names are handed to the image as C strings, so a NUL inside one would cut it short and
    // address another item.
    return std::memchr(bytes, 0, length) == nullptr;
}
} // namespace

namespace {
// Whether the name field names the letter variables as main memory keeps them: empty for all of
// them, or one letter variable's one-byte code.
bool NamesLetters(unsigned char* packet)
{
    unsigned length = 0;
    const unsigned char* bytes = CLinkCom7::GetDataPointer(packet, kName, length);
    return bytes && (length == 0 || (length == 1 && AlphaIndex(bytes[0]) < kAlphaCount));
}
} // namespace

bool CKes7Mcs::HasHoldableNames(unsigned char* packet)
{
    if (!packet || !NameFieldFits(packet, kFolder, false))
        return false;
    // Letter variables are tested first because their name may be empty, which the general rule
    // below refuses.
    if (GetMcsImageKind(packet) == kMcsAccLetters)
        return NamesLetters(packet);
    return NameFieldFits(packet, kName, true);
}

int CKes7Mcs::MakePacket(unsigned char* buffer, BYTE dataType, const char* folder, const char* name,
                         const char* group, unsigned size)
{
    if (!buffer)
        return 0;
    CLinkCom7::MakePacketHeader(buffer, KES7_TYPE_COMMAND, kSubtypeMcs, KES7_FLAG_BODY);
    unsigned char* block = buffer + KES7_BODY_OFFSET;
    CLinkCom7::MakePacketDataCommon(block, "00", dataType, size);
    const char* const fields[KES7_DATA_FIELD_COUNT] = {folder, name, group, nullptr, nullptr, nullptr};
    const unsigned names = CLinkCom7::MakePacketDataCommonData(block, fields);
    // The body size can be written only now, since it includes the length of the names just
    // stored.
    CLinkCom7::MakePacketBodySize(buffer, KES7_DATA_COMMON_SIZE + names);
    // With folder "system", name "AB" and an empty group the result is 48 + 8 = 56.
    return int(48 + names);
}

CKes7Mcs* CKes7Mcs::ConstructKesmoObject(unsigned char* packet, int length)
{
    // The length is tested first, so the later reads stay inside the packet and the subtraction
    // cannot wrap below zero. The last test refuses a body size larger than the bytes that are
    // there.
    if (!packet || length < int(KES7_DATA_FIELDS_OFFSET) || packet[0] != KES7_TYPE_COMMAND ||
        CLinkCom7::GetPacketBodySize(packet) < KES7_DATA_COMMON_SIZE ||
        CLinkCom7::GetPacketBodySize(packet) > unsigned(length) - KES7_BODY_OFFSET)
        return nullptr;
    const CString name = FieldText(packet, kName);
    const CString folder = FieldText(packet, kFolder);
    switch (GetMcsType(packet)) {
    case 0x00: return Make<CKes7VariableMemory>();
    case 0x01: return Make<CKes7ProgramFile>();
    // Within a data type the name decides: here "AN", "BN" or "CN" at the start means recursion,
    // and other names are graph functions.
    case 0x02: return Prefix(kType2, name) ? Make<CKes7Recursion>() : Make<CKes7GraphFunction>();
    case 0x03:
        switch (Prefix(kType3, name)) {
        case 1:
        case 2: return Make<CKes7System>();
        default: return nullptr;
        }
    case 0x04: return Prefix(kType4, name) ? Make<CKes7Equation>() : Make<CKes7FunctionMemory>();
    case 0x05:
        // Names outside the table are lists; a match with the fifth entry gets no object.
        switch (Prefix(kType5, name)) {
        case 1:
        case 2: return Make<CKes7ViewWindow>();
        case 3: return Make<CKes7GraphFactor>();
        case 4: return Make<CKes7Stat>();
        case 5: return nullptr;
        default: return Make<CKes7List>();
        }
    case 0x06:
        // No match means a matrix. Apart from RECURTBL and GRAPHTBL, the table's entries go to the
        // equation class.
        switch (Prefix(kType6, name)) {
        case 5: return Make<CKes7Recursion>();
        case 6: return Make<CKes7TableRange>();
        case 0: return Make<CKes7Matrix>();
        default: return Make<CKes7Equation>();
        }
    case 0x07: return Make<CKes7Picture>();
    case 0x0A: return Make<CKes7Capture>();
    case -2: return ChooseByFolder(folder, name);
    default: return nullptr;
    }
}
