#include "calcsys/memory/FlashAccHw517.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/StorageCodes.h"
#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageFiles.h"
#include "calcsys/memory/StorageRecord.h"
#include "calcsys/memory/StorageVolume.h"
#include "common/KesComnStrings.h"
#include "common/Messages.h"
#include "platform/CFile.h"
#include "platform/FileReplace.h"
#include "platform/HostFiles.h"
#include "platform/Paths.h"

namespace {

using StoragePath = std::uint16_t[CFlashAccHw517::kPathSize];

const std::uint16_t kDevice[] = {'f', 'l', 's', '0', 0};

bool HasText(const char* text) { return text != nullptr && *text != '\0'; }

// What is wrong with an image of `length` bytes whose storage check failed as `counts` say.
std::string ImageProblem(std::int64_t length, const FsVolumeCounts& counts)
{
    if (length < std::int64_t(kStorageEnd))
        return "The file is too short to be a storage memory image (" + std::to_string(length) +
               " bytes; an image has " + std::to_string(kStorageEnd) + ").";
    const char* what = "its records do not read";
    switch (counts.failure) {
    case FS_CHECK_SECTOR_RECORD: what = "a sector record does not give its sector's address"; break;
    case FS_CHECK_LINK_RECORD: what = "the link record of a record sector is not one"; break;
    case FS_CHECK_RECORD_KIND: what = "a record is of no kind the file system knows"; break;
    case FS_CHECK_NEXT_LINK: what = "a record sector links to no sector"; break;
    case FS_CHECK_THIRD_SECTOR: what = "a third record sector is linked"; break;
    case FS_CHECK_PASSED: break;
    }
    return "Its file system is damaged at byte " + std::to_string(counts.failedAt) + ": " + what + ".";
}

// "\\fls0\" + the components joined by '\', widened to 16-bit characters;
// false when the path does not fit.
bool MakeStoragePath(StoragePath& out, const char* folder, const char* name)
{
    std::string text = "\\\\fls0\\";
    if (HasText(folder)) {
        text += folder;
        if (name != nullptr)
            text += '\\';
    }
    if (name != nullptr)
        text += name;
    if (text.size() >= CFlashAccHw517::kPathSize)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    out[text.size()] = 0;
    return true;
}

void NameToText(const std::uint16_t* name, char* out, std::size_t capacity)
{
    std::size_t length = std::size_t(FsNameLength(name));
    if (length >= capacity)
        length = capacity - 1;
    for (std::size_t i = 0; i < length; ++i)
        out[i] = char(name[i] & 0xFF);
    out[length] = '\0';
}

// Whether a record can be appended at N: what a rename needs after the new
// file's records are written (a second record sector is added at 2047).
bool RecordRoomForRename()
{
    if (FsRecordCount >= kFsMaxRecords)
        return false;
    if (FsRecordCount != kFsRecordsPerSector)
        return true;
    std::uint32_t next = 0;
    if (FsFirstLinkNext(&next) == 0 && IsSecondSectorStart(next))
        return true;
    return FreeSectorCount() > 0;
}

// A free name in the folder of the same file class as `name`, under which a
// new file is written before it takes the place of the old one.
bool PickTemporaryName(const char* folder, const char* name, StoragePath& temporary)
{
    StoragePath final;
    if (!MakeStoragePath(final, folder, name))
        return false;
    const int fileClass = FsFileClass(final, true, false);
    const char* dot = std::strrchr(name, '.');
    const std::string extension = fileClass != FS_CLASS_OTHER && dot != nullptr ? dot : "";
    for (int n = 0; n < 100; ++n) {
        const std::string candidate = "~EXP" + std::to_string(n) + extension;
        if (candidate.size() > 12 || !MakeStoragePath(temporary, folder, candidate.c_str()))
            return false;
        if (FsFileClass(temporary, true, false) != fileClass)
            return false;
        FsEntryInfo entry;
        if (FileGetInfo(temporary, &entry) != 0)
            return true;
    }
    return false;
}

// Sets the link error word to Memory Full and notes the file, with its folder, as not taken.
void RefuseForWantOfRoom(const char* folder, const char* name)
{
    SetPcLinkError(PCLINK_MEMORY_FULL);
    std::string path = HasText(folder) ? std::string(folder) + "/" : std::string();
    NoteNotTaken((path + name).c_str());
}
} // namespace

CFlashAccHw517::CFlashAccHw517() = default;

CFlashAccHw517::~CFlashAccHw517() { Finalize(); }

int CFlashAccHw517::Initialize(const char* path, int mode) { return MakeFlash(path, mode & 0xFF); }

int CFlashAccHw517::Finalize() { return QuitFile(); }

