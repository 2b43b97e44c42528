#include "data/gen7/Kes7Fls.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "calcsys/memory/FlashAccHw517.h"
#include "common/Messages.h"
#include "common/link/LinkCom7.h"
#include "data/KesDataStrings.h"
#include "data/ObListEx.h"
#include "data/RecordFileMessages.h"
#include "platform/UserInterface.h"

IMPLEMENT_DYNCREATE(CKes7Fls, CKesmoObject7)

namespace {
enum : int { kFolderField = 0, kFileField = 1, kDeviceField = 4 };
constexpr BYTE kStorageDataType = 0x80;

// A find record named after the file, with no data.
tagFLASHFINDINFO FindRecord(const CString& name)
{
    tagFLASHFINDINFO info{};
    std::strncpy(info.name, name.GetString(), sizeof info.name - 1);
    return info;
}

// The free bytes of the image, -1 when it cannot be read; the image is left closed, as the
// receive keeps it between its steps.
int FreeRoom(CFlashAccHw517* image)
{
    if (!image)
        return -1;
    const int room = image->FlsImageFreeSize();
    image->QuitFile();
    return room;
}

// The part of items [first, first + count) that exists (first -1: all): the first index and count.
void NormaliseRange(int items, int& first, int& count)
{
    if (first < 0) {
        first = 0;
        count = items;
    }
    if (first > items)
        first = items;
    if (count < 0 || count > items - first)
        count = items - first;
}

// Whether the packet's folder and file names are plain names: a backslash would make a storage path
// of them, reaching another place in the image than the one the entry shows.
bool PlainNames(const unsigned char* packet)
{
    return CKes7Fls::PacketFolder(packet).Find('\\') < 0 && CKes7Fls::PacketFile(packet).Find('\\') < 0;
}

// Refuses the entry the calculator sent as one the storage image cannot take ("05", as a file that
// does not fit) and tells the user why. Returns 0.
int RefuseEntry(CLinkCom7* link, const char* reason)
{
    link->WriteNak("05");
    link->ShowTransferFailure(reason);
    return 0;
}

// Whether a packet of `length` bytes holds the data-common block and the whole body its header
// announces: its fields are read by that body size, never past what was handed over.
bool HoldsItsBody(const unsigned char* packet, int length)
{
    return length >= int(KES7_DATA_FIELDS_OFFSET) &&
           std::size_t(KES7_BODY_OFFSET) + CLinkCom7::GetPacketBodySize(packet) <= std::size_t(length);
}

// The item packet rewritten for the same file in `folder` (into a kEntrySize buffer): its length, 0
// when it would not fit.
int MovedPacket(unsigned char* moved, unsigned char* packet, const CString& folder)
{
    return CKes7Fls::MakeFlsPacket(moved, folder.GetString(), CKes7Fls::PacketFile(packet).GetString(),
                                   CLinkCom7::GetPacketDataSize(packet));
}

// The bytes of the entry that an added one replaces (none for -1), kept for TakeBackEntry.
std::vector<BYTE> EntryBytes(CKesmoObject& object, int existing)
{
    std::vector<BYTE> bytes;
    if (existing >= 0) {
        int length = 0;
        BYTE* entry = object.GetItem(existing, length);
        bytes.assign(entry, entry + length);
    }
    return bytes;
}

// Undoes the entry added at `index`: a new one (no `existing` entry) leaves, a replaced one gets its
// `previous` bytes back.
void TakeBackEntry(CKesmoObject& object, int index, int existing, const std::vector<BYTE>& previous)
{
    if (existing < 0)
        object.DeleteItem(index, 1);
    else
        object.SetItem(index, previous.data(), int(previous.size()));
}
// Sends a folder's entry packet as its command. The calculator asks about a folder it already holds
// ("02", exists): the question is answered No, which leaves the folder as it is, and the files that
// follow go into it.
int SendFolderEntry(CLinkCom7* link, const unsigned char* entry)
{
    const unsigned body = CLinkCom7::GetPacketBodySize(entry);
    if (body > unsigned(CKes7Fls::kEntrySize) - KES7_BODY_OFFSET ||
        !link->CommandDataSend(CKesmoObject7::kSubtypeFls, body, entry + KES7_BODY_OFFSET))
        return 0;
    return link->GetStatus() == KES7_STATUS_EXISTS ? link->AnserOverWrite("03") : 1;
}

// Whether the list holds the storage file of the packet (same folder, same name): one the calculator
// sent earlier in this receive.
bool ListsStorageFile(CObList* list, const unsigned char* packet)
{
    const CString folder = CKes7Fls::PacketFolder(packet);
    const CString file = CKes7Fls::PacketFile(packet);
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* other = dynamic_cast<CKes7Fls*>(static_cast<CObject*>(list->GetNext(pos)));
        for (int i = 0; other && i < other->GetItemCount(); ++i) {
            int length = 0;
            const BYTE* listed = other->GetItem(i, length);
            if (listed && CKes7Fls::PacketFolder(listed) == folder && CKes7Fls::PacketFile(listed) == file)
                return true;
        }
    }
    return false;
}

