#include "data/gen7/McsImageFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <utility>

#include <fcntl.h>

#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/McsFile.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/StorageCodes.h"
#include "common/Messages.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/ObjectFiling.h"
#include "data/RecordFileMessages.h"
#include "data/gen7/Kes7Mcs.h"
#include "data/gen7/Kes7Setup.h"
#include "data/gen7/McsImageReadBack.h"
#include "platform/FileReplace.h"
#include "platform/HostFiles.h"

namespace {
constexpr const char* kEmptyItemText = "main memory holds no item of size 0";
constexpr const char* kLetterSizeText =
    "a letter variable holds one value of 24 bytes, and all of them together 696 bytes";
constexpr const char* kUnholdableNameText =
    "an item's name is one main memory cannot hold (empty, with a NUL byte, longer than 8 bytes, "
    "or no letter variable's)";

constexpr const char* kUnlistedText = "an item stands in a folder that a main-memory file does not hold";
constexpr const char* kUnlistedNameText =
    "main memory keeps an item of its kind only under its kind's own names (a list as 1LIST1 to 6LIST26, say), "
    "so a main-memory file cannot hold it under this one";
constexpr const char* kNotPutText = "an item could not be put into main memory (it is full, or refuses the item)";

constexpr int kLetterSize = int(sizeof(complex_bcd));   // one letter variable: a complex value
constexpr int kAlphaBlockSize = kLetterSize * kAlphaCount;  // all of them

// Why the export of the image failed, from its result.
const char* ExportFailureText(int result)
{
    switch (result) {
    case MCS_EXPORT_UNSOUND_ITEM: return "an item does not fit the layout of a main-memory file";
    case MCS_EXPORT_NOTHING: return "main memory holds nothing to write";
    default: return "the file could not be written whole";
    }
}

// Calls `visit` with the packet and the record length of every main-memory item of the list
// (collections opened) until it gives a reason; that reason, or null.
template <class Visit>
const char* FirstItemReason(CObList* list, Visit visit)
{
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (object && object->GetChildCount() != 0) {
            if (const char* reason = FirstItemReason(object->GetChildList(), visit))
                return reason;
            continue;
        }
        auto* items = dynamic_cast<CKes7Mcs*>(object);
        for (int i = 0; items && i < items->GetItemCount() && i < items->GetRecordCount(); ++i) {
            int length = 0;
            BYTE* packet = items->GetItem(i, length);
            int dataLength = 0;
            items->GetRecord(i, dataLength, nullptr);
            if (!packet)
                continue;  // the upload refuses it
            if (const char* reason = visit(packet, dataLength))
                return reason;
        }
    }
    return nullptr;
}

// Why the main-memory items of the list cannot all be written into a main-memory file, or null.
const char* UnsavableItemReason(CObList* list)
{
    return FirstItemReason(list, [](unsigned char* packet, int dataLength) -> const char* {
        if (!CKes7Mcs::HasHoldableNames(packet))
            return kUnholdableNameText;
        if (dataLength == 0)
            return kEmptyItemText;
        // A letter variable takes one value; all of them take at most their whole block. The rest
        // would be cut where the item is put.
        if (CKes7Mcs::GetMcsImageKind(packet) == kMcsAccLetters) {
            const bool all = CKes7Mcs::GetMcsFileName(packet).IsEmpty();
            if (all ? dataLength > kAlphaBlockSize : dataLength != kLetterSize)
                return kLetterSizeText;
        }
        return nullptr;
    });
}

// After the upload: why an item of the list would be left out of the file, or null. The file holds
// the image's listing; an item of a folder that no group of the listing shows is not in it. Items
// by kind are found by name (their folder is the kind's own); letter variables are always listed.
const char* UnlistedItemReason(CObList* list)
{
    CMcsAccHw517* image = CKesmoObject7::McsImageAccess();
    std::set<std::string> names;
    std::set<std::pair<std::string, std::string>> named;
    tagCMNMCSINFO info{};
    for (int more = image->GetMcsListInfo(&info, 1); more != -1; more = image->GetMcsListInfo(&info, 0)) {
        const std::string folder(info.folder, strnlen(info.folder, sizeof info.folder));
        const std::string item(info.item, strnlen(info.item, sizeof info.item));
        names.insert(item);
        named.emplace(folder, item);
    }
    image->GetMcsListInfoClose();
    static std::string reason;
    return FirstItemReason(list, [&](unsigned char* packet, int) -> const char* {
        const int kind = CKes7Mcs::GetMcsImageKind(packet);
        const std::string name = CKes7Mcs::GetMcsFileName(packet).GetString();
        const std::string folder = CKes7Mcs::GetMcsFolderName(packet).GetString();
        if (kind == kMcsAccLetters || (kind != kMcsAccByName && names.count(name) != 0) ||
            named.count({folder, name}) != 0)
            return nullptr;
        // An item kept by its kind is found by its name alone: one not found has a name its kind
        // does not take. Another item's folder is what is missing.
        reason = "the item \"" + (folder.empty() ? name : folder + "/" + name) + "\": " +
                 (kind != kMcsAccByName ? kUnlistedNameText : kUnlistedText);
        return reason.c_str();
    });
}