int CFlashAccHw517::QuitFile()
{
    FreeFlash();
    return 1;
}

int CFlashAccHw517::MakeFlash(const char* path, int mode)
{
    if (path != nullptr) {
        // The stored path has room for 260 characters: a longer one is refused, not cut.
        if (std::strlen(path) >= sizeof m_szPath) {
            SetPcLinkError(PCLINK_REPORTED);
            ErrorMessage(IDS_FAILED_OPEN, path);
            return 0;
        }
        std::memset(m_szPath, 0, sizeof m_szPath);
        std::strcpy(m_szPath, path);
    }
    FreeFlash();
    // Only a regular file is an image: a device would be read as one without end, and opening a
    // FIFO would wait for a writer.
    if (mode == 2) {
        RemoveFile(m_szPath);
        m_hFile = OpenRegularFile(m_szPath, O_RDWR | O_CREAT | O_TRUNC, 0666);
    } else {
        m_hFile = OpenRegularFile(m_szPath, O_RDWR);
    }
    if (m_hFile < 0) {
        m_hFile = -1;
        SetPcLinkError(PCLINK_REPORTED);
        ErrorMessage(IDS_FAILED_OPEN, m_szPath);
        return 0;
    }
    UpFlash();
    FsMount();
    if (mode == 2 && FsFormat(kDevice, 1, 0) != 0) {
        FreeFlash();
        return 0;
    }
    DownFlash();
    return 1;
}

int CFlashAccHw517::OpenChecked(const char* path)
{
    if (path == nullptr || !MakeFlash(path, 1))
        return 0;
    UpFlash();
    // The check only reads; the mount after it counts the records as every other opening does.
    FsVolumeCounts counts;
    const bool sound = FsVolumeCheck(&counts) == 0;
    FsRecordCount = counts.used;
    FsMount();
    DownFlash();
    if (sound)
        return 1;
    const std::string problem = ImageProblem(DescriptorSize(m_hFile), counts);
    FreeFlash();
    SetPcLinkError(PCLINK_REPORTED);
    FileErrorMessage(IDS_FAILED_OPEN, m_szPath, problem.c_str());
    m_szPath[0] = '\0';
    return 0;
}

void CFlashAccHw517::FreeFlash()
{
    if (m_hFile == -1)
        return;
    // The file system must not go on writing through a closed descriptor
    // whose number the system may hand to another file.
    if (FlashImageDescriptor() == m_hFile)
        FlashSetImageDescriptor(-1);
    CloseDescriptor(m_hFile);
    m_hFile = -1;
}

int CFlashAccHw517::ActiveFile()
{
    FreeFlash();
    if (m_szPath[0] == '\0')
        return 0;
    m_hFile = OpenRegularFile(m_szPath, O_RDWR);
    if (m_hFile < 0) {
        // The operation that needed the image fails; its message names the file and why.
        const std::string cause = std::string("The storage image file ") + m_szPath + " could not be opened: " +
                                  std::strerror(errno) + ".";
        NotePcLinkFailureCause(cause.c_str());
        m_hFile = -1;
        return 0;
    }
    UpFlash();
    // A file changed since it was listed (cut short or overwritten) is checked before the file
    // system mounts it, which reads only: no operation writes into an image it cannot read.
    FsVolumeCounts counts;
    if (FsVolumeCheck(&counts) != 0) {
        const std::string cause = std::string("The storage image file ") + m_szPath +
                                  " cannot be used: " + ImageProblem(DescriptorSize(m_hFile), counts);
        NotePcLinkFailureCause(cause.c_str());
        FreeFlash();
        return 0;
    }
    FsMount();
    return 1;
}

int CFlashAccHw517::UpFlash()
{
    if (m_hFile == -1 && !ActiveFile())
        return 0;
    FlashSetImageDescriptor(m_hFile);
    return 1;
}

void CFlashAccHw517::DownFlash() {}

int CFlashAccHw517::FlashImport(const char* folder, tagFLASHFINDINFO* info, tagFLASHFINDMNG* state, int first)
{
    if (info == nullptr || state == nullptr || !UpFlash())
        return 0;
    std::uint16_t name[kPathSize] = {};
    FsEntryInfo entry{};
    int result;
    if (first == 1) {
        StoragePath pattern;
        state->handle = -1;
        if (!MakeStoragePath(pattern, folder, "*.*")) {
            DownFlash();
            return 0;
        }
        result = FileFindFirst(pattern, &state->handle, name, &entry);
    } else {
        result = FileFindNext(state->handle, name, &entry);
    }
    if (result != 0) {
        if (state->handle != -1)
            FileFindClose(state->handle);
        state->handle = -1;
        DownFlash();
        return 0;
    }
    NameToText(name, info->name, sizeof info->name);
    info->kind = entry.fileClass > 0 ? 1 : 2;
    info->usedSize = entry.bytesUsed;
    info->size = entry.dataSize;
    info->address = entry.address;
    DownFlash();
    return 1;
}