// The question for a file sent twice, naming it (with its folder): true for Yes.
bool AnswersReplace(const unsigned char* packet)
{
    const CString folder = CKes7Fls::PacketFolder(packet);
    const CString name = folder.IsEmpty() ? CKes7Fls::PacketFile(packet) : folder + "\\" + CKes7Fls::PacketFile(packet);
    return DispOverWrite(IDS_DATA_REPLACE_FILE, name.GetString(), 0) == OverwriteYes;
}

// A file the export could not put on the PC: "Failed to save" with the path it was to have and the
// cause, once; the caller shows nothing more.
void ShowExportFailed(const char* directory, const unsigned char* packet, const char* reason)
{
    CString path = directory ? directory : "";
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '/')
        path += "/";
    const CString folder = CKes7Fls::PacketFolder(packet);
    if (!folder.IsEmpty())
        path += folder + "/";
    path += CKes7Fls::PacketFile(packet);
    ShowCatalogFileSaveFailed(path, reason);
    SetPcLinkError(PCLINK_REPORTED);
}
} // namespace

CKes7Fls::CKes7Fls()
{
    std::memset(m_entry, 0, sizeof m_entry);
}

CKesmoObject* CKes7Fls::ConstructObject()
{
    return new (std::nothrow) CKes7Fls;
}

CString CKes7Fls::PacketFolder(const unsigned char* packet)
{
    return FieldBytes(const_cast<unsigned char*>(packet), kFolderField);
}

CString CKes7Fls::PacketFile(const unsigned char* packet)
{
    return FieldBytes(const_cast<unsigned char*>(packet), kFileField);
}

int CKes7Fls::MakeFlsPacket(unsigned char* buffer, const char* folder, const char* file, unsigned size)
{
    if (!buffer)
        return 0;
    const char* device = CFlashAccHw517::GetFlashDeviceName();
    const std::size_t names = std::strlen(folder ? folder : "") + std::strlen(file ? file : "") + std::strlen(device);
    if (48 + names > std::size_t(kEntrySize))
        return 0;
    std::memset(buffer, 0, std::size_t(kEntrySize));
    CLinkCom7::MakePacketHeader(buffer, KES7_TYPE_COMMAND, kSubtypeFls, KES7_FLAG_BODY);
    unsigned char* block = buffer + KES7_BODY_OFFSET;
    CLinkCom7::MakePacketDataCommon(block, "00", kStorageDataType, size);
    const char* const fields[KES7_DATA_FIELD_COUNT] = {folder, file, nullptr, nullptr, device, nullptr};
    const unsigned length = CLinkCom7::MakePacketDataCommonData(block, fields);
    CLinkCom7::MakePacketBodySize(buffer, KES7_DATA_COMMON_SIZE + length);
    return int(48 + length);
}

