#include "data/gen7/FlsImageFiles.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "calcsys/memory/FlashAccHw517.h"
#include "common/Messages.h"
#include "common/link/LinkCom7.h"
#include "common/link/LinkProgress.h"
#include "data/KesDataStrings.h"
#include "data/KesObjList.h"
#include "data/LinkOpen.h"
#include "data/ObListEx.h"
#include "data/RecordFileMessages.h"
#include "data/gen7/Kes7Fls.h"
#include "platform/FileReplace.h"
#include "platform/HostFiles.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "platform/UserInterface.h"

namespace {

// The list that holds the storage image: the list itself, or the parent of its first entry.
CObListEx* ImageList(CObList* list)
{
    if (!list)
        return nullptr;
    if (auto* own = dynamic_cast<CObListEx*>(list))
        return own;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = dynamic_cast<CKesmoObject7*>(static_cast<CObject*>(list->GetNext(pos)));
        if (object && object->GetParent())
            return object->GetParent();
    }
    return nullptr;
}

CFlashAccHw517* ImageOf(CObList* list)
{
    CObListEx* owner = ImageList(list);
    return owner ? owner->GetFlashObject() : nullptr;
}

// Calls `each` for every storage entry of the list (collections by their members); false as soon as
// one answers false.
template <typename Each>
bool ForEachEntry(CObList* list, Each each)
{
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (!object)
            return false;
        if (object->GetChildCount() != 0) {
            if (!ForEachEntry(object->GetChildList(), each))
                return false;
            continue;
        }
        if (auto* entry = dynamic_cast<CKes7Fls*>(object); entry && !each(entry))
            return false;
    }
    return true;
}

// A new empty file in the user's private temporary folder; empty when none can be made.
std::string TemporaryImagePath()
{
    const CString folder = GetPrivateTempFolder();
    if (folder.IsEmpty())
        return std::string();
    std::string name = std::string(folder.GetString()) + "FlsSave-XXXXXX";
    const int fd = CreateUniqueFile(name);
    if (fd < 0)
        return std::string();
    CloseDescriptor(fd);
    return name;
}

// Copies the file at `from` into `file`; false when it cannot be read.
bool CopyInto(const std::string& from, CFile& file)
{
    const int fd = OpenDescriptor(from.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const long got = ReadDescriptor(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            CloseDescriptor(fd);
            return got == 0;
        }
        file.Write(buffer.data(), unsigned(got));
    }
}

// What a storage image holds of a list, as the check after a save compares it: every folder (its
// name and a slash) and every file ("folder/name", or "name" in the root) with its data bytes. The
// image holds nothing else of an entry: the sizes in the packets follow from the data.
using HeldFiles = std::map<std::string, std::string>;

std::string FileKey(const CString& folder, const CString& name)
{
    return (folder.IsEmpty() ? std::string() : std::string(folder.GetString()) + "/") + name.GetString();
}

// The files and folders of the list's entries with their data read through the entries; false with
// `cause` when a file cannot be read or is listed twice.
bool HeldFilesOf(CObList* list, HeldFiles& held, std::string& cause)
{
    return ForEachEntry(list, [&](CKes7Fls* entry) {
        if (entry->IsFolder() == 1)
            held.emplace(FileKey(CKes7Fls::PacketFolder(entry->GetEntry()), CString()), std::string());
        for (int i = 0; i < entry->GetItemCount(); ++i) {
            int length = 0;
            BYTE* packet = entry->GetItem(i, length);
            if (!packet)
                continue;
            const std::string key = FileKey(CKes7Fls::PacketFolder(packet), CKes7Fls::PacketFile(packet));
            int owned = 0;
            int size = 0;
            BYTE* data = entry->GetRecord(i, size, &owned);
            const bool read = data != nullptr || size == 0;
            const std::string bytes = data ? std::string(reinterpret_cast<char*>(data), std::size_t(size)) : std::string();
            if (owned)
                CKesmoObject::FreeBuffer(data);
            if (!read) {
                cause = "the storage file " + key + " cannot be read";
                return false;
            }
            if (!held.emplace(key, bytes).second) {
                cause = "the storage file " + key + " is listed twice, and an image holds one file of a name";
                return false;
            }
        }
        return true;
    });
}