int CFlashAccHw517::FlashMakeFolder(const char* folder)
{
    StoragePath path;
    if (!HasText(folder) || !MakeStoragePath(path, folder, nullptr) || !UpFlash())
        return 0;
    const int result = FileCreate(path, FS_CREATE_FOLDER, nullptr);
    DownFlash();
    if (result == 0 || result == FS_CODE_NAME_EXISTS)
        return 1;
    if (result == FS_CODE_NO_SPACE || result == FS_CODE_RECORDS_FULL)
        SetPcLinkError(PCLINK_MEMORY_FULL);
    return 0;
}

int CFlashAccHw517::FlashExport(tagFLASHFINDINFO* info, const char* folder, int& isNew)
{
    StoragePath path;
    if (info == nullptr || !HasText(info->name) || !MakeStoragePath(path, folder, info->name) || !UpFlash())
        return 0;
    if (info->data == nullptr && info->size != 0) {
        DownFlash();
        return 0;
    }
    FsEntryInfo existing{};
    isNew = FileGetInfo(path, &existing) != 0 ? 1 : 0;
    // A folder of that name would be deleted with all its files by the
    // replacement: refused instead.
    if (isNew == 0 && existing.fileClass == FS_CLASS_FOLDER) {
        DownFlash();
        return 0;
    }
    if (HasText(folder) && !FlashMakeFolder(folder)) {
        if (GetPcLinkError() == PCLINK_MEMORY_FULL)
            RefuseForWantOfRoom(folder, info->name);
        DownFlash();
        return 0;
    }
    const int freeBytes = FlsImageFreeSize();
    if (freeBytes < 0 || std::uint32_t(freeBytes) < info->size) {
        RefuseForWantOfRoom(folder, info->name);
        DownFlash();
        return 0;
    }

    // A replaced entry stays until the new file is complete: the new file is
    // written under a free name of the same file class and renamed into place.
    StoragePath temporary;
    const bool viaTemporary = isNew == 0 && PickTemporaryName(folder, info->name, temporary);
    if (isNew == 0 && !viaTemporary)
        FileDelete(path); // no name of the same class (the work file): the old order
    std::uint16_t* target = viaTemporary ? temporary : path;

    const std::int32_t size = std::int32_t(info->size);
    int result = FileCreate(target, FS_CREATE_FILE, &size);
    if (result != 0) {
        if (result == FS_CODE_NO_SPACE)
            RefuseForWantOfRoom(folder, info->name);
        DownFlash();
        return 0;
    }
    bool complete = false;
    const int handle = FileOpen(target);
    if (handle >= 0) {
        result = FileWrite(handle, info->data, std::int32_t(info->size));
        if (result == FS_CODE_NO_SPACE)
            RefuseForWantOfRoom(folder, info->name);
        complete = result >= 0 && std::uint32_t(result) == info->size && FileFinish(handle) == 0;
        FileClose(handle);
    }
    if (complete && viaTemporary) {
        if (!RecordRoomForRename()) {
            RefuseForWantOfRoom(folder, info->name);
            complete = false;
        } else {
            FileDelete(path);
            // Should the rename fail all the same, the data stays under the temporary name.
            const int renamed = FileRename(temporary, path);
            DownFlash();
            return renamed == 0 ? 1 : 0;
        }
    }
    if (!complete) {
        // An incomplete new file is taken away again; the old entry, if any, is untouched.
        FileDelete(target);
        DownFlash();
        return 0;
    }
    DownFlash();
    return 1;
}

int CFlashAccHw517::GetFlsDataIfo(tagFLASHFINDINFO* info, const char* folder)
{
    if (info == nullptr)
        return 0;
    info->data = nullptr;
    StoragePath path;
    if (!HasText(info->name) || !MakeStoragePath(path, folder, info->name) || !UpFlash())
        return 0;
    FsEntryInfo entry{};
    if (FileGetInfo(path, &entry) == 0) {
        info->usedSize = entry.bytesUsed;
        info->size = entry.dataSize;
    }
    const int handle = FileOpen(path);
    if (handle < 0) {
        DownFlash();
        return 0;
    }
    auto* buffer = static_cast<std::uint8_t*>(std::malloc(info->size != 0 ? info->size : 1));
    // The whole file is read from its start; fewer bytes than its size is a failure.
    const int result = buffer != nullptr ? FileRead(handle, buffer, std::int32_t(info->size), -1) : -1;
    FileClose(handle);
    DownFlash();
    if (result < 0 || std::uint32_t(result) != info->size) {
        std::free(buffer);
        return 0;
    }
    info->data = buffer;
    return 1;
}

