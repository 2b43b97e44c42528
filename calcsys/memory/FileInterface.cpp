/*
 * Gives one set of file calls over two kinds of place, the built-in storage and the host
 * computer's own files. A path is sorted by FsClassifyPath and a handle by the device number
 * packed into it when it was opened; storage calls then go on to the slot, search and volume
 * functions, host calls to POSIX descriptors, and other devices get FS_CODE_NOT_STORAGE.
 * Operations without a host side, such as renaming and searching, refuse host paths with the same
 * code. Paths are 16-bit text, ended by 0x0000 or 0xFFFF.
 */
#include "calcsys/memory/FileInterface.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "calcsys/memory/StorageCodes.h"
#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageOptimize.h"
#include "calcsys/memory/StorageVolume.h"
#include "platform/HostFiles.h"

namespace {

bool IsEnd(std::uint16_t c) { return c == 0x0000 || c == 0xFFFF; }

// Sort value of one 8-bit character; 0 for characters outside the order.
std::uint32_t KeyValue(unsigned char c)
{
    if (c == ' ')
        return 1;
    if (c == '"')
        return 2;
    if (c == '\'')
        return 3;
    if (c == '.')
        return 4;
    if (c >= '0' && c <= '9')
        return 5 + (c - '0');
    if (c == '=')
        return 15;
    if (c >= 'A' && c <= 'Z')
        return 16 + (c - 'A');
    // Small letters get the values of the capitals, so the order ignores case.
    if (c >= 'a' && c <= 'z')
        return 16 + (c - 'a');
    switch (c) {
    case '[': return 42;
    case ']': return 43;
    case '{': return 44;
    case '}': return 45;
    case '~': return 46;
    case '+': return 47;
    case '-': return 48;
    case 0xA9: return 49;
    case 0xB9: return 50;
    case 0xCD: return 51;
    case 0xCE: return 52;
    default: return 0;
    }
}

// The three base-52 group numbers of a name cut and blank-padded to 12 characters.
void NameKeyGroups(const char* name, std::uint32_t groups[3])
{
    // Padding makes names of different lengths comparable: a blank has the value 1, below the
    // letters, so A sorts before AB.
    unsigned char padded[12];
    std::size_t i = 0;
    for (; i < 12 && name[i] != '\0'; ++i)
        padded[i] = static_cast<unsigned char>(name[i]);
    for (; i < 12; ++i)
        padded[i] = ' ';
    for (int g = 0; g < 3; ++g) {
        groups[g] = 0;
        // Four characters are folded like the digits of a number: AB and two blanks give ((16 * 52
        // + 17) * 52 + 1) * 52 + 1 = 2295749.
        for (int k = 0; k < 4; ++k)
            groups[g] = groups[g] * 52 + KeyValue(padded[4 * g + k]);
    }
}

// Low byte of each character of a host path; false when the path is longer
// than the host buffer or holds a character that is not one byte (its low
// byte alone would name another file).
bool HostPath(const std::uint16_t* path, char out[kFsHostPathMax + 1])
{
    int i = 0;
    for (; !IsEnd(path[i]); ++i) {
        // The length is tested before the write, so the closing zero still fits into the one extra
        // byte of the buffer.
        if (i >= kFsHostPathMax || path[i] > 0xFF)
            return false;
        out[i] = char(path[i]);
    }
    out[i] = '\0';
    return true;
}

int HostDescriptor(std::int32_t handle) { return int(FsHandleValue(handle)); }

} // namespace

void FsMemCopy(void* destination, const void* source, std::int32_t n)
{
    if (n > 0)
        std::memmove(destination, source, std::size_t(n));
}

int FsMemEqual(const void* a, const void* b, std::int32_t n)
{
    return n < 1 || std::memcmp(a, b, std::size_t(n)) == 0 ? 1 : 0;
}

int FsNameLength(const std::uint16_t* name)
{
    int n = 0;
    while (!IsEnd(name[n]))
        ++n;
    return n;
}

int FsNameEqual(const std::uint16_t* a, const std::uint16_t* b)
{
    // The terminators themselves are not compared: a name ended by 0x0000 equals the same name
    // ended by 0xFFFF.
    const int n = FsNameLength(a);
    return n == FsNameLength(b) && std::memcmp(a, b, std::size_t(n) * 2) == 0 ? 1 : 0;
}

void FsNameCopy(std::uint16_t* destination, const std::uint16_t* source)
{
    int i = 0;
    for (; !IsEnd(source[i]); ++i)
        destination[i] = source[i];
    destination[i] = source[i];
}

void FsNameCopyN(std::uint16_t* destination, const std::uint16_t* source, int n)
{
    int i = 0;
    for (; i < n && !IsEnd(source[i]); ++i)
        destination[i] = source[i];
    // The rest is filled with the source's own terminator. A source of n or more characters leaves
    // the destination without one.
    if (i < n) {
        const std::uint16_t end = source[i];
        for (; i < n; ++i)
            destination[i] = end;
    }
}