// Empty when the image at `writtenPath`, opened with the storage image's own loader, holds exactly
// the folders and files of `held` with the same data; else the first difference, naming the file.
std::string ImageReadBackDifference(const HeldFiles& held, const char* writtenPath)
{
    CObListEx* loaded = nullptr;
    std::vector<CString> complaints;
    {
        MessageCapture quiet;
        loaded = LoadKesmoFlsFile(writtenPath, nullptr);
        complaints = quiet.Texts();
    }
    if (!loaded)
        return "the image as written does not open again" +
               (complaints.empty() ? std::string() : " (" + std::string(complaints.back().GetString()) + ")");
    HeldFiles back;
    std::string cause;
    const bool read = HeldFilesOf(loaded, back, cause);
    DestroyKesObjList(loaded);
    if (!read)
        return cause + " in the image as written";
    for (const auto& [key, bytes] : held) {
        const auto found = back.find(key);
        const bool folder = !key.empty() && key.back() == '/';
        const std::string what = (folder ? "the storage folder " : "the storage file ") + key;
        if (found == back.end())
            return what + (bytes.empty() && !folder ? " holds no data, and the storage image keeps no file without data"
                                                    : " is missing from the image as written");
        if (found->second != bytes)
            return what + " reads back with " + std::to_string(found->second.size()) + " bytes that differ from its " +
                   std::to_string(bytes.size());
    }
    for (const auto& [key, bytes] : back)
        if (held.count(key) == 0)
            return "the image as written holds " + key + ", which was not saved";
    return std::string();
}

// Writes the entries into a new image at `path`. The image is built in a temporary file, read back
// with the storage image's loader and compared file by file with the list, and replaces the file at
// `path` only then: a failed or refused save, or a save over the list's own image, leaves the old
// file whole. A refusal is shown naming the file and the cause.
int WriteImage(const char* path, CObList* list)
{
    HeldFiles held;
    std::string cause;
    if (!HeldFilesOf(list, held, cause)) {
        ShowCatalogFileSaveFailed(path, cause.c_str());
        SetPcLinkError(PCLINK_REPORTED);
        return 0;
    }
    const std::string temporary = TemporaryImagePath();
    if (temporary.empty())
        return 0;
    int openExisting = 0;
    bool ok = ForEachEntry(list, [&](CKes7Fls* entry) {
        if (!entry->WriteDataLoop(temporary.c_str(), openExisting))
            return false;
        openExisting = 1;
        return true;
    });
    if (ok && openExisting == 0) {
        // No entry wrote anything: the new image stays empty.
        CFlashAccHw517 empty;
        ok = empty.Initialize(temporary.c_str(), 2) && empty.Finalize();
    }
    if (ok) {
        const auto readBack = [&held](const char* writtenPath) { return ImageReadBackDifference(held, writtenPath); };
        ok = SaveThroughReadBack(path, [&](CFile& file) { return CopyInto(temporary, file); }, readBack, cause) ==
             FileReplaceResult::done;
    }
    RemoveFile(temporary.c_str());
    if (!cause.empty()) {
        ShowCatalogFileSaveFailed(path, cause.c_str());
        SetPcLinkError(PCLINK_REPORTED);
    }
    return ok ? 1 : 0;
}

// The entry of the list that lists the file `name` of `folder`, or null.
CKes7Fls* FindFileEntry(CObList* list, const CString& folder, const CString& name, int& item)
{
    CKes7Fls* found = nullptr;
    ForEachEntry(list, [&](CKes7Fls* entry) {
        for (int i = 0; i < entry->GetItemCount(); ++i) {
            int length = 0;
            BYTE* packet = entry->GetItem(i, length);
            if (packet && CKes7Fls::PacketFolder(packet) == folder && CKes7Fls::PacketFile(packet) == name) {
                found = entry;
                item = i;
                return false;
            }
        }
        return true;
    });
    return found;
}