CKes7Fls* CKes7Fls::ConstructKesmoObject(unsigned char* packet, int length)
{
    if (!packet || length < int(KES7_HEADER_SIZE))
        return nullptr;
    auto* object = new (std::nothrow) CKes7Fls;
    if (!object)
        return nullptr;
    if (HoldsItsBody(packet, length) && length <= kEntrySize && PacketFile(packet).IsEmpty() && PlainNames(packet))
        std::memcpy(object->m_entry, packet, std::size_t(length));
    return object;
}

unsigned char* CKes7Fls::FirstPacket()
{
    int length = 0;
    if (GetItemCount() > 0) {
        BYTE* item = GetItem(0, length);
        if (item)
            return item;
    }
    return m_entry;
}

CString CKes7Fls::Folder()
{
    const CString folder = PacketFolder(m_entry);
    if (!folder.IsEmpty() || GetItemCount() == 0)
        return folder;
    return PacketFolder(FirstPacket());
}

int CKes7Fls::GetNameCount()
{
    if (GetItemCount() == 0 || PacketFolder(FirstPacket()).IsEmpty())
        return 0;
    return GetItemCount();
}

CString CKes7Fls::GetGroupName()
{
    unsigned char* first = FirstPacket();
    const CString folder = PacketFolder(first);
    return folder.IsEmpty() ? PacketFile(first) : folder;
}

CString CKes7Fls::GetItemName(int item)
{
    int length = 0;
    BYTE* packet = GetItem(item, length);
    return packet ? PacketFile(packet) : CString();
}

int CKes7Fls::RemoveItem(int first, int count)
{
    NormaliseRange(GetItemCount(), first, count);
    if (count > 0)
        DeleteItem(first, count);
    return count;
}

int CKes7Fls::RemoveItemEx(int first, int count)
{
    const bool all = first < 0;
    NormaliseRange(GetItemCount(), first, count);
    CFlashAccHw517* image = FlashAccess();
    if (!image || !image->ActiveFile())
        return -1;
    for (int i = first; i < first + count; ++i) {
        int length = 0;
        BYTE* packet = GetItem(i, length);
        if (packet)
            image->FlsDeleteFile(PacketFile(packet).GetString(), PacketFolder(packet).GetString());
    }
    const CString folder = PacketFolder(m_entry);
    if (all && !folder.IsEmpty())
        image->FlsDeleteFile("", folder.GetString());
    image->QuitFile();
    return RemoveItem(first, count);
}

int CKes7Fls::AddItem(const BYTE* bytes, int length, int replace)
{
    if (!bytes || !HoldsItsBody(bytes, length) || PacketFile(bytes).IsEmpty() || !PlainNames(bytes))
        return -1;
    return CKesmoObject7::AddItem(bytes, length, replace);
}

int CKes7Fls::GetRecordCount()
{
    return GetItemCount();
}

int CKes7Fls::ReadFile(int item, tagFLASHFINDINFO& info)
{
    int length = 0;
    BYTE* packet = GetItem(item, length);
    CFlashAccHw517* image = FlashAccess();
    if (!packet || !image || !image->ActiveFile())
        return 0;
    info = FindRecord(PacketFile(packet));
    return image->GetFlsDataIfo(&info, PacketFolder(packet).GetString());
}

BYTE* CKes7Fls::GetRecord(int index, int& length, int* mustFree)
{
    length = 0;
    if (mustFree)
        *mustFree = 1;
    tagFLASHFINDINFO info{};
    const int read = ReadFile(index, info);
    if (CFlashAccHw517* image = FlashAccess())
        image->QuitFile();
    if (!read)
        return nullptr;
    BYTE* buffer = nullptr;
    if (info.size != 0) {
        buffer = NewBuffer(int(info.size));
        if (buffer)
            std::memcpy(buffer, info.data, info.size);
    }
    std::free(info.data);
    if (info.size != 0 && !buffer)
        return nullptr;
    length = int(info.size);
    return buffer;
}