int CFlashAccHw517::FlsDeleteFile(const char* name, const char* folder)
{
    StoragePath path;
    if (!HasText(name) && !HasText(folder))
        return 0;
    if (!MakeStoragePath(path, folder, HasText(name) ? name : nullptr) || !UpFlash())
        return 0;
    const int result = FileDelete(path);
    DownFlash();
    return result == 0 ? 1 : 0;
}

int CFlashAccHw517::FlsImageFreeSize()
{
    if (!UpFlash())
        return -1;
    std::uint32_t bytes = 0;
    const int result = FsFreeSize(kDevice, &bytes);
    DownFlash();
    return result < 0 ? -1 : int(bytes);
}

namespace {

// Hands the bytes of a file to `sink` in pieces, from its start to its end;
// false when a read fails or the sink refuses.
template <typename Sink>
bool ForEachPiece(int fd, Sink sink)
{
    std::vector<std::uint8_t> buffer(kStorageSectorSize);
    for (std::int64_t at = 0;;) {
        const long got = ReadDescriptorAt(fd, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (!sink(buffer.data(), std::size_t(got), at))
            return false;
        at += got;
    }
}

// An unnamed file in the user's private temporary folder (gone when closed); -1 when none can be had.
int PrivateTemporaryFile()
{
    const CString folder = GetPrivateTempFolder();
    if (folder.IsEmpty())
        return -1;
    std::string name = std::string(folder.GetString()) + "FlashOptimize-XXXXXX";
    const int fd = CreateUniqueFile(name);
    if (fd >= 0)
        RemoveFile(name.c_str());
    return fd;
}

} // namespace

int CFlashAccHw517::FlashGarbageCollection()
{
    if (!UpFlash())
        return 0;
    // The optimisation rewrites the image in many steps; run in place, an
    // interruption would leave a half-optimised image. It runs on a copy,
    // which replaces the file as a whole once it is done.
    const int copy = PrivateTemporaryFile();
    const bool copied = copy >= 0 && ForEachPiece(m_hFile, [copy](const std::uint8_t* bytes, std::size_t count, std::int64_t at) {
        return WriteDescriptorAt(copy, bytes, count, at) == long(count);
    });
    if (!copied) {
        if (copy >= 0)
            CloseDescriptor(copy);
        DownFlash();
        return 0;
    }
    FlashSetImageDescriptor(copy);
    FsMount();
    // The copy replaces the user's file only when it is an image the check passes.
    bool done = FsOptimizeDevice(kDevice) >= 0 && FsCheck() == 0;
    FlashSetImageDescriptor(m_hFile);
    if (done) {
        const FileReplaceResult replaced = ReplaceFileThrough(m_szPath, [copy](CFile& file) {
            return ForEachPiece(copy, [&file](const std::uint8_t* bytes, std::size_t count, std::int64_t) {
                file.Write(bytes, unsigned(count));
                return true;
            });
        });
        done = replaced == FileReplaceResult::done;
    }
    CloseDescriptor(copy);
    if (!done) {
        FsMount();
        DownFlash();
        return 0;
    }
    const int reopened = ActiveFile();
    DownFlash();
    return reopened;
}

namespace {
// Whether a name of the storage file system fits `longest` characters and holds none that a storage
// path reads otherwise: the file interface refuses a space, and a backslash separates folders.
bool PlainStorageName(const char* name, std::size_t longest)
{
    return std::strlen(name) <= longest && std::strpbrk(name, " \\") == nullptr;
}
} // namespace

bool CFlashAccHw517::HoldsFileName(const char* name)
{
    constexpr std::size_t kLongest = sizeof(FsSlotEntry::name) / sizeof(FsSlotEntry::name[0]) - 1;
    return HasText(name) && PlainStorageName(name, kLongest);
}

bool CFlashAccHw517::HoldsFolderName(const char* folder)
{
    constexpr std::size_t kLongest = 8;  // the storage file system keeps folder names this short
    return folder == nullptr || PlainStorageName(folder, kLongest);
}

int CFlashAccHw517::CanTakeFile(const char* folder, const char* name)
{
    StoragePath path;
    if (!HoldsFileName(name) || !HoldsFolderName(folder) || !MakeStoragePath(path, folder, name) || !UpFlash())
        return 0;
    FsEntryInfo existing{};
    const bool folderThere = FileGetInfo(path, &existing) == 0 && existing.fileClass == FS_CLASS_FOLDER;
    DownFlash();
    return folderThere ? 0 : 1;
}
