#include "platform/FileReplace.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// As many links as the system follows itself before it gives up.
const int kMaxLinkHops = 40;

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// What writing `path` would write: `path` with its symbolic links followed, in `target`, and
// whether it exists (with its status in `st`). False when the links cannot be followed.
bool FollowLinks(const char* path, std::string& target, struct stat& st, bool& exists)
{
    target = path;
    for (int hops = 0;; ++hops) {
        if (::lstat(target.c_str(), &st) != 0) {
            exists = false;
            return errno == ENOENT; // a new file, or a link to a file still to be made
        }
        exists = true;
        if (!S_ISLNK(st.st_mode))
            return true;
        if (hops == kMaxLinkHops)
            return false;
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length <= 0 || std::size_t(length) >= link.size())
            return false;
        link.resize(std::size_t(length));
        target = link[0] == '/' ? link : FolderOf(target) + "/" + link;
    }
}

bool MayWrite(const std::string& target, const struct stat& st)
{
    return (st.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

// Makes a new entry beside the target under a name nobody else has taken: `make` creates it at the
// name it is given (and fails with EEXIST when the name is taken). Returns what `make` returned.
int MakeBeside(const std::string& folder, std::string& temp, const std::function<int(const char*)>& make)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::string prefix = folder + (folder.back() == '/' ? "" : "/") + ".kes-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[8] = {};
        if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
            return -1;
        temp = prefix;
        for (unsigned char r : random)
            temp += kLetters[r % (sizeof kLetters - 1)];
        const int made = make(temp.c_str());
        if (made >= 0 || errno != EEXIST)
            return made;
    }
    errno = EEXIST;
    return -1;
}

// Creates the new file beside the target, with `mode` narrowed by the umask (and a default ACL of
// the folder) as the system does for every new file. So a new file gets mode 0666 as any created
// file would, without the process's umask ever being changed: a umask read by setting it would, for
// that moment, leave the files other threads create open to everyone. A file that is to replace
// another starts closed to all but the user (mode 0600), so that nobody can open it before it has
// the old file's permissions.
int CreateBeside(const std::string& folder, mode_t mode, std::string& temp)
{
    return MakeBeside(folder, temp, [mode](const char* name) {
        return ::open(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    });
}

// Creates a folder beside the target that only the user may enter; a writer that wants a path
// makes its file in there, where nobody else can open it whatever mode the writer gives it.
bool CreateFolderBeside(const std::string& folder, std::string& temp)
{
    return MakeBeside(folder, temp, [](const char* name) { return ::mkdir(name, 0700); }) == 0;
}

// Gives the new file the permission bits, owner and group of the file it replaces.
bool TakeModeAndOwner(int fd, const struct stat& old)
{
    mode_t mode = old.st_mode & 0777;
    struct stat fresh {};
    if (::fstat(fd, &fresh) != 0)
        return false;
    if (fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) {
        // The superuser keeps both; another user keeps at least a group it belongs to.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, uid_t(-1), old.st_gid) != 0)
            mode &= ~mode_t(070);
    }
    return ::fchmod(fd, mode) == 0;
}

// Syncs the folder so that the rename is kept. A folder that cannot be opened for reading (write
// and search only) cannot be synced from here and is left to the system.
bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot sync folders
    ::close(fd);
    return synced;
}

// What a replacement writes to: the target with its links followed, its folder and its status.
struct ReplaceTarget {
    std::string path;
    std::string folder;
    struct stat old {};
    bool exists = false;
};

// Finds the file that writing `path` would write and checks that it may be replaced.
bool FindTarget(const char* path, ReplaceTarget& target)
{
    if (!path || !*path)
        return false;
    if (!FollowLinks(path, target.path, target.old, target.exists))
        return false;
    if (target.exists && (!S_ISREG(target.old.st_mode) || !MayWrite(target.path, target.old)))
        return false;
    target.folder = FolderOf(target.path);
    return true;
}

// Puts the written and synced file `temp` in the target's place, removes the folder `temporaryFolder`
// that held it (if any) and syncs the target's folder. `temp` is removed when the rename fails.
FileReplaceResult RenameOver(const std::string& temp, const ReplaceTarget& target, const std::string& temporaryFolder = {})
{
    const bool renamed = ::rename(temp.c_str(), target.path.c_str()) == 0;
    if (!renamed)
        ::unlink(temp.c_str());
    if (!temporaryFolder.empty())
        ::rmdir(temporaryFolder.c_str());
    return renamed && SyncFolder(target.folder) ? FileReplaceResult::done : FileReplaceResult::notWritten;
}

} // namespace