int CKes7Fls::CopyDataRecord(CKesmoObject7* source, int item)
{
    auto* from = dynamic_cast<CKes7Fls*>(source);
    CFlashAccHw517* target = FlashAccess();
    if (!from || !target)
        return 0;
    tagFLASHFINDINFO info{};
    int done = from->ReadFile(item, info);
    if (done) {
        // The storage file system works on one image at a time: the target is opened afresh.
        int isNew = 0;
        done = target->ActiveFile() && target->FlashExport(&info, Folder().GetString(), isNew);
    }
    std::free(info.data);
    if (CFlashAccHw517* image = from->FlashAccess())
        image->QuitFile();
    target->QuitFile();
    return done ? 1 : 0;
}

void CKes7Fls::NoteItemNotTaken(int index)
{
    int length = 0;
    const BYTE* packet = GetItem(index, length);
    if (!packet)
        return;
    const CString folder = PacketFolder(packet);
    NoteNotTaken((folder.IsEmpty() ? PacketFile(packet) : folder + "/" + PacketFile(packet)).GetString());
}

CKesmoObject* CKes7Fls::ConstructClone(const int* items, int count, CObList* parent)
{
    auto* clone = new (std::nothrow) CKes7Fls;
    if (!clone)
        return nullptr;
    auto* list = dynamic_cast<CObListEx*>(parent);
    clone->SetParent(list ? list : m_pParent);
    std::memcpy(clone->m_entry, m_entry, sizeof m_entry);
    if (items) {
        for (int i = 0; i < count; ++i) {
            int length = 0;
            BYTE* packet = GetItem(items[i], length);
            if (!packet || clone->AddItem(packet, length, 0) < 0 ||
                (clone->GetParent() != GetParent() && !clone->CopyDataRecord(this, items[i]))) {
                // The files after a full image's refusal are not taken either: the user hears of them.
                for (int rest = i + 1; rest < count && GetPcLinkError() == PCLINK_MEMORY_FULL; ++rest)
                    NoteItemNotTaken(items[rest]);
                delete clone;
                return nullptr;
            }
        }
        return clone;
    }
    if (clone->MergeObject(this, 0))
        return clone;
    if (GetPcLinkError() == PCLINK_MEMORY_FULL && (clone->IsFolder() || clone->GetItemCount() > 0) &&
        clone->GetParent()) {
        clone->GetParent()->AddTail(clone);
        return nullptr;
    }
    delete clone;
    return nullptr;
}

CKesmoObject* CKes7Fls::MergeObject(CKesmoObject* source, int deleteSource)
{
    return Merge(source, deleteSource, false);
}

CKesmoObject* CKes7Fls::MergeFolder(CKesmoObject* source, int deleteSource)
{
    return Merge(source, deleteSource, true);
}

CKesmoObject* CKes7Fls::Merge(CKesmoObject* source, int deleteSource, bool ask)
{
    auto* from = dynamic_cast<CKes7Fls*>(source);
    if (!from)
        return nullptr;
    const bool copy = from->GetParent() != GetParent();
    if (from->GetItemCount() == 0 && IsFolder()) {
        CFlashAccHw517* image = FlashAccess();
        const int made = image && image->ActiveFile() && image->FlashMakeFolder(PacketFolder(m_entry).GetString());
        if (image)
            image->QuitFile();
        if (!made)
            return nullptr;
    }
    bool memoryFull = false;
    for (int i = 0; i < from->GetItemCount(); ++i) {
        int length = 0;
        BYTE* packet = from->GetItem(i, length);
        if (!packet) {
            ErrorMessage(IDS_DATA_MEMORY_LOW);
            return nullptr;
        }
        const int existing = FindItem(packet, length);
        // The question comes before the item is replaced, so that a No leaves this entry as it was.
        if (ask && existing >= 0 && from->IsOverWrite() == 1) {
            const int answer = DispOverWrite(IDS_DATA_REPLACE_FILE, PacketFile(packet).GetString(), 1);
            if (answer == OverwriteNo)
                continue;
            if (answer == OverwriteYesToAll)
                from->SetOverWrite(0);
        }
        const std::vector<BYTE> previous = EntryBytes(*this, existing);
        const int index = AddItem(packet, length, 1);
        if (index < 0)
            return nullptr;
        if (memoryFull || (copy && !CopyDataRecord(from, i))) {
            // The item goes back to what the image holds.
            TakeBackEntry(*this, index, existing, previous);
            if (memoryFull) {
                // Not tried once the image is full: noted with the file that filled it.
                from->NoteItemNotTaken(i);
                continue;
            }
            if (GetPcLinkError() != PCLINK_MEMORY_FULL)
                return nullptr;
            memoryFull = true;
        }
    }
    if (memoryFull)
        return nullptr;
    if (deleteSource) {
        delete source;
        return SharedEmptyObject();
    }
    return source;
}

