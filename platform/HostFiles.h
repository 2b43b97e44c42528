// The operating system's files, folders, descriptors and environment, each call named for what it
// does. The rest of the program reaches the system only through here (and CFile, Paths). Every
// answer leaves errno as the system set it, for callers that say why something failed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/CString.h"

// Whether anything is at `path`; a symbolic link counts itself, whatever it points to.
bool PathExists(const char* path);
// Whether `path` reaches anything (symbolic links followed).
bool FileExists(const char* path);
// Whether `path` reaches a regular file.
bool IsRegularFile(const char* path);
// Whether `path` reaches a folder.
bool IsFolderPath(const char* path);
// Whether this user may both read and write the file at `path`.
bool CanReadAndWrite(const char* path);
// The size in bytes of what `path` reaches, or -1 when nothing is there.
std::int64_t FileSizeAt(const char* path);
// Removes the file at `path` (a symbolic link itself, not what it points to); false when it stays.
bool RemoveFile(const char* path);
// Creates the one folder `path` with `mode`; true when it was made or was there already.
bool CreateOneFolder(const char* path, unsigned mode);
// Creates a new empty file from `pattern`, whose six X's before the last `suffixLength` characters
// are replaced so that the name is new; the descriptor (close-on-exec) is returned, and `pattern`
// holds the name. -1 when none can be made.
int CreateUniqueFile(std::string& pattern, int suffixLength = 0);

// Opens `path` with the open(2) flags `oflags` (close-on-exec added); the descriptor, or -1.
int OpenDescriptor(const char* path, int oflags, unsigned mode = 0);
// One read(2) or write(2) of up to `count` bytes: the bytes moved, 0 at the end, -1 on failure.
long ReadDescriptor(int fd, void* buffer, std::size_t count);
long WriteDescriptor(int fd, const void* buffer, std::size_t count);
// The same at byte `offset` of the file, the descriptor's own position untouched.
long ReadDescriptorAt(int fd, void* buffer, std::size_t count, std::int64_t offset);
long WriteDescriptorAt(int fd, const void* buffer, std::size_t count, std::int64_t offset);
// Moves the descriptor's position to byte `position` from the start; the new position, or -1.
std::int64_t SeekDescriptor(int fd, std::int64_t position);
// What a descriptor stands for.
enum class HostFileKind { none, regular, folder, other };
// The size of the file behind `fd`, or -1 when it cannot be asked; `kind`, when given, receives what
// the descriptor stands for (none when it cannot be asked).
std::int64_t DescriptorSize(int fd, HostFileKind* kind = nullptr);
// Closes `fd`; false when the system reports a failure.
bool CloseDescriptor(int fd);

// The value of the environment variable `name`; empty when it is unset or empty.
CString GetEnvironmentValue(const char* name);