// Whether an entry of the list is the same storage entry as `object`.
bool HasSameEntry(CObList* list, CKesmoObject* object)
{
    bool found = false;
    ForEachEntry(list, [&](CKes7Fls* entry) {
        found = entry->IsTypeOf(object) == 1;
        return !found;
    });
    return found;
}


// After a storage command on the calculator failed: the link has shown the failures of its device;
// a refusal by the calculator left the device as it was and is said here. Once the user has heard
// why, the link error word says so, and the caller shows nothing more.
void ReportStorageCommandFailure(CLinkCom7* link, std::uint32_t shownBefore)
{
    if (link && MessagesShown() == shownBefore && link->GetDeviceStatus() == DEVICE_OK)
        link->ShowRefusal();
    if (MessagesShown() != shownBefore)
        SetPcLinkError(PCLINK_REPORTED);
}
} // namespace

int ReadFlashData(CObListEx* list, const char* folder)
{
    if (!list)
        return 0;
    CFlashAccHw517* image = list->GetFlashObject();
    tagFLASHFINDINFO info{};
    tagFLASHFINDMNG state{};
    for (int more = image->FlashImport(folder, &info, &state, 1); more == 1;
         more = image->FlashImport(folder, &info, &state, 0)) {
        unsigned char packet[CKes7Fls::kEntrySize];
        const bool isFolder = info.kind == 2;
        const int length = isFolder ? CKes7Fls::MakeFlsPacket(packet, info.name, "", 0)
                                    : CKes7Fls::MakeFlsPacket(packet, folder, info.name, info.size);
        if (length == 0)
            return 0;
        CKesmoObject7* object = CKesmoObject7::ConstructKesmoObject(packet, length, list);
        if (!object)
            return 0;
        if (isFolder && object->IsFolder() != 1) {
            // A folder name the entry cannot hold (a damaged image): the load fails.
            delete object;
            return 0;
        }
        if ((!isFolder && object->AddItem(packet, length, 0) < 0) || !AddKesObjList(list, object, 1)) {
            delete object;
            return 0;
        }
        // A folder that cannot be read fails the load: a partial list saved later would lose files.
        if (isFolder && !ReadFlashData(list, info.name))
            return 0;
    }
    return 1;
}

CObListEx* LoadKesmoFlsFile(const char* path, CObList*)
{
    InitPcLinkError();
    auto* list = new (std::nothrow) CObListEx;
    if (!list)
        return nullptr;
    // An image from outside is checked before it is listed: a damaged one is refused with the
    // open-failure message and left as it is.
    if (!path || !list->GetFlashObject()->OpenChecked(path)) {
        delete list;
        return nullptr;
    }
    if (!ReadFlashData(list, "")) {
        DestroyKesObjList(list);
        return nullptr;
    }
    list->GetFlashObject()->QuitFile();
    return list;
}

int SaveKesmoFlsFile(const char* path, CObList* list)
{
    InitPcLinkError();
    if (!list)
        return 1;
    CFlashAccHw517* image = ImageOf(list);
    if (!path || !image || !image->ActiveFile())
        return 0;
    const int written = list->IsEmpty() ? 1 : WriteImage(path, list);
    image->QuitFile();
    return written;
}

CObListEx* NewKesmoFlsFile(const char* path)
{
    InitPcLinkError();
    CFlashAccHw517 image;
    if (!path || !image.Initialize(path, 2))
        return nullptr;
    image.Finalize();
    return LoadKesmoFlsFile(path, nullptr);
}

