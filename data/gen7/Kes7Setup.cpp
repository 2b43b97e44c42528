/*
 * Keeps named one-byte settings, each held whole in its own command packet, so no data packets
 * follow on the link. MakeSetupPacket builds such a packet, and GetSetupItemName and
 * GetSetupItemValue read it back for comparing and uploading. UpLordMcs carries the values into
 * the shared main-memory image, while RemoveItemEx goes the other way and rebuilds the packets
 * from the image after a reset. WriteDataLoop sends the entries one by one, and the calculator's
 * answer to each decides whether the next follows.
 */
#include "data/gen7/Kes7Setup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/Messages.h"
#include "common/link/LinkCom7.h"
#include "data/KesDataStrings.h"
#include "calcsys/memory/McsAccHw517.h"

IMPLEMENT_DYNCREATE(CKes7Setup, CKesmoObject7)

namespace kes7_setup {
namespace {
enum Field : int { kName = 0, kValue = 1 };
// A packet takes 48 bytes plus the name and two digits, which leaves 206 bytes for the name.
constexpr int kSetupBufferSize = 256;
} // namespace
} // namespace kes7_setup

CKesmoObject* CKes7Setup::ConstructObject()
{
    return new (std::nothrow) CKes7Setup;
}

int CKes7Setup::GetNameCount()
{
    return 0;
}

CString CKes7Setup::GetGroupName()
{
    return "Setup";
}

CString CKes7Setup::GetItemName(int item)
{
    int length = 0;
    BYTE* packet = GetItem(item, length);
    return packet ? GetSetupItemName(packet) : CString();
}

int CKes7Setup::GetDataClass()
{
    return 2;
}

int CKes7Setup::IsTypeOf(CKesmoObject* other)
{
    return CKesmoObject::IsTypeOf(other);
}

int CKes7Setup::GetViewType(int, int)
{
    return 0;
}

int CKes7Setup::IsOverWrite()
{
    return 0;
}

int CKes7Setup::HasEndOfHeader()
{
    return 1;
}

// The value plays no part: two packets for one setup item compare equal even when their values
// differ.
int CKes7Setup::CompareHeaderRecord(const BYTE* stored, const BYTE* other, int compare)
{
    if (!stored || compare == 0)
        return 1;
    if (!other)
        return -1;
    return GetSetupItemName(const_cast<BYTE*>(stored)) == GetSetupItemName(const_cast<BYTE*>(other)) ? 0 : 1;
}

// A failure on the way returns null with the entries added so far kept and the source not deleted.
CKesmoObject* CKes7Setup::MergeObject(CKesmoObject* source, int deleteSource)
{
    if (!source)
        return nullptr;
    // Without this, merging an object into itself with `deleteSource` set would delete the object
    // being merged into.
    if (source == this)
        return source;
    const int n = source->GetItemCount();
    for (int i = 0; i < n; ++i) {
        int length = 0;
        BYTE* item = source->GetItem(i, length);
        if (!item) {
            ErrorMessage(IDS_DATA_MEMORY_LOW);
            return nullptr;
        }
        if (AddItem(item, length, 1) < 0)
            return nullptr;
    }
    if (!deleteSource)
        return source;
    delete source;
    // The source is gone, so a shared object stands in as the non-null sign of success.
    return SharedEmptyObject();
}

int CKes7Setup::UpLordMcs(int initialise)
{
    // Any other value leaves the image's contents in place and sets these entries on top.
    if (initialise == 1)
        McsImageAccess()->Initialize();
    const int n = GetItemCount();
    for (int i = 0; i < n; ++i) {
        int length = 0;
        BYTE* packet = GetItem(i, length);
        if (!packet)
            return 0;
        McsImageAccess()->SetSetup(GetSetupItemName(packet).GetString(), char(GetSetupItemValue(packet)));
    }
    return 1;
}