// Why the import refused the main-memory file at `path` with `result`: what its first bytes and
// length show (too short, not a main-memory file's header, another kind of file, a length other
// than its header gives), else the kind of fault the import met.
std::string ImportFailureText(const char* path, int result)
{
    if (result == MCS_IMPORT_NOT_CREATED)
        return "main memory has no room for one of its items, or refuses it";
    std::uint8_t head[kMcsFileHeaderSize] = {};
    long got = 0;
    std::int64_t size = -1;
    if (const int fd = OpenDescriptor(path, O_RDONLY | O_NONBLOCK); fd >= 0) {
        HostFileKind kind = HostFileKind::none;
        size = DescriptorSize(fd, &kind);
        got = kind == HostFileKind::regular ? ReadDescriptor(fd, head, sizeof head) : -1;
        CloseDescriptor(fd);
    }
    if (size < 0 || got < 0)
        return "the file could not be read";
    if (size < std::int64_t(kMcsFileHeaderSize))
        return "the file is too short to be a main-memory file (" + std::to_string(size) + " bytes)";
    StorageFileHeader header{};
    if (!McsFileHeaderRead(head, &header)) {
        const std::uint8_t kind = std::uint8_t(head[offsetof(StorageFileHeader, kind)] ^ 0xFF);
        if (StorageFileHeaderRead(kind, head, &header))
            return kind == kStorageKindPack ? "it is a notebook pack, not a main-memory file"
                                            : "its header names another kind of file, not a main-memory file";
        return "its header is not a main-memory file's";
    }
    if (McsFileHeaderSize(header) != size)
        return "its header gives " + std::to_string(McsFileHeaderSize(header)) + " bytes, but the file holds " +
               std::to_string(size);
    if (McsFileHeaderCount(header) == 0)
        return "its header counts no item";
    if (result == MCS_IMPORT_CORRUPT)
        return "its item table is broken: a group or an item runs past the file's end, or an item's data does "
               "not fit its kind";
    return "the file could not be read";
}

// The load of the main-memory file at `path` failed for `reason`: the user reads which file and why,
// and the link error word says that has been told.
CObListEx* RefuseLoad(const char* path, const std::string& reason)
{
    ShowCatalogFileOpenFailed(path, reason.c_str());
    SetPcLinkError(PCLINK_REPORTED);
    return nullptr;
}

// Notes every item of the object (collections opened) as not taken for want of room, named as the
// browser shows it: the object's group, then the item.
void NoteNotTakenItems(CKesmoObject* object)
{
    if (!object)
        return;
    if (object->GetChildCount() != 0) {
        CObList* children = object->GetChildList();
        for (POSITION pos = children ? children->GetHeadPosition() : nullptr; pos;)
            NoteNotTakenItems(static_cast<CKesmoObject*>(children->GetNext(pos)));
        return;
    }
    const CString group = object->GetGroupName();
    for (int i = 0; i < object->GetNameCount(); ++i) {
        const CString item = object->GetItemName(i);
        NoteNotTaken((group.IsEmpty() ? item : group + "/" + item).GetString());
    }
}

// Main memory has no room for what is added: nothing of it is taken, and the user reads which items.
int RefuseForWantOfRoom(CObList* added)
{
    SetPcLinkError(PCLINK_MEMORY_FULL);
    for (POSITION pos = added ? added->GetHeadPosition() : nullptr; pos;)
        NoteNotTakenItems(static_cast<CKesmoObject*>(added->GetNext(pos)));
    return 0;
}
} // namespace

// ---- statics of the object base ----------------------------------------------------------------

const char* CKesmoObject7::UnsavableMcsItemReason(CObList* list)
{
    return UnsavableItemReason(list);
}

int CKesmoObject7::UpLoadMcsImage(CObList* list, int keep, int after)
{
    if (!list)
        return 1;
    CMcsAccHw517* image = McsImageAccess();
    if (keep == 0)
        image->Initialize();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (!object)
            return 0;
        if (object->GetChildCount() != 0) {
            if (!UpLoadMcsImage(object->GetChildList(), 1, 0))
                return 0;
            continue;
        }
        auto* object7 = dynamic_cast<CKesmoObject7*>(object);
        if (!object7 || !object7->UpLordMcs(0))
            return 0;
    }
    if (after == 1)
        image->McsImageUpLoadAfter();
    return 1;
}