namespace {
// Why a PC file read for import cannot become a storage file that reads back and exports again as it
// was, or null when it can: the storage file system keeps no file without data and no name it cannot
// hold, and the export writes no PC file under a name with a control character.
const char* ImportRefusal(const tagFLASHFINDINFO& info)
{
    if (info.size == 0)
        return "the storage image keeps no file without data";
    if (!CFlashAccHw517::HoldsFileName(info.name))
        return "its name is not one the storage image holds (1 to 12 characters without spaces or backslashes)";
    if (!CFlashAccHw517::ExportsName(info.name))
        return "its name holds a control character, under which it could not be exported again";
    return nullptr;
}
} // namespace

int LoadKesmoMcsIntoFls(const char* path, CObList* list, CKesmoObject* target, std::string* reason)
{
    InitPcLinkError();
    std::string unused;
    std::string& why = reason ? *reason : unused;
    why = "it could not be added to the storage image";
    CObListEx* owner = ImageList(list);
    if (!path || !list || !owner)
        return 0;
    InitOverWrite(list, 0, 1);
    CFlashAccHw517* image = owner->GetFlashObject();
    if (!image->ActiveFile()) {
        // The image file's own cause names it and why (read-only, gone, damaged).
        const CString noted = SavePcLinkError().cause;
        why = noted.IsEmpty() ? "the storage image could not be opened" : noted.GetString();
        return 0;
    }
    const int freeSize = image->FlsImageFreeSize();
    tagFLASHFINDINFO info{};
    // A file larger than the free space is refused before it is read.
    info.usedSize = freeSize < 0 ? 0 : std::uint32_t(freeSize);
    if (CFlashAccHw517::McsIntoFlsImport(path, &info) != 1) {
        const std::int64_t size = FileSizeAt(path);
        if (size >= 0 && (freeSize < 0 || std::uint64_t(size) > std::uint64_t(freeSize))) {
            SetPcLinkError(PCLINK_MEMORY_FULL);
            why = "it does not fit into the storage image's free space";
        } else {
            why = "the file could not be read";
        }
        std::free(info.data);
        image->QuitFile();
        return 0;
    }
    if (const char* refusal = ImportRefusal(info)) {
        why = refusal;
        std::free(info.data);
        image->QuitFile();
        return 0;
    }
    const CString folder = target ? target->GetGroupName() : CString();
    const CString name = info.name;
    int listedItem = 0;
    // A replaced file stays in the image when the new one cannot be written: its item is kept then.
    std::vector<BYTE> listedPacket;
    if (CKes7Fls* entry = FindFileEntry(list, folder, name, listedItem)) {
        int listedLength = 0;
        BYTE* listed = entry->GetItem(listedItem, listedLength);
        listedPacket.assign(listed, listed + listedLength);
    }
    int result = 1;
    unsigned char packet[CKes7Fls::kEntrySize];
    const int length = CKes7Fls::MakeFlsPacket(packet, folder.GetString(), info.name, info.size);
    CKesmoObject7* object = length ? CKesmoObject7::ConstructKesmoObject(packet, length, owner) : nullptr;
    if (!object || object->AddItem(packet, length, 0) < 0) {
        result = 0;
    } else {
        // The list's same-name search matches a folder's file of the root file's name too: without an
        // entry that is this one (same folder, or same root file) there is nothing to replace.
        CKesmoObject* answer = HasSameEntry(list, object) ? AskAddKesObjList(list, object, 1)
                                                          : AddKesObjList(list, object, 1);
        if (!answer) {
            result = 0;  // the list did not take it: still ours
        } else {
            const bool added = answer == object || answer == SharedEmptyObject();
            object = nullptr;  // the list holds it, or it was merged or declined and freed
            int isNew = 0;
            if (added && !(image->ActiveFile() && image->FlashExport(&info, folder.GetString(), isNew))) {
                // The list must not list a file the image lacks.
                int item = 0;
                if (CKes7Fls* entry = FindFileEntry(list, folder, name, item); entry && !listedPacket.empty()) {
                    entry->SetItem(item, listedPacket.data(), int(listedPacket.size()));
                } else if (entry) {
                    entry->DeleteItem(item, 1);
                    if (entry->GetItemCount() == 0 && !entry->IsFolder())
                        RemoveKesObjList(list, entry);
                }
                why = "it could not be written into the storage image";
                result = 0;
            }
        }
    }
    std::free(info.data);
    if (result == 0)
        delete object;
    image->QuitFile();
    return result;
}

