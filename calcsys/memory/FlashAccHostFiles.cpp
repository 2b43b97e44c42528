// The members of CFlashAccHw517 that work on PC files: a storage entry's data
// written as a PC file, a PC file read into memory, extensions lower-cased.
#include "calcsys/memory/FlashAccHw517.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/KesComnStrings.h"
#include "common/Messages.h"
#include "platform/CFile.h"
#include "platform/FileReplace.h"
#include "platform/HostFiles.h"
#include "platform/UserInterface.h"

namespace {

// Whether a name taken from an image can stand as one component of a PC
// path: not empty, not "." or "..", no separator, no control byte. Anything
// else could name a place outside the folder the user chose.
bool IsSafeComponent(const char* name, std::size_t capacity)
{
    const std::size_t length = strnlen(name, capacity);
    if (length == 0 || length == capacity)
        return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    }
    return true;
}

std::string JoinPath(const std::string& directory, const char* name)
{
    if (!directory.empty() && directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

} // namespace

bool CFlashAccHw517::ExportsName(const char* name)
{
    return name != nullptr && IsSafeComponent(name, kPathSize);
}

int CFlashAccHw517::McsIntoFlsExport(tagFLASHFINDINFO* info, const char* folder, const char* directory, int& ask)
{
    if (info == nullptr || directory == nullptr || *directory == '\0')
        return 0;
    if (info->data == nullptr && info->size != 0)
        return 0;
    if (!IsSafeComponent(info->name, sizeof info->name))
        return 0;
    std::string target = directory;
    if (folder != nullptr && *folder != '\0') {
        if (!IsSafeComponent(folder, kPathSize))
            return 0;
        target = JoinPath(target, folder);
        if (!CreateOneFolder(target.c_str(), 0777))
            return 0;
    }
    target = JoinPath(target, info->name);

    if (ask == 1 && FileExists(target.c_str())) {
        switch (DispOverWrite(IDS_OVERWRITE, target.c_str(), 1)) {
        case OverwriteNo: return 1;
        case OverwriteYesToAll: ask = 0; break;
        default: break;
        }
    }
    // The file is replaced as a whole: a failed write leaves the old one.
    const FileReplaceResult result = ReplaceFileThrough(target.c_str(), [info](CFile& file) {
        if (info->size != 0)
            file.Write(info->data, info->size);
        return true;
    });
    return result == FileReplaceResult::done ? 1 : 0;
}

int CFlashAccHw517::McsIntoFlsImport(const char* path, tagFLASHFINDINFO* info)
{
    if (info == nullptr)
        return 0;
    info->data = nullptr;
    info->size = 0xFFFFFFFF;
    if (path == nullptr)
        return 0;
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return 0;
    auto fail = [fd] {
        CloseDescriptor(fd);
        return 0;
    };

    // The name is the last component; a backslash counts as a separator too,
    // so that the name never carries a folder into the storage path.
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    const std::size_t nameLength = std::strlen(name);
    if (nameLength >= sizeof info->name)
        return fail();
    std::memcpy(info->name, name, nameLength + 1);
    GetFileExtLower(info->name);

    HostFileKind kind = HostFileKind::none;
    const std::int64_t fileSize = DescriptorSize(fd, &kind);
    if (kind != HostFileKind::regular || fileSize < 0 || std::uint64_t(fileSize) >= 0xFFFFFFFFu)
        return fail();
    const std::uint32_t size = std::uint32_t(fileSize);
    info->size = size;
    if (size > info->usedSize)
        return fail();

    auto* buffer = static_cast<std::uint8_t*>(std::malloc(size != 0 ? size : 1));
    if (buffer == nullptr)
        return fail();
    std::uint32_t done = 0;
    while (done < size) {
        const long got = ReadDescriptor(fd, buffer + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += std::uint32_t(got);
    }
    CloseDescriptor(fd);
    if (done != size) {
        std::free(buffer);
        return 0;
    }
    info->data = buffer;
    info->kind = 1;
    return 1;
}

const char* CFlashAccHw517::GetFlashDeviceName() { return "fls0"; }

void CFlashAccHw517::GetFileExtLower(char* name)
{
    if (name == nullptr)
        return;
    char* dot = std::strchr(name, '.');
    if (dot == nullptr)
        return;
    for (char* p = dot + 1; *p != '\0'; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = char(*p - 'A' + 'a');
}