int CKesmoObject7::UpLoadMcsImageEx(CObList* list, int keep)
{
    return UpLoadMcsImage(list, keep, 0);
}

int CKesmoObject7::McsSpaceSize(CObList* current, CObList* added)
{
    if (!UpLoadMcsImage(current, 0, 1))
        return 0;
    if (!UpLoadMcsImage(added, 1, 1))
        return RefuseForWantOfRoom(added);
    return 1;
}

int CKesmoObject7::McsSpaceSize(CObList* current, CKesmoObject* added)
{
    if (!UpLoadMcsImage(current, 0, 1))
        return 0;
    auto* added7 = dynamic_cast<CKesmoObject7*>(added);
    int fits = 1;
    if (added7 && added7->GetChildCount() != 0)
        fits = UpLoadMcsImage(added7->GetChildList(), 1, 0);
    else if (added7)
        fits = added7->UpLordMcs(0);
    else if (added)
        fits = 0;
    if (!fits) {
        SetPcLinkError(PCLINK_MEMORY_FULL);
        NoteNotTakenItems(added);
        return 0;
    }
    McsImageAccess()->McsImageUpLoadAfter();
    return 1;
}

int CKesmoObject7::MakeKesObListFromMcsImage(CObListEx* list)
{
    if (!list)
        return 0;
    CMcsAccHw517* image = McsImageAccess();
    tagCMNMCSINFO info{};
    int ok = 1;
    for (int more = image->GetMcsListInfo(&info, 1); more != -1; more = image->GetMcsListInfo(&info, 0)) {
        unsigned char packet[CKes7Mcs::kPacketBufferSize] = {};
        char folder[sizeof info.folder + 1] = {};
        char item[sizeof info.item + 1] = {};
        char group[sizeof info.group + 1] = {};
        std::memcpy(folder, info.folder, sizeof info.folder);
        std::memcpy(item, info.item, sizeof info.item);
        std::memcpy(group, info.group, sizeof info.group);
        const bool setup = info.infoClass == 2;
        const int length = setup ? CKes7Setup::MakeSetupPacket(packet, folder, info.value)
                                 : CKes7Mcs::MakePacket(packet, info.kind, folder, item, group, info.size);
        CKesmoObject7* object = ConstructKesmoObject(packet, length, list);
        if (!object || object->AddItem(packet, length, 0) < 0) {
            delete object;
            ok = 0;
            break;
        }
        if (!setup) {
            // An item of size 0 holds an empty record.
            const int records = object->GetRecordCount();
            BYTE* record = object->AllocRecord(-1, int(info.size));
            std::uint32_t size = 0;
            std::uint8_t* data = nullptr;
            if (info.size != 0 && (image->McsPointer(info.kind, folder, item, &size, &data) != 0 || size < info.size))
                data = nullptr;
            if (object->GetRecordCount() != records + 1 || (info.size != 0 && (!record || !data))) {
                delete object;
                ok = 0;
                break;
            }
            if (info.size != 0)
                std::memcpy(record, data, info.size);
        }
        // As after a receive, the list takes what the object hands over: the lists of a list file
        // and the graph items go into their collections.
        if (!FileReadObject(list, object)) {
            ok = 0;
            break;
        }
    }
    image->GetMcsListInfoClose();
    if (!ok) {
        DestroyKesObjList(list);
        return 0;
    }
    return 1;
}

int CKesmoObject7::RemoveKesObjListMcs(CObList* list, CPtrArray* selection)
{
    if (!list)
        return 1;
    if (!UpLoadMcsImage(list, 0, 1))
        return 0;
    if (!selection || selection->GetSize() == 0)
        return 0;
    for (int r = selection->GetSize() - 1; r >= 0; --r) {
        auto* record = static_cast<ItemSelection*>(selection->GetAt(r));
        if (!record || !record->pObject)
            continue;
        if (!record->pItems) {
            record->pObject->RemoveItemEx(-1, 1);
            continue;
        }
        for (int i = record->nCount - 1; i >= 0; --i)
            record->pObject->RemoveItemEx(record->pItems[i], 1);
    }
    auto* image = new (std::nothrow) CObListEx;
    if (!image || !MakeKesObListFromMcsImage(image))
        return 0;
    CObList* deleted = CloneKesObjList(list);
    if (!deleted) {
        DestroyKesObjList(image);
        return 0;
    }
    RemoveKesObjListEx(deleted, image);
    RemoveKesObjListEx(list, deleted);
    const int added = AddKesObjList(list, image, 0) != nullptr;
    DestroyKesObjList(deleted);
    DestroyKesObjList(image);
    return added ? 1 : 0;
}

