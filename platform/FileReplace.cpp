#include "platform/FileReplace.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Creates the new file beside the target under a name nobody else has taken, with `mode` narrowed
// by the umask (and a default ACL of the folder) as the system does for every new file. So a new
// file gets mode 0666 as any created file would, without the process's umask ever being changed: a
// umask read by setting it would, for that moment, leave the files other threads create open to
// everyone. A file that is to replace another starts closed to all but the user (mode 0600), so that
// nobody can open it before it has the old file's permissions.
int CreateBeside(const std::string& folder, mode_t mode, std::string& temp)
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
        const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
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

} // namespace

FileReplaceResult ReplaceFileThrough(const char* path, const std::function<bool(CFile&)>& write)
{
    if (!path || !*path)
        return FileReplaceResult::cannotOpen;
    std::string target;
    struct stat old {};
    bool exists = false;
    if (!FollowLinks(path, target, old, exists))
        return FileReplaceResult::cannotOpen;
    if (exists && (!S_ISREG(old.st_mode) || !MayWrite(target, old)))
        return FileReplaceResult::cannotOpen;

    const std::string folder = FolderOf(target);
    std::string temp;
    const int fd = CreateBeside(folder, exists ? 0600 : 0666, temp);
    if (fd < 0)
        return FileReplaceResult::cannotOpen;

    CFile file;
    file.m_hFile = fd;
    bool written = false;
    try {
        written = (!exists || TakeModeAndOwner(fd, old)) && write(file) && file.IsOpen() && ::fsync(file.m_hFile) == 0;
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
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return FileReplaceResult::notWritten;
    }
    return SyncFolder(folder) ? FileReplaceResult::done : FileReplaceResult::notWritten;
}