int CKes7Setup::RemoveItemEx(int, int)
{
    // The reset comes first because the loop reads the default values back from the image.
    McsImageAccess()->InitSetupAll();
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        int length = 0;
        BYTE* packet = GetItem(i, length);
        if (!packet)
            return 0;
        const CString name = GetSetupItemName(packet);
        unsigned char buffer[kes7_setup::kSetupBufferSize] = {};
        // The name is kept and only the value changes, so the entry is replaced at its own index.
        const int stored = MakeSetupPacket(buffer, name.GetString(),
                                           McsImageAccess()->GetSetup(name.GetString()));
        SetItem(i, buffer, stored);
    }
    return 0;
}

int CKes7Setup::ReadDataRecord(CLinkCom7*, long& received)
{
    // A count of 0 makes the inherited ReadDataLoop mark the link as having no records; the
    // receive loop then acknowledges the command.
    received = 0;
    return 1;
}

void CKes7Setup::SetBarRange(CLinkCom* link)
{
    if (!link)
        return;
    // The range is 1, not the data length, because SetItemBar sets up no bar for a range of 0.
    SetItemBar(link, GetGroupName() + " " + GetItemName(GetBarItem(link)) + " ", 1);
}

int CKes7Setup::WriteDataLoop(CLinkCom7* link)
{
    if (!link)
        return 0;
    // The member is the loop counter because SetBarRange finds the entry to name through it.
    for (m_nCurrentItem = 0; m_nCurrentItem < GetItemCount();) {
        if (!link->m_nNoRecordCount)
            SetBarRange(link);
        if (!SendItemCommand(link, m_nCurrentItem))
            return 0;
        ++m_nCurrentItem;
        switch (link->GetStatus()) {
        case KES7_STATUS_RETRIES:
            // Counts as success: TransmitLinkData sees the same status and sends nothing more.
            return 1;
        case KES7_STATUS_REFUSED:
            if (link->m_nNoRecordCount)
                link->SetRecordCount(link->GetRecordCount() + GetNameCount());
            // A member of a collection gives up its remaining entries; an object on its own goes
            // on with the next.
            if (GetOwner())
                return 1;
            break;
        case 0x22:
        case KES7_STATUS_MEMORY_FULL:
            return 0;
        default:
            break;
        }
    }
    return 1;
}

int CKes7Setup::WriteDataRecord(CLinkCom7*, int, int)
{
    return 1;
}

int CKes7Setup::MakeSetupPacket(unsigned char* buffer, const char* name, int value)
{
    if (!buffer)
        return 0;
    char digits[3] = {};
    // The mask keeps the low byte, so -1 gives "FF" and 300 (0x12C) gives "2C" and not a cut-off
    // "12".
    std::snprintf(digits, sizeof digits, "%02X", unsigned(value) & 0xFFu);
    CLinkCom7::MakePacketHeader(buffer, KES7_TYPE_COMMAND, kSubtypeSetup, KES7_FLAG_BODY);
    unsigned char* block = buffer + KES7_BODY_OFFSET;
    CLinkCom7::MakePacketDataCommon(block, "00", 0, 0);
    const char* const fields[KES7_DATA_FIELD_COUNT] = {name, digits, nullptr, nullptr, nullptr, nullptr};
    const unsigned length = CLinkCom7::MakePacketDataCommonData(block, fields);
    // The size can be set only now that the fields' length is known; SetItem refuses a packet
    // shorter than its announced body.
    CLinkCom7::MakePacketBodySize(buffer, KES7_DATA_COMMON_SIZE + length);
    return int(48 + length);
}

CString CKes7Setup::GetSetupItemName(unsigned char* packet)
{
    return FieldBytes(packet, kes7_setup::kName);
}

int CKes7Setup::GetSetupItemValue(unsigned char* packet)
{
    const CString digits = FieldBytes(packet, kes7_setup::kValue);
    // "1F" gives 31; a missing field is empty text and gives 0.
    return int(std::strtol(digits.GetString(), nullptr, 16));
}