void FsNamePad(std::uint16_t* name, std::uint16_t value, int n)
{
    int i = 0;
    while (i < n && !IsEnd(name[i]))
        ++i;
    // Filling begins on the terminator itself, so afterwards the n places hold no end mark unless
    // the value is one.
    for (; i < n; ++i)
        name[i] = value;
}

void FsNameCase(std::uint16_t* name, int mode)
{
    for (; *name != 0; ++name) {
        if (mode == 1 && *name >= 'a' && *name <= 'z')
            *name = std::uint16_t(*name - 32);
        else if (mode == 2 && *name >= 'A' && *name <= 'Z')
            *name = std::uint16_t(*name + 32);
    }
}

const std::uint16_t* FsNameFind(const std::uint16_t* name, std::uint16_t character)
{
    for (;; ++name) {
        // The character is compared before the end test, so a search for the terminator finds it.
        // Without a match the result points one place past the terminator, unlike FsNameFindLast,
        // which gives null.
        if (*name == character)
            return name;
        if (IsEnd(*name))
            return name + 1;
    }
}

const std::uint16_t* FsNameFindLast(const std::uint16_t* name, std::uint16_t character)
{
    const std::uint16_t* found = nullptr;
    for (;; ++name) {
        if (*name == character)
            found = name;
        if (IsEnd(*name))
            return found;
    }
}

void FsNameToBytes(char* destination, const std::uint16_t* name, int n)
{
    for (int i = 0; i < n; ++i) {
        if (IsEnd(name[i])) {
            // The 16-bit end mark 0xFFFF becomes the byte 0xFF, and FsBytesToName turns it back. A
            // name of n or more characters fills the field with no end mark.
            std::memset(destination + i, name[i] == 0xFFFF ? 0xFF : 0x00, std::size_t(n - i));
            return;
        }
        destination[i] = char(name[i] & 0xFF);
    }
}

void FsBytesToName(std::uint16_t* destination, const char* source, int n)
{
    for (int i = 0; i < n; ++i) {
        const auto byte = static_cast<unsigned char>(source[i]);
        if (byte == 0xFF || byte == 0x00) {
            for (; i < n; ++i)
                destination[i] = byte == 0xFF ? 0xFFFF : 0x0000;
            return;
        }
        destination[i] = byte;
    }
}

int FsNameKey(const char* a, const char* b)
{
    std::uint32_t ka[3], kb[3];
    NameKeyGroups(a, ka);
    NameKeyGroups(b, kb);
    for (int g = 0; g < 3; ++g) {
        // The sign runs against strcmp: 1 means that a comes first. For A and B the leading places
        // hold 16 and 17, giving 1. Names alike in their first 12 characters give 0.
        if (ka[g] != kb[g])
            return ka[g] < kb[g] ? 1 : -1;
    }
    return 0;
}

// Host paths are absolute POSIX paths; the PC-side classes alone name them.
int FsClassifyPath(const std::uint16_t* path)
{
    const int length = FsNameLength(path);
    // Shorter paths name no device, so even /a is refused; the test also keeps the look at path[1]
    // within the text.
    if (length < 3)
        return FS_DEVICE_NONE;
    if (path[0] == '/')
        return FS_DEVICE_HOST;
    const std::uint16_t* device = path[0] == '\\' && path[1] == '\\' ? path + 2 : path;
    // Unfilled places stay zero, so a path with fewer than four characters left matches neither
    // name.
    char four[4] = {};
    for (int i = 0; i < 4 && device + i < path + length; ++i)
        four[i] = char(device[i] & 0xFF);
    if (std::memcmp(four, "fls0", 4) == 0)
        return FS_DEVICE_STORAGE;
    if (std::memcmp(four, "crd0", 4) == 0)
        return FS_DEVICE_CARD;
    return FS_DEVICE_NONE;
}

std::int32_t FileOpen(const std::uint16_t* path)
{
    switch (FsClassifyPath(path)) {
    case FS_DEVICE_STORAGE: {
        const int slot = FsOpenPath(path);
        return slot < 0 ? slot : FsMakeHandle(FS_DEVICE_STORAGE, slot);
    }
    case FS_DEVICE_HOST: {
        char host[kFsHostPathMax + 1];
        if (!HostPath(path, host))
            return -1;
        const int fd = OpenDescriptor(host, O_RDWR);
        // Opening asks for reading and writing, so a file the user may only read answers EACCES
        // and counts as protected.
        if (fd < 0)
            return errno == ENOENT ? FS_CODE_NO_MORE : errno == EACCES ? FS_CODE_PROTECTED : -1;
        // A handle carries the device as well as the descriptor, so a descriptor needing more than
        // 24 bits is turned away. It is closed first, as the caller gets no handle to close.
        if (fd >= 0x1000000) {
            CloseDescriptor(fd);
            return -1;
        }
        return FsMakeHandle(FS_DEVICE_HOST, fd);
    }
    default:
        return FS_CODE_NOT_STORAGE;
    }
}