FileReplaceResult ReplaceFileThrough(const char* path, const std::function<bool(CFile&)>& write)
{
    ReplaceTarget target;
    if (!FindTarget(path, target))
        return FileReplaceResult::cannotOpen;
    std::string temp;
    const int fd = CreateBeside(target.folder, target.exists ? 0600 : 0666, temp);
    if (fd < 0)
        return FileReplaceResult::cannotOpen;

    CFile file;
    file.m_hFile = fd;
    bool written = false;
    try {
        written = (!target.exists || TakeModeAndOwner(fd, target.old)) && write(file) && file.IsOpen() &&
                  ::fsync(file.m_hFile) == 0;
        if (written)
            file.Close();
    } catch (const CFileException&) {
        written = false;
    } catch (const std::bad_alloc&) {
        written = false;
    } catch (...) {
        file.Abort();
        ::unlink(temp.c_str());
        throw;
    }
    if (!written) {
        file.Abort();
        ::unlink(temp.c_str());
        return FileReplaceResult::notWritten;
    }
    return RenameOver(temp, target);
}

namespace {

// Takes the old file's permissions onto the file the writer left at `temp` and syncs it. False when
// no regular file is there.
bool SettleWrittenFile(const std::string& temp, const ReplaceTarget& target)
{
    const int fd = ::open(temp.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool settled = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                         (!target.exists || TakeModeAndOwner(fd, target.old)) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && settled;
}

std::string BaseNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

FileReplaceResult ReplaceFileThroughPath(const char* path, const std::function<bool(const char*)>& write)
{
    ReplaceTarget target;
    if (!FindTarget(path, target))
        return FileReplaceResult::cannotOpen;
    std::string folder;
    if (!CreateFolderBeside(target.folder, folder))
        return FileReplaceResult::cannotOpen;
    // The file keeps the target's own name, so a writer that looks at the name sees the same one.
    const std::string temp = folder + "/" + BaseNameOf(target.path);
    auto removeTemporary = [&] {
        ::remove(temp.c_str()); // whatever the writer left there, a file or an empty folder
        ::rmdir(folder.c_str());
    };

    bool written = false;
    try {
        written = write(temp.c_str()) && SettleWrittenFile(temp, target);
    } catch (const CFileException&) {
        written = false;
    } catch (const std::bad_alloc&) {
        written = false;
    } catch (...) {
        removeTemporary();
        throw;
    }
    if (!written) {
        removeTemporary();
        return FileReplaceResult::notWritten;
    }
    return RenameOver(temp, target, folder);
}

namespace {
std::function<void(const char*)>& ReadBackFault()
{
    static std::function<void(const char*)> fault;
    return fault;
}
} // namespace

void SetReadBackFaultForTesting(std::function<void(const char*)> fault)
{
    ReadBackFault() = std::move(fault);
}

FileReplaceResult SaveThroughReadBack(const char* path, const std::function<bool(const char*)>& write,
                                      const ReadBackCheck& readBack, std::string& cause)
{
    cause.clear();
    return ReplaceFileThroughPath(path, [&](const char* temporaryPath) {
        if (!write(temporaryPath))
            return false;
        if (ReadBackFault())
            ReadBackFault()(temporaryPath);
        cause = readBack(temporaryPath);
        return cause.empty();
    });
}

FileReplaceResult SaveThroughReadBack(const char* path, const std::function<bool(CFile&)>& write,
                                      const ReadBackCheck& readBack, std::string& cause)
{
    const auto writeFile = [&write](const char* temporaryPath) {
        CFile file;
        if (!file.Open(temporaryPath, CFile::modeCreate | CFile::modeWrite))
            return false;
        if (!write(file) || !file.IsOpen()) {
            file.Abort();
            return false;
        }
        file.Close();
        return true;
    };
    return SaveThroughReadBack(path, writeFile, readBack, cause);
}

namespace {
std::string SystemReason(const char* lead, int error)
{
    return std::string(lead) + ": " + std::strerror(error) + ".";
}
} // namespace

std::string WhyFileCannotBeReplaced(const char* path)
{
    if (!path || !*path)
        return "No file name was given.";
    std::string target;
    struct stat st {};
    bool exists = false;
    errno = 0;
    if (!FollowLinks(path, target, st, exists)) {
        const int error = errno;
        return error != 0 ? SystemReason("The file cannot be reached", error)
                          : std::string("Its symbolic links lead to no file.");
    }
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return "A folder has this name.";
        if (!S_ISREG(st.st_mode))
            return "It is no regular file.";
        if ((st.st_mode & 0222) == 0)
            return "The file is read-only.";
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return SystemReason("The file cannot be written", errno);
    }
    const std::string folder = FolderOf(target);
    struct stat folderStatus {};
    if (::stat(folder.c_str(), &folderStatus) != 0)
        return errno == ENOENT ? std::string("Its folder does not exist.")
                               : SystemReason("Its folder cannot be reached", errno);
    if (!S_ISDIR(folderStatus.st_mode))
        return "Its folder is no folder.";
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return SystemReason("Its folder cannot be written", errno);
    return std::string();
}