int CKes7Fls::AddChildObject(CKesmoObject* object, int move)
{
    auto* from = dynamic_cast<CKes7Fls*>(object);
    if (!from)
        return 0;
    const CString folder = GetGroupName();
    for (int i = 0; i < from->GetItemCount(); ++i) {
        int length = 0;
        BYTE* packet = from->GetItem(i, length);
        if (!packet)
            return 0;
        if (PacketFolder(packet) == folder)
            return 0;
        unsigned char moved[kEntrySize];
        const int movedLength = MovedPacket(moved, packet, folder);
        if (movedLength == 0)
            return 0;
        const int existing = FindItem(moved, movedLength);
        if (IsOverWrite() == 1 && existing >= 0) {
            const int answer = DispOverWrite(IDS_DATA_REPLACE_FILE, PacketFile(packet).GetString(), 1);
            if (answer == OverwriteNo)
                return 0;
            if (answer == OverwriteYesToAll)
                SetOverWrite(0);
        }
        const std::vector<BYTE> previous = EntryBytes(*this, existing);
        const int index = AddItem(moved, movedLength, 1);
        if (index < 0)
            return 0;
        if (!CopyDataRecord(from, i)) {
            // The image lacks the file: the entry goes back to what it listed and the source stays.
            TakeBackEntry(*this, index, existing, previous);
            return 0;
        }
    }
    if (move)
        delete object;
    return 1;
}

int CKes7Fls::GetDataClass()
{
    return 1;
}

int CKes7Fls::IsTypeOf(CKesmoObject* other)
{
    auto* that = dynamic_cast<CKes7Fls*>(other);
    if (!that || std::strcmp(other->GetRuntimeClass()->m_lpszClassName, GetRuntimeClass()->m_lpszClassName) != 0)
        return 0;
    unsigned char* mine = FirstPacket();
    unsigned char* theirs = that->FirstPacket();
    const CString folder = PacketFolder(mine);
    const CString otherFolder = PacketFolder(theirs);
    if (!folder.IsEmpty() || !otherFolder.IsEmpty())
        return folder == otherFolder ? 1 : 0;
    return PacketFile(mine) == PacketFile(theirs) ? 1 : 0;
}

int CKes7Fls::GetViewType(int, int)
{
    return 0;
}

int CKes7Fls::CanDeleteEmpty()
{
    return 0;
}

int CKes7Fls::HasItem()
{
    return GetItemCount() > 0 ? 1 : 0;
}

int CKes7Fls::IsRootObject(CKesmoObject* other)
{
    auto* that = dynamic_cast<CKes7Fls*>(other);
    return that && PacketFolder(that->m_entry).IsEmpty() ? 1 : 0;
}

int CKes7Fls::IsOverWrite()
{
    return m_pParent && m_pParent->IsFlsOverWrite() == 1 ? 1 : 0;
}

void CKes7Fls::SetOverWrite(int overWrite)
{
    if (m_pParent)
        m_pParent->SetFlsOverWrite(overWrite);
}

int CKes7Fls::IsFolder()
{
    return PacketFolder(m_entry).IsEmpty() ? 0 : 1;
}

void CKes7Fls::SetBarRange(CLinkCom* link)
{
    if (!link)
        return;
    const int item = GetBarItem(link);
    const CString name = GetItemName(item);
    const CString text = PacketFolder(m_entry) + " " + name + " ";
    link->m_nProgressMode = 0;
    link->SetRecordCount(0);
    link->SetByteCount(0);
    const long range = name.IsEmpty() ? 1 : long(GetDataLength(item, 0, 0));
    link->SetBarRangeEx(0, range, text.GetString(), 1);
}