int FileClose(std::int32_t handle)
{
    switch (FsHandleDevice(handle)) {
    case FS_DEVICE_STORAGE:
        SlotRelease(int(FsHandleValue(handle)));
        return 0;
    case FS_DEVICE_HOST:
        return CloseDescriptor(HostDescriptor(handle)) ? 0 : -1;
    default:
        return FS_CODE_NOT_STORAGE;
    }
}

std::int32_t FileRead(std::int32_t handle, void* buffer, std::int32_t count, std::int32_t position)
{
    switch (FsHandleDevice(handle)) {
    case FS_DEVICE_STORAGE:
        return FsRead(int(FsHandleValue(handle)), buffer, count, position);
    case FS_DEVICE_HOST: {
        const int fd = HostDescriptor(handle);
        // A negative position means reading on from where the descriptor stands. The seek comes
        // before the count test, so a read of no bytes still moves it.
        if (position >= 0 && SeekDescriptor(fd, position) < 0)
            return -1;
        if (count < 1)
            return 0;
        const long got = ReadDescriptor(fd, buffer, std::size_t(count));
        return got < 0 ? -1 : std::int32_t(got);
    }
    default:
        return FS_CODE_NOT_STORAGE;
    }
}

std::int32_t FileWrite(std::int32_t handle, const void* buffer, std::int32_t count)
{
    switch (FsHandleDevice(handle)) {
    case FS_DEVICE_STORAGE:
        return FsWrite(int(FsHandleValue(handle)), buffer, count);
    case FS_DEVICE_HOST: {
        if (count < 1)
            return 0;
        const long put = WriteDescriptor(HostDescriptor(handle), buffer, std::size_t(count));
        return put < 0 ? -1 : std::int32_t(put);
    }
    default:
        return FS_CODE_NOT_STORAGE;
    }
}

std::int32_t FileSeek(std::int32_t handle, std::int32_t position)
{
    switch (FsHandleDevice(handle)) {
    case FS_DEVICE_STORAGE:
        return FsSeek(int(FsHandleValue(handle)), position);
    case FS_DEVICE_HOST: {
        if (position < 0)
            return -1;
        const std::int64_t offset = SeekDescriptor(HostDescriptor(handle), position);
        return offset < 0 ? -1 : std::int32_t(offset);
    }
    default:
        return FS_CODE_NOT_STORAGE;
    }
}

std::int32_t FileSize(std::int32_t handle)
{
    switch (FsHandleDevice(handle)) {
    case FS_DEVICE_STORAGE:
        return FsSizeOfSlot(int(FsHandleValue(handle)));
    case FS_DEVICE_HOST: {
        const std::int64_t size = DescriptorSize(HostDescriptor(handle));
        // The size is returned as a signed 32-bit number; a larger one could not be told from an
        // error.
        if (size < 0 || size > 0x7FFFFFFF)
            return -1;
        return std::int32_t(size);
    }
    default:
        return FS_CODE_NOT_STORAGE;
    }
}

int FileFinish(std::int32_t handle)
{
    return FsHandleDevice(handle) == FS_DEVICE_STORAGE ? SlotFinish(int(FsHandleValue(handle))) : FS_CODE_NOT_STORAGE;
}

int FileCreate(const std::uint16_t* path, int kind, const std::int32_t* size)
{
    switch (FsClassifyPath(path)) {
    case FS_DEVICE_STORAGE:
        // A blank anywhere in a storage path is refused before anything is created.
        for (const std::uint16_t* p = path; !IsEnd(*p); ++p)
            if (*p == ' ')
                return FS_CODE_BAD_PATH;
        return FsCreate(path, kind, size != nullptr ? *size : 0);
    case FS_DEVICE_HOST: {
        char host[kFsHostPathMax + 1];
        if (!HostPath(path, host))
            return -1;
        // A new file of this computer gets the user's default mode (0666 narrowed by the umask), as
        // every other new file does; one that replaces a file takes that file's mode where it is put.
        const int fd = OpenDescriptor(host, O_CREAT | O_EXCL | O_RDWR, 0666);
        // With O_CREAT, ENOENT means that a folder on the way is missing, hence a bad path here,
        // whereas FileOpen reports the missing file itself. O_EXCL turns an existing file into
        // EEXIST instead of opening it.
        if (fd < 0)
            return errno == ENOENT ? FS_CODE_BAD_PATH : errno == EEXIST ? FS_CODE_NAME_EXISTS : -1;
        CloseDescriptor(fd);
        return 0;
    }
    default:
        return FS_CODE_NOT_STORAGE;
    }
}

