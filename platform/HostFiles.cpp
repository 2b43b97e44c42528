/*
 * Thin wrappers over the POSIX calls, which keep no state of their own and turn each result into a
 * bool, a size or -1. Failures are not retried or reported here; a caller that wants the reason
 * must read errno before another call changes it.
 */
#include "platform/HostFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

bool PathExists(const char* path)
{
    // lstat does not follow a link, so a link whose target is gone still exists here, while
    // FileExists, which uses stat, says false for it.
    struct stat st {};
    return ::lstat(path, &st) == 0;
}

bool FileExists(const char* path)
{
    struct stat st {};
    return ::stat(path, &st) == 0;
}

bool IsRegularFile(const char* path)
{
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolderPath(const char* path)
{
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool CanReadAndWrite(const char* path)
{
    // access checks against the real user and group, not the effective ones.
    return ::access(path, R_OK | W_OK) == 0;
}

std::int64_t FileSizeAt(const char* path)
{
    struct stat st {};
    return ::stat(path, &st) == 0 ? std::int64_t(st.st_size) : -1;
}

bool RemoveFile(const char* path)
{
    return ::unlink(path) == 0;
}

bool CreateOneFolder(const char* path, unsigned mode)
{
    // EEXIST also comes back when a plain file has the name, so true does not prove a folder;
    // MakeSureDirectoryPathExists asks IsFolderPath at the end for that reason.
    return ::mkdir(path, mode_t(mode)) == 0 || errno == EEXIST;
}

int CreateUniqueFile(std::string& pattern, int suffixLength)
{
    // The name is written into the string's own buffer, its length unchanged. For "aXXXXXX.txt"
    // the suffix length is 4.
    return ::mkostemps(pattern.data(), suffixLength, O_CLOEXEC);
}

int OpenDescriptor(const char* path, int oflags, unsigned mode)
{
    return ::open(path, oflags | O_CLOEXEC, mode_t(mode));
}

long ReadDescriptor(int fd, void* buffer, std::size_t count)
{
    return long(::read(fd, buffer, count));
}

long WriteDescriptor(int fd, const void* buffer, std::size_t count)
{
    // Fewer bytes than asked may be moved without a failure, so a caller that needs them all must
    // loop on the count.
    return long(::write(fd, buffer, count));
}

long ReadDescriptorAt(int fd, void* buffer, std::size_t count, std::int64_t offset)
{
    return long(::pread(fd, buffer, count, off_t(offset)));
}

long WriteDescriptorAt(int fd, const void* buffer, std::size_t count, std::int64_t offset)
{
    return long(::pwrite(fd, buffer, count, off_t(offset)));
}

std::int64_t SeekDescriptor(int fd, std::int64_t position)
{
    return std::int64_t(::lseek(fd, off_t(position), SEEK_SET));
}

std::int64_t DescriptorSize(int fd, HostFileKind* kind)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        if (kind)
            *kind = HostFileKind::none;
        return -1;
    }
    // The kind is told apart from the size because st_size is a count of content bytes only for a
    // regular file among these kinds.
    if (kind)
        *kind = S_ISREG(st.st_mode)   ? HostFileKind::regular
                : S_ISDIR(st.st_mode) ? HostFileKind::folder
                                      : HostFileKind::other;
    return std::int64_t(st.st_size);
}

bool CloseDescriptor(int fd)
{
    return ::close(fd) == 0;
}

CString GetEnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to nothing reads like an unset one, which lets EnvOr in Paths.cpp fall back
    // to its default.
    return value && *value ? CString(value) : CString();
}