int SaveKesmoMcsIntoFls(const char* folder, CObList* list)
{
    InitPcLinkError();
    InitOverWrite(list, 0, 1);
    if (!list || list->IsEmpty())
        return 1;
    CFlashAccHw517* image = ImageOf(list);
    if (!folder || !image || !image->ActiveFile())
        return 0;
    const bool ok = ForEachEntry(list, [&](CKes7Fls* entry) { return entry->WriteMcsLoop(folder) != 0; });
    image->QuitFile();
    return ok ? 1 : 0;
}

int MakeKesmoFlashFolder(CObList* list, const char* name, tagCONNECT_DEVICE* device)
{
    InitPcLinkError();
    if (!name)
        return 0;
    // What this side can refuse is checked before the calculator hears of the folder: the list's
    // image must open and the name must make a folder entry.
    CObListEx* owner = ImageList(list);
    if (!owner || !owner->GetFlashObject()->ActiveFile())
        return 0;
    CFlashAccHw517* image = owner->GetFlashObject();
    unsigned char packet[CKes7Fls::kEntrySize];
    const int length = CKes7Fls::MakeFlsPacket(packet, name, "", 0);
    CKesmoObject7* object = length ? CKesmoObject7::ConstructKesmoObject(packet, length, owner) : nullptr;
    if (!object || object->IsFolder() != 1) {
        delete object;
        image->QuitFile();
        return 0;
    }
    if (device) {
        // The image is not held open while the link runs.
        image->QuitFile();
        const std::uint32_t shown = MessagesShown();
        CLinkCom* link = OpenTransmitLink(IDS_DATA_TRANSMITTING, device, 1);
        auto* link7 = dynamic_cast<CLinkCom7*>(link);
        const int sent = link7 && link7->MakeFlashFolder(CFlashAccHw517::GetFlashDeviceName(), name);
        if (!sent)
            ReportStorageCommandFailure(link7, shown);
        if (link)
            CloseLink(link, 0);
        if (!sent || !image->ActiveFile()) {
            delete object;
            return 0;
        }
    }
    int made = image->FlashMakeFolder(name);
    if (made && !AddKesObjList(list, object, 1))
        made = 0;
    else if (made)
        object = nullptr;
    delete object;
    image->QuitFile();
    return made;
}

int ExecKesmoFlashGarbageCollection(CObList* list, tagCONNECT_DEVICE* device)
{
    InitPcLinkError();
    if (!device) {
        CFlashAccHw517* image = ImageOf(list);
        if (!image || !image->ActiveFile())
            return 0;
        const int result = image->FlashGarbageCollection();
        image->QuitFile();
        return result;
    }
    const std::uint32_t shown = MessagesShown();
    CLinkCom* link = OpenTransmitLink(IDS_DATA_TRANSMITTING, device, 0);
    if (!link) {
        ReportStorageCommandFailure(nullptr, shown);
        return 0;
    }
    auto* link7 = dynamic_cast<CLinkCom7*>(link);
    link->SetBarRangeEx(-1, -1, LoadResString(IDS_DATA_OPTIMIZATION).GetString(), 1);
    // The calculator may take minutes to answer; Cancel is disabled meanwhile.
    CLinkProgressDlg* progress = link->GetProgressDlg();
    if (progress)
        progress->DisableCancel(1);
    const int result = link7 ? link7->FlashGarbageCollection(CFlashAccHw517::GetFlashDeviceName()) : 0;
    if (progress)
        progress->DisableCancel(0);
    if (!result)
        ReportStorageCommandFailure(link7, shown);
    CloseLink(link, 0);
    return result;
}