CObListEx* CKesmoObject7::LoadKesmoMcsFile(const char* path, CObList* target)
{
    if (!path)
        return nullptr;
    auto* list = new (std::nothrow) CObListEx;
    if (!list)
        return nullptr;
    CMcsAccHw517* image = McsImageAccess();
    if (!image->Initialize()) {
        delete list;
        return RefuseLoad(path, "main memory could not be made ready for it");
    }
    int mode = 0;
    if (!target) {
        list->SetMcsFileName(path);
    } else {
        if (!UpLoadMcsImage(target, 0, 1)) {
            delete list;
            return RefuseLoad(path, kNotPutText);
        }
        mode = 1;
    }
    if (const int imported = image->McsImport(path, mode); imported != 0) {
        delete list;
        // A missing file has been named by the import; a load the user stopped needs no word.
        if (imported == FS_CODE_NO_MORE || imported == MCS_IMPORT_STOPPED) {
            SetPcLinkError(PCLINK_REPORTED);
            return nullptr;
        }
        return RefuseLoad(path, ImportFailureText(path, imported));
    }
    if (!MakeKesObListFromMcsImage(list))
        return RefuseLoad(path, "its items could not be listed (memory ran short)");
    if (!target)
        return list;
    if (!AddKesObjList(target, list, 0)) {
        DestroyKesObjList(list);
        return nullptr;
    }
    ResetKesObjList(list);
    return list;
}

int CKesmoObject7::SaveKesmoMcsFile(const char* path, CObList* list, int)
{
    if (!list)
        return 1;
    if (!path)
        return 0;
    // A save writes every item or nothing: an item main memory cannot hold fails it before the file
    // is touched.
    if (const char* reason = UnsavableItemReason(list)) {
        ShowCatalogFileSaveFailed(path, reason);
        SetPcLinkError(PCLINK_REPORTED);
        return 0;
    }
    const char* reason = UpLoadMcsImageEx(list, 0) ? UnlistedItemReason(list) : kNotPutText;
    // The file is written beside the old one, opened again with the loader and compared item by
    // item with the list; only then does it take the old file's place.
    std::string cause;
    std::string unwritable; // why the file cannot be written, when that stopped the save
    if (!reason) {
        int exported = 0;
        const auto write = [&exported](const char* temporaryPath) {
            exported = McsImageAccess()->McsExport(temporaryPath, 0);
            return exported == 0;
        };
        const auto readBack = [list](const char* writtenPath) { return McsImageReadBackDifference(list, writtenPath); };
        const FileReplaceResult result = SaveThroughReadBack(path, write, readBack, cause);
        if (result == FileReplaceResult::cannotOpen)
            unwritable = WhyFileCannotBeReplaced(path);
        if (!unwritable.empty())
            reason = unwritable.c_str();
        else if (result != FileReplaceResult::done && cause.empty())
            reason = ExportFailureText(exported != 0 ? exported : -1);
    }
    if (!reason && cause.empty())
        return 1;
    ShowCatalogFileSaveFailed(path, reason ? reason : cause.c_str());
    SetPcLinkError(PCLINK_REPORTED);
    return 0;
}

// ---- exported functions ------------------------------------------------------------------------

CObList* LoadKesmoMcsFile(const char* path, CObList* target)
{
    InitPcLinkError();
    CObListEx* loaded = CKesmoObject7::LoadKesmoMcsFile(path, target);
    // The target's own file is rewritten only when the load has changed the target.
    if (loaded && target) {
        if (auto* targetEx = dynamic_cast<CObListEx*>(target))
            targetEx->UpDateFile();
    }
    return loaded;
}

int SaveKesmoMcsFile(const char* path, CObList* list)
{
    InitPcLinkError();
    if (!list || list->IsEmpty())
        return 1;
    return CKesmoObject7::SaveKesmoMcsFile(path, list, 0);
}

CObListEx* NewKesmoMcsFile(const char* path)
{
    InitPcLinkError();
    CMcsAccHw517* image = CKesmoObject7::McsImageAccess();
    if (!path || !image->Initialize())
        return nullptr;
    const int result = image->NewMcsFile(path);
    image->Finalize();
    if (result != 0)
        return nullptr;
    return CKesmoObject7::LoadKesmoMcsFile(path, nullptr);
}