int CKes7Fls::HasEndOfHeader()
{
    return 1;
}

int CKes7Fls::CompareHeaderRecord(const BYTE* stored, const BYTE* other, int compare)
{
    if (!stored || compare == 0)
        return 1;
    if (!other)
        return -1;
    const int folders = std::strcmp(PacketFolder(stored).GetString(), PacketFolder(other).GetString());
    if (folders != 0)
        return folders;
    return std::strcmp(PacketFile(stored).GetString(), PacketFile(other).GetString());
}

int CKes7Fls::UpLordMcs(int)
{
    return 0;
}

int CKes7Fls::ReadDataRecord(CLinkCom7* link, long& received)
{
    received = 0;
    if (!link)
        return 0;
    CFlashAccHw517* image = FlashAccess();
    if (GetItemCount() == 0) {
        const CString folder = PacketFolder(m_entry);
        if (folder.IsEmpty())
            return 1;
        if (!CFlashAccHw517::HoldsFolderName(folder.GetString()))
            return RefuseEntry(link, kFolderNameUnholdableText);
        const int made = image && image->ActiveFile() && image->FlashMakeFolder(folder.GetString());
        if (image)
            image->QuitFile();
        if (!made) {
            // A folder the image does not hold is not listed either: the calculator hears that it
            // cannot be taken, and the receive fails (as memory full where that is the cause).
            link->WriteNak("05");
            if (GetPcLinkError() != PCLINK_MEMORY_FULL)
                link->ShowTransferFailure(kFolderNotMadeText);
            return 0;
        }
        return 1;
    }
    const int item = GetItemCount() - 1;
    int length = 0;
    BYTE* packet = GetItem(item, length);
    if (!packet)
        return 0;
    const long size = long(GetDataLength(item, 0, 0));
    if (size == 0) {
        // No data packets follow (the receive loop acknowledges the command). The storage file
        // system keeps no file without data: the file is skipped, not listed, and noted on the list
        // so that the user reads its name once the receive is over.
        if (CObListEx* list = GetParent()) {
            const CString folder = PacketFolder(packet);
            list->NoteFileLeftOut(folder.IsEmpty() ? PacketFile(packet) : folder + "\\" + PacketFile(packet));
        }
        DeleteItem(item, 1);
        return 1;
    }
    // A name the storage image cannot hold would fail the file only after all its data came: it is
    // refused as one that does not fit, before the data, and the user is told the real cause.
    const int takes = image && image->ActiveFile() &&
                      image->CanTakeFile(PacketFolder(packet).GetString(), PacketFile(packet).GetString());
    if (image)
        image->QuitFile();
    if (!takes)
        return RefuseEntry(link, kFileNameUnholdableText);
    // The size comes from the wire: a file larger than the image's free room could never be
    // stored, so it is refused before anything is allocated for it.
    const int room = FreeRoom(image);
    if (room < 0 || size > long(room))
        return RefuseAsMemoryFull(link);
    if (!link->WriteAck("00"))
        return 0;
    std::vector<unsigned char> data;
    try {
        data.resize(std::size_t(size));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (!CKesmoObject7::ReadDataRecord(link, data.data(), size, received))
        return 0;
    // A file the calculator has sent already in this receive replaces the first one only when the
    // user says so; otherwise it is skipped, as a file without data is.
    if (ListsStorageFile(GetParent(), packet) && !AnswersReplace(packet)) {
        DeleteItem(item, 1);
        return 1;
    }
    tagFLASHFINDINFO info = FindRecord(PacketFile(packet));
    info.size = std::uint32_t(received);
    info.data = data.data();
    int isNew = 0;
    const int stored = image && image->ActiveFile() &&
                       image->FlashExport(&info, PacketFolder(packet).GetString(), isNew);
    if (image)
        image->QuitFile();
    if (!stored) {
        // A file the image cannot take is not listed either. The calculator's last data packet is
        // answered with the refusal, and the user hears why: memory full where the image ran out of
        // room, else that the image could not take the file.
        link->WriteNak("05");
        if (GetPcLinkError() != PCLINK_MEMORY_FULL)
            link->ShowTransferFailure(kFileNotTakenText);
        return 0;
    }
    return 1;
}

int CKes7Fls::WriteDataLoop(CLinkCom7* link)
{
    if (!link)
        return 0;
    m_nCurrentItem = 0;
    if (!link->m_nNoRecordCount)
        SetBarRange(link);
    if (IsFolder()) {
        SetPacketOption(m_entry, kEntrySize, "00");
        if (!SendFolderEntry(link, m_entry))
            return 0;
    }
    return WriteItems(link, false);
}

int CKes7Fls::WriteDataLoop(CLinkCom7* link, CKesmoObject* target)
{
    auto* into = dynamic_cast<CKes7Fls*>(target);
    if (!link || !into)
        return 0;
    if (into->IsFolder() && !SendFolderEntry(link, into->m_entry))
        return 0;
    const CString folder = into->GetGroupName();
    unsigned char last[kEntrySize] = {};
    bool rewritten = false;
    for (m_nCurrentItem = 0; m_nCurrentItem < GetItemCount();) {
        const int item = m_nCurrentItem;
        int length = 0;
        BYTE* packet = GetItem(item, length);
        if (!packet)
            return 0;
        unsigned char moved[kEntrySize];
        const int movedLength = MovedPacket(moved, packet, folder);
        if (movedLength == 0)
            return 0;
        SetPacketOption(moved, movedLength, IsOverWrite() == 1 ? "00" : "02");
        if (!link->CommandDataSend(kSubtypeFls, CLinkCom7::GetPacketBodySize(moved), moved + KES7_BODY_OFFSET))
            return 0;
        ++m_nCurrentItem;
        const CommandAnswer answer = AnswerCommand(link, item, false);
        if (answer == kAnswerFailed)
            return 0;
        if (answer == kAnswerEnd)
            break;
        if (answer == kAnswerDeclined) {
            m_nCurrentItem = item;
            continue;
        }
        // The data is read from where the file lies before the item names its new folder.
        if (!WriteDataRecord(link, item, 0))
            return 0;
        SetItem(item, moved, movedLength);
        std::memcpy(last, moved, sizeof last);
        rewritten = true;
    }
    if (rewritten)
        std::memcpy(m_entry, last, sizeof m_entry);
    return 1;
}

int CKes7Fls::WriteDataLoop(const char* path, int openExisting)
{
    CFlashAccHw517 target;
    if (!path || !target.Initialize(path, openExisting ? 4 : 2))
        return 0;
    int ok = 1;
    const CString folder = PacketFolder(m_entry);
    if (!folder.IsEmpty())
        ok = target.ActiveFile() && target.FlashMakeFolder(folder.GetString());
    for (int item = 0; ok && item < GetItemCount(); ++item) {
        tagFLASHFINDINFO info{};
        ok = ReadFile(item, info);
        int length = 0;
        BYTE* packet = GetItem(item, length);
        if (ok) {
            int isNew = 0;
            ok = target.ActiveFile() && target.FlashExport(&info, PacketFolder(packet).GetString(), isNew);
        }
        std::free(info.data);
    }
    if (CFlashAccHw517* image = FlashAccess())
        image->QuitFile();
    target.Finalize();
    return ok ? 1 : 0;
}

int CKes7Fls::WriteMcsLoop(const char* folder)
{
    int ask = IsOverWrite() == 1 ? 1 : 0;
    int ok = 1;
    for (int item = 0; ok && item < GetItemCount(); ++item) {
        tagFLASHFINDINFO info{};
        const int read = ReadFile(item, info);
        int length = 0;
        BYTE* packet = GetItem(item, length);
        ok = read && CFlashAccHw517::McsIntoFlsExport(&info, PacketFolder(packet).GetString(), folder, ask);
        std::free(info.data);
        if (!ok)
            ShowExportFailed(folder, packet, read ? kExportNotWrittenText : kExportNotReadText);
        if (ask == 0)
            SetOverWrite(0);
    }
    return ok ? 1 : 0;
}