int FileDelete(const std::uint16_t* path)
{
    switch (FsClassifyPath(path)) {
    case FS_DEVICE_STORAGE:
        return FsDelete(path, 1);
    case FS_DEVICE_HOST: {
        char host[kFsHostPathMax + 1];
        return HostPath(path, host) && RemoveFile(host) ? 0 : -1;
    }
    default:
        return FS_CODE_NOT_STORAGE;
    }
}

int FileRename(const std::uint16_t* path, const std::uint16_t* newPath)
{
    return FsClassifyPath(path) == FS_DEVICE_STORAGE ? FsRename(path, newPath) : FS_CODE_NOT_STORAGE;
}

int FileGetInfo(const std::uint16_t* path, FsEntryInfo* info)
{
    return FsClassifyPath(path) == FS_DEVICE_STORAGE ? FsGetInfo(path, info) : FS_CODE_NOT_STORAGE;
}

int FileFindFirst(const std::uint16_t* pattern, std::int32_t* handle, std::uint16_t* name, FsEntryInfo* info)
{
    if (FsClassifyPath(pattern) != FS_DEVICE_STORAGE)
        return FS_CODE_NOT_STORAGE;
    int search = -1;
    const int code = SearchFirst(pattern, &search, name, info);
    // The handle is set on success alone; a caller must not use or close it after any other code.
    if (code == 0)
        *handle = FsMakeHandle(FS_DEVICE_STORAGE, search);
    return code;
}

int FileFindNext(std::int32_t handle, std::uint16_t* name, FsEntryInfo* info)
{
    return FsHandleDevice(handle) == FS_DEVICE_STORAGE ? SearchNext(int(FsHandleValue(handle)), name, info) : FS_CODE_NOT_STORAGE;
}

int FileFindClose(std::int32_t handle)
{
    switch (FsHandleDevice(handle)) {
    case FS_DEVICE_STORAGE:
        return SearchClose(int(FsHandleValue(handle)));
    case FS_DEVICE_HOST:
        return CloseDescriptor(HostDescriptor(handle)) ? 0 : -1;
    default:
        return FS_CODE_NOT_STORAGE;
    }
}

namespace {
const std::uint16_t kFls0[] = {'f', 'l', 's', '0', 0};
}

int FsFreeSize(const std::uint16_t* path, std::uint32_t* bytes)
{
    // The path just picks the device: the question goes to fls0 as a whole, whatever folder the
    // path names.
    return FsClassifyPath(path) == FS_DEVICE_STORAGE ? FsFreeBytes(kFls0, bytes) : FS_CODE_NOT_STORAGE;
}

int FsSpaceCheckPath(const std::uint16_t* path, std::int32_t size)
{
    return FsClassifyPath(path) == FS_DEVICE_STORAGE ? FsSpaceCheck(path, size) : FS_CODE_NOT_STORAGE;
}

int FsFormat(const std::uint16_t* path, int full, int)
{
    // A nonzero full asks for mode 2, otherwise mode 0; the path again selects only the device,
    // and the third argument has no effect.
    return FsClassifyPath(path) == FS_DEVICE_STORAGE ? FsFormatDevice(kFls0, full ? 2 : 0) : FS_CODE_NOT_STORAGE;
}

int FsOptimizeDevice(const std::uint16_t* path)
{
    return FsClassifyPath(path) == FS_DEVICE_STORAGE ? FsOptimizeAll() : FS_CODE_NOT_STORAGE;
}

int FsOptimizeDeviceKeep(const std::uint16_t* path)
{
    return FsClassifyPath(path) == FS_DEVICE_STORAGE ? FsOptimizeKeepOpen() : FS_CODE_NOT_STORAGE;
}

std::int32_t FileAccessFlags(const std::uint16_t* path)
{
    switch (FsClassifyPath(path)) {
    case FS_DEVICE_STORAGE: {
        // The file is opened just as a test, and the slot must be given back at once or it would
        // stay taken. A result of -1 and the other failures get different flags.
        const int slot = FsOpenPath(path);
        if (slot >= 0) {
            SlotRelease(slot);
            return 0xE000;
        }
        return slot == -1 ? 0x8000 : 0;
    }
    case FS_DEVICE_HOST:
        return 0;
    default:
        return FS_CODE_NOT_STORAGE;
    }
}

// The work file needs no path or handle from the caller; reads and writes pass their position
// along with each call.
int FileWorkOpen() { return WorkFileOpen(); }
std::int32_t FileWorkRead(void* buffer, std::int32_t count, std::int32_t position) { return WorkFileRead(buffer, count, position); }
std::int32_t FileWorkWrite(const void* buffer, std::int32_t count, std::int32_t position)
{
    return WorkFileWrite(buffer, count, position);
}
